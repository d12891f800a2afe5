// Vector fonts: the faces that name the printer's vector fonts (first match by containment, bold
// and Unicode faces), the object description with the fonts' styles and scales, the text cut to
// what a vector font prints, UTF-8, and vector texts through the text output: their records,
// desegmentation, runs outside the label and their image parts.
#include "renderer/page/vector_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"
#include "renderer/page/text_buffers.h"
#include "renderer/page/text_output.h"

namespace {

using xjtest::R;
using xjtest::RecordedText;
using xjtest::TrueTypeText;

// A job that uses the printer's vector fonts 1 to 23.
class VectorTest : public xjtest::TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    Settings().bUseInternalTTF = 1;
    Print().wVectorFontMin = 1;
    Print().wVectorFontMax = 23;
  }
  INT IndexOf(const std::u16string& face, FLONG simulated = 0) {
    RecordedText text = TrueTypeText(u"x", {0, 0}, face);
    text.fontType |= simulated;
    xjsim::TextObject object(xjtest::FieldsOf(text));
    return GetVectorTrueTypeIndex(&pdev_, object.Font(), &devmode_);
  }
  // A Unicode face of the DEVMODE with its character set.
  void UnicodeFace(const std::u16string& face, WORD charset) {
    Settings().bUnicodeFonts = 1;
    std::copy(face.begin(), face.end(), devmode_.szWGL4_Schriftart[0]);
    devmode_.wCharSet[0] = charset;
  }
};

// ---------------------------------------------------------------------------
// Faces

struct FaceCase {
  const char* name;
  std::u16string face;
  bool bold;  // simulated bold
  INT expected;
};

class VectorFaceTest : public VectorTest, public ::testing::WithParamInterface<FaceCase> {};

TEST_P(VectorFaceTest, GivesTheVectorFont) {
  const FaceCase& c = GetParam();
  EXPECT_EQ(IndexOf(c.face, c.bold ? FO_SIM_BOLD : 0), c.expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, VectorFaceTest, ::testing::Values(
    FaceCase{.name = "Swiss721BoldLP", .face = u"Swiss 721 Bold LP", .bold = false, .expected = 1},
    FaceCase{.name = "Zevor721AR", .face = u"Zevor 721 AR", .bold = false, .expected = 3},
    FaceCase{.name = "Swiss721LightLP", .face = u"Swiss 721 Light LP", .bold = false, .expected = 5},
    FaceCase{.name = "ZevovovavovOR", .face = u"Zevovovavov OR", .bold = false, .expected = 7},
    FaceCase{.name = "BrushScriptLP", .face = u"Brush Script LP", .bold = false, .expected = 9},
    FaceCase{.name = "Monospace821", .face = u"Monospace 821", .bold = false, .expected = 11},
    FaceCase{.name = "CommandFace", .face = u"XJPL Command LP", .bold = false, .expected = 24},
    FaceCase{.name = "Rfid", .face = u"XJ RFID", .bold = false, .expected = 23},
    FaceCase{.name = "OcrA", .face = u"OCR A", .bold = false, .expected = 17},
    FaceCase{.name = "OcrAExtended", .face = u"OCR A Extended", .bold = false, .expected = 17},
    FaceCase{.name = "OcrDashA", .face = u"OCR-A", .bold = false, .expected = 17},
    FaceCase{.name = "OcrB", .face = u"OCR-B", .bold = false, .expected = 19},
    FaceCase{.name = "Triumvirate", .face = u"Triumvirate Compressed", .bold = false, .expected = 13},
    // Containment: the face contains "Monospace 821" of an earlier row.
    FaceCase{.name = "Monospace821Zpl", .face = u"Monospace 821 ZPL", .bold = false, .expected = 11},
    FaceCase{.name = "Swiss721LightItalic", .face = u"Swiss 721 Light Italic", .bold = false, .expected = 6},
    FaceCase{.name = "Swiss721Italic", .face = u"Swiss 721 Italic", .bold = false, .expected = 4},
    FaceCase{.name = "Swis721BTRoman", .face = u"Swis721 BT Roman", .bold = false, .expected = 3},
    FaceCase{.name = "Swiss721BoldItalic", .face = u"Swiss 721 Bold Italic", .bold = false, .expected = 2},
    FaceCase{.name = "Swis721BTBold", .face = u"Swis721 BT Bold", .bold = false, .expected = 1},
    FaceCase{.name = "HelveticaLight", .face = u"Helvetica-Light", .bold = false, .expected = 5},
    FaceCase{.name = "HelveticaFett", .face = u"Helvetica Fett", .bold = false, .expected = 1},
    FaceCase{.name = "HelveticaBoldOblique", .face = u"Helvetica-Bold Oblique", .bold = false, .expected = 2},
    FaceCase{.name = "HelveticaItalic", .face = u"Helvetica Italic", .bold = false, .expected = 4},
    FaceCase{.name = "HelveticaOblique", .face = u"Helvetica-Oblique", .bold = false, .expected = 4},
    FaceCase{.name = "HelveticaBoldItalic", .face = u"Helvetica BoldItalic", .bold = false, .expected = 2},
    // "Helvetica Bold" before "Helvetica", which it contains.
    FaceCase{.name = "HelveticaBold", .face = u"Helvetica Bold", .bold = false, .expected = 1},
    FaceCase{.name = "HelveticaDashBold", .face = u"Helvetica-Bold", .bold = false, .expected = 1},
    FaceCase{.name = "Helvetica", .face = u"Helvetica", .bold = false, .expected = 3},
    // The fonts page's name of font 11.
    FaceCase{.name = "MonospaceLP", .face = u"Monospace LP", .bold = false, .expected = 11},
    // Simulated bold: only a row of the bold font ends the search.
    FaceCase{.name = "BoldZevor", .face = u"Zevor 721 AR", .bold = true, .expected = -1},
    FaceCase{.name = "BoldHelvetica", .face = u"Helvetica", .bold = true, .expected = -1},
    FaceCase{.name = "BoldHelveticaBold", .face = u"Helvetica Bold", .bold = true, .expected = 1},
    FaceCase{.name = "BoldSwissBoldLP", .face = u"Swiss 721 Bold LP", .bold = true, .expected = 1},
    // Ordinary Windows faces, before the table.
    FaceCase{.name = "Arial", .face = u"Arial", .bold = false, .expected = -2},
    FaceCase{.name = "TimesHelvetica", .face = u"Times Helvetica", .bold = false, .expected = -2},
    FaceCase{.name = "Tahoma", .face = u"Tahoma", .bold = false, .expected = -2},
    FaceCase{.name = "AdobeText", .face = u"Adobe Text", .bold = false, .expected = -2},
    FaceCase{.name = "NoVectorFont", .face = u"XJ Code 39 2:1", .bold = false, .expected = -1},
    // Case counts: "helvetica" is no row.
    FaceCase{.name = "LowerCase", .face = u"helvetica", .bold = false, .expected = -1}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// A face the DEVMODE lists as a Unicode font is the Unicode vector font, even with "Arial" in its
// name; without Unicode fonts in the job it is an ordinary Windows face. A code page below 16 has
// no WGL4 character set: the job log warns.
TEST_F(VectorTest, UnicodeFacesOfTheDevmode) {
  OpenLog();
  UnicodeFace(u"Arial Unicode XJ", 0);
  devmode_.wCodepage = 15;
  EXPECT_EQ(IndexOf(u"Arial Unicode XJ"), kUnicodeVectorFont);
  devmode_.wCodepage = 16;
  EXPECT_EQ(IndexOf(u"Arial Unicode XJ Bold"), kUnicodeVectorFont);
  Settings().bUnicodeFonts = 0;
  EXPECT_EQ(IndexOf(u"Arial Unicode XJ"), kWindowsFace);
  EXPECT_EQ(LogText(), "Codepage WGL4 not selected - Warning \r\n\r\n");
}

// Without the vector fonts of the job, a missing face name or font object: no vector font.
TEST_F(VectorTest, NoVectorFontWithoutTheVectorPath) {
  Settings().bUseInternalTTF = 0;
  EXPECT_EQ(IndexOf(u"Zevor 721 AR"), kNoVectorFont);
  Settings().bUseInternalTTF = 1;
  EXPECT_EQ(GetVectorTrueTypeIndex(&pdev_, nullptr, &devmode_), kNoVectorFont);
  EXPECT_EQ(IndexOf(u""), kNoVectorFont);
}

// ---------------------------------------------------------------------------
// Object description

struct DescriptionCase {
  const char* name;
  INT index;
  bool italic;
  bool bold;
  LONG cellHeight;
  WORD id;
  LONG size;
};

class VectorDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(VectorDescriptionTest, GivesFontAndSize) {
  const DescriptionCase& c = GetParam();
  DESCRIPTION d{};
  d.dwObjFlags = 0x10;  // cleared
  GetVectorDescription(&d, c.index, 3, c.cellHeight, c.italic ? TRUE : FALSE,
                       c.bold ? TRUE : FALSE);
  EXPECT_EQ(d.wFontKind, 1);
  EXPECT_EQ(d.wId, c.id);
  EXPECT_EQ(d.dwRotation, 3u);
  EXPECT_EQ(d.dwObjFlags, 0u);
  EXPECT_EQ(d.FontType.cx, c.size);
  EXPECT_EQ(d.FontType.cy, c.size);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Styles, VectorDescriptionTest, ::testing::Values(
    DescriptionCase{.name = "Upright", .index = 3, .italic = false, .bold = false, .cellHeight = 167, .id = 3, .size = 100},
    DescriptionCase{.name = "Italic", .index = 3, .italic = true, .bold = false, .cellHeight = 167, .id = 4, .size = 100},
    // Bold makes 3 the bold font 1 (scale 165) and 4 its italic 2.
    DescriptionCase{.name = "Bold", .index = 3, .italic = false, .bold = true, .cellHeight = 165, .id = 1, .size = 100},
    DescriptionCase{.name = "BoldItalic", .index = 3, .italic = true, .bold = true, .cellHeight = 167, .id = 2, .size = 100},
    // Bold changes no other font.
    DescriptionCase{.name = "BoldLight", .index = 5, .italic = false, .bold = true, .cellHeight = 334, .id = 5, .size = 200},
    DescriptionCase{.name = "OcrBScale", .index = 19, .italic = false, .bold = false, .cellHeight = 172, .id = 19, .size = 100},
    DescriptionCase{.name = "Font7Scale", .index = 7, .italic = false, .bold = false, .cellHeight = 168, .id = 7, .size = 100},
    // The scale follows the final font: 6 (index 5 italic) has the common scale.
    DescriptionCase{.name = "ItalicOfFont5", .index = 5, .italic = true, .bold = false, .cellHeight = 167, .id = 6, .size = 100},
    // Rounded as MulDiv rounds: 30 x 100 / 167 = 17.96.
    DescriptionCase{.name = "Rounded", .index = 3, .italic = false, .bold = false, .cellHeight = 30, .id = 3, .size = 18},
    DescriptionCase{.name = "Unicode", .index = 25, .italic = false, .bold = true, .cellHeight = 167, .id = 25, .size = 100},
    DescriptionCase{.name = "UnicodeItalic", .index = 25, .italic = true, .bold = false, .cellHeight = 167, .id = 26, .size = 100}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// ---------------------------------------------------------------------------
// Text a vector font prints

struct AlnumCase {
  const char* name;
  std::u16string text;
  std::u16string kept;
};

class StringAlnumTest : public ::testing::TestWithParam<AlnumCase> {};

TEST_P(StringAlnumTest, CutsAtTheFirstOtherCharacter) {
  std::u16string text = GetParam().text;
  EXPECT_TRUE(StringALNUM(text.data()));
  EXPECT_EQ(std::u16string(text.c_str()), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StringAlnumTest,
    ::testing::Values(AlnumCase{"Tab", u"Lot\t42", u"Lot"},
                      AlnumCase{"LineEnd", u"Lot 42\r\n", u"Lot 42"},
                      AlnumCase{"Control",
                                u"A\x01"
                                u"B",
                                u"A"},
                      AlnumCase{"GermanWordBlankDigit", u"Größe 3", u"Größe 3"},
                      AlnumCase{"SectionSign", u"§ 12 Abs. 3", u"§ 12 Abs. 3"},
                      // Letters by their Unicode category, not only the German ones.
                      AlnumCase{"AccentedLetters", u"Café Niño Łódź", u"Café Niño Łódź"},
                      AlnumCase{"AsciiPunctuation", u"(1/2) 50% #3-A_b!", u"(1/2) 50% #3-A_b!"},
                      // Other signs outside ASCII end the text.
                      AlnumCase{"OtherSign", u"12,50 \u00AB", u"12,50 "}),
    [](const auto& info) { return std::string(info.param.name); });

// At most 259 characters are kept.
TEST(StringAlnum, KeepsAt259Characters) {
  std::u16string text(300, u'x');
  EXPECT_TRUE(StringALNUM(text.data()));
  EXPECT_EQ(std::u16string(text.c_str()).size(), 259u);
  EXPECT_FALSE(StringALNUM(nullptr));
}

struct Utf8Case {
  const char* name;
  DWORD codePoint;
  std::string bytes;
  DWORD result;
};

class CodePointTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(CodePointTest, EncodesTheCodePoint) {
  const Utf8Case& c = GetParam();
  char out[5];
  std::fill(std::begin(out), std::end(out), '\xBD');
  DWORD length = 0xDEADBEEF;
  EXPECT_EQ(CodePointToUTF8(out, c.codePoint, &length), c.result);
  EXPECT_EQ(std::string(out, length), c.bytes);
  EXPECT_EQ(std::string(out + length, 5 - length), std::string(5 - length, '\0'));
}

INSTANTIATE_TEST_SUITE_P(CodePoints, CodePointTest,
                         ::testing::Values(Utf8Case{"Ascii", 0x41, "A", 0},
                                           Utf8Case{"AUmlaut", 0xE4, "\xC3\xA4", 0},
                                           Utf8Case{"TwoByteEnd", 0x7FF, "\xDF\xBF", 0},
                                           Utf8Case{"Euro", 0x20AC, "\xE2\x82\xAC", 0},
                                           Utf8Case{"Surrogate", 0xD83D, "\xED\xA0\xBD", 0},
                                           Utf8Case{"FFFE", 0xFFFE, "", 2},
                                           Utf8Case{"FFFF", 0xFFFF, "", 2},
                                           Utf8Case{"FourBytes", 0x1F600, "\xF0\x9F\x98\x80", 0},
                                           Utf8Case{"Last", 0x10FFFF, "\xF4\x8F\xBF\xBF", 0},
                                           Utf8Case{"BeyondUnicode", 0x110000, "", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each unit by itself: a surrogate pair is two 3-byte sequences, U+FFFF is written as DEL.
TEST(UnicodeToUtf8Ex, EncodesEachUnit) {
  const std::u16string text = u"\u00E4\u20AC\uFFFF\U0001F600";
  char out[3 * 5 + 1];
  std::fill(std::begin(out), std::end(out), '\xBD');
  DWORD length = static_cast<DWORD>(text.size());
  EXPECT_EQ(UnicodeToUTF8Ex(out, text.c_str(), &length), 0u);
  const std::string expected = "\xC3\xA4\xE2\x82\xAC\x7F\xED\xA0\xBD\xED\xB8\x80";
  EXPECT_EQ(length, expected.size());
  EXPECT_EQ(xjtest::HexDump(std::string(out, length + 1)),
            xjtest::HexDump(expected + std::string(1, '\0')));
  EXPECT_EQ(UnicodeToUTF8Ex(out, nullptr, &length), 1u);
  EXPECT_EQ(UnicodeToUTF8Ex(out, text.c_str(), nullptr), 1u);
}

// ---------------------------------------------------------------------------
// Vector texts through the text output

// Field 1 at (7000, 1500): vector text (type 4) of the face's font; a cell 30 dots high is size 18
// (17.96), 180 in 1/100 mm at 254 dots per inch; OCR-B's scale makes it 17 (17.44). Italic is the
// next font, inverse text type 6.
TEST_F(VectorTest, WritesTheObjectOfAText) {
  EXPECT_TRUE(Draw(TrueTypeText(u"Hello", {300, 150}, u"Zevor 721 AR")));
  EXPECT_TRUE(Draw(TrueTypeText(u"OCR", {300, 250}, u"OCR-B")));
  RecordedText italic = TrueTypeText(u"Italic", {300, 350}, u"Zevor 721 AR");
  italic.fontType |= FO_SIM_ITALIC;
  EXPECT_TRUE(Draw(italic));
  devmode_.wTTFInvers = 1;
  EXPECT_TRUE(Draw(TrueTypeText(u"Inverse", {300, 450}, u"Zevor 721 AR")));
  EXPECT_EQ(xjtest::HexDump(Records()),
            xjtest::HexDump(R("AM[1]1500;7000;0;4;0;3;180;180;0") + R("BM[1]Hello") +
                            R("AM[2]2500;7000;0;4;0;19;170;170;0") + R("BM[2]OCR") +
                            R("AM[3]3500;7000;0;4;0;4;180;180;0") + R("BM[3]Italic") +
                            R("AM[4]4500;7000;0;6;0;3;180;180;0") + R("BM[4]Inverse")));
  EXPECT_TRUE(HandedBack().empty());
  EXPECT_EQ(Commands().dwCurrentFont, kVectorFontText);
}

// A vector text prints up to its first tab, line end or other control character.
TEST_F(VectorTest, CutsTheTextAsTheFontPrintsIt) {
  EXPECT_TRUE(Draw(TrueTypeText(u"Lot 42\t7", {300, 150}, u"Zevor 721 AR")));
  EXPECT_TRUE(Draw(TrueTypeText(u"Gr\u00F6\u00DFe 3", {300, 250}, u"Zevor 721 AR")));
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"Lot 42",
                                                     "Gr\xF6\xDF"
                                                     "e 3"}));
}

// The Unicode vector font: the text as UTF-8, the printer font by the face's character set
// (charset 1: font 1); the job log has the text as UTF-8 too.
TEST_F(VectorTest, UnicodeFaceSendsUtf8) {
  OpenLog();
  UnicodeFace(u"Arial Unicode XJ", 1);
  devmode_.wCodepage = 16;
  EXPECT_TRUE(Draw(TrueTypeText(u"\u00C4\u20AC\u0416", {300, 150}, u"Arial Unicode XJ")));
  EXPECT_EQ(xjtest::HexDump(Records()), xjtest::HexDump(R("AM[1]1500;7000;0;4;0;1;180;180;0") +
                                                        R("BM[1]\xC3\x84\xE2\x82\xAC\xD0\x96")));
  EXPECT_EQ(LogText(), "Arial Unicode XJ : \xC3\x84\xE2\x82\xAC\xD0\x96\r\n");
}

// With desegmentation the texts of a line in one vector font become one object at the first's
// position; another font, and a lower line, finish it.
TEST_F(VectorTest, JoinsTheTextsOfALine) {
  devmode_.wTTFDesegm = 1;
  EXPECT_TRUE(Draw(TrueTypeText(u"Lot ", {300, 150}, u"Zevor 721 AR")));
  EXPECT_TRUE(Draw(TrueTypeText(u"42", {380, 150}, u"Zevor 721 AR")));
  EXPECT_TRUE(Draw(TrueTypeText(u"OCR", {500, 150}, u"OCR-B")));
  EXPECT_TRUE(Draw(TrueTypeText(u"B", {300, 250}, u"OCR-B")));
  CheckBuffer_VectorBitmap(&pdev_, &devmode_, kVectorSlot);
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"Lot 42", "OCR", "B"}));
  EXPECT_EQ(Objects()[0]->dwFieldX, 7000u);
  EXPECT_EQ(Objects()[1]->dwFieldX, 5000u);
}

// A run at x = -1 ends the text: it is handled, nothing of it printed.
TEST_F(VectorTest, RunOutsideTheLabelDropsTheText) {
  RecordedText text = TrueTypeText(u"ABCD", {-41, 150}, u"Zevor 721 AR");
  text.runSize = 2;  // runs at x -41 and -1
  EXPECT_TRUE(Draw(text));
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(HandedBack().empty());
  EXPECT_EQ(TraceLinesOf("VectorFonts.cpp"),
            std::vector<std::string>{"UNI(VectorFonts.cpp):  VectorTextOut() Position au\xDF"
                                     "erhalb des Etiketts "});
}

// Simulated bold of a face without a bold row, and a job without vector fonts, hand the text back.
TEST_F(VectorTest, FacesWithoutAVectorFontGoBack) {
  RecordedText bold = TrueTypeText(u"Bold", {300, 150}, u"Zevor 721 AR");
  bold.fontType |= FO_SIM_BOLD;
  EXPECT_TRUE(Draw(bold));
  Print().wVectorFontMax = 0;
  EXPECT_TRUE(Draw(TrueTypeText(u"Plain", {300, 250}, u"Zevor 721 AR")));
  EXPECT_EQ(HandedBack(), (std::vector<std::u16string>{u"Bold", u"Plain"}));
  EXPECT_TRUE(Objects().empty());
}

// In graphics mode each run is recorded for the image parts with its vector font.
TEST_F(VectorTest, RecordsTheRunForTheImageParts) {
  devmode_.wDruckmodus = 1;
  EXPECT_TRUE(Draw(TrueTypeText(u"Hello", {300, 150}, u"OCR-B")));
  EXPECT_EQ(Parts().lAMSatzTextFontID[0], 19);
  EXPECT_EQ(Parts().lAMSatzTextXPos[0], 300);
  EXPECT_EQ(Parts().lAMSatzTextYPos[0], 150);
  EXPECT_EQ(Parts().lGlyphPosX_Old, 300);
  EXPECT_EQ(Parts().lGlyphPosY_Old, 150);
}

}  // namespace
