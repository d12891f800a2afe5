// A fake user-interface plug-in for the preferences host's tests. It serves the UI plug-in class,
// leaves every item of the universal driver visible and adds no page of its own, so that a script
// can change the driver's items on the options page. Its private DEVMODE part has the layout of
// the fake rendering plug-in (size, "FAKE", version, a mark 0x22222222), so a DEVMODE it stored
// prints with that renderer. Like a plug-in page that brings the driver's orientation in line with
// its own settings, it turns the driver's orientation item to landscape through DrvUpdateUISetting
// when the user picks "Color" on the options page.
#include <cstring>

#include "platform.h"
#include "settings/library/com_server.h"

namespace {

constexpr DWORD kSignature = 0x454B4146;  // "FAKE"
constexpr DWORD kPrivateSize = 16;

class FakeUiPlugin final : public xjcom::RefCounted<IPrintOemUI2> {
 public:
  explicit FakeUiPlugin(xjcom::ModuleCounts&) {}
  ~FakeUiPlugin() override {
    if (driver_ != nullptr) driver_->Release();
  }
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    return QueryInterfaceOf(riid, ppv, {&IID_IUnknown, &IID_IPrintOemUI2, &IID_IPrintOemUI});
  }
  STDMETHODIMP GetInfo(DWORD, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override {
    if (pcbNeeded != nullptr) *pcbNeeded = sizeof(DWORD);
    if (pBuffer == nullptr || cbSize < sizeof(DWORD)) return E_FAIL;
    *static_cast<DWORD*>(pBuffer) = kSignature;
    return S_OK;
  }
  STDMETHODIMP DevMode(DWORD dwMode, POEMDMPARAM p) override {
    if (dwMode == OEMDM_SIZE) {
      p->cbBufSize = kPrivateSize;
    } else if (dwMode == OEMDM_DEFAULT) {
      const DWORD record[] = {kPrivateSize, kSignature, 1, 0x22222222};
      std::memcpy(p->pOEMDMOut, record, kPrivateSize);
    } else if (dwMode == OEMDM_MERGE) {
      const auto* header = static_cast<const OEM_DMEXTRAHEADER*>(p->pOEMDMIn);
      if (header->dwSignature == kSignature) std::memcpy(p->pOEMDMOut, p->pOEMDMIn, kPrivateSize);
    }
    return S_OK;
  }
  STDMETHODIMP PublishDriverInterface(IUnknown* driver) override {
    return driver->QueryInterface(IID_IPrintOemDriverUI, reinterpret_cast<void**>(&driver_));
  }
  STDMETHODIMP CommonUIProp(DWORD, POEMCUIPPARAM param) override {
    param->cOEMOptItems = 0;
    param->pOEMUserData = this;
    param->OEMCUIPCallback = &FakeUiPlugin::Callback;
    return S_OK;
  }
  STDMETHODIMP DocumentPropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return S_OK; }
  STDMETHODIMP DevicePropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return S_OK; }
  STDMETHODIMP DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODEW, PVOID, DWORD,
                                  DWORD*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP UpgradePrinter(DWORD, PBYTE) override { return E_NOTIMPL; }
  STDMETHODIMP PrinterEvent(PWSTR, INT, DWORD, LPARAM) override { return S_OK; }
  STDMETHODIMP DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) override { return S_OK; }
  STDMETHODIMP QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG, VOID*, ULONG*,
                                 FLONG*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
  STDMETHODIMP UpdateExternalFonts(HANDLE, HANDLE, PWSTR) override { return E_NOTIMPL; }
  STDMETHODIMP QueryJobAttributes(HANDLE, PDEVMODEW, DWORD, LPBYTE) override { return E_NOTIMPL; }
  STDMETHODIMP HideStandardUI(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP DocumentEvent(HANDLE, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT) override {
    return E_NOTIMPL;
  }

 private:
  // "Color" picked: the orientation item turned to landscape and reported to the driver.
  static LONG APIENTRY Callback(PCPSUICBPARAM param, POEMCUIPPARAM cuip) {
    auto* self = static_cast<FakeUiPlugin*>(cuip->pOEMUserData);
    if (param->Reason != CPSUICB_REASON_SEL_CHANGED || param->pCurItem->DMPubID != DMPUB_COLOR ||
        param->pCurItem->Sel != 1 || self->driver_ == nullptr) {
      return CPSUICB_ACTION_NONE;
    }
    for (DWORD i = 0; i < cuip->cDrvOptItems; ++i) {
      OPTITEM& item = cuip->pDrvOptItems[i];
      if (item.DMPubID != DMPUB_ORIENTATION) continue;
      const DWORD previous = static_cast<DWORD>(item.Sel);
      item.Sel = 1;
      item.Flags |= OPTIF_CHANGED;
      self->driver_->DrvUpdateUISetting(cuip->poemuiobj, &item, previous, OEMCUIP_DOCPROP);
    }
    return CPSUICB_ACTION_NONE;
  }

  IPrintOemDriverUI* driver_ = nullptr;
};

xjcom::ModuleCounts counts;

}  // namespace

STDAPI XJ_EXPORT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  xjcom::ClassObjectResult outcome;
  return xjcom::GetClassObject<FakeUiPlugin>(counts, CLSID_OEMUI, rclsid, riid, ppv, outcome);
}

STDAPI XJ_EXPORT DllCanUnloadNow() { return xjcom::CanUnloadNow(counts); }
