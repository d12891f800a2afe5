// The plug-in's answer to the universal driver's common items: which of the driver's own items are
// hidden or disabled, the set-up of each sheet (dialog trace, per-user copy, language, state
// block), the callback for the remaining items of the document sheet, and the form selection.
#pragma once

#include "platform.h"
#include "ui/resource_ids.h"
#include "ui/state/state_blocks.h"

// Text id of the error box shown when no state block could be made (German, no language offset).
inline constexpr UINT kStateBlockErrorText = IDS_STATE_BLOCK_ERROR;

// Called twice per sheet: a counting call (pOEMOptItems null) and a filling call. S_OK, or E_FAIL
// for another mode (last error ERROR_INVALID_PARAMETER) or when no state block could be made.
HRESULT hrOEMCommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam,
                          IPrintOemDriverUI* pOEMDriverUI);

// The callback of the document sheet's remaining items: CPSUICB_ACTION_REINIT_ITEMS when an item
// must be shown anew, else CPSUICB_ACTION_NONE.
LONG APIENTRY CUIPDocumentCallback(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pOemCUIPParam);

// Selects the option named formName in the driver's form item and copies the name into the public
// DEVMODE's dmFormName (at most 31 characters, always terminated). 1 when selected or when no
// option has that name (nothing changed), 0 when the driver refused the update.
DWORD ChangeForm(POPTITEM formItem, POEMCUIPPARAM pOemCUIPParam, PDOCUMENT_UI block,
                 LPCWSTR formName);

// Reads the printer's stored "PrinterInterface" record over record (at most its size; the texts
// ended inside their fields); record stays as it was when nothing is stored.
void ReadPrinterInterface(POEMCUIPPARAM param, PRN_INTERFACE& record);

// The language index of a sheet: the system's when dwSprachModus is 0, else dwSprache.
DWORD SheetLanguage(const PRN_INTERFACE& printerInterface);
