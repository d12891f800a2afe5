// Blocks of the process heap that free themselves, and small readers the job's files share: the
// spooler's information records of a printer and its driver, a whole file, and wide text in the
// ANSI code page.
#pragma once

#include <memory>

#include "platform.h"

// A block of the process heap that frees itself.
struct ProcessHeapFree {
  void operator()(void* block) const { HeapFree(GetProcessHeap(), 0, block); }
};
template <typename T>
using HeapBlock = std::unique_ptr<T, ProcessHeapFree>;
using HeapBytes = HeapBlock<BYTE>;

// cb zero-filled bytes of the process heap; null when they cannot be had.
HeapBytes AllocateHeapBytes(size_t cb);

// The printer's information of a level (GetPrinterW) or its driver's (for the current
// environment), asked for its size first; null, traced, when it cannot be read.
HeapBytes ReadPrinterInfo(HANDLE hPrinter, DWORD level);
HeapBytes ReadDriverInfo(HANDLE hPrinter, DWORD level);

// A file's bytes: at most the file's size (kAssumedFileSize when the size cannot be had, unless
// the size is required) read into a zero-filled block with two spare bytes behind them. False,
// traced, when the file cannot be opened, its required size cannot be had, it is larger than
// maxBytes (or than 32 bits can count) or the block cannot be had; data and cbRead are then empty.
inline constexpr DWORD kAssumedFileSize = 2048000;
inline constexpr DWORD kAnyFileSize = 0xFFFFFFFF;
enum class FileSize { AssumedWhenUnknown, Required };
bool ReadWholeFile(LPCWSTR path, HeapBytes& data, DWORD& cbRead,
                   FileSize sizeRule = FileSize::AssumedWhenUnknown, DWORD maxBytes = kAnyFileSize);

// The wide text (null counts as empty) in the ANSI code page into target (cbTarget bytes, at
// least 1), cut to fit; a character without a byte becomes '?'.
void WideToAnsi(LPCWSTR text, LPSTR target, size_t cbTarget);
