/*
 * Converts text through the printer character-set tables, and rewrites barcode data by replacing
 * control-character names pass by pass in a heap work buffer. It also reads a linear code's
 * automatic mode and rotation from its slot in BARCODES_1D by byte offset.
 */
#include "renderer/page/object_tables.h"

#include <cstring>

#include "settings/library/trace_output.h"

void ConvertToPrinterCharset(LPSTR text, WORD index) {
  if (text == nullptr || !HasCharsetTable(index)) return;
  // The loop stops at the terminating zero, so it is never converted.
  for (; *text != 0; ++text) *text = static_cast<char>(PrinterCharsetByte(index, *text));
}

namespace {

// The first name of the table that occurs in the text, or null.
const ControlName* FirstNameIn(const char* text) {
  for (const ControlName& entry : kControlNames) {
    // Table order decides, not text position: in ">ETX>SOH" the name ">SOH" wins.
    if (std::strstr(text, entry.name.data()) != nullptr) return &entry;
  }
  return nullptr;
}

// Replaces the first occurrence of the name in place; the replacement is never longer than the
// name, so the text only shrinks.
void ReplaceFirst(char* text, const ControlName& entry) {
  char* at = std::strstr(text, entry.name.data());
  const size_t restLength = std::strlen(at + entry.name.size());
  std::memcpy(at, entry.replacement.data(), entry.replacement.size());
  // The length plus one also moves the terminator, and memmove handles the overlap. Example:
  // "A>+CRB" has rest length 1, so "\x0D" is written at 1 and two bytes move from 5 to 2, giving
  // "A\rB".
  std::memmove(at + entry.replacement.size(), at + entry.name.size(), restLength + 1);
}

}  // namespace

BOOL BarcodeSonderzeichenErsetzen(POEMPDEV pOemPDev, LPCSTR pszInput, LPSTR pszOutput) {
  if (pszOutput == nullptr) return TRUE;
  LPCSTR input = pszInput != nullptr ? pszInput : "";
  auto* work = static_cast<char*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, kBarcodeDataSize));
  if (work == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "object_tables.cpp",
                              "BarcodeSonderzeichenErsetzen() work buffer Alloc ERROR \r\n"));
    StringCchCopyA(pszOutput, kBarcodeDataSize, input);
    return TRUE;
  }
  if (pOemPDev != nullptr) ++pOemPDev->iNewZaehler;
  StringCchCopyA(work, kBarcodeDataSize, input);
  // Each pass replaces one occurrence, so at most 100 are replaced and any further names stay as
  // written.
  for (int pass = 0; pass < kControlNamePasses; ++pass) {
    const ControlName* entry = FirstNameIn(work);
    if (entry == nullptr) break;
    ReplaceFirst(work, *entry);
  }
  StringCchCopyA(pszOutput, kBarcodeDataSize, work);
  HeapFree(GetProcessHeap(), 0, work);
  if (pOemPDev != nullptr) --pOemPDev->iNewZaehler;
  return TRUE;
}

bool LinearSlotOf(const BARCODES_1D& table, WORD barcode, DWORD* pbAutoModus, WORD* pwDrehung) {
  for (const LinearSlot& slot : kLinearSlots) {
    if (slot.barcode != barcode) continue;
    // Every entry type begins with the fields of BARCODE_1D, so both fields sit at the same
    // offsets from the slot's start.
    const auto* entry = reinterpret_cast<const BYTE*>(&table) + slot.offset;
    std::memcpy(pbAutoModus, entry + offsetof(BARCODE_1D, bAutoModus), sizeof(DWORD));
    std::memcpy(pwDrehung, entry + offsetof(BARCODE_1D, wDrehung), sizeof(WORD));
    return true;
  }
  return false;
}
