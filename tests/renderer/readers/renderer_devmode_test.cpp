// The rendering plug-in's DevMode requests and stored-settings readers beside the user-interface
// plug-in's (the settings core's): the same stored values and requests go to both, and each table
// gives the two answers, so that where they differ shows.
#include "renderer/readers/renderer_devmode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "devmode_request_cases.h"
#include "settings/devmode/devmode_operations.h"
#include "settings/library/trace_output.h"
#include "settings/stored/stored_devmode.h"
#include "stored_devmode_fixture.h"

namespace {

using xjsettest::BufferRequest;
using xjsettest::Bytes;
using xjsettest::DevModeBufferCase;
using xjsettest::DevModeConvertCase;
using xjsettest::DevModeDefaultCase;
using xjsettest::kLabelPrinter;
using xjsettest::kLabelPrinterW;
using xjsettest::kLabelUserKey;
using xjsettest::kPerUserStore;
using xjsettest::LabelRecord;
using xjsettest::RecordBytes;
using xjsettest::SetOldHeader;
using xjsettest::StoredDevmodeTest;
using xjsettest::WholeDevmode;

// Stored in cbBufSize, in the last error and in output fields before a call, so a check can tell
// whether the plug-in wrote them; the size test, for example, needs it replaced by 2216.
constexpr DWORD kUntouched = 0xdeadbeef;
// Every output buffer and record is pre-filled with this byte, so bytes a plug-in leaves alone
// stay visible, as the paper fields of the renderer's defaults do.
constexpr BYTE kFill = xjsettest::kBufferFill;

// Both plug-ins' caches start and end empty.
class RendererDevmodeTest : public StoredDevmodeTest {
 protected:
  // The caches are emptied after the base fixture is ready, because a record cached by an earlier
  // test would answer a conversion here in place of the one this test stores.
  void SetUp() override {
    StoredDevmodeTest::SetUp();
    EmptyConvertOEMDevmodeCache();
    uni::ResetDevmodeCache();
  }
  // Closes the trace file first, then empties both caches again, so neither a file nor a cached
  // record carries into the next test.
  void TearDown() override {
    CloseDebugFile();
    EmptyConvertOEMDevmodeCache();
    uni::ResetDevmodeCache();
    StoredDevmodeTest::TearDown();
  }
};

// The two answers to one request.
struct Plugin {
  // Shown by SCOPED_TRACE, so a failure names the plug-in that gave the wrong answer.
  const char* name;
  // Takes the request mode and the parameter block; tests compare this pointer with
  // kRenderer.devMode to choose the renderer's expected value.
  HRESULT (*devMode)(DWORD, POEMDMPARAM);
};
// The unqualified hrOEMDevMode is the settings core's; the renderer's sits in namespace uni.
constexpr Plugin kUi{"UserInterface", hrOEMDevMode};
constexpr Plugin kRenderer{"Renderer", uni::hrOEMDevMode};

// ---------------------------------------------------------------------------
// Size and buffers: neither plug-in writes past cbBufSize

TEST_F(RendererDevmodeTest, SizeIsTheRecordsWhateverThePublicDevmodesCarryAndTheRendererTracesIt) {
  // The public DEVMODE claims 3000 extra bytes, yet both plug-ins report the same size, so the
  // size does not follow dmDriverExtra.
  DEVMODEW publicIn{};
  publicIn.dmSize = sizeof(DEVMODEW);
  publicIn.dmDriverExtra = 3000;
  for (const Plugin& plugin : {kUi, kRenderer}) {
    SCOPED_TRACE(plugin.name);
    OEMDMPARAM param{};
    param.pPublicDMIn = &publicIn;
    // A plug-in that returned S_OK without setting the size would leave this marker and fail the
    // next check.
    param.cbBufSize = kUntouched;
    EXPECT_EQ(plugin.devMode(OEMDM_SIZE, &param), S_OK);
    EXPECT_EQ(param.cbBufSize, 2216u);
  }
  // Only the calls after this line land in the trace file.
  ASSERT_TRUE(OpenDebugFile(u"C:\\size-dbg.txt"));
  OEMDMPARAM param{};
  // A zeroed block with no public DEVMODE still gets S_OK from both plug-ins.
  EXPECT_EQ(uni::hrOEMDevMode(OEMDM_SIZE, &param), S_OK);
  EXPECT_EQ(hrOEMDevMode(OEMDM_SIZE, &param), S_OK);
  CloseDebugFile();
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\size-dbg.txt");
  // The renderer writes the size it reports into the trace.
  EXPECT_NE(trace.find("\rUNI(devmodeUNI.cpp):  hrOEMDevMode(OEMDM_SIZE) cbBufSize: 2216 \r"),
            std::string::npos);
  // The user-interface plug-in was called too but leaves no size line.
  EXPECT_EQ(trace.find("UI(devmodeUI.cpp):  hrOEMDevMode(OEMDM_SIZE)"), std::string::npos);
  // A second renderer line gives the request by number rather than by name.
  EXPECT_NE(trace.find("\rUNI(devmodeUNI.cpp):  hrOEMDevMode(1) iNewZaehler: "), std::string::npos);
}

class DevModeBufferTest : public RendererDevmodeTest,
                          public ::testing::WithParamInterface<DevModeBufferCase> {};

// A buffer that cannot hold the record gets nothing and ERROR_INSUFFICIENT_BUFFER; a larger one
// gets the record and nothing behind it. The renderer's conversion takes the stored record.
TEST_P(DevModeBufferTest, WritesNothingIntoABufferThatCannotHoldTheRecordAndNothingPastIt) {
  // Each case gives a mode and a buffer size and expects a result, a reported size and, on
  // failure, a last error.
  const DevModeBufferCase& c = GetParam();
  // Length 600, width 1000 and marker 1 in applicator_dwRollTime; the marker shows whose record
  // ends up in the output.
  const XJ_DEVMODE stored = LabelRecord(600, 1000, 1);
  StoreRecord(stored);
  // Stored priority 1 and form id 256, the same pair MergeTest stores from its cases.
  StoreFtkn(1, 256);
  for (const Plugin& plugin : {kUi, kRenderer}) {
    SCOPED_TRACE(plugin.name);
    BufferRequest request(Open(kLabelPrinterW), c.cbBufSize);
    // Set before the call, so on failure the expected error proves the plug-in set it.
    SetLastError(kUntouched);
    EXPECT_EQ(plugin.devMode(c.mode, &request.param), c.result);
    EXPECT_EQ(request.param.cbBufSize, c.reportedSize);
    if (c.result != S_OK) {
      EXPECT_EQ(GetLastError(), c.lastError);
      // On failure the output buffer must match its state before the call byte for byte.
      EXPECT_EQ(xjtest::HexDump(request.output), xjtest::HexDump(request.before));
      continue;
    }
    // Both plug-ins write the same leading bytes of the record.
    EXPECT_EQ(xjtest::HexDump(request.Header()), "a8 08 00 00 58 4a 44 4d 51 02 00 00");
    // Everything past the first 2216 bytes keeps the fill, however much larger the buffer is.
    EXPECT_EQ(xjtest::HexDump(request.BehindTheRecord()),
              xjtest::HexDump(std::vector<BYTE>(request.output.size() - 2216, kFill)));
    // A merge copies the stored record in both plug-ins, a conversion only in the renderer; for
    // other modes the record's content is not checked.
    const bool takesStored =
        c.mode == OEMDM_MERGE || (c.mode == OEMDM_CONVERT && plugin.devMode == kRenderer.devMode);
    if (takesStored) {
      EXPECT_EQ(xjtest::HexDump(request.Record()), xjtest::HexDump(RecordBytes(stored)));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DevModeBufferTest,
                         ::testing::ValuesIn(xjsettest::kDevModeBufferCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Defaults: the user-interface plug-in's follow the model; the renderer's are every model's

class DevModeDefaultTest : public RendererDevmodeTest,
                           public ::testing::WithParamInterface<DevModeDefaultCase> {};

TEST_P(DevModeDefaultTest, RendererWritesTheSameDefaultsButForTheModelsAndThePaper) {
  const DevModeDefaultCase& c = GetParam();
  // The case names a driver and a model file; the defaults of the user-interface plug-in depend on
  // them.
  InstallPrinter("Model printer", c.driver, {xjsettest::ModelFile(c.gpd)});
  // The record starts filled with kFill and no input record is given, so every field left alone
  // keeps the fill.
  const auto defaults = [&](const Plugin& plugin) {
    XJ_DEVMODE record;
    std::memset(&record, kFill, sizeof(record));
    OEMDMPARAM param = xjsettest::RequestBlock(Open(u"Model printer"), nullptr, &record);
    EXPECT_EQ(plugin.devMode(OEMDM_DEFAULT, &param), S_OK);
    return record;
  };
  const XJ_DEVMODE ui = defaults(kUi);
  // The user-interface plug-in's flags and the next four fields come from the model.
  EXPECT_EQ(ui.dwFlags, 0x400u);
  EXPECT_EQ(ui.dwLabelType, c.labelType);
  EXPECT_EQ(ui.dwGap, c.gap);
  EXPECT_EQ(ui.wFarbband, c.ribbon);
  EXPECT_EQ(ui.FixedData.dwDocFeatures, c.docFeatures);
  // The user-interface plug-in sets paper 256 with a length of 600 and a width of 1000.
  EXPECT_EQ(ui.dmPaperSize, 256u);
  EXPECT_EQ(ui.dmPaperLength, 600);
  EXPECT_EQ(ui.dmPaperWidth, 1000);
  // The user-interface plug-in leaves this colour untouched, so it still holds the fill.
  EXPECT_EQ(ui.dwRGBColorOwn1, 0xbdbdbdbdu);

  // The renderer's record is the user-interface plug-in's but for these fields.
  XJ_DEVMODE expected = ui;
  // The renderer writes the same five values for every model: flags 0, label type 0, gap 20,
  // ribbon 0 and colour 0.
  expected.dwFlags = 0;
  expected.dwLabelType = 0;
  expected.dwGap = 20;
  expected.wFarbband = 0;
  expected.dwRGBColorOwn1 = 0;
  // The renderer leaves the three paper fields and the document features untouched, so they keep
  // the fill.
  std::memset(&expected.dmPaperSize, kFill, sizeof(expected.dmPaperSize));
  std::memset(&expected.dmPaperLength, kFill, sizeof(expected.dmPaperLength));
  std::memset(&expected.dmPaperWidth, kFill, sizeof(expected.dmPaperWidth));
  std::memset(&expected.FixedData.dwDocFeatures, kFill, sizeof(expected.FixedData.dwDocFeatures));
  // The whole record is compared, so any further difference between the two plug-ins would fail
  // here.
  EXPECT_EQ(xjtest::HexDump(RecordBytes(defaults(kRenderer))),
            xjtest::HexDump(RecordBytes(expected)));
}

INSTANTIATE_TEST_SUITE_P(Models, DevModeDefaultTest,
                         ::testing::ValuesIn(xjsettest::kDevModeDefaultCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererDevmodeTest, MissingPrivatePartsFailWithTheRenderersTraceLines) {
  ASSERT_TRUE(OpenDebugFile(u"C:\\request-dbg.txt"));
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  // The block has neither an input nor an output record, so the default request has nowhere to
  // write and fails.
  OEMDMPARAM param = xjsettest::RequestBlock(Open(kLabelPrinterW), nullptr, nullptr);
  EXPECT_EQ(uni::hrOEMDevMode(OEMDM_DEFAULT, &param), E_FAIL);
  // With an output but still no input record, the merge fails as well.
  param.pOEMDMOut = &record;
  EXPECT_EQ(uni::hrOEMDevMode(OEMDM_MERGE, &param), E_FAIL);
  // A conversion without an input record returns FALSE.
  EXPECT_FALSE(uni::ConvertOEMDevmode(param.hPrinter, nullptr, &record));
  SetLastError(kUntouched);
  // A mode outside the known requests fails and sets ERROR_INVALID_PARAMETER, replacing the marker
  // set just before.
  EXPECT_EQ(uni::hrOEMDevMode(5, &param), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CloseDebugFile();
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\request-dbg.txt");
  // Each failure leaves its own error line; the conversion's line reads the same whether it came
  // from the request or the direct call.
  for (const char* line :
       {"\rERROR UNI(devmodeUNI.cpp):  hrOEMDevMode(OEMDM_DEFAULT) pOEMDevOut ERROR.\r",
        "\rERROR UNI(devmodeUNI.cpp):  hrOEMDevMode(OEMDM_MERGE) ERROR.\r",
        "\rERROR UNI(devmodeUNI.cpp):  ConvertOEMDevmode() invalid parameters.\r"}) {
    EXPECT_NE(trace.find(line), std::string::npos) << line;
  }
  // Neither the failed merge nor the failed conversion changed the output record.
  EXPECT_EQ(xjtest::HexDump(RecordBytes(record)),
            xjtest::HexDump(RecordBytes(LabelRecord(600, 1000, 1))));
}

// ---------------------------------------------------------------------------
// Conversion: the renderer takes the stored record whatever the priority

class ConvertTest : public RendererDevmodeTest,
                    public ::testing::WithParamInterface<DevModeConvertCase> {};

TEST_P(ConvertTest, TakesTheStoredRecordWithMatchingSignatures) {
  const DevModeConvertCase& c = GetParam();
  const XJ_DEVMODE stored = LabelRecord(600, 1000, 1);
  // Whether a record is stored at all is part of the case.
  if (c.stored) StoreRecord(stored);
  XJ_DEVMODE input = xjsettest::ConvertInput(c);
  // The output starts as a different label, size 300 by 500 and marker 3, with an old header, so
  // every byte the conversion takes from the stored record shows.
  XJ_DEVMODE before = LabelRecord(300, 500, 3);
  SetOldHeader(before);
  // ConvertedRecord lays the given number of the stored record's bytes over before; the case gives
  // that count for each plug-in, so they can differ.
  const auto expected = [&](size_t storedBytes) {
    return xjtest::HexDump(xjsettest::ConvertedRecord(before, stored, storedBytes));
  };

  XJ_DEVMODE ui = before;
  // Only the user-interface plug-in's conversion takes a priority; the renderer's has no such
  // parameter.
  EXPECT_TRUE(ConvertOEMDevmode(Open(kLabelPrinterW), &input, &ui, c.priority));
  EXPECT_EQ(xjtest::HexDump(RecordBytes(ui)), expected(c.uiBytes));
  XJ_DEVMODE renderer = before;
  EXPECT_TRUE(uni::ConvertOEMDevmode(Open(kLabelPrinterW), &input, &renderer));
  EXPECT_EQ(xjtest::HexDump(RecordBytes(renderer)), expected(c.rendererBytes));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConvertTest, ::testing::ValuesIn(xjsettest::kDevModeConvertCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererDevmodeTest, ConvertRequestTakesTheStoredRecordOnlyInTheRenderer) {
  StoreRecord(LabelRecord(600, 1000, 1));
  for (const Plugin& plugin : {kUi, kRenderer}) {
    SCOPED_TRACE(plugin.name);
    // Input marker 2, output marker 3 and stored marker 1 tell the three records apart.
    XJ_DEVMODE input = LabelRecord(400, 400, 2);
    XJ_DEVMODE output = LabelRecord(300, 500, 3);
    OEMDMPARAM param = xjsettest::RequestBlock(Open(kLabelPrinterW), &input, &output);
    EXPECT_EQ(plugin.devMode(OEMDM_CONVERT, &param), S_OK);
    // Through OEMDM_CONVERT the renderer's output ends with the stored marker 1, while the
    // user-interface plug-in keeps the output's 3.
    EXPECT_EQ(output.applicator_dwRollTime, plugin.devMode == kRenderer.devMode ? 1u : 3u);
  }
}

// Each plug-in keeps its own cache; the renderer's is emptied when a PDEV is disabled.
TEST_F(RendererDevmodeTest, CachesAreThePlugInsOwn) {
  const HANDLE printer = Open(kLabelPrinterW);
  XJ_DEVMODE input = LabelRecord(400, 400, 2);
  // Each call starts from a fresh output with marker 3 and returns the marker the conversion left.
  const auto converted = [&](bool renderer) {
    XJ_DEVMODE output = LabelRecord(300, 500, 3);
    EXPECT_TRUE(renderer ? uni::ConvertOEMDevmode(printer, &input, &output)
                         : ConvertOEMDevmode(printer, &input, &output, 1));
    return output.applicator_dwRollTime;
  };
  StoreRecord(LabelRecord(600, 1000, 10));
  // The first renderer conversion reads the stored marker 10 and caches it.
  EXPECT_EQ(converted(true), 10u);
  StoreRecord(LabelRecord(600, 1000, 11));
  // Storing 11 changes nothing for the renderer, which answers from its cache.
  EXPECT_EQ(converted(true), 10u);
  // The user-interface plug-in's first conversion reads the current 11, so the renderer's cache
  // did not fill its own.
  EXPECT_EQ(converted(false), 11u);
  StoreRecord(LabelRecord(600, 1000, 12));
  // Empties only the renderer's cache; the next renderer conversion reads the stored 12.
  uni::ResetDevmodeCache();
  EXPECT_EQ(converted(true), 12u);
  // The user-interface plug-in still answers 11 from its own cache, untouched by the renderer's
  // reset.
  EXPECT_EQ(converted(false), 11u);
}

// ---------------------------------------------------------------------------
// Merge: the same paper and colour rules; the renderer's private part is always the stored record

struct MergeCase {
  const char* name;
  // Stored with StoreFtkn along with formSizeId.
  WORD priority;
  WORD formSizeId;
  // dmPaperSize of the public input; outPaperSize is the public output's before the call.
  SHORT inPaperSize;
  SHORT outPaperSize;
  SHORT uiPaperSize;  // the public output's dmPaperSize afterwards
  // The public output's dmPaperSize after the renderer's merge; its private part always ends with
  // the stored marker 1.
  SHORT rendererPaperSize;
  DWORD uiMarker;  // the output private part's marker: 1 the stored record, 3 its own
};

class MergeTest : public RendererDevmodeTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeTest, FollowsTheStoredPriority) {
  const MergeCase& c = GetParam();
  // Forms 1 to 3, and the stored label of 1002 x 600 (0.1 mm).
  AddForms({{"Filler A4", 210000, 297000},
            {"Label 100 x 60", 100000, 60000},
            {"Label 50 x 30", 50000, 30000}});
  // Form 2, 100 by 60 mm, is 1000 by 600 in tenths of a millimetre, 2 tenths narrower than the
  // stored 1002.
  StoreRecord(LabelRecord(600, 1002, 1));
  StoreFtkn(c.priority, c.formSizeId);
  for (const Plugin& plugin : {kUi, kRenderer}) {
    SCOPED_TRACE(plugin.name);
    // Input marker 2, output marker 3 and stored marker 1, as in the conversion tests.
    XJ_DEVMODE input = LabelRecord(400, 400, 2);
    XJ_DEVMODE output = LabelRecord(300, 500, 3);
    DEVMODEW publicIn{};
    publicIn.dmSize = sizeof(DEVMODEW);
    publicIn.dmPaperSize = c.inPaperSize;
    // The public input carries the stored label's size, the public output the output record's 300
    // by 500.
    publicIn.dmPaperLength = 600;
    publicIn.dmPaperWidth = 1002;
    DEVMODEW publicOut = publicIn;
    publicOut.dmPaperSize = c.outPaperSize;
    publicOut.dmPaperLength = 300;
    publicOut.dmPaperWidth = 500;
    OEMDMPARAM param =
        xjsettest::RequestBlock(Open(kLabelPrinterW), &input, &output, &publicIn, &publicOut);
    EXPECT_EQ(plugin.devMode(OEMDM_MERGE, &param), S_OK);
    const bool renderer = plugin.devMode == kRenderer.devMode;
    EXPECT_EQ(publicOut.dmPaperSize, renderer ? c.rendererPaperSize : c.uiPaperSize);
    EXPECT_EQ(output.applicator_dwRollTime, renderer ? 1u : c.uiMarker);
    // Both public DEVMODEs start zeroed, so a scale of 0 means the merge did not touch it; that
    // holds only at priority 4, every other priority gives 100.
    EXPECT_EQ(publicOut.dmScale, c.priority == 4 ? 0 : 100);
  }
}

// Priority 1 gives both plug-ins the stored form 256. Priority 2 makes the user-interface plug-in
// look the stored 1002 by 600 up and find form 2, 2 tenths off, while the renderer keeps 256.
// Priority 4 keeps paper 9 in both. Priority 0 turns the public output's 3 into 256 in both, and
// only there does the user-interface plug-in keep its own private part, marker 3.
INSTANTIATE_TEST_SUITE_P(
    Priorities, MergeTest,
    ::testing::Values(
        MergeCase{.name = "DriverDecides",
                  .priority = 1,
                  .formSizeId = 256,
                  .inPaperSize = 9,
                  .outPaperSize = 9,
                  .uiPaperSize = 256,
                  .rendererPaperSize = 256,
                  .uiMarker = 1},
        // The stored 100.2 mm fit the form of 100.0 mm within 0.2 mm, but not within 0.1 mm.
        MergeCase{.name = "StoredSizeFindsItsFormOnlyWithinTwoTenths",
                  .priority = 2,
                  .formSizeId = 256,
                  .inPaperSize = 9,
                  .outPaperSize = 9,
                  .uiPaperSize = 2,
                  .rendererPaperSize = 256,
                  .uiMarker = 1},
        MergeCase{.name = "NothingChanges",
                  .priority = 4,
                  .formSizeId = 256,
                  .inPaperSize = 9,
                  .outPaperSize = 9,
                  .uiPaperSize = 9,
                  .rendererPaperSize = 9,
                  .uiMarker = 1},
        MergeCase{.name = "ApplicationDecides",
                  .priority = 0,
                  .formSizeId = 256,
                  .inPaperSize = 9,
                  .outPaperSize = 3,
                  .uiPaperSize = 256,
                  .rendererPaperSize = 256,
                  .uiMarker = 3}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Form lookups: the renderer's first lookup lets a form differ by 0.1 mm, not 0.2 mm

struct FormCase {
  const char* name;
  // In micrometres: 100000 is 100 mm, the record width 1000 in tenths of a millimetre.
  LONG widthMicrons;
  LONG heightMicrons;
  // Whether that plug-in's GetFormIDfromSizes finds the case form; rendererFits is the same for
  // the renderer.
  bool uiFits;  // GetFormIDfromSizes of each plug-in
  bool rendererFits;
};

class FormLookupTest : public RendererDevmodeTest,
                       public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormLookupTest, FormFitsAWidthOf1000AndALengthOf600) {
  const FormCase& c = GetParam();
  // Added after the filler, the case form is form 2.
  AddForms({{"Filler A4", 210000, 297000}, {"Case form", c.widthMicrons, c.heightMicrons}});
  const HANDLE printer = Open(kLabelPrinterW);
  XJ_DEVMODE ui = LabelRecord(600, 1000, 1);
  // Preset to 77 so both outcomes show as writes: 2 on a fit, 256 when no form fits.
  ui.dmPaperSize = 77;
  XJ_DEVMODE renderer = ui;
  // The renderer overwrites the name with the form's only when a form fits, so "old" stays on a
  // miss.
  WCHAR name[32] = u"old";
  EXPECT_EQ(GetFormIDfromSizes(printer, &ui, nullptr), c.uiFits ? TRUE : FALSE);
  EXPECT_EQ(ui.dmPaperSize, c.uiFits ? 2u : 256u);
  EXPECT_EQ(uni::GetFormIDfromSizes(printer, &renderer, name), c.rendererFits ? TRUE : FALSE);
  EXPECT_EQ(renderer.dmPaperSize, c.rendererFits ? 2u : 256u);
  EXPECT_EQ(std::u16string(name), c.rendererFits ? u"Case form" : u"old");
  // The second lookup is the same in both.
  EXPECT_EQ(uni::GetFormIDfromSizes2(printer, 600, 1000, nullptr),
            GetFormIDfromSizes2(printer, 600, 1000, nullptr));
  // That answer follows the renderer's first lookup: form 2 within 0.1 mm, else 256.
  EXPECT_EQ(uni::GetFormIDfromSizes2(printer, 600, 1000, nullptr), c.rendererFits ? 2 : 256);
}

// The sizes are compared in tenths of a millimetre: 60100 µm is 601, 1 tenth over, and fits both;
// 100200 and 99800 are 2 tenths off and fit only the user-interface plug-in; 100300 fits neither;
// 100190 is read as 1001, so it fits both.
INSTANTIATE_TEST_SUITE_P(Sizes, FormLookupTest,
                         ::testing::Values(FormCase{.name = "SameSize",
                                                    .widthMicrons = 100000,
                                                    .heightMicrons = 60000,
                                                    .uiFits = true,
                                                    .rendererFits = true},
                                           FormCase{.name = "LengthOneTenthLonger",
                                                    .widthMicrons = 100000,
                                                    .heightMicrons = 60100,
                                                    .uiFits = true,
                                                    .rendererFits = true},
                                           FormCase{.name = "WidthTwoTenthsWider",
                                                    .widthMicrons = 100200,
                                                    .heightMicrons = 60000,
                                                    .uiFits = true,
                                                    .rendererFits = false},
                                           FormCase{.name = "BothTwoTenthsSmaller",
                                                    .widthMicrons = 99800,
                                                    .heightMicrons = 59800,
                                                    .uiFits = true,
                                                    .rendererFits = false},
                                           FormCase{.name = "WidthThreeTenthsWider",
                                                    .widthMicrons = 100300,
                                                    .heightMicrons = 60000,
                                                    .uiFits = false,
                                                    .rendererFits = false},
                                           FormCase{.name = "CutToOneTenthWider",
                                                    .widthMicrons = 100190,
                                                    .heightMicrons = 60000,
                                                    .uiFits = true,
                                                    .rendererFits = true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RendererDevmodeTest, OnlyTheUserInterfacePlugInTracesEachForm) {
  AddForms({{"Filler A4", 210000, 297000}, {"Label 100 x 60", 100000, 60000}});
  const HANDLE printer = Open(kLabelPrinterW);
  XJ_DEVMODE record = LabelRecord(600, 1000, 1);
  ASSERT_TRUE(OpenDebugFile(u"C:\\forms-dbg.txt"));
  // The renderer looks the forms up first, then the user-interface plug-in, both into the same
  // trace file.
  EXPECT_TRUE(uni::GetFormIDfromSizes(printer, &record, nullptr));
  EXPECT_TRUE(GetFormIDfromSizes(printer, &record, nullptr));
  CloseDebugFile();
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\forms-dbg.txt");
  // The user-interface plug-in traces each form it checks, sizes in tenths of a millimetre: 210000
  // µm gives 2100.
  EXPECT_NE(trace.find("\rUI(devmodeUI.cpp):  GetFormIDfromSizes() Filler A4 2100 x 2970 \r"),
            std::string::npos);
  // The renderer's lookup wrote nothing into the trace.
  EXPECT_EQ(trace.find("UNI(devmodeUNI.cpp):  GetFormIDfromSizes()"), std::string::npos);
}

// ---------------------------------------------------------------------------
// ReadDevmodeSettings: the renderer looks for the private part around its usual place

const XJ_DEVMODE kPrinterRecord = LabelRecord(600, 1000, 1);
// Size and marker differ from kPrinterRecord, so the result shows which of the two records a
// plug-in read.
const XJ_DEVMODE kUserRecord = LabelRecord(700, 800, 2);

// The user's record refilled from the GPD, where the renderer leaves the smallest print width.
XJ_DEVMODE RefilledUserRecord(bool minPrintWidth) {
  XJ_DEVMODE record = kUserRecord;
  // The bare record of UserDevmode has all-zero fixed data, and the renderer's refill leaves
  // wMinPrintWidth at that zero.
  if (!minPrintWidth) record.FixedData.wMinPrintWidth = 0;
  return record;
}

// Where the private record sits in the user's stored DEVMODE; the renderer finds it up to 15 bytes
// before the end, not 16.
enum class Place {
  AtTheEnd,
  EightBytesBefore,  // the record ends 8 bytes before the DEVMODE's end
  FifteenBytesBefore,
  SixteenBytesBefore,
  FourteenBytesBehind,  // the record reaches 14 bytes past dmSize + dmDriverExtra, inside the value
  PastTheBytesRead,     // the same, but the value ends at dmSize + dmDriverExtra
  WithoutFixedData,     // at the end, its fixed data refilled from the GPD
};

// Builds the per-user value with the user's record placed as the Place says.
std::vector<BYTE> UserDevmode(Place place) {
  std::vector<BYTE> record = RecordBytes(kUserRecord);
  // Puts bytes of 0x44 behind the record before WholeDevmode wraps it, so the record ends that
  // many bytes before the DEVMODE's end.
  const auto before = [&](size_t bytes) {
    std::vector<BYTE> part = record;
    part.insert(part.end(), bytes, 0x44);
    return WholeDevmode(part);
  };
  switch (place) {
    case Place::AtTheEnd:
      break;
    case Place::EightBytesBefore:
      return before(8);
    case Place::FifteenBytesBefore:
      return before(15);
    case Place::SixteenBytesBefore:
      return before(16);
    case Place::FourteenBytesBehind:
    case Place::PastTheBytesRead: {
      // The universal driver's own bytes end 14 bytes behind where a record at the end would start.
      std::vector<BYTE> shifted(14, 0x44);
      // 14 filler bytes, then the record without its last 14 bytes, make the wrapped part end 14
      // bytes into where the record really ends.
      shifted.insert(shifted.end(), record.begin(), record.end() - 14);
      std::vector<BYTE> devmode = WholeDevmode(shifted);
      // Only this Place puts the record's last 14 bytes into the value behind the DEVMODE;
      // PastTheBytesRead leaves them out.
      if (place == Place::FourteenBytesBehind)
        devmode.insert(devmode.end(), record.end() - 14, record.end());
      return devmode;
    }
    case Place::WithoutFixedData: {
      // Fixed data cleared but for dwDocFeatures, so a reader has to refill the rest from the GPD.
      XJ_DEVMODE bare = kUserRecord;
      bare.FixedData = FIXED_PRINTER_DATA{};
      bare.FixedData.dwDocFeatures = 0x15E;
      return WholeDevmode(RecordBytes(bare));
    }
  }
  // AtTheEnd wraps the record with nothing behind it.
  return WholeDevmode(record);
}

struct SearchCase {
  const char* name;
  Place place;
  XJ_DEVMODE ui;  // the record each plug-in reads
  XJ_DEVMODE renderer;
};

class ReadDevmodeTest : public RendererDevmodeTest,
                        public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ReadDevmodeTest, FindsThePrivatePartOfTheUsersDevmode) {
  const SearchCase& c = GetParam();
  // The user's DEVMODE goes under the printer's name in the per-user store.
  SetRegistryBytes(kPerUserStore, kLabelPrinter, UserDevmode(c.place));
  // The printer's own record is what a plug-in returns when it cannot find the user's private
  // part.
  StoreRecord(kPrinterRecord);
  for (const bool renderer : {false, true}) {
    SCOPED_TRACE(renderer ? "Renderer" : "UserInterface");
    // One byte longer than the record and filled, so a write past the record would change the last
    // byte.
    std::vector<BYTE> buffer(sizeof(XJ_DEVMODE) + 1, kFill);
    auto* record = reinterpret_cast<XJ_DEVMODE*>(buffer.data());
    // The count of heap blocks must be the same after the read, so it frees every block it
    // allocates.
    const LONG heapBlocks = OutstandingHeapBlocksForTesting();
    EXPECT_EQ(renderer ? uni::ReadDevmodeSettings(Open(kLabelPrinterW), record, nullptr)
                       : ReadDevmodeSettings(Open(kLabelPrinterW), record, nullptr),
              kDevmodeCopied);
    EXPECT_EQ(OutstandingHeapBlocksForTesting(), heapBlocks);
    EXPECT_EQ(buffer.back(), kFill);
    buffer.pop_back();
    EXPECT_EQ(xjtest::HexDump(buffer), xjtest::HexDump(RecordBytes(renderer ? c.renderer : c.ui)));
  }
}

// The user-interface plug-in reads the user's record only at the end, and otherwise the printer's;
// the renderer also finds it 8 or 15 bytes before the end and 14 bytes behind, but falls back at
// 16 bytes before and when the bytes behind were never stored.
INSTANTIATE_TEST_SUITE_P(Places, ReadDevmodeTest,
                         ::testing::Values(SearchCase{.name = "AtTheEnd",
                                                      .place = Place::AtTheEnd,
                                                      .ui = kUserRecord,
                                                      .renderer = kUserRecord},
                                           SearchCase{.name = "EightBytesBefore",
                                                      .place = Place::EightBytesBefore,
                                                      .ui = kPrinterRecord,
                                                      .renderer = kUserRecord},
                                           SearchCase{.name = "FifteenBytesBefore",
                                                      .place = Place::FifteenBytesBefore,
                                                      .ui = kPrinterRecord,
                                                      .renderer = kUserRecord},
                                           SearchCase{.name = "SixteenBytesBefore",
                                                      .place = Place::SixteenBytesBefore,
                                                      .ui = kPrinterRecord,
                                                      .renderer = kPrinterRecord},
                                           SearchCase{.name = "FourteenBytesBehind",
                                                      .place = Place::FourteenBytesBehind,
                                                      .ui = kPrinterRecord,
                                                      .renderer = kUserRecord},
                                           SearchCase{.name = "PastTheBytesRead",
                                                      .place = Place::PastTheBytesRead,
                                                      .ui = kPrinterRecord,
                                                      .renderer = kPrinterRecord},
                                           SearchCase{.name = "FixedDataFromTheGpd",
                                                      .place = Place::WithoutFixedData,
                                                      .ui = RefilledUserRecord(true),
                                                      .renderer = RefilledUserRecord(false)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Barcode tables and the merge extract

TEST_F(RendererDevmodeTest, StalePerUserCopyIsUsedByTheRendererOnly) {
  // The per-user copy carries DriverVersion 2.5.
  SetRegistryBytes(kLabelUserKey, "DriverVersion", TextWithoutNull(u"2.5"), REG_SZ);
  // The printer data holds a 1D table of 0x11 and a 2D table of 0x22.
  SetData(kLabelPrinter, "BarCodes1D", REG_BINARY, std::vector<BYTE>(sizeof(BARCODES_1D), 0x11));
  SetData(kLabelPrinter, "BarCodes2D", REG_BINARY, std::vector<BYTE>(sizeof(BARCODES_2D), 0x22));
  // The per-user copy holds only a 1D table, of 0xAA, and priority 1, against the printer's
  // priority 2.
  SetRegistryBytes(kLabelUserKey, "BarCodes1D", std::vector<BYTE>(sizeof(BARCODES_1D), 0xAA));
  DEVMODE_FTKN userFtkn{};
  userFtkn.wPrioritaet = 1;
  SetRegistryBytes(kLabelUserKey, "DevmodeFtkn", Bytes(&userFtkn, sizeof(userFtkn)));
  StoreFtkn(2, 256);

  const HANDLE printer = Open(kLabelPrinterW);
  BARCODES_1D table1D;
  BARCODES_2D table2D;
  WORD priority = 0;
  // The user-interface plug-in ignores this per-user copy and reads the printer data.
  EXPECT_EQ(ReadBarcodeSettings(printer, kLabelPrinterW, &table1D, &table2D), kDevmodeCopied);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table1D)[0], 0x11);
  ReadDevmodeFtknSettings(printer, kLabelPrinterW, &priority, nullptr, nullptr, nullptr, nullptr,
                          nullptr);
  EXPECT_EQ(priority, 2);

  // The renderer takes the per-user copy's 1D table and priority anyway.
  EXPECT_EQ(uni::ReadBarcodeSettings(printer, kLabelPrinterW, &table1D, &table2D), kDevmodeCopied);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table1D)[0], 0xAA);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table2D)[0], 0x22);  // the per-user copy has no 2D table
  uni::ReadDevmodeFtknSettings(printer, kLabelPrinterW, &priority, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(priority, 1);
}

TEST_F(RendererDevmodeTest, RendererDerivesNoExtract) {
  XJ_DEVMODE stored = LabelRecord(600, 1000, 1);
  // Priority 2 and mode 1 differ from the zeros the renderer gives back, so each reader's answer
  // is told apart.
  stored.wPrioritaet = 2;
  stored.wDruckmodus = 1;
  StoreRecord(stored);
  const HANDLE printer = Open(kLabelPrinterW);
  WORD priority = 0xbdbd;
  WORD mode = 0xbdbd;
  DWORD features = kUntouched;
  // The renderer sets all three outputs to 0 and writes no DevmodeFtkn per-user value.
  uni::ReadDevmodeFtknSettings(printer, kLabelPrinterW, &priority, &mode, nullptr, nullptr,
                               &features, nullptr);
  EXPECT_EQ(priority, 0);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(features, 0u);
  EXPECT_EQ(UserValue(kLabelUserKey, "DevmodeFtkn"), "missing");

  // The user-interface plug-in derives priority 2, mode 1 and features 0x15E from the stored
  // record and writes the extract as a per-user value.
  ReadDevmodeFtknSettings(printer, kLabelPrinterW, &priority, &mode, nullptr, nullptr, &features,
                          nullptr);
  EXPECT_EQ(priority, 2);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(features, 0x15Eu);
  EXPECT_NE(UserValue(kLabelUserKey, "DevmodeFtkn"), "missing");
}

// Without a printer handle the renderer reads the printer data from the printer's registry key,
// found by the name given; the user-interface plug-in reads none.
TEST_F(RendererDevmodeTest, WithoutHandleTheRendererReadsThePrintersKey) {
  SetData(kLabelPrinter, "BarCodes1D", REG_BINARY, std::vector<BYTE>(sizeof(BARCODES_1D), 0x11));
  SetData(kLabelPrinter, "BarCodes2D", REG_BINARY, std::vector<BYTE>(sizeof(BARCODES_2D), 0x22));
  // Priority 2 and form id 7 are the values checked below.
  StoreFtkn(2, 7, 0x15E, 1);
  StoreRecord(kPrinterRecord);

  BARCODES_1D table1D;
  BARCODES_2D table2D;
  std::memset(&table1D, kFill, sizeof(table1D));
  std::memset(&table2D, kFill, sizeof(table2D));
  // Without a handle the user-interface plug-in returns 0 and the tables keep the fill.
  EXPECT_EQ(ReadBarcodeSettings(nullptr, kLabelPrinterW, &table1D, &table2D), 0u);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table1D)[0], kFill);
  EXPECT_EQ(uni::ReadBarcodeSettings(nullptr, kLabelPrinterW, &table1D, &table2D), kDevmodeCopied);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table1D)[0], 0x11);
  // The last byte shows the whole 2D table was copied, not only its start.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&table2D)[sizeof(table2D) - 1], 0x22);

  WORD priority = 0xbdbd;
  WORD formId = 0xbdbd;
  // Without a handle the user-interface plug-in still writes priority 0 over the preset 0xbdbd.
  ReadDevmodeFtknSettings(nullptr, kLabelPrinterW, &priority, nullptr, nullptr, nullptr, nullptr,
                          &formId);
  EXPECT_EQ(priority, 0);
  // The renderer finds priority 2 and form 7 through the printer's key.
  uni::ReadDevmodeFtknSettings(nullptr, kLabelPrinterW, &priority, nullptr, nullptr, nullptr,
                               nullptr, &formId);
  EXPECT_EQ(priority, 2);
  EXPECT_EQ(formId, 7);

  // The stored record needs the printer's name, which only a handle gives.
  XJ_DEVMODE record;
  EXPECT_EQ(uni::ReadDevmodeSettings(nullptr, &record, nullptr), kDevmodeMissing);
  // An empty name finds no printer key, so the renderer copies nothing and returns 0.
  EXPECT_EQ(uni::ReadBarcodeSettings(nullptr, u"", &table1D, &table2D), 0u);
}

}  // namespace
