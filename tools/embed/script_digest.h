#ifndef TOOLS_EMBED_SCRIPT_DIGEST_H_
#define TOOLS_EMBED_SCRIPT_DIGEST_H_

#include <string>
#include <string_view>

namespace embed_tool {

// The content-security-policy source for a script with these bytes:
// "'sha256-" + base64(SHA-256(bytes)) + "'".
std::string CspScriptDigest(std::string_view bytes);

}  // namespace embed_tool

#endif  // TOOLS_EMBED_SCRIPT_DIGEST_H_
