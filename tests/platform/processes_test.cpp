// Starting a program: CreateProcessW records the call, answers a scripted failure, finds the
// simulated system's programs and runs them; a started process lasts its run time on the clock,
// which WaitForSingleObject and GetExitCodeProcess see; its handles are closed with CloseHandle.
// A program's manifest may ask for administrator rights, which the starting user must have; a
// DLL's manifest does not count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_processes.h"
#include "platform/sim_time.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Preset into last-error slots and exit-code outputs so a test can tell whether a call wrote them
// at all; as StartCase::scripted it means that no result is scripted.
constexpr DWORD kJunk = 0xdeadbeef;

// Every test starts and ends with a reset of the simulated user interface, so events recorded and
// results scripted by one test never reach the next; the helpers below rely on that shared state.
class ProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override { xjsim::ui::Reset(); }
  // Resetting again after the test also drops a SetCreateProcessResult that a case left pending,
  // as ResetStartsProcessesAgain shows.
  void TearDown() override { xjsim::ui::Reset(); }

  // The print server's forms dialog as a page starts it: the system folder's rundll32.exe, no
  // application name, no window of an error mode of its own.
  static std::u16string FormsDialogCommand() {
    WCHAR folder[MAX_PATH] = {};
    // GetSystemDirectoryW returns the length without the terminator, and the string below takes
    // exactly that many characters, so no NUL gets into the command.
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    EXPECT_GT(length, 0u);
    // The page argument stays quoted; kFormsDialogEvent shows how the event log escapes that quote
    // and each backslash once more.
    return std::u16string(folder, length) + u"\\rundll32.exe printui.dll,PrintUIEntry /s /t \"0\"";
  }

  // Starts a program as the installer does (no inherited handles, a zeroed start-up record).
  static BOOL Start(const char16_t* application, std::u16string command,
                    PROCESS_INFORMATION& process) {
    STARTUPINFOW startup{};
    // cb must hold the record's size; every other field stays zero.
    startup.cb = sizeof startup;
    // Cleared first so that a failed start leaves the null handles the tests check.
    process = PROCESS_INFORMATION{};
    // The command is taken by value so that a literal can be passed, yet CreateProcessW still gets
    // the writable buffer its command-line parameter asks for.
    return CreateProcessW(application, command.data(), nullptr, nullptr, FALSE,
                          CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process);
  }

  static DWORD ExitCodeOf(HANDLE process) {
    // Preset so that a GetExitCodeProcess that fails and leaves its output alone shows up as kJunk
    // rather than as a plausible code.
    DWORD code = kJunk;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    return code;
  }

  static void Close(const PROCESS_INFORMATION& process) {
    // Both handles must close successfully, so closing the same PROCESS_INFORMATION twice fails
    // the test.
    EXPECT_TRUE(CloseHandle(process.hProcess));
    EXPECT_TRUE(CloseHandle(process.hThread));
  }

  // The events after the CreateProcessW line of the start.
  static std::vector<std::string> ProgramEvents() {
    std::vector<std::string> events = xjsim::ui::Events();
    // Only the first event is dropped, and only when it is the start record carrying the full
    // command; rfind at position 0 is a starts-with test.
    if (!events.empty() && events.front().rfind("CreateProcessW ", 0) == 0) {
      events.erase(events.begin());
    }
    return events;
  }
};

// The log escapes the command once more, so the folder C:\Windows\system32 appears as
// C:\\Windows\\system32 and the literal doubles both again; flags=0x4000000 is
// CREATE_DEFAULT_ERROR_MODE.
constexpr char kFormsDialogEvent[] =
    "CreateProcessW app=\"\" cmd=\"C:\\\\Windows\\\\system32\\\\rundll32.exe "
    "printui.dll,PrintUIEntry /s /t \\\"0\\\"\" flags=0x4000000";
// The quoted /t "0" argument reaches the page as 0; without /t the page is logged empty.
constexpr char kServerPropertiesEvent[] = "PrintUIEntry print server properties page=\"0\"";

// scripted goes to SetCreateProcessResult, while result and lastError are what CreateProcessW must
// return and leave in GetLastError.
struct StartCase {
  const char* name;
  DWORD scripted;  // SetCreateProcessResult; kJunk: none set
  BOOL result;
  DWORD lastError;
};

class CreateProcessTest : public ProcessesTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CreateProcessTest, RecordsTheCallAndAnswersAsScripted) {
  const StartCase& c = GetParam();
  // StartsByDefault scripts nothing and so sees the behaviour left by the fixture's reset.
  if (c.scripted != kJunk) xjsim::ui::SetCreateProcessResult(c.scripted);
  std::u16string command = FormsDialogCommand();
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Success cases expect ERROR_SUCCESS, so the call itself must clear this preset value; failures
  // must replace it with their scripted code.
  SetLastError(kJunk);
  EXPECT_EQ(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                           CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process),
            c.result);
  EXPECT_EQ(GetLastError(), c.lastError);
  // A failed start is still recorded as a call, but no program runs: only the call's event
  // appears, and the output record keeps its null handles.
  if (c.result == FALSE) {
    EXPECT_EQ(xjsim::ui::Events(), std::vector<std::string>{kFormsDialogEvent});
    EXPECT_EQ(process.hProcess, nullptr);
    EXPECT_EQ(process.hThread, nullptr);
    return;
  }
  EXPECT_EQ(xjsim::ui::Events(),
            (std::vector<std::string>{kFormsDialogEvent, kServerPropertiesEvent}));
  EXPECT_NE(process.dwProcessId, 0u);
  EXPECT_NE(process.dwThreadId, process.dwProcessId);
  // Each handle closes once; a second close of the same value fails with ERROR_INVALID_HANDLE,
  // showing that the first close removed it.
  for (HANDLE handle : {process.hProcess, process.hThread}) {
    EXPECT_TRUE(CloseHandle(handle));
    SetLastError(kJunk);
    EXPECT_FALSE(CloseHandle(handle));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
}

// The name generator titles each instance after its case, so a failure reads as
// Results/CreateProcessTest.RecordsTheCallAndAnswersAsScripted/ScriptedDenial.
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
  // The failure scripted just before is dropped here, so the start below must succeed.
  xjsim::ui::Reset();
  std::u16string command = u"rundll32.exe printui.dll,PrintUIEntry /s";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessW(u"C:\\Windows\\System32\\rundll32.exe", command.data(), nullptr,
                             nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  // With an application name given, the event records it; flags 0 print as flags=0x0, and /s
  // without /t logs an empty page.
  EXPECT_EQ(
      xjsim::ui::Events(),
      (std::vector<std::string>{"CreateProcessW app=\"C:\\\\Windows\\\\System32\\\\rundll32.exe\" "
                                "cmd=\"rundll32.exe printui.dll,PrintUIEntry /s\" flags=0x0",
                                "PrintUIEntry print server properties page=\"\""}));
  EXPECT_TRUE(CloseHandle(process.hProcess));
  EXPECT_TRUE(CloseHandle(process.hThread));
}

TEST_F(ProcessesTest, RefusesACallWithoutProgramOrRecords) {
  STARTUPINFOW startup{};
  PROCESS_INFORMATION process{};
  SetLastError(kJunk);
  // Neither an application name nor a command line: the call fails with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &process));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  std::u16string command = u"notepad.exe";
  // A valid command with nowhere to put the result also fails; unlike a scripted failure, neither
  // refusal leaves any event.
  EXPECT_FALSE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, nullptr));
  EXPECT_TRUE(xjsim::ui::Events().empty());
}

// Which program a start names, and what rundll32 makes of its arguments.
struct ProgramCase {
  const char* name;
  const char16_t* application;
  const char16_t* command;
  // A failed start must set ERROR_FILE_NOT_FOUND and leave the handles null.
  BOOL started;
  DWORD exitCode;                   // when started
  std::vector<std::string> events;  // after the CreateProcessW line
};

class ProgramTest : public ProcessesTest, public ::testing::WithParamInterface<ProgramCase> {};

TEST_P(ProgramTest, FindsTheProgramAndRunsIt) {
  const ProgramCase& c = GetParam();
  PROCESS_INFORMATION process{};
  SetLastError(kJunk);
  // ASSERT rather than EXPECT: after a wrong answer the handles checked below would mean nothing.
  ASSERT_EQ(Start(c.application, c.command, process), c.started);
  // The program's events are already there before any wait, since it ran when it started.
  EXPECT_EQ(ProgramEvents(), c.events);
  if (!c.started) {
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(process.hProcess, nullptr);
    return;
  }
  // With the default run time of 0 ms the process has already ended, so a zero-timeout wait is
  // signalled.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf(process.hProcess), c.exitCode);
  Close(process);
}

// Shared by every case that reaches page 2, whether the 2 is quoted or not and whatever the order
// of /s and /t.
const std::vector<std::string> kPageTwo{"PrintUIEntry print server properties page=\"2\""};

// The program is found by full system path, bare name, name without .exe in any case after leading
// blanks, or quoted path even with no blank after the quote; an application name overrides the
// command's first word. A rundll32 outside the system folder is unknown. Runs that fail exit with
// 1; /q drops the message box but keeps the failure event.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, ProgramTest,
    ::testing::Values(
        ProgramCase{"SystemRundll32", nullptr,
                    u"C:\\Windows\\System32\\rundll32.exe printui.dll,PrintUIEntry /s /t \"2\"",
                    TRUE, 0, kPageTwo},
        ProgramCase{"BareRundll32", nullptr, u"rundll32.exe printui.dll,PrintUIEntry /s /t 2", TRUE,
                    0, kPageTwo},
        ProgramCase{"BareNameWithoutExtension", nullptr,
                    u"  RUNDLL32 printui.dll,PrintUIEntry /t 2 /s", TRUE, 0, kPageTwo},
        ProgramCase{"QuotedName", nullptr,
                    u"\"C:\\Windows\\system32\\rundll32.exe\"printui.dll,PrintUIEntry /s /t 2",
                    TRUE, 0, kPageTwo},
        ProgramCase{"ApplicationNameWins", u"C:\\Windows\\System32\\rundll32.exe",
                    u"notepad.exe printui.dll,PrintUIEntry /s /t 2", TRUE, 0, kPageTwo},
        ProgramCase{"UnknownProgram", nullptr, u"notepad.exe C:\\readme.txt", FALSE, 0, {}},
        ProgramCase{"UnknownApplicationName",
                    u"C:\\Windows\\notepad.exe",
                    u"rundll32.exe printui.dll,PrintUIEntry /s",
                    FALSE,
                    0,
                    {}},
        ProgramCase{"Rundll32ElsewhereIsUnknown",
                    nullptr,
                    u"C:\\Temp\\rundll32.exe printui.dll,PrintUIEntry /s",
                    FALSE,
                    0,
                    {}},
        ProgramCase{"QuotedNameWithBlanks",
                    nullptr,
                    u"\"C:\\Program Files\\XJ\\rundll32.exe\" printui.dll,PrintUIEntry /s",
                    FALSE,
                    0,
                    {}},
        // The printer user interface shows its failures, unless it is told to be quiet.
        ProgramCase{"UnknownSwitch",
                    nullptr,
                    u"rundll32.exe printui.dll,PrintUIEntry /s /x",
                    TRUE,
                    1,
                    {"PrintUIEntry failed: unknown switch \"/x\"",
                     "MessageBoxW type=0x10 caption=\"Printers\" text=\"Unknown switch "
                     "\\\"/x\\\".\" answer=IDOK"}},
        ProgramCase{"NoCommand",
                    nullptr,
                    u"rundll32.exe printui.dll,PrintUIEntry /t 2",
                    TRUE,
                    1,
                    {"PrintUIEntry failed: no command in \"/t 2\"",
                     "MessageBoxW type=0x10 caption=\"Printers\" text=\"No command in \\\"/t "
                     "2\\\".\" answer=IDOK"}},
        ProgramCase{"QuietFailure",
                    nullptr,
                    u"rundll32.exe printui.dll,PrintUIEntry /q /t 2",
                    TRUE,
                    1,
                    {"PrintUIEntry failed: no command in \"/q /t 2\""}},
        ProgramCase{"UnknownEntryOfPrintUi",
                    nullptr,
                    u"rundll32.exe printui.dll,PrintUI /s",
                    TRUE,
                    1,
                    {"rundll32 failed: no entry \"PrintUI\" in \"printui.dll\""}},
        ProgramCase{"NoEntry",
                    nullptr,
                    u"rundll32.exe printui.dll",
                    TRUE,
                    1,
                    {"rundll32 failed: no \"module,entry\" in \"printui.dll\""}}),
    [](const auto& info) { return std::string(info.param.name); });

// How long a started process runs, as the waits and the exit code see it on the pinned clock.
struct RunCase {
  const char* name;
  // Handed to SetNextRunTime before the start; INFINITE keeps the process running forever.
  DWORD runTime;
  DWORD endsAfter;  // ms of waiting until WaitForSingleObject(INFINITE) returns; INFINITE: never
};

class RunTimeTest : public ProcessesTest, public ::testing::WithParamInterface<RunCase> {
 protected:
  void SetUp() override {
    ProcessesTest::SetUp();
    // Pinning the clock makes GetTickCount64 move only with the waits, so the elapsed times below
    // are exact.
    const SYSTEMTIME noon{2026, 12, 2, 15, 12, 0, 0, 0};
    ASSERT_TRUE(xjsim::PinClock(&noon));
  }
};

TEST_P(RunTimeTest, WaitsPassThePinnedClockUntilTheEnd) {
  const RunCase& c = GetParam();
  // Applies to the next started process only, as the second start at the end of the test checks.
  xjsim::processes::SetNextRunTime(c.runTime);
  PROCESS_INFORMATION process{};
  // Read before Start, so the expected elapsed times also show that starting takes no clock time.
  const ULONGLONG start = GetTickCount64();
  ASSERT_TRUE(Start(nullptr, u"rundll32.exe printui.dll,PrintUIEntry /s", process));
  // Each short wait lets its 50 ms pass while the process runs.
  for (ULONGLONG waited = 0; waited < std::min<ULONGLONG>(c.endsAfter, 200); waited += 50) {
    EXPECT_EQ(ExitCodeOf(process.hProcess), STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 50), WAIT_TIMEOUT);
    // Each timed-out wait advances the pinned clock by exactly its timeout.
    EXPECT_EQ(GetTickCount64() - start, waited + 50);
  }
  if (c.endsAfter == INFINITE) {
    // An hour's wait times out as well and adds the full 3600000 ms to the loop's 200 ms.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 3600000), WAIT_TIMEOUT);
    EXPECT_EQ(GetTickCount64() - start, 200u + 3600000u);
    EXPECT_EQ(ExitCodeOf(process.hProcess), STILL_ACTIVE);
  } else {
    EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    // For Runs150Seconds the elapsed time is 150000 ms, not 200 + 150000: the run time counts from
    // the start, and an infinite wait advances only to the end.
    EXPECT_EQ(GetTickCount64() - start, c.endsAfter) << "the wait ends when the process does";
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0);
    // A program that ends normally exits with 0.
    EXPECT_EQ(ExitCodeOf(process.hProcess), 0u);
  }
  Close(process);
  // The run time was the started process's: the next one runs 0 ms again.
  ASSERT_TRUE(Start(nullptr, u"rundll32.exe printui.dll,PrintUIEntry /s", process));
  // A zero-timeout wait already signals, so this process ran 0 ms.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_OBJECT_0);
  Close(process);
}

INSTANTIATE_TEST_SUITE_P(RunTimes, RunTimeTest,
                         ::testing::Values(RunCase{"EndsAtOnce", 0, 0},
                                           RunCase{"Runs150Seconds", 150000, 150000},
                                           RunCase{"NeverEnds", INFINITE, INFINITE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProcessesTest, AHandleThatIsNoProcessFailsTheWait) {
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(Start(nullptr, u"rundll32.exe printui.dll,PrintUIEntry /s", process));
  const HANDLE closed = process.hProcess;
  Close(process);
  // Close has ended both handles, so the loop tries a closed thread handle, a closed process
  // handle and null; each must fail in the same way.
  for (HANDLE handle : {process.hThread, closed, static_cast<HANDLE>(nullptr)}) {
    SetLastError(kJunk);
    EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DWORD code = kJunk;
    SetLastError(kJunk);
    EXPECT_FALSE(GetExitCodeProcess(handle, &code));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // A failed GetExitCodeProcess leaves its output unwritten.
    EXPECT_EQ(code, kJunk);
  }
}

// The installer's wait: dispatch the waiting messages, then wait up to 50 ms for the process.
// A 400 ms timer keeps ticking: 250 ticks in the 100 s that the process runs, the last one due
// at the moment the process ends.
TEST_F(ProcessesTest, APumpingWaitDeliversTheTimerWhileTheProcessRuns) {
  const SYSTEMTIME noon{2026, 12, 2, 15, 12, 0, 0, 0};
  ASSERT_TRUE(xjsim::PinClock(&noon));
  // The 100 s run covers exactly 250 periods of the 400 ms timer set below.
  xjsim::processes::SetNextRunTime(100000);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(Start(nullptr, u"rundll32.exe printui.dll,PrintUIEntry /s", process));
  const ULONGLONG start = GetTickCount64();
  // A timer with no window and no procedure: its WM_TIMER messages wait in the thread's queue
  // until PeekMessageW takes them.
  ASSERT_NE(SetTimer(nullptr, 0, 400, nullptr), 0u);
  int ticks = 0;
  const auto pump = [&ticks] {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      // Ticks are counted before dispatch, since dispatching is the only other thing done with
      // each message.
      if (message.message == WM_TIMER) ++ticks;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  };
  int waits = 0;
  // Pump first, then wait: 100000 ms at 50 ms a wait gives 2000 rounds, and the last wait returns
  // WAIT_OBJECT_0 exactly at the end.
  do {
    pump();
    ++waits;
  } while (WaitForSingleObject(process.hProcess, 50) == WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64() - start, 100000u);
  EXPECT_EQ(waits, 2000);
  // Ticks fall due at 400, 800, ..., 99600 ms, 249 in all, each caught by the pump at that time;
  // the 250th is due at 100000 ms, after the last pump.
  EXPECT_EQ(ticks, 249) << "the tick due at the end comes after the wait";
  pump();
  EXPECT_EQ(ticks, 250);
  Close(process);
}

// rundll32 runs an entry of a module file: the package's setup library.
class VendorSetupTest : public ProcessesTest {
 protected:
  void SetUp() override {
    ProcessesTest::SetUp();
    const std::filesystem::path folder =
        std::filesystem::path(xjsim::SystemDir()) / "drive_d/XJ Driver";
    std::filesystem::create_directories(folder);
    // The library named by XJ_TEST_VENDOR_SETUP goes in under the name that the commands use.
    std::filesystem::copy_file(XJ_TEST_VENDOR_SETUP, folder / "XJSetup.dll");
  }

  static std::string Log() {
    // The entry writes one line to this log for each call, so an empty log means it never ran.
    return xjtest::ReadHostFile(xjsim::SystemDir() + "/vendor_setup.log");
  }
};

TEST_F(VendorSetupTest, CallsTheEntryWithTheArgumentsAsRundll32Does) {
  PROCESS_INFORMATION process{};
  // The quoted module path holds a blank and is followed by ,entry and the arguments; the log
  // shows that the entry received only the text after its name.
  ASSERT_TRUE(Start(nullptr, u"rundll32.exe \"D:\\XJ Driver\\XJSetup.dll\",VendorSetup Testprinter",
                    process));
  EXPECT_EQ(Log(), "VendorSetup own=yes args=Testprinter show=1\n");
  // A successful entry adds no event besides the start record.
  EXPECT_EQ(ProgramEvents(), std::vector<std::string>{});
  EXPECT_EQ(ExitCodeOf(process.hProcess), 0u);
  Close(process);
  // The module was freed: its file can go.
  EXPECT_EQ(GetModuleHandleW(u"D:\\XJ Driver\\XJSetup.dll"), nullptr);
}

TEST_F(VendorSetupTest, AMissingModuleOrEntryEndsTheProcessWithAFailure) {
  // A missing entry and a missing module both start the process, which then logs one failure event
  // and exits with 1.
  const struct {
    const char16_t* command;
    std::string event;
  } cases[] = {
      {u"rundll32.exe \"D:\\XJ Driver\\XJSetup.dll\",NoSuchEntry Testprinter",
       "rundll32 failed: no entry \"NoSuchEntry\" in \"D:\\\\XJ Driver\\\\XJSetup.dll\""},
      {u"rundll32.exe \"D:\\XJ Driver\\None.dll\",VendorSetup Testprinter",
       "rundll32 failed: cannot load \"D:\\\\XJ Driver\\\\None.dll\" (error 126)"},
  };
  for (const auto& c : cases) {
    // Clearing events for each case keeps ProgramEvents to this start's records alone.
    xjsim::ui::ClearEvents();
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(Start(nullptr, c.command, process));
    EXPECT_EQ(ProgramEvents(), std::vector<std::string>{c.event});
    EXPECT_EQ(ExitCodeOf(process.hProcess), 1u);
    Close(process);
  }
  EXPECT_EQ(Log(), "") << "the entry never ran";
}

// ---------------------------------------------------------------------------
// Execution levels

// A manifest of the platform's form that requests the level (none for "").
std::string Manifest(const std::string& level) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n";
  // With an empty level the trustInfo block is left out, so the manifest requests no level.
  if (!level.empty()) {
    text +=
        "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\"><security><requestedPrivileges>\n"
        "    <requestedExecutionLevel level=\"" +
        level + "\" uiAccess=\"false\"/>\n  </requestedPrivileges></security></trustInfo>\n";
  }
  return text + "</assembly>\n";
}

struct LevelCase {
  const char* name;
  std::string manifest;  // "": the module has none
  WORD id = 1;           // its resource id: 1 a program's manifest, 2 a DLL's
  const char* user;
  std::vector<xjsim::TokenGroup> groups = {};  // the user's token groups; empty: the defaults
  // What CheckProgramStart must return for the loaded module.
  DWORD expected;
};
// gtest prints a failing parameter through this, showing the case name rather than the struct's
// bytes.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class ExecutionLevelTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  // Every case starts from a newly created system; cases that list groups set them on top of it.
  void SetUp() override { ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS)); }
  // Unpinning after each case keeps one case's user from reaching the next test.
  void TearDown() override { xjsim::PinUser(nullptr); }

  // A module file whose resources are the manifest alone (none for ""), loaded as data.
  static HMODULE ModuleWithManifest(const std::string& manifest, WORD id) {
    const std::string folder = xjtest::MakeTempDir("manifest");
    std::ofstream(folder + "/program.manifest", std::ios::binary) << manifest;
    const std::string script =
        manifest.empty() ? "" : std::to_string(id) + " RT_MANIFEST \"program.manifest\"\n";
    // WriteResourceOnlyModule answers an empty string when it succeeds.
    EXPECT_EQ(xjsim::WriteResourceOnlyModule(folder + "/program.exe", script, folder), "");
    // Loaded as a data file, so the handle serves only for resource lookup and no code in the
    // module runs.
    return LoadLibraryExW(xjtest::HostFileAsPlatformPath(folder + "/program.exe").c_str(), nullptr,
                          LOAD_LIBRARY_AS_DATAFILE);
  }
};

TEST_P(ExecutionLevelTest, ProgramStartsOnlyForAUserWithTheRequestedRights) {
  const LevelCase& c = GetParam();
  // An empty list leaves the user's groups as the new system set them.
  if (!c.groups.empty()) {
    ASSERT_EQ(xjsim::SetUserGroups(c.user, c.groups), static_cast<DWORD>(ERROR_SUCCESS));
  }
  // Pinned before the check so that CheckProgramStart judges the manifest against this user's
  // token.
  xjsim::PinUser(xjsim::ToUtf16(c.user).c_str());
  const HMODULE program = ModuleWithManifest(c.manifest, c.id);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(xjsim::processes::CheckProgramStart(program), c.expected);
  FreeLibrary(program);
}

// Only requireAdministrator asks for rights: it passes for a user whose BA group is enabled,
// whether by default or added, and fails with ERROR_ELEVATION_REQUIRED for a user without it, for
// an unknown user, or when BA is deny-only. The level is still found under a namespace prefix and
// with blanks around '=', but not inside a comment, and a manifest under id 2 is ignored.
INSTANTIATE_TEST_SUITE_P(
    Manifests, ExecutionLevelTest,
    ::testing::Values(
        LevelCase{.name = "AdministratorRightsForAnAdministrator",
                  .manifest = Manifest("requireAdministrator"),
                  .user = "anna",
                  .expected = ERROR_SUCCESS},
        LevelCase{.name = "AdministratorRightsForAUser",
                  .manifest = Manifest("requireAdministrator"),
                  .user = "ben",
                  .expected = ERROR_ELEVATION_REQUIRED},
        LevelCase{.name = "AdministratorRightsForAnUnknownUser",
                  .manifest = Manifest("requireAdministrator"),
                  .user = "carl",
                  .expected = ERROR_ELEVATION_REQUIRED},
        LevelCase{.name = "UserInTheAdministratorsGroup",
                  .manifest = Manifest("requireAdministrator"),
                  .user = "ben",
                  .groups = {{"BU", SE_GROUP_ENABLED}, {"BA", SE_GROUP_ENABLED}},
                  .expected = ERROR_SUCCESS},
        LevelCase{.name = "AdministratorsGroupForDenyOnly",
                  .manifest = Manifest("requireAdministrator"),
                  .user = "anna",
                  .groups = {{"BU", SE_GROUP_ENABLED}, {"BA", SE_GROUP_USE_FOR_DENY_ONLY}},
                  .expected = ERROR_ELEVATION_REQUIRED},
        LevelCase{.name = "AsInvoker",
                  .manifest = Manifest("asInvoker"),
                  .user = "ben",
                  .expected = ERROR_SUCCESS},
        LevelCase{.name = "HighestAvailable",
                  .manifest = Manifest("highestAvailable"),
                  .user = "ben",
                  .expected = ERROR_SUCCESS},
        LevelCase{
            .name = "NoLevel", .manifest = Manifest(""), .user = "ben", .expected = ERROR_SUCCESS},
        LevelCase{.name = "NoManifest", .manifest = "", .user = "ben", .expected = ERROR_SUCCESS},
        LevelCase{.name = "LevelWithANamespacePrefix",
                  .manifest = "<assembly><asmv3:trustInfo><asmv3:security>"
                              "<asmv3:requestedPrivileges><asmv3:requestedExecutionLevel "
                              "uiAccess='false' level = 'requireAdministrator' />"
                              "</asmv3:requestedPrivileges></asmv3:security></asmv3:trustInfo>"
                              "</assembly>",
                  .user = "ben",
                  .expected = ERROR_ELEVATION_REQUIRED},
        LevelCase{.name = "LevelCommentedOut",
                  .manifest = "<assembly><!-- <requestedExecutionLevel "
                              "level=\"requireAdministrator\"/> --></assembly>",
                  .user = "ben",
                  .expected = ERROR_SUCCESS},
        LevelCase{.name = "ManifestOfADll",
                  .manifest = Manifest("requireAdministrator"),
                  .id = 2,
                  .user = "ben",
                  .expected = ERROR_SUCCESS}),
    [](const auto& info) { return std::string(info.param.name); });

// rundll32 runs as its caller whatever the DLL it runs asks for: the test's setup library carries
// a DLL's manifest that requests administrator rights, and a user without them runs it.
TEST_F(VendorSetupTest, AUserRunsALibraryWhoseManifestAsksForAdministratorRights) {
  // A fresh system gives the pinned user below the default groups used in the ExecutionLevelTest
  // cases.
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  const std::u16string library = u"D:\\XJ Driver\\XJSetup.dll";
  const HMODULE data = LoadLibraryExW(library.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  // The copied library must carry a manifest at the DLL's id, or the start below would prove
  // nothing.
  EXPECT_NE(FindResourceW(data, ISOLATIONAWARE_MANIFEST_RESOURCE_ID, RT_MANIFEST), nullptr);
  FreeLibrary(data);
  // The user whom AdministratorRightsForAUser refuses a program that asks for administrator
  // rights.
  xjsim::PinUser(u"ben");
  PROCESS_INFORMATION process{};
  EXPECT_TRUE(
      Start(nullptr, u"rundll32.exe \"" + library + u"\",VendorSetup Testprinter", process));
  // Unpinned right after the start, since this fixture's TearDown does not unpin.
  xjsim::PinUser(nullptr);
  // The entry ran as it does for any caller, despite its manifest.
  EXPECT_EQ(Log(), "VendorSetup own=yes args=Testprinter show=1\n");
  Close(process);
}

}  // namespace
