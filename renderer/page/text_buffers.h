// The pending texts of the text path and the page's command list. One label text may reach the
// text output in several calls and glyph runs; the font paths collect its pieces in a slot of
// KVBB_BUFFER (device font, vector font, barcode, command font) until the text is finished: the
// slot's text becomes one printer object, or, for command-font text, one entry of the command list
// that is sent at the end of the page. Positions of the command list are printer positions.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"

// The kinds of text handled last (dwCurrentFont).
inline constexpr DWORD kNoFont = 0;
inline constexpr DWORD kDeviceFontText = 1;
inline constexpr DWORD kCommandFontText = 2;
inline constexpr DWORD kVectorFontText = 3;
inline constexpr DWORD kBarcodeFontText = 4;
inline constexpr DWORD kOtherText = 5;

// The characters by which a command or barcode text is ended when the DEVMODE asks for it.
inline constexpr WCHAR kCarriageReturn = 13;
inline constexpr WCHAR kLineFeed = 10;
inline constexpr WCHAR kBlank = u' ';

// The slots of CheckBuffer_VectorBitmap.
inline constexpr DWORD kVectorSlot = 0;
inline constexpr DWORD kDeviceSlot = 1;

// Room of the device-font, vector and command slots; their texts keep at most one byte less.
inline constexpr size_t kSlotSize = 1000;

// A pending text of a slot: its text, its length and what its object is made with.
struct PendingSlot {
  char* text;
  DWORD& size;
  POINTL& position;
  DESCRIPTION& description;
  size_t room;
};

// The device-font slot (kDeviceSlot) or the vector slot (kVectorSlot).
PendingSlot PendingSlotOf(KVBB_BUFFER& kvbb, DWORD dwKind);

// Appends a run's text to a pending text of cbRoom bytes, cut so that the text keeps its closing
// zero; the pending length *pdwSize grows by what the run counts, at most to cbRoom - 1.
void AppendPendingText(char* pszPending, DWORD* pdwSize, size_t cbRoom, LPCSTR pszRun,
                       DWORD dwCounted);

// A pending barcode text of fewer characters makes no object, whichever event finishes it.
inline constexpr DWORD kShortestBarcode = 2;

// Finishes the device-font slot (kDeviceSlot) or the vector slot (kVectorSlot): expands the
// variable fields of the pending text, makes it an object and empties the slot. Nothing when the
// slot is empty or the print state is missing.
void CheckBuffer_VectorBitmap(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, DWORD dwKind);

// Finishes the barcode slot while it holds the barcode text handled last: a text of
// kShortestBarcode characters or more becomes an object in the colour of the text that filled the
// slot (ulPrevTextColor; ulTextColor, the colour of the text being drawn, is kept), a shorter one
// is dropped with a job-log line; the slot is emptied.
void CheckBarcodeBuffer(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode);

// Makes the barcode slot's text an object, or drops a text shorter than kShortestBarcode with a
// job-log line, and empties the slot. Nothing for an empty slot or one without storage.
void EmitBarcodeSlot(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode);

// Moves the pending command text, when it has two characters or more and is the text handled
// last, into the command list with its printer position, and takes its rotation, inverse, base
// point and rotated-layout markers. The entry keeps the colour its text started with; the text
// colour stays. A list that holds its 150 entries takes no more (job log).
void CheckKommandoBuffer(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode);

// Appends one entry to the page's command list: the text with its two closing zero bytes (cut so
// that the list stays below 4000 bytes) and its printer position. FALSE, with a trace and a job-log
// line, when the list already holds its 150 entries: the entry is not stored.
BOOL AppendCommandEntry(OEM_OP& op, LPCSTR pszText, POINTL ptlPrinter);

// Moves the pending command text into the command list as it stands, without reading its markers,
// at its printer position moved by the page's image parts; empties the slot and ends the command
// font's text (dwCurrentFont 0). Used when a new line or a new command begins an entry; needs the
// slots and the page's image parts.
void MovePendingCommand(POEMPDEV pOemPDev, const XJ_DEVMODE* pDevmode);

// A command text starts the page's next entry: the entry gets the colour number of that text (the
// low 16 bits of ulTextColor). Nothing when the list already holds its 150 entries.
void StartCommandEntry(KVBB_BUFFER& kvbb, ULONG ulTextColor);

// The printer position of a command entry for a device position, for rotation 0 or 3 (other
// rotations leave *pptlOut as it is): in 1/100 mm with the extended protocol, in dots without.
void GetPrnObjectPos(POEMPDEV pOemPDev, const POINTL* pptlDevice, POINTL* pptlOut, DWORD dwRotation,
                     const XJ_DEVMODE* pDevmode);

// A length in master units (dots at dwMasterUnit per inch) in 1/100 mm, value x 2540 / master
// unit with a 64-bit product, rounded halves away from zero. A master unit of 0 counts as 300
// (traced).
LONG MasterUnitToMm100_TextOut(LONG value, DWORD dwMasterUnit);

// The largest number DecimalPrefix reads where the C library's atoi would (a 32-bit int).
inline constexpr LONGLONG kMaxDecimalPrefix = 0x7FFFFFFF;

// The number at the start of a text by atoi's rules (white space, one sign, the digits up to the
// first other character), read into 64 bits and clamped to limit, or to its negative with a minus.
LONGLONG DecimalPrefix(LPCSTR text, LONGLONG limit);
