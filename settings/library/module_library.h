// The small library that every driver module holds: the answer to the universal driver's GetInfo
// call, the user's own log folder under My Documents, the test for another user's documents
// folder, and a printer's level-4 information.
#pragma once

#include "platform.h"

// The driver's folder below a user's My Documents, and the log folder below that.
inline constexpr WCHAR kCompanyDriverFolder[] = TEXT("\\Pell Quorvant GmbH\\Driver");
inline constexpr WCHAR kLogFilesFolder[] = TEXT("\\logfiles");

// Objects of this module made with operator new and not yet deleted; counted up after each new
// and down before each delete with InterlockedIncrement and InterlockedDecrement, for the trace
// only. Defined once in the settings library.
extern LONG iNewZaehler;
// Blocks of the process heap and of the C runtime's malloc that this module holds, counted the
// same way for the trace only.
extern LONG iHAllocZaehler;
extern LONG iMAllocZaehler;

// The body of the plug-ins' GetInfo: the signature (OEMGI_GETSIGNATURE) or the version
// (OEMGI_GETVERSION) as a DWORD in pBuffer with S_OK; every other case E_FAIL with the last error
// ERROR_INVALID_PARAMETER, ERROR_INSUFFICIENT_BUFFER (*pcbNeeded 4) or ERROR_NOT_SUPPORTED.
HRESULT hrGetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded);

// Writes the user's log folder, My Documents + kCompanyDriverFolder + kLogFilesFolder, into buffer
// (MAX_PATH wide characters, cut to fit), creating the folders that are missing. "C:\logfiles"
// when My Documents cannot be had; empty for the system account, whose profile lies below
// Windows\system32. Never fails; a folder that cannot be created is not reported.
void GetMyDocDriverDirectory(LPWSTR buffer);

// TRUE when path lies in a documents folder ("Eigene Dateien", "My Documents", "Documents") and is
// neither the user's own log folder nor a leading part of it. Names compare regardless of case.
BOOL IsFremdeEigeneDateien(LPCWSTR path);

// A printer's level-4 information in a new block, or null (bad handle, no memory, failed call).
// The block is allocated as new BYTE[] and counted in iNewZaehler; the caller releases it with
// delete[] reinterpret_cast<BYTE*>(info) and InterlockedDecrement(&iNewZaehler).
PRINTER_INFO_4W* GetPrinterInfo_new(HANDLE hPrinter);
