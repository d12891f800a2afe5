// The rendering plug-in's PDEV: one per PDEV of the universal driver, made by EnablePDEV and
// deleted by DisablePDEV; and the three drawing calls the plug-in hooks.
#pragma once

#include "platform.h"

struct OEM_OP;

struct OEMPDEV {
  PFN_DrvTextOut pfnUnidrvTextOut;  // the universal driver's own entry points, or null
  PFN_DrvEscape pfnUnidrvEscape;
  PFN_DrvStartDoc pfnUnidrvStartDoc;
  HPALETTE hPalette;     // BGR palette of a 24-bit device, else null
  DWORD cPalColors;      // 256 for a device with more than 2 colours, else 2
  DWORD dwJobId;         // spooler job id of the current document
  DWORD dwLastJobId;     // the last non-zero job id a document of this PDEV had
  OEM_OP* pOp;           // the job block; null outside a job
  HANDLE hOpHeap;        // the heap pOp was taken from
  SHORT iNewZaehler;     // live objects created for this PDEV
  SHORT iHAllocZaehler;  // live heap blocks taken for this PDEV
};
using POEMPDEV = OEMPDEV*;

// The table of hooked drawing calls handed to the universal driver by EnableDriver.
inline constexpr ULONG kHookedCallCount = 3;
extern DRVFN gHookedCalls[kHookedCallCount];

// Creates the PDEV for a device (adjusting its GDIINFO and DEVINFO as the driver needs them) and
// finds the universal driver's own entry points of the hooked calls. E_OUTOFMEMORY when no PDEV
// can be allocated.
HRESULT EnableOemPDev(PDEVOBJ pdevobj, ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo,
                      DEVINFO* pDevInfo, const DRVENABLEDATA* pded, PDEVOEM* pDevOem);

// Ends a job that END_JOB never ended (sending nothing), deletes the palette and the PDEV.
void DisableOemPDev(PDEVOBJ pdevobj);

// The hooks: OEMTextOut hands the text to the text output, the other two call through to the
// universal driver.
BOOL OEMTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                MIX mix);
ULONG OEMEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
BOOL OEMStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId);

// The plug-in's PDEV of a surface, or null.
POEMPDEV OemPDevOf(const SURFOBJ* pso);
