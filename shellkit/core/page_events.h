#ifndef SHELLKIT_CORE_PAGE_EVENTS_H_
#define SHELLKIT_CORE_PAGE_EVENTS_H_

#include <string>
#include <string_view>

#include "shellkit/core/invoke.h"

namespace shellkit {

// The script that hands a named event to the listeners the page's bridge
// holds; evaluated in the page's own script world. Event name and payload
// travel as JSON string literals, so nothing in them is ever run as code.
std::string EventDeliveryScript(std::string_view event, const Json& payload);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PAGE_EVENTS_H_
