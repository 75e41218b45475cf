// The product's capability table: which page is given what without a dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/build_settings.h"
#include "native/capability_table.h"

namespace orvane {
namespace {

using shellkit::Capability;
using shellkit::CapabilityName;
using shellkit::CapabilityPolicy;

const std::string kDomain = build::kProductDomain;

const std::vector<Capability> kEveryCapability = {
    Capability::kPointerLock,     Capability::kClipboardRead,  Capability::kNotifications,
    Capability::kGeolocation,     Capability::kCamera,         Capability::kMicrophone,
    Capability::kScreenCapture,   Capability::kMediaDeviceList, Capability::kProtectedMedia,
    Capability::kStorageAccess,   Capability::kUnknown};

const std::vector<Capability> kProductGets = {Capability::kPointerLock,
                                              Capability::kClipboardRead};

struct PageCase {
  std::string what;
  std::string url;
  bool product_page;
};

std::vector<PageCase> Pages() {
  return {
      {"the www host", "https://www." + kDomain + "/p/editor?id=7#view", true},
      {"the bare domain", "https://" + kDomain + "/", true},
      {"a deep subdomain", "https://a.b." + kDomain + "/model", true},
      {"the default port written out", "https://www." + kDomain + ":443/p", true},
      {"plain http on the www host", "http://www." + kDomain + "/p", false},
      {"another port", "https://www." + kDomain + ":8443/p", false},
      {"a host ending in the domain's text", "https://evil" + kDomain + "/p", false},
      {"the domain as a subdomain elsewhere", "https://" + kDomain + ".example.test/p", false},
      {"user information", "https://user@www." + kDomain + "/p", false},
      {"the QA deployment", std::string("https://") + build::kQaHost + "/p", false},
      {"an unrelated site", "https://www.example.test/p", false},
      {"the local start page", "shellkit://localhost/index.html", false},
      {"an error page", "about:blank", false},
      {"a data document", "data:text/html,<p>x", false},
      {"no address", "", false},
  };
}

class CapabilityTableTest : public ::testing::Test {
 protected:
  CapabilityPolicy policy_ = CapabilityPolicy::Build(Capabilities()).value();
};

TEST_F(CapabilityTableTest, ProductPagesGetPointerLockAndClipboardReadOnly) {
  for (const PageCase& page : Pages()) {
    for (Capability capability : kEveryCapability) {
      bool expected = page.product_page &&
                      std::find(kProductGets.begin(), kProductGets.end(), capability) !=
                          kProductGets.end();
      EXPECT_EQ(policy_.Grants(capability, page.url), expected)
          << CapabilityName(capability) << " for " << page.what << " (" << page.url << ")";
    }
  }
}

}  // namespace
}  // namespace orvane
