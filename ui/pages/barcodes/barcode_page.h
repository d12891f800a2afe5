// The barcode page of the document sheet (template 5113): how the TrueType barcode faces of 1D and
// 2D symbologies are printed, general barcode corrections, and the barcodes that a document writes
// in the command font for the printer to draw.
#pragma once

#include "platform.h"

// Adds the page to the document sheet with the sheet's OEMCUIPPARAM as its parameter. The
// sheet's answer.
LONG_PTR AddBarcodePage(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, BOOL showHelpButton);

INT_PTR CALLBACK BarcodeProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the mode (with bInitAnzeigeMode the first, the 1D codes); the mode shown.
DWORD BarcodeEnableSchalter(HWND hDlg, LPARAM pageParam, DWORD mode, BOOL bInitAnzeigeMode);

// With a private DEVMODE, reads the shown mode back into it or the sheet's barcode tables and,
// with bSave, stores the DEVMODE and both tables. 0 when the page holds no edits.
BOOL BarcodeCheckAndSaveSettings(HWND hDlg, LPARAM pageParam, DWORD mode, BOOL bApplyActive,
                                 BOOL bSave);
