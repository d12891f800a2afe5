// Threads and events. A thread runs its routine on a detached host thread that shares its state
// with the handle's object, so closing the handle before the thread ends is safe. Each thread gets
// its message queue before CreateThread returns, so that the turns of the threads
// (message_queue.cpp) count it from the start; a suspended thread counts as blocked until it is
// resumed.
#include "platform/threads.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "files/files_internal.h"
#include "processes/processes_internal.h"
#include "system/clock.h"
#include "windows/windows_internal.h"

namespace xj {
namespace {

// Shared by a thread's handles and the thread itself; guarded by ui::Lock().
struct ThreadState {
  DWORD suspendCount = 0;
  DWORD exitCode = STILL_ACTIVE;  // the routine's result once the thread has ended
  // The thread's queue, once CreateThread registered it; it tells whether the thread has ended.
  std::shared_ptr<ui::ThreadQueue> queue;
  std::condition_variable queued;
};

class ThreadObject : public KernelObject {
 public:
  explicit ThreadObject(std::shared_ptr<ThreadState> state) : state(std::move(state)) {}
  const std::shared_ptr<ThreadState> state;
};

// Guarded by ui::Lock().
class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool set) : manualReset(manualReset), set(set) {}
  const bool manualReset;
  bool set;
};

// The thread's body: waits for its queue and its resumption, runs the routine, records the end.
void RunThread(const std::shared_ptr<ThreadState>& state, LPTHREAD_START_ROUTINE start,
               LPVOID parameter) {
  std::shared_ptr<ui::ThreadQueue> queue;
  {
    std::unique_lock<std::mutex> lock(ui::Lock());
    state->queued.wait(lock, [&state] { return state->queue != nullptr; });
    queue = state->queue;
  }
  ui::AdoptQueue(queue);
  {
    std::unique_lock<std::mutex> lock(ui::Lock());
    queue->wake.wait(lock, [&state] { return state->suspendCount == 0; });
    queue->blocked = 0;
    queue->released = nullptr;
  }
  const DWORD exitCode = start(parameter);
  std::lock_guard<std::mutex> lock(ui::Lock());
  state->exitCode = exitCode;
  queue->ended = true;
  ui::ThreadStateChangedLocked();
}

std::shared_ptr<ThreadState> ThreadOf(HANDLE handle) {
  const auto thread = HandleAs<ThreadObject>(handle);
  return thread ? thread->state : nullptr;
}

// On the pinned clock, a thread that runs is looked at once it has reached a wait or its end, so
// that what the caller sees does not depend on the host's scheduler.
void LetThreadReachAWait(const ThreadState& state) {
  if (!ClockIsFixed() || &*state.queue == ui::ExistingQueue()) return;
  const ui::ThreadQueue& queue = *state.queue;
  ui::WaitBlocked([&queue] { return !ui::RunsLocked(queue); }, INFINITE);
}

}  // namespace
}  // namespace xj

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress,
                    LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (lpStartAddress == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto state = std::make_shared<xj::ThreadState>();
  const bool suspended = (dwCreationFlags & CREATE_SUSPENDED) != 0;
  state->suspendCount = suspended ? 1 : 0;
  std::thread thread(xj::RunThread, state, lpStartAddress, lpParameter);
  const std::shared_ptr<xj::ui::ThreadQueue> queue = xj::ui::RegisterQueueOf(thread.get_id());
  thread.detach();
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    if (suspended) {
      queue->blocked = 1;
      xj::ThreadState* raw = state.get();  // the thread owns the state while it waits
      queue->released = [raw] { return raw->suspendCount == 0; };
    }
    state->queue = queue;
    xj::ui::WakeAllLocked();
  }
  state->queued.notify_all();
  if (lpThreadId != nullptr) *lpThreadId = queue->threadId;
  return xj::RegisterHandle(std::make_shared<xj::ThreadObject>(state));
}

DWORD ResumeThread(HANDLE hThread) {
  const std::shared_ptr<xj::ThreadState> state = xj::ThreadOf(hThread);
  if (!state) {
    SetLastError(ERROR_INVALID_HANDLE);
    return static_cast<DWORD>(-1);
  }
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  const DWORD previous = state->suspendCount;
  if (previous > 0 && --state->suspendCount == 0) xj::ui::WakeAllLocked();
  return previous;
}

BOOL SetThreadPriority(HANDLE hThread, int) {
  return xj::ThreadOf(hThread) ? TRUE : xj::FailWith(ERROR_INVALID_HANDLE);
}

BOOL GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  const std::shared_ptr<xj::ThreadState> state = xj::ThreadOf(hThread);
  if (!state) return xj::FailWith(ERROR_INVALID_HANDLE);
  if (lpExitCode == nullptr) return xj::FailWith(ERROR_INVALID_PARAMETER);
  xj::LetThreadReachAWait(*state);
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  *lpExitCode = state->exitCode;
  return TRUE;
}

BOOL DuplicateHandle(HANDLE hSourceProcessHandle, HANDLE hSourceHandle, HANDLE hTargetProcessHandle,
                     LPHANDLE lpTargetHandle, DWORD, BOOL, DWORD dwOptions) {
  if (hSourceProcessHandle != GetCurrentProcess() || hTargetProcessHandle != GetCurrentProcess())
    return xj::FailWith(ERROR_INVALID_HANDLE);
  const auto object = xj::HandleAs<xj::KernelObject>(hSourceHandle);
  if (!object) return xj::FailWith(ERROR_INVALID_HANDLE);
  if (lpTargetHandle != nullptr) *lpTargetHandle = xj::RegisterHandle(object);
  if ((dwOptions & DUPLICATE_CLOSE_SOURCE) != 0) CloseHandle(hSourceHandle);
  return TRUE;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState, LPCWSTR lpName) {
  if (lpName != nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return xj::RegisterHandle(
      std::make_shared<xj::EventObject>(bManualReset != FALSE, bInitialState != FALSE));
}

BOOL SetEvent(HANDLE hEvent) {
  const auto event = xj::HandleAs<xj::EventObject>(hEvent);
  if (!event) return xj::FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  event->set = true;
  xj::ui::WakeAllLocked();
  return TRUE;
}

BOOL ResetEvent(HANDLE hEvent) {
  const auto event = xj::HandleAs<xj::EventObject>(hEvent);
  if (!event) return xj::FailWith(ERROR_INVALID_HANDLE);
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  event->set = false;
  return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
  if (const std::optional<DWORD> result = xj::proc::WaitForProcess(hHandle, dwMilliseconds))
    return *result;
  std::function<bool()> signalled;
  std::function<void()> take;
  if (const std::shared_ptr<xj::ThreadState> state = xj::ThreadOf(hHandle)) {
    xj::LetThreadReachAWait(*state);
    signalled = [state] { return state->queue->ended; };
  } else if (const auto event = xj::HandleAs<xj::EventObject>(hHandle)) {
    signalled = [event] { return event->set; };
    if (!event->manualReset) take = [event] { event->set = false; };
  } else {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  // On the pinned clock a timed wait passes its time as Sleep does, then looks again.
  if (dwMilliseconds != 0 && dwMilliseconds != INFINITE && xj::ClockIsFixed() &&
      !xj::ui::WaitBlocked(signalled, 0)) {
    Sleep(dwMilliseconds);
    dwMilliseconds = 0;
  }
  return xj::ui::WaitBlocked(signalled, dwMilliseconds, take) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
