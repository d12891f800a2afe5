#include "ui/sheets/property_sheets.h"

#include "settings/library/trace_output.h"

namespace {

// Frees the state block that the filling common-UI call hung on the parameter block.
void FreeStateBlock(POEMCUIPPARAM param) {
  if (param == nullptr || param->pOEMUserData == nullptr) return;
  HeapFree(param->hOEMHeap, 0, param->pOEMUserData);
  param->pOEMUserData = nullptr;
}

}  // namespace

HRESULT OEMDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM,
                                  POEMCUIPPARAM pOemCUIPParam) {
  if (pPSUIInfo != nullptr && pPSUIInfo->Reason == PROPSHEETUI_REASON_DESTROY) {
    FreeStateBlock(pOemCUIPParam);
    CloseDebugFile();
  }
  return S_OK;
}

HRESULT hrOEMDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM, POEMCUIPPARAM pOemCUIPParam,
                                  IPrintOemDriverUI*) {
  if (pPSUIInfo != nullptr && pPSUIInfo->Reason == PROPSHEETUI_REASON_DESTROY) {
    FreeStateBlock(pOemCUIPParam);
    CloseDebugFile();
  }
  return S_OK;
}
