// The control classes on the fixture dialog: the string searches of combo and list boxes, sorted
// insertion, selection and deletion, the notifications that programmatic changes and a user's
// gestures send (and those they do not), progress bars, multiple selection and edits.
#include <functional>

#include "dialog_ids.h"
#include "support/ui_fixture.h"

namespace {

// Control ID whose WM_COMMAND notifications RecordingProc records. Tests set it just before the
// action they observe, so messages sent while filling or preparing controls are not logged. SetUp
// puts it back to 0.
int watched = 0;
// Notification codes in the order they arrived, one string per recorded WM_COMMAND. They are
// global because the dialog procedure is a plain callback with no way to reach the fixture. SetUp
// clears them for each test.
std::vector<std::string> notifications;

// Returning TRUE for WM_INITDIALOG lets the dialog manager give focus to its first tab stop. Only
// WM_COMMAND from the watched control is logged and marked handled. Every other message returns
// FALSE and gets the default handling.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND || LOWORD(wParam) != watched) return FALSE;
  // The entry is the last space-separated word of DescribeMessage's text. The expected strings
  // such as "EN_CHANGE" rely on that word being the notification name.
  const std::string line = xjsim::ui::DescribeMessage(dialog, message, wParam, lParam);
  // With no space in the line, rfind yields npos and npos + 1 wraps to 0, so the whole line is
  // kept.
  std::string code = line.substr(line.rfind(' ') + 1);
  // The check state is read while BN_CLICKED is being handled. This shows whether an automatic
  // check box had already toggled before it notified, e.g. "BN_CLICKED checked=1" after the first
  // click on an unchecked one.
  if (HIWORD(wParam) == BN_CLICKED)
    code += " checked=" + std::to_string(IsDlgButtonChecked(dialog, LOWORD(wParam)));
  notifications.push_back(code);
  return TRUE;
}

// Each test gets a fresh modeless IDD_CONTROLS dialog whose procedure is RecordingProc, taken from
// the module that ModulePath names.
class ControlTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DIALOGS; }

  // UiTest::SetUp runs first because it provides module_, which CreateDialogParamW needs. The
  // globals are reset before the dialog exists so that nothing from an earlier test is watched or
  // kept.
  void SetUp() override {
    UiTest::SetUp();
    watched = 0;
    notifications.clear();
    dialog_ =
        CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CONTROLS), nullptr, RecordingProc, 0);
    // A fatal failure here ends SetUp, and gtest then skips the test body instead of sending
    // messages to a null dialog.
    ASSERT_NE(dialog_, nullptr);
    ShowWindow(dialog_, SW_SHOW);
  }

  // The control's raw result comes back unchanged, e.g. CB_ERR or LB_ERR (both -1), an index or a
  // count.
  LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendDlgItemMessageW(dialog_, id, message, wParam, lParam);
  }

  // The UTF-16 text goes to the control as a pointer in lParam. It only has to live for the
  // duration of the synchronous send.
  LRESULT SendText(int id, UINT message, WPARAM wParam, const char16_t* text) const {
    return Send(id, message, wParam, reinterpret_cast<LPARAM>(text));
  }

  // Items are added in vector order and the results are ignored. A sorted control therefore places
  // them by its own rule, not in this order.
  void Fill(int id, UINT add, const std::vector<std::u16string>& items) const {
    for (const std::u16string& item : items) SendText(id, add, 0, item.c_str());
  }

  // Reads the texts from the simulator's record of the control rather than through messages, so
  // the result shows the stored order directly.
  std::vector<std::u16string> Items(int id) const {
    std::vector<std::u16string> out;
    for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(GetDlgItem(dialog_, id)).items)
      out.push_back(item.text);
    return out;
  }

  HWND dialog_ = nullptr;
};

// ---------------------------------------------------------------------------
// String searches

struct FindCase {
  // Case label used for the gtest parameter name and for PrintTo.
  const char* name;
  // Filled into both the combo box and the list box before searching.
  std::vector<std::u16string> items;
  // Index the search starts after. -1 searches the whole list from index 0.
  int start;
  const char16_t* text;
  bool exact;
  // Index both controls must return, or -1 when there is no match (CB_ERR and LB_ERR are both -1).
  int expected;
};
// Makes gtest print a failing parameter as its name instead of its raw bytes.
void PrintTo(const FindCase& c, std::ostream* out) { *out << c.name; }

class FindStringTest : public ControlTest, public ::testing::WithParamInterface<FindCase> {};

// The same items and the same search go to a combo box and a list box, and both must report the
// same index.
TEST_P(FindStringTest, ComboAndListBoxFindAlike) {
  const FindCase& c = GetParam();
  Fill(IDC_COMBO, CB_ADDSTRING, c.items);
  Fill(IDC_LIST, LB_ADDSTRING, c.items);
  // Converting through INT_PTR sign-extends, so a start of -1 becomes an all-ones WPARAM rather
  // than 0xFFFFFFFF zero-extended on 64-bit targets.
  const auto start = static_cast<WPARAM>(static_cast<INT_PTR>(c.start));
  EXPECT_EQ(SendText(IDC_COMBO, c.exact ? CB_FINDSTRINGEXACT : CB_FINDSTRING, start, c.text),
            c.expected);
  EXPECT_EQ(SendText(IDC_LIST, c.exact ? LB_FINDSTRINGEXACT : LB_FINDSTRING, start, c.text),
            c.expected);
}

// Items with distinct initials, so a prefix matches at most one of them.
const std::vector<std::u16string> kModes = {u"Standard", u"Grafik", u"Foto"};
// All three items begin with "A", so one prefix can match several items and the start index
// decides the result.
const std::vector<std::u16string> kFruit = {u"Apple", u"Avocado", u"Apricot"};

// A prefix search begins after the start index, wraps round and reaches the start item last.
// "Wraps": start 2 (Apricot) with "Ap" passes the end and finds Apple at 0. "StartPastTheEnd":
// start 7 with three items still finds Apricot at 2. An empty prefix matches every item, so the
// first one searched wins: index 1 after start 0, and 0 for a whole-list search. Exact searches
// ignore case but need the whole text.
INSTANTIATE_TEST_SUITE_P(Cases, FindStringTest,
                         ::testing::Values(FindCase{.name = "Prefix",
                                                    .items = kModes,
                                                    .start = -1,
                                                    .text = u"Gra",
                                                    .exact = false,
                                                    .expected = 1},
                                           FindCase{.name = "CaseIgnored",
                                                    .items = kModes,
                                                    .start = -1,
                                                    .text = u"FOTO",
                                                    .exact = false,
                                                    .expected = 2},
                                           FindCase{.name = "NoSubstring",
                                                    .items = kModes,
                                                    .start = -1,
                                                    .text = u"afik",
                                                    .exact = false,
                                                    .expected = -1},
                                           FindCase{.name = "AfterStart",
                                                    .items = kFruit,
                                                    .start = 0,
                                                    .text = u"A",
                                                    .exact = false,
                                                    .expected = 1},
                                           FindCase{.name = "Wraps",
                                                    .items = kFruit,
                                                    .start = 2,
                                                    .text = u"Ap",
                                                    .exact = false,
                                                    .expected = 0},
                                           FindCase{.name = "StartItselfLast",
                                                    .items = kFruit,
                                                    .start = 1,
                                                    .text = u"Avo",
                                                    .exact = false,
                                                    .expected = 1},
                                           FindCase{.name = "StartPastTheEnd",
                                                    .items = kFruit,
                                                    .start = 7,
                                                    .text = u"Apr",
                                                    .exact = false,
                                                    .expected = 2},
                                           FindCase{.name = "EmptyTextFirstSearched",
                                                    .items = kFruit,
                                                    .start = 0,
                                                    .text = u"",
                                                    .exact = false,
                                                    .expected = 1},
                                           FindCase{.name = "EmptyTextWholeList",
                                                    .items = kFruit,
                                                    .start = -1,
                                                    .text = u"",
                                                    .exact = false,
                                                    .expected = 0},
                                           FindCase{.name = "EmptyList",
                                                    .items = {},
                                                    .start = -1,
                                                    .text = u"a",
                                                    .exact = false,
                                                    .expected = -1},
                                           FindCase{.name = "ExactIgnoresCase",
                                                    .items = {u"ABC x", u"abc"},
                                                    .start = -1,
                                                    .text = u"ABC",
                                                    .exact = true,
                                                    .expected = 1},
                                           FindCase{.name = "ExactNeedsTheWholeText",
                                                    .items = {u"abcd"},
                                                    .start = -1,
                                                    .text = u"abc",
                                                    .exact = true,
                                                    .expected = -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Lists

TEST_F(ControlTest, SortedListsInsertRegardlessOfCaseEqualTextsLast) {
  // The same sequence runs against the sorted combo and the sorted list, each with its own add
  // message.
  for (const auto& [id, add] :
       {std::pair{IDC_SORTED_COMBO, CB_ADDSTRING}, std::pair{IDC_SORTED_LIST, LB_ADDSTRING}}) {
    // Failures are tagged with the control ID, so it is clear which of the two controls went
    // wrong.
    SCOPED_TRACE(id);
    // Each add returns the index where the text landed. "beta" goes in at 0, and "Alpha" is placed
    // before it, also at 0.
    EXPECT_EQ(SendText(id, add, 0, u"beta"), 0);
    EXPECT_EQ(SendText(id, add, 0, u"Alpha"), 0);
    // "alpha" equals "Alpha" when case is ignored and is placed after it, at 1.
    EXPECT_EQ(SendText(id, add, 0, u"alpha"), 1);
    // "Gamma" lands at 3, after "beta". A case-sensitive comparison would put "G" (code 71) before
    // "b" (code 98).
    EXPECT_EQ(SendText(id, add, 0, u"Gamma"), 3);
    EXPECT_EQ(Items(id), (std::vector<std::u16string>{u"Alpha", u"alpha", u"beta", u"Gamma"}));
  }
  // Inserting is never sorted.
  EXPECT_EQ(SendText(IDC_SORTED_COMBO, CB_INSERTSTRING, 1, u"zzz"), 1);
  // An index of -1 appends. After "zzz" the list holds 5 entries, so "end" gets index 5.
  EXPECT_EQ(SendText(IDC_SORTED_COMBO, CB_INSERTSTRING, static_cast<WPARAM>(-1), u"end"), 5);
  // Index 9 is beyond the 6 entries, so the insert is refused.
  EXPECT_EQ(SendText(IDC_SORTED_COMBO, CB_INSERTSTRING, 9, u"past"), CB_ERR);
}

TEST_F(ControlTest, ComboSelectionFollowsDeletionsAndHasItsError) {
  // An empty combo box has no selection.
  EXPECT_EQ(Send(IDC_COMBO, CB_GETCURSEL), CB_ERR);
  Fill(IDC_COMBO, CB_ADDSTRING, {u"A", u"B", u"C"});
  // Index 5 is out of range for 3 entries. The call fails, and the next line shows that it also
  // leaves no selection.
  EXPECT_EQ(Send(IDC_COMBO, CB_SETCURSEL, 5), CB_ERR);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETCURSEL), CB_ERR);
  // A valid CB_SETCURSEL returns the index it selected.
  EXPECT_EQ(Send(IDC_COMBO, CB_SETCURSEL, 2), 2);
  // The combo box's window text follows the selection. The 8-character buffer is ample for "C".
  WCHAR text[8] = {};
  GetDlgItemTextW(dialog_, IDC_COMBO, text, 8);
  EXPECT_EQ(std::u16string(text), u"C");
  // An earlier deletion moves the selection with its entry; deleting it leaves none.
  EXPECT_EQ(Send(IDC_COMBO, CB_DELETESTRING, 0), 2);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETCURSEL), 1);
  // Deleting the selected entry at 1 leaves one entry and no selection.
  EXPECT_EQ(Send(IDC_COMBO, CB_DELETESTRING, 1), 1);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETCURSEL), CB_ERR);
  // Index 4 does not exist.
  EXPECT_EQ(Send(IDC_COMBO, CB_DELETESTRING, 4), CB_ERR);
  // Only "B" is left, and its length is 1. Index 3 does not exist.
  EXPECT_EQ(Send(IDC_COMBO, CB_GETLBTEXTLEN, 0), 1);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETLBTEXTLEN, 3), CB_ERR);
  // Item data round-trips through index 0. For the missing index 1, CB_GETITEMDATA returns CB_ERR.
  EXPECT_EQ(Send(IDC_COMBO, CB_SETITEMDATA, 0, 0x1234), CB_OKAY);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETITEMDATA, 0), 0x1234);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETITEMDATA, 1), CB_ERR);
  // A start of -1 searches the whole list with the case-ignoring prefix match, so "b" selects "B"
  // and returns its index.
  EXPECT_EQ(SendText(IDC_COMBO, CB_SELECTSTRING, static_cast<WPARAM>(-1), u"b"), 0);
  // Resetting empties the combo box and clears its selection.
  EXPECT_EQ(Send(IDC_COMBO, CB_RESETCONTENT), CB_OKAY);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETCOUNT), 0);
  EXPECT_EQ(Send(IDC_COMBO, CB_GETCURSEL), CB_ERR);
}

// Single-selection lists refuse the multiple-selection messages, and the extended list refuses
// CB/LB_SETCURSEL-style single selection.
TEST_F(ControlTest, MultipleSelectionMessagesOnlyOnMultipleSelectionLists) {
  Fill(IDC_LIST, LB_ADDSTRING, {u"a", u"b"});
  // A single-selection list answers LB_GETSELCOUNT and LB_SETSEL with LB_ERR.
  EXPECT_EQ(Send(IDC_LIST, LB_GETSELCOUNT), LB_ERR);
  EXPECT_EQ(Send(IDC_LIST, LB_SETSEL, TRUE, 0), LB_ERR);
  Fill(IDC_EXTENDED_LIST, LB_ADDSTRING, {u"a", u"b", u"c", u"d"});
  // LB_SETCURSEL is refused on the extended-selection list.
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_SETCURSEL, 1), LB_ERR);
  // Selects items 0 to 3, all four.
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_SELITEMRANGEEX, 0, 3), LB_OKAY);
  // First above last takes the range out of the selection.
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_SELITEMRANGEEX, 2, 1), LB_OKAY);
  // Items 1 and 2 were removed from the selection, which leaves 0 and 3.
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_GETSELCOUNT), 2);
  INT selected[4] = {};
  // Up to 4 selected indices are written in ascending order, and the call returns how many were
  // written.
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(selected)), 2);
  EXPECT_EQ(selected[0], 0);
  EXPECT_EQ(selected[1], 3);
  // Watching starts only now, so the programmatic changes above are not logged.
  watched = IDC_EXTENDED_LIST;
  // Afterwards item 1 is selected and item 3, selected before, is not. The gesture gives focus
  // first, then one LBN_SELCHANGE for each listed item.
  xjsim::ui::Run(xjsim::ui::Script().Select(IDC_EXTENDED_LIST, {1, 3}));
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_GETSEL, 1), 1);
  EXPECT_EQ(Send(IDC_EXTENDED_LIST, LB_GETSEL, 3), 0);
  EXPECT_EQ(notifications,
            (std::vector<std::string>{"LBN_SETFOCUS", "LBN_SELCHANGE", "LBN_SELCHANGE"}));
}

// ---------------------------------------------------------------------------
// Notifications

struct NotifyCase {
  const char* name;
  // Control whose notifications are recorded while act runs.
  int control;
  std::function<void(HWND)> prepare;  // before the recording starts
  // Always called by the test, so every case must set it.
  std::function<void(HWND)> act;
  // Notification codes in arrival order. BN_CLICKED entries carry the check state.
  std::vector<std::string> expected;
};
// Makes gtest print a failing parameter as its name instead of its raw bytes.
void PrintTo(const NotifyCase& c, std::ostream* out) { *out << c.name; }

class NotificationTest : public ControlTest, public ::testing::WithParamInterface<NotifyCase> {};

// watched is set only between prepare and act. Everything prepare sends goes unrecorded because
// watched is still 0 from SetUp.
TEST_P(NotificationTest, SendsWhatThePlatformSends) {
  const NotifyCase& c = GetParam();
  if (c.prepare) c.prepare(dialog_);
  watched = c.control;
  c.act(dialog_);
  EXPECT_EQ(notifications, c.expected);
}

// Fills the combo box with A, B and C and selects B at index 1. Picking index 1 again then targets
// the entry that is already current.
void AbcInCombo(HWND dialog) {
  for (const char16_t* text : {u"A", u"B", u"C"})
    SendDlgItemMessageW(dialog, IDC_COMBO, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(dialog, IDC_COMBO, CB_SETCURSEL, 1, 0);
}

// Gives the plain list two entries, so indices 0 and 1 can be picked.
void TwoInList(HWND dialog) {
  for (const char16_t* text : {u"one", u"two"})
    SendDlgItemMessageW(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

// Programmatic edit text sends EN_UPDATE and EN_CHANGE even when the text is unchanged. Typed text
// sends the pair once per character, and a paste (third Type argument true) sends it once.
// Programmatic selection, adding and resetting notify nothing. Picking the current combo entry
// again omits CBN_SELCHANGE.
INSTANTIATE_TEST_SUITE_P(
    Cases, NotificationTest,
    ::testing::Values(
        NotifyCase{.name = "SettingEditText",
                   .control = IDC_EDIT,
                   .prepare = nullptr,
                   .act = [](HWND d) { SetDlgItemTextW(d, IDC_EDIT, u"12"); },
                   .expected = {"EN_UPDATE", "EN_CHANGE"}},
        NotifyCase{.name = "SettingTheSameEditTextAgain",
                   .control = IDC_EDIT,
                   .prepare = [](HWND d) { SetDlgItemTextW(d, IDC_EDIT, u"12"); },
                   .act = [](HWND d) { SetDlgItemTextW(d, IDC_EDIT, u"12"); },
                   .expected = {"EN_UPDATE", "EN_CHANGE"}},
        NotifyCase{.name = "TypingOneCharacterAtATime",
                   .control = IDC_EDIT,
                   .prepare = nullptr,
                   .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Type(IDC_EDIT, u"-5")); },
                   .expected = {"EN_SETFOCUS", "EN_UPDATE", "EN_CHANGE", "EN_UPDATE", "EN_CHANGE"}},
        NotifyCase{
            .name = "Pasting",
            .control = IDC_EDIT,
            .prepare = nullptr,
            .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Type(IDC_EDIT, u"-5", true)); },
            .expected = {"EN_SETFOCUS", "EN_UPDATE", "EN_CHANGE"}},
        NotifyCase{
            .name = "TypingIntoAReadOnlyEdit",
            .control = IDC_READONLY_EDIT,
            .prepare = nullptr,
            .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Type(IDC_READONLY_EDIT, u"x")); },
            .expected = {"EN_SETFOCUS"}},
        NotifyCase{.name = "ComboSetCurSel",
                   .control = IDC_COMBO,
                   .prepare = AbcInCombo,
                   .act = [](HWND d) { SendDlgItemMessageW(d, IDC_COMBO, CB_SETCURSEL, 2, 0); },
                   .expected = {}},
        NotifyCase{.name = "ComboAddAndReset",
                   .control = IDC_COMBO,
                   .prepare = AbcInCombo,
                   .act =
                       [](HWND d) {
                         // Neither adding an entry nor resetting the content sends anything to the
                         // dialog.
                         SendDlgItemMessageW(d, IDC_COMBO, CB_ADDSTRING, 0,
                                             reinterpret_cast<LPARAM>(u"D"));
                         SendDlgItemMessageW(d, IDC_COMBO, CB_RESETCONTENT, 0, 0);
                       },
                   .expected = {}},
        NotifyCase{
            .name = "PickingAnotherEntry",
            .control = IDC_COMBO,
            .prepare = AbcInCombo,
            .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().PickText(IDC_COMBO, u"c")); },
            .expected = {"CBN_SETFOCUS", "CBN_DROPDOWN", "CBN_SELCHANGE", "CBN_SELENDOK",
                         "CBN_CLOSEUP"}},
        NotifyCase{.name = "PickingTheSameEntryAgain",
                   .control = IDC_COMBO,
                   .prepare = AbcInCombo,
                   .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Pick(IDC_COMBO, 1)); },
                   .expected = {"CBN_SETFOCUS", "CBN_DROPDOWN", "CBN_SELENDOK", "CBN_CLOSEUP"}},
        NotifyCase{.name = "AutoCheckBoxTogglesBeforeClicked",
                   .control = IDC_AUTOCHECK,
                   .prepare = nullptr,
                   .act =
                       [](HWND) {
                         // The automatic check box has toggled before each BN_CLICKED, so the
                         // state reads 1 and then 0.
                         xjsim::ui::Run(
                             xjsim::ui::Script().Click(IDC_AUTOCHECK).Click(IDC_AUTOCHECK));
                       },
                   .expected = {"BN_CLICKED checked=1", "BN_CLICKED checked=0"}},
        NotifyCase{.name = "CheckBoxLeavesItsStateToTheDialog",
                   .control = IDC_CHECKBOX,
                   .prepare = nullptr,
                   .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Click(IDC_CHECKBOX)); },
                   .expected = {"BN_CLICKED checked=0"}},
        NotifyCase{
            .name = "CheckStepClicksOnlyWhenTheStateDiffers",
            .control = IDC_AUTOCHECK,
            .prepare = [](HWND d) { CheckDlgButton(d, IDC_AUTOCHECK, BST_CHECKED); },
            .act =
                [](HWND) {
                  // It is prepared checked. Check(true) therefore clicks nothing, and only
                  // Check(false) clicks, which leaves it unchecked.
                  xjsim::ui::Run(
                      xjsim::ui::Script().Check(IDC_AUTOCHECK, true).Check(IDC_AUTOCHECK, false));
                },
            .expected = {"BN_CLICKED checked=0"}},
        NotifyCase{.name = "ListSetCurSel",
                   .control = IDC_LIST,
                   .prepare = TwoInList,
                   .act = [](HWND d) { SendDlgItemMessageW(d, IDC_LIST, LB_SETCURSEL, 1, 0); },
                   .expected = {}},
        NotifyCase{.name = "ListPick",
                   .control = IDC_LIST,
                   .prepare = TwoInList,
                   .act =
                       [](HWND) {
                         // The second pick of the item that is already selected adds neither a
                         // focus nor a selection-change notification.
                         xjsim::ui::Run(xjsim::ui::Script().Pick(IDC_LIST, 1).Pick(IDC_LIST, 1));
                       },
                   .expected = {"LBN_SETFOCUS", "LBN_SELCHANGE"}},
        NotifyCase{
            .name = "ListDoubleClick",
            .control = IDC_LIST,
            .prepare = TwoInList,
            .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().DoubleClick(IDC_LIST, 0)); },
            .expected = {"LBN_SETFOCUS", "LBN_SELCHANGE", "LBN_DBLCLK"}},
        NotifyCase{
            .name = "ExtendedListPick",
            .control = IDC_EXTENDED_LIST,
            .prepare =
                [](HWND d) {
                  // One entry is enough for picking index 0 on the extended list.
                  SendDlgItemMessageW(d, IDC_EXTENDED_LIST, LB_ADDSTRING, 0,
                                      reinterpret_cast<LPARAM>(u"x"));
                },
            .act = [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Pick(IDC_EXTENDED_LIST, 0)); },
            .expected = {"LBN_SETFOCUS", "LBN_SELCHANGE"}},
        NotifyCase{
            .name = "NotificationNoGestureMakes",
            .control = IDC_LIST,
            .prepare = nullptr,
            .act =
                [](HWND) { xjsim::ui::Run(xjsim::ui::Script().Notify(IDC_LIST, LBN_SELCANCEL)); },
            .expected = {"LBN_SELCANCEL"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Buttons, edits, statics, progress bars

TEST_F(ControlTest, HiddenAndDisabledButtonsIgnoreClicks) {
  // watched is moved before each click, so a notification from either button would be recorded.
  watched = IDC_DISABLED_BUTTON;
  Send(IDC_DISABLED_BUTTON, BM_CLICK);
  watched = IDC_HIDDEN_BUTTON;
  Send(IDC_HIDDEN_BUTTON, BM_CLICK);
  EXPECT_EQ(notifications, std::vector<std::string>());
  // The automatic check box shows that BM_CLICK does notify from an enabled, visible button.
  watched = IDC_AUTOCHECK;
  Send(IDC_AUTOCHECK, BM_CLICK);
  EXPECT_EQ(notifications, std::vector<std::string>{"BN_CLICKED checked=1"});
}

TEST_F(ControlTest, EditSelectionLimitAndBoundedText) {
  // Setting the text leaves the caret at the start. EM_GETSEL writes 0 into both 9s, which proves
  // the call filled them.
  SetDlgItemTextW(dialog_, IDC_EDIT, u"160");
  DWORD start = 9;
  DWORD end = 9;
  Send(IDC_EDIT, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 0u);
  // Start 0 with end -1 selects everything: characters 0 to 3 of "160", packed with the start in
  // the low word.
  Send(IDC_EDIT, EM_SETSEL, 0, -1);
  EXPECT_EQ(Send(IDC_EDIT, EM_GETSEL), MAKELRESULT(0, 3));
  // A start of -1 removes the selection. The test expects an empty selection at the end of the
  // text, position 3.
  Send(IDC_EDIT, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(Send(IDC_EDIT, EM_GETSEL), MAKELRESULT(3, 3));
  // The buffer holds 3 characters including the terminator, so 2 are copied and the count excludes
  // the terminator.
  WCHAR text[3];
  EXPECT_EQ(GetDlgItemTextW(dialog_, IDC_EDIT, text, 3), 2u);
  EXPECT_EQ(std::u16string(text), u"16");
  // Limits the edit to 4 characters.
  Send(IDC_EDIT, EM_LIMITTEXT, 4);
  watched = IDC_EDIT;
  // The fifth typed character is refused, the text stops at "1234" and EN_MAXTEXT is the last
  // notification.
  xjsim::ui::Run(xjsim::ui::Script().Type(IDC_EDIT, u"12345"));
  EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(dialog_, IDC_EDIT)).text, u"1234");
  EXPECT_EQ(notifications.back(), "EN_MAXTEXT");
  // The ANSI variant with a 4-byte buffer copies 3 characters plus the terminator.
  char narrow[4];
  EXPECT_EQ(GetDlgItemTextA(dialog_, IDC_EDIT, narrow, 4), 3u);
  EXPECT_STREQ(narrow, "123");
}

TEST_F(ControlTest, StaticsKeepLongTexts) {
  // 259 characters plus the terminator fill a MAX_PATH (260) buffer exactly.
  const std::u16string path(259, u'x');
  SetDlgItemTextW(dialog_, IDC_TITLE, path.c_str());
  WCHAR text[MAX_PATH];
  EXPECT_EQ(GetDlgItemTextW(dialog_, IDC_TITLE, text, MAX_PATH), 259u);
  EXPECT_EQ(std::u16string(text), path);
}

TEST_F(ControlTest, ProgressBarClampsWrapsAndReturnsOldValues) {
  // PBM_SETRANGE returns the previous range packed low/high, here the default 0 to 100.
  // PBM_SETRANGE32 then returns 0 to 150.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_SETRANGE, 0, MAKELPARAM(0, 150)), MAKELRESULT(0, 100));
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_SETRANGE32, 0, 250), MAKELRESULT(0, 150));
  // PBM_SETPOS returns the old position 0, and 300 is clamped to the maximum 250.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_SETPOS, 300), 0);
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_GETPOS), 250);
  // PBM_SETSTEP returns the previous step, 10.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_SETSTEP, 1), 10);
  // PBM_STEPIT returns the old position 250. Then 250 + 1 passes the maximum, and the position
  // starts again at the low end, 0.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_STEPIT), 250);
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_GETPOS), 0) << "past the maximum it starts again";
  // PBM_DELTAPOS returns the old position 0 and moves to 5.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_DELTAPOS, 5), 0);
  PBRANGE range{};
  // With TRUE, PBM_GETRANGE returns the low end, 0, and fills the whole range into the structure.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 250);
  // PBM_SETBARCOLOR returns the previous colour, which is CLR_DEFAULT until a colour has been set.
  EXPECT_EQ(Send(IDC_PROGRESS, PBM_SETBARCOLOR, 0, RGB(255, 0, 0)),
            static_cast<LRESULT>(CLR_DEFAULT));
  // The simulator's record confirms the net effect: position 5 and step 1.
  const xjsim::ui::WindowState state = xjsim::ui::StateOf(GetDlgItem(dialog_, IDC_PROGRESS));
  EXPECT_EQ(state.pos, 5);
  EXPECT_EQ(state.step, 1);
}

}  // namespace
