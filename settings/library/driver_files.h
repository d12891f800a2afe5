// Where the driver's files are and what the driver and model are called: the data file (GPD)
// and its folder, the model name, the help file and the plug-in's own folder under My Documents.
#pragma once

#include "platform.h"

// Writes into path (MAX_PATH characters) a name taken from the printer driver's data file:
//   no flag           the data file's full path
//   bFolderOnly       its folder, without the final backslash
//   bWithDriverName   its folder, a backslash and the printer data value "DriverName" when that
//                     value's first three characters match the value "Model" (regardless of
//                     case), else the full path; without a first ".GPD" and all behind it
//   bNameOnly         "DriverName" under the same condition, else the data file's name without
//                     folder; without ".GPD"; with bGpdName always the data file's name
// The flags are tried in the order bNameOnly, bWithDriverName, bFolderOnly. TRUE when a name was
// written (also the data file's name in place of a "DriverName" that does not match "Model") and
// for a null path; FALSE, with path unchanged, when the driver information cannot be read.
BOOL GetDriverPath(HANDLE hPrinter, LPWSTR path, BOOL bWithDriverName, BOOL bNameOnly,
                   BOOL bFolderOnly, BOOL bGpdName);

// The help file of the language offset (0 German, 20000 Spanish, 30000 French, any other English)
// in the folder of the driver's help file, such as "...\XJDRV-ES-260.CHM", in a new block of
// MAX_PATH characters of the process heap that the caller frees with HeapFree. The block holds an
// empty text when the driver's help file is unknown or has no folder; null when memory is short.
LPWSTR GetHelpFileName_new(HANDLE hPrinter, DWORD languageOffset);

// Writes into path (MAX_PATH characters) the plug-in's folder: My Documents followed by
// "\Pell Quorvant GmbH\Driver" (created with its parents), then "\logfiles" with bWithLogfiles
// (created), then a backslash and the printer's "DriverName" (or its name from GetDriverPath)
// with bWithDriverName. An empty text for the system account or without My Documents. A result
// with the driver name is kept per driver name and flag for the life of the module.
void GetMyDocDriverDirectoryEx(HANDLE hPrinter, LPWSTR path, BOOL bWithDriverName,
                               BOOL bWithLogfiles);

// Forgets the kept folders of GetMyDocDriverDirectoryEx.
void ForgetKeptDriverDirectoriesForTesting();
