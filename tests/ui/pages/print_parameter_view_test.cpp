// The print-parameter view of the print-settings page: which rows a printer shows and enables,
// where rows move when rows above them are hidden, the fields kept within the model's limits
// while the user types and when the values are taken over, the speed of the Tessivo module, the
// printer that takes no parameters, the lists, the label software's record, the explanation
// pictures and the view's texts.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "pages/print_view_fixture.h"
#include "settings/models/feature_masks.h"
#include "settings/records/feature_bits.h"
#include "ui/bitmaps/page_picture_ids.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/sheets/page_framework.h"

namespace {

// The rows' captions and value controls.
constexpr int kLabels[] = {6150, 6151, 6152, 6153, 6154, 6155, 6156, 6157, 6158};
// Index n of kValues belongs to the caption at index n of kLabels. The last three (6226 label
// change, 6227 memory card, 6228 photocell) are lists, and the tests pick them by index rather
// than typing into them.
constexpr int kValues[] = {6110, 6111, 6112, 6113, 6114, 6115, 6226, 6227, 6228};
// The photocell's PWM value has its own edit and unit controls beside list 6228. They follow row
// 9's visibility and the photocell list's choice.
constexpr int kPwmEdit = IDC_PRINT_PWM_EDIT;
constexpr int kPwmUnit = IDC_PRINT_PWM_UNIT;

// Record offsets of the private DEVMODE.
constexpr size_t kXOffsetAt = 92, kYOffsetAt = 96, kContrastAt = 100, kSpeedAt = 104,
                 kSpeedTessiAt = 108, kMemCardAt = 164, kPhotocellEnableAt = 262, kPwmAt = 264,
                 kTearOffAt = 272, kScanAt = 276, kLabelChangeAt = 278;

// Every row the printer can have: speed, tear-off offset, label change, scan position, memory
// card and the photocell's PWM value.
constexpr DWORD kAllPrint = PRINTFLAG_SPEED | PRINTFLAG_TEAROFF_OFFSET | PRINTFLAG_LABELCHANGE;
// With the flags of kAllPrint and kAllDoc, this turns on all nine rows, so the fixture starts with
// none hidden.
constexpr DWORD kAllPhotocell = PHOTOCELLFLAG_SCANPOSITION;
constexpr DWORD kAllDoc = DOC_FEATURE_MEMCARD | DOC_FEATURE_PHOTOCELL_PWM;

// Fixture for a printer offering every row, with the photocell value sent and set to 18. The limit
// text later shows 18 as the PWM's standard value ("1 ... 18 ... 255").
class ParameterViewTest : public xjuitest::PrintViewTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintViewTest::SetUp());
    SetFeatures(kAllPrint, kAllPhotocell);
    // The memory card and PWM bits are ORed onto the document features the base fixture set, not
    // assigned in their place.
    block_.dwDocFeatures |= kAllDoc;
    devmode_.wEtikettenLSEnable = 1;
    devmode_.wPWMwertLS = 18;
  }

  // A row counts as shown only if both its caption and its value control are shown. A row with one
  // of the two hidden reads false.
  std::array<bool, 9> RowsShown() const {
    std::array<bool, 9> shown{};
    for (size_t n = 0; n < 9; ++n) shown[n] = Shown(kLabels[n]) && Shown(kValues[n]);
    return shown;
  }
  // Enabled is judged apart from visibility. The "Nothing" case expects hidden rows 5 to 9 to
  // still read enabled.
  std::array<bool, 9> RowsEnabled() const {
    std::array<bool, 9> enabled{};
    for (size_t n = 0; n < 9; ++n) enabled[n] = Enabled(kLabels[n]) && Enabled(kValues[n]);
    return enabled;
  }
};

// ---------------------------------------------------------------------------
// Rows by the printer's features

struct RowsCase {
  const char* name;
  DWORD print;
  DWORD photocell;
  DWORD docFeatures;
  DWORD labelType;
  // Per row, in kLabels order: contrast, speed, X offset, Y offset, tear-off, scan position, label
  // change, memory card, photocell.
  std::array<bool, 9> shown;
  std::array<bool, 9> enabled;
};
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class ParameterRowsTest : public ParameterViewTest,
                          public ::testing::WithParamInterface<RowsCase> {};

TEST_P(ParameterRowsTest, ShowsAndEnablesTheRowsThePrinterOffers) {
  const RowsCase& c = GetParam();
  SetFeatures(c.print, c.photocell);
  // Assigned rather than ORed, so the memory card and PWM bits from SetUp stay only where the
  // case's docFeatures holds them.
  block_.dwDocFeatures = xjuitest::kPrintPageFeatures | c.docFeatures;
  devmode_.dwLabelType = c.labelType;
  OpenPage();
  EXPECT_EQ(RowsShown(), c.shown);
  EXPECT_EQ(RowsEnabled(), c.enabled);
  // The PWM edit must follow row 9. In "Everything" it is shown, in "Nothing" it is hidden.
  EXPECT_EQ(Shown(kPwmEdit), c.shown[8]);
  EXPECT_FALSE(Shown(IDC_PRINT_MEASURE_BUTTON));
  EXPECT_FALSE(Shown(kEnableCheckId));
  EXPECT_EQ(Text(6261), u"Min.   -   Std.   -   Max.");
}

constexpr std::array<bool, 9> kAll = {true, true, true, true, true, true, true, true, true};
// The cases trace flags to rows. With no flags, rows 1 to 4 stay shown and the speed row alone is
// disabled. DOC_FEATURE_ONLY_CONTINUOUS hides the Y offset, while continuous label material only
// disables it. The label software's feature hides the memory card row.
INSTANTIATE_TEST_SUITE_P(
    Features, ParameterRowsTest,
    ::testing::Values(RowsCase{"Everything", kAllPrint, kAllPhotocell, kAllDoc, 0, kAll, kAll},
                      RowsCase{"Nothing",
                               0,
                               0,
                               0,
                               0,
                               {true, true, true, true, false, false, false, false, false},
                               {true, false, true, true, true, true, true, true, true}},
                      RowsCase{"TearOffOnly",
                               PRINTFLAG_SPEED | PRINTFLAG_TEAROFF_OFFSET,
                               0,
                               0,
                               0,
                               {true, true, true, true, true, false, false, false, false},
                               kAll},
                      RowsCase{"ScanPositionAndLabelChange",
                               PRINTFLAG_SPEED | PRINTFLAG_LABELCHANGE,
                               PHOTOCELLFLAG_SCANPOSITION,
                               0,
                               0,
                               {true, true, true, true, false, true, true, false, false},
                               kAll},
                      RowsCase{"OnlyContinuousHasNoYOffset",
                               kAllPrint,
                               kAllPhotocell,
                               kAllDoc | DOC_FEATURE_ONLY_CONTINUOUS,
                               0,
                               {true, true, true, false, true, true, true, true, true},
                               kAll},
                      RowsCase{"ContinuousMaterialDisablesTheYOffset",
                               kAllPrint,
                               kAllPhotocell,
                               kAllDoc,
                               kLabelTypeContinuous,
                               kAll,
                               {true, true, true, false, true, true, true, true, true}},
                      RowsCase{"NoMemoryCardForTheLabelSoftware",
                               kAllPrint,
                               kAllPhotocell,
                               kAllDoc | DOC_FEATURE_EKOFFICE,
                               0,
                               {true, true, true, true, true, true, true, false, true},
                               kAll}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Rows moving up into free rows (96 dpi: captions at x 24, fields at 168, units at 310)

struct MoveCase {
  const char* name;
  DWORD print;
  DWORD photocell;
  DWORD docFeatures;
  // Each move is written as "SetWindowPos id=… x=… y=… w=… h=…". Rows are 29 pixels apart: the Y
  // offset row is at y 161, tear-off at 190, scan position at 219 and label change at 248.
  std::vector<std::string> moves;  // the rows' SetWindowPos events, in order
};
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class ParameterMovesTest : public ParameterViewTest,
                           public ::testing::WithParamInterface<MoveCase> {};

// The moves of one build of the view: the one on coming back to the page.
TEST_P(ParameterMovesTest, MovesRowsUpIntoFreeRows) {
  const MoveCase& c = GetParam();
  SetFeatures(c.print, c.photocell);
  block_.dwDocFeatures = xjuitest::kPrintPageFeatures | c.docFeatures;
  OpenPage();
  // Events are cleared after the first opening so that only the rebuild on returning to the page
  // is compared.
  xjsim::ui::ClearEvents();
  LeaveAndReturn();
  std::vector<std::string> moves;
  for (const std::string& event : xjsim::ui::Events()) {
    // rfind with position 0 matches only events that begin with "SetWindowPos", which drops every
    // other control event.
    if (event.rfind("SetWindowPos", 0) == 0) moves.push_back(event);
  }
  EXPECT_EQ(moves, c.moves);
}

// Builds the moves of one row placed at caption y r. The value control sits 3 pixels higher (r 190
// gives field y 187). A unit of 0 means the row has no unit control, so no third event is added.
std::vector<std::string> RowAt(int label, int field, int unit, int r, int fieldWidth) {
  const std::string y = std::to_string(r);
  const std::string fieldY = std::to_string(r - 3);
  std::vector<std::string> events = {
      "SetWindowPos id=" + std::to_string(label) + " x=24 y=" + y + " w=130 h=20",
      "SetWindowPos id=" + std::to_string(field) + " x=168 y=" + fieldY +
          " w=" + std::to_string(fieldWidth) + " h=20"};
  if (unit != 0)
    events.push_back("SetWindowPos id=" + std::to_string(unit) + " x=310 y=" + y + " w=30 h=20");
  return events;
}
// Tear-off and scan fields are 138 wide, ending at x 306, just left of the unit at 310. The label
// change list has no unit and is 158 wide.
std::vector<std::string> TearOffAt(int r) { return RowAt(6154, 6114, 6194, r, 138); }
std::vector<std::string> ScanAt(int r) { return RowAt(6155, 6115, 6195, r, 138); }
std::vector<std::string> LabelChangeAt(int r) { return RowAt(6156, 6226, 0, r, 158); }
// Concatenates the parts in the given order, because the test compares the full ordered event
// list.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
// Row 9 in row 7's place: the list 93 wide, the PWM field 38 wide at the edit's right end.
const std::vector<std::string> kPwmRowMoved = {
    "SetWindowPos id=6158 x=24 y=248 w=130 h=20", "SetWindowPos id=6228 x=168 y=245 w=93 h=20",
    "SetWindowPos id=6120 x=268 y=245 w=38 h=20", "SetWindowPos id=6201 x=310 y=248 w=30 h=20"};

// Rows move up one per hidden row above them. In the continuous cases the tear-off and scan moves
// are expected even when those rows are hidden. In "ContinuousWithoutTearOffOrScan" the label
// change lands at 161, the first free row.
INSTANTIATE_TEST_SUITE_P(
    Rows, ParameterMovesTest,
    ::testing::Values(MoveCase{"AllShownNothingMoves", kAllPrint, kAllPhotocell, kAllDoc, {}},
                      MoveCase{"ContinuousEachRowUpOne", kAllPrint, kAllPhotocell,
                               kAllDoc | DOC_FEATURE_ONLY_CONTINUOUS,
                               Join({TearOffAt(161), ScanAt(190), LabelChangeAt(219)})},
                      // Row 7 under the tear-off offset, not over it.
                      MoveCase{"ContinuousWithoutScanPosition", kAllPrint, 0,
                               kAllDoc | DOC_FEATURE_ONLY_CONTINUOUS,
                               Join({TearOffAt(161), ScanAt(190), LabelChangeAt(190)})},
                      MoveCase{"ContinuousWithoutTearOffOrScan",
                               PRINTFLAG_SPEED | PRINTFLAG_LABELCHANGE, 0,
                               kAllDoc | DOC_FEATURE_ONLY_CONTINUOUS,
                               Join({TearOffAt(161), ScanAt(190), LabelChangeAt(161)})},
                      MoveCase{"WithoutScanPosition", kAllPrint, 0, kAllDoc, LabelChangeAt(219)},
                      MoveCase{"WithoutTearOff", PRINTFLAG_SPEED | PRINTFLAG_LABELCHANGE,
                               kAllPhotocell, kAllDoc, Join({ScanAt(190), LabelChangeAt(219)})},
                      MoveCase{"PwmIntoTheLabelChangeRow",
                               PRINTFLAG_SPEED | PRINTFLAG_TEAROFF_OFFSET, kAllPhotocell, kAllDoc,
                               kPwmRowMoved}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Fields within the model's limits (speed 25 to 150, contrast 10 to 200, offsets -90.0 or -20.0
// to 90.0 mm, tear-off 0 to 70.0 mm)

struct FieldCase {
  const char* name;
  int field;
  std::u16string typed;
  int leaveTo;           // the field the user goes on to
  std::u16string shown;  // the typed field once left
  // storedAt and storedWidth give the record offset and byte width the value is read back from
  // after Apply. Offsets are stored in tenths of a millimetre, so 12.3 is stored as 123 and -20.0
  // as -200.
  size_t storedAt, storedWidth;
  DWORD stored;
};
void PrintTo(const FieldCase& c, std::ostream* out) { *out << c.name; }

class ParameterFieldTest : public ParameterViewTest,
                           public ::testing::WithParamInterface<FieldCase> {};

// Three checks: a value stays as typed while its field has focus, is corrected once focus moves to
// leaveTo, and is kept unchanged by Apply.
TEST_P(ParameterFieldTest, KeepsTheFieldWithinItsLimitsOnceLeft) {
  const FieldCase& c = GetParam();
  OpenPage();
  Type(c.field, c.typed);
  EXPECT_EQ(Text(c.field), c.typed) << "the field typed into is not corrected";
  Focus(c.leaveTo);
  EXPECT_EQ(Text(c.field), c.shown);
  Apply();
  EXPECT_EQ(Text(c.field), c.shown);
  EXPECT_EQ(StoredField(c.storedAt, c.storedWidth), c.stored);
}

// Contrast is rounded to the nearest ten (157 becomes 160, 154 becomes 150) and raised to its
// minimum (3 becomes 10). The X offset accepts a comma as the decimal sign and cuts rather than
// rounds its second decimal (12,34 becomes 12.3). The scan position and PWM fields are 2 bytes
// wide and clamp to 99 and 255.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParameterFieldTest,
    ::testing::Values(
        FieldCase{"ContrastUpToTens", 6110, u"157", 6111, u"160", kContrastAt, 4, 160},
        FieldCase{"ContrastDownToTens", 6110, u"154", 6111, u"150", kContrastAt, 4, 150},
        FieldCase{"ContrastBelowMinimum", 6110, u"3", 6111, u"10", kContrastAt, 4, 10},
        FieldCase{"SpeedAboveMaximum", 6111, u"999", 6110, u"150", kSpeedAt, 4, 150},
        FieldCase{"XOffsetSecondDecimalCut", 6112, u"12,34", 6111, u"12.3", kXOffsetAt, 4, 123},
        FieldCase{"YOffsetBelowMinimum", 6113, u"-25", 6111, u"-20.0", kYOffsetAt, 4,
                  static_cast<DWORD>(-200)},
        FieldCase{"TearOffAboveMaximum", 6114, u"80", 6111, u"70.0", kTearOffAt, 4, 700},
        FieldCase{"ScanPositionAboveRange", 6115, u"120", 6111, u"99", kScanAt, 2, 99},
        FieldCase{"PwmAboveRange", kPwmEdit, u"300", 6111, u"255", kPwmAt, 2, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// Text 6265 shows minimum, standard and maximum of the field last typed into. Picking a list
// clears and disables it, as the lists have no range.
TEST_F(ParameterViewTest, TheLimitTextShowsTheFieldTypedInto) {
  OpenPage();
  Type(6111, u"100");
  EXPECT_EQ(Text(6265), u"25 ... 75 ... 150 mm/s");
  EXPECT_TRUE(Enabled(6265));
  Type(6113, u"1");
  EXPECT_EQ(Text(6265), u"-20.0 ... 0.0 ... 90.0 mm");
  Type(kPwmEdit, u"20");
  EXPECT_EQ(Text(6265), u"1 ... 18 ... 255 ");
  Pick(6226, 1);
  EXPECT_EQ(Text(6265), u"");
  EXPECT_FALSE(Enabled(6265));
}

// The user types into the speed while the contrast holds a value below its minimum: the contrast
// is corrected once, as the page's own rewrite, and the speed is left as typed. Each handled
// notification of the speed marks the page changed once per field that differs from the record:
// leaving the contrast (the contrast differs), the speed's focus (the contrast, before it is
// corrected) and the pasted text's EN_UPDATE and EN_CHANGE (the contrast and the speed, twice):
// six in all. The correction's own notifications would add more.
TEST_F(ParameterViewTest, CorrectsTheOtherFieldOnceAndNotTheOneTypedInto) {
  OpenPage();
  Paste(6110, u"5");
  // Drops the messages of the contrast paste, so the six counted below come from the speed paste
  // alone.
  SheetMessages().clear();
  Paste(6111, u"1");
  EXPECT_EQ(Text(6110), u"10");
  EXPECT_EQ(Text(6111), u"1");
  EXPECT_EQ(Changes(), 6);
  EXPECT_EQ(Text(6265), u"25 ... 75 ... 150 mm/s");
}

// Leaving a field only corrects the text. The record keeps its 100 until Apply takes the values
// over.
TEST_F(ParameterViewTest, TheRecordChangesOnlyWhenTheValuesAreTakenOver) {
  OpenPage();
  Type(6110, u"150");
  Focus(6111);
  EXPECT_EQ(devmode_.dwContrast, 100u);
  Apply();
  EXPECT_EQ(devmode_.dwContrast, 150u);
}

// ---------------------------------------------------------------------------
// The speed of the Tessivo print module (speed 50 to 400, continuous speed 50 to 300)

struct TessivoCase {
  const char* name;
  WORD tessivoType;
  std::u16string shownFirst;
  std::u16string typed;
  std::u16string shown;
  DWORD speed, continuousSpeed;  // stored
};
void PrintTo(const TessivoCase& c, std::ostream* out) { *out << c.name; }

class ParameterTessivoTest : public ParameterViewTest,
                             public ::testing::WithParamInterface<TessivoCase> {};

TEST_P(ParameterTessivoTest, TheSpeedFieldEditsTheSpeedOfTheModuleType) {
  const TessivoCase& c = GetParam();
  // Installs a module printer with its own model files, then reopens the handle and name so the
  // page reads that printer instead of the fixture's.
  InstallPrinter("Module", "XJ M600V",
                 {xjsettest::ModelFile("XJM600V.GPD"), xjsettest::ModelFile("XJM600V.XML")});
  name_ = u"Module";
  param_.hPrinter = Open(u"Module", PRINTER_ALL_ACCESS);
  param_.pPrinterName = name_.data();
  InitDocumentUI(&param_, &block_);
  // These block fields are set after InitDocumentUI has filled the block, so the page sees the
  // module flag and type set here.
  block_.dwDocFeatures = xjuitest::kPrintPageFeatures;
  block_.dwBerechtigung = kRightsFull;
  block_.dwDeviceOptions |= DEVOPTFLAG_TESSIVO;
  block_.dwTessivoType = c.tessivoType;
  devmode_.dwSpeed = 150;
  devmode_.dwSpeed_Tessi_c = 120;
  OpenPage();
  EXPECT_EQ(Text(6111), c.shownFirst);
  Type(6111, c.typed);
  Focus(6110);
  EXPECT_EQ(Text(6111), c.shown);
  Apply();
  EXPECT_EQ(devmode_.dwSpeed, c.speed);
  EXPECT_EQ(devmode_.dwSpeed_Tessi_c, c.continuousSpeed);
}

// Module type 0 shows and edits the continuous speed (120), limited to 50 to 300: 333 becomes 300
// and 66 rounds to 70, while the speed keeps 150. Type 1 edits the speed itself: 155 becomes 160,
// and the continuous speed stays 120.
INSTANTIATE_TEST_SUITE_P(
    Types, ParameterTessivoTest,
    ::testing::Values(TessivoCase{"ContinuousTypeOwnSpeedAndLimits", 0, u"120", u"333", u"300", 150,
                                  300},
                      TessivoCase{"ContinuousTypeInTens", 0, u"120", u"66", u"70", 150, 70},
                      TessivoCase{"IntermittentTypeInTens", 1, u"150", u"155", u"160", 160, 120}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A printer that takes no parameters from the document

struct TransmitCase {
  const char* name;
  DWORD transmit;
  DWORD partnerSwitch;  // fw_dwDlgEnable
  bool parametersEnabled;
};
void PrintTo(const TransmitCase& c, std::ostream* out) { *out << c.name; }

class ParameterTransmitTest : public ParameterViewTest,
                              public ::testing::WithParamInterface<TransmitCase> {};

TEST_P(ParameterTransmitTest, LeavesOnlyTheMemoryCard) {
  const TransmitCase& c = GetParam();
  block_.dwTransmitParameter = c.transmit;
  devmode_.fw_dwDlgEnable = c.partnerSwitch;
  OpenPage();
  // All rows share the case's outcome except index 7, the memory card, which stays enabled even
  // when the printer takes no parameters.
  std::array<bool, 9> expected{};
  expected.fill(c.parametersEnabled);
  expected[7] = true;
  EXPECT_EQ(RowsEnabled(), expected);
  EXPECT_EQ(Enabled(kPwmEdit), c.parametersEnabled);
}

// With fw_dwDlgEnable at 0x1000 the parameters are disabled. At 0x1100 or 0x100 they stay enabled,
// as with 0.
INSTANTIATE_TEST_SUITE_P(
    Printers, ParameterTransmitTest,
    ::testing::Values(TransmitCase{"TakesParameters", 0, 0, true},
                      TransmitCase{"TakesNoParameters", kTransmitNoParameters, 0, false},
                      TransmitCase{"PartnerSwitchPresentAndOff", 0, 0x1000, false},
                      TransmitCase{"PartnerSwitchOn", 0, 0x1100, true},
                      TransmitCase{"PartnerSwitchAbsent", 0, 0x100, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParameterViewTest, WithoutTheDocumentsRightEverythingIsReadOnly) {
  block_.dwBerechtigung = 0;
  OpenPage();
  // All false, the memory card row included, unlike a printer that only takes no parameters.
  std::array<bool, 9> none{};
  EXPECT_EQ(RowsEnabled(), none);
}

// ---------------------------------------------------------------------------
// The lists

struct ListCase {
  const char* name;
  int list;
  int pick;
  size_t storedAt, storedWidth;
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class ParameterListTest : public ParameterViewTest,
                          public ::testing::WithParamInterface<ListCase> {};

// A different choice must mark the page changed. After Apply, the stored field equals the picked
// index.
TEST_P(ParameterListTest, AnotherChoiceIsStored) {
  const ListCase& c = GetParam();
  OpenPage();
  Pick(c.list, c.pick);
  EXPECT_GT(Changes(), 0);
  Apply();
  EXPECT_EQ(StoredField(c.storedAt, c.storedWidth), static_cast<DWORD>(c.pick));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ParameterListTest,
    ::testing::Values(ListCase{"LabelChangeWithConfirmation", 6226, 1, kLabelChangeAt, 2},
                      ListCase{"MemoryCardWithoutPrinting", 6227, 1, kMemCardAt, 4},
                      ListCase{"PhotocellValueNotSent", 6228, 0, kPhotocellEnableAt, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Index 0 of the label change list matches the record, so picking it marks no change.
TEST_F(ParameterViewTest, TheSameChoiceChangesNothing) {
  OpenPage();
  Pick(6226, 0);
  EXPECT_EQ(Changes(), 0);
}

TEST_F(ParameterViewTest, ThePwmValueIsUsableOnlyWhileItIsSent) {
  // The photocell value starts as not sent, so the PWM edit and unit begin disabled and follow the
  // list's choice both ways.
  devmode_.wEtikettenLSEnable = 0;
  OpenPage();
  EXPECT_EQ(Items(6228), (std::vector<std::u16string>{u"Nicht senden", u"Senden"}));
  EXPECT_FALSE(Enabled(kPwmEdit));
  EXPECT_FALSE(Enabled(kPwmUnit));
  Pick(6228, 1);
  EXPECT_TRUE(Enabled(kPwmEdit));
  EXPECT_TRUE(Enabled(kPwmUnit));
  Pick(6228, 0);
  EXPECT_FALSE(Enabled(kPwmEdit));
}

struct UnitCase {
  const char* name;
  std::u16string driverName;
  std::u16string unit;
};
void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }

class ParameterPwmUnitTest : public ParameterViewTest,
                             public ::testing::WithParamInterface<UnitCase> {};

// The unit text comes from the driver name in the printer's data: a module name gives "Lbl-PC", a
// label printer name gives "Eti-LS".
TEST_P(ParameterPwmUnitTest, NamesThePhotocellByThePrinterFamily) {
  const UnitCase& c = GetParam();
  SetText("Label", "DriverName", c.driverName);
  OpenPage();
  EXPECT_EQ(Text(kPwmUnit), c.unit);
}

INSTANTIATE_TEST_SUITE_P(Families, ParameterPwmUnitTest,
                         ::testing::Values(UnitCase{"PrintModule", u"XJM600V", u"Lbl-PC"},
                                           UnitCase{"LabelPrinter", u"XJC600", u"Eti-LS"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The label software's record is stored again as found, in the printer data and the user's copy

TEST_F(ParameterViewTest, ApplyStoresTheLabelSoftwareRecordUnchangedInBothStores) {
  std::vector<BYTE> record(sizeof(ETIKORA_PARAM));
  // A pattern of i*7+1 gives each byte a different value from its neighbours, so a shift or a
  // rewrite of any byte changes the hex dump.
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<BYTE>(i * 7 + 1);
  SetData("Label", "EkOffice", REG_BINARY, record);
  OpenPage();
  // A typed change gives Apply something to take over besides the record, which must come back
  // byte for byte in both the printer data and the user's copy.
  Type(6110, u"120");
  Apply();
  const std::string expected = xjtest::HexDump(record);
  EXPECT_EQ(PrinterValue("Label", "EkOffice"), expected);
  EXPECT_EQ(UserValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label", "EkOffice"), expected);
}

// Changing tabs takes the contrast into the record (120) but writes no user copy of the label
// software's record, which UserValue reports as "missing".
TEST_F(ParameterViewTest, LeavingTheViewStoresNoLabelSoftwareRecord) {
  std::vector<BYTE> record(sizeof(ETIKORA_PARAM), 0x5A);
  SetData("Label", "EkOffice", REG_BINARY, record);
  OpenPage();
  Type(6110, u"120");
  Click(IDC_PRINT_TAB_4);
  EXPECT_EQ(devmode_.dwContrast, 120u);
  EXPECT_EQ(UserValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label", "EkOffice"), "missing");
}

// ---------------------------------------------------------------------------
// Explanation pictures

struct PictureCase {
  const char* name;
  DWORD docFeatures;
  DWORD labelType;
  WORD editfeld;
  UINT picture;
};
void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.name; }

// Uses a plain fixture because ParameterPicture is called directly on a bare block and record,
// with no page opened.
class ParameterPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ParameterPictureTest, ShowsTheOffsetOfTheFieldLastHandled) {
  const PictureCase& c = GetParam();
  DOCUMENT_UI block{};
  block.dwDocFeatures = c.docFeatures;
  XJ_DEVMODE devmode{};
  devmode.dwLabelType = c.labelType;
  PrintRecords records;
  records.block = &block;
  records.devmode = &devmode;
  EXPECT_EQ(ParameterPicture(records, c.editfeld), c.picture);
}

// Field 3 is the X offset. Its picture shows continuous material when either the label type or the
// model's continuous-only flag says so. Field 4 gives the Y offset picture; contrast and field 0
// give 0, meaning no picture.
INSTANTIATE_TEST_SUITE_P(
    Fields, ParameterPictureTest,
    ::testing::Values(PictureCase{"XOffsetOnLabels", 0, kLabelTypeAdhesive, 3, IDB_X_OFFSET_LABELS},
                      PictureCase{"XOffsetOnContinuousMaterial", 0, kLabelTypeContinuous, 3,
                                  IDB_X_OFFSET_CONTINUOUS},
                      PictureCase{"XOffsetOnAContinuousOnlyModel", DOC_FEATURE_ONLY_CONTINUOUS,
                                  kLabelTypeAdhesive, 3, IDB_X_OFFSET_CONTINUOUS},
                      PictureCase{"YOffset", 0, kLabelTypeAdhesive, 4, IDB_Y_OFFSET},
                      PictureCase{"Contrast", 0, kLabelTypeAdhesive, 1, 0},
                      PictureCase{"NoField", 0, kLabelTypeAdhesive, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Texts

TEST_F(ParameterViewTest, EveryTextOfTheViewExistsInEachLanguage) {
  // Each listed string must exist in every language the sheet offers, the list entries included.
  ExpectTextsInEveryLanguage({IDS_CONTRAST, IDS_SPEED, IDS_X_OFFSET, IDS_Y_OFFSET, IDS_TEAR_OFF,
                              IDS_SCAN_POSITION, IDS_LABEL_CHANGE, IDS_MEMORY_CARD,
                              IDS_PHOTOCELL_VALUE, IDS_CHANGE_WITHOUT_CONFIRMATION,
                              IDS_CHANGE_WITH_CONFIRMATION, IDS_MEMORY_CARD_PRINT_ONLY,
                              IDS_MEMORY_CARD_WITHOUT_PRINT, IDS_DO_NOT_SEND, IDS_TRANSMIT});
}

TEST_F(ParameterViewTest, TheEnglishSheetShowsEnglishRows) {
  // The language offset picks the English strings for every caption, list entry and unit the page
  // loads.
  block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
  OpenPage();
  EXPECT_EQ(Text(6150), u"Contrast:");
  EXPECT_EQ(Text(6157), u"Send to memory card:");
  EXPECT_EQ(Text(6158), u"Photocell value:");
  EXPECT_EQ(Items(6227), (std::vector<std::u16string>{u"No, only print", u"Yes, without print"}));
  EXPECT_EQ(Items(6226), (std::vector<std::u16string>{u"No confirmation", u"With confirmation"}));
  EXPECT_EQ(Text(6191), u"mm/s");
}

}  // namespace
