// The spooler's word to a printer's driver when the printer is added: the driver's configuration
// module, the user-interface plug-in, hears PRINTER_EVENT_INITIALIZE and sets the printer up with
// its model's settings, as it does for a printer that xjsystem adds. A driver whose configuration
// file or driver file is no plug-in module of the universal driver (a GPD, a picture library or
// an XML file named in its place) cannot set a printer up: the printer would print without its
// settings, if at all.
#include <cstdio>
#include <vector>

#include "internal/unicode.h"
#include "platform/com.h"
#include "platform/modules.h"
#include "platform/printer_driver.h"
#include "platform/printer_ui.h"
#include "platform/spooler.h"
#include "processes/processes_internal.h"

namespace xj::proc {
namespace {

// The full paths of the printer driver's two modules; empty when the driver cannot be read.
struct DriverModules {
  std::u16string driverFile;
  std::u16string configFile;
};

DriverModules DriverModulesOf(const std::u16string& printer) {
  std::u16string name = printer;
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) return {};
  DWORD needed = 0;
  GetXJInstallW(handle, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  DriverModules modules;
  if (needed != 0 && GetXJInstallW(handle, nullptr, 3, buffer.data(), needed, &needed)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    if (info->pDriverPath != nullptr) modules.driverFile = info->pDriverPath;
    if (info->pConfigFile != nullptr) modules.configFile = info->pConfigFile;
  }
  ClosePrinter(handle);
  return modules;
}

std::u16string FileName(const std::u16string& path) {
  return path.substr(path.find_last_of(u'\\') + 1);
}

std::string HexResult(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
  return code;
}

// A module loaded for the set-up, freed when it goes.
class LoadedModule {
 public:
  LoadedModule() = default;
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;
  ~LoadedModule() {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // Loads the driver's module at path (its role, "driver file" or "configuration file", for the
  // message) and finds its class objects' entry: "" or why it is no plug-in module.
  std::string Load(const char* role, const std::u16string& path) {
    const std::string what = std::string("the ") + role + " " + Quoted(FileName(path));
    module_ = LoadLibraryExW(path.c_str(), nullptr, 0);
    if (module_ == nullptr) {
      return what + " cannot be loaded as a module (error " + std::to_string(GetLastError()) + ")";
    }
    const FARPROC entry = GetProcAddress(module_, "DllGetClassObject");
    if (entry == nullptr) return what + " is no plug-in of the universal driver";
    getClassObject_ = reinterpret_cast<PFN_DllGetClassObject>(reinterpret_cast<void (*)()>(entry));
    return "";
  }

  // The module's class factory of the class; null with the result when it serves none.
  IClassFactory* Factory(REFCLSID clsid, HRESULT& result) const {
    IClassFactory* factory = nullptr;
    result = getClassObject_(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (SUCCEEDED(result) && factory == nullptr) result = E_POINTER;
    return SUCCEEDED(result) ? factory : nullptr;
  }

 private:
  HMODULE module_ = nullptr;
  PFN_DllGetClassObject getClassObject_ = nullptr;
};

// The user-interface plug-in object of the configuration module; null with the result when the
// module serves none.
IPrintOemUI2* CreateUiPlugin(const LoadedModule& config, HRESULT& result) {
  IClassFactory* factory = config.Factory(CLSID_OEMUI, result);
  if (factory == nullptr) return nullptr;
  IPrintOemUI2* plugin = nullptr;
  result = factory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin));
  factory->Release();
  if (SUCCEEDED(result) && plugin == nullptr) result = E_POINTER;
  return SUCCEEDED(result) ? plugin : nullptr;
}

// "" when the driver file serves the rendering plug-in's class, else why not.
std::string RendererProblem(const std::u16string& driverFile) {
  LoadedModule driver;
  if (std::string problem = driver.Load("driver file", driverFile); !problem.empty()) {
    return problem;
  }
  HRESULT result = S_OK;
  IClassFactory* factory = driver.Factory(CLSID_OEMRENDER, result);
  if (factory == nullptr) {
    return "the driver file " + Quoted(FileName(driverFile)) + " serves no rendering plug-in (" +
           HexResult(result) + ")";
  }
  factory->Release();
  return "";
}

std::string Answered(HRESULT result) {
  return "the driver's module answered the printer's set-up with " + HexResult(result);
}

}  // namespace

std::string RaisePrinterInitialize(const std::u16string& printer) {
  const DriverModules modules = DriverModulesOf(printer);
  if (modules.configFile.empty()) return "";  // a driver without a configuration module
  LoadedModule config;
  if (std::string problem = config.Load("configuration file", modules.configFile);
      !problem.empty()) {
    return problem;
  }
  HRESULT result = S_OK;
  IPrintOemUI2* plugin = CreateUiPlugin(config, result);
  if (plugin == nullptr) return Answered(result);
  if (std::string problem = RendererProblem(modules.driverFile); !problem.empty()) {
    plugin->Release();
    return problem;
  }
  std::u16string name = printer;
  result = plugin->PrinterEvent(name.data(), PRINTER_EVENT_INITIALIZE, 0, 0);
  plugin->Release();
  return FAILED(result) ? Answered(result) : "";
}

}  // namespace xj::proc
