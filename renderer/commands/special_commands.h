// The page's collected command-font commands and special commands, sent at the end of the page.
#pragma once

#include "platform.h"

// Sends the page's command list and the command-font text waiting in the job block.
HRESULT SendCommands(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);
