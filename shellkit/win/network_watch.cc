#include "shellkit/win/network_watch.h"

#include <utility>

namespace shellkit::win {
namespace {

class ConnectivitySink final : public ComObject<INetworkListManagerEvents> {
 public:
  explicit ConnectivitySink(NetworkWatch::Changed changed) : changed_(std::move(changed)) {}
  HRESULT STDMETHODCALLTYPE ConnectivityChanged(NLM_CONNECTIVITY connectivity) override {
    changed_(IsNetworkAvailable(connectivity));
    return S_OK;
  }

 private:
  NetworkWatch::Changed changed_;
};

}  // namespace

bool IsNetworkAvailable(NLM_CONNECTIVITY connectivity) {
  constexpr int kCarriesTraffic = NLM_CONNECTIVITY_IPV4_SUBNET | NLM_CONNECTIVITY_IPV4_LOCALNETWORK |
                                  NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_SUBNET |
                                  NLM_CONNECTIVITY_IPV6_LOCALNETWORK |
                                  NLM_CONNECTIVITY_IPV6_INTERNET;
  return (static_cast<int>(connectivity) & kCarriesTraffic) != 0;
}

std::unique_ptr<NetworkWatch> NetworkWatch::Start(Changed changed) {
  ComPtr<INetworkListManager> manager;
  ComPtr<IConnectionPointContainer> container;
  ComPtr<IConnectionPoint> point;
  if (FAILED(CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL,
                              IID_PPV_ARGS(&manager))) ||
      FAILED(manager.As(&container)) ||
      FAILED(container->FindConnectionPoint(__uuidof(INetworkListManagerEvents), &point))) {
    return nullptr;
  }
  ComPtr<INetworkListManagerEvents> sink = MakeComObject<ConnectivitySink>(std::move(changed));
  DWORD cookie = 0;
  if (FAILED(point->Advise(sink.Get(), &cookie))) return nullptr;
  return std::make_unique<NetworkWatch>(std::move(point), std::move(sink), cookie);
}

NetworkWatch::NetworkWatch(ComPtr<IConnectionPoint> point, ComPtr<INetworkListManagerEvents> sink,
                           DWORD cookie)
    : point_(std::move(point)), sink_(std::move(sink)), cookie_(cookie) {}

NetworkWatch::~NetworkWatch() { point_->Unadvise(cookie_); }

}  // namespace shellkit::win
