#ifndef SHELLKIT_CORE_FILE_ACCEPT_H_
#define SHELLKIT_CORE_FILE_ACCEPT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shellkit {

// The file-name extensions an `<input type=file accept="…">` list names, in
// lower case and without their dot (".step, .STP" → "step", "stp"), for the
// file chooser's filter. The engine hands the shell only the list's MIME
// types; an extension-only list (a CAD page's ".step,.stp") would otherwise
// not narrow the chooser at all. MIME tokens are left out here. A token that
// is not a plain extension (empty, glob or path characters, control
// characters, overlong) is skipped; duplicates are dropped; at most
// kMaxAcceptedExtensions are kept.
inline constexpr std::size_t kMaxAcceptedExtensions = 64;
inline constexpr std::size_t kMaxExtensionBytes = 32;

std::vector<std::string> AcceptedExtensions(std::string_view accept);

// The filter's name as the chooser shows it: ".step, .stp".
std::string AcceptedExtensionsLabel(const std::vector<std::string>& extensions);

// The filter a file chooser offers first, chosen by default.
struct FileChooserFilter {
  std::string label;                    // AcceptedExtensionsLabel
  std::vector<std::string> extensions;  // AcceptedExtensions
};

// The filter for an accept list's extensions; none when it names none (MIME
// types only: the engine's own chooser filters those).
std::optional<FileChooserFilter> FileChooserFilterFor(std::string_view accept);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_FILE_ACCEPT_H_
