// Processes: starting a program. The stand-in runs none: CreateProcessW records the call as an
// event ("CreateProcessW app=\"...\" cmd=\"...\" flags=0x4000000") and answers as the tests and
// hosts script it (xjsim::ui::SetCreateProcessResult in sim_ui.h; a started process by default).
#pragma once

#include "platform/base.h"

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

// Starts the program that the application name, else the command line's first word, names. On
// success the process and thread handles are handles that CloseHandle closes (the program runs
// on its own; the caller closes them when it does not wait for it). The command line must be
// writable, as the platform may change it in place. On a scripted failure: FALSE with the error
// as the last error, the record untouched.
BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                    LPSECURITY_ATTRIBUTES lpProcessAttributes,
                    LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                    DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                    LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);
