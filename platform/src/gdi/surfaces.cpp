// Pixel surfaces in the layout of device-independent bitmaps, read and written as COLORREF, and
// the surfaces of windows.
#include <algorithm>
#include <cstring>
#include <limits>

#include "gdi/drawing_internal.h"
#include "windows/windows_internal.h"

namespace xj::gdi {
namespace {

// The table entry nearest to the colour (squared distance; the first of equals).
BYTE NearestIndex(const std::vector<RGBQUAD>& colors, COLORREF color) {
  // An empty table gives index 0.
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (size_t i = 0; i < colors.size(); ++i) {
    const int dr = colors[i].rgbRed - GetRValue(color);
    const int dg = colors[i].rgbGreen - GetGValue(color);
    const int db = colors[i].rgbBlue - GetBValue(color);
    const int distance = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the first of equally near entries.
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return static_cast<BYTE>(best);
}

// 5 bits of a 5-5-5 pixel to 8 and back.
BYTE Expand5(unsigned value) { return static_cast<BYTE>(value << 3 | value >> 2); }
unsigned Reduce5(BYTE value) { return value >> 3; }

// A row of 8-bit table indexes into 24- or 32-bit colours: what Get and Set do pixel by pixel, a
// table look-up each.
void IndexesToColours(const std::vector<RGBQUAD>& colors, const BYTE* from, BYTE* to, size_t step,
                      LONG width) {
  // Only three bytes of each pixel are written; a 32-bit target keeps its fourth byte.
  for (LONG x = 0; x < width; ++x, to += step) {
    const RGBQUAD& c = colors[from[x]];
    to[0] = c.rgbBlue;
    to[1] = c.rgbGreen;
    to[2] = c.rgbRed;
  }
}

}  // namespace

LONG StrideOf(LONG width, WORD bitsPerPixel) {
  // Rows round up to whole 32-bit words: width 3 at 24 bits is (72 + 31) / 32 * 4 = 12 bytes, and
  // width 10 at 1 bit is 4 bytes. The 64-bit product avoids overflow.
  return static_cast<LONG>((static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4);
}

std::shared_ptr<Surface> MakeSurface(LONG width, LONG height, WORD bitsPerPixel, bool topDown,
                                     std::vector<RGBQUAD> colors) {
  constexpr WORD kDepths[] = {1, 4, 8, 16, 24, 32};
  // Any other depth returns null.
  if (std::find(std::begin(kDepths), std::end(kDepths), bitsPerPixel) == std::end(kDepths))
    return nullptr;
  // Sides must lie in 1..kMaxSide and the pixel count within kMaxPixels; otherwise null is
  // returned.
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) > kMaxPixels)
    return nullptr;
  auto surface = std::make_shared<Surface>();
  surface->width = width;
  surface->height = height;
  surface->bitsPerPixel = bitsPerPixel;
  surface->stride = StrideOf(width, bitsPerPixel);
  surface->topDown = topDown;
  if (bitsPerPixel <= 8) {
    // Indexed surfaces get exactly 2^bits colours, padded with black or cut. Deeper surfaces drop
    // the given table.
    colors.resize(size_t{1} << bitsPerPixel, RGBQUAD{0, 0, 0, 0});
    surface->colors = std::move(colors);
  }
  // All bits start at zero, which means colour index 0 on indexed surfaces and black otherwise.
  surface->bits.assign(static_cast<size_t>(surface->stride) * static_cast<size_t>(height), 0);
  return surface;
}

size_t RowOffset(const Surface& surface, LONG y) {
  // Bottom-up surfaces store row y at height - 1 - y.
  return static_cast<size_t>(surface.topDown ? y : surface.height - 1 - y) *
         static_cast<size_t>(surface.stride);
}

bool SameLayout(const Surface& a, const Surface& b) {
  // Same depth and identical colour tables mean equal bytes give equal colours, so rows can be
  // copied raw.
  return a.bitsPerPixel == b.bitsPerPixel && a.colors.size() == b.colors.size() &&
         (a.colors.empty() ||
          std::memcmp(a.colors.data(), b.colors.data(), a.colors.size() * sizeof(RGBQUAD)) == 0);
}

void CopyColours(const Surface& source, LONG from, Surface& target, LONG to) {
  // Only the narrower width is copied. Both row numbers must lie inside their surfaces.
  const LONG width = std::min(source.width, target.width);
  if (source.bitsPerPixel == 8 && target.bitsPerPixel >= 24) {
    IndexesToColours(source.colors, source.bits.data() + RowOffset(source, from),
                     target.bits.data() + RowOffset(target, to), target.bitsPerPixel / 8, width);
    return;
  }
  // Other layouts convert through COLORREF, and indexed targets take the nearest table colour.
  for (LONG x = 0; x < width; ++x) target.Set(x, to, source.Get(x, from));
}

void CopyRow(const Surface& source, LONG from, Surface& target, LONG to) {
  if (!SameLayout(source, target)) {
    CopyColours(source, from, target, to);
    return;
  }
  // The shorter stride covers the narrower row, padding included.
  std::memcpy(target.bits.data() + RowOffset(target, to),
              source.bits.data() + RowOffset(source, from),
              static_cast<size_t>(std::min(source.stride, target.stride)));
}

COLORREF Surface::Get(LONG x, LONG y) const {
  // x and y must lie inside the surface; nothing here checks them.
  const LONG row = topDown ? y : height - 1 - y;
  const BYTE* line = bits.data() + static_cast<size_t>(row) * static_cast<size_t>(stride);
  switch (bitsPerPixel) {
    case 32:
    case 24: {
      const BYTE* p = line + static_cast<size_t>(x) * (bitsPerPixel / 8);
      return RGB(p[2], p[1], p[0]);
    }
    case 16: {
      // Little-endian 5-5-5 with red highest; the top bit is ignored.
      const unsigned value = line[x * 2] | line[x * 2 + 1] << 8;
      return RGB(Expand5(value >> 10 & 31), Expand5(value >> 5 & 31), Expand5(value & 31));
    }
    default: {
      const int perByte = 8 / bitsPerPixel;
      // The leftmost pixel sits in the high bits. At 4 bits, x = 2 is the high nibble of byte 1
      // (shift 4) and x = 3 its low nibble (shift 0); at 1 bit, x = 0 has shift 7.
      const int shift = 8 - bitsPerPixel * (x % perByte + 1);
      const unsigned index = line[x / perByte] >> shift & ((1u << bitsPerPixel) - 1);
      const RGBQUAD& c = colors[index];
      return RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
    }
  }
}

void Surface::Set(LONG x, LONG y, COLORREF color) {
  const LONG row = topDown ? y : height - 1 - y;
  BYTE* line = bits.data() + static_cast<size_t>(row) * static_cast<size_t>(stride);
  switch (bitsPerPixel) {
    case 32:
    case 24: {
      BYTE* p = line + static_cast<size_t>(x) * (bitsPerPixel / 8);
      p[0] = GetBValue(color);
      p[1] = GetGValue(color);
      p[2] = GetRValue(color);
      return;
    }
    case 16: {
      const unsigned value = Reduce5(GetRValue(color)) << 10 | Reduce5(GetGValue(color)) << 5 |
                             Reduce5(GetBValue(color));
      line[x * 2] = static_cast<BYTE>(value);
      line[x * 2 + 1] = static_cast<BYTE>(value >> 8);
      return;
    }
    default: {
      const int perByte = 8 / bitsPerPixel;
      const int shift = 8 - bitsPerPixel * (x % perByte + 1);
      const unsigned mask = ((1u << bitsPerPixel) - 1) << shift;
      BYTE& byte = line[x / perByte];
      // The mask keeps the byte's other pixels unchanged.
      byte = static_cast<BYTE>((byte & ~mask) | (NearestIndex(colors, color) << shift & mask));
      return;
    }
  }
}

void Plot(const Target& target, LONG x, LONG y, COLORREF color) {
  // Pixels outside the clip or the surface are dropped silently.
  if (!target.surface || x < target.clip.left || y < target.clip.top || x >= target.clip.right ||
      y >= target.clip.bottom || !target.surface->Contains(x, y))
    return;
  target.surface->Set(x, y, color);
  // Surfaces with a covered map, such as those made by WindowSurface, record each pixel drawn.
  if (!target.surface->covered.empty())
    target.surface->covered[static_cast<size_t>(y) * static_cast<size_t>(target.surface->width) +
                            static_cast<size_t>(x)] = 1;
}

std::shared_ptr<Surface> WindowSurface(HWND handle) {
  const ui::WindowPtr window = ui::Find(handle);
  if (!window) return nullptr;
  const SIZE size = ui::ClientSize(*window);
  const std::shared_ptr<Surface>& old = window->surface;
  // A client side of zero or less counts as 1. At an unchanged size the existing surface is
  // returned, so drawing accumulates on it.
  if (old && old->width == std::max<LONG>(size.cx, 1) && old->height == std::max<LONG>(size.cy, 1))
    return old;
  std::shared_ptr<Surface> surface =
      MakeSurface(std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1), 32, true);
  // If the new surface cannot be made, null is returned and the window keeps its old surface.
  if (!surface) return nullptr;
  surface->covered.assign(static_cast<size_t>(surface->width) * surface->height, 0);
  // Only drawn pixels in the overlap are carried over; the rest start black and unmarked. This
  // reads the old surface's covered map, which every surface stored here has.
  if (old) {
    for (LONG y = 0; y < std::min(old->height, surface->height); ++y) {
      for (LONG x = 0; x < std::min(old->width, surface->width); ++x) {
        const size_t from = static_cast<size_t>(y) * old->width + x;
        if (old->covered[from] == 0) continue;
        surface->Set(x, y, old->Get(x, y));
        surface->covered[static_cast<size_t>(y) * surface->width + x] = 1;
      }
    }
  }
  window->surface = surface;
  return surface;
}

}  // namespace xj::gdi
