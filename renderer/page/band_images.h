// Band images: the universal driver's bands collected into the page image (quality mode) or sent
// line by line.
#pragma once

#include "platform.h"
#include "renderer/plugin/oem_pdev.h"

// Collects one band; S_OK or E_FAIL. The colour table is not read.
HRESULT ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER pBitmapInfoHeader,
                        DWORD dwCallbackID, PIPPARAMS pIPParams);

// Sends one raster line; S_OK or E_FAIL.
HRESULT FilterGraphicsKlasse(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen, IPrintOemDriverUni* pUniDrv);

// Frees the page image of the PDEV's job to its heap; pBufStart and dwBufSize stay as they were
// when there is no image or heap, or when the free fails (traced).
void vFreeBuffer(POEMPDEV pOemPDev);
