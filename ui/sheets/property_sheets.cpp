#include "ui/sheets/property_sheets.h"

#include <algorithm>
#include <cstring>

#include "settings/devmode/devmode_operations.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/vector_fonts.h"
#include "ui/pages/about/about_page.h"
#include "ui/pages/barcodes/barcode_page.h"
#include "ui/pages/device_options/device_options_page.h"
#include "ui/pages/device_settings/device_settings_page.h"
#include "ui/pages/fonts/font_page.h"
#include "ui/pages/layout/layout_page.h"
#include "ui/pages/material/material_page.h"
#include "ui/pages/options/options_page.h"
#include "ui/pages/print/print_page.h"
#include "ui/pages/print/print_preview.h"
#include "ui/pages/print_module/print_module_page.h"
#include "ui/pages/service/service_page.h"
#include "ui/pages/transmission/transmission_page.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

namespace {

// The active bits of the mounted equipment: dispenser, cutter, scanner, applicator; and of the
// print modules: c type, i type, partner module, product module.
constexpr DWORD kActiveEquipment =
    (P_OPTIONS_DISPENSER | P_OPTIONS_CUTTER | P_OPTIONS_SCANNER | P_OPTIONS_APPLICATOR) *
    kOptionActiveFactor;
constexpr DWORD kActiveModules =
    (P_OPTIONS_RZTC | P_OPTIONS_RZTI | P_OPTIONS_FENWOLD | P_OPTIONS_TESSIVO) * kOptionActiveFactor;
// Print features for which the device-settings page has a group.
constexpr DWORD kDeviceSettingsPrintFeatures = 0x11000100;
// The header title of the device sheet's plug-in part.
WCHAR gDeviceSheetTitle[] = TEXT("OEM UI Page");

// ---------------------------------------------------------------------------
// Document sheet

// What decides the pages of the document sheet.
struct DocumentSheetFacts {
  DWORD docFeatures = 0;
  DWORD deviceOptions = 0;
  DWORD equipment = 0;
  DWORD modules = 0;
  BOOL showHelpButton = FALSE;
  bool fontsOffered = false;
  bool sendsDeviceParameters = true;
};

// The bytes of the printer's stored private DEVMODE, or 0 when it has none.
DWORD StoredDevmodeSize(HANDLE hPrinter) {
  BYTE probe[4];
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD error = GetPrinterDataExW(hPrinter, kPrinterDataKey, TEXT("PrivateDevmode"), &type,
                                        probe, sizeof probe, &needed);
  return error == ERROR_SUCCESS || error == ERROR_MORE_DATA ? needed : 0;
}

// Copies the printer's stored private DEVMODE (per-user stores first) into the sheet's DEVMODE;
// without one the sheet's DEVMODE stays as the universal driver filled it.
void CopyStoredDevmode(POEMUIPSPARAM psParam) {
  if (psParam->hPrinter == nullptr || psParam->pOEMDM == nullptr) return;
  const SIZE_T size = std::max<SIZE_T>(StoredDevmodeSize(psParam->hPrinter), sizeof(XJ_DEVMODE));
  auto* buffer = static_cast<XJ_DEVMODE*>(HeapAlloc(psParam->hOEMHeap, HEAP_ZERO_MEMORY, size));
  if (buffer == nullptr) return;
  WCHAR printerName[kPrinterNameChars] = {};
  if (ReadDevmodeSettings(psParam->hPrinter, buffer, printerName) == kDevmodeCopied)
    std::memcpy(psParam->pOEMDM, buffer, sizeof(XJ_DEVMODE));
  HeapFree(psParam->hOEMHeap, 0, buffer);
}

// The font page is offered when the GPD lists device fonts (or cannot be asked) or the printer
// has a vector-font range.
bool FontsOffered(HANDLE hPrinter) {
  WCHAR gpdPath[MAX_PATH] = {};
  WCHAR value[kGpdValueChars] = {};
  if (!GetDriverPath(hPrinter, gpdPath, FALSE, FALSE, FALSE, FALSE)) return true;
  if (GetAnyGPDValueFromFile(gpdPath, "*DeviceFonts:", value, kGpdValueChars) != 0) return true;
  WORD minFont = 0;
  WORD maxFont = 0;
  return GetVectorFontRange(hPrinter, &minFont, &maxFont) != FALSE;
}

// False when the printer-interface record says that the driver sends no device parameters.
bool SendsDeviceParameters(POEMUIPSPARAM psParam) {
  DWORD size = 0;
  PBYTE stored = GetRegistryBuffer_New(psParam->pPrinterName, TEXT("PrinterInterface"),
                                       psParam->hPrinter, &size);
  if (stored == nullptr) return true;
  PRN_INTERFACE record{};
  std::memcpy(&record, stored, std::min<size_t>(size, sizeof record));
  HeapFree(GetProcessHeap(), 0, stored);
  return record.dwSendParam == 0;
}

DocumentSheetFacts ReadDocumentFacts(POEMUIPSPARAM psParam, const DOCUMENT_UI& block) {
  DocumentSheetFacts facts;
  facts.docFeatures = block.dwDocFeatures;
  facts.equipment = block.dwAusstattung;
  facts.modules = block.dwAusstattungRZT;
  facts.showHelpButton = GetRegistryData(psParam->hPrinter, TEXT("ShowHelpButton")) != 0;
  facts.deviceOptions = GetDeviceOptionsFlagsIntern(psParam->hPrinter, nullptr);
  const bool ekOffice = (facts.docFeatures & DOC_FEATURE_EKOFFICE) != 0;
  facts.fontsOffered = !ekOffice && FontsOffered(psParam->hPrinter);
  facts.sendsDeviceParameters = SendsDeviceParameters(psParam);
  return facts;
}

bool LabelPageOffered(const DocumentSheetFacts& facts) {
  const DWORD features = facts.docFeatures;
  const bool ekOffice = (features & DOC_FEATURE_EKOFFICE) != 0;
  return facts.deviceOptions != 0 && (!ekOffice || (features & DOC_FEATURE_MATERIAL) != 0) &&
         ((features & (DOC_FEATURE_MATERIAL | DOC_FEATURE_MULTICOL)) != 0 ||
          (features & DOC_FEATURE_ONLY_CONTINUOUS) == 0);
}

// Adds the document sheet's pages in their order; the result of the last of the font and info
// pages becomes the sheet's result.
void AddDocumentPages(PPROPSHEETUI_INFO info, POEMCUIPPARAM param,
                      const DocumentSheetFacts& facts) {
  const auto pageParam = reinterpret_cast<LPARAM>(param);
  const BOOL help = facts.showHelpButton;
  const bool ekOffice = (facts.docFeatures & DOC_FEATURE_EKOFFICE) != 0;
  AddLayoutPage(info, param, help);
  if (facts.deviceOptions != 0) AddDruckenPage(info, param, help);
  if (LabelPageOffered(facts)) AddLabelPage(info, param, help);
  if (!ekOffice) AddBarcodePage(info, param, help);
  if (facts.fontsOffered) info->Result = AddFontInfoPage(info, param, help);
  if (facts.sendsDeviceParameters) {
    if ((facts.equipment & kActiveEquipment) != 0) AddDeviceOptionenPage(info, param, help);
    if ((facts.modules & kActiveModules) != 0) AddRZTOptionenPage(info, param, help);
  }
  info->Result = AddInfoAboutPage(info, PageSheetKind::Document, pageParam, help);
}

void InitDocumentSheet(PPROPSHEETUI_INFO info, POEMCUIPPARAM param) {
  auto* psParam = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  EmptyConvertOEMDevmodeCache();
  CopyStoredDevmode(psParam);
  const auto* block = static_cast<const DOCUMENT_UI*>(param->pOEMUserData);
  if (block == nullptr) {
    // Without its state block the sheet cannot decide its pages: it shows none of them.
    info->Result = static_cast<ULONG_PTR>(-1);
    return;
  }
  AddDocumentPages(info, param, ReadDocumentFacts(psParam, *block));
}

// Frees the document sheet's state block with its preview picture.
void FreeDocumentState(POEMCUIPPARAM param) {
  auto* block = static_cast<PDOCUMENT_UI>(param->pOEMUserData);
  if (block == nullptr) return;
  FreeOriginalBitmap(&block->hMemDC, &block->hDIB, &block->hBitmap);
  HeapFree(param->hOEMHeap, 0, block);
  param->pOEMUserData = nullptr;
}

// ---------------------------------------------------------------------------
// Device sheet

void SetDeviceHeader(PPROPSHEETUI_INFO info, LPARAM lParam) {
  auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam);
  if (header != nullptr) {
    header->pTitle = gDeviceSheetTitle;
    header->Flags =
        static_cast<WORD>((header->Flags & ~PSUIHDRF_PROPTITLE) | PSUIHDRF_EXACT_PTITLE);
  }
  info->Result = 1;
}

// The rights word of the device pages: the user's rights, without managing the printer when the
// universal driver says the user may not, and none at all with "DisableAll".
void SetDeviceRights(HANDLE hPrinter, POEMCUIPPARAM param, PPRINTER_UI printerUi) {
  DWORD rights = 0;
  SecurityTest(hPrinter, &rights, &printerUi->NetworkOptions);
  if ((param->dwFlags & DPS_NOPERMISSION) != 0) rights &= ~kRightManagePrinter;
  printerUi->dwBerechtigung = GetRegistryData(hPrinter, TEXT("DisableAll")) == 1 ? 0 : rights;
}

bool DeviceSettingsOffered(const PRINTER_UI& printerUi) {
  const DWORD* features = printerUi.PrinterParam.Features.dwFeature;
  return (features[FEATURE_PRINT] & kDeviceSettingsPrintFeatures) != 0 ||
         features[FEATURE_PHOTOCELL] != 0 || features[FEATURE_SHIFTOPTIM] != 0;
}

void InitDeviceSheet(PPROPSHEETUI_INFO info, POEMCUIPPARAM param, IPrintOemDriverUI* driverUi) {
  auto* psParam = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  PDEVICE_OPTIONS_UI options = InitDeviceOptionsUI(info, psParam, param, driverUi);
  if (options == nullptr) {
    info->Result = static_cast<ULONG_PTR>(-1);
    return;
  }
  auto* printerUi = param != nullptr ? static_cast<PPRINTER_UI>(param->pOEMUserData) : nullptr;
  if (printerUi != nullptr) SetDeviceRights(psParam->hPrinter, param, printerUi);
  info->UserData = reinterpret_cast<ULONG_PTR>(options);
  const BOOL help = GetRegistryData(psParam->hPrinter, TEXT("ShowHelpButton")) != 0;
  const auto pageParam = reinterpret_cast<LPARAM>(options);
  if (printerUi != nullptr && DeviceSettingsOffered(*printerUi))
    AddDeviceSettingsPage(info, options, help);
  AddTransmissionPage(info, options, help);
  AddOptionenPage(info, options, help);
  const LONG_PTR service = AddServicePage(info, options, help);
  info->Result = printerUi != nullptr
                     ? AddInfoAboutPage(info, PageSheetKind::Device, pageParam, help)
                     : service;
}

// Frees the device sheet's blocks, each into the heap it was taken from: the printer block of
// the common-UI call and the device-options block of the sheet. The printer block goes also when
// the device options could not be read.
void FreeDeviceState(PPROPSHEETUI_INFO info, POEMCUIPPARAM param) {
  auto* options = reinterpret_cast<PDEVICE_OPTIONS_UI>(info->UserData);
  POEMCUIPPARAM owner =
      options != nullptr && options->pOEMCUIPParam != nullptr ? options->pOEMCUIPParam : param;
  if (owner != nullptr && owner->pOEMUserData != nullptr) {
    HeapFree(owner->hOEMHeap, 0, owner->pOEMUserData);
    owner->pOEMUserData = nullptr;
  }
  auto* psParam = reinterpret_cast<POEMUIPSPARAM>(info->lParamInit);
  if (options != nullptr && psParam != nullptr) {
    HeapFree(psParam->hOEMHeap, 0, options);
    info->UserData = 0;
  }
}

// The answer to the reasons that neither prepare nor free a sheet: SET_RESULT takes the result
// of the record it brings (0 without one), any other gives 0.
void AnswerOtherReason(PPROPSHEETUI_INFO info, LPARAM lParam) {
  const auto* result = reinterpret_cast<const SETRESULT_INFO*>(lParam);
  info->Result = info->Reason == PROPSHEETUI_REASON_SET_RESULT && result != nullptr
                     ? static_cast<ULONG_PTR>(result->Result)
                     : 0;
}

}  // namespace

HRESULT OEMDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam,
                                  POEMCUIPPARAM pOemCUIPParam) {
  if (pPSUIInfo == nullptr || pPSUIInfo->Version != PROPSHEETUI_INFO_VERSION ||
      pOemCUIPParam == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  if (pPSUIInfo->lParamInit == 0) return E_FAIL;
  switch (pPSUIInfo->Reason) {
    case PROPSHEETUI_REASON_INIT:
      InitDocumentSheet(pPSUIInfo, pOemCUIPParam);
      break;
    case PROPSHEETUI_REASON_DESTROY:
      CloseDebugFile();
      FreeDocumentState(pOemCUIPParam);
      pPSUIInfo->Result = 1;
      break;
    default:
      AnswerOtherReason(pPSUIInfo, lParam);
      break;
  }
  return S_OK;
}

HRESULT hrOEMDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam,
                                  POEMCUIPPARAM pOemCUIPParam, IPrintOemDriverUI* pOEMDriverUI) {
  if (pPSUIInfo == nullptr || pPSUIInfo->Version != PROPSHEETUI_INFO_VERSION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return E_FAIL;
  }
  switch (pPSUIInfo->Reason) {
    case PROPSHEETUI_REASON_INIT:
      InitDeviceSheet(pPSUIInfo, pOemCUIPParam, pOEMDriverUI);
      break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      SetDeviceHeader(pPSUIInfo, lParam);
      break;
    case PROPSHEETUI_REASON_DESTROY:
      CloseDebugFile();
      FreeDeviceState(pPSUIInfo, pOemCUIPParam);
      pPSUIInfo->Result = 0;
      break;
    default:
      AnswerOtherReason(pPSUIInfo, lParam);
      break;
  }
  return S_OK;
}
