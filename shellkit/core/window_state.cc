#include "shellkit/core/window_state.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace shellkit {
namespace {

constexpr std::string_view kFormatKey = "format";
constexpr std::string_view kWidthKey = "inner_width";
constexpr std::string_view kHeightKey = "inner_height";
constexpr std::string_view kMaximizedKey = "maximized";

std::expected<int, std::string> ReadSide(const Json& record, std::string_view key) {
  auto it = record.find(key);
  if (it == record.end() || !it->is_number_integer()) {
    return std::unexpected("no whole number \"" + std::string(key) + "\"");
  }
  std::int64_t value = it->get<std::int64_t>();
  if (value < 1 || value > kLargestPlausibleSide) {
    return std::unexpected("\"" + std::string(key) + "\" of " + std::to_string(value) +
                           " is not a window size");
  }
  return static_cast<int>(value);
}

int Fit(int wanted, int smallest, std::optional<int> largest) {
  int fitted = largest ? std::min(wanted, *largest) : wanted;
  return std::max(fitted, smallest);
}

}  // namespace

std::string WindowStateText(const WindowState& state) {
  Json record = {{kFormatKey, kWindowStateFormat},
                 {kWidthKey, state.inner_width},
                 {kHeightKey, state.inner_height},
                 {kMaximizedKey, state.maximized}};
  return record.dump() + "\n";
}

std::expected<WindowState, std::string> ParseWindowState(std::string_view text) {
  Json record = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (record.is_discarded() || !record.is_object()) {
    return std::unexpected("the record is not a JSON object");
  }
  auto format = record.find(kFormatKey);
  if (format == record.end() || !format->is_number_integer()) {
    return std::unexpected("the record has no format version");
  }
  if (*format != kWindowStateFormat) {
    return std::unexpected("the record is of format " + format->dump() + ", not " +
                           std::to_string(kWindowStateFormat));
  }
  std::expected<int, std::string> width = ReadSide(record, kWidthKey);
  if (!width) return std::unexpected(width.error());
  std::expected<int, std::string> height = ReadSide(record, kHeightKey);
  if (!height) return std::unexpected(height.error());
  auto maximized = record.find(kMaximizedKey);
  if (maximized == record.end() || !maximized->is_boolean()) {
    return std::unexpected("no true or false \"" + std::string(kMaximizedKey) + "\"");
  }
  return WindowState{.inner_width = *width, .inner_height = *height,
                     .maximized = maximized->get<bool>()};
}

WindowState StateAtClose(WebviewWindow::Size normal_inner_size, bool maximized, bool fullscreen) {
  return WindowState{.inner_width = normal_inner_size.width,
                     .inner_height = normal_inner_size.height,
                     .maximized = maximized || fullscreen};
}

StartGeometry ChooseStartGeometry(const WindowConfig& config,
                                  const std::optional<WindowState>& saved,
                                  const std::optional<WebviewWindow::Size>& room) {
  if (!saved) {
    return StartGeometry{.inner_width = config.width, .inner_height = config.height,
                         .maximized = config.maximized};
  }
  std::optional<int> widest;
  std::optional<int> highest;
  if (room && room->width > 0 && room->height > 0) {
    widest = room->width;
    highest = room->height;
  }
  return StartGeometry{
      .inner_width = Fit(saved->inner_width, kSmallestRestoredSize.width, widest),
      .inner_height = Fit(saved->inner_height, kSmallestRestoredSize.height, highest),
      .maximized = saved->maximized};
}

}  // namespace shellkit
