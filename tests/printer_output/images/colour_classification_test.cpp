// The classification of a page into classes (white 255, dark 0 or 1, the ribbon colour k, grey
// levels), its fringe and colour-channel corrections, and the one-bit step, on rows of a few
// pixels.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "printer_output/images/bitmap.h"

namespace {

using imagetest::Bitmap24;
using imagetest::IndexRow;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(239, 65, 54);          // ribbon colour 1, palette entry 2
constexpr COLORREF kNearWhite = RGB(253, 253, 253);  // entry 0 of the colour palette: class 0
constexpr COLORREF kGrey100 =
    RGB(89, 89, 89);  // grey value 91: class 100 in photo mode on a colour printer
constexpr COLORREF kGrey49 = RGB(40, 40, 40);      // grey value 40: class 49
constexpr COLORREF kGrey230 = RGB(216, 216, 216);  // grey value 221: class 230

// One row of the GetColorIndex table. Here 0 and 1 are dark, 255 is white, the ribbon class is the
// palette entry, and other values are grey levels. Each row sets every argument explicitly, so no
// case depends on default settings.
struct IndexCase {
  const char* name;
  COLORREF colour;
  bool colourPrinter;
  BOOL thresholdOnly;
  WORD druckmodus, filter, empfindlichkeit, contrast;
  WORD farbband;
  // Compared with the distance to the ribbon entry. In RibbonWithinTolerance a red channel 6 away
  // is under 10 and gives class 2, while 11 away falls back to dark 1. In the 10000 cases the
  // root, 100, is the limit: a green difference of 99 stays ribbon and 100 does not.
  DWORD tolerance;
  LONG expected;
};

class GetColorIndexTest : public ::testing::TestWithParam<IndexCase> {};

// Chooses the palette from colourPrinter and makes one call to the static GetColorIndex. The call
// takes the fields in a different order from their declaration, so a new field has to be placed in
// the call by meaning, not by position.
TEST_P(GetColorIndexTest, ClassOfOneColour) {
  const IndexCase& c = GetParam();
  // Colour-printer cases classify against the colour palette, where near-white is entry 0 and the
  // ribbon colour is entry 2. Monochrome cases use the grey palette, so the ribbon rule cannot
  // produce class 2 there.
  const RGBQUAD* palette = c.colourPrinter ? imagetest::ColourPalette() : imagetest::GreyPalette();
  EXPECT_EQ(
      Bitmap::GetColorIndex(c.colour, palette, c.thresholdOnly, c.tolerance, c.farbband,
                            c.colourPrinter, c.druckmodus, c.filter, c.empfindlichkeit, c.contrast),
      c.expected);
}

// Traces: RGB(2,0,1) is class 1, not 0. RGB(244,244,244) has grey value 249 and is dark, while 245
// reaches 250 and is white. Grey 140 is white against E = 128 but dark once contrast 20 applies.
// In photo mode 140 becomes 141, or 149 on a colour printer. thresholdOnly pulls photo mode back
// to the threshold (140 ≥ 128, so white), and mode 0 with filter 3 thresholds at E = 150, so 140
// is dark. Near-ribbon red on a monochrome printer, or with farbband 7, classes only as dark (0 or
// 1).
INSTANTIATE_TEST_SUITE_P(
    Rules, GetColorIndexTest,
    ::testing::Values(
        // Palette entries 0, 1 and 255 match by the sum of the channel differences.
        IndexCase{.name = "BlackIsEntry0",
                  .colour = kBlack,
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 0},
        IndexCase{.name = "ChannelSumOfEntry1",
                  .colour = RGB(2, 0, 1),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 1},
        IndexCase{.name = "WhiteIsEntry255",
                  .colour = kWhite,
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "NearWhiteIsEntry0OfTheColourPalette",
                  .colour = kNearWhite,
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 0},
        // Fixed threshold: grey value below 250 is dark.
        IndexCase{.name = "Grey249IsDark",
                  .colour = RGB(244, 244, 244),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 0},
        IndexCase{.name = "Grey250IsWhite",
                  .colour = RGB(245, 245, 245),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "Grey260IsWhite",
                  .colour = RGB(254, 255, 255),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "DarkOnAColourPrinterIs1",
                  .colour = RGB(250, 65, 54),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 1,
                  .tolerance = 10,
                  .expected = 1},
        // Threshold with contrast: E = 128, grey value 140 of (137, 137, 137).
        IndexCase{.name = "NoContrastAboveThreshold",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 1,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "ContrastPullsBelowThreshold",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 1,
                  .empfindlichkeit = 128,
                  .contrast = 20,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 0},
        IndexCase{.name = "HalfStepNearTheTop",
                  .colour = RGB(196, 196, 196),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 1,
                  .empfindlichkeit = 185,
                  .contrast = 20,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "HalfStepUpwards",
                  .colour = RGB(237, 237, 237),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 1,
                  .empfindlichkeit = 250,
                  .contrast = 20,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "HalfStepDownwards",
                  .colour = RGB(237, 237, 237),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 1,
                  .empfindlichkeit = 250,
                  .contrast = 5,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 0},
        // Dither modes give grey levels: Y + 1, on a colour printer Y + 9, at most 255.
        IndexCase{.name = "PhotoGreyLevel",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 2,
                  .filter = 1,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 141},
        IndexCase{.name = "PhotoGreyLevelColourPrinter",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 2,
                  .filter = 1,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 10,
                  .expected = 149},
        IndexCase{.name = "MatrixModeGreyLevel",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 2,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 141},
        IndexCase{.name = "GreyLevelCappedAt255",
                  .colour = RGB(252, 252, 252),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 2,
                  .filter = 1,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "ThresholdOnlyInPhotoMode",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = false,
                  .thresholdOnly = TRUE,
                  .druckmodus = 2,
                  .filter = 1,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 255},
        IndexCase{.name = "StandardModeThresholds",
                  .colour = RGB(137, 137, 137),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 0,
                  .filter = 3,
                  .empfindlichkeit = 150,
                  .contrast = 0,
                  .farbband = 0,
                  .tolerance = 0,
                  .expected = 0},
        // Ribbon colour: distance to palette entry k below the tolerance (its root above 999).
        IndexCase{.name = "RibbonWithinTolerance",
                  .colour = RGB(245, 65, 54),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 1,
                  .tolerance = 10,
                  .expected = 2},
        IndexCase{.name = "RibbonBeyondTolerance",
                  .colour = RGB(250, 65, 54),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 1,
                  .tolerance = 10,
                  .expected = 1},
        IndexCase{.name = "RibbonRootTolerance99",
                  .colour = RGB(239, 164, 54),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 1,
                  .tolerance = 10000,
                  .expected = 2},
        IndexCase{.name = "RibbonRootTolerance100",
                  .colour = RGB(239, 165, 54),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 1,
                  .tolerance = 10000,
                  .expected = 1},
        IndexCase{.name = "NoRibbonOnAMonochromePrinter",
                  .colour = RGB(245, 65, 54),
                  .colourPrinter = false,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 1,
                  .tolerance = 10,
                  .expected = 0},
        IndexCase{.name = "NoRibbonAboveFarbband6",
                  .colour = RGB(245, 65, 54),
                  .colourPrinter = true,
                  .thresholdOnly = FALSE,
                  .druckmodus = 1,
                  .filter = 0,
                  .empfindlichkeit = 128,
                  .contrast = 0,
                  .farbband = 7,
                  .tolerance = 10,
                  .expected = 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour-printer job in photo mode (grey classes) with ribbon colour 1 (k = 2).
ImageJob ColourJob(WORD farbsaum, WORD farbkanal, WORD druckmodus = 2) {
  // Builds a photo-mode colour job with ribbon 1 and tolerance 10, so kRed classes as 2. Callers
  // change settings on the returned copy, so no two tests share a job.
  ImageJob job;
  job.settings.bColourPrinter = TRUE;
  job.settings.wDruckmodus = druckmodus;
  // Filter 2 gives grey levels on its own as well (MatrixModeGreyLevel). Tests that need plain
  // threshold classes set it to 0 and pass druckmodus 1.
  job.settings.wGrafikFilter = 2;
  job.settings.wEmpfindlichkeit = 128;
  job.settings.wFarbband = 1;
  job.settings.dwColorTolerance = 10;
  // Fringe level: 0 off, 1 corrects the grey pixel inside a row, and 2 also takes ribbon pixels
  // back from the colour copy (ColourCopyTest). The channel correction level below is 0 for off
  // and 1 to 4 for the variants in ChannelCorrectionTest.
  job.settings.wFarbsaum = farbsaum;
  job.settings.wFarbkanal = farbkanal;
  // Both palettes are set. ColourCopyTest finds entry 2 of the colour palette (red 239) on the
  // converted page, so a colour job ends up carrying prgbq250Grey.
  job.prgbq = imagetest::GreyPalette();
  job.prgbq250Grey = imagetest::ColourPalette();
  return job;
}

// A single-row page, left to right, with the expected classes of the page itself, not of a colour
// copy.
struct RowCase {
  const char* name;
  std::vector<COLORREF> row;
  std::vector<int> expected;  // classes of the main output
};

class FringeLevel1Test : public ::testing::TestWithParam<RowCase> {};

// Converts in place to 8 bits with no copy, no colour pass and no found flag, then reads the
// classes of row 0. In the main output every ribbon pixel reads 255, so only the grey pixel at
// index 2 differs between cases.
TEST_P(FringeLevel1Test, CorrectsThePixelTwoBack) {
  const RowCase& c = GetParam();
  ImageJob job = ColourJob(1, 0);
  // The cases show the rule. When the two pixels before the grey one agree and one side is ribbon,
  // the grey pixel takes the other side's class: 255 after white, 0 after near-white, 255 before
  // white, 0 before near-white. Ribbon on both sides gives 2 for grey 100 but leaves grey 49 as
  // 49. Ribbon then black gives 1, unless the grey is 230, which gives 255. Black then white in
  // front (NoFrame) leaves 100.
  auto page = Bitmap24({c.row});
  ASSERT_TRUE(page->ConvertToXBit(job, 8, nullptr, FALSE, nullptr));
  EXPECT_EQ(IndexRow(*page, 0), c.expected);
}

// Ribbon-colour pixels go to the main output as white (255); grey 100 is the fringe pixel.
INSTANTIATE_TEST_SUITE_P(
    Rules, FringeLevel1Test,
    ::testing::Values(
        RowCase{
            "WhiteBeforeRibbon", {kWhite, kWhite, kGrey100, kRed, kRed}, {255, 255, 255, 255, 255}},
        RowCase{"WhiteBeforeRibbonThenDark",
                {kWhite, kWhite, kGrey100, kRed, kBlack},
                {255, 255, 255, 255, 1}},
        RowCase{"DarkBeforeRibbon",
                {kNearWhite, kNearWhite, kGrey100, kRed, kRed},
                {0, 0, 0, 255, 255}},
        RowCase{
            "RibbonBeforeWhite", {kRed, kRed, kGrey100, kWhite, kWhite}, {255, 255, 255, 255, 255}},
        RowCase{"RibbonBeforeDark",
                {kRed, kRed, kGrey100, kNearWhite, kNearWhite},
                {255, 255, 255, 0, 0}},
        RowCase{
            "RibbonAroundGreyAbove70", {kRed, kRed, kGrey100, kRed, kRed}, {255, 255, 2, 255, 255}},
        RowCase{"RibbonAroundGrey70OrBelow",
                {kRed, kRed, kGrey49, kRed, kRed},
                {255, 255, 49, 255, 255}},
        RowCase{"RibbonBeforeBlack", {kRed, kRed, kGrey100, kBlack, kBlack}, {255, 255, 1, 1, 1}},
        RowCase{"RibbonBeforeBlackGreyAbove220",
                {kRed, kRed, kGrey230, kBlack, kBlack},
                {255, 255, 255, 1, 1}},
        RowCase{"NoFrame", {kBlack, kWhite, kGrey100, kRed, kRed}, {1, 255, 100, 255, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

// Grey 100 is 91 + 9 on a colour printer. It survives unchanged when bKeineFarboptimierung is set,
// although the surrounding frame would otherwise turn it white.
TEST(FringeTest, OffWithoutColourOptimisationOrOnAMonochromePrinter) {
  const std::vector<COLORREF> row = {kWhite, kWhite, kGrey100, kRed, kRed};
  ImageJob job = ColourJob(1, 0);
  job.settings.bKeineFarboptimierung = 1;
  auto page = Bitmap24({row});
  ASSERT_TRUE(page->ConvertToXBit(job, 8, nullptr, FALSE, nullptr));
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{255, 255, 100, 255, 255}));
  // A fresh job clears bKeineFarboptimierung, so only the monochrome setting turns the fringe off
  // here. The grey then becomes 91 + 1 = 92 instead of 100.
  job = ColourJob(1, 0);
  job.settings.bColourPrinter = FALSE;
  page = Bitmap24({row});
  ASSERT_TRUE(page->ConvertToXBit(job, 8, nullptr, FALSE, nullptr));
  EXPECT_EQ(IndexRow(*page, 0)[2], 92);  // grey value 91 + 1 on a monochrome printer
}

// Classifies rows (top first) in threshold mode with a colour copy; returns the copy's rows.
std::vector<std::vector<int>> CopyRows(ImageJob& job,
                                       const std::vector<std::vector<COLORREF>>& rows,
                                       BOOL* colourFound = nullptr) {
  // Builds the page and an 8-bit copy of the same size, converts into both, and returns only the
  // copy's rows. EXPECT_TRUE is used because gtest's ASSERT macros return void and cannot appear
  // in a function that returns a vector.
  auto page = Bitmap24(rows);
  Bitmap copy(page->Width, page->Height, 8, nullptr, 0, BM_COPY);
  EXPECT_TRUE(page->ConvertToXBit(job, 8, &copy, FALSE, colourFound));
  std::vector<std::vector<int>> result;
  for (LONG y = 0; y < copy.Height; ++y) result.push_back(IndexRow(copy, y));
  return result;
}

// Threshold mode with no fringe. Red goes to the copy as 2 and to the page as 255, black stays 1
// on the page and 255 in the copy, and white is 255 in both. Two red pixels give dwFarbpixel 2 and
// set the found flag.
TEST(ColourCopyTest, RibbonPixelsGoToTheCopyAndAreCounted) {
  ImageJob job = ColourJob(0, 0, 1);
  job.settings.wGrafikFilter = 0;
  job.settings.bKeineFarboptimierung = 1;
  auto page = Bitmap24({{kRed, kBlack, kWhite, kRed}});
  Bitmap copy(4, 1, 8, nullptr, 0, BM_COPY);
  BOOL found = FALSE;
  ASSERT_TRUE(page->ConvertToXBit(job, 8, &copy, FALSE, &found));
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{255, 1, 255, 255}));
  EXPECT_EQ(IndexRow(copy, 0), (std::vector<int>{2, 255, 255, 2}));
  EXPECT_EQ(job.dwFarbpixel, 2u);
  EXPECT_TRUE(found);
  EXPECT_EQ(page->Palette[2].rgbRed, 239);  // the colour palette

  // The count is preset to 99 and reads 0 after a page with no ribbon colour. The conversion
  // therefore resets the count rather than adding to it, and it writes FALSE into the flag.
  job.dwFarbpixel = 99;
  page = Bitmap24({{kBlack, kWhite}});
  Bitmap noColour(2, 1, 8, nullptr, 0, BM_COPY);
  ASSERT_TRUE(page->ConvertToXBit(job, 8, &noColour, FALSE, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(job.dwFarbpixel, 0u);
}

// Level 2 with four white rows under the tested row. Red between black on its left and white on
// its right becomes 1. The count drops from one to zero and the found flag, preset TRUE, is
// cleared. Mirrored (white, then red, then black), the red becomes 255. The job is reused, which
// works because each conversion resets dwFarbpixel.
TEST(ColourCopyTest, Level2FixesARibbonPixelBetweenDarkAndWhiteFourRowsUp) {
  ImageJob job = ColourJob(2, 0, 1);
  job.settings.wGrafikFilter = 0;
  const std::vector<COLORREF> white(4, kWhite);
  BOOL found = TRUE;
  EXPECT_EQ(CopyRows(job, {{kBlack, kBlack, kRed, kWhite}, white, white, white, white}, &found)[0],
            (std::vector<int>{1, 1, 1, 255}));
  EXPECT_EQ(job.dwFarbpixel, 0u);  // the one ribbon pixel was taken back
  EXPECT_FALSE(found);
  EXPECT_EQ(CopyRows(job, {{kWhite, kWhite, kRed, kBlack}, white, white, white, white})[0],
            (std::vector<int>{255, 255, 255, 1}));
  // Only the fringe level changes between the last two conversions, so the class 2 at index 2
  // comes from level 1 skipping the correction that level 2 makes.
  job.settings.wFarbsaum = 1;  // level 1 only: the copy keeps its ribbon pixel
  EXPECT_EQ(CopyRows(job, {{kWhite, kWhite, kRed, kBlack}, white, white, white, white})[0],
            (std::vector<int>{255, 255, 2, 1}));
}

// Rows run top first. The expected rows are those of the colour copy, where 2 is ribbon, 1 is dark
// and 255 is white.
struct ChannelCase {
  const char* name;
  WORD farbkanal;
  std::vector<std::vector<COLORREF>> rows;
  std::vector<std::vector<int>> expected;  // the copy
};

class ChannelCorrectionTest : public ::testing::TestWithParam<ChannelCase> {};

// Threshold mode with the fringe off, so only the chosen channel correction can change dark pixels
// into ribbon pixels in the copy.
TEST_P(ChannelCorrectionTest, DarkPixelsNextToRibbonRuns) {
  const ChannelCase& c = GetParam();
  ImageJob job = ColourJob(0, c.farbkanal, 1);
  job.settings.wGrafikFilter = 0;
  EXPECT_EQ(CopyRows(job, c.rows), c.expected);
}

// One-letter aliases keep each row of the table on one line.
constexpr COLORREF W = kWhite, R = kRed, B = kBlack;

// Level 1: white, three red, white, then black turns that black into 2. Two red pixels, or a run
// starting in column 0, leave it 1. Level 4: after white and three red, the first black stays 1
// and following blacks become 2 unless white ends the run. Between two blacks and four reds, the
// second black becomes 2. Level 2: two red pixels above a black make it 2, while one does not.
// Level 3 also turns blacks above two reds into 2 and whitens a lone red pixel, which level 2
// keeps.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChannelCorrectionTest,
    ::testing::Values(ChannelCase{.name = "HorizontalRunMakesDarkRibbon",
                                  .farbkanal = 1,
                                  .rows = {{W, R, R, R, W, B}},
                                  .expected = {{255, 2, 2, 2, 255, 2}}},
                      ChannelCase{.name = "HorizontalTwoAreNoRun",
                                  .farbkanal = 1,
                                  .rows = {{W, R, R, W, W, B}},
                                  .expected = {{255, 2, 2, 255, 255, 1}}},
                      ChannelCase{.name = "HorizontalRunFromColumn0DoesNotCount",
                                  .farbkanal = 1,
                                  .rows = {{R, R, R, W, W, B}},
                                  .expected = {{2, 2, 2, 255, 255, 1}}},
                      ChannelCase{.name = "Horizontal4NeedsNoWhiteAfter",
                                  .farbkanal = 4,
                                  .rows = {{W, R, R, R, B, B, W}},
                                  .expected = {{255, 2, 2, 2, 1, 1, 255}}},
                      ChannelCase{.name = "Horizontal4",
                                  .farbkanal = 4,
                                  .rows = {{W, R, R, R, B, B, B}},
                                  .expected = {{255, 2, 2, 2, 1, 2, 2}}},
                      ChannelCase{.name = "Horizontal4FillsBetweenRuns",
                                  .farbkanal = 4,
                                  .rows = {{W, W, W, W, W, B, B, R, R, R, R}},
                                  .expected = {{255, 255, 255, 255, 255, 1, 2, 2, 2, 2, 2}}},
                      ChannelCase{.name = "VerticalRunAbove",
                                  .farbkanal = 2,
                                  .rows = {{R}, {R}, {B}},
                                  .expected = {{2}, {2}, {2}}},
                      ChannelCase{.name = "VerticalOneAboveIsNoRun",
                                  .farbkanal = 2,
                                  .rows = {{W}, {R}, {B}},
                                  .expected = {{255}, {2}, {1}}},
                      ChannelCase{.name = "Vertical3ColoursDarkAbove",
                                  .farbkanal = 3,
                                  .rows = {{B}, {B}, {R}, {R}},
                                  .expected = {{2}, {2}, {2}, {2}}},
                      ChannelCase{.name = "Vertical3WhitensALoneRibbonPixel",
                                  .farbkanal = 3,
                                  .rows = {{R}, {W}, {W}, {W}},
                                  .expected = {{255}, {255}, {255}, {255}}},
                      ChannelCase{.name = "Vertical2KeepsALoneRibbonPixel",
                                  .farbkanal = 2,
                                  .rows = {{R}, {W}, {W}, {W}},
                                  .expected = {{2}, {255}, {255}, {255}}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row of a one-bit conversion. expectedByte holds the first eight pixels, leftmost in the high
// bit, with 0 for printed and 1 for white or padding. printedColour is palette entry 0, and entry
// 1 is white.
struct OneBitCase {
  const char* name;
  std::vector<COLORREF> row;
  BOOL colourPass;
  bool colourPrinter;
  WORD farbband;
  DWORD ownColour;
  BYTE expectedByte;  // the row's first byte, padding bits 1
  COLORREF printedColour;
};

class OneBitTest : public ::testing::TestWithParam<OneBitCase> {};

// Converts in place to 1 bit and checks the depth and the first byte. It then compares what
// SetPaletteEntry returns for entries 0 and 1 against the printed colour and white.
TEST_P(OneBitTest, OnlyTheExactPrintedColourPrints) {
  const OneBitCase& c = GetParam();
  ImageJob job;
  job.settings.bColourPrinter = c.colourPrinter;
  job.settings.wFarbband = c.farbband;
  job.settings.dwRGBColorOwn1 = c.ownColour;
  auto page = Bitmap24({c.row});
  ASSERT_TRUE(page->ConvertToXBit(job, 1, nullptr, c.colourPass, nullptr));
  EXPECT_EQ(page->Bpp, 1);
  EXPECT_EQ(page->Buffer[0], c.expectedByte);
  EXPECT_EQ(page->SetPaletteEntry(0, 0), c.printedColour);
  EXPECT_EQ(page->SetPaletteEntry(1, 0), kWhite);
}

// Traces: black, white, RGB(1,1,1), black gives 0110 1111 = 0x6F, so a colour one step from black
// does not print. In the yellow pass, only exact yellow prints (0x7F), and black and yellow+1 stay
// white. On a monochrome printer the same pass prints black instead (0xBF). With farbband 7 black
// prints. In NineWide the ninth pixel falls into the second byte.
INSTANTIATE_TEST_SUITE_P(Colours, OneBitTest,
                         ::testing::Values(OneBitCase{.name = "Black",
                                                      .row = {B, W, RGB(1, 1, 1), B},
                                                      .colourPass = FALSE,
                                                      .colourPrinter = false,
                                                      .farbband = 0,
                                                      .ownColour = 0,
                                                      .expectedByte = 0x6F,
                                                      .printedColour = kBlack},
                                           OneBitCase{
                                               .name = "YellowPass",
                                               .row = {RGB(255, 242, 0), B, RGB(255, 242, 1)},
                                               .colourPass = TRUE,
                                               .colourPrinter = true,
                                               .farbband = 2,
                                               .ownColour = 0,
                                               .expectedByte = 0x7F,
                                               .printedColour = RGB(255, 242, 0)},
                                           OneBitCase{.name = "PassOnMonochromePrinterIsBlack",
                                                      .row = {RGB(255, 242, 0), B},
                                                      .colourPass = TRUE,
                                                      .colourPrinter = false,
                                                      .farbband = 2,
                                                      .ownColour = 0,
                                                      .expectedByte = 0xBF,
                                                      .printedColour = kBlack},
                                           OneBitCase{.name = "OwnColour",
                                                      .row = {RGB(1, 2, 3), B},
                                                      .colourPass = TRUE,
                                                      .colourPrinter = true,
                                                      .farbband = 6,
                                                      .ownColour = 0xAA030201,
                                                      .expectedByte = 0x7F,
                                                      .printedColour = RGB(1, 2, 3)},
                                           OneBitCase{.name = "NoRibbonPrintsBlack",
                                                      .row = {B, R},
                                                      .colourPass = TRUE,
                                                      .colourPrinter = true,
                                                      .farbband = 7,
                                                      .ownColour = 0,
                                                      .expectedByte = 0x7F,
                                                      .printedColour = kBlack},
                                           OneBitCase{.name = "NineWide",
                                                      .row = {B, W, W, W, W, W, W, W, B},
                                                      .colourPass = FALSE,
                                                      .colourPrinter = false,
                                                      .farbband = 0,
                                                      .ownColour = 0,
                                                      .expectedByte = 0x7F,
                                                      .printedColour = kBlack}),
                         [](const auto& info) { return std::string(info.param.name); });

// Grey palette: indexes 0, 255, 128, 0, 0, 0, 0, 0 give 0110 0000 = 0x60, so only index 0 prints.
// The page below copies 256 colour entries into its own array, so ColourPalette must supply at
// least that many. In the colour pass with ribbon 1, indexes 2, 255, 2, 1 give 0101 1111 = 0x5F:
// only ribbon index 2 prints, and dark 1 does not.
TEST(OneBitTest, AnEightBitPageAndAColourCopyByTheirPalettes) {
  ImageJob job;
  auto grey = imagetest::Bitmap8({{0, 255, 128, 0, 0, 0, 0, 0, 1, 0}}, imagetest::GreyPalette());
  ASSERT_TRUE(grey->ConvertToXBit(job, 1, nullptr, FALSE, nullptr));
  EXPECT_EQ(grey->Buffer[0], 0x60);
  EXPECT_EQ(grey->Buffer[1], 0xBF);  // pixel 8 (grey 1) white, pixel 9 printed, padding bits 1
  job.settings.bColourPrinter = TRUE;
  job.settings.wFarbband = 1;
  RGBQUAD sixColours[256];
  std::memcpy(sixColours, imagetest::ColourPalette(), sizeof sixColours);
  auto copy = imagetest::Bitmap8({{2, 255, 2, 1}}, sixColours);
  ASSERT_TRUE(copy->ConvertToXBit(job, 1, nullptr, TRUE, nullptr));
  EXPECT_EQ(copy->Buffer[0], 0x5F);
}

// Asking for the page's own depth returns TRUE and keeps the same buffer pointer, so no new pixel
// memory is allocated.
TEST(ConvertToXBitTest, TheSameDepthChangesNothing) {
  ImageJob job;
  auto bits = imagetest::Bitmap1({"#."});
  BYTE* buffer = bits->Buffer;
  EXPECT_TRUE(bits->ConvertToXBit(job, 1, nullptr, FALSE, nullptr));
  EXPECT_EQ(bits->Buffer, buffer);
}

// Allocation failure is switched on only around the call, so the checks that follow run normally.
// For both target depths the page stays 24-bit with its pixels intact. Each failed conversion
// writes one log line, which makes two in total, and the exact text of the first is checked.
TEST(ConvertToXBitTest, WithoutMemoryItFailsWithAJobLogLineAndKeepsTheImage) {
  imagetest::RecordingLog log;
  for (LONG depth : {8, 1}) {
    ImageJob job;
    job.prgbq = imagetest::GreyPalette();
    job.pLog = &log;
    auto page = Bitmap24({{B, W}});
    FailHeapAllocationForTesting(1);
    EXPECT_FALSE(page->ConvertToXBit(job, depth, nullptr, FALSE, nullptr));
    FailHeapAllocationForTesting(0);
    EXPECT_EQ(page->Bpp, 24);
    EXPECT_EQ(page->GetPixel(0, 0), kBlack);
  }
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[0], "***  Error - not enough memory for the page image (ConvertToXBit) *** ");
}

// The page is constructed while allocation fails, so it has no pixels. Both depths return FALSE,
// and the page still has no pixels afterwards, so a failed conversion does not allocate a buffer
// for it.
TEST(ConvertToXBitTest, APageWithoutPixelsIsNotConverted) {
  ImageJob job;
  job.prgbq = imagetest::GreyPalette();
  FailHeapAllocationForTesting(1);
  Bitmap empty(4, 4, 24, nullptr, 0, BM_COPY);
  FailHeapAllocationForTesting(0);
  EXPECT_FALSE(empty.ConvertToXBit(job, 8, nullptr, FALSE, nullptr));
  EXPECT_FALSE(empty.ConvertToXBit(job, 1, nullptr, FALSE, nullptr));
  EXPECT_FALSE(empty.HasPixels());
}

}  // namespace
