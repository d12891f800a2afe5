// Printer objects: a finished text of the text path in a printer, vector or barcode font becomes
// one object of the page, the framed records that make the printer draw the text or barcode
// itself. The extended protocol writes a field definition AM[n] (positions in 1/100 mm), a field
// content BM[n] and extra records AC[n]; the short protocol writes records AB, B and C with
// positions in dots, at most 99 objects a page. The page's objects are kept in drawing order in
// the print state's object list until the end of the page sends and frees them.
#pragma once

#include "platform.h"
#include "renderer/job/job_block.h"
#include "settings/devmode/xj_devmode.h"

// Image-part entry of an object whose text has no entry of its own.
inline constexpr DWORD kNoImagePart = 0xFFFFFFFF;

// One object of the page's list. The list owns the node, its record text and its object text.
struct PRN_OBJECT {
  PRN_OBJECT* pNext;   // null at the tail
  char* pszSendData;   // the object's records, zero-terminated
  DWORD bColorObject;  // printed by the second (colour) head
  // What the output of a page in image parts needs to rebuild the records.
  DWORD cbSendData;    // length of pszSendData
  DWORD dwField;       // the field number of its records; 0 when it has none (direct output)
  DWORD bColorSeries;  // numbered in the colour series of a job split over two printers
  DWORD iImagePart;    // its entry of the page's image-part table, or kNoImagePart
  // Offsets into pszSendData of an extended-protocol field; all 0 for other objects: the field
  // definition's parameters (behind "AM[n]Y;X;0;type;"), the field content ("BM[n]") and what
  // follows the content's data (its end character, the AC records and the line end).
  DWORD cbParameters;
  DWORD cbContent;
  DWORD cbTrailer;
  LONG lFieldY;  // Y, X and type as the field definition writes them
  DWORD dwFieldX;
  WORD wFieldType;
  WORD wFontKind;      // the description's kind: 3 is a barcode
  DWORD dwScanNumber;  // the scanner number its content carries, 0 for none
  char* pszText;       // the object's text as its content was made from it
};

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

// Appends the object at the tail of the page's list.
void AddPrnObject(DRUCKDATEN& print, PRN_OBJECT* pObject);

// Frees the page's list, nodes and texts, and empties it.
void DeletePrnObject(POEMPDEV pOemPDev);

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
