// The document sheet (printing preferences) and the device sheet (printer properties) of the
// plug-in: at REASON_INIT each prepares its sheet and adds the plug-in's pages in their fixed
// order, chosen by the model's feature masks, the mounted equipment and the interface settings; at
// REASON_DESTROY each frees the state blocks of its sheet.
#pragma once

#include "platform.h"

// The document sheet's answer to the universal driver: S_OK, or E_FAIL (last error
// ERROR_INVALID_PARAMETER) for a record of another version, without the common-UI block of the
// plug-in object, or without the sheet's OEMUIPSPARAM. The sheet's result goes into Result.
HRESULT OEMDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam,
                                  POEMCUIPPARAM pOemCUIPParam);

// The device sheet's answer: S_OK, or E_FAIL (last error ERROR_INVALID_PARAMETER) for a record of
// another version. A sheet whose device options cannot be read shows no plug-in page (Result -1).
HRESULT hrOEMDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam,
                                  POEMCUIPPARAM pOemCUIPParam, IPrintOemDriverUI* pOEMDriverUI);
