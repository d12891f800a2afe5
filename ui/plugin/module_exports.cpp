// The module's exports: its entry point, its class object and whether it may be unloaded.
#include "platform.h"
#include "ui/plugin/plugin_object.h"
#include "ui/plugin/ui_module.h"

extern "C" XJ_EXPORT BOOL DllMain(HINSTANCE hModule, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) ghInstance = hModule;
  return TRUE;
}

STDAPI XJ_EXPORT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  xjcom::ClassObjectResult outcome = xjcom::ClassObjectResult::Served;
  return xjcom::GetClassObject<IXJDriverUI>(gDriverUiCounts, CLSID_OEMUI, rclsid, riid, ppv,
                                            outcome, xjcom::FactoryCounting::ObjectsAndFactories);
}

STDAPI XJ_EXPORT DllCanUnloadNow() { return xjcom::CanUnloadNow(gDriverUiCounts); }
