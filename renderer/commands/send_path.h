// The send path: every byte of a job goes to the universal driver's spool and, while a print-data
// copy is open, into the copy file or files. In memory-card mode only the copy is written. A
// failed write in compressed transmission is followed by the printer's abort sequence.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "xjpl/xjpl_record.h"

// ESC 'C': ends the raster data of a compressed transmission, and after a failed write in one
// makes the printer drop what it received.
inline constexpr BYTE kCompressedEnd[] = {0x1B, 0x43};

// Which copy files a sender's data goes into.
enum class CopyFiles {
  ColourRule,  // a split job's black data to the first file, its colour data to the second,
               // data for all files to both; without a split everything to the first
  EveryOpen,   // both files whenever they are open
  FirstOnly,   // the first file alone
};

// Sends cbData bytes: the spool write's result, E_FAIL for a missing device object, driver
// interface or job block, a short or missing write counting as E_FAIL. After E_FAIL in compressed
// transmission the abort sequence is written; the send stays failed (with the abort write's result
// when that failed too). In memory-card mode nothing is spooled and the copy is the only
// destination: the result is the first failed copy write's, E_FAIL when no copy took the data.
// Otherwise copy-file errors are traced only. The job block keeps its first failed write for
// JobStepResult. bColorData marks data of a split job's colour part, bAllFiles data for every copy
// file.
[[nodiscard]] HRESULT SendData(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const void* pData,
                               DWORD cbData, BOOL bColorData, BOOL bAllFiles,
                               CopyFiles selection = CopyFiles::ColourRule);

// The senders of the command font's lines and of the automatic settings import: SendData and
// SendeKommentar into the spool and the first copy file only.
[[nodiscard]] inline HRESULT SendData_SendSpecial(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                                  const void* pData, DWORD cbData) {
  return SendData(pdevobj, pUniDrv, pData, cbData, FALSE, TRUE, CopyFiles::FirstOnly);
}
[[nodiscard]] inline HRESULT SendData_AutoImport(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                                 const void* pData, DWORD cbData) {
  return SendData(pdevobj, pUniDrv, pData, cbData, FALSE, TRUE, CopyFiles::FirstOnly);
}

// Sends the comment line text, value, CR LF for all files; STRSAFE_E_INSUFFICIENT_BUFFER, sending
// nothing, when the line would hold more than 99 characters, else SendData's result.
[[nodiscard]] HRESULT SendeKommentar(LPCSTR pszKommentar, LPCSTR pszWert, PDEVOBJ pdevobj,
                                     IPrintOemDriverUni* pUniDrv,
                                     CopyFiles selection = CopyFiles::ColourRule);

// Sends the comment line of a job step: text and the time as "hh:mm:ss,mmm" followed by suffix.
[[nodiscard]] HRESULT SendTimeComment(LPCSTR pszKommentar, const SYSTEMTIME& time, LPCSTR suffix,
                                      PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv);

// Sends a command record for all files. A record that did not fit its buffer sends nothing: it is
// traced and counts as a failed write.
[[nodiscard]] HRESULT SendRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                 const XjplRecordBuffer& record,
                                 CopyFiles selection = CopyFiles::ColourRule);

// SendRecord, then, when it succeeded and the job wants comment lines, the comment line; the
// result of the last send.
[[nodiscard]] HRESULT SendRecordAndComment(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                           const XjplRecordBuffer& record, LPCSTR pszKommentar,
                                           LPCSTR pszWert,
                                           CopyFiles selection = CopyFiles::ColourRule);

// Folds a send's result into the result of the step that made it: the first failure stays.
inline void KeepFirstFailure(HRESULT& step, HRESULT send) {
  if (!FAILED(step)) step = send;
}

// The result of a job step: a failed write of the job fails it with that write's result, whatever
// the step's senders made of it; otherwise (or when the step failed itself) hr.
[[nodiscard]] HRESULT JobStepResult(const OEM_OP* pOp, HRESULT hr);

// The job's settings ask for comment lines; false without them.
bool JobWantsCommentLines(const OEM_OP* pOp);
