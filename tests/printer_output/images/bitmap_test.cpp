// Bitmap: sizes and memory, source rows turned into BMP row order, pixel and palette access,
// copies, BMP files read back by the system's BMP decoder, and the shared rounding.
#include "printer_output/images/bitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "image_test_support.h"

namespace {

using imagetest::Decoded;

// Expected layout for one bitmap size. The pixel data offset is 14 bytes of file header, 40 of
// info header, and 4 bytes per palette entry. So 1 bit gives 54 + 2·4 = 62, 4 bits gives 54 + 16·4
// = 118 and 8 bits gives 54 + 256·4 = 1078, while 16, 24 and 32 bits have no palette and stay at
// 54.
struct SizeCase {
  const char* name;
  LONG width, height, bpp;
  // Row length in bytes, rounded up to a multiple of four. For example, 33 one-bit pixels need 5
  // bytes and pad to 8, and 5 pixels at 24 bits need 15 bytes and pad to 16.
  LONG scanLineSize;
  DWORD offBits;
};

class BitmapSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BitmapSizeTest, RowsArePaddedToFourBytesAndThePaletteFollowsTheHeaders) {
  const SizeCase& c = GetParam();
  Bitmap bitmap(c.width, c.height, c.bpp, nullptr, 0, BM_COPY);
  EXPECT_EQ(bitmap.ScanLineSize, c.scanLineSize);
  EXPECT_EQ(bitmap.DataSize, static_cast<DWORD>(c.scanLineSize * c.height));
  const BITMAPFILEHEADER header = bitmap.BMPHeader;  // packed: compare copies of its fields
  // 0x4D42 is the BMP signature "BM" read as a little-endian WORD.
  EXPECT_EQ(WORD{header.bfType}, 0x4D42);
  EXPECT_EQ(DWORD{header.bfOffBits}, c.offBits);
  // The file size covers headers, palette and padded rows, so the EightBit case expects 1078 + 8·2
  // = 1094.
  EXPECT_EQ(DWORD{header.bfSize}, c.offBits + bitmap.DataSize);
  EXPECT_EQ(bitmap.BMPInfoHeader.biSize, 40u);
  EXPECT_EQ(bitmap.BMPInfoHeader.biHeight, c.height);
  EXPECT_EQ(bitmap.BMPInfoHeader.biSizeImage, bitmap.DataSize);
}

// The lambda turns each case's name into the test name suffix, so a failure names the depth it
// came from.
INSTANTIATE_TEST_SUITE_P(Depths, BitmapSizeTest,
                         ::testing::Values(SizeCase{.name = "OneBitOnePixel",
                                                    .width = 1,
                                                    .height = 3,
                                                    .bpp = 1,
                                                    .scanLineSize = 4,
                                                    .offBits = 62},
                                           SizeCase{.name = "OneBit33",
                                                    .width = 33,
                                                    .height = 2,
                                                    .bpp = 1,
                                                    .scanLineSize = 8,
                                                    .offBits = 62},
                                           SizeCase{.name = "FourBit",
                                                    .width = 9,
                                                    .height = 1,
                                                    .bpp = 4,
                                                    .scanLineSize = 8,
                                                    .offBits = 118},
                                           SizeCase{.name = "EightBit",
                                                    .width = 5,
                                                    .height = 2,
                                                    .bpp = 8,
                                                    .scanLineSize = 8,
                                                    .offBits = 1078},
                                           SizeCase{.name = "Rgb555",
                                                    .width = 3,
                                                    .height = 1,
                                                    .bpp = 16,
                                                    .scanLineSize = 8,
                                                    .offBits = 54},
                                           SizeCase{.name = "TrueColourFive",
                                                    .width = 5,
                                                    .height = 4,
                                                    .bpp = 24,
                                                    .scanLineSize = 16,
                                                    .offBits = 54},
                                           SizeCase{.name = "ThirtyTwo",
                                                    .width = 3,
                                                    .height = 1,
                                                    .bpp = 32,
                                                    .scanLineSize = 12,
                                                    .offBits = 54}),
                         [](const auto& info) { return std::string(info.param.name); });

// Built without a source, a bitmap fills every pixel byte and the whole palette array with 0xFF.
// Every 8-bit pixel is then index 255, and every palette entry is white.
TEST(BitmapTest, ANewBitmapIsWhiteInPixelsAndPalette) {
  Bitmap bitmap(7, 3, 8, nullptr, 0, BM_COPY);
  ASSERT_TRUE(bitmap.HasPixels());
  for (DWORD i = 0; i < bitmap.DataSize; ++i) ASSERT_EQ(bitmap.Buffer[i], 0xFF) << i;
  const auto* palette = reinterpret_cast<const BYTE*>(bitmap.Palette);
  // sizeof covers the full palette array, not only the entries the depth uses, so unused entries
  // must be white too.
  for (size_t i = 0; i < sizeof bitmap.Palette; ++i) ASSERT_EQ(palette[i], 0xFF) << i;
}

TEST(BitmapTest, FlipPutsATopDownImageIntoBmpRowOrder) {
  // Three rows of 4 bytes, top row first: the top row becomes the last stored row.
  const BYTE source[12] = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3};
  // BM_FLIP reverses the row order: source row 0, the ones, lands in the last stored row, where
  // BMP keeps the top of the image.
  Bitmap flipped(4, 3, 8, source, sizeof source, BM_FLIP);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(flipped.Buffer), 12),
            std::string("\x03\x03\x03\x03\x02\x02\x02\x02\x01\x01\x01\x01", 12));
  EXPECT_EQ(flipped.GetPixelIndex(0, 0), 1);  // row 0 is the top
  // BM_COPY stores the source bytes in the order given.
  Bitmap copied(4, 3, 8, source, sizeof source, BM_COPY);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(copied.Buffer), 12),
            std::string(reinterpret_cast<const char*>(source), 12));
}

TEST(BitmapTest, FlipOfAShortSourceFillsTheBottomRowsAndLeavesTheTopWhite) {
  // 40 bytes fill only 10 of the 100 rows. After the flip they occupy top-first rows 90 to 99, and
  // rows 0 to 89 keep the white fill.
  std::vector<BYTE> source(10 * 4, 0x00);  // 10 rows of a 100-row, 4-byte-wide bitmap
  Bitmap bitmap(4, 100, 8, source.data(), static_cast<DWORD>(source.size()), BM_FLIP);
  for (LONG y = 0; y < 90; ++y) ASSERT_EQ(bitmap.GetPixelIndex(0, y), 0xFF) << y;
  for (LONG y = 90; y < 100; ++y) ASSERT_EQ(bitmap.GetPixelIndex(0, y), 0) << y;
}

TEST(BitmapTest, PixelAccessOutsideTheImageOrAtTheWrongDepth) {
  Bitmap grey(4, 2, 8, nullptr, 0, BM_COPY);
  Bitmap colour(4, 2, 24, nullptr, 0, BM_COPY);
  Bitmap bits(16, 1, 1, nullptr, 0, BM_COPY);
  // x = 4 equals the width, so it is one past the last column.
  EXPECT_EQ(grey.GetPixel(4, 0), kNoColour);
  EXPECT_EQ(grey.GetPixel(0, -1), kNoColour);
  // A 24-bit bitmap has no palette index, so index reads give -1.
  EXPECT_EQ(colour.GetPixelIndex(0, 0), -1);
  bits.SetPixelIndex(0, 0, 2);  // beyond the two colours in use: nothing changes
  EXPECT_EQ(bits.Buffer[0], 0xFF);
  // Index writes at a direct depth are ignored and leave the white fill in place.
  colour.SetPixelIndex(0, 0, 0);
  EXPECT_EQ(colour.Buffer[0], 0xFF);
  // Colour writes are ignored at 8 bits; the pixel keeps index 0xFF.
  grey.SetPixel(0, 0, RGB(1, 2, 3));
  EXPECT_EQ(grey.GetPixelIndex(0, 0), 0xFF);
}

TEST(BitmapTest, OneBitPixelsAreBitsFromTheHighBitAndFourBitPixelsNibbles) {
  Bitmap bits(16, 1, 1, nullptr, 0, BM_COPY);
  // One-bit pixel x is bit 7 - x%8 of byte x/8. Clearing pixel 0 turns 0xFF into 0x7F, and pixel 9
  // is bit 6 of byte 1, giving 0xBF.
  bits.SetPixelIndex(0, 0, 0);
  bits.SetPixelIndex(9, 0, 0);
  EXPECT_EQ(bits.Buffer[0], 0x7F);
  EXPECT_EQ(bits.Buffer[1], 0xBF);
  Bitmap nibbles(3, 1, 4, nullptr, 0, BM_COPY);
  // At 4 bits the left pixel is the high nibble, so indexes 3 and 0xA pack into 0x3A.
  nibbles.SetPixelIndex(0, 0, 0x3);
  nibbles.SetPixelIndex(1, 0, 0xA);
  EXPECT_EQ(nibbles.Buffer[0], 0x3A);
  EXPECT_EQ(nibbles.GetPixelIndex(1, 0), 0xA);
}

TEST(BitmapTest, ColoursRoundTripAtEachDirectDepth) {
  Bitmap rgb555(2, 1, 16, nullptr, 0, BM_COPY);
  // RGB555 keeps the top five bits of each channel: 0xFF→31, 0x80→16, 0x0F→1. Pixel 1 occupies
  // bytes 2–3, low byte first.
  rgb555.SetPixel(1, 0, RGB(0xFF, 0x80, 0x0F));
  EXPECT_EQ(rgb555.Buffer[2] | (rgb555.Buffer[3] << 8), (31 << 10) | (16 << 5) | 1);
  // Read back, each 5-bit value is shifted left by 3, so the three low bits are lost: 31→0xF8,
  // 16→0x80, 1→0x08.
  EXPECT_EQ(rgb555.GetPixel(1, 0), RGB(0xF8, 0x80, 0x08));
  for (LONG bpp : {24, 32}) {
    Bitmap direct(2, 2, bpp, nullptr, 0, BM_COPY);
    direct.SetPixel(1, 0, RGB(10, 20, 30));
    // Pixel x = 1 starts bpp/8 bytes into its row. Row y = 0 is the second stored row of two,
    // hence the added ScanLineSize.
    const BYTE* pixel =
        direct.Buffer + direct.ScanLineSize + (bpp / 8);  // the top row is stored last
    // Direct pixels are stored blue first, so byte 0 is blue 30 and byte 2 is red 10.
    EXPECT_EQ(pixel[0], 30);
    EXPECT_EQ(pixel[2], 10);
    EXPECT_EQ(direct.GetPixel(1, 0), RGB(10, 20, 30));
  }
}

TEST(BitmapTest, PaletteEntriesAndWholePalettes) {
  Bitmap bits(8, 1, 1, nullptr, 0, BM_COPY);
  // SetPaletteEntry returns the previous colour, which starts as white.
  EXPECT_EQ(bits.SetPaletteEntry(1, RGB(1, 2, 3)), RGB(255, 255, 255));
  EXPECT_EQ(bits.SetPaletteEntry(1, RGB(4, 5, 6)), RGB(1, 2, 3));
  // A 1-bit bitmap has only entries 0 and 1, so 2 and -1 are rejected with kNoColour.
  EXPECT_EQ(bits.SetPaletteEntry(2, RGB(0, 0, 0)), kNoColour);
  EXPECT_EQ(bits.SetPaletteEntry(-1, RGB(0, 0, 0)), kNoColour);
  // The fresh pixel bits are all 1, so pixel (0,0) uses entry 1, last set to (4,5,6).
  EXPECT_EQ(bits.GetPixel(0, 0), RGB(4, 5, 6));
  Bitmap colour(1, 1, 24, nullptr, 0, BM_COPY);
  // A 24-bit bitmap has no palette, so both the single-entry and the whole-palette setters refuse.
  EXPECT_EQ(colour.SetPaletteEntry(0, RGB(0, 0, 0)), kNoColour);
  EXPECT_FALSE(colour.SetPalette(imagetest::GreyPalette()));
  Bitmap grey(1, 1, 8, nullptr, 0, BM_COPY);
  EXPECT_TRUE(grey.SetPalette(imagetest::GreyPalette()));
  EXPECT_EQ(grey.Palette[77].rgbGreen, 77);
}

TEST(BitmapTest, CopyIsDeepAndAFailedCopyChangesNothing) {
  auto source = imagetest::Bitmap8({{1, 2, 3}, {4, 5, 6}}, imagetest::GreyPalette());
  Bitmap target(1, 1, 24, nullptr, 0, BM_COPY);
  // Copy takes over the source's size, depth, colour count, palette and pixels into a buffer of
  // its own.
  ASSERT_TRUE(target.Copy(*source));
  EXPECT_NE(target.Buffer, source->Buffer);
  EXPECT_EQ(target.Width, 3);
  EXPECT_EQ(target.Bpp, 8);
  EXPECT_EQ(target.Colors, 256);
  EXPECT_EQ(imagetest::IndexRow(target, 1), (std::vector<int>{4, 5, 6}));
  // Pixel (2,0) holds index 3, which the grey palette maps to (3,3,3).
  EXPECT_EQ(target.GetPixel(2, 0), RGB(3, 3, 3));

  Bitmap unchanged(2, 2, 24, nullptr, 0, BM_COPY);
  // The allocation failure is armed only around the one call and cleared with 0 before the checks.
  // The failed Copy must leave the 24-bit target as it was.
  FailHeapAllocationForTesting(1);
  EXPECT_FALSE(unchanged.Copy(*source));
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(unchanged.Bpp, 24);
  EXPECT_TRUE(unchanged.HasPixels());
}

TEST(BitmapTest, ABitmapWithoutMemoryIsEmptyAndNeverReadsAsBlack) {
  FailHeapAllocationForTesting(1);
  // With no pixel memory the bitmap keeps DataSize 0, and every reader reports no colour rather
  // than a real pixel.
  Bitmap bitmap(10, 10, 8, nullptr, 0, BM_COPY);
  FailHeapAllocationForTesting(0);
  EXPECT_FALSE(bitmap.HasPixels());
  EXPECT_EQ(bitmap.DataSize, 0u);
  EXPECT_EQ(bitmap.GetPixel(0, 0), kNoColour);
  EXPECT_EQ(bitmap.GetPixelIndex(0, 0), -1);
  // GetPixelIndex8 falls back to 0xFF, the white index of a fresh bitmap, rather than 0.
  EXPECT_EQ(bitmap.GetPixelIndex8(0, 0), 0xFF);
  EXPECT_FALSE(bitmap.CheckInhalt());
  // A zero or negative width gives no pixels, and so does a depth of 7.
  for (LONG w : {0, -1}) EXPECT_FALSE(Bitmap(w, 5, 8, nullptr, 0, BM_COPY).HasPixels());
  EXPECT_FALSE(Bitmap(5, 5, 7, nullptr, 0, BM_COPY).HasPixels());
}

TEST(BitmapTest, SaveWithoutPixelsOrToAMissingFolderFails) {
  const std::string dir = xjtest::MakeTempDir("save");
  Bitmap empty(0, 0, 8, nullptr, 0, BM_COPY);
  const std::u16string path = xjtest::HostFileAsPlatformPath(dir + "/empty.bmp");
  // A 0×0 bitmap fails with kSaveCannotOpen and creates no file at all.
  EXPECT_EQ(empty.Save(path.c_str()), kSaveCannotOpen);
  EXPECT_FALSE(std::filesystem::exists(dir + "/empty.bmp"));
  Bitmap bitmap(1, 1, 8, nullptr, 0, BM_COPY);
  const std::u16string missing = xjtest::HostFileAsPlatformPath(dir + "/no/such/folder.bmp");
  // A path through folders that do not exist fails with the same code.
  EXPECT_EQ(bitmap.Save(missing.c_str()), kSaveCannotOpen);
}

// Saves a bitmap and decodes the file with the system's BMP decoder.
Decoded SaveAndDecode(const Bitmap& bitmap, const char* name) {
  const std::string file = xjtest::MakeTempDir("bmp") + "/" + name;
  EXPECT_EQ(bitmap.Save(xjtest::HostFileAsPlatformPath(file).c_str()), kSaveOk);
  // The written file must match bfSize exactly: headers, palette and every padded row.
  EXPECT_EQ(std::filesystem::file_size(file), DWORD{bitmap.BMPHeader.bfSize});
  Decoded image;
  // Decode itself expects the decoder to exit with 0 and reports its error output otherwise.
  EXPECT_TRUE(imagetest::Decode("bmptopnm", file, &image));
  return image;
}

TEST(BitmapFileTest, TheBmpDecoderReadsBackEveryPixelAtEachDepth) {
  // The colours include values that are not multiples of 8, so a 24-bit round trip must keep every
  // bit.
  const std::vector<std::vector<COLORREF>> colours = {
      {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
      {RGB(1, 2, 3), RGB(250, 128, 7), RGB(255, 255, 255)}};
  const Decoded rgb = SaveAndDecode(*imagetest::Bitmap24(colours), "rgb.bmp");
  ASSERT_EQ(rgb.width, 3);
  ASSERT_EQ(rgb.height, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(rgb.At(x, y), colours[y][x]) << x << "," << y;
  }
  const std::vector<std::vector<BYTE>> levels = {{0, 50, 100, 150, 200}, {255, 1, 2, 3, 4}};
  const Decoded grey =
      SaveAndDecode(*imagetest::Bitmap8(levels, imagetest::GreyPalette()), "grey.bmp");
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(grey.At(x, y), RGB(levels[y][x], levels[y][x], levels[y][x]));
  }
  // Twelve one-bit pixels pad to a 4-byte row. Pixels marked '#' use index 0, which Bitmap1 sets
  // to black.
  const std::vector<std::string> dots = {"#..........#", ".#.#.#.#.#.#", "############"};
  const Decoded bits = SaveAndDecode(*imagetest::Bitmap1(dots), "bits.bmp");
  ASSERT_EQ(bits.width, 12);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 12; ++x) {
      EXPECT_EQ(bits.At(x, y), dots[y][x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255))
          << x << "," << y;
    }
  }
}

struct RoundCase {
  double value;
  INT expected;
};

TEST(RoundGraphicsUniTest, RoundsHalfUpWithinTheSixteenBitRange) {
  // Halves round up, so 2.5 gives 3. Results wrap modulo 65536: 65536 gives 0, and 65537.6 rounds
  // to 65538, which gives 2.
  const RoundCase cases[] = {{0.0, 0},         {1.49, 1},    {1.5, 2},    {2.5, 3},
                             {65535.0, 65535}, {65536.0, 0}, {65537.6, 2}};
  for (const RoundCase& c : cases) EXPECT_EQ(Round_GraphicsUni(c.value), c.expected) << c.value;
}

}  // namespace
