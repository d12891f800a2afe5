// The transfer of a memory-card job: its copy file staged under the card file's name beside it,
// then sent to the printer behind the card record that names the file and announces its bytes.
#include <algorithm>
#include <iterator>

#include "renderer/commands/param_senders_internal.h"
#include "renderer/commands/print_data_copy.h"
#include "renderer/commands/send_path.h"
#include "renderer/job/end_of_job_internal.h"
#include "renderer/job/start_of_job.h"
#include "renderer/state/job_file_helpers.h"
#include "settings/library/trace_output.h"

namespace {

constexpr size_t kShortNameChars = std::size(DRUCKDATEN{}.wcKurzName);
// The card record: start character, "MA:\" (and "STANDARD\"), the name, '*', the size, end
// character.
constexpr size_t kCardRecordBytes = 2 * MAX_PATH + 40;

// The card file's name reduced to the characters a file name and the card record can hold; the
// rest become the framing's neutral character. A job without a name has the job-name record's
// stand-in: eight of them.
void MakeSafeCardName(LPCWSTR name, XjplFraming f, WCHAR (&safe)[MAX_PATH]) {
  StringCchCopyNW(safe, MAX_PATH, name, MAX_PATH - 1);
  MakeSafeCardName(safe, f);
  if (safe[0] != 0) return;
  std::fill_n(safe, kShortNameChars - 1, static_cast<WCHAR>(NeutralCharacter(f)));
  safe[kShortNameChars - 1] = 0;
}

// The name the card file has on the card: the short job name (up to a ".prn" it holds), or the long
// name with ".prn" in the folder "STANDARD".
void CardFileName(const DRUCKDATEN& print, WCHAR (&name)[MAX_PATH]) {
  if (print.bMemCardLongName == 1) {
    MakeSafeCardName(print.wcMemCardName, {print.cSoh, print.cEtb}, name);
    return;
  }
  WCHAR shortName[kShortNameChars];
  StringCchCopyNW(shortName, kShortNameChars, print.wcKurzName, kShortNameChars - 1);
  if (LPWSTR prn = StrStrW(shortName, kCopyEnding)) *prn = 0;
  MakeSafeCardName(shortName, {print.cSoh, print.cEtb}, name);
}

void LogCardProblem(const OEM_OP& op, LPCWSTR format, LPCWSTR path) {
  if (CLogFile* log = JobLogOf(&op)) log->Write(format, path);
}

// Puts the copy under the card file's name; it never replaces a file that is there already. True
// when the card file holds the copy.
bool StageCardFile(const OEM_OP& op, LPCWSTR copy, LPCWSTR card) {
  if (lstrcmpiW(copy, card) == 0 || CopyFileW(copy, card, TRUE)) return true;
  const DWORD error = GetLastError();
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "memory_card_transfer.cpp",
                            "TransferMemoryCard() CopyFile %s to %s Error = %u \r\n"),
              copy, card, error);
  if (error == ERROR_FILE_EXISTS)
    LogCardProblem(op, TEXT("Memory card: %s exists and is not overwritten"), card);
  return false;
}

// The card record for the name and size, then the bytes; the content only after the record went.
HRESULT SendCardFile(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, const DRUCKDATEN& print,
                     LPCWSTR name, const BYTE* data, DWORD cbData) {
  char narrowName[2 * MAX_PATH];
  const XjplFraming f{print.cSoh, print.cEtb};
  const char unmapped[] = {NeutralCharacter(f), 0};
  if (WideCharToMultiByte(CP_ACP, 0, name, -1, narrowName, sizeof(narrowName), unmapped, nullptr) ==
      0) {
    narrowName[0] = 0;
  }
  // The code page may have turned a character into a framing byte.
  NeutraliseRecordText(narrowName, f);
  const XjplRecord form = print.bMemCardLongName == 1 ? XjplRecord::MA_Standard : XjplRecord::MA;
  char record[kCardRecordBytes];
  char* end = record;
  if (FAILED(StringCchPrintfExA(record, kCardRecordBytes, &end, nullptr, 0,
                                XjplEntryOf(form).format, print.cSoh, narrowName,
                                static_cast<INT>(cbData), print.cEtb))) {
    return E_FAIL;
  }
  HRESULT hr = SendData(pdevobj, pUniDrv, record, static_cast<DWORD>(end - record), FALSE, TRUE);
  if (SUCCEEDED(hr)) hr = SendData(pdevobj, pUniDrv, data, cbData, FALSE, TRUE);
  return hr;
}

void DeleteCardFile(LPCWSTR path) {
  if (DeleteFileW(path)) return;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "memory_card_transfer.cpp",
                            "TransferMemoryCard() DeleteFile %s Error = %u \r\n"),
              path, GetLastError());
}

}  // namespace

void TransferMemoryCard(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, OEM_OP& op, HRESULT& hr) {
  DRUCKDATEN& print = *op.pDruckDaten;
  // The sends below go to the spool again.
  print.bMemCard = 0;
  if (op.pTreiberPfadDatei == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "memory_card_transfer.cpp",
                              "TransferMemoryCard() pTreiberPfadDatei missing \r\n"));
    return;
  }
  TREIBER_PFAD_DATEI& files = *op.pTreiberPfadDatei;
  WCHAR name[MAX_PATH];
  CardFileName(print, name);
  if (FAILED(StringCchCatW(files.wcPrnFileName, MAX_PATH, kCopyEnding)) ||
      FAILED(StringCchPrintfW(print.wcMemCardName, MAX_PATH, TEXT("%s%s"), name, kCopyEnding)) ||
      FAILED(StringCchCatW(print.wcPfadName, MAX_PATH, print.wcMemCardName))) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "memory_card_transfer.cpp",
                              "TransferMemoryCard() card file name too long \r\n"));
    return;
  }
  LPCWSTR copy = files.wcPrnFileName;
  LPCWSTR card = print.wcPfadName;
  const bool sameFile = lstrcmpiW(copy, card) == 0;
  // Only a copy the job created is sent and deleted; one that lost a write would reach the card
  // truncated.
  const bool own = files.bPrnFileCreated == 1;
  const bool complete = !FAILED(op.hrFailedWrite);
  if (!own) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "memory_card_transfer.cpp",
                              "TransferMemoryCard() %s not created by the job \r\n"),
                copy);
    LogCardProblem(op, TEXT("Memory card: %s is not the job's copy and is not transferred"), copy);
  } else if (!complete) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "memory_card_transfer.cpp",
                              "TransferMemoryCard() %s lost a write, not transferred \r\n"),
                copy);
    LogCardProblem(op, TEXT("Memory card: %s lost a write and is not transferred"), copy);
  }
  const bool staged = own && complete && StageCardFile(op, copy, card);
  HeapBytes data;
  DWORD cbData = 0;
  if (staged && !ReadWholeFile(card, data, cbData, FileSize::Required)) {
    LogCardProblem(op, TEXT("Memory card: %s cannot be read and is not transferred"), card);
  } else if (staged && pUniDrv != nullptr) {
    const bool longName = print.bMemCardLongName == 1;
    KeepFirstFailure(hr, SendCardFile(pdevobj, pUniDrv, print,
                                      longName ? print.wcMemCardName : name, data.get(), cbData));
  }
  if (staged && !sameFile) DeleteCardFile(card);
  if (own && print.bKeepPrnFile != 1) DeleteCardFile(copy);
}
