// The pending texts of the device-font, vector and barcode slots and how each is finished into a
// printer object.
#include "renderer/page/text_buffers.h"

#include <algorithm>
#include <cstring>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/page/printer_objects.h"
#include "renderer/page/variable_fields.h"
#include "settings/library/trace_output.h"

namespace {

// Clears the count and zeroes all room bytes of the text, so the next append starts at the first
// byte.
void Empty(PendingSlot& slot) {
  slot.size = 0;
  std::memset(slot.text, 0, slot.room);
}

void TraceMissingBuffer(LPCWSTR caller) {
  DebugPrintW(TEXT("ERROR UNI(ddiTextOutUni.cpp):  %s() pKVBBBuffer nicht gesetzt \r\n"), caller);
}

}  // namespace

// A kind equal to kDeviceSlot gives the bitmap slot; any other kind gives the vector slot.
PendingSlot PendingSlotOf(KVBB_BUFFER& kvbb, DWORD dwKind) {
  if (dwKind == kDeviceSlot) {
    return {kvbb.szBitmapZeichen, kvbb.dwBitmapSize, kvbb.ptlBitmapPos, kvbb.BitmapDescription,
            kSlotSize};
  }
  return {kvbb.szVektorZeichen, kvbb.dwVektorSize, kvbb.ptlVektorPos, kvbb.VektorDescription,
          kSlotSize};
}

// The text is clipped so that at most cbRoom - 1 characters and a closing zero stay in the room.
// Example: room 8 holding "abc" takes only "hell" of "hello!". The size grows by dwCounted rather
// than by the bytes copied, and is capped at cbRoom - 1.
void AppendPendingText(char* pszPending, DWORD* pdwSize, size_t cbRoom, LPCSTR pszRun,
                       DWORD dwCounted) {
  const size_t used = std::min(std::strlen(pszPending), cbRoom - 1);
  const size_t length = std::min(std::strlen(pszRun), cbRoom - 1 - used);
  std::memcpy(pszPending + used, pszRun, length);
  pszPending[used + length] = 0;
  *pdwSize = static_cast<DWORD>(std::min<size_t>(size_t{*pdwSize} + dwCounted, cbRoom - 1));
}

// Nothing happens when the slot holds no count. Otherwise the variable fields are expanded before
// drawing, and the slot is emptied even when the expansion leaves no text to draw.
void CheckBuffer_VectorBitmap(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, DWORD dwKind) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr) {
    TraceMissingBuffer(TEXT("CheckBuffer_VectorBitmap"));
    return;
  }
  PendingSlot slot = PendingSlotOf(*pOp->pKVBBBuffer, dwKind);
  if (slot.size == 0 || slot.text == nullptr || pOp->pDruckDaten == nullptr) return;
  // Forces a closing zero so the expansion and drawing stop inside the room.
  slot.text[slot.room - 1] = 0;
  if (pDevmode != nullptr) ExpandVariableFields(*pOp, *pDevmode, slot.text);
  if (slot.text[0] != 0)
    DrawGlyphs(pOemPDev, slot.text, &slot.position, &slot.description, pDevmode);
  Empty(slot);
  // Finishing a slot resets the page flag dwDirectWO_AM_BM.
  if (pOp->pDocDaten != nullptr) pOp->pDocDaten->dwDirectWO_AM_BM = 0;
}

void CheckBarcodeBuffer(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr) {
    TraceMissingBuffer(TEXT("CheckBarcodeBuffer"));
    return;
  }
  const KVBB_BUFFER& kvbb = *pOp->pKVBBBuffer;
  // The slot is finished only while the barcode font is the current font.
  if (kvbb.dwBarcodeSize == 0 || kvbb.dwCurrentFont != kBarcodeFontText ||
      kvbb.szBarcodeZeichen == nullptr) {
    return;
  }
  // The barcode's object has the colour of the text that filled the slot; the text being drawn
  // keeps its own.
  BILDVERARBEITUNG* image = pOp->pBildverarbeitung;
  const ULONG textColour = image != nullptr ? image->ulTextColor : 0;
  // The previous text colour is swapped in for the emit and the current one is restored after it.
  if (image != nullptr) image->ulTextColor = image->ulPrevTextColor;
  EmitBarcodeSlot(pOemPDev, pDevmode);
  if (image != nullptr) image->ulTextColor = textColour;
}

void EmitBarcodeSlot(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr) return;
  KVBB_BUFFER& kvbb = *pOp->pKVBBBuffer;
  if (kvbb.szBarcodeZeichen == nullptr || kvbb.dwBarcodeSize == 0) return;
  PendingSlot slot{kvbb.szBarcodeZeichen, kvbb.dwBarcodeSize, kvbb.ptlBarcodePos,
                   kvbb.BarcodeDescription, kBarcodeZeichenSize};
  slot.text[slot.room - 1] = 0;
  // Shorter texts are logged instead of drawn, and the slot is emptied in both cases.
  if (slot.size >= kShortestBarcode) {
    DrawGlyphs(pOemPDev, slot.text, &slot.position, &slot.description, pDevmode);
  } else if (CLogFile* log = JobLogOf(pOp)) {
    // A barcode the application drew is not printed: the log says so.
    log->Write(TEXT("\r\n [TextOut] barcode of one character not printed: %S"), slot.text);
  }
  Empty(slot);
}
