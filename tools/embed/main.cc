// ov_embed: turns files into C++ source at build time.
//
//   assets  a directory's files, Brotli-compressed, as a shellkit asset table
//           listing the content-security-policy digest of one script;
//   text    UTF-8 text files as string views;
//   bytes   binary files as fixed-size byte spans.
//
// `--substitute TOKEN=VALUE` replaces a token in text files before anything
// else happens (in assets mode: in files with a text extension only).

#include <glib.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "brotli_compress.h"
#include "file_io.h"
#include "generators.h"
#include "options.h"
#include "replace_all.h"
#include "script_digest.h"

namespace embed_tool {
namespace {

// The comparison is case-sensitive: "a.HTML" does not match and is embedded without substitution.
bool HasTextExtension(std::string_view path) {
  static constexpr std::array<std::string_view, 10> kTextExtensions = {
      ".html", ".htm",  ".js",  ".mjs", ".css",
      ".svg",  ".json", ".txt", ".xml", ".webmanifest"};
  return std::any_of(kTextExtensions.begin(), kTextExtensions.end(),
                     [&](std::string_view ext) { return path.ends_with(ext); });
}

// Applies the substitutions in command-line order, each to the previous result, so a later token
// can match text that an earlier value inserted: with A=B then B=C, "A" ends as "C".
std::string Substitute(const Options& options, std::string text) {
  for (const Substitution& s : options.substitutions) {
    text = ReplaceAll(text, s.token, s.value);
  }
  return text;
}

// Searches the raw text for "..", not path components, so a name such as "a..b.js" is refused as
// well.
bool IsSafeRelativePath(std::string_view path) {
  return !path.empty() && path.front() != '/' &&
         path.find("..") == std::string_view::npos &&
         path.find('\\') == std::string_view::npos;
}

std::optional<std::string> Read(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (!bytes) std::cerr << "ov_embed: cannot read " << path << "\n";
  return bytes;
}

// Builds the table in command-line order and gives up at the first bad file, so no partial table
// is returned.
std::optional<std::string> BuildAssets(const Options& options) {
  std::vector<CompressedAsset> assets;
  std::optional<std::string> digest;
  for (const std::string& file : options.files) {
    if (!IsSafeRelativePath(file)) {
      std::cerr << "ov_embed: not a plain relative path: " << file << "\n";
      return std::nullopt;
    }
    auto bytes = Read(options.root + "/" + file);
    if (!bytes) return std::nullopt;
    // Substitution has to come first: the compressed stream, the digest and the recorded size must
    // all describe the same final bytes.
    if (HasTextExtension(file)) *bytes = Substitute(options, *std::move(bytes));
    auto brotli = BrotliCompress(*bytes);
    if (!brotli) {
      std::cerr << "ov_embed: cannot compress " << file << "\n";
      return std::nullopt;
    }
    // With root "web", the file "js/app.js" is read from "web/js/app.js" and listed as
    // "/js/app.js". The --digest-of value is compared with this form, so it needs the leading
    // slash.
    const std::string url_path = "/" + file;
    if (url_path == options.digest_of) digest = CspScriptDigest(*bytes);
    assets.push_back({url_path, *std::move(brotli), bytes->size()});
  }
  // A requested script that matched no file is an error, so a mistyped path stops the build.
  // Without --digest-of the generator receives an empty digest.
  if (!options.digest_of.empty() && !digest) {
    std::cerr << "ov_embed: " << options.digest_of << " is not embedded\n";
    return std::nullopt;
  }
  return GenerateAssetsSource(options, assets, digest.value_or(""));
}

std::optional<std::vector<NamedBytes>> ReadNamedFiles(const Options& options,
                                                      bool as_text) {
  std::vector<NamedBytes> items;
  for (const NamedFile& file : options.named_files) {
    auto bytes = Read(file.path);
    if (!bytes) return std::nullopt;
    // Bytes mode skips this block, so --substitute has no effect on its files.
    if (as_text) {
      *bytes = Substitute(options, *std::move(bytes));
      // Checked after substitution so that inserted values are covered too. GLib also rejects NUL
      // bytes within the given length.
      if (!g_utf8_validate_len(bytes->data(), bytes->size(), nullptr)) {
        std::cerr << "ov_embed: not UTF-8 text: " << file.path << "\n";
        return std::nullopt;
      }
    }
    items.push_back({file.function, *std::move(bytes)});
  }
  return items;
}

std::optional<std::string> BuildSource(const Options& options) {
  switch (options.mode) {
    case Mode::kAssets:
      return BuildAssets(options);
    case Mode::kText:
      if (auto texts = ReadNamedFiles(options, /*as_text=*/true)) {
        return GenerateTextSource(options, *texts);
      }
      return std::nullopt;
    case Mode::kBytes:
      if (auto blobs = ReadNamedFiles(options, /*as_text=*/false)) {
        return GenerateBytesSource(options, *blobs);
      }
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace
}  // namespace embed_tool

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto options = embed_tool::ParseOptions(args);
  // Status 2 means a malformed command line, 1 a failure to read, convert or write. The source is
  // complete before the output is opened, so a bad input leaves an existing output file untouched.
  if (!options) return 2;
  const auto source = embed_tool::BuildSource(*options);
  if (!source) return 1;
  if (!embed_tool::WriteWholeFile(options->out, *source)) {
    std::cerr << "ov_embed: cannot write " << options->out << "\n";
    return 1;
  }
  return 0;
}
