// The mounted-options page of the device sheet (template 5119): which optional equipment is
// mounted on the printer (dispenser, cutter, scanner, applicator), the print module's side and
// type, or the partner module's sending mode; one group, chosen by the model's device options.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Adds the page to the device sheet with the sheet's DEVICE_OPTIONS_UI as its parameter, titled
// "Device Options". The sheet's answer.
LONG_PTR AddOptionenPage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options, BOOL showHelpButton);

INT_PTR CALLBACK AusstattungProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
