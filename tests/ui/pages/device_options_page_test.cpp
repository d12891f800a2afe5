// The device-options page of the real plug-in on a printer of the simulated system: the document
// sheet's state block as the sheet fills it (the four devices mounted and active, their limits
// from the model's settings file, the scanner's set here), and the page opened as the sheet
// opens it. Switch buttons and the first group, each group's entries, rows, slots and enable
// rules, reading back with clamping, storing the DEVMODE and mirroring the scanner's mode.
#include "ui/pages/device_options/device_options_page.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "pages/page_test_fixture.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/resource_strings.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "ui/pages/print_module/print_module_page.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

// The printer name given to InstallPrinter and to every stored-value lookup; name_ repeats it as
// UTF-16 for the open call and the sheet parameter.
constexpr char kPrinter[] = "Label";
// The switch buttons are spaced 5 ids apart, so OpenOn and the help test can reach button n as
// kTab1 + (n - 1) * 5; for example, group 3 gives 6070 + 10 = 6080, which is kTab3.
constexpr int kTab1 = 6070, kTab2 = 6075, kTab3 = 6080, kTab4 = 6085, kHelp = 6040;
constexpr int kModeCombo = 6100, kSecondCombo = 6101, kSecondLabel = 6102, kModeLabel = 6103;
constexpr int kEdit1 = 6110, kEdit2 = 6111, kEdit3 = 6112, kEdit4 = 6113, kEdit5 = 6114,
              kEdit6 = 6115, kEdit7 = 6116, kEdit8 = 6117;
constexpr int kLabel1 = 6150, kLabel2 = 6151, kLabel3 = 6152, kLabel4 = 6153, kLabel5 = 6154,
              kLabel6 = 6155, kLabel7 = 6156, kLabel8 = 6157;
constexpr int kUnit1 = 6190, kUnit2 = 6191, kUnit3 = 6192, kUnit4 = 6193;
constexpr int kBlow = 6130, kPressure = 6131, kAirOn = 6132, kAirOff = 6133, kRoll = 6134,
              kCleaning = 6135;
constexpr int kVacuum = 6223, kWaiting = 6224, kPressureControl = 6225, kPort = 6226;
constexpr int kLimits = 6265;

// Mounted and active.
constexpr DWORD D = 0x11, C = 0x1100, S = 0x110000, A = 0x11000000;
// Each group takes one byte, so all four together are 0x11111111; the test with 0x10 | C shows
// that the high nibble alone means active and the low nibble means mounted.
constexpr DWORD kAllFour = D | C | S | A;

// Offsets in the private DEVMODE and in the label-design application's record.
constexpr size_t kDispenserModeAt = 1996, kDispenserLevelAt = 2000, kDispenserOffsetAt = 2004,
                 kCutterModeAt = 2008, kCutterIntervalAt = 2012, kCutterOffsetAt = 2016,
                 kScannerModeAt = 2032, kScannerDelayAt = 2060, kApplicatorModeAt = 2072,
                 kApplicatorBlowAt = 2092;
// The record is 96 bytes long, and its four-byte scanner mode sits at bytes 56 to 59.
constexpr size_t kEkOfficeScannerModeAt = 56, kEkOfficeSize = 96;

// Fixture that installs one simulated printer and then, per test, builds the sheet's parameter
// block and state block (OpenSheet) before creating the page (OpenPage). Tests change devmode_ or
// block_ between these two calls, so the page sees the changes when it initialises.
class DeviceOptionsPageTest : public xjuitest::PageTest<IDD_DEVICE_OPTIONS_PAGE> {
 protected:
  void SetUp() override {
    // If the base fixture fails fatally, setup stops here and nothing is installed on a half-built
    // simulation.
    ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
    // The driver's help file names the folder of the pages' help files.
    const std::string help = xjtest::MakeTempDir("help") + "/XJDRV-260.CHM";
    // Only the file's existence and its folder matter, so a few bytes of content are enough.
    std::ofstream(help, std::ios::binary) << "help";
    InstallPrinter(kPrinter, "XJ M600",
                   {xjsettest::ModelFile("XJM600.GPD"), xjsettest::ModelFile("XJM600.XML"), help});
  }

  // The sheet's state block for the equipment: limits of the active groups from the model (the
  // model has no scanner, whose limits are set here), English texts, full rights, every feature.
  void OpenSheet(DWORD equipment = kAllFour) {
    // The equipment word reaches the driver as raw bytes under the printer's "PrinterOptions"
    // value. It is written before InitDocumentUI runs.
    PRINTER_OPTIONS options{};
    options.dwAusstattung = equipment;
    const auto* bytes = reinterpret_cast<const BYTE*>(&options);
    SetData(kPrinter, "PrinterOptions", REG_BINARY,
            std::vector<BYTE>(bytes, bytes + sizeof options));
    param_.cbSize = sizeof param_;
    // Full access, because Apply writes the private DEVMODE and the application record back as
    // printer data.
    param_.hPrinter = Open(u"Label", PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hModule = module_;
    param_.hOEMHeap = GetProcessHeap();
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &devmode_;
    param_.pOEMUserData = &block_;
    // Every block_ field assigned below overrides what InitDocumentUI and SetDocumentLayout filled
    // in, because the assignments come after those calls.
    InitDocumentUI(&param_, &block_);
    SetDocumentLayout(&block_);
    block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
    block_.dwBerechtigung = kRightsFull;
    block_.dwDisableNothing = 0;
    block_.SuppFeatures.dwFeature[FEATURE_DISPENSER] = 0x0E;  // static, dynamic, photocell
    block_.SuppFeatures.dwFeature[FEATURE_CUTTER] =
        CUTTERFLAG_DOUBLE_CUT | CUTTERFLAG_CUT_WIDTH | CUTTERFLAG_CONTROL;
    block_.SuppFeatures.dwFeature[FEATURE_SCANNER] = SCANNERFLAG_MODE | SCANNERFLAG_PORTS_2;
    // The scanner arrays hold eleven entries each. The maxima 9 and 9990 and the minimum 1 are the
    // bounds that the reading-back test runs into.
    block_.ScannerLimits.Min = {0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    block_.ScannerLimits.Max = {4, 1, 9, 5, 2500, 2500, 1, 9990, 9990, 0, 0};
    block_.ScannerLimits.Std = {0, 0, 1, 1, 0, 0, 0, 500, 1000, 0, 0};
    // Tests set devmode fields after OpenSheet, so they start from these defaults rather than from
    // zeroed memory.
    SetDevmodeDefaults(&devmode_, 0);
    publicDm_.dmSize = sizeof publicDm_;
  }

  // Builds the page the way the sheet does: the dialog procedure gets param_ through lParam, and
  // through it the DEVMODE and the state block.
  void OpenPage() {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.pszTemplate = MAKEINTRESOURCEW(IDD_DEVICE_OPTIONS_PAGE);
    page.pfnDlgProc = DeviceOptionsProc;
    page.lParam = reinterpret_cast<LPARAM>(&param_);
    CreatePage(page);
  }

  // The page opened, then switched to group `group` of all four.
  void OpenOn(DWORD group) {
    OpenPage();
    // The button for a group is computed, not looked up. This only matches the group when all four
    // groups are shown and so each sits on its own button.
    Click(kTab1 + static_cast<int>(group - 1) * 5);
  }

  // OK as the sheet presses it: the page is left, then applied.
  void Apply() {
    // The order matters: kill-active reads the controls back into devmode_, and apply then stores
    // devmode_.
    Notify(PSN_KILLACTIVE);
    Notify(PSN_APPLY);
  }

  // Reads the rectangle the simulated UI recorded for the control; the expected values in the
  // tests are 96-dpi pixels.
  RECT Rect(int id) const { return xjsim::ui::StateOf(GetDlgItem(page_, id)).rect; }
  ULONG_PTR ItemData(int id, size_t index) const {
    // at() throws when the combo has fewer entries than index, so the test fails instead of
    // reading past the list.
    return xjsim::ui::StateOf(GetDlgItem(page_, id)).items.at(index).data;
  }

  static std::vector<BYTE> StoredValue(const char* name) {
    xjsim::RegistryValue value;
    // A missing value comes back empty. The mirroring tests rely on this to show that nothing was
    // written.
    if (xjsim::ReadPrinterDataValue(kPrinter, name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }
  static DWORD StoredDword(const char* name, size_t offset) {
    const std::vector<BYTE> bytes = StoredValue(name);
    // The sentinel is kept when the value is missing or too short to hold the field, so such a
    // case never equals a real expected number.
    DWORD value = 0xFFFFFFFF;
    if (bytes.size() >= offset + sizeof value)
      std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
  }
  static DWORD StoredDevmodeField(size_t offset) { return StoredDword("PrivateDevmode", offset); }

  // pPrinterName points into this string, so it must live as long as param_, which it does as a
  // member of the same fixture.
  std::u16string name_ = u"Label";
  // The state block that InitDocumentUI fills and that the page reads and writes, including the
  // shared group word wOptionenAnzeigeMode.
  DOCUMENT_UI block_{};
  XJ_DEVMODE devmode_{};
  DEVMODEW publicDm_{};
  OEMCUIPPARAM param_{};
};

// Turns a brace list of literals into the vector form that Items() and the captions use.
std::vector<std::u16string> Texts(std::initializer_list<const char16_t*> texts) {
  return {texts.begin(), texts.end()};
}

// ---------------------------------------------------------------------------
// Switch buttons and the first group

struct ButtonCase {
  const char* name;
  // Written as the "PrinterOptions" equipment word before the page opens.
  DWORD equipment;
  std::vector<std::u16string> captions;  // of the shown buttons, from the left
  std::vector<WORD> groups;              // the group each shown button shows
};
// Gives gtest the case name to print instead of a byte dump of the struct.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }

class DeviceOptionsButtonTest : public DeviceOptionsPageTest,
                                public ::testing::WithParamInterface<ButtonCase> {};

// Checks each of the four button positions: positions past the caption count must be hidden, and
// each shown one must show its caption and switch the state block to its group.
TEST_P(DeviceOptionsButtonTest, ActiveGroupsStandOnTheButtons) {
  const ButtonCase& c = GetParam();
  OpenSheet(c.equipment);
  OpenPage();
  const int tabs[] = {kTab1, kTab2, kTab3, kTab4};
  for (size_t i = 0; i < 4; ++i) {
    // ASSERT rather than EXPECT, so a wrongly shown button ends the case before its text and click
    // are checked.
    ASSERT_EQ(Shown(tabs[i]), i < c.captions.size()) << i + 1;
    if (i >= c.captions.size()) continue;
    // At first button 1 carries the brackets.
    EXPECT_EQ(Text(tabs[i]), i == 0 ? u"[ " + c.captions[i] + u" ]" : c.captions[i]) << i + 1;
    // Clicking goes left to right, so each click also moves the brackets away from button 1, which
    // is checked only on the first pass.
    Click(tabs[i]);
    EXPECT_EQ(block_.wOptionenAnzeigeMode, c.groups[i]) << i + 1;
  }
}

// The cases show that the cutter and the applicator exclude each other on the buttons: with C | A
// only the cutter stays, and with C | S | A the applicator is dropped. Shown buttons are packed
// from the left, so button 2 can show group 3 or 4.
INSTANTIATE_TEST_SUITE_P(
    Equipment, DeviceOptionsButtonTest,
    ::testing::Values(
        ButtonCase{"AllFour",
                   kAllFour,
                   Texts({u"Dispenser", u"Cutter", u"Scanner", u"Applicator"}),
                   {1, 2, 3, 4}},
        ButtonCase{"DispenserAndApplicator", D | A, Texts({u"Dispenser", u"Applicator"}), {1, 4}},
        ButtonCase{
            "CutterKeepsTheApplicatorOff", C | S | A, Texts({u"Cutter", u"Scanner"}), {2, 3}},
        ButtonCase{"CutterAndApplicator", C | A, Texts({u"Cutter"}), {2}},
        ButtonCase{"ScannerAndApplicator", S | A, Texts({u"Scanner", u"Applicator"}), {3, 4}},
        ButtonCase{"ScannerOnly", S, Texts({u"Scanner"}), {3}},
        ButtonCase{"ApplicatorOnly", A, Texts({u"Applicator"}), {4}}),
    [](const auto& info) { return std::string(info.param.name); });

// Starts with the brackets on button 1 for group 1; clicking button 2 moves them there.
TEST_F(DeviceOptionsPageTest, OnlyButtonsOneAndTwoMoveTheBrackets) {
  OpenSheet();
  OpenPage();
  Click(kTab2);
  EXPECT_EQ(Text(kTab1), u"Dispenser");
  EXPECT_EQ(Text(kTab2), u"[ Cutter ]");
  Click(kTab1);
  EXPECT_EQ(Text(kTab1), u"[ Dispenser ]");
  EXPECT_EQ(Text(kTab2), u"Cutter");
  Click(kTab2);
  // After button 2, button 4 switches the group to 4 but leaves the brackets where they were, and
  // button 4's caption stays bare.
  Click(kTab4);
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 4);
  EXPECT_EQ(Text(kTab2), u"[ Cutter ]");
  EXPECT_EQ(Text(kTab4), u"Applicator");
  // Coming back renews the brackets of the button last recorded, the group stays.
  Notify(PSN_KILLACTIVE);
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(Text(kTab2), u"[ Cutter ]");
  EXPECT_EQ(Text(kTab1), u"Dispenser");
  // The second combo still lists the applicator's entries, so re-activation kept group 4 behind
  // the brackets of button 2.
  EXPECT_EQ(Items(kSecondCombo), Texts({u"Print-apply", u"Apply-print"}));
}

// With dispenser mode 3 and cutter mode 2 both set, the page opens on group 0 and hides the mode,
// first row and second combo until a button is pressed.
TEST_F(DeviceOptionsPageTest, GroupsInUseDecideTheFirstGroup) {
  OpenSheet(D | C);
  devmode_.dispenser_dwMode = 3;
  devmode_.cutter_dwMode = 2;
  OpenPage();
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 0);
  for (const int id : {kModeCombo, kModeLabel, kEdit1, kLabel1, kSecondCombo})
    EXPECT_FALSE(Shown(id)) << id;
  Click(kTab2);
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 2);
  EXPECT_TRUE(Shown(kModeCombo));
  // The cutter entries store 0, 2, 3, 4, 5 and 6, so the stored mode 2 selects entry 1.
  EXPECT_EQ(Selection(kModeCombo), 1);
}

// With only the cutter's mode set, the page opens on group 2 and its interval row is labelled
// directly.
TEST_F(DeviceOptionsPageTest, ACutterInUseOpensOnTheCutter) {
  OpenSheet(D | C);
  devmode_.cutter_dwMode = 4;
  OpenPage();
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 2);
  EXPECT_EQ(Text(kLabel4), u"Interval:");
}

// Mode choices made in one group must survive switching and must not disable another group's rows.
TEST_F(DeviceOptionsPageTest, GroupsDoNotLockEachOther) {
  OpenSheet(D | C | A);
  devmode_.applicator_dwMode = 2;
  devmode_.dispenser_dwMode = 1;
  OpenPage();
  Click(kTab2);
  // Entry 2 of the cutter list stores mode 3, which is read back when button 3 is clicked.
  Pick(kModeCombo, 2);
  Click(kTab3);
  // The group behind button 3 still shows its own mode 2 and an enabled blow row, unaffected by
  // the cutter choice.
  EXPECT_EQ(Selection(kModeCombo), 2);
  EXPECT_TRUE(Enabled(kModeCombo));
  EXPECT_TRUE(Enabled(kBlow));
  EXPECT_EQ(devmode_.applicator_dwMode, 2u);
  EXPECT_EQ(devmode_.cutter_dwMode, 3u);
}

// ---------------------------------------------------------------------------
// The shared group number

// The print-module page sets the shared number to 3 or 4 whenever it is activated; this page
// reads back and stores only its own group.
TEST_F(DeviceOptionsPageTest, ReadsBackItsOwnGroupWhateverTheSharedNumberSays) {
  OpenSheet();
  devmode_.applicator_dwBlowtime = 100;
  devmode_.scanner_dwMode = 1;
  devmode_.scanner_dwScan = 1;
  OpenOn(3);
  Type(kEdit3, u"1230");
  Pick(kModeCombo, 2);
  // The shared word is forced to 4 here as the print-module page would set it. The scanner's edits
  // must still be read into scanner fields, and the applicator's blow time 100 and mode 0 must
  // stay as they were.
  block_.wOptionenAnzeigeMode = 4;
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(devmode_.scanner_dwDelay, 1230u);
  EXPECT_EQ(devmode_.scanner_dwMode, 2u);
  EXPECT_EQ(devmode_.applicator_dwBlowtime, 100u);
  EXPECT_EQ(devmode_.applicator_dwMode, 0u);
  block_.wOptionenAnzeigeMode = 4;
  Notify(PSN_APPLY);
  EXPECT_EQ(StoredDevmodeField(kScannerModeAt), 2u);
  EXPECT_EQ(StoredDevmodeField(kApplicatorBlowAt), 100u);
  EXPECT_EQ(StoredDevmodeField(kApplicatorModeAt), 0u);
  block_.wOptionenAnzeigeMode = 4;
  // Re-activation puts back this page's own group 3 over the 4 that the other page left.
  Notify(PSN_SETACTIVE);
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 3);
}

// Both option pages of one sheet share the group word of the state block, and the print-module
// page's c-type group is 4, the applicator's number here. The user switches this page to the
// scanner, types a delay, goes on to the print-module page, types a cycle there and presses OK:
// each page stores its own fields, and neither group's controls land in the other's fields.
TEST_F(DeviceOptionsPageTest, WithThePrintModulePageEachPageStoresItsOwnFields) {
  OpenSheet(D | S | A);
  // Marks the print module's c-type as mounted and active, using the same mounted bit scaled by
  // kOptionActiveFactor.
  block_.dwAusstattungRZT = P_OPTIONS_RZTC | P_OPTIONS_RZTC * kOptionActiveFactor;
  block_.SuppFeatures.dwFeature[FEATURE_RZTC] = RZTCFLAG_OFFSET | RZTCFLAG_CYCLE;
  block_.RZTcLimits.Min = {1, 0, 0, 1, 0};
  block_.RZTcLimits.Max = {6, 9999, 1, 99, 0};
  block_.RZTcLimits.Std = {1, 0, 0, 1, 0};
  devmode_.scanner_dwMode = 1;
  devmode_.scanner_dwScan = 1;
  devmode_.applicator_dwBlowtime = 100;
  devmode_.rztc_dwMode = 1;
  devmode_.rztc_dwCycle = 1;
  devmode_.rzti_dwCycle = 2;

  OpenPage();
  Click(kTab2);
  // With D | S | A the buttons read Dispenser, Scanner and Applicator, so button 2 shows the
  // scanner here.
  ASSERT_EQ(Text(kTab2), u"[ Scanner ]");
  Type(kEdit3, u"1230");
  Notify(PSN_KILLACTIVE);

  PROPSHEETPAGEW modulePage{};
  modulePage.dwSize = sizeof modulePage;
  modulePage.pszTemplate = MAKEINTRESOURCEW(IDD_PRINT_MODULE_PAGE);
  modulePage.pfnDlgProc = RZTOptionenProc;
  modulePage.lParam = reinterpret_cast<LPARAM>(&param_);
  // The print-module page gets the same param_ and therefore the same block_ and devmode_. This
  // sharing is what the test exercises.
  HWND module = CreateDialogParamW(module_, modulePage.pszTemplate, sheet_, RZTOptionenProc,
                                   reinterpret_cast<LPARAM>(&modulePage));
  ASSERT_NE(module, nullptr);
  // Sends notifications with the sheet as sender, as the fixture's Notify does for this page.
  const auto notify = [this](HWND page, UINT code) {
    PSHNOTIFY message{};
    message.hdr.hwndFrom = sheet_;
    message.hdr.code = code;
    SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&message));
  };
  notify(module, PSN_SETACTIVE);
  EXPECT_EQ(block_.wOptionenAnzeigeMode, 4) << "the c-type group";
  // The typed cycle lands in the print-module page's own control of that id; it is stored as
  // rztc_dwCycle 7 below.
  xjsim::ui::Run(xjsim::ui::Script().Type(6111, u"7").Within(IDD_PRINT_MODULE_PAGE));

  // OK: the page shown is left, then every page applies.
  notify(module, PSN_KILLACTIVE);
  // This page applies while the shared word still holds the other page's 4; the stored scanner
  // delay shows it still wrote the scanner's fields.
  Notify(PSN_APPLY);
  notify(module, PSN_APPLY);
  DestroyWindow(module);

  EXPECT_EQ(StoredDevmodeField(kScannerDelayAt), 1230u);
  EXPECT_EQ(StoredDevmodeField(kScannerModeAt), 1u);
  EXPECT_EQ(StoredDevmodeField(kApplicatorBlowAt), 100u) << "the applicator's fields untouched";
  EXPECT_EQ(StoredDevmodeField(kApplicatorModeAt), 0u);
  // Application mode is still 0 from the defaults, so the module page's group 4 did not send any
  // of this page's controls into the applicator.
  EXPECT_EQ(StoredDevmodeField(offsetof(XJ_DEVMODE, applicator_dwApplMode)), 0u);
  EXPECT_EQ(StoredDevmodeField(offsetof(XJ_DEVMODE, rztc_dwCycle)), 7u);
  EXPECT_EQ(StoredDevmodeField(offsetof(XJ_DEVMODE, rztc_dwMode)), 1u);
  EXPECT_EQ(StoredDevmodeField(offsetof(XJ_DEVMODE, rzti_dwCycle)), 2u)
      << "the i-type's fields untouched";
}

// ---------------------------------------------------------------------------
// Dispenser

TEST_F(DeviceOptionsPageTest, DispenserEntriesCarryTheirValuesInEachLanguage) {
  // Both language offsets are run on a fresh sheet and page each time, and ClosePage ends each
  // pass.
  for (const DWORD language : {DWORD{0}, DWORD{IDS_OFFSET_ENGLISH}}) {
    OpenSheet();
    block_.dwSprachOffset = language;
    OpenPage();
    // The entries carry item data 0 to 6 in this order, even though their text order is not the
    // numeric order of the modes: 2 is photocell, 3 is static continuous and 5 is dynamic.
    const std::vector<ULONG_PTR> values = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<UINT> texts = {IDS_OFF,
                                     IDS_MODE_STATIC_IO,
                                     IDS_MODE_PHOTOCELL,
                                     IDS_MODE_STATIC_IO_CONTINUOUS,
                                     IDS_MODE_PHOTOCELL_CONTINUOUS,
                                     IDS_MODE_DYNAMIC_IO,
                                     IDS_MODE_DYNAMIC_IO_CONTINUOUS};
    ASSERT_EQ(Items(kModeCombo).size(), values.size()) << language;
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_EQ(Items(kModeCombo)[i], GetResourceString(module_, language + texts[i]))
          << language << " " << i;
      EXPECT_EQ(ItemData(kModeCombo, i), values[i]) << language << " " << i;
    }
    ClosePage();
  }
}

// With an applicator mode set, the dispenser loses its photocell entries. The stored photocell
// mode 2 no longer has an entry, so it is reset to 0 and entry 0 is selected.
TEST_F(DeviceOptionsPageTest, AnApplicatorInUseTakesThePhotocellModes) {
  OpenSheet();
  block_.SuppFeatures.dwFeature[FEATURE_DISPENSER] =
      DISPENSERFLAG_IO_STATIC | DISPENSERFLAG_PHOTOCELL;
  devmode_.applicator_dwMode = 1;
  devmode_.dispenser_dwMode = 2;
  OpenPage();
  EXPECT_EQ(Items(kModeCombo),
            Texts({u"Off", u"External I/O static", u"External I/O static continuous"}));
  // Entry 2 still carries the static continuous mode 3, so item data rather than position decides
  // the stored mode.
  EXPECT_EQ(ItemData(kModeCombo, 2), 3u);
  EXPECT_EQ(devmode_.dispenser_dwMode, 0u);
  EXPECT_EQ(Selection(kModeCombo), 0);
}

// Dynamic mode 5 has no entry when only static is supported. The combo shows no selection, and
// Apply keeps 5 rather than storing a selection-derived mode.
TEST_F(DeviceOptionsPageTest, ADispenserModeWithoutEntryLeavesNoSelectionAndTheMode) {
  OpenSheet();
  block_.SuppFeatures.dwFeature[FEATURE_DISPENSER] = DISPENSERFLAG_IO_STATIC;
  devmode_.dispenser_dwMode = 5;
  OpenPage();
  EXPECT_EQ(Selection(kModeCombo), CB_ERR);
  Type(kEdit2, u"3");
  Apply();
  EXPECT_EQ(StoredDevmodeField(kDispenserModeAt), 5u);
  // The level is kept in tenths, so the typed 3 is stored as 30.
  EXPECT_EQ(StoredDevmodeField(kDispenserLevelAt), 30u);
}

struct SlotCase {
  const char* name;
  DWORD features;
  std::vector<int> shown;
  std::vector<int> hidden;
  // Row slot n puts its label at 74 + 29 * n. With the offset row in slot 1, the level row goes to
  // slot 2 (132); without it, to slot 1 (103).
  int levelLabelY;  // 96-dpi pixels; 0: no level row
};
void PrintTo(const SlotCase& c, std::ostream* out) { *out << c.name; }

class DispenserSlotTest : public DeviceOptionsPageTest,
                          public ::testing::WithParamInterface<SlotCase> {};

// For each feature word, checks which rows exist and where the level row lands.
TEST_P(DispenserSlotTest, RowsTakeTheNextSlot) {
  const SlotCase& c = GetParam();
  OpenSheet();
  block_.SuppFeatures.dwFeature[FEATURE_DISPENSER] = c.features;
  OpenPage();
  for (const int id : c.shown) EXPECT_TRUE(Shown(id)) << id;
  for (const int id : c.hidden) EXPECT_FALSE(Shown(id)) << id;
  if (c.levelLabelY == 0) return;
  // The label starts at x 24 and is 100 wide. The edit starts at 168, is 138 wide and sits 3
  // pixels above the label. The unit follows at 310, 4 pixels after the edit's right edge at 306.
  EXPECT_EQ(Rect(kLabel2).left, 24);
  EXPECT_EQ(Rect(kLabel2).top, c.levelLabelY);
  EXPECT_EQ(Rect(kLabel2).right - Rect(kLabel2).left, 100);
  EXPECT_EQ(Rect(kEdit2).left, 168);
  EXPECT_EQ(Rect(kEdit2).top, c.levelLabelY - 3);
  EXPECT_EQ(Rect(kEdit2).right - Rect(kEdit2).left, 138);
  EXPECT_EQ(Rect(kUnit2).left, 310);
  EXPECT_EQ(Rect(kUnit2).top, c.levelLabelY);
}

INSTANTIATE_TEST_SUITE_P(
    Features, DispenserSlotTest,
    ::testing::Values(SlotCase{"OffsetAndLevel",
                               DISPENSERFLAG_ON,
                               {kLabel1, kEdit1, kUnit1, kLabel2, kEdit2},
                               {kSecondCombo, kSecondLabel, kLabel3, kEdit3, kBlow, kVacuum},
                               74 + 58},
                      SlotCase{"NoOffset",
                               DISPENSERFLAG_NO_OFFSET,
                               {kLabel2, kEdit2, kUnit2},
                               {kLabel1, kEdit1, kUnit1},
                               74 + 29},
                      // Without a feature word there is no offset row either.
                      SlotCase{"NoFeatures", 0, {kLabel2, kEdit2}, {kLabel1, kEdit1}, 74 + 29},
                      SlotCase{"NoOffsetNoLevel",
                               DISPENSERFLAG_NO_OFFSET | DISPENSERFLAG_NO_LEVEL,
                               {kModeCombo, kModeLabel},
                               {kLabel1, kEdit1, kLabel2, kEdit2, kUnit2},
                               0}),
    [](const auto& info) { return std::string(info.param.name); });

// The level row is enabled for each mode with an entry (1 to 6). The offset row is enabled only
// for the photocell modes 2 and 4 and the dynamic modes 5 and 6. Mode 7 has no entry and enables
// neither.
TEST_F(DeviceOptionsPageTest, DispenserModesEnableTheOffsetOnlyWhereItCounts) {
  const struct {
    DWORD mode;
    bool level, offset;
  } cases[] = {{0, false, false}, {1, true, false}, {2, true, true}, {3, true, false},
               {4, true, true},   {5, true, true},  {6, true, true}, {7, false, false}};
  for (const auto& c : cases) {
    OpenSheet();
    devmode_.dispenser_dwMode = c.mode;
    OpenPage();
    EXPECT_EQ(Enabled(kEdit2), c.level) << c.mode;
    EXPECT_EQ(Enabled(kLabel2), c.level) << c.mode;
    EXPECT_EQ(Enabled(kEdit1), c.offset) << c.mode;
    // The mode combo itself stays enabled in every mode, so the user can always leave a mode.
    EXPECT_TRUE(Enabled(kModeCombo)) << c.mode;
    ClosePage();
  }
  OpenSheet();
  devmode_.dispenser_dwMode = 0;
  OpenPage();
  // Changes() counts the page's change notifications; the test compares counts before and after
  // the picks.
  const int changes = Changes();
  PickText(kModeCombo, u"External I/O dynamic");
  EXPECT_TRUE(Enabled(kEdit1));
  EXPECT_TRUE(Enabled(kEdit2));
  PickText(kModeCombo, u"External I/O static");
  EXPECT_FALSE(Enabled(kEdit1));
  EXPECT_TRUE(Enabled(kEdit2));
  PickText(kModeCombo, u"Off");
  EXPECT_FALSE(Enabled(kEdit2));
  // Each pick differed from the stored mode 0 but the last.
  EXPECT_EQ(Changes() - changes, 2);
}

// ---------------------------------------------------------------------------
// Cutter

TEST_F(DeviceOptionsPageTest, CutterModeOneShowsAsTheSecondEntryAndStoresTwo) {
  OpenSheet(D | C);
  devmode_.cutter_dwMode = 1;
  OpenOn(2);
  EXPECT_EQ(Items(kModeCombo),
            Texts({u"Off", u"After every label (without backfeed)", u"After every label",
                   u"Interval with end cut", u"Interval without end cut", u"After last label"}));
  EXPECT_EQ(Selection(kModeCombo), 1);
  Apply();
  EXPECT_EQ(StoredDevmodeField(kCutterModeAt), 2u);
}

TEST_F(DeviceOptionsPageTest, CutterEntriesStoreTheirModes) {
  const DWORD modes[] = {0, 2, 3, 4, 5, 6};
  // Each pass starts from mode 7, which has no entry, so every pick is a real change and index i
  // must store modes[i].
  for (int index = 0; index < 6; ++index) {
    OpenSheet(C);
    devmode_.cutter_dwMode = 7;
    OpenPage();
    EXPECT_EQ(Selection(kModeCombo), CB_ERR);
    Pick(kModeCombo, index);
    // The interval row is editable for the two interval entries only.
    EXPECT_EQ(Enabled(kEdit4), index == 3 || index == 4) << index;
    // The offset row is enabled for every entry except Off.
    EXPECT_EQ(Enabled(kEdit1), index != 0) << index;
    Apply();
    EXPECT_EQ(StoredDevmodeField(kCutterModeAt), modes[index]) << index;
    ClosePage();
  }
}

// With mode 7 and a control value 5 outside the two control entries, neither combo shows a choice,
// and Apply keeps both stored values as they were.
TEST_F(DeviceOptionsPageTest, CutterModeSevenStaysWithoutAChoice) {
  OpenSheet(C);
  devmode_.cutter_dwMode = 7;
  devmode_.cutter_dwControl = 5;
  OpenPage();
  EXPECT_EQ(Selection(kModeCombo), CB_ERR);
  EXPECT_EQ(Selection(kSecondCombo), CB_ERR);
  EXPECT_FALSE(Enabled(kEdit1));
  Apply();
  EXPECT_EQ(StoredDevmodeField(kCutterModeAt), 7u);
  EXPECT_EQ(devmode_.cutter_dwControl, 5u);
}

// With only the mode feature, the control, double-cut and cut-width rows are hidden. The offset
// row moves up to slot 1 and the interval row to slot 2, whose edit sits 3 pixels above its label
// (71 + 58).
TEST_F(DeviceOptionsPageTest, CutterRowsFillTheSlotsOfItsFeatures) {
  OpenSheet(C);
  block_.SuppFeatures.dwFeature[FEATURE_CUTTER] = CUTTERFLAG_MODE;
  devmode_.cutter_dwMode = 2;
  OpenPage();
  for (const int id : {kSecondCombo, kSecondLabel, kLabel2, kEdit2, kLabel3, kEdit3})
    EXPECT_FALSE(Shown(id)) << id;
  EXPECT_EQ(Rect(kLabel1).top, 74 + 29);
  EXPECT_EQ(Rect(kLabel1).right - Rect(kLabel1).left, 90);
  EXPECT_EQ(Rect(kLabel4).top, 74 + 58);
  EXPECT_EQ(Rect(kEdit4).top, 71 + 58);
  EXPECT_EQ(Text(kUnit4), u"#");
  // Stored mode 2 is not an interval mode, so the interval row starts disabled until an interval
  // entry is picked.
  EXPECT_FALSE(Enabled(kEdit4));
  EXPECT_TRUE(Enabled(kEdit1));
  PickText(kModeCombo, u"Interval with end cut");
  EXPECT_TRUE(Enabled(kEdit4));
  EXPECT_TRUE(Enabled(kLabel4));
}

// With every cutter feature, the control combo takes slot 1 and rows 1 to 4 move down to slots 2
// to 5. Picking the control already stored causes no change notification; picking the other one
// causes one.
TEST_F(DeviceOptionsPageTest, CutterWithEveryFeatureStartsWithItsControl) {
  OpenSheet(C);
  devmode_.cutter_dwControl = 1;
  devmode_.cutter_dwMode = 4;
  OpenPage();
  EXPECT_EQ(Text(kSecondLabel), u"Control:");
  EXPECT_EQ(Items(kSecondCombo), Texts({u"Automatic", u"External IO"}));
  EXPECT_EQ(Selection(kSecondCombo), 1);
  EXPECT_EQ(Rect(kSecondCombo).top, 71 + 29);
  EXPECT_EQ(Rect(kSecondCombo).right - Rect(kSecondCombo).left, 158);
  const int rows[] = {kLabel1, kLabel2, kLabel3, kLabel4};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Rect(rows[i]).top, 74 + 29 * (i + 2)) << rows[i];
  const int changes = Changes();
  Pick(kSecondCombo, 1);
  EXPECT_EQ(Changes(), changes);
  Pick(kSecondCombo, 0);
  EXPECT_EQ(Changes(), changes + 1);
}

// ---------------------------------------------------------------------------
// Scanner

TEST_F(DeviceOptionsPageTest, ScannerDelayAndTimeoutWaitForAScanAfterPrinting) {
  // Scan value 0 leaves delay and timeout disabled. They become editable once "After print" is
  // picked in the second combo.
  OpenSheet();
  devmode_.scanner_dwMode = 1;
  devmode_.scanner_dwScan = 0;
  OpenOn(3);
  EXPECT_EQ(
      Items(kModeCombo),
      Texts({u"Off", u"Mode 1 (Data comparison) each (all)", u"Mode 2 (check only readibility)",
             u"Mode 3 (check only - graphic code)", u"Mode 1 (Data comparison) <#>"}));
  for (const int id : {kLabel3, kEdit3, kUnit3, kLabel4, kEdit4, kUnit4})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(kEdit1));
  EXPECT_TRUE(Enabled(kEdit5));
  PickText(kSecondCombo, u"After print");
  for (const int id : {kLabel3, kEdit3, kUnit3, kLabel4, kEdit4, kUnit4})
    EXPECT_TRUE(Enabled(id)) << id;
  // Off disables both the non-readables edit and the scan combo. Mode 2 enables the delay again,
  // because the scan choice made earlier is kept.
  PickText(kModeCombo, u"Off");
  EXPECT_FALSE(Enabled(kEdit1));
  EXPECT_FALSE(Enabled(kSecondCombo));
  PickText(kModeCombo, u"Mode 2");
  EXPECT_TRUE(Enabled(kEdit3));
}

// The scan combo takes slot 1 and labels 1 to 7 take slots 2 to 8 at 140 pixels wide. The port
// combo shares slot 8 with label 7 and lists two ports from SCANNERFLAG_PORTS_2.
TEST_F(DeviceOptionsPageTest, ScannerRowsStandInSlotsTwoToEight) {
  OpenSheet();
  OpenOn(3);
  EXPECT_EQ(Text(kSecondLabel), u"Scan:");
  EXPECT_EQ(Rect(kSecondLabel).top, 74 + 29);
  const int labels[] = {kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kLabel6, kLabel7};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(Rect(labels[i]).top, 74 + 29 * (i + 2)) << labels[i];
    EXPECT_EQ(Rect(labels[i]).right - Rect(labels[i]).left, 140) << labels[i];
  }
  EXPECT_EQ(Rect(kPort).top, 71 + 29 * 8);
  EXPECT_EQ(Items(kPort), Texts({u"COM1", u"COM2"}));
  // Rows 1 and 2 hold counts and show no unit; row 3's unit is 30 pixels wide.
  EXPECT_FALSE(Shown(kUnit1));
  EXPECT_FALSE(Shown(kUnit2));
  EXPECT_TRUE(Shown(kUnit3));
  EXPECT_EQ(Rect(kUnit3).right - Rect(kUnit3).left, 30);
  for (const int id : {kBlow, kVacuum, kEdit7, kEdit8, kLabel8}) EXPECT_FALSE(Shown(id)) << id;
}

// Without the scanner's feature word, the rows and the port are hidden, but the second combo is
// still shown.
TEST_F(DeviceOptionsPageTest, ScannerWithoutItsModeFeatureShowsOnlyItsCombos) {
  OpenSheet();
  block_.SuppFeatures.dwFeature[FEATURE_SCANNER] = 0;
  OpenOn(3);
  for (const int id : {kLabel1, kEdit1, kEdit6, kLabel7, kPort}) EXPECT_FALSE(Shown(id)) << id;
  EXPECT_TRUE(Shown(kSecondCombo));
}

// The scanner's mode goes into the label-design application's record as well, stored only on
// Apply.
TEST_F(DeviceOptionsPageTest, ScannerModeIsMirroredIntoTheApplicationRecordOnApply) {
  OpenSheet();
  // Filling the record with a non-zero byte makes any write outside the mode field show up in the
  // comparison.
  std::vector<BYTE> record(kEkOfficeSize, 0xA5);
  SetData(kPrinter, "EkOffice", REG_BINARY, record);
  OpenOn(3);
  Pick(kModeCombo, 4);
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(devmode_.scanner_dwMode, 4u);
  // Kill-active has already changed devmode_, but the record is still unchanged; it is written
  // only on Apply.
  EXPECT_EQ(StoredValue("EkOffice"), record);
  Notify(PSN_APPLY);
  std::vector<BYTE> expected = record;
  const DWORD mode = 4;
  // After Apply, only the four bytes at the scanner-mode offset differ from the original record.
  std::memcpy(expected.data() + kEkOfficeScannerModeAt, &mode, sizeof mode);
  EXPECT_EQ(StoredValue("EkOffice"), expected);
  EXPECT_EQ(StoredDevmodeField(kScannerModeAt), 4u);
}

// When the printer has no "EkOffice" value, Apply does not create one, yet the DEVMODE is still
// stored.
TEST_F(DeviceOptionsPageTest, WithoutTheApplicationRecordNothingIsMirrored) {
  OpenSheet();
  OpenOn(3);
  Pick(kModeCombo, 2);
  Apply();
  EXPECT_TRUE(StoredValue("EkOffice").empty());
  EXPECT_EQ(StoredDevmodeField(kScannerModeAt), 2u);
}

// ---------------------------------------------------------------------------
// Applicator

TEST_F(DeviceOptionsPageTest, ApplicatorWaitingPositionNeedsBlowOnAndApplyPrint) {
  // Mode 2 with application mode 0 (Print-apply) enables blow and vacuum but not the waiting
  // position. Apply-print enables the waiting position. Roll on disables waiting and blow and
  // enables roll and cleaning. Off disables every row but the mode combo.
  OpenSheet();
  devmode_.applicator_dwMode = 2;
  devmode_.applicator_dwApplMode = 0;
  OpenOn(4);
  EXPECT_FALSE(Enabled(kWaiting));
  EXPECT_FALSE(Enabled(kLabel5));
  EXPECT_TRUE(Enabled(kBlow));
  EXPECT_FALSE(Enabled(kRoll));
  EXPECT_FALSE(Enabled(kCleaning));
  EXPECT_TRUE(Enabled(kVacuum));
  PickText(kSecondCombo, u"Apply-print");
  EXPECT_TRUE(Enabled(kWaiting));
  EXPECT_TRUE(Enabled(kLabel5));
  PickText(kModeCombo, u"Roll on");
  EXPECT_FALSE(Enabled(kWaiting));
  EXPECT_FALSE(Enabled(kBlow));
  EXPECT_TRUE(Enabled(kRoll));
  EXPECT_TRUE(Enabled(kCleaning));
  PickText(kModeCombo, u"Off");
  for (const int id : {kBlow, kPressure, kAirOn, kVacuum, kEdit7, kSecondCombo, kLabel1})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(kModeCombo));
}

// The second combo takes slot 1 and labels 1 to 8 take slots 2 to 9, so the applicator fills nine
// slots.
TEST_F(DeviceOptionsPageTest, ApplicatorRowsFillNineSlotsWithPairedEdits) {
  OpenSheet();
  OpenOn(4);
  EXPECT_EQ(Rect(kSecondCombo).top, 71 + 29);
  const int labels[] = {kLabel1, kLabel2, kLabel3, kLabel4, kLabel5, kLabel6, kLabel7, kLabel8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Rect(labels[i]).top, 74 + 29 * (i + 2)) << labels[i];
  // The labels of the rows of two edits may take two lines.
  for (const int id : {kLabel1, kLabel2, kLabel3})
    EXPECT_EQ(Rect(id).bottom - Rect(id).top, 40) << id;
  EXPECT_EQ(Rect(kLabel4).bottom - Rect(kLabel4).top, 20);
  // Two edits of 66 pixels side by side within the row's edit width.
  EXPECT_EQ(Rect(kAirOn).left, 168);
  EXPECT_EQ(Rect(kAirOn).right, 234);
  EXPECT_EQ(Rect(kAirOff).left, 240);
  EXPECT_EQ(Rect(kAirOff).right, 306);
  EXPECT_EQ(Rect(kAirOff).top, 71 + 29 * 3);
  EXPECT_EQ(Rect(kPressureControl).top, 71 + 29 * 7);
  EXPECT_EQ(Rect(kEdit8).top, 71 + 29 * 9);
  EXPECT_EQ(Text(kLabel8), u"Vacuum delay:");
  EXPECT_EQ(Items(kWaiting), Texts({u"Top", u"Bottom"}));
  for (const int id : {kEdit1, kEdit2, kEdit6, kPort}) EXPECT_FALSE(Shown(id)) << id;
}

// The stored vacuum control 1 makes picking 1 a non-change. Pressure control goes from 0 to 1,
// which counts, and Apply writes it into devmode_.
TEST_F(DeviceOptionsPageTest, ApplicatorRowCombosMarkChanges) {
  OpenSheet();
  devmode_.applicator_dwMode = 1;
  devmode_.applicator_dwVacuumControl = 1;
  devmode_.applicator_dwPressureControl = 0;
  OpenOn(4);
  const int changes = Changes();
  Pick(kVacuum, 1);
  EXPECT_EQ(Changes(), changes);
  Pick(kPressureControl, 1);
  EXPECT_EQ(Changes(), changes + 1);
  Apply();
  EXPECT_EQ(devmode_.applicator_dwPressureControl, 1u);
}

// ---------------------------------------------------------------------------
// Reading back

TEST_F(DeviceOptionsPageTest, TenthsTakeACommaAndKeepOneDecimal) {
  OpenSheet();
  devmode_.dispenser_dwMode = 5;
  OpenPage();
  // A comma is accepted as the decimal sign and the value is kept in tenths: 12,34 becomes 123,
  // dropping the second decimal. The edit then shows 12.3 with a point.
  Paste(kEdit1, u"12,34");
  Apply();
  EXPECT_EQ(devmode_.dispenser_dwOffset, 123u);
  EXPECT_EQ(Text(kEdit1), u"12.3");
  EXPECT_EQ(StoredDevmodeField(kDispenserOffsetAt), 123u);
}

TEST_F(DeviceOptionsPageTest, ReadingBackClampsAndRoundsToTens) {
  OpenSheet();
  devmode_.scanner_dwMode = 1;
  devmode_.scanner_dwScan = 1;
  devmode_.applicator_dwMode = 2;
  OpenOn(3);
  // Each pasted value is read back by switching to button 4 and then returning to button 3. Times
  // are rounded to tens: 1234 becomes 1230 and 1235 becomes 1240. Counts are only clamped: 12
  // becomes 9 and 0 becomes 1. Values over the limit are clamped: 99999 becomes 9990, and length
  // 300 comes back as 2500.
  const struct {
    int id;
    const char16_t* typed;
    DWORD XJ_DEVMODE::*field;
    DWORD stored;
  } cases[] = {
      {kEdit3, u"1234", &XJ_DEVMODE::scanner_dwDelay, 1230},
      {kEdit4, u"1235", &XJ_DEVMODE::scanner_dwTimeout, 1240},
      {kEdit1, u"12", &XJ_DEVMODE::scanner_dwNoReads, 9},  // counts are not rounded
      {kEdit2, u"0", &XJ_DEVMODE::scanner_dwFeedLabels, 1},
      {kEdit3, u"99999", &XJ_DEVMODE::scanner_dwDelay, 9990},
      {kEdit6, u"300", &XJ_DEVMODE::scanner_dwLength, 2500},
  };
  for (const auto& c : cases) {
    Paste(c.id, c.typed);
    Click(kTab4);
    EXPECT_EQ(devmode_.*c.field, c.stored) << c.id << " " << xjsim::ToUtf8(c.typed);
    Click(kTab3);
  }
  Click(kTab4);
  Paste(kBlow, u"1234");
  Paste(kEdit8, u"2496");
  Paste(kAirOn, u"9000");
  Apply();
  // Applicator values follow the same rule against the model's limits: 1234 rounds to 1230, 2496
  // rounds up to 2500, and 9000 is clamped to 2500. The blow edit is rewritten with the rounded
  // value.
  EXPECT_EQ(devmode_.applicator_dwBlowtime, 1230u);
  EXPECT_EQ(devmode_.applicator_dwVacuumDelay, 2500u);
  EXPECT_EQ(devmode_.applicator_dwDelayAirOn, 2500u);
  EXPECT_EQ(Text(kBlow), u"1230");
}

TEST_F(DeviceOptionsPageTest, AnOutOfRangeValueIsClampedBeforeTheNextGroupShows) {
  OpenSheet();
  devmode_.dispenser_dwMode = 6;
  OpenPage();
  // Offset in tenths: typing 600 at once stores 6000 unclamped. Switching groups clamps it to 500,
  // shown as 50.0 on return.
  Type(kEdit1, u"600");
  // While typing the value stands as typed.
  EXPECT_EQ(devmode_.dispenser_dwOffset, 6000u);
  Click(kTab2);
  EXPECT_EQ(devmode_.dispenser_dwOffset, 500u);
  Click(kTab1);
  EXPECT_EQ(Text(kEdit1), u"50.0");
}

// Typing in an edit shows three values with the unit in the limits line: 1, 1 and 99 pieces for
// the cutter interval, and 0.5, 2.5 and 4.0 V for the dispenser level, whose tenths are shown with
// one decimal.
TEST_F(DeviceOptionsPageTest, TypingShowsTheFieldsLimitsWithTheirUnit) {
  OpenSheet();
  devmode_.dispenser_dwMode = 1;
  devmode_.cutter_dwMode = 4;
  OpenOn(2);
  Type(kEdit4, u"3");
  EXPECT_EQ(Text(kLimits), u"1 ... 1 ... 99 Pieces");
  Click(kTab1);
  Type(kEdit2, u"3");
  EXPECT_EQ(Text(kLimits), u"0.5 ... 2.5 ... 4.0 V");
}

TEST_F(DeviceOptionsPageTest, AGroupThatIsNotMountedIsNotReadBack) {
  // An active but unmounted dispenser still opens first, but its Off pick is never read back. It
  // is treated as having no feature word, so the offset row is hidden.
  OpenSheet(0x10 | C);  // the dispenser active but not mounted
  devmode_.dispenser_dwMode = 1;
  OpenPage();
  PickText(kModeCombo, u"Off");
  Apply();
  EXPECT_EQ(devmode_.dispenser_dwMode, 1u);
  // Its features count as none: no offset row.
  EXPECT_FALSE(Shown(kEdit1));
}

TEST_F(DeviceOptionsPageTest, ApplyStoresTheDevmodeAtTheFieldOffsets) {
  OpenSheet();
  OpenPage();
  PickText(kModeCombo, u"External I/O dynamic");
  Paste(kEdit1, u"12.5");
  Paste(kEdit2, u"3.5");
  Click(kTab2);
  PickText(kModeCombo, u"Interval with end cut");
  Paste(kEdit4, u"7");
  Paste(kEdit1, u"4");
  Click(kTab4);
  PickText(kModeCombo, u"Blow on");
  Paste(kBlow, u"250");
  Apply();
  const struct {
    size_t offset;
    DWORD value;
  } fields[] = {{kDispenserModeAt, 5},  {kDispenserOffsetAt, 125}, {kDispenserLevelAt, 35},
                {kCutterModeAt, 4},     {kCutterIntervalAt, 7},    {kCutterOffsetAt, 40},
                {kApplicatorModeAt, 2}, {kApplicatorBlowAt, 250},  {kScannerDelayAt, 0}};
  for (const auto& field : fields)
    EXPECT_EQ(StoredDevmodeField(field.offset), field.value) << field.offset;
}

// ---------------------------------------------------------------------------
// Rights and help

TEST_F(DeviceOptionsPageTest, ValuesNeedTheRightToManageThePrinter) {
  // Managing the printer enables the values and managing documents alone does not.
  // dwDisableNothing enables them even with no rights. The switch buttons stay enabled in every
  // case.
  const struct {
    const char* name;
    DWORD rights;
    DWORD disableNothing;
    bool enabled;
  } cases[] = {{"ManagePrinter", kRightManagePrinter, 0, true},
               {"ManageDocumentsOnly", kRightManageDocuments, 0, false},
               {"DisableNothing", 0, 1, true}};
  for (const auto& c : cases) {
    for (DWORD group = 1; group <= 4; ++group) {
      OpenSheet();
      block_.dwBerechtigung = c.rights;
      block_.dwDisableNothing = c.disableNothing;
      // Every group is given a mode that enables its rows, so a disabled row here can only come
      // from the rights.
      devmode_.dispenser_dwMode = 5;
      devmode_.cutter_dwMode = 4;
      devmode_.scanner_dwMode = 1;
      devmode_.scanner_dwScan = 1;
      devmode_.applicator_dwMode = 3;
      OpenOn(group);
      for (const int id : {kModeCombo, kModeLabel, kLabel2, kEdit2})
        EXPECT_EQ(Enabled(id), c.enabled) << c.name << " group " << group << " " << id;
      EXPECT_TRUE(Enabled(kTab1)) << c.name;
      ClosePage();
    }
  }
}

TEST_F(DeviceOptionsPageTest, EachGroupOpensItsHelpContext) {
  OpenSheet();
  OpenPage();
  // Each group asks for help context 30 plus its group number, for example 33 for the scanner. The
  // event text is cut before " file" so that the help file path does not take part in the
  // comparison.
  for (DWORD group = 1; group <= 4; ++group) {
    Click(kTab1 + static_cast<int>(group - 1) * 5);
    xjsim::ui::ClearEvents();
    SendMessageW(page_, WM_COMMAND, MAKEWPARAM(kHelp, BN_CLICKED), 0);
    std::vector<std::string> help;
    for (const std::string& event : xjsim::ui::Events())
      if (event.rfind("HtmlHelpW", 0) == 0) help.push_back(event.substr(0, event.find(" file")));
    EXPECT_EQ(help,
              std::vector<std::string>{"HtmlHelpW command=15 data=" + std::to_string(30 + group)})
        << group;
  }
}

// With both groups in use, the page stays on group 0, and the help button then makes no help call
// at all.
TEST_F(DeviceOptionsPageTest, WithoutAGroupThereIsNoHelp) {
  OpenSheet(D | C);
  devmode_.dispenser_dwMode = 3;
  devmode_.cutter_dwMode = 2;
  OpenPage();
  xjsim::ui::ClearEvents();
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(kHelp, BN_CLICKED), 0);
  for (const std::string& event : xjsim::ui::Events())
    EXPECT_NE(event.rfind("HtmlHelpW", 0), 0u) << event;
}

// ---------------------------------------------------------------------------
// Texts

TEST(DeviceOptionsTextsTest, EveryTextOfThePageExistsInEachLanguage) {
  // Each id is checked at every language offset, because the page adds dwSprachOffset to the base
  // id when it loads a text.
  const UINT ids[] = {IDS_TITLE_DEVICE_OPTIONS,
                      IDS_TAB_DISPENSER,
                      IDS_TAB_CUTTER,
                      IDS_TAB_SCANNER,
                      IDS_TAB_APPLICATOR,
                      IDS_MODE,
                      IDS_OFFSET,
                      IDS_DISPENSER_LEVEL,
                      IDS_OFF,
                      IDS_ON,
                      IDS_MODE_STATIC_IO,
                      IDS_MODE_STATIC_IO_CONTINUOUS,
                      IDS_MODE_DYNAMIC_IO,
                      IDS_MODE_DYNAMIC_IO_CONTINUOUS,
                      IDS_MODE_PHOTOCELL,
                      IDS_MODE_PHOTOCELL_CONTINUOUS,
                      IDS_CUTTER_MODE_2,
                      IDS_CUTTER_MODE_3,
                      IDS_CUTTER_MODE_4,
                      IDS_CUTTER_MODE_5,
                      IDS_CUTTER_MODE_6,
                      IDS_INTERVAL,
                      IDS_DOUBLE_CUT,
                      IDS_CUT_WIDTH,
                      IDS_CUTTER_CONTROL,
                      IDS_CUTTER_AUTOMATIC,
                      IDS_CUTTER_EXTERNAL_IO,
                      IDS_UNIT_PIECES,
                      IDS_SCANNER_MODE_1,
                      IDS_SCANNER_MODE_2,
                      IDS_SCANNER_MODE_3,
                      IDS_SCANNER_MODE_1_COUNT,
                      IDS_SCANNER_PORT,
                      IDS_NON_READABLES,
                      IDS_FEEDING_LABELS,
                      IDS_SCAN,
                      IDS_SCAN_DURING_PRINT,
                      IDS_SCAN_AFTER_PRINT,
                      IDS_SCAN_DELAY,
                      IDS_SCAN_TIMEOUT,
                      IDS_SCAN_OFFSET,
                      IDS_SCAN_LENGTH,
                      IDS_APPLICATION_MODE,
                      IDS_SUPPORT_AIR_DELAY,
                      IDS_VACUUM_CONTROL,
                      IDS_WAITING_POSITION,
                      IDS_ROLL_CLEANING_TIME,
                      IDS_STROKE_TIMEOUT,
                      IDS_PRESSURE_CONTROL,
                      IDS_VACUUM_DELAY,
                      IDS_BLOW_PRESSURE_TIME,
                      IDS_STAMP_ON,
                      IDS_BLOW_ON,
                      IDS_ROLL_ON,
                      IDS_PRINT_APPLY,
                      IDS_APPLY_PRINT,
                      IDS_POSITION_TOP,
                      IDS_POSITION_BOTTOM};
  // The module is loaded on its own, without a sheet, so the strings are read straight from its
  // resources.
  HMODULE module = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  for (const UINT offset :
       {0u, UINT{IDS_OFFSET_ENGLISH}, UINT{IDS_OFFSET_SPANISH}, UINT{IDS_OFFSET_FRENCH}}) {
    for (const UINT id : ids) {
      const std::u16string text = GetResourceString(module, offset + id);
      // A single space counts as missing as well as an empty string.
      EXPECT_FALSE(text.empty() || text == u" ") << offset + id;
    }
  }
  FreeLibrary(module);
}

}  // namespace
