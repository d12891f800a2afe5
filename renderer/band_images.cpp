// Placeholder until the band images are built: bands and lines are refused.
#include "renderer/band_images.h"

HRESULT ImageProcessing(PDEVOBJ, PBYTE, PBITMAPINFOHEADER, DWORD, PIPPARAMS) { return E_NOTIMPL; }

HRESULT FilterGraphicsKlasse(PDEVOBJ, PBYTE, DWORD, IPrintOemDriverUni*) { return E_NOTIMPL; }
