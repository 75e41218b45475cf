/*
 * Turns the argument list into an Options value in two stages. The loop first sorts arguments into
 * flags with values and plain items, which may be interleaved after the mode. Once the required
 * flags are checked, the mode decides whether the items are kept as relative paths or split into
 * function and path. Each error prints its reason with the usage text and ends parsing.
 */
#include "options.h"

#include <iostream>
#include <map>

namespace embed_tool {
namespace {

std::optional<Mode> ParseMode(const std::string& text) {
  static const std::map<std::string, Mode> kModes = {{"assets", Mode::kAssets},
                                                     {"text", Mode::kText},
                                                     {"bytes", Mode::kBytes}};
  auto it = kModes.find(text);
  if (it == kModes.end()) return std::nullopt;
  return it->second;
}

// Splits "left=right" at the first '='; both sides must be non-empty.
std::optional<std::pair<std::string, std::string>> SplitPair(
    const std::string& text) {
  const auto eq = text.find('=');
  // "T=a=b" gives "T" and "a=b". Refusing an empty left side also keeps substitution tokens
  // non-empty, which ReplaceAll requires.
  if (eq == std::string::npos || eq == 0 || eq + 1 == text.size()) {
    return std::nullopt;
  }
  return std::pair{text.substr(0, eq), text.substr(eq + 1)};
}

// Returning nullopt_t lets a caller report and leave in one statement, `return Fail(...)`, from a
// function returning an optional.
std::nullopt_t Fail(const std::string& why) {
  std::cerr << "ov_embed: " << why << "\n"
            << "usage: ov_embed assets|text|bytes --out FILE --header INCLUDE "
               "--namespace NS [--function FN --root DIR --digest-of URL_PATH] "
               "[--substitute TOKEN=VALUE]... ITEM...\n";
  return std::nullopt;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args) {
  if (args.empty()) return Fail("missing mode");
  Options options;
  if (auto mode = ParseMode(args[0])) {
    options.mode = *mode;
  } else {
    return Fail("unknown mode " + args[0]);
  }
  // The pointers lead into the local `options`, so storing through the map fills it directly. A
  // repeated flag overwrites the earlier value, whereas --substitute accumulates.
  const std::map<std::string, std::string*> value_flags = {
      {"--out", &options.out},
      {"--header", &options.header},
      {"--namespace", &options.name_space},
      {"--function", &options.function},
      {"--root", &options.root},
      {"--digest-of", &options.digest_of},
  };
  std::vector<std::string> items;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      items.push_back(arg);
      continue;
    }
    if (i + 1 == args.size()) return Fail("missing value after " + arg);
    // Takes the next argument whatever it looks like, so "--out --header" sets the output name to
    // "--header". The increment keeps the loop from seeing the value as an item.
    const std::string& value = args[++i];
    if (arg == "--substitute") {
      auto pair = SplitPair(value);
      if (!pair) return Fail("expected TOKEN=VALUE, got " + value);
      options.substitutions.push_back({pair->first, pair->second});
    } else if (auto it = value_flags.find(arg); it != value_flags.end()) {
      *it->second = value;
    } else {
      return Fail("unknown option " + arg);
    }
  }
  if (options.out.empty() || options.header.empty() ||
      options.name_space.empty()) {
    return Fail("--out, --header and --namespace are required");
  }
  if (items.empty()) return Fail("nothing to embed");
  if (options.mode == Mode::kAssets) {
    if (options.function.empty() || options.root.empty()) {
      return Fail("assets mode needs --function and --root");
    }
    options.files = std::move(items);
    return options;
  }
  for (const std::string& item : items) {
    auto pair = SplitPair(item);
    if (!pair) return Fail("expected Function=path, got " + item);
    options.named_files.push_back({pair->first, pair->second});
  }
  return options;
}

}  // namespace embed_tool
