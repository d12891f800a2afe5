// Placeholder, the smallest that builds: the command-font and vector-font tests of the printer
// faces, with the names and signatures of ui/pages/printer_faces.h, which replaces this file.
#pragma once

#include "platform.h"

// Sets *pbXJPLgefunden to 1 when the command font is installed; otherwise leaves it.
void TestCommandFont(HWND hDlg, DWORD* pbXJPLgefunden);
// The number of vector fonts found (0: the page disables its vector-font choices).
INT TestVectorFonts(HWND hDlg, HANDLE hPrinter);
