// Helpers shared by the files of the Bitmap class: pixel buffers, the count of temporaries, and
// the job-log line of an operation that ran out of memory.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform.h"
#include "printer_output/images/bitmap.h"

// A pixel buffer of bytes bytes from the process heap (or from the job's kept blocks, see
// kept_blocks.h), counted in iMAllocZaehler; null when there is no memory.
BYTE* AllocPixels(size_t bytes);
void FreePixels(BYTE* pixels);

// Scratch memory of an operation, taken like a pixel buffer and released with its scope; null
// when there is no memory.
class ScratchBuffer {
 public:
  explicit ScratchBuffer(size_t bytes);
  ~ScratchBuffer();
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  BYTE* get() const { return bytes_; }

 private:
  BYTE* bytes_;
};

// Counts a temporary bitmap of an operation in the PDEV's count of live objects while it lives.
class CountedTemporary {
 public:
  explicit CountedTemporary(SHORT* counter) : counter_(counter) {
    if (counter_ != nullptr) ++*counter_;
  }
  ~CountedTemporary() {
    if (counter_ != nullptr) --*counter_;
  }
  CountedTemporary(const CountedTemporary&) = delete;
  CountedTemporary& operator=(const CountedTemporary&) = delete;

 private:
  SHORT* counter_;
};

// Writes "***  Error - not enough memory for the page image (<operation>) *** " into the job log
// (when there is one) and a trace line; returns FALSE for the caller to pass on.
BOOL ReportNoMemory(const ImageJob& job, LPCWSTR operation);

// The class values of the classification and the ribbon colour of a wFarbband.
inline constexpr BYTE kClassWhite = 255;
inline constexpr BYTE kClassDark = 0;
inline constexpr BYTE kClassDarkColourPrinter = 1;
// Palette index of the ribbon colour (255: none).
LONG RibbonIndexOf(WORD wFarbband);
// The ribbon colour (COLORREF); black for wFarbband 0 and above 6.
COLORREF RibbonColourOf(WORD wFarbband, DWORD dwRGBColorOwn1);

// The grey value of a colour: 4 * (3 * (R + 2G) + 3B / 2) / 41; white gives 261.
inline LONG GreyOf(LONG red, LONG green, LONG blue) {
  return 4 * (3 * (red + 2 * green) + (3 * blue) / 2) / 41;
}

// COLORREF of a palette entry.
inline COLORREF ColourOf(const RGBQUAD& entry) {
  return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

// Steps of the colour classification shared by Bitmap::GetColorIndex and the row classifier:
// the contrast step on a grey value (dithering: the split at 255 - max(Ct, E / 3) and the limit
// 1 to 255; classification: the split at 255 - Ct and the limit 0 to 255), the palette entry
// (0, 1 or 255) whose channel sum equals the colour's (-1: none), the ribbon-colour distance
// limit of a tolerance, and the class of a grey value.
LONG ContrastAdjusted(LONG y, LONG ct, LONG e, bool dithering);
LONG PaletteMatchOf(LONG r, LONG g, LONG b, const RGBQUAD* palette);
LONG RibbonDistanceLimitOf(DWORD tolerance);
LONG ClassOfGrey(LONG y, BOOL thresholdOnly, BOOL colourPrinter, WORD wDruckmodus,
                 WORD wGrafikFilter, WORD wEmpfindlichkeit, WORD wBrightnessContrast);

// The grey level that dithering takes for a grey value y (0 to 261): the contrast step, the
// brightness offset and the brightness curve of the job, each followed by the brightness rules.
LONG DitherGrey(LONG y, const ImageSettings& s);

// True when the kPixels pixels that follow the given pixel (kStep bytes each) all have its bytes.
// A plain loop over the bytes, which the compiler compares a vector at a time.
template <LONG kStep, LONG kPixels>
inline bool RepeatsPixel(const BYTE* pixel) {
  BYTE differ = 0;
  for (LONG i = 0; i < kStep * kPixels; ++i)
    differ |= static_cast<BYTE>(pixel[i] ^ pixel[i + kStep]);
  return differ == 0;
}

// MapDirectRow for kStep bytes a pixel. A page is mostly long runs of one colour (the white
// ground above all), so a block of pixels that repeat the pixel before the block takes that
// pixel's value at once; the pixels of other blocks are mapped one by one.
template <LONG kStep, typename Map>
void MapDirectRowOf(const BYTE* row, LONG width, BYTE* out, Map map) {
  constexpr LONG kBlock = 16;
  LONG x = 0;
  while (x < width) {
    if (x > 0 && x + kBlock <= width && RepeatsPixel<kStep, kBlock>(row + (x - 1) * kStep)) {
      std::memset(out + x, out[x - 1], kBlock);
      x += kBlock;
      continue;
    }
    const LONG blockEnd = x + kBlock < width ? x + kBlock : width;
    for (; x < blockEnd; ++x) {
      const BYTE* pixel = row + x * kStep;
      out[x] = map(pixel[2], pixel[1], pixel[0]);
    }
  }
}

// Maps each pixel of a 24- or 32-bit row (step bytes a pixel: blue, green, red) through
// map(red, green, blue) into out.
template <typename Map>
void MapDirectRow(const BYTE* row, LONG width, LONG step, BYTE* out, Map map) {
  if (step == 3) {
    MapDirectRowOf<3>(row, width, out, map);
  } else {
    MapDirectRowOf<4>(row, width, out, map);
  }
}
