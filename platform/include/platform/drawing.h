// Drawing area of the stand-in layer as far as windows and dialogs need it: the handle types of
// device contexts and drawing objects, the screen's device context and its metrics at the pinned
// resolution, system colours and painting. Nothing is drawn yet: drawing calls come with the
// in-memory surfaces. (platform/gdi.h holds the graphics engine's objects of the driver side.)
#pragma once

#include <cstddef>

#include "platform/base.h"
#include "platform/gdi.h"  // RGB

XJ_DECLARE_HANDLE(HDC);
XJ_DECLARE_HANDLE(HBRUSH);
XJ_DECLARE_HANDLE(HPEN);
XJ_DECLARE_HANDLE(HFONT);
XJ_DECLARE_HANDLE(HBITMAP);
XJ_DECLARE_HANDLE(HICON);
XJ_DECLARE_HANDLE(HMENU);
using HCURSOR = HICON;
using HGDIOBJ = HANDLE;

// ---------------------------------------------------------------------------
// Device contexts and metrics

// GetDC(NULL) is the screen; GetDC(window) the window's client area. ReleaseDC gives 1 for a DC
// of GetDC, else 0.
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
// The simulated screen: 1920 x 1080 pixels of 32 bits at the pinned dpi (96 unless pinned); 0
// for an index it does not know or a DC that is not one.
int GetDeviceCaps(HDC hdc, int index);

// ---------------------------------------------------------------------------
// System colours

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
DWORD GetSysColor(int nIndex);
// A brush of that colour that is never deleted; NULL for an index not listed above.
HBRUSH GetSysColorBrush(int nIndex);

// ---------------------------------------------------------------------------
// Painting: BeginPaint validates the window's update region and hands it out in rcPaint;
// WM_ERASEBKGND goes first when the invalidation asked for it.

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;
static_assert(sizeof(PAINTSTRUCT) == 72);
static_assert(offsetof(PAINTSTRUCT, rcPaint) == 12 && offsetof(PAINTSTRUCT, rgbReserved) == 36);

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
