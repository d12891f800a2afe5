// The barcode page of the real plug-in on a simulated system: a printer of a sample model with its
// settings imported, the document sheet's state block and DEVMODE as the common UI calls make
// them; the page opened from the sheet's recorded page and driven by the scripted user. The switch
// buttons and the command font, the corrections and printer-resident barcodes with their DEVMODE
// bits, the rights, a sheet without a private DEVMODE, and what Apply stores.
#include "ui/pages/barcodes/barcode_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "pages/document_sheet_fixture.h"
#include "platform/sim_fonts.h"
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

// Control ids of the four switch buttons. The shown mode is kept in the state block's
// wAnzeigeModeBarcode as 1 to 4 in this order, and the switch of the shown mode shows its text in
// brackets, as "[ 1D Codes ]".
constexpr int kTab1D = 6070, kTab2D = 6075, kTabCorrections = 6080, kTabCommandFont = 6085;
// One note control serves several modes: it tells how to use the command font, that the command
// font is missing, or that no barcode faces are installed.
constexpr int kNote = 6412;
// The printer's name for InstallPrinter; its UTF-16 twin below is what Open and the fixture take.
constexpr char kPrinter[] = "Barcodes";
constexpr char16_t kPrinterW[] = u"Barcodes";

// Record offsets of the private DEVMODE.
constexpr size_t kFlagsAt = 12, kKommandoFontFlagsAt = 124, kFusspunktAt = 128, kDrehungAt = 132;

// Fixture for the page of dialog IDD_BARCODE_PAGE on the sheet of the printer below. Its helpers
// read and write the sheet's two barcode tables by byte offset and read back what Apply stored.
// Tests first install the printer and open the sheet (OpenWithFaces does both), then change the
// state block or the sheet's DEVMODE, and only then call OpenPage, since the page reads them as
// they stand when it opens.
class BarcodePageTest : public xjuitest::DocumentSheetPageTest<IDD_BARCODE_PAGE> {
 protected:
  // The sheet is opened on the printer named by kPrinterW, the one Install creates.
  BarcodePageTest() : DocumentSheetPageTest(kPrinterW) {}

  // A printer of the model with its settings imported, as the installation leaves it.
  void Install() {
    // The model's GPD and XML files are installed with the printer, so the sheet sees the XJ
    // T400's features and defaults.
    InstallPrinter(kPrinter, "XJ T400",
                   {xjsettest::ModelFile("XJT400.GPD"), xjsettest::ModelFile("XJT400.XML")});
    // Imports the private DEVMODE into the printer's stored settings with ImportSheet::None and no
    // further input; this stored record is what StoredValue("PrivateDevmode") returns and what
    // tests compare after Apply.
    ASSERT_TRUE(ImportPrivateDevmode(Open(kPrinterW, PRINTER_ALL_ACCESS), nullptr, nullptr,
                                     ImportSheet::None, 0, nullptr));
  }

  // The installed fonts go back to std::nullopt after the base teardown, so a face set by
  // InstallFaces does not reach the next test.
  void TearDown() override {
    DocumentSheetPageTest::TearDown();
    xjsim::ui::SetInstalledFonts(std::nullopt);
  }

  // The barcode faces installed on the machine, by family name.
  static void InstallFaces(const std::vector<std::u16string>& families) {
    // The set built here replaces whatever faces were installed before.
    std::vector<xjsim::ui::InstalledFont> fonts;
    // Each entry carries the family name in both of its members.
    for (const std::u16string& family : families) fonts.push_back({family, family});
    xjsim::ui::SetInstalledFonts(fonts);
  }

  // A 16-bit (or with width 4, 32-bit) field of the sheet's tables at its byte offset.
  DWORD Field1D(size_t offset, size_t width = 2) {
    // Reads from a byte copy of the Barcodes1D table as it stands in the sheet's state block now,
    // so values the page wrote at once show here before any Apply.
    return xjuitest::FieldAt(xjuitest::BytesOf(Block()->Barcodes1D), offset, width);
  }
  DWORD Field2D(size_t offset, size_t width = 2) {
    return xjuitest::FieldAt(xjuitest::BytesOf(Block()->Barcodes2D), offset, width);
  }
  void SetField1D(size_t offset, WORD value) {
    // Always writes two bytes; memcpy needs no WORD alignment at the offset. A 4-byte field such
    // as the mode flag at +4 keeps its upper two bytes when set this way.
    std::memcpy(reinterpret_cast<BYTE*>(&Block()->Barcodes1D) + offset, &value, sizeof value);
  }
  void SetField2D(size_t offset, WORD value) {
    // The same for the Barcodes2D table, whose blocks differ in size and so are addressed by their
    // start offsets.
    std::memcpy(reinterpret_cast<BYTE*>(&Block()->Barcodes2D) + offset, &value, sizeof value);
  }

  // The sheet on a printer of the model with the faces given, every symbology sized by hand.
  void OpenWithFaces(const std::vector<std::u16string>& families) {
    // The faces are set before the printer and sheet exist, so they are in place when the sheet
    // and page look at them; with the command font among them, bXJPLgefunden reads 1 after
    // OpenPage.
    InstallFaces(families);
    Install();
    // With the sheet open its tables exist and can be changed. The loop below clears the mode flag
    // of each of the 29 1D entries: the first 16 entries are 28 bytes long and the rest 24, so
    // entry 17 starts at 448 + 24 = 472, EAN 13's entry, with its flag at 476; entry 12 starts at
    // 12 * 28 = 336, Codabar's.
    OpenSheet();
    // bAutoModus (at 4) of the 1D entries (16 of 28 bytes, then 13 of 24) and the 2D blocks.
    for (size_t entry = 0; entry < 29; ++entry)
      SetField1D((entry < 16 ? entry * 28 : 448 + (entry - 16) * 24) + 4, 0);
    // The 2D blocks are 28 bytes long up to the one at 112, then 20, 24, 24, 24, 28 and 24, so
    // their starts are listed; each block's mode flag lies 4 bytes in, as in the 1D entries. With
    // every flag cleared each symbology opens as "Manual", its rows enabled.
    for (const size_t block : {0, 28, 56, 84, 112, 132, 156, 180, 204, 232, 256})
      SetField2D(block + 4, 0);
  }

  // A field of the private DEVMODE that Apply stored as the printer's.
  DWORD StoredField(size_t offset) const {
    // Reads the printer's stored private DEVMODE, which changes only when Apply stores it, at one
    // of the record offsets above; the sheet's own DEVMODE is read through Devmode() instead.
    return xjuitest::FieldAt(StoredValue("PrivateDevmode"), offset);
  }
};

// ---------------------------------------------------------------------------
// Frame and switch buttons

TEST_F(BarcodePageTest, WithoutTheCommandFontTheFourthSwitchIsHiddenAndRefused) {
  // Without bXJPLgefunden set, the fourth switch stays hidden and its mode cannot be chosen.
  Install();
  OpenSheet();
  OpenPage();
  // The page opens in the 1D mode, so only its switch is bracketed.
  EXPECT_EQ(Block()->wAnzeigeModeBarcode, 1);
  EXPECT_EQ(Text(kTab1D), u"[ 1D Codes ]");
  EXPECT_EQ(Text(kTab2D), u"2D Codes");
  EXPECT_EQ(Text(kTabCorrections), u"Corrections");
  EXPECT_FALSE(Shown(kTabCommandFont));
  Click(kTabCorrections);
  EXPECT_EQ(Text(kTabCorrections), u"[ Corrections ]");
  // The scripted user cannot click a hidden button, so the click notification is sent as the
  // button would send it; the page refuses it and keeps the Corrections mode, 3.
  SendMessageW(page_, WM_COMMAND, MAKEWPARAM(kTabCommandFont, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(page_, kTabCommandFont)));
  EXPECT_EQ(Block()->wAnzeigeModeBarcode, 3);
  // Activating the page again rebuilds the switches from the state block, and still none of them
  // gets the command font's label.
  Notify(PSN_SETACTIVE);
  for (const int id : {kTab1D, kTab2D, kTabCorrections, kTabCommandFont})
    EXPECT_EQ(Text(id).find(u"XJPL Codes"), std::u16string::npos) << id;
}

TEST_F(BarcodePageTest, WithTheCommandFontTheFourthSwitchShowsThePrinterBarcodes) {
  Install();
  OpenSheet();
  // Set on the sheet's state block before the page opens, as if the command font had been found,
  // without installing any face.
  Block()->bXJPLgefunden = 1;
  OpenPage();
  EXPECT_TRUE(Shown(kTabCommandFont));
  EXPECT_EQ(Text(kTabCommandFont), u"XJPL Codes");
  Click(kTabCommandFont);
  EXPECT_EQ(Text(kTabCommandFont), u"[ XJPL Codes ]");
  // Choosing the switch records mode 4 in the state block.
  EXPECT_EQ(Block()->wAnzeigeModeBarcode, 4);
  // The anchor list 6230 of mode 4 shows, while the first correction list 6220 and the symbology
  // list 6237 of the other modes are hidden.
  EXPECT_TRUE(Shown(6230));
  EXPECT_FALSE(Shown(6220));
  EXPECT_FALSE(Shown(6237));
  EXPECT_EQ(Text(6413), u"Datum point:");
  EXPECT_EQ(Text(6414), u"Rotation:");
  EXPECT_EQ(Text(6415), u"Bar code end:");
  EXPECT_EQ(Text(6416), u"End detection:");
  // This end list has three entries, where the corrections' list with the same label offers only
  // "No addition" and FNC1.
  EXPECT_EQ(Items(6232),
            (std::vector<std::u16string>{u"No addition", u"Append CR LF", u"Append FNC1 (GS)"}));
  // Ten anchor positions, the run of ten texts from IDS_ANCHOR_DO_NOT_SEND; position 7 is marked
  // as the default.
  EXPECT_EQ(Items(6230).size(), 10u);
  EXPECT_EQ(Items(6230)[7], u"Left bottom (default)");
  // The sample texts show how barcodes of the command font are written, here for PDF417 and QR
  // Code.
  EXPECT_EQ(Text(6399), u"<#PDF417>Text");
  EXPECT_EQ(Text(6409), u"<#QR;EC:M>Text");
  EXPECT_EQ(Text(kNote),
            u"ID and text are to be formatted with XJPL command LP font and separated with e.g. "
            u"Arial font.");
  EXPECT_TRUE(Enabled(6230));
  EXPECT_TRUE(Enabled(6399));
  // These controls stay disabled even with full rights, unlike the lists and samples above.
  for (const int note : {6397, 6417, 6418, 6419, 6422}) EXPECT_FALSE(Enabled(note)) << note;
}

// Switching modes and applying without any choice made must leave the stored record as it was and
// count no change.
TEST_F(BarcodePageTest, LeavingThePageWithoutChangesStoresNothing) {
  Install();
  OpenSheet();
  OpenPage();
  // The stored record as Install imported it.
  const std::vector<BYTE> before = StoredValue("PrivateDevmode");
  Click(kTabCorrections);
  Apply();
  EXPECT_EQ(StoredValue("PrivateDevmode"), before);
  EXPECT_EQ(Changes(), 0);
}

// ---------------------------------------------------------------------------
// Corrections: one dwFlags bit per list

struct CorrectionCase {
  // Printed by PrintTo and used as the test name's suffix.
  const char* name;
  // Control id of the correction's list on the Corrections mode.
  int list;
  // The dwFlags bit that the list's second entry stands for.
  DWORD flag;
  std::u16string label;
  // The list's two entries; the first stands for the cleared bit.
  std::vector<std::u16string> entries;
};
// Lets gtest print a failing case by its name instead of its bytes.
void PrintTo(const CorrectionCase& c, std::ostream* out) { *out << c.name; }

class CorrectionTest : public BarcodePageTest,
                       public ::testing::WithParamInterface<CorrectionCase> {};

// Each correction list maps its two entries to one dwFlags bit, read from the sheet's DEVMODE at
// open and written back only when the mode is saved.
TEST_P(CorrectionTest, ShowsAndStoresItsBit) {
  const CorrectionCase& c = GetParam();
  Install();
  OpenSheet();
  // The bit is cleared in the sheet's DEVMODE before the page opens, so the list starts on its
  // first entry.
  Devmode().dwFlags &= ~c.flag;
  OpenPage();
  Click(kTabCorrections);
  // The label's id follows from the list's: for "Bar code end:", 6222 - 6220 + 6150 = 6152.
  EXPECT_EQ(Text(c.list - 6220 + 6150), c.label);
  EXPECT_EQ(Items(c.list), c.entries);
  EXPECT_EQ(Selection(c.list), 0);
  Pick(c.list, 1);
  // One choice counts as one change of the page.
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Devmode().dwFlags & c.flag, 0u) << "written when the mode is saved";
  Apply();
  // Apply writes the sheet's DEVMODE with the bit set into the printer's stored record, where
  // dwFlags lies at offset 12.
  EXPECT_EQ(StoredField(kFlagsAt) & c.flag, c.flag);
  // Back to the first entry clears it again.
  Pick(c.list, 0);
  // The page stays open after Apply, so a second choice and Apply store the cleared bit.
  Apply();
  EXPECT_EQ(StoredField(kFlagsAt) & c.flag, 0u);
}

// One row per list 6220 to 6224; the end detection bit 0x800000 lies far above the other four,
// which are 0x200, 0x400, 0x800 and 0x1000.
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

// The reverse direction: bits set in the DEVMODE before opening select the second entry, and
// choosing the entry already shown is no change.
TEST_F(BarcodePageTest, ASetBitSelectsTheSecondEntry) {
  Install();
  OpenSheet();
  // Format correction (0x800) and separation (0x200) set, desegmentation (0x400) cleared.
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
  // Whether the choice counts as a change of the page.
  bool changed;
};
void PrintTo(const BarcodeEndCase& c, std::ostream* out) { *out << c.name; }

class BarcodeEndTest : public BarcodePageTest,
                       public ::testing::WithParamInterface<BarcodeEndCase> {};

// The end list shows one position for the CR LF (0x1) and FNC1 (0x4) bits and stores at most one
// of them; a record holding both shows CR LF. The end detection bit 0x2 is left as it is, so
// CrLfToNone turns 0x3 into 0x2.
TEST_P(BarcodeEndTest, StoresOneEndAtMost) {
  const BarcodeEndCase& c = GetParam();
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  Devmode().dwKommandoFontFlags = c.flags;
  // A known rotation of 0, so that picking rotation 1 below is a change wherever the end choice is
  // not.
  Devmode().dwBarcodeDrehung = 0;
  OpenPage();
  Click(kTabCommandFont);
  EXPECT_EQ(Selection(6232), c.shown);
  Pick(6232, c.picked);
  // A choice that gives back the same flags counts no change: 0x3 with CR LF kept. With 0x5
  // keeping CR LF is a change, since the resulting 0x1 differs from 0x5.
  EXPECT_EQ(Changes(), c.changed ? 1 : 0);
  // Where the choice changes nothing, a new rotation lets Apply store the record.
  if (!c.changed) Pick(6231, 1);
  // Apply stores the whole record, end flags and rotation alike.
  Apply();
  // dwKommandoFontFlags lies at offset 124 of the stored record.
  EXPECT_EQ(StoredField(kKommandoFontFlagsAt), c.stored);
}

// Each row reads as flags before, position shown, position picked, flags stored, changed;
// Fnc1ToCrLf, for example: 0x4 shows position 2, and picking 1 stores 0x1, dropping FNC1.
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

// Anchor, rotation and end detection are each read from the DEVMODE at open and stored as the
// position picked, and each choice counts as one change.
TEST_F(BarcodePageTest, StoresAnchorRotationAndEndDetection) {
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  // Anchor 7 selects the eighth entry, "Left bottom (default)".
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
  // End detection's second entry sets bit 0x2 of dwKommandoFontFlags, the only bit set after Apply
  // since the end list stays on "No addition".
  Pick(6233, 1);
  EXPECT_EQ(Changes(), 3);
  Apply();
  // Anchor at offset 128 and rotation at 132 hold the positions picked as they are.
  EXPECT_EQ(StoredField(kFusspunktAt), 9u);
  EXPECT_EQ(StoredField(kDrehungAt), 3u);
  EXPECT_EQ(StoredField(kKommandoFontFlagsAt), 0x2u);
}

// ---------------------------------------------------------------------------
// Rights

struct RightsCase {
  const char* name;
  // The state block's dwBerechtigung for the case.
  DWORD rights;
  // Written to the state block's dwDisableNothing; the case with 1 has no rights at all.
  DWORD disableNothing;
  // Whether the checked labels and lists are enabled.
  bool enabled;
};
void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.name; }

class BarcodeRightsTest : public BarcodePageTest,
                          public ::testing::WithParamInterface<RightsCase> {};

// The correction and command font rows need document rights; kRightManagePrinter alone greys them.
TEST_P(BarcodeRightsTest, ListsNeedTheRightToManageDocuments) {
  const RightsCase& c = GetParam();
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  Block()->dwBerechtigung = c.rights;
  Block()->dwDisableNothing = c.disableNothing;
  OpenPage();
  Click(kTabCorrections);
  // The first and last correction label with their lists: 6150 with 6220 and 6154 with 6224.
  for (const int id : {6150, 6220, 6154, 6224}) EXPECT_EQ(Enabled(id), c.enabled) << id;
  Click(kTabCommandFont);
  // In mode 4, labels 6413 and 6416 with lists 6230 and 6233, the PDF417 sample 6399 and control
  // 6421 are checked.
  for (const int id : {6413, 6230, 6416, 6233, 6399, 6421}) EXPECT_EQ(Enabled(id), c.enabled) << id;
}

// DisableNothing has rights 0 and still expects every control enabled.
INSTANTIATE_TEST_SUITE_P(Rights, BarcodeRightsTest,
                         ::testing::Values(RightsCase{"Full", kRightsFull, 0, true},
                                           RightsCase{"NoDocumentRights", kRightManagePrinter, 0,
                                                      false},
                                           RightsCase{"DisableNothing", 0, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without bXJPLgefunden the mode 4 switch is hidden, so BarcodeEnableSchalter is called directly
// with mode 4; it returns 4 here and greys the mode's controls.
TEST_F(BarcodePageTest, WithoutTheCommandFontThePrinterBarcodesAreGreyed) {
  Install();
  OpenSheet();
  OpenPage();
  // The mode cannot be reached by its button; shown directly it says why it is greyed.
  EXPECT_EQ(BarcodeEnableSchalter(page_, reinterpret_cast<LPARAM>(&param_), 4, FALSE), 4u);
  EXPECT_FALSE(Enabled(6230));
  EXPECT_FALSE(Enabled(6399));
  // The note then says that the command font is missing instead of how to use it.
  EXPECT_EQ(Text(kNote), u"The XJPL Command LP font is not installed.");
}

// ---------------------------------------------------------------------------
// A sheet without a private DEVMODE

TEST_F(BarcodePageTest, WithoutAPrivateDevmodeTheDevmodeModesAreEmptyAndStoreNothing) {
  Install();
  OpenSheet();
  Block()->bXJPLgefunden = 1;
  // The sheet's pointer to the private DEVMODE is cleared before the page opens; the modes built
  // from the DEVMODE then have nothing to list.
  param_.pOEMDM = nullptr;
  OpenPage();
  // The stored record and the stored 1D table before, to show at the end that nothing reached the
  // printer.
  const std::vector<BYTE> devmode = StoredValue("PrivateDevmode");
  const std::vector<BYTE> table1D = StoredValue("BarCodes1D");
  Click(kTabCorrections);
  // All five correction lists stay empty.
  for (int id = 6220; id <= 6224; ++id) EXPECT_TRUE(Items(id).empty()) << id;
  Click(kTabCommandFont);
  // Mode 4's controls are still shown, though their lists hold nothing and select nothing
  // (CB_ERR).
  EXPECT_TRUE(Shown(6230));
  for (int id = 6230; id <= 6233; ++id) {
    EXPECT_TRUE(Items(id).empty()) << id;
    EXPECT_EQ(Selection(id), CB_ERR) << id;
  }
  // Saved as if the page held edits: nothing to read back, nothing stored.
  for (const DWORD mode : {3u, 4u}) {
    // Saving modes 3 and 4 as if edited returns 1, though there is no DEVMODE to read from or
    // write to.
    EXPECT_EQ(
        BarcodeCheckAndSaveSettings(page_, reinterpret_cast<LPARAM>(&param_), mode, TRUE, TRUE), 1);
  }
  // Neither the record nor the 1D table was stored.
  EXPECT_EQ(StoredValue("PrivateDevmode"), devmode);
  EXPECT_EQ(StoredValue("BarCodes1D"), table1D);
}

// Here the command font is installed as a face rather than set by hand, and bXJPLgefunden follows
// from it.
TEST_F(BarcodePageTest, AnInstalledCommandFontShowsTheFourthSwitch) {
  OpenWithFaces({u"XJPL Command LP"});
  OpenPage();
  EXPECT_EQ(Block()->bXJPLgefunden, 1u);
  EXPECT_TRUE(Shown(kTabCommandFont));
  EXPECT_EQ(Text(kTabCommandFont), u"XJPL Codes");
}

// ---------------------------------------------------------------------------
// 1D codes

// BARCODES_1D offsets: Code 39 2:1 at 0, Codabar at 336, EAN 13 at 472, UPC E at 520, Code 128 at
// 592; within an entry wHoehe at 10, the ratio codes' wPruefziffer at 16 and wZoom at 22, the EAN
// family's wSCZahl at 12 and wPruefziffer at 14, the module-width codes' wModulbreite at 22.
constexpr size_t kCode39At = 0, kCodabarAt = 336, kEan13At = 472, kUpcEAt = 520, kCode128At = 592;
// The symbology list 6237 serves both the 1D and the 2D mode; kSize is the 1D size edit whose
// label 6177 reads "Zoom factor:", "SC number:" or "Module width:" as the symbology needs.
constexpr int kList = 6237, kAuto = 6238, kHeight = 6134, kSize = 6137;

// Face names as installed; the list shows them without "XJ " and sorted, and "XJ CODABAR" shows as
// "Codabar 5:2".
const std::vector<std::u16string> kSome1DFaces = {u"XJ Code 39 2:1", u"XJ EAN 13", u"XJ CODABAR",
                                                  u"XJ Code 128", u"XJ UPC E"};

TEST_F(BarcodePageTest, The1DListShowsTheInstalledFacesSorted) {
  OpenWithFaces(kSome1DFaces);
  OpenPage();
  // Sorted by the shown text, so Codabar comes first and is selected at open.
  EXPECT_EQ(Items(kList), (std::vector<std::u16string>{u"Codabar 5:2", u"Code 128", u"Code 39 2:1",
                                                       u"EAN 13", u"UPC E"}));
  EXPECT_EQ(Selection(kList), 0);
  EXPECT_EQ(Text(6170), u"Bar code:");
  EXPECT_EQ(Text(6171), u"Mode:");
  EXPECT_EQ(Items(kAuto), (std::vector<std::u16string>{u"Manual", u"Automatic"}));
  EXPECT_EQ(Text(6174), u"Symbol height:");
  EXPECT_EQ(Text(6205), u"1/100 mm");
  // Rows and the note that Codabar does not use are hidden.
  EXPECT_FALSE(Shown(6241));
  EXPECT_FALSE(Shown(6178));
  EXPECT_FALSE(Shown(6245));
  EXPECT_FALSE(Shown(kNote));
}

// A PDF417 face is no 1D face, so the 1D mode shows only the note and hides list, mode, height and
// label.
TEST_F(BarcodePageTest, WithoutA1DFaceOnlyTheNoteShows) {
  OpenWithFaces({u"XJ PDF417"});
  OpenPage();
  EXPECT_TRUE(Shown(kNote));
  EXPECT_EQ(Text(kNote), u"No bar code fonts are installed.");
  for (const int id : {kList, kAuto, kHeight, 6170}) EXPECT_FALSE(Shown(id)) << id;
}

struct CheckDigitCase {
  const char* name;
  std::u16string symbology;
  std::vector<std::u16string> choices;
  std::vector<LRESULT> data;  // each choice's item data: "No" 0, "Yes" 1, "- inverse" + 4
  // The position picked, which the table stores as it is rather than its item data.
  int picked;
  size_t field;  // wPruefziffer in BARCODES_1D
  // The size label's text for the symbology.
  std::u16string sizeLabel;
};
void PrintTo(const CheckDigitCase& c, std::ostream* out) { *out << c.name; }

class CheckDigitTest : public BarcodePageTest,
                       public ::testing::WithParamInterface<CheckDigitCase> {};

// The check digit list stores the position picked, not its item data: for Code 39, position 3,
// "Yes - inverse", has item data 5, yet 3 is stored.
TEST_P(CheckDigitTest, StoresThePositionShown) {
  const CheckDigitCase& c = GetParam();
  OpenWithFaces(kSome1DFaces);
  OpenPage();
  PickText(kList, c.symbology);
  EXPECT_EQ(Items(6242), c.choices);
  std::vector<LRESULT> data;
  // Item data read for each position, to compare with the case's values.
  for (size_t i = 0; i < c.choices.size(); ++i)
    data.push_back(SendDlgItemMessageW(page_, 6242, CB_GETITEMDATA, i, 0));
  EXPECT_EQ(data, c.data);
  EXPECT_EQ(Text(6177), c.sizeLabel);
  Pick(6242, c.picked);
  // Written to the sheet's table at once, before any Apply.
  EXPECT_EQ(Field1D(c.field), static_cast<DWORD>(c.picked));
  Apply();
  // Apply stores the whole 1D table under "BarCodes1D".
  EXPECT_EQ(xjuitest::FieldAt(StoredValue("BarCodes1D"), c.field, 2), static_cast<DWORD>(c.picked));
}

// EAN 13 and Code 128 offer only "Yes" entries, Codabar only "No" ones and Code 39 all four; Code
// 128's field lies at +12, unlike the ratio codes' +16.
INSTANTIATE_TEST_SUITE_P(Symbologies, CheckDigitTest,
                         ::testing::Values(CheckDigitCase{"Ean13",
                                                          u"EAN 13",
                                                          {u"Yes", u"Yes - inverse"},
                                                          {1, 5},
                                                          1,
                                                          kEan13At + 14,
                                                          u"SC number:"},
                                           CheckDigitCase{"Codabar",
                                                          u"Codabar",
                                                          {u"No", u"No - inverse"},
                                                          {0, 4},
                                                          1,
                                                          kCodabarAt + 16,
                                                          u"Zoom factor:"},
                                           CheckDigitCase{
                                               "Code39",
                                               u"Code 39",
                                               {u"No", u"Yes", u"No - inverse", u"Yes - inverse"},
                                               {0, 1, 4, 5},
                                               3,
                                               kCode39At + 16,
                                               u"Zoom factor:"},
                                           CheckDigitCase{"Code128",
                                                          u"Code 128",
                                                          {u"Yes", u"Yes - inverse"},
                                                          {1, 5},
                                                          1,
                                                          kCode128At + 12,
                                                          u"Module width:"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Automatic sizing greys every row below the mode list, while the list and the mode stay usable;
// Codabar, listed first, is the symbology shown at open.
TEST_F(BarcodePageTest, AutomaticSizingGreysTheRowsBelowTheMode) {
  OpenWithFaces(kSome1DFaces);
  SetField1D(kCodabarAt + 4, 0);
  OpenPage();
  Pick(kAuto, 1);
  // The mode flag is read as four bytes: Automatic writes 1.
  EXPECT_EQ(Field1D(kCodabarAt + 4, 4), 1u);
  EXPECT_EQ(Changes(), 1);
  for (const int id : {6172, 6239, 6240, kHeight, 6242, 6243, kSize, 6205})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(kList));
  EXPECT_TRUE(Enabled(kAuto));
  // Back to Manual enables the rows again.
  Pick(kAuto, 0);
  for (const int id : {6172, 6239, 6240, kHeight, 6242, 6243, kSize, 6205})
    EXPECT_TRUE(Enabled(id)) << id;
}

// A typed height above 10000 enters the table as 10000 at once, while the edit keeps the typed
// text until the page is left.
TEST_F(BarcodePageTest, ATypedHeightEntersTheTableWithinItsLimits) {
  OpenWithFaces(kSome1DFaces);
  OpenPage();
  PickText(kList, u"Code 39");
  Type(kHeight, u"20000");
  EXPECT_EQ(Text(kHeight), u"20000") << "the field keeps what is typed";
  EXPECT_EQ(Field1D(kCode39At + 10), 10000u);
  // Leaving the page rewrites the edit with the table's number.
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(Text(kHeight), u"10000");
  EXPECT_EQ(Field1D(kCode39At + 10), 10000u);
}

TEST_F(BarcodePageTest, AnEmptiedHeightStoresZeroAtOnce) {
  OpenWithFaces(kSome1DFaces);
  // A height of 1500, so that emptying the edit is a visible change.
  SetField1D(kCodabarAt + 10, 1500);
  OpenPage();
  // The empty text goes to the table as 0 on the text change itself, with no Apply or mode change.
  SetDlgItemTextW(page_, kHeight, u"");
  EXPECT_EQ(Field1D(kCodabarAt + 10), 0u);
}

// A module width of 0 shows as it is, but saving the mode writes its minimum 1; here the save
// follows a choice in list 6239 and the switch to the 2D mode.
TEST_F(BarcodePageTest, AModuleWidthOfZeroBecomesOneWhenSaved) {
  OpenWithFaces(kSome1DFaces);
  SetField1D(kCode128At + 22, 0);
  OpenPage();
  PickText(kList, u"Code 128");
  EXPECT_EQ(Text(kSize), u"0");
  Pick(6239, 1);
  Click(kTab2D);
  EXPECT_EQ(Field1D(kCode128At + 22), 1u);
}

struct ScNumberCase {
  const char* name;
  std::u16string symbology;
  // Byte offset of the symbology's 1D entry.
  size_t entry;
  std::u16string typed;
  // The SC number the entry holds after typing and after Apply.
  DWORD saved;
};
void PrintTo(const ScNumberCase& c, std::ostream* out) { *out << c.name; }

class ScNumberTest : public BarcodePageTest, public ::testing::WithParamInterface<ScNumberCase> {};

// One limit for typing and saving: the SC number of UPC E goes up to 13, the others' up to 10.
TEST_P(ScNumberTest, KeepsTheSymbologysLimit) {
  const ScNumberCase& c = GetParam();
  OpenWithFaces(kSome1DFaces);
  // Both entries start with SC number 13, above EAN 13's limit of 10.
  SetField1D(c.entry + 12, 13);
  OpenPage();
  PickText(kList, c.symbology);
  Type(kHeight, u"500");
  // Typing the height writes the entry, and with it the SC number clamped: 13 stays 13 for UPC E
  // and becomes 10 for EAN 13.
  EXPECT_EQ(Field1D(c.entry + 10), 500u);
  EXPECT_EQ(Field1D(c.entry + 12), c.saved) << "the SC number read back while the height is typed";
  Type(kSize, c.typed);
  EXPECT_EQ(Field1D(c.entry + 12), c.saved);
  Apply();
  // After Apply the edit shows the clamped number: "13" typed for EAN 13 reads back as "10".
  EXPECT_EQ(Text(kSize), c.typed == u"13" && c.saved == 10 ? u"10" : c.typed);
  EXPECT_EQ(xjuitest::FieldAt(StoredValue("BarCodes1D"), c.entry + 12, 2), c.saved);
}

INSTANTIATE_TEST_SUITE_P(Symbologies, ScNumberTest,
                         ::testing::Values(ScNumberCase{"UpcE", u"UPC E", kUpcEAt, u"13", 13},
                                           ScNumberCase{"Ean13", u"EAN 13", kEan13At, u"13", 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// Typed numbers reach the entry before the list changes, so returning to Code 39 shows them and
// Apply stores them.
TEST_F(BarcodePageTest, ASymbologySwitchKeepsWhatWasTyped) {
  OpenWithFaces(kSome1DFaces);
  OpenPage();
  PickText(kList, u"Code 39");
  Type(kHeight, u"1234");
  Type(kSize, u"7");
  PickText(kList, u"EAN 13");
  // The index of the chosen entry in the sorted list: Codabar 0, Code 128 1, Code 39 2:1 2, EAN 13
  // 3.
  EXPECT_EQ(Block()->dwCurrentIndex1DTTF, 3u);
  EXPECT_EQ(Text(6177), u"SC number:");
  PickText(kList, u"Code 39");
  EXPECT_EQ(Text(kHeight), u"1234");
  EXPECT_EQ(Text(kSize), u"7");
  Apply();
  const std::vector<BYTE> stored = StoredValue("BarCodes1D");
  // The stored 1D table has 776 bytes.
  ASSERT_EQ(stored.size(), 776u);
  EXPECT_EQ(xjuitest::FieldAt(stored, kCode39At + 10, 2), 1234u);
  EXPECT_EQ(xjuitest::FieldAt(stored, kCode39At + 22, 2), 7u);
}

// Both the face "XJ PZN-Code 2:1" and the one formed from "PZN7 Code 2:1" list the text twice;
// only the first carries the id, the second selects no entry.
TEST_F(BarcodePageTest, ADuplicateEntrySelectsNothing) {
  OpenWithFaces({u"XJ PZN-Code 2:1", u"XJ PZN7 Code 2:1"});
  OpenPage();
  EXPECT_EQ(Items(kList), (std::vector<std::u16string>{u"PZN7 Code 2:1", u"PZN7 Code 2:1"}));
  EXPECT_TRUE(Shown(kSize));
  Pick(kList, 1);
  // The second entry carries no id: the mode and check digit lists select nothing, and the size
  // row is hidden with its label.
  EXPECT_EQ(Selection(kAuto), CB_ERR);
  EXPECT_EQ(Selection(6242), CB_ERR);
  EXPECT_FALSE(Shown(kSize));
  EXPECT_FALSE(Shown(6177));
  // The table now, to show that later edits reach no entry.
  const std::vector<BYTE> before = xjuitest::BytesOf(Block()->Barcodes1D);
  Pick(6239, 2);
  Type(kHeight, u"777");
  EXPECT_EQ(xjuitest::BytesOf(Block()->Barcodes1D), before);
  // Nor do they count as changes.
  EXPECT_EQ(Changes(), 0);
}

// kRightManagePrinter alone greys the whole 1D mode, labels included.
TEST_F(BarcodePageTest, WithoutDocumentRightsThe1DCodesAreGreyed) {
  OpenWithFaces(kSome1DFaces);
  Block()->dwBerechtigung = kRightManagePrinter;
  OpenPage();
  for (const int id : {kList, kAuto, 6239, kHeight, kSize, 6170, 6205})
    EXPECT_FALSE(Enabled(id)) << id;
}

// ---------------------------------------------------------------------------
// 2D codes

// BARCODES_2D offsets: PDF417 at 84 (wGroesse +10), GS1 Databar at 180 (wSymbolTyp +16), QR Code
// at 204 (wCodeModel +10, dwMasking +16), Aztec at 256 (wFormat +12, dwErrorC +16, wMode +20).
constexpr size_t kPdf417At = 84, kDatabarAt = 180, kQrAt = 204, kAztecAt = 256;
// Six 2D faces, shown without "XJ " and sorted.
const std::vector<std::u16string> kSome2DFaces = {u"XJ PDF417",         u"XJ QR Code",
                                                  u"XJ Aztec",          u"XJ GS1 Databar",
                                                  u"XJ GS1 Datamatrix", u"XJ ITF 2:1"};

TEST_F(BarcodePageTest, The2DListFollowsTheModelsFeatures) {
  OpenWithFaces(kSome2DFaces);
  OpenPage();
  Click(kTab2D);
  EXPECT_EQ(Items(kList), (std::vector<std::u16string>{u"Aztec", u"GS1 Databar", u"GS1 Datamatrix",
                                                       u"ITF 2:1", u"PDF417", u"QR Code"}));
  // The model's feature bit is changed on the state block after the page opened; the list is built
  // when the mode is entered, so the mode is left and entered again.
  Block()->dwDocFeatures |= DOC_FEATURE_NO_GS1DM_AZTEC;
  Click(kTab1D);
  Click(kTab2D);
  EXPECT_EQ(Items(kList),
            (std::vector<std::u16string>{u"GS1 Databar", u"ITF 2:1", u"PDF417", u"QR Code"}));
}

struct MatrixRowsCase {
  const char* name;
  std::u16string symbology;
  std::vector<std::u16string> labels;  // 6174 to 6179, empty for a hidden row
  // Controls the symbology shows.
  std::vector<int> shown;
  // Controls it hides.
  std::vector<int> hidden;
};
void PrintTo(const MatrixRowsCase& c, std::ostream* out) { *out << c.name; }

class MatrixRowsTest : public BarcodePageTest,
                       public ::testing::WithParamInterface<MatrixRowsCase> {};

// Each 2D symbology shows its own set of rows; a row whose label is empty in the case is hidden.
TEST_P(MatrixRowsTest, ShowsTheSymbologysRows) {
  const MatrixRowsCase& c = GetParam();
  OpenWithFaces(kSome2DFaces);
  OpenPage();
  Click(kTab2D);
  PickText(kList, c.symbology);
  for (size_t row = 0; row < c.labels.size(); ++row) {
    // Row 0 is label 6174 and row 5 is 6179.
    const int label = 6174 + static_cast<int>(row);
    EXPECT_EQ(Shown(label), !c.labels[row].empty()) << label;
    if (!c.labels[row].empty()) {
      EXPECT_EQ(Text(label), c.labels[row]) << label;
    }
  }
  for (const int id : c.shown) EXPECT_TRUE(Shown(id)) << id;
  for (const int id : c.hidden) EXPECT_FALSE(Shown(id)) << id;
}

// QR Code uses five label rows and GS1 Databar four, so their trailing labels are hidden.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, MatrixRowsTest,
    ::testing::Values(
        MatrixRowsCase{"Itf",
                       u"ITF 2:1",
                       {u"Symbol height:", u"Check digit:", u"Human readable:", u"Bearer bar type:",
                        u"Bearer bar width / Zoom:", u"Quiet zone :"},
                       {6134, 6242, 6243, 6244, 6138, 6141, 6139, 6205},
                       {6241, 6135, 6245, 6246, 6208}},
        MatrixRowsCase{"Pdf417",
                       u"PDF417",
                       {u"Symbol size:", u"Relation  height/width:", u"Error Correction Level:",
                        u"Style:", u"Columns, Rows:", u"max. height [mm]:"},
                       {6134, 6242, 6243, 6244, 6138, 6141, 6139},
                       {6205, 6208}},
        MatrixRowsCase{"QrCode",
                       u"QR Code",
                       {u"Code Model:", u"Character set:", u"Masking:", u"Line width:",
                        u"Error correction:", u""},
                       {6241, 6242, 6136, 6137, 6245, 6208},
                       {6134, 6135, 6138, 6141, 6205}},
        MatrixRowsCase{"Gs1Databar",
                       u"GS1 Databar",
                       {u"Number of segments per line:", u"Module width:", u"Separator height:",
                        u"Style:", u"", u""},
                       {6134, 6135, 6136, 6244},
                       {6141, 6205, 6208, 6138, 6139}}),
    [](const auto& info) { return std::string(info.param.name); });

// The pixels of the page's picture within the rectangle (in the page's client area).
std::vector<COLORREF> PixelsIn(const xjsim::ui::Picture& picture, const RECT& r) {
  std::vector<COLORREF> pixels;
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) pixels.push_back(picture.At(x, y));
  }
  return pixels;
}

// "Error Checking & Correction:" reads as written: the row labels take no "&" as a mnemonic. The
// label is drawn as a plain text of the same size in its place draws it.
TEST_F(BarcodePageTest, RowLabelsShowAnAmpersandAsWritten) {
  // With a DataMatrix face, label 6176 carries this text.
  OpenWithFaces({u"XJ DataMatrix"});
  OpenPage();
  Click(kTab2D);
  ASSERT_EQ(Text(6176), u"Error Checking & Correction:");
  const RECT r = xjsim::ui::StateOf(GetDlgItem(page_, 6176)).rect;
  // The label's pixels as the page draws it.
  const std::vector<COLORREF> shown = PixelsIn(xjsim::ui::Snapshot(page_), r);
  // The label is hidden so that the next snapshot shows only the plain text in its place.
  ShowWindow(GetDlgItem(page_, 6176), SW_HIDE);
  // SS_NOPREFIX draws "&" as written, so equal pixels show that the label does the same.
  const HWND plain = CreateWindowExW(
      0, WC_STATICW, u"Error Checking & Correction:", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
      r.left, r.top, r.right - r.left, r.bottom - r.top, page_, nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(shown, PixelsIn(xjsim::ui::Snapshot(page_), r));
  // The comparison control is removed again.
  DestroyWindow(plain);
}

// List choices in the 2D mode go to the block at once, as the position plus 1: Omnidirectional,
// position 0, stores 1.
TEST_F(BarcodePageTest, ListChoicesStoreTheirValueAtOnce) {
  OpenWithFaces(kSome2DFaces);
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"GS1 Databar");
  EXPECT_EQ(Items(6244),
            (std::vector<std::u16string>{u"Omnidirectional", u"Truncated", u"Stacked",
                                         u"Stacked Omnidirectional", u"Limited", u"Expanded"}));
  Pick(6244, 0);
  EXPECT_EQ(Field2D(kDatabarAt + 16), 1u) << "Omnidirectional";
  PickText(kList, u"QR Code");
  Pick(6241, 1);
  EXPECT_EQ(Field2D(kQrAt + 10), 2u) << "Code Model 2";
}

// Aztec's error correction list is enabled only while the format is Auto; the format 3 set before
// opening keeps it greyed.
TEST_F(BarcodePageTest, AztecErrorCorrectionOnlyWithTheAutomaticFormat) {
  OpenWithFaces(kSome2DFaces);
  SetField2D(kAztecAt + 4, 0);
  SetField2D(kAztecAt + 12, 3);
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"Aztec");
  EXPECT_EQ(Text(6176), u"Error correction:");
  EXPECT_FALSE(Enabled(6243));
  EXPECT_EQ(Items(6242)[0], u"Auto");
  EXPECT_EQ(Items(6242)[1], u"C15xC15 Compact");
  // The format list holds 37 entries, the run of texts from IDS_AZTEC_FORMAT_FIRST.
  EXPECT_EQ(Items(6242).size(), 37u);
  // Auto, position 0, stores 0 at once and enables the error correction.
  Pick(6242, 0);
  EXPECT_EQ(Field2D(kAztecAt + 12), 0u);
  EXPECT_TRUE(Enabled(6243));
  Pick(6243, 2);
  // Error correction is a 4-byte field at +16 and holds the position picked.
  EXPECT_EQ(Field2D(kAztecAt + 16, 4), 2u);
  // Without the Unicode feature the mode list offers two entries.
  EXPECT_EQ(Items(6244), (std::vector<std::u16string>{u"Data", u"Runes (0 ... 255)"}));
}

TEST_F(BarcodePageTest, AztecOffersUnicodeWithTheModelsFeature) {
  OpenWithFaces(kSome2DFaces);
  // DOC_FEATURE_UNICODE set before the page opens adds a third.
  Block()->dwDocFeatures |= DOC_FEATURE_UNICODE;
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"Aztec");
  EXPECT_EQ(Items(6244), (std::vector<std::u16string>{u"Data", u"Runes (0 ... 255)",
                                                      u"Unicode (8 Bit Ascii - SH3)"}));
}

// Greyed whole, Aztec's error correction too, although its format "Auto" would offer it.
TEST_F(BarcodePageTest, WithoutDocumentRightsThe2DCodesAreGreyed) {
  OpenWithFaces(kSome2DFaces);
  // Format Auto, which with rights would enable the error correction.
  SetField2D(kAztecAt + 12, 0);
  Block()->dwBerechtigung = kRightManagePrinter;
  OpenPage();
  Click(kTab2D);
  // Aztec is first in the sorted list and so is the symbology shown.
  ASSERT_EQ(Selection(kList), 0);
  ASSERT_EQ(Items(kList)[0], u"Aztec");
  for (const int id : {kList, kAuto, 6239, 6134, 6242, 6243, 6244, 6170, 6176, 6205})
    EXPECT_FALSE(Enabled(id)) << id;
}

struct MatrixLimitCase {
  const char* name;
  std::u16string symbology;
  // The edit typed into.
  int edit;
  std::u16string typed;
  // Byte offset of the field in BARCODES_2D; width is its size in bytes.
  size_t field;
  size_t width;
  // The field after Apply; shown is the edit's text after Apply.
  DWORD saved;
  std::u16string shown;
};
void PrintTo(const MatrixLimitCase& c, std::ostream* out) { *out << c.name; }

class MatrixLimitTest : public BarcodePageTest,
                        public ::testing::WithParamInterface<MatrixLimitCase> {};

// Unlike the 1D mode, typing in a 2D edit leaves the block as it is until the mode is saved; Apply
// saves it, clamping the number and writing it back into the edit.
TEST_P(MatrixLimitTest, ClampsWhenTheModeIsSaved) {
  const MatrixLimitCase& c = GetParam();
  OpenWithFaces(kSome2DFaces);
  OpenPage();
  Click(kTab2D);
  PickText(kList, c.symbology);
  const DWORD before = Field2D(c.field, c.width);
  Type(c.edit, c.typed);
  EXPECT_EQ(Field2D(c.field, c.width), before) << "typing stores nothing";
  Apply();
  EXPECT_EQ(Text(c.edit), c.shown);
  EXPECT_EQ(Field2D(c.field, c.width), c.saved);
  EXPECT_EQ(xjuitest::FieldAt(StoredValue("BarCodes2D"), c.field, c.width), c.saved);
}

// PDF417 size: 2 becomes 3 and 30 becomes 24. QR masking's minimum is -1, held in a 4-byte field
// as 0xFFFFFFFF, so -3 is saved and shown as -1.
INSTANTIATE_TEST_SUITE_P(Edits, MatrixLimitTest,
                         ::testing::Values(MatrixLimitCase{"Pdf417SizeTwo", u"PDF417", 6134, u"2",
                                                           kPdf417At + 10, 2, 3, u"3"},
                                           MatrixLimitCase{"Pdf417SizeThirty", u"PDF417", 6134,
                                                           u"30", kPdf417At + 10, 2, 24, u"24"},
                                           MatrixLimitCase{"QrMaskingMinusOne", u"QR Code", 6136,
                                                           u"-1", kQrAt + 16, 4, 0xFFFFFFFF, u"-1"},
                                           MatrixLimitCase{"QrMaskingMinusThree", u"QR Code", 6136,
                                                           u"-3", kQrAt + 16, 4, 0xFFFFFFFF,
                                                           u"-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaving the 2D mode saves it as Apply does: 30 typed reaches the block as 24.
TEST_F(BarcodePageTest, ANumberTypedIn2DReachesTheBlockWhenTheModeIsLeft) {
  OpenWithFaces(kSome2DFaces);
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"PDF417");
  Type(6134, u"30");
  EXPECT_GT(Changes(), 0) << "a typed number marks the page changed";
  Click(kTab1D);
  EXPECT_EQ(Field2D(kPdf417At + 10), 24u);
}

// Without a private DEVMODE nothing is saved: leaving the mode reads no edit back.
TEST_F(BarcodePageTest, WithoutAPrivateDevmodeLeaving2DReadsNothingBack) {
  OpenWithFaces(kSome2DFaces);
  // A size of 11 that a save would overwrite.
  SetField2D(kPdf417At + 10, 11);
  param_.pOEMDM = nullptr;
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"PDF417");
  Type(6134, u"30");
  Click(kTab1D);
  EXPECT_EQ(Field2D(kPdf417At + 10), 11u);
}

// Another symbology chosen after typing: the block left keeps the number, clamped.
TEST_F(BarcodePageTest, ASymbologySwitchIn2DSavesTheBlockLeft) {
  OpenWithFaces(kSome2DFaces);
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"PDF417");
  Type(6134, u"30");
  PickText(kList, u"QR Code");
  // Choosing QR Code saved the PDF417 block with 30 clamped to 24, and returning to PDF417 shows
  // it.
  EXPECT_EQ(Field2D(kPdf417At + 10), 24u);
  PickText(kList, u"PDF417");
  EXPECT_EQ(Text(6134), u"24");
}

// Switching to Automatic saves the typed 12 into the block and greys the edit, which keeps the
// number.
TEST_F(BarcodePageTest, Switching2DToAutomaticKeepsWhatWasTyped) {
  OpenWithFaces(kSome2DFaces);
  SetField2D(kPdf417At + 4, 0);
  OpenPage();
  Click(kTab2D);
  PickText(kList, u"PDF417");
  Type(6134, u"12");
  Pick(kAuto, 1);
  EXPECT_EQ(Field2D(kPdf417At + 10), 12u);
  EXPECT_EQ(Text(6134), u"12");
  EXPECT_FALSE(Enabled(6134));
}

// ---------------------------------------------------------------------------
// Emptied edits of the TrueType modes

// An emptied edit reads as its field's minimum: where that differs from the table's number, the
// page counts as changed and Apply stores the minimum (the 1D mode writes it at once).
struct EmptiedCase {
  const char* name;
  // 1 for the 1D mode, 2 for the 2D mode.
  DWORD mode;
  std::u16string symbology;
  int edit;
  size_t field;  // in BARCODES_1D or BARCODES_2D
  size_t width;
  // The field's value written before the page opens.
  DWORD before;
  // The minimum the emptied edit stands for.
  DWORD saved;
};
void PrintTo(const EmptiedCase& c, std::ostream* out) { *out << c.name; }

class EmptiedEditTest : public BarcodePageTest, public ::testing::WithParamInterface<EmptiedCase> {
 protected:
  // The table of the mode: Barcodes1D for 1, Barcodes2D for any other mode.
  BYTE* Table(DWORD mode) {
    return mode == 1 ? reinterpret_cast<BYTE*>(&Block()->Barcodes1D)
                     : reinterpret_cast<BYTE*>(&Block()->Barcodes2D);
  }
};

TEST_P(EmptiedEditTest, StoresTheMinimum) {
  const EmptiedCase& c = GetParam();
  // Only the 1D mode writes the emptied edit at once.
  const bool linear = c.mode == 1;
  OpenWithFaces(linear ? kSome1DFaces : kSome2DFaces);
  // Copies the first width bytes of before into the field of the sheet's table before the page
  // opens.
  std::memcpy(Table(c.mode) + c.field, &c.before, c.width);
  OpenPage();
  if (!linear) Click(kTab2D);
  PickText(kList, c.symbology);
  // The edit shows the field as a signed number.
  ASSERT_EQ(xjtest::Narrow(Text(c.edit)), std::to_string(static_cast<INT>(c.before)));
  Paste(c.edit, u"");
  EXPECT_EQ(Text(c.edit), u"");
  const bool changed = c.saved != c.before;
  // A change is counted only where the minimum differs; HeightAlreadyZero's 0 stays 0 and counts
  // none.
  EXPECT_EQ(Changes() > 0, changed);
  if (linear) {
    EXPECT_EQ(Field1D(c.field, c.width), c.saved) << "the 1D mode stores at once";
  }
  Apply();
  const char* table = linear ? "BarCodes1D" : "BarCodes2D";
  // The stored table is checked only where there was a change to store.
  if (changed) {
    EXPECT_EQ(xjuitest::FieldAt(StoredValue(table), c.field, c.width), c.saved);
  }
  // Reads width bytes into a zeroed DWORD, so a 2-byte field compares as its 16-bit value.
  DWORD kept = 0;
  std::memcpy(&kept, Table(c.mode) + c.field, c.width);
  EXPECT_EQ(kept, c.saved);
}

// Minimums: height 0, module width 1, zoom 0, SC number 1, PDF417 size 3, max. height 0, QR
// masking -1 as 0xFFFFFFFF; PDF417 size 11, for example, is stored as 3.
INSTANTIATE_TEST_SUITE_P(Edits, EmptiedEditTest,
                         ::testing::Values(EmptiedCase{.name = "Code128Height",
                                                       .mode = 1,
                                                       .symbology = u"Code 128",
                                                       .edit = kHeight,
                                                       .field = kCode128At + 10,
                                                       .width = 2,
                                                       .before = 950,
                                                       .saved = 0},
                                           EmptiedCase{.name = "Code128ModuleWidth",
                                                       .mode = 1,
                                                       .symbology = u"Code 128",
                                                       .edit = kSize,
                                                       .field = kCode128At + 22,
                                                       .width = 2,
                                                       .before = 12,
                                                       .saved = 1},
                                           EmptiedCase{.name = "Code39Zoom",
                                                       .mode = 1,
                                                       .symbology = u"Code 39",
                                                       .edit = kSize,
                                                       .field = kCode39At + 22,
                                                       .width = 2,
                                                       .before = 10,
                                                       .saved = 0},
                                           EmptiedCase{.name = "Ean13ScNumber",
                                                       .mode = 1,
                                                       .symbology = u"EAN 13",
                                                       .edit = kSize,
                                                       .field = kEan13At + 12,
                                                       .width = 2,
                                                       .before = 5,
                                                       .saved = 1},
                                           EmptiedCase{.name = "HeightAlreadyZero",
                                                       .mode = 1,
                                                       .symbology = u"Code 128",
                                                       .edit = kHeight,
                                                       .field = kCode128At + 10,
                                                       .width = 2,
                                                       .before = 0,
                                                       .saved = 0},
                                           EmptiedCase{.name = "Pdf417Size",
                                                       .mode = 2,
                                                       .symbology = u"PDF417",
                                                       .edit = 6134,
                                                       .field = kPdf417At + 10,
                                                       .width = 2,
                                                       .before = 11,
                                                       .saved = 3},
                                           EmptiedCase{.name = "Pdf417MaxHeight",
                                                       .mode = 2,
                                                       .symbology = u"PDF417",
                                                       .edit = 6139,
                                                       .field = kPdf417At + 24,
                                                       .width = 2,
                                                       .before = 40,
                                                       .saved = 0},
                                           EmptiedCase{.name = "QrMasking",
                                                       .mode = 2,
                                                       .symbology = u"QR Code",
                                                       .edit = 6136,
                                                       .field = kQrAt + 16,
                                                       .width = 4,
                                                       .before = 3,
                                                       .saved = 0xFFFFFFFF}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Texts

TEST(BarcodePageTexts, EveryTextLoadsInEachLanguage) {
  // Loads the UI module from its host path to read its string resources directly.
  HMODULE module = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str());
  ASSERT_NE(module, nullptr);
  // The page's own texts and the shared ones it shows.
  std::vector<UINT> ids = {IDS_TITLE_BARCODES,
                           IDS_OFF,
                           IDS_ON,
                           IDS_NO,
                           IDS_YES,
                           IDS_MODE,
                           IDS_STANDARD,
                           IDS_COPIES_MANUAL,
                           IDS_COPIES_AUTOMATIC,
                           IDS_NO_ROTATION,
                           IDS_ROTATE_90,
                           IDS_ROTATE_180,
                           IDS_ROTATE_270,
                           IDS_TAB_XJPL_CODES,
                           IDS_TAB_2D_CODES,
                           IDS_TAB_1D_CODES,
                           IDS_TAB_CORRECTIONS,
                           IDS_FORMAT_CORRECTION,
                           IDS_DESEGMENTATION,
                           IDS_BARCODE_END,
                           IDS_END_DETECTION_1D,
                           IDS_BARCODE_SEPARATION,
                           IDS_CORRECT,
                           IDS_NO_ADDITION,
                           IDS_APPEND_CR_LF,
                           IDS_OTHER_FONT,
                           IDS_SPACE_OR_CR_LF,
                           IDS_APPEND_FNC1,
                           IDS_DATUM_POINT,
                           IDS_ROTATION,
                           IDS_END_DETECTION,
                           IDS_REFERENCE_NAME,
                           IDS_REFERENCE_ID,
                           IDS_REFERENCE_NOTE,
                           IDS_SAMPLE_PDF417,
                           IDS_SAMPLE_MAXICODE,
                           IDS_SAMPLE_DATAMATRIX,
                           IDS_SAMPLE_ITF14,
                           IDS_SAMPLE_CODABLOCK,
                           IDS_SAMPLE_QR,
                           IDS_NOTE_ALTERNATIVE,
                           IDS_SAMPLE_GS1,
                           IDS_NOTE_COMPOSITE,
                           IDS_NOTE_BORDER,
                           IDS_SAMPLE_CODE39,
                           IDS_NOTE_1D_SAMPLE,
                           IDS_COMMAND_FONT_USAGE,
                           IDS_COMMAND_FONT_MISSING,
                           IDS_NO_BARCODE_FONTS,
                           IDS_BARCODE,
                           IDS_SYMBOL_HEIGHT,
                           IDS_CHECK_DIGIT,
                           IDS_YES_INVERSE,
                           IDS_NO_INVERSE,
                           IDS_HUMAN_READABLE,
                           IDS_ZOOM_FACTOR,
                           IDS_SC_NUMBER,
                           IDS_MODULE_WIDTH,
                           IDS_BEARER_BAR_TYPE,
                           IDS_NO_BARS,
                           IDS_BARS_ABOVE_BELOW,
                           IDS_BARS_RECTANGLE,
                           IDS_BEARER_BAR_WIDTH_ZOOM,
                           IDS_QUIET_ZONE,
                           IDS_SYMBOL_SIZE,
                           IDS_HEIGHT_WIDTH_RATIO,
                           IDS_ERROR_CORRECTION_LEVEL,
                           IDS_STYLE,
                           IDS_TRUNCATED,
                           IDS_NAKED,
                           IDS_BARE,
                           IDS_COLUMNS_ROWS,
                           IDS_MAX_HEIGHT_MM,
                           IDS_SYMBOL_NUMBER,
                           IDS_SYMBOL_QUANTITY,
                           IDS_SYMBOLOGY_MODE,
                           IDS_MESSAGE_US_CARRIER,
                           IDS_MESSAGE_INTERNATIONAL,
                           IDS_MESSAGE_DEFAULT,
                           IDS_SIZE_AUTOMATIC,
                           IDS_ERROR_CHECKING,
                           IDS_FORMAT_ID,
                           IDS_LINE_HEIGHT,
                           IDS_CHARACTERS_PER_LINE,
                           IDS_LINE_QUANTITY,
                           IDS_MODULE_SIZE,
                           IDS_SEGMENTS_PER_LINE,
                           IDS_SEPARATOR_HEIGHT,
                           IDS_OMNIDIRECTIONAL,
                           IDS_STACKED,
                           IDS_STACKED_OMNIDIRECTIONAL,
                           IDS_LIMITED,
                           IDS_EXPANDED,
                           IDS_CODE_MODEL,
                           IDS_CODE_MODEL_1,
                           IDS_CODE_MODEL_2,
                           IDS_CHARACTER_SET,
                           IDS_NUMERIC,
                           IDS_ALPHANUMERIC,
                           IDS_8_BIT_BYTE,
                           IDS_KANJI,
                           IDS_MASKING,
                           IDS_LINE_WIDTH,
                           IDS_ERROR_CORRECTION,
                           IDS_FORMAT,
                           IDS_AZTEC_DATA,
                           IDS_AZTEC_RUNES,
                           IDS_AZTEC_UNICODE};
  // Runs of list texts.
  const std::pair<UINT, UINT> runs[] = {{IDS_ANCHOR_DO_NOT_SEND, 10},
                                        {IDS_PDF417_RATIO_FIRST, 13},
                                        {IDS_EC_LEVEL_FIRST, 9},
                                        {IDS_DATAMATRIX_SIZE_FIRST, 30},
                                        {IDS_ECC_FIRST, 6},
                                        {IDS_FORMAT_ID_FIRST, 8},
                                        {IDS_QR_CORRECTION_FIRST, 4},
                                        {IDS_AZTEC_FORMAT_FIRST, 37},
                                        {IDS_AZTEC_CORRECTION_FIRST, 4}};
  // Each run adds its consecutive ids: the anchor run adds IDS_ANCHOR_DO_NOT_SEND through
  // IDS_ANCHOR_DO_NOT_SEND + 9, the ten anchor entries.
  for (const auto& [first, count] : runs) {
    for (UINT i = 0; i < count; ++i) ids.push_back(first + i);
  }
  // Each language's copy of a text lies at an offset of 0, 10000, 20000 or 30000 from its id.
  for (const UINT offset : {0u, 10000u, 20000u, 30000u}) {
    for (const UINT id : ids) {
      WCHAR text[260] = {};
      // LoadStringW returns the number of characters copied and 0 for a missing string, so every
      // id must have text in every language; a failure prints the id with its offset.
      EXPECT_GT(LoadStringW(module, id + offset, text, 260), 0) << id + offset;
    }
  }
  // A failed EXPECT does not end the test, so the module is freed after every check has run.
  FreeLibrary(module);
}

}  // namespace
