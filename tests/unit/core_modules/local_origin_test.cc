// The local scheme serves the local host only.
#include "shellkit/core/local_origin.h"

#include <gtest/gtest.h>

#include <string>

namespace shellkit {
namespace {

TEST(LocalOriginTest, OnlyTheLocalHostIsTheLocalOrigin) {
  // The host has to be exactly `localhost`. Another letter case, a port, user info, or a longer
  // name that merely begins with it makes the address foreign, and so does another scheme. Path,
  // query and fragment do not change the answer in the accepted rows.
  const std::pair<std::string, bool> kCases[] = {
      {"shellkit://localhost/index.html", true},
      {"shellkit://localhost/", true},
      {"shellkit://localhost/assets/app.js?v=1#x", true},
      {"shellkit://evil.example/index.html", false},
      {"shellkit://localhost.evil.example/index.html", false},
      {"shellkit://LOCALHOST/index.html", false},
      {"shellkit://localhost:8080/index.html", false},
      {"shellkit://user@localhost/index.html", false},
      {"shellkit://user:pw@localhost/index.html", false},
      {"shellkit:///index.html", false},
      {"shellkit:index.html", false},
      {"shellkit://127.0.0.1/index.html", false},
      {"https://localhost/index.html", false},
      {"not an address", false},
  };
  for (const auto& [url, local] : kCases) {
    // EXPECT lets the loop go on, so one run names every address that is judged wrongly.
    EXPECT_EQ(IsLocalOriginAddress(url), local) << url;
  }
}

}  // namespace
}  // namespace shellkit
