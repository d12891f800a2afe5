// The rendering plug-in's GPD reader beside the settings core's, on the same GPD files and texts:
// the same values and pairs, fixed data without the smallest print width, and its trace lines.
#include "renderer/readers/renderer_gpd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "printer_fixture.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/library/trace_output.h"

namespace {

using xjsettest::DataFile;
using xjsettest::HeapBlock;
using xjsettest::ModelFile;

// Outputs are filled with this value first, so a case can show that a reader which finds no usable
// value writes nothing to its outputs.
constexpr LONG kUntouched = -77;

// Writes the text into a fresh temporary directory in binary mode and returns the path in the
// platform's form that the readers take.
std::u16string WrittenGpdPath(const std::string& text) {
  const std::string file = xjtest::MakeTempDir("written") + "/WRITTEN.GPD";
  std::ofstream(file, std::ios::binary) << text;
  return xjtest::HostFileAsPlatformPath(file);
}

// ---------------------------------------------------------------------------
// Values and pairs: the same in both

struct PairCase {
  const char* name;
  const char* text;
  const char* keyword;
  // The readers' return value: 1 when the keyword is found, 0 otherwise.
  DWORD found;
  // Expected output numbers, or kUntouched where the reader must not write.
  LONG first;
  LONG second;
};

class PairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairTest, BothReadersGiveTheSameNumbers) {
  const PairCase& c = GetParam();
  // *OEMCustomData has its own reader that takes no keyword; every other keyword goes through the
  // MaxSize reader with the keyword given.
  const bool quoted = std::string(c.keyword) == "*OEMCustomData";
  LONG ui[2] = {kUntouched, kUntouched};
  LONG renderer[2] = {kUntouched, kUntouched};
  if (quoted) {
    // The null first argument is the file path; with text supplied, the readers parse the text
    // rather than loading a file.
    EXPECT_EQ(GetGPDContentOEMCustomDataPAIR(nullptr, &ui[0], &ui[1], c.text), c.found);
    EXPECT_EQ(uni::GetGPDContentOEMCustomDataPAIR(nullptr, &renderer[0], &renderer[1], c.text),
              c.found);
  } else {
    EXPECT_EQ(GetGPDContentMaxSizePAIR(nullptr, &ui[0], &ui[1], c.text, c.keyword), c.found);
    EXPECT_EQ(uni::GetGPDContentMaxSizePAIR(nullptr, &renderer[0], &renderer[1], c.text, c.keyword),
              c.found);
  }
  // Both pairs of outputs are held to the same expected numbers, which also shows the readers
  // agree with each other.
  for (const LONG* numbers : {ui, renderer}) {
    EXPECT_EQ(numbers[0], c.first);
    EXPECT_EQ(numbers[1], c.second);
  }
  // The single-value reader is only compared between the two readers, on both its return value and
  // the text it writes into a 64-character buffer.
  WCHAR uiValue[64];
  WCHAR rendererValue[64];
  EXPECT_EQ(GetAnyGPDValue(c.text, c.keyword, uiValue, 64),
            uni::GetAnyGPDValue(c.text, c.keyword, rendererValue, 64));
  EXPECT_EQ(std::u16string(uiValue), std::u16string(rendererValue));
}

// ZeroStaysZero shows a 0 is returned as read, and CustomDataWithoutQuote shows the keyword counts
// as found (1) while no numbers are written when the value lacks quotes; a blank or a semicolon
// both separate the two custom numbers.
INSTANTIATE_TEST_SUITE_P(Pairs, PairTest,
                         ::testing::Values(PairCase{.name = "MaxSize",
                                                    .text = "*MaxSize: PAIR(1370, 14173)\r\n",
                                                    .keyword = "*MaxSize",
                                                    .found = 1,
                                                    .first = 1370,
                                                    .second = 14173},
                                           PairCase{.name = "ZeroStaysZero",
                                                    .text = "*MaxSize: PAIR(0, 500)\r\n",
                                                    .keyword = "*MaxSize",
                                                    .found = 1,
                                                    .first = 0,
                                                    .second = 500},
                                           PairCase{.name = "NoValue",
                                                    .text = "*MaxSize:\r\n",
                                                    .keyword = "*MaxSize",
                                                    .found = 0,
                                                    .first = kUntouched,
                                                    .second = kUntouched},
                                           PairCase{.name = "MinSize",
                                                    .text = "*MinSize: PAIR(47, 47)\r\n",
                                                    .keyword = "*MinSize",
                                                    .found = 1,
                                                    .first = 47,
                                                    .second = 47},
                                           PairCase{.name = "CustomDataWithBlank",
                                                    .text = "*OEMCustomData: \"160 300\"\r\n",
                                                    .keyword = "*OEMCustomData",
                                                    .found = 1,
                                                    .first = 160,
                                                    .second = 300},
                                           PairCase{.name = "CustomDataWithSemicolon",
                                                    .text = "*OEMCustomData: \"160;300\"\r\n",
                                                    .keyword = "*OEMCustomData",
                                                    .found = 1,
                                                    .first = 160,
                                                    .second = 300},
                                           PairCase{.name = "CustomDataWithoutQuote",
                                                    .text = "*OEMCustomData: 160 300\r\n",
                                                    .keyword = "*OEMCustomData",
                                                    .found = 1,
                                                    .first = kUntouched,
                                                    .second = kUntouched}),
                         [](const auto& info) { return std::string(info.param.name); });

// A null or unknown path loads nothing; a pair read by path with null text loads the file itself
// and must free it again.
TEST(RendererGpdTest, LoadsTheWholeFileAndFreesWhatItLoadsForAPair) {
  const std::u16string path = xjtest::HostFileAsPlatformPath(DataFile("gpd/XJ6C.GPD"));
  // HeapBlock frees the loaded text when the test ends, so that block is outstanding both before
  // and after the pair read.
  const HeapBlock<CHAR> text(uni::LoadGPDFile_new(path.c_str()));
  ASSERT_NE(text, nullptr);
  // The loaded text equals the whole file, byte for byte, up to its terminating NUL.
  EXPECT_EQ(std::string(text.get()), xjtest::ReadHostFile(DataFile("gpd/XJ6C.GPD")));
  EXPECT_EQ(uni::LoadGPDFile_new(nullptr), nullptr);
  EXPECT_EQ(uni::LoadGPDFile_new(u"C:\\missing.gpd"), nullptr);
  // The heap count is taken after the text is loaded, so any difference afterwards comes from the
  // pair read alone.
  const LONG heapBlocks = OutstandingHeapBlocksForTesting();
  LONG head = kUntouched;
  LONG master = kUntouched;
  // Reading by path gives XJ6C.GPD's custom data, 208 and 600, the head width in bytes and the
  // resolution used in the fixed-data case below.
  EXPECT_EQ(uni::GetGPDContentOEMCustomDataPAIR(path.c_str(), &head, &master, nullptr), 1u);
  EXPECT_EQ(head, 208);
  EXPECT_EQ(master, 600);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocks);
}

// ---------------------------------------------------------------------------
// Fixed data: the renderer leaves the smallest print width

struct FixedDataCase {
  const char* name;
  // A "models/" prefix is stripped and the rest looked up with ModelFile, anything else with
  // DataFile.
  const char* file;     // in tests/data/settings, "models/..." in data/models; null: the text below
  // Both readers start from features 0x16; the expected value is what each leaves afterwards.
  DWORD featuresAfter;  // from 0x16, in both
  WORD printHeadWidth;  // in both
  WORD passageWidth;
  // Expected only from the user interface; the renderer must leave this field as filled.
  WORD uiMinPrintWidth;
  // Used only when file is null; left at its default, it writes an empty GPD.
  const char* text = "";
};

std::u16string CaseGpdPath(const FixedDataCase& c) {
  if (c.file == nullptr) return WrittenGpdPath(c.text);
  const std::string file = c.file;
  // rfind from position 0 only matches at the start, so this is a prefix test; 7 is the length of
  // "models/".
  if (file.rfind("models/", 0) == 0)
    return xjtest::HostFileAsPlatformPath(ModelFile(file.substr(7)));
  return xjtest::HostFileAsPlatformPath(DataFile(file));
}

class FixedDataTest : public ::testing::TestWithParam<FixedDataCase> {};

TEST_P(FixedDataTest, SameFixedDataButTheSmallestPrintWidth) {
  const FixedDataCase& c = GetParam();
  const std::u16string path = CaseGpdPath(c);
  XJ_DEVMODE ui;
  // The 0xA5 fill marks every byte no reader writes; the renderer's record starts as an exact copy
  // of it.
  std::memset(&ui, 0xA5, sizeof(ui));
  XJ_DEVMODE renderer = ui;
  // For the colour-planes model both readers turn 0x16 into 0x1016.
  DWORD uiFeatures = 0x16;
  DWORD rendererFeatures = 0x16;
  ASSERT_TRUE(GetFixedPrinterSettingsFromGPD(&ui, &uiFeatures, path.c_str()));
  ASSERT_TRUE(uni::GetFixedPrinterSettingsFromGPD(&renderer, &rendererFeatures, path.c_str()));
  EXPECT_EQ(uiFeatures, c.featuresAfter);
  EXPECT_EQ(rendererFeatures, c.featuresAfter);
  EXPECT_EQ(ui.FixedData.wPrintHeadWidth, c.printHeadWidth);
  EXPECT_EQ(ui.FixedData.wDurchlassbreite, c.passageWidth);
  EXPECT_EQ(ui.FixedData.wMinPrintWidth, c.uiMinPrintWidth);
  // The renderer leaves the smallest print width as filled, so it still holds the fill pattern
  // 0xA5A5.
  EXPECT_EQ(renderer.FixedData.wMinPrintWidth, 0xA5A5);
  // With the one known difference copied over, memcmp demands every other byte, filled or
  // untouched, to be identical in both records.
  renderer.FixedData.wMinPrintWidth = ui.FixedData.wMinPrintWidth;
  EXPECT_EQ(std::memcmp(&renderer, &ui, sizeof(ui)), 0);
}

// Each width is dots ÷ dpi × 254 in 0.1 mm, rounded to the nearest, with 8 dots per byte of head
// width; for example 1280 ÷ 300 × 254 = 1083.7 gives 1084, and the smallest width adds 10 before
// rounding, 39.8 + 10 = 49.8 giving 50; an empty GPD yields the same numbers as the 160-byte,
// 300-dpi model.
INSTANTIATE_TEST_SUITE_P(
    Models, FixedDataTest,
    ::testing::Values(
        // 160 bytes at 300 dpi: 1280 dots = 1083.7 (0.1 mm); 1370 dots = 1159.9; smallest 47 dots
        // = 39.8 + 10.
        FixedDataCase{.name = "MonochromeModel",
                      .file = "gpd/XJ4T.GPD",
                      .featuresAfter = 0x16,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .uiMinPrintWidth = 50},
        // 208 bytes at 600 dpi: 704.4; x 0 falls back to 1370: 579.97; smallest 47 by default: 19.9
        // + 10.
        FixedDataCase{.name = "ColourPlanesModel",
                      .file = "gpd/XJ6C.GPD",
                      .featuresAfter = 0x1016,
                      .printHeadWidth = 704,
                      .passageWidth = 580,
                      .uiMinPrintWidth = 30},
        FixedDataCase{.name = "EmptyFileGivesDefaults",
                      .file = nullptr,
                      .featuresAfter = 0x16,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .uiMinPrintWidth = 50},
        // A smallest print width of its own: 94 dots = 79.6 + 10.
        FixedDataCase{.name = "OwnSmallestWidth",
                      .file = nullptr,
                      .featuresAfter = 0x16,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .uiMinPrintWidth = 90,
                      .text = "*MinSize: PAIR(94, 94)\r\n"},
        FixedDataCase{.name = "CataloguePlainLabelPrinter",
                      .file = "models/XJT400.GPD",
                      .featuresAfter = 0x16,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .uiMinPrintWidth = 50},
        // 104 bytes at 203 dpi: 832 dots = 1041.0 (0.1 mm); 880 dots = 1101.1; smallest 80 dots =
        // 100.1 + 10.
        FixedDataCase{.name = "CatalogueContinuousPrinter",
                      .file = "models/XJE200.GPD",
                      .featuresAfter = 0x16,
                      .printHeadWidth = 1041,
                      .passageWidth = 1101,
                      .uiMinPrintWidth = 110}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing file and a null path both make the renderer return false with the features and the
// record left as they were, shown by 0x16 and a master unit still holding the fill pattern.
TEST(RendererGpdTest, WithoutGpdTextNothingChanges) {
  XJ_DEVMODE record;
  std::memset(&record, 0xA5, sizeof(record));
  DWORD features = 0x16;
  EXPECT_FALSE(uni::GetFixedPrinterSettingsFromGPD(&record, &features, u"C:\\missing.gpd"));
  EXPECT_FALSE(uni::GetFixedPrinterSettingsFromGPD(&record, &features, nullptr));
  EXPECT_EQ(features, 0x16u);
  EXPECT_EQ(record.FixedData.wMasterUnit, 0xA5A5);
}

TEST(RendererGpdTest, TracesWithTheRenderersTag) {
  // Starts from a fresh simulated system, so the trace file and the GPD path resolve against a
  // known state.
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  const std::u16string path = xjtest::HostFileAsPlatformPath(DataFile("gpd/XJ4T.GPD"));
  ASSERT_TRUE(OpenDebugFile(u"C:\\gpd-dbg.txt"));
  // An empty path is refused and traced, giving the first expected line.
  EXPECT_EQ(uni::LoadGPDFile_new(u""), nullptr);
  // While heap allocation is made to fail, loading an existing file returns null and traces the
  // size of the block it asked for; 0 turns failing off again before later calls.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(uni::LoadGPDFile_new(path.c_str()), nullptr);
  FailHeapAllocationForTesting(0);
  WCHAR value[8];
  // Here the keyword is passed with its colon; the reader finds "3" and returns 1, and the trace
  // shows the value with the count in brackets.
  EXPECT_EQ(uni::GetAnyGPDValue("*DevNumOfPlanes: 3", "*DevNumOfPlanes:", value, 8), 1u);
  CloseDebugFile();
  // The block asked for is the file's size plus one; each line's final LF is dropped.
  const std::string blockSize =
      std::to_string(std::filesystem::file_size(DataFile("gpd/XJ4T.GPD")) + 1);
  // The three traced lines must appear together and in call order, each under the renderer's
  // "UNI(gpdUNI.cpp)" tag.
  const std::string expected =
      "\rERROR UNI(gpdUNI.cpp):  LoadGPDFile_new() ERROR pszGPDFile ist leer \r"
      "ERROR UNI(gpdUNI.cpp):  new CHAR[" +
      blockSize +
      "] failed\r"
      "UNI(gpdUNI.cpp):  GetAnyGPDValue() *DevNumOfPlanes: = 3 (1) \r";
  EXPECT_NE(xjtest::ReadPlatformFile(u"C:\\gpd-dbg.txt").find(expected), std::string::npos);
}

}  // namespace
