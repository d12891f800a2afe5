// Base area: heap, last error, interlocked operations, GUID text, MulDiv.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform.h"

namespace {

TEST(HeapTest, ZeroFillsAndKnowsItsSize) {
  // HEAP_ZERO_MEMORY must clear every one of the 2216 bytes, and HeapSize reports exactly the
  // requested size, not a rounded one.
  auto* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 2216));
  ASSERT_NE(block, nullptr);
  for (int i = 0; i < 2216; ++i) ASSERT_EQ(block[i], 0) << "byte " << i;
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), 2216u);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, block));
}

TEST(HeapTest, ReAllocKeepsContentAndZeroFillsGrowth) {
  auto* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcd", 4);
  // Growing from 4 to 8 bytes with HEAP_ZERO_MEMORY keeps "abcd" and zeroes only the four new
  // bytes.
  block = static_cast<BYTE*>(HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, 8));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "abcd\0\0\0\0", 8), 0);
  HeapFree(GetProcessHeap(), 0, block);
}

// A grown block keeps its bytes and its count; a failed growth leaves the block as it was.
TEST(HeapTest, ReallocationKeepsTheBlockOrLeavesIt) {
  // The count is taken relative to a baseline, so blocks held by other tests do not affect the
  // result.
  const LONG before = OutstandingHeapBlocksForTesting();
  auto* block = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, 4));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcd", 4);
  // The argument picks which coming allocation fails: 1 fails the very next one, here the growth
  // inside HeapReAlloc (FailsTheChosenAllocationOnly uses 2 for the second).
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(HeapReAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, block, 1 << 20), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_MEMORY);
  // After the failure the original pointer is still valid, with its old size of 4 and its bytes.
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), 4u);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  block = static_cast<BYTE*>(HeapReAlloc(GetProcessHeap(), 0, block, 1 << 20));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(HeapSize(GetProcessHeap(), 0, block), SIZE_T{1} << 20);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  // Only one block more than the baseline, so a successful reallocation replaces the old block
  // rather than adding one.
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before + 1);
  HeapFree(GetProcessHeap(), 0, block);
}

TEST(HeapTest, FailsTheChosenAllocationOnly) {
  const LONG before = OutstandingHeapBlocksForTesting();
  // With 2, the first and third allocations succeed and only the second returns null with
  // ERROR_NOT_ENOUGH_MEMORY. That gives two live blocks, back to the baseline after both frees.
  FailHeapAllocationForTesting(2);
  void* first = HeapAlloc(GetProcessHeap(), 0, 16);
  SetLastError(0xdeadbeef);
  void* second = HeapAlloc(GetProcessHeap(), 0, 16);
  const DWORD error = GetLastError();
  void* third = HeapAlloc(GetProcessHeap(), 0, 16);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(error, ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before + 2);
  HeapFree(GetProcessHeap(), 0, first);
  HeapFree(GetProcessHeap(), 0, third);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before);
}

TEST(HeapTest, RefusesABlockOfAnotherHeap) {
  HANDLE own = HeapCreate(0, 0, 0);
  ASSERT_NE(own, nullptr);
  void* block = HeapAlloc(own, 0, 8);
  ASSERT_NE(block, nullptr);
  // A block belongs to the heap that allocated it: freeing it through the process heap fails with
  // ERROR_INVALID_PARAMETER and leaves the block alive for its own heap to free.
  EXPECT_FALSE(HeapFree(GetProcessHeap(), 0, block));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_TRUE(HeapFree(own, 0, block));
  // Freeing null succeeds, and the process heap itself cannot be destroyed.
  EXPECT_TRUE(HeapFree(own, 0, nullptr));
  EXPECT_TRUE(HeapDestroy(own));
  EXPECT_FALSE(HeapDestroy(GetProcessHeap()));
}

// A private heap's blocks go with it, also one that grew by HeapReAlloc; the process heap's stay.
TEST(HeapTest, DestroyReleasesThePrivateHeapsBlocks) {
  const LONG before = OutstandingHeapBlocksForTesting();
  HANDLE own = HeapCreate(0, 0, 0);
  ASSERT_NE(own, nullptr);
  // This block is never freed on purpose: only HeapDestroy removes it from the count.
  ASSERT_NE(HeapAlloc(own, 0, 66), nullptr);
  void* grown = HeapAlloc(own, HEAP_ZERO_MEMORY, 8);
  ASSERT_NE(grown, nullptr);
  ASSERT_NE(HeapReAlloc(own, 0, grown, 4096), nullptr);
  void* kept = HeapAlloc(GetProcessHeap(), 0, 8);
  // Three blocks: the 66-byte one, the grown one (still one block after HeapReAlloc) and the
  // process-heap block `kept`; destroying `own` takes two of them.
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before + 3);
  EXPECT_TRUE(HeapDestroy(own));
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before + 1);
  EXPECT_TRUE(HeapFree(GetProcessHeap(), 0, kept));
}

TEST(GlobalMemoryTest, MoveableBlocksCountTheirLocks) {
  const LONG before = OutstandingHeapBlocksForTesting();
  // GHND gives a moveable, zero-filled block, so the pointer comes from GlobalLock and byte 7 is
  // 0.
  HGLOBAL block = GlobalAlloc(GHND, 8);
  ASSERT_NE(block, nullptr);
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[7], 0);
  EXPECT_EQ(GlobalLock(block), bytes);
  // Two locks are held. The first unlock returns TRUE because one remains; the second returns
  // FALSE with NO_ERROR; a third, with nothing locked, fails with ERROR_NOT_LOCKED.
  EXPECT_TRUE(GlobalUnlock(block)) << "one lock still held";
  SetLastError(0xdead);
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), NO_ERROR) << "the last lock";
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(GetLastError(), ERROR_NOT_LOCKED);
  GlobalLock(block);
  // GlobalFree returns null on success, and the block count is back to the baseline even though a
  // lock was still held.
  EXPECT_EQ(GlobalFree(block), nullptr) << "a locked block is freed too";
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before);
}

TEST(GlobalMemoryTest, AFixedBlockIsItsOwnHandle) {
  const LONG before = OutstandingHeapBlocksForTesting();
  // GPTR is fixed and zero-filled: the handle is the pointer, so locking it returns the handle
  // itself.
  HGLOBAL block = GlobalAlloc(GPTR, 4);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_EQ(static_cast<BYTE*>(block)[3], 0);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before);
  void* notGlobal = HeapAlloc(GetProcessHeap(), 0, 4);
  // A block not made by GlobalAlloc is refused: GlobalFree hands the pointer back and sets
  // ERROR_INVALID_HANDLE, so the block must still be freed with HeapFree.
  EXPECT_EQ(GlobalFree(notGlobal), notGlobal);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  HeapFree(GetProcessHeap(), 0, notGlobal);
}

// Regions below and above the large-page size come zero-filled and writable to their last byte,
// and go only as whole regions by their start.
TEST(VirtualMemoryTest, RegionsAreZeroFilledAndReleasedWhole) {
  // Sizes of 1 byte, a little over one 4096-byte page, and 2 MiB plus 3.
  for (const SIZE_T size : {SIZE_T{1}, SIZE_T{5000}, (SIZE_T{2} << 20) + 3}) {
    SCOPED_TRACE(size);
    auto* region =
        static_cast<BYTE*>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region[0], 0);
    EXPECT_EQ(region[size - 1], 0);
    // Writing a pattern over the whole size shows every requested byte is writable, not just the
    // first and last.
    std::memset(region, 0xbd, size);
    SetLastError(0xdeadbeef);
    // Release is refused for an address inside the region and for a non-zero size with
    // MEM_RELEASE; only the start with size 0 frees it.
    EXPECT_FALSE(VirtualFree(region + 1, 0, MEM_RELEASE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(VirtualFree(region, size, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(region, 0, MEM_RELEASE));
    SetLastError(0xdeadbeef);
    EXPECT_FALSE(VirtualFree(region, 0, MEM_RELEASE));  // already gone
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(VirtualMemoryTest, RefusesWhatItDoesNotTake) {
  struct Call {
    const char* name;
    SIZE_T size;
    DWORD type;
    DWORD protect;
  };
  // Each call changes one thing from the accepted MEM_COMMIT | MEM_RESERVE with PAGE_READWRITE:
  // zero size, one flag missing, or another protection. Every one must fail with
  // ERROR_INVALID_PARAMETER.
  for (const Call& call : {Call{"empty", 0, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE},
                           Call{"reserve only", 4096, MEM_RESERVE, PAGE_READWRITE},
                           Call{"commit only", 4096, MEM_COMMIT, PAGE_READWRITE},
                           Call{"read only", 4096, MEM_COMMIT | MEM_RESERVE, 0x02}}) {
    SCOPED_TRACE(call.name);
    SetLastError(0xdeadbeef);
    EXPECT_EQ(VirtualAlloc(nullptr, call.size, call.type, call.protect), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
}

TEST(LastErrorTest, IsKeptPerThread) {
  SetLastError(ERROR_ACCESS_DENIED);
  DWORD seenByOtherThread = 0xdeadbeef;
  // A new thread starts with ERROR_SUCCESS rather than the creator's value, and its own
  // SetLastError does not reach the creating thread.
  std::thread other([&] {
    seenByOtherThread = GetLastError();
    SetLastError(ERROR_MORE_DATA);
  });
  other.join();
  EXPECT_EQ(seenByOtherThread, ERROR_SUCCESS);
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
  EXPECT_STREQ(ErrorCodeName(ERROR_ACCESS_DENIED), "ERROR_ACCESS_DENIED");
  // Codes without a name give the fixed text "ERROR_UNKNOWN" rather than null.
  EXPECT_STREQ(ErrorCodeName(0x12345), "ERROR_UNKNOWN");
}

TEST(InterlockedTest, ReturnsTheValuesThePlatformReturns) {
  LONG volatile value = 5;
  // Increment and decrement return the new value, while Exchange and ExchangeAdd return the old
  // one (5, then 9, leaving 12).
  EXPECT_EQ(InterlockedIncrement(&value), 6);
  EXPECT_EQ(InterlockedDecrement(&value), 5);
  EXPECT_EQ(InterlockedExchange(&value, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
  // CompareExchange takes the comparand last and always returns the previous value; it writes 1
  // only when the value equals 12.
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 7), 12);  // no match: unchanged
  EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
  EXPECT_EQ(value, 1);
}

TEST(InterlockedTest, CountsFromManyThreads) {
  LONG volatile count = 0;
  std::thread threads[4];
  for (auto& t : threads) {
    t = std::thread([&] {
      for (int i = 0; i < 10000; ++i) InterlockedIncrement(&count);
    });
  }
  for (auto& t : threads) t.join();
  // Four threads each add 10000; any lost update would leave the count below 40000.
  EXPECT_EQ(count, 40000);
}

TEST(GuidTest, TextFormRoundTrips) {
  const GUID guid{.Data1 = 0x6d6abf26,
                  .Data2 = 0x9f38,
                  .Data3 = 0x11d1,
                  .Data4 = {0x88, 0x2a, 0x00, 0xc0, 0x4f, 0xb9, 0x61, 0xec}};
  WCHAR text[39];
  // The text needs 39 WCHARs, 38 characters plus the null, and comes out in upper-case hex; with
  // 38 the call writes nothing and returns 0.
  ASSERT_EQ(StringFromGUID2(guid, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");
  EXPECT_EQ(StringFromGUID2(guid, text, 38), 0);
  GUID parsed{};
  // Parsing accepts lower case. A last group one digit short, or text without braces, gives
  // E_INVALIDARG.
  ASSERT_EQ(CLSIDFromString(u"{6d6abf26-9f38-11d1-882a-00c04fb961ec}", &parsed), S_OK);
  EXPECT_TRUE(IsEqualGUID(parsed, guid));
  EXPECT_EQ(CLSIDFromString(u"{6d6abf26-9f38-11d1-882a-00c04fb961e}", &parsed), E_INVALIDARG);
  EXPECT_EQ(CLSIDFromString(u"6d6abf26-9f38-11d1-882a-00c04fb961ec", &parsed), E_INVALIDARG);
}

struct MulDivCase {
  INT number, numerator, denominator, expected;
};

TEST(MulDivTest, RoundsHalfAwayFromZeroAndReportsOverflow) {
  const MulDivCase cases[] = {
      {.number = 10, .numerator = 3, .denominator = 4, .expected = 8},    // 7.5 up
      {.number = -10, .numerator = 3, .denominator = 4, .expected = -8},  // -7.5 away from zero
      {.number = 10, .numerator = -3, .denominator = 4, .expected = -8},
      {.number = 10, .numerator = 3, .denominator = -4, .expected = -8},
      {.number = -10, .numerator = -3, .denominator = -4, .expected = -8},
      {.number = 7, .numerator = 1, .denominator = 3, .expected = 2},  // 2.33
      {.number = 8, .numerator = 1, .denominator = 3, .expected = 3},  // 2.67
      {.number = 300, .numerator = 254, .denominator = 100, .expected = 762},
      {.number = 0x7fffffff,
       .numerator = 2,
       .denominator = 2,
       .expected = 0x7fffffff},  // the 64-bit intermediate keeps it exact
      {.number = 0x7fffffff, .numerator = 2, .denominator = 1, .expected = -1},  // overflow
      {.number = 5, .numerator = 5, .denominator = 0, .expected = -1},           // division by zero
  };
  for (const MulDivCase& c : cases) {
    // MulDiv multiplies into 64 bits and rounds half away from zero. 10*3/4 = 7.5 gives 8, and any
    // odd number of negative operands gives -8. A result outside INT, such as 0x7fffffff*2 =
    // 4294967294, returns -1, as does a zero denominator.
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
  }
}

TEST(HresultTest, WrapsSystemErrors) {
  // HRESULT_FROM_WIN32 puts the system code 0x7A under the 0x8007 prefix, but passes success
  // through as S_OK. S_FALSE counts as success even though it is not zero.
  EXPECT_EQ(static_cast<DWORD>(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)), 0x8007007Au);
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
  EXPECT_TRUE(FAILED(E_FAIL));
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// The system's message texts of error codes

namespace {

struct MessageCase {
  DWORD code;
  const char16_t* text;
};

class FormatMessageTest : public ::testing::TestWithParam<MessageCase> {};

// The count returned excludes the terminating null but includes the trailing "\r\n" that every
// system text here ends with.
TEST_P(FormatMessageTest, GivesTheSystemsTextWithItsLineEnd) {
  const MessageCase& c = GetParam();
  const std::u16string expected = c.text;
  constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  WCHAR buffer[256];
  EXPECT_EQ(FormatMessageW(kFlags, nullptr, c.code, 0, buffer, 256, nullptr), expected.size());
  EXPECT_EQ(std::u16string(buffer), expected);

  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is the address of a pointer that
  // receives a new block. That block is released with LocalFree, which returns null on success.
  LPWSTR allocated = nullptr;
  EXPECT_EQ(FormatMessageW(kFlags | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, c.code, 0,
                           reinterpret_cast<LPWSTR>(&allocated), 0, nullptr),
            expected.size());
  ASSERT_NE(allocated, nullptr);
  EXPECT_EQ(std::u16string(allocated), expected);
  EXPECT_EQ(LocalFree(allocated), nullptr);

  // One character short of the null.
  SetLastError(0);
  // A buffer exactly as long as the text leaves no room for the null, so the call writes nothing
  // and returns 0.
  EXPECT_EQ(FormatMessageW(kFlags, nullptr, c.code, 0, buffer, static_cast<DWORD>(expected.size()),
                           nullptr),
            0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// The last case keeps its "%1" as written, because FORMAT_MESSAGE_IGNORE_INSERTS leaves inserts
// unexpanded.
INSTANTIATE_TEST_SUITE_P(
    Errors, FormatMessageTest,
    ::testing::Values(
        MessageCase{ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified.\r\n"},
        MessageCase{ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified.\r\n"},
        MessageCase{ERROR_ACCESS_DENIED, u"Access is denied.\r\n"},
        MessageCase{ERROR_INVALID_PARAMETER, u"The parameter is incorrect.\r\n"},
        MessageCase{ERROR_INSUFFICIENT_BUFFER,
                    u"The data area passed to a system call is too small.\r\n"},
        MessageCase{ERROR_CANCELLED, u"The operation was canceled by the user.\r\n"},
        MessageCase{ERROR_INVALID_PRINTER_NAME, u"The printer name is invalid.\r\n"},
        MessageCase{0xE0000201,
                    u"The INF or the device information set or element does not "
                    u"match the specified install class.\r\n"},
        MessageCase{0xE0000102, u"The required line was not found in the INF.\r\n"},
        MessageCase{0xE0000101, u"The required section was not found in the INF.\r\n"},
        MessageCase{0xE0000100, u"The style of the INF is different than what was requested.\r\n"},
        MessageCase{ERROR_BAD_EXE_FORMAT, u"%1 is not a valid Win32 application.\r\n"}));

TEST(FormatMessageFailureTest, UnknownIdsAndSourcesAndInserts) {
  WCHAR buffer[256];
  SetLastError(0);
  // An id the system has no text for returns 0 and sets a specific error code, checked here by
  // number.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           0x2F0BEEF, 0, buffer, 256, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), 317u);
  SetLastError(0);
  // Formatting from a caller's string is refused here with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_STRING, u"x", 0, 0, buffer, 256, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A text with inserts needs them ignored: the arguments are not read.
  SetLastError(0);
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_BAD_EXE_FORMAT, 0, buffer,
                           256, nullptr),
            0u);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A text without inserts formats normally even without the flag: "Access is denied." is 17
  // characters plus "\r\n", giving 19.
  EXPECT_EQ(FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buffer, 256,
                           nullptr),
            19u);
}

}  // namespace
