// Window helpers of the property pages: placing a control at the screen's resolution, item data
// of combo and list box entries found by their string-table text, and the universal driver's own
// option items by DMPUB id.
#pragma once

#include "platform.h"

// Moves and sizes the control of the dialog (96-dpi pixels in the dialog's client coordinates;
// at another resolution all four numbers are scaled by dpi / 96 and rounded with RoundToInt),
// without activating it or changing its z-order. The result of SetWindowPos.
BOOL SetWindowPosEx(HWND hDlg, int controlId, int x, int y, int width, int height);

// Gives the first combo box entry that begins with the text of string stringId (of the page's
// module, pOemCUIPParam->hModule; not case-sensitive) the 16-bit item data. The data, or -1 when
// no entry matches.
INT SetComboItemDataByString(HWND hCombo, UINT stringId, WORD itemData,
                             const OEMCUIPPARAM* pOemCUIPParam);

// The same for a list box; always TRUE.
BOOL SetListItemDataByString(HWND hList, UINT stringId, WORD itemData,
                             const OEMCUIPPARAM* pOemCUIPParam);

// The first of the option items whose DMPubID is dmPubId, or null.
POPTITEM FindDMPubOptItem(POPTITEM pOptItem, DWORD cOptItem, BYTE dmPubId);
