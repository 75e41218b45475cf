#ifndef TESTS_UNIT_SUPPORT_NATIVE_ENVIRONMENT_H_
#define TESTS_UNIT_SUPPORT_NATIVE_ENVIRONMENT_H_

// Sets the test process's environment in the system's own text form: bytes
// on POSIX systems, UTF-16 on Windows, so that tests can also set values
// that are not valid text there.
#include <string>
#include <string_view>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdlib>
#endif

namespace test_support {

#ifdef _WIN32
using NativeEnvironmentText = std::wstring;

// Variable names in tests are ASCII.
inline std::wstring WideAscii(std::string_view ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

inline bool SetNativeEnvironment(std::string_view name, const NativeEnvironmentText& value) {
  return SetEnvironmentVariableW(WideAscii(name).c_str(), value.c_str()) != 0;
}

inline bool UnsetNativeEnvironment(std::string_view name) {
  return SetEnvironmentVariableW(WideAscii(name).c_str(), nullptr) != 0;
}
#else
using NativeEnvironmentText = std::string;

inline bool SetNativeEnvironment(std::string_view name, const NativeEnvironmentText& value) {
  return setenv(std::string(name).c_str(), value.c_str(), 1) == 0;
}

inline bool UnsetNativeEnvironment(std::string_view name) {
  return unsetenv(std::string(name).c_str()) == 0;
}
#endif

}  // namespace test_support

#endif  // TESTS_UNIT_SUPPORT_NATIVE_ENVIRONMENT_H_
