/*
 * Runs END_JOB for one PDEVOBJ. While a service interface is present, it sends a timestamped
 * END_JOB comment and resets the printer's own start/stop framing; then it closes both copy files.
 * With the settings block present, it resends the parts of a two-printer colour job, backs the job
 * up and writes the closing log lines. A memory-card job is then transferred. Finally the log is
 * closed, the result is settled through JobStepResult and the job block is freed. Steps share one
 * HRESULT and carry on after earlier failures.
 */
#include "renderer/job/end_of_job.h"

#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/print_data_copy.h"
#include "renderer/commands/send_path.h"
#include "renderer/job/end_of_job_internal.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// Holds the black printer's name field in characters. All three split buffers use this size, and
// each copy takes at most one less, so every buffer ends terminated even when a devmode field is
// full.
constexpr size_t kSplitPrinterChars = std::size(XJ_DEVMODE{}.szFarbeExtraDruckerSW);

// Null and INVALID_HANDLE_VALUE both mean no file is open.
bool IsOpen(HANDLE hFile) { return hFile != nullptr && hFile != INVALID_HANDLE_VALUE; }

// The blocks whose absence makes END_JOB fail.
bool JobBlockComplete(const OEM_OP& op) {
  return op.pKVBBBuffer != nullptr && op.pTreiberstrukturen != nullptr &&
         op.pDruckDaten != nullptr && op.pDocDaten != nullptr && op.pBildanteile != nullptr;
}

HRESULT SendEndJobComment(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return SendTimeComment("\t// END_JOB ", now, "", pdevobj, pUniDrv);
}

// The printer's own framing characters go back to its defaults when the job set them up.
void ResetOwnFraming(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op, HRESULT& hr) {
  // The conditions match those under which SendParam sends the XJPLStartStop record at job start,
  // so only a job that set its own framing gets the reset.
  if (op.pTreiberstrukturen == nullptr) return;
  const TREIBERSTRUKTUREN& settings = *op.pTreiberstrukturen;
  if (!GroupOn(settings.Interface.dwDlgEnable, kDlgEnableFirstGroup) ||
      (settings.SuppFeatures.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_USERDEF_SOHETB) == 0 ||
      settings.Interface.dwEtbSohAutomatik != 1) {
    return;
  }
  const char* reset = XjplEntryOf(XjplRecord::XJPLStartStop_Reset).format;
  HRESULT sent =
      SendData(pdevobj, pUniDrv, reset, static_cast<DWORD>(lstrlenA(reset)), FALSE, TRUE);
  // The comment line follows only a reset that was written successfully.
  if (SUCCEEDED(sent) && JobWantsCommentLines(&op)) {
    sent = SendeKommentar("\t\t\t// Userdefined Start/Stop ", "Reset", pdevobj, pUniDrv);
  }
  KeepFirstFailure(hr, sent);
}

// Both copy files are closed before anything reads, moves or deletes them.
void CloseCopyFiles(OEM_OP& op) {
  if (op.pTreiberPfadDatei == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "end_of_job.cpp", "EndJob() pTreiberPfadDatei missing \r\n"));
    return;
  }
  // Both handles end as INVALID_HANDLE_VALUE even when already closed, so a repeated call closes
  // nothing twice.
  for (HANDLE* file : {&op.pTreiberPfadDatei->hPrnFile, &op.pTreiberPfadDatei->hPrnFile2}) {
    if (IsOpen(*file)) CloseHandle(*file);
    *file = INVALID_HANDLE_VALUE;
  }
}

// A colour job split between two printers: each part's copy goes to its printer as a job of its
// own, unless that printer is the "do not print" choice.
void ResendColourSplit(PDEVOBJ pdevobj, const OEM_OP& op) {
  const auto* pDevmode = static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
  if (op.pDruckDaten == nullptr ||
      (op.pDruckDaten->dwDocFeatures & DOC_FEATURE_COLOR2PRINTERS) == 0 || pDevmode == nullptr ||
      pDevmode->bFarbeExtra != 1 || op.pTreiberPfadDatei == nullptr) {
    return;
  }
  WCHAR skip[kSplitPrinterChars];
  // The "do not print" text is copied with the same limit as the printer names, so the comparison
  // below works on two bounded strings of equal capacity.
  StringCchCopyNW(skip, kSplitPrinterChars, pDevmode->szTextNichtDrucken, kSplitPrinterChars - 1);
  const struct {
    LPCWSTR ending;
    const WCHAR* printer;
  } parts[] = {{kBlackCopyEnding, pDevmode->szFarbeExtraDruckerSW},
               {kColourCopyEnding, pDevmode->szFarbeExtraDruckerCol}};
  for (const auto& part : parts) {
    WCHAR printer[kSplitPrinterChars];
    StringCchCopyNW(printer, kSplitPrinterChars, part.printer, kSplitPrinterChars - 1);
    if (lstrcmpW(printer, skip) == 0) continue;
    WCHAR path[MAX_PATH];
    // The part's file is the job's copy file name plus the part's ending. A name that does not fit
    // in MAX_PATH is traced and only that part is skipped.
    if (FAILED(StringCchCopyW(path, MAX_PATH, op.pTreiberPfadDatei->wcPrnFileName)) ||
        FAILED(StringCchCatW(path, MAX_PATH, part.ending))) {
      DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "end_of_job.cpp",
                                "EndJob() name of the %s part too long \r\n"),
                  part.ending);
      continue;
    }
    SendPrnFileToPrinter(static_cast<POEMPDEV>(pdevobj->pdevOEM), path, printer);
  }
}

// The job log's closing lines.
void WriteLogEnd(PDEVOBJ pdevobj, OEM_OP& op) {
  if (op.pTreiberstrukturen == nullptr || op.pTreiberPfadDatei == nullptr ||
      op.pTreiberstrukturen->Interface.bLogFileEnable != 1) {
    return;
  }
  CLogFile& log = op.pTreiberPfadDatei->LogFile;
  log.WritePublicDevMode(pdevobj->pPublicDM);
  log.Write(TEXT("\r\n [END_JOB]"));
  log.Write(TEXT("Pages: %d"),
            op.pDruckDaten != nullptr ? static_cast<INT>(op.pDruckDaten->dwPages) : 0);
}

}  // namespace

HRESULT EndJob(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "end_of_job.cpp", "EndJob() pOp missing \r\n"));
    return E_FAIL;
  }
  OEM_OP& op = *pOp;
  // Completeness is read before any step runs, because the block is released before the return.
  const bool complete = JobBlockComplete(op);
  HRESULT hr = S_OK;
  // Without pUniDrv nothing goes to the spool, but the file, backup and log steps below still run.
  if (pUniDrv != nullptr && JobWantsCommentLines(&op)) hr = SendEndJobComment(pdevobj, pUniDrv);
  if (pUniDrv != nullptr) ResetOwnFraming(pdevobj, pUniDrv, op, hr);
  CloseCopyFiles(op);
  if (op.pTreiberstrukturen == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "end_of_job.cpp", "EndJob() pTreiberstrukturen missing \r\n"));
  } else {
    op.pTreiberstrukturen->dwScanCounter = 1;
    // BackUpJob reads the settings block without checking it, so it is called only in this branch.
    ResendColourSplit(pdevobj, op);
    BackUpJob(pdevobj, op);
    WriteLogEnd(pdevobj, op);
  }
  if (op.pDruckDaten != nullptr && op.pDruckDaten->bMemCard == 1)
    TransferMemoryCard(pdevobj, pUniDrv, op, hr);
  // The log closes only after WriteLogEnd and the memory-card transfer, both of which may write to
  // it.
  if (op.pTreiberPfadDatei != nullptr) op.pTreiberPfadDatei->LogFile.Close();
  hr = JobStepResult(&op, hr);
  ReleaseJobBlock(static_cast<POEMPDEV>(pdevobj->pdevOEM));
  // A job block with a missing part returns E_FAIL even though every step was attempted.
  return complete ? hr : E_FAIL;
}

bool JobStillOpen(const OEMPDEV* pOemPDev) {
  return pOemPDev != nullptr && pOemPDev->pOp != nullptr &&
         pOemPDev->pOp->pTreiberstrukturen != nullptr;
}
