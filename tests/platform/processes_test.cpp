// Starting a program: CreateProcessW runs nothing, records the call and answers as scripted; a
// started process's handles are closed with CloseHandle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_ui.h"

namespace {

constexpr DWORD kJunk = 0xdeadbeef;

class ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override { xjsim::ui::Reset(); }
  void TearDown() override { xjsim::ui::Reset(); }

  // The print server's forms dialog as a page starts it: the system folder's rundll32.exe, no
  // application name, no window of an error mode of its own.
  static std::u16string FormsDialogCommand() {
    WCHAR folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    EXPECT_GT(length, 0u);
    return std::u16string(folder, length) + u"\\rundll32.exe printui.dll,PrintUIEntry /s /t \"0\"";
  }
};

constexpr char kFormsDialogEvent[] =
    "CreateProcessW app=\"\" cmd=\"C:\\\\Windows\\\\system32\\\\rundll32.exe "
    "printui.dll,PrintUIEntry /s /t \\\"0\\\"\" flags=0x4000000";

struct StartCase {
  const char* name;
  DWORD scripted;  // SetCreateProcessResult; kJunk: none set
  BOOL result;
  DWORD lastError;
};

class CreateProcessTest : public ProcessesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CreateProcessTest, RecordsTheCallAndAnswersAsScripted) {
  const StartCase& c = GetParam();
  if (c.scripted != kJunk) xjsim::ui::SetCreateProcessResult(c.scripted);
  std::u16string command = FormsDialogCommand();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  SetLastError(kJunk);
  EXPECT_EQ(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                           CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process),
            c.result);
  EXPECT_EQ(GetLastError(), c.lastError);
  EXPECT_EQ(xjsim::ui::Events(), std::vector<std::string>{kFormsDialogEvent});
  if (c.result == FALSE) {
    EXPECT_EQ(process.hProcess, nullptr);
    EXPECT_EQ(process.hThread, nullptr);
    return;
  }
  EXPECT_NE(process.dwProcessId, 0u);
  EXPECT_NE(process.dwThreadId, process.dwProcessId);
  for (HANDLE handle : {process.hProcess, process.hThread}) {
    EXPECT_TRUE(CloseHandle(handle));
    SetLastError(kJunk);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Results, CreateProcessTest,
    ::testing::Values(StartCase{"StartsByDefault", kJunk, TRUE, ERROR_SUCCESS},
                      StartCase{"ScriptedSuccess", ERROR_SUCCESS, TRUE, ERROR_SUCCESS},
                      StartCase{"ScriptedFailure", ERROR_FILE_NOT_FOUND, FALSE,
                                ERROR_FILE_NOT_FOUND},
                      StartCase{"ScriptedDenial", ERROR_ACCESS_DENIED, FALSE, ERROR_ACCESS_DENIED}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessesTest, ResetStartsProcessesAgain) {
  xjsim::ui::SetCreateProcessResult(ERROR_FILE_NOT_FOUND);
  xjsim::ui::Reset();
  std::u16string command = u"notepad.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(u"C:\\Windows\\notepad.exe", command.data(), nullptr, nullptr, FALSE,
                             0, nullptr, nullptr, &startup, &process));
  EXPECT_EQ(
      xjsim::ui::Events(),
      std::vector<std::string>{
          "CreateProcessW app=\"C:\\\\Windows\\\\notepad.exe\" cmd=\"notepad.exe\" flags=0x0"});
  EXPECT_TRUE(CloseHandle(process.hProcess));
  EXPECT_TRUE(CloseHandle(process.hThread));
}

TEST_F(ProcessesTest, RefusesACallWithoutProgramOrRecords) {
  STARTUPINFOW startup{};
  PROCESS_INFORMATION process{};
  SetLastError(kJunk);
  EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  std::u16string command = u"notepad.exe";
  EXPECT_FALSE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, nullptr));
  EXPECT_TRUE(xjsim::ui::Events().empty());
}

}  // namespace
