/*
 * Builds the job-start XJPL records from the job block, its DEVMODE and the stored printer
 * records: label size and position, material, rotation and mirroring, the mounted options and
 * print modules, the device settings and the print start. Each public sender first fetches the job
 * block through JobWithSettings or JobOfDevmodeSender and leaves early without it. It then builds
 * a SendContext whose comment switch is the interface's dwPrnFileComment. SendLabelSize passes one
 * LabelSizeJob through its steps in a fixed order; some steps skip themselves once hr has failed,
 * while others overwrite it. The option senders read PRINTER_OPTIONS and PRINTER_PARAM afresh for
 * each call and mark every group they enter in dwSentParamGroups.
 */
#include "renderer/commands/document_commands.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "renderer/commands/device_params.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/readers/job_tools.h"
#include "renderer/readers/printer_param_reader.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"

namespace {

// wPrioritaet 3: the DEVMODE's own paper length and width win over the page size.
constexpr WORD kPrioritaetDevmodeSize = 3;
// Caps dwLabelWidth before its conversion to 0.1 mm.
constexpr DWORD kMaxLabelWidthDots = 999999;
// The public DEVMODE's dmColor value that SendContrast treats as a colour job.
constexpr SHORT kColourPrint = 2;
// The options page's groups switched off: the mounted options send nothing.
constexpr DWORD kOptionsGroupOff = 0x10;
// Device modes that keep a device's records back.
constexpr DWORD kCutterNotSent = 7;
constexpr DWORD kDispenserNotSent = 7;
constexpr DWORD kScannerNotSent = 5;
constexpr DWORD kApplicatorNotSent = 4;
// dwAusstattungRZT: the print modules' active bits and the partner module's.
constexpr DWORD kRztiActive = P_OPTIONS_RZTI * kOptionActiveFactor;
// Active bits are the mounted bits times kOptionActiveFactor, tested against dwAusstattungRZT.
constexpr DWORD kRztcActive = P_OPTIONS_RZTC * kOptionActiveFactor;
constexpr DWORD kFenwoldActive = P_OPTIONS_FENWOLD * kOptionActiveFactor;

// A zero master unit is traced and replaced by kDefaultMasterUnit, so the conversions below never
// divide by zero.
DWORD MasterUnitOf(DWORD masterUnit) {
  if (masterUnit != 0) return masterUnit;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_commands.cpp",
                            "MasterUnitToMm() dwMasterUnit 0, 300 taken \r\n"));
  return kDefaultMasterUnit;
}

// Clamps to INT_MAX so the INT that MulDiv receives never turns negative, e.g. 0xFFFFFFFF becomes
// 2147483647.
INT DotsAsInt(DWORD dots) { return static_cast<INT>(std::min<DWORD>(dots, INT_MAX)); }

XJ_DEVMODE* JobDevmodeOf(PDEVOBJ pdevobj) {
  return pdevobj != nullptr ? static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM) : nullptr;
}

// The job block with its settings and print state, or null.
const OEM_OP* JobWithSettings(PDEVOBJ pdevobj) {
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr || pOp->pDruckDaten == nullptr)
    return nullptr;
  return pOp;
}

// What the label-size records share: where they go, the job, its DEVMODE and the result so far.
struct LabelSizeJob {
  SendContext c;
  const OEM_OP& op;
  const XJ_DEVMODE& dm;
  DWORD masterUnit;
  HRESULT hr;

  // Print and Features dereference without checks; SendLabelSize builds this block only after
  // JobWithSettings has confirmed both pointers.
  const DRUCKDATEN& Print() const { return *op.pDruckDaten; }
  const DWORD* Features() const { return op.pTreiberstrukturen->SuppFeatures.dwFeature; }
  bool MultiColumn() const { return (dm.dwFlags & PDMFLAG_MULTICOL) != 0; }
};

// The short protocol: gap and length in whole millimetres in one record.
void SendShortLabelLength(LabelSizeJob& j) {
  // Rounds 0.1 mm to whole millimetres: 25 gives 3, 24 gives 2.
  const DWORD gapMm = (j.dm.dwGap + 5) / 10;
  // For example, 1000 dots at master unit 203: 254000 / 2030 ≈ 125.1, which MulDiv rounds to 125
  // mm.
  const INT lengthMm = MasterUnitToMm(j.Print().dwLabelLength, j.masterUnit);
  XjplRecordBuffer record;
  record.Format<XjplRecord::EE>(j.c.framing.cSoh, gapMm, lengthMm, j.c.framing.cEtb);
  // A record that does not fit sets E_FAIL and sends nothing.
  if (!record.Fits()) {
    j.hr = E_FAIL;
    return;
  }
  j.hr =
      j.c.Send(record, "\t// Gap Length ",
               CommentValue("%d, LabelLength %d \r\n", static_cast<INT>(gapMm), lengthMm).Text());
}

// Label length in 0.01 mm, then the gap of single labels (continuous material: 0).
void SendLabelLengthAndGap(LabelSizeJob& j) {
  // Priority 3 takes the DEVMODE's length in 0.1 mm as it stands; otherwise 1000 dots at 203 gives
  // 254000 / 203 ≈ 1251.
  const INT length = j.dm.wPrioritaet == kPrioritaetDevmodeSize
                         ? j.dm.dmPaperLength
                         : MasterUnitToMm10(j.Print().dwLabelLength, j.masterUnit);
  const XjplFraming f = j.c.framing;
  XjplRecordBuffer record;
  if (length != 0) {
    // Times 10 turns 0.1 mm into 0.01 mm, e.g. 1251 is sent as 12510.
    record.Format<XjplRecord::FCCL>(f.cSoh, static_cast<DWORD>(length) * 10, f.cEtb);
    j.hr = j.c.Send(record, "\t// Label Length ", CommentValue("%3.1f mm ", length / 10.0).Text());
  } else {
    // A zero length sends no record, but the gap below may still overwrite hr.
    j.hr = E_INVALIDARG;
  }
  // Continuous-only documents and models with the partner module send no gap.
  if ((j.Print().dwDocFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0 ||
      j.Features()[FEATURE_FENWOLD] != 0)
    return;
  if (j.dm.dwLabelType == 0) {
    // The gap is capped at kMaxGap, then sent in 0.01 mm.
    const DWORD gap = std::min(j.dm.dwGap, kMaxGap);
    record.Format<XjplRecord::FCCM>(f.cSoh, gap * 10, f.cEtb);
    j.hr = j.c.Send(record, "\t// Gap Length  ", CommentValue("%3.1f mm ", gap / 10.0).Text());
  } else {
    // Endless material (dwLabelType not 0) gets a fixed zero-gap record.
    record.Format<XjplRecord::FCCM_0>(f.cSoh, f.cEtb);
    j.hr = j.c.Send(record, "\t// Gap Length  ", "0 mm ");
  }
}

// Label width in 0.01 mm: the column label's width in a multi-column job.
void SendLabelWidth(LabelSizeJob& j) {
  INT width = 0;
  if (j.dm.wPrioritaet == kPrioritaetDevmodeSize) {
    width = j.dm.dmPaperWidth;
  } else if (j.MultiColumn()) {
    // The multi-column width goes to dots and back, e.g. 500 at master unit 203: 500 * 203 / 254
    // rounds to 400 dots, and 400 * 254 / 203 rounds back to 500.
    const INT dots = MulDiv(DotsAsInt(j.dm.dwMultiLabelWidth), static_cast<INT>(j.masterUnit), 254);
    width = MasterUnitToMm10(static_cast<DWORD>(std::max(dots, 0)), j.masterUnit);
  } else {
    width = MasterUnitToMm10(std::min(j.Print().dwLabelWidth, kMaxLabelWidthDots), j.masterUnit);
  }
  // A width of 0 sends nothing and leaves hr as it was.
  if (width == 0) return;
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCCO>(j.c.framing.cSoh, static_cast<DWORD>(width) * 10,
                                  j.c.framing.cEtb);
  j.hr = j.c.Send(record, j.MultiColumn() ? "\t// Label Width (Multi label) " : "\t// Label Width ",
                  CommentValue("%3.1f mm ", width / 10.0).Text());
}

void SendAlignment(LabelSizeJob& j) {
  const DWORD features = j.Print().dwDocFeatures;
  if (FAILED(j.hr) || (features & (DOC_FEATURE_ALIGN | DOC_FEATURE_ALIGN_CENTER)) == 0) return;
  // The centre feature forces centre alignment. Any value at or above kAlignmentNotSent is clamped
  // to it and sends nothing; the clamped value indexes kWords.
  const DWORD alignment =
      std::min((features & DOC_FEATURE_ALIGN_CENTER) != 0 ? kAlignmentCentre : j.dm.dwAusrichtung,
               kAlignmentNotSent);
  if (alignment == kAlignmentNotSent) return;
  static constexpr LPCSTR kWords[] = {"- left", "- center", "- right"};
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCCJ>(j.c.framing.cSoh, alignment, j.c.framing.cEtb);
  j.hr = j.c.Send(record, "\t// Label Alignment ", kWords[alignment]);
}

// The number of columns; in a multi-column job also their pitch and the copies.
void SendColumns(LabelSizeJob& j) {
  if (FAILED(j.hr) || (j.Print().dwDocFeatures & DOC_FEATURE_MULTICOL) == 0) return;
  const XjplFraming f = j.c.framing;
  XjplRecordBuffer record;
  // A single-column job on a multi-column model still states one column.
  if (!j.MultiColumn()) {
    record.Format<XjplRecord::FCCHA_1>(f.cSoh, f.cEtb);
    j.hr = j.c.Send(record, "\t// MultiColumn ", "1");
    return;
  }
  // A negative column count becomes 0, and the count is capped at kMaxColumns.
  const DWORD columns =
      std::min<DWORD>(static_cast<DWORD>(std::max<SHORT>(j.dm.sMultiColNumber, 0)), kMaxColumns);
  record.Format<XjplRecord::FCCHA>(f.cSoh, columns, f.cEtb);
  j.hr =
      j.c.Send(record, "\t// MultiColumn ", CommentValue("%d", static_cast<INT>(columns)).Text());
  // The sum is taken in 64 bits before the cap, so two large DWORDs cannot wrap; e.g. 500 + 30
  // gives 530, commented as "53.0 mm ".
  const DWORD pitch = static_cast<DWORD>(std::min<ULONGLONG>(
      static_cast<ULONGLONG>(j.dm.dwMultiLabelWidth) + j.dm.dwMultiGapWidth, kMaxColumnPitch));
  record.Format<XjplRecord::FCCHB>(f.cSoh, pitch, f.cEtb);
  j.hr =
      j.c.Send(record, "\t// MultiColumn ColWidth ", CommentValue("%.1f mm ", pitch / 10.0).Text());
  // Copies go out here only without the partner module.
  if (j.Features()[FEATURE_FENWOLD] != 0) return;
  record.Format<XjplRecord::FBBA>(f.cSoh, j.Print().dwCopies, f.cEtb);
  j.hr = j.c.Send(record, "\t// Copies ", CommentValue("%d", j.Print().dwCopies).Text());
}

// An offset record: sign and magnitude in 0.1 mm.
template <XjplRecord id>
HRESULT SendOffset(const SendContext& c, LONG offset, bool zeroValue, LPCSTR comment) {
  const char sign = offset < 0 ? '-' : '+';
  // zeroValue keeps the sign but sends magnitude 0, e.g. a Y offset of -15 on endless material
  // sends '-' with 0.
  const DWORD magnitude =
      zeroValue ? 0 : (offset < 0 ? 0u - static_cast<DWORD>(offset) : static_cast<DWORD>(offset));
  XjplRecordBuffer record;
  record.Format<id>(c.framing.cSoh, sign, magnitude, c.framing.cEtb);
  return c.Send(record, comment, CommentValue("%c%3.1f mm ", sign, magnitude / 10.0).Text());
}

// The print speed; the product family's module takes the speed of its type, and sends none when its
// options cannot be read.
void SendSpeed(LabelSizeJob& j, PDEVOBJ pdevobj) {
  DWORD speed = j.dm.dwSpeed;
  // For the product family's module the stored PrinterOptions decide the speed. If they cannot be
  // read, no speed is sent and hr stays as it was.
  if ((j.op.pTreiberstrukturen->dwDeviceOptionFlags & DEVOPTFLAG_TESSIVO) != 0) {
    LPCWSTR printer =
        j.op.pTreiberPfadDatei != nullptr ? j.op.pTreiberPfadDatei->szFullPrinterName : TEXT("");
    DWORD size = 0;
    const HeapBlock<BYTE> stored(uni::GetRegistryBuffer_New(
        printer, TEXT("PrinterOptions"), pdevobj->hPrinter, &size, sizeof(PRINTER_OPTIONS)));
    if (stored == nullptr) return;
    PRINTER_OPTIONS options{};
    CopyStoredRecord(stored.get(), std::min<DWORD>(size, sizeof(options)), &options,
                     sizeof(options));
    // Type 0 takes the c-type speed; any other type keeps dwSpeed.
    speed = options.dwTessivoType == 0 ? j.dm.dwSpeed_Tessi_c : j.dm.dwSpeed;
  }
  j.hr = j.c.SendNumber<XjplRecord::FCAA>(speed, "\t// Speed ");
}

// The colour contrast of a colour job on a colour model, then the contrast, whose failure fails
// all.
void SendContrast(LabelSizeJob& j, PDEVOBJ pdevobj) {
  // Without a public DEVMODE, dmColor counts as 1, so no colour contrast is sent.
  const SHORT dmColor = pdevobj->pPublicDM != nullptr ? pdevobj->pPublicDM->dmColor : 1;
  if (dmColor == kColourPrint && (j.Print().dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0) {
    j.hr = j.c.SendNumber<XjplRecord::FCAB_2>(j.dm.dwColorContrast, "\t// Color Contrast ");
  }
  // The contrast overwrites the colour contrast's result, and any failure is reported as plain
  // E_FAIL.
  j.hr = j.c.SendNumber<XjplRecord::FCAB>(j.dm.dwContrast, "\t// Contrast ");
  if (FAILED(j.hr)) j.hr = E_FAIL;
}

// The job log's line of a failed option group, with its error trace.
void LogFailedGroup(const OEM_OP& op, HRESULT hr, LPCWSTR message) {
  if (!FAILED(hr)) return;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_commands.cpp", "%s 0x%08x \r\n"), message,
              static_cast<DWORD>(hr));
  if (CLogFile* log = JobLogOf(&op)) log->Write(TEXT("%s"), message);
}

// The mounted options read for the job's printer; zero when neither copy can be read.
PRINTER_OPTIONS ReadPrinterOptions(PDEVOBJ pdevobj, const OEM_OP& op) {
  PRINTER_OPTIONS options{};
  LPCWSTR printer =
      op.pTreiberPfadDatei != nullptr ? op.pTreiberPfadDatei->szFullPrinterName : nullptr;
  if (printer != nullptr && printer[0] == 0) printer = nullptr;
  // A failed read leaves options zero, so no mounted bit is set and none of the option groups
  // sends anything.
  if (!ReadStoredRecord(printer, TEXT("PrinterOptions"), pdevobj->hPrinter, options)) options = {};
  return options;
}

// What the option senders share.
struct OptionJob {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  const OEM_OP& op;
  PXJ_DEVMODE dm;
  const DWORD* features;
  DWORD comment;
  // A reference into the job's settings, so the group marks outlast the call.
  DWORD& sentGroups;
};

// The cutter, then the dispenser (mode 0 beside a working cutter), the scanner and the applicator.
void SendMountedDevices(const OptionJob& j, DWORD ausstattung) {
  bool cutterWorks = false;
  if ((ausstattung & P_OPTIONS_CUTTER) != 0) {
    // The group is marked even when its mode keeps the records back.
    j.sentGroups |= kSentCutter;
    if (j.dm->cutter_dwMode != kCutterNotSent) {
      const HRESULT hr =
          SendCutterParam(j.pdevobj, j.pUniDrv, j.dm, j.comment, j.features[FEATURE_CUTTER],
                          j.op.pTreiberstrukturen->Interface.dwMultiPage, ausstattung);
      LogFailedGroup(j.op, hr, TEXT("SendDevmodePrinterParam() FEATURE_CUTTER Error"));
      // cutterWorks holds only when the cutter's records succeeded and its mode is 1 to 6.
      cutterWorks = !FAILED(hr) && j.dm->cutter_dwMode >= 1 && j.dm->cutter_dwMode <= 6;
    }
  }
  if ((ausstattung & P_OPTIONS_DISPENSER) != 0) {
    j.sentGroups |= kSentDispenser;
    if (j.dm->dispenser_dwMode != kDispenserNotSent) {
      // Beside a working cutter, the dispenser's mode is written back into the DEVMODE as 0 before
      // it is sent.
      if (cutterWorks) j.dm->dispenser_dwMode = 0;
      LogFailedGroup(j.op,
                     SendDispenserParam(j.pdevobj, j.pUniDrv, j.dm, j.comment,
                                        j.features[FEATURE_DISPENSER], ausstattung, nullptr),
                     TEXT("SendDevmodePrinterParam() FEATURE_DISPENSER Error"));
    }
  }
  if ((ausstattung & P_OPTIONS_SCANNER) != 0) {
    j.sentGroups |= kSentScanner;
    if (j.dm->scanner_dwMode != kScannerNotSent) {
      LogFailedGroup(j.op, SendScannerParam(j.pdevobj, j.pUniDrv, j.dm, j.comment, ausstattung),
                     TEXT("SendDevmodePrinterParam() DEVOPTFLAG_SCANNER Error"));
    }
  }
  if ((ausstattung & P_OPTIONS_APPLICATOR) != 0) {
    j.sentGroups |= kSentApplicator;
    if (j.dm->applicator_dwMode != kApplicatorNotSent) {
      LogFailedGroup(j.op, SendApplicatorParam(j.pdevobj, j.pUniDrv, j.dm, j.comment, ausstattung),
                     TEXT("SendDevmodePrinterParam() DEVOPTFLAG_APPLICATOR Error"));
    }
  }
}

// The i-type and c-type print modules; with the product family's module only the one of its type.
void SendPrintModules(const OptionJob& j, const PRINTER_OPTIONS& options) {
  const DWORD rzt = options.dwAusstattungRZT;
  // With the family bit only one type goes out: dwTessivoType 1 sends the i-type, 0 sends the
  // c-type, and any other value sends neither.
  const bool family = (rzt & P_OPTIONS_TESSIVO) != 0;
  const bool iType = !family || options.dwTessivoType == 1;
  const bool cType = !family || options.dwTessivoType == 0;
  if (iType && j.features[FEATURE_RZT] != 0 && (rzt & kRztiActive) != 0) {
    j.sentGroups |= kSentRZTi;
    LogFailedGroup(
        j.op, SendRZTParam(j.pdevobj, j.pUniDrv, j.dm, j.comment, j.features[FEATURE_RZT], family),
        TEXT("SendPrinterParam() FEATURE_RZT Error"));
  }
  if (cType && j.features[FEATURE_RZTC] != 0 && (rzt & kRztcActive) != 0) {
    j.sentGroups |= kSentRZTc;
    LogFailedGroup(
        j.op,
        SendRZTcParam(j.pdevobj, j.pUniDrv, j.dm, j.comment, j.features[FEATURE_RZTC], family),
        TEXT("SendPrinterParam() FEATURE_RZTC Error"));
  }
}

// The job of a sender that needs the job's settings and a DEVMODE; null (traced) without them.
const OEM_OP* JobOfDevmodeSender(PDEVOBJ pdevobj, const XJ_DEVMODE* devmode, LPCWSTR sender) {
  const OEM_OP* pOp = JobWithSettings(pdevobj);
  if (pOp != nullptr && devmode != nullptr) return pOp;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_commands.cpp", "%s pOp ERROR \r\n"), sender);
  return nullptr;
}

// The printer parameters of the job's printer in a heap block (a record that cannot be read stays
// zero); null (traced) when the block cannot be had.
HeapBlock<PRINTER_PARAM> ReadJobPrinterParam(PDEVOBJ pdevobj, LPCWSTR sender) {
  // The block is zeroed, and GetPrinterParam's result is ignored, so a record that cannot be read
  // stays all zero.
  HeapBlock<PRINTER_PARAM> param(static_cast<PRINTER_PARAM*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PRINTER_PARAM))));
  if (param == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "document_commands.cpp", "%s Alloc ERROR \r\n"), sender);
    return param;
  }
  GetPrinterParam(static_cast<POEMPDEV>(pdevobj->pdevOEM), pdevobj->hPrinter, param.get());
  return param;
}

}  // namespace

// Dots to 0.1 mm: dots * 254 / masterUnit, with MulDiv rounding, e.g. 406 dots at 203 gives 508.
INT MasterUnitToMm10(DWORD dots, DWORD masterUnit) {
  return MulDiv(DotsAsInt(dots), 254, static_cast<INT>(MasterUnitOf(masterUnit)));
}

// Dots to whole millimetres, e.g. 406 dots at 203: 103124 / 2030 ≈ 50.8, which MulDiv rounds to
// 51.
INT MasterUnitToMm(DWORD dots, DWORD masterUnit) {
  return MulDiv(DotsAsInt(dots), 254, static_cast<INT>(MasterUnitOf(masterUnit) * 10));
}

HRESULT SendLabelSize(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  const OEM_OP* pOp = JobWithSettings(pdevobj);
  const XJ_DEVMODE* pDevmode = JobDevmodeOf(pdevobj);
  if (pOp == nullptr || pDevmode == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "document_commands.cpp", "SendLabelSize() Ende ERROR \r\n"));
    return E_FAIL;
  }
  const PRN_INTERFACE& iface = pOp->pTreiberstrukturen->Interface;
  LabelSizeJob j{SendContextOf(pdevobj, pUniDrv, iface.dwPrnFileComment), *pOp, *pDevmode,
                 MasterUnitOf(pDevmode->FixedData.wMasterUnit), S_OK};
  // The short protocol is used only without the extended protocol and without the partner module.
  if (iface.bExtendedProtocol != 1 && j.Features()[FEATURE_FENWOLD] == 0) {
    SendShortLabelLength(j);
  } else {
    SendLabelLengthAndGap(j);
  }
  SendLabelWidth(j);
  SendAlignment(j);
  SendColumns(j);
  const DWORD print = j.Features()[FEATURE_PRINT];
  if ((print & PRINTFLAG_Y_OFFSET) != 0) {
    // On endless material the Y offset's magnitude is sent as 0.
    j.hr = SendOffset<XjplRecord::FCCD>(j.c, pDevmode->lYOffset, pDevmode->dwLabelType != 0,
                                        "\t// Y-Offset ");
  }
  if ((print & PRINTFLAG_X_OFFSET) != 0) {
    j.hr = SendOffset<XjplRecord::FCCE>(j.c, pDevmode->lXOffset, false, "\t// X-Offset ");
  }
  if ((print & PRINTFLAG_SPEED) != 0) SendSpeed(j, pdevobj);
  if ((print & PRINTFLAG_CONTRAST) != 0) SendContrast(j, pdevobj);
  // Any failure reports E_FAIL; otherwise the last step's success code is returned.
  return FAILED(j.hr) ? E_FAIL : j.hr;
}

HRESULT SendMaterial(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode) {
  const OEM_OP* pOp = JobWithSettings(pdevobj);
  // A dwSendParam of 2 or more sends no material.
  if (devmode == nullptr || pOp == nullptr || pOp->pDruckDaten->dwSendParam >= 2)
    return E_INVALIDARG;
  const SendContext c =
      SendContextOf(pdevobj, pUniDrv, pOp->pTreiberstrukturen->Interface.dwPrnFileComment);
  const DWORD features = pOp->pDruckDaten->dwDocFeatures;
  HRESULT hr = E_INVALIDARG;
  XjplRecordBuffer record;
  if ((features & DOC_FEATURE_ONLY_CONTINUOUS) == 0) {
    // Any dwLabelType of 1 or more is sent as endless 1.
    const INT endless = devmode->dwLabelType >= 1 ? 1 : 0;
    record.Format<XjplRecord::FCDA>(c.framing.cSoh, endless, c.framing.cEtb);
    hr = c.Send(record, "\t// LabelType ",
                CommentValue(endless != 0 ? "endless %d" : "single %d", endless).Text());
  }
  // Material goes out only when the model lists materials (wMaxMaterial nonzero), and it
  // overwrites the label type's result.
  if ((features & DOC_FEATURE_MATERIAL) != 0 && devmode->wMaxMaterial != 0) {
    record.Format<XjplRecord::FCDNC>(c.framing.cSoh, devmode->dwMaterial, c.framing.cEtb);
    hr = c.Send(record, "\t// Material ", CommentValue("%d", devmode->dwMaterial).Text());
  }
  return hr;
}

HRESULT SendRotateMirror(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode) {
  const OEM_OP* pOp = JobWithSettings(pdevobj);
  if (devmode == nullptr || pOp == nullptr) return 0;
  const SendContext c =
      SendContextOf(pdevobj, pUniDrv, pOp->pTreiberstrukturen->Interface.dwPrnFileComment);
  const DWORD features = pOp->pDruckDaten->dwDocFeatures;
  // A multi-column job is neither rotated nor mirrored.
  const DWORD flags = (devmode->dwFlags & PDMFLAG_MULTICOL) != 0 ? 0 : devmode->dwFlags;
  HRESULT hr = S_OK;
  XjplRecordBuffer record;
  if ((features & DOC_FEATURE_ROTATE) != 0) {
    const bool rotated = (flags & PDMFLAG_ROTATED) != 0;
    record.Format<XjplRecord::FCDN>(c.framing.cSoh, rotated ? '1' : '0', c.framing.cEtb);
    hr = c.Send(record, "\t// Label Rotated ", rotated ? "- yes" : "- no");
  }
  if ((features & DOC_FEATURE_MIRROR) != 0) {
    const bool mirrored = (flags & PDMFLAG_MIRRORED) != 0;
    record.Format<XjplRecord::FCDO>(c.framing.cSoh, mirrored ? '1' : '0', c.framing.cEtb);
    hr = c.Send(record, "\t// Label Mirrored ", mirrored ? "- yes" : "- no");
  }
  if ((features & DOC_FEATURE_ROTATE_STEPS) != 0) {
    static constexpr LPCSTR kDegrees[] = {"0\xB0", "90\xB0", "180\xB0", "270\xB0"};
    const WORD steps = devmode->wRotate90Steps;
    record.Format<XjplRecord::FCDND>(c.framing.cSoh, steps, c.framing.cEtb);
    // The step count is sent as it stands; only the comment falls back to "0°" for steps above 3.
    hr = c.Send(record, "\t// Label Rotated ", kDegrees[steps <= 3 ? steps : 0]);
  }
  return hr;
}

BOOL SendDevmodePrinterParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode) {
  const OEM_OP* pOp = JobOfDevmodeSender(pdevobj, devmode, TEXT("SendDevmodePrinterParam()"));
  if (pOp == nullptr) return FALSE;
  const PRINTER_OPTIONS options = ReadPrinterOptions(pdevobj, *pOp);
  // With the options page's groups switched off, TRUE is returned without sending anything.
  if (options.dwDlgEnable == kOptionsGroupOff) return TRUE;
  const HeapBlock<PRINTER_PARAM> param =
      ReadJobPrinterParam(pdevobj, TEXT("SendDevmodePrinterParam()"));
  if (param == nullptr) return FALSE;
  TREIBERSTRUKTUREN& settings = *pOp->pTreiberstrukturen;
  const OptionJob j{pdevobj,
                    pUniDrv,
                    *pOp,
                    devmode,
                    param->Features.dwFeature,
                    settings.Interface.dwPrnFileComment,
                    settings.dwSentParamGroups};
  SendMountedDevices(j, options.dwAusstattung);
  const DWORD sendParam = pOp->pDruckDaten->dwSendParam;
  // The print modules and the partner module are sent only while dwSendParam is 0.
  if (sendParam == 0) SendPrintModules(j, options);
  if (j.features[FEATURE_FENWOLD] != 0 && (options.dwAusstattungRZT & kFenwoldActive) != 0 &&
      sendParam == 0) {
    LogFailedGroup(
        *pOp, SendFenwoldParam(pdevobj, pUniDrv, devmode, j.comment, j.features[FEATURE_FENWOLD]),
        TEXT("SendPrinterParam() FEATURE_FENWOLD Error"));
  }
  return TRUE;
}

BOOL SendDeviceSettingsParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode) {
  const OEM_OP* pOp = JobOfDevmodeSender(pdevobj, devmode, TEXT("SendDeviceSettingsParam()"));
  if (pOp == nullptr) return FALSE;
  const HeapBlock<PRINTER_PARAM> param =
      ReadJobPrinterParam(pdevobj, TEXT("SendDeviceSettingsParam()"));
  if (param == nullptr) return FALSE;
  const DWORD* features = param->Features.dwFeature;
  const SendContext c =
      SendContextOf(pdevobj, pUniDrv, pOp->pTreiberstrukturen->Interface.dwPrnFileComment);
  XjplRecordBuffer record;
  if ((features[FEATURE_PHOTOCELL] & PHOTOCELLFLAG_SCANPOSITION) != 0) {
    // A modified scan position passes sValScanPosition through WORD, so a negative value arrives
    // in its unsigned 16-bit form.
    const DWORD position = devmode->wModScanPosition != 0
                               ? static_cast<WORD>(devmode->sValScanPosition)
                               : devmode->wAbtastPosition;
    record.Format<XjplRecord::FCDEA>(c.framing.cSoh, position, c.framing.cEtb);
    static_cast<void>(
        c.Send(record, "\t// Label Scanposition", CommentValue(" %d %%", position).Text()));
  }
  if ((features[FEATURE_PRINT] & PRINTFLAG_LABELCHANGE) != 0) {
    static_cast<void>(
        c.SendNumber<XjplRecord::FCSDFC>(devmode->wLabelChange, "\t// Label change  "));
  }
  if ((features[FEATURE_PRINT] & PRINTFLAG_TEAROFF_OFFSET) != 0) {
    // A set wTearOffset0 clears the tear-off offset in the DEVMODE itself before it is sent.
    if (devmode->wTearOffset0 != 0) devmode->lTearOffOffset = 0;
    static_cast<void>(
        c.SendNumber<XjplRecord::FCCG>(devmode->lTearOffOffset, "\t// TearOff Offset  "));
  }
  // TRUE is returned whatever the writes returned.
  return TRUE;
}

HRESULT SendStartPrint(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  const OEM_OP* pOp = JobWithSettings(pdevobj);
  if (pOp == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "document_commands.cpp", "SendStartPrint() pOp ERROR \r\n"));
    return 0;
  }
  HRESULT hr = 0;
  char collate = '1';
  if (const XJ_DEVMODE* pDevmode = JobDevmodeOf(pdevobj)) {
    // Sorted output, from the DEVMODE flag or a public dmCollate of 1, sends '-'; anything else
    // sends '1'.
    const bool sorted = (pDevmode->dwFlags & PDMFLAG_JOBDRUCK_SORTIERT) != 0 ||
                        (pdevobj->pPublicDM != nullptr && pdevobj->pPublicDM->dmCollate == 1);
    collate = sorted ? '-' : '1';
    if (!JobWantsCommentLines(pOp)) hr = SendeKommentar("", "", pdevobj, pUniDrv);
  }
  DOCDATEN* doc = pOp->pDocDaten;
  // Without document data only the comment step's result is returned.
  if (doc == nullptr) return hr;
  const XjplFraming f = FramingOfJob(pOp);
  XjplRecordBuffer record;
  // Print start needs both dwNo_FBC and the interface's bSendPrintStart to be 0.
  if (doc->dwNo_FBC == 0 && pOp->pTreiberstrukturen->Interface.bSendPrintStart == 0) {
    record.Format<XjplRecord::FBC>(f.cSoh, collate, f.cEtb);
    hr = SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Printstart ",
                              collate == '-' ? "sortiert" : "unsortiert");
  }
  if (doc->dwEndCut == 1 && doc->dwNo_FBC == 0) {
    record.Format<XjplRecord::FCDD_1>(f.cSoh, f.cEtb);
    hr = SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Endcut ", " ");
    // Clearing dwEndCut means a later call sends no end cut until it is set again.
    doc->dwEndCut = 0;
  }
  return hr;
}
