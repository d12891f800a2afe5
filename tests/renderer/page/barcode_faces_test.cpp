// Barcode faces: every face of the table with its answer, barcode number and ratio, the traps of
// containment (Code 128 and 128 A/B, the ITF faces, Windows faces), support, the record each
// symbology family takes from its settings entry, and the description of each family's elements.
#include "renderer/page/barcode_faces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"

namespace {

using xjtest::TrueTypeText;

class BarcodeFaceTest : public xjtest::ObjectTest {
 protected:
  DWORD FontIdOf(const std::u16string& face) {
    xjsim::TextObject object(xjtest::FieldsOf(TrueTypeText(u"1", {0, 0}, face)));
    param_ = BARCODE_FONT_PARAM{};
    return GetBarcodeFontID(&pdev_, object.Font(), &param_);
  }
  BARCODE_FONT_PARAM param_{};
};

// ---------------------------------------------------------------------------
// Faces

struct FaceCase {
  const char* name;
  std::u16string face;
  DWORD result = 0;
  WORD id = 0;
  WORD wide = 0;  // the record's wV1Dick and wV2Duenn as the face's ratio gives them
  WORD narrow = 0;
};

class BarcodeFaceRowTest : public BarcodeFaceTest,
                           public ::testing::WithParamInterface<FaceCase> {};

TEST_P(BarcodeFaceRowTest, GivesTheBarcode) {
  const FaceCase& c = GetParam();
  EXPECT_EQ(FontIdOf(c.face), c.result);
  if (c.result == 0) return;
  EXPECT_EQ(param_.wId, c.id);
  if (c.wide != 0) {
    EXPECT_EQ(param_.wV1Dick, c.wide);
    EXPECT_EQ(param_.wV2Duenn, c.narrow);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, BarcodeFaceRowTest, ::testing::Values(
    FaceCase{.name = "Code39_21", .face = u"XJ Code 39 2:1", .result = 30, .id = 30, .wide = 2, .narrow = 1},
    FaceCase{.name = "Code39_31LP", .face = u"Code 39 3:1 LP", .result = 301, .id = 30, .wide = 3, .narrow = 1},
    FaceCase{.name = "Code39_52", .face = u"XJ Code 39 5:2", .result = 302, .id = 30, .wide = 5, .narrow = 2},
    FaceCase{.name = "Code25I_21LP", .face = u"Code 2/5 interleaved 2:1 LP", .result = 31, .id = 31, .wide = 2, .narrow = 1},
    FaceCase{.name = "Code25I_31", .face = u"XJ Code 2/5 interleaved 3:1", .result = 311, .id = 31, .wide = 3, .narrow = 1},
    FaceCase{.name = "Code25I_52", .face = u"XJ Code 2/5 interleaved 5:2", .result = 312, .id = 31, .wide = 5, .narrow = 2},
    FaceCase{.name = "Ean8", .face = u"XJ EAN 8", .result = 32, .id = 32},
    FaceCase{.name = "Ean13LP", .face = u"EAN 13 LP", .result = 33, .id = 33},
    FaceCase{.name = "UpcA", .face = u"XJ UPC A", .result = 34, .id = 34},
    FaceCase{.name = "UpcELP", .face = u"UPC E LP", .result = 35, .id = 35},
    FaceCase{.name = "Codabar", .face = u"XJ CODABAR", .result = 36, .id = 36, .wide = 5, .narrow = 2},
    FaceCase{.name = "Code128", .face = u"XJ Code 128", .result = 37, .id = 37},
    FaceCase{.name = "Code128LP", .face = u"Code 128 LP", .result = 37, .id = 37},
    FaceCase{.name = "EanAddOn", .face = u"XJ EAN ADD ON", .result = 38, .id = 38},
    FaceCase{.name = "Ean128", .face = u"XJ EAN 128", .result = 39, .id = 39},
    FaceCase{.name = "Gs1_128LP", .face = u"GS1 128 LP", .result = 39, .id = 39},
    FaceCase{.name = "Code93", .face = u"XJ Code 93", .result = 40, .id = 40},
    FaceCase{.name = "Pzn7_21", .face = u"XJ PZN7 Code 2:1", .result = 41, .id = 41, .wide = 2, .narrow = 1},
    FaceCase{.name = "Pzn_31", .face = u"XJ PZN-Code 3:1", .result = 411, .id = 41, .wide = 3, .narrow = 1},
    FaceCase{.name = "Pzn_52LP", .face = u"PZN-Code 5:2 LP", .result = 412, .id = 41, .wide = 5, .narrow = 2},
    FaceCase{.name = "Leitcode", .face = u"XJ Leitcode", .result = 43, .id = 43},
    FaceCase{.name = "IdentcodeLP", .face = u"Identcode LP", .result = 44, .id = 44},
    FaceCase{.name = "Code39Ex_21", .face = u"XJ Code 39 extended 2:1", .result = 46, .id = 46, .wide = 2, .narrow = 1},
    FaceCase{.name = "Code39Ex_31LP", .face = u"Code 39 extended 3:1 LP", .result = 461, .id = 46, .wide = 3, .narrow = 1},
    FaceCase{.name = "Code39Ex_52", .face = u"XJ Code 39 extended 5:2", .result = 462, .id = 46, .wide = 5, .narrow = 2},
    // Code 128 A and B are not Code 128, although they contain its name.
    FaceCase{.name = "Code128A", .face = u"XJ Code 128 A", .result = 47, .id = 47},
    FaceCase{.name = "Code128BLP", .face = u"Code 128 B LP", .result = 48, .id = 48},
    FaceCase{.name = "Pharmacode", .face = u"XJ Pharmacode", .result = 49, .id = 49},
    FaceCase{.name = "Pdf417", .face = u"XJ PDF417", .result = 50, .id = 50, .wide = 1, .narrow = 1},
    FaceCase{.name = "Maxicode", .face = u"XJ Maxicode", .result = 51, .id = 51},
    FaceCase{.name = "DataMatrix", .face = u"XJ DataMatrix", .result = 52, .id = 52},
    FaceCase{.name = "CodablockF", .face = u"XJ Codablock F", .result = 53, .id = 53},
    FaceCase{.name = "Gs1Databar", .face = u"XJ GS1 Databar", .result = 54, .id = 54},
    // The three ITF faces are tested at number 56, each with its own number.
    FaceCase{.name = "Itf21", .face = u"XJ ITF 2:1", .result = 56, .id = 56, .wide = 2, .narrow = 1},
    FaceCase{.name = "Itf31", .face = u"XJ ITF 3:1", .result = 58, .id = 58, .wide = 3, .narrow = 1},
    FaceCase{.name = "Itf52", .face = u"XJ ITF 5:2", .result = 55, .id = 55, .wide = 5, .narrow = 2},
    FaceCase{.name = "QrCode", .face = u"XJ QR Code", .result = 57, .id = 57},
    FaceCase{.name = "Gs1DataMatrix", .face = u"XJ GS1 Datamatrix", .result = 59, .id = 59},
    FaceCase{.name = "Pzn8_21", .face = u"XJ PZN8 Code 2:1", .result = 60, .id = 60, .wide = 2, .narrow = 1},
    FaceCase{.name = "Pzn8_31", .face = u"XJ PZN8 Code 3:1", .result = 601, .id = 60, .wide = 3, .narrow = 1},
    FaceCase{.name = "Pzn8_52", .face = u"XJ PZN8 Code 5:2", .result = 602, .id = 60, .wide = 5, .narrow = 2},
    FaceCase{.name = "Aztec", .face = u"XJ Aztec", .result = 61, .id = 61},
    // Not barcode faces: without "XJ " or " LP", Windows faces, 2D faces in the older form.
    FaceCase{.name = "WithoutMark", .face = u"PZN8 Code 2:1", .result = 0},
    FaceCase{.name = "Arial", .face = u"Arial XJ Code 39 2:1", .result = 0},
    FaceCase{.name = "Hel", .face = u"Helvetica Code 39 2:1 LP", .result = 0},
    FaceCase{.name = "Tahoma", .face = u"XJ Tahoma", .result = 0},
    FaceCase{.name = "QrCodeLP", .face = u"QR Code LP", .result = 0},
    FaceCase{.name = "OtherXJFace", .face = u"XJ RFID", .result = 0},
    // Names are matched with their case.
    FaceCase{.name = "Case", .face = u"XJ code 128", .result = 0}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A symbology the printer does not support is no barcode face: its text is printed from the
// glyphs. Symbologies that need no support are faces whatever their entry says.
TEST_F(BarcodeFaceTest, NeedsTheSymbologysSupport) {
  Tables().barcodes1D.barUPCA.wSupported = 0;
  EXPECT_EQ(FontIdOf(u"XJ UPC A"), 0u);
  Tables().barcodes1D.barEAN13.wSupported = 0;
  EXPECT_EQ(FontIdOf(u"XJ EAN 13"), 33u);
  Init1DBarcodes(&Tables().barcodes1D, 0x4000);  // fresh table: extended Code 39 not supported
  std::fill(std::begin(Tables().barcodes1D.szTag), std::end(Tables().barcodes1D.szTag), u'\0');
  Init1DBarcodes(&Tables().barcodes1D, 0x4000);
  EXPECT_EQ(FontIdOf(u"XJ Code 39 extended 3:1"), 0u);
  EXPECT_EQ(FontIdOf(u"XJ Code 39 3:1"), 301u);
  std::fill(std::begin(Tables().barcodes2D.szTag), std::end(Tables().barcodes2D.szTag), u'\0');
  Init2DBarcodes(&Tables().barcodes2D, 0x10000);  // no printer-resident 2D codes
  EXPECT_EQ(FontIdOf(u"XJ QR Code"), 0u);
  EXPECT_EQ(FontIdOf(u"XJ ITF 5:2"), 0u);
}

TEST_F(BarcodeFaceTest, NothingWithoutItsParts) {
  xjsim::TextObject object(xjtest::FieldsOf(TrueTypeText(u"1", {0, 0}, u"XJ EAN 13")));
  EXPECT_EQ(GetBarcodeFontID(&pdev_, nullptr, &param_), 0u);
  EXPECT_EQ(GetBarcodeFontID(nullptr, object.Font(), &param_), 0u);
  EXPECT_EQ(GetBarcodeFontID(&pdev_, object.Font(), nullptr), 0u);
}

// ---------------------------------------------------------------------------
// What each family takes from its settings entry

// A record's fields in order, to compare and to show.
std::vector<DWORD> Fields(const BARCODE_FONT_PARAM& p) {
  return {p.wId,          p.bAutoModus, p.wDrehung, p.wHoehe,
          p.wV1Dick,      p.wV2Duenn,   p.wSCZahl,  p.wPruefziffer,
          p.wKlarschrift, p.wFusspunkt, p.wZoom,    p.wHeightMultiplicator};
}

// Writes recognisable settings into every field of an entry or block.
template <typename Entry>
void Mark(Entry& e) {
  e.bAutoModus = 0;
  e.wDrehung = 3;
  if constexpr (requires { e.wHoehe; }) e.wHoehe = 777;
  if constexpr (requires { e.wV1Dick; }) e.wV1Dick = 9;  // never taken: the face gives the ratio
  if constexpr (requires { e.wV2Duenn; }) e.wV2Duenn = 9;
  if constexpr (requires { e.wSCZahl; }) e.wSCZahl = 4;
  if constexpr (requires { e.wPruefziffer; }) e.wPruefziffer = 2;
  if constexpr (requires { e.wKlarschrift; }) e.wKlarschrift = 0;
  e.wFusspunkt = 5;
  if constexpr (requires { e.wZoom; }) e.wZoom = 6;
  if constexpr (requires { e.wHeightMultiplicator; }) e.wHeightMultiplicator = 13;
  if constexpr (requires { e.wModulbreite; }) e.wModulbreite = 8;
}

struct RecordCase {
  const char* name;
  std::u16string face;
  void (*setup)(JobBarcodeTables&);
  BARCODE_FONT_PARAM expected;
};

class BarcodeRecordTest : public BarcodeFaceTest,
                          public ::testing::WithParamInterface<RecordCase> {};

TEST_P(BarcodeRecordTest, TakesTheEntrysSettings) {
  const RecordCase& c = GetParam();
  c.setup(Tables());
  EXPECT_NE(FontIdOf(c.face), 0u);
  EXPECT_EQ(Fields(param_), Fields(c.expected));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, BarcodeRecordTest, ::testing::Values(
    // Bar ratios: the face's ratio, whatever the entry's bar settings are; the entry's zoom.
    RecordCase{.name = "Code39_31", .face = u"XJ Code 39 3:1", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barCode39_31); },
               .expected = {.wId = 30, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 3, .wV2Duenn = 1, .wSCZahl = 0,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 6, .wHeightMultiplicator = 13}},
    RecordCase{.name = "Codabar", .face = u"XJ CODABAR", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barCodabar); },
               .expected = {.wId = 36, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 5, .wV2Duenn = 2, .wSCZahl = 0,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 6, .wHeightMultiplicator = 13}},
    RecordCase{.name = "Pzn8_52", .face = u"XJ PZN8 Code 5:2", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barPZN8_52); },
               .expected = {.wId = 60, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 5, .wV2Duenn = 2, .wSCZahl = 0,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 6, .wHeightMultiplicator = 13}},
    // The EAN family: its size class, zoom 1.
    RecordCase{.name = "Ean128", .face = u"XJ GS1 128", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barEAN128); },
               .expected = {.wId = 39, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 0, .wV2Duenn = 0, .wSCZahl = 4,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 1, .wHeightMultiplicator = 13}},
    // Module widths: the entry's own for Code 128 (A, B), Code 93's for the postal codes and Pharmacode.
    RecordCase{.name = "Code128B", .face = u"XJ Code 128 B", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barCode128B); },
               .expected = {.wId = 48, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 0, .wV2Duenn = 8, .wSCZahl = 0,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 1, .wHeightMultiplicator = 13}},
    RecordCase{.name = "Leitcode", .face = u"XJ Leitcode",
               .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barLeitcode); t.barcodes1D.barCode93.wModulbreite = 4; },
               .expected = {.wId = 43, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 0, .wV2Duenn = 4, .wSCZahl = 0,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 1, .wHeightMultiplicator = 13}},
    RecordCase{.name = "Pharmacode", .face = u"XJ Pharmacode",
               .setup = [](JobBarcodeTables& t) { Mark(t.barcodes1D.barPharmacode); t.barcodes1D.barCode93.wModulbreite = 4; },
               .expected = {.wId = 49, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 0, .wV2Duenn = 4, .wSCZahl = 0,
                .wPruefziffer = 2, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 1, .wHeightMultiplicator = 13}},
    // ITF: rotation, height and base point of its block, the face's ratio.
    RecordCase{.name = "Itf31", .face = u"XJ ITF 3:1", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes2D.barITF31); },
               .expected = {.wId = 58, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 777, .wV1Dick = 3, .wV2Duenn = 1, .wSCZahl = 0,
                .wPruefziffer = 0, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 0, .wHeightMultiplicator = 0}},
    // PDF417: elements 1 and 1; the other 2D codes rotation and base point only.
    RecordCase{.name = "Pdf417", .face = u"XJ PDF417", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes2D.barPDF417); },
               .expected = {.wId = 50, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 0, .wV1Dick = 1, .wV2Duenn = 1, .wSCZahl = 0,
                .wPruefziffer = 0, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 0, .wHeightMultiplicator = 0}},
    RecordCase{.name = "QrCode", .face = u"XJ QR Code", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes2D.barQRCode); },
               .expected = {.wId = 57, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 0, .wV1Dick = 0, .wV2Duenn = 0, .wSCZahl = 0,
                .wPruefziffer = 0, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 0, .wHeightMultiplicator = 0}},
    RecordCase{.name = "Aztec", .face = u"XJ Aztec", .setup = [](JobBarcodeTables& t) { Mark(t.barcodes2D.barAztec); },
               .expected = {.wId = 61, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 0, .wV1Dick = 0, .wV2Duenn = 0, .wSCZahl = 0,
                .wPruefziffer = 0, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 0, .wHeightMultiplicator = 0}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------------------
// Descriptions

// The parts of a description a barcode sets.
std::vector<DWORD> BarcodeFields(const DESCRIPTION& d) {
  return {d.wFontKind, d.wId,     d.dwRotation, d.dwObjFlags,  d.wThick,
          d.wThin,     d.wHeight, d.wBaseline,  d.wCheckDigit, d.wHumanReadable};
}

struct ElementsCase {
  const char* name;
  BARCODE_FONT_PARAM param;
  INT rotation;
  LONG height;                  // cell height in dots
  LONG width;                   // character width in dots
  std::vector<DWORD> expected;  // kind, id, rotation, flags, thick, thin, height, base, check, line
};

// Automatic mode at 300 dots per inch: a cell of 300 dots is 2540 in 1/100 mm.
constexpr BARCODE_FONT_PARAM Automatic(WORD id, WORD wide = 0, WORD narrow = 0) {
  return {.wId = id, .bAutoModus = 1, .wV1Dick = wide, .wV2Duenn = narrow, .wKlarschrift = 1};
}

class BarcodeElementsTest : public ::testing::TestWithParam<ElementsCase> {};

TEST_P(BarcodeElementsTest, DescribesTheBarcode) {
  const ElementsCase& c = GetParam();
  DESCRIPTION d{};
  d.szFaceName[0] = u'x';  // every other field is cleared
  ASSERT_EQ(GetBarcodeDescription(&d, &c.param, c.rotation, c.height, c.width, 300), 1u);
  EXPECT_EQ(BarcodeFields(d), c.expected);
  EXPECT_EQ(d.szFaceName[0], 0);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, BarcodeElementsTest, ::testing::Values(
    // Code 39: z = round(120 / (3 x (2 + 2 x 1))) = 10.
    ElementsCase{.name = "RatioAutomatic", .param = Automatic(30, 2, 1), .rotation = 1, .height = 300, .width = 120,
                 .expected = {3, 30, 1, 0x10, 20, 10, 2540, 0, 0, 1}},
    // Settings: rotation 3 + 2 is 1; z = round(120 / 15) = 8, times the zoom 2; check mode 3 is
    // printed with its check digit; no human-readable line.
    ElementsCase{.name = "RatioSettings",
                 .param = {.wId = 30, .bAutoModus = 0, .wDrehung = 3, .wHoehe = 800, .wV1Dick = 3, .wV2Duenn = 1,
                           .wPruefziffer = 3, .wKlarschrift = 0, .wFusspunkt = 5, .wZoom = 2},
                 .rotation = 2, .height = 300, .width = 120, .expected = {3, 30, 1, 0x8, 48, 16, 800, 5, 3, 0}},
    // A ratio of 0: factor 1. PZN is no Code 39: its check digit is printed.
    ElementsCase{.name = "RatioZero", .param = Automatic(41), .rotation = 0, .height = 300, .width = 120,
                 .expected = {3, 41, 0, 0x18, 0, 0, 2540, 0, 0, 1}},
    // 2/5 interleaved: the module factor round(70 / (3 x 1 + 2 x 2)) = 10.
    ElementsCase{.name = "Interleaved", .param = Automatic(31, 2, 1), .rotation = 0, .height = 300, .width = 70,
                 .expected = {3, 31, 0, 0x10, 20, 10, 2540, 0, 0, 1}},
    // Codabar: round(200 / (5 x 2 + 2 x 5)) = 10.
    ElementsCase{.name = "Codabar", .param = Automatic(36, 5, 2), .rotation = 0, .height = 300, .width = 200,
                 .expected = {3, 36, 0, 0x10, 50, 20, 2540, 0, 0, 1}},
    // Code 128: round((114 + 6) / 12) = 10; EAN 128 family: a check digit always.
    ElementsCase{.name = "Code128Automatic", .param = Automatic(37), .rotation = 0, .height = 300, .width = 114,
                 .expected = {3, 37, 0, 0x18, 0, 10, 2540, 0, 0, 1}},
    ElementsCase{.name = "Code128Settings", .param = {.wId = 37, .bAutoModus = 0, .wHoehe = 900, .wV2Duenn = 3},
                 .rotation = 0, .height = 300, .width = 114, .expected = {3, 37, 0, 0x8, 0, 3, 900, 0, 0, 0}},
    // Halves go up: (0 + 6) / 12 = 0.5 is 1.
    ElementsCase{.name = "Code93Half", .param = Automatic(40), .rotation = 0, .height = 300, .width = 0,
                 .expected = {3, 40, 0, 0x18, 0, 1, 2540, 0, 0, 1}},
    // Code 128 A: round((162 + 8.5) / 17) = 10.
    ElementsCase{.name = "Code128A", .param = Automatic(47), .rotation = 0, .height = 300, .width = 162,
                 .expected = {3, 47, 0, 0x18, 0, 10, 2540, 0, 0, 1}},
    // Leitcode: a wide element of 3 z in automatic mode, none with settings.
    ElementsCase{.name = "LeitcodeAutomatic", .param = Automatic(43), .rotation = 0, .height = 300, .width = 114,
                 .expected = {3, 43, 0, 0x18, 30, 10, 2540, 0, 0, 1}},
    ElementsCase{.name = "IdentcodeSettings", .param = {.wId = 44, .bAutoModus = 0, .wHoehe = 900, .wV2Duenn = 4},
                 .rotation = 0, .height = 300, .width = 114, .expected = {3, 44, 0, 0x8, 0, 4, 900, 0, 0, 0}},
    // Pharmacode: round((133 + 7) / 14) = 10.
    ElementsCase{.name = "Pharmacode", .param = Automatic(49), .rotation = 0, .height = 300, .width = 133,
                 .expected = {3, 49, 0, 0x18, 30, 10, 2540, 0, 0, 1}},
    // EAN 13: size class round(200 / 15) = 13, sent as 9; round(30 / 15) = 2.
    ElementsCase{.name = "SizeClassLarge", .param = Automatic(33), .rotation = 0, .height = 300, .width = 200,
                 .expected = {3, 33, 0, 0x18, 0, 9, 2540, 0, 0, 1}},
    ElementsCase{.name = "SizeClassSmall", .param = Automatic(33), .rotation = 0, .height = 300, .width = 30,
                 .expected = {3, 33, 0, 0x18, 0, 2, 2540, 0, 0, 1}},
    ElementsCase{.name = "SizeClassAbove99", .param = {.wId = 38, .bAutoModus = 0, .wSCZahl = 120, .wPruefziffer = 1},
                 .rotation = 0, .height = 300, .width = 30, .expected = {3, 38, 0, 0x8, 0, 99, 0, 0, 1, 0}},
    ElementsCase{.name = "SizeClass99", .param = {.wId = 39, .bAutoModus = 0, .wSCZahl = 99},
                 .rotation = 0, .height = 300, .width = 30, .expected = {3, 39, 0, 0x8, 0, 99, 0, 0, 0, 0}},
    // Automatic height with a multiplier of 12 tenths: 2540 x 12 / 10.
    ElementsCase{.name = "HeightMultiplier",
                 .param = {.wId = 32, .bAutoModus = 1, .wKlarschrift = 1, .wHeightMultiplicator = 12},
                 .rotation = 0, .height = 300, .width = 30, .expected = {3, 32, 0, 0x18, 0, 2, 3048, 0, 0, 1}},
    // PDF417 and Codablock F: a height of round(h / 30); no elements.
    ElementsCase{.name = "Pdf417", .param = Automatic(50, 1, 1), .rotation = 0, .height = 300, .width = 30,
                 .expected = {3, 50, 0, 0x10, 0, 0, 10, 0, 0, 1}},
    ElementsCase{.name = "CodablockF", .param = Automatic(53), .rotation = 0, .height = 315, .width = 30,
                 .expected = {3, 53, 0, 0x10, 0, 0, 11, 0, 0, 1}},
    // The matrix codes: a height of h.
    ElementsCase{.name = "QrCode", .param = Automatic(57), .rotation = 3, .height = 300, .width = 30,
                 .expected = {3, 57, 3, 0x10, 0, 0, 300, 0, 0, 1}},
    ElementsCase{.name = "AztecSettings", .param = {.wId = 61, .bAutoModus = 0, .wDrehung = 1, .wFusspunkt = 7},
                 .rotation = 3, .height = 300, .width = 30, .expected = {3, 61, 0, 0, 0, 0, 300, 7, 0, 0}},
    // ITF: the module factor round(70 / 7) = 10, no zoom, a height of h.
    ElementsCase{.name = "Itf21", .param = {.wId = 56, .bAutoModus = 0, .wV1Dick = 2, .wV2Duenn = 1, .wZoom = 3},
                 .rotation = 0, .height = 300, .width = 70, .expected = {3, 56, 0, 0, 20, 10, 300, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A barcode number without elements is refused with a trace line.
TEST_F(BarcodeFaceTest, DescriptionOfAnUnknownNumber) {
  DESCRIPTION d{};
  const BARCODE_FONT_PARAM param = Automatic(42);
  EXPECT_EQ(GetBarcodeDescription(&d, &param, 0, 300, 30, 300), 0u);
  EXPECT_EQ(TraceLinesOf("BarcodesUni.cpp"),
            std::vector<std::string>{"UNI(BarcodesUni.cpp):  GetBarcodeDescription() ein neuer "
                                     "Barcode ist evtl. nicht eingetragen "});
}

struct CheckDigitCase {
  const char* name;
  WORD id = 0;
  WORD listPosition;  // wPruefziffer of the settings
  bool printed;
};

class CheckDigitFlagTest : public ::testing::TestWithParam<CheckDigitCase> {};

// The check digit is printed when the family's check-digit mode has it (1 or 5).
TEST_P(CheckDigitFlagTest, FollowsTheFamilysMode) {
  const CheckDigitCase& c = GetParam();
  const BARCODE_FONT_PARAM param{.wId = c.id, .bAutoModus = 0, .wPruefziffer = c.listPosition};
  DESCRIPTION d{};
  ASSERT_EQ(GetBarcodeDescription(&d, &param, 0, 300, 30, 300), 1u);
  EXPECT_EQ((d.dwObjFlags & 0x8) != 0, c.printed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Families, CheckDigitFlagTest, ::testing::Values(
    CheckDigitCase{.name = "Code39None", .id = 30, .listPosition = 0, .printed = false},
    CheckDigitCase{.name = "Code39Printed", .id = 30, .listPosition = 1, .printed = true},
    CheckDigitCase{.name = "Code39Mode4", .id = 30, .listPosition = 2, .printed = false},
    CheckDigitCase{.name = "Code39Mode5", .id = 31, .listPosition = 3, .printed = true},
    CheckDigitCase{.name = "CodabarNone", .id = 36, .listPosition = 0, .printed = false},
    CheckDigitCase{.name = "CodabarMode4", .id = 36, .listPosition = 1, .printed = false},
    CheckDigitCase{.name = "Ean13First", .id = 33, .listPosition = 0, .printed = true},
    CheckDigitCase{.name = "Ean13Second", .id = 33, .listPosition = 1, .printed = true},
    CheckDigitCase{.name = "Ean13NotListed", .id = 33, .listPosition = 2, .printed = false},
    CheckDigitCase{.name = "QrCode", .id = 57, .listPosition = 0, .printed = false}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(ModulFaktor, RoundsTheWidthOverTheElements) {
  BARCODE_FONT_PARAM p{.wV1Dick = 2, .wV2Duenn = 1};
  EXPECT_EQ(GetModulFaktor(&p, 70), 10);  // 70 / 7
  EXPECT_EQ(GetModulFaktor(&p, 73), 10);  // 10.43
  EXPECT_EQ(GetModulFaktor(&p, 74), 11);  // 10.57
  EXPECT_EQ(GetModulFaktor(&p, 3), 1);    // at least 1
  p = {};
  EXPECT_EQ(GetModulFaktor(&p, 70), 1);  // no elements
}

}  // namespace
