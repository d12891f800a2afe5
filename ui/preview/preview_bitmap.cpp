#include "ui/preview/preview_bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "printer_output/images/bitmap_internal.h"
#include "printer_output/images/colour_classifier.h"
#include "printer_output/images/colour_corrections.h"
#include "printer_output/images/image_job.h"
#include "settings/library/trace_output.h"

namespace {

constexpr WORD kOwnColourRibbon = 6;

RGBQUAD Grey(LONG level) {
  const auto l = static_cast<BYTE>(level);
  return RGBQUAD{l, l, l, 0};
}

// The ribbon-colour distance limit of a tolerance: as the renderer's, but kept within 25 to 125.
LONG PreviewToleranceOf(DWORD tolerance) {
  return std::clamp<LONG>(RibbonDistanceLimitOf(tolerance), 25, 125);
}

// The class of a colour of brightness L that is no palette match and not of the ribbon colour:
// black (1) or white by the threshold, or the grey level for dithering.
LONG PreviewGreyClass(LONG brightness, BOOL thresholdOnly, BOOL colourPrinting, WORD wDruckmodus,
                      WORD filter, WORD wEmpfindlichkeit, WORD wBrightnessContrast) {
  if (wDruckmodus == 1 && filter == 0) return brightness < 250 ? 1 : 255;
  const LONG d = ContrastAdjusted(brightness, wBrightnessContrast, wEmpfindlichkeit, true);
  if (thresholdOnly || wDruckmodus == 0 || (wDruckmodus == 1 && filter < 2))
    return d < wEmpfindlichkeit ? 1 : 255;
  return std::min<LONG>(d + (colourPrinting ? 9 : 1), 255);
}

// The preview's settings of a DEVMODE; colour printing is the document feature of its fixed data.
ImageSettings PreviewSettingsOf(const XJ_DEVMODE& devmode) {
  return ImageSettingsOf(devmode, devmode.FixedData.dwDocFeatures);
}

bool RibbonActive(const ImageSettings& s) {
  return s.bColourPrinter && s.wFarbband >= 1 && s.wFarbband <= 6;
}

// Entry 8 of a part's palette: the own colour (a COLORREF) for the own-colour ribbon.
void SetOwnColour(RGBQUAD* palette, const ImageSettings& s) {
  if (s.wFarbband != kOwnColourRibbon) return;
  const COLORREF own = s.dwRGBColorOwn1;
  palette[8] = RGBQUAD{GetBValue(own), GetGValue(own), GetRValue(own), 0};
}

// The two parts of a conversion and what classifies the picture's pixels into them.
struct Conversion {
  const PreviewBitmap& picture;
  const ImageSettings& s;
  bool ribbon;
  LONG k;
  PreviewBitmap& black;
  PreviewBitmap* colour;
  DWORD ribbonPixels = 0;

  // The classes of the picture's pixels against the black part's palette, with the threshold
  // alone (colour view) or by the print mode.
  ColourClassifier Classifier(BOOL thresholdOnly) const {
    const WORD filter = s.wDruckmodus == 2 ? s.wPhotoFilter : s.wGrafikFilter;
    const BOOL colourPrinting = ribbon ? TRUE : FALSE;
    return ColourClassifier(
        black.Palette, ribbon ? k : -1, PreviewToleranceOf(s.dwColorTolerance),
        [&](LONG brightness) {
          return PreviewGreyClass(brightness, thresholdOnly, colourPrinting, s.wDruckmodus, filter,
                                  s.wEmpfindlichkeit, s.wBrightnessContrast);
        },
        picture);
  }

  // The classes of row y (0 = top). The rows are classified top to bottom into one buffer, so a
  // row with the bytes of the row above keeps the classes it holds.
  void ClassifyRow(const ColourClassifier& classify, LONG y, BYTE* classes) const {
    if (y > 0 && std::memcmp(picture.Row(y), picture.Row(y - 1),
                             static_cast<size_t>(picture.ScanLineSize)) == 0)
      return;
    classify.ClassifyRow(picture, y, classes);
  }

  // Quality view: the black part, ribbon-colour pixels white (and counted), with the renderer's
  // colour-fringe correction of its black image while a ribbon colour is active.
  void WriteBlackPart() {
    std::vector<BYTE> classes(static_cast<size_t>(picture.Width));
    colour_correction::FringeWindow window(k, s.bKeineFarboptimierung == 0, s.wFarbsaum == 2);
    const bool fringe = ribbon && s.wFarbsaum != 0;
    const ColourClassifier classify = Classifier(FALSE);
    for (LONG y = 0; y < picture.Height; ++y) {
      ClassifyRow(classify, y, classes.data());
      BYTE* out = black.Row(y);
      if (!ribbon) {
        std::memcpy(out, classes.data(), classes.size());
        continue;
      }
      for (LONG x = 0; x < picture.Width; ++x) {
        const bool ribbonPixel = classes[x] == k;
        ribbonPixels += ribbonPixel ? 1 : 0;
        out[x] = ribbonPixel ? 255 : classes[x];
      }
      if (!fringe) continue;
      window.StartRow();
      for (LONG x = 0; x < picture.Width; ++x) window.Take(classes[x], out, x);
    }
  }

  // Colour view: the ribbon-colour part, thresholded, with the renderer's colour-channel and
  // fringe corrections of its colour image.
  void WriteColourPart() {
    const LONG width = picture.Width;
    std::vector<BYTE> classes(static_cast<size_t>(width));
    std::vector<BYTE> scratch(
        colour_correction::ColourCopyCorrections::WindowBytes(width, s.wHorizontalCorrGap));
    colour_correction::ColourCopyCorrections corrections(s, k, width, scratch.data());
    const ColourClassifier classify = Classifier(TRUE);
    for (LONG y = 0; y < picture.Height; ++y) {
      ClassifyRow(classify, y, classes.data());
      BYTE* row = colour->Row(y);
      if (s.bKeineFarboptimierung != 0) {
        for (LONG x = 0; x < width; ++x) row[x] = classes[x] == k ? static_cast<BYTE>(k) : 255;
        continue;
      }
      BYTE* rowFourUp = s.wFarbsaum == 2 && y >= 4 ? colour->Row(y - 4) : nullptr;
      corrections.StartRow();
      for (LONG x = 0; x < width; ++x) {
        corrections.Level2(rowFourUp, x, &ribbonPixels);
        const LONG next = x + 1 < width ? classes[x + 1] : classes[x];
        row[x] =
            static_cast<BYTE>(corrections.Channel(classes[x], next, black, *colour, row, x, y));
      }
      corrections.EndRow();
    }
  }
};

}  // namespace

void FillPreviewGreyRamp(RGBQUAD* palette) {
  for (LONG i = 0; i < 256; ++i) palette[i] = Grey(i);
}

void FillPreviewColourPalette(RGBQUAD* palette) {
  constexpr RGBQUAD kHead[9] = {{253, 253, 253, 0}, {0, 0, 0, 0},    {54, 65, 239, 0},
                                {0, 242, 255, 0},   {90, 178, 0, 0}, {219, 159, 0, 0},
                                {40, 148, 247, 0},  {0, 0, 0, 0},    {245, 245, 245, 0}};
  std::copy(std::begin(kHead), std::end(kHead), palette);
  for (LONG i = 9; i < 255; ++i) palette[i] = Grey(i - 8);
  palette[255] = Grey(255);
}

PreviewBitmap::PreviewBitmap(DWORD sourceBytes, LONG width, LONG height, LONG bpp,
                             const BYTE* source, INT /*format*/)
    : Bitmap(width, height, bpp, source, sourceBytes, BM_COPY) {}

LONG PreviewBitmap::GetColorIndex(COLORREF colour, const RGBQUAD* palette, BOOL thresholdOnly,
                                  DWORD tolerance, WORD wFarbband, BOOL colourPrinting,
                                  WORD wDruckmodus, WORD filter, WORD wEmpfindlichkeit,
                                  WORD wBrightnessContrast) {
  const LONG r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const LONG match = PaletteMatchOf(r, g, b, palette);
  if (match >= 0) return match;
  if (colourPrinting && wFarbband < 7 && palette != nullptr) {
    const LONG k = RibbonIndexOf(wFarbband);
    const LONG dr = r - palette[k].rgbRed, dg = g - palette[k].rgbGreen,
               db = b - palette[k].rgbBlue;
    const LONG limit = PreviewToleranceOf(tolerance);
    if (dr * dr + dg * dg + db * db < limit * limit) return k;
  }
  return PreviewGreyClass(GreyOf(r, g, b), thresholdOnly, colourPrinting, wDruckmodus, filter,
                          wEmpfindlichkeit, wBrightnessContrast);
}

INT PreviewBitmap::ConvertToXBit(LONG /*newBpp*/, BOOL colourChannel, const XJ_DEVMODE& devmode,
                                 DWORD /*sourceBytes*/) {
  if (Bpp == 8) return 1;
  const ImageSettings s = PreviewSettingsOf(devmode);
  const bool ribbon = RibbonActive(s);
  if (!HasPixels() || (colourChannel && !ribbon)) return 0;
  PreviewBitmap black(0, Width, Height, 8, nullptr, BM_COPY);
  std::optional<PreviewBitmap> colour;
  if (ribbon) colour.emplace(0, Width, Height, 8, nullptr, BM_COPY);
  if (!black.HasPixels() || (colour && !colour->HasPixels())) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "Bitmap.cpp",
                              "Bitmap::ConvertToXBit() memory allocation ERROR \r\n"));
    return 0;
  }
  if (ribbon) {
    FillPreviewColourPalette(black.Palette);
    FillPreviewColourPalette(colour->Palette);
    colour->Palette[1] = Grey(kColourPartDarkGrey);
    SetOwnColour(colour->Palette, s);
  } else {
    FillPreviewGreyRamp(black.Palette);
  }
  SetOwnColour(black.Palette, s);
  Conversion conversion{
      *this, s, ribbon, RibbonIndexOf(s.wFarbband), black, colour ? &*colour : nullptr};
  if (colourChannel) {
    conversion.WriteColourPart();
  } else {
    conversion.WriteBlackPart();
  }
  if (ribbon && !colourChannel && conversion.ribbonPixels == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("UI", "Bitmap.cpp", "Bitmap::ConvertToXBit() keine Farbe gefunden \r\n"));
  }
  if (!Copy(colourChannel ? *colour : black)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "Bitmap.cpp", "Bitmap::ConvertToXBit() Copy ERROR \r\n"));
  }
  return 0;
}

INT PreviewBitmap::Dithering(const XJ_DEVMODE& devmode, DWORD /*sourceBytes*/) {
  ImageJob job;
  job.settings = PreviewSettingsOf(devmode);
  // The renderer ignores brightness values beyond -50..50; the preview takes the nearest limit.
  job.settings.lGammaGesamt = std::clamp<LONG>(job.settings.lGammaGesamt, -50, 50);
  job.settings.lGammaKurve = std::clamp<LONG>(job.settings.lGammaKurve, -50, 50);
  return Bitmap::Dithering(job) == DitherResult::Dithered ? 1 : 0;
}
