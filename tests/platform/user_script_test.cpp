// The scripted user: its JSON form, when steps run (after what is posted, at the pace of the
// pinned clock), answers of message boxes, expectations, and the events it records.
#include "dialog_ids.h"
#include "platform/simulation.h"
#include "support/ui_fixture.h"

namespace {

// Private message that the click handler posts just before it opens its message box. The first
// test expects its log entry after the box's answer and before the next script step, so a step
// waits until posted messages have been handled.
constexpr UINT kAfterClick = WM_USER + 9;

// Log shared by the dialog procedure and the tests' Call steps. It is global because the procedure
// is a plain function that cannot capture a fixture, and SetUp clears it so each test starts from
// an empty log.
std::vector<std::string> seen;
// Counts WM_TIMER messages from the 400 ms timer set at WM_INITDIALOG. SetUp zeroes it, so the
// Wait test can read an exact count.
int timerTicks = 0;

// Dialog procedure for the fixture dialog. It returns TRUE for the messages it handles and FALSE
// for all others, so those others get the default dialog handling.
INT_PTR CALLBACK ScriptedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // Timer id 1 fires every 400 ms of the pinned clock, so a 1000 ms wait sees ticks at 400 and
      // 800 and not at 1200.
      SetTimer(dialog, 1, 400, nullptr);
      return TRUE;
    case WM_TIMER:
      ++timerTicks;
      return TRUE;
    case kAfterClick:
      seen.push_back("posted message");
      return TRUE;
    case WM_COMMAND:
      // Only a button click on IDC_OPEN_MODAL reacts. Any other WM_COMMAND is still reported as
      // handled, without side effects.
      if (LOWORD(wParam) == IDC_OPEN_MODAL && HIWORD(wParam) == BN_CLICKED) {
        // Posted before the modal box opens, so it is already queued while the box waits for its
        // answer. The expected order in the first test shows it is handled after MessageBoxW
        // returns.
        PostMessageW(dialog, kAfterClick, 0, 0);
        // MessageBoxW's result is logged as a number: 7 when the script answers IDNO, and 6 when
        // no answer is scripted and the default button is taken.
        seen.push_back("answer " + std::to_string(MessageBoxW(dialog, u"Replace the file?", u"Save",
                                                              MB_YESNO | MB_ICONQUESTION)));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

// Fixture that loads dialogs from XJ_TEST_DIALOGS, resets the shared log and tick count, pins the
// clock, and shows IDD_CONTROLS driven by ScriptedProc.
class UserScriptTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }

  // Base SetUp runs first. Then the globals are reset before the dialog is created, because
  // creating it sends WM_INITDIALOG and starts the timer.
  void SetUp() override {
    UiTest::SetUp();
    seen.clear();
    timerTicks = 0;
    // The fields are in SYSTEMTIME order: year, month, day of week, day, hour, minute, second,
    // milliseconds. With the clock pinned, GetTickCount and timers advance only as the script
    // waits, which keeps the Wait test's numbers exact.
    SYSTEMTIME start{2026, 3, 0, 4, 5, 6, 7, 0};
    ASSERT_TRUE(xjsim::PinClock(&start));
    // Modeless and without an owner, so control returns here and the script alone drives the
    // dialog's messages.
    dialog_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, ScriptedProc, 0);
    ASSERT_NE(dialog_, nullptr);
    // Shown so that the dump reports the dialog as visible and mouse steps have a window on
    // screen.
    ShowWindow(dialog_, SW_SHOW);
  }

  HWND dialog_ = nullptr;
};

// The script clicks, answers the resulting box with IDNO and then runs a Call. The logged type
// 0x24 is MB_YESNO 0x4 combined with MB_ICONQUESTION 0x20.
TEST_F(UserScriptTest, StepsTakeMessageBoxAnswersAndComeAfterPostedMessages) {
  xjsim::ui::Run(xjsim::ui::Script().Click(IDC_OPEN_MODAL).Answer(IDNO).Call([] {
    seen.push_back("next step");
  }));
  EXPECT_EQ(seen, (std::vector<std::string>{"answer 7", "posted message", "next step"}));
  // Only the recorded events whose text begins with the given prefix are compared.
  EXPECT_EQ(EventsStartingWith("MessageBoxW"),
            std::vector<std::string>{"MessageBoxW type=0x24 caption=\"Save\" text=\"Replace the "
                                     "file?\" answer=IDNO"});
}

// With no Answer step, the box takes its default button and an event records that no answer was
// scripted, naming the step that comes next.
TEST_F(UserScriptTest, ABoxWithoutItsAnswerFallsBackAndSaysSo) {
  xjsim::ui::Run(xjsim::ui::Script().Click(IDC_OPEN_MODAL).Call([] {}));
  EXPECT_EQ(seen.front(), "answer 6") << "the default button";
  EXPECT_EQ(EventsStartingWith("MessageBoxW caption"),
            std::vector<std::string>{"MessageBoxW caption=\"Save\" text=\"Replace the file?\" has "
                                     "no scripted answer: step 2 is next"});
}

// Wait(1000) advances the pinned clock by exactly 1000 ms, delivering each due timer on the way.
// The Call reads the tick count only after the whole wait has passed.
TEST_F(UserScriptTest, WaitLetsThePinnedClockRunTimerByTimer) {
  const DWORD start = GetTickCount();
  int ticksAtTheEnd = -1;
  xjsim::ui::Run(xjsim::ui::Script().Wait(1000).Call([&] { ticksAtTheEnd = timerTicks; }));
  EXPECT_EQ(ticksAtTheEnd, 2) << "at 400 and 800 ms";
  // The difference of two DWORD tick counts is unsigned, so the expected value is written as
  // 1000u.
  EXPECT_EQ(GetTickCount() - start, 1000u);
}

// The first expectation holds. The second fails as step 2 (201 is IDC_AUTOCHECK, as the dump test
// shows), and the Click on IDOK after it never runs.
TEST_F(UserScriptTest, AnExpectationThatFailsIsAScriptError) {
  xjsim::ui::Run(xjsim::ui::Script()
                     .Expect({.id = IDC_AUTOCHECK, .visible = true, .checked = false})
                     .Expect({.id = IDC_AUTOCHECK, .checked = true})
                     .Click(IDOK));
  EXPECT_EQ(xjsim::ui::ScriptErrors(),
            std::vector<std::string>{"step 2: 201 checked is false, expected true"});
  EXPECT_EQ(xjsim::ui::PendingSteps(), 0u) << "the steps after a failure are dropped";
  // Reset clears the recorded script errors and leftover steps so that later tests start without
  // them.
  xjsim::ui::Reset();
}

// A host runs its own code between the user's steps as Call steps; messages name the user's steps
// as the script numbers them.
TEST_F(UserScriptTest, CallStepsTakeNoStepNumber) {
  // Counts how many of the three Call steps actually ran.
  int calls = 0;
  const auto count = [&] { ++calls; };
  // Start only queues the steps: five stay pending, and of the numbered ones, Focus is step 1 and
  // Click(999) is step 2.
  xjsim::ui::Start(
      xjsim::ui::Script().Call(count).Focus(IDC_AUTOCHECK).Call(count).Call(count).Click(999));
  EXPECT_EQ(xjsim::ui::PendingSteps(), 5u);
  EXPECT_EQ(xjsim::ui::UnrunStepNumbers(), (std::vector<size_t>{1, 2}));
  // Running an empty script drains the steps queued by Start. All three Calls run, and the Click
  // on the missing control 999 fails under its number, 2.
  xjsim::ui::Run(xjsim::ui::Script());
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(xjsim::ui::ScriptErrors(),
            std::vector<std::string>{"step 2: dialog 100 has no control 999"});
  xjsim::ui::Reset();
}

TEST_F(UserScriptTest, DumpsTheDialogTree) {
  // Two items are added to the drop list so the dump shows each item's text, its item data, and
  // which one is selected.
  SendDlgItemMessageW(dialog_, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Standard"));
  SendDlgItemMessageW(dialog_, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Grafik"));
  // Only item 1 gets data 7, which the dump shows as "=7"; item 0 keeps 0.
  SendDlgItemMessageW(dialog_, IDC_COMBO, CB_SETITEMDATA, 1, 7);
  // Selecting item 1 makes the dump print cursel=1 and mark "Grafik" with an asterisk.
  SendDlgItemMessageW(dialog_, IDC_COMBO, CB_SETCURSEL, 1, 0);
  // CR, LF and quotes in the title check that Dump escapes them as \r, \n and \" inside the quoted
  // text.
  SetDlgItemTextW(dialog_, IDC_TITLE, u"Line 1\r\n\"2\"");
  const std::string dump = xjsim::ui::Dump(dialog_);
  // 320 x 200 units are 480 x 325 pixels; with the frame 486 x 354.
  EXPECT_EQ(dump.substr(0, dump.find('\n')),
            "dialog 100 \"Controls\" visible enabled rect=0,0,486,354");
  // Each control's line is looked up anywhere in the dump, so the order of the lines is not
  // checked.
  for (
      const char* line : {
          "  701 Static center \"Line 1\\r\\n\\\"2\\\"\" visible enabled rect=15,7,315,20\n",
          "  201 Button autocheck \"Automatic\" visible enabled rect=15,26,135,42 unchecked focus\n",
          "  203 Button push \"Hidden\" hidden enabled rect=285,26,360,49\n",
          "  401 ComboBox droplist visible enabled rect=15,81,135,179 cursel=1 items: "
          "\"Standard\"=0 | *\"Grafik\"=7\n",
          "  601 msctls_progress32 visible enabled rect=15,189,315,205 pos=0 range=0-100 step=10\n",
      }) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "in\n" << dump;
  }
}

// The mouse: where the cursor goes and which window hears of it.
std::vector<std::string> dialogHeard;

// Logs wheel and move messages with the point from lParam and the cursor position at the time. It
// returns TRUE only for WM_INITDIALOG, so every other message still goes on to default handling.
INT_PTR CALLBACK MouseProc(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  POINT cursor{};
  GetCursorPos(&cursor);
  const std::string where = " cursor " + std::to_string(cursor.x) + "," + std::to_string(cursor.y);
  // The coordinates are cast to SHORT so that points left of or above the origin stay negative
  // instead of becoming large unsigned numbers.
  const std::string point = std::to_string(static_cast<SHORT>(LOWORD(lParam))) + "," +
                            std::to_string(static_cast<SHORT>(HIWORD(lParam)));
  if (message == WM_MOUSEWHEEL) {
    dialogHeard.push_back("WM_MOUSEWHEEL " + std::to_string(GET_WHEEL_DELTA_WPARAM(wParam)) +
                          " at " + point + where);
  } else if (message == WM_MOUSEMOVE) {
    dialogHeard.push_back("WM_MOUSEMOVE at " + point + where);
  }
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// One mouse scenario: the script to run, what the dialog and the spied controls should hear, and
// where the cursor should end up.
struct MouseCase {
  const char* name;
  xjsim::ui::Script script;
  std::vector<std::string> dialogHeard;    // at the point's screen or client coordinates
  std::vector<std::string> controlsHeard;  // the spied controls' mouse messages
  // Final cursor position in screen coordinates. For example, client point 100,10 lies at 103,36
  // on the screen, offset by the client origin 3,26.
  POINT cursor;
};
// Lets gtest print a failing case by its name rather than as the struct's raw bytes.
void PrintTo(const MouseCase& c, std::ostream* out) { *out << c.name; }

class MouseStepTest : public xjtest::UiTest, public ::testing::WithParamInterface<MouseCase> {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }
};

// The fixture dialog lies at the screen's origin with a frame of 3 pixels and a caption of 23:
// its client area starts at 3,26. A dialog unit is 6/4 pixels across and 13/8 down.
TEST_P(MouseStepTest, TheWindowUnderTheCursorHearsOfIt) {
  // A fresh dialog is created per case, and the log is cleared first so each case compares only
  // its own messages.
  const MouseCase& c = GetParam();
  dialogHeard.clear();
  const HWND dialog =
      CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, MouseProc, 0);
  ASSERT_NE(dialog, nullptr);
  ShowWindow(dialog, SW_SHOW);
  for (int id : {IDC_EDIT, IDC_LIST, IDC_TITLE, IDC_DISABLED_BUTTON, IDC_GROUP})
    xjsim::ui::Spy(GetDlgItem(dialog, id), true);
  xjsim::ui::Run(c.script);
  EXPECT_EQ(dialogHeard, c.dialogHeard);
  std::vector<std::string> controlsHeard;
  // Only event lines containing " WM_MOUSE" count, which keeps the spied controls' mouse messages
  // and drops every other event.
  for (const std::string& line : xjsim::ui::Events()) {
    if (line.find(" WM_MOUSE") != std::string::npos) controlsHeard.push_back(line);
  }
  EXPECT_EQ(controlsHeard, c.controlsHeard);
  POINT cursor{};
  ASSERT_TRUE(GetCursorPos(&cursor));
  EXPECT_EQ(cursor.x, c.cursor.x);
  EXPECT_EQ(cursor.y, c.cursor.y);
}

// Worked examples for the cases below. The edit at client 15,52 plus the default point 5,5 gives
// client 20,57, which is screen 23,83. The dialog itself (id 0) at 5,5 gives screen 8,31. The list
// at client 15,114 plus 2,3 gives screen 20,143.
INSTANTIATE_TEST_SUITE_P(
    Steps, MouseStepTest,
    ::testing::Values(
        // The edit at 10,32 units is at 15,52 in the client area, 18,78 on the screen.
        MouseCase{.name = "WheelOverAnEditReachesTheDialog",
                  .script = xjsim::ui::Script().Wheel(IDC_EDIT, -120),
                  .dialogHeard = {"WM_MOUSEWHEEL -120 at 23,83 cursor 23,83"},
                  .controlsHeard = {"301 WM_MOUSEWHEEL"},
                  .cursor = {23, 83}},
        MouseCase{.name = "WheelOverTheDialogItself",
                  .script = xjsim::ui::Script().Wheel(0, 240, {5, 5}),
                  .dialogHeard = {"WM_MOUSEWHEEL 240 at 8,31 cursor 8,31"},
                  .controlsHeard = {},
                  .cursor = {8, 31}},
        // The list at 10,70 units is at 15,114 in the client area.
        MouseCase{.name = "WheelOverAListStaysWithTheList",
                  .script = xjsim::ui::Script().Wheel(IDC_LIST, -120, {2, 3}),
                  .dialogHeard = {},
                  .controlsHeard = {"501 WM_MOUSEWHEEL"},
                  .cursor = {20, 143}},
        MouseCase{.name = "MoveOverAnEditStaysWithTheEdit",
                  .script = xjsim::ui::Script().Mouse(IDC_EDIT, {5, 5}),
                  .dialogHeard = {},
                  .controlsHeard = {"301 WM_MOUSEMOVE"},
                  .cursor = {23, 83}},
        // The title static covers 15..315 x 7..20 of the client area.
        MouseCase{.name = "MoveOverAPlainStaticReachesTheDialog",
                  .script = xjsim::ui::Script().Mouse(0, {100, 10}),
                  .dialogHeard = {"WM_MOUSEMOVE at 100,10 cursor 103,36"},
                  .controlsHeard = {},
                  .cursor = {103, 36}},
        // The disabled button covers 375..450 x 26..49.
        MouseCase{.name = "MoveOverADisabledButtonReachesTheDialog",
                  .script = xjsim::ui::Script().Mouse(0, {380, 30}),
                  .dialogHeard = {"WM_MOUSEMOVE at 380,30 cursor 383,56"},
                  .controlsHeard = {},
                  .cursor = {383, 56}},
        // The group box covers 330..465 x 179..244.
        MouseCase{.name = "MoveInsideAGroupBoxReachesTheDialog",
                  .script = xjsim::ui::Script().Mouse(0, {340, 200}),
                  .dialogHeard = {"WM_MOUSEMOVE at 340,200 cursor 343,226"},
                  .controlsHeard = {},
                  .cursor = {343, 226}}),
    [](const auto& info) { return std::string(info.param.name); });

// "on" chooses the control, and "at" or the "mouse" value gives the point. Without "on" the id is
// 0, and without "at" the point defaults to 5,5.
TEST(MouseStepJsonTest, ReadsThePointAndTheControl) {
  const xjsim::ui::ParsedScript parsed = xjsim::ui::ParseScriptJson(
      R"([{"wheel": -120, "at": [7, 9], "on": 6112}, {"wheel": 120}, {"mouse": [3, 4]}])");
  ASSERT_EQ(parsed.error, "");
  ASSERT_EQ(parsed.script.steps.size(), 3u);
  const xjsim::ui::Step& wheel = parsed.script.steps[0];
  EXPECT_EQ(wheel.kind, xjsim::ui::Step::Kind::Wheel);
  EXPECT_EQ(wheel.id, 6112);
  EXPECT_EQ(wheel.delta, -120);
  EXPECT_EQ(wheel.at.x, 7);
  EXPECT_EQ(wheel.at.y, 9);
  EXPECT_EQ(parsed.script.steps[1].id, 0) << "without \"on\": the page itself";
  EXPECT_EQ(parsed.script.steps[1].at.x, 5) << "the default point";
  EXPECT_EQ(parsed.script.steps[2].kind, xjsim::ui::Step::Kind::Mouse);
  EXPECT_EQ(parsed.script.steps[2].at.y, 4);
}

// One parse scenario. The steps field counts the steps read before any error, so a failure at step
// 2 still keeps 1.
struct ParseCase {
  const char* name;
  const char* json;
  const char* error;  // "" when the script is good
  size_t steps;
};
// Lets gtest print a failing parse case by its name.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class ScriptJsonTest : public ::testing::TestWithParam<ParseCase> {};

// A port name and null read from JSON must give the same step kind and file as the builder's Port
// calls. AnswersACall must also report that a Port step answers a call.
TEST(ScriptJsonPortTest, AnswersAPortMonitorsDialogAsTheBuilderDoes) {
  const xjsim::ui::ParsedScript parsed =
      xjsim::ui::ParseScriptJson(R"([{"port": "COM7:"}, {"port": null}])");
  const xjsim::ui::Script built = xjsim::ui::Script().Port(u"COM7:").Port(std::nullopt);
  ASSERT_EQ(parsed.script.steps.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(parsed.script.steps[i].kind, xjsim::ui::Step::Kind::Port);
    EXPECT_EQ(parsed.script.steps[i].kind, built.steps[i].kind);
    EXPECT_EQ(parsed.script.steps[i].file, built.steps[i].file);
  }
  EXPECT_TRUE(xjsim::ui::AnswersACall(xjsim::ui::Step::Kind::Port));
}

// Each case compares the exact error text and the number of steps read.
TEST_P(ScriptJsonTest, ReadsStepsOrNamesTheBadOne) {
  const ParseCase& c = GetParam();
  const xjsim::ui::ParsedScript parsed = xjsim::ui::ParseScriptJson(c.json);
  EXPECT_EQ(parsed.error, c.error);
  EXPECT_EQ(parsed.script.steps.size(), c.steps);
}

// A script is either a bare list of steps or an object with "dpi" and "steps". Parsing stops at
// the first bad step, names it by its number, and keeps the steps read before it. Whole numbers
// outside the int range are rejected with their bounds rather than wrapped.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptJsonTest,
    ::testing::Values(
        ParseCase{.name = "EveryKind",
                  .json = R"({"dpi": 144, "steps": [{"in": 5116}, {"click": 6075}, {"check": 6090,
                      "state": true}, {"type": 6112, "text": "12,5", "paste": true},
                      {"pick": 6221, "text": "Photo", "in": 5116}, {"pick": 6221, "index": 2},
                      {"select": 1002, "indexes": [0, 2]}, {"dblclick": 1041, "index": 0},
                      {"focus": 6110}, {"key": "Shift+Tab"}, {"answer": "IDYES"},
                      {"wait": 30000}, {"notify": 1041, "code": "LBN_SELCANCEL"},
                      {"expect": {"id": 6090, "visible": false, "checked": true, "text": "x",
                      "sel": 1}}]})",
                  .error = "",
                  .steps = 14},
        ParseCase{.name = "BareList", .json = R"([{"click": 1}])", .error = "", .steps = 1},
        ParseCase{.name = "UnknownKey",
                  .json = R"([{"click": 1}, {"clik": 1}])",
                  .error = "step 2: unknown key \"clik\"",
                  .steps = 1},
        ParseCase{.name = "TypeWithoutText",
                  .json = R"([{"type": 5}])",
                  .error = "step 1: \"type\" needs a \"text\"",
                  .steps = 0},
        ParseCase{.name = "UnknownKeyName",
                  .json = R"([{"key": "Space"}])",
                  .error = "step 1: unknown key \"Space\" (Tab, Shift+Tab, Enter, Esc, F1)",
                  .steps = 0},
        ParseCase{.name = "UnknownAnswer",
                  .json = R"([{"answer": "MAYBE"}])",
                  .error = "step 1: unknown answer \"MAYBE\"",
                  .steps = 0},
        ParseCase{.name = "UnknownNotification",
                  .json = R"([{"notify": 5, "code": "XN_FOO"}])",
                  .error = "step 1: unknown notification \"XN_FOO\"",
                  .steps = 0},
        ParseCase{.name = "ColourAndCancel",
                  .json = R"([{"color": "#FF8000"}, {"color": null}])",
                  .error = "",
                  .steps = 2},
        ParseCase{.name = "ColourWithoutItsHash",
                  .json = R"([{"color": "FF8000"}])",
                  .error = "step 1: \"color\" is \"#RRGGBB\" or null",
                  .steps = 0},
        ParseCase{.name = "ColourNotHex",
                  .json = R"([{"color": "#FF80GG"}])",
                  .error = "step 1: \"color\" is \"#RRGGBB\" or null",
                  .steps = 0},
        ParseCase{.name = "FileAndCancel",
                  .json = R"([{"file": "C:\\Users\\anna\\x.bmp"}, {"file": null}])",
                  .error = "",
                  .steps = 2},
        ParseCase{.name = "FileNotAPath",
                  .json = R"([{"file": 5}])",
                  .error = "step 1: \"file\" is a path or null",
                  .steps = 0},
        ParseCase{.name = "FolderAndCancel",
                  .json = R"([{"folder": "C:\\Users\\anna\\Documents"}, {"folder": null}])",
                  .error = "",
                  .steps = 2},
        ParseCase{.name = "FolderNotAPath",
                  .json = R"([{"folder": true}])",
                  .error = "step 1: \"folder\" is a path or null",
                  .steps = 0},
        ParseCase{.name = "PortAndCancel",
                  .json = R"([{"port": "COM7:"}, {"port": null}])",
                  .error = "",
                  .steps = 2},
        ParseCase{.name = "PortNotAName",
                  .json = R"([{"port": 7}])",
                  .error = "step 1: \"port\" is a port name or null",
                  .steps = 0},
        ParseCase{.name = "ShellResults",
                  .json = R"([{"shell": 2}, {"shell": 42}])",
                  .error = "",
                  .steps = 2},
        ParseCase{.name = "ShellResultNotANumber",
                  .json = R"([{"shell": "ERROR_FILE_NOT_FOUND"}])",
                  .error = "step 1: \"shell\" is the shell's result, a number from 0",
                  .steps = 0},
        ParseCase{.name = "ShellResultNegative",
                  .json = R"([{"shell": -1}])",
                  .error = "step 1: \"shell\" is the shell's result, a number from 0",
                  .steps = 0},
        ParseCase{.name = "MouseWheelAndActivation",
                  .json = R"([{"wheel": -120, "at": [5, 5], "on": 6112}, {"mouse": [3, 4],
                      "on": 6112}, {"activate": true}, {"activate": false}])",
                  .error = "",
                  .steps = 4},
        ParseCase{.name = "MouseWithoutItsPoint",
                  .json = R"([{"mouse": 5}])",
                  .error = "step 1: \"mouse\" is [x, y]",
                  .steps = 0},
        ParseCase{.name = "WheelAtHalfAPoint",
                  .json = R"([{"wheel": -120, "at": [5]}])",
                  .error = "step 1: \"at\" is [x, y]",
                  .steps = 0},
        ParseCase{.name = "ActivateNotAFlag",
                  .json = R"([{"activate": 1}])",
                  .error = "step 1: \"activate\" is true or false",
                  .steps = 0},
        ParseCase{.name = "NoAction",
                  .json = R"([{"text": "x"}])",
                  .error = "step 1: no action",
                  .steps = 0},
        ParseCase{.name = "UnknownTopKey",
                  .json = R"({"stepz": []})",
                  .error = "unknown key \"stepz\"",
                  .steps = 0},
        // A text that is no JSON: the library's words with the line and column.
        ParseCase{.name = "NotJson",
                  .json = "[{\"click\": 1},\n {\"click\" 2}]",
                  .error = "not valid JSON: parse error at line 2, column 11: syntax error while "
                           "parsing object separator - unexpected number literal; expected ':'",
                  .steps = 0},
        ParseCase{.name = "NumberOverflow",
                  .json = "[{\"click\": 1},\n {\"wait\": 1e400}]",
                  .error = "not valid JSON: line 2, column 15: number overflow parsing '1e400'",
                  .steps = 0},
        // Whole numbers are ints: 4294967392 is 2^32 + 96, which an int would take as 96.
        ParseCase{.name = "DpiBeyondInt",
                  .json = R"({"dpi": 4294967392, "steps": []})",
                  .error = "\"dpi\" 4294967392 is out of range (-2147483648 to 2147483647)",
                  .steps = 0},
        ParseCase{.name = "ControlIdBeyondInt",
                  .json = R"([{"click": 1}, {"pick": 2147483648, "index": 0}])",
                  .error = "step 2: \"pick\" 2147483648 is out of range (-2147483648 to "
                           "2147483647)",
                  .steps = 1},
        ParseCase{.name = "IndexBelowInt",
                  .json = R"([{"pick": 1105, "index": -2147483649}])",
                  .error = "step 1: \"index\" -2147483649 is out of range (-2147483648 to "
                           "2147483647)",
                  .steps = 0},
        ParseCase{.name = "ListIndexBeyondInt",
                  .json = R"([{"select": 1002, "indexes": [0, 4294967296]}])",
                  .error = "step 1: \"indexes\" 4294967296 is out of range (-2147483648 to "
                           "2147483647)",
                  .steps = 0},
        ParseCase{.name = "ExpectedSelectionBeyondInt",
                  .json = R"([{"expect": {"id": 1105, "sel": 18446744073709551615}}])",
                  .error = "step 1: \"sel\" 18446744073709551615 is out of range (-2147483648 "
                           "to 2147483647)",
                  .steps = 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
