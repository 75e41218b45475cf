#ifndef SHELLKIT_WIN_SINGLE_INSTANCE_H_
#define SHELLKIT_WIN_SINGLE_INSTANCE_H_

#include "shellkit/win/windows_api.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace shellkit::win {

// Two processes on one profile could damage its cookie and storage
// databases, so one process at a time holds the profile: a named mutex in
// the user's session, named after the identifier and the user's data
// folder. The holder keeps a message-only window by the same name, through
// which a later start asks it to bring its window to the front.
class SingleInstance {
 public:
  // Claims the instance `name`; `activate` is called (on the thread that
  // runs the message loop) whenever a later start asks for it.
  static std::unique_ptr<SingleInstance> Claim(std::wstring name,
                                               std::function<void()> activate);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // False when another process holds the instance already; it has then been
  // asked to come to the front.
  bool is_first() const { return first_; }

  // The name of the instance of `identifier` whose data lives in
  // `user_data_folder`.
  static std::wstring NameFor(std::string_view identifier, std::string_view user_data_folder);

  struct Token {};
  explicit SingleInstance(Token) {}

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool HandOver();

  std::wstring name_;
  std::function<void()> activate_;
  HANDLE mutex_ = nullptr;
  HANDLE ready_ = nullptr;
  HWND window_ = nullptr;
  bool first_ = false;
};

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_SINGLE_INSTANCE_H_
