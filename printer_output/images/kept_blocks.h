// Page-sized blocks that a job keeps from one page to the next. Every page of a job takes the same
// few large blocks (the page image, its bitmaps, the run-length buffer); memory the process has
// touched before costs nothing to take again, where fresh memory from the system costs a page
// fault for every 4 KiB, which made up most of a page's time. The blocks come from the process
// heap and go back to it when the job ends.
#pragma once

#include <cstddef>

#include "platform.h"

// Kept blocks of a job: the last page's image buffer, which the next page's bands fill again, and
// the blocks of the image operations. Zero-filled memory holds none.
inline constexpr int kKeptBlockSlots = 8;
struct KEPT_BLOCKS {
  BYTE* pPageImage;
  BYTE* apBlock[kKeptBlockSlots];
};

// Blocks below this size come and go through the heap's own lists without a page fault.
inline constexpr size_t kSmallestKeptBlock = 64 * 1024;

// The smallest kept block of at least bytes bytes, taken out of the set (its contents are what
// its last user left); null when none is large enough.
BYTE* TakeKeptBlock(KEPT_BLOCKS& kept, size_t bytes);
// Keeps a process-heap block of kSmallestKeptBlock bytes or more; a full set drops its smallest
// block (or this one, when it is the smallest) back to the heap. Smaller blocks go to the heap.
void KeepBlock(KEPT_BLOCKS& kept, BYTE* block);
// Frees every kept block, the page image's too, to the process heap.
void FreeKeptBlocks(KEPT_BLOCKS& kept);

// While it lives, the pixel buffers and scratch blocks of the image operations on this thread are
// taken from kept and given back to it. Scopes do not nest.
class KeptBlockScope {
 public:
  explicit KeptBlockScope(KEPT_BLOCKS& kept);
  ~KeptBlockScope();
  KeptBlockScope(const KeptBlockScope&) = delete;
  KeptBlockScope& operator=(const KeptBlockScope&) = delete;
};

// A block of the process heap for the image operations, from the current scope's kept blocks
// when one fits; null when there is no memory. ReleaseImageBlock gives it back (to the scope's
// set, or to the heap).
BYTE* TakeImageBlock(size_t bytes);
void ReleaseImageBlock(BYTE* block);
