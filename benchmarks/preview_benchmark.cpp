// One update of the print-quality preview for each mode the quality and colour-print views offer,
// beside the renderer's image kernels on the same pixels, in milliseconds:
//
// - PreviewKernels/<mode>/<sample>: the preview's processing of the sample's 32-bit pixels
//   (PreviewBitmap from the pixels, ConvertToXBit, Dithering where the preview dithers).
// - RendererKernels/<mode>/<sample>: the renderer's Bitmap from the same pixels with an ImageJob of
//   the same settings, ConvertToXBit to 8 bits and Dithering where the renderer dithers.
// - PreviewUpdate/<mode>/<sample>: the update as the user feels it after a settings change: the
//   picture freed and loaded again, processed and drawn into the page's device context, on the
//   print-settings page of the built plug-in module.
//
// The quality view's modes run on the 300-dpi sample and, as the worst case, on the 600-dpi one;
// the colour-print view shows its ribbon's sample whatever the resolution. After the run a summary
// gives per mode and sample the ratios preview / renderer (kernels and whole update) and the
// update's time, from the medians when the run has repetitions.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pages/print_page_fixture.h"
#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_job.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/doc_features.h"
#include "support/test_support.h"
#include "ui/bitmaps/page_picture_ids.h"
#include "ui/pages/print/print_page_internal.h"
#include "ui/pages/print/print_preview.h"
#include "ui/preview/preview_bitmap.h"

namespace {

// A mode of the views: the view, the print mode and its filter.
struct Mode {
  const char* name;
  DWORD view;
  WORD druckmodus;
  WORD grafikFilter;
  WORD photoFilter;
};

constexpr WORD kRedRibbon = 1;
constexpr Mode kModes[] = {
    {"Standard", kQualityView, 0, 0, 0},
    {"GraphicBlackWhite", kQualityView, 1, 0, 0},
    {"GraphicThreshold", kQualityView, 1, 1, 0},
    {"GraphicClustered2", kQualityView, 1, 2, 0},
    {"GraphicClustered3", kQualityView, 1, 3, 0},
    {"GraphicClustered4", kQualityView, 1, 4, 0},
    {"GraphicBayer5", kQualityView, 1, 5, 0},
    {"GraphicBayer6", kQualityView, 1, 6, 0},
    {"PhotoFloydSteinberg", kQualityView, 2, 0, 0},
    {"PhotoSierra", kQualityView, 2, 0, 1},
    {"PhotoBurkes", kQualityView, 2, 0, 2},
    {"PhotoJarvisJudiceNinke", kQualityView, 2, 0, 3},
    {"PhotoWideKernel", kQualityView, 2, 0, 4},
    {"PhotoStucki", kQualityView, 2, 0, 5},
    {"ColourRed", kColourView, 1, 0, 0},
};

// A sample picture and the printer resolution that makes the view choose it.
struct Sample {
  UINT id;
  WORD dpi;
};
constexpr Sample kQualitySamples[] = {{IDB_PREVIEW_QUALITY_300, 300},
                                      {IDB_PREVIEW_QUALITY_600, 600}};
constexpr Sample kColourSamples[] = {{IDB_PREVIEW_COLOUR_RED, 300}};

// The samples a mode's view shows: the quality view's by resolution, the colour view's by ribbon.
std::span<const Sample> SamplesOf(const Mode& mode) {
  if (mode.view == kColourView) return kColourSamples;
  return kQualitySamples;
}

bool Dithers(const Mode& mode) {
  return (mode.druckmodus == 1 && mode.grafikFilter >= 2) || mode.druckmodus == 2;
}

// The print-settings page (template 5117) of the built plug-in on a printer of a fresh simulated
// system, set up by the page tests' own fixture: linking the tests' support library is the
// simplest honest way to the very system, printer and page those tests check.
class PreviewPage : public xjuitest::PrintPageTest {
 public:
  void TestBody() override {}
  bool Open() {
    SetUp();
    if (HasFatalFailure()) return false;
    OpenPage();
    hdc_ = GetDC(page_);
    return !HasFatalFailure() && hdc_ != nullptr;
  }
  void Close() {
    ReleaseDC(page_, hdc_);
    TearDown();
  }

  // The page's DEVMODE set to the mode, on a printer of the sample's resolution.
  XJ_DEVMODE& SetMode(const Mode& mode, const Sample& sample) {
    devmode_.FixedData.wMasterUnit = sample.dpi;
    devmode_.FixedData.dwDocFeatures = xjuitest::kPrintPageFeatures;
    if (mode.view != kColourView) devmode_.FixedData.dwDocFeatures &= ~DOC_FEATURE_COLORPRINT;
    devmode_.wFarbband = mode.view == kColourView ? kRedRibbon : 0;
    devmode_.wDruckmodus = mode.druckmodus;
    devmode_.wGrafikFilter = mode.grafikFilter;
    devmode_.wPhotoFilter = mode.photoFilter;
    return devmode_;
  }

  // The sample's pixels as the preview reads them: the resource loaded as the page loads it, read
  // with its own bit count (32). Empty when it does not load.
  std::vector<BYTE> SamplePixels(UINT id, BITMAP& described) const {
    auto picture = static_cast<HBITMAP>(
        LoadImageW(module_, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (picture == nullptr) return {};
    GetObjectW(picture, sizeof described, &described);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = described.bmWidth;
    info.bmiHeader.biHeight = described.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = described.bmBitsPixel;
    std::vector<BYTE> pixels(static_cast<size_t>(described.bmHeight) *
                             ScanLineSizeOf(described.bmWidth, described.bmBitsPixel));
    HDC memory = CreateCompatibleDC(hdc_);
    const int rows = GetDIBits(memory, picture, 0, static_cast<UINT>(described.bmHeight),
                               pixels.data(), &info, DIB_RGB_COLORS);
    DeleteDC(memory);
    DeleteObject(picture);
    return rows == described.bmHeight ? pixels : std::vector<BYTE>();
  }

  // Frees the picture and loads it again as a settings change does (bVorschauFiltern 1: processed);
  // the picture's size as LoadOriginalBitmap returns it.
  DWORD Update(const Mode& mode) {
    FreeOriginalBitmap(&block_.hMemDC, &block_.hDIB, &block_.hBitmap);
    block_.bVorschauFiltern = 1;
    return LoadOriginalBitmap(page_, &block_, &devmode_, module_, hdc_, &block_.bVorschauFiltern,
                              mode.view);
  }

 private:
  HDC hdc_ = nullptr;
};

PreviewPage* gPage = nullptr;

// The sample's pixels and size, loaded once.
struct Pixels {
  std::vector<BYTE> bytes;
  BITMAP described{};
};
const Pixels& PixelsOf(UINT id) {
  static std::map<UINT, Pixels> loaded;
  auto [at, added] = loaded.try_emplace(id);
  if (added) at->second.bytes = gPage->SamplePixels(id, at->second.described);
  return at->second;
}

bool SkipWithoutSample(benchmark::State& state, const Pixels& pixels) {
  if (!pixels.bytes.empty()) return false;
  state.SkipWithError("the sample picture does not load from the plug-in module");
  return true;
}

void PreviewKernels(benchmark::State& state, const Mode& mode, const Sample& sample) {
  const Pixels& pixels = PixelsOf(sample.id);
  if (SkipWithoutSample(state, pixels)) return;
  const XJ_DEVMODE devmode = gPage->SetMode(mode, sample);
  const auto bytes = static_cast<DWORD>(pixels.bytes.size());
  for (auto _ : state) {
    PreviewBitmap image(bytes, pixels.described.bmWidth, pixels.described.bmHeight,
                        pixels.described.bmBitsPixel, pixels.bytes.data(), BM_COPY);
    benchmark::DoNotOptimize(image.ConvertToXBit(8, mode.view == kColourView, devmode, bytes));
    if (mode.view == kQualityView && Dithers(mode))
      benchmark::DoNotOptimize(image.Dithering(devmode, bytes));
  }
}

// The renderer's palettes: the grey ramp and, for colour printers and the graphic mode's
// thresholds, the colour palette, whose entries are those of the preview's.
struct RendererPalettes {
  RGBQUAD grey[256];
  RGBQUAD colour[256];
  RendererPalettes() {
    FillPreviewGreyRamp(grey);
    FillPreviewColourPalette(colour);
  }
};

void RendererKernels(benchmark::State& state, const Mode& mode, const Sample& sample) {
  const Pixels& pixels = PixelsOf(sample.id);
  if (SkipWithoutSample(state, pixels)) return;
  const XJ_DEVMODE& devmode = gPage->SetMode(mode, sample);
  static const RendererPalettes palettes;
  ImageJob job;
  job.settings = ImageSettingsOf(devmode, devmode.FixedData.dwDocFeatures);
  job.prgbq = palettes.grey;
  job.prgbq250Grey = palettes.colour;
  const LONG width = pixels.described.bmWidth, height = pixels.described.bmHeight;
  const bool colourPart = mode.view == kColourView;
  for (auto _ : state) {
    Bitmap page(width, height, pixels.described.bmBitsPixel, pixels.bytes.data(),
                static_cast<DWORD>(pixels.bytes.size()), BM_COPY);
    // A colour printer's page with a ribbon colour splits its colour part off.
    std::optional<Bitmap> colour;
    if (colourPart) colour.emplace(width, height, 8, nullptr, 0, BM_COPY);
    BOOL found = FALSE;
    benchmark::DoNotOptimize(
        page.ConvertToXBit(job, 8, colour ? &*colour : nullptr, FALSE, &found));
    if (Dithers(mode)) benchmark::DoNotOptimize(page.Dithering(job));
  }
}

void PreviewUpdate(benchmark::State& state, const Mode& mode, const Sample& sample) {
  const Pixels& pixels = PixelsOf(sample.id);
  if (SkipWithoutSample(state, pixels)) return;
  gPage->SetMode(mode, sample);
  const auto size = static_cast<DWORD>(pixels.described.bmWidth) * 65536 +
                    static_cast<DWORD>(pixels.described.bmHeight);
  for (auto _ : state) {
    if (gPage->Update(mode) != size) {
      state.SkipWithError("the page loaded another picture than the sample");
      return;
    }
  }
}

using Kernel = void (*)(benchmark::State&, const Mode&, const Sample&);
constexpr struct {
  const char* name;
  Kernel run;
} kKinds[] = {{"PreviewKernels", PreviewKernels},
              {"RendererKernels", RendererKernels},
              {"PreviewUpdate", PreviewUpdate}};

std::string CaseName(const Mode& mode, const Sample& sample) {
  return std::string(mode.name) + "/" + std::to_string(sample.id);
}

void RegisterAll() {
  for (const Mode& mode : kModes) {
    for (const Sample& sample : SamplesOf(mode)) {
      for (const auto& kind : kKinds) {
        benchmark::RegisterBenchmark(
            (std::string(kind.name) + "/" + CaseName(mode, sample)).c_str(),
            [&mode, &sample, run = kind.run](benchmark::State& state) { run(state, mode, sample); })
            ->Unit(benchmark::kMillisecond)
            // The first update of a run would also pay for the memory it is the first to touch.
            ->MinWarmUpTime(0.1);
      }
    }
  }
}

// The console's table, keeping each benchmark's time (the median when there are repetitions) for
// the summary.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median"
                                            : times_.count(name) == 0)
        times_[name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Per mode and sample: preview kernels / renderer kernels, whole update / renderer kernels and
  // the update in milliseconds; "-" where a benchmark did not run.
  void PrintSummary() const {
    std::printf("\n%-34s %16s %16s %10s\n", "preview / renderer", "kernels", "update", "update ms");
    for (const Mode& mode : kModes) {
      for (const Sample& sample : SamplesOf(mode)) {
        const std::string name = CaseName(mode, sample);
        const double renderer = Time("RendererKernels/" + name);
        const double kernels = Time("PreviewKernels/" + name);
        const double update = Time("PreviewUpdate/" + name);
        if (renderer <= 0 && kernels <= 0 && update <= 0) continue;
        std::printf("%-34s %16s %16s %10s\n", name.c_str(), Ratio(kernels, renderer).c_str(),
                    Ratio(update, renderer).c_str(), Figure(update).c_str());
      }
    }
  }

 private:
  double Time(const std::string& name) const {
    const auto at = times_.find(name);
    return at == times_.end() ? 0 : at->second;
  }
  static std::string Figure(double value) {
    if (value <= 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
  }
  static std::string Ratio(double a, double b) { return a > 0 && b > 0 ? Figure(a / b) : "-"; }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The simulated system lies in a temporary folder, removed at the end.
  std::string root = (std::filesystem::temp_directory_path() / "xjbench.XXXXXX").string();
  if (mkdtemp(root.data()) == nullptr) return 2;
  xjtest::SetTestRoot(root);
  PreviewPage page;
  int status = 0;
  if (page.Open()) {
    gPage = &page;
    RegisterAll();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
  } else {
    std::fprintf(stderr, "the print-settings page did not open\n");
    status = 1;
  }
  page.Close();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
  return status;
}
