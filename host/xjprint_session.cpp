// One print job, driven as the universal driver drives its rendering plug-in:
//
//   OpenPrinterW, GetPrinterW level 2, GetXJInstallW level 3, LoadLibraryExW, DllGetClassObject,
//   CreateInstance; PublishDriverInterface, GetInfo (signature, version), GetImplementedMethod for
//   each optional method, EnableDriver; DevMode (size, defaults, merge); EnablePDEV;
//   StartDocPrinterW (StartPagePrinter and EndPagePrinter for each page), DrvStartDoc;
//   CommandCallback START_JOB, START_DOC, CUSTOM_PAPERSIZE, COPIES; per page START_PAGE,
//   DrvTextOut for each text run, END_PAGE; END_DOC, END_JOB (left out with --skip-end-job);
//   DisablePDEV, DisableDriver, Release, FreeLibrary; the output, EndDocPrinter, ClosePrinter.
//
// The first call that fails ends the job; what was set up is still taken down in that order, and
// the job is aborted (AbortPrinter) with no output file written.
#include <algorithm>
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
  bool DrawText(size_t page, size_t index);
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
  if (!printer_.JobOpen()) return printed && shutDown ? kOk : kFailed;
  // A job the plug-in did not print whole is not kept: its bytes lack what failed.
  if (!printed || !shutDown) {
    printer_.AbortJob(options_.outputPath);
    return kFailed;
  }
  const bool written = printer_.FinishJob(services_.Bytes(), options_.outputPath);
  Summarize();
  return written ? kOk : kFailed;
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
  for (const char* method : kOptionalMethods) {
    std::string name = method;
    const bool implemented = plugin.GetImplementedMethod(name.data()) == S_OK;
    if (name == "CommandCallback") commandCallback_ = implemented;
  }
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
  for (size_t index = 0; index < job_.pages[page].texts.size(); ++index) {
    if (!DrawText(page, index)) return false;
  }
  if (!Command(kEndPage)) return false;
  ++pagesPrinted_;
  return true;
}

// One text run through the plug-in's DrvTextOut hook (the driver's own when there is none).
bool Session::DrawText(size_t page, size_t index) {
  const TextRun& run = job_.pages[page].texts[index];
  const std::unique_ptr<xjsim::TextObject> text = MakeTextObject(run, job_.resolution);
  BRUSHOBJ brush{DeviceColor(run.color, caps_.color), nullptr, 0};
  CLIPOBJ clip{};
  clip.rclBounds = RECTL{0, 0, caps_.page.cx, caps_.page.cy};
  clip.iDComplexity = DC_TRIVIAL;
  const PFN hooked = Hook(INDEX_DrvTextOut);
  const PFN_DrvTextOut textOut =
      hooked != nullptr ? FunctionCast<PFN_DrvTextOut>(hooked) : HostTextOut();
  const ULONG handedBack = device_.textHandedBack;
  if (!textOut(&surface_, text->String(), text->Font(), &clip, nullptr, nullptr, &brush, nullptr,
               nullptr, MIX_COPYPEN)) {
    Complain("DrvTextOut of the rendering plug-in returned FALSE for text run " +
             std::to_string(index + 1) + " of page " + std::to_string(page + 1));
    return false;
  }
  ++(device_.textHandedBack != handedBack ? textHandedBack_ : textTaken_);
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
            << textTaken_ << ", handed back " << textHandedBack_
            << (services_.Aborted() ? ", abort written" : "") << "\n";
}

}  // namespace

int PrintJob(const Job& job, const Options& options) {
  Session session(job, options);
  return session.Run();
}

}  // namespace xjprint
