// START_JOB: the job block with every setting the job needs, the job's trace file, log and copy
// files, and the job-start commands.
#pragma once

#include "platform.h"
#include "xjpl/xjpl_record.h"

// START_JOB of a PDEVOBJ: allocates the job block and its parts, reads the settings and sends the
// job-start commands. E_FAIL when a block or the page-image heap cannot be had; a failed write of
// the job fails it too (the first failure is returned); else the result of the last command.
HRESULT StartJob(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// Makes a card file name taken from the document name safe: a folder separator, drive colon, wild
// card, control or framing character becomes the framing's neutral character ('_', or '#' or '~'
// where '_' frames the records), and so does a '.' behind a '.' (no parent folder).
void MakeSafeCardName(LPWSTR name, XjplFraming framing);
