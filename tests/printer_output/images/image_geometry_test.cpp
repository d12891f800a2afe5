// Rotation, scaling and the content test of a Bitmap.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "printer_output/images/bitmap.h"

namespace {

using imagetest::IndexRow;

// A 3 x 2 grey image: 1 2 3 / 4 5 6.
std::unique_ptr<Bitmap> Small() {
  return imagetest::Bitmap8({{1, 2, 3}, {4, 5, 6}}, imagetest::GreyPalette());
}

// A clockwise quarter turn makes the 3 x 2 image 2 x 3. Its row 0 is the first column read upward,
// {4, 1}. 450 degrees reduces to 90 and gives the same row. 270 gives the last column read
// downward, {3, 6}, and the palette survives the turn.
TEST(RotateTest, QuarterTurnsAreClockwiseAndReduceBy360) {
  ImageJob job;
  auto page = Small();
  ASSERT_TRUE(page->Rotate90(job));
  ASSERT_EQ(page->Width, 2);
  ASSERT_EQ(page->Height, 3);
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{4, 1}));
  EXPECT_EQ(IndexRow(*page, 2), (std::vector<int>{6, 3}));
  page = Small();
  ASSERT_TRUE(page->Rotate(job, 450.0f));
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{4, 1}));
  page = Small();
  ASSERT_TRUE(page->Rotate(job, 270.0f));
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{3, 6}));
  EXPECT_EQ(page->Palette[6].rgbRed, 6);
}

// A half turn keeps the size but swaps the two rows and reverses each one. The 24-bit case checks
// that colour pixels are reversed as well: the 2 x 1 image ends with the second pixel first.
TEST(RotateTest, HalfTurnPutsTheFirstStoredRowLastInReverse) {
  ImageJob job;
  auto page = Small();
  ASSERT_TRUE(page->Rotate(job, 180.0f));
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{6, 5, 4}));
  EXPECT_EQ(IndexRow(*page, 1), (std::vector<int>{3, 2, 1}));
  auto colour = imagetest::Bitmap24({{RGB(1, 0, 0), RGB(2, 0, 0)}});
  ASSERT_TRUE(colour->Rotate(job, 180.0f));
  EXPECT_EQ(colour->GetPixel(0, 0), RGB(2, 0, 0));
}

// An unchanged Buffer pointer shows that 0, 360 and 720 degrees return at once, with no new buffer
// and no copy.
TEST(RotateTest, NoAngleChangesNothing) {
  ImageJob job;
  for (FLOAT angle : {0.0f, 360.0f, 720.0f}) {
    auto page = Small();
    BYTE* buffer = page->Buffer;
    ASSERT_TRUE(page->Rotate(job, angle));
    EXPECT_EQ(page->Buffer, buffer);
  }
}

TEST(RotateTest, AFreeAngleMakesTheImageLarger) {
  ImageJob job;
  Bitmap page(100, 50, 8, nullptr, 0, BM_COPY);
  page.SetPalette(imagetest::GreyPalette());
  for (LONG y = 0; y < 50; ++y) {
    for (LONG x = 0; x < 100; ++x) page.SetPixelIndex(x, y, 0);
  }
  ASSERT_TRUE(page.Rotate(job, 30.0f));
  EXPECT_EQ(page.Width, 112);
  EXPECT_EQ(page.Height, 93);
  EXPECT_EQ(page.GetPixelIndex(0, 0), 255);  // a corner outside the turned image stays white
  EXPECT_EQ(page.GetPixelIndex(56, 46), 0);  // the middle is the image
  // 120 degrees is handled as 90 then 30, so the expected width is the bounding box of 112 x 93 at
  // that angle, with |cos 120| = 0.5 and sin 120 = 0.866.
  ASSERT_TRUE(page.Rotate(job, 120.0f));     // a quarter turn, then 30 degrees
  EXPECT_EQ(page.Width, Round_GraphicsUni(112 * 0.5 + 93 * 0.8660254));
}

// The first heap allocation fails for both the quarter turn and the free angle. Rotate returns
// false, leaves row 0 as it was, and writes one log line per failure, two in all.
TEST(RotateTest, WithoutMemoryTheImageStays) {
  ImageJob job;
  imagetest::RecordingLog log;
  job.pLog = &log;
  for (FLOAT angle : {90.0f, 30.0f}) {
    auto page = Small();
    FailHeapAllocationForTesting(1);
    EXPECT_FALSE(page->Rotate(job, angle));
    FailHeapAllocationForTesting(0);
    EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{1, 2, 3}));
  }
  EXPECT_EQ(log.lines.size(), 2u);
}

// Reducing the row 0, 100, 200, 255 to two samples gives 0 and 200. For the 101 x 51 image, the
// third flag keeps the requested width 51 and derives the height: 100 / 50 = 2, so 50 / 2 = 25.
// The fourth flag does the same for height, giving the tall image a width of 25.
TEST(ResizeTest, KeepsTheRatioAndInterpolates) {
  ImageJob job;
  auto page =
      imagetest::Bitmap8({{0, 100, 200, 255}, {0, 100, 200, 255}}, imagetest::GreyPalette());
  ASSERT_TRUE(page->Resize(job, 2, 2, FALSE, FALSE));
  EXPECT_EQ(IndexRow(*page, 0), (std::vector<int>{0, 200}));
  EXPECT_EQ(page->Palette[200].rgbBlue, 200);
  Bitmap wide(101, 51, 24, nullptr, 0, BM_COPY);
  ASSERT_TRUE(wide.Resize(job, 51, 99, TRUE, FALSE));
  EXPECT_EQ(wide.Width, 51);
  EXPECT_EQ(wide.Height, 25);  // (51 - 1) / ((101 - 1) / (51 - 1))
  Bitmap tall(51, 101, 24, nullptr, 0, BM_COPY);
  ASSERT_TRUE(tall.Resize(job, 99, 51, FALSE, TRUE));
  EXPECT_EQ(tall.Width, 25);
  EXPECT_EQ(tall.Height, 51);
}

// A target width of 1 is ignored, and so is any resize of a one-bit image; both keep their width.
TEST(ResizeTest, ToAWidthOf1OrAOneBitImageNothingChanges) {
  ImageJob job;
  auto page = Small();
  ASSERT_TRUE(page->Resize(job, 1, 10, FALSE, FALSE));
  EXPECT_EQ(page->Width, 3);
  auto bits = imagetest::Bitmap1({"#.#."});
  ASSERT_TRUE(bits->Resize(job, 2, 2, FALSE, FALSE));
  EXPECT_EQ(bits->Width, 4);
}

// A 32-pixel one-bit row is exactly 4 bytes, so there are no padding bytes. Uniform images,
// whether zeroed or fresh, report no content. One changed byte, or a row differing from the
// others, does.
TEST(CheckInhaltTest, ContentByTheBytesOfTheImage) {
  Bitmap black(32, 4, 1, nullptr, 0, BM_COPY);
  std::memset(black.Buffer, 0x00, black.DataSize);
  EXPECT_FALSE(black.CheckInhalt());  // all black without padding bytes counts as empty
  black.Buffer[7] = 0x55;
  EXPECT_TRUE(black.CheckInhalt());
  EXPECT_FALSE(Bitmap(32, 4, 1, nullptr, 0, BM_COPY).CheckInhalt());
  EXPECT_TRUE(imagetest::Bitmap1({std::string(32, '.'), std::string(32, '#'), std::string(32, '.')})
                  ->CheckInhalt());
}

}  // namespace
