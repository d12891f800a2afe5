// The blocks a job keeps from one page to the next: which kept block a request gets, which block
// a full set gives up, and the image operations' memory inside and outside a job's scope.
#include "printer_output/images/kept_blocks.h"

#include <gtest/gtest.h>

#include <cstring>

#include "printer_output/images/bitmap.h"

namespace {

constexpr size_t kKiB = 1024;

BYTE* Block(size_t bytes) { return static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, bytes)); }

class KeptBlocksTest : public ::testing::Test {
 protected:
  void TearDown() override { FreeKeptBlocks(kept_); }
  int Count() const {
    int count = 0;
    for (const BYTE* block : kept_.apBlock) count += block != nullptr ? 1 : 0;
    return count;
  }
  KEPT_BLOCKS kept_{};
};

// A request gets the smallest kept block that holds it, so a page's small buffer does not take the
// block its large one needs.
TEST_F(KeptBlocksTest, ARequestTakesTheSmallestBlockThatHoldsIt) {
  BYTE* small = Block(100 * kKiB);
  BYTE* large = Block(600 * kKiB);
  KeepBlock(kept_, large);
  KeepBlock(kept_, small);
  EXPECT_EQ(TakeKeptBlock(kept_, 700 * kKiB), nullptr);
  EXPECT_EQ(TakeKeptBlock(kept_, 90 * kKiB), small);
  EXPECT_EQ(TakeKeptBlock(kept_, 90 * kKiB), large);
  EXPECT_EQ(Count(), 0);
  HeapFree(GetProcessHeap(), 0, small);
  HeapFree(GetProcessHeap(), 0, large);
}

SIZE_T SizeOf(const BYTE* block) { return HeapSize(GetProcessHeap(), 0, block); }

// Small blocks go back to the heap at once; a full set keeps the largest blocks.
TEST_F(KeptBlocksTest, AFullSetKeepsTheLargestBlocks) {
  KeepBlock(kept_, Block(kSmallestKeptBlock - 1));
  EXPECT_EQ(Count(), 0);
  for (int i = 0; i < kKeptBlockSlots; ++i) KeepBlock(kept_, Block((100 + i) * kKiB));
  KeepBlock(kept_, Block(90 * kKiB));   // smaller than every kept block: dropped
  KeepBlock(kept_, Block(200 * kKiB));  // takes the place of the 100 KiB block
  EXPECT_EQ(Count(), kKeptBlockSlots);
  BYTE* first = TakeKeptBlock(kept_, kSmallestKeptBlock);
  BYTE* second = TakeKeptBlock(kept_, 150 * kKiB);
  EXPECT_EQ(SizeOf(first), 101 * kKiB);
  EXPECT_EQ(SizeOf(second), 200 * kKiB);
  HeapFree(GetProcessHeap(), 0, first);
  HeapFree(GetProcessHeap(), 0, second);
}

// Within a job's scope a page's bitmap gets the block of the one before it; outside, nothing is
// kept.
TEST_F(KeptBlocksTest, BitmapsOfAScopeReuseTheirBlocks) {
  constexpr LONG kWidth = 1200, kHeight = 1800;  // 273,600 bytes at one bit
  {
    Bitmap page(kWidth, kHeight, 1, nullptr, 0, BM_COPY);
    ASSERT_TRUE(page.HasPixels());
  }
  EXPECT_EQ(Count(), 0);
  KeptBlockScope scope(kept_);
  const BYTE* first = nullptr;
  {
    Bitmap page(kWidth, kHeight, 1, nullptr, 0, BM_COPY);
    first = page.Buffer;
    std::memset(page.Buffer, 0, page.DataSize);  // a page full of black
  }
  EXPECT_EQ(Count(), 1);
  Bitmap next(kWidth, kHeight, 1, nullptr, 0, BM_COPY);
  EXPECT_EQ(next.Buffer, first);
  EXPECT_EQ(Count(), 0);
  // The block comes back white, as every new bitmap is.
  for (DWORD i = 0; i < next.DataSize; ++i) ASSERT_EQ(next.Buffer[i], 0xFF) << i;
}

}  // namespace
