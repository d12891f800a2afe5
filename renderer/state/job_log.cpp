// The job log's file: opening (emptied when it has grown too large), lines and the time line.
#include "renderer/state/job_log.h"

#include <cstdarg>
#include <cstring>

#include "printer_output/files/print_file_names.h"
#include "renderer/state/job_file_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/records/printer_records.h"

namespace {

// An existing log of this many bytes or more starts over.
constexpr DWORD kMaxLogSize = 512000;
// A formatted line holds at most 255 characters; a line's text at most 779 bytes.
constexpr size_t kFormattedLineChars = 256;
constexpr size_t kLineBytes = 780;
constexpr size_t kTimeLineChars = 40;
constexpr char kLineEnd[] = "\r\n";
constexpr size_t kLineEndBytes = sizeof(kLineEnd) - 1;

bool IsValid(HANDLE hFile) { return hFile != nullptr && hFile != INVALID_HANDLE_VALUE; }

// The log's name: the base name with ".log", or a name of its own without a base name.
void LogFileName(HANDLE hPrinter, LPCWSTR baseName, const PRN_INTERFACE* pInterface,
                 WCHAR (&name)[MAX_PATH]) {
  if (baseName != nullptr && baseName[0] != 0) {
    StringCchCopyW(name, MAX_PATH, baseName);
    StringCchCatW(name, MAX_PATH, TEXT(".log"));
    return;
  }
  // The name may rewrite the record's log folder; the job's record stays as it is.
  PRN_INTERFACE settings{};
  if (pInterface != nullptr) settings = *pInterface;
  BOOL named = FALSE;
  GetPrnFileName(hPrinter, TEXT(".log"), nullptr, FALSE,
                 pInterface != nullptr ? &settings : nullptr, &named, name);
}

}  // namespace

BOOL CLogFile::Initialize(HANDLE hPrinter, LPCWSTR baseName, const PRN_INTERFACE* pInterface) {
  if (m_bOpened == 1) return TRUE;
  m_dwMaxSize = kMaxLogSize;
  m_hFile = INVALID_HANDLE_VALUE;
  LogFileName(hPrinter, baseName, pInterface, m_szFileName);
  if (lstrlenW(m_szFileName) <= 4) return TRUE;
  m_hFile = CreateFileW(m_szFileName, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  if (m_hFile == INVALID_HANDLE_VALUE) {
    m_dwLastError = GetLastError();
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_log.cpp",
                              "CLogFile::Initialize() CreateFile Error = %u - %s \r\n"),
                m_dwLastError, m_szFileName);
    return TRUE;
  }
  const DWORD size = GetFileSize(m_hFile, nullptr);
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    Close();
    return TRUE;
  }
  if (size >= m_dwMaxSize) {
    SetFilePointer(m_hFile, 0, nullptr, FILE_BEGIN);
    SetEndOfFile(m_hFile);
    DebugPrintW(XJ_TRACE_LINE("UNI", "job_log.cpp",
                              "CLogFile::Initialize() %s held %u bytes, emptied \r\n"),
                m_szFileName, size);
  } else {
    SetFilePointer(m_hFile, 0, nullptr, FILE_END);
  }
  m_bOpened = 1;
  return TRUE;
}

void CLogFile::Close() {
  if (IsValid(m_hFile) && !CloseHandle(m_hFile)) m_dwLastError = GetLastError();
  m_hFile = INVALID_HANDLE_VALUE;
}

BOOL CLogFile::Write(LPCWSTR format, ...) {
  if (m_bOpened != 1 || format == nullptr) return FALSE;
  WCHAR line[kFormattedLineChars];
  va_list args;
  va_start(args, format);
  // A longer line is cut to the buffer.
  StringCchVPrintfW(line, kFormattedLineChars, format, args);
  va_end(args);
  return WriteLine(line, nullptr, TRUE);
}

BOOL CLogFile::WriteLine(LPCWSTR wideText, LPCSTR narrowText, BOOL lineEnd) {
  char line[kLineBytes + kLineEndBytes];
  if (wideText != nullptr) {
    WideToAnsi(wideText, line, kLineBytes);
  } else {
    StringCchCopyA(line, kLineBytes, narrowText != nullptr ? narrowText : "");
  }
  size_t length = std::strlen(line);
  if (lineEnd == 1) {
    std::memcpy(line + length, kLineEnd, kLineEndBytes);
    length += kLineEndBytes;
  }
  if (!IsValid(m_hFile)) {
    Close();
    return FALSE;
  }
  DWORD written = 0;
  if (!WriteFile(m_hFile, line, static_cast<DWORD>(length), &written, nullptr)) {
    m_dwLastError = GetLastError();
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_log.cpp",
                              "CLogFile::WriteLine() WriteFile Error = %u \r\n"),
                m_dwLastError);
    return FALSE;
  }
  return TRUE;
}

BOOL CLogFile::WriteTime() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  WCHAR line[kTimeLineChars];
  StringCchPrintfW(line, kTimeLineChars, TEXT("Date: %02u.%02u.%02u Time: %02u:%02u:%02u,%03u"),
                   now.wDay, now.wMonth, now.wYear, now.wHour, now.wMinute, now.wSecond,
                   now.wMilliseconds);
  return WriteLine(line, nullptr, TRUE);
}
