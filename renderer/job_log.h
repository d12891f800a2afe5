// The job log: a text file per job (or per printer) that the job steps write their sections and
// problems to. The job block holds one log object; zero-filled, it is a log that was never opened.
#pragma once

#include <type_traits>

#include "platform.h"

class CLogFile {
 public:
  DWORD m_bOpened;              // 1 once the log was opened; never cleared, so it opens at most once
  HANDLE m_hFile;               // the log file; invalid (all bits set) after closing
  DWORD m_dwMaxSize;            // size in bytes at which an existing log is emptied when opened
  WCHAR m_szFileName[MAX_PATH];
  DWORD m_dwLastError;          // error code of the last failed create, write or close
};

static_assert(std::is_trivial_v<CLogFile> && std::is_standard_layout_v<CLogFile>);
