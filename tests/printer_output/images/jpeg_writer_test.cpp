// The JPEG writer: the file's segments, and the picture read back by the system's JPEG decoder
// within the error that quantisation allows.
#include "printer_output/images/jpeg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "image_test_support.h"

namespace {

using namespace std::string_literals;

// dir is declared before bmp and jpg, so it is initialised first and both paths are built inside
// the temporary directory.
struct Files {
  explicit Files(const char* name) : dir(xjtest::MakeTempDir(name)) {}
  std::string dir;
  std::string bmp = dir + "/page-Resize.bmp";
  std::string jpg = dir + "/page-Resize.jpg";
  std::u16string BmpPath() const { return xjtest::HostFileAsPlatformPath(bmp); }
  std::u16string JpgPath() const { return xjtest::HostFileAsPlatformPath(jpg); }
};

// A smooth colour picture of width x height.
std::vector<std::vector<COLORREF>> Picture(int width, int height) {
  // Channels rise or fall linearly with integer division. For width 64 at x = 63, red is 40 + 9450
  // / 64 = 40 + 147 = 187. The colours stay well inside 0..255.
  std::vector<std::vector<COLORREF>> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      rows[y].push_back(
          RGB(40 + 150 * x / width, 30 + 180 * y / height, 200 - 100 * (x + y) / (width + height)));
    }
  }
  return rows;
}

// Encodes the picture and decodes the JPEG file; returns the largest and the mean channel error.
void RoundTrip(const std::vector<std::vector<COLORREF>>& picture, double* maxError,
               double* meanError) {
  // The static counter gives every call its own directory, jpeg1, jpeg2 and so on, so no round
  // trip reads another call's files.
  static int round = 0;
  Files files(("jpeg" + std::to_string(++round)).c_str());
  // SaveJpgFile takes a BMP path, so the picture is first written as a 24-bit BMP.
  ASSERT_EQ(imagetest::Bitmap24(picture)->Save(files.BmpPath().c_str()), kSaveOk);
  JpegEncoder encoder;
  ASSERT_TRUE(SaveJpgFile(encoder, files.BmpPath().c_str(), files.JpgPath().c_str()));
  imagetest::Decoded image;
  // jpegtopnm decodes the file independently of the encoder, and its size must match the picture
  // exactly.
  ASSERT_TRUE(imagetest::Decode("jpegtopnm", files.jpg, &image));
  ASSERT_EQ(image.height, static_cast<int>(picture.size()));
  ASSERT_EQ(image.width, static_cast<int>(picture[0].size()));
  double sum = 0;
  *maxError = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const COLORREF want = picture[y][x], got = image.At(x, y);
      // Shifts 0, 8 and 16 pick out the red, green and blue bytes of a COLORREF. The mean divides
      // by three channels per pixel.
      for (int shift : {0, 8, 16}) {
        const double e = std::abs(static_cast<int>((want >> shift) & 0xFF) -
                                  static_cast<int>((got >> shift) & 0xFF));
        *maxError = std::max(*maxError, e);
        sum += e;
      }
    }
  }
  *meanError = sum / (3.0 * image.width * image.height);
}

TEST(JpegWriterTest, TheDecoderGetsThePictureBackWithinTheQuantisationError) {
  // Quantisers of 3 to 25 on smooth colours: a few levels on average, never a large jump.
  double maxError = 0, meanError = 0;
  RoundTrip(Picture(64, 40), &maxError, &meanError);
  EXPECT_LE(meanError, 3.0);
  EXPECT_LE(maxError, 16.0);
}

// 10 x 5 and 17 x 1 need partial 8 x 8 blocks, and 1 x 9 is one pixel wide; only the largest error
// is bounded here.
TEST(JpegWriterTest, SizesThatAreNoMultipleOf8AndAOnePixelWideImage) {
  for (const auto& [width, height] : {std::pair<int, int>{10, 5}, {1, 9}, {17, 1}}) {
    double maxError = 0, meanError = 0;
    RoundTrip(Picture(width, height), &maxError, &meanError);
    EXPECT_LE(maxError, 16.0) << width << "x" << height;
  }
}

// Segment offsets are found by adding lengths: 20 + 134 = 154, 154 + 19 = 173, and 173 + 420 =
// 593. The scan header follows at 593.
TEST(JpegWriterTest, TheSegmentsOfTheFile) {
  Files files("segments");
  ASSERT_EQ(imagetest::Bitmap24(Picture(10, 5))->Save(files.BmpPath().c_str()), kSaveOk);
  JpegEncoder encoder;
  ASSERT_TRUE(SaveJpgFile(encoder, files.BmpPath().c_str(), files.JpgPath().c_str()));
  const std::string jpg = xjtest::ReadHostFile(files.jpg);
  // The file must be longer than the 609 bytes of fixed segments, so entropy-coded data lies
  // between the scan header and the last two bytes.
  ASSERT_GT(jpg.size(), 20u + 134 + 19 + 420 + 14 + 2);
  EXPECT_EQ(
      xjtest::HexDump(jpg.substr(0, 20)),
      xjtest::HexDump("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00"s));
  const std::string dqt = jpg.substr(20, 134);
  EXPECT_EQ(xjtest::HexDump(dqt.substr(0, 6)),
            xjtest::HexDump("\xff\xdb\x00\x84\x00\x04"s));  // 16 -> 4
  EXPECT_EQ(static_cast<BYTE>(dqt[4 + 64]), 25);            // 99 -> 25
  EXPECT_EQ(static_cast<BYTE>(dqt[5 + 64]), 1);             // chrominance table
  EXPECT_EQ(xjtest::HexDump(jpg.substr(154, 19)),
            xjtest::HexDump(
                "\xff\xc0\x00\x11\x08\x00\x05\x00\x0a\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01"s));
  EXPECT_EQ(xjtest::HexDump(jpg.substr(173, 5)), xjtest::HexDump("\xff\xc4\x01\xa2\x00"s));
  EXPECT_EQ(xjtest::HexDump(jpg.substr(173 + 420, 14)),
            xjtest::HexDump("\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00"s));
  EXPECT_EQ(xjtest::HexDump(jpg.substr(jpg.size() - 2)), xjtest::HexDump("\xff\xd9"s));
}

// A missing BMP, an 8-bit BMP and a failed first allocation each return false and leave no JPEG
// file behind.
TEST(JpegWriterTest, NoJpegFileFromAMissingOrEightBitBmpOrWithoutMemory) {
  Files files("failures");
  JpegEncoder encoder;
  EXPECT_FALSE(SaveJpgFile(encoder, files.BmpPath().c_str(), files.JpgPath().c_str()));
  EXPECT_FALSE(std::filesystem::exists(files.jpg));
  ASSERT_EQ(
      imagetest::Bitmap8({{1, 2, 3}}, imagetest::GreyPalette())->Save(files.BmpPath().c_str()),
      kSaveOk);
  EXPECT_FALSE(SaveJpgFile(encoder, files.BmpPath().c_str(), files.JpgPath().c_str()));
  EXPECT_FALSE(std::filesystem::exists(files.jpg));
  ASSERT_EQ(imagetest::Bitmap24(Picture(8, 8))->Save(files.BmpPath().c_str()), kSaveOk);
  FailHeapAllocationForTesting(1);
  EXPECT_FALSE(SaveJpgFile(encoder, files.BmpPath().c_str(), files.JpgPath().c_str()));
  FailHeapAllocationForTesting(0);
  EXPECT_FALSE(std::filesystem::exists(files.jpg));
  // After the failures the same encoder object still writes the file, so a failure leaves no state
  // that blocks the next call.
  EXPECT_TRUE(SaveJpgFile(encoder, files.BmpPath().c_str(),
                          files.JpgPath().c_str()));  // the encoder is reusable
}

}  // namespace
