// The job parameters of the job start: the job name from the spooler's job with its replacements
// and the characters that may not stand in it, the job-log lines of the job, the records with their
// gates and comment lines, the device parameters and the "[POST_DEVICE]" section behind them.
#include "renderer/job/job_params.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_fixture.h"

namespace {

using xjtest::R;

// Fixture for SendParam: each test gets an installed printer whose interface enables the job-name
// group and whose FEATURE_INTERFACE has INTERFACEFLAG_JOBNAME, so the job-name record may go out
// by default. Tests then change single switches of Interface(), Print() or Feature() and call
// Send.
class JobParamsTest : public xjtest::PrinterJobTest {
 protected:
  // The base setup runs before InstallPrinter, and the switches are set only after both.
  // dwDlgEnable 0x11 is the value the record cases compare against: GroupSwitchedOff uses 0x10 and
  // gets no records at all, even with every FEATURE_INTERFACE bit set.
  void SetUp() override {
    PrinterJobTest::SetUp();
    InstallPrinter();
    Interface().dwDlgEnable = 0x11;
    Feature(FEATURE_INTERFACE) = INTERFACEFLAG_JOBNAME;
  }

  // A spooled job of the printer with the document name, two pages and five bytes, still open.
  void StartJob(const char16_t* document) {
    // Only the document name is filled in; the output file and the datatype stay null.
    // StartDocPrinterW returns 0 on failure, so the assertion stops the test before SendParam sees
    // a job id of 0.
    DOC_INFO_1W info{const_cast<LPWSTR>(document), nullptr, nullptr};
    // The job id goes into pdev_ because SendParam takes the job's facts from the spooler through
    // this id. Tests that skip StartJob keep the id at 0, or set one the spooler does not know
    // (4711).
    pdev_.dwJobId = StartDocPrinterW(hPrinter_, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(pdev_.dwJobId, 0u);
    // Two pages are started so that the spooler's page count reaches Files().dwTotalPages, which
    // IsTakenFromTheDocumentName expects to be 2.
    ASSERT_TRUE(StartPagePrinter(hPrinter_));
    ASSERT_TRUE(StartPagePrinter(hPrinter_));
    DWORD written = 0;
    // The five bytes are what the job log reports as "Size: 5 Bytes". The document is never ended,
    // so the log reads the status as "0x8 SPOOLING".
    ASSERT_TRUE(WritePrinter(hPrinter_, const_cast<char*>("12345"), 5, &written));
  }

  // Passing nameOnly TRUE makes SendParam fill in the job name and the job log but spool no
  // record, as TheNameOnlyFlagSendsNothing shows.
  HRESULT Send(BOOL nameOnly = FALSE) { return SendParam(&devobj_, &uniDrv_, nameOnly); }
};

// ---------------------------------------------------------------------------
// Job name

struct JobNameCase {
  const char* name;
  // 0 takes the last eight characters of the name once its extension is cut off, 1 takes the first
  // eight, and 2 switches the job name off (NoJobNameWhenSwitchedOff).
  DWORD sendJobName;
  // soh and etb are the record framing characters. The job name must not contain them, so they
  // decide which replacement character is used.
  char soh;
  char etb;
  const char16_t* document;
  // Compared byte for byte through HexDump, so a wrong byte in the ANSI conversion shows up as a
  // differing hex pair.
  std::string jobName;  // narrow, in the ANSI code page
  std::u16string wideName;
};

class JobNameTest : public JobParamsTest, public ::testing::WithParamInterface<JobNameCase> {};

TEST_P(JobNameTest, IsTakenFromTheDocumentName) {
  const JobNameCase& c = GetParam();
  Interface().dwSendJobName = c.sendJobName;
  Print().cSoh = c.soh;
  Print().cEtb = c.etb;
  StartJob(c.document);
  EXPECT_EQ(Send(TRUE), S_OK);
  // HexDump on both sides makes a mismatch in a non-ASCII or replaced byte readable in the failure
  // message.
  EXPECT_EQ(xjtest::HexDump(Print().szJobName), xjtest::HexDump(c.jobName));
  EXPECT_EQ(std::u16string(Print().wcKurzName), c.wideName);
  // The document name is kept whole, extension included, while the job name is cut down to at most
  // eight characters.
  EXPECT_EQ(std::u16string(Files().wcDocumentName), c.document);
  EXPECT_EQ(Files().dwTotalPages, 2u);
  // With nameOnly TRUE nothing is spooled, even though the job-name gate is open.
  EXPECT_EQ(uniDrv_.spool, "");
}

// Traces: "Quarterly report 2019.pdf" loses ".pdf", its last eight characters are "ort 2019", and
// the space becomes '_'. In "[A]\tb-c d" the first eight characters become "_A]_b_c_": '[', tab,
// '-' and space are replaced, while ']' is kept. "v1.2.label" is cut only at its last dot. Under
// '^'/'_' framing the replacement becomes '#', and "Top^Label 7" gives "#Label#7". Under '_'/'#'
// framing it becomes '~'. The ü of "Prüfung" stays a single byte in the narrow name.
INSTANTIATE_TEST_SUITE_P(Documents, JobNameTest,
                         ::testing::Values(JobNameCase{.name = "LastEight",
                                                       .sendJobName = 0,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"Quarterly report 2019.pdf",
                                                       .jobName = "ort_2019",
                                                       .wideName = u"ort_2019"},
                                           JobNameCase{.name = "FirstEight",
                                                       .sendJobName = 1,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"Lager-Etikett 12",
                                                       .jobName = "Lager_Et",
                                                       .wideName = u"Lager_Et"},
                                           JobNameCase{.name = "Short",
                                                       .sendJobName = 0,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"Label.txt",
                                                       .jobName = "Label",
                                                       .wideName = u"Label"},
                                           JobNameCase{.name = "CutAtTheLastDot",
                                                       .sendJobName = 0,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"v1.2.label",
                                                       .jobName = "v1.2",
                                                       .wideName = u"v1.2"},
                                           JobNameCase{.name = "BracketsAndTabs",
                                                       .sendJobName = 1,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"[A]\tb-c d",
                                                       .jobName = "_A]_b_c_",
                                                       .wideName = u"_A]_b_c_"},
                                           JobNameCase{.name = "AnsiCodePage",
                                                       .sendJobName = 0,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"Prüfung.pdf",
                                                       .jobName = "Pr\xfc"
                                                                  "fung",
                                                       .wideName = u"Prüfung"},
                                           // Decision: control bytes and the framing characters
                                           // become a neutral character: '_', or
                                           // '#' when '_' frames the records, or '~' when both do.
                                           JobNameCase{.name = "ControlBytes",
                                                       .sendJobName = 0,
                                                       .soh = 0x01,
                                                       .etb = 0x17,
                                                       .document = u"Job\x01\x1b\x7fX",
                                                       .jobName = "Job___X",
                                                       .wideName = u"Job___X"},
                                           JobNameCase{.name = "CaretFraming",
                                                       .sendJobName = 1,
                                                       .soh = '^',
                                                       .etb = '_',
                                                       .document = u"Lager-Etikett 12",
                                                       .jobName = "Lager#Et",
                                                       .wideName = u"Lager#Et"},
                                           JobNameCase{.name = "CaretFramingStart",
                                                       .sendJobName = 0,
                                                       .soh = '^',
                                                       .etb = '_',
                                                       .document = u"Top^Label 7",
                                                       .jobName = "#Label#7",
                                                       .wideName = u"#Label#7"},
                                           JobNameCase{.name = "OwnFraming",
                                                       .sendJobName = 0,
                                                       .soh = '_',
                                                       .etb = '#',
                                                       .document = u"a_b#c d",
                                                       .jobName = "a~b~c~d",
                                                       .wideName = u"a~b~c~d"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Job 4711 was never started, so the spooler cannot report it. The name is then emptied rather
// than left as it was, the document name is empty, and no record goes out, even though Send is not
// name-only.
TEST_F(JobParamsTest, AJobTheSpoolerCannotGiveHasNoName) {
  pdev_.dwJobId = 4711;
  // "previous" is eight characters plus the terminator, exactly 9, so the test can see whether
  // SendParam rewrote or kept szJobName.
  ASSERT_EQ(StringCchCopyA(Print().szJobName, 9, "previous"), S_OK);
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(std::string(Print().szJobName), "");
  EXPECT_EQ(std::u16string(Files().wcDocumentName), u"");
  EXPECT_EQ(uniDrv_.spool, "");
}

// Without a job id the name stays eight '_', the job block's fields as they were.
TEST_F(JobParamsTest, WithoutAJobIdTheNameIsEightUnderscores) {
  ASSERT_EQ(StringCchCopyA(Print().szJobName, 9, "previous"), S_OK);
  EXPECT_EQ(Send(), S_OK);
  // szJobName keeps its old value while the record carries eight '_', so the placeholder in the
  // record does not come from szJobName.
  EXPECT_EQ(std::string(Print().szJobName), "previous");
  EXPECT_EQ(uniDrv_.spool, R("FBE---r________"));
}

// Decision: under '^' '_' framing the eight '_' would end the record early; they become '#'.
TEST_F(JobParamsTest, TheJobNameRecordNeverHoldsTheEndCharacter) {
  Print().cSoh = '^';
  Print().cEtb = '_';
  EXPECT_EQ(Send(), S_OK);
  // The whole spool is compared here: the record starts with the soh '^', ends with the etb '_',
  // and has eight '#' in the name's place.
  EXPECT_EQ(uniDrv_.spool, "^FBE---r########_");
}

// The log block lists the document name, the spooler status with its hex value and name, the byte
// count and the job id. Each line ends in CRLF, and the status and JobId lines carry a trailing
// space.
TEST_F(JobParamsTest, TheJobLogGetsTheSpoolersFacts) {
  OpenLog();
  StartJob(u"Quarterly report 2019.pdf");
  // The job log is written even though nameOnly TRUE suppresses every spooled record.
  EXPECT_EQ(Send(TRUE), S_OK);
  EXPECT_EQ(LogText(),
            "[JOB_INFO_2]\r\nDocument Name: Quarterly report 2019.pdf\r\n"
            "Print Status: 0x8 SPOOLING \r\n"
            "Size: 5 Bytes\r\n"
            "JobId: " +
                std::to_string(pdev_.dwJobId) + " \r\n");
}

TEST_F(JobParamsTest, TheJobLogSaysWhenThereIsNoJobId) {
  OpenLog();
  EXPECT_EQ(Send(TRUE), S_OK);
  // With job id 0 the spooler is not asked, and the block holds only the "Job-ID = 0" line.
  EXPECT_EQ(LogText(), "[JOB_INFO_2]\r\nJob-ID = 0\r\n");
}

TEST_F(JobParamsTest, NoJobNameWhenSwitchedOff) {
  // Switching the job name off also leaves the job log empty, so the spooler's facts are logged
  // only together with the job name.
  Interface().dwSendJobName = 2;
  // dwSendParam 1 keeps device parameters out, so an empty spool shows that no job-name record was
  // sent either.
  Print().dwSendParam = 1;  // no device parameters
  ASSERT_EQ(StringCchCopyA(Print().szJobName, 9, "previous"), S_OK);
  OpenLog();
  StartJob(u"Label.txt");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(std::string(Print().szJobName), "previous");
  EXPECT_EQ(LogText(), "");
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Records

struct RecordCase {
  // Each case sets every switch the record gates read, so one case does not depend on the values
  // another left behind.
  const char* name;
  DWORD dlgEnable;
  DWORD featureInterface;
  DWORD featureFenwold;
  DWORD sendJobName;
  DWORD clearPrintMemory;
  DWORD etbSohAutomatik;
  DWORD multiPage;
  DWORD sendParam;
  // One entry per spool write, in the order they were written. An empty vector means that
  // SendParam wrote nothing.
  std::vector<std::string> writes;
};

class JobRecordTest : public JobParamsTest, public ::testing::WithParamInterface<RecordCase> {};

// All cases share the same open job named "Label.txt", so an enabled job-name record always reads
// "Label".
TEST_P(JobRecordTest, SendsWhatTheSettingsAllow) {
  const RecordCase& c = GetParam();
  Interface().dwDlgEnable = c.dlgEnable;
  Feature(FEATURE_INTERFACE) = c.featureInterface;
  Feature(FEATURE_FENWOLD) = c.featureFenwold;
  Interface().dwSendJobName = c.sendJobName;
  Interface().dwClearPrintMemory = c.clearPrintMemory;
  Interface().dwEtbSohAutomatik = c.etbSohAutomatik;
  Print().bMultiPage = c.multiPage;
  Print().dwSendParam = c.sendParam;
  StartJob(u"Label.txt");
  EXPECT_EQ(Send(), S_OK);
  // Comparing the separate writes, not the joined spool, also checks how the records are split and
  // in what order.
  EXPECT_EQ(uniDrv_.spoolWrites, c.writes);
}

// The job-name record needs INTERFACEFLAG_JOBNAME, no FENWOLDFLAG_LABEL_OFFSET, and sendJobName
// other than 2. dwSendParam 1 drops only the multi-page and clear-memory records, while 2 drops
// the job name too. The framing announcement needs both INTERFACEFLAG_USERDEF_SOHETB and
// dwEtbSohAutomatik, and it is written without framing. When all are on ("All"), the order is
// announcement, multi-page, clear memory, job name.
INSTANTIATE_TEST_SUITE_P(
    Gates, JobRecordTest,
    ::testing::Values(
        RecordCase{.name = "JobName",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {R("FBE---rLabel")}},
        RecordCase{.name = "JobNameFirstCharacters",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 1,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {R("FBE---rLabel")}},
        RecordCase{.name = "JobNameNotOnTheModel",
                   .dlgEnable = 0x11,
                   .featureInterface = 0,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {}},
        RecordCase{.name = "JobNameNotWithThePartnerModule",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = FENWOLDFLAG_LABEL_OFFSET,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {}},
        RecordCase{.name = "JobNameSwitchedOff",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 2,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {}},
        RecordCase{.name = "GroupSwitchedOff",
                   .dlgEnable = 0x10,
                   .featureInterface = 0xFF,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 1,
                   .etbSohAutomatik = 1,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {}},
        RecordCase{.name = "ParametersTransmittedOtherwise",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 1,
                   .etbSohAutomatik = 0,
                   .multiPage = 1,
                   .sendParam = 1,
                   .writes = {R("FBE---rLabel")}},
        RecordCase{.name = "ParametersNotTransmitted",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 1,
                   .etbSohAutomatik = 0,
                   .multiPage = 1,
                   .sendParam = 2,
                   .writes = {}},
        RecordCase{.name = "ClearPrintMemory",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 1,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {R("FGA---r--------"), R("FBE---rLabel")}},
        RecordCase{.name = "MultiPage",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 1,
                   .sendParam = 0,
                   .writes = {R("FBF---r"), R("FBE---rLabel")}},
        RecordCase{.name = "OwnFraming",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME | INTERFACEFLAG_USERDEF_SOHETB,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 1,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {"XJPLStartStop0117", R("FBE---rLabel")}},
        RecordCase{.name = "OwnFramingNotAutomatic",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME | INTERFACEFLAG_USERDEF_SOHETB,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 0,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {R("FBE---rLabel")}},
        RecordCase{.name = "OwnFramingNotOnTheModel",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 0,
                   .etbSohAutomatik = 1,
                   .multiPage = 0,
                   .sendParam = 0,
                   .writes = {R("FBE---rLabel")}},
        RecordCase{.name = "All",
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_JOBNAME | INTERFACEFLAG_USERDEF_SOHETB,
                   .featureFenwold = 0,
                   .sendJobName = 0,
                   .clearPrintMemory = 1,
                   .etbSohAutomatik = 1,
                   .multiPage = 1,
                   .sendParam = 0,
                   .writes = {"XJPLStartStop0117", R("FBF---r"), R("FGA---r--------"),
                              R("FBE---rLabel")}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JobParamsTest, CommentLinesOfTheRecords) {
  // dwPrnFileComment 1 makes every record be followed by tabs, "// ", a label, and then the record
  // again (for the job name, the name and a space instead), ending in CRLF.
  Interface().dwPrnFileComment = 1;
  Feature(FEATURE_INTERFACE) = INTERFACEFLAG_JOBNAME | INTERFACEFLAG_USERDEF_SOHETB;
  Interface().dwClearPrintMemory = 1;
  Interface().dwEtbSohAutomatik = 1;
  Print().bMultiPage = 1;
  StartJob(u"Label.txt");
  EXPECT_EQ(Send(), S_OK);
  // The number of tabs differs per record (three, four, one, one). They are part of the expected
  // bytes, so changing a label's padding breaks this test.
  const std::string expected =
      std::string("XJPLStartStop0117") + "\t\t\t// Userdefined Start/Stop XJPLStartStop0117\r\n" +
      R("FBF---r") + "\t\t\t\t// MultiPage " + R("FBF---r") + "\r\n" + R("FGA---r--------") +
      "\t// delete print memory " + R("FGA---r--------") + "\r\n" + R("FBE---rLabel") +
      "\t// Job name Label \r\n";
  // The whole spool is compared as hex, so tabs, CR/LF and the framing bytes inside the records
  // show up when they differ.
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(expected));
}

TEST_F(JobParamsTest, OwnFramingCharactersInHexadecimal) {
  // Without INTERFACEFLAG_JOBNAME only the announcement can go out, so no job-name record follows
  // it although no job was started.
  Feature(FEATURE_INTERFACE) = INTERFACEFLAG_USERDEF_SOHETB;
  Interface().dwEtbSohAutomatik = 1;
  Print().cSoh = static_cast<char>(0xF1);
  Print().cEtb = 0x02;
  EXPECT_EQ(Send(), S_OK);
  // Both characters are written as two uppercase hex digits, soh first: 0xF1 gives "F1" and 0x02
  // gives "02". The same rule turns the defaults into "0117".
  EXPECT_EQ(uniDrv_.spoolWrites, std::vector<std::string>{"XJPLStartStopF102"});
}

// Every record switch is on here, so the empty spool shows that nameOnly TRUE holds back all of
// them while the name is still derived.
TEST_F(JobParamsTest, TheNameOnlyFlagSendsNothing) {
  Feature(FEATURE_INTERFACE) = INTERFACEFLAG_JOBNAME | INTERFACEFLAG_USERDEF_SOHETB;
  Interface().dwClearPrintMemory = 1;
  Interface().dwEtbSohAutomatik = 1;
  Print().bMultiPage = 1;
  StartJob(u"Label.txt");
  EXPECT_EQ(Send(TRUE), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(std::string(Print().szJobName), "Label");
}

// Mended: a failed record fails the job parameters, also when a later record went out; the
// records behind it are still sent.
TEST_F(JobParamsTest, AFailedRecordFailsThem) {
  // dwClearPrintMemory 1 gives exactly two writes, the clear-memory record and then the job-name
  // record, so each can be made to fail in turn.
  Interface().dwClearPrintMemory = 1;
  StartJob(u"Label.txt");
  for (DWORD failing : {1u, 2u}) {
    SCOPED_TRACE(failing);
    // The fake driver is reset on each round so that spoolWrites counts only this Send and the
    // earlier failing write is no longer set.
    uniDrv_ = {};
    uniDrv_.FailSpoolWrite(failing, E_FAIL);
    EXPECT_EQ(Send(), E_FAIL);
    // Both writes are attempted in either round: a failure of the first does not stop the second,
    // and a failure of the second still fails the result.
    EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
  }
}

// The device parameters of the printer, then the "[POST_DEVICE]" section, for a job that sends
// its parameters and is no multi-page job.
TEST_F(JobParamsTest, DeviceParametersAndThePostDeviceSection) {
  SUPP_FEATURES features{};
  // Only the photocell type flag is set among the supported features. The photocell parameters
  // carry type 2 and their own dwDlgEnable of 0x11.
  features.dwFeature[FEATURE_PHOTOCELL] = PHOTOCELLFLAG_TYPE;
  SetPrinterData("SuppFeatures", xjtest::BytesOf(features));
  SetPrinterData("PhotocellParam", xjtest::BytesOf(PHOTOCELL_PARAM{.dwPhotocellType = 2,
                                                                   .reserved4 = 0,
                                                                   .dwRibbonControl = 0,
                                                                   .reserved12 = 0,
                                                                   .dwDlgEnable = 0x11,
                                                                   .wRibbonSave = 0,
                                                                   .wAnzeigeMode = 0}));
  // 0x1111, together with dwPrePostFix 1 and a readable prefix/suffix file, is what lets the three
  // records after the job name appear. NoPostDeviceSectionWithoutItsSwitches uses 0x1011 and gets
  // the job name alone.
  Interface().dwDlgEnable = 0x1111;
  Interface().dwPrePostFix = 1;
  // The test data file is turned into a platform path and copied into szPreSufFilePath, bounded by
  // MAX_PATH. The ASSERT stops the test if the path does not fit.
  const std::u16string path =
      xjtest::HostFileAsPlatformPath(std::string(XJ_RENDERER_TEST_DATA_DIR) + "/prefix_suffix.txt");
  ASSERT_EQ(StringCchCopyW(Interface().szPreSufFilePath, MAX_PATH, path.c_str()), S_OK);
  StartJob(u"Label.txt");
  EXPECT_EQ(Send(), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{R("FBE---rLabel"), R("FCDE--r2-------"), R("FCDE--r1-------"),
                                      R("FCSDFCr1-------")}));
  // The same open job is sent again, once as a multi-page job and once with dwSendParam 1. In
  // neither round may any write contain an FCDE record, so both switches keep the device
  // parameters out.
  for (auto [multiPage, sendParam] : {std::pair{1u, 0u}, {0u, 1u}}) {
    uniDrv_ = {};
    Print().bMultiPage = multiPage;
    Print().dwSendParam = sendParam;
    EXPECT_EQ(Send(), S_OK);
    for (const std::string& write : uniDrv_.spoolWrites)
      EXPECT_EQ(write.find("FCDE"), std::string::npos);
  }
}

TEST_F(JobParamsTest, NoPostDeviceSectionWithoutItsSwitches) {
  Interface().dwDlgEnable = 0x1011;
  Interface().dwPrePostFix = 1;
  const std::u16string path =
      xjtest::HostFileAsPlatformPath(std::string(XJ_RENDERER_TEST_DATA_DIR) + "/prefix_suffix.txt");
  ASSERT_EQ(StringCchCopyW(Interface().szPreSufFilePath, MAX_PATH, path.c_str()), S_OK);
  EXPECT_EQ(Send(), S_OK);
  // No job was started, so the job id is 0 and the record carries the eight '_' placeholder. Apart
  // from it, nothing is sent.
  EXPECT_EQ(uniDrv_.spoolWrites, std::vector<std::string>{R("FBE---r________")});
}

TEST_F(JobParamsTest, TheJobBlocksItNeeds) {
  DEVOBJ noPdev{};
  // Without a devobj, or with one that has no pdevOEM, SendParam returns S_FALSE and the fake
  // driver stays untouched.
  EXPECT_EQ(SendParam(&noPdev, &uniDrv_, FALSE), S_FALSE);
  EXPECT_EQ(SendParam(nullptr, &uniDrv_, FALSE), S_FALSE);
  DEVOBJ noJob{};
  OEMPDEV pdevWithoutJob{};
  noJob.pdevOEM = &pdevWithoutJob;
  // A pdev that exists but has an empty job block returns E_FAIL, not S_FALSE.
  EXPECT_EQ(SendParam(&noJob, &uniDrv_, FALSE), E_FAIL);
  // Without the print state only the own framing characters are announced, with SOH and ETB.
  Feature(FEATURE_INTERFACE) = INTERFACEFLAG_JOBNAME | INTERFACEFLAG_USERDEF_SOHETB;
  Interface().dwEtbSohAutomatik = 1;
  // The DruckDaten part is freed from its own heap and its pointer cleared, so SendParam runs
  // without the print state of the job block.
  HeapFree(pdev_.pOp->hDruckDatenHeap, 0, pdev_.pOp->pDruckDaten);
  pdev_.pOp->pDruckDaten = nullptr;
  // With the print state missing, the call still succeeds, but of the job-name and framing
  // switches only the announcement goes out, using the default framing characters 0x01 and 0x17.
  EXPECT_EQ(SendParam(&devobj_, &uniDrv_, FALSE), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, std::vector<std::string>{"XJPLStartStop0117"});
  // The DruckDaten part is allocated again, so pdev_.pOp holds it once more when the test ends.
  ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, JobBlockPart::DruckDaten), S_OK);
}

}  // namespace
