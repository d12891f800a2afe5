// The page framework on a fake device page of three groups (the first two switchable) inside a
// stand-in sheet window: adding the page, the enable rules of switch words, rights and
// "DisableNothing", the switch buttons, the numeric fields and their limits, a combo box, and
// keeping the edits of a group until Apply stores them.
#include "ui/sheets/page_framework.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "fake_page_ids.h"
#include "platform/sim_ui.h"
#include "settings/dialogs/numeric_fields.h"
#include "sheets/recording_sheet.h"
#include "support/ui_fixture.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr int kTypeField = IDC_EDIT_OPTIONEN_1;        // group 1
constexpr int kXShiftField = IDC_EDIT_OPTIONEN_1 + 1;  // group 2
constexpr int kYShiftField = IDC_EDIT_OPTIONEN_1 + 2;  // group 2, one decimal
constexpr int kFramingCombo = IDC_COMBO_DATEN_1;       // group 3
// The second group's switch button, one kSwitchButtonStep after the first. Each button's id plus 1
// is its second control, which the page keeps hidden.
constexpr int kSwitch2 = IDC_TABSCHALTER_1 + kSwitchButtonStep;
// The value controls of each group: labels, fields and units.
const std::vector<int> kGroupControls[] = {
    {6150, kTypeField, 6190},
    {6151, kXShiftField, 6191, 6152, kYShiftField, 6192},
    {6153, kFramingCombo},
};

// Counts the fake page's Save calls. SetUp resets it, so a test sees 0 until Apply stores.
int gSaves = 0;

// The records of one device sheet: the page edits the printer parameters of a PRINTER_UI, which
// the sheet's state block may or may not be.
struct FakeSheet {
  // The defaults are full rights and the English offset. Both parameter blocks point at the same
  // PRINTER_UI. A test that nulls cuipParam.pOEMUserData therefore models a sheet without a state
  // block, while the page still reaches its record through psParam.
  FakeSheet() {
    printerUi.dwBerechtigung = kRightsFull;
    printerUi.dwSprachOffset = IDS_OFFSET_ENGLISH;
    psParam.pOEMUserData = &printerUi;  // where the fake page finds its record
    // As the cases with this pointer null show, the framework takes the title, rights and
    // switching from it: those cases get no title and no rights checks.
    cuipParam.pOEMUserData = &printerUi;
    options.pOEMUIPSParam = &psParam;
    options.pOEMCUIPParam = &cuipParam;
  }
  // Param hands out the address of options, and the members point at each other, so a copy would
  // still point into the original.
  FakeSheet(const FakeSheet&) = delete;
  FakeSheet& operator=(const FakeSheet&) = delete;

  // The page's lParam is the DEVICE_OPTIONS_UI's address, which RecordOf follows back to the
  // PRINTER_UI.
  LPARAM Param() { return reinterpret_cast<LPARAM>(&options); }
  PRINTER_PARAM& Record() { return printerUi.PrinterParam; }

  PRINTER_UI printerUi{};
  OEMUIPSPARAM psParam{};
  OEMCUIPPARAM cuipParam{};
  DEVICE_OPTIONS_UI options{};
};

// ---------------------------------------------------------------------------
// The fake page's own steps

PRINTER_PARAM& RecordOf(LPARAM param) {
  // Follows options, then psParam, to its PRINTER_UI. This works only for an LPARAM made by
  // FakeSheet::Param.
  const auto* options = reinterpret_cast<const DEVICE_OPTIONS_UI*>(param);
  return static_cast<PRINTER_UI*>(options->pOEMUIPSParam->pOEMUserData)->PrinterParam;
}

// Sign and magnitude are split so values from -9 to -1 keep their sign: -5 gives "-0.5", -125
// gives "-12.5" and 125 gives "12.5".
std::u16string Tenths(LONG value) {
  const LONG magnitude = value < 0 ? -value : value;
  std::string text = (value < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." +
                     std::to_string(magnitude % 10);
  // The text holds only digits, a sign and a point, so widening each char gives the UTF-16 text.
  return std::u16string(text.begin(), text.end());
}

// The page opens on the group its record remembers, else on the first.
DWORD FirstGroup(LPARAM param) {
  const WORD remembered = RecordOf(param).Photocell.wAnzeigeMode;
  // Values 1 to 3 pick their group; 0, or anything above the three groups, falls back to group 1.
  // A wAnzeigeMode of 2 opens the page on group 2.
  return remembered >= 1 && remembered <= std::size(kGroupControls) ? remembered : 1;
}

// The framework calls this to show a group. It hides every control of the other groups, shows this
// group's controls, and fills its values from the record.
void Aktivieren(HWND hDlg, LPARAM param, DWORD group) {
  for (DWORD g = 1; g <= std::size(kGroupControls); ++g) {
    for (const int id : kGroupControls[g - 1])
      ShowWindow(GetDlgItem(hDlg, id), g == group ? SW_SHOW : SW_HIDE);
  }
  const PRINTER_PARAM& record = RecordOf(param);
  // Unsigned, as the photocell type is a DWORD.
  if (group == 1) SetDlgItemInt(hDlg, kTypeField, record.Photocell.dwPhotocellType, FALSE);
  if (group == 2) {
    // Signed, so a negative shift shows with its minus.
    SetDlgItemInt(hDlg, kXShiftField, static_cast<UINT>(record.ShiftOptim.lXShift), TRUE);
    // The Y shift is held in tenths, so 125 shows as "12.5".
    SetDlgItemTextW(hDlg, kYShiftField, Tenths(record.ShiftOptim.lYShift).c_str());
  }
  if (group == 3) {
    // Cleared first, so showing group 3 again does not add the three entries twice.
    SendDlgItemMessageW(hDlg, kFramingCombo, CB_RESETCONTENT, 0, 0);
    for (const char16_t* text : {u"SOH/ETB", u"^/_", u"Own"})
      SendDlgItemMessageW(hDlg, kFramingCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    // The framing value is the index of its entry.
    SendDlgItemMessageW(hDlg, kFramingCombo, CB_SETCURSEL, record.Interface.dwSohEtb, 0);
  }
}

// The framework reads and clamps the group's numeric fields through these bindings. The return
// value is the number of rows, counting the empty row 0 of group 2.
DWORD EditFields(LPARAM param, DWORD group, EditFieldBinding* fields) {
  PRINTER_PARAM& record = RecordOf(param);
  if (group == 1) {
    // The type is left at the binding's default. The photocell type runs from 0 to 5, with 1 as
    // its standard.
    fields[0] = {
        .field = &record.Photocell.dwPhotocellType, .minimum = 0, .standard = 1, .maximum = 5};
    return 1;
  }
  if (group != 2) return 0;
  fields[0] = {};  // the row of group 1's field
  // The X shift is in whole millimetres, from -200 to 900, and its limits show as "-200 ... 0 ...
  // 900 mm".
  fields[1] = {.field = &record.ShiftOptim.lXShift,
               .type = FieldType::Long,
               .minimum = -200,
               .standard = 0,
               .maximum = 900,
               .unitText = u"mm"};
  // The Y shift is in tenths: the limits -900 and 900 show as "-90.0 ... 0.0 ... 90.0 mm", and
  // "12,5" reads as 125.
  fields[2] = {.field = &record.ShiftOptim.lYShift,
               .type = FieldType::Long,
               .minimum = -900,
               .standard = 0,
               .maximum = 900,
               .unitText = u"mm",
               .oneDecimal = true};
  return 3;
}

// Each of the first two groups names its switch word in the record and its bit pair. Group 3 gets
// an empty switch.
GroupSwitch Switch(LPARAM param, DWORD group) {
  PRINTER_PARAM& record = RecordOf(param);
  if (group == 1) return {&record.Photocell.dwDlgEnable, kFirstGroupSwitch};
  if (group == 2) return {&record.ShiftOptim.dwDlgEnable, kSecondGroupSwitch};
  return {};
}

// Only group 3 has a control the framework does not read through EditFields. A new selection goes
// into the record and sets *applyActive; CB_ERR or the same entry leaves both alone.
void ReadControls(HWND hDlg, LPARAM param, DWORD group, BOOL* applyActive) {
  if (group != 3) return;
  const auto selection = SendDlgItemMessageW(hDlg, kFramingCombo, CB_GETCURSEL, 0, 0);
  DWORD& framing = RecordOf(param).Interface.dwSohEtb;
  if (selection < 0 || static_cast<DWORD>(selection) == framing) return;
  framing = static_cast<DWORD>(selection);
  *applyActive = TRUE;
}

// Answers TRUE only when the selection differs from the record. The combo test shows that a pick
// of the current entry sends no PSM_CHANGED.
BOOL ComboChanged(HWND hDlg, LPARAM param, DWORD, int comboId) {
  const auto selection = SendDlgItemMessageW(hDlg, comboId, CB_GETCURSEL, 0, 0);
  return selection != static_cast<LRESULT>(RecordOf(param).Interface.dwSohEtb);
}

// Stands in for storing: it only counts and reports success.
BOOL Save(HWND, LPARAM) {
  ++gSaves;
  return TRUE;
}

// For example, group 2 gets help context 102.
DWORD HelpContext(LPARAM, DWORD group) { return 100 + group; }

// Wires the fake callbacks into the framework. The cases show that rights of 15 allow editing
// under kRightManagePrinter, while 5 and 0 do not. The 0 after three captions ends the list, so
// there are three switch buttons and no fourth.
constexpr PageDefinition kFakePage{
    .sheet = PageSheetKind::Device,
    .rightBit = kRightManagePrinter,
    .switchCaptionIds = {IDS_FAKE_PHOTOCELL, IDS_FAKE_SHIFT, IDS_FAKE_LONG_CAPTION, 0},
    .firstGroup = FirstGroup,
    .aktivieren = Aktivieren,
    .editFields = EditFields,
    .groupSwitch = Switch,
    .readControls = ReadControls,
    .comboChanged = ComboChanged,
    .save = Save,
    .helpContext = HelpContext,
};

// Every message goes to the framework with the fake definition; the page has no handling of its
// own.
INT_PTR CALLBACK FakePageProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunPageMessage(kFakePage, hDlg, message, wParam, lParam);
}

constexpr PageTemplate kFakeTemplate{IDD_FAKE_PAGE, IDS_TITLE_PRINTER_SETTINGS, FakePageProc,
                                     PageSheetKind::Device};

// ---------------------------------------------------------------------------
// Fixture

class PageFrameworkTest : public xjtest::UiTest {
 protected:
  // The fake page module holds the dialog template and the string table the page loads.
  const char* ModulePath() const override { return XJ_FAKE_PAGE_MODULE; }

  void SetUp() override {
    UiTest::SetUp();
    // The framework loads templates and strings through ghInstance, so it points at the fake
    // module for each test and is cleared in TearDown.
    ghInstance = module_;
    gSaves = 0;
    // The recorded messages are static and would otherwise carry over from the previous test.
    SheetMessages().clear();
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = SheetProc;
    cls.lpszClassName = u"XjFakeSheet";
    RegisterClassExW(&cls);
    // Pages are created as children of this window, so the PSM messages a page sends its parent
    // reach SheetProc.
    sheet_ = CreateWindowExW(0, u"XjFakeSheet", u"Sheet", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                             600, 400, nullptr, nullptr, nullptr, nullptr);
  }

  void TearDown() override {
    UiTest::TearDown();
    ghInstance = nullptr;
    // The class is registered again in each SetUp, and unregistering here lets that registration
    // succeed.
    UnregisterClassW(u"XjFakeSheet", nullptr);
  }

  // Adds the page as a sheet function does, then creates and shows it as the sheet does.
  HWND OpenPage(FakeSheet& sheet) {
    // The recording sheet function captures the PROPSHEETPAGEW that AddPropertyPage hands over.
    // The page is then created from it with that element's address as lParam, as a property sheet
    // passes it.
    PROPSHEETUI_INFO info = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
    EXPECT_GT(AddPropertyPage(&info, kFakeTemplate, sheet.Param(), FALSE), 0);
    // A deque keeps earlier elements at their addresses when more are appended, so each open
    // page's pointer to its PROPSHEETPAGEW stays valid.
    pages_.push_back(recorder_.calls.back().page);
    HWND page =
        CreateDialogParamW(module_, pages_.back().pszTemplate, sheet_, pages_.back().pfnDlgProc,
                           reinterpret_cast<LPARAM>(&pages_.back()));
    EXPECT_NE(page, nullptr);
    // A sheet activates a page after creating it; activation shows the page's first group.
    Notify(page, PSN_SETACTIVE);
    return page;
  }

  // Sends the notification as the sheet does.
  LRESULT Notify(HWND page, UINT code) {
    PSHNOTIFY notify{};
    // The notification comes from the sheet window, as the sheet's own notifications do.
    notify.hdr.hwndFrom = sheet_;
    notify.hdr.code = code;
    // A dialog answers a handled notification with its DWLP_MSGRESULT.
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }

  static void Click(HWND page, int id) { SendDlgItemMessageW(page, id, BM_CLICK, 0, 0); }
  static void Type(int id, std::u16string text) {
    xjsim::ui::Run(xjsim::ui::Script().Type(id, std::move(text)).Within(IDD_FAKE_PAGE));
  }

  static bool Shown(HWND page, int id) {
    // Reads the control's own WS_VISIBLE bit, so the result reflects what the page did with
    // ShowWindow regardless of any parent.
    return (GetWindowLongW(GetDlgItem(page, id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  static bool Enabled(HWND page, int id) { return IsWindowEnabled(GetDlgItem(page, id)) != FALSE; }
  static bool Checked(HWND page) { return IsDlgButtonChecked(page, kEnableCheckId) == BST_CHECKED; }
  static std::u16string Text(HWND page, int id) {
    return xjsim::ui::StateOf(GetDlgItem(page, id)).text;
  }
  // Whether every value control of the group is enabled (true), disabled (false), or mixed.
  static std::string GroupEnabled(HWND page, DWORD group) {
    // Group 2 has six controls: six enabled gives "enabled", none gives "disabled", and any other
    // count gives "mixed".
    size_t enabled = 0;
    for (const int id : kGroupControls[group - 1]) enabled += Enabled(page, id) ? 1 : 0;
    if (enabled == kGroupControls[group - 1].size()) return "enabled";
    return enabled == 0 ? "disabled" : "mixed";
  }

  // "PSM_CHANGED" and "PSM_UNCHANGED" as the sheet received them, oldest first.
  static std::vector<std::string>& SheetMessages() {
    // A static store, because SheetProc is a plain window procedure with no fixture to write to.
    static std::vector<std::string> messages;
    return messages;
  }

  HWND sheet_ = nullptr;
  xjuitest::RecordingSheet recorder_;
  // Each page created by OpenPage holds a pointer to its element here.
  std::deque<PROPSHEETPAGEW> pages_;

 private:
  static LRESULT CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Only the two change messages are recorded; every message still goes on to DefWindowProcW.
    if (message == PSM_CHANGED) SheetMessages().push_back("PSM_CHANGED");
    if (message == PSM_UNCHANGED) SheetMessages().push_back("PSM_UNCHANGED");
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

// ---------------------------------------------------------------------------
// Adding a page

struct AddCase {
  const char* name;
  bool stateBlock;
  DWORD languageOffset;
  BOOL showHelpButton;
  DWORD flags;
  const char16_t* title;  // null: no title
};

class AddPageTest : public PageFrameworkTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(AddPageTest, HandsThePageToTheSheet) {
  const AddCase& c = GetParam();
  FakeSheet sheet;
  sheet.printerUi.dwSprachOffset = c.languageOffset;
  // Without the state block the page gets no title and no PSP_USETITLE.
  if (!c.stateBlock) sheet.cuipParam.pOEMUserData = nullptr;
  PROPSHEETUI_INFO info = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
  // The sheet function is made to answer ERR_CPSUI_GETLASTERROR, so the expectation shows that
  // AddPropertyPage returns the sheet's answer unchanged.
  recorder_.error = ERR_CPSUI_GETLASTERROR;
  EXPECT_EQ(AddPropertyPage(&info, kFakeTemplate, sheet.Param(), c.showHelpButton),
            ERR_CPSUI_GETLASTERROR)
      << "the sheet's answer";
  ASSERT_EQ(recorder_.calls.size(), 1u);
  const xjuitest::RecordedPage& call = recorder_.calls[0];
  EXPECT_EQ(call.function, CPSFUNC_ADD_PROPSHEETPAGEW);
  EXPECT_EQ(call.page.dwSize, sizeof(PROPSHEETPAGEW));
  EXPECT_EQ(call.page.dwFlags, c.flags);
  // The recorder gives an empty title when the page has none.
  EXPECT_EQ(call.title, c.title != nullptr ? c.title : u"");
  EXPECT_EQ(call.page.hInstance, module_);
  EXPECT_EQ(call.page.pszTemplate, MAKEINTRESOURCEW(IDD_FAKE_PAGE));
  EXPECT_EQ(call.page.pfnDlgProc, FakePageProc);
  // Every callback finds the record through this lParam.
  EXPECT_EQ(call.page.lParam, sheet.Param());
}

// The title follows the language offset: English for IDS_OFFSET_ENGLISH and German for 0.
// PSP_HASHELP follows showHelpButton.
INSTANTIATE_TEST_SUITE_P(Pages, AddPageTest,
                         ::testing::Values(AddCase{.name = "EnglishWithHelp",
                                                   .stateBlock = true,
                                                   .languageOffset = IDS_OFFSET_ENGLISH,
                                                   .showHelpButton = TRUE,
                                                   .flags = PSP_HASHELP | PSP_USETITLE,
                                                   .title = u"Printer Settings"},
                                           AddCase{.name = "GermanWithoutHelp",
                                                   .stateBlock = true,
                                                   .languageOffset = 0,
                                                   .showHelpButton = FALSE,
                                                   .flags = PSP_USETITLE,
                                                   .title = u"Geräteeinstellungen"},
                                           AddCase{.name = "NoStateBlockKeepsTheTemplatesCaption",
                                                   .stateBlock = false,
                                                   .languageOffset = IDS_OFFSET_ENGLISH,
                                                   .showHelpButton = TRUE,
                                                   .flags = PSP_HASHELP,
                                                   .title = nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrameworkTest, AddWithoutASheetFunctionFails) {
  FakeSheet sheet;
  PROPSHEETUI_INFO info = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
  info.pfnComPropSheet = nullptr;
  // A different last error is set first, so the check shows that the call itself set
  // ERROR_INVALID_PARAMETER.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(AddPropertyPage(&info, kFakeTemplate, sheet.Param(), FALSE), ERR_CPSUI_GETLASTERROR);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---------------------------------------------------------------------------
// Enable rules: switch words x rights x "DisableNothing"

struct EnableCase {
  const char* name;
  DWORD group;
  DWORD switchWord;  // the group's dwDlgEnable
  DWORD rights;
  DWORD disableNothing;
  bool stateBlock;
  bool checkedBefore;    // the check box before the page shows the group
  bool checked;          // after the group is shown
  const char* enabled;   // the group's value controls
  DWORD wordAfterClick;  // after a click on "Enable"
  bool changedByClick;   // PSM_CHANGED
  const char* enabledAfterClick;
};
// gtest prints a case by its name through this, instead of by its bytes.
void PrintTo(const EnableCase& c, std::ostream* out) { *out << c.name; }

class EnableRulesTest : public PageFrameworkTest,
                        public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableRulesTest, SwitchWordsRightsAndDisableNothing) {
  const EnableCase& c = GetParam();
  FakeSheet sheet;
  sheet.printerUi.dwBerechtigung = c.rights;
  sheet.printerUi.dwDisableNothing = c.disableNothing;
  if (!c.stateBlock) sheet.cuipParam.pOEMUserData = nullptr;
  // A reference into the record, so the click's change to the switch word is seen here.
  DWORD& word =
      c.group == 1 ? sheet.Record().Photocell.dwDlgEnable : sheet.Record().ShiftOptim.dwDlgEnable;
  word = c.switchWord;
  HWND page = OpenPage(sheet);
  // The page opens on group 1, as wAnzeigeMode is 0; group 2 is reached through its switch button.
  if (c.group != 1) Click(page, kSwitch2);
  // The box is set against the expected state before activation, so the result shows that the page
  // set it from the switch word. With no switch bits, as in NoSwitchLeavesTheCheckBox, it stays as
  // set.
  CheckDlgButton(page, kEnableCheckId, c.checkedBefore ? BST_CHECKED : BST_UNCHECKED);
  Notify(page, PSN_SETACTIVE);
  ASSERT_EQ(ShownPageGroup(page), c.group);
  EXPECT_EQ(Checked(page), c.checked);
  EXPECT_EQ(GroupEnabled(page, c.group), c.enabled);
  EXPECT_TRUE(Enabled(page, kEnableCheckId)) << "the check box itself is never disabled";

  SheetMessages().clear();
  Click(page, kEnableCheckId);
  EXPECT_EQ(word, c.wordAfterClick);
  EXPECT_EQ(SheetMessages(), c.changedByClick ? std::vector<std::string>{"PSM_CHANGED"}
                                              : std::vector<std::string>{});
  EXPECT_EQ(GroupEnabled(page, c.group), c.enabledAfterClick);
  // The check box follows the switch word, also when the click changed nothing.
  const DWORD pair = c.group == 1 ? kFirstGroupSwitch : kSecondGroupSwitch;
  // From the cases, a pair is on when both its bits are set (0x11 for group 1, 0x1100 for group 2)
  // and off when only the upper bit is (0x10, 0x1000). For any other word, such as 0, the box is
  // not compared.
  if ((word & pair) == pair || (word & pair) == (pair & 0x1010)) {
    EXPECT_EQ(Checked(page), (word & pair) == pair);
  }
}

// A click toggles the pair's lower bit (0x11 to 0x10 and back) and sends PSM_CHANGED; from 0 it
// sets 0x1. Group 2 leaves the first pair alone, so 0x11 becomes 0x111 with the controls enabled.
// Without the manage right, a click changes nothing and the controls are disabled. DisableNothing
// enables the controls but not the click, and never a switched-off group. Without a state block,
// neither rights nor switching apply.
INSTANTIATE_TEST_SUITE_P(Cases, EnableRulesTest,
                         ::testing::Values(EnableCase{.name = "OnSwitchedOff",
                                                      .group = 1,
                                                      .switchWord = 0x11,
                                                      .rights = 15,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = false,
                                                      .checked = true,
                                                      .enabled = "enabled",
                                                      .wordAfterClick = 0x10,
                                                      .changedByClick = true,
                                                      .enabledAfterClick = "disabled"},
                                           EnableCase{.name = "OffSwitchedOn",
                                                      .group = 1,
                                                      .switchWord = 0x10,
                                                      .rights = 15,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = true,
                                                      .checked = false,
                                                      .enabled = "disabled",
                                                      .wordAfterClick = 0x11,
                                                      .changedByClick = true,
                                                      .enabledAfterClick = "enabled"},
                                           EnableCase{.name = "NoSwitchLeavesTheCheckBox",
                                                      .group = 1,
                                                      .switchWord = 0x0,
                                                      .rights = 15,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = true,
                                                      .checked = true,
                                                      .enabled = "enabled",
                                                      .wordAfterClick = 0x1,
                                                      .changedByClick = true,
                                                      .enabledAfterClick = "enabled"},
                                           EnableCase{.name = "SecondGroupOn",
                                                      .group = 2,
                                                      .switchWord = 0x1100,
                                                      .rights = 15,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = false,
                                                      .checked = true,
                                                      .enabled = "enabled",
                                                      .wordAfterClick = 0x1000,
                                                      .changedByClick = true,
                                                      .enabledAfterClick = "disabled"},
                                           EnableCase{.name = "SecondGroupOff",
                                                      .group = 2,
                                                      .switchWord = 0x1000,
                                                      .rights = 15,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = true,
                                                      .checked = false,
                                                      .enabled = "disabled",
                                                      .wordAfterClick = 0x1100,
                                                      .changedByClick = true,
                                                      .enabledAfterClick = "enabled"},
                                           EnableCase{.name = "SecondGroupIgnoresTheFirstPair",
                                                      .group = 2,
                                                      .switchWord = 0x11,
                                                      .rights = 15,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = false,
                                                      .checked = false,
                                                      .enabled = "enabled",
                                                      .wordAfterClick = 0x111,
                                                      .changedByClick = true,
                                                      .enabledAfterClick = "enabled"},
                                           EnableCase{.name = "WithoutManagePrinter",
                                                      .group = 1,
                                                      .switchWord = 0x11,
                                                      .rights = 5,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = false,
                                                      .checked = true,
                                                      .enabled = "disabled",
                                                      .wordAfterClick = 0x11,
                                                      .changedByClick = false,
                                                      .enabledAfterClick = "disabled"},
                                           EnableCase{.name = "WithoutManagePrinterDisableNothing",
                                                      .group = 1,
                                                      .switchWord = 0x11,
                                                      .rights = 5,
                                                      .disableNothing = 1,
                                                      .stateBlock = true,
                                                      .checkedBefore = false,
                                                      .checked = true,
                                                      .enabled = "enabled",
                                                      .wordAfterClick = 0x11,
                                                      .changedByClick = false,
                                                      .enabledAfterClick = "enabled"},
                                           EnableCase{
                                               .name = "DisableNothingKeepsASwitchedOffGroupOff",
                                               .group = 1,
                                               .switchWord = 0x10,
                                               .rights = 15,
                                               .disableNothing = 1,
                                               .stateBlock = true,
                                               .checkedBefore = true,
                                               .checked = false,
                                               .enabled = "disabled",
                                               .wordAfterClick = 0x10,
                                               .changedByClick = false,
                                               .enabledAfterClick = "disabled"},
                                           EnableCase{.name = "DisableAllLeavesNoRights",
                                                      .group = 2,
                                                      .switchWord = 0x1100,
                                                      .rights = 0,
                                                      .disableNothing = 0,
                                                      .stateBlock = true,
                                                      .checkedBefore = false,
                                                      .checked = true,
                                                      .enabled = "disabled",
                                                      .wordAfterClick = 0x1100,
                                                      .changedByClick = false,
                                                      .enabledAfterClick = "disabled"},
                                           EnableCase{.name = "NoStateBlockSkipsRightsAndSwitching",
                                                      .group = 1,
                                                      .switchWord = 0x11,
                                                      .rights = 0,
                                                      .disableNothing = 0,
                                                      .stateBlock = false,
                                                      .checkedBefore = false,
                                                      .checked = true,
                                                      .enabled = "enabled",
                                                      .wordAfterClick = 0x11,
                                                      .changedByClick = false,
                                                      .enabledAfterClick = "enabled"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrameworkTest, NoTransmissionShowsTheNoteInPlaceOfEnable) {
  FakeSheet sending;
  HWND page = OpenPage(sending);
  EXPECT_TRUE(Shown(page, kEnableCheckId));
  EXPECT_FALSE(Shown(page, kNoTransmissionTextId));
  // The first page is destroyed before the second opens.
  DestroyWindow(page);

  FakeSheet silent;
  // A dwSendParam of 2 replaces the Enable check box with the note; the default 0 shows the box.
  silent.Record().Interface.dwSendParam = 2;
  page = OpenPage(silent);
  EXPECT_FALSE(Shown(page, kEnableCheckId));
  EXPECT_TRUE(Shown(page, kNoTransmissionTextId));
  // The note's text comes from the string table at the English offset.
  EXPECT_EQ(Text(page, kNoTransmissionTextId), u"Attention: No data transmission");
}

// ---------------------------------------------------------------------------
// Switch buttons and groups

TEST_F(PageFrameworkTest, SwitchButtonsShowOneGroupAtATime) {
  FakeSheet sheet;
  HWND page = OpenPage(sheet);
  // The help button stays hidden because OpenPage adds the page without help.
  EXPECT_FALSE(Shown(page, kHelpButtonId));
  EXPECT_FALSE(Shown(page, IDC_TABSCHALTER_1 + 3 * kSwitchButtonStep)) << "no fourth group";
  EXPECT_FALSE(Shown(page, IDC_TABSCHALTER_1 + 1)) << "second controls are hidden";
  EXPECT_FALSE(Shown(page, kSwitch2 + 1));
  // The shown group's caption is framed by "[ " and " ]".
  EXPECT_EQ(Text(page, IDC_TABSCHALTER_1), u"[ Photocell ]");
  EXPECT_EQ(Text(page, kSwitch2), u"Shift");
  EXPECT_EQ(Text(page, IDC_TABSCHALTER_1 + 2 * kSwitchButtonStep),
            u"A caption that is forty characters")
      << "every caption is cut to 34 characters";
  EXPECT_TRUE(Shown(page, kTypeField));
  EXPECT_FALSE(Shown(page, kXShiftField));

  Click(page, IDC_TABSCHALTER_1 + 2 * kSwitchButtonStep);
  EXPECT_EQ(ShownPageGroup(page), 3u);
  EXPECT_EQ(Text(page, IDC_TABSCHALTER_1), u"Photocell");
  // The frame is added before the cut: "[ " plus the caption's first 32 characters makes 34, so
  // the caption's end and the closing bracket fall away.
  EXPECT_EQ(Text(page, IDC_TABSCHALTER_1 + 2 * kSwitchButtonStep),
            u"[ A caption that is forty characte")
      << "cut to 34 characters";
  EXPECT_TRUE(Shown(page, kFramingCombo));
  EXPECT_FALSE(Shown(page, kTypeField));
}

// The page and its texts stand on white: one solid brush per message kind, made once.
TEST_F(PageFrameworkTest, BackgroundsAreWhiteBrushesMadeOnce) {
  FakeSheet sheet;
  HWND page = OpenPage(sheet);
  // A WM_CTLCOLOR message answers with the brush handle as its result.
  const auto dialogBrush = SendMessageW(page, WM_CTLCOLORDLG, 0, 0);
  const auto staticBrush = SendMessageW(page, WM_CTLCOLORSTATIC, 0, 0);
  ASSERT_NE(dialogBrush, 0);
  ASSERT_NE(staticBrush, 0);
  EXPECT_NE(dialogBrush, staticBrush);
  // A second request returns the same handle, so the brush is not made anew for each message.
  EXPECT_EQ(SendMessageW(page, WM_CTLCOLORDLG, 0, 0), dialogBrush);
  for (const auto brush : {dialogBrush, staticBrush}) {
    LOGBRUSH description{};
    // GetObjectW on a brush fills a LOGBRUSH and returns the number of bytes written.
    ASSERT_EQ(GetObjectW(reinterpret_cast<HANDLE>(brush), sizeof description, &description),
              static_cast<int>(sizeof description));
    EXPECT_EQ(description.lbColor, RGB(0xFF, 0xFF, 0xFF));
  }
}

TEST_F(PageFrameworkTest, TwoOpenPagesKeepTheirOwnState) {
  FakeSheet first;
  FakeSheet second;
  HWND firstPage = OpenPage(first);
  HWND secondPage = OpenPage(second);
  // Switching on the first page leaves the second page on group 1, so each page keeps its own
  // shown group.
  Click(firstPage, kSwitch2);
  EXPECT_EQ(ShownPageGroup(firstPage), 2u);
  EXPECT_EQ(ShownPageGroup(secondPage), 1u);
  // The text is set without typing; Apply still reads the field into the record.
  SetDlgItemTextW(secondPage, kTypeField, u"4");
  Notify(secondPage, PSN_APPLY);
  EXPECT_EQ(second.Record().Photocell.dwPhotocellType, 4u);
  // The first sheet's record keeps its zero.
  EXPECT_EQ(first.Record().Photocell.dwPhotocellType, 0u);
  EXPECT_EQ(ShownPageGroup(firstPage), 2u);
}

// ---------------------------------------------------------------------------
// Numeric fields

struct TypingCase {
  const char* name;
  int field;
  const char16_t* text;
  LONG whileTyping;  // the record while the field is edited
  const char16_t* limits;
  LONG afterLeaving;  // after PSN_KILLACTIVE
  const char16_t* shown;
};
void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class TypingTest : public PageFrameworkTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ReadsAsTypedAndClampsWhenLeaving) {
  const TypingCase& c = GetParam();
  FakeSheet sheet;
  HWND page = OpenPage(sheet);
  // The shift fields are in group 2.
  Click(page, kSwitch2);
  SheetMessages().clear();
  Type(c.field, c.text);
  const LONG& value = c.field == kXShiftField ? sheet.Record().ShiftOptim.lXShift
                                              : sheet.Record().ShiftOptim.lYShift;
  // The record follows the text as typed and is not yet clamped: 5000 is kept although the maximum
  // is 900.
  EXPECT_EQ(value, c.whileTyping);
  EXPECT_EQ(Text(page, c.field), c.text) << "typing is not interrupted";
  // While a field is edited, its limits are shown as minimum ... standard ... maximum with the
  // unit.
  EXPECT_EQ(Text(page, kLimitTextId), c.limits);
  EXPECT_TRUE(Enabled(page, kLimitTextId));
  EXPECT_FALSE(SheetMessages().empty());
  EXPECT_EQ(SheetMessages().front(), "PSM_CHANGED");

  EXPECT_EQ(Notify(page, PSN_KILLACTIVE), FALSE) << "leaving the page is allowed";
  // Leaving the page clamps to the limits: 5000 becomes 900 and -300 becomes -200, and the field
  // shows the clamped text. A value in range keeps its text as typed.
  EXPECT_EQ(value, c.afterLeaving);
  EXPECT_EQ(Text(page, c.field), c.shown);
  // Neither typing nor leaving the page calls Save.
  EXPECT_EQ(gSaves, 0);
}

// "12,5" reads like "12.5", that is 125 tenths, and being in range it keeps its comma.
INSTANTIATE_TEST_SUITE_P(Fields, TypingTest,
                         ::testing::Values(TypingCase{.name = "CommaIsTheDecimalPoint",
                                                      .field = kYShiftField,
                                                      .text = u"12,5",
                                                      .whileTyping = 125,
                                                      .limits = u"-90.0 ... 0.0 ... 90.0 mm",
                                                      .afterLeaving = 125,
                                                      .shown = u"12,5"},
                                           TypingCase{.name = "AboveTheMaximum",
                                                      .field = kXShiftField,
                                                      .text = u"5000",
                                                      .whileTyping = 5000,
                                                      .limits = u"-200 ... 0 ... 900 mm",
                                                      .afterLeaving = 900,
                                                      .shown = u"900"},
                                           TypingCase{.name = "BelowTheMinimum",
                                                      .field = kXShiftField,
                                                      .text = u"-300",
                                                      .whileTyping = -300,
                                                      .limits = u"-200 ... 0 ... 900 mm",
                                                      .afterLeaving = -200,
                                                      .shown = u"-200"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageFrameworkTest, FillingAGroupIsNoEdit) {
  FakeSheet sheet;
  // A wAnzeigeMode of 2 opens the page on group 2, which is filled from these values.
  sheet.Record().Photocell.wAnzeigeMode = 2;
  sheet.Record().ShiftOptim.lXShift = 250;
  sheet.Record().ShiftOptim.lYShift = 125;
  HWND page = OpenPage(sheet);
  ASSERT_EQ(ShownPageGroup(page), 2u);
  EXPECT_EQ(Text(page, kXShiftField), u"250");
  EXPECT_EQ(Text(page, kYShiftField), u"12.5");
  EXPECT_EQ(sheet.Record().ShiftOptim.lXShift, 250);
  EXPECT_EQ(sheet.Record().ShiftOptim.lYShift, 125) << "not read from a field not yet filled";
  // Filling the fields sends no PSM_CHANGED.
  EXPECT_EQ(SheetMessages(), std::vector<std::string>{});
}

TEST_F(PageFrameworkTest, RewritingAnotherFieldDoesNotClampTheFieldBeingTyped) {
  FakeSheet sheet;
  HWND page = OpenPage(sheet);
  Click(page, kSwitch2);
  // The user is in the X field when the Y field comes to hold a second decimal; then pastes.
  xjsim::ui::Run(xjsim::ui::Script()
                     .Focus(kXShiftField)
                     .Within(IDD_FAKE_PAGE)
                     .Call([&] { SetDlgItemTextW(page, kYShiftField, u"1.25"); })
                     .Type(kXShiftField, u"1000", true)
                     .Within(IDD_FAKE_PAGE));
  // Setting "1.25" in the Y field gets it rewritten to one decimal, "1.2".
  EXPECT_EQ(Text(page, kYShiftField), u"1.2") << "the other field is corrected";
  EXPECT_EQ(Text(page, kXShiftField), u"1000");
  // That rewrite does not clamp the X field: its 1000 reaches the record as typed, and only
  // leaving the page clamps it to 900.
  EXPECT_EQ(sheet.Record().ShiftOptim.lXShift, 1000);
  Notify(page, PSN_KILLACTIVE);
  EXPECT_EQ(sheet.Record().ShiftOptim.lXShift, 900);
}

TEST_F(PageFrameworkTest, EditsOfAGroupOutliveSwitchingAndApplyStoresThem) {
  FakeSheet sheet;
  HWND page = OpenPage(sheet);
  Click(page, kSwitch2);
  Type(kXShiftField, u"250");
  Click(page, IDC_TABSCHALTER_1);
  EXPECT_EQ(Text(page, kLimitTextId), u"") << "the limits display is cleared on a switch";
  EXPECT_FALSE(Enabled(page, kLimitTextId));
  Click(page, kSwitch2);
  // The typed 250 survives the switch in the record, and showing group 2 again fills the field
  // from it.
  EXPECT_EQ(Text(page, kXShiftField), u"250");
  EXPECT_EQ(sheet.Record().ShiftOptim.lXShift, 250);
  EXPECT_EQ(gSaves, 0) << "nothing is stored before Apply";

  SheetMessages().clear();
  // Apply calls Save once, answers PSNRET_NOERROR and tells the sheet PSM_UNCHANGED.
  EXPECT_EQ(Notify(page, PSN_APPLY), PSNRET_NOERROR);
  EXPECT_EQ(gSaves, 1);
  EXPECT_EQ(SheetMessages(), std::vector<std::string>{"PSM_UNCHANGED"});
  EXPECT_EQ(sheet.Record().ShiftOptim.lXShift, 250);
}

TEST_F(PageFrameworkTest, CancelStoresNothing) {
  FakeSheet sheet;
  HWND page = OpenPage(sheet);
  Type(kTypeField, u"3");
  // Leaving the page writes the typed 3 into the record, which alone is no store.
  Notify(page, PSN_KILLACTIVE);
  EXPECT_EQ(sheet.Record().Photocell.dwPhotocellType, 3u);
  PSHNOTIFY reset{};
  reset.hdr.code = PSN_RESET;
  // PSN_RESET, as the sheet sends it on cancel, followed by destroying the page, still leads to no
  // Save call.
  SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&reset));
  DestroyWindow(page);
  EXPECT_EQ(gSaves, 0);
}

// ---------------------------------------------------------------------------
// Combo boxes

TEST_F(PageFrameworkTest, AComboPickMarksThePageChangedOnlyForANewValue) {
  FakeSheet sheet;
  // Entry 1 is preselected when group 3 is shown.
  sheet.Record().Interface.dwSohEtb = 1;
  HWND page = OpenPage(sheet);
  Click(page, IDC_TABSCHALTER_1 + 2 * kSwitchButtonStep);
  SheetMessages().clear();
  // Picking the entry already selected sends nothing.
  xjsim::ui::Run(xjsim::ui::Script().Pick(kFramingCombo, 1).Within(IDD_FAKE_PAGE));
  EXPECT_EQ(SheetMessages(), std::vector<std::string>{});
  xjsim::ui::Run(xjsim::ui::Script().Pick(kFramingCombo, 2).Within(IDD_FAKE_PAGE));
  EXPECT_EQ(SheetMessages(), std::vector<std::string>{"PSM_CHANGED"});
  // The new pick reaches the record through ReadControls when the page is left.
  Notify(page, PSN_KILLACTIVE);
  EXPECT_EQ(sheet.Record().Interface.dwSohEtb, 2u);
}

}  // namespace
