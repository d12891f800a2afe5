// The engine calls of the text path: enumerating a string object's glyph positions and reading a
// font object's metrics. Objects the engine did not make are rejected (see gdi_internal.h).
#include "gdi/gdi_internal.h"

void STROBJ_vEnumStart(STROBJ* pstro) { xj::gdi::RestartEnumeration(pstro); }

BOOL STROBJ_bEnumPositionsOnly(STROBJ* pstro, ULONG* pc, GLYPHPOS** ppgpos) {
  if (pc != nullptr) *pc = 0;
  if (ppgpos != nullptr) *ppgpos = nullptr;
  xj::gdi::GlyphRun run;
  if (pc == nullptr || ppgpos == nullptr || !xj::gdi::NextGlyphRun(pstro, run)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return DDI_ERROR;
  }
  *pc = run.count;
  *ppgpos = run.positions;
  return run.more ? TRUE : FALSE;
}

IFIMETRICS* FONTOBJ_pifi(FONTOBJ* pfo) {
  IFIMETRICS* metrics = xj::gdi::MetricsOf(pfo);
  if (metrics == nullptr) SetLastError(ERROR_INVALID_PARAMETER);
  return metrics;
}
