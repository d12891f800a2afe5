/*
 * Keeps each spool and abort write the plug-in makes and fails the one spool write chosen by
 * FailSpoolWrite, which counts from the writes already seen.
 */
#include "support/recording_unidrv.h"

namespace xjtest {

// nth counts on from the writes seen so far: after 3 writes, FailSpoolWrite(2, ...) fails the
// fifth.
void RecordingUniDrv::FailSpoolWrite(DWORD nth, HRESULT hr, DWORD bytesTaken) {
  failingWrite_ = writesSeen_ + nth;
  failingResult_ = hr;
  failingBytes_ = bytesTaken;
}

HRESULT RecordingUniDrv::QueryInterface(REFIID riid, void** ppv) {
  if (IsEqualIID(riid, IID_IPrintOemDriverUni) || IsEqualIID(riid, IID_IUnknown)) {
    *ppv = this;
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

HRESULT RecordingUniDrv::DrvWriteSpoolBuf(PDEVOBJ, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult) {
  const bool failing = ++writesSeen_ == failingWrite_;
  // The failing write keeps and reports only failingBytes_, capped at cbSize: 10 bytes with
  // bytesTaken 4 give 4, and the default 0 gives none.
  const DWORD taken = failing && failingBytes_ < cbSize ? failingBytes_ : cbSize;
  const std::string bytes(static_cast<const char*>(pBuffer), taken);
  spool += bytes;
  spoolWrites.push_back(bytes);
  spoolWriteTicks.push_back(GetTickCount());
  *pdwResult = taken;
  return failing ? failingResult_ : S_OK;
}

HRESULT RecordingUniDrv::DrvWriteAbortBuf(PDEVOBJ, PVOID pBuffer, DWORD cbSize, DWORD dwWait) {
  aborts.push_back({std::string(static_cast<const char*>(pBuffer), cbSize), dwWait});
  return abortResult;
}

}  // namespace xjtest
