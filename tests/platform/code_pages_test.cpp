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

constexpr INT kUnits = 16;
constexpr DWORD kUntouchedError = 0xdeadbeef;

struct ProbeCase {
  const char* name;
  INT sourceLength;  // -1: up to and including the null
  INT destSize;
  INT expectedResult;
  DWORD expectedError;
  size_t expectedWritten;  // units written from the start of the buffer
};

// "\xe4" "bc" in 1252 is "\u00e4bc"; with its null four units either way.
const ProbeCase kProbeCases[] = {
    {"SizeQuery", -1, 0, 4, kUntouchedError, 0},
    {"TooSmall", -1, 2, 0, ERROR_INSUFFICIENT_BUFFER, 2},
    {"Exact", -1, 4, 4, kUntouchedError, 4},
    {"Large", -1, kUnits, 4, kUntouchedError, 4},
    {"WithoutNull", 3, kUnits, 3, kUntouchedError, 3},
    {"WithoutNullQuery", 3, 0, 3, kUntouchedError, 0},
};

TEST(CodePagesTest, MultiByteToWideCharSizeProbes) {
  const std::u16string expected(u"\u00e4bc\0", 4);
  for (const ProbeCase& c : kProbeCases) {
    SCOPED_TRACE(c.name);
    WCHAR buffer[kUnits + 1];
    std::memset(buffer, 0xbd, sizeof buffer);
    SetLastError(kUntouchedError);
    EXPECT_EQ(MultiByteToWideChar(1252, 0,
                                  "\xe4"
                                  "bc",
                                  c.sourceLength, buffer, c.destSize),
              c.expectedResult);
    EXPECT_EQ(GetLastError(), c.expectedError);
    EXPECT_EQ(Narrow(std::u16string_view(buffer, c.expectedWritten)),
              Narrow(expected.substr(0, c.expectedWritten)));
    EXPECT_EQ(buffer[c.expectedWritten], 0xbdbd);
  }
}

TEST(CodePagesTest, WideCharToMultiByteSizeProbes) {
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
    if (c.expectedResult != 0) {
      EXPECT_EQ(usedDefault, FALSE);
    }
    EXPECT_EQ(HexDump(std::string_view(buffer, c.expectedWritten)),
              HexDump(expected.substr(0, c.expectedWritten)));
    EXPECT_EQ(static_cast<BYTE>(buffer[c.expectedWritten]), 0xbd);
  }
}

TEST(CodePagesTest, EmptyTextWithItsNullIsOneUnit) {
  WCHAR wide[2] = {0xbdbd, 0xbdbd};
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "", -1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0);
  EXPECT_EQ(wide[1], 0xbdbd);
  CHAR narrow[2] = {'\xbd', '\xbd'};
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"", -1, narrow, 2, nullptr, nullptr), 1);
  EXPECT_EQ(narrow[0], 0);
}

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

TEST(CodePagesTest, MultiByteToWideCharErrorTable) {
  const MultiByteErrorCase cases[] = {
      {"NullSource", 1252, 0, nullptr, 3, false, 8, ERROR_INVALID_PARAMETER},
      {"ZeroLength", 1252, 0, "abc", 0, false, 8, ERROR_INVALID_PARAMETER},
      {"LengthBelowMinusOne", 1252, 0, "abc", -2, false, 8, ERROR_INVALID_PARAMETER},
      {"NegativeDestSize", 1252, 0, "abc", 3, false, -1, ERROR_INVALID_PARAMETER},
      {"NullDestWithSize", 1252, 0, "abc", 3, true, 8, ERROR_INVALID_PARAMETER},
      {"UnknownCodePage", 12345, 0, "abc", 3, false, 8, ERROR_INVALID_PARAMETER},
      {"NotACodePage", 9999, 0, "abc", 3, false, 8, ERROR_INVALID_PARAMETER},
      {"Utf8WithPrecomposed", CP_UTF8, MB_PRECOMPOSED, "abc", 3, false, 8, ERROR_INVALID_FLAGS},
      {"Utf7WithStrict", CP_UTF7, MB_ERR_INVALID_CHARS, "abc", 3, false, 8, ERROR_INVALID_FLAGS},
      {"SymbolWithFlags", CP_SYMBOL, MB_PRECOMPOSED, "abc", 3, false, 8, ERROR_INVALID_FLAGS},
      {"PrecomposedAndComposite", 1252, MB_PRECOMPOSED | MB_COMPOSITE, "abc", 3, false, 8,
       ERROR_INVALID_FLAGS},
      {"UnknownFlag", 1252, 0x100, "abc", 3, false, 8, ERROR_INVALID_FLAGS},
      {"InvalidUtf8", CP_UTF8, MB_ERR_INVALID_CHARS, "a\xc3", 2, false, 8,
       ERROR_NO_UNICODE_TRANSLATION},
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
  char same[8] = "abc";
  EXPECT_EQ(MultiByteToWideChar(1252, 0, same, 3, reinterpret_cast<LPWSTR>(same), 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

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
      {"ZeroLength", 1252, 0, 0, false, false, ERROR_INVALID_PARAMETER},
      {"LengthBelowMinusOne", 1252, 0, -2, false, false, ERROR_INVALID_PARAMETER},
      {"UnknownCodePage", 12345, 0, 3, false, false, ERROR_INVALID_PARAMETER},
      {"Utf8WithDefaultChar", CP_UTF8, 0, 3, true, false, ERROR_INVALID_PARAMETER},
      {"Utf8WithUsedDefault", CP_UTF8, 0, 3, false, true, ERROR_INVALID_PARAMETER},
      {"Utf7WithDefaultChar", CP_UTF7, 0, 3, true, false, ERROR_INVALID_PARAMETER},
      {"Utf7WithUsedDefault", CP_UTF7, 0, 3, false, true, ERROR_INVALID_PARAMETER},
      {"StrictOnSingleByte", 1252, WC_ERR_INVALID_CHARS, 3, false, false, ERROR_INVALID_FLAGS},
      {"DiscardWithoutCompositeCheck", 1252, WC_DISCARDNS, 3, false, false, ERROR_INVALID_FLAGS},
      {"TwoCompositeOptions", 1252, WC_COMPOSITECHECK | WC_DISCARDNS | WC_SEPCHARS, 3, false, false,
       ERROR_INVALID_FLAGS},
      {"Utf8WithNoBestFit", CP_UTF8, WC_NO_BEST_FIT_CHARS, 3, false, false, ERROR_INVALID_FLAGS},
      {"SymbolWithFlags", CP_SYMBOL, WC_COMPOSITECHECK, 3, false, false, ERROR_INVALID_FLAGS},
  };
  for (const WideCharErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    CHAR buffer[8];
    BOOL usedDefault = FALSE;
    SetLastError(kUntouchedError);
    EXPECT_EQ(WideCharToMultiByte(c.codePage, c.flags, u"abc", c.sourceLength, buffer, 8,
                                  c.withDefaultChar ? "*" : nullptr,
                                  c.withUsedDefault ? &usedDefault : nullptr),
              0);
    EXPECT_EQ(GetLastError(), c.expectedError);
  }
  CHAR buffer[8];
  EXPECT_EQ(WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS | WC_COMPOSITECHECK | WC_DEFAULTCHAR,
                                u"abc", 3, buffer, 8, nullptr, nullptr),
            3);
}

TEST(CodePagesTest, AliasesNameTheAnsiAndOemCodePages) {
  EXPECT_EQ(GetACP(), 1252u);
  EXPECT_EQ(GetOEMCP(), 850u);
  WCHAR wide[2];
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80", 1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0x20AC);
  ASSERT_EQ(MultiByteToWideChar(CP_THREAD_ACP, 0, "\x80", 1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0x20AC);
  ASSERT_EQ(MultiByteToWideChar(CP_OEMCP, 0, "\x81", 1, wide, 2), 1);
  EXPECT_EQ(wide[0], 0x00FC);
}

struct CodePageInfoCase {
  UINT codePage;
  BOOL valid;
  BOOL hasInfo;
  UINT maxCharSize;
};

TEST(CodePagesTest, CodePageQueryTable) {
  const CodePageInfoCase cases[] = {
      {1252, TRUE, TRUE, 1},        {850, TRUE, TRUE, 1},     {CP_UTF8, TRUE, TRUE, 4},
      {CP_UTF7, TRUE, TRUE, 5},     {CP_ACP, FALSE, TRUE, 1}, {CP_OEMCP, FALSE, TRUE, 1},
      {CP_SYMBOL, FALSE, FALSE, 0}, {9999, FALSE, FALSE, 0},  {12345, FALSE, FALSE, 0},
  };
  for (const CodePageInfoCase& c : cases) {
    SCOPED_TRACE(c.codePage);
    EXPECT_EQ(IsValidCodePage(c.codePage), c.valid);
    CPINFO info;
    std::memset(&info, 0xbd, sizeof info);
    SetLastError(kUntouchedError);
    EXPECT_EQ(GetCPInfo(c.codePage, &info), c.hasInfo);
    if (c.hasInfo) {
      EXPECT_EQ(info.MaxCharSize, c.maxCharSize);
      EXPECT_EQ(info.DefaultChar[0], '?');
      EXPECT_EQ(info.DefaultChar[1], 0);
      EXPECT_EQ(info.LeadByte[0], 0);
    } else {
      EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
  }
  EXPECT_FALSE(GetCPInfo(1252, nullptr));
}

}  // namespace
