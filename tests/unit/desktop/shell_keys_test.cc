// Which keys the window answers itself, given its modifiers.
#include "shellkit/core/shell_keys.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

constexpr KeyModifiers kNone{};
constexpr KeyModifiers kCtrl{.control = true};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrlShift{.control = true, .shift = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kSuper{.super = true};
constexpr KeyModifiers kCtrlAlt{.control = true, .alt = true};

struct Case {
  const char* name;
  ShellKey key;
  KeyModifiers modifiers;
  bool fullscreen;
  ShellKeyAction expected;
};

TEST(ShellKeysTest, Table) {
  const Case cases[] = {
      {"F5", ShellKey::kF5, kNone, false, ShellKeyAction::kReload},
      {"F5 in full screen", ShellKey::kF5, kNone, true, ShellKeyAction::kReload},
      {"Ctrl+R", ShellKey::kR, kCtrl, false, ShellKeyAction::kReload},
      {"Shift+F5", ShellKey::kF5, kShift, false, ShellKeyAction::kReloadBypassingCache},
      {"Ctrl+Shift+R", ShellKey::kR, kCtrlShift, false, ShellKeyAction::kReloadBypassingCache},
      {"R alone is typing", ShellKey::kR, kNone, false, ShellKeyAction::kNone},
      {"Shift+R is typing", ShellKey::kR, kShift, false, ShellKeyAction::kNone},
      {"Ctrl+F5 is not ours", ShellKey::kF5, kCtrl, false, ShellKeyAction::kNone},
      {"Alt+F5 is the desktop's", ShellKey::kF5, kAlt, false, ShellKeyAction::kNone},
      {"Ctrl+Alt+R is the desktop's", ShellKey::kR, kCtrlAlt, false, ShellKeyAction::kNone},
      {"Super+R is the desktop's", ShellKey::kR, kSuper, false, ShellKeyAction::kNone},
      {"F11 enters full screen", ShellKey::kF11, kNone, false, ShellKeyAction::kToggleFullscreen},
      {"F11 leaves full screen", ShellKey::kF11, kNone, true, ShellKeyAction::kToggleFullscreen},
      {"Shift+F11 is not ours", ShellKey::kF11, kShift, false, ShellKeyAction::kNone},
      {"Escape leaves full screen", ShellKey::kEscape, kNone, true, ShellKeyAction::kLeaveFullscreen},
      {"Escape in a window does nothing", ShellKey::kEscape, kNone, false, ShellKeyAction::kNone},
      {"Ctrl+Escape is not ours", ShellKey::kEscape, kCtrl, true, ShellKeyAction::kNone},
      {"any other key", ShellKey::kOther, kCtrl, true, ShellKeyAction::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShellKeyActionFor(c.key, c.modifiers, c.fullscreen), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shellkit
