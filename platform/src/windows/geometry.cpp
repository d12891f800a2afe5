// Geometry of the simulated screen: the pinned dpi, frames of top-level windows, client and screen
// coordinates, dialog units, moving windows, and update regions.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/sim_ui.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

constexpr int kDefaultDpi = 96;
// Bounds for both XJ_SCREEN_DPI and SetScreenDpi; a value outside them is never pinned.
constexpr int kMinimumDpi = 48;
constexpr int kMaximumDpi = 480;
// The frame of a top-level window at 96 dpi.
constexpr LONG kBorder = 3;
constexpr LONG kCaption = 23;
// The dialog font's character cell at 96 dpi.
constexpr LONG kBaseUnitX = 6;
constexpr LONG kBaseUnitY = 13;

// Zero means no dpi is pinned yet; the first ScreenDpi call pins the environment's value, and a
// SetScreenDpi before that call makes the environment ignored.
std::atomic<int> pinnedDpi{0};

int DpiFromEnvironment() {
  const char* text = std::getenv("XJ_SCREEN_DPI");
  if (text == nullptr) return kDefaultDpi;
  // atoi gives 0 for text that is not a number, which falls outside the range and so yields 96.
  const int dpi = std::atoi(text);
  return dpi >= kMinimumDpi && dpi <= kMaximumDpi ? dpi : kDefaultDpi;
}

// Scales a 96-dpi length to the screen: at 192 dpi the border of 3 becomes 6 and the caption of 23
// becomes 46.
LONG Scaled(LONG pixelsAt96) { return MulDiv(pixelsAt96, ScreenDpi(), kDefaultDpi); }

// The scripted cursor, under a lock of its own: queue calls read it while they hold Lock().
std::mutex cursorMutex;
POINT cursorPosition{0, 0};

}  // namespace

int ScreenDpi() {
  int dpi = pinnedDpi.load();
  // Two threads that both see 0 read the same environment and store the same value.
  if (dpi == 0) {
    dpi = DpiFromEnvironment();
    pinnedDpi.store(dpi);
  }
  return dpi;
}

// Returns the thickness of each side (left, top, right, bottom) rather than a rectangle; child
// windows have no frame, and the caption needs both bits of WS_CAPTION, so WS_BORDER alone gives
// only the border.
RECT FrameOf(const Window& window) {
  if (window.parent != nullptr) return {0, 0, 0, 0};
  LONG border = 0;
  if ((window.style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME)) != 0 ||
      (window.exStyle & WS_EX_DLGMODALFRAME) != 0)
    border = Scaled(kBorder);
  const LONG caption = (window.style & WS_CAPTION) == WS_CAPTION ? Scaled(kCaption) : 0;
  return {border, border + caption, border, border};
}

SIZE ClientSize(const Window& window) {
  const RECT frame = FrameOf(window);
  // Clamped at zero so a window smaller than its frame has an empty, not negative, client area.
  return {std::max<LONG>(0, window.rect.right - window.rect.left - frame.left - frame.right),
          std::max<LONG>(0, window.rect.bottom - window.rect.top - frame.top - frame.bottom)};
}

// A child's rect is relative to its parent's client area, so origins add up the chain: a child at
// (5,5) in a captioned, bordered top-level window at (100,100) at 96 dpi lies at (108,131).
POINT ClientOrigin(HWND handle) {
  const WindowPtr window = Find(handle);
  if (!window) return {0, 0};
  const RECT frame = FrameOf(*window);
  POINT origin{window->rect.left + frame.left, window->rect.top + frame.top};
  if (window->parent != nullptr) {
    const POINT parent = ClientOrigin(window->parent);
    origin.x += parent.x;
    origin.y += parent.y;
  }
  return origin;
}

// Horizontal units are quarters of the cell width and vertical units eighths of its height: at 96
// dpi, 100 horizontal units are 150 pixels and 8 vertical units are 13.
LONG DialogUnitsToPixelsX(LONG units) { return MulDiv(units, Scaled(kBaseUnitX), 4); }
LONG DialogUnitsToPixelsY(LONG units) { return MulDiv(units, Scaled(kBaseUnitY), 8); }

}  // namespace xj::ui

using xj::ui::Find;
using xj::ui::FindOrFail;
using xj::ui::WindowPtr;

bool xjsim::ui::SetScreenDpi(int dpi) {
  // Out-of-range values leave the pinned dpi as it was.
  if (dpi < xj::ui::kMinimumDpi || dpi > xj::ui::kMaximumDpi) return false;
  xj::ui::pinnedDpi.store(dpi);
  return true;
}

int xjsim::ui::ScreenDpi() { return xj::ui::ScreenDpi(); }

BOOL SetWindowPos(HWND hWnd, HWND, int X, int Y, int cx, int cy, UINT uFlags) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  RECT rect = window->rect;
  // Moving shifts all four edges by the same delta, so the size is kept when SWP_NOSIZE is also
  // given.
  if ((uFlags & SWP_NOMOVE) == 0) {
    rect.right += X - rect.left;
    rect.bottom += Y - rect.top;
    rect.left = X;
    rect.top = Y;
  }
  if ((uFlags & SWP_NOSIZE) == 0) {
    // Negative sizes are clamped to zero.
    rect.right = rect.left + std::max(cx, 0);
    rect.bottom = rect.top + std::max(cy, 0);
  }
  // The parent is invalidated over the old rectangle before rect is replaced, so the area the
  // child leaves gets repainted.
  if (window->parent != nullptr && (window->style & WS_VISIBLE) != 0)
    InvalidateRect(window->parent, &window->rect, TRUE);
  window->rect = rect;
  xj::ui::RecordEvent("SetWindowPos id=" + std::to_string(window->id) +
                      " x=" + std::to_string(rect.left) + " y=" + std::to_string(rect.top) +
                      " w=" + std::to_string(rect.right - rect.left) +
                      " h=" + std::to_string(rect.bottom - rect.top));
  WINDOWPOS position{
      hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, uFlags};
  // WM_WINDOWPOSCHANGED is sent after rect holds the new position, so a handler calling
  // GetWindowRect or GetClientRect sees it.
  SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
  if ((uFlags & SWP_SHOWWINDOW) != 0) ShowWindow(hWnd, SW_SHOWNA);
  if ((uFlags & SWP_HIDEWINDOW) != 0) ShowWindow(hWnd, SW_HIDE);
  if ((uFlags & SWP_NOREDRAW) == 0) InvalidateRect(hWnd, nullptr, TRUE);
  return TRUE;
}

BOOL MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window || lpRect == nullptr) return FALSE;
  POINT offset{0, 0};
  // Top-level rects are already screen coordinates; a child's are shifted by its parent's client
  // origin.
  if (window->parent != nullptr) offset = xj::ui::ClientOrigin(window->parent);
  *lpRect = {window->rect.left + offset.x, window->rect.top + offset.y,
             window->rect.right + offset.x, window->rect.bottom + offset.y};
  return TRUE;
}

BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window || lpRect == nullptr) return FALSE;
  const SIZE size = xj::ui::ClientSize(*window);
  *lpRect = {0, 0, size.cx, size.cy};
  return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!FindOrFail(hWnd) || lpPoint == nullptr) return FALSE;
  const POINT origin = xj::ui::ClientOrigin(hWnd);
  lpPoint->x += origin.x;
  lpPoint->y += origin.y;
  return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!FindOrFail(hWnd) || lpPoint == nullptr) return FALSE;
  const POINT origin = xj::ui::ClientOrigin(hWnd);
  lpPoint->x -= origin.x;
  lpPoint->y -= origin.y;
  return TRUE;
}

// A null window means the screen. The return packs dx in the low word and dy in the high word:
// from an origin (10,20) to (30,25), dx is -20 and dy is -5.
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  const POINT from = hWndFrom != nullptr ? xj::ui::ClientOrigin(hWndFrom) : POINT{0, 0};
  const POINT to = hWndTo != nullptr ? xj::ui::ClientOrigin(hWndTo) : POINT{0, 0};
  const LONG dx = from.x - to.x;
  const LONG dy = from.y - to.y;
  for (UINT i = 0; lpPoints != nullptr && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MapDialogRect(HWND hDlg, LPRECT lpRect) {
  if (!FindOrFail(hDlg) || lpRect == nullptr) return FALSE;
  lpRect->left = xj::ui::DialogUnitsToPixelsX(lpRect->left);
  lpRect->right = xj::ui::DialogUnitsToPixelsX(lpRect->right);
  lpRect->top = xj::ui::DialogUnitsToPixelsY(lpRect->top);
  lpRect->bottom = xj::ui::DialogUnitsToPixelsY(lpRect->bottom);
  return TRUE;
}

// At 96 dpi this gives 6 and 13, the cell size itself.
LONG GetDialogBaseUnits() {
  return MAKELONG(static_cast<WORD>(xj::ui::DialogUnitsToPixelsX(4)),
                  static_cast<WORD>(xj::ui::DialogUnitsToPixelsY(8)));
}

BOOL GetCursorPos(LPPOINT lpPoint) {
  if (lpPoint == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(xj::ui::cursorMutex);
  *lpPoint = xj::ui::cursorPosition;
  return TRUE;
}

BOOL SetCursorPos(int X, int Y) {
  std::lock_guard<std::mutex> lock(xj::ui::cursorMutex);
  xj::ui::cursorPosition = {X, Y};
  return TRUE;
}

// A new area is merged into any pending one as their bounding box, and a pending erase stays set
// until ValidateRect; the area is not clipped to the client size.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  const SIZE size = xj::ui::ClientSize(*window);
  RECT area = lpRect != nullptr ? *lpRect : RECT{0, 0, size.cx, size.cy};
  if (window->invalid) {
    area = {std::min(area.left, window->update.left), std::min(area.top, window->update.top),
            std::max(area.right, window->update.right),
            std::max(area.bottom, window->update.bottom)};
  }
  window->update = area;
  window->invalid = true;
  window->erase = window->erase || bErase != FALSE;
  return TRUE;
}

// Clears the whole update region and the pending erase, whatever rectangle is passed.
BOOL ValidateRect(HWND hWnd, const RECT*) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  window->invalid = false;
  window->erase = false;
  window->update = {0, 0, 0, 0};
  return TRUE;
}

BOOL UpdateWindow(HWND hWnd) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  // Paints synchronously through SendMessageW, and only a visible window with a pending update
  // region.
  if (window->invalid && IsWindowVisible(hWnd)) SendMessageW(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  if (lpRect != nullptr) *lpRect = window->invalid ? window->update : RECT{0, 0, 0, 0};
  return window->invalid ? TRUE : FALSE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HANDLE, UINT flags) {
  if (!FindOrFail(hWnd)) return FALSE;
  if ((flags & RDW_INVALIDATE) != 0) {
    InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) != 0 ? TRUE : FALSE);
    // Children are invalidated recursively with RDW_UPDATENOW removed, so only hWnd is painted
    // now; its children wait for their WM_PAINT from the message queue.
    if ((flags & RDW_ALLCHILDREN) != 0) {
      for (HWND child = GetWindow(hWnd, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT))
        RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
  }
  if ((flags & RDW_UPDATENOW) != 0) UpdateWindow(hWnd);
  return TRUE;
}
