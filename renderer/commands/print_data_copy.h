// The print-data copy: the copy files that the send path fills beside the spool, the header
// comment lines at the start of a job, and the tools that send a file's bytes: an external data
// file into the job, and a stored copy to a printer as a job of its own.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"

// The copy's endings behind the job's base name, without and with the colour split.
inline constexpr WCHAR kCopyEnding[] = TEXT(".prn");
inline constexpr WCHAR kBlackCopyEnding[] = TEXT("_bw.prn");
inline constexpr WCHAR kColourCopyEnding[] = TEXT("_col.prn");
// The rendering plug-in's own file beside the data file, whose time stamps the version text.
inline constexpr WCHAR kRendererFileName[] = TEXT("XJDRVUNI-260.DLL");
// The document name of a copy sent to a printer again.
inline constexpr WCHAR kReloadedDocumentName[] = TEXT("Reloaded Print-File");

// Creates the job's copy file wcPrnFileName + kCopyEnding (with bSplit 1: + kBlackCopyEnding into
// hPrnFile and + kColourCopyEnding into hPrnFile2), truncating existing files, after closing the
// copy files that are open; with bPrnFileNew set an existing file is left as it is and not opened.
// A name of 4 characters or fewer (an empty base name) creates nothing. bPrnFileCreated records
// whether hPrnFile was created. With the job log on, the log names the last file (and a file that
// was not overwritten). TRUE when hPrnFile is open afterwards; FALSE, traced, otherwise and without
// the job's names block.
BOOL OpenPrnFile(BOOL bSplit, POEMPDEV pOemPDev);

// Sends the header comment lines, whether or not the job wants comment lines: the local time,
// the driver's provider, the printer, the plug-in's version (with the rendering plug-in's file
// time when comment lines are on; kept in szPluginVersion for the job log) and the operating
// system. A line that cannot be built or is too long is left out.
void SendHeader(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// Sends the job's external data file (szExternalFilePath) unchanged into the spool and the first
// copy file. FALSE for a path of fewer than 5 characters, a file that cannot be read (among them
// one that is not a regular file, or larger than any label's print data) or a failed send; an
// empty file sends nothing and is TRUE.
BOOL SendFileContentToPrinter(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// Sends a stored copy file to the named printer as a RAW job of its own, kReloadedDocumentName,
// in one write. TRUE only when every byte was written and the document ended; every failing step
// is traced with its error.
BOOL SendPrnFileToPrinter(POEMPDEV pOemPDev, LPCWSTR path, LPCWSTR printerName);
