#ifndef SHELLKIT_CORE_UTF16_WINDOWS_H_
#define SHELLKIT_CORE_UTF16_WINDOWS_H_

#include <optional>
#include <string>
#include <string_view>

// Text inside the program is UTF-8; every Windows call takes and gives
// UTF-16. These are the two crossings, strict both ways: the ANSI code page
// is never involved.
namespace shellkit {

// None when `utf8` is not valid UTF-8.
std::optional<std::wstring> Utf16FromUtf8(std::string_view utf8);
// None when `utf16` is not valid UTF-16 (an unpaired surrogate, say).
std::optional<std::string> Utf8FromUtf16(std::wstring_view utf16);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_UTF16_WINDOWS_H_
