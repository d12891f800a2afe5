// The universal driver's banding: a drawn page goes to the rendering plug-in in bands of the
// device's format through ImageProcessing, or row by row through FilterGraphics with the cursor
// moves of the printer's GPD.
#include <algorithm>

#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

// Bands of 256 rows, or of 256 columns in landscape (a multiple of 32, so a band's rows need no
// padding at 1 and 24 bits); a portrait page keeps to 100 bands.
constexpr LONG kBandSize = 256;
constexpr LONG kMostBands = 100;
constexpr LONG kMetresPerInch100 = 3937;  // dots per metre = dpi * 3937 / 100

// A band's header: top-down rows (negative height), as the universal driver hands them over.
BITMAPINFOHEADER BandHeader(LONG width, LONG height, bool color, LONG dpi) {
  BITMAPINFOHEADER header{};
  header.biSize = sizeof(header);
  header.biWidth = width;
  header.biHeight = -height;
  header.biPlanes = 1;
  header.biBitCount = color ? 24 : 1;
  header.biCompression = BI_RGB;
  header.biSizeImage = static_cast<DWORD>((width * header.biBitCount + 31) / 32 * 4 * height);
  header.biXPelsPerMeter = header.biYPelsPerMeter = dpi * kMetresPerInch100 / 100;
  header.biClrUsed = color ? 0 : 2;
  return header;
}

bool AllWhite(const std::vector<BYTE>& bits) {
  return std::all_of(bits.begin(), bits.end(), [](BYTE b) { return b == 0xFF; });
}

// One band through ImageProcessing; false when the call failed.
bool HandBand(IPrintOemUni2& plugin, DEVOBJ& devobj, const PageImage& page, DWORD callbackId,
              const RECTL& area, BandCounts& counts) {
  const LONG width = area.right - area.left, height = area.bottom - area.top;
  const bool color = page.Color();
  std::vector<BYTE> bits = DeviceBits(page, area.left, area.top, width, height);
  BITMAPINFOHEADER header = BandHeader(width, height, color, devobj.pPublicDM->dmPrintQuality);
  RGBQUAD blackAndWhite[] = {{0, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
  IPPARAMS params{sizeof(IPPARAMS), POINT{area.left, area.top}, nullptr, TRUE, AllWhite(bits)};
  PBYTE result = nullptr;
  const HRESULT hr = plugin.ImageProcessing(
      &devobj, bits.data(), &header, color ? nullptr : reinterpret_cast<PBYTE>(blackAndWhite),
      callbackId, &params, &result);
  ++counts.bands;
  if (result == nullptr) ++counts.refused;
  return CheckPlugin(hr, "ImageProcessing");
}

}  // namespace

BandPath BandPathOf(const JobCommands& commands, bool imageProcessing, bool filterGraphics) {
  if (commands.bandCallback) return imageProcessing ? BandPath::Bands : BandPath::None;
  return filterGraphics ? BandPath::Lines : BandPath::None;
}

bool HandBands(IPrintOemUni2& plugin, DEVOBJ& devobj, const PageImage& page, bool landscape,
               DWORD callbackId, BandCounts& counts) {
  if (landscape) {
    for (LONG x = 0; x < page.Width(); x += kBandSize) {
      if (!HandBand(plugin, devobj, page, callbackId, {x, 0, x + kBandSize, page.Height()}, counts))
        return false;
    }
    return true;
  }
  const LONG rows = std::max(kBandSize, (page.Height() + kMostBands - 1) / kMostBands);
  for (LONG y = 0; y < page.Height(); y += rows) {
    const RECTL area{0, y, page.Width(), std::min(y + rows, page.Height())};
    if (!HandBand(plugin, devobj, page, callbackId, area, counts)) return false;
  }
  return true;
}

bool HandLines(IPrintOemUni2& plugin, DEVOBJ& devobj, const PageImage& page,
               const CursorCommand& command, BandCounts& counts) {
  LONG cursor = 0;  // the row the printer's cursor stands on
  const LONG rowBytes = (page.Width() + 7) / 8;
  std::vector<BYTE> buffer;
  for (LONG y = 0; y < page.Height(); ++y) {
    const BYTE* ink = page.InkRow(y, buffer);
    const BYTE* const end = ink + rowBytes;
    const BYTE* const first = std::find_if(ink, end, [](BYTE b) { return b != 0; });
    if (first == end) continue;
    const BYTE* last = end;
    while (last[-1] == 0) --last;
    if (y != cursor && !command(CursorMove::Down, static_cast<DWORD>(y - cursor))) return false;
    if (!command(CursorMove::Across, static_cast<DWORD>(first - ink) * 8)) return false;
    ++counts.lines;
    // The line is the page's own row, which nothing reads after the plug-in.
    if (!CheckPlugin(plugin.FilterGraphics(&devobj, const_cast<BYTE*>(first),
                                           static_cast<DWORD>(last - first)),
                     "FilterGraphics"))
      return false;
    cursor = y + 1;  // the printer moves on by the line it printed
  }
  return true;
}

}  // namespace xjprint
