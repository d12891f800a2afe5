// The rendering plug-in's tools of the job flow: the driver's data-file path, its reader of stored
// values, the vector-font range, a wait on the local clock, and the trace dumps of the DEVMODEs.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// The full path of the printer driver's data file (the GPD) into path (260 characters, cut to 259);
// a size query that answers 0 is tried with 9999 bytes. FALSE (path emptied) when the driver
// information cannot be read; a null path is only traced (TRUE).
BOOL GetDriverPathComplete(POEMPDEV pOemPDev, HANDLE hPrinter, LPWSTR path);

// The per-user copy's key of a printer as the settings core builds it (GetUserCopyKey:
// "SOFTWARE\Pell Quorvant GmbH\Driver\<printer>", "...\Driver\<server>\<printer>" for
// "\\server\printer"); an empty or null name gives "SOFTWARE\Pell Quorvant GmbH\Driver" alone.
// FALSE (key emptied) for a name the builder refuses or a key longer than cchKey - 1 characters.
BOOL BuildUserCopyKey(LPCWSTR printerName, LPWSTR key, size_t cchKey);
// The printer data's key "SYSTEM\CurrentControlSet\Control\Print\Printers", a backslash unless
// the name holds one (as "\\server\name" does), the name and "\DodadovIvizuvData". FALSE (key
// emptied) for a null or empty name or a key longer than cchKey - 1 characters.
BOOL BuildPrinterDataKey(LPCWSTR printerName, LPWSTR key, size_t cchKey);

// Sets wVectorFontMin and wVectorFontMax of the job's print data to 1 and 23, then each to the low
// 16 bits of the printer data's "VectorFontMin" and "VectorFontMax" where that can be read. TRUE
// when the maximum was read.
BOOL GetVectorFonts(HANDLE hPrinter, DRUCKDATEN* printData);

// Returns when the given number of milliseconds has passed on the system's tick count, polling it
// in short sleeps (a fixed clock of the simulated system moves with the sleeps).
void WaitMilliseconds(DWORD milliseconds);

namespace uni {

// The stored value valueName from the per-user copy of printerName, else from the printer data
// (through the HKLM key when there is no printer handle), in a buffer of at least minimumSize bytes
// that the caller frees with HeapFree; *pcbSize (optional) the bytes stored. Null when neither can
// be read.
PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, DWORD* pcbSize,
                            DWORD minimumSize);

// Trace dump of the public DEVMODE under a heading that names the caller ("StartJob()"), with the
// paper, form, colour and print fields each marked "valid" or "not used".
void DebugDevmode(LPCWSTR caller, const DEVMODEW* devmode);
// Trace dump of the private record; FALSE (after the error line) for a null or foreign record.
BOOL Dump(const XJ_DEVMODE* devmode);

}  // namespace uni
