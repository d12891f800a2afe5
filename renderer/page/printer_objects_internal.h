// Shared by the printer objects and the object list output: the job an object's records are
// written for, and the writers of the records.
#pragma once

#include <cstddef>

#include "platform.h"
#include "renderer/page/object_record.h"
#include "renderer/page/printer_objects.h"
#include "xjpl/xjpl_record.h"

// The object kinds of a description.
inline constexpr WORD kVectorFontKind = 1;
inline constexpr WORD kDeviceFontKind = 2;
inline constexpr WORD kBarcodeFontKind = 3;

// The job of an object's records; every block they read is there.
struct ObjectJob {
  POEMPDEV pdev;
  OEM_OP* op;
  XJ_DEVMODE* dm;
  XjplFraming framing;
  const char* lineEnd;  // CR LF while the job wants comment lines, else empty
};

// The job of a PDEV and its DEVMODE; false, with an error trace line naming the caller and the
// missing part, when the PDEV, the DEVMODE or a block of the job is missing.
bool ObjectJobOf(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, LPCWSTR caller, ObjectJob& job);

// The printer position of a device position for rotation 0 or 3 (other rotations leave *pptlOut as
// it is): the label's width W less x, and y; or, turned, y and x. In the extended protocol every
// value goes through mm100 with the master unit, in the short protocol they stay dots. Without an
// argument, the job's print state or settings an error trace line names the caller.
void PrinterPositionOf(POEMPDEV pOemPDev, const POINTL* pptlDevice, POINTL* pptlOut,
                       DWORD dwRotation, const XJ_DEVMODE* pDevmode,
                       LONG (*mm100)(LONG value, DWORD dwMasterUnit), LPCWSTR caller);

// Objects are written in the extended protocol when the interface record's bExtendedProtocol is 1.
bool ExtendedProtocolOf(const OEM_OP& op);

// The job-log line of an object whose text held framing characters of the job.
void LogNeutralised(const ObjectJob& job, DWORD field, size_t count);

// Writes a new object's records and sets the node's field, offsets and scanner number; consumes
// the command-font attributes the records use and may change the description's dwRotation. text
// is the node's object text; base the position the records place the object at, atCommand when it
// is the position of the last command entry.
void WriteObjectRecords(ObjectRecord& record, const ObjectJob& job, PRN_OBJECT& node,
                        DESCRIPTION& description, LPCSTR text, POINTL base, bool atCommand,
                        WORD type);

// Writes the field content "BM[n]" with the object's data by the content rules of its kind; for
// barcodes the control-character names, FNC1, the "<#>" marker and the scanner's prefix. A
// *pdwScanNumber of 0 takes the job's next scanner number when the prefix is wanted. The job's
// framing characters in the data are written as NeutralCharacter; returns how many there were.
size_t WriteFieldContent(ObjectRecord& record, const ObjectJob& job, bool barcode, DWORD field,
                         LPCSTR text, DWORD* pdwScanNumber);

// Appends the records behind an object's content (its end character, its AC records and the line
// end) with every AC record numbered field.
void AppendTrailer(ObjectRecord& record, const PRN_OBJECT& object, XjplFraming f, DWORD field);
