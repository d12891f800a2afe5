// Device contexts: the screen's (its metrics, drawing discarded), a window's client area (GetDC,
// BeginPaint) and memory DCs that draw into the bitmap selected in them. System colours.
#include <algorithm>
#include <map>

#include "gdi/drawing_internal.h"
#include "windows/windows_internal.h"

namespace {

using xj::gdi::DcKind;
using xj::gdi::DcObject;

// GetDeviceCaps reports these fixed screen metrics for every valid DC, whether it is the screen's,
// a window's or a memory DC.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kScreenBitsPerPixel = 32;

struct SysColor {
  int index;
  COLORREF color;
};
// Only these indices have colours. GetSysColor answers 0 (black) for any other index, and
// GetSysColorBrush answers null.
constexpr SysColor kSysColors[] = {
    {COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(0, 120, 215)},  {COLOR_BTNFACE, RGB(240, 240, 240)},
    {COLOR_GRAYTEXT, RGB(109, 109, 109)},
};

// A DC with the platform's defaults: white brush, black pen, the GUI font, BLACKONWHITE
// stretching.
HDC AddDc(DcObject dc) {
  // The caller's brush, pen and font fields are always overwritten here. Add needs Mutex() held,
  // which GetDC, CreateCompatibleDC and BeginPaint do.
  dc.brush = static_cast<HBRUSH>(xj::gdi::StockObject(WHITE_BRUSH));
  dc.pen = static_cast<HPEN>(xj::gdi::StockObject(BLACK_PEN));
  dc.font = static_cast<HFONT>(xj::gdi::StockObject(DEFAULT_GUI_FONT));
  return static_cast<HDC>(xj::gdi::Add(dc));
}

// One screen DC for the process, as GetDC(NULL) callers rarely release it.
HDC ScreenDc() {
  // This is built on the first call, made under the Mutex() that GetDC or ReleaseDC holds.
  // ReleaseDC(NULL, ...) answers 1 for this handle but never removes it.
  static HDC screen = AddDc(DcObject{.kind = DcKind::Screen});
  return screen;
}

// This matches only a DC of that kind made for that window. ReleaseDC therefore cannot remove a
// paint or memory DC, and EndPaint cannot remove a GetDC one.
bool IsWindowDc(HDC hdc, HWND window, DcKind kind) {
  const DcObject* dc = xj::gdi::Get<DcObject>(hdc);
  return dc != nullptr && dc->kind == kind && dc->window == window;
}

}  // namespace

namespace xj::gdi {

std::optional<Target> TargetOf(HDC hdc) {
  const DcObject* dc = Get<DcObject>(hdc);
  if (dc == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return std::nullopt;
  }
  Target target;
  switch (dc->kind) {
    case DcKind::Screen:
      // The screen gets a null surface and an empty clip, so whatever is drawn on it is discarded.
      return target;
    case DcKind::Window:
    case DcKind::Paint:
      target.window = dc->window;
      target.surface = WindowSurface(dc->window);
      // Without a window surface, the target keeps its window but has no surface and an empty
      // clip.
      if (!target.surface) return target;
      target.clip = {0, 0, target.surface->width, target.surface->height};
      // The clip is the surface bounds intersected with the update rectangle. A 100x50 surface
      // with paint {10,20,200,40} gives {10,20,100,40}. An empty rcPaint gives an empty clip.
      if (dc->kind == DcKind::Paint) {
        target.clip.left = std::max(target.clip.left, dc->paint.left);
        target.clip.top = std::max(target.clip.top, dc->paint.top);
        target.clip.right = std::min(target.clip.right, dc->paint.right);
        target.clip.bottom = std::min(target.clip.bottom, dc->paint.bottom);
      }
      return target;
    case DcKind::Memory:
      // When the selected bitmap handle no longer resolves, the memory DC gets a null surface.
      if (const BitmapObject* bitmap = Get<BitmapObject>(dc->bitmap)) {
        target.surface = bitmap->surface;
        target.clip = {0, 0, target.surface->width, target.surface->height};
      }
      return target;
  }
  return target;
}

}  // namespace xj::gdi

HDC GetDC(HWND hWnd) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  if (hWnd == nullptr) return ScreenDc();
  // For an unknown window no DC is made. Each call for a real window adds a DC that only ReleaseDC
  // removes.
  if (!xj::ui::FindOrFail(hWnd)) return nullptr;
  return AddDc(DcObject{.kind = DcKind::Window, .window = hWnd});
}

int ReleaseDC(HWND hWnd, HDC hDC) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  if (hWnd == nullptr) return hDC == ScreenDc() ? 1 : 0;
  if (!IsWindowDc(hDC, hWnd, DcKind::Window)) return 0;
  xj::gdi::Remove(hDC);
  return 1;
}

HDC CreateCompatibleDC(HDC hdc) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  // A null hdc is allowed; only a non-null handle that is no DC fails.
  if (hdc != nullptr && xj::gdi::Get<DcObject>(hdc) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Each memory DC starts with its own 1x1 bitmap at 1 bit, using a black and white table. It is
  // added as stock and recorded as defaultBitmap.
  const RGBQUAD kMonochrome[] = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  std::shared_ptr<xj::gdi::Surface> surface = xj::gdi::MakeSurface(
      1, 1, 1, true, std::vector<RGBQUAD>(std::begin(kMonochrome), std::end(kMonochrome)));
  const auto bitmap =
      static_cast<HBITMAP>(xj::gdi::Add(xj::gdi::BitmapObject{.surface = surface}, true));
  const HDC memory =
      AddDc(DcObject{.kind = DcKind::Memory, .bitmap = bitmap, .defaultBitmap = bitmap});
  xj::gdi::Get<xj::gdi::BitmapObject>(bitmap)->selectedIn = memory;
  return memory;
}

BOOL DeleteDC(HDC hdc) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  const DcObject* dc = xj::gdi::Get<DcObject>(hdc);
  if (dc == nullptr || dc->kind != DcKind::Memory) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // The selected bitmap is only detached, so it outlives the DC. Then the default bitmap and the
  // DC are removed. The DC goes last because dc points into the object table.
  if (auto* bitmap = xj::gdi::Get<xj::gdi::BitmapObject>(dc->bitmap)) bitmap->selectedIn = nullptr;
  xj::gdi::Remove(dc->defaultBitmap);
  xj::gdi::Remove(hdc);
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  {
    std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
    // The lock covers only the handle check. An invalid DC answers 0, as does an unknown index.
    if (xj::gdi::Get<DcObject>(hdc) == nullptr) return 0;
  }
  switch (index) {
    case HORZRES:
      return kScreenWidth;
    case VERTRES:
      return kScreenHeight;
    case BITSPIXEL:
      return kScreenBitsPerPixel;
    case PLANES:
      return 1;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return xj::ui::ScreenDpi();
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP;
    default:
      return 0;
  }
}

// There is no lock here, since this reads only the constant table.
DWORD GetSysColor(int nIndex) {
  for (const SysColor& entry : kSysColors) {
    if (entry.index == nIndex) return entry.color;
  }
  return 0;
}

HBRUSH GetSysColorBrush(int nIndex) {
  // One brush per colour, never deleted (stock).
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  // The map is never freed. Each listed index gets one brush, made lazily. Unlisted indices return
  // before operator[] and so add no map entry.
  static std::map<int, HBRUSH>* brushes = new std::map<int, HBRUSH>;
  for (const SysColor& entry : kSysColors) {
    if (entry.index != nIndex) continue;
    HBRUSH& brush = (*brushes)[nIndex];
    if (brush == nullptr)
      brush = static_cast<HBRUSH>(xj::gdi::Add(xj::gdi::BrushObject{entry.color, false}, true));
    return brush;
  }
  return nullptr;
}

namespace xj::gdi {

void EraseDrawing(HDC hdc) {
  std::lock_guard<std::mutex> lock(Mutex());
  const std::optional<Target> target = TargetOf(hdc);
  // Nothing is done for non-window DCs, windows without a surface, or surfaces with no coverage
  // mask.
  if (!target || !target->window || !target->surface || target->surface->covered.empty()) return;
  Surface& surface = *target->surface;
  // The clip is clamped to the surface, since an update rectangle may reach outside it. Mask bytes
  // are indexed top-down as y * width + x.
  for (LONG y = std::max<LONG>(target->clip.top, 0);
       y < std::min(target->clip.bottom, surface.height); ++y) {
    for (LONG x = std::max<LONG>(target->clip.left, 0);
         x < std::min(target->clip.right, surface.width); ++x)
      surface.covered[static_cast<size_t>(y) * surface.width + x] = 0;
  }
}

}  // namespace xj::gdi

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  const xj::ui::WindowPtr window = xj::ui::FindOrFail(hWnd);
  if (!window || lpPaint == nullptr) return nullptr;
  *lpPaint = PAINTSTRUCT{};
  // A window that is not invalid paints an empty rectangle, so the paint DC's clip is empty.
  lpPaint->rcPaint = window->invalid ? window->update : RECT{0, 0, 0, 0};
  {
    std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
    lpPaint->hdc =
        AddDc(DcObject{.kind = DcKind::Paint, .window = hWnd, .paint = lpPaint->rcPaint});
  }
  // The erase flag is read before ValidateRect validates the window.
  const bool erase = window->erase;
  ValidateRect(hWnd, nullptr);
  // The message is sent after the drawing lock's scope has closed. A zero answer means the window
  // did not erase, so fErase becomes TRUE.
  if (erase) {
    lpPaint->fErase =
        SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) == 0 ? TRUE
                                                                                          : FALSE;
  }
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!xj::ui::FindOrFail(hWnd) || lpPaint == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  // EndPaint answers TRUE even when hdc is not this window's paint DC. It removes the DC only when
  // it is.
  if (IsWindowDc(lpPaint->hdc, hWnd, DcKind::Paint)) xj::gdi::Remove(lpPaint->hdc);
  return TRUE;
}
