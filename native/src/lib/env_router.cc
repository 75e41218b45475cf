#include "native/src/lib/env_router.h"

#include "shellkit/url/url.h"

namespace orvane {
namespace {

// The URL Standard strips leading and trailing C0 controls and spaces; a
// deployment URL that carries them is a typo to report, not to fix quietly.
bool HasOuterWhiteSpace(std::string_view text) {
  auto outer = [](unsigned char c) { return c <= 0x20; };
  return !text.empty() && (outer(text.front()) || outer(text.back()));
}

}  // namespace

shellkit::SetupHook MakeEnvRouter(std::string deployment_url, std::string environment,
                                  std::ostream& errors) {
  return [url_text = std::move(deployment_url), environment = std::move(environment),
          &errors](shellkit::AppHandle& app) -> std::expected<void, std::string> {
    shellkit::WebviewWindow* window = app.FindWebviewWindow("main");
    if (window == nullptr) return {};
    std::string error = "leading or trailing white space";
    std::optional<shellkit::Url> url;
    if (!HasOuterWhiteSpace(url_text)) url = shellkit::Url::Parse(url_text, nullptr, &error);
    if (!url) {
      errors << "[env-router] invalid URL '" << url_text << "' for env=" << environment
             << ": " << error << std::endl;
      return {};
    }
    std::expected<void, std::string> navigated = window->Navigate(*url);
    if (!navigated) {
      errors << "[env-router] failed to navigate to " << url_text << ": "
             << navigated.error() << std::endl;
    }
    return {};
  };
}

}  // namespace orvane
