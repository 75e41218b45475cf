#ifndef SHELLKIT_WIN_WINDOWS_API_H_
#define SHELLKIT_WIN_WINDOWS_API_H_

// The Win32 and COM headers of the backend, in one place: <windows.h>
// defines CreateWindow as a macro, which would rename Backend::CreateWindow.
#include <windows.h>
// After windows.h:
#include <knownfolders.h>
#include <objbase.h>
#include <shlobj.h>

#undef CreateWindow

#endif  // SHELLKIT_WIN_WINDOWS_API_H_
