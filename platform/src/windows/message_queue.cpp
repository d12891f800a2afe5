// The message queue of each thread and the calls over it. A message is taken in the platform's
// order: messages sent from other threads (handled, never returned), posted messages in FIFO
// order, WM_QUIT, WM_PAINT for a visible window with an update region (parents first), WM_TIMER
// for a due timer. When nothing is pending, a waiting loop lets the scripted user act, jumps the
// pinned clock to the next timer, or waits for other threads.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>

#include "platform/sim_ui.h"
#include "platform/time_identity.h"
#include "system/clock.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

constexpr DWORD kDefaultIdleTimeoutMs = 10000;
constexpr DWORD kFirstThreadId = 0x1000;
constexpr UINT_PTR kFirstThreadTimerId = 0x7FF0;

struct Queues {
  std::map<std::thread::id, std::shared_ptr<ThreadQueue>> byThread;
  DWORD nextThreadId = kFirstThreadId;
  UINT_PTR nextTimerId = kFirstThreadTimerId;
};

Queues& TheQueues() {
  static Queues* queues = new Queues;
  return *queues;
}

// Forgets the thread's queue when the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueHolder() {
    if (!queue) return;
    std::lock_guard<std::mutex> lock(Lock());
    TheQueues().byThread.erase(queue->thread);
    ThreadStateChangedLocked();
  }
};
thread_local QueueHolder currentQueue;

std::shared_ptr<ThreadQueue> CurrentQueuePtr() {
  if (!currentQueue.queue) {
    auto queue = std::make_shared<ThreadQueue>();
    queue->thread = std::this_thread::get_id();
    std::lock_guard<std::mutex> lock(Lock());
    queue->threadId = TheQueues().nextThreadId++;
    TheQueues().byThread[queue->thread] = queue;
    currentQueue.queue = queue;
  }
  return currentQueue.queue;
}

DWORD IdleTimeoutMs() {
  const char* text = std::getenv("XJ_UI_IDLE_TIMEOUT");
  const long value = text != nullptr ? std::atol(text) : 0;
  return value > 0 ? static_cast<DWORD>(value) : kDefaultIdleTimeoutMs;
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG out{};
  out.hwnd = window;
  out.message = message;
  out.wParam = wParam;
  out.lParam = lParam;
  out.time = GetTickCount();
  GetCursorPos(&out.pt);
  return out;
}

bool InRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

bool Matches(const MSG& message, HWND filter, UINT first, UINT last) {
  if (filter != nullptr && message.hwnd != filter && !IsChild(filter, message.hwnd)) return false;
  return InRange(message.message, first, last);
}

// Handles the messages other threads sent to this one, each while its sender waits.
void HandleIncomingSent(ThreadQueue& queue) {
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard<std::mutex> lock(Lock());
      if (queue.sent.empty()) return;
      sent = queue.sent.front();
      queue.sent.pop_front();
    }
    const LRESULT result = Deliver(sent->window, sent->message, sent->wParam, sent->lParam);
    {
      std::lock_guard<std::mutex> lock(Lock());
      sent->result = result;
      sent->done = true;
    }
    sent->sender->wake.notify_all();
  }
}

// The first window of the tree that needs painting, parents before children; hidden windows and
// their children never do.
HWND WindowToPaint(HWND handle, HWND filter) {
  const WindowPtr window = Find(handle);
  if (!window || (window->style & WS_VISIBLE) == 0) return nullptr;
  if (window->invalid && (filter == nullptr || handle == filter || IsChild(filter, handle)))
    return handle;
  for (HWND child : std::vector<HWND>(window->children)) {
    if (const HWND found = WindowToPaint(child, filter)) return found;
  }
  return nullptr;
}

bool TakePaint(MSG& message, HWND filter) {
  for (HWND top : TopLevelWindowsOf(std::this_thread::get_id())) {
    if (const HWND window = WindowToPaint(top, filter)) {
      message = MakeMessage(window, WM_PAINT, 0, 0);
      return true;
    }
  }
  return false;
}

bool TakeTimer(ThreadQueue& queue, MSG& message, HWND filter, bool remove) {
  const ULONGLONG now = GetTickCount64();
  Timer chosen;
  {
    std::lock_guard<std::mutex> lock(Lock());
    Timer* best = nullptr;
    for (Timer& timer : queue.timers) {
      if (timer.due > now) continue;
      if (filter != nullptr && timer.window != filter) continue;
      if (best == nullptr || timer.due < best->due) best = &timer;
    }
    if (best == nullptr) return false;
    chosen = *best;
    if (remove) best->due = now + best->elapse;
  }
  message = MakeMessage(chosen.window, WM_TIMER, chosen.id, reinterpret_cast<LPARAM>(chosen.proc));
  return true;
}

bool AnythingQueued(const ThreadQueue& queue) {
  return !queue.posted.empty() || !queue.sent.empty() || queue.quit;
}

// Counts the changes of the threads' states (a thread blocked, began a Sleep, ended); a Sleep
// remembers the count it began at. Guarded by Lock().
unsigned long long stateChanges = 0;

template <typename Test>
bool AnyOtherLocked(const ThreadQueue& self, Test test) {
  for (const auto& [thread, queue] : TheQueues().byThread) {
    if (queue.get() != &self && !queue->ended && test(*queue)) return true;
  }
  return false;
}

// True when the other thread lets a Sleep that began at `since` end: it is blocked, or it found
// its loop idle since then.
bool LetsSleepEndLocked(const ThreadQueue& other, unsigned long long since) {
  return other.blocked > 0 || other.idleSeen >= since;
}

bool SleepMayEndLocked(const ThreadQueue& sleeper) {
  return !AnyOtherLocked(sleeper, [&sleeper](const ThreadQueue& other) {
    return !LetsSleepEndLocked(other, sleeper.sleepingSince);
  });
}

bool OtherQueuesExistLocked(const ThreadQueue& self) {
  return AnyOtherLocked(self, [](const ThreadQueue&) { return true; });
}

// Records that the thread found its loop idle, which lets the Sleeps of others end.
void MarkIdleLocked(ThreadQueue& queue) {
  queue.idleSeen = stateChanges;
  WakeAllLocked();
}

// The idle wait of a loop: until a message arrives or some thread changes state (or, with
// `untilNoneRuns`, no other thread runs any more), at most limitMs. True when one of them came.
bool WaitIdleLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& queue, ULONGLONG limitMs,
                    bool untilNoneRuns) {
  const unsigned long long seen = stateChanges;
  queue.idleWaiting = true;
  WakeAllLocked();
  const bool woke = queue.wake.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
    return AnythingQueued(queue) || stateChanges != seen ||
           (untilNoneRuns && !OtherThreadRunningLocked(queue));
  });
  queue.idleWaiting = false;
  return woke;
}

// Lets time run to `target`: the pinned clock jumps there; the host's clock is waited for, until
// something arrives.
void AdvanceClockTo(ThreadQueue& queue, ULONGLONG target) {
  const ULONGLONG now = GetTickCount64();
  if (target <= now) return;
  if (ClockIsFixed()) {
    Sleep(static_cast<DWORD>(std::min<ULONGLONG>(target - now, 0xFFFFFFFEull)));
    return;
  }
  std::unique_lock<std::mutex> lock(Lock());
  queue.wake.wait_for(lock, std::chrono::milliseconds(target - now),
                      [&queue] { return AnythingQueued(queue); });
}

}  // namespace

ThreadQueue& CurrentQueue() { return *CurrentQueuePtr(); }

ThreadQueue* ExistingQueue() { return currentQueue.queue.get(); }

std::shared_ptr<ThreadQueue> RegisterQueueOf(std::thread::id thread) {
  auto queue = std::make_shared<ThreadQueue>();
  queue->thread = thread;
  std::lock_guard<std::mutex> lock(Lock());
  queue->threadId = TheQueues().nextThreadId++;
  TheQueues().byThread[thread] = queue;
  return queue;
}

void AdoptQueue(std::shared_ptr<ThreadQueue> queue) { currentQueue.queue = std::move(queue); }

void WakeAllLocked() {
  for (const auto& [thread, queue] : TheQueues().byThread) queue->wake.notify_all();
}

void ThreadStateChangedLocked() {
  ++stateChanges;
  WakeAllLocked();
}

bool RunsLocked(const ThreadQueue& queue) {
  if (queue.ended) return false;
  if (queue.blocked > 0) return queue.released && queue.released();
  return !queue.idleWaiting || AnythingQueued(queue);
}

bool OtherThreadRunningLocked(const ThreadQueue& self) {
  return AnyOtherLocked(self, [](const ThreadQueue& other) { return RunsLocked(other); });
}

bool WaitBlocked(const std::function<bool()>& ready, DWORD timeoutMs,
                 const std::function<void()>& take) {
  ThreadQueue& queue = CurrentQueue();
  std::unique_lock<std::mutex> lock(Lock());
  bool done = ready();
  if (!done && timeoutMs != 0) {
    ++queue.blocked;
    queue.released = ready;
    ThreadStateChangedLocked();
    if (timeoutMs == INFINITE) {
      queue.wake.wait(lock, ready);
      done = true;
    } else {
      done = queue.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    --queue.blocked;
    queue.released = nullptr;
  }
  if (done && take) take();
  return done;
}

void PauseForOtherThreads() {
  ThreadQueue* queue = ExistingQueue();
  if (queue == nullptr) return;
  std::unique_lock<std::mutex> lock(Lock());
  if (!OtherQueuesExistLocked(*queue)) return;
  ++queue->blocked;
  ThreadStateChangedLocked();
  queue->sleepingSince = stateChanges;
  queue->released = [queue] { return SleepMayEndLocked(*queue); };
  // A thread that never reaches a wait of the stand-in (one joining a host thread) holds the
  // pause no longer than the idle timeout.
  queue->wake.wait_for(lock, std::chrono::milliseconds(IdleTimeoutMs()),
                       [queue] { return SleepMayEndLocked(*queue); });
  --queue->blocked;
  queue->released = nullptr;
  queue->sleepingSince = 0;
}

std::shared_ptr<ThreadQueue> QueueOfThread(std::thread::id thread) {
  std::lock_guard<std::mutex> lock(Lock());
  const auto found = TheQueues().byThread.find(thread);
  return found == TheQueues().byThread.end() ? nullptr : found->second;
}

bool TakeQueuedMessage(MSG& message, HWND filter, UINT first, UINT last, bool remove) {
  ThreadQueue& queue = CurrentQueue();
  HandleIncomingSent(queue);
  {
    std::lock_guard<std::mutex> lock(Lock());
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
      if (!Matches(*it, filter, first, last)) continue;
      message = *it;
      if (remove) queue.posted.erase(it);
      return true;
    }
    if (queue.quit && InRange(WM_QUIT, first, last)) {
      message = MakeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
      if (remove) queue.quit = false;
      return true;
    }
  }
  if (InRange(WM_PAINT, first, last) && TakePaint(message, filter)) return true;
  return InRange(WM_TIMER, first, last) && TakeTimer(queue, message, filter, remove);
}

bool NextTimerDue(ThreadQueue& queue, ULONGLONG& due) {
  std::lock_guard<std::mutex> lock(Lock());
  if (queue.timers.empty()) return false;
  due = std::min_element(queue.timers.begin(), queue.timers.end(),
                         [](const Timer& a, const Timer& b) { return a.due < b.due; })
            ->due;
  return true;
}

bool WaitWhileIdle() {
  ThreadQueue& queue = CurrentQueue();
  {
    // The idle actions wait while another thread runs; on the host's clock no longer than until
    // the next timer is due.
    std::unique_lock<std::mutex> lock(Lock());
    // What another thread sent or posted since the queue was looked at comes first.
    if (AnythingQueued(queue)) return true;
    if (OtherThreadRunningLocked(queue)) {
      ULONGLONG limit = IdleTimeoutMs();
      ULONGLONG timerDue = 0;
      bool timerFirst = false;
      lock.unlock();
      if (!ClockIsFixed() && NextTimerDue(queue, timerDue)) {
        const ULONGLONG now = GetTickCount64();
        timerFirst = timerDue <= now || timerDue - now < limit;
        if (timerFirst) limit = timerDue > now ? timerDue - now : 0;
      }
      lock.lock();
      return WaitIdleLocked(lock, queue, limit, true) || timerFirst;
    }
  }
  const ULONGLONG now = GetTickCount64();
  ULONGLONG timerDue = 0;
  const bool hasTimer = NextTimerDue(queue, timerDue);
  const ULONGLONG waitEnd = ScriptWaitEnd();
  // One user action per idle point: a thread in Sleep goes on after it.
  if (waitEnd > now) {
    AdvanceClockTo(queue, hasTimer ? std::min(waitEnd, std::max(timerDue, now)) : waitEnd);
  } else if (RunNextStepIfReady() != StepResult::Ran) {
    std::unique_lock<std::mutex> lock(Lock());
    MarkIdleLocked(queue);
    // Another thread may have posted (and ended) since the queue was looked at.
    if (AnythingQueued(queue)) return true;
    // A thread in Sleep goes on before the clock may jump.
    const bool othersSleep =
        AnyOtherLocked(queue, [](const ThreadQueue& other) { return other.sleepingSince != 0; });
    if (hasTimer && !othersSleep) {
      lock.unlock();
      AdvanceClockTo(queue, timerDue);
      return true;
    }
    if (!OtherQueuesExistLocked(queue)) return false;
    return WaitIdleLocked(lock, queue, IdleTimeoutMs(), false);
  }
  std::lock_guard<std::mutex> lock(Lock());
  MarkIdleLocked(queue);
  return true;
}

void ReportNothingToDo(HWND dialog) {
  const std::string step = "step " + std::to_string(NextStepNumber()) + ": nothing to do while ";
  if (dialog != nullptr) {
    AddScriptError(step + "dialog " + std::to_string(xjsim::ui::TemplateIdOf(dialog)) +
                   " waits for input");
    CancelModalDialog(dialog);
  } else {
    AddScriptError(step + "the message loop waits for input");
    PostQuitMessage(0);
  }
}

void RemoveTimersOf(HWND window) {
  std::lock_guard<std::mutex> lock(Lock());
  for (auto& [thread, queue] : TheQueues().byThread)
    std::erase_if(queue->timers, [window](const Timer& timer) { return timer.window == window; });
}

}  // namespace xj::ui

using xj::ui::WindowPtr;

LRESULT SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) {
    for (HWND window : xj::ui::TopLevelWindows()) SendMessageW(window, Msg, wParam, lParam);
    return 0;
  }
  const WindowPtr window = xj::ui::FindOrFail(hWnd);
  if (!window) return 0;
  if (window->thread == std::this_thread::get_id())
    return xj::ui::Deliver(hWnd, Msg, wParam, lParam);
  const std::shared_ptr<xj::ui::ThreadQueue> target = xj::ui::QueueOfThread(window->thread);
  if (!target) return 0;
  auto sent = std::make_shared<xj::ui::SentMessage>();
  *sent = {hWnd, Msg, wParam, lParam, 0, false, xj::ui::CurrentQueuePtr()};
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    target->sent.push_back(sent);
  }
  target->wake.notify_all();
  xj::ui::ThreadQueue& own = xj::ui::CurrentQueue();
  for (;;) {
    xj::ui::HandleIncomingSent(own);
    xj::ui::WaitBlocked([&] { return sent->done || !own.sent.empty(); }, INFINITE);
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    if (sent->done) return sent->result;
  }
}

BOOL PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (hWnd == HWND_BROADCAST) {
    xj::ui::RecordEvent(xjsim::ui::DescribeMessage(nullptr, Msg, wParam, lParam) + " broadcast");
    for (HWND window : xj::ui::TopLevelWindows()) PostMessageW(window, Msg, wParam, lParam);
    return TRUE;
  }
  std::shared_ptr<xj::ui::ThreadQueue> target;
  if (hWnd == nullptr) {
    target = xj::ui::CurrentQueuePtr();
  } else {
    const WindowPtr window = xj::ui::FindOrFail(hWnd);
    if (!window) return FALSE;
    target = xj::ui::QueueOfThread(window->thread);
    if (!target) return FALSE;
  }
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    target->posted.push_back(xj::ui::MakeMessage(hWnd, Msg, wParam, lParam));
  }
  target->wake.notify_all();
  return TRUE;
}

BOOL PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  std::shared_ptr<xj::ui::ThreadQueue> target;
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    for (const auto& [thread, queue] : xj::ui::TheQueues().byThread) {
      if (queue->threadId == idThread) target = queue;
    }
    if (target) target->posted.push_back(xj::ui::MakeMessage(nullptr, Msg, wParam, lParam));
  }
  if (!target) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  target->wake.notify_all();
  return TRUE;
}

void PostQuitMessage(int nExitCode) {
  xj::ui::ThreadQueue& queue = xj::ui::CurrentQueue();
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    queue.quit = true;
    queue.quitCode = nExitCode;
  }
  xj::ui::RecordEvent("PostQuitMessage " + std::to_string(nExitCode));
}

DWORD GetCurrentThreadId() { return xj::ui::CurrentQueue().threadId; }

BOOL GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (lpMsg == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  for (;;) {
    if (xj::ui::TakeQueuedMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
      return lpMsg->message == WM_QUIT ? FALSE : TRUE;
    if (!xj::ui::WaitWhileIdle()) xj::ui::ReportNothingToDo(nullptr);
  }
}

BOOL PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (lpMsg == nullptr) return FALSE;
  const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
  if (xj::ui::TakeQueuedMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove)) return TRUE;
  // A user may act during a pumping wait, while no other thread runs.
  xj::ui::ThreadQueue& queue = xj::ui::CurrentQueue();
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    if (xj::ui::AnythingQueued(queue) || xj::ui::OtherThreadRunningLocked(queue)) return FALSE;
  }
  const bool ran = xj::ui::RunNextStepIfReady() == xj::ui::StepResult::Ran;
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    xj::ui::MarkIdleLocked(queue);
  }
  return ran && xj::ui::TakeQueuedMessage(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, remove)
             ? TRUE
             : FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* lpMsg) {
  if (lpMsg == nullptr) return 0;
  if (lpMsg->message == WM_TIMER && lpMsg->lParam != 0) {
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam,
                                               GetTickCount());
    return 0;
  }
  if (lpMsg->hwnd == nullptr) return 0;
  const WindowPtr window = xj::ui::FindOrFail(lpMsg->hwnd);
  if (!window) return 0;
  return xj::ui::Deliver(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  std::shared_ptr<xj::ui::ThreadQueue> queue = xj::ui::CurrentQueuePtr();
  if (hWnd != nullptr) {
    const WindowPtr window = xj::ui::FindOrFail(hWnd);
    if (!window) return 0;
    queue = xj::ui::QueueOfThread(window->thread);
    if (!queue) return 0;
  }
  const UINT elapse = std::max(uElapse, USER_TIMER_MINIMUM);
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  if (hWnd == nullptr) {
    // A timer without a window gets an id of its own.
    const auto existing =
        std::find_if(queue->timers.begin(), queue->timers.end(), [&](const xj::ui::Timer& timer) {
          return timer.window == nullptr && timer.id == nIDEvent;
        });
    if (nIDEvent == 0 || existing == queue->timers.end())
      nIDEvent = xj::ui::TheQueues().nextTimerId++;
  }
  std::erase_if(queue->timers, [&](const xj::ui::Timer& timer) {
    return timer.window == hWnd && timer.id == nIDEvent;
  });
  queue->timers.push_back({hWnd, nIDEvent, elapse, GetTickCount64() + elapse, lpTimerFunc});
  return hWnd != nullptr && nIDEvent == 0 ? 1 : nIDEvent;
}

BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  for (auto& [thread, queue] : xj::ui::TheQueues().byThread) {
    const size_t removed = std::erase_if(queue->timers, [&](const xj::ui::Timer& timer) {
      return timer.window == hWnd && timer.id == uIDEvent;
    });
    if (removed > 0) return TRUE;
  }
  return FALSE;
}
