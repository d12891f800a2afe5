// Printer events as the spooler raises them: the driver's user-interface plug-in, loaded from the
// driver folder, hears that a printer or connection was added (after adding it) or is going
// (before removing it).
#include <cstdio>
#include <vector>

#include "host/common/ui_plugin_file.h"
#include "host/xjsystem/xjsystem.h"
#include "platform.h"
#include "platform/sim_modules.h"

namespace xjsystem {
namespace {

using xjhost::FunctionCast;

}  // namespace

// The full path of the driver's user-interface plug-in when the printer's driver has one among its
// configuration and dependent files, else empty.
std::u16string UiPluginOf(const std::string& printer) {
  std::u16string name = xjsim::ToUtf16(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) return {};
  std::u16string found = xjhost::UiPluginPathOf(handle);
  ClosePrinter(handle);
  return found;
}

int RaisePrinterEvent(const std::string& printer, INT event) {
  const std::u16string path = UiPluginOf(printer);
  if (path.empty()) return kOk;  // a driver without the plug-in hears nothing
  const std::string what = "printer event " + std::to_string(event) + " of \"" + printer + "\"";
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, 0);
  if (module == nullptr) {
    const DWORD error = GetLastError();
    const std::string reason = xjsim::ModuleLoadErrorText();
    return Fail(error, what + ": loading " + xjsim::ToUtf8(path) +
                           (reason.empty() ? "" : " (" + reason + ")"));
  }
  const auto getClassObject =
      FunctionCast<PFN_DllGetClassObject>(GetProcAddress(module, "DllGetClassObject"));
  IClassFactory* factory = nullptr;
  IPrintOemUI2* plugin = nullptr;
  HRESULT result = getClassObject != nullptr ? getClassObject(CLSID_OEMUI, IID_IClassFactory,
                                                              reinterpret_cast<void**>(&factory))
                                             : E_FAIL;
  if (SUCCEEDED(result) && factory != nullptr) {
    result = factory->CreateInstance(nullptr, IID_IPrintOemUI2, reinterpret_cast<void**>(&plugin));
    factory->Release();
  }
  if (SUCCEEDED(result) && plugin != nullptr) {
    std::u16string name = xjsim::ToUtf16(printer);
    result = plugin->PrinterEvent(name.data(), event, 0, 0);
    plugin->Release();
  } else if (SUCCEEDED(result)) {
    result = E_POINTER;
  }
  FreeLibrary(module);
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(result));
    return Complain(what + ": the user-interface plug-in answered " + code);
  }
  return kOk;
}

}  // namespace xjsystem
