// MultiByteToWideChar and WideCharToMultiByte as calls: the size probes, argument and flag
// errors, the code page aliases, and the code page queries.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::HexDump;
using xjtest::Narrow;

// Capacity offered to the probes; the buffers hold one more unit so the unit just past any
// permitted write can still be inspected.
constexpr INT kUnits = 16;
// Set as the last error before each call; finding it unchanged afterwards shows the call did not
// touch the last error.
constexpr DWORD kUntouchedError = 0xdeadbeef;

struct ProbeCase {
  const char* name;
  INT sourceLength;  // -1: up to and including the null
  // 0 asks only for the required size; nothing may be written.
  INT destSize;
  INT expectedResult;
  DWORD expectedError;
  size_t expectedWritten;  // units written from the start of the buffer
};

// "\xe4" "bc" in 1252 is "\u00e4bc"; with its null four units either way.
const ProbeCase kProbeCases[] = {
    {.name = "SizeQuery",
     .sourceLength = -1,
     .destSize = 0,
     .expectedResult = 4,
     .expectedError = kUntouchedError,
     .expectedWritten = 0},
    {.name = "TooSmall",
     .sourceLength = -1,
     .destSize = 2,
     .expectedResult = 0,
     .expectedError = ERROR_INSUFFICIENT_BUFFER,
     .expectedWritten = 2},
    {.name = "Exact",
     .sourceLength = -1,
     .destSize = 4,
     .expectedResult = 4,
     .expectedError = kUntouchedError,
     .expectedWritten = 4},
    {.name = "Large",
     .sourceLength = -1,
     .destSize = kUnits,
     .expectedResult = 4,
     .expectedError = kUntouchedError,
     .expectedWritten = 4},
    {.name = "WithoutNull",
     .sourceLength = 3,
     .destSize = kUnits,
     .expectedResult = 3,
     .expectedError = kUntouchedError,
     .expectedWritten = 3},
    {.name = "WithoutNullQuery",
     .sourceLength = 3,
     .destSize = 0,
     .expectedResult = 3,
     .expectedError = kUntouchedError,
     .expectedWritten = 0},
};

TEST(CodePagesTest, MultiByteToWideCharSizeProbes) {
  // The explicit length 4 keeps the terminating null in the string, which the literal alone would
  // drop.
  const std::u16string expected(u"\u00e4bc\0", 4);
  for (const ProbeCase& c : kProbeCases) {
    SCOPED_TRACE(c.name);
    WCHAR buffer[kUnits + 1];
    // Every byte is set to 0xbd, so each untouched WCHAR reads 0xbdbd.
    std::memset(buffer, 0xbd, sizeof buffer);
    SetLastError(kUntouchedError);
    // The literal is split so that 'b' is not read as another hex digit of the \xe4 escape.
    EXPECT_EQ(MultiByteToWideChar(1252, 0,
                                  "\xe4"
                                  "bc",
                                  c.sourceLength, buffer, c.destSize),
              c.expectedResult);
    EXPECT_EQ(GetLastError(), c.expectedError);
    // Only the prefix that must have been written is compared. In TooSmall, for example, the call
    // needs 4 units but is offered 2, returns 0 with ERROR_INSUFFICIENT_BUFFER, and must still
    // have written the first two units, the decoded 0xE4 and 'b'.
    EXPECT_EQ(Narrow(std::u16string_view(buffer, c.expectedWritten)),
              Narrow(expected.substr(0, c.expectedWritten)));
    // The unit right after the written prefix must still hold the fill, which proves there is no
    // overrun; index kUnits stays in range because of the extra unit.
    EXPECT_EQ(buffer[c.expectedWritten], 0xbdbd);
  }
}

TEST(CodePagesTest, WideCharToMultiByteSizeProbes) {
  // Split for the same escape reason as above, with length 4 so the null is part of the expected
  // bytes.
  const std::string expected(
      "\xe4"
      "bc\0",
      4);
  for (const ProbeCase& c : kProbeCases) {
    SCOPED_TRACE(c.name);
    CHAR buffer[kUnits + 1];
    std::memset(buffer, 0xbd, sizeof buffer);
    BOOL usedDefault = 0xdeadbeef;
    SetLastError(kUntouchedError);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\u00e4bc", c.sourceLength, buffer, c.destSize, nullptr,
                                  &usedDefault),
              c.expectedResult);
    EXPECT_EQ(GetLastError(), c.expectedError);
    // usedDefault is checked only when the call succeeds; the TooSmall case returns 0 and its flag
    // is left unchecked.
    if (c.expectedResult != 0) {
      EXPECT_EQ(usedDefault, FALSE);
    }
    EXPECT_EQ(HexDump(std::string_view(buffer, c.expectedWritten)),
              HexDump(expected.substr(0, c.expectedWritten)));
    // Cast because CHAR may be signed, in which case 0xbd would read as a negative value and never
    // equal 0xbd.
    EXPECT_EQ(static_cast<BYTE>(buffer[c.expectedWritten]), 0xbd);
  }
}

// With length -1, empty text still converts its null: the result is 1, only the first unit is
// written as 0, and the second keeps its fill. A length of 0 is rejected instead, as the error
// tables show.
TEST(CodePagesTest, EmptyTextWithItsNullIsOneUnit) {
  WCHAR wide[2] = {0xbdbd, 0xbdbd};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "", -1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[1], 0xbdbd);
  CHAR narrow[2] = {'\xbd', '\xbd'};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"", -1, narrow, 2, nullptr, nullptr), 1);
  EXPECT_EQ(narrow[0], 0);
}

// nullDest replaces the buffer with nullptr while keeping destSize, which covers a null
// destination that claims room.
struct MultiByteErrorCase {
  const char* name;
  UINT codePage;
  DWORD flags;
  const char* source;
  INT sourceLength;
  bool nullDest;
  INT destSize;
  DWORD expectedError;
};

// Every case must return 0 and leave exactly the listed error, covering bad arguments, unknown
// code pages, flags a code page refuses, and invalid UTF-8 under MB_ERR_INVALID_CHARS.
TEST(CodePagesTest, MultiByteToWideCharErrorTable) {
  const MultiByteErrorCase cases[] = {
      {.name = "NullSource",
       .codePage = 1252,
       .flags = 0,
       .source = nullptr,
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "ZeroLength",
       .codePage = 1252,
       .flags = 0,
       .source = "abc",
       .sourceLength = 0,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "LengthBelowMinusOne",
       .codePage = 1252,
       .flags = 0,
       .source = "abc",
       .sourceLength = -2,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "NegativeDestSize",
       .codePage = 1252,
       .flags = 0,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = -1,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "NullDestWithSize",
       .codePage = 1252,
       .flags = 0,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = true,
       .destSize = 8,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "UnknownCodePage",
       .codePage = 12345,
       .flags = 0,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "NotACodePage",
       .codePage = 9999,
       .flags = 0,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "Utf8WithPrecomposed",
       .codePage = CP_UTF8,
       .flags = MB_PRECOMPOSED,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "Utf7WithStrict",
       .codePage = CP_UTF7,
       .flags = MB_ERR_INVALID_CHARS,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "SymbolWithFlags",
       .codePage = CP_SYMBOL,
       .flags = MB_PRECOMPOSED,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "PrecomposedAndComposite",
       .codePage = 1252,
       .flags = MB_PRECOMPOSED | MB_COMPOSITE,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "UnknownFlag",
       .codePage = 1252,
       .flags = 0x100,
       .source = "abc",
       .sourceLength = 3,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "InvalidUtf8",
       .codePage = CP_UTF8,
       .flags = MB_ERR_INVALID_CHARS,
       .source = "a\xc3",
       .sourceLength = 2,
       .nullDest = false,
       .destSize = 8,
       .expectedError = ERROR_NO_UNICODE_TRANSLATION},
  };
  for (const MultiByteErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    WCHAR buffer[8];
    SetLastError(kUntouchedError);
    EXPECT_EQ(MultiByteToWideChar(c.codePage, c.flags, c.source, c.sourceLength,
                                  c.nullDest ? nullptr : buffer, c.destSize),
              0);
    EXPECT_EQ(GetLastError(), c.expectedError);
  }
  SetLastError(kUntouchedError);
  // Source and destination are the same array. A destination of 2 WCHARs covers the first 4 of its
  // 8 bytes and so overlaps the 3 source bytes, and the call must reject this with
  // ERROR_INVALID_PARAMETER.
  char same[8] = "abc";
  EXPECT_EQ(MultiByteToWideChar(1252, 0, same, 3, reinterpret_cast<LPWSTR>(same), 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// withDefaultChar and withUsedDefault decide whether "*" and a BOOL pointer are passed; UTF-8 and
// UTF-7 must reject either one even with no flags.
struct WideCharErrorCase {
  const char* name;
  UINT codePage;
  DWORD flags;
  INT sourceLength;
  bool withDefaultChar;
  bool withUsedDefault;
  DWORD expectedError;
};

TEST(CodePagesTest, WideCharToMultiByteErrorTable) {
  const WideCharErrorCase cases[] = {
      {.name = "ZeroLength",
       .codePage = 1252,
       .flags = 0,
       .sourceLength = 0,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "LengthBelowMinusOne",
       .codePage = 1252,
       .flags = 0,
       .sourceLength = -2,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "UnknownCodePage",
       .codePage = 12345,
       .flags = 0,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "Utf8WithDefaultChar",
       .codePage = CP_UTF8,
       .flags = 0,
       .sourceLength = 3,
       .withDefaultChar = true,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "Utf8WithUsedDefault",
       .codePage = CP_UTF8,
       .flags = 0,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = true,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "Utf7WithDefaultChar",
       .codePage = CP_UTF7,
       .flags = 0,
       .sourceLength = 3,
       .withDefaultChar = true,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "Utf7WithUsedDefault",
       .codePage = CP_UTF7,
       .flags = 0,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = true,
       .expectedError = ERROR_INVALID_PARAMETER},
      {.name = "StrictOnSingleByte",
       .codePage = 1252,
       .flags = WC_ERR_INVALID_CHARS,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "DiscardWithoutCompositeCheck",
       .codePage = 1252,
       .flags = WC_DISCARDNS,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "TwoCompositeOptions",
       .codePage = 1252,
       .flags = WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "Utf8WithNoBestFit",
       .codePage = CP_UTF8,
       .flags = WC_NO_BEST_FIT_CHARS,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_FLAGS},
      {.name = "SymbolWithFlags",
       .codePage = CP_SYMBOL,
       .flags = WC_COMPOSITECHECK,
       .sourceLength = 3,
       .withDefaultChar = false,
       .withUsedDefault = false,
       .expectedError = ERROR_INVALID_FLAGS},
  };
  for (const WideCharErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    CHAR buffer[8];
    // The flag is only a target for the pointer cases; these calls must fail, so its value is not
    // checked.
    BOOL usedDefault = FALSE;
    SetLastError(kUntouchedError);
    EXPECT_EQ(WideCharToMultiByte(c.codePage, c.flags, u"abc", c.sourceLength, buffer, 8,
                                  c.withDefaultChar ? "*" : nullptr,
                                  c.withUsedDefault ? &usedDefault : nullptr),
              0);
    EXPECT_EQ(GetLastError(), c.expectedError);
  }
  // Ordinary flags combined in a way that is allowed: WC_DEFAULTCHAR with WC_COMPOSITECHECK is
  // accepted, unlike WC_DISCARDNS alone, and so is WC_NO_BEST_FIT_CHARS on a single-byte page;
  // three ASCII units give 3 bytes.
  CHAR buffer[8];
  EXPECT_EQ(WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS | WC_COMPOSITECHECK | WC_DEFAULTCHAR,
                                u"abc", 3, buffer, 8, nullptr, nullptr),
            3);
}

TEST(CodePagesTest, AliasesNameTheAnsiAndOemCodePages) {
  // On this platform the ANSI code page is 1252 and the OEM code page is 850, and the aliases
  // below must decode exactly as those pages do.
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 850u);
  WCHAR wide[2];
  // ASSERT because wide[0] means something only once exactly one unit was written. The byte 0x80
  // must give the same unit as the 1252 chart entry for that byte, through both CP_ACP and
  // CP_THREAD_ACP.
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80", 1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0x20AC);
  ASSERT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, "\x80", 1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0x20AC);
  // Byte 0x81 through CP_OEMCP must match the 850 chart entry for that byte.
  ASSERT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\x81", 1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0x00FC);
}

// Expected answers for one code page: IsValidCodePage, GetCPInfo success, and MaxCharSize when
// information exists.
struct CodePageInfoCase {
  UINT codePage;
  BOOL valid;
  BOOL hasInfo;
  UINT maxCharSize;
};

// The two queries disagree on the aliases: CP_ACP and CP_OEMCP are not valid code pages, yet
// GetCPInfo resolves them to single-byte pages, while CP_SYMBOL and unknown numbers fail both.
TEST(CodePagesTest, CodePageQueryTable) {
  const CodePageInfoCase cases[] = {
      {.codePage = 1252, .valid = TRUE, .hasInfo = TRUE, .maxCharSize = 1},
      {.codePage = 850, .valid = TRUE, .hasInfo = TRUE, .maxCharSize = 1},
      {.codePage = CP_UTF8, .valid = TRUE, .hasInfo = TRUE, .maxCharSize = 4},
      {.codePage = CP_UTF7, .valid = TRUE, .hasInfo = TRUE, .maxCharSize = 5},
      {.codePage = CP_ACP, .valid = FALSE, .hasInfo = TRUE, .maxCharSize = 1},
      {.codePage = CP_OEMCP, .valid = FALSE, .hasInfo = TRUE, .maxCharSize = 1},
      {.codePage = CP_SYMBOL, .valid = FALSE, .hasInfo = FALSE, .maxCharSize = 0},
      {.codePage = 9999, .valid = FALSE, .hasInfo = FALSE, .maxCharSize = 0},
      {.codePage = 12345, .valid = FALSE, .hasInfo = FALSE, .maxCharSize = 0},
  };
  for (const CodePageInfoCase& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(IsValidCodePage(c.codePage), c.valid);
    CPINFO info;
    // Filled with 0xbd so any field the call leaves unset shows up as 0xbd rather than a plausible
    // value.
    std::memset(&info, 0xbd, sizeof info);
    SetLastError(kUntouchedError);
    EXPECT_EQ(GetCPInfo(c.codePage, &info), c.hasInfo);
    if (c.hasInfo) {
      EXPECT_EQ(info.MaxCharSize, c.maxCharSize);
      // In every case that has information, the default character is '?' followed by a null, and
      // the lead byte list is empty from its first entry, even for UTF-8 and UTF-7.
      EXPECT_EQ(info.DefaultChar[0], '?');
      EXPECT_EQ(info.DefaultChar[1], 0);
      EXPECT_EQ(info.LeadByte[0], 0);
    } else {
      // Failure must be reported as ERROR_INVALID_PARAMETER, which the kUntouchedError seed
      // distinguishes from a stale error.
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
  }
  // A null output pointer fails even for a code page that is otherwise valid.
  EXPECT_FALSE(GetCPInfo(1252, nullptr));
}

}  // namespace
