/*
 * Maps a path to a content type by isolating the last segment's extension, lower-casing it and
 * searching a fixed table.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "shellkit/assets/assets.h"

namespace shellkit {
namespace {

// Keys are lower case and without the dot, because the lookup compares them exactly with a
// lower-cased extension. The array size has to equal the number of rows: a spare slot would hold
// an empty key, which a name ending in a dot would match.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24>
    kContentTypes = {{
        {"html", "text/html;charset=utf-8"},
        {"htm", "text/html;charset=utf-8"},
        {"js", "text/javascript;charset=utf-8"},
        {"mjs", "text/javascript;charset=utf-8"},
        {"css", "text/css;charset=utf-8"},
        {"txt", "text/plain;charset=utf-8"},
        {"json", "application/json;charset=utf-8"},
        {"map", "application/json;charset=utf-8"},
        {"webmanifest", "application/manifest+json;charset=utf-8"},
        {"xml", "application/xml;charset=utf-8"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"avif", "image/avif"},
        {"ico", "image/x-icon"},
        {"woff", "font/woff"},
        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},
        {"otf", "font/otf"},
        {"wasm", "application/wasm"},
        {"pdf", "application/pdf"},
    }};

constexpr std::string_view kUnknownType = "application/octet-stream";

}  // namespace

std::string_view ContentTypeForPath(std::string_view path) {
  // Cutting off the directories first keeps their dots out of the search: "/v1.2/readme" has the
  // name "readme" and so no extension.
  const auto slash = path.rfind('/');
  const std::string_view name =
      slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return kUnknownType;
  // Only the part after the last dot counts: "/lib/app.min.JS" gives "JS", then "js", and is
  // served as JavaScript.
  std::string extension(name.substr(dot + 1));
  // Taking unsigned char matters, since std::tolower is undefined for the negative values a plain
  // char may hold.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const auto* it =
      std::find_if(kContentTypes.begin(), kContentTypes.end(),
                   [&](const auto& entry) { return entry.first == extension; });
  return it == kContentTypes.end() ? kUnknownType : it->second;
}

}  // namespace shellkit
