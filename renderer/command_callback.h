// The command callback: the universal driver's command ids mapped to the job steps and the cursor,
// copies and paper commands.
#pragma once

#include "platform.h"

// *piResult is set to 0 first; the result is the job step's, or E_FAIL for an id that is not supported.
HRESULT CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams, INT* piResult,
                        IPrintOemDriverUni* pUniDrv);
