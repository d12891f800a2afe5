// The older command-string format: its device groups from the legacy values, and its call.
#include "paramexport/command_string_old.h"

#include <cstddef>

#include "paramexport/command_records.h"
#include "paramexport/command_string.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_call.h"

namespace ekx {

namespace older {

namespace {

// Records that only the older format writes.
constexpr char kFceFormat[] = "%cFCE---r%03lu-----%c";    // photocell sensibility
// Head down and ribbon start take a sign character and a zero-padded three-digit magnitude. For
// example, -12 writes '-' and 012.
constexpr char kFcncFormat[] = "%cFCNC--r%c%03lu+000%c";  // partner module head down
constexpr char kFcndFormat[] = "%cFCND--r%c%03lu+000%c";  // partner module ribbon start
constexpr char kFcadiShortFormat[] = "%cFCADI-r%lu%c";    // cycle of print module c

// Switch pairs of the legacy records.
constexpr DWORD kPhotocellSwitches = 0x11000000;
// Each of these constants is a bit pair that SwitchedOn requires in full. Scanner and applicator
// use the photocell's pair, each in its own switch word.
constexpr DWORD kDispenserSwitches = 0x1100;
constexpr DWORD kCutterSwitches = 0x110000;
constexpr DWORD kScannerSwitches = 0x11000000;
constexpr DWORD kApplicatorSwitches = 0x11000000;
constexpr DWORD kModuleISwitches = 0x1100;
constexpr DWORD kModuleCSwitches = 0x110000;

// Modes of the legacy values.
constexpr DWORD kModeNotSent = 7;  // cutter and dispenser: the DEVMODE's mode does not count
// Scanner mode 5 writes nothing for the scanner.
constexpr DWORD kScannerOff = 5;
// Mode 3 is written as 1. Its detail records still follow, because only a stored mode of 0 stops
// them.
constexpr DWORD kScannerModeSentAsOne = 3;
// Applicator mode 4 writes nothing for the applicator.
constexpr DWORD kApplicatorOff = 4;
// Modes 1 to 6 count as cutting in CutterActive, while 0 and 7 do not.
constexpr DWORD kHighestCutterMode = 6;

// The code-page switch and code page of the older interface record, and its ribbon saving.
DWORD CodepageSwitch(const PRN_INTERFACE& iface) { return iface.reserved12; }
// These accessors read the older values through reserved members of the current structures. The
// static_assert below fixes the offsets they depend on.
DWORD Codepage(const PRN_INTERFACE& iface) { return iface.reserved24; }
WORD RibbonSave(const PRN_INTERFACE& iface) { return iface.wRibbonSave; }
static_assert(offsetof(PRN_INTERFACE, reserved12) == 12 &&
              offsetof(PRN_INTERFACE, reserved24) == 24 &&
              offsetof(PRN_INTERFACE, wRibbonSave) == 2200);
// The sensibility and scan position of the older photocell record.
DWORD Sensibility(const PHOTOCELL_PARAM& photocell) { return photocell.reserved4; }
// The photocell's older sensibility and scan position are likewise pinned to offsets 4 and 12.
DWORD ScanPosition(const PHOTOCELL_PARAM& photocell) { return photocell.reserved12; }
static_assert(offsetof(PHOTOCELL_PARAM, reserved4) == 4 &&
              offsetof(PHOTOCELL_PARAM, reserved12) == 12);

// Tests one bit of one of the model's feature words.
bool Feature(const OlderSettings& s, size_t word, DWORD bit) {
  return (s.param.Features.dwFeature[word] & bit) != 0;
}

// The older interface group adds ribbon save. It is read from the interface record, not the
// photocell, and is sent one lower than stored.
void FillInterfaceParam(CommandWriter& out, const OlderSettings& s) {
  FillInterfaceRows(out, s.param, s.cutterMode);
  const WORD ribbonSave = RibbonSave(s.param.Interface);
  // A document without ribbon control suppresses ribbon save here, where the current format checks
  // a device option instead.
  if (ribbonSave != 0 && (s.docFeatures & DOC_FEATURE_NO_RIBBON_CONTROL) == 0) {
    out.Record<XjplRecord::FCDJ>(ribbonSave - 1u);
    out.Comment("\t// Ribbon Save \n");
  }
}

void FillPhotocellParam(CommandWriter& out, const OlderSettings& s) {
  const DWORD feature = s.param.Features.dwFeature[FEATURE_PHOTOCELL];
  const PHOTOCELL_PARAM& photocell = s.param.Photocell;
  SendPhotocellType(out, feature, photocell);
  // Sensibility is written only in this format, between the type and ribbon control.
  if ((feature & PHOTOCELLFLAG_SENSIBILITY) != 0) {
    out.RecordOf<kFceFormat>(Sensibility(photocell));
    out.Comment("\t// Photocell Sensibility %d \n", Sensibility(photocell));
  }
  SendRibbonControl(out, feature, photocell, s.docFeatures);
  // The scan position comes from the photocell record here, not from the devmode as in
  // FillDevmodeDeviceParam.
  if ((feature & PHOTOCELLFLAG_SCANPOSITION) != 0) {
    out.Record<XjplRecord::FCDEA>(ScanPosition(photocell));
    out.Comment("\t// Label Scanposition %d%% \n", ScanPosition(photocell));
  }
}

// The cutter is active when its value's mode or the DEVMODE's lies between 1 and 6.
bool CutterActive(const OlderSettings& s) {
  const auto cutting = [](DWORD mode) { return mode >= 1 && mode <= kHighestCutterMode; };
  // Without a cutter value the cutter never counts as active, whatever the DEVMODE holds.
  return s.options.cutter != nullptr &&
         (cutting(s.options.cutter->dwMode) || cutting(s.devmode.wCutterMode));
}

void FillCutterParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_CUTTER* cutter = s.options.cutter.get();
  const DWORD legacyMode = s.devmode.wCutterMode;
  // Nothing goes out without the value, its switch pair and a cutter feature. It also stops when
  // both modes are 7 or the stored mode is unconfigured.
  if (cutter == nullptr || !SwitchedOn(cutter->dwDlgEnable, kCutterSwitches) ||
      s.param.Features.dwFeature[FEATURE_CUTTER] == 0 ||
      (cutter->dwMode == kModeNotSent && legacyMode == kModeNotSent) ||
      cutter->dwMode == kModeNotConfigured) {
    return;
  }
  // A DEVMODE mode below 7 overrides both the stored mode and the stored interval. For example,
  // DEVMODE 2 with stored 5 sends 2 and the DEVMODE's interval.
  const bool fromDevmode = legacyMode < kModeNotSent;
  const DWORD mode = fromDevmode ? legacyMode : cutter->dwMode;
  const DWORD interval = fromDevmode ? s.devmode.wCutterInterval : cutter->dwInterval;
  const DWORD feature = s.param.Features.dwFeature[FEATURE_CUTTER];
  out.Record<XjplRecord::FCDD>(mode);
  out.Comment("\t// Cutter Mode %d \n", mode);
  // Only interval modes add the interval record.
  if (IsIntervalMode(mode)) {
    out.Record<XjplRecord::FBBD>(interval);
    out.Comment("\t// Cutter Intervall %d \n", interval);
  }
  // The offset always comes from the stored value, and is sent for mode 0 too. The details need a
  // nonzero mode.
  SendCutterOffset(out, feature, cutter->lOffset, true);
  if (mode != 0)
    SendCutterDetails(out, feature, {cutter->lDoubleCut, cutter->dwWidth, cutter->dwControl});
}

void FillDispenserParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_DISPENSER* dispenser = s.options.dispenser.get();
  const DWORD legacyMode = s.devmode.wDispenserMode;
  if (dispenser == nullptr || !SwitchedOn(dispenser->dwDlgEnable, kDispenserSwitches) ||
      s.param.Features.dwFeature[FEATURE_DISPENSER] == 0 ||
      (dispenser->dwMode == kModeNotSent && legacyMode == kModeNotSent)) {
    return;
  }
  // An active cutter leaves the dispenser off.
  const bool cutterActive = CutterActive(s);
  // An active cutter forces mode 0, so the dispenser is sent as off rather than skipped.
  DWORD mode = cutterActive ? 0 : dispenser->dwMode;
  // The unconfigured check runs before the DEVMODE override, so a DEVMODE mode cannot bring an
  // unconfigured dispenser back.
  if (mode == kModeNotConfigured) return;
  // Without an active cutter, a DEVMODE mode below 7 replaces the stored one.
  if (!cutterActive && legacyMode < kModeNotSent) mode = legacyMode;
  // A stored mode of 7 or above that the DEVMODE did not replace writes nothing.
  if (mode >= kModeNotSent) return;
  out.Record<XjplRecord::FCDC>(mode);
  out.Comment("\t// Dispenser Mode %d \n", mode);
  // Mode 0 sends only the mode record.
  if (mode != 0) {
    SendDispenserDetails(out, s.param.Features.dwFeature[FEATURE_DISPENSER],
                         {mode, dispenser->dwPhotocellLevel, dispenser->lOffset});
  }
}

void FillScannerParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_SCANNER* scanner = s.options.scanner.get();
  if (scanner == nullptr || !SwitchedOn(scanner->dwDlgEnable, kScannerSwitches) ||
      (s.deviceOptions & DEVOPTFLAG_SCANNER) == 0 || scanner->dwMode == kScannerOff) {
    return;
  }
  const DWORD mode = scanner->dwMode == kScannerModeSentAsOne ? 1 : scanner->dwMode;
  // Read count and feed labels go one lower than stored, so 3 reads send 2.
  out.Record<XjplRecord::FCDM>(mode, scanner->dwPort, scanner->dwNoReads - 1,
                               scanner->dwFeedLabels - 1);
  out.Comment("\t// Scanner Mode %d \n", mode);
  // The stored mode is tested here, so a mode of 3, sent as 1, still gets its details.
  if (scanner->dwMode == 0) return;
  SendScanDetails(out, {scanner->dwOffset, scanner->dwScanLength, scanner->dwScanMode,
                        scanner->dwDelay, scanner->dwTimeout});
}

void FillApplicatorParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_APPLICATOR* a = s.options.applicator.get();
  // Besides its value and switch pair, the applicator needs its device option and a mode that is
  // neither 4 nor unconfigured.
  if (a == nullptr || !SwitchedOn(a->dwDlgEnable, kApplicatorSwitches) ||
      (s.deviceOptions & DEVOPTFLAG_APPLICATOR) == 0 || a->dwMode == kApplicatorOff ||
      a->dwMode == kModeNotConfigured) {
    return;
  }
  out.Record<XjplRecord::FCPA>(a->dwMode);
  out.Comment("\t// Applicator working mode %d \n", a->dwMode);
  // Mode 0 sends only the working-mode record.
  if (a->dwMode == 0) return;
  SendApplicatorDetails(
      out, {a->dwApplMode, a->dwDelayAirOn, a->dwDelayAirOff, a->dwVacuumControl, a->dwBlowtime,
            a->dwWaitPosition, a->dwRollTime, a->dwCleaningTime, a->dwTimeoutHub,
            a->dwPressureControl, a->dwPressureTime, a->dwVacuumDelay});
}

// Print module i when its value is there and switched on; false when it is not.
bool FillRZTParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_RZTI* m = s.options.rzti.get();
  // The false return lets FillPrintModules skip the mode record.
  if (m == nullptr || !SwitchedOn(m->dwDlgEnable, kModuleISwitches)) return false;
  SendModuleIRecords(out, s.param.Features.dwFeature[FEATURE_RZT],
                     {m->dwServicePtDistance, m->dwBackSpeed, m->dwMode, m->dwCycle, m->dwOffset,
                      m->dwRibbonSpeed, m->dwPrintposition});
  return true;
}

// Print module c likewise; its cycle goes without padding.
bool FillRZTcParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_RZTC* m = s.options.rztc.get();
  if (m == nullptr || !SwitchedOn(m->dwDlgEnable, kModuleCSwitches)) return false;
  SendModuleCRecords(out, s.param.Features.dwFeature[FEATURE_RZTC],
                     {m->dwMode, m->dwOffset, m->dwOffsetUnit});
  // The cycle record needs the cycle bit of the module-c feature word.
  if (Feature(s, FEATURE_RZTC, RZTCFLAG_CYCLE)) {
    out.RecordOf<kFcadiShortFormat>(m->dwCycle);
    out.Comment("\t\t// RZTc Cycle %d \n", m->dwCycle);
  }
  return true;
}

// The print modules; false when the product-family module's type is neither i (1) nor c (0).
bool FillPrintModules(CommandWriter& out, const OlderSettings& s) {
  // Without the product-family module, each print module goes where its feature word is nonzero,
  // and the call returns true whatever was written.
  if ((s.deviceOptions & DEVOPTFLAG_TESSIVO) == 0) {
    if (s.param.Features.dwFeature[FEATURE_RZT] != 0) FillRZTParam(out, s);
    if (s.param.Features.dwFeature[FEATURE_RZTC] != 0) FillRZTcParam(out, s);
    return true;
  }
  // With the module, type 1 uses module i. The mode record follows only when that group was
  // written.
  if (s.options.dwTessivoType == 1) {
    if (FillRZTParam(out, s)) {
      out.Record<XjplRecord::FCADO_0>();
      out.Comment("\t// Tessivo i mode \n");
    }
    return true;
  }
  // Type 0 uses module c, with its own mode record under the same condition.
  if (s.options.dwTessivoType == 0) {
    if (FillRZTcParam(out, s)) {
      out.Record<XjplRecord::FCADO_1>();
      out.Comment("\t// Tessivo c mode \n");
    }
    return true;
  }
  // Any other type returns false, and FillPrinterParam then discards the whole part.
  return false;
}

void FillFenwoldParam(CommandWriter& out, const OlderSettings& s) {
  const LEGACY_FENWOLD* partner = s.options.fenwold.get();
  // The partner group needs its stored value, its device option and all parameters being sent.
  if (partner == nullptr || (s.deviceOptions & DEVOPTFLAG_FENWOLD) == 0 ||
      s.param.Interface.dwSendParam != 0) {
    return;
  }
  const DWORD feature = s.param.Features.dwFeature[FEATURE_FENWOLD];
  // A record needs its bit both in the model's feature word and in the stored dwSend.
  const auto sends = [&](DWORD bit) {
    return (feature & bit) != 0 && (partner->dwSend & bit) != 0;
  };
  if (sends(FENWOLDFLAG_HEAD_DOWN)) {
    out.RecordOf<kFcncFormat>(SignOf(partner->lHeadDown), MagnitudeOf(partner->lHeadDown));
    out.Comment("\t// Head Down %c%d \n", SignOf(partner->lHeadDown),
                MagnitudeOf(partner->lHeadDown));
  }
  if (sends(FENWOLDFLAG_RIBBON_START)) {
    out.RecordOf<kFcndFormat>(SignOf(partner->lRibbonStart), MagnitudeOf(partner->lRibbonStart));
    out.Comment("\t// Ribbon Start %c%d \n", SignOf(partner->lRibbonStart),
                MagnitudeOf(partner->lRibbonStart));
  }
  // The remaining partner records are chosen by SendPartnerRecords from the same feature word and
  // dwSend.
  SendPartnerRecords(out, feature,
                     {partner->dwSend, partner->dwLabelOffset, partner->dwGap, partner->dwLanes});
}

}  // namespace

// Returns the number of characters added. It returns 0, with the text cut back, when any record
// failed to fit or the print-module type was invalid.
size_t FillPrinterParam(CommandWriter& out, const OlderSettings& s) {
  AnswerText& text = out.text();
  const size_t start = text.Length();
  // Clearing the fit state first makes AllFit report on this part's records only.
  out.ResetFit();
  // Each group ends the part when one of its records did not fit.
  const auto group = [&](bool wanted, void (*writer)(CommandWriter&, const OlderSettings&)) {
    if (wanted) writer(out, s);
    return out.AllFit();
  };
  const PRN_INTERFACE& iface = s.param.Interface;
  // The && chain runs the groups in order and stops at the first false, so nothing is written
  // after an overflow.
  bool whole =
      group(!out.Masked(MASK_INTERFACE) && SwitchedOn(iface.dwDlgEnable, kDlgEnableSecondGroup),
            FillInterfaceParam) &&
      group(!out.Masked(MASK_PHOTOCELL) &&
                SwitchedOn(s.param.Photocell.dwDlgEnable, kPhotocellSwitches),
            FillPhotocellParam) &&
      group(!out.Masked(MASK_SHIFTOPTIM) &&
                SwitchedOn(s.param.ShiftOptim.dwDlgEnable, kDlgEnableSecondGroup) &&
                s.param.Features.dwFeature[FEATURE_SHIFTOPTIM] != 0,
            [](CommandWriter& o, const OlderSettings& os) {
              FillShiftOptimParam(o, os.param.ShiftOptim);
            }) &&
      group(!out.Masked(MASK_CUTTER), FillCutterParam) &&
      group(!out.Masked(MASK_DISPENSER), FillDispenserParam) &&
      group(!out.Masked(MASK_SCANNER), FillScannerParam) &&
      group(!out.Masked(MASK_APPLICATOR), FillApplicatorParam);
  // The print modules must both return true and leave everything fitting.
  if (whole && !out.Masked(MASK_PRINT_MODULES)) whole = FillPrintModules(out, s) && out.AllFit();
  if (whole) whole = group(!out.Masked(MASK_PARTNER_OLD), FillFenwoldParam);
  // Cutting back to the start length keeps a partial part out of the answer.
  if (!whole) {
    text.CutBack(start);
    return 0;
  }
  return text.Length() - start;
}

void ParamStartDoc(CommandWriter& out, const OlderSettings& s) {
  const PRN_INTERFACE& iface = s.param.Interface;
  // The code page needs the second switch pair, all parameters being sent and the older switch at
  // 1. Unlike the current format, it comes before the devmode marker.
  if (!out.Masked(MASK_CODEPAGE) && SwitchedOn(iface.dwDlgEnable, kDlgEnableSecondGroup) &&
      iface.dwSendParam == 0 && CodepageSwitch(iface) == 1) {
    SendCodepage(out, Codepage(iface));
  }
  if (out.CommentsOn()) out.text().Append("<!-- Devmode --> \n");
  SendLabelTypeAndMaterial(out, s.devmode, s.docFeatures);
}

void ParamStartPage(CommandWriter& out, const OlderSettings& s) {
  // Passes kOlderStartPage so that SendStartPage follows the older variant's choices.
  SendStartPage(out, kOlderStartPage, s.param, s.devmode, s.docFeatures, s.hPrinter,
                (s.deviceOptions & DEVOPTFLAG_TESSIVO) != 0, s.printerName);
}

}  // namespace older

namespace {

// The call's legacy cutter mode: the low word of "CutterParam" where the model has a cutter,
// replaced by the DEVMODE's cutter mode where that is below 7.
DWORD LegacyCutterMode(ExportSession& session) {
  DWORD mode = 0;
  // Without a cutter feature, the stored mode stays 0.
  if (session.param().Features.dwFeature[FEATURE_CUTTER] != 0) {
    WCHAR userKey[kKeyChars];
    WCHAR machineKey[kKeyChars];
    // When no user key can be built, GetCutterMode gets nullptr for it along with the machine key.
    const bool named =
        BuildUserKey(session.printerName(), Separator::Always, userKey, kKeyChars) != FALSE;
    BuildMachineKey(session.printerName(), Separator::Always, machineKey, kKeyChars);
    // Only the low word of the returned value is the mode.
    mode = LOWORD(GetCutterMode(session.printer(), named ? userKey : nullptr, machineKey));
  }
  const WORD devmodeMode = session.devmode().wCutterMode;
  // A DEVMODE mode of 3 returns 3, while 7 or more returns the stored low word.
  return devmodeMode < 7 ? devmodeMode : mode;
}

// The older format's records: the device options from their own values, then the groups and the
// document parameters.
void WriteOlderRecords(ExportSession& session, DWORD dwMask, INT bComments) {
  PDEVICE_OPTIONS options;
  // The device options are read before the feature check, even when nothing will be written.
  GetDeviceOptions(session.printer(), &options, session.deviceOptions(), session.printerName());
  if (session.docFeatures() == 0) return;
  const PRINTER_PARAM& param = session.param();
  // Every older group reads its inputs from this one bundle.
  const older::OlderSettings settings{param,
                                      session.devmode(),
                                      options,
                                      session.docFeatures(),
                                      session.deviceOptions(),
                                      LegacyCutterMode(session),
                                      session.printer(),
                                      session.printerName()};
  CommandWriter out(session.answer(), ExportFraming(param.Interface), bComments, dwMask);
  // Device groups go only when all parameters are sent. The code page, label type and start-page
  // values follow in any case.
  if (param.Interface.dwSendParam == 0) older::FillPrinterParam(out, settings);
  older::ParamStartDoc(out, settings);
  older::ParamStartPage(out, settings);
}

}  // namespace

INT GetDeviceParamString_Old(LPCWSTR pPrinterName, LPSTR pOutString, DWORD* dwSize, DWORD dwMask,
                             INT bComments) {
  // The older kind keeps RunCommandString from redirecting again, since it redirects only the
  // current command-string kind.
  return RunCommandString(ExportKind::OlderCommandString, pPrinterName, {pOutString, dwSize, true},
                          dwMask, bComments, WriteOlderRecords);
}

}  // namespace ekx
