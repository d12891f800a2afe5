// The print-quality preview of the quality and colour-print views: a sample picture, or the
// user's own, processed as the renderer will process the page, fitted into the preview box, and a
// magnifier over the part under the cursor.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/pages/document_records.h"
#include "ui/state/state_blocks.h"

// The magnifier works at 96 dpi only; its zoom is set by the mouse wheel over the picture, and it
// draws into kMagnifierArea (client pixels).
inline constexpr WORD kMagnifierDpi = 96;
inline constexpr INT kLowestZoom = 1;
inline constexpr INT kHighestZoom = 5;
inline constexpr RECT kMagnifierArea = {25, 242, 25 + 300, 242 + 120};

// Where the picture is fitted (client pixels) at a screen resolution; 96 dpi serves every
// resolution without a box of its own.
RECT PreviewBoxOf(int dpi);

// Loads, processes and draws the picture into the preview box; the picture's width in the high
// 16 bits and its height in the low 16 bits, 0 when nothing could be loaded.
DWORD LoadOriginalBitmap(HWND hDlg, PDOCUMENT_UI block, XJ_DEVMODE* devmode, HMODULE hModule,
                         HDC hdc, DWORD* pbVorschauFiltern, DWORD view);

// Draws the magnifier and the picture again.
void ShowZoom(HWND hDlg, HDC hdc, HDC hMemDC, int width, int height, DWORD view, BOOL ownPicture,
              INT zoom);

// Draws the held picture again where it was drawn last, with its frame (a paint that shows no
// magnifier would otherwise leave the box empty).
void ShowOriginalBitmap(HDC hdc, const DOCUMENT_UI& block, int width, int height);

// Releases the picture; nothing when *hMemDC is null. All three are null afterwards.
void FreeOriginalBitmap(HDC* hMemDC, HANDLE* hDIB, HBITMAP* hBitmap);

// The "..." button of the quality view: the user picks an own picture (a page image the renderer
// saved, say) for the preview; on OK it replaces the sample and shows first unprocessed.
void ChooseOwnPicture(HWND hDlg, const DocumentRecords& records);
