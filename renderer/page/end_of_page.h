// END_PAGE: the page's image, objects and commands sent, and the page's print start.
#pragma once

#include "platform.h"

// END_PAGE of a PDEVOBJ: E_FAIL when the step ends for a missing block or page-image heap;
// otherwise S_OK when the page went out whole, else the first failure of its image, its raster end,
// its objects or the records after them. A page whose image did not go out gets no print start.
HRESULT EndPage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
