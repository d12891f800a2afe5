// The send path: bytes into the spool and the print-data copy files by each file selection, the
// memory-card route, failed writes and the abort sequence of compressed transmission, comment
// lines and their length limit, and command records with and without their comment lines.
#include "renderer/commands/send_path.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "job_trace.h"
#include "platform.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "support/recording_unidrv.h"
#include "support/test_support.h"
#include "xjpl/xjpl_record.h"

namespace {

// The two copies, named as OpenPrnFile names them for a split job: the first is the black copy and
// the second the colour copy.
constexpr char16_t kFirstCopy[] = u"C:\\job_bw.prn";
constexpr char16_t kSecondCopy[] = u"C:\\job_col.prn";
// ESC 'C' and the printer's 100 ms for it.
constexpr std::string_view kAbortSequence =
    "\x1b"
    "C";
// The wait handed to the driver together with the abort sequence. The tests compare each recorded
// abort against both.
constexpr DWORD kAbortWait = 100;

// A job block with its names, settings and print state, on a private DEVMODE; the copy files are
// opened by the tests that want them.
class SendPathTest : public xjtest::JobTraceTest {
 protected:
  // Unlike the print-data copy tests, no copy file is opened here. Each test opens the copies it
  // wants through OpenCopies.
  void SetUp() override {
    JobTraceTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(xjtest::SetUpSenderJob(devobj_, pdev_, devmode_));
  }
  // The copies are closed before the job block is released, since their handles live in that
  // block.
  void TearDown() override {
    CloseCopies();
    if (pdev_.pOp != nullptr) ReleaseJobBlock(&pdev_);
    JobTraceTest::TearDown();
  }

  TREIBER_PFAD_DATEI& Files() { return *pdev_.pOp->pTreiberPfadDatei; }
  DRUCKDATEN& Print() { return *pdev_.pOp->pDruckDaten; }
  PRN_INTERFACE& Interface() { return pdev_.pOp->pTreiberstrukturen->Interface; }

  // CREATE_ALWAYS gives every test an empty copy. Opening with GENERIC_READ alone lets a test make
  // WriteFile fail with error 5. The sharing flags leave the file readable while it is open.
  static HANDLE OpenCopy(const char16_t* path, DWORD access = GENERIC_READ | GENERIC_WRITE) {
    return CreateFileW(path, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  // With second set to false, only the first copy is opened and hPrnFile2 is not touched.
  void OpenCopies(bool second = true) {
    Files().hPrnFile = OpenCopy(kFirstCopy);
    ASSERT_NE(Files().hPrnFile, INVALID_HANDLE_VALUE);
    if (!second) return;
    Files().hPrnFile2 = OpenCopy(kSecondCopy);
    ASSERT_NE(Files().hPrnFile2, INVALID_HANDLE_VALUE);
  }
  // Handles are reset to nullptr, so TearDown after FirstCopy or SecondCopy closes nothing twice.
  void CloseCopies() {
    if (pdev_.pOp == nullptr || pdev_.pOp->pTreiberPfadDatei == nullptr) return;
    for (HANDLE* file : {&Files().hPrnFile, &Files().hPrnFile2}) {
      if (*file != nullptr && *file != INVALID_HANDLE_VALUE) CloseHandle(*file);
      *file = nullptr;
    }
  }
  // What the copy files hold, read after closing them.
  std::string FirstCopy() {
    // Closing both copies first makes every write visible on disk. After this, no copy takes more
    // data until the files are opened again.
    CloseCopies();
    return xjtest::ReadPlatformFile(kFirstCopy);
  }
  std::string SecondCopy() {
    CloseCopies();
    return xjtest::ReadPlatformFile(kSecondCopy);
  }

  // By default the data is black, goes to the files the colour rule picks, and is not meant for
  // all files. This matches the defaults of the two tests that call SendData directly.
  HRESULT Send(std::string_view data, BOOL bColorData = FALSE, BOOL bAllFiles = FALSE,
               CopyFiles selection = CopyFiles::ColourRule) {
    return SendData(&devobj_, &uniDrv_, data.data(), static_cast<DWORD>(data.size()), bColorData,
                    bAllFiles, selection);
  }

  DEVOBJ devobj_{};
  OEMPDEV pdev_{};
  XJ_DEVMODE devmode_{};
  xjtest::RecordingUniDrv uniDrv_;
};

TEST_F(SendPathTest, DataGoesToTheSpoolAndTheCopy) {
  OpenCopies(false);
  // Each Send is one spool write, recorded apart, while the copy holds the two pieces joined.
  EXPECT_EQ(Send("^FE----r--------_"), S_OK);
  EXPECT_EQ(Send("\x1b"
                 "B"),
            S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, (std::vector<std::string>{"^FE----r--------_",
                                                           "\x1b"
                                                           "B"}));
  EXPECT_EQ(FirstCopy(),
            "^FE----r--------_"
            "\x1b"
            "B");
  // A successful send leaves no trace line.
  EXPECT_EQ(TraceLinesOf("send_path.cpp"), std::vector<std::string>{});
}

// One row of the copy-file table: the job settings, the flags passed to SendData, and which copy
// must receive the data.
struct CopyCase {
  const char* name;
  DWORD bFarbeExtra;  // the job is split between a black and a colour printer
  BOOL bColorData;
  BOOL bAllFiles;
  CopyFiles selection;
  bool toFirst;
  bool toSecond;
};

class SendPathCopyTest : public SendPathTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(SendPathCopyTest, TheSelectionChoosesTheCopyFiles) {
  const CopyCase& c = GetParam();
  // The split flag is set before sending, because SendData reads it from the DEVMODE when it picks
  // the copies.
  devmode_.bFarbeExtra = c.bFarbeExtra;
  OpenCopies();
  EXPECT_EQ(Send("DATA", c.bColorData, c.bAllFiles, c.selection), S_OK);
  EXPECT_EQ(uniDrv_.spool, "DATA");
  // The spool gets the data in every case. Only the copies differ.
  EXPECT_EQ(FirstCopy(), c.toFirst ? "DATA" : "");
  EXPECT_EQ(SecondCopy(), c.toSecond ? "DATA" : "");
}

// With ColourRule, unsplit data goes to the first copy alone unless bAllFiles is set. In a split
// job, colour goes to the second copy, black to the first, and bAllFiles sends to both. EveryOpen
// writes to both copies whatever the flags. FirstOnly writes only the first copy, even with colour
// data and bAllFiles.
INSTANTIATE_TEST_SUITE_P(Files, SendPathCopyTest,
                         ::testing::Values(CopyCase{.name = "Black",
                                                    .bFarbeExtra = 0,
                                                    .bColorData = FALSE,
                                                    .bAllFiles = FALSE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = true,
                                                    .toSecond = false},
                                           CopyCase{.name = "ColourUnsplit",
                                                    .bFarbeExtra = 0,
                                                    .bColorData = TRUE,
                                                    .bAllFiles = FALSE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = true,
                                                    .toSecond = false},
                                           CopyCase{.name = "CommandUnsplit",
                                                    .bFarbeExtra = 0,
                                                    .bColorData = FALSE,
                                                    .bAllFiles = TRUE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = true,
                                                    .toSecond = true},
                                           CopyCase{.name = "SplitBlack",
                                                    .bFarbeExtra = 1,
                                                    .bColorData = FALSE,
                                                    .bAllFiles = FALSE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = true,
                                                    .toSecond = false},
                                           CopyCase{.name = "SplitColour",
                                                    .bFarbeExtra = 1,
                                                    .bColorData = TRUE,
                                                    .bAllFiles = FALSE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = false,
                                                    .toSecond = true},
                                           CopyCase{.name = "SplitCommand",
                                                    .bFarbeExtra = 1,
                                                    .bColorData = FALSE,
                                                    .bAllFiles = TRUE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = true,
                                                    .toSecond = true},
                                           CopyCase{.name = "SplitColourForAllFiles",
                                                    .bFarbeExtra = 1,
                                                    .bColorData = TRUE,
                                                    .bAllFiles = TRUE,
                                                    .selection = CopyFiles::ColourRule,
                                                    .toFirst = true,
                                                    .toSecond = true},
                                           CopyCase{.name = "EveryOpen",
                                                    .bFarbeExtra = 0,
                                                    .bColorData = FALSE,
                                                    .bAllFiles = FALSE,
                                                    .selection = CopyFiles::EveryOpen,
                                                    .toFirst = true,
                                                    .toSecond = true},
                                           CopyCase{.name = "FirstOnly",
                                                    .bFarbeExtra = 1,
                                                    .bColorData = TRUE,
                                                    .bAllFiles = TRUE,
                                                    .selection = CopyFiles::FirstOnly,
                                                    .toFirst = true,
                                                    .toSecond = false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendPathTest, AMemoryCardJobOnlyWritesTheCopy) {
  OpenCopies(false);
  Print().bMemCard = 1;
  Print().bCompress = 1;
  // A failing spool write is scheduled. Since the memory-card job never writes the spool, that
  // failure is never hit and no abort follows.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(Send("^FBBA--r00001---_"), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
  EXPECT_EQ(uniDrv_.aborts.size(), 0u);
  EXPECT_EQ(FirstCopy(), "^FBBA--r00001---_");
}

// Mended: in a memory-card job the copy is the only destination; a copy that does not take the
// data fails the send (and the job), where it was only traced. Nothing was transmitted, so nothing
// is aborted.
TEST_F(SendPathTest, AMemoryCardJobFailsWhenItsCopyFails) {
  Print().bMemCard = 1;
  Print().bCompress = 1;
  // Without an open copy, the memory-card data has nowhere to go, so the send fails with E_FAIL.
  EXPECT_EQ(Send("^FBBA--r00001---_"), E_FAIL);  // no copy open
  // A read-only copy refuses the write. Its Win32 error 5 comes back as E_ACCESSDENIED.
  Files().hPrnFile = OpenCopy(kFirstCopy, GENERIC_READ);
  EXPECT_EQ(Send("^FBBA--r00001---_"), E_ACCESSDENIED);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
  EXPECT_EQ(uniDrv_.aborts.size(), 0u);
  // The failed copy write is kept in the job, so the job step reports E_FAIL even though the step
  // itself passed S_OK.
  EXPECT_EQ(JobStepResult(pdev_.pOp, S_OK), E_FAIL);
}

TEST_F(SendPathTest, NothingToSend) {
  OpenCopies(false);
  // A length of zero succeeds before any pointer is checked, even when every pointer is null, and
  // nothing is written anywhere.
  EXPECT_EQ(SendData(&devobj_, &uniDrv_, "X", 0, FALSE, TRUE), S_OK);
  EXPECT_EQ(SendData(nullptr, nullptr, nullptr, 0, FALSE, TRUE), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
  EXPECT_EQ(FirstCopy(), "");
}

TEST_F(SendPathTest, NoSendWithoutDeviceObjectDriverInterfaceOrJobBlock) {
  OpenCopies(false);
  Print().bCompress = 1;
  // Each missing piece fails the send: the device object, the driver interface, or the job block
  // behind pdevOEM. None of them writes or aborts, even with compression on.
  EXPECT_EQ(SendData(nullptr, &uniDrv_, "X", 1, FALSE, TRUE), E_FAIL);
  EXPECT_EQ(SendData(&devobj_, nullptr, "X", 1, FALSE, TRUE), E_FAIL);
  DEVOBJ noJob{};
  OEMPDEV pdevWithoutJob{};
  noJob.pdevOEM = &pdevWithoutJob;
  EXPECT_EQ(SendData(&noJob, &uniDrv_, "X", 1, FALSE, TRUE), E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
  EXPECT_EQ(uniDrv_.aborts.size(), 0u);
  EXPECT_EQ(FirstCopy(), "");
}

// One row of the failed-write table: the first spool write's result and the bytes it takes, the
// compression switch, the abort's result, the expected send result, and whether an abort is
// written.
struct FailedWriteCase {
  const char* name;
  HRESULT spoolResult;
  DWORD bytesTaken;
  DWORD bCompress;
  HRESULT abortResult;  // what DrvWriteAbortBuf answers
  HRESULT expected;
  bool aborted;
};

class SendPathFailureTest : public SendPathTest,
                            public ::testing::WithParamInterface<FailedWriteCase> {};

// Only E_FAIL in compressed transmission brings the abort sequence. A spool write that takes fewer
// bytes than given is a failed write. Mended: the send stays failed when the abort was written
// (with the abort's result when that failed too). The copy gets the data all the same.
TEST_P(SendPathFailureTest, AbortsACompressedTransmission) {
  const FailedWriteCase& c = GetParam();
  OpenCopies(false);
  Print().bCompress = c.bCompress;
  uniDrv_.abortResult = c.abortResult;
  // Only the first spool write fails. bytesTaken is what it reports as written, so 9 of the 17
  // bytes counts as a short write.
  uniDrv_.FailSpoolWrite(1, c.spoolResult, c.bytesTaken);
  EXPECT_EQ(Send("^FCCL--r0100000-_"), c.expected);
  if (c.aborted) {
    ASSERT_EQ(uniDrv_.aborts.size(), 1u);
    EXPECT_EQ(uniDrv_.aborts[0].bytes, kAbortSequence);
    EXPECT_EQ(uniDrv_.aborts[0].wait, kAbortWait);
  } else {
    EXPECT_EQ(uniDrv_.aborts.size(), 0u);
  }
  // The copy receives the full data whatever happened to the spool write.
  EXPECT_EQ(FirstCopy(), "^FCCL--r0100000-_");
}

// Only E_FAIL or a short write in compressed mode writes the abort. An abort that fails replaces
// the result with its own error. E_OUTOFMEMORY is returned as it is, with no abort, even when
// compressed.
INSTANTIATE_TEST_SUITE_P(Writes, SendPathFailureTest,
                         ::testing::Values(FailedWriteCase{.name = "Uncompressed",
                                                           .spoolResult = E_FAIL,
                                                           .bytesTaken = 0,
                                                           .bCompress = 0,
                                                           .abortResult = S_OK,
                                                           .expected = E_FAIL,
                                                           .aborted = false},
                                           FailedWriteCase{.name = "Compressed",
                                                           .spoolResult = E_FAIL,
                                                           .bytesTaken = 0,
                                                           .bCompress = 1,
                                                           .abortResult = S_OK,
                                                           .expected = E_FAIL,
                                                           .aborted = true},
                                           FailedWriteCase{.name = "CompressedAbortFails",
                                                           .spoolResult = E_FAIL,
                                                           .bytesTaken = 0,
                                                           .bCompress = 1,
                                                           .abortResult = E_ABORT,
                                                           .expected = E_ABORT,
                                                           .aborted = true},
                                           FailedWriteCase{.name = "OtherError",
                                                           .spoolResult = E_OUTOFMEMORY,
                                                           .bytesTaken = 0,
                                                           .bCompress = 1,
                                                           .abortResult = S_OK,
                                                           .expected = E_OUTOFMEMORY,
                                                           .aborted = false},
                                           FailedWriteCase{.name = "ShortUncompressed",
                                                           .spoolResult = S_OK,
                                                           .bytesTaken = 9,
                                                           .bCompress = 0,
                                                           .abortResult = S_OK,
                                                           .expected = E_FAIL,
                                                           .aborted = false},
                                           FailedWriteCase{.name = "ShortCompressed",
                                                           .spoolResult = S_OK,
                                                           .bytesTaken = 9,
                                                           .bCompress = 1,
                                                           .abortResult = S_OK,
                                                           .expected = E_FAIL,
                                                           .aborted = true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: the job keeps its first failed write, so that the step that made it fails whatever its
// senders made of the write's result, and every later step of the job fails with it.
TEST_F(SendPathTest, TheJobKeepsItsFirstFailedWrite) {
  // A fresh job has no failed write, so the step's S_OK passes through.
  EXPECT_EQ(JobStepResult(pdev_.pOp, S_OK), S_OK);
  // The second write fails: "A" succeeds and "B" gets E_OUTOFMEMORY.
  uniDrv_.FailSpoolWrite(2, E_OUTOFMEMORY);
  EXPECT_EQ(Send("A"), S_OK);
  EXPECT_EQ(Send("B"), E_OUTOFMEMORY);
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  // The later E_FAIL on "C" does not replace the job's first failure, and "D" succeeds on its own.
  EXPECT_EQ(Send("C"), E_FAIL);
  EXPECT_EQ(Send("D"), S_OK);
  // The step reports the first failure, E_OUTOFMEMORY. A step that failed by itself keeps its own
  // error, and a null job passes the step's result through.
  EXPECT_EQ(JobStepResult(pdev_.pOp, S_OK), E_OUTOFMEMORY);
  EXPECT_EQ(JobStepResult(pdev_.pOp, E_INVALIDARG), E_INVALIDARG);  // the step's own failure
  EXPECT_EQ(JobStepResult(nullptr, S_OK), S_OK);
}

TEST_F(SendPathTest, MissingDataCountsAsAFailedWrite) {
  Print().bCompress = 1;
  // Null data with a length above zero is treated like a failed write: nothing reaches the spool,
  // and compression brings the abort.
  EXPECT_EQ(SendData(&devobj_, &uniDrv_, nullptr, 5, FALSE, TRUE), E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
  ASSERT_EQ(uniDrv_.aborts.size(), 1u);
  EXPECT_EQ(uniDrv_.aborts[0].bytes, kAbortSequence);
}

// A copy file that refuses the write is traced with the error code; the spool and the other copy
// still get the data and the result is the spool's.
TEST_F(SendPathTest, ACopyWriteErrorIsTracedOnly) {
  // The first copy is read-only, so its write fails while the second copy and the spool still take
  // the data.
  Files().hPrnFile = OpenCopy(kFirstCopy, GENERIC_READ);
  Files().hPrnFile2 = OpenCopy(kSecondCopy);
  EXPECT_EQ(Send("DATA", FALSE, FALSE, CopyFiles::EveryOpen), S_OK);
  EXPECT_EQ(uniDrv_.spool, "DATA");
  EXPECT_EQ(SecondCopy(), "DATA");
  EXPECT_EQ(TraceLinesOf("send_path.cpp"),
            std::vector<std::string>{"ERROR UNI(send_path.cpp):  SendData() WriteFile Error = 5 "});
}

// One row of the comment-length table: the length of the text, the length of the value, and
// whether the line is sent.
struct CommentCase {
  const char* name;
  size_t textLength;
  size_t valueLength;
  bool sent;
};

class SendeKommentarTest : public SendPathTest,
                           public ::testing::WithParamInterface<CommentCase> {};

// The line is the text, the value and CR LF, at most 99 characters; a longer one is not sent at
// all.
TEST_P(SendeKommentarTest, SendsWholeLinesOf99CharactersAtMost) {
  const CommentCase& c = GetParam();
  // The text is a tab, "// " and padding, so its length is exactly textLength. For example, 97
  // text characters, no value and CR LF make 99 characters and are sent, while 98 make 100 and are
  // refused. The same holds for 50 + 47 + 2 against 50 + 48 + 2.
  const std::string text = "\t// " + std::string(c.textLength - 4, 't');
  const std::string value(c.valueLength, 'v');
  // The job is split so both copies are open. The check below shows that a comment goes into both
  // copies, even though black data would reach only the first.
  devmode_.bFarbeExtra = 1;
  OpenCopies();
  // A line that is too long is refused whole with the strsafe buffer error, and nothing is written
  // to the spool or the copies.
  EXPECT_EQ(SendeKommentar(text.c_str(), value.c_str(), &devobj_, &uniDrv_),
            c.sent ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER);
  const std::string line = c.sent ? text + value + "\r\n" : "";
  EXPECT_EQ(uniDrv_.spool, line);
  EXPECT_EQ(FirstCopy(), line);  // a comment belongs into both copies of a split job
  EXPECT_EQ(SecondCopy(), line);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, SendeKommentarTest,
    ::testing::Values(
        CommentCase{.name = "Short", .textLength = 11, .valueLength = 2, .sent = true},
        CommentCase{.name = "TextOf97", .textLength = 97, .valueLength = 0, .sent = true},
        CommentCase{.name = "TextOf98", .textLength = 98, .valueLength = 0, .sent = false},
        CommentCase{.name = "TextOf100", .textLength = 100, .valueLength = 0, .sent = false},
        CommentCase{.name = "TextAndValueOf97", .textLength = 50, .valueLength = 47, .sent = true},
        CommentCase{
            .name = "TextAndValueOf98", .textLength = 50, .valueLength = 48, .sent = false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendPathTest, AnEmptyCommentIsTheLineEnd) {
  // Empty text and an empty value still give a line of CR LF, two characters.
  EXPECT_EQ(SendeKommentar("", "", &devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(uniDrv_.spool, "\r\n");
}

// One row of the switch table: dwPrnFileComment, the backup switch, and whether the comment line
// follows the record.
struct CommentSwitchCase {
  const char* name;
  DWORD dwPrnFileComment;
  DWORD bEnableBackup;
  bool commented;
};

class SendRecordCommentTest : public SendPathTest,
                              public ::testing::WithParamInterface<CommentSwitchCase> {};

// Comment lines follow the records when dwPrnFileComment is 1 or 3, or the backup is on.
TEST_P(SendRecordCommentTest, CommentLinesFollowWhenTheJobWantsThem) {
  const CommentSwitchCase& c = GetParam();
  Interface().dwPrnFileComment = c.dwPrnFileComment;
  Interface().bEnableBackup = c.bEnableBackup;
  // The framing characters come from the job's interface settings and supported features. The
  // record is formatted with them, so the expected bytes use the characters they give here.
  const XjplFraming framing = FramingOf(Interface(), pdev_.pOp->pTreiberstrukturen->SuppFeatures);
  OpenCopies(false);
  XjplRecordBuffer record;
  // The count 3 is written into the record as the five digits "00003".
  record.Format<XjplRecord::FBBA>(framing.cSoh, 3u, framing.cEtb);
  EXPECT_EQ(SendRecordAndComment(&devobj_, &uniDrv_, record, "\t// Copies ", "3"), S_OK);
  const std::string expected = std::string(
                                   "\x01"
                                   "FBBA--r00003---"
                                   "\x17") +
                               (c.commented ? "\t// Copies 3\r\n" : "");
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(expected));
  EXPECT_EQ(xjtest::HexDump(FirstCopy()), xjtest::HexDump(expected));
}

// Values 1 and 3 turn comments on. Values 0, 2 and 4 leave them off unless the backup is on, which
// adds them even with value 2.
INSTANTIATE_TEST_SUITE_P(
    Switches, SendRecordCommentTest,
    ::testing::Values(
        CommentSwitchCase{
            .name = "Off", .dwPrnFileComment = 0, .bEnableBackup = 0, .commented = false},
        CommentSwitchCase{.name = "CopyWithComments",
                          .dwPrnFileComment = 1,
                          .bEnableBackup = 0,
                          .commented = true},
        CommentSwitchCase{.name = "CopyWithoutComments",
                          .dwPrnFileComment = 2,
                          .bEnableBackup = 0,
                          .commented = false},
        CommentSwitchCase{
            .name = "CommentsOnly", .dwPrnFileComment = 3, .bEnableBackup = 0, .commented = true},
        CommentSwitchCase{
            .name = "Backup", .dwPrnFileComment = 0, .bEnableBackup = 1, .commented = true},
        CommentSwitchCase{.name = "BackupOfACopyWithoutComments",
                          .dwPrnFileComment = 2,
                          .bEnableBackup = 1,
                          .commented = true},
        CommentSwitchCase{.name = "OtherCommentValue",
                          .dwPrnFileComment = 4,
                          .bEnableBackup = 0,
                          .commented = false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SendPathTest, NoCommentBehindARecordThatFailed) {
  Interface().dwPrnFileComment = 1;
  // The first spool write, which carries the record, fails.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  XjplRecordBuffer record;
  record.Format<XjplRecord::FE>('^', '_');
  EXPECT_EQ(SendRecordAndComment(&devobj_, &uniDrv_, record, "\t// FormFeed ", " "), E_FAIL);
  // Only the record's write was tried. The comment line is not sent after a record that failed.
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 1u);
}

// A record too long for its buffer is not sent cut short: nothing goes out, the failure is traced,
// and it counts as a failed write, so compressed transmission is aborted.
TEST_F(SendPathTest, ARecordThatDoesNotFitIsNotSent) {
  // Both compression modes run in one test. For each pass, the trace file is reopened, the
  // recording driver is reset and the copy is recreated empty, so each pass starts clean.
  for (DWORD bCompress : {0u, 1u}) {
    SCOPED_TRACE(bCompress);
    ASSERT_TRUE(OpenDebugFile(xjtest::kJobTracePath));
    Print().bCompress = bCompress;
    Interface().dwPrnFileComment = 1;
    OpenCopies(false);
    uniDrv_ = {};
    // The abort is made to fail, so a compressed pass returns E_ABORT while the uncompressed pass
    // keeps E_FAIL.
    uniDrv_.abortResult = E_ABORT;
    // Fifty-one page digits make the FBH record longer than its 60-byte buffer.
    const std::string pages(51, '1');
    XjplRecordBuffer record;
    record.Format<XjplRecord::FBH>('^', pages.c_str(), '_');
    EXPECT_EQ(SendRecordAndComment(&devobj_, &uniDrv_, record, "\t\t\t// Pages to print ", " "),
              bCompress ? E_ABORT : E_FAIL);
    EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
    // The number of aborts equals bCompress: none without compression, one with it.
    EXPECT_EQ(uniDrv_.aborts.size(), bCompress);
    EXPECT_EQ(FirstCopy(), "");
    // The record's size failure is traced first. The abort line follows only in compressed mode,
    // after the abort itself has failed.
    std::vector<std::string> expected = {
        "ERROR UNI(send_path.cpp):  SendRecord() FBH does not fit in 60 bytes, not sent "};
    if (bCompress)
      expected.push_back(
          "ERROR UNI(send_path.cpp):  SendData() write failed, DrvWriteAbortBuf(ESC C) ");
    EXPECT_EQ(TraceLinesOf("send_path.cpp"), expected);
  }
}

TEST_F(SendPathTest, ARecordWithItsCommentAppendedIsOneWrite) {
  XjplRecordBuffer record;
  record.Format<XjplRecord::FJDTS>('\x01', '\x17');
  // The comment is appended to the record's buffer, so SendRecord sends record and comment in a
  // single spool write.
  record.Append("\t// Data transfer start \r\n");
  EXPECT_EQ(SendRecord(&devobj_, &uniDrv_, record), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, std::vector<std::string>{"\x01"
                                                          "FJDTS-r--------"
                                                          "\x17"
                                                          "\t// Data transfer start \r\n"});
}

}  // namespace
