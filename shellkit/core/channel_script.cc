#include "shellkit/core/js_sources.h"

namespace shellkit::js {

std::string ChannelScript(std::string_view engine_primitives) {
  // Line breaks before the closing parentheses: either script may end in a
  // line comment.
  return "(" + std::string(kChannelScript) + "\n)((" + std::string(engine_primitives) +
         "\n)());\n";
}

}  // namespace shellkit::js
