// Text in the barcode faces: the glyph runs of a barcode text with their image parts and the test
// for a repeated barcode, each run's bytes with its description, the corrections of its text, the
// end characters, and the barcode slot that joins a code drawn in pieces.
#include "renderer/page/barcode_fonts.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/device_fonts.h"
#include "renderer/page/printer_objects.h"
#include "renderer/page/text_buffers.h"
#include "renderer/page/text_output.h"
#include "settings/library/trace_output.h"

namespace {

// The code pages a barcode text is tried in, in order; its low bytes are the last resort.
constexpr UINT kBarcodeCodePages[] = {CP_SYMBOL, CP_ACP, CP_UTF8, CP_UTF7, CP_THREAD_ACP, CP_OEMCP};

constexpr WCHAR kSymbolBlank = 0xF020;  // the blank of a symbol font

// Codes the automatic correction writes in upper case, and the codes of a fixed length.
constexpr WORD kCode39 = 30;
constexpr WORD kCode93 = 40;
struct FixedLength {
  WORD id;
  DWORD maximum;  // characters
};
constexpr FixedLength kFixedLengths[] = {{32, 8}, {33, 13}, {34, 12}, {35, 8}, {38, 18},
                                         {41, 7}, {43, 14}, {44, 12}, {49, 9}, {60, 8}};

// The ribbon colours a barcode's job-log line names.
constexpr ULONG kFirstNamedColour = 2;
constexpr ULONG kLastNamedColour = 6;

// The blocks a barcode text works on.
bool HasBarcodeBlocks(const OEM_OP* pOp) {
  return pOp != nullptr && pOp->pKVBBBuffer != nullptr && pOp->pDruckDaten != nullptr &&
         pOp->pDocDaten != nullptr && pOp->pBildanteile != nullptr &&
         pOp->pKVBBBuffer->szBarcodeZeichen != nullptr;
}

bool IsBlank(WCHAR c) { return c == kBlank || c == kSymbolBlank; }

// The run in the first code page that converts it, else its low bytes; room holds 4 bytes a glyph.
void ConvertRun(LPCWSTR text, ULONG count, LPSTR out, size_t room) {
  for (const UINT codePage : kBarcodeCodePages) {
    const INT written = WideCharToMultiByte(codePage, 0, text, static_cast<INT>(count), out,
                                            static_cast<INT>(room - 1), nullptr, nullptr);
    if (written > 0) {
      out[written] = 0;
      return;
    }
  }
  ConvertWideToSmall(text, out, count);
  out[count] = 0;
}

// The job-log line of a barcode text: its face and its text, on a page of 256 colours with the
// name of its ribbon colour.
void LogBarcodeText(POEMPDEV pOemPDev, const OEM_OP& op, LPCWSTR faceName, LPCSTR bytes) {
  CLogFile* log = JobLogOf(&op);
  if (log == nullptr || std::strlen(bytes) <= 1) return;
  const size_t length = std::strlen(bytes);
  HeapBlock<WCHAR> text(static_cast<WCHAR*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (length + 1) * sizeof(WCHAR))));
  if (text == nullptr) return;
  MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<INT>(length), text.get(),
                      static_cast<INT>(length));
  const ULONG colour = op.pBildverarbeitung != nullptr ? op.pBildverarbeitung->ulTextColor : 0;
  const bool named = pOemPDev->cPalColors == kFullPalette && colour >= kFirstNamedColour &&
                     colour <= kLastNamedColour;
  log->Write(named ? ColourLogFormat(colour) : TEXT("%s: %s"),
             faceName != nullptr ? faceName : TEXT(""), text.get());
}

// Code 39 and Code 93 in upper case; a code of a fixed length cut so that the barcode pending and
// the run together do not exceed it.
void CorrectText(const KVBB_BUFFER& kvbb, WORD id, LPSTR text) {
  if (id == kCode39 || id == kCode93) {
    for (char* c = text; *c != 0; ++c) {
      if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    }
  }
  for (const FixedLength& code : kFixedLengths) {
    if (code.id != id) continue;
    const DWORD left = kvbb.dwBarcodeSize >= code.maximum ? 0 : code.maximum - kvbb.dwBarcodeSize;
    if (std::strlen(text) > left) text[left] = 0;
  }
}

// With desegmentation: a run joins the pending barcode of its code, or begins the next code (the
// pending one becomes an object first). A single blank after an end character only ends the code.
BOOL CollectRun(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, const DESCRIPTION& description,
                LPCSTR bytes, const POINTL& position, bool blankAfterEnd) {
  KVBB_BUFFER& kvbb = *pOemPDev->pOp->pKVBBBuffer;
  const bool otherCode = kvbb.dwBarcodeSize != 0 && (kvbb.dwCurrentFont != kBarcodeFontText ||
                                                     kvbb.iBarcodeIndex != description.wId);
  if (blankAfterEnd || otherCode) {
    EmitBarcodeSlot(pOemPDev, pDevmode);
    kvbb.dwCurrentFont = kNoFont;
  }
  if (blankAfterEnd) return TRUE;
  if (kvbb.dwBarcodeSize == 0) {
    kvbb.ptlBarcodePos = position;
    kvbb.iBarcodeIndex = description.wId;
    kvbb.BarcodeDescription = description;
  }
  AppendPendingText(kvbb.szBarcodeZeichen, &kvbb.dwBarcodeSize, kBarcodeZeichenSize, bytes,
                    static_cast<DWORD>(std::strlen(bytes)));
  return TRUE;
}

// A run whose text the pending barcode holds, drawn higher on the page than the last run of the
// same barcode number, repeats a barcode already collected.
bool RepeatsPendingBarcode(const OEM_OP& op, LPCSTR runBytes, LONG y, WORD id) {
  const BILDANTEILE& parts = *op.pBildanteile;
  return std::strstr(op.pKVBBBuffer->szBarcodeZeichen, runBytes) != nullptr &&
         parts.lGlyphPosY_Old > y && parts.wLastBarcodeId == id;
}

void RecordBarcodeRun(BILDANTEILE& parts, POINTL glyph, DWORD fontId, WORD id) {
  RecordImagePart(parts, glyph, true, static_cast<LONG>(fontId));
  parts.wLastBarcodeId = id;
}

// What BarcodeTextOut does with one run: 0 the run failed, 1 done, 2 the text ends here.
int DrawBarcodeRun(POEMPDEV pOemPDev, XJ_DEVMODE& dm, STROBJ* pstro, const GLYPHPOS* pgp,
                   ULONG count, LPCWSTR text, BARCODE_FONT_PARAM& param, LPCWSTR faceName,
                   DWORD* pdwStop, DWORD fontId) {
  OEM_OP& op = *pOemPDev->pOp;
  const bool landscape = op.pDruckDaten->bLandscape_CC != 0;
  BILDANTEILE& parts = *op.pBildanteile;
  LONG height = 0, width = 0;
  const INT rotation = GetFontParam(pstro, pgp, count, landscape ? TRUE : FALSE, &height, &width);
  POINTL position = pgp[0].ptl;
  const POINTL glyph = position;
  HeapBlock<char> runBytes(
      static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size_t{count} + 1)));
  if (runBytes == nullptr) return 0;
  ConvertWideToSmall(text, runBytes.get(), count);
  if (StartsNewLine(parts, glyph.y, landscape)) CheckBarcodeBuffer(pOemPDev, &dm);
  const bool imageParts = RecordsImageParts(op, dm);
  const bool desegment = (dm.dwFlags & PDMFLAG_BARCODE_DESEGMENT) != 0;
  if (!desegment && imageParts) {
    if (RepeatsPendingBarcode(op, runBytes.get(), glyph.y, param.wId)) {
      *pdwStop = 1;
      if (CLogFile* log = JobLogOf(&op)) {
        log->Write(TEXT("\r\n [TextOut] barcode text repeats the pending barcode, not printed: %S"),
                   runBytes.get());
      }
      CheckBarcodeBuffer(pOemPDev, &dm);
      parts.lGlyphPosY_Old = glyph.y;
      return 2;
    }
    RecordBarcodeRun(parts, glyph, fontId, param.wId);
  }
  ShiftIntoImagePart(op, position);
  if (!DrawBarcodeGlyphs(pOemPDev, count, text, &position, &param, rotation, height, width,
                         faceName, dm.dwFlags, pdwStop, &dm)) {
    return 0;
  }
  if (desegment && imageParts) RecordBarcodeRun(parts, glyph, fontId, param.wId);
  // As for device fonts, the line of the last run is kept in every print mode.
  if (!imageParts) parts.lGlyphPosY_Old = glyph.y;
  return 1;
}

}  // namespace

BOOL BarcodeTextOut(POEMPDEV pOemPDev, STROBJ* pstro, BARCODE_FONT_PARAM* pParam,
                    LPCWSTR pszFaceName, DWORD* pdwStop, XJ_DEVMODE* pDevmode, DWORD dwFontId) {
  DWORD stop = 0;
  if (pdwStop == nullptr) pdwStop = &stop;
  if (pOemPDev == nullptr || pstro == nullptr || pParam == nullptr || pDevmode == nullptr ||
      !HasBarcodeBlocks(pOemPDev->pOp)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "barcode_fonts.cpp",
                              "BarcodeTextOut() missing argument or block \r\n"));
    return FALSE;
  }
  GlyphRuns runs(pstro);
  if (!runs.HasText()) return FALSE;
  ULONG count = 0;
  GLYPHPOS* pgp = nullptr;
  LPWSTR text = nullptr;
  while (runs.Next(&count, &pgp, &text)) {
    if (pgp[0].ptl.x < 0 || pgp[0].ptl.y < 0) {
      DebugPrintW(
          TEXT("UNI(BarcodesUni.cpp):  BarcodeTextOut() Position außerhalb des Etikettes \r\n"));
      // The text counts as handled: the job log says what of it is not printed.
      if (CLogFile* log = JobLogOf(pOemPDev->pOp)) {
        log->Write(TEXT("\r\n [TextOut] barcode outside the label not printed: %s"), text);
      }
      return TRUE;
    }
    const int drawn = DrawBarcodeRun(pOemPDev, *pDevmode, pstro, pgp, count, text, *pParam,
                                     pszFaceName, pdwStop, dwFontId);
    if (drawn == 0) return FALSE;
    if (drawn == 2) return TRUE;
  }
  return TRUE;
}

BOOL DrawBarcodeGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const POINTL* pptlPos,
                       BARCODE_FONT_PARAM* pParam, INT iRotation, LONG lCellHeight, LONG lCellWidth,
                       LPCWSTR pszFaceName, DWORD dwFlags, DWORD* pdwStop, XJ_DEVMODE* pDevmode) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (!HasBarcodeBlocks(pOp) || pwszText == nullptr || pptlPos == nullptr || pParam == nullptr ||
      pdwStop == nullptr || pDevmode == nullptr) {
    return FALSE;
  }
  const size_t room = size_t{cGlyphs} * 4 + 4;
  HeapBlock<char> bytes(static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, room)));
  if (bytes == nullptr) return FALSE;
  ConvertRun(pwszText, cGlyphs, bytes.get(), room);
  if (bytes.get()[0] == 0 && cGlyphs > 0) {
    DebugPrintW(TEXT("DrawBarcodeGlyphs(WideCharToMultiByte) ERROR dwFlags 0x%x"), dwFlags);
    if (CLogFile* log = JobLogOf(pOp))
      log->Write(TEXT("%s - ERROR - unknown codepage in your application \r\n"),
                 pszFaceName != nullptr ? pszFaceName : TEXT(""));
  }
  const LONG charWidth = cGlyphs > 0 ? lCellWidth / static_cast<LONG>(cGlyphs) : 0;
  DESCRIPTION description{};
  if (GetBarcodeDescription(&description, pParam, iRotation, lCellHeight, charWidth,
                            pDevmode->FixedData.wMasterUnit) == 0) {
    return FALSE;
  }
  if (bytes.get()[0] == 0) return TRUE;
  LogBarcodeText(pOemPDev, *pOp, pszFaceName, bytes.get());
  KVBB_BUFFER& kvbb = *pOp->pKVBBBuffer;
  if ((dwFlags & PDMFLAG_BARCODE_AUTOCORR) != 0) CorrectText(kvbb, pParam->wId, bytes.get());
  const bool oneCharacter = cGlyphs == 1;
  if ((dwFlags & PDMFLAG_ENDCHAR_CRLF) != 0 && oneCharacter &&
      (pwszText[0] == kCarriageReturn || pwszText[0] == kLineFeed || IsBlank(pwszText[0]))) {
    *pdwStop = 1;
    CheckBarcodeBuffer(pOemPDev, pDevmode);
    kvbb.dwCurrentFont = kNoFont;
    return TRUE;
  }
  if ((dwFlags & PDMFLAG_BARCODE_DESEGMENT) != 0) {
    const bool blankAfterEnd = oneCharacter && IsBlank(pwszText[0]) && *pdwStop == 1;
    return CollectRun(pOemPDev, pDevmode, description, bytes.get(), *pptlPos, blankAfterEnd);
  }
  return DrawGlyphs(pOemPDev, bytes.get(), pptlPos, &description, pDevmode);
}

DWORD ConvertWideToSmall(LPCWSTR pwszText, LPSTR pszOut, ULONG cCount) {
  if (pwszText == nullptr || pszOut == nullptr) return 0;
  for (ULONG i = 0; i < cCount; ++i) pszOut[i] = static_cast<char>(pwszText[i] & 0xFF);
  return 1;
}
