// Printer objects: a finished text of the text path in a printer, vector or barcode font becomes
// one object of the page, the framed records that make the printer draw the text or barcode
// itself. The extended protocol writes a field definition AM[n] (positions in 1/100 mm), a field
// content BM[n] and extra records AC[n]; the short protocol writes records AB, B and C with
// positions in dots, at most 99 objects a page. The page's objects are kept in drawing order in
// the print state's object list (renderer/state/page_objects.h) until the end of the page sends
// and frees them.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/page_objects.h"
#include "settings/devmode/xj_devmode.h"

// Makes the object of a finished text and appends it to the page's list. A text of exactly one
// blank makes none. The text is converted in place into the printer character set of the DEVMODE's
// wCodepage (printers without Unicode fonts); a code page without a table is sent unconverted and
// logged. The text is recorded in the page's image-part table. TRUE, also when no object resulted
// (a missing block, the short protocol's 100th object, a position of (0, 0), a record that could
// not be built).
BOOL DrawGlyphs(POEMPDEV pOemPDev, LPSTR pszText, const POINTL* pptlPos, DESCRIPTION* pDescription,
                XJ_DEVMODE* pDevmode);

// The object of a text with its records, not yet in the list and not yet counted; null, with a
// trace line, when an argument or block is missing, memory is short, the printer position is
// (0, 0), or the records cannot be built (also logged). The description's dwRotation may change.
PRN_OBJECT* CreatePrnObject(POEMPDEV pOemPDev, DESCRIPTION* pDescription, LPSTR pszText,
                            const POINTL* pptlPos, XJ_DEVMODE* pDevmode);

// The object type of a description: 4 (6 inverse) for vector text, 1 (2 inverse) for device text,
// the barcode number (31 for 101) for barcodes, 0 otherwise. Inverse vector text also follows a
// pending inverse attribute *pdwInvers, which it consumes.
WORD GetPrnObjectType(const DESCRIPTION& description, DWORD* pdwInvers);

// The printer position of a device position, for rotation 0 or 3 (other rotations leave *pptlOut
// as it is): in 1/100 mm with the extended protocol, in dots without. Needs the job's print state
// and settings.
void GetPrintObjectPos(POEMPDEV pOemPDev, const POINTL* pptlDevice, POINTL* pptlOut,
                       DWORD dwRotation, const XJ_DEVMODE* pDevmode);

// A length in master units (dots at dwMasterUnit per inch) in 1/100 mm: the 32-bit product
// value x 2540 divided in floating point and rounded halves away from zero. A master unit of 0
// counts as 300 (traced).
LONG MasterUnitToMm100(LONG value, DWORD dwMasterUnit);

// Rounds halves away from zero.
LONG Round(double value);
