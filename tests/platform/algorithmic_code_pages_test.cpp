// The code pages computed without tables: UTF-8 with its invalid sequences and surrogates,
// UTF-7 by the examples of its definition, and the symbol code page.
#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::HexDump;
using xjtest::Narrow;

// Decodes into a fixed 256-unit stack buffer, so inputs must stay well under that size. A failed
// conversion returns 0 and gives an empty string, so a test expecting text reports a mismatch
// instead of reading unset buffer contents.
std::u16string ToWide(UINT codePage, std::string_view bytes) {
  WCHAR buffer[256];
  const INT n =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<INT>(bytes.size()), buffer, 256);
  return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// Mirror of ToWide for encoding: a refused conversion (0) becomes an empty string, which the hex
// comparisons then show as "" rather than stale bytes.
std::string ToBytes(UINT codePage, std::u16string_view text) {
  CHAR buffer[256];
  const INT n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<INT>(text.size()), buffer,
                                    256, nullptr, nullptr);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// One decoding case: `valid` says whether the strict MB_ERR_INVALID_CHARS decode must succeed or
// must fail with ERROR_NO_UNICODE_TRANSLATION.
struct Utf8Case {
  const char* name;
  std::string bytes;
  std::u16string text;
  bool valid;
};

TEST(Utf8Test, DecodeTable) {
  // The lenient decode replaces each rejected byte on its own, not each bad sequence. So overlong
  // C0 80 gives two U+FFFD, the encoded surrogate ED A0 80 gives three, and a truncated E2 82
  // gives one before the following A, which survives.
  const Utf8Case cases[] = {
      {.name = "Ascii", .bytes = "Ab", .text = u"Ab", .valid = true},
      {.name = "TwoBytes", .bytes = "\xc3\xa4", .text = u"\u00e4", .valid = true},
      {.name = "ThreeBytes", .bytes = "\xe2\x82\xac", .text = u"\u20ac", .valid = true},
      {.name = "FourBytes", .bytes = "\xf0\x9f\x98\x80", .text = u"\U0001F600", .valid = true},
      {.name = "Overlong", .bytes = "\xc0\x80", .text = u"\ufffd\ufffd", .valid = false},
      {.name = "Truncated", .bytes = "\xe2\x82", .text = u"\ufffd", .valid = false},
      {.name = "TruncatedBeforeAscii",
       .bytes = "\xe2\x82"
                "A",
       .text = u"\ufffdA",
       .valid = false},
      {.name = "Surrogate", .bytes = "\xed\xa0\x80", .text = u"\ufffd\ufffd\ufffd", .valid = false},
      {.name = "AboveUnicode", .bytes = "\xf5\x80", .text = u"\ufffd\ufffd", .valid = false},
      {.name = "LoneContinuation",
       .bytes = "a\x80"
                "b",
       .text = u"a\ufffdb",
       .valid = false},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lenient decode (flags 0) must give the replacement text for invalid input as well, so
    // both sides are put through Narrow before comparing.
    EXPECT_EQ(Narrow(ToWide(CP_UTF8, c.bytes)), Narrow(c.text));
    WCHAR buffer[8];
    // The sentinel shows that a successful strict decode leaves the last error untouched, while a
    // rejected one overwrites it.
    SetLastError(0xdeadbeef);
    const INT strict = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                           static_cast<INT>(c.bytes.size()), buffer, 8);
    // The strict count is in UTF-16 units: 2 for the four-byte emoji (a surrogate pair), 1 for the
    // euro sign, and 0 for every invalid case.
    EXPECT_EQ(strict, c.valid ? static_cast<INT>(c.text.size()) : 0);
    EXPECT_EQ(GetLastError(), c.valid ? 0xdeadbeef : ERROR_NO_UNICODE_TRANSLATION);
  }
}

TEST(Utf8Test, EncodesPairsAndReplacesLoneSurrogates) {
  EXPECT_EQ(HexDump(ToBytes(CP_UTF8, u"\u00e4\u20ac")), "c3 a4 e2 82 ac");
  EXPECT_EQ(HexDump(ToBytes(CP_UTF8, u"\U0001F600")), "f0 9f 98 80");
  // A lone high surrogate is encoded as U+FFFD (EF BF BD) and the following 'a' (61) still comes
  // through; a lone low surrogate gets the same treatment.
  EXPECT_EQ(HexDump(ToBytes(CP_UTF8, std::u16string(1, 0xD800) + u"a")), "ef bf bd 61");
  EXPECT_EQ(HexDump(ToBytes(CP_UTF8, std::u16string(1, 0xDC00))), "ef bf bd");

  // Length -1 makes the call read up to the terminating null. With WC_ERR_INVALID_CHARS the lone
  // surrogate fails the whole call instead of being replaced.
  const WCHAR lone[] = {0xD800, 0};
  CHAR buffer[8];
  SetLastError(0xdeadbeef);
  EXPECT_EQ(
      WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, lone, -1, buffer, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

struct Utf7Case {
  const char* name;
  std::u16string text;
  std::string encoded;
};

TEST(Utf7Test, RoundTripTable) {
  // A base64 run ends without a hyphen when a character such as '.' follows it. It gets '-' at the
  // end of the text, and '-' before a literal hyphen, which is why "-+Jjo--" has two. A literal
  // '+' is written as "+-".
  const Utf7Case cases[] = {
      {"PlainText", u"Hi Mom", "Hi Mom"},
      {"RunBeforePoint", u"A\u2262\u0391.", "A+ImIDkQ."},
      {"RunAtTheEnd", u"\u65e5\u672c\u8a9e", "+ZeVnLIqe-"},
      {"RunBeforeHyphen", u"Hi Mom -\u263a-", "Hi Mom -+Jjo--"},
      {"Plus", u"1+1", "1+-1"},
  };
  for (const Utf7Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ToBytes(CP_UTF7, c.text), c.encoded);
    // Each encoded form must also decode back to the same text, so the table checks both
    // directions.
    EXPECT_EQ(Narrow(ToWide(CP_UTF7, c.encoded)), Narrow(c.text));
  }
}

TEST(Utf7Test, DecodesRunsEndedAnyWay) {
  // A run ends at the end of input, at a character outside base64 (kept, as the '.'), or at '-'
  // (consumed). A '+' at the very end adds nothing.
  EXPECT_EQ(Narrow(ToWide(CP_UTF7, "+AGE")), "a");
  EXPECT_EQ(Narrow(ToWide(CP_UTF7, "+AGE.")), "a.");
  EXPECT_EQ(Narrow(ToWide(CP_UTF7, "+AGE-x")), "ax");
  EXPECT_EQ(Narrow(ToWide(CP_UTF7, "x+")), "x");
}

TEST(SymbolCodePageTest, MapsBytesToThePrivateUseRange) {
  // Carriage return 0x0D decodes to itself, while 'A' (0x41) and 0xFF land at U+F041 and U+F0FF.
  // Encoding reverses this exactly.
  EXPECT_EQ(Narrow(ToWide(CP_SYMBOL,
                          "\x0d"
                          "A\xff")),
            Narrow(u"\r\uf041\uf0ff"));
  EXPECT_EQ(HexDump(ToBytes(CP_SYMBOL, u"\r\uf041\uf0ff")), "0d 41 ff");

  // Ordinary text has no symbol bytes: the caller falls back to another code page.
  CHAR buffer[8];
  SetLastError(0xdeadbeef);
  EXPECT_EQ(WideCharToMultiByte(CP_SYMBOL, 0, u"A", 1, buffer, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

}  // namespace
