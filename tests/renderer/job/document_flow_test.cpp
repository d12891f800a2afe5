// The document and page steps: START_DOC with its comment time and the material of an intact
// DEVMODE, starting the job itself when no START_JOB came; START_PAGE with the page reset, the
// page number and job id, the code page, the page set-up, inverse print, the "[POST_DOCUMENT]"
// section and the page start of printers without the graphics path; END_DOC with the corrected
// print order and print start of a multi-page document, the single cut of a single-page one (after
// a pause in a multi-column job) and the "[POST_PRINTSTART]" section; and the blocks each step
// needs.
#include "renderer/job/document_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job_fixture.h"
#include "platform/simulation.h"
#include "renderer/commands/device_params.h"
#include "settings/models/doc_features.h"

namespace {

using xjtest::R;

// The pinned clock for every test in this file: START_DOC prints its time as hh:mm:ss,mmm from
// wHour, wMinute, wSecond and wMilliseconds, so these fields give "05:06:07,089". The job start in
// DocumentWithoutJobTest sends the time as the digits 050607.
constexpr SYSTEMTIME kDocTime{.wYear = 2026,
                              .wMonth = 3,
                              .wDayOfWeek = 3,
                              .wDay = 4,
                              .wHour = 5,
                              .wMinute = 6,
                              .wSecond = 7,
                              .wMilliseconds = 89};

// A job at 300 dpi in the extended protocol, 600 by 1200 dots, single labels with a 2 mm gap, with
// every block of the document steps.
class DocumentFlowTest : public xjtest::JobTest {
 protected:
  // Gives each document step the parts of the job block it reads and a fixed clock. It also sets a
  // page size whose records are easy to check: 600 dots at 300 dpi is 2 inches, or 50.8 mm; 1200
  // dots is 101.6 mm; a gap of 20 is printed as 2.0 mm.
  void SetUp() override {
    JobTest::SetUp();
    // The three parts the steps require; EachStepNeedsItsBlocks removes one of them again to show
    // the steps refuse to run without it.
    for (JobBlockPart part :
         {JobBlockPart::DocDaten, JobBlockPart::Bildanteile, JobBlockPart::Bildverarbeitung}) {
      // A fatal failure here stops the test before its body runs, so no step is called on a
      // half-built block.
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK);
    }
    // Pins the simulated clock so both the time in the comment lines and GetTickCount are fixed;
    // TearDown releases it.
    ASSERT_TRUE(xjsim::PinClock(&kDocTime));
    // 300 dpi, the unit that turns the dot counts below into millimetres.
    devmode_.FixedData.wMasterUnit = 300;
    // Printed as "00200" in the gap record and as "2.0 mm" in its comment line.
    devmode_.dwGap = 20;
    Interface().bExtendedProtocol = 1;
    // 600 dots at 300 dpi gives 50.8 mm, which is sent as FCCL--r0005080-.
    Print().dwLabelLength = 600;
    // 1200 dots gives 101.6 mm, which is sent as FCCO--r0010160-.
    Print().dwLabelWidth = 1200;
    // A single copy. The cut cases in EndCutTest set their own count, because in mode 4 copies
    // times pages decides the cut.
    Print().dwCopies = 1;
  }
  // Releases the pinned clock before the base fixture tears down, so each test starts from the
  // same state.
  void TearDown() override {
    xjsim::PinClock(nullptr);
    JobTest::TearDown();
  }

  // The accessors dereference parts allocated in SetUp. A test that has dropped a part must not
  // call the matching accessor afterwards.
  DOCDATEN& Doc() { return *pdev_.pOp->pDocDaten; }
  BILDANTEILE& Parts() { return *pdev_.pOp->pBildanteile; }
  BILDVERARBEITUNG& Image() { return *pdev_.pOp->pBildverarbeitung; }
  // Dumps the whole spool as hex, so raw bytes such as the zero page byte of PageStart show up in
  // a failure message. Hex puts the expected bytes into the same form.
  std::string Spool() const { return xjtest::HexDump(uniDrv_.spool); }
  static std::string Hex(const std::string& bytes) { return xjtest::HexDump(bytes); }
  // Switches on the prefix/suffix file and points it at the test data file. The "[POST_DOCUMENT]"
  // and "[POST_PRINTSTART]" sections sent by StartPage and EndDoc come from this file.
  void UsePrefixSuffixFile() {
    Interface().dwPrePostFix = 1;
    // The host path is converted into the platform's path form before it is stored in the
    // interface settings.
    const std::u16string path = xjtest::HostFileAsPlatformPath(
        std::string(XJ_RENDERER_TEST_DATA_DIR) + "/prefix_suffix.txt");
    // StringCchCopyW fails rather than truncating when the path does not fit MAX_PATH, so a
    // shortened path can never reach the step.
    ASSERT_EQ(StringCchCopyW(Interface().szPreSufFilePath, MAX_PATH, path.c_str()), S_OK);
  }
  // Removes one part of the job block.
  template <typename Part>
  void Drop(Part*& part, HANDLE& heap) {
    // The part is freed on the heap it was allocated from.
    HeapFree(heap, 0, part);
    // Nulling both the pointer and its heap handle makes the block look as if the part had never
    // been allocated, which is what the step's check sees.
    part = nullptr;
    heap = nullptr;
  }
};

// The three page-size records sent at START_PAGE whenever parameters are sent (dwSendParam 0 or
// 1): length 50.8 mm, gap 2.0 mm, width 101.6 mm.
const std::string kLabelSize = R("FCCL--r0005080-") + R("FCCM--r00200---") + R("FCCO--r0010160-");

// The page start of a printer without the graphics path: page number low byte, high byte.
std::string PageStart(char low, char high) {
  // The two raw bytes are appended after the record text. Page 1 gives '\x01','\x00', and page 256
  // gives '\x00','\x01' (low byte 256 mod 256 = 0, high byte 1).
  return R(std::string("#0500001B0004AY") + low + high);
}

// ---------------------------------------------------------------------------
// START_DOC

TEST_F(DocumentFlowTest, StartDocSendsTheTimeAndTheMaterial) {
  // Comment lines on: START_DOC writes its heading with the pinned time and the label type line
  // around the material record.
  Interface().dwPrnFileComment = 1;
  // Copies the driver's integrity string into the DEVMODE; only then is the material record sent.
  StringCchCopyW(devmode_.szPassword, 6, DEVMODE_PASSWORT);
  // A leftover page count that START_DOC must reset to 0 for the new document.
  Print().dwPage = 4;
  EXPECT_EQ(StartDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex("\t// START_DOC 05:06:07,089  \r\n\r\n" + R("FCDA--r0-------") +
                         "\t// LabelType single 0\r\n"));
  EXPECT_EQ(Print().dwPage, 0u);
}

// The integrity string is compared with its terminator: a longer text is not the driver's own.
TEST_F(DocumentFlowTest, WithoutTheIntegrityStringNoMaterialIsSent) {
  // Captures the log so the warning about the DEVMODE can be checked.
  OpenLog();
  // Six characters with no terminator, so the stored text runs past the integrity string and the
  // comparison, which includes the terminator, fails.
  const char16_t longer[6] = {u'X', u'q', u'#', u'7', u'j', u'X'};
  std::copy(std::begin(longer), std::end(longer), devmode_.szPassword);
  // A bad DEVMODE is not an error of the step: it still returns S_OK, logs the heading and a
  // warning, and spools nothing.
  EXPECT_EQ(StartDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(
      LogText(),
      "\r\n [START_DOC]\r\n"
      "\r\n [START_DOC] Achtung, Probleme mit pXJ_Devmode - Bitte ein Treiberreset durchf\xFChren.\r\n");
}

// Without the private DEVMODE, START_DOC skips the material record but still succeeds.
TEST_F(DocumentFlowTest, StartDocWithoutADevmodeSendsNoMaterial) {
  devobj_.pOEMDM = nullptr;
  EXPECT_EQ(StartDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
}

// A document without START_JOB on the printer of an XJ T400: START_DOC starts the job on the
// printer's stored settings, then opens the document.
class DocumentWithoutJobTest : public xjtest::PrinterJobTest {
 protected:
  // The same pinned clock as DocumentFlowTest, because the job start that START_DOC triggers sends
  // the PC time and date.
  void SetUp() override {
    PrinterJobTest::SetUp();
    ASSERT_TRUE(xjsim::PinClock(&kDocTime));
  }
  void TearDown() override {
    xjsim::PinClock(nullptr);
    PrinterJobTest::TearDown();
  }
};

// No job block exists yet, so START_DOC must first start the job from the printer's stored
// interface settings and allocate the parts, then send the material.
TEST_F(DocumentWithoutJobTest, StartDocStartsTheJobFirst) {
  PRN_INTERFACE iface{};
  iface.dwSohEtb = 1;
  iface.dwDlgEnable = 0x11;
  iface.dwPrinterTime = 1;
  iface.dwDataMemory = 4;  // no data-memory record
  PrepareJobStart("XJT400.GPD", iface);
  // The integrity string must match here as well, or the final material record would not be sent.
  StringCchCopyW(devmode_.szPassword, 6, DEVMODE_PASSWORT);
  // Label type 1 shows up as the "1" in the last record, FCDA--r1.
  devmode_.dwLabelType = 1;
  EXPECT_EQ(StartDoc(&devobj_, &uniDrv_), S_OK);
  // START_DOC has allocated the job block and its parts itself.
  ASSERT_NE(pdev_.pOp, nullptr);
  EXPECT_NE(pdev_.pOp->pBildverarbeitung, nullptr);
  EXPECT_NE(pdev_.pOp->pDocDaten, nullptr);
  // Like the plain START_DOC path, the new document starts at page 0.
  EXPECT_EQ(Print().dwPage, 0u);
  // The job start (data transfer, PC time 05:06:07, PC date 04.03.26), then the document's
  // material.
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{"^FJDTS-r--------_", "^FCIB--r050607--_", "^FCIA--r040326--_",
                                      "^FCDA--r1-------_"}));
}

// ReleaseJobBlock removes the block, so START_DOC has to allocate one. The first heap allocation
// is made to fail.
TEST_F(DocumentFlowTest, StartDocFailsWhenTheJobCannotBeStarted) {
  ReleaseJobBlock(&pdev_);
  FailHeapAllocationForTesting(1);
  // The failure is passed up as E_FAIL and nothing reaches the spool.
  EXPECT_EQ(StartDoc(&devobj_, &uniDrv_), E_FAIL);
  // Turns failing allocation off again right after the call, so the fixture's teardown allocates
  // normally.
  FailHeapAllocationForTesting(0);
  // A failed start leaves no half-built job block behind.
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// START_PAGE

TEST_F(DocumentFlowTest, StartPageResetsThePage) {
  // Leftover values from a previous page in the picture-part block, each of which START_PAGE must
  // clear.
  Parts().wBildTeile = 3;
  Parts().lGlyphPosY_Old = 7;
  Parts().iAnzahlAMSaetze = 5;
  // Index 149 sits at the far end of the table, showing that the reset covers all of it.
  Parts().iAMSatzImBildteilNr[149] = 2;
  Parts().iBildTeilePosY[4] = 9;
  Parts().iBildTeilePosX[4] = 9;
  Parts().lAMSatzTextYPos[4] = 9;
  Parts().szAMSatzText[149][129] = u'x';
  Parts().szAMSatzText[149][130] = u'y';
  // The buffer comes from the process heap and hBufferHeap names that heap, so START_PAGE can give
  // the buffer back to the heap it came from.
  pdev_.pOp->hBufferHeap = GetProcessHeap();
  Image().pBufStart = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, 64));
  Image().dwBufSize = 64;
  // Header, palette and colour flags plus two header fields; all must read zero after the reset.
  Image().bHeadersFilled = 1;
  Image().bPaletteUsed = 1;
  Image().bFarbdrucker = 1;
  Image().bmInfoHeader.biHeight = 100;
  Image().bmFileHeader.bfType = 0x4D42;
  // START_PAGE counts the page, so page 1 becomes page 2.
  Print().dwPage = 1;
  Print().dwLine = 40;
  Print().dwFields = 6;
  Print().nCursorOriginX = 3;
  // No parameters are sent, so the spool output does not matter here; only the reset state is
  // checked.
  Print().dwSendParam = 2;

  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Parts().wBildTeile, 0);
  // The picture-part count for records restarts at 1, not 0.
  EXPECT_EQ(Parts().dwAMSatzBildteile, 1u);
  EXPECT_EQ(Parts().lGlyphPosY_Old, 0);
  EXPECT_EQ(Parts().iAnzahlAMSaetze, 0u);
  EXPECT_EQ(Parts().iAMSatzImBildteilNr[149], 0u);
  EXPECT_EQ(Parts().iBildTeilePosY[4] + Parts().iBildTeilePosX[4] + Parts().lAMSatzTextYPos[4], 0);
  EXPECT_EQ(Parts().szAMSatzText[149][129], u'\0');
  EXPECT_EQ(Parts().szAMSatzText[149][130], u'y');
  EXPECT_EQ(Image().pBufStart, nullptr);
  EXPECT_EQ(Image().dwBufSize, 0u);
  EXPECT_EQ(Image().bHeadersFilled + Image().bPaletteUsed + Image().bFarbdrucker, 0u);
  EXPECT_EQ(Image().bmInfoHeader.biHeight, 0);
  EXPECT_EQ(Image().bmFileHeader.bfType, 0);
  EXPECT_EQ(Print().dwPage, 2u);
  EXPECT_EQ(Print().dwLine, 0u);
  EXPECT_EQ(Print().dwFields, 0u);
  EXPECT_EQ(Print().dwCursorX, 3u);
}

// Every part of a page in order, with comment lines.
TEST_F(DocumentFlowTest, StartPageOfAMultiPageJobWithCommentLines) {
  // Comment lines on. dwDlgEnable needs both the 0x1000 and 0x0100 bits for the job id (see
  // JobIdGates).
  Interface().dwPrnFileComment = 1;
  Interface().dwDlgEnable = 0x1100;
  // Multi-page jobs get the page number record FBG; compression is what lets the page start follow
  // (see NoPageStartOnTheGraphicsPathOrWithoutCompression).
  Print().bMultiPage = 1;
  Print().bCompress = 1;
  // Codepage 3 is sent as FCCN--r3------- with its comment line.
  devmode_.bSendCodepage = 1;
  devmode_.wCodepage = 3;
  // The inverse flag turns the inverse record into FCDH--r1; without it the record is FCDH--r0.
  devmode_.dwFlags = PDMFLAG_INVERS;
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  // Expected order: heading, page number, job id, codepage, the three size records, an empty
  // comment line, inverse print, then the page start for page 1 (dwPage 0 + 1).
  const std::string expected =
      std::string("\r\n\t// START_PAGE  \r\n") + R("FBG---r1") + "\t\t\t// Page #1\r\n" +
      R("FBEB--r PAGE1") + "\t\t// Job ID 1\r\n" + R("FCCN--r3-------") + "\t// Codepage 3 \r\n" +
      R("FCCL--r0005080-") + "\t// Label Length 50.8 mm \r\n" + R("FCCM--r00200---") +
      "\t// Gap Length  2.0 mm \r\n" + R("FCCO--r0010160-") + "\t// Label Width 101.6 mm \r\n" +
      "\t\t\r\n" + R("FCDH--r1-------") + "\t// Inverse print  \r\n" + PageStart('\x01', '\x00');
  EXPECT_EQ(Spool(), Hex(expected));
}

// With comment lines off an empty line stands before the page start.
TEST_F(DocumentFlowTest, StartPageWithCommentLinesOff) {
  // Page 255 is counted up to 256, so the page start carries low byte 0 and high byte 1.
  Print().bCompress = 1;
  Print().dwPage = 255;
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  // With comment lines off, a bare line end takes the place of the comment line between the
  // inverse record and the page start.
  EXPECT_EQ(Spool(), Hex(kLabelSize + R("FCDH--r0-------") + "\r\n" + PageStart('\x00', '\x01')));
  // The last write holds the whole 19-byte page start, including its zero byte, so the record is
  // written by length and is not cut at that byte.
  EXPECT_EQ(uniDrv_.spoolWrites.back().size(), 19u);
}

TEST_F(DocumentFlowTest, NoPageStartOnTheGraphicsPathOrWithoutCompression) {
  // No parameter records, so only the inverse record and the line end remain to compare.
  Print().dwSendParam = 2;
  // One case has the quality feature with compression on, the other has neither; in both, no page
  // start may follow.
  for (auto [features, compress] : {std::pair{DOC_FEATURE_QUALITY, 1u}, {0u, 0u}}) {
    // Resets the driver's spool so the second iteration compares only its own output.
    uniDrv_ = {};
    Print().dwDocFeatures = features;
    Print().bCompress = compress;
    EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
    EXPECT_EQ(Spool(), Hex(R("FCDH--r0-------") + "\r\n"));
  }
}

// The job id of the page in as many characters as fit.
struct JobIdCase {
  const char* name;
  DWORD page;
  std::string record;
};

class JobIdTest : public DocumentFlowTest, public ::testing::WithParamInterface<JobIdCase> {};

// Runs START_PAGE for the page in the case and checks that the first write is the job id record.
TEST_P(JobIdTest, FitsThePageNumber) {
  const JobIdCase& c = GetParam();
  Interface().dwDlgEnable = 0x1100;
  // With dwSendParam 1 the job id is still sent. Because the job is not multi-page, no page number
  // record comes before it, so the job id is the first write.
  Print().dwSendParam = 1;
  // START_PAGE adds one, so the page under test is c.page.
  Print().dwPage = c.page - 1;
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  ASSERT_FALSE(uniDrv_.spoolWrites.empty());
  EXPECT_EQ(uniDrv_.spoolWrites.front(), c.record);
}

// The field holds 8 characters: " PAGE999" keeps the leading blank, "PAGE1234" drops it, 5 digits
// take " # ", 6 digits take "# ", and 7 digits stand alone in 7 characters.
INSTANTIATE_TEST_SUITE_P(Pages, JobIdTest,
                         ::testing::Values(JobIdCase{"Page7", 7, R("FBEB--r PAGE7")},
                                           JobIdCase{"Page999", 999, R("FBEB--r PAGE999")},
                                           JobIdCase{"Page1234", 1234, R("FBEB--rPAGE1234")},
                                           JobIdCase{"Page12345", 12345, R("FBEB--r # 12345")},
                                           JobIdCase{"Page123456", 123456, R("FBEB--r# 123456")},
                                           JobIdCase{"Page999999", 999999, R("FBEB--r# 999999")},
                                           JobIdCase{"Page1234567", 1234567, R("FBEB--r1234567")}),
                         [](const auto& info) { return std::string(info.param.name); });

// The job id stays back without a job name, for the partner module, without its switches, and
// while parameters are not sent.
TEST_F(DocumentFlowTest, JobIdGates) {
  // One row per gate: the job name switch, the FENWOLD contrast bit, the two dialog bits and
  // dwSendParam. Only the first row sends the job id.
  struct Gate {
    DWORD sendJobName;
    DWORD fenwold;
    DWORD dlgEnable;
    DWORD sendParam;
    bool sent;
  };
  for (const Gate& g :
       {Gate{.sendJobName = 1, .fenwold = 0, .dlgEnable = 0x1100, .sendParam = 1, .sent = true},
        Gate{.sendJobName = 2, .fenwold = 0, .dlgEnable = 0x1100, .sendParam = 1, .sent = false},
        Gate{.sendJobName = 0,
        .fenwold = FENWOLDFLAG_CONTRAST,
        .dlgEnable = 0x1100,
        .sendParam = 1,
        .sent = false},
        Gate{.sendJobName = 0, .fenwold = 0, .dlgEnable = 0x1000, .sendParam = 1, .sent = false},
        Gate{.sendJobName = 0, .fenwold = 0, .dlgEnable = 0x0100, .sendParam = 1, .sent = false},
        Gate{.sendJobName = 0, .fenwold = 0, .dlgEnable = 0x1100, .sendParam = 2, .sent = false}}) {
    // Names the failing row in the failure message, because the loop shares one test.
    SCOPED_TRACE(testing::Message()
                 << g.sendJobName << " " << g.fenwold << " " << g.dlgEnable << " " << g.sendParam);
    // A fresh spool and page 0 for each row, so the search looks for the job id of page 1.
    uniDrv_ = {};
    Print().dwPage = 0;
    Interface().dwSendJobName = g.sendJobName;
    Feature(FEATURE_FENWOLD) = g.fenwold;
    Interface().dwDlgEnable = g.dlgEnable;
    Print().dwSendParam = g.sendParam;
    EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
    EXPECT_EQ(uniDrv_.spool.find("FBEB--r PAGE1") != std::string::npos, g.sent);
  }
}

// One case each for send switch on or off, codepage value and parameter mode, with the records
// expected before the inverse record.
struct CodepageCase {
  const char* name;
  WORD send;
  WORD codepage;
  DWORD sendParam;
  std::string expected;
};

class CodepageTest : public DocumentFlowTest, public ::testing::WithParamInterface<CodepageCase> {};

// The inverse record and line end always close the output, whatever the codepage settings.
TEST_P(CodepageTest, SendsTheCodepage) {
  const CodepageCase& c = GetParam();
  devmode_.bSendCodepage = c.send;
  devmode_.wCodepage = c.codepage;
  Print().dwSendParam = c.sendParam;
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(c.expected + R("FCDH--r0-------") + "\r\n"));
}

// The codepage is written left-aligned and padded with '-' to 8 characters: 3 gives "3-------" and
// 12 gives "12------". Nine and Ten cover the step from one digit to two. dwSendParam 1 keeps the
// size records but drops the codepage, and 2 drops both.
INSTANTIATE_TEST_SUITE_P(
    Codepages, CodepageTest,
    ::testing::Values(
        CodepageCase{.name = "TwoDigits",
                     .send = 1,
                     .codepage = 12,
                     .sendParam = 0,
                     .expected = R("FCCN--r12------") + kLabelSize},
        CodepageCase{.name = "OneDigit",
                     .send = 1,
                     .codepage = 3,
                     .sendParam = 0,
                     .expected = R("FCCN--r3-------") + kLabelSize},
        CodepageCase{.name = "Nine",
                     .send = 1,
                     .codepage = 9,
                     .sendParam = 0,
                     .expected = R("FCCN--r9-------") + kLabelSize},
        CodepageCase{.name = "Ten",
                     .send = 1,
                     .codepage = 10,
                     .sendParam = 0,
                     .expected = R("FCCN--r10------") + kLabelSize},
        CodepageCase{.name = "ParametersSentOtherwise",
                     .send = 1,
                     .codepage = 12,
                     .sendParam = 1,
                     .expected = kLabelSize},
        CodepageCase{.name = "NotSwitchedOn",
                     .send = 0,
                     .codepage = 12,
                     .sendParam = 0,
                     .expected = kLabelSize},
        CodepageCase{
            .name = "NoParameters", .send = 1, .codepage = 12, .sendParam = 2, .expected = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With the prefix/suffix file in use, the file's "[POST_DOCUMENT]" section follows the inverse
// record, but only while dwDlgEnable has both 0x1000 and 0x0100 set.
TEST_F(DocumentFlowTest, StartPageSendsThePostDocumentSection) {
  UsePrefixSuffixFile();
  Interface().dwDlgEnable = 0x1100;
  // Job name mode 2 and parameter mode 2 keep the job id and the size records out, so the section
  // stands right after the inverse record.
  Interface().dwSendJobName = 2;
  Print().dwSendParam = 2;
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{R("FCDH--r0-------"), R("FCCG--r+005----"),
                                      R("note: POST_DOCUMENT once more"), "\r\n"}));
  uniDrv_ = {};
  // Dropping the 0x0100 bit removes the section and leaves only the inverse record and the line
  // end.
  Interface().dwDlgEnable = 0x1000;
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, (std::vector<std::string>{R("FCDH--r0-------"), "\r\n"}));
}

// ---------------------------------------------------------------------------
// END_DOC of a multi-page document

struct PrintOrderCase {
  // One multi-page EndDoc case: page count, stored print order, expected FBH record and the page
  // count after EndDoc.
  const char* name;
  DWORD pages;
  const char16_t* order;
  std::string fbh;
  DWORD pagesAfter;
};

class PrintOrderTest : public DocumentFlowTest,
                       public ::testing::WithParamInterface<PrintOrderCase> {};

// EndDoc sends the corrected print order, a line end and the print start FBC---r1-------.
TEST_P(PrintOrderTest, NamesNoPageBeyondTheDocument) {
  const PrintOrderCase& c = GetParam();
  Print().bMultiPage = 1;
  Print().dwPage = c.pages;
  StringCchCopyW(devmode_.szPrintOrder, 32, c.order);
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(c.fbh + "\r\n" + R("FBC---r1-------")));
  // EndDoc stores the page count it used, which is capped at 10.
  EXPECT_EQ(Print().dwPage, c.pagesAfter);
}

// Each pass turns one entry beyond the page count into ';' characters. "1;2;5;3;4" on 3 pages
// becomes "1;2;;;3;;": both 5 and 4 become ';'. "10" becomes ';' plus a blank unless the document
// has 10 pages. An empty order becomes "1-N". Only five passes run, so in "4;4;4;4;4;4" the sixth
// 4 stays.
INSTANTIATE_TEST_SUITE_P(Orders, PrintOrderTest,
                         ::testing::Values(PrintOrderCase{.name = "PagesBeyondTheThird",
                                                          .pages = 3,
                                                          .order = u"1;2;5;3;4",
                                                          .fbh = R("FBH---r1;2;;;3;;"),
                                                          .pagesAfter = 3},
                                           PrintOrderCase{.name = "Empty",
                                                          .pages = 3,
                                                          .order = u"",
                                                          .fbh = R("FBH---r1-3"),
                                                          .pagesAfter = 3},
                                           PrintOrderCase{.name = "TwelvePagesCountAsTen",
                                                          .pages = 12,
                                                          .order = u"",
                                                          .fbh = R("FBH---r1-10"),
                                                          .pagesAfter = 10},
                                           PrintOrderCase{.name = "TenBecomesSemicolonAndBlank",
                                                          .pages = 3,
                                                          .order = u"1;10",
                                                          .fbh = R("FBH---r1;; "),
                                                          .pagesAfter = 3},
                                           PrintOrderCase{.name = "TenKeptOnTenPages",
                                                          .pages = 12,
                                                          .order = u"10;1",
                                                          .fbh = R("FBH---r10;1"),
                                                          .pagesAfter = 10},
                                           PrintOrderCase{.name = "FivePassesAtMost",
                                                          .pages = 3,
                                                          .order = u"4;4;4;4;4;4",
                                                          .fbh = R("FBH---r;;;;;;;;;;4"),
                                                          .pagesAfter = 3},
                                           PrintOrderCase{.name = "Unchanged",
                                                          .pages = 3,
                                                          .order = u"3;2;1",
                                                          .fbh = R("FBH---r3;2;1"),
                                                          .pagesAfter = 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// The corrected order string is also written to the log with the step's name.
TEST_F(DocumentFlowTest, TheCorrectedOrderIsLogged) {
  OpenLog();
  Print().bMultiPage = 1;
  Print().dwPage = 3;
  StringCchCopyW(devmode_.szPrintOrder, 32, u"1;2;5;3;4");
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(
      LogText(),
      "\r\n [END_DOC]\r\n\r\nKorrigierter pPrintOrderString = 1;2;;;3;; (CMDID_END_DOC) \r\n");
}

// Comment lines take the place of the bare line end. The sorted job-print flags change the print
// start to FBC---r-------- with the "Printstart sortiert" comment.
TEST_F(DocumentFlowTest, EndDocOfAMultiPageJobWithCommentLines) {
  Interface().dwPrnFileComment = 1;
  Print().bMultiPage = 1;
  Print().dwPage = 2;
  devmode_.dwFlags = PDMFLAG_JOBDRUCK | PDMFLAG_JOBDRUCK_SORTIERT;
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex("\t// END_DOC  \r\n" + R("FBH---r1-2") + "\t\t\t// Pages to print  \r\n" +
                         R("FBC---r--------") + "\t// Printstart sortiert\r\n"));
}

// Without a private DEVMODE the order is "1" and no line end stands before the print start.
TEST_F(DocumentFlowTest, EndDocWithoutADevmode) {
  // Without the private DEVMODE there is no stored order or flags, so the order is just "1" and
  // the print start follows with no line end.
  devobj_.pOEMDM = nullptr;
  Print().bMultiPage = 1;
  Print().dwPage = 3;
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(R("FBH---r1") + R("FBC---r1-------")));
}

TEST_F(DocumentFlowTest, NoPrintStartAfterAFailedPageList) {
  Print().bMultiPage = 1;
  Print().dwPage = 2;
  // Makes a spool write during the page list fail.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  // EndDoc still reports S_OK, but only one write was made, so nothing after the failed page list,
  // including the print start, was sent.
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 1u);
}

// ---------------------------------------------------------------------------
// END_DOC of a single-page document: the single cut

struct EndCutCase {
  // One single-page EndDoc case: the cutter settings, the copies and pages that mode 4 multiplies,
  // the sent parameter groups, the FBC suppression, the DEVMODE flags, whether the cut is sent,
  // and the pause expected before it.
  const char* name;
  DWORD featureCutter;
  DWORD endCut;  // bEndCut
  DWORD mode;
  DWORD interval;
  DWORD copies;
  DWORD pages;
  DWORD sentGroups;
  DWORD noFbc;
  DWORD flags;
  bool sent;
  DWORD pauseMs;  // before the cut, on the pinned clock
};

class EndCutTest : public DocumentFlowTest, public ::testing::WithParamInterface<EndCutCase> {};

TEST_P(EndCutTest, CutsWhenThePrinterDidNot) {
  const EndCutCase& c = GetParam();
  // The model must have the cutter mode feature, and the cutter group must have been sent
  // (dwSentParamGroups); otherwise no cut is sent.
  Feature(FEATURE_CUTTER) = c.featureCutter;
  Print().bEndCut = c.endCut;
  devmode_.cutter_dwMode = c.mode;
  devmode_.cutter_dwInterval = c.interval;
  devmode_.dwFlags = c.flags;
  Print().dwCopies = c.copies;
  Print().dwPage = c.pages;
  Settings().dwSentParamGroups = c.sentGroups;
  Doc().dwNo_FBC = c.noFbc;
  // The ticks come from the pinned clock, so the difference shows exactly how long EndDoc paused.
  const DWORD ticks = GetTickCount();
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Spool(), Hex(c.sent ? R("EC000000") : ""));
  // Only the multi-column cut pauses, by 1500 ms; every other case must leave the clock unchanged.
  EXPECT_EQ(GetTickCount() - ticks, c.pauseMs);
  if (c.sent) {
    // The cut is written only after the pause, at the tick it ended on.
    EXPECT_EQ(uniDrv_.spoolWriteTicks.back() - ticks, c.pauseMs);
  }
}

// Mode 6 cuts even without bEndCut. Mode 4 cuts only when copies times pages leaves a remainder
// against the interval: 2*5=10 and 3*5=15 on 5 give none, 3*4=12 gives 2 and cuts. Interval 0
// counts as 1, and 0x80000000*2 wraps to 0 in 32 bits, so neither cuts. Mode 1 cuts on bEndCut,
// and a memory card job (dwNo_FBC) never cuts.
INSTANTIATE_TEST_SUITE_P(Cuts, EndCutTest,
                         ::testing::Values(EndCutCase{.name = "Mode6Always",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 0,
                                                      .mode = 6,
                                                      .interval = 5,
                                                      .copies = 2,
                                                      .pages = 5,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = true,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "Mode4FullIntervals",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 4,
                                                      .interval = 5,
                                                      .copies = 2,
                                                      .pages = 5,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "Mode4ThreeCopiesOfFivePages",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 4,
                                                      .interval = 5,
                                                      .copies = 3,
                                                      .pages = 5,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "Mode4LastIntervalOpen",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 4,
                                                      .interval = 5,
                                                      .copies = 3,
                                                      .pages = 4,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = true,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "Mode4IntervalZeroCountsAsOne",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 4,
                                                      .interval = 0,
                                                      .copies = 3,
                                                      .pages = 1,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "Mode4ProductWrapsAt32Bits",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 4,
                                                      .interval = 3,
                                                      .copies = 0x80000000,
                                                      .pages = 2,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "RequestedByTheJob",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 1,
                                                      .interval = 5,
                                                      .copies = 1,
                                                      .pages = 1,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = true,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "NotRequested",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 0,
                                                      .mode = 2,
                                                      .interval = 5,
                                                      .copies = 1,
                                                      .pages = 1,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "NoCutterOnTheModel",
                                                      .featureCutter = 0,
                                                      .endCut = 1,
                                                      .mode = 6,
                                                      .interval = 5,
                                                      .copies = 1,
                                                      .pages = 1,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "CutterParametersNotSent",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 6,
                                                      .interval = 5,
                                                      .copies = 1,
                                                      .pages = 1,
                                                      .sentGroups = kSentDispenser,
                                                      .noFbc = 0,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "MemoryCardJob",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 6,
                                                      .interval = 5,
                                                      .copies = 1,
                                                      .pages = 1,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 1,
                                                      .flags = 0,
                                                      .sent = false,
                                                      .pauseMs = 0},
                                           EndCutCase{.name = "MultiColumnAfterAPause",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 6,
                                                      .interval = 5,
                                                      .copies = 1,
                                                      .pages = 1,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = PDMFLAG_MULTICOL,
                                                      .sent = true,
                                                      .pauseMs = 1500},
                                           EndCutCase{.name = "MultiColumnWithoutACut",
                                                      .featureCutter = CUTTERFLAG_MODE,
                                                      .endCut = 1,
                                                      .mode = 4,
                                                      .interval = 5,
                                                      .copies = 2,
                                                      .pages = 5,
                                                      .sentGroups = kSentCutter,
                                                      .noFbc = 0,
                                                      .flags = PDMFLAG_MULTICOL,
                                                      .sent = false,
                                                      .pauseMs = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks the order of EndDoc's writes: heading, cut, cutter comment, then the "[POST_PRINTSTART]"
// section from the prefix/suffix file, which starts with FE----r--------.
TEST_F(DocumentFlowTest, EndCutCommentAndThePostPrintStartSection) {
  UsePrefixSuffixFile();
  Interface().dwDlgEnable = 0x1100;
  Interface().dwPrnFileComment = 1;
  Feature(FEATURE_CUTTER) = CUTTERFLAG_MODE;
  // Mode 6 cuts without bEndCut being set, so this test can leave it untouched.
  devmode_.cutter_dwMode = 6;
  Settings().dwSentParamGroups = kSentCutter;
  // A single page, so EndDoc takes the single-cut path and not the print-order path.
  Print().dwPage = 1;
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites.at(0), "\t// END_DOC  \r\n");
  EXPECT_EQ(uniDrv_.spoolWrites.at(1), R("EC000000"));
  EXPECT_EQ(uniDrv_.spoolWrites.at(2), "\t// Cutter Singlecut \r\n");
  EXPECT_EQ(uniDrv_.spoolWrites.at(3).rfind(R("FE----r--------"), 0), 0u);
}

// ---------------------------------------------------------------------------
// Blocks each step needs

TEST_F(DocumentFlowTest, EachStepNeedsItsBlocks) {
  // Captures the log, which records one error line for each step that finds a part of the job
  // block absent.
  OpenLog();
  // Removes the image part only; the document and picture-part parts stay allocated, so one absent
  // part is enough to make each step refuse.
  Drop(pdev_.pOp->pBildverarbeitung, pdev_.pOp->hBildverarbeitungHeap);
  // START_DOC logs its heading before the check, so its error line follows the heading.
  EXPECT_EQ(StartDoc(&devobj_, &uniDrv_), E_FAIL);
  EXPECT_EQ(StartPage(&devobj_, &uniDrv_), E_FAIL);
  EXPECT_EQ(EndDoc(&devobj_, &uniDrv_), E_FAIL);
  // None of the three steps sends anything once it has refused.
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(),
            "\r\n [START_DOC]\r\n"
            "\r\n [START_DOC] ERROR mind. eine Struktur = NULL\r\n"
            "\r\n [START_PAGE] ERROR mind. eine Struktur = NULL\r\n"
            "\r\n [END_DOC] ERROR mind. eine Struktur = NULL\r\n");
  // One trace line from document_flow.cpp for each refused step.
  EXPECT_EQ(TraceLinesOf("document_flow.cpp").size(), 3u);
}

TEST_F(DocumentFlowTest, StepsWithoutAJobBlock) {
  // A zeroed DEVOBJ carries no pdev, so there is no job block to reach; a null DEVOBJ must be
  // refused the same way.
  DEVOBJ noPdev{};
  EXPECT_EQ(StartDoc(&noPdev, &uniDrv_), E_FAIL);
  EXPECT_EQ(StartPage(&noPdev, &uniDrv_), E_FAIL);
  EXPECT_EQ(EndDoc(&noPdev, &uniDrv_), E_FAIL);
  EXPECT_EQ(StartDoc(nullptr, &uniDrv_), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
}

}  // namespace
