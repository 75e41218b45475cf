#include "shellkit/core/plugins/module_args.h"

namespace shellkit::module_args {

std::string InvalidArgText(const InvokeRequest& request, std::string_view key,
                           std::string_view cause) {
  return "invalid args `" + std::string(key) + "` for command `" +
         request.command + "`: " + std::string(cause);
}

const Json* Member(const InvokeRequest& request, std::string_view key) {
  const Json* args = std::get_if<Json>(&request.args);
  if (args == nullptr || !args->is_object()) return nullptr;
  auto it = args->find(key);
  return it == args->end() ? nullptr : &*it;
}

std::expected<std::optional<std::string>, std::string> OptionalString(
    const InvokeRequest& request, std::string_view key) {
  const Json* value = Member(request, key);
  if (value == nullptr || value->is_null()) return std::nullopt;
  if (!value->is_string()) {
    return std::unexpected(InvalidArgText(
        request, key,
        "expected a text, found " + std::string(value->type_name())));
  }
  return value->get<std::string>();
}

std::expected<std::vector<std::string>, std::string> StringList(
    const InvokeRequest& request, std::string_view key) {
  const Json* value = Member(request, key);
  if (value == nullptr || !value->is_array()) {
    return std::unexpected(
        InvalidArgText(request, key, "expected a list of texts"));
  }
  std::vector<std::string> texts;
  for (const Json& item : *value) {
    if (!item.is_string()) {
      return std::unexpected(
          InvalidArgText(request, key, "expected a list of texts"));
    }
    texts.push_back(item.get<std::string>());
  }
  return texts;
}

std::expected<double, std::string> Number(const InvokeRequest& request,
                                          std::string_view key) {
  const Json* value = Member(request, key);
  if (value == nullptr || !value->is_number()) {
    return std::unexpected(InvalidArgText(request, key, "expected a number"));
  }
  return value->get<double>();
}

std::expected<WebviewWindow*, std::string> TargetWindow(
    const InvokeRequest& request, AppHandle& app) {
  std::expected<std::optional<std::string>, std::string> label =
      OptionalString(request, "label");
  if (!label) return std::unexpected(label.error());
  std::string wanted = label->value_or(request.caller.window_label);
  WebviewWindow* window = app.FindWebviewWindow(wanted);
  if (window == nullptr) return std::unexpected(WindowNotFoundText(wanted));
  return window;
}

std::string WindowNotFoundText(std::string_view label) {
  return "window `" + std::string(label) + "` not found";
}

}  // namespace shellkit::module_args
