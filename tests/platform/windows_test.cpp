// The window manager: windows and their relations, the order in which a thread's queue hands out
// messages (sent before posted, paint and timers only when idle, WM_QUIT), timers on the pinned
// clock, focus, visibility and geometry.
#include <thread>

#include "platform/simulation.h"
#include "support/ui_fixture.h"

namespace {

// Private message numbers that only RecordingProc handles.
constexpr UINT kOuter = WM_USER + 1;
constexpr UINT kNested = WM_USER + 2;
constexpr UINT kPosted = WM_USER + 3;

// Shared log of what RecordingProc saw. SetUp clears it, and some tests clear it again after setup
// calls.
std::vector<std::string> seen;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kOuter:
      seen.push_back("outer begins");
      // Posting before sending shows the difference between the two: the send runs the handler at
      // once, while the post waits in the queue until it is pumped.
      PostMessageW(hwnd, kPosted, 0, 0);
      SendMessageW(hwnd, kNested, 0, 0);
      seen.push_back("outer ends");
      return 0;
    case kNested:
      seen.push_back("nested");
      // This return value comes back to the sender, which the cross-thread test checks.
      return 7;
    case kPosted:
      seen.push_back("posted");
      return 0;
    case WM_PAINT:
      seen.push_back("paint");
      // WM_PAINT is recorded and then handed to DefWindowProcW.
      break;
    case WM_TIMER:
      seen.push_back("timer " + std::to_string(wParam) + " at " + std::to_string(GetTickCount()));
      return 0;
    case WM_DESTROY:
    case WM_NCDESTROY:
      // DescribeMessage names a window by its id, or by its class when the id is 0, as in "5
      // WM_DESTROY".
      seen.push_back(xjsim::ui::DescribeMessage(hwnd, message, wParam, lParam));
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      seen.push_back(xjsim::ui::DescribeMessage(hwnd, message, wParam, lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class WindowTest : public xjtest::UiTest {
 protected:
  // The fixture loads the dialogs test module.
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }

  void SetUp() override {
    UiTest::SetUp();
    seen.clear();
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = RecordingProc;
    cls.lpszClassName = u"XjRecording";
    // The class is registered for each test and unregistered after the base teardown, once its
    // windows are gone.
    RegisterClassExW(&cls);
  }

  void TearDown() override {
    UiTest::TearDown();
    UnregisterClassW(u"XjRecording", nullptr);
  }

  // Every window gets the same rectangle, 10,20 with size 200x100. A child's id goes in through
  // the menu parameter, which GetDlgItem finds again.
  static HWND Make(DWORD style, HWND parent = nullptr, int id = 0) {
    return CreateWindowExW(0, u"XjRecording", u"w", style, 10, 20, 200, 100, parent,
                           reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
  }

  // Takes every message that is pending now, as a loop would.
  static void Pump() {
    // PeekMessageW with PM_REMOVE returns FALSE once the queue is empty, so the loop never blocks.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
};

TEST_F(WindowTest, SentMessageRunsNestedPostedOneAfterTheHandler) {
  const HWND window = Make(WS_OVERLAPPED);
  // Clearing the update region keeps a WM_PAINT out of the pump, so the last entry of seen can
  // only be the posted message.
  ValidateRect(window, nullptr);
  EXPECT_EQ(SendMessageW(window, kOuter, 0, 0), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"outer begins", "nested", "outer ends"}));
  Pump();
  EXPECT_EQ(seen.back(), "posted");
}

TEST_F(WindowTest, PaintAndTimersComeOnlyWhenNothingIsPosted) {
  // With the clock pinned, Sleep and GetTickCount follow the simulated clock and never wait for
  // real time.
  SYSTEMTIME start{2026, 3, 0, 4, 5, 6, 7, 0};
  ASSERT_TRUE(xjsim::PinClock(&start));
  const HWND window = Make(WS_OVERLAPPED | WS_VISIBLE);
  ASSERT_EQ(SetTimer(window, 1, 400, nullptr), 1u);
  // Sleeping the full period makes the timer due before the message is posted.
  Sleep(400);
  PostMessageW(window, kPosted, 0, 0);
  MSG message;
  std::vector<UINT> order;
  // Although the timer was due first, the posted message comes first. Then comes the paint of the
  // visible, unvalidated window, and the timer only after that.
  for (int i = 0; i < 3 && GetMessageW(&message, nullptr, 0, 0); ++i) {
    order.push_back(message.message);
    DispatchMessageW(&message);
  }
  EXPECT_EQ(order, (std::vector<UINT>{kPosted, WM_PAINT, WM_TIMER}));
  // Three messages were taken and nothing more is pending.
  EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) << "one WM_TIMER per period";
  KillTimer(window, 1);
}

TEST_F(WindowTest, TimersRunOnThePinnedClockWithoutWaiting) {
  SYSTEMTIME start{2026, 3, 0, 4, 5, 6, 7, 0};
  ASSERT_TRUE(xjsim::PinClock(&start));
  const HWND window = Make(WS_OVERLAPPED);
  ValidateRect(window, nullptr);
  // The tick count is taken before SetTimer. Each GetMessageW with nothing pending moves the
  // pinned clock to the next due time, so the timer fires at t0 + 400, + 800 and + 1200.
  const DWORD t0 = GetTickCount();
  SetTimer(window, 7, 400, nullptr);
  MSG message;
  for (int i = 0; i < 3 && GetMessageW(&message, nullptr, 0, 0); ++i) DispatchMessageW(&message);
  EXPECT_EQ(seen, (std::vector<std::string>{"timer 7 at " + std::to_string(t0 + 400),
                                            "timer 7 at " + std::to_string(t0 + 800),
                                            "timer 7 at " + std::to_string(t0 + 1200)}));
  EXPECT_TRUE(KillTimer(window, 7));
  // The first KillTimer removed the timer, so the second finds none and fails.
  EXPECT_FALSE(KillTimer(window, 7));
}

TEST_F(WindowTest, QuitEndsTheLoopAfterThePostedMessages) {
  const HWND window = Make(WS_OVERLAPPED);
  ValidateRect(window, nullptr);
  // WM_QUIT is posted before the other message but is delivered only once nothing else is posted,
  // and its exit code arrives in wParam.
  PostQuitMessage(3);
  PostMessageW(window, kPosted, 0, 0);
  MSG message;
  EXPECT_TRUE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, kPosted);
  EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_EQ(EventsStartingWith("PostQuitMessage"), std::vector<std::string>{"PostQuitMessage 3"});
}

TEST_F(WindowTest, ALoopWithNothingToComeEndsWithAScriptError) {
  MSG message;
  // With no message, timer or paint to come, GetMessageW returns FALSE and records a script error
  // instead of blocking.
  EXPECT_FALSE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(xjsim::ui::ScriptErrors(),
            std::vector<std::string>{"step 1: nothing to do while the message loop waits "
                                     "for input"});
  // Reset clears the recorded error that this test causes on purpose.
  xjsim::ui::Reset();
}

TEST_F(WindowTest, SendFromAnotherThreadWaitsUntilTheOwnerHandledIt) {
  const HWND window = Make(WS_OVERLAPPED);
  ValidateRect(window, nullptr);
  LRESULT result = 0;
  // The worker's SendMessageW only returns after the owner thread has handled the message.
  std::thread worker([&] {
    result = SendMessageW(window, kNested, 0, 0);
    PostMessageW(window, kPosted, 0, 0);
  });
  MSG message;
  // The sent message is handled inside the queue calls, never returned by them.
  while (seen.empty()) {
    // A sent message is dispatched inside PeekMessageW, so even a filter for exactly kNested never
    // hands it back. The loop spins until the handler has run.
    EXPECT_FALSE(PeekMessageW(&message, nullptr, kNested, kNested, PM_REMOVE));
    std::this_thread::yield();
  }
  // The worker posts once its send has returned; the loop does not wait for other threads, so
  // the post must be in the queue before the loop asks for it.
  worker.join();
  ASSERT_TRUE(GetMessageW(&message, nullptr, 0, 0));
  EXPECT_EQ(message.message, kPosted);
  EXPECT_EQ(result, 7);
  // Only "nested" was recorded: the posted message was fetched but never dispatched.
  EXPECT_EQ(seen, std::vector<std::string>{"nested"});
}

TEST_F(WindowTest, DestroyingSendsDestroyToParentThenChildren) {
  const HWND parent = Make(WS_OVERLAPPED);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, parent, 5);
  EXPECT_EQ(GetParent(child), parent);
  EXPECT_EQ(GetDlgItem(parent, 5), child);
  // Focus is put on the child so the test can show that destroying it leaves no focus.
  SetFocus(child);
  seen.clear();
  EXPECT_TRUE(DestroyWindow(parent));
  // WM_DESTROY goes parent first, then child; WM_NCDESTROY goes child first, then parent.
  EXPECT_EQ(seen, (std::vector<std::string>{"XjRecording WM_DESTROY", "5 WM_DESTROY",
                                            "5 WM_NCDESTROY", "XjRecording WM_NCDESTROY"}));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, JunkHandlesFailWithTheWindowError) {
  // A handle value that no window of this test was given.
  const HWND junk = reinterpret_cast<HWND>(static_cast<LONG_PTR>(0x1234));
  SetLastError(0);
  EXPECT_EQ(SendMessageW(junk, WM_NULL, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_FALSE(ShowWindow(junk, SW_SHOW));
  EXPECT_FALSE(IsWindowVisible(junk));
  EXPECT_EQ(GetDlgItem(junk, 1), nullptr);
}

TEST_F(WindowTest, ChildrenOfAHiddenParentAreNotVisible) {
  const HWND parent = Make(WS_OVERLAPPED);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, parent, 5);
  // The child has WS_VISIBLE but its parent is hidden; visibility needs the whole chain to be
  // visible.
  EXPECT_FALSE(IsWindowVisible(child));
  ShowWindow(parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(child));
  ShowWindow(child, SW_HIDE);
  EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(WindowTest, FocusMovesWithKillBeforeSet) {
  const HWND parent = Make(WS_OVERLAPPED | WS_VISIBLE);
  const HWND first = Make(WS_CHILD | WS_VISIBLE, parent, 1);
  const HWND second = Make(WS_CHILD | WS_VISIBLE, parent, 2);
  SetFocus(first);
  seen.clear();
  EXPECT_EQ(SetFocus(second), first);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 WM_KILLFOCUS", "2 WM_SETFOCUS"}));
  EXPECT_EQ(GetFocus(), second);
}

TEST_F(WindowTest, GeometryFollowsTheRectangles) {
  const HWND parent = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE);
  const HWND child = Make(WS_CHILD | WS_VISIBLE, parent, 9);
  RECT client{};
  GetClientRect(parent, &client);
  // A caption of 23 and borders of 3 pixels at 96 dpi.
  EXPECT_EQ(client.right, 200 - 6);
  // 100 minus 23 for the caption and 3 each for the top and bottom border leaves 71.
  EXPECT_EQ(client.bottom, 100 - 29);
  RECT onScreen{};
  GetWindowRect(child, &onScreen);
  // The child's screen position is the parent's x of 10 plus the left border of 3 plus the child's
  // own x of 10. The top adds the top border and caption, 3 + 23 = 26.
  EXPECT_EQ(onScreen.left, 10 + 3 + 10);
  EXPECT_EQ(onScreen.top, 20 + 26 + 20);
  POINT point{onScreen.left, onScreen.top};
  ScreenToClient(parent, &point);
  EXPECT_EQ(point.x, 10);
  EXPECT_EQ(point.y, 20);
  // Clearing the events leaves only the move of the child to compare.
  xjsim::ui::ClearEvents();
  EXPECT_TRUE(SetWindowPos(child, nullptr, 15, 70, 100, 21, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(EventsStartingWith("SetWindowPos"),
            std::vector<std::string>{"SetWindowPos id=9 x=15 y=70 w=100 h=21"});
}

struct DpiCase {
  const char* name;
  int dpi;
  LONG baseX;
  LONG baseY;
};

// Combines the window fixture with one DPI per instance.
class DialogUnitTest : public WindowTest, public ::testing::WithParamInterface<DpiCase> {};

TEST_P(DialogUnitTest, BaseUnitsScaleWithTheScreen) {
  const DpiCase& c = GetParam();
  ASSERT_TRUE(xjsim::ui::SetScreenDpi(c.dpi));
  EXPECT_EQ(GetDeviceCaps(GetDC(nullptr), LOGPIXELSX), c.dpi);
  EXPECT_EQ(LOWORD(GetDialogBaseUnits()), c.baseX);
  EXPECT_EQ(HIWORD(GetDialogBaseUnits()), c.baseY);
  const HWND window = Make(WS_OVERLAPPED);
  // MapDialogRect scales x by baseX/4 and y by baseY/8. At 96 dpi that maps 4,8,40,16 to
  // 6,13,60,26, which is one, one, ten and two base units.
  RECT rect{4, 8, 40, 16};
  ASSERT_TRUE(MapDialogRect(window, &rect));
  EXPECT_EQ(rect.left, c.baseX);
  EXPECT_EQ(rect.top, c.baseY);
  EXPECT_EQ(rect.right, c.baseX * 10);
  EXPECT_EQ(rect.bottom, c.baseY * 2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DialogUnitTest,
    ::testing::Values(DpiCase{.name = "Dpi96", .dpi = 96, .baseX = 6, .baseY = 13},
                      DpiCase{.name = "Dpi120", .dpi = 120, .baseX = 8, .baseY = 16},
                      DpiCase{.name = "Dpi144", .dpi = 144, .baseX = 9, .baseY = 20},
                      DpiCase{.name = "Dpi192", .dpi = 192, .baseX = 12, .baseY = 26}),
    [](const auto& info) { return std::string(info.param.name); });

// HTML help is recorded; only a topic of a file that exists answers with a help window.
TEST_F(WindowTest, HtmlHelpIsRecordedAndOpensOnlyAnExistingFile) {
  // An empty .chm file is enough for the existing-file case.
  ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\Help", nullptr), ERROR_SUCCESS);
  HANDLE file = CreateFileW(u"C:\\Help\\driver.chm", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  xjsim::ui::ClearEvents();
  EXPECT_NE(HtmlHelpW(nullptr, u"C:\\Help\\driver.chm", HH_HELP_CONTEXT, 1101), nullptr);
  EXPECT_EQ(HtmlHelpW(nullptr, u"C:\\Help\\missing.chm", HH_HELP_CONTEXT, 7), nullptr);
  EXPECT_EQ(HtmlHelpW(nullptr, nullptr, HH_CLOSE_ALL, 0), nullptr);
  // All three calls are recorded, the ones that fail as well. The close-all call, which has no
  // file, shows no file part.
  EXPECT_EQ(EventsStartingWith("HtmlHelpW"),
            (std::vector<std::string>{"HtmlHelpW command=15 data=1101 file=C:\\Help\\driver.chm",
                                      "HtmlHelpW command=15 data=7 file=C:\\Help\\missing.chm",
                                      "HtmlHelpW command=18 data=0"}));
}

}  // namespace
