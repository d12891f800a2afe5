// The module's two trace files and the writers. The handles are module-wide; one mutex orders
// opening, writing and closing, so that a job on one thread never writes to a stream that a job
// on another thread has just closed. The handles are atomics as well, so that the writers can see
// without the lock that no trace is open, which is the common case.
#include "settings/library/trace_output.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

std::atomic<FILE*> hDlgDebugFile{nullptr};
std::atomic<FILE*> hDebugFile{nullptr};
std::mutex traceMutex;

bool AnyTraceOpen() {
  return hDlgDebugFile.load(std::memory_order_acquire) != nullptr ||
         hDebugFile.load(std::memory_order_acquire) != nullptr;
}

// Formats a line on the caller's stack (a longer line is cut) and drops one final line feed.
void FormatLine(WCHAR (&line)[kTraceLineSize], LPCWSTR format, va_list args) {
  static_cast<void>(StringCchVPrintfW(line, kTraceLineSize, format, args));
  const INT length = lstrlenW(line);
  if (length > 0 && line[length - 1] == u'\n') line[length - 1] = 0;
}
void FormatLine(CHAR (&line)[kTraceLineSize], LPCSTR format, va_list args) {
  static_cast<void>(StringCchVPrintfA(line, kTraceLineSize, format, args));
  const INT length = lstrlenA(line);
  if (length > 0 && line[length - 1] == '\n') line[length - 1] = 0;
}

// Wide text goes through the ANSI code page, narrow text as it is.
void PutText(const WCHAR* text, FILE* stream) { fputws(text, stream); }
void PutText(const CHAR* text, FILE* stream) { std::fputs(text, stream); }

// Writes a formatted line to the dialog trace, else to the job trace, and flushes it so that the
// file holds every line even when the process ends abruptly. The caller holds traceMutex.
template <typename Char>
void WriteLineLocked(const Char* line) {
  FILE* stream = hDlgDebugFile.load(std::memory_order_relaxed);
  if (stream == nullptr) stream = hDebugFile.load(std::memory_order_relaxed);
  if (stream == nullptr) return;
  PutText(line, stream);
  std::fflush(stream);
}

// The body of both writers: nothing is formatted while no trace is open.
template <typename Char>
BOOL PrintLine(const Char* format, va_list args) {
  if (!AnyTraceOpen()) return TRUE;
  if (format == nullptr) return FALSE;
  Char line[kTraceLineSize];
  FormatLine(line, format, args);
  std::lock_guard<std::mutex> lock(traceMutex);
  WriteLineLocked(line);
  return TRUE;
}

// A line of the trace-file handling itself, written while the caller holds traceMutex.
void TraceLocked(LPCWSTR format, ...) {
  WCHAR line[kTraceLineSize];
  va_list args;
  va_start(args, format);
  FormatLine(line, format, args);
  va_end(args);
  WriteLineLocked(line);
}

// Opens one trace unless it is open already, and traces "opened" (as the new file's first line)
// or "failed" with the path.
BOOL OpenTrace(std::atomic<FILE*>& handle, LPCWSTR path, LPCWSTR openedFormat,
               LPCWSTR failedFormat) {
  std::lock_guard<std::mutex> lock(traceMutex);
  if (handle.load(std::memory_order_relaxed) != nullptr) return TRUE;
  FILE* stream = path != nullptr ? _wfopen(path, TEXT("w")) : nullptr;
  if (stream == nullptr) {
    TraceLocked(failedFormat, path != nullptr ? path : TEXT(""));
    return FALSE;
  }
  std::rewind(stream);
  handle.store(stream, std::memory_order_release);
  TraceLocked(openedFormat, path);
  return TRUE;
}

void CloseTrace(std::atomic<FILE*>& handle) {
  FILE* stream = handle.exchange(nullptr, std::memory_order_acq_rel);
  if (stream != nullptr) std::fclose(stream);
}

}  // namespace

BOOL DebugPrintW(LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL result = PrintLine(format, args);
  va_end(args);
  return result;
}

BOOL DebugPrintA(LPCSTR format, ...) {
  va_list args;
  va_start(args, format);
  const BOOL result = PrintLine(format, args);
  va_end(args);
  return result;
}

BOOL OpenDlgDebugFile(LPCWSTR path) {
  return OpenTrace(hDlgDebugFile, path,
                   TEXT("xjdrvlib:  OpenDlgDebugFile() Datei %s geöffnet \r\n"),
                   TEXT("xjdrvlib:  OpenDlgDebugFile() Open failed on input file %s \r\n"));
}

BOOL OpenDebugFile(LPCWSTR path) {
  return OpenTrace(hDebugFile, path, TEXT("xjdrvlib:  OpenDebugFile() Datei %s geöffnet \r\n"),
                   TEXT("xjdrvlib:  OpenDebugFile() Open failed on input file %s \r\n"));
}

void CloseDebugFile() {
  std::lock_guard<std::mutex> lock(traceMutex);
  TraceLocked(TEXT("xjdrvlib:  CloseDebugFile() hDlgDebugFile: %p, hDebugFile: %p \r\n"),
              static_cast<void*>(hDlgDebugFile.load()), static_cast<void*>(hDebugFile.load()));
  CloseTrace(hDlgDebugFile);
  CloseTrace(hDebugFile);
}
