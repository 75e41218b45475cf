#include "shellkit/core/file_drop.h"

namespace shellkit {

Json FileDropReporter::Payload(const DragState& state) {
  return Json{{"paths", state.paths},
              {"position", {{"x", state.x}, {"y", state.y}}}};
}

void FileDropReporter::Motion(const DragState& state) {
  emit_(announced_ ? kDragOverEvent : kDragEnterEvent, Payload(state));
  announced_ = true;
}

void FileDropReporter::Drop(const DragState& state) {
  if (!announced_) emit_(kDragEnterEvent, Payload(state));
  emit_(kDragDropEvent, Payload(state));
  announced_ = false;
}

void FileDropReporter::Leave() {
  if (!announced_) return;
  emit_(kDragLeaveEvent, Json::object());
  announced_ = false;
}

}  // namespace shellkit
