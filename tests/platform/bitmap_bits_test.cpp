// Bitmaps and their pixels in the layout of device-independent bitmaps: .bmp files loaded at screen
// depth or as DIB sections, and GetDIBits / SetDIBits moving pixels between a bitmap and a buffer.
// Expected bytes are typed from the layout: rows padded to four bytes, blue-green-red order, the
// bottom row first for a positive height, indexes into the colour table at 8 bits and fewer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform.h"
#include "support/test_support.h"

namespace {

using namespace std::string_view_literals;

// RGBQUAD is stored blue, green, red, reserved, so red has its 0xFF in the third field.
constexpr RGBQUAD kBlackQuad{0x00, 0x00, 0x00, 0};
constexpr RGBQUAD kWhiteQuad{0xFF, 0xFF, 0xFF, 0};
constexpr RGBQUAD kRedQuad{0x00, 0x00, 0xFF, 0};
constexpr RGBQUAD kGreenQuad{0x00, 0xFF, 0x00, 0};
constexpr RGBQUAD kBlueQuad{0xFF, 0x00, 0x00, 0};

// Bytes from hex text; blanks are ignored ("0000FF 00").
std::string Bytes(std::string_view hex) {
  // Digits are collected in pairs and each pair becomes one byte; a single leftover digit at the
  // end is dropped. Anything that is neither a blank nor hex makes std::stoi throw.
  std::string out;
  std::string digits;
  for (char c : hex) {
    if (c == ' ') continue;
    digits += c;
    if (digits.size() == 2) {
      out += static_cast<char>(std::stoi(digits, nullptr, 16));
      digits.clear();
    }
  }
  return out;
}

template <typename T>
void Append(std::string& out, const T& value) {
  // Appends the raw bytes of the struct as they lie in memory; that is how BmpFile lays out the
  // headers in the file.
  out.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

// A .bmp file: file header, 40-byte info header, colour table, `gap` bytes, then the rows as they
// are stored (the first stored row is the bottom one when bottomUp).
std::string BmpFile(LONG width, LONG height, WORD bits, const std::vector<RGBQUAD>& table,
                    const std::string& storedRows, bool bottomUp = true, DWORD compression = BI_RGB,
                    DWORD gap = 0) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof(info);
  info.biWidth = width;
  // A negative height marks a top-down file; the caller must already have ordered storedRows to
  // match.
  info.biHeight = bottomUp ? height : -height;
  info.biPlanes = 1;
  info.biBitCount = bits;
  info.biCompression = compression;
  info.biClrUsed = static_cast<DWORD>(table.size());
  // The pixel offset counts both headers, 4 bytes per colour entry and the gap. In the gap test,
  // with five entries and a gap of 8, the pixels start 28 bytes after the info header.
  const DWORD bitsAt = static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(info) +
                                          table.size() * sizeof(RGBQUAD) + gap);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(bitsAt + storedRows.size());
  file.bfOffBits = bitsAt;
  std::string out;
  Append(out, file);
  Append(out, info);
  for (const RGBQUAD& quad : table) Append(out, quad);
  // The gap is filled with 0x55 rather than zeros, so a loader that ignored bfOffBits would read
  // these bytes as pixels and show the wrong colours.
  out.append(gap, '\x55');
  return out + storedRows;
}

void WritePlatformFile(const char16_t* path, const std::string& content) {
  const HANDLE file =
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // An ASSERT inside a void helper only returns from the helper; the calling test goes on and
  // fails later on the load.
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
  DWORD written = 0;
  ASSERT_TRUE(
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr));
  CloseHandle(file);
}

// The pixels of a bitmap as "RRGGBB RRGGBB | ...", rows top to bottom, read by a block transfer
// into a 32-bit top-down DIB section.
std::string PixelsOf(HBITMAP bitmap, int width, int height) {
  BITMAPINFO info{};
  // A negative height makes the canvas top-down, so pixel i lies in row i / width from the top;
  // each pixel is 4 bytes in blue, green, red order.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP canvas = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HDC from = CreateCompatibleDC(nullptr);
  const HDC to = CreateCompatibleDC(nullptr);
  const HGDIOBJ oldFrom = SelectObject(from, bitmap);
  const HGDIOBJ oldTo = SelectObject(to, canvas);
  const bool copied = BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY) != FALSE;
  // Both DCs get their old objects back before deletion, so the bitmap can afterwards be selected
  // elsewhere or deleted; it must not already be selected into another DC when passed in.
  SelectObject(from, oldFrom);
  SelectObject(to, oldTo);
  DeleteDC(from);
  DeleteDC(to);
  // If BitBlt fails the result is a marker no expected string can match, so the test fails with a
  // readable value.
  std::string out = copied ? "" : "<not copied>";
  const auto* p = static_cast<const BYTE*>(bits);
  for (int i = 0; copied && i < width * height; ++i, p += 4) {
    char text[12];
    // A " | " is put before the first pixel of each row after the first, and a blank between
    // pixels. The output is RRGGBB, so the bytes are printed in reverse order.
    std::snprintf(text, sizeof text, "%s%02X%02X%02X",
                  i == 0           ? ""
                  : i % width == 0 ? " | "
                                   : " ",
                  p[2], p[1], p[0]);
    out += text;
  }
  DeleteObject(canvas);
  return out;
}

// ---------------------------------------------------------------------------
// .bmp files

struct FileCase {
  const char* name;
  WORD bits;
  std::vector<RGBQUAD> table;
  std::string topRow;     // stored bytes of the top row, padded
  std::string bottomRow;  // and of the bottom row
  const char* pixels;     // what the 3 x 2 picture shows
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

// The 3 x 2 picture: red, green, blue over white, black, white.
constexpr const char* kColours = "FF0000 00FF00 0000FF | FFFFFF 000000 FFFFFF";

// Index 0 black, 1 red, 2 green, 3 blue, 4 white; the 4- and 8-bit rows index this table.
const std::vector<RGBQUAD> kTable = {kBlackQuad, kRedQuad, kGreenQuad, kBlueQuad, kWhiteQuad};

// Each stored row is padded to 4 bytes. At 24 bits that is 9 bytes plus 3 padding, with 0000FF
// meaning red in blue-green-red order. At 32 bits, 12 bytes need no padding.
const FileCase kFileCases[] = {
    // 1 bit: white, black, white over black, white, black; the leftmost pixel in the high bit.
    {"OneBit",
     1,
     {kBlackQuad, kWhiteQuad},
     Bytes("A0000000"),
     Bytes("40000000"),
     "FFFFFF 000000 FFFFFF | 000000 FFFFFF 000000"},
    // 4 bits: entries 1, 2, 3 over 4, 0, 4; the leftmost pixel in the high nibble.
    {"FourBits", 4, kTable, Bytes("12300000"), Bytes("40400000"), kColours},
    {"EightBits", 8, kTable, Bytes("01020300"), Bytes("04000400"), kColours},
    {"TwentyFourBits",
     24,
     {},
     Bytes("0000FF 00FF00 FF0000 000000"),
     Bytes("FFFFFF 000000 FFFFFF 000000"),
     kColours},
    {"ThirtyTwoBits",
     32,
     {},
     Bytes("0000FF00 00FF0000 FF000000"),
     Bytes("FFFFFF00 00000000 FFFFFF00"),
     kColours},
};

class BmpFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(BmpFileTest, LoadsAtScreenDepthBottomUpAndTopDown) {
  const FileCase& c = GetParam();
  for (const bool bottomUp : {true, false}) {
    SCOPED_TRACE(bottomUp ? "bottom-up" : "top-down");
    // The rows go into the file in stored order: bottom row first for bottom-up, top row first for
    // top-down. Both must give the same picture.
    const std::string rows = bottomUp ? c.bottomRow + c.topRow : c.topRow + c.bottomRow;
    WritePlatformFile(u"C:\\picture.bmp", BmpFile(3, 2, c.bits, c.table, rows, bottomUp));
    // Without LR_CREATEDIBSECTION, the file is converted to a device bitmap whose depth is checked
    // below.
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(nullptr, u"C:\\picture.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    ASSERT_NE(bitmap, nullptr) << GetLastError();
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmBitsPixel, 32) << "a bitmap from a file comes at screen depth";
    EXPECT_EQ(PixelsOf(bitmap, 3, 2), c.pixels);
    DeleteObject(bitmap);
  }
}

TEST_P(BmpFileTest, DibSectionKeepsTheFileDepthAndRows) {
  const FileCase& c = GetParam();
  WritePlatformFile(u"C:\\picture.bmp", BmpFile(3, 2, c.bits, c.table, c.bottomRow + c.topRow));
  const auto bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, u"C:\\picture.bmp", IMAGE_BITMAP, 0,
                                                      0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr) << GetLastError();
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
  EXPECT_EQ(ds.dsBm.bmBitsPixel, c.bits);
  ASSERT_NE(ds.dsBm.bmBits, nullptr);
  const auto* stored = static_cast<const char*>(ds.dsBm.bmBits);
  EXPECT_EQ(xjtest::HexDump(std::string_view(stored, 2 * c.topRow.size())),
            xjtest::HexDump(c.bottomRow + c.topRow));
  EXPECT_EQ(PixelsOf(bitmap, 3, 2), c.pixels);
  DeleteObject(bitmap);
}

INSTANTIATE_TEST_SUITE_P(Depths, BmpFileTest, ::testing::ValuesIn(kFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The pixels start where the file header says, not right after the colour table.
TEST(BmpFileGapTest, PixelsStartAtTheFileHeadersOffset) {
  // An 8-byte gap sits between the colour table and the pixels; the bottom row (white, black,
  // white) is stored first.
  WritePlatformFile(u"C:\\gap.bmp", BmpFile(3, 2, 8, kTable, Bytes("04000400") + Bytes("01020300"),
                                            true, BI_RGB, 8));
  const auto bitmap = static_cast<HBITMAP>(
      LoadImageW(nullptr, u"C:\\gap.bmp", IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr) << GetLastError();
  EXPECT_EQ(PixelsOf(bitmap, 3, 2), kColours);
  DeleteObject(bitmap);
}

struct BadFileCase {
  const char* name;
  std::string content;  // empty: no file written
  const char16_t* path;
  DWORD error;
};
void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }

class BadBmpFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadBmpFileTest, FailsWithThePlatformsError) {
  const BadFileCase& c = GetParam();
  // The missing-file cases use paths that are never written, so a C:\bad.bmp left by another case
  // cannot affect them.
  if (!c.content.empty()) WritePlatformFile(u"C:\\bad.bmp", c.content);
  SetLastError(0);
  EXPECT_EQ(LoadImageW(nullptr, c.path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
  EXPECT_EQ(GetLastError(), c.error);
}

// A valid 8-bit file that the cut-down cases shorten: CutShort loses the last 2 pixel bytes, and
// HeaderOnly keeps 20 bytes, which does not reach the end of the info header.
const std::string kGood = BmpFile(3, 2, 8, kTable, Bytes("04000400 01020300"));

INSTANTIATE_TEST_SUITE_P(
    Cases, BadBmpFileTest,
    ::testing::Values(
        BadFileCase{"Missing", "", u"C:\\nothing.bmp", ERROR_FILE_NOT_FOUND},
        BadFileCase{"MissingFolder", "", u"C:\\no\\nothing.bmp", ERROR_PATH_NOT_FOUND},
        BadFileCase{"NotABmp", "GIF89a" + std::string(60, '\0'), u"C:\\bad.bmp",
                    ERROR_INVALID_DATA},
        BadFileCase{"CutShort", kGood.substr(0, kGood.size() - 2), u"C:\\bad.bmp",
                    ERROR_INVALID_DATA},
        BadFileCase{"Compressed",
                    BmpFile(3, 2, 8, kTable, Bytes("04000400 01020300"), true, BI_RLE8),
                    u"C:\\bad.bmp", ERROR_INVALID_DATA},
        BadFileCase{"SixteenBits",
                    BmpFile(3, 2, 16, {}, Bytes("0000000000000000 0000000000000000")),
                    u"C:\\bad.bmp", ERROR_INVALID_DATA},
        BadFileCase{"HeaderOnly", kGood.substr(0, 20), u"C:\\bad.bmp", ERROR_INVALID_DATA}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// GetDIBits and SetDIBits

BITMAPINFOHEADER Header(LONG width, LONG height, WORD bits) {
  // Header fields in order: size, width, height, 1 plane, bit count, BI_RGB. Image size,
  // resolutions and colour counts are zero.
  return {sizeof(BITMAPINFOHEADER), width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
}

// A BITMAPINFO with room for 256 colours.
struct InfoWithTable {
  // The colour array follows the header directly, so the cast in Info() gives a BITMAPINFO whose
  // bmiColors has room for all 256 entries an 8-bit GetDIBits can write.
  BITMAPINFOHEADER header;
  RGBQUAD colors[256];
  BITMAPINFO* Info() { return reinterpret_cast<BITMAPINFO*>(this); }
};

// A 2 x 2 bitmap at screen depth: red, green over blue, white.
class DibBitsTest : public ::testing::Test {
 protected:
  // The bitmap stays selected into dc_ for the whole test and is only restored in TearDown.
  void SetUp() override {
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateCompatibleBitmap(dc_, 2, 2);
    old_ = SelectObject(dc_, bitmap_);
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                 RGB(255, 255, 255)};
    for (int i = 0; i < 4; ++i) {
      // Pixel i is the 1 x 1 rectangle at column i % 2 and row i / 2, so red and green lie on the
      // top row and blue and white below.
      const RECT pixel{i % 2, i / 2, i % 2 + 1, i / 2 + 1};
      const HBRUSH brush = CreateSolidBrush(colours[i]);
      FillRect(dc_, &pixel, brush);
      DeleteObject(brush);
    }
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }

  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

struct GetCase {
  const char* name;
  LONG height;  // of the buffer's header: positive bottom-up
  WORD bits;
  UINT start;
  UINT lines;
  int copied;
  std::string bytes;  // the buffer afterwards (it starts as 0xEE bytes)
};
void PrintTo(const GetCase& c, std::ostream* out) { *out << c.name; }

class GetDibBitsTest : public DibBitsTest, public ::testing::WithParamInterface<GetCase> {};

TEST_P(GetDibBitsTest, CopiesTheScanLinesInTheBuffersLayout) {
  const GetCase& c = GetParam();
  InfoWithTable info{};
  info.header = Header(2, c.height, c.bits);
  // The buffer starts as 0xEE, so the expected bytes also show what was written into row padding
  // (zeros) and what was left alone.
  std::string buffer(c.bytes.size(), '\xEE');
  EXPECT_EQ(GetDIBits(dc_, bitmap_, c.start, c.lines, buffer.data(), info.Info(), DIB_RGB_COLORS),
            c.copied);
  EXPECT_EQ(xjtest::HexDump(buffer), xjtest::HexDump(c.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GetDibBitsTest,
    ::testing::Values(
        GetCase{"TwentyFourBitsBottomUp", 2, 24, 0, 2, 2,
                Bytes("FF0000 FFFFFF 0000") + Bytes("0000FF 00FF00 0000")},
        GetCase{"TwentyFourBitsTopDown", -2, 24, 0, 2, 2,
                Bytes("0000FF 00FF00 0000") + Bytes("FF0000 FFFFFF 0000")},
        GetCase{"ThirtyTwoBitsBottomUp", 2, 32, 0, 2, 2,
                Bytes("FF000000 FFFFFF00") + Bytes("0000FF00 00FF0000")},
        // Scan line 1 of a bottom-up buffer is the top row; one line asked, one copied.
        GetCase{"SecondScanLineOnly", 2, 32, 1, 1, 1, Bytes("0000FF00 00FF0000")},
        // More lines asked than the bitmap has from the start on.
        GetCase{"LinesCutAtTheBitmap", 2, 32, 1, 5, 1, Bytes("0000FF00 00FF0000")},
        // Indexes of the colour cube (36 r + 6 g + b): blue 5, white 215, red 180, green 30.
        GetCase{"EightBitsIndexTheCube", 2, 8, 0, 2, 2, Bytes("05D70000 B41E0000")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DibBitsTest, EightBitsFillTheColourTable) {
  InfoWithTable info{};
  info.header = Header(2, 2, 8);
  BYTE buffer[8] = {};
  // Besides the indexes, the call fills the colour table with the cube entries the indexes refer
  // to.
  ASSERT_EQ(GetDIBits(dc_, bitmap_, 0, 2, buffer, info.Info(), DIB_RGB_COLORS), 2);
  const std::pair<int, RGBQUAD> entries[] = {
      {0, kBlackQuad}, {5, kBlueQuad}, {30, kGreenQuad}, {180, kRedQuad}, {215, kWhiteQuad}};
  for (const auto& [index, quad] : entries) {
    SCOPED_TRACE(index);
    EXPECT_EQ(info.colors[index].rgbRed, quad.rgbRed);
    EXPECT_EQ(info.colors[index].rgbGreen, quad.rgbGreen);
    EXPECT_EQ(info.colors[index].rgbBlue, quad.rgbBlue);
  }
  // Two rows of 2 one-byte indexes, each padded to 4 bytes, make 8.
  EXPECT_EQ(info.header.biSizeImage, 8u);
}

TEST_F(DibBitsTest, WithoutABufferOnlyTheHeaderIsFilled) {
  InfoWithTable info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);  // biBitCount 0: the bitmap's own form
  // With a null buffer nothing is copied, but the header takes the bitmap's own size and depth.
  // biSizeImage is 2 rows x 2 pixels x 4 bytes = 16.
  EXPECT_NE(GetDIBits(dc_, bitmap_, 0, 2, nullptr, info.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.header.biWidth, 2);
  EXPECT_EQ(info.header.biHeight, 2);
  EXPECT_EQ(info.header.biPlanes, 1);
  EXPECT_EQ(info.header.biBitCount, 32);
  EXPECT_EQ(info.header.biSizeImage, 16u);

  info.header = Header(3, 2, 24);  // rows of 9 bytes padded to 12
  EXPECT_NE(GetDIBits(dc_, bitmap_, 0, 2, nullptr, info.Info(), DIB_RGB_COLORS), 0);
  EXPECT_EQ(info.header.biSizeImage, 24u);
}

// An 8-bit picture through the preview's display palette: entry 0 black, 1 grey (208, 208, 208),
// 2 red (0xEF, 0x41, 0x36), 255 white.
InfoWithTable DisplayPalette() {
  InfoWithTable info{};
  info.header = Header(2, 2, 8);
  // biClrUsed 256 makes the whole table count. Entries not set stay zero, so entry 0 is black.
  // Each entry is stored blue, green, red, so entry 2 is red EF, green 41, blue 36.
  info.header.biClrUsed = 256;
  info.colors[1] = {208, 208, 208, 0};
  info.colors[2] = {0x36, 0x41, 0xEF, 0};
  info.colors[255] = kWhiteQuad;
  return info;
}

TEST_F(DibBitsTest, SetDibitsMapsIndexesThroughThePalette) {
  InfoWithTable info = DisplayPalette();
  // Bottom row 255, 0 shows white, black; top row 1, 2 shows grey D0D0D0 (208) and red EF4136.
  const std::string rows = Bytes("FF000000 01020000");  // bottom row first: white, black
  SelectObject(dc_, old_);                              // PixelsOf selects the bitmap itself
  EXPECT_EQ(SetDIBits(dc_, bitmap_, 0, 2, rows.data(), info.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(PixelsOf(bitmap_, 2, 2), "D0D0D0 EF4136 | FFFFFF 000000");
  // Selecting the bitmap again stores the DC's original object in old_, so TearDown still restores
  // it.
  old_ = SelectObject(dc_, bitmap_);
}

TEST_F(DibBitsTest, SetDibitsIntoAnEightBitSectionTakesItsNearestEntries) {
  InfoWithTable sectionInfo{};
  sectionInfo.header = Header(2, 2, 8);
  // The section's table has only three entries: black 0, white 1, red 2.
  sectionInfo.header.biClrUsed = 3;
  sectionInfo.colors[0] = kBlackQuad;
  sectionInfo.colors[1] = kWhiteQuad;
  sectionInfo.colors[2] = kRedQuad;
  void* bits = nullptr;
  const HBITMAP section =
      CreateDIBSection(dc_, sectionInfo.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  InfoWithTable info = DisplayPalette();
  const std::string rows = Bytes("FF000000 01020000");
  // Each source colour is matched to the nearest section entry: white becomes 1, black 0, grey 208
  // becomes 1 and EF4136 becomes 2. That gives bytes 01 00 and 01 02, each row padded to 4.
  EXPECT_EQ(SetDIBits(dc_, section, 0, 2, rows.data(), info.Info(), DIB_RGB_COLORS), 2);
  // Grey 208 is nearer white, the ribbon red nearer pure red.
  EXPECT_EQ(xjtest::HexDump(std::string_view(static_cast<const char*>(bits), 8)),
            xjtest::HexDump(Bytes("01000000 01020000")));
  DeleteObject(section);
}

TEST_F(DibBitsTest, PixelsSurviveAWayOutAndBack) {
  InfoWithTable info{};
  info.header = Header(2, 2, 24);
  // Two 24-bit rows of 6 bytes, each padded to 8, make 16; the same header then serves SetDIBits,
  // which must bring back the same four colours.
  std::string buffer(16, '\0');
  ASSERT_EQ(GetDIBits(dc_, bitmap_, 0, 2, buffer.data(), info.Info(), DIB_RGB_COLORS), 2);
  const HBITMAP copy = CreateCompatibleBitmap(dc_, 2, 2);
  EXPECT_EQ(SetDIBits(dc_, copy, 0, 2, buffer.data(), info.Info(), DIB_RGB_COLORS), 2);
  EXPECT_EQ(PixelsOf(copy, 2, 2), "FF0000 00FF00 | 0000FF FFFFFF");
  DeleteObject(copy);
}

struct RefusedCase {
  const char* name;
  // A false flag puts a brush handle in place of the DC or bitmap, so the call gets a valid handle
  // of the wrong type.
  bool validDc;
  bool validBitmap;
  BITMAPINFOHEADER header;
  UINT start;
  UINT usage;
  DWORD error;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class RefusedDibBitsTest : public DibBitsTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDibBitsTest, BothCallsAnswerZero) {
  const RefusedCase& c = GetParam();
  const HBRUSH brush = CreateSolidBrush(0);
  const HDC dc = c.validDc ? dc_ : reinterpret_cast<HDC>(brush);
  const HBITMAP bitmap = c.validBitmap ? bitmap_ : reinterpret_cast<HBITMAP>(brush);
  InfoWithTable info{};
  info.header = c.header;
  std::string buffer(64, '\0');
  SetLastError(0);
  // GetDIBits and SetDIBits must refuse each case in the same way, returning 0 and setting the
  // same error.
  EXPECT_EQ(GetDIBits(dc, bitmap, c.start, 2, buffer.data(), info.Info(), c.usage), 0);
  EXPECT_EQ(GetLastError(), c.error);
  SetLastError(0);
  EXPECT_EQ(SetDIBits(dc, bitmap, c.start, 2, buffer.data(), info.Info(), c.usage), 0);
  EXPECT_EQ(GetLastError(), c.error);
  DeleteObject(brush);
}

BITMAPINFOHEADER Compressed() {
  // An 8-bit header marked BI_RLE8, which both calls refuse.
  BITMAPINFOHEADER header = Header(2, 2, 8);
  header.biCompression = BI_RLE8;
  return header;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedDibBitsTest,
    ::testing::Values(
        RefusedCase{"NoDc", false, true, Header(2, 2, 32), 0, DIB_RGB_COLORS, ERROR_INVALID_HANDLE},
        RefusedCase{"NoBitmap", true, false, Header(2, 2, 32), 0, DIB_RGB_COLORS,
                    ERROR_INVALID_HANDLE},
        RefusedCase{"SixteenBits", true, true, Header(2, 2, 16), 0, DIB_RGB_COLORS,
                    ERROR_INVALID_PARAMETER},
        RefusedCase{"Compressed", true, true, Compressed(), 0, DIB_RGB_COLORS,
                    ERROR_INVALID_PARAMETER},
        RefusedCase{"PaletteIndexes", true, true, Header(2, 2, 32), 0, 1, ERROR_INVALID_PARAMETER},
        RefusedCase{"StartBeyondTheBitmap", true, true, Header(2, 2, 32), 2, DIB_RGB_COLORS,
                    ERROR_INVALID_PARAMETER}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
