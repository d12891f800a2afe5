/*
 * Builds and tears down the page's linked object list, each freed node and text lowering the
 * PDEV's matching count.
 */
#include "renderer/state/page_objects.h"

#include "settings/library/trace_output.h"

namespace {

void FreeText(POEMPDEV pOemPDev, char*& text) {
  if (text == nullptr) return;
  HeapFree(GetProcessHeap(), 0, text);
  text = nullptr;
  if (pOemPDev != nullptr) --pOemPDev->iHAllocZaehler;
}

}  // namespace

void FreePrnObject(POEMPDEV pOemPDev, PRN_OBJECT* pObject) {
  FreeText(pOemPDev, pObject->pszSendData);
  FreeText(pOemPDev, pObject->pszText);
  HeapFree(GetProcessHeap(), 0, pObject);
  if (pOemPDev != nullptr) --pOemPDev->iNewZaehler;
}

void AddPrnObject(DRUCKDATEN& print, PRN_OBJECT* pObject) {
  DebugPrintW(TEXT("UNI(CreateAmBmUni.cpp):  AddPrnObject() Start \r\n"));
  // Walking the link fields lets an empty list and a non-empty one take the same path to the null
  // link.
  PRN_OBJECT** tail = &print.pObjectList;
  while (*tail != nullptr) tail = &(*tail)->pNext;
  *tail = pObject;
  DebugPrintW(TEXT("UNI(CreateAmBmUni.cpp):  AddPrnObject() Ende \r\n"));
}

void DeletePrnObject(POEMPDEV pOemPDev) {
  if (pOemPDev == nullptr || pOemPDev->pOp == nullptr || pOemPDev->pOp->pDruckDaten == nullptr)
    return;
  PRN_OBJECT*& head = pOemPDev->pOp->pDruckDaten->pObjectList;
  while (head != nullptr) {
    // Read before freeing, as the node is gone afterwards; writing head back leaves the list
    // empty.
    PRN_OBJECT* next = head->pNext;
    FreePrnObject(pOemPDev, head);
    head = next;
  }
}
