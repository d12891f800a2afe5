// The job parameters of the job start: the job name taken from the spooler's job, the announcement
// of own framing characters, the start of a multi-page job, the deletion of the print memory, the
// job name record, the device parameters and the "[POST_DEVICE]" section of the prefix and suffix
// command file.
//
// The job name is the spooler's document name without its extension, its last eight characters
// ("SendJobName" 0) or its first eight (1), with blanks, '[', tabs and '-' written as '_'. A
// control byte or a framing character of the job never stands in it, so that it cannot end its
// record early: each becomes '_', or '#' where '_' frames the records, or '~' where both do.
#pragma once

#include "platform.h"

// Runs the job parameters of a job whose settings block exists. The job name (and the document's
// name and page count) are determined first and kept in the job block; with bNameOnly nothing is
// sent and the result is S_OK. Otherwise the first failed send's result, else the last send's
// (S_OK when nothing was sent); S_FALSE without the plug-in's PDEV, E_FAIL without the job's
// settings.
HRESULT SendParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, BOOL bNameOnly);
