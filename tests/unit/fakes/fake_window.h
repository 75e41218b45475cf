#ifndef TESTS_UNIT_FAKES_FAKE_WINDOW_H_
#define TESTS_UNIT_FAKES_FAKE_WINDOW_H_

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shellkit/core/backend.h"
#include "shellkit/core/host.h"

namespace shellkit::testing {

// A window whose every fact is a public field; records what is done to it.
class FakeWebviewWindow final : public BackendWindow {
 public:
  struct Emitted {
    std::string event;
    Json payload;
    // The bridge key of the document it was delivered for.
    std::string key;
  };

  explicit FakeWebviewWindow(std::string label) : label_(std::move(label)) {}

  const std::string& label() const override { return label_; }
  std::string url() const override { return page_url; }
  std::expected<void, std::string> Navigate(const Url& url) override {
    navigations.push_back(url.href());
    if (!navigate_failure.empty()) return std::unexpected(navigate_failure);
    return {};
  }
  void EvaluateScript(std::string_view script) override {
    scripts.emplace_back(script);
  }
  std::string title() const override { return window_title; }
  Size inner_size() const override { return inner; }
  Size outer_size() const override { return outer; }
  Position inner_position() const override { return inner_at; }
  Position outer_position() const override { return outer_at; }
  double scale_factor() const override { return scale; }
  bool is_maximized() const override { return maximized; }
  bool is_minimized() const override { return minimized; }
  bool is_fullscreen() const override { return fullscreen; }
  bool is_focused() const override { return focused; }
  bool is_visible() const override { return visible; }
  bool is_decorated() const override { return decorated; }
  bool is_resizable() const override { return resizable; }
  bool is_maximizable() const override { return maximizable; }
  bool is_minimizable() const override { return minimizable; }
  bool is_closable() const override { return closable; }
  bool is_enabled() const override { return enabled; }
  bool is_always_on_top() const override { return always_on_top; }
  std::string theme() const override { return window_theme; }
  void ToggleMaximize() override { maximized = !maximized; }
  std::optional<Monitor> current_monitor() const override { return monitor; }
  void Present() override { ++presented; }
  void DeliverDocumentKey(std::string_view key) override { delivered_keys.emplace_back(key); }
  void DeliverEvent(std::string_view key, std::string_view event, const Json& payload) override {
    emitted.push_back({std::string(event), payload, std::string(key)});
  }
  void CloseWithoutAsking() override { closed_without_asking = true; }
  void Reload() override { ++reloads; }
  void ReloadBypassingCache() override { ++reloads_bypassing_cache; }
  void SetFullscreen(bool on) override { fullscreen = on; }
  void ShowErrorPage(std::string_view html) override { error_pages.emplace_back(html); }
  void RequestClose() override { ++close_requests; }
  void AskPageToClose() override { ++pages_asked_to_close; }
  void Close() override { ++closes; }
  void CloseEndingPage() override { ++closes_ending_page; }
  bool reports_leave_questions() const override { return sees_leave_questions; }
  std::optional<Size> inner_room() const override { return room; }
  void SetStartGeometry(const StartGeometry& geometry) override { start_geometry = geometry; }
  Size normal_inner_size() const override { return normal_inner; }
  std::expected<void, std::string> ToggleDevtools() override {
    if (!devtools_failure.empty()) return std::unexpected(devtools_failure);
    devtools_open = !devtools_open;
    return {};
  }

  std::string page_url = "shellkit://localhost/index.html";
  // Non-empty: Navigate reports this failure.
  std::string navigate_failure;
  std::string window_title;
  Size inner;
  Size outer;
  Position inner_at;
  Position outer_at;
  double scale = 1.0;
  bool maximized = false;
  bool minimized = false;
  bool fullscreen = false;
  bool focused = false;
  bool visible = true;
  bool decorated = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool enabled = true;
  bool always_on_top = false;
  std::string window_theme = "light";
  std::optional<Monitor> monitor;
  std::optional<Size> room;
  Size normal_inner;
  std::optional<StartGeometry> start_geometry;
  // Non-empty: ToggleDevtools fails with this text.
  std::string devtools_failure;
  bool devtools_open = false;

  std::vector<std::string> navigations;
  std::vector<std::string> scripts;
  std::vector<Emitted> emitted;
  int presented = 0;
  std::vector<std::string> delivered_keys;
  bool closed_without_asking = false;
  int reloads = 0;
  int reloads_bypassing_cache = 0;
  std::vector<std::string> error_pages;
  int close_requests = 0;
  int pages_asked_to_close = 0;
  int closes = 0;
  int closes_ending_page = 0;
  bool sees_leave_questions = true;

 private:
  std::string label_;
};

}  // namespace shellkit::testing

#endif  // TESTS_UNIT_FAKES_FAKE_WINDOW_H_
