// The network watch against wine's Network List Manager: it subscribes to
// the connectivity events, and what the manager reports reaches the
// callback as "available" or not.
#include "shellkit/win/network_watch.h"

#include <gtest/gtest.h>

#include <vector>

namespace shellkit::win {
namespace {

TEST(NetworkWatchTest, OnlyConnectivityWithTrafficCountsAsAvailable) {
  struct Case {
    int connectivity;
    bool available;
  };
  const Case kCases[] = {
      {NLM_CONNECTIVITY_DISCONNECTED, false},
      {NLM_CONNECTIVITY_IPV4_NOTRAFFIC, false},
      {NLM_CONNECTIVITY_IPV4_NOTRAFFIC | NLM_CONNECTIVITY_IPV6_NOTRAFFIC, false},
      {NLM_CONNECTIVITY_IPV4_SUBNET, true},
      {NLM_CONNECTIVITY_IPV4_LOCALNETWORK, true},
      {NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_NOTRAFFIC, true},
      {NLM_CONNECTIVITY_IPV6_SUBNET, true},
      {NLM_CONNECTIVITY_IPV6_LOCALNETWORK, true},
      {NLM_CONNECTIVITY_IPV6_INTERNET, true},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(IsNetworkAvailable(static_cast<NLM_CONNECTIVITY>(c.connectivity)), c.available)
        << c.connectivity;
  }
}

TEST(NetworkWatchTest, SubscribesToTheNetworkListManagerAndReportsItsChanges) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  {
    std::vector<bool> reported;
    std::unique_ptr<NetworkWatch> watch =
        NetworkWatch::Start([&reported](bool available) { reported.push_back(available); });
    ASSERT_NE(watch, nullptr);
    watch->sink()->ConnectivityChanged(NLM_CONNECTIVITY_DISCONNECTED);
    watch->sink()->ConnectivityChanged(
        static_cast<NLM_CONNECTIVITY>(NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_NOTRAFFIC));
    EXPECT_EQ(reported, (std::vector<bool>{false, true}));
  }
  CoUninitialize();
}

}  // namespace
}  // namespace shellkit::win
