// A colour label split over two printers, through the print host with the real plug-in: the page
// the host drew in colour goes out at the end of the page as two PCX images, the black part into
// the first printer's copy and the ribbon colour's part into the second's, each followed by the
// page's objects, its field count and the print start; and the pages on which no ribbon colour is
// found send their red in black.
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "whole_job_fixture.h"

namespace {

using namespace std::string_literals;
using xjtest::HoldsInOrder;
using xjtest::kCaret;

// A 3 x 1 BMP of 24 bits: the red of ribbon 1 (239, 65, 54), white, black (blue, green, red each).
const std::string kPictureBmp =
    "BM\x42\0\0\0\0\0\0\0\x36\0\0\0"              // 66 bytes, rows at 54
    "\x28\0\0\0\x03\0\0\0\x01\0\0\0\x01\0\x18\0"  // 40, 3 x 1, 1 plane, 24 bits
    "\0\0\0\0\x0C\0\0\0"s +                       // uncompressed, 12 bytes of rows
    std::string(16, '\0') +                       // no resolution, no palette
    "\x36\x41\xEF\xFF\xFF\xFF\0\0\0\0\0\0"s;      // the row and its padding

// A 100 x 60 mm label at 600 dpi (2362 x 1417 dots) in the printer font 3 and three graphics on
// rows 10 and 11: a black bar at x 80 to 95 (bytes 10 and 11), a pure red bar at x 160 to 175
// (bytes 20 and 21) and the picture stretched to x 240 to 263, its red, white and black each
// eight dots (bytes 30, 31 and 32). dmColor 2 asks for a colour page.
constexpr char kJob[] = R"({"printer": "Label", "document": "Colour label", "resolution": 600,
    "devmode": {"dmColor": 2}, "pages": [{
      "texts": [{"text": "XJ", "face": "XJPL Font 3", "deviceFont": 3, "height": 160, "x": 120,
                 "y": 240}],
      "graphics": [
        {"type": "rectangle", "x": 80, "y": 10, "width": 16, "height": 2},
        {"type": "rectangle", "x": 160, "y": 10, "width": 16, "height": 2, "color": "#FF0000"},
        {"type": "image", "file": "picture.bmp", "x": 240, "y": 10, "width": 24,
         "height": 2}]}]})";

// One PCX image of the page's rows 10 and 11 (T = 10 white rows above, B = 1405 below) with
// palette entry 0 as its printed colour: the image record at Y = 60.00 mm - 59.50 mm (the label's
// 1417 rows less the 1405 below: round(1405 x 254 / 600) = 595 tenths) and X = 100.00 mm
// (round(2362 x 254 / 600) = 1000 tenths), the 128-byte header (rows 1405 to 1406 counted from the
// bottom, 2362 dots, 296 bytes a row) and each row in the run-length code.
std::string PcxImage(std::string_view printed, const std::string& row) {
  std::string header =
      "\x0A\x05\x01\x01"                  // ZSoft, version 5, run-length, 1 bit
      "\x00\x00\x7D\x05"                  // X min 0, Y min 1405
      "\x39\x09\x7E\x05"                  // X max 2361, Y max 1406
      "\x00\x00\x00\x00"s;                // no resolution
  header += printed;                      // palette entry 0
  header += "\xFF\xFF\xFF"s;              // entry 1: white
  header += std::string(42, '\xFF');      // entries 2 to 15 as the bitmap holds them
  header += "\x00\x01\x28\x01\x01\x00"s;  // reserved, 1 plane, 296 bytes a line, palette 1
  header += std::string(58, '\0');
  return kCaret("AX0000000500100001") + header + row + row;
}

// Runs of the PCX code: 63 equal bytes as FF b, the rest of n as C0 + n, b (a single byte below C0
// alone).
std::string Runs(std::initializer_list<std::pair<int, char>> runs) {
  std::string code;
  for (auto [count, byte] : runs) {
    for (; count >= 63; count -= 63) code += "\xFF"s + byte;
    if (count == 1 && static_cast<unsigned char>(byte) < 0xC0) {
      code += byte;
    } else if (count > 0) {
      code += static_cast<char>(0xC0 + count) + std::string(1, byte);
    }
  }
  return code;
}

// The black part: the black bar and the picture's black printed (0 bits), every red dot white.
const std::string kBlackImage = PcxImage(
    "\x00\x00\x00"s, Runs({{10, '\xFF'}, {2, '\0'}, {20, '\xFF'}, {1, '\0'}, {263, '\xFF'}}));
// The colour part: the pure red bar (86 from the ribbon's red, within the tolerance 90) and the
// picture's ribbon red, printed in the ribbon's colour.
const std::string kColourImage = PcxImage(
    "\xEF\x41\x36"s, Runs({{20, '\xFF'}, {2, '\0'}, {8, '\xFF'}, {1, '\0'}, {265, '\xFF'}}));
// The bitmap mode of the black pass and of the colour pass, each with its line end; both go into
// both copies.
const std::string kBlackMode = kCaret("FBM---r1-------") + "\r\n";
const std::string kColourMode = kCaret("FBM---r2-------") + "\r\n";
// The text in printer font 3 as field 1: y 240 is 10.16 mm, x 120 lies 5.08 mm left of the head's
// right edge (1664 dots, 70.44 mm): 65.36 mm.
const std::string kObject = kCaret("AM[1]1016;6536;0;1;0;3;1;1;30") + "\r\n" + kCaret("BM[1]XJ");
const std::string kPrintStart = kCaret("FBC---r1-------");
const std::string kNoColour = "\t \t// No color found. Please check your settings.\r\n";

class ColourSplitJob : public xjtest::WholeJobTest {
 protected:
  // The colour model "XJ C600D" with PCX images (compression), the split to "Black part" and
  // "Colour part" and the ribbon colour, in standard print mode.
  xjtest::ProgramResult PrintSplit(WORD ribbon, const std::string& job, DWORD compression = 1) {
    xjtest::StoredSettings s = xjtest::PlainSettings();
    s.interface.bCompression = compression;
    s.devmode.bFarbeExtra = 1;
    s.devmode.wFarbband = ribbon;
    s.devmode.wDruckmodus = 0;
    std::u16string_view black = u"Black part", colour = u"Colour part";
    std::copy(black.begin(), black.end(), s.devmode.szFarbeExtraDruckerSW);
    std::copy(colour.begin(), colour.end(), s.devmode.szFarbeExtraDruckerCol);
    AddPrinter("Label", "XJ C600D", s);
    AddPrinter("Black part", "XJ T400", xjtest::PlainSettings());
    AddPrinter("Colour part", "XJ T400", xjtest::PlainSettings());
    std::ofstream(system_ + "/picture.bmp", std::ios::binary) << kPictureBmp;
    return Print(job);
  }
  static std::string CopyFile(const char16_t* ending) {
    return xjtest::ReadPlatformFile(
        (std::u16string(xjtest::kJobFolder) + u"\\Label" + xjtest::kStampW + ending).c_str());
  }
};

// The spool takes both parts and both field counts; the black printer's copy the black image, the
// object and its field count; the colour printer's copy the colour image and its own field count
// (no colour object: 0). Each printer gets its copy as a RAW job.
TEST_F(ColourSplitJob, SendsEachPartToItsPrinter) {
  const xjtest::ProgramResult run = PrintSplit(1, kJob);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find(", bands 6\n"), std::string::npos) << run.out;
  EXPECT_TRUE(HoldsInOrder(Spooled(), {kBlackMode, kBlackImage, kColourMode, kColourImage, kObject,
                                       kCaret("FBAA--r1") + kCaret("FBAA--r0"), kPrintStart}));
  const std::string blackCopy = CopyFile(u"_bw.prn");
  EXPECT_TRUE(HoldsInOrder(
      blackCopy,
      {kBlackMode, kBlackImage, kColourMode, kObject, kCaret("FBAA--r1") + " \r\n", kPrintStart},
      {kColourImage, kNoColour}));
  const std::string colourCopy = CopyFile(u"_col.prn");
  EXPECT_TRUE(HoldsInOrder(
      colourCopy,
      {kBlackMode, kColourMode, kColourImage, kCaret("FBAA--r0") + " \r\n", kPrintStart},
      {kBlackImage, kObject, kNoColour}));

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(jobs.size(), 3u);
  for (const auto& [job, copy] : {std::pair{jobs[1], blackCopy}, std::pair{jobs[2], colourCopy}}) {
    std::vector<BYTE> bytes;
    ASSERT_EQ(xjsim::ReadJobBytes(job.id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(xjtest::HexDump(bytes), xjtest::HexDump(copy)) << job.printer;
  }
}

// Without compression each part goes out as raster records (D records, each with its comment
// line's CR LF CR LF), the bottom row first, from its first to its last printed byte inverted;
// the label is wider than the print head, so the left margin is 0. Mended: the colour part's
// records and its bitmap mode go into the colour printer's copy, not the black printer's.
TEST_F(ColourSplitJob, SendsEachPartsRasterRecordsToItsPrinter) {
  const xjtest::ProgramResult run = PrintSplit(1, kJob, 0);
  ASSERT_EQ(run.code, 0) << run.err;
  const auto rows = [](const std::string& head, const std::string& bytes) {
    return kCaret("D0011" + head + bytes) + "\r\n\r\n" + kCaret("D0010" + head + bytes);
  };
  // Bytes 10 to 32: the black bar, 20 white bytes, the picture's black.
  const std::string black = rows("010023", "\xFF\xFF" + std::string(20, '\0') + "\xFF");
  // Bytes 20 to 30: the red bar, 8 white bytes, the picture's red.
  const std::string colour = rows("020011", "\xFF\xFF" + std::string(8, '\0') + "\xFF");
  const std::string blackMode = kCaret("FBM---r1-------");
  const std::string colourMode = kCaret("FBM---r2-------");
  EXPECT_TRUE(HoldsInOrder(CopyFile(u"_bw.prn"),
                           {blackMode + "\r\n\r\n", black, kObject, kPrintStart},
                           {colourMode, colour}));
  EXPECT_TRUE(HoldsInOrder(CopyFile(u"_col.prn"),
                           {colourMode, colour, kCaret("FBAA--r0"), kPrintStart},
                           {blackMode, black, kObject}));
}

// Without a ribbon colour on the page the colour part is dropped with its comment and every dark
// dot goes out black: the red bar, 242 from the yellow of ribbon 2 (255, 242, 0), is grey 74,
// below the threshold 128; a monochrome page (the job's default) has no colour at all, and the
// picture's red is black there too.
struct NoColourCase {
  const char* name;
  WORD ribbon;
  const char* colourMode;  // the job's dmColor
};

class NoColourTest : public ColourSplitJob, public ::testing::WithParamInterface<NoColourCase> {};

TEST_P(NoColourTest, SendsTheRedInBlack) {
  const NoColourCase& c = GetParam();
  std::string job = kJob;
  job.replace(job.find("\"dmColor\": 2"), 12, std::string("\"dmColor\": ") + c.colourMode);
  const xjtest::ProgramResult run = PrintSplit(c.ribbon, job);
  ASSERT_EQ(run.code, 0) << run.err;
  const bool colourPage = std::string(c.colourMode) == "2";
  // The picture's red is no ribbon colour either (185 from the yellow), its grey 115 dark; the
  // host's monochrome page takes both reds as dark.
  const std::string image = PcxImage("\x00\x00\x00"s, Runs({{10, '\xFF'},
                                                            {2, '\0'},
                                                            {8, '\xFF'},
                                                            {2, '\0'},
                                                            {8, '\xFF'},
                                                            {1, '\0'},
                                                            {1, '\xFF'},
                                                            {1, '\0'},
                                                            {263, '\xFF'}}));
  const std::string blackMode = colourPage ? kBlackMode : "";
  EXPECT_TRUE(HoldsInOrder(CopyFile(u"_bw.prn"),
                           {blackMode, image, kNoColour, kObject, kPrintStart}, {kColourMode}));
  EXPECT_TRUE(HoldsInOrder(CopyFile(u"_col.prn"), {blackMode, kNoColour, kPrintStart},
                           {image, kColourMode, kObject}));
}

INSTANTIATE_TEST_SUITE_P(NoRibbonColour, NoColourTest,
                         ::testing::Values(NoColourCase{"YellowRibbon", 2, "2"},
                                           NoColourCase{"MonochromePage", 1, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
