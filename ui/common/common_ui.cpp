/*
 * Sets up the printer and document property sheets of a printer-driver UI plug-in and handles the
 * document sheet's callbacks. hrOEMCommonUIProp is called once without an item array to count
 * items and once with it to fill them; only the filling call reads the "PrinterInterface"
 * settings, opens the dialog trace, reads the EK-Office flag and drops an outdated per-user copy.
 * It then hands off to the device or document set-up, which allocates a state block, stores it in
 * pOEMUserData and hides or disables the driver's own items. The document set-up installs
 * CUIPDocumentCallback, whose handlers read that block to push orientation and form changes back
 * through its pOEMDriverUI.
 */
#include "ui/common/common_ui.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "printer_output/files/print_file_names.h"
#include "settings/dialogs/window_helpers.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/library/version_info.h"
#include "settings/models/doc_features.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/user_copy_version.h"
#include "ui/plugin/ui_module.h"

namespace {

// Values of the debug-file setting for which OpenDialogTrace opens the dialog trace file.
constexpr DWORD kDebugFileDialog = 1;
constexpr DWORD kDebugFileBoth = 3;
// Id of the page control that ITEMS_REVERTED hides.
constexpr int kRevertedHiddenControl = 6;

// The document sheet's items hidden, in this order, after copies/collate, n-up and the tray.
constexpr BYTE kHiddenDocumentItems[] = {DMPUB_ICMMETHOD, DMPUB_ICMINTENT, DMPUB_COLOR,
                                         DMPUB_FORMNAME,  DMPUB_PAGEORDER, DMPUB_ORIENTATION};

// The settings read once in the filling call.
struct SheetSetUp {
  // Filled from the "PrinterInterface" registry value by ReadPrinterInterface, and left zeroed
  // when none is stored.
  PRN_INTERFACE printerInterface{};
  DWORD ekOfficeFlag = 0;
};

void OpenDialogTrace(POEMCUIPPARAM param, PRN_INTERFACE& record) {
  // Any debug-file setting other than these two leaves the dialog trace closed.
  if (record.dwDebugFile != kDebugFileDialog && record.dwDebugFile != kDebugFileBoth) return;
  WCHAR name[MAX_PATH];
  // The trace file name is derived from the printer with the suffix "-dlg-dbg.txt".
  GetPrnFileName(param->hPrinter, TEXT("-dlg-dbg.txt"), param->pPrinterName, FALSE, &record,
                 nullptr, name);
  OpenDlgDebugFile(name);
}

// Drops the per-user copy when its "DriverVersion" is missing or does not contain the installed
// driver's version.
void DropOutdatedUserCopy(POEMCUIPPARAM param) {
  WCHAR installed[kVersionTextChars] = {};
  GetCurrentVersionText(param->hPrinter, installed);
  WCHAR stored[kStoredVersionChars + 1] = {};
  ReadUserCopyVersion(param->pPrinterName, stored);
  const std::u16string_view storedText(stored);
  // Matching is by substring, so a stored text that contains the installed version among other
  // characters keeps the copy.
  if (storedText.empty() ||
      storedText.find(std::u16string_view(installed)) == std::u16string_view::npos)
    HCURegistryLoeschen(param->pPrinterName);
}

void ShowStateBlockError(LPCWSTR caption) {
  MessageBoxW(nullptr, GetResourceString(ghInstance, kStateBlockErrorText), caption,
              MB_ICONINFORMATION | MB_OK);
}

// A DMPUB id the driver does not list is skipped silently, so callers need not check that each
// item exists.
void SetItemFlag(POEMCUIPPARAM param, BYTE dmPubId, DWORD flag) {
  if (POPTITEM item = FindDMPubOptItem(param->pDrvOptItems, param->cDrvOptItems, dmPubId);
      item != nullptr)
    item->Flags |= flag;
}

void AdjustDocumentItems(POEMCUIPPARAM param, DWORD docFeatures) {
  // With the quality feature every driver item is hidden and the selective rules below are
  // skipped.
  if ((docFeatures & DOC_FEATURE_QUALITY) != 0) {
    for (DWORD i = 0; i < param->cDrvOptItems; ++i) param->pDrvOptItems[i].Flags |= OPTIF_HIDE;
    return;
  }
  if ((docFeatures & DOC_FEATURE_COPIES_COLLATE) == 0)
    SetItemFlag(param, DMPUB_COPIES_COLLATE, OPTIF_HIDE);
  SetItemFlag(param, DMPUB_NUP, OPTIF_HIDE);
  // The default source stays visible but is disabled, unlike the items hidden around it.
  SetItemFlag(param, DMPUB_DEFSOURCE, OPTIF_DISABLED);
  for (const BYTE id : kHiddenDocumentItems) SetItemFlag(param, id, OPTIF_HIDE);
}

// Copies the printer's "printMediaSupported" to "printMediaReady" of its directory-service data.
void RefreshPrintMediaReady(HANDLE hPrinter) {
  BYTE probe[5];
  DWORD type = 0;
  DWORD needed = 0;
  // A first read into a five-byte probe only asks for the size; anything but ERROR_MORE_DATA,
  // including a missing value or one short enough to fit the probe, leaves printMediaReady
  // untouched.
  if (GetPrinterDataExW(hPrinter, TEXT("DsDriver"), TEXT("printMediaSupported"), &type, probe,
                        sizeof probe, &needed) != ERROR_MORE_DATA)
    return;
  std::vector<BYTE> value(needed);
  DWORD error = GetPrinterDataExW(hPrinter, TEXT("DsDriver"), TEXT("printMediaSupported"), &type,
                                  value.data(), needed, &needed);
  // The value is written back only when the full read succeeded; a failure of either the read or
  // the write is traced with its error code.
  if (error == ERROR_SUCCESS)
    error = SetPrinterDataExW(hPrinter, TEXT("DsDriver"), TEXT("printMediaReady"), REG_MULTI_SZ,
                              value.data(), needed);
  if (error != ERROR_SUCCESS)
    DebugPrintW(XJ_TRACE_LINE("UI", "commonui.cpp", "printMediaReady %u \r\n"), error);
}

HRESULT DevicePropertiesSetUp(POEMCUIPPARAM param, const SheetSetUp& setUp,
                              IPrintOemDriverUI* driverUi) {
  // The counting call supplies no item array; it answers that the plug-in adds no items and does
  // no other work.
  if (param->pOEMOptItems == nullptr) {
    param->cOEMOptItems = 0;
    return S_OK;
  }
  // Every driver item on the printer sheet is hidden, whether or not the state block can be
  // created.
  for (DWORD i = 0; i < param->cDrvOptItems; ++i) param->pDrvOptItems[i].Flags |= OPTIF_HIDE;
  RefreshPrintMediaReady(param->hPrinter);
  PPRINTER_UI block = InitPrinterUI(param->hPrinter, param->hOEMHeap, param->pPrinterName);
  if (block != nullptr) {
    block->dwSprachOffset = LanguageOffset(SheetLanguage(setUp.printerInterface));
    SetPrinterLayout(block);
    block->pOEMDriverUI = driverUi;
    param->pOEMUserData = block;
  }
  // The plug-in contributes no items and no callback to the printer sheet, on success and failure
  // alike.
  param->cOEMOptItems = 0;
  param->pOEMOptItems = nullptr;
  param->OEMCUIPCallback = nullptr;
  if (block != nullptr) return S_OK;
  ShowStateBlockError(TEXT("Fehler im Druckertreiber (OEMCUIP_PRNPROP)"));
  return E_FAIL;
}

HRESULT DocumentPropertiesSetUp(POEMCUIPPARAM param, const SheetSetUp& setUp,
                                IPrintOemDriverUI* driverUi) {
  if (param->pOEMOptItems == nullptr) {
    param->cOEMOptItems = 0;
    // Unlike the printer sheet, the counting call for the document sheet also sets the driver item
    // count to zero.
    param->cDrvOptItems = 0;
    return S_OK;
  }
  auto* block =
      static_cast<PDOCUMENT_UI>(HeapAlloc(param->hOEMHeap, HEAP_ZERO_MEMORY, sizeof(DOCUMENT_UI)));
  if (block != nullptr) {
    InitDocumentUI(param, block);
    block->pOEMDriverUI = driverUi;
    block->dwTransmitParameter = setUp.printerInterface.dwSendParam;
    ReadBarcodeSettings(param->hPrinter, param->pPrinterName, &block->Barcodes1D,
                        &block->Barcodes2D);
    block->dwSprachOffset = LanguageOffset(SheetLanguage(setUp.printerInterface));
    SetDocumentLayout(block);
    // The EK-Office flag is added after SetDocumentLayout, so it survives whatever features the
    // layout step sets.
    if (setUp.ekOfficeFlag != 0) block->dwDocFeatures |= DOC_FEATURE_EKOFFICE;
    param->pOEMUserData = block;
  }
  // The callback is installed before the block is checked, so it runs with a null pOEMUserData
  // when allocation fails; its handlers test for that.
  param->OEMCUIPCallback = CUIPDocumentCallback;
  if (block == nullptr) {
    ShowStateBlockError(TEXT("Fehler im Druckertreiber (OEMCUIP_DOCPROP)"));
    return E_FAIL;
  }
  // Items are adjusted from the block's final feature bits, including the EK-Office flag added
  // above.
  AdjustDocumentItems(param, block->dwDocFeatures);
  return S_OK;
}

LONG ApplyNow(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param) {
  POPTITEM item = callbackParam->pCurItem;
  auto* block = static_cast<PDOCUMENT_UI>(param->pOEMUserData);
  if (item->DMPubID == DMPUB_ORIENTATION) {
    const auto* privateDm = static_cast<const XJ_DEVMODE*>(param->pOEMDM);
    if (privateDm == nullptr || block == nullptr || block->pOEMDriverUI == nullptr) return 0;
    // Sel is zero-based while dmOrientation starts at 1, so portrait (1) selects item 0 and
    // landscape (2) selects item 1.
    item->Sel = privateDm->dmOrientation - 1;
    // The public devmode takes the orientation only after the driver accepted the updated item.
    if (SUCCEEDED(
            block->pOEMDriverUI->DrvUpdateUISetting(param->poemuiobj, item, 0, OEMCUIP_DOCPROP)) &&
        param->pPublicDM != nullptr)
      param->pPublicDM->dmOrientation = privateDm->dmOrientation;
  } else if (item->DMPubID == DMPUB_FORMNAME && block != nullptr) {
    ChangeForm(item, param, block, block->szFormName);
  }
  return CPSUICB_ACTION_NONE;
}

LONG SelectionChanged(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param) {
  POPTITEM item = callbackParam->pCurItem;
  // Orientation and form changes always mark the item and ask for every item to be reinitialised.
  if (item->DMPubID == DMPUB_ORIENTATION || item->DMPubID == DMPUB_FORMNAME) {
    item->Flags |= OPTIF_CHANGED;
    return CPSUICB_ACTION_REINIT_ITEMS;
  }
  if (item->DMPubID != DMPUB_COLOR || param->pPublicDM == nullptr) return CPSUICB_ACTION_NONE;
  // Sel + 1 is compared with dmColor, so picking the colour mode already stored, for example Sel 0
  // against monochrome 1, changes nothing.
  if (item->Sel + 1 == param->pPublicDM->dmColor) return CPSUICB_ACTION_NONE;
  item->Flags |= OPTIF_CHANGED;
  return CPSUICB_ACTION_REINIT_ITEMS;
}

void ItemsReverted(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param) {
  // Reverting items brings back controls the sheet keeps hidden, so control 6 and the colour
  // item's first control are hidden again.
  ShowWindow(GetDlgItem(callbackParam->hDlg, kRevertedHiddenControl), SW_HIDE);
  POPTITEM color = FindDMPubOptItem(param->pDrvOptItems, param->cDrvOptItems, DMPUB_COLOR);
  if (color != nullptr && color->pOptType != nullptr)
    ShowWindow(GetDlgItem(callbackParam->hDlg, color->pOptType->BegCtrlID), SW_HIDE);
}

}  // namespace

DWORD SheetLanguage(const PRN_INTERFACE& printerInterface) {
  // A language mode of zero means the sheet follows the system language; any other mode uses the
  // stored language.
  return printerInterface.dwSprachModus == 0 ? GetLanguage() : printerInterface.dwSprache;
}

HRESULT hrOEMCommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam,
                          IPrintOemDriverUI* pOEMDriverUI) {
  if (pOemCUIPParam == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  // Only the filling call carries an item array, and only then is setUp filled; on the counting
  // call the set-up functions return before reading it.
  const bool filling = pOemCUIPParam->pOEMOptItems != nullptr;
  SheetSetUp setUp;
  if (filling) {
    ReadPrinterInterface(pOemCUIPParam, setUp.printerInterface);
    OpenDialogTrace(pOemCUIPParam, setUp.printerInterface);
  }
  // Missing permission is only traced; the sheet is still set up.
  if ((pOemCUIPParam->dwFlags & DPS_NOPERMISSION) != 0)
    DebugPrintW(XJ_TRACE_LINE("UI", "commonui.cpp", "hrOEMCommonUIProp() DPS_NOPERMISSION \r\n"));
  if (filling) {
    setUp.ekOfficeFlag = GetEkOfficeFlag(pOemCUIPParam->hPrinter, pOemCUIPParam->pPrinterName);
    DropOutdatedUserCopy(pOemCUIPParam);
  }
  if (dwMode == OEMCUIP_PRNPROP) return DevicePropertiesSetUp(pOemCUIPParam, setUp, pOEMDriverUI);
  if (dwMode == OEMCUIP_DOCPROP) return DocumentPropertiesSetUp(pOemCUIPParam, setUp, pOEMDriverUI);
  // Any mode other than the two property sheets fails with ERROR_INVALID_PARAMETER.
  SetLastError(ERROR_INVALID_PARAMETER);
  return E_FAIL;
}

LONG APIENTRY CUIPDocumentCallback(PCPSUICBPARAM pCallbackParam, POEMCUIPPARAM pOemCUIPParam) {
  // Without both parameters and a current item there is nothing to act on, so the call reports no
  // action.
  if (pCallbackParam == nullptr || pOemCUIPParam == nullptr || pCallbackParam->pCurItem == nullptr)
    return CPSUICB_ACTION_NONE;
  switch (pCallbackParam->Reason) {
    case CPSUICB_REASON_SEL_CHANGED:
      return SelectionChanged(pCallbackParam, pOemCUIPParam);
    case CPSUICB_REASON_APPLYNOW:
      return ApplyNow(pCallbackParam, pOemCUIPParam);
    case CPSUICB_REASON_ITEMS_REVERTED:
      ItemsReverted(pCallbackParam, pOemCUIPParam);
      return CPSUICB_ACTION_NONE;
    default:
      return CPSUICB_ACTION_NONE;
  }
}

DWORD ChangeForm(POPTITEM formItem, POEMCUIPPARAM pOemCUIPParam, PDOCUMENT_UI block,
                 LPCWSTR formName) {
  // Returns 0 only when a matching form was found but the driver could not take the new selection;
  // a missing item, name or match returns 1.
  if (formItem == nullptr || formItem->pOptType == nullptr || formName == nullptr) return 1;
  const OPTTYPE& type = *formItem->pOptType;
  for (WORD i = 0; i < type.Count && type.pOptParam != nullptr; ++i) {
    LPCWSTR text = type.pOptParam[i].pData;
    // Names are compared by lstrcmpW, so the match is exact and case-sensitive, and the first
    // matching entry wins.
    if (text == nullptr || lstrcmpW(text, formName) != 0) continue;
    formItem->Sel = i;
    if (block == nullptr || block->pOEMDriverUI == nullptr ||
        FAILED(block->pOEMDriverUI->DrvUpdateUISetting(pOemCUIPParam->poemuiobj, formItem, 0,
                                                       OEMCUIP_DOCPROP)))
      return 0;
    if (pOemCUIPParam->pPublicDM != nullptr)
      StringCchCopyNW(pOemCUIPParam->pPublicDM->dmFormName, CCHFORMNAME, formName, CCHFORMNAME - 1);
    return 1;
  }
  return 1;
}

void ReadPrinterInterface(POEMCUIPPARAM param, PRN_INTERFACE& record) {
  DWORD size = 0;
  PBYTE stored =
      GetRegistryBuffer_New(param->pPrinterName, TEXT("PrinterInterface"), param->hPrinter, &size);
  if (stored == nullptr) return;
  // Copies at most the structure's size; a shorter stored value leaves the remaining fields as
  // they were, and a missing value leaves the whole record unchanged.
  std::memcpy(&record, stored, size < sizeof record ? size : sizeof record);
  // The stored buffer is released on the process heap once its bytes are copied.
  HeapFree(GetProcessHeap(), 0, stored);
  TerminateTexts(record);
}
