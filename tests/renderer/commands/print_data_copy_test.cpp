// The print-data copy: opening the copy files, the header comment lines, an external data file
// sent into the job, and a stored copy re-sent through the spooler as a RAW job.
#include "renderer/commands/print_data_copy.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "job_files_fixture.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "support/recording_unidrv.h"

namespace {

using namespace std::string_view_literals;
using xjtest::HexDump;
using xjtest::ReadPlatformFile;

// Base name of the copy files. The tests show that OpenPrnFile adds ".prn" to it for a single
// copy, or "_bw.prn" and "_col.prn" when the job is split.
constexpr char16_t kBase[] = u"C:\\logs\\job";

// A job block with its names, settings and print state, on a private DEVMODE.
class CopyTest : public xjtest::JobFilesTest {
 protected:
  // The base fixture's folders must exist before the job block is built. wcPrnFileName can only be
  // set after SetUpSenderJob, because Files() reaches it through pdev_.pOp.
  void SetUp() override {
    JobFilesTest::SetUp();
    MakeFolder(u"C:\\logs");
    ASSERT_NO_FATAL_FAILURE(xjtest::SetUpSenderJob(devobj_, pdev_, devmode_));
    SetText(Files().wcPrnFileName, kBase);
  }
  // The copy files are closed while the job block still exists, since Files() reads the handles
  // through pdev_.pOp. The block is released only when one was built, so a SetUp that failed early
  // does not break TearDown.
  void TearDown() override {
    CloseFiles();
    if (pdev_.pOp != nullptr) ReleaseJobBlock(&pdev_);
    JobFilesTest::TearDown();
  }

  // The whole field is zeroed first and at most N - 1 characters are copied, so the field always
  // ends in a NUL. Longer text is cut: with N = 4, "abcdef" leaves "abc" followed by a NUL.
  template <size_t N>
  static void SetText(WCHAR (&field)[N], std::u16string_view text) {
    std::fill(std::begin(field), std::end(field), 0);
    text.copy(field, N - 1);
  }
  // Both accessors dereference without checks. They need pOp and its pointers to be set, which
  // WithoutTheNamesBlockNothingOpens removes on purpose.
  TREIBER_PFAD_DATEI& Files() { return *pdev_.pOp->pTreiberPfadDatei; }
  PRN_INTERFACE& Interface() { return pdev_.pOp->pTreiberstrukturen->Interface; }

  // Each handle is reset to nullptr after it is closed, so a second call, such as the one in
  // TearDown after a test's own call, closes nothing twice. The log is closed as well because
  // tests read job.log right after this.
  void CloseFiles() {
    if (pdev_.pOp == nullptr || pdev_.pOp->pTreiberPfadDatei == nullptr) return;
    for (HANDLE* file : {&Files().hPrnFile, &Files().hPrnFile2}) {
      if (*file != nullptr && *file != INVALID_HANDLE_VALUE) CloseHandle(*file);
      *file = nullptr;
    }
    Files().LogFile.Close();
  }
  // Both nullptr and INVALID_HANDLE_VALUE count as closed. The fixture clears handles to nullptr,
  // while OpenPrnFile leaves an unused second copy at INVALID_HANDLE_VALUE.
  static bool IsOpen(HANDLE file) { return file != nullptr && file != INVALID_HANDLE_VALUE; }

  DEVOBJ devobj_{};
  OEMPDEV pdev_{};
  XJ_DEVMODE devmode_{};
  xjtest::RecordingUniDrv uniDrv_;
};

// ---------------------------------------------------------------------------
// Copy files

TEST_F(CopyTest, OneCopyFileWithoutTheSplit) {
  // Old content is written first, so the empty read below shows that opening the copy starts it
  // afresh instead of appending.
  WriteFile(u"C:\\logs\\job.prn", "old data");
  EXPECT_TRUE(OpenPrnFile(FALSE, &pdev_));
  EXPECT_TRUE(IsOpen(Files().hPrnFile));
  // Without the split, the second copy is never opened and its handle is marked invalid.
  EXPECT_EQ(Files().hPrnFile2, INVALID_HANDLE_VALUE);
  CloseFiles();
  EXPECT_TRUE(Exists(u"C:\\logs\\job.prn"));
  EXPECT_EQ(ReadPlatformFile(u"C:\\logs\\job.prn"), "");
  EXPECT_FALSE(Exists(u"C:\\logs\\job_bw.prn"));
}

TEST_F(CopyTest, TheSplitMakesABlackAndAColourCopyAndTheLogNamesTheLast) {
  // Logging is switched on before Initialize, so the log file is created under the base name as
  // job.log.
  Interface().bLogFileEnable = 1;
  ASSERT_TRUE(Files().LogFile.Initialize(nullptr, kBase, &Interface()));
  // Only the colour copy gets old data. Its empty read afterwards shows that this copy too is
  // recreated.
  WriteFile(u"C:\\logs\\job_col.prn", "old data");
  EXPECT_TRUE(OpenPrnFile(TRUE, &pdev_));
  EXPECT_TRUE(IsOpen(Files().hPrnFile));
  EXPECT_TRUE(IsOpen(Files().hPrnFile2));
  CloseFiles();
  EXPECT_TRUE(Exists(u"C:\\logs\\job_bw.prn"));
  EXPECT_EQ(ReadPlatformFile(u"C:\\logs\\job_col.prn"), "");
  EXPECT_FALSE(Exists(u"C:\\logs\\job.prn"));
  // The log names only the colour copy, the one opened last, even though both copies exist.
  EXPECT_EQ(ReadPlatformFile(u"C:\\logs\\job.log"),
            "Print File Name: C:\\logs\\job_col.prn \r\n\r\n");
}

TEST_F(CopyTest, OpenCopyFilesAreClosedFirst) {
  const HANDLE first =
      CreateFileW(u"C:\\logs\\a.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  const HANDLE second =
      CreateFileW(u"C:\\logs\\b.prn", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  // Both fields hold live handles, so OpenPrnFile finds copies already open and must close them
  // before it opens new ones.
  Files().hPrnFile = first;
  Files().hPrnFile2 = second;
  EXPECT_TRUE(OpenPrnFile(FALSE, &pdev_));
  EXPECT_EQ(Files().hPrnFile2, INVALID_HANDLE_VALUE);
  // Handles are not handed out again, so closing them once more fails.
  EXPECT_FALSE(CloseHandle(first));
  EXPECT_FALSE(CloseHandle(second));
}

TEST_F(CopyTest, ShortAndUnusableNames) {
  struct Case {
    const char16_t* base;
    BOOL opened;
    const char16_t* file;  // the copy that exists afterwards, if any
  };
  // Each case gives a base name, whether OpenPrnFile succeeds, and which file must exist
  // afterwards.
  const Case cases[] = {
      {u"", FALSE, nullptr},                  // ".prn" alone: nothing is created
      {u"a", TRUE, u"C:\\a.prn"},             // five characters are enough
      {u"C:\\missing\\job", FALSE, nullptr},  // the folder does not exist
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.base));
    // The same job block serves every case, so each name is written over the last and the handles
    // are closed before the next case.
    SetText(Files().wcPrnFileName, c.base);
    EXPECT_EQ(OpenPrnFile(FALSE, &pdev_), c.opened);
    EXPECT_EQ(IsOpen(Files().hPrnFile), c.opened != FALSE);
    CloseFiles();
    if (c.file != nullptr) {
      EXPECT_TRUE(Exists(c.file));
    }
  }
  // Only the two failed opens are traced. Each line carries the Win32 error code and the full name
  // that was tried, which is ".prn" alone for the empty base.
  EXPECT_EQ(
      TraceLinesOf("print_data_copy.cpp"),
      (std::vector<std::string>{
          "ERROR UNI(print_data_copy.cpp):  OpenPrnFile() CreateFile() failed. Error = 0 - .prn ",
          "ERROR UNI(print_data_copy.cpp):  OpenPrnFile() CreateFile() failed. Error = 3 - "
          "C:\\missing\\job.prn "}));
}

TEST_F(CopyTest, WithoutTheNamesBlockNothingOpens) {
  // The names block is freed and its pointer cleared. OpenPrnFile must then fail, both for this
  // job block and for a null job block, and SendHeader sends nothing.
  HeapFree(pdev_.pOp->hTreiberPfadDateiHeap, 0, pdev_.pOp->pTreiberPfadDatei);
  pdev_.pOp->pTreiberPfadDatei = nullptr;
  EXPECT_FALSE(OpenPrnFile(FALSE, &pdev_));
  EXPECT_FALSE(OpenPrnFile(FALSE, nullptr));
  SendHeader(&devobj_, &uniDrv_);
  EXPECT_EQ(uniDrv_.spool, "");
}

// ---------------------------------------------------------------------------
// Header

class HeaderTest : public CopyTest {
 protected:
  void SetUp() override {
    CopyTest::SetUp();
    AddLabelPrinter();
    devobj_.hPrinter = OpenPrinter(u"XJ Label");
    SetText(Files().szPrinterName, u"XJ Label");
    SetText(Files().wcGPD_NurPfad, u"C:\\Drivers");
    MakeFolder(u"C:\\Drivers");
    ASSERT_EQ(
        xjsim::WriteResourceOnlyModule(xjsim::SystemDir() + "/drive_c/Drivers/XJDRVUI-260.DLL",
                                       "1 VERSIONINFO\nFILEVERSION 2,6,0,3\nBEGIN\nEND\n"),
        "");
    // The rendering plug-in's file, last written at 09:15 local time on 3 February 2026.
    const SYSTEMTIME written{.wYear = 2026,
                             .wMonth = 2,
                             .wDayOfWeek = 2,
                             .wDay = 3,
                             .wHour = 9,
                             .wMinute = 15,
                             .wSecond = 42,
                             .wMilliseconds = 0};
    // The write time is given as local time and converted to UTC before it is stored on the file,
    // because file times are kept in UTC. The header's time suffix is shown in local time.
    FILETIME local{};
    FILETIME utc{};
    ASSERT_TRUE(SystemTimeToFileTime(&written, &local));
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
    WriteFile(u"C:\\Drivers\\XJDRVUNI-260.DLL", "module", &utc);
  }
};

TEST_F(HeaderTest, HeaderLinesWithCommentLinesOn) {
  // With comment lines on, the plug-in version gets a suffix built from the rendering module's
  // local write time: day and month, then year, then hour and minute. The same text is kept in
  // szPluginVersion.
  Interface().dwPrnFileComment = 1;
  SendHeader(&devobj_, &uniDrv_);
  // Every header line ends in CR LF, and the block ends with a line of two spaces. The OS version
  // takes two lines, the second indented to line up under the first.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump("// printed at: 05.03.2026 14:30:59\r\n"
                                            "// Manufacturer: Pell Quorvant\r\n"
                                            "// Printer: XJ Label\r\n"
                                            "// PlugIn-Version: 2.6.0.3 - 0302.2026.0915\r\n"
                                            "// OS-Version: Microsoft\xae Windows 10 \r\n"
                                            "//             Release 2009 (Build 19041)\r\n"
                                            "  \r\n"));
  EXPECT_EQ(std::string(Files().szPluginVersion), "2.6.0.3 - 0302.2026.0915");
}

TEST_F(HeaderTest, HeaderLinesWithCommentLinesOffGoIntoTheCopyToo) {
  // A single copy is opened, so the header bytes must reach that copy as well as the spool.
  ASSERT_TRUE(OpenPrnFile(FALSE, &pdev_));
  SendHeader(&devobj_, &uniDrv_);
  const std::string expected =
      "// printed at: 05.03.2026 14:30:59\r\n"
      "// Manufacturer: Pell Quorvant\r\n"
      "// Printer: XJ Label\r\n"
      "// PlugIn-Version: 2.6.0.3\r\n"
      "// OS-Version: Microsoft\xae Windows 10 \r\n"
      "//             Release 2009 (Build 19041)\r\n"
      "  \r\n";
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(expected));
  // With comment lines off, the version has no time suffix and szPluginVersion stays empty.
  EXPECT_EQ(Files().szPluginVersion[0], 0);
  CloseFiles();
  EXPECT_EQ(HexDump(ReadPlatformFile(u"C:\\logs\\job.prn")), HexDump(expected));
}

TEST_F(HeaderTest, LinesThatCannotBeBuiltAreLeftOut) {
  devobj_.hPrinter = nullptr;           // no driver information: no manufacturer
  SetText(Files().wcGPD_NurPfad, u"");  // no folder: no plug-in version
  // "// Printer: " is 12 characters, so 90 more characters plus CR LF make a 104-character line.
  // That is over the 99-character limit of a comment line, so this one line is dropped.
  SetText(Files().szPrinterName, std::u16string(90, u'P'));  // too long for a comment line
  SendHeader(&devobj_, &uniDrv_);
  // Each line that cannot be built is dropped by itself, and the rest of the header is still sent
  // in order.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump("// printed at: 05.03.2026 14:30:59\r\n"
                                            "// OS-Version: Microsoft\xae Windows 10 \r\n"
                                            "//             Release 2009 (Build 19041)\r\n"
                                            "  \r\n"));
}

// ---------------------------------------------------------------------------
// External data file

TEST_F(CopyTest, TheExternalFileGoesToTheSpoolAndTheFirstCopy) {
  // The data holds a NUL and a 0xff byte. This shows the file is sent as raw bytes and is not cut
  // at the first zero.
  constexpr std::string_view kData = "^FBBA--r00001---_\0\xff\r\n"sv;
  MakeFolder(u"C:\\data");
  WriteFile(u"C:\\data\\ext.bin", kData);
  SetText(Interface().szExternalFilePath, u"C:\\data\\ext.bin");
  // With the split on, both copies are open, but the external data goes only into the first
  // (black) copy. The colour copy stays empty.
  devmode_.bFarbeExtra = 1;
  ASSERT_TRUE(OpenPrnFile(TRUE, &pdev_));
  EXPECT_TRUE(SendFileContentToPrinter(&devobj_, &uniDrv_));
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(kData));
  CloseFiles();
  EXPECT_EQ(HexDump(ReadPlatformFile(u"C:\\logs\\job_bw.prn")), HexDump(kData));
  EXPECT_EQ(ReadPlatformFile(u"C:\\logs\\job_col.prn"), "");
}

TEST_F(CopyTest, ExternalFilesThatSendNothing) {
  MakeFolder(u"C:\\data");
  WriteFile(u"C:\\data\\empty.bin", "");
  WriteFile(u"C:\\a", "data");
  struct Case {
    const char16_t* path;
    BOOL result;
  };
  // Each case gives a path and what SendFileContentToPrinter returns for it.
  const Case cases[] = {
      {u"C:\\data\\empty.bin", TRUE},  // nothing to send
      {u"C:\\a", FALSE},               // fewer than five characters
      {u"", FALSE},
      {u"C:\\data\\missing.bin", FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(xjtest::Narrow(c.path));
    SetText(Interface().szExternalFilePath, c.path);
    EXPECT_EQ(SendFileContentToPrinter(&devobj_, &uniDrv_), c.result);
  }
  // No case put anything into the spool.
  EXPECT_EQ(uniDrv_.spool, "");
}

// An external data file that is no print data is refused at once, as one that cannot be read:
// nothing is sent and the trace names the file.
class HostileExternalFileTest : public CopyTest,
                                public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(HostileExternalFileTest, IsRefusedAtOnce) {
  // The hostile file is made on the host and reached through its platform path, so the send reads
  // real file-system contents.
  const std::string host = xjtest::MakeTempDir("external") + "/page.prn";
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), host));
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  SetText(Interface().szExternalFilePath, path);
  // The send runs under a 20-second limit. An empty answer means it did not return in time. The
  // answer collects the result, the byte count that reached the spool, and the helper's trace
  // lines.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    std::string seen = SendFileContentToPrinter(&devobj_, &uniDrv_) ? "sent" : "not sent";
    seen += ", " + std::to_string(uniDrv_.spool.size()) + " bytes";
    for (const std::string& line : TraceLinesOf("job_file_helpers.cpp")) seen += "\n" + line;
    return seen;
  });
  ASSERT_TRUE(answer.has_value()) << "the external file was read without end";
  const std::string named = xjtest::Narrow(path);
  // The oversized file is reported against the 67108864-byte limit, which is 64 × 1024 × 1024.
  // Every other hostile file fails with Win32 error 5, access denied.
  EXPECT_EQ(*answer,
            "not sent, 0 bytes\nERROR UNI(job_file_helpers.cpp):  ReadWholeFile() " + named +
                (GetParam() == xjtest::HostileFile::ThreeGigabytesOfZeros ? " ist gr\xf6\xdf"
                                                                            "er als 67108864 Bytes "
                                                                          : " Error = 5 "));
}

// HostileFileName gives each parameter its own test name.
INSTANTIATE_TEST_SUITE_P(Files, HostileExternalFileTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);

// ---------------------------------------------------------------------------
// Re-sent copies

class ResendTest : public CopyTest {
 protected:
  void SetUp() override {
    CopyTest::SetUp();
    AddLabelPrinter();
  }
  // The list comes from the simulated spooler. EXPECT rather than ASSERT lets the caller still
  // check the size of whatever list came back.
  static std::vector<xjsim::Job> Jobs() {
    std::vector<xjsim::Job> jobs;
    EXPECT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
    return jobs;
  }
};

TEST_F(ResendTest, TheCopyBecomesARawJobOfItsOwn) {
  // The stored copy holds control bytes, a NUL and 0xff, so the job must carry the bytes
  // unchanged.
  constexpr std::string_view kCopy =
      "\x01"
      "FJDTS-r--------\x17"
      "\0\xff\r\n"sv;
  WriteFile(u"C:\\logs\\job_bw.prn", kCopy);
  // The heap block count before and after shows that the send frees every block it allocates.
  const LONG blocks = OutstandingHeapBlocksForTesting();
  EXPECT_TRUE(SendPrnFileToPrinter(&pdev_, u"C:\\logs\\job_bw.prn", u"XJ Label"));
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), blocks);

  const std::vector<xjsim::Job> jobs = Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].printer, "XJ Label");
  // The copy is sent as a RAW job of its own with a fixed document name, one page, and the file's
  // exact size.
  EXPECT_EQ(jobs[0].document, "Reloaded Print-File");
  EXPECT_EQ(jobs[0].datatype, "RAW");
  EXPECT_EQ(jobs[0].user, "ben");
  EXPECT_EQ(jobs[0].status, JOB_STATUS_COMPLETE);
  EXPECT_EQ(jobs[0].pages, 1u);
  EXPECT_EQ(jobs[0].size, kCopy.size());
  std::vector<BYTE> bytes;
  ASSERT_EQ(xjsim::ReadJobBytes(jobs[0].id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(HexDump(bytes), HexDump(kCopy));
}

TEST_F(ResendTest, NothingIsSpooledWhenThePrinterOrTheFileIsMissing) {
  WriteFile(u"C:\\logs\\job_col.prn", "data");
  // The block count is taken before all the failing calls. It must match afterwards, so none of
  // the failure paths leaks a heap block.
  const LONG blocks = OutstandingHeapBlocksForTesting();
  EXPECT_FALSE(SendPrnFileToPrinter(&pdev_, u"C:\\logs\\job_col.prn", u"Unknown Printer"));
  // A null printer name is traced as an empty name, which shows as two spaces in the second trace
  // line.
  EXPECT_FALSE(SendPrnFileToPrinter(&pdev_, u"C:\\logs\\job_col.prn", nullptr));
  EXPECT_FALSE(SendPrnFileToPrinter(&pdev_, u"C:\\logs\\missing.prn", u"XJ Label"));
  // With heap allocation failing, the send must fail before spooling. Passing 0 switches the
  // failure off again so the count below is taken normally.
  FailHeapAllocationForTesting(1);
  EXPECT_FALSE(SendPrnFileToPrinter(&pdev_, u"C:\\logs\\job_col.prn", u"XJ Label"));
  FailHeapAllocationForTesting(0);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), blocks);
  EXPECT_EQ(Jobs().size(), 0u);
  // Only the two printer opens are traced, with error 1801, an invalid printer name. The missing
  // file and the failed allocation leave no line from this source file.
  EXPECT_EQ(
      TraceLinesOf("print_data_copy.cpp"),
      (std::vector<std::string>{
          "ERROR UNI(print_data_copy.cpp):  SendPrnFileToPrinter() OpenPrinter Unknown Printer Error = 1801 ",
          "ERROR UNI(print_data_copy.cpp):  SendPrnFileToPrinter() OpenPrinter  Error = 1801 "}));
}

}  // namespace
