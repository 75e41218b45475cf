#ifndef SHELLKIT_CORE_PATH_RULES_H_
#define SHELLKIT_CORE_PATH_RULES_H_

namespace shellkit {

// Whose rules a path or file name follows: POSIX systems' ("/a/b") or
// Windows' ("C:\a\b", "\\server\share\a", "\\?\C:\a"; no device names, no
// < > : " | ? *, no trailing dots or spaces).
enum class PathRules { kPosix, kWindows };

#ifdef _WIN32
inline constexpr PathRules kNativePathRules = PathRules::kWindows;
#else
inline constexpr PathRules kNativePathRules = PathRules::kPosix;
#endif

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PATH_RULES_H_
