/*
 * Sends service commands to the printer as RAW spool jobs. SendCommandBytes opens a document and
 * page when bStart is set, writes the bytes, and ends the page and document when bEnd is set. A
 * command made of several records can therefore span several calls that share one job.
 * SendFramedText and the header's templates wrap a body in the SOH and ETB characters, which
 * FramingOfOptions reads from the block behind the page parameter.
 */
#include "ui/pages/service/command_records.h"

#include <string>

#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/device_records.h"
#include "ui/pages/transmission/own_framing.h"

namespace {

constexpr WCHAR kCommandDocumentName[] = TEXT("Printer Configuration");

// Returns null when either the options or its OEMCUIPPARAM is missing.
HANDLE PrinterOf(PDEVICE_OPTIONS_UI options) {
  return options != nullptr && options->pOEMCUIPParam != nullptr ? options->pOEMCUIPParam->hPrinter
                                                                 : nullptr;
}

// Returns FALSE so that callers can return its result directly. GetLastError is read when the
// trace is written, so this must run straight after the failing call.
BOOL TraceFailure(LPCWSTR step) {
  DebugPrintW(
      XJ_TRACE_LINE("ERROR UI", "command_records.cpp", "SendPrinterCommand() %s Error = %u \r\n"),
      step, GetLastError());
  return FALSE;
}

// The RAW document and its page; a document whose page cannot start is ended again, so that the
// printer handle is free for the next command.
BOOL StartCommandJob(HANDLE hPrinter) {
  // Level 1 document info with the datatype "RAW", so the bytes reach the printer without
  // conversion by the spooler.
  DOC_INFO_1W doc{const_cast<LPWSTR>(kCommandDocumentName), nullptr,
                  const_cast<LPWSTR>(TEXT("RAW"))};
  if (StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&doc)) == 0)
    return TraceFailure(TEXT("StartDocPrinter"));
  if (StartPagePrinter(hPrinter)) return TRUE;
  TraceFailure(TEXT("StartPagePrinter"));
  EndDocPrinter(hPrinter);
  return FALSE;
}

BOOL EndCommandJob(HANDLE hPrinter) {
  BOOL ended = TRUE;
  // Both end steps always run, so the document is ended even when the page could not be. The
  // result is FALSE if either step failed.
  if (!EndPagePrinter(hPrinter)) ended = TraceFailure(TEXT("EndPagePrinter"));
  if (!EndDocPrinter(hPrinter)) ended = TraceFailure(TEXT("EndDocPrinter"));
  return ended;
}

}  // namespace

XjplFraming CommandFraming(const PRN_INTERFACE& iface) {
  return FramingOfChoice(iface.dwSohEtb, iface.dwOwnSoh, iface.dwOwnEtb);
}

bool ReadStoredDevmode(PDEVICE_OPTIONS_UI options, XJ_DEVMODE& devmode) {
  // Cleared before the read, so neither the missing-parameter path nor a failed read leaves old
  // contents behind.
  devmode = {};
  const POEMCUIPPARAM param = options != nullptr ? options->pOEMCUIPParam : nullptr;
  return param != nullptr &&
         ReadStoredRecord(param->pPrinterName, kPrivateDevmode.name, param->hPrinter, devmode);
}

XjplFraming FramingOfOptions(PDEVICE_OPTIONS_UI options) {
  // The block is looked up from the options passed as an LPARAM. kSohEtbFraming is used only when
  // that lookup finds no block.
  const DeviceRecords records = DeviceRecordsOf(reinterpret_cast<LPARAM>(options));
  return records.block != nullptr ? CommandFraming(records.block->PrinterParam.Interface)
                                  : kSohEtbFraming;
}

BOOL SendCommandBytes(PDEVICE_OPTIONS_UI options, const char* data, DWORD size, BOOL bEnd,
                      BOOL bStart) {
  HANDLE hPrinter = PrinterOf(options);
  // A failed start returns before anything is written, and the end step is skipped, because no job
  // was opened.
  if (bStart && !StartCommandJob(hPrinter)) return FALSE;
  DWORD written = 0;
  // A short write counts as a failure: for example, size 10 with 7 bytes written gives FALSE.
  BOOL sent = WritePrinter(hPrinter, const_cast<char*>(data), size, &written) && written == size;
  if (!sent) TraceFailure(TEXT("WritePrinter"));
  // The end step runs even after a failed write, so the job opened by an earlier bStart call is
  // still closed.
  if (bEnd && !EndCommandJob(hPrinter)) sent = FALSE;
  return sent;
}

BOOL SendFramedText(PDEVICE_OPTIONS_UI options, std::string_view body, BOOL bEnd, BOOL bStart) {
  const XjplFraming framing = FramingOfOptions(options);
  std::string record;
  // Two more bytes, for SOH and ETB: a body of "ABC" becomes a 5-byte record.
  record.reserve(body.size() + 2);
  record += framing.cSoh;
  record += body;
  record += framing.cEtb;
  return SendCommandBytes(options, record.data(), static_cast<DWORD>(record.size()), bEnd, bStart);
}
