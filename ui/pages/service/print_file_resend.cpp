/*
 * Lets the user send a print file to the printer again. SendPrnToPrinterCommand first restores the
 * dialog's starting folder from the per-user value through RecallFolder. It then asks for a file
 * and saves that file's folder with RememberFolder. Finally SendFile opens the file and
 * SendFileToPrinter copies it in 64 KB chunks into one RAW job, aborting the job at the first
 * failure. gPrintFileFolder is shared by all of these and keeps the folder for the rest of the
 * process.
 */
#include "ui/pages/service/print_file_resend.h"

#include <string>
#include <vector>

#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/device_records.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

namespace {

// Bytes read and written at a time.
constexpr DWORD kChunkBytes = 64 * 1024;
constexpr WCHAR kFilter[] = TEXT("Print (*.prn)\0*.prn\0All (*.*)\0*.*\0");
constexpr WCHAR kStartFolder[] = TEXT("C:\\");

// The folder of the print file sent last, for the life of the process.
WCHAR gPrintFileFolder[MAX_PATH] = TEXT("C:\\");

// Returns FALSE so that failing paths can return it, and records GetLastError of the step that
// just failed.
BOOL TraceFailure(LPCWSTR step) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "print_file_resend.cpp",
                            "SendPrnToPrinterCommand() %s Error = %u \r\n"),
              step, GetLastError());
  return FALSE;
}

bool UserCopyKey(LPCWSTR printerName, WCHAR (&key)[kUserCopyKeyChars]) {
  return GetUserCopyKey(printerName, key, kUserCopyKeyChars) != FALSE;
}

// The stored folder when the value exists (an empty one gives the log folder, else the driver's
// documents folder); a missing or over-long value leaves the remembered folder as it is.
void RecallFolder(HANDLE hPrinter, LPCWSTR printerName, const PRN_INTERFACE* iface) {
  // Without a per-user key, nothing is read.
  WCHAR key[kUserCopyKeyChars];
  if (!UserCopyKey(printerName, key)) return;
  WCHAR stored[MAX_PATH] = {};
  DWORD type = 0;
  DWORD bytes = sizeof stored;
  // Only a REG_SZ value that fits in MAX_PATH characters is taken. Any other result keeps the
  // remembered folder.
  if (SHGetValueW(HKEY_CURRENT_USER, key, kPrintfileDirectory.name, &type, stored, &bytes) !=
          ERROR_SUCCESS ||
      type != REG_SZ)
    return;
  // Forces a terminating null in case the stored string was not terminated.
  stored[MAX_PATH - 1] = 0;
  if (stored[0] != 0) {
    StringCchCopyW(gPrintFileFolder, MAX_PATH, stored);
    return;
  }
  WCHAR logFolder[MAX_PATH] = {};
  if (iface != nullptr) StringCchCopyW(logFolder, MAX_PATH, iface->szLogFilePath);
  StringASCII(logFolder);
  // The log folder is taken only when it holds a drive path such as "D:\logs".
  if (StrStrW(logFolder, TEXT(":\\")) != nullptr) {
    StringCchCopyW(gPrintFileFolder, MAX_PATH, logFolder);
    return;
  }
  // Otherwise the folder is the driver's documents folder, written straight into the remembered
  // folder.
  GetMyDocDriverDirectoryEx(hPrinter, gPrintFileFolder, TRUE, FALSE);
}

// Remembers the folder of the chosen file, in the process and in the per-user value.
void RememberFolder(LPCWSTR printerName, const WCHAR (&path)[MAX_PATH]) {
  const std::u16string chosen(path);
  // A path without a backslash leaves both the process folder and the stored value unchanged.
  const size_t slash = chosen.rfind(u'\\');
  if (slash == std::u16string::npos) return;
  // Copies the characters before the last backslash: for "C:\data\job.prn" the slash is at 7,
  // giving "C:\data".
  StringCchCopyNW(gPrintFileFolder, MAX_PATH, chosen.c_str(), slash);
  WCHAR key[kUserCopyKeyChars];
  if (!UserCopyKey(printerName, key)) return;
  // The slash position plus one counts the terminating null: "C:\data" is 7 characters, giving 8 ×
  // 2 = 16 bytes.
  const DWORD bytes = static_cast<DWORD>((slash + 1) * sizeof(WCHAR));
  if (SHSetValueW(HKEY_CURRENT_USER, key, kPrintfileDirectory.name, REG_SZ, gPrintFileFolder,
                  bytes) != ERROR_SUCCESS)
    TraceFailure(TEXT("PrintfileDirectory"));
}

bool AskForFile(HWND hDlg, WCHAR (&path)[MAX_PATH]) {
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = hDlg;
  dialog.lpstrFilter = kFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path;
  dialog.nMaxFile = MAX_PATH;
  dialog.lpstrInitialDir = gPrintFileFolder;
  dialog.lpstrDefExt = TEXT("prn");
  // Only existing files can be picked, so SendFile's OPEN_EXISTING finds the file unless it is
  // removed in between.
  dialog.Flags = OFN_READONLY | OFN_FILEMUSTEXIST;
  return GetOpenFileNameW(&dialog) != FALSE;
}

// Copies the file to the open page chunk by chunk; false at the first short read or write.
bool CopyChunks(HANDLE hPrinter, HANDLE file, DWORD size) {
  std::vector<BYTE> chunk(kChunkBytes);
  // The bytes are copied in full chunks, then the rest: 150000 bytes go as 65536, 65536 and 18928.
  for (DWORD left = size; left > 0;) {
    const DWORD wanted = left < kChunkBytes ? left : kChunkBytes;
    DWORD read = 0;
    if (!ReadFile(file, chunk.data(), wanted, &read, nullptr) || read != wanted)
      return TraceFailure(TEXT("ReadFile"));
    DWORD written = 0;
    if (!WritePrinter(hPrinter, chunk.data(), wanted, &written) || written != wanted)
      return TraceFailure(TEXT("WritePrinter"));
    left -= wanted;
  }
  return true;
}

BOOL SendFile(HANDLE hPrinter, LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TraceFailure(TEXT("CreateFile"));
  LARGE_INTEGER size{};
  // Files larger than a DWORD can count, or whose size cannot be read, are traced as a GetFileSize
  // failure and not sent.
  BOOL sent = GetFileSizeEx(file, &size) && size.QuadPart <= static_cast<LONGLONG>(~DWORD{0})
                  ? SendFileToPrinter(hPrinter, file, static_cast<DWORD>(size.QuadPart))
                  : TraceFailure(TEXT("GetFileSize"));
  // The file is closed whether or not the job succeeded.
  CloseHandle(file);
  return sent;
}

void TellFailure(HWND hDlg, DWORD languageOffset, LPCWSTR path) {
  std::u16string text = GetResourceString(ghInstance, languageOffset + IDS_PRINT_FILE_NOT_SENT);
  text += TEXT("\r\n");
  text += path;
  MessageBoxW(hDlg, text.c_str(), GetResourceString(ghInstance, languageOffset + IDS_ERROR_CAPTION),
              MB_OK | MB_ICONERROR);
}

}  // namespace

BOOL SendFileToPrinter(HANDLE hPrinter, HANDLE file, DWORD size) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(kReloadedPrintFileName), nullptr,
                  const_cast<LPWSTR>(TEXT("RAW"))};
  if (StartDocPrinterW(hPrinter, 1, reinterpret_cast<LPBYTE>(&doc)) == 0)
    return TraceFailure(TEXT("StartDocPrinter"));
  // A job that did not get every byte is dropped, so that the printer gets no part of the file.
  if (!StartPagePrinter(hPrinter) || !CopyChunks(hPrinter, file, size) ||
      !EndPagePrinter(hPrinter)) {
    TraceFailure(TEXT("job"));
    // Any failure between the start of the document and the end of its page aborts the job.
    AbortPrinter(hPrinter);
    return FALSE;
  }
  return EndDocPrinter(hPrinter) ? TRUE : TraceFailure(TEXT("EndDocPrinter"));
}

BOOL SendPrnToPrinterCommand(HWND hDlg, PDEVICE_OPTIONS_UI options, LPCWSTR printerName) {
  const DeviceRecords records = DeviceRecordsOf(reinterpret_cast<LPARAM>(options));
  // Without a block, the dialog is not opened at all.
  if (records.block == nullptr) return FALSE;
  HANDLE hPrinter = options->pOEMCUIPParam->hPrinter;
  RecallFolder(hPrinter, printerName, &records.block->PrinterParam.Interface);
  WCHAR path[MAX_PATH] = {};
  // Cancelling the dialog returns FALSE and shows no message.
  if (!AskForFile(hDlg, path)) return FALSE;
  // The folder is remembered before the send, so it is kept even when the send fails.
  RememberFolder(printerName, path);
  if (SendFile(hPrinter, path)) return TRUE;
  TellFailure(hDlg, records.block->dwSprachOffset, path);
  return FALSE;
}

// Resets only the process folder; the per-user value is kept.
void ForgetPrintFileFolderForTesting() { StringCchCopyW(gPrintFileFolder, MAX_PATH, kStartFolder); }
