// Declarations shared by the drawing calls: pixel surfaces, the table of drawing objects and
// device contexts behind their handles, and the drawing log.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/drawing.h"

namespace xj::gdi {

// Pixels of one bitmap or window in the layout of a device-independent bitmap: rows of `stride`
// bytes, bottom-up unless topDown, colours through `colors` at 8 bits and fewer. Windows keep a
// coverage mask of what was drawn on them.
struct Surface {
  LONG width = 0;
  LONG height = 0;
  WORD bitsPerPixel = 32;
  LONG stride = 0;
  bool topDown = true;
  std::vector<RGBQUAD> colors;
  std::vector<BYTE> bits;
  std::vector<BYTE> covered;  // one byte a pixel, top-down; empty except for windows

  COLORREF Get(LONG x, LONG y) const;
  void Set(LONG x, LONG y, COLORREF color);
  bool Contains(LONG x, LONG y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// The largest side and pixel count a surface may have, so that sizes cannot overflow.
inline constexpr LONG kMaxSide = 32768;
inline constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;

// A black surface of that size and depth (1, 4, 8, 16, 24, 32); null when the size is not
// positive, too large, or the depth is none of those. `colors` fills the table (≤ 8 bits).
std::shared_ptr<Surface> MakeSurface(LONG width, LONG height, WORD bitsPerPixel, bool topDown,
                                     std::vector<RGBQUAD> colors = {});
// Bytes per row of a bitmap: padded to four bytes.
LONG StrideOf(LONG width, WORD bitsPerPixel);
// Where row y (0 = top) of the surface starts in its bytes.
size_t RowOffset(const Surface& surface, LONG y);
// Pixels of the two surfaces mean the same: the same depth and, up to 8 bits, the same table.
bool SameLayout(const Surface& a, const Surface& b);
// Copies row `from` of one surface to row `to` of the other (the columns both have) colour by
// colour, as Get reads and Set writes them.
void CopyColours(const Surface& source, LONG from, Surface& target, LONG to);
// The same, but bytes when their pixels mean the same.
void CopyRow(const Surface& source, LONG from, Surface& target, LONG to);
// The sizes of the info headers of device-independent bitmaps: 40, 108 and 124 bytes.
bool IsInfoHeaderSize(DWORD size);

// ---------------------------------------------------------------------------
// Objects

struct BitmapObject {
  std::shared_ptr<Surface> surface;
  bool dibSection = false;
  int resourceId = 0;         // the RT_BITMAP id it was loaded from; 0 when made in memory
  std::string fileName = {};  // the name of the .bmp file it was loaded from (no folder)
  HDC selectedIn = nullptr;
};

struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;
};

struct PenObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct FontObject {};

enum class DcKind { Screen, Window, Paint, Memory };

struct DcObject {
  DcKind kind = DcKind::Screen;
  HWND window = nullptr;  // Window and Paint
  RECT paint{};           // Paint: the update rectangle
  HBITMAP bitmap = nullptr;
  HBITMAP defaultBitmap = nullptr;  // Memory: the 1 x 1 monochrome bitmap it starts with
  HBRUSH brush = nullptr;
  HPEN pen = nullptr;
  HFONT font = nullptr;
  int stretchMode = BLACKONWHITE;
};

using Object = std::variant<BitmapObject, BrushObject, PenObject, FontObject, DcObject>;

// The process's drawing objects. Callers hold Mutex() while they use what Get returns; the lock is
// taken before the window manager's and never while a window procedure runs.
std::mutex& Mutex();
HANDLE Add(Object object, bool stock = false);
// A stock object by GetStockObject's index; null for an index it does not know.
HGDIOBJ StockObject(int index);
bool IsStock(HANDLE handle);
void Remove(HANDLE handle);
template <typename T>
T* Get(HANDLE handle);
extern template BitmapObject* Get<BitmapObject>(HANDLE);
extern template BrushObject* Get<BrushObject>(HANDLE);
extern template PenObject* Get<PenObject>(HANDLE);
extern template FontObject* Get<FontObject>(HANDLE);
extern template DcObject* Get<DcObject>(HANDLE);

// The brush colour of a brush handle or a system colour passed as (HBRUSH)(COLOR_* + 1); nullopt
// for a hollow brush or a handle that is none.
std::optional<COLORREF> BrushColor(HBRUSH brush, bool& valid);

// Where a DC draws: the surface (null for the screen, whose drawing is discarded) and the part of
// it that may change. `window` is set for the DCs of windows, whose drawing is logged.
struct Target {
  std::shared_ptr<Surface> surface;
  RECT clip{};
  HWND window = nullptr;
};
// Null when the handle is no DC (last error set).
std::optional<Target> TargetOf(HDC dc);
// Sets a pixel inside the clip, marking a window's coverage.
void Plot(const Target& target, LONG x, LONG y, COLORREF color);

// Stretches the part of `from` onto `dst` of the target in the stretching mode (StretchBlt's
// rules); sizes must be positive.
void StretchPixels(const Surface& from, const RECT& part, const Target& to, const RECT& dst,
                   int mode);

// The window's surface, made or resized to its client area (pixels that stay inside are kept).
std::shared_ptr<Surface> WindowSurface(HWND window);

// The default erasing of WM_ERASEBKGND: what was drawn on the DC's window inside the DC's clip
// is gone, so the window's background shows there again. Nothing for other DCs.
void EraseDrawing(HDC hdc);

// A drawing on a window's DC for the event log: "draw window=5117 FillRect rect=0,0,10,10 ...".
// Called without Mutex() held.
void LogDraw(HWND window, const std::string& what);
std::string DescribeRect(LONG x, LONG y, LONG width, LONG height);
std::string DescribeColor(COLORREF color);
// "bitmap(res 5610, 525x664)", "bitmap(file x.bmp, 3x2)" or "bitmap(memory, 4x4)" for the bitmap
// selected in a memory DC.
std::string DescribeSource(HDC dc);

}  // namespace xj::gdi
