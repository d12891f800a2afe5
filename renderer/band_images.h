// Band images: the universal driver's bands collected into the page image (quality mode) or sent
// line by line.
#pragma once

#include "platform.h"

// Collects one band; S_OK or E_FAIL. The colour table is not read.
HRESULT ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER pBitmapInfoHeader, DWORD dwCallbackID,
                        PIPPARAMS pIPParams);

// Sends one raster line; S_OK or E_FAIL.
HRESULT FilterGraphicsKlasse(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen, IPrintOemDriverUni* pUniDrv);
