#include "shellkit/gtk/permission_requests.h"

#include <string>
#include <vector>

#include "shellkit/gtk/gobject_ptr.h"

namespace shellkit::gtk {
namespace {

// The capabilities a request needs; a request for camera and microphone
// together needs both.
std::vector<Capability> CapabilitiesOf(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return {Capability::kPointerLock};
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return {Capability::kClipboardRead};
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return {Capability::kNotifications};
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return {Capability::kGeolocation};
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    if (webkit_user_media_permission_is_for_display_device(media)) {
      return {Capability::kScreenCapture};
    }
    std::vector<Capability> needed;
    if (webkit_user_media_permission_is_for_video_device(media)) {
      needed.push_back(Capability::kCamera);
    }
    if (webkit_user_media_permission_is_for_audio_device(media)) {
      needed.push_back(Capability::kMicrophone);
    }
    if (needed.empty()) needed.push_back(Capability::kUnknown);
    return needed;
  }
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return {Capability::kMediaDeviceList};
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) {
    return {Capability::kProtectedMedia};
  }
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) {
    return {Capability::kStorageAccess};
  }
  return {Capability::kUnknown};
}

std::string PageAddress(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  return uri != nullptr ? uri : "";
}

// The engine does not say which frame asks; the runtime decides for the page
// and every frame it holds.
gboolean OnPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request,
                             gpointer events_pointer) {
  auto& events = *static_cast<WindowEvents*>(events_pointer);
  std::string page = PageAddress(view);
  std::vector<Capability> needed = CapabilitiesOf(request);
  bool granted = true;
  for (Capability capability : needed) {
    if (!events.OnCapabilityRequest(capability, page)) granted = false;
  }
  if (granted) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// navigator.permissions.query() tells what a request would get: granted or
// denied, never "prompt", as nobody is ever asked.
gboolean OnQueryPermissionState(WebKitWebView*, WebKitPermissionStateQuery* query,
                                gpointer events_pointer) {
  auto& events = *static_cast<WindowEvents*>(events_pointer);
  std::optional<Capability> capability =
      CapabilityFromPermissionName(webkit_permission_state_query_get_name(query));
  if (!capability) return FALSE;
  GCharPtr origin = GCharPtr::Adopt(
      webkit_security_origin_to_string(webkit_permission_state_query_get_security_origin(query)));
  bool granted = origin && events.CapabilityState(*capability, origin.get());
  webkit_permission_state_query_finish(
      query, granted ? WEBKIT_PERMISSION_STATE_GRANTED : WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

}  // namespace

void DecidePermissionRequests(WebKitWebView* view, WindowEvents& events) {
  gpointer data = &events;
  g_signal_connect(view, "permission-request", G_CALLBACK(OnPermissionRequest), data);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(OnQueryPermissionState), data);
}

}  // namespace shellkit::gtk
