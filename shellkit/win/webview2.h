#ifndef SHELLKIT_WIN_WEBVIEW2_H_
#define SHELLKIT_WIN_WEBVIEW2_H_

// The WebView2 SDK's interfaces (the NuGet package Microsoft.Web.WebView2,
// fetched by scripts/fetch-webview2-sdk.sh), for the files of this backend.
#include "shellkit/win/windows_api.h"

#include "WebView2.h"

// WebView2.h defines each interface's IID_ constant but, made for MSVC, not
// what mingw-w64's __uuidof reads: webview2_uuids.h, written at configure
// time from the SDK's header (CMakeLists.txt), names each IID for it.
#define SHELLKIT_WEBVIEW2_UUID(type) \
  template <>                        \
  inline const GUID& __mingw_uuidof<type>() { return IID_##type; }
#include "webview2_uuids.h"
#undef SHELLKIT_WEBVIEW2_UUID

#endif  // SHELLKIT_WIN_WEBVIEW2_H_
