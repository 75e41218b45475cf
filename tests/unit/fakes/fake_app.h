#ifndef TESTS_UNIT_FAKES_FAKE_APP_H_
#define TESTS_UNIT_FAKES_FAKE_APP_H_

#include <memory>
#include <string>
#include <vector>

#include "shellkit/core/config.h"
#include "shellkit/core/host.h"
#include "tests/unit/fakes/fake_platform.h"
#include "tests/unit/fakes/fake_window.h"

namespace shellkit::testing {

// An application of fake windows on a fake platform. The permission checker
// is the given one (a default checker allows nothing).
class FakeApp final : public AppHandle {
 public:
  explicit FakeApp(AppConfig config = {},
                   PermissionChecker permissions = PermissionChecker())
      : config_(config), permissions_(std::move(permissions)) {}

  FakeWebviewWindow& AddWindow(std::string label) {
    windows_.push_back(std::make_unique<FakeWebviewWindow>(std::move(label)));
    return *windows_.back();
  }

  WebviewWindow* FindWebviewWindow(std::string_view label) override {
    for (const auto& window : windows_) {
      if (window->label() == label) return window.get();
    }
    return nullptr;
  }
  std::vector<WebviewWindow*> webview_windows() override {
    std::vector<WebviewWindow*> all;
    for (const auto& window : windows_) all.push_back(window.get());
    return all;
  }
  Platform& platform() override { return platform_; }
  const AppConfig& config() const override { return config_; }
  const PermissionChecker& permissions() const override { return permissions_; }
  PageListeners& page_listeners() override { return listeners_; }
  // Recorded on the window as delivered (no document keys here).
  void EmitToPage(std::string_view label, std::string_view event, const Json& payload) override {
    for (const auto& window : windows_) {
      if (window->label() == label) window->emitted.push_back({std::string(event), payload, ""});
    }
  }

  FakePlatform& fake_platform() { return platform_; }

 private:
  AppConfig config_;
  PermissionChecker permissions_;
  PageListeners listeners_;
  FakePlatform platform_;
  std::vector<std::unique_ptr<FakeWebviewWindow>> windows_;
};

}  // namespace shellkit::testing

#endif  // TESTS_UNIT_FAKES_FAKE_APP_H_
