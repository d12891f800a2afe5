// Device fonts: the printer font of a face index, the object records of device text, runs outside
// the label, collected texts with and without desegmentation, the rotation and cell of glyph runs,
// and the image-part record of a run.
#include "renderer/page/device_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page/text_fixture.h"
#include "renderer/page/text_buffers.h"

namespace {

using xjtest::DeviceText;
using xjtest::R;

TEST(PrinterFontOfFace, FollowsTheFontList) {
  const WORD expected[] = {23, 1, 2, 3, 4, 5, 7, 21, 22, 23, 24, 28, 29, 23};
  for (ULONG face = 0; face < std::size(expected); ++face) {
    SCOPED_TRACE(face);
    EXPECT_EQ(PrinterFontOfFace(face), expected[face]);
  }
}

class DeviceFontTest : public xjtest::TextTest {
 protected:
  // Finishes what is pending as the end of the page does.
  void FinishPage() { CheckBuffer_VectorBitmap(&pdev_, &devmode_, kDeviceSlot); }
};

// Field 1 at (7000, 1500): device text of the printer font, rotation, zoom and character distance
// of the settings; inverse device text is type 2.
TEST_F(DeviceFontTest, WritesTheObjectOfAText) {
  devmode_.wBitmapFontZoom = 2;
  devmode_.wBitmapFontDistance = 5;
  EXPECT_TRUE(Draw(DeviceText(u"Hello", {300, 150}, 6)));
  devmode_.wBMPInvers = 1;
  EXPECT_TRUE(Draw(DeviceText(u"Inverse", {300, 250}, 6)));
  EXPECT_EQ(xjtest::HexDump(Records()),
            xjtest::HexDump(R("AM[1]1500;7000;0;1;0;7;1;2;5") + R("BM[1]Hello") +
                            R("AM[2]2500;7000;0;2;0;7;1;2;5") + R("BM[2]Inverse")));
}

// A run at x = -1 ends the text: nothing of it is printed, and it counts as handled.
TEST_F(DeviceFontTest, RunOutsideTheLabelDropsTheText) {
  xjtest::RecordedText text = DeviceText(u"ABCD", {-41, 150});
  text.runSize = 2;  // runs at x -41 and -1
  EXPECT_TRUE(Draw(text));
  text.at = {0, -1};
  EXPECT_TRUE(Draw(text));
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(HandedBack().empty());
  const std::string outside =
      "UNI(FontsUni.cpp):  DeviceTextOut() --- Glyphposition au\xDF"
      "erhalb des Etikettes --- ";
  EXPECT_EQ(TraceLinesOf("FontsUni.cpp"), (std::vector<std::string>{outside, outside}));
}

// Every run of a text is an object of its own at its first glyph.
TEST_F(DeviceFontTest, EachRunIsAnObject) {
  xjtest::RecordedText text = DeviceText(u"ABCD", {300, 150});
  text.runSize = 3;
  EXPECT_TRUE(Draw(text));
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"ABC", "D"}));
  EXPECT_EQ(Objects()[1]->dwFieldX, 6400u);  // x 360: 10000 - 3600
}

// With desegmentation two calls on one line in one font become one object at the first's position;
// a call one line lower first finishes it. On a page without image parts too.
struct DesegmentCase {
  const char* name;
  WORD printMode;  // wDruckmodus: 0 standard, 1 graphics
};

class DesegmentTest : public DeviceFontTest, public ::testing::WithParamInterface<DesegmentCase> {};

TEST_P(DesegmentTest, JoinsTheRunsOfALine) {
  devmode_.wDruckmodus = GetParam().printMode;
  devmode_.wTTFDesegm = 1;
  EXPECT_TRUE(Draw(DeviceText(u"Hello", {300, 150})));
  EXPECT_TRUE(Draw(DeviceText(u" World", {400, 150})));
  EXPECT_TRUE(Objects().empty());
  EXPECT_TRUE(Draw(DeviceText(u"Next", {300, 250})));
  FinishPage();
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"Hello World", "Next"}));
  EXPECT_EQ(Objects()[0]->dwFieldX, 7000u);
}

INSTANTIATE_TEST_SUITE_P(Modes, DesegmentTest,
                         ::testing::Values(DesegmentCase{"Standard", 0},
                                           DesegmentCase{"Graphics", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without desegmentation a printer field definition is collected with the runs that follow it in
// its font; its name is made upper case.
TEST_F(DeviceFontTest, CollectsAFieldDefinition) {
  EXPECT_TRUE(Draw(DeviceText(u"=cl(", {300, 150})));
  EXPECT_TRUE(Draw(DeviceText(u"<DD.MO.YYYY>", {380, 150})));
  EXPECT_TRUE(Objects().empty());
  FinishPage();
  EXPECT_EQ(ObjectTexts(), std::vector<std::string>{"=CL(<DD.MO.YYYY>"});
}

// A variable field starts a collected text as well; another font finishes it.
TEST_F(DeviceFontTest, AnotherFontFinishesTheCollectedText) {
  std::u16string_view user = u"Anna";
  std::copy(user.begin(), user.end(), devmode_.szUserString);
  EXPECT_TRUE(Draw(DeviceText(u"<\u00A7user>", {300, 150}, 3)));
  EXPECT_TRUE(Draw(DeviceText(u"Other", {500, 150}, 5)));
  EXPECT_EQ(ObjectTexts(), (std::vector<std::string>{"Anna", "Other"}));
}

// Characters the ANSI code page lacks are converted by its best rule; the text still prints.
TEST_F(DeviceFontTest, ConvertsTheRunToAnsi) {
  EXPECT_TRUE(Draw(DeviceText(u"Gr\u00FC\u00DFe \u20AC", {300, 150})));
  EXPECT_EQ(ObjectTexts(), std::vector<std::string>{"Gr\xFC\xDF"
                                                    "e \x80"});
}

// ---------------------------------------------------------------------------
// Image-part records

// In graphics mode each run is recorded for the object the page draws next: its image part, its
// position plain and corrected by the part's offsets. A landscape page moves later parts' runs.
TEST_F(DeviceFontTest, RecordsTheRunForTheImageParts) {
  devmode_.wDruckmodus = 1;
  Parts().wBildTeile = 2;
  Parts().iBildTeilePosY[2] = 1000;
  Parts().iBildTeilePosX[2] = 40;
  Parts().iBildTeilePosX[1] = 300;
  Parts().iAnzahlAMSaetze = 4;
  Doc().sPaperOrientation = 2;
  EXPECT_TRUE(Draw(DeviceText(u"Part", {100, 150})));
  EXPECT_EQ(Parts().iAMSatzImBildteilNr[4], 2u);
  EXPECT_EQ(Parts().lAMSatzTextYPos[4], 150);
  EXPECT_EQ(Parts().lAMSatzTextYPosKorr[4], 1150);
  EXPECT_EQ(Parts().lAMSatzTextXPos[4], 100);
  EXPECT_EQ(Parts().lAMSatzTextXPosKorr[4], 140);
  EXPECT_EQ(Parts().lAMSatzTextFontID[4], 0);
  EXPECT_EQ(Parts().lGlyphPosX_Old, 100);
  EXPECT_EQ(Parts().lGlyphPosY_Old, 150);
  // The object is drawn 2 x 300 dots further right: x 700 is 3000 in 1/100 mm.
  ASSERT_EQ(Objects().size(), 1u);
  EXPECT_EQ(Objects()[0]->dwFieldX, 3000u);
}

// An image part outside the page's table records nothing.
TEST(RecordImagePart, StaysInsideTheTable) {
  BILDANTEILE parts{};
  parts.wBildTeile = 150;
  RecordImagePart(parts, {1, 2}, true, 7);
  EXPECT_EQ(parts.lGlyphPosY_Old, 0);
  parts.wBildTeile = 149;
  parts.iAnzahlAMSaetze = 149;
  RecordImagePart(parts, {1, 2}, false, 7);
  EXPECT_EQ(parts.lAMSatzTextYPos[149], 2);
  EXPECT_EQ(parts.lAMSatzTextFontID[149], 0);
  EXPECT_EQ(parts.lGlyphPosX_Old, 0);
  EXPECT_EQ(parts.lGlyphPosY_Old, 2);
}

// ---------------------------------------------------------------------------
// Rotation and cell of a glyph run

struct FontParamCase {
  const char* name;
  FLONG accel;
  std::vector<POINTL> glyphs;  // the run
  bool landscape;
  INT rotation;
  LONG height;
  LONG width;
};

class FontParamTest : public ::testing::TestWithParam<FontParamCase> {};

// The background rectangle is 100 wide and 30 high.
TEST_P(FontParamTest, TellsTheRotationAndCell) {
  const FontParamCase& c = GetParam();
  STROBJ string{};
  string.cGlyphs = 2;  // the string has more glyphs than a one-glyph run
  string.flAccel = c.accel;
  string.rclBkGround = {100, 200, 200, 230};
  std::vector<GLYPHPOS> run;
  for (const POINTL& at : c.glyphs) run.push_back(GLYPHPOS{0, nullptr, at});
  LONG height = -1, width = -1;
  EXPECT_EQ(GetFontParam(&string, run.data(), static_cast<ULONG>(run.size()), c.landscape, &height,
                         &width),
            c.rotation);
  EXPECT_EQ(height, c.height);
  EXPECT_EQ(width, c.width);
}

INSTANTIATE_TEST_SUITE_P(Runs, FontParamTest,
                         ::testing::Values(FontParamCase{.name = "Horizontal",
                                                         .accel = SO_HORIZONTAL,
                                                         .glyphs = {{100, 220}},
                                                         .landscape = false,
                                                         .rotation = 0,
                                                         .height = 30,
                                                         .width = 100},
                                           FontParamCase{.name = "HorizontalReversed",
                                                         .accel = SO_HORIZONTAL | SO_REVERSED,
                                                         .glyphs = {{199, 220}},
                                                         .landscape = false,
                                                         .rotation = 2,
                                                         .height = 30,
                                                         .width = 100},
                                           FontParamCase{.name = "Vertical",
                                                         .accel = SO_VERTICAL,
                                                         .glyphs = {{120, 200}},
                                                         .landscape = false,
                                                         .rotation = 3,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "VerticalReversed",
                                                         .accel = SO_VERTICAL | SO_REVERSED,
                                                         .glyphs = {{120, 229}},
                                                         .landscape = false,
                                                         .rotation = 1,
                                                         .height = 100,
                                                         .width = 30},
                                           // Turned a quarter clockwise on a landscape page.
                                           FontParamCase{.name = "LandscapeUpwards",
                                                         .accel = SO_VERTICAL | SO_REVERSED,
                                                         .glyphs = {{120, 229}},
                                                         .landscape = true,
                                                         .rotation = 0,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "LandscapeDownwards",
                                                         .accel = SO_VERTICAL,
                                                         .glyphs = {{120, 200}},
                                                         .landscape = true,
                                                         .rotation = 2,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "LandscapeHorizontal",
                                                         .accel = SO_HORIZONTAL,
                                                         .glyphs = {{100, 220}},
                                                         .landscape = true,
                                                         .rotation = 3,
                                                         .height = 30,
                                                         .width = 100},
                                           // Without flags the first two glyphs tell.
                                           FontParamCase{.name = "TwoGlyphsLeftwards",
                                                         .accel = 0,
                                                         .glyphs = {{150, 220}, {130, 220}},
                                                         .landscape = false,
                                                         .rotation = 2,
                                                         .height = 30,
                                                         .width = 100},
                                           FontParamCase{.name = "TwoGlyphsUpwards",
                                                         .accel = 0,
                                                         .glyphs = {{120, 220}, {120, 210}},
                                                         .landscape = false,
                                                         .rotation = 1,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "TwoGlyphsDownwards",
                                                         .accel = 0,
                                                         .glyphs = {{120, 205}, {120, 215}},
                                                         .landscape = false,
                                                         .rotation = 3,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "TwoGlyphsAslant",
                                                         .accel = 0,
                                                         .glyphs = {{120, 205}, {130, 215}},
                                                         .landscape = true,
                                                         .rotation = -1,
                                                         .height = 0,
                                                         .width = 0},
                                           // One glyph: where it lies in the background.
                                           FontParamCase{.name = "OneGlyphAtTheRight",
                                                         .accel = 0,
                                                         .glyphs = {{199, 220}},
                                                         .landscape = false,
                                                         .rotation = 2,
                                                         .height = 30,
                                                         .width = 100},
                                           FontParamCase{.name = "OneGlyphAtTheBottom",
                                                         .accel = 0,
                                                         .glyphs = {{120, 229}},
                                                         .landscape = false,
                                                         .rotation = 1,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "OneGlyphAtTheTop",
                                                         .accel = 0,
                                                         .glyphs = {{120, 200}},
                                                         .landscape = false,
                                                         .rotation = 3,
                                                         .height = 100,
                                                         .width = 30},
                                           FontParamCase{.name = "OneGlyphInside",
                                                         .accel = 0,
                                                         .glyphs = {{120, 220}},
                                                         .landscape = false,
                                                         .rotation = -1,
                                                         .height = 0,
                                                         .width = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
