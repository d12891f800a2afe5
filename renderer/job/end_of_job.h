// END_JOB: closes, backs up, lists and sends what the job leaves, and frees the job block.
#pragma once

#include "platform.h"
#include "renderer/plugin/oem_pdev.h"

// END_JOB of a PDEVOBJ. Without a service interface (pUniDrv null, as from DisablePDEV) nothing
// reaches the spool.
HRESULT EndJob(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// True while a job block with its settings block is allocated: END_JOB has not come yet.
bool JobStillOpen(const OEMPDEV* pOemPDev);
