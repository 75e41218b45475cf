#include "shellkit/core/page_events.h"

namespace shellkit {
namespace {

std::string Literal(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string EventDeliveryScript(std::string_view key, std::string_view event,
                                const Json& payload) {
  return "globalThis.__shellkitDeliver && globalThis.__shellkitDeliver(" + Literal(key) + ", " +
         Literal(event) + ", " +
         Literal(payload.dump(-1, ' ', false, Json::error_handler_t::replace)) + ");";
}

}  // namespace shellkit
