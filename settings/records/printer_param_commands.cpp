// The service page's parameter commands: the device-parameter steps of FillPrinterParam and the
// label commands of FillLabelParam_ServicePage.
#include "settings/records/printer_param_commands.h"

#include <cstdint>

#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param_commands_internal.h"
#include "xjpl/xjpl_record.h"

namespace {

// A mode that sends nothing for the dispenser and the cutter.
constexpr DWORD kModeNotSent = 0xFFFFFFFF;

using xjset::Append;
using xjset::CommentLine;
using xjset::Put;
using xjset::Signed;
using xjset::SignedValue;

// The error line of a command that its step needed and could not write.
void TraceFailed(LPCWSTR step, XjplRecord id) {
  // The wide format prints the step with %s and the command code with %S, the narrow-string
  // conversion.
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "PrnParamUI.cpp", "%s() %S failed \r\n"), step,
              XjplEntryOf(id).code);
}

// Put for a command that its step needs: a failure is traced with the step and command names.
template <XjplRecord id, typename... Args>
bool Need(ParamCommandText& text, LPCWSTR step, const CommentLine& comment, Args... values) {
  // Success writes no trace.
  if (Put<id>(text, comment, values...)) return true;
  TraceFailed(step, id);
  return false;
}

// Tenths divided by 10, rounded half away from zero.
LONG RoundTenths(LONG tenths) {
  // The value is widened to 64 bits so that adding 5 cannot overflow. For example, 125 gives 13,
  // -125 gives -13 and 124 gives 12.
  const int64_t value = tenths;
  return static_cast<LONG>(value < 0 ? -((-value + 5) / 10) : (value + 5) / 10);
}

// The photocell type that the printer takes: a type above 3 becomes 4 for the ultrasonic
// photocell, else 5 for the second normal one.
DWORD PhotocellTypeToSend(DWORD type, DWORD featurePhotocell) {
  // Types 0 to 3 go out unchanged. For example, type 6 with the ultrasonic flag goes out as 4, and
  // with neither flag it stays 6.
  if (type <= 3) return type;
  if ((featurePhotocell & PHOTOCELLFLAG_ULTRASONIC) != 0) return 4;
  if ((featurePhotocell & PHOTOCELLFLAG_NORMAL_2) != 0) return 5;
  return type;
}

// A device's active bit in dwAusstattung: its mounted bit sixteen times higher.
bool Active(DWORD dwAusstattung, DWORD mountedBit) {
  return (dwAusstattung & (mountedBit * kOptionActiveFactor)) != 0;
}

// The mode of a device: 0 in the DEVMODE while the device is mounted but not active.
DWORD ModeOf(DWORD& mode, bool active) {
  // The 0 is written back into the DEVMODE, so the caller's devmode keeps it after the service
  // page is built.
  if (!active) mode = 0;
  return mode;
}

bool Has(DWORD word, DWORD bits) { return (word & bits) != 0; }

// A record of one DEVMODE value, written when the step's feature word has its bit (0: always);
// the comment's "%d", where it has one, shows the value.
struct DevmodeValueRecord {
  // The command to write, whose format must take exactly one 32-bit value.
  XjplRecord id;
  // printf format for the comment line, given the value as its only argument.
  LPCSTR comment;
  // The DEVMODE member that supplies the value.
  DWORD XJ_DEVMODE::*field;
  // The bit that must be set in the step's feature word for this row to be written.
  DWORD featureBit;
};

// The i-type module's records after its service point, in their order.
constexpr DevmodeValueRecord kRztDetails[] = {
    {XjplRecord::FCADG_Builder, "\t// RZT BackSpeed %d \n", &XJ_DEVMODE::rzti_dwBackSpeed,
     RZTFLAG_BACKSPEED},
    {XjplRecord::FCADH_Builder, "\t// RZT Mode %d \n", &XJ_DEVMODE::rzti_dwMode, RZTFLAG_MODE},
    {XjplRecord::FCADI_Builder, "\t// RZT Cycle %d \n", &XJ_DEVMODE::rzti_dwCycle, RZTFLAG_CYCLE},
    {XjplRecord::FCADK_Builder, "\t// RZT Printposition %d \n", &XJ_DEVMODE::rzti_dwPrintposition,
     RZTFLAG_PRINTPOSITION},
    {XjplRecord::FCADL_Builder, "\t// RZT Offset %d \n", &XJ_DEVMODE::rzti_dwOffset,
     RZTFLAG_OFFSET},
    {XjplRecord::FCADM_Builder, "\t// RZT RibbonSpeed %d \n", &XJ_DEVMODE::rzti_dwRibbonSpeed,
     RZTFLAG_RIBBONSPEED},
};

// The twelve settings of an active applicator with a mode, in their order.
constexpr DevmodeValueRecord kApplicatorDetails[] = {
    {XjplRecord::FCPB, "\t// Applicator application mode %d \n", &XJ_DEVMODE::applicator_dwApplMode,
     0},
    {XjplRecord::FCPC, "\t// Applicator delay air on %d [ms] \n",
     &XJ_DEVMODE::applicator_dwDelayAirOn, 0},
    {XjplRecord::FCPD, "\t// Applicator delay air off %d [ms] \n",
     &XJ_DEVMODE::applicator_dwDelayAirOff, 0},
    {XjplRecord::FCPE, "\t// Applicator vacuum control \n", &XJ_DEVMODE::applicator_dwVacuumControl,
     0},
    {XjplRecord::FCPF, "\t// Applicator blowtime %d [ms] \n", &XJ_DEVMODE::applicator_dwBlowtime,
     0},
    {XjplRecord::FCPG, "\t// Applicator waitposition \n", &XJ_DEVMODE::applicator_dwWaitPosition,
     0},
    {XjplRecord::FCPH, "\t// Applicator enrolltime %d [ms] \n", &XJ_DEVMODE::applicator_dwRollTime,
     0},
    {XjplRecord::FCPK, "\t// Applicator cleaningtime %d [ms] \n",
     &XJ_DEVMODE::applicator_dwCleaningTime, 0},
    {XjplRecord::FCPL, "\t// Applicator Timeout Hub %d [ms] \n",
     &XJ_DEVMODE::applicator_dwTimeoutHub, 0},
    {XjplRecord::FCPM, "\t// Applicator pressure control \n",
     &XJ_DEVMODE::applicator_dwPressureControl, 0},
    {XjplRecord::FCPN, "\t// Applicator pressure time %d [ms] \n",
     &XJ_DEVMODE::applicator_dwPressureTime, 0},
    {XjplRecord::FCPO, "\t// Applicator vacuum delay %d [ms] \n",
     &XJ_DEVMODE::applicator_dwVacuumDelay, 0},
};

// The check runs at compile time, so a row whose format wants a different number of values cannot
// be built.
template <size_t N>
constexpr bool EachTakesOneValue(const DevmodeValueRecord (&rows)[N]) {
  for (const DevmodeValueRecord& row : rows) {
    if (!xjset::TakesOneValue(row.id)) return false;
  }
  return true;
}
static_assert(EachTakesOneValue(kRztDetails) && EachTakesOneValue(kApplicatorDetails),
              "a table's record does not take one 32-bit value");

// Writes the rows whose bit the feature word has; FALSE (traced) at the first that does not fit.
template <size_t N>
BOOL FillValueRecords(ParamCommandText& text, LPCWSTR step, const DevmodeValueRecord (&rows)[N],
                      const XJ_DEVMODE& dm, DWORD feature) {
  for (const DevmodeValueRecord& row : rows) {
    // Rows with featureBit 0 are always written. Every applicator row has 0, so the applicator
    // writes all twelve.
    if (row.featureBit != 0 && (feature & row.featureBit) == 0) continue;
    const DWORD value = dm.*row.field;
    // The comment line is formatted with the same value the record sends.
    if (!xjset::PutValue(text, row.id, CommentLine(row.comment, value), value)) {
      TraceFailed(step, row.id);
      return FALSE;
    }
  }
  return TRUE;
}

// The print modules: the product family's module by its type, else each module the model has.
BOOL FillPrintModules(ParamCommandText& text, const PRINTER_PARAM& param,
                      const DEVICE_OPTIONS& options, const XJ_DEVMODE* devmode) {
  const DWORD* words = param.Features.dwFeature;
  // With the family module, the stored type chooses exactly one module. Types other than 0 and 1
  // fail the whole page.
  if (Has(options.dwOptions, DEVOPTFLAG_TESSIVO)) {
    switch (options.Options.dwTessivoType) {
      case 0:
        return FillRZTcParam(text, devmode, words[FEATURE_RZTC]);
      case 1:
        return FillRZTParam(text, devmode, words[FEATURE_RZT]);
      default:
        DebugPrintW(XJ_TRACE_LINE("ERROR UI", "PrnParamUI.cpp",
                                  "FillPrinterParam() dwTessivoType %u failed \r\n"),
                    static_cast<UINT>(options.Options.dwTessivoType));
        return FALSE;
    }
  }
  // Without the family module, each module whose feature word is not 0 is written, the i type
  // first.
  if (words[FEATURE_RZT] != 0 && !FillRZTParam(text, devmode, words[FEATURE_RZT])) return FALSE;
  if (words[FEATURE_RZTC] != 0 && !FillRZTcParam(text, devmode, words[FEATURE_RZTC])) return FALSE;
  return TRUE;
}

// The mounted devices of a DEVMODE: dispenser, cutter, scanner and applicator, each where it is
// mounted, the model has it and its mode asks for commands.
BOOL FillDevices(ParamCommandText& text, const PRINTER_PARAM& param, const DEVICE_OPTIONS& options,
                 XJ_DEVMODE& dm) {
  const DWORD* words = param.Features.dwFeature;
  const DWORD equipment = options.Options.dwAusstattung;
  // Set by the dispenser when it sends the shared FCCC offset, so the cutter then sends that
  // offset only as a comment.
  BOOL offsetSent = FALSE;
  // The dispenser runs before the cutter because the cutter needs offsetSent. A dispenser or
  // cutter mode of 7 sends nothing, as do scanner mode 5 and applicator mode 4.
  if (Has(equipment, P_OPTIONS_DISPENSER) && words[FEATURE_DISPENSER] != 0 &&
      dm.dispenser_dwMode != 7 &&
      !FillDispenserParam(text, &dm, words[FEATURE_DISPENSER], equipment, &offsetSent))
    return FALSE;
  if (Has(equipment, P_OPTIONS_CUTTER) && words[FEATURE_CUTTER] != 0 && dm.cutter_dwMode != 7 &&
      !FillCutterParam(text, &dm, words[FEATURE_CUTTER], offsetSent, equipment))
    return FALSE;
  if (Has(equipment, P_OPTIONS_SCANNER) && Has(options.dwOptions, DEVOPTFLAG_SCANNER) &&
      dm.scanner_dwMode != 5 && !FillScannerParam(text, &dm, equipment))
    return FALSE;
  if (Has(equipment, P_OPTIONS_APPLICATOR) && Has(options.dwOptions, DEVOPTFLAG_APPLICATOR) &&
      dm.applicator_dwMode != 4 && !FillApplicatorParam(text, &dm, equipment))
    return FALSE;
  return TRUE;
}

// Photocell type and ribbon control with the model's document-feature mask.
BOOL FillPhotocellRecords(ParamCommandText& text, const PHOTOCELL_PARAM& photocell,
                          DWORD featurePhotocell, DWORD docFeatures) {
  constexpr LPCWSTR step = TEXT("FillPhotocellParam");
  // The comment shows the stored type, while the record sends the mapped one.
  if (Has(featurePhotocell, PHOTOCELLFLAG_TYPE) &&
      !Need<XjplRecord::FCDE>(text, step,
                              CommentLine("\t// Photocell Type %d \n", photocell.dwPhotocellType),
                              PhotocellTypeToSend(photocell.dwPhotocellType, featurePhotocell)))
    return FALSE;
  // Without either ribbon bit, nothing follows the type.
  if (!Has(featurePhotocell, PHOTOCELLFLAG_RIBBON_CONTROL | PHOTOCELLFLAG_RIBBON_CONT_2))
    return TRUE;
  // The document feature turns both flags off. Otherwise ribbon control 0 gives 0/0, 2 gives 1/1,
  // and any other value gives 1/0.
  const bool off = Has(docFeatures, DOC_FEATURE_NO_RIBBON_CONTROL);
  const INT on = !off && photocell.dwRibbonControl != 0 ? 1 : 0;
  const INT strong = !off && photocell.dwRibbonControl == 2 ? 1 : 0;
  return Need<XjplRecord::FCDB>(
      text, step,
      CommentLine("\t// Ribbon-Control OnOff:%c - WeakStrong:%c \n", '0' + on, '0' + strong), on,
      strong);
}

}  // namespace

BOOL FillPrinterParam(const PRINTER_PARAM* param, const DEVICE_OPTIONS* options, char cSoh,
                      char cEtb, LPSTR buffer, size_t cbBuffer, DWORD commentFlag, HANDLE hPrinter,
                      PXJ_DEVMODE devmode) {
  if (param == nullptr || options == nullptr || buffer == nullptr) return FALSE;
  // Never past the caller's buffer, and never more than the text the service page sends.
  const size_t limit = cbBuffer < kPrinterParamTextSize ? cbBuffer : kPrinterParamTextSize;
  size_t used = 0;
  // The text already in the buffer is kept. A buffer with no terminator within the limit fails.
  if (limit == 0 || StringCchLengthA(buffer, limit, &used) != S_OK) return FALSE;
  // New records are appended after the existing text, within the bytes left under the limit.
  ParamCommandText text{buffer + used, limit - used, cSoh, cEtb, commentFlag};

  const DWORD* words = param->Features.dwFeature;
  // The photocell step always runs. Its feature bits decide what it writes, possibly nothing.
  if (!FillPhotocellParam(text, param->Photocell, words[FEATURE_PHOTOCELL], hPrinter)) return FALSE;
  if (words[FEATURE_SHIFTOPTIM] != 0 && !FillShiftOptimParam(text, param->ShiftOptim)) return FALSE;
  // FillDevices can change the devmode: the modes of inactive devices become 0, and scanner mode 4
  // becomes 1.
  if (devmode != nullptr && !FillDevices(text, *param, *options, *devmode)) return FALSE;
  // The module step runs even without a devmode. FillRZTParam and FillRZTcParam return FALSE for a
  // null devmode.
  if (!FillPrintModules(text, *param, *options, devmode)) return FALSE;
  // FillFenwoldParam returns FALSE for a null devmode as well.
  if (Has(options->dwOptions, DEVOPTFLAG_FENWOLD) &&
      !FillFenwoldParam(text, devmode, words[FEATURE_FENWOLD]))
    return FALSE;
  // The EK photocell records are written only with a devmode whose wEtikettenLSEnable is 1.
  if (devmode == nullptr || devmode->wEtikettenLSEnable != 1) return TRUE;
  return FillEtikettenEkParam(text, devmode);
}

BOOL FillPhotocellParam(ParamCommandText& text, const PHOTOCELL_PARAM& photocell,
                        DWORD featurePhotocell, HANDLE hPrinter) {
  const bool ribbon =
      Has(featurePhotocell, PHOTOCELLFLAG_RIBBON_CONTROL | PHOTOCELLFLAG_RIBBON_CONT_2);
  // The masks are looked up only when ribbon control is sent.
  const DWORD docFeatures = ribbon ? GetDocFeaturesIntern(hPrinter, nullptr) : 0;
  return FillPhotocellRecords(text, photocell, featurePhotocell, docFeatures);
}

BOOL FillPhotocellParamForTesting(ParamCommandText& text, const PHOTOCELL_PARAM& photocell,
                                  DWORD featurePhotocell, DWORD docFeatures) {
  return FillPhotocellRecords(text, photocell, featurePhotocell, docFeatures);
}

BOOL FillShiftOptimParam(ParamCommandText& text, const SHIFT_OPTIM_PARAM& shift) {
  // Each command that does not fit is left out; the next may still fit.
  const SignedValue r = Signed(shift.lRCorrection, '0');
  static_cast<void>(Put<XjplRecord::FCDRFC>(
      text, CommentLine("\t// R correction %d \n", shift.lRCorrection), r.sign, r.magnitude));
  const SignedValue x = Signed(shift.lXShift, '+');
  static_cast<void>(Put<XjplRecord::FCDRSX>(
      text, CommentLine("\t// X Shift %.1f \n", shift.lXShift / 10.0), x.sign, x.magnitude));
  const SignedValue y = Signed(shift.lYShift, '+');
  static_cast<void>(Put<XjplRecord::FCDRSY>(
      text, CommentLine("\t// Y Shift %.1f \n", shift.lYShift / 10.0), y.sign, y.magnitude));
  static_cast<void>(
      Put<XjplRecord::FCDRSR>(text, CommentLine("\t// lanes %d \n", shift.lLanes), shift.lLanes));
  const SignedValue z = Signed(shift.lRShift, '+');
  static_cast<void>(Put<XjplRecord::FCDRSZ>(
      text, CommentLine("\t// R Shift %.1f \n", shift.lRShift / 10.0), z.sign, z.magnitude));
  // Always TRUE, since commands that do not fit are simply left out.
  return TRUE;
}

BOOL FillDispenserParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD featureDispenser,
                        DWORD dwAusstattung, BOOL* offsetSent) {
  if (devmode == nullptr) return FALSE;
  XJ_DEVMODE& dm = *devmode;
  // kModeNotSent skips the dispenser entirely, including its mode command.
  if (dm.dispenser_dwMode == kModeNotSent) return TRUE;
  constexpr LPCWSTR step = TEXT("FillDispenserParam");
  const bool active = Active(dwAusstattung, P_OPTIONS_DISPENSER);
  // An inactive dispenser sends mode 0 and stores 0 back into the devmode.
  const DWORD mode = ModeOf(dm.dispenser_dwMode, active);
  if (!Need<XjplRecord::FCDC>(text, step, CommentLine("\t// Dispenser Mode %d \n", mode), mode))
    return FALSE;
  // An inactive dispenser or mode 0 sends only the mode.
  if (!active || mode == 0) return TRUE;
  // The level is sent unless the model marks its dispenser as having none.
  if (!Has(featureDispenser, DISPENSERFLAG_NO_LEVEL) &&
      !Need<XjplRecord::FCCF>(
          text, step, CommentLine("\t// Dispenser PhotocellLevel %d \n", dm.dispenser_dwLevel),
          dm.dispenser_dwLevel))
    return FALSE;
  // The DWORD offset is read as signed, so the comment and record can show negative offsets.
  const LONG offset = static_cast<LONG>(dm.dispenser_dwOffset);
  const CommentLine comment("\t// Dispenser extra Offset %d \n", offset);
  // The dispenser's own offset command leaves offsetSent unchanged, so the cutter still sends FCCC
  // itself.
  if (Has(featureDispenser, DISPENSERFLAG_SEPARATE_OFFSET))
    return Need<XjplRecord::FCSDA>(text, step, comment, offset) ? TRUE : FALSE;
  if (!Need<XjplRecord::FCCC>(text, step, comment, offset)) return FALSE;
  // Only the shared FCCC offset is reported to the cutter.
  if (offsetSent != nullptr) *offsetSent = TRUE;
  return TRUE;
}

BOOL FillCutterParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD featureCutter,
                     BOOL dispenserOffsetSent, DWORD dwAusstattung) {
  if (devmode == nullptr) return FALSE;
  XJ_DEVMODE& dm = *devmode;
  if (dm.cutter_dwMode == kModeNotSent) return TRUE;
  constexpr LPCWSTR step = TEXT("FillCutterParam");
  const bool active = Active(dwAusstattung, P_OPTIONS_CUTTER);
  const DWORD mode = ModeOf(dm.cutter_dwMode, active);
  if (!Need<XjplRecord::FCDD>(text, step, CommentLine("\t// Cuttermode %d \n", mode), mode))
    return FALSE;
  // An inactive cutter sends only mode 0.
  if (!active) return TRUE;
  // Modes 4 and 5 also send the cut interval, right after the mode.
  if ((mode == 4 || mode == 5) &&
      !Need<XjplRecord::FBBD>(text, step,
                              CommentLine("\t// Cutter Intervall %d \n", dm.cutter_dwInterval),
                              dm.cutter_dwInterval))
    return FALSE;
  if (mode == 0) return TRUE;
  const LONG offset = static_cast<LONG>(dm.cutter_dwOffset);
  const CommentLine offsetComment("\t// Cutteroffset %d \n", offset);
  // Three cases: the cutter's own offset command, the shared FCCC when the dispenser did not send
  // it, or only the comment when it did.
  if (Has(featureCutter, CUTTERFLAG_SEPARATE_OFFSET)) {
    if (!Need<XjplRecord::FCSCA>(text, step, offsetComment, offset)) return FALSE;
  } else if (!dispenserOffsetSent) {
    if (!Need<XjplRecord::FCCC>(text, step, offsetComment, offset)) return FALSE;
  } else if (text.commentFlag == 1 && !Append(text, "%s", offsetComment.Text())) {
    // The dispenser sent the shared offset; its value still shows in the comment.
    TraceFailed(step, XjplRecord::FCCC);
    return FALSE;
  }
  const LONG doubleOffset = static_cast<LONG>(dm.cutter_dwDoubleOffset);
  if (Has(featureCutter, CUTTERFLAG_DOUBLE_CUT) &&
      !Need<XjplRecord::FCSCB>(text, step, CommentLine("\t// Doublecut %d \n", doubleOffset),
                               doubleOffset))
    return FALSE;
  // The stored width divided by 10 and rounded, for example 125 sent as 13.
  const LONG width = RoundTenths(static_cast<LONG>(dm.cutter_dwWidth));
  if (Has(featureCutter, CUTTERFLAG_CUT_WIDTH) &&
      !Need<XjplRecord::FCSCC>(text, step, CommentLine("\t// Cutwidth %d \n", width), width))
    return FALSE;
  if (Has(featureCutter, CUTTERFLAG_CONTROL) &&
      !Need<XjplRecord::FCSCD>(text, step,
                               CommentLine("\t// Cutter Control-Flag %d \n", dm.cutter_dwControl),
                               dm.cutter_dwControl))
    return FALSE;
  return TRUE;
}

BOOL FillScannerParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD dwAusstattung) {
  if (devmode == nullptr) return FALSE;
  XJ_DEVMODE& dm = *devmode;
  const bool active = Active(dwAusstattung, P_OPTIONS_SCANNER);
  // Mode 4 is sent as 1, and kept so.
  if (dm.scanner_dwMode == 4) dm.scanner_dwMode = 1;
  const DWORD mode = ModeOf(dm.scanner_dwMode, active);
  // Each command that does not fit is left out; the next may still fit.
  static_cast<void>(Put<XjplRecord::FCDM>(text, CommentLine("\t// Scanner \r\n"), mode,
                                          dm.scanner_dwPort, dm.scanner_dwNoReads - 1,
                                          dm.scanner_dwFeedLabels - 1));
  // An inactive scanner or mode 0 sends only the FCDM command.
  if (!active || mode == 0) return TRUE;
  static_cast<void>(Put<XjplRecord::FCDMA>(
      text, CommentLine("\t// Scan offset %.1f mm \n", dm.scanner_dwOffset / 10.0),
      dm.scanner_dwOffset));
  static_cast<void>(Put<XjplRecord::FCDMB>(
      text, CommentLine("\t// Scan lenght %.1f mm \n", dm.scanner_dwLength / 10.0),
      dm.scanner_dwLength));
  static_cast<void>(
      Put<XjplRecord::FCDMC>(text, CommentLine("\t// Scan mode \n"), dm.scanner_dwScan));
  static_cast<void>(Put<XjplRecord::FCDMD>(
      text, CommentLine("\t// Scan delay %d ms \n", dm.scanner_dwDelay), dm.scanner_dwDelay));
  static_cast<void>(Put<XjplRecord::FCDME>(
      text, CommentLine("\t// Scan timeout %d ms \n", dm.scanner_dwTimeout), dm.scanner_dwTimeout));
  return TRUE;
}

BOOL FillApplicatorParam(ParamCommandText& text, PXJ_DEVMODE devmode, DWORD dwAusstattung) {
  if (devmode == nullptr) return FALSE;
  XJ_DEVMODE& dm = *devmode;
  const bool active = Active(dwAusstattung, P_OPTIONS_APPLICATOR);
  // An inactive applicator sends mode 0 and stores 0 back into the devmode.
  const DWORD mode = ModeOf(dm.applicator_dwMode, active);
  if (!Need<XjplRecord::FCPA>(text, TEXT("FillApplicatorParam"),
                              CommentLine("\t// Applicator working mode %d \n", mode), mode))
    return FALSE;
  if (!active || mode == 0) return TRUE;
  // Feature 0 writes every row of the table.
  return FillValueRecords(text, TEXT("FillApplicatorParam"), kApplicatorDetails, dm, 0);
}

BOOL FillRZTParam(ParamCommandText& text, const XJ_DEVMODE* devmode, DWORD featureRzt) {
  if (devmode == nullptr) return FALSE;
  const XJ_DEVMODE& dm = *devmode;
  // The distance is sent times 10, for example 12 as 120, and only with the service-point bit.
  const DWORD distance = dm.rzti_dwServicePtDistance * 10;
  if (Has(featureRzt, RZTFLAG_SERVICEPNT) &&
      !Need<XjplRecord::FCADD_Builder>(
          text, TEXT("FillRZTParam"),
          CommentLine("\t// RZT Service Point Distance %d \n", distance), distance))
    return FALSE;
  // The remaining i-type records are written in table order, each only with its bit in featureRzt.
  return FillValueRecords(text, TEXT("FillRZTParam"), kRztDetails, dm, featureRzt);
}

BOOL FillRZTcParam(ParamCommandText& text, const XJ_DEVMODE* devmode, DWORD featureRztc) {
  if (devmode == nullptr) return FALSE;
  const XJ_DEVMODE& dm = *devmode;
  constexpr LPCWSTR step = TEXT("FillRZTcParam");
  // The c-type module's mode is always sent, with the same FCDC command that carries the dispenser
  // mode.
  if (!Need<XjplRecord::FCDC>(text, step, CommentLine("\t// RZTc Mode %d \n", dm.rztc_dwMode),
                              dm.rztc_dwMode))
    return FALSE;
  // The offset command takes two values, the offset and its unit.
  if (Has(featureRztc, RZTCFLAG_OFFSET) &&
      !Need<XjplRecord::FCADLA_Builder>(
          text, step,
          CommentLine("\t// RZTc Offset %d %d \n", dm.rztc_dwOffset, dm.rztc_dwOffsetUnit),
          dm.rztc_dwOffset, dm.rztc_dwOffsetUnit))
    return FALSE;
  if (Has(featureRztc, RZTCFLAG_CYCLE) &&
      !Need<XjplRecord::FCADI_Builder>(
          text, step, CommentLine("\t\t// RZTc Cycle %d \n", dm.rztc_dwCycle), dm.rztc_dwCycle))
    return FALSE;
  return TRUE;
}

BOOL FillFenwoldParam(ParamCommandText& text, const XJ_DEVMODE* devmode, DWORD featureFenwold) {
  if (devmode == nullptr) return FALSE;
  const XJ_DEVMODE& dm = *devmode;
  // Unless all bits of the first dialog group are set, nothing is sent and the result is TRUE.
  if ((dm.fw_dwDlgEnable & kDlgEnableFirstGroup) != kDlgEnableFirstGroup) return TRUE;
  constexpr LPCWSTR step = TEXT("FillFenwoldParam");
  // A value is sent only when the model offers it and fw_dwSend asks for it.
  const auto named = [&](DWORD bit) { return Has(featureFenwold, bit) && Has(dm.fw_dwSend, bit); };
  if (named(FENWOLDFLAG_LABEL_OFFSET) &&
      !Need<XjplRecord::FCNB>(text, step,
                              CommentLine("\t// First Label Offset %d \n", dm.fw_dwLabelOffset),
                              dm.fw_dwLabelOffset))
    return FALSE;
  if (named(FENWOLDFLAG_GAP) &&
      !Need<XjplRecord::FCCM_Partner>(text, step, CommentLine("\t// Gap %d \n", dm.fw_dwGap),
                                      dm.fw_dwGap))
    return FALSE;
  if (named(FENWOLDFLAG_LANES) &&
      !Need<XjplRecord::FCNA>(text, step, CommentLine("\t// Lanes %d \n", dm.fw_dwLanes),
                              dm.fw_dwLanes))
    return FALSE;
  return TRUE;
}

BOOL FillEtikettenEkParam(ParamCommandText& text, const XJ_DEVMODE* devmode) {
  if (devmode == nullptr) return FALSE;
  const XJ_DEVMODE& dm = *devmode;
  constexpr LPCWSTR step = TEXT("FillEtikettenEkParam");
  const UINT pwm = dm.wPWMwertLS;
  // The PWM value needs enable 1, but the threshold below is sent in every case.
  if (dm.wEtikettenLSEnable == 1 &&
      !Need<XjplRecord::FCDEB>(text, step, CommentLine("\t// PWM %d \n", pwm), pwm))
    return FALSE;
  // Stored in tenths of a volt, sent in hundredths.
  const UINT threshold = dm.wPhotocellThreshold * 10u;
  return Need<XjplRecord::FCMAC>(text, step, CommentLine("\t// Threshold %d 1/100 V \n", threshold),
                                 threshold)
             ? TRUE
             : FALSE;
}
