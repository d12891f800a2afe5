// The print-module page of the built plug-in on a printer of the model with both print modules
// (its feature words and limits from the model's settings file): the group per active module and
// button 1's caption, the rows per feature word in their slots (96-dpi pixels), the combo boxes'
// entries and what they store, the rights, the partner module's switch, and what Apply stores at
// the DEVMODE's offsets; the page's own group against the state block's shared group word.
#include "ui/pages/print_module/print_module_page.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pages/page_test_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/option_text_ids.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "settings/xml/xml_item_source.h"
#include "settings/xml/xml_option_readers.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr int kModeCombo = IDC_OPTION_MODE_COMBO, kKindCombo = IDC_OPTION_SECOND_COMBO;
constexpr int kModeLabel = IDC_OPTION_MODE_LABEL, kKindLabel = IDC_OPTION_SECOND_LABEL;
constexpr int kLimitFrame = 6261, kLimits = 6265;
constexpr int kButton1 = 6070, kButton2 = 6075, kButton3 = 6080, kButton4 = 6085;
// Row r of 1 to 8 maps to three ids counted from three bases; row 3, for example, is edit 6112,
// label 6152 and unit 6192.
int Edit(int row) { return 6110 + row - 1; }
int Label(int row) { return 6150 + row - 1; }
int Unit(int row) { return 6190 + row - 1; }

constexpr DWORD kActive = kOptionActiveFactor;
// A module's bit alone marks it as mounted, and its bit times kActive marks it as active; each
// module word here sets both. MountedNotActive sets only the bits, and ActiveButNotMounted sets
// only the active part.
constexpr DWORD kIType = P_OPTIONS_RZTI * (1 + kActive);
constexpr DWORD kCType = P_OPTIONS_RZTC * (1 + kActive);
constexpr DWORD kPartner = P_OPTIONS_FENWOLD * (1 + kActive);
constexpr DWORD kProductModule = P_OPTIONS_TESSIVO * (1 + kActive);
constexpr DWORD kAllITypeFeatures = 0x3D9;  // the model's "RZT" word
constexpr DWORD kAllCTypeFeatures = 0x1F;   // its "RZTC" word

// Offsets of the DEVMODE fields in the stored record.
constexpr size_t kIOffset = offsetof(XJ_DEVMODE, rzti_dwOffset);
constexpr size_t kIPrintposition = offsetof(XJ_DEVMODE, rzti_dwPrintposition);
constexpr size_t kICycle = offsetof(XJ_DEVMODE, rzti_dwCycle);
constexpr size_t kIBackSpeed = offsetof(XJ_DEVMODE, rzti_dwBackSpeed);
constexpr size_t kIServicePt = offsetof(XJ_DEVMODE, rzti_dwServicePtDistance);
constexpr size_t kIRibbonSpeed = offsetof(XJ_DEVMODE, rzti_dwRibbonSpeed);
constexpr size_t kIMode = offsetof(XJ_DEVMODE, rzti_dwMode);
constexpr size_t kCMode = offsetof(XJ_DEVMODE, rztc_dwMode);
constexpr size_t kCOffset = offsetof(XJ_DEVMODE, rztc_dwOffset);
constexpr size_t kCOffsetUnit = offsetof(XJ_DEVMODE, rztc_dwOffsetUnit);
constexpr size_t kCCycle = offsetof(XJ_DEVMODE, rztc_dwCycle);
constexpr size_t kPartnerEnable = offsetof(XJ_DEVMODE, fw_dwDlgEnable);

class PrintModulePageTest : public xjuitest::PageTest<IDD_PRINT_MODULE_PAGE> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
    // Installs an XJHELP.chm with content "help" from a temp directory next to the model's GPD and
    // XML files; HelpOpensTheModulesTopic later reads the HtmlHelpW calls made with it.
    const std::string help = xjtest::MakeTempDir("help") + "/XJHELP.chm";
    std::ofstream(help) << "help";
    InstallPrinter(
        "Label", "XJ M600V",
        {xjsettest::ModelFile("XJM600V.GPD"), xjsettest::ModelFile("XJM600V.XML"), help});
    // The parameter block points at the fixture's own devmode_, block_ and publicDm_, so the page
    // reads and writes these members directly. Tests rely on this when they read devmode_ right
    // after a click or change it between Leave and Return.
    param_.cbSize = sizeof param_;
    param_.hPrinter = Open(u"Label", PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hModule = module_;
    param_.hOEMHeap = GetProcessHeap();
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &devmode_;
    param_.pOEMUserData = &block_;
    InitDocumentUI(&param_, &block_);
    SetDocumentLayout(&block_);
    // These fields are set after InitDocumentUI and SetDocumentLayout, so whatever those calls put
    // there is replaced by the test's values. Tests then change them again before OpenPage.
    block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
    block_.dwBerechtigung = kRightsFull;
    block_.dwDisableNothing = 0;
    block_.dwTransmitParameter = 0;
    block_.dwAusstattungRZT = kIType;
    block_.SuppFeatures.dwFeature[FEATURE_RZT] = kAllITypeFeatures;
    block_.SuppFeatures.dwFeature[FEATURE_RZTC] = kAllCTypeFeatures;
    // Runs after the feature words are set and takes dwDocFeatures from the block.
    SetDevmodeDefaults(&devmode_, block_.dwDocFeatures);
    publicDm_.dmSize = sizeof publicDm_;
  }

  // The page as the sheet opens it, with the limits the sheet reads for the active modules.
  void OpenPage() {
    // Limits are read only for modules whose active part is set, so a module that is only mounted
    // gets no limits. The check uses each test's dwAusstattungRZT, because tests set it before
    // calling OpenPage.
    if ((block_.dwAusstattungRZT & P_OPTIONS_RZTI * kActive) != 0) {
      GetRZTiParamFromXML(&block_.RZTiLimits.Min, param_.hPrinter, kLimitMinimum);
      GetRZTiParamFromXML(&block_.RZTiLimits.Max, param_.hPrinter, kLimitMaximum);
      GetRZTiParamFromXML(&block_.RZTiLimits.Std, param_.hPrinter, kLimitStandard);
    }
    if ((block_.dwAusstattungRZT & P_OPTIONS_RZTC * kActive) != 0) {
      GetRZTcParamFromXML(&block_.RZTcLimits.Min, param_.hPrinter, kLimitMinimum);
      GetRZTcParamFromXML(&block_.RZTcLimits.Max, param_.hPrinter, kLimitMaximum);
      GetRZTcParamFromXML(&block_.RZTcLimits.Std, param_.hPrinter, kLimitStandard);
    }
    // Clearing the calls makes calls.back() the page added by this open;
    // TheSheetGetsTheTemplateUnderTheDeviceOptionsTitle asserts that there is exactly one such
    // call.
    recorder_.calls.clear();
    PROPSHEETUI_INFO info = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
    ASSERT_EQ(AddRZTOptionenPage(&info, &param_, FALSE), 1);
    CreatePage(recorder_.calls.back().page);
  }
  void Apply() { Notify(PSN_APPLY); }
  // Leaves the page for another page of the sheet, which may change the state block meanwhile.
  void Leave() { Notify(PSN_KILLACTIVE); }
  void Return() { Notify(PSN_SETACTIVE); }

  // A field of the private DEVMODE that Apply stored as the printer's, read at its offset.
  static DWORD Stored(size_t offset) {
    xjsim::RegistryValue value;
    // Returns 0 when the printer has no PrivateDevmode value or the value ends before offset + 4,
    // and otherwise the four bytes at the offset.
    if (xjsim::ReadPrinterDataValue("Label", "PrivateDevmode", value) != ERROR_SUCCESS) return 0;
    DWORD field = 0;
    if (value.data.size() >= offset + sizeof field)
      std::memcpy(&field, value.data.data() + offset, sizeof field);
    return field;
  }

  // The control's place in the page, in pixels.
  RECT Place(int id) const {
    RECT rect{};
    GetWindowRect(GetDlgItem(page_, id), &rect);
    // GetWindowRect gives screen coordinates. With a null source window, MapWindowPoints converts
    // the RECT's two corners, taken as two POINTs, into the page's client coordinates.
    MapWindowPoints(nullptr, page_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  int Top(int id) const { return Place(id).top; }

  // Returns row numbers, not slots: with rows 4 and 6 shown it gives {4, 6} even though they stand
  // in slots 1 and 2.
  std::vector<int> ShownRows() const {
    std::vector<int> rows;
    for (int row = 1; row <= 8; ++row) {
      if (Shown(Edit(row))) rows.push_back(row);
    }
    return rows;
  }

  // Its buffer serves as pPrinterName, and it lives as long as the fixture.
  std::u16string name_ = u"Label";
  DOCUMENT_UI block_{};
  XJ_DEVMODE devmode_{};
  DEVMODEW publicDm_{};
  OEMCUIPPARAM param_{};
  xjuitest::RecordingSheet recorder_;
};

// ---------------------------------------------------------------------------
// Texts

TEST_F(PrintModulePageTest, EveryTextOfThePageExistsInEveryLanguage) {
  const UINT ids[] = {IDS_TITLE_DEVICE_OPTIONS,
                      IDS_TAB_I_TYPE,
                      IDS_TAB_C_TYPE,
                      IDS_MODE,
                      IDS_MODULE_I_MODE_0,
                      IDS_MODULE_I_MODE_1,
                      IDS_MODULE_I_MODE_2,
                      IDS_MODULE_I_MODE_3,
                      IDS_MODULE_I_MODE_4,
                      IDS_MODE_STATIC_IO,
                      IDS_MODE_STATIC_IO_CONTINUOUS,
                      IDS_MODE_DYNAMIC_IO,
                      IDS_MODE_DYNAMIC_IO_CONTINUOUS,
                      IDS_OFFSET_KIND,
                      IDS_OFFSET_KIND_OFFSET,
                      IDS_OFFSET_KIND_DELAY,
                      IDS_MODULE_OFFSET,
                      IDS_PRINT_POSITION,
                      IDS_CYCLE,
                      IDS_BACK_SPEED,
                      IDS_SERVICE_POINT_DISTANCE,
                      IDS_RIBBON_SPEED,
                      IDS_LIFT,
                      IDS_PRESSURE,
                      IDS_UNIT_PIECES};
  // Each string id is tried at offset 0 and at the English, Spanish and French offsets. Every
  // string must load with a length above 0 and must not be a single space.
  constexpr UINT kOffsets[] = {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH};
  for (const UINT offset : kOffsets) {
    for (const UINT id : ids) {
      WCHAR text[128] = {};
      EXPECT_GT(LoadStringW(module_, offset + id, text, 128), 0) << "string " << offset + id;
      EXPECT_NE(std::u16string(text), u" ") << "string " << offset + id;
    }
  }
}

TEST_F(PrintModulePageTest, TheSheetGetsTheTemplateUnderTheDeviceOptionsTitle) {
  OpenPage();
  // Opening the page must add exactly one sheet page, through CPSFUNC_ADD_PROPSHEETPAGEW, with
  // this template, title and dialog procedure.
  ASSERT_EQ(recorder_.calls.size(), 1u);
  const xjuitest::RecordedPage& added = recorder_.calls[0];
  EXPECT_EQ(added.function, static_cast<UINT>(CPSFUNC_ADD_PROPSHEETPAGEW));
  EXPECT_EQ(recorder_.Templates(), std::vector<WORD>{IDD_PRINT_MODULE_PAGE});
  EXPECT_EQ(added.title, u"Device Options");
  EXPECT_EQ(added.page.pfnDlgProc, &RZTOptionenProc);
}

// ---------------------------------------------------------------------------
// The group and button 1

struct GroupCase {
  const char* name;
  DWORD modules;
  DWORD group;
  std::u16string caption;
};
void PrintTo(const GroupCase& c, std::ostream* out) { *out << c.name; }

class PrintModuleGroupTest : public PrintModulePageTest,
                             public ::testing::WithParamInterface<GroupCase> {};

TEST_P(PrintModuleGroupTest, TheActiveModuleChoosesTheGroupAndButtonOneNamesIt) {
  // The active modules choose the group, and wOptionenAnzeigeMode gets the same number. The i type
  // gives 3 and the c type gives 4, and both together give 4. Partner-only and mounted-only words
  // give 0 with the caption "[  ]". Only button 1 is shown.
  const GroupCase& c = GetParam();
  block_.dwAusstattungRZT = c.modules;
  OpenPage();
  EXPECT_EQ(ShownPageGroup(page_), c.group);
  EXPECT_EQ(block_.wOptionenAnzeigeMode, c.group);
  EXPECT_TRUE(Shown(kButton1));
  EXPECT_EQ(Text(kButton1), c.caption);
  for (const int hidden : {kButton2, kButton3, kButton4, kHelpButtonId})
    EXPECT_FALSE(Shown(hidden)) << hidden;
  // "Enable" belongs to the partner module: shown only while no module group is.
  EXPECT_EQ(Shown(kEnableCheckId), c.group == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modules, PrintModuleGroupTest,
    ::testing::Values(GroupCase{"IType", kIType, 3, u"[ i type ]"},
                      GroupCase{"CType", kCType, 4, u"[ c type ]"},
                      // Both active: the c-type group is shown, and the caption says so.
                      GroupCase{"BothTypes", kIType | kCType, 4, u"[ c type ]"},
                      GroupCase{"ITypeWithProductModule", kIType | kProductModule, 3,
                                u"[ i type ]"},
                      GroupCase{"PartnerOnly", kPartner, 0, u"[  ]"},
                      GroupCase{"MountedNotActive", P_OPTIONS_RZTI | P_OPTIONS_RZTC, 0, u"[  ]"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clicking button 1 keeps group 3, its caption and the pasted "45.6", so the click does not refill
// the row from devmode_.
TEST_F(PrintModulePageTest, ButtonOneOnlyRepaints) {
  OpenPage();
  Paste(Edit(1), u"45.6");
  Click(kButton1);
  EXPECT_EQ(ShownPageGroup(page_), 3u);
  EXPECT_EQ(Text(kButton1), u"[ i type ]");
  EXPECT_EQ(Text(Edit(1)), u"45.6");
  EXPECT_TRUE(Shown(Edit(1)));
}

// ---------------------------------------------------------------------------
// i-type group: rows, slots, texts

struct SlotCase {
  const char* name;
  DWORD modules;
  DWORD features;
  std::vector<int> rows;  // the rows shown, in slots 1, 2, ...
};
void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.name; }

class PrintModuleITypeSlotTest : public PrintModulePageTest,
                                 public ::testing::WithParamInterface<SlotCase> {};

// Slot n: label at (24, 74 + 29 n), 140 wide, 20 high (25 for the service-point and ribbon-speed
// rows); edit at (168, 71 + 29 n), 138 x 20; unit at (310, 74 + 29 n), 30 x 20.
TEST_P(PrintModuleITypeSlotTest, TheFeaturesShowRowsThatCloseUpFromSlotOne) {
  // Worked slot: with rows {4, 6}, row 4 is in slot 1 with label 24,103 to 164,123 and edit top
  // 100. Row 6 is in slot 2 with label top 132 and bottom 157, because that label is 25 high.
  const SlotCase& c = GetParam();
  block_.dwAusstattungRZT = c.modules;
  block_.SuppFeatures.dwFeature[FEATURE_RZT] = c.features;
  OpenPage();
  EXPECT_EQ(ShownRows(), c.rows);
  for (size_t i = 0; i < c.rows.size(); ++i) {
    const int row = c.rows[i];
    const int slot = static_cast<int>(i) + 1;
    const RECT label = Place(Label(row)), edit = Place(Edit(row)), unit = Place(Unit(row));
    // Rows 5 and 6 are the service-point and ribbon-speed rows, whose labels are 25 high.
    const int labelHeight = row == 5 || row == 6 ? 25 : 20;
    EXPECT_EQ((std::vector<LONG>{label.left, label.top, label.right, label.bottom}),
              (std::vector<LONG>{24, 74 + 29 * slot, 164, 74 + 29 * slot + labelHeight}))
        << "row " << row;
    EXPECT_EQ((std::vector<LONG>{edit.left, edit.top, edit.right, edit.bottom}),
              (std::vector<LONG>{168, 71 + 29 * slot, 306, 91 + 29 * slot}))
        << "row " << row;
    EXPECT_EQ((std::vector<LONG>{unit.left, unit.top, unit.right, unit.bottom}),
              (std::vector<LONG>{310, 74 + 29 * slot, 340, 94 + 29 * slot}))
        << "row " << row;
    EXPECT_TRUE(Shown(Label(row)) && Shown(Unit(row))) << "row " << row;
  }
  // A row whose edit is hidden must hide its label and unit as well.
  for (int row = 1; row <= 8; ++row) {
    if (!Shown(Edit(row))) {
      EXPECT_FALSE(Shown(Label(row)) || Shown(Unit(row))) << "row " << row;
    }
  }
  // The kind row belongs to the c type only, while the mode row and the limit controls also stand
  // in the i-type group.
  EXPECT_FALSE(Shown(kKindCombo));
  EXPECT_FALSE(Shown(kKindLabel));
  EXPECT_TRUE(Shown(kModeCombo) && Shown(kModeLabel) && Shown(kLimitFrame) && Shown(kLimits));
}

INSTANTIATE_TEST_SUITE_P(
    Features, PrintModuleITypeSlotTest,
    ::testing::Values(
        // Lift and pressure are never shown.
        SlotCase{"All", kIType, kAllITypeFeatures, {1, 2, 3, 4, 5, 6}},
        SlotCase{"WithoutOffsetAndPrintposition",
                 kIType,
                 kAllITypeFeatures & ~(RZTFLAG_OFFSET | RZTFLAG_PRINTPOSITION),
                 {3, 4, 5, 6}},
        SlotCase{"BackSpeedAndRibbonSpeedOnly",
                 kIType,
                 RZTFLAG_BACKSPEED | RZTFLAG_RIBBONSPEED | RZTFLAG_MODE,
                 {4, 6}},
        SlotCase{"NoFeatures", kIType, 0, {}},
        // The feature word counts only while the module is mounted.
        SlotCase{"ActiveButNotMounted", P_OPTIONS_RZTI* kActive, kAllITypeFeatures, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintModulePageTest, ITypeRowsShowTheirFieldsLabelsAndUnits) {
  // The offset and the print position are held in tenths (125 shows "12.5", 830 shows "83.0"). The
  // cycle, the two speeds and the distance show as whole numbers.
  devmode_.rzti_dwOffset = 125;
  devmode_.rzti_dwPrintposition = 830;
  devmode_.rzti_dwCycle = 7;
  devmode_.rzti_dwBackSpeed = 200;
  devmode_.rzti_dwServicePtDistance = 15;
  devmode_.rzti_dwRibbonSpeed = 90;
  OpenPage();
  struct Row {
    std::u16string label, value, unit;
  };
  const Row rows[] = {{u"Print offset:", u"12.5", u"mm"},
                      {u"Print position:", u"83.0", u"mm"},
                      {u"Cycle:", u"7", u"#"},
                      {u"Back speed:", u"200", u"mm/s"},
                      {u"Distance to service point:", u"15", u"mm"},
                      {u"Relative ribbon speed:", u"90", u"%"}};
  for (int row = 1; row <= 6; ++row) {
    const Row& r = rows[row - 1];
    EXPECT_EQ(Text(Label(row)), r.label) << row;
    EXPECT_EQ(Text(Edit(row)), r.value) << row;
    EXPECT_EQ(Text(Unit(row)), r.unit) << row;
  }
  EXPECT_EQ(Text(kModeLabel), u"Mode:");
  // The limit text stays empty until a field is typed in.
  EXPECT_EQ(Text(kLimits), u"");
}

// ---------------------------------------------------------------------------
// i-type mode combo

struct ITypeModeCase {
  const char* name;
  DWORD modules;
  DWORD stored;
  std::vector<std::u16string> entries;
  LRESULT selection;
};
void PrintTo(const ITypeModeCase& c, std::ostream* out) { *out << c.name; }

class PrintModuleITypeModeTest : public PrintModulePageTest,
                                 public ::testing::WithParamInterface<ITypeModeCase> {};

const std::vector<std::u16string> kAllITypeModes = {u"Defined number of pieces", u"Continuous",
                                                    u"Customer specific 1", u"Customer specific 2",
                                                    u"Continuous, label reflected"};
const std::vector<std::u16string> kProductModuleModes = {u"Defined number of pieces",
                                                         u"Continuous"};

// Stored mode n selects entry n - 1. A stored 0, or a value beyond the entries, selects nothing
// (CB_ERR), and Apply stores that value unchanged. With the product module only two entries
// remain, so a stored 3 selects nothing and stays 3.
TEST_P(PrintModuleITypeModeTest, EntryNStandsForModeNPlusOneAndAnUnofferedModeStays) {
  const ITypeModeCase& c = GetParam();
  block_.dwAusstattungRZT = c.modules;
  devmode_.rzti_dwMode = c.stored;
  OpenPage();
  EXPECT_EQ(Items(kModeCombo), c.entries);
  EXPECT_EQ(Selection(kModeCombo), c.selection);
  Apply();
  EXPECT_EQ(Stored(kIMode), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PrintModuleITypeModeTest,
    ::testing::Values(ITypeModeCase{"First", kIType, 1, kAllITypeModes, 0},
                      ITypeModeCase{"Fifth", kIType, 5, kAllITypeModes, 4},
                      ITypeModeCase{"None", kIType, 0, kAllITypeModes, CB_ERR},
                      ITypeModeCase{"AboveTheEntries", kIType, 6, kAllITypeModes, CB_ERR},
                      ITypeModeCase{"ProductModuleSecond", kIType | kProductModule, 2,
                                    kProductModuleModes, 1},
                      ITypeModeCase{"ProductModuleThird", kIType | kProductModule, 3,
                                    kProductModuleModes, CB_ERR}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintModulePageTest, ITypeModeIsChosenOnlyWithItsFeature) {
  // Removing only RZTFLAG_MODE disables the mode combo, while its label and the first row stay
  // enabled.
  block_.SuppFeatures.dwFeature[FEATURE_RZT] = kAllITypeFeatures & ~RZTFLAG_MODE;
  OpenPage();
  EXPECT_FALSE(Enabled(kModeCombo));
  EXPECT_TRUE(Enabled(kModeLabel));
  EXPECT_TRUE(Enabled(Edit(1)));
}

TEST_F(PrintModulePageTest, ITypeModeChangeIsNoticedAgainstTheStoredMode) {
  devmode_.rzti_dwMode = 2;
  OpenPage();
  // A change is counted only against the stored mode: index 1 means mode 2, the stored value, and
  // index 4 means mode 5.
  Pick(kModeCombo, 1);  // mode 2 again
  EXPECT_EQ(Changes(), 0);
  Pick(kModeCombo, 4);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(devmode_.rzti_dwMode, 2u);  // read back on leaving or Apply
  Apply();
  EXPECT_EQ(Stored(kIMode), 5u);
}

// ---------------------------------------------------------------------------
// c-type group

TEST_F(PrintModulePageTest, CTypeRowsStandInSlotsOneToThree) {
  // Worked geometry: the kind row sits one pixel above slot 1 (label top 103 - 1 = 102). The
  // offset row is in slot 2 (74 + 58 = 132) and the cycle row in slot 3 (74 + 87 = 161). The
  // stored 75 tenths show "7.5".
  block_.dwAusstattungRZT = kCType;
  devmode_.rztc_dwOffset = 75;
  devmode_.rztc_dwCycle = 1;
  OpenPage();
  EXPECT_EQ(ShownRows(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(Shown(kKindCombo) && Shown(kKindLabel) && Shown(kModeCombo));
  // The kind's row one pixel above slot 1, its combo box as wide as the sheet's combo boxes.
  const RECT kindLabel = Place(kKindLabel), kindCombo = Place(kKindCombo);
  EXPECT_EQ((std::vector<LONG>{kindLabel.left, kindLabel.top, kindLabel.right}),
            (std::vector<LONG>{24, 102, 164}));
  EXPECT_EQ((std::vector<LONG>{kindCombo.left, kindCombo.top, kindCombo.right}),
            (std::vector<LONG>{168, 99, 326}));
  EXPECT_EQ((std::vector<int>{Top(Label(1)), Top(Edit(1)), Top(Unit(1))}),
            (std::vector<int>{132, 129, 132}));
  EXPECT_EQ((std::vector<int>{Top(Label(2)), Top(Edit(2)), Top(Unit(2))}),
            (std::vector<int>{161, 158, 161}));
  EXPECT_EQ(Text(kKindLabel), u"Type of print offset:");
  EXPECT_EQ(Text(Label(1)), u"Print offset:");
  EXPECT_EQ(Text(Edit(1)), u"7.5");
  EXPECT_EQ(Text(Label(2)), u"Cycle:");
  EXPECT_EQ(Text(Edit(2)), u"1");
  EXPECT_EQ(Text(Unit(2)), u"#");
  EXPECT_EQ(Items(kKindCombo), (std::vector<std::u16string>{u"Print offset", u"Print delay"}));
}

// Each case closes the page, so the next OpenPage builds a fresh page with the new feature word.
// The limit frame and text are shown only while some row is, and the kind combo is shown even with
// no rows.
TEST_F(PrintModulePageTest, CTypeRowsFollowTheirFeaturesAndTheLimitsGoWithTheLast) {
  struct Case {
    DWORD features;
    std::vector<int> rows;
  };
  const Case cases[] = {{RZTCFLAG_OFFSET | RZTCFLAG_CYCLE, {1, 2}},
                        {RZTCFLAG_OFFSET, {1}},
                        {RZTCFLAG_CYCLE, {2}},
                        {RZTCFLAG_IO_STATIC | RZTCFLAG_IO_DYNAMIC, {}}};
  block_.dwAusstattungRZT = kCType;
  for (const Case& c : cases) {
    block_.SuppFeatures.dwFeature[FEATURE_RZTC] = c.features;
    OpenPage();
    EXPECT_EQ(ShownRows(), c.rows) << c.features;
    EXPECT_EQ(Shown(kLimitFrame) && Shown(kLimits), !c.rows.empty()) << c.features;
    // The cycle row keeps slot 3 without the offset row.
    if (c.rows == std::vector<int>{2}) {
      EXPECT_EQ(Top(Edit(2)), 158);
    }
    EXPECT_TRUE(Shown(kKindCombo)) << c.features;
    ClosePage();
  }
}

// Entries 0 to 3 stand for stored modes 1, 3, 5 and 6. Any other stored value shows entry 0,
// unlike the i type's CB_ERR. Picking entry 0 while a 0 is stored still stores 1.
TEST_F(PrintModulePageTest, CTypeModesStoreOneThreeFiveAndSix) {
  block_.dwAusstattungRZT = kCType;
  struct Case {
    DWORD stored;
    LRESULT shown;
  };
  const Case shown[] = {{1, 0}, {3, 1}, {5, 2}, {6, 3}, {0, 0}, {2, 0}, {4, 0}, {7, 0}};
  for (const Case& c : shown) {
    devmode_.rztc_dwMode = c.stored;
    OpenPage();
    EXPECT_EQ(Items(kModeCombo), (std::vector<std::u16string>{
                                     u"External I/O static", u"External I/O static continuous",
                                     u"External I/O dynamic", u"External IO dynamic continuous"}));
    EXPECT_EQ(Selection(kModeCombo), c.shown) << c.stored;
    ClosePage();
  }
  const DWORD stored[] = {1, 3, 5, 6};
  for (int index = 0; index < 4; ++index) {
    devmode_.rztc_dwMode = 0;
    OpenPage();
    Pick(kModeCombo, index);
    Apply();
    EXPECT_EQ(Stored(kCMode), stored[index]) << index;
    ClosePage();
  }
}

// Picks that equal the stored values are not counted: index 1 is mode 3 and kind entry 0 is unit
// 0. Each different pick adds one change.
TEST_F(PrintModulePageTest, CTypeComboChangesAreNoticedAgainstTheStoredValues) {
  block_.dwAusstattungRZT = kCType;
  devmode_.rztc_dwMode = 3;
  devmode_.rztc_dwOffsetUnit = 0;
  OpenPage();
  Pick(kModeCombo, 1);  // 3 again
  Pick(kKindCombo, 0);
  EXPECT_EQ(Changes(), 0);
  Pick(kModeCombo, 2);
  EXPECT_EQ(Changes(), 1);
  Pick(kKindCombo, 1);
  EXPECT_EQ(Changes(), 2);
  // No enable state changes with the mode.
  EXPECT_TRUE(Enabled(Edit(1)) && Enabled(Edit(2)) && Enabled(kKindCombo));
}

// A stored unit of 0 or 1 selects the same kind entry and shows mm or ms; a stored 2 selects
// nothing, shows mm and is stored unchanged. Typing in row 1 shows the limits as minimum ...
// standard ... maximum followed by the unit.
TEST_F(PrintModulePageTest, ThePrintDelayIsInMilliseconds) {
  block_.dwAusstattungRZT = kCType;
  struct Case {
    DWORD stored;
    LRESULT selection;
    std::u16string unit;
  };
  const Case cases[] = {{0, 0, u"mm"}, {1, 1, u"ms"}, {2, CB_ERR, u"mm"}};
  for (const Case& c : cases) {
    devmode_.rztc_dwOffsetUnit = c.stored;
    OpenPage();
    EXPECT_EQ(Selection(kKindCombo), c.selection) << c.stored;
    EXPECT_EQ(Text(Unit(1)), c.unit) << c.stored;
    Type(Edit(1), u"5");
    EXPECT_EQ(Text(kLimits), u"0.0 ... 0.0 ... 999.9 " + c.unit) << c.stored;
    Apply();
    EXPECT_EQ(Stored(kCOffsetUnit), c.stored) << "a kind without an entry stays";
    ClosePage();
  }
  devmode_.rztc_dwOffsetUnit = 0;
  OpenPage();
  Pick(kKindCombo, 1);
  EXPECT_EQ(Text(Unit(1)), u"ms");
  Type(Edit(1), u"5");
  EXPECT_EQ(Text(kLimits), u"0.0 ... 0.0 ... 999.9 ms");
  // Switching the kind changes the unit at once and empties the limit text that typing had filled.
  Pick(kKindCombo, 0);
  EXPECT_EQ(Text(Unit(1)), u"mm");
  EXPECT_EQ(Text(kLimits), u"") << "a combo change clears the limits";
  Pick(kKindCombo, 1);
  Apply();
  EXPECT_EQ(Stored(kCOffsetUnit), 1u);
}

// ---------------------------------------------------------------------------
// Edit checks and what Apply stores

TEST_F(PrintModulePageTest, ITypeApplyStoresEveryRowAtItsOffset) {
  OpenPage();
  // Worked values: "12,34" becomes 123 tenths shown as "12.3", 90.5 gives 905, 30 is held to 25,
  // 234 becomes 230 and 20 is raised to 50. Mode index 3 stores 4, and Apply empties the limit
  // text.
  Paste(Edit(1), u"12,34");  // a comma as decimal mark, the second decimal cut off
  Paste(Edit(2), u"90.5");   // within 0.0 ... 93.0
  Paste(Edit(3), u"30");     // above the cycle's maximum 25
  Paste(Edit(4), u"234");    // rounded to tens
  Paste(Edit(5), u"17");
  Paste(Edit(6), u"20");  // below the ribbon speed's minimum 50
  Pick(kModeCombo, 3);
  Apply();
  EXPECT_EQ(Stored(kIOffset), 123u);
  EXPECT_EQ(Stored(kIPrintposition), 905u);
  EXPECT_EQ(Stored(kICycle), 25u);
  EXPECT_EQ(Stored(kIBackSpeed), 230u);
  EXPECT_EQ(Stored(kIServicePt), 17u);
  EXPECT_EQ(Stored(kIRibbonSpeed), 50u);
  EXPECT_EQ(Stored(kIMode), 4u);
  EXPECT_EQ(Text(Edit(1)), u"12.3");
  EXPECT_EQ(Text(Edit(4)), u"230");
  EXPECT_EQ(Text(kLimits), u"");
}

TEST_F(PrintModulePageTest, TypingChecksTheOtherFieldsAndShowsTheTypedFieldsLimits) {
  OpenPage();
  // A typed value is not corrected while its own field is typed in; the limit text shows that
  // field's limits, and one change is counted.
  Paste(Edit(4), u"999");  // back speed, over its maximum while typed
  EXPECT_EQ(Text(Edit(4)), u"999");
  EXPECT_EQ(Text(kLimits), u"50 ... 200 ... 400 mm/s");
  EXPECT_EQ(Changes(), 1);
  Type(Edit(3), u"3");  // the back speed is corrected as soon as another field is typed in
  EXPECT_EQ(Text(Edit(4)), u"400");
  EXPECT_EQ(Text(kLimits), u"1 ... 1 ... 25 Pieces");
  Type(Edit(2), u"1");
  EXPECT_EQ(Text(kLimits), u"0.0 ... 83.0 ... 93.0 mm");
}

TEST_F(PrintModulePageTest, CTypeApplyStoresItsFieldsAtTheirOffsets) {
  block_.dwAusstattungRZT = kCType;
  OpenPage();
  // 25.5 is stored as 255 tenths, and 4 becomes 1 because the cycle's limits are 1 ... 1. Mode
  // index 3 stores 6 and kind index 1 stores unit 1.
  Paste(Edit(1), u"25.5");
  Paste(Edit(2), u"4");  // the cycle's limits are 1 ... 1
  Pick(kModeCombo, 3);
  Pick(kKindCombo, 1);
  Apply();
  EXPECT_EQ(Stored(kCOffset), 255u);
  EXPECT_EQ(Stored(kCCycle), 1u);
  EXPECT_EQ(Stored(kCMode), 6u);
  EXPECT_EQ(Stored(kCOffsetUnit), 1u);
}

TEST_F(PrintModulePageTest, ActivationRefillsTheGroupFromTheDevmode) {
  devmode_.rzti_dwOffset = 10;
  OpenPage();
  // devmode_ changes while the page is left, and Return refills the group from it, so 250 tenths
  // show "25.0".
  Leave();
  devmode_.rzti_dwOffset = 250;
  Return();
  EXPECT_EQ(Text(Edit(1)), u"25.0");
}

// ---------------------------------------------------------------------------
// The page's own group against the state block's shared word

TEST_F(PrintModulePageTest, WithOnlyThePartnerModuleTheDeviceOptionsGroupWordReadsNothingBack) {
  // With only the partner module, the group word reads 0 again after Return even though it was set
  // to 3 meanwhile. The two pasted rows reach no i-type field: the memcmp covers devmode_ from
  // rzti_dwServicePtDistance up to rztc_dwMode, and the Stored checks cover the offset, the print
  // position and the back speed.
  block_.dwAusstattungRZT = kPartner;
  devmode_.rzti_dwOffset = 120;
  devmode_.rzti_dwPrintposition = 830;
  devmode_.rzti_dwCycle = 7;
  devmode_.rzti_dwBackSpeed = 200;
  devmode_.rzti_dwMode = 2;
  const XJ_DEVMODE before = devmode_;
  OpenPage();
  Leave();
  block_.wOptionenAnzeigeMode = 3;  // the device-options page showing its scanner
  Return();
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 0);
  Paste(Edit(1), u"5");
  Paste(Edit(2), u"5");
  Apply();
  EXPECT_EQ(std::memcmp(
                &devmode_.rzti_dwServicePtDistance, &before.rzti_dwServicePtDistance,
                offsetof(XJ_DEVMODE, rztc_dwMode) - offsetof(XJ_DEVMODE, rzti_dwServicePtDistance)),
            0);
  EXPECT_EQ(Stored(kIOffset), 120u);
  EXPECT_EQ(Stored(kIPrintposition), 830u);
  EXPECT_EQ(Stored(kIBackSpeed), 200u);
}

TEST_F(PrintModulePageTest, TheCTypeGroupIsSavedUnderItsOwnNumber) {
  block_.dwAusstattungRZT = kCType;
  devmode_.rzti_dwOffset = 120;
  devmode_.rzti_dwPrintposition = 830;
  devmode_.rztc_dwOffset = 0;
  OpenPage();
  // The word changes without Leave and Return, yet Apply stores the c-type offset (7.5 as 75) and
  // leaves the i-type values as they were, because the page keeps its own group number.
  block_.wOptionenAnzeigeMode = 3;  // changed behind the page's back
  Paste(Edit(1), u"7.5");
  Apply();
  EXPECT_EQ(Stored(kCOffset), 75u);
  EXPECT_EQ(Stored(kIOffset), 120u);
  EXPECT_EQ(Stored(kIPrintposition), 830u);
}

TEST_F(PrintModulePageTest, ComingBackFromTheDeviceOptionsPageRestoresTheGroupWord) {
  block_.dwAusstattungRZT = kIType;
  devmode_.rzti_dwOffset = 120;
  OpenPage();
  Leave();
  // Return sets the word back to the page's group 3, so the pasted 9.9 is stored as i-type offset
  // 99.
  block_.wOptionenAnzeigeMode = 4;  // the device-options page's applicator
  Return();
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 3);
  Paste(Edit(1), u"9.9");
  Apply();
  EXPECT_EQ(Stored(kIOffset), 99u);
}

// ---------------------------------------------------------------------------
// Rights

struct RightsCase {
  const char* name;
  DWORD modules;
  DWORD rights;
  DWORD disableNothing;
  DWORD partnerEnable;
  bool editable;
};
void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.name; }

class PrintModuleRightsTest : public PrintModulePageTest,
                              public ::testing::WithParamInterface<RightsCase> {};

TEST_P(PrintModuleRightsTest, ValuesNeedTheRightToManageThePrinter) {
  // The c type adds the kind row to the checked controls. For the i type the partner word also
  // counts: 0x10 disables its values, while 0x11 and 0x01 keep them enabled. The c type stays
  // enabled with 0x10. dwDisableNothing 1 enables the values even with no rights.
  const RightsCase& c = GetParam();
  block_.dwAusstattungRZT = c.modules;
  block_.dwBerechtigung = c.rights;
  block_.dwDisableNothing = c.disableNothing;
  devmode_.fw_dwDlgEnable = c.partnerEnable;
  OpenPage();
  std::vector<int> controls = {kModeCombo, kModeLabel, Edit(1), Label(1), Unit(1), Edit(2)};
  if (c.modules == kCType) controls.insert(controls.end(), {kKindCombo, kKindLabel});
  for (const int id : controls) EXPECT_EQ(Enabled(id), c.editable) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Users, PrintModuleRightsTest,
    ::testing::Values(
        RightsCase{"ITypeFull", kIType, kRightsFull, 0, 0x11, true},
        RightsCase{"ITypeWithoutManagePrinter", kIType, kRightManageDocuments, 0, 0, false},
        RightsCase{"ITypePartnerSwitchedOff", kIType, kRightsFull, 0, 0x10, false},
        RightsCase{"ITypePartnerWithoutSwitch", kIType, kRightsFull, 0, 0x01, true},
        RightsCase{"ITypeDisableNothing", kIType, 0, 1, 0x10, true},
        RightsCase{"CTypeFull", kCType, kRightsFull, 0, 0x10, true},
        RightsCase{"CTypeWithoutManagePrinter", kCType, kRightManageDocuments, 0, 0x11, false},
        RightsCase{"CTypeDisableNothing", kCType, 0, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The partner module's switch

TEST_F(PrintModulePageTest, EnableTogglesThePartnerModuleAndItsRows) {
  block_.dwAusstattungRZT = kPartner;
  // kRightManageDocuments alone is enough for the switch. A click writes devmode_ at once and
  // counts a change: 0x11 becomes 0x10, which disables rows 1 to 6 while rows 7 and 8 stay
  // enabled. A second click brings back 0x11.
  block_.dwBerechtigung = kRightManageDocuments;
  devmode_.fw_dwDlgEnable = 0x11;
  OpenPage();
  ASSERT_TRUE(Shown(kEnableCheckId));
  Click(kEnableCheckId);
  EXPECT_EQ(devmode_.fw_dwDlgEnable, 0x10u);
  EXPECT_EQ(Changes(), 1);
  for (int row = 1; row <= 6; ++row)
    EXPECT_FALSE(Enabled(Edit(row)) || Enabled(Label(row)) || Enabled(Unit(row))) << row;
  for (int row = 7; row <= 8; ++row) EXPECT_TRUE(Enabled(Edit(row))) << row;
  Apply();
  EXPECT_EQ(Stored(kPartnerEnable), 0x10u);
  Click(kEnableCheckId);
  EXPECT_EQ(devmode_.fw_dwDlgEnable, 0x11u);
  for (int row = 1; row <= 6; ++row) EXPECT_TRUE(Enabled(Edit(row))) << row;
  Apply();
  EXPECT_EQ(Stored(kPartnerEnable), 0x11u);
}

TEST_F(PrintModulePageTest, EnableSetsTheBitOfAPartnerModuleWithoutSwitch) {
  block_.dwAusstattungRZT = kPartner;
  // From 0 the first click gives 0x1, and a second click leaves 0x1.
  devmode_.fw_dwDlgEnable = 0;
  OpenPage();
  Click(kEnableCheckId);
  EXPECT_EQ(devmode_.fw_dwDlgEnable, 0x1u);
  Click(kEnableCheckId);
  EXPECT_EQ(devmode_.fw_dwDlgEnable, 0x1u);
}

TEST_F(PrintModulePageTest, EnableChangesNothingWithoutItsRightOrWithDisableNothing) {
  struct Case {
    DWORD rights;
    DWORD disableNothing;
  };
  // Without kRightManageDocuments, or with dwDisableNothing 1, a click leaves 0x11, row 1 enabled
  // and no change counted. The same dwDisableNothing 1 makes the values editable in
  // PrintModuleRightsTest.
  const Case cases[] = {{kRightManagePrinter | kRightPrint, 0}, {kRightsFull, 1}};
  block_.dwAusstattungRZT = kPartner;
  for (const Case& c : cases) {
    block_.dwBerechtigung = c.rights;
    block_.dwDisableNothing = c.disableNothing;
    devmode_.fw_dwDlgEnable = 0x11;
    OpenPage();
    Click(kEnableCheckId);
    EXPECT_EQ(devmode_.fw_dwDlgEnable, 0x11u) << c.rights << " " << c.disableNothing;
    EXPECT_TRUE(Enabled(Edit(1)));
    EXPECT_EQ(Changes(), 0);
    ClosePage();
  }
}

// ---------------------------------------------------------------------------
// Help

TEST_F(PrintModulePageTest, HelpOpensTheModulesTopic) {
  struct Case {
    DWORD modules;
    const char* help;  // null: no help
  };
  // PSN_HELP calls HtmlHelpW with command 15 and data 41 for the i type or data 42 for the c type;
  // the partner-only page calls nothing.
  const Case cases[] = {{kIType, "HtmlHelpW command=15 data=41 "},
                        {kCType, "HtmlHelpW command=15 data=42 "},
                        {kPartner, nullptr}};
  for (const Case& c : cases) {
    block_.dwAusstattungRZT = c.modules;
    OpenPage();
    xjsim::ui::ClearEvents();
    Notify(PSN_HELP);
    std::vector<std::string> helps;
    for (const std::string& event : xjsim::ui::Events()) {
      // rfind at position 0 is a starts-with test. substr cuts each event before "file=", so the
      // temp help path drops out and the trailing space stays; an event without "file=" is kept
      // whole.
      if (event.rfind("HtmlHelpW", 0) == 0) helps.push_back(event.substr(0, event.find("file=")));
    }
    EXPECT_EQ(helps,
              c.help != nullptr ? std::vector<std::string>{c.help} : std::vector<std::string>{})
        << c.modules;
    ClosePage();
  }
}

}  // namespace
