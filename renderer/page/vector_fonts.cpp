// Text in the printer's vector fonts: the faces that name them, the glyph runs of a text each made
// a vector-text object or collected in the vector slot, the object description with the font's
// styles and scale, and the text as ANSI (cut to printable characters) or as UTF-8.
#include "renderer/page/vector_fonts.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/device_fonts.h"
#include "renderer/page/object_tables.h"
#include "renderer/page/printer_objects_internal.h"
#include "renderer/page/text_buffers.h"
#include "renderer/page/text_output.h"
#include "settings/library/trace_output.h"

namespace {

// A row of the face table: a part of the face name and the printer's vector font number.
struct VectorFace {
  std::u16string_view part;
  INT font;
};

// The first row whose part the face name contains gives the font: a face that contains
// "Monospace 821" stops at its row, "Monospace 821 ZPL" too.
constexpr VectorFace lk_sVectors[] = {
    {u"Swiss 721 Bold LP", 1},
    {u"Zevor 721 AR", 3},
    {u"Swiss 721 Light LP", 5},
    {u"Zevovovavov OR", 7},
    {u"Brush Script LP", 9},
    {u"Monospace 821", 11},
    // The name under which the fonts page offers font 11.
    {u"Monospace LP", 11},
    {u"XJPL Command LP", 24},
    {u"XJ RFID", 23},
    {u"OCR A", 17},
    {u"OCR-A", 17},
    {u"OCR-B", 19},
    {u"Triumvirate", 13},
    {u"Monospace 821 ZPL", 15},
    {u"Swiss 721 Light Italic", 6},
    {u"Swiss 721 Italic", 4},
    {u"Swis721 BT Roman", 3},
    {u"Swiss 721 Bold Italic", 2},
    {u"Swis721 BT Bold", 1},
    {u"Helvetica-Light", 5},
    {u"Helvetica Fett", 1},
    {u"Helvetica-Bold Oblique", 2},
    {u"Helvetica Italic", 4},
    {u"Helvetica-Oblique", 4},
    {u"Helvetica BoldItalic", 2},
    {u"Helvetica Bold", 1},
    {u"Helvetica-Bold", 1},
    {u"Helvetica", 3},
};
static_assert(std::size(lk_sVectors) == 28);

// The vector font that simulated bold may use.
constexpr INT kBoldVectorFont = 1;

// Parts of the names of ordinary Windows faces, which are never vector or barcode fonts.
constexpr std::u16string_view kWindowsFaceParts[] = {u"Times", u"Arial", u"Cali", u"Verd",
                                                     u"Ado",   u"Tre",   u"Tah"};

constexpr WORD kUnicodeItalicFont = kFirstUnicodeFont + 1;
// A cell height of 167 dots is a size of 100 in the font's scale; some fonts have their own scale.
struct FontScale {
  WORD font;
  INT cellHeight;
};
constexpr FontScale kFontScales[] = {{19, 172}, {7, 168}, {1, 165}};
constexpr INT kDefaultScale = 167;

// With the job's code page below this the printer has no WGL4 character set for Unicode text.
constexpr WORD kFirstWgl4Codepage = 16;

constexpr size_t kAlnumChars = 259;
// The characters beyond letters, digits and punctuation that a vector text keeps.
constexpr WCHAR kAlnumExtra[] = {u' ', 0xE4, 0xF6, 0xFC, 0xC4, 0xD6, 0xDC, 0xDF, 0xA7};

constexpr size_t kUtf8CodeBytes = 5;
constexpr DWORD kCannotEncode = 2;
constexpr DWORD kDelete = 0x7F;

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// A face the DEVMODE lists as a Unicode font; the names are read within their fields.
bool IsUnicodeFace(const XJ_DEVMODE& dm, std::u16string_view face) {
  for (const auto& name : dm.szWGL4_Schriftart) {
    const std::u16string_view wgl4(name, std::find(std::begin(name), std::end(name), 0) - name);
    if (!wgl4.empty() && Contains(face, wgl4)) return true;
  }
  return false;
}

// The blocks a vector text works on.
bool HasVectorBlocks(const OEM_OP* pOp) {
  return pOp != nullptr && pOp->pKVBBBuffer != nullptr && pOp->pDruckDaten != nullptr &&
         pOp->pDocDaten != nullptr && pOp->pBildanteile != nullptr &&
         pOp->pTreiberstrukturen != nullptr && pOp->pKVBBBuffer->szVektorZeichen != nullptr;
}

bool KeepsCharacter(WCHAR c) {
  const bool asciiPunctuation = c > u' ' && c < 0x7F && IsCharAlphaNumericW(c) == FALSE;
  return IsCharAlphaNumericW(c) != FALSE || asciiPunctuation ||
         std::find(std::begin(kAlnumExtra), std::end(kAlnumExtra), c) != std::end(kAlnumExtra);
}

// The run's text as the vector font prints it and the length it counts for the slot: ANSI, cut to
// the characters kept, counting its glyphs; or UTF-8 for the Unicode vector font, counting its
// bytes. False without memory.
bool ConvertVectorRun(const OEM_OP& op, const DESCRIPTION& d, LPCWSTR text, ULONG count,
                      HeapBlock<char>& run, DWORD& counted) {
  const size_t room = size_t{count} * 4 + 4;
  run.reset(static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, room)));
  if (run == nullptr) return false;
  if (d.wId < kFirstUnicodeFont || op.pTreiberstrukturen->bUnicodeFonts != 1) {
    WCHAR kept[kAlnumChars + 1] = {};
    std::copy_n(text, std::min<size_t>(count, kAlnumChars), kept);
    StringALNUM(kept);
    WideCharToMultiByte(CP_ACP, 0, kept, -1, run.get(), static_cast<INT>(room), nullptr, nullptr);
    counted = count;
    return true;
  }
  counted = count;
  UnicodeToUTF8Ex(run.get(), text, &counted);
  return true;
}

// What VectorTextOut does with one run; false when the run failed to become an object.
bool DrawVectorRun(POEMPDEV pOemPDev, XJ_DEVMODE& dm, STROBJ* pstro, const GLYPHPOS* pgp,
                   ULONG count, LPCWSTR text, INT index, BOOL italic, BOOL bold, DWORD* pdwStop,
                   LPCWSTR faceName) {
  OEM_OP& op = *pOemPDev->pOp;
  const bool landscape = op.pDruckDaten->bLandscape_CC != 0;
  BILDANTEILE& parts = *op.pBildanteile;
  LONG height = 0;
  const INT rotation = GetFontParam(pstro, pgp, count, landscape ? TRUE : FALSE, &height, nullptr);
  POINTL position = pgp[0].ptl;
  const POINTL glyph = position;
  if (StartsNewLine(parts, glyph.y, landscape))
    CheckBuffer_VectorBitmap(pOemPDev, &dm, kVectorSlot);
  const bool imageParts = RecordsImageParts(op, dm);
  if (imageParts && dm.wTTFDesegm == 0) RecordImagePart(parts, glyph, true, index);
  ShiftIntoImagePart(op, position);
  if (!DrawVectorGlyphs(pOemPDev, count, text, &position, rotation, height, index, italic, bold,
                        pdwStop, faceName, &dm)) {
    return false;
  }
  if (imageParts && dm.wTTFDesegm != 0) RecordImagePart(parts, glyph, true, index);
  // As for device fonts, the line of the last run is kept in every print mode.
  if (!imageParts) parts.lGlyphPosY_Old = glyph.y;
  return true;
}

}  // namespace

INT GetVectorTrueTypeIndex(POEMPDEV pOemPDev, FONTOBJ* pfo, XJ_DEVMODE* pDevmode) {
  const OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr || pfo == nullptr) return kNoVectorFont;
  const LPCWSTR faceName = GetFontFaceName(pfo);
  const TREIBERSTRUKTUREN& settings = *pOp->pTreiberstrukturen;
  if (faceName == nullptr || settings.bUseInternalTTF == 0) return kNoVectorFont;
  const std::u16string_view face(faceName);
  if (settings.bUnicodeFonts == 1 && pDevmode != nullptr && IsUnicodeFace(*pDevmode, face)) {
    if (pDevmode->wCodepage < kFirstWgl4Codepage) {
      if (CLogFile* log = JobLogOf(pOp))
        log->Write(TEXT("Codepage WGL4 not selected - Warning \r\n"));
    }
    return kUnicodeVectorFont;
  }
  for (std::u16string_view part : kWindowsFaceParts) {
    if (Contains(face, part)) return kWindowsFace;
  }
  const bool bold = (pfo->flFontType & FO_SIM_BOLD) != 0;
  for (const VectorFace& row : lk_sVectors) {
    if (Contains(face, row.part) && (!bold || row.font == kBoldVectorFont)) return row.font;
  }
  return kNoVectorFont;
}

INT VectorTextOut(POEMPDEV pOemPDev, STROBJ* pstro, INT iVectorIndex, BOOL bItalic, BOOL bBold,
                  DWORD* pdwStop, LPCWSTR pszFaceName, XJ_DEVMODE* pDevmode) {
  if (pdwStop != nullptr) *pdwStop = 0;
  if (pstro == nullptr) return 0;
  if (pOemPDev == nullptr || pDevmode == nullptr || !HasVectorBlocks(pOemPDev->pOp)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "vector_fonts.cpp",
                              "VectorTextOut() missing argument or block \r\n"));
    return 0;
  }
  ULONG count = 0;
  GLYPHPOS* pgp = nullptr;
  LPWSTR text = nullptr;
  GlyphRuns runs(pstro);
  if (!runs.HasText()) return 0;
  while (runs.Next(&count, &pgp, &text)) {
    if (pgp[0].ptl.x < 0 || pgp[0].ptl.y < 0) {
      DebugPrintW(
          TEXT("UNI(VectorFonts.cpp):  VectorTextOut() Position außerhalb des Etiketts \r\n"));
      return 2;
    }
    if (!DrawVectorRun(pOemPDev, *pDevmode, pstro, pgp, count, text, iVectorIndex, bItalic, bBold,
                       pdwStop, pszFaceName)) {
      return 0;
    }
  }
  return 1;
}

BOOL DrawVectorGlyphs(POEMPDEV pOemPDev, ULONG cGlyphs, LPCWSTR pwszText, const POINTL* pptlPos,
                      INT iRotation, LONG lCellHeight, INT iVectorIndex, BOOL bItalic, BOOL bBold,
                      DWORD* /*pdwStop: vector text has no stop character*/, LPCWSTR pszFaceName,
                      XJ_DEVMODE* pDevmode) {
  if (cGlyphs == 0) return TRUE;
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pwszText == nullptr || pptlPos == nullptr || pDevmode == nullptr || !HasVectorBlocks(pOp))
    return FALSE;
  DESCRIPTION description{};
  GetVectorDescription(&description, iVectorIndex, iRotation, lCellHeight, bItalic, bBold);
  if (pszFaceName != nullptr) {
    StringCchCopyNW(description.szFaceName, std::size(description.szFaceName), pszFaceName,
                    kFaceNameChars);
  }
  if (pDevmode->wTTFInvers != 0) description.dwObjFlags |= 0x1;
  HeapBlock<char> run;
  DWORD counted = 0;
  if (!ConvertVectorRun(*pOp, description, pwszText, cGlyphs, run, counted)) return FALSE;
  return DrawOrCollectRun(pOemPDev, pDevmode, kVectorSlot, static_cast<DWORD>(iVectorIndex),
                          run.get(), counted, pptlPos, &description);
}

void GetVectorDescription(DESCRIPTION* pDescription, INT iVectorIndex, INT iRotation,
                          LONG lCellHeight, BOOL bItalic, BOOL bBold) {
  if (pDescription == nullptr) return;
  DESCRIPTION& d = *pDescription;
  d.wFontKind = kVectorFontKind;
  if (iVectorIndex >= kUnicodeVectorFont) {
    d.wId = bItalic ? kUnicodeItalicFont : kFirstUnicodeFont;
  } else {
    d.wId = static_cast<WORD>(iVectorIndex + (bItalic ? 1 : 0));
    // The bold styles of the upright and italic standard font.
    if (bBold && d.wId == 3) d.wId = 1;
    if (bBold && d.wId == 4) d.wId = 2;
  }
  d.dwObjFlags = 0;
  d.dwRotation = static_cast<DWORD>(iRotation);
  INT scale = kDefaultScale;
  for (const FontScale& row : kFontScales) {
    if (row.font == d.wId) scale = row.cellHeight;
  }
  const LONG size = MulDiv(lCellHeight, 100, scale);
  d.FontType.cx = size;
  d.FontType.cy = size;
  d.wDistance = 0;
}

BOOL StringALNUM(LPWSTR pwszText) {
  if (pwszText == nullptr) return FALSE;
  size_t i = 0;
  while (i < kAlnumChars && pwszText[i] != 0 && KeepsCharacter(pwszText[i])) ++i;
  pwszText[i] = 0;
  return TRUE;
}

DWORD CodePointToUTF8(LPSTR pszOut, DWORD dwCodePoint, DWORD* pdwLength) {
  std::fill_n(pszOut, kUtf8CodeBytes, 0);
  const auto byte = [](DWORD value) { return static_cast<char>(static_cast<BYTE>(value)); };
  const auto next = [&](int shift) { return byte(0x80 | ((dwCodePoint >> shift) & 0x3F)); };
  DWORD length = 0;
  if (dwCodePoint < 0x80) {
    pszOut[length++] = byte(dwCodePoint);
  } else if (dwCodePoint < 0x800) {
    pszOut[length++] = byte(0xC0 | dwCodePoint >> 6);
    pszOut[length++] = next(0);
  } else if (dwCodePoint < 0xFFFE) {
    pszOut[length++] = byte(0xE0 | dwCodePoint >> 12);
    pszOut[length++] = next(6);
    pszOut[length++] = next(0);
  } else if (dwCodePoint >= 0x10000 && dwCodePoint < 0x110000) {
    pszOut[length++] = byte(0xF0 | dwCodePoint >> 18);
    pszOut[length++] = next(12);
    pszOut[length++] = next(6);
    pszOut[length++] = next(0);
  }
  *pdwLength = length;
  return length == 0 ? kCannotEncode : 0;
}

DWORD UnicodeToUTF8Ex(LPSTR pszOut, LPCWSTR pwszText, DWORD* pdwLength) {
  if (pszOut == nullptr || pwszText == nullptr || pdwLength == nullptr) return 1;
  DWORD written = 0;
  for (DWORD i = 0; i < *pdwLength; ++i) {
    char code[kUtf8CodeBytes];
    DWORD length = 0;
    if (CodePointToUTF8(code, pwszText[i], &length) != 0) CodePointToUTF8(code, kDelete, &length);
    std::memcpy(pszOut + written, code, length);
    written += length;
  }
  pszOut[written] = 0;
  *pdwLength = written;
  return 0;
}
