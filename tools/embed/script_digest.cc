/*
 * Hashes a script with GLib and formats the result as a quoted policy source.
 */
#include "script_digest.h"

#include <glib.h>

namespace embed_tool {

std::string CspScriptDigest(std::string_view bytes) {
  g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(bytes.data()),
                    static_cast<gssize>(bytes.size()));
  guint8 digest[32];
  // Passes the buffer capacity in and receives the digest length back, 32 bytes for SHA-256.
  gsize digest_size = sizeof(digest);
  g_checksum_get_digest(checksum, digest, &digest_size);
  g_autofree gchar* base64 = g_base64_encode(digest, digest_size);
  return std::string("'sha256-") + base64 + "'";
}

}  // namespace embed_tool
