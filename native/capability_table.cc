/*
 * Builds, on the first call, a table with a single grant, whose URL patterns come from the
 * permission table so that both tables name the same remote pages.
 */
#include "native/capability_table.h"

#include <array>

#include "native/permission_table.h"

namespace orvane {

const shellkit::CapabilityTable& Capabilities() {
  static constexpr std::array kProductPageCapabilities = {
      shellkit::Capability::kPointerLock, shellkit::Capability::kClipboardRead};
  static const std::array<shellkit::CapabilityGrant, 1> kGrants = {{
      {.page_urls = ProductPageUrls(), .capabilities = kProductPageCapabilities},
  }};
  static const shellkit::CapabilityTable kTable = {.grants = kGrants};
  return kTable;
}

}  // namespace orvane
