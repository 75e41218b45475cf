#ifndef ORVANE_NATIVE_PERMISSION_TABLE_H_
#define ORVANE_NATIVE_PERMISSION_TABLE_H_

#include "shellkit/core/permissions.h"

namespace orvane {

// Which pages may call which built-in commands: in the window "main", the
// local start page and the https pages of the product domain may call the
// default command sets of the core modules and of the opener.
const shellkit::PermissionTable& Permissions();

}  // namespace orvane

#endif  // ORVANE_NATIVE_PERMISSION_TABLE_H_
