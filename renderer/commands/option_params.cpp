// The parameters of the mounted options: dispenser, cutter, scanner, applicator, the i-type and
// c-type print modules and the partner's print module.
#include <cstdint>

#include "renderer/commands/device_params.h"
#include "renderer/commands/param_senders_internal.h"

namespace {

// A mounted option's active bit in dwAusstattung.
constexpr DWORD ActiveBit(DWORD mounted) { return mounted * kOptionActiveFactor; }

// An option block's mode that says "send nothing".
constexpr DWORD kModeNotSent = 0xFFFFFFFF;

// The outcome of a sender's records: TRUE, or the first failed write.
class Outcome {
 public:
  // Records only the first failed HRESULT; later failures leave it unchanged. The return value
  // tells whether this one write succeeded, so callers can stop or skip follow-up records.
  bool Add(HRESULT hr) {
    if (FAILED(hr) && SUCCEEDED(first_)) first_ = hr;
    return SUCCEEDED(hr);
  }
  // TRUE, not S_OK, when no write failed, including when nothing was sent at all; callers pass
  // this on as the sender's result.
  HRESULT Result() const { return FAILED(first_) ? first_ : TRUE; }

 private:
  // Starts as a success code so that the first failure is the one kept.
  HRESULT first_ = S_OK;
};

// One record of a DEVMODE field: the record carries the field times factor; the comment's value
// is that number, or the field in tenths shown with one decimal.
using FieldFormatter = void (*)(XjplRecordBuffer&, XjplFraming, DWORD);
// One instantiation per record id, so a table row can hold a plain function pointer and still
// format its own record between the framing characters.
template <XjplRecord id>
void FormatField(XjplRecordBuffer& record, XjplFraming f, DWORD value) {
  record.Format<id>(f.cSoh, value, f.cEtb);
}

// Number shows the value sent; Tenths shows the unscaled field divided by 10 through the row's
// floating-point format.
enum class ValueText { Number, Tenths };

// One table row: featureBit 0 means the row is sent whenever its table is; field is a pointer to
// the DEVMODE member; factor scales the field before it is sent.
struct FieldRecord {
  DWORD featureBit;  // the feature bit that selects the record; 0 for always
  FieldFormatter format;
  DWORD XJ_DEVMODE::*field;
  DWORD factor;
  LPCSTR comment;
  LPCSTR value;
  ValueText kind = ValueText::Number;
};

// Reads the field through the member pointer and multiplies it by the row's factor. For example,
// rzti_dwServicePtDistance 12 with factor 10 sends 120, and the comment shows "120 ".
HRESULT SendField(const SendContext& c, const XJ_DEVMODE& devmode, const FieldRecord& row) {
  const DWORD field = devmode.*row.field;
  const DWORD sent = field * row.factor;
  XjplRecordBuffer record;
  row.format(record, c.framing, sent);
  // Tenths divides the unscaled field, not the sent value. For example, fw_dwGap 30 with factor 10
  // sends 300, but the comment shows "3.0 mm ".
  const CommentValue value = row.kind == ValueText::Tenths ? CommentValue(row.value, field / 10.0)
                                                           : CommentValue(row.value, sent);
  return c.Send(record, row.comment, value.Text());
}

// Sends the rows whose feature bit is in features; stops at the first failure when asked to.
template <size_t N>
void SendFields(const SendContext& c, const XJ_DEVMODE& devmode, const FieldRecord (&rows)[N],
                DWORD features, bool stopAtFailure, Outcome& outcome) {
  // Rows go out in table order. A row is skipped when it names a feature bit that features lacks.
  for (const FieldRecord& row : rows) {
    if (row.featureBit != 0 && (features & row.featureBit) == 0) continue;
    // Without stopAtFailure every selected row is tried, and outcome still keeps the first
    // failure.
    if (!outcome.Add(SendField(c, devmode, row)) && stopAtFailure) return;
  }
}

// A value divided by 10, rounded half away from zero.
LONG TenthsRounded(LONG value) {
  // The magnitude is taken in 64 bits, so negating the most negative LONG cannot overflow. For
  // example, 25 gives 30/10 = 3, -25 gives -3, and 24 gives 29/10 = 2.
  const std::int64_t magnitude = (value < 0 ? -static_cast<std::int64_t>(value) : value) + 5;
  return static_cast<LONG>(value < 0 ? -(magnitude / 10) : magnitude / 10);
}

// clang-format off
constexpr FieldRecord kScannerDetails[] = {
  {0, FormatField<XjplRecord::FCDMA>, &XJ_DEVMODE::scanner_dwOffset, 1, "\t// Scan offset  ", "%.1f mm ",
   ValueText::Tenths},
  {0, FormatField<XjplRecord::FCDMB>, &XJ_DEVMODE::scanner_dwLength, 1, "\t// Scan lenght  ", "%.1f mm ",
   ValueText::Tenths},
  {0, FormatField<XjplRecord::FCDMC>, &XJ_DEVMODE::scanner_dwScan, 1, "\t// Scan mode  ", " "},
  {0, FormatField<XjplRecord::FCDMD>, &XJ_DEVMODE::scanner_dwDelay, 1, "\t// Scan delay  ", "%d ms \n"},
  {0, FormatField<XjplRecord::FCDME>, &XJ_DEVMODE::scanner_dwTimeout, 1, "\t// Scan timeout  ", "%d ms \n"},
};

// Every row has feature bit 0, so all of them are sent in this order; SendApplicatorParam stops at
// the first failed row.
constexpr FieldRecord kApplicatorDetails[] = {
  {0, FormatField<XjplRecord::FCPB>, &XJ_DEVMODE::applicator_dwApplMode, 1, "\t// Applicator application mode  ",
   "%d "},
  {0, FormatField<XjplRecord::FCPC>, &XJ_DEVMODE::applicator_dwDelayAirOn, 1, "\t// Applicator delay air on  ",
   "%d [ms] "},
  {0, FormatField<XjplRecord::FCPD>, &XJ_DEVMODE::applicator_dwDelayAirOff, 1, "\t// Applicator delay air off  ",
   "%d [ms] "},
  {0, FormatField<XjplRecord::FCPE>, &XJ_DEVMODE::applicator_dwVacuumControl, 1, "\t// Applicator vacuum control  ",
   " "},
  {0, FormatField<XjplRecord::FCPF>, &XJ_DEVMODE::applicator_dwBlowtime, 1, "\t// Applicator blowtime ", "%d [ms] "},
  {0, FormatField<XjplRecord::FCPG>, &XJ_DEVMODE::applicator_dwWaitPosition, 1, "\t// Applicator waitposition ", " "},
  {0, FormatField<XjplRecord::FCPH>, &XJ_DEVMODE::applicator_dwRollTime, 1, "\t// Applicator enrolltime ",
   "%d [ms] "},
  {0, FormatField<XjplRecord::FCPK>, &XJ_DEVMODE::applicator_dwCleaningTime, 1, "\t// Applicator cleaningtime ",
   "%d [ms] "},
  {0, FormatField<XjplRecord::FCPL>, &XJ_DEVMODE::applicator_dwTimeoutHub, 1, "\t// Applicator Timeout Hub ",
   "%d [ms] "},
  {0, FormatField<XjplRecord::FCPM>, &XJ_DEVMODE::applicator_dwPressureControl, 1,
   "\t// Applicator pressure control ", "%d  "},
  {0, FormatField<XjplRecord::FCPN>, &XJ_DEVMODE::applicator_dwPressureTime, 1, "\t// Applicator pressure time ",
   "%d [ms] "},
  {0, FormatField<XjplRecord::FCPO>, &XJ_DEVMODE::applicator_dwVacuumDelay, 1, "\t// Applicator vacuum delay ",
   "%d [ms] "},
};

// The i-type module's records before and after its offset, by FEATURE_RZT bit.
constexpr FieldRecord kRztBeforeOffset[] = {
  {RZTFLAG_SERVICEPNT, FormatField<XjplRecord::FCADD>, &XJ_DEVMODE::rzti_dwServicePtDistance, 10,
   "\t// RZT i Service Position ", "%d "},
  {RZTFLAG_BACKSPEED, FormatField<XjplRecord::FCADG>, &XJ_DEVMODE::rzti_dwBackSpeed, 1, "\t// RZT i BackSpeed ",
   "%d "},
  {RZTFLAG_MODE, FormatField<XjplRecord::FCADH>, &XJ_DEVMODE::rzti_dwMode, 1, "\t// RZT i Mode ", "%d "},
  {RZTFLAG_CYCLE, FormatField<XjplRecord::FCADI>, &XJ_DEVMODE::rzti_dwCycle, 1, "\t// RZT i Cycle ", "%d "},
  {RZTFLAG_PRINTPOSITION, FormatField<XjplRecord::FCADK>, &XJ_DEVMODE::rzti_dwPrintposition, 1,
   "\t// RZT i Printposition ", "%d "},
};
// The same offset field as the product-family table below, but sent with FCADL; SendRZTParam picks
// one of the two by bProductFamily.
constexpr FieldRecord kRztOffset[] = {
  {RZTFLAG_OFFSET, FormatField<XjplRecord::FCADL>, &XJ_DEVMODE::rzti_dwOffset, 1, "\t// RZT i Offset ",
   "%3.1f mm ", ValueText::Tenths},
};
// The product family's offset record, FCADLA_0, with the same tenths comment.
constexpr FieldRecord kRztFamilyOffset[] = {
  {RZTFLAG_OFFSET, FormatField<XjplRecord::FCADLA_0>, &XJ_DEVMODE::rzti_dwOffset, 1, "\t// RZT i Offset ",
   "%3.1f mm ", ValueText::Tenths},
};
// Ribbon speed is sent after whichever offset record was chosen.
constexpr FieldRecord kRztAfterOffset[] = {
  {RZTFLAG_RIBBONSPEED, FormatField<XjplRecord::FCADM>, &XJ_DEVMODE::rzti_dwRibbonSpeed, 1,
   "\t// RZT i RibbonSpeed ", "%d "},
};

// The partner module's records, by bit of FEATURE_FENWOLD and fw_dwSend.
constexpr FieldRecord kFenwoldRecords[] = {
  {FENWOLDFLAG_LABEL_OFFSET, FormatField<XjplRecord::FCNB>, &XJ_DEVMODE::fw_dwLabelOffset, 1,
   "\t// First Label Offset ", "%3.1f mm ", ValueText::Tenths},
  {FENWOLDFLAG_GAP, FormatField<XjplRecord::FCCM_Partner>, &XJ_DEVMODE::fw_dwGap, 10, "\t// Gap ",
   "%3.1f mm ", ValueText::Tenths},
  {FENWOLDFLAG_LANES, FormatField<XjplRecord::FCNA>, &XJ_DEVMODE::fw_dwLanes, 1, "\t// Lanes ", "%d "},
};
// clang-format on

// The cutter's records behind its mode, while it is active.
void SendActiveCutter(const SendContext& c, const XJ_DEVMODE& devmode, DWORD mode, DWORD features,
                      Outcome& outcome) {
  // Only modes 4 and 5 send an interval. SendCutterParam turns 4 into 5 when there is no
  // multi-page mode, so both paths end up here.
  if (mode == 4 || mode == 5) {
    outcome.Add(
        c.SendNumber<XjplRecord::FBBD>(devmode.cutter_dwInterval, "\t// Cutter Intervall  "));
  }
  // Cast to LONG so the comment's "%d " and the record carry a signed offset.
  const LONG offset = static_cast<LONG>(devmode.cutter_dwOffset);
  // Without the separate-offset feature, the cutter uses FCCC, the same record as the dispenser's
  // shared offset.
  outcome.Add((features & CUTTERFLAG_SEPARATE_OFFSET) == 0
                  ? c.SendNumber<XjplRecord::FCCC>(offset, "\t// Cutteroffset  ")
                  : c.SendNumber<XjplRecord::FCSCA>(offset, "\t// Cutteroffset  "));
  // Mode 0 still sends the offset above, then nothing more.
  if (mode == 0) return;
  if ((features & CUTTERFLAG_DOUBLE_CUT) != 0) {
    outcome.Add(c.SendNumber<XjplRecord::FCSCB>(static_cast<LONG>(devmode.cutter_dwDoubleOffset),
                                                "\t// Doublecut "));
  }
  if ((features & CUTTERFLAG_CUT_WIDTH) != 0) {
    // The width is sent divided by 10 and rounded; for example, 125 is sent as 13 and 124 as 12.
    const LONG width = TenthsRounded(static_cast<LONG>(devmode.cutter_dwWidth));
    outcome.Add(c.SendNumber<XjplRecord::FCSCC>(width, "\t// Cutwidth "));
  }
  if ((features & CUTTERFLAG_CONTROL) != 0) {
    outcome.Add(
        c.SendNumber<XjplRecord::FCSCD>(devmode.cutter_dwControl, "\t// Cutter Control-Flag "));
  }
}

}  // namespace

// With a DEVMODE, the mode record goes out for modes below 7. Level and offset follow only for an
// active dispenser.
HRESULT SendDispenserParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PXJ_DEVMODE pDevmode,
                           DWORD dwPrnFileComment, DWORD dwFeatureDispenser, DWORD dwAusstattung,
                           DWORD* pbSharedOffsetSent) {
  // A null DEVMODE yields 0, while the paths below yield TRUE or a failure.
  if (pDevmode == nullptr) return 0;
  Outcome outcome;
  // The not-sent mode returns TRUE with nothing written.
  if (pDevmode->dispenser_dwMode == kModeNotSent) return outcome.Result();
  const bool active = (dwAusstattung & ActiveBit(P_OPTIONS_DISPENSER)) != 0;
  // Writes 0 back into the caller's DEVMODE, so later readers of dispenser_dwMode also see the
  // dispenser as off.
  if (!active) pDevmode->dispenser_dwMode = 0;
  const DWORD mode = pDevmode->dispenser_dwMode;
  // Modes 7 and above send nothing and return TRUE.
  if (mode >= 7) return outcome.Result();
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  outcome.Add(c.SendNumber<XjplRecord::FCDC>(mode, "\t// Dispenser Mode  "));
  // Level and offset follow only in modes 1 to 6 of an active dispenser.
  if (!active || mode == 0) return outcome.Result();
  outcome.Add(c.SendNumber<XjplRecord::FCCF>(pDevmode->dispenser_dwLevel,
                                             "\t// Dispenser PhotocellLevel  "));
  const LONG offset = static_cast<LONG>(pDevmode->dispenser_dwOffset);
  const bool shared = (dwFeatureDispenser & DISPENSERFLAG_SEPARATE_OFFSET) == 0;
  const HRESULT hr = shared
                         ? c.SendNumber<XjplRecord::FCCC>(offset, "\t// Dispenser extra Offset ")
                         : c.SendNumber<XjplRecord::FCSDA>(offset, "\t// Dispenser extra Offset ");
  // Set to 1 only after a successful FCCC write; it is never cleared here, so the caller's initial
  // value stands otherwise.
  if (outcome.Add(hr) && shared && pbSharedOffsetSent != nullptr) *pbSharedOffsetSent = 1;
  return outcome.Result();
}

// Unlike the dispenser, this works on a local copy of the mode and leaves the DEVMODE unchanged.
HRESULT SendCutterParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                        DWORD dwPrnFileComment, DWORD dwFeatureCutter, DWORD dwMultiPage,
                        DWORD dwAusstattung) {
  if (pDevmode == nullptr) return 0;
  Outcome outcome;
  if (pDevmode->cutter_dwMode == kModeNotSent) return outcome.Result();
  // Without multi-page mode there is no cut after the job's last page (4) nor at its end only (6).
  DWORD mode = pDevmode->cutter_dwMode;
  // For example, dwMultiPage 0 with mode 4 sends mode 5, and with mode 6 sends mode 0.
  if (dwMultiPage == 0 && mode == 4) mode = 5;
  if (dwMultiPage == 0 && mode == 6) mode = 0;
  const bool active = (dwAusstattung & ActiveBit(P_OPTIONS_CUTTER)) != 0;
  // An inactive cutter sends only the mode record, as 0.
  if (!active) mode = 0;
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  outcome.Add(c.SendNumber<XjplRecord::FCDD>(mode, "\t// Cuttermode  "));
  if (active) SendActiveCutter(c, *pDevmode, mode, dwFeatureCutter, outcome);
  return outcome.Result();
}

// No mode value here means "send nothing": with a DEVMODE, FCDM goes out on every call.
HRESULT SendScannerParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PXJ_DEVMODE pDevmode,
                         DWORD dwPrnFileComment, DWORD dwAusstattung) {
  if (pDevmode == nullptr) return 0;
  // Raising zero counts to 1 in the caller's DEVMODE keeps the minus one below from wrapping the
  // DWORD.
  if (pDevmode->scanner_dwNoReads == 0) pDevmode->scanner_dwNoReads = 1;
  if (pDevmode->scanner_dwFeedLabels == 0) pDevmode->scanner_dwFeedLabels = 1;
  const bool active = (dwAusstattung & ActiveBit(P_OPTIONS_SCANNER)) != 0;
  // Mode 4 is sent as 1, and an inactive scanner sends 0.
  const DWORD mode = !active ? 0 : (pDevmode->scanner_dwMode == 4 ? 1 : pDevmode->scanner_dwMode);
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  XjplRecordBuffer record;
  // For example, NoReads 3 and FeedLabels 1 are sent as 2 and 0.
  record.Format<XjplRecord::FCDM>(c.framing.cSoh, mode, pDevmode->scanner_dwPort,
                                  pDevmode->scanner_dwNoReads - 1,
                                  pDevmode->scanner_dwFeedLabels - 1, c.framing.cEtb);
  Outcome outcome;
  // A failed FCDM write or mode 0 ends here; otherwise the detail rows stop at their first
  // failure.
  if (!outcome.Add(c.Send(record, "\t// Scanner ", CommentValue("Mode %d ", mode).Text())) ||
      mode == 0) {
    return outcome.Result();
  }
  SendFields(c, *pDevmode, kScannerDetails, 0, true, outcome);
  return outcome.Result();
}

HRESULT SendApplicatorParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, PXJ_DEVMODE pDevmode,
                            DWORD dwPrnFileComment, DWORD dwAusstattung) {
  if (pDevmode == nullptr) return 0;
  Outcome outcome;
  if (pDevmode->applicator_dwMode == kModeNotSent) return outcome.Result();
  const bool active = (dwAusstattung & ActiveBit(P_OPTIONS_APPLICATOR)) != 0;
  // As with the dispenser, an inactive applicator's mode is written back as 0 into the caller's
  // DEVMODE.
  if (!active) pDevmode->applicator_dwMode = 0;
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  const HRESULT hr =
      c.SendNumber<XjplRecord::FCPA>(pDevmode->applicator_dwMode, "\t// Applicator working mode  ");
  // Details follow only when the mode record succeeded and an active applicator has a nonzero
  // mode.
  if (!outcome.Add(hr) || !active || pDevmode->applicator_dwMode == 0) return outcome.Result();
  SendFields(c, *pDevmode, kApplicatorDetails, 0, true, outcome);
  return outcome.Result();
}

// Rows are selected by dwFeatureRzt alone, and every selected row is tried even after a failure.
HRESULT SendRZTParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                     DWORD dwPrnFileComment, DWORD dwFeatureRzt, BOOL bProductFamily) {
  if (pDevmode == nullptr) return 0;
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  Outcome outcome;
  SendFields(c, *pDevmode, kRztBeforeOffset, dwFeatureRzt, false, outcome);
  if (bProductFamily) {
    SendFields(c, *pDevmode, kRztFamilyOffset, dwFeatureRzt, false, outcome);
  } else {
    SendFields(c, *pDevmode, kRztOffset, dwFeatureRzt, false, outcome);
  }
  SendFields(c, *pDevmode, kRztAfterOffset, dwFeatureRzt, false, outcome);
  // The valueless FCADO_0 record needs both the mode feature bit and bProductFamily.
  if ((dwFeatureRzt & RZTFLAG_MODE) != 0 && bProductFamily) {
    XjplRecordBuffer record;
    record.Format<XjplRecord::FCADO_0>(c.framing.cSoh, c.framing.cEtb);
    outcome.Add(c.Send(record, "\t// Tessivo i mode ", ""));
  }
  return outcome.Result();
}

HRESULT SendRZTcParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                      DWORD dwPrnFileComment, DWORD dwFeatureRztc, BOOL bProductFamily) {
  if (pDevmode == nullptr) return 0;
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  Outcome outcome;
  // The mode record goes out regardless of the feature bits.
  outcome.Add(c.SendNumber<XjplRecord::FCDC>(pDevmode->rztc_dwMode, "\t// RZT c Mode "));
  XjplRecordBuffer record;
  if ((dwFeatureRztc & RZTCFLAG_OFFSET) != 0) {
    // One record carries both the offset and its unit; the same buffer is reformatted before each
    // later send.
    record.Format<XjplRecord::FCADLA>(c.framing.cSoh, pDevmode->rztc_dwOffset,
                                      pDevmode->rztc_dwOffsetUnit, c.framing.cEtb);
    outcome.Add(c.Send(
        record, "\t// RZT c Offset ",
        CommentValue("%d %d ", pDevmode->rztc_dwOffset, pDevmode->rztc_dwOffsetUnit).Text()));
  }
  if ((dwFeatureRztc & RZTCFLAG_CYCLE) != 0) {
    outcome.Add(c.SendNumber<XjplRecord::FCADI>(pDevmode->rztc_dwCycle, "\t// RZT c Cycle "));
  }
  // The c-type's FCADO_1 depends only on bProductFamily, unlike the i-type's record, which also
  // needs RZTFLAG_MODE.
  if (bProductFamily) {
    record.Format<XjplRecord::FCADO_1>(c.framing.cSoh, c.framing.cEtb);
    outcome.Add(c.Send(record, "\t// Tessivo c mode ", ""));
  }
  return outcome.Result();
}

HRESULT SendFenwoldParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XJ_DEVMODE* pDevmode,
                         DWORD dwPrnFileComment, DWORD dwFeatureFenwold) {
  if (pDevmode == nullptr) return 0;
  Outcome outcome;
  // Both bits of kDlgEnableFirstGroup must be set; otherwise TRUE is returned with nothing sent.
  if (!GroupOn(pDevmode->fw_dwDlgEnable, kDlgEnableFirstGroup)) return outcome.Result();
  const SendContext c = SendContextOf(pdevobj, pUniDrv, dwPrnFileComment);
  // A row goes out only when its bit is in both the feature word and fw_dwSend; for example,
  // features GAP and LANES with fw_dwSend GAP send only the gap.
  SendFields(c, *pDevmode, kFenwoldRecords, dwFeatureFenwold & pDevmode->fw_dwSend, false, outcome);
  return outcome.Result();
}
