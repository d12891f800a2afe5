// Small queries of the spooler and heap helpers shared by the files of the settings core.
#pragma once

#include <memory>

#include "platform.h"
#include "settings/library/module_library.h"

namespace xjset {

// A block of the process heap, freed when its owner goes.
struct HeapBlockDeleter {
  void operator()(void* block) const {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
  }
};
template <typename T>
using HeapPtr = std::unique_ptr<T, HeapBlockDeleter>;

// A zero-filled block of the process heap of the given size; null when memory is short.
template <typename T>
HeapPtr<T> AllocZeroed(SIZE_T bytes) {
  return HeapPtr<T>(static_cast<T*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes)));
}

// A zero-filled block of the process heap counted in iHAllocZaehler while it lives; null when
// memory is short.
struct CountedHeapBlockDeleter {
  void operator()(void* block) const {
    if (block == nullptr) return;
    InterlockedDecrement(&iHAllocZaehler);
    HeapFree(GetProcessHeap(), 0, block);
  }
};
template <typename T>
using CountedHeapPtr = std::unique_ptr<T, CountedHeapBlockDeleter>;
template <typename T>
CountedHeapPtr<T> AllocCounted(SIZE_T bytes) {
  T* block = static_cast<T*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
  if (block != nullptr) InterlockedIncrement(&iHAllocZaehler);
  return CountedHeapPtr<T>(block);
}

// PRINTER_INFO_<level> of the printer in a zero-filled heap block (size asked first); null when it
// cannot be read.
HeapPtr<BYTE> ReadPrinterInfo(HANDLE hPrinter, DWORD level);

// DRIVER_INFO_<level> of the printer's driver in a zero-filled heap block (size asked first);
// null when it cannot be read.
HeapPtr<BYTE> ReadDriverInfo(HANDLE hPrinter, DWORD level);

// A printer-data text value into text (cchText characters, always terminated); FALSE (text
// emptied) when the value is missing, is no text or does not fit.
BOOL ReadPrinterDataText(HANDLE hPrinter, LPCWSTR valueName, LPWSTR text, DWORD cchText);

// A printer-data value of 4 bytes; FALSE (value untouched) when it is missing or of another size.
BOOL ReadPrinterDataDword(HANDLE hPrinter, LPCWSTR valueName, DWORD* value);

}  // namespace xjset
