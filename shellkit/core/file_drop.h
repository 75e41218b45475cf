#ifndef SHELLKIT_CORE_FILE_DROP_H_
#define SHELLKIT_CORE_FILE_DROP_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shellkit/core/invoke.h"

namespace shellkit {

// Events a window sends to its page listeners while files are dragged onto
// it. Payload: {paths: [...], position: {x, y}} in window coordinates;
// leave has an empty payload.
inline constexpr std::string_view kDragEnterEvent = "shellkit://drag-enter";
inline constexpr std::string_view kDragOverEvent = "shellkit://drag-over";
inline constexpr std::string_view kDragDropEvent = "shellkit://drag-drop";
inline constexpr std::string_view kDragLeaveEvent = "shellkit://drag-leave";

struct DragState {
  std::vector<std::string> paths;
  double x = 0;
  double y = 0;
};

// Turns a toolkit's drop-target signals into the page events, so that every
// drag the page hears of starts with one enter that has a real position,
// goes on with overs and ends with exactly one drop or leave.
//
// Toolkits differ in what they give: GTK's enter comes before any pointer
// position (it reports 0, 0) and before the file list is read, and GTK
// reports a leave for a finished drop only when the next drag begins. So
// enter is announced with the first position (a motion, or the drop
// itself), and a leave is passed on only for a drag that was announced and
// has not dropped.
class FileDropReporter {
 public:
  using Emit = std::function<void(std::string_view event, const Json& payload)>;

  explicit FileDropReporter(Emit emit) : emit_(std::move(emit)) {}

  void Motion(const DragState& state);
  void Drop(const DragState& state);
  void Leave();

 private:
  static Json Payload(const DragState& state);

  Emit emit_;
  bool announced_ = false;
};

}  // namespace shellkit

#endif  // SHELLKIT_CORE_FILE_DROP_H_
