// Pictures of the property pages: bitmap resources drawn at the screen's resolution, and the
// picture of the printer's model family from the picture libraries in the driver folder.
#pragma once

#include "platform.h"

// Draws the bitmap resource bitmapId of the module at (x, y) of the DC, stretched in HALFTONE
// mode. At 96, 120, 144, 168 and 192 dpi the size is multiplied by dpi / 96 with bFullSize, else
// by dpi / 144; at any other resolution it stays. A missing bitmap is traced and nothing is drawn.
// Always TRUE.
BOOL LoadOwnBitmap(HMODULE hModule, HDC hdc, UINT bitmapId, int x, int y, BOOL bFullSize);

// Draws at (x, y), by LoadOwnBitmap without bFullSize, the picture of the printer's model family
// (the first model-name fragment that the driver's name holds picks it), or with bFixedPicture the
// maker's picture. The picture comes from "XJDRVICO.DLL" or, for older models, "XJDRVICOOLD.DLL"
// in the folder of the driver's data file, loaded as a data file for this drawing only. FALSE,
// traced and with nothing drawn, when the library cannot be loaded.
BOOL LoadPrinterBitmapFromDLL(HANDLE hPrinter, HDC hdc, int x, int y, BOOL bFixedPicture);

// The id of the picture of a model name (the driver's name-only name).
UINT PictureIdOfModelForTesting(LPCWSTR modelName);
