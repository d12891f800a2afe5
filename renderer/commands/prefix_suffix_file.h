// The prefix and suffix command file: a text file of the user's own printer commands in five
// sections, each sent at its point of the job. A section starts behind the line that holds its
// name ("POST_DEVICE", usually written "[POST_DEVICE]") and ends before an empty line or a line
// that holds another section's name; each of its lines goes out framed as one record.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"

// The sections by number.
inline constexpr DWORD kSectionPostDevice = 1;      // job start, after the device parameters
inline constexpr DWORD kSectionPostDocument = 2;    // each page, after the document parameters
inline constexpr DWORD kSectionPostData = 3;        // each page, after its image data
inline constexpr DWORD kSectionPrePrintStart = 4;   // each page, before the print start
inline constexpr DWORD kSectionPostPrintStart = 5;  // end of the document, after its print start

// The job's settings ask for the file: both bits 0x1100 of dwDlgEnable and "PrefixSuffix" not 0.
bool PrePostCommandsWanted(const OEM_OP* pOp);

// Sends the section's lines of "PreSufFilePath" to the spool and every open copy file, each as
// start character, line, end character (and, with comment lines on, the section's marker); a line
// whose record would exceed 259 characters is left out and logged. The result of the last line
// sent; S_OK when the file cannot be opened (logged), which includes a file that is not a regular
// file or is larger than any command file; E_INVALIDARG without the job's settings, for
// a section number outside 1 to 5, or when no line was sent.
HRESULT ReadPrePostCommands(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD dwSection);
