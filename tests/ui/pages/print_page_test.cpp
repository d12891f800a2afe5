// The frame of the print-settings page: which tab buttons a model offers and what they open, the
// captions of the tab chosen, the title, and what Apply stores.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "pages/print_view_fixture.h"
#include "platform/sim_spooler.h"
#include "sheets/recording_sheet.h"
#include "ui/sheets/page_framework.h"

namespace {

using xjuitest::kPrintPageFeatures;

constexpr int kTabs[] = {IDC_PRINT_TAB_PARAMETERS, IDC_PRINT_TAB_2, IDC_PRINT_TAB_3,
                         IDC_PRINT_TAB_4};

class PrintPageFrameTest : public xjuitest::PrintViewTest {
 protected:
  // The captions of the four tab buttons; nullopt for a hidden one.
  std::vector<std::optional<std::u16string>> TabCaptions() const {
    std::vector<std::optional<std::u16string>> captions;
    for (const int id : kTabs)
      captions.push_back(Shown(id) ? std::optional<std::u16string>(Text(id)) : std::nullopt);
    return captions;
  }
  bool Stored(const std::string& valueName) const {
    xjsim::RegistryValue value;
    return xjsim::ReadPrinterDataValue("Label", valueName, value) == ERROR_SUCCESS;
  }
};

// ---------------------------------------------------------------------------
// Tab buttons by the model's features

struct TabCase {
  const char* name;
  DWORD features;
  std::vector<std::optional<std::u16string>> captions;  // on opening; nullopt: hidden
};
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }

class PrintPageTabsTest : public PrintPageFrameTest,
                          public ::testing::WithParamInterface<TabCase> {};

TEST_P(PrintPageTabsTest, ShowOnlyTheViewsTheModelHas) {
  const TabCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  OpenPage();
  EXPECT_EQ(TabCaptions(), c.captions);
  EXPECT_EQ(ShownPageGroup(page_), 1u);
  EXPECT_FALSE(Shown(kEnableCheckId));
  EXPECT_FALSE(Shown(kHelpButtonId));
}

const std::u16string kParameterOn = u"[ Parameter ]";
INSTANTIATE_TEST_SUITE_P(
    Models, PrintPageTabsTest,
    ::testing::Values(
        TabCase{"ColourQualityAndJob",
                kPrintPageFeatures,
                {kParameterOn, u"Qualität", u"Farbdruck", u"Druckjob"}},
        TabCase{"QualityOnly",
                DOC_FEATURE_QUALITY,
                {kParameterOn, u"Qualität", std::nullopt, std::nullopt}},
        TabCase{"QualityAndJob",
                DOC_FEATURE_QUALITY | DOC_FEATURE_PRINTJOB,
                {kParameterOn, u"Qualität", u"Druckjob", std::nullopt}},
        TabCase{"JobWithoutQuality",
                DOC_FEATURE_PRINTJOB,
                {kParameterOn, u"Druckjob", std::nullopt, std::nullopt}},
        TabCase{"ParametersOnly", 0, {kParameterOn, std::nullopt, std::nullopt, std::nullopt}},
        TabCase{"LabelDesignApplicationWithoutColour",
                DOC_FEATURE_EKOFFICE | DOC_FEATURE_QUALITY | DOC_FEATURE_PRINTJOB,
                {std::nullopt, std::nullopt, std::nullopt, std::nullopt}},
        TabCase{"LabelDesignApplicationWithColour",
                DOC_FEATURE_EKOFFICE | kPrintPageFeatures,
                {u"Parameter", u"", u"Farbdruck", std::nullopt}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintPageFrameTest, TheLabelDesignApplicationCannotChooseTheQualityView) {
  block_.dwDocFeatures = DOC_FEATURE_EKOFFICE | kPrintPageFeatures;
  OpenPage();
  EXPECT_FALSE(Enabled(IDC_PRINT_TAB_2));
  Click(IDC_PRINT_TAB_3);
  EXPECT_EQ(ShownPageGroup(page_), 3u);
  EXPECT_EQ(Text(IDC_PRINT_TAB_3), u"Farbdruck");  // never bracketed for the application
}

// ---------------------------------------------------------------------------
// What each tab opens

struct OpenCase {
  const char* name;
  DWORD features;
  int tab;
  DWORD view;  // the view shown after the click
  std::u16string caption;
};
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class PrintPageOpenTest : public PrintPageFrameTest,
                          public ::testing::WithParamInterface<OpenCase> {};

TEST_P(PrintPageOpenTest, TheTabOpensItsViewAndKeepsItsBracketsAcrossPages) {
  const OpenCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  OpenPage();
  Click(c.tab);
  EXPECT_EQ(ShownPageGroup(page_), c.view);
  EXPECT_EQ(block_.wDruckenAnzeigeMode, c.view);
  EXPECT_EQ(Text(c.tab), u"[ " + c.caption + u" ]");
  EXPECT_EQ(Text(IDC_PRINT_TAB_PARAMETERS), u"Parameter");
  LeaveAndReturn();
  EXPECT_EQ(ShownPageGroup(page_), c.view);
  EXPECT_EQ(Text(c.tab), u"[ " + c.caption + u" ]");
}

INSTANTIATE_TEST_SUITE_P(
    Tabs, PrintPageOpenTest,
    ::testing::Values(
        OpenCase{"Quality", kPrintPageFeatures, IDC_PRINT_TAB_2, 2, u"Qualität"},
        OpenCase{"Colour", kPrintPageFeatures, IDC_PRINT_TAB_3, 3, u"Farbdruck"},
        OpenCase{"JobBesideColour", kPrintPageFeatures, IDC_PRINT_TAB_4, 4, u"Druckjob"},
        OpenCase{"JobInPlaceOfColour", DOC_FEATURE_QUALITY | DOC_FEATURE_PRINTJOB, IDC_PRINT_TAB_3,
                 4, u"Druckjob"},
        OpenCase{"JobInPlaceOfQuality", DOC_FEATURE_PRINTJOB, IDC_PRINT_TAB_2, 4, u"Druckjob"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintPageFrameTest, ATabWithoutAViewDoesNothing) {
  block_.dwDocFeatures = DOC_FEATURE_QUALITY;
  OpenPage();
  Click(IDC_PRINT_TAB_4);
  EXPECT_EQ(ShownPageGroup(page_), 1u);
  EXPECT_EQ(Text(IDC_PRINT_TAB_PARAMETERS), kParameterOn);
  EXPECT_EQ(block_.wSchalter, 1);
}

TEST_F(PrintPageFrameTest, TheEnglishSheetShowsEnglishCaptionsAndTitle) {
  block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
  OpenPage();
  EXPECT_EQ(TabCaptions(),
            (std::vector<std::optional<std::u16string>>{u"[ Parameters ]", u"Print Quality",
                                                        u"Color Printing", u"Print Job"}));
  xjuitest::RecordingSheet recorder;
  PROPSHEETUI_INFO info = recorder.Info(PROPSHEETUI_REASON_INIT, 0);
  EXPECT_EQ(AddDruckenPage(&info, &param_, FALSE), 1);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].title, u"Print");
  EXPECT_EQ(recorder.calls[0].page.pfnDlgProc, DruckenProc);
  EXPECT_EQ(recorder.calls[0].page.pszTemplate, MAKEINTRESOURCEW(IDD_PRINT_PAGE));
}

// ---------------------------------------------------------------------------
// Apply

TEST_F(PrintPageFrameTest, ApplyWithoutAChangeStoresNothing) {
  OpenPage();
  Click(IDC_PRINT_TAB_2);
  Apply();
  EXPECT_FALSE(Stored("PrivateDevmode"));
  EXPECT_EQ(Changes(), 0);
}

// The contrast typed in the parameter view is kept when the user moves to the print-job view and
// stored when Apply comes from there.
TEST_F(PrintPageFrameTest, AChangeSurvivesATabSwitchUntilApply) {
  OpenPage();
  Type(IDC_EDIT_OPTIONEN_1, u"150");
  Click(IDC_PRINT_TAB_4);
  ASSERT_EQ(ShownPageGroup(page_), 4u);
  Apply();
  EXPECT_EQ(StoredField(offsetof(XJ_DEVMODE, dwContrast), sizeof(DWORD)), 150u);
}

// A user without the right to manage documents sees every view, and changes nothing in any.
class PrintPageRightsTest : public PrintPageFrameTest, public ::testing::WithParamInterface<int> {};

TEST_P(PrintPageRightsTest, EveryViewIsReadOnlyWithoutTheRight) {
  block_.dwBerechtigung = 0;
  OpenPage();
  Click(GetParam());
  // The third edit field and the first two lists serve every view, the limit box too.
  for (const int id : {IDC_EDIT_OPTIONEN_1 + 2, IDC_COMBO_DATEN_1, IDC_COMBO_DATEN_1 + 1, 6261}) {
    if (Shown(id)) {
      EXPECT_FALSE(Enabled(id)) << "control " << id;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tabs, PrintPageRightsTest, ::testing::ValuesIn(kTabs));

TEST_F(PrintPageFrameTest, WithoutTheStateBlockOnlyTheFirstTabIsOffered) {
  param_.pOEMUserData = nullptr;
  OpenPage();
  EXPECT_EQ(TabCaptions(), (std::vector<std::optional<std::u16string>>{
                               u"Parameter", std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
