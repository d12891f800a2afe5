// The print-settings page of the document sheet (template 5117): print parameters, print quality,
// colour print and print job, four views behind up to four tab buttons.
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's common-UI block as its parameter, titled
// "Drucken" in the sheet's language. The sheet's answer.
LONG_PTR AddDruckenPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

// The page's dialog procedure.
INT_PTR CALLBACK DruckenProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the visible controls of the view into the private DEVMODE and, with bSave, stores it and
// makes the public DEVMODE the printer's default. 0 when the page holds no unapplied edits, else 1.
BOOL DruckenCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD view, BOOL bApplyActive,
                                 BOOL bSave);
