// Service control manager: the spooler service's states on the pinned clock, the wrong-state and
// access errors, the status size probe and the scripted failures.
#include "platform/services.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_services.h"
#include "platform/sim_time.h"
#include "platform/sim_ui.h"

namespace {

// Written into outputs and the last error before calls, so an unchanged value shows the call did
// not set it.
constexpr DWORD kJunk = 0xdeadbeef;

// Each test starts with the clock pinned, the service state and event log reset, and the manager
// and Spooler opened with full access; with the clock pinned, Sleep advances it and pending states
// end exactly when their time has passed.
class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SYSTEMTIME start{};  // 2026-03-04 05:06:07
    start.wYear = 2026;
    start.wMonth = 3;
    start.wDay = 4;
    start.wHour = 5;
    start.wMinute = 6;
    start.wSecond = 7;
    ASSERT_TRUE(xjsim::PinClock(&start));
    xjsim::services::Reset();
    xjsim::ui::ClearEvents();
    manager_ = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    ASSERT_NE(manager_, nullptr);
    service_ = OpenServiceW(manager_, u"Spooler", SERVICE_ALL_ACCESS);
    ASSERT_NE(service_, nullptr);
  }
  // service_ is already nullptr when a test closed it itself; Reset and unpinning keep later tests
  // from seeing this test's scripting.
  void TearDown() override {
    if (service_) CloseServiceHandle(service_);
    if (manager_) CloseServiceHandle(manager_);
    xjsim::services::Reset();
    xjsim::PinClock(nullptr);
  }

  // A failed query is reported, but a zeroed status is still returned.
  SERVICE_STATUS Status() const {
    SERVICE_STATUS status{};
    EXPECT_TRUE(QueryServiceStatus(service_, &status));
    return status;
  }
  DWORD State() const { return Status().dwCurrentState; }

  // Sends the stop control and leaves the service stopped.
  void StopFully() {
    SERVICE_STATUS status{};
    ASSERT_TRUE(ControlService(service_, SERVICE_CONTROL_STOP, &status));
    // Sleeps exactly the default pending time, so it needs a running service and no SetPendingTime
    // change beforehand.
    Sleep(xjsim::services::kDefaultPendingMs);
    ASSERT_EQ(State(), SERVICE_STOPPED);
  }

  SC_HANDLE manager_ = nullptr;
  SC_HANDLE service_ = nullptr;
};

TEST_F(ServicesTest, StopAndStartPassThroughTheirPendingStates) {
  SERVICE_STATUS status = Status();
  EXPECT_EQ(status.dwServiceType, SERVICE_WIN32_OWN_PROCESS);
  EXPECT_EQ(status.dwCurrentState, SERVICE_RUNNING);
  EXPECT_EQ(status.dwControlsAccepted & SERVICE_ACCEPT_STOP, SERVICE_ACCEPT_STOP);

  // The stop control answers with the pending state; it lasts its time on the clock.
  status = SERVICE_STATUS{};
  ASSERT_TRUE(ControlService(service_, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOP_PENDING);
  // While pending, the service accepts no controls, and the wait hint equals the pending time.
  EXPECT_EQ(status.dwControlsAccepted, 0u);
  EXPECT_EQ(status.dwWaitHint, xjsim::services::kDefaultPendingMs);
  const DWORD firstCheckPoint = status.dwCheckPoint;
  // One millisecond short the stop is still pending with a higher checkpoint; the final
  // millisecond completes it.
  Sleep(xjsim::services::kDefaultPendingMs - 1);
  status = Status();
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOP_PENDING);
  EXPECT_GT(status.dwCheckPoint, firstCheckPoint);
  Sleep(1);
  EXPECT_EQ(State(), SERVICE_STOPPED);

  ASSERT_TRUE(StartServiceW(service_, 0, nullptr));
  // Right after the call the start is pending, again for the default pending time.
  EXPECT_EQ(State(), SERVICE_START_PENDING);
  Sleep(xjsim::services::kDefaultPendingMs);
  EXPECT_EQ(State(), SERVICE_RUNNING);

  // Only the stop control and the start are logged; status queries leave no events.
  EXPECT_EQ(xjsim::ui::Events(),
            (std::vector<std::string>{"ControlService Spooler stop", "StartServiceW Spooler"}));
}

TEST_F(ServicesTest, PendingTimeIsSetByTheTest) {
  // With 5000 ms the service is stopped only after the full 5000, not at 4999.
  xjsim::services::SetPendingTime(5000);
  SERVICE_STATUS status{};
  ASSERT_TRUE(ControlService(service_, SERVICE_CONTROL_STOP, &status));
  Sleep(4999);
  EXPECT_EQ(State(), SERVICE_STOP_PENDING);
  Sleep(1);
  EXPECT_EQ(State(), SERVICE_STOPPED);

  // No pending time: the service reaches its state at once.
  xjsim::services::SetPendingTime(0);
  ASSERT_TRUE(StartServiceW(service_, 0, nullptr));
  EXPECT_EQ(State(), SERVICE_RUNNING);
}

TEST_F(ServicesTest, ProcessStatusWithItsSizeProbe) {
  DWORD needed = kJunk;
  SetLastError(kJunk);
  // A null buffer of size 0 reports the exact size of SERVICE_STATUS_PROCESS.
  EXPECT_FALSE(QueryServiceStatusEx(service_, SC_STATUS_PROCESS_INFO, nullptr, 0, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(needed, sizeof(SERVICE_STATUS_PROCESS));

  BYTE buffer[sizeof(SERVICE_STATUS_PROCESS) + 4] = {};
  needed = kJunk;
  // One byte short still fails and reports the same size.
  EXPECT_FALSE(QueryServiceStatusEx(service_, SC_STATUS_PROCESS_INFO, buffer,
                                    sizeof(SERVICE_STATUS_PROCESS) - 1, &needed));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(needed, sizeof(SERVICE_STATUS_PROCESS));

  // A buffer larger than needed, here by 4 bytes, is accepted; the result is copied out with
  // memcpy rather than read through a cast.
  ASSERT_TRUE(
      QueryServiceStatusEx(service_, SC_STATUS_PROCESS_INFO, buffer, sizeof buffer, &needed));
  SERVICE_STATUS_PROCESS running{};
  std::memcpy(&running, buffer, sizeof running);
  EXPECT_EQ(running.dwCurrentState, SERVICE_RUNNING);
  EXPECT_NE(running.dwProcessId, 0u);

  // A stopped service has no process; a started one a new one.
  StopFully();
  SERVICE_STATUS_PROCESS process{};
  ASSERT_TRUE(QueryServiceStatusEx(service_, SC_STATUS_PROCESS_INFO,
                                   reinterpret_cast<LPBYTE>(&process), sizeof process, &needed));
  EXPECT_EQ(process.dwCurrentState, SERVICE_STOPPED);
  EXPECT_EQ(process.dwProcessId, 0u);
  // Queried while the start is still pending, the service already has a process id, different from
  // the first one.
  ASSERT_TRUE(StartServiceW(service_, 0, nullptr));
  ASSERT_TRUE(QueryServiceStatusEx(service_, SC_STATUS_PROCESS_INFO,
                                   reinterpret_cast<LPBYTE>(&process), sizeof process, &needed));
  EXPECT_NE(process.dwProcessId, 0u);
  EXPECT_NE(process.dwProcessId, running.dwProcessId);

  // SC_STATUS_PROCESS_INFO is 0, the only level; 1 gives ERROR_INVALID_LEVEL.
  EXPECT_FALSE(QueryServiceStatusEx(service_, static_cast<SC_STATUS_TYPE>(1), buffer, sizeof buffer,
                                    &needed));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  // Without a place to write needed, the call fails with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(
      QueryServiceStatusEx(service_, SC_STATUS_PROCESS_INFO, buffer, sizeof buffer, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// A control or start that the service's state does not allow.
struct WrongStateCase {
  const char* name;
  DWORD from;     // SERVICE_RUNNING, SERVICE_STOPPED, or a pending state entered by its call
  DWORD control;  // 0: StartServiceW
  DWORD error;
};

class ServiceWrongStateTest : public ServicesTest,
                              public ::testing::WithParamInterface<WrongStateCase> {};

TEST_P(ServiceWrongStateTest, FailsAndKeepsTheState) {
  const WrongStateCase& c = GetParam();
  SERVICE_STATUS status{};
  // Start-pending is reached by stopping fully and then starting without sleeping, stop-pending by
  // a stop without sleeping; running needs no setup.
  if (c.from == SERVICE_STOPPED || c.from == SERVICE_START_PENDING) StopFully();
  if (c.from == SERVICE_STOP_PENDING) {
    ASSERT_TRUE(ControlService(service_, SERVICE_CONTROL_STOP, &status));
  }
  if (c.from == SERVICE_START_PENDING) {
    ASSERT_TRUE(StartServiceW(service_, 0, nullptr));
  }
  // Checks the setup itself before the call under test.
  ASSERT_EQ(State(), c.from);

  SetLastError(kJunk);
  status = SERVICE_STATUS{};
  const BOOL ok = c.control == 0 ? StartServiceW(service_, 0, nullptr)
                                 : ControlService(service_, c.control, &status);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), c.error);
  if (c.control != 0) {  // the status comes back too
    EXPECT_EQ(status.dwCurrentState, c.from);
  }
  EXPECT_EQ(State(), c.from);
}

// Stop or interrogate when stopped gives ERROR_SERVICE_NOT_ACTIVE; a start while running or
// stopping gives ERROR_SERVICE_ALREADY_RUNNING; a stop in either pending state gives
// ERROR_SERVICE_CANNOT_ACCEPT_CTRL; pause, not among the accepted controls, gives
// ERROR_INVALID_SERVICE_CONTROL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceWrongStateTest,
    ::testing::Values(WrongStateCase{"StopWhileStopped", SERVICE_STOPPED, SERVICE_CONTROL_STOP,
                                     ERROR_SERVICE_NOT_ACTIVE},
                      WrongStateCase{"StartWhileRunning", SERVICE_RUNNING, 0,
                                     ERROR_SERVICE_ALREADY_RUNNING},
                      WrongStateCase{"StopWhileStopping", SERVICE_STOP_PENDING,
                                     SERVICE_CONTROL_STOP, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
                      WrongStateCase{"StartWhileStopping", SERVICE_STOP_PENDING, 0,
                                     ERROR_SERVICE_ALREADY_RUNNING},
                      WrongStateCase{"StopWhileStarting", SERVICE_START_PENDING,
                                     SERVICE_CONTROL_STOP, ERROR_SERVICE_CANNOT_ACCEPT_CTRL},
                      WrongStateCase{"InterrogateStopped", SERVICE_STOPPED,
                                     SERVICE_CONTROL_INTERROGATE, ERROR_SERVICE_NOT_ACTIVE},
                      WrongStateCase{"PauseNotAccepted", SERVICE_RUNNING, SERVICE_CONTROL_PAUSE,
                                     ERROR_INVALID_SERVICE_CONTROL}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServicesTest, ScriptedStartFailureLeavesTheServiceStopped) {
  StopFully();
  // The scripted error lasts until it is cleared with 0 below.
  xjsim::services::SetStartFailure(ERROR_SERVICE_LOGON_FAILED);
  // Cleared after StopFully so only the failed start remains in the log.
  xjsim::ui::ClearEvents();
  SetLastError(kJunk);
  EXPECT_FALSE(StartServiceW(service_, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_SERVICE_LOGON_FAILED);
  const SERVICE_STATUS status = Status();
  EXPECT_EQ(status.dwCurrentState, SERVICE_STOPPED);
  // The failure code is also kept as the status's exit code, and the event gives it in decimal.
  EXPECT_EQ(status.dwWin32ExitCode, ERROR_SERVICE_LOGON_FAILED);
  EXPECT_EQ(xjsim::ui::Events(), std::vector<std::string>{"StartServiceW Spooler failed 1069"});

  xjsim::services::SetStartFailure(0);
  EXPECT_TRUE(StartServiceW(service_, 0, nullptr));
}

TEST_F(ServicesTest, ServiceStuckInAPendingStateNeverLeavesIt) {
  for (const DWORD stuck : {SERVICE_STOP_PENDING, SERVICE_START_PENDING}) {
    SCOPED_TRACE(stuck);
    // Reset at each pass returns the service to running and clears the previous pass's scripting,
    // while service_ stays usable.
    xjsim::services::Reset();
    xjsim::services::SetStuckIn(stuck);
    SERVICE_STATUS status{};
    // For a stuck stop, this stop never finishes; for a stuck start, the stop finishes within the
    // 60 seconds and the following start is the one that hangs.
    ASSERT_TRUE(ControlService(service_, SERVICE_CONTROL_STOP, &status));
    Sleep(60000);
    if (stuck == SERVICE_START_PENDING) {
      ASSERT_EQ(State(), SERVICE_STOPPED);
      ASSERT_TRUE(StartServiceW(service_, 0, nullptr));
      Sleep(60000);
    }
    EXPECT_EQ(State(), stuck);
    xjsim::services::SetStuckIn(0);
    // Clearing the stuck state lets the service leave it by the next query, with no further Sleep.
    EXPECT_NE(State(), stuck);
  }
}

TEST_F(ServicesTest, WithoutAdministratorRightsOnlyQueriesAreGranted) {
  // Requests for full access fail, even through manager_, which was opened before the switch.
  xjsim::services::SetAccessDenied(true);
  SetLastError(kJunk);
  EXPECT_EQ(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(OpenServiceW(manager_, u"Spooler", SERVICE_ALL_ACCESS), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

  const SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  ASSERT_NE(manager, nullptr);
  // Connect and query-status access are still granted, and the name also matches in lower case.
  const SC_HANDLE service = OpenServiceW(manager, u"spooler", SERVICE_QUERY_STATUS);
  ASSERT_NE(service, nullptr);
  SERVICE_STATUS status{};
  EXPECT_TRUE(QueryServiceStatus(service, &status));
  EXPECT_FALSE(ControlService(service, SERVICE_CONTROL_STOP, &status));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_FALSE(StartServiceW(service, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  // The denied control and start left the service running, as read through service_.
  EXPECT_EQ(State(), SERVICE_RUNNING);
  EXPECT_TRUE(CloseServiceHandle(service));
  EXPECT_TRUE(CloseServiceHandle(manager));
}

struct OpenCase {
  const char* name;
  const char16_t* machine;
  const char16_t* database;
  const char16_t* service;
  DWORD error;  // ERROR_SUCCESS: the service opens
};

class ServiceOpenTest : public ServicesTest, public ::testing::WithParamInterface<OpenCase> {};

// The last error comes from whichever open failed; the manager handle is closed right after
// opening the service, and the service handle is then closed on its own.
TEST_P(ServiceOpenTest, OpensOrFails) {
  const OpenCase& c = GetParam();
  SetLastError(kJunk);
  const SC_HANDLE manager = OpenSCManagerW(c.machine, c.database, SC_MANAGER_ALL_ACCESS);
  SC_HANDLE service = nullptr;
  if (manager) {
    service = OpenServiceW(manager, c.service, SERVICE_ALL_ACCESS);
    CloseServiceHandle(manager);
  }
  EXPECT_EQ(service != nullptr, c.error == ERROR_SUCCESS);
  if (service) {
    CloseServiceHandle(service);
  } else {
    EXPECT_EQ(GetLastError(), c.error);
  }
}

// An empty machine name and the ServicesActive database both reach the local database; another
// database or a remote computer fails at OpenSCManagerW, before any service is looked up; an empty
// service name gives ERROR_INVALID_NAME rather than ERROR_SERVICE_DOES_NOT_EXIST.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceOpenTest,
    ::testing::Values(
        OpenCase{"NameInAnyCase", nullptr, nullptr, u"SPOOLER", ERROR_SUCCESS},
        OpenCase{"ActiveDatabaseByName", u"", u"ServicesActive", u"Spooler", ERROR_SUCCESS},
        OpenCase{"UnknownService", nullptr, nullptr, u"Fax", ERROR_SERVICE_DOES_NOT_EXIST},
        OpenCase{"EmptyName", nullptr, nullptr, u"", ERROR_INVALID_NAME},
        OpenCase{"OtherDatabase", nullptr, u"ServicesFailed", u"Spooler",
                 ERROR_DATABASE_DOES_NOT_EXIST},
        OpenCase{"OtherComputer", u"\\\\PRINTSRV", nullptr, u"Spooler", RPC_S_SERVER_UNAVAILABLE}),
    [](const auto& info) { return std::string(info.param.name); });

// Once closed, a handle fails every call, a second close included, with ERROR_INVALID_HANDLE.
TEST_F(ServicesTest, HandlesCloseOnce) {
  EXPECT_TRUE(CloseServiceHandle(service_));
  SERVICE_STATUS status{};
  EXPECT_FALSE(QueryServiceStatus(service_, &status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(CloseServiceHandle(service_));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Cleared so TearDown does not close it again.
  service_ = nullptr;
  // A manager handle is no service handle.
  EXPECT_FALSE(StartServiceW(manager_, 0, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

}  // namespace
