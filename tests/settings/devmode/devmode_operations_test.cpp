// The DevMode requests of the user-interface plug-in: size, defaults, conversion with its cache,
// the merge's paper and colour rules, the form lookups by size and the public DEVMODE's dump.
#include "settings/devmode/devmode_operations.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "devmode_request_cases.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"
#include "stored_devmode_fixture.h"

namespace {

using xjsettest::BufferRequest;
using xjsettest::Bytes;
using xjsettest::DevModeBufferCase;
using xjsettest::DevModeConvertCase;
using xjsettest::DevModeDefaultCase;
using xjsettest::kLabelPrinter;
using xjsettest::kLabelPrinterW;
using xjsettest::LabelRecord;
using xjsettest::RecordBytes;
using xjsettest::SetOldHeader;
using xjsettest::StoredDevmodeTest;
using xjsettest::WholeDevmode;

// Sentinel written into a field or the last error before a call, so that a later equality check
// proves the call left it alone.
constexpr DWORD kUntouched = 0xdeadbeef;
// Every output buffer starts filled with this byte; any byte still equal to it afterwards was not
// written by the request.
constexpr BYTE kFill = xjsettest::kBufferFill;

// Base fixture for the request tests. It empties the conversion cache before and after each test,
// so a record cached for a handle in one test cannot answer a conversion in the next.
class DevModeRequestTest : public StoredDevmodeTest {
 protected:
  // The base setup runs first, so the stored-record state exists before the cache is emptied.
  void SetUp() override {
    StoredDevmodeTest::SetUp();
    EmptyConvertOEMDevmodeCache();
  }
  // Teardown runs in the reverse order of SetUp: the cache is emptied before the base fixture
  // tears down.
  void TearDown() override {
    EmptyConvertOEMDevmodeCache();
    StoredDevmodeTest::TearDown();
  }
};

// ---------------------------------------------------------------------------
// Arguments, size and buffers

TEST(DevModeArgumentsTest, NullBlockOrUnknownModeFailsWithInvalidParameter) {
  // The block is zeroed, and its size field gets the sentinel so the final check can show that no
  // failing call wrote a size.
  OEMDMPARAM param{};
  param.cbBufSize = kUntouched;
  // Modes 0 and 5 are unknown modes with a valid block; SIZE and MERGE get a null block. Each case
  // must fail with E_FAIL and set ERROR_INVALID_PARAMETER.
  const struct {
    DWORD mode;
    POEMDMPARAM block;
  } cases[] = {{0, &param}, {5, &param}, {OEMDM_SIZE, nullptr}, {OEMDM_MERGE, nullptr}};
  for (const auto& c : cases) {
    // Labels any failure with the mode of the case that produced it.
    SCOPED_TRACE(c.mode);
    // Resetting the last error on each pass means the check below can only succeed if this call
    // set it.
    SetLastError(kUntouched);
    EXPECT_EQ(hrOEMDevMode(c.mode, c.block), E_FAIL);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // Checked after all four cases, including the two unknown modes that received the block: a
  // failure writes nothing into it.
  EXPECT_EQ(param.cbBufSize, kUntouched);
}

// A SIZE request answers 2216 for all four combinations of a null or present public input and
// output. Their dmDriverExtra values of 3000 and 5000 do not affect the answer, and success leaves
// the last error untouched.
TEST(DevModeSizeTest, AnswersTheRecordsSizeWhateverThePublicDevmodesCarry) {
  DEVMODEW publicIn{};
  publicIn.dmSize = sizeof(DEVMODEW);
  publicIn.dmDriverExtra = 3000;
  DEVMODEW publicOut = publicIn;
  publicOut.dmDriverExtra = 5000;
  // Four combinations: null and non-null input, each crossed with null and non-null output.
  for (PDEVMODEW in : {static_cast<PDEVMODEW>(nullptr), &publicIn}) {
    for (PDEVMODEW out : {static_cast<PDEVMODEW>(nullptr), &publicOut}) {
      OEMDMPARAM param{};
      param.pPublicDMIn = in;
      param.pPublicDMOut = out;
      param.cbBufSize = kUntouched;
      SetLastError(kUntouched);
      EXPECT_EQ(hrOEMDevMode(OEMDM_SIZE, &param), S_OK);
      // The same 2216 marks where the record ends in the buffer test below.
      EXPECT_EQ(param.cbBufSize, 2216u);
      EXPECT_EQ(GetLastError(), kUntouched);
    }
  }
}

// Each DevModeBufferCase supplies a mode, a buffer size, the expected result, the reported size,
// the expected last error and a name for the test.
class DevModeBufferTest : public DevModeRequestTest,
                          public ::testing::WithParamInterface<DevModeBufferCase> {};

// Runs one request against an output buffer of the case's size. A failing request must report its
// size, set the last error and leave every byte as it was. A succeeding one must write exactly the
// record and leave the rest of the buffer at the fill byte.
TEST_P(DevModeBufferTest, WritesNothingIntoABufferThatCannotHoldTheRecordAndNothingPastIt) {
  const DevModeBufferCase& c = GetParam();
  // LabelRecord takes a length, a width and a marker. The marker lands in applicator_dwRollTime,
  // as the cache test below shows.
  const XJ_DEVMODE stored = LabelRecord(600, 1000, 1);
  StoreRecord(stored);
  // The stored settings get priority 1 and form size id 256. With priority 1, a merge takes the
  // stored record.
  StoreFtkn(1, 256);
  BufferRequest request(Open(kLabelPrinterW), c.cbBufSize);
  SetLastError(kUntouched);
  EXPECT_EQ(hrOEMDevMode(c.mode, &request.param), c.result);
  // The size is reported back whether or not the request succeeded.
  EXPECT_EQ(request.param.cbBufSize, c.reportedSize);
  if (c.result != S_OK) {
    EXPECT_EQ(GetLastError(), c.lastError);
    // The buffer is compared with its copy from before the call, so one stray write on failure
    // shows up.
    EXPECT_EQ(xjtest::HexDump(request.output), xjtest::HexDump(request.before));
    return;
  }
  // Every request that writes leaves the current header and nothing behind the record.
  EXPECT_EQ(xjtest::HexDump(request.Header()), "a8 08 00 00 58 4a 44 4d 51 02 00 00");
  // Everything from offset 2216 to the buffer's end must still be fill: the request writes the
  // record's size and no more.
  EXPECT_EQ(xjtest::HexDump(request.BehindTheRecord()),
            xjtest::HexDump(std::vector<BYTE>(request.output.size() - 2216, kFill)));
  const auto* record = reinterpret_cast<const XJ_DEVMODE*>(request.output.data());
  if (c.mode == OEMDM_DEFAULT) {
    // Defaults set the flags to 0x400.
    EXPECT_EQ(record->dwFlags, 0x400u);
  }
  if (c.mode == OEMDM_CONVERT) {
    // A conversion does not produce the defaults' flags; with this buffer the field reads
    // 0xbdbdbdbd.
    EXPECT_EQ(record->dwFlags, 0xbdbdbdbdu);
  }
  if (c.mode == OEMDM_MERGE) {
    // With priority 1 stored, the merged record equals the stored one byte for byte.
    EXPECT_EQ(xjtest::HexDump(request.Record()), xjtest::HexDump(RecordBytes(stored)));
  }
}

// Each instance is named after its case so a failure points at the case.
INSTANTIATE_TEST_SUITE_P(Sizes, DevModeBufferTest,
                         ::testing::ValuesIn(xjsettest::kDevModeBufferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Defaults

class DevModeDefaultTest : public DevModeRequestTest,
                           public ::testing::WithParamInterface<DevModeDefaultCase> {};

// Installs a printer whose model file is given by the case, then asks for defaults into a buffer
// of exactly one record. Label type, gap, ribbon and document features follow the model. Every
// model gets a paper length of 600 and a width of 1000.
TEST_P(DevModeDefaultTest, FollowTheModelsDocumentFeatures) {
  const DevModeDefaultCase& c = GetParam();
  InstallPrinter("Model printer", c.driver, {xjsettest::ModelFile(c.gpd)});
  // The buffer holds exactly one record, filled so that unwritten fields stay recognisable.
  std::vector<BYTE> output(sizeof(XJ_DEVMODE), kFill);
  // The request has no private input; only the output pointer is set.
  OEMDMPARAM param = xjsettest::RequestBlock(Open(u"Model printer"), nullptr, output.data());
  EXPECT_EQ(hrOEMDevMode(OEMDM_DEFAULT, &param), S_OK);
  const auto* record = reinterpret_cast<const XJ_DEVMODE*>(output.data());
  EXPECT_EQ(record->dwLabelType, c.labelType);
  EXPECT_EQ(record->dwGap, c.gap);
  EXPECT_EQ(record->wFarbband, c.ribbon);
  EXPECT_EQ(record->FixedData.dwDocFeatures, c.docFeatures);
  EXPECT_EQ(record->dmPaperLength, 600);
  EXPECT_EQ(record->dmPaperWidth, 1000);
  // The integrity string is never written by the defaults.
  EXPECT_EQ(xjtest::HexDump(Bytes(record->szPassword, sizeof(record->szPassword))),
            xjtest::HexDump(std::vector<BYTE>(12, kFill)));
}

INSTANTIATE_TEST_SUITE_P(Models, DevModeDefaultTest,
                         ::testing::ValuesIn(xjsettest::kDevModeDefaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Each private part a request needs is withheld in turn. DEFAULT without an output fails, and
// MERGE fails with only the output and again with only the input. CONVERT with only the input
// succeeds, and a direct conversion with a null input returns FALSE. The failures must appear as
// lines in the debug trace.
TEST_F(DevModeRequestTest, MissingPrivatePartsFailWithTheirTraceLines) {
  // The trace file is opened before the calls, so their error lines are written into it.
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\request-dlg-dbg.txt"));
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  OEMDMPARAM param = xjsettest::RequestBlock(Open(kLabelPrinterW), nullptr, nullptr);
  // Both private pointers are still null here.
  EXPECT_EQ(hrOEMDevMode(OEMDM_DEFAULT, &param), E_FAIL);
  // MERGE with an output but no input.
  param.pOEMDMOut = &record;
  EXPECT_EQ(hrOEMDevMode(OEMDM_MERGE, &param), E_FAIL);
  // The parts swap: input present, output null.
  param.pOEMDMIn = &record;
  param.pOEMDMOut = nullptr;
  EXPECT_EQ(hrOEMDevMode(OEMDM_MERGE, &param), E_FAIL);
  // Conversion without both parts converts nothing and succeeds.
  EXPECT_EQ(hrOEMDevMode(OEMDM_CONVERT, &param), S_OK);
  // A direct call with a null input returns FALSE and writes the "invalid parameters" line checked
  // below.
  EXPECT_FALSE(ConvertOEMDevmode(param.hPrinter, nullptr, &record, 1));
  CloseDebugFile();
  // The file is read back only after it has been closed.
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\request-dlg-dbg.txt");
  // Each expected line is searched for as a substring; the carriage returns around it are part of
  // what is written.
  for (const char* line :
       {"\rERROR UI(devmodeUI.cpp):  hrOEMDevMode(OEMDM_DEFAULT) pOEMDevOut ERROR.\r",
        "\rERROR UI(devmodeUI.cpp):  hrOEMDevMode(OEMDM_MERGE) ERROR.\r",
        "\rERROR UI(devmodeUI.cpp):  ConvertOEMDevmode() invalid parameters.\r"}) {
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  }
  // The record was handed in as output and input to the failing calls, yet it must still equal a
  // fresh record built the same way.
  EXPECT_EQ(xjtest::HexDump(RecordBytes(record)),
            xjtest::HexDump(RecordBytes(LabelRecord(600, 1000, 1))));
}

// ---------------------------------------------------------------------------
// Conversion and its cache

class ConvertTest : public DevModeRequestTest,
                    public ::testing::WithParamInterface<DevModeConvertCase> {};

// Whether a record is stored, the input's signature and the priority all come from the case. The
// conversion must return TRUE in every case. The output must equal what ConvertedRecord derives
// from the output as it was before the call, the stored record and the case's user-interface
// bytes.
TEST_P(ConvertTest, TakesTheStoredRecordOnlyWithAPriorityAndMatchingSignatures) {
  const DevModeConvertCase& c = GetParam();
  const XJ_DEVMODE stored = LabelRecord(600, 1000, 1);
  if (c.stored) StoreRecord(stored);
  XJ_DEVMODE input = xjsettest::ConvertInput(c);
  XJ_DEVMODE output = LabelRecord(300, 500, 3);
  // The output gets the old header before the copy is taken, so the expected record is derived
  // from exactly what the call received.
  SetOldHeader(output);
  const XJ_DEVMODE before = output;

  EXPECT_TRUE(ConvertOEMDevmode(Open(kLabelPrinterW), &input, &output, c.priority));
  EXPECT_EQ(xjtest::HexDump(RecordBytes(output)),
            xjtest::HexDump(xjsettest::ConvertedRecord(before, stored, c.uiBytes)));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertTest, ::testing::ValuesIn(xjsettest::kDevModeConvertCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Through the request entry point, a conversion keeps the output's own settings (marker 3) rather
// than the stored record (marker 1). Since the expectation is a fresh LabelRecord, the old header
// set below must also be replaced.
TEST_F(DevModeRequestTest, ConvertRequestKeepsTheOutputsSettings) {
  StoreRecord(LabelRecord(600, 1000, 1));
  XJ_DEVMODE input = LabelRecord(400, 400, 2);
  XJ_DEVMODE output = LabelRecord(300, 500, 3);
  SetOldHeader(output);
  OEMDMPARAM param = xjsettest::RequestBlock(Open(kLabelPrinterW), &input, &output);
  EXPECT_EQ(hrOEMDevMode(OEMDM_CONVERT, &param), S_OK);
  EXPECT_EQ(xjtest::HexDump(RecordBytes(output)),
            xjtest::HexDump(RecordBytes(LabelRecord(300, 500, 3))));
}

// Traces the cache with priority 1 conversions, reading each result's marker. With nothing stored,
// the output keeps 3. Storing 10 makes the first handle read 10, and it keeps getting 10 after 11
// is stored. The second handle then reads 11 and keeps it after 12 is stored. Only emptying the
// cache lets it read 12.
TEST_F(DevModeRequestTest, CacheServesTheSameHandleUntilEmptiedAndReadsForAnotherOne) {
  const HANDLE first = Open(kLabelPrinterW);
  const HANDLE second = Open(kLabelPrinterW);
  XJ_DEVMODE input = LabelRecord(400, 400, 2);
  // Each call starts from a fresh output with marker 3, so a result of 3 means no stored record
  // was used.
  const auto converted = [&](HANDLE printer) {
    XJ_DEVMODE output = LabelRecord(300, 500, 3);
    EXPECT_TRUE(ConvertOEMDevmode(printer, &input, &output, 1));
    return output.applicator_dwRollTime;  // the marker of the record received
  };

  // A failed read leaves the cache empty.
  EXPECT_EQ(converted(first), 3u);
  // From here the first handle's read succeeds and is cached.
  StoreRecord(LabelRecord(600, 1000, 10));
  EXPECT_EQ(converted(first), 10u);
  StoreRecord(LabelRecord(600, 1000, 11));
  // Still 10: the cached record answers for the same handle even though the stored record changed.
  EXPECT_EQ(converted(first), 10u);
  // A different handle from the same printer is not served by the first handle's entry and reads
  // the current record.
  EXPECT_EQ(converted(second), 11u);
  StoreRecord(LabelRecord(600, 1000, 12));
  EXPECT_EQ(converted(second), 11u);
  EmptyConvertOEMDevmodeCache();
  // After emptying, the same handle reads the record stored last.
  EXPECT_EQ(converted(second), 12u);
  // A null handle is never cached.
  EXPECT_EQ(converted(nullptr), 3u);
}

// ---------------------------------------------------------------------------
// Merge: the public paper fields by the stored priority

struct Paper {
  // The public paper size code; 256 is the user-defined size that the cases below compare with
  // form ids.
  SHORT paperSize;
  // Paper length and width in tenths of a millimetre, as the public DEVMODE keeps them: A4 is 2970
  // by 2100.
  SHORT length;
  SHORT width;
  SHORT orientation;
};

// One merge case: the stored priority and form size id, the stored label size, the public input
// and output papers, and the expected public paper, flags and scale plus the private paper size
// afterwards.
struct MergeCase {
  const char* name;
  // Passed to StoreFtkn as the stored priority; it selects which paper rule the merge applies.
  WORD priority;
  // The stored form size id. Several cases expect it as the resulting paper size when no form fits
  // or when the driver decides.
  WORD formSizeId;
  SHORT storedLength;  // the stored record's label size
  SHORT storedWidth;
  // When false, the request carries a null public input.
  bool withPublicIn;
  Paper in;
  Paper out;
  Paper expected;
  DWORD fields;  // the public output's dmFields afterwards (before: 0x10C)
  SHORT scale;   // before: 75
  // The private output's dmPaperSize afterwards; it starts as 77, so 77 means the merge left it
  // alone.
  DWORD privatePaperSize;
};

class MergePaperTest : public DevModeRequestTest,
                       public ::testing::WithParamInterface<MergeCase> {};

// Three forms are added and a record with the case's label size and orientation 2 is stored with
// the case's priority. A merge then runs with public papers built from the case. Afterwards the
// public paper, flags and scale, and the private paper size, are checked against the case.
TEST_P(MergePaperTest, FollowsTheStoredPriority) {
  const MergeCase& c = GetParam();
  // Forms 1 to 3; a form's size is in thousandths of a millimetre.
  AddForms({{"Filler A4", 210000, 297000},
            {"Label 100 x 60.1", 100000, 60100},
            {"Label 50 x 30", 50000, 30000}});
  // Orientation 2 differs from every public output's 1, so a case that copies the stored
  // orientation can be told apart.
  XJ_DEVMODE stored = LabelRecord(c.storedLength, c.storedWidth, 1);
  stored.dmOrientation = 2;
  StoreRecord(stored);
  StoreFtkn(c.priority, c.formSizeId);
  XJ_DEVMODE input = LabelRecord(400, 400, 2);
  XJ_DEVMODE output = LabelRecord(300, 500, 3);
  // 77 matches no form, so any value other than 77 afterwards was written by the merge.
  output.dmPaperSize = 77;
  const auto publicOf = [](const Paper& paper) {
    DEVMODEW devmode{};
    devmode.dmSize = sizeof(DEVMODEW);
    // DM_COPIES, DM_PAPERLENGTH and DM_PAPERWIDTH give 0x10C, the flags before the merge. Expected
    // values such as 0x11E add DM_PAPERSIZE (0x2) and DM_SCALE (0x10), and 0x102 drops the length
    // and width bits.
    devmode.dmFields = DM_COPIES | DM_PAPERLENGTH | DM_PAPERWIDTH;
    devmode.dmPaperSize = paper.paperSize;
    devmode.dmPaperLength = paper.length;
    devmode.dmPaperWidth = paper.width;
    devmode.dmOrientation = paper.orientation;
    // A scale of 75 shows whether the merge reset it to 100. Several cases expect 100 while
    // DM_SCALE stays clear.
    devmode.dmScale = 75;
    return devmode;
  };
  DEVMODEW publicIn = publicOf(c.in);
  DEVMODEW publicOut = publicOf(c.out);

  OEMDMPARAM param = xjsettest::RequestBlock(Open(kLabelPrinterW), &input, &output,
                                             c.withPublicIn ? &publicIn : nullptr, &publicOut);
  EXPECT_EQ(hrOEMDevMode(OEMDM_MERGE, &param), S_OK);
  EXPECT_EQ(publicOut.dmPaperSize, c.expected.paperSize);
  EXPECT_EQ(publicOut.dmPaperLength, c.expected.length);
  EXPECT_EQ(publicOut.dmPaperWidth, c.expected.width);
  EXPECT_EQ(publicOut.dmOrientation, c.expected.orientation);
  EXPECT_EQ(publicOut.dmFields, c.fields);
  EXPECT_EQ(publicOut.dmScale, c.scale);
  EXPECT_EQ(output.dmPaperSize, c.privatePaperSize);
  // A priority other than 0 makes the private part the stored record.
  EXPECT_EQ(output.applicator_dwRollTime, c.priority != 0 ? 1u : 3u);
}

// The public output used by the priority 1, 2 and 4 cases: paper size 9, 2970 by 2100, portrait.
constexpr Paper kA4Out{.paperSize = 9, .length = 2970, .width = 2100, .orientation = 1};

// Example, DriverDecides: priority 1 sets the public paper to form id 256, 600 by 1000, with the
// stored orientation 2. The flags gain DM_PAPERSIZE and DM_SCALE (0x11E), and the scale becomes
// 100. Example, OwnSizeGetsTheListsForm: priority 0 with an own size of 601 by 1000 matches form
// 2, "Label 100 x 60.1". Paper size becomes 2 and the length and width flags are cleared (0x102).
// The private paper size stays 77.
INSTANTIATE_TEST_SUITE_P(
    Priorities, MergePaperTest,
    ::testing::Values(
        // 1: the stored record decides.
        MergeCase{.name = "DriverDecides",
                  .priority = 1,
                  .formSizeId = 256,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {},
                  .out = kA4Out,
                  .expected = {.paperSize = 256, .length = 600, .width = 1000, .orientation = 2},
                  .fields = 0x11E,
                  .scale = 100,
                  .privatePaperSize = 256},
        // 2: the form that fits the stored size (100.0 x 60.1 mm within 0.2 mm of 1000 x 600).
        MergeCase{.name = "StoredSizeFindsItsForm",
                  .priority = 2,
                  .formSizeId = 256,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {},
                  .out = kA4Out,
                  .expected = {.paperSize = 2, .length = 2970, .width = 2100, .orientation = 1},
                  .fields = 0x11E,
                  .scale = 100,
                  .privatePaperSize = 2},
        MergeCase{.name = "StoredSizeWithoutForm",
                  .priority = 2,
                  .formSizeId = 256,
                  .storedLength = 450,
                  .storedWidth = 450,
                  .withPublicIn = true,
                  .in = {},
                  .out = kA4Out,
                  .expected = {.paperSize = 256, .length = 2970, .width = 2100, .orientation = 1},
                  .fields = 0x11E,
                  .scale = 100,
                  .privatePaperSize = 256},
        // 4: nothing changes.
        MergeCase{.name = "NothingChanges",
                  .priority = 4,
                  .formSizeId = 256,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {},
                  .out = kA4Out,
                  .expected = kA4Out,
                  .fields = 0x10C,
                  .scale = 75,
                  .privatePaperSize = 256},
        // Any other value: the application decides.
        MergeCase{.name = "OwnSizeWithoutLengthStays",
                  .priority = 0,
                  .formSizeId = 5,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {},
                  .out = {.paperSize = 300, .length = 0, .width = 1000, .orientation = 1},
                  .expected = {.paperSize = 300, .length = 0, .width = 1000, .orientation = 1},
                  .fields = 0x10C,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "OwnSizeGetsTheListsForm",
                  .priority = 0,
                  .formSizeId = 5,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {},
                  .out = {.paperSize = 300, .length = 601, .width = 1000, .orientation = 1},
                  .expected = {.paperSize = 2, .length = 601, .width = 1000, .orientation = 1},
                  .fields = 0x102,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "OwnSizeStaysUserDefined",
                  .priority = 0,
                  .formSizeId = 256,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {},
                  .out = {.paperSize = 300, .length = 601, .width = 1000, .orientation = 1},
                  .expected = {.paperSize = 256, .length = 601, .width = 1000, .orientation = 1},
                  .fields = 0x102,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "UserSizeTakesTheInputs",
                  .priority = 0,
                  .formSizeId = 5,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 256, .length = 601, .width = 1000, .orientation = 2},
                  .out = {.paperSize = 256, .length = 100, .width = 100, .orientation = 1},
                  .expected = {.paperSize = 256, .length = 601, .width = 1000, .orientation = 2},
                  .fields = 0x10F,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "NoPaperSize",
                  .priority = 0,
                  .formSizeId = 5,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 9, .length = 601, .width = 1000, .orientation = 2},
                  .out = {.paperSize = 0, .length = 100, .width = 100, .orientation = 1},
                  .expected = {.paperSize = 0, .length = 100, .width = 100, .orientation = 1},
                  .fields = 0x10C,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "SameSizesLookedUpForUserForms",
                  .priority = 0,
                  .formSizeId = 256,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 3, .length = 601, .width = 1000, .orientation = 1},
                  .out = {.paperSize = 3, .length = 601, .width = 1000, .orientation = 1},
                  .expected = {.paperSize = 2, .length = 601, .width = 1000, .orientation = 1},
                  .fields = 0x10E,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "SameSizesKeepTheForm",
                  .priority = 0,
                  .formSizeId = 7,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 3, .length = 601, .width = 1000, .orientation = 1},
                  .out = {.paperSize = 3, .length = 601, .width = 1000, .orientation = 1},
                  .expected = {.paperSize = 3, .length = 601, .width = 1000, .orientation = 1},
                  .fields = 0x10C,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "OtherFormLookedUpForUserForms",
                  .priority = 0,
                  .formSizeId = 256,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 9, .length = 601, .width = 1000, .orientation = 1},
                  .out = {.paperSize = 3, .length = 300, .width = 500, .orientation = 1},
                  .expected = {.paperSize = 2, .length = 300, .width = 500, .orientation = 1},
                  .fields = 0x10E,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "NewSizesTakeTheirForm",
                  .priority = 0,
                  .formSizeId = 7,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 3, .length = 601, .width = 1000, .orientation = 2},
                  .out = {.paperSize = 3, .length = 300, .width = 500, .orientation = 1},
                  .expected = {.paperSize = 2, .length = 601, .width = 1000, .orientation = 1},
                  .fields = 0x10E,
                  .scale = 100,
                  .privatePaperSize = 2},
        MergeCase{.name = "NewSizesWithoutForm",
                  .priority = 0,
                  .formSizeId = 7,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 3, .length = 450, .width = 450, .orientation = 2},
                  .out = {.paperSize = 3, .length = 300, .width = 500, .orientation = 1},
                  .expected = {.paperSize = 256, .length = 450, .width = 450, .orientation = 1},
                  .fields = 0x10E,
                  .scale = 100,
                  .privatePaperSize = 256},
        MergeCase{.name = "NewSizesOfTheSameForm",
                  .priority = 0,
                  .formSizeId = 7,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 2, .length = 601, .width = 1000, .orientation = 2},
                  .out = {.paperSize = 2, .length = 300, .width = 500, .orientation = 1},
                  .expected = {.paperSize = 2, .length = 300, .width = 500, .orientation = 1},
                  .fields = 0x10C,
                  .scale = 100,
                  .privatePaperSize = 77},
        MergeCase{.name = "PriorityThreeIsTheApplications",
                  .priority = 3,
                  .formSizeId = 5,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = true,
                  .in = {.paperSize = 256, .length = 601, .width = 1000, .orientation = 2},
                  .out = {.paperSize = 256, .length = 100, .width = 100, .orientation = 1},
                  .expected = {.paperSize = 256, .length = 601, .width = 1000, .orientation = 2},
                  .fields = 0x10F,
                  .scale = 100,
                  .privatePaperSize = 256},
        MergeCase{.name = "ApplicationsWithoutInput",
                  .priority = 0,
                  .formSizeId = 5,
                  .storedLength = 600,
                  .storedWidth = 1000,
                  .withPublicIn = false,
                  .in = {},
                  .out = {.paperSize = 256, .length = 100, .width = 100, .orientation = 1},
                  .expected = {.paperSize = 256, .length = 100, .width = 100, .orientation = 1},
                  .fields = 0x10C,
                  .scale = 75,
                  .privatePaperSize = 77}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Merge: the public colour

struct ColourCase {
  // Named colour case. The stored flag decides whether StoreFtkn is called at all. Features, mode,
  // ribbon and force are passed to it, and the public colour is expected afterwards.
  const char* name;
  bool stored;
  DWORD features;
  WORD mode;
  WORD ribbon;
  WORD force;
  // The colour starts at 7, neither DMCOLOR_MONOCHROME (1) nor DMCOLOR_COLOR (2), so an unchanged
  // 7 means the merge left it alone.
  SHORT colour;  // before: 7
};

class MergeColourTest : public DevModeRequestTest,
                        public ::testing::WithParamInterface<ColourCase> {};

// Priority 4 is stored, under which the paper rules change nothing, so only the colour rule acts
// on the public output. The merge writes dmColor but must leave dmFields as DM_ORIENTATION,
// without adding DM_COLOR.
TEST_P(MergeColourTest, FollowsTheStoredModeRibbonAndForceSwitch) {
  const ColourCase& c = GetParam();
  if (c.stored) StoreFtkn(4, 256, c.features, c.mode, c.ribbon, c.force);
  XJ_DEVMODE input = LabelRecord(400, 400, 2);
  XJ_DEVMODE output = LabelRecord(300, 500, 3);
  DEVMODEW publicOut{};
  publicOut.dmSize = sizeof(DEVMODEW);
  publicOut.dmFields = DM_ORIENTATION;
  publicOut.dmColor = 7;
  OEMDMPARAM param =
      xjsettest::RequestBlock(Open(kLabelPrinterW), &input, &output, nullptr, &publicOut);
  EXPECT_EQ(hrOEMDevMode(OEMDM_MERGE, &param), S_OK);
  EXPECT_EQ(publicOut.dmColor, c.colour);
  EXPECT_EQ(publicOut.dmFields, DM_ORIENTATION);
}

// With features 0x15E, colour becomes 2 only in mode 1 and 1 otherwise, whatever the ribbon or
// force switch. With DOC_FEATURE_COLORPRINT, mode 2 or ribbon 1 keeps 7 unless force is 1, which
// gives 2. Mode 0 with ribbon 0 gives 1 even when forced. Nothing stored gives 1.
INSTANTIATE_TEST_SUITE_P(Stored, MergeColourTest,
                         ::testing::Values(ColourCase{.name = "MonochromeModelInGraphicsMode",
                                                      .stored = true,
                                                      .features = 0x15E,
                                                      .mode = 1,
                                                      .ribbon = 0,
                                                      .force = 0,
                                                      .colour = 2},
                                           ColourCase{.name = "MonochromeModelInStandardMode",
                                                      .stored = true,
                                                      .features = 0x15E,
                                                      .mode = 0,
                                                      .ribbon = 0,
                                                      .force = 0,
                                                      .colour = 1},
                                           ColourCase{.name = "MonochromeModelWithRibbon",
                                                      .stored = true,
                                                      .features = 0x15E,
                                                      .mode = 0,
                                                      .ribbon = 3,
                                                      .force = 0,
                                                      .colour = 1},
                                           ColourCase{.name = "MonochromeModelForced",
                                                      .stored = true,
                                                      .features = 0x15E,
                                                      .mode = 0,
                                                      .ribbon = 0,
                                                      .force = 1,
                                                      .colour = 1},
                                           ColourCase{.name = "ColourModelWithoutColour",
                                                      .stored = true,
                                                      .features = DOC_FEATURE_COLORPRINT,
                                                      .mode = 0,
                                                      .ribbon = 0,
                                                      .force = 1,
                                                      .colour = 1},
                                           ColourCase{.name = "ColourModelInPhotoMode",
                                                      .stored = true,
                                                      .features = DOC_FEATURE_COLORPRINT,
                                                      .mode = 2,
                                                      .ribbon = 0,
                                                      .force = 0,
                                                      .colour = 7},
                                           ColourCase{.name = "ColourModelInPhotoModeForced",
                                                      .stored = true,
                                                      .features = DOC_FEATURE_COLORPRINT,
                                                      .mode = 2,
                                                      .ribbon = 0,
                                                      .force = 1,
                                                      .colour = 2},
                                           ColourCase{.name = "ColourModelWithRibbonForced",
                                                      .stored = true,
                                                      .features = DOC_FEATURE_COLORPRINT,
                                                      .mode = 0,
                                                      .ribbon = 1,
                                                      .force = 1,
                                                      .colour = 2},
                                           ColourCase{.name = "ColourModelWithRibbon",
                                                      .stored = true,
                                                      .features = DOC_FEATURE_COLORPRINT,
                                                      .mode = 0,
                                                      .ribbon = 1,
                                                      .force = 0,
                                                      .colour = 7},
                                           ColourCase{.name = "NothingStored",
                                                      .stored = false,
                                                      .features = 0,
                                                      .mode = 0,
                                                      .ribbon = 0,
                                                      .force = 0,
                                                      .colour = 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Form lookups

struct FormCase {
  const char* name;
  // The form's width and height in thousandths of a millimetre. They are compared with the
  // record's width of 1000 and length of 600 tenths, that is 100 by 60 mm.
  LONG widthMicrons;
  LONG heightMicrons;
  bool fitsWithin2;  // GetFormIDfromSizes
  bool fitsWithin1;  // GetFormIDfromSizes2
};

class FormLookupTest : public DevModeRequestTest, public ::testing::WithParamInterface<FormCase> {};

// Form 1 is an A4 filler and form 2 is the case's form. GetFormIDfromSizes, given the record's 600
// by 1000, returns TRUE, sets dmPaperSize to 2 and copies the form name when the form fits.
// Otherwise it writes 256 and leaves the name. GetFormIDfromSizes2 answers 2 or 256 under its own,
// tighter tolerance.
TEST_P(FormLookupTest, FormFitsAWidthOf1000AndALengthOf600WithinTheTolerance) {
  const FormCase& c = GetParam();
  AddForms({{"Filler A4", 210000, 297000}, {"Case form", c.widthMicrons, c.heightMicrons}});
  const HANDLE printer = Open(kLabelPrinterW);
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  record.dmPaperSize = 77;
  // The name starts as "old" so a miss can be shown to leave it untouched.
  WCHAR name[32] = u"old";
  EXPECT_EQ(GetFormIDfromSizes(printer, &record, name), c.fitsWithin2 ? TRUE : FALSE);
  // The record's 77 is overwritten either way: with 2 on a fit, with 256 otherwise.
  EXPECT_EQ(record.dmPaperSize, c.fitsWithin2 ? 2u : 256u);
  EXPECT_EQ(std::u16string(name), c.fitsWithin2 ? u"Case form" : u"old");
  EXPECT_EQ(GetFormIDfromSizes2(printer, 600, 1000, nullptr), c.fitsWithin1 ? 2 : 256);
}

// GetFormIDfromSizes accepts up to 0.2 mm of difference per side (100.2 fits, 100.3 does not).
// GetFormIDfromSizes2 accepts up to 0.1 mm (100.1 and 99.9 fit, 99.8 does not). Micron sizes are
// cut, not rounded. A form of 60 by 100 mm matches neither, so a turned form is not found.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FormLookupTest,
    ::testing::Values(FormCase{.name = "SameSize",
                               .widthMicrons = 100000,
                               .heightMicrons = 60000,
                               .fitsWithin2 = true,
                               .fitsWithin1 = true},
                      FormCase{.name = "LengthOneTenthLonger",
                               .widthMicrons = 100000,
                               .heightMicrons = 60100,
                               .fitsWithin2 = true,
                               .fitsWithin1 = true},
                      FormCase{.name = "WidthThreeTenthsWider",
                               .widthMicrons = 100300,
                               .heightMicrons = 60000,
                               .fitsWithin2 = false,
                               .fitsWithin1 = false},
                      FormCase{.name = "WidthTwoTenthsWider",
                               .widthMicrons = 100200,
                               .heightMicrons = 60000,
                               .fitsWithin2 = true,
                               .fitsWithin1 = false},
                      FormCase{.name = "BothTwoTenthsSmaller",
                               .widthMicrons = 99800,
                               .heightMicrons = 59800,
                               .fitsWithin2 = true,
                               .fitsWithin1 = false},
                      FormCase{.name = "WidthOneTenthSmaller",
                               .widthMicrons = 99900,
                               .heightMicrons = 60000,
                               .fitsWithin2 = true,
                               .fitsWithin1 = true},
                      // Sizes are cut to 0.1 mm: 99.79 mm counts as 99.7, 100.29 as 100.2.
                      FormCase{.name = "CutToThreeTenthsNarrower",
                               .widthMicrons = 99790,
                               .heightMicrons = 60000,
                               .fitsWithin2 = false,
                               .fitsWithin1 = false},
                      FormCase{.name = "CutToTwoTenthsWider",
                               .widthMicrons = 100290,
                               .heightMicrons = 60000,
                               .fitsWithin2 = true,
                               .fitsWithin1 = false},
                      FormCase{.name = "CutToOneTenthWider",
                               .widthMicrons = 100190,
                               .heightMicrons = 60000,
                               .fitsWithin2 = true,
                               .fitsWithin1 = true},
                      FormCase{.name = "TurnedForm",
                               .widthMicrons = 60000,
                               .heightMicrons = 100000,
                               .fitsWithin2 = false,
                               .fitsWithin1 = false}),
    [](const auto& info) { return std::string(info.param.name); });

// Lookups that cannot find a form must leave the record's paper size at 77. The sizes-only lookup
// answers 256 when no form can be listed, and 0 when a size is zero.
TEST_F(DevModeRequestTest, FormLookupWithoutSizesOrFormsWritesNothing) {
  const HANDLE printer = Open(kLabelPrinterW);
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  record.dmPaperSize = 77;
  // No forms at all: the list reports no size.
  EXPECT_FALSE(GetFormIDfromSizes(printer, &record, nullptr));
  EXPECT_EQ(record.dmPaperSize, 77u);
  EXPECT_EQ(GetFormIDfromSizes2(printer, 600, 1000, nullptr), 256);

  AddForms({{"Label 100 x 60", 100000, 60000}});
  // Even with a matching form present, a zero length makes the record lookup fail without writing.
  record.dmPaperLength = 0;
  EXPECT_FALSE(GetFormIDfromSizes(printer, &record, nullptr));
  EXPECT_EQ(record.dmPaperSize, 77u);
  // A zero length or a zero width gives 0, not the 256 of a missed match.
  EXPECT_EQ(GetFormIDfromSizes2(printer, 0, 1000, nullptr), 0);
  EXPECT_EQ(GetFormIDfromSizes2(printer, 600, 0, nullptr), 0);

  record.dmPaperLength = 600;
  // While FailHeapAllocationForTesting is switched to 1, the record lookup fails and writes
  // nothing. It is switched back to 0 before the next check.
  FailHeapAllocationForTesting(1);
  EXPECT_FALSE(GetFormIDfromSizes(printer, &record, nullptr));
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(record.dmPaperSize, 77u);
  FailHeapAllocationForTesting(1);
  // Under the same allocation failure, the sizes lookup answers 256, as for no forms.
  EXPECT_EQ(GetFormIDfromSizes2(printer, 600, 1000, nullptr), 256);
  FailHeapAllocationForTesting(0);
}

// Form 2, 100.1 by 60 mm, fits within 0.1 mm and comes before the exact form 3, so both lookups
// pick form 2. Both copy its 31-character name in full with its terminator, 32 WCHARs.
TEST_F(DevModeRequestTest, FirstFittingFormWinsWithItsWholeName) {
  const std::string longName = "Label 100 x 60 for the shipping";  // the longest a form name can be
  // 31 characters plus the terminator make 32, which the assertion pins so the name stays at that
  // length.
  static_assert(sizeof("Label 100 x 60 for the shipping") == 32);
  AddForms({{"Filler A4", 210000, 297000},
            {longName, 100100, 60000},
            {"Label 100 x 60", 100000, 60000}});
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  WCHAR name[33];
  // Every element starts as 0xbdbd, so a write beyond the terminator would show in element 32.
  std::fill(std::begin(name), std::end(name), 0xbdbd);
  EXPECT_TRUE(GetFormIDfromSizes(Open(kLabelPrinterW), &record, name));
  EXPECT_EQ(record.dmPaperSize, 2u);
  EXPECT_EQ(std::u16string(name), xjsim::ToUtf16(longName));
  // The element after the terminator is untouched: the lookup writes no more than 32 WCHARs.
  EXPECT_EQ(name[32], 0xbdbd);
  std::fill(std::begin(name), std::end(name), 0xbdbd);
  // The buffer is refilled first, so the sizes lookup must write the name itself.
  EXPECT_EQ(GetFormIDfromSizes2(Open(kLabelPrinterW), 600, 1000, name), 2);
  EXPECT_EQ(std::u16string(name), xjsim::ToUtf16(longName));
}

// ---------------------------------------------------------------------------
// Dump of a public DEVMODE

void CollectLine(LPCWSTR line, void* context) {
  // The context is the caller's vector of lines; each line handed to the callback is appended as a
  // copy.
  static_cast<std::vector<std::u16string>*>(context)->push_back(line);
}

// Builds a whole public DEVMODE around a stored record and sets fields whose flags are partly set.
// The dump must list each field with "valid" when its flag is in dmFields and "not used"
// otherwise, 14 lines in all. dmFields 0x805 is DM_ORIENTATION, DM_PAPERLENGTH and DM_COLOR.
TEST(DebugDevmodeTest, ListsTheFieldsWithTheirValidity) {
  std::vector<BYTE> bytes = WholeDevmode(RecordBytes(LabelRecord(600, 1000, 1)));
  auto* devmode = reinterpret_cast<DEVMODEW*>(bytes.data());
  devmode->dmDriverVersion = 0x600;
  devmode->dmFields = DM_ORIENTATION | DM_PAPERLENGTH | DM_COLOR;
  devmode->dmOrientation = 2;
  // Paper size, width and form name have no flag set, so they must print as "not used".
  devmode->dmPaperSize = 256;
  devmode->dmPaperLength = 600;
  devmode->dmPaperWidth = 1000;
  devmode->dmColor = 2;
  const std::u16string_view form = u"Etikett";
  // Only the name's characters are copied into dmFormName.
  std::copy(form.begin(), form.end(), devmode->dmFormName);
  std::vector<std::u16string> lines;
  // The dump hands each line to CollectLine, which gathers them in order.
  DebugDevmodeLines(u"StartJob()", devmode, CollectLine, &lines);
  const std::vector<std::u16string> expected = {
      u"UI(devmodeUI.cpp):  DebugDevmode() StartJob() \r\n",
      u"\t dmDeviceName           = Label T400\r\n",
      u"\t dmSpecVersion          = 0x401\r\n",
      u"\t dmDriverVersion        = 0x600\r\n",
      u"\t dmFields               = 0x805\r\n",
      u"\t dmDriverExtra          = 2516 Bytes\r\n",
      u"\t dmSize                 = 220 Bytes\r\n",
      u"\t dmOrientation          = 2 valid\r\n",
      u"\t dmPaperSize            = 256 not used\r\n",
      u"\t dmPaperLength          = 600 [1/10 mm] valid\r\n",
      u"\t dmPaperWidth           = 1000 [1/10 mm] not used\r\n",
      u"\t dmFormName             = Etikett not used\r\n",
      u"\t dmColor                = 2 valid\r\n",
      u"\t  \r\n"};
  EXPECT_EQ(lines, expected);
}

// The buffer ends right after dmFields, and dmSize says so. The dump still produces all 14 lines,
// but fields past dmSize print as 0 instead of being read from beyond the buffer.
TEST(DebugDevmodeTest, ReadsOnlyTheDevmodesOwnSize) {
  // A DEVMODE that ends behind dmFields: the fields after it read as 0.
  std::vector<BYTE> bytes(offsetof(DEVMODEW, dmFields) + sizeof(DWORD), 0);
  DEVMODEW header{};
  header.dmSize = static_cast<WORD>(bytes.size());
  header.dmFields = DM_COLOR;
  // Only the buffer's size is copied from the full header, so the buffer holds exactly dmSize
  // bytes.
  std::memcpy(bytes.data(), &header, bytes.size());
  std::vector<std::u16string> lines;
  DebugDevmodeLines(u"Test", reinterpret_cast<const DEVMODEW*>(bytes.data()), CollectLine, &lines);
  // Asserting the count first keeps the index below in range.
  ASSERT_EQ(lines.size(), 14u);
  // DM_COLOR is set, so the colour is reported valid, yet its value reads as 0 because it lies
  // past dmSize.
  EXPECT_EQ(lines[12], u"\t dmColor                = 0 valid\r\n");
}

TEST(DebugDevmodeTest, NullDevmodeWritesItsErrorLine) {
  // A fresh simulated system is created before the debug file is opened in it.
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_TRUE(OpenDlgDebugFile(u"C:\\dump-dlg-dbg.txt"));
  // A null DEVMODE produces a single error line instead of a field list.
  DebugDevmode(u"Test", nullptr);
  CloseDebugFile();
  // "ü" in code page 1252; the line's final LF is dropped.
  EXPECT_NE(xjtest::ReadPlatformFile(u"C:\\dump-dlg-dbg.txt")
                .find("\rUI(devmodeUI.cpp):  DebugDevmode() pDevM ung\xfcltig \r"),
            std::string::npos);
}

}  // namespace
