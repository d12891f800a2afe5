// The font page of the document sheet (template 5107): how text in printer faces is sent (code
// page, vector and bitmap fonts), the texts of the printer's variable fields, the command-font
// shortcuts and the substitute faces of Unicode text.
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's OEMCUIPPARAM as its parameter. The
// sheet's answer.
LONG_PTR AddFontInfoPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

INT_PTR CALLBACK FontInfoProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the shown group into the sheet's private DEVMODE and, with bSave, stores it (the
// printer's DEVMODE and the user's). 0 when the page holds no edits, else 1.
BOOL VariablenCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                                   BOOL bSave);

// Shows the group (with bInitAnzeigeMode the first, the interface group); the group shown.
DWORD FontEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bInitAnzeigeMode);
