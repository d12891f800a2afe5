// Dithering of a page image: every pixel becomes a grey level through the contrast and
// brightness curves, then 0 or 255 through an ordered-dither matrix (graphic mode) or an
// error-diffusion kernel (photo mode).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"
#include "settings/library/trace_output.h"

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
      MapDirectRow(row, width, image.Bpp / 8, grey, [&byGreySum](LONG r, LONG g, LONG b) {
        return byGreySum[3 * (r + 2 * g) + (3 * b) / 2];
      });
    } else if (image.Bpp == 8) {
      for (LONG x = 0; x < width; ++x) grey[x] = byIndex[row[x]];
    } else {
      const LONG y = image.Height - 1 - r;
      for (LONG x = 0; x < width; ++x) {
        const COLORREF c = image.GetPixel(x, y);
        grey[x] =
            static_cast<BYTE>(DitherGrey(GreyOf(GetRValue(c), GetGValue(c), GetBValue(c)), s));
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
  constexpr BYTE k5[4][4] = {
      {16, 144, 48, 176}, {208, 80, 240, 112}, {64, 192, 32, 160}, {255, 128, 224, 96}};
  constexpr BYTE k3[8][8] = {{39, 57, 55, 49, 26, 8, 10, 16},  {43, 59, 63, 53, 22, 6, 1, 12},
                             {41, 61, 62, 51, 24, 4, 2, 14},   {35, 47, 45, 37, 30, 18, 20, 28},
                             {29, 11, 13, 19, 36, 54, 52, 46}, {25, 9, 3, 15, 40, 56, 62, 50},
                             {27, 7, 5, 17, 38, 58, 60, 48},   {33, 21, 23, 31, 32, 44, 42, 34}};
  constexpr BYTE k6[8][8] = {{1, 48, 12, 60, 3, 51, 15, 63}, {32, 16, 44, 28, 35, 19, 47, 31},
                             {8, 56, 4, 52, 11, 59, 7, 55},  {40, 24, 36, 20, 43, 27, 39, 23},
                             {2, 50, 14, 62, 1, 49, 13, 61}, {34, 18, 46, 30, 33, 17, 45, 29},
                             {10, 58, 6, 54, 9, 57, 5, 53},  {42, 26, 38, 22, 41, 25, 37, 21}};
  constexpr BYTE kBayer[4][4] = {{0, 12, 3, 15}, {8, 4, 11, 7}, {2, 14, 1, 13}, {10, 6, 9, 5}};
  DitherMatrix m{};
  auto take = [&m](const auto& table, LONG n, bool quarter) {
    m.n = n;
    m.quarter = quarter;
    for (LONG r = 0; r < n; ++r) std::memcpy(m.thresholds[r], table[r], static_cast<size_t>(n));
  };
  switch (number) {
    case 2:
      take(k2, 4, true);
      break;
    case 3:
      take(k3, 8, true);
      break;
    case 5:
      take(k5, 4, false);
      break;
    case 6:
      take(k6, 8, true);
      break;
    case 4:
      m.n = 16;
      for (LONG r = 0; r < 16; ++r) {
        for (LONG x = 0; x < 16; ++x)
          m.thresholds[r][x] = static_cast<BYTE>(16 * kBayer[r % 4][x % 4] + kBayer[r / 4][x / 4]);
      }
      m.thresholds[0][0] = 1;
      break;
    default:
      m.n = 0;
      break;
  }
  return m;
}

// One tap of an error-diffusion kernel: the neighbour (x + dx, row + dy) gets e * weight / divisor.
struct Tap {
  int dx, dy, weight, divisor;
};

constexpr Tap kFloydSteinberg[] = {{1, 0, 7, 16}, {-1, 1, 3, 16}, {0, 1, 5, 16}, {1, 1, 1, 16}};
constexpr Tap kSierra[] = {{1, 0, 5, 32}, {2, 0, 3, 32}, {-2, 1, 2, 32}, {-1, 1, 4, 32},
                           {0, 1, 5, 32}, {1, 1, 4, 32}, {2, 1, 2, 32},  {-1, 2, 2, 32},
                           {0, 2, 3, 32}, {1, 2, 2, 32}};
constexpr Tap kBurkes[] = {{1, 0, 8, 32}, {2, 0, 4, 32}, {-2, 1, 2, 32}, {-1, 1, 4, 32},
                           {0, 1, 8, 32}, {1, 1, 4, 32}, {2, 1, 2, 32}};
constexpr Tap kJarvisJudiceNinke[] = {{1, 0, 7, 48},  {2, 0, 5, 48}, {-2, 1, 3, 48}, {-1, 1, 5, 48},
                                      {0, 1, 7, 48},  {1, 1, 5, 48}, {2, 1, 3, 48},  {-2, 2, 1, 48},
                                      {-1, 2, 3, 48}, {0, 2, 5, 48}, {1, 2, 3, 48},  {2, 2, 1, 48}};
constexpr Tap kWide[] = {{1, 0, 6, 32},  {2, 0, 4, 38},  {-3, 1, 2, 44}, {-2, 1, 3, 44},
                         {-1, 1, 4, 44}, {0, 1, 5, 44},  {1, 1, 4, 44},  {2, 1, 3, 44},
                         {3, 1, 2, 44},  {-2, 2, 2, 54}, {-1, 2, 3, 54}, {0, 2, 4, 54},
                         {1, 2, 3, 54},  {2, 2, 2, 54}};
constexpr Tap kStucki[] = {{1, 0, 8, 42},  {2, 0, 4, 42}, {-2, 1, 2, 42}, {-1, 1, 4, 42},
                           {0, 1, 8, 42},  {1, 1, 4, 42}, {2, 1, 2, 42},  {-2, 2, 1, 42},
                           {-1, 2, 2, 42}, {0, 2, 4, 42}, {1, 2, 2, 42},  {2, 2, 1, 42}};

constexpr int Clamped(int value) { return std::min(std::max(value, 0), 255); }

// The error a pixel of grey level g sends on: g when it prints (below 128), g - 255 when it stays
// white.
constexpr int ErrorOf(int g) { return g < 128 ? g : g - 255; }

// The index of a kernel's tap in the same row at x + dx, or -1 when the kernel has none.
template <const auto& kTaps>
constexpr int SameRowTap(int dx) {
  for (size_t i = 0; i < std::size(kTaps); ++i) {
    if (kTaps[i].dy == 0 && kTaps[i].dx == dx) return static_cast<int>(i);
  }
  return -1;
}

// The shares a pixel sends to the next two pixels of its row (0 where the kernel has no such tap),
// by its level before that level is limited to 0 to 255: the error of the limited level times
// the tap's weight over its divisor, truncated. No share is larger than kMaxShare, so a level lies
// within -kMaxShare to 255 + kMaxShare.
template <const auto& kTaps>
struct RowShares {
  static constexpr int kMaxShare = 64;
  static constexpr int kLevels = 256 + 2 * kMaxShare;
  int16_t toNext[kLevels];
  int16_t toAfterNext[kLevels];
  constexpr RowShares() : toNext{}, toAfterNext{} {
    constexpr int kNext = SameRowTap<kTaps>(1), kAfterNext = SameRowTap<kTaps>(2);
    for (int i = 0; i < kLevels; ++i) {
      const int error = ErrorOf(Clamped(i - kMaxShare));
      if (kNext >= 0)
        toNext[i] = static_cast<int16_t>(error * kTaps[kNext].weight / kTaps[kNext].divisor);
      if (kAfterNext >= 0) {
        toAfterNext[i] =
            static_cast<int16_t>(error * kTaps[kAfterNext].weight / kTaps[kAfterNext].divisor);
      }
    }
  }
  // The share tables indexed by the level itself.
  const int16_t* NextByLevel() const { return toNext + kMaxShare; }
  const int16_t* AfterNextByLevel() const { return toAfterNext + kMaxShare; }
};
// True when no share to the same row is larger than RowShares' kMaxShare.
template <const auto& kTaps>
constexpr bool SameRowSharesFit() {
  for (const Tap& tap : kTaps) {
    if (tap.dy == 0 && 127 * tap.weight / tap.divisor > RowShares<kTaps>::kMaxShare) return false;
  }
  return true;
}
template <const auto& kTaps>
constexpr RowShares<kTaps> kRowSharesOf{};

// Scans one row pixel by pixel: a pixel's level takes the share from two pixels back, then the
// one from the pixel before, each sum limited to 0 to 255; the pixel prints (0 into out) below
// 128, else stays white (255). The row's bytes then hold each pixel's error (-127 to 127) for the
// rows below. The shares are looked up by the level before its limit, so that the chain from
// pixel to pixel, the one part of error diffusion that runs pixel by pixel, is a load and an add.
template <const auto& kTaps>
void ScanRow(BYTE* row, LONG width, BYTE* out) {
  static_assert(SameRowSharesFit<kTaps>());
  const int16_t* toNext = kRowSharesOf<kTaps>.NextByLevel();
  const int16_t* toAfterNext = kRowSharesOf<kTaps>.AfterNextByLevel();
  ptrdiff_t previous = 0,
            beforePrevious = 0;  // levels of the two pixels before (0: none, no share)
  for (LONG x = 0; x < width; ++x) {
    const ptrdiff_t level = Clamped(row[x] + toAfterNext[beforePrevious]) + toNext[previous];
    const int g = Clamped(static_cast<int>(level));
    const int white = (g >> 7) * 255;  // 0 below 128, else 255: worked out, as a branch mispredicts
    out[x] = static_cast<BYTE>(white);
    row[x] = static_cast<BYTE>(g - white);  // the error
    beforePrevious = previous;
    previous = level;
  }
}

// How far left or right of its sender a kernel's tap reaches.
template <const auto& kTaps>
constexpr int ReachOf() {
  int reach = 0;
  for (const Tap& tap : kTaps) reach = std::max(reach, tap.dx < 0 ? -tap.dx : tap.dx);
  return reach;
}

// The taps of a kernel into the row kDy below, in the order their shares arrive at a pixel there:
// from the sender furthest left (largest dx) to the one furthest right.
template <const auto& kTaps, int kDy>
constexpr auto TapsIntoRow() {
  constexpr auto kCount = static_cast<size_t>(
      std::count_if(std::begin(kTaps), std::end(kTaps), [](const Tap& t) { return t.dy == kDy; }));
  std::array<Tap, kCount> into{};
  size_t n = 0;
  for (int dx = ReachOf<kTaps>(); dx >= -ReachOf<kTaps>(); --dx) {
    for (const Tap& tap : kTaps) {
      if (tap.dy == kDy && tap.dx == dx) into[n++] = tap;
    }
  }
  return into;
}
template <const auto& kTaps, int kDy>
constexpr auto kTapsInto = TapsIntoRow<kTaps, kDy>();

// Adds the share that one tap brings from the sender at x - dx (its error in errors) to the level
// v of pixel x below, limited to 0 to 255; kEdge: x lies near a row end, where a sender outside
// the row sends nothing. All in 16 bits, so that the compiler works on eight pixels a vector.
template <Tap kTap, bool kEdge>
inline int16_t AddShare(int16_t v, const BYTE* errors, LONG x, LONG width) {
  const LONG sender = x - kTap.dx;
  if (kEdge && (sender < 0 || sender >= width)) return v;
  const int16_t error = static_cast<int8_t>(errors[sender]);
  constexpr int16_t kWeight = kTap.weight, kDivisor = kTap.divisor;  // 16-bit: a 16-bit division
  const auto share = static_cast<int16_t>(static_cast<int16_t>(error * kWeight) / kDivisor);
  return std::min<int16_t>(std::max<int16_t>(static_cast<int16_t>(v + share), 0), 255);
}

template <const auto& kTaps, int kDy, bool kEdge, size_t... I>
inline int16_t AddShares(int16_t v, const BYTE* errors, LONG x, LONG width,
                         std::index_sequence<I...>) {
  ((v = AddShare<kTapsInto<kTaps, kDy>[I], kEdge>(v, errors, x, width)), ...);
  return v;
}

// Adds the shares of a scanned row (its errors) to the pixels from to to - 1 of the row
// kDy below, each pixel's shares in the order their senders were scanned. Away from the row ends
// (kEdge false) this is a plain loop the compiler turns into vector code.
template <const auto& kTaps, int kDy, bool kEdge>
void SpreadRange(const BYTE* errors, BYTE* below, LONG from, LONG to, LONG width) {
  constexpr auto kIndexes = std::make_index_sequence<kTapsInto<kTaps, kDy>.size()>{};
  for (LONG x = from; x < to; ++x) {
    below[x] =
        static_cast<BYTE>(AddShares<kTaps, kDy, kEdge>(below[x], errors, x, width, kIndexes));
  }
}

// Adds the shares of a scanned row to the row kDy below (width pixels).
template <const auto& kTaps, int kDy>
void SpreadToRow(const BYTE* errors, BYTE* below, LONG width) {
  if constexpr (!kTapsInto<kTaps, kDy>.empty()) {
    constexpr LONG kReach = ReachOf<kTaps>();
    const LONG innerFrom = std::min(kReach, width);
    const LONG innerTo = std::max(innerFrom, width - kReach);
    SpreadRange<kTaps, kDy, true>(errors, below, 0, innerFrom, width);
    SpreadRange<kTaps, kDy, false>(errors, below, innerFrom, innerTo, width);
    SpreadRange<kTaps, kDy, true>(errors, below, innerTo, width, width);
  }
}

// Error diffusion over the plane with one kernel, writing 0 or 255 per pixel into dest. A row is
// scanned pixel by pixel, then its errors go to the rows below a row at a time. The shares a
// pixel receives arrive in the order their senders are scanned, each sum limited to 0 to 255.
template <const auto& kTaps>
void Diffuse(BYTE* plane, LONG stride, LONG width, LONG height, BYTE* dest, LONG destStride) {
  for (LONG r = 0; r < height; ++r) {
    BYTE* row = plane + static_cast<size_t>(r) * stride;
    ScanRow<kTaps>(row, width, dest + static_cast<size_t>(r) * destStride);
    if (r + 1 < height) SpreadToRow<kTaps, 1>(row, row + stride, width);
    if (r + 2 < height) SpreadToRow<kTaps, 2>(row, row + 2 * static_cast<size_t>(stride), width);
  }
}

}  // namespace

void Bitmap::ProcessClusteredDither(INT matrix, const BYTE* sourceData, BYTE* destinationData,
                                    LONG sourceRowSize) {
  if (sourceData == nullptr || destinationData == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp",
                      "Bitmap::ProcessClusteredDither() sourceData - destinationData ERROR \r\n"));
    return;
  }
  const LONG destRowSize = ScanLineSizeOf(Width, 8);
  const DitherMatrix m = MatrixOf(matrix);
  if (m.n == 0) {
    for (LONG r = 0; r < Height; ++r)
      std::memset(destinationData + static_cast<size_t>(r) * destRowSize, 255, Width);
    return;
  }
  // The thresholds of each matrix row laid out over the image width, so each row is one plain loop.
  ScratchBuffer spread(static_cast<size_t>(m.n) * Width);
  for (LONG r = 0; r < Height; ++r) {
    const BYTE* grey = sourceData + static_cast<size_t>(r) * sourceRowSize;
    BYTE* out = destinationData + static_cast<size_t>(r) * destRowSize;
    const BYTE* matrixRow = m.thresholds[r % m.n];
    if (spread.get() == nullptr) {
      for (LONG x = 0; x < Width; ++x)
        out[x] = (grey[x] >> (m.quarter ? 2 : 0)) < matrixRow[x % m.n] ? 0 : 255;
      continue;
    }
    BYTE* thresholds = spread.get() + static_cast<size_t>(r % m.n) * Width;
    if (r < m.n) {
      for (LONG x = 0; x < Width; ++x) thresholds[x] = matrixRow[x % m.n];
    }
    if (m.quarter) {
      for (LONG x = 0; x < Width; ++x)
        out[x] = static_cast<BYTE>(grey[x] / 4) < thresholds[x] ? 0 : 255;
    } else {
      for (LONG x = 0; x < Width; ++x) out[x] = grey[x] < thresholds[x] ? 0 : 255;
    }
  }
}

void Bitmap::ProcessFilter(INT kernel, BYTE* sourceData, BYTE* destinationData,
                           LONG sourceRowSize) {
  if (sourceData == nullptr || destinationData == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp",
                              "Bitmap::ProcessFilter() sourceData - destinationData ERROR \r\n"));
    return;
  }
  MaxX = Width - 1;
  MaxY = Height - 1;
  const LONG destRowSize = ScanLineSizeOf(Width, 8);
  switch (kernel) {
    case 0:
      Diffuse<kFloydSteinberg>(sourceData, sourceRowSize, Width, Height, destinationData,
                               destRowSize);
      return;
    case 1:
      Diffuse<kSierra>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize);
      return;
    case 2:
      Diffuse<kBurkes>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize);
      return;
    case 3:
      Diffuse<kJarvisJudiceNinke>(sourceData, sourceRowSize, Width, Height, destinationData,
                                  destRowSize);
      return;
    case 4:
      Diffuse<kWide>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize);
      return;
    default:
      Diffuse<kStucki>(sourceData, sourceRowSize, Width, Height, destinationData, destRowSize);
      return;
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
    DebugPrintW(
        XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::Dithering() kein Bildinhalt vorhanden \r\n"));
    return DitherResult::Unchanged;
  }
  for (LONG i = 0; i < 256; ++i) {
    result.Palette[i] =
        RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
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
