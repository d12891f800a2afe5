// The print-quality preview of the quality and colour-print views: a sample picture, or the
// user's own, processed as the renderer will process the page, fitted into the preview box, and a
// magnifier over the part under the cursor.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/state/state_blocks.h"

// Loads, processes and draws the picture into the preview box; the picture's width in the high
// 16 bits and its height in the low 16 bits, 0 when nothing could be loaded.
DWORD LoadOriginalBitmap(HWND hDlg, PDOCUMENT_UI block, XJ_DEVMODE* devmode, HMODULE hModule,
                         HDC hdc, DWORD* pbVorschauFiltern, DWORD view);

// Draws the magnifier and the picture again.
void ShowZoom(HWND hDlg, HDC hdc, HDC hMemDC, int width, int height, DWORD view, BOOL ownPicture,
              INT zoom);

// Releases the picture; nothing when *hMemDC is null. All three are null afterwards.
void FreeOriginalBitmap(HDC* hMemDC, HANDLE* hDIB, HBITMAP* hBitmap);
