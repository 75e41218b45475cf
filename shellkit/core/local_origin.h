#ifndef SHELLKIT_CORE_LOCAL_ORIGIN_H_
#define SHELLKIT_CORE_LOCAL_ORIGIN_H_

#include <string>
#include <string_view>

namespace shellkit {

// The local origin: embedded files are served at "shellkit://localhost/…".
inline constexpr std::string_view kLocalScheme = "shellkit";
inline constexpr std::string_view kLocalHost = "localhost";

// The address of the embedded file at `path` ("index.html" or "/index.html").
std::string LocalPageAddress(std::string_view path);

// "scheme://host[:port]" of an address; empty when it does not parse.
std::string OriginOf(std::string_view href);

// Whether `origin` (as OriginOf gives it) is the local origin.
bool IsLocalOrigin(std::string_view origin);

// Whether `url` is an address of the local origin: the local scheme, the
// local host, no port and no user information. The local scheme serves
// nothing at any other address.
bool IsLocalOriginAddress(std::string_view url);

}  // namespace shellkit

#endif  // SHELLKIT_CORE_LOCAL_ORIGIN_H_
