// Band images: the universal driver's bands collected into the page image of the job block
// (quality mode), or its raster lines sent to the printer one by one (raster-line mode).
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"

struct BILDVERARBEITUNG;

// Collects one band into the page image: below the page collected so far, or in landscape beside
// it. S_OK, or E_FAIL for a band that was not taken. After the page's first band was refused or
// the page buffer could not grow, the page image is lost and the rest of the page's bands are
// refused until the next page starts. The colour table is not read.
HRESULT ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER pBitmapInfoHeader,
                        DWORD dwCallbackID, PIPPARAMS pIPParams);

// The page image was lost while its bands came in: the page has its header but no buffer.
bool PageImageLost(const BILDVERARBEITUNG& image);

// Sends one raster line (1 bits are printed dots) at once into the spool and the first print-data
// copy: a run-length coded ESC 'A' line in compressed transmission, else a D record. S_OK, or
// E_FAIL for a missing block or a failed send.
HRESULT FilterGraphicsKlasse(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen, IPrintOemDriverUni* pUniDrv);

// Grows the page image by dwAdditional bytes (the new bytes zero-filled) and returns its new size.
// 0 when it cannot grow: the page image is then freed and its size and offset are 0.
DWORD bGrowBuffer(POEMPDEV pOemPDev, DWORD dwAdditional);

// Frees the page image of the PDEV's job to its heap; pBufStart and dwBufSize stay as they were
// when there is no image or heap, or when the free fails (traced).
void vFreeBuffer(POEMPDEV pOemPDev);

// Fills the printer palette prgbq from the PDEV's palette: entries 0 to cPalColors - 1 (at most
// 256) take its colours, the last of them white, the others are black. FALSE without prgbq, with no
// colours, or when the palette gives no entries.
BOOL bFillColorTable(PDEVOBJ pdevobj);
