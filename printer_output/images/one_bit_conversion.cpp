// The one-bit step: a page image becomes the printer's one bit per dot. Index 0 of the one-bit
// image is the printed colour (black, or the ribbon colour in the colour pass), index 1 white; a
// pixel prints only when its colour equals the printed colour exactly.
#include <cstring>

#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"

namespace {

// Packs the bits of one row whose pixel x is white when white(x) is true, eight pixels a byte with
// the leftmost in the high bit; the padding bits of the last byte stay 1.
template <typename IsWhite>
void PackRow(LONG width, BYTE* target, IsWhite white) {
  const LONG whole = width / 8;
  for (LONG b = 0; b < whole; ++b) {
    const LONG x = 8 * b;
    target[b] = static_cast<BYTE>((white(x) << 7) | (white(x + 1) << 6) | (white(x + 2) << 5) |
                                  (white(x + 3) << 4) | (white(x + 4) << 3) | (white(x + 5) << 2) |
                                  (white(x + 6) << 1) | white(x + 7));
  }
  if (whole * 8 < width) {
    BYTE last = 0xFF;
    for (LONG x = whole * 8; x < width; ++x) {
      if (!white(x)) last = static_cast<BYTE>(last & ~(0x80 >> (x & 7)));
    }
    target[whole] = last;
  }
}

// An 8-bit row: 64 bits at a time, each byte compared with the one index whose colour prints.
void PackRowOneIndex(const BYTE* source, LONG width, BYTE printedIndex, BYTE* target) {
  const LONG whole = width / 8;
  for (LONG b = 0; b < whole; ++b) {
    const BYTE* p = source + 8 * b;
    target[b] = static_cast<BYTE>(((p[0] != printedIndex) << 7) | ((p[1] != printedIndex) << 6) |
                                  ((p[2] != printedIndex) << 5) | ((p[3] != printedIndex) << 4) |
                                  ((p[4] != printedIndex) << 3) | ((p[5] != printedIndex) << 2) |
                                  ((p[6] != printedIndex) << 1) | (p[7] != printedIndex));
  }
  PackRow(width - whole * 8, target + whole,
          [&](LONG x) { return source[whole * 8 + x] != printedIndex; });
}

}  // namespace

BOOL Bitmap::ConvertTo1Bit(ImageJob& job, BOOL colourPass) {
  const ImageSettings& s = job.settings;
  const COLORREF printed =
      colourPass && s.bColourPrinter ? RibbonColourOf(s.wFarbband, s.dwRGBColorOwn1) : RGB(0, 0, 0);
  CountedTemporary counted(job.pNewZaehler);
  Bitmap bits(Width, Height, 1, nullptr, 0, BM_COPY);
  if (!bits.HasPixels()) return ReportNoMemory(job, TEXT("ConvertToXBit"));
  bits.SetPaletteEntry(0, printed);
  bits.SetPaletteEntry(1, RGB(255, 255, 255));
  // Which palette indexes print, and the one index when it is the only one.
  bool whiteIndex[256];
  LONG printedIndexes = 0;
  BYTE printedIndex = 0;
  for (int i = 0; i < 256; ++i) {
    whiteIndex[i] = ColourOf(Palette[i]) != printed;
    if (!whiteIndex[i]) {
      ++printedIndexes;
      printedIndex = static_cast<BYTE>(i);
    }
  }
  const BYTE red = GetRValue(printed), green = GetGValue(printed), blue = GetBValue(printed);
  for (LONG y = 0; y < Height; ++y) {
    const BYTE* row = Row(y);
    BYTE* target = bits.Row(y);
    if (Bpp == 8 && printedIndexes == 1) {
      PackRowOneIndex(row, Width, printedIndex, target);
    } else if (Bpp == 8) {
      PackRow(Width, target, [&](LONG x) { return whiteIndex[row[x]]; });
    } else if (Bpp == 24 || Bpp == 32) {
      const LONG step = Bpp / 8;
      PackRow(Width, target, [&](LONG x) {
        const BYTE* p = row + x * step;
        return p[0] != blue || p[1] != green || p[2] != red;
      });
    } else {
      PackRow(Width, target, [&](LONG x) { return GetPixel(x, y) != printed; });
    }
  }
  TakeOver(bits);
  return TRUE;
}
