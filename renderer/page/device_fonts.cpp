// Text in the printer's resident fonts: the glyph runs of a text, each converted to ANSI with its
// object description, made an object or collected in the device-font slot; and the rotation, cell
// and image-part record of a glyph run.
#include "renderer/page/device_fonts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/printer_objects.h"
#include "renderer/page/printer_objects_internal.h"
#include "renderer/page/text_buffers.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// The printer font of face index 1 to 12.
constexpr WORD kPrinterFonts[] = {1, 2, 3, 4, 5, 7, 21, 22, 23, 24, 28, 29};
constexpr WORD kPrinterFontOther = 23;

// Texts that begin a printer field definition or a variable field start a collected text.
constexpr char kFieldStart = '=';
constexpr char kVariableFieldStart[] = "<\xA7";
// A collected text that begins a field definition has its name in upper case ("=cl(" is "=CL(").
constexpr size_t kFieldNameFrom = 1;
constexpr size_t kFieldNameTo = 3;

// The blocks a device-font text works on.
bool HasTextBlocks(const OEM_OP* pOp) {
  // Both entry points check all five blocks here before dereferencing any of them, so a missing
  // block fails the call instead of being dereferenced.
  return pOp != nullptr && pOp->pKVBBBuffer != nullptr && pOp->pDruckDaten != nullptr &&
         pOp->pDocDaten != nullptr && pOp->pBildanteile != nullptr;
}

// The run's characters in the ANSI code page, else the symbol code page, else UTF-8; an empty text
// when none converts (traced and logged).
void ConvertRun(const OEM_OP& op, LPCWSTR text, ULONG count, LPSTR out, size_t room) {
  // The error is cleared first so that, when every code page yields nothing, a zero error means
  // nothing failed and no trace or log line is written.
  SetLastError(0);
  // The first code page that produces any bytes wins; a code page that fails, for example for lack
  // of room, passes the run on to the next one.
  for (const UINT codePage : {CP_ACP, CP_SYMBOL, CP_UTF8}) {
    const INT written = WideCharToMultiByte(codePage, 0, text, static_cast<INT>(count), out,
                                            static_cast<INT>(room - 1), nullptr, nullptr);
    if (written > 0) {
      out[written] = 0;
      return;
    }
  }
  out[0] = 0;
  const DWORD error = GetLastError();
  if (error == 0) return;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "device_fonts.cpp",
                            "DrawDeviceGlyphs() WideCharToMultiByte error %lu \r\n"),
              error);
  if (CLogFile* log = JobLogOf(&op))
    log->Write(TEXT("DrawDeviceGlyphs(WideCharToMultiByte) ERROR: %d"), static_cast<INT>(error));
}

// wId is the printer font of the face, and bit 0 of the object flags follows wBMPInvers; the width
// zoom comes from the DEVMODE while cy stays 1.
DESCRIPTION DeviceDescription(ULONG iFace, INT rotation, const XJ_DEVMODE& dm) {
  DESCRIPTION d{};
  d.wFontKind = kDeviceFontKind;
  d.wId = PrinterFontOfFace(iFace);
  d.dwRotation = static_cast<DWORD>(rotation);
  d.dwObjFlags = dm.wBMPInvers != 0 ? 0x1 : 0;
  d.FontType.cx = dm.wBitmapFontZoom;
  d.FontType.cy = 1;
  d.wDistance = dm.wBitmapFontDistance;
  return d;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A run starts a collected text: with desegmentation the first run of an empty slot; always a run
// that begins a field definition, or a variable field when it holds no "=".
bool StartsCollectedText(LPCSTR run, bool desegment, bool slotEmpty) {
  // A run that holds "=" is never tested for a variable field, and a run that holds either mark
  // but does not begin with it only starts a text through desegmentation: "ab=x" into a filled
  // slot does not start one.
  bool start = desegment && slotEmpty;
  if (std::strchr(run, kFieldStart) != nullptr) {
    start = start || run[0] == kFieldStart;
  } else if (std::strstr(run, kVariableFieldStart) != nullptr) {
    start = start || run[0] == kVariableFieldStart[0];
  }
  return start;
}

// The kind of text a slot collects, and the font key of its pending text.
DWORD FontOfSlot(DWORD slot) { return slot == kDeviceSlot ? kDeviceFontText : kVectorFontText; }
// The device slot keeps its key in the WORD wBitmapId, so KeepKey narrows a device key to 16 bits;
// the vector slot keeps its key in iVektorIndex.
DWORD KeyOfSlot(const KVBB_BUFFER& kvbb, DWORD slot) {
  return slot == kDeviceSlot ? kvbb.wBitmapId : kvbb.iVektorIndex;
}
void KeepKey(KVBB_BUFFER& kvbb, DWORD slot, DWORD key) {
  if (slot == kDeviceSlot) {
    kvbb.wBitmapId = static_cast<WORD>(key);
  } else {
    kvbb.iVektorIndex = key;
  }
}

// What DeviceTextOut does with one run; false when the run failed to become an object.
bool DrawRun(POEMPDEV pOemPDev, XJ_DEVMODE& dm, STROBJ* pstro, ULONG iFace, const GLYPHPOS* pgp,
             ULONG count, LPCWSTR text) {
  OEM_OP& op = *pOemPDev->pOp;
  const bool landscape = op.pDruckDaten->bLandscape_CC != 0;
  BILDANTEILE& parts = *op.pBildanteile;
  // The rotation comes from the string's flags and this run's positions; the cell size is not
  // needed here.
  const INT rotation = GetFontParam(pstro, pgp, count, landscape ? TRUE : FALSE, nullptr, nullptr);
  POINTL position = pgp[0].ptl;
  // glyph keeps the unshifted position for line detection and the image-part record, while
  // position may be moved into the image part before drawing.
  const POINTL glyph = position;
  // A line lower: the text collected on the line above is finished.
  if (StartsNewLine(parts, glyph.y, landscape))
    CheckBuffer_VectorBitmap(pOemPDev, &dm, kDeviceSlot);
  const bool imageParts = RecordsImageParts(op, dm);
  // Without desegmentation the run is recorded before drawing, with font id 0 and its X; with
  // desegmentation it is recorded after drawing, with its positions and Y only.
  if (imageParts && dm.wTTFDesegm == 0) RecordImagePart(parts, glyph, true, 0);
  ShiftIntoImagePart(op, position);
  if (!DrawDeviceGlyphs(pOemPDev, count, text, &position, rotation, iFace, &dm)) return false;
  if (imageParts && dm.wTTFDesegm != 0) RecordImagePart(parts, glyph, false, 0);
  // The line of the last run, which finds the next line change, is kept in every print mode.
  if (!imageParts) parts.lGlyphPosY_Old = glyph.y;
  return true;
}

}  // namespace

WORD PrinterFontOfFace(ULONG iFace) {
  return iFace >= 1 && iFace <= std::size(kPrinterFonts) ? kPrinterFonts[iFace - 1]
                                                         : kPrinterFontOther;
}

// A null string object leaves more_ false, so Next hands out no run.
GlyphRuns::GlyphRuns(STROBJ* pstro) : pstro_(pstro), more_(pstro != nullptr) {
  if (pstro_ == nullptr) return;
  // Without original text total_ is 0, every run is clamped to zero characters and skipped, and
  // Next returns false once enumeration ends.
  total_ = pstro_->pwszOrg != nullptr ? pstro_->cGlyphs : 0;
  text_.reset(static_cast<WCHAR*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (size_t{total_} + 1) * sizeof(WCHAR))));
  if (text_ == nullptr) {
    more_ = false;
    return;
  }
  if (total_ > 0) std::memcpy(text_.get(), pstro_->pwszOrg, size_t{total_} * sizeof(WCHAR));
  // Enumeration is restarted here so that the first call to Next sees the first run.
  STROBJ_vEnumStart(pstro_);
}

bool GlyphRuns::Next(ULONG* pcGlyphs, GLYPHPOS** ppgp, LPWSTR* ppwszText) {
  while (more_) {
    ULONG count = 0;
    GLYPHPOS* pgp = nullptr;
    const BOOL result = STROBJ_bEnumPositionsOnly(pstro_, &count, &pgp);
    // TRUE means more runs follow; FALSE still hands out this last run; DDI_ERROR ends the walk
    // without it.
    more_ = result == TRUE;
    if (result == DDI_ERROR) break;
    if (pgp == nullptr) continue;
    // A run is clamped to the characters left: with total 5, 3 done and 4 positions, it gets 2.
    count = std::min(count, total_ - done_);
    if (count == 0) continue;
    *pcGlyphs = count;
    *ppgp = pgp;
    *ppwszText = text_.get() + done_;
    done_ += count;
    return true;
  }
  *pcGlyphs = 0;
  *ppgp = nullptr;
  *ppwszText = nullptr;
  return false;
}

BOOL DeviceTextOut(POEMPDEV pOemPDev, STROBJ* pstro, ULONG iFace, XJ_DEVMODE* pDevmode) {
  if (pOemPDev == nullptr || pstro == nullptr || pDevmode == nullptr ||
      !HasTextBlocks(pOemPDev->pOp)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "device_fonts.cpp",
                              "DeviceTextOut() missing argument or block \r\n"));
    return FALSE;
  }
  ULONG count = 0;
  GLYPHPOS* pgp = nullptr;
  LPWSTR text = nullptr;
  for (GlyphRuns runs(pstro); runs.Next(&count, &pgp, &text);) {
    // A run at a negative coordinate ends the text with TRUE; runs before it have already been
    // drawn or collected.
    if (pgp[0].ptl.x < 0 || pgp[0].ptl.y < 0) {
      DebugPrintW(TEXT(
          "UNI(FontsUni.cpp):  DeviceTextOut() --- Glyphposition außerhalb des Etikettes --- \r\n"));
      return TRUE;
    }
    if (!DrawRun(pOemPDev, *pDevmode, pstro, iFace, pgp, count, text)) return FALSE;
  }
  return TRUE;
}

BOOL DrawDeviceGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const POINTL* pptlPos,
                      INT iRotation, ULONG iFace, XJ_DEVMODE* pDevmode) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pwszText == nullptr || pptlPos == nullptr || pDevmode == nullptr || !HasTextBlocks(pOp) ||
      pOp->pKVBBBuffer->szBitmapZeichen == nullptr) {
    return FALSE;
  }
  // Room for each character as UTF-8.
  const size_t room = static_cast<size_t>(cGlyphs) * 3 + 1;
  HeapBlock<char> run(static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, room)));
  if (run == nullptr) return FALSE;
  // With zero glyphs the zeroed buffer stays an empty run.
  if (cGlyphs > 0) ConvertRun(*pOp, pwszText, cGlyphs, run.get(), room);
  DESCRIPTION description = DeviceDescription(iFace, iRotation, *pDevmode);
  return DrawOrCollectRun(pOemPDev, pDevmode, kDeviceSlot, description.wId, run.get(),
                          static_cast<DWORD>(std::strlen(run.get())), pptlPos, &description);
}

BOOL DrawOrCollectRun(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, DWORD dwSlot, DWORD dwKey,
                      LPSTR pszRun, DWORD dwCounted, const POINTL* pptlPos,
                      DESCRIPTION* pDescription) {
  KVBB_BUFFER& kvbb = *pOemPDev->pOp->pKVBBBuffer;
  PendingSlot slot = PendingSlotOf(kvbb, dwSlot);
  const DWORD font = FontOfSlot(dwSlot);
  // A pending field definition longer than three characters has letters 1 and 2 made upper case
  // before it is compared or sent; "=cl" alone stays as it is.
  if (std::strlen(slot.text) > kFieldNameTo && slot.text[0] == kFieldStart) {
    for (size_t i = kFieldNameFrom; i < kFieldNameTo; ++i) slot.text[i] = UpperAscii(slot.text[i]);
  }
  // Pending text of another font or key is made an object first, so one object never mixes two
  // fonts.
  if (slot.size != 0 && (kvbb.dwCurrentFont != font || KeyOfSlot(kvbb, dwSlot) != dwKey))
    CheckBuffer_VectorBitmap(pOemPDev, pDevmode, dwSlot);
  const bool start = StartsCollectedText(pszRun, pDevmode->wTTFDesegm != 0, slot.size == 0);
  // A run that starts nothing is drawn at once when the slot is empty or another kind of text is
  // current; otherwise it is appended to the pending text.
  if (!start && (kvbb.dwCurrentFont != font || slot.size == 0))
    return DrawGlyphs(pOemPDev, pszRun, pptlPos, pDescription, pDevmode);
  // A new start while the same font has text pending flushes that text, so each field definition
  // becomes its own object.
  if (start && kvbb.dwCurrentFont == font && slot.size != 0)
    CheckBuffer_VectorBitmap(pOemPDev, pDevmode, dwSlot);
  // Only the first run of a collected text sets its position, description and key; later runs only
  // add their text.
  if (start) {
    slot.position = *pptlPos;
    slot.description = *pDescription;
    KeepKey(kvbb, dwSlot, dwKey);
  }
  AppendPendingText(slot.text, &slot.size, slot.room, pszRun, dwCounted);
  return TRUE;
}

INT GetFontParam(const STROBJ* pstro, const GLYPHPOS* pgp, ULONG cGlyphs, BOOL bLandscape,
                 LONG* plHeight, LONG* plWidth) {
  INT rotation = kNoRotation;
  const FLONG accel = pstro != nullptr ? pstro->flAccel : 0;
  const RECTL box = pstro != nullptr ? pstro->rclBkGround : RECTL{};
  // The layout flags take precedence over the glyph positions. Without flags, glyphs at (10,50)
  // and (30,50) give 0, and in the reverse order they give 2.
  if ((accel & SO_HORIZONTAL) != 0) {
    rotation = (accel & SO_REVERSED) != 0 ? 2 : 0;
  } else if ((accel & SO_VERTICAL) != 0) {
    rotation = (accel & SO_REVERSED) != 0 ? 1 : 3;
  } else if (pgp != nullptr && cGlyphs >= 2) {
    const POINTL first = pgp[0].ptl, second = pgp[1].ptl;
    if (first.y == second.y) {
      rotation = first.x > second.x ? 2 : 0;
    } else if (first.x == second.x) {
      rotation = first.y > second.y ? 1 : 3;
    }
  } else if (pgp != nullptr && cGlyphs == 1) {
    const POINTL glyph = pgp[0].ptl;
    // A single glyph is placed against the background rectangle's edges: on the last column it
    // gives 2, on the bottom row 1, on the top row 3.
    rotation = glyph.x == box.right - 1    ? 2
               : glyph.y == box.bottom - 1 ? 1
               : glyph.y == box.top        ? 3
                                           : kNoRotation;
  }
  const LONG across = box.bottom - box.top, along = box.right - box.left;
  const bool upright = rotation == 0 || rotation == 2;
  const bool turned = rotation == 1 || rotation == 3;
  if (plHeight != nullptr) *plHeight = upright ? across : turned ? along : 0;
  if (plWidth != nullptr) *plWidth = upright ? along : turned ? across : 0;
  // Landscape takes one quarter turn off: 0 becomes 3 and 1 becomes 0.
  if (bLandscape && rotation != kNoRotation) rotation = (rotation + 3) % 4;
  return rotation;
}

void RecordImagePart(BILDANTEILE& parts, POINTL ptlPos, bool bFontAndX, LONG lFontId) {
  const size_t part = parts.wBildTeile;
  // A count past the table writes the table's last row.
  const size_t entry = std::min<size_t>(parts.iAnzahlAMSaetze, kPageObjectEntries - 1);
  if (part >= kPageObjectEntries) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "device_fonts.cpp",
                              "RecordImagePart() image part %u outside the table \r\n"),
                static_cast<DWORD>(part));
    return;
  }
  parts.iAMSatzImBildteilNr[entry] = parts.wBildTeile;
  parts.lAMSatzTextYPos[entry] = ptlPos.y;
  parts.lAMSatzTextYPosKorr[entry] = ptlPos.y + parts.iBildTeilePosY[part];
  parts.lAMSatzTextXPos[entry] = ptlPos.x;
  parts.lAMSatzTextXPosKorr[entry] = ptlPos.x + parts.iBildTeilePosX[part];
  if (bFontAndX) {
    parts.lAMSatzTextFontID[entry] = lFontId;
    parts.lGlyphPosX_Old = ptlPos.x;
  }
  parts.lGlyphPosY_Old = ptlPos.y;
}

bool RecordsImageParts(const OEM_OP& op, const XJ_DEVMODE& dm) {
  return dm.wDruckmodus > 0 || (op.pDruckDaten->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0;
}

bool StartsNewLine(const BILDANTEILE& parts, LONG y, bool bLandscape) {
  // While lGlyphPosY_Old is below 1 no line change is seen, and on a landscape page none ever is.
  return parts.lGlyphPosY_Old >= 1 && parts.lGlyphPosY_Old < y && !bLandscape;
}

void ShiftIntoImagePart(const OEM_OP& op, POINTL& position) {
  const BILDANTEILE& parts = *op.pBildanteile;
  // Each earlier part adds part 1's X offset: with 2 parts and an offset of 100, x grows by 200.
  if (op.pDocDaten->sPaperOrientation == kLandscape && parts.wBildTeile > 0)
    position.x += parts.wBildTeile * parts.iBildTeilePosX[1];
}

LONG ImagePartOffsetY(const BILDANTEILE& parts) {
  // Parts at index kPageObjectEntries or beyond read no offset.
  return parts.wBildTeile < kPageObjectEntries ? parts.iBildTeilePosY[parts.wBildTeile] : 0;
}
