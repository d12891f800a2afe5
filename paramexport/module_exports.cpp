// The module's two exports.
#include "paramexport/export_call.h"
#include "paramexport/param_export.h"

// Every argument passes through unchanged, including bComments.
extern "C" INT WINAPI GetDeviceParamString(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize,
                                           DWORD dwMask, INT bComments) {
  return ekx::ExportCommandString(pPrinterName, pOutString, dwSize, dwMask, bComments);
}

// bComments is not passed on; the XML export takes no comment switch.
extern "C" INT WINAPI GetDeviceXMLParamString(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize,
                                              DWORD dwMask, INT /*bComments*/) {
  return ekx::ExportXmlDocument(pPrinterName, pOutString, dwSize, dwMask);
}
