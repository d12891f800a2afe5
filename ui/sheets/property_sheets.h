// The document sheet (printing preferences) and the device sheet (printer properties) of the
// plug-in.
#pragma once

#include "platform.h"

// Placeholders until the sheets and their pages are built: they add no page, free the sheet's
// state block when the sheet is destroyed, and answer every reason with S_OK (a sheet without the
// plug-in's pages still opens with the universal driver's own).
HRESULT OEMDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam,
                                  POEMCUIPPARAM pOemCUIPParam);
HRESULT hrOEMDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam,
                                  POEMCUIPPARAM pOemCUIPParam, IPrintOemDriverUI* pOEMDriverUI);
