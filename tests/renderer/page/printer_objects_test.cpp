// Printer objects: the record bytes of every object kind in the extended and the short protocol,
// the field positions by orientation, the command-font attributes and their consumption, the field
// numbers and limits of a page, the character sets, the framing characters in object text, and
// the units and positions the records are made of.
#include "renderer/page/printer_objects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/object_fixture.h"
#include "renderer/job/document_flow.h"
#include "settings/devmode/xj_devmode.h"

namespace {

using xjtest::Barcode;
using xjtest::DeviceFont;
using xjtest::kAt;
using xjtest::ObjectSetup;
using xjtest::OneCommandEntry;
using xjtest::R;
using xjtest::SetupObjects;
using xjtest::VectorFont;

template <typename Change>
DESCRIPTION With(DESCRIPTION d, Change change) {
  change(d);
  return d;
}

// The field definition and content of field 1 at (7000, 1500).
std::string Field(const std::string& definition, const std::string& content) {
  // Builds the two records the extended protocol writes for field 1 drawn at the fixture's default
  // point. The AM record carries y before x (1500, then 7000), then a 0, then the object
  // definition; the BM record carries the text. Printer x 7000 comes from device x 300 on a page
  // 1000 dots wide: (1000 - 300) dots at a master unit of 254 is 7000 hundredths of a millimetre,
  // as the Mm100 position case traces. Device y 150 becomes 1500.
  return R("AM[1]1500;7000;0;" + definition) + R("BM[1]" + content);
}

// Data for the automatic PDF417 case. Its expected record has level 3 and 42 rows, where the
// ten-byte automatic case on single labels gets level 2 and 36 rows.
const std::string kHundredBytes(100, 'A');

// ---------------------------------------------------------------------------
// Records of the extended protocol

struct RecordCase {
  // Becomes the gtest case name through the suite's name generator, so it must consist of letters
  // and digits only and be unique within its suite.
  const char* name;
  // Runs on the fixture's ObjectSetup before the draw. xjtest::NoSetup stands where a case needs
  // only the fixture's defaults.
  SetupObjects setup;
  DESCRIPTION description;
  // Handed to Draw as the object's text. Markers and control names in it are rewritten before they
  // reach the BM record.
  std::string text;
  // The exact bytes Records() has to return, framing characters included. Comment lines add a bare
  // "\r\n" after each record.
  std::string expected;
};

// Each instantiation below supplies one RecordCase. ObjectTest supplies the page, devmode,
// settings and the Draw and Records helpers.
class ExtendedRecordTest : public xjtest::ObjectTest,
                           public ::testing::WithParamInterface<RecordCase> {};

TEST_P(ExtendedRecordTest, WritesTheRecords) {
  const RecordCase& c = GetParam();
  // The setup runs before Draw so that pending attributes, command entries and table changes are
  // in place when the records are built.
  Apply(c.setup);
  // Draw returns true in every case here, direct output included. What differs between cases is
  // only the bytes produced.
  EXPECT_TRUE(Draw(c.text, c.description));
  EXPECT_EQ(xjtest::HexDump(Records()), xjtest::HexDump(c.expected));
}

// In these text cases the first field after "0;" is the object type: device font 1, inverse device
// font 2, vector font 4, inverse vector font 6. For VectorFont(5, 100) the size 100 is written as
// 1000 for both height and width.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExtendedRecordTest,
    ::testing::Values(
        RecordCase{.name = "DeviceFont",
                   .setup = xjtest::NoSetup,
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = Field("1;0;3;1;2;0", "Hello")},
        RecordCase{.name = "DeviceFontInverse",
                   .setup = xjtest::NoSetup,
                   .description = With(DeviceFont(3), [](DESCRIPTION& d) { d.dwObjFlags = 0x1; }),
                   .text = "Hello",
                   .expected = Field("2;0;3;1;2;0", "Hello")},
        RecordCase{.name = "VectorFontSizesInMm",
                   .setup = xjtest::NoSetup,
                   .description = VectorFont(5, 100),
                   .text = "Hello",
                   .expected = Field("4;0;5;1000;1000;0", "Hello")},
        RecordCase{.name = "VectorTextTakesThePendingInverseBeforeItIsPlaced",
                   .setup =
                       [](ObjectSetup& s) {
                         OneCommandEntry(s);
                         // With a command entry and a pending inverse, vector text takes type 6
                         // from the pending inverse but keeps its own position 1500;7000. The next
                         // case shows device text behaving the other way.
                         s.doc.dwInvers = 1;
                       },
                   .description = VectorFont(5, 100),
                   .text = "Hello",
                   .expected = Field("6;0;5;1000;1000;0", "Hello")},
        RecordCase{.name = "PendingInversePlacesDeviceTextAtTheCommand",
                   .setup =
                       [](ObjectSetup& s) {
                         OneCommandEntry(s);
                         // The same pending inverse on device text leaves the type at 1 and moves
                         // the record to the command entry's position 3000;2000 instead.
                         // GetPrnObjectType does not consume the inverse for device fonts.
                         s.doc.dwInvers = 1;
                       },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = R("AM[1]3000;2000;0;1;0;3;1;2;0") + R("BM[1]Hello")},
        RecordCase{.name = "PendingBasePointFollowsTheText",
                   .setup =
                       [](ObjectSetup& s) {
                         OneCommandEntry(s);
                         // A pending base point 5 is appended as a trailing field after the
                         // device-font definition, and the record still takes the command
                         // position.
                         s.doc.dwFusspunkt = 5;
                       },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = R("AM[1]3000;2000;0;1;0;3;1;2;0;5") + R("BM[1]Hello")},
        RecordCase{.name = "PendingRotationTurnsThePageRotation",
                   .setup =
                       [](ObjectSetup& s) {
                         OneCommandEntry(s);
                         s.doc.dwRotate = 3;
                         // A pending rotation of 3 on a page rotation of 2 produces a rotation
                         // field of 1. The manual Code 128 and Aztec cases get the same result
                         // from an entry rotation of 3 on page rotation 2.
                         s.print.dwRotation_CC = 2;
                       },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = R("AM[1]3000;2000;0;1;1;3;1;2;0") + R("BM[1]Hello")},
        RecordCase{.name = "AttributeWithoutCommandEntryKeepsTheOwnPosition",
                   .setup = [](ObjectSetup& s) { s.doc.dwFusspunkt = 5; },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = Field("1;0;3;1;2;0;5", "Hello")},
        RecordCase{.name = "PageRotationReplacesTheTextRotation",
                   .setup = [](ObjectSetup& s) { s.print.dwRotation_CC = 1; },
                   .description = With(DeviceFont(3), [](DESCRIPTION& d) { d.dwRotation = 2; }),
                   .text = "Hello",
                   .expected = Field("1;1;3;1;2;0", "Hello")},
        RecordCase{.name = "UnicodeFontByTheCharsetOfItsFace",
                   .setup =
                       [](ObjectSetup& s) {
                         StringCchCopyW(s.dm.szWGL4_Schriftart[1], 33, u"WGL Sans");
                         // The description's face matches szWGL4_Schriftart[1], whose wCharSet[1]
                         // is 2. VectorFont(25) is then written as font 11. With a face that
                         // matches nothing, the next case writes VectorFont(26) as font 4.
                         s.dm.wCharSet[1] = 2;
                       },
                   .description = With(VectorFont(25, 100),
                                       [](DESCRIPTION& d) {
                                         // StringCchCopyW bounds the copy to 32 characters for the
                                         // description's face and to 33 for the devmode entry
                                         // above.
                                         StringCchCopyW(d.szFaceName, 32, u"WGL Sans");
                                       }),
                   .text = "Hello",
                   .expected = Field("4;0;11;1000;1000;0", "Hello")},
        RecordCase{
            .name = "UnicodeFontWithoutItsFace",
            .setup = xjtest::NoSetup,
            .description = With(VectorFont(26, 100),
                                [](DESCRIPTION& d) { StringCchCopyW(d.szFaceName, 32, u"Other"); }),
            .text = "Hello",
            .expected = Field("4;0;4;1000;1000;0", "Hello")},
        RecordCase{
            .name = "CommentLines",
            .setup = [](ObjectSetup& s) { s.settings.Interface.dwPrnFileComment = 1; },
            .description = DeviceFont(3),
            .text = "Hello",
            .expected = R("AM[1]1500;7000;0;1;0;3;1;2;0") + "\r\n" + R("BM[1]Hello") + "\r\n"},
        RecordCase{
            .name = "ColourObject",
            .setup =
                [](ObjectSetup& s) {
                  // ColourJob turns the job into a colour job. The colour object then gets an
                  // AC[1]PH=2 record after its BM record.
                  xjtest::ColourJob(s);
                  s.dm.lColorXOffset = 5;
                  // The colour offsets move the position by ten hundredths of a millimetre per
                  // unit. x 7000 + 5 * 10 = 7050, and y 1500 + (-2) * 10 = 1480, giving 1480;7050.
                  s.dm.lColorYOffset = -2;
                },
            .description = DeviceFont(3),
            .text = "Hello",
            .expected = R("AM[1]1480;7050;0;1;0;3;1;2;0") + R("BM[1]Hello") + R("AC[1]PH=2")},
        RecordCase{.name = "DirectOutput",
                   .setup = [](ObjectSetup& s) { s.doc.dwDirectWO_AM_BM = 1; },
                   .description = DeviceFont(3),
                   .text = "FBC---r1-------",
                   .expected = R("FBC---r1-------")},
        RecordCase{.name = "DirectOutputWithCommentLines",
                   .setup =
                       [](ObjectSetup& s) {
                         s.doc.dwDirectWO_AM_BM = 1;
                         // Direct output writes the text as its own single record without AM or
                         // BM. Comment level 3 still adds just one "\r\n" after it.
                         s.settings.Interface.dwPrnFileComment = 3;
                       },
                   .description = DeviceFont(3),
                   .text = "FBC---r1-------",
                   .expected = R("FBC---r1-------") + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// In the linear cases the definition after the type reads rotation 0, then 10;3;1, the check-digit
// field (1 by default), and a final 1. A trailing base point is appended only when one applies.
INSTANTIATE_TEST_SUITE_P(
    LinearCodes, ExtendedRecordTest,
    ::testing::Values(
        RecordCase{.name = "Automatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(37),
                   .text = "12345",
                   .expected = Field("37;0;10;3;1;1;1", "12345")},
        RecordCase{.name = "ManualTurnsByItsEntry",
                   .setup =
                       [](ObjectSetup& s) {
                         s.tables.barcodes1D.barCode128.bAutoModus = 0;
                         s.tables.barcodes1D.barCode128.wDrehung = 3;
                         // With the automatic mode off, the table entry's rotation 3 on page
                         // rotation 2 is written as 1 in the rotation field.
                         s.print.dwRotation_CC = 2;
                       },
                   .description = Barcode(37),
                   .text = "12345",
                   .expected = Field("37;1;10;3;1;1;1", "12345")},
        RecordCase{.name = "Code39CheckDigitOfInverseText",
                   .setup = xjtest::NoSetup,
                   .description = With(Barcode(30),
                                       [](DESCRIPTION& d) {
                                         d.wCheckDigit = 2;
                                         // Type 30 with check digit 2 and object flag 0x1 writes 0
                                         // in the check-digit field. The Codabar case that follows
                                         // (type 36) keeps the 2.
                                         d.dwObjFlags = 0x1;
                                       }),
                   .text = "12345",
                   .expected = Field("30;0;10;3;1;0;1", "12345")},
        RecordCase{.name = "CodabarCheckDigitStays",
                   .setup = xjtest::NoSetup,
                   .description = With(Barcode(36), [](DESCRIPTION& d) { d.wCheckDigit = 2; }),
                   .text = "12345",
                   .expected = Field("36;0;10;3;1;2;1", "12345")},
        RecordCase{.name = "OwnBasePoint",
                   .setup = [](ObjectSetup& s) { s.doc.dwFusspunkt = 5; },
                   .description = With(Barcode(37), [](DESCRIPTION& d) { d.wBaseline = 3; }),
                   .text = "12345",
                   .expected = Field("37;0;10;3;1;1;1;3", "12345")},
        RecordCase{.name = "PendingBasePoint",
                   .setup = [](ObjectSetup& s) { s.doc.dwFusspunkt = 5; },
                   .description = Barcode(37),
                   .text = "12345",
                   .expected = Field("37;0;10;3;1;1;1;5", "12345")},
        RecordCase{.name = "PendingStandardBasePointIsNotWritten",
                   .setup = [](ObjectSetup& s) { s.doc.dwFusspunkt = 7; },
                   .description = Barcode(37),
                   .text = "12345",
                   .expected = Field("37;0;10;3;1;1;1", "12345")},
        RecordCase{.name = "Number101IsType31",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(101),
                   .text = "12345",
                   .expected = Field("31;0;10;3;1;1;1", "12345")},
        RecordCase{.name = "ScannerMode4WithMarker",
                   .setup =
                       [](ObjectSetup& s) {
                         s.settings.dwScanner_Mode = 4;
                         // Scanner mode 4 replaces the "<#>" marker with "=SV(1;7)", where 7 is
                         // dwScanCounter. Mode 0 drops the marker without a prefix, and mode 4
                         // leaves text without a marker unchanged.
                         s.settings.dwScanCounter = 7;
                       },
                   .description = Barcode(37),
                   .text = "<#>12345",
                   .expected = Field("37;0;10;3;1;1;1", "=SV(1;7)12345")},
        RecordCase{.name = "ScannerMode0DropsTheMarker",
                   .setup = [](ObjectSetup& s) { s.settings.dwScanCounter = 7; },
                   .description = Barcode(37),
                   .text = "<#>12345",
                   .expected = Field("37;0;10;3;1;1;1", "12345")},
        RecordCase{.name = "ScannerMode4WithoutMarker",
                   .setup = [](ObjectSetup& s) { s.settings.dwScanner_Mode = 4; },
                   .description = Barcode(37),
                   .text = "ABC",
                   .expected = Field("37;0;10;3;1;1;1", "ABC")},
        RecordCase{.name = "ScannerMode1EveryBarcode",
                   .setup =
                       [](ObjectSetup& s) {
                         s.settings.dwScanner_Mode = 1;
                         // Scanner mode 1 prefixes every barcode, even without a marker.
                         // ScannerNumbersRunThroughTheJob shows the counter advancing per barcode.
                         s.settings.dwScanCounter = 7;
                       },
                   .description = Barcode(37),
                   .text = "ABC",
                   .expected = Field("37;0;10;3;1;1;1", "=SV(1;7)ABC")},
        RecordCase{.name = "Fnc1AtTheEnd",
                   .setup = [](ObjectSetup& s) { s.dm.dwFlags = PDMFLAG_BARCODE_FNC1_ENDE; },
                   .description = Barcode(37),
                   .text = "12345",
                   .expected = Field("37;0;10;3;1;1;1", "12345\x1D")},
        RecordCase{.name = "ControlNamesInTheData",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(37),
                   .text = "A>+GSB>~GSC",
                   .expected = Field("37;0;10;3;1;1;1",
                                     "A\x1D"
                                     "B~1C")}),
    [](const auto& info) { return std::string(info.param.name); });

// The two-dimensional codes write their own definition layouts. Several of them end in the base
// point 7 when nothing else is set, and Maxicode and GS1 Databar end with an empty last field
// after the trailing semicolon.
INSTANTIATE_TEST_SUITE_P(
    TwoDimensionalCodes, ExtendedRecordTest,
    ::testing::Values(
        RecordCase{.name = "Pdf417AutomaticLevel3And42Rows",
                   .setup = [](ObjectSetup& s) { s.dm.dwLabelType = 1; },
                   .description = Barcode(50),
                   .text = kHundredBytes,
                   .expected = Field("50;0;11;1;1;3;0;7;0;42", kHundredBytes)},
        RecordCase{.name = "Pdf417AutomaticOnSingleLabels",
                   .setup = [](ObjectSetup& s) { s.dm.dwGap = 40; },
                   .description = Barcode(50),
                   .text = "0123456789",
                   .expected = Field("50;0;11;1;1;2;0;7;0;36", "0123456789")},
        RecordCase{.name = "Pdf417Manual",
                   .setup =
                       [](ObjectSetup& s) {
                         // Manual PDF417 writes the entry values in order: rotation 1, size 4, a
                         // pair 5;2 taken from wVBreiteHoehe 12, ECL 3, style 1, base point 7,
                         // columns 2, rows 6.
                         BARCODE_PDF417& b = s.tables.barcodes2D.barPDF417;
                         b.bAutoModus = 0;
                         b.wDrehung = 1;
                         b.wGroesse = 4;
                         b.wVBreiteHoehe = 12;
                         b.wECL = 3;
                         b.wStil = 1;
                         b.wFusspunkt = 7;
                         b.wSpalten = 2;
                         b.wZeilen = 6;
                       },
                   .description = Barcode(50),
                   .text = "12345",
                   .expected = Field("50;1;4;5;2;3;1;7;2;6", "12345")},
        RecordCase{.name = "MaxicodeAutomatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(51),
                   .text = "12345",
                   .expected = Field("51;0;0;1;1;4;0;7;", "12345")},
        RecordCase{.name = "MaxicodeManual",
                   .setup =
                       [](ObjectSetup& s) {
                         // Manual Maxicode replaces the automatic symbol number and count 1;1 with
                         // 2;3, and the base point 7 with 5. The field reading 4 is the same as in
                         // the automatic case.
                         BARCODE_MAXICODE& b = s.tables.barcodes2D.barMaxicode;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wNummerSymbol = 2;
                         b.wAnzahlSymbol = 3;
                         b.wMode = 2;
                         b.wFusspunkt = 5;
                       },
                   .description = Barcode(51),
                   .text = "12345",
                   .expected = Field("51;0;0;2;3;4;0;5;", "12345")},
        RecordCase{.name = "DataMatrixAutomatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(52),
                   .text = "12345",
                   .expected = Field("52;0;20;0;0;9;6;7", "12345")},
        RecordCase{.name = "DataMatrixSize27IsColumns24Rows12",
                   .setup =
                       [](ObjectSetup& s) {
                         // For DataMatrix, wVBreiteHoehe 27 is written as 24;12. The GS1
                         // DataMatrix case below writes the same 27 in the opposite order, 12;24.
                         BARCODE_DATAMATRIX& b = s.tables.barcodes2D.barDataMatrix;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wGroesse = 5;
                         b.wVBreiteHoehe = 27;
                         b.wECC = 4;
                         b.wFormatID = 6;
                         b.wFusspunkt = 7;
                       },
                   .description = Barcode(52),
                   .text = "12345",
                   .expected = Field("52;0;5;24;12;8;8;7", "12345")},
        RecordCase{.name = "GS1DataMatrixSize27IsRows12Columns24",
                   .setup =
                       [](ObjectSetup& s) {
                         // Barcode 59 keeps its own number as the type. Size 5 and base point 7
                         // are written directly, as with plain DataMatrix.
                         BARCODE_GS1_DATAMATRIX& b = s.tables.barcodes2D.barGS1_DataMatrix;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wSymbolgroesse = 5;
                         b.wVBreiteHoehe = 27;
                         b.wECC = 1;
                         b.wFormatID = 9;
                         b.wFusspunkt = 7;
                       },
                   .description = Barcode(59),
                   .text = "12345",
                   .expected = Field("59;0;5;12;24;2;6;7", "12345")},
        RecordCase{.name = "CodablockAutomatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(53),
                   .text = "12345",
                   .expected = Field("53;0;1000;0;0;1;4;7", "12345")},
        RecordCase{.name = "CodablockManual",
                   .setup =
                       [](ObjectSetup& s) {
                         // Manual Codablock writes its entry values directly and in order:
                         // rotation 2, height 50, characters per row 10, rows 4, mode 2, module
                         // size 3, base point 7. The automatic case writes 1000;0;0;1;4;7.
                         BARCODE_CODABLOCKF& b = s.tables.barcodes2D.barCodablockF;
                         b.bAutoModus = 0;
                         b.wDrehung = 2;
                         b.wHoehe = 50;
                         b.wZeichenZeile = 10;
                         b.wZeilen = 4;
                         b.wMode = 2;
                         b.wModulgroesse = 3;
                         b.wFusspunkt = 7;
                       },
                   .description = Barcode(53),
                   .text = "12345",
                   .expected = Field("53;2;50;10;4;2;3;7", "12345")},
        RecordCase{.name = "GS1DatabarAutomatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(54),
                   .text = "12345",
                   .expected = Field("54;0;4;3;1;1;7;", "12345")},
        RecordCase{.name = "GS1DatabarManual",
                   .setup =
                       [](ObjectSetup& s) {
                         // Manual GS1 Databar writes segments 6, module width 2, separator height
                         // 1 and symbol type 3, followed by base point 7 and an empty last field.
                         BARCODE_GS1_DATABAR& b = s.tables.barcodes2D.barGS1_Databar;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wSegmenteZeile = 6;
                         b.wModulbreite = 2;
                         b.wSepHoehe = 1;
                         b.wSymbolTyp = 3;
                         b.wFusspunkt = 7;
                       },
                   .description = Barcode(54),
                   .text = "12345",
                   .expected = Field("54;0;6;2;1;3;7;", "12345")},
        RecordCase{.name = "QRCodeAutomatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(57),
                   .text = "12345",
                   .expected = Field("57;0;2;A;-1;15;H;7", "12345")},
        RecordCase{.name = "QRCodeManual",
                   .setup =
                       [](ObjectSetup& s) {
                         // Manual QR Code writes model 1, masking 2, row width 4 and base point 7
                         // as numbers. The charset entry 3 and the error-correction entry 1 appear
                         // as the letters K and M.
                         BARCODE_QRCODE& b = s.tables.barcodes2D.barQRCode;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wCodeModel = 1;
                         b.wCharset = 3;
                         b.dwMasking = 2;
                         b.wZeilenbreite = 4;
                         b.wFehlerkorr = 1;
                         b.wFusspunkt = 7;
                       },
                   .description = Barcode(57),
                   .text = "12345",
                   .expected = Field("57;0;1;K;2;4;M;7", "12345")},
        RecordCase{.name = "AztecAutomatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(61),
                   .text = "12345",
                   .expected = Field("61;0;20;0;0;0;0;7", "12345")},
        RecordCase{.name = "AztecManualTurnedOnceBack",
                   .setup =
                       [](ObjectSetup& s) {
                         // The Aztec entry rotation 3 on page rotation 2 gives rotation field 1.
                         // Size 3, format 1, error correction 23 and mode 2 follow directly.
                         BARCODE_AZTEC& b = s.tables.barcodes2D.barAztec;
                         b.bAutoModus = 0;
                         b.wDrehung = 3;
                         b.wSymbolgroesse = 3;
                         b.wFormat = 1;
                         b.dwErrorC = 23;
                         b.wMode = 2;
                         b.wFusspunkt = 7;
                         s.print.dwRotation_CC = 2;
                       },
                   .description = Barcode(61),
                   .text = "12345",
                   .expected = Field("61;1;3;1;23;2;0;7", "12345")},
        RecordCase{.name = "Itf31ManualIsWrittenAsType56",
                   .setup =
                       [](ObjectSetup& s) {
                         // Barcode 58 is written as type 56. Its bar flag, bar width and quiet
                         // zone go into an extra AC[1] record as BT=1;BW=3;QZ=10 rather than into
                         // the definition.
                         BARCODE_ITF& b = s.tables.barcodes2D.barITF31;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wHoehe = 100;
                         b.wZoom = 2;
                         b.wPruefziffer = 2;
                         b.wKlarschrift = 1;
                         b.wFusspunkt = 7;
                         b.wBalken = 1;
                         b.wBalkenBreite = 3;
                         b.wRuhezone = 10;
                       },
                   .description = Barcode(58),
                   .text = "12345",
                   .expected = Field("56;0;100;6;2;4;1;7", "12345") + R("AC[1]BT=1;BW=3;QZ=10")},
        RecordCase{.name = "Itf21Automatic",
                   .setup = xjtest::NoSetup,
                   .description = Barcode(56),
                   .text = "12345",
                   .expected = Field("56;0;90;3;1;1;1;7", "12345") + R("AC[1]BT=2;BW=4;QZ=40")},
        RecordCase{.name = "Itf52ManualWithUnknownCheckDigit",
                   .setup =
                       [](ObjectSetup& s) {
                         // Barcode 55 is also written as type 56, and check digit 9 still yields a
                         // record. With comment lines on, each of the three records, AC included,
                         // ends with "\r\n".
                         BARCODE_ITF& b = s.tables.barcodes2D.barITF52;
                         b.bAutoModus = 0;
                         b.wDrehung = 0;
                         b.wHoehe = 80;
                         b.wZoom = 1;
                         b.wPruefziffer = 9;
                         b.wKlarschrift = 0;
                         b.wFusspunkt = 7;
                         b.wBalken = 0;
                         b.wBalkenBreite = 0;
                         b.wRuhezone = 5;
                         s.settings.Interface.dwPrnFileComment = 1;
                       },
                   .description = Barcode(55),
                   .text = "12345",
                   .expected = R("AM[1]1500;7000;0;56;0;80;5;2;1;0;7") + "\r\n" + R("BM[1]12345") +
                               "\r\n" + R("AC[1]BT=0;BW=0;QZ=5") + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Field positions by the page's orientation: device (300, 150) is printer (7000, 1500) in
// portrait and (1500, 3000) in landscape; the label is 10000 wide and 8000 high.

struct PositionCase {
  // Copied into bLandscape_CC before the draw.
  const char* name;
  DWORD landscape;
  // Copied into dwWinkel_CC, the page's angle in degrees.
  DWORD angle;
  // When set, the devmode also gets PDMFLAG_DREHEN with its own angle of 90.
  bool turned;
  // The expected first two AM fields, y then x, in hundredths of a millimetre.
  const char* yAndX;
};

class FieldPositionTest : public xjtest::ObjectTest,
                          public ::testing::WithParamInterface<PositionCase> {};

TEST_P(FieldPositionTest, PlacesTheField) {
  const PositionCase& c = GetParam();
  Print().bLandscape_CC = c.landscape;
  Print().dwWinkel_CC = c.angle;
  // Only the turned case touches the devmode. The other cases run with the fixture's flags and
  // angle.
  if (c.turned) {
    devmode_.dwFlags = PDMFLAG_DREHEN;
    devmode_.dwWinkel = 90;
  }
  EXPECT_TRUE(Draw("Hello", DeviceFont(3)));
  // Everything after the position is fixed, so a wrong orientation shows up only in the first two
  // fields.
  EXPECT_EQ(Records(), R(std::string("AM[1]") + c.yAndX + ";0;1;0;3;1;2;0") + R("BM[1]Hello"));
}

// The expected values come from a label 10000 wide and 8000 high. Portrait180 gives y 8000 - 1500
// = 6500 and x 300 * 10 = 3000, while Landscape180 gives y 10000 - 1500 = 8500. Landscape90Turned
// matches plain Landscape, and the 45-degree angle falls back to the same result as 90.
INSTANTIATE_TEST_SUITE_P(
    Orientations, FieldPositionTest,
    ::testing::Values(
        PositionCase{
            .name = "Portrait", .landscape = 0, .angle = 0, .turned = false, .yAndX = "1500;7000"},
        PositionCase{.name = "Portrait90",
                     .landscape = 0,
                     .angle = 90,
                     .turned = false,
                     .yAndX = "3000;1500"},
        PositionCase{.name = "Portrait180",
                     .landscape = 0,
                     .angle = 180,
                     .turned = false,
                     .yAndX = "6500;3000"},
        PositionCase{.name = "Portrait270",
                     .landscape = 0,
                     .angle = 270,
                     .turned = false,
                     .yAndX = "7000;6500"},
        PositionCase{
            .name = "Landscape", .landscape = 1, .angle = 0, .turned = false, .yAndX = "1500;5000"},
        PositionCase{.name = "Landscape90Turned",
                     .landscape = 1,
                     .angle = 90,
                     .turned = true,
                     .yAndX = "1500;5000"},
        PositionCase{.name = "Landscape90",
                     .landscape = 1,
                     .angle = 90,
                     .turned = false,
                     .yAndX = "3000;1500"},
        PositionCase{.name = "Landscape180",
                     .landscape = 1,
                     .angle = 180,
                     .turned = false,
                     .yAndX = "8500;3000"},
        PositionCase{.name = "Landscape270",
                     .landscape = 1,
                     .angle = 270,
                     .turned = false,
                     .yAndX = "5000;8500"},
        PositionCase{.name = "LandscapeOtherAngle",
                     .landscape = 1,
                     .angle = 45,
                     .turned = false,
                     .yAndX = "3000;1500"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Records of the short protocol: positions in dots, device (300, 150) is printer (700, 150).

class ShortRecordTest : public xjtest::ObjectTest,
                        public ::testing::WithParamInterface<RecordCase> {
 protected:
  // The protocol is switched off after ObjectTest::SetUp, so every case here builds short records.
  // A setup callback can still change other settings.
  void SetUp() override {
    ObjectTest::SetUp();
    Interface().bExtendedProtocol = 0;
  }
};

TEST_P(ShortRecordTest, WritesTheRecords) {
  const RecordCase& c = GetParam();
  Apply(c.setup);
  EXPECT_TRUE(Draw(c.text, c.description));
  EXPECT_EQ(xjtest::HexDump(Records()), xjtest::HexDump(c.expected));
}

// Exactly seventy characters, the longest text the short protocol's B record keeps.
// TextCutTo70Characters appends ten more and expects them dropped.
const std::string kSeventyChars =
    "0123456789012345678901234567890123456789012345678901234567890123456789";

// Short records use fixed-width decimal fields and dots rather than hundredths of a millimetre.
// Device (300, 150) becomes y 0150 and x 0700, because 1000 - 300 = 700 on the 1000-dot page while
// y stays 150.
INSTANTIATE_TEST_SUITE_P(
    Records, ShortRecordTest,
    ::testing::Values(
        RecordCase{.name = "Text",
                   .setup = xjtest::NoSetup,
                   .description = DeviceFont(3),
                   .text = "Hello",
                   // field, y, x, rotation, type, font, height, width, distance
                   .expected = R("AB"
                                 "01"
                                 "0150"
                                 "-"
                                 "0700"
                                 "0"
                                 "0"
                                 "01"
                                 "03"
                                 "001"
                                 "002"
                                 "00") +
                               R("B01Hello")},
        RecordCase{.name = "TextCutTo70Characters",
                   .setup = xjtest::NoSetup,
                   .description = DeviceFont(3),
                   .text = kSeventyChars + "abcdefghij",
                   .expected = R("AB"
                                 "01"
                                 "0150"
                                 "-"
                                 "0700"
                                 "0"
                                 "0"
                                 "01"
                                 "03"
                                 "001"
                                 "002"
                                 "00") +
                               R("B01" + kSeventyChars)},
        RecordCase{.name = "TextKeepsItsRotation",
                   .setup = [](ObjectSetup& s) { s.print.dwRotation_CC = 1; },
                   .description = With(DeviceFont(3), [](DESCRIPTION& d) { d.dwRotation = 2; }),
                   .text = "Hello",
                   .expected = R("AB"
                                 "01"
                                 "0150"
                                 "-"
                                 "0700"
                                 "0"
                                 "2"
                                 "01"
                                 "03"
                                 "001"
                                 "002"
                                 "00") +
                               R("B01Hello")},
        RecordCase{.name = "Barcode",
                   .setup = xjtest::NoSetup,
                   .description = With(Barcode(37),
                                       [](DESCRIPTION& d) {
                                         d.wHeight = 149;
                                         d.dwObjFlags = 0x18;
                                       }),
                   .text = "12345",
                   // field, y, x, rotation, type, height in mm; then readable line, elements, flags
                   .expected = R("AB"
                                 "01"
                                 "0150"
                                 "-"
                                 "0700"
                                 "0"
                                 "0"
                                 "37"
                                 "01"
                                 "--------") +
                               R("B0112345") +
                               R("C01"
                                 "1"
                                 "03"
                                 "01"
                                 "1")},
        RecordCase{.name = "InverseBarcode",
                   .setup = xjtest::NoSetup,
                   .description = With(Barcode(37),
                                       [](DESCRIPTION& d) {
                                         d.wHeight = 150;
                                         d.dwObjFlags = 0x1;
                                       }),
                   .text = "12345",
                   .expected = R("AB"
                                 "01"
                                 "0150"
                                 "-"
                                 "0700"
                                 "0"
                                 "0"
                                 "37"
                                 "02"
                                 "--------") +
                               R("B0112345") +
                               R("C01"
                                 "0"
                                 "03"
                                 "01"
                                 "4")},
        RecordCase{.name = "AtTheCommandPosition",
                   .setup =
                       [](ObjectSetup& s) {
                         OneCommandEntry(s);
                         // With a command entry, the short record takes the command position
                         // 3000/2000 as it stands. The rotation field stays 0 although rotation 1
                         // was pending, and the draw consumes it all the same, as
                         // ShortProtocolKeepsTheRotationAwayFromTheCommand checks.
                         s.doc.dwRotate = 1;
                       },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = R("AB"
                                 "01"
                                 "3000"
                                 "-"
                                 "2000"
                                 "0"
                                 "0"
                                 "01"
                                 "03"
                                 "001"
                                 "002"
                                 "00") +
                               R("B01Hello")},
        RecordCase{.name = "DirectOutput",
                   .setup = [](ObjectSetup& s) { s.doc.dwDirectWO_AM_BM = 1; },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = R("Hello")},
        RecordCase{.name = "CommentLines",
                   .setup = [](ObjectSetup& s) { s.settings.Interface.bEnableBackup = 1; },
                   .description = DeviceFont(3),
                   .text = "Hello",
                   .expected = R("AB"
                                 "01"
                                 "0150"
                                 "-"
                                 "0700"
                                 "0"
                                 "0"
                                 "01"
                                 "03"
                                 "001"
                                 "002"
                                 "00") +
                               "\r\n" + R("B01Hello") + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Command-font attributes

using AttributeTest = xjtest::ObjectTest;

TEST_F(AttributeTest, EachIsConsumedByTheObjectThatUsesIt) {
  // One command entry plus three pending attributes. The two draws that follow show which object
  // kind consumes which attribute.
  Apply(OneCommandEntry);
  Doc().dwRotate = 1;
  Doc().dwFusspunkt = 5;
  Doc().dwInvers = 1;
  EXPECT_TRUE(Draw("12345", Barcode(37)));  // takes rotation and base point, not the inverse
  // Consumed attributes are reset to 0, which keeps them from reaching any later object on the
  // page.
  EXPECT_EQ(Doc().dwRotate, 0u);
  EXPECT_EQ(Doc().dwFusspunkt, 0u);
  EXPECT_EQ(Doc().dwInvers, 1u);
  EXPECT_TRUE(Draw("Hello", VectorFont(5, 100)));
  // The vector text takes the inverse the barcode left in place, and it is reset once used.
  EXPECT_EQ(Doc().dwInvers, 0u);
  // The barcode sits at the command position 3000;2000 with rotation 1 and base point 5 appended.
  // The vector text stays at its own position as field 2, with type 6 from the inverse.
  EXPECT_EQ(Records(), R("AM[1]3000;2000;0;37;1;10;3;1;1;1;5") + R("BM[1]12345") +
                           R("AM[2]1500;7000;0;6;0;5;1000;1000;0") + R("BM[2]Hello"));
}

TEST_F(AttributeTest, ShortProtocolKeepsTheRotationAwayFromTheCommand) {
  // Without a command entry the short protocol leaves the pending rotation untouched. Once an
  // entry exists, the draw consumes it even though the record does not show it.
  Interface().bExtendedProtocol = 0;
  Doc().dwRotate = 1;
  EXPECT_TRUE(Draw("Hello", DeviceFont(3)));
  EXPECT_EQ(Doc().dwRotate, 1u);
  Apply(OneCommandEntry);
  EXPECT_TRUE(Draw("Hello", DeviceFont(3)));
  EXPECT_EQ(Doc().dwRotate, 0u);
}

TEST_F(AttributeTest, TheLastOfManyCommandEntriesIsUsed) {
  // With 200 claimed entries, the record uses entry 149. So the count is limited to the list's
  // size, and the last stored entry is the one taken.
  Commands().nCommands = 200;  // never more entries than the list holds
  // {4000, 5000} appears as 5000;4000. The command position is written y first and without
  // conversion to the page's units.
  Commands().ptlCommandPos[149] = {4000, 5000};
  // A pending inverse is what sends device text to the command position; the attribute alone
  // leaves the type at 1.
  Doc().dwInvers = 1;
  EXPECT_TRUE(Draw("Hello", DeviceFont(3)));
  EXPECT_EQ(Records(), R("AM[1]5000;4000;0;1;0;3;1;2;0") + R("BM[1]Hello"));
}

TEST_F(AttributeTest, ANewPageDropsThem) {
  Doc().dwRotate = 2;
  Doc().dwFusspunkt = 5;
  Doc().dwInvers = 1;
  // StartPage clears all three pending attributes, so a rotation, base point or inverse never
  // carries over to a new page.
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Doc().dwRotate, 0u);
  EXPECT_EQ(Doc().dwFusspunkt, 0u);
  EXPECT_EQ(Doc().dwInvers, 0u);
}

TEST_F(AttributeTest, EmptyingTheCommandListDropsThem) {
  Apply(OneCommandEntry);
  Commands().nCmdSize = 12;
  Doc().dwRotate = 2;
  Doc().dwFusspunkt = 5;
  Doc().dwInvers = 1;
  // Emptying the list clears both the entry count and the byte size, and also the attributes that
  // depended on the entries.
  EmptyCommandList(*pdev_.pOp);
  EXPECT_EQ(Commands().nCommands, 0u);
  EXPECT_EQ(Commands().nCmdSize, 0u);
  EXPECT_EQ(Doc().dwRotate, 0u);
  EXPECT_EQ(Doc().dwFusspunkt, 0u);
  EXPECT_EQ(Doc().dwInvers, 0u);
}

// ---------------------------------------------------------------------------
// Field numbers and limits of a page

using PageObjectTest = xjtest::ObjectTest;

TEST_F(PageObjectTest, OneBlankMakesNoObjectTwoBlanksDo) {
  // A single blank is neither an object nor a recorded text, so iAnzahlAMSaetze stays 0. Two
  // blanks make a normal field 1.
  EXPECT_TRUE(Draw(" ", DeviceFont(3)));
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(Parts().iAnzahlAMSaetze, 0u);
  EXPECT_TRUE(Draw("  ", DeviceFont(3)));
  EXPECT_EQ(Records(), Field("1;0;3;1;2;0", "  "));
  EXPECT_EQ(Print().dwFields, 1u);
  // The blank draw logs only the abort. The two-blank draw logs the start and end of AddPrnObject.
  EXPECT_EQ(TraceLinesOf("CreateAmBmUni.cpp"),
            (std::vector<std::string>{"UNI(CreateAmBmUni.cpp):  DrawGlyphs(TRUE) Abbruch ",
                                      "UNI(CreateAmBmUni.cpp):  AddPrnObject() Start ",
                                      "UNI(CreateAmBmUni.cpp):  AddPrnObject() Ende "}));
}

TEST_F(PageObjectTest, ObjectsKeepTheirDrawingOrderAndNumbers) {
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  // Device x 400 gives printer x (1000 - 400) * 10 = 6000, written as the second field.
  EXPECT_TRUE(Draw("B", DeviceFont(3), {400, 150}));
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0]->dwField, 1u);
  EXPECT_EQ(objects[1]->dwField, 2u);
  // iImagePart counts texts from 0, while dwField counts fields from 1, so the first object has
  // part 0 and field 1.
  EXPECT_EQ(objects[0]->iImagePart, 0u);
  EXPECT_EQ(objects[1]->iImagePart, 1u);
  EXPECT_EQ(Records(), Field("1;0;3;1;2;0", "A") + R("AM[2]1500;6000;0;1;0;3;1;2;0") + R("BM[2]B"));
  // Each text keeps its own entry in szAMSatzText, indexed by iImagePart.
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[1]), u"B");
}

TEST_F(PageObjectTest, ShortProtocolMakesNoHundredthObject) {
  Interface().bExtendedProtocol = 0;
  // The short protocol's two-digit field numbers allow 99 fields. The hundredth draw still
  // succeeds and records its text as entry 99, with a count of 100.
  for (int i = 0; i < 99; ++i) ASSERT_TRUE(Draw("T", DeviceFont(3)));
  EXPECT_TRUE(Draw("last", DeviceFont(3)));
  // No object and no field number are added for that hundredth text.
  EXPECT_EQ(Objects().size(), 99u);
  EXPECT_EQ(Print().dwFields, 99u);
  EXPECT_EQ(Parts().iAnzahlAMSaetze, 100u);
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[99]), u"last");
}

TEST_F(PageObjectTest, ExtendedProtocolHasNoLimit) {
  // Texts are "T1" to "T151", so the entry checks below can tell which text landed where.
  for (int i = 0; i < 151; ++i) ASSERT_TRUE(Draw("T" + std::to_string(i + 1), DeviceFont(3)));
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 151u);
  EXPECT_EQ(Print().dwFields, 151u);
  // Entries 0 to 148 belong to one text each; entry 149 takes the 150th text and every later one.
  EXPECT_EQ(Parts().iAnzahlAMSaetze, 149u);
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[148]), u"T149");
  // Entry 149 was overwritten by each later text, so it holds the last one, T151.
  EXPECT_EQ(std::u16string(Parts().szAMSatzText[149]), u"T151");
  EXPECT_EQ(objects[149]->iImagePart, 149u);
  EXPECT_EQ(objects[150]->iImagePart, 149u);
  // The send data starts with the SOH framing byte. Field numbers simply grow to three digits, and
  // "15" is the start of y 1500.
  EXPECT_EQ(std::string(objects[150]->pszSendData, 10),
            "\x01"
            "AM[151]15");
}

TEST_F(PageObjectTest, ColourObjectsOfASplitJobHaveTheirOwnSeries) {
  Apply(xjtest::ColourJob);
  // With bFarbeExtra set, colour objects take numbers from dwColorFields instead of dwFields.
  // ulTextColor 3 counts as colour and 1 as black.
  devmode_.bFarbeExtra = 1;
  const auto draw = [this](ULONG colour, const char* text) {
    Image().ulTextColor = colour;
    EXPECT_TRUE(Draw(text, DeviceFont(3)));
  };
  // Black, colour, black: the black objects become fields 1 and 2, and the colour object becomes
  // field 1 of the colour series.
  draw(1, "black");
  draw(3, "colour");
  draw(1, "black");
  EXPECT_EQ(Print().dwFields, 2u);
  EXPECT_EQ(Print().dwColorFields, 1u);
  const auto objects = Objects();
  EXPECT_EQ(objects[1]->dwField, 1u);
  EXPECT_EQ(objects[1]->bColorSeries, 1u);
  EXPECT_EQ(objects[2]->dwField, 2u);
  // The colour object's AM and BM records carry its colour-series number 1, followed by AC[1]PH=2.
  // The second black object is AM[2].
  EXPECT_EQ(Records(), Field("1;0;3;1;2;0", "black") + Field("1;0;3;1;2;0", "colour") +
                           R("AC[1]PH=2") + R("AM[2]1500;7000;0;1;0;3;1;2;0") + R("BM[2]black"));
  // The next page numbers its black fields from 1, its colour fields on from the first page's.
  DeletePrnObject(&pdev_);
  // Only the black counter is zeroed here; dwColorFields keeps its value from the first page.
  Print().dwFields = 0;
  draw(3, "colour");
  // The colour series continues at 2, so the new page's colour object is written as AM[2] with
  // AC[2].
  EXPECT_EQ(Records(), R("AM[2]1500;7000;0;1;0;3;1;2;0") + R("BM[2]colour") + R("AC[2]PH=2"));
  EXPECT_EQ(Print().dwColorFields, 2u);
}

TEST_F(PageObjectTest, DirectOutputTakesNoFieldNumberInEitherSeries) {
  Apply(xjtest::ColourJob);
  devmode_.bFarbeExtra = 1;
  // Direct output in a split colour job still takes no number from either series, and its dwField
  // stays 0.
  Doc().dwDirectWO_AM_BM = 1;
  EXPECT_TRUE(Draw("direct", DeviceFont(3)));
  EXPECT_EQ(Print().dwFields, 0u);
  EXPECT_EQ(Print().dwColorFields, 0u);
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0]->dwField, 0u);
  EXPECT_EQ(Records(), R("direct"));
}

TEST_F(PageObjectTest, ObjectAtPrinterZeroIsDropped) {
  Apply(OneCommandEntry);
  Doc().dwInvers = 1;
  // The device point (1000, 0) gives a printer position of zero, and such an object is left off
  // the page.
  EXPECT_TRUE(Draw("Hello", DeviceFont(3), {1000, 0}));
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(Print().dwFields, 0u);
  EXPECT_EQ(Parts().iAnzahlAMSaetze, 1u);  // the text is still recorded
}

TEST_F(PageObjectTest, MissingBlocksMakeNoObject) {
  std::string text = "Hello";
  DESCRIPTION d = DeviceFont(3);
  POINTL at = kAt;
  // A null devmode, a null device block and a null text each make DrawGlyphs return true without
  // adding an object.
  EXPECT_TRUE(DrawGlyphs(&pdev_, text.data(), &at, &d, nullptr));
  EXPECT_TRUE(DrawGlyphs(nullptr, text.data(), &at, &d, &devmode_));
  EXPECT_TRUE(DrawGlyphs(&pdev_, nullptr, &at, &d, &devmode_));
  // CreatePrnObject returns nullptr for a missing description or a missing position.
  EXPECT_EQ(CreatePrnObject(&pdev_, nullptr, text.data(), &at, &devmode_), nullptr);
  EXPECT_EQ(CreatePrnObject(&pdev_, &d, text.data(), nullptr, &devmode_), nullptr);
  // The private devmode is freed and cleared, so the next DrawGlyphs hits the third trace line
  // below.
  HeapFree(GetProcessHeap(), 0, pdev_.pOp->pPrivDevmode);
  pdev_.pOp->pPrivDevmode = nullptr;
  EXPECT_TRUE(DrawGlyphs(&pdev_, text.data(), &at, &d, &devmode_));
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(Parts().iAnzahlAMSaetze, 0u);
  // Only three error lines appear: the draw with a null text logs nothing, and the CreatePrnObject
  // calls log nothing in this file.
  EXPECT_EQ(TraceLinesOf("printer_objects.cpp"),
            (std::vector<std::string>{
                "ERROR UNI(printer_objects.cpp):  DrawGlyphs() pXJ_Devmode = NULL ",
                "ERROR UNI(printer_objects.cpp):  DrawGlyphs() pOemPDev = NULL ",
                "ERROR UNI(printer_objects.cpp):  DrawGlyphs() pPrivDevmode = NULL "}));
}

TEST_F(PageObjectTest, ObjectsOfAPageThatNeverEndedGoWithTheJob) {
  // OutstandingHeapBlocksForTesting counts live heap blocks, so the differences below show exactly
  // what a node owns.
  const LONG before = OutstandingHeapBlocksForTesting();
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_TRUE(Draw("B", Barcode(37)));
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before + 6);  // two nodes, each with two texts
  // DeletePrnObject frees all six blocks and leaves pObjectList null.
  DeletePrnObject(&pdev_);
  EXPECT_EQ(Print().pObjectList, nullptr);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before);
  EXPECT_TRUE(Draw("C", DeviceFont(3)));
  // ReleaseJobBlock also frees the object still pending from the third draw. Both allocation
  // counters of the device block return to 0.
  ReleaseJobBlock(&pdev_);
  EXPECT_EQ(pdev_.iNewZaehler, 0);
  EXPECT_EQ(pdev_.iHAllocZaehler, 0);
}

TEST_F(PageObjectTest, RecordThatCannotBeBuiltIsLeftOutAndLogged) {
  OpenLog();
  // The text's image-part buffer, the node and its text come first; the records' buffer fails.
  FailHeapAllocationForTesting(4);
  // The draw still returns true even though the record allocation fails. The failure shows only as
  // a missing object, an unused field number and the log line.
  EXPECT_TRUE(Draw("Hello", DeviceFont(3)));
  // Passing 0 turns the injected failure off, so later allocations in the test succeed.
  FailHeapAllocationForTesting(0);
  EXPECT_TRUE(Objects().empty());
  EXPECT_EQ(Print().dwFields, 0u);
  EXPECT_NE(LogText().find("[DrawGlyphs] Field 1: its records could not be built, object left out"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Character sets and framing characters

using ObjectTextTest = xjtest::ObjectTest;

TEST_F(ObjectTextTest, CodePage7ConvertsTheText) {
  devmode_.wCodepage = 7;
  // Code page 7 converts both bytes of the text before the BM record is built.
  EXPECT_TRUE(Draw("\xC4@", DeviceFont(3)));
  EXPECT_EQ(Records(), Field("1;0;3;1;2;0", "\x8E."));
}

TEST_F(ObjectTextTest, CodePageWithoutTableIsSentUnconvertedAndLogged) {
  OpenLog();
  // Code page 8 has no table, so the bytes go out unchanged and one log line names the code page.
  devmode_.wCodepage = 8;
  EXPECT_TRUE(Draw("\xC4@", DeviceFont(3)));
  EXPECT_EQ(Records(), Field("1;0;3;1;2;0", "\xC4@"));
  EXPECT_NE(LogText().find("[DrawGlyphs] Code page 8: no conversion table, text sent unconverted"),
            std::string::npos);
}

TEST_F(ObjectTextTest, UnicodeFontsAreNeverConverted) {
  devmode_.wCodepage = 7;
  // With bUnicodeFonts set, no conversion happens even under code page 7.
  Settings().bUnicodeFonts = 1;
  EXPECT_TRUE(Draw("\xC4@", DeviceFont(3)));
  EXPECT_EQ(Records(), Field("1;0;3;1;2;0", "\xC4@"));
}

TEST_F(ObjectTextTest, UnderscoreCannotEndACaretFramedRecord) {
  OpenLog();
  // The job's framing characters are '^' and '_' here. Any occurrence of either in object text
  // becomes '#', in device text and barcode data alike.
  Print().cSoh = '^';
  Print().cEtb = '_';
  // "a_b^c" is written as "a#b#c", and a single log line reports the replacement for field 1.
  EXPECT_TRUE(Draw("a_b^c", DeviceFont(3)));
  EXPECT_TRUE(Draw("x_y", Barcode(37)));
  EXPECT_EQ(Records(),
            "^AM[1]1500;7000;0;1;0;3;1;2;0_^BM[1]a#b#c_"
            "^AM[2]1500;7000;0;37;0;10;3;1;1;1_^BM[2]x#y_");
  EXPECT_NE(LogText().find(
                "[DrawGlyphs] Field 1: framing characters of the job in its text written as '#'"),
            std::string::npos);
}

TEST_F(ObjectTextTest, ControlNamesCannotMakeFramingCharacters) {
  // The control names ">SOH" and ">ETB" become '_' instead of the job's framing bytes, so they
  // cannot break a record open.
  EXPECT_TRUE(Draw("12>SOH34>ETB5", Barcode(37)));
  EXPECT_EQ(Records(), Field("37;0;10;3;1;1;1", "12_34_5"));
}

TEST_F(ObjectTextTest, ShortProtocolBarcodeDataIsNeutralisedToo) {
  Interface().bExtendedProtocol = 0;
  EXPECT_TRUE(
      Draw("1\x17"
           "2",
           Barcode(37)));
  EXPECT_NE(Records().find(R("B011_2")), std::string::npos);
}

TEST_F(ObjectTextTest, ScannerNumbersRunThroughTheJob) {
  Settings().dwScanner_Mode = 1;
  // The counter starts at 1. Each barcode takes the current number and advances it; text does
  // neither.
  Settings().dwScanCounter = 1;
  EXPECT_TRUE(Draw("A", Barcode(37)));
  EXPECT_TRUE(Draw("B", Barcode(37)));
  EXPECT_TRUE(Draw("Text", DeviceFont(3)));
  EXPECT_EQ(Settings().dwScanCounter, 3u);
  // The second barcode got number 2, and the text object has 0, which marks it as not scanned.
  EXPECT_EQ(Objects()[1]->dwScanNumber, 2u);
  EXPECT_EQ(Objects()[2]->dwScanNumber, 0u);
}

TEST_F(ObjectTextTest, MultiColumnLabelsSwitchCompressionOff) {
  Print().bCompress = 1;
  // A multi-column label with the doc feature 0x20000 leaves compression on.
  devmode_.dwFlags = PDMFLAG_MULTICOL;
  devmode_.FixedData.dwDocFeatures = 0x20000;  // DOC_FEATURE_UNICODE
  EXPECT_TRUE(Draw("A", DeviceFont(3)));
  EXPECT_EQ(Print().bCompress, 1u);
  // Without that feature, the multi-column draw clears bCompress.
  devmode_.FixedData.dwDocFeatures = 0;
  EXPECT_TRUE(Draw("B", DeviceFont(3)));
  EXPECT_EQ(Print().bCompress, 0u);
}

// ---------------------------------------------------------------------------
// Units, types and positions

TEST(MasterUnitToMm100, ConvertsAndRounds) {
  // Expected values are value * 2540 / masterUnit, rounded half away from zero. For example, 1 at
  // 300 is 8.47, giving 8; 3 at 600 is 12.7, giving 13; 1 at 1016 is exactly 2.5, giving 3. The
  // last case computes 1000000 * 2540 = 2540000000, which wraps to -1754967296, and dividing by
  // 2540 gives -690932.
  const struct {
    LONG value;
    DWORD masterUnit;
    LONG expected;
  } cases[] = {{300, 300, 2540},
               {1, 300, 8},
               {3, 600, 13},
               {-3, 600, -13},
               {1, 1016, 3},
               {-1, 1016, -3},
               {150, 254, 1500},
               {0, 203, 0},
               // the product wraps at 32 bits
               {1000000, 2540, -690932}};
  for (const auto& c : cases) {
    // The trace names the value and master unit so a failing row can be identified in the loop.
    SCOPED_TRACE(std::to_string(c.value) + " at " + std::to_string(c.masterUnit));
    EXPECT_EQ(MasterUnitToMm100(c.value, c.masterUnit), c.expected);
  }
}

class MasterUnitTraceTest : public xjtest::JobTraceTest {};

TEST_F(MasterUnitTraceTest, MasterUnit0CountsAs300) {
  // A master unit of 0 is treated as 300 and traced, so 100 * 2540 / 300 = 846.67 is rounded to
  // 847.
  EXPECT_EQ(MasterUnitToMm100(100, 0), 847);
  EXPECT_EQ(
      TraceLinesOf("CreateAmBmUni.cpp"),
      std::vector<std::string>{
          "UNI(CreateAmBmUni.cpp):  MasterUnitToMm100() ERROR dwMasterUnit auf 300 festgelegt "});
}

TEST(Round, HalvesAwayFromZero) {
  // Halves round away from zero in both directions, while 2.49 rounds toward zero.
  EXPECT_EQ(Round(2.5), 3);
  EXPECT_EQ(Round(-2.5), -3);
  EXPECT_EQ(Round(2.49), 2);
  EXPECT_EQ(Round(-2.49), -2);
  EXPECT_EQ(Round(0.0), 0);
}

struct TypeCase {
  const char* name;
  WORD kind;
  // The font or barcode number. Only barcode 101 is mapped to another type.
  WORD id;
  DWORD flags;
  // The pending inverse passed in. inversAfter is what GetPrnObjectType leaves in it.
  DWORD inversBefore;
  WORD type;
  DWORD inversAfter;
};

class ObjectTypeTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ObjectTypeTest, GivesTheType) {
  const TypeCase& c = GetParam();
  DESCRIPTION d{};
  d.wFontKind = c.kind;
  d.wId = c.id;
  d.dwObjFlags = c.flags;
  DWORD invers = c.inversBefore;
  // Vector fonts give 4, or 6 when either the object flag or the pending inverse is set, and a
  // pending inverse is consumed. Device fonts give 1, or 2 with the flag, and leave the pending
  // inverse. Barcodes return their number, with 101 as 31. Kind 0 gives 0 and changes nothing.
  EXPECT_EQ(GetPrnObjectType(d, &invers), c.type);
  EXPECT_EQ(invers, c.inversAfter);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ObjectTypeTest,
                         ::testing::Values(TypeCase{.name = "Vector",
                                                    .kind = 1,
                                                    .id = 5,
                                                    .flags = 0,
                                                    .inversBefore = 0,
                                                    .type = 4,
                                                    .inversAfter = 0},
                                           TypeCase{.name = "VectorInverse",
                                                    .kind = 1,
                                                    .id = 5,
                                                    .flags = 1,
                                                    .inversBefore = 0,
                                                    .type = 6,
                                                    .inversAfter = 0},
                                           TypeCase{.name = "VectorPendingInverse",
                                                    .kind = 1,
                                                    .id = 5,
                                                    .flags = 0,
                                                    .inversBefore = 1,
                                                    .type = 6,
                                                    .inversAfter = 0},
                                           TypeCase{.name = "Device",
                                                    .kind = 2,
                                                    .id = 3,
                                                    .flags = 0,
                                                    .inversBefore = 1,
                                                    .type = 1,
                                                    .inversAfter = 1},
                                           TypeCase{.name = "DeviceInverse",
                                                    .kind = 2,
                                                    .id = 3,
                                                    .flags = 1,
                                                    .inversBefore = 0,
                                                    .type = 2,
                                                    .inversAfter = 0},
                                           TypeCase{.name = "Barcode101",
                                                    .kind = 3,
                                                    .id = 101,
                                                    .flags = 0,
                                                    .inversBefore = 0,
                                                    .type = 31,
                                                    .inversAfter = 0},
                                           TypeCase{.name = "BarcodeNumber",
                                                    .kind = 3,
                                                    .id = 57,
                                                    .flags = 1,
                                                    .inversBefore = 0,
                                                    .type = 57,
                                                    .inversAfter = 0},
                                           TypeCase{.name = "OtherKind",
                                                    .kind = 0,
                                                    .id = 3,
                                                    .flags = 0,
                                                    .inversBefore = 1,
                                                    .type = 0,
                                                    .inversAfter = 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PositionOfCase {
  const char* name;
  // Chooses between dots in the short protocol and hundredths of a millimetre in the extended one.
  DWORD extended;
  DWORD masterUnit;
  // 0 is portrait and 3 is landscape. The rotation 1 case leaves out untouched.
  DWORD rotation;
  // When set, x is measured from the head edge (1200 dots) rather than from the page's 1000, and
  // the right margin is not subtracted.
  DWORD correctX;
  INT rightMargin;
  POINTL device;
  POINTL expected;
};

class PrintObjectPosTest : public xjtest::ObjectTest,
                           public ::testing::WithParamInterface<PositionOfCase> {};

TEST_P(PrintObjectPosTest, GivesThePrinterPosition) {
  const PositionOfCase& c = GetParam();
  Interface().bExtendedProtocol = c.extended;
  devmode_.FixedData.wMasterUnit = static_cast<WORD>(c.masterUnit);
  // 150 bytes of eight dots each give a head 1200 dots wide, which the head-edge cases use in
  // place of the page width.
  devmode_.FixedData.dwHeadWidthByte = 150;  // 1200 dots
  Print().bCorrectXPos = c.correctX;
  Print().nRightMargin = c.rightMargin;
  // The output is primed with -1 so a rotation that writes nothing stays visible in the result.
  POINTL out{-1, -1};
  GetPrintObjectPos(&pdev_, &c.device, &out, c.rotation, &devmode_);
  EXPECT_EQ(out.x, c.expected.x);
  EXPECT_EQ(out.y, c.expected.y);
}

// Without head correction, x = 1000 - device x - right margin, e.g. 1000 - 300 - 100 = 600. At 300
// dpi, 1000 - 0 - 200 = 800 dots becomes 800 * 2540 / 300 = 6773. Head correction gives 1200 - 300
// = 900, which is 9000, with the margin ignored. In landscape, device y becomes x: 150 + (1200 -
// 1000) = 350 dots, which is 3500.
INSTANTIATE_TEST_SUITE_P(Positions, PrintObjectPosTest,
                         ::testing::Values(PositionOfCase{.name = "Dots",
                                                          .extended = 0,
                                                          .masterUnit = 254,
                                                          .rotation = 0,
                                                          .correctX = 0,
                                                          .rightMargin = 0,
                                                          .device = {300, 150},
                                                          .expected = {700, 150}},
                                           PositionOfCase{.name = "DotsRightMargin",
                                                          .extended = 0,
                                                          .masterUnit = 254,
                                                          .rotation = 0,
                                                          .correctX = 0,
                                                          .rightMargin = 100,
                                                          .device = {300, 150},
                                                          .expected = {600, 150}},
                                           PositionOfCase{.name = "Mm100",
                                                          .extended = 1,
                                                          .masterUnit = 254,
                                                          .rotation = 0,
                                                          .correctX = 0,
                                                          .rightMargin = 0,
                                                          .device = {300, 150},
                                                          .expected = {7000, 1500}},
                                           PositionOfCase{.name = "Mm100At300Dpi",
                                                          .extended = 1,
                                                          .masterUnit = 300,
                                                          .rotation = 0,
                                                          .correctX = 0,
                                                          .rightMargin = 200,
                                                          .device = {0, 300},
                                                          .expected = {6773, 2540}},
                                           PositionOfCase{.name = "Mm100FromTheHeadEdge",
                                                          .extended = 1,
                                                          .masterUnit = 254,
                                                          .rotation = 0,
                                                          .correctX = 1,
                                                          .rightMargin = 100,
                                                          .device = {300, 150},
                                                          .expected = {9000, 1500}},
                                           PositionOfCase{.name = "Landscape",
                                                          .extended = 1,
                                                          .masterUnit = 254,
                                                          .rotation = 3,
                                                          .correctX = 0,
                                                          .rightMargin = 0,
                                                          .device = {300, 150},
                                                          .expected = {1500, 3000}},
                                           PositionOfCase{.name = "LandscapeFromTheHeadEdge",
                                                          .extended = 1,
                                                          .masterUnit = 254,
                                                          .rotation = 3,
                                                          .correctX = 1,
                                                          .rightMargin = 0,
                                                          .device = {300, 150},
                                                          .expected = {3500, 3000}},
                                           PositionOfCase{.name = "LandscapeDotsFromTheHeadEdge",
                                                          .extended = 0,
                                                          .masterUnit = 254,
                                                          .rotation = 3,
                                                          .correctX = 1,
                                                          .rightMargin = 0,
                                                          .device = {300, 150},
                                                          .expected = {350, 300}},
                                           PositionOfCase{.name = "OtherRotationLeavesIt",
                                                          .extended = 1,
                                                          .masterUnit = 254,
                                                          .rotation = 1,
                                                          .correctX = 0,
                                                          .rightMargin = 0,
                                                          .device = {300, 150},
                                                          .expected = {-1, -1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
