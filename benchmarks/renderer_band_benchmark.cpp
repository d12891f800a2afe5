// The band paths on a 4 x 6 inch label at 300 dpi (1200 x 1800 dots, 2.16 megapixels, about 15 %
// black: a barcode, blocks of text and a frame), from what the universal driver hands the plug-in
// to the bytes in the spool, in milliseconds a page and megapixels per second:
//
// - QualityBands: the page's eight bands of 256 rows (1 bit a dot) collected by ImageProcessing
//   into the page image; QualityBands/EndPage adds END_PAGE on a printer with compression, which
//   sends the page image as PCX records, the field count and the print start.
// - RasterLines: every row with a printed dot through FilterGraphics after the cursor moves of the
//   command callback, as D records or, compressed, as coded ESC 'A' lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "benchmarks/four_by_six_label.h"
#include "platform.h"
#include "renderer/page/band_images.h"
#include "renderer/page/end_of_page.h"
#include "renderer/plugin/command_callback.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/doc_features.h"
#include "support/driver_services_stub.h"

namespace {

constexpr LONG kWidth = xjbench::kLabelWidth;
constexpr LONG kHeight = xjbench::kLabelHeight;
constexpr LONG kRowBytes = (kWidth + 31) / 32 * 4;  // 152
constexpr LONG kBandRows = 256;
constexpr double kMegapixels = kWidth * kHeight / 1e6;
constexpr DWORD kYMoveRelDown = 12;
constexpr DWORD kXMoveAbs = 13;

// The label as a one-bit DIB, rows top down, 0 bits printed (palette black, white).
struct Label {
  std::vector<BYTE> bits = std::vector<BYTE>(static_cast<size_t>(kRowBytes) * kHeight, 0xFF);
  size_t printed = 0;

  void Print(LONG x0, LONG y0, LONG x1, LONG y1) {
    for (LONG y = y0; y < y1; ++y) {
      for (LONG x = x0; x < x1; ++x) {
        BYTE& byte = bits[static_cast<size_t>(y) * kRowBytes + x / 8];
        const BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
        if ((byte & bit) != 0) ++printed;
        byte &= static_cast<BYTE>(~bit);
      }
    }
  }
};

const Label& TheLabel() {
  static const Label label = [] {
    Label l;
    xjbench::ForEachLabelBox([&l](LONG x0, LONG y0, LONG x1, LONG y1) { l.Print(x0, y0, x1, y1); });
    return l;
  }();
  return label;
}

// The spool: every byte the plug-in writes.
class SpoolDriver final : public xjtest::DriverServicesStub {
 public:
  std::vector<BYTE> bytes;

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP DrvWriteSpoolBuf(PDEVOBJ, PVOID buffer, DWORD size, DWORD* written) override {
    const auto* data = static_cast<const BYTE*>(buffer);
    bytes.insert(bytes.end(), data, data + size);
    *written = size;
    return S_OK;
  }
  STDMETHODIMP DrvWriteAbortBuf(PDEVOBJ, PVOID, DWORD, DWORD) override { return S_OK; }
};

// A job of a 300-dpi printer with the blocks the band paths use, framed with SOH and ETB.
class BandJob {
 public:
  explicit BandJob(bool quality) {
    devobj_.pdevOEM = &pdev_;
    devobj_.pOEMDM = &devmode_;
    devobj_.pPublicDM = &public_;
    public_.dmOrientation = DMORIENT_PORTRAIT;
    devmode_.FixedData.wMasterUnit = 300;
    devmode_.FixedData.lMaxSizeX = 1248;
    devmode_.FixedData.lMaxSizeY = 28346;
    pdev_.cPalColors = 2;
    (void)AllocateOemOp(&pdev_);
    OEM_OP& op = *pdev_.pOp;
    for (JobBlockPart part :
         {JobBlockPart::TreiberPfadDatei, JobBlockPart::Treiberstrukturen, JobBlockPart::DruckDaten,
          JobBlockPart::DocDaten, JobBlockPart::Bildanteile, JobBlockPart::Bildverarbeitung,
          JobBlockPart::RGBBuffer}) {
      (void)AllocateJobBlockPart(op, part);
    }
    if (!quality) (void)AllocateJobBlockPart(op, JobBlockPart::GraphBuf);
    op.hBufferHeap = GetProcessHeap();
    op.pDruckDaten->cSoh = 0x01;
    op.pDruckDaten->cEtb = 0x17;
    op.pDruckDaten->dwDocFeatures = quality ? DOC_FEATURE_QUALITY : 0;
    op.pDruckDaten->bCompress = quality ? 1 : 0;
  }
  ~BandJob() { ReleaseJobBlock(&pdev_); }

  PDEVOBJ Device() { return &devobj_; }
  OEM_OP& Op() { return *pdev_.pOp; }
  const XJ_DEVMODE& Devmode() const { return devmode_; }
  SpoolDriver spool;

  // The page image cleared as START_PAGE clears it.
  void StartPage() {
    vFreeBuffer(&pdev_);
    BILDVERARBEITUNG& image = *Op().pBildverarbeitung;
    image.bHeadersFilled = 0;
    image.bmFileHeader = {};
    image.bmInfoHeader = {};
    image.bPaletteUsed = 0;
    Op().pDruckDaten->dwLine = 0;
    spool.bytes.clear();
  }

 private:
  DEVOBJ devobj_{};
  OEMPDEV pdev_{};
  XJ_DEVMODE devmode_{};
  DEVMODEW public_{};
};

// bytes: what the page left, in the spool (or, for the bands only collected, in the page image).
void SetCounters(benchmark::State& state, size_t bytes) {
  state.counters["MP/s"] = benchmark::Counter(kMegapixels * static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate);
  state.counters["black %"] = 100.0 * static_cast<double>(TheLabel().printed) / (kWidth * kHeight);
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The page's bands through ImageProcessing.
void HandBands(BandJob& job) {
  const Label& label = TheLabel();
  for (LONG y = 0; y < kHeight; y += kBandRows) {
    const LONG rows = std::min(kBandRows, kHeight - y);
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER),
                            kWidth,
                            -rows,
                            1,
                            1,
                            BI_RGB,
                            static_cast<DWORD>(kRowBytes * rows),
                            11811,
                            11811,
                            2,
                            0};
    IPPARAMS params{sizeof(IPPARAMS), {0, y}, nullptr, TRUE, FALSE};
    auto* bits = const_cast<BYTE*>(label.bits.data() + static_cast<size_t>(y) * kRowBytes);
    benchmark::DoNotOptimize(ImageProcessing(job.Device(), bits, &header, 1, &params));
  }
}

void QualityBands(benchmark::State& state, bool endPage) {
  BandJob job(true);
  (void)TheLabel();  // made before the timing
  for (auto _ : state) {
    job.StartPage();
    HandBands(job);
    if (endPage) benchmark::DoNotOptimize(EndPage(job.Device(), &job.spool));
  }
  SetCounters(state, endPage ? job.spool.bytes.size() : job.Op().pBildverarbeitung->dwBufSize);
}

// Each row's printed bytes (1 bits printed) from the first to the last, with its first byte.
struct InkLine {
  LONG row;
  LONG firstByte;
  std::vector<BYTE> bytes;
};

const std::vector<InkLine>& InkLines() {
  static const std::vector<InkLine> lines = [] {
    std::vector<InkLine> all;
    const Label& label = TheLabel();
    for (LONG y = 0; y < kHeight; ++y) {
      const BYTE* row = label.bits.data() + static_cast<size_t>(y) * kRowBytes;
      LONG first = 0, last = kWidth / 8 - 1;
      while (first <= last && row[first] == 0xFF) ++first;
      while (last >= first && row[last] == 0xFF) --last;
      if (first > last) continue;
      InkLine line{y, first, {}};
      for (LONG i = first; i <= last; ++i) line.bytes.push_back(static_cast<BYTE>(~row[i]));
      all.push_back(line);
    }
    return all;
  }();
  return lines;
}

void RasterLines(benchmark::State& state, bool compressed) {
  BandJob job(false);
  job.Op().pDruckDaten->bCompress = compressed ? 1 : 0;
  const std::vector<InkLine>& lines = InkLines();  // made before the timing
  for (auto _ : state) {
    job.StartPage();
    LONG cursor = 0;
    for (const InkLine& line : lines) {
      INT result = 0;
      if (line.row != cursor) {
        DWORD down = static_cast<DWORD>(line.row - cursor);
        (void)CommandCallback(job.Device(), kYMoveRelDown, 1, &down, &result, &job.spool);
      }
      DWORD across = static_cast<DWORD>(line.firstByte) * 8;
      (void)CommandCallback(job.Device(), kXMoveAbs, 1, &across, &result, &job.spool);
      benchmark::DoNotOptimize(
          FilterGraphicsKlasse(job.Device(), const_cast<BYTE*>(line.bytes.data()),
                               static_cast<DWORD>(line.bytes.size()), &job.spool));
      cursor = line.row + 1;
    }
  }
  SetCounters(state, job.spool.bytes.size());
}

}  // namespace

BENCHMARK_CAPTURE(QualityBands, Collected, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(QualityBands, EndPage, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RasterLines, DRecords, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RasterLines, CodedLines, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
