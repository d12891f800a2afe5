// The PCX path: run-length bytes, trimming and cutting at white gaps, the image record and PCX
// header of each part, the label records around them, pages left out, and the PCX data read back by
// the system's PCX decoder.
#include "renderer/images/pcx_output.h"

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

// Each input byte can become at most two output bytes, a count and a value, so 2 x size bytes
// suffice. The one extra 0xbd byte must stay untouched at index n, the count of bytes written.
TEST_P(PcxRunLengthTest, EncodesOneRow) {
  const RleCase& c = GetParam();
  std::string out(2 * c.row.size() + 1, '\xbd');
  const size_t n = PcxEncodeRow(reinterpret_cast<const BYTE*>(c.row.data()), c.row.size(),
                                reinterpret_cast<BYTE*>(out.data()));
  EXPECT_EQ(HexDump(out.substr(0, n)), HexDump(c.expected));
  EXPECT_EQ(out[n], '\xbd');
}

// A run is written as 0xC0 | count followed by the value, with count at most 63. So 70 zeros give
// ff 00 (63) and c7 00 (7). 64 zeros give one full run and then a bare 00, because a single byte
// below 0xC0 needs no count. Bytes of 0xC0 and above always need a count byte, so one c5 becomes
// c1 c5 and two c0 become c2 c0. An empty row writes nothing.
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
  // The devmode starts zeroed apart from the master unit. Every send and log line of the job goes
  // to the recording sink and log, and '^' and '_' open and close each record, as the expected
  // "^AX..._" texts show.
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

// Fails the test unless the send is exactly one header long. The copy is capped at sizeof header,
// so a shorter send is never read past its end.
PCXHEADER HeaderOf(const std::string& bytes) {
  PCXHEADER header{};
  EXPECT_EQ(bytes.size(), sizeof header);
  std::memcpy(&header, bytes.data(), std::min(bytes.size(), sizeof header));
  return header;
}

// Only the middle of three rows is black, so the part is trimmed to that one row; the returned 1
// matches the single white row above it. In the image records the six digits after the first three
// give the part's lower edge in rows from the top times 10 (2 rows, so 20), and the next six give
// its right end (100 dots, so 1000). bytesPerLine is 16 because 100 dots need 13 bytes, padded to
// a multiple of 4.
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

// The 5 returned equals the page's 5 white rows.
TEST(SendPcxTest, AWhitePageSendsNothingAndWarnsInTheJobLog) {
  PcxJob t;
  auto page = imagetest::Bitmap1(Rows({{5, '.'}}, 10));
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), 5);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines,
            std::vector<std::string>{"***  Warning - no picture content detected *** "});
}

// Rows 0-9 are black, and the gap runs 10-39. Part 1 keeps the gap's first row, whose data is one
// white byte plus 3 padding bytes, encoded as c4 ff. Its header rows 39-49 count from the bottom
// of the 50-row page. With comments on, a CR LF follows each part and one more ends the job, which
// makes 9 sends. A 15-row gap keeps one part of 10 + 15 + 10 = 35 rows.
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

// The third column adds (3 - 1) x (500 + 20) x 10 to the right end, on top of the 10 for the
// single dot.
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

// The label length of 0.3 mm is the trimmed 3 rows at 0.1 mm, and the width of 10.0 mm is the 100
// dots. The last 41 bytes are the two literals that close the job (17 + 24 characters). With the
// last argument FALSE, each of the four orientation pairs below starts directly with the image
// record, so no label or mode records come before it.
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
  // Failing the next heap allocation leaves the bitmap without pixels for the NoPixels case, and
  // the limit is reset right after.
  if (c.width == 0) FailHeapAllocationForTesting(1);
  Bitmap page(c.width == 0 ? 8 : c.width, c.height, c.bpp, nullptr, 0, BM_COPY);
  FailHeapAllocationForTesting(0);
  // A black first byte keeps the page from being white, so only the case's own condition can leave
  // it out.
  if (page.HasPixels()) page.Buffer[0] = 0;
  EXPECT_EQ(SendPCX(page, t.job, FALSE), kPageLeftOut);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines, std::vector<std::string>{c.logLine});
}

// At one dot per inch, 400 rows are 400 x 25.4 = 10160 mm, beyond the 9999.99 mm limit of the
// position field. 65536 rows exceed the 65535-dot limit by one.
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
  // Here the allocation fails inside SendPCX, so the page is rejected with the memory message.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(SendPCX(*page, t.job, FALSE), kPageLeftOut);
  FailHeapAllocationForTesting(0);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines,
            std::vector<std::string>{"***  Error - page image not sent: not enough memory *** "});
}

// Halves round up: 0.5 gives 1 and 10.49 gives 10. A value above 65536, such as 3 x 65536 + 7.5,
// keeps its high part and becomes 3 x 65536 + 8.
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
    // Rows 0 and 5 are fully black, so the part keeps all 6 rows. Other dots are black where (3x +
    // 5y) mod 7 is below 3, which mixes runs and single bytes.
    for (int x = 0; x < 21; ++x) row += (x * 3 + y * 5) % 7 < 3 || y == 0 || y == 5 ? '#' : '.';
    rows.push_back(row);
  }
  auto page = imagetest::Bitmap1(rows);
  ASSERT_EQ(SendPCX(*page, t.job, FALSE), 0);
  ASSERT_EQ(t.sink.sends.size(), 3u);
  const std::string file = xjtest::MakeTempDir("pcx") + "/part.pcx";
  // The header send and the data send together form one complete PCX file.
  std::ofstream(file, std::ios::binary) << t.sink.sends[1].bytes << t.sink.sends[2].bytes;
  imagetest::Decoded image;
  ASSERT_TRUE(imagetest::Decode("pcxtoppm", file, &image));
  // 21 dots take 3 bytes, padded to 4, so the decoded width shows that the padding is not read as
  // extra columns.
  ASSERT_EQ(image.width, 21);
  ASSERT_EQ(image.height, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 21; ++x) {
      EXPECT_EQ(image.At(x, y), rows[y][x] == '#' ? RGB(0, 0, 0) : RGB(255, 255, 255))
          << x << "," << y;
    }
  }
}

}  // namespace
