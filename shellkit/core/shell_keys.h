#ifndef SHELLKIT_CORE_SHELL_KEYS_H_
#define SHELLKIT_CORE_SHELL_KEYS_H_

namespace shellkit {

// The keys the window itself answers, as a desktop web app's users expect.
// They reach the window only when the page did not take them (its keydown
// handler did not call preventDefault). Zoom keys are left to the page.
enum class ShellKey { kF5, kF11, kR, kEscape, kOther };

struct KeyModifiers {
  bool control = false;
  bool shift = false;
  bool alt = false;
  bool super = false;
};

enum class ShellKeyAction {
  kNone,
  kReload,                    // F5, Ctrl+R
  kReloadBypassingCache,      // Shift+F5, Ctrl+Shift+R
  kToggleFullscreen,          // F11
  kLeaveFullscreen,           // Escape, while full screen
};

ShellKeyAction ShellKeyActionFor(ShellKey key, KeyModifiers modifiers, bool fullscreen);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_SHELL_KEYS_H_
