// The rendering plug-in's PDEV: one per PDEV of the universal driver, made by EnablePDEV and
// deleted by DisablePDEV (renderer/plugin/pdev_hooks.h). It holds the job block while a job runs.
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

// The plug-in's PDEV of a surface, or null.
inline POEMPDEV OemPDevOf(const SURFOBJ* pso) {
  if (pso == nullptr || pso->dhpdev == nullptr) return nullptr;
  return static_cast<POEMPDEV>(reinterpret_cast<PDEVOBJ>(pso->dhpdev)->pdevOEM);
}
