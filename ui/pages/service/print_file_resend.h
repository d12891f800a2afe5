// Sending a stored print file to the printer again: the user picks the file (starting in the
// folder picked last, which the per-user value "PrintfileDirectory" remembers) and its bytes go
// unchanged to the printer as a RAW job of its own. The file is sent whole or the job is dropped
// and the user is told.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// The document name of the job.
inline constexpr WCHAR kReloadedPrintFileName[] = TEXT("Reloaded Print-File");

// Asks for the file and sends it to printerName's printer of the page parameter. FALSE when the
// user cancelled or the file could not be sent whole (then a message says so).
BOOL SendPrnToPrinterCommand(HWND hDlg, PDEVICE_OPTIONS_UI options, LPCWSTR printerName);

// Sends the next size bytes of the open file as one RAW job, in chunks. A read that ends before
// size bytes or a failing spool call drops the job; TRUE only when every byte was sent.
BOOL SendFileToPrinter(HANDLE hPrinter, HANDLE file, DWORD size);

// The folder the file dialog starts in: "C:\" until a folder is remembered.
void ForgetPrintFileFolderForTesting();
