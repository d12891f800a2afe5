// One print job, driven as the universal driver drives its rendering plug-in:
//
//   OpenPrinterW, GetPrinterW level 2, GetXJInstallW level 3, LoadLibraryExW, DllGetClassObject,
//   CreateInstance; PublishDriverInterface, GetInfo (signature, version), GetImplementedMethod for
//   each optional method, EnableDriver; DevMode (size, defaults, merge); EnablePDEV;
//   StartDocPrinterW (StartPagePrinter and EndPagePrinter for each page), DrvStartDoc;
//   CommandCallback START_JOB, START_DOC, CUSTOM_PAPERSIZE, COPIES; per page START_PAGE,
//   DrvTextOut for each text run, the page drawn (its graphics, then the texts handed back) and
//   handed over in bands (ImageProcessing) or raster lines (YMOVE_RELDOWN, XMOVE_ABS and
//   FilterGraphics) as the printer's GPD asks, END_PAGE; END_DOC, END_JOB (left out with
//   --skip-end-job);
//   DisablePDEV, DisableDriver, Release, FreeLibrary; the output, EndDocPrinter, ClosePrinter.
//
// The first call that fails ends the job; what was set up is still taken down in that order.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "xjprint.h"

namespace xjprint {
namespace {

constexpr DWORD kOemInterfaceVersion = 0x00010000;

// The command callback ids of the job steps.
constexpr DWORD kStartJob = 1;
constexpr DWORD kStartDoc = 2;
constexpr DWORD kStartPage = 3;
constexpr DWORD kEndPage = 4;
constexpr DWORD kEndDoc = 5;
constexpr DWORD kEndJob = 6;
constexpr DWORD kCopies = 7;
constexpr DWORD kCustomPaperSize = 20;

const char* CommandName(DWORD id) {
  switch (id) {
    case kStartJob:
      return "START_JOB";
    case kStartDoc:
      return "START_DOC";
    case kStartPage:
      return "START_PAGE";
    case kEndPage:
      return "END_PAGE";
    case kEndDoc:
      return "END_DOC";
    case kEndJob:
      return "END_JOB";
    case kCopies:
      return "COPIES";
    case kCustomPaperSize:
      return "CUSTOM_PAPERSIZE";
    case kCmdYMoveRelDown:
      return "YMOVE_RELDOWN";
    case kCmdXMoveAbs:
      return "XMOVE_ABS";
    default:
      return "?";
  }
}

// The optional methods the universal driver asks a rendering plug-in about.
constexpr const char* kOptionalMethods[] = {
    "CommandCallback",   "FilterGraphics",   "ImageProcessing", "Compression",
    "HalftonePattern",   "MemoryUsage",      "TTYGetInfo",      "DownloadFontHeader",
    "DownloadCharGlyph", "TTDownloadMethod", "OutputCharStr",   "SendFontCmd",
    "TextOutAsBitmap",   "WritePrinter",
};

// The printer fonts the job's runs use: the highest face index.
ULONG DeviceFontsOf(const Job& job) {
  ULONG fonts = 0;
  for (const Page& page : job.pages) {
    for (const TextRun& run : page.texts) fonts = std::max(fonts, run.deviceFont);
  }
  return fonts;
}

class Session {
 public:
  Session(const Job& job, const Options& options)
      : job_(job), options_(options), services_(&device_.devobj, options.failSpoolAfter) {}
  int Run();

 private:
  bool StartRenderer();
  void SetUpDevMode();
  void SetUpDevice();
  bool EnableDevice();
  bool PrintDocument();
  bool PrintPage(size_t page);
  bool DrawText(size_t page, size_t index, std::vector<const TextRun*>& handedBack);
  bool HandPage(size_t page, const std::vector<const TextRun*>& handedBack);
  bool WritePageImage(size_t page, const PageImage& image) const;
  bool Command(DWORD id, std::vector<DWORD> params = {});
  PFN Hook(ULONG index) const;
  bool ShutDown();
  void Summarize() const;

  const Job& job_;
  const Options& options_;
  PrinterConnection printer_;
  Renderer renderer_;
  HostDevice device_;
  DriverServices services_;
  std::unique_ptr<JobDevMode> devMode_;
  DeviceCaps caps_{};
  HPALETTE palette_ = nullptr;
  SURFOBJ surface_{};
  DRVENABLEDATA hooks_{};
  FontEngine fonts_;
  BandPath bandPath_ = BandPath::None;
  DWORD callbackId_ = 0;  // the band callback id of the GPD's colour mode
  BandCounts bandCounts_;
  bool commandCallback_ = false;
  bool driverEnabled_ = false;
  bool pdevEnabled_ = false;
  size_t pagesPrinted_ = 0;
  ULONG textTaken_ = 0;
  ULONG textHandedBack_ = 0;
};

int Session::Run() {
  std::u16string rendererPath;
  if (!printer_.Open(job_.printer) || !printer_.ReadStoredDevMode() ||
      !printer_.FindRenderer(rendererPath) || !renderer_.Load(rendererPath)) {
    return kFailed;
  }
  const bool printed = StartRenderer() && EnableDevice() && PrintDocument();
  const bool shutDown = ShutDown();
  bool written = true;
  if (printer_.JobOpen()) {
    written = printer_.FinishJob(services_.Bytes(), options_.outputPath);
    Summarize();
  }
  return printed && shutDown && written ? kOk : kFailed;
}

// PublishDriverInterface, GetInfo, GetImplementedMethod and EnableDriver.
bool Session::StartRenderer() {
  IPrintOemUni2& plugin = renderer_.Plugin();
  if (!CheckPlugin(plugin.PublishDriverInterface(static_cast<IPrintOemDriverUni*>(&services_)),
                   "PublishDriverInterface")) {
    return false;
  }
  for (const auto& [mode, name] : {std::pair{OEMGI_GETSIGNATURE, "GetInfo(OEMGI_GETSIGNATURE)"},
                                   std::pair{OEMGI_GETVERSION, "GetInfo(OEMGI_GETVERSION)"}}) {
    DWORD value = 0, needed = 0;
    if (!CheckPlugin(plugin.GetInfo(mode, &value, sizeof(value), &needed), name)) return false;
  }
  bool imageProcessing = false, filterGraphics = false;
  for (const char* method : kOptionalMethods) {
    std::string name = method;
    const bool implemented = plugin.GetImplementedMethod(name.data()) == S_OK;
    if (name == "CommandCallback") commandCallback_ = implemented;
    if (name == "ImageProcessing") imageProcessing = implemented;
    if (name == "FilterGraphics") filterGraphics = implemented;
  }
  bandPath_ = BandPathOf(printer_.ReadDataFile(), imageProcessing, filterGraphics, callbackId_);
  DRVENABLEDATA table{};
  if (!CheckPlugin(plugin.EnableDriver(kOemInterfaceVersion, sizeof(table), &table),
                   "EnableDriver"))
    return false;
  driverEnabled_ = true;
  hooks_ = table;
  return true;
}

// The device object and the job's DEVMODE with the plug-in's private part.
void Session::SetUpDevMode() {
  DEVOBJ& devobj = device_.devobj;
  devobj = DEVOBJ{};
  devobj.dwSize = sizeof(DEVOBJ);
  devobj.hEngine = static_cast<HANDLE>(&device_);
  devobj.hPrinter = printer_.Handle();
  devobj.hOEM = renderer_.Module();
  OEMDMPARAM base{};
  base.cbSize = sizeof(OEMDMPARAM);
  base.pdriverobj = &devobj;
  base.hPrinter = printer_.Handle();
  base.hModule = renderer_.Module();
  devMode_ = std::make_unique<JobDevMode>(printer_.StoredDevMode(), job_, printer_.Name());
  devMode_->AskPlugin(renderer_.Plugin(), base);
  devobj.pPublicDM = devMode_->Public();
  devobj.pOEMDM = devMode_->Private();
}

// The device's palette (black and white, or direct BGR colours), capabilities and surface.
void Session::SetUpDevice() {
  if (devMode_->Public()->dmColor == DMCOLOR_COLOR) {
    palette_ = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
  } else {
    ULONG blackAndWhite[] = {0x000000, 0xFFFFFF};
    palette_ = EngCreatePalette(PAL_INDEXED, 2, blackAndWhite, 0, 0, 0);
  }
  caps_ = MakeDeviceCaps(*devMode_->Public(), job_.resolution, DeviceFontsOf(job_), palette_);
  surface_ = SURFOBJ{};
  surface_.hsurf = reinterpret_cast<HSURF>(&surface_);
  surface_.dhpdev = reinterpret_cast<DHPDEV>(&device_.devobj);
  surface_.sizlBitmap = caps_.page;
  surface_.iBitmapFormat = caps_.color ? BMF_24BPP : BMF_1BPP;
}

// The DevMode calls, the device, and EnablePDEV with the driver's own drawing calls.
bool Session::EnableDevice() {
  SetUpDevMode();
  SetUpDevice();
  std::u16string printerName = printer_.Name();
  DRVENABLEDATA own = HostFunctions();
  PDEVOEM pdev = nullptr;
  if (!CheckPlugin(renderer_.Plugin().EnablePDEV(&device_.devobj, printerName.data(), 0, nullptr,
                                                 sizeof(GDIINFO), &caps_.gdi, sizeof(DEVINFO),
                                                 &caps_.dev, &own, &pdev),
                   "EnablePDEV")) {
    return false;
  }
  if (pdev == nullptr) {
    Complain("EnablePDEV of the rendering plug-in handed back no PDEV");
    return false;
  }
  device_.devobj.pdevOEM = pdev;
  pdevEnabled_ = true;
  return true;
}

// The plug-in's hook of a drawing call, or null.
PFN Session::Hook(ULONG index) const {
  for (ULONG i = 0; hooks_.pdrvfn != nullptr && i < hooks_.c; ++i) {
    if (hooks_.pdrvfn[i].iFunc == index) return hooks_.pdrvfn[i].pfn;
  }
  return nullptr;
}

// A job step of the command callback; nothing when the plug-in has no CommandCallback.
bool Session::Command(DWORD id, std::vector<DWORD> params) {
  if (!commandCallback_) return true;
  INT result = 0;
  const HRESULT hr =
      renderer_.Plugin().CommandCallback(&device_.devobj, id, static_cast<DWORD>(params.size()),
                                         params.empty() ? nullptr : params.data(), &result);
  return CheckPlugin(hr, std::string("CommandCallback(") + CommandName(id) + ")");
}

bool Session::PrintDocument() {
  if (!printer_.StartJob(job_.document, options_.outputPath, job_.pages.size())) return false;
  std::u16string document = xjsim::ToUtf16(job_.document);
  const PFN hooked = Hook(INDEX_DrvStartDoc);
  const PFN_DrvStartDoc startDoc =
      hooked != nullptr ? FunctionCast<PFN_DrvStartDoc>(hooked) : HostStartDoc();
  if (!startDoc(&surface_, document.data(), printer_.JobId())) {
    Complain("DrvStartDoc of the rendering plug-in returned FALSE");
    return false;
  }
  const DEVMODEW& devMode = *devMode_->Public();
  const auto dots = [this](SHORT tenthMm) {
    return static_cast<DWORD>(MulDiv(tenthMm, job_.resolution, 254));
  };
  if (!Command(kStartJob) || !Command(kStartDoc) ||
      !Command(kCustomPaperSize, {dots(devMode.dmPaperLength), dots(devMode.dmPaperWidth)}) ||
      !Command(kCopies, {static_cast<DWORD>(devMode.dmCopies)})) {
    return false;
  }
  for (size_t page = 0; page < job_.pages.size(); ++page) {
    if (!PrintPage(page)) return false;
  }
  return Command(kEndDoc) && (options_.skipEndJob || Command(kEndJob));
}

bool Session::PrintPage(size_t page) {
  if (!Command(kStartPage)) return false;
  std::vector<const TextRun*> handedBack;
  for (size_t index = 0; index < job_.pages[page].texts.size(); ++index) {
    if (!DrawText(page, index, handedBack)) return false;
  }
  if (!HandPage(page, handedBack) || !Command(kEndPage)) return false;
  ++pagesPrinted_;
  return true;
}

// The page drawn as the universal driver draws it, written as a PNG file when asked for, and
// handed to the plug-in in bands or lines.
bool Session::HandPage(size_t page, const std::vector<const TextRun*>& handedBack) {
  if (bandPath_ == BandPath::None && options_.pageImagesDir.empty()) return true;
  PageImage image(caps_.page.cx, caps_.page.cy);
  DrawGraphics(job_.pages[page], image);
  std::string error;
  if (!handedBack.empty() && !fonts_.Start(error)) {
    Complain(error);
    return false;
  }
  for (const TextRun* run : handedBack) fonts_.DrawRun(*run, image);
  if (!options_.pageImagesDir.empty() && !WritePageImage(page, image)) return false;
  switch (bandPath_) {
    case BandPath::None:
      return true;
    case BandPath::Bands:
      return HandBands(renderer_.Plugin(), device_.devobj, image, caps_.color,
                       devMode_->Public()->dmOrientation == DMORIENT_LANDSCAPE, callbackId_,
                       bandCounts_);
    case BandPath::Lines:
      return HandLines(
          renderer_.Plugin(), device_.devobj, image,
          [this](DWORD id, DWORD param) { return Command(id, {param}); }, bandCounts_);
  }
  return true;
}

// DIR/page-N.png: the page in the device's colours.
bool Session::WritePageImage(size_t page, const PageImage& image) const {
  std::error_code failed;
  std::filesystem::create_directories(options_.pageImagesDir, failed);
  const std::string path = options_.pageImagesDir + "/page-" + std::to_string(page + 1) + ".png";
  std::string error;
  if (failed || !WritePng(path, image.Width(), image.Height(), !caps_.color,
                          DevicePixels(image, caps_.color), error)) {
    Complain(failed ? "cannot make the folder " + options_.pageImagesDir : error);
    return false;
  }
  return true;
}

// One text run through the plug-in's DrvTextOut hook (the driver's own when there is none); a run
// handed back to the driver's own text output is remembered for the page image.
bool Session::DrawText(size_t page, size_t index, std::vector<const TextRun*>& handedBack) {
  const TextRun& run = job_.pages[page].texts[index];
  const std::unique_ptr<xjsim::TextObject> text = MakeTextObject(run, job_.resolution);
  BRUSHOBJ brush{DeviceColor(run.color, caps_.color), nullptr, 0};
  CLIPOBJ clip{};
  clip.rclBounds = RECTL{0, 0, caps_.page.cx, caps_.page.cy};
  clip.iDComplexity = DC_TRIVIAL;
  const PFN hooked = Hook(INDEX_DrvTextOut);
  const PFN_DrvTextOut textOut =
      hooked != nullptr ? FunctionCast<PFN_DrvTextOut>(hooked) : HostTextOut();
  const ULONG handedBackBefore = device_.textHandedBack;
  if (!textOut(&surface_, text->String(), text->Font(), &clip, nullptr, nullptr, &brush, nullptr,
               nullptr, MIX_COPYPEN)) {
    Complain("DrvTextOut of the rendering plug-in returned FALSE for text run " +
             std::to_string(index + 1) + " of page " + std::to_string(page + 1));
    return false;
  }
  if (device_.textHandedBack != handedBackBefore) {
    ++textHandedBack_;
    handedBack.push_back(&run);
  } else {
    ++textTaken_;
  }
  return true;
}

// DisablePDEV, DisableDriver, Release and FreeLibrary, as far as the job got.
bool Session::ShutDown() {
  bool done = true;
  if (pdevEnabled_)
    done = CheckPlugin(renderer_.Plugin().DisablePDEV(&device_.devobj), "DisablePDEV") && done;
  pdevEnabled_ = false;
  if (driverEnabled_)
    done = CheckPlugin(renderer_.Plugin().DisableDriver(), "DisableDriver") && done;
  driverEnabled_ = false;
  renderer_.Unload();
  if (palette_ != nullptr) EngDeletePalette(palette_);
  palette_ = nullptr;
  return done;
}

void Session::Summarize() const {
  std::cout << "printer \"" << job_.printer << "\": pages " << pagesPrinted_ << ", bytes "
            << services_.Bytes().size() << ", job " << printer_.JobId() << ", text runs taken "
            << textTaken_ << ", handed back " << textHandedBack_;
  if (bandCounts_.bands != 0) {
    std::cout << ", bands " << bandCounts_.bands;
    if (bandCounts_.refused != 0) std::cout << " (" << bandCounts_.refused << " refused)";
  }
  if (bandCounts_.lines != 0) std::cout << ", raster lines " << bandCounts_.lines;
  std::cout << (services_.Aborted() ? ", abort written" : "") << "\n";
}

}  // namespace

int PrintJob(const Job& job, const Options& options) {
  Session session(job, options);
  return session.Run();
}

}  // namespace xjprint
