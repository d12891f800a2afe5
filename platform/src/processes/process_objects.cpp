// CreateProcessW and the started processes: each runs its program at once, then lasts its run
// time on the clock; WaitForSingleObject and GetExitCodeProcess see its end.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>

#include "files/files_internal.h"
#include "internal/unicode.h"
#include "platform/processes.h"
#include "platform/sim_processes.h"
#include "platform/sim_ui.h"
#include "processes/processes_internal.h"
#include "windows/windows_internal.h"

namespace xj {
namespace {

// A started process: when it started on the clock, how long it runs and how it ends.
class ProcessObject : public KernelObject {
 public:
  ProcessObject(ULONGLONG start, DWORD runTime, DWORD exitCode)
      : start_(start), runTime_(runTime), exitCode_(exitCode) {}

  bool EndedBy(ULONGLONG now) const { return runTime_ != INFINITE && now >= start_ + runTime_; }
  // The milliseconds until its end; INFINITE for a process that never ends.
  DWORD TimeLeft(ULONGLONG now) const {
    if (runTime_ == INFINITE) return INFINITE;
    return EndedBy(now) ? 0 : static_cast<DWORD>(start_ + runTime_ - now);
  }
  DWORD ExitCode() const { return exitCode_; }

 private:
  ULONGLONG start_;
  DWORD runTime_;
  DWORD exitCode_;
};

// The first thread of a started process, which only CloseHandle takes.
class ThreadObject : public KernelObject {};

// The scripted answer: ERROR_SUCCESS starts a process.
std::atomic<DWORD>& ScriptedResult() {
  static std::atomic<DWORD> result{ERROR_SUCCESS};
  return result;
}

std::atomic<DWORD>& NextRunTime() {
  static std::atomic<DWORD> runTime{0};
  return runTime;
}

// Ids of started processes and threads, as the platform hands out: multiples of four.
std::atomic<DWORD>& NextId() {
  static std::atomic<DWORD> id{0x1000};
  return id;
}

void RecordStart(LPCWSTR applicationName, LPCWSTR commandLine, DWORD creationFlags) {
  char flags[16];
  std::snprintf(flags, sizeof flags, "0x%X", creationFlags);
  // A missing application name shows as "".
  ui::RecordEvent("CreateProcessW app=" + Quoted(WideView(applicationName)) +
                  " cmd=" + Quoted(WideView(commandLine)) + " flags=" + flags);
}

void HandOut(DWORD exitCode, PROCESS_INFORMATION& information) {
  const DWORD runTime = NextRunTime().exchange(0);
  information.hProcess =
      RegisterHandle(std::make_shared<ProcessObject>(GetTickCount64(), runTime, exitCode));
  information.hThread = RegisterHandle(std::make_shared<ThreadObject>());
  information.dwProcessId = NextId() += 4;
  information.dwThreadId = NextId() += 4;
}

}  // namespace
}  // namespace xj

void xjsim::ui::SetCreateProcessResult(DWORD error) { xj::ScriptedResult() = error; }

void xjsim::processes::SetNextRunTime(DWORD milliseconds) { xj::NextRunTime() = milliseconds; }

BOOL CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                    LPSECURITY_ATTRIBUTES, BOOL, DWORD dwCreationFlags, LPVOID, LPCWSTR,
                    LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation) {
  if ((lpApplicationName == nullptr && lpCommandLine == nullptr) || lpStartupInfo == nullptr ||
      lpProcessInformation == nullptr) {
    return xj::FailWith(ERROR_INVALID_PARAMETER);
  }
  xj::RecordStart(lpApplicationName, lpCommandLine, dwCreationFlags);
  if (const DWORD error = xj::ScriptedResult(); error != ERROR_SUCCESS) return xj::FailWith(error);
  const std::optional<xj::proc::ProgramStart> program =
      xj::proc::FindProgram(xj::WideView(lpApplicationName), xj::WideView(lpCommandLine));
  if (!program) return xj::FailWith(ERROR_FILE_NOT_FOUND);
  if (const DWORD refused = xj::proc::ExecutionLevelRefusal(program->requestedLevel);
      refused != ERROR_SUCCESS)
    return xj::FailWith(refused);
  xj::HandOut(program->main(program->arguments), *lpProcessInformation);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

std::optional<DWORD> xj::proc::WaitForProcess(HANDLE handle, DWORD milliseconds) {
  const auto process = xj::HandleAs<xj::ProcessObject>(handle);
  if (!process) return std::nullopt;
  // Sleep passes the time: on the pinned clock it moves the clock on, else it waits.
  do {
    const DWORD left = process->TimeLeft(GetTickCount64());
    if (left == 0) return WAIT_OBJECT_0;
    Sleep(std::min(milliseconds, left));
  } while (milliseconds == INFINITE);
  return process->EndedBy(GetTickCount64()) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode) {
  const auto process = xj::HandleAs<xj::ProcessObject>(hProcess);
  if (!process) return xj::FailWith(ERROR_INVALID_HANDLE);
  if (lpExitCode == nullptr) return xj::FailWith(ERROR_INVALID_PARAMETER);
  *lpExitCode = process->EndedBy(GetTickCount64()) ? process->ExitCode() : STILL_ACTIVE;
  return TRUE;
}
