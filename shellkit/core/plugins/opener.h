#ifndef SHELLKIT_CORE_PLUGINS_OPENER_H_
#define SHELLKIT_CORE_PLUGINS_OPENER_H_

#include "shellkit/core/app.h"

namespace shellkit {

// Opens addresses and files with the system's default handlers. Its page
// side adds __SHELL__.opener and, with `link_handler`, sends new-window links
// (and Ctrl- or Shift-clicked links) to the system's default handler.
Plugin OpenerPlugin(bool link_handler);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_PLUGINS_OPENER_H_
