#ifndef ORVANE_NATIVE_PERMISSION_TABLE_H_
#define ORVANE_NATIVE_PERMISSION_TABLE_H_

#include <span>
#include <string_view>

#include "shellkit/core/permissions.h"

namespace orvane {

// Which pages may call which built-in commands: in the window "main", the
// local start page and the https pages of the product domain may call the
// default command sets of the core modules and of the opener.
const shellkit::PermissionTable& Permissions();

// The https pages of the product domain (www, bare and any subdomain), as
// URL Pattern constructor strings.
std::span<const std::string_view> ProductPageUrls();

}  // namespace orvane

#endif  // ORVANE_NATIVE_PERMISSION_TABLE_H_
