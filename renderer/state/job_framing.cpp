/*
 * Picks a job's framing characters from the interface record and model features, and reads back
 * the pair a running job kept.
 */
#include "renderer/state/job_framing.h"

#include "settings/records/feature_bits.h"

XjplFraming FramingOf(const PRN_INTERFACE& iface, const SUPP_FEATURES& features) {
  if (iface.dwSohEtb == 0) return kSohEtbFraming;
  if (iface.dwSohEtb == 1 ||
      (features.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_USERDEF_SOHETB) == 0)
    return kCaretFraming;
  // Only the low byte of each own character counts, e.g. 0x1F03 frames with 0x03.
  return {static_cast<char>(iface.dwOwnSoh & 0xFF), static_cast<char>(iface.dwOwnEtb & 0xFF)};
}

XjplFraming FramingOfJob(const OEM_OP* pOp) {
  if (pOp == nullptr || pOp->pDruckDaten == nullptr) return kSohEtbFraming;
  return {pOp->pDruckDaten->cSoh, pOp->pDruckDaten->cEtb};
}
