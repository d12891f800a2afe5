// Device fonts: text in one of the printer's resident fonts becomes a printer text object. The
// glyph runs of a text are walked one by one, each with its position and rotation; a run is made an
// object at once or collected in the device-font slot, so that a text that arrives in pieces
// becomes one object. Also the rotation and cell of a glyph run and the image-part record of a run,
// which the vector and barcode paths use in the same way.
#pragma once

#include "platform.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/state/job_block.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"

// A rotation that cannot be told from a glyph run.
inline constexpr INT kNoRotation = -1;

// The printer's font number of a device font's face index (iFace, 1-based as in the GPD's font
// list); 23 for an index outside the list.
WORD PrinterFontOfFace(ULONG iFace);

// Walks the text's glyph runs and hands each to DrawDeviceGlyphs. TRUE when the text was handled
// or dropped (a run outside the label drops it and the rest of the text; no memory for a copy of
// the text drops it all); FALSE when a run failed to become an object.
BOOL DeviceTextOut(POEMPDEV pOemPDev, STROBJ* pstro, ULONG iFace, XJ_DEVMODE* pDevmode);

// One run of cGlyphs characters at pptlPos in the device font iFace: converted to ANSI, made an
// object at once (DrawGlyphs' result) or collected in the device-font slot (TRUE). FALSE without a
// text or the slots, or without memory.
BOOL DrawDeviceGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const POINTL* pptlPos,
                      INT iRotation, ULONG iFace, XJ_DEVMODE* pDevmode);

// The rotation of a glyph run in quarter turns counter-clockwise (0 to 3), from the string's layout
// flags, else from the run's first two glyphs, else from where its one glyph lies in the background
// rectangle; kNoRotation when none can be told. Only the run's cGlyphs positions are read. On a
// landscape page the rotation is one quarter turn less. The cell's height and width (optional)
// follow from the background rectangle across and along the text; 0 without a rotation.
INT GetFontParam(const STROBJ* pstro, const GLYPHPOS* pgp, ULONG cGlyphs, BOOL bLandscape,
                 LONG* plHeight, LONG* plWidth);

// Records a glyph run at the device position for the object the page draws next: its image part
// and its position, plain and corrected by the image part's offsets, and lGlyphPosY_Old := y.
// lAMSatzTextFontID and lGlyphPosX_Old are set only with bFontAndX. Nothing for an image part
// outside the page's table.
void RecordImagePart(BILDANTEILE& parts, POINTL ptlPos, bool bFontAndX, LONG lFontId);

// Glyph runs are recorded for the image parts in graphics and photo mode and on colour printers.
bool RecordsImageParts(const OEM_OP& op, const XJ_DEVMODE& dm);

// A run lower than the last one recorded, on a portrait page, begins a new line.
bool StartsNewLine(const BILDANTEILE& parts, LONG y, bool bLandscape);

// On a landscape page the position moves across the image parts before the page's current one.
void ShiftIntoImagePart(const OEM_OP& op, POINTL& position);

// The vertical offset of the page's current image part; 0 for a part outside the table.
LONG ImagePartOffsetY(const BILDANTEILE& parts);

// A converted run of a device-font or vector text (slot kDeviceSlot or kVectorSlot; dwKey the
// printer font or the vector index) with its description: made an object at once (DrawGlyphs'
// result), or collected in the slot (TRUE) while the slot's font collects a text: from a run that
// begins a field definition or a variable field on, or from every run with desegmentation. A run
// that begins a field definition has the field's name made upper case in the slot. dwCounted is
// what the run adds to the slot's length; its text is cut to what the slot holds.
BOOL DrawOrCollectRun(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, DWORD dwSlot, DWORD dwKey,
                      LPSTR pszRun, DWORD dwCounted, const POINTL* pptlPos,
                      DESCRIPTION* pDescription);

// The glyph runs of a string object with their text: a zero-terminated copy of the string's text,
// each run's characters at the run's place in it (the text after them follows up to the end). A run
// has at most the characters the text has left; runs without one are skipped.
class GlyphRuns {
 public:
  explicit GlyphRuns(STROBJ* pstro);
  // False without memory for the copy of the text: no run is handed out.
  bool HasText() const { return text_ != nullptr; }
  // The next run; false after the last one (or when the engine refuses the string object).
  bool Next(ULONG* pcGlyphs, GLYPHPOS** ppgp, LPWSTR* ppwszText);

 private:
  STROBJ* pstro_;
  bool more_;
  HeapBlock<WCHAR> text_;
  ULONG total_ = 0;
  ULONG done_ = 0;
};
