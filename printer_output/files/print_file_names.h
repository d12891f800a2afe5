// Names of the files the driver writes beside a job (print-data copy, job log, job trace, debug
// images): the folder they go to, a time stamp, and the folder kept to a number of the driver's
// own files.
#pragma once

#include "platform.h"
#include "settings/records/printer_records.h"

// The fallback names: no folder could be found, the disk is too full (or the name too long).
inline constexpr WCHAR kNoFolderFileName[] = TEXT("C:\\xxx123.prn");
inline constexpr WCHAR kNoSpaceFileName[] = TEXT(" ");
// Short name of a printer whose name cannot be read.
inline constexpr WCHAR kDummyPrinterName[] = TEXT("Dummy-Printer");
// Without an interface record: time-stamped names and a folder of 100 files.
inline constexpr DWORD kDefaultLogFilesCount = 100;
// A "LogFilesCount" below this switches the folder limit off.
inline constexpr DWORD kSmallestLogFilesCount = 10;

// Builds folder\<short printer name>[-DDMMYYYY-hhmmss-mmm][extension] in the caller's buffer
// answer and returns it, so that jobs on several threads never share a name.
// The folder is the record's szLogFilePath when it exists (when it is given but missing, the
// user's log folder, which is then written into the record), else the user's log folder. With
// bLimit 1 and time stamps on, old files of the driver are deleted first (GetFileCountInDirectory).
// The extension is appended unless the name holds it already. *pbSuccess (optional) becomes FALSE
// for the fallback names kNoFolderFileName (no folder) and kNoSpaceFileName (1,024,000,000 bytes
// or less free, or a name that does not fit), and when the folder limit could not be kept.
LPCWSTR GetPrnFileName(HANDLE hPrinter, LPCWSTR extension, LPCWSTR printerName, BOOL bLimit,
                       PRN_INTERFACE* pInterface, BOOL* pbSuccess, WCHAR (&answer)[MAX_PATH]);

// Keeps a folder to limit - 1 of the driver's own time-stamped files (names as GetPrnFileName
// makes them, with the endings the driver writes), so that the next job's file makes the limit:
// the oldest by last-write time go first (of equal times the first by name). Nothing else in the
// folder is counted or deleted, and nothing is deleted with a limit below kSmallestLogFilesCount.
// *pdwCount gets the own files left. FALSE when the folder cannot be listed (count not written)
// or a file cannot be deleted for lack of access or because it is in use (deleting stops there).
BOOL GetFileCountInDirectory(LPCWSTR folder, DWORD limit, DWORD* pdwCount);
