// The classification of a page image into an 8-bit class image: every pixel becomes white, dark,
// the ribbon colour or (in the dither modes) a grey level, with the colour-fringe and
// colour-channel corrections of a colour printer and the separation of the ribbon colour into a
// colour copy.
#include <cmath>
#include <cstring>

#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"
#include "printer_output/images/colour_classifier.h"
#include "settings/library/trace_output.h"

namespace {

bool IsWhiteOrDark(LONG c) { return c == 255 || c == 0; }

// The main row's window of the last four classes and the fringe corrections that read it.
class FringeWindow {
 public:
  FringeWindow(LONG k, bool level1, bool level2) : k_(k), level1_(level1), level2_(level2) {}
  void StartRow() { w1_ = w2_ = w3_ = w4_ = 0; }

  // Takes class v of pixel x; a level-1 change rewrites pixel x - 2 of the output row. True when
  // a correction of level 1 or 2 applied at this pixel.
  bool Take(LONG v, BYTE* outRow, LONG x) {
    LONG c = 0;
    if (level1_ && Level1(v, &c)) {
      outRow[x - 2] = static_cast<BYTE>(c);
      Shift(v, w1_, c, c);
      return true;
    }
    if (level2_ && Level2(v, &c)) {
      Shift(v, c, c, w3_);
      return true;
    }
    Shift(v, w1_, w2_, w3_);
    return false;
  }

 private:
  bool Level1(LONG v, LONG* c) const {
    const bool frame = (w4_ == k_ && w3_ == k_) || (w4_ == 0 && w3_ == 0) ||
                       (w4_ == 255 && w3_ == 255) || (w4_ == 0 && w3_ == 255) ||
                       (w4_ == 255 && w3_ == 0);
    if (!frame || w2_ == k_ || w2_ == 0 || w2_ == 255 || w2_ == 1) return false;
    if (w3_ == 255 && w1_ == k_ && (v == k_ || v == 1)) {
      *c = 255;
    } else if (w3_ == 0 && w1_ == k_ && v == k_) {
      *c = 0;
    } else if (w3_ == k_ && ((w1_ == 255 && v == 255) || (w1_ == 0 && v == 0))) {
      *c = 255;
    } else if (w3_ == k_ && w1_ == k_ && v == k_ && w2_ > 70) {
      *c = k_;
    } else if (w3_ == k_ && w1_ == 1 && v == 1) {
      *c = w2_ > 220 ? 255 : 1;
    } else {
      return false;
    }
    return true;
  }

  bool Level2(LONG v, LONG* c) const {
    if (IsWhiteOrDark(v) && w1_ == k_ && w2_ == 1 && w3_ == 1) {
      *c = 1;
    } else if (v == 1 && w1_ == k_ && IsWhiteOrDark(w2_) && IsWhiteOrDark(w3_)) {
      *c = 255;
    } else {
      return false;
    }
    return true;
  }

  void Shift(LONG w1, LONG w2, LONG w3, LONG w4) {
    w1_ = w1;
    w2_ = w2;
    w3_ = w3;
    w4_ = w4;
  }

  LONG k_;
  bool level1_, level2_;
  LONG w1_ = 0, w2_ = 0, w3_ = 0, w4_ = 0;
};

// The window H of the horizontal channel correction over the copy's classes of one row, the
// current pixel at H[p]. Once the pixel lies beyond the gap width, H moves one entry to the left
// after each pixel: a view that slides over the row's entries. The window keeps the last entry
// of the latest run of three ribbon-colour entries within H[1] to H[p - 1], so that asking for a
// run costs no search.
class HorizontalWindow {
 public:
  // entries holds bytes bytes, one more than the widest window the row needs.
  HorizontalWindow(LONG k, BYTE* entries, size_t bytes)
      : k_(static_cast<BYTE>(k)), entries_(entries), bytes_(bytes) {}

  void StartRow() {
    std::memset(entries_, 0, bytes_);
    h_ = entries_;
    searched_ = 0;
    runEnd_ = 0;
  }
  // Sets H[p] to class v; the entries before it join the run search first.
  void Put(LONG p, LONG v) {
    while (searched_ < p - 1) NoteRunEndingAt(++searched_);
    h_[p] = static_cast<BYTE>(v);
  }
  BYTE At(LONG i) const { return h_[i]; }
  // Sets H[i] to the ribbon colour; a run through it may be the latest now.
  void SetRibbon(LONG i) {
    h_[i] = k_;
    for (LONG end = i; end <= i + 2; ++end) NoteRunEndingAt(end);
  }
  // Three ribbon-colour entries in a row within H[1] to H[p - 1].
  bool HasRun() const { return runEnd_ != 0; }
  // H[i] becomes H[i - 1]; a run that now begins before H[1] no longer counts.
  void Slide() {
    ++h_;
    --searched_;
    runEnd_ = runEnd_ > 3 ? runEnd_ - 1 : 0;
  }

 private:
  void NoteRunEndingAt(LONG i) {
    if (i >= 3 && i <= searched_ && i > runEnd_ && h_[i] == k_ && h_[i - 1] == k_ &&
        h_[i - 2] == k_)
      runEnd_ = i;
  }

  BYTE k_;
  BYTE* entries_;
  size_t bytes_;
  BYTE* h_ = nullptr;
  LONG searched_ = 0;  // H[1] to H[searched_] are in the run search
  LONG runEnd_ = 0;    // last entry of the latest run, 0 for none
};

// The corrections of the colour copy: the level-2 fringe check four rows up, the horizontal
// channel window and the vertical channel line buffers.
class ColourCopyCorrections {
 public:
  // scratch holds WindowBytes(width, gap) bytes.
  ColourCopyCorrections(const ImageSettings& s, LONG k, LONG width, BYTE* scratch)
      : s_(s),
        k_(k),
        dark_(s.wEmpfindlichkeit / 2),
        h_(k, scratch, HorizontalBytes(width, s.wHorizontalCorrGap)) {
    const size_t window = HorizontalBytes(width, s.wHorizontalCorrGap);
    for (int i = 0; i < 4; ++i) lines_[i] = scratch + window + static_cast<size_t>(i) * (width + 4);
    std::memset(scratch, 0, WindowBytes(width, s.wHorizontalCorrGap));
  }

  static size_t HorizontalBytes(LONG width, WORD gap) {
    return static_cast<size_t>(width > gap ? width : gap) + 2;
  }
  static size_t WindowBytes(LONG width, WORD gap) {
    return HorizontalBytes(width, gap) + 4 * (static_cast<size_t>(width) + 4);
  }

  void StartRow() { h_.StartRow(); }
  // L3 := L2, L2 := L1, L1 := L0; the old L3 becomes the next row's L0.
  void EndRow() {
    BYTE* oldL3 = lines_[3];
    lines_[3] = lines_[2];
    lines_[2] = lines_[1];
    lines_[1] = lines_[0];
    lines_[0] = oldL3;
  }

  // Level 2 in the copy's row four rows up (null: none): a ribbon-colour pixel between dark and
  // white becomes dark or white; each change lowers the colour-pixel count.
  void Level2(BYTE* row, LONG x, DWORD* colourPixels) const {
    if (row == nullptr || x < 3) return;
    const LONG t0 = row[x], t1 = row[x - 1], t2 = row[x - 2], t3 = row[x - 3];
    LONG c = -1;
    if (t0 == 255 && t1 == k_ && t2 == 1 && t3 == 1) c = 1;
    if (t0 == 1 && t1 == k_ && t2 == 255 && t3 == 255) c = 255;
    if (c < 0) return;
    row[x - 1] = static_cast<BYTE>(c);
    if (*colourPixels > 0) --*colourPixels;
  }

  // The horizontal channel correction of pixel x with class v and the class of pixel x + 1.
  LONG Horizontal(LONG v, LONG next, BYTE* copyRow, LONG x) {
    const LONG gap = s_.wHorizontalCorrGap;
    const LONG p = gap != 0 && gap < x ? gap : x;
    h_.Put(p, v);
    if (p > 4 && IsDark(v) && v != k_ && h_.HasRun()) {
      if (s_.wFarbkanal == 1 || (h_.At(p - 1) != 255 && next != 255)) v = k_;
    }
    if (s_.wFarbkanal == 4 && v == k_ && p >= 10) FillBetweenRuns(p, copyRow, x);
    if (gap != 0 && gap < x) h_.Slide();
    return v;
  }

  // The vertical channel correction of pixel x in row y with class v; may whiten the main
  // output one or two rows up and colour or whiten the copy up to three rows up.
  LONG Vertical(LONG v, Bitmap& out, Bitmap& copy, LONG x, LONG y) {
    BYTE *l0 = lines_[0], *l1 = lines_[1], *l2 = lines_[2], *l3 = lines_[3];
    const bool changed = v < s_.wEmpfindlichkeit && v != k_ && l1[x] == k_ && l2[x] == k_;
    l0[x] = static_cast<BYTE>(changed ? k_ : v);
    if (s_.wFarbsaum != 0) {
      if (IsWhiteOrDark(v) && NotBasic(l1[x]) && l2[x] == k_ && l3[x] == k_) {
        SetClass(out, x, y - 1, 255);
      } else if (v == k_ && l1[x] == k_ && NotBasic(l2[x]) && IsWhiteOrDark(l3[x])) {
        SetClass(out, x, y - 2, 255);
      }
    }
    if (s_.wFarbkanal == 3) {
      if (v == k_ && l1[x] == k_ && l2[x] <= dark_ && l3[x] <= dark_) {
        l2[x] = l3[x] = static_cast<BYTE>(k_);
        if (y > 2) {
          SetClass(copy, x, y - 2, k_);
          SetClass(copy, x, y - 3, k_);
        }
      } else if (IsWhiteOrDark(v) && IsWhiteOrDark(l1[x]) && IsWhiteOrDark(l2[x]) && l3[x] == k_ &&
                 !changed) {
        l3[x] = 255;
        if (y > 2) SetClass(copy, x, y - 3, 255);
      }
    }
    return changed ? k_ : v;
  }

 private:
  bool IsDark(LONG c) const { return c < dark_; }
  bool NotBasic(LONG c) const { return c != k_ && c != 255 && c != 0 && c != 1; }
  static void SetClass(Bitmap& bitmap, LONG x, LONG y, LONG c) {
    BYTE* row = bitmap.Row(y);
    if (row != nullptr) row[x] = static_cast<BYTE>(c);
  }

  // Dark pixels just left of a ribbon-colour run that continues from further left become ribbon
  // colour, in the window and in the copy. The entries that decide whether either rule can apply
  // at all (H[p - 3] to H[p]) lie above every entry the rules change.
  void FillBetweenRuns(LONG p, BYTE* copyRow, LONG x) {
    const BYTE k = static_cast<BYTE>(k_);
    const bool runBefore = h_.At(p - 1) == k && h_.At(p - 2) == k && h_.At(p - 3) == k;
    const bool ribbonHere = h_.At(p) == k;
    if (!runBefore && !ribbonHere) return;
    for (LONG j = 4; j <= p - 6; ++j) {
      if (runBefore && IsDark(h_.At(p - j)) && h_.At(p - j - 1) != 255 && h_.At(p - j + 1) != 255) {
        h_.SetRibbon(p - j);
        copyRow[x - j] = k;
      }
      if (ribbonHere && IsDark(h_.At(p - j - 1)) && h_.At(p - j - 2) == k &&
          h_.At(p - j - 3) == k && h_.At(p - j - 4) == k && h_.At(p - j) != 255) {
        h_.SetRibbon(p - j - 1);
        copyRow[x - j - 1] = k;
      }
    }
  }

  const ImageSettings& s_;
  LONG k_;
  LONG dark_;
  HorizontalWindow h_;
  BYTE* lines_[4]{};
};

// The classified rows of one operation: where they go and what they count.
struct ClassifiedPage {
  Bitmap& out;
  Bitmap* copy;
  LONG k;
  bool colourPrinter;
  DWORD colourPixels = 0;
  LONG firstContentRow = -1;
  LONG lastContentRow = -1;
};

// Writes the classes of row y into the output without corrections (classes may be the output row
// itself): a ribbon-colour pixel of a colour printer is written white and counted.
void WritePlainRow(ClassifiedPage& page, const BYTE* classes, LONG y) {
  BYTE* out = page.out.Row(y);
  const LONG width = page.out.Width;
  BYTE allWhite = 255;
  for (LONG x = 0; x < width; ++x) allWhite &= classes[x];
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
  if (!job.settings.bColourPrinter) return;
  job.dwFarbpixel = page.colourPixels;
  if (page.colourPixels == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::ConvertToXBit() keine Farbe gefunden \r\n"));
    if (colourFound != nullptr) *colourFound = FALSE;
  }
}

}  // namespace

LONG RibbonIndexOf(WORD wFarbband) {
  constexpr LONG kIndex[7] = {1, 2, 3, 4, 5, 6, 8};
  return wFarbband < 7 ? kIndex[wFarbband] : 255;
}

COLORREF RibbonColourOf(WORD wFarbband, DWORD dwRGBColorOwn1) {
  constexpr COLORREF kColour[6] = {RGB(0, 0, 0),    RGB(239, 65, 54), RGB(255, 242, 0),
                                   RGB(0, 178, 90), RGB(0, 159, 219), RGB(247, 148, 40)};
  if (wFarbband < 6) return kColour[wFarbband];
  return wFarbband == 6 ? (dwRGBColorOwn1 & 0x00FFFFFF) : RGB(0, 0, 0);
}

LONG ContrastAdjusted(LONG y, LONG ct, LONG e, bool dithering) {
  const LONG m = ct > e / 3 ? ct : e / 3;
  const LONG split = dithering ? 255 - m : 255 - ct;
  if (y < split) {
    y = 255 - m - y < ct ? y - ct / 2 : y - ct;
  } else {
    y = 255 - y < ct ? y + ct / 2 : y + ct;
  }
  const LONG low = dithering ? 1 : 0;
  return y < low ? low : y > 255 ? 255 : y;
}

LONG PaletteMatchOf(LONG r, LONG g, LONG b, const RGBQUAD* palette) {
  if (palette == nullptr) return -1;
  constexpr LONG kOrder[3] = {0, 1, 255};
  for (LONG index : kOrder) {
    const RGBQUAD& e = palette[index];
    if ((r - e.rgbRed) + (g - e.rgbGreen) + (b - e.rgbBlue) == 0) return index;
  }
  return -1;
}

LONG RibbonDistanceLimitOf(DWORD tolerance) {
  return tolerance > 999 ? static_cast<LONG>(std::floor(std::sqrt(static_cast<double>(tolerance))))
                         : static_cast<LONG>(tolerance);
}

LONG ClassOfGrey(LONG y, BOOL thresholdOnly, BOOL colourPrinter, WORD wDruckmodus,
                 WORD wGrafikFilter, WORD wEmpfindlichkeit, WORD wBrightnessContrast) {
  const LONG dark = colourPrinter ? kClassDarkColourPrinter : kClassDark;
  if (wGrafikFilter == 0) return y < 250 ? dark : kClassWhite;
  y = ContrastAdjusted(y, wBrightnessContrast, wEmpfindlichkeit, false);
  if (thresholdOnly || ((wDruckmodus == 0 || wGrafikFilter < 2) && wDruckmodus != 2)) {
    return y < wEmpfindlichkeit ? dark : kClassWhite;
  }
  y += colourPrinter ? 9 : 1;
  return y > 255 ? 255 : y;
}

LONG Bitmap::GetColorIndex(COLORREF colour, const RGBQUAD* palette, BOOL thresholdOnly,
                           DWORD tolerance, WORD wFarbband, BOOL colourPrinter, WORD wDruckmodus,
                           WORD wGrafikFilter, WORD wEmpfindlichkeit, WORD wBrightnessContrast) {
  const LONG r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  const LONG match = PaletteMatchOf(r, g, b, palette);
  if (match >= 0) return match;
  if (colourPrinter && wFarbband < 7 && palette != nullptr) {
    const LONG k = RibbonIndexOf(wFarbband);
    const RGBQUAD& e = palette[k];
    const double dr = r - e.rgbRed, dg = g - e.rgbGreen, db = b - e.rgbBlue;
    if (std::floor(std::sqrt(dr * dr + dg * dg + db * db)) < RibbonDistanceLimitOf(tolerance))
      return k;
  }
  return ClassOfGrey(GreyOf(r, g, b), thresholdOnly, colourPrinter, wDruckmodus, wGrafikFilter,
                     wEmpfindlichkeit, wBrightnessContrast);
}

BOOL Bitmap::ConvertToXBit(ImageJob& job, LONG newBpp, Bitmap* colourCopy, BOOL colourPass,
                           BOOL* colourFound) {
  if (Bpp == newBpp) return TRUE;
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
  if (colourCopy != nullptr && (!colourCopy->HasPixels() || colourCopy->Bpp != 8 ||
                                colourCopy->Width != Width || colourCopy->Height != Height)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::ConvertToXBit() colour copy ERROR \r\n"));
    return FALSE;
  }
  const LONG k = RibbonIndexOf(s.wFarbband);
  const bool copyOptimised = colourCopy != nullptr && s.bKeineFarboptimierung == 0;
  const bool fringeWindow = s.bColourPrinter && s.wFarbsaum != 0;
  CountedTemporary counted(job.pNewZaehler);
  Bitmap out(Width, Height, 8, nullptr, 0, BM_COPY);
  const size_t rowBytes = static_cast<size_t>(Width);
  ScratchBuffer classRows(2 * rowBytes +
                          ColourCopyCorrections::WindowBytes(Width, s.wHorizontalCorrGap));
  if (!out.HasPixels() || classRows.get() == nullptr)
    return ReportNoMemory(job, TEXT("ConvertToXBit"));
  out.SetPalette(palette);
  BYTE* classes = classRows.get();
  BYTE* copyClasses = classes + rowBytes;
  ColourClassifier classify(s, palette, FALSE, *this);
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
    BYTE* copyRowFourUp =
        copyOptimised && s.wFarbsaum == 2 && y >= 4 ? colourCopy->Row(y - 4) : nullptr;
    window.StartRow();
    copyCorrections.StartRow();
    WritePlainRow(page, classes, y);
    for (LONG x = 0; x < Width; ++x) {
      const LONG v = classes[x];
      const bool fringe = fringeWindow && window.Take(v, outRow, x);
      if (copyRow == nullptr) continue;
      if (!copyOptimised) {
        copyRow[x] = v == k ? static_cast<BYTE>(k) : 255;
        continue;
      }
      LONG v2 = copyClasses[x];
      if (!fringe) copyCorrections.Level2(copyRowFourUp, x, &page.colourPixels);
      if (s.wFarbkanal == 1 || s.wFarbkanal == 4) {
        v2 = copyCorrections.Horizontal(v2, x + 1 < Width ? copyClasses[x + 1] : v2, copyRow, x);
      } else if (s.wFarbkanal == 2 || s.wFarbkanal == 3) {
        v2 = copyCorrections.Vertical(v2, out, *colourCopy, x, y);
      }
      copyRow[x] = static_cast<BYTE>(v2);
    }
    copyCorrections.EndRow();
  }
  ReportClassifiedPage(page, Height, job, colourFound);
  TakeOver(out);
  return TRUE;
}
