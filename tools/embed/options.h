#ifndef TOOLS_EMBED_OPTIONS_H_
#define TOOLS_EMBED_OPTIONS_H_

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace embed_tool {

enum class Mode { kAssets, kText, kBytes };

// One "TOKEN=VALUE" text replacement.
struct Substitution {
  std::string token;
  std::string value;
};

// One "Function=path" item of the text and bytes modes.
struct NamedFile {
  std::string function;
  std::string path;
};

struct Options {
  Mode mode = Mode::kAssets;
  std::string out;         // generated .cc file
  std::string header;      // include path of the header that declares it all
  std::string name_space;  // namespace of the generated functions
  std::vector<Substitution> substitutions;
  // Assets mode.
  std::string function;   // accessor returning the asset table
  std::string root;       // directory the relative file paths start from
  std::string digest_of;  // URL path of the script whose digest is listed
  std::vector<std::string> files;  // relative paths under `root`
  // Text and bytes modes.
  std::vector<NamedFile> named_files;
};

// Parses `<mode> --out F --header H --namespace N [options] items...`.
// Returns nullopt (after printing why to stderr) on a malformed command line.
std::optional<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_OPTIONS_H_
