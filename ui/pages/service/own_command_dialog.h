// The own-command dialog (template 5106): the user types one command, which is sent verbatim
// between the framing characters as a job of its own. The last command typed is kept for the
// life of the process and proposed the next time.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// The dialog's procedure; its parameter is the sheet's OEMCUIPPARAM block. Ends with IDOK (the
// typed text kept as the last command) or IDCANCEL.
INT_PTR CALLBACK SendCommandProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Opens the dialog over the page and, when the user chose "Transmit", sends the typed command.
// TRUE when a command was sent.
BOOL SendOwnCommand(HWND hDlg, PDEVICE_OPTIONS_UI options);

// Forgets the last command typed.
void ForgetOwnCommandForTesting();
