// The printer objects of a page: the text's way into an object, the object list, and the position
// and unit helpers of the object records.
#include "renderer/page/printer_objects.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/object_tables.h"
#include "renderer/page/printer_objects_internal.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// The short protocol carries at most this many objects a page.
constexpr DWORD kShortProtocolFields = 99;
// A page's object texts: entries 0 to 148 belong to one object each, entry 149 takes the rest.
constexpr DWORD kSharedTextEntry = kPageObjectEntries - 1;
constexpr WORD kColourMode = 2;

// A zeroed node that counts in iNewZaehler only when the allocation succeeds. iImagePart starts as
// kNoImagePart until DrawGlyphs gives it the text's entry.
PRN_OBJECT* NewNode(POEMPDEV pOemPDev) {
  auto* node =
      static_cast<PRN_OBJECT*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PRN_OBJECT)));
  if (node == nullptr) return nullptr;
  ++pOemPDev->iNewZaehler;
  node->iImagePart = kNoImagePart;
  return node;
}

// A copy of the text in a heap block of its own; null when there is no memory.
char* CopyText(POEMPDEV pOemPDev, LPCSTR text) {
  // The size includes the terminator, so the memcpy copies the closing NUL as well.
  const size_t size = std::strlen(text) + 1;
  auto* copy = static_cast<char*>(HeapAlloc(GetProcessHeap(), 0, size));
  if (copy == nullptr) return nullptr;
  std::memcpy(copy, text, size);
  ++pOemPDev->iHAllocZaehler;
  return copy;
}

void LogObject(const ObjectJob& job, LPCWSTR format, DWORD value) {
  if (CLogFile* log = JobLogOf(job.op)) log->Write(format, value);
}

// Converts the text into the printer's character set unless the printer has Unicode fonts. A code
// page without a table is one the printer already has: the text goes as it is.
void ConvertObjectText(const ObjectJob& job, LPSTR text) {
  const WORD codePage = job.dm->wCodepage;
  // Printers with Unicode fonts, and a DEVMODE code page of 0, take the text as it is. Otherwise
  // the caller's buffer is converted in place.
  if (job.op->pTreiberstrukturen->bUnicodeFonts != 0 || codePage == 0) return;
  if (HasCharsetTable(codePage)) {
    ConvertToPrinterCharset(text, codePage);
    return;
  }
  DebugPrintW(XJ_TRACE_LINE("UNI", "printer_objects.cpp",
                            "DrawGlyphs() wCodepage %u has no table, text unconverted \r\n"),
              codePage);
  LogObject(job, TEXT("\r\n [DrawGlyphs] Code page %u: no conversion table, text sent unconverted"),
            codePage);
}

// Records the text in the page's image-part table (as UTF-16 of the ANSI code page, at most 149
// characters) and returns its entry; kNoImagePart when no conversion buffer can be had.
DWORD RecordObjectText(BILDANTEILE& parts, LPCSTR text) {
  // Texts fill entries 0 to 148 in order; from then on every text overwrites entry 149. For
  // example, a count of 10 gives entry 10 and a count of 11, while a count of 149 gives entry 149
  // and the count stays 149.
  const DWORD entry =
      parts.iAnzahlAMSaetze < kSharedTextEntry ? parts.iAnzahlAMSaetze : kSharedTextEntry;
  const size_t length = std::strlen(text);
  auto* wide = static_cast<WCHAR*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, (length + 1) * sizeof(WCHAR)));
  if (wide == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "printer_objects.cpp",
                              "DrawGlyphs() szAMSatzText Alloc ERROR \r\n"));
    return kNoImagePart;
  }
  // A length of -1 makes the conversion include the terminator, which the length + 1 buffer leaves
  // room for.
  MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, text, -1, wide, static_cast<INT>(length + 1));
  // Longer texts are cut to kObjectTextChars - 1 characters, and the copy is always terminated.
  StringCchCopyNW(parts.szAMSatzText[entry], kObjectTextChars, wide, kObjectTextChars - 1);
  HeapFree(GetProcessHeap(), 0, wide);
  if (parts.iAnzahlAMSaetze < kSharedTextEntry) ++parts.iAnzahlAMSaetze;
  return entry;
}

// The object prints with the second (colour) head.
bool IsColourObject(const ObjectJob& job) {
  const BILDVERARBEITUNG& image = *job.op->pBildverarbeitung;
  // All three must hold: a colour page mode, a document with the colour-print feature, and a text
  // colour that IsColourPair accepts with the DEVMODE's ribbon and the palette size.
  return image.dmColor == kColourMode &&
         (job.op->pDruckDaten->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0 &&
         IsColourPair(image.ulTextColor, job.dm->wFarbband, job.pdev->cPalColors);
}

// Where the records place the object: at the last command entry while a command-font attribute
// waits for an object, else at its own printer position.
POINTL BasePosition(const ObjectJob& job, POINTL own, bool* atCommand) {
  const DOCDATEN& doc = *job.op->pDocDaten;
  const KVBB_BUFFER* commands = job.op->pKVBBBuffer;
  *atCommand = (doc.dwRotate != 0 || doc.dwFusspunkt != 0 || doc.dwInvers != 0) &&
               commands != nullptr && commands->nCommands > 0;
  if (!*atCommand) return own;
  // The count is clamped to the array size, so the index stays inside ptlCommandPos. last - 1
  // cannot underflow because nCommands > 0 was required.
  const DWORD last =
      commands->nCommands < kPageObjectEntries ? commands->nCommands : kPageObjectEntries;
  return commands->ptlCommandPos[last - 1];
}

// The object's text as its records carry it. A barcode's content goes through the content rules
// first, which neutralise the framing characters themselves.
bool MakeObjectText(const ObjectJob& job, PRN_OBJECT& node, LPCSTR text) {
  // The records are built from the node's own copy, so the neutralising below never touches the
  // caller's buffer.
  node.pszText = CopyText(job.pdev, text);
  if (node.pszText == nullptr) return false;
  // Extended-protocol barcodes that are not sent direct are left alone here, because
  // WriteFieldContent neutralises them and counts them itself. Every other text is neutralised now
  // and the count is logged.
  const bool contentRules = ExtendedProtocolOf(*job.op) && node.wFontKind == kBarcodeFontKind &&
                            job.op->pDocDaten->dwDirectWO_AM_BM == 0;
  if (!contentRules)
    LogNeutralised(job, node.dwField,
                   NeutraliseFraming(node.pszText, std::strlen(node.pszText), job.framing));
  return true;
}

// The node's records; false, logged, when they cannot be built whole.
bool MakeRecords(const ObjectJob& job, PRN_OBJECT& node, DESCRIPTION& description, POINTL own,
                 WORD type) {
  bool atCommand = false;
  const POINTL base = BasePosition(job, own, &atCommand);
  ObjectRecord record;
  WriteObjectRecords(record, job, node, description, node.pszText, base, atCommand, type);
  // The size is read before Release hands the record's buffer to the node, which then owns it.
  node.cbSendData = static_cast<DWORD>(record.Size());
  node.pszSendData = record.Release();
  // A null buffer means the records were not built whole. The allocation counter only counts a
  // buffer the node really got.
  if (node.pszSendData != nullptr) {
    ++job.pdev->iHAllocZaehler;
    return true;
  }
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "printer_objects.cpp",
                            "CreatePrnObject() field %lu: records not built \r\n"),
              node.dwField);
  LogObject(job,
            TEXT("\r\n [DrawGlyphs] Field %u: its records could not be built, object left out"),
            node.dwField);
  return false;
}

}  // namespace

bool ObjectJobOf(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, LPCWSTR caller, ObjectJob& job) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  // The first missing part, in this order, is the one named in the trace line.
  LPCWSTR missing = pOemPDev == nullptr   ? TEXT("pOemPDev")
                    : pDevmode == nullptr ? TEXT("pXJ_Devmode")
                    : pOp == nullptr      ? TEXT("pOp")
                                          : nullptr;
  if (missing == nullptr) {
    missing = pOp->pDruckDaten == nullptr          ? TEXT("pDruckDaten")
              : pOp->pDocDaten == nullptr          ? TEXT("pDocDaten")
              : pOp->pTreiberstrukturen == nullptr ? TEXT("pTreiberstrukturen")
              : pOp->pBildverarbeitung == nullptr  ? TEXT("pBildverarbeitung")
              : pOp->pBildanteile == nullptr       ? TEXT("pBildanteile")
              : pOp->pPrivDevmode == nullptr       ? TEXT("pPrivDevmode")
                                                   : nullptr;
  }
  if (missing != nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "printer_objects.cpp", "%s() %s = NULL \r\n"), caller,
                missing);
    return false;
  }
  // lineEnd is CR LF when the job wants comment lines and empty otherwise, so it can be written
  // after every record unconditionally.
  job = {pOemPDev, pOp, pDevmode, FramingOfJob(pOp), JobWantsCommentLines(pOp) ? "\r\n" : ""};
  return true;
}

bool ExtendedProtocolOf(const OEM_OP& op) {
  return op.pTreiberstrukturen != nullptr &&
         op.pTreiberstrukturen->Interface.bExtendedProtocol == 1;
}

void LogNeutralised(const ObjectJob& job, DWORD field, size_t count) {
  // A text without framing characters logs nothing.
  if (count == 0) return;
  DebugPrintW(XJ_TRACE_LINE("UNI", "printer_objects.cpp",
                            "CreatePrnObject() field %lu: %lu framing characters replaced \r\n"),
              field, static_cast<DWORD>(count));
  if (CLogFile* log = JobLogOf(job.op)) {
    log->Write(
        TEXT(
            "\r\n [DrawGlyphs] Field %u: framing characters of the job in its text written as '%c'"),
        field, static_cast<WCHAR>(static_cast<BYTE>(NeutralCharacter(job.framing))));
  }
}

BOOL DrawGlyphs(POEMPDEV pOemPDev, LPSTR pszText, const POINTL* pptlPos, DESCRIPTION* pDescription,
                XJ_DEVMODE* pDevmode) {
  // A single blank is accepted before any block is checked, so it is neither converted nor
  // recorded in the image-part table.
  if (pszText != nullptr && std::strcmp(pszText, " ") == 0) {
    DebugPrintW(TEXT("UNI(CreateAmBmUni.cpp):  DrawGlyphs(TRUE) Abbruch \r\n"));
    return TRUE;
  }
  ObjectJob job{};
  // Every outcome returns TRUE; a text that yields no object is simply left out of the page.
  if (pszText == nullptr || !ObjectJobOf(pOemPDev, pDevmode, TEXT("DrawGlyphs"), job)) return TRUE;
  DRUCKDATEN& print = *job.op->pDruckDaten;
  ConvertObjectText(job, pszText);
  // The text takes its table entry even when no object results from it below.
  const DWORD entry = RecordObjectText(*job.op->pBildanteile, pszText);
  // Only dwFields counts toward the short protocol's limit. With 99 fields already on the page,
  // every later text is dropped, while colour-series fields are not counted here.
  if (!ExtendedProtocolOf(*job.op) && print.dwFields >= kShortProtocolFields) return TRUE;
  PRN_OBJECT* object = CreatePrnObject(pOemPDev, pDescription, pszText, pptlPos, pDevmode);
  if (object == nullptr) return TRUE;
  object->iImagePart = entry;
  AddPrnObject(print, object);
  // An object sent as it is takes no field number.
  if (object->dwField != 0) ++(object->bColorSeries != 0 ? print.dwColorFields : print.dwFields);
  return TRUE;
}

PRN_OBJECT* CreatePrnObject(POEMPDEV pOemPDev, DESCRIPTION* pDescription, LPSTR pszText,
                            const POINTL* pptlPos, XJ_DEVMODE* pDevmode) {
  ObjectJob job{};
  if (pDescription == nullptr || pszText == nullptr || pptlPos == nullptr ||
      !ObjectJobOf(pOemPDev, pDevmode, TEXT("CreatePrnObject"), job)) {
    return nullptr;
  }
  DRUCKDATEN& print = *job.op->pDruckDaten;
  PRN_OBJECT* node = NewNode(pOemPDev);
  if (node == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "printer_objects.cpp",
                              "CreatePrnObject() PRN_OBJECT Alloc ERROR \r\n"));
    return nullptr;
  }
  // This is a provisional number; the colour series below or WriteObjectRecords may replace it.
  node->dwField = print.dwFields + 1;
  node->wFontKind = pDescription->wFontKind;
  // Multi-colour printing without the Unicode feature turns off compression in the job's print
  // state.
  if ((pDevmode->dwFlags & PDMFLAG_MULTICOL) != 0 &&
      (pDevmode->FixedData.dwDocFeatures & DOC_FEATURE_UNICODE) == 0) {
    print.bCompress = 0;
  }
  POINTL own{};
  GetPrintObjectPos(pOemPDev, pptlPos, &own, print.bLandscape_CC != 0 ? 3 : 0, pDevmode);
  // A result of (0, 0) is taken to mean there is no usable position, and the node is freed.
  if (own.x == 0 && own.y == 0) {
    DebugPrintW(XJ_TRACE_LINE("UNI", "printer_objects.cpp",
                              "CreatePrnObject() printer position (0, 0), no object \r\n"));
    FreePrnObject(pOemPDev, node);
    return nullptr;
  }
  // This may clear the pending inverse attribute, so it must run before the records read dwInvers.
  const WORD type = GetPrnObjectType(*pDescription, &job.op->pDocDaten->dwInvers);
  node->bColorObject = IsColourObject(job) ? 1 : 0;
  if (node->bColorObject != 0 && pDevmode->bFarbeExtra == 1) {
    node->bColorSeries = 1;
    node->dwField = print.dwColorFields + 1;
  }
  // The records are only built when the text copy exists. A failure in either step frees the node
  // together with whatever it already holds.
  if (!MakeObjectText(job, *node, pszText) || !MakeRecords(job, *node, *pDescription, own, type)) {
    FreePrnObject(pOemPDev, node);
    return nullptr;
  }
  return node;
}

WORD GetPrnObjectType(const DESCRIPTION& description, DWORD* pdwInvers) {
  // Bit 0 of dwObjFlags marks inverse text.
  const bool inverse = (description.dwObjFlags & 0x1) != 0;
  switch (description.wFontKind) {
    case kVectorFontKind:
      if (!inverse && *pdwInvers == 0) return 4;
      *pdwInvers = 0;
      return 6;
    case kDeviceFontKind:
      return inverse ? 2 : 1;
    case kBarcodeFontKind:
      return description.wId == 101 ? 31 : description.wId;
    default:
      return 0;
  }
}

void GetPrintObjectPos(POEMPDEV pOemPDev, const POINTL* pptlDevice, POINTL* pptlOut,
                       DWORD dwRotation, const XJ_DEVMODE* pDevmode) {
  PrinterPositionOf(pOemPDev, pptlDevice, pptlOut, dwRotation, pDevmode, &MasterUnitToMm100,
                    TEXT("GetPrintObjectPos"));
}

void PrinterPositionOf(POEMPDEV pOemPDev, const POINTL* pptlDevice, POINTL* pptlOut,
                       DWORD dwRotation, const XJ_DEVMODE* pDevmode,
                       LONG (*mm100)(LONG value, DWORD dwMasterUnit), LPCWSTR caller) {
  const OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  // Without these the function returns and leaves *pptlOut as it was.
  if (pOp == nullptr || pOp->pDruckDaten == nullptr || pOp->pTreiberstrukturen == nullptr ||
      pptlDevice == nullptr || pptlOut == nullptr || pDevmode == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "printer_objects.cpp", "%s() missing argument or block \r\n"),
        caller);
    return;
  }
  const DRUCKDATEN& print = *pOp->pDruckDaten;
  const DWORD masterUnit = pDevmode->FixedData.wMasterUnit;
  const bool extended = ExtendedProtocolOf(*pOp);
  // In the short protocol the lambda passes dots through unchanged.
  const auto mm = [&](LONG value) { return extended ? mm100(value, masterUnit) : value; };
  // The head width is in dots, eight per byte; for example, 104 bytes give 832 dots.
  const LONG headWidth = static_cast<LONG>(pDevmode->FixedData.dwHeadWidthByte * 8);
  const LONG width = print.bCorrectXPos != 0
                         ? headWidth
                         : static_cast<LONG>(print.dwLabelWidth) - print.nRightMargin;
  switch (dwRotation) {
    case 0:
      // x is mirrored against the width. For example, in the short protocol a width of 800 and an
      // x of 100 give 700. In the extended protocol each term is converted and rounded on its own.
      pptlOut->x = mm(width) - mm(pptlDevice->x);
      pptlOut->y = mm(pptlDevice->y);
      break;
    case 3:
      pptlOut->x = mm(pptlDevice->y);
      if (print.bCorrectXPos != 0)
        pptlOut->x += mm(headWidth - static_cast<LONG>(print.dwLabelWidth));
      pptlOut->y = mm(pptlDevice->x);
      break;
    default:
      break;
  }
}

LONG MasterUnitToMm100(LONG value, DWORD dwMasterUnit) {
  // A master unit of 0 would divide by zero, so kDefaultMasterUnit is used instead.
  if (dwMasterUnit == 0) {
    DebugPrintW(TEXT(
        "UNI(CreateAmBmUni.cpp):  MasterUnitToMm100() ERROR dwMasterUnit auf 300 festgelegt \r\n"));
    dwMasterUnit = kDefaultMasterUnit;
  }
  // The product wraps at 32 bits.
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(value) * 2540u);
  return Round(static_cast<double>(product) / dwMasterUnit);
}

LONG Round(double value) {
  // 2.5 rounds to 3 and -2.5 rounds to -3.
  return static_cast<LONG>(value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5));
}
