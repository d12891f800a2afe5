// The spooler's word to a printer's driver when the printer is added: the driver's configuration
// module, the user-interface plug-in, hears PRINTER_EVENT_INITIALIZE and sets the printer up with
// its model's settings, as it does for a printer that xjsystem adds.
#include <cstdio>
#include <vector>

#include "internal/unicode.h"
#include "platform/com.h"
#include "platform/modules.h"
#include "platform/printer_ui.h"
#include "platform/spooler.h"
#include "processes/processes_internal.h"

namespace xj::proc {
namespace {

// The full path of the printer's configuration module; empty when it has none.
std::u16string ConfigFileOf(const std::u16string& printer) {
  std::u16string name = printer;
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) return {};
  DWORD needed = 0;
  GetXJInstallW(handle, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  std::u16string file;
  if (needed != 0 && GetXJInstallW(handle, nullptr, 3, buffer.data(), needed, &needed)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    if (info->pConfigFile != nullptr) file = info->pConfigFile;
  }
  ClosePrinter(handle);
  return file;
}

HRESULT SendEvent(HMODULE module, std::u16string printer, INT event) {
  const FARPROC entry = GetProcAddress(module, "DllGetClassObject");
  if (entry == nullptr) return S_OK;  // a configuration module without a plug-in hears nothing
  const auto getClassObject =
      reinterpret_cast<PFN_DllGetClassObject>(reinterpret_cast<void (*)()>(entry));
  IClassFactory* factory = nullptr;
  HRESULT result =
      getClassObject(CLSID_OEMUI, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  if (FAILED(result) || factory == nullptr) return FAILED(result) ? result : E_POINTER;
  IPrintOemUI2* plugin = nullptr;
  result = factory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin));
  factory->Release();
  if (FAILED(result) || plugin == nullptr) return FAILED(result) ? result : E_POINTER;
  result = plugin->PrinterEvent(printer.data(), event, 0, 0);
  plugin->Release();
  return result;
}

}  // namespace

std::string RaisePrinterInitialize(const std::u16string& printer) {
  const std::u16string config = ConfigFileOf(printer);
  if (config.empty()) return "";
  // A configuration file that is no module of this system (the tests' stand-in files) hears
  // nothing.
  HMODULE module = LoadLibraryExW(config.c_str(), nullptr, 0);
  if (module == nullptr) return "";
  const HRESULT result = SendEvent(module, printer, PRINTER_EVENT_INITIALIZE);
  FreeLibrary(module);
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    return "the driver's module answered the printer's set-up with " + std::string(code);
  }
  return "";
}

}  // namespace xj::proc
