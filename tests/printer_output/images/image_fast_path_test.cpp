// The page path's fast code against plain implementations of the same rules, pixel by pixel, on
// random fixtures: classification, one-bit step, dithering, PCX run-length code and raster records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "image_test_support.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/bitmap_internal.h"
#include "printer_output/images/pcx_output.h"
#include "printer_output/images/raster_records.h"

namespace {

// A fixed seed makes every round repeat from run to run, so a failing round number names the same
// fixture each time. All tests draw from this one generator in order, so adding a draw earlier
// shifts every later fixture.
std::mt19937 gRandom(20261213);

// Both bounds are included, so Uniform(0, 3) == 0 holds one time in four.
int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(gRandom); }

COLORREF RandomColour() { return RGB(Uniform(0, 255), Uniform(0, 255), Uniform(0, 255)); }

// A random 24-bit (or, with a palette, 8-bit) page: runs of colours from a small set with some
// palette colours, black, white and the red ribbon colour among them, and fully random pixels.
std::unique_ptr<Bitmap> RandomPage(LONG bpp) {
  const LONG width = Uniform(1, 40), height = Uniform(1, 12);
  auto page = std::make_unique<Bitmap>(width, height, bpp, nullptr, 0, BM_COPY);
  // The set holds exact black and white, the red ribbon colour, and colours one or two steps away
  // from black and white, so classification near those limits is covered.
  std::vector<COLORREF> set = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(239, 65, 54), RGB(2, 0, 1),
                               RGB(253, 253, 253)};
  for (int i = 0; i < 6; ++i) set.push_back(RandomColour());
  if (bpp == 8) {
    RGBQUAD palette[256];
    for (RGBQUAD& e : palette)
      e = RGBQUAD{.rgbBlue = static_cast<BYTE>(Uniform(0, 255)),
                  .rgbGreen = static_cast<BYTE>(Uniform(0, 255)),
                  .rgbRed = static_cast<BYTE>(Uniform(0, 255)),
                  .rgbReserved = 0};
    // Eight random entries become black and one becomes white (a later write may overwrite an
    // earlier one), so an 8-bit page can hold exact black and white through its palette.
    for (int i = 0; i < 8; ++i) palette[Uniform(0, 255)] = RGBQUAD{};
    palette[Uniform(0, 255)] =
        RGBQUAD{.rgbBlue = 255, .rgbGreen = 255, .rgbRed = 255, .rgbReserved = 0};
    page->SetPalette(palette);
  }
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width;) {
      const LONG run = Uniform(1, 6);
      const COLORREF colour =
          Uniform(0, 3) == 0 ? RandomColour() : set[static_cast<size_t>(Uniform(0, 10))];
      // On an 8-bit page each run takes one random palette index and colour goes unused. At other
      // depths colour is written and index goes unused.
      const LONG index = Uniform(0, 255);
      for (LONG i = 0; i < run && x < width; ++i, ++x) {
        if (bpp == 8) {
          page->SetPixelIndex(x, y, index);
        } else {
          page->SetPixel(x, y, colour);
        }
      }
    }
  }
  return page;
}

// With dither false every setting is random, including modes that do not dither. Tolerance is
// either small (0 to 80) or large (1000 to 20000).
ImageSettings RandomSettings(bool dither) {
  ImageSettings s;
  s.bColourPrinter = Uniform(0, 1);
  s.wDruckmodus = static_cast<WORD>(Uniform(0, 2));
  s.wGrafikFilter = static_cast<WORD>(Uniform(0, 7));
  s.wPhotoFilter = static_cast<WORD>(Uniform(0, 6));
  s.wEmpfindlichkeit = static_cast<WORD>(Uniform(0, 255));
  s.wBrightnessContrast = static_cast<WORD>(Uniform(0, 3) == 0 ? 0 : Uniform(0, 60));
  s.wFarbband = static_cast<WORD>(Uniform(0, 8));
  s.dwRGBColorOwn1 = RandomColour();
  s.dwColorTolerance =
      Uniform(0, 1) ? static_cast<DWORD>(Uniform(0, 80)) : static_cast<DWORD>(Uniform(1000, 20000));
  // These settings force a dithering mode and a matrix of 2 to 7. Gamma values reach ±60, so
  // values beyond the ±50 the curves accept are hit as well.
  if (dither) {
    s.wDruckmodus = static_cast<WORD>(Uniform(1, 2));
    s.wGrafikFilter = static_cast<WORD>(Uniform(2, 7));
    s.lGammaGesamt = Uniform(-60, 60);
    s.lGammaKurve = Uniform(-60, 60);
  }
  return s;
}

TEST(FastPathTest, ClassificationMatchesGetColorIndexPixelByPixel) {
  // An 8-bit page is already at the classification's depth; the others are classified.
  const LONG depths[4] = {24, 32, 16, 24};
  for (int round = 0; round < 300; ++round) {
    auto page = RandomPage(depths[round % 4]);
    ImageJob job;
    job.settings = RandomSettings(false);
    job.prgbq = imagetest::GreyPalette();
    job.prgbq250Grey = imagetest::ColourPalette();
    const ImageSettings& s = job.settings;
    const RGBQUAD* palette = s.bColourPrinter ? job.prgbq250Grey : job.prgbq;
    // k is the ribbon class. Bands 0 to 5 give 1 to 6, band 6 gives 8, and bands 7 and 8 give 255;
    // for example band 1 → 2.
    const LONG k = s.wFarbband == 6 ? 8 : s.wFarbband < 6 ? s.wFarbband + 1 : 255;
    std::vector<int> expected;
    for (LONG y = 0; y < page->Height; ++y) {
      for (LONG x = 0; x < page->Width; ++x) {
        const LONG v = Bitmap::GetColorIndex(
            page->GetPixel(x, y), palette, FALSE, s.dwColorTolerance, s.wFarbband, s.bColourPrinter,
            s.wDruckmodus, s.wGrafikFilter, s.wEmpfindlichkeit, s.wBrightnessContrast);
        // On a colour printer a pixel of class k is written as 255 in the main output. When k is
        // 255 the class is white already.
        expected.push_back(s.bColourPrinter && v == k && k != 255 ? 255 : v);
      }
    }
    // The page is converted to 8 bits with no copy page and no colour pass. The call must succeed
    // before the rows are compared.
    ASSERT_TRUE(page->ConvertToXBit(job, 8, nullptr, FALSE, nullptr));
    std::vector<int> actual;
    for (LONG y = 0; y < page->Height; ++y) {
      for (int c : imagetest::IndexRow(*page, y)) actual.push_back(c);
    }
    ASSERT_EQ(actual, expected) << "round " << round;
  }
}

TEST(FastPathTest, OneBitStepMatchesTheExactColourRule) {
  for (int round = 0; round < 300; ++round) {
    auto page = RandomPage(round % 2 == 0 ? 8 : 24);
    ImageJob job;
    job.settings = RandomSettings(false);
    const BOOL colourPass = Uniform(0, 1);
    COLORREF printed = RGB(0, 0, 0);
    const WORD band = job.settings.wFarbband;
    // On a colour pass of a colour printer with band 1 to 6, the printed colour comes from the
    // table, with band 6 using the own colour without its top byte. In every other case black is
    // printed.
    if (colourPass && job.settings.bColourPrinter && band >= 1 && band <= 6) {
      const COLORREF table[6] = {RGB(239, 65, 54),  RGB(255, 242, 0),
                                 RGB(0, 178, 90),   RGB(0, 159, 219),
                                 RGB(247, 148, 40), job.settings.dwRGBColorOwn1 & 0xFFFFFF};
      printed = table[band - 1];
    }
    // Expected rows are 1-bit, padded to 32 bits, and start all set (white). For example, width 33
    // needs (33 + 31) / 32 × 4 = 8 bytes.
    std::vector<BYTE> expected(static_cast<size_t>((page->Width + 31) / 32 * 4) * page->Height,
                               0xFF);
    const size_t rowBytes = (page->Width + 31) / 32 * 4;
    for (LONG y = 0; y < page->Height; ++y) {
      for (LONG x = 0; x < page->Width; ++x) {
        // Only a pixel exactly equal to the printed colour clears its bit. Stored rows run bottom
        // up, so picture row y lands in stored row Height - 1 - y, and column x is bit 7 - x % 8
        // of byte x / 8.
        if (page->GetPixel(x, y) == printed) {
          expected[(page->Height - 1 - y) * rowBytes + x / 8] &=
              static_cast<BYTE>(~(0x80 >> (x % 8)));
        }
      }
    }
    ASSERT_TRUE(page->ConvertToXBit(job, 1, nullptr, colourPass, nullptr));
    // The whole buffer must match, padding bits included.
    ASSERT_EQ(std::vector<BYTE>(page->Buffer, page->Buffer + page->DataSize), expected)
        << "round " << round;
  }
}

// The grey curves of dithering, written out step by step.
int PlainDitherGrey(int y, const ImageSettings& s) {
  // e is Empfindlichkeit and ct is the contrast. A contrast of 0 skips the whole first step.
  const int e = s.wEmpfindlichkeit, ct = s.wBrightnessContrast;
  if (ct != 0) {
    // The pivot is 255 - m. With e 128 and ct 20, m = max(20, 42) = 42, putting the pivot at 213.
    const int m = std::max(ct, e / 3);
    if (y < 255 - m) {
      // Within ct of the pivot only half of ct is applied: 210 drops by 10 to 200, while 100 drops
      // by the full 20.
      y = (255 - m - y < ct) ? y - ct / 2 : y - ct;
    } else {
      y = (255 - y < ct) ? y + ct / 2 : y + ct;
    }
    // The clamp keeps contrast from reaching 0 by itself. The < 8 rule applied afterwards still
    // turns 1 into 0.
    y = std::clamp(y, 1, 255);
  }
  const int b = s.lGammaGesamt >= -50 && s.lGammaGesamt <= 50 ? s.lGammaGesamt : 0;
  // With b -10 any v of 239 or more turns white, and with b +10 any v up to 14 turns black. Then
  // the fixed limits 8 and 247 apply. The curve step's result goes through the same rules, which
  // also pull any value outside 0..255 back in.
  auto rules = [b](int v) {
    if (b < 0 && v >= b + 249) v = 255;
    if (b > 0 && v <= b + 4) v = 0;
    if (v < 8) v = 0;
    if (v > 247) v = 255;
    return v;
  };
  y = rules(std::clamp(y + b, 0, 255));
  const int k = s.lGammaKurve >= -50 && s.lGammaKurve <= 50 ? s.lGammaKurve : 0;
  if (k != 0) {
    // e1 is at least 1, so Empfindlichkeit 0 causes no division by zero.
    const int e1 = std::max(e, 1);
    const int span = y > e1 ? 255 - y : y;
    // The sum is cast to int, which truncates toward zero: 150 - 10 × 1.05 = 139.5 gives 139.
    y = rules(static_cast<int>(y + k * (static_cast<double>(span) / e1)));
  }
  return y;
}

// One share of an error-diffusion kernel: dx columns over (negative means left) and dy rows down,
// taking error × weight / divisor.
struct PlainTap {
  int dx, dy, weight, divisor;
};

// Kernel numbers follow wPhotoFilter, and any number above 4 takes the default. Kernel 0 is
// Floyd–Steinberg over 16. Kernels 1, 2, 3 and the default have weights that sum to their divisors
// (32, 32, 48, 42), so the whole error is spread apart from truncation. Kernel 4 gives each row
// its own divisor.
std::vector<PlainTap> KernelTaps(int kernel) {
  switch (kernel) {
    case 0:
      return {{.dx = 1, .dy = 0, .weight = 7, .divisor = 16},
              {.dx = -1, .dy = 1, .weight = 3, .divisor = 16},
              {.dx = 0, .dy = 1, .weight = 5, .divisor = 16},
              {.dx = 1, .dy = 1, .weight = 1, .divisor = 16}};
    case 1:
      return {{.dx = 1, .dy = 0, .weight = 5, .divisor = 32},
              {.dx = 2, .dy = 0, .weight = 3, .divisor = 32},
              {.dx = -2, .dy = 1, .weight = 2, .divisor = 32},
              {.dx = -1, .dy = 1, .weight = 4, .divisor = 32},
              {.dx = 0, .dy = 1, .weight = 5, .divisor = 32},
              {.dx = 1, .dy = 1, .weight = 4, .divisor = 32},
              {.dx = 2, .dy = 1, .weight = 2, .divisor = 32},
              {.dx = -1, .dy = 2, .weight = 2, .divisor = 32},
              {.dx = 0, .dy = 2, .weight = 3, .divisor = 32},
              {.dx = 1, .dy = 2, .weight = 2, .divisor = 32}};
    case 2:
      return {{.dx = 1, .dy = 0, .weight = 8, .divisor = 32},
              {.dx = 2, .dy = 0, .weight = 4, .divisor = 32},
              {.dx = -2, .dy = 1, .weight = 2, .divisor = 32},
              {.dx = -1, .dy = 1, .weight = 4, .divisor = 32},
              {.dx = 0, .dy = 1, .weight = 8, .divisor = 32},
              {.dx = 1, .dy = 1, .weight = 4, .divisor = 32},
              {.dx = 2, .dy = 1, .weight = 2, .divisor = 32}};
    case 3:
      return {{.dx = 1, .dy = 0, .weight = 7, .divisor = 48},
              {.dx = 2, .dy = 0, .weight = 5, .divisor = 48},
              {.dx = -2, .dy = 1, .weight = 3, .divisor = 48},
              {.dx = -1, .dy = 1, .weight = 5, .divisor = 48},
              {.dx = 0, .dy = 1, .weight = 7, .divisor = 48},
              {.dx = 1, .dy = 1, .weight = 5, .divisor = 48},
              {.dx = 2, .dy = 1, .weight = 3, .divisor = 48},
              {.dx = -2, .dy = 2, .weight = 1, .divisor = 48},
              {.dx = -1, .dy = 2, .weight = 3, .divisor = 48},
              {.dx = 0, .dy = 2, .weight = 5, .divisor = 48},
              {.dx = 1, .dy = 2, .weight = 3, .divisor = 48},
              {.dx = 2, .dy = 2, .weight = 1, .divisor = 48}};
    case 4:
      return {{.dx = 1, .dy = 0, .weight = 6, .divisor = 32},
              {.dx = 2, .dy = 0, .weight = 4, .divisor = 38},
              {.dx = -3, .dy = 1, .weight = 2, .divisor = 44},
              {.dx = -2, .dy = 1, .weight = 3, .divisor = 44},
              {.dx = -1, .dy = 1, .weight = 4, .divisor = 44},
              {.dx = 0, .dy = 1, .weight = 5, .divisor = 44},
              {.dx = 1, .dy = 1, .weight = 4, .divisor = 44},
              {.dx = 2, .dy = 1, .weight = 3, .divisor = 44},
              {.dx = 3, .dy = 1, .weight = 2, .divisor = 44},
              {.dx = -2, .dy = 2, .weight = 2, .divisor = 54},
              {.dx = -1, .dy = 2, .weight = 3, .divisor = 54},
              {.dx = 0, .dy = 2, .weight = 4, .divisor = 54},
              {.dx = 1, .dy = 2, .weight = 3, .divisor = 54},
              {.dx = 2, .dy = 2, .weight = 2, .divisor = 54}};
    default:
      return {{.dx = 1, .dy = 0, .weight = 8, .divisor = 42},
              {.dx = 2, .dy = 0, .weight = 4, .divisor = 42},
              {.dx = -2, .dy = 1, .weight = 2, .divisor = 42},
              {.dx = -1, .dy = 1, .weight = 4, .divisor = 42},
              {.dx = 0, .dy = 1, .weight = 8, .divisor = 42},
              {.dx = 1, .dy = 1, .weight = 4, .divisor = 42},
              {.dx = 2, .dy = 1, .weight = 2, .divisor = 42},
              {.dx = -2, .dy = 2, .weight = 1, .divisor = 42},
              {.dx = -1, .dy = 2, .weight = 2, .divisor = 42},
              {.dx = 0, .dy = 2, .weight = 4, .divisor = 42},
              {.dx = 1, .dy = 2, .weight = 2, .divisor = 42},
              {.dx = 2, .dy = 2, .weight = 1, .divisor = 42}};
  }
}

// Dithering as described: a 24-bit grey image of the page, its positions past the last pixel read
// as 255 for the content test, then the matrix or the kernel on the stored rows. Empty when there
// is nothing to dither.
std::vector<BYTE> PlainDithering(const Bitmap& page, const ImageSettings& s) {
  // The grey plane keeps three ints per pixel, one per 24-bit byte, but uses only the first of
  // each three, so indices follow a 24-bit row.
  const LONG w = page.Width, h = page.Height, stride = 3 * w;
  std::vector<int> grey(static_cast<size_t>(stride) * h);
  std::vector<int> seen;
  for (LONG r = 0; r < h; ++r) {
    // Each stored row is read up to the source page's ScanLineSize in bytes, and every position
    // past Width counts as 255. A 24-bit row always has such positions, so only an all-white
    // 24-bit page counts as a single level. An 8-bit row of width 4 has none.
    for (LONG x = 0; x < std::max(w, page.ScanLineSize); ++x) {
      if (x >= w) {
        seen.push_back(255);
        continue;
      }
      // Stored row r is picture row h - 1 - r, so r 0 is the bottom of the picture.
      const COLORREF c = page.GetPixel(x, h - 1 - r);
      // The weighted grey is scaled by 4/41. Black gives 0, white gives 4 × (3 × 765 + 382) / 41 =
      // 261, and grey 90 gives 92.
      const int y = 4 * (3 * (GetRValue(c) + 2 * GetGValue(c)) + (3 * GetBValue(c)) / 2) / 41;
      const int g = PlainDitherGrey(y, s);
      grey[static_cast<size_t>(r) * stride + 3 * x] = g;
      seen.push_back(g);
    }
  }
  // A single value across all positions means there is nothing to dither, and the empty result
  // stands for Unchanged.
  if (std::all_of(seen.begin(), seen.end(), [&](int g) { return g == seen[0]; })) return {};
  const LONG outStride = (w * 8 + 31) / 32 * 4;
  // Output rows are 8-bit, padded to a multiple of 4 bytes, and start white; for example width 6 →
  // 8 bytes.
  std::vector<BYTE> out(static_cast<size_t>(outStride) * h, 0xFF);
  // Mode 1 uses matrix wGrafikFilter. Any other mode that reaches here diffuses the error with
  // kernel wPhotoFilter.
  const bool ordered = s.wDruckmodus == 1;
  const std::vector<PlainTap> taps = KernelTaps(s.wPhotoFilter);
  for (LONG r = 0; r < h; ++r) {
    for (LONG x = 0; x < w; ++x) {
      int& g = grey[static_cast<size_t>(r) * stride + 3 * x];
      BYTE& o = out[static_cast<size_t>(r) * outStride + x];
      if (ordered) {
        bool quarter = false;
        const int t = imagetest::MatrixThreshold(s.wGrafikFilter, r, x, &quarter);
        o = t < 0 ? 255 : ((quarter ? g / 4 : g) < t ? 0 : 255);
        continue;
      }
      // The threshold is 128. The error is the grey itself when the pixel prints and grey - 255
      // when it stays white, so 143 gives -112.
      o = g < 128 ? 0 : 255;
      const int e = g < 128 ? g : g - 255;
      for (const PlainTap& tap : taps) {
        const LONG nx = x + tap.dx, nr = r + tap.dy;
        // Shares that fall left, right or below the plane are dropped, not wrapped. dy is never
        // negative, so rows already written stay untouched.
        if (nx < 0 || nx > w - 1 || nr > h - 1) continue;
        int& n = grey[static_cast<size_t>(nr) * stride + 3 * nx];
        // Integer division truncates toward zero, for example -112 × 3 / 16 = -21, and each
        // neighbour is held to 0..255 after every share.
        n = std::clamp(n + e * tap.weight / tap.divisor, 0, 255);
      }
    }
  }
  return out;
}

// Only the first Width bytes of each row are compared. The offset at uses the dithered page's
// ScanLineSize for both sides, which requires it to equal PlainDithering's 4-byte-aligned stride.
TEST(FastPathTest, DitheringMatchesThePlainRules) {
  for (int round = 0; round < 400; ++round) {
    auto page = RandomPage(round % 4 == 0 ? 8 : 24);
    ImageJob job;
    job.settings = RandomSettings(true);
    const std::vector<BYTE> expected = PlainDithering(*page, job.settings);
    const DitherResult result = page->Dithering(job);
    if (expected.empty()) {
      ASSERT_EQ(result, DitherResult::Unchanged) << "round " << round;
      continue;
    }
    ASSERT_EQ(result, DitherResult::Dithered) << "round " << round;
    for (LONG r = 0; r < page->Height; ++r) {
      const size_t at = static_cast<size_t>(r) * page->ScanLineSize;
      ASSERT_EQ(std::vector<BYTE>(page->Buffer + at, page->Buffer + at + page->Width),
                std::vector<BYTE>(expected.begin() + at, expected.begin() + at + page->Width))
          << "round " << round << " row " << r;
    }
  }
}

// The run-length code as described: a run opens, equal bytes extend it, a run reaching 63 is
// written at once and counting starts again from 0, a different byte ends it.
std::string PlainRunLength(const std::string& row) {
  std::string out;
  if (row.empty()) return out;
  auto end = [&out](BYTE b, int count) {
    // A single byte below 0xC0 goes out as itself. Otherwise a count byte 0xC0 + count precedes
    // the byte, so a single 0xC5 becomes C1 C5.
    if (count == 1 && b < 0xC0) {
      out += static_cast<char>(b);
    } else if (count >= 1) {
      out += static_cast<char>(0xC0 + count);
      out += static_cast<char>(b);
    }
  };
  BYTE run = static_cast<BYTE>(row[0]);
  int count = 1;
  for (size_t i = 1; i < row.size(); ++i) {
    const BYTE b = static_cast<BYTE>(row[i]);
    if (b == run) {
      // At 63 the pair FF b is written and the count restarts at 0. So 63 equal bytes give FF b
      // and nothing more, since end() writes nothing for a count of 0, and 64 zero bytes give FF
      // 00 00.
      if (++count == 63) {
        out += "\xff";
        out += static_cast<char>(b);
        count = 0;
      }
    } else {
      end(run, count);
      run = b;
      count = 1;
    }
  }
  end(run, count);
  return out;
}

TEST(FastPathTest, PcxRunLengthMatchesTheStreamingRule) {
  for (int round = 0; round < 2000; ++round) {
    std::string row;
    // Rows are 0 to 12 runs of 1 to 140 equal bytes, mostly 0x00 or 0xFF. This makes runs pass 63
    // and 126, lets neighbouring runs merge, and allows empty rows.
    const int pieces = Uniform(0, 12);
    for (int i = 0; i < pieces; ++i)
      row += std::string(
          static_cast<size_t>(Uniform(1, 140)),
          static_cast<char>(Uniform(0, 3) == 0 ? Uniform(0, 255) : Uniform(0, 1) * 255));
    // In the worst case every byte turns into two, so 2 × size plus one byte of room bounds the
    // output. PcxEncodeRow returns the number of bytes it wrote.
    std::string out(2 * row.size() + 1, '\0');
    const size_t n = PcxEncodeRow(reinterpret_cast<const BYTE*>(row.data()), row.size(),
                                  reinterpret_cast<BYTE*>(out.data()));
    ASSERT_EQ(xjtest::HexDump(out.substr(0, n)), xjtest::HexDump(PlainRunLength(row)))
        << "round " << round;
  }
}

TEST(FastPathTest, RasterRecordsMatchThePlainRule) {
  for (int round = 0; round < 200; ++round) {
    const LONG width = Uniform(1, 200), height = Uniform(1, 30);
    Bitmap page(width, height, 1, nullptr, 0, BM_COPY);
    // Every byte is drawn, padding included, and two in three are 0xFF (white), so rows are mostly
    // white with scattered printed bytes.
    for (DWORD i = 0; i < page.DataSize; ++i)
      page.Buffer[i] = Uniform(0, 2) == 0 ? static_cast<BYTE>(Uniform(0, 255)) : 0xFF;
    XJ_DEVMODE devmode{};
    devmode.FixedData.wMasterUnit = 203;
    devmode.FixedData.wPrintHeadWidth = static_cast<WORD>(Uniform(500, 1200));
    imagetest::RecordingSink sink;
    ImageOutputJob job;
    job.pDevmode = &devmode;
    job.dmPaperWidth = static_cast<SHORT>(Uniform(400, 500));
    job.pSink = &sink;
    // This is the left margin in bytes: head width minus paper width, scaled by 203/254 with
    // integer division, divided by 8 and rounded by Round_GraphicsUni. For example, head 1000 and
    // paper 450 give 111650 / 254 = 439, then 54.875 before rounding.
    const LONG margin = Round_GraphicsUni(
        (203 * (devmode.FixedData.wPrintHeadWidth - job.dmPaperWidth) / 254) / 8.0);
    std::string expected;
    for (LONG stored = 0; stored < height; ++stored) {
      const BYTE* row = page.Buffer + static_cast<size_t>(stored) * page.ScanLineSize;
      LONG first = -1, last = -1;
      for (LONG i = 0; i < page.ScanLineSize; ++i) {
        // The scan runs to ScanLineSize, so a printed padding byte also widens the record.
        if (row[i] != 0xFF) {
          if (first < 0) first = i;
          last = i;
        }
      }
      // A row with no byte other than 0xFF sends no record.
      if (first < 0) continue;
      char head[48];
      // A record is the byte 0x01 and 'D', then the row counted from the top in four digits, the
      // first byte plus the margin in three digits, and the byte count in three digits. The bytes
      // follow inverted, so printed bits are set, and 0x17 ends it.
      std::snprintf(head, sizeof head, "%cD%04d%03d%03d", 0x01,
                    static_cast<int>(height - 1 - stored), static_cast<int>(first + margin),
                    static_cast<int>(last - first + 1));
      expected += head;
      for (LONG i = first; i <= last; ++i) expected += static_cast<char>(~row[i]);
      expected += '\x17';
    }
    // With FALSE, SendDSatz must return 1 and put exactly these records into the sink.
    ASSERT_EQ(SendDSatz(page, job, FALSE), 1);
    ASSERT_EQ(xjtest::HexDump(sink.bytes), xjtest::HexDump(expected)) << "round " << round;
  }
}

}  // namespace

namespace {

// A page as labels have them: long runs of one colour (white ground, bars, lines, a logo in a
// ribbon colour), rows that repeat the row above, and some random pixels. Among the colours are
// pairs that differ in one channel and fall into different classes. At 32 bits the fourth byte
// of a pixel is random and the padding of a row too; no step reads them.
std::unique_ptr<Bitmap> LabelLikePage(LONG bpp) {
  const LONG width = Uniform(1, 90), height = Uniform(1, 14);
  auto page = std::make_unique<Bitmap>(width, height, bpp, nullptr, 0, BM_COPY);
  const std::vector<COLORREF> set = {RGB(255, 255, 255), RGB(0, 0, 0),       RGB(253, 253, 253),
                                     RGB(254, 253, 253), RGB(253, 253, 254), RGB(2, 0, 1),
                                     RGB(3, 0, 1),       RGB(2, 0, 2),       RGB(239, 65, 54),
                                     RGB(255, 242, 0),   RGB(0, 178, 90),    RGB(0, 159, 219),
                                     RGB(247, 148, 40),  RGB(245, 245, 245), RGB(89, 89, 89),
                                     RGB(137, 137, 137), RandomColour(),     RandomColour()};
  // This counts the bytes that hold pixels, rounded up: width 5 gives 10 at 16 bits and 15 at 24.
  // The bytes after them up to ScanLineSize get random values.
  const LONG pixelBytes = (width * bpp + 7) / 8;
  for (LONG y = 0; y < height; ++y) {
    BYTE* row = page->Row(y);
    // One row in three copies the row above whole, padding included.
    if (y > 0 && Uniform(0, 2) == 0) {
      std::memcpy(row, page->Row(y - 1), static_cast<size_t>(page->ScanLineSize));
      continue;
    }
    for (LONG x = 0; x < width;) {
      const LONG run = Uniform(0, 2) == 0 ? Uniform(1, 40) : Uniform(1, 5);
      // Indices 0 to 17 cover every entry of set, the two random colours included.
      const COLORREF colour =
          Uniform(0, 5) == 0 ? RandomColour() : set[static_cast<size_t>(Uniform(0, 17))];
      for (LONG i = 0; i < run && x < width; ++i, ++x) page->SetPixel(x, y, colour);
    }
    if (bpp == 32) {
      for (LONG x = 0; x < width; ++x)
        row[4 * x + 3] = Uniform(0, 3) == 0 ? static_cast<BYTE>(Uniform(0, 255)) : 0xFF;
    }
    for (LONG i = pixelBytes; i < page->ScanLineSize; ++i)
      row[i] = static_cast<BYTE>(Uniform(0, 255));
  }
  return page;
}

// The classes of a colour printer's classification written out from the rules, pixel by pixel
// through GetColorIndex: the main output and the colour copy (rows top first) and the count of
// ribbon-colour pixels, which counts a row's ribbon-colour pixels before its corrections run.
struct PlainClasses {
  // out and copy are indexed by picture row, then column. copy starts white (255), so any pixel
  // never written reads 255.
  std::vector<std::vector<int>> out, copy;
  DWORD colourPixels = 0;
};

// The fringe correction of the main row at one pixel: *w holds W1 to W4; returns whether a
// correction of level 1 or 2 applied.
bool PlainFringe(const ImageSettings& s, int k, int v, int (&w)[4], std::vector<int>& outRow,
                 LONG x) {
  // w[0] holds the class at x - 1, w[1] the class at x - 2, and w[2] and w[3] classes further
  // left. Without a colour printer, or with wFarbsaum 0, the window only shifts.
  if (!s.bColourPrinter || s.wFarbsaum == 0) {
    w[3] = w[2], w[2] = w[1], w[1] = w[0], w[0] = v;
    return false;
  }
  // frame holds when the two oldest classes are both k, both black (0), both white (255), or one
  // black and one white.
  const bool frame = (w[3] == k && w[2] == k) || (w[3] == 0 && w[2] == 0) ||
                     (w[3] == 255 && w[2] == 255) || (w[3] == 0 && w[2] == 255) ||
                     (w[3] == 255 && w[2] == 0);
  int c = -1;
  // Level 1 needs colour optimisation on (bKeineFarboptimierung 0) and w[1] of a class other than
  // k, 0, 255 and 1. Below column 2, w[1] is still 0, so outRow[x - 2] is never written before
  // column 2.
  if (s.bKeineFarboptimierung == 0 && frame && w[1] != k && w[1] != 0 && w[1] != 255 && w[1] != 1) {
    if (w[2] == 255 && w[0] == k && (v == k || v == 1)) {
      c = 255;
    } else if (w[2] == 0 && w[0] == k && v == k) {
      c = 0;
    } else if (w[2] == k && ((w[0] == 255 && v == 255) || (w[0] == 0 && v == 0))) {
      c = 255;
    } else if (w[2] == k && w[0] == k && v == k && w[1] > 70) {
      c = k;
    } else if (w[2] == k && w[0] == 1 && v == 1) {
      // A w[1] above 220 goes white; otherwise it becomes class 1.
      c = w[1] > 220 ? 255 : 1;
    }
  }
  // A level-1 correction rewrites the main output two pixels back and puts c into both older
  // slots, so the next pixel sees the corrected pair as its frame.
  if (c >= 0) {
    outRow[x - 2] = c;
    w[3] = c, w[2] = c, w[1] = w[0], w[0] = v;
    return true;
  }
  auto whiteOrDark = [](int a) { return a == 255 || a == 0; };
  // Level 2 only applies with wFarbsaum 2. It rewrites the window slots, not outRow.
  if (s.wFarbsaum == 2 && whiteOrDark(v) && w[0] == k && w[1] == 1 && w[2] == 1) {
    c = 1;
  } else if (s.wFarbsaum == 2 && v == 1 && w[0] == k && whiteOrDark(w[1]) && whiteOrDark(w[2])) {
    c = 255;
  }
  if (c >= 0) {
    w[3] = w[2], w[2] = c, w[1] = c, w[0] = v;
    return true;
  }
  w[3] = w[2], w[2] = w[1], w[1] = w[0], w[0] = v;
  return false;
}

PlainClasses PlainClassification(const Bitmap& page, const ImageSettings& s, const RGBQUAD* palette,
                                 bool withCopy) {
  const LONG width = page.Width, height = page.Height;
  // k follows the same band rule as in the first classification test. dark is half the
  // Empfindlichkeit, for example 64 for 128.
  const int k = s.wFarbband < 6 ? s.wFarbband + 1 : s.wFarbband == 6 ? 8 : 255;
  const int e = s.wEmpfindlichkeit, dark = e / 2;
  const LONG gap = s.wHorizontalCorrGap;
  // With thresholdOnly TRUE the class feeds the copy (v2); with FALSE it feeds the main output
  // (v).
  auto classOf = [&](LONG x, LONG y, BOOL thresholdOnly) {
    return static_cast<int>(Bitmap::GetColorIndex(page.GetPixel(x, y), palette, thresholdOnly,
                                                  s.dwColorTolerance, s.wFarbband, s.bColourPrinter,
                                                  s.wDruckmodus, s.wGrafikFilter,
                                                  s.wEmpfindlichkeit, s.wBrightnessContrast));
  };
  auto whiteOrDark = [](int c) { return c == 255 || c == 0; };
  auto notBasic = [k](int c) { return c != k && c != 255 && c != 0 && c != 1; };
  PlainClasses r;
  r.out.assign(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width)));
  r.copy.assign(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width), 255));
  // L0 collects this row's copy classes, and L1 to L3 hold the three rows above. Each line has
  // four spare entries and all start at 0.
  std::vector<std::vector<int>> lines(
      4, std::vector<int>(static_cast<size_t>(width) + 4, 0));  // L0 to L3
  for (LONG y = 0; y < height; ++y) {
    std::vector<int> v, v2;
    for (LONG x = 0; x < width; ++x) {
      v.push_back(classOf(x, y, FALSE));
      v2.push_back(classOf(x, y, TRUE));
      // colourPixels counts the row's ribbon pixels here, before the fringe and channel
      // corrections run on the row.
      const bool ribbon = s.bColourPrinter && v[x] == k && k != 255;
      r.out[y][x] = ribbon ? 255 : v[x];
      r.colourPixels += ribbon;
    }
    int window[4] = {0, 0, 0, 0};
    // h is the horizontal history: max(Width, gap) + 2 entries, built fresh for each row.
    std::vector<int> h(static_cast<size_t>(std::max(width, gap)) + 2, 0);
    for (LONG x = 0; x < width; ++x) {
      // The fringe runs even without a copy, since it alters the main output.
      const bool fringe = PlainFringe(s, k, v[x], window, r.out[y], x);
      if (!withCopy) continue;
      if (s.bKeineFarboptimierung != 0) {
        // With colour optimisation off, the copy holds only k or white.
        r.copy[y][x] = v[x] == k ? k : 255;
        continue;
      }
      int c = v2[x];
      // This is the vertical fringe, four rows up and three columns back. Reading right to left, a
      // white, k, 1, 1 pattern turns the k into 1, and 1, k, white, white turns it white. Either
      // fix lowers colourPixels by one, but not below 0.
      if (s.wFarbsaum == 2 && !fringe && y >= 4 && x >= 3) {
        std::vector<int>& up = r.copy[y - 4];
        int fix = -1;
        if (up[x] == 255 && up[x - 1] == k && up[x - 2] == 1 && up[x - 3] == 1) fix = 1;
        if (up[x] == 1 && up[x - 1] == k && up[x - 2] == 255 && up[x - 3] == 255) fix = 255;
        if (fix >= 0) {
          up[x - 1] = fix;
          if (r.colourPixels > 0) --r.colourPixels;
        }
      }
      if (s.wFarbkanal == 1 || s.wFarbkanal == 4) {
        // p is the position in h. It is the column itself until x passes gap, then gap itself, and
        // h is shifted left one place after each pixel, so it holds the latest pixels. A gap of 0
        // keeps the whole row.
        const LONG p = gap != 0 && gap < x ? gap : x;
        h[p] = c;
        bool run = false;
        // run holds when three k classes stand in a row anywhere in h[1] to h[p - 1].
        for (LONG i = 1; i + 2 <= p - 1; ++i)
          run = run || (h[i] == k && h[i + 1] == k && h[i + 2] == k);
        const int next = x + 1 < width ? v2[x + 1] : c;
        // In mode 1 a dark pixel (below dark) that follows such a run becomes k. Mode 4 also needs
        // the previous pixel and the next thresholdOnly class to be other than white.
        if (p > 4 && c < dark && c != k && run &&
            (s.wFarbkanal == 1 || (h[p - 1] != 255 && next != 255)))
          c = k;
        // Mode 4 also fills backwards, only once p is at least 10. For j from 4 to p - 6, a dark
        // pixel j back with no white on either side becomes k behind three k, in both h and the
        // copy. A second test fills the pixel one further back.
        if (s.wFarbkanal == 4 && c == k && p >= 10) {
          for (LONG j = 4; j <= p - 6; ++j) {
            if (h[p - 1] == k && h[p - 2] == k && h[p - 3] == k && h[p - j] < dark &&
                h[p - j - 1] != 255 && h[p - j + 1] != 255) {
              h[p - j] = k;
              r.copy[y][x - j] = k;
            }
            if (h[p - j - 1] < dark && h[p - j - 2] == k && h[p - j - 3] == k &&
                h[p - j - 4] == k && h[p] == k && h[p - j] != 255) {
              h[p - j - 1] = k;
              r.copy[y][x - j - 1] = k;
            }
          }
        }
        if (gap != 0 && gap < x) std::copy(h.begin() + 1, h.begin() + gap + 1, h.begin());
      } else if (s.wFarbkanal == 2 || s.wFarbkanal == 3) {
        std::vector<int>&l0 = lines[0], &l1 = lines[1], &l2 = lines[2], &l3 = lines[3];
        // A pixel below e that is not k, lying under two rows of k, becomes k, and L0 records the
        // changed class.
        const bool changed = c < e && c != k && l1[x] == k && l2[x] == k;
        l0[x] = changed ? k : c;
        // With wFarbsaum set, the main output one or two rows up is whitened where a class that is
        // not basic sits between k and white or dark.
        if (s.wFarbsaum != 0 && whiteOrDark(c) && notBasic(l1[x]) && l2[x] == k && l3[x] == k) {
          if (y >= 1) r.out[y - 1][x] = 255;
        } else if (s.wFarbsaum != 0 && c == k && l1[x] == k && notBasic(l2[x]) &&
                   whiteOrDark(l3[x])) {
          if (y >= 2) r.out[y - 2][x] = 255;
        }
        // Mode 3 turns two dark pixels above a column of two k into k, in L2, L3 and the copy rows
        // two and three up. Otherwise it whitens a k three rows up that sits above three white or
        // dark rows.
        if (s.wFarbkanal == 3 && c == k && l1[x] == k && l2[x] <= dark && l3[x] <= dark) {
          l2[x] = l3[x] = k;
          if (y > 2) r.copy[y - 2][x] = r.copy[y - 3][x] = k;
        } else if (s.wFarbkanal == 3 && whiteOrDark(c) && whiteOrDark(l1[x]) &&
                   whiteOrDark(l2[x]) && l3[x] == k && !changed) {
          l3[x] = 255;
          if (y > 2) r.copy[y - 3][x] = 255;
        }
        if (changed) c = k;
      }
      r.copy[y][x] = c;
    }
    // The old L3 buffer becomes L0 and is overwritten by the next row.
    std::rotate(lines.begin(), lines.begin() + 3, lines.end());  // L1 := L0, L2 := L1, L3 := L2
  }
  return r;
}

TEST(FastPathTest, ClassificationWithCorrectionsMatchesThePlainRules) {
  const LONG depths[3] = {24, 32, 16};
  for (int round = 0; round < 1500; ++round) {
    auto page = LabelLikePage(depths[round % 3]);
    ImageJob job;
    job.settings = RandomSettings(false);
    ImageSettings& s = job.settings;
    // Four rounds in five use a colour printer, and two bands in three are band 1. One round in
    // ten puts Empfindlichkeit beyond 255.
    s.bColourPrinter = Uniform(0, 4) != 0;
    s.wFarbband = static_cast<WORD>(Uniform(0, 2) == 0 ? Uniform(0, 8) : 1);
    s.wFarbsaum = static_cast<WORD>(Uniform(0, 2));
    s.wFarbkanal = static_cast<WORD>(Uniform(0, 4));
    s.wHorizontalCorrGap = static_cast<WORD>(Uniform(0, 1) == 0 ? 0 : Uniform(1, 40));
    s.bKeineFarboptimierung = Uniform(0, 3) == 0;
    if (Uniform(0, 9) == 0) s.wEmpfindlichkeit = static_cast<WORD>(Uniform(256, 700));
    job.prgbq = imagetest::GreyPalette();
    job.prgbq250Grey = imagetest::ColourPalette();
    // One round in four runs without a copy page, covering the path where only the main output is
    // corrected.
    const bool withCopy = Uniform(0, 3) != 0;
    const PlainClasses expected =
        PlainClassification(*page, s, s.bColourPrinter ? job.prgbq250Grey : job.prgbq, withCopy);
    Bitmap copy(page->Width, page->Height, 8, nullptr, 0, BM_COPY);
    BOOL found = FALSE;
    ASSERT_TRUE(page->ConvertToXBit(job, 8, withCopy ? &copy : nullptr, FALSE, &found));
    for (LONG y = 0; y < page->Height; ++y) {
      ASSERT_EQ(imagetest::IndexRow(*page, y), expected.out[y])
          << "round " << round << " row " << y;
      if (withCopy) {
        ASSERT_EQ(imagetest::IndexRow(copy, y), expected.copy[y])
            << "round " << round << " row " << y;
      }
    }
    // On a colour printer, dwFarbpixel must equal the plain count and found must report whether
    // that count is nonzero. Otherwise found is expected TRUE.
    if (s.bColourPrinter) {
      ASSERT_EQ(job.dwFarbpixel, expected.colourPixels) << "round " << round;
      ASSERT_EQ(found, expected.colourPixels != 0 ? TRUE : FALSE) << "round " << round;
    } else {
      ASSERT_TRUE(found) << "round " << round;
    }
  }
}

// Rows of short runs of the ribbon colour, dark, white and grey, where the horizontal channel
// correction finds runs, fills between them and lets runs slide out of a narrow window.
TEST(FastPathTest, HorizontalChannelCorrectionOnRibbonRowsMatchesThePlainRules) {
  const COLORREF colours[4] = {RGB(239, 65, 54), RGB(0, 0, 0), RGB(255, 255, 255),
                               RGB(137, 137, 137)};
  // Widths of 10 to 60 against gaps of 5 to 15 usually make the window narrower than the row. Runs
  // of 1 to 3, with the ribbon colour in 5 picks of 8, give many short k runs.
  for (int round = 0; round < 3000; ++round) {
    const LONG width = Uniform(10, 60), height = Uniform(1, 3);
    auto page = std::make_unique<Bitmap>(width, height, 24, nullptr, 0, BM_COPY);
    for (LONG y = 0; y < height; ++y) {
      for (LONG x = 0; x < width;) {
        const LONG run = Uniform(1, 3);
        const COLORREF colour = colours[Uniform(0, 1) == 0 ? 0 : Uniform(0, 3)];
        for (LONG i = 0; i < run && x < width; ++i, ++x) page->SetPixel(x, y, colour);
      }
    }
    ImageJob job;
    ImageSettings& s = job.settings;
    s.bColourPrinter = TRUE;
    s.wDruckmodus = 1;
    s.wEmpfindlichkeit = 128;
    s.wFarbband = 1;
    s.dwColorTolerance = 10;
    // Only the horizontal channel modes 1 and 4 are drawn, and wFarbsaum keeps its default.
    s.wFarbkanal = static_cast<WORD>(Uniform(0, 2) == 0 ? 1 : 4);
    s.wHorizontalCorrGap = static_cast<WORD>(Uniform(0, 3) == 0 ? 0 : Uniform(5, 15));
    job.prgbq = imagetest::GreyPalette();
    job.prgbq250Grey = imagetest::ColourPalette();
    const PlainClasses expected = PlainClassification(*page, s, job.prgbq250Grey, true);
    Bitmap copy(width, height, 8, nullptr, 0, BM_COPY);
    ASSERT_TRUE(page->ConvertToXBit(job, 8, &copy, FALSE, nullptr));
    for (LONG y = 0; y < height; ++y) {
      // Only the copy is compared.
      ASSERT_EQ(imagetest::IndexRow(copy, y), expected.copy[y])
          << "round " << round << " row " << y;
    }
  }
}

// A row of one colour with one pixel changed in one channel, at every place in rows of up to 70
// pixels of 3 and 4 bytes: the mapping of 24- and 32-bit rows must map the changed pixel and
// every pixel after it as the map does, however it finds runs of equal pixels.
TEST(FastPathTest, DirectRowMappingSeesEveryPixelThatBreaksARun) {
  // The channel weights 3, 5 and 7 are all odd, so flipping the low bit of any one channel changes
  // the result. A pixel that is skipped or read from the wrong place therefore shows.
  auto map = [](UINT r, UINT g, UINT b) { return static_cast<BYTE>(3 * r + 5 * g + 7 * b); };
  for (LONG step : {3, 4}) {
    for (LONG width = 1; width <= 70; ++width) {
      for (LONG changed = 0; changed < width; ++changed) {
        for (LONG channel = 0; channel < 3; ++channel) {
          std::vector<BYTE> row(static_cast<size_t>(step * width), 0x80);
          // All bytes are 0x80 except one bit in one channel of one pixel. With step 4 the fourth
          // byte is never changed.
          row[static_cast<size_t>(changed * step + channel)] ^= 1;
          std::vector<BYTE> out(static_cast<size_t>(width));
          MapDirectRow(row.data(), width, step, out.data(), map);
          for (LONG x = 0; x < width; ++x) {
            const BYTE* pixel = &row[static_cast<size_t>(x * step)];
            // Bytes run blue, green, red, so pixel[2] is red.
            ASSERT_EQ(out[x], map(pixel[2], pixel[1], pixel[0]))
                << "step " << step << " width " << width << " changed " << changed << " channel "
                << channel;
          }
        }
      }
    }
  }
}

}  // namespace
