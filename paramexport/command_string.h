// The writers of the current command-string format: the printer's device and document parameters
// as XJPL records in the order in which the rendering plug-in sends them, each optionally followed
// by its comment line. Each writes only what its conditions, the model and the caller's mask allow.
#pragma once

#include "paramexport/command_writer.h"
#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

namespace ekx {

// (x - 5) / 10 for a negative x, else (x + 5) / 10, dividing towards zero.
LONG RoundToTenth(LONG x);

// Signs of the records' signed values.
inline char SignOf(LONG value) { return value < 0 ? '-' : '+'; }
inline DWORD MagnitudeOf(LONG value) {
  return value < 0 ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);
}

// The interface (time, print memory, data memory, old-job abort), photocell and
// shift-optimisation groups, each where its switches and the mask allow. cutterMode is the
// DEVMODE's cutter mode.
void FillPrinterParam(CommandWriter& out, const PRINTER_PARAM& param, DWORD dwDocFeatures,
                      DWORD cutterMode, DWORD dwDeviceOptions);

// Code page, label type and material, behind "<!-- Devmode --> " with comments on.
void ParamStartDoc(CommandWriter& out, const XJ_DEVMODE& devmode, DWORD dwDocFeatures);

// Multi-column, rotation, rotation steps, mirror, alignment, offsets, speed and contrast. tessivo
// is the model's product-family module option; its speed comes from the printer's equipment.
void ParamStartPage(CommandWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                    DWORD dwDocFeatures, HANDLE hPrinter, bool tessivo, LPCWSTR printerName);

// Label change, tear-off offset and scan position.
void FillDevmodeDeviceParam(CommandWriter& out, const PRINTER_PARAM& param,
                            const XJ_DEVMODE& devmode);

// The mounted dispenser, cutter, scanner and applicator with the DEVMODE's settings of them.
void FillDevmodePrinterParam(CommandWriter& out, const PRINTER_PARAM& param,
                             const XJ_DEVMODE& devmode, LPCWSTR printerName, HANDLE hPrinter);

// The print modules of types i and c and the partner module.
void FillDevmodeRZTPrinterParam(CommandWriter& out, const PRINTER_PARAM& param,
                                const XJ_DEVMODE& devmode, LPCWSTR printerName, HANDLE hPrinter);

// The printer's "PrinterOptions": from the per-user copy, else from the printer data (without a
// handle below the machine key); parts that cannot be read stay 0.
PRINTER_OPTIONS ReadPrinterOptions(LPCWSTR printerName, HANDLE hPrinter);

// True when a group switch word has both bits of its pair.
inline bool SwitchedOn(DWORD switches, DWORD pair) { return (switches & pair) == pair; }

}  // namespace ekx
