#ifndef SHELLKIT_WIN_LOCAL_SCHEME_H_
#define SHELLKIT_WIN_LOCAL_SCHEME_H_

#include "shellkit/assets/assets.h"
#include "shellkit/win/com_object.h"
#include "shellkit/win/webview2.h"

namespace shellkit::win {

// Answers the requests of `webview` for the local origin
// (shellkit://localhost/…) from `assets`, which must outlive the web view:
// 200 with the file's content type, or 404. No content security policy
// header, as on Linux.
void ServeLocalScheme(ICoreWebView2* webview, ICoreWebView2Environment* environment,
                      const EmbeddedAssets& assets);

// The answer to one request of the local scheme (null for a 404 that the
// engine could not make either).
ComPtr<ICoreWebView2WebResourceResponse> LocalSchemeResponse(
    ICoreWebView2Environment* environment, const EmbeddedAssets& assets, std::string_view uri);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_LOCAL_SCHEME_H_
