// Printer events as the spooler raises them: the driver's user-interface plug-in, loaded from the
// driver folder, hears that a printer or connection was added (after adding it) or is going
// (before removing it).
#include <cstdio>
#include <vector>

#include "platform.h"
#include "platform/sim_modules.h"
#include "xjsystem.h"

namespace xjsystem {
namespace {

constexpr char16_t kUiPlugin[] = u"XJDRVUI-260.DLL";

// A function pointer as another function pointer type, as GetProcAddress needs.
template <typename To>
To FunctionCast(FARPROC function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

// The file name part of a platform path.
std::u16string FileNameOf(const std::u16string& path) {
  const size_t slash = path.rfind(u'\\');
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The full path of the driver's user-interface plug-in when the printer's driver has one among its
// configuration and dependent files, else empty.
std::u16string UiPluginOf(const std::string& printer) {
  std::u16string name = xjsim::ToUtf16(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) return {};
  DWORD needed = 0;
  GetXJInstallW(handle, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  std::u16string found;
  if (needed != 0 && GetXJInstallW(handle, nullptr, 3, buffer.data(), needed, &needed)) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    std::vector<std::u16string> files;
    if (info->pConfigFile != nullptr) files.emplace_back(info->pConfigFile);
    for (LPCWSTR file = info->pDependentFiles; file != nullptr && *file != 0;
         file += lstrlenW(file) + 1) {
      files.emplace_back(file);
    }
    for (const std::u16string& file : files) {
      if (lstrcmpiW(FileNameOf(file).c_str(), kUiPlugin) == 0) found = file;
    }
  }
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
