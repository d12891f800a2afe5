// The shell's opening of a file with a verb. Nothing runs: the event log records the call as
// 'ShellExecuteExW verb="open" file="C:\\Users\\anna\\Documents\\XJ Label 1.txt" result=42', and
// the scripted user's Shell step gives the shell's result (platform/sim_ui.h); without one the
// shell succeeds.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform/base.h"

struct SHELLEXECUTEINFOW {
  DWORD cbSize;
  ULONG fMask;
  HWND hwnd;
  LPCWSTR lpVerb;  // null: the file's default verb
  LPCWSTR lpFile;
  LPCWSTR lpParameters;
  LPCWSTR lpDirectory;
  int nShow;
  HINSTANCE hInstApp;  // out: above 32 on success, else an SE_ERR_* code
  void* lpIDList;
  LPCWSTR lpClass;
  HKEY hkeyClass;
  DWORD dwHotKey;
  HANDLE hIcon;     // or hMonitor, as fMask says
  HANDLE hProcess;  // out with SEE_MASK_NOCLOSEPROCESS
};
using LPSHELLEXECUTEINFOW = SHELLEXECUTEINFOW*;
static_assert(std::is_trivially_copyable_v<SHELLEXECUTEINFOW>);
static_assert(sizeof(SHELLEXECUTEINFOW) == 112);
static_assert(offsetof(SHELLEXECUTEINFOW, lpFile) == 24);
static_assert(offsetof(SHELLEXECUTEINFOW, nShow) == 48);
static_assert(offsetof(SHELLEXECUTEINFOW, hInstApp) == 56);
static_assert(offsetof(SHELLEXECUTEINFOW, hProcess) == 104);

// SHELLEXECUTEINFOW.fMask.
inline constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
inline constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
inline constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// The shell's failures in hInstApp.
inline constexpr UINT_PTR SE_ERR_FNF = 2;
inline constexpr UINT_PTR SE_ERR_ACCESSDENIED = 5;
inline constexpr UINT_PTR SE_ERR_NOASSOC = 31;

// TRUE when the shell opened the file: hInstApp above 32, hProcess null (no process of its own
// is started here). FALSE when it failed: hInstApp holds the SE_ERR_* code and the last error the
// system's error (ERROR_FILE_NOT_FOUND for SE_ERR_FNF, ERROR_ACCESS_DENIED for
// SE_ERR_ACCESSDENIED, ERROR_NO_ASSOCIATION for SE_ERR_NOASSOC, the code itself for others). A
// missing record or a wrong
// cbSize fails with ERROR_INVALID_PARAMETER and is not recorded.
BOOL ShellExecuteExW(LPSHELLEXECUTEINFOW pExecInfo);
