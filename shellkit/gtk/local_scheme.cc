#include "shellkit/gtk/local_scheme.h"

#include <string>

#include "shellkit/core/local_origin.h"
#include "shellkit/gtk/gobject_ptr.h"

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
    GErrorPtr error = GErrorPtr::Adopt(g_error_new(
        G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s was not found", uri != nullptr ? uri : "/"));
    webkit_uri_scheme_request_finish_error(request, error.get());
    return;
  }
  gsize size = asset->bytes.size();
  GObjectPtr<GBytes> bytes = GObjectPtr<GBytes>::Adopt(g_bytes_new(asset->bytes.data(), size));
  GObjectPtr<GInputStream> stream =
      GObjectPtr<GInputStream>::Adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response = GObjectPtr<WebKitURISchemeResponse>::Adopt(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(size)));
  webkit_uri_scheme_response_set_content_type(response.get(), asset->content_type.c_str());
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  // The response takes over the headers.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", asset->content_type.c_str());
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void RegisterLocalScheme(WebKitWebContext* context, const EmbeddedAssets& assets) {
  const std::string scheme(kLocalScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), ServeRequest,
                                         const_cast<EmbeddedAssets*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
}

}  // namespace shellkit::gtk
