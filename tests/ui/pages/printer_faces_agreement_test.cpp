// The printer faces the pages know, the faces the rendering plug-in recognises and the faces the
// package ships must agree: a face the pages offer as a printer font prints in the same printer
// font, and the installation installs it under the name the pages look for.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "install/printer_fonts/printer_font_table.h"
#include "platform/sim_gdi.h"
#include "renderer/page/vector_fonts.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"
#include "support/test_support.h"
#include "ui/pages/printer_faces.h"

namespace {

// The renderer's vector font of a plain (not simulated bold) TrueType face in a job that uses the
// printer's vector fonts.
INT RendererFontOf(LPCWSTR face) {
  TREIBERSTRUKTUREN settings{};
  settings.bUseInternalTTF = 1;
  OEM_OP op{};
  op.pTreiberstrukturen = &settings;
  OEMPDEV pdev{};
  pdev.pOp = &op;
  xjsim::TextObjectFields fields;
  fields.text = u"x";
  fields.positions = {{0, 0}};
  fields.faceName = face;
  const xjsim::TextObject object(fields);
  return GetVectorTrueTypeIndex(&pdev, object.Font(), nullptr);
}

// Every face of the pages' text-face table is a face of the renderer's map with the same printer
// font number, the command font (24) and the RFID face (23) among them.
TEST(PrinterFacesAgreementTest, TheRendererPrintsEachTextFaceInItsPrinterFont) {
  for (const TextFontEntry& row : TextFontTable) {
    EXPECT_EQ(RendererFontOf(row.pszFaceName), static_cast<INT>(row.ullFontNumber))
        << xjtest::Narrow(row.pszFaceName);
  }
}

// ---------------------------------------------------------------------------
// The faces the package ships (the installer's printer font table)

// Faces the pages know that the package does not ship: printer text faces installed from
// elsewhere, and the older names of the PZN7 faces, which the package ships as "XJ PZN-Code".
const std::set<std::u16string> kNotShipped = {
    u"Monospace LP", u"Triumvirate Compressed", u"Monospace 821",    u"OCR A Extended",
    u"OCR-B",        u"XJ PZN7 Code 2:1",       u"XJ PZN7 Code 3:1", u"XJ PZN7 Code 5:2",
};

// The command font and the RFID face carry other numbers in the pages' table (which never uses
// them) than the printer font table gives them.
const std::map<std::u16string, std::pair<ULONGLONG, DWORD>> kOtherNumbers = {
    {u"XJPL Command LP", {24, 20}},
    {u"XJ RFID", {23, 21}},
};

const PrinterFontEntry* ShippedFace(std::u16string_view face,
                                    std::span<const PrinterFontEntry> rows) {
  for (const PrinterFontEntry& row : rows) {
    if (face == row.face) return &row;
  }
  return nullptr;
}

// The printer font number of a symbology id of the barcode page: the 3:1 and 5:2 variants of a
// ratio code carry their face's number times ten plus 1 or 2.
DWORD PrinterNumberOf(WORD pageId) { return pageId >= 100 ? pageId / 10 : pageId; }

// The barcode faces the pages test for ("XJ " + a 1D name, the 2D faces), each with the printer
// font number of the id the page gives it.
std::vector<std::pair<std::u16string, DWORD>> BarcodeFacesOfThePages() {
  std::vector<std::pair<std::u16string, DWORD>> faces;
  for (const BarcodeSymbology& row : Barcode1DTable)
    faces.emplace_back(u"XJ " + std::u16string(row.name), PrinterNumberOf(row.id));
  for (const BarcodeSymbology& row : Barcode2DTable)
    faces.emplace_back(row.name, PrinterNumberOf(row.id));
  return faces;
}

// Each text face the pages know is shipped under the same name with the same number, but the
// faces the package does not ship and the two faces numbered otherwise.
TEST(PrinterFacesAgreementTest, ThePackageShipsThePagesTextFaces) {
  for (const TextFontEntry& row : TextFontTable) {
    const std::u16string face = row.pszFaceName;
    SCOPED_TRACE(xjtest::Narrow(face));
    const PrinterFontEntry* shipped = ShippedFace(face, PrinterFontTable::TextFaces);
    EXPECT_EQ(shipped == nullptr, kNotShipped.count(face) == 1);
    if (shipped == nullptr) continue;
    const auto other = kOtherNumbers.find(face);
    if (other != kOtherNumbers.end()) {
      EXPECT_EQ(row.ullFontNumber, other->second.first);
      EXPECT_EQ(shipped->id, other->second.second);
    } else {
      EXPECT_EQ(shipped->id, row.ullFontNumber);
    }
  }
}

// Each barcode face the pages look for is shipped as a barcode face with the number of the id
// the page stores, but the older PZN7 names.
TEST(PrinterFacesAgreementTest, ThePackageShipsThePagesBarcodeFaces) {
  for (const auto& [face, number] : BarcodeFacesOfThePages()) {
    SCOPED_TRACE(xjtest::Narrow(face));
    const PrinterFontEntry* shipped = ShippedFace(face, PrinterFontTable::BarcodeFaces);
    EXPECT_EQ(shipped == nullptr, kNotShipped.count(face) == 1);
    if (shipped != nullptr) {
      EXPECT_EQ(shipped->id, number);
    }
  }
}

// And the other way round: every face the package ships is one the pages know, so none is
// installed that no page offers.
TEST(PrinterFacesAgreementTest, ThePagesKnowEveryShippedFace) {
  for (const PrinterFontEntry& row : PrinterFontTable::TextFaces) {
    EXPECT_TRUE(std::any_of(std::begin(TextFontTable), std::end(TextFontTable),
                            [&](const TextFontEntry& known) {
                              return std::u16string_view(known.pszFaceName) == row.face;
                            }))
        << xjtest::Narrow(row.face);
  }
  const auto pageFaces = BarcodeFacesOfThePages();
  for (const PrinterFontEntry& row : PrinterFontTable::BarcodeFaces) {
    EXPECT_TRUE(std::any_of(pageFaces.begin(), pageFaces.end(), [&](const auto& known) {
      return known.first == row.face;
    })) << xjtest::Narrow(row.face);
  }
}

}  // namespace
