#include "shellkit/core/page_events.h"

#include "shellkit/core/host.h"

namespace shellkit {

std::string EventDeliveryScript(std::string_view event, const Json& payload) {
  return "window.__SHELL_INTERNALS__ && window.__SHELL_INTERNALS__.deliverEvent(" +
         Json(std::string(event)).dump(-1, ' ', false, Json::error_handler_t::replace) +
         ", " +
         Json(payload.dump(-1, ' ', false, Json::error_handler_t::replace)).dump() +
         ");";
}

void WebviewWindow::EmitToPage(std::string_view event, const Json& payload) {
  EvaluateScript(EventDeliveryScript(event, payload));
}

}  // namespace shellkit
