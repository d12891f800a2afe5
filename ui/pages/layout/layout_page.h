// The layout and size page of the document sheet (template 5115): how the label lies on the
// material (layout group) and which paper form and label size the job uses (size group).
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's common-UI block as its parameter. Its
// title: "Layout" for the label-design application, "Layout - Size" for a model that can rotate,
// mirror or align and has device options, else "Size". The sheet's answer.
LONG_PTR AddLayoutPage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

// The page's dialog procedure.
INT_PTR CALLBACK LayoutProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Reads the shown group into the sheet's DEVMODEs and, with bSave, stores them with the form
// values. 0 when the page holds no unapplied edits (nothing read), else 1.
BOOL LayoutCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD group, BOOL bApplyActive,
                                BOOL bSave);
