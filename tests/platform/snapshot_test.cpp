// Pictures of windows, sampled on the fixture page: the frame from the template's dialog units,
// the background the dialog procedure's brush gives, what the code drew, the check mark inside a
// checked box, the grey text of a disabled static, the glyphs of a combo box's selection and the
// bitmap of a bitmap static.
#include <fstream>
#include <iterator>

#include "drawing_ids.h"
#include "support/ui_fixture.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGreyText = RGB(109, 109, 109);
constexpr COLORREF kButtonFace = RGB(240, 240, 240);
// The frame of a captioned dialog at 96 dpi: a border of 3 pixels, a caption of 23.
constexpr LONG kBorder = 3;
constexpr LONG kCaption = 23;
// The page: 200 x 96 dialog units of 6/4 and 13/8 pixels.
constexpr LONG kClientWidth = 200 * 6 / 4;
constexpr LONG kClientHeight = 96 * 13 / 8;

bool whitePage = true;
HBRUSH pageBrush = nullptr;

INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if ((message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC) && whitePage) {
    if (pageBrush == nullptr) pageBrush = CreateSolidBrush(kWhite);
    return reinterpret_cast<INT_PTR>(pageBrush);
  }
  return FALSE;
}

class SnapshotTest : public xjtest::UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_DRAWING; }

  void SetUp() override {
    UiTest::SetUp();
    whitePage = true;
    page_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_SNAPSHOT_PAGE), nullptr, PageProc, 0);
    ASSERT_NE(page_, nullptr);
    ShowWindow(page_, SW_SHOW);
  }

  void TearDown() override {
    DestroyWindow(page_);
    if (pageBrush != nullptr) DeleteObject(pageBrush);
    pageBrush = nullptr;
    UiTest::TearDown();
  }

  // A control's rectangle in the picture: its client rectangle moved by the frame.
  RECT InPicture(int id) const {
    RECT r = xjsim::ui::StateOf(GetDlgItem(page_, id)).rect;
    return {r.left + kBorder, r.top + kBorder + kCaption, r.right + kBorder,
            r.bottom + kBorder + kCaption};
  }

  // The top-left corner of a check box's 13 x 13 box: at the left, centred vertically.
  POINT CheckBoxCorner(int id) const {
    const RECT r = InPicture(id);
    return {r.left, r.top + (r.bottom - r.top - 13) / 2};
  }

  HWND page_ = nullptr;
};

TEST_F(SnapshotTest, PictureIsTheFrameAroundTheTemplatesClientArea) {
  const xjsim::ui::Picture picture = xjsim::ui::Snapshot(page_);
  EXPECT_EQ(picture.width, kClientWidth + 2 * kBorder);
  EXPECT_EQ(picture.height, kClientHeight + 2 * kBorder + kCaption);

  const std::string path = xjtest::MakeTempDir("snapshot") + "/page.png";
  EXPECT_EQ(xjsim::ui::WritePng(page_, path), "");
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 33u);
  // The signature, then IHDR: width and height big-endian, 8 bits, colour type 2 (RGB).
  EXPECT_EQ(xjtest::HexDump(bytes.substr(0, 8)), xjtest::HexDump("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(xjtest::HexDump(bytes.substr(12, 14)),
            xjtest::HexDump(std::string("IHDR\0\0\x01\x32\0\0\0\xb9\x08\x02", 14)));
  EXPECT_NE(xjsim::ui::WritePng(nullptr, path), "");
}

TEST_F(SnapshotTest, WindowTooLargeGivesNoPicture) {
  ASSERT_TRUE(SetWindowPos(page_, nullptr, 0, 0, 20000, 20000, SWP_NOZORDER | SWP_NOACTIVATE));
  EXPECT_EQ(xjsim::ui::Snapshot(page_).pixels.size(), 0u);
  EXPECT_EQ(xjsim::ui::WritePng(page_, xjtest::MakeTempDir("snapshot") + "/vast.png"),
            "the picture is empty");
}

TEST_F(SnapshotTest, BackgroundIsTheDialogsBrush) {
  const POINT empty{kBorder + 280, kBorder + kCaption + 40};
  EXPECT_EQ(xjsim::ui::Snapshot(page_).At(empty.x, empty.y), kWhite);
  whitePage = false;
  EXPECT_EQ(xjsim::ui::Snapshot(page_).At(empty.x, empty.y), kButtonFace);
}

TEST_F(SnapshotTest, WhatTheCodeDrewShows) {
  const HDC dc = GetDC(page_);
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT corner{0, 0, 4, 2};
  FillRect(dc, &corner, red);
  ReleaseDC(page_, dc);
  DeleteObject(red);
  const xjsim::ui::Picture picture = xjsim::ui::Snapshot(page_);
  EXPECT_EQ(picture.At(kBorder + 3, kBorder + kCaption + 1), RGB(255, 0, 0));
  EXPECT_EQ(picture.At(kBorder + 4, kBorder + kCaption + 1), kWhite);
}

TEST_F(SnapshotTest, CheckMarkOnlyInsideACheckedBox) {
  CheckDlgButton(page_, IDC_SNAP_CHECKED, BST_CHECKED);
  const xjsim::ui::Picture picture = xjsim::ui::Snapshot(page_);
  // The tick runs down from (3, 6) to (5, 9) and up to (9, 4) of the box.
  for (const POINT tick : {POINT{3, 6}, POINT{5, 9}, POINT{9, 4}}) {
    SCOPED_TRACE(std::to_string(tick.x) + "," + std::to_string(tick.y));
    const POINT checked = CheckBoxCorner(IDC_SNAP_CHECKED);
    const POINT unchecked = CheckBoxCorner(IDC_SNAP_UNCHECKED);
    EXPECT_EQ(picture.At(checked.x + tick.x, checked.y + tick.y), kBlack);
    EXPECT_EQ(picture.At(unchecked.x + tick.x, unchecked.y + tick.y), kWhite);
  }
}

TEST_F(SnapshotTest, DisabledStaticIsGrey) {
  const xjsim::ui::Picture picture = xjsim::ui::Snapshot(page_);
  const RECT r = InPicture(IDC_SNAP_DISABLED);
  int grey = 0;
  int other = 0;
  for (LONG y = r.top; y < r.bottom; ++y) {
    for (LONG x = r.left; x < r.right; ++x) {
      const COLORREF pixel = picture.At(x, y);
      if (pixel == kGreyText) ++grey;
      if (pixel != kGreyText && pixel != kWhite) ++other;
    }
  }
  EXPECT_GT(grey, 0);
  EXPECT_EQ(other, 0);
}

TEST_F(SnapshotTest, ComboShowsTheSelectedTextInTheCellFont) {
  const HWND combo = GetDlgItem(page_, IDC_SNAP_COMBO);
  for (const char16_t* text : {u"Standard", u"Grafik", u"Foto"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  const xjsim::ui::Picture picture = xjsim::ui::Snapshot(page_);
  // The closed box is 21 pixels high; its text starts 3 pixels in, centred: 4 pixels down.
  const RECT r = InPicture(IDC_SNAP_COMBO);
  const std::u16string_view text = u"Grafik";
  for (size_t i = 0; i < text.size(); ++i) {
    const std::array<BYTE, xjsim::ui::kCellHeight> glyph = xjsim::ui::CellGlyph(text[i]);
    for (int row = 0; row < xjsim::ui::kCellHeight; ++row) {
      for (int column = 0; column < xjsim::ui::kCellWidth; ++column) {
        SCOPED_TRACE(std::to_string(i) + ": " + std::to_string(column) + "," + std::to_string(row));
        const bool set = (glyph[row] & (0x80 >> column)) != 0;
        EXPECT_EQ(picture.At(r.left + 3 + static_cast<LONG>(i) * 6 + column, r.top + 4 + row),
                  set ? kBlack : kWhite);
      }
    }
  }
}

TEST_F(SnapshotTest, BitmapStaticShowsItsResource) {
  const xjsim::ui::Picture picture = xjsim::ui::Snapshot(page_);
  // The 4 x 2 fixture at the static's top-left corner: red, green, blue, black over white, white,
  // black, red.
  const RECT r = InPicture(IDC_SNAP_PICTURE);
  const COLORREF expected[2][4] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), kBlack},
                                   {kWhite, kWhite, kBlack, RGB(255, 0, 0)}};
  for (LONG y = 0; y < 2; ++y) {
    for (LONG x = 0; x < 4; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      EXPECT_EQ(picture.At(r.left + x, r.top + y), expected[y][x]);
    }
  }
  EXPECT_EQ(picture.At(r.left + 4, r.top), kWhite);
}

}  // namespace
