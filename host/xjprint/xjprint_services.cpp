// What the host offers the rendering plug-in in the universal driver's place: the service
// interface IPrintOemDriverUni with the spool buffer, and the driver's own drawing calls that a
// plug-in's hooks hand text back to.
#include "host/xjprint/xjprint.h"

namespace xjprint {
namespace {

// The stream goes on to the spooled job or the file in chunks of this size.
constexpr size_t kSpoolChunk = size_t{1} << 20;

HostDevice* DeviceOf(SURFOBJ* pso) {
  return pso == nullptr ? nullptr : reinterpret_cast<HostDevice*>(pso->dhpdev);
}

// Text that the plug-in hands back would be rasterised into the page; the host only counts it.
BOOL HostDrvTextOut(SURFOBJ* pso, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                    POINTL*, MIX) {
  HostDevice* device = DeviceOf(pso);
  if (device == nullptr) return FALSE;
  ++device->textHandedBack;
  return TRUE;
}

// No escapes are supported.
ULONG HostDrvEscape(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 0; }

BOOL HostDrvStartDoc(SURFOBJ* pso, LPWSTR, DWORD) {
  return DeviceOf(pso) != nullptr ? TRUE : FALSE;
}

DRVFN kHostFunctions[] = {
    {INDEX_DrvTextOut, FunctionCast<PFN>(&HostDrvTextOut)},
    {INDEX_DrvEscape, FunctionCast<PFN>(&HostDrvEscape)},
    {INDEX_DrvStartDoc, FunctionCast<PFN>(&HostDrvStartDoc)},
};

}  // namespace

DRVENABLEDATA HostFunctions() {
  return DRVENABLEDATA{DDI_DRIVER_VERSION_NT5, static_cast<ULONG>(std::size(kHostFunctions)),
                       kHostFunctions};
}

PFN_DrvTextOut HostTextOut() { return &HostDrvTextOut; }
PFN_DrvStartDoc HostStartDoc() { return &HostDrvStartDoc; }

STDMETHODIMP DriverServices::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemDriverUni))
    return E_NOINTERFACE;
  *ppv = static_cast<IPrintOemDriverUni*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) DriverServices::AddRef() {
  return static_cast<ULONG>(InterlockedIncrement(&references_));
}

// The host owns the object; the count only shows what the plug-in still holds.
STDMETHODIMP_(ULONG) DriverServices::Release() {
  return references_ == 0 ? 0 : static_cast<ULONG>(InterlockedDecrement(&references_));
}

STDMETHODIMP DriverServices::DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) {
  return E_NOTIMPL;
}

// Room for a chunk and the write that completes it, taken once: growing the buffer write by
// write would copy it over and over.
void DriverServices::SetSink(Sink sink) {
  sink_ = std::move(sink);
  bytes_.reserve(2 * kSpoolChunk);
}

STDMETHODIMP DriverServices::DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                              DWORD* pdwResult) {
  if (pdwResult != nullptr) *pdwResult = 0;
  if (pdevobj == nullptr || pdevobj != device_ || pdwResult == nullptr ||
      (pBuffer == nullptr && cbSize != 0)) {
    return E_INVALIDARG;
  }
  if (++writes_ == failWrite_) return E_FAIL;
  const auto* bytes = static_cast<const BYTE*>(pBuffer);
  if (cbSize != 0) bytes_.insert(bytes_.end(), bytes, bytes + cbSize);
  if (bytes_.size() >= kSpoolChunk && sink_) {
    if (!sink_(bytes_)) return E_FAIL;
    sent_ += bytes_.size();
    bytes_.clear();
  }
  *pdwResult = cbSize;
  return S_OK;
}

STDMETHODIMP DriverServices::DrvXMoveTo(PDEVOBJ, INT, DWORD, INT*) { return E_NOTIMPL; }
STDMETHODIMP DriverServices::DrvYMoveTo(PDEVOBJ, INT, DWORD, INT*) { return E_NOTIMPL; }
STDMETHODIMP DriverServices::DrvGetStandardVariable(PDEVOBJ, DWORD, PVOID, DWORD, PDWORD) {
  return E_NOTIMPL;
}
STDMETHODIMP DriverServices::DrvGetGPDData(PDEVOBJ, DWORD, PVOID, PVOID, DWORD, PDWORD) {
  return E_NOTIMPL;
}
STDMETHODIMP DriverServices::DrvUniTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*,
                                           BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
  return E_NOTIMPL;
}

STDMETHODIMP DriverServices::DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD) {
  if (pdevobj == nullptr || pdevobj != device_ || (pBuffer == nullptr && cbSize != 0))
    return E_INVALIDARG;
  const auto* bytes = static_cast<const BYTE*>(pBuffer);
  if (cbSize != 0) bytes_.insert(bytes_.end(), bytes, bytes + cbSize);
  aborted_ = true;
  return S_OK;
}

}  // namespace xjprint
