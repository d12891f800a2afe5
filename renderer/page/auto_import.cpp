/*
 * Handles a job command line that carries a marker "<$1>" to "<$5>". The marker's number picks one
 * of five paths in the stored value "XMLDocSetFiles", and that XML settings file is opened through
 * one process-wide cache. A DEVMODE and printer parameters are read from the file with the
 * settings core's group readers. The material, label-size and printer-parameter commands are then
 * sent. Only one job at a time may use the cache; a job that finds it busy skips the import and
 * logs it. Each label command is formatted with the job's framing and sent with its comment line
 * through ImportSender.
 */
#include "renderer/page/auto_import.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

#include "renderer/commands/device_params.h"
#include "renderer/commands/document_commands.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/special_commands.h"
#include "renderer/readers/job_tools.h"
#include "renderer/readers/renderer_gpd.h"
#include "renderer/readers/renderer_xml_readers.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/models/feature_masks.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/xml/xml_document_cache.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_record_readers.h"

namespace {

// "XMLDocSetFiles": five paths of MAX_PATH characters each, the marker "<$n>" naming path n.
constexpr size_t kImportFiles = 5;
// Index i holds the marker of path i + 1. MarkerOf tries them in order, so a line holding both
// "<$2>" and "<$1>" gets marker 1.
constexpr char kMarkers[kImportFiles][5] = {"<$1>", "<$2>", "<$3>", "<$4>", "<$5>"};
// 5 × 260 × 2 = 2600 bytes, passed as the minimum buffer size so that all five entries can be
// indexed even when fewer bytes are stored.
constexpr DWORD kDocSetFilesSize = kImportFiles * MAX_PATH * sizeof(WCHAR);

// The dwLabelType value that the gap and label-type commands treat as continuous material.
constexpr DWORD kContinuous = 1;

// The import's own reader: the settings files it has read, for one import at a time.
struct ImportReader {
  // Held with try_lock by SendCommands_AutoImport for the whole open, read and send.
  // AutoImportReaderForTesting exposes it.
  std::mutex busy;
  XmlDocumentCache files;
};

// A function-local static, built on the first call with thread-safe initialisation and shared by
// every job in the process.
ImportReader& TheImportReader() {
  static ImportReader reader;
  return reader;
}

// The import's file as the settings core's group readers see it, with the renderer's rules.
class ImportXmlSource final : public XmlItemSource {
 public:
  explicit ImportXmlSource(const XmlDocument& document)
      : XmlItemSource(uni::kXmlProfile), document_(document) {}

  // A block without angle brackets is wrapped, so "Layout" becomes "<Layout>"; one starting with
  // '<' is taken as is. A tag too long for kXmlValueChars returns XML_FALSCHER_ROOT instead of
  // searching with a cut tag.
  INT Read(LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value) override {
    WCHAR tag[kXmlValueChars];
    const HRESULT built = block[0] == u'<'
                              ? StringCchCopyW(tag, kXmlValueChars, block)
                              : StringCchPrintfW(tag, kXmlValueChars, TEXT("<%s>"), block);
    if (FAILED(built)) return XML_FALSCHER_ROOT;
    return FindSettingsXml(document_, 0, group, tag, item, value, XmlScanTraces{nullptr, nullptr},
                           nullptr);
  }

 private:
  // Only a reference: the source must not outlive the document. SendImportedSettings keeps both
  // within one call.
  const XmlDocument& document_;
};

// What one import works on.
struct ImportJob {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  const OEM_OP& op;
  // Zero for a line without a marker; SendCommands_AutoImport stops before using it then.
  // Otherwise it picks the path entry and appears in every log text.
  size_t marker;  // 1 to 5

  CLogFile* Log() const { return JobLogOf(&op); }
  DWORD DocFeatures() const { return op.pDruckDaten->dwDocFeatures; }
  const DWORD* JobFeatures() const { return op.pTreiberstrukturen->SuppFeatures.dwFeature; }
  // Comment lines go out only when the job asks for them. The send result is dropped, so a failed
  // comment never stops the import.
  void Comment(LPCSTR text) const {
    if (!JobWantsCommentLines(&op)) return;
    static_cast<void>(SendeKommentar(text, "", pdevobj, pUniDrv, CopyFiles::FirstOnly));
  }
};

// The number of the line's first marker, 1 to 5; 0 without one.
size_t MarkerOf(LPCSTR line) {
  for (size_t i = 0; i < kImportFiles; ++i) {
    if (std::strstr(line, kMarkers[i]) != nullptr) return i + 1;
  }
  return 0;
}

// Why the marker sends nothing, with the file's path where it has one: into the trace and the
// job log.
void LogImport(const ImportJob& j, LPCWSTR reason, LPCWSTR path = TEXT("")) {
  // The separating blank is added only with a path, so a message without one has no trailing
  // space.
  LPCWSTR blank = path[0] != 0 ? TEXT(" ") : TEXT("");
  DebugPrintW(
      XJ_TRACE_LINE("ERROR UNI", "auto_import.cpp", "SendCommands_AutoImport() <$%u> %s%s%s \r\n"),
      static_cast<unsigned>(j.marker), reason, blank, path);
  if (CLogFile* log = j.Log()) {
    log->Write(TEXT("\r\n  XML File Settings <$%u>: %s%s%s, nothing sent"),
               static_cast<unsigned>(j.marker), reason, blank, path);
  }
}

// The path of the marker's file from "XMLDocSetFiles"; false (logged) when it is not set, empty or
// longer than a path may be.
bool ImportPathOf(const ImportJob& j, WCHAR (&path)[MAX_PATH]) {
  LPCWSTR printer = j.op.pTreiberPfadDatei->szFullPrinterName;
  DWORD size = 0;
  const HeapBlock<BYTE> stored(uni::GetRegistryBuffer_New(
      printer, TEXT("XMLDocSetFiles"), j.pdevobj->hPrinter, &size, kDocSetFilesSize));
  if (stored == nullptr) {
    LogImport(j, TEXT("no settings files are set in XMLDocSetFiles"));
    return false;
  }
  const auto* paths = reinterpret_cast<const WCHAR*>(stored.get());
  // Entry n starts at character (n - 1) × MAX_PATH; for example, marker 3 starts at character 520,
  // byte 1040.
  const WCHAR* entry = paths + (j.marker - 1) * MAX_PATH;
  // A length of MAX_PATH means no terminator was found inside the entry; that case is rejected
  // below.
  const size_t length = std::find(entry, entry + MAX_PATH, u'\0') - entry;
  // An empty entry counts as not set. So does one whose first character lies beyond the bytes
  // stored: marker 2 needs at least 520 + 2 = 522 bytes.
  if (length == 0 || static_cast<size_t>(size) < (j.marker - 1) * MAX_PATH * sizeof(WCHAR) + 2) {
    LogImport(j, TEXT("no settings file is set"));
    return false;
  }
  if (length == MAX_PATH) {
    LogImport(j, TEXT("the path of the settings file is too long"));
    return false;
  }
  // Copies the terminator as well; length is below MAX_PATH, so it fits in path.
  std::copy(entry, entry + length + 1, path);
  return true;
}

// The imported DEVMODE from the file's groups, in the order the job's own readers take them.
void ReadImportedDevmode(const ImportJob& j, XmlItemSource& source, XJ_DEVMODE& dm) {
  // Without fixed printer settings in the file, they are taken from the job's GPD instead.
  if (!ReadFixedPrinterSettings(source, dm)) {
    static_cast<void>(uni::GetFixedPrinterSettingsFromGPD(
        &dm, nullptr, j.op.pTreiberPfadDatei->wcGPD_DateiKomplett));
  }
  static_cast<void>(ReadLayoutSize(source, dm));
  ReadPrintParameter(source, dm);
  ReadMaterialMulticol(source, dm, 0, nullptr);
  ReadPrintjob(source, dm);
  // Colour and quality are read only when the document's features allow them. Quality is also read
  // when the fixed data already carries it.
  if ((j.DocFeatures() & DOC_FEATURE_COLORPRINT) != 0) ReadColorPrint(source, dm);
  if ((j.DocFeatures() & DOC_FEATURE_QUALITY) != 0 || dm.FixedData.bQuality != 0)
    ReadPrintQuality(source, dm);
  ReadFontSettings(source, dm);
}

// The printer parameters of the file: its features and interface; its photocell and shift
// optimisation only where the job's own model has them.
void ReadImportedPrinterParam(const ImportJob& j, XmlItemSource& source, PRINTER_PARAM& param) {
  ReadFeatureWords(source, param.Features);
  ReadDataTransmission(source, param.Interface);
  // The file's strings are terminated at the last element, so later use as C strings stays inside
  // these arrays.
  param.Interface.szLogFilePath[std::size(param.Interface.szLogFilePath) - 1] = 0;
  param.Interface.szPreSufFilePath[std::size(param.Interface.szPreSufFilePath) - 1] = 0;
  // Photocell and shift-optimisation blocks are read only for a model that has them, so the file
  // cannot add them.
  if (j.JobFeatures()[FEATURE_PHOTOCELL] != 0)
    ReadPhotocellBlock(source, kLimitStandard, param.Photocell);
  if (j.JobFeatures()[FEATURE_SHIFTOPTIM] != 0)
    ReadShiftOptimBlock(source, kLimitStandard, param.ShiftOptim);
}

// Sends the commands of the open file.
void SendImportedSettings(const ImportJob& j, const XmlDocument& document) {
  // Both blocks are zero-filled, so values the file does not hold stay zero. They are independent:
  // if one allocation fails, the other part is still read and sent.
  HeapBlock<XJ_DEVMODE> dm(
      static_cast<XJ_DEVMODE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(XJ_DEVMODE))));
  HeapBlock<PRINTER_PARAM> param(static_cast<PRINTER_PARAM*>(
      HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(PRINTER_PARAM))));
  ImportXmlSource source(document);
  if (dm != nullptr) {
    ReadImportedDevmode(j, source, *dm);
    j.Comment("\r\n\t// <$... XML File Settings ");
    static_cast<void>(SendMaterial_AutoImport(j.pdevobj, j.pUniDrv, dm.get()));
    static_cast<void>(SendLabelSize_AutoImport(j.pdevobj, j.pUniDrv, dm.get()));
    j.Comment("");
  }
  if (param == nullptr) return;
  ReadImportedPrinterParam(j, source, *param);
  // With no device option flags on the job, options stays all zero, dwSize included.
  DEVICE_OPTIONS options{};
  if (const DWORD mask = j.op.pTreiberstrukturen->dwDeviceOptionFlags; mask != 0) {
    options.dwSize = sizeof(DEVICE_OPTIONS);
    options.dwVersion = kDeviceOptionsVersion;
    options.dwOptions = mask;
  }
  static_cast<void>(SendPrinterParam(j.pdevobj, j.pUniDrv, param.get(), &options));
  j.Comment("");
}

// ---------------------------------------------------------------------------
// The import's label commands, each with its comment line, into the spool and the first copy
// file.

struct ImportSender {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  XjplFraming f;

  // A record that did not fit its buffer returns E_FAIL and is never sent.
  HRESULT Send(const XjplRecordBuffer& record, LPCSTR comment, LPCSTR value) const {
    if (!record.Fits()) return E_FAIL;
    return SendRecordAndComment(pdevobj, pUniDrv, record, comment, value, CopyFiles::FirstOnly);
  }
};

// The job with its settings and print state; null without them.
const OEM_OP* ImportJobOf(PDEVOBJ pdevobj) {
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr || pOp->pDruckDaten == nullptr)
    return nullptr;
  return pOp;
}

// The gap: in 0.01 mm in the extended protocol (none on continuous material), else in whole mm
// with the job's label length.
HRESULT SendImportedGap(const ImportSender& s, const OEM_OP& op, const XJ_DEVMODE& dm,
                        DWORD masterUnit) {
  const DWORD* features = op.pTreiberstrukturen->SuppFeatures.dwFeature;
  XjplRecordBuffer record;
  // Here the record carries tenths of a millimetre times 10. For example, dwGap 25 sends 250 with
  // the comment "2.5 mm", after clamping to kMaxGap.
  if (op.pTreiberstrukturen->Interface.bExtendedProtocol == 1 || features[FEATURE_FENWOLD] != 0) {
    // Continuous-only documents send no gap and return S_OK.
    if ((op.pDruckDaten->dwDocFeatures & DOC_FEATURE_ONLY_CONTINUOUS) != 0) return S_OK;
    if (dm.dwLabelType == kContinuous) {
      record.Format<XjplRecord::FCCM_0>(s.f.cSoh, s.f.cEtb);
      return s.Send(record, "\t// GapLength  ", "0 mm ");
    }
    const DWORD gap = std::min(dm.dwGap, kMaxGap);
    record.Format<XjplRecord::FCCM>(s.f.cSoh, gap * 10, s.f.cEtb);
    return s.Send(record, "\t// GapLength  ", CommentValue("%3.1f mm ", gap / 10.0).Text());
  }
  // Rounds tenths to the nearest millimetre: 25 gives 3 and 24 gives 2.
  const DWORD gapMm = (dm.dwGap + 5) / 10;
  const INT lengthMm = MasterUnitToMm(op.pDruckDaten->dwLabelLength, masterUnit);
  record.Format<XjplRecord::EE>(s.f.cSoh, gapMm, lengthMm, s.f.cEtb);
  return s.Send(record, "\t// GapLength ",
                CommentValue("%d, LabelLength %d \r\n", static_cast<INT>(gapMm), lengthMm).Text());
}

HRESULT SendImportedAlignment(const ImportSender& s, DWORD docFeatures, const XJ_DEVMODE& dm) {
  // The centre feature overrides the DEVMODE's alignment. Any value at or above kAlignmentNotSent
  // is clamped to it and sends nothing.
  const DWORD alignment =
      std::min((docFeatures & DOC_FEATURE_ALIGN_CENTER) != 0 ? kAlignmentCentre : dm.dwAusrichtung,
               kAlignmentNotSent);
  if (alignment == kAlignmentNotSent) return S_OK;
  static constexpr LPCSTR kWords[] = {"- left", "- center", "- right"};
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCCJ>(s.f.cSoh, alignment, s.f.cEtb);
  return s.Send(record, "\t// Label alignment ", kWords[alignment]);
}

HRESULT SendImportedColumns(const ImportSender& s, const XJ_DEVMODE& dm) {
  XjplRecordBuffer record;
  // Without the multicolumn flag, a single-column record is sent instead of a count and pitch.
  if ((dm.dwFlags & PDMFLAG_MULTICOL) == 0) {
    record.Format<XjplRecord::FCCHA_1>(s.f.cSoh, s.f.cEtb);
    return s.Send(record, "\t// MultiColumn ", "1 ");
  }
  // A negative count becomes 0, and any count is capped at kMaxColumns.
  const DWORD columns =
      std::min<DWORD>(static_cast<DWORD>(std::max<SHORT>(dm.sMultiColNumber, 0)), kMaxColumns);
  record.Format<XjplRecord::FCCHA>(s.f.cSoh, columns, s.f.cEtb);
  HRESULT hr =
      s.Send(record, "\t// MultiColumn ", CommentValue("%d ", static_cast<INT>(columns)).Text());
  // Adds in 64 bits so two large DWORDs cannot wrap before the clamp. For example, 500 + 30 gives
  // 530, sent with the comment "53.0 mm".
  const DWORD pitch = static_cast<DWORD>(std::min<ULONGLONG>(
      static_cast<ULONGLONG>(dm.dwMultiLabelWidth) + dm.dwMultiGapWidth, kMaxColumnPitch));
  record.Format<XjplRecord::FCCHB>(s.f.cSoh, pitch, s.f.cEtb);
  hr = s.Send(record, "\t// MultiColumn ColWidth ", CommentValue("%.1f mm ", pitch / 10.0).Text());
  return hr;
}

template <XjplRecord id>
HRESULT SendImportedOffset(const ImportSender& s, LONG offset, LPCSTR comment) {
  const char sign = offset < 0 ? '-' : '+';
  // Negating as unsigned keeps LONG_MIN defined, giving 2147483648. An offset of -15 sends '-' and
  // 15.
  const DWORD magnitude = offset < 0 ? 0u - static_cast<DWORD>(offset) : static_cast<DWORD>(offset);
  XjplRecordBuffer record;
  record.Format<id>(s.f.cSoh, sign, magnitude, s.f.cEtb);
  return s.Send(record, comment, CommentValue("%c%d ", sign, magnitude).Text());
}

// The print speed: the product family's module sends the c-type speed unless its stored type
// names another; every other model the DEVMODE's speed. S_FALSE when nothing is sent.
HRESULT SendImportedSpeed(const ImportSender& s, const OEM_OP& op, const XJ_DEVMODE& dm) {
  DWORD speed = dm.dwSpeed;
  if ((op.pTreiberstrukturen->dwDeviceOptionFlags & DEVOPTFLAG_TESSIVO) != 0) {
    PRINTER_OPTIONS options{};
    LPCWSTR printer =
        op.pTreiberPfadDatei != nullptr ? op.pTreiberPfadDatei->szFullPrinterName : nullptr;
    // A readable PrinterOptions record with a nonzero type sends nothing and returns S_FALSE. When
    // the record cannot be read or the type is 0, the c-type speed is sent.
    if (ReadStoredRecord(printer, TEXT("PrinterOptions"), s.pdevobj->hPrinter, options) &&
        options.dwTessivoType != 0)
      return S_FALSE;
    speed = dm.dwSpeed_Tessi_c;
  }
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCAA>(s.f.cSoh, speed, s.f.cEtb);
  return s.Send(record, "\t// Speed ", CommentValue("%d ", speed).Text());
}

HRESULT SendImportedContrast(const ImportSender& s, const OEM_OP& op, const XJ_DEVMODE& dm) {
  // Without a public DEVMODE the colour setting counts as 1, monochrome, so only the plain
  // contrast is sent.
  const SHORT dmColor = s.pdevobj->pPublicDM != nullptr ? s.pdevobj->pPublicDM->dmColor : 1;
  XjplRecordBuffer record;
  if (dmColor == DMCOLOR_COLOR && (op.pDruckDaten->dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0) {
    // The colour contrast's result is dropped; only the plain contrast decides the return value.
    record.Format<XjplRecord::FCAB_2>(s.f.cSoh, dm.dwColorContrast, s.f.cEtb);
    static_cast<void>(
        s.Send(record, "\t// Color Contrast ", CommentValue("%d ", dm.dwColorContrast).Text()));
  }
  record.Format<XjplRecord::FCAB>(s.f.cSoh, dm.dwContrast, s.f.cEtb);
  const HRESULT hr = s.Send(record, "\t// Contrast ", CommentValue("%d ", dm.dwContrast).Text());
  // Any failure code is reported as E_FAIL.
  return FAILED(hr) ? E_FAIL : hr;
}

}  // namespace

std::mutex& AutoImportReaderForTesting() { return TheImportReader().busy; }

void SendCommands_AutoImport(PDEVOBJ pdevobj, POEMPDEV pOemPDev, IPrintOemDriverUni* pUniDrv,
                             LPCSTR pszLine) {
  const OEM_OP* pOp = ImportJobOf(pdevobj);
  // Missing job data, path data or line returns silently, with no trace or log.
  if (pOp == nullptr || pOp->pTreiberPfadDatei == nullptr || pszLine == nullptr) return;
  const ImportJob j{pdevobj, pUniDrv, *pOp, MarkerOf(pszLine)};
  if (j.marker == 0) {
    // A line without a marker is passed on to the unknown-command log.
    SendUnknownCommandLog(pOemPDev, pszLine, kCommandLineSize);
    return;
  }
  WCHAR path[MAX_PATH] = {};
  if (!ImportPathOf(j, path)) return;
  ImportReader& reader = TheImportReader();
  // A second job that finds the reader busy logs and skips the import instead of blocking its own
  // rendering.
  std::unique_lock<std::mutex> hold(reader.busy, std::try_to_lock);
  if (!hold.owns_lock()) {
    LogImport(j, TEXT("the settings reader is busy with another job, not read:"), path);
    return;
  }
  const XmlDocumentCache::Opened opened = reader.files.Open(path);
  // A missing file and one that cannot be parsed are logged with the same reason.
  if (!opened.exists || opened.document == nullptr) {
    LogImport(j, TEXT("the settings file cannot be read:"), path);
    return;
  }
  DebugPrintW(XJ_TRACE_LINE("UNI", "auto_import.cpp", "SendCommands_AutoImport() <$%u> %s \r\n"),
              static_cast<unsigned>(j.marker), path);
  SendImportedSettings(j, *opened.document);
}

HRESULT SendMaterial_AutoImport(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, XJ_DEVMODE* devmode) {
  const OEM_OP* pOp = ImportJobOf(pdevobj);
  // A dwSendParam of 2 or more is rejected with E_INVALIDARG before anything is sent.
  if (devmode == nullptr || pOp == nullptr || pOp->pDruckDaten->dwSendParam >= 2)
    return E_INVALIDARG;
  const ImportSender s{pdevobj, pUniDrv, FramingOfJob(pOp)};
  const DWORD features = pOp->pDruckDaten->dwDocFeatures;
  // Stays E_INVALIDARG when neither the label type nor the material is sent. Otherwise it is the
  // result of the last send.
  HRESULT hr = E_INVALIDARG;
  XjplRecordBuffer record;
  if ((features & DOC_FEATURE_ONLY_CONTINUOUS) == 0) {
    const INT endless = devmode->dwLabelType == kContinuous ? 1 : 0;
    record.Format<XjplRecord::FCDA>(s.f.cSoh, endless, s.f.cEtb);
    hr = s.Send(record, "\t// LabelType ",
                CommentValue(endless != 0 ? "endless %d" : "single %d", endless).Text());
  }
  if ((features & DOC_FEATURE_MATERIAL) != 0) {
    record.Format<XjplRecord::FCDNC>(s.f.cSoh, devmode->dwMaterial, s.f.cEtb);
    hr = s.Send(record, "\t// Material ", CommentValue("%d", devmode->dwMaterial).Text());
  }
  return hr;
}

HRESULT SendLabelSize_AutoImport(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                 XJ_DEVMODE* devmode) {
  const OEM_OP* pOp = ImportJobOf(pdevobj);
  // With no DEVMODE given, the plug-in's private DEVMODE of pdevobj is used.
  if (devmode == nullptr && pdevobj != nullptr) devmode = static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM);
  if (pOp == nullptr || devmode == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "auto_import.cpp",
                              "SendLabelSize_AutoImport() Ende ERROR \r\n"));
    return E_FAIL;
  }
  const XJ_DEVMODE& dm = *devmode;
  const ImportSender s{pdevobj, pUniDrv, FramingOfJob(pOp)};
  // A zero master unit in the fixed data falls back to kDefaultMasterUnit for the label-length
  // conversion.
  const DWORD masterUnit =
      dm.FixedData.wMasterUnit != 0 ? dm.FixedData.wMasterUnit : kDefaultMasterUnit;
  const DWORD docFeatures = pOp->pDruckDaten->dwDocFeatures;
  // Gap, alignment and columns form a chain that stops at the first failure. The offsets, speed
  // and contrast are sent after it whatever the chain returned.
  HRESULT hr = SendImportedGap(s, *pOp, dm, masterUnit);
  if (!FAILED(hr) && (docFeatures & (DOC_FEATURE_ALIGN | DOC_FEATURE_ALIGN_CENTER)) != 0)
    hr = SendImportedAlignment(s, docFeatures, dm);
  if (!FAILED(hr) && (docFeatures & DOC_FEATURE_MULTICOL) != 0) hr = SendImportedColumns(s, dm);
  const DWORD print = pOp->pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_PRINT];
  if ((print & PRINTFLAG_Y_OFFSET) != 0)
    hr = SendImportedOffset<XjplRecord::FCCD>(s, dm.lYOffset, "\t// Y-Offset ");
  if ((print & PRINTFLAG_X_OFFSET) != 0)
    hr = SendImportedOffset<XjplRecord::FCCE>(s, dm.lXOffset, "\t// X-Offset ");
  if ((print & PRINTFLAG_SPEED) != 0) {
    const HRESULT speed = SendImportedSpeed(s, *pOp, dm);
    // S_FALSE means the speed was not sent, so hr keeps the earlier result.
    if (speed != S_FALSE) hr = speed;
  }
  if ((print & PRINTFLAG_CONTRAST) != 0) {
    hr = SendImportedContrast(s, *pOp, dm);
    // A failed contrast returns E_FAIL right away.
    if (FAILED(hr)) return E_FAIL;
  }
  return FAILED(hr) ? E_FAIL : hr;
}
