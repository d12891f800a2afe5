// END_JOB: closes, backs up, lists and sends what the job leaves, and frees the job block.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"

// END_JOB of a PDEVOBJ. Without a service interface (pUniDrv null, as from DisablePDEV) nothing
// reaches the spool. E_FAIL without the job block or with a part of it missing; the job's first
// failed write when one failed; else the result of the last command sent (S_OK when none was).
HRESULT EndJob(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// True while a job block with its settings block is allocated: END_JOB has not come yet.
bool JobStillOpen(const OEMPDEV* pOemPDev);
