// The process heap and private heaps over malloc. Every block carries a small header with its
// size and the heap it belongs to, so HeapSize answers and a block freed on the wrong heap is
// refused.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base.h"

namespace {
struct HeapObject {
  DWORD magic;
};
constexpr DWORD kHeapMagic = 0x50414548;  // "HEAP"
HeapObject processHeap{kHeapMagic};

struct alignas(16) BlockHeader {
  HANDLE heap;
  SIZE_T size;
};
static_assert(sizeof(BlockHeader) == 16);

std::atomic<DWORD> failCountdown{0};
std::atomic<LONG> outstandingBlocks{0};

bool IsHeap(HANDLE heap) {
  return heap != nullptr && static_cast<HeapObject*>(heap)->magic == kHeapMagic;
}

// True when the allocation-failure hook says this allocation fails.
bool InjectedFailure() {
  DWORD current = failCountdown.load();
  while (current != 0) {
    if (failCountdown.compare_exchange_weak(current, current - 1)) return current == 1;
  }
  return false;
}

BlockHeader* HeaderOf(LPCVOID block) {
  return const_cast<BlockHeader*>(static_cast<const BlockHeader*>(block) - 1);
}
}  // namespace

HANDLE GetProcessHeap() { return &processHeap; }

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  auto* heap = new (std::nothrow) HeapObject{kHeapMagic};
  if (heap == nullptr) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return heap;
}

BOOL HeapDestroy(HANDLE heap) {
  if (!IsHeap(heap) || heap == &processHeap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  static_cast<HeapObject*>(heap)->magic = 0;
  delete static_cast<HeapObject*>(heap);
  return TRUE;
}

LPVOID HeapAlloc(HANDLE heap, DWORD flags, SIZE_T bytes) {
  if (!IsHeap(heap)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (InjectedFailure() || bytes > SIZE_MAX - sizeof(BlockHeader)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + bytes));
  if (header == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->heap = heap;
  header->size = bytes;
  if ((flags & HEAP_ZERO_MEMORY) != 0) std::memset(header + 1, 0, bytes);
  ++outstandingBlocks;
  return header + 1;
}

LPVOID HeapReAlloc(HANDLE heap, DWORD flags, LPVOID block, SIZE_T bytes) {
  if (!IsHeap(heap) || block == nullptr || HeaderOf(block)->heap != heap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const SIZE_T oldSize = HeaderOf(block)->size;
  if ((flags & HEAP_REALLOC_IN_PLACE_ONLY) != 0 && bytes > oldSize) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (InjectedFailure() || bytes > SIZE_MAX - sizeof(BlockHeader)) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // The block grows where it lies when the C heap allows, as the platform's heap does; a failure
  // leaves it as it was.
  auto* header =
      static_cast<BlockHeader*>(std::realloc(HeaderOf(block), sizeof(BlockHeader) + bytes));
  if (header == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  header->size = bytes;
  if ((flags & HEAP_ZERO_MEMORY) != 0 && bytes > oldSize)
    std::memset(reinterpret_cast<BYTE*>(header + 1) + oldSize, 0, bytes - oldSize);
  return header + 1;
}

BOOL HeapFree(HANDLE heap, DWORD, LPVOID block) {
  if (block == nullptr) return TRUE;
  if (!IsHeap(heap) || HeaderOf(block)->heap != heap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  BlockHeader* header = HeaderOf(block);
  header->heap = nullptr;
  std::free(header);
  --outstandingBlocks;
  return TRUE;
}

SIZE_T HeapSize(HANDLE heap, DWORD, LPCVOID block) {
  if (!IsHeap(heap) || block == nullptr || HeaderOf(block)->heap != heap) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return static_cast<SIZE_T>(-1);
  }
  return HeaderOf(block)->size;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  return HeapAlloc(GetProcessHeap(), (flags & LMEM_ZEROINIT) != 0 ? HEAP_ZERO_MEMORY : 0, bytes);
}

HLOCAL LocalFree(HLOCAL block) { return HeapFree(GetProcessHeap(), 0, block) ? nullptr : block; }

void FailHeapAllocationForTesting(DWORD nth) { failCountdown = nth; }

LONG OutstandingHeapBlocksForTesting() { return outstandingBlocks.load(); }
