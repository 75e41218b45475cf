#include "shellkit/gtk/local_scheme.h"

#include <libsoup/soup.h>

#include <string>

namespace shellkit::gtk {
namespace {

void ServeRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto* assets = static_cast<const EmbeddedAssets*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  std::optional<Asset> asset;
  if (uri != nullptr && IsLocalOriginAddress(uri)) {
    asset = LoadAsset(*assets, path != nullptr ? path : "/");
  }
  if (!asset) {
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND,
                                "%s was not found", uri != nullptr ? uri : "/");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    return;
  }
  gsize size = asset->bytes.size();
  GBytes* bytes = g_bytes_new(asset->bytes.data(), size);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_content_type(response, asset->content_type.c_str());
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void RegisterLocalScheme(WebKitWebContext* context, const EmbeddedAssets& assets) {
  webkit_web_context_register_uri_scheme(
      context, kLocalScheme, ServeRequest,
      const_cast<EmbeddedAssets*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kLocalScheme);
  webkit_security_manager_register_uri_scheme_as_secure(security, kLocalScheme);
}

}  // namespace shellkit::gtk
