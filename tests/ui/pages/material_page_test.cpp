// The material and multi-track page of the real plug-in on a simulated system: a printer of a
// sample model, its settings imported, the document sheet's state block and DEVMODE as the common
// UI calls make them; the page opened from the sheet's recorded page and driven by the scripted
// user. Which controls show per feature word, equipment and rights; the material list; the
// multi-track check on a 104.0 mm head; what Apply stores at the record's offsets.
#include "ui/pages/material/material_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "pages/document_sheet_fixture.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/doc_features.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/plugin/plugin_object.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/settings_files/settings_import.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr int kTabMaterial = 6070, kTabColumns = 6075;
constexpr int kCombo1 = 6220, kCombo3 = 6222, kCombo5 = 6224;
constexpr int kEdit2 = 6111, kEdit3 = 6112, kEdit4 = 6113;
constexpr int kTotal = 6334, kLimits = 6265, kLimitFrame = 6261;
constexpr DWORD kT400Features = 0x15E;  // the model's dwDocFeatures: MAT and multi-track
constexpr char kPrinter[] = "Label";
constexpr char16_t kPrinterW[] = u"Label";

// The model's settings file with the given material names and highest material number.
std::string ModelFileWithMaterials(const std::vector<std::string>& names, WORD maxMaterial) {
  std::ifstream model(xjsettest::ModelFile("XJT400.XML"), std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(model)), std::istreambuf_iterator<char>());
  std::string items;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    items += "<Material" + number + ">" + names[i] + "</Material" + number + ">";
  }
  const std::string lastItem = "</Material5>";
  const size_t first = text.find("<Material1>");
  const size_t last = text.find(lastItem);
  const std::string maxItem = "<MaxMaterial>5</MaxMaterial>";
  const size_t max = text.find(maxItem);
  EXPECT_TRUE(first != std::string::npos && last != std::string::npos && max != std::string::npos);
  text.replace(first, last + lastItem.size() - first, items);
  text.replace(text.find(maxItem), maxItem.size(),
               "<MaxMaterial>" + std::to_string(maxMaterial) + "</MaxMaterial>");
  const std::string path = xjtest::MakeTempDir("materials") + "/XJT400.XML";
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

class MaterialPageTest : public xjuitest::DocumentSheetPageTest<IDD_LABEL_PAGE> {
 protected:
  MaterialPageTest() : DocumentSheetPageTest(kPrinterW) {}

  // A printer of the model with its settings file (or the one at xmlPath) imported, as the
  // installation leaves it: the stored private DEVMODE and the material names.
  void Install(const std::string& xmlPath = xjsettest::ModelFile("XJT400.XML")) {
    const std::string folder = xjtest::MakeTempDir("model");
    std::filesystem::copy_file(xmlPath, folder + "/XJT400.XML",
                               std::filesystem::copy_options::overwrite_existing);
    InstallPrinter(kPrinter, "XJ T400",
                   {xjsettest::ModelFile("XJT400.GPD"), folder + "/XJT400.XML"});
    ASSERT_TRUE(ImportPrivateDevmode(Open(kPrinterW, PRINTER_ALL_ACCESS), nullptr, nullptr,
                                     ImportSheet::None, 0, nullptr));
  }

  const xjuitest::RecordedPage* LabelPageCall() const { return PageCall(); }

  // The private DEVMODE that Apply stored as the printer's.
  std::vector<BYTE> Stored() const { return StoredValue("PrivateDevmode"); }
  DWORD StoredField(size_t offset, size_t width) const {
    return xjuitest::FieldAt(Stored(), offset, width);
  }
};

// Record offsets of the private DEVMODE.
constexpr size_t kFlagsAt = 12, kLabelTypeAt = 28, kMaterialAt = 36, kColumnsAt = 40,
                 kLabelWidthAt = 44, kGapWidthAt = 48, kDocumentOffsetAt = 258, kFontAt = 260;

TEST_F(MaterialPageTest, OpensOnTheMaterialGroupOfTheModel) {
  Install();
  OpenSheet();
  OpenPage();
  EXPECT_TRUE(Shown(kTabMaterial));
  EXPECT_EQ(Text(kTabMaterial), u"[ Material ]");
  EXPECT_EQ(Text(kTabColumns), u"Column Printing");
  EXPECT_EQ(Text(6150), u"Labeltype:");
  EXPECT_EQ(Items(kCombo1),
            (std::vector<std::u16string>{u"Adhesive labels", u"Continuous labels"}));
  EXPECT_EQ(Text(6151), u"Gap length:");
  EXPECT_EQ(Text(6152), u"Print material:");
  EXPECT_EQ(Items(kCombo3), (std::vector<std::u16string>{
                                u"Paper, thermal transfer", u"Paper, direct thermal",
                                u"Synthetic film, white", u"Polyester film", u"Textile tape"}));
  EXPECT_EQ(Block()->wLabelAnzeigeMode, 1);
}

// ---------------------------------------------------------------------------
// Controls by feature words, print modules and material count

struct VisibilityCase {
  const char* name;
  DWORD features;
  DWORD deviceOptions = 0;
  WORD maxMaterial = 5;
  std::vector<int> shown = {};
  std::vector<int> hidden = {};
  size_t combo1Items = 0;
  size_t combo3Items = 0;
  size_t combo5Items = 0;
};
void PrintTo(const VisibilityCase& c, std::ostream* out) { *out << c.name; }

class MaterialVisibilityTest : public MaterialPageTest,
                               public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(MaterialVisibilityTest, ShowsWhatTheModelOffers) {
  const VisibilityCase& c = GetParam();
  Install();
  OpenSheet();
  Block()->dwDocFeatures = c.features;
  Block()->dwDeviceOptions = c.deviceOptions;
  Devmode().wMaxMaterial = c.maxMaterial;
  OpenPage();
  for (const int id : c.shown) EXPECT_TRUE(Shown(id)) << id << " shown";
  for (const int id : c.hidden) EXPECT_FALSE(Shown(id)) << id << " hidden";
  EXPECT_EQ(Items(kCombo1).size(), c.combo1Items);
  EXPECT_EQ(Items(kCombo3).size(), c.combo3Items);
  EXPECT_EQ(Items(kCombo5).size(), c.combo5Items);
}

constexpr DWORD CONT = DOC_FEATURE_ONLY_CONTINUOUS, MAT = DOC_FEATURE_MATERIAL,
                MULTI = DOC_FEATURE_MULTICOL, DOCS = DOC_FEATURE_DOCUMENT_LABELS,
                EK = DOC_FEATURE_EKOFFICE;

INSTANTIATE_TEST_SUITE_P(
    Features, MaterialVisibilityTest,
    ::testing::Values(VisibilityCase{.name = "LabelTypesAndMaterials",
                                     .features = MAT | MULTI,
                                     .shown = {kTabMaterial, kTabColumns, 6150, kCombo1, 6151,
                                               kEdit2, 6152, kCombo3, kLimitFrame},
                                     .hidden = {6153, kEdit4, 6154, kCombo5, kEdit3, kTotal},
                                     .combo1Items = 2,
                                     .combo3Items = 5},
                      VisibilityCase{.name = "DocumentPrinting",
                                     .features = MAT | MULTI | DOCS,
                                     .shown = {6153, kEdit4, 6154, kCombo5},
                                     .combo1Items = 3,
                                     .combo3Items = 5,
                                     .combo5Items = 12},
                      // Only continuous material and no material feature: no switch buttons, no
                      // label-type combo and an empty material row.
                      VisibilityCase{.name = "OnlyContinuousWithoutMaterial",
                                     .features = CONT | MULTI,
                                     .shown = {6152, kCombo3},
                                     .hidden = {kTabMaterial, kTabColumns, 6150, kCombo1, 6151,
                                                kEdit2, kLimitFrame}},
                      VisibilityCase{.name = "OnlyContinuousWithMaterial",
                                     .features = CONT | MAT | MULTI,
                                     .shown = {kTabMaterial, 6150, kCombo1},
                                     .hidden = {6151, kEdit2, 6152, kCombo3, kLimitFrame, kLimits},
                                     .combo1Items = 5},
                      VisibilityCase{.name = "PrintModuleHidesTheDocumentRows",
                                     .features = MAT | MULTI | DOCS,
                                     .deviceOptions = 0x10,
                                     .hidden = {6153, kEdit4, 6154, kCombo5},
                                     .combo1Items = 3,
                                     .combo3Items = 5,
                                     .combo5Items = 12},
                      VisibilityCase{.name = "PrintModuleC",
                                     .features = MAT | MULTI | DOCS,
                                     .deviceOptions = 0x20,
                                     .hidden = {6153, kEdit4, 6154, kCombo5},
                                     .combo1Items = 3,
                                     .combo3Items = 5,
                                     .combo5Items = 12},
                      VisibilityCase{.name = "PrintModuleOfTheProductFamily",
                                     .features = MAT | MULTI | DOCS,
                                     .deviceOptions = 0x80,
                                     .hidden = {6153, kEdit4, 6154, kCombo5},
                                     .combo1Items = 3,
                                     .combo3Items = 5,
                                     .combo5Items = 12},
                      VisibilityCase{.name = "LabelDesignApplication",
                                     .features = MAT | MULTI | DOCS | EK,
                                     .shown = {6152, kCombo3},
                                     .hidden = {kTabMaterial, kTabColumns, 6150, kCombo1, 6151,
                                                kEdit2, 6153, kEdit4, 6154, kCombo5},
                                     .combo1Items = 3,
                                     .combo3Items = 5,
                                     .combo5Items = 12},
                      VisibilityCase{.name = "NoMultiTrackNoSwitchButtons",
                                     .features = MAT,
                                     .shown = {6150, kCombo1, 6152, kCombo3},
                                     .hidden = {kTabMaterial, kTabColumns},
                                     .combo1Items = 2,
                                     .combo3Items = 5},
                      VisibilityCase{.name = "NoMaterialChoice",
                                     .features = MAT | MULTI,
                                     .maxMaterial = 0,
                                     .shown = {6150, kCombo1},
                                     .hidden = {6152, kCombo3},
                                     .combo1Items = 2},
                      VisibilityCase{.name = "FontsInTheMaterialRowWithoutMaterials",
                                     .features = MULTI | DOCS,
                                     .maxMaterial = 0,
                                     .shown = {6152, kCombo3},
                                     .hidden = {6154, kCombo5},
                                     .combo1Items = 3,
                                     .combo3Items = 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialPageTest, WithoutTheLabelTypeRowTheMaterialRowMovesUp) {
  Install();
  OpenSheet();
  Block()->dwDocFeatures = kT400Features | EK;
  OpenPage();
  // 96-dpi pixels: the label at 24, 74 and the combo at 168, 71, as wide as the layout's combos.
  const RECT label = xjsim::ui::StateOf(GetDlgItem(page_, 6152)).rect;
  const RECT combo = xjsim::ui::StateOf(GetDlgItem(page_, kCombo3)).rect;
  EXPECT_EQ(label.left, 24);
  EXPECT_EQ(label.top, 74);
  EXPECT_EQ(combo.left, 168);
  EXPECT_EQ(combo.top, 71);
  EXPECT_EQ(combo.right - combo.left, 158);
}

// ---------------------------------------------------------------------------
// Rights

struct RightsCase {
  const char* name;
  DWORD rights;
  DWORD disableNothing;
  DWORD transmitParameter;
  bool enabled;
};
void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.name; }

class MaterialRightsTest : public MaterialPageTest,
                           public ::testing::WithParamInterface<RightsCase> {};

TEST_P(MaterialRightsTest, ValuesNeedTheRightToManageDocuments) {
  const RightsCase& c = GetParam();
  Install();
  OpenSheet();
  Block()->dwDocFeatures = kT400Features | DOCS;
  Block()->dwBerechtigung = c.rights;
  Block()->dwDisableNothing = c.disableNothing;
  Block()->dwTransmitParameter = c.transmitParameter;
  Devmode().dwLabelType = 2;
  OpenPage();
  for (const int id : {kCombo1, kCombo3, kEdit4, kCombo5, 6150})
    EXPECT_EQ(Enabled(id), c.enabled) << id;
  Click(kTabColumns);
  for (const int id : {kCombo1, 6150}) EXPECT_EQ(Enabled(id), c.enabled) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Rights, MaterialRightsTest,
    ::testing::Values(RightsCase{"ManageDocuments", kRightManageDocuments, 0, 0, true},
                      RightsCase{"ManagePrinterOnly", kRightManagePrinter, 0, 0, false},
                      RightsCase{"DisableNothing", 0, 1, 0, true},
                      RightsCase{"NoParametersTransmitted", kRightsFull, 0, 2, false},
                      RightsCase{"ParametersTransmittedOnce", kRightsFull, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Material list

void WriteMaterialNames(const std::u16string& list) {
  const auto* bytes = reinterpret_cast<const BYTE*>(list.data());
  ASSERT_EQ(xjsim::WritePrinterDataValue(
                kPrinter, {"MaterialName", REG_MULTI_SZ,
                           std::vector<BYTE>(bytes, bytes + list.size() * sizeof(char16_t))}),
            static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(MaterialPageTest, WithoutMaterialNamesTheMaterialsAreNumbered) {
  Install(ModelFileWithMaterials({}, 3));
  OpenSheet();
  Devmode().wMaxMaterial = 3;
  OpenPage();
  EXPECT_EQ(Items(kCombo3), (std::vector<std::u16string>{u"Material 1", u"Material 2",
                                                         u"Material 3", u"Material 4"}));
}

TEST_F(MaterialPageTest, ListsNoMoreMaterialsThanTheModelHas) {
  Install();
  WriteMaterialNames(std::u16string(u"Paper\0Film\0Foil\0Tag\0Tape\0\0", 27));
  OpenSheet();
  Devmode().wMaxMaterial = 2;
  OpenPage();
  EXPECT_EQ(Items(kCombo3), (std::vector<std::u16string>{u"Paper", u"Film", u"Foil"}));
}

// A settings file whose material names take more than 1600 bytes: the import stores them all,
// and the page lists them all.
TEST_F(MaterialPageTest, ListsAWholeImportedListOfMoreThan1600Bytes) {
  std::vector<std::string> names;
  std::vector<std::u16string> expected;
  constexpr WORD kMaterials = 24;
  for (int i = 1; i <= kMaterials; ++i) {
    names.push_back("Synthetic film number " + std::to_string(i) + ", matt, white");
    expected.emplace_back(names.back().begin(), names.back().end());
  }
  Install(ModelFileWithMaterials(names, kMaterials));
  xjsim::RegistryValue stored;
  ASSERT_EQ(xjsim::ReadPrinterDataValue(kPrinter, "MaterialName", stored),
            static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_GT(stored.data.size(), 1600u);
  OpenSheet();
  OpenPage();
  EXPECT_EQ(Items(kCombo3), expected);
}

TEST_F(MaterialPageTest, PickingAMaterialStoresItsNumber) {
  Install();
  OpenSheet();
  OpenPage();
  Pick(kCombo3, 3);
  EXPECT_EQ(SheetMessages(), std::vector<std::string>{"PSM_CHANGED"});
  Apply();
  EXPECT_EQ(StoredField(kMaterialAt, 2), 3u);
  EXPECT_EQ(Devmode().dwMaterial, 3);
}

// A model without the material feature and without only-continuous material shows its materials
// in 6222, greyed for adhesive labels; a change elsewhere on the page stores the material as it
// was, never the material's index as the document font.
TEST_F(MaterialPageTest, TheMaterialListIsNeverReadAsTheDocumentFont) {
  Install();
  OpenSheet();
  Block()->dwDocFeatures = kT400Features & ~DOC_FEATURE_MATERIAL;
  Devmode().dwLabelType = 0;
  Devmode().dwMaterial = 3;
  Devmode().wBelegFontH1 = 1;
  OpenPage();
  ASSERT_TRUE(Shown(kCombo3));
  ASSERT_EQ(Selection(kCombo3), 3);
  Paste(kEdit2, u"3.0");
  Apply();
  EXPECT_EQ(StoredField(kMaterialAt, 2), 3u);
  EXPECT_EQ(StoredField(kFontAt, 2), 1u) << "the document font stays";
}

// ---------------------------------------------------------------------------
// Label types and document printing

TEST_F(MaterialPageTest, ContinuousDocumentsEnableTheOffsetAndTheFonts) {
  Install();
  OpenSheet();
  Block()->dwDocFeatures = kT400Features | DOCS;
  Devmode().dwLabelType = 0;
  OpenPage();
  EXPECT_EQ(Items(kCombo1)[2], u"Continuous - Document");
  EXPECT_TRUE(Enabled(kEdit2));
  EXPECT_FALSE(Enabled(kEdit4));
  EXPECT_FALSE(Enabled(kCombo5));
  Pick(kCombo1, 2);
  EXPECT_FALSE(Enabled(kEdit2)) << "no gap on continuous material";
  EXPECT_TRUE(Enabled(kEdit4));
  EXPECT_TRUE(Enabled(kCombo5));
  EXPECT_EQ(Items(kCombo5).front(), u"Font 01");
  EXPECT_EQ(Items(kCombo5).back(), u"Font 29");
  Paste(kEdit4, u"60");
  EXPECT_EQ(Text(kLimits), u"0 ... 5 ... 50 mm");
  Pick(kCombo5, 6);
  Apply();
  EXPECT_EQ(StoredField(kLabelTypeAt, 4), 2u);
  EXPECT_EQ(StoredField(kDocumentOffsetAt, 2), 50u) << "the offset is kept within 0 to 50 mm";
  EXPECT_EQ(StoredField(kFontAt, 2), 6u);
  EXPECT_EQ(Text(kEdit4), u"50");
}

TEST_F(MaterialPageTest, TheGapIsStoredForAdhesiveLabelsOnly) {
  Install();
  OpenSheet();
  Devmode().dwLabelType = 0;
  Devmode().dwGap = 30;
  OpenPage();
  Paste(kEdit2, u"4,5");
  EXPECT_EQ(Text(kLimits), u"0.0 ... 2.0 ... 50.0 mm");
  Apply();
  EXPECT_EQ(StoredField(32, 4), 45u);
}

// ---------------------------------------------------------------------------
// Multi-track

// Multi-track on a head of headWidth (0: the width comes from the printable dots), two or more
// columns of the given widths; the value typed into a field is checked at once.
struct MultiTrackCase {
  const char* name;
  WORD headWidth;
  WORD masterUnit;
  WORD printableDots;
  DWORD labelWidth, gapWidth;
  SHORT columns;
  int edit;
  const char16_t* typed;
  const char16_t* shown;  // the field's text after the check
  const char16_t* total;
  DWORD storedLabelWidth, storedGapWidth, storedColumns;
};
void PrintTo(const MultiTrackCase& c, std::ostream* out) { *out << c.name; }

class MultiTrackPageTest : public MaterialPageTest,
                           public ::testing::WithParamInterface<MultiTrackCase> {};

TEST_P(MultiTrackPageTest, KeepsTheColumnsWithinThePrintWidth) {
  const MultiTrackCase& c = GetParam();
  Install();
  OpenSheet();
  XJ_DEVMODE& dm = Devmode();
  dm.FixedData.wPrintHeadWidth = c.headWidth;
  dm.FixedData.wMasterUnit = c.masterUnit;
  dm.FixedData.wMaxPrintableWidth = c.printableDots;
  dm.dwFlags |= PDMFLAG_MULTICOL;
  dm.dwMultiLabelWidth = c.labelWidth;
  dm.dwMultiGapWidth = c.gapWidth;
  dm.sMultiColNumber = c.columns;
  OpenPage();
  Click(kTabColumns);
  EXPECT_EQ(Text(kTabColumns), u"[ Column Printing ]");
  EXPECT_EQ(Block()->wLabelAnzeigeMode, 2);
  Paste(c.edit, c.typed);
  EXPECT_EQ(Text(c.edit), c.shown);
  EXPECT_EQ(Text(kTotal), c.total);
  Apply();
  EXPECT_EQ(StoredField(kLabelWidthAt, 4), c.storedLabelWidth);
  EXPECT_EQ(StoredField(kGapWidthAt, 4), c.storedGapWidth);
  EXPECT_EQ(StoredField(kColumnsAt, 2), c.storedColumns);
  EXPECT_EQ(StoredField(kFlagsAt, 4) & PDMFLAG_MULTICOL, PDMFLAG_MULTICOL);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MultiTrackPageTest,
    ::testing::Values(
        // 104.0 mm head, 2 columns of 50.0 mm: a gap of 5.0 mm becomes 2.0 mm.
        MultiTrackCase{"GapLoweredOnA104mmHead", 1040, 300, 1229, 500, 20, 2, kEdit3, u"5.0",
                       u"2.0", u"104.0", 500, 20, 2},
        // Three columns of 50.0 + 2.0 mm become two.
        MultiTrackCase{"ColumnsLowered", 1040, 300, 1229, 500, 20, 2, kEdit4, u"3", u"2", u"104.0",
                       500, 20, 2},
        MultiTrackCase{"LabelWidthLowered", 1040, 300, 1229, 500, 20, 2, kEdit2, u"60.0", u"50.0",
                       u"104.0", 500, 20, 2},
        // Without the head width the printable dots give the width: 1229 dots at 300 dpi.
        MultiTrackCase{"WidthFromPrintableDots", 0, 300, 1229, 500, 20, 2, kEdit3, u"5.0", u"2.0",
                       u"104.0", 500, 20, 2},
        // A print width that is not known checks nothing.
        MultiTrackCase{"UnknownPrintWidth", 0, 0, 0, 500, 20, 2, kEdit3, u"5.0", u"5.0", u"110.0",
                       500, 50, 2},
        // Nine columns with 50.0 mm gaps never fit: the typed label width stays.
        MultiTrackCase{"LabelWidthThatCannotFit", 1040, 300, 1229, 500, 500, 9, kEdit2, u"20.0",
                       u"20.0", u"630.0", 200, 500, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialPageTest, ALabelWidthThatCannotFitShowsItsRange) {
  Install();
  OpenSheet();
  Devmode().FixedData.wPrintHeadWidth = 1040;
  Devmode().FixedData.wMinPrintWidth = 100;
  Devmode().dwFlags |= PDMFLAG_MULTICOL;
  Devmode().dwMultiGapWidth = 500;
  Devmode().sMultiColNumber = 9;
  OpenPage();
  Click(kTabColumns);
  Paste(kEdit2, u"20.0");
  EXPECT_EQ(Text(kLimits), u"10.0 ... 50.0 ... 104.0 mm");
  EXPECT_TRUE(Enabled(kLimits));
}

TEST_F(MaterialPageTest, SwitchingMultiTrackOffStoresOneColumn) {
  Install();
  OpenSheet();
  Devmode().dwFlags |= PDMFLAG_MULTICOL;
  Devmode().sMultiColNumber = 3;
  OpenPage();
  Click(kTabColumns);
  EXPECT_TRUE(Shown(kTotal));
  Pick(kCombo1, 0);
  EXPECT_EQ(Text(kEdit4), u"1");
  EXPECT_FALSE(Enabled(kEdit2));
  EXPECT_FALSE(Shown(kTotal));
  Apply();
  EXPECT_EQ(StoredField(kFlagsAt, 4) & PDMFLAG_MULTICOL, 0u);
  EXPECT_EQ(StoredField(kColumnsAt, 2), 1u);
}

TEST_F(MaterialPageTest, SwitchingMultiTrackOnShowsTheStoredColumns) {
  Install();
  OpenSheet();
  Devmode().FixedData.wPrintHeadWidth = 1040;
  Devmode().dwMultiLabelWidth = 300;
  Devmode().dwMultiGapWidth = 40;
  Devmode().sMultiColNumber = 3;
  OpenPage();
  Click(kTabColumns);
  EXPECT_FALSE(Enabled(kEdit2));
  EXPECT_EQ(Text(6154), u"Overall width (104.0):");
  Pick(kCombo1, 1);
  EXPECT_TRUE(Enabled(kEdit2));
  EXPECT_EQ(Text(kTotal), u"102.0");
  Apply();
  EXPECT_EQ(StoredField(kFlagsAt, 4) & PDMFLAG_MULTICOL, PDMFLAG_MULTICOL);
  EXPECT_EQ(StoredField(kColumnsAt, 2), 3u);
}

TEST_F(MaterialPageTest, ARotatedLabelKeepsMultiTrackAsItIs) {
  Install();
  OpenSheet();
  Devmode().dwFlags |= PDMFLAG_ROTATED;
  OpenPage();
  Click(kTabColumns);
  EXPECT_FALSE(Enabled(kCombo1));
  EXPECT_FALSE(Enabled(6150));
}

// Switching groups keeps the edits of the group left; Apply stores both.
TEST_F(MaterialPageTest, EditsOfBothGroupsAreStored) {
  Install();
  OpenSheet();
  Devmode().FixedData.wPrintHeadWidth = 1040;
  Devmode().dwFlags |= PDMFLAG_MULTICOL;
  OpenPage();
  Pick(kCombo3, 1);
  Click(kTabColumns);
  Paste(kEdit2, u"30.0");
  Click(kTabMaterial);
  EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(page_, kCombo3)).curSel, 1);
  Apply();
  EXPECT_EQ(StoredField(kMaterialAt, 2), 1u);
  EXPECT_EQ(StoredField(kLabelWidthAt, 4), 300u);
}

// ---------------------------------------------------------------------------
// Title and texts

struct TitleCase {
  const char* name;
  DWORD features;
  const char16_t* title;
};
void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class MaterialTitleTest : public MaterialPageTest,
                          public ::testing::WithParamInterface<TitleCase> {};

TEST_P(MaterialTitleTest, NamesColumnPrintingWhenTheModelHasIt) {
  Install();
  CommonUi();
  Block()->dwDocFeatures = GetParam().features;
  AddPages();
  const xjuitest::RecordedPage* label = LabelPageCall();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->title, GetParam().title);
  EXPECT_EQ(label->page.pfnDlgProc, LabelProc);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, MaterialTitleTest,
    ::testing::Values(TitleCase{"MultiTrack", kT400Features, u"Material - Column Printing"},
                      TitleCase{"NoMultiTrack", kT400Features & ~MULTI, u"Material"},
                      TitleCase{"LabelDesignApplication", kT400Features | EK, u"Material"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaterialPageTexts, EveryTextLoadsInEachLanguage) {
  HMODULE module = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  const UINT ids[] = {IDS_TITLE_MATERIAL_COLUMNS,
                      IDS_TITLE_MATERIAL,
                      IDS_TAB_MATERIAL,
                      IDS_TAB_COLUMNS,
                      IDS_LABEL_TYPE,
                      IDS_LABELS_ADHESIVE,
                      IDS_LABELS_CONTINUOUS,
                      IDS_LABELS_DOCUMENT,
                      IDS_GAP_LENGTH,
                      IDS_PRINT_MATERIAL,
                      IDS_DOCUMENT_OFFSET,
                      IDS_DOCUMENT_FONT,
                      IDS_COLUMN_PRINTING,
                      IDS_OFF,
                      IDS_ON,
                      IDS_COLUMN_LABEL_WIDTH,
                      IDS_COLUMN_GAP_WIDTH,
                      IDS_COLUMN_COUNT,
                      IDS_COLUMNS_TOTAL_WIDTH,
                      IDS_UNIT_PIECES};
  for (const UINT offset : {0u, 10000u, 20000u, 30000u}) {
    for (const UINT id : ids) {
      WCHAR text[260] = {};
      EXPECT_GT(LoadStringW(module, id + offset, text, 260), 0) << id + offset;
    }
  }
  // The fonts are loaded without the language offset.
  for (UINT id = IDS_DOCUMENT_FONT_FIRST; id < IDS_DOCUMENT_FONT_FIRST + IDS_DOCUMENT_FONT_COUNT;
       ++id) {
    WCHAR text[260] = {};
    EXPECT_GT(LoadStringW(module, id, text, 260), 0) << id;
  }
  FreeLibrary(module);
}

}  // namespace
