#include "printer_output/images/kept_blocks.h"

#include <cassert>

namespace {

// The kept blocks of the job whose page this thread works on, or null outside a scope. Kept in
// the static thread-local block: the module is loaded and unloaded at run time, and a dynamic
// block that an unloaded module leaves behind makes the sanitizer build's leak check fail at exit.
[[gnu::tls_model("initial-exec")]] thread_local KEPT_BLOCKS* currentKept = nullptr;

SIZE_T SizeOf(const BYTE* block) { return HeapSize(GetProcessHeap(), 0, block); }

}  // namespace

BYTE* TakeKeptBlock(KEPT_BLOCKS& kept, size_t bytes) {
  int best = -1;
  SIZE_T bestSize = 0;
  for (int i = 0; i < kKeptBlockSlots; ++i) {
    if (kept.apBlock[i] == nullptr) continue;
    const SIZE_T size = SizeOf(kept.apBlock[i]);
    if (size >= bytes && (best < 0 || size < bestSize)) {
      best = i;
      bestSize = size;
    }
  }
  if (best < 0) return nullptr;
  BYTE* block = kept.apBlock[best];
  kept.apBlock[best] = nullptr;
  return block;
}

void KeepBlock(KEPT_BLOCKS& kept, BYTE* block) {
  if (block == nullptr) return;
  const SIZE_T size = SizeOf(block);
  if (size == static_cast<SIZE_T>(-1) || size < kSmallestKeptBlock) {
    HeapFree(GetProcessHeap(), 0, block);
    return;
  }
  int slot = -1;
  for (int i = 0; i < kKeptBlockSlots && slot < 0; ++i) {
    if (kept.apBlock[i] == nullptr) slot = i;
  }
  if (slot < 0) {
    slot = 0;
    for (int i = 1; i < kKeptBlockSlots; ++i) {
      if (SizeOf(kept.apBlock[i]) < SizeOf(kept.apBlock[slot])) slot = i;
    }
    if (SizeOf(kept.apBlock[slot]) >= size) {
      HeapFree(GetProcessHeap(), 0, block);
      return;
    }
    HeapFree(GetProcessHeap(), 0, kept.apBlock[slot]);
  }
  kept.apBlock[slot] = block;
}

void FreeKeptBlocks(KEPT_BLOCKS& kept) {
  if (kept.pPageImage != nullptr) HeapFree(GetProcessHeap(), 0, kept.pPageImage);
  kept.pPageImage = nullptr;
  for (BYTE*& block : kept.apBlock) {
    if (block != nullptr) HeapFree(GetProcessHeap(), 0, block);
    block = nullptr;
  }
}

KeptBlockScope::KeptBlockScope(KEPT_BLOCKS& kept) {
  assert(currentKept == nullptr);
  currentKept = &kept;
}

KeptBlockScope::~KeptBlockScope() { currentKept = nullptr; }

BYTE* TakeImageBlock(size_t bytes) {
  if (bytes == 0) bytes = 1;
  if (currentKept != nullptr && bytes >= kSmallestKeptBlock) {
    if (BYTE* block = TakeKeptBlock(*currentKept, bytes)) return block;
  }
  return static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, bytes));
}

void ReleaseImageBlock(BYTE* block) {
  if (block == nullptr) return;
  if (currentKept != nullptr) {
    KeepBlock(*currentKept, block);
  } else {
    HeapFree(GetProcessHeap(), 0, block);
  }
}
