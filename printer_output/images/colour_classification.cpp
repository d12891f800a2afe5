// The classification of a page image into an 8-bit class image: every pixel becomes white, dark,
// the ribbon colour or (in the dither modes) a grey level, with the colour-fringe and
// colour-channel corrections of a colour printer and the separation of the ribbon colour into a
// colour copy.
#include <cmath>
#include <cstring>

#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"
#include "printer_output/images/colour_classifier.h"
#include "printer_output/images/colour_corrections.h"
#include "settings/library/trace_output.h"

namespace {

using colour_correction::ColourCopyCorrections;
using colour_correction::FringeWindow;

// The classified rows of one operation: where they go and what they count.
struct ClassifiedPage {
  // The 8-bit class image being built; it later replaces this bitmap through TakeOver.
  Bitmap& out;
  // The colour copy, or null when none was asked for.
  Bitmap* copy;
  // Palette index of the ribbon colour, 255 when there is none.
  LONG k;
  bool colourPrinter;
  // Ribbon-colour pixels counted on a colour printer, later handed to the job as dwFarbpixel.
  DWORD colourPixels = 0;
  // Both content rows stay -1 until a row that is not all white is written.
  LONG firstContentRow = -1;
  LONG lastContentRow = -1;
};

// Writes the classes of row y into the output without corrections (classes may be the output row
// itself): a ribbon-colour pixel of a colour printer is written white and counted.
void WritePlainRow(ClassifiedPage& page, const BYTE* classes, LONG y) {
  BYTE* out = page.out.Row(y);
  const LONG width = page.out.Width;
  BYTE allWhite = 255;
  // The AND of every class stays 255 only when every pixel of the row is class 255, white.
  for (LONG x = 0; x < width; ++x) allWhite &= classes[x];
  // With k 255 there is no ribbon colour, so no pixel is whitened or counted.
  if (page.colourPrinter && page.k != 255) {
    const BYTE k = static_cast<BYTE>(page.k);
    DWORD ribbonPixels = 0;
    for (LONG x = 0; x < width; ++x) {
      ribbonPixels += classes[x] == k;
      out[x] = classes[x] == k ? 255 : classes[x];
    }
    page.colourPixels += ribbonPixels;
  } else if (out != classes) {
    std::memcpy(out, classes, static_cast<size_t>(width));
  }
  if (allWhite != 255) {
    if (page.firstContentRow < 0) page.firstContentRow = y;
    page.lastContentRow = y;
  }
}

// One row without corrections. The classes of a monochrome printer are its output row as they
// are; a repeated row takes the row above. The colour copy marks the ribbon colour's pixels.
void ClassifyRowWithoutCorrections(const Bitmap& image, ColourClassifier& classify,
                                   ClassifiedPage& page, BYTE* classes, LONG y, bool repeated) {
  // A colour printer classifies into scratch memory, because its output row gets ribbon pixels
  // whitened and so cannot hold the classes.
  BYTE* rowClasses = page.colourPrinter ? classes : page.out.Row(y);
  if (!repeated) {
    classify.ClassifyRow(image, y, rowClasses);
  } else if (!page.colourPrinter) {
    std::memcpy(rowClasses, page.out.Row(y - 1), static_cast<size_t>(image.Width));
  }
  WritePlainRow(page, rowClasses, y);
  if (page.copy != nullptr) {
    BYTE* copyRow = page.copy->Row(y);
    for (LONG x = 0; x < image.Width; ++x)
      copyRow[x] = rowClasses[x] == page.k ? static_cast<BYTE>(page.k) : 255;
  }
}

// Traces the empty rows above and below the content and hands the colour pixels to the job.
void ReportClassifiedPage(const ClassifiedPage& page, LONG height, ImageJob& job,
                          BOOL* colourFound) {
  DebugPrintW(XJ_TRACE_LINE("UNI", "Bitmap.cpp", "dwLeereZeilen: %d - am Anfang \r\n"),
              page.firstContentRow < 0 ? height : page.firstContentRow);
  DebugPrintW(XJ_TRACE_LINE("UNI", "Bitmap.cpp", "dwLeereZeilenEnde: %d - am Ende \r\n"),
              page.lastContentRow < 0 ? height : height - 1 - page.lastContentRow);
  // Only a colour printer stores the count in the job.
  if (!job.settings.bColourPrinter) return;
  job.dwFarbpixel = page.colourPixels;
  if (page.colourPixels == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::ConvertToXBit() keine Farbe gefunden \r\n"));
    // Only sets FALSE; ConvertToXBit has already set TRUE before classifying.
    if (colourFound != nullptr) *colourFound = FALSE;
  }
}

}  // namespace

LONG RibbonIndexOf(WORD wFarbband) {
  constexpr LONG kIndex[7] = {1, 2, 3, 4, 5, 6, 8};
  // wFarbband 0 to 6 map to indices 1 to 6 and then 8, so index 7 is never used; 7 and above give
  // 255, no ribbon colour.
  return wFarbband < 7 ? kIndex[wFarbband] : 255;
}

COLORREF RibbonColourOf(WORD wFarbband, DWORD dwRGBColorOwn1) {
  constexpr COLORREF kColour[6] = {RGB(0, 0, 0),    RGB(239, 65, 54), RGB(255, 242, 0),
                                   RGB(0, 178, 90), RGB(0, 159, 219), RGB(247, 148, 40)};
  if (wFarbband < 6) return kColour[wFarbband];
  // wFarbband 6 takes dwRGBColorOwn1 with its top byte cleared.
  return wFarbband == 6 ? (dwRGBColorOwn1 & 0x00FFFFFF) : RGB(0, 0, 0);
}

LONG ContrastAdjusted(LONG y, LONG ct, LONG e, bool dithering) {
  const LONG m = ct > e / 3 ? ct : e / 3;
  const LONG split = dithering ? 255 - m : 255 - ct;
  if (y < split) {
    // Classification with y 100, ct 20 and e 90: m is max(20, 30) = 30 and the split is 235; 255 -
    // 30 - 100 = 125 is not below 20, so y becomes 80.
    y = 255 - m - y < ct ? y - ct / 2 : y - ct;
  } else {
    // y 240 with ct 20: 255 - 240 = 15 is below 20, so only half the contrast is added, giving
    // 250.
    y = 255 - y < ct ? y + ct / 2 : y + ct;
  }
  const LONG low = dithering ? 1 : 0;
  return y < low ? low : y > 255 ? 255 : y;
}

LONG PaletteMatchOf(LONG r, LONG g, LONG b, const RGBQUAD* palette) {
  if (palette == nullptr) return -1;
  constexpr LONG kOrder[3] = {0, 1, 255};
  // Entries are tried in the order 0, 1, 255 and the first match wins. A matching entry has the
  // same channel sum, so colour (30, 20, 10) matches an entry (10, 20, 30).
  for (LONG index : kOrder) {
    const RGBQUAD& e = palette[index];
    if ((r - e.rgbRed) + (g - e.rgbGreen) + (b - e.rgbBlue) == 0) return index;
  }
  return -1;
}

LONG RibbonDistanceLimitOf(DWORD tolerance) {
  // A tolerance up to 999 is the distance limit itself; above that its square root is floored, so
  // 10000 gives 100.
  return tolerance > 999 ? static_cast<LONG>(std::floor(std::sqrt(static_cast<double>(tolerance))))
                         : static_cast<LONG>(tolerance);
}

LONG ClassOfGrey(LONG y, BOOL thresholdOnly, BOOL colourPrinter, WORD wDruckmodus,
                 WORD wGrafikFilter, WORD wEmpfindlichkeit, WORD wBrightnessContrast) {
  const LONG dark = colourPrinter ? kClassDarkColourPrinter : kClassDark;
  // Filter 0 skips the contrast step and splits at grey 250.
  if (wGrafikFilter == 0) return y < 250 ? dark : kClassWhite;
  y = ContrastAdjusted(y, wBrightnessContrast, wEmpfindlichkeit, false);
  // Threshold unless the print mode is 2, or the mode is not 0 and the filter is at least 2; only
  // those modes keep grey levels.
  if (thresholdOnly || ((wDruckmodus == 0 || wGrafikFilter < 2) && wDruckmodus != 2)) {
    return y < wEmpfindlichkeit ? dark : kClassWhite;
  }
  // The offset puts every grey level at 9 or more, above dark class 1 and ribbon indices 1 to 8;
  // on a monochrome printer it is at least 1, above dark class 0.
  y += colourPrinter ? 9 : 1;
  return y > 255 ? 255 : y;
}

LONG Bitmap::GetColorIndex(COLORREF colour, const RGBQUAD* palette, BOOL thresholdOnly,
                           DWORD tolerance, WORD wFarbband, BOOL colourPrinter, WORD wDruckmodus,
                           WORD wGrafikFilter, WORD wEmpfindlichkeit, WORD wBrightnessContrast) {
  const LONG r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  // An exact palette match comes first, then the ribbon distance, and the grey class last.
  const LONG match = PaletteMatchOf(r, g, b, palette);
  if (match >= 0) return match;
  if (colourPrinter && wFarbband < 7 && palette != nullptr) {
    const LONG k = RibbonIndexOf(wFarbband);
    const RGBQUAD& e = palette[k];
    const double dr = r - e.rgbRed, dg = g - e.rgbGreen, db = b - e.rgbBlue;
    // The distance is floored and must be strictly below the limit: with tolerance 30, a distance
    // of 29.9 floors to 29 and matches.
    if (std::floor(std::sqrt(dr * dr + dg * dg + db * db)) < RibbonDistanceLimitOf(tolerance))
      return k;
  }
  return ClassOfGrey(GreyOf(r, g, b), thresholdOnly, colourPrinter, wDruckmodus, wGrafikFilter,
                     wEmpfindlichkeit, wBrightnessContrast);
}

BOOL Bitmap::ConvertToXBit(ImageJob& job, LONG newBpp, Bitmap* colourCopy, BOOL colourPass,
                           BOOL* colourFound) {
  // Equal depths return at once, without setting colourFound.
  if (Bpp == newBpp) return TRUE;
  // Preset before anything can fail; only ReportClassifiedPage sets it back to FALSE.
  if (colourFound != nullptr) *colourFound = TRUE;
  if (!HasPixels()) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::ConvertToXBit() Buffer = NULL \r\n"));
    return FALSE;
  }
  return newBpp == 8 ? ClassifyTo8Bit(job, colourCopy, colourFound)
                     : ConvertTo1Bit(job, colourPass);
}

BOOL Bitmap::ClassifyTo8Bit(ImageJob& job, Bitmap* colourCopy, BOOL* colourFound) {
  const ImageSettings& s = job.settings;
  const RGBQUAD* palette =
      s.bColourPrinter && job.prgbq250Grey != nullptr ? job.prgbq250Grey : job.prgbq;
  if (palette == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::ConvertToXBit() prgbq = NULL \r\n"));
    return FALSE;
  }
  // A colour copy must already be an 8-bit image of the same size with pixels, because its rows
  // are written by index.
  if (colourCopy != nullptr && (!colourCopy->HasPixels() || colourCopy->Bpp != 8 ||
                                colourCopy->Width != Width || colourCopy->Height != Height)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::ConvertToXBit() colour copy ERROR \r\n"));
    return FALSE;
  }
  const LONG k = RibbonIndexOf(s.wFarbband);
  const bool copyOptimised = colourCopy != nullptr && s.bKeineFarboptimierung == 0;
  const bool fringeWindow = s.bColourPrinter && s.wFarbsaum != 0;
  // Counts the temporary output in the job's counter until the function returns.
  CountedTemporary counted(job.pNewZaehler);
  Bitmap out(Width, Height, 8, nullptr, 0, BM_COPY);
  const size_t rowBytes = static_cast<size_t>(Width);
  // Holds two class rows, one for the classes and one for the threshold classes of the copy,
  // followed by the correction window.
  ScratchBuffer classRows(2 * rowBytes +
                          ColourCopyCorrections::WindowBytes(Width, s.wHorizontalCorrGap));
  if (!out.HasPixels() || classRows.get() == nullptr)
    return ReportNoMemory(job, TEXT("ConvertToXBit"));
  // out was made at 8 bits, so Colors is 256 and 256 entries are copied.
  out.SetPalette(palette);
  BYTE* classes = classRows.get();
  BYTE* copyClasses = classes + rowBytes;
  ColourClassifier classify(s, palette, FALSE, *this);
  // The threshold classifier feeds only the corrected colour copy.
  ColourClassifier classifyThreshold(s, palette, TRUE, *this);
  ColourCopyCorrections copyCorrections(s, k, Width, copyClasses + rowBytes);
  FringeWindow window(k, s.bKeineFarboptimierung == 0, s.wFarbsaum == 2);
  ClassifiedPage page{out, colourCopy, k, s.bColourPrinter != FALSE};
  for (LONG y = 0; y < Height; ++y) {
    // A row that repeats the row above (white ground, a barcode's bars, lines) has its classes;
    // the class buffers still hold them.
    const bool repeated =
        y > 0 && std::memcmp(Row(y), Row(y - 1), static_cast<size_t>(ScanLineSize)) == 0;
    if (!fringeWindow && !copyOptimised) {
      ClassifyRowWithoutCorrections(*this, classify, page, classes, y, repeated);
      continue;
    }
    if (!repeated) {
      classify.ClassifyRow(*this, y, classes);
      if (copyOptimised) classifyThreshold.ClassifyRow(*this, y, copyClasses);
    }
    // The corrected path, pixel by pixel.
    BYTE* outRow = out.Row(y);
    BYTE* copyRow = colourCopy != nullptr ? colourCopy->Row(y) : nullptr;
    // The row four above is used only for wFarbsaum 2 and only from row 4 on.
    BYTE* copyRowFourUp =
        copyOptimised && s.wFarbsaum == 2 && y >= 4 ? colourCopy->Row(y - 4) : nullptr;
    window.StartRow();
    copyCorrections.StartRow();
    // The plain classes are written first, and the fringe window then corrects the output row
    // pixel by pixel.
    WritePlainRow(page, classes, y);
    for (LONG x = 0; x < Width; ++x) {
      const LONG v = classes[x];
      const bool fringe = fringeWindow && window.Take(v, outRow, x);
      if (copyRow == nullptr) continue;
      if (!copyOptimised) {
        copyRow[x] = v == k ? static_cast<BYTE>(k) : 255;
        continue;
      }
      const LONG v2 = copyClasses[x];
      // The level-2 correction is skipped at pixels the fringe window took.
      if (!fringe) copyCorrections.Level2(copyRowFourUp, x, &page.colourPixels);
      // The last pixel uses its own class as the next one.
      const LONG next = x + 1 < Width ? copyClasses[x + 1] : v2;
      copyRow[x] =
          static_cast<BYTE>(copyCorrections.Channel(v2, next, out, *colourCopy, copyRow, x, y));
    }
    copyCorrections.EndRow();
  }
  ReportClassifiedPage(page, Height, job, colourFound);
  // This bitmap becomes the 8-bit class image; out is left empty, so its destructor frees nothing.
  TakeOver(out);
  return TRUE;
}
