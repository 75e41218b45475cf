#include "shellkit/win/single_instance.h"

#include <cstdio>

#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

constexpr wchar_t kWindowClass[] = L"ShellkitSingleInstance";
// Sent by a later start: bring the window to the front.
constexpr UINT kActivateMessage = WM_APP + 1;
// How long a later start waits for the holder's window to exist (it may
// have just started itself).
constexpr DWORD kReadyWaitMs = 10000;

}  // namespace

std::wstring SingleInstance::NameFor(std::string_view identifier,
                                     std::string_view user_data_folder) {
  // Named kernel objects take no backslash; the folder goes in as a hash.
  std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : user_data_folder) {
    hash = (hash ^ c) * 1099511628211ULL;
  }
  wchar_t suffix[17];
  std::swprintf(suffix, 17, L"%016llx", static_cast<unsigned long long>(hash));
  return L"Local\\" + Utf16(identifier) + L"." + suffix;
}

std::unique_ptr<SingleInstance> SingleInstance::Claim(std::wstring name,
                                                      std::function<void()> activate) {
  auto instance = std::make_unique<SingleInstance>(Token{});
  instance->name_ = std::move(name);
  instance->activate_ = std::move(activate);
  instance->mutex_ = CreateMutexW(nullptr, TRUE, instance->name_.c_str());
  bool taken = instance->mutex_ != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  std::wstring ready_name = instance->name_ + L".ready";
  instance->ready_ = CreateEventW(nullptr, TRUE, FALSE, ready_name.c_str());
  if (taken) {
    instance->first_ = false;
    if (!instance->HandOver()) {
      std::fputs("[shellkit] the program is already running, but its window did not answer\n",
                 stderr);
    }
    return instance;
  }
  instance->first_ = true;
  HINSTANCE module = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = module;
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);
  // The instance's name without the session prefix names its window.
  std::wstring title = instance->name_.substr(instance->name_.find(L'\\') + 1);
  instance->window_ = CreateWindowExW(0, kWindowClass, title.c_str(), 0, 0, 0, 0, 0,
                                      HWND_MESSAGE, nullptr, module, instance.get());
  SetWindowLongPtrW(instance->window_, GWLP_USERDATA,
                    reinterpret_cast<LONG_PTR>(instance.get()));
  SetEvent(instance->ready_);
  return instance;
}

SingleInstance::~SingleInstance() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (ready_ != nullptr) CloseHandle(ready_);
  if (mutex_ != nullptr) {
    if (first_) ReleaseMutex(mutex_);
    CloseHandle(mutex_);
  }
}

bool SingleInstance::HandOver() {
  if (ready_ == nullptr || WaitForSingleObject(ready_, kReadyWaitMs) != WAIT_OBJECT_0) {
    return false;
  }
  std::wstring title = name_.substr(name_.find(L'\\') + 1);
  HWND holder = FindWindowExW(HWND_MESSAGE, nullptr, kWindowClass, title.c_str());
  if (holder == nullptr) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(holder, &process);
  // This start is what the user just did: it may hand the foreground on.
  AllowSetForegroundWindow(process);
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(holder, kActivateMessage, 0, 0, SMTO_ABORTIFHUNG, kReadyWaitMs,
                             &answer) != 0;
}

LRESULT CALLBACK SingleInstance::WindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  if (message == kActivateMessage) {
    auto* instance =
        reinterpret_cast<SingleInstance*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (instance != nullptr && instance->activate_) instance->activate_();
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace shellkit::win
