// Dithering: the grey curves, each ordered-dither matrix and error-diffusion kernel on a small
// gradient, and what Dithering does with pages that have nothing to dither or no memory.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"

namespace {

struct CurveCase {
  const char* name;
  WORD contrast, empfindlichkeit;
  LONG brightness, curve;
  LONG grey, expected;
};

class DitherGreyTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(DitherGreyTest, ContrastBrightnessAndCurve) {
  // Only these four fields are set. Every other ImageSettings field keeps its default, so each
  // case also relies on those defaults.
  const CurveCase& c = GetParam();
  ImageSettings s;
  // Contrast works around a pivot of 255 - max(contrast, Empfindlichkeit / 3), which is 255 - 42 =
  // 213 here. A grey below the pivot drops by the contrast, or by half of it when within contrast
  // of the pivot (100 → 80, 200 → 190). Above the pivot it rises the same way (220 → 240, 240 →
  // 250, which turns white above 247). The result is held to 1..255, so 10 - 20 gives 1, which
  // then goes black.
  s.wBrightnessContrast = c.contrast;
  s.wEmpfindlichkeit = c.empfindlichkeit;
  // Brightness only counts from -50 to 50, so 60 is ignored. It is added before the black and
  // white limits. At +10 any result up to 14 goes black (3 → 13 → 0, while 12 → 22 stays). At -10
  // any result of 239 or more goes white (250 → 240 → 255, while 240 → 230 stays).
  s.lGammaGesamt = c.brightness;
  // The curve adds curve × span / Empfindlichkeit. Span is the grey itself when it is at or below
  // Empfindlichkeit, and 255 minus the grey above it. So 50 → 50 + 10 × 50/100 = 55, and 150 → 150
  // + 10 × 105/100 = 160.5 → 160. With a curve of -10, 139.5 truncates to 139. A curve of 51 lies
  // outside -50..50 and is ignored.
  s.lGammaKurve = c.curve;
  EXPECT_EQ(DitherGrey(c.grey, s), c.expected);
}

// With no curve settings a grey passes unchanged, except that values below 8 become 0 and values
// above 247 become 255. Inputs above 255, which the grey weighting produces for white (261), are
// held to 255.
INSTANTIATE_TEST_SUITE_P(Steps, DitherGreyTest,
                         ::testing::Values(CurveCase{.name = "Plain",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 100,
                                                     .expected = 100},
                                           CurveCase{.name = "Below8IsBlack",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 7,
                                                     .expected = 0},
                                           CurveCase{.name = "Above247IsWhite",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 248,
                                                     .expected = 255},
                                           CurveCase{.name = "WhiteIsLimitedTo255",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 261,
                                                     .expected = 255},
                                           CurveCase{.name = "BrighterBy10",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 10,
                                                     .curve = 0,
                                                     .grey = 100,
                                                     .expected = 110},
                                           CurveCase{.name = "BrighterKeepsMidDark",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 10,
                                                     .curve = 0,
                                                     .grey = 12,
                                                     .expected = 22},
                                           CurveCase{.name = "BrighterBlackensNearBlack",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 10,
                                                     .curve = 0,
                                                     .grey = 3,
                                                     .expected = 0},
                                           CurveCase{.name = "DarkerBy10",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = -10,
                                                     .curve = 0,
                                                     .grey = 240,
                                                     .expected = 230},
                                           CurveCase{.name = "DarkerWhitensNearWhite",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = -10,
                                                     .curve = 0,
                                                     .grey = 250,
                                                     .expected = 255},
                                           CurveCase{.name = "BrightnessOutOfRangeIsIgnored",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 60,
                                                     .curve = 0,
                                                     .grey = 100,
                                                     .expected = 100},
                                           CurveCase{.name = "ContrastDown",
                                                     .contrast = 20,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 100,
                                                     .expected = 80},
                                           CurveCase{.name = "ContrastHalfStepDown",
                                                     .contrast = 20,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 200,
                                                     .expected = 190},
                                           CurveCase{.name = "ContrastUp",
                                                     .contrast = 20,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 220,
                                                     .expected = 240},
                                           CurveCase{.name = "ContrastHalfStepUp",
                                                     .contrast = 20,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 240,
                                                     .expected = 255},
                                           CurveCase{.name = "ContrastLimitedTo1ThenBlack",
                                                     .contrast = 20,
                                                     .empfindlichkeit = 128,
                                                     .brightness = 0,
                                                     .curve = 0,
                                                     .grey = 10,
                                                     .expected = 0},
                                           CurveCase{.name = "CurveBelowThreshold",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 100,
                                                     .brightness = 0,
                                                     .curve = 10,
                                                     .grey = 50,
                                                     .expected = 55},
                                           CurveCase{.name = "CurveAboveThreshold",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 100,
                                                     .brightness = 0,
                                                     .curve = 10,
                                                     .grey = 150,
                                                     .expected = 160},
                                           CurveCase{.name = "NegativeCurveTruncatesTheSum",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 100,
                                                     .brightness = 0,
                                                     .curve = -10,
                                                     .grey = 150,
                                                     .expected = 139},
                                           CurveCase{.name = "CurveOutOfRangeIsIgnored",
                                                     .contrast = 0,
                                                     .empfindlichkeit = 100,
                                                     .brightness = 0,
                                                     .curve = 51,
                                                     .grey = 150,
                                                     .expected = 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// A grey plane of width x height whose value rises to the right and with the stored row.
std::vector<BYTE> Gradient(LONG width, LONG height) {
  // Values rise by 16 per column and 7 per stored row, wrapping at 256. For example, column 3 of
  // row 2 is 48 + 14 = 62, so a 19-column row sweeps the whole range and wraps once.
  std::vector<BYTE> plane(static_cast<size_t>(width) * height);
  for (LONG r = 0; r < height; ++r) {
    for (LONG x = 0; x < width; ++x)
      plane[static_cast<size_t>(r) * width + x] = static_cast<BYTE>((x * 16 + r * 7) % 256);
  }
  return plane;
}

class ClusteredDitherTest : public ::testing::TestWithParam<INT> {};

// Odd sizes leave the matrix only partly repeated at the edges. A width of 19 leaves at least one
// padding byte in each 8-bit output row, which the padding check at the end of each row depends
// on.
TEST_P(ClusteredDitherTest, ComparesEachPixelWithItsThreshold) {
  const INT number = GetParam();
  const LONG width = 19, height = 18;
  Bitmap image(width, height, 8, nullptr, 0, BM_COPY);
  std::vector<BYTE> grey = Gradient(width, height);
  // Every byte starts as 0xBD, which the dither never writes since it only writes 0 or 255, so any
  // write into the padding shows.
  std::vector<BYTE> out(static_cast<size_t>(image.ScanLineSize) * height, 0xBD);
  // The grey plane is packed at width bytes a row, while the output rows step by the bitmap's
  // ScanLineSize.
  image.ProcessClusteredDither(number, grey.data(), out.data(), width);
  for (LONG r = 0; r < height; ++r) {
    for (LONG x = 0; x < width; ++x) {
      const int g = grey[static_cast<size_t>(r) * width + x];
      bool quarter = false;
      // MatrixThreshold gives the threshold of matrix number at row r and column x. A negative
      // threshold means the pixel is always white, and quarter means the grey is divided by 4
      // before the compare.
      const int threshold = imagetest::MatrixThreshold(number, r, x, &quarter);
      // A grey below the threshold prints (0), and one at or above it stays white (255). For
      // example, grey 62 against threshold 63 gives 0, and against 62 gives 255.
      const int expected = threshold < 0 ? 255 : ((quarter ? g / 4 : g) < threshold ? 0 : 255);
      ASSERT_EQ(out[static_cast<size_t>(r) * image.ScanLineSize + x], expected)
          << "row " << r << " column " << x;
    }
    EXPECT_EQ(out[static_cast<size_t>(r) * image.ScanLineSize + width],
              0xBD);  // row padding untouched
  }
}

// Matrices 2 to 7 are covered. Graphic filters 0 and 1 do not dither at all, as
// ModesThatDoNotDitherChangeNothing shows.
INSTANTIATE_TEST_SUITE_P(Matrices, ClusteredDitherTest, ::testing::Values(2, 3, 4, 5, 6, 7),
                         [](const auto& info) { return "Matrix" + std::to_string(info.param); });

// A 6-pixel 8-bit row has an 8-byte stride. So the second output row starts at out + 8, and bytes
// 6, 7, 14 and 15 are padding left at 0.
TEST(ClusteredDitherTest, Matrix4BeginsAsDescribed) {
  Bitmap image(6, 2, 8, nullptr, 0, BM_COPY);
  // Grey levels just at and below each threshold of the first two rows.
  const BYTE grey[12] = {1, 192, 47, 240, 11, 204, 128, 63, 176, 111, 140, 76};
  BYTE out[16] = {};
  image.ProcessClusteredDither(4, grey, out, 6);
  EXPECT_EQ(std::vector<BYTE>(out, out + 6), (std::vector<BYTE>{255, 255, 0, 255, 0, 255}));
  EXPECT_EQ(std::vector<BYTE>(out + 8, out + 14), (std::vector<BYTE>{255, 0, 255, 0, 255, 255}));
}

// Kernel 0 sends 7/16 of the error right, 3/16 below left, 5/16 below and 1/16 below right. With
// two columns, shares that fall outside the image are dropped.
TEST(ProcessFilterTest, FloydSteinbergOnTwoByTwo) {
  // Worked by hand: 100 prints (error 100: 43 right, 31 below, 6 below right); 143 is white
  // (error -112: -21 below left, -35 below); 110 prints (error 110: 48 right); 119 prints.
  Bitmap image(2, 2, 8, nullptr, 0, BM_COPY);
  BYTE grey[4] = {100, 100, 100, 100};
  // With width 2 the output stride is 4 bytes, so the second row sits at out[4] and out[5].
  BYTE out[8] = {};
  image.ProcessFilter(0, grey, out, 2);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 255);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(out[5], 0);
  // Both are expected to be 1 after this image, equal here to width - 1 and height - 1.
  EXPECT_EQ(image.MaxX, 1);
  EXPECT_EQ(image.MaxY, 1);
}

// Error diffusion keeps the mean grey. An even grey of 100 should therefore leave about 100/255 ≈
// 0.39 of the pixels white, within 0.03, for each of kernels 0 to 5.
TEST(ProcessFilterTest, UniformGreyOf100GivesAShareOfWhiteNear100Of255) {
  for (INT kernel = 0; kernel <= 5; ++kernel) {
    const LONG width = 64, height = 64;
    Bitmap image(width, height, 8, nullptr, 0, BM_COPY);
    std::vector<BYTE> grey(static_cast<size_t>(width) * height, 100);
    // A 64-pixel row has no padding, but the count still steps by ScanLineSize so that only pixel
    // bytes are counted.
    std::vector<BYTE> out(static_cast<size_t>(image.ScanLineSize) * height);
    image.ProcessFilter(kernel, grey.data(), out.data(), width);
    int white = 0;
    for (LONG r = 0; r < height; ++r) {
      for (LONG x = 0; x < width; ++x)
        white += out[static_cast<size_t>(r) * image.ScanLineSize + x] == 255;
    }
    EXPECT_NEAR(white / static_cast<double>(width * height), 100.0 / 255.0, 0.03)
        << "kernel " << kernel;
  }
}

// As PlainDithering models it, wDruckmodus 1 picks the ordered matrix numbered by wGrafikFilter,
// and mode 2 picks error diffusion with kernel wPhotoFilter. Empfindlichkeit is 128 and the other
// curve settings keep their defaults.
ImageJob DitherJob(WORD druckmodus, WORD filter, WORD photoFilter) {
  ImageJob job;
  job.settings.wDruckmodus = druckmodus;
  job.settings.wGrafikFilter = filter;
  job.settings.wPhotoFilter = photoFilter;
  job.settings.wEmpfindlichkeit = 128;
  return job;
}

TEST(DitheringTest, TheResultIsAnEightBitImageOfBlackAndWhiteWithTheGreyPalette) {
  // Mode 2 with kernel 0: the pixels become greys 0, 92, 204 and 261 → 255. 92 prints and passes
  // 92 × 7/16 = 40 to the right. 204 + 40 = 244 stays white and passes -11 × 7/16 = -4. 251 is
  // white too, giving 0, 0, 255, 255.
  ImageJob job = DitherJob(2, 2, 0);
  auto page = imagetest::Bitmap24(
      {{RGB(0, 0, 0), RGB(90, 90, 90), RGB(200, 200, 200), RGB(255, 255, 255)}});
  EXPECT_EQ(page->Dithering(job), DitherResult::Dithered);
  // After dithering the page is 8-bit with a 256-entry grey palette in which entry i has red i,
  // and wPageBitCount records the new depth.
  EXPECT_EQ(page->Bpp, 8);
  EXPECT_EQ(page->Colors, 256);
  EXPECT_EQ(job.wPageBitCount, 8);
  EXPECT_EQ(page->Palette[200].rgbRed, 200);
  EXPECT_EQ(imagetest::IndexRow(*page, 0), (std::vector<int>{0, 0, 255, 255}));
}

TEST(DitheringTest, OneGreyLevelAllOverIsNotDitheredUnlessRowsHavePadding) {
  // Mode 1 with matrix 5. The content test looks at every byte position of a stored row, not only
  // at its pixels.
  ImageJob job = DitherJob(1, 5, 0);
  // Four grey pixels a row fill their rows: nothing but one level.
  auto flat =
      imagetest::Bitmap8({{100, 100, 100, 100}, {100, 100, 100, 100}}, imagetest::GreyPalette());
  // Unchanged leaves pixels and depth as they were, so index 100 stays at (0, 0).
  EXPECT_EQ(flat->Dithering(job), DitherResult::Unchanged);
  EXPECT_EQ(flat->GetPixelIndex(0, 0), 100);
  // A 24-bit row has positions past its last pixel that count as white: the grey page is dithered.
  auto grey = imagetest::Bitmap24({{RGB(100, 100, 100), RGB(100, 100, 100)}});
  EXPECT_EQ(grey->Dithering(job), DitherResult::Dithered);
  auto white = imagetest::Bitmap24({{RGB(255, 255, 255), RGB(255, 255, 255)}});
  // An all-white 24-bit page reads 255 at every position, padding included, so it holds a single
  // level.
  EXPECT_EQ(white->Dithering(job), DitherResult::Unchanged);
  EXPECT_EQ(white->Bpp, 24);
}

TEST(DitheringTest, ModesThatDoNotDitherChangeNothing) {
  // Mode 0 does not dither whatever the filter, and neither do graphic filters 0 and 1 in mode 1.
  // Each leaves the 24-bit page as it was.
  for (const auto& [mode, filter] : {std::pair<WORD, WORD>{0, 2}, {1, 0}, {1, 1}}) {
    ImageJob job = DitherJob(mode, filter, 0);
    auto page = imagetest::Bitmap24({{RGB(0, 0, 0), RGB(90, 90, 90)}});
    EXPECT_EQ(page->Dithering(job), DitherResult::Unchanged);
    EXPECT_EQ(page->Bpp, 24);
  }
}

// Even the black pixel comes out 255. Matrix 7 prints nothing for these greys, yet the call still
// reports Dithered.
TEST(DitheringTest, Matrix7InGraphicModeGivesAWhitePage) {
  ImageJob job = DitherJob(1, 7, 0);
  auto page = imagetest::Bitmap24({{RGB(0, 0, 0), RGB(90, 90, 90)}});
  EXPECT_EQ(page->Dithering(job), DitherResult::Dithered);
  EXPECT_EQ(imagetest::IndexRow(*page, 0), (std::vector<int>{255, 255}));
}

// The log is shared by both passes, so after the loop it holds one identical line from each.
TEST(DitheringTest, WithoutMemoryItFailsWithAJobLogLineAndKeepsTheImage) {
  imagetest::RecordingLog log;
  // The hook is armed with 1, then 2, and set back to 0 right after the call, so the checks and
  // the next pass allocate normally. Each failure must return Failed, leave the 24-bit pixels as
  // they were, and leave wPageBitCount at 0.
  for (DWORD nth : {1, 2}) {
    ImageJob job = DitherJob(2, 2, 0);
    job.pLog = &log;
    auto page = imagetest::Bitmap24({{RGB(0, 0, 0), RGB(90, 90, 90)}});
    FailHeapAllocationForTesting(nth);
    EXPECT_EQ(page->Dithering(job), DitherResult::Failed);
    FailHeapAllocationForTesting(0);
    EXPECT_EQ(page->Bpp, 24);
    EXPECT_EQ(page->GetPixel(1, 0), RGB(90, 90, 90));
    EXPECT_EQ(job.wPageBitCount, 0);
  }
  EXPECT_EQ(log.lines,
            std::vector<std::string>(
                2, "***  Error - not enough memory for the page image (Dithering) *** "));
}

}  // namespace
