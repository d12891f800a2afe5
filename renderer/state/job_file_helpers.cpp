/*
 * Reads spooler records and whole files into zero-filled process-heap blocks held by HeapBytes,
 * and converts wide text to ANSI in a fixed buffer. Printer and driver records go through
 * ReadInfo, where a probe call learns the needed size and a second call fills a block of exactly
 * that size. Failures write an error trace line and give an empty HeapBytes or false.
 */
#include "renderer/state/job_file_helpers.h"

#include <algorithm>

#include "settings/library/trace_output.h"

namespace {

// A record asked for with a buffer too small to hold it: the size it needs, or 0 when the query
// failed for another reason.
template <typename Query>
DWORD NeededSize(Query&& query) {
  // With a 4-byte probe, a record that fits succeeds and NeededSize gives 0; any error other than
  // a too-small buffer also gives 0.
  BYTE probe[4] = {};
  DWORD cbNeeded = 0;
  if (query(probe, sizeof probe, &cbNeeded) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return 0;
  return cbNeeded;
}

// Asks for the size, then reads the record into a block of its own.
template <typename Query>
HeapBytes ReadInfo(Query&& query, LPCWSTR what, DWORD level) {
  const DWORD cbNeeded = NeededSize(query);
  // No block is taken for a size of 0, so the trace below reports the query's last error.
  HeapBytes block = cbNeeded != 0 ? AllocateHeapBytes(cbNeeded) : nullptr;
  DWORD cbRead = 0;
  // The second call gets exactly cbNeeded bytes.
  if (block == nullptr || !query(block.get(), cbNeeded, &cbRead)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_file_helpers.cpp", "%s() level %u Error = %u \r\n"),
                what, level, GetLastError());
    return nullptr;
  }
  return block;
}

}  // namespace

HeapBytes AllocateHeapBytes(size_t cb) {
  // The block is zero-filled, so any bytes behind what a reader wrote are 0.
  return HeapBytes(static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, cb)));
}

HeapBytes ReadPrinterInfo(HANDLE hPrinter, DWORD level) {
  return ReadInfo(
      [&](BYTE* buffer, DWORD cb, DWORD* pcbNeeded) {
        return GetPrinterW(hPrinter, level, buffer, cb, pcbNeeded) != FALSE;
      },
      TEXT("GetPrinter"), level);
}

HeapBytes ReadDriverInfo(HANDLE hPrinter, DWORD level) {
  return ReadInfo(
      [&](BYTE* buffer, DWORD cb, DWORD* pcbNeeded) {
        return GetXJInstallW(hPrinter, nullptr, level, buffer, cb, pcbNeeded) != FALSE;
      },
      TEXT("GetPrinterDriver"), level);
}

bool ReadWholeFile(LPCWSTR path, HeapBytes& data, DWORD& cbRead, FileSize sizeRule,
                   DWORD maxBytes) {
  // The outputs are emptied first, so every failure path returns with no data and a count of 0.
  data.reset();
  cbRead = 0;
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_file_helpers.cpp", "ReadWholeFile() %s Error = %u \r\n"),
        path, GetLastError());
    return false;
  }
  DWORD sizeHigh = 0;
  DWORD size = GetFileSize(file, &sizeHigh);
  // When the size query fails, an Optional size falls back to kAssumedFileSize capped at maxBytes,
  // while a Required size fails the read.
  if (size == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
    if (sizeRule == FileSize::Required) {
      DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_file_helpers.cpp",
                                "ReadWholeFile() %s size Error = %u \r\n"),
                  path, GetLastError());
      CloseHandle(file);
      return false;
    }
    size = std::min(kAssumedFileSize, maxBytes);
  } else if (sizeHigh != 0 || size > maxBytes) {
    // A file of 4 GiB or more sets sizeHigh and is refused, just like one larger than maxBytes.
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_file_helpers.cpp",
                              "ReadWholeFile() %s ist größer als %lu Bytes \r\n"),
                path, maxBytes);
    CloseHandle(file);
    return false;
  }
  // Two spare bytes behind the data, computed in 64 bits.
  data = AllocateHeapBytes(static_cast<size_t>(size) + 2);
  // The loop runs until size bytes are in or ReadFile returns 0 bytes at the end of the file, so a
  // shorter file still succeeds with cbRead below size.
  bool read = data != nullptr;
  while (read && cbRead < size) {
    DWORD chunk = 0;
    read = ReadFile(file, data.get() + cbRead, size - cbRead, &chunk, nullptr) != FALSE;
    if (chunk == 0) break;
    cbRead += chunk;
  }
  CloseHandle(file);
  // A failed read drops the partial data.
  if (!read) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_file_helpers.cpp",
                              "ReadWholeFile() %s: %u of %u bytes \r\n"),
                path, cbRead, size);
    data.reset();
    cbRead = 0;
  }
  return read;
}

void WideToAnsi(LPCWSTR text, LPSTR target, size_t cbTarget) {
  // A null target or one of 0 bytes is left untouched; any other target holds at least an empty
  // string.
  if (target == nullptr || cbTarget == 0) return;
  target[0] = 0;
  if (text == nullptr) return;
  // The ANSI code page has one byte a character, so cutting the characters cuts the bytes.
  size_t length = 0;
  if (FAILED(StringCchLengthW(text, STRSAFE_MAX_CCH, &length))) return;
  // One byte is kept for the terminator. For example, with cbTarget 4 and the text "abcdef", room
  // is 3 and chars is 3, so "abc" is written and target[3] is set to 0.
  const size_t room = std::min<size_t>(cbTarget - 1, STRSAFE_MAX_CCH);
  const size_t chars = std::min(length, room);
  if (chars == 0) return;
  const INT written = WideCharToMultiByte(CP_ACP, 0, text, static_cast<INT>(chars), target,
                                          static_cast<INT>(room), nullptr, nullptr);
  // A failed conversion returns 0, which leaves an empty string.
  target[written > 0 ? written : 0] = 0;
}
