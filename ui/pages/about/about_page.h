// The about page, the last page of both sheets (template 5101): the driver's version with the
// build time of the plug-in file, the installed package's version where it differs, the printer's
// model and port, the operating system, the maker's rights line and web address, and the pictures
// of the model and of the maker. It has no groups, no switch buttons and no settings.
#pragma once

#include "platform.h"
#include "ui/sheets/page_framework.h"

// Adds the page to its sheet, titled "Info", with the sheet's parameter (the common-UI block on
// the document sheet, DEVICE_OPTIONS_UI on the device sheet), from which the page takes the
// printer and the language. The sheet's answer.
LONG_PTR AddInfoAboutPage(PPROPSHEETUI_INFO info, PageSheetKind sheet, LPARAM pageParam,
                          BOOL showHelpButton);

// The page's dialog procedures on the document sheet and on the device sheet; the sheet decides
// where the pictures stand.
INT_PTR CALLBACK InfoAboutDocumentProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK InfoAboutDeviceProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
