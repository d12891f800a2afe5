// The module's two exports: its class object and whether it may be unloaded.
#include "platform.h"
#include "renderer/plugin/plugin_object.h"
#include "settings/library/trace_output.h"

// Asks the shared COM helper for the class object of CLSID_OEMRENDER against gRendererCounts; the
// outcome only picks a trace line, and the helper's HRESULT is returned unchanged.
STDAPI XJ_EXPORT DllGetClassObject(REFCLSID rclsid, REFIID riid, LPVOID* ppv) {
  xjcom::ClassObjectResult outcome = xjcom::ClassObjectResult::Served;
  const HRESULT hr = xjcom::GetClassObject<IXJDriverUni>(gRendererCounts, CLSID_OEMRENDER, rclsid,
                                                         riid, ppv, outcome);
  if (outcome == xjcom::ClassObjectResult::NotAvailable) {
    DebugPrintW(TEXT("ERROR UNI(XjDrvUni.cpp):  DllGetClassObject:\tClass not available! \r\n"));
  } else if (outcome == xjcom::ClassObjectResult::OutOfMemory) {
    DebugPrintW(TEXT("ERROR UNI(XjDrvUni.cpp):  DllGetClassObject:\tOut of Memory! \r\n"));
  }
  return hr;
}

// The unload answer comes from the helper's reading of gRendererCounts, the same counts handed to
// it when class objects are served.
STDAPI XJ_EXPORT DllCanUnloadNow() { return xjcom::CanUnloadNow(gRendererCounts); }
