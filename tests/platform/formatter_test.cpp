// The formatter behind every printf-style call: conversions, flags, sizes, the swap of %s and
// %S between wide and narrow functions, the handling of odd formats, and wsprintf's limit.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace {

using xjtest::Narrow;

// One result from the wide formatter; the format is kept as a narrow string so it can label a
// failing expectation.
struct WideRow {
  std::string format;
  std::u16string actual;
  std::u16string expected;
};

struct NarrowRow {
  std::string format;
  std::string actual;
  std::string expected;
};

// Formats straight into a 256-unit buffer with StringCchPrintfW and records the result with its
// expected text, so every expected string here must fit in 255 units plus the terminator or the
// S_OK check fails. The arguments go through the variadic call unchanged, so the argument type
// chosen in each row is what the size prefixes are tested against.
template <typename... Args>
WideRow Wide(std::u16string expected, const char16_t* format, Args... args) {
  WCHAR buffer[256];
  const HRESULT hr = StringCchPrintfW(buffer, 256, format, args...);
  EXPECT_EQ(hr, S_OK) << Narrow(format);
  return {Narrow(format), buffer, std::move(expected)};
}

// Narrow twin of Wide: the same 256-unit buffer and S_OK check, through StringCchPrintfA.
template <typename... Args>
NarrowRow Small(std::string expected, const char* format, Args... args) {
  CHAR buffer[256];
  const HRESULT hr = StringCchPrintfA(buffer, 256, format, args...);
  EXPECT_EQ(hr, S_OK) << format;
  return {format, buffer, std::move(expected)};
}

// Both sides pass through the same Narrow conversion, and the failure message names the format
// that produced the row.
void Check(const WideRow& row) {
  EXPECT_EQ(Narrow(row.actual), Narrow(row.expected)) << row.format;
}
// Narrow rows are compared as HexDump output, because several rows hold control bytes such as
// 0x01, 0x17 and 0x1b.
void Check(const NarrowRow& row) {
  EXPECT_EQ(xjtest::HexDump(row.actual), xjtest::HexDump(row.expected)) << row.format;
}

// Worked cases: %05.3d of 7 gives "  007", because a precision turns off zero padding; %.0d of 0
// prints nothing; a width of -5 through * left-justifies; a precision of -1 through .* counts as
// no precision; %#x of 0 gets no 0x prefix.
TEST(FormatterTest, Integers) {
  const WideRow rows[] = {
      Wide(u"0", u"%d", 0),
      Wide(u"-42", u"%d", -42),
      Wide(u"2147483647", u"%i", INT_MAX),
      Wide(u"-2147483648", u"%d", INT_MIN),
      Wide(u"4294967295", u"%u", 0xFFFFFFFFu),
      Wide(u"4294967295", u"%u", -1),
      Wide(u"1f", u"%x", 0x1f),
      Wide(u"ABCDEF", u"%X", 0xabcdef),
      Wide(u"17", u"%o", 15),
      Wide(u"0x1f", u"%#x", 0x1f),
      Wide(u"0X1F", u"%#X", 0x1f),
      Wide(u"0", u"%#x", 0),
      Wide(u"017", u"%#o", 15),
      Wide(u"0", u"%#o", 0),
      Wide(u"   42", u"%5d", 42),
      Wide(u"42   |", u"%-5d|", 42),
      Wide(u"00042", u"%05d", 42),
      Wide(u"-0042", u"%05d", -42),
      Wide(u"42   |", u"%-05d|", 42),
      Wide(u"+42", u"%+d", 42),
      Wide(u"-42", u"%+d", -42),
      Wide(u" 42", u"% d", 42),
      Wide(u"+42", u"%+ d", 42),
      Wide(u"007", u"%.3d", 7),
      Wide(u"-007", u"%.3d", -7),
      Wide(u"  007", u"%5.3d", 7),
      Wide(u"  007", u"%05.3d", 7),
      Wide(u"", u"%.0d", 0),
      Wide(u"0x00001f", u"%#08x", 0x1f),
      Wide(u"   42", u"%*d", 5, 42),
      Wide(u"42   |", u"%*d|", -5, 42),
      Wide(u"007", u"%.*d", 3, 7),
      Wide(u"7", u"%.*d", -1, 7),
      Wide(u"  007", u"%*.*d", 5, 3, 7),
  };
  // Every row was formatted when the array was built; the loop only compares.
  for (const WideRow& row : rows) Check(row);
}

// The size prefix sets how much of the argument is read: %hd of 65535 keeps 16 bits and reads -1,
// %hu of 65541 reads 5, %hhd of 255 reads -1, and %ld of 0xFFFFFFFF reads -1, so l means 32 bits
// here.
TEST(FormatterTest, SizesReadTheArgumentWidths) {
  const DWORD allOnes = 0xFFFFFFFF;
  const LONGLONG big = -9000000000LL;
  const WideRow rows[] = {
      Wide(u"-1", u"%hd", 65535),
      Wide(u"5", u"%hu", 65536 + 5),
      Wide(u"-1", u"%hhd", 255),
      Wide(u"-1", u"%ld", allOnes),
      Wide(u"4294967295", u"%lu", allOnes),
      Wide(u"deadbeef", u"%lx", DWORD{0xDEADBEEF}),
      Wide(u"-5", u"%li", LONG{-5}),
      Wide(u"-9000000000", u"%I64d", big),
      Wide(u"18446744073709551615", u"%I64u", ~ULONGLONG{0}),
      Wide(u"123456789ab", u"%I64x", ULONGLONG{0x123456789ab}),
      Wide(u"-9000000000", u"%lld", big),
      Wide(u"-7", u"%I32d", -7),
      Wide(u"12", u"%zu", size_t{12}),
      // A 64-bit argument takes eight bytes of the list, the next one starts behind them.
      Wide(u"1099511627776 7", u"%I64d %d", LONGLONG{1} << 40, 7),
      Wide(u"7 1099511627776", u"%ld %lld", LONG{7}, LONGLONG{1} << 40),
  };
  // As in the other tables, formatting already happened while the array was built.
  for (const WideRow& row : rows) Check(row);
}

// Rounding and style choices: %.1f of 0.96 carries into "1.0"; %g switches to exponent form below
// 1e-4 or at 1e6 and above, and 999999.5 rounds to 1e+06 at six significant digits; a width
// narrower than the text, as in %3.1f of 12.34, never cuts it; %05f pads infinity with spaces, not
// zeros.
TEST(FormatterTest, FloatingPoint) {
  const WideRow rows[] = {
      Wide(u"1.500000", u"%f", 1.5),
      Wide(u"3.14", u"%.2f", 3.14159),
      Wide(u"1.0", u"%.1f", 0.96),
      Wide(u"3", u"%.0f", 2.6),
      Wide(u"  -3.142", u"%8.3f", -3.14159),
      Wide(u"1.00    |", u"%-8.2f|", 1.0),
      Wide(u"-0001.50", u"%08.2f", -1.5),
      Wide(u"+2.0", u"%+.1f", 2.0),
      Wide(u" 2.0", u"% .1f", 2.0),
      Wide(u"3.", u"%#.0f", 3.0),
      Wide(u"12.3", u"%3.1f", 12.34),
      Wide(u"10000000000.0", u"%.1f", 1e10),
      Wide(u"0.000000", u"%f", 0.0),
      Wide(u"-0.000000", u"%f", -0.0),
      Wide(u"0.1", u"%.1f", 0.1f),  // a float arrives as double
      Wide(u"1.234568e+04", u"%e", 12345.678),
      Wide(u"1.23E-04", u"%.2E", 0.000123),
      Wide(u"0.000000e+00", u"%e", 0.0),
      Wide(u"5e+00", u"%.0e", 5.0),
      Wide(u"5.e+00", u"%#.0e", 5.0),
      Wide(u"1.000000e+100", u"%e", 1e100),
      Wide(u"100000", u"%g", 100000.0),
      Wide(u"1e+06", u"%g", 1000000.0),
      Wide(u"0.0001", u"%g", 0.0001),
      Wide(u"1e-05", u"%g", 0.00001),
      Wide(u"3.14159", u"%g", 3.14159),
      Wide(u"3.14", u"%.3g", 3.14159),
      Wide(u"1E-10", u"%G", 1e-10),
      Wide(u"1.00000", u"%#g", 1.0),
      Wide(u"0", u"%g", 0.0),
      Wide(u"2e+01", u"%.0g", 15.0),
      Wide(u"     3.142|", u"%10.4g|", 3.14159),
      Wide(u"1e+06", u"%g", 999999.5),  // rounding moves the exponent
      Wide(u"inf", u"%f", INFINITY),
      Wide(u"-INF", u"%E", -INFINITY),
      Wide(u"  nan", u"%5.1f", NAN),
      Wide(u"  inf", u"%05f", INFINITY),
  };
  for (const WideRow& row : rows) Check(row);
}

// 0.5 is exact in binary, so every digit after "0.5" must be zero even at a precision of 1200.
TEST(FormatterTest, LongPrecisionPadsWithZeros) {
  WCHAR buffer[1300];
  ASSERT_EQ(StringCchPrintfW(buffer, 1300, u"%.1200f", 0.5), S_OK);
  const std::u16string text(buffer);
  // Length 1202 is "0." plus the 1200 digits; the 1300-unit buffer leaves room for the terminator.
  ASSERT_EQ(text.size(), 1202u);
  EXPECT_EQ(text.substr(0, 3), u"0.5");
  // Searching from index 3 skips the "0.5" that was checked just before.
  EXPECT_EQ(text.find_first_not_of(u'0', 3), std::u16string::npos);
}

// In the wide functions %s, %ls and %ws take wide strings, while %S and %hs take narrow ones and
// convert them through the ANSI code page; the same rule applies to %c, %C, %hc and %lc for
// characters. A null string of either kind prints "(null)".
TEST(FormatterTest, WideFunctionsTakeWideStringsAndCharacters) {
  // No terminating zero, so only the precision of %.8s keeps the read inside these eight units.
  const WCHAR noNull[8] = {u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h'};
  const WideRow rows[] = {
      Wide(u"wide", u"%s", u"wide"),
      Wide(u"narrow", u"%S", "narrow"),
      Wide(u"\u00e4\u20ac", u"%S", "\xe4\x80"),  // through the ANSI code page
      Wide(u"narrow", u"%hs", "narrow"),
      Wide(u"wide", u"%ls", u"wide"),
      Wide(u"wide", u"%ws", u"wide"),
      Wide(u"(null)", u"%s", static_cast<const WCHAR*>(nullptr)),
      Wide(u"(null)", u"%S", static_cast<const CHAR*>(nullptr)),
      Wide(u"abc", u"%.3s", u"abcdef"),
      Wide(u"     abc|", u"%8.3s|", u"abcdef"),
      Wide(u"ab    |", u"%-6s|", u"ab"),
      Wide(u"abcdefgh", u"%.8s", noNull),  // the precision bounds the read
      Wide(u"A", u"%c", u'A'),
      Wide(u"\u263a", u"%c", u'\u263a'),
      Wide(u"\u00e4", u"%C", '\xe4'),
      Wide(u"\u20ac", u"%hc", '\x80'),
      Wide(u"\u0416", u"%lc", u'\u0416'),
      Wide(u"  x", u"%3c", u'x'),
      Wide(u"x  |", u"%-3c|", u'x'),
  };
  for (const WideRow& row : rows) Check(row);
}

// The roles of %s and %S swap here: %s takes a narrow string and %S a wide one, converted to the
// ANSI code page, where a character outside it comes out as "?". In the printer records, %02lu of
// 12 gives "12" and %04u of 12 gives "0012".
TEST(FormatterTest, NarrowFunctionsTakeNarrowStringsAndCharacters) {
  const NarrowRow rows[] = {
      Small("narrow", "%s", "narrow"),
      Small("wide", "%S", u"wide"),
      Small("\xe4\x80", "%S", u"\u00e4\u20ac"),
      Small("?", "%S", u"\u0416"),  // not in the ANSI code page
      Small("narrow", "%hs", "narrow"),
      Small("wide", "%ls", u"wide"),
      Small("(null)", "%s", static_cast<const CHAR*>(nullptr)),
      Small("A", "%c", 'A'),
      Small("\x80", "%C", u'\u20ac'),
      Small("\x1b", "%c", 0x1b),
      // Printer records as the driver builds them.
      Small("\x01"
            "FCCN--r12------\x17",
            "%cFCCN--r%02lu------%c", 0x01, DWORD{12}, 0x17),
      Small("\x02"
            "D0012005120",
            "%cD%04u%03d%03u", 0x02, 12u, 5, 120u),
      Small("<!-- 0x00000100 -->", "<!-- 0x%08x -->", 0x100),
      Small("12.3", "%3.1f", 12.34),
  };
  for (const NarrowRow& row : rows) Check(row);
}

// An unknown conversion letter is copied through and its flags and width are dropped, so %-5y %d
// gives "y 5" and the 5 goes to %d. A format that ends inside a conversion drops the unfinished
// part. %p prints 16 hex digits padded with zeros.
TEST(FormatterTest, PercentSignsAndUnknownConversions) {
  const WideRow rows[] = {
      Wide(u"%", u"%%"),
      Wide(u"100%", u"100%%"),
      Wide(u"ayb", u"a%yb"),  // copied through, no argument taken
      Wide(u"y 5", u"%-5y %d", 5),
      Wide(u"n", u"%n"),  // never writes through a pointer
      Wide(u"abc", u"abc%"),
      Wide(u"abc", u"abc%-5"),
      Wide(u"abc", u"abc%l"),
      Wide(u"0000000000001234", u"%p", reinterpret_cast<void*>(0x1234)),
      Wide(u"0000000000000000", u"%p", static_cast<void*>(nullptr)),
  };
  for (const WideRow& row : rows) Check(row);
}

// The count passed in includes the terminator: a count of 6 holds "abcde" and a zero, and the call
// returns STRSAFE_E_INSUFFICIENT_BUFFER.
TEST(FormatterTest, StringCchPrintfCutsAtTheBuffer) {
  WCHAR buffer[16];
  // The 0xbd pattern shows any write past the count.
  std::memset(buffer, 0xbd, sizeof buffer);
  EXPECT_EQ(StringCchPrintfW(buffer, 6, u"%s", u"abcdefgh"), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"abcde");
  // Index 6 is the first unit outside the count of 6, so it must still hold the fill.
  EXPECT_EQ(buffer[6], 0xbdbd);

  // %08d of 123 needs eight units; a count of 5 keeps only "0000".
  EXPECT_EQ(StringCchPrintfW(buffer, 5, u"%08d", 123), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"0000");

  // Eight characters and a terminator need exactly nine units, which is enough for S_OK.
  EXPECT_EQ(StringCchPrintfW(buffer, 9, u"%s", u"abcdefgh"), S_OK);  // exactly fits
  EXPECT_EQ(std::u16string(buffer), u"abcdefgh");

  CHAR narrow[8];
  std::memset(narrow, 0xbd, sizeof narrow);
  // A count of 4 keeps "123" and the terminator at index 3; index 4 stays untouched.
  EXPECT_EQ(StringCchPrintfA(narrow, 4, "%d", 12345), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_STREQ(narrow, "123");
  EXPECT_EQ(static_cast<BYTE>(narrow[4]), 0xbd);
}

// wsprintf returns the characters written without the terminator ("7 items of ten" is 14). In
// wsprintfA, %S takes a wide string.
TEST(FormatterTest, WsprintfReturnsTheCountAndStopsAt1024) {
  WCHAR wide[32];
  EXPECT_EQ(wsprintfW(wide, u"%d items of %s", 7, u"ten"), 14);
  EXPECT_EQ(std::u16string(wide), u"7 items of ten");
  CHAR narrow[32];
  EXPECT_EQ(wsprintfA(narrow, "%S=%u", u"n", 3u), 3);
  EXPECT_STREQ(narrow, "n=3");

  // 2000 characters exceed the limit: the output stops after 1023 characters with the terminator
  // at index 1023, so 1024 units are written in all and index 1024 keeps the fill.
  const std::u16string longText(2000, u'x');
  WCHAR big[1100];
  std::memset(big, 0xbd, sizeof big);
  EXPECT_EQ(wsprintfW(big, u"%s", longText.c_str()), 1023);
  EXPECT_EQ(big[1022], u'x');
  EXPECT_EQ(big[1023], 0);
  EXPECT_EQ(big[1024], 0xbdbd);

  const std::string longNarrow(2000, 'y');
  CHAR bigNarrow[1100];
  std::memset(bigNarrow, 0xbd, sizeof bigNarrow);
  EXPECT_EQ(wsprintfA(bigNarrow, "%s", longNarrow.c_str()), 1023);
  EXPECT_EQ(bigNarrow[1023], 0);
  EXPECT_EQ(static_cast<BYTE>(bigNarrow[1024]), 0xbd);
}

// A width of 2,000,000,000 still yields the first seven padding spaces and a terminator in the
// 8-unit buffer, with the insufficient-buffer result.
TEST(FormatterTest, HugeWidthIsCutNotAllocated) {
  WCHAR buffer[8];
  EXPECT_EQ(StringCchPrintfW(buffer, 8, u"%2000000000d", 1), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buffer), u"       ");
}

}  // namespace
