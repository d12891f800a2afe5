// The own start/stop-character dialog (template 5116): asks for the two characters in
// hexadecimal, refuses unsuitable ones and answers start x 4096 + end, 0 for "Reset" or -1 for
// "Cancel". Its parameter is the printer-interface record, which it reads and never changes.
#pragma once

#include "platform.h"

INT_PTR CALLBACK StartStopZeichenProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
