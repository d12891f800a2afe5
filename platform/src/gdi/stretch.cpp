// Block transfers between DCs: BitBlt and StretchBlt (SRCCOPY) with the four stretching modes.
#include <algorithm>
#include <cstdio>
#include <string_view>
#include <utility>

#include "gdi/drawing_internal.h"

namespace {

using xj::gdi::Target;

// Indexed by stretch mode, with BLACKONWHITE to HALFTONE being 1 to 4; index 0 is unused.
constexpr const char* kModeNames[] = {"", "BLACKONWHITE", "WHITEONBLACK", "COLORONCOLOR",
                                      "HALFTONE"};

// The source pixels one destination pixel takes along an axis: first and one past the last.
struct Span {
  LONG first = 0;
  LONG end = 0;
};

// Shrinking covers [d * s / dst, ceil((d + 1) * s / dst)); the nearest pixel (the one under the
// destination pixel's centre) when enlarging, or when `nearest` asks for it.
std::vector<Span> Spans(LONG dst, LONG src, bool nearest) {
  // One span per destination pixel. Transfer only calls this with sizes of at least 1.
  std::vector<Span> spans(static_cast<size_t>(dst));
  for (LONG d = 0; d < dst; ++d) {
    // 64-bit products keep (2d+1)*src from overflowing a LONG.
    const auto dd = static_cast<std::int64_t>(d);
    if (dst >= src || nearest) {
      // Centre sampling takes floor((2d+1)*src / (2*dst)), so enlarging 2 pixels to 4 gives source
      // pixels 0, 0, 1, 1.
      const auto s = static_cast<LONG>((2 * dd + 1) * src / (2 * dst));
      spans[static_cast<size_t>(d)] = {s, s + 1};
    } else {
      // The start is floored and the end rounded up, so shrinking 5 to 2 gives [0,3) and [2,5).
      // Neighbouring spans may share a pixel.
      spans[static_cast<size_t>(d)] = {static_cast<LONG>(dd * src / dst),
                                       static_cast<LONG>(((dd + 1) * src + dst - 1) / dst)};
    }
  }
  return spans;
}

// The pixels of one destination pixel's spans (relative to the source rectangle at x0, y0)
// combined by the mode; nullopt when none lies in the source surface.
std::optional<COLORREF> Combine(const xj::gdi::Surface& source, LONG x0, LONG y0, const Span& xs,
                                const Span& ys, int mode) {
  // The spans are cut to the source surface, so pixels outside it are not counted.
  const LONG xFirst = std::max<LONG>(x0 + xs.first, 0);
  const LONG xEnd = std::min<LONG>(x0 + xs.end, source.width);
  const LONG yFirst = std::max<LONG>(y0 + ys.first, 0);
  const LONG yEnd = std::min<LONG>(y0 + ys.end, source.height);
  if (xFirst >= xEnd || yFirst >= yEnd) return std::nullopt;
  // AND starts with all colour bits set and OR with none, so a single pixel yields itself in every
  // mode.
  unsigned andValue = 0xFFFFFF;
  unsigned orValue = 0;
  unsigned sums[3] = {0, 0, 0};
  const auto take = [&](COLORREF pixel) {
    andValue &= pixel;
    orValue |= pixel;
    sums[0] += GetRValue(pixel);
    sums[1] += GetGValue(pixel);
    sums[2] += GetBValue(pixel);
  };
  // Bytes per pixel. It is 0 for 1- and 4-bit surfaces, which go through Surface::Get like 8- and
  // 16-bit ones.
  const LONG step = source.bitsPerPixel / 8;
  for (LONG y = yFirst; y < yEnd; ++y) {
    if (step >= 3) {
      // Direct pixels, blue, green and red, read in place.
      const LONG row = source.topDown ? y : source.height - 1 - y;
      const BYTE* p = source.bits.data() + static_cast<size_t>(row) * source.stride +
                      static_cast<size_t>(xFirst) * step;
      for (LONG x = xFirst; x < xEnd; ++x, p += step) take(RGB(p[2], p[1], p[0]));
    } else {
      for (LONG x = xFirst; x < xEnd; ++x) take(source.Get(x, y));
    }
  }
  // Nonzero here, since empty spans returned above.
  const auto count = static_cast<unsigned>((xEnd - xFirst) * (yEnd - yFirst));
  switch (mode) {
    case BLACKONWHITE:
      // BLACKONWHITE keeps dark pixels by ANDing; WHITEONBLACK keeps light ones by ORing.
      return andValue;
    case WHITEONBLACK:
      return orValue;
    case HALFTONE:
      // Rounded per-channel average: two pixels with red 10 and 11 give (21 + 1) / 2 = 11.
      return RGB((sums[0] + count / 2) / count, (sums[1] + count / 2) / count,
                 (sums[2] + count / 2) / count);
    default:  // COLORONCOLOR: one pixel per span
      // COLORONCOLOR spans hold one pixel, so OR yields that pixel.
      return orValue;
  }
}

}  // namespace

namespace xj::gdi {

void StretchPixels(const Surface& from, const RECT& part, const Target& to, const RECT& dst,
                   int mode) {
  // A transfer within one surface reads its pixels as they were before it.
  if (to.surface.get() == &from) {
    // Copying first stops overlapping transfers from reading pixels already overwritten. The
    // recursive call sees a different surface and does not copy again.
    const Surface before = from;
    StretchPixels(before, part, to, dst, mode);
    return;
  }
  const LONG wSrc = part.right - part.left;
  const LONG hSrc = part.bottom - part.top;
  const LONG wDst = dst.right - dst.left;
  const LONG hDst = dst.bottom - dst.top;
  // COLORONCOLOR samples the nearest pixel even when shrinking; the other modes combine whole
  // spans.
  const std::vector<Span> columns = Spans(wDst, wSrc, mode == COLORONCOLOR);
  const std::vector<Span> rows = Spans(hDst, hSrc, mode == COLORONCOLOR);
  for (LONG y = 0; y < hDst; ++y) {
    for (LONG x = 0; x < wDst; ++x) {
      const std::optional<COLORREF> color =
          Combine(from, part.left, part.top, columns[static_cast<size_t>(x)],
                  rows[static_cast<size_t>(y)], mode);
      // Destination pixels with no source pixel are left untouched, and Plot clips the rest.
      if (color) Plot(to, dst.left + x, dst.top + y, *color);
    }
  }
}

}  // namespace xj::gdi

namespace {

// The work of BitBlt and StretchBlt under the lock, with the log line it makes.
BOOL Transfer(const char* call, HDC dstDc, LONG xDst, LONG yDst, LONG wDst, LONG hDst, HDC srcDc,
              LONG xSrc, LONG ySrc, LONG wSrc, LONG hSrc, DWORD rop, HWND& window,
              std::string& line) {
  const std::optional<Target> destination = xj::gdi::TargetOf(dstDc);
  const std::optional<Target> source = xj::gdi::TargetOf(srcDc);
  // An unknown DC fails with no log line and no error code.
  if (!destination || !source) return FALSE;
  const int mode = xj::gdi::Get<xj::gdi::DcObject>(dstDc)->stretchMode;
  window = destination->window;
  // The line is built before the checks below, so refused transfers are logged too.
  line = std::string(call) + " dst=" + xj::gdi::DescribeRect(xDst, yDst, wDst, hDst) +
         " src=" + xj::gdi::DescribeSource(srcDc);
  // The source rectangle is logged only when it is not the whole source surface.
  if (source->surface &&
      (xSrc != 0 || ySrc != 0 || wSrc != source->surface->width || hSrc != source->surface->height))
    line += " part=" + xj::gdi::DescribeRect(xSrc, ySrc, wSrc, hSrc);
  if (std::string_view(call) == "StretchBlt") line += std::string(" mode=") + kModeNames[mode];
  // Only SRCCOPY with every width and height from 1 to kMaxSide is carried out. A refusal for size
  // also prints the rop.
  if (rop != SRCCOPY || wDst <= 0 || hDst <= 0 || wSrc <= 0 || hSrc <= 0 ||
      wSrc > xj::gdi::kMaxSide || hSrc > xj::gdi::kMaxSide || wDst > xj::gdi::kMaxSide ||
      hDst > xj::gdi::kMaxSide) {
    char text[16];
    std::snprintf(text, sizeof(text), "0x%08X", rop);
    line += std::string(" rop=") + text + " refused";
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A source DC without a surface is logged as refused and fails with ERROR_NOT_SUPPORTED.
  if (!source->surface) {
    line += " refused";
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // A destination without a surface succeeds with nothing drawn.
  if (!destination->surface) return TRUE;
  xj::gdi::StretchPixels(*source->surface, {xSrc, ySrc, xSrc + wSrc, ySrc + hSrc}, *destination,
                         {xDst, yDst, xDst + wDst, yDst + hDst}, mode);
  return TRUE;
}

BOOL LoggedTransfer(const char* call, HDC dstDc, int xDst, int yDst, int wDst, int hDst, HDC srcDc,
                    int xSrc, int ySrc, int wSrc, int hSrc, DWORD rop) {
  HWND window = nullptr;
  std::string line;
  BOOL result = FALSE;
  {
    std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
    result = Transfer(call, dstDc, xDst, yDst, wDst, hDst, srcDc, xSrc, ySrc, wSrc, hSrc, rop,
                      window, line);
  }
  // Logging happens outside the lock, and only when the destination has a window.
  if (window != nullptr) xj::gdi::LogDraw(window, line);
  return result;
}

}  // namespace

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  // BitBlt passes the destination's width and height as the source size, so nothing is scaled.
  return LoggedTransfer("BitBlt", hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop) {
  return LoggedTransfer("StretchBlt", hdcDest, xDest, yDest, wDest, hDest, hdcSrc, xSrc, ySrc, wSrc,
                        hSrc, rop);
}

int SetStretchBltMode(HDC hdc, int mode) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  xj::gdi::DcObject* dc = xj::gdi::Get<xj::gdi::DcObject>(hdc);
  // Unknown DCs and modes outside BLACKONWHITE..HALFTONE fail with 0. Otherwise the previous mode
  // is returned.
  if (dc == nullptr || mode < BLACKONWHITE || mode > HALFTONE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return std::exchange(dc->stretchMode, mode);
}

int GetStretchBltMode(HDC hdc) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  const xj::gdi::DcObject* dc = xj::gdi::Get<xj::gdi::DcObject>(hdc);
  // 0 for an unknown DC.
  return dc == nullptr ? 0 : dc->stretchMode;
}
