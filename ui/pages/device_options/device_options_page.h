// The device-options page of the document sheet (template 5109): per document, the settings of
// the dispenser, cutter, scanner and applicator, one group at a time behind the switch buttons of
// the active groups.
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's OEMCUIPPARAM as its parameter, titled
// "Device Options". The sheet's answer.
LONG_PTR AddDeviceOptionenPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

INT_PTR CALLBACK DeviceOptionsProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the controls of the group (1 to 4) into the sheet's private DEVMODE when the group's
// device is mounted, the scanner's mode also into the label-design application's record (stored
// there only with bSave); with bSave stores the DEVMODE (the printer's and the user's) and tells
// the sheet that the page holds no unapplied edits. 1.
BOOL DOCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                            BOOL bSave);
