// The process heap and private heaps over malloc. Every block carries a small header with its
// size and the heap it belongs to, so HeapSize answers and a block freed on the wrong heap is
// refused. A private heap knows its blocks, so that HeapDestroy releases those still allocated,
// as the platform's does.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <unordered_set>

#include "platform/base.h"

namespace {
constexpr DWORD kHeapMagic = 0x50414548;  // "HEAP"

struct BlockHeader;

// The blocks still allocated from a private heap.
struct PrivateBlocks {
  std::mutex lock;
  std::unordered_set<BlockHeader*> blocks;
};

// Constant-initialised, so that the process heap serves static initialisers of any module.
struct HeapObject {
  DWORD magic;
  PrivateBlocks* privateBlocks;  // made by HeapCreate: its blocks go with it; null otherwise
};
constinit HeapObject processHeap{kHeapMagic, nullptr};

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

// Keeps a private heap's list of its blocks.
void Track(HANDLE heap, BlockHeader* block) {
  PrivateBlocks* own = static_cast<HeapObject*>(heap)->privateBlocks;
  if (own == nullptr) return;
  const std::lock_guard<std::mutex> guard(own->lock);
  own->blocks.insert(block);
}
void Untrack(HANDLE heap, BlockHeader* block) {
  PrivateBlocks* own = static_cast<HeapObject*>(heap)->privateBlocks;
  if (own == nullptr) return;
  const std::lock_guard<std::mutex> guard(own->lock);
  own->blocks.erase(block);
}
}  // namespace

HANDLE GetProcessHeap() { return &processHeap; }

HANDLE HeapCreate(DWORD, SIZE_T, SIZE_T) {
  auto* blocks = new (std::nothrow) PrivateBlocks;
  auto* heap = blocks != nullptr ? new (std::nothrow) HeapObject{kHeapMagic, blocks} : nullptr;
  if (heap == nullptr) {
    delete blocks;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  }
  return heap;
}

BOOL HeapDestroy(HANDLE heap) {
  // Only a heap that HeapCreate made can be destroyed.
  if (!IsHeap(heap) || static_cast<HeapObject*>(heap)->privateBlocks == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  auto* object = static_cast<HeapObject*>(heap);
  object->magic = 0;
  for (BlockHeader* block : object->privateBlocks->blocks) {
    block->heap = nullptr;
    std::free(block);
    --outstandingBlocks;
  }
  delete object->privateBlocks;
  delete object;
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
  Track(heap, header);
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
  BlockHeader* const old = HeaderOf(block);
  Untrack(heap, old);
  auto* header = static_cast<BlockHeader*>(std::realloc(old, sizeof(BlockHeader) + bytes));
  if (header == nullptr) {
    Track(heap, old);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Track(heap, header);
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
  Untrack(heap, header);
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

namespace {
// Global memory lives in the process heap's blocks, told apart by two heaps of their own: fixed
// blocks, and the records of moveable blocks.
constinit HeapObject globalFixedHeap{kHeapMagic, nullptr};
constinit HeapObject globalHandleHeap{kHeapMagic, nullptr};

struct MoveableBlock {
  LONG locks;
  LPVOID data;
};

bool IsGlobalBlock(HGLOBAL hMem, const HeapObject& heap) {
  return hMem != nullptr && HeaderOf(hMem)->heap == &heap;
}

// The record of a moveable block; null with ERROR_INVALID_HANDLE when hMem is not one.
MoveableBlock* MoveableOf(HGLOBAL hMem) {
  if (IsGlobalBlock(hMem, globalHandleHeap)) return static_cast<MoveableBlock*>(hMem);
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  const DWORD zero = (flags & GMEM_ZEROINIT) != 0 ? HEAP_ZERO_MEMORY : 0;
  if ((flags & GMEM_MOVEABLE) == 0) return HeapAlloc(&globalFixedHeap, zero, bytes);
  auto* block = static_cast<MoveableBlock*>(HeapAlloc(&globalHandleHeap, 0, sizeof(MoveableBlock)));
  if (block == nullptr) return nullptr;
  block->locks = 0;
  block->data = HeapAlloc(GetProcessHeap(), zero, bytes);
  if (block->data == nullptr) {
    HeapFree(&globalHandleHeap, 0, block);
    return nullptr;
  }
  return block;
}

LPVOID GlobalLock(HGLOBAL hMem) {
  if (IsGlobalBlock(hMem, globalFixedHeap)) return hMem;
  MoveableBlock* block = MoveableOf(hMem);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->data;
}

BOOL GlobalUnlock(HGLOBAL hMem) {
  if (IsGlobalBlock(hMem, globalFixedHeap)) return TRUE;
  MoveableBlock* block = MoveableOf(hMem);
  if (block == nullptr) return FALSE;
  if (block->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--block->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (IsGlobalBlock(hMem, globalFixedHeap))
    return HeapFree(&globalFixedHeap, 0, hMem) ? nullptr : hMem;
  MoveableBlock* block = MoveableOf(hMem);
  if (block == nullptr) return hMem;
  HeapFree(GetProcessHeap(), 0, block->data);
  HeapFree(&globalHandleHeap, 0, block);
  return nullptr;
}

void FailHeapAllocationForTesting(DWORD nth) { failCountdown = nth; }

LONG OutstandingHeapBlocksForTesting() { return outstandingBlocks.load(); }
