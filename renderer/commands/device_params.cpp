// The device-parameter groups of the job start: photocell and ribbon, shift optimisation, and the
// label photocell.
#include "renderer/commands/device_params.h"

#include "renderer/commands/param_senders_internal.h"
#include "renderer/readers/printer_param_reader.h"
#include "renderer/state/job_framing.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"

namespace {

// A signed value's sign character and its magnitude (also for the most negative value).
struct SignedValue {
  char sign;
  LONG magnitude;
};
SignedValue SplitSign(LONG value, char positive) {
  // The negation is done in unsigned arithmetic, e.g. -25 gives sign '-' and magnitude 25, while
  // 25 gives the positive character and 25.
  const DWORD magnitude = value < 0 ? 0u - static_cast<DWORD>(value) : static_cast<DWORD>(value);
  return {value < 0 ? '-' : positive, static_cast<LONG>(magnitude)};
}

// Ribbon control: the on digit, the strong digit and the comment's words.
HRESULT SendRibbonControl(const SendContext& c, const PRINTER_PARAM& param) {
  const OEM_OP* pOp = JobBlockOf(c.pdevobj);
  const bool noRibbonControl =
      pOp != nullptr && pOp->pDruckDaten != nullptr &&
      (pOp->pDruckDaten->dwDocFeatures & DOC_FEATURE_NO_RIBBON_CONTROL) != 0;
  const DWORD control = param.Photocell.dwRibbonControl;
  // Control 1 gives on 1 and strong 0 ("On - Weak"), control 2 gives on 1 and strong 1, and any
  // value above 2 gives on only. The document's no-ribbon-control feature forces both to 0.
  const INT on = !noRibbonControl && control > 0 ? 1 : 0;
  const INT strong = !noRibbonControl && control == 2 ? 1 : 0;
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCDB>(c.framing.cSoh, on, strong, c.framing.cEtb);
  LPCSTR words = on == 0 ? "Off - Weak " : (strong == 1 ? "On - Strong " : "On - Weak ");
  return c.Send(record, "\t// Ribbon-Control ", words);
}

// Ribbon save, sent as the stored value minus 1.
HRESULT SendRibbonSave(const SendContext& c, const PRINTER_PARAM& param) {
  // The only caller sends this when wRibbonSave is nonzero, so a stored 1 sends 0 ("off "), 2
  // sends 1 ("on ") and 5 sends 4 with the number as its comment.
  const UINT value = param.Photocell.wRibbonSave - 1u;
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCDJ>(c.framing.cSoh, value, c.framing.cEtb);
  const CommentValue number("%d ", value);
  return c.Send(record, "\t// Ribbon Save ",
                value == 0 ? "off " : (value == 1 ? "on " : number.Text()));
}

// A shift in 0.1 mm with its sign character, the comment in millimetres.
template <XjplRecord id>
HRESULT SendShift(const SendContext& c, LONG value, LPCSTR comment) {
  const SignedValue shift = SplitSign(value, '+');
  XjplRecordBuffer record;
  record.Format<id>(c.framing.cSoh, shift.sign, shift.magnitude, c.framing.cEtb);
  // The comment shows millimetres, e.g. value 125 is written as "12.5 ".
  return c.Send(record, comment, CommentValue("%.1f ", value / 10.0).Text());
}

// The label photocell's PWM value, when the DEVMODE switches it on; the job's comment switch.
void SendLabelPhotocell(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP* pOp) {
  const auto* pDevmode = static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
  // The label photocell value goes out only when the enable switch is exactly 1.
  if (pDevmode == nullptr || pDevmode->wEtikettenLSEnable != 1) return;
  const DWORD dwPrnFileComment = pOp != nullptr && pOp->pTreiberstrukturen != nullptr
                                     ? pOp->pTreiberstrukturen->Interface.dwPrnFileComment
                                     : 0;
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  // The write's result is dropped; SendPrinterParam returns TRUE whatever happens here.
  static_cast<void>(c.SendNumber<XjplRecord::FCDEB>(pDevmode->wPWMwertLS, "\t// PWM "));
}

// Runs one group: marks it sent and writes a failure to the trace and the job log.
template <typename Sender>
void RunGroup(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const PRINTER_PARAM& param,
              DWORD sentBit, LPCWSTR logLine, Sender sender) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  // The sent bit is set before the sender runs, so a group that fails still counts as sent.
  if (pOp != nullptr && pOp->pTreiberstrukturen != nullptr)
    pOp->pTreiberstrukturen->dwSentParamGroups |= sentBit;
  const HRESULT hr = sender(pdevobj, pUniDrv, &param);
  if (SUCCEEDED(hr)) return;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "device_params.cpp", "%s 0x%08x \r\n"), logLine,
              static_cast<DWORD>(hr));
  if (CLogFile* log = JobLogOf(pOp)) log->Write(TEXT("%s"), logLine);
}

}  // namespace

BOOL SendPrinterParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PPRINTER_PARAM param,
                      PDEVICE_OPTIONS) {
  if (pdevobj == nullptr) return FALSE;
  HeapBlock<PRINTER_PARAM> read;
  // A record is allocated zeroed and filled from the printer only when the caller gave none. read
  // stays null otherwise, and that later decides whether the record is dumped into the job log.
  if (param == nullptr) {
    read.reset(static_cast<PRINTER_PARAM*>(
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PRINTER_PARAM))));
    if (read == nullptr) {
      DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "device_params.cpp",
                                "SendPrinterParam() no memory for the record \r\n"));
      return FALSE;
    }
    param = read.get();
    // A record that is read only in part still drives the groups it has.
    static_cast<void>(
        GetPrinterParam(static_cast<POEMPDEV>(pdevobj->pdevOEM), pdevobj->hPrinter, param));
  }
  const DWORD* words = param->Features.dwFeature;
  // Each group needs both the model's feature word and its dialog switch.
  if (words[FEATURE_PHOTOCELL] != 0 &&
      GroupOn(param->Photocell.dwDlgEnable, kDlgEnableFirstGroup)) {
    RunGroup(pdevobj, pUniDrv, *param, kSentPhotocell,
             TEXT("SendPrinterParam() FEATURE_PHOTOCELL Error"), SendPhotocellParam);
  }
  if (words[FEATURE_SHIFTOPTIM] != 0 &&
      GroupOn(param->ShiftOptim.dwDlgEnable, kDlgEnableSecondGroup)) {
    RunGroup(pdevobj, pUniDrv, *param, kSentShiftOptim,
             TEXT("SendPrinterParam() FEATURE_SHIFTOPTIM Error"), SendShiftOptimParam);
  }
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  // Only a record read here is dumped; a caller's record is not.
  if (read != nullptr) {
    if (CLogFile* log = JobLogOf(pOp)) log->WritePrinterParam(param);
  }
  // The label photocell step runs whether or not the groups above failed.
  SendLabelPhotocell(pdevobj, pUniDrv, pOp);
  return TRUE;
}

HRESULT SendPhotocellParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                           const PRINTER_PARAM* param) {
  // 0 equals S_OK, so a null record passes as success under SUCCEEDED.
  if (param == nullptr) return 0;
  const SendContext c{pdevobj, pUniDrv, FramingOfJob(JobBlockOf(pdevobj)),
                      param->Interface.dwPrnFileComment};
  const DWORD features = param->Features.dwFeature[FEATURE_PHOTOCELL];
  // Each part below overwrites hr, so a later success hides an earlier failure.
  HRESULT hr = E_INVALIDARG;
  if ((features & (PHOTOCELLFLAG_TYPE | PHOTOCELLFLAG_ULTRASONIC)) != 0) {
    hr = c.SendNumber<XjplRecord::FCDE>(param->Photocell.dwPhotocellType, "\t// Photocell Type  ");
  }
  if ((features & (PHOTOCELLFLAG_RIBBON_CONTROL | PHOTOCELLFLAG_RIBBON_CONT_2)) != 0)
    hr = SendRibbonControl(c, *param);
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  const DWORD deviceOptions = pOp != nullptr && pOp->pTreiberstrukturen != nullptr
                                  ? pOp->pTreiberstrukturen->dwDeviceOptionFlags
                                  : 0;
  // Ribbon save needs both the device option flag and a nonzero stored value, which also keeps
  // SendRibbonSave's minus 1 from starting below zero.
  if ((deviceOptions & DEVOPTFLAG_RIBBON_SAVE) != 0 && param->Photocell.wRibbonSave != 0) {
    hr = SendRibbonSave(c, *param);
  }
  return hr;
}

HRESULT SendShiftOptimParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                            const PRINTER_PARAM* param) {
  if (param == nullptr) return 0;
  const SendContext c{pdevobj, pUniDrv, FramingOfJob(JobBlockOf(pdevobj)),
                      param->Interface.dwPrnFileComment};
  const SHIFT_OPTIM_PARAM& shift = param->ShiftOptim;
  // The R correction: '-' for a negative value, else '0'.
  const SignedValue r = SplitSign(shift.lRCorrection, '0');
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCDRFC>(c.framing.cSoh, r.sign, r.magnitude, c.framing.cEtb);
  HRESULT hr =
      c.Send(record, "\t// R correction  ", CommentValue("%d ", shift.lRCorrection).Text());
  // The chain stops at the first failed step, and the remaining records are not sent.
  if (SUCCEEDED(hr)) hr = SendShift<XjplRecord::FCDRSX>(c, shift.lXShift, "\t// X Shift  ");
  if (SUCCEEDED(hr)) hr = SendShift<XjplRecord::FCDRSY>(c, shift.lYShift, "\t// Y Shift  ");
  if (SUCCEEDED(hr)) hr = c.SendNumber<XjplRecord::FCDRSR>(shift.lLanes, "\t// lanes  ");
  if (SUCCEEDED(hr)) hr = SendShift<XjplRecord::FCDRSZ>(c, shift.lRShift, "\t// R Shift  ");
  return hr;
}
