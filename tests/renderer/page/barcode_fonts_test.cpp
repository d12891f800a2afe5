// Barcode texts through the text output: a barcode object per text, codes drawn in pieces joined
// in the barcode slot, the shortest barcode on every path, the repeated barcode, the corrections
// and end characters of a barcode text, and the check-digit flag in both protocols.
#include "renderer/page/barcode_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"
#include "renderer/page/text_buffers.h"

namespace {

using xjtest::R;
using xjtest::RecordedText;
using xjtest::TrueTypeText;

constexpr char16_t kCode128[] = u"XJ Code 128";
constexpr char16_t kCode39[] = u"XJ Code 39 2:1";
constexpr char16_t kEan13[] = u"XJ EAN 13";

class BarcodeTest : public xjtest::TextTest {
 protected:
  BOOL DrawBarcode(std::u16string text, POINTL at, std::u16string face = kCode128) {
    return Draw(TrueTypeText(std::move(text), at, std::move(face)));
  }
};

// ---------------------------------------------------------------------------
// Objects

// Code 128 in automatic mode at (300, 150): a cell 30 dots high at 254 dots per inch is 300 in
// 1/100 mm, times the default height factor 12 / 10 is 360; four characters in 80 dots are 20 wide,
// a module of round(26 / 12) = 2; the check digit of mode 0 is sent as 1, the readable line is on.
TEST_F(BarcodeTest, WritesTheObjectOfAText) {
  EXPECT_TRUE(DrawBarcode(u"AB12", {300, 150}));
  EXPECT_EQ(xjtest::HexDump(Records()),
            xjtest::HexDump(R("AM[1]1500;7000;0;37;0;360;0;2;1;1") + R("BM[1]AB12")));
  EXPECT_TRUE(HandedBack().empty());
  EXPECT_EQ(Commands().dwCurrentFont, kBarcodeFontText);
}

// With desegmentation the pieces of one code on a line become one object at the first piece's
// position; another symbology begins the next code.
TEST_F(BarcodeTest, JoinsTheRunsOfACode) {
  devmode_.dwFlags |= PDMFLAG_BARCODE_DESEGMENT;
  EXPECT_TRUE(DrawBarcode(u"AB", {300, 150}));
  EXPECT_TRUE(DrawBarcode(u"12", {340, 150}));
  EXPECT_TRUE(DrawBarcode(u"XY", {500, 150}, kCode39));
  CheckBarcodeBuffer(&pdev_, &devmode_);
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"AB12", "XY"}));
  EXPECT_EQ(Objects()[0]->dwFieldX, 7000u);
  EXPECT_EQ(Objects()[1]->dwFieldX, 5000u);
}

// A run at x = -1 ends the text: it is handled, nothing of it printed, and the job log says so.
TEST_F(BarcodeTest, RunOutsideTheLabelDropsTheText) {
  OpenLog();
  RecordedText text = TrueTypeText(u"ABCD", {-41, 150}, kCode128);
  text.runSize = 2;
  EXPECT_TRUE(Draw(text));
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(HandedBack().empty());
  EXPECT_EQ(TraceLinesOf("BarcodesUni.cpp"),
            std::vector<std::string>{"UNI(BarcodesUni.cpp):  BarcodeTextOut() Position au\xDF"
                                     "erhalb des Etikettes "});
  // The text's own line, then what became of it.
  EXPECT_EQ(LogText(),
            "XJ Code 128: ABCD\r\n\r\n [TextOut] barcode outside the label not printed: ABCD\r\n");
}

// The job log names each barcode text with its face.
TEST_F(BarcodeTest, LogsTheText) {
  OpenLog();
  EXPECT_TRUE(DrawBarcode(u"AB12", {300, 150}));
  EXPECT_NE(LogText().find("XJ Code 128: AB12"), std::string::npos);
}

// The barcode's bytes: a symbol font's characters (U+F020 to U+F0FF) through the symbol code
// page, other text through the ANSI code page (1252: the euro sign is 0x80).
struct CodePageCase {
  const char* name;
  std::u16string text;
  std::string bytes;
};

class BarcodeCodePageTest : public BarcodeTest,
                            public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(BarcodeCodePageTest, ConvertsTheText) {
  devmode_.wCodepage = 0;  // the bytes as they are, not in a printer character set
  const std::u16string& text = GetParam().text;
  const auto count = static_cast<ULONG>(text.size());
  BARCODE_FONT_PARAM param{.wId = 37, .bAutoModus = 1};
  const POINTL at{300, 150};
  DWORD stop = 0;
  EXPECT_TRUE(DrawBarcodeGlyphs(&pdev_, count, text.c_str(), &at, &param, 0, 30,
                                static_cast<LONG>(20 * count), kCode128, 0, &stop, &devmode_));
  EXPECT_EQ(ObjectTexts(), std::vector<std::string>{GetParam().bytes});
}

INSTANTIATE_TEST_SUITE_P(CodePages, BarcodeCodePageTest,
                         ::testing::Values(CodePageCase{"SymbolFont", u"\uF031\uF032\uF041", "12A"},
                                           CodePageCase{"Ansi", u"A\u00C4\u20AC", "A\xC4\x80"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The shortest barcode: one character is dropped with a job-log line, two are an object, whether
// a new code (another symbology) or a text of another kind finishes the slot.

struct ShortCase {
  const char* name;
  std::u16string pending;
  bool byNewCode;  // else by a device-font text
  std::vector<std::string> objects;
  bool logged;
};

class ShortBarcodeTest : public BarcodeTest, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(ShortBarcodeTest, FollowsOneRuleOnEveryPath) {
  const ShortCase& c = GetParam();
  OpenLog();
  devmode_.dwFlags |= PDMFLAG_BARCODE_DESEGMENT;
  EXPECT_TRUE(DrawBarcode(c.pending, {300, 150}));
  if (c.byNewCode) {
    CheckBarcodeBuffer(&pdev_, &devmode_);  // not the text handled last: nothing happens
    Commands().dwCurrentFont = kBarcodeFontText;
    EXPECT_TRUE(DrawBarcode(u"XYZ", {500, 150}, kCode39));
  } else {
    EXPECT_TRUE(Draw(xjtest::DeviceText(u"Text", {300, 300})));
  }
  std::vector<std::string> texts = ObjectTexts();
  texts.resize(c.objects.size());
  EXPECT_EQ(texts, c.objects);
  const std::string dropped = "barcode of one character not printed: 7";
  EXPECT_EQ(LogText().find(dropped) != std::string::npos, c.logged);
}

INSTANTIATE_TEST_SUITE_P(Paths, ShortBarcodeTest,
                         ::testing::Values(ShortCase{.name = "OneByNewCode",
                                                     .pending = u"7",
                                                     .byNewCode = true,
                                                     .objects = {},
                                                     .logged = true},
                                           ShortCase{.name = "TwoByNewCode",
                                                     .pending = u"78",
                                                     .byNewCode = true,
                                                     .objects = {"78"},
                                                     .logged = false},
                                           ShortCase{.name = "OneByOtherText",
                                                     .pending = u"7",
                                                     .byNewCode = false,
                                                     .objects = {"Text"},
                                                     .logged = true},
                                           ShortCase{.name = "TwoByOtherText",
                                                     .pending = u"78",
                                                     .byNewCode = false,
                                                     .objects = {"78"},
                                                     .logged = false}),
                         [](const auto& info) { return std::string(info.param.name); });

// In graphics mode a barcode text drawn again higher on the page, while the slot holds it, is a
// repeat: the pending barcode becomes its one object, the repeat is dropped with a job-log line.
TEST_F(BarcodeTest, RepeatedBarcodeIsDroppedAndLogged) {
  OpenLog();
  devmode_.wDruckmodus = 1;
  devmode_.dwFlags |= PDMFLAG_BARCODE_DESEGMENT;
  EXPECT_TRUE(DrawBarcode(u"4711", {300, 300}));
  EXPECT_EQ(Parts().wLastBarcodeId, 37);
  devmode_.dwFlags &= ~PDMFLAG_BARCODE_DESEGMENT;
  EXPECT_TRUE(DrawBarcode(u"4711", {300, 200}));
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"4711"}));
  EXPECT_EQ(Parts().lGlyphPosY_Old, 200);
  EXPECT_NE(LogText().find("barcode text repeats the pending barcode, not printed: 4711"),
            std::string::npos);
}

// ---------------------------------------------------------------------------
// Corrections and end characters

// Code 39 in upper case; EAN 13 cut to its 13 characters, counting what is pending.
TEST_F(BarcodeTest, AutomaticCorrection) {
  devmode_.dwFlags |= PDMFLAG_BARCODE_AUTOCORR;
  EXPECT_TRUE(DrawBarcode(u"ab12", {300, 150}, kCode39));
  EXPECT_TRUE(DrawBarcode(u"123456789012345", {300, 250}, kEan13));
  devmode_.dwFlags |= PDMFLAG_BARCODE_DESEGMENT;
  EXPECT_TRUE(DrawBarcode(u"1234567890", {300, 350}, kEan13));
  EXPECT_TRUE(DrawBarcode(u"12345", {500, 350}, kEan13));
  CheckBarcodeBuffer(&pdev_, &devmode_);
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"AB12", "1234567890123", "1234567890123"}));
}

// A line end or a blank of its own after a code ends it: the pending code becomes its object and
// the end character is no part of it.
TEST_F(BarcodeTest, EndCharacterFinishesTheCode) {
  devmode_.dwFlags |= PDMFLAG_BARCODE_DESEGMENT | PDMFLAG_ENDCHAR_CRLF;
  EXPECT_TRUE(DrawBarcode(u"AB12", {300, 150}));
  EXPECT_TRUE(DrawBarcode(u"\r", {380, 150}));
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"AB12"}));
  EXPECT_TRUE(DrawBarcode(u"CD", {300, 250}));
  EXPECT_TRUE(DrawBarcode(u" ", {340, 250}));
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"AB12", "CD"}));
  EXPECT_EQ(Commands().dwBarcodeSize, 0u);
}

// ---------------------------------------------------------------------------
// The check-digit flag: the short protocol's flag follows the family's mode as the extended
// protocol sends it (modes 1 and 5 print the check digit).

struct CheckDigitCase {
  const char* name;
  std::u16string face;
  WORD listPosition;
  const char* elements;     // the extended record's type; rotation, height, wide, narrow
  const char* shortHead;    // the short record's type and height in mm
  const char* shortWidths;  // the short record's wide and narrow elements
  char shortFlag;
  int extendedMode;
};

class CheckDigitProtocolTest : public BarcodeTest,
                               public ::testing::WithParamInterface<CheckDigitCase> {
 protected:
  void SetUp() override {
    BarcodeTest::SetUp();
    for (BARCODE_1D* e : {&Tables().barcodes1D.barCode39_21, &Tables().barcodes1D.barCodabar}) {
      e->bAutoModus = 0;
      e->wHoehe = 1000;
      e->wZoom = 1;
      e->wKlarschrift = 0;
      e->wFusspunkt = 0;
      e->wDrehung = 0;
      e->wPruefziffer = GetParam().listPosition;
    }
    BARCODE_1D_MODUL& code128 = Tables().barcodes1D.barCode128;
    code128.bAutoModus = 0;
    code128.wHoehe = 1000;
    code128.wKlarschrift = 0;
    code128.wFusspunkt = 0;
    code128.wDrehung = 0;
    code128.wModulbreite = 3;
    code128.wPruefziffer = GetParam().listPosition;
  }
};

TEST_P(CheckDigitProtocolTest, SameModeInBothProtocols) {
  const CheckDigitCase& c = GetParam();
  EXPECT_TRUE(DrawBarcode(u"1234", {300, 150}, c.face));
  Interface().bExtendedProtocol = 0;
  EXPECT_TRUE(DrawBarcode(u"1234", {300, 150}, c.face));
  const std::string extended = R(std::string("AM[1]1500;7000;0;") + c.elements + ";" +
                                 std::to_string(c.extendedMode) + ";0") +
                               R("BM[1]1234");
  const std::string shortRecords =
      R(std::string("AB020150-07000") + "0" + c.shortHead + "--------") + R("B021234") +
      R(std::string("C020") + c.shortWidths + c.shortFlag);
  EXPECT_EQ(xjtest::HexDump(Records()), xjtest::HexDump(extended + shortRecords));
}

// Code 39 2:1 with characters 20 wide: z = round(20 / 12) = 2, elements 4 and 2; Codabar 5:2:
// z = round(20 / 20) = 1, elements 5 and 2; Code 128 its module width 3. Height 1000 is 10 mm.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Families, CheckDigitProtocolTest,
    ::testing::Values(
        CheckDigitCase{.name = "Code39None", .face = kCode39, .listPosition = 0, .elements = "30;0;1000;4;2", .shortHead = "3010", .shortWidths = "0402", .shortFlag = '0', .extendedMode = 0},
        CheckDigitCase{.name = "Code39Printed", .face = kCode39, .listPosition = 1, .elements = "30;0;1000;4;2", .shortHead = "3010", .shortWidths = "0402", .shortFlag = '1', .extendedMode = 1},
        CheckDigitCase{.name = "Code39Computed", .face = kCode39, .listPosition = 2, .elements = "30;0;1000;4;2", .shortHead = "3010", .shortWidths = "0402", .shortFlag = '0', .extendedMode = 4},
        CheckDigitCase{.name = "Code39Both", .face = kCode39, .listPosition = 3, .elements = "30;0;1000;4;2", .shortHead = "3010", .shortWidths = "0402", .shortFlag = '1', .extendedMode = 5},
        CheckDigitCase{.name = "CodabarSecond", .face = u"XJ CODABAR", .listPosition = 1, .elements = "36;0;1000;5;2", .shortHead = "3610", .shortWidths = "0502", .shortFlag = '0', .extendedMode = 4},
        CheckDigitCase{.name = "Code128First", .face = kCode128, .listPosition = 0, .elements = "37;0;1000;0;3", .shortHead = "3710", .shortWidths = "0003", .shortFlag = '1', .extendedMode = 1},
        CheckDigitCase{.name = "Code128Second", .face = kCode128, .listPosition = 1, .elements = "37;0;1000;0;3", .shortHead = "3710", .shortWidths = "0003", .shortFlag = '1', .extendedMode = 5}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
