// Threads and events: suspension, exit codes, handles and their duplicates, automatic and manual
// events, waits on the pinned clock, and the turns a worker and a modal dialog's loop take with a
// scripted user acting in the worker's pauses.
#include <atomic>
#include <string>
#include <vector>

#include "dialog_ids.h"
#include "platform/sim_time.h"
#include "support/ui_fixture.h"

namespace {

// A fixed value used as a handle that every call in HandlesOfOtherKindsFail is expected to reject
// with ERROR_INVALID_HANDLE, both as an object and as a target process.
const HANDLE kJunk = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(0x7770));

class ThreadTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }

  // The clock is pinned before each test, so GetTickCount64 moves only by waits and sleeps. The
  // timed-wait test and the dialog test compare tick differences with exact values, and they rely
  // on this.
  void SetUp() override {
    UiTest::SetUp();
    SYSTEMTIME start{2026, 3, 0, 4, 5, 6, 7, 0};
    // ASSERT_TRUE ends SetUp if the pin is refused, so no test runs against a real clock.
    ASSERT_TRUE(xjsim::PinClock(&start));
  }

  void TearDown() override {
    // Releases the pinned clock before the base teardown, so tests outside this fixture do not
    // inherit the fixed time.
    xjsim::PinClock(nullptr);
    UiTest::TearDown();
  }
};

// On failure the expectation is recorded and the function returns 0, which matches none of the
// codes the tests expect.
DWORD ExitCodeOf(HANDLE thread) {
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  return code;
}

// Records its thread id, then waits for the event in its parameter and ends with 42.
struct Waiter {
  HANDLE go = nullptr;
  std::atomic<DWORD> threadId{0};
};
// Stores the thread id before blocking, so a non-zero threadId proves the routine has started. The
// value 42 is the exit code the tests read back.
DWORD WINAPI WaitThenEnd(LPVOID parameter) {
  auto* waiter = static_cast<Waiter*>(parameter);
  waiter->threadId = GetCurrentThreadId();
  WaitForSingleObject(waiter->go, INFINITE);
  return 42;
}

TEST_F(ThreadTest, ASuspendedThreadRunsOnlyWhenResumedAndEndsWithItsRoutinesResult) {
  Waiter waiter;
  waiter.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD id = 0;
  // CREATE_SUSPENDED leaves the suspend count at 1, so the routine must not run until ResumeThread
  // brings the count to 0.
  const HANDLE thread = CreateThread(nullptr, 0, WaitThenEnd, &waiter, CREATE_SUSPENDED, &id);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(id, 0u);
  EXPECT_NE(id, GetCurrentThreadId());
  EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_NORMAL));
  // A zero timeout only polls; a thread object is signalled once it has ended.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
  EXPECT_EQ(waiter.threadId, 0u) << "held until resumed";
  EXPECT_EQ(ExitCodeOf(thread), STILL_ACTIVE);

  // ResumeThread returns the suspend count it found. It is 1 for the created thread, then 0
  // because the thread is already running and the count does not go below zero.
  EXPECT_EQ(ResumeThread(thread), 1u);
  EXPECT_EQ(ResumeThread(thread), 0u) << "running already";
  EXPECT_EQ(ExitCodeOf(thread), STILL_ACTIVE) << "it waits for the event";
  EXPECT_TRUE(SetEvent(waiter.go));
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(waiter.threadId, id);
  EXPECT_EQ(ExitCodeOf(thread), 42u);
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "stays signalled";
  EXPECT_TRUE(CloseHandle(thread));
  EXPECT_TRUE(CloseHandle(waiter.go));
}

TEST_F(ThreadTest, ADuplicateKeepsTheThreadsObjectAfterTheOtherHandlesAreClosed) {
  Waiter waiter;
  waiter.go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE thread = CreateThread(nullptr, 0, WaitThenEnd, &waiter, CREATE_SUSPENDED, nullptr);
  HANDLE kept = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &kept, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  EXPECT_NE(kept, thread);
  EXPECT_EQ(ResumeThread(kept), 1u) << "the same thread";
  HANDLE moved = nullptr;
  // DUPLICATE_CLOSE_SOURCE closes the original handle as part of the copy, so the CloseHandle that
  // follows must fail.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &moved, 0, FALSE,
                              DUPLICATE_SAME_ACCESS | DUPLICATE_CLOSE_SOURCE));
  // Clears the last error so the check below sees only what CloseHandle wrote.
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(thread)) << "closed by the duplication";
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // Closing handles does not stop the thread; the last one outlives it.
  EXPECT_TRUE(CloseHandle(moved));
  // Only kept is left open here. The wait through it shows that the thread object, and its exit
  // code, outlive the closing of the other two handles.
  SetEvent(waiter.go);
  EXPECT_EQ(WaitForSingleObject(kept, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(ExitCodeOf(kept), 42u);
  EXPECT_TRUE(CloseHandle(kept));
  CloseHandle(waiter.go);
}

TEST_F(ThreadTest, AThreadWhoseHandlesAreAllClosedRunsToItsEnd) {
  // A lambda with no captures is needed to convert to a thread routine pointer, so it reaches its
  // state through statics. Resetting ended keeps repeated runs of the test apart.
  static std::atomic<bool> ended{false};
  ended = false;
  const HANDLE go = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  const HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  static HANDLE events[2];
  events[0] = go;
  events[1] = done;
  const HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID) -> DWORD {
        WaitForSingleObject(events[0], INFINITE);
        ended = true;
        SetEvent(events[1]);
        return 0;
      },
      nullptr, 0, nullptr);
  // The only handle to the thread is closed before it can finish. The done event is the only way
  // left to see that it ran to its end.
  EXPECT_TRUE(CloseHandle(thread));
  SetEvent(go);
  EXPECT_EQ(WaitForSingleObject(done, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(ended);
  CloseHandle(go);
  CloseHandle(done);
}

// Take an automatic event created set: the first poll succeeds and clears it, SetEvent sets it
// again, the second poll clears it again, and the third poll times out.
TEST_F(ThreadTest, EventsResetAsTheyWereMade) {
  struct Case {
    const char* name;
    BOOL manualReset;
    BOOL initialState;
    std::vector<DWORD> twoPolls;  // after the initial state, then after SetEvent
  };
  const Case cases[] = {
      {"automatic, clear", FALSE, FALSE, {WAIT_TIMEOUT, WAIT_OBJECT_0}},
      {"automatic, set", FALSE, TRUE, {WAIT_OBJECT_0, WAIT_OBJECT_0}},
      {"manual, clear", TRUE, FALSE, {WAIT_TIMEOUT, WAIT_OBJECT_0}},
      {"manual, set", TRUE, TRUE, {WAIT_OBJECT_0, WAIT_OBJECT_0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HANDLE event = CreateEventW(nullptr, c.manualReset, c.initialState, nullptr);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), c.twoPolls[0]);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), c.twoPolls[1]);
    // A successful wait clears an automatic event; a manual one stays set until reset.
    EXPECT_EQ(WaitForSingleObject(event, 0), c.manualReset ? WAIT_OBJECT_0 : WAIT_TIMEOUT);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(event));
  }
}

// The event is automatic and starts clear, so the second wait times out and must advance the
// pinned clock by exactly its 50 ms.
TEST_F(ThreadTest, TimedWaitsPassTheirTimeOnThePinnedClock) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64(), start) << "a poll takes no time";
  EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64(), start + 50);
  SetEvent(event);
  EXPECT_EQ(WaitForSingleObject(event, 50), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64(), start + 50) << "a set event ends the wait at once";
  CloseHandle(event);
}

TEST_F(ThreadTest, HandlesOfOtherKindsFail) {
  const HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  struct Case {
    const char* name;
    // Each case returns true when its call reports failure. The loop then checks that every
    // failure sets ERROR_INVALID_HANDLE.
    std::function<bool()> fails;
  };
  const Case cases[] = {
      {"ResumeThread on an event", [&] { return ResumeThread(event) == static_cast<DWORD>(-1); }},
      {"GetExitCodeThread on an event",
       [&] {
         DWORD code = 0;
         return !GetExitCodeThread(event, &code);
       }},
      {"SetEvent on junk", [] { return !SetEvent(kJunk); }},
      {"ResetEvent on junk", [] { return !ResetEvent(kJunk); }},
      {"WaitForSingleObject on junk", [] { return WaitForSingleObject(kJunk, 0) == WAIT_FAILED; }},
      {"DuplicateHandle of junk",
       [] {
         HANDLE out = nullptr;
         return !DuplicateHandle(GetCurrentProcess(), kJunk, GetCurrentProcess(), &out, 0, FALSE,
                                 DUPLICATE_SAME_ACCESS);
       }},
      {"DuplicateHandle into another process",
       [&] {
         HANDLE out = nullptr;
         // Here the event is valid and the target process argument is the junk handle.
         return !DuplicateHandle(GetCurrentProcess(), event, kJunk, &out, 0, FALSE,
                                 DUPLICATE_SAME_ACCESS);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last error is reset before each case, so an error left by an earlier case cannot satisfy
    // the check.
    SetLastError(0);
    EXPECT_TRUE(c.fails());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  }
  CloseHandle(event);
}

// ---------------------------------------------------------------------------
// A modal dialog and its worker, as a progress dialog runs one: the dialog starts the worker
// suspended, keeps a duplicate of its handle and resumes it. The worker reports each round with a
// sent message, pauses, and stops at the first round that finds the cancel event set; then it posts
// that it is done, and the dialog waits for its end in 500 ms steps before it closes.

constexpr UINT kStatus = WM_USER + 1;
constexpr UINT kDone = WM_USER + 2;
constexpr int kRounds = 3;
constexpr DWORD kPause = 48;

// The state that the test, the dialog procedure and the worker share for one run. It is reached
// through current because DialogBoxParamW is given 0 as its parameter.
struct WorkerRun {
  HWND dialog = nullptr;
  HANDLE cancel = nullptr;
  HANDLE worker = nullptr;
  int cancelSeenAt = 0;          // the worker's round that found the event set, 0 for none
  std::vector<std::string> log;  // written on the dialog's thread only
};
// Set by the test before the dialog opens and cleared after it. ProgressProc dereferences it for
// every message, so it must be valid whenever the dialog exists.
WorkerRun* current = nullptr;

DWORD WINAPI Worker(LPVOID parameter) {
  auto* run = static_cast<WorkerRun*>(parameter);
  for (int round = 1; round <= kRounds; ++round) {
    // SendMessageW blocks until the dialog thread has handled kStatus. That keeps each "status"
    // entry ahead of anything the user does in the pause that follows.
    SendMessageW(run->dialog, kStatus, static_cast<WPARAM>(round), 0);
    Sleep(kPause);
    // The cancel event is checked only after the pause. A click made during round 2's pause is
    // therefore seen as round 2, and no round 3 is reported.
    if (WaitForSingleObject(run->cancel, 0) == WAIT_OBJECT_0) {
      run->cancelSeenAt = round;
      break;
    }
  }
  // Posted rather than sent, so the dialog handles it from its queue after the worker has moved on
  // to return 7, its exit code.
  PostMessageW(run->dialog, kDone, 0, 0);
  return 7;
}

INT_PTR CALLBACK ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  WorkerRun& run = *current;
  switch (message) {
    case WM_INITDIALOG: {
      run.dialog = dialog;
      // The worker is created suspended so that the duplicate in run.worker exists before it can
      // run. The original handle is closed right after resuming, and run.worker stays valid until
      // kDone.
      const HANDLE thread = CreateThread(nullptr, 0, Worker, &run, CREATE_SUSPENDED, nullptr);
      DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), &run.worker, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
      ResumeThread(thread);
      CloseHandle(thread);
      return TRUE;
    }
    case kStatus:
      run.log.push_back("status " + std::to_string(wParam));
      return TRUE;
    case kDone: {
      DWORD code = 0;
      while (GetExitCodeThread(run.worker, &code) && code == STILL_ACTIVE) Sleep(500);
      run.log.push_back("done " + std::to_string(code));
      CloseHandle(run.worker);
      EndDialog(dialog, IDOK);
      return TRUE;
    }
    case WM_COMMAND:
      // In this dialog the IDC_OPEN_MODAL button acts as the cancel button. Only a click
      // notification sets the event.
      if (LOWORD(wParam) == IDC_OPEN_MODAL && HIWORD(wParam) == BN_CLICKED) {
        run.log.push_back("cancel");
        SetEvent(run.cancel);
      }
      return TRUE;
    default:
      return FALSE;
  }
}

TEST_F(ThreadTest, TheUserActsInTheWorkersPausesOneStepAtATime) {
  // The run is repeated to catch orderings that depend on thread timing. It stops at the first
  // failing attempt so one fault is not reported 50 times.
  for (int attempt = 0; attempt < 50; ++attempt) {
    SCOPED_TRACE("attempt " + std::to_string(attempt));
    WorkerRun run;
    current = &run;
    // An automatic event, so the worker's successful poll also clears it.
    run.cancel = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    const ULONGLONG start = GetTickCount64();
    // The first step looks at the dialog in the first pause; the click comes in the second.
    xjsim::ui::Start(xjsim::ui::Script()
                         .Call([&run] { run.log.push_back("user looks"); })
                         .Click(IDC_OPEN_MODAL));
    EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, ProgressProc, 0),
              IDOK);
    // The user's click comes in the second pause, so round 2 is the round that finds the event
    // set.
    EXPECT_EQ(run.cancelSeenAt, 2);
    EXPECT_EQ(run.log,
              (std::vector<std::string>{"status 1", "user looks", "status 2", "cancel", "done 7"}));
    // Two rounds ran, each with one Sleep(kPause): 2 × 48 = 96 ms on the pinned clock, and nothing
    // else may add to it.
    EXPECT_EQ(GetTickCount64() - start, 2 * kPause) << "no time passes but the pauses";
    CloseHandle(run.cancel);
    current = nullptr;
    if (HasFailure()) break;
  }
}

}  // namespace
