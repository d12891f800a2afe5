// xjprint's pages: the graphics and the texts handed back drawn into the page, the page handed to
// the plug-in in bands (ImageProcessing) or raster lines (FilterGraphics) as the printer's GPD
// asks, and the page images written with --page-images.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "xjprint_fixture.h"

namespace {

using namespace xjprinttest;

// A page's PNG file read back as RGB.
struct PagePicture {
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> rgb;

  COLORREF At(LONG x, LONG y) const {
    const BYTE* dot = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return RGB(dot[0], dot[1], dot[2]);
  }
  // The dots that are not white in [left, right) x [top, bottom).
  int Inked(LONG left, LONG top, LONG right, LONG bottom) const {
    int inked = 0;
    for (LONG y = top; y < bottom; ++y) {
      for (LONG x = left; x < right; ++x) inked += At(x, y) != RGB(255, 255, 255) ? 1 : 0;
    }
    return inked;
  }
};

bool ReadPagePicture(const std::string& path, PagePicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
  image.format = PNG_FORMAT_RGB;
  picture.width = static_cast<LONG>(image.width);
  picture.height = static_cast<LONG>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
}

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 2 x 2 BMP of 24 bits, rows bottom up: red and green on top, blue and black below.
const std::string kFourColoursBmp = std::string(
    "BM"
    "\x46\0\0\0"
    "\0\0\0\0"
    "\x36\0\0\0"  // file header: 70 bytes, rows at 54
    "\x28\0\0\0"
    "\x02\0\0\0"
    "\x02\0\0\0"
    "\x01\0"
    "\x18\0"  // 40, 2 x 2, 1 plane, 24 bits
    "\0\0\0\0"
    "\x10\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\xFF\0\0"
    "\0\0\0"
    "\0\0"  // blue, black, padding
    "\0\0\xFF"
    "\0\xFF\0"
    "\0\0",  // red, green, padding
    70);

// An 8 x 1 BMP of 1 bit whose palette entry 0 is red: four red dots, four white.
const std::string kRedAndWhiteBmp = std::string(
    "BM"
    "\x42\0\0\0"
    "\0\0\0\0"
    "\x3E\0\0\0"  // 66 bytes, rows at 62
    "\x28\0\0\0"
    "\x08\0\0\0"
    "\x01\0\0\0"
    "\x01\0"
    "\x01\0"  // 40, 8 x 1, 1 plane, 1 bit
    "\0\0\0\0"
    "\x04\0\0\0"
    "\0\0\0\0"
    "\0\0\0\0"
    "\x02\0\0\0"
    "\0\0\0\0"
    "\0\0\xFF\0"
    "\xFF\xFF\xFF\0"  // red, white
    "\x0F\0\0\0",     // index 0 four times, then 1
    66);

// A printer whose GPD asks for bands (or not), the fake implementing the image methods.
class PageTest : public XjprintTest {
 protected:
  // The fake's GPD with a colour mode: the options' entries by option name, the first the default.
  void UseColorModes(const std::vector<std::pair<std::string, std::string>>& options) {
    std::string gpd = std::string(kFakeGpd) +
                      "*Feature: ColorMode\n{\n*DefaultOption: " + options.front().first + "\n";
    for (const auto& [name, entries] : options)
      gpd += "*Option: " + name + "\n{\n" + entries + "}\n";
    UseGpd(gpd + "}\n");
  }
  Result Print(const std::string& pages, const std::string& extra = "",
               std::vector<std::string> settings = {}) {
    settings.push_back("XJ_FAKE_RENDERER_BANDS=1");
    return Run({"-o", work_ + "/out.prn", "--page-images", work_ + "/pages",
                WriteJob(LabelJob(pages, extra))},
               settings);
  }
  // The log's lines of the page: from START_PAGE to END_PAGE.
  std::vector<std::string> PageCalls() const {
    std::vector<std::string> calls;
    bool inPage = false;
    for (const std::string& line : LogLines()) {
      if (line == "CommandCallback 3") inPage = true;
      if (inPage) calls.push_back(line);
      if (line == "CommandCallback 4") inPage = false;
    }
    return calls;
  }
  PagePicture Page(int number = 1) {
    PagePicture picture;
    EXPECT_TRUE(ReadPagePicture(work_ + "/pages/page-" + std::to_string(number) + ".png", picture));
    return picture;
  }
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(work_ + "/" + name, std::ios::binary) << bytes;
  }
};

// ---------------------------------------------------------------------------
// Bands

struct BandCase {
  const char* name;
  const char* colorMode;  // the GPD entries of the job's colour mode
  const char* pages;
  const char* extra;               // top-level members of the job
  std::vector<std::string> calls;  // START_PAGE to END_PAGE
};

class PageBandTest : public PageTest, public ::testing::WithParamInterface<BandCase> {};

TEST_P(PageBandTest, HandsThePageInBands) {
  const BandCase& c = GetParam();
  UseColorModes({{"MODE", c.colorMode}});
  const Result result = Print(c.pages, c.extra);
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(PageCalls(), c.calls);
  EXPECT_TRUE(Contains(result.out, ", handed back 0, bands 3\n")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageBandTest,
    ::testing::Values(
        // A portrait page of 1181 x 709 dots in bands of 256 rows, top-down, 148 bytes a row at
        // 1 bit.
        BandCase{.name = "PortraitInBandsOfRows",
                 .colorMode = "*DevNumOfPlanes: 1\n*IPCallbackID: 7\n",
                 .pages = R"([{"graphics": [
                     {"type": "rectangle", "x": 10, "y": 250, "width": 100, "height": 20}]}])",
                 .extra = "",
                 .calls = {"CommandCallback 3",
                           "ImageProcessing id=7 band=1181x-256 bits=1 size=37888 at=0,0 blank=0 "
                           "printed=600",
                           "ImageProcessing id=7 band=1181x-256 bits=1 size=37888 at=0,256 "
                           "blank=0 printed=1400",
                           "ImageProcessing id=7 band=1181x-197 bits=1 size=29156 at=0,512 "
                           "blank=1 printed=0",
                           "CommandCallback 4"}},
        // A landscape page of 709 x 1181 dots in bands of 256 columns, the last white beyond the
        // page; 768 bytes a row at 24 bits.
        BandCase{.name = "LandscapeInBandsOfColumns",
                 .colorMode = "*DevNumOfPlanes: 3\n",
                 .pages = R"([{"graphics": [{"type": "rectangle", "x": 250, "y": 0,
                     "width": 20, "height": 10, "color": "#FF0000"}]}])",
                 .extra = R"("devmode": {"dmOrientation": 2, "dmColor": 2},)",
                 .calls = {"CommandCallback 3",
                           "ImageProcessing id=0 band=256x-1181 bits=24 size=907008 at=0,0 "
                           "blank=0 printed=60",
                           "ImageProcessing id=0 band=256x-1181 bits=24 size=907008 at=256,0 "
                           "blank=0 printed=140",
                           "ImageProcessing id=0 band=256x-1181 bits=24 size=907008 at=512,0 "
                           "blank=1 printed=0",
                           "CommandCallback 4"}},
        // Monochrome, 32 bytes a row at 1 bit: the page's last dots on the right print, the
        // band's columns beyond the page stay white.
        BandCase{.name = "MonochromeLandscapeWhiteBeyondItsEdge",
                 .colorMode = "*DevNumOfPlanes: 1\n*IPCallbackID: 7\n",
                 .pages = R"([{"graphics": [
                     {"type": "rectangle", "x": 700, "y": 1171, "width": 9, "height": 10}]}])",
                 .extra = R"("devmode": {"dmOrientation": 2},)",
                 .calls = {"CommandCallback 3",
                           "ImageProcessing id=7 band=256x-1181 bits=1 size=37792 at=0,0 blank=1 "
                           "printed=0",
                           "ImageProcessing id=7 band=256x-1181 bits=1 size=37792 at=256,0 "
                           "blank=1 printed=0",
                           "ImageProcessing id=7 band=256x-1181 bits=1 size=37792 at=512,0 "
                           "blank=0 printed=90",
                           "CommandCallback 4"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PageTest, CountsTheBandsThePluginRefuses) {
  UseColorModes({{"MONO", "*DevNumOfPlanes: 1\n"}});
  const Result result = Print(R"([{"texts": []}])", "", {"XJ_FAKE_RENDERER_FAIL=ImageProcessing"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, ", bands 3 (3 refused)\n")) << result.out;
}

// ---------------------------------------------------------------------------
// Raster lines

// Each row with a printed dot: the cursor down to it, across to its first printed byte, and the
// bytes from there to its last printed byte, 1 bits printed.
TEST_F(PageTest, HandsRasterLinesWithTheirCursorMoves) {
  const Result result = Print(R"([{"graphics": [
      {"type": "rectangle", "x": 16, "y": 100, "width": 24, "height": 2},
      {"type": "rectangle", "x": 20, "y": 105, "width": 10, "height": 1},
      {"type": "rectangle", "x": 8, "y": 106, "width": 1, "height": 1},
      {"type": "rectangle", "x": 31, "y": 106, "width": 1, "height": 1}]}])");
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(PageCalls(),
            (std::vector<std::string>{
                "CommandCallback 3", "CommandCallback 12 100", "CommandCallback 13 16",
                "FilterGraphics ff ff ff", "CommandCallback 13 16", "FilterGraphics ff ff ff",
                "CommandCallback 12 3", "CommandCallback 13 16", "FilterGraphics 0f fc",
                "CommandCallback 13 8", "FilterGraphics 80 00 01", "CommandCallback 4"}));
  EXPECT_TRUE(Contains(result.out, ", raster lines 4\n")) << result.out;
}

// The colour mode the job chooses decides: one without planes or a band callback has raster lines.
TEST_F(PageTest, TheChosenColourModeDecidesOnBands) {
  UseColorModes({{"MONO", "*DevNumOfPlanes: 1\n"}, {"DRAFT", "*DevBPP: 1\n"}});
  const std::string pages =
      R"([{"graphics": [{"type": "rectangle", "x": 0, "y": 0, "width": 8, "height": 1}]}])";
  Result result = Print(pages);
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, ", bands 3\n")) << result.out;
  result = Print(pages, R"("features": {"ColorMode": "DRAFT"},)");
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(PageCalls(), (std::vector<std::string>{"CommandCallback 3", "CommandCallback 13 0",
                                                   "FilterGraphics ff", "CommandCallback 4"}));
}

// A GPD without the cursor moves: the raster lines go without them.
TEST_F(PageTest, RasterLinesWithoutCursorMovesInTheGpd) {
  UseGpd(
      "*Command: CmdStartPage\n{\n*CallbackID: 3\n}\n*Command: CmdEndPage\n{\n*CallbackID: 4\n}\n");
  const Result result = Print(R"([{"graphics": [
      {"type": "rectangle", "x": 8, "y": 2, "width": 8, "height": 1}]}])");
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(PageCalls(), (std::vector<std::string>{"CommandCallback 3", "FilterGraphics ff",
                                                   "CommandCallback 4"}));
}

TEST_F(PageTest, AFailingCursorMoveEndsTheJob) {
  const Result result =
      Print(R"([{"graphics": [{"type": "rectangle", "x": 0, "y": 5, "width": 8, "height": 1}]}])",
            "", {"XJ_FAKE_RENDERER_FAIL=CommandCallback 12"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err,
            "xjprint: CommandCallback(YMOVE_RELDOWN) of the rendering plug-in failed: HRESULT "
            "0x8000FFFF\nxjprint: the job failed: nothing written to " +
                work_ + "/out.prn\n");
}

TEST_F(PageTest, AFailingRasterLineEndsTheJob) {
  const Result result =
      Print(R"([{"graphics": [{"type": "rectangle", "x": 0, "y": 0, "width": 8, "height": 1}]}])",
            "", {"XJ_FAKE_RENDERER_FAIL=FilterGraphics"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err,
            "xjprint: FilterGraphics of the rendering plug-in failed: HRESULT 0x8000FFFF\n"
            "xjprint: the job failed: nothing written to " +
                work_ + "/out.prn\n");
}

TEST_F(PageTest, APluginWithoutTheImageMethodsGetsNoPage) {
  const Result result = Run(
      {"-o", work_ + "/out.prn",
       WriteJob(LabelJob(
           R"([{"graphics": [{"type": "rectangle", "x": 0, "y": 0, "width": 8, "height": 1}]}])"))});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(PageCalls(), (std::vector<std::string>{"CommandCallback 3", "CommandCallback 4"}));
}

// ---------------------------------------------------------------------------
// What the page shows

TEST_F(PageTest, PageImageShowsTheGraphicsInTheDevicesColours) {
  const std::string graphics = R"([{"graphics": [
      {"type": "rectangle", "x": 10, "y": 20, "width": 30, "height": 40, "color": "#FF0000"},
      {"type": "rectangle", "x": 100, "y": 20, "width": 30, "height": 40, "color": "#E0E0E0"},
      {"type": "line", "x1": 200, "y1": 100, "x2": 300, "y2": 100, "thickness": 5}]}])";
  Result result = Print(graphics, R"("devmode": {"dmColor": 2},)");
  ASSERT_EQ(result.code, 0) << result.err;
  PagePicture page = Page();
  EXPECT_EQ(page.width, 1181);
  EXPECT_EQ(page.height, 709);
  EXPECT_EQ(page.At(10, 20), RGB(255, 0, 0));
  EXPECT_EQ(page.At(39, 59), RGB(255, 0, 0));
  EXPECT_EQ(page.At(40, 59), kWhite);
  EXPECT_EQ(page.At(100, 20), RGB(0xE0, 0xE0, 0xE0));
  // A line 5 dots thick: 2 dots either side of its middle, along its length, ends cut square.
  EXPECT_EQ(page.Inked(195, 95, 306, 106), 5 * 101);
  EXPECT_EQ(page.At(200, 98), kBlack);
  EXPECT_EQ(page.At(200, 97), kWhite);

  // A monochrome device prints the dark red and leaves the light grey white.
  result = Print(graphics);
  ASSERT_EQ(result.code, 0) << result.err;
  page = Page();
  EXPECT_EQ(page.At(10, 20), kBlack);
  EXPECT_EQ(page.At(100, 20), kWhite);
}

// A line covers every dot whose centre lies within half its thickness of the segment between its
// ends' centres, beside the segment (the ends cut square); a line of no length is a round dot.
struct LineCase {
  const char* name;
  POINTL from;
  POINTL to;
  LONG thickness;
};

// The rule in whole numbers, u and v the dot's offsets from the line's start: along the segment
// 0 <= u dx + v dy <= length^2, beside it (u dy - v dx)^2 <= (thickness / 2)^2 length^2.
bool LineCovers(const LineCase& line, LONG x, LONG y) {
  const int64_t u = x - line.from.x, v = y - line.from.y;
  const int64_t dx = line.to.x - line.from.x, dy = line.to.y - line.from.y;
  const int64_t length2 = dx * dx + dy * dy, thickness2 = int64_t{line.thickness} * line.thickness;
  if (length2 == 0) return 4 * (u * u + v * v) <= thickness2;
  const int64_t along = u * dx + v * dy, beside = u * dy - v * dx;
  return along >= 0 && along <= length2 && 4 * beside * beside <= thickness2 * length2;
}

TEST_F(PageTest, LinesCoverTheDotsWithinHalfTheirThickness) {
  const LineCase lines[] = {
      {"Horizontal", {100, 100}, {300, 100}, 4},
      {"Vertical", {400, 20}, {400, 650}, 5},
      {"Diagonal", {10, 10}, {600, 600}, 1},
      {"Shallow", {0, 5}, {1180, 40}, 3},
      {"Steep", {500, 0}, {520, 708}, 7},
      {"ThickDiagonal", {50, 600}, {1100, 80}, 101},
      {"EvenThickness", {30, 700}, {900, 300}, 2},
      {"Dot", {700, 300}, {700, 300}, 9},
      {"EndsFarOffThePage", {-5000, -3000}, {3000, 2000}, 15},
      {"AlongTheBottomEdge", {-100, 700}, {1300, 720}, 30},
  };
  std::string pages = "[";
  for (const LineCase& line : lines) {
    pages += std::string(pages.size() > 1 ? ", " : "") +
             R"({"graphics": [{"type": "line", "x1": )" + std::to_string(line.from.x) +
             R"(, "y1": )" + std::to_string(line.from.y) + R"(, "x2": )" +
             std::to_string(line.to.x) + R"(, "y2": )" + std::to_string(line.to.y) +
             R"(, "thickness": )" + std::to_string(line.thickness) + "}]}";
  }
  const Result result = Print(pages + "]");
  ASSERT_EQ(result.code, 0) << result.err;
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i].name);
    const PagePicture page = Page(static_cast<int>(i + 1));
    int covered = 0;
    for (LONG y = 0; y < page.height; ++y) {
      for (LONG x = 0; x < page.width; ++x) {
        const bool expected = LineCovers(lines[i], x, y);
        covered += expected ? 1 : 0;
        ASSERT_EQ(page.At(x, y), expected ? kBlack : kWhite) << x << "," << y;
      }
    }
    EXPECT_GT(covered, 0);
  }
}

TEST_F(PageTest, PicturesAreScaledIntoTheirBoxes) {
  WriteFile("four.bmp", kFourColoursBmp);
  WriteFile("stripe.bmp", kRedAndWhiteBmp);
  const Result result = Print(R"([{"graphics": [
      {"type": "image", "file": "four.bmp", "x": 100, "y": 100, "width": 20, "height": 20},
      {"type": "image", "file": "four.bmp", "x": 200, "y": 100, "width": 40},
      {"type": "image", "file": "stripe.bmp", "x": 300, "y": 100}]}])",
                              R"("devmode": {"dmColor": 2},)");
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture page = Page();
  EXPECT_EQ(page.At(109, 109), RGB(255, 0, 0));
  EXPECT_EQ(page.At(110, 109), RGB(0, 255, 0));
  EXPECT_EQ(page.At(109, 110), RGB(0, 0, 255));
  EXPECT_EQ(page.At(119, 119), kBlack);
  EXPECT_EQ(page.At(120, 119), kWhite);
  // Only the width given: the height keeps the picture's proportions.
  EXPECT_EQ(page.At(239, 139), kBlack);
  EXPECT_EQ(page.At(239, 140), kWhite);
  // At its own size, one dot a pixel.
  EXPECT_EQ(page.Inked(300, 100, 310, 101), 4);
  EXPECT_EQ(page.At(303, 100), RGB(255, 0, 0));
  EXPECT_EQ(page.At(304, 100), kWhite);
}

TEST_F(PageTest, PngPicturesLieOnWhite) {
  // A 2 x 1 PNG: a blue dot and a transparent one.
  const BYTE pixels[] = {0, 0, 255, 255, 0, 0, 0, 0};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  ASSERT_NE(png_image_write_to_file(&image, (work_ + "/dots.png").c_str(), 0, pixels, 0, nullptr),
            0);
  const Result result =
      Print(R"([{"graphics": [{"type": "image", "file": "dots.png", "x": 50, "y": 60}]}])",
            R"("devmode": {"dmColor": 2},)");
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture page = Page();
  EXPECT_EQ(page.At(50, 60), RGB(0, 0, 255));
  EXPECT_EQ(page.At(51, 60), kWhite);
}

// A glyph drawn again (later in a run, on a later page) shows the same dots as the first time.
TEST_F(PageTest, GlyphsDrawnAgainShowTheSameDots) {
  const std::string page = R"({"texts": [
      {"text": "Wax Wax", "face": "Arial", "height": 30, "italic": true, "color": "#3060C0",
       "x": 100, "y": 300}]})";
  const Result result = Print("[" + page + ", " + page + "]", R"("devmode": {"dmColor": 2},)");
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture first = Page(1), second = Page(2);
  EXPECT_EQ(first.rgb, second.rgb);
  // The second "Wax" stands 4 advances of 18 dots to the right of the first.
  EXPECT_GT(first.Inked(90, 260, 172, 310), 200);
  for (LONG y = 260; y < 310; ++y) {
    for (LONG x = 90; x < 172; ++x) ASSERT_EQ(first.At(x, y), first.At(x + 72, y)) << x << "," << y;
  }
  // The same letters upright and larger drawn first leave the slanted ones as they were.
  const Result other = Print(R"([{"texts": [
      {"text": "Wax", "face": "Arial", "height": 40, "x": 100, "y": 200},
      {"text": "Wax Wax", "face": "Arial", "height": 30, "italic": true, "color": "#3060C0",
       "x": 100, "y": 300}]}])",
                             R"("devmode": {"dmColor": 2},)");
  ASSERT_EQ(other.code, 0) << other.err;
  const PagePicture mixed = Page(1);
  for (LONG y = 260; y < 310; ++y) {
    for (LONG x = 90; x < 250; ++x) ASSERT_EQ(mixed.At(x, y), first.At(x, y)) << x << "," << y;
  }
}

// A glyph that stands partly beyond the page's left or top edge shows the part on the page, as the
// same glyph wholly on the page shows it.
TEST_F(PageTest, GlyphsAtThePagesEdgesShowTheirPartOnThePage) {
  const Result result = Print(R"([{"texts": [
      {"text": "W", "face": "Arial", "height": 40, "x": -9, "y": 100},
      {"text": "W", "face": "Arial", "height": 40, "x": 191, "y": 100},
      {"text": "W", "face": "Arial", "height": 40, "x": 400, "y": 15},
      {"text": "W", "face": "Arial", "height": 40, "x": 400, "y": 215}]}])");
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture page = Page();
  EXPECT_GT(page.Inked(0, 60, 20, 110), 20);
  EXPECT_GT(page.Inked(400, 0, 430, 20), 20);
  for (LONG y = 60; y < 110; ++y) {
    for (LONG x = 0; x < 40; ++x) ASSERT_EQ(page.At(x, y), page.At(x + 200, y)) << x << "," << y;
  }
  for (LONG y = 0; y < 20; ++y) {
    for (LONG x = 390; x < 440; ++x) ASSERT_EQ(page.At(x, y), page.At(x, y + 200)) << x << "," << y;
  }
}

// A monochrome job's page holds one bit a dot: each dot printed exactly where the colour page's
// dot is dark (grey level 0.299 R + 0.587 G + 0.114 B below 128), for pictures, fills either
// side of the threshold and texts over white.
TEST_F(PageTest, AMonochromePagePrintsTheColourPagesDarkDots) {
  WriteFile("four.bmp", kFourColoursBmp);
  const std::string pages = R"([{"graphics": [
      {"type": "image", "file": "four.bmp", "x": 101, "y": 99, "width": 37, "height": 23},
      {"type": "rectangle", "x": 300, "y": 20, "width": 30, "height": 40, "color": "#808080"},
      {"type": "rectangle", "x": 333, "y": 21, "width": 29, "height": 40, "color": "#7F7F7F"},
      {"type": "line", "x1": 10, "y1": 300, "x2": 500, "y2": 377, "thickness": 7,
       "color": "#204080"}],
    "texts": [{"text": "Grey 50%", "face": "Arial", "height": 41, "italic": true,
               "color": "#606060", "x": 40, "y": 250}]}])";
  Result result = Print(pages, R"("devmode": {"dmColor": 2},)");
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture colour = Page();
  result = Print(pages);
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture mono = Page();
  ASSERT_EQ(mono.width, colour.width);
  ASSERT_EQ(mono.height, colour.height);
  int printed = 0, differing = 0;
  for (LONG y = 0; y < colour.height; ++y) {
    for (LONG x = 0; x < colour.width; ++x) {
      const COLORREF dot = colour.At(x, y);
      const bool dark = GetRValue(dot) * 299 + GetGValue(dot) * 587 + GetBValue(dot) * 114 < 128000;
      printed += dark ? 1 : 0;
      differing += mono.At(x, y) != (dark ? kBlack : kWhite) ? 1 : 0;
    }
  }
  EXPECT_EQ(differing, 0);
  // The picture's red, blue and black quarters, the darker grey, the line and the glyphs.
  EXPECT_GT(printed, 29 * 40 + 3 * 19 * 12);
  EXPECT_EQ(mono.Inked(300, 20, 330, 60), 0);
  EXPECT_EQ(mono.Inked(333, 21, 362, 61), 29 * 40);
  EXPECT_GT(mono.Inked(40, 200, 300, 260), 100);
}

// Each page shows its own graphics and texts only: pages are drawn one ahead into two images that
// take turns, so a page drawn over the one two before it must start white.
TEST_F(PageTest, EachPageShowsOnlyItsOwnDrawing) {
  const Result result = Print(R"([
      {"graphics": [{"type": "rectangle", "x": 10, "y": 10, "width": 20, "height": 20}]},
      {"graphics": [{"type": "rectangle", "x": 100, "y": 10, "width": 20, "height": 20}],
       "texts": [{"text": "Two", "face": "Arial", "height": 40, "x": 300, "y": 300}]},
      {"graphics": [{"type": "rectangle", "x": 200, "y": 10, "width": 20, "height": 20}]},
      {},
      {"graphics": [{"type": "rectangle", "x": 10, "y": 10, "width": 10, "height": 10}]}])");
  ASSERT_EQ(result.code, 0) << result.err;
  struct Shown {
    int page;
    int first, second, third, text;  // dots inked in each page's square and in the text's place
  };
  const Shown expected[] = {
      {1, 400, 0, 0, 0}, {2, 0, 400, 0, -1}, {3, 0, 0, 400, 0}, {4, 0, 0, 0, 0}, {5, 100, 0, 0, 0}};
  for (const Shown& shown : expected) {
    SCOPED_TRACE("page " + std::to_string(shown.page));
    const PagePicture page = Page(shown.page);
    EXPECT_EQ(page.Inked(0, 0, 50, 50), shown.first);
    EXPECT_EQ(page.Inked(90, 0, 140, 50), shown.second);
    EXPECT_EQ(page.Inked(190, 0, 240, 50), shown.third);
    const int text = page.Inked(280, 240, 500, 320);
    if (shown.text < 0) {
      EXPECT_GT(text, 100);
    } else {
      EXPECT_EQ(text, shown.text);
    }
  }
}

// The texts handed back are drawn from their glyph origins; texts the plug-in takes are not.
TEST_F(PageTest, TextsHandedBackAreDrawn) {
  const Result result = Print(R"([{"texts": [
      {"text": "Hello", "face": "XJPL Font 3", "deviceFont": 3, "height": 50, "x": 40, "y": 100},
      {"text": "World", "face": "Arial", "height": 30, "x": 40, "y": 200},
      {"text": "World", "face": "Arial", "height": 30, "weight": 700, "x": 40, "y": 300},
      {"text": "Up", "face": "Arial", "height": 30, "rotation": 900, "x": 400, "y": 400}]}])");
  ASSERT_EQ(result.code, 0) << result.err;
  const PagePicture page = Page();
  EXPECT_EQ(page.Inked(0, 0, 1181, 110), 0);  // taken by the plug-in
  // Five glyphs of 18 dots between the baseline and the cell's top (24 dots above it).
  const int regular = page.Inked(40, 176, 130, 207);
  EXPECT_GT(regular, 100);
  EXPECT_EQ(page.Inked(0, 150, 1181, 250), regular);
  EXPECT_EQ(page.Inked(130, 150, 1181, 250), 0);
  EXPECT_GT(page.Inked(40, 276, 130, 307), regular);  // bold
  // Turned a quarter counter-clockwise: the glyphs run upwards from the origin, left of it.
  EXPECT_GT(page.Inked(376, 364, 400, 401), 50);
  EXPECT_EQ(page.Inked(407, 350, 1181, 450), 0);
  EXPECT_EQ(page.Inked(0, 401, 1181, 450), 0);
}

}  // namespace
