// The universal driver's service interface with nothing behind it: every service answers
// E_NOTIMPL. Recorders and benchmarks derive from it and give the spool writes a body.
#pragma once

#include "platform.h"

namespace xjtest {

class DriverServicesStub : public IPrintOemDriverUni {
 public:
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvXMoveTo(PDEVOBJ, INT, DWORD, INT*) override { return E_NOTIMPL; }
  STDMETHODIMP DrvYMoveTo(PDEVOBJ, INT, DWORD, INT*) override { return E_NOTIMPL; }
  STDMETHODIMP DrvGetStandardVariable(PDEVOBJ, DWORD, PVOID, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvGetGPDData(PDEVOBJ, DWORD, PVOID, PVOID, DWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvUniTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
                             BRUSHOBJ*, POINTL*, MIX) override {
    return E_NOTIMPL;
  }

 protected:
  ~DriverServicesStub() = default;
};

}  // namespace xjtest
