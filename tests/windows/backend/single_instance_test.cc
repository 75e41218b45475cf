#include "shellkit/win/single_instance.h"

#include <gtest/gtest.h>

#include <string>

#include "shellkit/win/windows_api.h"

namespace shellkit::win {
namespace {

// The probe program beside this test program.
std::wstring ProbePath() {
  wchar_t path[MAX_PATH];
  DWORD size = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring program(path, size);
  return program.substr(0, program.find_last_of(L'\\') + 1) + L"single_instance_probe.exe";
}

// Starts the probe on `name` and serves this thread's messages until it
// ends; its exit status.
DWORD RunProbe(const std::wstring& name) {
  std::wstring command = L"\"" + ProbePath() + L"\" \"" + name + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start the probe: error " << GetLastError();
    return 99;
  }
  CloseHandle(process.hThread);
  // The probe waits for this process's answer: keep serving messages.
  while (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 60000, QS_ALLINPUT) ==
         WAIT_OBJECT_0 + 1) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  DWORD status = 99;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hProcess);
  return status;
}

std::wstring UniqueName(const wchar_t* what) {
  return SingleInstance::NameFor("com.orvane1.orvane-shell.test",
                                 "C:\\users\\" + std::to_string(GetCurrentProcessId())) +
         what;
}

TEST(SingleInstanceTest, ASecondStartBringsTheFirstToTheFrontAndEndsWithZero) {
  int activated = 0;
  std::unique_ptr<SingleInstance> first =
      SingleInstance::Claim(UniqueName(L".a"), [&activated] { ++activated; });
  ASSERT_TRUE(first->is_first());
  EXPECT_EQ(RunProbe(UniqueName(L".a")), 0u);
  EXPECT_EQ(activated, 1);
  EXPECT_EQ(RunProbe(UniqueName(L".a")), 0u);
  EXPECT_EQ(activated, 2);
}

TEST(SingleInstanceTest, AnotherProfileOrAnEndedFirstLetsAStartRunOnItsOwn) {
  int activated = 0;
  {
    std::unique_ptr<SingleInstance> first =
        SingleInstance::Claim(UniqueName(L".b"), [&activated] { ++activated; });
    ASSERT_TRUE(first->is_first());
    EXPECT_EQ(RunProbe(UniqueName(L".c")), 1u);
  }
  EXPECT_EQ(RunProbe(UniqueName(L".b")), 1u);
  EXPECT_EQ(activated, 0);
}

TEST(SingleInstanceTest, TheNameDependsOnTheIdentifierAndTheDataFolder) {
  std::wstring name = SingleInstance::NameFor("com.orvane1.orvane-shell.3dshape",
                                              "C:\\Users\\u\\AppData\\Local");
  EXPECT_EQ(name.rfind(L"Local\\com.orvane1.orvane-shell.3dshape.", 0), 0u);
  EXPECT_EQ(name.find(L'\\', 6), std::wstring::npos);
  EXPECT_NE(name, SingleInstance::NameFor("com.orvane1.orvane-shell.3dshape",
                                          "C:\\Users\\v\\AppData\\Local"));
  EXPECT_NE(name, SingleInstance::NameFor("com.orvane1.orvane-shell.kestrune",
                                          "C:\\Users\\u\\AppData\\Local"));
}

}  // namespace
}  // namespace shellkit::win
