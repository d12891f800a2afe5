// The record sequences that the current and the older command-string format share, each on the
// values it sends, wherever the two formats take those values from.
#pragma once

#include "paramexport/command_writer.h"
#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

namespace ekx {

// The data memory as sent: 3 becomes 2 with a cutter mode below 4, else 1.
DWORD DataMemoryValue(DWORD dataMemory, DWORD cutterMode);
// The photocell type as sent: a special type above 3 becomes the model's special photocell.
DWORD PhotocellTypeValue(DWORD feature, DWORD photocellType);

// Time, print memory, data memory and old-job abort; cutterMode decides the data memory's 3.
void FillInterfaceRows(CommandWriter& out, const PRINTER_PARAM& param, DWORD cutterMode);
// The photocell type and the ribbon control of the photocell record.
void SendPhotocellType(CommandWriter& out, DWORD feature, const PHOTOCELL_PARAM& photocell);
void SendRibbonControl(CommandWriter& out, DWORD feature, const PHOTOCELL_PARAM& photocell,
                       DWORD dwDocFeatures);
// The five shift-optimisation records.
void FillShiftOptimParam(CommandWriter& out, const SHIFT_OPTIM_PARAM& shift);
// The code page record.
void SendCodepage(CommandWriter& out, DWORD codepage);
// Label type and material.
void SendLabelTypeAndMaterial(CommandWriter& out, const XJ_DEVMODE& devmode, DWORD dwDocFeatures);

// Where the two formats' label set-up differs.
struct StartPageVariant {
  bool labelWidth;          // the label width follows the alignment
  bool partnerModule;       // X offset and contrast follow the partner module where it exists
  bool speedByTessivoType;  // the module c speed by "TessivoType", not by "PrinterOptions"
};
inline constexpr StartPageVariant kCurrentStartPage{false, true, false};
inline constexpr StartPageVariant kOlderStartPage{true, false, true};

// Whether the speed sent is the product-family module c's: where the model has that module
// (tessivo) and the printer's equipment (or, older format, its stored module type) names type c
// or nothing.
bool SendsModuleCSpeed(const StartPageVariant& variant, HANDLE hPrinter, bool tessivo,
                       LPCWSTR printerName);

// Multi-column, rotation, rotation steps, mirror, alignment, label width, offsets, speed, contrast.
void SendStartPage(CommandWriter& out, const StartPageVariant& variant, const PRINTER_PARAM& param,
                   const XJ_DEVMODE& devmode, DWORD dwDocFeatures, HANDLE hPrinter, bool tessivo,
                   LPCWSTR printerName);

// The values of the option records.
struct DispenserValues {
  DWORD mode;
  DWORD level;
  LONG offset;
};
struct CutterValues {
  LONG doubleCut;
  DWORD width;
  DWORD control;
};
struct ScannerValues {
  DWORD offset;
  DWORD length;
  DWORD scan;
  DWORD delay;
  DWORD timeout;
};
struct ApplicatorValues {
  DWORD applMode;
  DWORD delayAirOn;
  DWORD delayAirOff;
  DWORD vacuumControl;
  DWORD blowtime;
  DWORD waitPosition;
  DWORD rollTime;
  DWORD cleaningTime;
  DWORD timeoutHub;
  DWORD pressureControl;
  DWORD pressureTime;
  DWORD vacuumDelay;
};
struct ModuleIValues {
  DWORD servicePtDistance;
  DWORD backSpeed;
  DWORD mode;
  DWORD cycle;
  DWORD offset;
  DWORD ribbonSpeed;
  DWORD printposition;
};
struct ModuleCValues {
  DWORD mode;
  DWORD offset;
  DWORD offsetUnit;
};
struct PartnerValues {
  DWORD send;  // the records to send, by their FEATURE_FENWOLD bits
  DWORD labelOffset;
  DWORD gap;
  DWORD lanes;
};

// Cutter modes 4 and 5 cut at an interval.
bool IsIntervalMode(DWORD mode);
// The dispenser's level and offset (of a mode that is not 0); true when the offset went as FCCC.
bool SendDispenserDetails(CommandWriter& out, DWORD feature, const DispenserValues& values);
// The cutter's offset (FCCC only when fcccFree) with its comment, and double cut, cut width and
// control flag as its feature word offers them.
bool SendCutterOffset(CommandWriter& out, DWORD feature, LONG offset, bool fcccFree);
void SendCutterDetails(CommandWriter& out, DWORD feature, const CutterValues& values);
// The scanner's offset, length, mode, delay and timeout.
void SendScanDetails(CommandWriter& out, const ScannerValues& values);
// The applicator's records behind its working mode.
void SendApplicatorDetails(CommandWriter& out, const ApplicatorValues& values);
// The records of print module i that its feature word offers.
void SendModuleIRecords(CommandWriter& out, DWORD feature, const ModuleIValues& values);
// Mode and offset of print module c (its cycle's record differs between the formats).
void SendModuleCRecords(CommandWriter& out, DWORD feature, const ModuleCValues& values);
// First-label offset, gap and lanes of the partner module, each that its feature word and the
// send word both have.
void SendPartnerRecords(CommandWriter& out, DWORD feature, const PartnerValues& values);

}  // namespace ekx
