// Service control manager of the stand-in layer: the services of the simulated system, which a
// program opens, queries, stops and starts.
//
// The system has one service, "Spooler" (names regardless of case), running at first. A stop
// moves it to SERVICE_STOP_PENDING and, once its pending time has passed on the clock, to
// SERVICE_STOPPED; a start moves it through SERVICE_START_PENDING to SERVICE_RUNNING the same
// way. On a fixed clock the pending time passes as Sleep moves the clock. The service's state
// belongs to the process; sim_services.h sets it, its pending time and scripted failures.
#pragma once

#include "platform/base.h"

XJ_DECLARE_HANDLE(SC_HANDLE);
using LPSC_HANDLE = SC_HANDLE*;

// Rights on the service control manager.
inline constexpr ACCESS_MASK SC_MANAGER_CONNECT = 0x0001;
inline constexpr ACCESS_MASK SC_MANAGER_CREATE_SERVICE = 0x0002;
inline constexpr ACCESS_MASK SC_MANAGER_ENUMERATE_SERVICE = 0x0004;
inline constexpr ACCESS_MASK SC_MANAGER_LOCK = 0x0008;
inline constexpr ACCESS_MASK SC_MANAGER_QUERY_LOCK_STATUS = 0x0010;
inline constexpr ACCESS_MASK SC_MANAGER_MODIFY_BOOT_CONFIG = 0x0020;
inline constexpr ACCESS_MASK SC_MANAGER_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | 0x003F;

// Rights on a service.
inline constexpr ACCESS_MASK SERVICE_QUERY_CONFIG = 0x0001;
inline constexpr ACCESS_MASK SERVICE_CHANGE_CONFIG = 0x0002;
inline constexpr ACCESS_MASK SERVICE_QUERY_STATUS = 0x0004;
inline constexpr ACCESS_MASK SERVICE_ENUMERATE_DEPENDENTS = 0x0008;
inline constexpr ACCESS_MASK SERVICE_START = 0x0010;
inline constexpr ACCESS_MASK SERVICE_STOP = 0x0020;
inline constexpr ACCESS_MASK SERVICE_PAUSE_CONTINUE = 0x0040;
inline constexpr ACCESS_MASK SERVICE_INTERROGATE = 0x0080;
inline constexpr ACCESS_MASK SERVICE_USER_DEFINED_CONTROL = 0x0100;
inline constexpr ACCESS_MASK SERVICE_ALL_ACCESS = STANDARD_RIGHTS_REQUIRED | 0x01FF;

// Service types.
inline constexpr DWORD SERVICE_WIN32_OWN_PROCESS = 0x00000010;
inline constexpr DWORD SERVICE_WIN32_SHARE_PROCESS = 0x00000020;

// States of a service.
inline constexpr DWORD SERVICE_STOPPED = 1;
inline constexpr DWORD SERVICE_START_PENDING = 2;
inline constexpr DWORD SERVICE_STOP_PENDING = 3;
inline constexpr DWORD SERVICE_RUNNING = 4;
inline constexpr DWORD SERVICE_CONTINUE_PENDING = 5;
inline constexpr DWORD SERVICE_PAUSE_PENDING = 6;
inline constexpr DWORD SERVICE_PAUSED = 7;

// Controls a service accepts (dwControlsAccepted).
inline constexpr DWORD SERVICE_ACCEPT_STOP = 0x00000001;
inline constexpr DWORD SERVICE_ACCEPT_PAUSE_CONTINUE = 0x00000002;
inline constexpr DWORD SERVICE_ACCEPT_SHUTDOWN = 0x00000004;

// Controls.
inline constexpr DWORD SERVICE_CONTROL_STOP = 0x00000001;
inline constexpr DWORD SERVICE_CONTROL_PAUSE = 0x00000002;
inline constexpr DWORD SERVICE_CONTROL_CONTINUE = 0x00000003;
inline constexpr DWORD SERVICE_CONTROL_INTERROGATE = 0x00000004;

inline constexpr DWORD ERROR_INVALID_SERVICE_CONTROL = 1052;
inline constexpr DWORD ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
inline constexpr DWORD ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr DWORD ERROR_SERVICE_DISABLED = 1058;
inline constexpr DWORD ERROR_SERVICE_DOES_NOT_EXIST = 1060;
inline constexpr DWORD ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
inline constexpr DWORD ERROR_SERVICE_NOT_ACTIVE = 1062;
inline constexpr DWORD ERROR_DATABASE_DOES_NOT_EXIST = 1065;
inline constexpr DWORD ERROR_SERVICE_LOGON_FAILED = 1069;
inline constexpr DWORD RPC_S_SERVER_UNAVAILABLE = 1722;

struct SERVICE_STATUS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
};
using LPSERVICE_STATUS = SERVICE_STATUS*;
static_assert(sizeof(SERVICE_STATUS) == 28);

struct SERVICE_STATUS_PROCESS {
  DWORD dwServiceType;
  DWORD dwCurrentState;
  DWORD dwControlsAccepted;
  DWORD dwWin32ExitCode;
  DWORD dwServiceSpecificExitCode;
  DWORD dwCheckPoint;
  DWORD dwWaitHint;
  DWORD dwProcessId;  // 0 while the service is stopped
  DWORD dwServiceFlags;
};
using LPSERVICE_STATUS_PROCESS = SERVICE_STATUS_PROCESS*;
static_assert(sizeof(SERVICE_STATUS_PROCESS) == 36);

enum SC_STATUS_TYPE { SC_STATUS_PROCESS_INFO = 0 };

// Opens the service control manager of this computer (lpMachineName null or empty) and its
// database (lpDatabaseName null or "ServicesActive"). Null on failure: RPC_S_SERVER_UNAVAILABLE
// for another computer, ERROR_DATABASE_DOES_NOT_EXIST, ERROR_ACCESS_DENIED when the caller may not
// have the rights asked for.
SC_HANDLE OpenSCManagerW(LPCWSTR lpMachineName, LPCWSTR lpDatabaseName, DWORD dwDesiredAccess);

// Opens a service by name (regardless of case). Null on failure: ERROR_INVALID_HANDLE for a
// manager handle that is none, ERROR_INVALID_NAME for a null or empty name,
// ERROR_SERVICE_DOES_NOT_EXIST, ERROR_ACCESS_DENIED.
SC_HANDLE OpenServiceW(SC_HANDLE hSCManager, LPCWSTR lpServiceName, DWORD dwDesiredAccess);

// Closes a manager or service handle; FALSE with ERROR_INVALID_HANDLE for anything else.
BOOL CloseServiceHandle(SC_HANDLE hSCObject);

// The service's status now. Needs SERVICE_QUERY_STATUS (else ERROR_ACCESS_DENIED).
BOOL QueryServiceStatus(SC_HANDLE hService, LPSERVICE_STATUS lpServiceStatus);

// The service's status with its process: InfoLevel SC_STATUS_PROCESS_INFO (else
// ERROR_INVALID_LEVEL) into a SERVICE_STATUS_PROCESS. A buffer of fewer than its bytes fails with
// ERROR_INSUFFICIENT_BUFFER and *pcbBytesNeeded set to the size; a null pcbBytesNeeded gives
// ERROR_INVALID_PARAMETER.
BOOL QueryServiceStatusEx(SC_HANDLE hService, SC_STATUS_TYPE InfoLevel, LPBYTE lpBuffer,
                          DWORD cbBufSize, LPDWORD pcbBytesNeeded);

// Sends a control: SERVICE_CONTROL_STOP (needs SERVICE_STOP) or SERVICE_CONTROL_INTERROGATE
// (needs SERVICE_INTERROGATE); others fail with ERROR_INVALID_SERVICE_CONTROL. A stopped service
// gives ERROR_SERVICE_NOT_ACTIVE, a pending one ERROR_SERVICE_CANNOT_ACCEPT_CTRL. The status after
// the control goes to lpServiceStatus, also on those three failures.
BOOL ControlService(SC_HANDLE hService, DWORD dwControl, LPSERVICE_STATUS lpServiceStatus);

// Starts a stopped service (needs SERVICE_START); ERROR_SERVICE_ALREADY_RUNNING unless it is
// stopped. The arguments are not used.
BOOL StartServiceW(SC_HANDLE hService, DWORD dwNumServiceArgs, LPCWSTR* lpServiceArgVectors);
