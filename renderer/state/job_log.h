// The job log: a text file per job (or per printer) that the job steps write their sections and
// problems to. The job block holds one log object; zero-filled, it is a log that was never opened.
#pragma once

#include <type_traits>

#include "platform.h"

struct PRN_INTERFACE;
struct PRINTER_PARAM;
struct XJ_DEVMODE;

class CLogFile {
 public:
  // Opens the log of a job (base name + ".log", or a name of its own when the base name is empty);
  // always TRUE.
  BOOL Initialize(HANDLE hPrinter, LPCWSTR baseName, const PRN_INTERFACE* pInterface);
  void Close();
  // One formatted line of at most 255 characters with a line end; FALSE while the log is not open.
  BOOL Write(LPCWSTR format, ...);
  // The wide text converted to narrow, or the narrow text, with CR LF when lineEnd is 1.
  BOOL WriteLine(LPCWSTR wideText, LPCSTR narrowText, BOOL lineEnd);
  // "Date: dd.mm.yyyy Time: hh:mm:ss,mmm" and a line end.
  BOOL WriteTime();
  void WritePublicDevMode(const DEVMODEW* pDevmode);
  void WritePrivateDevMode(const XJ_DEVMODE* pDevmode, LPCWSTR title, LPCWSTR printerName,
                           HANDLE hPrinter);
  void WritePrinterInfos(HANDLE hPrinter, LPCWSTR title);
  void WriteDriverInfos(HANDLE hPrinter, LPCWSTR title, LPCSTR versionText);
  void WritePrinterParam(const PRINTER_PARAM* pParam);

  DWORD m_bOpened;    // 1 once the log was opened; never cleared, so it opens at most once
  HANDLE m_hFile;     // the log file; invalid (all bits set) after closing
  DWORD m_dwMaxSize;  // size in bytes at which an existing log is emptied when opened
  WCHAR m_szFileName[MAX_PATH];
  DWORD m_dwLastError;  // error code of the last failed create, write or close
};

static_assert(std::is_trivial_v<CLogFile> && std::is_standard_layout_v<CLogFile>);
