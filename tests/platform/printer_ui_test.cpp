// The printer user interface declarations: the universal driver calls its plug-in through the
// vtable, so the slots must stand in the documented order (the layouts are asserted in the
// header itself).

#include <gtest/gtest.h>

#include "platform.h"

namespace {

// Each method answers its own slot number, so a call through the vtable shows which one ran.
class SlotPlugin : public IPrintOemUI2 {
 public:
  STDMETHODIMP QueryInterface(REFIID, void**) override { return 0; }
  STDMETHODIMP_(ULONG) AddRef() override { return 1; }
  STDMETHODIMP_(ULONG) Release() override { return 2; }
  STDMETHODIMP GetInfo(DWORD, PVOID, DWORD, PDWORD) override { return 3; }
  STDMETHODIMP DevMode(DWORD, POEMDMPARAM) override { return 4; }
  STDMETHODIMP PublishDriverInterface(IUnknown*) override { return 5; }
  STDMETHODIMP CommonUIProp(DWORD, POEMCUIPPARAM) override { return 6; }
  STDMETHODIMP DocumentPropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return 7; }
  STDMETHODIMP DevicePropertySheets(PPROPSHEETUI_INFO, LPARAM) override { return 8; }
  STDMETHODIMP DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) override {
    return 9;
  }
  STDMETHODIMP DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD, PVOID, PDEVMODEW, PVOID, DWORD,
                                  DWORD*) override {
    return 10;
  }
  STDMETHODIMP UpgradePrinter(DWORD, PBYTE) override { return 11; }
  STDMETHODIMP PrinterEvent(PWSTR, INT, DWORD, LPARAM) override { return 12; }
  STDMETHODIMP DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) override { return 13; }
  STDMETHODIMP QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG, VOID*, ULONG*,
                                 FLONG*) override {
    return 14;
  }
  STDMETHODIMP FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) override { return 15; }
  STDMETHODIMP UpdateExternalFonts(HANDLE, HANDLE, PWSTR) override { return 16; }
  STDMETHODIMP QueryJobAttributes(HANDLE, PDEVMODEW, DWORD, LPBYTE) override { return 17; }
  STDMETHODIMP HideStandardUI(DWORD) override { return 18; }
  STDMETHODIMP DocumentEvent(HANDLE, HDC, INT, ULONG, PVOID, ULONG, PVOID, PINT) override {
    return 19;
  }
};

TEST(PrinterUiTest, PlugInSlotsStandInTheDocumentedOrder) {
  SlotPlugin plugin;
  IPrintOemUI2* object = &plugin;
  // Slots 0-2 are IUnknown's; GetInfo and DevMode come first, DocumentEvent last (slot 19).
  void* const* vtable = *reinterpret_cast<void* const* const*>(object);
  for (int slot = 3; slot <= 19; ++slot) {
    SCOPED_TRACE(slot);
    // Every slot of this test class takes the object first; the arguments are never read.
    using AnySlot =
        HRESULT (*)(IPrintOemUI2*, void*, void*, void*, void*, void*, void*, void*, void*, void*);
    const auto call = reinterpret_cast<AnySlot>(vtable[slot]);
    EXPECT_EQ(call(object, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr),
              slot);
  }
}

TEST(PrinterUiTest, DriverServiceSlots) {
  struct Service : IPrintOemDriverUI {
    STDMETHODIMP QueryInterface(REFIID, void**) override { return 0; }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 2; }
    STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
      return 3;
    }
    STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return 4; }
    STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return 5; }
  } service;
  IPrintOemDriverUI* object = &service;
  void* const* vtable = *reinterpret_cast<void* const* const*>(object);
  using AnySlot = HRESULT (*)(IPrintOemDriverUI*, void*, void*, void*, void*, void*, void*);
  for (int slot = 3; slot <= 5; ++slot) {
    EXPECT_EQ(reinterpret_cast<AnySlot>(vtable[slot])(object, nullptr, nullptr, nullptr, nullptr,
                                                      nullptr, nullptr),
              slot);
  }
}

}  // namespace
