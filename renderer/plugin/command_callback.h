// The command callback: the universal driver's command ids mapped to the job steps and the cursor,
// copies and paper commands.
#pragma once

#include "platform.h"

// *piResult is set to 0 first; the result is the job step's, or E_FAIL for an id that is not
// supported.
HRESULT CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                        INT* piResult, IPrintOemDriverUni* pUniDrv);

// The raw line feed of printers without the graphics path: ESC 'B' 0x00 and the dot count as a
// 16-bit little-endian number, sent only while a job block exists and the job has no graphics path.
// The send result, or S_OK when nothing was sent.
HRESULT SendLineFeed(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD dots);
