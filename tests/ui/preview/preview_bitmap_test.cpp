// The preview's image class: its classifier, its 8-bit conversion into the black or the
// ribbon-colour part, its dithering, and where it must give the renderer's pixels.
#include "ui/preview/preview_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "printer_output/images/image_job.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);  // pure red: 86 away from ribbon red
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kMidGrey = RGB(128, 128, 128);  // brightness 131
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr DWORD kColourPrinting = 0x800;

const RGBQUAD* GreyRamp() {
  static RGBQUAD palette[256];
  FillPreviewGreyRamp(palette);
  return palette;
}

const RGBQUAD* ColourPalette() {
  static RGBQUAD palette[256];
  FillPreviewColourPalette(palette);
  return palette;
}

struct ClassCase {
  const char* name;
  WORD mode, filter;
  WORD ribbon;  // 0: no colour printing
  COLORREF colour;
  LONG expected;
};

// Threshold 128, contrast 0, tolerance 100; colour printing uses the colour palette.
LONG ClassOf(const ClassCase& c) {
  const bool colour = c.ribbon != 0;
  return PreviewBitmap::GetColorIndex(c.colour, colour ? ColourPalette() : GreyRamp(), FALSE, 100,
                                      c.ribbon, colour ? TRUE : FALSE, c.mode, c.filter, 128, 0);
}

TEST(PreviewClassifier, ModeFilterAndRibbonOfRedBlackGreyAndWhite) {
  const ClassCase cases[] = {
      // Standard mode: the threshold on the brightness, dark as 1.
      {"standard red", 0, 0, 0, kRed, 1},
      {"standard black", 0, 0, 0, kBlack, 0},  // entry 0 of the grey ramp
      {"standard grey", 0, 0, 0, kMidGrey, 255},
      {"standard white", 0, 0, 0, kWhite, 255},
      // Graphic mode with the fixed threshold 250: everything below it is dark.
      {"graphic fixed red", 1, 0, 0, kRed, 1},
      {"graphic fixed grey", 1, 0, 0, kMidGrey, 1},
      {"graphic fixed white", 1, 0, 0, kWhite, 255},
      {"graphic fixed red ribbon", 1, 0, 1, kRed, 2},
      {"graphic fixed grey ribbon", 1, 0, 1, kMidGrey, 1},
      {"graphic fixed black ribbon", 1, 0, 1, kBlack, 1},  // entry 1 of the colour palette
      {"graphic threshold grey", 1, 1, 0, kMidGrey, 255},
      // Grey levels: brightness + 1, or + 9 with colour printing.
      {"graphic matrix red", 1, 3, 0, kRed, 75},
      {"graphic matrix grey", 1, 3, 0, kMidGrey, 132},
      {"photo red", 2, 0, 0, kRed, 75},
      {"photo grey", 2, 0, 0, kMidGrey, 132},
      {"photo black", 2, 0, 0, kBlack, 0},
      {"photo white", 2, 0, 0, kWhite, 255},
      {"photo red ribbon", 2, 0, 1, kRed, 2},
      {"photo grey ribbon", 2, 0, 1, kMidGrey, 140},
      {"photo black ribbon", 2, 0, 1, kBlack, 1},
      {"photo white ribbon", 2, 0, 1, kWhite, 255},
      // Red is far from the yellow ribbon: its brightness decides.
      {"standard red yellow ribbon", 0, 0, 2, kRed, 1},
      {"photo red yellow ribbon", 2, 0, 2, kRed, 83},
  };
  for (const ClassCase& c : cases) EXPECT_EQ(ClassOf(c), c.expected) << c.name;
}

TEST(PreviewClassifier, ThresholdOnlyThresholdsTheGreyLevels) {
  const RGBQUAD* palette = ColourPalette();
  EXPECT_EQ(PreviewBitmap::GetColorIndex(kMidGrey, palette, TRUE, 100, 1, TRUE, 2, 0, 128, 0), 255);
  EXPECT_EQ(
      PreviewBitmap::GetColorIndex(RGB(64, 64, 64), palette, TRUE, 100, 1, TRUE, 2, 0, 128, 0), 1);
  EXPECT_EQ(PreviewBitmap::GetColorIndex(kRed, palette, TRUE, 100, 1, TRUE, 2, 0, 128, 0), 2);
}

TEST(PreviewClassifier, ContrastSplitsAtTheThresholdAndKeepsAboveZero) {
  struct Case {
    const char* name;
    COLORREF colour;
    WORD mode, threshold, contrast;
    LONG expected;
  };
  const Case cases[] = {
      // Brightness 200 with threshold 210 and contrast 20: the split lies at 255 - 70 = 185, so
      // the value is raised to 220 and stays white.
      {"raised above the split", RGB(196, 196, 196), 0, 210, 20, 255},
      // Brightness 131, split 140: 9 below it, so lowered by half the contrast: 74, level 75.
      {"half step below the split", kMidGrey, 2, 0, 115, 75},
      // Brightness 3 lowered by 20 stays at 1: level 2.
      {"lowest level 1", RGB(3, 3, 3), 2, 0, 20, 2},
      // Brightness 256 raised stays at 255.
      {"highest level 255", RGB(250, 250, 250), 2, 0, 20, 255},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreviewBitmap::GetColorIndex(c.colour, GreyRamp(), FALSE, 100, 0, FALSE, c.mode, 0,
                                           c.threshold, c.contrast),
              c.expected)
        << c.name;
  }
}

TEST(PreviewClassifier, ToleranceKeptWithin25And125) {
  struct Case {
    DWORD tolerance;
    LONG distance;  // from ribbon red (239, 65, 54), in blue
    bool ribbon;
  };
  const Case cases[] = {
      {10, 24, true},   {10, 25, false},    // 10 behaves as 25
      {200, 124, true}, {200, 125, false},  // 200 behaves as 125
      {8100, 89, true}, {8100, 90, false},  // stored 8100: its square root, 90
      {50, 49, true},   {50, 50, false},
  };
  for (const Case& c : cases) {
    const COLORREF colour = RGB(239, 65, 54 + c.distance);
    const LONG index = PreviewBitmap::GetColorIndex(colour, ColourPalette(), FALSE, c.tolerance, 1,
                                                    TRUE, 0, 0, 128, 0);
    EXPECT_EQ(index == 2, c.ribbon) << c.tolerance << " at " << c.distance;
  }
}

// A 24-bit picture of one row, pixels left to right.
std::vector<BYTE> Row24(const std::vector<COLORREF>& pixels) {
  std::vector<BYTE> bytes((pixels.size() * 3 + 3) / 4 * 4, 0);
  for (size_t i = 0; i < pixels.size(); ++i) {
    bytes[3 * i] = GetBValue(pixels[i]);
    bytes[3 * i + 1] = GetGValue(pixels[i]);
    bytes[3 * i + 2] = GetRValue(pixels[i]);
  }
  return bytes;
}

XJ_DEVMODE DevmodeOf(WORD mode, WORD filter, WORD ribbon, bool colourPrinting) {
  XJ_DEVMODE dm{};
  dm.wDruckmodus = mode;
  dm.wGrafikFilter = filter;
  dm.wEmpfindlichkeit = 128;
  dm.wFarbband = ribbon;
  dm.dwColorTolerance = 100;
  if (colourPrinting) dm.FixedData.dwDocFeatures |= kColourPrinting;
  return dm;
}

std::vector<BYTE> Classes(const PreviewBitmap& bitmap) {
  return {bitmap.Row(0), bitmap.Row(0) + bitmap.Width};
}

bool SameEntry(const RGBQUAD& entry, BYTE red, BYTE green, BYTE blue) {
  return entry.rgbRed == red && entry.rgbGreen == green && entry.rgbBlue == blue;
}

TEST(PreviewConversion, EightBitPictureIsLeftAlone) {
  const BYTE pixels[8] = {0, 7, 200, 255, 1, 2, 3, 4};
  PreviewBitmap bitmap(sizeof pixels, 4, 2, 8, pixels, BM_COPY);
  bitmap.Palette[7] = RGBQUAD{1, 2, 3, 0};
  const XJ_DEVMODE dm = DevmodeOf(1, 0, 1, true);
  for (BOOL colourChannel : {FALSE, TRUE}) {
    EXPECT_EQ(bitmap.ConvertToXBit(8, colourChannel, dm, sizeof pixels), 1);
    EXPECT_EQ(bitmap.Bpp, 8);
    EXPECT_EQ(std::memcmp(bitmap.Buffer, pixels, sizeof pixels), 0);
    EXPECT_TRUE(SameEntry(bitmap.Palette[7], 3, 2, 1));
  }
}

TEST(PreviewConversion, ColourViewWithRedRibbonSplitsOutTheColourPart) {
  const std::vector<BYTE> pixels = Row24({kRed, kBlack, kWhite});
  PreviewBitmap bitmap(static_cast<DWORD>(pixels.size()), 3, 1, 24, pixels.data(), BM_COPY);
  const XJ_DEVMODE dm = DevmodeOf(0, 0, 1, true);
  EXPECT_EQ(bitmap.ConvertToXBit(8, TRUE, dm, static_cast<DWORD>(pixels.size())), 0);
  ASSERT_EQ(bitmap.Bpp, 8);
  EXPECT_EQ(Classes(bitmap), (std::vector<BYTE>{2, 1, 255}));
  EXPECT_TRUE(SameEntry(bitmap.Palette[2], 0xEF, 0x41, 0x36));  // red shows red
  EXPECT_TRUE(SameEntry(bitmap.Palette[1], 208, 208, 208));     // black shows grey
  EXPECT_TRUE(SameEntry(bitmap.Palette[255], 255, 255, 255));
}

TEST(PreviewConversion, QualityViewWritesTheBlackPart) {
  struct Case {
    const char* name;
    XJ_DEVMODE dm;
    std::vector<BYTE> expected;  // classes of red, black, mid-grey, white
    BYTE entry1;                 // grey of palette entry 1
  };
  const Case cases[] = {
      // The ribbon colour leaves the black part white; the colour palette has black in entry 1.
      {"red ribbon", DevmodeOf(0, 0, 1, true), {255, 1, 255, 255}, 0},
      // Without colour printing the ribbon is not active: the grey ramp, red is dark.
      {"ribbon without colour printing", DevmodeOf(0, 0, 1, false), {1, 0, 255, 255}, 1},
      {"fixed threshold", DevmodeOf(1, 0, 0, false), {1, 0, 1, 255}, 1},
      {"photo", DevmodeOf(2, 0, 0, false), {75, 0, 132, 255}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<BYTE> pixels = Row24({kRed, kBlack, kMidGrey, kWhite});
    PreviewBitmap bitmap(static_cast<DWORD>(pixels.size()), 4, 1, 24, pixels.data(), BM_COPY);
    EXPECT_EQ(bitmap.ConvertToXBit(8, FALSE, c.dm, static_cast<DWORD>(pixels.size())), 0) << c.name;
    ASSERT_EQ(bitmap.Bpp, 8) << c.name;
    EXPECT_EQ(Classes(bitmap), c.expected) << c.name;
    EXPECT_TRUE(SameEntry(bitmap.Palette[1], c.entry1, c.entry1, c.entry1)) << c.name;
  }
}

// Rows that repeat the row above, a row that starts as the row above and runs of one colour:
// every pixel still gets its own class.
TEST(PreviewConversion, RepeatedRowsAndRunsKeepEachPixelsClass) {
  const std::vector<std::vector<COLORREF>> rows = {{kBlack, kBlack, kMidGrey, kWhite},
                                                   {kBlack, kBlack, kMidGrey, kWhite},
                                                   {kBlack, kRed, kRed, kMidGrey}};
  std::vector<BYTE> pixels;  // bottom row first
  for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
    const std::vector<BYTE> bytes = Row24(*row);
    pixels.insert(pixels.end(), bytes.begin(), bytes.end());
  }
  struct Case {
    const char* name;
    XJ_DEVMODE dm;
    std::vector<std::vector<BYTE>> expected;  // rows top first
  };
  const Case cases[] = {
      // Grey classes: red 75, black 0, mid-grey 132, white 255.
      {"photo", DevmodeOf(2, 0, 0, false), {{0, 0, 132, 255}, {0, 0, 132, 255}, {0, 75, 75, 132}}},
      // The ribbon colour leaves the black part white; black is entry 1.
      {"red ribbon",
       DevmodeOf(0, 0, 1, true),
       {{1, 1, 255, 255}, {1, 1, 255, 255}, {1, 255, 255, 255}}},
  };
  for (const Case& c : cases) {
    PreviewBitmap bitmap(static_cast<DWORD>(pixels.size()), 4, 3, 24, pixels.data(), BM_COPY);
    EXPECT_EQ(bitmap.ConvertToXBit(8, FALSE, c.dm, static_cast<DWORD>(pixels.size())), 0) << c.name;
    ASSERT_EQ(bitmap.Bpp, 8) << c.name;
    for (LONG y = 0; y < 3; ++y) {
      EXPECT_EQ(std::vector<BYTE>(bitmap.Row(y), bitmap.Row(y) + 4), c.expected[y])
          << c.name << ", row " << y;
    }
  }
}

TEST(PreviewConversion, ColourViewWithoutActiveRibbonStaysUnconverted) {
  for (const XJ_DEVMODE& dm : {DevmodeOf(0, 0, 0, true), DevmodeOf(0, 0, 1, false)}) {
    const std::vector<BYTE> pixels = Row24({kRed, kBlack});
    PreviewBitmap bitmap(static_cast<DWORD>(pixels.size()), 2, 1, 24, pixels.data(), BM_COPY);
    EXPECT_EQ(bitmap.ConvertToXBit(8, TRUE, dm, static_cast<DWORD>(pixels.size())), 0);
    EXPECT_EQ(bitmap.Bpp, 24);
    EXPECT_EQ(std::memcmp(bitmap.Buffer, pixels.data(), pixels.size()), 0);
  }
}

TEST(PreviewConversion, OwnColourRibbonTakesEntry8) {
  constexpr COLORREF kOwn = RGB(10, 120, 200);
  const std::vector<BYTE> pixels = Row24({kOwn, kWhite});
  PreviewBitmap bitmap(static_cast<DWORD>(pixels.size()), 2, 1, 24, pixels.data(), BM_COPY);
  XJ_DEVMODE dm = DevmodeOf(0, 0, 6, true);
  dm.dwRGBColorOwn1 = kOwn;
  EXPECT_EQ(bitmap.ConvertToXBit(8, TRUE, dm, static_cast<DWORD>(pixels.size())), 0);
  EXPECT_EQ(Classes(bitmap), (std::vector<BYTE>{8, 255}));
  EXPECT_TRUE(SameEntry(bitmap.Palette[8], 10, 120, 200));
}

TEST(PreviewConstructor, CopiesOneToOneAndStaysEmptyWithoutSize) {
  const BYTE pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};  // two rows of 4 bytes
  const PreviewBitmap flipped(sizeof pixels, 4, 2, 8, pixels, BM_FLIP);
  EXPECT_EQ(std::memcmp(flipped.Buffer, pixels, sizeof pixels), 0);  // no flip
  const PreviewBitmap shortSource(4, 4, 2, 8, pixels, BM_COPY);
  EXPECT_EQ(shortSource.Buffer[3], 4);
  EXPECT_EQ(shortSource.Buffer[4], 0xFF);  // beyond the source: white
  EXPECT_EQ(PreviewBitmap(0, 0, 2, 8, nullptr, BM_COPY).DataSize, 0u);
  EXPECT_EQ(PreviewBitmap(0, 4, 0, 8, nullptr, BM_COPY).DataSize, 0u);
}

// A 24-bit picture of a grey ramp across, w x h.
std::vector<BYTE> GreyPicture(LONG width, LONG height) {
  std::vector<COLORREF> row;
  for (LONG x = 0; x < width; ++x) {
    const auto level = static_cast<BYTE>(40 + x * 170 / width);
    row.push_back(RGB(level, level, level));
  }
  std::vector<BYTE> pixels;
  const std::vector<BYTE> one = Row24(row);
  for (LONG y = 0; y < height; ++y) pixels.insert(pixels.end(), one.begin(), one.end());
  return pixels;
}

constexpr LONG kW = 32, kH = 16;

std::vector<BYTE> DitheredBy(const XJ_DEVMODE& dm) {
  const std::vector<BYTE> pixels = GreyPicture(kW, kH);
  PreviewBitmap bitmap(static_cast<DWORD>(pixels.size()), kW, kH, 24, pixels.data(), BM_COPY);
  EXPECT_EQ(bitmap.Dithering(dm, static_cast<DWORD>(pixels.size())), 1);
  EXPECT_EQ(bitmap.Bpp, 8);
  return {bitmap.Buffer, bitmap.Buffer + bitmap.DataSize};
}

TEST(PreviewDithering, BrightnessBeyond50IsClamped) {
  struct Case {
    LONG overall, curve;          // beyond the range
    LONG sameOverall, sameCurve;  // the limit it behaves as
  };
  const Case cases[] = {{80, 0, 50, 0}, {-80, 0, -50, 0}, {0, 90, 0, 50}, {0, -90, 0, -50}};
  for (const Case& c : cases) {
    XJ_DEVMODE beyond = DevmodeOf(2, 0, 0, false);
    beyond.lGammaGesamt = c.overall;
    beyond.lGammaKurve = c.curve;
    XJ_DEVMODE limit = beyond;
    limit.lGammaGesamt = c.sameOverall;
    limit.lGammaKurve = c.sameCurve;
    const XJ_DEVMODE none = DevmodeOf(2, 0, 0, false);
    EXPECT_EQ(DitheredBy(beyond), DitheredBy(limit)) << c.overall << " " << c.curve;
    EXPECT_NE(DitheredBy(beyond), DitheredBy(none)) << c.overall << " " << c.curve;
  }
}

TEST(PreviewDithering, PictureWithoutContentStaysUnchanged) {
  // One grey all over, in rows without padding.
  const BYTE pixels[8] = {};
  PreviewBitmap bitmap(sizeof pixels, 4, 2, 8, pixels, BM_COPY);
  bitmap.Palette[0] = RGBQUAD{128, 128, 128, 0};
  EXPECT_EQ(bitmap.Dithering(DevmodeOf(2, 0, 0, false), sizeof pixels), 0);
  EXPECT_EQ(std::memcmp(bitmap.Buffer, pixels, sizeof pixels), 0);
  EXPECT_TRUE(SameEntry(bitmap.Palette[0], 128, 128, 128));
}

// Where no difference is listed, the preview gives the renderer's pixels.
TEST(PreviewMatchesRenderer, DitheringKernelsOnTheSameGreyPlane) {
  struct Case {
    WORD mode, graphicFilter, photoFilter;
  };
  const Case cases[] = {{1, 2, 0}, {1, 4, 0}, {1, 6, 0}, {2, 0, 0}, {2, 0, 3}, {2, 0, 5}};
  for (const Case& c : cases) {
    XJ_DEVMODE dm = DevmodeOf(c.mode, c.graphicFilter, 0, false);
    dm.wPhotoFilter = c.photoFilter;
    dm.lGammaGesamt = 10;
    dm.lGammaKurve = -20;
    dm.wBrightnessContrast = 15;
    const std::vector<BYTE> pixels = GreyPicture(kW, kH);
    Bitmap renderer(kW, kH, 24, pixels.data(), static_cast<DWORD>(pixels.size()), BM_COPY);
    ImageJob job;
    job.settings = ImageSettingsOf(dm, dm.FixedData.dwDocFeatures);
    ASSERT_EQ(renderer.Dithering(job), DitherResult::Dithered);
    EXPECT_EQ(DitheredBy(dm),
              std::vector<BYTE>(renderer.Buffer, renderer.Buffer + renderer.DataSize))
        << c.mode << " " << c.graphicFilter << " " << c.photoFilter;
  }
}

TEST(PreviewMatchesRenderer, ClassifierWhereTheRulesAgree) {
  // Colour printing with a tolerance within 25..125, no contrast, brightness above 0: the rules of
  // the two builds agree in the standard, matrix and photo modes.
  struct Mode {
    WORD mode, filter;
  };
  const RGBQUAD* palette = ColourPalette();
  for (const Mode m : {Mode{0, 1}, Mode{1, 3}, Mode{2, 3}}) {
    for (LONG level = 8; level < 256; level += 7) {
      for (const COLORREF colour :
           {RGB(level, level, level), RGB(level, 255 - level, 60), RGB(239, 65, level / 4)}) {
        EXPECT_EQ(
            PreviewBitmap::GetColorIndex(colour, palette, FALSE, 60, 1, TRUE, m.mode, m.filter, 128,
                                         0),
            Bitmap::GetColorIndex(colour, palette, FALSE, 60, 1, TRUE, m.mode, m.filter, 128, 0))
            << m.mode << " " << colour;
      }
    }
  }
}

}  // namespace
