// The rendering plug-in module as the universal driver meets it: loaded by path, its class object,
// the plug-in object's interfaces and reference counts, GetInfo, the hook table, the PDEV and the
// DevMode requests with the module's own cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devmode_request_cases.h"
#include "platform.h"
#include "platform/simulation.h"
#include "renderer/state/oem_pdev.h"
#include "settings/devmode/xj_devmode.h"
#include "stored_devmode_fixture.h"
#include "support/recording_unidrv.h"
#include "support/test_support.h"

namespace {

// Plays the universal driver against the real plug-in module. Each test loads the built module by
// path through ModuleLoader, takes the class factory from DllGetClassObject, creates the plug-in
// object and calls its interface methods directly. Device supplies the DEVOBJ, the GDI and device
// info, and the driver hook table that EnablePDEV reads. Hooks from EnableDriver are then called
// with Device's surface, whose dhpdev leads back to that DEVOBJ. The three Unidrv functions answer
// in ways a test can tell apart, so a result shows whether a hook reached them. PluginDevModeTest
// adds a stored-record fixture so DevMode answers can be compared with the printer's stored record
// and the module's cache.
constexpr CLSID kRendererClass = {.Data1 = 0x6D6ABF26,
                                  .Data2 = 0x9F38,
                                  .Data3 = 0x11D1,
                                  .Data4 = {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// Differs from kRendererClass only by one in Data1, so its refusal shows the module matches the
// exact class and not a near one.
constexpr CLSID kOtherClass = {.Data1 = 0x6D6ABF27,
                               .Data2 = 0x9F38,
                               .Data3 = 0x11D1,
                               .Data4 = {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};

// The universal driver's own entry points, as the test plays the driver.
int unidrvStartDocCalls = 0;
// Starts at a sentinel that UnidrvStartDoc overwrites with the job id the hook passed on, so a
// test sees what actually reached the driver.
DWORD unidrvStartDocJobId = 0xdeadbeef;
BOOL UnidrvTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*,
                   POINTL*, MIX) {
  return TRUE;
}
// Answers iEsc + 1000, so 1007 for escape 7 proves the plug-in's escape hook called this function,
// while 0 shows no call was made.
ULONG UnidrvEscape(SURFOBJ*, ULONG iEsc, ULONG, PVOID, ULONG, PVOID) { return iEsc + 1000; }
BOOL UnidrvStartDoc(SURFOBJ*, LPWSTR, DWORD dwJobId) {
  // The counter is global and shared by all tests, so a test that checks it resets it first.
  ++unidrvStartDocCalls;
  unidrvStartDocJobId = dwJobId;
  return TRUE;
}

// The module loaded by its path, with its two exports.
class ModuleLoader {
 protected:
  // A fatal ASSERT here only leaves this helper, but a fatal failure raised during SetUp makes
  // gtest skip the test body, so no test runs with null exports.
  void LoadModule() {
    module_ =
        LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_RENDERER_MODULE).c_str(), nullptr, 0);
    ASSERT_NE(module_, nullptr) << xjsim::ModuleLoadErrorText();
    // The looked-up address goes through void (*)() so the conversion to the typed export is from
    // one function pointer type to another.
    getClassObject_ = reinterpret_cast<PFN_DllGetClassObject>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllGetClassObject")));
    canUnloadNow_ = reinterpret_cast<PFN_DllCanUnloadNow>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllCanUnloadNow")));
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  // Clearing module_ after FreeLibrary makes a second call do nothing.
  void UnloadModule() {
    if (module_ != nullptr) FreeLibrary(module_);
    module_ = nullptr;
  }

  // The caller owns the one reference returned and must Release it; a failing call is only a
  // non-fatal expectation, and the pointer returned is whatever the export left.
  IClassFactory* Factory() {
    void* factory = nullptr;
    EXPECT_EQ(getClassObject_(kRendererClass, IID_IClassFactory, &factory), S_OK);
    return static_cast<IClassFactory*>(factory);
  }

  // The factory is released before returning, so the caller holds exactly one reference to the
  // plug-in and none to the factory; the reference-count test depends on that starting count of
  // one.
  IPrintOemUni2* NewPlugin() {
    IClassFactory* factory = Factory();
    void* plugin = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni2, &plugin), S_OK);
    factory->Release();
    return static_cast<IPrintOemUni2*>(plugin);
  }

  // Set by LoadModule and cleared by UnloadModule; the two export pointers are not cleared and go
  // stale once the module is freed.
  HMODULE module_ = nullptr;
  PFN_DllGetClassObject getClassObject_ = nullptr;
  PFN_DllCanUnloadNow canUnloadNow_ = nullptr;
};

// SetUp loads and TearDown frees the module around each test, so every test starts with a freshly
// loaded module.
class PluginModuleTest : public ::testing::Test, protected ModuleLoader {
 protected:
  void SetUp() override { LoadModule(); }
  void TearDown() override { UnloadModule(); }
};

TEST_F(PluginModuleTest, ServesOnlyItsOwnClass) {
  // Out pointers start at a non-null sentinel so each failure path is seen to clear them to null.
  void* object = reinterpret_cast<void*>(0xdeadbeef);
  EXPECT_EQ(getClassObject_(kOtherClass, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(getClassObject_(kRendererClass, IID_IClassFactory, nullptr), E_POINTER);
  object = reinterpret_cast<void*>(0xdeadbeef);
  // The class object answers only factory interfaces; asking it for the plug-in interface fails
  // and clears the out pointer.
  EXPECT_EQ(getClassObject_(kRendererClass, IID_IPrintOemUni2, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  object = nullptr;
  ASSERT_EQ(getClassObject_(kRendererClass, IID_IUnknown, &object), S_OK);
  // Release returning 0 shows the class object was handed out with exactly one reference.
  EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
}

TEST_F(PluginModuleTest, ClassObjectOutOfMemory) {
  // With a heap allocation made to fail, creating the class object itself reports E_OUTOFMEMORY;
  // the second half shows CreateInstance answers the same for the plug-in object.
  FailHeapAllocationForTesting(1);
  void* object = reinterpret_cast<void*>(0xdeadbeef);
  EXPECT_EQ(getClassObject_(kRendererClass, IID_IClassFactory, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);

  IClassFactory* factory = Factory();
  FailHeapAllocationForTesting(1);
  object = reinterpret_cast<void*>(0xdeadbeef);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni2, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);
  factory->Release();
}

TEST_F(PluginModuleTest, FactoryRefusesAggregationAndCountsLocks) {
  IClassFactory* factory = Factory();
  void* object = reinterpret_cast<void*>(0xdeadbeef);
  // Passing any outer unknown is refused, here the factory itself, and the out pointer is cleared.
  EXPECT_EQ(
      factory->CreateInstance(reinterpret_cast<IUnknown*>(factory), IID_IPrintOemUni2, &object),
      CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUni2, nullptr), E_POINTER);

  // While the only live object is the factory, DllCanUnloadNow says S_OK, so a factory alone does
  // not pin the module; LockServer(TRUE) pins it until the matching LockServer(FALSE).
  EXPECT_EQ(canUnloadNow_(), S_OK);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(canUnloadNow_(), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
}

TEST_F(PluginModuleTest, ObjectAnswersBothPrinterInterfacesAndCountsReferences) {
  IPrintOemUni2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);

  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(plugin->QueryInterface(IID_IPrintOemUni, &first), S_OK);
  ASSERT_EQ(plugin->QueryInterface(IID_IPrintOemUni2, &second), S_OK);
  // Both interfaces resolve to the same pointer as the plug-in, so one object serves both and
  // shares one reference count.
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, plugin);
  void* factory = reinterpret_cast<void*>(0xdeadbeef);
  EXPECT_EQ(plugin->QueryInterface(IID_IClassFactory, &factory), E_NOINTERFACE);
  EXPECT_EQ(factory, nullptr);

  // Creation left one reference and each successful query added one, so AddRef after the two
  // queries gives 4. The module stays pinned until the last Release reaches 0.
  EXPECT_EQ(plugin->AddRef(), 4u);
  EXPECT_EQ(plugin->Release(), 3u);
  EXPECT_EQ(plugin->Release(), 2u);
  EXPECT_EQ(plugin->Release(), 1u);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(PluginModuleTest, KeepsTheFirstPublishedServiceUntilDisableDriver) {
  IPrintOemUni2* plugin = NewPlugin();
  xjtest::RecordingUniDrv first;
  xjtest::RecordingUniDrv second;
  // RecordingUniDrv starts with the test's own reference. The plug-in holds the first service it
  // is given, raising refs to 2, while a later publish still returns S_OK but takes no reference.
  // DisableDriver drops the held service, after which a new publish is held again.
  EXPECT_EQ(plugin->PublishDriverInterface(&first), S_OK);
  EXPECT_EQ(first.refs, 2);
  EXPECT_EQ(plugin->PublishDriverInterface(&second), S_OK);
  EXPECT_EQ(second.refs, 1);
  EXPECT_EQ(plugin->DisableDriver(), S_OK);
  EXPECT_EQ(first.refs, 1);
  EXPECT_EQ(plugin->PublishDriverInterface(&second), S_OK);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(second.refs, 1);  // the last Release drops the service interface

  plugin = NewPlugin();
  // A class factory does not answer the driver service interface, so publishing it fails with
  // E_FAIL.
  IUnknown* notAService = reinterpret_cast<IUnknown*>(Factory());
  EXPECT_EQ(plugin->PublishDriverInterface(notAService), E_FAIL);
  notAService->Release();
  plugin->Release();
}

struct GetInfoCase {
  const char* name;
  // Passed unchanged as GetInfo's mode, including one value the module does not know.
  DWORD mode;
  DWORD bufferSize;
  bool withNeeded;
  HRESULT result;
  // 0xdeadbeef means the needed size was left untouched.
  DWORD needed;
  DWORD lastError;      // 0xdeadbeef: unchanged
  const char* written;  // the four bytes written, or null: the buffer untouched
};

TEST_F(PluginModuleTest, GetInfoAnswersSignatureAndVersion) {
  // Only the first four bytes are ever written: the Version case offers eight yet needs four. A
  // three-byte buffer fails but still reports the four needed. Unsupported modes set a distinct
  // last error, and mode 5 fails without touching needed or the last error.
  const GetInfoCase cases[] = {
      {.name = "Signature",
       .mode = OEMGI_GETSIGNATURE,
       .bufferSize = 4,
       .withNeeded = true,
       .result = S_OK,
       .needed = 4,
       .lastError = 0xdeadbeef,
       .written = "XJDM"},
      {.name = "Version",
       .mode = OEMGI_GETVERSION,
       .bufferSize = 8,
       .withNeeded = true,
       .result = S_OK,
       .needed = 4,
       .lastError = 0xdeadbeef,
       .written = "\x51\x02\x00\x00"},
      {.name = "ThreeByteBuffer",
       .mode = OEMGI_GETSIGNATURE,
       .bufferSize = 3,
       .withNeeded = true,
       .result = E_FAIL,
       .needed = 4,
       .lastError = ERROR_INSUFFICIENT_BUFFER,
       .written = nullptr},
      {.name = "InterfaceVersion",
       .mode = OEMGI_GETINTERFACEVERSION,
       .bufferSize = 4,
       .withNeeded = true,
       .result = E_FAIL,
       .needed = 0,
       .lastError = ERROR_INVALID_PARAMETER,
       .written = nullptr},
      {.name = "PublisherInfo",
       .mode = OEMGI_GETPUBLISHERINFO,
       .bufferSize = 4,
       .withNeeded = true,
       .result = E_FAIL,
       .needed = 0,
       .lastError = ERROR_NOT_SUPPORTED,
       .written = nullptr},
      {.name = "ModeFive",
       .mode = 5,
       .bufferSize = 4,
       .withNeeded = true,
       .result = E_FAIL,
       .needed = 0xdeadbeef,
       .lastError = 0xdeadbeef,
       .written = nullptr},
      {.name = "NoNeededSize",
       .mode = OEMGI_GETSIGNATURE,
       .bufferSize = 4,
       .withNeeded = false,
       .result = E_FAIL,
       .needed = 0xdeadbeef,
       .lastError = ERROR_INVALID_PARAMETER,
       .written = nullptr},
  };
  IPrintOemUni2* plugin = NewPlugin();
  for (const GetInfoCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Nine bytes filled with 0xbd show both whether the answer was written and whether anything
    // ran past its four bytes.
    BYTE buffer[9];
    std::memset(buffer, 0xbd, sizeof buffer);
    // Sentinels for the needed size and the last error, so a case can expect either to stay
    // untouched.
    DWORD needed = 0xdeadbeef;
    SetLastError(0xdeadbeef);
    EXPECT_EQ(plugin->GetInfo(c.mode, buffer, c.bufferSize, c.withNeeded ? &needed : nullptr),
              c.result);
    EXPECT_EQ(needed, c.needed);
    EXPECT_EQ(GetLastError(), c.lastError);
    if (c.written != nullptr) {
      EXPECT_EQ(xjtest::HexDump(std::string(reinterpret_cast<char*>(buffer), 4)),
                xjtest::HexDump(std::string(c.written, 4)));
      EXPECT_EQ(buffer[4], 0xbd);
    } else {
      EXPECT_EQ(buffer[0], 0xbd);
    }
  }
  plugin->Release();
}

TEST_F(PluginModuleTest, ImplementsExactlyThreeOptionalMethods) {
  IPrintOemUni2* plugin = NewPlugin();
  for (const char* name : {"CommandCallback", "FilterGraphics", "ImageProcessing"}) {
    // Only exact names are accepted: the lower-case and trailing-space spellings below are refused
    // with S_FALSE.
    EXPECT_EQ(plugin->GetImplementedMethod(const_cast<PSTR>(name)), S_OK) << name;
  }
  for (const char* name :
       {"WritePrinter", "Compression", "HalftonePattern", "MemoryUsage", "TTYGetInfo",
        "DownloadFontHeader", "DownloadCharGlyph", "TTDownloadMethod", "OutputCharStr",
        "SendFontCmd", "TextOutAsBitmap", "commandcallback", "CommandCallback "}) {
    EXPECT_EQ(plugin->GetImplementedMethod(const_cast<PSTR>(name)), S_FALSE) << name;
  }
  plugin->Release();
}

TEST_F(PluginModuleTest, UnusedSlotsAnswerAsTheDriverExpects) {
  IPrintOemUni2* plugin = NewPlugin();
  DWORD needed = 0xdeadbeef;
  // DriverDMS succeeds without writing the needed size, and MemoryUsage reports E_NOTIMPL without
  // changing the usage record.
  EXPECT_EQ(plugin->DriverDMS(nullptr, nullptr, 0, &needed), S_OK);
  EXPECT_EQ(needed, 0xdeadbeefu);
  OEMMEMORYUSAGE usage{1, 2, 3};
  EXPECT_EQ(plugin->MemoryUsage(nullptr, &usage), E_NOTIMPL);
  EXPECT_EQ(usage.dwMaxBandSize, 3u);
  EXPECT_EQ(plugin->Compression(nullptr, nullptr, nullptr, 0, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin->GetPDEVAdjustment(nullptr, 0, nullptr, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin->ResetPDEV(nullptr, nullptr), S_OK);
  BYTE line[4] = {};
  // FilterGraphics checks its inputs first: a null DEVOBJ, a null line or a zero length each fail
  // with E_FAIL.
  EXPECT_EQ(plugin->FilterGraphics(nullptr, line, 4), E_FAIL);
  DEVOBJ devobj{};
  EXPECT_EQ(plugin->FilterGraphics(&devobj, nullptr, 4), E_FAIL);
  EXPECT_EQ(plugin->FilterGraphics(&devobj, line, 0), E_FAIL);
  plugin->Release();
}

// A device as the test's universal driver enables it.
struct Device {
  // pOEMDM points at privateDevmode so the plug-in reads this Device's private settings, and
  // surface.dhpdev points at devobj, which is how the hooks find the PDEV.
  DEVOBJ devobj{};
  GDIINFO gdiInfo{};
  DEVINFO devInfo{};
  XJ_DEVMODE privateDevmode{};
  // The driver's entry table that EnablePDEV searches by iFunc; a test can change one entry's
  // iFunc to hide that function.
  DRVFN unidrvCalls[3] = {
      {INDEX_DrvTextOut, reinterpret_cast<PFN>(&UnidrvTextOut)},
      {INDEX_DrvEscape, reinterpret_cast<PFN>(&UnidrvEscape)},
      {INDEX_DrvStartDoc, reinterpret_cast<PFN>(&UnidrvStartDoc)},
  };
  // The count of 3 must match the unidrvCalls array.
  DRVENABLEDATA unidrv{DDI_DRIVER_VERSION_NT5, 3, unidrvCalls};
  SURFOBJ surface{};

  // cFonts 7 and dither format 0x10 are starting values, so tests can see whether EnablePDEV kept
  // or changed them.
  Device(ULONG colours, ULONG bitsPerPixel) {
    devobj.dwSize = sizeof devobj;
    devobj.pOEMDM = &privateDevmode;
    gdiInfo.ulNumColors = colours;
    gdiInfo.cBitsPixel = bitsPerPixel;
    devInfo.cFonts = 7;
    devInfo.iDitherFormat = 0x10;
    surface.dhpdev = reinterpret_cast<DHPDEV>(&devobj);
  }

  // Stores the returned PDEV in devobj.pdevOEM as the driver would, so hooks and DisablePDEV find
  // it. On failure the null result is stored too.
  HRESULT Enable(IPrintOemUni2* plugin) {
    PDEVOEM pdev = nullptr;
    const HRESULT hr = plugin->EnablePDEV(&devobj, nullptr, 0, nullptr, sizeof gdiInfo, &gdiInfo,
                                          sizeof devInfo, &devInfo, &unidrv, &pdev);
    devobj.pdevOEM = pdev;
    return hr;
  }
  OEMPDEV* pdev() const { return static_cast<OEMPDEV*>(devobj.pdevOEM); }
};

TEST_F(PluginModuleTest, EnableDriverHandsOverTheThreeHooks) {
  IPrintOemUni2* plugin = NewPlugin();
  DRVENABLEDATA ded{};
  ASSERT_EQ(plugin->EnableDriver(0, sizeof ded, &ded), S_OK);
  // The test calls slot 0 as text out, slot 1 as escape and slot 2 as start-doc, so these
  // positions must not move.
  EXPECT_EQ(ded.iDriverVersion, 0x30100u);
  ASSERT_EQ(ded.c, 3u);
  EXPECT_EQ(ded.pdrvfn[0].iFunc, 23u);
  EXPECT_EQ(ded.pdrvfn[1].iFunc, 24u);
  EXPECT_EQ(ded.pdrvfn[2].iFunc, 35u);

  // The hooks call through to the universal driver's entry points that EnablePDEV found.
  Device device(2, 1);
  ASSERT_EQ(device.Enable(plugin), S_OK);
  auto escape = reinterpret_cast<PFN_DrvEscape>(ded.pdrvfn[1].pfn);
  // 1007 comes from UnidrvEscape's iEsc + 1000, proving the hook reached the entry found by
  // EnablePDEV.
  EXPECT_EQ(escape(&device.surface, 7, 0, nullptr, 0, nullptr), 1007u);
  auto textOut = reinterpret_cast<PFN_DrvTextOut>(ded.pdrvfn[0].pfn);
  EXPECT_TRUE(textOut(&device.surface, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr, nullptr, 0));
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);

  // Without a PDEV the hooks fail instead of calling anywhere.
  SURFOBJ orphan{};
  EXPECT_EQ(escape(&orphan, 7, 0, nullptr, 0, nullptr), 0u);
  EXPECT_FALSE(
      textOut(&orphan, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0));
  plugin->Release();
}

TEST_F(PluginModuleTest, MonochromeDeviceKeepsItsDeviceInfo) {
  IPrintOemUni2* plugin = NewPlugin();
  Device device(2, 1);
  // A two-colour device keeps its device info unchanged, even with internal bitmap fonts on, and
  // gets no palette.
  device.privateDevmode.bUseInternalBMP = 1;
  ASSERT_EQ(device.Enable(plugin), S_OK);
  ASSERT_NE(device.pdev(), nullptr);
  EXPECT_EQ(device.pdev()->cPalColors, 2u);
  EXPECT_EQ(device.pdev()->hPalette, nullptr);
  EXPECT_EQ(device.devInfo.cFonts, 7u);
  EXPECT_EQ(device.devInfo.iDitherFormat, 0x10u);
  EXPECT_EQ(device.devInfo.hpalDefault, nullptr);
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);
  EXPECT_EQ(device.devobj.pdevOEM, nullptr);
  plugin->Release();
}

TEST_F(PluginModuleTest, TwentyFourBitDeviceGetsABgrPalette) {
  IPrintOemUni2* plugin = NewPlugin();
  // A 24-bit device gets 256 palette colours, its own palette published as the default, a changed
  // dither format and the font rasterizer capability.
  Device device(16777216, 24);
  ASSERT_EQ(device.Enable(plugin), S_OK);
  EXPECT_EQ(device.pdev()->cPalColors, 256u);
  ASSERT_NE(device.pdev()->hPalette, nullptr);
  EXPECT_EQ(device.devInfo.hpalDefault, device.pdev()->hPalette);
  EXPECT_EQ(device.devInfo.iDitherFormat, 0x15u);
  EXPECT_EQ(device.devInfo.flGraphicsCaps & GCAPS_FONT_RASTERIZER, GCAPS_FONT_RASTERIZER);
  EXPECT_EQ(device.devInfo.cFonts, 7u);  // internal bitmap fonts off: device fonts stay offered
  EXPECT_EQ(GetPaletteEntries(device.pdev()->hPalette, 0, 1, nullptr), 0u);  // a direct palette
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);
  plugin->Release();
}

TEST_F(PluginModuleTest, InternalBitmapFontsHideDeviceFontsOfAColourDevice) {
  IPrintOemUni2* plugin = NewPlugin();
  Device device(256, 8);
  // On an 8-bit colour device, internal bitmap fonts set cFonts to 0, while the dither format
  // stays as given.
  device.privateDevmode.bUseInternalBMP = 1;
  ASSERT_EQ(device.Enable(plugin), S_OK);
  EXPECT_EQ(device.pdev()->cPalColors, 256u);
  EXPECT_EQ(device.pdev()->hPalette, nullptr);  // only a 24-bit device gets a palette
  EXPECT_EQ(device.devInfo.cFonts, 0u);
  EXPECT_EQ(device.devInfo.iDitherFormat, 0x10u);
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);
  plugin->Release();
}

TEST_F(PluginModuleTest, MissingHookOfTheDriverLeavesItsFieldEmpty) {
  IPrintOemUni2* plugin = NewPlugin();
  Device device(2, 1);
  // 99 matches none of the functions the plug-in looks for, so escape is not found. The escape
  // hook then answers 0 instead of calling.
  device.unidrvCalls[1].iFunc = 99;  // no escape entry
  ASSERT_EQ(device.Enable(plugin), S_OK);
  EXPECT_NE(device.pdev()->pfnUnidrvTextOut, nullptr);
  EXPECT_EQ(device.pdev()->pfnUnidrvEscape, nullptr);
  EXPECT_NE(device.pdev()->pfnUnidrvStartDoc, nullptr);
  DRVENABLEDATA ded{};
  plugin->EnableDriver(0, sizeof ded, &ded);
  auto escape = reinterpret_cast<PFN_DrvEscape>(ded.pdrvfn[1].pfn);
  EXPECT_EQ(escape(&device.surface, 7, 0, nullptr, 0, nullptr), 0u);
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);
  plugin->Release();
}

TEST_F(PluginModuleTest, EnablePdevWithoutMemoryFails) {
  IPrintOemUni2* plugin = NewPlugin();
  Device device(2, 1);
  // With allocation failing, EnablePDEV reports E_OUTOFMEMORY and hands back no PDEV, so Enable
  // stores null.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(device.Enable(plugin), E_OUTOFMEMORY);
  EXPECT_EQ(device.devobj.pdevOEM, nullptr);
  plugin->Release();
}

TEST_F(PluginModuleTest, StartDocKeepsTheWholeJobIdAndPassesZeroOn) {
  IPrintOemUni2* plugin = NewPlugin();
  Device device(2, 1);
  ASSERT_EQ(device.Enable(plugin), S_OK);
  DRVENABLEDATA ded{};
  plugin->EnableDriver(0, sizeof ded, &ded);
  auto startDoc = reinterpret_cast<PFN_DrvStartDoc>(ded.pdrvfn[2].pfn);
  WCHAR name[] = u"Label";
  // Reset because the counter is shared with earlier tests.
  unidrvStartDocCalls = 0;
  // 70000 does not fit in 16 bits, so keeping it exactly shows the whole id is stored.
  EXPECT_TRUE(startDoc(&device.surface, name, 70000));
  EXPECT_EQ(device.pdev()->dwJobId, 70000u);
  EXPECT_EQ(unidrvStartDocJobId, 70000u);
  // A zero id is still passed on to the driver, while the PDEV keeps the last non-zero id.
  EXPECT_TRUE(startDoc(&device.surface, name, 0));
  EXPECT_EQ(device.pdev()->dwJobId, 70000u);  // the whole id, not its low 16 bits
  EXPECT_EQ(unidrvStartDocJobId, 0u);
  EXPECT_EQ(unidrvStartDocCalls, 2);

  // The last job id belongs to the PDEV: another device starts without one.
  Device other(2, 1);
  ASSERT_EQ(other.Enable(plugin), S_OK);
  // A fresh PDEV started with zero records 0, so the earlier 70000 lived only in the first
  // device's PDEV.
  EXPECT_TRUE(startDoc(&other.surface, name, 0));
  EXPECT_EQ(other.pdev()->dwJobId, 0u);
  EXPECT_EQ(plugin->DisablePDEV(&other.devobj), S_OK);
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);
  plugin->Release();
}

// ---------------------------------------------------------------------------
// DevMode: the module's answers and its cache, which a disabled PDEV empties

class PluginDevModeTest : public xjsettest::StoredDevmodeTest, protected ModuleLoader {
 protected:
  // The stored-record fixture is set up before the module loads, and TearDown reverses the order,
  // so the module is freed before the fixture cleans up.
  void SetUp() override {
    StoredDevmodeTest::SetUp();
    LoadModule();
  }
  void TearDown() override {
    UnloadModule();
    StoredDevmodeTest::TearDown();
  }
};

TEST_F(PluginDevModeTest, AnswersTheSizeAndTheDefaultsOfEveryModelWithinTheBuffer) {
  IPrintOemUni2* plugin = NewPlugin();
  DEVMODEW publicIn{};
  publicIn.dmSize = sizeof(DEVMODEW);
  // dmDriverExtra of 3000 and the sentinel buffer size do not change the answer: the size asked
  // for is always 2216.
  publicIn.dmDriverExtra = 3000;
  OEMDMPARAM param{};
  param.pPublicDMIn = &publicIn;
  param.cbBufSize = 0xdeadbeef;
  EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, &param), S_OK);
  EXPECT_EQ(param.cbBufSize, 2216u);

  // One byte longer than the record, so output[2216] shows whether the module wrote past its size.
  std::vector<BYTE> output(2217, 0xbd);
  param = OEMDMPARAM{.cbSize = sizeof(OEMDMPARAM),
                     .pdriverobj = nullptr,
                     .hPrinter = Open(xjsettest::kLabelPrinterW),
                     .hModule = nullptr,
                     .pPublicDMIn = nullptr,
                     .pPublicDMOut = nullptr,
                     .pOEMDMIn = nullptr,
                     .pOEMDMOut = output.data(),
                     .cbBufSize = 2215};
  SetLastError(0xdeadbeef);
  EXPECT_EQ(plugin->DevMode(OEMDM_DEFAULT, &param), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(param.cbBufSize, 2216u);
  EXPECT_EQ(output[0], 0xbd);
  // Succeeds because the failed call wrote 2216 into param.cbBufSize, which is now exactly large
  // enough.
  EXPECT_EQ(plugin->DevMode(OEMDM_DEFAULT, &param), S_OK);
  // The record's leading bytes are compared as hex text, so a mismatch shows the differing bytes.
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(output.begin(), output.begin() + 12)),
            "a8 08 00 00 58 4a 44 4d 51 02 00 00");
  EXPECT_EQ(output[2216], 0xbd);
  XJ_DEVMODE record;
  std::memcpy(&record, output.data(), sizeof(record));
  EXPECT_EQ(record.dwFlags, 0u);
  EXPECT_EQ(record.dwLabelType, 0u);
  EXPECT_EQ(record.dwGap, 20u);
  EXPECT_EQ(record.dwContrast, 100u);
  EXPECT_EQ(std::u16string(record.szPrintOrder), u"1");
  // Defaults leave the paper length and the fixed data as the buffer held them, so the 0xbd fill
  // survives there.
  EXPECT_EQ(record.dmPaperLength,
            static_cast<SHORT>(0xbdbd));  // the paper stays as the buffer held it
  EXPECT_EQ(record.FixedData.dwDocFeatures, 0xbdbdbdbdu);
  plugin->Release();
}

TEST_F(PluginDevModeTest, ConversionTakesTheStoredRecordUntilAPdevIsDisabled) {
  IPrintOemUni2* plugin = NewPlugin();
  const HANDLE printer = Open(xjsettest::kLabelPrinterW);
  // Each call converts a record marked 2 into an output marked 3 and returns the output's marker.
  // 3 means nothing was taken from the store, and any other value names the stored record
  // received.
  const auto converted = [&] {
    XJ_DEVMODE input = xjsettest::LabelRecord(400, 400, 2);
    XJ_DEVMODE output = xjsettest::LabelRecord(300, 500, 3);
    OEMDMPARAM param = xjsettest::RequestBlock(printer, &input, &output);
    EXPECT_EQ(plugin->DevMode(OEMDM_CONVERT, &param), S_OK);
    return output.applicator_dwRollTime;  // the marker of the record received
  };
  EXPECT_EQ(converted(), 3u);
  StoreRecord(xjsettest::LabelRecord(600, 1000, 10));
  // Once a record is stored, conversion returns it, so the marker reads 10.
  EXPECT_EQ(converted(), 10u);
  StoreRecord(xjsettest::LabelRecord(600, 1000, 11));
  // A newer stored record is not read again: the module's cache still answers 10.
  EXPECT_EQ(converted(), 10u);
  Device device(2, 1);
  ASSERT_EQ(device.Enable(plugin), S_OK);
  // Enabling a PDEV does not empty the cache; only DisablePDEV does, after which conversion reads
  // the newer record, 11.
  EXPECT_EQ(converted(), 10u);
  EXPECT_EQ(plugin->DisablePDEV(&device.devobj), S_OK);
  EXPECT_EQ(converted(), 11u);
  plugin->Release();
}

}  // namespace
