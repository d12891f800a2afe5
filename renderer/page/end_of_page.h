// END_PAGE: the page's image, objects and commands sent, and the page's print start.
#pragma once

#include "platform.h"

// END_PAGE of a PDEVOBJ: E_FAIL when the step ends for a missing block, else the result of the last
// command sent.
HRESULT EndPage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
