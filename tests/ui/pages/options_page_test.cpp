// The mounted-options page of the real plug-in on a simulated printer: the device sheet's
// DEVICE_OPTIONS_UI with the model's device-option mask and the printer's options, and the
// PRINTER_UI beside it (or none); the page added through its Add function and driven by the
// scripted user. Which group shows per mask, where its rows stand after the moves, the rows that
// exclude each other, the rights and the switch, and what Apply stores at the record's offsets.
#include "ui/pages/options/options_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pages/page_test_fixture.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/library/resource_strings.h"
#include "settings/models/feature_masks.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/pages/options/options_groups.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr char kPrinter[] = "Label";
constexpr char16_t kPrinterW[] = u"Label";
constexpr int kHelp = 6040, kEnable = 6090, kNote = 6091;
constexpr int kAltLabel = 6161, kTypeText = 6171;
constexpr int kLabels[4] = {6150, 6151, 6152, 6153};
constexpr int kCombos[4] = {6220, 6221, 6222, 6223};
constexpr int kSwitchButtons[4] = {6070, 6075, 6080, 6085};

// The device-option masks of the sample models, as the model catalogue gives them.
DWORD ModelOptions(const char16_t* model) { return GetDeviceOptionsFlagsIntern(nullptr, model); }

// The entries of an equipment row in English and in German.
const std::vector<std::u16string> kMountedEn{u"not available", u"mounted/available"};
const std::vector<std::u16string> kMountedDe{u"nicht verfügbar", u"montiert/verfügbar"};

class OptionsPageTest : public xjuitest::PageTest<IDD_OPTIONS_PAGE> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
    // The driver carries a help file, so that the page's help is opened.
    const std::string help = xjtest::MakeTempDir("help") + "/XJDRV-260.CHM";
    std::ofstream(help, std::ios::binary) << "help";
    ASSERT_NO_FATAL_FAILURE(InstallPrinter(
        kPrinter, "XJ T400",
        {xjsettest::ModelFile("XJT400.GPD"), xjsettest::ModelFile("XJT400.XML"), help}));
    // The sheet also records PSM_UNCHANGED.
    gSheetProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(sheet_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordUnchanged)));
    printerUi_ = std::make_unique<PRINTER_UI>();
    printerUi_->dwSprachOffset = IDS_OFFSET_ENGLISH;
    printerUi_->dwBerechtigung = kRightsFull;
    SetPrinterLayout(printerUi_.get());
    Record().dwDlgEnable = kFirstGroupSwitch;
  }

  void TearDown() override {
    ClosePage();
    PageTest::TearDown();
  }

  static LRESULT CALLBACK RecordUnchanged(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PSM_UNCHANGED) SheetMessages().push_back("PSM_UNCHANGED");
    return CallWindowProcW(gSheetProc, hwnd, message, wParam, lParam);
  }

  // Adds the page as the device sheet does and opens it; withPrinterUi false: the common-UI call
  // left no PRINTER_UI.
  void OpenPage(DWORD deviceOptions, bool withPrinterUi = true) {
    options_.AusstattungParam.dwOptions = deviceOptions;
    psParam_.cbSize = sizeof psParam_;
    psParam_.hPrinter = Open(kPrinterW, PRINTER_ALL_ACCESS);
    psParam_.pPrinterName = name_.data();
    psParam_.hOEMHeap = GetProcessHeap();
    cuipParam_.cbSize = sizeof cuipParam_;
    cuipParam_.hPrinter = psParam_.hPrinter;
    cuipParam_.pOEMUserData = withPrinterUi ? printerUi_.get() : nullptr;
    options_.pOEMUIPSParam = &psParam_;
    options_.pOEMCUIPParam = &cuipParam_;
    PROPSHEETUI_INFO info = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
    ASSERT_GT(AddOptionenPage(&info, &options_, FALSE), 0);
    ASSERT_EQ(recorder_.calls.size(), 1u);
    CreatePage(recorder_.calls.back().page);
  }

  // OK as the sheet presses it: the page is left, then applied.
  void Apply() {
    Notify(PSN_KILLACTIVE);
    Notify(PSN_APPLY);
  }

  PRINTER_OPTIONS& Record() { return options_.AusstattungParam.Options; }

  RECT At(int id) const { return xjsim::ui::StateOf(GetDlgItem(page_, id)).rect; }
  // The label's place and size, the list's place and width (its height is the dropped list's).
  std::vector<LONG> LabelBox(int id) const {
    const RECT r = At(id);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  std::vector<LONG> ComboBox(int id) const {
    const RECT r = At(id);
    return {r.left, r.top, r.right - r.left};
  }
  std::vector<bool> RowsShown() const {
    std::vector<bool> shown;
    for (int row = 0; row < 4; ++row) shown.push_back(Shown(kLabels[row]) && Shown(kCombos[row]));
    return shown;
  }

  // The stored "PrinterOptions" in hexadecimal, or "missing".
  static std::string Stored() { return PrinterValue(kPrinter, "PrinterOptions"); }
  static int Unchanges() {
    return static_cast<int>(
        std::count(SheetMessages().begin(), SheetMessages().end(), std::string("PSM_UNCHANGED")));
  }

  static inline WNDPROC gSheetProc = nullptr;
  std::u16string name_ = kPrinterW;
  std::unique_ptr<PRINTER_UI> printerUi_;
  OEMUIPSPARAM psParam_{};
  OEMCUIPPARAM cuipParam_{};
  DEVICE_OPTIONS_UI options_{};
  xjuitest::RecordingSheet recorder_;
};

// "PrinterOptions" as the record lays it out, in hexadecimal: the equipment masks at 0 and 4, the
// switch word at 8, the 16-bit words of dispenser, cutter, scanner, applicator, module type,
// side and partner mode at 12 to 24, two bytes of padding.
std::string OptionsRecord(DWORD equipment, DWORD modules, DWORD dlgEnable,
                          const std::vector<WORD>& words) {
  std::vector<BYTE> bytes(28, 0);
  auto put = [&bytes](size_t at, DWORD value, size_t width) {
    for (size_t i = 0; i < width; ++i) bytes[at + i] = static_cast<BYTE>(value >> (8 * i));
  };
  put(0, equipment, 4);
  put(4, modules, 4);
  put(8, dlgEnable, 4);
  for (size_t i = 0; i < words.size(); ++i) put(12 + 2 * i, words[i], 2);
  return xjtest::HexDump(bytes);
}

// ---------------------------------------------------------------------------
// The group a mask gives the page

TEST(OptionsGroupOfTest, ChoosesThePartnerThenThePrintModuleThenTheEquipment) {
  struct Case {
    DWORD mask;
    DWORD group;
  };
  const Case cases[] = {
      {0x2, kEquipmentGroup},
      {0x4, kEquipmentGroup},
      {0x8, kEquipmentGroup},
      {0x100, kEquipmentGroup},
      {0x10, kPrintModuleGroup},
      {0x20, kPrintModuleGroup},
      {0x80, kPrintModuleGroup},
      {0x8000, kPartnerGroup},
      {0x8000 | 0x10 | 0x2, kPartnerGroup},
      {0x10 | 0x2, kPrintModuleGroup},
      // With the protocol bit the partner module gives no group; the others decide.
      {0x18000 | 0x20 | 0x2, kPrintModuleGroup},
      {0x18000 | 0x2, kEquipmentGroup},
      {0x18000, kNoOptionsGroup},
      // The variant bit, ribbon saving and the protocol alone give none.
      {0x1 | 0x400 | 0x10000, kNoOptionsGroup},
      {0x0, kNoOptionsGroup},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OptionsGroupOf(c.mask), c.group) << std::hex << "mask 0x" << c.mask;
}

// ---------------------------------------------------------------------------
// A model per group: rows, captions, entries and places at 96 dpi

TEST_F(OptionsPageTest, EquipmentModelWithDispenserCutterAndScanner) {
  const DWORD mask = ModelOptions(u"XJ T400");
  ASSERT_EQ(OptionsGroupOf(mask), kEquipmentGroup);
  Record().wCutter = 0;
  Record().wScanner = 1;
  OpenPage(mask);
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, true, false}));
  EXPECT_FALSE(Shown(kAltLabel));
  EXPECT_FALSE(Shown(kTypeText));
  EXPECT_EQ(Text(6150), u"Dispenser:");
  EXPECT_EQ(Text(6151), u"Cutter:");
  EXPECT_EQ(Text(6152), u"Scanner:");
  for (int row = 0; row < 3; ++row) EXPECT_EQ(Items(kCombos[row]), kMountedEn) << row;
  EXPECT_EQ(Selection(6220), 0);
  EXPECT_EQ(Selection(6221), 0);
  EXPECT_EQ(Selection(6222), 1);
  // Nothing moves: the rows stand where the template puts them.
  EXPECT_EQ(LabelBox(6150), (std::vector<LONG>{24, 73, 140, 20}));
  EXPECT_EQ(ComboBox(6220), (std::vector<LONG>{195, 70, 210}));
  EXPECT_EQ(LabelBox(6151), (std::vector<LONG>{24, 102, 140, 20}));
  EXPECT_EQ(ComboBox(6221), (std::vector<LONG>{195, 99, 210}));
  EXPECT_EQ(ComboBox(6222), (std::vector<LONG>{195, 128, 210}));
  EXPECT_EQ(Changes(), 0);
}

TEST_F(OptionsPageTest, EquipmentModelWithoutScannerMovesTheApplicatorUp) {
  const DWORD mask = ModelOptions(u"XJ M600");
  ASSERT_EQ(mask & kEquipmentOptions,
            DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_APPLICATOR);
  OpenPage(mask);
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(Text(6153), u"Applicator:");
  EXPECT_EQ(Items(6223), kMountedEn);
  EXPECT_EQ(LabelBox(6153), (std::vector<LONG>{24, 131, 140, 20}));
  EXPECT_EQ(ComboBox(6223), (std::vector<LONG>{195, 128, 210}));
}

TEST_F(OptionsPageTest, PrintModuleModelWithSideAndBothTypes) {
  const DWORD mask = ModelOptions(u"XJ M600V");
  ASSERT_EQ(OptionsGroupOf(mask), kPrintModuleGroup);
  ASSERT_NE(mask & DEVOPTFLAG_VARIANT, 0u);
  Record().wVariant = 1;
  Record().dwTessivoType = 0;
  OpenPage(mask);
  EXPECT_EQ(RowsShown(), (std::vector<bool>{true, true, false, false}));
  EXPECT_FALSE(Shown(kAltLabel));
  EXPECT_FALSE(Shown(kTypeText));
  EXPECT_EQ(Text(6150), u"Version:");
  EXPECT_EQ(Items(6220),
            (std::vector<std::u16string>{u"Right Print Module", u"Left Print Module"}));
  EXPECT_EQ(Selection(6220), 1);
  EXPECT_EQ(Text(6151), u"Mode:");
  EXPECT_EQ(Items(6221),
            (std::vector<std::u16string>{u"Continuous (c type)", u"Intermittent (i type)"}));
  EXPECT_EQ(Selection(6221), 0);
  EXPECT_EQ(LabelBox(6151), (std::vector<LONG>{24, 102, 140, 20}));
  EXPECT_EQ(ComboBox(6221), (std::vector<LONG>{195, 99, 210}));
  EXPECT_EQ(Changes(), 0);
}

TEST_F(OptionsPageTest, PartnerModuleGroupInEnglishAndGerman) {
  for (const DWORD offset : {DWORD{IDS_OFFSET_ENGLISH}, DWORD{0}}) {
    SCOPED_TRACE(offset);
    printerUi_->dwSprachOffset = offset;
    Record().wPartnerMode = 1;
    recorder_.calls.clear();
    OpenPage(DEVOPTFLAG_FENWOLD);
    EXPECT_EQ(RowsShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_FALSE(Shown(kAltLabel));
    EXPECT_FALSE(Shown(kTypeText));
    EXPECT_EQ(Selection(6220), 1);
    if (offset == 0) {
      EXPECT_EQ(Text(6150), u"Betriebsart:");
      EXPECT_EQ(Items(6220),
                (std::vector<std::u16string>{u"Alle Parameter senden",
                                             u"Keine Parameter an den Drucker senden"}));
    } else {
      EXPECT_EQ(Text(6150), u"Mode:");
      EXPECT_EQ(Items(6220), (std::vector<std::u16string>{u"Send all parameters",
                                                          u"Do not send parameters to printer"}));
    }
    // The group hides "Enable"; the printer block's transmission rule shows it again.
    EXPECT_TRUE(Shown(kEnable));
    ClosePage();
  }
}

TEST_F(OptionsPageTest, EquipmentGroupInGerman) {
  printerUi_->dwSprachOffset = 0;
  OpenPage(DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_SCANNER | DEVOPTFLAG_APPLICATOR);
  EXPECT_EQ(Text(6150), u"Spender:");
  EXPECT_EQ(Text(6151), u"Schneidemesser:");
  EXPECT_EQ(Text(6152), u"Scanner:");
  EXPECT_EQ(Text(6153), u"Applikator:");
  for (const int combo : kCombos) EXPECT_EQ(Items(combo), kMountedDe) << combo;
}

// ---------------------------------------------------------------------------
// The rows' moves per mask, with and without the printer block

struct MoveCase {
  const char* name;
  DWORD mask;
  bool printerUi;
  std::vector<bool> rowsShown;
  int movedLabel;  // 0: nothing moves
  std::vector<LONG> labelBox;
  int movedCombo;  // 0: no list moves
  std::vector<LONG> comboBox;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class OptionsMoveTest : public OptionsPageTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(OptionsMoveTest, RowsOfMissingDevicesAreSkipped) {
  const MoveCase& c = GetParam();
  OpenPage(c.mask, c.printerUi);
  EXPECT_EQ(RowsShown(), c.rowsShown);
  if (c.movedLabel != 0) {
    EXPECT_EQ(LabelBox(c.movedLabel), c.labelBox);
  }
  if (c.movedCombo != 0) {
    EXPECT_EQ(ComboBox(c.movedCombo), c.comboBox);
  }
  // A row that moves up leaves the template's place of its own.
  const std::string events = [] {
    std::string all;
    for (const std::string& event : xjsim::ui::Events()) all += event + "\n";
    return all;
  }();
  if (c.movedLabel == 0) {
    EXPECT_EQ(events.find("SetWindowPos"), std::string::npos) << events;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Masks, OptionsMoveTest,
    ::testing::Values(
        MoveCase{"ScannerIntoTheCuttersPlace",
                 0x2 | 0x8,
                 true,
                 {true, false, true, false},
                 6152,
                 {24, 102, 140, 20},
                 6222,
                 {195, 99, 210}},
        // Without the printer block the label moves, the list stays.
        MoveCase{"ScannerLabelOnlyWithoutPrinterBlock",
                 0x2 | 0x8,
                 false,
                 {true, false, true, false},
                 6152,
                 {24, 102, 140, 20},
                 6222,
                 {195, 128, 210}},
        MoveCase{"ApplicatorIntoTheCuttersPlace",
                 0x2 | 0x100,
                 true,
                 {true, false, false, true},
                 6153,
                 {24, 102, 140, 20},
                 6223,
                 {195, 99, 210}},
        MoveCase{"ApplicatorStaysWithoutPrinterBlock",
                 0x2 | 0x100,
                 false,
                 {true, false, false, true},
                 0,
                 {},
                 0,
                 {}},
        MoveCase{"ApplicatorBelowTheScanner",
                 0x8 | 0x100,
                 true,
                 {false, false, true, true},
                 6152,
                 {24, 102, 140, 20},
                 6223,
                 {195, 158, 210}},
        MoveCase{
            "AllFourStay", 0x2 | 0x4 | 0x8 | 0x100, true, {true, true, true, true}, 0, {}, 0, {}},
        MoveCase{"TypeIntoTheSidesPlace",
                 0x10 | 0x20,
                 true,
                 {false, true, false, false},
                 6151,
                 {24, 73, 140, 20},
                 6221,
                 {195, 70, 210}},
        MoveCase{"TypeStaysWithoutPrinterBlock",
                 0x10 | 0x20,
                 false,
                 {false, true, false, false},
                 0,
                 {},
                 0,
                 {}},
        MoveCase{
            "TypeBelowTheSide", 0x1 | 0x10 | 0x20, true, {true, true, false, false}, 0, {}, 0, {}},
        MoveCase{"NoGroupShowsNoRow", 0x400, true, {false, false, false, false}, 0, {}, 0, {}}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return std::string(info.param.name); });

// A model with one module type names it in the value text in the place of row 2.
TEST_F(OptionsPageTest, OneModuleTypeIsNamedNotOffered) {
  struct Case {
    DWORD mask;
    std::u16string type;
  };
  for (const Case& c : {Case{0x10, u"Intermittent (i type)"}, Case{0x20, u"Continuous (c type)"}}) {
    SCOPED_TRACE(c.mask);
    recorder_.calls.clear();
    OpenPage(c.mask);
    EXPECT_FALSE(Shown(6221));
    EXPECT_FALSE(Shown(6151));
    EXPECT_TRUE(Shown(kAltLabel));
    EXPECT_TRUE(Shown(kTypeText));
    EXPECT_EQ(Text(kAltLabel), u"Mode:");
    EXPECT_EQ(Text(kTypeText), c.type);
    EXPECT_EQ(LabelBox(kAltLabel), (std::vector<LONG>{24, 102, 140, 20}));
    ClosePage();
  }
}

// ---------------------------------------------------------------------------
// Rows that exclude each other

TEST_F(OptionsPageTest, StoredDevicesDisableTheirCounterpartsWhenFilled) {
  struct Case {
    WORD dispenser, cutter, applicator;
    std::vector<bool> enabled;  // dispenser, cutter, scanner, applicator lists
  };
  const Case cases[] = {
      {0, 0, 0, {true, true, true, true}},
      {1, 0, 0, {true, false, true, true}},
      {0, 1, 0, {false, true, true, false}},
      // When filled, a mounted applicator leaves the cutter as it is; only its list's pick
      // disables the cutter.
      {0, 0, 1, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dispenser << c.cutter << c.applicator);
    Record().wDispenser = c.dispenser;
    Record().wCutter = c.cutter;
    Record().wApplicator = c.applicator;
    recorder_.calls.clear();
    OpenPage(0x2 | 0x4 | 0x8 | 0x100);
    std::vector<bool> enabled;
    for (int row = 0; row < 4; ++row) {
      EXPECT_EQ(Enabled(kLabels[row]), Enabled(kCombos[row])) << row;
      enabled.push_back(Enabled(kCombos[row]));
    }
    EXPECT_EQ(enabled, c.enabled);
    ClosePage();
  }
}

TEST_F(OptionsPageTest, PickingADeviceDisablesWhatItExcludes) {
  struct Case {
    int combo;
    int index;
    std::vector<bool> enabled;  // dispenser, cutter, scanner, applicator lists
    int changes;
  };
  const Case cases[] = {
      {6220, 1, {true, false, true, true}, 1},
      {6220, 0, {true, true, true, true}, 0},  // the record's value again: no change
      {6221, 1, {false, true, true, false}, 1},
      {6222, 1, {true, true, true, true}, 1},
      {6223, 1, {true, false, true, true}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.combo << " " << c.index);
    SheetMessages().clear();
    recorder_.calls.clear();
    OpenPage(0x2 | 0x4 | 0x8 | 0x100);
    Pick(c.combo, c.index);
    std::vector<bool> enabled;
    for (const int combo : kCombos) enabled.push_back(Enabled(combo));
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(Changes(), c.changes);
    ClosePage();
  }
}

TEST_F(OptionsPageTest, PickingNotAvailableAgainEnablesTheRowsAgain) {
  OpenPage(0x2 | 0x4 | 0x100);
  Pick(6221, 1);
  EXPECT_FALSE(Enabled(6220));
  EXPECT_FALSE(Enabled(6223));
  Pick(6221, 0);
  EXPECT_TRUE(Enabled(6220));
  EXPECT_TRUE(Enabled(6150));
  EXPECT_TRUE(Enabled(6223));
}

// ---------------------------------------------------------------------------
// The first opening, the switch and the rights

TEST_F(OptionsPageTest, FirstOpeningSwitchesTheEquipmentOn) {
  struct Case {
    DWORD mask;
    DWORD dlgEnable;
    DWORD expected;
    int changes;
  };
  const Case cases[] = {
      {DEVOPTFLAG_DISPENSER, 0, 0x11, 1},
      {0x10 | DEVOPTFLAG_DISPENSER, 0, 0x11, 1},  // equipment beside the print module
      {0x10 | 0x20, 0, 0, 0},                     // no equipment: the switch stays unset
      {DEVOPTFLAG_FENWOLD, 0, 0, 0},
      {DEVOPTFLAG_DISPENSER, 0x10, 0x10, 0},  // switched off before: stays off
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask << " " << c.dlgEnable);
    SheetMessages().clear();
    recorder_.calls.clear();
    Record().dwDlgEnable = c.dlgEnable;
    OpenPage(c.mask);
    EXPECT_EQ(Record().dwDlgEnable, c.expected);
    EXPECT_EQ(Changes(), c.changes);
    if (c.expected == 0x11) {
      EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), BST_CHECKED);
    }
    ClosePage();
  }
}

TEST_F(OptionsPageTest, FirstOpeningChangeIsStoredByApply) {
  Record().dwDlgEnable = 0;
  Record().wDispenser = 1;
  OpenPage(DEVOPTFLAG_DISPENSER);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(Stored(), OptionsRecord(0x11, 0, 0x11, {1, 0, 0, 0, 0, 0, 0}));
}

struct RightsCase {
  const char* name;
  bool printerUi;
  DWORD rights;
  DWORD disableNothing;
  DWORD dlgEnable;
  bool enabled;       // the lists when the page opens
  UINT check;         // "Enable" when the page opens
  DWORD afterClick;   // dwDlgEnable after a click on "Enable"
  bool enabledAfter;  // the lists after it
  int changesAfter;   // PSM_CHANGED sent by the click
};

void PrintTo(const RightsCase& c, std::ostream* os) { *os << c.name; }

class OptionsRightsTest : public OptionsPageTest,
                          public ::testing::WithParamInterface<RightsCase> {};

TEST_P(OptionsRightsTest, RightsAndSwitchDecideTheGroup) {
  const RightsCase& c = GetParam();
  printerUi_->dwBerechtigung = c.rights;
  printerUi_->dwDisableNothing = c.disableNothing;
  Record().dwDlgEnable = c.dlgEnable;
  OpenPage(DEVOPTFLAG_DISPENSER | DEVOPTFLAG_SCANNER, c.printerUi);
  EXPECT_EQ(Enabled(6220), c.enabled);
  EXPECT_EQ(Enabled(6150), c.enabled);
  EXPECT_EQ(Enabled(6222), c.enabled);
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), c.check);
  SheetMessages().clear();
  Click(kEnable);
  EXPECT_EQ(Record().dwDlgEnable, c.afterClick);
  EXPECT_EQ(Enabled(6220), c.enabledAfter);
  EXPECT_EQ(Enabled(6222), c.enabledAfter);
  EXPECT_EQ(Changes(), c.changesAfter);
  // The check box follows the switch word whether or not the click switched it.
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable),
            (c.afterClick & 0x11) == 0x11 ? BST_CHECKED : BST_UNCHECKED);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionsRightsTest,
    ::testing::Values(
        RightsCase{"SwitchedOnSwitchesOff", true, kRightsFull, 0, 0x11, true, BST_CHECKED, 0x10,
                   false, 1},
        RightsCase{"SwitchedOffSwitchesOn", true, kRightsFull, 0, 0x10, false, BST_UNCHECKED, 0x11,
                   true, 1},
        RightsCase{"NoRightToManage", true, kRightsFull & ~kRightManagePrinter, 0, 0x11, false,
                   BST_CHECKED, 0x11, false, 0},
        RightsCase{"NoRightsAtAll", true, 0, 0, 0x11, false, BST_CHECKED, 0x11, false, 0},
        RightsCase{"DisableNothingOverridesRights", true, 0, 1, 0x11, true, BST_CHECKED, 0x11, true,
                   0},
        // The switch disables the group only where the rights test applies.
        RightsCase{"DisableNothingOverridesTheSwitch", true, kRightsFull, 1, 0x10, true,
                   BST_UNCHECKED, 0x10, true, 0},
        RightsCase{"NoPrinterBlock", false, 0, 0, 0x10, true, BST_UNCHECKED, 0x10, true, 0}),
    [](const ::testing::TestParamInfo<RightsCase>& info) { return std::string(info.param.name); });

TEST_F(OptionsPageTest, SwitchingOnAgainKeepsTheRowsThatExcludeEachOther) {
  OpenPage(0x2 | 0x4 | 0x100);
  Pick(6221, 1);  // the cutter disables dispenser and applicator
  Click(kEnable);
  EXPECT_FALSE(Enabled(6221));
  Click(kEnable);
  EXPECT_EQ(Record().dwDlgEnable, 0x11u);
  EXPECT_TRUE(Enabled(6221));
  EXPECT_FALSE(Enabled(6220));
  EXPECT_FALSE(Enabled(6223));
}

TEST_F(OptionsPageTest, NoTransmissionShowsTheNoteInPlaceOfEnable) {
  printerUi_->PrinterParam.Interface.dwSendParam = 2;
  OpenPage(DEVOPTFLAG_DISPENSER);
  EXPECT_FALSE(Shown(kEnable));
  EXPECT_TRUE(Shown(kNote));
  EXPECT_EQ(Text(kNote), u"Attention: No data transmission");
}

TEST_F(OptionsPageTest, PartnerGroupWithoutPrinterBlockKeepsEnableHidden) {
  OpenPage(DEVOPTFLAG_FENWOLD, false);
  EXPECT_FALSE(Shown(kEnable));
  EXPECT_FALSE(Shown(kNote));
  EXPECT_EQ(Text(6150), u"Betriebsart:");  // without the block the page speaks German
}

// ---------------------------------------------------------------------------
// Apply

struct ApplyCase {
  const char* name;
  DWORD mask;
  bool printerUi;
  DWORD transmit;
  std::vector<std::pair<int, int>> picks;  // list and entry
  bool switchOff;                          // "Enable" clicked off before Apply
  DWORD equipment;                         // offset 0
  DWORD modules;                           // offset 4
  DWORD dlgEnable;                         // offset 8
  std::vector<WORD> words;                 // offsets 12 to 24
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

class OptionsApplyTest : public OptionsPageTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(OptionsApplyTest, StoresThePrinterOptionsWithTheirMasks) {
  const ApplyCase& c = GetParam();
  printerUi_->PrinterParam.Interface.dwSendParam = c.transmit;
  OpenPage(c.mask, c.printerUi);
  for (const auto& [combo, index] : c.picks) Pick(combo, index);
  if (c.switchOff) Click(kEnable);
  Apply();
  EXPECT_EQ(Unchanges(), 1);
  EXPECT_EQ(Stored(), OptionsRecord(c.equipment, c.modules, c.dlgEnable, c.words));
}

INSTANTIATE_TEST_SUITE_P(Cases, OptionsApplyTest,
                         ::testing::Values(
                             // Dispenser mounted with "Enable" on: present 0x1 and active 0x10.
                             ApplyCase{"DispenserMounted",
                                       0x2,
                                       true,
                                       0,
                                       {{6220, 1}},
                                       false,
                                       0x11,
                                       0,
                                       0x11,
                                       {1, 0, 0, 0, 0, 0, 0}},
                             ApplyCase{"DispenserMountedSwitchedOff",
                                       0x2,
                                       true,
                                       0,
                                       {{6220, 1}},
                                       true,
                                       0x1,
                                       0,
                                       0x10,
                                       {1, 0, 0, 0, 0, 0, 0}},
                             ApplyCase{"NoTransmissionNoActiveDevice",
                                       0x2,
                                       true,
                                       2,
                                       {{6220, 1}},
                                       false,
                                       0x1,
                                       0,
                                       0x11,
                                       {1, 0, 0, 0, 0, 0, 0}},
                             ApplyCase{"WithoutPrinterBlock",
                                       0x2,
                                       false,
                                       2,
                                       {{6220, 1}},
                                       false,
                                       0x11,
                                       0,
                                       0x11,
                                       {1, 0, 0, 0, 0, 0, 0}},
                             ApplyCase{"DispenserAndScanner",
                                       0xE,
                                       true,
                                       0,
                                       {{6220, 1}, {6222, 1}},
                                       false,
                                       0x1 | 0x10 | 0x100 | 0x10000 | 0x100000,
                                       0,
                                       0x11,
                                       {1, 0, 1, 0, 0, 0, 0}},
                             ApplyCase{"CutterBesideTheApplicator",
                                       0x4 | 0x100,
                                       true,
                                       0,
                                       {{6221, 1}},
                                       false,
                                       0x100 | 0x1000 | 0x1000000,
                                       0,
                                       0x11,
                                       {0, 1, 0, 0, 0, 0, 0}},
                             // Both module types without the product family: both are switched on.
                             ApplyCase{"PrintModuleLeftITypes",
                                       0x1 | 0x10 | 0x20,
                                       true,
                                       0,
                                       {{6220, 1}, {6221, 1}},
                                       false,
                                       0,
                                       0x1 | 0x10 | 0x100 | 0x1000,
                                       0x11,
                                       {0, 0, 0, 0, 1, 1, 0}},
                             // With the product family the type chooses: c type.
                             ApplyCase{"ProductFamilyCType",
                                       0x10 | 0x20 | 0x80,
                                       true,
                                       0,
                                       {{6221, 0}},
                                       false,
                                       0,
                                       0x1 | 0x10 | 0x100 | 0x1000000 | 0x10000000,
                                       0x11,
                                       {0, 0, 0, 0, 0, 0, 0}},
                             ApplyCase{"PartnerSendsNothing",
                                       0x8000,
                                       true,
                                       0,
                                       {{6220, 1}},
                                       false,
                                       0,
                                       0x10000 | 0x100000,
                                       0x11,
                                       {0, 0, 0, 0, 0, 0, 1}}),
                         [](const ::testing::TestParamInfo<ApplyCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(OptionsPageTest, KeepsTheEditsWhenLeftAndShownAgain) {
  OpenPage(0x2 | 0x4);
  Pick(6221, 1);
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(Record().wCutter, 1);
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(Selection(6221), 1);
  EXPECT_FALSE(Enabled(6220));
  EXPECT_EQ(Stored(), "missing") << "nothing is stored before Apply";
}

TEST_F(OptionsPageTest, ModelWithoutGroupReadsNothingBack) {
  Record().wDispenser = 1;
  Record().wPartnerMode = 1;
  OpenPage(0x400);
  Apply();
  EXPECT_EQ(Stored(), OptionsRecord(0, 0, 0x11, {1, 0, 0, 0, 0, 0, 1}));
}

TEST_F(OptionsPageTest, StoredValueBeyondTheEntriesIsKept) {
  Record().wScanner = 5;
  OpenPage(0x8);
  EXPECT_EQ(Selection(6222), CB_ERR);
  Apply();
  // The scanner is there but not switched on: only 1 switches a device on.
  EXPECT_EQ(Stored(), OptionsRecord(0x10000, 0, 0x11, {0, 0, 5, 0, 0, 0, 0}));
}

// ---------------------------------------------------------------------------
// The frame: switch buttons, help, backgrounds, title, texts

TEST_F(OptionsPageTest, ShowsNoSwitchButtonsNorHelpButton) {
  OpenPage(DEVOPTFLAG_DISPENSER);
  for (const int id : kSwitchButtons) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_FALSE(Shown(kHelp));
  EXPECT_TRUE(Shown(6260));
  EXPECT_EQ(recorder_.calls.back().title, u"Device Options");
}

TEST_F(OptionsPageTest, HelpOpensContext145ForEveryGroup) {
  for (const DWORD mask : {DWORD{DEVOPTFLAG_DISPENSER}, DWORD{0x10}, DWORD{DEVOPTFLAG_FENWOLD}}) {
    SCOPED_TRACE(mask);
    recorder_.calls.clear();
    OpenPage(mask);
    xjsim::ui::ClearEvents();
    SendMessageW(page_, WM_HELP, 0, 0);
    std::string help;
    for (const std::string& event : xjsim::ui::Events()) {
      if (event.rfind("HtmlHelpW", 0) == 0) help = event;
    }
    EXPECT_NE(help.find("command=15 data=145 "), std::string::npos) << help;
    EXPECT_NE(help.find("XJDRV-EN-260.CHM"), std::string::npos) << help;
    ClosePage();
  }
}

TEST_F(OptionsPageTest, EditsAndStaticsShareOneWhiteBrushTheDialogHasItsOwn) {
  OpenPage(DEVOPTFLAG_DISPENSER);
  const LRESULT edit = SendMessageW(page_, WM_CTLCOLOREDIT, 0, 0);
  const LRESULT text = SendMessageW(page_, WM_CTLCOLORSTATIC, 0, 0);
  const LRESULT dialog = SendMessageW(page_, WM_CTLCOLORDLG, 0, 0);
  EXPECT_NE(edit, 0);
  EXPECT_EQ(edit, text);
  EXPECT_NE(dialog, 0);
  EXPECT_NE(dialog, edit);
}

TEST_F(OptionsPageTest, EveryTextOfThePageExistsInEachLanguage) {
  const UINT ids[] = {IDS_TITLE_DEVICE_OPTIONS,
                      IDS_NO_DATA_TRANSMISSION,
                      IDS_MOUNTED,
                      IDS_NOT_MOUNTED,
                      IDS_DISPENSER,
                      IDS_CUTTER,
                      IDS_SCANNER,
                      IDS_APPLICATOR,
                      IDS_PRINT_MODULE_RIGHT,
                      IDS_PRINT_MODULE_LEFT,
                      IDS_VERSION,
                      IDS_MODE,
                      IDS_MODULE_C_TYPE,
                      IDS_MODULE_I_TYPE,
                      IDS_SEND_ALL_PARAMETERS,
                      IDS_SEND_NO_PARAMETERS};
  for (const DWORD offset : {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
    for (const UINT id : ids) {
      WCHAR text[260] = {};
      EXPECT_GT(LoadStringW(module_, offset + id, text, 260), 0) << offset + id;
      EXPECT_NE(std::u16string(text), u" ") << offset + id;
    }
  }
}

}  // namespace
