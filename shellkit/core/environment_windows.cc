#include <windows.h>

#include "shellkit/core/environment.h"
#include "shellkit/core/utf16_windows.h"

namespace shellkit {

std::optional<std::string> EnvironmentValue(const std::string& name) {
  std::optional<std::wstring> wide_name = Utf16FromUtf8(name);
  if (!wide_name || wide_name->empty()) return std::nullopt;
  // The size with the terminating NUL; 0 with ERROR_ENVVAR_NOT_FOUND when
  // the variable is not set (an empty value also gives 1 here).
  SetLastError(ERROR_SUCCESS);
  DWORD size = GetEnvironmentVariableW(wide_name->c_str(), nullptr, 0);
  if (size == 0) {
    if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
    return std::string();
  }
  std::wstring value(size, L'\0');
  // A value that grew between the two calls is not read half.
  DWORD copied = GetEnvironmentVariableW(wide_name->c_str(), value.data(), size);
  if (copied >= size) return std::nullopt;
  value.resize(copied);
  return Utf8FromUtf16(value);
}

}  // namespace shellkit
