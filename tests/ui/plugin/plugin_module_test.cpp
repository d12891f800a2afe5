// The user-interface plug-in module as the universal driver meets it: loaded by path, its class
// object, the plug-in object's interfaces and reference counts, and the answer of every slot.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

constexpr CLSID kUiClass = {
    0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// The rendering plug-in's class, which this module does not serve.
constexpr CLSID kRendererClass = {
    0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
void* const kJunkPointer = reinterpret_cast<void*>(0xdeadbeef);

// The universal driver's service object as the test plays it: answers IPrintOemDriverUI and
// counts its references.
class FakeDriverUi final : public IPrintOemDriverUI {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPrintOemDriverUI)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) override { return S_OK; }

  ULONG references = 1;
};

// An unknown that has no service interface.
class PlainUnknown final : public IUnknown {
 public:
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
};

class UiModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str(), nullptr, 0);
    ASSERT_NE(module_, nullptr) << xjsim::ModuleLoadErrorText();
    getClassObject_ = reinterpret_cast<PFN_DllGetClassObject>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllGetClassObject")));
    canUnloadNow_ = reinterpret_cast<PFN_DllCanUnloadNow>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllCanUnloadNow")));
    ASSERT_NE(getClassObject_, nullptr);
    ASSERT_NE(canUnloadNow_, nullptr);
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  IClassFactory* Factory() {
    void* factory = nullptr;
    EXPECT_EQ(getClassObject_(kUiClass, IID_IClassFactory, &factory), S_OK);
    return static_cast<IClassFactory*>(factory);
  }

  IPrintOemUI2* NewPlugin() {
    IClassFactory* factory = Factory();
    if (factory == nullptr) return nullptr;
    void* plugin = nullptr;
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, &plugin), S_OK);
    factory->Release();
    return static_cast<IPrintOemUI2*>(plugin);
  }

  HMODULE module_ = nullptr;
  PFN_DllGetClassObject getClassObject_ = nullptr;
  PFN_DllCanUnloadNow canUnloadNow_ = nullptr;
};

TEST_F(UiModuleTest, ServesOnlyItsOwnClass) {
  for (const CLSID& other : {kRendererClass, IID_IUnknown}) {
    void* object = kJunkPointer;
    EXPECT_EQ(getClassObject_(other, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
  }
  EXPECT_EQ(getClassObject_(kUiClass, IID_IClassFactory, nullptr), E_POINTER);
  void* object = kJunkPointer;
  EXPECT_EQ(getClassObject_(kUiClass, IID_IPrintOemUI2, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(canUnloadNow_(), S_OK) << "the refused factory was released";
  ASSERT_EQ(getClassObject_(kUiClass, IID_IUnknown, &object), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 0u);
}

TEST_F(UiModuleTest, ClassObjectAndInstanceOutOfMemory) {
  FailHeapAllocationForTesting(1);
  void* object = kJunkPointer;
  EXPECT_EQ(getClassObject_(kUiClass, IID_IClassFactory, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);

  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  FailHeapAllocationForTesting(1);
  object = kJunkPointer;
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, &object), E_OUTOFMEMORY);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(UiModuleTest, FactoryRefusesAggregationAndCountsLocks) {
  IClassFactory* factory = Factory();
  ASSERT_NE(factory, nullptr);
  void* object = kJunkPointer;
  EXPECT_EQ(factory->CreateInstance(factory, IID_IPrintOemUI2, &object), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPrintOemUI2, nullptr), E_POINTER);
  object = kJunkPointer;
  EXPECT_EQ(factory->QueryInterface(IID_IPrintOemUI2, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(factory->AddRef(), 2u);
  EXPECT_EQ(factory->Release(), 1u);

  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "a live factory keeps the module";

  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_FALSE) << "a server lock outlives the factory";
  factory = Factory();
  EXPECT_EQ(factory->LockServer(FALSE), S_OK);
  EXPECT_EQ(factory->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(UiModuleTest, ObjectAnswersBothUiInterfacesAndCountsReferences) {
  IPrintOemUI2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(canUnloadNow_(), S_FALSE);
  for (const IID* id : {&IID_IUnknown, &IID_IPrintOemUI, &IID_IPrintOemUI2}) {
    void* same = nullptr;
    ASSERT_EQ(plugin->QueryInterface(*id, &same), S_OK);
    EXPECT_EQ(same, plugin);
    EXPECT_EQ(plugin->Release(), 1u);
  }
  for (const IID* id : {&IID_IPrintOemUni, &IID_IClassFactory, &IID_IPrintOemDriverUI}) {
    void* none = kJunkPointer;
    EXPECT_EQ(plugin->QueryInterface(*id, &none), E_NOINTERFACE);
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(plugin->AddRef(), 2u);
  EXPECT_EQ(plugin->Release(), 1u);
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(canUnloadNow_(), S_OK);
}

TEST_F(UiModuleTest, KeepsTheFirstServiceInterfaceAndReleasesItWithTheObject) {
  IPrintOemUI2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  PlainUnknown plain;
  EXPECT_EQ(plugin->PublishDriverInterface(&plain), E_FAIL);
  EXPECT_EQ(plugin->PublishDriverInterface(nullptr), E_FAIL);
  FakeDriverUi first;
  FakeDriverUi second;
  EXPECT_EQ(plugin->PublishDriverInterface(&first), S_OK);
  EXPECT_EQ(first.references, 2u);
  EXPECT_EQ(plugin->PublishDriverInterface(&second), S_OK);
  EXPECT_EQ(second.references, 1u) << "the second interface is not taken";
  EXPECT_EQ(plugin->Release(), 0u);
  EXPECT_EQ(first.references, 1u);
}

TEST_F(UiModuleTest, GetInfoAndDevModeGoToTheSettingsCore) {
  IPrintOemUI2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  DWORD value = 0;
  DWORD needed = 0;
  EXPECT_EQ(plugin->GetInfo(OEMGI_GETSIGNATURE, &value, sizeof value, &needed), S_OK);
  EXPECT_EQ(value, 0x4D444A58u) << "the bytes \"XJDM\"";
  EXPECT_EQ(plugin->GetInfo(OEMGI_GETVERSION, &value, sizeof value, &needed), S_OK);
  EXPECT_EQ(value, 593u);
  for (const DWORD mode : {5u, 6u, 0xFFFFFFFFu}) {
    EXPECT_EQ(plugin->GetInfo(mode, &value, sizeof value, &needed), E_FAIL) << mode;
  }
  OEMDMPARAM param{};
  param.cbSize = sizeof param;
  EXPECT_EQ(plugin->DevMode(OEMDM_SIZE, &param), S_OK);
  EXPECT_EQ(param.cbBufSize, 2216u);
  plugin->Release();
}

TEST_F(UiModuleTest, UnusedSlotsAnswerNotImplemented) {
  IPrintOemUI2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  DWORD result = 0;
  INT escapeResult = 0;
  EXPECT_EQ(plugin->DevQueryPrintEx(nullptr, nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin->DeviceCapabilities(nullptr, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0,
                                       &result),
            E_NOTIMPL);
  EXPECT_EQ(plugin->FontInstallerDlgProc(nullptr, 0, 0, 0), E_NOTIMPL);
  EXPECT_EQ(plugin->UpdateExternalFonts(nullptr, nullptr, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin->QueryJobAttributes(nullptr, nullptr, 0, nullptr), E_NOTIMPL);
  EXPECT_EQ(plugin->HideStandardUI(0), E_NOTIMPL);
  EXPECT_EQ(plugin->DocumentEvent(nullptr, nullptr, 0, 0, nullptr, 0, nullptr, &escapeResult),
            E_NOTIMPL);
  plugin->Release();
}

TEST_F(UiModuleTest, DriverEventsOnlyInitialise) {
  IPrintOemUI2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  std::u16string name(u"XJ T400");
  DRIVER_INFO_3W info{};
  info.pName = name.data();
  EXPECT_EQ(plugin->DriverEvent(DRIVER_EVENT_INITIALIZE, 3, reinterpret_cast<LPBYTE>(&info), 0),
            S_OK);
  EXPECT_EQ(plugin->DriverEvent(DRIVER_EVENT_INITIALIZE, 1, nullptr, 0), S_OK);
  EXPECT_EQ(plugin->DriverEvent(DRIVER_EVENT_DELETE, 3, reinterpret_cast<LPBYTE>(&info), 0),
            E_FAIL);
  plugin->Release();
}

struct ColorProfileCase {
  const char* name;
  ULONG queryMode;
  bool withBuffer;
  ULONG size;
  HRESULT result;
  ULONG sizeAfter;
  DWORD lastError;          // 0xdeadbeef: left alone
  FLONG flags;              // 0xdeadbeef: left alone
  const char16_t* profile;  // nullptr: buffer left alone
};

class ColorProfileTest : public UiModuleTest,
                         public ::testing::WithParamInterface<ColorProfileCase> {};

TEST_P(ColorProfileTest, AnswersTheDeviceProfileByName) {
  const ColorProfileCase& c = GetParam();
  IPrintOemUI2* plugin = NewPlugin();
  ASSERT_NE(plugin, nullptr);
  BYTE buffer[64];
  std::memset(buffer, 0xbd, sizeof buffer);
  ULONG size = c.size;
  FLONG flags = 0xdeadbeef;
  SetLastError(0xdeadbeef);
  EXPECT_EQ(plugin->QueryColorProfile(nullptr, nullptr, nullptr, nullptr, c.queryMode,
                                      c.withBuffer ? buffer : nullptr, &size, &flags),
            c.result);
  EXPECT_EQ(size, c.sizeAfter);
  EXPECT_EQ(GetLastError(), c.lastError);
  EXPECT_EQ(flags, c.flags);
  if (c.profile != nullptr) {
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), c.profile);
  } else {
    EXPECT_EQ(buffer[0], 0xbd);
  }
  plugin->Release();
}

INSTANTIATE_TEST_SUITE_P(Queries, ColorProfileTest,
                         ::testing::Values(ColorProfileCase{.name = "Exact",
                                                            .queryMode = QCP_DEVICEPROFILE,
                                                            .withBuffer = true,
                                                            .size = 32,
                                                            .result = S_OK,
                                                            .sizeAfter = 32,
                                                            .lastError = 0xdeadbeef,
                                                            .flags = QCP_PROFILEDISK,
                                                            .profile = u"OEMPROFILE.icm"},
                                           ColorProfileCase{.name = "Larger",
                                                            .queryMode = QCP_DEVICEPROFILE,
                                                            .withBuffer = true,
                                                            .size = 64,
                                                            .result = S_OK,
                                                            .sizeAfter = 32,
                                                            .lastError = 0xdeadbeef,
                                                            .flags = QCP_PROFILEDISK,
                                                            .profile = u"OEMPROFILE.icm"},
                                           ColorProfileCase{.name = "OneByteShort",
                                                            .queryMode = QCP_DEVICEPROFILE,
                                                            .withBuffer = true,
                                                            .size = 31,
                                                            .result = E_FAIL,
                                                            .sizeAfter = 32,
                                                            .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                            .flags = 0xdeadbeef,
                                                            .profile = nullptr},
                                           ColorProfileCase{.name = "NoBuffer",
                                                            .queryMode = QCP_DEVICEPROFILE,
                                                            .withBuffer = false,
                                                            .size = 0,
                                                            .result = E_FAIL,
                                                            .sizeAfter = 32,
                                                            .lastError = ERROR_INSUFFICIENT_BUFFER,
                                                            .flags = 0xdeadbeef,
                                                            .profile = nullptr},
                                           ColorProfileCase{.name = "SourceProfile",
                                                            .queryMode = QCP_SOURCEPROFILE,
                                                            .withBuffer = true,
                                                            .size = 32,
                                                            .result = E_FAIL,
                                                            .sizeAfter = 32,
                                                            .lastError = 0xdeadbeef,
                                                            .flags = 0xdeadbeef,
                                                            .profile = nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The error box of a missing state block reads its text from the module, without language offset.
TEST_F(UiModuleTest, CarriesTheStateBlockErrorText) {
  WCHAR text[MAX_PATH] = {};
  ASSERT_GT(LoadStringW(module_, 11004, text, MAX_PATH), 0);
  EXPECT_EQ(
      std::u16string(text),
      u"Achtung, es ist ein Fehler aufgetreten. Möglicherweise werden einzelne Optionen nicht "
      u"komplett angezeigt.");
}
