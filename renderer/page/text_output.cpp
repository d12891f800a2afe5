// Placeholder until the text output is built: every text goes to the universal driver's own text
// output and so into the page image.
#include "renderer/page/text_output.h"

#include "renderer/plugin/oem_pdev.h"

BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
             RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  const POEMPDEV pOemPDev = OemPDevOf(pso);
  if (pOemPDev == nullptr || pOemPDev->pfnUnidrvTextOut == nullptr) return FALSE;
  return pOemPDev->pfnUnidrvTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                                    pptlOrg, mix);
}
