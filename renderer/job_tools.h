// The rendering plug-in's tools of the job flow: the driver's data-file path, its reader of stored
// values, the vector-font range, a wait on the local clock, and the trace dumps of the DEVMODEs.
#pragma once

#include "platform.h"
#include "renderer/job_block.h"
#include "renderer/oem_pdev.h"
#include "settings/xj_devmode.h"

// The full path of the printer driver's data file (the GPD) into path (260 characters). FALSE
// when the driver information cannot be read.
BOOL GetDriverPathComplete(POEMPDEV pOemPDev, HANDLE hPrinter, LPWSTR path);

// Sets wVectorFontMin and wVectorFontMax of the job's print data. FALSE when they cannot be read.
BOOL GetVectorFonts(HANDLE hPrinter, DRUCKDATEN* printData);

// Returns when the given number of milliseconds has passed on the system's clock.
void WaitMilliseconds(DWORD milliseconds);

namespace uni {

// The stored value valueName from the per-user copy of printerName, else from the printer data
// (through the HKLM key when there is no printer handle), in a buffer of at least minimumSize bytes
// that the caller frees with HeapFree; *pcbSize (optional) the bytes stored. Null when neither can
// be read.
PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, DWORD* pcbSize,
                            DWORD minimumSize);

// Trace dumps of the public DEVMODE and of the private record, in the renderer's trace lines.
void DebugDevmode(const DEVMODEW* devmode);
BOOL Dump(const XJ_DEVMODE* devmode);

}  // namespace uni
