#ifndef SHELLKIT_ASSETS_ASSETS_H_
#define SHELLKIT_ASSETS_ASSETS_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace shellkit {

// One file compiled into the program, Brotli-compressed. Tables of these are
// generated at build time by the ov_embed tool.
struct EmbeddedFile {
  std::string_view path;         // URL path on the local origin: "/main.js"
  std::string_view brotli_data;  // one Brotli stream
  std::size_t size;              // size once decompressed
};

// The local content of an application: its files and the content-security-
// policy source ("'sha256-…'") of its main script.
struct EmbeddedAssets {
  std::span<const EmbeddedFile> files;
  std::string_view main_script_digest;
};

// A decompressed file, ready to be served.
struct Asset {
  std::string bytes;
  std::string content_type;
};

// The content type a file is served with, chosen by its extension (letter
// case ignored). Text types carry ";charset=utf-8"; an unknown or missing
// extension gives "application/octet-stream".
std::string_view ContentTypeForPath(std::string_view path);

// The embedded file at `url_path`, decompressed. "" and "/" name
// "/index.html". Returns nullopt when no file has the path or its data does
// not decompress to exactly its recorded size.
std::optional<Asset> LoadAsset(const EmbeddedAssets& assets,
                               std::string_view url_path);

}  // namespace shellkit

#endif  // SHELLKIT_ASSETS_ASSETS_H_
