// The page as the universal driver draws it: an RGB page, or for a monochrome job a page of one
// bit a dot, that the graphics and the texts handed back are drawn into, and its dots in the
// device's format (a DIB band, or grey or RGB pixels).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

constexpr BYTE kWhite = 0xFF;

LONG RowBytes(LONG width, LONG bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

PageImage::PageImage(LONG width, LONG height, bool color)
    : width_(std::max<LONG>(width, 0)),
      height_(std::max<LONG>(height, 0)),
      color_(color),
      rgb_(color ? static_cast<size_t>(width_) * height_ * 3 : 0, kWhite),
      inkRowBytes_(static_cast<size_t>(width_ + 7) / 8),
      ink_(color ? 0 : inkRowBytes_ * height_, 0) {}

void PageImage::Set(LONG x, LONG y, COLORREF color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const BYTE rgb[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  if (!color_) {
    SetInkRun(y, x, x + 1, IsDark(rgb));
    return;
  }
  std::memcpy(Dot(x, y), rgb, sizeof(rgb));
}

void PageImage::SetInkRun(LONG y, LONG left, LONG right, bool printed) {
  SetInkRuns(y, y + 1, left, right, printed);
}

void PageImage::SetInkRuns(LONG top, LONG bottom, LONG left, LONG right, bool printed) {
  const auto put = [printed](BYTE& byte, BYTE mask) {
    byte = static_cast<BYTE>(printed ? byte | mask : byte & ~mask);
  };
  const LONG firstByte = left / 8, lastByte = (right - 1) / 8;
  BYTE head = static_cast<BYTE>(0xFF >> (left % 8));
  const BYTE tail = static_cast<BYTE>(0xFF << (7 - (right - 1) % 8));
  if (firstByte == lastByte) head &= tail;
  const size_t middle = firstByte == lastByte ? 0 : static_cast<size_t>(lastByte - firstByte - 1);
  for (LONG y = top; y < bottom; ++y) {
    BYTE* row = InkByte(0, y);
    put(row[firstByte], head);
    if (firstByte == lastByte) continue;
    if (middle != 0) std::memset(row + firstByte + 1, printed ? 0xFF : 0, middle);
    put(row[lastByte], tail);
  }
}

void PageImage::FillRectangle(const RECTL& box, COLORREF color) {
  const LONG left = std::max<LONG>(box.left, 0), right = std::min(box.right, width_);
  const LONG top = std::max<LONG>(box.top, 0), bottom = std::min(box.bottom, height_);
  if (left >= right || top >= bottom) return;
  const BYTE rgb[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  if (!color_) {
    SetInkRuns(top, bottom, left, right, IsDark(rgb));
    return;
  }
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) std::memcpy(Dot(x, y), rgb, sizeof(rgb));
  }
}

namespace {

// A line as its dots are tested: every dot whose centre lies within half the thickness of the
// segment, beside it (the ends are cut square); a line of no length is a round dot.
class LineShape {
 public:
  LineShape(POINTL from, POINTL to, LONG thickness)
      : from_(from),
        half_(std::max<LONG>(thickness, 1) / 2.0),
        dx_(static_cast<double>(to.x) - from.x),
        dy_(static_cast<double>(to.y) - from.y),
        length2_(dx_ * dx_ + dy_ * dy_) {}

  bool Covers(LONG x, LONG y) const {
    const double t = length2_ == 0 ? 0 : ((x - from_.x) * dx_ + (y - from_.y) * dy_) / length2_;
    if (t < 0 || t > 1) return false;
    const double ex = x - (from_.x + t * dx_), ey = y - (from_.y + t * dy_);
    return ex * ex + ey * ey <= half_ * half_;
  }

  // The columns of row y that may hold covered dots, [first, last]: a dot wider either side than
  // the exact bounds, so that rounding in Covers cannot reach past them; false when there are
  // none. The exact bounds are those of the segment's band across the row: 0 <= u dx + v dy <=
  // length2 along it and |u dy - v dx| <= half * length beside it, u and v the dot's offsets from
  // the start.
  bool Columns(LONG y, double& first, double& last) const {
    const double v = static_cast<double>(y) - from_.y;
    first = -std::numeric_limits<double>::infinity();
    last = std::numeric_limits<double>::infinity();
    if (length2_ == 0) {
      const double across = half_ * half_ - v * v;
      if (across < 0) return false;
      Clip(-std::sqrt(across), std::sqrt(across), first, last);
    } else {
      const double reach = half_ * std::sqrt(length2_);
      if (!Bound(dx_, v * dy_, 0, length2_, first, last) ||
          !Bound(dy_, -v * dx_, -reach, reach, first, last))
        return false;
    }
    first = std::floor(first) - 1 + from_.x;
    last = std::ceil(last) + 1 + from_.x;
    return true;
  }

  double Half() const { return half_; }

 private:
  static void Clip(double low, double high, double& first, double& last) {
    first = std::max(first, low);
    last = std::min(last, high);
  }
  // Narrows [first, last] to the u with low <= u * slope + offset <= high (any u when slope is 0
  // and the offset lies within); false when nothing is left, rounding aside.
  static bool Bound(double slope, double offset, double low, double high, double& first,
                    double& last) {
    if (slope == 0) return offset >= low && offset <= high;
    const double a = (low - offset) / slope, b = (high - offset) / slope;
    Clip(std::min(a, b), std::max(a, b), first, last);
    return first <= last + 2;
  }

  POINTL from_;
  double half_;
  double dx_, dy_, length2_;
};

}  // namespace

// Row by row along the line, testing only the dots near its band in each row (the dots of the
// whole box around a long thin line would be tested otherwise), and filling the runs of covered
// dots.
void PageImage::DrawLine(POINTL from, POINTL to, LONG thickness, COLORREF color) {
  const LineShape line(from, to, thickness);
  const LONG reach = static_cast<LONG>(std::ceil(line.Half()));
  const LONG left = std::max<LONG>(std::min(from.x, to.x) - reach, 0);
  const LONG right = std::min<LONG>(std::max(from.x, to.x) + reach, width_ - 1);
  const LONG top = std::max<LONG>(std::min(from.y, to.y) - reach, 0);
  const LONG bottom = std::min<LONG>(std::max(from.y, to.y) + reach, height_ - 1);
  for (LONG y = top; y <= bottom; ++y) {
    double first = 0, last = 0;
    if (!line.Columns(y, first, last)) continue;
    const LONG start = static_cast<LONG>(std::clamp<double>(first, left, right + 1.0));
    const LONG end = static_cast<LONG>(std::clamp<double>(last, left - 1.0, right));
    LONG run = -1;  // the first covered dot of the run being found
    for (LONG x = start; x <= end + 1; ++x) {
      const bool covered = x <= end && line.Covers(x, y);
      if (covered && run < 0) run = x;
      if (!covered && run >= 0) {
        FillRectangle(RECTL{run, y, x, y + 1}, color);
        run = -1;
      }
    }
  }
}

void PageImage::DrawPicture(const Picture& picture, const RECTL& box) {
  const LONG boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
  if (boxWidth <= 0 || boxHeight <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const LONG left = std::max<LONG>(box.left, 0), right = std::min(box.right, width_);
  const LONG top = std::max<LONG>(box.top, 0), bottom = std::min(box.bottom, height_);
  if (left >= right) return;
  // The picture's column of each dot of a row, the same for every row.
  std::vector<LONG> columns(static_cast<size_t>(right - left));
  for (LONG x = left; x < right; ++x) {
    columns[static_cast<size_t>(x - left)] =
        static_cast<LONG>(static_cast<int64_t>(x - box.left) * picture.width / boxWidth);
  }
  for (LONG y = top; y < bottom; ++y) {
    const LONG sy =
        static_cast<LONG>(static_cast<int64_t>(y - box.top) * picture.height / boxHeight);
    const BYTE* source = &picture.rgb[static_cast<size_t>(sy) * picture.width * 3];
    for (LONG x = left; x < right; ++x) {
      const BYTE* rgb = source + static_cast<size_t>(columns[static_cast<size_t>(x - left)]) * 3;
      if (color_) {
        std::memcpy(Dot(x, y), rgb, 3);
      } else if (IsDark(rgb)) {
        *InkByte(x, y) |= InkBit(x);
      } else {
        *InkByte(x, y) &= static_cast<BYTE>(~InkBit(x));
      }
    }
  }
}

// A monochrome page keeps no grey: the coverage blends over a printed dot as over black and over
// another as over white, and the dot is printed when the blend is dark. Over white (most text
// lies on white) that is the colour page's blend exactly.
void PageImage::Blend(LONG x, LONG y, BYTE coverage, COLORREF color) {
  if (coverage == 0 || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  BYTE under[] = {kWhite, kWhite, kWhite};
  if (color_) {
    std::memcpy(under, Dot(x, y), sizeof(under));
  } else if (Printed(x, y)) {
    std::memset(under, 0, sizeof(under));
  }
  const BYTE target[] = {GetRValue(color), GetGValue(color), GetBValue(color)};
  BYTE blend[3];
  for (int i = 0; i < 3; ++i)
    blend[i] = static_cast<BYTE>((under[i] * (255 - coverage) + target[i] * coverage + 127) / 255);
  Set(x, y, RGB(blend[0], blend[1], blend[2]));
}

COLORREF PageImage::At(LONG x, LONG y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return RGB(kWhite, kWhite, kWhite);
  if (!color_) return Printed(x, y) ? RGB(0, 0, 0) : RGB(kWhite, kWhite, kWhite);
  const BYTE* dot = Dot(x, y);
  return RGB(dot[0], dot[1], dot[2]);
}

void PageImage::Clear() {
  std::fill(rgb_.begin(), rgb_.end(), kWhite);
  std::fill(ink_.begin(), ink_.end(), 0);
}

const BYTE* PageImage::InkRow(LONG y, std::vector<BYTE>& buffer) const {
  if (!color_) return InkByte(0, y);
  buffer.assign(inkRowBytes_, 0);
  for (LONG x = 0; x < width_; ++x) {
    if (IsDark(Dot(x, y))) buffer[x / 8] |= InkBit(x);
  }
  return buffer.data();
}

namespace {

// Draws a page's graphics in order.
void DrawGraphics(const Page& page, PageImage& image) {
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

}  // namespace

PageDrawer::PageDrawer(const Job& job, LONG width, LONG height, bool color)
    : job_(job), width_(width), height_(height), color_(color) {}

PageDrawer::~PageDrawer() {
  if (!thread_.joinable()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

PageImage& PageDrawer::Page(size_t page) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !ahead_ || aheadDone_; });
  const bool drawnAhead = ahead_ == page;
  ahead_.reset();
  if (drawnAhead) {
    if (aheadFailure_) std::rethrow_exception(std::exchange(aheadFailure_, nullptr));
    shown_ = 1 - shown_;
  } else {
    // Not the page drawn ahead (or none was): drawn here, into the image shown before.
    aheadFailure_ = nullptr;
    lock.unlock();
    Draw(page, images_[shown_]);
    lock.lock();
  }
  if (page + 1 < job_.pages.size()) {
    ahead_ = page + 1;
    aheadDone_ = false;
    // The thread and its image come with the first page drawn ahead: a job of one page has one
    // image and draws it here.
    if (!thread_.joinable()) thread_ = std::thread(&PageDrawer::Run, this);
    changed_.notify_all();
  }
  return *images_[shown_];
}

// An image is made white once and kept from page to page, painted white again: a page's worth of
// fresh memory costs more to have from the system.
void PageDrawer::Draw(size_t page, std::optional<PageImage>& image) const {
  if (image) {
    image->Clear();
  } else {
    image.emplace(width_, height_, color_);
  }
  DrawGraphics(job_.pages[page], *image);
}

// The drawing thread: draws the page ahead into the image not shown, until the drawer goes.
void PageDrawer::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || (ahead_ && !aheadDone_); });
    if (stopping_) return;
    const size_t page = *ahead_;
    std::optional<PageImage>& image = images_[1 - shown_];
    lock.unlock();
    std::exception_ptr failure;
    try {
      Draw(page, image);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    aheadFailure_ = failure;
    aheadDone_ = true;
    changed_.notify_all();
  }
}

namespace {

// Row y of a monochrome page's band from dot x on, into out (rowBytes bytes, 0 bits black): byte
// by byte where x starts a byte, else dot by dot.
void MonochromeBandRow(const PageImage& page, LONG x, LONG y, LONG width, BYTE* out,
                       std::vector<BYTE>& buffer) {
  if (y < 0 || y >= page.Height()) return;
  if (x >= 0 && x % 8 == 0) {
    const BYTE* ink = page.InkRow(y, buffer);
    const LONG rowBytes = (page.Width() + 7) / 8;
    for (LONG i = 0; i < (width + 7) / 8 && x / 8 + i < rowBytes; ++i)
      out[i] = static_cast<BYTE>(~ink[x / 8 + i]);  // the ink row's bits past the page are 0
    if (width % 8 != 0) out[width / 8] |= static_cast<BYTE>(0xFF >> (width % 8));
    return;
  }
  for (LONG column = 0; column < width; ++column) {
    if (page.Printed(x + column, y)) out[column / 8] &= static_cast<BYTE>(~(0x80 >> (column % 8)));
  }
}

}  // namespace

std::vector<BYTE> DeviceBits(const PageImage& page, LONG x, LONG y, LONG width, LONG height) {
  const bool color = page.Color();
  const LONG rowBytes = RowBytes(width, color ? 24 : 1);
  // White everywhere first, the padding of the rows too.
  std::vector<BYTE> bits(static_cast<size_t>(rowBytes) * height, kWhite);
  std::vector<BYTE> buffer;
  for (LONG row = 0; row < height; ++row) {
    BYTE* out = &bits[static_cast<size_t>(row) * rowBytes];
    if (!color) {
      MonochromeBandRow(page, x, y + row, width, out, buffer);
      continue;
    }
    for (LONG column = 0; column < width; ++column) {
      const COLORREF dot = page.At(x + column, y + row);
      out[3 * column] = GetBValue(dot);
      out[3 * column + 1] = GetGValue(dot);
      out[3 * column + 2] = GetRValue(dot);
    }
  }
  return bits;
}

std::vector<BYTE> DevicePixels(const PageImage& page) {
  const bool color = page.Color();
  std::vector<BYTE> pixels;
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
