/*
 * Sorts each pixel colour into a class byte. A colour whose channel sum equals that of palette
 * entry 0, 1 or 255 takes that entry's index. Otherwise an optional ribbon-colour nearness test
 * applies, and then a grey class is looked up by a weighted channel sum. The constructor fills the
 * match, ribbon and grey tables before ClassifyPalette, because that step calls ClassOf and reads
 * them. ClassifyRow then classifies whole rows from these fixed tables.
 */
#include "printer_output/images/colour_classifier.h"

#include "printer_output/images/bitmap_internal.h"

ColourClassifier::ColourClassifier(const ImageSettings& s, const RGBQUAD* palette,
                                   BOOL thresholdOnly, const Bitmap& source) {
  MatchPalette(palette);
  // Without a colour printer, a wFarbband below 7 or a palette, ribbon_ stays false and ClassOf
  // never runs the ribbon test.
  if (s.bColourPrinter && s.wFarbband < 7 && palette != nullptr)
    SetRibbon(palette, RibbonIndexOf(s.wFarbband), RibbonDistanceLimitOf(s.dwColorTolerance));
  for (int sum = 0; sum < kGreySums; ++sum) {
    // For example, r = g = b = 128 gives the weighted sum 1344 and the grey level 4 * 1344 / 41 =
    // 131.
    byGrey_[sum] =
        static_cast<BYTE>(ClassOfGrey(4 * sum / 41, thresholdOnly, s.bColourPrinter, s.wDruckmodus,
                                      s.wGrafikFilter, s.wEmpfindlichkeit, s.wBrightnessContrast));
  }
  ClassifyPalette(source);
}

void ColourClassifier::MatchPalette(const RGBQUAD* palette) {
  // A -1 entry means no palette match, so ClassOfColour goes on to the ribbon and grey tests.
  for (int16_t& match : bySum_) match = -1;
  if (palette == nullptr) return;
  // Entry 0 wins over 1 and 1 over 255 when their sums agree.
  constexpr LONG kOrder[3] = {255, 1, 0};
  for (LONG index : kOrder) {
    const RGBQUAD& e = palette[index];
    bySum_[e.rgbRed + e.rgbGreen + e.rgbBlue] = static_cast<int16_t>(index);
  }
}

void ColourClassifier::SetRibbon(const RGBQUAD* palette, LONG ribbonIndex, LONG limit) {
  ribbon_ = true;
  ribbonIndex_ = static_cast<BYTE>(ribbonIndex);
  ribbonRed_ = palette[ribbonIndex_].rgbRed;
  ribbonGreen_ = palette[ribbonIndex_].rgbGreen;
  ribbonBlue_ = palette[ribbonIndex_].rgbBlue;
  // The limit is squared so that ClassOfColour compares squared distances and takes no root.
  ribbonLimit2_ = static_cast<int64_t>(limit) * limit;
}

void ColourClassifier::ClassifyPalette(const Bitmap& source) {
  for (int i = 0; i < 256; ++i) {
    const COLORREF colour = ColourOf(source.Palette[i]);
    byIndex_[i] = ClassOf(GetRValue(colour), GetGValue(colour), GetBValue(colour));
  }
}

void ColourClassifier::ClassifyRow(const Bitmap& source, LONG y, BYTE* classes) const {
  const BYTE* row = source.Row(y);
  const LONG width = source.Width;
  switch (source.Bpp) {
    case 8:
      // An 8-bit pixel takes one lookup among its palette's precomputed classes.
      for (LONG x = 0; x < width; ++x) classes[x] = byIndex_[row[x]];
      return;
    case 24:
    case 32:
      // The ribbon choice is made once per row, so the per-pixel loop never tests it.
      if (ribbon_) {
        MapDirectRow(row, width, source.Bpp / 8, classes,
                     [this](UINT r, UINT g, UINT b) { return ClassOfColour<true>(r, g, b); });
      } else {
        MapDirectRow(row, width, source.Bpp / 8, classes,
                     [this](UINT r, UINT g, UINT b) { return ClassOfColour<false>(r, g, b); });
      }
      return;
    case 1:
    case 4:
      for (LONG x = 0; x < width; ++x) classes[x] = byIndex_[source.GetPixelIndex(x, y)];
      return;
    default:
      // Any other depth reads each pixel through GetPixel and the full ClassOf.
      for (LONG x = 0; x < width; ++x) {
        const COLORREF colour = source.GetPixel(x, y);
        classes[x] = ClassOf(GetRValue(colour), GetGValue(colour), GetBValue(colour));
      }
      return;
  }
}
