// Filling and framing rectangles with brushes and pens.
#include <algorithm>

#include "gdi/drawing_internal.h"

namespace {

using xj::gdi::Target;

// Fills the half-open range [left, right) x [top, bottom) after cutting it to the target's clip.
// An empty or inverted rectangle draws nothing, and Plot checks each pixel against the surface.
void Fill(const Target& target, LONG left, LONG top, LONG right, LONG bottom, COLORREF color) {
  if (!target.surface) return;
  left = std::max(left, target.clip.left);
  top = std::max(top, target.clip.top);
  right = std::min(right, target.clip.right);
  bottom = std::min(bottom, target.clip.bottom);
  for (LONG y = top; y < bottom; ++y) {
    for (LONG x = left; x < right; ++x) xj::gdi::Plot(target, x, y, color);
  }
}

// A frame `width` pixels wide inside the rectangle.
void Frame(const Target& target, const RECT& r, LONG width, COLORREF color) {
  // Four bands: top, bottom, left and right. For {0,0,10,10} and width 1 they are row 0, row 9,
  // column 0 and column 9. A width of half the side or more fills the whole rectangle.
  Fill(target, r.left, r.top, r.right, std::min(r.bottom, r.top + width), color);
  Fill(target, r.left, std::max(r.top, r.bottom - width), r.right, r.bottom, color);
  Fill(target, r.left, r.top, std::min(r.right, r.left + width), r.bottom, color);
  Fill(target, std::max(r.left, r.right - width), r.top, r.right, r.bottom, color);
}

std::string ColorOrNull(const std::optional<COLORREF>& color) {
  return color ? xj::gdi::DescribeColor(*color) : "null";
}

std::string DescribeRect(const RECT& r) {
  return xj::gdi::DescribeRect(r.left, r.top, r.right, r.bottom);
}

// Fills or frames the rectangle with the brush; the log line's name is `call`.
int BrushRect(HDC hDC, const RECT* lprc, HBRUSH hbr, const char* call, bool frame) {
  // The log line is built under the lock and written after the lock is released.
  HWND window = nullptr;
  std::string line;
  {
    std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
    const std::optional<Target> target = xj::gdi::TargetOf(hDC);
    bool valid = false;
    const std::optional<COLORREF> color = xj::gdi::BrushColor(hbr, valid);
    // An unknown DC, a null rectangle or an unknown brush fails. A hollow brush passes the check,
    // draws nothing, is still logged and returns 1.
    if (!target || lprc == nullptr || !valid) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    if (color && frame) Frame(*target, *lprc, 1, *color);
    if (color && !frame) Fill(*target, lprc->left, lprc->top, lprc->right, lprc->bottom, *color);
    window = target->window;
    line = std::string(call) + " rect=" + DescribeRect(*lprc) + " brush=" + ColorOrNull(color);
  }
  if (window != nullptr) xj::gdi::LogDraw(window, line);
  return 1;
}

}  // namespace

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return BrushRect(hDC, lprc, hbr, "FillRect", false);
}

int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
  return BrushRect(hDC, lprc, hbr, "FrameRect", true);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  HWND window = nullptr;
  std::string line;
  {
    std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
    const std::optional<Target> target = xj::gdi::TargetOf(hdc);
    if (!target) return FALSE;
    const xj::gdi::DcObject* dc = xj::gdi::Get<xj::gdi::DcObject>(hdc);
    const xj::gdi::PenObject* pen = xj::gdi::Get<xj::gdi::PenObject>(dc->pen);
    bool valid = false;
    const std::optional<COLORREF> fill = xj::gdi::BrushColor(dc->brush, valid);
    // Corners are put in order, so swapped left/right or top/bottom draw the same box.
    const RECT box{std::min(left, right), std::min(top, bottom), std::max(left, right),
                   std::max(top, bottom)};
    std::optional<COLORREF> outline;
    // A null pen, or a pen handle not found, leaves only the fill.
    if (pen != nullptr && pen->style != PS_NULL) outline = pen->color;
    if (outline) {
      const LONG width = pen->width;
      // With a pen, the fill sits inside the frame. For box {0,0,10,10} and width 1, columns and
      // rows 1 to 8 are filled and 0 and 9 are framed.
      if (fill)
        Fill(*target, box.left + width, box.top + width, box.right - width, box.bottom - width,
             *fill);
      Frame(*target, box, width, *outline);
    } else if (fill) {
      // Without a pen, the fill stops one short of the right and bottom edges: box {0,0,10,10}
      // fills columns and rows 0 to 8.
      Fill(*target, box.left, box.top, box.right - 1, box.bottom - 1, *fill);
    }
    window = target->window;
    line = "Rectangle rect=" + DescribeRect(box) + " pen=" + ColorOrNull(outline) +
           " brush=" + ColorOrNull(fill);
  }
  // Only DCs with a window are logged, and only after the lock is released.
  if (window != nullptr) xj::gdi::LogDraw(window, line);
  return TRUE;
}
