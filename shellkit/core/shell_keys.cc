#include "shellkit/core/shell_keys.h"

namespace shellkit {

ShellKeyAction ShellKeyActionFor(ShellKey key, KeyModifiers modifiers, bool fullscreen) {
  // Alt and Super combinations belong to the desktop.
  if (modifiers.alt || modifiers.super) return ShellKeyAction::kNone;
  const bool plain = !modifiers.control && !modifiers.shift;
  switch (key) {
    case ShellKey::kF5:
      if (modifiers.control) return ShellKeyAction::kNone;
      return modifiers.shift ? ShellKeyAction::kReloadBypassingCache : ShellKeyAction::kReload;
    case ShellKey::kR:
      if (!modifiers.control) return ShellKeyAction::kNone;
      return modifiers.shift ? ShellKeyAction::kReloadBypassingCache : ShellKeyAction::kReload;
    case ShellKey::kF11:
      return plain ? ShellKeyAction::kToggleFullscreen : ShellKeyAction::kNone;
    case ShellKey::kEscape:
      return plain && fullscreen ? ShellKeyAction::kLeaveFullscreen : ShellKeyAction::kNone;
    case ShellKey::kOther:
      return ShellKeyAction::kNone;
  }
  return ShellKeyAction::kNone;
}

}  // namespace shellkit
