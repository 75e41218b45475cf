#include "shellkit/core/plugins/opener.h"

#include <memory>

#include "shellkit/core/js_sources.h"
#include "shellkit/core/permissions.h"

namespace shellkit {
namespace {

// Answers `responder` when the platform reports the outcome.
Platform::Done AnswerWhenDone(Responder responder) {
  auto shared = std::make_shared<Responder>(std::move(responder));
  return [shared](std::expected<void, std::string> outcome) {
    if (outcome) {
      shared->Resolve(nullptr);
    } else {
      shared->Reject(outcome.error());
    }
  };
}

void OpenUrl(const InvokeRequest& request, Responder responder,
             AppHandle& app) {
  std::expected<std::string, std::string> url = StringArg(request, "url");
  if (!url) return responder.Reject(url.error());
  std::string with;
  if (const Json* args = std::get_if<Json>(&request.args)) {
    auto it = args->find("with");
    if (it != args->end() && it->is_string()) with = it->get<std::string>();
  }
  // A named program is never honoured: the address would reach a program
  // the page chose.
  if (!with.empty() || !app.permissions().AllowsOpenUrl(*url)) {
    return responder.Reject(OpenUrlNotAllowedText(*url, with));
  }
  app.platform().OpenUri(*url, AnswerWhenDone(std::move(responder)));
}

void RevealItemInDir(const InvokeRequest& request, Responder responder,
                     AppHandle& app) {
  const Json* args = std::get_if<Json>(&request.args);
  std::vector<std::string> paths;
  if (args != nullptr && args->is_object() && args->contains("paths") &&
      (*args)["paths"].is_array()) {
    for (const Json& path : (*args)["paths"]) {
      if (!path.is_string()) {
        return responder.Reject("invalid args `paths` for command `" +
                                request.command + "`: expected texts");
      }
      paths.push_back(path.get<std::string>());
    }
  }
  if (paths.empty()) {
    return responder.Reject("invalid args `paths` for command `" +
                            request.command + "`: expected a list of paths");
  }
  app.platform().RevealItems(paths, AnswerWhenDone(std::move(responder)));
}

}  // namespace

Plugin OpenerPlugin(bool link_handler) {
  Plugin plugin;
  plugin.name = "opener";
  plugin.page_scripts.emplace_back(js::kOpenerScript);
  if (link_handler) plugin.page_scripts.emplace_back(js::kLinkHandlerScript);
  plugin.register_commands = [](BuiltinRegistry& registry) {
    registry.Add("opener", "open_url", OpenUrl);
    registry.Add("opener", "reveal_item_in_dir", RevealItemInDir);
  };
  return plugin;
}

}  // namespace shellkit
