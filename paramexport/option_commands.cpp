// The command-string formats' records of the mounted options and the print modules.
#include <algorithm>
#include <iterator>

#include "paramexport/command_records.h"
#include "paramexport/command_string.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_readers.h"
#include "paramexport/export_readers_internal.h"
#include "settings/stored/stored_values.h"

namespace ekx {

namespace {

// Modes 0 to 6 write FCDC; a higher mode on an active dispenser skips FCDC but still sends its
// details.
constexpr DWORD kModesSent = 7;  // a dispenser mode of 7 or more is not sent
// Only these cutter modes also send the interval record FBBD.
constexpr DWORD kIntervalModes[] = {4, 5};
// A stored scanner mode of 4 goes out in FCDM as 1.
constexpr DWORD kScannerModeSentAsOne = 4;

// What the equipment says of one device: mounted, and mounted and switched on.
struct Device {
  bool mounted;
  bool active;
};

// The mounted bit and the active bit are tested independently; the callers act only on mounted
// devices.
Device DeviceOf(DWORD equipment, DWORD bit, DWORD activeBit) {
  return {(equipment & bit) != 0, (equipment & activeBit) != 0};
}

// Sends the dispenser; true when its offset went out as FCCC.
bool SendDispenser(CommandWriter& out, DWORD feature, const XJ_DEVMODE& d, Device device) {
  // A mounted dispenser that is switched off still writes FCDC with mode 0.
  const DWORD mode = device.active ? d.dispenser_dwMode : 0;
  if (mode < kModesSent) {
    out.Record<XjplRecord::FCDC>(mode);
    out.Comment("\t// Dispenser Mode %d \n", mode);
  }
  // Returning false here tells the cutter that FCCC is still free for its offset.
  if (!device.active || mode == 0) return false;
  // The stored offset is a DWORD; the cast to LONG turns large values back into negative offsets.
  return SendDispenserDetails(out, feature,
                              {mode, d.dispenser_dwLevel, static_cast<LONG>(d.dispenser_dwOffset)});
}

void SendCutter(CommandWriter& out, DWORD feature, const XJ_DEVMODE& d, Device device,
                bool fcccFree) {
  const DWORD mode = device.active ? d.cutter_dwMode : 0;
  // Unlike the dispenser, the cutter writes FCDD for every mode, with no upper limit.
  out.Record<XjplRecord::FCDD>(mode);
  out.Comment("\t// Cutter Mode %d \n", mode);
  if (!device.active) return;
  // For modes 4 and 5 the interval goes out before the offset.
  if (IsIntervalMode(mode)) {
    out.Record<XjplRecord::FBBD>(d.cutter_dwInterval);
    out.Comment("\t// Cutter Interval %d \n", d.cutter_dwInterval);
  }
  // An active cutter sends its offset even in mode 0; fcccFree is false when the dispenser already
  // used FCCC.
  SendCutterOffset(out, feature, static_cast<LONG>(d.cutter_dwOffset), fcccFree);
  if (mode == 0) return;
  SendCutterDetails(
      out, feature,
      {static_cast<LONG>(d.cutter_dwDoubleOffset), d.cutter_dwWidth, d.cutter_dwControl});
}

void SendScanner(CommandWriter& out, const XJ_DEVMODE& d, Device device) {
  DWORD mode = device.active ? d.scanner_dwMode : 0;
  // A switched-off scanner sends port 1 and counts of 1, so the reads and feed labels below go out
  // as 0.
  const DWORD port = device.active ? d.scanner_dwPort : 1;
  const DWORD noReads = device.active ? d.scanner_dwNoReads : 1;
  const DWORD feedLabels = device.active ? d.scanner_dwFeedLabels : 1;
  if (mode == kScannerModeSentAsOne) mode = 1;
  // The number of reads and feed labels are sent minus one: a stored 3 goes out as 2.
  out.Record<XjplRecord::FCDM>(mode, port, noReads - 1, feedLabels - 1);
  out.Comment("\t// Scanner Mode %d \n", mode);
  if (!device.active || mode == 0) return;
  SendScanDetails(out, {d.scanner_dwOffset, d.scanner_dwLength, d.scanner_dwScan, d.scanner_dwDelay,
                        d.scanner_dwTimeout});
}

void SendApplicator(CommandWriter& out, const XJ_DEVMODE& d, Device device) {
  // Like the dispenser, a switched-off applicator writes mode 0 and no details.
  const DWORD mode = device.active ? d.applicator_dwMode : 0;
  out.Record<XjplRecord::FCPA>(mode);
  out.Comment("\t// Applicator working mode %d \n", mode);
  if (!device.active || mode == 0) return;
  SendApplicatorDetails(
      out,
      {d.applicator_dwApplMode, d.applicator_dwDelayAirOn, d.applicator_dwDelayAirOff,
       d.applicator_dwVacuumControl, d.applicator_dwBlowtime, d.applicator_dwWaitPosition,
       d.applicator_dwRollTime, d.applicator_dwCleaningTime, d.applicator_dwTimeoutHub,
       d.applicator_dwPressureControl, d.applicator_dwPressureTime, d.applicator_dwVacuumDelay});
}

}  // namespace

bool IsIntervalMode(DWORD mode) {
  return std::find(std::begin(kIntervalModes), std::end(kIntervalModes), mode) !=
         std::end(kIntervalModes);
}

bool SendDispenserDetails(CommandWriter& out, DWORD feature, const DispenserValues& values) {
  if ((feature & DISPENSERFLAG_NO_LEVEL) == 0) {
    // The level is rounded to hundreds: 1249 gives (1249 + 50) / 100 = 12, and 1250 gives 13.
    const DWORD level = (values.level + 50) / 100;
    out.Record<XjplRecord::FCCF>(level);
    out.Comment("\t// Dispenser PhotocellLevel %d \n", level);
  }
  // With a separate offset the dispenser uses FCSDA and leaves FCCC to the cutter; otherwise it
  // takes FCCC and returns true.
  const bool separate = (feature & DISPENSERFLAG_SEPARATE_OFFSET) != 0;
  if (separate) {
    out.Record<XjplRecord::FCSDA>(values.offset);
  } else {
    out.Record<XjplRecord::FCCC>(values.offset);
  }
  out.Comment("\t// Dispenser extra Offset %d \n", values.offset);
  return !separate;
}

// The result is what Record reports; without a separate offset and with FCCC taken, no offset
// record is written.
bool SendCutterOffset(CommandWriter& out, DWORD feature, LONG offset, bool fcccFree) {
  bool sent = false;
  if ((feature & CUTTERFLAG_SEPARATE_OFFSET) != 0) {
    sent = out.Record<XjplRecord::FCSCA>(offset);
  } else if (fcccFree) {
    sent = out.Record<XjplRecord::FCCC>(offset);
  }
  // The comment stands also where the dispenser's FCCC took the record's place.
  out.CommentAlways("\t// Cutter Offset %d \n", offset);
  return sent;
}

void SendCutterDetails(CommandWriter& out, DWORD feature, const CutterValues& values) {
  if ((feature & CUTTERFLAG_DOUBLE_CUT) != 0) {
    out.Record<XjplRecord::FCSCB>(values.doubleCut);
    out.Comment("\t// Doublecut %d \n", values.doubleCut);
  }
  if ((feature & CUTTERFLAG_CUT_WIDTH) != 0) {
    const LONG width = RoundToTenth(static_cast<LONG>(values.width));
    out.Record<XjplRecord::FCSCC>(width);
    out.Comment("\t// Cut width %d \n", width);
  }
  if ((feature & CUTTERFLAG_CONTROL) != 0) {
    out.Record<XjplRecord::FCSCD>(values.control);
    out.Comment("\t// Cutter Control Flag %d \n", values.control);
  }
}

void SendScanDetails(CommandWriter& out, const ScannerValues& values) {
  out.Record<XjplRecord::FCDMA>(values.offset);
  // Scan offset and length are in tenths of a millimetre: 125 prints as "12.5 mm".
  out.Comment("\t// Scan offset %.1f mm \n", values.offset / 10.0);
  out.Record<XjplRecord::FCDMB>(values.length);
  out.Comment("\t// Scan lenght %.1f mm \n", values.length / 10.0);
  out.Record<XjplRecord::FCDMC>(values.scan);
  out.Comment("\t// Scan mode \n");
  out.Record<XjplRecord::FCDMD>(values.delay);
  out.Comment("\t// Scan delay %d ms \n", values.delay);
  out.Record<XjplRecord::FCDME>(values.timeout);
  out.Comment("\t// Scan timeout %d ms \n", values.timeout);
}

void SendApplicatorDetails(CommandWriter& out, const ApplicatorValues& v) {
  out.Record<XjplRecord::FCPB>(v.applMode);
  out.Comment("\t// Applicator application mode %d \n", v.applMode);
  out.Record<XjplRecord::FCPC>(v.delayAirOn);
  out.Comment("\t// Applicator delay air on %d [ms] \n", v.delayAirOn);
  out.Record<XjplRecord::FCPD>(v.delayAirOff);
  out.Comment("\t// Applicator delay air off %d [ms] \n", v.delayAirOff);
  out.Record<XjplRecord::FCPE>(v.vacuumControl);
  out.Comment("\t// Applicator vacuum control \n");
  out.Record<XjplRecord::FCPF>(v.blowtime);
  out.Comment("\t// Applicator blowtime %d [ms] \n", v.blowtime);
  out.Record<XjplRecord::FCPG>(v.waitPosition);
  out.Comment("\t// Applicator waitposition \n");
  out.Record<XjplRecord::FCPH>(v.rollTime);
  out.Comment("\t// Applicator enrolltime %d [ms] \n", v.rollTime);
  out.Record<XjplRecord::FCPK>(v.cleaningTime);
  out.Comment("\t// Applicator cleaning time %d [ms] \n", v.cleaningTime);
  out.Record<XjplRecord::FCPL>(v.timeoutHub);
  out.Comment("\t// Applicator Timeout Hub %d [ms] \n", v.timeoutHub);
  out.Record<XjplRecord::FCPM>(v.pressureControl);
  out.Comment("\t// Applicator pressure control \n");
  out.Record<XjplRecord::FCPN>(v.pressureTime);
  out.Comment("\t// Applicator pressure time %d [ms] \n", v.pressureTime);
  out.Record<XjplRecord::FCPO>(v.vacuumDelay);
  out.Comment("\t// Applicator vacuum delay %d [ms] \n", v.vacuumDelay);
}

void SendModuleIRecords(CommandWriter& out, DWORD feature, const ModuleIValues& v) {
  if ((feature & RZTFLAG_SERVICEPNT) != 0) {
    // The distance is sent ten times its stored value: 15 goes out as 150.
    const DWORD distance = v.servicePtDistance * 10;
    out.Record<XjplRecord::FCADD>(distance);
    out.Comment("\t// RZT i Service Point Distance %d \n", distance);
  }
  if ((feature & RZTFLAG_BACKSPEED) != 0) {
    out.Record<XjplRecord::FCADG>(v.backSpeed);
    out.Comment("\t// RZT i BackSpeed %d \n", v.backSpeed);
  }
  if ((feature & RZTFLAG_MODE) != 0) {
    out.Record<XjplRecord::FCADH>(v.mode);
    out.Comment("\t// RZT i Mode %d \n", v.mode);
  }
  if ((feature & RZTFLAG_CYCLE) != 0) {
    out.Record<XjplRecord::FCADI>(v.cycle);
    out.Comment("\t// RZT i Cycle %d \n", v.cycle);
  }
  if ((feature & RZTFLAG_PRINTPOSITION) != 0) {
    out.Record<XjplRecord::FCADK>(v.printposition);
    out.Comment("\t// RZT i Printposition %d \n", v.printposition);
  }
  if ((feature & RZTFLAG_OFFSET) != 0) {
    out.Record<XjplRecord::FCADL>(v.offset);
    out.Comment("\t// RZT i Offset %d \n", v.offset);
  }
  if ((feature & RZTFLAG_RIBBONSPEED) != 0) {
    out.Record<XjplRecord::FCADM>(v.ribbonSpeed);
    out.Comment("\t// RZT i RibbonSpeed %d \n", v.ribbonSpeed);
  }
}

void SendModuleCRecords(CommandWriter& out, DWORD feature, const ModuleCValues& v) {
  // Module c's mode uses FCDC, the same record as the dispenser's mode.
  out.Record<XjplRecord::FCDC>(v.mode);
  out.Comment("\t// RZTc Mode %d \n", v.mode);
  if ((feature & RZTCFLAG_OFFSET) != 0) {
    out.Record<XjplRecord::FCADLA>(v.offset, v.offsetUnit);
    out.Comment("\t// RZTc Offset %d %d \n", v.offset, v.offsetUnit);
  }
}

void SendPartnerRecords(CommandWriter& out, DWORD feature, const PartnerValues& v) {
  // A record goes out only when the model's feature word and the stored send word both carry its
  // bit.
  const auto sends = [&](DWORD bit) { return (feature & bit) != 0 && (v.send & bit) != 0; };
  if (sends(FENWOLDFLAG_LABEL_OFFSET)) {
    out.Record<XjplRecord::FCNB>(v.labelOffset);
    out.Comment("\t// First Label Offset %d \n", v.labelOffset);
  }
  if (sends(FENWOLDFLAG_GAP)) {
    out.Record<XjplRecord::FCCM_Partner>(v.gap);
    out.Comment("\t// Gap %d \n", v.gap);
  }
  if (sends(FENWOLDFLAG_LANES)) {
    out.Record<XjplRecord::FCNA>(v.lanes);
    out.Comment("\t// Lanes %d \n", v.lanes);
  }
}

// The per-user copy wins when it can be read; a value longer than the record still counts and
// gives its leading bytes.
PRINTER_OPTIONS ReadPrinterOptions(LPCWSTR printerName, HANDLE hPrinter) {
  PRINTER_OPTIONS equipment{};
  WCHAR userKey[kKeyChars];
  WCHAR machineKey[kKeyChars];
  DWORD size = 0;
  // If the user key cannot be built or read, equipment is still zero, because ReadRecord clears
  // it, before the printer data is tried.
  if (BuildUserKey(printerName, Separator::WhenNeeded, userKey, kKeyChars) &&
      ReadRecord({HKEY_CURRENT_USER, userKey, nullptr}, kPrinterOptions.name, &equipment,
                 sizeof(equipment), true, &size) == ERROR_SUCCESS) {
    return equipment;
  }
  BuildMachineKey(printerName, Separator::WhenNeeded, machineKey, kKeyChars);
  if (ReadRecord(PrinterData(hPrinter, machineKey), kPrinterOptions.name, &equipment,
                 sizeof(equipment), true, &size) != ERROR_SUCCESS) {
    DebugPrintW(EKX_ERROR("ReadPrinterOptions() PrinterOptions not read \r\n"));
  }
  // If both reads fail the record stays zero, so no device counts as mounted and the writers send
  // nothing.
  return equipment;
}

void FillDevmodePrinterParam(CommandWriter& out, const PRINTER_PARAM& param,
                             const XJ_DEVMODE& devmode, LPCWSTR printerName, HANDLE hPrinter) {
  const PRINTER_OPTIONS equipment = ReadPrinterOptions(printerName, hPrinter);
  // Only a switch word of exactly 0x10 stops all four devices at once.
  if (equipment.dwDlgEnable == kEquipmentOff) return;
  const DWORD* words = param.Features.dwFeature;
  const DWORD mounted = equipment.dwAusstattung;
  // The dispenser is handled before the cutter so that this flag can keep the cutter from writing
  // a second FCCC.
  bool fcccSent = false;
  const Device dispenser = DeviceOf(mounted, P_OPTIONS_DISPENSER, kDispenserActive);
  if (!out.Masked(MASK_DISPENSER) && dispenser.mounted &&
      devmode.dispenser_dwMode != kModeNotConfigured) {
    fcccSent = SendDispenser(out, words[FEATURE_DISPENSER], devmode, dispenser);
  }
  const Device cutter = DeviceOf(mounted, P_OPTIONS_CUTTER, kCutterActive);
  if (!out.Masked(MASK_CUTTER) && cutter.mounted && devmode.cutter_dwMode != kModeNotConfigured)
    SendCutter(out, words[FEATURE_CUTTER], devmode, cutter, !fcccSent);
  const Device scanner = DeviceOf(mounted, P_OPTIONS_SCANNER, kScannerActive);
  // The scanner has no not-configured test; any mounted scanner is written.
  if (!out.Masked(MASK_SCANNER) && scanner.mounted) SendScanner(out, devmode, scanner);
  const Device applicator = DeviceOf(mounted, P_OPTIONS_APPLICATOR, kApplicatorActive);
  if (!out.Masked(MASK_APPLICATOR) && applicator.mounted &&
      devmode.applicator_dwMode != kModeNotConfigured) {
    SendApplicator(out, devmode, applicator);
  }
}

void FillDevmodeRZTPrinterParam(CommandWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& d,
                                LPCWSTR printerName, HANDLE hPrinter) {
  const PRINTER_OPTIONS equipment = ReadPrinterOptions(printerName, hPrinter);
  // The equipment is read before the mask is checked, but a masked export writes no module
  // records.
  if (out.Masked(MASK_PRINT_MODULES)) return;
  const DWORD* words = param.Features.dwFeature;
  const DWORD modules = equipment.dwAusstattungRZT;
  const bool tessivo = (modules & kTessivoActive) != 0;
  if ((modules & kRztiActive) != 0) {
    SendModuleIRecords(
        out, words[FEATURE_RZT],
        {d.rzti_dwServicePtDistance, d.rzti_dwBackSpeed, d.rzti_dwMode, d.rzti_dwCycle,
         d.rzti_dwOffset, d.rzti_dwRibbonSpeed, d.rzti_dwPrintposition});
    // The Tessivo record follows the module it belongs to: type 1 after module i, type 0 after
    // module c.
    if (tessivo && equipment.dwTessivoType == 1) {
      out.Record<XjplRecord::FCADO_0>();
      out.Comment("\t// Tessivo i mode \n");
    }
  }
  if ((modules & kRztcActive) != 0) {
    SendModuleCRecords(out, words[FEATURE_RZTC],
                       {d.rztc_dwMode, d.rztc_dwOffset, d.rztc_dwOffsetUnit});
    if ((words[FEATURE_RZTC] & RZTCFLAG_CYCLE) != 0) {
      // Module c's cycle reuses FCADI, module i's cycle record.
      out.Record<XjplRecord::FCADI>(d.rztc_dwCycle);
      out.Comment("\t// RZTc Cycle %d \n", d.rztc_dwCycle);
    }
    if (tessivo && equipment.dwTessivoType == 0) {
      out.Record<XjplRecord::FCADO_1>();
      out.Comment("\t// Tessivo c mode \n");
    }
  }
  // The partner module needs its active bit in the equipment and also its first group switched on
  // in the DEVMODE.
  if ((modules & kFenwoldActive) != 0 && SwitchedOn(d.fw_dwDlgEnable, kDlgEnableFirstGroup)) {
    SendPartnerRecords(out, words[FEATURE_FENWOLD],
                       {d.fw_dwSend, d.fw_dwLabelOffset, d.fw_dwGap, d.fw_dwLanes});
  }
}

}  // namespace ekx
