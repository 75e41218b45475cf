#include "shellkit/core/app_id.h"

namespace shellkit {

std::string ApplicationIdFromIdentifier(std::string_view identifier) {
  std::string id;
  bool element_start = true;
  for (char c : identifier) {
    if (c == '.') {
      id += c;
      element_start = true;
      continue;
    }
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                 (c >= '0' && c <= '9');
    if (element_start && c >= '0' && c <= '9') id += '_';
    id += alnum ? c : '_';
    element_start = false;
  }
  return id;
}

std::string DesktopApplicationId(std::string_view identifier) {
#ifdef _WIN32
  return std::string(identifier);
#else
  return ApplicationIdFromIdentifier(identifier);
#endif
}

}  // namespace shellkit
