// The printer object tables: the printer character sets, the control-character names of barcode
// data and their replacement in passes, and the value maps of the barcode settings, colours and
// field positions.
#include "renderer/page/object_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "support/test_support.h"

namespace {

// ---------------------------------------------------------------------------
// Printer character sets

struct CharsetCase {
  const char* name;
  WORD table;
  BYTE from;
  BYTE to;
};

class CharsetTest : public ::testing::TestWithParam<CharsetCase> {};

TEST_P(CharsetTest, MapsTheByte) {
  const CharsetCase& c = GetParam();
  EXPECT_EQ(PrinterCharsetByte(c.table, c.from), c.to);
}

// The cases cover the first and last bytes of the upper range, bytes that some tables leave
// unchanged, and tables 0 and 8, which change nothing.
INSTANTIATE_TEST_SUITE_P(
    Tables, CharsetTest,
    ::testing::Values(
        CharsetCase{.name = "Table1LowerCaseAUmlaut", .table = 1, .from = 0xE4, .to = 0x84},
        CharsetCase{.name = "Table1KeepsBracket", .table = 1, .from = 0x5B, .to = 0x5B},
        CharsetCase{.name = "Table1First", .table = 1, .from = 0x80, .to = 0x9E},
        CharsetCase{.name = "Table1Last", .table = 1, .from = 0xFF, .to = 0x98},
        CharsetCase{.name = "Table2First", .table = 2, .from = 0x80, .to = 0xB0},
        CharsetCase{.name = "Table2UpperCaseAUmlaut", .table = 2, .from = 0xC4, .to = 0x8E},
        CharsetCase{.name = "Table2Yacute", .table = 2, .from = 0xFD, .to = 0xEC},
        CharsetCase{.name = "Table3Bracket", .table = 3, .from = 0x5B, .to = 0x2E},
        CharsetCase{.name = "Table3Tilde", .table = 3, .from = 0x7E, .to = 0x9E},
        CharsetCase{.name = "Table3Backslash", .table = 3, .from = 0x5C, .to = 0x5E},
        CharsetCase{.name = "Table3KeepsAt", .table = 3, .from = 0x40, .to = 0x40},
        CharsetCase{.name = "Table3SharedLine", .table = 3, .from = 0x80, .to = 0xE4},
        CharsetCase{.name = "Table3OwnA0Line", .table = 3, .from = 0xBC, .to = 0x2E},
        CharsetCase{.name = "Table3AUmlaut", .table = 3, .from = 0xC4, .to = 0x5B},
        CharsetCase{.name = "Table4At", .table = 4, .from = 0x40, .to = 0x2E},
        CharsetCase{.name = "Table4KeepsUnderscore", .table = 4, .from = 0x5F, .to = 0x5F},
        CharsetCase{.name = "Table4A0Line", .table = 4, .from = 0xBC, .to = 0xA6},
        CharsetCase{.name = "Table4UUmlaut", .table = 4, .from = 0xDC, .to = 0x6D},
        CharsetCase{.name = "Table5Underscore", .table = 5, .from = 0x5F, .to = 0x9F},
        CharsetCase{.name = "Table5At", .table = 5, .from = 0x40, .to = 0x2E},
        CharsetCase{.name = "Table5AUmlaut", .table = 5, .from = 0xC4, .to = 0x8E},
        CharsetCase{.name = "Table6KeepsAt", .table = 6, .from = 0x40, .to = 0x40},
        CharsetCase{.name = "Table6Grave", .table = 6, .from = 0x60, .to = 0x2E},
        CharsetCase{.name = "Table6SmallUUmlaut", .table = 6, .from = 0xFC, .to = 0x7E},
        CharsetCase{.name = "Table7KeepsGrave", .table = 7, .from = 0x60, .to = 0x60},
        CharsetCase{.name = "Table7UUmlaut", .table = 7, .from = 0xDC, .to = 0x7E},
        CharsetCase{.name = "Table7SharpS", .table = 7, .from = 0xDF, .to = 0xE1},
        CharsetCase{.name = "Table7Last", .table = 7, .from = 0xFF, .to = 0x98},
        CharsetCase{.name = "NoTable0", .table = 0, .from = 0xE4, .to = 0xE4},
        CharsetCase{.name = "NoTable8", .table = 8, .from = 0xE4, .to = 0xE4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharsetConversion, ConvertsATextInPlace) {
  // Table 3 converts the text in place. The first three bytes match the Table3 cases above.
  char text[] = "[\xC4\xE4]";
  ConvertToPrinterCharset(text, 3);
  EXPECT_EQ(xjtest::HexDump(text), xjtest::HexDump("\x2E\x5B\x7B\x2E"));
  // A null text is accepted and nothing is done.
  ConvertToPrinterCharset(nullptr, 3);  // nothing to do
}

// ---------------------------------------------------------------------------
// Control-character names

struct ControlNameCase {
  const char* name;
  std::string input;
  std::string expected;
};

class ControlNameTest : public ::testing::TestWithParam<ControlNameCase> {};

TEST_P(ControlNameTest, ReplacesTheNames) {
  const ControlNameCase& c = GetParam();
  // A zeroed pdev lets the test check afterwards that the new-allocation count is back at zero.
  OEMPDEV pdev{};
  char output[kBarcodeDataSize];
  // Filling the buffer with 0xBD makes a missing terminator show up in the dump as extra bytes.
  std::fill(std::begin(output), std::end(output), '\xBD');
  EXPECT_TRUE(BarcodeSonderzeichenErsetzen(&pdev, c.input.c_str(), output));
  EXPECT_EQ(xjtest::HexDump(output), xjtest::HexDump(c.expected));
  EXPECT_EQ(pdev.iNewZaehler, 0);
}

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// >~GS becomes ~1, and lower-case letters are not names. With 101 >STX names, only 100 become \x02
// and the last is left as it was. Input longer than the buffer is cut to 3999 bytes.
INSTANTIATE_TEST_SUITE_P(
    Names, ControlNameTest,
    ::testing::Values(ControlNameCase{"EarlierNameFirst", "AB>ETXCD>SOHEF",
                                      "AB\x03"
                                      "CD\x01"
                                      "EF"},
                      ControlNameCase{"GroupSeparatorAsTilde", "01>~GS21", "01~121"},
                      ControlNameCase{"NonBreakingSpace", "A>NBSB",
                                      "A\xA0"
                                      "B"},
                      ControlNameCase{"Space", "A>+SPB", "A B"},
                      ControlNameCase{"Delete", ">DEL", "\x7F"},
                      ControlNameCase{"LowerCaseIsNotAName", "A>sohB", "A>sohB"},
                      ControlNameCase{"EveryOccurrence", ">+GS1>+GS2>+GS",
                                      "\x1D"
                                      "1\x1D"
                                      "2\x1D"},
                      ControlNameCase{"ReplacementMakesNoNewName", ">>+SPSOH", "> SOH"},
                      ControlNameCase{"AtMostAHundredPasses", Repeated(">STX", 101),
                                      Repeated("\x02", 100) + ">STX"},
                      ControlNameCase{"CutTo3999Bytes", std::string(4100, 'x'),
                                      std::string(3999, 'x')},
                      ControlNameCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ControlNames, WithoutWorkBufferTheInputIsCopied) {
  char output[kBarcodeDataSize] = {};
  // Makes the next heap allocation fail, so no work buffer is available. The function still
  // returns TRUE and copies the input unchanged.
  FailHeapAllocationForTesting(1);
  EXPECT_TRUE(BarcodeSonderzeichenErsetzen(nullptr, "A>SOHB", output));
  // Resets the failure before the check so later code allocates normally.
  FailHeapAllocationForTesting(0);
  EXPECT_STREQ(output, "A>SOHB");
}

// ---------------------------------------------------------------------------
// Value maps of the barcode settings

TEST(BarcodeMaps, DataMatrixSizes) {
  const struct {
    size_t index;
    WORD rows;
    WORD columns;
  } cases[] = {{0, 0, 0},    {1, 10, 10}, {9, 26, 26},  {10, 32, 32}, {24, 144, 144},
               {25, 8, 18},  {26, 8, 32}, {27, 12, 24}, {28, 12, 36}, {29, 16, 36},
               {30, 16, 48}, {31, 0, 0},  {65535, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // ValueOr returns the fallback {0, 0} for an index past the table, as 31 and 65535 show.
    const SymbolSize size = ValueOr(kDataMatrixSizes, c.index, SymbolSize{0, 0});
    EXPECT_EQ(size.rows, c.rows);
    EXPECT_EQ(size.columns, c.columns);
  }
}

TEST(BarcodeMaps, DataMatrixErrorCorrectionAndFormat) {
  // Each index is checked from 0 up, and the streamed index names any failing one.
  const WORD ecc[] = {0, 2, 3, 4, 8, 9, 9};
  for (size_t i = 0; i < std::size(ecc); ++i)
    EXPECT_EQ(ValueOr(kDataMatrixEcc, i, kDataMatrixEccOther), ecc[i]) << i;
  const WORD formats[] = {1, 2, 3, 4, 5, 6, 8, 9, 6, 6};
  for (size_t i = 0; i < std::size(formats); ++i)
    EXPECT_EQ(ValueOr(kDataMatrixFormats, i, kDataMatrixFormatOther), formats[i]) << i;
}

TEST(BarcodeMaps, Pdf417Ratios) {
  const char* ratios[] = {"1;1", "1;2", "1;3", "1;4", "2;3", "3;4", "2;5",
                          "2;1", "3;1", "4;1", "3;2", "4;3", "5;2", "1;1"};
  for (size_t i = 0; i < std::size(ratios); ++i) {
    // Each of the fourteen ratios is formatted as first;second and compared.
    const Ratio r = ValueOr(kPdf417Ratios, i, kPdf417RatioOther);
    EXPECT_EQ(std::to_string(r.first) + ";" + std::to_string(r.second), ratios[i]) << i;
  }
}

TEST(BarcodeMaps, QrCodeLetters) {
  // Builds strings from the letters at charset indexes 0 to 4 and error-correction indexes 0 to 3.
  EXPECT_EQ(std::string(
                {ValueOr(kQrCharsets, 0, kQrCharsetOther), ValueOr(kQrCharsets, 1, kQrCharsetOther),
                 ValueOr(kQrCharsets, 2, kQrCharsetOther), ValueOr(kQrCharsets, 3, kQrCharsetOther),
                 ValueOr(kQrCharsets, 4, kQrCharsetOther)}),
            "NABKA");
  EXPECT_EQ(std::string({ValueOr(kQrErrorCorrections, 0, kQrErrorCorrectionOther),
                         ValueOr(kQrErrorCorrections, 1, kQrErrorCorrectionOther),
                         ValueOr(kQrErrorCorrections, 2, kQrErrorCorrectionOther),
                         ValueOr(kQrErrorCorrections, 3, kQrErrorCorrectionOther)}),
            "LMQH");
}

struct CheckDigitCase {
  const char* name;
  WORD barcode;
  WORD mode;
  bool inverse;
  WORD expected;
};

class CheckDigitTest : public ::testing::TestWithParam<CheckDigitCase> {};

TEST_P(CheckDigitTest, MapsTheMode) {
  const CheckDigitCase& c = GetParam();
  // The mapping depends on barcode type and direction. Code 128 mode 0 gives 1 forward and 5
  // inverse, EAN-13 mode 1 gives 5 forward and 1 inverse, and Codabar mode 2 stays 2 both ways.
  EXPECT_EQ(LinearCheckDigit(c.barcode, c.mode, c.inverse), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CheckDigitTest,
    ::testing::Values(
        CheckDigitCase{
            .name = "Code39Off", .barcode = 30, .mode = 0, .inverse = false, .expected = 0},
        CheckDigitCase{
            .name = "Code39Printed", .barcode = 30, .mode = 2, .inverse = false, .expected = 4},
        CheckDigitCase{
            .name = "Code39Mode3", .barcode = 302, .mode = 3, .inverse = false, .expected = 5},
        CheckDigitCase{.name = "Interleaved2of5Inverse",
                       .barcode = 312,
                       .mode = 2,
                       .inverse = true,
                       .expected = 0},
        CheckDigitCase{
            .name = "Code39Unlisted", .barcode = 461, .mode = 4, .inverse = false, .expected = 4},
        CheckDigitCase{
            .name = "CodabarOn", .barcode = 36, .mode = 1, .inverse = false, .expected = 4},
        CheckDigitCase{
            .name = "CodabarMode2Stays", .barcode = 36, .mode = 2, .inverse = false, .expected = 2},
        CheckDigitCase{
            .name = "Ean13Mode2Stays", .barcode = 33, .mode = 2, .inverse = false, .expected = 2},
        CheckDigitCase{
            .name = "Ean13Mode1", .barcode = 33, .mode = 1, .inverse = false, .expected = 5},
        CheckDigitCase{
            .name = "Ean13Mode1Inverse", .barcode = 33, .mode = 1, .inverse = true, .expected = 1},
        CheckDigitCase{
            .name = "Code128Off", .barcode = 37, .mode = 0, .inverse = false, .expected = 1},
        CheckDigitCase{
            .name = "Code128OffInverse", .barcode = 37, .mode = 0, .inverse = true, .expected = 5},
        CheckDigitCase{.name = "InverseKeepsOthers",
                       .barcode = 36,
                       .mode = 2,
                       .inverse = true,
                       .expected = 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BarcodeMaps, LinearSlots) {
  BARCODES_1D table{};
  table.barCode39_21.bAutoModus = 1;
  table.barCode39_21.wDrehung = 1;
  table.barEAN13.bAutoModus = 0;
  table.barEAN13.wDrehung = 2;
  table.barPharmacode.bAutoModus = 0;
  table.barPharmacode.wDrehung = 3;
  // The sentinel 9 shows that a successful lookup writes both outputs.
  DWORD autoMode = 9;
  WORD turn = 9;
  ASSERT_TRUE(LinearSlotOf(table, 30, &autoMode, &turn));
  EXPECT_EQ(autoMode, 1u);
  EXPECT_EQ(turn, 1);
  ASSERT_TRUE(LinearSlotOf(table, 33, &autoMode, &turn));
  EXPECT_EQ(autoMode, 0u);
  EXPECT_EQ(turn, 2);
  ASSERT_TRUE(LinearSlotOf(table, 49, &autoMode, &turn));
  EXPECT_EQ(turn, 3);
  // Types 101 and 50 have no slot in the table and return FALSE.
  EXPECT_FALSE(LinearSlotOf(table, 101, &autoMode, &turn));
  EXPECT_FALSE(LinearSlotOf(table, 50, &autoMode, &turn));
}

TEST(BarcodeMaps, OwnParameterLists) {
  // Types 50 to 61 have their own parameter list, except 60; types 49 and 62 do not.
  for (WORD type = 50; type <= 61; ++type) EXPECT_EQ(HasOwnParameterList(type), type != 60) << type;
  EXPECT_FALSE(HasOwnParameterList(49));
  EXPECT_FALSE(HasOwnParameterList(62));
  // ItfVariantOf returns null for 57, a 3/1 wide/narrow pair for 58 and a 5/2 pair for 55.
  EXPECT_EQ(ItfVariantOf(57), nullptr);
  ASSERT_NE(ItfVariantOf(58), nullptr);
  EXPECT_EQ(ItfVariantOf(58)->wide, 3);
  EXPECT_EQ(ItfVariantOf(58)->narrow, 1);
  EXPECT_EQ(ItfVariantOf(55)->wide, 5);
  EXPECT_EQ(ItfVariantOf(55)->narrow, 2);
}

TEST(UnicodeFonts, PrinterFontByCharset) {
  // Fonts 25 and 26 change with the charset. Font 27, and font 25 with charset 3, keep their own
  // number.
  EXPECT_EQ(UnicodeFontNumber(25, 0), 3);
  EXPECT_EQ(UnicodeFontNumber(25, 1), 1);
  EXPECT_EQ(UnicodeFontNumber(25, 2), 11);
  EXPECT_EQ(UnicodeFontNumber(25, 3), 25);
  EXPECT_EQ(UnicodeFontNumber(26, 0), 4);
  EXPECT_EQ(UnicodeFontNumber(26, 1), 2);
  EXPECT_EQ(UnicodeFontNumber(26, 2), 12);
  EXPECT_EQ(UnicodeFontNumber(27, 0), 27);
}

// ---------------------------------------------------------------------------
// Colours and field positions

TEST(ColourObjects, Pairs) {
  // The arguments are text colour, ribbon and number of palette colours. Text colour 3 on ribbon 2
  // is the pair that ColourJob uses.
  EXPECT_TRUE(IsColourPair(3, 2, 2));
  EXPECT_TRUE(IsColourPair(9, 6, 2));
  EXPECT_FALSE(IsColourPair(3, 3, 2));
  EXPECT_FALSE(IsColourPair(2, 1, 2));  // red on ribbon 1 only with 256 palette colours
  EXPECT_TRUE(IsColourPair(2, 1, 256));
  EXPECT_TRUE(IsColourPair(0, 7, 2));  // ribbon 7 prints every colour
  EXPECT_FALSE(IsColourPair(0, 0, 256));
}

TEST(FieldPositions, LandscapeAt90DegreesDependsOnTheTurn) {
  // In landscape at 90 degrees, the x axis comes from the height minus y when turned and from x
  // when not. At 45 degrees in portrait, y stays on the Y axis.
  EXPECT_EQ(FieldPositionOf(true, 90, true).x, FieldAxis::HeightMinusY);
  EXPECT_EQ(FieldPositionOf(true, 90, false).x, FieldAxis::X);
  EXPECT_EQ(FieldPositionOf(false, 45, true).y, FieldAxis::Y);
}

}  // namespace
