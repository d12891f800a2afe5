// The service control manager's calls: handles of the manager and of services with the rights they
// were opened with, argument checks, and the event log lines; the service itself lives in
// service_state.cpp.
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "files/files_internal.h"
#include "internal/unicode.h"
#include "platform/services.h"
#include "services/service_state.h"
#include "windows/windows_internal.h"

namespace xj::svc {
namespace {

// The rights a user without administrator rights gets.
constexpr ACCESS_MASK kManagerQueryRights =
    READ_CONTROL | SC_MANAGER_CONNECT | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS;
// Rights for a service that AccessDenied limits callers to; MAXIMUM_ALLOWED also maps to these
// while it is on.
constexpr ACCESS_MASK kServiceQueryRights = READ_CONTROL | SERVICE_QUERY_CONFIG |
                                            SERVICE_QUERY_STATUS | SERVICE_ENUMERATE_DEPENDENTS |
                                            SERVICE_INTERROGATE;

// Manager handle object. It keeps the specific rights granted at open, and OpenServiceW checks
// SC_MANAGER_CONNECT in them.
class ManagerObject : public HandleObject {
 public:
  explicit ManagerObject(ACCESS_MASK access) : access(access) {}
  const ACCESS_MASK access;
};

// Service handle object. Each service call checks the right it needs against access.
class ServiceObject : public HandleObject {
 public:
  explicit ServiceObject(ACCESS_MASK access) : access(access) {}
  const ACCESS_MASK access;
};

// The specific rights that GENERIC_READ, GENERIC_WRITE, GENERIC_EXECUTE and GENERIC_ALL expand to.
struct GenericMapping {
  ACCESS_MASK read, write, execute, all;
};
constexpr GenericMapping kManagerMapping{
    READ_CONTROL | SC_MANAGER_ENUMERATE_SERVICE | SC_MANAGER_QUERY_LOCK_STATUS,
    READ_CONTROL | SC_MANAGER_CREATE_SERVICE | SC_MANAGER_MODIFY_BOOT_CONFIG,
    READ_CONTROL | SC_MANAGER_CONNECT | SC_MANAGER_LOCK, SC_MANAGER_ALL_ACCESS};
constexpr GenericMapping kServiceMapping{READ_CONTROL | SERVICE_QUERY_CONFIG |
                                             SERVICE_QUERY_STATUS | SERVICE_INTERROGATE |
                                             SERVICE_ENUMERATE_DEPENDENTS,
                                         READ_CONTROL | SERVICE_CHANGE_CONFIG,
                                         READ_CONTROL | SERVICE_START | SERVICE_STOP |
                                             SERVICE_PAUSE_CONTINUE | SERVICE_USER_DEFINED_CONTROL,
                                         SERVICE_ALL_ACCESS};

// The specific rights a request grants, or nullopt (ERROR_ACCESS_DENIED) when it asks more than
// the caller may have.
std::optional<ACCESS_MASK> Grant(ACCESS_MASK desired, const GenericMapping& mapping,
                                 ACCESS_MASK queryRights) {
  const bool denied = AccessDenied();
  // Specific bits outside mapping.all are dropped. Example under denial: GENERIC_READ on the
  // manager expands to rights that all lie within kManagerQueryRights and is granted, while
  // GENERIC_WRITE adds SC_MANAGER_CREATE_SERVICE and is refused.
  ACCESS_MASK access = desired & mapping.all;
  if (desired & GENERIC_READ) access |= mapping.read;
  if (desired & GENERIC_WRITE) access |= mapping.write;
  if (desired & GENERIC_EXECUTE) access |= mapping.execute;
  if (desired & GENERIC_ALL) access |= mapping.all;
  // MAXIMUM_ALLOWED never causes a refusal, because under denial it asks only for the query
  // rights.
  if (desired & MAXIMUM_ALLOWED) access |= denied ? queryRights : mapping.all;
  // Without denial every request is granted, including a desired mask of 0, which gives a handle
  // with no rights.
  if (denied && (access & ~queryRights) != 0) return std::nullopt;
  return access;
}

std::shared_ptr<ServiceObject> ServiceOf(SC_HANDLE handle) {
  // Returns null for any handle that is not a ServiceObject, manager handles included.
  return HandleAs<ServiceObject>(reinterpret_cast<HANDLE>(handle));
}

SC_HANDLE ToScHandle(std::shared_ptr<HandleObject> object) {
  return reinterpret_cast<SC_HANDLE>(RegisterHandle(std::move(object)));
}

// Controls other than stop and interrogate appear in the event line as their decimal number.
std::string ControlName(DWORD control) {
  switch (control) {
    case SERVICE_CONTROL_STOP:
      return "stop";
    case SERVICE_CONTROL_INTERROGATE:
      return "interrogate";
    default:
      return std::to_string(control);
  }
}

// Records a call on the service and sets its outcome as the last error; TRUE on success.
BOOL Outcome(const std::string& call, DWORD error) {
  // Example line: "StartServiceW Spooler failed " followed by the decimal error code. The event is
  // recorded on both success and failure.
  std::string line = call;
  if (error != ERROR_SUCCESS) line += " failed " + std::to_string(error);
  ui::RecordEvent(std::move(line));
  if (error != ERROR_SUCCESS) return FailWith(error);
  return TRUE;
}

void CopyStatus(const SERVICE_STATUS_PROCESS& from, SERVICE_STATUS& to) {
  // The first seven fields of SERVICE_STATUS_PROCESS match SERVICE_STATUS in order; dwProcessId
  // and dwServiceFlags are dropped.
  to = SERVICE_STATUS{from.dwServiceType,
                      from.dwCurrentState,
                      from.dwControlsAccepted,
                      from.dwWin32ExitCode,
                      from.dwServiceSpecificExitCode,
                      from.dwCheckPoint,
                      from.dwWaitHint};
}

}  // namespace
}  // namespace xj::svc

using namespace xj;
using namespace xj::svc;

SC_HANDLE OpenSCManagerW(LPCWSTR lpMachineName, LPCWSTR lpDatabaseName, DWORD dwDesiredAccess) {
  // A null or empty machine name means the local machine; any other name fails with
  // RPC_S_SERVER_UNAVAILABLE.
  if (lpMachineName && *lpMachineName) {
    FailWith(RPC_S_SERVER_UNAVAILABLE);
    return nullptr;
  }
  // A null database name means the default; any name other than ServicesActive is refused,
  // ignoring case.
  if (lpDatabaseName && !EqualsNoCase(lpDatabaseName, u"ServicesActive")) {
    FailWith(ERROR_DATABASE_DOES_NOT_EXIST);
    return nullptr;
  }
  const std::optional<ACCESS_MASK> access =
      Grant(dwDesiredAccess, kManagerMapping, kManagerQueryRights);
  if (!access) {
    FailWith(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // The handle stays registered until CloseServiceHandle removes it.
  return ToScHandle(std::make_shared<ManagerObject>(*access));
}

SC_HANDLE OpenServiceW(SC_HANDLE hSCManager, LPCWSTR lpServiceName, DWORD dwDesiredAccess) {
  // The handle is checked first, so a bad handle is reported before a bad name.
  const auto manager = HandleAs<ManagerObject>(reinterpret_cast<HANDLE>(hSCManager));
  if (!manager) {
    FailWith(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!lpServiceName || !*lpServiceName) {
    FailWith(ERROR_INVALID_NAME);
    return nullptr;
  }
  // The connect right is checked before the name lookup, so a manager opened without it gets
  // ERROR_ACCESS_DENIED even for an unknown service.
  if ((manager->access & SC_MANAGER_CONNECT) == 0) {
    FailWith(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // The spooler is the only service that can be opened.
  if (!EqualsNoCase(lpServiceName, kSpoolerName)) {
    FailWith(ERROR_SERVICE_DOES_NOT_EXIST);
    return nullptr;
  }
  const std::optional<ACCESS_MASK> access =
      Grant(dwDesiredAccess, kServiceMapping, kServiceQueryRights);
  if (!access) {
    FailWith(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  return ToScHandle(std::make_shared<ServiceObject>(*access));
}

BOOL CloseServiceHandle(SC_HANDLE hSCObject) {
  const HANDLE handle = reinterpret_cast<HANDLE>(hSCObject);
  // Tries the manager kind, then the service kind; a handle of any other kind fails with
  // ERROR_INVALID_HANDLE.
  if (UnregisterHandleOf<ManagerObject>(handle) || UnregisterHandleOf<ServiceObject>(handle))
    return TRUE;
  return FailWith(ERROR_INVALID_HANDLE);
}

BOOL QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus) {
  const auto service = ServiceOf(hService);
  if (!service) return FailWith(ERROR_INVALID_HANDLE);
  if (!lpServiceStatus) return FailWith(ERROR_INVALID_PARAMETER);
  if ((service->access & SERVICE_QUERY_STATUS) == 0) return FailWith(ERROR_ACCESS_DENIED);
  CopyStatus(SpoolerStatus(), *lpServiceStatus);
  return TRUE;
}

BOOL QueryServiceStatusEx(SC_HANDLE hService, SC_STATUS_TYPE InfoLevel, LPBYTE lpBuffer,
                          DWORD cbBufSize, LPDWORD pcbBytesNeeded) {
  const auto service = ServiceOf(hService);
  if (!service) return FailWith(ERROR_INVALID_HANDLE);
  if (InfoLevel != SC_STATUS_PROCESS_INFO) return FailWith(ERROR_INVALID_LEVEL);
  if (!pcbBytesNeeded) return FailWith(ERROR_INVALID_PARAMETER);
  if ((service->access & SERVICE_QUERY_STATUS) == 0) return FailWith(ERROR_ACCESS_DENIED);
  *pcbBytesNeeded = sizeof(SERVICE_STATUS_PROCESS);
  if (!lpBuffer || cbBufSize < sizeof(SERVICE_STATUS_PROCESS))
    return FailWith(ERROR_INSUFFICIENT_BUFFER);
  const SERVICE_STATUS_PROCESS status = SpoolerStatus();
  std::memcpy(lpBuffer, &status, sizeof status);
  return TRUE;
}

BOOL ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus) {
  const auto service = ServiceOf(hService);
  if (!service) return FailWith(ERROR_INVALID_HANDLE);
  if (!lpServiceStatus) return FailWith(ERROR_INVALID_PARAMETER);
  const std::string call = "ControlService Spooler " + ControlName(dwControl);
  // Only stop and interrogate are supported. Any other control needs no right and fails with
  // ERROR_INVALID_SERVICE_CONTROL, but the status is still filled in.
  const ACCESS_MASK needed = dwControl == SERVICE_CONTROL_STOP          ? SERVICE_STOP
                             : dwControl == SERVICE_CONTROL_INTERROGATE ? SERVICE_INTERROGATE
                                                                        : 0;
  if (needed == 0) {
    CopyStatus(SpoolerStatus(), *lpServiceStatus);
    return Outcome(call, ERROR_INVALID_SERVICE_CONTROL);
  }
  if ((service->access & needed) == 0) return Outcome(call, ERROR_ACCESS_DENIED);
  DWORD error = ERROR_SUCCESS;
  if (dwControl == SERVICE_CONTROL_STOP) {
    error = StopSpooler();
  } else {
    const DWORD state = SpoolerStatus().dwCurrentState;
    // Interrogate changes nothing and succeeds unless the service is stopped.
    if (state == SERVICE_STOPPED) error = ERROR_SERVICE_NOT_ACTIVE;
  }
  // The status is read again after a stop, so it shows STOP_PENDING, or STOPPED when the pending
  // time is 0.
  CopyStatus(SpoolerStatus(), *lpServiceStatus);
  return Outcome(call, error);
}

// The argument count and vector are ignored. An invalid handle fails without an event line.
BOOL StartServiceW(SC_HANDLE hService, DWORD, LPCWSTR*) {
  const auto service = ServiceOf(hService);
  if (!service) return FailWith(ERROR_INVALID_HANDLE);
  const std::string call = "StartServiceW Spooler";
  if ((service->access & SERVICE_START) == 0) return Outcome(call, ERROR_ACCESS_DENIED);
  return Outcome(call, StartSpooler());
}
