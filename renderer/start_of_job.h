// START_JOB: the job block with every setting the job needs, the job's trace file, log and copy
// files, and the job-start commands.
#pragma once

#include "platform.h"

// START_JOB of a PDEVOBJ: allocates the job block and its parts, reads the settings and sends the
// job-start commands. E_FAIL when a block or the page-image heap cannot be had; once the commands
// are being sent, the result of the last command.
HRESULT StartJob(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
