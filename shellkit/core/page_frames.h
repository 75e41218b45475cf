#ifndef SHELLKIT_CORE_PAGE_FRAMES_H_
#define SHELLKIT_CORE_PAGE_FRAMES_H_

#include <cstddef>
#include <set>
#include <string>
#include <string_view>

namespace shellkit {

// The origins of the documents that the frames of one page (everything
// below its top-level document) have shown since the page committed, as the
// shell's own script in each frame read them. They are kept until the next
// page commits: a frame that went may come back, and what the engine gave a
// frame cannot be taken back.
class PageFrames {
 public:
  // Distinct origins kept; a page with more counts as holding frames of
  // every origin.
  static constexpr std::size_t kMaxOrigins = 64;
  // An origin is short; a longer text is not one and counts as opaque.
  static constexpr std::size_t kMaxOriginBytes = 1024;

  // A new page committed.
  void Reset();
  // A frame of the page shows a document of `origin` ("https://a.example",
  // or "null" for an opaque origin).
  void Add(std::string_view origin);

  const std::set<std::string, std::less<>>& origins() const { return origins_; }
  // More than kMaxOrigins distinct origins were reported.
  bool overflowed() const { return overflowed_; }

 private:
  std::set<std::string, std::less<>> origins_;
  bool overflowed_ = false;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PAGE_FRAMES_H_
