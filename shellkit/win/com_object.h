#ifndef SHELLKIT_WIN_COM_OBJECT_H_
#define SHELLKIT_WIN_COM_OBJECT_H_

#include "shellkit/win/windows_api.h"
#include <wrl/client.h>

#include <atomic>
#include <functional>
#include <utility>

namespace shellkit::win {

using Microsoft::WRL::ComPtr;

// The reference count and IUnknown of a COM object of ours that implements
// `Interfaces`. mingw-w64 has WRL's ComPtr but not its RuntimeClass, which
// the SDK's own option classes need, so this small base takes its place.
// COM interfaces have no virtual destructor; Release deletes through the
// object's own (virtual) one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
template <typename... Interfaces>
class ComObject : public Interfaces... {
 public:
  ComObject() = default;
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (iid == __uuidof(IUnknown)) {
      *out = static_cast<IUnknown*>(static_cast<FirstInterface*>(this));
    } else {
      (Offer<Interfaces>(iid, out) || ...);
    }
    if (*out == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  template <typename First, typename...>
  struct Head {
    using type = First;
  };
  using FirstInterface = typename Head<Interfaces...>::type;

  template <typename Interface>
  bool Offer(REFIID iid, void** out) {
    if (iid != __uuidof(Interface)) return false;
    *out = static_cast<Interface*>(this);
    return true;
  }

  std::atomic<ULONG> references_{1};
};
#pragma GCC diagnostic pop

// Makes a COM object of ours. The object owns itself through its reference
// count; the returned ComPtr holds the first reference.
template <typename T, typename... Args>
ComPtr<T> MakeComObject(Args&&... args) {
  ComPtr<T> object;
  object.Attach(new T(std::forward<Args>(args)...));
  return object;
}

template <typename Handler, typename Signature>
class CallbackObject;

// A completion or event handler of the SDK (an interface whose one method is
// Invoke) that calls a function with Invoke's arguments.
template <typename Handler, typename... Args>
class CallbackObject<Handler, HRESULT (STDMETHODCALLTYPE Handler::*)(Args...)> final
    : public ComObject<Handler> {
 public:
  explicit CallbackObject(std::function<HRESULT(Args...)> function)
      : function_(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return function_(args...); }

 private:
  std::function<HRESULT(Args...)> function_;
};

// The handler object for `function`, for example
//   Callback<ICoreWebView2WebMessageReceivedEventHandler>(
//       [](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*) { ...; return S_OK; });
template <typename Handler, typename Function>
ComPtr<Handler> Callback(Function function) {
  using Object = CallbackObject<Handler, decltype(&Handler::Invoke)>;
  ComPtr<Object> object = MakeComObject<Object>(std::move(function));
  return ComPtr<Handler>(object.Get());
}

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_COM_OBJECT_H_
