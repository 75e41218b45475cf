// Which failed loads are tried again when the network comes back, and when.
#include "shellkit/core/network_return.h"

#include <gtest/gtest.h>

namespace shellkit {
namespace {

TEST(NetworkReturnTest, WhichFailuresTheNetworkCanCure) {
  const struct {
    LoadFailureCause cause;
    bool network;
  } cases[] = {
      {LoadFailureCause::kConnectionRefused, true}, {LoadFailureCause::kConnectionLost, true},
      {LoadFailureCause::kHostNotFound, true},      {LoadFailureCause::kUnreachable, true},
      {LoadFailureCause::kTimedOut, true},          {LoadFailureCause::kProxyFailed, true},
      {LoadFailureCause::kTls, false},              {LoadFailureCause::kOther, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNetworkFailure(c.cause), c.network) << static_cast<int>(c.cause);
  }
}

TEST(NetworkReturnTest, LoadsTheFailedAddressOnceWhenTheNetworkIsAvailable) {
  NetworkReturnReload reload;
  reload.OnErrorPageShown("https://a.test/p", LoadFailureCause::kConnectionRefused);
  EXPECT_EQ(reload.OnNetworkChanged(false), std::nullopt);
  EXPECT_EQ(reload.OnNetworkChanged(true), "https://a.test/p");
  EXPECT_EQ(reload.OnNetworkChanged(true), std::nullopt);
  // Failing again waits again.
  reload.OnErrorPageShown("https://a.test/p", LoadFailureCause::kTimedOut);
  EXPECT_EQ(reload.OnNetworkChanged(true), "https://a.test/p");
}

TEST(NetworkReturnTest, NothingForOtherFailuresOrOnceAnotherPageIsShown) {
  NetworkReturnReload reload;
  reload.OnErrorPageShown("https://a.test/p", LoadFailureCause::kTls);
  EXPECT_EQ(reload.OnNetworkChanged(true), std::nullopt);

  reload.OnErrorPageShown("https://a.test/p", LoadFailureCause::kHostNotFound);
  reload.OnOtherPageStarted();
  EXPECT_EQ(reload.OnNetworkChanged(true), std::nullopt);

  // A later failure of another kind replaces the earlier network failure.
  reload.OnErrorPageShown("https://a.test/p", LoadFailureCause::kConnectionLost);
  reload.OnErrorPageShown("https://a.test/q", LoadFailureCause::kOther);
  EXPECT_EQ(reload.OnNetworkChanged(true), std::nullopt);

  reload.OnErrorPageShown("", LoadFailureCause::kConnectionLost);
  EXPECT_EQ(reload.OnNetworkChanged(true), std::nullopt);
}

}  // namespace
}  // namespace shellkit
