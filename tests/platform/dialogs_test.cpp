// Dialogs made from the fixture templates: controls in template order at their dialog-unit
// places, WM_INITDIALOG, the result rules of the dialog procedure, modal loops with EndDialog
// (also during WM_INITDIALOG), the dialog keyboard, and a scripted user serving nested dialogs.
#include "dialog_ids.h"
#include "support/ui_fixture.h"

namespace {

// Events logged by the two dialog procedures in order. SetUp clears it, but the test body does not
// between two modal runs.
std::vector<std::string> calls;
// lParam of the last WM_INITDIALOG, so tests can check the creation parameter arrived.
LPARAM initParam = 0;
// When set, FixtureProc calls EndDialog with endValue during WM_INITDIALOG.
bool endInInit = false;
INT_PTR endValue = 0;

// OK logs the edit text and ends with 5, and Cancel ends with IDCANCEL. Everything else returns
// FALSE for default handling.
INT_PTR CALLBACK ModalProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    calls.push_back("modal init");
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    WCHAR text[32];
    // Text longer than 31 characters would be cut to fit the buffer.
    GetDlgItemTextW(dialog, IDC_MODAL_EDIT, text, 32);
    calls.push_back("modal OK with " + xjtest::Narrow(text));
    EndDialog(dialog, 5);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
    return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK FixtureProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initParam = lParam;
      // wParam is the control that receives the focus, so the entry names that control's ID.
      calls.push_back("init with " + std::to_string(GetDlgCtrlID(reinterpret_cast<HWND>(wParam))));
      // DWLP_USER keeps the creation parameter, 42 for both Modeless and Modal.
      SetWindowLongPtrW(dialog, DWLP_USER, lParam);
      // It still returns TRUE. The tests expect the value to be returned and the dialog never to
      // be shown.
      if (endInInit) EndDialog(dialog, endValue);
      return TRUE;
    // Logs visibility changes and returns FALSE, so the default handling still runs.
    case WM_SHOWWINDOW:
      calls.push_back(wParam ? "shown" : "hidden");
      return FALSE;
    case WM_USER + 5:
      // Most messages take their result from DWLP_MSGRESULT when the procedure returns TRUE, so
      // SendMessageW yields 77.
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 77);
      return TRUE;
    case WM_CTLCOLORDLG:
      // WM_CTLCOLORDLG is one of the messages whose procedure return value is the result itself.
      return 0x1234;
    case WM_HELP:
      // lParam of WM_HELP points to a HELPINFO. The logged iCtrlId is the control that had focus.
      calls.push_back("help for " +
                      std::to_string(reinterpret_cast<const HELPINFO*>(lParam)->iCtrlId));
      return TRUE;
    case WM_COMMAND:
      // Only button clicks are handled. Other commands fall through to the default processing.
      if (HIWORD(wParam) != BN_CLICKED) return FALSE;
      calls.push_back("clicked " + std::to_string(LOWORD(wParam)));
      if (LOWORD(wParam) == IDC_OPEN_MODAL) {
        // The nested dialog is loaded from the module this dialog came from, with this dialog as
        // owner.
        const HMODULE module = reinterpret_cast<HMODULE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
        // DialogBoxParamW returns only after the nested dialog ends. The "modal returned" entry
        // therefore follows the nested dialog's own entries.
        calls.push_back("modal returned " +
                        std::to_string(DialogBoxParamW(module, MAKEINTRESOURCEW(IDD_MODAL), dialog,
                                                       ModalProc, 0)));
      } else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
        // OK ends with 1 and Cancel with 2, the IDs seen in "clicked 1" and "clicked 2".
        EndDialog(dialog, LOWORD(wParam));
      }
      return TRUE;
    default:
      return FALSE;
  }
}

class DialogTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }

  // The globals are reset so each test sees only its own init parameter and events.
  void SetUp() override {
    UiTest::SetUp();
    calls.clear();
    endInInit = false;
    initParam = 0;
  }

  HWND Modeless() {
    return CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, FixtureProc, 42);
  }

  // The script is queued first because DialogBoxParamW does not return until the dialog ends. Its
  // steps have to act from inside the modal loop.
  INT_PTR Modal(const xjsim::ui::Script& script) {
    xjsim::ui::Start(script);
    return DialogBoxParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, FixtureProc, 42);
  }
};

TEST_F(DialogTest, ControlsComeInTemplateOrderAtTheirDialogUnitPlaces) {
  const HWND dialog = Modeless();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(initParam, 42);
  EXPECT_EQ(GetWindowLongPtrW(dialog, DWLP_USER), 42);
  // WM_INITDIALOG names the first tab stop; returning TRUE gave it the focus.
  EXPECT_EQ(calls.front(), "init with " + std::to_string(IDC_AUTOCHECK));
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_AUTOCHECK));
  const HWND first = GetWindow(dialog, GW_CHILD);
  EXPECT_EQ(GetDlgCtrlID(first), IDC_TITLE);
  EXPECT_EQ(GetDlgCtrlID(GetWindow(first, GW_HWNDNEXT)), IDC_PICTURE);
  // EDITTEXT IDC_EDIT, 10, 32, 80, 12 at 96 dpi: 1.5 pixels a unit across, 1.625 down.
  const xjsim::ui::WindowState edit = xjsim::ui::StateOf(GetDlgItem(dialog, IDC_EDIT));
  // EDITTEXT at 10, 32 with size 80 by 12: 10 × 1.5 = 15, 32 × 1.625 = 52, 80 × 1.5 = 120, and 12
  // × 1.625 = 19.5, which is expected as 20.
  EXPECT_EQ(edit.rect.left, 15);
  EXPECT_EQ(edit.rect.top, 52);
  EXPECT_EQ(edit.rect.right, 15 + 120);
  EXPECT_EQ(edit.rect.bottom, 52 + 20);
  RECT client{};
  GetClientRect(dialog, &client);
  // 480 by 325 pixels correspond to 320 by 200 dialog units at the same factors.
  EXPECT_EQ(client.right, 480);
  EXPECT_EQ(client.bottom, 325);
  EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(dialog, IDC_PICTURE)).imageId, IDI_PICTURE);
}

TEST_F(DialogTest, ResultsGoThroughMsgResultExceptTheDirectOnes) {
  const HWND dialog = Modeless();
  EXPECT_EQ(SendMessageW(dialog, WM_USER + 5, 0, 0), 77);
  EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORDLG, 0, 0), 0x1234);
  // WM_CTLCOLORSTATIC is not handled by FixtureProc, so the default button-face brush comes back.
  EXPECT_EQ(SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, 0),
            reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
  // DM_GETDEFID packs IDOK in the low word and DC_HASDEFID in the high word.
  EXPECT_EQ(SendMessageW(dialog, DM_GETDEFID, 0, 0), MAKELRESULT(IDOK, DC_HASDEFID));
}

struct EndCase {
  const char* name;
  INT_PTR value;
};

class EndInInitTest : public DialogTest, public ::testing::WithParamInterface<EndCase> {};

// The dialog is ended during WM_INITDIALOG. DialogBoxParamW returns the value, the only logged
// call is init (no "shown"), and exactly one EndDialog event records the value.
TEST_P(EndInInitTest, ReturnsTheValueAndIsNeverShown) {
  endInInit = true;
  endValue = GetParam().value;
  EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, FixtureProc, 0),
            GetParam().value);
  EXPECT_EQ(calls, std::vector<std::string>{"init with " + std::to_string(IDC_AUTOCHECK)});
  EXPECT_EQ(EventsStartingWith("EndDialog"),
            std::vector<std::string>{"EndDialog 100 value=" + std::to_string(GetParam().value)});
}

// -1 and 0 are included because they must come back exactly as passed to EndDialog.
INSTANTIATE_TEST_SUITE_P(Values, EndInInitTest,
                         ::testing::Values(EndCase{"Start", 8195}, EndCase{"MinusOne", -1},
                                           EndCase{"Zero", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A missing template fails both ways: the modal call returns -1 with
// ERROR_RESOURCE_NAME_NOT_FOUND, and the modeless call returns null.
TEST_F(DialogTest, AMissingTemplateGivesMinusOne) {
  EXPECT_EQ(DialogBoxParamW(module_, MAKEINTRESOURCEW(IDD_MISSING), nullptr, FixtureProc, 0), -1);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
  EXPECT_EQ(CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_MISSING), nullptr, FixtureProc, 0),
            nullptr);
}

// Click opens the nested modal dialog from inside the outer one's loop, and In moves the later
// steps to it. The Call step checks that the owner is disabled while the nested dialog runs. OK
// ends the nested dialog with 5, then Cancel ends the outer one.
TEST_F(DialogTest, AModalDialogFromAButtonIsServedByTheLaterSteps) {
  HWND owner = nullptr;
  const INT_PTR result = Modal(xjsim::ui::Script()
                                   .Click(IDC_OPEN_MODAL)
                                   .In(IDD_MODAL)
                                   .Call([&] {
                                     owner = GetParent(xjsim::ui::ActiveWindow());
                                     EXPECT_FALSE(IsWindowEnabled(owner));
                                   })
                                   .Type(IDC_MODAL_EDIT, u"abc")
                                   .Click(IDOK)
                                   .Within(IDD_MODAL)
                                   .Expect({.id = IDC_AUTOCHECK, .checked = false})
                                   .Within(IDD_CONTROLS)
                                   .Click(IDCANCEL));
  EXPECT_EQ(result, IDCANCEL);
  // The nested dialog's entries lie between the click that opened it and "modal returned 5".
  EXPECT_EQ(calls,
            (std::vector<std::string>{"init with " + std::to_string(IDC_AUTOCHECK), "shown",
                                      "clicked " + std::to_string(IDC_OPEN_MODAL), "modal init",
                                      "modal OK with abc", "modal returned 5", "clicked 2"}));
  EXPECT_NE(owner, nullptr);
}

TEST_F(DialogTest, AStepOnADisabledControlFailsAndCancelsTheDialog) {
  // The failing step cancels the dialog and drops the rest of the script, so the Click(IDOK) never
  // runs.
  EXPECT_EQ(Modal(xjsim::ui::Script().Click(IDC_DISABLED_BUTTON).Click(IDOK)), IDCANCEL);
  EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>{"step 1: 204 is disabled"});
  EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
  // Clears the recorded script errors so later tests start clean.
  xjsim::ui::Reset();
}

// Step numbers continue across the two runs until Reset, so the second failure reads "step 2".
TEST_F(DialogTest, AStepOnAHiddenOrMissingControlFails) {
  EXPECT_EQ(Modal(xjsim::ui::Script().Click(IDC_HIDDEN_BUTTON)), IDCANCEL);
  EXPECT_EQ(Modal(xjsim::ui::Script().Click(999)), IDCANCEL);
  EXPECT_EQ(
      xjsim::ui::ScriptErrors(),
      (std::vector<std::string>{"step 1: 203 is hidden", "step 2: dialog 100 has no control 999"}));
  xjsim::ui::Reset();
}

TEST_F(DialogTest, AnExhaustedScriptCancelsTheWaitingDialog) {
  // After the one step, the dialog still waits for input. The empty script counts as a failing
  // step 2 and cancels the dialog.
  EXPECT_EQ(Modal(xjsim::ui::Script().Check(IDC_AUTOCHECK, true)), IDCANCEL);
  EXPECT_EQ(xjsim::ui::ScriptErrors(),
            std::vector<std::string>{"step 2: nothing to do while dialog 100 waits for input"});
  xjsim::ui::Reset();
}

TEST_F(DialogTest, QuitEndsTheModalLoopAndIsPostedAgain) {
  // The modal loop ends with 0 on WM_QUIT and posts the quit again, with exit code 4, for the
  // caller's loop.
  EXPECT_EQ(Modal(xjsim::ui::Script().Call([] { PostQuitMessage(4); })), 0);
  EXPECT_EQ(EventsStartingWith("dialog"), std::vector<std::string>{"dialog 100 closed by WM_QUIT"});
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, WM_QUIT);
  EXPECT_EQ(message.wParam, 4u);
}

TEST_F(DialogTest, TabVisitsTheVisibleEnabledTabStopsAndSelectsEditText) {
  const HWND dialog = Modeless();
  ShowWindow(dialog, SW_SHOW);
  SetDlgItemTextW(dialog, IDC_EDIT, u"160");
  std::vector<int> visited;
  xjsim::ui::Script script;
  // Focus starts on IDC_AUTOCHECK from WM_INITDIALOG. Four Tabs and one Shift+Tab record the focus
  // after each key.
  for (int i = 0; i < 4; ++i) {
    script.Key(xjsim::ui::StepKey::Tab).Call([&] { visited.push_back(GetDlgCtrlID(GetFocus())); });
  }
  xjsim::ui::Run(script.Key(xjsim::ui::StepKey::ShiftTab).Call([&] {
    visited.push_back(GetDlgCtrlID(GetFocus()));
  }));
  // The hidden and the disabled buttons are passed over; Shift+Tab goes back.
  EXPECT_EQ(visited, (std::vector<int>{IDC_CHECKBOX, IDC_EDIT, IDC_READONLY_EDIT, IDC_COMBO,
                                       IDC_READONLY_EDIT}));
  // The nonzero start value shows that EM_GETSEL wrote its output. Tabbing into the edit selected
  // all 3 characters of "160".
  DWORD start = 1;
  DWORD end = 0;
  SendDlgItemMessageW(dialog, IDC_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                      reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
}

TEST_F(DialogTest, EnterEscAndF1GoToTheirCommands) {
  // F1 sends WM_HELP for the focused edit. Enter presses the default button, IDOK, which ends the
  // dialog with 1.
  EXPECT_EQ(Modal(xjsim::ui::Script()
                      .Focus(IDC_EDIT)
                      .Key(xjsim::ui::StepKey::F1)
                      .Key(xjsim::ui::StepKey::Enter)),
            IDOK);
  // Esc sends IDCANCEL. The calls from both runs accumulate, and init and "shown" take entries 0
  // and 1.
  EXPECT_EQ(Modal(xjsim::ui::Script().Key(xjsim::ui::StepKey::Esc)), IDCANCEL);
  EXPECT_EQ(calls[2], "help for " + std::to_string(IDC_EDIT));
  EXPECT_EQ(calls[3], "clicked 1");
}

TEST_F(DialogTest, CloseIsCancel) {
  const HWND dialog = Modeless();
  // Drops the init entry, so only what WM_CLOSE causes is left to check.
  calls.clear();
  // WM_CLOSE arrives as an IDCANCEL click, which the procedure logs as "clicked 2".
  SendMessageW(dialog, WM_CLOSE, 0, 0);
  EXPECT_EQ(calls, std::vector<std::string>{"clicked 2"});
}

}  // namespace
