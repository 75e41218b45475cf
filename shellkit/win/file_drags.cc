#include "shellkit/win/file_drags.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "shellkit/win/com_object.h"
#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

std::optional<double> ReadNumber(std::string_view text) {
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

// The paths of the files attached to a drop, in their order.
std::vector<std::string> DroppedPaths(
    ICoreWebView2WebMessageReceivedEventArgs* args) {
  std::vector<std::string> paths;
  ComPtr<ICoreWebView2WebMessageReceivedEventArgs> message(args);
  ComPtr<ICoreWebView2WebMessageReceivedEventArgs2> message2;
  ComPtr<ICoreWebView2ObjectCollectionView> objects;
  UINT32 count = 0;
  if (FAILED(message.As(&message2)) ||
      FAILED(message2->get_AdditionalObjects(&objects)) || !objects ||
      FAILED(objects->get_Count(&count))) {
    return paths;
  }
  for (UINT32 i = 0; i < count; ++i) {
    ComPtr<IUnknown> object;
    ComPtr<ICoreWebView2File> file;
    if (FAILED(objects->GetValueAtIndex(i, &object)) || !object ||
        FAILED(object.As(&file))) {
      continue;
    }
    std::string path =
        ReadCoTaskText([&file](LPWSTR* out) { return file->get_Path(out); });
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

}  // namespace

void ReportFileDrag(ICoreWebView2WebMessageReceivedEventArgs* args,
                    std::string_view text, std::string_view document_key,
                    FileDropReporter& reporter) {
  std::array<std::string_view, 4> fields;
  std::string_view rest = text;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    std::size_t end = i + 1 < fields.size() ? rest.find('\n') : rest.size();
    if (end == std::string_view::npos) return;
    fields[i] = rest.substr(0, end);
    rest.remove_prefix(end == rest.size() ? end : end + 1);
  }
  const auto& [key, kind, x_text, y_text] = fields;
  if (document_key.empty() || key != document_key) return;
  std::optional<double> x = ReadNumber(x_text);
  std::optional<double> y = ReadNumber(y_text);
  if (!x || !y) return;
  if (kind == "over") {
    reporter.Motion({.paths = {}, .x = *x, .y = *y});
  } else if (kind == "drop") {
    reporter.Drop({.paths = DroppedPaths(args), .x = *x, .y = *y});
  } else if (kind == "leave") {
    reporter.Leave();
  }
}

}  // namespace shellkit::win
