// Drawing area of the stand-in layer: device contexts of the screen, of windows and in memory with
// the screen's metrics at the pinned resolution; bitmaps (at screen depth and DIB sections),
// brushes and pens; filling, frames, block transfers and stretching; bitmap resources; system
// colours and painting. Windows and memory bitmaps are 32-bit surfaces in memory; what the code
// draws on a window is logged (xjsim::ui::Events) and shows in snapshots. (platform/gdi.h holds the
// graphics engine's objects of the driver side.)
#pragma once

#include <cstddef>

#include "platform/base.h"
#include "platform/gdi.h"  // RGB, BITMAPINFO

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
inline constexpr int RASTERCAPS = 38;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_DI_BITMAP = 0x0080;
inline constexpr int RC_STRETCHBLT = 0x0800;
// The simulated screen: 1920 x 1080 pixels of 32 bits at the pinned dpi (96 unless pinned); 0
// for an index it does not know or a DC that is not one. Memory DCs answer the same.
int GetDeviceCaps(HDC hdc, int index);

// A memory DC with the screen's metrics and a 1 x 1 monochrome bitmap selected, until the caller
// selects one of its own. hdc may be null (the screen) or any DC.
HDC CreateCompatibleDC(HDC hdc);
// Deletes a memory DC (its selected objects stay alive); FALSE for a DC of GetDC or BeginPaint.
BOOL DeleteDC(HDC hdc);

// ---------------------------------------------------------------------------
// System colours

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
DWORD GetSysColor(int nIndex);
// FillRect and FrameRect also take a system colour as a brush: (HBRUSH)(COLOR_* + 1).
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

// ---------------------------------------------------------------------------
// Drawing objects

inline constexpr int WHITE_BRUSH = 0;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int DEFAULT_GUI_FONT = 17;
// Stock objects are never deleted; NULL for an index not listed above.
HGDIOBJ GetStockObject(int i);

inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
struct LOGBRUSH {
  UINT lbStyle;
  COLORREF lbColor;
  ULONG_PTR lbHatch;
};
static_assert(sizeof(LOGBRUSH) == 16 && offsetof(LOGBRUSH, lbHatch) == 8);
HBRUSH CreateSolidBrush(COLORREF color);

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;
struct LOGPEN {
  UINT lopnStyle;
  POINT lopnWidth;
  COLORREF lopnColor;
};
static_assert(sizeof(LOGPEN) == 16 && offsetof(LOGPEN, lopnColor) == 12);
// PS_SOLID or PS_NULL; a width below 1 counts as 1. NULL for another style.
HPEN CreatePen(int iStyle, int cWidth, COLORREF color);

// What GetObjectW gives for a bitmap; bmBits only for a DIB section.
struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};
static_assert(sizeof(BITMAP) == 32 && offsetof(BITMAP, bmBits) == 24);

struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};
static_assert(sizeof(DIBSECTION) == 104 && offsetof(DIBSECTION, dshSection) == 88);

// A bitmap at screen depth (32 bits), black; NULL for a size below 1 or too large.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
inline constexpr UINT DIB_RGB_COLORS = 0;
// A DIB section of the header's depth (1, 4, 8, 16, 24 or 32 bits, BI_RGB), bottom-up for a
// positive biHeight; *ppvBits receives its pixels, zeroed. hSection must be NULL.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits,
                         HANDLE hSection, DWORD offset);

// Pixels moved between a bitmap (at screen depth or a DIB section, selected into a DC or not) and a
// caller's buffer laid out as the header describes: 8, 24 or 32 bits per pixel, BI_RGB, rows
// padded to four bytes, bottom-up for a positive biHeight and top-down for a negative one. Scan
// line 0 is the bottom row of the bitmap for bottom-up buffers and its top row for top-down ones;
// `start` and `lines` choose the scan lines, and the buffer holds them from `start` on. Where the
// header's width differs from the bitmap's, the columns both have are moved. Both answer the
// number of scan lines moved, 0 on failure (ERROR_INVALID_HANDLE for hdc or hbm that are none,
// ERROR_INVALID_PARAMETER for another header, another usage than DIB_RGB_COLORS, or a start beyond
// the bitmap).
//
// GetDIBits also sets biSizeImage, and at 8 bits fills the colour table after the header (256
// entries): the bitmap's own table for an 8-bit DIB section, else a colour cube of 6 levels of red,
// green and blue (index = 36 r + 6 g + b, levels 0, 51, ... 255) followed by 40 greys; each pixel
// becomes the index of the nearest entry. With lpvBits NULL it moves nothing: it sets biSizeImage
// (biBitCount 0 asks first for the bitmap's width, height, planes and depth) and answers the
// bitmap's height.
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID lpvBits, BITMAPINFO* lpbmi,
              UINT usage);
// SetDIBits maps 8-bit pixels through the header's colour table (biClrUsed entries, 256 when 0);
// a bitmap of 8 bits or fewer takes the nearest entry of its own table.
int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* lpBits,
              const BITMAPINFO* lpbmi, UINT usage);

// Selects a bitmap (memory DCs only; a bitmap lives in one DC at a time), brush or pen; returns
// the object it replaces, NULL on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
// FALSE for a stock object, an object selected into a DC, or a handle that is none.
BOOL DeleteObject(HGDIOBJ ho);
// Copies the object's description (BITMAP or DIBSECTION, LOGBRUSH, LOGPEN) into pv, at most c
// bytes; with pv NULL, the size of the description. 0 on failure.
int GetObjectW(HANDLE h, int c, LPVOID pv);

// ---------------------------------------------------------------------------
// Drawing. Coordinates are the DC's (a window's client area, a memory DC's bitmap); right and
// bottom edges are exclusive; what falls outside the surface (or a paint DC's rectangle) is cut.

int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
int FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
// Outline with the selected pen (inside the rectangle), interior with the selected brush. With the
// null pen the filled area is one pixel smaller in width and height, as on the platform.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);

inline constexpr DWORD SRCCOPY = 0x00CC0020;
// SRCCOPY only: another operation fails with ERROR_INVALID_PARAMETER (and is logged).
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
// Returns the previous mode; 0 for a mode not listed above or a DC that is none.
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
// Where the destination is smaller than the source along an axis, the source pixels it covers are
// combined by the DC's mode: AND (BLACKONWHITE), OR (WHITEONBLACK), the nearest one
// (COLORONCOLOR) or their average (HALFTONE). Where it is larger, the nearest source pixel is
// repeated, whatever the mode. Sizes must be positive; SRCCOPY only.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                int ySrc, int wSrc, int hSrc, DWORD rop);

// ---------------------------------------------------------------------------
// Bitmap resources

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_LOADFROMFILE = 0x0010;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;
// The RT_BITMAP resource `name` of the module (also one loaded as a data file) as a bitmap at
// screen depth, or with LR_CREATEDIBSECTION as a DIB section of the resource's depth; cx and cy
// other than 0 stretch it to that size. IMAGE_BITMAP only. NULL with ERROR_RESOURCE_NAME_NOT_FOUND
// (or the error of the module lookup) when there is none, ERROR_INVALID_DATA when it is damaged.
// With LR_LOADFROMFILE, `name` is the path of an uncompressed .bmp file of 1, 4, 8, 24 or 32 bits
// (hInst unused) and the same rules hold: a missing file fails with the error of opening it
// (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND), a damaged one with ERROR_INVALID_DATA.
HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
// LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR).
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
