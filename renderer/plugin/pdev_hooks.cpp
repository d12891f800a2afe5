#include "renderer/plugin/pdev_hooks.h"

#include <cstring>

#include "renderer/job/end_of_job.h"
#include "renderer/page/text_output.h"
#include "renderer/readers/renderer_devmode.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"

DRVFN gHookedCalls[kHookedCallCount] = {
    {INDEX_DrvTextOut, reinterpret_cast<PFN>(&OEMTextOut)},
    {INDEX_DrvEscape, reinterpret_cast<PFN>(&OEMEscape)},
    {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&OEMStartDoc)},
};

namespace {

// The universal driver's entry point for a function index, or null when its table lacks it.
PFN FindUnidrvEntry(const DRVENABLEDATA* pded, ULONG index) {
  if (pded == nullptr || pded->pdrvfn == nullptr) return nullptr;
  for (ULONG i = 0; i < pded->c; ++i) {
    if (pded->pdrvfn[i].iFunc == index) return pded->pdrvfn[i].pfn;
  }
  return nullptr;
}

// A colour device gets a 256-colour palette count; a 24-bit one also a BGR palette, and the engine
// rasterises fonts for it. With the DEVMODE's internal bitmap fonts no device fonts are offered.
void AdjustColourDevice(POEMPDEV pOemPDev, PDEVOBJ pdevobj, ULONG cjDevInfo, DEVINFO* pDevInfo,
                        const GDIINFO* pGdiInfo) {
  DEVINFO devInfo{};
  const size_t devInfoBytes = cjDevInfo < sizeof(DEVINFO) ? cjDevInfo : sizeof(DEVINFO);
  if (pDevInfo != nullptr) std::memcpy(&devInfo, pDevInfo, devInfoBytes);
  const auto* pDevmode = static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
  if (pDevInfo != nullptr && pDevmode != nullptr && pDevmode->bUseInternalBMP == 1)
    devInfo.cFonts = 0;
  pOemPDev->cPalColors = 256;
  if (pGdiInfo->cBitsPixel == 24) {
    devInfo.iDitherFormat |= BMF_24BPP;
    devInfo.flGraphicsCaps |= GCAPS_FONT_RASTERIZER;
    pOemPDev->hPalette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    devInfo.hpalDefault = pOemPDev->hPalette;
  }
  if (cjDevInfo > 0 && pDevInfo != nullptr) std::memcpy(pDevInfo, &devInfo, devInfoBytes);
}

}  // namespace

HRESULT EnableOemPDev(PDEVOBJ pdevobj, ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo,
                      DEVINFO* pDevInfo, const DRVENABLEDATA* pded, PDEVOEM* pDevOem) {
  if (pDevOem == nullptr || pdevobj == nullptr) return E_INVALIDARG;
  *pDevOem = nullptr;
  auto* pOemPDev =
      static_cast<POEMPDEV>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(OEMPDEV)));
  if (pOemPDev == nullptr) {
    DebugPrintW(TEXT("ERROR UNI(XjDrvUni.cpp):  EnablePDEV() OEMPDEV Alloc ERROR \r\n"));
    return E_OUTOFMEMORY;
  }
  const bool colourDevice =
      pGdiInfo != nullptr && cjGdiInfo >= sizeof(GDIINFO) && pGdiInfo->ulNumColors > 2;
  if (colourDevice) {
    AdjustColourDevice(pOemPDev, pdevobj, cjDevInfo, pDevInfo, pGdiInfo);
  } else {
    pOemPDev->cPalColors = 2;
  }
  pOemPDev->pfnUnidrvTextOut =
      reinterpret_cast<PFN_DrvTextOut>(FindUnidrvEntry(pded, gHookedCalls[0].iFunc));
  pOemPDev->pfnUnidrvEscape =
      reinterpret_cast<PFN_DrvEscape>(FindUnidrvEntry(pded, gHookedCalls[1].iFunc));
  pOemPDev->pfnUnidrvStartDoc =
      reinterpret_cast<PFN_DrvStartDoc>(FindUnidrvEntry(pded, gHookedCalls[2].iFunc));
  *pDevOem = pOemPDev;
  return S_OK;
}

void DisableOemPDev(PDEVOBJ pdevobj) {
  if (pdevobj == nullptr) return;
  auto* pOemPDev = static_cast<POEMPDEV>(pdevobj->pdevOEM);
  if (pOemPDev != nullptr) {
    // A job whose END_JOB never came is ended here: files are written and freed, nothing is
    // spooled. What is left of a job whose settings block could not be had is only freed.
    if (JobStillOpen(pOemPDev)) {
      EndJob(pdevobj, nullptr);
    } else if (pOemPDev->pOp != nullptr) {
      ReleaseJobBlock(pOemPDev);
    }
    if (pOemPDev->hPalette != nullptr) {
      EngDeletePalette(pOemPDev->hPalette);
      pOemPDev->hPalette = nullptr;
    }
    HeapFree(GetProcessHeap(), 0, pOemPDev);
    pdevobj->pdevOEM = nullptr;
  }
  uni::ResetDevmodeCache();
}

BOOL OEMTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                MIX mix) {
  if (OemPDevOf(pso) == nullptr) {
    DebugPrintW(TEXT("ERROR UNI(XjDrvUni.cpp):  OEMTextOut() pOemPDev ERROR \r\n"));
    return FALSE;
  }
  return TextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque, pptlOrg, mix);
}

ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  const POEMPDEV pOemPDev = OemPDevOf(pso);
  if (pOemPDev == nullptr || pOemPDev->pfnUnidrvEscape == nullptr) {
    DebugPrintW(TEXT("ERROR UNI(XjDrvUni.cpp):  OEMEscape() pOemPDev ERROR \r\n"));
    return 0;
  }
  return pOemPDev->pfnUnidrvEscape(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}

BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  DebugPrintW(TEXT("UNI(XjDrvUni.cpp):  OEMStartDoc() dwJobId %lu \r\n"), dwJobId);
  const POEMPDEV pOemPDev = OemPDevOf(pso);
  if (pOemPDev == nullptr || pOemPDev->pfnUnidrvStartDoc == nullptr) {
    DebugPrintW(TEXT("ERROR UNI(XjDrvUni.cpp):  OEMStartDoc() pOemPDev ERROR \r\n"));
    return FALSE;
  }
  // Some documents of a job come without an id: they belong to the job of the last one.
  if (dwJobId != 0) pOemPDev->dwLastJobId = dwJobId;
  pOemPDev->dwJobId = pOemPDev->dwLastJobId;
  return pOemPDev->pfnUnidrvStartDoc(pso, pwszDocName, dwJobId);
}
