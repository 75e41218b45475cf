#ifndef SHELLKIT_CORE_PAGE_EVENTS_H_
#define SHELLKIT_CORE_PAGE_EVENTS_H_

#include <string>
#include <string_view>

#include "shellkit/core/invoke.h"

namespace shellkit {

// The script that hands a named event to the listeners of the document whose
// bridge key is `key`; evaluated in the shell's own script world, where the
// channel hands it on only if `key` is still the key of the document it runs
// in (so an event never reaches a document it was not meant for). Key, event
// name and payload travel as JSON string literals, so nothing in them is
// ever run as code.
std::string EventDeliveryScript(std::string_view key, std::string_view event,
                                const Json& payload);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PAGE_EVENTS_H_
