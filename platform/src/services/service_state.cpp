// The spooler service's states on the clock: a stop or start enters its pending state, which ends
// once the pending time has passed, unless a test keeps the service in it.
#include "services/service_state.h"

#include <mutex>

#include "platform/sim_services.h"
#include "platform/time_identity.h"

namespace xj::svc {
namespace {

// The check point counts up once per this many milliseconds of a pending state, as a service
// reports its progress.
constexpr ULONGLONG kCheckPointMs = 100;
// Process ids that the running service gets, one more step per start.
constexpr DWORD kFirstProcessId = 2148;
// Each start takes nextProcessId and adds this step, so process ids run 2148, 2152, 2156 and so
// on; Reset does not rewind them.
constexpr DWORD kProcessIdStep = 4;

// Process-wide spooler state, with every field guarded by mutex. A nonzero startFailure makes
// every start fail with that code. A pending state equal to stuckIn is never left.
struct Spooler {
  std::mutex mutex;
  DWORD state = SERVICE_RUNNING;
  ULONGLONG pendingSince = 0;  // tick count when the pending state began
  DWORD pendingMs = xjsim::services::kDefaultPendingMs;
  DWORD startFailure = 0;
  DWORD stuckIn = 0;
  DWORD exitCode = 0;
  DWORD processId = kFirstProcessId;
  DWORD nextProcessId = kFirstProcessId + kProcessIdStep;
  bool accessDenied = false;
};

Spooler& TheSpooler() {
  // Allocated once and never freed, so the object stays valid until the process ends.
  static Spooler* spooler = new Spooler;
  return *spooler;
}

bool IsPending(DWORD state) {
  return state == SERVICE_START_PENDING || state == SERVICE_STOP_PENDING;
}

// Ends a pending state whose time has passed; called with the mutex held.
void Advance(Spooler& spooler, ULONGLONG now) {
  // A stuckIn of 0 matches no pending state, so nothing is held.
  if (!IsPending(spooler.state) || spooler.state == spooler.stuckIn) return;
  // Example: with pendingSince 5000 and pendingMs 300, the state is still pending at 5299 and ends
  // at 5300.
  if (now - spooler.pendingSince < spooler.pendingMs) return;
  if (spooler.state == SERVICE_STOP_PENDING) {
    spooler.state = SERVICE_STOPPED;
    // A stopped service reports no process id.
    spooler.processId = 0;
  } else {
    spooler.state = SERVICE_RUNNING;
  }
}

void Enter(Spooler& spooler, DWORD pendingState, ULONGLONG now) {
  spooler.state = pendingState;
  spooler.pendingSince = now;
  // Advancing at once means a pendingMs of 0 reaches the final state within the same call.
  Advance(spooler, now);
}

}  // namespace

SERVICE_STATUS_PROCESS SpoolerStatus() {
  Spooler& spooler = TheSpooler();
  const ULONGLONG now = GetTickCount64();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  Advance(spooler, now);
  SERVICE_STATUS_PROCESS status{};
  status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
  status.dwCurrentState = spooler.state;
  status.dwControlsAccepted =
      spooler.state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
  status.dwWin32ExitCode = spooler.state == SERVICE_STOPPED ? spooler.exitCode : 0;
  if (IsPending(spooler.state)) {
    // Example: 250 ms into a pending state gives 250/100 + 1 = 3. The check point starts at 1 and
    // is 0 outside pending states.
    status.dwCheckPoint = static_cast<DWORD>((now - spooler.pendingSince) / kCheckPointMs) + 1;
    status.dwWaitHint = spooler.pendingMs;
  }
  status.dwProcessId = spooler.state == SERVICE_STOPPED ? 0 : spooler.processId;
  return status;
}

DWORD StopSpooler() {
  Spooler& spooler = TheSpooler();
  const ULONGLONG now = GetTickCount64();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  Advance(spooler, now);
  if (spooler.state == SERVICE_STOPPED) return ERROR_SERVICE_NOT_ACTIVE;
  // A start or stop that is still pending refuses a stop.
  if (spooler.state != SERVICE_RUNNING) return ERROR_SERVICE_CANNOT_ACCEPT_CTRL;
  spooler.exitCode = 0;
  Enter(spooler, SERVICE_STOP_PENDING, now);
  return ERROR_SUCCESS;
}

DWORD StartSpooler() {
  Spooler& spooler = TheSpooler();
  const ULONGLONG now = GetTickCount64();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  Advance(spooler, now);
  if (spooler.state != SERVICE_STOPPED) return ERROR_SERVICE_ALREADY_RUNNING;
  // A scripted failure leaves the service stopped and stores the code as the exit code that
  // SpoolerStatus reports.
  if (spooler.startFailure != 0) {
    spooler.exitCode = spooler.startFailure;
    return spooler.startFailure;
  }
  spooler.exitCode = 0;
  spooler.processId = spooler.nextProcessId;
  spooler.nextProcessId += kProcessIdStep;
  Enter(spooler, SERVICE_START_PENDING, now);
  return ERROR_SUCCESS;
}

bool AccessDenied() {
  Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  return spooler.accessDenied;
}

}  // namespace xj::svc

namespace xjsim::services {

using xj::svc::TheSpooler;

void SetSpoolerState(DWORD state) {
  xj::svc::Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  // Any value other than SERVICE_STOPPED becomes SERVICE_RUNNING, so a pending state cannot be set
  // this way.
  spooler.state = state == SERVICE_STOPPED ? SERVICE_STOPPED : SERVICE_RUNNING;
  spooler.exitCode = 0;
}

void SetPendingTime(DWORD milliseconds) {
  xj::svc::Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  spooler.pendingMs = milliseconds;
}

void SetStartFailure(DWORD error) {
  xj::svc::Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  spooler.startFailure = error;
}

void SetStuckIn(DWORD pendingState) {
  xj::svc::Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  spooler.stuckIn = pendingState;
}

void SetAccessDenied(bool denied) {
  xj::svc::Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  spooler.accessDenied = denied;
}

// Process ids and pendingSince are left as they are.
void Reset() {
  xj::svc::Spooler& spooler = TheSpooler();
  std::lock_guard<std::mutex> lock(spooler.mutex);
  spooler.state = SERVICE_RUNNING;
  spooler.pendingMs = kDefaultPendingMs;
  spooler.startFailure = 0;
  spooler.stuckIn = 0;
  spooler.exitCode = 0;
  spooler.accessDenied = false;
}

}  // namespace xjsim::services
