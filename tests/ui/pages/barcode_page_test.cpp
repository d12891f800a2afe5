// The barcode page of the real plug-in on a simulated system: a printer of a sample model with its
// settings imported, the document sheet's state block and DEVMODE as the common UI calls make
// them; the page opened from the sheet's recorded page and driven by the scripted user. The switch
// buttons and the command font, the corrections and printer-resident barcodes with their DEVMODE
// bits, the rights, a sheet without a private DEVMODE, and what Apply stores.
#include "ui/pages/barcodes/barcode_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/document_sheet_fixture.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/doc_features.h"
#include "support/test_support.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/settings_files/settings_import.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr int kTab1D = 6070, kTab2D = 6075, kTabCorrections = 6080, kTabCommandFont = 6085;
constexpr int kNote = 6412;
constexpr char kPrinter[] = "Barcodes";
constexpr char16_t kPrinterW[] = u"Barcodes";

// Record offsets of the private DEVMODE.
constexpr size_t kFlagsAt = 12, kKommandoFontFlagsAt = 124, kFusspunktAt = 128, kDrehungAt = 132;

class BarcodePageTest : public xjuitest::DocumentSheetPageTest<IDD_BARCODE_PAGE> {
 protected:
  BarcodePageTest() : DocumentSheetPageTest(kPrinterW) {}

  // A printer of the model with its settings imported, as the installation leaves it.
  void Install() {
    InstallPrinter(kPrinter, "XJ T400",
                   {xjsettest::ModelFile("XJT400.GPD"), xjsettest::ModelFile("XJT400.XML")});
    ASSERT_TRUE(ImportPrivateDevmode(Open(kPrinterW, PRINTER_ALL_ACCESS), nullptr, nullptr,
                                     ImportSheet::None, 0, nullptr));
  }

  // A field of the private DEVMODE that Apply stored as the printer's.
  DWORD StoredField(size_t offset) const {
    return xjuitest::FieldAt(StoredValue("PrivateDevmode"), offset);
  }
};

// ---------------------------------------------------------------------------
// Frame and switch buttons

TEST_F(BarcodePageTest, WithoutTheCommandFontTheFourthSwitchIsHiddenAndRefused) {
  Install();
  OpenSheet();
  OpenPage();
  EXPECT_EQ(Block()->wAnzeigeModeBarcode, 1);
  EXPECT_EQ(Text(kTab1D), u"[ 1D Codes ]");
  EXPECT_EQ(Text(kTab2D), u"2D Codes");
  EXPECT_EQ(Text(kTabCorrections), u"Corrections");
  EXPECT_FALSE(Shown(kTabCommandFont));
  Click(kTabCorrections);
  EXPECT_EQ(Text(kTabCorrections), u"[ Corrections ]");
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(kTabCommandFont, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page_, kTabCommandFont)));
  EXPECT_EQ(Block()->wAnzeigeModeBarcode, 3);
  Notify(PSN_SETACTIVE);
  for (const int id : {kTab1D, kTab2D, kTabCorrections, kTabCommandFont})
    EXPECT_EQ(Text(id).find(u"XJPL Codes"), std::u16string::npos) << id;
}

TEST_F(BarcodePageTest, WithTheCommandFontTheFourthSwitchShowsThePrinterBarcodes) {
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  OpenPage();
  EXPECT_TRUE(Shown(kTabCommandFont));
  EXPECT_EQ(Text(kTabCommandFont), u"XJPL Codes");
  Click(kTabCommandFont);
  EXPECT_EQ(Text(kTabCommandFont), u"[ XJPL Codes ]");
  EXPECT_EQ(Block()->wAnzeigeModeBarcode, 4);
  EXPECT_TRUE(Shown(6230));
  EXPECT_FALSE(Shown(6220));
  EXPECT_FALSE(Shown(6237));
  EXPECT_EQ(Text(6413), u"Datum point:");
  EXPECT_EQ(Text(6414), u"Rotation:");
  EXPECT_EQ(Text(6415), u"Bar code end:");
  EXPECT_EQ(Text(6416), u"End detection:");
  EXPECT_EQ(Items(6232),
            (std::vector<std::u16string>{u"No addition", u"Append CR LF", u"Append FNC1 (GS)"}));
  EXPECT_EQ(Items(6230).size(), 10u);
  EXPECT_EQ(Items(6230)[7], u"Left bottom (default)");
  EXPECT_EQ(Text(6399), u"<#PDF417>Text");
  EXPECT_EQ(Text(6409), u"<#QR;EC:M>Text");
  EXPECT_EQ(Text(kNote),
            u"ID and text are to be formatted with XJPL command LP font and separated with e.g. "
            u"Arial font.");
  EXPECT_TRUE(Enabled(6230));
  EXPECT_TRUE(Enabled(6399));
  for (const int note : {6397, 6417, 6418, 6419, 6422}) EXPECT_FALSE(Enabled(note)) << note;
}

TEST_F(BarcodePageTest, LeavingThePageWithoutChangesStoresNothing) {
  Install();
  OpenSheet();
  OpenPage();
  const std::vector<BYTE> before = StoredValue("PrivateDevmode");
  Click(kTabCorrections);
  Apply();
  EXPECT_EQ(StoredValue("PrivateDevmode"), before);
  EXPECT_EQ(Changes(), 0);
}

// ---------------------------------------------------------------------------
// Corrections: one dwFlags bit per list

struct CorrectionCase {
  const char* name;
  int list;
  DWORD flag;
  std::u16string label;
  std::vector<std::u16string> entries;
};

class CorrectionTest : public BarcodePageTest,
                       public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(CorrectionTest, ShowsAndStoresItsBit) {
  const CorrectionCase& c = GetParam();
  Install();
  OpenSheet();
  Devmode().dwFlags &= ~c.flag;
  OpenPage();
  Click(kTabCorrections);
  EXPECT_EQ(Text(c.list - 6220 + 6150), c.label);
  EXPECT_EQ(Items(c.list), c.entries);
  EXPECT_EQ(Selection(c.list), 0);
  Pick(c.list, 1);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Devmode().dwFlags & c.flag, 0u) << "written when the mode is saved";
  Apply();
  EXPECT_EQ(StoredField(kFlagsAt) & c.flag, c.flag);
  // Back to the first entry clears it again.
  Pick(c.list, 0);
  Apply();
  EXPECT_EQ(StoredField(kFlagsAt) & c.flag, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CorrectionTest,
    ::testing::Values(
        CorrectionCase{"FormatCorrection", 6220, 0x800, u"Format correction:", {u"Off", u"On"}},
        CorrectionCase{"Desegmentation", 6221, 0x400, u"Desegmentation:", {u"Off", u"On"}},
        CorrectionCase{
            "BarcodeEnd", 6222, 0x1000, u"Bar code end:", {u"No addition", u"Append FNC1 (GS)"}},
        CorrectionCase{"EndDetection",
                       6223,
                       0x800000,
                       u"End detection 1D:",
                       {u"Other font", u"Single space or CR LF"}},
        CorrectionCase{"Separation", 6224, 0x200, u"Barcode separation:", {u"Off", u"Correct"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodePageTest, ASetBitSelectsTheSecondEntry) {
  Install();
  OpenSheet();
  Devmode().dwFlags |= 0x800 | 0x200;
  Devmode().dwFlags &= ~0x400u;
  OpenPage();
  Click(kTabCorrections);
  EXPECT_EQ(Selection(6220), 1);
  EXPECT_EQ(Selection(6221), 0);
  EXPECT_EQ(Selection(6224), 1);
  Pick(6220, 1);
  EXPECT_EQ(Changes(), 0) << "the same as the stored bit";
}

// ---------------------------------------------------------------------------
// Printer-resident barcodes: the end list and the bits of dwKommandoFontFlags

struct BarcodeEndCase {
  const char* name;
  DWORD flags;    // dwKommandoFontFlags before
  LRESULT shown;  // the end list's position
  int picked;     // the position chosen
  DWORD stored;   // dwKommandoFontFlags after Apply
  bool changed;
};

class BarcodeEndTest : public BarcodePageTest,
                       public ::testing::WithParamInterface<BarcodeEndCase> {};

TEST_P(BarcodeEndTest, StoresOneEndAtMost) {
  const BarcodeEndCase& c = GetParam();
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  Devmode().dwKommandoFontFlags = c.flags;
  Devmode().dwBarcodeDrehung = 0;
  OpenPage();
  Click(kTabCommandFont);
  EXPECT_EQ(Selection(6232), c.shown);
  Pick(6232, c.picked);
  EXPECT_EQ(Changes(), c.changed ? 1 : 0);
  // Where the choice changes nothing, a new rotation lets Apply store the record.
  if (!c.changed) Pick(6231, 1);
  Apply();
  EXPECT_EQ(StoredField(kKommandoFontFlagsAt), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, BarcodeEndTest,
    ::testing::Values(BarcodeEndCase{"NoneToCrLf", 0x0, 0, 1, 0x1, true},
                      BarcodeEndCase{"NoneToFnc1", 0x0, 0, 2, 0x4, true},
                      // Choosing CR LF after FNC1 ends the barcode with CR LF only.
                      BarcodeEndCase{"Fnc1ToCrLf", 0x4, 2, 1, 0x1, true},
                      BarcodeEndCase{"CrLfToFnc1", 0x1, 1, 2, 0x4, true},
                      BarcodeEndCase{"CrLfToNone", 0x3, 1, 0, 0x2, true},
                      BarcodeEndCase{"Fnc1ToNone", 0x4, 2, 0, 0x0, true},
                      // A record that holds both shows CR LF; keeping it stores CR LF alone.
                      BarcodeEndCase{"BothKeptAsCrLf", 0x5, 1, 1, 0x1, true},
                      BarcodeEndCase{"CrLfKept", 0x3, 1, 1, 0x3, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodePageTest, StoresAnchorRotationAndEndDetection) {
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  Devmode().dwBarcodeFusspunkt = 7;
  Devmode().dwBarcodeDrehung = 0;
  Devmode().dwKommandoFontFlags = 0;
  OpenPage();
  Click(kTabCommandFont);
  EXPECT_EQ(Selection(6230), 7);
  EXPECT_EQ(Selection(6231), 0);
  EXPECT_EQ(Selection(6233), 0);
  Pick(6230, 9);
  Pick(6231, 3);
  Pick(6233, 1);
  EXPECT_EQ(Changes(), 3);
  Apply();
  EXPECT_EQ(StoredField(kFusspunktAt), 9u);
  EXPECT_EQ(StoredField(kDrehungAt), 3u);
  EXPECT_EQ(StoredField(kKommandoFontFlagsAt), 0x2u);
}

// ---------------------------------------------------------------------------
// Rights

struct RightsCase {
  const char* name;
  DWORD rights;
  DWORD disableNothing;
  bool enabled;
};

class BarcodeRightsTest : public BarcodePageTest,
                          public ::testing::WithParamInterface<RightsCase> {};

TEST_P(BarcodeRightsTest, ListsNeedTheRightToManageDocuments) {
  const RightsCase& c = GetParam();
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  Block()->dwBerechtigung = c.rights;
  Block()->dwDisableNothing = c.disableNothing;
  OpenPage();
  Click(kTabCorrections);
  for (const int id : {6150, 6220, 6154, 6224}) EXPECT_EQ(Enabled(id), c.enabled) << id;
  Click(kTabCommandFont);
  for (const int id : {6413, 6230, 6416, 6233, 6399, 6421}) EXPECT_EQ(Enabled(id), c.enabled) << id;
}

INSTANTIATE_TEST_SUITE_P(Rights, BarcodeRightsTest,
                         ::testing::Values(RightsCase{"Full", kRightsFull, 0, true},
                                           RightsCase{"NoDocumentRights", kRightManagePrinter, 0,
                                                      false},
                                           RightsCase{"DisableNothing", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarcodePageTest, WithoutTheCommandFontThePrinterBarcodesAreGreyed) {
  Install();
  OpenSheet();
  OpenPage();
  // The mode cannot be reached by its button; shown directly it says why it is greyed.
  EXPECT_EQ(BarcodeEnableSchalter(page_, reinterpret_cast<LPARAM>(&param_), 4, FALSE), 4u);
  EXPECT_FALSE(Enabled(6230));
  EXPECT_FALSE(Enabled(6399));
  EXPECT_EQ(Text(kNote), u"The XJPL Command LP font is not installed.");
}

// ---------------------------------------------------------------------------
// A sheet without a private DEVMODE

TEST_F(BarcodePageTest, WithoutAPrivateDevmodeTheDevmodeModesAreEmptyAndStoreNothing) {
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  param_.pOEMDM = nullptr;
  OpenPage();
  const std::vector<BYTE> devmode = StoredValue("PrivateDevmode");
  const std::vector<BYTE> table1D = StoredValue("BarCodes1D");
  Click(kTabCorrections);
  for (int id = 6220; id <= 6224; ++id) EXPECT_TRUE(Items(id).empty()) << id;
  Click(kTabCommandFont);
  EXPECT_TRUE(Shown(6230));
  for (int id = 6230; id <= 6233; ++id) {
    EXPECT_TRUE(Items(id).empty()) << id;
    EXPECT_EQ(Selection(id), CB_ERR) << id;
  }
  // Saved as if the page held edits: nothing to read back, nothing stored.
  for (const DWORD mode : {3u, 4u}) {
    EXPECT_EQ(
        BarcodeCheckAndSaveSettings(page_, reinterpret_cast<LPARAM>(&param_), mode, TRUE, TRUE), 1);
  }
  EXPECT_EQ(StoredValue("PrivateDevmode"), devmode);
  EXPECT_EQ(StoredValue("BarCodes1D"), table1D);
}

// ---------------------------------------------------------------------------
// Texts

TEST(BarcodePageTexts, EveryTextLoadsInEachLanguage) {
  HMODULE module = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  std::vector<UINT> ids = {IDS_TITLE_BARCODES,
                           IDS_TAB_1D_CODES,
                           IDS_TAB_2D_CODES,
                           IDS_TAB_CORRECTIONS,
                           IDS_TAB_XJPL_CODES,
                           IDS_FORMAT_CORRECTION,
                           IDS_DESEGMENTATION,
                           IDS_BARCODE_END,
                           IDS_END_DETECTION_1D,
                           IDS_BARCODE_SEPARATION,
                           IDS_OFF,
                           IDS_ON,
                           IDS_CORRECT,
                           IDS_NO_ADDITION,
                           IDS_APPEND_CR_LF,
                           IDS_APPEND_FNC1,
                           IDS_OTHER_FONT,
                           IDS_SPACE_OR_CR_LF,
                           IDS_DATUM_POINT,
                           IDS_ROTATION,
                           IDS_END_DETECTION,
                           IDS_NO_ROTATION,
                           IDS_ROTATE_90,
                           IDS_ROTATE_180,
                           IDS_ROTATE_270,
                           IDS_REFERENCE_NAME,
                           IDS_REFERENCE_ID,
                           IDS_REFERENCE_NOTE,
                           IDS_SAMPLE_PDF417,
                           IDS_SAMPLE_MAXICODE,
                           IDS_SAMPLE_DATAMATRIX,
                           IDS_SAMPLE_CODABLOCK,
                           IDS_SAMPLE_QR,
                           IDS_NOTE_ALTERNATIVE,
                           IDS_SAMPLE_GS1,
                           IDS_NOTE_COMPOSITE,
                           IDS_SAMPLE_ITF14,
                           IDS_NOTE_BORDER,
                           IDS_SAMPLE_CODE39,
                           IDS_NOTE_1D_SAMPLE,
                           IDS_COMMAND_FONT_USAGE,
                           IDS_COMMAND_FONT_MISSING,
                           IDS_NO_BARCODE_FONTS};
  for (UINT anchor = 0; anchor < 10; ++anchor) ids.push_back(IDS_ANCHOR_DO_NOT_SEND + anchor);
  for (const UINT offset : {0u, 10000u, 20000u, 30000u}) {
    for (const UINT id : ids) {
      WCHAR text[260] = {};
      EXPECT_GT(LoadStringW(module, id + offset, text, 260), 0) << id + offset;
    }
  }
  FreeLibrary(module);
}

}  // namespace
