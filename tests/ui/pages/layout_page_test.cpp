// The layout and size page of the built plug-in (its template and string table) on a printer of
// the simulated system: the title, which controls each model shows and enables, the layout
// group's values into the private DEVMODE, the size group's form list, sizes and persistence, the
// orientation handed to the universal driver, and the print server's forms button.
#include "ui/pages/layout/layout_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "pages/page_test_fixture.h"
#include "pages/recording_driver_ui.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/resource_strings.h"
#include "settings/models/doc_features.h"
#include "settings/records/printer_records.h"
#include "settings/stored/stored_values.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

using xjuitest::RecordingDriverUi;

// The feature bits of the installed XJ T400 model as the tests hand them to the page. Cases build
// their own sets by adding bits to it or masking bits out of it, which shows or hides and enables
// or disables the rows of the layout group.
constexpr DWORD kT400Features = DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR | DOC_FEATURE_ALIGN |
                                DOC_FEATURE_ROTATE_STEPS | DOC_FEATURE_QUALITY;
// The universal driver's form names (its GPD's paper sizes) and the printer's spooler form.
const char16_t* const kFormNames[] = {u"Label 100 x 60 mm", u"A4", u"User-defined size",
                                      u"Label 80 x 50 mm"};

// Fixture that assembles the OEMCUIPPARAM the page's dialog procedure receives: an opened printer
// with two extra spooler forms, the document UI block, the private and public DEVMODEs, and the
// driver's two option items. Tests change fields of block_ or devmode_ before OpenPage. param_
// holds pointers to these members, so such changes reach the page.
class LayoutPageTest : public xjuitest::PageTest<IDD_LAYOUT_PAGE> {
 protected:
  // The order matters: the printer and its forms must exist before FormId runs. FormId looks the
  // label form up in the spooler list and records a failure if it is absent.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
    InstallPrinter("Label", "XJ T400",
                   {xjsettest::ModelFile("XJT400.GPD"), xjsettest::ModelFile("XJT400.XML")});
    // Spooler form sizes are in thousandths of a millimetre, so 100000 x 60000 is 100 x 60 mm. The
    // DEVMODE sizes below use tenths for the same form: 1000 x 600.
    ASSERT_EQ(xjsim::AddForm({"Label 100 x 60 mm", 100000, 60000}), 0u);
    ASSERT_EQ(xjsim::AddForm({"Label 80 x 50 mm", 80000, 50000}), 0u);

    // Offset 0 picks the string table whose texts the German title and label expectations below
    // are written against.
    block_.dwSprachOffset = 0;
    block_.dwDocFeatures = kT400Features;
    block_.dwBerechtigung = kRightsFull;
    // The title cases vary this value between 0x2 and 0; every other test keeps 0x2.
    block_.dwDeviceOptions = 0x2;
    block_.wDpi = 96;
    block_.wTextX = 24;
    block_.wEditX = 168;
    block_.wComboW = 158;
    // The recording driver UI catches the page's calls back into the universal driver; the
    // orientation test reads its updated list.
    block_.pOEMDriverUI = &driverUi_;
    SetDevmodeDefaults(&devmode_, kT400Features);
    devmode_.wDruckmodus = 1;
    // The private DEVMODE stores the form id as a DWORD, the public one as a SHORT. Both get the
    // same 1-based spooler position.
    const SHORT labelForm = FormId("Label 100 x 60 mm");
    devmode_.dmPaperSize = static_cast<DWORD>(labelForm);
    devmode_.dmPaperWidth = 1000;
    devmode_.dmPaperLength = 600;
    // The public DEVMODE mirrors the private one: same form, portrait orientation, 1000 x 600
    // tenths of a millimetre.
    publicDm_.dmSize = sizeof publicDm_;
    publicDm_.dmPaperSize = labelForm;
    publicDm_.dmOrientation = 1;
    publicDm_.dmPaperWidth = 1000;
    publicDm_.dmPaperLength = 600;
    // sizeof of the literal includes its terminator, so the 17 characters and the zero (36 bytes)
    // land in dmFormName.
    std::memcpy(publicDm_.dmFormName, u"Label 100 x 60 mm", sizeof u"Label 100 x 60 mm");
    // The option items must be filled before param_ points at them, because pDrvOptItems and
    // cDrvOptItems are taken from items_ right after.
    SetUpItems();
    param_.cbSize = sizeof param_;
    param_.hPrinter = Open(u"Label", PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hModule = module_;
    // The sheet's own heap, as the universal driver makes it: the page's relabelled form names
    // live in it until the sheet goes.
    heap_ = HeapCreate(0, 0, 0);
    // An ASSERT in SetUp ends the test here. heap_ then stays null, and TearDown skips
    // HeapDestroy.
    ASSERT_NE(heap_, nullptr);
    param_.hOEMHeap = heap_;
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &devmode_;
    param_.pOEMUserData = &block_;
    // items_[0] is the orientation item and items_[1] the form item. The tests read their Sel and
    // OPTIF_CHANGED flags after Apply.
    param_.pDrvOptItems = items_;
    param_.cDrvOptItems = std::size(items_);
  }

  // The base TearDown runs first, so the page is gone before the heap that holds its relabelled
  // form names is destroyed.
  void TearDown() override {
    PageTest::TearDown();
    if (heap_ != nullptr) HeapDestroy(heap_);
  }

  // The form id of a spooler form: its 1-based position.
  static SHORT FormId(const std::string& name) {
    std::vector<xjsim::Form> forms;
    // The position is 1-based over the whole spooler list. Adding the two label forms in SetUp
    // therefore fixes their ids for the run.
    EXPECT_EQ(xjsim::ListForms(forms), 0u);
    for (size_t i = 0; i < forms.size(); ++i) {
      if (forms[i].name == name) return static_cast<SHORT>(i + 1);
    }
    // An unknown name records a failure and yields 0, which no form gets, because positions start
    // at 1.
    ADD_FAILURE() << name;
    return 0;
  }

  // The form item's option texts point into formTexts_. Those strings are fixture members so the
  // pointers stay valid while the page uses them.
  void SetUpItems() {
    for (size_t i = 0; i < std::size(kFormNames); ++i) {
      formTexts_[i] = kFormNames[i];
      formParams_[i].cbSize = sizeof(OPTPARAM);
      formParams_[i].pData = formTexts_[i].data();
    }
    // Four options give indices 0 to 3. Index 3 is "Label 80 x 50 mm", which is the Sel the
    // spooler form test expects.
    formType_.Count = std::size(kFormNames);
    formType_.pOptParam = formParams_;
    // The orientation item only needs a count of two; it has no option parameters.
    orientationType_.Count = 2;
    items_[0].cbSize = sizeof(OPTITEM);
    items_[0].DMPubID = DMPUB_ORIENTATION;
    items_[0].pOptType = &orientationType_;
    items_[1].cbSize = sizeof(OPTITEM);
    items_[1].DMPubID = DMPUB_FORMNAME;
    items_[1].pOptType = &formType_;
  }

  // Creates the page as the sheet does and shows it.
  void OpenPage() {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.pszTemplate = MAKEINTRESOURCEW(IDD_LAYOUT_PAGE);
    page.pfnDlgProc = LayoutProc;
    // The page gets everything through lParam, so all fixture changes must be made before this
    // call.
    page.lParam = reinterpret_cast<LPARAM>(&param_);
    CreatePage(page);
  }
  // The page opens on the layout group; the size group appears only after its switch button is
  // clicked.
  void ShowSizeGroup() { Click(IDC_LAYOUT_TAB_SIZE); }
  // The tests read the DEVMODEs only after this notification, since the angle test shows that
  // typing alone leaves them unchanged.
  void Apply() { Notify(PSN_APPLY); }

  // pPrinterName points into this string. The spooler form test replaces it and re-points param_
  // so the pointer never dangles.
  std::u16string name_ = u"Label";
  RecordingDriverUi driverUi_;
  DOCUMENT_UI block_{};
  XJ_DEVMODE devmode_{};
  DEVMODEW publicDm_{};
  std::u16string formTexts_[std::size(kFormNames)];
  OPTPARAM formParams_[std::size(kFormNames)]{};
  OPTTYPE formType_{};
  OPTTYPE orientationType_{};
  OPTITEM items_[2]{};
  HANDLE heap_ = nullptr;
  OEMCUIPPARAM param_{};
};

// ---------------------------------------------------------------------------
// Title

struct TitleCase {
  const char* name;
  DWORD features;
  DWORD deviceOptions;
  const char16_t* title;
};
// Lets gtest print a failing case by its name instead of by raw bytes.
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class LayoutTitleTest : public LayoutPageTest, public ::testing::WithParamInterface<TitleCase> {};

// AddLayoutPage must add exactly one page through the recording sheet and return 1. The title it
// picks depends on the feature bits and device options of each case.
TEST_P(LayoutTitleTest, NamesWhatThePageOffers) {
  const TitleCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  block_.dwDeviceOptions = c.deviceOptions;
  xjuitest::RecordingSheet recorder;
  // The sheet is driven with the INIT reason, the call in which pages are added.
  PROPSHEETUI_INFO info = recorder.Info(PROPSHEETUI_REASON_INIT, 0);
  EXPECT_EQ(AddLayoutPage(&info, &param_, FALSE), 1);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(recorder.calls[0].title, c.title);
  EXPECT_EQ(recorder.calls[0].page.pfnDlgProc, LayoutProc);
  EXPECT_EQ(recorder.calls[0].page.pszTemplate, MAKEINTRESOURCEW(IDD_LAYOUT_PAGE));
}

// The label design application gets "Layout". Rotation with 0x2 gets "Layout - Größe". Alignment
// with device options 0, and a model that only has quality, both get "Größe".
INSTANTIATE_TEST_SUITE_P(
    Models, LayoutTitleTest,
    ::testing::Values(
        TitleCase{"LabelDesignApplication", kT400Features | DOC_FEATURE_EKOFFICE, 0x2, u"Layout"},
        TitleCase{"RotatesWithDeviceOptions", DOC_FEATURE_ROTATE, 0x2, u"Layout - Größe"},
        TitleCase{"AlignsWithoutDeviceOptions", DOC_FEATURE_ALIGN, 0, u"Größe"},
        TitleCase{"NeitherRotatesNorMirrorsNorAligns", DOC_FEATURE_QUALITY, 0x2, u"Größe"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Layout group: visibility and enabling per model

struct VisibilityCase {
  const char* name;
  DWORD features;
  DWORD flags = 0;  // private dwFlags
  WORD ribbon = 0;  // wFarbband
  DWORD rights = kRightsFull;
  DWORD transmit = 0;  // dwTransmitParameter
  // Ids listed here must be hidden. Ids in disabled must be shown but disabled; every other layout
  // control must be shown and enabled.
  std::vector<int> hidden = {};
  std::vector<int> disabled = {};
};
void PrintTo(const VisibilityCase& c, std::ostream* out) { *out << c.name; }

class LayoutVisibilityTest : public LayoutPageTest,
                             public ::testing::WithParamInterface<VisibilityCase> {};

// Every control of the layout group, shown and enabled unless the case says otherwise.
const int kLayoutControls[] = {
    IDC_LAYOUT_ROW1_LABEL,       IDC_LAYOUT_ROTATE_COMBO, IDC_LAYOUT_ROW2_LABEL,
    IDC_LAYOUT_FLIP_COMBO,       IDC_LAYOUT_ROW3_LABEL,   IDC_LAYOUT_ALIGN_COMBO,
    IDC_LAYOUT_ROW4_LABEL,       IDC_LAYOUT_ROW4_COMBO,   IDC_LAYOUT_ROW5_LABEL,
    IDC_LAYOUT_FREE_ANGLE_COMBO, IDC_LAYOUT_ROW6_LABEL,   IDC_LAYOUT_ROW6_COMBO};

TEST_P(LayoutVisibilityTest, ShowsAndEnablesWhatTheModelOffers) {
  const VisibilityCase& c = GetParam();
  block_.dwDocFeatures = c.features;
  block_.dwBerechtigung = c.rights;
  block_.dwTransmitParameter = c.transmit;
  devmode_.dwFlags = c.flags;
  devmode_.wFarbband = c.ribbon;
  OpenPage();
  // A hidden control's enabled state is not asserted, so a case lists a hidden row only in hidden.
  for (const int id : kLayoutControls) {
    const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), id) != c.hidden.end();
    const bool disabled = std::find(c.disabled.begin(), c.disabled.end(), id) != c.disabled.end();
    EXPECT_EQ(Shown(id), !hidden) << id;
    if (!hidden) {
      EXPECT_EQ(Enabled(id), !disabled) << id;
    }
  }
  // While the layout group is up, the size group's controls stay hidden, whatever the model.
  for (const int id : {IDC_LAYOUT_FORM_COMBO, IDC_LAYOUT_SIZE_MANAGEMENT_COMBO,
                       IDC_LAYOUT_FORMS_BUTTON, IDC_LAYOUT_WIDTH_EDIT})
    EXPECT_FALSE(Shown(id)) << "size group control " << id;
}

constexpr int kRow4[] = {IDC_LAYOUT_ROW4_LABEL, IDC_LAYOUT_ROW4_COMBO};
// Without alignment, steps or quality, rows 5 and 6 are hidden and row 3 is disabled. The label
// design application hides rows 4 and 5. A missing rights bit or a transmit value of 2 disables
// all twelve controls; the two iterator-pair initialisers build that list from kLayoutControls.
INSTANTIATE_TEST_SUITE_P(
    Models, LayoutVisibilityTest,
    ::testing::Values(
        VisibilityCase{.name = "EveryFeature", .features = kT400Features},
        VisibilityCase{.name = "NoAlignmentNoStepsNoQuality",
                       .features = DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR,
                       .hidden = {IDC_LAYOUT_ROW5_LABEL, IDC_LAYOUT_FREE_ANGLE_COMBO,
                                  IDC_LAYOUT_ROW6_LABEL, IDC_LAYOUT_ROW6_COMBO},
                       .disabled = {IDC_LAYOUT_ROW3_LABEL, IDC_LAYOUT_ALIGN_COMBO}},
        VisibilityCase{.name = "NeitherRotationNorMirror",
                       .features = kT400Features & ~(DOC_FEATURE_ROTATE | DOC_FEATURE_MIRROR),
                       .disabled = {IDC_LAYOUT_ROW1_LABEL, IDC_LAYOUT_ROTATE_COMBO,
                                    IDC_LAYOUT_ROW2_LABEL, IDC_LAYOUT_FLIP_COMBO}},
        VisibilityCase{.name = "MultiTrackFixesRotationAndMirror",
                       .features = kT400Features,
                       .flags = PDMFLAG_MULTICOL,
                       .disabled = {IDC_LAYOUT_ROW1_LABEL, IDC_LAYOUT_ROTATE_COMBO,
                                    IDC_LAYOUT_ROW2_LABEL, IDC_LAYOUT_FLIP_COMBO}},
        VisibilityCase{.name = "ColourRibbonFixesInversePrint",
                       .features = kT400Features | DOC_FEATURE_COLORPRINT,
                       .ribbon = 1,
                       .disabled = {kRow4[0], kRow4[1]}},
        VisibilityCase{.name = "LabelDesignApplication",
                       .features = kT400Features | DOC_FEATURE_EKOFFICE,
                       .hidden = {IDC_LAYOUT_ROW4_LABEL, IDC_LAYOUT_ROW4_COMBO,
                                  IDC_LAYOUT_ROW5_LABEL, IDC_LAYOUT_FREE_ANGLE_COMBO}},
        VisibilityCase{.name = "NoRightToManageDocuments",
                       .features = kT400Features,
                       .rights = kRightPrint,
                       .disabled = {kLayoutControls, kLayoutControls + std::size(kLayoutControls)}},
        VisibilityCase{
            .name = "PrinterWithoutParameters",
            .features = kT400Features,
            .transmit = 2,
            .disabled = {kLayoutControls, kLayoutControls + std::size(kLayoutControls)}}),
    [](const auto& info) { return std::string(info.param.name); });

// For the label design application both switch buttons are hidden. UpdateWindow forces a paint so
// that any drawing reaches the event log, and no logged line may contain "2106".
TEST_F(LayoutPageTest, TheLabelDesignApplicationGetsNoSwitchButtonsAndNoPicture) {
  block_.dwDocFeatures = kT400Features | DOC_FEATURE_EKOFFICE;
  OpenPage();
  EXPECT_FALSE(Shown(IDC_LAYOUT_TAB_LAYOUT));
  EXPECT_FALSE(Shown(IDC_LAYOUT_TAB_SIZE));
  UpdateWindow(page_);
  for (const std::string& line : xjsim::ui::Events())
    EXPECT_EQ(line.find("2106"), std::string::npos) << line;
}

// The rotate-steps row moves up only into a row that is hidden: a colour printer with a ribbon
// keeps its inverse-print row (disabled), and the steps row stays below it.
TEST_F(LayoutPageTest, TheStepsRowMovesUpOnlyOverAHiddenRow) {
  block_.dwDocFeatures = kT400Features | DOC_FEATURE_COLORPRINT;
  devmode_.wFarbband = 1;
  OpenPage();
  ASSERT_TRUE(Shown(IDC_LAYOUT_ROW4_COMBO));
  EXPECT_FALSE(Enabled(IDC_LAYOUT_ROW4_COMBO));
  // The rectangles come from the simulated UI's state for each control. A larger top means the
  // steps combo sits below the disabled inverse-print combo rather than in its row.
  const RECT inverse = xjsim::ui::StateOf(GetDlgItem(page_, IDC_LAYOUT_ROW4_COMBO)).rect;
  const RECT steps = xjsim::ui::StateOf(GetDlgItem(page_, IDC_LAYOUT_ROW6_COMBO)).rect;
  EXPECT_GT(steps.top, inverse.top) << "not in the inverse-print row";
}

// ---------------------------------------------------------------------------
// Layout group: values into the private DEVMODE

TEST_F(LayoutPageTest, AnAngleBeyond360IsOnlyAChangeWhileTypingAnd360OnApply) {
  // The test starts with this flag set in the private DEVMODE. Typing 400 then stays in the edit
  // and counts as a change without touching dwWinkel, and Apply limits both angle fields to 360.
  devmode_.dwFlags |= PDMFLAG_DREHEN;
  OpenPage();
  Type(IDC_LAYOUT_ANGLE_EDIT, u"400");
  EXPECT_EQ(Text(IDC_LAYOUT_ANGLE_EDIT), u"400") << "typing is not interrupted";
  EXPECT_EQ(devmode_.dwWinkel, 0u);
  EXPECT_GT(Changes(), 0);
  Apply();
  EXPECT_EQ(devmode_.dwWinkel, 360u);
  EXPECT_EQ(devmode_.dwDlgWinkel, 360u) << "the copy at byte 268";
}

// Index 2 of the free-angle combo sets both flags and enables the angle edit. Index 0 clears both
// and disables it, and the second Apply shows that a later pick overwrites what the first stored.
TEST_F(LayoutPageTest, FreeAngleRotationWithoutFormatSetsBothBitsAndNoClearsThem) {
  OpenPage();
  Pick(IDC_LAYOUT_FREE_ANGLE_COMBO, 2);
  EXPECT_TRUE(Enabled(IDC_LAYOUT_ANGLE_EDIT));
  Apply();
  EXPECT_EQ(devmode_.dwFlags & (PDMFLAG_DREHEN | PDMFLAG_DREHEN_OHNE_FORMAT),
            PDMFLAG_DREHEN | PDMFLAG_DREHEN_OHNE_FORMAT);
  Pick(IDC_LAYOUT_FREE_ANGLE_COMBO, 0);
  EXPECT_FALSE(Enabled(IDC_LAYOUT_ANGLE_EDIT));
  Apply();
  EXPECT_EQ(devmode_.dwFlags & (PDMFLAG_DREHEN | PDMFLAG_DREHEN_OHNE_FORMAT), 0u);
}

// Each pick is a change, so Apply reads every combo. Index 1 sets the rotated, mirrored and
// inverse flags; steps index 3 gives 3 and alignment index 2 gives 2.
TEST_F(LayoutPageTest, RotationMirrorInverseAndStepsReachTheirFields) {
  OpenPage();
  Pick(IDC_LAYOUT_ROTATE_COMBO, 1);
  Pick(IDC_LAYOUT_FLIP_COMBO, 1);
  Pick(IDC_LAYOUT_ROW4_COMBO, 1);
  Pick(IDC_LAYOUT_ROW6_COMBO, 3);
  Pick(IDC_LAYOUT_ALIGN_COMBO, 2);
  Apply();
  EXPECT_EQ(devmode_.dwFlags & (PDMFLAG_ROTATED | PDMFLAG_MIRRORED | PDMFLAG_INVERS),
            PDMFLAG_ROTATED | PDMFLAG_MIRRORED | PDMFLAG_INVERS);
  EXPECT_EQ(devmode_.wRotate90Steps, 3);
  EXPECT_EQ(devmode_.dwAusrichtung, 2u);
}

// With the centre-only alignment feature, the "EkOffice" printer data holds a raw ETIKORA_PARAM as
// REG_BINARY. After Apply the DEVMODE keeps 2, while the stored record gets 1; its size must still
// equal the struct's for the byte copy back.
TEST_F(LayoutPageTest, AModelThatOnlyCentresStoresCentreInTheLabelSoftwareRecord) {
  block_.dwDocFeatures |= DOC_FEATURE_ALIGN_CENTER;
  ETIKORA_PARAM record{};
  record.dwAusrichtung = 0;
  SetData("Label", "EkOffice", REG_BINARY,
          std::vector<BYTE>(reinterpret_cast<BYTE*>(&record),
                            reinterpret_cast<BYTE*>(&record) + sizeof record));
  OpenPage();
  Pick(IDC_LAYOUT_ALIGN_COMBO, 2);
  Apply();
  EXPECT_EQ(devmode_.dwAusrichtung, 2u) << "the DEVMODE keeps the choice";
  xjsim::RegistryValue stored;
  ASSERT_EQ(xjsim::ReadPrinterDataValue("Label", "EkOffice", stored), 0u);
  ASSERT_EQ(stored.data.size(), sizeof(ETIKORA_PARAM));
  ETIKORA_PARAM read{};
  std::memcpy(&read, stored.data.data(), sizeof read);
  EXPECT_EQ(read.dwAusrichtung, 1u);
}

TEST_F(LayoutPageTest, NothingIsReadWithoutAChange) {
  OpenPage();
  // The flag is changed behind the open page. Apply without any pick leaves it set, so the page
  // writes only fields it saw change.
  devmode_.dwFlags |= PDMFLAG_ROTATED;  // the combo still shows "No"
  Apply();
  EXPECT_NE(devmode_.dwFlags & PDMFLAG_ROTATED, 0u);
}

// ---------------------------------------------------------------------------
// Size group

TEST_F(LayoutPageTest, TheSizeGroupListsTheFormsAndShowsTheSize) {
  // The size group reuses the row labels with new texts and hides the layout combos. The form
  // combo shows the label form chosen in SetUp, and the width stays read-only for a spooler form.
  OpenPage();
  ShowSizeGroup();
  EXPECT_TRUE(Shown(IDC_LAYOUT_FORM_COMBO));
  EXPECT_FALSE(Shown(IDC_LAYOUT_ROTATE_COMBO));
  EXPECT_FALSE(Shown(IDC_LAYOUT_ANGLE_UNIT));
  EXPECT_EQ(Text(IDC_LAYOUT_ROW1_LABEL), u"Etikettenformate:");
  EXPECT_EQ(Text(IDC_LAYOUT_ROW4_LABEL), u"Orientierung:");
  EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(page_, IDC_LAYOUT_FORM_COMBO)).text,
            u"Label 100 x 60 mm");
  EXPECT_FALSE(Enabled(IDC_LAYOUT_WIDTH_EDIT)) << "a spooler form's size is fixed";
  EXPECT_FALSE(Shown(IDC_LAYOUT_FIT_COMBO)) << "fit to page is not enabled";
  EXPECT_FALSE(Shown(IDC_LAYOUT_ROW2_LABEL)) << "the size in dots only for comment files";
}

TEST_F(LayoutPageTest, TheUserDefinedFormTakesTheTypedSizeWithTheSizeBits) {
  // The user-defined entry is picked after "EnableUserForm" is set to 1 in the printer data.
  SetData("Label", "EnableUserForm", REG_DWORD, xjsettest::DwordBytes(1));
  OpenPage();
  ShowSizeGroup();
  // Clearing the width first proves the pick refills it from the public DEVMODE: 1000 tenths
  // become "100.0".
  SetDlgItemTextW(page_, IDC_LAYOUT_WIDTH_EDIT, u"");
  PickText(IDC_LAYOUT_FORM_COMBO, u"Benutzerdefiniert");
  EXPECT_TRUE(Enabled(IDC_LAYOUT_WIDTH_EDIT));
  EXPECT_TRUE(Enabled(IDC_LAYOUT_LENGTH_EDIT));
  EXPECT_EQ(Text(IDC_LAYOUT_WIDTH_EDIT), u"100.0") << "the public DEVMODE's size";
  // A comma is accepted as decimal separator: "80,0" mm becomes 800 tenths, and "50.0" becomes
  // 500.
  Type(IDC_LAYOUT_WIDTH_EDIT, u"80,0");
  Type(IDC_LAYOUT_LENGTH_EDIT, u"50.0");
  Apply();
  // 256 is the public user-defined paper size. The low four bits of dmFields (orientation, paper
  // size, length and width) all end up set.
  EXPECT_EQ(devmode_.dmPaperSize, 256u);
  EXPECT_EQ(devmode_.dmPaperWidth, 800);
  EXPECT_EQ(devmode_.dmPaperLength, 500);
  EXPECT_EQ(publicDm_.dmPaperSize, 256);
  EXPECT_EQ(publicDm_.dmPaperWidth, 800);
  EXPECT_EQ(publicDm_.dmFields & 0xF, 0xFu);
}

TEST_F(LayoutPageTest, ALengthBeyondTheSigned16BitFieldIsStoredAs32767) {
  SetData("Label", "EnableUserForm", REG_DWORD, xjsettest::DwordBytes(1));
  OpenPage();
  ShowSizeGroup();
  PickText(IDC_LAYOUT_FORM_COMBO, u"Benutzerdefiniert");
  // 7000.0 mm is 70000 tenths, beyond the signed 16-bit field, so it is clamped to 32767. A plain
  // truncation would give 70000 - 65536 = 4464, which is the 446.4 mm the message rules out.
  Type(IDC_LAYOUT_LENGTH_EDIT, u"7000.0");
  Apply();
  EXPECT_EQ(devmode_.dmPaperLength, 32767) << "never 446.4 mm";
  EXPECT_EQ(publicDm_.dmPaperLength, 32767);
}

// When the user-defined size has an empty form name, showing the size group writes the localised
// text into the public DEVMODE and the combo.
TEST_F(LayoutPageTest, AnEmptyFormNameOfTheUserDefinedSizeBecomesItsText) {
  SetData("Label", "EnableUserForm", REG_DWORD, xjsettest::DwordBytes(1));
  devmode_.dmPaperSize = 256;
  publicDm_.dmPaperSize = 256;
  publicDm_.dmFormName[0] = 0;
  OpenPage();
  ShowSizeGroup();
  EXPECT_EQ(std::u16string(publicDm_.dmFormName), u"Benutzerdefiniert");
  EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(page_, IDC_LAYOUT_FORM_COMBO)).text,
            u"Benutzerdefiniert");
}

struct SpoolerFormCase {
  const char* name;
  const char* printer;  // the sheet's printer
  const char* userKey;  // its per-user key
  bool printerData;     // "FormName" and "TrayFormTable" also in the printer data
};
void PrintTo(const SpoolerFormCase& c, std::ostream* out) { *out << c.name; }

class SpoolerFormTest : public LayoutPageTest,
                        public ::testing::WithParamInterface<SpoolerFormCase> {};

TEST_P(SpoolerFormTest, AChosenFormReachesTheDevmodesTheDriversItemAndTheStoredValues) {
  const SpoolerFormCase& c = GetParam();
  // For the connection case another printer of the same model is added and param_ is pointed at
  // it. name_ keeps the UTF-16 name alive for pPrinterName.
  if (std::string(c.printer) != "Label") {
    AddPrinterOf(c.printer, "XJ T400");
    name_ = xjsim::ToUtf16(c.printer);
    param_.pPrinterName = name_.data();
    param_.hPrinter = Open(name_);
  }
  OpenPage();
  ShowSizeGroup();
  // The text "Label 80" is enough here to select the 80 x 50 form, whose fixed size fills both
  // edits.
  PickText(IDC_LAYOUT_FORM_COMBO, u"Label 80");
  EXPECT_EQ(Text(IDC_LAYOUT_WIDTH_EDIT), u"80.0");
  EXPECT_EQ(Text(IDC_LAYOUT_LENGTH_EDIT), u"50.0");
  Apply();
  const SHORT formId = FormId("Label 80 x 50 mm");
  EXPECT_EQ(devmode_.dmPaperSize, static_cast<DWORD>(formId));
  EXPECT_EQ(devmode_.dmPaperWidth, 800);
  EXPECT_EQ(devmode_.dmPaperLength, 500);
  EXPECT_EQ(publicDm_.dmPaperSize, formId);
  EXPECT_EQ(std::u16string(publicDm_.dmFormName), u"Label 80 x 50 mm");
  EXPECT_EQ(std::u16string(block_.szFormName), u"Label 80 x 50 mm");
  // Sel 3 is the index of "Label 80 x 50 mm" in kFormNames, the driver item's own list, not its
  // spooler id.
  EXPECT_EQ(items_[1].Sel, 3) << "the driver's form item selects the same form";
  EXPECT_NE(items_[1].Flags & OPTIF_CHANGED, 0u);
  // Stored values are compared as hex dumps of the name's UTF-16 bytes. The per-user key always
  // gets FormName, and the printer data gets FormName and TrayFormTable only for the local
  // printer.
  const std::string formName = xjtest::HexDump(xjsettest::TextBytes(u"Label 80 x 50 mm"));
  EXPECT_EQ(UserValue(c.userKey, "FormName"), formName);
  EXPECT_EQ(PrinterValue(c.printer, "FormName"), c.printerData ? formName : "missing");
  EXPECT_EQ(PrinterValue(c.printer, "TrayFormTable") != "missing", c.printerData);
}

// The local printer keeps its values in both places. The server connection keeps them only under
// its per-user key, whose path carries the server name.
INSTANTIATE_TEST_SUITE_P(
    Printers, SpoolerFormTest,
    ::testing::Values(SpoolerFormCase{"LocalPrinter", "Label",
                                      "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label", true},
                      SpoolerFormCase{"PrintServerConnection", "\\\\PRNSRV\\Label",
                                      "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\PRNSRV\\Label",
                                      false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ManagementCase {
  const char* name;
  int selection;  // size management
  DWORD fields;   // the public DEVMODE's paper bits after Apply
};
void PrintTo(const ManagementCase& c, std::ostream* out) { *out << c.name; }

class SizeManagementTest : public LayoutPageTest,
                           public ::testing::WithParamInterface<ManagementCase> {};

TEST_P(SizeManagementTest, DecidesTheSizeBitsOfThePublicDevmode) {
  const ManagementCase& c = GetParam();
  // The paper bits start opposite to the expected result, so each case proves the page set or
  // cleared them. wPrioritaet starts different from the pick so the pick counts as a change, e.g.
  // 0 for selection 1 and 1 for selection 3.
  publicDm_.dmFields = c.fields == 0 ? 0xF : 0;
  devmode_.wPrioritaet = c.selection == 1 ? 0 : 1;  // the pick is a change
  OpenPage();
  ShowSizeGroup();
  Pick(IDC_LAYOUT_SIZE_MANAGEMENT_COMBO, c.selection);
  Apply();
  EXPECT_EQ(devmode_.wPrioritaet, c.selection);
  EXPECT_EQ(publicDm_.dmFields & 0xF, c.fields);
}

// Selections 0 and 4 clear the size bits of the public DEVMODE; selections 1 to 3 set all four.
INSTANTIATE_TEST_SUITE_P(Selections, SizeManagementTest,
                         ::testing::Values(ManagementCase{"ExternalApplication", 0, 0},
                                           ManagementCase{"InternalDriver", 1, 0xF},
                                           ManagementCase{"InternalOnlySize", 2, 0xF},
                                           ManagementCase{"ExternalOnlySize", 3, 0xF},
                                           ManagementCase{"ExternalOld", 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Orientation index 1 makes both DEVMODEs landscape. The first call into the driver UI must update
// DMPUB_ORIENTATION to 1, and the orientation item is marked changed.
TEST_F(LayoutPageTest, ANewOrientationGoesToTheDriversItem) {
  OpenPage();
  ShowSizeGroup();
  Pick(IDC_LAYOUT_ROW4_COMBO, 1);
  Apply();
  EXPECT_EQ(devmode_.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(publicDm_.dmOrientation, DMORIENT_LANDSCAPE);
  ASSERT_FALSE(driverUi_.updated.empty());
  EXPECT_EQ(driverUi_.updated[0], (std::pair<BYTE, LONG>{DMPUB_ORIENTATION, 1}));
  EXPECT_NE(items_[0].Flags & OPTIF_CHANGED, 0u);
}

// The copies edit stays disabled until index 1 of the copies combo. The typed 7 then reaches the
// count along with the copies flag.
TEST_F(LayoutPageTest, TheCopiesFieldFollowsTheCopiesMode) {
  OpenPage();
  ShowSizeGroup();
  EXPECT_FALSE(Enabled(IDC_LAYOUT_COPIES_EDIT));
  Pick(IDC_LAYOUT_COPIES_COMBO, 1);
  EXPECT_TRUE(Enabled(IDC_LAYOUT_COPIES_EDIT));
  Type(IDC_LAYOUT_COPIES_EDIT, u"7");
  Apply();
  EXPECT_NE(devmode_.dwFlags & PDMFLAG_COPIES, 0u);
  EXPECT_EQ(devmode_.dwAnzahlKopien, 7);
}

struct FormsButtonCase {
  const char* name;
  DWORD result;  // the scripted answer of CreateProcessW
};
void PrintTo(const FormsButtonCase& c, std::ostream* out) { *out << c.name; }

class FormsButtonTest : public LayoutPageTest,
                        public ::testing::WithParamInterface<FormsButtonCase> {};

// The system's rundll32 by its full path opens the print server's forms; the page does not wait
// for it, and a failure leaves the page as it was.
TEST_P(FormsButtonTest, StartsThePrintServersFormsWithTheSystemsRundll) {
  // Scripts what the simulated CreateProcessW returns for the click below.
  xjsim::ui::SetCreateProcessResult(GetParam().result);
  OpenPage();
  ShowSizeGroup();
  // Events from opening the page are cleared, so only those of the click are compared.
  xjsim::ui::ClearEvents();
  SendDlgItemMessageW(page_, IDC_LAYOUT_FORMS_BUTTON, BM_CLICK, 0, 0);
  WCHAR system[MAX_PATH] = {};
  ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
  // The event log escapes backslashes, so every backslash of the system directory path appears
  // twice in the expected line.
  std::string escapedApp;
  for (const char c : xjsim::ToUtf8(system) + "\\rundll32.exe") {
    if (c == '\\') escapedApp += '\\';
    escapedApp += c;
  }
  // Exactly one process start is expected: the full path as application and a command line whose
  // inner quotes are escaped the same way.
  const std::vector<std::string> started = {
      "CreateProcessW app=\"" + escapedApp +
      "\" cmd=\"rundll32.exe printui.dll,PrintUIEntry /s /t \\\"0\\\"\" flags=0x4000000"};
  std::vector<std::string> events;
  for (const std::string& line : xjsim::ui::Events()) {
    // rfind with position 0 is a prefix test; only process-start lines are kept.
    if (line.rfind("CreateProcessW", 0) == 0) events.push_back(line);
  }
  EXPECT_EQ(events, started);
  // Both the started and the failed case expect the same unchanged, usable page.
  EXPECT_TRUE(Enabled(IDC_LAYOUT_FORM_COMBO)) << "the page stays usable";
  EXPECT_EQ(Changes(), 0) << "no change of the page";
}

INSTANTIATE_TEST_SUITE_P(Results, FormsButtonTest,
                         ::testing::Values(FormsButtonCase{"Started", ERROR_SUCCESS},
                                           FormsButtonCase{"Failed", ERROR_FILE_NOT_FOUND}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Texts

TEST_F(LayoutPageTest, EveryTextOfThePageExistsInEachLanguage) {
  // Every string id the page loads, from titles and tabs to combo entries.
  const UINT ids[] = {IDS_TITLE_LAYOUT,
                      IDS_TITLE_LAYOUT_SIZE,
                      IDS_TITLE_SIZE,
                      IDS_TAB_LAYOUT,
                      IDS_TAB_SIZE,
                      IDS_ROTATE_LABEL,
                      IDS_FLIP_LABEL,
                      IDS_LABEL_ALIGNMENT,
                      IDS_ALIGN_LEFT,
                      IDS_ALIGN_CENTER,
                      IDS_ALIGN_RIGHT,
                      IDS_NOT_ADJUSTABLE,
                      IDS_INVERSE_PRINT,
                      IDS_STANDARD,
                      IDS_WHITE_ON_BLACK,
                      IDS_ROTATE_ANY_ANGLE,
                      IDS_YES,
                      IDS_NO,
                      IDS_YES_WITHOUT_FORMAT,
                      IDS_ROTATE_90_STEPS,
                      IDS_NO_ROTATION,
                      IDS_ROTATE_90,
                      IDS_ROTATE_180,
                      IDS_ROTATE_270,
                      IDS_LABEL_FORMATS,
                      IDS_PRINT_SERVER,
                      IDS_EDIT_FORMS,
                      IDS_ORIENTATION,
                      IDS_PORTRAIT,
                      IDS_LANDSCAPE,
                      IDS_SIZE_MANAGEMENT,
                      IDS_SIZE_EXTERNAL,
                      IDS_SIZE_INTERNAL,
                      IDS_SIZE_INTERNAL_ONLY_SIZE,
                      IDS_SIZE_EXTERNAL_ONLY_SIZE,
                      IDS_SIZE_EXTERNAL_OLD,
                      IDS_LANDSCAPE_CORRECTION,
                      IDS_NUMBER_OF_COPIES,
                      IDS_COPIES_AUTOMATIC,
                      IDS_COPIES_MANUAL,
                      IDS_FIT_TO_PAGE,
                      IDS_OFF,
                      IDS_ON,
                      IDS_FORM_USER_DEFINED,
                      IDS_TRAY_LABEL_ROLL};
  // Each language's id is the language offset plus the base id, with offset 0 for the base table.
  // LoadStringW returns 0 for a missing string, and the failure message prints the summed id.
  for (const DWORD offset : {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
    for (const UINT id : ids) {
      WCHAR text[260] = {};
      EXPECT_GT(LoadStringW(module_, offset + id, text, 260), 0) << offset + id;
    }
  }
}

}  // namespace
