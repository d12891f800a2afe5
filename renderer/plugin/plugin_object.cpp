/*
 * Implements the rendering plug-in object that the universal driver calls through IPrintOemUni2.
 * Most methods trace and forward: PDEV setup and teardown go to EnableOemPDev and DisableOemPDev,
 * command ids to CommandCallback, bands to ImageProcessing and graphics data to
 * FilterGraphicsKlasse. The one piece of object state is pUniDrv_, the driver's service interface.
 * PublishDriverInterface obtains it, the command and graphics paths are handed it, and
 * DisableDriver or the destructor releases it. EnableDriver gives the engine gHookedCalls, so the
 * three drawing hooks run in place of the driver's own.
 */
#include "renderer/plugin/plugin_object.h"

#include <cstring>

#include "renderer/page/band_images.h"
#include "renderer/plugin/command_callback.h"
#include "renderer/plugin/pdev_hooks.h"
#include "renderer/readers/renderer_devmode.h"
#include "renderer/state/oem_pdev.h"
#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"

// Module-wide counts of live objects and locks; DllGetClassObject and DllCanUnloadNow both work on
// this one instance.
xjcom::ModuleCounts gRendererCounts;

namespace {

// Written unchanged into DRVENABLEDATA::iDriverVersion by EnableDriver.
constexpr DWORD kDriverVersion = 0x30100;

// The optional methods the plug-in implements; the universal driver asks by exact name.
constexpr const char* kImplementedMethods[] = {"CommandCallback", "FilterGraphics",
                                               "ImageProcessing"};

// Each trace line is the fixed prefix followed by the method name, so entries from every method
// share one format.
void TraceEntry(LPCWSTR method) {
  DebugPrintW(TEXT("UNI(XjDrvUni.cpp):  IXJDriverUni::%s() \r\n"), method);
}

}  // namespace

// Releases the service interface if DisableDriver has not already done so.
IXJDriverUni::~IXJDriverUni() { ReleaseUniDrv(); }

// Nulling the pointer after Release makes a second call a no-op, so DisableDriver followed by the
// destructor releases the reference only once.
void IXJDriverUni::ReleaseUniDrv() {
  if (pUniDrv_ != nullptr) {
    pUniDrv_->Release();
    pUniDrv_ = nullptr;
  }
}

// Only IUnknown, IPrintOemUni2 and IPrintOemUni are offered; a successful query for either
// printing interface is traced, while IUnknown and failures are not.
STDMETHODIMP IXJDriverUni::QueryInterface(REFIID riid, void** ppv) {
  const HRESULT hr =
      QueryInterfaceOf(riid, ppv, {&IID_IUnknown, &IID_IPrintOemUni2, &IID_IPrintOemUni});
  if (hr == S_OK && !IsEqualIID(riid, IID_IUnknown)) {
    DebugPrintW(TEXT("UNI(XjDrvUni.cpp):  IXJDriverUni::QueryInterface() %s \r\n"),
                IsEqualIID(riid, IID_IPrintOemUni2) ? TEXT("IPrintOemUni2") : TEXT("IPrintOemUni"));
  }
  return hr;
}

STDMETHODIMP IXJDriverUni::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) {
  // Modes above OEMGI_GETPUBLISHERINFO are refused here with E_FAIL before hrGetInfo sees them.
  if (dwMode > OEMGI_GETPUBLISHERINFO) return E_FAIL;
  return hrGetInfo(dwMode, pBuffer, cbSize, pcbNeeded);
}

STDMETHODIMP IXJDriverUni::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) {
  return uni::hrOEMDevMode(dwMode, pOemDMParam);
}

// The driver's version and size arguments are ignored. pded gets a pointer to the global table, so
// it stays valid after this returns.
STDMETHODIMP IXJDriverUni::EnableDriver(DWORD, DWORD, PDRVENABLEDATA pded) {
  TraceEntry(TEXT("EnableDriver"));
  if (pded == nullptr) return E_POINTER;
  pded->iDriverVersion = kDriverVersion;
  pded->c = kHookedCallCount;
  pded->pdrvfn = gHookedCalls;
  return S_OK;
}

STDMETHODIMP IXJDriverUni::DisableDriver() {
  TraceEntry(TEXT("DisableDriver"));
  // After this, CommandCallback and FilterGraphics pass a null service interface on until another
  // PublishDriverInterface call succeeds.
  ReleaseUniDrv();
  return S_OK;
}

STDMETHODIMP IXJDriverUni::EnablePDEV(PDEVOBJ pdevobj, PWSTR, ULONG, HSURF*, ULONG cjGdiInfo,
                                      GDIINFO* pGdiInfo, ULONG cjDevInfo, DEVINFO* pDevInfo,
                                      DRVENABLEDATA* pded, PDEVOEM* pDevOem) {
  TraceEntry(TEXT("EnablePDEV"));
  return EnableOemPDev(pdevobj, cjGdiInfo, pGdiInfo, cjDevInfo, pDevInfo, pded, pDevOem);
}

STDMETHODIMP IXJDriverUni::DisablePDEV(PDEVOBJ pdevobj) {
  TraceEntry(TEXT("DisablePDEV"));
  DisableOemPDev(pdevobj);
  return S_OK;
}

// Nothing is carried from the old PDEV to the new one.
STDMETHODIMP IXJDriverUni::ResetPDEV(PDEVOBJ, PDEVOBJ) {
  TraceEntry(TEXT("ResetPDEV"));
  return S_OK;
}

STDMETHODIMP IXJDriverUni::PublishDriverInterface(IUnknown* pIUnknown) {
  TraceEntry(TEXT("PublishDriverInterface"));
  // The first interface obtained is kept. Later calls succeed without querying again, so only one
  // reference is ever held.
  if (pUniDrv_ != nullptr) return S_OK;
  if (pIUnknown == nullptr) return E_FAIL;
  void* service = nullptr;
  // On any failure pUniDrv_ stays null and E_FAIL is returned.
  if (pIUnknown->QueryInterface(IID_IPrintOemDriverUni, &service) != S_OK || service == nullptr)
    return E_FAIL;
  pUniDrv_ = static_cast<IPrintOemDriverUni*>(service);
  return S_OK;
}

// Matching is exact and case-sensitive against kImplementedMethods. For example, "Compression"
// gets S_FALSE even though the method exists, because it only returns E_NOTIMPL.
STDMETHODIMP IXJDriverUni::GetImplementedMethod(PSTR pMethodName) {
  if (pMethodName == nullptr) return S_FALSE;
  for (const char* name : kImplementedMethods) {
    if (std::strcmp(pMethodName, name) == 0) return S_OK;
  }
  return S_FALSE;
}

// Reports success without writing to the buffer or to pcbNeeded.
STDMETHODIMP IXJDriverUni::DriverDMS(PVOID, PVOID, DWORD, PDWORD) { return S_OK; }

STDMETHODIMP IXJDriverUni::CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount,
                                           PDWORD pdwParams, INT* piResult) {
  TraceEntry(TEXT("CommandCallback"));
  // pUniDrv_ is passed as it stands, which is null before a successful PublishDriverInterface.
  return ::CommandCallback(pdevobj, dwCallbackID, dwCount, pdwParams, piResult, pUniDrv_);
}

STDMETHODIMP IXJDriverUni::ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap,
                                           PBITMAPINFOHEADER pBitmapInfoHeader, PBYTE,
                                           DWORD dwCallbackID, PIPPARAMS pIPParams,
                                           PBYTE* ppbResult) {
  // The colour table is not passed on. This method itself always returns S_OK, so a failed band
  // shows only as a null *ppbResult.
  const HRESULT hr =
      ::ImageProcessing(pdevobj, pSrcBitmap, pBitmapInfoHeader, dwCallbackID, pIPParams);
  // A taken band is reported as the value TRUE in place of a bitmap.
  if (ppbResult != nullptr)
    *ppbResult = hr == S_OK ? reinterpret_cast<PBYTE>(static_cast<ULONG_PTR>(TRUE)) : nullptr;
  return S_OK;
}

STDMETHODIMP IXJDriverUni::FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) {
  TraceEntry(TEXT("FilterGraphics"));
  // A missing device, a null buffer or zero length is refused with E_FAIL before the graphics
  // filter runs.
  if (pdevobj == nullptr || pBuf == nullptr || dwLen == 0) return E_FAIL;
  return FilterGraphicsKlasse(pdevobj, pBuf, dwLen, pUniDrv_);
}

// This and the methods below are not named in kImplementedMethods; each declines with E_NOTIMPL,
// some after a trace line.
STDMETHODIMP IXJDriverUni::Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) {
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE,
                                           DWORD) {
  TraceEntry(TEXT("HalftonePattern"));
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE pMemoryUsage) {
  // The fixed memory usage is traced, or 0 when no structure was given, and the request is still
  // declined.
  DebugPrintW(TEXT("UNI(XjDrvUni.cpp):  IXJDriverUni::MemoryUsage() dwFixedMemoryUsage %lu \r\n"),
              pMemoryUsage != nullptr ? pMemoryUsage->dwFixedMemoryUsage : 0);
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) { return E_NOTIMPL; }

STDMETHODIMP IXJDriverUni::DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) {
  TraceEntry(TEXT("DownloadFontHeader"));
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) {
  TraceEntry(TEXT("DownloadCharGlyph"));
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) {
  TraceEntry(TEXT("TTDownloadMethod"));
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) {
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) { return E_NOTIMPL; }

STDMETHODIMP IXJDriverUni::TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*,
                                           BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
  return E_NOTIMPL;
}

STDMETHODIMP IXJDriverUni::GetPDEVAdjustment(PDEVOBJ, DWORD, PVOID, DWORD, BOOL*) {
  return E_NOTIMPL;
}
