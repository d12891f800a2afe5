// Shared by the senders of the job parameters, the device parameters and the mounted options:
// their records go to the spool and every open copy file, each followed by its comment line.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_file_helpers.h"
#include "xjpl/xjpl_record.h"

// A group of a record is switched on when its switch word holds both bits of its pair (0x11 or
// 0x1100).
inline bool GroupOn(DWORD dwDlgEnable, DWORD pair) { return (dwDlgEnable & pair) == pair; }

// The job log while the job keeps one (bLogFileEnable 1 in the job's interface record), else null.
CLogFile* JobLogOf(const OEM_OP* pOp);

// Sends the record to the spool and every open copy file, then, when that write succeeded and
// dwPrnFileComment (or the job's bEnableBackup) asks for comment lines, the comment line text,
// value, CR LF. The result of the record's write, or of the comment line's when one was sent.
[[nodiscard]] HRESULT SendParamRecord(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv,
                                      const XjplRecordBuffer& record, DWORD dwPrnFileComment,
                                      LPCSTR pszKommentar, LPCSTR pszWert);

// The value text of a comment line, formatted once ("%d ", "%.1f mm " ...); empty when it does
// not fit.
class CommentValue {
 public:
  explicit CommentValue(LPCSTR format, ...);
  LPCSTR Text() const { return text_; }

 private:
  char text_[40] = {};
};

// What a sender needs for each record: where it goes, the job's framing and the comment switch.
struct SendContext {
  PDEVOBJ pdevobj;
  IPrintOemDriverUni* pUniDrv;
  XjplFraming framing;
  DWORD dwPrnFileComment;

  [[nodiscard]] HRESULT Send(const XjplRecordBuffer& record, LPCSTR pszKommentar,
                             LPCSTR pszWert) const {
    return SendParamRecord(pdevobj, pUniDrv, record, dwPrnFileComment, pszKommentar, pszWert);
  }

  // A record of one number between the framing characters, its comment value "%d " of the number.
  template <XjplRecord id, typename Number>
  [[nodiscard]] HRESULT SendNumber(Number value, LPCSTR pszKommentar) const {
    XjplRecordBuffer record;
    record.Format<id>(framing.cSoh, value, framing.cEtb);
    return Send(record, pszKommentar, CommentValue("%d ", value).Text());
  }
};

// The context of a device object's job with the given comment switch.
SendContext SendContextOf(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, DWORD dwPrnFileComment);
