/*
 * Sends one parameter record and, when comment lines are wanted, its comment line, to the spool
 * and every open copy file. SendContextOf bundles the device object, the job's framing and the
 * comment switch, so option senders call SendContext::Send, which lands in SendParamRecord.
 * CommentValue formats a comment's value text once into a fixed buffer.
 */
#include <cstdarg>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/send_path.h"
#include "renderer/state/job_framing.h"

// Null when any of the three pointers is missing, or when bLogFileEnable holds anything other than
// exactly 1.
CLogFile* JobLogOf(const OEM_OP* pOp) {
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr || pOp->pTreiberPfadDatei == nullptr)
    return nullptr;
  if (pOp->pTreiberstrukturen->Interface.bLogFileEnable != 1) return nullptr;
  return &pOp->pTreiberPfadDatei->LogFile;
}

HRESULT SendParamRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                        const XjplRecordBuffer& record, DWORD dwPrnFileComment, LPCSTR pszKommentar,
                        LPCSTR pszWert) {
  // A failed record write returns at once, so no comment line is written for a record that did not
  // go out. After a good write, the result becomes the comment line's result when one is sent.
  HRESULT hr = SendRecord(pdevobj, pUniDrv, record, CopyFiles::EveryOpen);
  if (FAILED(hr)) return hr;
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  const DWORD bEnableBackup = pOp != nullptr && pOp->pTreiberstrukturen != nullptr
                                  ? pOp->pTreiberstrukturen->Interface.bEnableBackup
                                  : 0;
  if (CommentLinesWanted(dwPrnFileComment, bEnableBackup)) {
    hr = SendeKommentar(pszKommentar, pszWert, pdevobj, pUniDrv, CopyFiles::EveryOpen);
  }
  return hr;
}

SendContext SendContextOf(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD dwPrnFileComment) {
  return {pdevobj, pUniDrv, FramingOfJob(JobBlockOf(pdevobj)), dwPrnFileComment};
}

CommentValue::CommentValue(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  // When the text does not fit in the 40-character buffer, or formatting fails, the buffer is
  // emptied so the comment carries no partial value.
  if (FAILED(StringCchVPrintfA(text_, sizeof(text_), format, args))) text_[0] = 0;
  va_end(args);
}
