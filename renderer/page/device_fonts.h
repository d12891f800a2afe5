// Device fonts: text in one of the printer's resident fonts becomes a printer text object. The
// glyph runs of a text are walked one by one, each with its position and rotation; a run is made an
// object at once or collected in the device-font slot, so that a text that arrives in pieces
// becomes one object. Also the rotation and cell of a glyph run and the image-part record of a run,
// which the vector and barcode paths use in the same way.
#pragma once

#include "platform.h"
#include "renderer/job/job_block.h"
#include "renderer/plugin/oem_pdev.h"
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

// The glyph runs of a string object, one after the other.
class GlyphRuns {
 public:
  explicit GlyphRuns(STROBJ* pstro);
  // The next run; false after the last one (or when the engine refuses the string object).
  bool Next(ULONG* pcGlyphs, GLYPHPOS** ppgp);

 private:
  STROBJ* pstro_;
  bool more_;
};
