#ifndef SHELLKIT_WIN_WINDOW_CLASS_H_
#define SHELLKIT_WIN_WINDOW_CLASS_H_

#include "shellkit/win/windows_api.h"

namespace shellkit::win {

inline constexpr wchar_t kShellWindowClass[] = L"ShellkitWebviewWindow";
// The program's icon resource (the .ico of the resource script).
inline constexpr int kAppIconResource = 1;

// The window procedure of the shell's windows (webview_window.cc).
LRESULT CALLBACK ShellWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Registers the class of the shell's windows, with the program's icon when
// the program has one.
void RegisterShellWindowClass(HINSTANCE module);

}  // namespace shellkit::win

#endif  // SHELLKIT_WIN_WINDOW_CLASS_H_
