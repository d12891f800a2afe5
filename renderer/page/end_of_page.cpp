// Placeholder until the page output is built: END_PAGE sends nothing and succeeds.
#include "renderer/page/end_of_page.h"

HRESULT EndPage(PDEVOBJ, IPrintOemDriverUni*) { return S_OK; }
