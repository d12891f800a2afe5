#include "renderer/commands/send_path.h"

#include <iterator>
#include <utility>

#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"

namespace {

// ESC 'C': the printer drops what it received of a compressed transmission; it needs 100 ms.
constexpr BYTE kAbortSequence[] = {0x1B, 0x43};
constexpr DWORD kAbortWaitMs = 100;

bool IsOpen(HANDLE hFile) { return hFile != nullptr && hFile != INVALID_HANDLE_VALUE; }

// The job block of a send, or null (traced) when the device object, the driver interface or the
// block is missing.
OEM_OP* JobOfSend(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pUniDrv == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp",
                              "SendData() pdevobj %p, pUniDrv %p, pOp %p \r\n"),
                static_cast<void*>(pdevobj), static_cast<void*>(pUniDrv), static_cast<void*>(pOp));
  }
  return pUniDrv == nullptr ? nullptr : pOp;
}

// After a failed write (E_FAIL) in compressed transmission the abort sequence follows. The send
// stays failed: the abort write's result when that failed too, else the write's. A memory-card
// job transmits nothing while it runs, so it has nothing to abort.
HRESULT AbortAfterFailedWrite(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const OEM_OP& op,
                              HRESULT hr) {
  const DRUCKDATEN* print = op.pDruckDaten;
  if (hr != E_FAIL || print == nullptr || print->bCompress != 1 || print->bMemCard != 0) return hr;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp",
                            "SendData() write failed, DrvWriteAbortBuf(ESC C) \r\n"));
  BYTE abortSequence[sizeof(kAbortSequence)] = {kAbortSequence[0], kAbortSequence[1]};
  const HRESULT aborted =
      pUniDrv->DrvWriteAbortBuf(pdevobj, abortSequence, sizeof(abortSequence), kAbortWaitMs);
  return FAILED(aborted) ? aborted : hr;
}

// The result of a send, with the abort of a failed one; the job keeps its first failed write.
HRESULT FinishSend(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, HRESULT hr) {
  hr = AbortAfterFailedWrite(pdevobj, pUniDrv, op, hr);
  if (FAILED(hr) && op.hrFailedWrite == S_OK) op.hrFailedWrite = hr;
  return hr;
}

// One spool write; taking fewer bytes than given is a failure.
HRESULT WriteSpool(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const void* pData, DWORD cbData) {
  DWORD written = 0;
  HRESULT hr = pUniDrv->DrvWriteSpoolBuf(pdevobj, const_cast<void*>(pData), cbData, &written);
  if (SUCCEEDED(hr) && written != cbData) hr = E_FAIL;
  if (hr != S_OK) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp",
                              "SendData() DrvWriteSpoolBuf 0x%08x, %lu of %lu bytes \r\n"),
                static_cast<DWORD>(hr), written, cbData);
  }
  return hr;
}

// Writes all bytes to an open copy file; a failure is traced and changes no other write. S_FALSE
// when the file is not open, else the write's result.
HRESULT WriteCopy(HANDLE hFile, const void* pData, DWORD cbData) {
  if (!IsOpen(hFile)) return S_FALSE;
  DWORD written = 0;
  if (WriteFile(hFile, pData, cbData, &written, nullptr) && written == cbData) return S_OK;
  const DWORD error = GetLastError();
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp", "SendData() WriteFile Error = %u \r\n"),
              error);
  return error != ERROR_SUCCESS ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

// The copy files that take the data, by the sender's selection. S_OK when a file took all bytes
// and no write failed; the first failed write's result, or E_FAIL when no file was open.
HRESULT WriteCopyFiles(PDEVOBJ pdevobj, const TREIBER_PFAD_DATEI& files, const void* pData,
                       DWORD cbData, BOOL bColorData, BOOL bAllFiles, CopyFiles selection) {
  const auto* pDevmode = static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM);
  const DWORD bFarbeExtra = pDevmode != nullptr ? pDevmode->bFarbeExtra : 0;
  bool first = true;
  bool second = true;
  switch (selection) {
    case CopyFiles::ColourRule:
      first = !(bFarbeExtra != 0 && bColorData != 0 && bAllFiles != 1);
      second = (bFarbeExtra == 1 && bColorData == 1) || bAllFiles == 1;
      break;
    case CopyFiles::EveryOpen:
      break;
    case CopyFiles::FirstOnly:
      second = false;
      break;
  }
  bool written = false;
  HRESULT result = S_OK;
  for (const auto& [wanted, file] : {std::pair{first, files.hPrnFile}, {second, files.hPrnFile2}}) {
    const HRESULT hr = wanted ? WriteCopy(file, pData, cbData) : S_FALSE;
    if (hr == S_FALSE) continue;
    written = true;
    if (SUCCEEDED(result)) result = hr;
  }
  return written ? result : E_FAIL;
}

}  // namespace

HRESULT SendData(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const void* pData, DWORD cbData,
                 BOOL bColorData, BOOL bAllFiles, CopyFiles selection) {
  if (cbData == 0) {
    DebugPrintW(XJ_TRACE_LINE("UNI", "send_path.cpp", "SendData() nothing to send \r\n"));
    return S_OK;
  }
  OEM_OP* pOp = JobOfSend(pdevobj, pUniDrv);
  if (pOp == nullptr) return E_FAIL;
  if (pData == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "send_path.cpp", "SendData() pData missing for %lu bytes \r\n"),
        cbData);
    return FinishSend(pdevobj, pUniDrv, *pOp, E_FAIL);
  }
  // A memory-card job is only copied, and the copy is what the end of the job sends to the card:
  // there a copy that did not take the data fails the send.
  const bool memCard = pOp->pDruckDaten != nullptr && pOp->pDruckDaten->bMemCard != 0;
  HRESULT hr = memCard ? S_OK : WriteSpool(pdevobj, pUniDrv, pData, cbData);
  const HRESULT copied = pOp->pTreiberPfadDatei != nullptr
                             ? WriteCopyFiles(pdevobj, *pOp->pTreiberPfadDatei, pData, cbData,
                                              bColorData, bAllFiles, selection)
                             : E_FAIL;
  if (memCard) hr = copied;
  return FinishSend(pdevobj, pUniDrv, *pOp, hr);
}

HRESULT SendeKommentar(LPCSTR pszKommentar, LPCSTR pszWert, PDEVOBJ pdevobj,
                       IPrintOemDriverUni* pUniDrv, CopyFiles selection) {
  char line[kCommentLineSize];
  char* end = line;
  HRESULT hr = StringCchCopyExA(line, kCommentLineSize, pszKommentar != nullptr ? pszKommentar : "",
                                &end, nullptr, 0);
  if (hr == S_OK)
    hr = StringCchCatExA(line, kCommentLineSize, pszWert != nullptr ? pszWert : "", &end, nullptr,
                         0);
  if (hr == S_OK) hr = StringCchCatExA(line, kCommentLineSize, "\r\n", &end, nullptr, 0);
  if (hr != S_OK) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp",
                              "SendeKommentar() line longer than %u characters \r\n"),
                static_cast<unsigned>(kCommentLineSize - 1));
    return hr;
  }
  return SendData(pdevobj, pUniDrv, line, static_cast<DWORD>(end - line), FALSE, TRUE, selection);
}

HRESULT SendTimeComment(LPCSTR pszKommentar, const SYSTEMTIME& time, LPCSTR suffix, PDEVOBJ pdevobj,
                        IPrintOemDriverUni* pUniDrv) {
  char value[32] = {};
  StringCchPrintfA(value, std::size(value), "%02u:%02u:%02u,%03u%s", time.wHour, time.wMinute,
                   time.wSecond, time.wMilliseconds, suffix);
  return SendeKommentar(pszKommentar, value, pdevobj, pUniDrv);
}

HRESULT SendRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const XjplRecordBuffer& record,
                   CopyFiles selection) {
  if (record.Fits())
    return SendData(pdevobj, pUniDrv, record.Data(), record.Size(), FALSE, TRUE, selection);
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp",
                            "SendRecord() %S does not fit in %u bytes, not sent \r\n"),
              record.Code(), static_cast<unsigned>(kXjplRecordSize));
  OEM_OP* pOp = JobOfSend(pdevobj, pUniDrv);
  return pOp == nullptr ? E_FAIL : FinishSend(pdevobj, pUniDrv, *pOp, E_FAIL);
}

HRESULT SendRecordAndComment(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                             const XjplRecordBuffer& record, LPCSTR pszKommentar, LPCSTR pszWert,
                             CopyFiles selection) {
  HRESULT hr = SendRecord(pdevobj, pUniDrv, record, selection);
  if (SUCCEEDED(hr) && JobWantsCommentLines(JobBlockOf(pdevobj))) {
    hr = SendeKommentar(pszKommentar, pszWert, pdevobj, pUniDrv, selection);
  }
  return hr;
}

HRESULT JobStepResult(const OEM_OP* pOp, HRESULT hr) {
  if (pOp == nullptr || pOp->hrFailedWrite == S_OK || FAILED(hr)) return hr;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "send_path.cpp",
                            "job step: a write of the job failed, 0x%08x \r\n"),
              static_cast<DWORD>(pOp->hrFailedWrite));
  return pOp->hrFailedWrite;
}

bool JobWantsCommentLines(const OEM_OP* pOp) {
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr) return false;
  const PRN_INTERFACE& iface = pOp->pTreiberstrukturen->Interface;
  return CommentLinesWanted(iface.dwPrnFileComment, iface.bEnableBackup);
}
