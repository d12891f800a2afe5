// Throughput of the page path's image stages on a 4 x 6 inch label at 300 dpi (1200 x 1800 dots,
// 2.16 megapixels), in megapixels per second. The page is 24-bit: white ground, a barcode, a
// photo area of grey levels, blocks of text and a red logo.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_job.h"
#include "printer_output/images/pcx_output.h"
#include "printer_output/images/raster_records.h"

namespace {

constexpr LONG kWidth = 1200;
constexpr LONG kHeight = 1800;
// Each iteration is credited with the whole page, so SetRate's rate is this figure times the
// iterations per second.
constexpr double kMegapixels = kWidth * kHeight / 1e6;

// Writes the colour into the half-open rectangle [x0, x1) x [y0, y1), blue first as a 24-bit DIB
// stores it, pixel x at byte 3 * x of row y * stride; callers pass the stride from ScanLineSizeOf
// so the rows line up with the page bitmap.
void Fill(std::vector<BYTE>& page, LONG stride, LONG x0, LONG y0, LONG x1, LONG y1, BYTE r, BYTE g,
          BYTE b) {
  for (LONG y = y0; y < y1; ++y) {
    for (LONG x = x0; x < x1; ++x) {
      BYTE* p = &page[static_cast<size_t>(y) * stride + 3 * x];
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  }
}

// The label, top row first (as the page image is collected).
const std::vector<BYTE>& LabelPage() {
  // Built once on the first call and shared by every later page, so making the label never counts
  // in any timing after the first.
  static const std::vector<BYTE> page = [] {
    const LONG stride = ScanLineSizeOf(kWidth, 24);
    // Starts all bytes at 0xFF, the white ground, so only the drawn areas need writing.
    std::vector<BYTE> p(static_cast<size_t>(stride) * kHeight, 0xFF);
    for (LONG x = 100, i = 0; x < 1100; ++i) {  // barcode: bars and spaces of 3 to 12 dots
      // Bar and space widths cycle through 3 to 12 dots: i = 0 gives 3 and 3, i = 1 gives 10 and
      // 8, i = 2 gives 7 and 3; the last bar is cut at x 1100.
      const LONG bar = 3 + (i * 7) % 10, space = 3 + (i * 5) % 10;
      Fill(p, stride, x, 100, x + bar < 1100 ? x + bar : 1100, 400, 0, 0, 0);
      x += bar + space;
    }
    DWORD seed = 12345;  // photo: a grey ramp with noise
    for (LONG y = 500; y < 1000; ++y) {
      for (LONG x = 100; x < 1100; ++x) {
        // A fixed seed makes the noise the same for every run, so timings compare on identical
        // pixels.
        seed = seed * 1103515245 + 12345;
        // A ramp from 0 at x 100 up to 254 at x 1099, plus noise of -20 to +20 clamped to 0..255;
        // at x 600 the base level is 500 * 255 / 1000 = 127.
        const LONG level = (x - 100) * 255 / 1000 + static_cast<LONG>((seed >> 16) % 41) - 20;
        const BYTE v = static_cast<BYTE>(level < 0 ? 0 : level > 255 ? 255 : level);
        Fill(p, stride, x, y, x + 1, y + 1, v, v, v);
      }
    }
    for (LONG y = 1100; y < 1700; y += 50) {  // text: glyph-sized blocks
      // Blocks of 20 x 32 dots every 28 dots across and 50 rows down: 25 columns (x 100 to 772) by
      // 12 rows (y 1100 to 1650), 300 blocks.
      for (LONG x = 100; x < 800; x += 28) Fill(p, stride, x, y, x + 20, y + 32, 0, 0, 0);
    }
    Fill(p, stride, 900, 1200, 1100, 1300, 239, 65, 54);  // logo in the red ribbon colour
    return p;
  }();
  return page;
}

// Kept global so the palette pointers JobFor stores in the job stay valid after it returns.
RGBQUAD gGrey[256];
RGBQUAD gColour[256];

void InitPalettes() {
  // The grey palette maps index i to the grey level i.
  for (int i = 0; i < 256; ++i)
    gGrey[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  for (int i = 0; i < 256; ++i) gColour[i] = gGrey[i];
  // The colour palette is the grey ramp except indices 0, 1, 2 and 255; RGBQUAD holds blue first,
  // so index 2 is the logo's red (239, 65, 54).
  gColour[0] = RGBQUAD{253, 253, 253, 0};
  gColour[1] = RGBQUAD{0, 0, 0, 0};
  gColour[2] = RGBQUAD{54, 65, 239, 0};
  gColour[255] = RGBQUAD{255, 255, 255, 0};
}

// Each call refills both palettes with the same values, so calling it again for each benchmark
// changes nothing already set.
ImageJob JobFor(WORD druckmodus, WORD filter, WORD photoFilter, bool colourPrinter = false) {
  InitPalettes();
  ImageJob job;
  job.settings.wDruckmodus = druckmodus;
  job.settings.wGrafikFilter = filter;
  job.settings.wPhotoFilter = photoFilter;
  job.settings.wEmpfindlichkeit = 128;
  // Only filter 1 gets a brightness/contrast value of 10; every other filter runs with 0.
  job.settings.wBrightnessContrast = filter == 1 ? 10 : 0;
  job.settings.bColourPrinter = colourPrinter;
  job.prgbq = gGrey;
  // The second palette is given only for a colour printer; otherwise it stays null.
  job.prgbq250Grey = colourPrinter ? gColour : nullptr;
  return job;
}

// A fresh 24-bit page bitmap.
Bitmap* NewPage() {
  const std::vector<BYTE>& page = LabelPage();
  return new Bitmap(kWidth, kHeight, 24, page.data(), static_cast<DWORD>(page.size()), BM_FLIP);
}

void SetRate(benchmark::State& state) {
  state.counters["MP/s"] =
      benchmark::Counter(kMegapixels * state.iterations(), benchmark::Counter::kIsRate);
}

// Runs op on a fresh page each iteration (the page is made outside the timing); prepare runs
// outside the timing too.
template <typename Prepare, typename Op>
void RunOnPages(benchmark::State& state, Prepare prepare, Op op) {
  for (auto _ : state) {
    // Making the page and running prepare happen with the clock paused, so only op is timed; the
    // delete is also kept outside.
    state.PauseTiming();
    Bitmap* page = NewPage();
    prepare(*page);
    state.ResumeTiming();
    op(*page);
    state.PauseTiming();
    delete page;
    state.ResumeTiming();
  }
  SetRate(state);
}

void Classification(benchmark::State& state, WORD filter, bool colourPrinter) {
  ImageJob job = JobFor(1, filter, 0, colourPrinter);
  if (colourPrinter) {
    job.settings.wFarbband = 1;
    job.settings.wFarbsaum = 2;
    job.settings.wFarbkanal = 1;
    job.settings.dwColorTolerance = 40;
  }
  RunOnPages(
      state, [](Bitmap&) {},
      [&](Bitmap& page) {
        // The 8-bit bitmap is made inside the timed part in both variants, but only the
        // colour-printer run passes it to ConvertToXBit.
        Bitmap copy(kWidth, kHeight, 8, nullptr, 0, BM_COPY);
        benchmark::DoNotOptimize(
            page.ConvertToXBit(job, 8, colourPrinter ? &copy : nullptr, FALSE, nullptr));
      });
}

void Dither(benchmark::State& state, WORD druckmodus, WORD filter, WORD photoFilter) {
  ImageJob job = JobFor(druckmodus, filter, photoFilter);
  RunOnPages(
      state, [](Bitmap&) {}, [&](Bitmap& page) { benchmark::DoNotOptimize(page.Dithering(job)); });
}

// The one-bit step from the classified 8-bit page (graphic mode) or from the 24-bit page
// (standard mode).
void OneBit(benchmark::State& state, bool fromClasses) {
  ImageJob job = JobFor(fromClasses ? 1 : 0, 0, 0);
  RunOnPages(
      state,
      [&](Bitmap& page) {
        // Graphic mode converts to 8 bits outside the timing first, so only the step from 8 to 1
        // bit is measured.
        if (fromClasses) (void)page.ConvertToXBit(job, 8, nullptr, FALSE, nullptr);
      },
      [&](Bitmap& page) {
        benchmark::DoNotOptimize(page.ConvertToXBit(job, 1, nullptr, FALSE, nullptr));
      });
}

// Counts the bytes of the records.
class CountingSink : public ImageRecordSink {
 public:
  // Only data bytes are counted; comment records from either output path return S_OK and add
  // nothing.
  HRESULT SendeDaten(const BYTE*, DWORD size, BOOL, BOOL) override { return Count(size); }
  HRESULT SendeKommentar_PCX(LPCSTR, LPCSTR) override { return S_OK; }
  HRESULT SendData_Bitmap(const BYTE*, DWORD size) override { return Count(size); }
  HRESULT SendeKommentar_Bitmap(LPCSTR, LPCSTR) override { return S_OK; }
  size_t bytes = 0;

 private:
  HRESULT Count(DWORD size) {
    bytes += size;
    return S_OK;
  }
};

// Global so the pointer OutputJob stores in the job stays valid after it returns.
XJ_DEVMODE gDevmode{};

ImageOutputJob OutputJob(CountingSink& sink) {
  gDevmode.FixedData.wMasterUnit = 300;
  gDevmode.FixedData.wPrintHeadWidth = 1040;
  ImageOutputJob out;
  out.pDevmode = &gDevmode;
  // DEVMODE paper sizes are in tenths of a millimetre: 1016 x 1524 is 101.6 x 152.4 mm, the 4 x 6
  // inch label.
  out.dmPaperWidth = 1016;
  out.dmPaperLength = 1524;
  out.pSink = &sink;
  return out;
}

// The records of the one-bit page of graphic mode; with oneBitToo the one-bit step is timed too.
template <typename Send>
void Records(benchmark::State& state, bool oneBitToo, Send send) {
  ImageJob job = JobFor(1, 0, 0);
  CountingSink sink;
  const ImageOutputJob out = OutputJob(sink);
  RunOnPages(
      state,
      [&](Bitmap& page) {
        (void)page.ConvertToXBit(job, 8, nullptr, FALSE, nullptr);
        // Without oneBitToo both conversions run outside the timing, so only the record coding is
        // measured.
        if (!oneBitToo) (void)page.ConvertToXBit(job, 1, nullptr, FALSE, nullptr);
      },
      [&](Bitmap& page) {
        if (oneBitToo) (void)page.ConvertToXBit(job, 1, nullptr, FALSE, nullptr);
        benchmark::DoNotOptimize(send(page, out));
      });
  // The sink accumulates across all iterations, so dividing by the iteration count gives the bytes
  // of one page.
  state.counters["bytes"] =
      static_cast<double>(sink.bytes) / static_cast<double>(state.iterations());
}

LONG Pcx(const Bitmap& page, const ImageOutputJob& out) { return SendPCX(page, out, FALSE); }
LONG Raster(const Bitmap& page, const ImageOutputJob& out) { return SendDSatz(page, out, FALSE); }

}  // namespace

BENCHMARK_CAPTURE(Classification, Threshold0, 0, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Classification, Threshold1, 1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Classification, ColourCorrections, 0, true)->Unit(benchmark::kMillisecond);
// Dither arguments are mode, filter and photo filter: mode 1 runs filters 2 to 6, mode 2 runs
// photo filters 0 to 5 with filter 2.
BENCHMARK_CAPTURE(Dither, Matrix2, 1, 2, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Matrix3, 1, 3, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Matrix4, 1, 4, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Matrix5, 1, 5, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Matrix6, 1, 6, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, FloydSteinberg, 2, 2, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Sierra, 2, 2, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Burkes, 2, 2, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, JarvisJudiceNinke, 2, 2, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, WideKernel, 2, 2, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Dither, Stucki, 2, 2, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneBit, From8BitClasses, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OneBit, From24Bit, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Records, PcxCoding, false, Pcx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Records, OneBitPlusPcxCoding, true, Pcx)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Records, RasterRecords, false, Raster)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
