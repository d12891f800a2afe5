// CreateProcessW: recorded in the event log and answered from the scripted result; a "started"
// process has real process and thread handles and runs nothing.
#include "platform/processes.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include "files/files_internal.h"
#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "windows/windows_internal.h"

namespace xj {
namespace {

// A started process or its first thread, as CloseHandle closes it.
class ProcessObject : public KernelObject {};

// The scripted answer: ERROR_SUCCESS starts a process.
std::atomic<DWORD>& ScriptedResult() {
  static std::atomic<DWORD> result{ERROR_SUCCESS};
  return result;
}

// Ids of started processes and threads, as the platform hands out: multiples of four.
std::atomic<DWORD>& NextId() {
  static std::atomic<DWORD> id{0x1000};
  return id;
}

}  // namespace
}  // namespace xj

void xjsim::ui::SetCreateProcessResult(DWORD error) { xj::ScriptedResult() = error; }

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID, LPCWSTR,
                    LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if ((lpApplicationName == nullptr && lpCommandLine == nullptr) || lpStartupInfo == nullptr ||
      lpProcessInformation == nullptr) {
    return xj::FailWith(ERROR_INVALID_PARAMETER);
  }
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%X", dwCreationFlags);
  // A missing application name shows as "".
  xj::ui::RecordEvent("CreateProcessW app=" + xj::Quoted(xj::WideView(lpApplicationName)) +
                      " cmd=" + xj::Quoted(xj::WideView(lpCommandLine)) + " flags=" + flags);
  if (const DWORD error = xj::ScriptedResult(); error != ERROR_SUCCESS) return xj::FailWith(error);
  lpProcessInformation->hProcess = xj::RegisterHandle(std::make_shared<xj::ProcessObject>());
  lpProcessInformation->hThread = xj::RegisterHandle(std::make_shared<xj::ProcessObject>());
  lpProcessInformation->dwProcessId = xj::NextId() += 4;
  lpProcessInformation->dwThreadId = xj::NextId() += 4;
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
