// The material and multi-track page of the document sheet (template 5114): the label material of
// the job (label type, gap, material, document printing) and multi-track printing.
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's OEMCUIPPARAM as its parameter; titled
// "Material - Column Printing" when the model prints several tracks (and the label-design
// application's flag is off), else "Material". The sheet's answer.
LONG_PTR AddLabelPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

INT_PTR CALLBACK LabelProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the shown group into the sheet's private DEVMODE and, with bSave, stores it (the
// printer's DEVMODE and the user's). 0 when the page holds no edits, else 1.
BOOL LabelCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                               BOOL bSave);

// Shows the group (with bInitAnzeigeMode the first, the material group); the group shown.
DWORD LabelEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bInitAnzeigeMode);
