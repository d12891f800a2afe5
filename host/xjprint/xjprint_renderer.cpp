// Loading the printer's rendering plug-in as the universal driver does: the module by its platform
// path, its class factory, and the plug-in object.
#include <iomanip>
#include <sstream>

#include "host/xjprint/xjprint.h"

namespace xjprint {

// Casts to DWORD so that a failure code, whose high bit is set, prints as eight uppercase hex
// digits and not as a negative number.
std::string HexResult(HRESULT result) {
  std::ostringstream text;
  text << "0x" << std::hex << std::uppercase << std::setw(8) << std::setfill('0')
       << static_cast<DWORD>(result);
  return text.str();
}

// True on success; otherwise names the call and its code in a complaint and answers false.
bool CheckPlugin(HRESULT result, const std::string& call) {
  if (SUCCEEDED(result)) return true;
  Complain(call + " of the rendering plug-in failed: HRESULT " + HexResult(result));
  return false;
}

// Every failure path unloads what was taken so far, so a false return leaves both the module and
// the plug-in null.
bool Renderer::Load(const std::u16string& path) {
  module_ = LoadLibraryExW(path.c_str(), nullptr, 0);
  if (module_ == nullptr) {
    Complain(xjhost::ModuleLoadError(path, GetLastError()));
    return false;
  }
  const auto getClassObject =
      FunctionCast<PFN_DllGetClassObject>(GetProcAddress(module_, "DllGetClassObject"));
  if (getClassObject == nullptr) {
    Complain(SystemError("GetProcAddress(\"DllGetClassObject\")", GetLastError()));
    Unload();
    return false;
  }
  IClassFactory* factory = nullptr;
  HRESULT result =
      getClassObject(CLSID_OEMRENDER, IID_IClassFactory, reinterpret_cast<void**>(&factory));
  // A success that hands back no factory counts as E_POINTER, so the factory is never used while
  // null.
  if (SUCCEEDED(result) && factory == nullptr) result = E_POINTER;
  if (!CheckPlugin(result, "DllGetClassObject")) {
    Unload();
    return false;
  }
  result = factory->CreateInstance(nullptr, IID_IPrintOemUni2, reinterpret_cast<void**>(&plugin_));
  factory->Release();
  if (SUCCEEDED(result) && plugin_ == nullptr) result = E_POINTER;
  if (!CheckPlugin(result, "IClassFactory::CreateInstance")) {
    // Cleared before Unload so that whatever a failed CreateInstance left there is not released.
    plugin_ = nullptr;
    Unload();
    return false;
  }
  return true;
}

// Releases the plug-in before freeing the module its code lives in, then nulls both so a second
// call does nothing.
void Renderer::Unload() {
  if (plugin_ != nullptr) plugin_->Release();
  plugin_ = nullptr;
  if (module_ != nullptr) FreeLibrary(module_);
  module_ = nullptr;
}

}  // namespace xjprint
