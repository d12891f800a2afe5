// Placeholder until the page output is built: END_PAGE only finishes the page's pending texts,
// sends its printer objects and frees them; the page image, the commands, the field count and the
// print start are not sent yet.
#include "renderer/page/end_of_page.h"

#include "renderer/job/job_block.h"
#include "renderer/page/object_list.h"
#include "renderer/page/printer_objects.h"
#include "renderer/page/text_buffers.h"

HRESULT EndPage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pDruckDaten == nullptr) return E_FAIL;
  auto* pOemPDev = static_cast<POEMPDEV>(pdevobj->pdevOEM);
  auto* pDevmode = static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM);
  HRESULT hr = S_OK;
  if (const KVBB_BUFFER* kvbb = pOp->pKVBBBuffer) {
    if (kvbb->dwBarcodeSize != 0) CheckBarcodeBuffer(pOemPDev, pDevmode);
    if (kvbb->dwVektorSize != 0) CheckBuffer_VectorBitmap(pOemPDev, pDevmode, kVectorSlot);
    if (kvbb->dwBitmapSize != 0) CheckBuffer_VectorBitmap(pOemPDev, pDevmode, kDeviceSlot);
  }
  if (pOp->pDruckDaten->pObjectList != nullptr) hr = SendObjectList(pdevobj, pUniDrv);
  DeletePrnObject(pOemPDev);
  return hr;
}
