#include "ui/pages/print/print_preview.h"

// Placeholder until the preview's image processing is built: no picture is loaded, so the
// preview box stays empty and nothing is held.
DWORD LoadOriginalBitmap(HWND, PDOCUMENT_UI, XJ_DEVMODE*, HMODULE, HDC, DWORD*, DWORD) { return 0; }

void ShowZoom(HWND, HDC, HDC, int, int, DWORD, BOOL, INT) {}

void FreeOriginalBitmap(HDC* hMemDC, HANDLE* hDIB, HBITMAP* hBitmap) {
  if (hMemDC == nullptr || *hMemDC == nullptr) return;
  DeleteDC(*hMemDC);
  if (hBitmap != nullptr && *hBitmap != nullptr) DeleteObject(*hBitmap);
  *hMemDC = nullptr;
  if (hDIB != nullptr) *hDIB = nullptr;
  if (hBitmap != nullptr) *hBitmap = nullptr;
}
