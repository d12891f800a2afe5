// xjprint, run as a program on a fake rendering plug-in installed as the printer's
// "XJDRVUNI-260.DLL": the order of the calls it makes, the device and DEVMODE it sets up, the text
// objects of the runs, the spooled bytes, a failing spool and failing plug-in calls, and the errors
// of job descriptions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/pipe_watchdog.h"
#include "support/test_support.h"
#include "xjprint_fixture.h"

namespace {

using namespace xjprinttest;

const std::vector<std::string> kStartCalls = {
    "DllGetClassObject",
    "CreateInstance",
    "PublishDriverInterface ok",
    "GetInfo 1",
    "GetInfo 3",
    "GetImplementedMethod CommandCallback",
    "GetImplementedMethod FilterGraphics",
    "GetImplementedMethod ImageProcessing",
    "GetImplementedMethod Compression",
    "GetImplementedMethod HalftonePattern",
    "GetImplementedMethod MemoryUsage",
    "GetImplementedMethod TTYGetInfo",
    "GetImplementedMethod DownloadFontHeader",
    "GetImplementedMethod DownloadCharGlyph",
    "GetImplementedMethod TTDownloadMethod",
    "GetImplementedMethod OutputCharStr",
    "GetImplementedMethod SendFontCmd",
    "GetImplementedMethod TextOutAsBitmap",
    "GetImplementedMethod WritePrinter",
    "EnableDriver",
    "DevMode SIZE",
    "DevMode DEFAULT",
    "EnablePDEV",
};

std::vector<std::string> Join(std::vector<std::string> first,
                              const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

TEST_F(XjprintTest, DrivesThePluginInTheUniversalDriversOrder) {
  // Two pages: the two runs, then an empty page.
  const std::string twoPages = WriteJob(LabelJob(R"([{"texts": [
      {"text": "Hello", "face": "XJPL Font 3", "deviceFont": 3, "height": 50, "x": 40, "y": 100},
      {"text": "World", "face": "Arial", "height": 30, "x": 40, "y": 200}]}, {"texts": []}])",
                                                 R"("copies": 2, "collate": true,)"));
  const std::string output = work_ + "/label.prn";
  const Result result = Run({"-o", output, twoPages});
  ASSERT_EQ(result.code, 0) << result.err;

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].pages, 2u);
  EXPECT_EQ(jobs[0].size, 0u);  // the bytes went to the file
  const std::string id = std::to_string(jobs[0].id);
  EXPECT_EQ(Calls(), Join(kStartCalls, {
                                           "DrvStartDoc document=\"Shipping label\" job=" + id,
                                           "CommandCallback 1",
                                           "CommandCallback 2",
                                           "CommandCallback 8",
                                           "CommandCallback 20 709 1181",
                                           "CommandCallback 7 2",
                                           "CommandCallback 3",
                                           "DrvTextOut taken",
                                           "DrvTextOut handed back",
                                           "CommandCallback 4",
                                           "CommandCallback 3",
                                           "CommandCallback 4",
                                           "CommandCallback 5",
                                           "CommandCallback 6",
                                           "DisablePDEV",
                                           "DisableDriver",
                                           "Release 0",
                                       }));
  EXPECT_EQ(xjtest::ReadHostFile(output), "JOB;PAGE;TEXT Hello;PAGE;END;");
  EXPECT_EQ(result.out, "printer \"XJ Label 1\": pages 2, bytes 29, job " + id +
                            ", text runs taken 1, handed back 1\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(XjprintTest, SpoolsIntoAJobUnderTheDocumentName) {
  const Result result = Run({WriteJob(LabelJob(kTwoRuns))});
  ASSERT_EQ(result.code, 0) << result.err;
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "XJ Label 1");
  EXPECT_EQ(jobs[0].document, "Shipping label");
  EXPECT_EQ(jobs[0].status, JOB_STATUS_COMPLETE);
  EXPECT_EQ(jobs[0].pages, 1u);
  std::vector<BYTE> bytes;
  ASSERT_EQ(xjsim::ReadJobBytes(jobs[0].id, bytes), ERROR_SUCCESS);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "JOB;PAGE;TEXT Hello;END;");
  EXPECT_TRUE(Contains(LogLine("DrvStartDoc"), "job=" + std::to_string(jobs[0].id)));
}

struct DeviceCase {
  const char* name;
  const char* extra;            // top-level members of the job
  const char* enablePdev;       // part of the EnablePDEV line
  const char* customPaperSize;  // the CUSTOM_PAPERSIZE call
};

class XjprintDeviceTest : public XjprintTest, public ::testing::WithParamInterface<DeviceCase> {};

// Page size in dots is 0.1 mm * dpi / 254, rounded; landscape turns the page, not the paper.
TEST_P(XjprintDeviceTest, ReportsTheDeviceOfTheJob) {
  const DeviceCase& c = GetParam();
  const Result result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns, c.extra))});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(LogLine("EnablePDEV"), c.enablePdev)) << LogLine("EnablePDEV");
  EXPECT_EQ(LogLine("CommandCallback 20"), c.customPaperSize);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, XjprintDeviceTest,
    ::testing::Values(
        DeviceCase{
            .name = "Monochrome",
            .extra = R"("devmode": {"dmPaperWidth": 1000, "dmPaperLength": 600},)",
            .enablePdev =
                "printer=\"XJ Label 1\" colors=2 bits=1 page=1181x709 dpi=300 palette=2 fonts=3 hooks=23,24,35 "
                "paper=1000x600 orientation=1 color=1 copies=1 collate=0 quality=300",
            .customPaperSize = "CommandCallback 20 709 1181"},
        DeviceCase{
            .name = "ColourLandscape",
            .extra =
                R"("resolution": 203, "devmode": {"dmOrientation": 2, "dmColor": 2, "dmPaperWidth": 1000,
                      "dmPaperLength": 600},)",
            .enablePdev =
                "colors=16777216 bits=24 page=480x799 dpi=203 palette=0 fonts=3 hooks=23,24,35 "
                "paper=1000x600 orientation=2 color=2",
            .customPaperSize = "CommandCallback 20 480 799"},
        DeviceCase{
            .name = "SmallLabel",
            .extra = R"("copies": 3, "devmode": {"dmPaperWidth": 500, "dmPaperLength": 300},)",
            .enablePdev = "page=591x354 dpi=300",
            .customPaperSize = "CommandCallback 20 354 591"}),
    [](const auto& info) { return std::string(info.param.name); });

// The command callbacks of the GPD for the job's settings, in the universal driver's order: each
// job step the GPD has, and the commands of each section by their sequence numbers.
struct GpdCase {
  const char* name;
  const char* gpd;    // the driver's GPD
  const char* extra;  // top-level members of the job
  std::vector<std::string> callbacks;
};

class XjprintGpdTest : public XjprintTest, public ::testing::WithParamInterface<GpdCase> {
 protected:
  std::vector<std::string> Callbacks() const {
    std::vector<std::string> callbacks;
    for (const std::string& call : Calls()) {
      if (call.rfind("CommandCallback", 0) == 0) callbacks.push_back(call.substr(16));
    }
    return callbacks;
  }
};

TEST_P(XjprintGpdTest, SendsTheCallbacksOfTheJobsSettings) {
  const GpdCase& c = GetParam();
  UseGpd(c.gpd);
  const Result result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns, c.extra))});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(Callbacks(), c.callbacks);
}

// A command of each section (ids 41 to 47), a cursor move that goes with the page's image (10).
constexpr char kSectionsGpd[] = R"(*Command: CmdStartJob
{
    *CallbackID: 1
}
*Command: CmdSecondOfTheJob
{
    *Order: JOB_SETUP.20
    *CallbackID: 42
}
*Command: CmdFirstOfTheJob
{
    *Order: JOB_SETUP.5
    *CallbackID: 41
}
*Command: CmdStartDoc
{
    *CallbackID: 2
}
*Command: CmdDoc
{
    *Order: DOC_SETUP.1
    *CallbackID: 43
}
*Command: CmdStartPage
{
    *CallbackID: 3
}
*Command: CmdPage
{
    *Order: PAGE_SETUP.1
    *CallbackID: 44
}
*Command: CmdPageDone
{
    *Order: PAGE_FINISH.1
    *CallbackID: 45
}
*Command: CmdEndPage
{
    *CallbackID: 4
}
*Command: CmdDocDone
{
    *Order: DOC_FINISH.1
    *CallbackID: 46
}
*Command: CmdEndDoc
{
    *CallbackID: 5
}
*Command: CmdJobDone
{
    *Order: JOB_FINISH.1
    *CallbackID: 47
}
*Command: CmdEndJob
{
    *CallbackID: 6
}
*Command: CmdYMoveAbsolute
{
    *CallbackID: 10
    *Params: LIST(DestY)
}
)";

// Orientation, a label size of the GPD and a custom size, and a memory card with its two options.
constexpr char kOptionsGpd[] = R"(*MasterUnits: PAIR(600, 600)
*Feature: Orientation
{
    *DefaultOption: PORTRAIT
    *Option: PORTRAIT
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.1
            *CallbackID: 8
        }
    }
    *Option: LANDSCAPE_CC90
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.1
            *CallbackID: 9
        }
    }
}
*Feature: PaperSize
{
    *DefaultOption: LABEL100X60
    *Option: LABEL100X60
    {
        *PageDimensions: PAIR(2362, 1417)
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.3
            *CallbackID: 19
            *Params: LIST(PhysPaperLength, PhysPaperWidth)
        }
    }
    *Option: CUSTOMSIZE
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.3
            *CallbackID: 20
            *Params: LIST(PhysPaperLength, PhysPaperWidth, CursorOriginX)
        }
    }
}
*Feature: MemoryCard
{
    *DefaultOption: OFF
    *Option: OFF
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.5
            *CallbackID: 50
        }
    }
    *Option: ON
    {
        *Command: CmdSelect
        {
            *Order: DOC_SETUP.5
            *CallbackID: 51
        }
    }
}
)";

INSTANTIATE_TEST_SUITE_P(
    Gpds, XjprintGpdTest,
    ::testing::Values(
        GpdCase{"Sections",
                kSectionsGpd,
                "",
                {"1", "41", "42", "2", "43", "3", "44", "45", "4", "46", "5", "47", "6"}},
        // A size of its own is the custom size, in the GPD's master units of 600 dpi.
        GpdCase{"CustomSize", kOptionsGpd, "", {"8", "20 1417 2362 0", "50"}},
        // A form of the GPD's size takes its option; landscape turns the page, not the paper.
        GpdCase{"LandscapeLabel",
                kOptionsGpd,
                R"("devmode": {"dmPaperSize": 9, "dmOrientation": 2},)",
                {"9", "19 1417 2362", "50"}},
        GpdCase{"ChosenOption",
                kOptionsGpd,
                R"("features": {"MemoryCard": "ON"},)",
                {"8", "20 1417 2362 0", "51"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GpdErrorCase {
  const char* name;
  const char* gpd;
  const char* extra;
  const char* message;  // after "xjprint: the GPD of printer "XJ Label 1": "
};

class XjprintGpdErrorTest : public XjprintGpdTest {};

TEST_F(XjprintGpdErrorTest, NamesWhatTheJobCannotHave) {
  const GpdErrorCase cases[] = {
      {"UnknownFeature", kOptionsGpd, R"("features": {"Cutter": "ON"},)",
       "Cutter: no such feature in the GPD"},
      {"UnknownOption", kOptionsGpd, R"("features": {"MemoryCard": "MAYBE"},)",
       "MemoryCard: no option MAYBE"},
      {"UnknownVariable",
       "*Command: CmdX\n{\n*Order: DOC_SETUP.1\n*CallbackID: 60\n*Params: LIST(DestY)\n}\n", "",
       "CmdX: no value for the variable DestY of *Params"},
      {"Unclosed", "*Feature: Orientation\n{\n", "", "a \"{\" is not closed"},
      {"NoSequenceNumber", "*Command: CmdX\n{\n*Order: DOC_SETUP\n*CallbackID: 60\n}\n", "",
       "CmdX: *Order needs a sequence number: DOC_SETUP"},
      {"BandCallbackNoNumber",
       "*Feature: ColorMode\n{\n*DefaultOption: MONO\n*Option: MONO\n{\n*IPCallbackID: 7a\n}\n}\n",
       "", "ColorMode.MONO: *IPCallbackID is no number"},
      // A GPD without entries names no job step: the plug-in would never start the job.
      {"Empty", "", "", "the file has no entries"},
      {"CommentsOnly", "*% the model's commands\n\n", "", "the file has no entries"},
  };
  for (const GpdErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseGpd(c.gpd);
    const Result result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns, c.extra))});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err,
              std::string("xjprint: the GPD of printer \"XJ Label 1\": ") + c.message + "\n");
    EXPECT_TRUE(Callbacks().empty());
  }
}

// Stores the DEVMODE (with its private part) as the printer's.
void StoreDevMode(DEVMODEW* devMode) {
  xjsim::PinUser(u"anna");
  std::u16string name = u"XJ Label 1";
  HANDLE printer = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, &access));
  PRINTER_INFO_8W info{devMode};
  ASSERT_TRUE(SetPrinterW(printer, 8, reinterpret_cast<LPBYTE>(&info), 0));
  ClosePrinter(printer);
  xjsim::PinUser(nullptr);
}

// The private part the fake writes as its default: size 16, "FAKE", version 1, 0x11111111.
constexpr char kFakeDefault[] = "10 00 00 00 46 41 4b 45 01 00 00 00 11 11 11 11";

TEST_F(XjprintTest, AsksThePluginForItsPrivateDevModePart) {
  const Result result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns))});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(LogLine("DevMode SIZE"), "DevMode SIZE publicIn=no publicOut=no");
  EXPECT_EQ(
      LogLine("DevMode DEFAULT"),
      "DevMode DEFAULT size=16 out=00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 paper=1000x600");
  EXPECT_EQ(LogLine("DevMode MERGE"), "");
  EXPECT_TRUE(Contains(LogLine("EnablePDEV"), std::string("extra=16 private=") + kFakeDefault))
      << LogLine("EnablePDEV");
}

TEST_F(XjprintTest, MergesThePrintersStoredDevMode) {
  // The printer's stored DEVMODE: a 50 x 30 mm label with a private part of its own.
  std::vector<BYTE> stored(sizeof(DEVMODEW) + 16, 0);
  auto* devMode = reinterpret_cast<DEVMODEW*>(stored.data());
  devMode->dmSize = sizeof(DEVMODEW);
  devMode->dmDriverExtra = 16;
  devMode->dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_ORIENTATION;
  devMode->dmPaperWidth = 500;
  devMode->dmPaperLength = 300;
  devMode->dmOrientation = DMORIENT_PORTRAIT;
  const DWORD privatePart[] = {16, 0x454B4146, 1, 0x22222222};
  std::memcpy(stored.data() + sizeof(DEVMODEW), privatePart, sizeof(privatePart));
  StoreDevMode(devMode);

  Result result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns))});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(
      LogLine("DevMode MERGE"),
      "DevMode MERGE size=16 in=10 00 00 00 46 41 4b 45 01 00 00 00 22 22 22 22 publicIn=yes publicOut=yes");
  EXPECT_TRUE(Contains(LogLine("EnablePDEV"), "page=591x354")) << LogLine("EnablePDEV");
  EXPECT_TRUE(
      Contains(LogLine("EnablePDEV"), "private=10 00 00 00 46 41 4b 45 01 00 00 00 22 22 22 22"));

  // A failed merge leaves a zero-filled private part and a note; the job goes on.
  result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns))},
               {"XJ_FAKE_RENDERER_FAIL=DevMode MERGE"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(
      Contains(LogLine("EnablePDEV"), "private=00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"));
  EXPECT_TRUE(
      Contains(result.err, "DevMode(OEMDM_MERGE) of the rendering plug-in returned 0x8000FFFF"))
      << result.err;
}

TEST_F(XjprintTest, APluginWithoutDevModeGetsNoPrivatePart) {
  const Result result = Run({"-o", work_ + "/out.prn", WriteJob(LabelJob(kTwoRuns))},
                            {"XJ_FAKE_RENDERER_DEVMODE=notimpl"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(LogLine("DevMode DEFAULT"), "");
  EXPECT_TRUE(Contains(LogLine("EnablePDEV"), "extra=0 private=none")) << LogLine("EnablePDEV");
  EXPECT_EQ(
      result.err,
      "xjprint: note: DevMode(OEMDM_SIZE) of the rendering plug-in returned 0x80004001: the job's DEVMODE has "
      "no private part\n");
}

struct TextCase {
  const char* name;
  const char* run;       // the text run in the job
  const char* colour;    // "devmode" member choosing the device's colours
  const char* expected;  // the fake's record of the DrvTextOut call, from "type="
};

class XjprintTextTest : public XjprintTest, public ::testing::WithParamInterface<TextCase> {};

// Glyphs advance by height * 6 / 10 along the run; the background box reaches 8/10 of the height
// above the baseline and 2/10 below it; quarter turns set the layout flags.
TEST_P(XjprintTextTest, HandsTheRunToDrvTextOut) {
  const TextCase& c = GetParam();
  const std::string job = LabelJob(std::string(R"([{"texts": [)") + c.run + "]}]",
                                   std::string(R"("devmode": {"dmColor": )") + c.colour + "},");
  const Result result = Run({"-o", work_ + "/out.prn", WriteJob(job)});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::string line = LogLine("DrvTextOut");
  ASSERT_NE(line.find(" type="), std::string::npos) << line;
  EXPECT_EQ(line.substr(line.find(" type=") + 1), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, XjprintTextTest,
    ::testing::Values(
        TextCase{
            .name = "DeviceFont",
            .run =
                R"({"text": "AB", "face": "XJPL Font 3", "deviceFont": 3, "height": 50, "x": 40, "y": 100})",
            .colour = "1",
            .expected =
                "type=0x2 iFace=3 weight=400 selection=0 accel=0x2 box=40,60,100,110 color=0x0 "
                "glyphs=(40,100)(70,100) taken"},
        TextCase{
            .name = "BoldDeviceFont",
            .run =
                R"({"text": "AB", "face": "XJPL Font 3", "deviceFont": 2, "height": 50, "weight": 700,
                     "italic": true, "x": 40, "y": 100})",
            .colour = "1",
            .expected =
                "type=0x2 iFace=2 weight=700 selection=33 accel=0x2 box=40,60,100,110 color=0x0 "
                "glyphs=(40,100)(70,100) taken"},
        TextCase{
            .name = "SimulatedBoldItalicUpwards",
            .run =
                R"({"text": "xy", "face": "Arial", "height": 20, "weight": 700, "italic": true, "rotation": 900,
                     "color": "#FF0000", "x": 200, "y": 300})",
            .colour = "2",
            .expected =
                "type=0x6004 iFace=0 weight=400 selection=0 accel=0xc box=184,276,204,300 color=0xff0000 "
                "glyphs=(200,300)(200,288) handed back"},
        TextCase{
            .name = "UpsideDown",
            .run =
                R"({"text": "xy", "face": "Arial", "height": 10, "rotation": 1800, "x": 100, "y": 100})",
            .colour = "1",
            .expected =
                "type=0x4 iFace=0 weight=400 selection=0 accel=0xa box=88,98,100,108 color=0x0 "
                "glyphs=(100,100)(94,100) handed back"},
        TextCase{
            .name = "Downwards",
            .run =
                R"({"text": "xy", "face": "Arial", "height": 10, "rotation": 2700, "color": "#FFFFFF", "x": 100,
                     "y": 100})",
            .colour = "1",
            .expected =
                "type=0x4 iFace=0 weight=400 selection=0 accel=0x4 box=98,100,108,112 color=0x1 "
                "glyphs=(100,100)(100,106) handed back"},
        TextCase{
            .name = "Diagonal",
            .run =
                R"({"text": "xy", "face": "Arial", "height": 10, "rotation": 450, "x": 100, "y": 100})",
            .colour = "2",
            .expected =
                "type=0x4 iFace=0 weight=400 selection=0 accel=0x0 box=94,86,110,101 color=0x0 "
                "glyphs=(100,100)(104,96) handed back"}),
    [](const auto& info) { return std::string(info.param.name); });

// A job whose END_JOB never comes: the plug-in has to end it when its PDEV is disabled.
TEST_F(XjprintTest, WithoutEndJobThePdevIsDisabledAfterEndDoc) {
  const std::string output = work_ + "/out.prn";
  const Result result = Run({"--skip-end-job", "-o", output, WriteJob(LabelJob(kTwoRuns))});
  ASSERT_EQ(result.code, 0) << result.err;
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(calls.end() - 4, calls.end()),
      (std::vector<std::string>{"CommandCallback 5", "DisablePDEV", "DisableDriver", "Release 0"}));
}

// Mended: a failed spool write fails the job; the host takes the driver down, aborts the spooled
// job and writes no output file, and says so.
TEST_F(XjprintTest, AFailingSpoolWriteEndsTheJobButTakesTheDriverDown) {
  const std::string output = work_ + "/out.prn";
  const Result result =
      Run({"--fail-spool-after", "2", "-o", output, WriteJob(LabelJob(kTwoRuns))});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(
      result.err,
      "xjprint: CommandCallback(START_PAGE) of the rendering plug-in failed: HRESULT 0x80004005\n"
      "xjprint: the job failed: nothing written to " +
          output + "\n");
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(
      std::vector<std::string>(calls.end() - 4, calls.end()),
      (std::vector<std::string>{"CommandCallback 3", "DisablePDEV", "DisableDriver", "Release 0"}));
  EXPECT_FALSE(std::filesystem::exists(output));
  EXPECT_EQ(result.out, "");
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  EXPECT_TRUE(jobs.empty());
}

// Mended: a spooled job that failed is deleted as an aborted job, not left complete.
TEST_F(XjprintTest, AFailedSpooledJobIsDeleted) {
  const Result result = Run({"--fail-spool-after", "1", WriteJob(LabelJob(kTwoRuns))});
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(Contains(result.err, "xjprint: the job failed: spooled job 1 deleted\n"))
      << result.err;
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  EXPECT_TRUE(jobs.empty());
}

struct FailureCase {
  const char* name;
  const char* call;                    // the call the fake fails
  const char* message;                 // xjprint's complaint
  bool jobStarted;                     // the spooled job was started: it is aborted
  std::vector<std::string> lastCalls;  // the end of the call log
};

class XjprintFailureTest : public XjprintTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(XjprintFailureTest, NamesTheCallAndTakesDownWhatWasSetUp) {
  const FailureCase& c = GetParam();
  const std::string output = work_ + "/out.prn";
  const Result result = Run({"-o", output, WriteJob(LabelJob(kTwoRuns))},
                            {std::string("XJ_FAKE_RENDERER_FAIL=") + c.call});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(
      result.err,
      std::string("xjprint: ") + c.message + "\n" +
          (c.jobStarted ? "xjprint: the job failed: nothing written to " + output + "\n" : ""));
  const std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), c.lastCalls.size());
  EXPECT_EQ(
      std::vector<std::string>(calls.end() - static_cast<long>(c.lastCalls.size()), calls.end()),
      c.lastCalls);
  EXPECT_FALSE(std::filesystem::exists(output));
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  EXPECT_TRUE(jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, XjprintFailureTest,
    ::testing::Values(
        FailureCase{
            .name = "GetInfo",
            .call = "GetInfo",
            .message =
                "GetInfo(OEMGI_GETSIGNATURE) of the rendering plug-in failed: HRESULT 0x8000FFFF",
            .jobStarted = false,
            .lastCalls = {"PublishDriverInterface ok", "GetInfo 1", "Release 0"}},
        FailureCase{
            .name = "EnableDriver",
            .call = "EnableDriver",
            .message = "EnableDriver of the rendering plug-in failed: HRESULT 0x8000FFFF",
            .jobStarted = false,
            .lastCalls = {"GetImplementedMethod WritePrinter", "EnableDriver", "Release 0"}},
        FailureCase{.name = "EnablePDEV",
                    .call = "EnablePDEV",
                    .message = "EnablePDEV of the rendering plug-in failed: HRESULT 0x8000FFFF",
                    .jobStarted = false,
                    .lastCalls = {"DevMode DEFAULT", "EnablePDEV", "DisableDriver", "Release 0"}},
        FailureCase{
            .name = "StartJob",
            .call = "CommandCallback 1",
            .message = "CommandCallback(START_JOB) of the rendering plug-in failed: "
                       "HRESULT 0x8000FFFF",
            .jobStarted = true,
            .lastCalls = {"CommandCallback 1", "DisablePDEV", "DisableDriver", "Release 0"}},
        FailureCase{.name = "EndPage",
                    .call = "CommandCallback 4",
                    .message = "CommandCallback(END_PAGE) of the rendering plug-in failed: "
                               "HRESULT 0x8000FFFF",
                    .jobStarted = true,
                    .lastCalls = {"DrvTextOut handed back", "CommandCallback 4", "DisablePDEV",
                                  "DisableDriver", "Release 0"}},
        FailureCase{.name = "TextOut",
                    .call = "DrvTextOut",
                    .message = "DrvTextOut of the rendering plug-in returned FALSE for text run 1 "
                               "of page 1",
                    .jobStarted = true,
                    .lastCalls = {"CommandCallback 3", "DrvTextOut taken", "DisablePDEV",
                                  "DisableDriver", "Release 0"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XjprintTest, NeedsASystemAndLeavesAMissingFolderAlone) {
  const std::string nowhere = work_ + "/nowhere";
  const Result result = Run({WriteJob(LabelJob(kTwoRuns))}, {"XJ_SYSTEM_DIR=" + nowhere});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjprint: no simulated system in " + nowhere + " (run: xjsystem create)\n");
  EXPECT_FALSE(std::filesystem::exists(nowhere));
}

TEST_F(XjprintTest, NeedsThePrinterAndItsRenderingPlugin) {
  Result result = Run({WriteJob(R"({"printer": "No Such Printer", "pages": [{"texts": []}]})")});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjprint: no printer named \"No Such Printer\"\n");

  const std::string package = work_ + "/plain";
  std::filesystem::create_directories(package);
  std::ofstream(package + "/XJ4000.GPD") << "*GPDSpecVersion: \"1.0\"\n";
  ASSERT_EQ(xjsim::InstallDriver("XJ Plain Driver", package, "1.0.0.0", "1/1/2026"), ERROR_SUCCESS);
  ASSERT_EQ(xjsim::AddPrinter({.name = "XJ Plain",
                               .driver = "XJ Plain Driver",
                               .port = "LPT1:",
                               .share = "",
                               .comment = "",
                               .location = "",
                               .attributes = 0}),
            ERROR_SUCCESS);
  result = Run({WriteJob(R"({"printer": "XJ Plain", "pages": [{"texts": []}]})")});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(
      result.err,
      "xjprint: the driver \"XJ Plain Driver\" of printer \"XJ Plain\" has no rendering plug-in "
      "XJDRVUNI-260.DLL among its files\n");
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  EXPECT_TRUE(jobs.empty());
}

// A page must have dots across and down, fit the printer's largest page either way round (its
// GPD's largest paper size, here a custom size of at most 1370 x 14173 in master units of 1/300
// inch: 1160 x 12000 in 0.1 mm) and have at most 2^27 dots; the page of the printer's stored
// DEVMODE (here a 0 mm long one) with the job's fields counts. One that does not is refused before
// it is drawn or the plug-in gets its device, as a fault of the job description's devmode.
struct PageSizeCase {
  const char* name;
  const char* extra;            // top-level members of the job
  const char* problem;          // after "/devmode: "; "" for a page that prints
  bool storedNoLength = false;  // the printer's stored DEVMODE has a length of 0
};

class XjprintPageSizeTest : public XjprintTest,
                            public ::testing::WithParamInterface<PageSizeCase> {};

TEST_P(XjprintPageSizeTest, RefusesAPageItCannotPrint) {
  const PageSizeCase& c = GetParam();
  std::string gpd = kFakeGpd;
  const std::string custom = "*Option: CUSTOMSIZE\n    {\n";
  gpd.insert(gpd.find(custom) + custom.size(), "        *MaxSize: PAIR(1370, 14173)\n");
  gpd.insert(gpd.find('\n') + 1, "*MasterUnits: PAIR(300, 300)\n");
  UseGpd(gpd);
  if (c.storedNoLength) {
    DEVMODEW stored{};
    stored.dmSize = sizeof(DEVMODEW);
    stored.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH;
    stored.dmPaperWidth = 1000;
    StoreDevMode(&stored);
  }
  const std::string path = WriteJob(LabelJob(R"([{"graphics": [
      {"type": "rectangle", "x": 0, "y": 0, "width": 8, "height": 8}]}])",
                                             c.extra));
  const Result result = Run({"-o", work_ + "/out.prn", "--page-images", work_ + "/pages", path},
                            {"XJ_FAKE_RENDERER_BANDS=1"});
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  if (std::string(c.problem).empty()) {
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(std::filesystem::exists(work_ + "/pages/page-1.png"));
    return;
  }
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err, "xjprint: " + path + ": /devmode: " + c.problem + "\n");
  EXPECT_EQ(LogLine("EnablePDEV"), "");
  EXPECT_TRUE(jobs.empty());
  EXPECT_FALSE(std::filesystem::exists(work_ + "/pages"));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, XjprintPageSizeTest,
    ::testing::Values(
        // 1 x 600 at 72 dots per inch: 0.28 dots across, 170.08 down.
        PageSizeCase{.name = "NoDotsAcross",
                     .extra = R"("resolution": 72, "devmode": {"dmPaperWidth": 1},)",
                     .problem = "the paper of 1 x 600 (0.1 mm, width x length) at 72 dots per inch "
                                "has no dots across or down (0 x 170)"},
        PageSizeCase{.name = "NoDotsDownInTheStoredDevMode",
                     .extra = "",
                     .problem = "the paper of 1000 x 0 (0.1 mm, width x length) at 300 dots per "
                                "inch has no dots across or down (1181 x 0)",
                     .storedNoLength = true},
        PageSizeCase{.name = "TheLargestPage",
                     .extra = R"("devmode": {"dmPaperWidth": 1160, "dmPaperLength": 12000},)",
                     .problem = ""},
        // A label may be printed turned.
        PageSizeCase{.name = "TheLargestPageTurned",
                     .extra = R"("devmode": {"dmPaperWidth": 12000, "dmPaperLength": 1160},)",
                     .problem = ""},
        // 1161 is 1371 dots at 300 dots per inch.
        PageSizeCase{.name = "WiderThanTheLargestPageEitherWay",
                     .extra = R"("devmode": {"dmPaperWidth": 1161, "dmPaperLength": 1161},)",
                     .problem = "the paper of 1161 x 1161 (0.1 mm, width x length) fits the "
                                "printer's largest page, 1160 x 12000, neither way round"},
        // Turned, the page is as long as the paper is wide: the paper counts.
        PageSizeCase{.name = "LongerThanTheLargestPageInLandscape",
                     .extra = R"("devmode": {"dmPaperWidth": 1000, "dmPaperLength": 12001,
                                             "dmOrientation": 2},)",
                     .problem = "the paper of 1000 x 12001 (0.1 mm, width x length) fits the "
                                "printer's largest page, 1160 x 12000, neither way round"},
        PageSizeCase{.name = "TheLargestNumbers",
                     .extra = R"("resolution": 2400, "devmode": {"dmPaperWidth": 32767,
                                 "dmPaperLength": 32767, "dmColor": 2},)",
                     .problem = "the paper of 32767 x 32767 (0.1 mm, width x length) fits the "
                                "printer's largest page, 1160 x 12000, neither way round"},
        // 1160 x 12000 at 2400 dots per inch: 1.24 billion dots, 3.7 GB in colour.
        PageSizeCase{.name = "MoreDotsThanTheHostDraws",
                     .extra = R"("resolution": 2400, "devmode": {"dmPaperWidth": 1160,
                                 "dmPaperLength": 12000, "dmColor": 2},)",
                     .problem = "the paper of 1160 x 12000 (0.1 mm, width x length) at 2400 dots "
                                "per inch has 10961 x 113386 dots, more than the 134217728 the "
                                "host draws"}),
    [](const auto& info) { return std::string(info.param.name); });

struct JobErrorCase {
  const char* name;
  const char* content;  // null: no file
  const char* problem;  // after "xjprint: <file>: "
};

class XjprintJobErrorTest : public XjprintTest,
                            public ::testing::WithParamInterface<JobErrorCase> {};

TEST_P(XjprintJobErrorTest, NamesTheFileThePlaceAndTheProblem) {
  const JobErrorCase& c = GetParam();
  const std::string path = c.content == nullptr ? work_ + "/missing.json" : WriteJob(c.content);
  const Result result = Run({path});
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err.rfind("xjprint: " + path + ": " + c.problem, 0), 0u) << result.err;
  EXPECT_TRUE(LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, XjprintJobErrorTest,
    ::testing::Values(
        JobErrorCase{"MissingFile", nullptr, "no such job description\n"},
        JobErrorCase{"BadJson", "{\"printer\": \"XJ Label 1\",\n \"pages\": [}",
                     "not valid JSON: parse error at line 2"},
        JobErrorCase{"MissingPrinter", R"({"pages": [{"texts": []}]})", "/printer: missing\n"},
        JobErrorCase{"UnknownKey",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "A", "face": "Arial", "height": 10, "x": 0, "y": 0, "colour": "#000000"}]}]})",
                     "/pages/0/texts/0/colour: unknown key\n"},
        JobErrorCase{"WrongType",
                     R"({"printer": "XJ Label 1", "copies": "2", "pages": [{"texts": []}]})",
                     "/copies: expected an integer, found string\n"},
        JobErrorCase{"WrongTypeDeepDown",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "A", "face": "Arial", "height": 10, "x": 0, "y": 0, "italic": 1}]}]})",
                     "/pages/0/texts/0/italic: expected true or false, found number\n"},
        JobErrorCase{"OutOfRange",
                     R"({"printer": "XJ Label 1", "devmode": {"dmOrientation": 3}, "pages": [{}]})",
                     "/devmode/dmOrientation: out of range 1 to 2\n"},
        JobErrorCase{
            "MissingHeight",
            R"({"printer": "XJ Label 1", "pages": [{"texts": [{"text": "A", "face": "Arial", "x": 0, "y": 0}]}]})",
            "/pages/0/texts/0/height: missing\n"},
        JobErrorCase{"BadColour",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "A", "face": "Arial", "height": 10, "x": 0, "y": 0, "color": "red"}]}]})",
                     "/pages/0/texts/0/color: expected \"#RRGGBB\"\n"},
        JobErrorCase{"UnknownPageMember",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [], "images": []}]})",
                     "/pages/0/images: unknown key\n"},
        JobErrorCase{"UnknownGraphic",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [{"type": "circle"}]}]})",
                     "/pages/0/graphics/0/type: expected \"rectangle\", \"line\" or \"image\"\n"},
        JobErrorCase{"RectangleWithoutWidth",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [
                         {"type": "rectangle", "x": 0, "y": 0, "height": 5}]}]})",
                     "/pages/0/graphics/0/width: missing\n"},
        JobErrorCase{"LineTooThin",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [
                         {"type": "line", "x1": 0, "y1": 0, "x2": 9, "y2": 0, "thickness": 0}]}]})",
                     "/pages/0/graphics/0/thickness: out of range 1 to 10000\n"},
        JobErrorCase{"ImageFileMissing",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [
                         {"type": "image", "file": "nothing.png", "x": 0, "y": 0}]}]})",
                     "/pages/0/graphics/0/file: cannot read the image \""},
        JobErrorCase{"ImageFileNotAPicture",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [
                         {"type": "image", "file": "job.json", "x": 0, "y": 0}]}]})",
                     "/pages/0/graphics/0/file: neither a PNG nor a BMP file\n"},
        // The place counts pages and elements: good ones before the bad one move it on.
        JobErrorCase{"LaterPageLaterGraphic",
                     R"({"printer": "XJ Label 1", "pages": [
                         {"graphics": [{"type": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1}]},
                         {"graphics": [{"type": "rectangle", "x": 0, "y": 0, "width": 1, "height": 1},
                                       {"type": "line", "x1": 0, "y1": 0, "x2": 1, "y2": 1},
                                       {"type": "rectangle", "x": 0, "y": 0, "width": 0, "height": 1}]}]})",
                     "/pages/1/graphics/2/width: out of range 1 to 100000\n"},
        JobErrorCase{"LaterPageTextNoObject",
                     R"({"printer": "XJ Label 1", "pages": [{}, {}, {"texts": [
                         {"text": "A", "face": "Arial", "height": 10, "x": 0, "y": 0}, 7]}]})",
                     "/pages/2/texts/1: expected an object, found number\n"},
        JobErrorCase{"OrientationIsNoFeatureOption",
                     R"({"printer": "XJ Label 1", "features": {"Orientation": "LANDSCAPE_CC90"},
                         "pages": [{}]})",
                     "/features/Orientation: set by the devmode's fields\n"},
        JobErrorCase{"NoPages", R"({"printer": "XJ Label 1", "pages": []})",
                     "/pages: a job needs at least one page\n"},
        JobErrorCase{"NotAnObject", R"(["XJ Label 1"])",
                     "top level: expected an object, found array\n"},
        // A number no double holds: the message says where it stands.
        JobErrorCase{"NumberOverflow", "{\"printer\": \"XJ Label 1\",\n \"copies\": 1e400}",
                     "not valid JSON: line 2, column 16: number overflow parsing '1e400'\n"},
        // A NUL would end the name where the platform reads it: another printer, document or face.
        JobErrorCase{"NulInPrinter", R"({"printer": "XJ Label 1\u0000x", "pages": [{}]})",
                     "/printer: holds a NUL character\n"},
        JobErrorCase{"NulInDocument",
                     R"({"printer": "XJ Label 1", "document": "a\u0000b", "pages": [{}]})",
                     "/document: holds a NUL character\n"},
        JobErrorCase{"NulInFace",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "A", "face": "Arial\u0000", "height": 10, "x": 0, "y": 0}]}]})",
                     "/pages/0/texts/0/face: holds a NUL character\n"},
        JobErrorCase{"NulInImageFile",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [
                         {"type": "image", "file": "job.json\u0000.png", "x": 0, "y": 0}]}]})",
                     "/pages/0/graphics/0/file: holds a NUL character\n"},
        // The first problem in the order the description is checked, wherever it stands in the
        // file: the top level's members (its keys in their sorted order) before the pages, a
        // page's own members before its texts, its texts before its graphics.
        JobErrorCase{
            "TopLevelBeforePages",
            R"({"pages": [{"texts": [{"text": 5}]}], "copies": 0, "printer": "XJ Label 1"})",
            "/copies: out of range 1 to 9999\n"},
        JobErrorCase{"FirstUnknownKeyInOrder",
                     R"({"printer": "XJ Label 1", "zeta": 1, "alpha": {"b": [1]}, "pages": [{}]})",
                     "/alpha: unknown key\n"},
        JobErrorCase{
            "PageMemberBeforeItsRuns",
            R"({"printer": "XJ Label 1", "pages": [{"texts": [{"text": 1}], "a/b~c": 1}]})",
            "/pages/0/a~1b~0c: unknown key\n"},
        JobErrorCase{
            "GraphicsListBeforeRuns",
            R"({"printer": "XJ Label 1", "pages": [{"texts": [{"text": 1}], "graphics": {}}]})",
            "/pages/0/graphics: expected an array, found object\n"},
        JobErrorCase{"TextsBeforeGraphics",
                     R"({"printer": "XJ Label 1", "pages": [{"graphics": [{"type": "circle"}],
                         "texts": [{"text": "A"}]}]})",
                     "/pages/0/texts/0/face: missing\n"},
        JobErrorCase{"PageNotAnObject", R"({"printer": "XJ Label 1", "pages": [{}, [7]]})",
                     "/pages/1: expected an object, found array\n"},
        JobErrorCase{"RunNotAnObject", R"({"printer": "XJ Label 1", "pages": [{"texts": [null]}]})",
                     "/pages/0/texts/0: expected an object, found null\n"},
        JobErrorCase{"FractionForAnInteger",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "A", "face": "Arial", "height": 10.5, "x": 0, "y": 0}]}]})",
                     "/pages/0/texts/0/height: expected an integer, found number\n"},
        JobErrorCase{"HugeInteger",
                     R"({"printer": "XJ Label 1", "copies": 18446744073709551615, "pages": [{}]})",
                     "/copies: out of range 1 to 9999\n"},
        JobErrorCase{
            "FeatureNotAName",
            R"({"printer": "XJ Label 1", "features": {"Speed": "5", "Cut": 1}, "pages": [{}]})",
            "/features/Cut: expected a string, found number\n"},
        // A key given twice counts with its last value.
        JobErrorCase{"LastOfTwoKeysCounts",
                     R"({"printer": "XJ Label 1", "copies": "x", "copies": 2, "pages": [{}],
                         "pages": []})",
                     "/pages: a job needs at least one page\n"},
        // The text must be JSON before anything is checked.
        JobErrorCase{"SyntaxBeforeProblems", "{\"printer\": 5, \"pages\": [{\"texts\": 1}, }",
                     "not valid JSON: parse error at line 1, column 40"},
        // Glyph positions and the box around the glyphs must be 32-bit coordinates.
        JobErrorCase{"RunPastTheRight",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "AB", "face": "Arial", "height": 100, "x": 2147483600, "y": 0}]}]})",
                     "/pages/0/texts/0: the run's glyphs reach beyond the device's 32-bit "
                     "coordinates\n"},
        JobErrorCase{"BoxAboveTheTop",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "A", "face": "Arial", "height": 100, "x": 0, "y": -2147483600}]}]})",
                     "/pages/0/texts/0: the run's glyphs reach beyond the device's 32-bit "
                     "coordinates\n"},
        JobErrorCase{"TurnedRunPastTheLeft",
                     R"({"printer": "XJ Label 1", "pages": [{"texts": [
                         {"text": "ABC", "face": "Arial", "height": 100, "rotation": 1800,
                          "x": -2147483500, "y": 0}]}]})",
                     "/pages/0/texts/0: the run's glyphs reach beyond the device's 32-bit "
                     "coordinates\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture's file must be a regular file, which has an end to read up to: a device would be read
// without end, a pipe would wait for a writer, and an empty name would name the job's folder.
struct PictureFileCase {
  const char* name;
  const char* file;     // the image's file
  const char* made;     // what the test makes in its work folder under that name: "", "folder",
                        // "pipe"
  const char* problem;  // after "/pages/0/graphics/0/file: ", "WORK" the work folder
};

class XjprintPictureFileTest : public XjprintTest,
                               public ::testing::WithParamInterface<PictureFileCase> {};

TEST_P(XjprintPictureFileTest, TakesOnlyARegularFile) {
  const PictureFileCase& c = GetParam();
  const std::string made = work_ + "/" + c.file;
  if (std::string(c.made) == "folder") std::filesystem::create_directory(made);
  if (std::string(c.made) == "pipe") {
    ASSERT_EQ(mkfifo(made.c_str(), 0600), 0);
  }
  const std::string path = WriteJob(LabelJob(R"([{"graphics": [{"type": "image", "file": ")" +
                                             std::string(c.file) + R"(", "x": 0, "y": 0}]}])"));
  std::string problem = c.problem;
  if (const size_t at = problem.find("WORK"); at != std::string::npos)
    problem.replace(at, 4, work_);
  const Result result = Run({path});
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err, "xjprint: " + path + ": /pages/0/graphics/0/file: " + problem + "\n");
  EXPECT_TRUE(LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, XjprintPictureFileTest,
    ::testing::Values(PictureFileCase{"Folder", "logo.png", "folder",
                                      "the file WORK/logo.png is a folder, not a picture"},
                      PictureFileCase{"Device", "/dev/zero", "",
                                      "the file /dev/zero is a device, not a picture"},
                      PictureFileCase{"Pipe", "logo.png", "pipe",
                                      "the file WORK/logo.png is a pipe, not a picture"},
                      PictureFileCase{"EmptyName", "", "", "empty"}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture file that cannot be read whole is named with why, in the host's words: a kernel file
// that reads on past the size it reports (0), one whose first read fails, and one larger than any
// picture the host draws.
struct UnreadablePictureCase {
  xjtest::HostileFile kind;
  const char* why;
};
void PrintTo(const UnreadablePictureCase& c, std::ostream* out) { *out << xjtest::NameOf(c.kind); }

class XjprintUnreadablePictureTest : public XjprintTest,
                                     public ::testing::WithParamInterface<UnreadablePictureCase> {};

TEST_P(XjprintUnreadablePictureTest, SaysWhichFileAndWhy) {
  const UnreadablePictureCase& c = GetParam();
  const std::string picture = work_ + "/logo.png";
  ASSERT_TRUE(xjtest::MakeHostileFile(c.kind, picture));
  const std::string path = WriteJob(
      LabelJob(R"([{"graphics": [{"type": "image", "file": "logo.png", "x": 0, "y": 0}]}])"));
  const Result result = Run({path}, {}, xjtest::TimeAllowed(30));
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err, "xjprint: " + path +
                            ": /pages/0/graphics/0/file: cannot read the image \"" + picture +
                            "\": " + c.why + "\n");
  EXPECT_TRUE(LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, XjprintUnreadablePictureTest,
    ::testing::Values(UnreadablePictureCase{xjtest::HostileFile::LinkToProcPagemap,
                                            "it holds more than the 0 bytes its size says"},
                      UnreadablePictureCase{xjtest::HostileFile::LinkToProcMem,
                                            "reading it failed: Input/output error"},
                      UnreadablePictureCase{xjtest::HostileFile::ThreeGigabytesOfZeros,
                                            "it is too large: 3072 MiB, more than 384 MiB"}),
    [](const auto& info) { return xjtest::NameOf(info.param.kind); });

// The job description must be a regular file too: a folder is named as what it is, not as a
// missing file, and a pipe or a device is refused unread.
struct JobFileCase {
  const char* name;
  const char* made;  // "folder" or "pipe" made as the job's file, else a device's path
  const char* kind;
};

class XjprintJobFileTest : public XjprintTest, public ::testing::WithParamInterface<JobFileCase> {};

TEST_P(XjprintJobFileTest, TakesOnlyARegularFile) {
  const JobFileCase& c = GetParam();
  std::string path = work_ + "/job.json";
  std::optional<xjtest::PipeWatchdog> watchdog;  // ends the wait of a host that reads the pipe
  if (std::string(c.made) == "folder") {
    ASSERT_TRUE(std::filesystem::create_directory(path));
  } else if (std::string(c.made) == "pipe") {
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    watchdog.emplace(path, std::chrono::seconds(10));
  } else {
    path = c.made;
  }
  const Result result = Run({path});
  if (watchdog) {
    EXPECT_FALSE(watchdog->Fired());
  }
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err, "xjprint: " + path + ": is " + c.kind + ", not a job description\n");
  EXPECT_TRUE(LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Files, XjprintJobFileTest,
                         ::testing::Values(JobFileCase{"Folder", "folder", "a folder"},
                                           JobFileCase{"Pipe", "pipe", "a pipe"},
                                           JobFileCase{"Device", "/dev/zero", "a device"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A job description that cannot be read whole is refused at once, with why: one larger than any
// job description the host reads (before anything of it is read), and kernel files that read on
// past the size they report (0) or fail their first read. One of the largest size is read.
struct UnreadableJobCase {
  const char* name;
  std::function<bool(const std::string&)> make;
  const char* why;  // "": read, and then refused as no JSON
};
void PrintTo(const UnreadableJobCase& c, std::ostream* out) { *out << c.name; }

class XjprintUnreadableJobTest : public XjprintTest,
                                 public ::testing::WithParamInterface<UnreadableJobCase> {};

TEST_P(XjprintUnreadableJobTest, SaysWhyAtOnce) {
  const UnreadableJobCase& c = GetParam();
  const std::string path = work_ + "/job.json";
  ASSERT_TRUE(c.make(path));
  const Result result = Run({path}, {}, xjtest::TimeAllowed(30));
  EXPECT_EQ(result.code, 2);
  const std::string said = "xjprint: " + path + ": " +
                           (*c.why != 0 ? std::string("cannot read the job description: ") + c.why
                                        : std::string("not valid JSON: "));
  EXPECT_EQ(result.err.substr(0, said.size()), said);
  EXPECT_TRUE(LogLines().empty());
}

constexpr std::uintmax_t kMostJobBytes = std::uintmax_t{64} << 20;

INSTANTIATE_TEST_SUITE_P(
    Files, XjprintUnreadableJobTest,
    ::testing::Values(
        UnreadableJobCase{"ThreeGigabytes",
                          xjtest::RefusedFile(xjtest::HostileFile::ThreeGigabytesOfZeros).make,
                          "it is too large: 3072 MiB, more than 64 MiB\n"},
        UnreadableJobCase{
            "OneByteAboveTheBound",
            [](const std::string& path) { return xjtest::MakeSparseFile(path, kMostJobBytes + 1); },
            "it is too large: 67108865 bytes, more than 64 MiB\n"},
        UnreadableJobCase{
            "AtTheBound",
            [](const std::string& path) { return xjtest::MakeSparseFile(path, kMostJobBytes); },
            ""},
        UnreadableJobCase{"LinkToProcPagemap",
                          xjtest::RefusedFile(xjtest::HostileFile::LinkToProcPagemap).make,
                          "it holds more than the 0 bytes its size says\n"},
        UnreadableJobCase{"LinkToProcMem",
                          xjtest::RefusedFile(xjtest::HostileFile::LinkToProcMem).make,
                          "reading it failed: Input/output error\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A run at the edge of the coordinates that still fits is printed, and drawn into the page where
// the plug-in hands it back: its glyphs may reach beyond its cell, and beyond 32 bits.
struct FittingRunCase {
  const char* name;
  const char* run;
};

class XjprintFittingRunTest : public XjprintTest,
                              public ::testing::WithParamInterface<FittingRunCase> {};

TEST_P(XjprintFittingRunTest, PrintsTheRun) {
  const Result result =
      Run({WriteJob(LabelJob(std::string(R"([{"texts": [)") + GetParam().run + "]}]"))},
          {"XJ_FAKE_RENDERER_BANDS=1"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(result.out, ", handed back 1")) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, XjprintFittingRunTest,
    ::testing::Values(
        // Two glyphs of 60 dots from 2147483527 end at 2147483647; the box reaches 80 dots above y.
        FittingRunCase{"AtTheRightAndTheTop", R"({"text": "AB", "face": "Arial", "height": 100,
                                                   "x": 2147483527, "y": -2147483568})"},
        // A cell 1 dot high lies below its baseline (8/10 of a dot above it is none), but its
        // glyph has a dot above the baseline.
        FittingRunCase{"OneDotHighAtTheTopLeft", R"({"text": "A", "face": "Arial", "height": 1,
                                                      "x": -2147483648, "y": -2147483648})"},
        FittingRunCase{"OneDotHighAtTheBottomRight",
                       R"({"text": "W", "face": "Arial", "height": 1, "x": 2147483647,
                           "y": 2147483646})"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a job writes, its spooled bytes or its output file, must fit the free space (XJ_DISK_FREE)
// and reach its folder. A job that is printed says so and its job tells where its bytes are; a
// write that fails aborts the job: no summary line, no job left in the spooler, no spool file and
// no output file, and the last message says that the job failed.
struct JobOutputCase {
  const char* name;
  const char* output;    // the -o file in the work folder; nullptr for a spooled job
  const char* diskFree;  // XJ_DISK_FREE; nullptr for the host's free space
  const char* message;   // part of the complaint; nullptr when the job is printed
};

class XjprintJobOutputTest : public XjprintTest,
                             public ::testing::WithParamInterface<JobOutputCase> {};

TEST_P(XjprintJobOutputTest, KeepsAJobOnlyWhenEveryByteIsWritten) {
  const JobOutputCase& c = GetParam();
  const std::string output = c.output != nullptr ? work_ + "/" + c.output : "";
  std::vector<std::string> words{WriteJob(LabelJob(kTwoRuns))};
  if (c.output != nullptr) words.insert(words.begin(), {"-o", output});
  std::vector<std::string> settings;
  if (c.diskFree != nullptr) settings.push_back(std::string("XJ_DISK_FREE=") + c.diskFree);
  const Result result = Run(words, settings);
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  // "JOB;PAGE;TEXT Hello;END;" is 24 bytes.
  const std::string stream = "JOB;PAGE;TEXT Hello;END;";
  if (c.message == nullptr) {
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out,
              "printer \"XJ Label 1\": pages 1, bytes 24, job 1, text runs taken 1, "
              "handed back 1\n");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].status, JOB_STATUS_COMPLETE);
    std::vector<BYTE> bytes;
    ASSERT_EQ(xjsim::ReadJobBytes(1, bytes), ERROR_SUCCESS);
    if (c.output == nullptr) {
      EXPECT_EQ(jobs[0].outputFile, "");
      EXPECT_EQ(std::string(bytes.begin(), bytes.end()), stream);
      return;
    }
    // The job names its file by its platform path.
    EXPECT_EQ(jobs[0].outputFile, xjsim::ToUtf8(xjtest::HostFileAsPlatformPath(output)));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(xjtest::ReadHostFile(output), stream);
    return;
  }
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(Contains(result.err, c.message)) << result.err;
  const std::string last = c.output == nullptr
                               ? "xjprint: the job failed: spooled job 1 deleted\n"
                               : "xjprint: the job failed: nothing written to " + output + "\n";
  EXPECT_TRUE(result.err.size() >= last.size() &&
              result.err.compare(result.err.size() - last.size(), last.size(), last) == 0)
      << result.err;
  EXPECT_TRUE(jobs.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/drive_c/Windows/System32/spool/PRINTERS"));
  if (c.output != nullptr) {
    EXPECT_FALSE(std::filesystem::exists(output));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, XjprintJobOutputTest,
    ::testing::Values(
        JobOutputCase{
            .name = "SpooledFits", .output = nullptr, .diskFree = "24", .message = nullptr},
        JobOutputCase{.name = "SpooledDiskFull",
                      .output = nullptr,
                      .diskFree = "23",
                      .message = "WritePrinter failed: ERROR_DISK_FULL (112)"},
        JobOutputCase{.name = "SpooledNoSpace",
                      .output = nullptr,
                      .diskFree = "0",
                      .message = "WritePrinter failed: ERROR_DISK_FULL (112)"},
        // A name beyond ASCII reaches its file.
        JobOutputCase{
            .name = "FileFits", .output = "étiquette.prn", .diskFree = "24", .message = nullptr},
        JobOutputCase{.name = "FileDiskFull",
                      .output = "étiquette.prn",
                      .diskFree = "10",
                      .message = "WriteFile failed: ERROR_DISK_FULL (112); nothing of it is left"},
        JobOutputCase{.name = "FileNoSpace",
                      .output = "étiquette.prn",
                      .diskFree = "0",
                      .message = "WriteFile failed: ERROR_DISK_FULL (112); nothing of it is left"},
        JobOutputCase{.name = "FileInAMissingFolder",
                      .output = "missing/label.prn",
                      .diskFree = nullptr,
                      .message = "CreateFileW failed: ERROR_PATH_NOT_FOUND (3)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A stream of several megabytes goes on to the file or the spooled job while the job runs: 300
// pages of a 10000-character text in the fake's face ("PAGE;TEXT <text>;" each) arrive whole, and a
// disk that fills in the middle of the stream fails the job and leaves no part of the file.
TEST_F(XjprintTest, ALongStreamArrivesWhole) {
  const std::string text(10000, 'x');
  std::string pages = "[";
  for (int page = 0; page < 300; ++page) {
    pages += std::string(page == 0 ? "" : ", ") + R"({"texts": [{"text": ")" + text +
             R"(", "face": "XJPL Font 3", "deviceFont": 3, "height": 10, "x": 0, "y": 20}]})";
  }
  const std::string job = WriteJob(LabelJob(pages + "]"));
  std::string expected = "JOB;";
  for (int page = 0; page < 300; ++page) expected += "PAGE;TEXT " + text + ";";
  expected += "END;";

  const std::string output = work_ + "/long.prn";
  Result result = Run({"-o", output, job});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(xjtest::ReadHostFile(output) == expected);
  result = Run({job});
  ASSERT_EQ(result.code, 0) << result.err;
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), ERROR_SUCCESS);
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[1].size, expected.size());

  std::filesystem::remove(output);
  result = Run({"-o", output, job}, {"XJ_DISK_FREE=2000000"});
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(
      Contains(result.err, "WriteFile failed: ERROR_DISK_FULL (112); nothing of it is left"))
      << result.err;
  EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(XjprintTest, PrintsTheSampleLabel) {
  const std::string output = work_ + "/label.prn";
  const Result result = Run({"-o", output, XJ_EXAMPLES_DIR "/label.json"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(Contains(LogLine("EnablePDEV"), "page=1181x709 dpi=300")) << LogLine("EnablePDEV");
  std::vector<std::string> texts;
  for (const std::string& call : Calls()) {
    if (call.rfind("DrvTextOut", 0) == 0) texts.push_back(call);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"DrvTextOut taken", "DrvTextOut handed back",
                                             "DrvTextOut handed back"}));
  EXPECT_EQ(xjtest::ReadHostFile(output), "JOB;PAGE;TEXT XJ Logistics;END;");
}

TEST_F(XjprintTest, RejectsAWrongCommandLine) {
  for (const std::vector<std::string>& words : {std::vector<std::string>{},
                                                {"--fail-spool-after", "0", "job.json"},
                                                {"-o"},
                                                {"--colour", "job.json"}}) {
    const Result result = Run(words);
    EXPECT_EQ(result.code, 2) << words.size();
    EXPECT_TRUE(Contains(result.err, "usage: xjprint")) << result.err;
  }
}

}  // namespace
