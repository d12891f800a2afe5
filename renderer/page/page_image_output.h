// The page image at the end of a page on the quality path: turned into the printer's one bit per
// dot (with the ribbon-colour part split off on a colour printer), kept as BMP or JPEG files where
// the job asks for them, and sent as PCX or raster records.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"

// The page image is processed: the quality path, a page image of some depth, no external data file
// in its place (dwExternalFile 0 or 1), and a page that fits the printable area in one of the two
// orientations.
bool PageImageWanted(const OEM_OP& op, const XJ_DEVMODE& dm);

// Processes and sends the page image, then frees it and clears its headers for the next page.
// S_OK; E_FAIL for a page whose image was left out; the failed write's result for one whose image
// did not reach the spool whole. A page whose image was lost goes to DropLostPageImage instead.
[[nodiscard]] HRESULT SendPageImage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op,
                                    XJ_DEVMODE& dm);

// A page whose image was lost while its bands came in: its headers are cleared for the next page,
// and the result is E_FAIL.
HRESULT DropLostPageImage(OEM_OP& op);
