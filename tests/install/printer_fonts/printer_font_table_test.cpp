// The printer font table: its rows as the package ships them, the invariants its users rely on,
// and its barcode faces as the renderer recognises them.
#include "install/printer_fonts/printer_font_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/sim_gdi.h"
#include "renderer/page/barcode_faces.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"
#include "settings/models/barcode_tables.h"
#include "support/test_support.h"

namespace {

struct ExpectedRow {
  std::u16string face;
  std::u16string file;
  DWORD id;
};

// The text faces, then the barcode faces, in the order the installer and the font library walk
// them.
const std::vector<ExpectedRow> kExpectedRows = {
    {u"Swiss 721 Bold LP", u"TT0005M_.TTF", 1},
    {u"Zevor 721 AR", u"TT0003M_.TTF", 3},
    {u"Swiss 721 Light LP", u"TT0001M_.TTF", 5},
    {u"Zevovovavov OR", u"TT0031M_.TTF", 7},
    {u"Brush Script LP", u"TT0199M_.TTF", 9},
    {u"XJPL Command LP", u"XJCMDLP.TTF", 20},
    {u"XJ RFID", u"xj_rfid.TTF", 21},
    {u"XJ Code 39 2:1", u"code39_2.TTF", 30},
    {u"XJ Code 39 5:2", u"code39_5.TTF", 30},
    {u"XJ Code 39 3:1", u"code39_3.TTF", 30},
    {u"XJ Code 2/5 interleaved 2:1", u"code25_2.TTF", 31},
    {u"XJ Code 2/5 interleaved 5:2", u"code25_5.TTF", 31},
    {u"XJ Code 2/5 interleaved 3:1", u"code25_3.TTF", 31},
    {u"XJ EAN 8", u"ean8.TTF", 32},
    {u"XJ EAN 13", u"ean13.TTF", 33},
    {u"XJ UPC A", u"upc_a.TTF", 34},
    {u"XJ UPC E", u"upc_e.TTF", 35},
    {u"XJ CODABAR", u"codabar.TTF", 36},
    {u"XJ Code 128", u"code128.TTF", 37},
    {u"XJ Code 128 A", u"code128a.TTF", 47},
    {u"XJ Code 128 B", u"code128b.TTF", 48},
    {u"XJ EAN ADD ON", u"eanaddon.TTF", 38},
    {u"XJ GS1 128", u"gs1_128.TTF", 39},
    {u"XJ Code 93", u"code93.TTF", 40},
    {u"XJ PZN-Code 2:1", u"pzn_2.TTF", 41},
    {u"XJ PZN-Code 5:2", u"pzn_5.TTF", 41},
    {u"XJ PZN-Code 3:1", u"pzn_3.TTF", 41},
    {u"XJ Code 39 extended 2:1", u"code39e2.TTF", 46},
    {u"XJ Code 39 extended 5:2", u"code39e5.TTF", 46},
    {u"XJ Code 39 extended 3:1", u"code39e3.TTF", 46},
    {u"XJ Identcode", u"identcod.TTF", 44},
    {u"XJ Leitcode", u"leitcode.TTF", 43},
    {u"XJ Pharmacode", u"pharmaco.TTF", 49},
    {u"XJ PDF417", u"pdf417.TTF", 50},
    {u"XJ Maxicode", u"maxicode.TTF", 51},
    {u"XJ DataMatrix", u"datamatr.TTF", 52},
    {u"XJ Codablock F", u"codabloc.TTF", 53},
    {u"XJ GS1 Databar", u"gs1datab.ttf", 54},
    {u"XJ ITF 5:2", u"itf_5.TTF", 55},
    {u"XJ ITF 2:1", u"itf_2.TTF", 56},
    {u"XJ QR Code", u"qrcode.TTF", 57},
    {u"XJ ITF 3:1", u"itf_3.TTF", 58},
    {u"XJ GS1 Datamatrix", u"gs1datam.ttf", 59},
    {u"XJ PZN8 Code 2:1", u"pzn8-21.TTF", 60},
    {u"XJ PZN8 Code 5:2", u"pzn8-52.TTF", 60},
    {u"XJ PZN8 Code 3:1", u"pzn8-31.TTF", 60},
    {u"XJ Aztec", u"aztec.TTF", 61},
};

// Every row in the order its users walk them: the text array, then the barcode array.
std::vector<const PrinterFontEntry*> AllRows() {
  std::vector<const PrinterFontEntry*> rows;
  for (const PrinterFontEntry& row : PrinterFontTable::TextFaces) rows.push_back(&row);
  for (const PrinterFontEntry& row : PrinterFontTable::BarcodeFaces) rows.push_back(&row);
  return rows;
}

std::u16string Folded(std::u16string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; });
  return text;
}

TEST(PrinterFontTableTest, HoldsSevenTextFacesThenFortyBarcodeFaces) {
  EXPECT_EQ(std::size(PrinterFontTable::TextFaces), 7u);
  EXPECT_EQ(PrinterFontTable::kTextFaceCount, 7u);
  EXPECT_EQ(std::size(PrinterFontTable::BarcodeFaces), 40u);
  EXPECT_EQ(PrinterFontTable::kBarcodeFaceCount, 40u);
  EXPECT_EQ(PrinterFontTable::kFaceCount, 47u);
}

// Faces, files and numbers exactly, with their case: the pages and the renderer look for the faces
// by these names, and the font library matches the files case-sensitively.
TEST(PrinterFontTableTest, HoldsTheShippedRowsInTheirOrder) {
  const std::vector<const PrinterFontEntry*> rows = AllRows();
  ASSERT_EQ(rows.size(), kExpectedRows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i + 1));
    EXPECT_EQ(std::u16string(rows[i]->face), kExpectedRows[i].face);
    EXPECT_EQ(std::u16string(rows[i]->file), kExpectedRows[i].file);
    EXPECT_EQ(rows[i]->id, kExpectedRows[i].id);
  }
}

// Two rows never share a face or a file, not even in another case (the system's file and face
// names are found regardless of case), so each face installs from a file of its own.
TEST(PrinterFontTableTest, GivesEachFaceAFileOfItsOwn) {
  std::set<std::u16string> faces;
  std::set<std::u16string> files;
  for (const PrinterFontEntry* row : AllRows()) {
    EXPECT_TRUE(faces.insert(Folded(row->face)).second) << xjtest::Narrow(row->face);
    EXPECT_TRUE(files.insert(Folded(row->file)).second) << xjtest::Narrow(row->file);
  }
}

// The files keep the case they ship with: an upper-case ".TTF" but for the two GS1 matrix and
// bar faces, whose names are lower-case throughout; the RFID face's stem is lower-case.
TEST(PrinterFontTableTest, KeepsTheCaseOfTheFileNames) {
  for (const PrinterFontEntry* row : AllRows()) {
    const std::u16string file = row->file;
    const std::u16string face = row->face;
    const bool lowerExtension = face == u"XJ GS1 Databar" || face == u"XJ GS1 Datamatrix";
    SCOPED_TRACE(xjtest::Narrow(file));
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file.substr(file.size() - 4), lowerExtension ? u".ttf" : u".TTF");
  }
  EXPECT_EQ(std::u16string(PrinterFontTable::TextFaces[6].file), u"xj_rfid.TTF");
}

// A job whose barcode tables support every symbology, as the renderer's text path sees it.
class RendererBarcodeFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Init1DBarcodes(&tables_.barcodes1D, 0);
    Init2DBarcodes(&tables_.barcodes2D, 0);
    op_.pPrivDevmode = &tables_;
    pdev_.pOp = &op_;
  }

  // The renderer's barcode answer for text set in the face, with its barcode number in *id.
  DWORD BarcodeOf(LPCWSTR face, WORD* id) {
    xjsim::TextObjectFields fields;
    fields.text = u"1";
    fields.positions = {{0, 0}};
    fields.faceName = face;
    fields.fontType = FO_TYPE_TRUETYPE;
    const xjsim::TextObject object(fields);
    BARCODE_FONT_PARAM param;
    const DWORD answer = GetBarcodeFontID(&pdev_, object.Font(), &param);
    *id = param.wId;
    return answer;
  }

  JobBarcodeTables tables_{};
  OEM_OP op_{};
  OEMPDEV pdev_{};
};

// Text set in a shipped barcode face prints as that symbology: the renderer recognises every
// barcode face by its name and gives it the row's printer font number.
TEST_F(RendererBarcodeFaceTest, RecognisesEveryBarcodeFaceWithItsNumber) {
  for (const PrinterFontEntry& row : PrinterFontTable::BarcodeFaces) {
    SCOPED_TRACE(xjtest::Narrow(row.face));
    WORD id = 0;
    EXPECT_NE(BarcodeOf(row.face, &id), 0u);
    EXPECT_EQ(id, row.id);
  }
}

// The text faces are no barcodes, the command font and the RFID face included.
TEST_F(RendererBarcodeFaceTest, TakesNoTextFaceForABarcode) {
  for (const PrinterFontEntry& row : PrinterFontTable::TextFaces) {
    WORD id = 0;
    EXPECT_EQ(BarcodeOf(row.face, &id), 0u) << xjtest::Narrow(row.face);
  }
}

// Whether every face is installed is told face by face, never by the number of names.
TEST(PrinterFontTableTest, AllFacesAmongCountsFacesNotNames) {
  std::vector<std::u16string> faces;
  for (const PrinterFontEntry& row : PrinterFontTable::TextFaces) faces.emplace_back(row.face);
  for (const PrinterFontEntry& row : PrinterFontTable::BarcodeFaces) faces.emplace_back(row.face);
  EXPECT_TRUE(PrinterFontTable::AllFacesAmong(faces));
  EXPECT_FALSE(PrinterFontTable::AllFacesAmong(std::vector<std::u16string>()));

  // 47 names, one face twice and "XJ Aztec" missing: not all installed.
  std::vector<std::u16string> twice = faces;
  ASSERT_EQ(twice.back(), u"XJ Aztec");
  twice.back() = u"XJ Code 128";
  EXPECT_FALSE(PrinterFontTable::AllFacesAmong(twice));

  // More names than faces, as when a family reports several fonts: all installed.
  faces.emplace_back(u"Swiss 721 Bold LP Italic");
  EXPECT_TRUE(PrinterFontTable::AllFacesAmong(faces));
}

}  // namespace
