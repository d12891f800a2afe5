// Drawing on in-memory surfaces: filled and framed rectangles, block transfers and the four
// stretching modes, with expected pixels typed from the rules; bitmap resources at screen depth
// and as DIB sections; objects that may not be deleted or selected twice; the drawing log of a
// window's DC.
#include <cstring>
#include <string>
#include <vector>

#include "drawing_ids.h"
#include "support/ui_fixture.h"

namespace {

using namespace std::string_view_literals;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGrey = RGB(128, 128, 128);

// The colour a letter of an expected picture stands for.
COLORREF ColorOf(char letter) {
  // Any letter not listed, including the '.' the pictures use for background, maps to white, so a
  // typo in an expected picture reads as white rather than failing.
  switch (letter) {
    case '#':
      return kBlack;
    case 'r':
      return kRed;
    case 'g':
      return kGreen;
    case 'b':
      return kBlue;
    case '+':
      return kGrey;
    default:
      return kWhite;
  }
}

// A 32-bit top-down DIB section selected into a memory DC; its pixels read back as COLORREF.
class Canvas {
 public:
  // Builds the DIB, then a memory DC with no reference device, and selects the DIB into it; if any
  // step fails, Ready() turns false and the tests stop before touching bits_.
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so row y starts y * width * 4 bytes into the
    // bits; with 32 bits per pixel every row is already DWORD-aligned and has no padding.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<BYTE*>(bits);
    dc_ = CreateCompatibleDC(nullptr);
    // The DC's original bitmap is kept so the destructor can put it back: a bitmap that is still
    // selected into a DC cannot be deleted.
    old_ = SelectObject(dc_, bitmap_);
  }
  // The order matters: deselect first, then delete the DC, then the bitmap, so DeleteObject never
  // meets a bitmap that is still selected.
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  // Copying would make two owners of the same DC and bitmap handles, and both destructors would
  // free them.
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Dc() const { return dc_; }
  // Each test checks this before drawing, since At and Put write through bits_ without any check
  // of their own.
  bool Ready() const { return bitmap_ != nullptr && bits_ != nullptr && old_ != nullptr; }

  // Coordinates are not range-checked; the caller keeps 0 <= x < width and 0 <= y < height. BI_RGB
  // stores each pixel as blue, green, red, unused, which is why the bytes are read in reverse to
  // build a COLORREF.
  COLORREF At(int x, int y) const {
    const BYTE* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
    return RGB(p[2], p[1], p[0]);
  }
  void Put(int x, int y, COLORREF color) {
    BYTE* p = bits_ + (static_cast<size_t>(y) * width_ + x) * 4;
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
  }
  // Rows of letters (ColorOf), top to bottom.
  void Paint(const std::vector<std::string>& rows) {
    for (int y = 0; y < height_; ++y) {
      // rows must hold at least height strings of at least width letters each, because no lengths
      // are checked.
      for (int x = 0; x < width_; ++x) Put(x, y, ColorOf(rows[y][x]));
    }
  }
  // Each pixel as "#RRGGBB", rows separated by " | ", for readable failures.
  std::string Describe() const {
    // The text has no leading mark: pixels are joined by a single space and rows by " | ". A
    // white, red, blue row gives "FFFFFF FF0000 0000FF". The 9-byte buffer fits the space, six hex
    // digits and the terminator.
    std::string out;
    for (int y = 0; y < height_; ++y) {
      if (y > 0) out += " | ";
      for (int x = 0; x < width_; ++x) {
        char text[9];
        const COLORREF c = At(x, y);
        std::snprintf(text, sizeof(text), "%s%02X%02X%02X", x > 0 ? " " : "", GetRValue(c),
                      GetGValue(c), GetBValue(c));
        out += text;
      }
    }
    return out;
  }

 private:
  int width_;
  int height_;
  HBITMAP bitmap_ = nullptr;
  BYTE* bits_ = nullptr;
  HDC dc_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// Gives the same layout as Canvas::Describe, so a drawn canvas and an expected list can be
// compared as strings. A " | " goes before every index that is a multiple of width, apart from
// index 0.
std::string Describe(const std::vector<COLORREF>& pixels, int width) {
  std::string out;
  for (size_t i = 0; i < pixels.size(); ++i) {
    if (i > 0) out += static_cast<int>(i) % width == 0 ? " | " : " ";
    char text[7];
    std::snprintf(text, sizeof(text), "%02X%02X%02X", GetRValue(pixels[i]), GetGValue(pixels[i]),
                  GetBValue(pixels[i]));
    out += text;
  }
  return out;
}

// The width is taken from the first row, so rows must not be empty and all rows must be the same
// length.
std::string Describe(const std::vector<std::string>& rows) {
  std::vector<COLORREF> pixels;
  for (const std::string& row : rows) {
    for (char letter : row) pixels.push_back(ColorOf(letter));
  }
  return Describe(pixels, static_cast<int>(rows[0].size()));
}

// ---------------------------------------------------------------------------
// Rectangles on a 4 x 4 white surface

enum class Shape { FillRect, FrameRect, Rectangle };

// pen is read only by the Rectangle shape; FillRect and FrameRect take only the brush.
struct ShapeCase {
  const char* name;
  Shape shape;
  RECT rect;
  int pen;    // stock pen for Rectangle, or -1 for a grey pen of width 1
  int brush;  // stock brush, or -1 for a grey brush
  std::vector<std::string> expected;
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, DrawsThePixelsOfTheRule) {
  const ShapeCase& c = GetParam();
  Canvas canvas(4, 4);
  ASSERT_TRUE(canvas.Ready());
  canvas.Paint({"....", "....", "....", "...."});
  // Both grey objects are created for every case, used or not, and deleted at the end of the test.
  const HPEN greyPen = CreatePen(PS_SOLID, 1, kGrey);
  const HBRUSH greyBrush = CreateSolidBrush(kGrey);
  const auto pen = c.pen < 0 ? greyPen : static_cast<HPEN>(GetStockObject(c.pen));
  const auto brush = c.brush < 0 ? greyBrush : static_cast<HBRUSH>(GetStockObject(c.brush));
  switch (c.shape) {
    case Shape::FillRect:
      // FillRect returns 1 even for the empty case, where left is greater than right and no pixel
      // changes.
      EXPECT_EQ(FillRect(canvas.Dc(), &c.rect, brush), 1);
      break;
    case Shape::FrameRect:
      EXPECT_EQ(FrameRect(canvas.Dc(), &c.rect, brush), 1);
      break;
    case Shape::Rectangle: {
      // Rectangle draws with the DC's selected pen and brush, so both are selected first and the
      // previous ones are restored afterwards. That lets the grey pen and brush be deleted at the
      // end.
      const HGDIOBJ oldPen = SelectObject(canvas.Dc(), pen);
      const HGDIOBJ oldBrush = SelectObject(canvas.Dc(), brush);
      EXPECT_TRUE(Rectangle(canvas.Dc(), c.rect.left, c.rect.top, c.rect.right, c.rect.bottom));
      SelectObject(canvas.Dc(), oldPen);
      SelectObject(canvas.Dc(), oldBrush);
      break;
    }
  }
  // Each pixel is checked on its own; the trace names it as "x,y" and the message shows the whole
  // surface.
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(canvas.At(x, y), ColorOf(c.expected[y][x])) << canvas.Describe();
    }
  }
  // These deletes succeed only because no grey object is still selected into the canvas DC.
  EXPECT_TRUE(DeleteObject(greyPen));
  EXPECT_TRUE(DeleteObject(greyBrush));
}

// The cases show the rules. Right and bottom edges are exclusive. A rectangle is cut at the
// surface edge, so {-2,2,2,9} covers x 0..1 and y 2..3. FrameRect draws a one-pixel border inside
// the rectangle. A null pen makes Rectangle fill one pixel less on the right and bottom, so
// {0,0,4,4} fills 0..2. Swapped corners {3,3,0,0} are put in order to {0,0,3,3}.
INSTANTIATE_TEST_SUITE_P(Rules, ShapeTest,
                         ::testing::Values(ShapeCase{.name = "FillRectRightAndBottomExclusive",
                                                     .shape = Shape::FillRect,
                                                     .rect = {1, 1, 3, 3},
                                                     .pen = BLACK_PEN,
                                                     .brush = BLACK_BRUSH,
                                                     .expected = {"....", ".##.", ".##.", "...."}},
                                           ShapeCase{.name = "FillRectCutAtTheSurface",
                                                     .shape = Shape::FillRect,
                                                     .rect = {-2, 2, 2, 9},
                                                     .pen = BLACK_PEN,
                                                     .brush = -1,
                                                     .expected = {"....", "....", "++..", "++.."}},
                                           ShapeCase{.name = "FillRectEmpty",
                                                     .shape = Shape::FillRect,
                                                     .rect = {3, 1, 1, 3},
                                                     .pen = BLACK_PEN,
                                                     .brush = BLACK_BRUSH,
                                                     .expected = {"....", "....", "....", "...."}},
                                           ShapeCase{.name = "FrameRectOnePixelInside",
                                                     .shape = Shape::FrameRect,
                                                     .rect = {0, 0, 4, 3},
                                                     .pen = BLACK_PEN,
                                                     .brush = BLACK_BRUSH,
                                                     .expected = {"####", "#..#", "####", "...."}},
                                           ShapeCase{.name = "RectangleOutlineAndFill",
                                                     .shape = Shape::Rectangle,
                                                     .rect = {0, 0, 4, 4},
                                                     .pen = BLACK_PEN,
                                                     .brush = -1,
                                                     .expected = {"####", "#++#", "#++#", "####"}},
                                           ShapeCase{.name = "RectangleGreyPenHollowBrush",
                                                     .shape = Shape::Rectangle,
                                                     .rect = {1, 0, 4, 3},
                                                     .pen = -1,
                                                     .brush = NULL_BRUSH,
                                                     .expected = {".+++", ".+.+", ".+++", "...."}},
                                           ShapeCase{.name = "RectangleNullPenFillsOnePixelLess",
                                                     .shape = Shape::Rectangle,
                                                     .rect = {0, 0, 4, 4},
                                                     .pen = NULL_PEN,
                                                     .brush = BLACK_BRUSH,
                                                     .expected = {"###.", "###.", "###.", "...."}},
                                           ShapeCase{.name = "RectangleCornersSwapped",
                                                     .shape = Shape::Rectangle,
                                                     .rect = {3, 3, 0, 0},
                                                     .pen = BLACK_PEN,
                                                     .brush = WHITE_BRUSH,
                                                     .expected = {"###.", "#.#.", "###.", "...."}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShapeTest, SystemColourAsBrush) {
  Canvas canvas(2, 1);
  ASSERT_TRUE(canvas.Ready());
  const RECT all{0, 0, 2, 1};
  const RECT left{0, 0, 1, 1};
  // A brush value of a COLOR_ index plus one stands for that system colour. The first call fills
  // both pixels with COLOR_BTNFACE, then the second repaints only the left one with
  // COLOR_GRAYTEXT, which is why the two pixels differ.
  EXPECT_EQ(FillRect(canvas.Dc(), &all, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1)), 1);
  EXPECT_EQ(FillRect(canvas.Dc(), &left, reinterpret_cast<HBRUSH>(COLOR_GRAYTEXT + 1)), 1);
  EXPECT_EQ(canvas.At(0, 0), RGB(109, 109, 109));
  EXPECT_EQ(canvas.At(1, 0), RGB(240, 240, 240));
  // A handle value that names no brush makes FillRect return 0.
  EXPECT_EQ(FillRect(canvas.Dc(), &all, reinterpret_cast<HBRUSH>(0x7777)), 0);
}

// ---------------------------------------------------------------------------
// StretchBlt

struct StretchCase {
  const char* name;
  int mode;
  int sourceSize;  // square
  std::vector<COLORREF> source;
  int destSize;
  std::vector<COLORREF> expected;
};

class StretchTest : public ::testing::TestWithParam<StretchCase> {};

// Each source is written pixel by pixel in row-major order, stretched once over the whole
// destination, and compared as text so a failure shows every pixel.
TEST_P(StretchTest, CombinesOrRepeatsSourcePixels) {
  const StretchCase& c = GetParam();
  Canvas source(c.sourceSize, c.sourceSize);
  Canvas dest(c.destSize, c.destSize);
  ASSERT_TRUE(source.Ready() && dest.Ready());
  for (int i = 0; i < c.sourceSize * c.sourceSize; ++i)
    source.Put(i % c.sourceSize, i / c.sourceSize, c.source[i]);
  // SetStretchBltMode returns the previous mode, and a fresh memory DC starts in BLACKONWHITE, so
  // every case expects that value back.
  EXPECT_EQ(SetStretchBltMode(dest.Dc(), c.mode), BLACKONWHITE);
  EXPECT_EQ(GetStretchBltMode(dest.Dc()), c.mode);
  EXPECT_TRUE(StretchBlt(dest.Dc(), 0, 0, c.destSize, c.destSize, source.Dc(), 0, 0, c.sourceSize,
                         c.sourceSize, SRCCOPY));
  std::vector<COLORREF> pixels;
  for (int y = 0; y < c.destSize; ++y) {
    for (int x = 0; x < c.destSize; ++x) pixels.push_back(dest.At(x, y));
  }
  EXPECT_EQ(Describe(pixels, c.destSize), Describe(c.expected, c.destSize));
}

// In the shrinking cases each destination pixel comes from a 2 x 2 source block. HALFTONE averages
// the block and rounds to the nearest value, so 241.25 becomes 241 and 63.75 becomes 64.
// BLACKONWHITE ANDs the channels: F00FFF with 3CFF0F gives 300F0F. WHITEONBLACK ORs them: 100000,
// 010000 and 002200 give 112200. COLORONCOLOR keeps source pixel 2x+1, the one under the mapped
// centre. When enlarging by two, both HALFTONE and BLACKONWHITE repeat each source pixel as a 2 x
// 2 block.
constexpr COLORREF Grey(int level) { return RGB(level, level, level); }

// The 4 x 4 sources fall into 2 x 2 blocks; each block gives one destination pixel.
INSTANTIATE_TEST_SUITE_P(
    Modes, StretchTest,
    ::testing::Values(
        StretchCase{.name = "HalftoneAveragesEachBlock",
                    .mode = HALFTONE,
                    .sourceSize = 4,
                    .source = {Grey(0), Grey(40), Grey(200), Grey(255),         //
                               Grey(80), Grey(120), Grey(255), Grey(255),       //
                               Grey(10), Grey(10), RGB(0, 0, 0), RGB(0, 0, 0),  //
                               Grey(10), Grey(11), RGB(0, 0, 0), RGB(255, 0, 100)},
                    .destSize = 2,
                    // (0+40+80+120)/4 = 60; (200+3*255)/4 = 241.25; 41/4 = 10.25;
                    // red 255/4 = 63.75, blue 100/4 = 25
                    .expected = {Grey(60), Grey(241), Grey(10), RGB(64, 0, 25)}},
        StretchCase{.name = "BlackOnWhiteAndsEachBlock",
                    .mode = BLACKONWHITE,
                    .sourceSize = 4,
                    .source = {kWhite, kWhite, kWhite, kRed,                                 //
                               kWhite, kBlack, kWhite, kWhite,                               //
                               RGB(0xF0, 0x0F, 0xFF), RGB(0x3C, 0xFF, 0x0F), kWhite, kBlue,  //
                               kWhite, kWhite, kGreen, kWhite},
                    .destSize = 2,
                    .expected = {kBlack, kRed, RGB(0x30, 0x0F, 0x0F), kBlack}},
        StretchCase{.name = "WhiteOnBlackOrsEachBlock",
                    .mode = WHITEONBLACK,
                    .sourceSize = 4,
                    .source = {kBlack, kBlack, kBlack, kRed,                      //
                               kBlack, kBlack, kBlue, kBlack,                     //
                               RGB(0x10, 0, 0), RGB(0x01, 0, 0), kBlack, kBlack,  //
                               kBlack, RGB(0, 0x22, 0), kBlack, kBlack},
                    .destSize = 2,
                    .expected = {kBlack, RGB(255, 0, 255), RGB(0x11, 0x22, 0), kBlack}},
        StretchCase{.name = "ColorOnColorKeepsThePixelUnderTheCentre",
                    .mode = COLORONCOLOR,
                    .sourceSize = 4,
                    .source = {kWhite, kWhite, kWhite, kWhite,  //
                               kWhite, kRed, kWhite, kGreen,    //
                               kWhite, kWhite, kWhite, kWhite,  //
                               kWhite, kBlue, kWhite, kBlack},
                    .destSize = 2,
                    .expected = {kRed, kGreen, kBlue, kBlack}},
        StretchCase{.name = "EnlargingRepeatsInHalftone",
                    .mode = HALFTONE,
                    .sourceSize = 2,
                    .source = {kRed, kGreen, kBlue, kBlack},
                    .destSize = 4,
                    .expected = {kRed, kRed, kGreen, kGreen,    //
                                 kRed, kRed, kGreen, kGreen,    //
                                 kBlue, kBlue, kBlack, kBlack,  //
                                 kBlue, kBlue, kBlack, kBlack}},
        StretchCase{.name = "EnlargingRepeatsInBlackOnWhite",
                    .mode = BLACKONWHITE,
                    .sourceSize = 2,
                    .source = {kRed, kWhite, kWhite, kBlack},
                    .destSize = 4,
                    .expected = {kRed, kRed, kWhite, kWhite,      //
                                 kRed, kRed, kWhite, kWhite,      //
                                 kWhite, kWhite, kBlack, kBlack,  //
                                 kWhite, kWhite, kBlack, kBlack}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockTransferTest, CopiesAPartAndRefusesOtherOperations) {
  Canvas source(2, 2);
  Canvas dest(3, 1);
  ASSERT_TRUE(source.Ready() && dest.Ready());
  source.Paint({"rg", "b#"});
  dest.Paint({"..."});
  // This copies source row 1 ("b#") into destination x 1..2, so the white at x 0 stays.
  EXPECT_TRUE(BitBlt(dest.Dc(), 1, 0, 2, 1, source.Dc(), 0, 1, SRCCOPY));
  EXPECT_EQ(dest.Describe(), "FFFFFF 0000FF 000000");
  // The raster-operation code is written out here; the test shows this implementation refuses it
  // with ERROR_INVALID_PARAMETER.
  constexpr DWORD kSrcAnd = 0x008800C6;
  // The error is cleared first so that the expected code can only come from the refused BitBlt.
  SetLastError(0);
  EXPECT_FALSE(BitBlt(dest.Dc(), 0, 0, 1, 1, source.Dc(), 0, 0, kSrcAnd));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A zero destination width is refused. The unchanged description that follows shows that neither
  // refused call touched the destination.
  EXPECT_FALSE(StretchBlt(dest.Dc(), 0, 0, 0, 1, source.Dc(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_EQ(dest.Describe(), "FFFFFF 0000FF 000000");
}

// A transfer within one DC reads the source as it was before the transfer, also where the two
// rectangles overlap.
TEST(BlockTransferTest, OverlappingTransferWithinOneDcReadsThePixelsBefore) {
  Canvas canvas(4, 1);
  ASSERT_TRUE(canvas.Ready());
  canvas.Paint({"rgb#"});
  // A copy done pixel by pixel from left to right would give red four times; the expected red,
  // red, green, blue shows the source is read as it was before the transfer.
  EXPECT_TRUE(BitBlt(canvas.Dc(), 1, 0, 3, 1, canvas.Dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(canvas.Describe(), "FF0000 FF0000 00FF00 0000FF");
}

TEST(BlockTransferTest, BitmapAtScreenDepthCarriesItsPixels) {
  const HDC screen = GetDC(nullptr);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm;
  // The 0xbd fill makes any field GetObjectW leaves unwritten show up as a wrong value.
  std::memset(&bm, 0xbd, sizeof(bm));
  EXPECT_EQ(GetObjectW(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(BITMAP)));
  EXPECT_EQ(bm.bmWidth, 2);
  EXPECT_EQ(bm.bmHeight, 1);
  // Two pixels at 32 bits per pixel take 8 bytes per row. bmBits is null because a
  // device-compatible bitmap has no pixel memory the caller can reach.
  EXPECT_EQ(bm.bmWidthBytes, 8);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  const RECT right{1, 0, 2, 1};
  // Only the right pixel is filled. The left one reads back as black, which shows that a new
  // compatible bitmap starts black.
  FillRect(memory, &right, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Canvas dest(2, 1);
  // The destination starts red so the copy must overwrite both pixels for the expected text to
  // match.
  dest.Paint({"rr"});
  EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 2, 1, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.Describe(), "000000 FFFFFF");
  SelectObject(memory, old);
  DeleteDC(memory);
  EXPECT_TRUE(DeleteObject(bitmap));
  ReleaseDC(nullptr, screen);
}

// ---------------------------------------------------------------------------
// Objects

TEST(DrawingObjectTest, StockAndSelectedObjectsStay) {
  // Neither stock objects nor system colour brushes can be deleted; DeleteObject fails on both.
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
  // Index 3 gives no stock object here.
  EXPECT_EQ(GetStockObject(3), nullptr);

  Canvas canvas(1, 1);
  const HBRUSH brush = CreateSolidBrush(kRed);
  const HGDIOBJ old = SelectObject(canvas.Dc(), brush);
  // A new memory DC starts with the white stock brush selected, and SelectObject hands it back as
  // the previous brush.
  EXPECT_EQ(old, GetStockObject(WHITE_BRUSH));
  // A brush that is still selected cannot be deleted. Once it is deselected, the first delete
  // succeeds and a second delete fails because the handle is gone.
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(canvas.Dc(), old), brush);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));
}

TEST(DrawingObjectTest, BitmapLivesInOneMemoryDcAtATime) {
  const HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 1, 1);
  const HDC first = CreateCompatibleDC(nullptr);
  const HDC second = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(first, bitmap);
  ASSERT_NE(old, nullptr);
  // While the bitmap sits in the first DC, selecting it into a second memory DC or into the screen
  // DC fails and returns null.
  EXPECT_EQ(SelectObject(second, bitmap), nullptr);
  EXPECT_EQ(SelectObject(GetDC(nullptr), bitmap), nullptr);
  SelectObject(first, old);
  // After the first DC gets its old bitmap back, the same bitmap can be selected into the second
  // DC.
  EXPECT_NE(SelectObject(second, bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(first));
  EXPECT_TRUE(DeleteDC(second));
  // A DC from GetDC is refused by DeleteDC; it is given back with ReleaseDC.
  EXPECT_FALSE(DeleteDC(GetDC(nullptr)));
  // This delete succeeds although the bitmap was never deselected from the second DC, because
  // deleting that DC let go of it first.
  EXPECT_TRUE(DeleteObject(bitmap));
}

struct DescriptionCase {
  const char* name;
  int buffer;    // bytes offered; -1 for a null buffer
  int expected;  // GetObjectW's result
};

class PenDescriptionTest : public ::testing::TestWithParam<DescriptionCase> {};

// Each case passes a buffer size to GetObjectW and checks the return value, the LOGPEN fields when
// the whole structure fits, and that nothing was written past the returned count.
TEST_P(PenDescriptionTest, CopiesAtMostTheBuffer) {
  const DescriptionCase& c = GetParam();
  const HPEN pen = CreatePen(PS_SOLID, 3, kBlue);
  // Four spare bytes let the Large case offer 20 bytes, and let the byte after a full 16-byte copy
  // be checked for the 0xbd marker.
  BYTE buffer[sizeof(LOGPEN) + 4];
  std::memset(buffer, 0xbd, sizeof(buffer));
  // A negative size means a null buffer with size 0; GetObjectW then returns the size a LOGPEN
  // needs, 16 bytes, and writes nothing.
  EXPECT_EQ(GetObjectW(pen, c.buffer < 0 ? 0 : c.buffer, c.buffer < 0 ? nullptr : buffer),
            c.expected);
  // The fields are checked only when a whole LOGPEN was offered. The TooSmall case gets just the
  // first 8 bytes, and 8 is returned.
  if (c.buffer >= static_cast<int>(sizeof(LOGPEN))) {
    LOGPEN logPen;
    std::memcpy(&logPen, buffer, sizeof(logPen));
    EXPECT_EQ(logPen.lopnStyle, static_cast<UINT>(PS_SOLID));
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, kBlue);
  }
  // For the null-buffer case the buffer was never passed, so its byte 0 must still hold the
  // marker.
  const int written = c.buffer < 0 ? 0 : c.expected;
  EXPECT_EQ(buffer[written], 0xbd);
  DeleteObject(pen);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PenDescriptionTest,
                         ::testing::Values(DescriptionCase{"NullBufferGivesTheSize", -1, 16},
                                           DescriptionCase{"TooSmall", 8, 8},
                                           DescriptionCase{"Exact", 16, 16},
                                           DescriptionCase{"Large", 20, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Bitmap resources and the drawing log

class ResourceDrawingTest : public xjtest::UiTest {
 protected:
  // Points the fixture at the module holding the drawing fixtures; the tests load their bitmap and
  // dialog resources through module_.
  const char* ModulePath() const override { return XJ_TEST_DRAWING; }
};

TEST_F(ResourceDrawingTest, BitmapResourceComesAtScreenDepth) {
  const HBITMAP bitmap = LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_FIVE_COLORS));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmHeight, 2);
  // LoadBitmapW gives the bitmap at 32 bits per pixel, even though the stored resource is 8 bits
  // per pixel, as the DIB-section test shows.
  EXPECT_EQ(bm.bmBitsPixel, 32);

  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  Canvas dest(4, 2);
  EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 4, 2, memory, 0, 0, SRCCOPY));
  // The resource's pixels read back top row first: red, green, blue, black, then white, white,
  // black, red.
  EXPECT_EQ(dest.Describe(), Describe(std::vector<std::string>{"rgb#", "..#r"}));
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

TEST_F(ResourceDrawingTest, DibSectionKeepsTheResourceDepth) {
  const auto bitmap = static_cast<HBITMAP>(LoadImageW(module_, MAKEINTRESOURCEW(IDB_FIVE_COLORS),
                                                      IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION ds{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(ds), &ds), static_cast<int>(sizeof(ds)));
  // With LR_CREATEDIBSECTION the stored 8 bits per pixel are kept. Four one-byte pixels fill
  // exactly 4 bytes, a whole DWORD, so each row has no padding.
  EXPECT_EQ(ds.dsBm.bmBitsPixel, 8);
  EXPECT_EQ(ds.dsBm.bmWidthBytes, 4);
  EXPECT_EQ(ds.dsBmih.biHeight, 2);  // bottom-up, as stored
  ASSERT_NE(ds.dsBm.bmBits, nullptr);
  // The first stored row is the bottom one: white, white, black, red = entries 4, 4, 0, 1.
  const auto* bits = static_cast<const BYTE*>(ds.dsBm.bmBits);
  // The second four bytes are the top row, red, green, blue, black, as entries 1, 2, 3, 0.
  EXPECT_EQ(xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(bits), 8)),
            xjtest::HexDump("\x04\x04\x00\x01\x01\x02\x03\x00"sv));
  DeleteObject(bitmap);
}

TEST_F(ResourceDrawingTest, MissingBitmapGivesNothing) {
  SetLastError(0);
  // Fifty past the fixture's ID names no bitmap, so the load gives null and sets
  // ERROR_RESOURCE_NAME_NOT_FOUND.
  EXPECT_EQ(LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_FIVE_COLORS + 50)), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

// The dialog is created with no dialog procedure, and only calls that draw on its DC are expected
// in the log.
TEST_F(ResourceDrawingTest, DrawingOnAWindowIsLogged) {
  const HWND window =
      CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CANVAS), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  const HBITMAP bitmap = LoadBitmapW(module_, MAKEINTRESOURCEW(IDB_FIVE_COLORS));
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  const HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  // Events are cleared only after the window, bitmap and DC exist, so only the drawing calls below
  // remain under the "draw " prefix.
  xjsim::ui::ClearEvents();
  const RECT area{0, 0, 10, 5};
  FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetStretchBltMode(dc, HALFTONE);
  StretchBlt(dc, 20, 2, 6, 3, memory, 0, 0, 4, 2, SRCCOPY);
  BitBlt(dc, 1, 1, 2, 1, memory, 2, 0, SRCCOPY);
  // A fill on a memory DC leaves no "draw " event, which is why the expected list ends with the
  // BitBlt.
  FillRect(memory, &area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));  // not a window
  // The StretchBlt entry records the mode set just before it. The BitBlt entry records the source
  // origin 2,0 and the 2 x 1 size as part=2,0,2,1.
  EXPECT_EQ(EventsStartingWith("draw "),
            (std::vector<std::string>{
                "draw window=301 FillRect rect=0,0,10,5 brush=#FFFFFF",
                "draw window=301 StretchBlt dst=20,2,6,3 src=bitmap(res 300, 4x2) mode=HALFTONE",
                "draw window=301 BitBlt dst=1,1,2,1 src=bitmap(res 300, 4x2) part=2,0,2,1",
            }));
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  // A second release of the same DC returns 0.
  EXPECT_EQ(ReleaseDC(window, dc), 0);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  DestroyWindow(window);
}

// The picture of the resource, loaded from its .bmp file: at screen depth, with the same pixels,
// and named by its file in the drawing log.
TEST_F(ResourceDrawingTest, BitmapFileComesAtScreenDepthNamedInTheLog) {
  // The fixture's .bmp file is passed through a platform path that LoadImageW can open with
  // LR_LOADFROMFILE.
  const std::u16string path =
      xjtest::HostFileAsPlatformPath(std::string(XJ_TEST_DATA_DIR) + "/five_colors.bmp");
  const auto bitmap =
      static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(bitmap, nullptr) << GetLastError();
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(bitmap, sizeof(bm), &bm), static_cast<int>(sizeof(bm)));
  // Like the resource, the file loads at 32 bits per pixel, and the blit below shows it has the
  // same pixels.
  EXPECT_EQ(bm.bmBitsPixel, 32);
  const HWND window =
      CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CANVAS), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  const HDC memory = CreateCompatibleDC(nullptr);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  Canvas dest(4, 2);
  EXPECT_TRUE(BitBlt(dest.Dc(), 0, 0, 4, 2, memory, 0, 0, SRCCOPY));
  EXPECT_EQ(dest.Describe(), Describe(std::vector<std::string>{"rgb#", "..#r"}));
  const HDC dc = GetDC(window);
  // This DC was just fetched with GetDC and its mode was never set, so the logged mode is the
  // default BLACKONWHITE, and the source is named by its file instead of a resource.
  xjsim::ui::ClearEvents();
  EXPECT_TRUE(StretchBlt(dc, 0, 0, 8, 4, memory, 0, 0, 4, 2, SRCCOPY));
  EXPECT_EQ(EventsStartingWith("draw "),
            (std::vector<std::string>{"draw window=301 StretchBlt dst=0,0,8,4 src=bitmap(file "
                                      "five_colors.bmp, 4x2) mode=BLACKONWHITE"}));
  ReleaseDC(window, dc);
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
  DestroyWindow(window);
}

TEST_F(ResourceDrawingTest, PaintDcDrawsOnlyInTheUpdateRectangle) {
  const HWND window =
      CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CANVAS), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  const RECT all{0, 0, 4, 3};
  const HDC dc = GetDC(window);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // Validating the whole window throws away any pending update, so BeginPaint sees only the
  // rectangle invalidated next, and the white fill is not erased.
  ValidateRect(window, nullptr);
  const RECT update{1, 1, 3, 2};
  InvalidateRect(window, &update, FALSE);
  PAINTSTRUCT paint{};
  // rcPaint matches the invalidated rectangle. The paint DC is clipped to it, so filling the whole
  // 4 x 3 area turns black only x 1..2 of row 1.
  const HDC paintDc = BeginPaint(window, &paint);
  ASSERT_NE(paintDc, nullptr);
  EXPECT_EQ(paint.rcPaint.left, 1);
  EXPECT_EQ(paint.rcPaint.right, 3);
  EXPECT_EQ(FillRect(paintDc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_TRUE(EndPaint(window, &paint));
  Canvas copy(4, 3);
  EXPECT_TRUE(BitBlt(copy.Dc(), 0, 0, 4, 3, dc, 0, 0, SRCCOPY));
  // The result is read through the window DC taken before the paint, which is still held and shows
  // the whole client area.
  EXPECT_EQ(copy.Describe(), Describe(std::vector<std::string>{"....", ".##.", "...."}));
  ReleaseDC(window, dc);
  DestroyWindow(window);
}

// The default WM_ERASEBKGND of an update with erase takes away what was drawn there, so the
// window's background shows again; an update without erase keeps the drawing.
TEST_F(ResourceDrawingTest, ErasedUpdateShowsTheBackgroundAgain) {
  const HWND window =
      CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_CANVAS), nullptr, nullptr, 0);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT frame{};
  GetWindowRect(window, &frame);
  // The snapshot covers the whole window frame, so client coordinates are shifted by the client
  // origin's offset from the window's top-left corner.
  auto shown = [&](LONG x, LONG y) {
    return xjsim::ui::Snapshot(window).At(client.x - frame.left + x, client.y - frame.top + y);
  };
  const RECT all{0, 0, 8, 4};
  const HDC dc = GetDC(window);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(window, dc);
  // Validating after the black fill keeps a pending paint from erasing it before the first check.
  ValidateRect(window, nullptr);
  const COLORREF black = RGB(0, 0, 0);
  ASSERT_EQ(shown(1, 1), black);

  const RECT kept{0, 0, 2, 2};
  // With erase FALSE, UpdateWindow sends a paint without a background erase, so the black at 1,1
  // stays.
  InvalidateRect(window, &kept, FALSE);
  UpdateWindow(window);
  EXPECT_EQ(shown(1, 1), black) << "not erased";

  const RECT erased{0, 0, 2, 2};
  // With erase TRUE, the default background erase repaints the updated rectangle, while 3,3 lies
  // outside it and stays black.
  InvalidateRect(window, &erased, TRUE);
  UpdateWindow(window);
  EXPECT_NE(shown(1, 1), black) << "the background";
  EXPECT_EQ(shown(3, 3), black) << "outside the update";
  DestroyWindow(window);
}

}  // namespace
