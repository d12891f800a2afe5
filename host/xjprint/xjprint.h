// The print host xjprint: what its files share. It plays the universal printer driver and the
// spooler for one print job: reads a job description, loads the printer's rendering plug-in,
// drives it through the job and keeps every byte the plug-in spools.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "host/common/gpd_entries.h"
#include "host/common/system_error.h"
#include "platform.h"
#include "platform/simulation.h"

namespace xjprint {

// Exit codes: the job was printed; the job failed (printer, driver, plug-in, output); the command
// line or the job description is wrong.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kBadInput = 2;

// Writes "xjprint: <message>" to stderr.
void Complain(const std::string& message);

// A function pointer as another function pointer type, as function tables and GetProcAddress need.
template <typename To, typename From>
To FunctionCast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

// ---------------------------------------------------------------------------
// The job description (xjprint_job.cpp)

// One text run of a page, in device units of the job's resolution.
struct TextRun {
  std::u16string text;
  std::u16string face;
  ULONG deviceFont = 0;  // face index of a printer font (1-based); 0 for a TrueType face
  LONG height = 0;
  USHORT weight = 400;
  bool italic = false;
  LONG rotation = 0;   // tenths of a degree, counter-clockwise
  COLORREF color = 0;  // RGB(r, g, b)
  POINTL position{};   // origin of the first glyph
};

// A picture of an image file, RGB bytes top row first, 3 bytes a pixel.
struct Picture {
  LONG width = 0;
  LONG height = 0;
  std::vector<BYTE> rgb;
};

// One graphic of a page, in device units: a filled rectangle, a line, or a picture scaled into
// its box.
struct Graphic {
  enum class Kind { Rectangle, Line, Image };
  Kind kind = Kind::Rectangle;
  COLORREF color = 0;  // rectangle and line
  RECTL box{};         // rectangle and image: left, top, right and bottom (exclusive)
  POINTL from{};       // line: its two ends and its thickness
  POINTL to{};
  LONG thickness = 1;
  std::shared_ptr<const Picture> picture;  // image
};

struct Page {
  std::vector<TextRun> texts;
  std::vector<Graphic> graphics;  // drawn in this order, before the texts handed back
};

// The public DEVMODE fields the job sets; the others keep the printer's values.
struct DevModeFields {
  std::optional<SHORT> paperSize;
  std::optional<SHORT> paperLength;  // 0.1 mm
  std::optional<SHORT> paperWidth;   // 0.1 mm
  std::optional<SHORT> orientation;  // DMORIENT_*
  std::optional<SHORT> color;        // DMCOLOR_*
};

struct Job {
  std::string printer;
  // The options of the GPD's features other than orientation and paper size, by feature name;
  // the others keep their default option.
  std::map<std::string, std::string> features;
  std::string document;
  SHORT copies = 1;
  bool collate = false;
  LONG resolution = 300;  // dots per inch
  DevModeFields devMode;
  std::vector<Page> pages;
};

// Reads a job description with the image files it names (relative to its folder); false with a
// message naming the file, the place and the problem.
bool ReadJob(const std::string& path, Job& job, std::string& error);

// ---------------------------------------------------------------------------
// Image files (xjprint_images.cpp)

// Reads a PNG file (transparency over white) or an uncompressed BMP file of 1, 4, 8, 24 or 32 bits;
// false with the problem in error.
bool ReadPicture(const std::string& path, Picture& picture, std::string& error);
// Writes RGB (3 bytes a pixel) or grey (1 byte a pixel) rows, top row first, as a PNG file; false
// with the problem in error.
bool WritePng(const std::string& path, LONG width, LONG height, bool grey,
              const std::vector<BYTE>& pixels, std::string& error);

// ---------------------------------------------------------------------------
// Text runs as the engine hands them to DrvTextOut (xjprint_text.cpp)

// True when the run's glyph positions and the box around its glyphs are 32-bit device
// coordinates; the objects of a run that does not fit cannot be made.
bool RunFits(const TextRun& run);
// The origin of each glyph of a run that fits: glyphs advance by height * 6 / 10 in the run's
// direction, all inside the box RunFits checks.
std::vector<POINTL> GlyphOrigins(const TextRun& run);
// The string and font objects of a run that fits, its glyphs at GlyphOrigins.
std::unique_ptr<xjsim::TextObject> MakeTextObject(const TextRun& run, LONG dpi);
// The device colour of a text: a palette index on a two-colour device (0 black, 1 white), else
// blue in the low byte as the device's PAL_BGR palette says.
ULONG DeviceColor(COLORREF color, bool colorDevice);

// ---------------------------------------------------------------------------
// The command callbacks of the model's GPD (xjprint_commands.cpp)

// What of a job chooses the GPD's commands and gives their parameters.
struct JobSettings {
  SHORT orientation = DMORIENT_PORTRAIT;  // dmOrientation
  SHORT paperSize = DMPAPER_USER;         // dmPaperSize
  SHORT paperLength = 0;                  // 0.1 mm
  SHORT paperWidth = 0;
  SHORT copies = 1;
  LONG resolution = 300;  // the master unit of a GPD without *MasterUnits
  const std::map<std::string, std::string>* features = nullptr;  // options chosen by name
};

// One command callback: its id and parameters, its GPD name for messages, and its sequence number
// in its section.
struct CommandCall {
  std::string name;
  DWORD id = 0;
  std::vector<DWORD> params;
  LONG order = 0;
};

// The job steps and the sections of a job, in the order the universal driver reaches them.
enum class JobStep { StartJob, StartDoc, StartPage, EndPage, EndDoc, EndJob };
enum class Section { JobSetup, DocSetup, PageSetup, PageFinish, DocFinish, JobFinish };
// The cursor moves before a raster line: down by rows (CmdYMoveRelDown), across to a dot
// (CmdXMoveAbsolute).
enum class CursorMove { Down, Across };

// The callbacks a GPD declares for a job: each job step it has, each section's commands in their
// order, and the cursor moves it has (without parameters: a move's one parameter is its distance).
// bandCallback is set when the chosen colour mode has *DevNumOfPlanes or *IPCallbackID, so the
// page goes in bands: the callback id ImageProcessing gets (*IPCallbackID, else 0).
struct JobCommands {
  std::optional<CommandCall> steps[6];
  std::vector<CommandCall> sections[6];
  std::optional<CommandCall> moves[2];
  std::optional<DWORD> bandCallback;

  const std::optional<CommandCall>& Step(JobStep step) const {
    return steps[static_cast<size_t>(step)];
  }
  const std::vector<CommandCall>& In(Section section) const {
    return sections[static_cast<size_t>(section)];
  }
  const std::optional<CommandCall>& Move(CursorMove move) const {
    return moves[static_cast<size_t>(move)];
  }
};

// Reads the callbacks of the job out of the GPD's entries; false with a message naming the command
// or the feature when the GPD has no entries, a command asks for a variable the host has no value
// for, a callback id is no number, or a chosen feature or option is not in the GPD.
bool ReadJobCommands(const std::vector<xjhost::GpdEntry>& gpd, const JobSettings& settings,
                     JobCommands& commands, std::string& error);

// ---------------------------------------------------------------------------
// The spooler's side (xjprint_spooler.cpp)

// "<call> failed: ERROR_NAME (number)".
using xjhost::SystemError;
// "0x80004005".
std::string HexResult(HRESULT result);

// The printer, its driver and the spooled job of a print job. Messages go to stderr.
class PrinterConnection {
 public:
  PrinterConnection() = default;
  // Aborts a job that is still open (nothing was finished) and closes the printer.
  ~PrinterConnection();
  PrinterConnection(const PrinterConnection&) = delete;
  PrinterConnection& operator=(const PrinterConnection&) = delete;

  bool Open(const std::string& name);
  // The stored DEVMODE, public and private part: the user's (GetPrinterW level 9), else the
  // printer's (level 2); none is no error.
  bool ReadStoredDevMode();
  // The platform path of the rendering plug-in: the file "XJDRVUNI-260.DLL" among the driver's
  // files (its driver file or a dependent file, GetXJInstallW level 3). Also remembers the
  // driver's data file, the model's GPD.
  bool FindRenderer(std::u16string& path);
  // The text of the driver's GPD; false, with a message, when it has none or it cannot be read.
  bool ReadGpd(std::string& text) const;
  // Opens the spooled job (StartDocPrinterW) with its pages counted (StartPagePrinter and
  // EndPagePrinter for each); outputPath, when given, is recorded as its output file by its
  // platform path.
  bool StartJob(const std::string& document, const std::string& outputPath, size_t pages);
  // Writes bytes of the job's stream on into the output file (created at the first write), or
  // into the spooled job when there is none. An output file that could not be written whole is
  // removed, with a complaint.
  bool WriteBytes(const std::vector<BYTE>& bytes);
  // Writes the rest of the stream as WriteBytes does, closes the output file and ends the job
  // (EndDocPrinter). False when the write failed, which leaves the job open to be aborted, or when
  // the job could not be ended (with a complaint).
  bool FinishJob(const std::vector<BYTE>& bytes);
  // A job that failed: the spooled job is deleted as an aborted one (AbortPrinter) and no output
  // file is left; a complaint says so.
  void AbortJob();

  HANDLE Handle() const { return handle_; }
  const std::u16string& Name() const { return name_; }
  DWORD JobId() const { return jobId_; }
  bool JobOpen() const { return jobOpen_; }
  const std::vector<BYTE>& StoredDevMode() const { return storedDevMode_; }

 private:
  using SpoolerQuery = std::function<BOOL(LPBYTE data, DWORD size, LPDWORD needed)>;
  bool Query(const std::string& call, const SpoolerQuery& query, std::vector<BYTE>& buffer);

  std::u16string name_;
  HANDLE handle_ = nullptr;
  std::u16string dataFile_;
  // Closes and deletes an output file that is still open (the job did not finish).
  void RemoveOutputFile();

  DWORD jobId_ = 0;
  bool jobOpen_ = false;
  std::vector<BYTE> storedDevMode_;
  std::string outputPath_;  // "" for a spooled job
  HANDLE outputFile_ = INVALID_HANDLE_VALUE;
  std::u16string outputPlatformPath_;
};

// ---------------------------------------------------------------------------
// The device (xjprint_device.cpp)

// The job's DEVMODE: the public record followed by the plug-in's private part.
class JobDevMode {
 public:
  // The public part: the printer's stored DEVMODE (a 100 x 60 mm portrait label in monochrome
  // when there is none) with the job's settings; no private part yet.
  JobDevMode(const std::vector<BYTE>& stored, const Job& job, const std::u16string& printer);
  // The private part, as the universal driver asks for it: OEMDM_SIZE, OEMDM_DEFAULT into a
  // zero-filled part of that size, then OEMDM_MERGE with the stored DEVMODE's private part when
  // it has one. A failed call leaves no private part (size) or a zero-filled one, with a note.
  void AskPlugin(IPrintOemUni2& plugin, const OEMDMPARAM& base);

  DEVMODEW* Public() { return reinterpret_cast<DEVMODEW*>(block_.data()); }
  PVOID Private() { return privateSize_ == 0 ? nullptr : block_.data() + sizeof(DEVMODEW); }

 private:
  void Resize(DWORD privateSize);
  void Merge(IPrintOemUni2& plugin, const OEMDMPARAM& base);

  DEVMODEW public_{};
  std::vector<BYTE> storedPrivate_;
  std::vector<BYTE> block_;
  DWORD privateSize_ = 0;
};

// What EnablePDEV is told of the device.
struct DeviceCaps {
  GDIINFO gdi;
  DEVINFO dev;
  SIZEL page;  // dots
  bool color;  // 24 bits per pixel, else 1
};
// The page is dmPaperWidth x dmPaperLength (turned for landscape) at dpi dots per inch.
DeviceCaps MakeDeviceCaps(const DEVMODEW& devMode, LONG dpi, ULONG fonts, HPALETTE palette);

// The most dots of a page the host draws: its two page images take 3 bytes a dot in colour (384
// MiB each), 1 bit a dot in monochrome.
inline constexpr int64_t kMostPageDots = int64_t{1} << 27;
// Why the job's page cannot be printed, "" when it can: it has no dots across or down, its paper
// fits the largest page of the printer's GPD (the largest *PageDimensions and *MaxSize of its
// paper sizes; none when the GPD has none) neither way round, or it has more than kMostPageDots.
std::string PageProblem(const DEVMODEW& devMode, const DeviceCaps& caps, LONG dpi,
                        const std::vector<xjhost::GpdEntry>& gpd);

// ---------------------------------------------------------------------------
// The page as the universal driver draws it (xjprint_page.cpp, xjprint_fonts.cpp)

// A page as the universal driver draws it, at the job's colour depth, top row first, white where
// nothing is drawn: a colour page holds RGB dots, a monochrome page one bit a dot (printed or
// not), set when what is drawn there is dark. Drawing is clipped to the page.
class PageImage {
 public:
  PageImage(LONG width, LONG height, bool color);
  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  bool Color() const { return color_; }
  // White all over again, for the next page.
  void Clear();

  void FillRectangle(const RECTL& box, COLORREF color);
  // A line of the given thickness between the centres of its two end dots, its ends cut square.
  void DrawLine(POINTL from, POINTL to, LONG thickness, COLORREF color);
  // The picture scaled into the box (nearest dot).
  void DrawPicture(const Picture& picture, const RECTL& box);
  // Covers the dot by coverage / 255 of the colour.
  void Blend(LONG x, LONG y, BYTE coverage, COLORREF color);

  // The dot's colour as RGB(r, g, b) (black or white on a monochrome page); white outside the
  // page.
  COLORREF At(LONG x, LONG y) const;
  // A monochrome device prints a dot when its colour is dark.
  bool Printed(LONG x, LONG y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return color_ ? IsDark(Dot(x, y)) : (*InkByte(x, y) & InkBit(x)) != 0;
  }
  // The printed dots of row y (on the page) in (width + 7) / 8 bytes, 1 bits printed: the page's
  // own bits on a monochrome page, else worked out into buffer.
  const BYTE* InkRow(LONG y, std::vector<BYTE>& buffer) const;

 private:
  // A dot is dark when its grey level (0.299 R + 0.587 G + 0.114 B) is below 128.
  static bool IsDark(const BYTE* rgb) {
    return rgb[0] * 299 + rgb[1] * 587 + rgb[2] * 114 < 128000;
  }
  static BYTE InkBit(LONG x) { return static_cast<BYTE>(0x80 >> (x % 8)); }
  BYTE* Dot(LONG x, LONG y) { return &rgb_[(static_cast<size_t>(y) * width_ + x) * 3]; }
  const BYTE* Dot(LONG x, LONG y) const { return &rgb_[(static_cast<size_t>(y) * width_ + x) * 3]; }
  BYTE* InkByte(LONG x, LONG y) { return &ink_[static_cast<size_t>(y) * inkRowBytes_ + x / 8]; }
  const BYTE* InkByte(LONG x, LONG y) const {
    return &ink_[static_cast<size_t>(y) * inkRowBytes_ + x / 8];
  }
  void Set(LONG x, LONG y, COLORREF color);
  // Prints or clears the dots [left, right) of row y, or of rows [top, bottom), of a monochrome
  // page (left < right, all on the page).
  void SetInkRun(LONG y, LONG left, LONG right, bool printed);
  void SetInkRuns(LONG top, LONG bottom, LONG left, LONG right, bool printed);

  LONG width_;
  LONG height_;
  bool color_;
  std::vector<BYTE> rgb_;  // colour page: 3 bytes a dot
  size_t inkRowBytes_;     // monochrome page: (width + 7) / 8 bytes a row, 1 bits printed,
  std::vector<BYTE> ink_;  // the bits past the width 0
};

// The face that stands in for every font of the texts the plug-in hands back: DejaVu Sans Mono
// (its bold face for weights of 600 and above) through FreeType, italic slanted, turned by the
// run's rotation. Each glyph is rendered once for its face, size, rotation and slant, and kept
// (up to a few thousand glyphs).
class FontEngine {
 public:
  FontEngine();
  ~FontEngine();
  FontEngine(const FontEngine&) = delete;
  FontEngine& operator=(const FontEngine&) = delete;

  // Opens the font engine and the faces once; false with the problem in error.
  bool Start(std::string& error);
  // Draws the run's glyphs at their origins (Start must have succeeded).
  void DrawRun(const TextRun& run, PageImage& page);

 private:
  struct Faces;
  std::unique_ptr<Faces> faces_;
};

// The job's pages with their graphics drawn, each drawn one page ahead on a thread of its own
// while the plug-in takes the page before: a page's graphics need nothing of the plug-in, and the
// plug-in's output of a page needs nothing of the next. Two page images take turns; a job of one
// page has one image and no thread.
class PageDrawer {
 public:
  PageDrawer(const Job& job, LONG width, LONG height, bool color);
  ~PageDrawer();
  PageDrawer(const PageDrawer&) = delete;
  PageDrawer& operator=(const PageDrawer&) = delete;

  // Page page (white, with its graphics drawn), which stays as it is until the next call; the
  // page after it starts being drawn. Pages are asked in order; another page is drawn here.
  PageImage& Page(size_t page);

 private:
  void Draw(size_t page, std::optional<PageImage>& image) const;
  void Run();

  const Job& job_;
  const LONG width_, height_;
  const bool color_;
  std::optional<PageImage> images_[2];  // each made when first drawn into
  size_t shown_ = 0;                    // the image Page gave last
  std::mutex mutex_;
  std::condition_variable changed_;
  // The page the drawing thread is to draw or draws into the image not shown; none when idle.
  std::optional<size_t> ahead_;
  bool aheadDone_ = false;
  std::exception_ptr aheadFailure_;
  bool stopping_ = false;
  std::thread thread_;
};

// The page in the device's format: a DIB of 1 bit (palette black, white) for a monochrome page or
// 24 bits (blue, green, red) for a colour one, rows padded to 4 bytes, of the dots from (x, y),
// width by height; white beyond the page.
std::vector<BYTE> DeviceBits(const PageImage& page, LONG x, LONG y, LONG width, LONG height);
// The page as the device prints it, for a PNG file: grey dots 0 or 255, or RGB.
std::vector<BYTE> DevicePixels(const PageImage& page);

// ---------------------------------------------------------------------------
// Banding (xjprint_banding.cpp)

// How the universal driver hands a page to the plug-in: not at all, in bands through
// ImageProcessing (quality mode), or in raster lines through FilterGraphics.
enum class BandPath { None, Bands, Lines };

// The path the printer's GPD asks for: bands when it names a band callback, else lines; None when
// the plug-in does not implement the method.
BandPath BandPathOf(const JobCommands& commands, bool imageProcessing, bool filterGraphics);

// What the plug-in was handed of a job's pages.
struct BandCounts {
  ULONG bands = 0;
  ULONG refused = 0;  // bands ImageProcessing did not take
  ULONG lines = 0;
};

// Sends a cursor move over the given distance in dots.
using CursorCommand = std::function<bool(CursorMove move, DWORD distance)>;

// Hands the page to ImageProcessing in bands: portrait in bands of rows top to bottom, landscape in
// bands of columns left to right, all of one width (the last white beyond the page). False after a
// failed call (with a complaint).
bool HandBands(IPrintOemUni2& plugin, DEVOBJ& devobj, const PageImage& page, bool landscape,
               DWORD callbackId, BandCounts& counts);
// Hands every row with a printed dot to FilterGraphics (1 bits printed), from its first to its last
// printed byte, after moving the cursor down to it and across to its first byte. False after a
// failed call (with a complaint).
bool HandLines(IPrintOemUni2& plugin, DEVOBJ& devobj, const PageImage& page,
               const CursorCommand& command, BandCounts& counts);

// ---------------------------------------------------------------------------
// The universal driver's services (xjprint_services.cpp)

// The universal driver's device: the DEVOBJ a surface's dhpdev points to, and what the driver's
// own drawing calls count.
struct HostDevice {
  DEVOBJ devobj{};
  ULONG textHandedBack = 0;
};
static_assert(std::is_standard_layout_v<HostDevice> && offsetof(HostDevice, devobj) == 0);

// The driver's own DrvTextOut, DrvEscape and DrvStartDoc, as EnablePDEV hands them to the plug-in.
DRVENABLEDATA HostFunctions();
PFN_DrvTextOut HostTextOut();
PFN_DrvStartDoc HostStartDoc();

// IPrintOemDriverUni for the plug-in: the spool buffer of the job's device.
class DriverServices final : public IPrintOemDriverUni {
 public:
  // failWrite: the call of DrvWriteSpoolBuf that fails with E_FAIL (1 = the first); 0 none.
  DriverServices(const DEVOBJ* device, DWORD failWrite) : device_(device), failWrite_(failWrite) {}

  // Where the stream goes on once a chunk of it has come together, so that a job's memory does not
  // grow with its size; a false answer fails the write that filled the chunk.
  using Sink = std::function<bool(const std::vector<BYTE>& bytes)>;
  void SetSink(Sink sink);
  // The bytes not yet handed to the sink, and the whole stream's size.
  const std::vector<BYTE>& Bytes() const { return bytes_; }
  size_t TotalBytes() const { return sent_ + bytes_.size(); }
  bool Aborted() const { return aborted_; }

  STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override;
  STDMETHOD_(ULONG, AddRef)() override;
  STDMETHOD_(ULONG, Release)() override;
  STDMETHOD(DrvGetDriverSetting)
  (PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize, PDWORD pcbNeeded,
   PDWORD pdwOptionsReturned) override;
  // Appends the bytes to the job's output.
  STDMETHOD(DrvWriteSpoolBuf)
  (PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) override;
  STDMETHOD(DrvXMoveTo)(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) override;
  STDMETHOD(DrvYMoveTo)(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) override;
  STDMETHOD(DrvGetStandardVariable)
  (PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHOD(DrvGetGPDData)
  (PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer, DWORD cbSize,
   PDWORD pcbNeeded) override;
  STDMETHOD(DrvUniTextOut)
  (SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
   BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) override;
  // Appends the bytes to the job's output and remembers that the job was aborted.
  STDMETHOD(DrvWriteAbortBuf)(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) override;

 private:
  LONG references_ = 1;
  const DEVOBJ* device_;
  DWORD failWrite_;
  DWORD writes_ = 0;
  std::vector<BYTE> bytes_;
  Sink sink_;
  size_t sent_ = 0;  // bytes handed to the sink
  bool aborted_ = false;
};

// ---------------------------------------------------------------------------
// The rendering plug-in (xjprint_renderer.cpp)

// "<call> of the rendering plug-in failed: HRESULT 0x...", to stderr; false when result failed.
bool CheckPlugin(HRESULT result, const std::string& call);

// The loaded plug-in module and its IPrintOemUni2 object.
class Renderer {
 public:
  Renderer() = default;
  ~Renderer() { Unload(); }
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // LoadLibraryExW by platform path, DllGetClassObject for the plug-in's class and
  // IID_IClassFactory, CreateInstance for IID_IPrintOemUni2, and the factory released.
  bool Load(const std::u16string& path);
  // Releases the object and frees the module (what of it there is).
  void Unload();

  IPrintOemUni2& Plugin() const { return *plugin_; }
  HMODULE Module() const { return module_; }

 private:
  HMODULE module_ = nullptr;
  IPrintOemUni2* plugin_ = nullptr;
};

// ---------------------------------------------------------------------------
// The print job (xjprint_session.cpp)

struct Options {
  std::string jobPath;
  std::string outputPath;     // "" for a spooled job
  DWORD failSpoolAfter = 0;   // the write of DrvWriteSpoolBuf that fails (1 = the first); 0 none
  bool skipEndJob = false;    // END_JOB is not called; DisablePDEV has to end the job
  std::string pageImagesDir;  // "" or the folder of the pages' PNG files
};

// Prints the job; returns the exit code.
int PrintJob(const Job& job, const Options& options);

}  // namespace xjprint
