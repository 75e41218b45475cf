#ifndef SHELLKIT_WIN_WEBVIEW2_H_
#define SHELLKIT_WIN_WEBVIEW2_H_

// The WebView2 SDK's interfaces (the NuGet package Microsoft.Web.WebView2,
// fetched by scripts/fetch-webview2-sdk.sh), for the files of this backend.
#include "shellkit/win/windows_api.h"

#include "WebView2.h"

#endif  // SHELLKIT_WIN_WEBVIEW2_H_
