#include "ui/events/printer_events.h"

#include "settings/library/trace_output.h"

HRESULT hrOEMDriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo, LPARAM) {
  if (dwDriverEvent != DRIVER_EVENT_INITIALIZE) return E_FAIL;
  if (dwLevel == 3 && pDriverInfo != nullptr) {
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(pDriverInfo);
    DebugPrintW(XJ_TRACE_LINE("UI", "printerevents.cpp", "hrOEMDriverEvent() INITIALIZE %s \r\n"),
                info->pName != nullptr ? info->pName : TEXT(""));
  }
  return S_OK;
}

HRESULT hrOEMPrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags, LPARAM) {
  DebugPrintW(XJ_TRACE_LINE("UI", "printerevents.cpp", "hrOEMPrinterEvent() %s %d 0x%x \r\n"),
              pPrinterName != nullptr ? pPrinterName : TEXT(""), iDriverEvent, dwFlags);
  return S_OK;
}

HRESULT hrOEMUpgradePrinter(DWORD dwLevel, PBYTE, IPrintOemDriverUI*) {
  DebugPrintW(XJ_TRACE_LINE("UI", "printerevents.cpp", "hrOEMUpgradePrinter() level %u \r\n"),
              dwLevel);
  return S_OK;
}
