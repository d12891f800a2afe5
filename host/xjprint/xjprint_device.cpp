// The job's device as the universal driver sets it up: the DEVMODE (public part from the printer's
// stored DEVMODE and the job, private part from the plug-in's DevMode calls), the capabilities it
// reports to the plug-in's EnablePDEV, and the page's size checked before anything is drawn.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/common/gpd_entries.h"
#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

constexpr DWORD kMaxPrivateSize = 0xFFFF;
constexpr ULONG kRasterPrinter = 2;  // GDIINFO ulTechnology of a raster printer
constexpr ULONG kTrueColors = 16777216;

// A printer without a stored DEVMODE prints a 100 x 60 mm label in portrait, monochrome.
DEVMODEW DefaultDevMode(const std::u16string& printer) {
  DEVMODEW devMode{};
  const size_t nameLength = std::min<size_t>(printer.size(), CCHDEVICENAME - 1);
  std::copy_n(printer.begin(), nameLength, devMode.dmDeviceName);
  devMode.dmSpecVersion = DM_SPECVERSION;
  devMode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_SCALE |
                     DM_COPIES | DM_COLOR;
  devMode.dmOrientation = DMORIENT_PORTRAIT;
  devMode.dmPaperSize = DMPAPER_USER;
  devMode.dmPaperLength = 600;
  devMode.dmPaperWidth = 1000;
  devMode.dmScale = 100;
  devMode.dmCopies = 1;
  devMode.dmColor = DMCOLOR_MONOCHROME;
  return devMode;
}

void SetField(DEVMODEW& devMode, DWORD field, SHORT& member, std::optional<SHORT> value) {
  if (!value) return;
  member = *value;
  devMode.dmFields |= field;
}

// The job's own settings over the printer's.
void ApplyJob(const Job& job, DEVMODEW& devMode) {
  SetField(devMode, DM_PAPERSIZE, devMode.dmPaperSize, job.devMode.paperSize);
  SetField(devMode, DM_PAPERLENGTH, devMode.dmPaperLength, job.devMode.paperLength);
  SetField(devMode, DM_PAPERWIDTH, devMode.dmPaperWidth, job.devMode.paperWidth);
  SetField(devMode, DM_ORIENTATION, devMode.dmOrientation, job.devMode.orientation);
  SetField(devMode, DM_COLOR, devMode.dmColor, job.devMode.color);
  SetField(devMode, DM_COPIES, devMode.dmCopies, job.copies);
  SetField(devMode, DM_COLLATE, devMode.dmCollate, job.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE);
  SetField(devMode, DM_PRINTQUALITY, devMode.dmPrintQuality, static_cast<SHORT>(job.resolution));
  SetField(devMode, DM_YRESOLUTION, devMode.dmYResolution, static_cast<SHORT>(job.resolution));
}

void Note(const std::string& call, HRESULT result, const std::string& consequence) {
  Complain("note: " + call + " of the rendering plug-in returned " + HexResult(result) + ": " +
           consequence);
}

}  // namespace

JobDevMode::JobDevMode(const std::vector<BYTE>& stored, const Job& job,
                       const std::u16string& printer) {
  public_ = DefaultDevMode(printer);
  if (stored.size() >= offsetof(DEVMODEW, dmFields)) {
    // A stored DEVMODE shorter than the record leaves the rest zero.
    const auto* header = reinterpret_cast<const DEVMODEW*>(stored.data());
    const size_t publicSize = std::min<size_t>({stored.size(), header->dmSize, sizeof(DEVMODEW)});
    public_ = DEVMODEW{};
    std::memcpy(&public_, stored.data(), publicSize);
    if (stored.size() > header->dmSize)
      storedPrivate_.assign(stored.begin() + header->dmSize, stored.end());
  }
  public_.dmSize = sizeof(DEVMODEW);
  ApplyJob(job, public_);
  Resize(0);
}

void JobDevMode::Resize(DWORD privateSize) {
  privateSize_ = privateSize;
  public_.dmDriverExtra = static_cast<WORD>(privateSize);
  block_.assign(sizeof(DEVMODEW) + privateSize, 0);
  std::memcpy(block_.data(), &public_, sizeof(DEVMODEW));
}

void JobDevMode::AskPlugin(IPrintOemUni2& plugin, const OEMDMPARAM& base) {
  OEMDMPARAM param = base;
  HRESULT result = plugin.DevMode(OEMDM_SIZE, &param);
  if (FAILED(result) || param.cbBufSize > kMaxPrivateSize) {
    if (SUCCEEDED(result)) result = E_UNEXPECTED;
    return Note("DevMode(OEMDM_SIZE)", result, "the job's DEVMODE has no private part");
  }
  Resize(param.cbBufSize);
  if (privateSize_ == 0) return;
  param = base;
  param.pPublicDMOut = Public();
  param.pOEMDMOut = Private();
  param.cbBufSize = privateSize_;
  result = plugin.DevMode(OEMDM_DEFAULT, &param);
  if (FAILED(result)) {
    std::fill(block_.begin() + sizeof(DEVMODEW), block_.end(), 0);
    return Note("DevMode(OEMDM_DEFAULT)", result, "the private part stays zero-filled");
  }
  if (!storedPrivate_.empty()) Merge(plugin, base);
  Public()->dmSize = sizeof(DEVMODEW);
  Public()->dmDriverExtra = static_cast<WORD>(privateSize_);
}

// Merges the printer's stored private part, in a zero-filled block of the plug-in's size, into
// the defaults.
void JobDevMode::Merge(IPrintOemUni2& plugin, const OEMDMPARAM& base) {
  std::vector<BYTE> input(block_.size(), 0);
  std::memcpy(input.data(), &public_, sizeof(DEVMODEW));
  std::copy_n(storedPrivate_.begin(), std::min<size_t>(storedPrivate_.size(), privateSize_),
              input.begin() + sizeof(DEVMODEW));
  OEMDMPARAM param = base;
  param.pPublicDMIn = reinterpret_cast<DEVMODEW*>(input.data());
  param.pPublicDMOut = Public();
  param.pOEMDMIn = input.data() + sizeof(DEVMODEW);
  param.pOEMDMOut = Private();
  param.cbBufSize = privateSize_;
  const HRESULT result = plugin.DevMode(OEMDM_MERGE, &param);
  if (FAILED(result)) {
    std::fill(block_.begin() + sizeof(DEVMODEW), block_.end(), 0);
    Note("DevMode(OEMDM_MERGE)", result, "the private part is zero-filled");
  }
}

DeviceCaps MakeDeviceCaps(const DEVMODEW& devMode, LONG dpi, ULONG fonts, HPALETTE palette) {
  DeviceCaps caps{};
  caps.color = devMode.dmColor == DMCOLOR_COLOR;
  const bool landscape = devMode.dmOrientation == DMORIENT_LANDSCAPE;
  const SHORT across = landscape ? devMode.dmPaperLength : devMode.dmPaperWidth;
  const SHORT down = landscape ? devMode.dmPaperWidth : devMode.dmPaperLength;
  caps.page = SIZEL{MulDiv(across, dpi, 254), MulDiv(down, dpi, 254)};
  GDIINFO& gdi = caps.gdi;
  gdi.ulTechnology = kRasterPrinter;
  gdi.ulHorzSize = static_cast<ULONG>(MulDiv(across, 1, 10));
  gdi.ulVertSize = static_cast<ULONG>(MulDiv(down, 1, 10));
  gdi.ulHorzRes = static_cast<ULONG>(caps.page.cx);
  gdi.ulVertRes = static_cast<ULONG>(caps.page.cy);
  gdi.cBitsPixel = caps.color ? 24 : 1;
  gdi.cPlanes = 1;
  gdi.ulNumColors = caps.color ? kTrueColors : 2;
  gdi.ulLogPixelsX = gdi.ulLogPixelsY = gdi.ulDevicePelsDPI = static_cast<ULONG>(dpi);
  gdi.ulAspectX = gdi.ulAspectY = static_cast<ULONG>(dpi);
  gdi.szlPhysSize = caps.page;
  DEVINFO& dev = caps.dev;
  dev.cFonts = fonts;
  dev.iDitherFormat = caps.color ? BMF_24BPP : BMF_1BPP;
  dev.hpalDefault = palette;
  return caps;
}

namespace {

// The paper's size for messages: "1000 x 600 (0.1 mm, width x length)".
std::string PaperOf(const DEVMODEW& devMode) {
  return std::to_string(devMode.dmPaperWidth) + " x " + std::to_string(devMode.dmPaperLength) +
         " (0.1 mm, width x length)";
}

// The widest and the longest page among the paper sizes of the GPD, in its master units; zeros
// when it names none (or cannot be parsed: the job's commands say why).
SIZEL LargestPageOf(const std::vector<xjhost::GpdEntry>& gpd) {
  SIZEL largest{0, 0};
  const xjhost::GpdEntry* paperSize = xjhost::Find(gpd, "Feature", "PaperSize");
  if (paperSize == nullptr) return largest;
  for (const xjhost::GpdEntry& option : paperSize->children) {
    if (option.keyword != "Option") continue;
    for (const char* keyword : {"PageDimensions", "MaxSize"}) {
      LONG width = 0, length = 0;
      if (!xjhost::PairOf(option, keyword, width, length)) continue;
      largest.cx = std::max(largest.cx, width);
      largest.cy = std::max(largest.cy, length);
    }
  }
  return largest;
}

// Why the paper does not fit the printer's largest page, "" when it does: either way round, as a
// label may be printed turned. Compared in the GPD's master units, as the paper's size goes to the
// commands.
std::string BeyondTheLargestPage(const DEVMODEW& devMode, LONG dpi,
                                 const std::vector<xjhost::GpdEntry>& gpd) {
  const SIZEL largest = LargestPageOf(gpd);
  const LONG unit = xjhost::MasterUnitOf(gpd, dpi);
  const LONG width = MulDiv(devMode.dmPaperWidth, unit, 254);
  const LONG length = MulDiv(devMode.dmPaperLength, unit, 254);
  const auto fits = [&largest](LONG across, LONG along) {
    return (largest.cx <= 0 || across <= largest.cx) && (largest.cy <= 0 || along <= largest.cy);
  };
  if (fits(width, length) || fits(length, width)) return "";
  return "the paper of " + PaperOf(devMode) + " fits the printer's largest page, " +
         std::to_string(MulDiv(largest.cx, 254, unit)) + " x " +
         std::to_string(MulDiv(largest.cy, 254, unit)) + ", neither way round";
}

}  // namespace

std::string PageProblem(const DEVMODEW& devMode, const DeviceCaps& caps, LONG dpi,
                        const std::vector<xjhost::GpdEntry>& gpd) {
  const std::string paper =
      "the paper of " + PaperOf(devMode) + " at " + std::to_string(dpi) + " dots per inch has ";
  const std::string dots = std::to_string(caps.page.cx) + " x " + std::to_string(caps.page.cy);
  if (caps.page.cx <= 0 || caps.page.cy <= 0)
    return paper + "no dots across or down (" + dots + ")";
  if (std::string beyond = BeyondTheLargestPage(devMode, dpi, gpd); !beyond.empty()) return beyond;
  if (int64_t{caps.page.cx} * caps.page.cy > kMostPageDots)
    return paper + dots + " dots, more than the " + std::to_string(kMostPageDots) +
           " the host draws";
  return "";
}

}  // namespace xjprint
