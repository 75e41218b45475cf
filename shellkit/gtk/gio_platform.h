#ifndef SHELLKIT_GTK_GIO_PLATFORM_H_
#define SHELLKIT_GTK_GIO_PLATFORM_H_

#include "shellkit/core/host.h"

namespace shellkit::gtk {

// Platform services through GIO: the XDG default handlers, the file
// manager's D-Bus interface and the XDG user folders; monitors through GDK.
class GioPlatform final : public Platform {
 public:
  void OpenUri(const std::string& uri, Done done) override;
  void RevealItems(const std::vector<std::string>& items,
                   const std::string& folder, Done done) override;
  std::string UserDirectory(std::string_view name) const override;
  std::vector<Monitor> Monitors() const override;
};

}  // namespace shellkit::gtk

#endif  // SHELLKIT_GTK_GIO_PLATFORM_H_
