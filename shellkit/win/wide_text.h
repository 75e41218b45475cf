#ifndef SHELLKIT_WIN_WIDE_TEXT_H_
#define SHELLKIT_WIN_WIDE_TEXT_H_

#include "shellkit/win/windows_api.h"

#include <memory>
#include <string>
#include <string_view>

namespace shellkit::win {

// UTF-16 exists only where Win32 and COM take or give it: everything else
// in the shell is UTF-8. Invalid sequences become U+FFFD either way.
std::wstring Utf16(std::string_view utf8);
std::string Utf8(std::wstring_view utf16);

// A text the engine hands over (allocated with CoTaskMemAlloc), freed with
// CoTaskMemFree.
struct CoTaskMemFreer {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};
using CoTaskText = std::unique_ptr<wchar_t, CoTaskMemFreer>;

// Reads an engine getter that hands out such a text, as UTF-8; empty when
// the getter fails.
template <typename Getter>
std::string ReadCoTaskText(Getter getter) {
  wchar_t* raw = nullptr;
  HRESULT result = getter(&raw);
  CoTaskText text(raw);
  if (FAILED(result) || !text) return {};
  return Utf8(text.get());
}

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_WIDE_TEXT_H_
