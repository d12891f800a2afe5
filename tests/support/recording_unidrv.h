// The universal driver's service interface as the renderer's tests play it: it counts its
// references, keeps what the plug-in writes to the spool and through the abort call, and can fail a
// chosen spool write.
#pragma once

#include <string>
#include <vector>

#include "platform.h"
#include "support/driver_services_stub.h"

namespace xjtest {

class RecordingUniDrv final : public DriverServicesStub {
 public:
  struct AbortWrite {
    std::string bytes;
    DWORD wait;
  };

  LONG refs = 1;

  // Every byte the spool took, in order, and each spool write on its own.
  std::string spool;
  std::vector<std::string> spoolWrites;
  std::vector<DWORD> spoolWriteTicks;  // the tick count at each spool write
  std::vector<AbortWrite> aborts;
  HRESULT abortResult = S_OK;  // what DrvWriteAbortBuf answers

  // Spool write number nth (1 = the next one) answers hr and takes only bytesTaken bytes.
  void FailSpoolWrite(DWORD nth, HRESULT hr, DWORD bytesTaken = 0);

  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
  STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
  STDMETHODIMP DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                DWORD* pdwResult) override;
  STDMETHODIMP DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                DWORD dwWait) override;

 private:
  DWORD writesSeen_ = 0;
  DWORD failingWrite_ = 0;
  HRESULT failingResult_ = S_OK;
  DWORD failingBytes_ = 0;
};

}  // namespace xjtest
