// One print job, driven as the universal driver drives its rendering plug-in:
//
//   OpenPrinterW, GetPrinterW level 2, GetXJInstallW level 3, the driver's GPD, LoadLibraryExW,
//   DllGetClassObject, CreateInstance; PublishDriverInterface, GetInfo (signature, version),
//   GetImplementedMethod for each optional method, EnableDriver; DevMode (size, defaults, merge);
//   EnablePDEV; StartDocPrinterW (StartPagePrinter and EndPagePrinter for each page), DrvStartDoc;
//   the command callbacks the GPD declares for the job: START_JOB and the JOB_SETUP commands,
//   START_DOC and the DOC_SETUP commands (orientation, resolution, paper size, copies ...); per
//   page START_PAGE and PAGE_SETUP, DrvTextOut for each text run, the page drawn (its graphics,
//   then the texts handed back) and handed over in bands (ImageProcessing) or raster lines
//   (YMOVE_RELDOWN, XMOVE_ABS and FilterGraphics) as the GPD asks, PAGE_FINISH and END_PAGE;
//   DOC_FINISH, END_DOC, JOB_FINISH and END_JOB (left out with --skip-end-job); DisablePDEV,
//   DisableDriver, Release, FreeLibrary; the output, EndDocPrinter, ClosePrinter.
//
// The first call that fails ends the job; what was set up is still taken down in that order, and
// the job is aborted (AbortPrinter) with no output file written.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>

#include "host/xjprint/xjprint.h"
#include "settings/gpd/command_ids.h"

namespace xjprint {
namespace {

constexpr DWORD kOemInterfaceVersion = 0x00010000;

// The names of the plug-in's command callback ids in messages; others go by their GPD name.
struct CallbackName {
  DWORD id;
  const char* name;
};
constexpr CallbackName kCallbackNames[] = {
    {CMDID_START_JOB, "START_JOB"},
    {CMDID_START_DOC, "START_DOC"},
    {CMDID_START_PAGE, "START_PAGE"},
    {CMDID_END_PAGE, "END_PAGE"},
    {CMDID_END_DOC, "END_DOC"},
    {CMDID_END_JOB, "END_JOB"},
    {CMDID_COPIES, "COPIES"},
    {CMDID_PORTRAIT, "PORTRAIT"},
    {CMDID_LANDSCAPE, "LANDSCAPE"},
    {CMDID_YMOVE_RELDOWN, "YMOVE_RELDOWN"},
    {CMDID_XMOVE_ABS, "XMOVE_ABS"},
    {CMDID_PAPERSIZE, "PAPERSIZE"},
    {CMDID_CUSTOM_PAPERSIZE, "CUSTOM_PAPERSIZE"},
    {CMDID_RIGHT_MODULE, "RIGHT_MODULE"},
    {CMDID_LEFT_MODULE, "LEFT_MODULE"},
    {CMDID_RESOLUTION, "RESOLUTION"},
};

std::string CommandName(const CommandCall& call) {
  for (const CallbackName& known : kCallbackNames) {
    if (known.id == call.id) return known.name;
  }
  return call.name;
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
      : job_(job), options_(options), services_(&device_.devobj, options.failSpoolAfter) {
    services_.SetSink(
        [this](const std::vector<BYTE>& bytes) { return printer_.WriteBytes(bytes); });
  }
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
  bool ReadCommands();
  bool Command(const CommandCall& call);
  bool Command(const CommandCall& call, DWORD* params, DWORD count);
  bool Step(JobStep step);
  bool Send(Section section);
  bool Move(CursorMove move, DWORD distance);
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
  std::vector<xjhost::GpdEntry> gpd_;  // the GPD's entries, none when gpdError_ says why
  std::string gpdError_;
  JobCommands commands_;
  DeviceCaps caps_{};
  HPALETTE palette_ = nullptr;
  SURFOBJ surface_{};
  DRVENABLEDATA hooks_{};
  FontEngine fonts_;
  std::optional<PageDrawer> pages_;  // once a page is drawn
  BandPath bandPath_ = BandPath::None;
  BandCounts bandCounts_;
  bool commandCallback_ = false;
  bool imageProcessing_ = false;
  bool filterGraphics_ = false;
  bool driverEnabled_ = false;
  bool pdevEnabled_ = false;
  int failure_ = kFailed;  // the exit code of a job that did not start
  size_t pagesPrinted_ = 0;
  ULONG textTaken_ = 0;
  ULONG textHandedBack_ = 0;
};

int Session::Run() {
  std::u16string rendererPath;
  std::string gpdText;
  if (!printer_.Open(job_.printer) || !printer_.ReadStoredDevMode() ||
      !printer_.FindRenderer(rendererPath) || !printer_.ReadGpd(gpdText) ||
      !renderer_.Load(rendererPath)) {
    return kFailed;
  }
  // A malformed GPD is named where the job's commands are read from it.
  if (!xjhost::ParseGpd(gpdText, gpd_, gpdError_)) gpd_.clear();
  const bool printed = StartRenderer() && EnableDevice() && PrintDocument();
  const bool shutDown = ShutDown();
  if (!printer_.JobOpen()) return failure_;
  if (printed && shutDown && printer_.FinishJob(services_.Bytes())) {
    Summarize();
    return kOk;
  }
  // A job the plug-in did not print whole, or whose bytes did not all reach the spooled job or the
  // output file, is not kept: its bytes lack what failed.
  if (printer_.JobOpen()) printer_.AbortJob();
  return kFailed;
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
    if (name == "ImageProcessing") imageProcessing_ = implemented;
    if (name == "FilterGraphics") filterGraphics_ = implemented;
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

// The DevMode calls, the device, and EnablePDEV with the driver's own drawing calls. A page that
// cannot be printed is the job description's problem, found before the plug-in or the host takes
// any page-sized memory.
bool Session::EnableDevice() {
  SetUpDevMode();
  SetUpDevice();
  const std::string problem = PageProblem(*devMode_->Public(), caps_, job_.resolution, gpd_);
  if (!problem.empty()) {
    Complain(options_.jobPath + ": /devmode: " + problem);
    failure_ = kBadInput;
    return false;
  }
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

// The callbacks of the job's settings, from the GPD and the job's DEVMODE, and the path of the
// page's image that the GPD and the plug-in's methods give.
bool Session::ReadCommands() {
  const DEVMODEW& devMode = *devMode_->Public();
  JobSettings settings;
  settings.orientation = devMode.dmOrientation;
  settings.paperSize = devMode.dmPaperSize;
  settings.paperLength = devMode.dmPaperLength;
  settings.paperWidth = devMode.dmPaperWidth;
  settings.copies = devMode.dmCopies;
  settings.resolution = job_.resolution;
  settings.features = &job_.features;
  std::string error = gpdError_;
  if (error.empty() && ReadJobCommands(gpd_, settings, commands_, error)) {
    bandPath_ = BandPathOf(commands_, imageProcessing_, filterGraphics_);
    return true;
  }
  Complain("the GPD of printer \"" + job_.printer + "\": " + error);
  return false;
}

// One command callback; nothing when the plug-in has no CommandCallback.
bool Session::Command(const CommandCall& call) {
  std::vector<DWORD> params = call.params;
  return Command(call, params.data(), static_cast<DWORD>(params.size()));
}

// The call with the given parameters; its name is only spelled out when it failed (cursor moves
// come by the thousand a page).
bool Session::Command(const CommandCall& call, DWORD* params, DWORD count) {
  if (!commandCallback_) return true;
  INT result = 0;
  const HRESULT hr = renderer_.Plugin().CommandCallback(&device_.devobj, call.id, count,
                                                        count == 0 ? nullptr : params, &result);
  return SUCCEEDED(hr) || CheckPlugin(hr, "CommandCallback(" + CommandName(call) + ")");
}

// A job step, when the GPD has its command.
bool Session::Step(JobStep step) {
  const std::optional<CommandCall>& call = commands_.Step(step);
  return !call || Command(*call);
}

// The commands of a section in their order.
bool Session::Send(Section section) {
  for (const CommandCall& call : commands_.In(section)) {
    if (!Command(call)) return false;
  }
  return true;
}

// A cursor move with its distance, when the GPD has its command.
bool Session::Move(CursorMove move, DWORD distance) {
  const std::optional<CommandCall>& call = commands_.Move(move);
  if (!call) return true;
  return Command(*call, &distance, 1);
}

bool Session::PrintDocument() {
  if (!ReadCommands() || !printer_.StartJob(job_.document, options_.outputPath, job_.pages.size()))
    return false;
  std::u16string document = xjsim::ToUtf16(job_.document);
  const PFN hooked = Hook(INDEX_DrvStartDoc);
  const PFN_DrvStartDoc startDoc =
      hooked != nullptr ? FunctionCast<PFN_DrvStartDoc>(hooked) : HostStartDoc();
  if (!startDoc(&surface_, document.data(), printer_.JobId())) {
    Complain("DrvStartDoc of the rendering plug-in returned FALSE");
    return false;
  }
  if (!Step(JobStep::StartJob) || !Send(Section::JobSetup) || !Step(JobStep::StartDoc) ||
      !Send(Section::DocSetup)) {
    return false;
  }
  for (size_t page = 0; page < job_.pages.size(); ++page) {
    if (!PrintPage(page)) return false;
  }
  return Send(Section::DocFinish) && Step(JobStep::EndDoc) && Send(Section::JobFinish) &&
         (options_.skipEndJob || Step(JobStep::EndJob));
}

bool Session::PrintPage(size_t page) {
  if (!Step(JobStep::StartPage) || !Send(Section::PageSetup)) return false;
  std::vector<const TextRun*> handedBack;
  for (size_t index = 0; index < job_.pages[page].texts.size(); ++index) {
    if (!DrawText(page, index, handedBack)) return false;
  }
  if (!HandPage(page, handedBack) || !Send(Section::PageFinish) || !Step(JobStep::EndPage))
    return false;
  ++pagesPrinted_;
  return true;
}

// The page drawn as the universal driver draws it, written as a PNG file when asked for, and
// handed to the plug-in in bands or lines.
bool Session::HandPage(size_t page, const std::vector<const TextRun*>& handedBack) {
  if (bandPath_ == BandPath::None && options_.pageImagesDir.empty()) return true;
  if (!pages_) pages_.emplace(job_, caps_.page.cx, caps_.page.cy, caps_.color);
  PageImage& image = pages_->Page(page);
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
      return HandBands(renderer_.Plugin(), device_.devobj, image,
                       devMode_->Public()->dmOrientation == DMORIENT_LANDSCAPE,
                       commands_.bandCallback.value_or(0), bandCounts_);
    case BandPath::Lines:
      return HandLines(
          renderer_.Plugin(), device_.devobj, image,
          [this](CursorMove move, DWORD distance) { return Move(move, distance); }, bandCounts_);
  }
  return true;
}

// DIR/page-N.png: the page in the device's colours.
bool Session::WritePageImage(size_t page, const PageImage& image) const {
  std::error_code failed;
  std::filesystem::create_directories(options_.pageImagesDir, failed);
  const std::string path = options_.pageImagesDir + "/page-" + std::to_string(page + 1) + ".png";
  std::string error;
  if (failed ||
      !WritePng(path, image.Width(), image.Height(), !caps_.color, DevicePixels(image), error)) {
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
            << services_.TotalBytes() << ", job " << printer_.JobId() << ", text runs taken "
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
