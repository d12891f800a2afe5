// Dithering of a page image: every pixel becomes a grey level through the contrast and
// brightness curves, then 0 or 255 through an ordered-dither matrix (graphic mode) or an
// error-diffusion kernel (photo mode).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "renderer/bitmap.h"
#include "renderer/bitmap_internal.h"
#include "settings/trace_output.h"

namespace {

// Brightness settings count only within -50 to 50.
LONG InRange50(LONG value) { return value >= -50 && value <= 50 ? value : 0; }

// The brightness rules that follow each brightness step.
LONG BrightnessRules(LONG y, LONG brightness) {
  if (brightness < 0 && y >= brightness + 249) y = 255;
  if (brightness > 0 && y <= brightness + 4) y = 0;
  if (y < 8) y = 0;
  if (y > 247) y = 255;
  return y;
}

}  // namespace

LONG DitherGrey(LONG y, const ImageSettings& s) {
  const LONG e = s.wEmpfindlichkeit;
  if (s.wBrightnessContrast != 0) y = ContrastAdjusted(y, s.wBrightnessContrast, e, true);
  const LONG brightness = InRange50(s.lGammaGesamt);
  y += brightness;
  y = y < 0 ? 0 : y > 255 ? 255 : y;
  y = BrightnessRules(y, brightness);
  const LONG curve = InRange50(s.lGammaKurve);
  if (curve != 0) {
    const LONG e1 = e > 1 ? e : 1;
    const LONG span = y > e1 ? 255 - y : y;
    y = static_cast<LONG>(y + curve * (static_cast<double>(span) / e1));
    y = BrightnessRules(y, brightness);
  }
  return y;
}

namespace {

// Fills the grey plane (one byte a pixel, rows in stored order) of an image; true when the image
// has content: not all grey values equal, counting the positions of the row padding beyond the
// last pixel (wider rows than pixels) as grey 255.
bool FillGreyPlane(const Bitmap& image, const ImageSettings& s, BYTE* plane) {
  BYTE byGreySum[3 * (255 + 2 * 255) + (3 * 255) / 2 + 1];
  for (LONG sum = 0; sum < static_cast<LONG>(sizeof byGreySum); ++sum) {
    byGreySum[sum] = static_cast<BYTE>(DitherGrey(4 * sum / 41, s));
  }
  BYTE byIndex[256];
  for (LONG i = 0; i < 256; ++i) {
    const RGBQUAD& e = image.Palette[i];
    byIndex[i] = static_cast<BYTE>(DitherGrey(GreyOf(e.rgbRed, e.rgbGreen, e.rgbBlue), s));
  }
  const LONG width = image.Width;
  BYTE lowest = 255, highest = 0;
  for (LONG r = 0; r < image.Height; ++r) {
    const BYTE* row = image.Buffer + static_cast<size_t>(r) * image.ScanLineSize;
    BYTE* grey = plane + static_cast<size_t>(r) * width;
    if (image.Bpp == 24 || image.Bpp == 32) {
      MapDirectRow(row, width, image.Bpp / 8, grey,
                   [&byGreySum](LONG r, LONG g, LONG b) { return byGreySum[3 * (r + 2 * g) + (3 * b) / 2]; });
    } else if (image.Bpp == 8) {
      for (LONG x = 0; x < width; ++x) grey[x] = byIndex[row[x]];
    } else {
      const LONG y = image.Height - 1 - r;
      for (LONG x = 0; x < width; ++x) {
        const COLORREF c = image.GetPixel(x, y);
        grey[x] = static_cast<BYTE>(DitherGrey(GreyOf(GetRValue(c), GetGValue(c), GetBValue(c)), s));
      }
    }
    for (LONG x = 0; x < width; ++x) {
      lowest = std::min(lowest, grey[x]);
      highest = std::max(highest, grey[x]);
    }
  }
  if (image.ScanLineSize > width) highest = 255;
  return lowest != highest;
}

// The ordered-dither thresholds: n x n, compared with g / 4 (quarter) or with g.
struct DitherMatrix {
  LONG n;
  bool quarter;
  BYTE thresholds[16][16];
};

DitherMatrix MatrixOf(INT number) {
  constexpr BYTE k2[4][4] = {{63, 57, 45, 28}, {61, 48, 32, 16}, {53, 36, 24, 9}, {40, 20, 13, 5}};
  constexpr BYTE k5[4][4] = {{16, 144, 48, 176}, {208, 80, 240, 112}, {64, 192, 32, 160}, {255, 128, 224, 96}};
  constexpr BYTE k3[8][8] = {{39, 57, 55, 49, 26, 8, 10, 16},  {43, 59, 63, 53, 22, 6, 1, 12},
                             {41, 61, 62, 51, 24, 4, 2, 14},   {35, 47, 45, 37, 30, 18, 20, 28},
                             {29, 11, 13, 19, 36, 54, 52, 46}, {25, 9, 3, 15, 40, 56, 62, 50},
                             {27, 7, 5, 17, 38, 58, 60, 48},   {33, 21, 23, 31, 32, 44, 42, 34}};
  constexpr BYTE k6[8][8] = {{1, 48, 12, 60, 3, 51, 15, 63},   {32, 16, 44, 28, 35, 19, 47, 31},
                             {8, 56, 4, 52, 11, 59, 7, 55},    {40, 24, 36, 20, 43, 27, 39, 23},
                             {2, 50, 14, 62, 1, 49, 13, 61},   {34, 18, 46, 30, 33, 17, 45, 29},
                             {10, 58, 6, 54, 9, 57, 5, 53},    {42, 26, 38, 22, 41, 25, 37, 21}};
  constexpr BYTE kBayer[4][4] = {{0, 12, 3, 15}, {8, 4, 11, 7}, {2, 14, 1, 13}, {10, 6, 9, 5}};
  DitherMatrix m{};
  auto take = [&m](const auto& table, LONG n, bool quarter) {
    m.n = n;
    m.quarter = quarter;
    for (LONG r = 0; r < n; ++r) std::memcpy(m.thresholds[r], table[r], static_cast<size_t>(n));
  };
  switch (number) {
    case 2: take(k2, 4, true); break;
    case 3: take(k3, 8, true); break;
    case 5: take(k5, 4, false); break;
    case 6: take(k6, 8, true); break;
    case 4:
      m.n = 16;
      for (LONG r = 0; r < 16; ++r) {
        for (LONG x = 0; x < 16; ++x) m.thresholds[r][x] = static_cast<BYTE>(16 * kBayer[r % 4][x % 4] + kBayer[r / 4][x / 4]);
      }
      m.thresholds[0][0] = 1;
      break;
    default: m.n = 0; break;
  }
  return m;
}

// One tap of an error-diffusion kernel: the neighbour (x + dx, row + dy) gets e * weight / divisor.
struct Tap {
  int dx, dy, weight, divisor;
};

constexpr Tap kFloydSteinberg[] = {{1, 0, 7, 16}, {-1, 1, 3, 16}, {0, 1, 5, 16}, {1, 1, 1, 16}};
constexpr Tap kSierra[] = {{1, 0, 5, 32},  {2, 0, 3, 32}, {-2, 1, 2, 32}, {-1, 1, 4, 32}, {0, 1, 5, 32},
                           {1, 1, 4, 32},  {2, 1, 2, 32}, {-1, 2, 2, 32}, {0, 2, 3, 32},  {1, 2, 2, 32}};
constexpr Tap kBurkes[] = {{1, 0, 8, 32}, {2, 0, 4, 32}, {-2, 1, 2, 32}, {-1, 1, 4, 32},
                           {0, 1, 8, 32}, {1, 1, 4, 32}, {2, 1, 2, 32}};
constexpr Tap kJarvisJudiceNinke[] = {{1, 0, 7, 48},  {2, 0, 5, 48},  {-2, 1, 3, 48}, {-1, 1, 5, 48},
                                      {0, 1, 7, 48},  {1, 1, 5, 48},  {2, 1, 3, 48},  {-2, 2, 1, 48},
                                      {-1, 2, 3, 48}, {0, 2, 5, 48},  {1, 2, 3, 48},  {2, 2, 1, 48}};
constexpr Tap kWide[] = {{1, 0, 6, 32},  {2, 0, 4, 38},  {-3, 1, 2, 44}, {-2, 1, 3, 44}, {-1, 1, 4, 44},
                         {0, 1, 5, 44},  {1, 1, 4, 44},  {2, 1, 3, 44},  {3, 1, 2, 44},  {-2, 2, 2, 54},
                         {-1, 2, 3, 54}, {0, 2, 4, 54},  {1, 2, 3, 54},  {2, 2, 2, 54}};
constexpr Tap kStucki[] = {{1, 0, 8, 42},  {2, 0, 4, 42},  {-2, 1, 2, 42}, {-1, 1, 4, 42},
                           {0, 1, 8, 42},  {1, 1, 4, 42},  {2, 1, 2, 42},  {-2, 2, 1, 42},
                           {-1, 2, 2, 42}, {0, 2, 4, 42},  {1, 2, 2, 42},  {2, 2, 1, 42}};

inline int Clamped(int value) { return std::min(std::max(value, 0), 255); }

// The share of each tap for every grey level g of the sending pixel: its error (g below 128
// prints, error g; otherwise white, error g - 255) times the weight over the divisor, truncated.
template <const auto& kTaps>
struct Shares {
  int16_t ofTap[std::size(kTaps)][256];
  constexpr Shares() : ofTap{} {
    for (size_t i = 0; i < std::size(kTaps); ++i) {
      for (int g = 0; g < 256; ++g) {
        const int error = g < 128 ? g : g - 255;
        ofTap[i][g] = static_cast<int16_t>(error * kTaps[i].weight / kTaps[i].divisor);
      }
    }
  }
};
template <const auto& kTaps>
constexpr Shares<kTaps> kSharesOf{};

// The index of a kernel's tap in the same row at x + dx, or -1 when the kernel has none.
template <const auto& kTaps>
constexpr int SameRowTap(int dx) {
  for (size_t i = 0; i < std::size(kTaps); ++i) {
    if (kTaps[i].dy == 0 && kTaps[i].dx == dx) return static_cast<int>(i);
  }
  return -1;
}

// The share of a tap for grey level g, 0 for a tap index of -1.
template <const auto& kTaps, int kTap>
inline int ShareOf(int g) {
  if constexpr (kTap < 0) {
    return 0;
  } else {
    return kSharesOf<kTaps>.ofTap[kTap][g];
  }
}

// Adds one tap's share to its neighbour in a row below; kEdge: the pixel lies near the left or
// right edge, so the neighbour's column is checked.
template <const auto& kTaps, size_t kTap, int kRowsBelow, bool kEdge>
inline void ApplyTapBelow(BYTE* row, LONG stride, LONG x, LONG width, int g) {
  constexpr Tap kThis = kTaps[kTap];
  if constexpr (kThis.dy > 0 && kThis.dy <= kRowsBelow) {
    if (kEdge && (x + kThis.dx < 0 || x + kThis.dx >= width)) return;
    BYTE& neighbour = row[kThis.dy * stride + x + kThis.dx];
    neighbour = static_cast<BYTE>(Clamped(neighbour + ShareOf<kTaps, static_cast<int>(kTap)>(g)));
  }
}

template <const auto& kTaps, int kRowsBelow, bool kEdge, size_t... I>
inline void ApplyTapsBelow(BYTE* row, LONG stride, LONG x, LONG width, int g, std::index_sequence<I...>) {
  (ApplyTapBelow<kTaps, I, kRowsBelow, kEdge>(row, stride, x, width, g), ...);
}

// Error diffusion of one row with kRowsBelow rows (0 to 2) below it. The shares for the next two
// pixels of the same row are carried along and added, each limited to 0 to 255, in the order the
// pixels that send them are processed.
template <const auto& kTaps, int kRowsBelow>
void DiffuseRow(BYTE* row, LONG stride, LONG width, BYTE* out) {
  constexpr int kNext = SameRowTap<kTaps>(1);
  constexpr int kAfterNext = SameRowTap<kTaps>(2);
  constexpr auto kTapIndexes = std::make_index_sequence<std::size(kTaps)>{};
  int fromTwoBack = 0, fromOneBack = 0, toAfterNext = 0;
  for (LONG x = 0; x < width; ++x) {
    const int g = Clamped(Clamped(row[x] + fromTwoBack) + fromOneBack);
    out[x] = static_cast<BYTE>(g < 128 ? 0 : 255);
    if (x >= 3 && x < width - 3) {
      ApplyTapsBelow<kTaps, kRowsBelow, false>(row, stride, x, width, g, kTapIndexes);
    } else {
      ApplyTapsBelow<kTaps, kRowsBelow, true>(row, stride, x, width, g, kTapIndexes);
    }
    fromTwoBack = toAfterNext;
    fromOneBack = ShareOf<kTaps, kNext>(g);
    toAfterNext = ShareOf<kTaps, kAfterNext>(g);
  }
}

// Error diffusion over the plane with one kernel, writing 0 or 255 per pixel into dest.
template <const auto& kTaps>
void Diffuse(BYTE* plane, LONG stride, LONG width, LONG height, BYTE* dest, LONG destStride) {
  for (LONG r = 0; r < height; ++r) {
    BYTE* row = plane + static_cast<size_t>(r) * stride;
    BYTE* out = dest + static_cast<size_t>(r) * destStride;
    const LONG rowsBelow = height - 1 - r;
    if (rowsBelow >= 2) {
      DiffuseRow<kTaps, 2>(row, stride, width, out);
    } else if (rowsBelow == 1) {
      DiffuseRow<kTaps, 1>(row, stride, width, out);
    } else {
      DiffuseRow<kTaps, 0>(row, stride, width, out);
    }
  }
}

}  // namespace

void Bitmap::ProcessClusteredDither(INT matrix, const BYTE* sourceData, BYTE* destinationData, LONG sourceRowSize) {
  if (sourceData == nullptr || destinationData == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::ProcessClusteredDither() sourceData - destinationData ERROR \r\n"));
    return;
  }
  const LONG destRowSize = ScanLineSizeOf(Width, 8);
  const DitherMatrix m = MatrixOf(matrix);
  if (m.n == 0) {
    for (LONG r = 0; r < Height; ++r) std::memset(destinationData + static_cast<size_t>(r) * destRowSize, 255, Width);
    return;
  }
  // The thresholds of each matrix row laid out over the image width, so each row is one plain loop.
  ScratchBuffer spread(static_cast<size_t>(m.n) * Width);
  for (LONG r = 0; r < Height; ++r) {
    const BYTE* grey = sourceData + static_cast<size_t>(r) * sourceRowSize;
    BYTE* out = destinationData + static_cast<size_t>(r) * destRowSize;
    const BYTE* matrixRow = m.thresholds[r % m.n];
    if (spread.get() == nullptr) {
      for (LONG x = 0; x < Width; ++x) out[x] = (grey[x] >> (m.quarter ? 2 : 0)) < matrixRow[x % m.n] ? 0 : 255;
      continue;
    }
    BYTE* thresholds = spread.get() + static_cast<size_t>(r % m.n) * Width;
    if (r < m.n) {
      for (LONG x = 0; x < Width; ++x) thresholds[x] = matrixRow[x % m.n];
    }
    if (m.quarter) {
      for (LONG x = 0; x < Width; ++x) out[x] = static_cast<BYTE>(grey[x] / 4) < thresholds[x] ? 0 : 255;
    } else {
      for (LONG x = 0; x < Width; ++x) out[x] = grey[x] < thresholds[x] ? 0 : 255;
    }
  }
}

void Bitmap::ProcessFilter(INT kernel, BYTE* sourceData, BYTE* destinationData, LONG sourceRowSize) {
  if (sourceData == nullptr || destinationData == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::ProcessFilter() sourceData - destinationData ERROR \r\n"));
    return;
  }
  MaxX = Width - 1;
  MaxY = Height - 1;
  const LONG destRowSize = ScanLineSizeOf(Width, 8);
  switch (kernel) {
    case 0: Diffuse<kFloydSteinberg>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize); return;
    case 1: Diffuse<kSierra>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize); return;
    case 2: Diffuse<kBurkes>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize); return;
    case 3: Diffuse<kJarvisJudiceNinke>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize); return;
    case 4: Diffuse<kWide>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize); return;
    default: Diffuse<kStucki>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize); return;
  }
}

DitherResult Bitmap::Dithering(ImageJob& job) {
  const ImageSettings& s = job.settings;
  if (!HasPixels()) return DitherResult::Failed;
  const bool ordered = s.wDruckmodus == 1 && s.wGrafikFilter >= 2;
  if (!ordered && s.wDruckmodus != 2) return DitherResult::Unchanged;
  CountedTemporary countedGrey(job.pNewZaehler);
  CountedTemporary countedResult(job.pNewZaehler);
  ScratchBuffer grey(static_cast<size_t>(Width) * Height);
  Bitmap result(Width, Height, 8, nullptr, 0, BM_COPY);
  if (grey.get() == nullptr || !result.HasPixels()) {
    ReportNoMemory(job, TEXT("Dithering"));
    return DitherResult::Failed;
  }
  if (!FillGreyPlane(*this, s, grey.get())) {
    DebugPrintW(XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::Dithering() kein Bildinhalt vorhanden \r\n"));
    return DitherResult::Unchanged;
  }
  for (LONG i = 0; i < 256; ++i) {
    result.Palette[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  }
  if (ordered) {
    ProcessClusteredDither(s.wGrafikFilter, grey.get(), result.Buffer, Width);
  } else {
    ProcessFilter(s.wPhotoFilter, grey.get(), result.Buffer, Width);
  }
  TakeOver(result);
  job.wPageBitCount = 8;
  return DitherResult::Dithered;
}
