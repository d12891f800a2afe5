// The universal driver's service object for page tests: records the option items a page told it
// about (DrvUpdateUISetting) as their DMPUB id and selection.
#pragma once

#include <utility>
#include <vector>

#include "platform.h"

namespace xjuitest {

class RecordingDriverUi final : public IPrintOemDriverUI {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID item, DWORD, DWORD) override {
    const auto* option = static_cast<POPTITEM>(item);
    updated.push_back({option->DMPubID, option->Sel});
    return S_OK;
  }
  std::vector<std::pair<BYTE, LONG>> updated;
};

}  // namespace xjuitest
