#include "shellkit/core/page_frames.h"

namespace shellkit {

void PageFrames::Reset() {
  origins_.clear();
  overflowed_ = false;
}

void PageFrames::Add(std::string_view origin) {
  if (origin.empty() || origin.size() > kMaxOriginBytes) origin = "null";
  if (origins_.contains(origin)) return;
  if (origins_.size() >= kMaxOrigins) {
    overflowed_ = true;
    return;
  }
  origins_.emplace(origin);
}

}  // namespace shellkit
