// The explanation pictures of the layout and material pages as the plug-in module carries them:
// every id the pages draw is a bitmap of 114 x 145 pixels at 8 bits on a white background, and no
// two ids hold the same picture. The print-quality preview's samples load at the size the preview
// chooses them by, in the colours it processes.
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

// The preview's samples: the quality view's at a printer resolution of 300, 200 and 600 dpi, the
// colour view's for the ribbon colours red and orange, yellow, green and blue.
struct PreviewSample {
  UINT id;
  LONG width;
  LONG height;
};
constexpr PreviewSample kQualitySamples[] = {
    {5610, 525, 664},
    {5611, 348, 440},
    {5612, 1032, 1310},
};
constexpr PreviewSample kColourSamples[] = {
    {5614, 649, 649},
    {5615, 645, 645},
    {5616, 645, 645},
};

// The ribbon colours that the colour view finds in its sample, each exactly as it classifies them.
struct RibbonColour {
  UINT sample;
  const char* name;
  COLORREF colour;
};
constexpr RibbonColour kRibbonColours[] = {
    {5614, "red", RGB(0xEF, 0x41, 0x36)},    {5614, "orange", RGB(0xF7, 0x94, 0x28)},
    {5615, "yellow", RGB(0xFF, 0xF2, 0x00)}, {5616, "green", RGB(0x00, 0xB2, 0x5A)},
    {5616, "blue", RGB(0x00, 0x9F, 0xDB)},
};

// A bitmap resource as the module stores it: an uncompressed 8-bit bottom-up picture with its
// colour table. Check valid before reading colours.
class StoredPicture {
 public:
  static constexpr COLORREF kNoColour = 0xFFFFFFFF;

  explicit StoredPicture(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {
    if (bytes_.size() < sizeof(header_)) return;
    memcpy(&header_, bytes_.data(), sizeof(header_));
    colours_ = header_.biClrUsed != 0 ? header_.biClrUsed : 256;
    stride_ = (static_cast<size_t>(header_.biWidth) + 3) / 4 * 4;
    pixels_ = header_.biSize + colours_ * sizeof(RGBQUAD);
  }

  const BITMAPINFOHEADER& Header() const { return header_; }
  bool Valid() const {
    return header_.biBitCount == 8 && header_.biHeight > 0 && header_.biWidth > 0 &&
           bytes_.size() == pixels_ + stride_ * static_cast<size_t>(header_.biHeight);
  }
  // The colour of the pixel x, y counted from the top left; kNoColour for an index past the table.
  COLORREF ColourAt(LONG x, LONG y) const {
    const size_t storedRow = static_cast<size_t>(header_.biHeight - 1 - y);
    const BYTE index = bytes_[pixels_ + storedRow * stride_ + static_cast<size_t>(x)];
    if (index >= colours_) return kNoColour;
    RGBQUAD colour{};
    memcpy(&colour, bytes_.data() + header_.biSize + index * sizeof(RGBQUAD), sizeof(colour));
    return RGB(colour.rgbRed, colour.rgbGreen, colour.rgbBlue);
  }
  // How many pixels show each colour.
  std::map<COLORREF, size_t> ColourCounts() const {
    std::map<COLORREF, size_t> counts;
    for (LONG y = 0; y < header_.biHeight; ++y) {
      for (LONG x = 0; x < header_.biWidth; ++x) ++counts[ColourAt(x, y)];
    }
    return counts;
  }

 private:
  std::vector<BYTE> bytes_;
  BITMAPINFOHEADER header_{};
  size_t colours_ = 0;
  size_t stride_ = 0;
  size_t pixels_ = 0;
};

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

  // Loads the picture as a DIB section of its stored depth and checks its size and format.
  void ExpectDibSection(UINT id, LONG width, LONG height) {
    const auto bitmap = static_cast<HBITMAP>(
        LoadImageW(module_, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr) << "error " << GetLastError();
    DIBSECTION section{};
    ASSERT_EQ(GetObjectW(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
    EXPECT_EQ(section.dsBm.bmWidth, width);
    EXPECT_EQ(section.dsBm.bmHeight, height);
    EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
    EXPECT_EQ(section.dsBmih.biCompression, BI_RGB);
    DeleteObject(bitmap);
  }

  HMODULE module_ = nullptr;
};

TEST_F(PagePicturesTest, EveryPictureLoadsAt114x145With8Bits) {
  for (const PagePicture& picture : kPictures) {
    SCOPED_TRACE(Describe(picture));
    ExpectDibSection(picture.id, kWidth, kHeight);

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
    const StoredPicture stored(Resource(picture.id));
    ASSERT_TRUE(stored.Valid()) << "8 bits, bottom-up, uncompressed";
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kWidth - 1, 0}, std::pair{0, kHeight - 1},
                               std::pair{kWidth - 1, kHeight - 1}}) {
      EXPECT_EQ(stored.ColourAt(x, y), RGB(255, 255, 255)) << "corner " << x << "," << y;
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

// The preview picks its sample by these ids and loads it with the default colours; it takes the
// picture's size from the loaded bitmap.
TEST_F(PagePicturesTest, PreviewSamplesLoadAtTheirSizes) {
  for (const auto* samples : {&kQualitySamples, &kColourSamples}) {
    for (const PreviewSample& sample : *samples) {
      SCOPED_TRACE(sample.id);
      ExpectDibSection(sample.id, sample.width, sample.height);
      const auto shown = static_cast<HBITMAP>(
          LoadImageW(module_, MAKEINTRESOURCEW(sample.id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
      ASSERT_NE(shown, nullptr) << "error " << GetLastError();
      BITMAP size{};
      ASSERT_EQ(GetObjectW(shown, sizeof(size), &size), static_cast<int>(sizeof(size)));
      EXPECT_EQ(size.bmWidth, sample.width);
      EXPECT_EQ(size.bmHeight, sample.height);
      DeleteObject(shown);
    }
  }
}

// The colour view splits off what is within the tolerance of the ribbon colour: each sample shows
// its ribbon colours exactly, as solid areas and not only as a few pixels of a gradient.
TEST_F(PagePicturesTest, ColourSamplesShowTheirRibbonColours) {
  constexpr size_t kSolidArea = 2000;
  for (const RibbonColour& ribbon : kRibbonColours) {
    SCOPED_TRACE(std::to_string(ribbon.sample) + " " + ribbon.name);
    const StoredPicture stored(Resource(ribbon.sample));
    ASSERT_TRUE(stored.Valid()) << "8 bits, bottom-up, uncompressed";
    const std::map<COLORREF, size_t> counts = stored.ColourCounts();
    const auto found = counts.find(ribbon.colour);
    EXPECT_GE(found == counts.end() ? 0 : found->second, kSolidArea);
  }
}

// Thresholding and dithering differ visibly only on smooth gradients: the quality samples shade in
// at least 200 grey levels.
TEST_F(PagePicturesTest, QualitySamplesShadeInManyGreys) {
  constexpr size_t kGreyLevels = 200;
  for (const PreviewSample& sample : kQualitySamples) {
    SCOPED_TRACE(sample.id);
    const StoredPicture stored(Resource(sample.id));
    ASSERT_TRUE(stored.Valid()) << "8 bits, bottom-up, uncompressed";
    size_t greys = 0;
    for (const auto& [colour, count] : stored.ColourCounts()) {
      if (GetRValue(colour) == GetGValue(colour) && GetGValue(colour) == GetBValue(colour)) ++greys;
    }
    EXPECT_GE(greys, kGreyLevels);
  }
}

}  // namespace
