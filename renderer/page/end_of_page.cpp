#include "renderer/page/end_of_page.h"

#include <algorithm>
#include <cstring>

#include "renderer/commands/document_commands.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/prefix_suffix_file.h"
#include "renderer/commands/print_data_copy.h"
#include "renderer/commands/send_path.h"
#include "renderer/page/band_images.h"
#include "renderer/page/object_list.h"
#include "renderer/page/page_image_output.h"
#include "renderer/page/printer_objects.h"
#include "renderer/page/special_commands.h"
#include "renderer/page/text_buffers.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"

namespace {

// Settings put right for the rest of the job when out of range: the largest value and the one
// that replaces a larger.
constexpr DWORD kMaxExternalFile = 2;
constexpr WORD kMaxDruckmodus = 2;
constexpr WORD kDefaultDruckmodus = 1;
constexpr WORD kMaxGrafikFilter = 6;
constexpr WORD kDefaultGrafikFilter = 2;
// "SendJobName" and dwSendParam from 2 on: no job name, no parameters of the page.
constexpr DWORD kNoJobName = 2;
constexpr DWORD kNoPageParams = 2;
// Continuous material in the private DEVMODE's dwLabelType.
constexpr DWORD kContinuousLabel = 1;
// A path of this many characters or more is not named in the comment line.
constexpr size_t kMaxCommentedPath = 80;
// wKopienProSeite holds the copies of the first pages; the record holds five digits.
constexpr DWORD kMaxPageCopies = 99999;

void TraceError(LPCSTR what) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "end_of_page.cpp", "EndPage() %S \r\n"), what);
}

void Trace(LPCSTR what) {
  DebugPrintW(XJ_TRACE_LINE("UNI", "end_of_page.cpp", "EndPage() %S \r\n"), what);
}

void WriteLog(const OEM_OP& op, LPCWSTR line) {
  if (CLogFile* log = JobLogOf(&op)) log->Write(TEXT("%s"), line);
}

// The job block with every part END_PAGE needs and its page-image heap; null, after the log and
// trace lines, without one.
OEM_OP* PageBlocksOf(PDEVOBJ pdevobj) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr) {
    TraceError("pOp = NULL");
    return nullptr;
  }
  if (pOp->pDruckDaten == nullptr || pOp->pBildverarbeitung == nullptr ||
      pOp->pTreiberstrukturen == nullptr || pOp->pTreiberPfadDatei == nullptr) {
    WriteLog(*pOp, TEXT("\r\n [END_PAGE] ERROR Strukturen = NULL"));
    TraceError("Strukturen = NULL");
    return nullptr;
  }
  if (pOp->hBufferHeap == nullptr) {
    WriteLog(*pOp, TEXT("\r\n [END_PAGE] ERROR pOemPDev->pOp->hBufferHeap = 0"));
    TraceError("hBufferHeap = 0");
    return nullptr;
  }
  return pOp;
}

// A comment line that goes out only while the job wants comment lines.
void SendComment(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, LPCSTR text, LPCSTR value) {
  if (JobWantsCommentLines(JobBlockOf(pdevobj)))
    static_cast<void>(SendeKommentar(text, value, pdevobj, pUniDrv));
}

void SendTimeCommentIfWanted(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, LPCSTR text,
                             LPCSTR suffix) {
  if (!JobWantsCommentLines(JobBlockOf(pdevobj))) return;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  static_cast<void>(SendTimeComment(text, now, suffix, pdevobj, pUniDrv));
}

// The rotated layout, with its comment appended to the record.
void SendRotateCommand(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op) {
  if (op.pDocDaten == nullptr || op.pDocDaten->bRotateCommand != 1) return;
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FCDN_1>(f.cSoh, f.cEtb);
  if (JobWantsCommentLines(&op)) record.Append("\t// !rotate \r\n \r\n");
  static_cast<void>(SendRecord(pdevobj, pUniDrv, record));
}

// A page on the quality path needs its image's size; false (after the log and trace lines)
// without it.
bool QualityPageHasSize(const OEM_OP& op) {
  if ((op.pDruckDaten->dwDocFeatures & DOC_FEATURE_QUALITY) == 0) return true;
  const BITMAPINFOHEADER& header = op.pBildverarbeitung->bmInfoHeader;
  if (header.biHeight != 0 && header.biWidth != 0) return true;
  WriteLog(op, TEXT("\r\n [END_PAGE] ERROR bmInfoHeader.biHeight or bmInfoHeader.biWidth = 0"));
  TraceError("bmInfoHeader.biHeight or bmInfoHeader.biWidth = 0");
  return false;
}

void CorrectSettings(OEM_OP& op, XJ_DEVMODE* dm) {
  DWORD& externalFile = op.pTreiberstrukturen->Interface.dwExternalFile;
  if (externalFile > kMaxExternalFile) externalFile = 0;
  if (dm == nullptr) return;
  if (dm->wDruckmodus > kMaxDruckmodus) dm->wDruckmodus = kDefaultDruckmodus;
  if (dm->wGrafikFilter > kMaxGrafikFilter) dm->wGrafikFilter = kDefaultGrafikFilter;
}

// The external data file between its comment lines.
void SendExternalData(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op) {
  const PRN_INTERFACE& iface = op.pTreiberstrukturen->Interface;
  if (!GroupOn(iface.dwDlgEnable, kDlgEnableSecondGroup) || iface.dwExternalFile == 0) return;
  char path[kMaxCommentedPath] = {};
  if (lstrlenW(iface.szExternalFilePath) < static_cast<INT>(kMaxCommentedPath)) {
    WideCharToMultiByte(CP_ACP, 0, iface.szExternalFilePath, -1, path, kMaxCommentedPath, nullptr,
                        nullptr);
  }
  SendComment(pdevobj, pUniDrv, "\r\n\t// external Data Start: \r\n", path);
  if (!SendFileContentToPrinter(pdevobj, pUniDrv)) Trace("external data file not sent");
  SendComment(pdevobj, pUniDrv, "\t// external Data End\r\n", "");
}

// The texts still pending in the text path become objects of the page.
void FinishPendingTexts(PDEVOBJ pdevobj, const OEM_OP& op) {
  const KVBB_BUFFER* kvbb = op.pKVBBBuffer;
  if (kvbb == nullptr) return;
  auto* pOemPDev = static_cast<POEMPDEV>(pdevobj->pdevOEM);
  auto* dm = static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM);
  if (kvbb->dwBarcodeSize != 0) CheckBarcodeBuffer(pOemPDev, dm);
  if (kvbb->dwVektorSize != 0) CheckBuffer_VectorBitmap(pOemPDev, dm, kVectorSlot);
  if (kvbb->dwBitmapSize != 0) CheckBuffer_VectorBitmap(pOemPDev, dm, kDeviceSlot);
}

// The partner module's job name and copies; the result of the last record sent.
HRESULT SendPartnerModuleRecords(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op,
                                 HRESULT hr) {
  const PRN_INTERFACE& iface = op.pTreiberstrukturen->Interface;
  const DRUCKDATEN& print = *op.pDruckDaten;
  const DWORD interfaceFeatures = op.pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_INTERFACE];
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  if (GroupOn(iface.dwDlgEnable, kDlgEnableFirstGroup) && iface.dwSendJobName < kNoJobName &&
      (interfaceFeatures & INTERFACEFLAG_FW_JOBNAME) != 0 && print.szJobName[0] != '\0' &&
      print.dwSendParam < kNoPageParams) {
    record.Format<XjplRecord::FBE_8>(f.cSoh, print.szJobName, f.cEtb);
    hr = SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Job name", "");
  }
  if (SUCCEEDED(hr) && print.dwSendParam < kNoPageParams) {
    record.Format<XjplRecord::FBBA>(f.cSoh, print.dwCopies, f.cEtb);
    hr = SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Copies ", "");
  }
  return hr;
}

// One empty field that carries the label length in millimetres.
HRESULT SendLengthField(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op,
                        DWORD lengthMm) {
  const DWORD fields = op.pDruckDaten->dwFields;
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::A_LengthField>(f.cSoh, fields, lengthMm, f.cEtb, f.cSoh, fields,
                                           f.cEtb);
  return SendRecordAndComment(pdevobj, pUniDrv, record, "\t// ",
                              CommentValue("Fields %d, LabelLength %d", fields, lengthMm).Text());
}

// On continuous material the page carries its length in an empty field, and has two fields at
// least; the result of the last pair sent.
HRESULT SendContinuousLength(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op,
                             const XJ_DEVMODE& dm, HRESULT hr) {
  DWORD masterUnit = dm.FixedData.wMasterUnit;
  if (masterUnit == 0) {
    Trace("wMasterUnit = 0, 300 taken");
    masterUnit = kDefaultMasterUnit;
  }
  // Tenths of a millimetre per dot, rounded half up to whole millimetres.
  const LONGLONG tenths = static_cast<LONGLONG>(op.pDruckDaten->dwLabelLength) * 254;
  const LONGLONG perMm = static_cast<LONGLONG>(masterUnit) * 10;
  const auto lengthMm = static_cast<DWORD>((2 * tenths + perMm) / (2 * perMm));
  DWORD& fields = op.pDruckDaten->dwFields;
  fields += 1;
  hr = SendLengthField(pdevobj, pUniDrv, op, lengthMm);
  if (hr == S_OK && fields == 1) {
    fields = 2;
    hr = SendLengthField(pdevobj, pUniDrv, op, lengthMm);
  }
  return hr;
}

// The page's records that follow its objects: the partner module's, or the continuous label's
// length, then the collected commands. Skipped from the first failure on.
HRESULT SendPageRecords(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, HRESULT hr) {
  const SUPP_FEATURES& features = op.pTreiberstrukturen->SuppFeatures;
  const auto* dm = static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
  if (features.dwFeature[FEATURE_FENWOLD] != 0) {
    hr = SendPartnerModuleRecords(pdevobj, pUniDrv, op, hr);
  } else if (dm != nullptr && dm->dwLabelType == kContinuousLabel &&
             (features.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_CONTLABEL) != 0) {
    hr = SendContinuousLength(pdevobj, pUniDrv, op, *dm, hr);
  }
  if (hr != S_OK) return hr;
  const KVBB_BUFFER* kvbb = op.pKVBBBuffer;
  if (kvbb != nullptr && (kvbb->nCommands != 0 || (kvbb->szKommandoZeichen != nullptr &&
                                                   kvbb->szKommandoZeichen[0] != '\0'))) {
    hr = SendCommands(pdevobj, pUniDrv);
  }
  return hr;
}

// The page's field count in its protocol: E_FAIL when a record could not be formatted.
HRESULT SendFieldCount(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op, HRESULT hr) {
  const DRUCKDATEN& print = *op.pDruckDaten;
  const XjplFraming f = FramingOfJob(&op);
  const CommentValue fields("%d", print.dwFields);
  XjplRecordBuffer record;
  if (op.pTreiberstrukturen->Interface.bExtendedProtocol != 1) {
    record.Format<XjplRecord::FBA>(f.cSoh, print.dwFields, f.cEtb);
    if (!record.Fits()) return E_FAIL;
    static_cast<void>(
        SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Objects(Fields) ", fields.Text()));
    return hr;
  }
  record.Format<XjplRecord::FBAA>(f.cSoh, print.dwFields, f.cEtb);
  if (!record.Fits()) return E_FAIL;
  static_cast<void>(SendRecord(pdevobj, pUniDrv, record, CopyFiles::FirstOnly));
  const auto* dm = static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
  const bool split = dm != nullptr && dm->bFarbeExtra == 1;
  if (split) {
    record.Format<XjplRecord::FBAA>(f.cSoh, print.dwColorFields, f.cEtb);
    if (!record.Fits()) return E_FAIL;
    static_cast<void>(SendData(pdevobj, pUniDrv, record.Data(), record.Size(), TRUE, FALSE));
  }
  if (split) {
    SendComment(pdevobj, pUniDrv, " ", "");
  } else {
    SendComment(pdevobj, pUniDrv, "\t\t\t\t// Objects(Fields) ", fields.Text());
  }
  return hr;
}

// The copies of a page of a multi-page job: its entry of the DEVMODE's table, 1 for a page
// outside the table (none before the first START_PAGE, none beyond the tenth) or without a
// private DEVMODE.
DWORD CopiesOfPage(const DRUCKDATEN& print, const XJ_DEVMODE* dm) {
  constexpr DWORD kTablePages = sizeof(XJ_DEVMODE::wKopienProSeite) / sizeof(WORD);
  if (dm == nullptr || print.dwPage < 1 || print.dwPage > kTablePages) return 1;
  return std::min<DWORD>(dm->wKopienProSeite[print.dwPage - 1], kMaxPageCopies);
}

// The print start of a single-page job, or the copies of this page in a multi-page one (whose
// print start END_DOC sends).
void SendPrintStartOrCopies(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op) {
  const DRUCKDATEN& print = *op.pDruckDaten;
  if (print.bMultiPage == 0) {
    static_cast<void>(SendStartPrint(pdevobj, pUniDrv));
    return;
  }
  const DWORD copies = CopiesOfPage(print, static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM));
  const XjplFraming f = FramingOfJob(&op);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FBBE>(f.cSoh, copies, f.cEtb);
  static_cast<void>(SendRecordAndComment(pdevobj, pUniDrv, record, "\t// Copies for this page ",
                                         CommentValue("%d", copies).Text()));
}

}  // namespace

HRESULT EndPage(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = PageBlocksOf(pdevobj);
  if (pOp == nullptr) return E_FAIL;
  OEM_OP& op = *pOp;
  auto* dm = static_cast<XJ_DEVMODE*>(pdevobj->pOEMDM);
  HRESULT hr = S_OK;
  SendTimeCommentIfWanted(pdevobj, pUniDrv, "\t// END_PAGE ", " \r\n");
  if (dm != nullptr && std::memcmp(dm->szPassword, DEVMODE_PASSWORT, sizeof(DEVMODE_PASSWORT)) != 0)
    WriteLog(op, TEXT("\r\n [END_PAGE] Achtung, Probleme mit pXJ_Devmode"));
  SendRotateCommand(pdevobj, pUniDrv, op);
  // A page whose image was lost while its bands came in fails, in whichever mode it ends.
  const bool imageLost = PageImageLost(*op.pBildverarbeitung);
  if (!imageLost && !QualityPageHasSize(op)) return hr;
  CorrectSettings(op, dm);

  // A page whose image did not go out whole is not started.
  bool imageSent = true;
  if (imageLost) {
    hr = DropLostPageImage(op);
    imageSent = false;
  } else if (dm != nullptr && PageImageWanted(op, *dm)) {
    hr = SendPageImage(pdevobj, pUniDrv, op, *dm);
    imageSent = hr == S_OK;
  } else {
    Trace("no image processing");
  }
  SendTimeCommentIfWanted(pdevobj, pUniDrv, "\r\n\t// END_BITMAP ", "\r\n");

  SendExternalData(pdevobj, pUniDrv, op);
  DRUCKDATEN& print = *op.pDruckDaten;
  if ((print.dwDocFeatures & DOC_FEATURE_QUALITY) == 0 && print.bCompress == 1)
    hr = SendData(pdevobj, pUniDrv, kCompressedEnd, sizeof(kCompressedEnd), FALSE, FALSE);
  if (op.pTreiberstrukturen->Interface.dwPrePostFix == 0) {
    Trace("no prefix and suffix file");
  } else if (PrePostCommandsWanted(&op)) {
    static_cast<void>(ReadPrePostCommands(pdevobj, pUniDrv, kSectionPostData));
  }
  FinishPendingTexts(pdevobj, op);
  if (hr == S_OK && print.pObjectList != nullptr) hr = SendObjectList(pdevobj, pUniDrv);
  if (hr == S_OK) hr = SendPageRecords(pdevobj, pUniDrv, op, hr);
  hr = SendFieldCount(pdevobj, pUniDrv, op, hr);
  if (PrePostCommandsWanted(&op))
    static_cast<void>(ReadPrePostCommands(pdevobj, pUniDrv, kSectionPrePrintStart));
  if (imageSent) {
    SendPrintStartOrCopies(pdevobj, pUniDrv, op);
  } else {
    TraceError("page image not sent, no print start");
  }
  DeletePrnObject(static_cast<POEMPDEV>(pdevobj->pdevOEM));
  print.dwPages += 1;
  return hr;
}
