// The single-byte code pages: characters typed from the published code page charts, round
// trips of every printable byte, and the default character for what a code page lacks.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::HexDump;
using xjtest::Narrow;

// Converts into a fixed 512-unit stack buffer and turns a failed call, which returns 0, into an
// empty string rather than an error; the longest input in these tests, 224 bytes, fits easily.
std::u16string ToWide(UINT codePage, std::string_view bytes, DWORD flags = 0) {
  WCHAR buffer[512];
  const INT n = MultiByteToWideChar(codePage, flags, bytes.data(), static_cast<INT>(bytes.size()),
                                    buffer, 512);
  return std::u16string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// Mirror of ToWide for the encode direction, always with no flags; a null defaultChar leaves the
// code page's own default in force, and a null usedDefault asks for no report.
std::string ToBytes(UINT codePage, std::u16string_view text, LPCCH defaultChar = nullptr,
                    BOOL* usedDefault = nullptr) {
  CHAR buffer[512];
  const INT n = WideCharToMultiByte(codePage, 0, text.data(), static_cast<INT>(text.size()), buffer,
                                    512, defaultChar, usedDefault);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// One chart entry: a byte of a code page and the single UTF-16 unit it must decode to and encode
// back from.
struct ChartCase {
  UINT codePage;
  BYTE byte;
  WCHAR character;
};

TEST(CodePageTablesTest, MatchThePublishedCharts) {
  const ChartCase cases[] = {
      {1252, 0x80, 0x20AC}, {1252, 0x8A, 0x0160}, {1252, 0x9F, 0x0178}, {1252, 0xA7, 0x00A7},
      {1252, 0xAE, 0x00AE}, {1252, 0xE4, 0x00E4}, {850, 0x81, 0x00FC},  {850, 0x84, 0x00E4},
      {850, 0x9E, 0x00D7},  {850, 0xD5, 0x0131},  {850, 0xE1, 0x00DF},  {437, 0x81, 0x00FC},
      {437, 0x9E, 0x20A7},  {437, 0xB0, 0x2591},  {858, 0xD5, 0x20AC},  {852, 0xA5, 0x0105},
      {852, 0x86, 0x0107},  {1250, 0xB9, 0x0105}, {1250, 0x8A, 0x0160}, {1250, 0xE8, 0x010D},
      {1251, 0xC0, 0x0410}, {1251, 0xA8, 0x0401}, {1251, 0xFF, 0x044F}, {1253, 0xC1, 0x0391},
      {1254, 0xD0, 0x011E}, {1254, 0xFD, 0x0131}, {1255, 0xE0, 0x05D0}, {1256, 0xC7, 0x0627},
      {1257, 0xC0, 0x0104}, {1258, 0x80, 0x20AC}, {1258, 0xD0, 0x0110}, {866, 0x80, 0x0410},
      {866, 0xF0, 0x0401},  {857, 0x8D, 0x0131},  {737, 0x80, 0x0391},  {775, 0x80, 0x0106},
      {855, 0x80, 0x0452},  {860, 0x84, 0x00E3},  {861, 0x8B, 0x00D0},  {862, 0x80, 0x05D0},
      {863, 0x84, 0x00C2},  {864, 0xB0, 0x0660},  {865, 0x9D, 0x00D8},  {869, 0x86, 0x0386},
      {874, 0xA1, 0x0E01},
  };
  // Each entry is checked in both directions, so a table that decodes a byte correctly but maps
  // the character back to a different byte still fails.
  for (const ChartCase& c : cases) {
    // int{c.byte} makes the trace print the byte as a number instead of as a raw character.
    SCOPED_TRACE(testing::Message() << "code page " << c.codePage << " byte " << int{c.byte});
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Narrow(ToWide(c.codePage, byte)), Narrow(std::u16string(1, c.character)));
    EXPECT_EQ(HexDump(ToBytes(c.codePage, std::u16string(1, c.character))), HexDump(byte));
  }
}

TEST(CodePageTablesTest, EveryPrintableByteRoundTrips) {
  std::string bytes;
  // Builds the 224 bytes 0x20 through 0xFF in order, leaving out only the C0 controls below 0x20.
  for (int b = 0x20; b <= 0xFF; ++b) bytes += static_cast<char>(b);
  for (const UINT codePage : {1252u, 850u, 1250u}) {
    SCOPED_TRACE(codePage);
    const std::u16string wide = ToWide(codePage, bytes);
    // A single-byte page must give exactly one unit per byte; ASSERT stops this code page on a
    // mismatch because the encode check below would then compare misaligned text.
    ASSERT_EQ(wide.size(), bytes.size());
    // Seeded with a value that is neither TRUE nor FALSE, so the FALSE check below proves the call
    // actually wrote the flag.
    BOOL usedDefault = 0xdeadbeef;
    EXPECT_EQ(HexDump(ToBytes(codePage, wide, nullptr, &usedDefault)), HexDump(bytes));
    EXPECT_EQ(usedDefault, FALSE);
  }
}

// The bytes that the 1252 chart leaves empty decode to the C1 control with the same number and
// encode back to that byte; 1250 behaves the same for 0x81.
TEST(CodePageTablesTest, UnassignedC1BytesStandForC1Controls) {
  EXPECT_EQ(Narrow(ToWide(1252, "\x81\x8d\x8f\x90\x9d")),
            Narrow(u"\u0081\u008d\u008f\u0090\u009d"));
  EXPECT_EQ(HexDump(ToBytes(1252, u"\u0081")), "81");
  EXPECT_EQ(Narrow(ToWide(1250, "\x81")), Narrow(u"\u0081"));
}

TEST(CodePageTablesTest, UnassignedBytesAboveC1HaveNoCharacter) {
  // Without flags an unassigned byte still decodes, to U+FFFD, and the 'a' before it is kept.
  EXPECT_EQ(Narrow(ToWide(1253, "a\xaa")), Narrow(u"a\ufffd"));
  // Clearing the error first shows that ERROR_NO_UNICODE_TRANSLATION comes from this call; with
  // MB_ERR_INVALID_CHARS the whole call returns 0 instead of counting the one good unit.
  SetLastError(0xdeadbeef);
  WCHAR buffer[4];
  EXPECT_EQ(MultiByteToWideChar(1253, MB_ERR_INVALID_CHARS, "a\xaa", 2, buffer, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

// One encode case: defaultChar null means the code page's own default, and expected is the whole
// byte output, default substitutions included.
struct DefaultCase {
  const char* name;
  UINT codePage;
  std::u16string text;
  LPCCH defaultChar;
  std::string expected;
  BOOL expectedUsedDefault;
};

TEST(CodePageTablesTest, DefaultCharacterTable) {
  const DefaultCase cases[] = {
      {.name = "CyrillicInto1252",
       .codePage = 1252,
       .text = u"\u0416",
       .defaultChar = nullptr,
       .expected = "?",
       .expectedUsedDefault = TRUE},
      {.name = "CustomDefault",
       .codePage = 1252,
       .text = u"a\u0416b",
       .defaultChar = "*",
       .expected = "a*b",
       .expectedUsedDefault = TRUE},
      {.name = "AllMapped",
       .codePage = 1252,
       .text = u"\u00ae\u00a7",
       .defaultChar = nullptr,
       .expected = "\xae\xa7",
       .expectedUsedDefault = FALSE},
      {.name = "EuroInto850",
       .codePage = 850,
       .text = u"\u20ac",
       .defaultChar = nullptr,
       .expected = "?",
       .expectedUsedDefault = TRUE},
      {.name = "EuroInto858",
       .codePage = 858,
       .text = u"\u20ac",
       .defaultChar = nullptr,
       .expected = "\xd5",
       .expectedUsedDefault = FALSE},
      // No best-fit approximation: a-macron does not become 'a'.
      {.name = "NoBestFit",
       .codePage = 1252,
       .text = u"\u0101",
       .defaultChar = nullptr,
       .expected = "?",
       .expectedUsedDefault = TRUE},
  };
  for (const DefaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Seeded outside TRUE and FALSE so that both expected values prove the flag was written.
    BOOL usedDefault = 0xdeadbeef;
    EXPECT_EQ(HexDump(ToBytes(c.codePage, c.text, c.defaultChar, &usedDefault)),
              HexDump(c.expected));
    EXPECT_EQ(usedDefault, c.expectedUsedDefault);
  }
}

TEST(CodePageTablesTest, EveryPrinterCodePageIsThere) {
  // Each of these must be reported valid and must pass plain ASCII text through unchanged in both
  // directions.
  const UINT codePages[] = {437,  737,  775,  850,  852,  855,  857,  858, 860,
                            861,  862,  863,  864,  865,  866,  869,  874, 1250,
                            1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258};
  for (const UINT codePage : codePages) {
    SCOPED_TRACE(codePage);
    EXPECT_TRUE(IsValidCodePage(codePage));
    EXPECT_EQ(Narrow(ToWide(codePage, "Label 42")), "Label 42");
    EXPECT_EQ(ToBytes(codePage, u"Label 42"), "Label 42");
  }
}

TEST(CodePageTablesTest, FirstUseFromManyThreadsBuildsOneTable) {
  std::vector<std::u16string> results(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < results.size(); ++i) {
    // Eight threads make their first code page 852 conversion at about the same time; each writes
    // only its own slot, so results needs no lock, and all must agree with the 852 chart entries.
    threads.emplace_back([&results, i] { results[i] = ToWide(852, "\xa5\x86"); });
  }
  // Joining every thread before the checks makes all writes to results visible to this thread.
  for (std::thread& t : threads) t.join();
  for (const std::u16string& result : results) EXPECT_EQ(Narrow(result), Narrow(u"\u0105\u0107"));
}

}  // namespace
