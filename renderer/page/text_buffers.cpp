// The pending texts of the device-font, vector and barcode slots and how each is finished into a
// printer object.
#include "renderer/page/text_buffers.h"

#include <cstring>

#include "renderer/page/printer_objects.h"
#include "renderer/page/variable_fields.h"
#include "settings/library/trace_output.h"

namespace {

// A pending barcode text of at most this many characters makes no object.
constexpr DWORD kShortestBarcode = 2;

// One slot of KVBB_BUFFER: its text, its length and what its object is made with.
struct Slot {
  char* text;
  DWORD& size;
  POINTL& position;
  DESCRIPTION& description;
  size_t room;
};

Slot SlotOf(KVBB_BUFFER& kvbb, DWORD kind) {
  if (kind == kDeviceSlot) {
    return {kvbb.szBitmapZeichen, kvbb.dwBitmapSize, kvbb.ptlBitmapPos, kvbb.BitmapDescription,
            kSlotSize};
  }
  return {kvbb.szVektorZeichen, kvbb.dwVektorSize, kvbb.ptlVektorPos, kvbb.VektorDescription,
          kSlotSize};
}

void Empty(Slot& slot) {
  slot.size = 0;
  std::memset(slot.text, 0, slot.room);
}

void TraceMissingBuffer(LPCWSTR caller) {
  DebugPrintW(TEXT("ERROR UNI(ddiTextOutUni.cpp):  %s() pKVBBBuffer nicht gesetzt \r\n"), caller);
}

}  // namespace

void CheckBuffer_VectorBitmap(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode, DWORD dwKind) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr) {
    TraceMissingBuffer(TEXT("CheckBuffer_VectorBitmap"));
    return;
  }
  Slot slot = SlotOf(*pOp->pKVBBBuffer, dwKind);
  if (slot.size == 0 || slot.text == nullptr || pOp->pDruckDaten == nullptr) return;
  slot.text[slot.room - 1] = 0;
  if (pDevmode != nullptr) ExpandVariableFields(*pOp, *pDevmode, slot.text);
  if (slot.text[0] != 0)
    DrawGlyphs(pOemPDev, slot.text, &slot.position, &slot.description, pDevmode);
  Empty(slot);
  if (pOp->pDocDaten != nullptr) pOp->pDocDaten->dwDirectWO_AM_BM = 0;
}

void CheckBarcodeBuffer(POEMPDEV pOemPDev, XJ_DEVMODE* pDevmode) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pKVBBBuffer == nullptr) {
    TraceMissingBuffer(TEXT("CheckBarcodeBuffer"));
    return;
  }
  KVBB_BUFFER& kvbb = *pOp->pKVBBBuffer;
  if (kvbb.dwBarcodeSize == 0 || kvbb.dwCurrentFont != kBarcodeFontText ||
      kvbb.szBarcodeZeichen == nullptr) {
    return;
  }
  Slot slot{kvbb.szBarcodeZeichen, kvbb.dwBarcodeSize, kvbb.ptlBarcodePos, kvbb.BarcodeDescription,
            kBarcodeZeichenSize};
  slot.text[slot.room - 1] = 0;
  if (slot.size > kShortestBarcode) {
    if (BILDVERARBEITUNG* image = pOp->pBildverarbeitung)
      image->ulTextColor = image->ulPrevTextColor;
    DrawGlyphs(pOemPDev, slot.text, &slot.position, &slot.description, pDevmode);
  }
  Empty(slot);
}
