// The page's object list as the job block holds it: the printer objects that the text path made
// (renderer/page/printer_objects.h) wait in the print state's list, in drawing order, until the
// end of the page sends and frees them, or the end of the job frees what no page sent.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"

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

// Frees an object with its record text and object text, and counts them out of the PDEV's live
// objects and heap blocks (a null PDEV counts nothing).
void FreePrnObject(POEMPDEV pOemPDev, PRN_OBJECT* pObject);

// Appends the object at the tail of the page's list.
void AddPrnObject(DRUCKDATEN& print, PRN_OBJECT* pObject);

// Frees the page's list, nodes and texts, and empties it.
void DeletePrnObject(POEMPDEV pOemPDev);
