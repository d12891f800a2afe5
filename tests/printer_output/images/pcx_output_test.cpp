// The PCX path: run-length bytes, trimming and cutting at white gaps, the image record and PCX
// header of each part, the label records around them, pages left out, and the PCX data read back by
// the system's PCX decoder.
#include "printer_output/images/pcx_output.h"

#include <gtest/gtest.h>

#include <fstream>

#include "image_test_support.h"
#include "settings/models/doc_features.h"

namespace {

using namespace std::string_literals;
using imagetest::RecordingLog;
using imagetest::RecordingSink;
using xjtest::HexDump;

struct RleCase {
  const char* name;
  std::string row;
  std::string expected;
};

class PcxRunLengthTest : public ::testing::TestWithParam<RleCase> {};

TEST_P(PcxRunLengthTest, EncodesOneRow) {
  const RleCase& c = GetParam();
  std::string out(2 * c.row.size() + 1, '\xbd');
  const size_t n = PcxEncodeRow(reinterpret_cast<const BYTE*>(c.row.data()), c.row.size(),
                                reinterpret_cast<BYTE*>(out.data()));
  EXPECT_EQ(HexDump(out.substr(0, n)), HexDump(c.expected));
  EXPECT_EQ(out[n], '\xbd');
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PcxRunLengthTest,
    ::testing::Values(RleCase{"SeventyZeros", std::string(70, '\0'), "\xff\x00\xc7\x00"s},
                      RleCase{"SixtyFourZeros", std::string(64, '\0'), "\xff\x00\x00"s},
                      RleCase{"ExactlySixtyThree", std::string(63, '\xff'), "\xff\xff"},
                      RleCase{"TwoFullRuns", std::string(126, '\x11'), "\xff\x11\xff\x11"},
                      RleCase{"SingleHighByte", "\xc5", "\xc1\xc5"},
                      RleCase{"SingleLowByte", "\x3f", "\x3f"},
                      RleCase{"Mixed", "\x00\x00\x00\xc5\x7f"s, "\xc3\x00\xc1\xc5\x7f"s},
                      RleCase{"PairOfC0", "\xc0\xc0", "\xc2\xc0"}, RleCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A job at 254 dots per inch: one dot is 0.1 mm, so positions are rows x 10 in 0.01 mm.
struct PcxJob {
  XJ_DEVMODE devmode{};
  RecordingSink sink;
  RecordingLog log;
  ImageOutputJob job;
  PcxJob() {
    devmode.FixedData.wMasterUnit = 254;
    job.pDevmode = &devmode;
    job.cSoh = '^';
    job.cEtb = '_';
    job.pSink = &sink;
    job.pLog = &log;
  }
};

// Rows of '#' and '.', top first.
std::vector<std::string> Rows(std::initializer_list<std::pair<int, char>> blocks, int width) {
  std::vector<std::string> rows;
  for (const auto& [count, c] : blocks) {
    for (int i = 0; i < count; ++i) rows.push_back(std::string(static_cast<size_t>(width), c));
  }
  return rows;
}

PCXHEADER HeaderOf(const std::string& bytes) {
  PCXHEADER header{};
  EXPECT_EQ(bytes.size(), sizeof header);
  std::memcpy(&header, bytes.data(), std::min(bytes.size(), sizeof header));
  return header;
}

TEST(SendPcxTest, OneBlackRowBetweenWhiteRowsIsOnePartOfOneRow) {
  PcxJob t;
  auto page = imagetest::Bitmap1(Rows({{1, '.'}, {1, '#'}, {1, '.'}}, 100));
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), 1);
  ASSERT_EQ(t.sink.sends.size(), 3u);
  EXPECT_EQ(t.sink.sends[0].bytes,
            "^AX000000020001000"
            "1_");
  const PCXHEADER header = HeaderOf(t.sink.sends[1].bytes);
  EXPECT_EQ(HexDump(t.sink.sends[1].bytes.substr(0, 12)),
            HexDump("\x0a\x05\x01\x01\x00\x00\x01\x00\x63\x00\x01\x00"s));
  EXPECT_EQ(BYTE{header.planes}, 1);
  EXPECT_EQ(WORD{header.bytesPerLine}, 16);
  EXPECT_EQ(WORD{header.paletteInfo}, 1);
  EXPECT_EQ(HexDump(t.sink.sends[1].bytes.substr(16, 6)),
            HexDump("\x00\x00\x00\xff\xff\xff"s));  // black, white
  // 96 black dots, then 4 black dots and 4 padding bits, then 3 bytes of padding.
  EXPECT_EQ(HexDump(t.sink.sends[2].bytes), HexDump("\xcc\x00\x0f\xc3\xff"s));
  for (const auto& send : t.sink.sends) EXPECT_FALSE(send.allFiles);
  EXPECT_TRUE(t.log.lines.empty());
}

TEST(SendPcxTest, AWhitePageSendsNothingAndWarnsInTheJobLog) {
  PcxJob t;
  auto page = imagetest::Bitmap1(Rows({{5, '.'}}, 10));
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), 5);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines,
            std::vector<std::string>{"***  Warning - no picture content detected *** "});
}

TEST(SendPcxTest, AGapOfThirtyRowsCutsTheImageAndOneOfFifteenDoesNot) {
  PcxJob t;
  t.job.bComments = TRUE;
  auto cut = imagetest::Bitmap1(Rows({{10, '#'}, {30, '.'}, {10, '#'}}, 8));
  EXPECT_EQ(SendPCX(*cut, t.job, FALSE), 0);
  // Part 1: rows 0 to 10 (the gap's first row included); part 2: rows 40 to 49; CR LF after
  // each part and one more.
  ASSERT_EQ(t.sink.sends.size(), 9u);
  EXPECT_EQ(t.sink.sends[0].bytes,
            "^AX000000110000080"
            "1_");
  PCXHEADER header = HeaderOf(t.sink.sends[1].bytes);
  EXPECT_EQ(WORD{header.pcxYMin}, 39);
  EXPECT_EQ(WORD{header.pcxYMax}, 49);
  std::string firstPart;
  for (int i = 0; i < 10; ++i)
    firstPart += "\x00\xc3\xff"s;  // a black byte and three padding bytes
  EXPECT_EQ(HexDump(t.sink.sends[2].bytes), HexDump(firstPart + "\xc4\xff"));
  EXPECT_EQ(t.sink.sends[3].bytes, "\r\n");
  EXPECT_EQ(t.sink.sends[4].bytes,
            "^AX000000500000080"
            "1_");
  header = HeaderOf(t.sink.sends[5].bytes);
  EXPECT_EQ(WORD{header.pcxYMin}, 0);
  EXPECT_EQ(WORD{header.pcxYMax}, 9);
  EXPECT_EQ(t.sink.sends[7].bytes, "\r\n");
  EXPECT_EQ(t.sink.sends[8].bytes, "\r\n");

  PcxJob u;
  auto whole = imagetest::Bitmap1(Rows({{10, '#'}, {15, '.'}, {10, '#'}}, 8));
  EXPECT_EQ(SendPCX(*whole, u.job, FALSE), 0);
  ASSERT_EQ(u.sink.sends.size(), 3u);
  EXPECT_EQ(u.sink.sends[0].bytes,
            "^AX000000350000080"
            "1_");
  header = HeaderOf(u.sink.sends[1].bytes);
  EXPECT_EQ(header.pcxYMax - header.pcxYMin + 1, 35);
}

// Header and data agree, page by page. Pages are 8 dots wide at 254 dots per inch (one row is
// 0.1 mm, so 10 in the image record's hundredths of a millimetre; the width gives X = 80). Every
// value below is typed from the PCX format and the image record, not taken from the program's
// output.
//
// A row of 8 dots takes 4 bytes (the row size is rounded up to 32 bits, padding bits white = 1).
// A printed row, 00 FF FF FF, is coded 00 (a single byte below C0 stands for itself) and C3 FF (a
// run of three FF); a white row, FF FF FF FF, is coded C4 FF. Each row is coded by itself.
const std::string kPrinted = "\x00\xc3\xff"s;
const std::string kWhite = "\xc4\xff"s;

std::string Le16(int value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The 128-byte header of a part of an 8-dot-wide page: manufacturer 10, version 5, run-length
// encoding, one bit per pixel, pcxXMin 0, pcxYMin, pcxXMax 7, pcxYMax, resolutions 0, the 16
// palette entries of the test bitmap (entry 0 black, entry 1 and the unset entries 2 to 15 white),
// reserved 0, one plane, 4 bytes per line, palette info 1, 58 bytes of filler.
std::string ExpectedHeader(int yMin, int yMax) {
  return "\x0a\x05\x01\x01"s + Le16(0) + Le16(yMin) + Le16(7) + Le16(yMax) + Le16(0) + Le16(0) +
         "\x00\x00\x00"s + std::string(15 * 3, '\xff') + "\x00\x01"s + Le16(4) + Le16(1) +
         std::string(58, '\0');
}

struct ExpectedPart {
  std::string record;             // the image record with Y and X
  int yMin, yMax;                 // the header's pcxYMin and pcxYMax
  std::vector<std::string> rows;  // the coded rows, top first
};

struct AgreementCase {
  const char* name;
  std::vector<std::string> page;  // rows of '#' (printed) and '.' (white), top first
  LONG bottomRows;                // B, the result
  std::vector<ExpectedPart> parts;
  bool warned;  // the job log's "no picture content" line
};

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

// One part of the stream as the printer reads it.
struct ReadPart {
  std::string record;
  std::string header;
  int headerRows = 0;  // pcxYMax - pcxYMin + 1
  int dataRows = 0;    // rows decoded from the run-length data
  std::string data;
};

// Reads the bytes as the printer does: a 20-byte image record, the 128-byte header, then
// run-length data until the header's rows are complete (a byte of C0 or more is a count in its low
// six bits followed by the byte to repeat, any other byte stands for itself), and so on to the end.
// Fails when a part does not start with an image record, when the header announces no rows, when
// the bytes run out before the announced rows are complete, or when a run crosses the end of the
// announced rows.
::testing::AssertionResult ReadParts(const std::string& bytes, std::vector<ReadPart>* parts) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    ReadPart part;
    if (bytes.compare(pos, 3, "^AX") != 0 || bytes.size() - pos < 20 + 128) {
      return ::testing::AssertionFailure() << "no image record and header at byte " << pos;
    }
    part.record = bytes.substr(pos, 20);
    part.header = bytes.substr(pos + 20, 128);
    pos += 20 + 128;
    const PCXHEADER header = HeaderOf(part.header);
    part.headerRows = header.pcxYMax - header.pcxYMin + 1;
    if (part.headerRows < 1) return ::testing::AssertionFailure() << "a header of no rows";
    const size_t announced = static_cast<size_t>(part.headerRows) * header.bytesPerLine;
    const size_t start = pos;
    size_t decoded = 0;
    while (decoded < announced) {
      if (pos >= bytes.size()) {
        return ::testing::AssertionFailure()
               << "the header announces " << part.headerRows << " rows (" << announced
               << " bytes), the data end after " << decoded << " bytes";
      }
      const BYTE b = static_cast<BYTE>(bytes[pos++]);
      if (b < 0xC0) {
        ++decoded;
        continue;
      }
      if (pos >= bytes.size()) return ::testing::AssertionFailure() << "a run without its byte";
      ++pos;
      decoded += b & 0x3F;
    }
    if (decoded != announced) {
      return ::testing::AssertionFailure() << "a run crosses the end of the announced rows";
    }
    part.data = bytes.substr(start, pos - start);
    part.dataRows = static_cast<int>(decoded / header.bytesPerLine);
    parts->push_back(std::move(part));
  }
  return ::testing::AssertionSuccess();
}

class PcxHeaderAndDataTest : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(PcxHeaderAndDataTest, TheHeaderAnnouncesExactlyTheRowsSent) {
  const AgreementCase& c = GetParam();
  PcxJob t;
  auto page = imagetest::Bitmap1(c.page);
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), c.bottomRows);

  // The table itself: each part's header height is the number of its typed rows.
  std::string expected;
  for (const ExpectedPart& part : c.parts) {
    ASSERT_EQ(part.yMax - part.yMin + 1, static_cast<int>(part.rows.size())) << "table";
    expected += part.record + ExpectedHeader(part.yMin, part.yMax);
    for (const std::string& row : part.rows) expected += row;
  }
  EXPECT_EQ(HexDump(t.sink.bytes), HexDump(expected));
  EXPECT_EQ(t.sink.sends.size(), 3 * c.parts.size());  // record, header, data of each part

  // The printer's reading: every part's data end where its header says, and nothing is left over.
  std::vector<ReadPart> read;
  ASSERT_TRUE(ReadParts(t.sink.bytes, &read));
  ASSERT_EQ(read.size(), c.parts.size());
  for (size_t i = 0; i < read.size(); ++i) {
    const ExpectedPart& part = c.parts[i];
    EXPECT_EQ(read[i].record, part.record) << "part " << i;
    EXPECT_EQ(HexDump(read[i].header), HexDump(ExpectedHeader(part.yMin, part.yMax)))
        << "part " << i;
    EXPECT_EQ(read[i].headerRows, static_cast<int>(part.rows.size())) << "part " << i;
    EXPECT_EQ(read[i].dataRows, read[i].headerRows) << "part " << i;
  }
  EXPECT_EQ(t.log.lines.size(), c.warned ? 1u : 0u);
}

// With H the height, T and B the white rows at the top and bottom: pcxYMax = H - 1 - T when
// T < H - 1, else H - 1; pcxYMin = B; the rows sent are H - 1 - pcxYMax to H - 1 - pcxYMin; the
// record's Y is the part's lower edge, (H - B) rows.
INSTANTIATE_TEST_SUITE_P(
    Pages, PcxHeaderAndDataTest,
    ::testing::Values(
        // T = 0, B = 2: pcxYMax 2, pcxYMin 2, row 0; Y = 1 row.
        AgreementCase{"PrintedTopRow",
                      {"########", "........", "........"},
                      2,
                      {{"^AX0000000100000801_", 2, 2, {kPrinted}}},
                      false},
        // T = 2 = H - 1 is not below pcxYMax (2), which stays; B = 0: the header says rows 2 to 0,
        // three rows, and rows 0 to 2 are sent (the two white rows included); Y = 3 rows.
        AgreementCase{"PrintedBottomRow",
                      {"........", "........", "########"},
                      0,
                      {{"^AX0000000300000801_", 0, 2, {kWhite, kWhite, kPrinted}}},
                      false},
        // T = 2 < 3: pcxYMax 1, pcxYMin 0, rows 2 and 3; Y = 4 rows.
        AgreementCase{"PrintedTwoBottomRows",
                      {"........", "........", "########", "########"},
                      0,
                      {{"^AX0000000400000801_", 0, 1, {kPrinted, kPrinted}}},
                      false},
        // T = 0, B = 0: the whole page; Y = 3 rows.
        AgreementCase{"PrintedTopAndBottomRows",
                      {"########", "........", "########"},
                      0,
                      {{"^AX0000000300000801_", 0, 2, {kPrinted, kWhite, kPrinted}}},
                      false},
        // T = 2, B = 2: pcxYMax 2, pcxYMin 2, row 2; Y = 3 rows.
        AgreementCase{"SingleMiddleRow",
                      {"........", "........", "#.......", "........", "........"},
                      2,
                      {{"^AX0000000300000801_", 2, 2, {"\x7f\xc3\xff"s}}},  // 7F FF FF FF
                      false},
        // A page of one printed row: T = 0 = pcxYMax, B = 0; Y = 1 row.
        AgreementCase{"OnePrintedRowAlone",
                      {"########"},
                      0,
                      {{"^AX0000000100000801_", 0, 0, {kPrinted}}},
                      false},
        // T = B = 3: Y falls to 0, nothing is sent and the job log is warned.
        AgreementCase{"EmptyPage", {"........", "........", "........"}, 3, {}, true},
        // A gap of 21 white rows (rows 1 to 21), kept by the printed row 22. H - 1 = 22.
        // First part: pcxYMax 22 - T = 22, pcxYMin 22 - 1 = 21, rows 0 and 1 (the gap's first
        // row), Y = 23 - (22 - 1 - 0) = 2 rows. Last part: pcxYMax 22 - 1 - 21 = 0, pcxYMin B = 0,
        // row 22, the page's last row, alone; Y = 23 rows.
        AgreementCase{"TwoParts",
                      Rows({{1, '#'}, {21, '.'}, {1, '#'}}, 8),
                      0,
                      {{"^AX0000000200000801_", 21, 22, {kPrinted, kWhite}},
                       {"^AX0000002300000801_", 0, 0, {kPrinted}}},
                      false},
        // H = 52, H - 1 = 51, T = 1, B = 2, Y0 = 50 rows. Gap 0: rows 2 to 26 (25 rows). Row 28
        // meets that ended run and starts none, so gap 1 is rows 29 to 48 (20 rows, kept by the
        // printed row 49).
        // First part: pcxYMax 51 - 1 = 50, pcxYMin 51 - 2 = 49, rows 1 and 2, Y = 50 - (51 - 2 -
        // 2) = 3 rows. Middle part: pcxYMax 51 - 25 - 2 = 24, pcxYMin 51 - 29 = 22, rows 27 to
        // 29, Y = 50 - (51 - 29 - 2) = 30 rows. Last part: pcxYMax 51 - 29 - 20 = 2, pcxYMin 2,
        // row 49, Y = 50 rows.
        AgreementCase{
            "ThreeParts",
            Rows({{1, '.'}, {1, '#'}, {25, '.'}, {1, '#'}, {21, '.'}, {1, '#'}, {2, '.'}}, 8),
            2,
            {{"^AX0000000300000801_", 49, 50, {kPrinted, kWhite}},
             {"^AX0000003000000801_", 22, 24, {kPrinted, kWhite, kWhite}},
             {"^AX0000005000000801_", 2, 2, {kPrinted}}},
            false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendPcxTest, PositionsCarryTheMultiColumnOffset) {
  PcxJob t;
  t.devmode.FixedData.dwDocFeatures = DOC_FEATURE_UNICODE;
  t.devmode.dwFlags = PDMFLAG_MULTICOL;
  t.devmode.sMultiColNumber = 3;
  t.devmode.dwMultiLabelWidth = 500;
  t.devmode.dwMultiGapWidth = 20;
  auto page = imagetest::Bitmap1({"#"});
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), 0);
  EXPECT_EQ(t.sink.sends[0].bytes,
            "^AX000000010010410"
            "1_");  // 10 + 520 x 2 x 10
}

TEST(SendPcxTest, RotatedLabelSizeBitmapModeAndDocumentLabelLength) {
  PcxJob t;
  t.job.bComments = TRUE;
  t.devmode.dwFlags = PDMFLAG_DREHEN;
  t.devmode.dwLabelType = 2;
  t.devmode.wBelegOffset = 5;
  t.devmode.wFarbband = 1;
  t.job.dwWinkel_CC = 30;
  t.job.dwDocFeatures = DOC_FEATURE_COLORPRINT;
  t.job.pageHeader.biBitCount = 24;
  auto page = imagetest::Bitmap1(Rows({{1, '.'}, {1, '#'}, {1, '.'}}, 100));
  EXPECT_EQ(SendPCX(*page, t.job, TRUE), 1);
  const std::string& bytes = t.sink.bytes;
  const std::string labelAndMode =
      "^FCCL--r0000030-_"
      "\t// LabelLength (Rotated) 0.3 mm \r\n"
      "^FCCO--r0001000-_"
      "\t// LabelWidth (Rotated) 10.0 mm \r\n"
      "^FBM---r2-------_\r\n";
  EXPECT_EQ(bytes.substr(0, labelAndMode.size()), labelAndMode);
  EXPECT_EQ(t.sink.sends[4].colourData, TRUE);  // the mode record of the colour pass
  EXPECT_EQ(t.sink.sends[0].colourData, FALSE);
  EXPECT_EQ(bytes.substr(bytes.size() - 41),
            "^FCCL--r0000520-_"
            "\t// Belegdruck 5.2 mm \r\n");

  for (const auto& [landscape, angle] :
       {std::pair<DWORD, DWORD>{0, 180}, {0, 0}, {1, 90}, {1, 270}}) {
    PcxJob u;
    u.devmode.dwFlags = PDMFLAG_DREHEN;
    u.job.bLandscape_CC = landscape;
    u.job.dwWinkel_CC = angle;
    (void)SendPCX(*page, u.job, FALSE);
    EXPECT_EQ(u.sink.bytes.substr(0, 3), "^AX") << landscape << " " << angle;
  }
}

struct LeftOutCase {
  const char* name;
  LONG width, height, bpp;
  WORD masterUnit;
  const char* logLine;
};

class PageLeftOutTest : public ::testing::TestWithParam<LeftOutCase> {};

TEST_P(PageLeftOutTest, NothingIsSentAndTheJobLogSaysWhy) {
  const LeftOutCase& c = GetParam();
  PcxJob t;
  t.devmode.FixedData.wMasterUnit = c.masterUnit;
  if (c.width == 0) FailHeapAllocationForTesting(1);
  Bitmap page(c.width == 0 ? 8 : c.width, c.height, c.bpp, nullptr, 0, BM_COPY);
  FailHeapAllocationForTesting(0);
  if (page.HasPixels()) page.Buffer[0] = 0;
  EXPECT_EQ(SendPCX(page, t.job, FALSE), kPageLeftOut);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines, std::vector<std::string>{c.logLine});
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageLeftOutTest,
    ::testing::Values(
        LeftOutCase{.name = "NoPixels",
                    .width = 0,
                    .height = 8,
                    .bpp = 1,
                    .masterUnit = 254,
                    .logLine = "***  Error - page image not sent: no image data *** "},
        LeftOutCase{.name = "EightBit",
                    .width = 8,
                    .height = 8,
                    .bpp = 8,
                    .masterUnit = 254,
                    .logLine = "***  Error - page image not sent: not a one-bit image *** "},
        LeftOutCase{.name = "TallerThan65535",
                    .width = 1,
                    .height = 65536,
                    .bpp = 1,
                    .masterUnit = 254,
                    .logLine = "***  Error - page image not sent: larger than 65535 dots *** "},
        LeftOutCase{.name = "MasterUnit0",
                    .width = 8,
                    .height = 8,
                    .bpp = 1,
                    .masterUnit = 0,
                    .logLine = "***  Error - page image not sent: master unit 0 *** "},
        LeftOutCase{
            .name = "PositionBeyondSixDigits",
            .width = 8,
            .height = 400,
            .bpp = 1,
            .masterUnit = 1,
            .logLine = "***  Error - page image not sent: image position beyond 9999.99 mm *** "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SendPcxTest, WithoutMemoryForThePcxDataThePageIsLeftOut) {
  PcxJob t;
  auto page = imagetest::Bitmap1({"#."});
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), kPageLeftOut);
  FailHeapAllocationForTesting(0);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines,
            std::vector<std::string>{"***  Error - page image not sent: not enough memory *** "});
}

TEST(PcxRoundTest, RoundsHalfUpAndKeepsMultiplesOf65536) {
  EXPECT_EQ(PCX::Round(0.5), 1);
  EXPECT_EQ(PCX::Round(10.49), 10);
  EXPECT_EQ(PCX::Round(65536.0 * 3 + 7.5), 65536 * 3 + 8);
}

TEST(PcxFileTest, ThePcxDecoderReadsBackThePart) {
  PcxJob t;
  std::vector<std::string> rows;
  for (int y = 0; y < 6; ++y) {
    std::string row;
    for (int x = 0; x < 21; ++x) row += (x * 3 + y * 5) % 7 < 3 || y == 0 || y == 5 ? '#' : '.';
    rows.push_back(row);
  }
  auto page = imagetest::Bitmap1(rows);
  ASSERT_EQ(SendPCX(*page, t.job, FALSE), 0);
  ASSERT_EQ(t.sink.sends.size(), 3u);
  const std::string file = xjtest::MakeTempDir("pcx") + "/part.pcx";
  std::ofstream(file, std::ios::binary) << t.sink.sends[1].bytes << t.sink.sends[2].bytes;
  imagetest::Decoded image;
  ASSERT_TRUE(imagetest::Decode("pcxtoppm", file, &image));
  ASSERT_EQ(image.width, 21);
  ASSERT_EQ(image.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 21; ++x) {
      EXPECT_EQ(image.At(x, y), rows[y][x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255))
          << x << "," << y;
    }
  }
}

TEST(PcxFileTest, ThePcxDecoderReadsBackAPagePrintedOnlyInItsLastRow) {
  PcxJob t;
  const std::vector<std::string> rows = {"........", "........", "#.#.#.#."};
  auto page = imagetest::Bitmap1(rows);
  ASSERT_EQ(SendPCX(*page, t.job, FALSE), 0);
  ASSERT_EQ(t.sink.sends.size(), 3u);
  const std::string file = xjtest::MakeTempDir("pcx") + "/last-row.pcx";
  std::ofstream(file, std::ios::binary) << t.sink.sends[1].bytes << t.sink.sends[2].bytes;
  imagetest::Decoded image;
  ASSERT_TRUE(imagetest::Decode("pcxtoppm", file, &image));
  ASSERT_EQ(image.width, 8);
  ASSERT_EQ(image.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(image.At(x, y), rows[y][x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255))
          << x << "," << y;
    }
  }
}

}  // namespace
