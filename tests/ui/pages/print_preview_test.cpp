// The print-quality preview of the quality and colour-print views: the picture loaded, processed
// with the current settings and fitted into the preview box; shown unprocessed first and processed
// on every later load; released and reloaded when the settings change, the page is left or the
// application comes back; the user's own picture chosen, loaded or refused; the magnifier under
// the mouse and its zoom.
#include "ui/pages/print/print_preview.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pages/print_view_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "support/test_support.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr int kModeList = 6220;
constexpr int kFilterList = 6221;
constexpr int kThreshold = 6112;

// The preview box at 96 dpi.
constexpr int kBoxLeft = 342;
constexpr int kBoxTop = 155;
constexpr int kBoxWidth = 150;
constexpr int kBoxHeight = 205;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRibbonRed = RGB(0xEF, 0x41, 0x36);
constexpr COLORREF kPartGrey = RGB(208, 208, 208);
constexpr COLORREF kFrameGrey = RGB(0x6E, 0x6E, 0x6E);

using PixelRule = std::function<COLORREF(int x, int y)>;

// Writes an uncompressed 24-bit bitmap file, bottom-up, its pixels from rule (x, y from the top
// left).
void WriteBitmapFile(const std::string& path, int width, int height, const PixelRule& rule) {
  // Each row is padded to a multiple of 4 bytes: width 40 gives 120 bytes, width 301 gives (903 +
  // 3) / 4 * 4 = 904.
  const int stride = (width * 3 + 3) / 4 * 4;
  // 54 bytes of headers (14 of file header, 40 of info header) come before the pixel rows.
  std::vector<BYTE> file(54 + static_cast<size_t>(stride) * height);
  auto put32 = [&](size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<BYTE>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  // The total file size at offset 2, then the pixel data's offset, the info header's size, width
  // and height; a positive height means bottom-up rows.
  put32(2, static_cast<DWORD>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<DWORD>(width));
  put32(22, static_cast<DWORD>(height));
  // One plane and 24 bits per pixel; the compression field at offset 30 stays zero, which means
  // uncompressed.
  file[26] = 1;
  file[28] = 24;
  put32(34, static_cast<DWORD>(stride * height));
  for (int y = 0; y < height; ++y) {
    // Rule row 0 is the top row, so it is written as the last row of the file.
    BYTE* row = &file[54 + static_cast<size_t>(height - 1 - y) * stride];
    for (int x = 0; x < width; ++x) {
      const COLORREF c = rule(x, y);
      // Pixels are stored blue, green, red.
      row[3 * x] = GetBValue(c);
      row[3 * x + 1] = GetGValue(c);
      row[3 * x + 2] = GetRValue(c);
    }
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  // A file that cannot be opened fails the test; the fatal assertion returns only from this
  // function, so callers go on.
  ASSERT_NE(out, nullptr);
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
}

// Four upright stripes of 10 pixels each: the colours given, left to right.
PixelRule Stripes(std::vector<COLORREF> colours) {
  // Each stripe is 10 pixels wide and the colours repeat modulo their count, so one colour fills
  // the picture and two colours alternate.
  return [colours](int x, int) { return colours[static_cast<size_t>(x / 10) % colours.size()]; };
}

// A bitmap's pixels read at 32 bits.
struct Pixels32 {
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> bytes;  // bottom-up rows, blue, green, red, unused

  COLORREF At(int x, int y) const {
    // Rows are bottom-up at 4 bytes per pixel with no padding, so top-left y is turned around the
    // same way as when writing.
    const BYTE* p = &bytes[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return RGB(p[2], p[1], p[0]);
  }
};

Pixels32 PixelsOf(HDC dc, HBITMAP bitmap) {
  BITMAP described{};
  // The bitmap's size is read first; it gives both the buffer size and the header for GetDIBits.
  EXPECT_GT(GetObjectW(bitmap, sizeof described, &described), 0);
  Pixels32 pixels{
      described.bmWidth, described.bmHeight,
      std::vector<BYTE>(static_cast<size_t>(described.bmWidth) * described.bmHeight * 4)};
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = described.bmWidth;
  // A positive height asks GetDIBits for bottom-up rows, which is what At reads.
  info.bmiHeader.biHeight = described.bmHeight;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  // GetDIBits returns the number of scan lines copied; anything else means the bytes are not all
  // valid.
  EXPECT_EQ(
      GetDIBits(dc, bitmap, 0, described.bmHeight, pixels.bytes.data(), &info, DIB_RGB_COLORS),
      described.bmHeight);
  return pixels;
}

class PreviewTest : public xjuitest::PrintViewTest {
 protected:
  void SetUp() override {
    // The fixture's setup must succeed before the devmode is filled in.
    ASSERT_NO_FATAL_FAILURE(PrintViewTest::SetUp());
    folder_ = xjtest::MakeTempDir("preview");
    // The devmode's document features are copied from the block so that both agree.
    devmode_.FixedData.dwDocFeatures = block_.dwDocFeatures;
    // A master unit of 300 picks one of the sample pictures; see SampleTest.
    devmode_.FixedData.wMasterUnit = 300;
    devmode_.wDruckmodus = 1;
    devmode_.wGrafikFilter = 1;
    // A wEmpfindlichkeit of 128 is the threshold the thresholding tests compare against.
    devmode_.wEmpfindlichkeit = 128;
    devmode_.wBrightnessContrast = 0;
  }

  // An own picture of width x height in the test's folder, chosen as the preview's picture.
  std::u16string UseOwnPicture(int width, int height, const PixelRule& rule,
                               const std::string& name = "own.bmp") {
    const std::string host = folder_ + "/" + name;
    WriteBitmapFile(host, width, height, rule);
    // The page gets the platform's form of the host path, and that form is returned for
    // comparisons.
    const std::u16string path = xjtest::HostFileAsPlatformPath(host);
    path.copy(block_.szEigenesBitmap, path.size());
    // The path is terminated after the copied characters, because std::u16string::copy writes no
    // terminator.
    block_.szEigenesBitmap[path.size()] = 0;
    return path;
  }

  void OpenView(int tab) {
    OpenPage();
    Click(tab);
  }
  // The page paints what is invalid, as the loop does when the user waits.
  void Paint() { UpdateWindow(page_); }
  // ">>": the preview loaded again with the settings as they are.
  void Refresh() {
    // The click marks the preview for reloading; only the paint after it loads the picture again.
    Click(IDC_PRINT_REFRESH_BUTTON);
    Paint();
  }

  // The pixels of the held picture (x, y from the top left).
  COLORREF PictureAt(int x, int y) const {
    // The held picture is read through the block's memory DC, so a picture must be loaded first.
    const Pixels32 pixels = PixelsOf(block_.hMemDC, block_.hBitmap);
    return pixels.At(x, y);
  }
  // The file dialog's event line, "" when none was opened.
  static std::string FileDialogEvent() {
    for (const std::string& event : xjsim::ui::Events()) {
      // rfind at position 0 tests for the prefix; the first matching event is returned.
      if (event.rfind("GetOpenFileNameW", 0) == 0) return event;
    }
    return "";
  }
  // What the page shows at a client point.
  COLORREF ShownAt(int x, int y) const { return xjsim::ui::Snapshot(page_).At(x, y); }

  std::string folder_;
};

// ---------------------------------------------------------------------------
// Loading and processing

TEST_F(PreviewTest, QualityViewShowsThePictureUnprocessedFirstThenThresholded) {
  // Four stripes of 10 pixels: black, dark grey, light grey, white.
  UseOwnPicture(40, 40, Stripes({kBlack, RGB(60, 60, 60), RGB(200, 200, 200), kWhite}));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  ASSERT_NE(block_.hMemDC, nullptr);
  EXPECT_EQ(PictureAt(15, 5), RGB(60, 60, 60)) << "first shown as it is";
  // After the first, unprocessed load the page sets bVorschauFiltern, so the next load is
  // processed.
  EXPECT_EQ(block_.bVorschauFiltern, 1u);

  Refresh();
  ASSERT_NE(block_.hMemDC, nullptr);
  EXPECT_EQ(PictureAt(5, 5), kBlack);
  EXPECT_EQ(PictureAt(15, 5), kBlack) << "brightness 61 lies below the threshold 128";
  EXPECT_EQ(PictureAt(25, 5), kWhite) << "brightness 204 lies above it";
  EXPECT_EQ(PictureAt(35, 5), kWhite);
}

TEST_F(PreviewTest, EachThresholdTypedShowsAtOnce) {
  // One grey level fills the picture, so any point shows the result.
  UseOwnPicture(40, 40, Stripes({RGB(100, 100, 100)}));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  Refresh();
  // Refresh gives the processed picture at the devmode's threshold 128 before the threshold is
  // typed.
  EXPECT_EQ(PictureAt(20, 20), kBlack) << "brightness 100 below 128";

  // The user types and waits: the page paints between the keys.
  Type(kThreshold, u"50");
  ASSERT_NE(block_.hMemDC, nullptr);
  // The typed threshold 50 is used at once, with no Refresh.
  EXPECT_EQ(PictureAt(20, 20), kWhite) << "brightness 100 above 50";
}

TEST_F(PreviewTest, PhotoModeDithersGreyIntoBlackAndWhiteDots) {
  // wDruckmodus 2 with wPhotoFilter 0 selects the photo method under test.
  devmode_.wDruckmodus = 2;
  devmode_.wPhotoFilter = 0;
  // A grey ramp across; a picture of one grey level all over has nothing to dither.
  UseOwnPicture(40, 40, [](int x, int) {
    // x from 0 to 39 gives grey levels 60 to 216.
    const BYTE level = static_cast<BYTE>(60 + 4 * x);
    return RGB(level, level, level);
  });
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  Refresh();
  int black = 0;
  int white = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const COLORREF c = PictureAt(x, y);
      black += c == kBlack;
      white += c == kWhite;
    }
  }
  // 40 x 40 pixels is 1600, so each pixel must be black or white.
  EXPECT_EQ(black + white, 1600) << "nothing but black and white";
  // Over 200 of each means both dots occur often enough to show real dithering, not a blank
  // picture.
  EXPECT_GT(black, 200);
  EXPECT_GT(white, 200);
}

TEST_F(PreviewTest, ColourViewSplitsOutTheRibbonColour) {
  devmode_.wFarbband = 1;
  // With wFarbband 1 the ribbon colour is split out; the tolerance of 10 limits how far a pixel
  // may be from the ribbon colour.
  devmode_.dwColorTolerance = 10;
  UseOwnPicture(40, 40, Stripes({kRibbonRed, kBlack, kWhite, kRibbonRed}));
  OpenView(IDC_PRINT_TAB_3);
  // IDC_PRINT_TAB_3 must show the colour view, or the checks below would test the wrong
  // processing.
  ASSERT_EQ(ShownPageGroup(page_), static_cast<DWORD>(kColourView));
  Paint();
  EXPECT_EQ(PictureAt(5, 5), kRibbonRed);
  EXPECT_EQ(PictureAt(15, 5), kBlack) << "first shown as it is";

  Refresh();
  EXPECT_EQ(PictureAt(5, 5), kRibbonRed) << "the ribbon's colour";
  // A black pixel is shown in kPartGrey after processing, not black.
  EXPECT_EQ(PictureAt(15, 5), kPartGrey) << "what the black head prints, in grey";
  EXPECT_EQ(PictureAt(25, 5), kWhite);
}

TEST_F(PreviewTest, PictureFitsTheBoxKeepingItsProportions) {
  struct FitCase {
    // The wanted drawn place packed in a RECT: right holds the width and bottom the height.
    int width, height;
    RECT drawn;  // left, top, width, height
  };
  const FitCase cases[] = {
      {150, 205, {kBoxLeft, kBoxTop, 150, 205}},      // the box's proportions fill it
      {300, 410, {kBoxLeft, kBoxTop, 150, 205}},      // at any size
      {300, 100, {kBoxLeft, kBoxTop + 77, 150, 50}},  // wide: 100 / 2 high, centred
      {100, 820, {kBoxLeft + 62, kBoxTop, 25, 205}},  // tall: 100 / 4 wide, centred
      {301, 100, {kBoxLeft, kBoxTop + 77, 150, 50}},  // 100 / 2.0066 = 49.8 rounds to 50
  };
  OpenView(IDC_PRINT_TAB_2);
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    UseOwnPicture(c.width, c.height, Stripes({kBlack}));
    // The held picture is dropped so that the next paint loads the new file and fits it again.
    FreePreview(page_, false);
    RECT all{0, 0, 800, 600};
    // The whole page is invalidated so that Paint really paints.
    InvalidateRect(page_, &all, TRUE);
    Paint();
    EXPECT_EQ(block_.iLinks, c.drawn.left);
    EXPECT_EQ(block_.iOben, c.drawn.top);
    EXPECT_EQ(block_.iBreite, c.drawn.right);
    EXPECT_EQ(block_.iHoehe, c.drawn.bottom);
    // The frame is drawn one pixel outside the fitted picture.
    EXPECT_EQ(ShownAt(block_.iLinks - 1, block_.iOben - 1), kFrameGrey) << "the frame";
    EXPECT_EQ(ShownAt(block_.iLinks + 2, block_.iOben + 2), kBlack) << "the picture";
  }
}

TEST_F(PreviewTest, PictureThatIsNoBitmapIsRefusedAndTriedAgain) {
  // A file named .bmp whose content is plain text.
  const std::string host = folder_ + "/notes.bmp";
  FILE* out = std::fopen(host.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fputs("no picture", out);
  std::fclose(out);
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  // No terminator is written here; the copy relies on the block's buffer beyond the path.
  path.copy(block_.szEigenesBitmap, path.size());
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  EXPECT_EQ(block_.hMemDC, nullptr) << "nothing held, nothing drawn";
  // With no picture held, a point inside the box and one 20 pixels left of it show the same
  // colour.
  EXPECT_EQ(ShownAt(kBoxLeft + 20, kBoxTop + 20), ShownAt(kBoxLeft - 20, kBoxTop + 20))
      << "the box stays as the page's ground";

  // The same path now holds a real bitmap; the earlier refusal is not kept, so the next load uses
  // the new file.
  WriteBitmapFile(host, 20, 20, Stripes({kBlack}));
  RECT all{0, 0, 800, 600};
  InvalidateRect(page_, &all, TRUE);
  Paint();
  EXPECT_NE(block_.hMemDC, nullptr) << "tried again at the next paint";
}

// An own picture that is no picture file is refused at once, as one that cannot be read.
class HostilePictureTest : public PreviewTest,
                           public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(HostilePictureTest, IsRefusedAtOnce) {
  const std::string host = folder_ + "/own.bmp";
  // GetParam gives the kind of hostile file written at the path.
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), host));
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  path.copy(block_.szEigenesBitmap, path.size());
  // AnswerWithin runs the load under a 20-second limit and returns no value when it does not
  // finish in time.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    OpenView(IDC_PRINT_TAB_2);
    Paint();
    return std::string(block_.hMemDC == nullptr ? "nothing held" : "a picture held");
  });
  // No value means the load hung or took too long.
  ASSERT_TRUE(answer.has_value()) << "the preview did not end";
  EXPECT_EQ(*answer, "nothing held");
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePictureTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);

// ---------------------------------------------------------------------------
// The sample pictures

struct SampleCase {
  const char* name;
  // The view passed to LoadOriginalBitmap.
  DWORD view;
  // The devmode's master unit; in the quality view it selects the sample resource.
  WORD masterUnit;
  WORD ribbon;
  // When false, LoadOriginalBitmap gets a null devmode.
  bool devmode;
  // The resource id expected for the sample, with its width and height.
  int id;
  int width, height;
};
// Makes gtest print only the case name in messages.
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

class SampleTest : public PreviewTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleTest, ChosenByResolutionOrRibbon) {
  const SampleCase& c = GetParam();
  devmode_.FixedData.wMasterUnit = c.masterUnit;
  devmode_.wFarbband = c.ribbon;
  OpenView(IDC_PRINT_TAB_2);
  // The held picture is dropped and the events cleared, so the load below and its drawing events
  // are the only ones recorded.
  FreePreview(page_, false);
  xjsim::ui::ClearEvents();
  const HDC dc = GetDC(page_);
  DWORD filter = 1;
  // The result packs the loaded picture's width into the high word and its height into the low
  // word.
  const DWORD size = LoadOriginalBitmap(page_, &block_, c.devmode ? &devmode_ : nullptr, module_,
                                        dc, &filter, c.view);
  ReleaseDC(page_, dc);
  EXPECT_EQ(HIWORD(size), c.width);
  EXPECT_EQ(LOWORD(size), c.height);
  const std::string source = "src=bitmap(res " + std::to_string(c.id) + ", " +
                             std::to_string(c.width) + "x" + std::to_string(c.height) + ")";
  bool drawn = false;
  for (const std::string& event : xjsim::ui::Events())
    drawn = drawn || (event.find("StretchBlt") != std::string::npos &&
                      event.find(source) != std::string::npos);
  EXPECT_TRUE(drawn) << source;
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleTest,
    ::testing::Values(SampleCase{"Quality300Dpi", kQualityView, 300, 0, true, 5610, 525, 664},
                      SampleCase{"Quality305Dpi", kQualityView, 305, 0, true, 5610, 525, 664},
                      SampleCase{"Quality203Dpi", kQualityView, 203, 0, true, 5611, 348, 440},
                      SampleCase{"Quality299Dpi", kQualityView, 299, 0, true, 5611, 348, 440},
                      SampleCase{"Quality306Dpi", kQualityView, 306, 0, true, 5612, 1032, 1310},
                      SampleCase{"Quality600Dpi", kQualityView, 600, 0, true, 5612, 1032, 1310},
                      SampleCase{"NoDevmode", kQualityView, 600, 0, false, 5610, 525, 664},
                      SampleCase{"ColourOff", kColourView, 600, 0, true, 5610, 525, 664},
                      SampleCase{"ColourRed", kColourView, 600, 1, true, 5614, 649, 649},
                      SampleCase{"ColourYellow", kColourView, 300, 2, true, 5615, 645, 645},
                      SampleCase{"ColourGreen", kColourView, 300, 3, true, 5616, 645, 645},
                      SampleCase{"ColourBlue", kColourView, 300, 4, true, 5616, 645, 645},
                      SampleCase{"ColourOrange", kColourView, 300, 5, true, 5614, 649, 649},
                      SampleCase{"ColourOwn", kColourView, 300, 6, true, 5610, 525, 664},
                      SampleCase{"ColourOffHead2", kColourView, 300, 7, true, 5610, 525, 664}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, ColourViewWithoutRibbonShowsTheSampleUnprocessed) {
  devmode_.wFarbband = 0;
  OpenView(IDC_PRINT_TAB_2);
  FreePreview(page_, false);
  const HDC dc = GetDC(page_);
  DWORD filter = 1;
  // The page is opened on the quality view, but the view passed in is kColourView; a zero result
  // would mean nothing was loaded.
  ASSERT_NE(LoadOriginalBitmap(page_, &block_, &devmode_, module_, dc, &filter, kColourView), 0u);
  ReleaseDC(page_, dc);
  // With wFarbband 0, filter stays 1 after the load, as it was before.
  EXPECT_EQ(filter, 1u);
  const auto sample = static_cast<HBITMAP>(
      LoadImageW(module_, MAKEINTRESOURCEW(5610), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
  ASSERT_NE(sample, nullptr);
  const HDC memory = CreateCompatibleDC(nullptr);
  // Equal bytes mean the held picture had no processing.
  EXPECT_EQ(PixelsOf(block_.hMemDC, block_.hBitmap).bytes, PixelsOf(memory, sample).bytes)
      << "as the resource holds it";
  DeleteDC(memory);
  DeleteObject(sample);
}

// ---------------------------------------------------------------------------
// Released and reloaded

TEST_F(PreviewTest, ReleasedWhenThePageIsLeftOrTheApplicationComesBack) {
  UseOwnPicture(40, 40, Stripes({kBlack}));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  ASSERT_NE(block_.hMemDC, nullptr);
  // Leaving the page frees the memory DC, the bitmap and the DIB.
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(block_.hMemDC, nullptr);
  EXPECT_EQ(block_.hBitmap, nullptr);
  EXPECT_EQ(block_.hDIB, nullptr);

  // Coming back to the page loads nothing by itself; the next paint does the load.
  Notify(PSN_SETACTIVE);
  Paint();
  ASSERT_NE(block_.hMemDC, nullptr);
  // An activation with wParam TRUE, the application coming back, also frees the picture.
  SendMessageW(page_, WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_EQ(block_.hMemDC, nullptr);
  Paint();
  EXPECT_NE(block_.hMemDC, nullptr) << "loaded again at the next paint";
}

// Every setting the picture shows loads it again, with the setting, at the next paint.
struct ChangeCase {
  const char* name;
  int tab;
  // How the setting is changed: picked from a list, typed, or turned with the wheel.
  enum { Pick, TypeText, Turn } kind;
  int id;
  // The list index to pick.
  int index;
  const char16_t* text;
  // Overall and Curve give 2 here; all other cases keep 1.
  WORD mode = 1;  // the brightness rows take values in photo mode
};
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

class ChangeTest : public PreviewTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeTest, LoadsThePictureAgain) {
  const ChangeCase& c = GetParam();
  // wFarbband 1 keeps the colour-view rows usable.
  devmode_.wFarbband = 1;
  devmode_.wDruckmodus = c.mode;
  // A 40 x 40 picture fits the box by its width, so every load puts iLinks at kBoxLeft and the top
  // 27 pixels down.
  UseOwnPicture(40, 40, Stripes({kBlack, kWhite}));
  OpenView(c.tab);
  Paint();
  ASSERT_NE(block_.hMemDC, nullptr);
  // A redraw keeps the stored place; only a load fits the picture anew.
  block_.iLinks = -1000;
  switch (c.kind) {
    case ChangeCase::Pick:
      Pick(c.id, c.index);
      break;
    case ChangeCase::TypeText:
      Type(c.id, c.text);
      break;
    case ChangeCase::Turn:
      // One notch up over the field, at (5, 5) inside it.
      WheelOver(c.id, 120, {5, 5});
      break;
  }
  Paint();
  EXPECT_EQ(block_.iLinks, kBoxLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ChangeTest,
    ::testing::Values(
        ChangeCase{"PrintMode", IDC_PRINT_TAB_2, ChangeCase::Pick, kModeList, 2, nullptr},
        ChangeCase{"Filter", IDC_PRINT_TAB_2, ChangeCase::Pick, kFilterList, 3, nullptr},
        ChangeCase{"Threshold", IDC_PRINT_TAB_2, ChangeCase::TypeText, kThreshold, 0, u"90"},
        ChangeCase{"ThresholdWheel", IDC_PRINT_TAB_2, ChangeCase::Turn, kThreshold, 0, nullptr},
        ChangeCase{"Overall", IDC_PRINT_TAB_2, ChangeCase::TypeText, 6113, 0, u"10", 2},
        ChangeCase{"Curve", IDC_PRINT_TAB_2, ChangeCase::TypeText, 6114, 0, u"10", 2},
        ChangeCase{"Contrast", IDC_PRINT_TAB_2, ChangeCase::TypeText, 6115, 0, u"10"},
        ChangeCase{"Ribbon", IDC_PRINT_TAB_3, ChangeCase::Pick, 6222, 2, nullptr},
        ChangeCase{"Tolerance", IDC_PRINT_TAB_3, ChangeCase::TypeText, 6111, 0, u"50"},
        ChangeCase{"Fringe", IDC_PRINT_TAB_3, ChangeCase::Pick, 6223, 1, nullptr},
        ChangeCase{"Channel", IDC_PRINT_TAB_3, ChangeCase::Pick, 6234, 1, nullptr},
        ChangeCase{"Optimisation", IDC_PRINT_TAB_3, ChangeCase::Pick, 6235, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, TabSwitchShowsThePictureUnprocessedAgain) {
  UseOwnPicture(40, 40, Stripes({RGB(60, 60, 60)}));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  Refresh();
  // Refresh gave the processed picture: grey 60 turns black at threshold 128.
  EXPECT_EQ(PictureAt(5, 5), kBlack);
  Click(IDC_PRINT_TAB_PARAMETERS);
  // Going to another tab and back resets the preview to unprocessed, so the next paint shows grey
  // 60 again.
  Click(IDC_PRINT_TAB_2);
  Paint();
  EXPECT_EQ(PictureAt(5, 5), RGB(60, 60, 60));
}

// ---------------------------------------------------------------------------
// The own picture

TEST_F(PreviewTest, OwnPictureChosenIsShownUnprocessedFirst) {
  // The name fits the dialog's pattern "Label*-OriginalImage.bmp" checked below.
  const std::string host = folder_ + "/Label 1-OriginalImage.bmp";
  WriteBitmapFile(host, 40, 40, Stripes({RGB(60, 60, 60)}));
  const std::u16string chosen = xjtest::HostFileAsPlatformPath(host);
  // An earlier own picture, whose folder the dialog must start in.
  const std::u16string earlier = UseOwnPicture(40, 40, Stripes({kWhite}), "earlier.bmp");
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  Refresh();
  // The preview is processing at this point, so the later unprocessed grey shows the reset that
  // choosing a file causes.
  ASSERT_EQ(block_.bVorschauFiltern, 1u);

  xjsim::ui::ClearEvents();
  xjsim::ui::Run(
      xjsim::ui::Script().Click(IDC_PRINT_OWN_BITMAP_BUTTON).Within(IDD_PRINT_PAGE).File(chosen));
  // The chosen path replaces szEigenesBitmap in the block.
  EXPECT_EQ(std::u16string(block_.szEigenesBitmap), chosen);
  // The event shows each backslash doubled.
  std::string dir;
  // The folder is everything before the last backslash of the earlier path.
  for (const char c : xjsim::ToUtf8(earlier.substr(0, earlier.rfind(u'\\'))))
    dir += c == '\\' ? std::string("\\\\") : std::string(1, c);
  // HoldsInOrder expects each of these pieces in the event, in this order.
  EXPECT_TRUE(xjtest::HoldsInOrder(
      FileDialogEvent(),
      {"GetOpenFileNameW owner=5117", "filter=\"Bitmap file  (*.bmp)|*.bmp|All (*.*)|*.*\"",
       "dir=\"" + dir + "\"", "file=\"Label*-OriginalImage.bmp\"", "ext=\"bmp\"",
       "title=\"Select a bitmap file ...\""}));
  Paint();
  ASSERT_NE(block_.hMemDC, nullptr);
  // The newly chosen picture is shown unprocessed, even though processing was on before.
  EXPECT_EQ(PictureAt(5, 5), RGB(60, 60, 60)) << "unprocessed first";
}

TEST_F(PreviewTest, OwnPictureDialogCancelledKeepsThePicture) {
  const std::u16string earlier = UseOwnPicture(40, 40, Stripes({kWhite}));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  xjsim::ui::Run(xjsim::ui::Script()
                     .Click(IDC_PRINT_OWN_BITMAP_BUTTON)
                     .Within(IDD_PRINT_PAGE)
                     .File(std::nullopt));
  EXPECT_EQ(std::u16string(block_.szEigenesBitmap), earlier);
  // Cancelling neither frees the held picture nor changes the path.
  EXPECT_NE(block_.hMemDC, nullptr) << "not freed";
}

TEST_F(PreviewTest, OwnPictureDialogStartsInTheLogFolder) {
  PRN_INTERFACE record{};
  const std::u16string logs = u"C:\\Logs\\Labels";
  // The record's szLogFilePath is filled; the rest of the record stays zeroed.
  logs.copy(record.szLogFilePath, logs.size());
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  // The record is stored as the binary PrinterInterface value under Label, where the page reads
  // it.
  SetData("Label", "PrinterInterface", REG_BINARY, std::vector<BYTE>(bytes, bytes + sizeof record));
  OpenView(IDC_PRINT_TAB_2);
  xjsim::ui::ClearEvents();
  xjsim::ui::Run(xjsim::ui::Script()
                     .Click(IDC_PRINT_OWN_BITMAP_BUTTON)
                     .Within(IDD_PRINT_PAGE)
                     .File(std::nullopt));
  // The event doubles each backslash, so C:\Logs\Labels shows as C:\\\\Logs\\\\Labels in this C++
  // literal.
  EXPECT_TRUE(xjtest::HoldsInOrder(FileDialogEvent(), {"dir=\"C:\\\\Logs\\\\Labels\""}));
}

// ---------------------------------------------------------------------------
// The magnifier

// A picture of the box's proportions, four times its size: white with one black block.
constexpr int kLargeWidth = 600;
// 600 x 820 is four times 150 x 205, so the picture fills the box at scale 1 / 4.
constexpr int kLargeHeight = 820;
PixelRule BlockAt(int left, int top, int width, int height) {
  return [=](int x, int y) {
    // Black inside the half-open rectangle [left, left + width) x [top, top + height), white
    // elsewhere.
    return x >= left && x < left + width && y >= top && y < top + height ? kBlack : kWhite;
  };
}

TEST_F(PreviewTest, MagnifierShowsTheWindowUnderTheCursorEnlarged) {
  // At zoom 5 the window is 60 x 24; with the cursor on the middle of the drawn picture its origin
  // is (540 / 150 x 75, 796 / 205 x 102) = (270, 396).
  UseOwnPicture(kLargeWidth, kLargeHeight, BlockAt(270, 396, 30, 12));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  // The zoom is set directly, without the wheel.
  block_.sZoom = 5;
  xjsim::ui::Run(
      xjsim::ui::Script().Mouse(0, {kBoxLeft + 75, kBoxTop + 102}).Within(IDD_PRINT_PAGE));
  Paint();
  // The page records that the cursor is over the picture.
  EXPECT_EQ(block_.bCursorImBild, 1u);
  const RECT lens = kMagnifierArea;
  EXPECT_EQ(ShownAt(lens.left + 10, lens.top + 10), kBlack) << "the block, five times as large";
  EXPECT_EQ(ShownAt(lens.left + 140, lens.top + 50), kBlack);
  // At x 160 the point is beyond the block's 150 enlarged pixels.
  EXPECT_EQ(ShownAt(lens.left + 160, lens.top + 10), kWhite) << "beside the block";
  // At y 70 the point is below the block's 60 enlarged pixels.
  EXPECT_EQ(ShownAt(lens.left + 10, lens.top + 70), kWhite) << "below the block";
}

TEST_F(PreviewTest, WheelOverThePictureZoomsWithin1And5) {
  // The one-pixel block keeps the picture large enough to fill the box.
  UseOwnPicture(kLargeWidth, kLargeHeight, BlockAt(0, 0, 1, 1));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  // The zoom starts at 1 after the first load.
  ASSERT_EQ(block_.sZoom, 1);
  const POINT inside{kBoxLeft + 20, kBoxTop + 20};
  // Six notches up from 1 must stop at 5.
  for (int turn = 0; turn < 6; ++turn) Wheel(0, 120, inside);
  EXPECT_EQ(block_.sZoom, 5);
  Wheel(0, -120, inside);
  EXPECT_EQ(block_.sZoom, 4);
  // Outside the drawn picture the wheel leaves the zoom alone.
  Wheel(0, 120, {kBoxLeft - 20, kBoxTop + 20});
  EXPECT_EQ(block_.sZoom, 4) << "beside the picture";
  // Six notches down from 4 must stop at 1.
  for (int turn = 0; turn < 6; ++turn) Wheel(0, -120, inside);
  EXPECT_EQ(block_.sZoom, 1);
}

TEST_F(PreviewTest, LeavingThePictureClearsTheMagnifierOnce) {
  // An all-black picture, so any point of the magnifier shows black while the cursor is over the
  // picture.
  UseOwnPicture(kLargeWidth, kLargeHeight, BlockAt(0, 0, kLargeWidth, kLargeHeight));
  OpenView(IDC_PRINT_TAB_2);
  Paint();
  xjsim::ui::Run(
      xjsim::ui::Script().Mouse(0, {kBoxLeft + 75, kBoxTop + 102}).Within(IDD_PRINT_PAGE));
  Paint();
  const RECT lens = kMagnifierArea;
  EXPECT_EQ(ShownAt(lens.left + 100, lens.top + 50), kBlack);
  // (10, 10) lies far outside the box.
  xjsim::ui::Run(xjsim::ui::Script().Mouse(0, {10, 10}).Within(IDD_PRINT_PAGE));
  Paint();
  EXPECT_EQ(block_.bCursorImBild, 0u);
  // The magnifier area is painted over once the cursor leaves the picture.
  EXPECT_NE(ShownAt(lens.left + 100, lens.top + 50), kBlack) << "cleared";
}

}  // namespace
