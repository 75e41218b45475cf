// The real program on a system without the WebView2 Runtime (wine has
// none): it says so in a message box and ends with status 101.
#include <gtest/gtest.h>

#include <string>

#include "shellkit/win/runtime_missing.h"
#include "shellkit/win/wide_text.h"

namespace shellkit::win {
namespace {

// The program, built beside this test program.
std::wstring ProgramPath() {
  wchar_t path[MAX_PATH];
  DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, size);
  return program.substr(0, program.find_last_of(L'\\') + 1) + L"orvane-shell.exe";
}

struct Search {
  DWORD process;
  std::wstring title;
  HWND found = nullptr;
};

BOOL CALLBACK FindMessageBox(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t title[256] = {};
  GetWindowTextW(window, title, 256);
  if (process == search->process && search->title == title && IsWindowVisible(window)) {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

TEST(RuntimeMissingTest, TheProgramShowsTheMessageAndEndsWith101) {
  std::wstring command = L"\"" + ProgramPath() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process))
      << "error " << GetLastError();
  CloseHandle(process.hThread);

  // Wait for the message box to be shown (or the program to end without it).
  Search search{.process = process.dwProcessId, .title = Utf16(kRuntimeMissingTitle)};
  for (int i = 0; i < 1200 && search.found == nullptr; ++i) {
    EnumWindows(FindMessageBox, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr && WaitForSingleObject(process.hProcess, 50) == WAIT_OBJECT_0) {
      break;
    }
  }
  ASSERT_NE(search.found, nullptr) << "no message box";
  // A message box shows its text in the static control 0xFFFF.
  wchar_t text[2048] = {};
  GetDlgItemTextW(search.found, 0xFFFF, text, 2048);
  std::string shown = Utf8(text);
  EXPECT_NE(shown.find("WebView2 Runtime"), std::string::npos) << shown;
  EXPECT_NE(shown.find("尚未安装"), std::string::npos) << shown;
  EXPECT_NE(shown.find("https://developer.microsoft.com/microsoft-edge/webview2/"),
            std::string::npos) << shown;

  PostMessageW(search.found, WM_COMMAND, IDOK, 0);
  ASSERT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  EXPECT_EQ(status, 101u);
}

}  // namespace
}  // namespace shellkit::win
