// Whole jobs through the print host, compared record by record: single pages on several models
// and framings, a multi-page job with its print order, copies, the cutter's end cut, a failing
// spool write, a job whose END_JOB never comes, and the texts of a page as printer objects in
// portrait and landscape.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "whole_job_fixture.h"

namespace {

using xjtest::Framing;
using xjtest::kCaret;
using xjtest::kLineEnd;
using xjtest::kOwn;
using xjtest::kSohEtb;
using xjtest::LabelPage;
using xjtest::MultiPageEnd;
using xjtest::SinglePageEnd;
using xjtest::Stream;

class WholeJob : public xjtest::WholeJobTest {
 protected:
  // Prints the job on a printer of the model with the settings and checks that it succeeded.
  std::string PrintOn(const std::string& model, const xjtest::StoredSettings& s,
                      const std::string& job) {
    AddPrinter("Label", model, s);
    const xjtest::ProgramResult run = Print(job);
    EXPECT_EQ(run.code, 0) << run.err;
    return Spooled();
  }
};

// One page on three models, each at its resolution and with its own framing characters.
struct SinglePageCase {
  const char* name;
  const char* model;
  int resolution;
  DWORD sohEtb;
  DWORD featureInterface;  // INTERFACEFLAG_USERDEF_SOHETB: the model has own framing characters
  WORD ribbon;             // wFarbband, the colour models' print-head mode
  std::string expected;
};

class SinglePageTest : public WholeJob, public ::testing::WithParamInterface<SinglePageCase> {};

TEST_P(SinglePageTest, SendsTheModelsRecords) {
  const SinglePageCase& c = GetParam();
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.dwSohEtb = c.sohEtb;
  s.interface.dwOwnSoh = 0x102;  // the low bytes count
  s.interface.dwOwnEtb = 0x103;
  s.interface.dwEtbSohAutomatik = 1;
  s.features.dwFeature[FEATURE_INTERFACE] = c.featureInterface;
  s.devmode.wFarbband = c.ribbon;
  EXPECT_EQ(xjtest::HexDump(PrintOn(c.model, s, JobJson("Label", "Label", 1, 1, c.resolution))),
            xjtest::HexDump(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Models, SinglePageTest,
    ::testing::Values(
        SinglePageCase{.name = "LabelPrinter",
                       .model = "XJ T400",
                       .resolution = 300,
                       .sohEtb = 0,
                       .featureInterface = 0,
                       .ribbon = 0,
                       .expected = Stream({kSohEtb("FJDTS-r--------"),  // data transfer start
                                           kSohEtb("FCDA--r0-------"),  // START_DOC: single labels
                                           kSohEtb("FBBA--r00001---"),  // copies
                                           LabelPage(kSohEtb), SinglePageEnd(kSohEtb)})},
        // Continuous material only: no label type, no gap, no alignment, columns or rotation.
        SinglePageCase{
            .name = "ContinuousMaterialOnly",
            .model = "XJ E200",
            .resolution = 203,
            .sohEtb = 1,
            .featureInterface = 0,
            .ribbon = 0,
            .expected =
                Stream({kCaret("FJDTS-r--------"),  // data transfer start
                        kCaret("FBBA--r00001---"),  // copies
                        kCaret("FCCL--r0006010-"),  // label length: 60 mm are 480 dots, 60.1 mm
                        kCaret("FCCO--r0010000-"),  // label width: 100 mm are 799 dots, 100.0 mm
                        kCaret("FCDH--r0-------"),  // normal print
                        kLineEnd, SinglePageEnd(kCaret)})},
        // A colour model with own framing characters, announced at the start and reset at the end.
        SinglePageCase{.name = "ColourWithOwnFraming",
                       .model = "XJ C600",
                       .resolution = 600,
                       .sohEtb = 2,
                       .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                       .ribbon = 7,
                       .expected = Stream({kOwn("FJDTS-r--------"),  // data transfer start
                                           "XJPLStartStop0203",      // own framing characters
                                           kOwn("FCDL--r2-------"),  // print-head mode of ribbon 7
                                           kOwn("FCDA--r0-------"),  // START_DOC: single labels
                                           kOwn("FBBA--r00001---"),  // copies
                                           LabelPage(kOwn), SinglePageEnd(kOwn),
                                           "XJPLStartStop----"})}),  // END_JOB: framing reset
    [](const auto& info) { return std::string(info.param.name); });

// A multi-page job: the job's start and name, each page's number and job id, and at the end the
// pages to print, with the print order cut to the pages there are, and the print start.
struct MultiPageCase {
  const char* name;
  Framing f;
  const char* jobName;
  const char16_t* printOrder;
  DWORD flags;
  bool collate;
  int pages;
  const char* pagesToPrint;
  const char* printStart;
};

class MultiPageTest : public WholeJob, public ::testing::WithParamInterface<MultiPageCase> {};

TEST_P(MultiPageTest, SendsEachPageAndThePrintOrder) {
  const MultiPageCase& c = GetParam();
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.dwSendJobName = 1;  // the first 8 characters
  s.features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_JOBNAME;
  s.interface.dwSohEtb = c.f.start == '^' ? 1 : 0;
  s.devmode.dwFlags = c.flags;
  std::u16string_view order = c.printOrder;
  std::copy(order.begin(), order.end(), s.devmode.szPrintOrder);
  AddPrinter("Label", "XJ T400", s);
  std::string job = JobJson("Label", "Lager-Etikett 12", c.pages);
  if (c.collate) job.insert(1, "\"collate\": true, ");
  const xjtest::ProgramResult run = Print(job);
  ASSERT_EQ(run.code, 0) << run.err;

  std::string expected = Stream({c.f("FJDTS-r--------"),                   // data transfer start
                                 c.f("FBF---r"),                           // multi-page job
                                 c.f(std::string("FBE---r") + c.jobName),  // job name
                                 c.f("FCDA--r0-------"),    // START_DOC: single labels
                                 c.f("FBBA--r00001---")});  // copies
  for (int page = 1; page <= c.pages; ++page) {
    expected += Stream({c.f("FBG---r" + std::to_string(page)),       // page number
                        c.f("FBEB--r PAGE" + std::to_string(page)),  // job id of the page
                        LabelPage(c.f), MultiPageEnd(c.f)});
  }
  expected += Stream({c.f(c.pagesToPrint),  // END_DOC: pages to print
                      kLineEnd,             // the empty line before the print start
                      c.f(c.printStart)});  // print start, collated or not
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
}

INSTANTIATE_TEST_SUITE_P(PrintOrders, MultiPageTest,
                         ::testing::Values(
                             // 5 and 4 name pages that do not exist: each becomes ';'.
                             MultiPageCase{.name = "PagesBeyondTheDocument",
                                           .f = kSohEtb,
                                           .jobName = "Lager_Et",
                                           .printOrder = u"1;2;5;3;4",
                                           .flags = PDMFLAG_JOBDRUCK | PDMFLAG_JOBDRUCK_SORTIERT,
                                           .collate = false,
                                           .pages = 3,
                                           .pagesToPrint = "FBH---r1;2;;;3;;",
                                           .printStart = "FBC---r--------"},
                             MultiPageCase{.name = "NoPrintOrder",
                                           .f = kSohEtb,
                                           .jobName = "Lager_Et",
                                           .printOrder = u"",
                                           .flags = PDMFLAG_JOBDRUCK,
                                           .collate = false,
                                           .pages = 2,
                                           .pagesToPrint = "FBH---r1-2",
                                           .printStart = "FBC---r1-------"},
                             // Collated by the job's DEVMODE. The '_' for the '-' of the document
                             // name would end the job name's record: it becomes '#'.
                             MultiPageCase{.name = "CollatedByTheJob",
                                           .f = kCaret,
                                           .jobName = "Lager#Et",
                                           .printOrder = u"2;1",
                                           .flags = PDMFLAG_JOBDRUCK,
                                           .collate = true,
                                           .pages = 2,
                                           .pagesToPrint = "FBH---r2;1",
                                           .printStart = "FBC---r--------"},
                             // Mended: the order from the DEVMODE is neutralised as the job name
                             // is.
                             MultiPageCase{.name = "PrintOrderNeutralised",
                                           .f = kCaret,
                                           .jobName = "Lager#Et",
                                           .printOrder = u"2_1\x01",
                                           .flags = PDMFLAG_JOBDRUCK,
                                           .collate = false,
                                           .pages = 2,
                                           .pagesToPrint = "FBH---r2#1#",
                                           .printStart = "FBC---r1-------"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The copies: the job's count, the stored DEVMODE's count in its place, and in a multi-column job
// the count that goes with the columns' records.
struct CopiesCase {
  const char* name;
  int jobCopies;
  DWORD flags;
  WORD storedCopies;
  std::string expected;
};

class CopiesTest : public WholeJob, public ::testing::WithParamInterface<CopiesCase> {};

TEST_P(CopiesTest, SendsTheCopiesRecord) {
  const CopiesCase& c = GetParam();
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.devmode.dwFlags = c.flags;
  s.devmode.dwAnzahlKopien = c.storedCopies;
  s.devmode.sMultiColNumber = 3;
  s.devmode.dwMultiLabelWidth = 300;
  s.devmode.dwMultiGapWidth = 20;
  EXPECT_EQ(xjtest::HexDump(PrintOn("XJ T400", s, JobJson("Label", "Label", 1, c.jobCopies))),
            xjtest::HexDump(c.expected));
}

const std::string kCopiesStart = Stream({kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------")});

INSTANTIATE_TEST_SUITE_P(
    Counts, CopiesTest,
    ::testing::Values(
        CopiesCase{.name = "Job",
                   .jobCopies = 3,
                   .flags = 0,
                   .storedCopies = 0,
                   .expected = Stream({kCopiesStart, kCaret("FBBA--r00003---"), LabelPage(kCaret),
                                       SinglePageEnd(kCaret)})},
        CopiesCase{.name = "Stored",
                   .jobCopies = 2,
                   .flags = PDMFLAG_COPIES,
                   .storedCopies = 5,
                   .expected = Stream({kCopiesStart, kCaret("FBBA--r00005---"), LabelPage(kCaret),
                                       SinglePageEnd(kCaret)})},
        CopiesCase{
            .name = "Columns",
            .jobCopies = 4,
            .flags = PDMFLAG_MULTICOL | PDMFLAG_ROTATED,
            .storedCopies = 0,
            .expected = Stream({kCopiesStart,  // no copies record at the copies command
                                kCaret("FCCL--r0006000-"),  // label length
                                kCaret("FCCM--r00300---"),  // gap
                                kCaret("FCCO--r0003000-"),  // the column's label width 30.0 mm
                                kCaret("FCCJ--r0-------"),  // alignment left
                                kCaret("FCCHA-r3-------"),  // three columns
                                kCaret("FCCHB-r320-----"),  // column pitch 32.0 mm
                                kCaret("FBBA--r00004---"),  // copies
                                kCaret("FCDN--r0-------"),  // a multi-column job is neither rotated
                                kCaret("FCDO--r0-------"),  // nor mirrored
                                kCaret("FCDH--r0-------"),  // normal print
                                kLineEnd, SinglePageEnd(kCaret)})}),
    [](const auto& info) { return std::string(info.param.name); });

// The cutter's records at each page and the end cut at the end of the document: mode 6 always
// cuts at the end; mode 4 only when copies times pages is not a multiple of the interval (0
// counting as 1). Without the printer's multi-page mode, mode 4 is sent as 5 and mode 6 as 0.
struct CutterCase {
  const char* name;
  DWORD mode;
  DWORD interval;
  DWORD multiPage;
  int copies;
  int pages;
  std::string options;  // the cutter's records of each page
  bool endCut;
};

class CutterTest : public WholeJob, public ::testing::WithParamInterface<CutterCase> {};

TEST_P(CutterTest, SendsTheModeAndTheEndCut) {
  const CutterCase& c = GetParam();
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.dwMultiPage = c.multiPage;
  s.features.dwFeature[FEATURE_CUTTER] = CUTTERFLAG_MODE;
  s.options.dwAusstattung = P_OPTIONS_CUTTER * 0x11;  // mounted and active
  s.devmode.cutter_dwMode = c.mode;
  s.devmode.cutter_dwInterval = c.interval;
  s.devmode.cutter_dwOffset = 12;
  std::string expected = Stream({kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------"),
                                 kCaret("FBBA--r0000" + std::to_string(c.copies) + "---")});
  for (int page = 0; page < c.pages; ++page) {
    expected += LabelPage(kCaret, c.options);
    expected += SinglePageEnd(kCaret);  // each page of a job that is not multi-page prints
  }
  if (c.endCut) expected += kCaret("EC000000");  // END_DOC: single cut
  EXPECT_EQ(xjtest::HexDump(PrintOn("XJ T400", s, JobJson("Label", "Label", c.pages, c.copies))),
            xjtest::HexDump(expected));
}

const std::string kCutterOffset = kCaret("FCCC--r+012----");  // cutter offset 12
const std::string kMode4 = kCaret("FCDD--r4-------");

INSTANTIATE_TEST_SUITE_P(
    Modes, CutterTest,
    ::testing::Values(
        CutterCase{.name = "Mode6",
                   .mode = 6,
                   .interval = 0,
                   .multiPage = 1,
                   .copies = 1,
                   .pages = 1,
                   .options = kCaret("FCDD--r6-------") + kCutterOffset,
                   .endCut = true},
        CutterCase{.name = "Mode6WithoutMultiPageIsSentAs0",
                   .mode = 6,
                   .interval = 0,
                   .multiPage = 0,
                   .copies = 1,
                   .pages = 1,
                   .options = kCaret("FCDD--r0-------") + kCutterOffset,
                   .endCut = true},
        CutterCase{.name = "Mode4ThreeLabelsInIntervalsOfTwo",
                   .mode = 4,
                   .interval = 2,
                   .multiPage = 1,
                   .copies = 3,
                   .pages = 1,
                   .options = kMode4 + kCaret("FBBD--r0002----") + kCutterOffset,
                   .endCut = true},
        CutterCase{.name = "Mode4WithoutMultiPageIsSentAs5",
                   .mode = 4,
                   .interval = 2,
                   .multiPage = 0,
                   .copies = 1,
                   .pages = 1,
                   .options = kCaret("FCDD--r5-------") + kCaret("FBBD--r0002----") + kCutterOffset,
                   .endCut = true},
        CutterCase{.name = "Mode4TenLabelsInIntervalsOfFive",
                   .mode = 4,
                   .interval = 5,
                   .multiPage = 1,
                   .copies = 2,
                   .pages = 5,
                   .options = kMode4 + kCaret("FBBD--r0005----") + kCutterOffset,
                   .endCut = false},
        // 3 copies of 5 pages are 15 labels: the interval cut already cut the last one.
        CutterCase{.name = "Mode4FifteenLabelsInIntervalsOfFive",
                   .mode = 4,
                   .interval = 5,
                   .multiPage = 1,
                   .copies = 3,
                   .pages = 5,
                   .options = kMode4 + kCaret("FBBD--r0005----") + kCutterOffset,
                   .endCut = false},
        CutterCase{.name = "Mode4IntervalZeroCountsAsOne",
                   .mode = 4,
                   .interval = 0,
                   .multiPage = 1,
                   .copies = 3,
                   .pages = 1,
                   .options = kMode4 + kCaret("FBBD--r0000----") + kCutterOffset,
                   .endCut = false}),
    [](const auto& info) { return std::string(info.param.name); });

// A spool write that fails fails its step, with compressed transmission too, where the abort
// sequence follows it (mended: the job went on and was printed without the lost record). The
// host then keeps nothing of the job.
class FailingSpoolWriteTest : public WholeJob, public ::testing::WithParamInterface<DWORD> {};

TEST_P(FailingSpoolWriteTest, FailsTheJobAndKeepsNothing) {
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.bCompression = GetParam();
  AddPrinter("Label", "XJ T400", s);
  // The third write is the copies record.
  const xjtest::ProgramResult run =
      Print(JobJson("Label", "Label", 1), {"--fail-spool-after", "3"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "xjprint: CommandCallback(COPIES) of the rendering plug-in failed: HRESULT "
            "0x80004005\nxjprint: the job failed: nothing written to " +
                Output() + "\n");
  EXPECT_FALSE(std::filesystem::exists(Output()));
}

INSTANTIATE_TEST_SUITE_P(Compression, FailingSpoolWriteTest, ::testing::Values(0u, 1u),
                         [](const auto& info) {
                           return std::string(info.param ? "Compressed" : "Plain");
                         });

// The sample label of the main job on its printer "XJ Label 1", a plain label printer with the
// stored settings of a fresh installation.
class SampleJob : public xjtest::WholeJobTest {
 protected:
  void SetUp() override {
    WholeJobTest::SetUp();
    xjsim::Printer printer;
    printer.name = "XJ Label 1";
    printer.driver = "XJ T400";
    printer.port = "LPT1:";
    ASSERT_EQ(xjsim::AddPrinter(printer), static_cast<DWORD>(ERROR_SUCCESS));
  }
  // Prints examples/label.json into Output(), or with spooled into a spooled job.
  xjtest::ProgramResult PrintSample(std::vector<std::string> options, bool spooled) {
    if (!spooled) options.insert(options.end(), {"-o", Output()});
    options.push_back(std::string(XJ_EXAMPLES_DIR) + "/label.json");
    return xjtest::RunProgram(XJPRINT_PATH, options, system_, {"XJ_SYSTEM_DIR=" + system_});
  }
};

struct SpoolFailureCase {
  const char* name;
  const char* failingWrite;  // of the plug-in's writes into the spool, counted from 1
  const char* step;          // the job step that made it
};

class SpoolFailureTest : public SampleJob,
                         public ::testing::WithParamInterface<SpoolFailureCase> {};

// Mended: whichever record of the sample label a failed write loses, the step that wrote it fails,
// xjprint exits 1, writes no output file and leaves no spooled job behind.
TEST_P(SpoolFailureTest, FailsTheJobAndKeepsNothingOfIt) {
  const SpoolFailureCase& c = GetParam();
  const std::string failed = std::string("xjprint: CommandCallback(") + c.step +
                             ") of the rendering plug-in failed: HRESULT 0x80004005\n";
  xjtest::ProgramResult run = PrintSample({"--fail-spool-after", c.failingWrite}, false);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, failed + "xjprint: the job failed: nothing written to " + Output() + "\n");
  EXPECT_FALSE(std::filesystem::exists(Output()));

  run = PrintSample({"--fail-spool-after", c.failingWrite}, true);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, failed + "xjprint: the job failed: spooled job 2 deleted\n");
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_TRUE(jobs.empty());
}

// The sample's writes: 1 the data transfer start, 2 the copies, then the page's label set-up: 3 gap
// and length, 4 width, 5 alignment, 6 columns, 7 and 8 the offsets, 9 speed, 10 contrast, 11
// rotation, 12 mirroring, 13 to 15 the device settings and print mode, 16 the line end.
INSTANTIATE_TEST_SUITE_P(Writes, SpoolFailureTest,
                         ::testing::Values(SpoolFailureCase{"DataTransferStart", "1", "START_JOB"},
                                           SpoolFailureCase{"GapAndLength", "3", "START_PAGE"},
                                           SpoolFailureCase{"Alignment", "5", "START_PAGE"},
                                           SpoolFailureCase{"XOffset", "8", "START_PAGE"},
                                           SpoolFailureCase{"Mirroring", "12", "START_PAGE"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a failure the sample is printed and its spooled job completed, holding the same stream
// as the job printed to a file.
TEST_F(SampleJob, IsPrintedWhole) {
  xjtest::ProgramResult run = PrintSample({}, false);
  ASSERT_EQ(run.code, 0) << run.err;
  const auto fileSize = std::filesystem::file_size(Output());
  run = PrintSample({}, true);
  EXPECT_EQ(run.code, 0) << run.err;
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_FALSE(jobs.empty());
  EXPECT_EQ(jobs.back().status, JOB_STATUS_COMPLETE);
  EXPECT_EQ(jobs.back().size, fileSize);
}

// A job whose END_JOB never comes: DisablePDEV ends it without the service interface, so the
// framing reset does not reach the spool, and the copy file holds the whole stream all the same
// and the job log its closing lines.
class EndJobTest : public WholeJob, public ::testing::WithParamInterface<bool> {};

TEST_P(EndJobTest, ClosesTheCopyAndTheLog) {
  const bool skipEndJob = GetParam();
  const std::string body =
      Stream({kOwn("FJDTS-r--------"), "XJPLStartStop0203", kOwn("FCDA--r0-------"),
              kOwn("FBBA--r00001---"), LabelPage(kOwn), SinglePageEnd(kOwn)});
  xjtest::StoredSettings s = xjtest::PlainSettings();
  xjtest::UseOwnFraming(s);
  s.interface.dwPrnFileComment = 2;  // a copy file without comment lines
  s.interface.bLogFileEnable = 1;
  AddPrinter("Label", "XJ T400", s);
  std::vector<std::string> options;
  if (skipEndJob) options.push_back("--skip-end-job");
  const xjtest::ProgramResult run = Print(JobJson("Label", "Label", 1), options);
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string expected = skipEndJob ? body : body + "XJPLStartStop----";
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
  const std::u16string copy =
      std::u16string(xjtest::kJobFolder) + u"\\Label" + xjtest::kStampW + u".prn";
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadPlatformFile(copy.c_str())), xjtest::HexDump(expected));
  // The job log got its closing lines.
  const std::u16string log =
      std::u16string(xjtest::kJobFolder) + u"\\Label" + xjtest::kStampW + u".log";
  const std::string logText = xjtest::ReadPlatformFile(log.c_str());
  const std::string closing = "\r\n [END_JOB]\r\nPages: ";
  const size_t end = logText.rfind(closing);
  ASSERT_NE(end, std::string::npos) << logText;
  EXPECT_EQ(logText.find("\r\n", end + closing.size()), logText.size() - 2)
      << logText.substr(end);  // last line
}

INSTANTIATE_TEST_SUITE_P(EndJob, EndJobTest, ::testing::Values(false, true), [](const auto& info) {
  return std::string(info.param ? "WithoutEndJob" : "WithEndJob");
});

// The number of raster lines in a part of a stream that holds only D records framed by carets
// ("D", the line number in 4 digits, the first byte and the byte count in 3 digits each, the
// bytes); -1 when the part holds anything else.
int DRecordCount(std::string_view part) {
  constexpr size_t kHead = 12;  // "^D" and the three numbers
  int count = 0;
  while (!part.empty()) {
    if (part.size() < kHead || part.substr(0, 2) != "^D") return -1;
    const std::string_view digits = part.substr(9, 3);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) return -1;
    const size_t bytes = std::stoul(std::string(digits));
    if (part.size() < kHead + bytes + 1 || part[kHead + bytes] != '_') return -1;
    part.remove_prefix(kHead + bytes + 1);
    ++count;
  }
  return count;
}

// The sample labels of examples/ on their printer "XJ Label 1" with the plain settings: the job
// start, START_DOC, the copies and the page's label set-up; then the page the host drew goes out
// at once as raster lines (none for a page the printer draws alone); at the end of the page the
// label's fields, the command-font line "<!SPEED 100>" as the speed record, the field count and
// the print start.
struct SampleLabelCase {
  const char* name;
  const char* file;
  const char* summary;  // of xjprint's last line
  std::string fields;
  int fieldCount;
  bool rasterLines;  // whether the host drew anything for the page image
};

class SampleLabelTest : public WholeJob, public ::testing::WithParamInterface<SampleLabelCase> {};

TEST_P(SampleLabelTest, SendsItsPageAndFields) {
  const SampleLabelCase& c = GetParam();
  AddPrinter("XJ Label 1", "XJ T400", xjtest::PlainSettings());
  const std::string sample = xjtest::ReadHostFile(std::string(XJ_EXAMPLES_DIR) + "/" + c.file);
  // The sample's picture lies beside the job description.
  std::filesystem::copy_file(std::string(XJ_EXAMPLES_DIR) + "/logo.png", system_ + "/logo.png");
  const xjtest::ProgramResult run = Print(sample);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find(c.summary), std::string::npos) << run.out;
  const std::string start = Stream({kCaret("FJDTS-r--------"),          // data transfer start
                                    kCaret("FCDA--r0-------"),          // START_DOC: single labels
                                    kCaret("FBBA--r00001---"),          // copies
                                    LabelPage(kCaret)});                // START_PAGE
  const std::string end = Stream({c.fields, kCaret("FCAA--r100-----"),  // <!SPEED 100>
                                  SinglePageEnd(kCaret, c.fieldCount)});
  const std::string stream = Spooled();
  ASSERT_GE(stream.size(), start.size() + end.size());
  EXPECT_EQ(xjtest::HexDump(stream.substr(0, start.size())), xjtest::HexDump(start));
  EXPECT_EQ(xjtest::HexDump(stream.substr(stream.size() - end.size())), xjtest::HexDump(end));
  const int lines = DRecordCount(
      std::string_view(stream).substr(start.size(), stream.size() - start.size() - end.size()));
  if (c.rasterLines) {
    EXPECT_GT(lines, 0);
    EXPECT_NE(run.out.find(", raster lines " + std::to_string(lines) + "\n"), std::string::npos)
        << run.out;
  } else {
    EXPECT_EQ(lines, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, SampleLabelTest,
    ::testing::Values(
        // The main job's label: the frame, rule, barcode, picture and the TrueType line handed
        // back are the page image; its heading in a printer font is field 1, at x 60 and y 120 of
        // a label 1181 dots wide at 300 dpi (9999 - 508 and 1016 in 1/100 mm), printer font 3 at
        // zoom 1 with character distance 30.
        SampleLabelCase{.name = "Heading",
                        .file = "label.json",
                        .summary = "text runs taken 2, handed back 1",
                        .fields = Stream({kCaret("AM[1]1016;9491;0;1;0;3;1;1;30"),
                                          kCaret("BM[1]XJ Logistics")}),
                        .fieldCount = 1,
                        .rasterLines = true},
        // The printer's own fonts, x 60 everywhere: the vector text in font 3 at y 120, its 50-dot
        // cell a size of 30 dots (254); the command-font line goes into the page's command list;
        // Code 128 at y 360 (3048) in automatic mode, 508 high times the default factor 12 / 10,
        // six characters of 36 dots a module of round(42 / 12) = 4, check digit mode 1, readable
        // line; the QR Code at y 600 (5080) in automatic mode with its 100-dot cell: model 2,
        // character set A, automatic masking, 105, correction H, base point 7.
        SampleLabelCase{
            .name = "PrinterFonts",
            .file = "fonts_label.json",
            .summary = "text runs taken 4, handed back 0",
            .fields = Stream(
                {kCaret("AM[1]1016;9491;0;4;0;3;254;254;0"), kCaret("BM[1]Parcel 1 of 2"),
                 kCaret("AM[2]3048;9491;0;37;0;609;0;4;1;1"), kCaret("BM[2]XJ4711"),
                 kCaret("AM[3]5080;9491;0;57;0;2;A;-1;105;H;7"), kCaret("BM[3]XJ-4711-2026")}),
            .fieldCount = 3,
            .rasterLines = false}),
    [](const auto& info) { return std::string(info.param.name); });

// The command-font label of examples/ with its settings file as the printer's first automatic
// import: after the heading (field 1) the page's command lines go out in their order: "<!SPEED 80>"
// as the speed record; the field line as field 2 at its place (x 60, y 200: 9491 and 1693 in
// 1/100 mm), its two records joined; the barcode line as a Code 128 of height 10 mm as field 3
// (y 320: 2709) with the module and check digit of the default tables; "<$1>" as the commands of
// the settings file that this model's document features and the printer's feature words let
// through (single labels, material 3, gap 3.5 mm, alignment 2, one column; its offsets, speed and
// contrast need bits of the print feature word, which the plain settings leave clear); then the
// field count and the print start. Mended: each command line is an entry of its own (the first
// one took all the page's lines, which went out as one line and were lost).
TEST_F(WholeJob, CommandFontLabelSendsItsCommandsAndImport) {
  AddPrinter("XJ Label 1", "XJ T400", xjtest::PlainSettings());
  const std::u16string settingsFile =
      xjtest::HostFileAsPlatformPath(std::string(XJ_EXAMPLES_DIR) + "/XJM600-settings.xml");
  std::vector<char16_t> docSetFiles(5 * MAX_PATH, 0);  // five paths of MAX_PATH characters
  std::copy(settingsFile.begin(), settingsFile.end(), docSetFiles.begin());
  Store("XJ Label 1", "XMLDocSetFiles", docSetFiles.data(), docSetFiles.size() * sizeof(char16_t));
  const std::string job =
      xjtest::ReadHostFile(std::string(XJ_EXAMPLES_DIR) + "/command_font_label.json");
  const xjtest::ProgramResult run = Print(job);
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected = Stream(
      {kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------"), kCaret("FBBA--r00001---"),
       LabelPage(kCaret), kCaret("AM[1]1016;9491;0;1;0;3;1;1;30"), kCaret("BM[1]XJ Logistics"),
       kCaret("FCAA--r080-----"), kCaret("AM[2]1693;9491;0;4;0;11;250;250;0_^BM[2]Batch 4711"),
       kCaret("AM[3]2709;9491;0;37;0;1000;0;3;1;1;7"), kCaret("BM[3]0123456789"),
       kCaret("FCDA--r0-------"), kCaret("FCDNC-r0003----"), kCaret("FCCM--r00350---"),
       kCaret("FCCJ--r2-------"), kCaret("FCCHA-r1-------"), SinglePageEnd(kCaret, 3)});
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
}

// A landscape job reaches the plug-in as landscape: the page is turned a quarter, and a text drawn
// at (60, 120) of the turned page lies at x 120 and y 60 of the label (1016 and 508 in 1/100 mm),
// turned by the page's quarter turn.
TEST_F(WholeJob, LandscapeJobTurnsItsObjects) {
  AddPrinter("Label", "XJ T400", xjtest::PlainSettings());
  const xjtest::ProgramResult run = Print(R"({"printer": "Label", "devmode": {"dmOrientation": 2},
      "pages": [{"texts": [{"text": "Turned", "face": "XJPL Font 3", "deviceFont": 3,
                            "height": 40, "x": 60, "y": 120}]}]})");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string expected =
      Stream({kCaret("FJDTS-r--------"), kCaret("FCDA--r0-------"), kCaret("FBBA--r00001---"),
              LabelPage(kCaret), kCaret("AM[1]508;1016;0;1;3;3;1;1;30"), kCaret("BM[1]Turned"),
              SinglePageEnd(kCaret, 1)});
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
}

}  // namespace
