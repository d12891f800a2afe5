// The class library over the window stand-in: message maps driven by the scripted user (a base
// class's entries reached through a derived class), data exchange both ways for each kind, the
// default OK and Cancel, EndDialog during OnInitDialog, a modeless dialog with a timer on the
// pinned clock, the string class, the application object of programs and modules, and threads,
// events and the wait cursor.
#include "platform/class_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "class_library_ids.h"
#include "platform/class_library_sim.h"
#include "platform/sim_spooler.h"
#include "platform/sim_time.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

using xjsim::ui::Script;
using xjtest::Narrow;

// A private message above WM_USER. RecordingDialog posts it from OnApply with wParam 7, so a test
// can see a posted message arrive after the click that caused it.
constexpr UINT kStatusMessage = WM_USER + 5;

// The test program's application object: the program is the module of its dialogs and strings.
CWinApp testApp(u"class library test");

// A dialog that records its handlers' calls; its map takes the Apply button and a status message.
class RecordingDialog : public CDialog {
 public:
  explicit RecordingDialog(UINT templateId) : CDialog(templateId) {}
  // The names of the handlers in the order they ran; the tests compare the whole vector, so both
  // an extra call and a reordering fail.
  std::vector<std::string> calls;

 protected:
  void OnApply() {
    calls.push_back("apply");
    // PostMessage queues the message instead of calling the handler, so "status 7" lands after
    // "apply", once the click handler has returned.
    PostMessage(kStatusMessage, 7, 0);
  }
  LRESULT OnStatus(WPARAM wParam, LPARAM) {
    calls.push_back("status " + std::to_string(wParam));
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

// The map chains to CDialog, so messages without an entry here still get the dialog's default
// handling.
BEGIN_MESSAGE_MAP(RecordingDialog, CDialog)
ON_BN_CLICKED(IDC_APPLY, &RecordingDialog::OnApply)
ON_MESSAGE(kStatusMessage, &RecordingDialog::OnStatus)
END_MESSAGE_MAP()

// The installer-like dialog: its own map entries for the name and the model list, and data
// exchange of every kind. The lists are filled before the members are shown.
class InstallDialog : public RecordingDialog {
 public:
  InstallDialog() : RecordingDialog(IDD_INSTALL) {}

  // The start value also matters elsewhere: Cancel leaves it in place, and GotoDlgCtrl selects its
  // 10 characters.
  CString name = u"XJ Label 1";
  int count = 0;
  int share = BST_UNCHECKED;
  // -1 stands for no selection, the same value the exchange reads back from a list with nothing
  // selected.
  int model = -1;
  CString port;
  int language = -1;
  CListBox models;
  CListBox ports;
  CComboBox languages;
  CEdit nameEdit;

  BOOL OnInitDialog() override {
    calls.push_back("init");
    // Bind the lists first and fill them, then show the members.
    CDataExchange bind(this, FALSE);
    // A FALSE exchange is enough to bind: after these calls the control objects have windows, so
    // AddString below has a list to fill.
    DDX_Control(&bind, IDC_MODELS, models);
    DDX_Control(&bind, IDC_PORTS, ports);
    DDX_Control(&bind, IDC_LANGUAGE, languages);
    for (LPCWSTR text : {u"XJ 300", u"XJ 400", u"XJ 600"}) models.AddString(text);
    for (LPCWSTR text : {u"COM1:", u"LPT1:", u"LPT2:"}) ports.AddString(text);
    for (LPCWSTR text : {u"Deutsch", u"English", u"Español"}) languages.AddString(text);
    // The base OnInitDialog runs after the lists are filled, so an index such as 2 that it shows
    // has an item to select.
    return CDialog::OnInitDialog();
  }

  // One function serves both directions. The controls are bound before any value is exchanged, and
  // IDC_NAME is both bound to nameEdit and exchanged as text.
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, IDC_MODELS, models);
    DDX_Control(pDX, IDC_PORTS, ports);
    DDX_Control(pDX, IDC_LANGUAGE, languages);
    DDX_Control(pDX, IDC_NAME, nameEdit);
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_COUNT, count);
    DDX_Check(pDX, IDC_SHARE, share);
    DDX_LBIndex(pDX, IDC_MODELS, model);
    DDX_LBString(pDX, IDC_PORTS, port);
    DDX_CBIndex(pDX, IDC_LANGUAGE, language);
  }

 protected:
  void OnNameChange() { calls.push_back("name changed"); }
  // The selection is read from the bound list when the notification arrives, so picking item 1
  // records "model 1".
  void OnModelChange() { calls.push_back("model " + std::to_string(models.GetCurSel())); }
  DECLARE_MESSAGE_MAP()
};

// Chaining to RecordingDialog lets the Apply click and the status message reach the base class's
// handlers through an InstallDialog.
BEGIN_MESSAGE_MAP(InstallDialog, RecordingDialog)
ON_EN_CHANGE(IDC_NAME, &InstallDialog::OnNameChange)
ON_LBN_SELCHANGE(IDC_MODELS, &InstallDialog::OnModelChange)
END_MESSAGE_MAP()

// Each test starts on an empty screen and fails on script errors or steps left over.
class ClassLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears the simulated screen and any script; the fixed 96 DPI is what the paint handler later
    // reads through its device context.
    xjsim::ui::Reset();
    xjsim::ui::SetScreenDpi(96);
  }
  void TearDown() override {
    // Each test must finish its script cleanly: any step that failed or was never reached fails
    // the test here.
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
    xjsim::ui::Reset();
  }
};

TEST_F(ClassLibraryTest, MessageMapsTakeTheUsersGesturesInOrder) {
  InstallDialog dialog;
  // The script is handed over before DoModal, and the modal loop carries out its steps; the Cancel
  // click ends the loop.
  xjsim::ui::Start(
      Script().Type(IDC_NAME, u"ab").Pick(IDC_MODELS, 1).Click(IDC_APPLY).Click(IDCANCEL));
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Showing the name in OnInitDialog changes the edit too; each typed character is a change;
  // Apply is the base class's entry; its posted status message comes after the click.
  EXPECT_EQ(dialog.calls,
            (std::vector<std::string>{"init", "name changed", "name changed", "name changed",
                                      "model 1", "apply", "status 7"}));
}

// A dialog with an entry of every other kind of handler the maps take.
class SignatureDialog : public RecordingDialog {
 public:
  SignatureDialog() : RecordingDialog(IDD_INSTALL) {}
  // Loaded once, so the handle returned through WM_QUERYDRAGICON can be compared with this member.
  HCURSOR dragIcon = LoadCursorW(nullptr, IDC_ARROW);

 protected:
  void OnPaint() {
    // CPaintDC wraps the painting of the pending update; its device reports the DPI set in SetUp.
    CPaintDC dc(this);
    calls.push_back("paint dpi=" + std::to_string(dc.GetDeviceCaps(LOGPIXELSX)));
  }
  void OnSysCommand(UINT nID, LPARAM lParam) {
    calls.push_back("syscommand " + std::to_string(nID) + " " + std::to_string(lParam));
    // Forwarding to CDialog keeps the default system-command handling. The test sends 0x10 and 5,
    // which are recorded in decimal as "syscommand 16 5".
    CDialog::OnSysCommand(nID, lParam);
  }
  HCURSOR OnQueryDragIcon() {
    calls.push_back("query drag icon");
    // The cursor travels back as the LRESULT of SendMessage, and the test casts it back to
    // HCURSOR.
    return dragIcon;
  }
  void OnDblclk() { calls.push_back("dblclk"); }
  void OnSetfocus() { calls.push_back("setfocus"); }
  void OnKillfocus() { calls.push_back("killfocus"); }
  void OnSelcancel() { calls.push_back("selcancel"); }
  DECLARE_MESSAGE_MAP()
};

// The ON_WM_ entries bind handlers by their fixed names and signatures; the ON_LBN_ entries also
// name the control whose notification they take.
BEGIN_MESSAGE_MAP(SignatureDialog, RecordingDialog)
ON_WM_PAINT()
ON_WM_SYSCOMMAND()
ON_WM_QUERYDRAGICON()
ON_LBN_DBLCLK(IDC_MODELS, &SignatureDialog::OnDblclk)
ON_LBN_SETFOCUS(IDC_MODELS, &SignatureDialog::OnSetfocus)
ON_LBN_KILLFOCUS(IDC_MODELS, &SignatureDialog::OnKillfocus)
ON_LBN_SELCANCEL(IDC_MODELS, &SignatureDialog::OnSelcancel)
END_MESSAGE_MAP()

TEST_F(ClassLibraryTest, MapEntriesOfEachSignatureGetTheirArguments) {
  SignatureDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_INSTALL));
  dialog.ShowWindow(SW_SHOW);
  // UpdateWindow paints at once, which is why "paint dpi=96" comes first in calls, before any
  // script step.
  dialog.UpdateWindow();
  xjsim::ui::Run(Script()
                     .Focus(IDC_MODELS)
                     .Focus(IDC_NAME)
                     .Notify(IDC_MODELS, LBN_DBLCLK)
                     .Notify(IDC_MODELS, LBN_SELCANCEL));
  dialog.SendMessage(WM_SYSCOMMAND, 0x10, 5);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(dialog.SendMessage(WM_QUERYDRAGICON)), dialog.dragIcon);
  EXPECT_EQ(dialog.calls,
            (std::vector<std::string>{"paint dpi=96", "setfocus", "killfocus", "dblclk",
                                      "selcancel", "syscommand 16 5", "query drag icon"}));
  // A dialog made with Create has no modal loop to end it, so the test destroys its window before
  // the object goes out of scope.
  DestroyWindow(dialog.m_hWnd);
}

// ---------------------------------------------------------------------------
// Data exchange: a member shown in its control, changed by the user, read back.

struct ExchangeCase {
  const char* name;
  // Sets the member after Create's own initialisation has shown the defaults, so the next
  // UpdateData(FALSE) must show the changed value.
  std::function<void(InstallDialog&)> setMember;
  int id;             // the control
  std::string shown;  // its state after UpdateData(FALSE), as Shown describes it
  Script user;
  // Reads the member back as text, so every kind compares as a string.
  std::function<std::string(const InstallDialog&)> member;
  std::string expected;  // the member after UpdateData(TRUE)
};

// Takes the fixture's SetUp and TearDown, so each case's user script must also run without errors
// or leftover steps.
class ExchangeTest : public ClassLibraryTest, public ::testing::WithParamInterface<ExchangeCase> {};

// What a control shows: an edit its text, a check box its state, a list its selection.
std::string Shown(HWND control) {
  xjsim::ui::WindowState state = xjsim::ui::StateOf(control);
  if (state.className == u"Edit") return Narrow(state.text);
  if (state.className == u"Button") return "check=" + std::to_string(state.check);
  // Any class other than Edit or Button counts as a list, so a combo box also reports "sel=".
  return "sel=" + std::to_string(state.curSel);
}

TEST_P(ExchangeTest, WritesThenReadsBack) {
  const ExchangeCase& c = GetParam();
  InstallDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_INSTALL));
  dialog.ShowWindow(SW_SHOW);
  // Order matters: set the member, show it, check the control, let the user change it, then read
  // it back.
  c.setMember(dialog);
  ASSERT_TRUE(dialog.UpdateData(FALSE));
  EXPECT_EQ(Shown(GetDlgItem(dialog.m_hWnd, c.id)), c.shown);
  xjsim::ui::Run(c.user);
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(c.member(dialog), c.expected);
  DestroyWindow(dialog.m_hWnd);
}

std::string Text(const CString& text) { return Narrow(static_cast<LPCWSTR>(text)); }

// Worked cases: the checked box shows check=1 and one click reads back 0; "lpt" selects index 1,
// "LPT1:", the first item it begins, with case ignored; picking index 2 then reads back the full
// "LPT2:".
INSTANTIATE_TEST_SUITE_P(
    Kinds, ExchangeTest,
    ::testing::Values(
        ExchangeCase{.name = "TextString",
                     .setMember = [](InstallDialog& d) { d.name = u"Office"; },
                     .id = IDC_NAME,
                     .shown = "Office",
                     .user = Script().Type(IDC_NAME, u"Lager 2"),
                     .member = [](const InstallDialog& d) { return Text(d.name); },
                     .expected = "Lager 2"},
        ExchangeCase{.name = "TextInt",
                     .setMember = [](InstallDialog& d) { d.count = -12; },
                     .id = IDC_COUNT,
                     .shown = "-12",
                     .user = Script().Type(IDC_COUNT, u"340"),
                     .member = [](const InstallDialog& d) { return std::to_string(d.count); },
                     .expected = "340"},
        ExchangeCase{.name = "Check",
                     .setMember = [](InstallDialog& d) { d.share = BST_CHECKED; },
                     .id = IDC_SHARE,
                     .shown = "check=1",
                     .user = Script().Click(IDC_SHARE),
                     .member = [](const InstallDialog& d) { return std::to_string(d.share); },
                     .expected = "0"},
        ExchangeCase{.name = "ListIndex",
                     .setMember = [](InstallDialog& d) { d.model = 2; },
                     .id = IDC_MODELS,
                     .shown = "sel=2",
                     .user = Script().Pick(IDC_MODELS, 0),
                     .member = [](const InstallDialog& d) { return std::to_string(d.model); },
                     .expected = "0"},
        ExchangeCase{.name = "ListStringSelectsByPrefix",
                     .setMember = [](InstallDialog& d) { d.port = u"lpt"; },
                     .id = IDC_PORTS,
                     .shown = "sel=1",
                     .user = Script().Pick(IDC_PORTS, 2),
                     .member = [](const InstallDialog& d) { return Text(d.port); },
                     .expected = "LPT2:"},
        ExchangeCase{.name = "ComboIndex",
                     .setMember = [](InstallDialog& d) { d.language = 1; },
                     .id = IDC_LANGUAGE,
                     .shown = "sel=1",
                     .user = Script().Pick(IDC_LANGUAGE, 2),
                     .member = [](const InstallDialog& d) { return std::to_string(d.language); },
                     .expected = "2"}),
    [](const auto& info) { return std::string(info.param.name); });

// A dialog that counts the change notifications of its two text fields.
class ChangeCountingDialog : public CDialog {
 public:
  // Without its own OnInitDialog, the base one shows the members during Create; the test below
  // counts the notifications this triggers.
  ChangeCountingDialog() : CDialog(IDD_INSTALL) {}
  CString name;
  int count = 0;
  int nameChanges = 0;
  int countChanges = 0;

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, IDC_NAME, name);
    DDX_Text(pDX, IDC_COUNT, count);
  }

 protected:
  void OnNameChange() { ++nameChanges; }
  void OnCountChange() { ++countChanges; }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ChangeCountingDialog, CDialog)
ON_EN_CHANGE(IDC_NAME, &ChangeCountingDialog::OnNameChange)
ON_EN_CHANGE(IDC_COUNT, &ChangeCountingDialog::OnCountChange)
END_MESSAGE_MAP()

// Showing the members changes a field only where its text differs, so that a handler of the
// change that reads the controls back runs only for a real change.
TEST_F(ClassLibraryTest, ExchangeSetsOnlyTextsThatDiffer) {
  struct ShowCase {
    const char* name;
    std::function<void(ChangeCountingDialog&)> setMembers;
    int nameChanges;
    int countChanges;
  };
  // The rows run in turn on one dialog, so each starts from the text left by the row before:
  // "SameNameAgain" follows "NewName", and "NameInOtherCase" counts as a change because the
  // comparison keeps case.
  const ShowCase cases[] = {
      {"Unchanged", [](ChangeCountingDialog&) {}, 0, 0},
      {"NewName", [](ChangeCountingDialog& d) { d.name = u"Office"; }, 1, 0},
      {"SameNameAgain", [](ChangeCountingDialog& d) { d.name = u"Office"; }, 0, 0},
      {"NameInOtherCase", [](ChangeCountingDialog& d) { d.name = u"office"; }, 1, 0},
      {"NewNumber", [](ChangeCountingDialog& d) { d.count = -12; }, 0, 1},
      {"SameNumberAgain", [](ChangeCountingDialog& d) { d.count = -12; }, 0, 0},
  };
  ChangeCountingDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_INSTALL));
  // The initialisation showed the empty name (unchanged) and the count 0 (changed).
  EXPECT_EQ(dialog.nameChanges, 0);
  EXPECT_EQ(dialog.countChanges, 1);
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The counters are reset per row, so each row's expectation covers only its own
    // UpdateData(FALSE).
    dialog.nameChanges = dialog.countChanges = 0;
    c.setMembers(dialog);
    ASSERT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.nameChanges, c.nameChanges);
    EXPECT_EQ(dialog.countChanges, c.countChanges);
  }
  // The last rows leave "office" and -12 in the fields.
  EXPECT_EQ(Shown(GetDlgItem(dialog.m_hWnd, IDC_NAME)), "office");
  EXPECT_EQ(Shown(GetDlgItem(dialog.m_hWnd, IDC_COUNT)), "-12");
  DestroyWindow(dialog.m_hWnd);
}

TEST_F(ClassLibraryTest, ExchangeReadsNoSelectionAsNone) {
  InstallDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_INSTALL));
  // The selections are cleared and the members preset to other values, so the asserts prove the
  // exchange overwrote them with -1 and the empty string.
  dialog.models.SetCurSel(-1);
  dialog.ports.SetCurSel(-1);
  dialog.languages.SetCurSel(-1);
  dialog.model = 5;
  dialog.port = u"x";
  dialog.language = 5;
  ASSERT_TRUE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.model, -1);
  EXPECT_EQ(Text(dialog.port), "");
  EXPECT_EQ(dialog.language, -1);
  DestroyWindow(dialog.m_hWnd);
}

TEST_F(ClassLibraryTest, ExchangeOfTextThatIsNoNumberFailsAndFocusesTheField) {
  InstallDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_INSTALL));
  dialog.ShowWindow(SW_SHOW);
  dialog.count = 3;
  // "12x" is not a number, and focus is moved away to the name before the exchange.
  xjsim::ui::Run(Script().Type(IDC_COUNT, u"12x").Focus(IDC_NAME));
  EXPECT_FALSE(dialog.UpdateData(TRUE));
  EXPECT_EQ(dialog.count, 3);
  // The failed exchange keeps the old count of 3 and moves focus back to the field that failed,
  // even though the script had left it on the name.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog.m_hWnd, IDC_COUNT));
  DestroyWindow(dialog.m_hWnd);
}

// ---------------------------------------------------------------------------
// Ending dialogs

TEST_F(ClassLibraryTest, OkReadsTheControlsAndCancelDoesNot) {
  struct Case {
    const char* name;
    Script user;
    INT_PTR result;
    std::string member;
  };
  const Case cases[] = {
      {"OK", Script().Type(IDC_NAME, u"Office").Click(IDOK), IDOK, "Office"},
      {"Enter", Script().Type(IDC_NAME, u"Office").Key(xjsim::ui::StepKey::Enter), IDOK, "Office"},
      {"Cancel", Script().Type(IDC_NAME, u"Office").Click(IDCANCEL), IDCANCEL, "XJ Label 1"},
      {"Esc", Script().Type(IDC_NAME, u"Office").Key(xjsim::ui::StepKey::Esc), IDCANCEL,
       "XJ Label 1"},
      // A value that does not validate keeps the dialog open.
      {"OkRefused", Script().Type(IDC_COUNT, u"x").Click(IDOK).Type(IDC_NAME, u"B").Click(IDCANCEL),
       IDCANCEL, "XJ Label 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh dialog for each row, so every row starts from "XJ Label 1".
    InstallDialog dialog;
    xjsim::ui::Start(c.user);
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(Text(dialog.name), c.member);
  }
}

class EndingInInit : public CDialog {
 public:
  EndingInInit() : CDialog(IDD_INSTALL) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // EndDialog here comes before the modal loop has begun; DoModal still returns 42 and destroys
    // the window, leaving m_hWnd null.
    EndDialog(42);
    return TRUE;
  }
};

TEST_F(ClassLibraryTest, EndDialogInOnInitDialogEndsDoModalWithItsValue) {
  EndingInInit dialog;
  EXPECT_EQ(dialog.DoModal(), 42);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(ClassLibraryTest, DoModalRunsTwiceWithTheSameObject) {
  // The bound controls of the first run die with its window; the second run binds its own.
  InstallDialog dialog;
  xjsim::ui::Start(Script().Pick(IDC_MODELS, 2).Click(IDOK));
  ASSERT_EQ(dialog.DoModal(), IDOK);
  // The bound list's object loses its window when the first run's dialog is destroyed.
  EXPECT_EQ(dialog.models.m_hWnd, nullptr);
  // The Expect step checks that the second run shows index 2, the value the first OK read into
  // model.
  xjsim::ui::Start(Script().Expect({.id = IDC_MODELS, .sel = 2}).Pick(IDC_MODELS, 0).Click(IDOK));
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.model, 0);
}

TEST_F(ClassLibraryTest, GotoDlgCtrlFocusesAndSelectsAnEdit) {
  InstallDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_INSTALL));
  dialog.ShowWindow(SW_SHOW);
  dialog.GotoDlgCtrl(&dialog.nameEdit);
  xjsim::ui::WindowState state = xjsim::ui::StateOf(dialog.nameEdit.m_hWnd);
  EXPECT_TRUE(state.focus);
  // The whole text is selected: 0 to 10 for the 10 characters of the start name.
  EXPECT_EQ(state.selStart, 0u);
  EXPECT_EQ(state.selEnd, 10u);  // "XJ Label 1"
  // The handle maps back to the bound CEdit member itself, not to some other wrapper object.
  EXPECT_EQ(CWnd::FromHandle(dialog.nameEdit.m_hWnd), &dialog.nameEdit);
  DestroyWindow(dialog.m_hWnd);
}

// ---------------------------------------------------------------------------
// A modeless dialog whose timer steps a progress bar, pumped by a program's own loop.

class ProgressDialog : public CDialog {
 public:
  ProgressDialog() : CDialog(IDD_PROGRESS) {}
  CProgressCtrl bar;
  int ticks = 0;

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Range 0 to 250 with step 1, so the bar reaches the top after exactly 250 timer ticks.
    bar.SetRange32(0, 250);
    bar.SetStep(1);
    // Timer id 1 fires every 400 ms; OnTimer ignores any other id.
    SetTimer(1, 400);
    return TRUE;
  }
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, IDC_BAR, bar); }

 protected:
  void OnTimer(UINT_PTR id) {
    if (id != 1) return;
    ++ticks;
    bar.StepIt();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ProgressDialog, CDialog)
ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ClassLibraryTest, ModelessTimerStepsTheProgressOnThePinnedClock) {
  SYSTEMTIME now{2026, 3, 3, 4, 5, 6, 7, 0};
  // With the clock pinned, Sleep moves the simulated time forward instead of waiting, so the loop
  // below takes exactly 100000 ms of clock time.
  ASSERT_TRUE(xjsim::PinClock(&now));
  ProgressDialog dialog;
  ASSERT_TRUE(dialog.Create(IDD_PROGRESS));
  const ULONGLONG start = GetTickCount64();
  MSG msg{};
  auto pump = [&] {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  };
  for (int i = 0; i < 2000; ++i) {  // 2000 waits of 50 ms: 100 s, 250 ticks of 400 ms
    pump();
    Sleep(50);
  }
  // One last pump delivers the tick that falls due at the final 100 s mark; without it the counts
  // would be one short.
  pump();
  EXPECT_EQ(GetTickCount64() - start, 100000u);
  EXPECT_EQ(dialog.ticks, 250);
  EXPECT_EQ(dialog.bar.GetPos(), 250);
  DestroyWindow(dialog.m_hWnd);
  // Unpins the clock so later tests see the normal clock.
  xjsim::PinClock(nullptr);
}

// ---------------------------------------------------------------------------
// The string class

struct TextCase {
  const char* name;
  std::function<CString()> make;
  std::u16string expected;
};

class StringTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(StringTextTest, Gives) {
  // Comparing through Narrow makes a failure print readable text.
  EXPECT_EQ(Narrow(static_cast<LPCWSTR>(GetParam().make())), Narrow(GetParam().expected));
}

// An 18-character text. Its commas and dots sit at index 10 and at 12, 14 and 16, which the Find
// and Mid cases below rely on.
const CString kVersion = u"11/12/2019,2.6.0.0";

INSTANTIATE_TEST_SUITE_P(
    Members, StringTextTest,
    ::testing::Values(
        TextCase{"FormatStringAndNumber",
                 [] {
                   CString s;
                   // CString goes straight into %s, which works only if the text pointer is what
                   // reaches the formatting.
                   s.Format(u"%s has %d labels", CString(u"XJ 1"), -12);
                   return s;
                 },
                 u"XJ 1 has -12 labels"},
        TextCase{"FormatLongerThanTheFirstBuffer",
                 [] {
                   CString s;
                   // A 301-character result, to make sure Format is not limited by a fixed-size
                   // buffer.
                   s.Format(u"%s|", std::u16string(300, u'x').c_str());
                   return s;
                 },
                 std::u16string(300, u'x') + u"|"},
        TextCase{"Left", [] { return kVersion.Left(2); }, u"11"},
        TextCase{"LeftBeyondTheEnd", [] { return kVersion.Left(99); }, u"11/12/2019,2.6.0.0"},
        TextCase{"Mid", [] { return kVersion.Mid(11); }, u"2.6.0.0"},
        TextCase{"MidCount", [] { return kVersion.Mid(10, 6); }, u",2.6.0"},
        TextCase{"MidCountPastTheEnd", [] { return kVersion.Mid(16, 6); }, u".0"},
        TextCase{"Right", [] { return kVersion.Right(3); }, u"0.0"},
        TextCase{"ReplaceEvery",
                 [] {
                   CString s = u"a,b,,c";
                   // Each comma is replaced, including the two adjacent ones, giving two "Version
                   // " strings next to each other.
                   s.Replace(u",", u"Version ");
                   return s;
                 },
                 u"aVersion bVersion Version c"},
        TextCase{"ReplaceWithItsOwnText",
                 [] {
                   CString s = u"aa";
                   // The search goes on after each inserted text, so "aa" becomes "aaaa" instead
                   // of growing without end.
                   s.Replace(u"a", u"aa");
                   return s;
                 },
                 u"aaaa"},
        TextCase{"TrimBothEnds", [] { return CString(u" \t Lager 1 \r\n").Trim(); }, u"Lager 1"},
        TextCase{"TrimKeepsInnerBlanks", [] { return CString(u"Lager  1").Trim(); }, u"Lager  1"},
        TextCase{"TrimBlanksOnly", [] { return CString(u"   ").Trim(); }, u""},
        TextCase{"Concatenate", [] { return u"Port " + CString(u"LPT1") + u':' + CString(u" ok"); },
                 u"Port LPT1: ok"},
        TextCase{"Append",
                 [] {
                   CString s = u"C:\\WinDRV";
                   s += u"\\";
                   s += CString(u"x.inf");
                   return s;
                 },
                 u"C:\\WinDRV\\x.inf"},
        TextCase{"BufferWrittenAndReleased",
                 [] {
                   CString s = u"old";
                   // Room for at least 10 characters; "new text" needs 8 plus its terminator.
                   LPWSTR buffer = s.GetBuffer(10);
                   lstrcpyW(buffer, u"new text");
                   // With no length given, ReleaseBuffer takes the length from the terminator.
                   s.ReleaseBuffer();
                   return s;
                 },
                 u"new text"},
        TextCase{"EmptyAndNull",
                 [] {
                   CString s = u"x";
                   s.Empty();
                   // A string built from nullptr is empty, so the sum of two empty strings gives
                   // "".
                   return s + CString(nullptr);
                 },
                 u""}),
    [](const auto& info) { return std::string(info.param.name); });

struct NumberCase {
  const char* name;
  std::function<int()> compute;
  int expected;
};

class StringNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StringNumberTest, Gives) { EXPECT_EQ(GetParam().compute(), GetParam().expected); }

// Worked on kVersion: "2.6" starts at 11; "1" from index 2 is found at 3; '.' from 13 is found at
// 14; the last '.' is at 16; a start of 40 past the end gives -1.
INSTANTIATE_TEST_SUITE_P(
    Members, StringNumberTest,
    ::testing::Values(
        NumberCase{"FindText", [] { return kVersion.Find(u"2.6"); }, 11},
        NumberCase{"FindTextFromStart", [] { return kVersion.Find(u"1", 2); }, 3},
        NumberCase{"FindNothing", [] { return kVersion.Find(u"3.0"); }, -1},
        NumberCase{"FindChar", [] { return kVersion.Find(u','); }, 10},
        NumberCase{"FindCharFromStart", [] { return kVersion.Find(u'.', 13); }, 14},
        NumberCase{"FindStartPastTheEnd", [] { return kVersion.Find(u'.', 40); }, -1},
        NumberCase{"ReverseFind", [] { return kVersion.ReverseFind(u'.'); }, 16},
        NumberCase{"ReverseFindNothing", [] { return kVersion.ReverseFind(u'\\'); }, -1},
        NumberCase{"ReplaceCount",
                   [] {
                     CString s = u"a,b,,c";
                     // Replace with characters returns the number of replacements: the three
                     // commas give 3.
                     return s.Replace(u',', u';');
                   },
                   3},
        NumberCase{"Length", [] { return kVersion.GetLength(); }, 18},
        NumberCase{"IsEmpty", [] { return static_cast<int>(CString().IsEmpty()); }, 1},
        NumberCase{"CompareNoCaseEqual", [] { return CString(u"LPT1:").CompareNoCase(u"lpt1:"); },
                   0},
        NumberCase{"CompareNoCaseBefore",
                   [] { return CString(u"com1:").CompareNoCase(u"LPT1:") < 0 ? -1 : 1; }, -1},
        NumberCase{"EqualsText", [] { return static_cast<int>(CString(u"ab") == u"ab"); }, 1},
        NumberCase{"EqualsOtherCase",
                   [] { return static_cast<int>(CString(u"ab") == CString(u"AB")); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Modules and programs

class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loads the module built from class_library_module.cpp, with the host path mapped to a
    // platform path.
    module_ = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_TEST_CLASSLIB_MODULE).c_str());
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  template <typename F>
  F* Export(const char* name) const {
    // Goes through void* to turn the exported address into the wanted function pointer type.
    return reinterpret_cast<F*>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  HMODULE module_ = nullptr;
};

TEST_F(ModuleTest, EachModuleHasItsOwnApplicationAndResources) {
  auto* moduleApp = Export<CWinApp*()>("XjModuleApp");
  auto* moduleInstance = Export<HINSTANCE()>("XjModuleInstance");
  auto* moduleString = Export<BOOL(UINT, LPWSTR, int)>("XjModuleString");
  ASSERT_TRUE(moduleApp != nullptr && moduleInstance != nullptr && moduleString != nullptr);

  EXPECT_EQ(AfxGetApp(), &testApp);
  EXPECT_NE(moduleApp(), nullptr);
  // The module's own CWinApp is a different object from the program's testApp.
  EXPECT_NE(moduleApp(), AfxGetApp());
  EXPECT_EQ(moduleInstance(), module_);
  EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandleW(nullptr));

  WCHAR text[64] = {};
  // The same id gives different text in the module and in the program, because each reads its own
  // resources.
  ASSERT_TRUE(moduleString(IDS_CAPTION, text, 64));
  EXPECT_EQ(Narrow(text), "Font Setup - ");
  CString own;
  ASSERT_TRUE(own.LoadString(IDS_CAPTION));
  EXPECT_EQ(Text(own), "Printer Driver Installation - ");
  own = u"kept";
  // A failed LoadString leaves the string's old contents in place.
  EXPECT_FALSE(own.LoadString(IDS_MISSING));
  EXPECT_EQ(Text(own), "kept");
}

TEST(ClassLibraryProgram, InitInstanceGetsTheCommandLine) {
  // The program refuses to start without a simulated system, as the NoSystem case below shows.
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  const std::string script = xjtest::MakeTempDir("cmd") + "/script.json";
  std::ofstream(script) << "[]";
  // The shell passes the arguments separately. The program receives them as one command line, with
  // the spaced path in double quotes and the empty argument as "".
  const std::string command = "XJ_UI_SCRIPT='" + script + "' '" + XJ_TEST_CLASSLIB_PROGRAM +
                              "' /dir 'C:\\Program Files\\XJ' /en ''";
  FILE* program = popen(command.c_str(), "r");
  ASSERT_NE(program, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), program) != nullptr) output += buffer;
  EXPECT_EQ(pclose(program), 0);
  EXPECT_EQ(output, "cmd=[/dir \"C:\\Program Files\\XJ\" /en \"\"] app=this module=program\n");
}

// The program entry runs a program headless under a script and keeps what it showed; without a
// script or a system it does not start.
struct HeadlessCase {
  const char* name;
  std::vector<std::string> args = {"/dialog"};
  const char* script;  // the file's text; null: no XJ_UI_SCRIPT
  bool system = true;  // a simulated system exists
  int code;
  bool ran = true;          // the program ran and wrote its command-line line first
  const char* out;          // what it wrote after that line; when it did not run, how stdout starts
  const char* err;          // a part of stderr ("" for none at all)
  bool dialogKept = false;  // 01-200.txt and 01-200.png written
  // Makes gtest print the case's name instead of its bytes.
  friend void PrintTo(const HeadlessCase& c, std::ostream* out) { *out << c.name; }
};

class ClassLibraryHeadless : public ::testing::TestWithParam<HeadlessCase> {};

// A file that does not exist gives an empty string, which the dump and event checks below rely on
// when no dialog was kept.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_P(ClassLibraryHeadless, RunsTheScriptAndKeepsTheDialogs) {
  const HeadlessCase& c = GetParam();
  if (c.system) {
    // Created only when the case wants one, so NoSystem runs with no system present.
    ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  }
  const std::string dir = xjtest::MakeTempDir(c.name);
  const std::string out = dir + "/out";
  // XJ_CLOCK pins the program's clock; XJ_UI_OUT is where it keeps what it showed.
  std::vector<std::string> settings = {"XJ_UI_OUT=" + out, "XJ_CLOCK=2026-03-04 05:06:07.089"};
  if (c.script != nullptr) {
    std::ofstream(dir + "/script.json") << c.script;
    settings.push_back("XJ_UI_SCRIPT=" + dir + "/script.json");
  }
  const xjtest::ProgramResult result =
      xjtest::RunProgram(XJ_TEST_CLASSLIB_PROGRAM, c.args, dir, settings);
  EXPECT_EQ(result.code, c.code) << result.err;
  if (c.ran) {
    // A program that ran always writes first the line that InitInstance prints for args[0].
    const std::string firstLine = "cmd=[" + c.args[0] + "] app=this module=program\n";
    EXPECT_EQ(result.out, firstLine + c.out);
  } else {
    // A program that did not run is checked only on the start of its output and on whether it
    // wrote anything at all.
    EXPECT_EQ(result.out.substr(0, std::string(c.out).size()), c.out);
    EXPECT_EQ(result.out.empty(), c.out[0] == 0) << result.out;
    EXPECT_FALSE(std::filesystem::exists(out)) << "nothing made";
  }
  if (c.err[0] == 0) {
    EXPECT_EQ(result.err, "");
  } else {
    EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
  }
  // The program must neither make a system nor remove one.
  EXPECT_EQ(xjsim::SystemExists(), c.system) << "no system made";
  const std::string dump = FileText(out + "/01-200.txt");
  EXPECT_EQ(std::filesystem::exists(out + "/01-200.png"), c.dialogKept);
  EXPECT_EQ(dump.rfind("dialog 200 \"Install\" visible", 0) == 0, c.dialogKept) << dump;
  // Only the one dump is expected, since the dialog is shown only once per run.
  EXPECT_FALSE(std::filesystem::exists(out + "/02-200.txt"));
  const std::string events = FileText(out + "/events.txt");
  EXPECT_EQ(events.find("EndDialog 200") != std::string::npos, c.dialogKept) << events;
}

// Exit codes: 0 for a clean run or help, 1 for a failed step, leftover steps, an unanswered box or
// no system, and 2 for a bad script or none. "dialog=2" and "box=2" are printed as IDCANCEL, and
// "dialog=1" as IDOK.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ClassLibraryHeadless,
    ::testing::Values(
        HeadlessCase{.name = "ClickedOk",
                     .script = R"({"steps": [{"in": 200}, {"click": 1}]})",
                     .code = 0,
                     .out = "dialog=1\n",
                     .err = "",
                     .dialogKept = true},
        HeadlessCase{.name = "StepFails",
                     .script = R"([{"click": 4242}])",
                     .code = 1,
                     .out = "dialog=2\n",
                     .err = "4242",
                     .dialogKept = true},
        HeadlessCase{.name = "StepsLeft",
                     .script = R"([{"click": 2}, {"answer": "IDYES"}])",
                     .code = 1,
                     .out = "dialog=2\n",
                     .err = "step 2",
                     .dialogKept = true},
        HeadlessCase{.name = "BadScript",
                     .script = R"([{"clik": 1}])",
                     .code = 2,
                     .ran = false,
                     .out = "",
                     .err = "unknown key \"clik\""},
        // A message box that the script answers is part of the run; one that it does not answer
        // stopped the run, and its text tells why.
        HeadlessCase{.name = "BoxAnswered",
                     .args = {"/box"},
                     .script = R"([{"answer": "IDCANCEL"}])",
                     .code = 0,
                     .out = "box=2\n",
                     .err = ""},
        HeadlessCase{.name = "BoxUnanswered",
                     .args = {"/box"},
                     .script = "[]",
                     .code = 1,
                     .out = "box=1\n",
                     .err = "xjtest_classlib_program: message box \"Install\": Nothing was "
                            "installed.\nTry again.\n"},
        // Refused before the program starts, with nothing made.
        HeadlessCase{.name = "NoScript",
                     .script = nullptr,
                     .code = 2,
                     .ran = false,
                     .out = "",
                     .err = "xjtest_classlib_program: runs only under a user's script: "
                            "XJ_UI_SCRIPT=FILE (see xjtest_classlib_program --help)\n"},
        HeadlessCase{.name = "NoSystem",
                     .script = "[]",
                     .system = false,
                     .code = 1,
                     .ran = false,
                     .out = "",
                     .err = "xjtest_classlib_program: no simulated system in "},
        HeadlessCase{.name = "Help",
                     .args = {"--help"},
                     .script = nullptr,
                     .system = false,
                     .code = 0,
                     .ran = false,
                     .out = "usage: xjtest_classlib_program [COMMAND LINE]\n",
                     .err = ""}),
    [](const ::testing::TestParamInfo<HeadlessCase>& info) { return info.param.name; });

// A script file that is a pipe (opening it would wait for a writer), a device or a kernel file
// without end, or 3 GB of zeros ends the program before it starts: one line names the file and
// why, and the exit code is 2.
class ClassLibraryScriptFile : public ::testing::TestWithParam<xjtest::HostileFile> {};

TEST_P(ClassLibraryScriptFile, IsRefusedAtOnce) {
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  const std::string dir = xjtest::MakeTempDir("script");
  const std::string script = dir + "/script.json";
  // Makes the hostile file at the path given to XJ_UI_SCRIPT.
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), script));
  const xjtest::ProgramResult result = xjtest::RunProgram(
      XJ_TEST_CLASSLIB_PROGRAM, {"/dialog"}, dir,
      {"XJ_UI_OUT=" + dir + "/out", "XJ_UI_SCRIPT=" + script}, xjtest::TimeAllowed(30));
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.out, "") << "the program did not start";
  EXPECT_EQ(result.err.rfind("xjtest_classlib_program: " + script + ": cannot be read: ", 0), 0u)
      << result.err;
  // Exactly one line of error output, which starts with the program name and the script's path.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/out"));
}

INSTANTIATE_TEST_SUITE_P(Files, ClassLibraryScriptFile, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);
// The same test runs over a second list of files.
INSTANTIATE_TEST_SUITE_P(LyingFiles, ClassLibraryScriptFile,
                         ::testing::ValuesIn(xjtest::kLyingFiles), xjtest::HostileFileName);

TEST(ClassLibraryOle, AfxOleInitAnswersAsScripted) {
  const struct {
    BOOL scripted;
    BOOL expected;
  } cases[] = {{FALSE, FALSE}, {TRUE, TRUE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scripted);
    // Scripts what AfxOleInit answers.
    xjsim::classlib::SetOleInitResult(c.scripted);
    EXPECT_EQ(AfxOleInit(), c.expected);
    // CoUninitialize only after a successful init keeps the two calls paired.
    if (c.expected) CoUninitialize();
  }
}

// ---------------------------------------------------------------------------
// Threads, events and the wait cursor

UINT DoubleIt(LPVOID parameter) { return 2 * *static_cast<UINT*>(parameter); }

TEST(ClassLibraryThread, ASuspendedThreadKeepsItsObjectUntilTheCallerDeletesIt) {
  UINT value = 21;
  CWinThread* thread =
      AfxBeginThread(DoubleIt, &value, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  EXPECT_NE(thread->m_nThreadID, 0u);
  // Set before the thread is resumed, so the object outlives the thread and stays valid for the
  // calls below.
  thread->m_bAutoDelete = FALSE;
  // *thread converts to the thread handle; while suspended, it is not signalled.
  EXPECT_EQ(WaitForSingleObject(*thread, 0), WAIT_TIMEOUT) << "suspended";
  // ResumeThread returns the previous suspend count, which is 1 for a thread created suspended.
  EXPECT_EQ(thread->ResumeThread(), 1u);
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(*thread, &code));
  // 42 is DoubleIt's 2 * 21.
  EXPECT_EQ(code, 42u);
  const HANDLE handle = thread->m_hThread;
  delete thread;
  // Deleting the object closed the handle, so closing it a second time fails.
  EXPECT_FALSE(CloseHandle(handle)) << "the object closed it";
}

TEST(ClassLibraryThread, AnAutoDeletingThreadClosesItsHandleWhenItEnds) {
  UINT value = 4;
  CWinThread* thread =
      AfxBeginThread(DoubleIt, &value, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  // The caller's own handle, made before the thread can end and delete its object.
  HANDLE kept = nullptr;
  // The duplicate must be made before the resume, because once the thread ends, its object and
  // m_hThread are gone.
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &kept, 0,
                              FALSE, DUPLICATE_SAME_ACCESS));
  const HANDLE own = thread->m_hThread;
  thread->ResumeThread();
  EXPECT_EQ(WaitForSingleObject(kept, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(kept, &code));
  // 8 is 2 * 4.
  EXPECT_EQ(code, 8u);
  // The object and its handle are gone before the thread counts as ended.
  EXPECT_FALSE(CloseHandle(own));
  EXPECT_TRUE(CloseHandle(kept));
}

TEST(ClassLibraryThread, EventsAreMadeAsAskedAndClosedWithTheObject) {
  HANDLE handle = nullptr;
  {
    // By default the event is auto-reset and starts clear.
    CEvent automatic;
    handle = automatic;
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT) << "clear at first";
    EXPECT_TRUE(automatic.SetEvent());
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(automatic, 0), WAIT_TIMEOUT) << "the wait cleared it";

    // Both TRUE: a manual-reset event that starts set and stays set through waits until ResetEvent
    // clears it.
    CEvent manual(TRUE, TRUE);
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0) << "set at first";
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0) << "stays set";
    EXPECT_TRUE(manual.ResetEvent());
    EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  }
  // The handle was closed when the CEvent left scope, so SetEvent on it fails.
  EXPECT_FALSE(SetEvent(handle)) << "closed with its object";
}

TEST(ClassLibraryThread, TheWaitCursorShowsWhileTheObjectLives) {
  const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  SetCursor(arrow);
  {
    // The wait cursor shows while the object lives; its end restores the cursor set before it.
    CWaitCursor wait;
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_WAIT));
  }
  EXPECT_EQ(GetCursor(), arrow);
}

}  // namespace
