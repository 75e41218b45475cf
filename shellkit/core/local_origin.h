#ifndef SHELLKIT_CORE_LOCAL_ORIGIN_H_
#define SHELLKIT_CORE_LOCAL_ORIGIN_H_

#include <string_view>

namespace shellkit {

// The local origin: embedded files are served at "shellkit://localhost/…".
inline constexpr char kLocalScheme[] = "shellkit";
inline constexpr char kLocalHost[] = "localhost";

// Whether `url` is an address of the local origin: the local scheme, the
// local host, no port and no user information. The local scheme serves
// nothing at any other address.
bool IsLocalOriginAddress(std::string_view url);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_LOCAL_ORIGIN_H_
