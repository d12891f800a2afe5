// The page as the universal driver draws it: an RGB page that the graphics and the texts handed
// back are drawn into, and its dots in the device's format (a DIB band, or grey or RGB pixels).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "xjprint.h"

namespace xjprint {
namespace {

// The byte value of each colour channel of a blank dot; the page starts as it and is cleared to
// it, and At reports it for dots off the page.
constexpr BYTE kWhite = 0xFF;

// Bytes in one row of a device bitmap, padded up to a multiple of four: width 100 at 1 bit gives
// (100 + 31) / 32 * 4 = 16, and at 24 bits gives (2400 + 31) / 32 * 4 = 300.
LONG RowBytes(LONG width, LONG bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

// Negative sizes become zero; the buffer holds three bytes per dot in the order red, green, blue,
// all white to begin with.
PageImage::PageImage(LONG width, LONG height)
    : width_(std::max<LONG>(width, 0)),
      height_(std::max<LONG>(height, 0)),
      rgb_(static_cast<size_t>(width_) * height_ * 3, kWhite) {}

void PageImage::Set(LONG x, LONG y, COLORREF color) {
  // Dots off the page are ignored, so callers need not clip.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  BYTE* dot = Dot(x, y);
  dot[0] = GetRValue(color);
  dot[1] = GetGValue(color);
  dot[2] = GetBValue(color);
}

void PageImage::FillRectangle(const RECTL& box, COLORREF color) {
  // The box is clipped to the page with right and bottom exclusive; a box wholly off the page, or
  // with right <= left, leaves the loops empty.
  const LONG left = std::max<LONG>(box.left, 0), right = std::min(box.right, width_);
  const LONG top = std::max<LONG>(box.top, 0), bottom = std::min(box.bottom, height_);
  const BYTE rgb[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) std::memcpy(Dot(x, y), rgb, sizeof(rgb));
  }
}

void PageImage::DrawLine(POINTL from, POINTL to, LONG thickness, COLORREF color) {
  // Every dot whose centre lies within half the thickness of the segment, beside it (the ends are
  // cut square); a line of no length is a round dot.
  const double half = std::max<LONG>(thickness, 1) / 2.0;
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length2 = dx * dx + dy * dy;
  // reach rounds half up so the scanned square covers every dot the stroke can touch: thickness 3
  // gives half 1.5 and reach 2, and a thickness of 0 or less counts as 1.
  const LONG reach = static_cast<LONG>(std::ceil(half));
  const LONG left = std::max<LONG>(std::min(from.x, to.x) - reach, 0);
  // Clamped to the last dot; on a page of no width or height, right or bottom is -1 and nothing is
  // scanned.
  const LONG right = std::min<LONG>(std::max(from.x, to.x) + reach, width_ - 1);
  const LONG top = std::max<LONG>(std::min(from.y, to.y) - reach, 0);
  const LONG bottom = std::min<LONG>(std::max(from.y, to.y) + reach, height_ - 1);
  for (LONG y = top; y <= bottom; ++y) {
    for (LONG x = left; x <= right; ++x) {
      // t is the dot's projection onto the segment as a fraction of its length; dots that project
      // before from or after to are skipped, which cuts the ends square. From (0,0) to (10,0), dot
      // (5,1) gives t 0.5 and distance 1, so it is drawn for thickness 2 or more.
      const double t = length2 == 0 ? 0 : ((x - from.x) * dx + (y - from.y) * dy) / length2;
      if (t < 0 || t > 1) continue;
      const double ex = x - (from.x + t * dx), ey = y - (from.y + t * dy);
      if (ex * ex + ey * ey <= half * half) Set(x, y, color);
    }
  }
}

void PageImage::DrawPicture(const Picture& picture, const RECTL& box) {
  const LONG boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  // An empty box or picture draws nothing, which also keeps the divisions below off zero.
  if (boxWidth <= 0 || boxHeight <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const LONG left = std::max<LONG>(box.left, 0), right = std::min(box.right, width_);
  const LONG top = std::max<LONG>(box.top, 0), bottom = std::min(box.bottom, height_);
  for (LONG y = top; y < bottom; ++y) {
    // Nearest-neighbour scaling: the offset within the box, not within the clipped area, picks the
    // source row, so a box hanging off the page still shows its right part. A picture 100 high in
    // a box 200 high maps box row 150 to row 75; the 64-bit product keeps large offsets from
    // overflowing.
    const LONG sy =
        static_cast<LONG>(static_cast<int64_t>(y - box.top) * picture.height / boxHeight);
    for (LONG x = left; x < right; ++x) {
      const LONG sx =
          static_cast<LONG>(static_cast<int64_t>(x - box.left) * picture.width / boxWidth);
      std::memcpy(Dot(x, y), &picture.rgb[(static_cast<size_t>(sy) * picture.width + sx) * 3], 3);
    }
  }
}

void PageImage::Blend(LONG x, LONG y, BYTE coverage, COLORREF color) {
  // Zero coverage leaves the dot unchanged; 255 sets the target colour.
  if (coverage == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  BYTE* dot = Dot(x, y);
  const BYTE target[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  // Each channel mixes old and new in proportion to coverage, rounded: a white channel (255)
  // blended toward black with coverage 128 gives (255 * 127 + 127) / 255 = 127.
  for (int i = 0; i < 3; ++i)
    dot[i] = static_cast<BYTE>((dot[i] * (255 - coverage) + target[i] * coverage + 127) / 255);
}

COLORREF PageImage::At(LONG x, LONG y) const {
  // Off-page dots read as white, so a band reaching past the page comes out blank.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return RGB(kWhite, kWhite, kWhite);
  const BYTE* dot = Dot(x, y);
  return RGB(dot[0], dot[1], dot[2]);
}

void PageImage::Clear() { std::fill(rgb_.begin(), rgb_.end(), kWhite); }

std::vector<BYTE> PageImage::InkRow(LONG y) const {
  // One bit per dot, most significant bit first, eight dots to a byte, and the last byte padded
  // with zeros; a row off the page yields no ink.
  std::vector<BYTE> ink(static_cast<size_t>(width_ + 7) / 8, 0);
  if (y < 0 || y >= height_) return ink;
  // Most of a label is white or black: eight white dots (24 bytes, three words of all ones) or
  // eight black ones (three words of zeros) take one comparison.
  const auto word = [](const BYTE* at) {
    uint64_t value = 0;
    std::memcpy(&value, at, sizeof(value));
    return value;
  };
  const BYTE* row = Dot(0, y);
  for (LONG x = 0; x < width_; x += 8) {
    const BYTE* dot = row + static_cast<size_t>(x) * 3;
    const LONG count = std::min<LONG>(8, width_ - x);
    if (count == 8) {
      // Only full groups of eight take the shortcut; the last group of a row whose width is not a
      // multiple of eight is tested dot by dot.
      const uint64_t a = word(dot), b = word(dot + 8), c = word(dot + 16);
      if ((a & b & c) == ~uint64_t{0}) continue;
      if ((a | b | c) == 0) {  // eight black dots
        ink[x / 8] = 0xFF;
        continue;
      }
    }
    for (LONG i = 0; i < count; ++i, dot += 3) {
      // Mixed groups are decided by IsDark: dot i of the group sets bit 0x80 >> i of its byte.
      if (IsDark(dot)) ink[x / 8] |= static_cast<BYTE>(0x80 >> i);
    }
  }
  return ink;
}

void DrawGraphics(const Page& page, PageImage& image) {
  // Graphics are drawn in the page's order, so a later one covers an earlier one where they
  // overlap.
  for (const Graphic& graphic : page.graphics) {
    switch (graphic.kind) {
      case Graphic::Kind::Rectangle:
        image.FillRectangle(graphic.box, graphic.color);
        break;
      case Graphic::Kind::Line:
        image.DrawLine(graphic.from, graphic.to, graphic.thickness, graphic.color);
        break;
      case Graphic::Kind::Image:
        image.DrawPicture(*graphic.picture, graphic.box);
        break;
    }
  }
}

std::vector<BYTE> DeviceBits(const PageImage& page, bool color, LONG x, LONG y, LONG width,
                             LONG height) {
  // Colour rows hold three bytes per dot in blue, green, red order, and monochrome rows one bit
  // per dot; both are padded to four bytes by RowBytes.
  const LONG rowBytes = RowBytes(width, color ? 24 : 1);
  // White everywhere first, the padding of the rows too.
  std::vector<BYTE> bits(static_cast<size_t>(rowBytes) * height, kWhite);
  // x and y give the band's top-left dot on the page; row 0 of the band is written first.
  for (LONG row = 0; row < height; ++row) {
    BYTE* out = &bits[static_cast<size_t>(row) * rowBytes];
    for (LONG column = 0; column < width; ++column) {
      if (color) {
        const COLORREF dot = page.At(x + column, y + row);
        out[3 * column] = GetBValue(dot);
        out[3 * column + 1] = GetGValue(dot);
        out[3 * column + 2] = GetRValue(dot);
      } else if (page.Printed(x + column, y + row)) {
        // Dots that are not printed keep the white bit set by the fill; column 9 clears bit 0x40
        // of byte 1.
        out[column / 8] &= static_cast<BYTE>(~(0x80 >> (column % 8)));  // index 0: black
      }
    }
  }
  return bits;
}

std::vector<BYTE> DevicePixels(const PageImage& page, bool color) {
  std::vector<BYTE> pixels;
  // One byte per dot for grey (0 where printed, else 255) or three in red, green, blue order, rows
  // from the top, with no padding.
  pixels.reserve(static_cast<size_t>(page.Width()) * page.Height() * (color ? 3 : 1));
  for (LONG y = 0; y < page.Height(); ++y) {
    for (LONG x = 0; x < page.Width(); ++x) {
      if (color) {
        const COLORREF dot = page.At(x, y);
        pixels.insert(pixels.end(), {GetRValue(dot), GetGValue(dot), GetBValue(dot)});
      } else {
        pixels.push_back(page.Printed(x, y) ? 0 : kWhite);
      }
    }
  }
  return pixels;
}

}  // namespace xjprint
