// The class of a colour (as Bitmap::GetColorIndex gives it) from tables built once per
// operation, and the classes of a whole image row.
#pragma once

#include <cstdint>

#include "platform.h"
#include "printer_output/images/bitmap.h"

class ColourClassifier {
 public:
  // Classes against the output palette (256 entries) with the job's settings; source is the image
  // whose rows ClassifyRow reads (its palette for depths up to 8 bits).
  ColourClassifier(const ImageSettings& settings, const RGBQUAD* palette, BOOL thresholdOnly,
                   const Bitmap& source);

  // Classes by rules of another build (the user-interface plug-in's preview): the palette
  // matches, the ribbon-colour test against palette[ribbonIndex] below the distance ribbonLimit
  // when ribbonIndex is not negative, and greyClass(L) for the brightness L of any other colour.
  template <typename GreyClass>
  ColourClassifier(const RGBQUAD* palette, LONG ribbonIndex, LONG ribbonLimit, GreyClass greyClass,
                   const Bitmap& source) {
    MatchPalette(palette);
    if (ribbonIndex >= 0 && palette != nullptr) SetRibbon(palette, ribbonIndex, ribbonLimit);
    for (int sum = 0; sum < kGreySums; ++sum)
      byGrey_[sum] = static_cast<BYTE>(greyClass(4 * sum / 41));
    ClassifyPalette(source);
  }

  BYTE ClassOf(UINT r, UINT g, UINT b) const {
    return ribbon_ ? ClassOfColour<true>(r, g, b) : ClassOfColour<false>(r, g, b);
  }

  // The classes of image row y (0 = top) of the source, one byte a pixel.
  void ClassifyRow(const Bitmap& source, LONG y, BYTE* classes) const;

 private:
  // ClassOf with the ribbon-colour test (kRibbon) or without, so a row's loop holds no test of it.
  template <bool kRibbon>
  BYTE ClassOfColour(UINT r, UINT g, UINT b) const {
    const int16_t match = bySum_[r + g + b];
    if (match >= 0) return static_cast<BYTE>(match);
    if constexpr (kRibbon) {
      const int64_t dr = static_cast<int64_t>(r) - ribbonRed_;
      const int64_t dg = static_cast<int64_t>(g) - ribbonGreen_;
      const int64_t db = static_cast<int64_t>(b) - ribbonBlue_;
      if (dr * dr + dg * dg + db * db < ribbonLimit2_) return ribbonIndex_;
    }
    return byGrey_[3 * (r + 2 * g) + (3 * b) / 2];
  }

  void MatchPalette(const RGBQUAD* palette);
  void SetRibbon(const RGBQUAD* palette, LONG ribbonIndex, LONG limit);
  // The class of each entry of the source's palette (images of up to 8 bits).
  void ClassifyPalette(const Bitmap& source);

  static constexpr int kGreySums = 3 * (255 + 2 * 255) + (3 * 255) / 2 + 1;  // 2678
  int16_t bySum_[766];      // class of a palette match by channel sum, -1 for none
  BYTE byGrey_[kGreySums];  // class by 3 * (R + 2G) + 3B / 2
  BYTE byIndex_[256];       // class of each source palette entry
  bool ribbon_ = false;
  LONG ribbonRed_ = 0, ribbonGreen_ = 0, ribbonBlue_ = 0;
  int64_t ribbonLimit2_ = 0;
  BYTE ribbonIndex_ = 255;
};
