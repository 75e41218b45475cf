#include "shellkit/core/basename_scan.h"

namespace shellkit {

std::string BasenameScan(std::string_view path, std::string_view ext, std::size_t start_at,
                         bool (*is_separator)(char)) {
  using Index = std::ptrdiff_t;
  auto start = static_cast<Index>(start_at);
  Index end = -1;
  bool matched_separator = true;
  const auto size = static_cast<Index>(path.size());
  if (!ext.empty() && ext.size() <= path.size()) {
    if (ext == path) return {};
    // Step for step as Node, for its answers at the edges: an `ext` that
    // matches only part of the last part's end leaves trailing separators
    // in, and one equal to the whole last part cuts nothing.
    auto ext_index = static_cast<Index>(ext.size()) - 1;
    Index first_non_separator_end = -1;
    for (Index i = size - 1; i >= start; --i) {
      if (is_separator(path[i])) {
        if (!matched_separator) {
          start = i + 1;
          break;
        }
        continue;
      }
      if (first_non_separator_end == -1) {
        matched_separator = false;
        first_non_separator_end = i + 1;
      }
      if (ext_index >= 0) {
        if (path[i] == ext[ext_index]) {
          if (--ext_index == -1) end = i;
        } else {
          ext_index = -1;
          end = first_non_separator_end;
        }
      }
    }
    if (start == end) {
      end = first_non_separator_end;
    } else if (end == -1) {
      end = size;
    }
    if (end <= start) return {};
    return std::string(path.substr(start, end - start));
  }
  for (Index i = size - 1; i >= start; --i) {
    if (is_separator(path[i])) {
      if (!matched_separator) {
        start = i + 1;
        break;
      }
    } else if (end == -1) {
      matched_separator = false;
      end = i + 1;
    }
  }
  if (end == -1) return {};
  return std::string(path.substr(start, end - start));
}

}  // namespace shellkit
