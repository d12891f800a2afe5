// The older command-string format, for printers whose stored settings come from a driver before
// version 2.5.4: a shorter private DEVMODE and the device options in separate values.
#pragma once

#include "paramexport/command_writer.h"
#include "paramexport/legacy_options.h"
#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

namespace ekx {

// GetDeviceParamString for such a printer: the same arguments and results; *dwSize always receives
// the size of the answer (0 when the printer sends no parameters).
INT GetDeviceParamString_Old(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize, DWORD dwMask,
                             INT bComments);

namespace older {

// What the older format's writers read.
struct OlderSettings {
  const PRINTER_PARAM& param;
  const XJ_DEVMODE& devmode;
  const PDEVICE_OPTIONS& options;
  DWORD docFeatures;
  DWORD deviceOptions;
  DWORD cutterMode;  // the call's legacy cutter mode, for the data memory
  HANDLE hPrinter;
  LPCWSTR printerName;
};

// The device groups: interface, photocell, shift optimisation, cutter, dispenser, scanner,
// applicator, print modules and partner module. The characters written; 0, with nothing of the
// groups left in the text, when a record did not fit or the product-family module has a type other
// than 0 and 1.
size_t FillPrinterParam(CommandWriter& out, const OlderSettings& s);

// The code page of the interface record, then "<!-- Devmode --> " (comments on), label type and
// material.
void ParamStartDoc(CommandWriter& out, const OlderSettings& s);

// The label set-up of the current format with the label width, without the partner module's say
// in X offset and contrast.
void ParamStartPage(CommandWriter& out, const OlderSettings& s);

}  // namespace older

}  // namespace ekx
