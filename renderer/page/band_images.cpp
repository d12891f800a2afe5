// Placeholder until the band images are built: bands and lines are refused. The page image is
// already released here.
#include "renderer/page/band_images.h"

#include "renderer/job/job_block.h"
#include "settings/library/trace_output.h"

HRESULT ImageProcessing(PDEVOBJ, PBYTE, PBITMAPINFOHEADER, DWORD, PIPPARAMS) { return E_NOTIMPL; }

HRESULT FilterGraphicsKlasse(PDEVOBJ, PBYTE, DWORD, IPrintOemDriverUni*) { return E_NOTIMPL; }

void vFreeBuffer(POEMPDEV pOemPDev) {
  if (pOemPDev == nullptr || pOemPDev->pOp == nullptr ||
      pOemPDev->pOp->pBildverarbeitung == nullptr)
    return;
  OEM_OP& op = *pOemPDev->pOp;
  BILDVERARBEITUNG& image = *op.pBildverarbeitung;
  if (image.pBufStart == nullptr || op.hBufferHeap == nullptr) return;
  if (!HeapFree(op.hBufferHeap, 0, image.pBufStart)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "band_images.cpp", "vFreeBuffer() HeapFree ERROR %u \r\n"),
        GetLastError());
    return;
  }
  image.pBufStart = nullptr;
  image.dwBufSize = 0;
}
