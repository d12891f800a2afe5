// The print-module page of the document sheet (template 5110): the parameters of the print
// engine's i-type or c-type print module, one group, and the partner module's switch.
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's OEMCUIPPARAM as its parameter, titled
// "Device Options". The sheet's answer.
LONG_PTR AddRZTOptionenPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

INT_PTR CALLBACK RZTOptionenProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
