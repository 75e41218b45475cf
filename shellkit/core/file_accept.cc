#include "shellkit/core/file_accept.h"

#include <algorithm>

namespace shellkit {
namespace {

constexpr std::string_view kAsciiWhitespace = " \t\n\f\r";

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kAsciiWhitespace);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(kAsciiWhitespace);
  return text.substr(first, last - first + 1);
}

// Characters a chooser's suffix rule or a file name could read as more than
// a literal extension.
bool IsExtensionByte(unsigned char c) {
  if (c < 0x20 || c == 0x7f) return false;
  switch (c) {
    case '/': case '\\': case '*': case '?': case '[': case ']': case '{': case '}':
    case ' ': case ',':
      return false;
    default:
      return true;
  }
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::vector<std::string> AcceptedExtensions(std::string_view accept) {
  std::vector<std::string> extensions;
  while (!accept.empty() && extensions.size() < kMaxAcceptedExtensions) {
    const std::size_t comma = accept.find(',');
    std::string_view token = Trim(accept.substr(0, comma));
    accept = comma == std::string_view::npos ? std::string_view{} : accept.substr(comma + 1);
    if (token.size() < 2 || token.front() != '.') continue;
    token.remove_prefix(1);
    if (token.size() > kMaxExtensionBytes) continue;
    if (!std::all_of(token.begin(), token.end(),
                     [](char c) { return IsExtensionByte(static_cast<unsigned char>(c)); })) {
      continue;
    }
    std::string extension(token);
    std::transform(extension.begin(), extension.end(), extension.begin(), AsciiLower);
    if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
      extensions.push_back(std::move(extension));
    }
  }
  return extensions;
}

std::optional<FileChooserFilter> FileChooserFilterFor(std::string_view accept) {
  std::vector<std::string> extensions = AcceptedExtensions(accept);
  if (extensions.empty()) return std::nullopt;
  return FileChooserFilter{.label = AcceptedExtensionsLabel(extensions),
                           .extensions = std::move(extensions)};
}

std::string AcceptedExtensionsLabel(const std::vector<std::string>& extensions) {
  std::string label;
  for (const std::string& extension : extensions) {
    if (!label.empty()) label += ", ";
    label += '.';
    label += extension;
  }
  return label;
}

}  // namespace shellkit
