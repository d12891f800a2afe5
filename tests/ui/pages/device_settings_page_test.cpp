// The device-settings page of the real plug-in on a simulated system: a printer of a sample model
// (XJ M600: photocell and shift optimisation) whose feature words and records the test stores, the
// device sheet's blocks as the common-UI calls and the sheet's REASON_INIT make them, the page
// opened from the sheet's recorded page and driven by the scripted user. The photocell list by
// feature bits in several languages, the ribbon control's mapping, the row moves, the rights and
// switches, the edit check with its limits, the stored records' bytes, and the records read back
// by the rendering plug-in's readers.
#include "ui/pages/device_settings/device_settings_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "pages/device_sheet_fixture.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "renderer/readers/printer_param_reader.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/resource_strings.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_records.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/plugin/plugin_object.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

// The two group buttons work as tabs: the selected one shows its text in brackets, as the tests
// below expect.
constexpr int kTabPhotocell = IDC_SETTINGS_LICHTSCHR, kTabShift = IDC_SETTINGS_SHIFTOPTIM;
// kHelp is a hidden button that still answers clicks, kEnable is the group's switch check box, and
// kNote stands in its place when the system sends no data.
constexpr int kHelp = 6040, kEnable = 6090, kNote = 6091;
constexpr int kTypeCombo = 6220, kRibbonCombo = 6221, kSaveCombo = 6222;
// The three arrays are indexed by row 0 to 4. In the photocell group the labels title the three
// combo boxes, whose ids 6220 to 6222 are rows 0 to 2.
constexpr int kLabels[] = {6150, 6151, 6152, 6153, 6154};
constexpr int kEdits[] = {6110, 6111, 6112, 6113, 6114};
constexpr int kUnits[] = {6190, 6191, 6192, 6193, 6194};
// The limit text shows the focused field's minimum, default and maximum, and the frame surrounds
// it.
constexpr int kLimitFrame = 6261, kLimitText = 6265;
constexpr char kPrinter[] = "Label";
constexpr char16_t kPrinterW[] = u"Label";
// This key holds the per-user copy that Apply writes beside the printer data.
constexpr char kUserCopyKey[] = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label";

// Feature words of the photocell (type, scan position, ribbon control on/off) and the shift
// optimisation (all five values) as XJ M600 has them.
constexpr DWORD kM600Photocell = 0x19, kM600Shift = 0x3F;

// Offsets of the stored records.
constexpr size_t kTypeAt = 0, kRibbonControlAt = 8, kPhotocellSwitchAt = 16, kRibbonSaveAt = 20,
                 kGroupWordAt = 22;
// All shift fields are four bytes wide, and the switch word follows the five values at offset 20.
constexpr size_t kRCorrectionAt = 0, kXShiftAt = 4, kYShiftAt = 8, kLanesAt = 12, kRShiftAt = 16,
                 kShiftSwitchAt = 20;

using xjuitest::BytesOf;
using xjuitest::FieldAt;

// Writes a little-endian field into record bytes.
void PutField(std::vector<BYTE>& bytes, size_t offset, size_t width, DWORD value) {
  // Copying the low width bytes of value writes little-endian only because the host stores DWORDs
  // so. A width of 2 writes the low word of the value.
  std::memcpy(bytes.data() + offset, &value, width);
}

// Each test builds the printer and its records first, then the sheet, then the page, so that the
// sheet's REASON_INIT reads the stored records into its block.
class DeviceSettingsPageTest : public xjuitest::DeviceSheetPageTest<IDD_DEVICE_SETTINGS_PAGE> {
 protected:
  // Both switch words start at their "on" pairs (0x11 and 0x1100), and the R correction of -1
  // matches the model's default, so the base case opens enabled and with nothing changed.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DeviceSheetPageTest::SetUp());
    photocell_ = {.dwPhotocellType = 0,
                  .reserved4 = 0,
                  .dwRibbonControl = 1,
                  .reserved12 = 0,
                  .dwDlgEnable = 0x11,
                  .wRibbonSave = 0,
                  .wAnzeigeMode = 0};
    shift_ = {.lRCorrection = -1,
              .lXShift = 0,
              .lYShift = 0,
              .lLanes = 1,
              .lRShift = 0,
              .dwDlgEnable = 0x1100};
  }

  // A printer of XJ M600 with a help file beside its driver, and the feature words and records
  // of the test stored as its printer data.
  void Install() {
    // The help file only has to exist beside the driver, and its content is never read by the
    // tests.
    const std::string help = xjtest::MakeTempDir("help") + "/UNIDRV.CHM";
    std::ofstream(help) << "help";
    InstallPrinter(kPrinter, "XJ M600",
                   {xjsettest::ModelFile("XJM600.GPD"), xjsettest::ModelFile("XJM600.XML"), help});
    // The feature words come from members so that a test can change them before calling Install.
    SUPP_FEATURES features{};
    features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_COMPRESSION;
    features.dwFeature[FEATURE_PHOTOCELL] = photocellFeatures_;
    features.dwFeature[FEATURE_SHIFTOPTIM] = shiftFeatures_;
    // All three values are stored before OpenSheet, because the sheet reads them only when it
    // initialises its block.
    SetData(kPrinter, "SuppFeatures", REG_BINARY, BytesOf(features));
    SetData(kPrinter, "PhotocellParam", REG_BINARY, BytesOf(photocell_));
    SetData(kPrinter, "ShiftOptimParam", REG_BINARY, BytesOf(shift_));
  }

  // Tests that change the sheet's block before the page reads it call these three steps one by one
  // instead, as the ribbon-saving and enable-rule tests do.
  void OpenAll() {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    ASSERT_NO_FATAL_FAILURE(OpenPage());
  }

  // These refer into the sheet's live block, so they show what the page wrote there before any
  // Apply.
  PHOTOCELL_PARAM& Photocell() { return Block()->PrinterParam.Photocell; }
  SHIFT_OPTIM_PARAM& Shift() { return Block()->PrinterParam.ShiftOptim; }

  // A missing value gives an empty vector, which the tests use to tell whether a record was
  // written at all.
  static std::vector<BYTE> PrinterData(const char* name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(kPrinter, name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }
  static std::vector<BYTE> UserCopy(const char* name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadRegistryValue(kUserCopyKey, name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }

  // The item data of the combo box's entries.
  std::vector<DWORD> ItemData(int id) const {
    std::vector<DWORD> data;
    for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(GetDlgItem(page_, id)).items)
      data.push_back(static_cast<DWORD>(item.data));
    return data;
  }

  // The text of the combo box's selected entry; empty for none.
  std::u16string SelectedText(int id) const {
    // CB_ERR (-1) and any index past the list both give an empty text.
    const LRESULT selection = Selection(id);
    const std::vector<std::u16string> items = Items(id);
    if (selection < 0 || static_cast<size_t>(selection) >= items.size()) return u"";
    return items[static_cast<size_t>(selection)];
  }

  // The control's place in the page in pixels: x, y, width.
  std::vector<int> Place(int id) const {
    RECT rect{};
    GetWindowRect(GetDlgItem(page_, id), &rect);
    MapWindowPoints(nullptr, page_, reinterpret_cast<POINT*>(&rect), 2);
    return {rect.left, rect.top, rect.right - rect.left};
  }

  // The controls the page moved while it took the sheet's activation.
  std::vector<std::string> MovesOnActivation() {
    xjsim::ui::ClearEvents();
    Notify(PSN_SETACTIVE);
    std::vector<std::string> moves;
    for (const std::string& event : xjsim::ui::Events()) {
      if (event.rfind("SetWindowPos ", 0) == 0) moves.push_back(event);
    }
    return moves;
  }

  // These are the sample model's feature words unless a test overrides them before Install.
  DWORD photocellFeatures_ = kM600Photocell;
  DWORD shiftFeatures_ = kM600Shift;
  PHOTOCELL_PARAM photocell_{};
  SHIFT_OPTIM_PARAM shift_{};
};

// ---------------------------------------------------------------------------
// The page and its groups

TEST_F(DeviceSettingsPageTest, OpensOnThePhotocellGroup) {
  // The page opens on the photocell group, which sets the display mode to 1. Opening leaves the
  // change count at 0.
  OpenAll();
  EXPECT_EQ(Text(kTabPhotocell), u"[ Photocell ]");
  EXPECT_EQ(Text(kTabShift), u"Shiftoptimization");
  for (int hidden : {6080, 6085, kHelp}) EXPECT_FALSE(Shown(hidden)) << hidden;
  EXPECT_EQ(Text(kLabels[0]), u"Label photocell:");
  EXPECT_EQ(Text(kLabels[1]), u"Ribbon control:");
  EXPECT_EQ(Text(kLabels[2]), u"Ribbon saving:");
  EXPECT_EQ(Text(kLabels[3]), u"LP Sensibility:");
  EXPECT_EQ(Text(kUnits[3]), u"PWM");
  for (int id : {kTypeCombo, kRibbonCombo, kLabels[0], kLabels[1]}) EXPECT_TRUE(Shown(id)) << id;
  for (int row = 0; row < 5; ++row) {
    EXPECT_FALSE(Shown(kEdits[row])) << row;
    EXPECT_FALSE(Shown(kUnits[row])) << row;
  }
  for (int id : {kLabels[3], kLabels[4], kLimitFrame, kLimitText}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_FALSE(Shown(kSaveCombo)) << "XJ M600 has no ribbon saving";
  EXPECT_EQ(Photocell().wAnzeigeMode, 1);
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Changes(), 0);
}

// X shift, Y shift and R shift are stored in tenths of a millimetre and shown with one decimal (25
// as "2.5", -5 as "-0.5", 100 as "10.0"), while the R correction and the lanes are shown as whole
// numbers.
TEST_F(DeviceSettingsPageTest, TheShiftGroupShowsItsFiveFields) {
  shift_ = {.lRCorrection = -12,
            .lXShift = 25,
            .lYShift = -5,
            .lLanes = 3,
            .lRShift = 100,
            .dwDlgEnable = 0x1100};
  OpenAll();
  Click(kTabShift);
  EXPECT_EQ(Text(kTabPhotocell), u"Photocell");
  EXPECT_EQ(Text(kTabShift), u"[ Shiftoptimization ]");
  // Display mode 2 marks the shift group, and returning to the photocell group sets it back to 1.
  EXPECT_EQ(Photocell().wAnzeigeMode, 2);
  const std::u16string labels[] = {u"R correction:", u"X shift:", u"Y shift:", u"Lanes:",
                                   u"R shift:"};
  const std::u16string units[] = {u"mm", u"mm", u"mm", u"#", u"mm"};
  const std::u16string values[] = {u"-12", u"2.5", u"-0.5", u"3", u"10.0"};
  for (int row = 0; row < 5; ++row) {
    EXPECT_TRUE(Shown(kLabels[row]) && Shown(kEdits[row]) && Shown(kUnits[row])) << row;
    EXPECT_EQ(Text(kLabels[row]), labels[row]);
    EXPECT_EQ(Text(kUnits[row]), units[row]);
    EXPECT_EQ(Text(kEdits[row]), values[row]);
  }
  for (int id : {kTypeCombo, kRibbonCombo, kSaveCombo}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_TRUE(Shown(kLimitFrame));
  EXPECT_TRUE(Shown(kLimitText));
  Click(kTabPhotocell);
  EXPECT_TRUE(Shown(kTypeCombo));
  EXPECT_FALSE(Shown(kEdits[0]));
  EXPECT_EQ(Photocell().wAnzeigeMode, 1);
  EXPECT_EQ(Changes(), 0) << "switching groups changes nothing";
}

// With no shift feature bits the tab is hidden, and even a click message sent straight to the page
// must leave the photocell group shown.
TEST_F(DeviceSettingsPageTest, WithoutShiftOptimisationThePageStaysOnThePhotocellGroup) {
  shiftFeatures_ = 0;
  OpenAll();
  EXPECT_FALSE(Shown(kTabShift));
  // A click that reaches the hidden button all the same.
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(kTabShift, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page_, kTabShift)));
  EXPECT_EQ(Photocell().wAnzeigeMode, 1);
  EXPECT_TRUE(Shown(kTypeCombo));
  EXPECT_FALSE(Shown(kEdits[0]));
}

// Bit 0x2 shows the R correction row, 0x4 X shift, 0x8 Y shift, 0x10 lanes and 0x20 R shift. Bit
// 0x1 alone shows no row, and 0x2C gives rows 1, 2 and 4.
struct ShiftRowsCase {
  const char* name;
  DWORD features;
  bool rows[5];
};
// PrintTo lets gtest print a failing parameter by its case name instead of its raw bytes.
void PrintTo(const ShiftRowsCase& c, std::ostream* out) { *out << c.name; }

class ShiftRowsTest : public DeviceSettingsPageTest,
                      public ::testing::WithParamInterface<ShiftRowsCase> {};

TEST_P(ShiftRowsTest, RowsFollowTheFeatureBits) {
  shiftFeatures_ = GetParam().features;
  OpenAll();
  Click(kTabShift);
  for (int row = 0; row < 5; ++row) {
    const bool shown = GetParam().rows[row];
    EXPECT_EQ(Shown(kLabels[row]), shown) << row;
    EXPECT_EQ(Shown(kEdits[row]), shown) << row;
    EXPECT_EQ(Shown(kUnits[row]), shown) << row;
  }
}

// The name generator turns each case's name into the instance name shown in the test list.
INSTANTIATE_TEST_SUITE_P(
    Features, ShiftRowsTest,
    ::testing::Values(ShiftRowsCase{"All", 0x3F, {true, true, true, true, true}},
                      ShiftRowsCase{"ModeOnly", 0x1, {false, false, false, false, false}},
                      ShiftRowsCase{"RCorrection", 0x3, {true, false, false, false, false}},
                      ShiftRowsCase{"Shifts", 0x2C, {false, true, true, false, true}},
                      ShiftRowsCase{"Lanes", 0x10, {false, false, false, true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Photocell type

struct TypeListCase {
  // The codes are the item data of the entries in list order, which can differ from the order of
  // the codes themselves.
  const char* name;
  DWORD features;
  std::vector<std::u16string> english;
  std::vector<DWORD> codes;
};
void PrintTo(const TypeListCase& c, std::ostream* out) { *out << c.name; }

class PhotocellTypeTest : public DeviceSettingsPageTest,
                          public ::testing::WithParamInterface<TypeListCase> {};

// The entries by feature bits, each with its type code found by its text, in English and in the
// other languages (whose entries begin with one another as the English ones do).
TEST_P(PhotocellTypeTest, EntriesAndCodesByFeatureBits) {
  // The two transmission entries (codes 0 and 2) appear even without bit 0x1, as in
  // UltrasonicOnly. Bit 0x80 adds the reflexion entries 1 and 3, 0x20 adds type 2 as code 5, and
  // 0x40 adds ultrasonic as code 4. With all bits, type 2 stands before ultrasonic, so the codes
  // run 5 then 4.
  photocellFeatures_ = GetParam().features;
  OpenAll();
  EXPECT_EQ(Items(kTypeCombo), GetParam().english);
  EXPECT_EQ(ItemData(kTypeCombo), GetParam().codes);
  // Activating the page again with another language offset refills the list, and each entry must
  // keep its code whatever its text.
  for (const DWORD offset :
       {0u, static_cast<DWORD>(IDS_OFFSET_SPANISH), static_cast<DWORD>(IDS_OFFSET_FRENCH)}) {
    Block()->dwSprachOffset = offset;
    Notify(PSN_SETACTIVE);
    EXPECT_EQ(ItemData(kTypeCombo), GetParam().codes) << "language offset " << offset;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Features, PhotocellTypeTest,
    ::testing::Values(
        TypeListCase{"TypeOnly", 0x1, {u"Transmission normal", u"Transmission inverse"}, {0, 2}},
        TypeListCase{"Reflexion",
                     0x81,
                     {u"Transmission normal", u"Reflexion normal", u"Transmission inverse",
                      u"Reflexion inverse"},
                     {0, 1, 2, 3}},
        TypeListCase{
            "Normal2",
            0x21,
            {u"Transmission normal", u"Transmission inverse", u"Transmission normal type 2"},
            {0, 2, 5}},
        TypeListCase{"UltrasonicOnly",
                     0x40,
                     {u"Transmission normal", u"Transmission inverse", u"Ultrasonic"},
                     {0, 2, 4}},
        TypeListCase{"All",
                     0xE1,
                     {u"Transmission normal", u"Reflexion normal", u"Transmission inverse",
                      u"Reflexion inverse", u"Transmission normal type 2", u"Ultrasonic"},
                     {0, 1, 2, 3, 5, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

// The selection follows the code, not the position: code 5 is the fifth entry of the full list,
// and code 4 the sixth.
TEST_F(DeviceSettingsPageTest, TheTypeIsSelectedByItsCode) {
  photocellFeatures_ = 0xE1;
  photocell_.dwPhotocellType = 5;
  OpenAll();
  EXPECT_EQ(SelectedText(kTypeCombo), u"Transmission normal type 2");
  Photocell().dwPhotocellType = 4;
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(SelectedText(kTypeCombo), u"Ultrasonic");
}

// Type 5 on a model without "Transmission normal type 2": nothing is selected, and Apply keeps
// the stored type.
TEST_F(DeviceSettingsPageTest, AnUnknownTypeSelectsNothingAndIsKept) {
  // Features 0x81 offer no entry with code 5, so the combo box has no selection.
  photocellFeatures_ = 0x81;
  photocell_.dwPhotocellType = 5;
  OpenAll();
  EXPECT_EQ(Selection(kTypeCombo), CB_ERR);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PhotocellParam"), kTypeAt, 4), 5u);
}

TEST_F(DeviceSettingsPageTest, WithoutTypeBitsTheTypeRowIsHiddenButFilled) {
  // With only the ribbon bit the type row is hidden, but the combo box still holds the two
  // transmission entries.
  photocellFeatures_ = 0x2;
  OpenAll();
  EXPECT_FALSE(Shown(kTypeCombo));
  EXPECT_FALSE(Shown(kLabels[0]));
  EXPECT_EQ(Items(kTypeCombo).size(), 2u);
}

TEST_F(DeviceSettingsPageTest, ChoosingATypeStoresItsCode) {
  // "Reflexion inverse" carries code 3, which Apply writes as the first field of the photocell
  // record.
  photocellFeatures_ = 0x81;
  OpenAll();
  PickText(kTypeCombo, u"Reflexion inverse");
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PhotocellParam"), kTypeAt, 4), 3u);
}

// ---------------------------------------------------------------------------
// Ribbon control

struct RibbonCase {
  const char* name;
  DWORD features;
  DWORD stored;
  std::vector<std::u16string> entries;
  LRESULT shown;  // the entry selected
  int pick;
  int changes;
  DWORD applied;  // dwRibbonControl stored by Apply
};
void PrintTo(const RibbonCase& c, std::ostream* out) { *out << c.name; }

class RibbonControlTest : public DeviceSettingsPageTest,
                          public ::testing::WithParamInterface<RibbonCase> {};

// Each case sets the feature bits and the stored value, then checks the shown entries and
// selection, the change count after a pick, and what Apply writes.
TEST_P(RibbonControlTest, EntriesAndTheirValuesBothWays) {
  const RibbonCase& c = GetParam();
  photocellFeatures_ = c.features;
  photocell_.dwRibbonControl = c.stored;
  OpenAll();
  EXPECT_EQ(Items(kRibbonCombo), c.entries);
  EXPECT_EQ(Selection(kRibbonCombo), c.shown);
  Pick(kRibbonCombo, c.pick);
  EXPECT_EQ(Changes(), c.changes);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PhotocellParam"), kRibbonControlAt, 4), c.applied);
}

// With bit 0x10 the list is Off/On even when 0x2 is also set (0x13), and On writes 3. With 0x2
// alone the list offers the two sensibilities, which write 1 and 2.
const std::vector<std::u16string> kOnOff{u"Off", u"On"};
const std::vector<std::u16string> kSensitivities{u"Off", u"On, weak sensibility",
                                                 u"On, strong sensibility"};

// In WeakShownAsOn the stored 1 is shown as On. Picking On counts as a change because it writes 3,
// while OnStays picks the same entry with 3 stored and counts none.
INSTANTIATE_TEST_SUITE_P(
    Mapping, RibbonControlTest,
    ::testing::Values(RibbonCase{"OnStays", 0x11, 3, kOnOff, 1, 1, 0, 3},
                      RibbonCase{"OffToOn", 0x11, 0, kOnOff, 0, 1, 1, 3},
                      RibbonCase{"OnToOff", 0x11, 3, kOnOff, 1, 0, 1, 0},
                      RibbonCase{"WeakShownAsOn", 0x11, 1, kOnOff, 1, 1, 1, 3},
                      RibbonCase{"BothBitsOnOff", 0x13, 3, kOnOff, 1, 1, 0, 3},
                      RibbonCase{"StrongToWeak", 0x3, 2, kSensitivities, 2, 1, 1, 1},
                      RibbonCase{"WeakStays", 0x3, 1, kSensitivities, 1, 1, 0, 1},
                      RibbonCase{"OffToStrong", 0x3, 0, kSensitivities, 0, 2, 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Without ribbon bits the third label reads "Optimization:" instead of "Ribbon saving:".
TEST_F(DeviceSettingsPageTest, WithoutRibbonBitsTheRibbonRowIsHidden) {
  photocellFeatures_ = 0x1;
  OpenAll();
  EXPECT_FALSE(Shown(kRibbonCombo));
  EXPECT_FALSE(Shown(kLabels[1]));
  EXPECT_EQ(Text(kLabels[2]), u"Optimization:");
}

// ---------------------------------------------------------------------------
// Ribbon saving

TEST_F(DeviceSettingsPageTest, RibbonSavingByTheDeviceOptions) {
  // The ribbon-saving row appears only when the sheet's device options carry
  // DEVOPTFLAG_RIBBON_SAVE, so the flag is set between OpenSheet and OpenPage. Each entry's index
  // equals the stored value: 0 do not send, 1 off, 2 on. Picking the selected entry again counts
  // no change.
  photocell_.wRibbonSave = 1;
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  Block()->dwDeviceOptions |= DEVOPTFLAG_RIBBON_SAVE;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  EXPECT_TRUE(Shown(kSaveCombo));
  EXPECT_TRUE(Shown(kLabels[2]));
  EXPECT_EQ(Items(kSaveCombo), (std::vector<std::u16string>{u"Do not send", u"Off", u"On"}));
  EXPECT_EQ(Selection(kSaveCombo), 1);
  Pick(kSaveCombo, 1);
  EXPECT_EQ(Changes(), 0);
  Pick(kSaveCombo, 2);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PhotocellParam"), kRibbonSaveAt, 2), 2u);
}

// ---------------------------------------------------------------------------
// Layout

// Rows 1 to 3 of the template stand where the page moves rows at 96 dpi.
TEST_F(DeviceSettingsPageTest, TemplateRowsStandWhereTheMovesPutThem) {
  // At 96 dpi the combo rows stand 29 pixels apart from y 70 (70, 99, 128), 210 wide at x 195. The
  // labels stand 3 pixels lower, such as 73 for row 0.
  OpenAll();
  for (int row = 0; row < 3; ++row) {
    const int y = 70 + 29 * row;
    EXPECT_EQ(Place(kTypeCombo + row), (std::vector<int>{195, y, 210})) << row;
    EXPECT_EQ(Place(kEdits[row])[1], y) << row;
  }
  EXPECT_EQ(Place(kLabels[0])[1], 73);
}

struct MovesCase {
  const char* name;
  DWORD features;
  bool ribbonSaving;
  std::vector<std::string> moves;
};
void PrintTo(const MovesCase& c, std::ostream* out) { *out << c.name; }

class RowMovesTest : public DeviceSettingsPageTest,
                     public ::testing::WithParamInterface<MovesCase> {};

// The ribbon-saving flag must be in the block before OpenPage so that the activation lays out the
// saving row.
TEST_P(RowMovesTest, RowsMoveUpOverHiddenRows) {
  photocellFeatures_ = GetParam().features;
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  if (GetParam().ribbonSaving) Block()->dwDeviceOptions |= DEVOPTFLAG_RIBBON_SAVE;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  EXPECT_EQ(MovesOnActivation(), GetParam().moves);
}

// Moving the saving row up to row 2 puts its combo box at y 99 and its label 3 pixels lower at
// 102.
const std::string kSavingToRow2[] = {"SetWindowPos id=6152 x=24 y=102 w=140 h=25",
                                     "SetWindowPos id=6222 x=195 y=99 w=210 h=20"};
const std::string kRibbonToRow1[] = {"SetWindowPos id=6151 x=24 y=73 w=140 h=25",
                                     "SetWindowPos id=6221 x=195 y=70 w=210 h=20"};

// With type and ribbon bits (0x3) nothing moves. Without the type row (0x2) the ribbon row moves
// to row 1 and the saving row to row 2, and only these moves are logged.
INSTANTIATE_TEST_SUITE_P(
    Features, RowMovesTest,
    ::testing::Values(
        MovesCase{"AllRows", 0x3, true, {}},
        MovesCase{"NoRibbonControl", 0x1, true, {kSavingToRow2[0], kSavingToRow2[1]}},
        MovesCase{"NoType",
                  0x2,
                  true,
                  {kRibbonToRow1[0], kRibbonToRow1[1], kSavingToRow2[0], kSavingToRow2[1]}},
        MovesCase{"NoTypeNoSaving", 0x10, false, {kRibbonToRow1[0], kRibbonToRow1[1]}}),
    [](const auto& info) { return std::string(info.param.name); });

// The shift group places its second and third labels 29 pixels apart (103 and 132) at height 20,
// unlike the photocell rows' height of 25.
TEST_F(DeviceSettingsPageTest, TheShiftGroupPutsItsSecondAndThirdLabels) {
  OpenAll();
  Click(kTabShift);
  EXPECT_EQ(MovesOnActivation(),
            (std::vector<std::string>{"SetWindowPos id=6151 x=24 y=103 w=140 h=20",
                                      "SetWindowPos id=6152 x=24 y=132 w=140 h=20"}));
}

// ---------------------------------------------------------------------------
// Rights and group switches

struct EnableCase {
  const char* name;
  DWORD group;
  DWORD rights;
  DWORD disableNothing;
  DWORD switchWord;  // of the group's record
  bool enabled;
  UINT checked;
  DWORD afterClick;  // the switch word after a click on "Enable"
  bool enabledAfter;
  int changes;
};
void PrintTo(const EnableCase& c, std::ostream* out) { *out << c.name; }

class EnableRulesTest : public DeviceSettingsPageTest,
                        public ::testing::WithParamInterface<EnableCase> {};

// Group 1 is the photocell and group 2 the shift optimisation. A click on Enable toggles the low
// half of the group's pair (0x11 to 0x10, 0x1100 to 0x1000). Without the manage-printer right,
// everything stays disabled and a click changes nothing. A non-zero dwDisableNothing enables the
// controls even with no rights, but then the click switches nothing.
TEST_P(EnableRulesTest, RightsAndSwitchDecide) {
  const EnableCase& c = GetParam();
  const bool shift = c.group == 2;
  (shift ? shift_.dwDlgEnable : photocell_.dwDlgEnable) = c.switchWord;
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  // Both words are set in the sheet's block after OpenSheet and before OpenPage, so the page sees
  // them when it is created.
  Block()->dwBerechtigung = c.rights;
  Block()->dwDisableNothing = c.disableNothing;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  if (shift) Click(kTabShift);
  // The shift group's checked controls are its five edit fields and its fifth label, and the
  // photocell group's are its two combo boxes and their labels.
  const std::vector<int> values =
      shift ? std::vector<int>{kEdits[0], kEdits[1], kEdits[2], kEdits[3], kEdits[4], kLabels[4]}
            : std::vector<int>{kTypeCombo, kRibbonCombo, kLabels[0], kLabels[1]};
  for (const int id : values) EXPECT_EQ(Enabled(id), c.enabled) << id;
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), c.checked);
  Click(kEnable);
  const DWORD word = shift ? Shift().dwDlgEnable : Photocell().dwDlgEnable;
  EXPECT_EQ(word, c.afterClick);
  for (const int id : values) EXPECT_EQ(Enabled(id), c.enabledAfter) << id << " after the click";
  EXPECT_EQ(Changes(), c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnableRulesTest,
    ::testing::Values(EnableCase{"PhotocellOnSwitchedOff", 1, kRightsFull, 0, 0x11, true,
                                 BST_CHECKED, 0x10, false, 1},
                      EnableCase{"PhotocellOffSwitchedOn", 1, kRightsFull, 0, 0x10, false,
                                 BST_UNCHECKED, 0x11, true, 1},
                      EnableCase{"ShiftOffSwitchedOn", 2, kRightsFull, 0, 0x1000, false,
                                 BST_UNCHECKED, 0x1100, true, 1},
                      EnableCase{"ShiftOnSwitchedOff", 2, kRightsFull, 0, 0x1100, true, BST_CHECKED,
                                 0x1000, false, 1},
                      EnableCase{"NoRightDisablesAll", 1, kRightsFull & ~kRightManagePrinter, 0,
                                 0x11, false, BST_CHECKED, 0x11, false, 0},
                      EnableCase{"DisableNothingOverridesRights", 2, 0, 1, 0x1100, true,
                                 BST_CHECKED, 0x1100, true, 0},
                      EnableCase{"DisableNothingSwitchesNothing", 1, kRightsFull, 1, 0x11, true,
                                 BST_CHECKED, 0x11, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Switch words of 0 become the groups' pairs when the page opens, and are stored so.
TEST_F(DeviceSettingsPageTest, SwitchWordsOfZeroAreSwitchedOn) {
  // A switch word of 0 is replaced by the group's "on" pair when the page opens, so Enable shows
  // checked and Apply writes 0x11 and 0x1100.
  photocell_.dwDlgEnable = 0;
  shift_.dwDlgEnable = 0;
  OpenAll();
  EXPECT_EQ(Photocell().dwDlgEnable, 0x11u);
  EXPECT_EQ(Shift().dwDlgEnable, 0x1100u);
  EXPECT_EQ(IsDlgButtonChecked(page_, kEnable), static_cast<UINT>(BST_CHECKED));
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PhotocellParam"), kPhotocellSwitchAt, 4), 0x11u);
  EXPECT_EQ(FieldAt(PrinterData("ShiftOptimParam"), kShiftSwitchAt, 4), 0x1100u);
}

TEST_F(DeviceSettingsPageTest, WithoutTransmissionTheNoteStandsForEnable) {
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  // A dwSendParam of 1 stands for no data transmission: the Enable box is hidden and the note
  // shows in its place.
  Block()->PrinterParam.Interface.dwSendParam = 1;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  EXPECT_FALSE(Shown(kEnable));
  EXPECT_TRUE(Shown(kNote));
  EXPECT_EQ(Text(kNote), u"Attention: No data transmission");
}

// ---------------------------------------------------------------------------
// Edit fields

struct LimitsCase {
  const char* name;
  int row;
  std::u16string typed;
  std::u16string limits;  // the model's minimum, default and maximum
  size_t offset;
  DWORD applied;  // the value clamped to the limits
};
void PrintTo(const LimitsCase& c, std::ostream* out) { *out << c.name; }

class ShiftLimitsTest : public DeviceSettingsPageTest,
                        public ::testing::WithParamInterface<LimitsCase> {};

// XJ M600's limits: R correction -200..9999 (default -1), X shift -128.0..128.0 mm, Y shift
// -500.0..500.0 mm, lanes 1..100 (default 1), R shift -10.0..50.0 mm (defaults 0).
TEST_P(ShiftLimitsTest, TypedValuesAreCheckedAgainstTheLimits) {
  // The typed text stays as typed while its field is edited, and only Apply clamps it. 12000
  // becomes 9999; -200 mm becomes -128.0 mm, stored in tenths as -1280; "2,5" reads as 2.5 and is
  // stored as 25; 600 becomes 5000; 0 lanes become 1; -20 becomes -100. The lanes have no unit, so
  // their limit text ends in a space.
  const LimitsCase& c = GetParam();
  OpenAll();
  Click(kTabShift);
  Type(kEdits[c.row], c.typed);
  EXPECT_EQ(Text(kEdits[c.row]), c.typed) << "the field being typed in is not corrected";
  EXPECT_EQ(Text(kLimitText), c.limits);
  EXPECT_TRUE(Enabled(kLimitText));
  // Typing into a field counts as a change of the sheet.
  EXPECT_GT(Changes(), 0);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("ShiftOptimParam"), c.offset, 4), c.applied);
  EXPECT_EQ(Text(kLimitText), u"") << "Apply clears the limits";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShiftLimitsTest,
    ::testing::Values(
        LimitsCase{"RCorrection", 0, u"12000", u"-200 ... -1 ... 9999 mm", kRCorrectionAt, 9999},
        LimitsCase{"XShift", 1, u"-200", u"-128.0 ... 0.0 ... 128.0 mm", kXShiftAt,
                   static_cast<DWORD>(-1280)},
        LimitsCase{"XShiftWithComma", 1, u"2,5", u"-128.0 ... 0.0 ... 128.0 mm", kXShiftAt, 25},
        LimitsCase{"YShift", 2, u"600", u"-500.0 ... 0.0 ... 500.0 mm", kYShiftAt, 5000},
        LimitsCase{"Lanes", 3, u"0", u"1 ... 1 ... 100 ", kLanesAt, 1},
        LimitsCase{"RShift", 4, u"-20", u"-10.0 ... 0.0 ... 50.0 mm", kRShiftAt,
                   static_cast<DWORD>(-100)}),
    [](const auto& info) { return std::string(info.param.name); });

// Leaving the group writes the typed value into the block (25 tenths) and shows it again with a
// point. Closing without Apply leaves the printer data at its stored 0 and writes no user copy.
TEST_F(DeviceSettingsPageTest, EditsOfAGroupLeftAreKeptUntilCancel) {
  OpenAll();
  Click(kTabShift);
  Type(kEdits[1], u"2,5");
  Click(kTabPhotocell);
  Click(kTabShift);
  EXPECT_EQ(Text(kEdits[1]), u"2.5");
  EXPECT_EQ(Shift().lXShift, 25);
  ClosePage();  // Cancel: the page is destroyed without Apply
  EXPECT_EQ(FieldAt(PrinterData("ShiftOptimParam"), kXShiftAt, 4), 0u);
  EXPECT_TRUE(UserCopy("ShiftOptimParam").empty());
}

// A pick in either combo box clears the limit text and disables it, even though it was set by a
// field of the other group.
TEST_F(DeviceSettingsPageTest, AComboChoiceClearsTheLimits) {
  OpenAll();
  Click(kTabShift);
  Type(kEdits[1], u"1");
  Click(kTabPhotocell);
  Pick(kRibbonCombo, 0);
  EXPECT_EQ(Text(kLimitText), u"");
  EXPECT_FALSE(Enabled(kLimitText));
}

// ---------------------------------------------------------------------------
// Apply

// Apply stores both records, as SavePrinterParam writes them, into the user's copy and the
// printer data, with the group shown as the photocell record's last word.
TEST_F(DeviceSettingsPageTest, ApplyStoresBothRecordsWithTheGroupWord) {
  // Features 0x81 | 0x10 offer the reflexion entries and the Off/On ribbon list, so "On" writes 3.
  // The spy records the sheet's messages so that the PSM_UNCHANGED sent by Apply can be counted.
  photocellFeatures_ = 0x81 | 0x10;
  OpenAll();
  xjsim::ui::Spy(sheet_, true);
  PickText(kTypeCombo, u"Reflexion normal");
  Pick(kRibbonCombo, 1);
  Click(kTabShift);
  Type(kEdits[0], u"-15");
  Type(kEdits[1], u"1,5");
  Type(kEdits[2], u"-2,5");
  Type(kEdits[3], u"4");
  Type(kEdits[4], u"0,7");
  Apply();

  // Each record is 24 bytes. The bytes no field is written to, such as the reserved words at 4 and
  // 12, stay zero. The group word is 2 because the shift group is shown at Apply.
  std::vector<BYTE> photocell(24, 0);
  PutField(photocell, kTypeAt, 4, 1);
  PutField(photocell, kRibbonControlAt, 4, 3);
  PutField(photocell, kPhotocellSwitchAt, 4, 0x11);
  PutField(photocell, kRibbonSaveAt, 2, 0);
  PutField(photocell, kGroupWordAt, 2, 2);
  std::vector<BYTE> shift(24, 0);
  PutField(shift, kRCorrectionAt, 4, static_cast<DWORD>(-15));
  PutField(shift, kXShiftAt, 4, 15);
  PutField(shift, kYShiftAt, 4, static_cast<DWORD>(-25));
  PutField(shift, kLanesAt, 4, 4);
  PutField(shift, kRShiftAt, 4, 7);
  PutField(shift, kShiftSwitchAt, 4, 0x1100);
  EXPECT_EQ(xjtest::HexDump(PrinterData("PhotocellParam")), xjtest::HexDump(photocell));
  EXPECT_EQ(xjtest::HexDump(UserCopy("PhotocellParam")), xjtest::HexDump(photocell));
  EXPECT_EQ(xjtest::HexDump(PrinterData("ShiftOptimParam")), xjtest::HexDump(shift));
  EXPECT_EQ(xjtest::HexDump(UserCopy("ShiftOptimParam")), xjtest::HexDump(shift));

  int unchanged = 0;
  for (const std::string& event : xjsim::ui::Events())
    unchanged += event.find("PSM_UNCHANGED") != std::string::npos ? 1 : 0;
  EXPECT_EQ(unchanged, 1) << "Apply tells the sheet that nothing is left to apply";
  xjsim::ui::Spy(sheet_, false);
}

// A sheet without the printer block: the page shows nothing of its records and stores nothing.
TEST_F(DeviceSettingsPageTest, WithoutThePrinterBlockThePageStoresNothing) {
  ASSERT_NO_FATAL_FAILURE(Install());
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  // Clearing pOEMUserData removes the block before the page is created. The block is put back
  // after ClosePage so that the fixture can still tear it down.
  void* const block = param_.pOEMUserData;
  param_.pOEMUserData = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  EXPECT_TRUE(Items(kTypeCombo).empty());
  Apply();
  EXPECT_TRUE(UserCopy("PhotocellParam").empty());
  // The printer data must still hold exactly the bytes that Install stored.
  EXPECT_EQ(xjtest::HexDump(PrinterData("PhotocellParam")), xjtest::HexDump(BytesOf(photocell_)));
  ClosePage();
  param_.pOEMUserData = block;
}

// Returning to the photocell group before Apply writes group word 1.
TEST_F(DeviceSettingsPageTest, TheGroupWordOfThePhotocellGroupIsOne) {
  OpenAll();
  Click(kTabShift);
  Click(kTabPhotocell);
  Apply();
  EXPECT_EQ(FieldAt(PrinterData("PhotocellParam"), kGroupWordAt, 2), 1u);
}

// The records the page stored, read back by the rendering plug-in's readers: from the user's copy
// through the job's keys, and from the printer data.
TEST_F(DeviceSettingsPageTest, TheRendererReadsWhatThePageStored) {
  // Features 0x81 | 0x2 offer the sensibility list, so entry 2 writes 2. The readers are called
  // once with a job whose keys lead to the user's copy, and once with no job, which reads the
  // printer data. Both must give the same values, including display mode 2.
  photocellFeatures_ = 0x81 | 0x2;
  OpenAll();
  PickText(kTypeCombo, u"Reflexion inverse");
  Pick(kRibbonCombo, 2);
  Click(kTabShift);
  Type(kEdits[0], u"33");
  Type(kEdits[1], u"-12,5");
  Type(kEdits[2], u"40");
  Type(kEdits[3], u"7");
  Type(kEdits[4], u"2,2");
  Apply();

  TREIBER_PFAD_DATEI files{};
  // These are the two keys that the job hands to the reader: the user's copy, and the printer's
  // data key under the print system's printers.
  StringCchCopyW(files.szRegKey, MAX_PATH, u"SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label");
  StringCchCopyW(files.szHLMRegKey, MAX_PATH,
                 u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Label\\DodadovIvizuvData");
  OEM_OP op{};
  op.pTreiberPfadDatei = &files;
  OEMPDEV pdev{};
  pdev.pOp = &op;
  HANDLE printer = Open(kPrinterW);
  for (OEMPDEV* job : {&pdev, static_cast<OEMPDEV*>(nullptr)}) {
    PRINTER_PARAM read{};
    ASSERT_TRUE(GetPrinterParam(job, printer, &read));
    EXPECT_EQ(read.Photocell.dwPhotocellType, 3u);
    EXPECT_EQ(read.Photocell.dwRibbonControl, 2u);
    EXPECT_EQ(read.Photocell.wAnzeigeMode, 2);
    EXPECT_EQ(read.ShiftOptim.lRCorrection, 33);
    EXPECT_EQ(read.ShiftOptim.lXShift, -125);
    EXPECT_EQ(read.ShiftOptim.lYShift, 400);
    EXPECT_EQ(read.ShiftOptim.lLanes, 7);
    EXPECT_EQ(read.ShiftOptim.lRShift, 22);
  }
}

// ---------------------------------------------------------------------------
// Help and texts

TEST_F(DeviceSettingsPageTest, HelpOpensTheGroupsContext) {
  OpenAll();
  // The first help call with command 15 is cut before its file part, so the check does not depend
  // on the temporary help path.
  const auto helpCall = [] {
    for (const std::string& event : xjsim::ui::Events()) {
      if (event.rfind("HtmlHelpW command=15 ", 0) == 0)
        return event.substr(0, event.find(" file="));
    }
    return std::string();
  };
  xjsim::ui::ClearEvents();
  // The hidden help button still opens help, with context 12 for the photocell group. WM_HELP in
  // the shift group opens context 302.
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(kHelp, BN_CLICKED), 0);  // the hidden button
  EXPECT_EQ(helpCall(), "HtmlHelpW command=15 data=12");
  Click(kTabShift);
  xjsim::ui::ClearEvents();
  SendMessageW(page_, WM_HELP, 0, 0);
  EXPECT_EQ(helpCall(), "HtmlHelpW command=15 data=302");
}

// Each of the page's string ids must resolve at each language offset (0 included) to a text that
// is neither empty nor a single space.
TEST_F(DeviceSettingsPageTest, EveryTextOfThePageExistsInEachLanguage) {
  const UINT ids[] = {IDS_TITLE_PRINTER_SETTINGS,
                      IDS_TAB_PHOTOCELLS,
                      IDS_TAB_SHIFT_OPTIMIZATION,
                      IDS_NO_DATA_TRANSMISSION,
                      IDS_LABEL_PHOTOCELL,
                      IDS_RIBBON_CONTROL,
                      IDS_RIBBON_SAVING,
                      IDS_OPTIMIZATION,
                      IDS_LP_SENSIBILITY,
                      IDS_PHOTOCELL_TRANSMISSION,
                      IDS_PHOTOCELL_REFLEXION,
                      IDS_PHOTOCELL_TRANSMISSION_INVERSE,
                      IDS_PHOTOCELL_REFLEXION_INVERSE,
                      IDS_PHOTOCELL_TRANSMISSION_TYPE_2,
                      IDS_PHOTOCELL_ULTRASONIC,
                      IDS_OFF,
                      IDS_ON,
                      IDS_RIBBON_ON_WEAK,
                      IDS_RIBBON_ON_STRONG,
                      IDS_DO_NOT_SEND,
                      IDS_R_CORRECTION,
                      IDS_X_SHIFT,
                      IDS_Y_SHIFT,
                      IDS_SHIFT_LANES,
                      IDS_R_SHIFT};
  for (const DWORD offset :
       {0u, static_cast<DWORD>(IDS_OFFSET_ENGLISH), static_cast<DWORD>(IDS_OFFSET_SPANISH),
        static_cast<DWORD>(IDS_OFFSET_FRENCH)}) {
    for (const UINT id : ids) {
      const std::u16string text = GetResourceString(module_, offset + id);
      EXPECT_FALSE(text.empty() || text == u" ") << offset + id;
    }
  }
}

}  // namespace
