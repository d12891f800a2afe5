// The band paths under the print host with the real plug-in: a printer without the image-quality
// path gets its page's raster lines at once, as D records or coded ESC 'A' lines between the
// page's set-up and the end of the job; a printer with it takes every band into the page image.
#include <string>

#include "whole_job_fixture.h"

namespace {

using xjtest::kCaret;
using xjtest::LabelPage;
using xjtest::Stream;

// One page with a bar of 16 x 2 dots at (80, 10): bytes 10 and 11 of rows 10 and 11.
constexpr char kBarJob[] = R"({"printer": "Label", "document": "Bar", "resolution": 300,
    "pages": [{"graphics": [{"type": "rectangle", "x": 80, "y": 10, "width": 16, "height": 2}]}]})";

class BandPathsJob : public xjtest::WholeJobTest {};

// The label is 1181 dots wide on a head of 160 bytes: the lines start 160 - 1181 / 8 = 13 bytes in,
// so the bar's first byte is 80 / 8 + 13 = 23. The cursor moves down 10 dots to row 10; each
// line is numbered one past the row the cursor stood on.
TEST_F(BandPathsJob, RasterLinesGoIntoTheStreamAtOnce) {
  const std::string start = Stream({kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------"),
                                    kCaret("FBBA--r00001---"), LabelPage(kCaret)});
  struct Case {
    DWORD compression;
    std::string page;
    std::string rasterEnd;  // ESC 'C' ends compressed raster data
  } cases[] = {
      {0, Stream({kCaret("D0011023002\xFF\xFF"), kCaret("D0012023002\xFF\xFF")}), ""},
      {1,
       Stream({kCaret(std::string("#0500001B0004AY\x01\x00", 17)),  // page start, page 1
               std::string("\x1B"
                           "B\x00\x0A\x00",
                           5),  // line feed of 10 dots
               std::string("\x1B"
                           "A\x01\x17\x00\x02\x00\xC2\xFF",
                           9),
               std::string("\x1B"
                           "A\x01\x17\x00\x02\x00\xC2\xFF",
                           9)}),
       "\x1B"
       "C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("compression " + std::to_string(c.compression));
    SetUp();  // a fresh system for each case
    xjtest::StoredSettings s = xjtest::PlainSettings();
    s.interface.bCompression = c.compression;
    AddPrinter("Label", "XJ T400", s);
    const xjtest::ProgramResult run = Print(kBarJob);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find(", raster lines 2\n"), std::string::npos) << run.out;
    EXPECT_EQ(xjtest::HexDump(Spooled()),
              xjtest::HexDump(start + c.page + c.rasterEnd + xjtest::SinglePageEnd(kCaret)));
  }
}

// A quality printer: the bands go into the page image, which leaves at the end of the page as
// raster records before the page's objects, then the field count and the print start. The head of
// 160 bytes is 108.4 mm, 8.4 mm wider than the label: the lines start 99 dots, 12 bytes, in, so
// the bar's bytes 10 and 11 are sent as 22 and 23, its dots inverted into 1 bits, the bottom row
// first.
TEST_F(BandPathsJob, QualityPageImageGoesOutBeforeTheObjects) {
  AddPrinter("Label", "XJ T400U", xjtest::PlainSettings());
  const xjtest::ProgramResult run = Print(R"({"printer": "Label", "resolution": 300, "pages": [{
      "texts": [{"text": "XJ", "face": "XJPL Font 3", "deviceFont": 3, "height": 80, "x": 60,
                 "y": 120}],
      "graphics": [{"type": "rectangle", "x": 80, "y": 10, "width": 16, "height": 2}]}]})");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected =
      Stream({kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------"), kCaret("FBBA--r00001---"),
              LabelPage(kCaret),                        // START_PAGE
              kCaret("D0011022002\xFF\xFF"),            // row 11 of the bar
              kCaret("D0010022002\xFF\xFF"),            // row 10
              kCaret("AM[1]1016;9491;0;1;0;3;1;1;30"),  // the text as a printer object
              kCaret("BM[1]XJ"), xjtest::SinglePageEnd(kCaret, 1)});
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
}

// The page image is sent at the end of the page; the bands go into it without a refusal.
TEST_F(BandPathsJob, QualityPrinterTakesEveryBand) {
  AddPrinter("Label", "XJ T400U", xjtest::PlainSettings());
  const xjtest::ProgramResult run = Print(kBarJob);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find(", bands 3\n"), std::string::npos) << run.out;
}

// The second page of a job takes the page-image memory of the first again and sends its own rows
// only. The first page is black across the label in rows 0 to 19: each row's 148 bytes from byte
// 12 on, the last with the label's last 5 dots (F8), bottom row first; the second has the bar.
TEST_F(BandPathsJob, TheNextPageSendsOnlyItsOwnImage) {
  AddPrinter("Label", "XJ T400U", xjtest::PlainSettings());
  const xjtest::ProgramResult run = Print(R"({"printer": "Label", "resolution": 300, "pages": [
      {"graphics": [{"type": "rectangle", "x": 0, "y": 0, "width": 1181, "height": 20}]},
      {"graphics": [{"type": "rectangle", "x": 80, "y": 10, "width": 16, "height": 2}]}]})");
  ASSERT_EQ(run.code, 0) << run.err;
  std::string firstPage;
  for (int row = 19; row >= 0; --row) {
    firstPage += kCaret((row < 10 ? "D000" : "D00") + std::to_string(row) + "012148" +
                        std::string(147, '\xFF') + "\xF8");
  }
  const std::string expected =
      Stream({kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------"), kCaret("FBBA--r00001---"),
              LabelPage(kCaret), firstPage, xjtest::SinglePageEnd(kCaret), LabelPage(kCaret),
              kCaret("D0011022002\xFF\xFF"), kCaret("D0010022002\xFF\xFF"),
              xjtest::SinglePageEnd(kCaret)});
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
}

// The image-quality path takes the page in bands only. A printer whose GPD hands the page over in
// raster lines but whose stored private DEVMODE has bQuality set cannot print, and the plug-in says
// which setting and which file disagree before the host reports the refused line.
TEST_F(BandPathsJob, AQualityFlagOnALinePrinterNamesTheSettingAndTheGpd) {
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.devmode.FixedData.bQuality = 1;
  AddPrinter("Label", "XJ T400", s);
  const xjtest::ProgramResult run = Print(kBarJob);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "XJDRVUNI-260.DLL: printer \"Label\": bQuality is set in the private DEVMODE (the "
            "printer's stored \"PrivateDevmode\"), so the page is taken in bands only, but the "
            "GPD C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJT400.GPD hands it over in raster "
            "lines\n"
            "xjprint: FilterGraphics of the rendering plug-in failed: HRESULT 0x80004005\n"
            "xjprint: the job failed: nothing written to " +
                Output() + "\n");
}

}  // namespace
