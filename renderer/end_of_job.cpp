// Placeholder until the job block and END_JOB are built: no job block is ever allocated, so no job
// is open and there is nothing to end.
#include "renderer/end_of_job.h"

HRESULT EndJob(PDEVOBJ, IPrintOemDriverUni*) { return S_OK; }

bool JobStillOpen(const OEMPDEV* pOemPDev) { return pOemPDev != nullptr && pOemPDev->pOp != nullptr; }
