// The raster-line path: D records of the printed bytes of each row, the left margin, the label
// records before them, and pages left out.
#include "printer_output/images/raster_records.h"

#include <gtest/gtest.h>

#include "image_test_support.h"
#include "settings/models/doc_features.h"

namespace {

using namespace std::string_literals;
using imagetest::RecordingLog;
using imagetest::RecordingSink;
using xjtest::HexDump;

// A job at 254 dots per inch on a print head of 101.6 mm and a label of 100.0 mm: a left margin of
// 16 dots, 2 bytes.
struct RasterJob {
  XJ_DEVMODE devmode{};
  RecordingSink sink;
  RecordingLog log;
  ImageOutputJob job;
  RasterJob() {
    // At 254 dots per inch one dot is 0.1 mm, the same unit as the head width and dmPaperWidth
    // below. That is why 1016 - 1000 gives the 16-dot margin, and why every start byte in the D
    // records is the image's byte index plus 2.
    devmode.FixedData.wMasterUnit = 254;
    devmode.FixedData.wPrintHeadWidth = 1016;
    job.pDevmode = &devmode;
    job.dmPaperWidth = 1000;
    job.dmPaperLength = 500;
    job.cSoh = '^';
    job.cEtb = '_';
    job.pSink = &sink;
    job.pLog = &log;
  }
};

// A one-bit page of 64 dots (8 bytes a row) and 6 rows, all white but the given image rows.
std::unique_ptr<Bitmap> Page(std::initializer_list<std::pair<LONG, std::string>> rows,
                             LONG height = 6) {
  // Each listed row is filled by copying exactly 8 bytes from its string, so every string given
  // must hold at least 8 bytes.
  auto page = std::make_unique<Bitmap>(64, height, 1, nullptr, 0, BM_COPY);
  for (const auto& [y, bytes] : rows) std::memcpy(page->Row(y), bytes.data(), 8);
  return page;
}

// A 0 bit is printed. Row 5's printed bits lie in bytes 2 to 5, so the record carries row 0005,
// start byte 2 + 2 = 004 and count 004, then those four bytes inverted (0F FF FF F0 to F0 00 00
// 0F). The white bytes 0, 1, 6 and 7 are left out.
TEST(SendDSatzTest, ARowBecomesTheRecordOfItsPrintedBytesInverted) {
  RasterJob t;
  auto page = Page({{5, "\xff\xff\x0f\xff\xff\xf0\xff\xff"s}});
  EXPECT_EQ(SendDSatz(*page, t.job, FALSE), 1);
  EXPECT_EQ(HexDump(t.sink.bytes), HexDump("^D0005004004\xf0\x00\x00\x0f_"s));
  ASSERT_EQ(t.sink.sends.size(), 3u);  // head, bytes, end character
  for (const auto& send : t.sink.sends) EXPECT_TRUE(send.firstCopyOnly);
  EXPECT_TRUE(t.log.lines.empty());
}

// Row 5 is sent before row 0. Row 5's only printed byte is its last, index 7, giving start 9,
// count 1 and 00 inverted to FF. Row 0's is byte 0, 7F, giving start 2 and 80. With comments on,
// each record is followed by two CR LF pairs.
TEST(SendDSatzTest, RowsGoBottomFirstWithCommentLinesBetween) {
  RasterJob t;
  t.job.bComments = TRUE;
  auto page =
      Page({{0, "\x7f\xff\xff\xff\xff\xff\xff\xff"s}, {5, "\xff\xff\xff\xff\xff\xff\xff\x00"s}});
  EXPECT_EQ(SendDSatz(*page, t.job, FALSE), 1);
  EXPECT_EQ(HexDump(t.sink.bytes), HexDump("^D0005009001\xff_\r\n\r\n"
                                           "^D0000002001\x80_\r\n\r\n"s));
}

TEST(SendDSatzTest, AFailedHeadSendsNothingMoreOfThatRecord) {
  RasterJob t;
  // The first send, the head of row 5's record, fails. Neither that record's bytes nor its end
  // character follow, row 0's record still goes out whole, and the result stays 1.
  t.sink.failSend = 1;
  auto page =
      Page({{0, "\x00\xff\xff\xff\xff\xff\xff\xff"s}, {5, "\x00\xff\xff\xff\xff\xff\xff\xff"s}});
  EXPECT_EQ(SendDSatz(*page, t.job, FALSE), 1);
  EXPECT_EQ(HexDump(t.sink.bytes), HexDump("^D0000002001\xff_"s));
}

TEST(SendDSatzTest, RotatedLabelSizeExceptOnAColourPrinterAndTheBitmapMode) {
  RasterJob t;
  t.job.bComments = TRUE;
  t.devmode.dwFlags = PDMFLAG_DREHEN;
  t.job.dwWinkel_CC = 30;
  // Rotated, the label size comes from the page header: 500 and 800 tenths of a millimetre,
  // written in hundredths as 5000 and 8000. The margin is taken from that 500 rather than from
  // dmPaperWidth: 516 - 500 = 16 dots, so the start byte is again 004.
  t.job.pageHeader.biWidth = 500;  // 50.0 mm
  t.job.pageHeader.biHeight = 800;
  t.devmode.FixedData.wPrintHeadWidth = 516;  // margin 16 dots with the 50.0 mm width
  auto page = Page({{5, "\xff\xff\x0f\xff\xff\xf0\xff\xff"s}});
  EXPECT_EQ(SendDSatz(*page, t.job, FALSE), 1);
  const std::string expected =
      "^FCCL--r0008000-_"
      "\t// LabelLength (Rotated) 80.0 mm \r\n"
      "^FCCO--r0005000-_"
      "\t// LabelWidth (Rotated) 50.0 mm \r\n"
      "^D0005004004\xf0\x00\x00\x0f_\r\n\r\n"s;
  EXPECT_EQ(HexDump(t.sink.bytes), HexDump(expected));

  // On a colour job (ribbon, colour document, 24-bit page header) the two rotated label-size
  // records are left out. The bitmap mode record carries 1, so the output opens with that record
  // and its two CR LF pairs, then the D record.
  RasterJob colour;
  colour.devmode.dwFlags = PDMFLAG_DREHEN;
  colour.devmode.wFarbband = 1;
  colour.job.dwWinkel_CC = 30;
  colour.job.dwDocFeatures = DOC_FEATURE_COLORPRINT;
  colour.job.pageHeader.biBitCount = 24;
  colour.job.pageHeader.biWidth = 500;
  colour.devmode.FixedData.wPrintHeadWidth = 516;
  colour.job.bComments = TRUE;
  EXPECT_EQ(SendDSatz(*page, colour.job, FALSE), 1);
  EXPECT_EQ(colour.sink.bytes.substr(0, 23), "^FBM---r1-------_\r\n\r\n^D");
}

TEST(SendDSatzTest, ALabelWiderThanThePrintHeadGetsMargin0AndAJobLogLine) {
  RasterJob t;
  // 1100 tenths of a millimetre exceed the head's 1016, so the margin becomes 0. The start byte is
  // then the image's own 2, and the job log gets one warning.
  t.job.dmPaperWidth = 1100;
  auto page = Page({{5, "\xff\xff\x0f\xff\xff\xf0\xff\xff"s}});
  EXPECT_EQ(SendDSatz(*page, t.job, FALSE), 1);
  EXPECT_EQ(t.sink.sends[0].bytes, "^D0005002004");
  EXPECT_EQ(t.log.lines,
            std::vector<std::string>{
                "***  Warning - label wider than the print head, left margin set to 0 *** "});
}

TEST(SendDSatzTest, ThePrintHeadWidthFromItsBytesWhenNoWidthIsStored) {
  RasterJob t;
  // With no stored width, the head width is taken from dwHeadWidthByte times 8 dots. The start
  // byte therefore matches the fixture's.
  t.devmode.FixedData.wPrintHeadWidth = 0;
  t.devmode.FixedData.dwHeadWidthByte = 127;  // 1016 dots: 101.6 mm
  auto page = Page({{5, "\xff\xff\x0f\xff\xff\xf0\xff\xff"s}});
  EXPECT_EQ(SendDSatz(*page, t.job, FALSE), 1);
  EXPECT_EQ(t.sink.sends[0].bytes, "^D0005004004");
}

TEST(SendDSatzTest, PagesWhoseRecordsWouldOverflowTheirFieldsAreLeftOut) {
  RasterJob tall;
  // The row field has four digits, so a page of more than 10000 rows is refused before anything is
  // sent.
  Bitmap tallPage(8, 10001, 1, nullptr, 0, BM_COPY);
  EXPECT_EQ(SendDSatz(tallPage, tall.job, FALSE), kPageLeftOut);
  EXPECT_EQ(tall.log.lines,
            std::vector<std::string>{
                "***  Error - page image not sent: more than 10000 rows for raster lines *** "});
  RasterJob wide;
  // Head and label both at 10100 make the margin 0, so start bytes equal the image's own. 8000
  // dots are 1000 bytes, 0 to 999, which fit the three-digit field; that page returns 1 and logs
  // nothing. 8001 dots need byte 1000, and the page is left out.
  wide.devmode.FixedData.wPrintHeadWidth = 10100;
  wide.job.dmPaperWidth = 10100;
  EXPECT_EQ(SendDSatz(Bitmap(8000, 2, 1, nullptr, 0, BM_COPY), wide.job, FALSE),
            1);  // bytes 0 to 999
  EXPECT_EQ(SendDSatz(Bitmap(8001, 2, 1, nullptr, 0, BM_COPY), wide.job, FALSE), kPageLeftOut);
  EXPECT_EQ(wide.log.lines,
            std::vector<std::string>{
                "***  Error - page image not sent: raster line beyond byte 999 *** "});
  for (RasterJob* t : {&tall, &wide}) EXPECT_TRUE(t->sink.sends.empty());
}

TEST(SendDSatzTest, NoPixelsAnEightBitPageOrMasterUnit0AreLeftOut) {
  RasterJob t;
  // Failing the next heap allocation leaves this bitmap without pixels. Resetting to 0 straight
  // after lets the later allocations succeed.
  FailHeapAllocationForTesting(1);
  Bitmap empty(8, 8, 1, nullptr, 0, BM_COPY);
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(SendDSatz(empty, t.job, FALSE), kPageLeftOut);
  EXPECT_EQ(SendDSatz(Bitmap(8, 8, 8, nullptr, 0, BM_COPY), t.job, FALSE), kPageLeftOut);
  // Each refusal adds its own log line in call order and sends nothing, so the three lines below
  // match the three calls.
  t.devmode.FixedData.wMasterUnit = 0;
  EXPECT_EQ(SendDSatz(*Page({{0, "\x00\x00\x00\x00\x00\x00\x00\x00"s}}), t.job, FALSE),
            kPageLeftOut);
  EXPECT_TRUE(t.sink.sends.empty());
  EXPECT_EQ(t.log.lines,
            (std::vector<std::string>{"***  Error - page image not sent: no image data *** ",
                                      "***  Error - page image not sent: not a one-bit image *** ",
                                      "***  Error - page image not sent: master unit 0 *** "}));
}

}  // namespace
