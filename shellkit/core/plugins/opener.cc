#include "shellkit/core/plugins/opener.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shellkit/core/js_sources.h"
#include "shellkit/core/permissions.h"
#include "shellkit/core/reveal_path.h"
#include "shellkit/url/percent_encoding.h"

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

// Any "with" at all, even an empty text, names a program, and a named
// program is never honoured: the address would reach a program the page
// chose. The refusal shows what was given.
std::optional<std::string> NamedProgram(const InvokeRequest& request) {
  const Json* args = std::get_if<Json>(&request.args);
  if (args == nullptr || !args->is_object()) return std::nullopt;
  auto it = args->find("with");
  if (it == args->end()) return std::nullopt;
  if (it->is_string() && !it->get_ref<const std::string&>().empty()) {
    return it->get<std::string>();
  }
  return it->dump();
}

bool HoldsControlCharacter(std::string_view url) {
  for (std::size_t i = 0; i < url.size(); ++i) {
    auto byte = static_cast<unsigned char>(url[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    // U+0080 to U+009F
    if (byte == 0xC2 && i + 1 < url.size() &&
        static_cast<unsigned char>(url[i + 1]) < 0xA0) {
      return true;
    }
  }
  return false;
}

std::string Lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// Whether a mailto: address asks the mail client to attach files, which some
// clients do with local paths: an "attach" or "attachment" header field. Read
// from the text itself, so that no address escapes the check by failing to
// parse.
bool AsksForAttachment(std::string_view url) {
  constexpr std::string_view kMailto = "mailto:";
  if (Lowered(std::string(url.substr(0, kMailto.size()))) != kMailto) {
    return false;
  }
  std::string_view query = url.substr(0, url.find('#'));
  std::size_t question = query.find('?');
  query = question == std::string_view::npos ? "" : query.substr(question + 1);
  while (!query.empty()) {
    std::size_t amp = query.find('&');
    std::string_view field = query.substr(0, amp);
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    std::string name =
        Lowered(url_internal::PercentDecode(field.substr(0, field.find('='))));
    std::size_t first = name.find_first_not_of(" \t");
    std::size_t last = name.find_last_not_of(" \t");
    name =
        first == std::string::npos ? "" : name.substr(first, last - first + 1);
    if (name == "attach" || name == "attachment") return true;
  }
  return false;
}

void OpenUrl(const InvokeRequest& request, Responder responder,
             AppHandle& app) {
  std::expected<std::string, std::string> url = StringArg(request, "url");
  if (!url) return responder.Reject(url.error());
  if (std::optional<std::string> with = NamedProgram(request)) {
    return responder.Reject(OpenUrlNotAllowedText(*url, *with));
  }
  if (HoldsControlCharacter(*url)) {
    return responder.Reject(
        "Not allowed to open url: the address holds a control character");
  }
  if (AsksForAttachment(*url)) {
    return responder.Reject("Not allowed to open url " + *url +
                            ": mail addresses may not attach files");
  }
  if (!app.permissions().AllowsOpenUrl(*url)) {
    return responder.Reject(OpenUrlNotAllowedText(*url, ""));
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
  std::expected<RevealPlan, std::string> plan =
      PlanReveal(paths, FileKindOnDisk);
  if (!plan) return responder.Reject(plan.error());
  app.platform().RevealItems(plan->items, plan->folder,
                             AnswerWhenDone(std::move(responder)));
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
