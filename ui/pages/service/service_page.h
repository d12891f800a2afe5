// The service page of the device sheet (template 5103): resetting, exporting and importing the
// driver's settings, the printer commands, the language of the driver's dialogs and the settings
// files of the automatic import; the language and the files are stored on Apply.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Adds the page to the device sheet with the sheet's DEVICE_OPTIONS_UI as its parameter, titled
// "Service". The sheet's answer.
LONG_PTR AddServicePage(PPROPSHEETUI_INFO info, PDEVICE_OPTIONS_UI options, BOOL showHelpButton);

INT_PTR CALLBACK ServiceProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
