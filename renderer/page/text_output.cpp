// The text-output hook: the job's blocks and the page's paper, the text's colour, the heading
// markers of document labels, the dispatch by font into the device, command, vector and barcode
// paths with the pending texts they finish first, and everything else handed back to the universal
// driver.
#include "renderer/page/text_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/barcode_fonts.h"
#include "renderer/page/command_font.h"
#include "renderer/page/device_fonts.h"
#include "renderer/page/text_buffers.h"
#include "renderer/page/vector_fonts.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

constexpr WCHAR kCommandFace[] = TEXT("XJPL Command LP");
constexpr DWORD kDocumentLabel = 2;  // dwLabelType
constexpr std::u16string_view kHeadingStart = u"<h1>";
constexpr std::u16string_view kHeadingEnd = u"</h1>";
// Foreground colours up to this value are palette indices of the device, above it RGB values.
constexpr ULONG kHighestPaletteIndex = 10;
constexpr SHORT kColourPage = 2;  // dmColor
constexpr size_t kLogFaceNameBytes = 32;

// The ten arguments of the call, handed on unchanged.
struct TextCall {
  SURFOBJ* pso;
  STROBJ* pstro;
  FONTOBJ* pfo;
  CLIPOBJ* pco;
  RECTL* prclExtra;
  RECTL* prclOpaque;
  BRUSHOBJ* pboFore;
  BRUSHOBJ* pboOpaque;
  POINTL* pptlOrg;
  MIX mix;
};

// Returns FALSE, with nothing drawn, when the universal driver's DrvTextOut pointer is missing;
// otherwise its result is the hook's result.
BOOL HandToUnidrv(const OEMPDEV& pdev, const TextCall& c) {
  if (pdev.pfnUnidrvTextOut == nullptr) return FALSE;
  return pdev.pfnUnidrvTextOut(c.pso, c.pstro, c.pfo, c.pco, c.prclExtra, c.prclOpaque, c.pboFore,
                               c.pboOpaque, c.pptlOrg, c.mix);
}

// The job's blocks that every text needs.
struct TextJob {
  POEMPDEV pdev;
  OEM_OP& op;
  XJ_DEVMODE& dm;
  KVBB_BUFFER& kvbb;
  DOCDATEN& doc;
  BILDVERARBEITUNG& image;
  DRUCKDATEN& print;
  TREIBERSTRUKTUREN& settings;
};

// The text's font as the dispatch sees it.
struct TextFont {
  FLONG type;
  ULONG face;
};

enum class Outcome { Handled, NotHandled, PassedBack };

// A view of the cGlyphs UTF-16 units at pwszOrg, without reading a closing zero; empty for a
// missing string object or string.
std::u16string_view TextOf(const STROBJ* pstro) {
  if (pstro == nullptr || pstro->pwszOrg == nullptr) return {};
  return {pstro->pwszOrg, pstro->cGlyphs};
}

// Finishes the pending texts of the kinds named, in the order named.
enum class Pending { Device, Vector, Barcode, Command };
// The order matters: each call may turn its slot's text into a printer object or command-list
// entry, and the objects follow one another in that order.
void Finish(const TextJob& job, std::initializer_list<Pending> slots) {
  for (Pending slot : slots) {
    switch (slot) {
      case Pending::Device:
        CheckBuffer_VectorBitmap(job.pdev, &job.dm, kDeviceSlot);
        break;
      case Pending::Vector:
        CheckBuffer_VectorBitmap(job.pdev, &job.dm, kVectorSlot);
        break;
      case Pending::Barcode:
        CheckBarcodeBuffer(job.pdev, &job.dm);
        break;
      case Pending::Command:
        CheckKommandoBuffer(job.pdev, &job.dm);
        break;
    }
  }
}

// The job block with every part the text path works on; false (traced, and logged for a missing
// part) when the text has to go to the universal driver.
bool TextJobOf(PDEVOBJ pdevobj, POEMPDEV pdev, OEM_OP*& pOp) {
  // The OEM_OP pointer is handed back even when a later check fails, but the caller only uses it
  // after a true result.
  pOp = pdev->pOp;
  if (pOp == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "text_output.cpp", "TextOut() pOp = NULL \r\n"));
    return false;
  }
  if (pOp->pKVBBBuffer == nullptr || pOp->pDocDaten == nullptr ||
      pOp->pBildverarbeitung == nullptr || pOp->pTreiberstrukturen == nullptr ||
      pOp->pDruckDaten == nullptr) {
    // The job-log line for a missing block can only be written when the path-file block exists;
    // otherwise the failure is silent.
    if (pOp->pTreiberPfadDatei != nullptr)
      pOp->pTreiberPfadDatei->LogFile.Write(
          TEXT("\r\n [TextOut] ERROR mind. eine Struktur = NULL"));
    return false;
  }
  if (pdevobj->pOEMDM == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "text_output.cpp", "TextOut() pXJ_Devmode = NULL \r\n"));
    return false;
  }
  return true;
}

// The text's colour: a palette index as it is; on a colour printer an RGB value as the colour
// number of the ribbon it matches.
void TakeTextColour(const TextJob& job, const BRUSHOBJ* pboFore) {
  if (pboFore == nullptr) return;
  ULONG colour = pboFore->iSolidColor;
  if (colour > kHighestPaletteIndex && (job.print.dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0) {
    // The device's BGR order as red in the low byte.
    colour = (colour & 0xFF00FF00) | (colour & 0xFF) << 16 | (colour >> 16 & 0xFF);
    // Without the grey palette ulTextColor keeps the colour of the previous text.
    if (job.image.prgbq250Grey != nullptr) {
      job.image.ulTextColor = MatchRibbonColor(colour, job.image.prgbq250Grey,
                                               job.dm.dwColorTolerance, job.dm.wFarbband);
    }
    return;
  }
  job.image.ulTextColor = colour;
}

void KeepTextColour(const TextJob& job, const BRUSHOBJ* pboFore) {
  // Only on a colour page: the colour of this text becomes the previous colour, which the next
  // finished barcode text is drawn in.
  if (job.image.dmColor == kColourPage && pboFore != nullptr)
    job.image.ulPrevTextColor = job.image.ulTextColor;
}

// A heading marker of a document label switches the heading font on or off and is not printed.
bool TakeHeadingMarker(const TextJob& job, const STROBJ* pstro) {
  if (job.dm.dwLabelType != kDocumentLabel) return false;
  const std::u16string_view text = TextOf(pstro);
  // The marker may stand anywhere in the text, and the whole text is then dropped; a text holding
  // both markers switches the heading on, because the start marker is tested first.
  if (text.find(kHeadingStart) != std::u16string_view::npos) {
    job.doc.bH1Mode = 1;
    return true;
  }
  if (text.find(kHeadingEnd) != std::u16string_view::npos) {
    job.doc.bH1Mode = 0;
    return true;
  }
  return false;
}

// Inside a heading every text counts as the heading's device font.
TextFont FontOfText(const TextJob& job, const FONTOBJ* pfo) {
  // Without a font object the type is 0, so only a heading can still make the text a device-font
  // text.
  TextFont font{pfo != nullptr ? pfo->flFontType : 0, pfo != nullptr ? pfo->iFace : 0};
  if (job.dm.dwLabelType == kDocumentLabel && job.doc.bH1Mode == 1) {
    font.type |= FO_TYPE_DEVICE;
    // The face is one above the DEVMODE's heading font number, e.g. wBelegFontH1 0 gives face 1.
    font.face = job.dm.wBelegFontH1 + 1u;
  }
  return font;
}

bool HasIntegrityString(const XJ_DEVMODE& dm) {
  // Compares sizeof(DEVMODE_PASSWORT) bytes, so a closing zero included in that constant must
  // match as well.
  return std::memcmp(dm.szPassword, DEVMODE_PASSWORT, sizeof(DEVMODE_PASSWORT)) == 0;
}

void TraceWrongIntegrityString(const XJ_DEVMODE& dm) {
  // One character longer than szPassword and zeroed, so %s finds a closing zero even when
  // szPassword is full.
  WCHAR password[std::size(dm.szPassword) + 1] = {};
  std::copy(std::begin(dm.szPassword), std::end(dm.szPassword), password);
  DebugPrintW(TEXT("UNI(ddiTextOutUni.cpp):  TextOut(ERROR) szPassword: %s falsch \r\n"), password);
}

Outcome DeviceFontText(const TextJob& job, STROBJ* pstro, FONTOBJ* pfo, ULONG face) {
  // The three other slots are finished first, so a change of font ends their pending texts while
  // the device slot keeps collecting.
  Finish(job, {Pending::Vector, Pending::Barcode, Pending::Command});
  // Inverse text goes to pixels; FinishBeforePixels then also finishes a non-empty device slot.
  if ((job.dm.dwFlags & PDMFLAG_INVERS) != 0) return Outcome::NotHandled;
  TextToLogfile(job.pdev, pstro, pfo, kDeviceFontIndex);
  // Without storage the length is reset, so no stale size is counted by DeviceTextOut.
  if (job.kvbb.szBitmapZeichen == nullptr) job.kvbb.dwBitmapSize = 0;
  const BOOL handled = DeviceTextOut(job.pdev, pstro, face, &job.dm);
  // Set whether or not DeviceTextOut took the text.
  job.kvbb.dwCurrentFont = kDeviceFontText;
  return handled ? Outcome::Handled : Outcome::NotHandled;
}

// Command-font text is taken whether or not its runs could all be collected.
Outcome CommandFontText(const TextJob& job, STROBJ* pstro, FONTOBJ* pfo) {
  Finish(job, {Pending::Device, Pending::Vector, Pending::Barcode});
  // The glyphs are rewritten in place before they are logged and collected.
  if (job.dm.wCrystalActive != 0 && pstro != nullptr)
    ConvertCrystalString(pstro->pwszOrg, pstro->cGlyphs);
  TextToLogfile(job.pdev, pstro, pfo, kCommandFontIndex);
  if (job.kvbb.szKommandoZeichen == nullptr) job.kvbb.dwKommandoSize = 0;
  DWORD stop = 0;
  CommandTextOut(job.pdev, pstro, &stop, job.dm.dwKommandoFontFlags, &job.dm);
  // The command font becomes the text handled last unless CommandTextOut sets stop to 1.
  if (stop != 1) job.kvbb.dwCurrentFont = kCommandFontText;
  return Outcome::Handled;
}

Outcome VectorFontText(const TextJob& job, STROBJ* pstro, FONTOBJ* pfo, LPCWSTR faceName,
                       INT index) {
  // Both conversions rewrite pstro's glyphs in place, so on NotHandled the universal driver
  // receives the rewritten text.
  if (job.dm.wCrystalActive != 0) ConvertCrystalString(pstro->pwszOrg, pstro->cGlyphs);
  // Indexes below the Unicode vector font keep only each character's low byte.
  if (index < kUnicodeVectorFont) ConvertToNormalWide(pstro->pwszOrg, pstro->cGlyphs);
  Finish(job, {Pending::Device, Pending::Command, Pending::Barcode});
  TextToLogfile(job.pdev, pstro, pfo, index);
  if (job.kvbb.szVektorZeichen == nullptr) job.kvbb.dwVektorSize = 0;
  // Zeroed and one longer than kFaceNameChars, so a face name cut at 31 characters still ends with
  // a zero.
  WCHAR face[kFaceNameChars + 1] = {};
  if (faceName != nullptr) StringCchCopyNW(face, std::size(face), faceName, kFaceNameChars);
  const BOOL italic = (pfo->flFontType & FO_SIM_ITALIC) != 0 ? TRUE : FALSE;
  const BOOL bold = (pfo->flFontType & FO_SIM_BOLD) != 0 ? TRUE : FALSE;
  DWORD stop = 0;
  const INT result = VectorTextOut(job.pdev, pstro, index, italic, bold, &stop, face, &job.dm);
  job.kvbb.dwCurrentFont = kVectorFontText;
  // Only VectorTextOut results 1 and 2 count as taken; any other value sends the text to pixels.
  return result == 1 || result == 2 ? Outcome::Handled : Outcome::NotHandled;
}

Outcome BarcodeFontText(const TextJob& job, STROBJ* pstro, FONTOBJ* pfo, LPCWSTR faceName) {
  BARCODE_FONT_PARAM param{};
  const DWORD fontId = GetBarcodeFontID(job.pdev, pfo, &param);
  // Fonts that GetBarcodeFontID does not know (ID 0) leave every slot untouched here;
  // FinishBeforePixels ends them instead.
  if (fontId == 0 || pstro == nullptr) return Outcome::NotHandled;
  Finish(job, {Pending::Vector, Pending::Device, Pending::Command});
  if (job.kvbb.szBarcodeZeichen == nullptr) job.kvbb.dwBarcodeSize = 0;
  ConvertToNormalWide(pstro->pwszOrg, pstro->cGlyphs);
  TextToLogfile(job.pdev, pstro, pfo, kNoVectorFont);
  DWORD stop = 0;
  const BOOL handled = BarcodeTextOut(job.pdev, pstro, &param, faceName, &stop, &job.dm, fontId);
  if (stop != 1) job.kvbb.dwCurrentFont = kBarcodeFontText;
  return handled ? Outcome::Handled : Outcome::NotHandled;
}

// TrueType faces other than the command font: a printer vector font, else a barcode face.
Outcome TrueTypeText(const TextJob& job, STROBJ* pstro, FONTOBJ* pfo, LPCWSTR faceName,
                     INT* pIndex) {
  // Without printer vector fonts the index keeps kNoVectorFont from TextOut.
  if (job.print.wVectorFontMax != 0) *pIndex = GetVectorTrueTypeIndex(job.pdev, pfo, &job.dm);
  // Vector fonts are used only when the driver settings allow internal TrueType fonts and there is
  // a string object; otherwise the index still decides between barcode and pixels.
  if (*pIndex >= 0 && job.settings.bUseInternalTTF == 1 && pstro != nullptr)
    return VectorFontText(job, pstro, pfo, faceName, *pIndex);
  // An index at kWindowsFace or below is an ordinary face and becomes pixels without a barcode
  // lookup.
  if (*pIndex <= kWindowsFace) return Outcome::NotHandled;
  return BarcodeFontText(job, pstro, pfo, faceName);
}

Outcome Dispatch(const TextJob& job, STROBJ* pstro, FONTOBJ* pfo, INT* pIndex) {
  const TextFont font = FontOfText(job, pfo);
  // Device fonts are taken before the integrity check, so they print even with a wrong string;
  // with bUseInternalBMP set they fall through, and without the TrueType bit they become pixels.
  if ((font.type & FO_TYPE_DEVICE) != 0 && job.dm.bUseInternalBMP == 0)
    return DeviceFontText(job, pstro, pfo, font.face);
  if (!HasIntegrityString(job.dm)) {
    TraceWrongIntegrityString(job.dm);
    // A wrong integrity string hands the text back without finishing pending texts or writing a
    // job-log line.
    return Outcome::PassedBack;
  }
  if ((font.type & FO_TYPE_TRUETYPE) == 0) return Outcome::NotHandled;
  const LPCWSTR faceName = GetFontFaceName(pfo);
  // The command font is recognised only by its exact face name.
  if (faceName != nullptr && std::u16string_view(faceName) == kCommandFace)
    return CommandFontText(job, pstro, pfo);
  return TrueTypeText(job, pstro, pfo, faceName, pIndex);
}

// Text that becomes pixels ends every pending text before it.
void FinishBeforePixels(const TextJob& job, const STROBJ* pstro) {
  // A text without glyphs leaves every pending text in place.
  if (pstro == nullptr || pstro->cGlyphs == 0) return;
  // Only non-empty slots are finished, in the same device, vector, barcode, command order as
  // Finish.
  if (job.kvbb.dwBitmapSize != 0) Finish(job, {Pending::Device});
  if (job.kvbb.dwVektorSize != 0) Finish(job, {Pending::Vector});
  if (job.kvbb.dwBarcodeSize != 0) Finish(job, {Pending::Barcode});
  if (job.kvbb.dwKommandoSize != 0) Finish(job, {Pending::Command});
}

void LogUnicodeText(CLogFile& log, LPCWSTR faceName, LPCWSTR text, ULONG count) {
  // Four bytes per UTF-16 unit covers the UTF-8 of any character, plus room for the closing zero.
  const size_t room = static_cast<size_t>(count) * 4 + 4;
  HeapBlock<char> utf8(static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, room)));
  HeapBlock<char> line(static_cast<char*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, room + kLogFaceNameBytes + 4)));
  if (utf8 == nullptr || line == nullptr) return;
  DWORD length = count;
  UnicodeToUTF8Ex(utf8.get(), text, &length);
  char face[kLogFaceNameBytes + 1] = {};
  // At most kLogFaceNameBytes bytes are written into the zeroed 33-byte buffer.
  WideCharToMultiByte(CP_ACP, 0, faceName, -1, face, kLogFaceNameBytes, nullptr, nullptr);
  StringCchPrintfA(line.get(), room + kLogFaceNameBytes + 4, "%s : %s", face, utf8.get());
  log.WriteLine(nullptr, line.get(), TRUE);
}

}  // namespace

BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
             RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) {
  const TextCall call{pso,        pstro,   pfo,       pco,     prclExtra,
                      prclOpaque, pboFore, pboOpaque, pptlOrg, mix};
  // In a universal-driver plug-in dhpdev holds the driver's device object.
  const auto pdevobj = pso != nullptr ? reinterpret_cast<PDEVOBJ>(pso->dhpdev) : nullptr;
  const POEMPDEV pdev = OemPDevOf(pso);
  if (pdevobj == nullptr || pdev == nullptr) return FALSE;
  OEM_OP* pOp = nullptr;
  // Any missing block sends the text to the universal driver unprocessed.
  if (!TextJobOf(pdevobj, pdev, pOp)) return HandToUnidrv(*pdev, call);
  const TextJob job{pdev,
                    *pOp,
                    *static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM),
                    *pOp->pKVBBBuffer,
                    *pOp->pDocDaten,
                    *pOp->pBildverarbeitung,
                    *pOp->pDruckDaten,
                    *pOp->pTreiberstrukturen};
  // The page's paper size and orientation are copied on every text, before any font path reads
  // them.
  if (const DEVMODEW* paper = pdevobj->pPublicDM) {
    job.doc.dmPaperWidth = paper->dmPaperWidth;
    job.doc.dmPaperLength = paper->dmPaperLength;
    job.doc.sPaperOrientation = paper->dmOrientation;
  }
  // Taken before the heading check, so marker texts also change ulTextColor.
  TakeTextColour(job, pboFore);
  // A heading marker is swallowed: TRUE without drawing and without keeping the colour.
  if (TakeHeadingMarker(job, pstro)) return TRUE;
  INT vectorIndex = kNoVectorFont;
  const Outcome outcome = Dispatch(job, pstro, pfo, &vectorIndex);
  if (outcome == Outcome::PassedBack) return HandToUnidrv(*pdev, call);
  if (outcome == Outcome::Handled) {
    KeepTextColour(job, pboFore);
    return TRUE;
  }
  // Text becoming pixels first ends every pending text, so the printer objects come before the
  // universal driver's bitmap.
  FinishBeforePixels(job, pstro);
  TextToLogfile(pdev, pstro, pfo, vectorIndex);
  job.kvbb.dwCurrentFont = kOtherText;
  KeepTextColour(job, pboFore);
  DebugPrintW(
      TEXT("UNI(ddiTextOutUni.cpp):  TextOut() von dem Text muss ein Bitmap erzeugt werden \r\n"));
  return HandToUnidrv(*pdev, call);
}

DWORD MatchRibbonColor(ULONG ulColor, const RGBQUAD* prgbq250Grey, DWORD dwTolerance,
                       WORD wFarbband) {
  constexpr WORD kFirstAllColourRibbon = 7;
  constexpr size_t kOwnColourEntry = 8;
  // Ribbons 7 and above, and a missing palette, always give colour number 0.
  if (prgbq250Grey == nullptr || wFarbband >= kFirstAllColourRibbon) return 0;
  const INT red = GetRValue(ulColor), green = GetGValue(ulColor), blue = GetBValue(ulColor);
  // Entry 1 of the palette is compared as black.
  const RGBQUAD& black = prgbq250Grey[1];
  if ((red - black.rgbRed) + (green - black.rgbGreen) + (blue - black.rgbBlue) == 0) return 0;
  const size_t entry = wFarbband <= 5 ? wFarbband + 1u : kOwnColourEntry;
  const RGBQUAD& ribbon = prgbq250Grey[entry];
  const INT dr = red - ribbon.rgbRed, dg = green - ribbon.rgbGreen, db = blue - ribbon.rgbBlue;
  // The distance is truncated to a whole number and must lie strictly below the limit; e.g. ribbon
  // 2 (entry 3), red 30 away from its entry and green and blue equal, tolerance 1600 gives limit
  // 40 and distance 30, so 3 is returned.
  const auto distance =
      static_cast<DWORD>(std::sqrt(static_cast<double>(dr * dr + dg * dg + db * db)));
  // A tolerance of 999 is used as it is, one of 1000 becomes 31.
  const DWORD limit = dwTolerance > 999
                          ? static_cast<DWORD>(std::sqrt(static_cast<double>(dwTolerance)))
                          : dwTolerance;
  return distance < limit ? static_cast<DWORD>(entry) : 0;
}

LPCWSTR ColourLogFormat(ULONG colour) {
  // Colour numbers 0, 1, 7 and all above 9 get the format without a colour name.
  switch (colour) {
    case 2:
      return TEXT("%s (red): %s");
    case 3:
      return TEXT("%s (yellow): %s");
    case 4:
      return TEXT("%s (green): %s");
    case 5:
      return TEXT("%s (blue): %s");
    case 6:
      return TEXT("%s (orange): %s");
    case 8:
      return TEXT("%s (own 1): %s");
    case 9:
      return TEXT("%s (own 2): %s");
    default:
      return TEXT("%s: %s");
  }
}

LPWSTR GetFontFaceName(FONTOBJ* pfo) {
  if (pfo == nullptr) return nullptr;
  IFIMETRICS* metrics = FONTOBJ_pifi(pfo);
  // The face-name offset must be positive and lie inside cjThis bytes of the metrics.
  if (metrics == nullptr || metrics->dpwszFaceName <= 0 ||
      static_cast<ULONG>(metrics->dpwszFaceName) >= metrics->cjThis) {
    return nullptr;
  }
  return reinterpret_cast<LPWSTR>(reinterpret_cast<BYTE*>(metrics) + metrics->dpwszFaceName);
}

void TextToLogfile(POEMPDEV pOemPDev, STROBJ* pstro, FONTOBJ* pfo, INT iVectorIndex) {
  const std::u16string_view glyphs = TextOf(pstro);
  // A command-font text of exactly one blank gets no log line; longer ones do.
  if (iVectorIndex == kCommandFontIndex && glyphs == u" ") return;
  const OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  CLogFile* log = JobLogOf(pOp);
  if (log == nullptr) return;
  HeapBlock<WCHAR> text(static_cast<WCHAR*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (glyphs.size() + 1) * sizeof(WCHAR))));
  if (text == nullptr) return;
  std::copy(glyphs.begin(), glyphs.end(), text.get());
  const LPCWSTR faceName = GetFontFaceName(pfo);
  const LPCWSTR face = faceName != nullptr ? faceName : TEXT("");
  if (iVectorIndex == kUnicodeVectorFont) {
    LogUnicodeText(*log, face, text.get(), static_cast<ULONG>(glyphs.size()));
    return;
  }
  const BILDVERARBEITUNG* image = pOp->pBildverarbeitung;
  // Colours are named only on a colour page whose palette has kFullPalette entries; otherwise the
  // plain format is used.
  const bool namesColour =
      image != nullptr && image->dmColor == kColourPage && pOemPDev->cPalColors == kFullPalette;
  log->Write(namesColour ? ColourLogFormat(image->ulTextColor) : TEXT("%s: %s"), face, text.get());
}

BOOL ConvertCrystalString(LPWSTR pwszText, ULONG cCount) {
  if (pwszText == nullptr) return FALSE;
  // Each character becomes its low byte plus 29, e.g. 0x41 becomes 0x5E; the high byte is dropped
  // first.
  for (ULONG i = 0; i < cCount; ++i) pwszText[i] = static_cast<WCHAR>((pwszText[i] & 0xFF) + 29);
  return TRUE;
}

BOOL ConvertToNormalWide(LPWSTR pwszText, ULONG cCount) {
  if (pwszText == nullptr) return FALSE;
  // Drops the high byte, e.g. 0x0141 becomes 0x0041.
  for (ULONG i = 0; i < cCount; ++i) pwszText[i] = static_cast<WCHAR>(pwszText[i] & 0xFF);
  return TRUE;
}
