// END_JOB: the closing comment and the framing reset, the result with missing blocks, the copy
// files closed before they are used, the colour-split re-send, the backup folder and the CSV job
// list, the job log's end, the memory-card transfer with its card names, and the release.
#include "renderer/job/end_of_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "job_fixture.h"
#include "renderer/commands/send_path.h"
#include "settings/models/doc_features.h"

namespace {

using namespace std::string_literals;
using xjtest::R;

// Saturday 31 January 2026, 14:30:59.123.
constexpr SYSTEMTIME kEndTime{.wYear = 2026,
                              .wMonth = 1,
                              .wDayOfWeek = 6,
                              .wDay = 31,
                              .wHour = 14,
                              .wMinute = 30,
                              .wSecond = 59,
                              .wMilliseconds = 123};
constexpr char16_t kCopyPath[] = u"C:\\job.prn";
constexpr ULONGLONG kPlentyOfSpace = 50'000'000'000;
// The closing comment line that the backup's comment lines add to the copy.
constexpr char kClosingComment[] = "\t// END_JOB 14:30:59,123\r\n";
constexpr char kHeader[] =
    "\"Date\";\"Time\";\"Server\";\"Port\";\"Printer\";\"Copies\";\"Job Name\";\"Number Pages\";\"prn File Name\";\r";

class EndJobTest : public xjtest::PrinterJobTest {
 protected:
  // Runs the base setup first, then pins the clock to kEndTime so that every time stamp is fixed:
  // the closing comment reads 14:30:59,123 and backup folders are dated 2026-01-31. It then
  // installs the printer and gives the job block eight parts, aborting the test if any allocation
  // fails.
  void SetUp() override {
    PrinterJobTest::SetUp();
    ASSERT_TRUE(xjsim::PinClock(&kEndTime));
    // Plenty of free space by default, so the backup is never skipped for space unless a test
    // lowers this.
    SetDiskFreeBytesForTesting(kPlentyOfSpace);
    InstallPrinter();
    for (JobBlockPart part :
         {JobBlockPart::PrivDevmode, JobBlockPart::DocDaten, JobBlockPart::Bildanteile,
          JobBlockPart::KVBBBuffer, JobBlockPart::Bildverarbeitung, JobBlockPart::ZeichenBuffer,
          JobBlockPart::RGBBuffer, JobBlockPart::GraphBuf}) {
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, part), S_OK);
    }
    // Page images are taken from the process heap, as in APageImageLeftBehindIsFreed, so the job's
    // buffer heap must be that heap for END_JOB to return them.
    pdev_.pOp->hBufferHeap = GetProcessHeap();
    // The base name has no extension, and the copy and backup files come out as job.prn. The
    // printer name "Label Printer/1" becomes the folder part Label_Printer_1, with the space and
    // slash each turned into '_'.
    ASSERT_EQ(StringCchCopyW(Files().wcPrnFileName, MAX_PATH, u"C:\\job"), S_OK);
    ASSERT_EQ(StringCchCopyW(Files().szPrinterName, 128, u"Label Printer/1"), S_OK);
    ASSERT_EQ(StringCchCopyW(Files().wcDocumentName, MAX_PATH, u"Quarterly report"), S_OK);
    // These fill the CSV columns: pages 3, copies 2 and the Job Name column.
    Files().dwTotalPages = 3;
    publicDm_.dmCopies = 2;
    devobj_.pPublicDM = &publicDm_;
  }
  // Clears the simulated full disk and unpins the clock before the base teardown, so neither
  // carries over into the next test.
  void TearDown() override {
    SetDiskFullForTesting(false);
    xjsim::PinClock(nullptr);
    PrinterJobTest::TearDown();
  }

  // End(nullptr) stands for a call without the service interface; the other overload spools into
  // the fixture's uniDrv_.
  HRESULT End(IPrintOemDriverUni* pUniDrv) { return EndJob(&devobj_, pUniDrv); }
  HRESULT End() { return End(&uniDrv_); }

  // The job's copy file C:\job.prn, created and open for the job as the job start opens it,
  // holding the bytes.
  void WriteCopy(std::string_view bytes, const char16_t* path = kCopyPath) {
    Files().hPrnFile =
        CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(Files().hPrnFile, INVALID_HANDLE_VALUE);
    Files().bPrnFileCreated = 1;
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(Files().hPrnFile, bytes.data(), static_cast<DWORD>(bytes.size()),
                            &written, nullptr));
  }
  // Unlike WriteCopy, this closes its handle at once and marks nothing as the job's. It is used
  // for files that the job did not create.
  static void WriteFile(const char16_t* path, std::string_view bytes) {
    const HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    CloseHandle(file);
  }
  static bool Exists(const std::u16string& path) { return PathFileExistsW(path.c_str()) != FALSE; }
  static std::string Read(const std::u16string& path) {
    // Reads the whole file. The tests compare its bytes exactly, so a missing '\r' or an extra
    // header shows up.
    return xjtest::ReadPlatformFile(path.c_str());
  }

  // csv defaults to 1, so the CSV list is written unless a test passes 0.
  void EnableBackup(DWORD format, DWORD combine, DWORD csv = 1) {
    Interface().bEnableBackup = 1;
    Interface().dwBackupFormat = format;
    Interface().dwBackupPathCombine = combine;
    Interface().dwEnableCSV = csv;
  }

  // dmCopies 2 becomes the CSV Copies column. With pPublicDM null, that column is left out
  // entirely rather than written empty (CsvListTest WithoutPublicDevmode).
  DEVMODEW publicDm_{};
};

// ---------------------------------------------------------------------------
// The closing comment, the framing reset and the result

struct StreamCase {
  // Used as the suffix of the test name.
  const char* name;
  DWORD prnFileComment;
  DWORD dlgEnable;
  DWORD featureInterface;
  DWORD automatik;
  std::string spool;
};

class EndJobStreamTest : public EndJobTest, public ::testing::WithParamInterface<StreamCase> {};

// Each case checks both the spooled bytes and that the job block and its heap are released,
// whatever was sent.
TEST_P(EndJobStreamTest, SendsTheClosingLines) {
  const StreamCase& c = GetParam();
  Interface().dwPrnFileComment = c.prnFileComment;
  Interface().dwDlgEnable = c.dlgEnable;
  Feature(FEATURE_INTERFACE) = c.featureInterface;
  Interface().dwEtbSohAutomatik = c.automatik;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool), xjtest::HexDump(c.spool));
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(pdev_.hOpHeap, nullptr);
}

// Worked reading of the cases. Comment modes 1 and 3 send the closing comment, while 0 and 2 send
// none. The framing reset needs all three settings: dwDlgEnable 0x11 (0x10 is not enough), the
// USERDEF_SOHETB feature flag and automatik exactly 1 (2 sends nothing). With comments on, the
// reset is followed by its own comment line.
INSTANTIATE_TEST_SUITE_P(
    Streams, EndJobStreamTest,
    ::testing::Values(
        StreamCase{.name = "Nothing",
                   .prnFileComment = 0,
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                   .automatik = 0,
                   .spool = ""},
        StreamCase{.name = "Comment",
                   .prnFileComment = 1,
                   .dlgEnable = 0,
                   .featureInterface = 0,
                   .automatik = 0,
                   .spool = "\t// END_JOB 14:30:59,123\r\n"},
        StreamCase{.name = "CommentMode3",
                   .prnFileComment = 3,
                   .dlgEnable = 0,
                   .featureInterface = 0,
                   .automatik = 0,
                   .spool = "\t// END_JOB 14:30:59,123\r\n"},
        StreamCase{.name = "NoCommentMode2",
                   .prnFileComment = 2,
                   .dlgEnable = 0,
                   .featureInterface = 0,
                   .automatik = 0,
                   .spool = ""},
        StreamCase{.name = "FramingReset",
                   .prnFileComment = 0,
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                   .automatik = 1,
                   .spool = "XJPLStartStop----"},
        StreamCase{
            .name = "FramingResetWithComments",
            .prnFileComment = 1,
            .dlgEnable = 0x1111,
            .featureInterface = 0xff,
            .automatik = 1,
            .spool =
                "\t// END_JOB 14:30:59,123\r\nXJPLStartStop----\t\t\t// Userdefined Start/Stop Reset\r\n"},
        StreamCase{.name = "GroupHalfOn",
                   .prnFileComment = 0,
                   .dlgEnable = 0x10,
                   .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                   .automatik = 1,
                   .spool = ""},
        StreamCase{.name = "ModelWithoutOwnFraming",
                   .prnFileComment = 0,
                   .dlgEnable = 0x11,
                   .featureInterface = 0xff & ~INTERFACEFLAG_USERDEF_SOHETB,
                   .automatik = 1,
                   .spool = ""},
        StreamCase{.name = "NotSetUpAutomatically",
                   .prnFileComment = 0,
                   .dlgEnable = 0x11,
                   .featureInterface = INTERFACEFLAG_USERDEF_SOHETB,
                   .automatik = 2,
                   .spool = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The second spool write fails. The spool keeps only the closing comment from the first write, so
// neither the reset nor its comment line appears, and E_FAIL becomes End's result instead of S_OK.
TEST_F(EndJobTest, AFailedResetIsTheResultAndHasNoComment) {
  Interface().dwPrnFileComment = 1;
  Interface().dwDlgEnable = 0x11;
  Feature(FEATURE_INTERFACE) = INTERFACEFLAG_USERDEF_SOHETB;
  Interface().dwEtbSohAutomatik = 1;
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "\t// END_JOB 14:30:59,123\r\n");
}

// Without the service interface (the PDEV disabled after an aborted job) nothing is sent, and the
// files are still closed and the block freed.
TEST_F(EndJobTest, WithoutTheServiceInterfaceNothingIsSent) {
  // These settings would send both the comment and the reset if an interface were given, so an
  // empty spool shows that End(nullptr) sends nothing at all.
  Interface().dwPrnFileComment = 1;
  Interface().dwDlgEnable = 0x11;
  Feature(FEATURE_INTERFACE) = INTERFACEFLAG_USERDEF_SOHETB;
  Interface().dwEtbSohAutomatik = 1;
  WriteCopy("data");
  EXPECT_EQ(End(nullptr), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_TRUE(DeleteFileW(kCopyPath));  // closed
}

TEST_F(EndJobTest, WithoutAJobBlockItFails) {
  // With the job block already released, pOp is null. END_JOB fails and traces exactly one line
  // naming the missing block.
  ReleaseJobBlock(&pdev_);
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(TraceLinesOf("end_of_job.cpp"),
            std::vector<std::string>{"ERROR UNI(end_of_job.cpp):  EndJob() pOp missing "});
}

// Frees one part of the job block as if it had never been taken.
void DropPart(OEM_OP& op, JobBlockPart part) {
  // Takes the pointer by reference so that the field in OEM_OP is nulled as well as freed. END_JOB
  // then sees the part as absent and does not free it a second time.
  const auto drop = [](auto*& block) {
    HeapFree(GetProcessHeap(), 0, block);
    block = nullptr;
  };
  switch (part) {
    case JobBlockPart::KVBBBuffer:
      return drop(op.pKVBBBuffer);
    case JobBlockPart::Treiberstrukturen:
      return drop(op.pTreiberstrukturen);
    case JobBlockPart::DruckDaten:
      return drop(op.pDruckDaten);
    case JobBlockPart::DocDaten:
      return drop(op.pDocDaten);
    case JobBlockPart::Bildanteile:
      return drop(op.pBildanteile);
    case JobBlockPart::ZeichenBuffer:
      return drop(op.pZeichenBuffer);
    case JobBlockPart::TreiberPfadDatei:
      return drop(op.pTreiberPfadDatei);
    // A part without a case here fails the calling test instead of being silently kept.
    default:
      FAIL() << "not dropped here";
  }
}

// Each of the blocks END_JOB needs missing in turn fails it; the rest is freed all the same.
TEST_F(EndJobTest, AMissingBlockFailsAndTheRestIsFreed) {
  // Expected result of END_JOB when the given part is missing.
  struct Missing {
    JobBlockPart part;
    HRESULT hr;
  };
  // The fixture's block is released first, so that the baseline count covers none of the blocks
  // each pass allocates.
  ReleaseJobBlock(&pdev_);
  const LONG blocks = OutstandingHeapBlocksForTesting();
  // The first five missing parts make End fail with E_FAIL, while a missing ZeichenBuffer or
  // TreiberPfadDatei still gives S_OK. In every case the block pointer ends up null and the heap
  // count returns to the baseline, so nothing leaks either way.
  for (Missing m : {Missing{JobBlockPart::KVBBBuffer, E_FAIL},
                    {JobBlockPart::Treiberstrukturen, E_FAIL},
                    {JobBlockPart::DruckDaten, E_FAIL},
                    {JobBlockPart::DocDaten, E_FAIL},
                    {JobBlockPart::Bildanteile, E_FAIL},
                    {JobBlockPart::ZeichenBuffer, S_OK},
                    {JobBlockPart::TreiberPfadDatei, S_OK}}) {
    SCOPED_TRACE(static_cast<int>(m.part));
    ASSERT_EQ(AllocateOemOp(&pdev_), S_OK);
    // Walks the enum from 0 through GraphBuf, so every part up to GraphBuf exists before one of
    // them is dropped.
    for (int part = 0; part <= static_cast<int>(JobBlockPart::GraphBuf); ++part) {
      ASSERT_EQ(AllocateJobBlockPart(*pdev_.pOp, static_cast<JobBlockPart>(part)), S_OK);
    }
    DropPart(*pdev_.pOp, m.part);
    EXPECT_EQ(End(), m.hr);
    EXPECT_EQ(pdev_.pOp, nullptr);
    EXPECT_EQ(OutstandingHeapBlocksForTesting(), blocks);
  }
}

// A page image that a page ending early left behind goes back to its heap.
TEST_F(EndJobTest, APageImageLeftBehindIsFreed) {
  const LONG blocks = OutstandingHeapBlocksForTesting();
  // Stands for the page image of a page that ended early; it adds exactly one outstanding block.
  pdev_.pOp->pBildverarbeitung->pBufStart =
      static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, 4096));
  pdev_.pOp->pBildverarbeitung->dwBufSize = 4096;
  ASSERT_EQ(OutstandingHeapBlocksForTesting(), blocks + 1);
  // Worked count: blocks + 1 with the image, then minus the image, minus eleven parts, minus the
  // job block itself gives blocks − 12 after End.
  EXPECT_EQ(End(), S_OK);
  // The image, the eleven parts and the job block itself are back.
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), blocks + 1 - 1 - 11 - 1);
}

// ---------------------------------------------------------------------------
// The job log's end

TEST_F(EndJobTest, TheJobLogEndsWithThePagesAndIsClosed) {
  OpenLog();
  // Without a public DEVMODE, the log gets no DEVMODE section, so its whole content can be
  // compared exactly.
  devobj_.pPublicDM = nullptr;
  // Pages in the log come from Print().dwPages, not from Files().dwTotalPages (3).
  Print().dwPages = 3;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kJobLogPath), "\r\n [END_JOB]\r\nPages: 3\r\n");
  // DeleteFileW succeeds only once END_JOB has closed the log.
  EXPECT_TRUE(DeleteFileW(xjtest::kJobLogPath));  // closed
}

TEST_F(EndJobTest, TheJobLogShowsThePublicDevmodeUsed) {
  OpenLog();
  EXPECT_EQ(End(), S_OK);
  const std::string log = xjtest::ReadPlatformFile(xjtest::kJobLogPath);
  EXPECT_NE(log.find("\r\nPublic DEVMODE (used for printing CMDID_END_JOB) at: "),
            std::string::npos)
      << log;
  // dwPages is left untouched here, so the log reads Pages: 0 even though dwTotalPages is 3.
  EXPECT_NE(log.find("\r\n [END_JOB]\r\nPages: 0\r\n"), std::string::npos) << log;
}

// ---------------------------------------------------------------------------
// Colour split

class ColourSplitTest : public EndJobTest {
 protected:
  // Adds two simulated printers for the black and colour parts and turns on the split in both
  // places: the model's doc feature and the document's bFarbeExtra. szTextNichtDrucken is the name
  // that means a part goes to no printer. The two part files stay open, as the job leaves them, so
  // END_JOB must close them before re-sending.
  void SetUp() override {
    EndJobTest::SetUp();
    for (const char* name : {"XJ Black", "XJ Colour"}) {
      xjsim::Printer printer;
      printer.name = name;
      printer.driver = "XJ Test Driver";
      printer.port = "LPT1:";
      ASSERT_EQ(xjsim::AddPrinter(printer), ERROR_SUCCESS);
    }
    Print().dwDocFeatures = DOC_FEATURE_COLOR2PRINTERS;
    devmode_.bFarbeExtra = 1;
    StringCchCopyW(devmode_.szFarbeExtraDruckerSW, 30, u"XJ Black");
    StringCchCopyW(devmode_.szFarbeExtraDruckerCol, 30, u"XJ Colour");
    StringCchCopyW(devmode_.szTextNichtDrucken, 30, u"- do not print -");
    // The two parts, still open as the job wrote them.
    for (auto [file, path, bytes] : {std::tuple{&Files().hPrnFile, u"C:\\job_bw.prn", "black part"},
                                     {&Files().hPrnFile2, u"C:\\job_col.prn", "colour part"}}) {
      *file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                          nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
      ASSERT_NE(*file, INVALID_HANDLE_VALUE);
      DWORD written = 0;
      ASSERT_TRUE(::WriteFile(*file, bytes, static_cast<DWORD>(strlen(bytes)), &written, nullptr));
    }
  }
  // printer: bytes of each re-sent job.
  static std::vector<std::pair<std::string, std::string>> Resent() {
    std::vector<xjsim::Job> jobs;
    EXPECT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<std::pair<std::string, std::string>> sent;
    for (const xjsim::Job& job : jobs) {
      std::vector<BYTE> bytes;
      EXPECT_EQ(xjsim::ReadJobBytes(job.id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
      EXPECT_EQ(job.document, "Reloaded Print-File");
      sent.emplace_back(job.printer, std::string(bytes.begin(), bytes.end()));
    }
    return sent;
  }
};

TEST_F(ColourSplitTest, BothPartsGoToTheirPrinters) {
  // Black goes first, then colour, each part to the printer named for it.
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Resent(), (std::vector<std::pair<std::string, std::string>>{
                          {"XJ Black", "black part"}, {"XJ Colour", "colour part"}}));
}

TEST_F(ColourSplitTest, APartForNoPrinterStaysBehind) {
  // The colour printer's name equals the "do not print" text, so only the black part is re-sent.
  StringCchCopyW(devmode_.szFarbeExtraDruckerCol, 30, u"- do not print -");
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Resent(),
            (std::vector<std::pair<std::string, std::string>>{{"XJ Black", "black part"}}));
}

TEST_F(ColourSplitTest, NothingIsResentWithoutTheModelsSplit) {
  // The document still asks for the split, but without the model's feature flag nothing is
  // re-sent.
  Print().dwDocFeatures = 0;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Resent().size(), 0u);
}

TEST_F(ColourSplitTest, NothingIsResentWithoutTheDocumentsSplit) {
  // The reverse case: the model supports the split, but the document does not ask for it.
  devmode_.bFarbeExtra = 0;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Resent().size(), 0u);
}

// ---------------------------------------------------------------------------
// Backup folder and CSV job list

struct FolderCase {
  const char* name;
  // The backup base folder. Empty means C:\logfiles-backup, and a trailing backslash makes no
  // difference (compare PrinterFirst and MonthDayYear).
  const char16_t* base;
  // Chooses the date part of the folder name.
  DWORD format;
  // Chooses how the date and the printer name are joined.
  DWORD combine;
  std::u16string folder;  // with its closing backslash
  std::u16string csv;
  // When empty, the CSV row has no date column at all, not an empty quoted field.
  std::string date;  // the CSV's date column
};

class BackupFolderTest : public EndJobTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(BackupFolderTest, CopiesTheJobAndListsIt) {
  const FolderCase& c = GetParam();
  // Comment mode 1 gives the copy its closing comment, and here the copy also stays at C:\job.prn
  // beside the backup.
  EnableBackup(c.format, c.combine);
  StringCchCopyW(Interface().szBackupFilePath, MAX_PATH, c.base);
  Interface().dwPrnFileComment = 1;
  WriteCopy("job bytes");
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Read(c.folder + u"job.prn"), "job bytes"s + kClosingComment);
  EXPECT_EQ(Read(kCopyPath), "job bytes"s + kClosingComment);
  // The row is Date, Time, an empty Server, the port, the printer, copies 2, the document name,
  // pages 3 and the backup file's path. Every field is quoted, each is followed by ';', and the
  // row ends in a lone '\r'.
  EXPECT_EQ(Read(c.csv),
            kHeader + c.date +
                "\"14:30:59\";\"\";\"LPT1:\";\"XJ Label\";\"2\";\"Quarterly report\";\"3\";\"" +
                xjtest::Narrow(c.folder) + "job.prn\";\r");
}

// Worked formats for 31 January 2026: 0 gives 01, 1 gives 01-2026, 2 gives 31-01-2026, 3 gives
// 2026-01, 4 gives 2026-01-31, 5 gives 01-31-2026, and 6 gives no date. Combine 0 uses the date
// alone, 1 puts the date then '_' and the printer, and 2 and 7 put the printer then '_' and the
// date here. The list file is the folder name plus .csv, placed beside the folder.
INSTANTIATE_TEST_SUITE_P(
    Folders, BackupFolderTest,
    ::testing::Values(FolderCase{.name = "YearMonthDayAndPrinter",
                                 .base = u"",
                                 .format = 4,
                                 .combine = 1,
                                 .folder = u"C:\\logfiles-backup\\2026-01-31_Label_Printer_1\\",
                                 .csv = u"C:\\logfiles-backup\\2026-01-31_Label_Printer_1.csv",
                                 .date = "\"2026/01/31\";"},
                      FolderCase{.name = "Month",
                                 .base = u"",
                                 .format = 0,
                                 .combine = 0,
                                 .folder = u"C:\\logfiles-backup\\01\\",
                                 .csv = u"C:\\logfiles-backup\\01.csv",
                                 .date = "\"31.01.2026\";"},
                      FolderCase{.name = "MonthYear",
                                 .base = u"",
                                 .format = 1,
                                 .combine = 0,
                                 .folder = u"C:\\logfiles-backup\\01-2026\\",
                                 .csv = u"C:\\logfiles-backup\\01-2026.csv",
                                 .date = "\"31.01.2026\";"},
                      FolderCase{.name = "DayMonthYear",
                                 .base = u"",
                                 .format = 2,
                                 .combine = 0,
                                 .folder = u"C:\\logfiles-backup\\31-01-2026\\",
                                 .csv = u"C:\\logfiles-backup\\31-01-2026.csv",
                                 .date = "\"31.01.2026\";"},
                      FolderCase{.name = "PrinterFirst",
                                 .base = u"C:\\backups",
                                 .format = 3,
                                 .combine = 2,
                                 .folder = u"C:\\backups\\Label_Printer_1_2026-01\\",
                                 .csv = u"C:\\backups\\Label_Printer_1_2026-01.csv",
                                 .date = "\"2026/01/31\";"},
                      FolderCase{.name = "MonthDayYear",
                                 .base = u"C:\\backups\\",
                                 .format = 5,
                                 .combine = 7,
                                 .folder = u"C:\\backups\\Label_Printer_1_01-31-2026\\",
                                 .csv = u"C:\\backups\\Label_Printer_1_01-31-2026.csv",
                                 .date = "\"01/31/2026\";"},
                      FolderCase{.name = "NoDate",
                                 .base = u"C:\\backups",
                                 .format = 6,
                                 .combine = 1,
                                 .folder = u"C:\\backups\\_Label_Printer_1\\",
                                 .csv = u"C:\\backups\\_Label_Printer_1.csv",
                                 .date = ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndJobTest, ThePrinterNameLosesEveryCharacterAFileNameCannotHold) {
  // Slash, space, colon, star, question mark, angle brackets, bar, quote and backslash each become
  // '_'. EnableBackup(0, 2, 0) puts the printer first and the month after it, and turns the list
  // off.
  StringCchCopyW(Files().szPrinterName, 128, u"a/b c:d*e?f>g<h|i\"j\\k");
  EnableBackup(0, 2, 0);
  EXPECT_EQ(End(), S_OK);
  // No copy was written, so only the folder itself can show the name.
  EXPECT_TRUE(Exists(u"C:\\logfiles-backup\\a_b_c_d_e_f_g_h_i_j_k_01"));
}

// A copy made for the backup alone is moved; one the user keeps is copied.
TEST_F(EndJobTest, ACopyForTheBackupAloneIsMoved) {
  // The comment setting is left as the fixture has it. The copy is moved, so C:\job.prn is gone,
  // and the backup still ends in the closing comment line.
  EnableBackup(0, 0, 0);
  WriteCopy("job bytes");
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Read(u"C:\\logfiles-backup\\01\\job.prn"), "job bytes"s + kClosingComment);
  EXPECT_FALSE(Exists(kCopyPath));
}

struct SpaceCase {
  const char* name;
  // Free bytes reported by the simulated disk.
  ULONGLONG freeBytes;
  bool backedUp;
};

class BackupSpaceTest : public EndJobTest, public ::testing::WithParamInterface<SpaceCase> {};

TEST_P(BackupSpaceTest, NeedsMoreThanTheLeastFreeSpace) {
  EnableBackup(0, 0);
  Interface().dwPrnFileComment = 1;
  WriteCopy("job bytes");
  // Set after WriteCopy, so only END_JOB sees the lowered figure.
  SetDiskFreeBytesForTesting(GetParam().freeBytes);
  EXPECT_EQ(End(nullptr), S_OK);  // no closing comment: it would take from the free space
  EXPECT_EQ(Exists(u"C:\\logfiles-backup\\01\\job.prn"), GetParam().backedUp);
  EXPECT_EQ(Exists(u"C:\\logfiles-backup\\01.csv"), GetParam().backedUp);
  EXPECT_TRUE(Exists(kCopyPath));
}

// The backup needs strictly more than 1,024,000,000 free bytes: exactly that figure backs up
// nothing, one byte more backs up both the copy and the list, and the job's copy stays in every
// case.
INSTANTIATE_TEST_SUITE_P(Space, BackupSpaceTest,
                         ::testing::Values(SpaceCase{"NineHundredMegabytes", 900'000'000, false},
                                           SpaceCase{"JustTheLeast", 1'024'000'000, false},
                                           SpaceCase{"OneByteMore", 1'024'000'001, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndJobTest, WithoutACopyTheListNamesTheFolder) {
  EnableBackup(0, 0);
  // An empty copy name means there is no copy, so the row's last column holds the backup folder
  // with its closing backslash instead of a file path.
  Files().wcPrnFileName[0] = 0;
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(
      Read(u"C:\\logfiles-backup\\01.csv"),
      kHeader +
          "\"31.01.2026\";\"14:30:59\";\"\";\"LPT1:\";\"XJ Label\";\"2\";\"Quarterly report\";\"3\";"
          "\"C:\\logfiles-backup\\01\\\";\r"s);
}

TEST_F(EndJobTest, ACopyThatFailsIsTracedAndTheListNamesTheFolder) {
  EnableBackup(0, 0);
  // No copy exists at C:\job.prn, so CopyFile fails. Only the start of the trace line is compared,
  // up to the error number.
  Interface().dwPrnFileComment = 1;  // no copy file was written
  EXPECT_EQ(End(), S_OK);
  // The list is still written, naming the folder as if there were no copy.
  EXPECT_NE(Read(u"C:\\logfiles-backup\\01.csv").find("\"C:\\logfiles-backup\\01\\\";\r"),
            std::string::npos);
  const std::vector<std::string> lines = TraceLinesOf("job_backup.cpp");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("ERROR UNI(job_backup.cpp):  BackUpJob() CopyFile C:\\job.prn to "
                           "C:\\logfiles-backup\\01\\job.prn Error = ",
                           0),
            0u)
      << lines[0];
}

// A base folder whose parent is missing cannot be made: traced, and nothing is backed up.
TEST_F(EndJobTest, ABackupFolderThatCannotBeMadeIsTraced) {
  EnableBackup(0, 0);
  // C:\no does not exist, so neither the base folder nor the month folder under it can be made.
  // Each attempt fails with error 3 (path not found), and each is traced in that order.
  StringCchCopyW(Interface().szBackupFilePath, MAX_PATH, u"C:\\no\\such");
  Interface().dwPrnFileComment = 1;
  WriteCopy("job bytes");
  EXPECT_EQ(End(), S_OK);
  EXPECT_FALSE(Exists(u"C:\\no\\such\\01\\job.prn"));
  const std::vector<std::string> lines = TraceLinesOf("job_backup.cpp");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "ERROR UNI(job_backup.cpp):  BackUpJob() CreateDirectory C:\\no\\such Error = 3 ");
  EXPECT_EQ(lines[1],
            "ERROR UNI(job_backup.cpp):  BackUpJob() CreateDirectory C:\\no\\such\\01 Error = 3 ");
}

TEST_F(EndJobTest, NoBackupWhenItIsOff) {
  EnableBackup(0, 0);
  // Backup is off even though every other backup setting is on. The root folder is never created,
  // and the copy stays.
  Interface().bEnableBackup = 0;
  Interface().dwPrnFileComment = 1;
  WriteCopy("job bytes");
  EXPECT_EQ(End(), S_OK);
  EXPECT_FALSE(Exists(u"C:\\logfiles-backup"));
  EXPECT_TRUE(Exists(kCopyPath));
}

struct CsvCase {
  const char* name;
  DWORD csvKopf;
  // When true, the list file already exists with a single earlier row before the job ends.
  bool existing;  // a list from an earlier job is there
  bool publicDevmode;
  const char16_t* document;
  // The expected fields from Job Name onward, before pages and the folder.
  std::string record;  // from the Job Name column on
  // Whether the header row is expected in front of the record.
  bool header;
};

class CsvListTest : public EndJobTest, public ::testing::WithParamInterface<CsvCase> {};

TEST_P(CsvListTest, WritesOneRecord) {
  const CsvCase& c = GetParam();
  // Format 2 gives the list C:\logfiles-backup\31-01-2026.csv, and the empty copy name makes the
  // last column the folder.
  EnableBackup(2, 0);
  Interface().dwBackupCSVKopf = c.csvKopf;
  Files().wcPrnFileName[0] = 0;
  if (!c.publicDevmode) devobj_.pPublicDM = nullptr;
  StringCchCopyW(Files().wcDocumentName, MAX_PATH, c.document);
  const std::string earlier = "\"earlier\";\r";
  if (c.existing) {
    ASSERT_TRUE(CreateDirectoryW(u"C:\\logfiles-backup", nullptr));
    WriteFile(u"C:\\logfiles-backup\\31-01-2026.csv", earlier);
  }
  EXPECT_EQ(End(), S_OK);
  const std::string start = "\"31.01.2026\";\"14:30:59\";\"\";\"LPT1:\";\"XJ Label\";";
  const std::string copies = c.publicDevmode ? "\"2\";" : "";
  const std::string end = "\"3\";\"C:\\logfiles-backup\\31-01-2026\\\";\r";
  // Hex dumps show exactly which byte differs. The expected file is any earlier content kept in
  // front, then the header only if expected, then the one record.
  EXPECT_EQ(xjtest::HexDump(Read(u"C:\\logfiles-backup\\31-01-2026.csv")),
            xjtest::HexDump((c.existing ? earlier : "") + (c.header ? kHeader : "") + start +
                            copies + c.record + end));
}

// A header is written only when the list is new and dwBackupCSVKopf is 0. Quotes inside a field
// are doubled. A leading '=', '+', '-' or '@' gets an apostrophe inside the quotes, while the same
// signs further in stay as they are. Characters below 256 are written as one Latin-1 byte each (ü
// as 0xFC, ß as 0xDF); Ω has no such byte and is written as '?'.
INSTANTIATE_TEST_SUITE_P(
    Lists, CsvListTest,
    ::testing::Values(CsvCase{.name = "NewWithHeader",
                              .csvKopf = 0,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"Label",
                              .record = "\"Label\";",
                              .header = true},
                      CsvCase{.name = "NewWithoutHeader",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"Label",
                              .record = "\"Label\";",
                              .header = false},
                      CsvCase{.name = "ExistingGetsNoSecondHeader",
                              .csvKopf = 0,
                              .existing = true,
                              .publicDevmode = true,
                              .document = u"Label",
                              .record = "\"Label\";",
                              .header = false},
                      CsvCase{.name = "WithoutPublicDevmode",
                              .csvKopf = 0,
                              .existing = false,
                              .publicDevmode = false,
                              .document = u"Label",
                              .record = "\"Label\";",
                              .header = true},
                      CsvCase{.name = "QuotesDoubled",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"Say \"Hi\"",
                              .record = "\"Say \"\"Hi\"\"\";",
                              .header = false},
                      // A leading '=', '+', '-' or '@' would run as a formula in a spreadsheet.
                      CsvCase{.name = "Formula",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"=HYPERLINK(\"x\")",
                              .record = "\"'=HYPERLINK(\"\"x\"\")\";",
                              .header = false},
                      CsvCase{.name = "Plus",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"+1",
                              .record = "\"'+1\";",
                              .header = false},
                      CsvCase{.name = "Minus",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"-1",
                              .record = "\"'-1\";",
                              .header = false},
                      CsvCase{.name = "At",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"@SUM(A1)",
                              .record = "\"'@SUM(A1)\";",
                              .header = false},
                      CsvCase{.name = "InnerSignsStay",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"a=b-c",
                              .record = "\"a=b-c\";",
                              .header = false},
                      // One byte a character below 256; others have no one-byte form.
                      CsvCase{.name = "Latin1AndBeyond",
                              .csvKopf = 1,
                              .existing = false,
                              .publicDevmode = true,
                              .document = u"Gr\u00fc\u00dfe \u03a9",
                              .record = "\"Gr\xfc\xdf"
                                        "e ?\";",
                              .header = false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndJobTest, NoListWhenItIsOff) {
  // The list is off, but the backup copy is still made.
  EnableBackup(0, 0, 0);
  Interface().dwPrnFileComment = 1;
  WriteCopy("job bytes");
  EXPECT_EQ(End(), S_OK);
  EXPECT_TRUE(Exists(u"C:\\logfiles-backup\\01\\job.prn"));
  EXPECT_FALSE(Exists(u"C:\\logfiles-backup\\01.csv"));
}

// The copy file is closed before the backup reads it: every byte the job sent is in the backup.
TEST_F(EndJobTest, TheBackupHoldsEveryByteTheJobSent) {
  EnableBackup(0, 0, 0);
  Interface().dwPrnFileComment = 1;
  // Starts with an empty copy, so every byte in the backup must come from the job's own send.
  WriteCopy("");
  // "abc" reaches the copy only through the job's send path. Finding it in the backup shows the
  // copy's handle was closed and its data written out before the backup read the file.
  ASSERT_EQ(SendData(&devobj_, &uniDrv_, "abc", 3, FALSE, TRUE), S_OK);
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(Read(u"C:\\logfiles-backup\\01\\job.prn"), "abc"s + kClosingComment);
}

// ---------------------------------------------------------------------------
// Memory card

class MemoryCardTest : public EndJobTest {
 protected:
  void SetUp() override {
    EndJobTest::SetUp();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\cards", nullptr));
    ASSERT_EQ(StringCchCopyW(Files().wcPrnFileName, MAX_PATH, u"C:\\cards\\job"), S_OK);
    ASSERT_EQ(StringCchCopyW(Print().wcPfadName, MAX_PATH, u"C:\\cards\\"), S_OK);
    ASSERT_EQ(StringCchCopyW(Print().wcKurzName, 9, u"ABC"), S_OK);
    Print().bMemCard = 1;
    Interface().dwPrnFileComment = 2;  // a copy without comment lines, as the job start makes it
    // 5000 bytes of i*7 truncated to a char cover every byte value, zero included, so any change
    // to the content on its way to the spool shows up.
    data_.assign(5000, '\0');
    for (size_t i = 0; i < data_.size(); ++i) data_[i] = static_cast<char>(i * 7);
    WriteCopy(data_, u"C:\\cards\\job.prn");
  }

  // The card name of the job: the long name (longName 1) or the short one.
  void SetCardName(DWORD longName, const char16_t* name) {
    // Chooses which of the two names the transfer uses.
    Print().bMemCardLongName = longName;
    ASSERT_EQ(longName == 1 ? StringCchCopyW(Print().wcMemCardName, MAX_PATH, name)
                            : StringCchCopyW(Print().wcKurzName, 9, name),
              S_OK);
  }

  // The spool holds the framed card record, then the bytes; the record shown byte by byte.
  void ExpectCardFile(std::string_view record, const std::string& bytes) {
    // R frames the record as the test helper does. Only the spool's prefix is compared by hex
    // dump, and the rest must equal the file's bytes exactly.
    const std::string framed = R(record);
    EXPECT_EQ(xjtest::HexDump(uniDrv_.spool.substr(0, framed.size())), xjtest::HexDump(framed));
    // The size check comes first because substr throws std::out_of_range when its start lies past
    // the end of the spool.
    EXPECT_TRUE(uniDrv_.spool.size() >= framed.size() &&
                uniDrv_.spool.substr(framed.size()) == bytes)
        << uniDrv_.spool.size() << " bytes spooled";
  }

  std::string data_;
};

TEST_F(MemoryCardTest, TheCopyGoesToTheCardBehindItsRecord) {
  EXPECT_EQ(End(), S_OK);
  // The record is the card path, then '*', then the byte count, here 5000.
  ExpectCardFile("MA:\\ABC*5000", data_);
  // One write for the record and one for the content.
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
  // Both the staging file and the job's copy are removed, and nothing is traced.
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  EXPECT_FALSE(Exists(u"C:\\cards\\job.prn"));
  EXPECT_EQ(TraceLinesOf("memory_card_transfer.cpp"), std::vector<std::string>{});
}

TEST_F(MemoryCardTest, ACopyAskedForStays) {
  // With bKeepPrnFile set, the copy survives unchanged, but the staging file still goes.
  Print().bKeepPrnFile = 1;
  EXPECT_EQ(End(), S_OK);
  ExpectCardFile("MA:\\ABC*5000", data_);
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  EXPECT_EQ(Read(u"C:\\cards\\job.prn"), data_);
}

TEST_F(MemoryCardTest, TheLongNameGoesIntoTheStandardFolder) {
  Print().bMemCardLongName = 1;
  ASSERT_EQ(
      StringCchCopyW(Print().wcMemCardName, MAX_PATH, u"Quarterly report of the north-west region"),
      S_OK);
  EXPECT_EQ(End(), S_OK);
  // A long name goes under STANDARD with .prn appended and is not cut to eight characters.
  ExpectCardFile("MA:\\STANDARD\\Quarterly report of the north-west region.prn*5000", data_);
  EXPECT_FALSE(Exists(u"C:\\cards\\Quarterly report of the north-west region.prn"));
}

struct CardNameCase {
  const char* name;
  DWORD longName;
  // The short name for longName 0, the long name for longName 1.
  const char16_t* cardName;  // wcKurzName or wcMemCardName
  std::string record;        // without the framing
  // Staged in C:\cards and expected to be gone after End.
  std::u16string file;       // the staging file
};

class CardNameTest : public MemoryCardTest, public ::testing::WithParamInterface<CardNameCase> {};

// The name from the document never leaves the card folder, never ends the record early, and the
// card file is staged under it beside the copy.
TEST_P(CardNameTest, IsReducedToASafeName) {
  const CardNameCase& c = GetParam();
  // A staging file under any other name would not be there to delete, and the failed delete would
  // show in the trace check below.
  SetCardName(c.longName, c.cardName);
  // A staging file of another name would not be there to delete: the delete would be traced.
  EXPECT_EQ(End(), S_OK);
  ExpectCardFile(c.record, data_);
  EXPECT_FALSE(Exists(c.file));
  EXPECT_EQ(TraceLinesOf("memory_card_transfer.cpp"), std::vector<std::string>{});
}

// Worked traces. "AB.prnX" is cut at ".prn", giving AB. In "..\x:y" the first dot stays, while the
// second dot, the backslash and the colon each become '_', giving .__x_y. An empty short name
// becomes eight underscores. For a long name, '*', 0x17, 0x01 and '?' become '_'. Ω becomes '_' in
// the record, but the staging file keeps the wide character.
INSTANTIATE_TEST_SUITE_P(
    Names, CardNameTest,
    ::testing::Values(
        CardNameCase{.name = "ShortUpToPrn",
                     .longName = 0,
                     .cardName = u"AB.prnX",
                     .record = "MA:\\AB*5000",
                     .file = u"C:\\cards\\AB.prn"},
        CardNameCase{.name = "ShortWithDots",
                     .longName = 0,
                     .cardName = u"..\\x:y",
                     .record = "MA:\\.__x_y*5000",
                     .file = u"C:\\cards\\.__x_y.prn"},
        CardNameCase{.name = "ShortEmpty",
                     .longName = 0,
                     .cardName = u"",
                     .record = "MA:\\________*5000",
                     .file = u"C:\\cards\\________.prn"},
        CardNameCase{.name = "LongSeparators",
                     .longName = 1,
                     .cardName = u"a/b\\c:d",
                     .record = "MA:\\STANDARD\\a_b_c_d.prn*5000",
                     .file = u"C:\\cards\\a_b_c_d.prn"},
        // Separators go, and with them the way out; a dot behind a separator is an inner dot.
        CardNameCase{.name = "LongParentFolder",
                     .longName = 1,
                     .cardName = u"..\\..\\Windows\\win",
                     .record = "MA:\\STANDARD\\.__.__Windows_win.prn*5000",
                     .file = u"C:\\cards\\.__.__Windows_win.prn"},
        CardNameCase{.name = "LongRecordCharacters",
                     .longName = 1,
                     .cardName = u"a*5\x17"
                                 "b\x01?c",
                     .record = "MA:\\STANDARD\\a_5_b__c.prn*5000",
                     .file = u"C:\\cards\\a_5_b__c.prn"},
        CardNameCase{.name = "LongInnerDotStays",
                     .longName = 1,
                     .cardName = u"v1.2 label",
                     .record = "MA:\\STANDARD\\v1.2 label.prn*5000",
                     .file = u"C:\\cards\\v1.2 label.prn"},
        CardNameCase{.name = "LongWithoutAnsiForm",
                     .longName = 1,
                     .cardName = u"\u03a9mega",
                     .record = "MA:\\STANDARD\\_mega.prn*5000",
                     .file = u"C:\\cards\\\u03a9mega.prn"}),
    [](const auto& info) { return std::string(info.param.name); });

class CaretCardNameTest : public MemoryCardTest,
                          public ::testing::WithParamInterface<CardNameCase> {};

// Mended: where '_' ends the records, what a card name cannot hold becomes '#' (as in the job
// name), and so do the eight characters that stand for a job without a name.
TEST_P(CaretCardNameTest, TakesTheJobNamesStandIn) {
  const CardNameCase& c = GetParam();
  // With '_' as the record's closing byte, '#' takes its place everywhere an underscore would
  // stand: for characters the name cannot hold, for an underscore in the name itself, and in the
  // eight-character name for a job without one.
  Print().cSoh = '^';
  Print().cEtb = '_';
  SetCardName(c.longName, c.cardName);
  EXPECT_EQ(End(), S_OK);
  // The record is framed by the two bytes set above and followed directly by the content.
  const std::string framed = "^" + c.record + "_";
  EXPECT_EQ(xjtest::HexDump(uniDrv_.spool.substr(0, framed.size())), xjtest::HexDump(framed));
  EXPECT_EQ(uniDrv_.spool.substr(framed.size()), data_);
  EXPECT_FALSE(Exists(c.file));
  EXPECT_EQ(TraceLinesOf("memory_card_transfer.cpp"), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Names, CaretCardNameTest,
                         ::testing::Values(CardNameCase{"ShortEmpty", 0, u"", "MA:\\########*5000",
                                                        u"C:\\cards\\########.prn"},
                                           CardNameCase{"ShortWithUnderscore", 0, u"a_b",
                                                        "MA:\\a#b*5000", u"C:\\cards\\a#b.prn"},
                                           CardNameCase{"LongSeparators", 1, u"x:y_z",
                                                        "MA:\\STANDARD\\x#y#z.prn*5000",
                                                        u"C:\\cards\\x#y#z.prn"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file under the card file's name that the job did not write is neither replaced nor sent nor
// deleted; the job log says why.
TEST_F(MemoryCardTest, AFileItDidNotWriteIsLeftAlone) {
  // A file already at the staging name C:\cards\ABC.prn makes END_JOB send nothing and leave that
  // file as it found it, with a log line saying why.
  WriteFile(u"C:\\cards\\ABC.prn", "someone else's");
  OpenLog();
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Read(u"C:\\cards\\ABC.prn"), "someone else's");
  const std::string log = xjtest::ReadPlatformFile(xjtest::kJobLogPath);
  EXPECT_NE(log.find("Memory card: C:\\cards\\ABC.prn exists and is not overwritten\r\n"),
            std::string::npos)
      << log;
}

// Mended: a copy that lost a write is not sent to the card as if whole; the job log says so, the
// step fails, and the job's incomplete copy goes.
TEST_F(MemoryCardTest, ACopyThatLostAWriteIsNotTransferred) {
  OpenLog();
  // The copy is reopened read-only, so the next send through the job fails with E_ACCESSDENIED,
  // the copy loses a write and END_JOB returns the same error.
  CloseCopies();
  Files().hPrnFile = CreateFileW(u"C:\\cards\\job.prn", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(Files().hPrnFile, INVALID_HANDLE_VALUE);
  EXPECT_EQ(SendData(&devobj_, &uniDrv_, "XY", 2, FALSE, TRUE), E_ACCESSDENIED);
  EXPECT_EQ(End(), E_ACCESSDENIED);
  // Nothing is spooled, and both the incomplete copy and any staging file are removed.
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  EXPECT_FALSE(Exists(u"C:\\cards\\job.prn"));
  const std::string log = xjtest::ReadPlatformFile(xjtest::kJobLogPath);
  EXPECT_NE(log.find("Memory card: C:\\cards\\job.prn lost a write and is not transferred\r\n"),
            std::string::npos)
      << log;
}

// Mended: a copy the job did not create (a file that was there under the card file's name) is
// neither sent nor deleted.
TEST_F(MemoryCardTest, ACopyTheJobDidNotCreateIsLeftAlone) {
  CloseCopies();
  // With bPrnFileCreated 0, the copy is not the job's own. It is neither sent nor deleted, no
  // staging file is made, and End still returns S_OK.
  Files().bPrnFileCreated = 0;
  OpenLog();
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(Read(u"C:\\cards\\job.prn"), data_);
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  const std::string log = xjtest::ReadPlatformFile(xjtest::kJobLogPath);
  EXPECT_NE(
      log.find("Memory card: C:\\cards\\job.prn is not the job's copy and is not transferred\r\n"),
      std::string::npos)
      << log;
}

TEST_F(MemoryCardTest, AFailedRecordSkipsTheContentAndTheFilesGoAllTheSame) {
  // The first spool write, the record, fails. The content is never sent, so only one write is
  // attempted, yet both files are still removed and E_FAIL is the result.
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(End(), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 1u);
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  EXPECT_FALSE(Exists(u"C:\\cards\\job.prn"));
}

TEST_F(MemoryCardTest, AFailedContentSendIsTheResult) {
  // The second write, the content, fails, and its error becomes End's result after both writes
  // were attempted.
  uniDrv_.FailSpoolWrite(2, E_ACCESSDENIED, 100);
  EXPECT_EQ(End(), E_ACCESSDENIED);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
}

// The job's closing comment goes into the copy, not the spool, and so travels in the card file:
// the record announces it too.
TEST_F(MemoryCardTest, TheClosingCommentIsPartOfTheCardFile) {
  // With comment mode 1, the 26-byte closing line goes into the copy. Worked count: 5000 + 26 =
  // 5026, the figure the record announces.
  Interface().dwPrnFileComment = 1;
  Print().bKeepPrnFile = 1;
  const std::string comment = "\t// END_JOB 14:30:59,123\r\n";
  EXPECT_EQ(End(), S_OK);
  ExpectCardFile("MA:\\ABC*5026", data_ + comment);
  EXPECT_EQ(Read(u"C:\\cards\\job.prn"), data_ + comment);
}

TEST_F(MemoryCardTest, WithoutTheServiceInterfaceTheFilesAreRemoved) {
  // Without the service interface nothing can be sent, but the staging file and the copy are
  // removed all the same.
  EXPECT_EQ(End(nullptr), S_OK);
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  EXPECT_FALSE(Exists(u"C:\\cards\\job.prn"));
}

// Without a base name the job start names the copy after the card file: it is sent as it is, and
// deleted once.
TEST_F(MemoryCardTest, ACopyThatIsTheCardFileIsSentAndDeletedOnce) {
  // The copy and the staging file are the same path, C:\cards\ABC.prn. It is sent unchanged and
  // deleted once; a second delete would fail and be traced.
  CloseCopies();
  DeleteFileW(u"C:\\cards\\job.prn");
  ASSERT_EQ(StringCchCopyW(Files().wcPrnFileName, MAX_PATH, u"C:\\cards\\ABC"), S_OK);
  WriteCopy(data_, u"C:\\cards\\ABC.prn");
  EXPECT_EQ(End(), S_OK);
  ExpectCardFile("MA:\\ABC*5000", data_);
  EXPECT_FALSE(Exists(u"C:\\cards\\ABC.prn"));
  EXPECT_EQ(TraceLinesOf("memory_card_transfer.cpp"), std::vector<std::string>{});
}

TEST_F(MemoryCardTest, AMissingCopyIsTracedAndNothingIsSent) {
  // With the copy gone, CopyFile to the staging name and the later DeleteFile of the copy each
  // fail with error 2 (file not found). Both are traced in that order, and nothing reaches the
  // spool.
  CloseCopies();
  ASSERT_TRUE(DeleteFileW(u"C:\\cards\\job.prn"));
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  const std::vector<std::string> lines = TraceLinesOf("memory_card_transfer.cpp");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(
      lines[0],
      "ERROR UNI(memory_card_transfer.cpp):  TransferMemoryCard() CopyFile C:\\cards\\job.prn to "
      "C:\\cards\\ABC.prn Error = 2 ");
  EXPECT_EQ(
      lines[1],
      "ERROR UNI(memory_card_transfer.cpp):  TransferMemoryCard() DeleteFile C:\\cards\\job.prn Error = 2 ");
}

TEST_F(MemoryCardTest, AnEmptyCopyAnnouncesNoBytes) {
  CloseCopies();
  // An empty copy still gets its record, announcing 0 bytes, and no content follows it.
  WriteCopy("", u"C:\\cards\\job.prn");
  EXPECT_EQ(End(), S_OK);
  EXPECT_EQ(uniDrv_.spool, R("MA:\\ABC*0"));
}

}  // namespace
