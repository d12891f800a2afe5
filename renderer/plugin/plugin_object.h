// The rendering plug-in object: the universal driver's rendering interface, each method a short
// shim that traces and hands the call to the renderer's own functions.
#pragma once

#include "platform.h"
#include "settings/library/com_server.h"

// Live plug-in objects and server locks of the module.
extern xjcom::ModuleCounts gRendererCounts;

// The object's lifetime comes from the RefCounted base. The destructor is private, so outside code
// cannot delete an object directly and must go through reference counting.
class IXJDriverUni final : public xjcom::RefCounted<IPrintOemUni2> {
 public:
  // The module counts are bound to live_, so this object is tied to the ModuleCounts it was
  // created with.
  explicit IXJDriverUni(xjcom::ModuleCounts& counts) : live_(counts) {}

  // The universal driver's service interface, null until PublishDriverInterface got it.
  IPrintOemDriverUni* UniDrv() const { return pUniDrv_; }

  // Answers IUnknown, IPrintOemUni2 and IPrintOemUni.
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHODIMP DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
  // Both DriverVersion and cbSize are ignored; only pded is filled.
  STDMETHODIMP EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) override;
  STDMETHODIMP DisableDriver() override;
  // Only pdevobj, the GDIINFO and DEVINFO with their sizes, pded and pDevOem are used. The printer
  // name and patterns are ignored.
  STDMETHODIMP EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns,
                          HSURF* phsurfPatterns, ULONG cjGdiInfo, GDIINFO* pGdiInfo,
                          ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                          PDEVOEM* pDevOem) override;
  STDMETHODIMP DisablePDEV(PDEVOBJ pdevobj) override;
  STDMETHODIMP ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) override;
  // Must succeed before CommandCallback and FilterGraphics receive a non-null service interface.
  STDMETHODIMP PublishDriverInterface(IUnknown* pIUnknown) override;
  STDMETHODIMP GetImplementedMethod(PSTR pMethodName) override;
  STDMETHODIMP DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
  STDMETHODIMP CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                               INT* piResult) override;
  // pColorTable is accepted but not used.
  STDMETHODIMP ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap,
                               PBITMAPINFOHEADER pBitmapInfoHeader, PBYTE pColorTable,
                               DWORD dwCallbackID, PIPPARAMS pIPParams, PBYTE* ppbResult) override;
  STDMETHODIMP FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) override;
  STDMETHODIMP Compression(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen,
                           DWORD dwOutLen, INT* piResult) override;
  STDMETHODIMP HalftonePattern(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX,
                               DWORD dwHTPatternY, DWORD dwHTNumPatterns, DWORD dwCallbackID,
                               PBYTE pResource, DWORD dwResourceSize) override;
  STDMETHODIMP MemoryUsage(PDEVOBJ pdevobj, POEMMEMORYUSAGE pMemoryUsage) override;
  STDMETHODIMP TTYGetInfo(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf, DWORD dwSize,
                          DWORD* pcbcNeeded) override;
  STDMETHODIMP DownloadFontHeader(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) override;
  STDMETHODIMP DownloadCharGlyph(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, HGLYPH hGlyph,
                                 PDWORD pdwWidth, DWORD* pdwResult) override;
  STDMETHODIMP TTDownloadMethod(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) override;
  STDMETHODIMP OutputCharStr(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD dwType, DWORD dwCount,
                             PVOID pGlyph) override;
  STDMETHODIMP SendFontCmd(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, PFINVOCATION pFInv) override;
  STDMETHODIMP TextOutAsBitmap(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                               RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                               BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) override;
  STDMETHODIMP GetPDEVAdjustment(PDEVOBJ pdevobj, DWORD dwAdjustType, PVOID pBuf, DWORD cbBuffer,
                                 BOOL* pbAdjustmentDone) override;

 private:
  // Private: runs only when the base's reference counting ends the object, and releases pUniDrv_
  // if it is still held.
  ~IXJDriverUni() override;
  // Shared by DisableDriver and the destructor; safe to call twice because it nulls the pointer.
  void ReleaseUniDrv();

  // Holds the module counts reference for the object's whole lifetime.
  xjcom::LiveObject live_;
  // An owned reference: taken by QueryInterface in PublishDriverInterface, and dropped only by
  // ReleaseUniDrv.
  IPrintOemDriverUni* pUniDrv_ = nullptr;
};
