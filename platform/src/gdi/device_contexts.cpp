// Device contexts without pixels: the screen's and the windows' DCs answer the metrics of the
// simulated screen; painting validates update regions. System colours and their brushes.
#include "windows/windows_internal.h"

namespace {

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kScreenBitsPerPixel = 32;

// A DC handle names the screen or one window; it is never dereferenced.
constexpr std::uintptr_t kScreenDc = 0x3F000010;
constexpr std::uintptr_t kWindowDcBase = 0x40000000;

HDC WindowDc(HWND window) {
  return reinterpret_cast<HDC>(kWindowDcBase | reinterpret_cast<std::uintptr_t>(window));
}

bool IsOurDc(HDC dc) {
  const auto value = reinterpret_cast<std::uintptr_t>(dc);
  if (value == kScreenDc) return true;
  if ((value & kWindowDcBase) == 0) return false;
  return xj::ui::Find(reinterpret_cast<HWND>(value & ~kWindowDcBase)) != nullptr;
}

struct SysColor {
  int index;
  COLORREF color;
};
constexpr SysColor kSysColors[] = {
    {COLOR_WINDOW, RGB(255, 255, 255)},   {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(0, 120, 215)},  {COLOR_BTNFACE, RGB(240, 240, 240)},
    {COLOR_GRAYTEXT, RGB(109, 109, 109)},
};

}  // namespace

HDC GetDC(HWND hWnd) {
  if (hWnd == nullptr) return reinterpret_cast<HDC>(kScreenDc);
  return xj::ui::FindOrFail(hWnd) ? WindowDc(hWnd) : nullptr;
}

int ReleaseDC(HWND hWnd, HDC hDC) {
  if (hWnd == nullptr) return reinterpret_cast<std::uintptr_t>(hDC) == kScreenDc ? 1 : 0;
  return hDC == WindowDc(hWnd) ? 1 : 0;
}

int GetDeviceCaps(HDC hdc, int index) {
  if (!IsOurDc(hdc)) return 0;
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
    default:
      return 0;
  }
}

DWORD GetSysColor(int nIndex) {
  for (const SysColor& entry : kSysColors) {
    if (entry.index == nIndex) return entry.color;
  }
  return 0;
}

HBRUSH GetSysColorBrush(int nIndex) {
  // The brush handle of a system colour carries the colour's index.
  constexpr std::uintptr_t kSysBrushBase = 0x3E000000;
  for (const SysColor& entry : kSysColors) {
    if (entry.index == nIndex)
      return reinterpret_cast<HBRUSH>(kSysBrushBase + static_cast<std::uintptr_t>(nIndex));
  }
  return nullptr;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  const xj::ui::WindowPtr window = xj::ui::FindOrFail(hWnd);
  if (!window || lpPaint == nullptr) return nullptr;
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = WindowDc(hWnd);
  lpPaint->rcPaint = window->invalid ? window->update : RECT{0, 0, 0, 0};
  const bool erase = window->erase;
  ValidateRect(hWnd, nullptr);
  if (erase) {
    lpPaint->fErase =
        SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0) == 0 ? TRUE
                                                                                          : FALSE;
  }
  return lpPaint->hdc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT*) { return xj::ui::FindOrFail(hWnd) ? TRUE : FALSE; }
