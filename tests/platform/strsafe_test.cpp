// The bounded string functions: result codes, what the destination holds after each outcome,
// that nothing is written beyond it, and the Ex forms' end pointer, remainder and flags.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::Narrow;

// The 0xbd byte fill read as one wide unit gives kUntouched, the value UntouchedFrom looks for.
constexpr size_t kBufferUnits = 16;
constexpr WCHAR kUntouched = 0xbdbd;

// A wide buffer filled with 0xbd, optionally holding a text with its null.
struct WideBuffer {
  WCHAR units[kBufferUnits];

  // The initial text must be shorter than kBufferUnits, so that its null also fits.
  explicit WideBuffer(const char16_t* initial = nullptr) {
    std::memset(units, 0xbd, sizeof units);
    if (initial != nullptr) {
      const std::u16string_view text(initial);
      text.copy(units, text.size());
      units[text.size()] = 0;
    }
  }
  // Index of the first unit from which the buffer is untouched.
  size_t UntouchedFrom() const {
    // Walks back from the end past fill units. After "ab" and its null are written, this returns
    // 3.
    size_t i = kBufferUnits;
    while (i > 0 && units[i - 1] == kUntouched) --i;
    return i;
  }
};

struct CopyCase {
  const char* name;
  size_t cch;
  const char16_t* source;
  HRESULT expectedResult;
  const char16_t* expectedText;  // null: the destination is not written at all
};

// On truncation, the destination holds the first cch-1 units plus a null. With cch 0, nothing is
// written. An oversized count or a null source is rejected, but the destination is still set to
// the empty string.
TEST(StrsafeTest, CopyTable) {
  const CopyCase cases[] = {
      {.name = "Fits", .cch = 8, .source = u"abc", .expectedResult = S_OK, .expectedText = u"abc"},
      {.name = "ExactFit",
       .cch = 4,
       .source = u"abc",
       .expectedResult = S_OK,
       .expectedText = u"abc"},
      {.name = "Truncated",
       .cch = 3,
       .source = u"abc",
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedText = u"ab"},
      {.name = "OneUnit",
       .cch = 1,
       .source = u"abc",
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedText = u""},
      {.name = "EmptySource", .cch = 4, .source = u"", .expectedResult = S_OK, .expectedText = u""},
      {.name = "ZeroSize",
       .cch = 0,
       .source = u"abc",
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedText = nullptr},
      {.name = "AboveMax",
       .cch = STRSAFE_MAX_CCH + 1,
       .source = u"abc",
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedText = u""},
      {.name = "NullSource",
       .cch = 8,
       .source = nullptr,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedText = u""},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.name);
    WideBuffer buffer;
    EXPECT_EQ(StringCchCopyW(buffer.units, c.cch, c.source), c.expectedResult);
    if (c.expectedText == nullptr) {
      // 0 means the scan from the end passed every unit, so not one unit was written.
      EXPECT_EQ(buffer.UntouchedFrom(), 0u);
      continue;
    }
    EXPECT_EQ(Narrow(buffer.units), Narrow(c.expectedText));
    // "Truncated" writes "ab" and a null, so the buffer must be untouched from index 3, which is
    // the cch given: nothing lands past the destination.
    EXPECT_EQ(buffer.UntouchedFrom(), std::u16string_view(c.expectedText).size() + 1);
  }
}

TEST(StrsafeTest, CopyNStopsAtTheCount) {
  WideBuffer buffer;
  EXPECT_EQ(StringCchCopyNW(buffer.units, 8, u"abcdef", 2), S_OK);
  EXPECT_EQ(Narrow(buffer.units), "ab");
  // With 3 units and 4 counted, "ab" and a null are written, and the shortfall is reported.
  EXPECT_EQ(StringCchCopyNW(buffer.units, 3, u"abcdef", 4), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(Narrow(buffer.units), "ab");
  EXPECT_EQ(StringCchCopyNW(buffer.units, 8, u"abcdef", STRSAFE_MAX_CCH + 1),
            STRSAFE_E_INVALID_PARAMETER);
  // The rejected count still leaves an empty string in the destination.
  EXPECT_EQ(buffer.units[0], 0);
  const WCHAR noNull[3] = {u'x', u'y', u'z'};  // only the counted units are read
  EXPECT_EQ(StringCchCopyNW(buffer.units, 8, noNull, 3), S_OK);
  EXPECT_EQ(Narrow(buffer.units), "xyz");
}

struct CatCase {
  const char* name;
  size_t cch;
  HRESULT expectedResult;
  const char16_t* expectedText;
};

// Each case appends "cd" to "ab". "ExactFit" needs 4 characters plus a null, which is 5. At 4, one
// character fits. At 3, "ab" already fills the space, so nothing is added. At 2 or 0, no null lies
// within the size, so the call is rejected and "ab" stays.
TEST(StrsafeTest, CatTable) {
  const CatCase cases[] = {
      {.name = "Fits", .cch = 8, .expectedResult = S_OK, .expectedText = u"abcd"},
      {.name = "ExactFit", .cch = 5, .expectedResult = S_OK, .expectedText = u"abcd"},
      {.name = "Truncated",
       .cch = 4,
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedText = u"abc"},
      {.name = "FullAlready",
       .cch = 3,
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedText = u"ab"},
      {.name = "NoNullWithinSize",
       .cch = 2,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedText = u"ab"},
      {.name = "ZeroSize",
       .cch = 0,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedText = u"ab"},
  };
  for (const CatCase& c : cases) {
    SCOPED_TRACE(c.name);
    WideBuffer buffer(u"ab");
    EXPECT_EQ(StringCchCatW(buffer.units, c.cch, u"cd"), c.expectedResult);
    EXPECT_EQ(Narrow(buffer.units), Narrow(c.expectedText));
    // In the failing cases, the expected text is the initial "ab", so the buffer stays untouched
    // from 3: no unit was changed.
    EXPECT_EQ(buffer.UntouchedFrom(), std::u16string_view(c.expectedText).size() + 1);
  }
  WideBuffer buffer(u"ab");
  // Only the first 2 units of "cdef" are appended.
  EXPECT_EQ(StringCchCatNW(buffer.units, 8, u"cdef", 2), S_OK);
  EXPECT_EQ(Narrow(buffer.units), "abcd");
}

struct LengthCase {
  const char* name;
  const char16_t* text;
  size_t cchMax;
  HRESULT expectedResult;
  size_t expectedLength;
};

// cchMax must cover the null: "abc" needs 4. Every failure reports a length of 0.
TEST(StrsafeTest, LengthTable) {
  const LengthCase cases[] = {
      {.name = "Fits", .text = u"abc", .cchMax = 4, .expectedResult = S_OK, .expectedLength = 3},
      {.name = "Empty", .text = u"", .cchMax = 1, .expectedResult = S_OK, .expectedLength = 0},
      {.name = "NoNullWithinMax",
       .text = u"abc",
       .cchMax = 3,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedLength = 0},
      {.name = "ZeroMax",
       .text = u"abc",
       .cchMax = 0,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedLength = 0},
      {.name = "Null",
       .text = nullptr,
       .cchMax = 4,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedLength = 0},
      {.name = "AboveMax",
       .text = u"abc",
       .cchMax = STRSAFE_MAX_CCH + 1,
       .expectedResult = STRSAFE_E_INVALID_PARAMETER,
       .expectedLength = 0},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The sentinel shows that the length is written even when the call fails.
    size_t length = 0xdeadbeef;
    EXPECT_EQ(StringCchLengthW(c.text, c.cchMax, &length), c.expectedResult);
    EXPECT_EQ(length, c.expectedLength);
  }
  // A null length pointer is accepted when the caller wants only the check.
  EXPECT_EQ(StringCchLengthW(u"abc", 4, nullptr), S_OK);
  size_t length = 0;
  EXPECT_EQ(StringCchLengthA("abc", 4, &length), S_OK);
  EXPECT_EQ(length, 3u);
}

// The Cb forms take a size in bytes, which the wide forms round down to whole units. 7 bytes give
// 3 units, so "ab" plus a null. 1 byte gives 0 units, which is rejected and leaves "ab" in place
// for the append.
TEST(StrsafeTest, ByteSizedFormsCountBytes) {
  WideBuffer buffer;
  EXPECT_EQ(StringCbCopyW(buffer.units, 7, u"abcdef"), STRSAFE_E_INSUFFICIENT_BUFFER);  // 3 units
  EXPECT_EQ(Narrow(buffer.units), "ab");
  EXPECT_EQ(StringCbCopyW(buffer.units, 1, u"a"), STRSAFE_E_INVALID_PARAMETER);  // 0 units
  // 8 bytes give 4 units, so only 'c' joins "ab" before the null.
  EXPECT_EQ(StringCbCatW(buffer.units, 8, u"cdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(Narrow(buffer.units), "abc");
  // 10 bytes give 5 units: "1234" and a null.
  EXPECT_EQ(StringCbPrintfW(buffer.units, 10, u"%d", 123456), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(Narrow(buffer.units), "1234");

  size_t bytes = 0xdeadbeef;
  // The byte length excludes the null: 3 units make 6 bytes. A 7-byte limit holds no null within 3
  // units, so the call fails and reports 0.
  EXPECT_EQ(StringCbLengthW(u"abc", 8, &bytes), S_OK);
  EXPECT_EQ(bytes, 6u);
  EXPECT_EQ(StringCbLengthW(u"abc", 7, &bytes), STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(bytes, 0u);

  CHAR narrow[8];
  std::memset(narrow, 0xbd, sizeof narrow);
  // For narrow text, bytes equal characters: 4 give "abc" and a null.
  EXPECT_EQ(StringCbCopyA(narrow, 4, "abcdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "abc");
  EXPECT_EQ(StringCbCatA(narrow, 6, "de"), S_OK);
  EXPECT_STREQ(narrow, "abcde");
  EXPECT_EQ(StringCbPrintfA(narrow, 8, "%s-%d", "x", 9), S_OK);
  EXPECT_STREQ(narrow, "x-9");
  EXPECT_EQ(StringCbLengthA("abc", 4, &bytes), S_OK);
  EXPECT_EQ(bytes, 3u);
}

TEST(StrsafeTest, NarrowCopyAndCat) {
  CHAR narrow[8];
  std::memset(narrow, 0xbd, sizeof narrow);
  EXPECT_EQ(StringCchCopyA(narrow, 4, "abcdef"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "abc");
  // The truncated copy stops at byte 3, so byte 4 keeps its fill.
  EXPECT_EQ(static_cast<BYTE>(narrow[4]), 0xbd);
  EXPECT_EQ(StringCchCatA(narrow, 8, "de"), S_OK);
  EXPECT_STREQ(narrow, "abcde");
  EXPECT_EQ(StringCchCopyNA(narrow, 8, "xyz", 1), S_OK);
  EXPECT_STREQ(narrow, "x");
  EXPECT_EQ(StringCchCatNA(narrow, 8, "yzw", 2), S_OK);
  EXPECT_STREQ(narrow, "xyz");
}

TEST(StrsafeTest, ExReportsTheEndAndTheRemainder) {
  WideBuffer buffer;
  LPWSTR end = nullptr;
  size_t remaining = 0xdeadbeef;
  // end points at the written null, and remaining counts the units from there, null included: 8 -
  // 3 = 5.
  EXPECT_EQ(StringCchCopyExW(buffer.units, 8, u"abc", &end, &remaining, 0), S_OK);
  EXPECT_EQ(end, buffer.units + 3);
  EXPECT_EQ(remaining, 5u);

  // Formatting piece by piece behind the previous end, as records are built.
  EXPECT_EQ(StringCchPrintfExW(end, remaining, &end, &remaining, 0, u"%d", 42), S_OK);
  // The second call writes over the previous null. "42" uses 2 of the 5 units, leaving 3 from the
  // new null.
  EXPECT_EQ(Narrow(buffer.units), "abc42");
  EXPECT_EQ(end, buffer.units + 5);
  EXPECT_EQ(remaining, 3u);
  EXPECT_EQ(StringCchPrintfExW(end, remaining, &end, &remaining, 0, u"%s", u"xyz"),
            STRSAFE_E_INSUFFICIENT_BUFFER);
  // "xyz" does not fit in 3 units, so "xy" and a null are written; end lands at 7 with 1 unit
  // left.
  EXPECT_EQ(Narrow(buffer.units), "abc42xy");
  EXPECT_EQ(end, buffer.units + 7);
  EXPECT_EQ(remaining, 1u);

  CHAR record[16];
  LPSTR recordEnd = nullptr;
  // 16 units hold 15 characters of the formatted record plus a null. end stops at that null, and
  // remaining counts only its unit.
  EXPECT_EQ(StringCchPrintfExA(record, 16, &recordEnd, &remaining, 0, "%cFCCN--r%02lu------%c",
                               0x01, DWORD{12}, 0x17),
            STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(record,
               "\x01"
               "FCCN--r12-----");  // 15 of its 17 characters
  EXPECT_EQ(recordEnd, record + 15);
  EXPECT_EQ(remaining, 1u);

  WideBuffer cat(u"ab");
  EXPECT_EQ(StringCchCatExW(cat.units, 8, u"cd", &end, &remaining, 0), S_OK);
  // Appending "cd" to "ab" puts the null at 4, and 8 - 4 leaves 4.
  EXPECT_EQ(end, cat.units + 4);
  EXPECT_EQ(remaining, 4u);
}

// expectedEnd is the index end must point at; remaining is expected to be cch minus it.
struct FlagCase {
  const char* name;
  DWORD flags;
  size_t cch;
  HRESULT expectedResult;
  std::u16string expectedUnits;  // the whole destination of cch units
  size_t expectedEnd;
};

// On success, a fill byte covers the units after the null, and end stays at the null (2). On
// failure, a failure byte fills all but the last unit, which gets the null, so end is at cch-1: 4
// - 3 leaves 1. A zero failure byte gives an empty string, and end is at 0. The null-on-failure
// and no-truncation flags zero the whole destination.
TEST(StrsafeTest, ExFlagsTable) {
  const std::u16string fill2a(3, static_cast<WCHAR>(0x2a2a));
  const FlagCase cases[] = {
      {.name = "FillBehindNull",
       .flags = STRSAFE_FILL_BYTE(0x41),
       .cch = 6,
       .expectedResult = S_OK,
       .expectedUnits = std::u16string(u"ab\0", 3) + std::u16string(3, static_cast<WCHAR>(0x4141)),
       .expectedEnd = 2},
      {.name = "FillOnFailure",
       .flags = STRSAFE_FAILURE_BYTE(0x2a),
       .cch = 4,
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedUnits = fill2a + std::u16string(1, 0),
       .expectedEnd = 3},
      {.name = "FillOnFailureWithZero",
       .flags = STRSAFE_FAILURE_BYTE(0),
       .cch = 4,
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedUnits = std::u16string(4, 0),
       .expectedEnd = 0},
      {.name = "NullOnFailure",
       .flags = STRSAFE_NULL_ON_FAILURE,
       .cch = 2,
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedUnits = std::u16string(2, 0),
       .expectedEnd = 0},
      {.name = "NoTruncation",
       .flags = STRSAFE_NO_TRUNCATION,
       .cch = 2,
       .expectedResult = STRSAFE_E_INSUFFICIENT_BUFFER,
       .expectedUnits = std::u16string(2, 0),
       .expectedEnd = 0},
  };
  for (const FlagCase& c : cases) {
    SCOPED_TRACE(c.name);
    WideBuffer buffer;
    LPWSTR end = nullptr;
    size_t remaining = 0xdeadbeef;
    // "ab" fits every success case, while "abcdef" overflows every failure case, whose cch is at
    // most 4.
    const char16_t* source = c.expectedResult == S_OK ? u"ab" : u"abcdef";
    EXPECT_EQ(StringCchCopyExW(buffer.units, c.cch, source, &end, &remaining, c.flags),
              c.expectedResult);
    // The comparison is a byte dump, so the fill bytes and zero units are checked one by one over
    // exactly cch units.
    EXPECT_EQ(
        xjtest::HexDump(
            std::string_view(reinterpret_cast<const char*>(buffer.units), c.cch * sizeof(WCHAR))),
        xjtest::HexDump(std::string_view(reinterpret_cast<const char*>(c.expectedUnits.data()),
                                         c.expectedUnits.size() * sizeof(WCHAR))));
    // The unit just before cch was written, and nothing after it was.
    EXPECT_EQ(buffer.UntouchedFrom(), c.cch);
    EXPECT_EQ(end, buffer.units + c.expectedEnd);
    EXPECT_EQ(remaining, c.cch - c.expectedEnd);
  }
}

// With no truncation, the append adds nothing: end stays at the existing null, and 4 - 2 leaves 2.
TEST(StrsafeTest, NoTruncationKeepsTheTextAppendedTo) {
  WideBuffer buffer(u"ab");
  LPWSTR end = nullptr;
  size_t remaining = 0;
  EXPECT_EQ(StringCchCatExW(buffer.units, 4, u"cdef", &end, &remaining, STRSAFE_NO_TRUNCATION),
            STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(Narrow(buffer.units), "ab");
  EXPECT_EQ(end, buffer.units + 2);
  EXPECT_EQ(remaining, 2u);
}

// A null source is read as empty, so only a null is written, and all 4 units remain.
TEST(StrsafeTest, IgnoreNullsReadsNullAsEmpty) {
  WideBuffer buffer;
  LPWSTR end = nullptr;
  size_t remaining = 0xdeadbeef;
  EXPECT_EQ(StringCchCopyExW(buffer.units, 4, nullptr, &end, &remaining, STRSAFE_IGNORE_NULLS),
            S_OK);
  EXPECT_EQ(buffer.units[0], 0);
  EXPECT_EQ(remaining, 4u);
  // No destination at all: fine while nothing is to be written.
  EXPECT_EQ(StringCchCopyExW(nullptr, 0, u"", &end, &remaining, STRSAFE_IGNORE_NULLS), S_OK);
  EXPECT_EQ(end, nullptr);
  EXPECT_EQ(remaining, 0u);
  // A null destination is accepted only while nothing needs writing, so "abc" is rejected.
  EXPECT_EQ(StringCchCopyExW(nullptr, 0, u"abc", &end, &remaining, STRSAFE_IGNORE_NULLS),
            STRSAFE_E_INVALID_PARAMETER);
  // A real destination of 0 units reports a short buffer rather than a bad parameter.
  EXPECT_EQ(StringCchCopyExW(buffer.units, 0, u"abc", &end, &remaining, STRSAFE_IGNORE_NULLS),
            STRSAFE_E_INSUFFICIENT_BUFFER);
  // A null format is rejected even though the flags are 0.
  EXPECT_EQ(StringCchPrintfExW(buffer.units, 4, &end, &remaining, 0, nullptr),
            STRSAFE_E_INVALID_PARAMETER);
  EXPECT_EQ(StringCchCopyExW(buffer.units, 4, u"a", &end, &remaining, 0x10000),
            STRSAFE_E_INVALID_PARAMETER);  // not a flag
  // The calls that failed on their parameters left the empty string written earlier in place.
  EXPECT_EQ(buffer.units[0], 0);
}

}  // namespace
