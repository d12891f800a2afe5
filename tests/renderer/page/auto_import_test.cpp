/*
 * Tests the import of a settings file that a marker such as "<$1>" in a command-font line calls
 * for. SetUp readies a job for the command path, SetDocSetFiles stores up to five paths in the
 * printer value "XMLDocSetFiles", and SendLine appends one command entry and runs SendCommands,
 * whose spool output is compared with the expected records. Failing markers, paths or a busy
 * reader send nothing, return S_OK and write a line into the job log. Further tests call
 * SendMaterial_AutoImport and SendLabelSize_AutoImport on a DEVMODE of their own, and the last
 * test sends the command-font lines of an example job.
 */
#include "renderer/page/auto_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "job_fixture.h"
#include "renderer/page/special_commands.h"
#include "renderer/page/text_buffers.h"
#include "renderer/readers/renderer_xml.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"

namespace xjtest {
namespace {

// A settings file exported from the monochrome model's per-model file: document labels (type 2)
// with a gap of 3.5 mm, material 3, right alignment, speed 80, contrast 120, Y offset -1.5 mm and
// X offset 2.5 mm, master unit 600.
const std::string kSettingsFile = std::string(XJ_EXAMPLES_DIR) + "/XJM600-settings.xml";

// The records the file's settings give on the test's job, typed from the formats.
const std::string kImportedRecords =
    R("FCDA--r0-------") + R("FCDNC-r0003----") + R("FCCM--r00350---") + R("FCCJ--r2-------") +
    R("FCCD--r-015----") + R("FCCE--r+025----") + R("FCAA--r080-----") + R("FCAB--r120-----");

// A job of the printer "XJ Label" in the extended protocol that sends the material, alignment,
// offsets, speed and contrast, with a command list for its lines.
class AutoImportTest : public PrinterJobTest {
 protected:
  void SetUp() override {
    PrinterJobTest::SetUp();
    // The job also needs these three job-block parts before SendLine can append and send command
    // entries.
    for (JobBlockPart part :
         {JobBlockPart::DocDaten, JobBlockPart::KVBBBuffer, JobBlockPart::ZeichenBuffer}) {
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK);
    }
    ASSERT_NO_FATAL_FAILURE(InstallPrinter());
    StringCchCopyW(Files().szFullPrinterName, MAX_PATH, u"XJ Label");
    Interface().bExtendedProtocol = 1;
    // These flags let the material, alignment, offset, speed and contrast records of
    // kImportedRecords through; with them cleared, as in CommentLinesFrameTheImport, only label
    // type, gap and speed remain.
    Print().dwDocFeatures = DOC_FEATURE_MATERIAL | DOC_FEATURE_ALIGN;
    Feature(FEATURE_PRINT) =
        PRINTFLAG_Y_OFFSET | PRINTFLAG_X_OFFSET | PRINTFLAG_SPEED | PRINTFLAG_CONTRAST;
    Print().dwLabelLength = 1181;  // 50 mm at 600 dots per inch
  }

  // Stores the five paths of "XMLDocSetFiles"; each path fills its 260 characters at most.
  void SetDocSetFiles(const std::vector<std::u16string>& paths) {
    // 5 slots of 260 UTF-16 characters, 2600 bytes, zero-filled: a shorter path ends in a zero and
    // an unset slot stays empty, while a path of exactly 260 characters keeps no terminating zero,
    // the case PathTooLong relies on.
    std::vector<BYTE> bytes(5 * MAX_PATH * sizeof(char16_t), 0);
    for (size_t i = 0; i < paths.size() && i < 5; ++i) {
      // The clamp keeps a long path from spilling into the next slot.
      const size_t chars = std::min<size_t>(paths[i].size(), MAX_PATH);
      std::memcpy(bytes.data() + i * MAX_PATH * sizeof(char16_t), paths[i].data(),
                  chars * sizeof(char16_t));
    }
    SetPrinterData("XMLDocSetFiles", bytes);
  }

  HRESULT SendLine(const std::string& line) {
    // EXPECT rather than ASSERT, so the send still runs; the position {2000, 3000} only gives the
    // entry a place on the label.
    EXPECT_TRUE(AppendCommandEntry(*pdev_.pOp, line.c_str(), {2000, 3000}));
    return SendCommands(&devobj_, &uniDrv_);
  }

  static std::u16string FixturePath() { return HostFileAsPlatformPath(kSettingsFile); }
};

TEST_F(AutoImportTest, SendsTheFilesCommandsWithoutChangingTheJob) {
  SetDocSetFiles({FixturePath()});
  // A byte copy, so the memcmp below shows the import wrote nothing into the job's DEVMODE.
  const XJ_DEVMODE before = devmode_;
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  EXPECT_EQ(uniDrv_.spool, kImportedRecords);
  EXPECT_EQ(std::memcmp(&before, &devmode_, sizeof(devmode_)), 0);
}

TEST_F(AutoImportTest, FirstMarkerInOrderChoosesThePath) {
  // Slot 3 names a missing file, yet slot 1's records are sent although "<$3>" stands first in the
  // line, so the markers are tried in number order, not in line order.
  SetDocSetFiles({FixturePath(), u"C:\\missing.xml", u"C:\\missing.xml"});
  EXPECT_EQ(SendLine("<$3><$1>"), S_OK);
  EXPECT_EQ(uniDrv_.spool, kImportedRecords);
}

TEST_F(AutoImportTest, ShortProtocolSendsGapAndTheJobsLengthInMillimetres) {
  Interface().bExtendedProtocol = 0;
  SetDocSetFiles({FixturePath()});
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  // The short protocol replaces the gap record FCCM with one EE record that, as the test's name
  // says, carries the gap and the length of 1181 dots at 600 dpi, 50 mm.
  EXPECT_EQ(uniDrv_.spool, R("FCDA--r0-------") + R("FCDNC-r0003----") + R("EE040050") +
                               R("FCCJ--r2-------") + R("FCCD--r-015----") + R("FCCE--r+025----") +
                               R("FCAA--r080-----") + R("FCAB--r120-----"));
}

TEST_F(AutoImportTest, CommentLinesFrameTheImport) {
  Interface().dwPrnFileComment = 1;
  // With only the speed flag and no document features, the import keeps just label type, gap and
  // speed, each followed by its comment line.
  Feature(FEATURE_PRINT) = PRINTFLAG_SPEED;
  Print().dwDocFeatures = 0;
  SetDocSetFiles({FixturePath()});
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  EXPECT_EQ(uniDrv_.spool, std::string("\r\n\t// <$... XML File Settings \r\n") +
                               R("FCDA--r0-------") + "\t// LabelType single 0\r\n" +
                               R("FCCM--r00350---") + "\t// GapLength  3.5 mm \r\n" +
                               R("FCAA--r080-----") + "\t// Speed 80 \r\n" + "\r\n" + "\r\n");
}

TEST_F(AutoImportTest, PhotocellFollowsTheJobsFeatureWord) {
  SetDocSetFiles({FixturePath()});
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  // Without the photocell flag no FCDE record is sent; once it is set, that record comes after the
  // usual imported records.
  EXPECT_EQ(uniDrv_.spool.find("FCDE--r"), std::string::npos);
  uniDrv_.spool.clear();
  Feature(FEATURE_PHOTOCELL) = PHOTOCELLFLAG_TYPE;
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  EXPECT_EQ(uniDrv_.spool.substr(0, kImportedRecords.size()), kImportedRecords);
  EXPECT_NE(uniDrv_.spool.find(R("FCDE--r0-------")), std::string::npos) << uniDrv_.spool;
}

TEST_F(AutoImportTest, DoesNotReadTheFileTheJobsReaderHasOpen) {
  SetDocSetFiles({FixturePath()});
  const std::u16string perModel =
      HostFileAsPlatformPath(std::string(XJ_MODELS_DATA_DIR) + "/XJT400.XML");
  // The job's reader stays open on a per-model file while the import runs; the records still come
  // from the settings file, and closing the job's reader afterwards is checked as well.
  ASSERT_EQ(uni::OpenXML(perModel.c_str()), XML_OK);
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  EXPECT_EQ(uni::CloseXML(), 1);
  EXPECT_EQ(uniDrv_.spool, kImportedRecords);
}

// ---------------------------------------------------------------------------
// Markers and paths that send nothing; each is written into the job log.

struct FailureCase {
  const char* name;
  std::string line;
  std::vector<std::u16string> paths;
  // A piece of text searched for in the job log, not the whole log.
  std::string logged;
};

class AutoImportFailureTest : public AutoImportTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(AutoImportFailureTest, SendsNothingAndLogs) {
  const FailureCase& c = GetParam();
  OpenLog();
  SetDocSetFiles(c.paths);
  // S_OK even though nothing is sent: failures appear only in the log, never in the result.
  EXPECT_EQ(SendLine(c.line), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  const std::string log = LogText();
  EXPECT_NE(log.find(c.logged), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AutoImportFailureTest,
    ::testing::Values(
        FailureCase{.name = "SixthFile",
                    .line = "<$6>",
                    .paths = {u"C:\\a.xml"},
                    .logged = "undefined or unknown: <$6> "},
        FailureCase{.name = "EmptyPath",
                    .line = "<$2>",
                    .paths = {u"C:\\a.xml"},
                    .logged = "XML File Settings <$2>: no settings file is set, nothing sent"},
        FailureCase{
            .name = "PathTooLong",
            .line = "<$1>",
            .paths = {std::u16string(MAX_PATH, u'a')},
            .logged =
                "XML File Settings <$1>: the path of the settings file is too long, nothing sent"},
        FailureCase{.name = "MissingFile",
                    .line = "<$1>",
                    .paths = {u"C:\\missing.xml"},
                    .logged = "XML File Settings <$1>: the settings file cannot be read: "
                              "C:\\missing.xml, nothing sent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoImportTest, WithoutDocSetFilesNothingIsSent) {
  OpenLog();
  // No SetDocSetFiles call, so the value is absent entirely, which logs a different line from an
  // empty slot.
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_NE(
      LogText().find(
          "XML File Settings <$1>: no settings files are set in XMLDocSetFiles, nothing sent"),
      std::string::npos);
}

TEST_F(AutoImportTest, BusyReaderSendsNothingForTheMarker) {
  OpenLog();
  SetDocSetFiles({FixturePath()});
  std::promise<void> held;
  std::promise<void> done;
  // The other thread holds the import's reader lock until done is set; held makes sure the lock is
  // taken before SendLine runs.
  std::thread otherJob([&] {
    std::lock_guard<std::mutex> hold(AutoImportReaderForTesting());
    held.set_value();
    done.get_future().wait();
  });
  held.get_future().wait();
  // SendLine returns while the lock is still held, which shows the import gives up on a busy
  // reader rather than waiting for it.
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  done.set_value();
  otherJob.join();
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_NE(LogText().find("XML File Settings <$1>: the settings reader is busy"),
            std::string::npos);
  // Free again, the reader reads the file.
  EXPECT_EQ(SendLine("<$1>"), S_OK);
  EXPECT_EQ(uniDrv_.spool, kImportedRecords);
}

// ---------------------------------------------------------------------------
// The label commands on a DEVMODE of the test's own.

TEST_F(AutoImportTest, ContinuousMaterialSendsTypeOneAndNoGap) {
  XJ_DEVMODE dm{};
  // Label type 1 is sent as FCDA r1 and makes the gap 0 (FCCM r00000) even though dwGap is 30;
  // with the feature word and document features cleared, SendLabelSize sends only the gap.
  dm.dwLabelType = 1;
  dm.dwGap = 30;
  dm.dwMaterial = 2;
  EXPECT_EQ(SendMaterial_AutoImport(&devobj_, &uniDrv_, &dm), S_OK);
  Feature(FEATURE_PRINT) = 0;
  Print().dwDocFeatures = 0;
  EXPECT_EQ(SendLabelSize_AutoImport(&devobj_, &uniDrv_, &dm), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("FCDA--r1-------") + R("FCDNC-r0002----") + R("FCCM--r00000---"));
}

TEST_F(AutoImportTest, MaterialWithoutADevmodeOrParametersSendsNothing) {
  XJ_DEVMODE dm{};
  // A null DEVMODE and a job whose dwSendParam is 2 both give E_INVALIDARG and send nothing.
  EXPECT_EQ(SendMaterial_AutoImport(&devobj_, &uniDrv_, nullptr), E_INVALIDARG);
  Print().dwSendParam = 2;
  EXPECT_EQ(SendMaterial_AutoImport(&devobj_, &uniDrv_, &dm), E_INVALIDARG);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(AutoImportTest, ColumnsAndCentreAlignment) {
  XJ_DEVMODE dm{};
  dm.dwFlags = PDMFLAG_MULTICOL;
  dm.sMultiColNumber = 12;
  dm.dwMultiLabelWidth = 480;
  dm.dwMultiGapWidth = 20;
  dm.dwAusrichtung = 0;
  Feature(FEATURE_PRINT) = 0;
  // Centre alignment with dwAusrichtung 0 gives FCCJ r1, the count of 12 columns is sent as 9, and
  // the column pitch is 480 + 20 = 500.
  Print().dwDocFeatures =
      DOC_FEATURE_ALIGN_CENTER | DOC_FEATURE_MULTICOL | DOC_FEATURE_ONLY_CONTINUOUS;
  EXPECT_EQ(SendLabelSize_AutoImport(&devobj_, &uniDrv_, &dm), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("FCCJ--r1-------") + R("FCCHA-r9-------") + R("FCCHB-r500-----"));
}

TEST_F(AutoImportTest, LabelSizeWithoutAnyDevmodeFails) {
  // With no DEVMODE as argument and none on devobj, the result is E_FAIL, unlike SendMaterial's
  // E_INVALIDARG.
  devobj_.pOEMDM = nullptr;
  EXPECT_EQ(SendLabelSize_AutoImport(&devobj_, &uniDrv_, nullptr), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// The example label's command-font lines, placed as the text path places them on its 100 mm
// label of 1181 dots at 300 dpi (x 9999 - x dots, y the dots, in 1/100 mm), after the label's
// heading took field 1: the stream that examples/README.md shows.

TEST_F(AutoImportTest, ExampleLabelsCommandLines) {
  std::ifstream file(std::string(XJ_EXAMPLES_DIR) + "/command_font_label.json");
  const nlohmann::json job = nlohmann::json::parse(file);
  SetDocSetFiles({FixturePath()});
  devmode_.FixedData.wMasterUnit = 300;
  Print().dwLabelWidth = 1181;
  // Field 1 counts as taken by the heading, so the two command lines come out as fields [2] and
  // [3].
  Print().dwFields = 1;
  for (const nlohmann::json& run : job["pages"][0]["texts"]) {
    // Only runs in the command font are command lines; all other text is skipped.
    if (run["face"] != "XJPL Command LP") continue;
    const LONG x = run["x"];
    const LONG y = run["y"];
    // Dots at 300 dpi become 1/100 mm by MulDiv(v, 2540, 300), and x is mirrored against 9999: for
    // example, x = 300 gives 2540 and then 7459.
    ASSERT_TRUE(AppendCommandEntry(*pdev_.pOp, run["text"].get<std::string>().c_str(),
                                   {9999 - MulDiv(x, 2540, 300), MulDiv(y, 2540, 300)}));
  }
  EXPECT_EQ(SendCommands(&devobj_, &uniDrv_), S_OK);
  // The lines' AM/BM pairs come in list order, and the records of the file that the fixture's path
  // names follow them.
  EXPECT_EQ(uniDrv_.spool, R("FCAA--r080-----") +
                               R("AM[2]1693;9491;0;4;0;11;250;250;0\x17\x01"
                                 "BM[2]Batch 4711") +
                               R("AM[3]2709;9491;0;37;0;1000;0;3;1;1;7") + R("BM[3]0123456789") +
                               kImportedRecords);
}

}  // namespace
}  // namespace xjtest
