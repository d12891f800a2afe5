// The document and page steps of a job: START_DOC (which stands in for a missing START_JOB),
// START_PAGE with the page set-up, and END_DOC with the print order, print start and end cut.
#pragma once

#include "platform.h"

// Each returns E_FAIL when the step ends for a missing block, else S_OK.
HRESULT StartDoc(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
HRESULT StartPage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
HRESULT EndDoc(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
