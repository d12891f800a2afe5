#include "renderer/commands/print_data_copy.h"

#include "renderer/commands/send_path.h"
#include "renderer/commands/version_texts.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_file_helpers.h"
#include "settings/library/trace_output.h"

namespace {

// A header value: at most a comment line's characters.
constexpr size_t kHeaderValueBytes = kCommentLineSize;
constexpr size_t kPluginVersionChars = sizeof(TREIBER_PFAD_DATEI::szPluginVersion);
constexpr size_t kPrinterNameChars = sizeof(TREIBER_PFAD_DATEI::szPrinterName) / sizeof(WCHAR);
constexpr size_t kGpdFolderChars = sizeof(TREIBER_PFAD_DATEI::wcGPD_NurPfad) / sizeof(WCHAR);
// The largest external data file sent: the print data of a label, here thirty-odd times the size
// that the job assumes for a file whose size it cannot learn.
constexpr DWORD kMaxExternalDataBytes = 64 * 1024 * 1024;

bool IsOpen(HANDLE hFile) { return hFile != nullptr && hFile != INVALID_HANDLE_VALUE; }

void CloseCopy(HANDLE& hFile) {
  if (IsOpen(hFile)) CloseHandle(hFile);
  hFile = INVALID_HANDLE_VALUE;
}

// base + ending into name; false when it does not fit.
bool CopyName(const TREIBER_PFAD_DATEI& files, LPCWSTR ending, WCHAR (&name)[MAX_PATH]) {
  return SUCCEEDED(StringCchCopyNW(name, MAX_PATH, files.wcPrnFileName, MAX_PATH - 1)) &&
         SUCCEEDED(StringCchCatW(name, MAX_PATH, ending));
}

// Creates a copy file, truncating one of the job's own name (creation CREATE_ALWAYS) or only where
// none is (CREATE_NEW); INVALID_HANDLE_VALUE, with error set, when it cannot be.
HANDLE CreateCopy(LPCWSTR name, bool nameFits, DWORD creation, DWORD& error) {
  if (!nameFits || lstrlenW(name) <= 4) return INVALID_HANDLE_VALUE;
  const HANDLE file =
      CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) error = GetLastError();
  return file;
}

// One header line; a line that is too long is traced by the sender and left out.
void SendHeaderLine(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, LPCSTR text, LPCSTR value) {
  static_cast<void>(SendeKommentar(text, value, pdevobj, pUniDrv));
}

// " - DDMM.YYYY.hhmm" of the rendering plug-in's file in folder, in local time; false when its
// time cannot be had.
bool RendererFileTime(LPCWSTR folder, char (&text)[kHeaderValueBytes]) {
  WCHAR path[MAX_PATH];
  WIN32_FILE_ATTRIBUTE_DATA data{};
  FILETIME local{};
  SYSTEMTIME time{};
  if (FAILED(StringCchPrintfW(path, MAX_PATH, TEXT("%s\\%s"), folder, kRendererFileName)) ||
      !GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
      !FileTimeToSystemTime(&local, &time)) {
    return false;
  }
  return SUCCEEDED(StringCchPrintfA(text, kHeaderValueBytes, " - %02d%02d.%04d.%02d%02d", time.wDay,
                                    time.wMonth, time.wYear, time.wHour, time.wMinute));
}

// The plug-in's version line; with comment lines on, stamped with the rendering plug-in's file
// time and kept for the job log.
void SendPluginVersion(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, TREIBER_PFAD_DATEI& files) {
  WCHAR folder[MAX_PATH];
  StringCchCopyNW(folder, MAX_PATH, files.wcGPD_NurPfad, kGpdFolderChars - 1);
  char version[kVersionTextChars];
  if (folder[0] == 0 || !GetPluginVersion(version, folder, nullptr)) return;
  if (JobWantsCommentLines(JobBlockOf(pdevobj))) {
    char stamp[kHeaderValueBytes];
    if (RendererFileTime(folder, stamp)) StringCchCatA(version, kVersionTextChars, stamp);
    StringCchCopyA(files.szPluginVersion, kPluginVersionChars, version);
  }
  SendHeaderLine(pdevobj, pUniDrv, "// PlugIn-Version: ", version);
}

void SendSystemLines(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  char name[kOsTextBytes];
  char versionLine[kOsTextBytes];
  if (!GetWindowsVersion(name, versionLine)) return;
  SendHeaderLine(pdevobj, pUniDrv, "// OS-Version: ", name);
  SendHeaderLine(pdevobj, pUniDrv, "//             ", versionLine);
  SendHeaderLine(pdevobj, pUniDrv, " ", " ");
}

// Traces a failed spooler step of a re-sent copy with its error; false.
bool TraceFailedStep(LPCWSTR step, DWORD written = 0, DWORD cbData = 0) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "print_data_copy.cpp",
                            "SendPrnFileToPrinter() %s Error = %u, %u of %u bytes \r\n"),
              step, GetLastError(), written, cbData);
  return false;
}

// Writes all bytes to the printer as one RAW document, ending what was started; false when a step
// failed.
bool WriteRawDocument(HANDLE hPrinter, BYTE* data, DWORD cbData) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(kReloadedDocumentName), nullptr,
                  const_cast<LPWSTR>(TEXT("RAW"))};
  if (StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&doc)) == 0)
    return TraceFailedStep(TEXT("StartDocPrinter"));
  DWORD written = 0;
  const bool pageStarted = StartPagePrinter(hPrinter) != FALSE;
  bool sent = pageStarted || TraceFailedStep(TEXT("StartPagePrinter"));
  if (pageStarted && (!WritePrinter(hPrinter, data, cbData, &written) || written != cbData)) {
    sent = TraceFailedStep(TEXT("WritePrinter"), written, cbData);
  }
  if (pageStarted && !EndPagePrinter(hPrinter)) sent = TraceFailedStep(TEXT("EndPagePrinter"));
  if (!EndDocPrinter(hPrinter)) sent = TraceFailedStep(TEXT("EndDocPrinter"));
  return sent;
}

}  // namespace

BOOL OpenPrnFile(BOOL bSplit, POEMPDEV pOemPDev) {
  OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pTreiberPfadDatei == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "print_data_copy.cpp",
                              "OpenPrnFile() pTreiberPfadDatei missing \r\n"));
    return FALSE;
  }
  TREIBER_PFAD_DATEI& files = *pOp->pTreiberPfadDatei;
  // Both files are closed, so that neither stays open unseen.
  CloseCopy(files.hPrnFile);
  CloseCopy(files.hPrnFile2);
  WCHAR name[MAX_PATH];
  DWORD error = ERROR_SUCCESS;
  const DWORD creation = files.bPrnFileNew == 1 ? CREATE_NEW : CREATE_ALWAYS;
  bool fits = CopyName(files, bSplit == 1 ? kBlackCopyEnding : kCopyEnding, name);
  files.hPrnFile = CreateCopy(name, fits, creation, error);
  files.bPrnFileCreated = IsOpen(files.hPrnFile) ? 1 : 0;
  WCHAR firstName[MAX_PATH];
  StringCchCopyW(firstName, MAX_PATH, name);
  if (bSplit == 1) {
    fits = CopyName(files, kColourCopyEnding, name);
    files.hPrnFile2 = CreateCopy(name, fits, creation, error);
  }
  if (pOp->pTreiberstrukturen != nullptr &&
      pOp->pTreiberstrukturen->Interface.bLogFileEnable == 1) {
    files.LogFile.Write(TEXT("Print File Name: %s \r\n"), name);
    if (error == ERROR_FILE_EXISTS)
      files.LogFile.Write(TEXT("Print File Name: %s exists and is not overwritten"), firstName);
  }
  if (IsOpen(files.hPrnFile)) return TRUE;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "print_data_copy.cpp",
                            "OpenPrnFile() CreateFile() failed. Error = %u - %s \r\n"),
              error, firstName);
  return FALSE;
}

void SendHeader(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pTreiberPfadDatei == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "print_data_copy.cpp",
                              "SendHeader() pTreiberPfadDatei missing \r\n"));
    return;
  }
  TREIBER_PFAD_DATEI& files = *pOp->pTreiberPfadDatei;
  char value[kHeaderValueBytes];
  SYSTEMTIME now{};
  GetLocalTime(&now);
  if (SUCCEEDED(StringCchPrintfA(value, kHeaderValueBytes, "%02u.%02u.%02u %02u:%02u:%02u",
                                 now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute,
                                 now.wSecond))) {
    SendHeaderLine(pdevobj, pUniDrv, "// printed at: ", value);
  }
  const HeapBytes driver = ReadDriverInfo(pdevobj->hPrinter, 6);
  if (driver != nullptr) {
    WideToAnsi(reinterpret_cast<const DRIVER_INFO_6W*>(driver.get())->pszProvider, value,
               kHeaderValueBytes);
    if (value[0] != 0) SendHeaderLine(pdevobj, pUniDrv, "// Manufacturer: ", value);
  }
  WCHAR printer[kPrinterNameChars];
  StringCchCopyNW(printer, kPrinterNameChars, files.szPrinterName, kPrinterNameChars - 1);
  WideToAnsi(printer, value, kHeaderValueBytes);
  SendHeaderLine(pdevobj, pUniDrv, "// Printer: ", value);
  SendPluginVersion(pdevobj, pUniDrv, files);
  SendSystemLines(pdevobj, pUniDrv);
}

BOOL SendFileContentToPrinter(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv) {
  const OEM_OP* pOp = JobBlockOf(pdevobj);
  if (pOp == nullptr || pOp->pTreiberstrukturen == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "print_data_copy.cpp",
                              "SendFileContentToPrinter() pTreiberstrukturen missing \r\n"));
    return FALSE;
  }
  WCHAR path[MAX_PATH];
  StringCchCopyNW(path, MAX_PATH, pOp->pTreiberstrukturen->Interface.szExternalFilePath,
                  MAX_PATH - 1);
  if (lstrlenW(path) < 5) return FALSE;
  HeapBytes data;
  DWORD cbData = 0;
  if (!ReadWholeFile(path, data, cbData, FileSize::AssumedWhenUnknown, kMaxExternalDataBytes))
    return FALSE;
  return SUCCEEDED(
             SendData(pdevobj, pUniDrv, data.get(), cbData, FALSE, FALSE, CopyFiles::FirstOnly))
             ? TRUE
             : FALSE;
}

BOOL SendPrnFileToPrinter(POEMPDEV, LPCWSTR path, LPCWSTR printerName) {
  WCHAR name[MAX_PATH];
  HANDLE hPrinter = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  // A null name would open the print server.
  const bool named =
      printerName != nullptr && SUCCEEDED(StringCchCopyW(name, MAX_PATH, printerName));
  if (!named) SetLastError(ERROR_INVALID_PRINTER_NAME);
  if (!named || !OpenPrinterW(name, &hPrinter, &defaults)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "print_data_copy.cpp",
                              "SendPrnFileToPrinter() OpenPrinter %s Error = %u \r\n"),
                printerName != nullptr ? printerName : TEXT(""), GetLastError());
    return FALSE;
  }
  HeapBytes data;
  DWORD cbData = 0;
  const bool sent = path != nullptr && ReadWholeFile(path, data, cbData) &&
                    WriteRawDocument(hPrinter, data.get(), cbData);
  ClosePrinter(hPrinter);
  return sent ? TRUE : FALSE;
}
