// The frame of the print-settings page: which tab buttons a model offers and what they open, the
// captions of the tab chosen, the title, what Apply stores, and the views of a user who may only
// look.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "pages/print_view_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "sheets/recording_sheet.h"
#include "ui/sheets/page_framework.h"

namespace {

using xjuitest::kPrintPageFeatures;

// The four tab buttons in their order on the page, left to right. TabCaptions reports them in this
// order, and the rights tests run once for each entry by clicking it.
constexpr int kTabs[] = {IDC_PRINT_TAB_PARAMETERS, IDC_PRINT_TAB_2, IDC_PRINT_TAB_3,
                         IDC_PRINT_TAB_4};

// Adds two readers for the checks below: the tab captions as the page shows them, and whether the
// simulated spooler holds a named value for the printer.
class PrintPageFrameTest : public xjuitest::PrintViewTest {
 protected:
  // The captions of the four tab buttons; nullopt for a hidden one.
  std::vector<std::optional<std::u16string>> TabCaptions() const {
    // A hidden button gives nullopt rather than an empty string, so a shown button with an empty
    // caption (the quality tab for the label design application) still differs from a hidden one.
    std::vector<std::optional<std::u16string>> captions;
    for (const int id : kTabs)
      captions.push_back(Shown(id) ? std::optional<std::u16string>(Text(id)) : std::nullopt);
    return captions;
  }
  // True only when the read succeeds. The value's contents are ignored, so this asks whether Apply
  // wrote the value at all.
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
  // Listed in kTabs order, so position i is the caption of kTabs[i].
  std::vector<std::optional<std::u16string>> captions;  // on opening; nullopt: hidden
};
// Gives googletest the case name for failure output and the test name, instead of a byte dump of
// the struct.
void PrintTo(const TabCase& c, std::ostream* out) { *out << c.name; }

class PrintPageTabsTest : public PrintPageFrameTest,
                          public ::testing::WithParamInterface<TabCase> {};

// The features must be set before OpenPage, because the page decides which buttons to show when it
// opens.
TEST_P(PrintPageTabsTest, ShowOnlyTheViewsTheModelHas) {
  const TabCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  OpenPage();
  EXPECT_EQ(TabCaptions(), c.captions);
  // Opening always shows view 1, the parameters, whatever the features are; the bracketed first
  // caption in each case below marks that view.
  EXPECT_EQ(ShownPageGroup(page_), 1u);
  EXPECT_FALSE(Shown(kEnableCheckId));
  EXPECT_FALSE(Shown(kHelpButtonId));
}

const std::u16string kParameterOn = u"[ Parameter ]";
// The buttons fill from the left. With quality and job but no colour, "Druckjob" moves to the
// third button; with job alone it moves to the second. With the label design flag and no colour,
// all four buttons are hidden.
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

// With the label design flag the quality button is shown with an empty caption but disabled. The
// colour button still opens view 3.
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
  // 2 is quality, 3 colour and 4 job.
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
  // The block keeps the chosen view, which is how the choice survives leaving the page and coming
  // back.
  EXPECT_EQ(block_.wDruckenAnzeigeMode, c.view);
  EXPECT_EQ(Text(c.tab), u"[ " + c.caption + u" ]");
  // Only the tab of the shown view is bracketed, so the parameter caption loses its brackets once
  // another tab is chosen.
  EXPECT_EQ(Text(IDC_PRINT_TAB_PARAMETERS), u"Parameter");
  LeaveAndReturn();
  EXPECT_EQ(ShownPageGroup(page_), c.view);
  EXPECT_EQ(Text(c.tab), u"[ " + c.caption + u" ]");
}

// The view number follows the feature, not the button. The job view is 4 whether its button is the
// fourth, third or second.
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

// With quality alone the fourth button is hidden. Clicking it changes neither the view, the
// brackets nor the block's wSchalter.
TEST_F(PrintPageFrameTest, ATabWithoutAViewDoesNothing) {
  block_.dwDocFeatures = DOC_FEATURE_QUALITY;
  OpenPage();
  Click(IDC_PRINT_TAB_4);
  EXPECT_EQ(ShownPageGroup(page_), 1u);
  EXPECT_EQ(Text(IDC_PRINT_TAB_PARAMETERS), kParameterOn);
  EXPECT_EQ(block_.wSchalter, 1);
}

TEST_F(PrintPageFrameTest, TheEnglishSheetShowsEnglishCaptionsAndTitle) {
  // Set before OpenPage so that the captions are loaded with the English offset.
  block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
  OpenPage();
  EXPECT_EQ(TabCaptions(),
            (std::vector<std::optional<std::u16string>>{u"[ Parameters ]", u"Print Quality",
                                                        u"Color Printing", u"Print Job"}));
  xjuitest::RecordingSheet recorder;
  PROPSHEETUI_INFO info = recorder.Info(PROPSHEETUI_REASON_INIT, 0);
  // Adding the page through a recording sheet returns 1 and makes exactly one call. Its title is
  // the English "Print", and its dialog procedure and template are the ones OpenPage uses.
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
  // Only switching tabs is not a change, so Apply writes no PrivateDevmode value and the change
  // count stays 0.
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
  // StoredField reads the stored DEVMODE at dwContrast's byte offset, sizeof(DWORD) bytes wide.
  // Here it must be 150, typed in view 1 and applied from view 4.
  EXPECT_EQ(StoredField(offsetof(XJ_DEVMODE, dwContrast), sizeof(DWORD)), 150u);
}

// A user without the right to manage documents sees every view, and changes nothing in any.
class PrintPageRightsTest : public PrintPageFrameTest, public ::testing::WithParamInterface<int> {};

// A rights value of 0 means no right at all. It is set before OpenPage because the page reads the
// rights when it opens.
TEST_P(PrintPageRightsTest, EveryViewIsReadOnlyWithoutTheRight) {
  block_.dwBerechtigung = 0;
  OpenPage();
  Click(GetParam());
  // The third edit field and the first two lists serve every view, the limit box too.
  for (const int id : {IDC_EDIT_OPTIONEN_1 + 2, IDC_COMBO_DATEN_1, IDC_COMBO_DATEN_1 + 1, 6261}) {
    // A control not shown in the clicked view is skipped, so a view that lacks one of these ids
    // does not fail.
    if (Shown(id)) {
      EXPECT_FALSE(Enabled(id)) << "control " << id;
    }
  }
}

// One run for each tab button, each starting from a freshly opened page.
INSTANTIATE_TEST_SUITE_P(Tabs, PrintPageRightsTest, ::testing::ValuesIn(kTabs));

// A printer and DEVMODE under which every view's own rules enable all its values: the photocell's
// PWM value sent, a ribbon colour in photo mode with the colour optimisation, and the job mode.
class ReadOnlyPageTest : public PrintPageFrameTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PrintPageFrameTest::SetUp());
    // These flags are set before OpenPage so that every conditional value is enabled on opening.
    // ReopenTest later clears three of them to start with those values disabled.
    block_.dwDocFeatures = kPrintPageFeatures | DOC_FEATURE_PHOTOCELL_PWM;
    devmode_.wEtikettenLSEnable = 1;
    devmode_.wFarbband = 1;
    devmode_.wDruckmodus = 2;
    devmode_.bKeineFarboptimierung = 0;
    devmode_.dwFlags |= PDMFLAG_JOBDRUCK;
  }

  // The edits and lists of the page that are shown and not read-only, by id.
  std::vector<int> ShownValueControls() const {
    std::vector<int> ids;
    // Scans the ids from kFirstValueControlId up to, but not including, IDC_PRINT_COPIES_LABEL_1.
    // Ids that have no control or are hidden are skipped.
    for (int id = kFirstValueControlId; id < IDC_PRINT_COPIES_LABEL_1; ++id) {
      const HWND control = GetDlgItem(page_, id);
      if (control == nullptr || !Shown(id)) continue;
      const xjsim::ui::WindowState state = xjsim::ui::StateOf(control);
      // A read-only edit only shows a value, so it is left out. Statics and buttons are left out
      // by their class.
      const bool edit = state.className == u"Edit" && (state.style & ES_READONLY) == 0;
      if (edit || state.className == u"ComboBox") ids.push_back(id);
    }
    return ids;
  }
};

class ReadOnlyViewTest : public ReadOnlyPageTest, public ::testing::WithParamInterface<int> {};

TEST_P(ReadOnlyViewTest, EveryValueIsDisabledWithoutTheRight) {
  block_.dwBerechtigung = 0;
  OpenPage();
  Click(GetParam());
  const std::vector<int> values = ShownValueControls();
  // Guards against an empty scan, which would let the loop below pass without checking anything.
  EXPECT_FALSE(values.empty());
  for (const int id : values) EXPECT_FALSE(Enabled(id)) << "control " << id;
}

INSTANTIATE_TEST_SUITE_P(Tabs, ReadOnlyViewTest, ::testing::ValuesIn(kTabs));

// A list whose handler enables other values, told of a choice by the program (the user cannot
// choose in it): the values stay disabled for a user who may only look.
struct ReopenCase {
  const char* name;
  int tab;
  int list;
  int choice;
  int value;  // the control the list's handler enables
};
void PrintTo(const ReopenCase& c, std::ostream* out) { *out << c.name; }

class ReopenTest : public ReadOnlyPageTest, public ::testing::WithParamInterface<ReopenCase> {};

TEST_P(ReopenTest, AHandlerReopensNoValue) {
  const ReopenCase& c = GetParam();
  block_.dwBerechtigung = 0;
  // These undo three of the SetUp flags, so the values tied to them start disabled.
  devmode_.wEtikettenLSEnable = 0;
  devmode_.bKeineFarboptimierung = 1;
  devmode_.dwFlags &= ~PDMFLAG_JOBDRUCK;
  OpenPage();
  Click(c.tab);
  // CB_SETCURSEL does not notify the parent, so the test sends the CBN_SELENDOK command itself, as
  // the program would.
  SendDlgItemMessageW(page_, c.list, CB_SETCURSEL, static_cast<WPARAM>(c.choice), 0);
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(c.list, CBN_SELENDOK),
               reinterpret_cast<LPARAM>(GetDlgItem(page_, c.list)));
  EXPECT_FALSE(Enabled(c.value));
}

// Each choice matches a SetUp setting: 1 for the photocell sent, 0 for optimised colour and 1 for
// job mode. Each is the setting under which the value would otherwise be enabled.
INSTANTIATE_TEST_SUITE_P(Lists, ReopenTest,
                         ::testing::Values(ReopenCase{.name = "PhotocellSent",
                                                      .tab = IDC_PRINT_TAB_PARAMETERS,
                                                      .list = IDC_PRINT_LIST_9,
                                                      .choice = 1,
                                                      .value = IDC_PRINT_PWM_EDIT},
                                           ReopenCase{.name = "ColourOptimised",
                                                      .tab = IDC_PRINT_TAB_3,
                                                      .list = IDC_PRINT_OPTIMISATION_LIST,
                                                      .choice = 0,
                                                      .value = IDC_PRINT_CHANNEL_LIST},
                                           ReopenCase{.name = "JobMode",
                                                      .tab = IDC_PRINT_TAB_4,
                                                      .list = IDC_COMBO_DATEN_1,
                                                      .choice = 1,
                                                      .value = IDC_PRINT_COPIES_EDIT_1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The values that the views enable by their own rules: what the user does in one and what Apply
// stores for a user with the right to manage documents.
struct OwnRuleValueCase {
  const char* name;
  int tab;
  int control;
  int pick;              // the entry chosen in a list; -1 for an edit
  std::u16string typed;  // the text typed into an edit
  // The byte offset of the value inside XJ_DEVMODE. storedWidth, 2 or 4, is how many bytes
  // StoredField reads there.
  size_t storedAt;
  size_t storedWidth;
  DWORD stored;
};
void PrintTo(const OwnRuleValueCase& c, std::ostream* out) { *out << c.name; }

class OwnRuleValueTest : public ReadOnlyPageTest,
                         public ::testing::WithParamInterface<OwnRuleValueCase> {
 protected:
  // A pick of 0 or more chooses that list entry and ignores the typed text. A pick of -1 types
  // into the edit instead.
  void Act(const OwnRuleValueCase& c) {
    if (c.pick >= 0)
      Pick(c.control, c.pick);
    else
      Type(c.control, c.typed);
  }
};

TEST_P(OwnRuleValueTest, TheUserWithTheRightChangesIt) {
  const OwnRuleValueCase& c = GetParam();
  OpenPage();
  Click(c.tab);
  ASSERT_TRUE(Shown(c.control));
  EXPECT_TRUE(Enabled(c.control));
  Act(c);
  // Acting must count as a change, or Apply would store nothing, as in
  // ApplyWithoutAChangeStoresNothing.
  EXPECT_GT(Changes(), 0);
  Apply();
  EXPECT_EQ(StoredField(c.storedAt, c.storedWidth), c.stored);
}

// The user cannot act on the value (the scripted user is refused), and Apply stores nothing.
TEST_P(OwnRuleValueTest, WithoutTheRightItIsReadOnly) {
  const OwnRuleValueCase& c = GetParam();
  block_.dwBerechtigung = 0;
  OpenPage();
  Click(c.tab);
  ASSERT_TRUE(Shown(c.control));
  EXPECT_FALSE(Enabled(c.control));
  Act(c);
  // The scripted step is refused with a message that names the control's id.
  expectedScriptErrors_ = {"step 1: " + std::to_string(c.control) + " is disabled"};
  EXPECT_EQ(xjsim::ui::ScriptErrors(), expectedScriptErrors_);
  Apply();
  EXPECT_EQ(Changes(), 0);
  // No PrivateDevmode value is written when nothing changed.
  EXPECT_FALSE(Stored("PrivateDevmode"));
}

// The copies of the pages lie in a row of 2-byte fields, and their edits have consecutive ids.
// Page 10 is entry 9, at id IDC_PRINT_COPIES_EDIT_1 + 9 and offset 9 × 2 = 18.
INSTANTIATE_TEST_SUITE_P(
    Values, OwnRuleValueTest,
    ::testing::Values(OwnRuleValueCase{.name = "PhotocellPwm",
                                       .tab = IDC_PRINT_TAB_PARAMETERS,
                                       .control = IDC_PRINT_PWM_EDIT,
                                       .pick = -1,
                                       .typed = u"40",
                                       .storedAt = offsetof(XJ_DEVMODE, wPWMwertLS),
                                       .storedWidth = 2,
                                       .stored = 40},
                      OwnRuleValueCase{.name = "ColourChannel",
                                       .tab = IDC_PRINT_TAB_3,
                                       .control = IDC_PRINT_CHANNEL_LIST,
                                       .pick = 3,
                                       .typed = u"",
                                       .storedAt = offsetof(XJ_DEVMODE, wFarbkanal),
                                       .storedWidth = 2,
                                       .stored = 3},
                      OwnRuleValueCase{.name = "NoColourOptimisation",
                                       .tab = IDC_PRINT_TAB_3,
                                       .control = IDC_PRINT_OPTIMISATION_LIST,
                                       .pick = 1,
                                       .typed = u"",
                                       .storedAt = offsetof(XJ_DEVMODE, bKeineFarboptimierung),
                                       .storedWidth = 4,
                                       .stored = 1},
                      OwnRuleValueCase{.name = "CopiesOfPage1",
                                       .tab = IDC_PRINT_TAB_4,
                                       .control = IDC_PRINT_COPIES_EDIT_1,
                                       .pick = -1,
                                       .typed = u"7",
                                       .storedAt = offsetof(XJ_DEVMODE, wKopienProSeite),
                                       .storedWidth = 2,
                                       .stored = 7},
                      OwnRuleValueCase{.name = "CopiesOfPage10",
                                       .tab = IDC_PRINT_TAB_4,
                                       .control = IDC_PRINT_COPIES_EDIT_1 + 9,
                                       .pick = -1,
                                       .typed = u"12",
                                       .storedAt = offsetof(XJ_DEVMODE, wKopienProSeite) + 18,
                                       .storedWidth = 2,
                                       .stored = 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintPageFrameTest, WithoutTheStateBlockOnlyTheFirstTabIsOffered) {
  // Set before OpenPage so the page opens without any state block.
  param_.pOEMUserData = nullptr;
  OpenPage();
  // Without the block the first caption is also shown without brackets.
  EXPECT_EQ(TabCaptions(), (std::vector<std::optional<std::u16string>>{
                               u"Parameter", std::nullopt, std::nullopt, std::nullopt}));
}

}  // namespace
