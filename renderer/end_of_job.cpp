// Placeholder until END_JOB is built: it only releases the job block, so that a job that ends
// leaves nothing behind.
#include "renderer/end_of_job.h"

#include "renderer/job_block.h"

HRESULT EndJob(PDEVOBJ pdevobj, IPrintOemDriverUni*) {
  if (pdevobj == nullptr || pdevobj->pdevOEM == nullptr) return E_FAIL;
  auto* pOemPDev = static_cast<POEMPDEV>(pdevobj->pdevOEM);
  if (pOemPDev->pOp == nullptr) return E_FAIL;
  ReleaseJobBlock(pOemPDev);
  return S_OK;
}

bool JobStillOpen(const OEMPDEV* pOemPDev) {
  return pOemPDev != nullptr && pOemPDev->pOp != nullptr && pOemPDev->pOp->pTreiberstrukturen != nullptr;
}
