// A fake rendering plug-in for the print host's tests. It serves the rendering plug-in class,
// records every call it receives as one line in the file named by XJ_FAKE_RENDERER_LOG, spools
// "JOB;" at START_JOB, "PAGE;" at START_PAGE, "TEXT <text>;" for text in the face "XJPL Font 3"
// and "END;" at END_JOB, and hands text in every other face back to the driver's DrvTextOut.
//
// XJ_FAKE_RENDERER_FAIL names one call that fails with E_UNEXPECTED (its log line's first words:
// "EnablePDEV", "CommandCallback 3", "DrvTextOut", "FilterGraphics"; "ImageProcessing" refuses the
// bands instead); XJ_FAKE_RENDERER_DEVMODE=notimpl makes DevMode answer E_NOTIMPL. A failed spool
// write is followed by ESC 'C' through DrvWriteAbortBuf.
//
// With XJ_FAKE_RENDERER_BANDS=1 the fake implements ImageProcessing and FilterGraphics: it logs
// each band's header, offset, blank flag and its printed dots (0 bits at 1 bit, dots that are not
// white at 24 bits), and each raster line's bytes.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/gpd/command_ids.h"

namespace {

// FakeTextOut compares the whole face name taken from the font's IFIMETRICS against this string.
// An exact match means the fake spools the text itself; any other face, including one that only
// starts with these words, goes back to the driver.
constexpr char16_t kTakenFace[] = u"XJPL Font 3";
// GetInfo returns this for OEMGI_GETSIGNATURE, and it is the second DWORD of the private DEVMODE
// record. MERGE copies an incoming private part only when its header's dwSignature equals it.
constexpr DWORD kSignature = 0x454B4146;  // "FAKE"
// The private DEVMODE part is four DWORDs. OEMDM_SIZE reports this size, and DEFAULT and MERGE
// each copy exactly this many bytes.
constexpr DWORD kPrivateSize = 16;

// Each line reopens the file in append mode and closes it when the statement ends, so no stream is
// kept between calls. With XJ_FAKE_RENDERER_LOG unset, nothing is written anywhere.
void Log(const std::string& line) {
  const char* path = std::getenv("XJ_FAKE_RENDERER_LOG");
  if (path == nullptr) return;
  std::ofstream(path, std::ios::app) << line << "\n";
}

// The whole variable must equal the call's key; a prefix does not match. So "CommandCallback 3"
// fails only command 3, and an unset variable fails nothing.
bool ShouldFail(const std::string& call) {
  const char* fail = std::getenv("XJ_FAKE_RENDERER_FAIL");
  return fail != nullptr && call == fail;
}

// Each byte becomes two lowercase hex digits, with single spaces between bytes and none at the
// ends. For example, bytes 1B 43 give "1b 43" and size 0 gives "". The unary + prints each BYTE as
// a number rather than as a character.
std::string Hex(const void* data, size_t size) {
  std::ostringstream out;
  const auto* bytes = static_cast<const BYTE*>(data);
  for (size_t i = 0; i < size; ++i)
    out << (i == 0 ? "" : " ") << std::hex << std::setw(2) << std::setfill('0') << +bytes[i];
  return out.str();
}

// Exactly length UTF-16 units are converted, so the text need not end in a null; the STROBJ's
// original string is read with cGlyphs as its length.
std::string Utf8(const WCHAR* text, size_t length) {
  return xjsim::ToUtf8(std::u16string_view(text, length));
}

// The conversion passes through the plain function pointer type void(*)(). It is used both to
// store the typed hooks as PFN in kHooks and to turn the driver's PFN entries back into typed
// pointers.
template <typename To, typename From>
To FunctionCast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

// The fake's PDEV: the driver's own calls and its services.
struct FakePdev {
  // This is the driver's own DrvTextOut, found in the table passed to EnablePDEV; FakeTextOut
  // calls it for every face it does not take.
  PFN_DrvTextOut driverTextOut = nullptr;
  // FakeStartDoc forwards to this after logging and returns its result.
  PFN_DrvStartDoc driverStartDoc = nullptr;
  // The plug-in's services_ pointer is copied here at EnablePDEV with no AddRef. FakeTextOut
  // spools through this copy rather than through the plug-in.
  IPrintOemDriverUni* services = nullptr;
};

// The surface's dhpdev is the driver's DEVOBJ, and its pdevOEM field holds the FakePdev that
// EnablePDEV handed out through pDevOem. A null surface or a null dhpdev gives null.
FakePdev* PdevOf(SURFOBJ* pso) {
  if (pso == nullptr || pso->dhpdev == nullptr) return nullptr;
  return static_cast<FakePdev*>(reinterpret_cast<DEVOBJ*>(pso->dhpdev)->pdevOEM);
}

// Spools text; a failed write is followed by the abort sequence.
HRESULT Spool(IPrintOemDriverUni* services, PDEVOBJ pdevobj, const std::string& text) {
  // Without a services interface, E_FAIL is returned with nothing written and no abort sequence
  // sent.
  if (services == nullptr) return E_FAIL;
  DWORD written = 0;
  // Only the HRESULT decides failure; the count of bytes written is not examined.
  const HRESULT result = services->DrvWriteSpoolBuf(pdevobj, const_cast<char*>(text.data()),
                                                    static_cast<DWORD>(text.size()), &written);
  if (FAILED(result)) {
    // The abort call's own result is ignored. The caller always sees the spool write's HRESULT.
    char abort[] = {0x1B, 'C'};
    services->DrvWriteAbortBuf(pdevobj, abort, 2, 100);
  }
  return result;
}

// This builds the DrvTextOut log line: face, original text, font type, face index, weight and
// selection flags (0 without metrics), accelerator flags, background box, foreground colour (0
// without a brush) and every glyph position.
std::string DescribeText(STROBJ* pstro, FONTOBJ* pfo, BRUSHOBJ* brush) {
  std::ostringstream line;
  const IFIMETRICS* metrics = FONTOBJ_pifi(pfo);
  // The face name lies inside IFIMETRICS at byte offset dpwszFaceName from the structure's start.
  // When there are no metrics, an empty face is logged.
  const auto* face = metrics == nullptr
                         ? u""
                         : reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(metrics) +
                                                          metrics->dpwszFaceName);
  line << "DrvTextOut face=\"" << xjsim::ToUtf8(face) << "\" text=\""
       << Utf8(pstro->pwszOrg, pstro->cGlyphs) << "\" type=0x" << std::hex << pfo->flFontType
       << std::dec << " iFace=" << pfo->iFace << " weight=" << (metrics ? metrics->usWinWeight : 0)
       << " selection=" << (metrics ? metrics->fsSelection : 0) << " accel=0x" << std::hex
       << pstro->flAccel << std::dec << " box=" << pstro->rclBkGround.left << ","
       << pstro->rclBkGround.top << "," << pstro->rclBkGround.right << ","
       << pstro->rclBkGround.bottom << " color=0x" << std::hex << (brush ? brush->iSolidColor : 0)
       << std::dec << " glyphs=";
  // Enumeration is restarted first so that positions begin at the first glyph. The loop prints
  // every batch, including the last one returned with FALSE. Two glyphs would log, for example,
  // "(10,20)(25,20)".
  STROBJ_vEnumStart(pstro);
  BOOL more = TRUE;
  while (more == TRUE) {
    ULONG count = 0;
    GLYPHPOS* positions = nullptr;
    more = STROBJ_bEnumPositionsOnly(pstro, &count, &positions);
    for (ULONG i = 0; i < count; ++i)
      line << "(" << positions[i].ptl.x << "," << positions[i].ptl.y << ")";
  }
  return line.str();
}

BOOL FakeTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra,
                 RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg,
                 MIX mix) {
  // The description is built and logged before the failure check, so a failed call still appears
  // in the log with its taken or handed back suffix.
  FakePdev* pdev = PdevOf(pso);
  const std::string line = DescribeText(pstro, pfo, pboFore);
  const IFIMETRICS* metrics = FONTOBJ_pifi(pfo);
  // Taking the text needs metrics and an exact match of the null-terminated face. For example,
  // "XJPL Font 30" and "xjpl font 3" are both handed back.
  const bool taken =
      metrics != nullptr &&
      std::u16string(reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(metrics) +
                                                    metrics->dpwszFaceName)) == kTakenFace;
  Log(line + (taken ? " taken" : " handed back"));
  // The failure applies before either branch, so with this key set the text is neither spooled nor
  // forwarded.
  if (ShouldFail("DrvTextOut")) return FALSE;
  if (!taken)
    return pdev->driverTextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                               pptlOrg, mix);
  // Text "Hi" in the taken face spools "TEXT Hi;" with no newline, directly after whatever the
  // command callbacks spooled.
  const std::string spooled = "TEXT " + Utf8(pstro->pwszOrg, pstro->cGlyphs) + ";";
  // The surface's dhpdev is the DEVOBJ that the spool services take as their PDEVOBJ.
  return SUCCEEDED(Spool(pdev->services, reinterpret_cast<PDEVOBJ>(pso->dhpdev), spooled)) ? TRUE
                                                                                           : FALSE;
}

// The dots of a band that print: 0 bits at 1 bit a dot, dots that are not white at 24 bits.
size_t PrintedDots(const BYTE* bits, const BITMAPINFOHEADER& header) {
  // A negative biHeight marks a top-down bitmap. Only the number of rows matters here, so its
  // absolute value is used and rows are walked from the buffer's start either way.
  const LONG rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  // Each row is padded to a multiple of four bytes. For width 100 at 1 bit, (100 + 31) / 32 * 4 =
  // 16 bytes; at 24 bits, (2400 + 31) / 32 * 4 = 300 bytes.
  const LONG rowBytes = (header.biWidth * header.biBitCount + 31) / 32 * 4;
  size_t printed = 0;
  for (LONG y = 0; y < rows; ++y) {
    const BYTE* row = bits + static_cast<size_t>(y) * rowBytes;
    for (LONG x = 0; x < header.biWidth; ++x) {
      if (header.biBitCount == 1) {
        // At 1 bit the leftmost dot is each byte's high bit. For example, dot 10 is in byte 1
        // under mask 0x80 >> 2 = 0x20, and a clear bit counts as printed.
        printed += (row[x / 8] & (0x80 >> (x % 8))) == 0 ? 1 : 0;
      } else {
        // Any bit count other than 1 is read as three bytes per dot. A dot counts unless all three
        // bytes are 0xFF.
        const BYTE* dot = row + 3 * x;
        printed += dot[0] != 0xFF || dot[1] != 0xFF || dot[2] != 0xFF ? 1 : 0;
      }
    }
  }
  return printed;
}

// Every escape is answered with 0, without logging and without forwarding to the driver.
ULONG FakeEscape(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 0; }

// The document name and job id are logged, then the driver's own DrvStartDoc decides the result.
BOOL FakeStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId) {
  Log("DrvStartDoc document=\"" + xjsim::ToUtf8(pwszDocName) + "\" job=" + std::to_string(dwJobId));
  return PdevOf(pso)->driverStartDoc(pso, pwszDocName, dwJobId);
}

// EnableDriver hands out this table with a literal count of 3, so that count must change along
// with the entries.
DRVFN kHooks[] = {
    {INDEX_DrvTextOut, FunctionCast<PFN>(&FakeTextOut)},
    {INDEX_DrvEscape, FunctionCast<PFN>(&FakeEscape)},
    {INDEX_DrvStartDoc, FunctionCast<PFN>(&FakeStartDoc)},
};

// This is a linear search of the driver's enable table by function index. A null table or an
// absent index gives null.
PFN FindFunction(const DRVENABLEDATA* table, ULONG index) {
  for (ULONG i = 0; table != nullptr && i < table->c; ++i) {
    if (table->pdrvfn[i].iFunc == index) return table->pdrvfn[i].pfn;
  }
  return nullptr;
}

// For the DevMode log lines, "yes" means the pointer is set.
std::string Present(const void* pointer) { return pointer == nullptr ? "no" : "yes"; }

// references_ starts at 1 for the creator. services_ holds the driver's services from
// PublishDriverInterface until DisableDriver releases them. Each EnablePDEV copies services_ into
// a FakePdev that DisablePDEV deletes.
class FakePlugin final : public IPrintOemUni2 {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    // The out pointer is cleared first, so a refused interface leaves null. All three accepted
    // IIDs return the same IPrintOemUni2 pointer.
    if (ppv == nullptr) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IPrintOemUni2) &&
        !IsEqualIID(riid, IID_IPrintOemUni)) {
      return E_NOINTERFACE;
    }
    *ppv = static_cast<IPrintOemUni2*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
  STDMETHODIMP_(ULONG) Release() override {
    // The decremented count is captured before delete, so no member is read after the object is
    // gone. The log shows "Release 0" only for the last reference.
    const LONG count = --references_;
    if (count == 0) {
      Log("Release 0");
      delete this;
    }
    return static_cast<ULONG>(count);
  }

  // The needed size is written before the buffer checks, so a call without a buffer still learns
  // it needs four bytes and gets E_FAIL. Every mode other than the signature mode gets 0x00010000.
  STDMETHODIMP GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override {
    Log("GetInfo " + std::to_string(dwMode));
    if (ShouldFail("GetInfo")) return E_UNEXPECTED;
    if (pcbNeeded != nullptr) *pcbNeeded = sizeof(DWORD);
    if (pBuffer == nullptr || cbSize < sizeof(DWORD)) return E_FAIL;
    const DWORD value = dwMode == OEMGI_GETSIGNATURE ? kSignature : 0x00010000;
    std::memcpy(pBuffer, &value, sizeof(value));
    return S_OK;
  }

  // In every branch the log line comes before the notimpl check, so refused calls are still
  // recorded.
  STDMETHODIMP DevMode(DWORD dwMode, POEMDMPARAM p) override {
    const char* env = std::getenv("XJ_FAKE_RENDERER_DEVMODE");
    const bool notImplemented = env != nullptr && std::string(env) == "notimpl";
    if (dwMode == OEMDM_SIZE) {
      Log("DevMode SIZE publicIn=" + Present(p->pPublicDMIn) +
          " publicOut=" + Present(p->pPublicDMOut));
      if (notImplemented) return E_NOTIMPL;
      p->cbBufSize = kPrivateSize;
    } else if (dwMode == OEMDM_DEFAULT) {
      // The buffer the driver passed is dumped, cbBufSize bytes, before it is filled.
      Log("DevMode DEFAULT size=" + std::to_string(p->cbBufSize) +
          " out=" + Hex(p->pOEMDMOut, p->cbBufSize) +
          " paper=" + std::to_string(p->pPublicDMOut->dmPaperWidth) + "x" +
          std::to_string(p->pPublicDMOut->dmPaperLength));
      if (notImplemented) return E_NOTIMPL;
      // The first three DWORDs follow OEM_DMEXTRAHEADER (size, signature, version 1), and a fourth
      // DWORD fills the record to 16 bytes.
      const DWORD record[] = {kPrivateSize, kSignature, 1, 0x11111111};
      std::memcpy(p->pOEMDMOut, record, kPrivateSize);
    } else if (dwMode == OEMDM_MERGE) {
      Log("DevMode MERGE size=" + std::to_string(p->cbBufSize) +
          " in=" + Hex(p->pOEMDMIn, p->cbBufSize) + " publicIn=" + Present(p->pPublicDMIn) +
          " publicOut=" + Present(p->pPublicDMOut));
      // With both notimpl and the failure key set, E_NOTIMPL wins.
      if (notImplemented || ShouldFail("DevMode MERGE"))
        return notImplemented ? E_NOTIMPL : E_UNEXPECTED;
      const auto* header = static_cast<const OEM_DMEXTRAHEADER*>(p->pOEMDMIn);
      // An incoming part with another signature leaves pOEMDMOut untouched, and the call still
      // returns S_OK.
      if (header->dwSignature == kSignature) std::memcpy(p->pOEMDMOut, p->pOEMDMIn, kPrivateSize);
    } else {
      // Any other mode is logged by its number and succeeds without touching the buffers.
      Log("DevMode " + std::to_string(dwMode));
    }
    return S_OK;
  }

  // The driver receives the kHooks table with three entries.
  STDMETHODIMP EnableDriver(DWORD, DWORD, PDRVENABLEDATA pded) override {
    Log("EnableDriver");
    if (ShouldFail("EnableDriver")) return E_UNEXPECTED;
    *pded = DRVENABLEDATA{0x30100, 3, kHooks};
    return S_OK;
  }

  // The services reference is released and cleared here, but PDEVs created earlier keep their own
  // uncounted copy of the pointer.
  STDMETHODIMP DisableDriver() override {
    Log("DisableDriver");
    if (services_ != nullptr) services_->Release();
    services_ = nullptr;
    return S_OK;
  }

  // The log records GDI info, the default palette's entry count (GetPaletteEntries with zero
  // entries and no buffer), the driver's hooks, DEVMODE fields and the private part as
  // dmDriverExtra bytes in hex.
  STDMETHODIMP EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG, HSURF*, ULONG, GDIINFO* gdi,
                          ULONG, DEVINFO* dev, DRVENABLEDATA* pded, PDEVOEM* pDevOem) override {
    const DEVMODEW* dm = pdevobj->pPublicDM;
    std::ostringstream line;
    line << "EnablePDEV printer=\"" << xjsim::ToUtf8(pPrinterName)
         << "\" colors=" << gdi->ulNumColors << " bits=" << gdi->cBitsPixel
         << " page=" << gdi->ulHorzRes << "x" << gdi->ulVertRes << " dpi=" << gdi->ulLogPixelsX
         << " palette=" << GetPaletteEntries(dev->hpalDefault, 0, 0, nullptr)
         << " fonts=" << dev->cFonts
         << " hooks=" << (FindFunction(pded, INDEX_DrvTextOut) ? "23" : "")
         << (FindFunction(pded, INDEX_DrvEscape) ? ",24" : "")
         << (FindFunction(pded, INDEX_DrvStartDoc) ? ",35" : "") << " paper=" << dm->dmPaperWidth
         << "x" << dm->dmPaperLength << " orientation=" << dm->dmOrientation
         << " color=" << dm->dmColor << " copies=" << dm->dmCopies << " collate=" << dm->dmCollate
         << " quality=" << dm->dmPrintQuality << " extra=" << dm->dmDriverExtra << " private="
         << (pdevobj->pOEMDM == nullptr ? "none" : Hex(pdevobj->pOEMDM, dm->dmDriverExtra));
    Log(line.str());
    // This failure happens after logging but before any FakePdev is allocated.
    if (ShouldFail("EnablePDEV")) return E_UNEXPECTED;
    // The FakePdev leaves through pDevOem and is deleted only by DisablePDEV.
    auto* pdev = new FakePdev;
    pdev->driverTextOut = FunctionCast<PFN_DrvTextOut>(FindFunction(pded, INDEX_DrvTextOut));
    pdev->driverStartDoc = FunctionCast<PFN_DrvStartDoc>(FindFunction(pded, INDEX_DrvStartDoc));
    pdev->services = services_;
    *pDevOem = pdev;
    return S_OK;
  }

  STDMETHODIMP DisablePDEV(PDEVOBJ pdevobj) override {
    Log("DisablePDEV");
    delete static_cast<FakePdev*>(pdevobj->pdevOEM);
    return S_OK;
  }

  // The reset succeeds without logging and without copying any state between the two PDEVs.
  STDMETHODIMP ResetPDEV(PDEVOBJ, PDEVOBJ) override { return S_OK; }

  STDMETHODIMP PublishDriverInterface(IUnknown* pIUnknown) override {
    // QueryInterface writes straight into services_. The reference it adds is held until
    // DisableDriver.
    const HRESULT result =
        pIUnknown->QueryInterface(IID_IPrintOemDriverUni, reinterpret_cast<void**>(&services_));
    Log(std::string("PublishDriverInterface ") + (SUCCEEDED(result) ? "ok" : "failed"));
    return SUCCEEDED(result) ? S_OK : E_FAIL;
  }

  // Every queried name is logged. CommandCallback is always claimed; ImageProcessing and
  // FilterGraphics are claimed only when XJ_FAKE_RENDERER_BANDS is exactly "1"; all other names
  // get S_FALSE.
  STDMETHODIMP GetImplementedMethod(PSTR pMethodName) override {
    Log(std::string("GetImplementedMethod ") + pMethodName);
    const std::string name = pMethodName;
    const char* bands = std::getenv("XJ_FAKE_RENDERER_BANDS");
    const bool imageMethods = bands != nullptr && std::string(bands) == "1" &&
                              (name == "ImageProcessing" || name == "FilterGraphics");
    return name == "CommandCallback" || imageMethods ? S_OK : S_FALSE;
  }

  STDMETHODIMP DriverDMS(PVOID, PVOID, DWORD, PDWORD) override { return S_OK; }

  STDMETHODIMP CommandCallback(PDEVOBJ pdevobj, DWORD id, DWORD count, PDWORD params,
                               INT* piResult) override {
    std::string line = "CommandCallback " + std::to_string(id);
    for (DWORD i = 0; i < count; ++i) line += " " + std::to_string(params[i]);
    Log(line);
    *piResult = 0;
    if (ShouldFail("CommandCallback " + std::to_string(id))) return E_UNEXPECTED;
    // Only the three job and page commands spool anything; every other id succeeds with no output.
    // A failed write is returned as the callback's own failure.
    const char* spooled = id == CMDID_START_JOB    ? "JOB;"
                          : id == CMDID_START_PAGE ? "PAGE;"
                          : id == CMDID_END_JOB    ? "END;"
                                                   : nullptr;
    return spooled == nullptr ? S_OK : Spool(services_, pdevobj, spooled);
  }

  // The printed dots are counted over the whole band before the result is chosen. The call always
  // returns S_OK; a refusal shows only as a null result, and acceptance as the non-null marker
  // value 1.
  STDMETHODIMP ImageProcessing(PDEVOBJ, PBYTE bits, PBITMAPINFOHEADER header, PBYTE,
                               DWORD callbackId, PIPPARAMS params, PBYTE* result) override {
    std::ostringstream line;
    line << "ImageProcessing id=" << callbackId << " band=" << header->biWidth << "x"
         << header->biHeight << " bits=" << header->biBitCount << " size=" << header->biSizeImage
         << " at=" << params->ptOffset.x << "," << params->ptOffset.y
         << " blank=" << params->bBlankBand << " printed=" << PrintedDots(bits, *header);
    Log(line.str());
    *result = ShouldFail("ImageProcessing") ? nullptr : reinterpret_cast<PBYTE>(1);
    return S_OK;
  }
  STDMETHODIMP FilterGraphics(PDEVOBJ, PBYTE line, DWORD length) override {
    // Each raster line is logged in hex and accepted, and nothing is spooled for it.
    Log("FilterGraphics " + Hex(line, length));
    return ShouldFail("FilterGraphics") ? E_UNEXPECTED : S_OK;
  }
  // All the remaining methods answer E_NOTIMPL.
  STDMETHODIMP Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) override { return E_NOTIMPL; }
  STDMETHODIMP HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) override { return E_NOTIMPL; }
  STDMETHODIMP TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) override { return E_NOTIMPL; }
  STDMETHODIMP TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
                               BRUSHOBJ*, POINTL*, MIX) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP GetPDEVAdjustment(PDEVOBJ, DWORD, PVOID, DWORD, BOOL*) override { return E_NOTIMPL; }

 private:
  LONG references_ = 1;
  IPrintOemDriverUni* services_ = nullptr;
};

class FakeFactory final : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IClassFactory))
      return E_NOINTERFACE;
    *ppv = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
  STDMETHODIMP_(ULONG) Release() override {
    const LONG count = --references_;
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
  }
  // Aggregation is refused. The new plug-in starts at 1, a successful QueryInterface raises it to
  // 2, and Release leaves the caller the only reference. On failure, Release reaches 0, deletes
  // the object and logs "Release 0".
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
    Log("CreateInstance");
    *ppv = nullptr;
    if (outer != nullptr) return CLASS_E_NOAGGREGATION;
    auto* plugin = new FakePlugin;
    const HRESULT result = plugin->QueryInterface(riid, ppv);
    plugin->Release();
    return result;
  }
  // Lock requests are accepted and ignored.
  STDMETHODIMP LockServer(BOOL) override { return S_OK; }

 private:
  LONG references_ = 1;
};

}  // namespace

STDAPI XJ_EXPORT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  Log("DllGetClassObject");
  *ppv = nullptr;
  // Only the rendering plug-in class is served. The factory uses the same create, query, release
  // pattern, so it survives only when QueryInterface succeeds.
  if (!IsEqualCLSID(rclsid, CLSID_OEMRENDER)) return CLASS_E_CLASSNOTAVAILABLE;
  auto* factory = new FakeFactory;
  const HRESULT result = factory->QueryInterface(riid, ppv);
  factory->Release();
  return result;
}

// Unloading is always allowed, whatever objects are still alive.
STDAPI XJ_EXPORT DllCanUnloadNow() { return S_OK; }
