// The print-quality view of the print-settings page on a colour printer of the simulated system:
// which rows the print mode, filter and ribbon leave to the user, the filter list by mode, the
// fields written at once for the preview, the mouse wheel, the page's own rewrites of its
// fields, the universal driver's colour item at Apply, and the texts of both preview views.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/print_page_fixture.h"
#include "pages/recording_driver_ui.h"
#include "platform/sim_spooler.h"
#include "settings/library/resource_strings.h"
#include "settings/models/doc_features.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr int kModeList = 6220;
constexpr int kFilterList = 6221;
constexpr int kThreshold = 6112;
constexpr int kOverall = 6113;
constexpr int kCurve = 6114;
constexpr int kContrast = 6115;
constexpr int kLimitText = 6265;

class QualityViewTest : public xjuitest::PrintPageTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintPageTest::SetUp());
    // A colour option with two choices, placed as the driver's only option item, so Apply has a
    // DMPUB_COLOR item to update.
    colourType_.Count = 2;
    colourItem_.cbSize = sizeof(OPTITEM);
    colourItem_.DMPubID = DMPUB_COLOR;
    colourItem_.pOptType = &colourType_;
    param_.pDrvOptItems = &colourItem_;
    param_.cDrvOptItems = 1;
    // The recording driver UI logs each option update as an id and value pair in its updated list.
    block_.pOEMDriverUI = &driverUi_;
  }

  void OpenQualityView() {
    OpenPage();
    Click(IDC_PRINT_TAB_2);
    // Group 2 is the quality view; the tests below need it shown.
    ASSERT_EQ(ShownPageGroup(page_), 2u);
  }

  xjuitest::RecordingDriverUi driverUi_;
  OPTTYPE colourType_{};
  OPTITEM colourItem_{};
};

// ---------------------------------------------------------------------------
// Rows by print mode, filter and ribbon

struct RowsCase {
  const char* name;
  DWORD features;
  WORD mode;
  WORD graphicFilter;
  WORD ribbon;
  DWORD noOptimisation;
  LONG curve;
  WORD contrast;
  // Enabled: filter list, threshold, overall, curve, contrast, own picture.
  std::vector<bool> enabled;
};
void PrintTo(const RowsCase& c, std::ostream* out) { *out << c.name; }

class QualityRowsTest : public QualityViewTest, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(QualityRowsTest, TheModeFilterAndRibbonDecideTheRows) {
  const RowsCase& c = GetParam();
  // The document features decide colour printing: kColour and kMonochrome differ in it.
  block_.dwDocFeatures = c.features;
  devmode_.wDruckmodus = c.mode;
  devmode_.wGrafikFilter = c.graphicFilter;
  devmode_.wFarbband = c.ribbon;
  devmode_.bKeineFarboptimierung = c.noOptimisation;
  devmode_.lGammaKurve = c.curve;
  devmode_.wBrightnessContrast = c.contrast;
  OpenQualityView();
  const std::vector<bool> enabled = {Enabled(kFilterList), Enabled(kThreshold),
                                     Enabled(kOverall),    Enabled(kCurve),
                                     Enabled(kContrast),   Enabled(IDC_PRINT_OWN_BITMAP_BUTTON)};
  EXPECT_EQ(enabled, c.enabled);
  // The swatch shows only when DOC_FEATURE_COLORPRINT is set.
  EXPECT_EQ(Shown(IDC_PRINT_SWATCH), (c.features & DOC_FEATURE_COLORPRINT) != 0);
  // Setting up the rows from the devmode must not count as a change of the page.
  EXPECT_EQ(Changes(), 0) << "building the view changes nothing";
}

constexpr DWORD kColour = xjuitest::kPrintPageFeatures;
// Without DOC_FEATURE_COLORPRINT, so the ribbon is not taken into account.
constexpr DWORD kMonochrome = DOC_FEATURE_QUALITY | DOC_FEATURE_PRINTJOB;
INSTANTIATE_TEST_SUITE_P(
    Rules, QualityRowsTest,
    ::testing::Values(
        RowsCase{"StandardWithoutRibbon",
                 kColour,
                 0,
                 0,
                 0,
                 0,
                 0,
                 0,
                 {false, false, false, false, false, false}},
        RowsCase{"StandardWithRibbon",
                 kColour,
                 0,
                 0,
                 1,
                 0,
                 0,
                 0,
                 {false, true, false, false, true, true}},
        RowsCase{"StandardWithOwnColour",
                 kColour,
                 0,
                 0,
                 6,
                 0,
                 0,
                 0,
                 {false, true, false, false, true, true}},
        RowsCase{"StandardBlackOnHead2",
                 kColour,
                 0,
                 0,
                 7,
                 0,
                 0,
                 0,
                 {false, false, false, false, false, false}},
        RowsCase{"StandardWithoutColourPrinting",
                 kMonochrome,
                 0,
                 0,
                 1,
                 0,
                 0,
                 0,
                 {false, false, false, false, false, false}},
        RowsCase{"GraphicBlackWhite",
                 kColour,
                 1,
                 0,
                 1,
                 0,
                 0,
                 0,
                 {true, true, false, false, false, true}},
        RowsCase{"GraphicBlackWhiteWithoutOptimisation",
                 kColour,
                 1,
                 0,
                 1,
                 1,
                 0,
                 0,
                 {true, false, false, false, false, true}},
        RowsCase{"GraphicBlackWhiteWithoutColourPrinting",
                 kMonochrome,
                 1,
                 0,
                 0,
                 0,
                 0,
                 0,
                 {true, false, false, false, false, true}},
        RowsCase{"GraphicThresholdWithoutCorrections",
                 kColour,
                 1,
                 1,
                 0,
                 0,
                 0,
                 0,
                 {true, true, false, false, true, true}},
        RowsCase{"GraphicClustered8WithoutCorrections",
                 kColour,
                 1,
                 3,
                 0,
                 0,
                 0,
                 0,
                 {true, false, true, true, true, true}},
        RowsCase{"GraphicClustered8WithCurve",
                 kColour,
                 1,
                 3,
                 0,
                 0,
                 -5,
                 0,
                 {true, true, true, true, true, true}},
        RowsCase{
            "PhotoWithContrast", kColour, 2, 0, 0, 0, 0, 5, {true, true, true, true, true, true}},
        RowsCase{"PhotoWithoutCorrections",
                 kMonochrome,
                 2,
                 0,
                 0,
                 0,
                 0,
                 0,
                 {true, false, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QualityViewTest, TheStandardModeIsTheSpeedModeWithARibbon) {
  devmode_.wFarbband = 2;
  OpenQualityView();
  // With wFarbband 2 the first item of the mode list reads "Geschwindigkeit".
  EXPECT_EQ(Items(kModeList),
            (std::vector<std::u16string>{u"Geschwindigkeit", u"Grafik", u"Foto"}));
  EXPECT_EQ(Text(6150), u"Druckmodus:");
  EXPECT_EQ(Text(6155), u"Helligkeit Kontrast:");
}

TEST_F(QualityViewTest, GraphicToPhotoOffersThePhotoMethodsWithTheStoredOne) {
  devmode_.wDruckmodus = 1;
  devmode_.wGrafikFilter = 2;
  devmode_.wPhotoFilter = 3;
  OpenQualityView();
  // In graphic mode the filter list has 7 items, and the selection is wGrafikFilter 2.
  EXPECT_EQ(Items(kFilterList).size(), 7u);
  EXPECT_EQ(Selection(kFilterList), 2);
  Pick(kModeList, 2);
  // Picking photo mode fills the list with the 6 photo methods and selects the stored wPhotoFilter
  // 3.
  EXPECT_EQ(Items(kFilterList),
            (std::vector<std::u16string>{u"Floyd-Steinberg", u"Sierra", u"Burkes",
                                         u"Jarvis-Judice-Ninke", u"Sierra Modified", u"Stucki"}));
  EXPECT_EQ(Selection(kFilterList), 3);
  EXPECT_EQ(devmode_.wDruckmodus, 2) << "written at once for the preview";
  // The pick counts as one change of the page.
  EXPECT_EQ(Changes(), 1);
}

struct ModeCase {
  const char* name;
  WORD ribbon;
  WORD from;
  WORD to;
  // The bKeineFarboptimierung expected after the pick.
  DWORD noOptimisationAfter;
};
void PrintTo(const ModeCase& c, std::ostream* out) { *out << c.name; }

class QualityModeTest : public QualityViewTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(QualityModeTest, TheStandardModeSwitchesTheColourOptimisationOff) {
  const ModeCase& c = GetParam();
  devmode_.wFarbband = c.ribbon;
  devmode_.wDruckmodus = c.from;
  // The starting flag is 1 in mode 0 and 0 otherwise, so each case sees a change of the flag or
  // none.
  devmode_.bKeineFarboptimierung = c.from == 0 ? 1 : 0;
  OpenQualityView();
  Pick(kModeList, c.to);
  EXPECT_EQ(devmode_.bKeineFarboptimierung, c.noOptimisationAfter);
}

INSTANTIATE_TEST_SUITE_P(Modes, QualityModeTest,
                         ::testing::Values(ModeCase{"ToStandardWithRibbon", 1, 2, 0, 1},
                                           ModeCase{"FromStandardWithRibbon", 1, 0, 1, 0},
                                           ModeCase{"ToStandardWithoutRibbon", 0, 2, 0, 0},
                                           ModeCase{"FromStandardBlackOnHead2", 7, 0, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FilterCase {
  const char* name;
  WORD from;
  WORD to;
  // Enabled after the change: threshold, overall, curve, contrast.
  std::vector<bool> enabled;
};
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class QualityFilterTest : public QualityViewTest,
                          public ::testing::WithParamInterface<FilterCase> {};

TEST_P(QualityFilterTest, TheNewFilterDecidesTheRows) {
  const FilterCase& c = GetParam();
  devmode_.wDruckmodus = 1;
  devmode_.wGrafikFilter = c.from;
  OpenQualityView();
  Pick(kFilterList, c.to);
  // The picked filter is written to the devmode at once.
  EXPECT_EQ(devmode_.wGrafikFilter, c.to);
  const std::vector<bool> enabled = {Enabled(kThreshold), Enabled(kOverall), Enabled(kCurve),
                                     Enabled(kContrast)};
  EXPECT_EQ(enabled, c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, QualityFilterTest,
    ::testing::Values(FilterCase{"BlackWhiteToDither", 0, 3, {false, true, true, true}},
                      FilterCase{"DitherToThreshold", 3, 1, {true, false, false, true}},
                      FilterCase{
                          "DitherToBlackWhiteWithColour", 5, 0, {true, false, false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Typing, and the page's own rewrites

TEST_F(QualityViewTest, TypingWritesTheValueAtOnceAndShowsItsLimits) {
  devmode_.wDruckmodus = 2;
  // A non-zero contrast enables the threshold row in photo mode.
  devmode_.wBrightnessContrast = 10;  // the threshold row enabled
  OpenQualityView();
  Paste(kThreshold, u"200");
  // Pasting writes the value to the devmode at once.
  EXPECT_EQ(devmode_.wEmpfindlichkeit, 200);
  // The limit text shows minimum, default and maximum of the field being edited, with a trailing
  // space.
  EXPECT_EQ(Text(kLimitText), u"1 ... 128 ... 255 ");
  Paste(kOverall, u"-70");
  // -70 lies below the range, so -50 is stored and written back into the field.
  EXPECT_EQ(devmode_.lGammaGesamt, -50);
  EXPECT_EQ(Text(kOverall), u"-50");
  EXPECT_EQ(Text(kLimitText), u"-50 ... 0 ... 50 ");
}

TEST_F(QualityViewTest, TheContrastRowReappliesTheThresholdRule) {
  devmode_.wDruckmodus = 2;
  OpenQualityView();
  EXPECT_FALSE(Enabled(kThreshold));
  Paste(kContrast, u"10");
  // Changing the contrast evaluates the threshold's rule again: enabled at 10, disabled again at
  // 0.
  EXPECT_TRUE(Enabled(kThreshold));
  Paste(kContrast, u"0");
  EXPECT_FALSE(Enabled(kThreshold));
}

TEST_F(QualityViewTest, AFieldThePageClampsIsNotTakenAsTyped) {
  devmode_.wDruckmodus = 2;
  devmode_.wBrightnessContrast = 10;  // the threshold row enabled
  devmode_.lGammaGesamt = 99;         // out of range, as an older version may have stored
  OpenQualityView();
  // The out-of-range value is shown as stored, and opening counts no change.
  EXPECT_EQ(Text(kOverall), u"99");
  EXPECT_EQ(Changes(), 0);
  Type(kThreshold, u"7");
  // Typing in the threshold makes the page clamp the overall field to 50 in its text.
  EXPECT_EQ(Text(kOverall), u"50");
  EXPECT_EQ(devmode_.wEmpfindlichkeit, 7);
  // That rewrite of the overall field is not handled as input, so the devmode keeps 99 and the
  // limit text stays the threshold's.
  EXPECT_EQ(devmode_.lGammaGesamt, 99) << "the clamped field was not handled as typed";
  EXPECT_EQ(Text(kLimitText), u"1 ... 128 ... 255 ");
  Apply();
  // Apply takes the clamped text, 50, into the devmode.
  EXPECT_EQ(devmode_.lGammaGesamt, 50);
}

// ---------------------------------------------------------------------------
// The mouse wheel

struct WheelCase {
  const char* name;
  int field;
  INT start;
  int delta;
  POINT at;
  INT expected;
};
void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }

class QualityWheelTest : public QualityViewTest, public ::testing::WithParamInterface<WheelCase> {
 protected:
  static INT Value(const XJ_DEVMODE& dm, int field) {
    // Maps a field id to its devmode member; any id not listed reads wBrightnessContrast.
    if (field == kThreshold) return dm.wEmpfindlichkeit;
    if (field == kOverall) return dm.lGammaGesamt;
    if (field == kCurve) return dm.lGammaKurve;
    return dm.wBrightnessContrast;
  }
  static void SetValue(XJ_DEVMODE& dm, int field, INT value) {
    // Ids not listed leave the devmode unchanged.
    if (field == kThreshold) dm.wEmpfindlichkeit = static_cast<WORD>(value);
    if (field == kOverall) dm.lGammaGesamt = value;
    if (field == kCurve) dm.lGammaKurve = value;
    if (field == kContrast) dm.wBrightnessContrast = static_cast<WORD>(value);
  }
};

TEST_P(QualityWheelTest, StepsByFiveWithinItsBounds) {
  const WheelCase& c = GetParam();
  devmode_.wDruckmodus = 2;
  // Photo mode with contrast 10 enables all four rows.
  devmode_.wBrightnessContrast = 10;  // the threshold row enabled
  SetValue(devmode_, c.field, c.start);
  OpenQualityView();
  Wheel(c.field, c.delta, c.at);
  EXPECT_EQ(Value(devmode_, c.field), c.expected);
  EXPECT_EQ(Text(c.field), std::u16string(xjsim::ToUtf16(std::to_string(c.expected))));
  // A change is counted only when the value moved.
  EXPECT_EQ(Changes(), c.expected != c.start ? 1 : 0);
}

constexpr POINT kInside{5, 5};
INSTANTIATE_TEST_SUITE_P(
    Notches, QualityWheelTest,
    ::testing::Values(WheelCase{"ThresholdDownFrom5GivesOne", kThreshold, 5, -120, kInside, 1},
                      WheelCase{"ThresholdDownFrom6", kThreshold, 6, -120, kInside, 1},
                      WheelCase{"ThresholdDownFrom4Stays", kThreshold, 4, -120, kInside, 4},
                      WheelCase{"ThresholdUpFrom250", kThreshold, 250, 120, kInside, 255},
                      WheelCase{"ThresholdUpFrom251Stays", kThreshold, 251, 120, kInside, 251},
                      WheelCase{"OverallUpFrom45", kOverall, 45, 120, kInside, 50},
                      WheelCase{"OverallUpFrom46Stays", kOverall, 46, 120, kInside, 46},
                      WheelCase{"CurveDownFromMinus45", kCurve, -45, -120, kInside, -50},
                      WheelCase{"CurveDownFromMinus46Stays", kCurve, -46, -120, kInside, -46},
                      WheelCase{"ContrastDownFrom5", kContrast, 5, -120, kInside, 0},
                      WheelCase{"ContrastDownFrom4Stays", kContrast, 4, -120, kInside, 4},
                      WheelCase{"LastPixelOfTheArea", kOverall, 0, 120, POINT{132, 15}, 5},
                      WheelCase{"RightOfTheArea", kOverall, 0, 120, POINT{133, 5}, 0},
                      WheelCase{"BelowTheArea", kOverall, 0, 120, POINT{5, 16}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QualityViewTest, TheWheelLeavesADisabledFieldAlone) {
  // In mode 0 the overall row is disabled.
  devmode_.wDruckmodus = 0;
  devmode_.lGammaGesamt = 10;
  OpenQualityView();
  ASSERT_FALSE(Enabled(kOverall));
  // WheelOver sends the notch over the disabled field itself.
  WheelOver(kOverall, 120, kInside);
  EXPECT_EQ(devmode_.lGammaGesamt, 10);
  EXPECT_EQ(Changes(), 0);
}

// ---------------------------------------------------------------------------
// Apply: the universal driver renders in colour for graphic and photo

struct ColourCase {
  const char* name;
  DWORD features;
  WORD forceColour;
  WORD from;
  WORD to;
  // When false the driver has no option items.
  bool withItem;
  SHORT dmColor;  // the public DEVMODE's after Apply; 0: left as it was
  // The driver updates expected, as option id and value; empty means none.
  std::vector<std::pair<BYTE, LONG>> updated;
};
void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class QualityColourTest : public QualityViewTest,
                          public ::testing::WithParamInterface<ColourCase> {};

TEST_P(QualityColourTest, ApplySetsTheColourOfTheUniversalDriver) {
  const ColourCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  devmode_.wForceColor = c.forceColour;
  devmode_.wDruckmodus = c.from;
  if (!c.withItem) param_.cDrvOptItems = 0;
  // The opposite of what the new mode asks, so that a change shows.
  publicDm_.dmColor = c.to == 0 ? DMCOLOR_COLOR : DMCOLOR_MONOCHROME;
  const SHORT before = publicDm_.dmColor;
  OpenQualityView();
  Pick(kModeList, c.to);
  Apply();
  EXPECT_EQ(devmode_.wDruckmodus, c.to);
  EXPECT_EQ(publicDm_.dmColor, c.dmColor == 0 ? before : c.dmColor);
  EXPECT_EQ(driverUi_.updated, c.updated);
  // OPTIF_CHANGED is set on the item exactly when the driver was told of an update.
  EXPECT_EQ((colourItem_.Flags & OPTIF_CHANGED) != 0, !c.updated.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, QualityColourTest,
    ::testing::Values(
        ColourCase{"Photo", kColour, 0, 1, 2, true, DMCOLOR_COLOR, {{DMPUB_COLOR, 1}}},
        ColourCase{"Standard", kColour, 0, 2, 0, true, DMCOLOR_MONOCHROME, {{DMPUB_COLOR, 0}}},
        ColourCase{"ForcedColourOnAColourPrinter", kColour, 1, 1, 2, true, 0, {}},
        ColourCase{"ForcedColourOnAMonochromePrinter",
                   kMonochrome,
                   1,
                   1,
                   2,
                   true,
                   DMCOLOR_COLOR,
                   {{DMPUB_COLOR, 1}}},
        ColourCase{"WithoutTheDriversItem", kColour, 0, 1, 2, false, DMCOLOR_COLOR, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QualityViewTest, LeavingTheViewTakesItOverWithoutTheDriversItem) {
  devmode_.wDruckmodus = 1;
  OpenQualityView();
  Pick(kModeList, 2);
  Click(IDC_PRINT_TAB_PARAMETERS);
  // Leaving the view through another tab keeps the mode picked but writes dmColor and the driver's
  // item only at Apply.
  EXPECT_EQ(publicDm_.dmColor, DMCOLOR_MONOCHROME) << "only Apply from this view sets it";
  EXPECT_TRUE(driverUi_.updated.empty());
}

// ---------------------------------------------------------------------------
// Texts of the quality and colour-print views

TEST(PreviewViewTextsTest, EveryTextExistsInEveryLanguage) {
  // The module holding the page's strings, loaded from the host path given by XJ_UI_MODULE.
  HMODULE module = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  const UINT ids[] = {IDS_PRINT_MODE,
                      IDS_FILTER,
                      IDS_THRESHOLD_LEVEL,
                      IDS_BRIGHTNESS_OVERALL,
                      IDS_BRIGHTNESS_CURVE,
                      IDS_BRIGHTNESS_CONTRAST,
                      IDS_OWN_BITMAP,
                      IDS_STANDARD,
                      IDS_MODE_SPEED,
                      IDS_MODE_GRAPHIC,
                      IDS_MODE_PHOTO,
                      IDS_OFF,
                      IDS_FILTER_BLACK_WHITE,
                      IDS_FILTER_THRESHOLD,
                      IDS_FILTER_CLUSTERED_4,
                      IDS_FILTER_CLUSTERED_8,
                      IDS_FILTER_CLUSTERED_16,
                      IDS_FILTER_BEYER_4,
                      IDS_FILTER_BEYER_8,
                      IDS_FILTER_FLOYD_STEINBERG,
                      IDS_FILTER_SIERRA,
                      IDS_FILTER_BURKES,
                      IDS_FILTER_JARVIS,
                      IDS_FILTER_SIERRA_MODIFIED,
                      IDS_FILTER_STUCKI,
                      IDS_CONTRAST,
                      IDS_COLOR_TOLERANCE,
                      IDS_RIBBON_COLOR,
                      IDS_COLOR_FRINGE,
                      IDS_COLOR_CHANNEL,
                      IDS_COLOR_OPTIMIZATION,
                      IDS_SEPARATE_PRN_FILES,
                      IDS_PRINTER_NAME_BW,
                      IDS_PRINTER_NAME_COLOR,
                      IDS_RIBBON_RED,
                      IDS_RIBBON_YELLOW,
                      IDS_RIBBON_GREEN,
                      IDS_RIBBON_BLUE,
                      IDS_RIBBON_ORANGE,
                      IDS_RIBBON_OWN,
                      IDS_RIBBON_OFF_HEAD_2,
                      IDS_FRINGE_GREY_ONLY,
                      IDS_FRINGE_COLOR_AND_GREY,
                      IDS_CHANNEL_COLOR_ONLY,
                      IDS_CHANNEL_HORIZONTAL,
                      IDS_CHANNEL_VERTICAL,
                      IDS_CHANNEL_VERTICAL_EXT,
                      IDS_CHANNEL_HORIZONTAL_EXT,
                      IDS_YES,
                      IDS_NO,
                      IDS_DO_NOT_PRINT,
                      IDS_PARTNER_NAME_TOO_LONG,
                      IDS_TAB_COLOR_PRINT};
  // Each string id is looked up at the base and at each language's offset.
  const DWORD offsets[] = {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH};
  for (const UINT id : ids) {
    for (const DWORD offset : offsets) {
      WCHAR text[MAX_PATH] = {};
      // LoadStringW returns 0 when the string does not exist or is empty, so each id must exist in
      // every language.
      EXPECT_GT(LoadStringW(module, id + offset, text, MAX_PATH), 0) << id << " + " << offset;
    }
  }
  // The module is released only after all lookups, even when some fail.
  FreeLibrary(module);
}

}  // namespace
