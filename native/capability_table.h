#ifndef ORVANE_NATIVE_CAPABILITY_TABLE_H_
#define ORVANE_NATIVE_CAPABILITY_TABLE_H_

#include "shellkit/core/page_capabilities.h"

namespace orvane {

// What the engine may give pages without asking the user: the https pages of
// the product domain get pointer lock and clipboard reading, which a CAD page
// needs for orbiting a model and pasting parameters; every other page, and
// every other capability, is refused.
const shellkit::CapabilityTable& Capabilities();

}  // namespace orvane

#endif  // ORVANE_NATIVE_CAPABILITY_TABLE_H_
