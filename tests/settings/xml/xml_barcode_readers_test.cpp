// The barcode readers: printer barcodes and correction flags of the DEVMODE under their current and
// older block names, the entries of the 1D table by kind (with the first block deciding whether the
// others are read), and the blocks of the 2D table that have their "AutoModus".
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "settings/xml/xml_document_readers.h"
#include "xml_fixture.h"

namespace {

using xjsettest::FieldAt;
using xjsettest::XmlTest;

// The 16-bit and 32-bit values of a field still holding the 0xbd fill, meaning no reader wrote it.
constexpr DWORD kKept2 = 0xBDBD;
constexpr DWORD kKept4 = 0xBDBDBDBD;

// Runs both barcode readers on the file opened before construction, in the import's order: first
// the DEVMODE and the 1D table, then the 2D table.
struct Tables {
  XJ_DEVMODE devmode;
  BARCODES_1D table1D;
  BARCODES_2D table2D;

  Tables() {
    // The 0xbd fill marks every byte a reader leaves alone. The two flag words are then zeroed
    // because the expected flag values are exact bit sets, which a leftover fill would spoil.
    std::memset(this, 0xbd, sizeof(*this));
    devmode.dwFlags = 0;
    devmode.dwKommandoFontFlags = 0;
    // A null first argument makes the readers work on the file already opened by the test.
    GetBarcodeSettingsFromXML(nullptr, &devmode, &table1D);
    GetBarcode2D_TTFSettingsFromXML(nullptr, &table2D);
  }
};

// One field to check: a trace name, its byte offset and size in the table, and the value FieldAt
// must read there.
struct FieldCase {
  const char* name;
  xjtest::FieldSpan field;
  DWORD expected;
};

// A field's offset in one 1D entry is the entry's offset in BARCODES_1D plus the field's offset
// inside the entry's own type. Paired with the field's size, this lets FieldAt read exactly its
// bytes.
#define XJ_1D(entry, field)                                                       \
  xjtest::FieldSpan {                                                             \
    offsetof(BARCODES_1D, entry) + offsetof(decltype(BARCODES_1D::entry), field), \
        sizeof(BARCODES_1D::entry.field)                                          \
  }
// The same offset sum for a field of a block in BARCODES_2D.
#define XJ_2D(block, field)                                                       \
  xjtest::FieldSpan {                                                             \
    offsetof(BARCODES_2D, block) + offsetof(decltype(BARCODES_2D::block), field), \
        sizeof(BARCODES_2D::block.field)                                          \
  }

// Plain, EAN and module-width entries are read by different block readers. kKept2 and kKept4 mark
// fields whose item, or whole block, the file lacks.
constexpr FieldCase k1DFields[] = {
    // One of the first four items missing: the rest of the block is read.
    {"Code39AutoModus", XJ_1D(barCode39_21, bAutoModus), 0},
    {"Code39Drehung", XJ_1D(barCode39_21, wDrehung), 1},
    {"Code39Hoehe", XJ_1D(barCode39_21, wHoehe), 700},
    {"Code39V1DickMissing", XJ_1D(barCode39_21, wV1Dick), kKept2},
    {"Code39V2Duenn", XJ_1D(barCode39_21, wV2Duenn), 1},
    {"Code39Pruefziffer", XJ_1D(barCode39_21, wPruefziffer), 1},
    {"Code39Klarschrift", XJ_1D(barCode39_21, wKlarschrift), 0},
    {"Code39Fusspunkt", XJ_1D(barCode39_21, wFusspunkt), 3},
    {"Code39Zoom", XJ_1D(barCode39_21, wZoom), 2},
    {"Code39SupportedUntouched", XJ_1D(barCode39_21, wSupported), kKept2},
    // Further blocks are read even with three of their first four items missing.
    {"Code39x52AutoModus", XJ_1D(barCode39_52, bAutoModus), 1},
    {"Code39x52Hoehe", XJ_1D(barCode39_52, wHoehe), kKept2},
    {"Code25IWithoutBlock", XJ_1D(barCode25I_31, bAutoModus), kKept4},
    // EAN kind: AutoModus from 16 bits.
    {"Ean13AutoModus", XJ_1D(barEAN13, bAutoModus), 1},
    {"Ean13Drehung", XJ_1D(barEAN13, wDrehung), 3},
    {"Ean13Hoehe", XJ_1D(barEAN13, wHoehe), 900},
    {"Ean13Pruefziffer", XJ_1D(barEAN13, wPruefziffer), 1},
    {"Ean13Klarschrift", XJ_1D(barEAN13, wKlarschrift), 1},
    {"Ean13Fusspunkt", XJ_1D(barEAN13, wFusspunkt), 2},
    {"Ean13SCZahl", XJ_1D(barEAN13, wSCZahl), 2},
    {"UpcaWithoutAutoModus", XJ_1D(barUPCA, wHoehe), kKept2},
    {"Ean128SCZahl", XJ_1D(barEAN128, wSCZahl), 3},
    {"Ean128HoeheMissing", XJ_1D(barEAN128, wHoehe), kKept2},
    // Module-width kind: Modulbreite 3 when missing; Code128 is not taken for Code128A.
    {"Code128Hoehe", XJ_1D(barCode128, wHoehe), 950},
    {"Code128Modulbreite", XJ_1D(barCode128, wModulbreite), 3},
    {"Code128AHoehe", XJ_1D(barCode128A, wHoehe), 800},
    {"PharmacodeModulbreite", XJ_1D(barPharmacode, wModulbreite), 5},
    {"PharmacodeHoeheMissing", XJ_1D(barPharmacode, wHoehe), kKept2},
};

// Only blocks with an AutoModus item are read: DataMatrix lacks it, so its wECC keeps the fill,
// and ITF21 has no block at all. Cases named From16Bits expect just the low 16 bits of the file's
// number, 4464, even in 32-bit fields.
constexpr FieldCase k2DFields[] = {
    {"CodablockFAutoModus", XJ_2D(barCodablockF, bAutoModus), 1},
    {"CodablockFDrehung", XJ_2D(barCodablockF, wDrehung), 1},
    {"CodablockFFusspunkt", XJ_2D(barCodablockF, wFusspunkt), 7},
    {"CodablockFHoehe", XJ_2D(barCodablockF, wHoehe), 150},
    {"CodablockFMode", XJ_2D(barCodablockF, wMode), 2},
    {"CodablockFModulgroesse", XJ_2D(barCodablockF, wModulgroesse), 4},
    {"CodablockFZeichenZeile", XJ_2D(barCodablockF, wZeichenZeile), 10},
    {"CodablockFZeilen", XJ_2D(barCodablockF, wZeilen), 3},
    {"DataMatrixWithoutAutoModus", XJ_2D(barDataMatrix, wECC), kKept2},
    {"Itf31BalkenFrom16Bits", XJ_2D(barITF31, wBalken), 4464},
    {"Itf21WithoutBlock", XJ_2D(barITF21, bAutoModus), kKept4},
    {"MaxicodeMode", XJ_2D(barMaxicode, wMode), 4},
    {"MaxicodeAnzahlSymbol", XJ_2D(barMaxicode, wAnzahlSymbol), 2},
    {"MaxicodeNummerSymbol", XJ_2D(barMaxicode, wNummerSymbol), 1},
    {"QrCodeMaskingFrom16Bits", XJ_2D(barQRCode, dwMasking), 4464},
    {"QrCodeCharset", XJ_2D(barQRCode, wCharset), 2},
    {"QrCodeFehlerkorr", XJ_2D(barQRCode, wFehlerkorr), 1},
    {"QrCodeCodeModel", XJ_2D(barQRCode, wCodeModel), 2},
    {"QrCodeZeilenbreite", XJ_2D(barQRCode, wZeilenbreite), 40},
    {"AztecErrorC", XJ_2D(barAztec, dwErrorC), 65535},
    {"AztecMode", XJ_2D(barAztec, wMode), 3},
    {"AztecSymbolgroesse", XJ_2D(barAztec, wSymbolgroesse), 50},
    {"AztecFormat", XJ_2D(barAztec, wFormat), 1},
    {"AztecReservedUntouched", XJ_2D(barAztec, reserved14), kKept2},
};

#undef XJ_1D
#undef XJ_2D

// A single test checks every row of both tables, so SCOPED_TRACE names the failing row.
TEST_F(XmlTest, BarcodeBlocksFillTheirEntries) {
  OpenFixture("barcodes.xml");
  const Tables tables;
  for (const FieldCase& c : k1DFields) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldAt(tables.table1D, c.field), c.expected);
  }
  for (const FieldCase& c : k2DFields) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldAt(tables.table2D, c.field), c.expected);
  }
  // The DEVMODE part, which GetBarcodeSettingsFromXML fills alongside the 1D table.
  EXPECT_EQ(tables.devmode.dwBarcodeFusspunkt, 5u);
  EXPECT_EQ(tables.devmode.dwBarcodeDrehung, 2u);
  EXPECT_EQ(tables.devmode.dwKommandoFontFlags, 0x1u);  // Ende_CRLF
  // Format, EndAttach, EndChar_CRLF and SplitKorr.
  EXPECT_EQ(tables.devmode.dwFlags, 0x801A00u);
}

// The export writes the automatic mask pattern as -1; reading it back must give -1, not 65535.
TEST_F(XmlTest, QrCodeMaskingKeepsItsSign) {
  const std::string path = WriteXmlFile(
      "masking.xml", {"\t<Barcode_2D_TTF>", "\t\t<QRCode>", "\t\t\t<AutoModus>1</AutoModus>",
                      "\t\t\t<Masking>-1</Masking>", "\t\t</QRCode>", "\t\t<Aztec>",
                      "\t\t\t<AutoModus>1</AutoModus>", "\t\t\t<ErrorC>-1</ErrorC>", "\t\t</Aztec>",
                      "\t</Barcode_2D_TTF>"});
  // Opens the written file directly by its platform path, since it is not one of the fixtures
  // OpenFixture opens.
  ASSERT_EQ(OpenXML(nullptr, xjtest::HostFileAsPlatformPath(path).c_str()), XML_OK);
  BARCODES_2D table;
  // Filled so that only fields the reader writes lose the 0xbd pattern.
  std::memset(&table, 0xbd, sizeof(table));
  GetBarcode2D_TTFSettingsFromXML(nullptr, &table);
  EXPECT_EQ(table.barQRCode.dwMasking, 0xFFFFFFFFu);
  EXPECT_EQ(table.barAztec.dwErrorC, 0xFFFFu);  // unsigned: zero-extended
}

TEST_F(XmlTest, OlderBlockNamesAndAnEmptyFirstBlock) {
  OpenFixture("barcodes_old.xml");
  // Created before Tables, so that it records the trace lines the readers write while running in
  // the constructor.
  xjsettest::TraceCapture trace;
  const Tables tables;
  EXPECT_EQ(tables.devmode.dwBarcodeFusspunkt, 4u);
  // The older file has no rotation item, so dwBarcodeDrehung keeps its fill.
  EXPECT_EQ(tables.devmode.dwBarcodeDrehung, kKept4);
  EXPECT_EQ(tables.devmode.dwKommandoFontFlags, 0x4u);  // Ende_FNC1
  EXPECT_EQ(tables.devmode.dwFlags, 0x200u);            // SplitKorr
  // Code39_21 lacks three of its first four items: its own block is read (one was there), but no
  // other block.
  EXPECT_EQ(tables.table1D.barCode39_21.bAutoModus, 1u);
  EXPECT_EQ(tables.table1D.barCode39_21.wZoom, 2u);
  // Code128 stays untouched because the first block decided that no other 1D block is read.
  EXPECT_EQ(tables.table1D.barCode128.bAutoModus, kKept4);
  // The error line must appear verbatim in the captured trace, including the trailing space and
  // carriage return.
  EXPECT_NE(
      trace.Close().find(
          "ERROR UI(xmlUI.cpp):  GetBarcodeSettingsFromXML() ERROR - keine Eintr\xe4ge vorhanden \r"),
      std::string::npos);
}

// Calls the block readers one at a time on the current file, then the two table readers with null
// tables.
TEST_F(XmlTest, BlockReadersAndMissingTables) {
  OpenFixture("barcodes.xml");
  BARCODE_1D entry;
  std::memset(&entry, 0xbd, sizeof(entry));
  // The returns agree with how many of the block's first four items are missing. Code39_21 lacks
  // only V1Dick and gives 1, and Code39_52 lacks three and gives 3. Code25I_21 gives 4.
  EXPECT_EQ(GetBarcode1DFromXML(nullptr, u"<Code39_21>", &entry), 1);
  EXPECT_EQ(GetBarcode1DFromXML(nullptr, u"<Code39_52>", &entry), 3);
  EXPECT_EQ(GetBarcode1DFromXML(nullptr, u"<Code25I_21>", &entry), 4);
  BARCODE_1D_EAN ean;
  std::memset(&ean, 0xbd, sizeof(ean));
  // UPCA has no AutoModus item, so the EAN reader writes nothing and wHoehe keeps its fill.
  GetBarcode1DEanFromXML(nullptr, u"<UPCA>", &ean);
  EXPECT_EQ(ean.wHoehe, kKept2);
  BARCODE_1D_MODUL modul;
  std::memset(&modul, 0xbd, sizeof(modul));
  // The module-width reader sets AutoModus and falls back to a Modulbreite of 3 when the item is
  // missing.
  GetBarcode1DModulFromXML(nullptr, u"<Code128>", &modul);
  EXPECT_EQ(modul.bAutoModus, 1u);
  EXPECT_EQ(modul.wModulbreite, 3u);

  XJ_DEVMODE devmode{};
  // A null 1D table skips only the table: the DEVMODE still gets its barcode foot point and flags.
  GetBarcodeSettingsFromXML(nullptr, &devmode, nullptr);
  EXPECT_EQ(devmode.dwBarcodeFusspunkt, 5u);  // the DEVMODE part is read all the same
  EXPECT_EQ(devmode.dwFlags, 0x801A00u);
  // With a null 2D table there is nothing to check; the call only has to return.
  GetBarcode2D_TTFSettingsFromXML(nullptr, nullptr);
}

}  // namespace
