// Processes: starting a program and waiting for it. CreateProcessW records the call as an event
// ("CreateProcessW app=\"...\" cmd=\"...\" flags=0x4000000") and runs the programs of the
// simulated system in this process, before it returns: the system folder's rundll32.exe with
// printui.dll's PrintUIEntry or an entry of a module. A started process then "runs" on the clock
// for the time that xjsim::processes::SetNextRunTime (sim_processes.h) gave it; a scripted
// failure (xjsim::ui::SetCreateProcessResult in sim_ui.h) starts nothing.
#pragma once

#include "platform/base.h"
#include "platform/threads.h"  // STILL_ACTIVE, WaitForSingleObject

// Creation flags.
inline constexpr DWORD CREATE_DEFAULT_ERROR_MODE = 0x04000000;

// STARTUPINFOW.dwFlags.
inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;
static_assert(sizeof(STARTUPINFOW) == 104);

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;
static_assert(sizeof(PROCESS_INFORMATION) == 24);

// Starts the program that the application name, else the command line's first word (quoted or
// not), names: a name without extension gets ".exe"; a bare first word is looked for in the
// system folder, a bare application name in the current directory. An unknown program fails with
// ERROR_FILE_NOT_FOUND; one whose manifest requests administrator rights that the current user
// lacks fails with ERROR_ELEVATION_REQUIRED (xjsim::processes::CheckProgramStart), while the
// manifest of a DLL that rundll32 runs does not count. The program's work is done before the call
// returns; its exit code is there once its run time has passed. On success the process and
// thread handles are handles that CloseHandle closes (the caller closes them when it does not
// wait for it). The command line must be writable, as the platform may change it in place. On
// failure: FALSE with the error as the last error, the record untouched.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                    LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);

// The exit code of a process, STILL_ACTIVE while it runs; FALSE with ERROR_INVALID_HANDLE for a
// handle that is no process.
BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode);
