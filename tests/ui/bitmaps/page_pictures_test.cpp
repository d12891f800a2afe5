// The explanation pictures of the layout and material pages as the plug-in module carries them:
// every id the pages draw is a bitmap of 114 x 145 pixels at 8 bits on a white background, and no
// two ids hold the same picture.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

constexpr LONG kWidth = 114;
constexpr LONG kHeight = 145;

// Every picture id the two pages draw, with what it shows.
struct PagePicture {
  UINT id;
  const char* shows;
};
constexpr PagePicture kPictures[] = {
    {2100, "labels aligned left"},
    {2101, "labels centred"},
    {2102, "labels aligned right"},
    {2103, "continuous material aligned left"},
    {2104, "continuous material centred"},
    {2105, "continuous material aligned right"},
    {2106, "portrait labels"},
    {2107, "landscape labels"},
    {2108, "continuous material"},
    {2109, "labels rotated by 180 degrees"},
    {2110, "labels mirrored"},
    {2111, "labels rotated and mirrored"},
    {2112, "the paper form's width and length"},
    {2113, "labels with gaps"},
    {2114, "labels side by side"},
    {2115, "labels side by side, the label width"},
    {2116, "labels side by side, the gap width"},
    {2117, "labels side by side, the number of columns"},
    {2118, "labels with the gap marked"},
    {2123, "continuous material side by side"},
    {2124, "continuous side by side, the gap width"},
    {2125, "continuous side by side, the number of columns"},
    {2126, "continuous side by side, the label width"},
    {2127, "continuous material rotated"},
    {2128, "continuous material mirrored"},
    {2129, "continuous material rotated and mirrored"},
    {2130, "landscape labels rotated"},
    {2131, "landscape labels rotated and mirrored"},
    {2132, "landscape labels mirrored"},
};

std::string Describe(const PagePicture& picture) {
  return std::to_string(picture.id) + " (" + picture.shows + ")";
}

class PagePicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str(), nullptr, 0);
    ASSERT_NE(module_, nullptr) << xjsim::ModuleLoadErrorText();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The stored bitmap resource: header, colour table and rows, as the module holds it.
  std::vector<BYTE> Resource(UINT id) {
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), RT_BITMAP);
    if (found == nullptr) return {};
    const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module_, found)));
    return std::vector<BYTE>(bytes, bytes + SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

TEST_F(PagePicturesTest, EveryPictureLoadsAt114x145With8Bits) {
  for (const PagePicture& picture : kPictures) {
    SCOPED_TRACE(Describe(picture));
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(module_, MAKEINTRESOURCEW(picture.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr) << "error " << GetLastError();
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, kWidth);
    EXPECT_EQ(section.dsBm.bmHeight, kHeight);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(section.dsBmih.biCompression, BI_RGB);
    DeleteObject(bitmap);

    // The pages draw it at screen depth.
    const HBITMAP screen = LoadBitmapW(module_, MAKEINTRESOURCEW(picture.id));
    ASSERT_NE(screen, nullptr);
    BITMAP shown{};
    ASSERT_EQ(GetObjectW(screen, sizeof(shown), &shown), static_cast<int>(sizeof(shown)));
    EXPECT_EQ(shown.bmWidth, kWidth);
    EXPECT_EQ(shown.bmHeight, kHeight);
    DeleteObject(screen);
  }
}

// The pictures stand on the page's white background: the four corners of each are white.
TEST_F(PagePicturesTest, PicturesHaveAWhiteBackground) {
  for (const PagePicture& picture : kPictures) {
    SCOPED_TRACE(Describe(picture));
    const std::vector<BYTE> bytes = Resource(picture.id);
    ASSERT_GE(bytes.size(), sizeof(BITMAPINFOHEADER));
    BITMAPINFOHEADER header{};
    memcpy(&header, bytes.data(), sizeof(header));
    ASSERT_EQ(header.biBitCount, 8);
    ASSERT_GT(header.biHeight, 0) << "bottom-up";
    const size_t colours = header.biClrUsed != 0 ? header.biClrUsed : 256;
    const size_t stride = (static_cast<size_t>(header.biWidth) + 3) / 4 * 4;
    const size_t pixels = header.biSize + colours * sizeof(RGBQUAD);
    ASSERT_EQ(bytes.size(), pixels + stride * static_cast<size_t>(header.biHeight));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1},
                               std::pair{kWidth - 1, kHeight - 1}}) {
      const size_t storedRow = static_cast<size_t>(kHeight - 1 - y);
      const BYTE index = bytes[pixels + storedRow * stride + static_cast<size_t>(x)];
      ASSERT_LT(index, colours);
      RGBQUAD colour{};
      memcpy(&colour, bytes.data() + header.biSize + index * sizeof(RGBQUAD), sizeof(colour));
      EXPECT_EQ(RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue), RGB(255, 255, 255))
          << "corner " << x << "," << y;
    }
  }
}

// A picture named under two ids would show the same drawing for two different settings.
TEST_F(PagePicturesTest, NoTwoIdsHoldTheSamePicture) {
  std::map<std::vector<BYTE>, UINT> seen;
  for (const PagePicture& picture : kPictures) {
    std::vector<BYTE> bytes = Resource(picture.id);
    ASSERT_FALSE(bytes.empty()) << Describe(picture);
    const auto [place, added] = seen.emplace(std::move(bytes), picture.id);
    EXPECT_TRUE(added) << Describe(picture) << " is the picture of " << place->second;
  }
}

}  // namespace
