// The GPD reader: keyword values, number pairs, the printer's fixed data and the lookups of the
// model name and device fonts.
#include "settings/gpd/gpd_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"

namespace {

using xjsettest::DataFile;
using xjsettest::HeapBlock;
using xjsettest::ModelFile;
using xjsettest::PrinterTest;

// Value the outputs start with, so a case can tell an output the reader left alone from any value
// it might store, 0 included.
constexpr LONG kUntouched = -77;

// Turns a fixture under the test data folder into the path form the library under test accepts.
std::u16string FixturePath(const char* name) {
  return xjtest::HostFileAsPlatformPath(DataFile(name));
}

// The platform path of a new GPD file with the given text.
std::u16string WrittenGpdPath(const std::string& text) {
  // Written in binary mode so the text's bytes, CR LF pairs included, reach the file unchanged.
  const std::string file = xjtest::MakeTempDir("written") + "/WRITTEN.GPD";
  std::ofstream(file, std::ios::binary) << text;
  return xjtest::HostFileAsPlatformPath(file);
}

// A zero-length GPD, for the loader's empty-file case.
std::u16string EmptyGpdPath() { return WrittenGpdPath(""); }

// ---------------------------------------------------------------------------
// Keyword values

struct ValueCase {
  const char* name;
  const char* text;
  const char* keyword;
  // The count the reader must return: 1 when the keyword was found with a value, 0 otherwise.
  DWORD found;
  // Expected buffer contents afterwards; an empty view means only a terminator was written.
  std::u16string_view value;
};

class AnyValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(AnyValueTest, ReadsTheTextBehindTheFirstBlank) {
  const ValueCase& c = GetParam();
  WCHAR value[64];
  // Every character starts as the sentinel, so a terminator the reader fails to write makes the
  // comparison read past the value and fail.
  std::fill(std::begin(value), std::end(value), 0xbdbd);
  EXPECT_EQ(GetAnyGPDValue(c.text, c.keyword, value, 64), c.found);
  EXPECT_EQ(std::u16string_view(value), c.value);
}

// The keyword is matched as a prefix and case-sensitively, so "*MaxSize" finds "*MaxSize:", and
// the value starts behind the first blank after it. A value of the PAIR form ends at its closing
// bracket, which drops the trailing "*%" comment; other values end at the line feed, keeping a CR
// before it, or at the end of the text. A keyword with no blank behind it gives 0, while a blank
// directly before the line feed gives 1 and an empty value. The first occurrence wins, and bytes
// above 0x7F come out as the matching wide characters.
INSTANTIATE_TEST_SUITE_P(
    Values, AnyValueTest,
    ::testing::Values(ValueCase{.name = "PairEndsAtItsBracket",
                                .text = "*MaxSize: PAIR(1370, 14173) *% note\r\n",
                                .keyword = "*MaxSize",
                                .found = 1,
                                .value = u"PAIR(1370, 14173)"},
                      ValueCase{.name = "LineKeepsItsCarriageReturn",
                                .text = "*MaxPrintableWidth: 1248\r\n*X: 1\r\n",
                                .keyword = "*MaxPrintableWidth:",
                                .found = 1,
                                .value = u"1248\r"},
                      ValueCase{.name = "ValueAtTheEnd",
                                .text = "*DevNumOfPlanes: 3",
                                .keyword = "*DevNumOfPlanes:",
                                .found = 1,
                                .value = u"3"},
                      ValueCase{.name = "KeywordThenLineBreak",
                                .text = "*DevNumOfPlanes:\r\n*X: 1\r\n",
                                .keyword = "*DevNumOfPlanes:",
                                .found = 0,
                                .value = u""},
                      ValueCase{.name = "BlankThenLineBreakIsAnEmptyValue",
                                .text = "*DevNumOfPlanes: \n*X: 1\n",
                                .keyword = "*DevNumOfPlanes:",
                                .found = 1,
                                .value = u""},
                      ValueCase{.name = "KeywordAtTheEnd",
                                .text = "*A: 1\n*DevNumOfPlanes:",
                                .keyword = "*DevNumOfPlanes:",
                                .found = 0,
                                .value = u""},
                      ValueCase{.name = "KeywordMissing",
                                .text = "*A: 1\n",
                                .keyword = "*DevNumOfPlanes:",
                                .found = 0,
                                .value = u""},
                      ValueCase{.name = "CaseCounts",
                                .text = "*maxsize: PAIR(1, 2)\n",
                                .keyword = "*MaxSize",
                                .found = 0,
                                .value = u""},
                      ValueCase{.name = "FirstOccurrenceWins",
                                .text = "*ModelName: \"A\"\n*ModelName: \"B\"\n",
                                .keyword = "*ModelName:",
                                .found = 1,
                                .value = u"\"A\""},
                      ValueCase{.name = "AnsiText",
                                .text = "*ModelName: \"Gr\xfc\xdf"
                                        "e\"\n",
                                .keyword = "*ModelName:",
                                .found = 1,
                                .value = u"\"Grüße\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnyValueTest, CutsTheValueToTheBufferAndHandlesMissingArguments) {
  WCHAR value[8];
  std::fill(std::begin(value), std::end(value), 0xbdbd);
  // A size of 5 holds four characters and the terminator; value[5] keeps the sentinel, so nothing
  // is written past the given size.
  EXPECT_EQ(GetAnyGPDValue("*ModelName: \"Pell Quorvant\"", "*ModelName:", value, 5), 1u);
  EXPECT_EQ(std::u16string_view(value), u"\"Pel");
  EXPECT_EQ(value[5], 0xbdbd);

  // Without text the call returns 0, yet it still writes an empty string into the buffer.
  EXPECT_EQ(GetAnyGPDValue(nullptr, "*ModelName:", value, 8), 0u);
  EXPECT_EQ(value[0], 0);
  // With no buffer and a size of 0 the keyword is still reported as found.
  EXPECT_EQ(GetAnyGPDValue("*DevNumOfPlanes: 3", "*DevNumOfPlanes:", nullptr, 0), 1u);
  // A null keyword gives 0.
  EXPECT_EQ(GetAnyGPDValue("*DevNumOfPlanes: 3", nullptr, value, 8), 0u);
}

// ---------------------------------------------------------------------------
// Number pairs

struct PairCase {
  const char* name;
  const char* text;
  DWORD found;
  // Expected outputs; kUntouched means the reader must not write that output at all.
  LONG first;
  LONG second;
};

class BracketedPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(BracketedPairTest, ReadsBothNumbers) {
  const PairCase& c = GetParam();
  LONG x = kUntouched;
  LONG y = kUntouched;
  // With a null path the reader searches the text it is given and loads no file.
  EXPECT_EQ(GetGPDContentMaxSizePAIR(nullptr, &x, &y, c.text, "*MaxSize"), c.found);
  EXPECT_EQ(x, c.first);
  EXPECT_EQ(y, c.second);
}

// The numbers are read with or without a blank after the comma, and 0 is stored as it is. Each
// number takes six digits at most, so 1234567 gives 123456. A value without the PAIR bracket still
// counts as found but writes neither output, while a keyword with no value, or text holding only
// "*MinSize", returns 0.
INSTANTIATE_TEST_SUITE_P(Pairs, BracketedPairTest,
                         ::testing::Values(PairCase{.name = "Plain",
                                                    .text = "*MaxSize: PAIR(1370, 14173)\r\n",
                                                    .found = 1,
                                                    .first = 1370,
                                                    .second = 14173},
                                           PairCase{.name = "ZeroStaysZero",
                                                    .text = "*MaxSize: PAIR(0, 500)\r\n",
                                                    .found = 1,
                                                    .first = 0,
                                                    .second = 500},
                                           PairCase{.name = "CommaOnly",
                                                    .text = "*MaxSize: PAIR(1370,14173)\r\n",
                                                    .found = 1,
                                                    .first = 1370,
                                                    .second = 14173},
                                           PairCase{.name = "SixDigitsAtMost",
                                                    .text = "*MaxSize: PAIR(1234567, 12)\r\n",
                                                    .found = 1,
                                                    .first = 123456,
                                                    .second = 12},
                                           PairCase{.name = "NoBracket",
                                                    .text = "*MaxSize: 1370\r\n",
                                                    .found = 1,
                                                    .first = kUntouched,
                                                    .second = kUntouched},
                                           PairCase{.name = "NoValue",
                                                    .text = "*MaxSize:\r\n",
                                                    .found = 0,
                                                    .first = kUntouched,
                                                    .second = kUntouched},
                                           PairCase{.name = "Missing",
                                                    .text = "*MinSize: PAIR(47, 47)\r\n",
                                                    .found = 0,
                                                    .first = kUntouched,
                                                    .second = kUntouched}),
                         [](const auto& info) { return std::string(info.param.name); });

class QuotedPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(QuotedPairTest, ReadsHeadWidthAndResolution) {
  const PairCase& c = GetParam();
  LONG head = kUntouched;
  LONG master = kUntouched;
  // Reads the two numbers inside the quotes of the "*OEMCustomData" value into the head and master
  // outputs; the null path again means the given text is searched.
  EXPECT_EQ(GetGPDContentOEMCustomDataPAIR(nullptr, &head, &master, c.text), c.found);
  EXPECT_EQ(head, c.first);
  EXPECT_EQ(master, c.second);
}

// A blank, a semicolon, or both separate the two numbers; a value without quotes counts as found
// but writes neither output, as with the PAIR reader.
INSTANTIATE_TEST_SUITE_P(Pairs, QuotedPairTest,
                         ::testing::Values(PairCase{.name = "Blank",
                                                    .text = "*OEMCustomData: \"160 300\"\r\n",
                                                    .found = 1,
                                                    .first = 160,
                                                    .second = 300},
                                           PairCase{.name = "Semicolon",
                                                    .text = "*OEMCustomData: \"160;300\"\r\n",
                                                    .found = 1,
                                                    .first = 160,
                                                    .second = 300},
                                           PairCase{.name = "BlanksAndSemicolon",
                                                    .text = "*OEMCustomData: \"160 ; 300\"\r\n",
                                                    .found = 1,
                                                    .first = 160,
                                                    .second = 300},
                                           PairCase{.name = "NoQuote",
                                                    .text = "*OEMCustomData: 160 300\r\n",
                                                    .found = 1,
                                                    .first = kUntouched,
                                                    .second = kUntouched}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PairFromFileTest, LoadsTheFileWhenNoTextIsGivenAndFreesIt) {
  // The count of heap blocks still held by the library before the calls; the final check proves
  // that each file text loaded here is freed again, also when the file is missing.
  const LONG heapBlocks = OutstandingHeapBlocksForTesting();
  LONG x = kUntouched;
  LONG y = kUntouched;
  // With a null text the reader loads the file at the path itself; the same function reads
  // "*MinSize" when that keyword is passed.
  EXPECT_EQ(
      GetGPDContentMaxSizePAIR(FixturePath("gpd/XJ4T.GPD").c_str(), &x, &y, nullptr, "*MinSize"),
      1u);
  EXPECT_EQ(x, 47);
  EXPECT_EQ(y, 47);
  // File form of the quoted-pair reader; the colour-planes fixture holds 208 and 600.
  EXPECT_EQ(GetGPDContentOEMCustomData(FixturePath("gpd/XJ6C.GPD").c_str(), &x, &y), 1u);
  EXPECT_EQ(x, 208);
  EXPECT_EQ(y, 600);
  x = y = kUntouched;
  // A missing file returns 0 and leaves both outputs as they were.
  EXPECT_EQ(GetGPDContentOEMCustomData(u"C:\\missing.gpd", &x, &y), 0u);
  EXPECT_EQ(x, kUntouched);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocks);
}

// ---------------------------------------------------------------------------
// Loading

TEST(LoadGpdTest, ReadsTheWholeFileAsText) {
  // HeapBlock owns the returned buffer and frees it when the test ends; the text must equal the
  // file's bytes exactly.
  const HeapBlock<CHAR> text(LoadGPDFile_new(FixturePath("gpd/XJ4T.GPD").c_str()));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::string(text.get()), xjtest::ReadHostFile(DataFile("gpd/XJ4T.GPD")));
}

TEST(LoadGpdTest, RefusesMissingPathsAndFilesAndReadsAnEmptyFile) {
  // A null path, an empty path and a missing file each give null.
  EXPECT_EQ(LoadGPDFile_new(nullptr), nullptr);
  EXPECT_EQ(LoadGPDFile_new(u""), nullptr);
  EXPECT_EQ(LoadGPDFile_new(u"C:\\missing.gpd"), nullptr);
  // An empty file still gives a buffer, holding only the terminator.
  const HeapBlock<CHAR> text(LoadGPDFile_new(EmptyGpdPath().c_str()));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text.get()[0], 0);
  // Makes the loader's allocation fail, so it returns null; 0 switches the failure off again at
  // once so the rest of the process allocates normally.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(LoadGPDFile_new(FixturePath("gpd/XJ4T.GPD").c_str()), nullptr);
  FailHeapAllocationForTesting(0);
}

TEST(LoadGpdTest, TracesAnEmptyPathAndAFailedAllocation) {
  // Starts from a new simulated system, so the trace file holds only the lines written by this
  // test.
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  const std::u16string path = FixturePath("gpd/XJ4T.GPD");
  // Trace lines go to this file between OpenDlgDebugFile and CloseDebugFile; the empty path and
  // the failed allocation each add one error line.
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\gpd-dlg-dbg.txt"));
  EXPECT_EQ(LoadGPDFile_new(u""), nullptr);
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(LoadGPDFile_new(path.c_str()), nullptr);
  FailHeapAllocationForTesting(0);
  CloseDebugFile();
  // The block asked for is the file's size plus one; each line's final LF is dropped.
  const std::string blockSize =
      std::to_string(std::filesystem::file_size(DataFile("gpd/XJ4T.GPD")) + 1);
  const std::string expected =
      "xjdrvlib:  OpenDlgDebugFile() Datei C:\\gpd-dlg-dbg.txt ge\xf6"
      "ffnet \r"
      "ERROR UI(gpdUI.cpp):  LoadGPDFile_new() ERROR pszGPDFile ist leer \r"
      "ERROR UI(gpdUI.cpp):  new CHAR[" +
      blockSize +
      "] failed\r"
      "xjdrvlib:  CloseDebugFile()";
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\gpd-dlg-dbg.txt");
  // Only the first expected.size() bytes are compared, so anything written to the file after the
  // close line does not matter.
  EXPECT_EQ(trace.substr(0, expected.size()), expected);
}

// ---------------------------------------------------------------------------
// Fixed data

struct FixedDataCase {
  const char* name;
  const char* file;     // in tests/data/settings, "models/..." in data/models; null: the text below
  // Flags as returned; rows start from 0x16, and only the colour-planes file adds 0x1000.
  DWORD featuresAfter;  // from 0x16
  DWORD headWidthByte;
  WORD masterUnit;
  LONG maxSizeX;
  LONG maxSizeY;
  // 0xA5A5 means the reader left the field's fill, because the GPD has no positive
  // "*MaxPrintableWidth".
  WORD maxPrintableWidth;
  // The print head width and the passage width are in 0.1 mm, derived from dots at the master unit
  // and rounded.
  WORD printHeadWidth;
  WORD passageWidth;
  WORD minPrintWidth;
  // GPD text written to a new file, used only when file is null.
  const char* text = "";
};

std::u16string CaseGpdPath(const FixedDataCase& c) {
  // Picks the GPD for a row: a freshly written file when file is null, a model file when the name
  // starts with "models/", whose seven characters are stripped, and a test fixture otherwise.
  if (c.file == nullptr) return WrittenGpdPath(c.text);
  const std::string file = c.file;
  if (file.rfind("models/", 0) == 0)
    return xjtest::HostFileAsPlatformPath(ModelFile(file.substr(7)));
  return FixturePath(c.file);
}

class FixedDataTest : public ::testing::TestWithParam<FixedDataCase> {};

TEST_P(FixedDataTest, FillsTheFixedDataAndNothingElse) {
  const FixedDataCase& c = GetParam();
  XJ_DEVMODE record;
  // Every byte starts as 0xA5 so the checks can find each byte the reader writes and each one it
  // leaves.
  std::memset(&record, 0xA5, sizeof(record));
  DWORD features = 0x16;
  const std::u16string path = CaseGpdPath(c);
  ASSERT_TRUE(GetFixedPrinterSettingsFromGPD(&record, &features, path.c_str()));
  EXPECT_EQ(features, c.featuresAfter);
  const FIXED_PRINTER_DATA& fixed = record.FixedData;
  EXPECT_EQ(fixed.dwHeadWidthByte, c.headWidthByte);
  EXPECT_EQ(fixed.wMasterUnit, c.masterUnit);
  EXPECT_EQ(fixed.lMaxSizeX, c.maxSizeX);
  EXPECT_EQ(fixed.lMaxSizeY, c.maxSizeY);
  EXPECT_EQ(fixed.wMaxPrintableWidth, c.maxPrintableWidth);
  EXPECT_EQ(fixed.wPrintHeadWidth, c.printHeadWidth);
  EXPECT_EQ(fixed.wDurchlassbreite, c.passageWidth);
  EXPECT_EQ(fixed.wMinPrintWidth, c.minPrintWidth);
  // The quality flag, the mask and the rest of the record stay as they were.
  EXPECT_EQ(fixed.bQuality, 0xA5A5A5A5u);
  EXPECT_EQ(fixed.dwDocFeatures, 0xA5A5A5A5u);
  // Resets the copy's fixed data to the fill and compares it with a record that is nothing but
  // fill, so any byte written outside FixedData fails the test.
  XJ_DEVMODE rest = record;
  std::memset(&rest.FixedData, 0xA5, sizeof(rest.FixedData));
  XJ_DEVMODE filled;
  std::memset(&filled, 0xA5, sizeof(filled));
  EXPECT_EQ(std::memcmp(&rest, &filled, sizeof(filled)), 0);
}

// A file with no keywords falls back to 160 head bytes, a master unit of 300, a maximum size of
// 1370 by 14173 and a smallest size of 47 dots, which gives the same widths as the monochrome
// model, 1084, 1160 and 50; the printable width is then not written. Values that are zero or
// negative, such as PAIR(-5, 0) or "0;-300", count as missing and give the same defaults, while
// the colour file's x of 0 falls back to 1370 but keeps its y of 500.
INSTANTIATE_TEST_SUITE_P(
    Models, FixedDataTest,
    ::testing::Values(
        // 160 bytes at 300 dpi: 1280 dots = 1083.7 (0.1 mm); 1370 dots = 1159.9; smallest 47 dots
        // = 39.8 + 10.
        FixedDataCase{.name = "MonochromeModel",
                      .file = "gpd/XJ4T.GPD",
                      .featuresAfter = 0x16,
                      .headWidthByte = 160,
                      .masterUnit = 300,
                      .maxSizeX = 1370,
                      .maxSizeY = 14173,
                      .maxPrintableWidth = 1248,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .minPrintWidth = 50},
        // 208 bytes at 600 dpi: 704.4; x 0 falls back to 1370: 579.97; smallest 47 by default: 19.9
        // + 10.
        FixedDataCase{.name = "ColourPlanesModel",
                      .file = "gpd/XJ6C.GPD",
                      .featuresAfter = 0x1016,
                      .headWidthByte = 208,
                      .masterUnit = 600,
                      .maxSizeX = 1370,
                      .maxSizeY = 500,
                      .maxPrintableWidth = 0xA5A5,
                      .printHeadWidth = 704,
                      .passageWidth = 580,
                      .minPrintWidth = 30},
        FixedDataCase{.name = "EmptyFileGivesDefaults",
                      .file = nullptr,
                      .featuresAfter = 0x16,
                      .headWidthByte = 160,
                      .masterUnit = 300,
                      .maxSizeX = 1370,
                      .maxSizeY = 14173,
                      .maxPrintableWidth = 0xA5A5,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .minPrintWidth = 50},
        FixedDataCase{
            .name = "ValuesNotAbove0GiveDefaults",
            .file = nullptr,
            .featuresAfter = 0x16,
            .headWidthByte = 160,
            .masterUnit = 300,
            .maxSizeX = 1370,
            .maxSizeY = 14173,
            .maxPrintableWidth = 0xA5A5,
            .printHeadWidth = 1084,
            .passageWidth = 1160,
            .minPrintWidth = 50,
            .text =
                "*MaxPrintableWidth: 0\r\n*OEMCustomData: \"0;-300\"\r\n*MaxSize: PAIR(-5, 0)\r\n"
                "*MinSize: PAIR(0, 0)\r\n"},
        FixedDataCase{.name = "CataloguePlainLabelPrinter",
                      .file = "models/XJT400.GPD",
                      .featuresAfter = 0x16,
                      .headWidthByte = 160,
                      .masterUnit = 300,
                      .maxSizeX = 1370,
                      .maxSizeY = 14173,
                      .maxPrintableWidth = 1248,
                      .printHeadWidth = 1084,
                      .passageWidth = 1160,
                      .minPrintWidth = 50},
        // 104 bytes at 203 dpi: 832 dots = 1041.0 (0.1 mm); 880 dots = 1101.1; smallest 80 dots =
        // 100.1 + 10.
        FixedDataCase{.name = "CatalogueContinuousPrinter",
                      .file = "models/XJE200.GPD",
                      .featuresAfter = 0x16,
                      .headWidthByte = 104,
                      .masterUnit = 203,
                      .maxSizeX = 880,
                      .maxSizeY = 9590,
                      .maxPrintableWidth = 832,
                      .printHeadWidth = 1041,
                      .passageWidth = 1101,
                      .minPrintWidth = 110}),
    [](const auto& info) { return std::string(info.param.name); });

// Without readable GPD text the call returns FALSE and changes neither the flags nor the record; a
// null record gives FALSE even for a readable file.
TEST(FixedDataTest, WithoutGpdTextNothingChanges) {
  XJ_DEVMODE record;
  std::memset(&record, 0xA5, sizeof(record));
  DWORD features = 0x16;
  EXPECT_FALSE(GetFixedPrinterSettingsFromGPD(&record, &features, u"C:\\missing.gpd"));
  EXPECT_FALSE(GetFixedPrinterSettingsFromGPD(&record, &features, nullptr));
  EXPECT_EQ(features, 0x16u);
  EXPECT_EQ(record.FixedData.wMasterUnit, 0xA5A5);
  EXPECT_FALSE(
      GetFixedPrinterSettingsFromGPD(nullptr, &features, FixturePath("gpd/XJ4T.GPD").c_str()));
}

// ---------------------------------------------------------------------------
// Lookups

struct ModelNameCase {
  const char* name;
  const char* text;
  // Expected result, TRUE only when a quoted name was found on the keyword's line.
  BOOL found;
  // Expected buffer contents: the text between the quotes, without them.
  std::u16string_view model;
};

class ModelNameTest : public ::testing::TestWithParam<ModelNameCase> {};

TEST_P(ModelNameTest, TakesTheTextBetweenTheQuotes) {
  const ModelNameCase& c = GetParam();
  WCHAR name[32];
  std::fill(std::begin(name), std::end(name), 0xbdbd);
  EXPECT_EQ(GetGpdModelName(c.text, "*ModelName:", name, 32), c.found);
  EXPECT_EQ(std::u16string_view(name), c.model);
}

// Both quotes must stand on the keyword's line: a quote only on a later line, a closing quote
// missing before the line break, or text ending inside the quotes gives FALSE and an empty buffer.
// Bytes above 0x7F come out as the matching wide characters.
INSTANTIATE_TEST_SUITE_P(Texts, ModelNameTest,
                         ::testing::Values(ModelNameCase{.name = "Quoted",
                                                         .text = "*ModelName: \"XJ 4T\"\r\n",
                                                         .found = TRUE,
                                                         .model = u"XJ 4T"},
                                           ModelNameCase{.name = "AnsiText",
                                                         .text = "*ModelName: \"XJ M\xe4rz\"\r\n",
                                                         .found = TRUE,
                                                         .model = u"XJ März"},
                                           ModelNameCase{.name = "NoOpeningQuoteOnTheLine",
                                                         .text = "*ModelName: XJ\r\n\"Other\"",
                                                         .found = FALSE,
                                                         .model = u""},
                                           ModelNameCase{.name = "NoClosingQuoteOnTheLine",
                                                         .text = "*ModelName: \"XJ 4T\r\n\"",
                                                         .found = FALSE,
                                                         .model = u""},
                                           ModelNameCase{.name = "TextEndsInside",
                                                         .text = "*ModelName: \"XJ",
                                                         .found = FALSE,
                                                         .model = u""},
                                           ModelNameCase{.name = "Missing",
                                                         .text = "*GPDFileName: \"XJ4T.GPD\"",
                                                         .found = FALSE,
                                                         .model = u""}),
                         [](const auto& info) { return std::string(info.param.name); });

class GpdLookupTest : public PrinterTest {
 protected:
  // A printer whose driver's only file is a GPD with the given text.
  void InstallPrinterWithGpd(const std::string& printer, const std::string& gpdText) {
    // Each printer gets its own temporary folder, and the GPD is named after the printer, which
    // also serves as the driver's name.
    const std::string file =
        xjtest::MakeTempDir(("gpd-" + printer).c_str()) + "/" + printer + ".GPD";
    std::ofstream(file, std::ios::binary) << gpdText;
    InstallPrinter(printer, printer, {file});
  }
};

TEST_F(GpdLookupTest, ModelNameAndDeviceFontsOfThePrintersGpd) {
  InstallPrinter("XJ 4T", "XJ 4T", {DataFile("gpd/XJ4T.GPD")});
  InstallPrinter("XJ 6C", "XJ 6C", {DataFile("gpd/XJ6C.GPD")});
  InstallPrinterWithGpd("XJPLAIN", "*ModelName: \"XJ Plain\"\r\n");
  WCHAR name[64] = {};
  // The expected name is the one in the fixture GPD's "*ModelName", not the printer's name.
  EXPECT_TRUE(GetModelNameFromGPD(Open(u"XJ 4T"), name, 64));
  EXPECT_EQ(std::u16string_view(name), u"Pell Quorvant XJ 4T");

  // Starts at -1, neither TRUE nor FALSE, so each check below proves the call wrote the flag.
  BOOL found = -1;
  // LIST(1,2,5,7)
  EXPECT_EQ(GetGpdDeviceFonts(Open(u"XJ 4T"), &found), 0x113u);
  EXPECT_TRUE(found);
  // LIST(10,12) holds "(1" too.
  EXPECT_EQ(GetGpdDeviceFonts(Open(u"XJ 6C"), &found), 0x1u | 0x800u | 0x2000u);
  EXPECT_TRUE(found);
  // A GPD without a device-font list gives no fonts and sets found to FALSE.
  EXPECT_EQ(GetGpdDeviceFonts(Open(u"XJPLAIN"), &found), 0u);
  EXPECT_FALSE(found);
}

TEST_F(GpdLookupTest, AnyValueFromFileFillsTheGivenSizeAtMost) {
  const std::string file = xjtest::MakeTempDir("long") + "/LONG.GPD";
  // The comment value is made long enough that the read value is cut to the buffer size given, not
  // ended by the line.
  std::ofstream(file, std::ios::binary)
      << "*Comment: " << std::string(150, 'x') << "\r\n*DevNumOfPlanes: 3\r\n";
  const std::u16string path = xjtest::HostFileAsPlatformPath(file);
  // Ten characters past kGpdValueChars keep the sentinel, so a write past the given size would
  // show.
  WCHAR value[kGpdValueChars + 10];
  std::fill(std::begin(value), std::end(value), 0xbdbd);
  EXPECT_EQ(GetAnyGPDValueFromFile(path.c_str(), "*Comment:", value, kGpdValueChars), 1u);
  // The size given holds kGpdValueChars - 1 characters plus the terminator.
  EXPECT_EQ(std::u16string_view(value), std::u16string(kGpdValueChars - 1, u'x'));
  EXPECT_EQ(value[kGpdValueChars], 0xbdbd);
  std::fill(std::begin(value), std::end(value), 0xbdbd);
  // A smaller size is obeyed as well: 8 gives seven characters and the terminator, with value[8]
  // untouched.
  EXPECT_EQ(GetAnyGPDValueFromFile(path.c_str(), "*Comment:", value, 8), 1u);
  EXPECT_EQ(std::u16string_view(value), u"xxxxxxx");
  EXPECT_EQ(value[8], 0xbdbd);
  EXPECT_EQ(GetAnyGPDValueFromFile(path.c_str(), "*DevNumOfPlanes:", value, kGpdValueChars), 1u);
  // The file is read in binary form, so the line's CR stays part of the value.
  EXPECT_EQ(std::u16string_view(value), u"3\r");
  EXPECT_EQ(GetAnyGPDValueFromFile(u"C:\\missing.gpd", "*DevNumOfPlanes:", value, kGpdValueChars),
            0u);
  // A missing file returns 0 and leaves an empty string in the buffer.
  EXPECT_EQ(value[0], 0);
}

}  // namespace
