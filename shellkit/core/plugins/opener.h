#ifndef SHELLKIT_CORE_PLUGINS_OPENER_H_
#define SHELLKIT_CORE_PLUGINS_OPENER_H_

#include <array>
#include <string_view>

#include "shellkit/core/app.h"
#include "shellkit/core/permissions.h"

namespace shellkit {

inline constexpr std::array<std::string_view, 2> kOpenerCommandNames = {
    "open_url", "reveal_item_in_dir"};
// Every command OpenerPlugin registers.
inline constexpr CommandSet kOpenerCommands = {"opener", kOpenerCommandNames};

// Opens addresses and files with the system's default handlers. Its page
// side adds __SHELL__.opener and, with `link_handler`, sends new-window links
// (and Ctrl- or Shift-clicked links) to the system's default handler.
Plugin OpenerPlugin(bool link_handler);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PLUGINS_OPENER_H_
