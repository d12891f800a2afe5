// The colour-print view of the print-settings page on a colour printer of the simulated system:
// the stored tolerance, which rows the ribbon, mode and settings leave to the user, the ribbon's
// presets, the colour chooser answered and cancelled, the partner printers of the colour split,
// the mouse wheel and the model's limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "pages/print_page_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "settings/models/doc_features.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/sheets/page_framework.h"

namespace {

// Ids of the colour view's controls that the tests query or drive; kLimitText shows the range of
// the field last typed in, as in "25 ... 90 ... 125 " for the tolerance.
constexpr int kContrastEdit = 6110;
constexpr int kToleranceEdit = 6111;
constexpr int kRibbonList = 6222;
constexpr int kFringeList = 6223;
constexpr int kChannelList = 6234;
constexpr int kSixthList = 6235;
constexpr int kGapEdit = 6135;
constexpr int kBlackList = 6226;
constexpr int kColourList = 6227;
constexpr int kLimitText = 6265;

// kColour is the print page's own feature set; kSplit adds the colour split, the only setting
// under which the black partner list is shown.
constexpr DWORD kColour = xjuitest::kPrintPageFeatures;
constexpr DWORD kSplit = xjuitest::kPrintPageFeatures | DOC_FEATURE_COLOR2PRINTERS;
constexpr size_t kToleranceOffset = 224;  // dwColorTolerance in the stored private DEVMODE

// Every colour-view test starts from mode 2 with ribbon 0, which leaves all six rows disabled; a
// test that needs working rows sets wFarbband before opening the view.
class ColourViewTest : public xjuitest::PrintPageTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintPageTest::SetUp());
    devmode_.wDruckmodus = 2;
    devmode_.wFarbband = 0;
  }

  // Opens the page and clicks the third tab; the assertion checks that group 3 is the one shown,
  // so later queries reach the colour view's controls.
  void OpenColourView() {
    OpenPage();
    Click(IDC_PRINT_TAB_3);
    ASSERT_EQ(ShownPageGroup(page_), 3u);
  }

  // A driver of a provider and a printer of it.
  static void AddPartner(const std::string& printer, const std::string& driver,
                         const std::string& provider) {
    RegisterDriverOf(driver, provider);
    AddPrinterOf(printer, driver);
  }

  // Runs a script exactly as built, for steps beyond what Pick or Paste add, such as answering the
  // colour chooser or a message box after a pick.
  static void RunScript(const xjsim::ui::Script& script) { xjsim::ui::Run(script); }

  // Reads a value of the simulated printer's data under "Label"; a failed read gives an empty
  // vector, so the callers' size assertions fail instead of reading past the end.
  static std::vector<BYTE> StoredPrinterData(const std::string& name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue("Label", name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }

  // rfind with position 0 matches only at the start, so this is a prefix test over the recorded
  // events.
  static bool EventStartingWith(const std::string& start) {
    const std::vector<std::string> events = xjsim::ui::Events();
    return std::any_of(events.begin(), events.end(),
                       [&](const std::string& event) { return event.rfind(start, 0) == 0; });
  }
};

// ---------------------------------------------------------------------------
// Building the view

TEST_F(ColourViewTest, ASquaredToleranceIsShownAndStoredAsItsRoot) {
  // 8100 is 90 squared; the view shows the root, and Apply stores 90 in both the DEVMODE and the
  // printer's stored copy.
  devmode_.dwColorTolerance = 8100;
  devmode_.wFarbband = 1;
  OpenColourView();
  EXPECT_EQ(Text(kToleranceEdit), u"90");
  EXPECT_EQ(Changes(), 0);
  // Building the view counts as no change, so one pick is needed before Apply writes anything.
  Pick(kFringeList, 1);
  Apply();
  EXPECT_EQ(devmode_.dwColorTolerance, 90u);
  const std::vector<BYTE> stored = StoredPrinterData("PrivateDevmode");
  ASSERT_GE(stored.size(), kToleranceOffset + 4);
  DWORD tolerance = 0;
  // The value is copied out with memcpy from byte 224 of the stored blob.
  std::memcpy(&tolerance, stored.data() + kToleranceOffset, sizeof tolerance);
  EXPECT_EQ(tolerance, 90u);
}

// Each case sets the block's features and four DEVMODE fields before the view opens, then lists
// which of the six rows should be enabled.
struct RowsCase {
  const char* name;
  DWORD features;
  WORD ribbon;
  WORD mode;
  DWORD noOptimisation;
  WORD channel;
  // Enabled: contrast, tolerance, fringe, channel, sixth list, gap.
  std::vector<bool> enabled;
};
// Googletest prints a failing parameter through PrintTo, so a failure names the case instead of
// dumping its bytes.
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class ColourRowsTest : public ColourViewTest, public ::testing::WithParamInterface<RowsCase> {};

// Besides the six rows, the swatch stays disabled in every case and the black list is shown only
// when the split feature is set.
TEST_P(ColourRowsTest, TheRibbonModeAndSettingsDecideTheRows) {
  const RowsCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  devmode_.wFarbband = c.ribbon;
  devmode_.wDruckmodus = c.mode;
  devmode_.bKeineFarboptimierung = c.noOptimisation;
  devmode_.wFarbkanal = c.channel;
  OpenColourView();
  const std::vector<bool> enabled = {Enabled(kContrastEdit), Enabled(kToleranceEdit),
                                     Enabled(kFringeList),   Enabled(kChannelList),
                                     Enabled(kSixthList),    Enabled(kGapEdit)};
  EXPECT_EQ(enabled, c.enabled);
  EXPECT_FALSE(Enabled(IDC_PRINT_SWATCH)) << "the swatch only shows the colour";
  EXPECT_EQ(Shown(kBlackList), (c.features & DOC_FEATURE_COLOR2PRINTERS) != 0);
}

// Traced from the cases: ribbon 0 disables everything, ribbon 7 leaves only contrast, mode 0 drops
// fringe, channel, sixth list and gap, no optimisation drops fringe and channel but keeps the
// sixth list, and channel 2 drops only the gap.
INSTANTIATE_TEST_SUITE_P(
    Rules, ColourRowsTest,
    ::testing::Values(
        RowsCase{"RibbonOff", kColour, 0, 2, 0, 1, {false, false, false, false, false, false}},
        RowsCase{"RedPhoto", kColour, 1, 2, 0, 1, {true, true, true, true, true, true}},
        RowsCase{
            "RedPhotoVerticalChannel", kColour, 1, 2, 0, 2, {true, true, true, true, true, false}},
        RowsCase{"RedStandardMode", kColour, 1, 0, 0, 1, {true, true, false, false, false, false}},
        RowsCase{
            "RedWithoutOptimisation", kColour, 1, 2, 1, 1, {true, true, false, false, true, false}},
        RowsCase{"BlackOnHead2", kColour, 7, 2, 0, 1, {true, false, false, false, false, false}},
        RowsCase{
            "OwnColourExtendedChannel", kSplit, 6, 1, 0, 4, {true, true, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// offset is where the field lies in the stored private DEVMODE, and stored is the WORD expected
// there after Apply.
struct ListCase {
  const char* name;
  int list;
  int entry;
  size_t offset;  // of the field in the stored private DEVMODE
  WORD stored;
};
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class ColourListTest : public ColourViewTest, public ::testing::WithParamInterface<ListCase> {};

// One pick must mark exactly one change, and Apply must write that list's value to its own place
// in the stored blob.
TEST_P(ColourListTest, AChangeOfTheListAloneIsStored) {
  const ListCase& c = GetParam();
  devmode_.wFarbband = 1;
  OpenColourView();
  Pick(c.list, c.entry);
  EXPECT_EQ(Changes(), 1);
  Apply();
  const std::vector<BYTE> stored = StoredPrinterData("PrivateDevmode");
  ASSERT_GE(stored.size(), c.offset + 2);
  // The two bytes are joined low byte first into the stored WORD.
  EXPECT_EQ(stored[c.offset] | stored[c.offset + 1] << 8, c.stored);
}

// The fringe list is stored at byte 196, the channel list at 198 and the no-optimisation list at
// 244.
INSTANTIATE_TEST_SUITE_P(Lists, ColourListTest,
                         ::testing::Values(ListCase{"Fringe", kFringeList, 1, 196, 1},
                                           ListCase{"Channel", kChannelList, 3, 198, 3},
                                           ListCase{"NoOptimisation", kSixthList, 1, 244, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The ribbon colour

struct RibbonCase {
  // entry is the ribbon list's index, which also becomes wFarbband; fringe and channel are the
  // presets that choice writes to the DEVMODE and selects in their lists.
  const char* name;
  int entry;
  WORD fringe;
  WORD channel;
};
void PrintTo(const RibbonCase& c, std::ostream* out) { *out << c.name; }

class RibbonPresetTest : public ColourViewTest, public ::testing::WithParamInterface<RibbonCase> {};

// Apply must not overwrite the preset fringe, since it takes over what the fringe list shows.
TEST_P(RibbonPresetTest, ListAndDevmodeHoldTheRibbonsPresets) {
  const RibbonCase& c = GetParam();
  OpenColourView();
  Pick(kRibbonList, c.entry);
  EXPECT_EQ(devmode_.wFarbband, c.entry);
  EXPECT_EQ(devmode_.wFarbsaum, c.fringe);
  EXPECT_EQ(Selection(kFringeList), c.fringe);
  EXPECT_EQ(devmode_.wFarbkanal, c.channel);
  EXPECT_EQ(Selection(kChannelList), c.channel);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(devmode_.wFarbsaum, c.fringe) << "the take-over stores what the list shows";
}

// Yellow and orange preset channel 1, the other colours channel 2, and entry 7 sets both presets
// to 0; entry 6 opens the colour chooser and is tested separately.
INSTANTIATE_TEST_SUITE_P(
    Ribbons, RibbonPresetTest,
    ::testing::Values(RibbonCase{"Red", 1, 2, 2}, RibbonCase{"Yellow", 2, 2, 1},
                      RibbonCase{"Green", 3, 2, 2}, RibbonCase{"Blue", 4, 2, 2},
                      RibbonCase{"Orange", 5, 2, 1}, RibbonCase{"BlackOnHead2", 7, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// PickText picks the first entry whose text starts with the given text; the German labels show
// that channel index 1 is the horizontal correction and index 2 the vertical one, matching the
// yellow and red presets.
TEST_F(ColourViewTest, YellowByItsTextSetsTheHorizontalCorrection) {
  OpenColourView();
  PickText(kRibbonList, u"Gelb");
  EXPECT_EQ(Items(kChannelList)[Selection(kChannelList)], u"Horizontale Korrektur");
  EXPECT_EQ(Items(kFringeList)[Selection(kFringeList)], u"Farbe und Grau entf.");
  PickText(kRibbonList, u"Rot");
  EXPECT_EQ(Items(kChannelList)[Selection(kChannelList)], u"Vertikale Korrektur");
}

// Sixty-four custom-colour bytes, 1 to 64, are stored beforehand; after the chooser is answered
// they must come back unchanged, and the chooser must have opened on the previous own colour
// 0x102030.
TEST_F(ColourViewTest, TheChosenOwnColourAndTheCustomColoursAreKept) {
  std::vector<BYTE> custom(64);
  for (size_t i = 0; i < custom.size(); ++i) custom[i] = static_cast<BYTE>(i + 1);
  SetData("Label", "ChooseColor", REG_BINARY, custom);
  devmode_.dwRGBColorOwn1 = RGB(0x10, 0x20, 0x30);
  OpenColourView();
  // The pick of entry 6 is aimed within the page's template, and the chooser that it opens is
  // answered with the given colour.
  RunScript(
      xjsim::ui::Script().Pick(kRibbonList, 6).Within(IDD_PRINT_PAGE).Color(RGB(0x12, 0x34, 0x56)));
  EXPECT_EQ(devmode_.wFarbband, 6);
  EXPECT_EQ(devmode_.dwRGBColorOwn1, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(RibbonColour(devmode_), RGB(0x12, 0x34, 0x56));
  EXPECT_TRUE(EventStartingWith("ChooseColorW owner=5117 rgb=#102030 flags=0x3"));
  EXPECT_EQ(StoredPrinterData("ChooseColor"), custom);
  EXPECT_EQ(Changes(), 1);
}

// A cancelled chooser returns the ribbon list to entry 1 and applies no presets, so the fringe
// value picked before the chooser survives into Apply.
TEST_F(ColourViewTest, ACancelledChooserKeepsThePreviousRibbon) {
  devmode_.wFarbband = 1;
  devmode_.wFarbsaum = 0;
  OpenColourView();
  Pick(kFringeList, 1);  // a change before: the page is marked changed
  RunScript(xjsim::ui::Script().Pick(kRibbonList, 6).Within(IDD_PRINT_PAGE).Color(std::nullopt));
  EXPECT_EQ(Selection(kRibbonList), 1);
  EXPECT_EQ(devmode_.wFarbband, 1);
  EXPECT_EQ(devmode_.wFarbsaum, 1) << "no ribbon presets";
  Apply();
  EXPECT_EQ(devmode_.wFarbband, 1);
}

// ---------------------------------------------------------------------------
// The partner printers of the colour split

class PartnerListTest : public ColourViewTest {
 protected:
  // The split feature with a red ribbon and the split on, plus two more printers: one of a partner
  // driver and one of a label model, which the lists must leave out.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ColourViewTest::SetUp());
    block_.dwDocFeatures = kSplit;
    devmode_.wFarbband = 1;
    devmode_.bFarbeExtra = 1;
    AddPartner("Black", "Partner C6 Black", "Pell Quorvant GmbH");
    AddPartner("Shelf labels", "XJ Label 2", "Pell Quorvant GmbH");
  }
};

TEST_F(PartnerListTest, FamilyPrintersFollowDoNotPrintAndLabelModelsNever) {
  // sizeof a string literal counts its terminator, so the name is copied with its zero.
  std::memcpy(devmode_.szFarbeExtraDruckerSW, u"Black", sizeof u"Black");
  std::memcpy(devmode_.szFarbeExtraDruckerCol, u"Gone", sizeof u"Gone");
  OpenColourView();
  EXPECT_EQ(Items(kBlackList), (std::vector<std::u16string>{u"Nicht drucken", u"Black"}));
  EXPECT_EQ(Selection(kBlackList), 1);
  // "Gone" names no printer, so the list falls back to entry 0, the do-not-print entry.
  EXPECT_EQ(Selection(kColourList), 0) << "a printer that no longer exists";
  EXPECT_EQ(Text(6155), u"Getrennte prn-Dateien:");
  EXPECT_EQ(Items(kSixthList), (std::vector<std::u16string>{u"Nein", u"Ja"}));
}

// With the English offset, the do-not-print text written to szTextNichtDrucken equals the list
// text, so a partner name stored as "Do not print" can be told apart from a printer.
TEST_F(PartnerListTest, DoNotPrintInEnglishIsTheTextTheRendererLooksFor) {
  block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
  OpenColourView();
  PickText(kColourList, u"Black");
  PickText(kBlackList, u"Do not print");
  Apply();
  EXPECT_EQ(std::u16string(devmode_.szTextNichtDrucken), u"Do not print");
  EXPECT_EQ(std::u16string(devmode_.szFarbeExtraDruckerSW), u"Do not print");
  EXPECT_EQ(std::u16string(devmode_.szFarbeExtraDruckerCol), u"Black");
}

// With the split off both partner lists are disabled; picking entry 1 of the sixth list enables
// them, marks one change, and Apply stores bFarbeExtra 1.
TEST_F(PartnerListTest, ThePrinterListsFollowTheSplitChoice) {
  devmode_.bFarbeExtra = 0;
  OpenColourView();
  EXPECT_FALSE(Enabled(kBlackList));
  Pick(kSixthList, 1);
  EXPECT_TRUE(Enabled(kBlackList));
  EXPECT_TRUE(Enabled(kColourList));
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(devmode_.bFarbeExtra, 1u);
}

// The three names are 29, 30 and 31 characters long; only the 29-character one fits.
struct NameCase {
  const char* name;
  std::string printer;
  bool accepted;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class PartnerNameTest : public PartnerListTest, public ::testing::WithParamInterface<NameCase> {};

// A refused name brings up a message box, which the script answers with IDOK, and the colour list
// returns to the previous printer "Black".
TEST_P(PartnerNameTest, ANameThatDoesNotFitIsRefused) {
  const NameCase& c = GetParam();
  AddPartner(c.printer, "Partner C6 Colour", "Marivelt Print Systems Ltd.");
  std::memcpy(devmode_.szFarbeExtraDruckerCol, u"Black", sizeof u"Black");
  OpenColourView();
  const std::u16string name = xjsim::ToUtf16(c.printer);
  xjsim::ui::Script script;
  // The accepted case adds no answer step, because no box is expected.
  script.PickText(kColourList, name).Within(IDD_PRINT_PAGE);
  if (!c.accepted) script.Answer(IDOK);
  RunScript(script);
  EXPECT_EQ(EventStartingWith("MessageBoxW"), !c.accepted);
  EXPECT_EQ(Items(kColourList)[Selection(kColourList)], c.accepted ? name : u"Black");
  Pick(kFringeList, 1);  // some change, so that Apply stores
  Apply();
  EXPECT_EQ(std::u16string(devmode_.szFarbeExtraDruckerCol), c.accepted ? name : u"Black");
}

INSTANTIATE_TEST_SUITE_P(
    Names, PartnerNameTest,
    ::testing::Values(NameCase{"TwentyNineCharacters", "Colour printer shipping hall1", true},
                      NameCase{"ThirtyCharacters", "Colour printer shipping hall12", false},
                      NameCase{"ThirtyOneCharacters", "Colour printer shipping hall123", false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Typing, limits and the wheel

TEST_F(ColourViewTest, TheModelsLimitsApply) {
  // Out-of-range pastes are brought within the model's limits on Apply: tolerance 200 becomes 125,
  // contrast 157 becomes 160 and gap 3 becomes 5.
  devmode_.wFarbband = 1;
  devmode_.wFarbkanal = 1;
  OpenColourView();
  EXPECT_EQ(Changes(), 0) << "building the view's fields is no typing";
  Paste(kToleranceEdit, u"200");
  EXPECT_EQ(Text(kLimitText), u"25 ... 90 ... 125 ");
  Paste(kContrastEdit, u"157");
  EXPECT_EQ(Text(kLimitText), u"10 ... 100 ... 200 %");
  Paste(kGapEdit, u"3");
  Apply();
  EXPECT_EQ(devmode_.dwColorTolerance, 125u);
  EXPECT_EQ(devmode_.dwColorContrast, 160u);
  EXPECT_EQ(devmode_.wHorizontalCorrGap, 5);
}

// at is a point in the field's client area; a delta of 120 is one notch up and -120 one notch
// down.
struct WheelCase {
  const char* name;
  int field;
  INT start;
  int delta;
  POINT at;
  INT expected;
};
void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }

class ColourWheelTest : public ColourViewTest, public ::testing::WithParamInterface<WheelCase> {};

// Channel 4 keeps the gap row enabled, so either field can be stepped; a change is marked only
// when the value actually moved.
TEST_P(ColourWheelTest, StepsWithinItsBounds) {
  const WheelCase& c = GetParam();
  devmode_.wFarbband = 1;
  devmode_.wFarbkanal = 4;
  if (c.field == kToleranceEdit)
    devmode_.dwColorTolerance = static_cast<DWORD>(c.start);
  else
    devmode_.wHorizontalCorrGap = static_cast<WORD>(c.start);
  OpenColourView();
  Wheel(c.field, c.delta, c.at);
  const INT value = c.field == kToleranceEdit ? static_cast<INT>(devmode_.dwColorTolerance)
                                              : devmode_.wHorizontalCorrGap;
  EXPECT_EQ(value, c.expected);
  EXPECT_EQ(Text(c.field), xjsim::ToUtf16(std::to_string(c.expected)));
  EXPECT_EQ(Changes(), c.expected != c.start ? 1 : 0);
}

// The tolerance steps by 1 within 25 to 125 and the gap by 5 within 5 to 100; a step that would
// leave the range is not taken (9 down stays 9, 96 up stays 96). At x 50 the wheel still steps the
// gap, at x 51 it does not.
constexpr POINT kInside{5, 5};
INSTANTIATE_TEST_SUITE_P(
    Notches, ColourWheelTest,
    ::testing::Values(WheelCase{"ToleranceUpFrom124", kToleranceEdit, 124, 120, kInside, 125},
                      WheelCase{"ToleranceUpFrom125Stays", kToleranceEdit, 125, 120, kInside, 125},
                      WheelCase{"ToleranceDownFrom26", kToleranceEdit, 26, -120, kInside, 25},
                      WheelCase{"ToleranceDownFrom25Stays", kToleranceEdit, 25, -120, kInside, 25},
                      WheelCase{"GapUpFrom95", kGapEdit, 95, 120, kInside, 100},
                      WheelCase{"GapUpFrom96Stays", kGapEdit, 96, 120, kInside, 96},
                      WheelCase{"GapDownFrom10", kGapEdit, 10, -120, kInside, 5},
                      WheelCase{"GapDownFrom9Stays", kGapEdit, 9, -120, kInside, 9},
                      WheelCase{"GapLastPixelOfTheArea", kGapEdit, 50, 120, POINT{50, 15}, 55},
                      WheelCase{"GapRightOfTheArea", kGapEdit, 50, 120, POINT{51, 5}, 50}),
    [](const auto& info) { return std::string(info.param.name); });

// Permission 0 leaves the tolerance edit disabled; WheelOver turns the wheel over it through the
// page, and neither the value nor the change count may move.
TEST_F(ColourViewTest, AReadOnlyUserCannotStepAField) {
  block_.dwBerechtigung = 0;
  devmode_.wFarbband = 1;
  devmode_.dwColorTolerance = 90;
  OpenColourView();
  ASSERT_FALSE(Enabled(kToleranceEdit));
  WheelOver(kToleranceEdit, 120, kInside);
  EXPECT_EQ(devmode_.dwColorTolerance, 90u);
  EXPECT_EQ(Changes(), 0);
}

}  // namespace
