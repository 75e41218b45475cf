#ifndef SHELLKIT_CORE_PAGE_CAPABILITIES_H_
#define SHELLKIT_CORE_PAGE_CAPABILITIES_H_

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/page_frames.h"
#include "shellkit/url/url_pattern.h"

namespace shellkit {

// What a page can ask the engine for that a browser would ask the user about.
enum class Capability {
  kPointerLock,
  kClipboardRead,
  kNotifications,
  kGeolocation,
  kCamera,
  kMicrophone,
  kScreenCapture,
  kMediaDeviceList,
  kProtectedMedia,
  kStorageAccess,
  // Any request the shell does not know by name.
  kUnknown,
};

// A short stable name for logs and documents ("pointer-lock").
std::string_view CapabilityName(Capability capability);

// The capability behind a name of navigator.permissions.query()
// ("geolocation", "camera", "clipboard-read", ...); nullopt for others.
std::optional<Capability> CapabilityFromPermissionName(std::string_view name);

// Pages (URL Pattern constructor strings, as in the permission table) and the
// capabilities they are granted.
struct CapabilityGrant {
  std::span<const std::string_view> page_urls;
  std::span<const Capability> capabilities;
};

// Everything not granted by one of the grants is refused.
struct CapabilityTable {
  std::span<const CapabilityGrant> grants;
};

// The answer to one request of the engine, and what made it a refusal.
struct CapabilityDecision {
  bool granted = false;
  // Set when a frame of the page made it a refusal: the frame's origin, or
  // empty when the page reported frames of too many origins to keep.
  bool refused_for_frame = false;
  std::string frame_origin;
};

// The capability table compiled for decisions: patterns parsed once.
class CapabilityPolicy {
 public:
  static std::expected<CapabilityPolicy, std::string> Build(
      const CapabilityTable& table);

  // Whether the page at `page_url` (the address of the top-level document
  // that asks) gets `capability`. Never for kUnknown, never for an address
  // that does not parse.
  bool Grants(Capability capability, std::string_view page_url) const;

  // Whether the page at `page_url`, holding `frames`, gets `capability`.
  // The engine does not say which of the page's frames asks, so every frame
  // must have an origin that the table grants it too: a page that holds a
  // frame of an origin it does not grant (an opaque one included) is
  // refused, whichever frame asks.
  CapabilityDecision Decide(Capability capability, std::string_view page_url,
                            const PageFrames& frames) const;

 private:
  struct CompiledGrant {
    std::vector<UrlPattern> pages;
    std::vector<Capability> capabilities;
  };
  std::vector<CompiledGrant> grants_;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PAGE_CAPABILITIES_H_
