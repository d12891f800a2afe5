// The PDEV's entry points: EnablePDEV's and DisablePDEV's work on the plug-in's PDEV, and the three
// drawing calls the plug-in hooks.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"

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
