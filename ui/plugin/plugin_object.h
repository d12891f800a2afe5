// The user-interface plug-in object: the universal driver's UI interface, each method a short shim
// that hands the call to the settings core or to the handlers of the common items, the sheets and
// the printer events. The object keeps the driver's service interface and the last common-UI block.
#pragma once

#include "platform.h"
#include "settings/library/com_server.h"

// Live plug-in objects and class factories, and server locks, of the module.
extern xjcom::ModuleCounts gDriverUiCounts;

class IXJDriverUI final : public xjcom::RefCounted<IPrintOemUI2> {
 public:
  explicit IXJDriverUI(xjcom::ModuleCounts& counts) : live_(counts) {}

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHODIMP DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  STDMETHODIMP PublishDriverInterface(IUnknown* pIUnknown) override;
  STDMETHODIMP CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
  STDMETHODIMP DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHODIMP DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
  STDMETHODIMP DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo,
                               PDEVMODEW pPublicDM, PVOID pOEMDM) override;
  STDMETHODIMP DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                  WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                  PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) override;
  STDMETHODIMP UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
  STDMETHODIMP PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                            LPARAM lParam) override;
  STDMETHODIMP DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                           LPARAM lParam) override;
  STDMETHODIMP QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                 PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                 ULONG* pcbProfileData, FLONG* pflProfileData) override;
  STDMETHODIMP FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
  STDMETHODIMP UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) override;
  STDMETHODIMP QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel,
                                  LPBYTE lpAttributeInfo) override;
  STDMETHODIMP HideStandardUI(DWORD dwMode) override;
  STDMETHODIMP DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                             ULONG cbOut, PVOID pvOut, PINT piResult) override;

 private:
  ~IXJDriverUI() override;

  xjcom::LiveObject live_;
  IPrintOemDriverUI* pOEMHelp_ = nullptr;  // owned reference, null until published
  POEMCUIPPARAM pOemCUIPParam_ = nullptr;  // not owned: the driver keeps it alive
};
