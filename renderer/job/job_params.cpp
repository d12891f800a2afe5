/*
 * Runs the job-start part of a job. First it builds an eight-character job name from the spooler's
 * JOB_INFO_2 document name and stores that name, the document name and the page count in the job
 * block. With bNameOnly the function stops there. Otherwise it sends the user-defined start/stop
 * record, then the multi-page, clear-memory and job-name records, each followed by its comment
 * line. It ends with the device parameters and the POST_DEVICE section. hr keeps the first failed
 * record, and a missing print data block stops the sends after the start/stop record.
 */
#include "renderer/job/job_params.h"

#include <iterator>

#include "renderer/commands/device_params.h"
#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/prefix_suffix_file.h"
#include "renderer/commands/send_path.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/library/trace_output.h"

namespace {

// Name buffers hold this many characters plus a terminator.
constexpr size_t kJobNameChars = 8;
// "SendJobName": 0 the document name's last characters, 1 its first, 2 or more no job name.
constexpr DWORD kJobNameFirstChars = 1;
// Values of 2 or more skip both the name lookup and the job-name record, so every test compares
// with "< kNoJobName".
constexpr DWORD kNoJobName = 2;

struct StatusWord {
  DWORD bit;
  LPCWSTR word;
};
// Each word ends with a blank, so words for several set bits come out separated in the log line.
constexpr StatusWord kStatusWords[] = {
    {JOB_STATUS_PAUSED, TEXT("PAUSED ")},
    {JOB_STATUS_ERROR, TEXT("ERROR ")},
    {JOB_STATUS_DELETING, TEXT("DELETING ")},
    {JOB_STATUS_SPOOLING, TEXT("SPOOLING ")},
    {JOB_STATUS_PRINTING, TEXT("PRINTING ")},
    {JOB_STATUS_OFFLINE, TEXT("OFFLINE ")},
    {JOB_STATUS_PAPEROUT, TEXT("PAPEROUT ")},
    {JOB_STATUS_PRINTED, TEXT("PRINTED ")},
    {JOB_STATUS_DELETED, TEXT("DELETED ")},
    {JOB_STATUS_BLOCKED_DEVQ, TEXT("BLOCKED_DEVQ ")},
    {JOB_STATUS_USER_INTERVENTION, TEXT("USER_INTERVENTION ")},
    {JOB_STATUS_RESTART, TEXT("RESTART ")},
};

// JOB_INFO_2 of the job in a heap block, the size asked first with a 4-byte buffer; null when the
// spooler cannot give it.
HeapBlock<JOB_INFO_2W> ReadJobInfo(HANDLE hPrinter, DWORD jobId) {
  // The first call uses a 4-byte buffer only to learn the needed size. A call that succeeds, or a
  // size smaller than the structure, is treated as an error because no full JOB_INFO_2 can follow.
  BYTE probe[4] = {};
  DWORD needed = 0;
  if (GetJobW(hPrinter, jobId, 2, probe, sizeof(probe), &needed) || needed < sizeof(JOB_INFO_2W)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_params.cpp", "SendParam() GetJobW(%lu) ERROR %lu \r\n"),
        jobId, GetLastError());
    return nullptr;
  }
  // The structure and the strings it points to share this one zeroed block of the reported size.
  HeapBlock<JOB_INFO_2W> info(
      static_cast<JOB_INFO_2W*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, needed)));
  if (info == nullptr ||
      !GetJobW(hPrinter, jobId, 2, reinterpret_cast<LPBYTE>(info.get()), needed, &needed)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_params.cpp", "SendParam() GetJobW(%lu) ERROR %lu \r\n"),
        jobId, GetLastError());
    return nullptr;
  }
  return info;
}

void LogJobInfo(CLogFile& log, const JOB_INFO_2W& info, LPCWSTR document) {
  log.Write(TEXT("[JOB_INFO_2]\r\nDocument Name: %s"), document);
  WCHAR status[200] = {};
  // Bits with no word in the table appear only in the hexadecimal value.
  StringCchPrintfW(status, std::size(status), TEXT("Print Status: 0x%x "), info.Status);
  for (const StatusWord& word : kStatusWords) {
    if ((info.Status & word.bit) != 0) StringCchCatW(status, std::size(status), word.word);
  }
  log.Write(TEXT("%s"), status);
  log.Write(TEXT("Size: %d Bytes"), info.Size);
  log.Write(TEXT("JobId: %d "), info.JobId);
}

// The job name of a document name: cut at its last '.', its first or last eight characters, with
// blanks, '[', tabs and '-' written as '_', and no framing character or control byte.
void MakeJobName(LPCWSTR document, DWORD sendJobName, XjplFraming f,
                 WCHAR (&wide)[kJobNameChars + 1]) {
  WCHAR name[MAX_PATH] = {};
  StringCchCopyW(name, MAX_PATH, document);
  if (LPWSTR dot = StrRChrW(name, nullptr, u'.')) *dot = 0;
  const size_t length = static_cast<size_t>(lstrlenW(name));
  // For example, "My Report.pdf" becomes "My Report" (9 characters). With mode 0 the start is 9 -
  // 8 = 1, giving "y_Report"; with mode 1 it gives "My_Repor". A name of eight or fewer characters
  // is taken whole.
  const size_t start =
      sendJobName == kJobNameFirstChars || length <= kJobNameChars ? 0 : length - kJobNameChars;
  StringCchCopyNW(wide, kJobNameChars + 1, name + start, kJobNameChars);
  // The loop also visits the terminator and padding slots; zeros match none of the replaced
  // characters.
  for (WCHAR& c : wide) {
    if (c == u' ' || c == u'[' || c == u'\t' || c == u'-') c = u'_';
  }
  NeutraliseRecordText(wide, f);
}

// Determines the job name from the spooler's job into jobName and keeps it, the document name and
// the page count in the job block; without a job id the name stays as it is.
void DetermineJobName(POEMPDEV pOemPDev, HANDLE hPrinter, char (&jobName)[kJobNameChars + 1]) {
  OEM_OP& op = *pOemPDev->pOp;
  CLogFile* log = JobLogOf(&op);
  // Without a job id, jobName keeps the caller's default, and the job block's names and page count
  // stay unchanged.
  if (pOemPDev->dwJobId == 0) {
    if (log != nullptr) log->Write(TEXT("[JOB_INFO_2]\r\nJob-ID = 0"));
    return;
  }
  WCHAR document[MAX_PATH] = {};
  // When the job info cannot be read, document stays empty and the job name ends up empty too,
  // which later suppresses the job-name record.
  if (const auto info = ReadJobInfo(hPrinter, pOemPDev->dwJobId)) {
    if (info->pDocument != nullptr) StringCchCopyW(document, MAX_PATH, info->pDocument);
    if (op.pTreiberPfadDatei != nullptr) {
      StringCchCopyW(op.pTreiberPfadDatei->wcDocumentName, MAX_PATH, document);
      op.pTreiberPfadDatei->dwTotalPages = info->TotalPages;
    }
    if (log != nullptr && document[0] != 0) LogJobInfo(*log, *info, document);
  }
  const XjplFraming f = FramingOfJob(&op);
  WCHAR wide[kJobNameChars + 1] = {};
  MakeJobName(document, op.pTreiberstrukturen->Interface.dwSendJobName, f, wide);
  // In a multi-byte code page, eight wide characters may need more bytes than the buffer holds.
  // The conversion then fails, and the name is emptied rather than cut.
  if (WideCharToMultiByte(CP_ACP, 0, wide, -1, jobName, sizeof(jobName), nullptr, nullptr) == 0)
    jobName[0] = 0;
  // The narrow form is neutralised again because its bytes come from the code-page conversion, not
  // from the wide characters already checked.
  NeutraliseRecordText(jobName, f);
  if (op.pDruckDaten != nullptr) {
    StringCchCopyW(op.pDruckDaten->wcKurzName, kJobNameChars + 1, wide);
    StringCchCopyA(op.pDruckDaten->szJobName, kJobNameChars + 1, jobName);
  }
}

// Sends a record of the job start with its comment line (text and value); the job's comment switch.
HRESULT SendJobRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XjplRecordBuffer& record,
                      LPCSTR comment, LPCSTR value) {
  return SendRecordAndComment(pdevobj, pUniDrv, record, comment, value, CopyFiles::EveryOpen);
}

// A record whose comment line repeats the record's own text.
HRESULT SendEchoedRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                         const XjplRecordBuffer& record, LPCSTR comment) {
  char text[kXjplRecordSize] = {};
  // The record's bytes are copied by their size into a zeroed buffer, so the comment value is a
  // terminated string.
  StringCchCopyNA(text, kXjplRecordSize, record.Data(), record.Size());
  return SendJobRecord(pdevobj, pUniDrv, record, comment, text);
}

// The records behind the job name: multi-page start, print memory, job name; hr keeps the first
// failure.
void SendJobStartRecords(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op,
                         const char* jobName, HRESULT& hr) {
  const PRN_INTERFACE& iface = op.pTreiberstrukturen->Interface;
  const DWORD* features = op.pTreiberstrukturen->SuppFeatures.dwFeature;
  const DRUCKDATEN& print = *op.pDruckDaten;
  const XjplFraming f = FramingOfJob(&op);
  const bool jobGroupOn = GroupOn(iface.dwDlgEnable, kDlgEnableFirstGroup);
  XjplRecordBuffer record;
  // This record is sent only for a multi-page job with dwSendParam 0, the case in which
  // SendDeviceStart sends nothing.
  if (print.bMultiPage == 1 && print.dwSendParam == 0) {
    record.Format<XjplRecord::FBF>(f.cSoh, f.cEtb);
    KeepFirstFailure(hr, SendEchoedRecord(pdevobj, pUniDrv, record, "\t\t\t\t// MultiPage "));
  }
  if (jobGroupOn && iface.dwClearPrintMemory != 0 && print.dwSendParam == 0) {
    record.Format<XjplRecord::FGA>(f.cSoh, f.cEtb);
    KeepFirstFailure(hr, SendEchoedRecord(pdevobj, pUniDrv, record, "\t// delete print memory "));
  }
  // Unlike the two records above, the job name is also sent when dwSendParam is 1. The record also
  // needs an interface that supports job names and a non-empty name.
  if (jobGroupOn && iface.dwSendJobName < kNoJobName && features[FEATURE_FENWOLD] == 0 &&
      (features[FEATURE_INTERFACE] & INTERFACEFLAG_JOBNAME) != 0 && jobName[0] != 0 &&
      print.dwSendParam < 2) {
    char name[kJobNameChars + 1] = {};
    StringCchCopyA(name, std::size(name), jobName);
    NeutraliseRecordText(name, f);
    record.Format<XjplRecord::FBE>(f.cSoh, static_cast<const char*>(name), f.cEtb);
    // The value has two extra characters: one for the trailing blank and one for the terminator.
    char value[kJobNameChars + 2] = {};
    StringCchPrintfA(value, std::size(value), "%s ", name);
    KeepFirstFailure(hr, SendJobRecord(pdevobj, pUniDrv, record, "\t// Job name ", value));
  }
}

// The device parameters and the "[POST_DEVICE]" section of a job that sends its parameters.
void SendDeviceStart(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op) {
  // Device parameters go only to a single-page job with dwSendParam 0.
  if (op.pDruckDaten->bMultiPage != 0 || op.pDruckDaten->dwSendParam != 0) return;
  if (!SendPrinterParam(pdevobj, pUniDrv, nullptr, nullptr)) {
    // A failure here is only logged; it does not change SendParam's result, and the POST_DEVICE
    // section is skipped.
    if (CLogFile* log = JobLogOf(&op)) log->Write(TEXT("\r\n SendPrinterParam Error \r\n"));
    return;
  }
  if (PrePostCommandsWanted(&op))
    static_cast<void>(ReadPrePostCommands(pdevobj, pUniDrv, kSectionPostDevice));
}

}  // namespace

HRESULT SendParam(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, BOOL bNameOnly) {
  auto* pOemPDev = pdevobj != nullptr ? static_cast<POEMPDEV>(pdevobj->pdevOEM) : nullptr;
  if (pOemPDev == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_params.cpp", "SendParam() pOemPDev missing \r\n"));
    // A missing PDEV returns S_FALSE, while a missing job or settings block below returns E_FAIL.
    return S_FALSE;
  }
  const OEM_OP* pOp = pOemPDev->pOp;
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_params.cpp",
                              "SendParam() pTreiberstrukturen missing \r\n"));
    return E_FAIL;
  }
  const PRN_INTERFACE& iface = pOp->pTreiberstrukturen->Interface;
  // The eight-underscore default stays when there is no job id. When names are switched off, it
  // stays unused.
  char jobName[kJobNameChars + 1] = "________";
  if (iface.dwSendJobName < kNoJobName) DetermineJobName(pOemPDev, pdevobj->hPrinter, jobName);
  // A name-only call stores the name and sends nothing.
  if (bNameOnly) return S_OK;

  HRESULT hr = S_OK;
  const XjplFraming f = FramingOfJob(pOp);
  // These are the same conditions that ResetOwnFraming checks at END_JOB, so framing set here is
  // reset there.
  if (GroupOn(iface.dwDlgEnable, kDlgEnableFirstGroup) &&
      (pOp->pTreiberstrukturen->SuppFeatures.dwFeature[FEATURE_INTERFACE] &
       INTERFACEFLAG_USERDEF_SOHETB) != 0 &&
      iface.dwEtbSohAutomatik == 1) {
    XjplRecordBuffer record;
    record.Format<XjplRecord::XJPLStartStop>(static_cast<BYTE>(f.cSoh), static_cast<BYTE>(f.cEtb));
    hr = SendEchoedRecord(pdevobj, pUniDrv, record, "\t\t\t// Userdefined Start/Stop ");
  }
  if (pOp->pDruckDaten == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_params.cpp", "SendParam() pDruckDaten missing \r\n"));
    // The start/stop record may already have been sent, and its result is returned.
    return hr;
  }
  SendJobStartRecords(pdevobj, pUniDrv, *pOp, jobName, hr);
  SendDeviceStart(pdevobj, pUniDrv, *pOp);
  return hr;
}
