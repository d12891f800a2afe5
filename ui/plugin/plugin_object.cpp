#include "ui/plugin/plugin_object.h"

#include "settings/devmode/devmode_operations.h"
#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"
#include "ui/common/common_ui.h"
#include "ui/events/printer_events.h"
#include "ui/plugin/color_profile.h"
#include "ui/plugin/ui_module.h"
#include "ui/sheets/property_sheets.h"

xjcom::ModuleCounts gDriverUiCounts;
HINSTANCE ghInstance = nullptr;

IXJDriverUI::~IXJDriverUI() {
  if (pOEMHelp_ != nullptr) pOEMHelp_->Release();
}

STDMETHODIMP IXJDriverUI::QueryInterface(REFIID riid, void** ppv) {
  return QueryInterfaceOf(riid, ppv, {&IID_IUnknown, &IID_IPrintOemUI2, &IID_IPrintOemUI});
}

STDMETHODIMP IXJDriverUI::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  if (dwMode > OEMGI_GETPUBLISHERINFO) return E_FAIL;
  return hrGetInfo(dwMode, pBuffer, cbSize, pcbNeeded);
}

STDMETHODIMP IXJDriverUI::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return hrOEMDevMode(dwMode, pOemDMParam);
}

STDMETHODIMP IXJDriverUI::PublishDriverInterface(IUnknown* pIUnknown) {
  if (pOEMHelp_ != nullptr) return S_OK;
  if (pIUnknown == nullptr) return E_FAIL;
  void* help = nullptr;
  if (pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &help) != S_OK || help == nullptr) {
    pOEMHelp_ = nullptr;
    return E_FAIL;
  }
  pOEMHelp_ = static_cast<IPrintOemDriverUI*>(help);
  return S_OK;
}

STDMETHODIMP IXJDriverUI::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) {
  pOemCUIPParam_ = pOemCUIPParam;
  return hrOEMCommonUIProp(dwMode, pOemCUIPParam, pOEMHelp_);
}

STDMETHODIMP IXJDriverUI::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return OEMDocumentPropertySheets(pPSUIInfo, lParam, pOemCUIPParam_);
}

STDMETHODIMP IXJDriverUI::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return hrOEMDevicePropertySheets(pPSUIInfo, lParam, pOemCUIPParam_, pOEMHelp_);
}

STDMETHODIMP IXJDriverUI::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) {
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUI::DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODEW,
                                             PVOID, DWORD, DWORD*) {
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUI::UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) {
  return hrOEMUpgradePrinter(dwLevel, pDriverUpgradeInfo, pOEMHelp_);
}

STDMETHODIMP IXJDriverUI::PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                       LPARAM lParam) {
  return hrOEMPrinterEvent(pPrinterName, iDriverEvent, dwFlags, lParam);
}

STDMETHODIMP IXJDriverUI::DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                      LPARAM lParam) {
  return hrOEMDriverEvent(dwDriverEvent, dwLevel, pDriverInfo, lParam);
}

STDMETHODIMP IXJDriverUI::QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG ulQueryMode,
                                            VOID* pvProfileData, ULONG* pcbProfileData,
                                            FLONG* pflProfileData) {
  return QueryDeviceColorProfile(ulQueryMode, pvProfileData, pcbProfileData, pflProfileData);
}

STDMETHODIMP IXJDriverUI::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) { return E_NOTIMPL; }

STDMETHODIMP IXJDriverUI::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) { return E_NOTIMPL; }

STDMETHODIMP IXJDriverUI::QueryJobAttributes(HANDLE, PDEVMODEW, DWORD, LPBYTE) { return E_NOTIMPL; }

STDMETHODIMP IXJDriverUI::HideStandardUI(DWORD) { return E_NOTIMPL; }

STDMETHODIMP IXJDriverUI::DocumentEvent(HANDLE, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT) {
  return E_NOTIMPL;
}
