// The automatic settings import: a command-font line holding "<$1>" to "<$5>" sends the material,
// label-size and device-parameter commands of one of the five settings files named in the printer's
// "XMLDocSetFiles", as if those settings were the job's, without changing the job's DEVMODE or
// stored settings. The file is read by the import's own reader, never through the module reader
// that the job's other steps share.
#pragma once

#include <mutex>

#include "platform.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// Sends the commands of the settings file that the line's first marker names. Sends nothing, with
// a job-log line, when the path is empty, too long or unreadable, or the import's reader is busy
// with another job.
void SendCommands_AutoImport(PDEVOBJ pdevobj, POEMPDEV pOemPDev, IPrintOemDriverUni* pUniDrv,
                             LPCSTR pszLine);

// The label type and material of the imported DEVMODE. E_INVALIDARG without a DEVMODE or for a job
// that sends no parameters; else the last send's result.
HRESULT SendMaterial_AutoImport(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode);

// Gap, alignment, columns, offsets, speed and contrast of the imported DEVMODE (the job's own
// without one). E_FAIL without the PDEV or any DEVMODE, or when the contrast fails.
HRESULT SendLabelSize_AutoImport(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode);

// The import's reader: a test holds it from another thread to find the import busy.
std::mutex& AutoImportReaderForTesting();
