// The start of a job: the job block it fills from the stored settings (interface record, framing,
// base name, GPD names, variable-field texts, document features, device options, memory card,
// palettes) and the job-start commands it sends, byte for byte, with their gates and comment lines.
#include "renderer/job/start_of_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "job_fixture.h"
#include "renderer/job/end_of_job.h"
#include "settings/models/doc_features.h"

namespace {

using xjtest::HexDump;
using xjtest::R;

constexpr char16_t kLogFolder[] = u"C:\\logs";
constexpr char16_t kBaseName[] = u"C:\\logs\\XJ Label";
constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";
// The moment every job of these tests starts: 3 March 2026, 09:05:07.
constexpr SYSTEMTIME kStartTime{.wYear = 2026,
                                .wMonth = 3,
                                .wDayOfWeek = 2,
                                .wDay = 3,
                                .wHour = 9,
                                .wMinute = 5,
                                .wSecond = 7,
                                .wMilliseconds = 0};

class StartJobTest : public xjtest::PrinterJobTest {
 protected:
  void SetUp() override {
    PrinterJobTest::SetUp();
    // Pinning the clock keeps the time and date records, the comment-line header and the
    // time-stamped file names the same in every run. It also means the tick count moves only by
    // the pauses the start takes.
    ASSERT_TRUE(xjsim::PinClock(&kStartTime));
    // Plenty of free room, so that no job drops its files for a full disk unless a test lowers it.
    // AFullDiskLeavesTheJobWithoutCopyAndLog lowers it to 1000 bytes.
    SetDiskFreeBytesForTesting(100'000'000'000ULL);
    // The log folder must exist before any job asks for files in it, because the job's log, copies
    // and trace are all expected there by name.
    ASSERT_TRUE(CreateDirectoryW(kLogFolder, nullptr));
    // sizeof of the array includes its terminating null, so the stored field holds exactly the
    // folder path and ends inside the field.
    std::memcpy(iface_.szLogFilePath, kLogFolder, sizeof(kLogFolder));
    // 4 is the default of this switch: CommandTest's DataMemoryDefault and DataMemoryAbove4 cases
    // send no FCGD record and wait no time.
    iface_.dwDataMemory = 4;  // the default: no data-memory record
    devmode_.dmOEMExtra = {2216, 0x4D444A58, 593};
    // The job parameters only read the job's name, so that the stream holds the start's own
    // records.
    devmode_.wTearOffset0 = 1;
  }
  void TearDown() override {
    // Clears the full-disk hook before the base fixture tears the simulated system down, so a test
    // that filled the disk cannot leave it full for the next test.
    SetDiskFullForTesting(false);
    PrinterJobTest::TearDown();
  }

  // Host path of a GPD in the model data folder. For example, Model("XJC600.GPD") is that folder,
  // a slash and the file name, which Prepare then installs with the driver.
  static std::string Model(const char* gpd) { return std::string(XJ_MODELS_DATA_DIR) + "/" + gpd; }

  // Installs the driver with the GPD file (a host path).
  void Prepare(const std::string& gpd) { InstallPrinter({gpd}); }

  // Stores the interface record (its first interfaceSize bytes) and the feature words, and starts
  // the job on a PDEV without a job block.
  HRESULT Run(size_t interfaceSize = sizeof(PRN_INTERFACE)) {
    // With a smaller interfaceSize only the record's first bytes are stored. That is how
    // InterfaceSizeTest stores the shorter records of older drivers, whose missing fields must
    // then read as the start's defaults.
    SetPrinterData("PrinterInterface", xjtest::BytesOf(iface_, interfaceSize));
    // The feature words are stored whole on every run; a test that sets no flag stores all zero
    // words, which turns off the feature-gated records such as the old-job abort.
    SetPrinterData("SuppFeatures", xjtest::BytesOf(features_));
    // StartJob refuses a PDEV that still holds a job block, as AnEarlierJobsBlockIsNotTakenOver
    // shows. The block the base fixture made is therefore released before each start.
    ReleaseJobBlock(&pdev_);
    // Ticks read just before the start. TicksWaited subtracts them, and with the clock pinned the
    // difference counts only the pauses, for example 1000 behind a data-memory record.
    ticksBefore_ = GetTickCount();
    return StartJob(&devobj_, &uniDrv_);
  }

  // Defaults are the monochrome model and the whole interface record. Tests that need stored
  // printer data beyond the interface record and feature words call Prepare and Run separately, so
  // they can store it in between.
  HRESULT Start(const char* model = "XJT400.GPD", size_t interfaceSize = sizeof(PRN_INTERFACE)) {
    Prepare(Model(model));
    return Run(interfaceSize);
  }

  // A spooled job of the printer with the document name, for the job parameters to read.
  void SpoolDocument(const char16_t* document) {
    // Only the document name is given. The job parameters' job name and the memory-card names are
    // both made from it through the job id below.
    DOC_INFO_1W info{const_cast<LPWSTR>(document), nullptr, nullptr};
    // StartDocPrinterW returns 0 on failure. The ASSERT stops the test there, because a zero job
    // id would leave the start without a document to read.
    pdev_.dwJobId = StartDocPrinterW(hPrinter_, 1, reinterpret_cast<LPBYTE>(&info));
    ASSERT_NE(pdev_.dwJobId, 0u);
  }

  // A colour printer's job that sends its data memory and, from the job parameters, the job name
  // of the document "Label.txt", but no device parameters.
  void PrepareJobWithItsName() {
    // Undoes SetUp's setting, so the job parameters send the job-name record FBE behind the
    // start's own records.
    devmode_.wTearOffset0 = 0;
    // 0x11 opens both groups these jobs need. CommandTest shows 0x10 alone drops the PC time and
    // 0x01 alone drops the data memory.
    iface_.dwDlgEnable = 0x11;
    iface_.dwSendParam = 1;  // no device parameters
    // Data memory 2 sends FCGD with value 2; on this colour model a one-second pause follows it in
    // the stream's timing.
    iface_.dwDataMemory = 2;
    // The job-name flag makes the job parameters send FBE with the document name cut at its
    // ending. For example, "Label.txt" gives "Label".
    features_.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_JOBNAME;
    Prepare(Model("XJC600.GPD"));
    SpoolDocument(u"Label.txt");
  }

  // Unsigned subtraction still gives the right count if the tick counter wrapped between the two
  // reads.
  DWORD TicksWaited() const { return GetTickCount() - ticksBefore_; }
  // Valid only after a successful start, because pOp is the job block StartJob allocates. After a
  // failed allocation pOp stays null and this would dereference it.
  BILDVERARBEITUNG& Image() { return *pdev_.pOp->pBildverarbeitung; }

  PRN_INTERFACE iface_{};
  SUPP_FEATURES features_{};
  DWORD ticksBefore_ = 0;
};

std::string Narrow(const char16_t* text) { return xjtest::Narrow(text); }

// The names of the files in a folder of the simulated system, sorted.
std::vector<std::string> FilesIn(const std::u16string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found{};
  // The "\*" pattern matches every entry of the folder, including the "." and ".." entries skipped
  // below.
  const HANDLE find = FindFirstFileW((folder + u"\\*").c_str(), &found);
  // A missing or unreadable folder gives an empty list instead of failing, so tests that expect no
  // files need not create anything.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = Narrow(found.cFileName);
    // The dot entries are not files of the job and would otherwise appear in every listing.
    if (name != "." && name != "..") names.push_back(name);
  } while (FindNextFileW(find, &found));
  FindClose(find);
  // Sorted so the comparison does not depend on the order the file system enumerates entries;
  // expected lists are sorted or written in order for the same reason.
  std::sort(names.begin(), names.end());
  return names;
}

// ---------------------------------------------------------------------------
// Framing characters

struct FramingCase {
  const char* name;
  // Framing choice stored in the interface record. 0 means SOH and ETB, 1 means '^' and '_'; other
  // values take the own characters, but only when the feature word allows them.
  DWORD sohEtb;
  // Interface feature word. INTERFACEFLAG_USERDEF_SOHETB must be set for own framing characters to
  // be used at all.
  DWORD interfaceFeatures;
  DWORD ownSoh;
  DWORD ownEtb;
  // The whole expected spool, which here is only the data transfer start record. Its first and
  // last bytes must also equal the job's cSoh and cEtb.
  std::string record;
};

class FramingTest : public StartJobTest, public ::testing::WithParamInterface<FramingCase> {};

// Checks framing in two places: in the bytes sent, and in the framing characters kept in the job
// block for every later record of the job.
TEST_P(FramingTest, FramesEveryRecordByTheInterfaceRecord) {
  const FramingCase& c = GetParam();
  iface_.dwSohEtb = c.sohEtb;
  iface_.dwOwnSoh = c.ownSoh;
  iface_.dwOwnEtb = c.ownEtb;
  features_.dwFeature[FEATURE_INTERFACE] = c.interfaceFeatures;
  EXPECT_EQ(Start(), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(c.record));
  EXPECT_EQ(Print().cSoh, c.record.front());
  EXPECT_EQ(Print().cEtb, c.record.back());
}

// Worked cases: 0 gives 0x01 and 0x17, and 1 gives '^' and '_' despite own characters being given.
// With the flag, 2 and even 7 take the own characters' low bytes, so 0x1234 gives 0x34 ('4') and
// 0x5678 gives 0x78 ('x'). Without the flag, 2 falls back to '^' and '_'.
INSTANTIATE_TEST_SUITE_P(
    SohEtb, FramingTest,
    ::testing::Values(FramingCase{.name = "SohAndEtb",
                                  .sohEtb = 0,
                                  .interfaceFeatures = INTERFACEFLAG_USERDEF_SOHETB,
                                  .ownSoh = '#',
                                  .ownEtb = '#',
                                  .record = "\x01"
                                            "FJDTS-r--------\x17"},
                      FramingCase{.name = "Caret",
                                  .sohEtb = 1,
                                  .interfaceFeatures = INTERFACEFLAG_USERDEF_SOHETB,
                                  .ownSoh = '#',
                                  .ownEtb = '#',
                                  .record = "^FJDTS-r--------_"},
                      FramingCase{.name = "Own",
                                  .sohEtb = 2,
                                  .interfaceFeatures = INTERFACEFLAG_USERDEF_SOHETB,
                                  .ownSoh = 0x02,
                                  .ownEtb = 0x03,
                                  .record = "\x02"
                                            "FJDTS-r--------\x03"},
                      FramingCase{.name = "OwnTakesTheLowBytes",
                                  .sohEtb = 7,
                                  .interfaceFeatures = INTERFACEFLAG_USERDEF_SOHETB,
                                  .ownSoh = 0x1234,
                                  .ownEtb = 0x5678,
                                  .record = "4FJDTS-r--------x"},
                      FramingCase{.name = "OwnWithoutUserdefSohEtb",
                                  .sohEtb = 2,
                                  .interfaceFeatures = 0,
                                  .ownSoh = 0x02,
                                  .ownEtb = 0x03,
                                  .record = "^FJDTS-r--------_"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Interface record

struct InterfaceSizeCase {
  const char* name;
  // Number of bytes of the interface record stored as printer data; the rest of the record is
  // absent for the start.
  size_t storedSize;
  // dwDlgEnable the job is expected to read back after the start.
  DWORD dlgEnable;
};

class InterfaceSizeTest : public StartJobTest,
                          public ::testing::WithParamInterface<InterfaceSizeCase> {};

// A record that ends before its group switches (older driver) has every group on.
TEST_P(InterfaceSizeTest, AnOlderRecordHasItsGroupsOn) {
  // The test stores 0x10 as the group switches, a PC-time switch of 1 and a preview word. Each
  // field then shows whether it lay inside the stored bytes.
  const InterfaceSizeCase& c = GetParam();
  iface_.dwDlgEnable = 0x10;
  iface_.dwPrinterTime = 1;
  iface_.wPreviewFile = 0x4242;  // behind 2212 bytes: not stored in the shorter records
  EXPECT_EQ(Start("XJT400.GPD", c.storedSize), S_OK);
  // Within the stored bytes the record's own 0x10 survives. A record that ends before the switches
  // gets 0x1111, every group on, rather than zeros, which would switch every group off.
  EXPECT_EQ(Interface().dwDlgEnable, c.dlgEnable);
  // A 2212-byte record ends exactly where the preview word starts, so the strict comparison keeps
  // only the whole record's value.
  EXPECT_EQ(Interface().wPreviewFile, c.storedSize > 2212 ? 0x4242 : 0);
  // The PC-time switch lies between byte 2200 and byte 2204. The 2200-byte record therefore reads
  // it as 0, while the two longer records keep the stored 1.
  EXPECT_EQ(Interface().dwPrinterTime, c.storedSize > 2204 ? 1u : 0u);
}

// The sizes are the whole record (2228), a record that ends right behind its group switches
// (2212), and one that ends before them (2200).
INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceSizeTest,
                         ::testing::Values(InterfaceSizeCase{"Whole", 2228, 0x10},
                                           InterfaceSizeCase{"WithItsSwitches", 2212, 0x10},
                                           InterfaceSizeCase{"BeforeItsSwitches", 2200, 0x1111}),
                         [](const auto& info) { return std::string(info.param.name); });

// With only 2200 bytes stored, the groups read as 0x1111, so data memory 1 goes out even though no
// switches were stored. The PC-time switch is cut off, so no time or date record precedes it.
TEST_F(StartJobTest, AnOlderRecordSendsItsDataMemory) {
  iface_.dwDataMemory = 1;
  EXPECT_EQ(Start("XJT400.GPD", 2200), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + R("FCGD--r1-------")));
}

// ---------------------------------------------------------------------------
// Files of the job

TEST_F(StartJobTest, AJobThatWantsNoFileHasNoBaseNameNoCopyAndNoCommentLines) {
  // With no log, copy, trace, backup or preview wish, the job gets no base name and opens neither
  // copy handle.
  EXPECT_EQ(Start(), S_OK);
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "");
  EXPECT_EQ(Files().hPrnFile, nullptr);
  EXPECT_EQ(Files().hPrnFile2, nullptr);
  // The spool then holds only the data transfer start under the default framing; no comment line
  // is written.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------")));
  // Nothing at all is created in the log folder.
  EXPECT_TRUE(FilesIn(kLogFolder).empty());
}

struct FileWishCase {
  const char* name;
  // Sets the one wish of the case in the interface record before the start.
  void (*wish)(PRN_INTERFACE&);
  // Sorted names the log folder must hold after the job's files are closed. Preview gets a base
  // name but leaves no file at the start.
  std::vector<std::string> files;
};

class FileWishTest : public StartJobTest, public ::testing::WithParamInterface<FileWishCase> {};

TEST_P(FileWishTest, AnyFileTheJobWantsGivesItsBaseName) {
  const FileWishCase& c = GetParam();
  // Changes only the copy of the record that Start stores; SetUp's defaults stay for every other
  // field.
  c.wish(iface_);
  EXPECT_EQ(Start(), S_OK);
  EXPECT_EQ(Narrow(Files().wcPrnFileName), Narrow(kBaseName));
  // The copies, the log and the trace are each closed by their own call. All three run whatever
  // the case wished, so the listing shows only what the start itself created.
  CloseCopies();
  Files().LogFile.Close();
  CloseDebugFile();
  EXPECT_EQ(FilesIn(kLogFolder), c.files);
}

INSTANTIATE_TEST_SUITE_P(
    Wishes, FileWishTest,
    ::testing::Values(
        FileWishCase{"Log", [](PRN_INTERFACE& i) { i.bLogFileEnable = 1; }, {"XJ Label.log"}},
        FileWishCase{"CopyWithoutComments",
                     [](PRN_INTERFACE& i) { i.dwPrnFileComment = 2; },
                     {"XJ Label.prn"}},
        FileWishCase{
            "JobTrace", [](PRN_INTERFACE& i) { i.dwDebugFile = 2; }, {"XJ Label-cc-dbg.txt"}},
        FileWishCase{"Backup", [](PRN_INTERFACE& i) { i.bEnableBackup = 1; }, {"XJ Label.prn"}},
        FileWishCase{"Preview", [](PRN_INTERFACE& i) { i.wPreviewFile = 1; }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartJobTest, AFullDiskLeavesTheJobWithoutCopyAndLog) {
  // The driver is installed while room is still plentiful, since installing copies the driver's
  // files onto the same simulated disk.
  Prepare(Model("XJT400.GPD"));  // before the disk fills: the driver's copies take room too
  // 1000 free bytes are too few for the job's files, so the start drops them instead of failing
  // the job.
  SetDiskFreeBytesForTesting(1000);
  iface_.bLogFileEnable = 1;
  iface_.dwPrnFileComment = 1;
  // The job still starts: a full disk costs only the files, not the print.
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "");
  // The log and comment switches are cleared in the job's own copy of the record. Later steps of
  // the job therefore do not try to write to the missing files.
  EXPECT_EQ(Interface().bLogFileEnable, 0u);
  EXPECT_EQ(Interface().dwPrnFileComment, 0u);
  // The spool carries the plain record without comment lines, because the comment switch was
  // cleared before any record was sent.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------")));
  EXPECT_TRUE(FilesIn(kLogFolder).empty());
}

// A folder whose old files cannot be removed takes the log and the commented copy from the job;
// its base name stays, and with it the job trace and the backup copy.
TEST_F(StartJobTest, AFolderThatKeepsItsOldFilesTakesOnlyTheLogAndTheCommentedCopy) {
  // A time stamp on the file names, and a limit of 10 log files. The old files below reach the
  // limit, so the start must make room by removing old ones.
  iface_.dwLogFileTimeStamp = 1;
  iface_.dwLogFilesCount = 10;
  std::vector<std::string> expected = {"XJ Label-03032026-090507-000-cc-dbg.txt",
                                       "XJ Label-03032026-090507-000.prn"};
  // Ten older time-stamped copies fill the limit. Each expected name is added so the final listing
  // proves none was removed.
  for (int i = 0; i < 10; ++i) {
    const std::string name = "XJ Label-01022026-120000-00" + std::to_string(i) + ".prn";
    const std::u16string path = std::u16string(kLogFolder) + u"\\" + xjsim::ToUtf16(name.c_str());
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    // Read-only makes the simulated system deny their deletion, which is how the cleanup fails in
    // this test.
    ASSERT_TRUE(
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));  // deleting it is denied
    expected.push_back(name);
  }
  // FilesIn sorts its names, so the expected list must be sorted the same way to compare equal.
  std::sort(expected.begin(), expected.end());
  iface_.bLogFileEnable = 1;
  iface_.dwPrnFileComment = 1;
  // Job trace and backup copy, which per the test's comment survive the failed cleanup together
  // with the base name.
  iface_.dwDebugFile = 2;
  iface_.bEnableBackup = 1;
  EXPECT_EQ(Start(), S_OK);
  // The stamped base name is the folder, the printer's name and the pinned clock as day, month,
  // year, then hour, minute, second and three millisecond digits.
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "C:\\logs\\XJ Label-03032026-090507-000");
  EXPECT_EQ(Interface().bLogFileEnable, 0u);
  // Log and commented copy are switched off in the job's record, just as on a full disk.
  EXPECT_EQ(Interface().dwPrnFileComment, 0u);
  CloseCopies();
  CloseDebugFile();
  // The ten read-only files remain, next to the trace and the backup copy made under the stamped
  // base name; no log file appears.
  EXPECT_EQ(FilesIn(kLogFolder), expected);
}

TEST_F(StartJobTest, TheJobTraceShowsBothDevmodes) {
  // Trace wish 2 writes the trace to the base name plus "-cc-dbg.txt", as in FileWishTest's
  // JobTrace case.
  iface_.dwDebugFile = 2;
  DEVMODEW publicDevmode{};
  // Only dmSize is set; the public DEVMODE must merely exist for the trace to dump it beside the
  // private one.
  publicDevmode.dmSize = sizeof(DEVMODEW);
  devobj_.pPublicDM = &publicDevmode;
  EXPECT_EQ(Start(), S_OK);
  CloseDebugFile();
  const std::string trace = xjtest::ReadPlatformFile(u"C:\\logs\\XJ Label-cc-dbg.txt");
  // The trace text is matched verbatim, including its German wording and the lone carriage return
  // ending each line.
  EXPECT_NE(
      trace.find(
          "UNI(job_tools.cpp):  DebugDevmode() DEVMODE-Struktur, generiert in der Funktion StartJob() \r"),
      std::string::npos);
  // The private DEVMODE's dump line appears in the same trace, so both DEVMODEs are written.
  EXPECT_NE(trace.find("\t PXJ_DEVMODE pXJ_Devmode \r"), std::string::npos);
}

TEST_F(StartJobTest, TheJobLogIsOpenedWithTheJobsDumps) {
  iface_.bLogFileEnable = 1;
  // The log wish alone opens "XJ Label.log" in the log folder under the unstamped base name.
  EXPECT_EQ(Start(), S_OK);
  // The log is closed before reading it, so everything the start wrote has reached the file.
  Files().LogFile.Close();
  const std::string log = xjtest::ReadPlatformFile(u"C:\\logs\\XJ Label.log");
  // rfind with position 0 only tests for a prefix: the log must begin with the command's marker
  // line.
  EXPECT_EQ(log.rfind("[CMDID_START_JOB]\r\n", 0), 0u);
  // Printer, driver and private DEVMODE dumps follow, each tagged with the command that wrote
  // them.
  EXPECT_NE(log.find("Printer Information[PRINTER_INFO_2] (CMDID_START_JOB)"), std::string::npos);
  EXPECT_NE(log.find("Driver Information[DRIVER_INFO_8] (CMDID_START_JOB)"), std::string::npos);
  EXPECT_NE(log.find("Private DEVMODE (CMDID_START_JOB)"), std::string::npos);
}

// With comment lines the header comes first, then the start time, and each record carries its
// comment in the same write; the copy file holds what the spool got.
TEST_F(StartJobTest, CommentLinesFollowTheirRecordsInOneWrite) {
  // Comment switch 1 writes comment lines into the spool and into the copy; 2, as in FileWishTest,
  // makes the copy without them.
  iface_.dwPrnFileComment = 1;
  // Groups and PC-time switch on, so the time and date records follow the data transfer start and
  // each carries its own comment.
  iface_.dwDlgEnable = 0x11;
  iface_.dwPrinterTime = 1;
  EXPECT_EQ(Start(), S_OK);
  // Expected tail: the start-time line, then each record followed by its comment. With the pinned
  // clock the time record reads 090507 and the date record reads day, month and two-digit year.
  const std::string tail = "\t// START_JOB 09:05:07,000\r\n" + R("FJDTS-r--------") +
                           "\t// Data transfer start \r\n" + R("FCIB--r090507--") +
                           "\t// PC time \r\n" + R("FCIA--r030326--") + "\t// PC date \r\n";
  const std::string& spool = uniDrv_.spool;
  // The header line with the print time must be the spool's very first bytes.
  EXPECT_EQ(spool.rfind("// printed at: 03.03.2026 09:05:07\r\n", 0), 0u);
  // The tail is cut from the spool's end, so the spool must be at least that long or substr would
  // throw.
  ASSERT_GE(spool.size(), tail.size());
  EXPECT_EQ(HexDump(spool.substr(spool.size() - tail.size())), HexDump(tail));
  // At least the header and the three records were written, so the index size - 3 below is valid.
  ASSERT_GE(uniDrv_.spoolWrites.size(), 4u);
  // The third-last write is the data transfer start with its comment in the same write. A comment
  // written on its own would be a separate entry here.
  EXPECT_EQ(HexDump(uniDrv_.spoolWrites[uniDrv_.spoolWrites.size() - 3]),
            HexDump(R("FJDTS-r--------") + "\t// Data transfer start \r\n"));
  CloseCopies();
  // The copy file holds exactly the spooled bytes, header and comments included.
  EXPECT_EQ(HexDump(xjtest::ReadPlatformFile(u"C:\\logs\\XJ Label.prn")), HexDump(spool));
}

// ---------------------------------------------------------------------------
// Job-start commands

struct CommandCase {
  const char* name;
  // Group switches. Cases show 0x01 carries the PC time, 0x10 the data memory, and 0x1100 drops
  // the old-job abort.
  DWORD dlgEnable;
  DWORD printerTime;
  // Data-memory switch. 0, 1 and 2 send that value and pause, 3 follows the cutter
  // (CutterMemoryTest), and 4 and above send nothing.
  DWORD dataMemory;
  // Interface feature word; INTERFACEFLAG_QUEUE_JOB must be set for the old-job abort.
  DWORD interfaceFeatures;
  // Set to 1, the device parameters are sent, and that also keeps the old job from being aborted.
  DWORD sendParam;
  // Queue-job switch; 1 keeps the printer's old job instead of aborting it.
  DWORD queueJob;
  std::string records;  // behind FJDTS
  // Ticks the start waits: 1000 behind any data-memory record on this model, 0 otherwise.
  DWORD waited;
};

class CommandTest : public StartJobTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandTest, AreSentByTheirGates) {
  const CommandCase& c = GetParam();
  iface_.dwDlgEnable = c.dlgEnable;
  iface_.dwPrinterTime = c.printerTime;
  iface_.dwDataMemory = c.dataMemory;
  iface_.dwSendParam = c.sendParam;
  iface_.dwQueueJob = c.queueJob;
  features_.dwFeature[FEATURE_INTERFACE] = c.interfaceFeatures;
  // The same monochrome model for every case, so only the switches change the output.
  EXPECT_EQ(Start(), S_OK);
  // Every case expects the data transfer start first; the gated records only ever follow it.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + c.records));
  // Equality, not a bound: the pinned clock makes the pause exact, so an extra or missing pause
  // fails the case.
  EXPECT_EQ(TicksWaited(), c.waited);
}

// The old-job abort is two RD records, values 0 and 2, which TheOldJobAbortIsOneWrite requires in
// a single write.
const std::string kOldJobAbort = R("RD----r0-------") + R("RD----r2-------");

// AllInOrder fixes the order when every gate is open: time, date, data memory, then the abort.
// Only its data memory adds the 1000-tick pause.
INSTANTIATE_TEST_SUITE_P(
    Gates, CommandTest,
    ::testing::Values(CommandCase{.name = "PcTime",
                                  .dlgEnable = 0x11,
                                  .printerTime = 1,
                                  .dataMemory = 4,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = R("FCIB--r090507--") + R("FCIA--r030326--"),
                                  .waited = 0},
                      CommandCase{.name = "PcTimeOff",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "PcTimeGroupOff",
                                  .dlgEnable = 0x10,
                                  .printerTime = 1,
                                  .dataMemory = 4,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "DataMemoryDefault",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "DataMemory0",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 0,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = R("FCGD--r0-------"),
                                  .waited = 1000},
                      CommandCase{.name = "DataMemory1",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 1,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = R("FCGD--r1-------"),
                                  .waited = 1000},
                      CommandCase{.name = "DataMemory2",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 2,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = R("FCGD--r2-------"),
                                  .waited = 1000},
                      CommandCase{.name = "DataMemoryGroupOff",
                                  .dlgEnable = 0x01,
                                  .printerTime = 0,
                                  .dataMemory = 1,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "DataMemoryAbove4",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 9,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "OldJobAbort",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = INTERFACEFLAG_QUEUE_JOB,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = kOldJobAbort,
                                  .waited = 0},
                      CommandCase{.name = "OldJobKeptByQueueJob",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = INTERFACEFLAG_QUEUE_JOB,
                                  .sendParam = 0,
                                  .queueJob = 1,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "OldJobKeptByTransmitParameter",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = INTERFACEFLAG_QUEUE_JOB,
                                  .sendParam = 1,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "OldJobKeptGroupOff",
                                  .dlgEnable = 0x1100,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = INTERFACEFLAG_QUEUE_JOB,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "OldJobNoQueueFeature",
                                  .dlgEnable = 0x11,
                                  .printerTime = 0,
                                  .dataMemory = 4,
                                  .interfaceFeatures = 0,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = "",
                                  .waited = 0},
                      CommandCase{.name = "AllInOrder",
                                  .dlgEnable = 0x11,
                                  .printerTime = 1,
                                  .dataMemory = 1,
                                  .interfaceFeatures = INTERFACEFLAG_QUEUE_JOB,
                                  .sendParam = 0,
                                  .queueJob = 0,
                                  .records = R("FCIB--r090507--") + R("FCIA--r030326--") +
                                             R("FCGD--r1-------") + kOldJobAbort,
                                  .waited = 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartJobTest, TheOldJobAbortIsOneWrite) {
  // Groups and queue feature only; PC time and data memory stay off, so exactly two writes are
  // expected.
  iface_.dwDlgEnable = 0x11;
  features_.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_QUEUE_JOB;
  EXPECT_EQ(Start(), S_OK);
  // The first write is the data transfer start; the second must carry both abort records.
  ASSERT_EQ(uniDrv_.spoolWrites.size(), 2u);
  EXPECT_EQ(HexDump(uniDrv_.spoolWrites[1]), HexDump(kOldJobAbort));
}

// A model that takes Unicode (the long card names) needs no pause behind the data memory.
TEST_F(StartJobTest, TheDataMemoryOfAUnicodeModelHasNoPause) {
  iface_.dwDlgEnable = 0x11;
  iface_.dwDataMemory = 1;
  // The Unicode model sends the data-memory record like the others, but the zero ticks show it
  // skips the one-second pause.
  EXPECT_EQ(Start("XJT400U.GPD"), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + R("FCGD--r1-------")));
  EXPECT_EQ(TicksWaited(), 0u);
}

struct CutterMemoryCase {
  const char* name;
  // Cutter feature word; without CUTTERFLAG_MODE the cutter mode is ignored.
  DWORD cutterFeature;
  // Cutter mode stored in the job's DEVMODE.
  DWORD cutterMode;
  // The single FCGD record data memory 3 must produce behind the data transfer start.
  std::string record;
};

class CutterMemoryTest : public StartJobTest,
                         public ::testing::WithParamInterface<CutterMemoryCase> {};

// Decision: "DataMemory" 3 sends the value the cutter asks for.
TEST_P(CutterMemoryTest, DataMemory3FollowsTheCutter) {
  const CutterMemoryCase& c = GetParam();
  iface_.dwDlgEnable = 0x11;
  // Data memory 3 takes its value from the cutter, not from the switch itself.
  iface_.dwDataMemory = 3;
  features_.dwFeature[FEATURE_CUTTER] = c.cutterFeature;
  devmode_.cutter_dwMode = c.cutterMode;
  EXPECT_EQ(Start(), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + c.record));
  // Whatever value the cutter picks, the record still gets the full one-second pause on this
  // model.
  EXPECT_EQ(TicksWaited(), 1000u);
}

// Worked cases: no cutter feature gives 0 even with mode 2, mode 3 (below 4) gives 2, and mode 4
// gives 1.
INSTANTIATE_TEST_SUITE_P(Cutters, CutterMemoryTest,
                         ::testing::Values(CutterMemoryCase{.name = "NoCutter",
                                                            .cutterFeature = 0,
                                                            .cutterMode = 2,
                                                            .record = R("FCGD--r0-------")},
                                           CutterMemoryCase{.name = "ModeBelow4",
                                                            .cutterFeature = CUTTERFLAG_MODE,
                                                            .cutterMode = 3,
                                                            .record = R("FCGD--r2-------")},
                                           CutterMemoryCase{.name = "Mode4",
                                                            .cutterFeature = CUTTERFLAG_MODE,
                                                            .cutterMode = 4,
                                                            .record = R("FCGD--r1-------")}),
                         [](const auto& info) { return std::string(info.param.name); });

// The job parameters follow the start's records and come before the print-head mode.
TEST_F(StartJobTest, TheJobParametersFollowAndThePrintHeadModeEnds) {
  // Colour model, data memory 2, no device parameters, and a spooled document "Label.txt".
  PrepareJobWithItsName();
  EXPECT_EQ(Run(), S_OK);
  // Order is the data transfer start, the data memory, the job name from the job parameters, and
  // finally the colour printer's print-head mode.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + R("FCGD--r2-------") +
                                            R("FBE---rLabel") + R("FCDL--r1-------")));
}

// Mended: whichever of the start's writes fails, START_JOB fails, though the records behind it
// still go out: the data transfer start, the PC time and date, the data memory, the job name of
// the job parameters and the print-head mode.
class FailedStartWriteTest : public StartJobTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(FailedStartWriteTest, FailsTheStart) {
  // The PC time is added so that all six of the start's writes occur; Range(1u, 7u) fails each one
  // in turn.
  iface_.dwPrinterTime = 1;
  PrepareJobWithItsName();
  // FailSpoolWrite makes the write with the given 1-based number fail with E_FAIL.
  uniDrv_.FailSpoolWrite(GetParam(), E_FAIL);
  // Any one failed write makes the whole start return the failure.
  EXPECT_EQ(Run(), E_FAIL);
  const std::vector<std::string> records = {R("FJDTS-r--------"), R("FCIB--r090507--"),
                                            R("FCIA--r030326--"), R("FCGD--r2-------"),
                                            R("FBE---rLabel"),    R("FCDL--r1-------")};
  // All six writes are still attempted: a failure does not stop the records behind it.
  ASSERT_EQ(uniDrv_.spoolWrites.size(), records.size());
  for (size_t i = 0; i < records.size(); ++i) {
    // The failed write is recorded as empty and every other write keeps its record. For example,
    // with write 3 failing, entry 2 is empty and entries 3 to 5 still hold the data memory, job
    // name and head mode.
    EXPECT_EQ(HexDump(uniDrv_.spoolWrites[i]), HexDump(i + 1 == GetParam() ? "" : records[i]));
  }
}

// Range's end is exclusive, so the cases are writes 1 to 6, named Write1 to Write6.
INSTANTIATE_TEST_SUITE_P(Writes, FailedStartWriteTest, ::testing::Range(1u, 7u),
                         [](const auto& info) { return "Write" + std::to_string(info.param); });

// Mended: a stored interface record need not end its texts. Each path that fills its whole field
// is cut to 259 characters, so that it no longer runs on into the fields behind it when it is used
// (the prefix and suffix file's path is opened as it stands).
TEST_F(StartJobTest, TheTextsOfTheStoredRecordEndInTheirFields) {
  // Each of the three paths fills all MAX_PATH characters with no terminating null.
  for (WCHAR* text : {iface_.szPreSufFilePath, iface_.szExternalFilePath, iface_.szBackupFilePath})
    std::fill_n(text, MAX_PATH, u'x');
  // The start must cope with unterminated fields and still succeed.
  EXPECT_EQ(Start(), S_OK);
  const PRN_INTERFACE& iface = Interface();
  for (LPCWSTR text : {iface.szPreSufFilePath, iface.szExternalFilePath, iface.szBackupFilePath})
    EXPECT_EQ(Narrow(text), std::string(MAX_PATH - 1, 'x'));
  // The log folder path behind them keeps its own text, so no cut path ran into it.
  EXPECT_EQ(Narrow(iface.szLogFilePath), "C:\\logs");
}

// Mended: a printer name of 128 characters or more is cut only in the job's copy of it; its stored
// values are looked up under the whole name, where they are kept.
TEST_F(StartJobTest, ALongPrinterNameFindsItsOwnSettings) {
  // 140 characters: the first 9 plus 131 fillers, well past the 127 characters the job's short
  // copy keeps.
  const std::string name = "XJ Label " + std::string(131, 'n');  // 140 characters
  // Installed under the full name, so the printer data below is stored under it.
  InstallPrinter({Model("XJT400.GPD")}, name);
  // The per-user copy of the record is stored with caret framing, so the output shows which copy
  // the start read.
  iface_.dwSohEtb = 1;  // the user's copy frames with '^' and '_', the printer data with SOH, ETB
  // The per-user key is the driver's key followed by the whole printer name; the start must find
  // this value under the uncut name.
  ASSERT_EQ(xjsim::WriteRegistryValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\" + name,
                                      {"PrinterInterface", REG_BINARY, xjtest::BytesOf(iface_)}),
            ERROR_SUCCESS);
  // The printer data copy asks for SOH and ETB instead, so the two copies can be told apart.
  iface_.dwSohEtb = 0;
  ASSERT_EQ(
      xjsim::WritePrinterDataValue(name, {"PrinterInterface", REG_BINARY, xjtest::BytesOf(iface_)}),
      ERROR_SUCCESS);
  // This test calls StartJob itself, since Start would install the printer again under the default
  // name.
  ReleaseJobBlock(&pdev_);
  EXPECT_EQ(StartJob(&devobj_, &uniDrv_), S_OK);
  // Caret framing shows the per-user copy was read, and read in preference to the printer data.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump("^FJDTS-r--------_"));
  EXPECT_EQ(Narrow(Files().szFullPrinterName), name);
  // Only szPrinterName is cut, to its first 127 characters.
  EXPECT_EQ(Narrow(Files().szPrinterName), name.substr(0, 127));
  // The registry key keeps the full name, matching where the value was stored.
  EXPECT_EQ(Narrow(Files().szRegKey), "SOFTWARE\\Pell Quorvant GmbH\\Driver\\" + name);
}

// ---------------------------------------------------------------------------
// Print-head mode and palettes

struct HeadModeCase {
  const char* name;
  // Ribbon number stored in the job's DEVMODE as wFarbband.
  WORD ribbon;
  // The print-head-mode record expected behind the data transfer start.
  std::string record;
};

class HeadModeTest : public StartJobTest, public ::testing::WithParamInterface<HeadModeCase> {};

TEST_P(HeadModeTest, FollowsTheRibbonOfAColourPrinter) {
  devmode_.wFarbband = GetParam().ribbon;
  // The colour model is the only model here that sends the print-head mode.
  EXPECT_EQ(Start("XJC600.GPD"), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + GetParam().record));
}

// Worked cases: no ribbon gives 1, ribbons 1 and 6 give 0, ribbon 7 gives 2, and an unknown 8
// falls back to 1, the same as none.
INSTANTIATE_TEST_SUITE_P(Ribbons, HeadModeTest,
                         ::testing::Values(HeadModeCase{"None", 0, R("FCDL--r1-------")},
                                           HeadModeCase{"First", 1, R("FCDL--r0-------")},
                                           HeadModeCase{"OwnColour", 6, R("FCDL--r0-------")},
                                           HeadModeCase{"Seventh", 7, R("FCDL--r2-------")},
                                           HeadModeCase{"Unknown", 8, R("FCDL--r1-------")}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartJobTest, AMonochromePrinterHasNoPrintHeadMode) {
  // Even ribbon 7, which gives 2 on the colour model, adds nothing on a monochrome model.
  devmode_.wFarbband = 7;
  EXPECT_EQ(Start("XJT400.GPD"), S_OK);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------")));
}

// Without a private DEVMODE the job takes no document features from its model: a colour model
// with the quality path sends no print-head mode and keeps the raster-line buffer.
TEST_F(StartJobTest, WithoutAPrivateDevmodeTheModelsFeaturesAreNotTaken) {
  // The job then has no private DEVMODE at all.
  devobj_.pOEMDM = nullptr;
  EXPECT_EQ(Start("XJC600.GPD"), S_OK);
  // No document features are taken from the model, so colour and quality stay off.
  EXPECT_EQ(Print().dwDocFeatures, 0u);
  // The raster-line buffer stays, as on a model without the quality path (see QualityPathTest's
  // Off case).
  EXPECT_NE(pdev_.pOp->pGraphBuf, nullptr);
  EXPECT_EQ(Image().bFarbdrucker, 0u);
  EXPECT_EQ(uniDrv_.spool.rfind(R("FJDTS-r--------"), 0), 0u);
  // No FCDL anywhere in the spool, because the job is not treated as a colour printer's.
  EXPECT_EQ(uniDrv_.spool.find("FCDL"), std::string::npos);
}

struct Entry {
  // Selects one of the three palette arrays, in the order Differences lists them.
  int palette;  // 0 grey, 1 250 greys, 2 six colours
  // Entry number within the chosen palette.
  size_t index;
  BYTE blue;
  BYTE green;
  BYTE red;
};

std::vector<std::string> Differences(const BILDVERARBEITUNG& image,
                                     const std::vector<Entry>& entries) {
  std::vector<std::string> differences;
  const RGBQUAD* palettes[] = {image.prgbq, image.prgbq250Grey, image.prgbq6Colors};
  for (const Entry& e : entries) {
    // Indexes the palette chosen by the entry. The palettes must be allocated, which the quality
    // path does; on the other path they hold zeros, as QualityPathTest's Off case shows.
    const RGBQUAD& q = palettes[e.palette][e.index];
    // The reserved byte must be 0 as well, though it is not listed in the report.
    if (q.rgbBlue != e.blue || q.rgbGreen != e.green || q.rgbRed != e.red || q.rgbReserved != 0) {
      // Each mismatch is reported as palette[index] = blue,green,red, so a failed test names the
      // exact entries. An empty result means all entries matched.
      differences.push_back(std::to_string(e.palette) + "[" + std::to_string(e.index) +
                            "] = " + std::to_string(q.rgbBlue) + "," + std::to_string(q.rgbGreen) +
                            "," + std::to_string(q.rgbRed));
    }
  }
  return differences;
}

// Entries (blue, green, red) of the three palettes but entry 8 of the two colour palettes.
const std::vector<Entry> kPaletteEntries = {
    {.palette = 0, .index = 0, .blue = 0, .green = 0, .red = 0},
    {.palette = 0, .index = 1, .blue = 1, .green = 1, .red = 1},
    {.palette = 0, .index = 128, .blue = 128, .green = 128, .red = 128},
    {.palette = 0, .index = 255, .blue = 255, .green = 255, .red = 255},
    {.palette = 1, .index = 0, .blue = 253, .green = 253, .red = 253},
    {.palette = 1, .index = 1, .blue = 0, .green = 0, .red = 0},
    {.palette = 1, .index = 2, .blue = 54, .green = 65, .red = 239},
    {.palette = 1, .index = 3, .blue = 0, .green = 242, .red = 255},
    {.palette = 1, .index = 4, .blue = 90, .green = 178, .red = 0},
    {.palette = 1, .index = 5, .blue = 219, .green = 159, .red = 0},
    {.palette = 1, .index = 6, .blue = 40, .green = 148, .red = 247},
    {.palette = 1, .index = 7, .blue = 0, .green = 0, .red = 0},
    {.palette = 1, .index = 9, .blue = 1, .green = 1, .red = 1},
    {.palette = 1, .index = 100, .blue = 92, .green = 92, .red = 92},
    {.palette = 1, .index = 254, .blue = 246, .green = 246, .red = 246},
    {.palette = 1, .index = 255, .blue = 255, .green = 255, .red = 255},
    {.palette = 2, .index = 0, .blue = 0, .green = 0, .red = 0},
    {.palette = 2, .index = 1, .blue = 0, .green = 0, .red = 0},
    {.palette = 2, .index = 2, .blue = 54, .green = 65, .red = 239},
    {.palette = 2, .index = 3, .blue = 0, .green = 242, .red = 255},
    {.palette = 2, .index = 4, .blue = 90, .green = 178, .red = 0},
    {.palette = 2, .index = 5, .blue = 219, .green = 159, .red = 0},
    {.palette = 2, .index = 6, .blue = 40, .green = 148, .red = 247},
    {.palette = 2, .index = 7, .blue = 0, .green = 0, .red = 0},
    {.palette = 2, .index = 9, .blue = 253, .green = 253, .red = 253},
    {.palette = 2, .index = 254, .blue = 253, .green = 253, .red = 253},
    {.palette = 2, .index = 255, .blue = 255, .green = 255, .red = 255},
};

// The own ribbon colour goes into the job's palettes only: the next job has light grey again.
TEST_F(StartJobTest, TheOwnRibbonColourIsEntry8OfThisJobsColourPalettes) {
  devmode_.wFarbband = 6;
  // The stored colour is read as 0x00BBGGRR, so each byte lands in its own channel of the palette
  // entry.
  devmode_.dwRGBColorOwn1 = 0x00112233;  // red 0x33, green 0x22, blue 0x11
  EXPECT_EQ(Start("XJC600.GPD"), S_OK);
  // All the listed entries keep their fixed values; only entry 8 changes.
  EXPECT_EQ(Differences(Image(), kPaletteEntries), std::vector<std::string>{});
  EXPECT_EQ(
      Differences(Image(), {{.palette = 1, .index = 8, .blue = 0x11, .green = 0x22, .red = 0x33},
                            {.palette = 2, .index = 8, .blue = 0x11, .green = 0x22, .red = 0x33}}),
      std::vector<std::string>{});

  // A second job on the same PDEV. Its block must be released first, or StartJob would refuse it.
  ReleaseJobBlock(&pdev_);
  // Ribbon 3 is not the own colour, so the own colour set earlier must not carry over.
  devmode_.wFarbband = 3;
  EXPECT_EQ(StartJob(&devobj_, &uniDrv_), S_OK);
  EXPECT_EQ(Differences(Image(), kPaletteEntries), std::vector<std::string>{});
  EXPECT_EQ(
      Differences(Image(), {{.palette = 1, .index = 8, .blue = 245, .green = 245, .red = 245},
                            {.palette = 2, .index = 8, .blue = 245, .green = 245, .red = 245}}),
      std::vector<std::string>{});
}

struct QualityCase {
  const char* name;
  const char* gpd;
  // Print mode stored as wDruckmodus.
  WORD druckmodus;
  // Graphics filter stored as wGrafikFilter.
  WORD grafikFilter;
  // Whether the job keeps the raster-line buffer instead of the quality path.
  bool graphBuf;
  // Whether the grey palette is filled, checked through entry 255, which is white (255).
  bool greyPalette;
  // Whether both colour palettes are filled, checked through their first entries: 253 in the
  // 250-grey palette and red 239 at entry 2 of the six-colour one.
  bool colourPalettes;
};

class QualityPathTest : public StartJobTest, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityPathTest, TakesTheLineBufferOrThePalettes) {
  const QualityCase& c = GetParam();
  devmode_.wDruckmodus = c.druckmodus;
  devmode_.wGrafikFilter = c.grafikFilter;
  EXPECT_EQ(Start(c.gpd), S_OK);
  EXPECT_EQ(pdev_.pOp->pGraphBuf != nullptr, c.graphBuf);
  EXPECT_EQ(Image().prgbq[255].rgbRed, c.greyPalette ? 255 : 0);
  EXPECT_EQ(Image().prgbq250Grey[0].rgbRed, c.colourPalettes ? 253 : 0);
  EXPECT_EQ(Image().prgbq6Colors[2].rgbRed, c.colourPalettes ? 239 : 0);
  // On both paths no image buffer is allocated at the start.
  EXPECT_EQ(Image().pBufStart, nullptr);
  // The job's buffer heap is the process heap on both paths.
  EXPECT_EQ(pdev_.pOp->hBufferHeap, GetProcessHeap());
}

// Worked cases: the monochrome model with mode 1 keeps the line buffer. The colour model always
// takes every palette. The Unicode model takes the grey palette in mode 0 and with filter 2, and
// adds the colour palettes only with mode 1 and filter 1.
INSTANTIATE_TEST_SUITE_P(Models, QualityPathTest,
                         ::testing::Values(QualityCase{.name = "Off",
                                                       .gpd = "XJT400.GPD",
                                                       .druckmodus = 1,
                                                       .grafikFilter = 0,
                                                       .graphBuf = true,
                                                       .greyPalette = false,
                                                       .colourPalettes = false},
                                           QualityCase{.name = "Colour",
                                                       .gpd = "XJC600.GPD",
                                                       .druckmodus = 0,
                                                       .grafikFilter = 5,
                                                       .graphBuf = false,
                                                       .greyPalette = true,
                                                       .colourPalettes = true},
                                           QualityCase{.name = "MonochromeGrey",
                                                       .gpd = "XJT400U.GPD",
                                                       .druckmodus = 0,
                                                       .grafikFilter = 0,
                                                       .graphBuf = false,
                                                       .greyPalette = true,
                                                       .colourPalettes = false},
                                           QualityCase{.name = "MonochromePhoto",
                                                       .gpd = "XJT400U.GPD",
                                                       .druckmodus = 1,
                                                       .grafikFilter = 1,
                                                       .graphBuf = false,
                                                       .greyPalette = true,
                                                       .colourPalettes = true},
                                           QualityCase{.name = "MonochromeFilter2",
                                                       .gpd = "XJT400U.GPD",
                                                       .druckmodus = 1,
                                                       .grafikFilter = 2,
                                                       .graphBuf = false,
                                                       .greyPalette = true,
                                                       .colourPalettes = false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColourModeCase {
  const char* name;
  const char* gpd;
  // Forced-colour switch of the private DEVMODE.
  WORD forceColor;
  WORD druckmodus;
  // Whether the job gets the public DEVMODE, whose dmColor is set to 1.
  bool publicDevmode;
  // dmColor the image block must end with. In the DEVMODE convention 1 is monochrome and 2 is
  // colour.
  SHORT expected;
  // Whether the image block marks a colour printer; this follows only the model.
  DWORD farbdrucker;
};

class ColourModeTest : public StartJobTest, public ::testing::WithParamInterface<ColourModeCase> {};

TEST_P(ColourModeTest, ComesFromTheModelAndTheDevmodes) {
  const ColourModeCase& c = GetParam();
  DEVMODEW publicDevmode{};
  publicDevmode.dmSize = sizeof(DEVMODEW);
  // The document asks for monochrome, so any 2 in the result comes from the model or the private
  // DEVMODE.
  publicDevmode.dmColor = 1;
  if (c.publicDevmode) devobj_.pPublicDM = &publicDevmode;
  devmode_.wForceColor = c.forceColor;
  devmode_.wDruckmodus = c.druckmodus;
  EXPECT_EQ(Start(c.gpd), S_OK);
  EXPECT_EQ(Image().dmColor, c.expected);
  EXPECT_EQ(Image().bFarbdrucker, c.farbdrucker);
}

// Worked cases: on the colour model the document's 1 holds unless colour is forced or there is no
// public DEVMODE, and both of those give 2. On the monochrome model mode 1 gives 2 as well, but
// bFarbdrucker stays 0.
INSTANTIATE_TEST_SUITE_P(Jobs, ColourModeTest,
                         ::testing::Values(ColourModeCase{.name = "DocumentsColour",
                                                          .gpd = "XJC600.GPD",
                                                          .forceColor = 0,
                                                          .druckmodus = 0,
                                                          .publicDevmode = true,
                                                          .expected = 1,
                                                          .farbdrucker = 1},
                                           ColourModeCase{.name = "ForcedColour",
                                                          .gpd = "XJC600.GPD",
                                                          .forceColor = 1,
                                                          .druckmodus = 0,
                                                          .publicDevmode = true,
                                                          .expected = 2,
                                                          .farbdrucker = 1},
                                           ColourModeCase{.name = "NoPublicDevmode",
                                                          .gpd = "XJC600.GPD",
                                                          .forceColor = 0,
                                                          .druckmodus = 0,
                                                          .publicDevmode = false,
                                                          .expected = 2,
                                                          .farbdrucker = 1},
                                           ColourModeCase{.name = "MonochromeMode0",
                                                          .gpd = "XJT400.GPD",
                                                          .forceColor = 0,
                                                          .druckmodus = 0,
                                                          .publicDevmode = true,
                                                          .expected = 1,
                                                          .farbdrucker = 0},
                                           ColourModeCase{.name = "MonochromeMode1",
                                                          .gpd = "XJT400.GPD",
                                                          .forceColor = 0,
                                                          .druckmodus = 1,
                                                          .publicDevmode = true,
                                                          .expected = 2,
                                                          .farbdrucker = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// DEVMODE, GPD names and device options

TEST_F(StartJobTest, VariableFieldTextsAreCutAndCompleted) {
  // 70 characters, longer than the 61 that fill the field.
  const std::u16string seventy(70, u'x');
  // The copy fills the time field exactly, with no null in it.
  std::memcpy(devmode_.szTimeString, seventy.c_str(),
              61 * sizeof(char16_t));  // no null in the field
  // sizeof of the literal includes its null, so "Own" is properly ended.
  std::memcpy(devmode_.szDateString, u"Own", sizeof(u"Own"));
  EXPECT_EQ(Start(), S_OK);
  // The unterminated text is cut to 60 characters, keeping the field's last place for the null.
  EXPECT_EQ(Narrow(devmode_.szTimeString), std::string(60, 'x'));
  // A text that is already ended is kept unchanged.
  EXPECT_EQ(Narrow(devmode_.szDateString), "Own");
  // Fields left empty by the test are completed with defaults, each checked verbatim.
  EXPECT_EQ(Narrow(devmode_.szNumString), "=CN(0;0;4;+1;1)0000");
  EXPECT_EQ(Narrow(devmode_.szExtNumString), "=CC(+1;2;0;0;1;999)050");
  EXPECT_EQ(Narrow(devmode_.szUserString), "=UG(5;0;0;0;0;\"Artikel-Nr. ?\")<00000>");
  EXPECT_EQ(Narrow(devmode_.szLinkString), "=SC(1;\" \";2;)");
  // The two auxiliary texts default to a single space.
  EXPECT_EQ(Narrow(devmode_.szAux1String), " ");
  EXPECT_EQ(Narrow(devmode_.szAux2String), " ");
}

TEST_F(StartJobTest, TheStoredDevmodeReplacesTheJobsDevmode) {
  // Starts from the fixture's DEVMODE, so the stored copy differs only in the two fields set
  // below.
  XJ_DEVMODE stored = devmode_;
  stored.wFarbband = 7;
  // The job-print flag, which the job shows as bMultiPage 1.
  stored.dwFlags = PDMFLAG_JOBDRUCK;
  Prepare(Model("XJC600.GPD"));
  // Stored after Prepare, so the installation cannot replace it, and before Run starts the job.
  SetPrinterData("PrivateDevmode", xjtest::BytesOf(stored));
  EXPECT_EQ(Run(), S_OK);
  // The job's DEVMODE now holds the stored ribbon.
  EXPECT_EQ(devmode_.wFarbband, 7);
  EXPECT_EQ(Print().bMultiPage, 1u);
  // Ribbon 7 on the colour model gives print-head mode 2, proving the stored copy is the one that
  // was used.
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------") + R("FCDL--r2-------")));
}

struct GpdNameCase {
  const char* name;
  // The data file is copied under this name, and the driver folder then holds it by this name.
  const char* file;  // the GPD's name in the driver folder
  // Full path minus the ending; the ending is cut only if it is ".GPD".
  std::u16string withoutEnding;
  std::u16string folder;
  std::u16string nameWithEnding;
  // File name minus the ending, which is the same cut as for the full path.
  std::u16string modelName;
};

class GpdNameTest : public StartJobTest, public ::testing::WithParamInterface<GpdNameCase> {};

TEST_P(GpdNameTest, AreCutFromTheDriversDataFile) {
  const GpdNameCase& c = GetParam();
  // A fresh folder, so the file can carry the case's spelling of its ending.
  const std::string folder = xjtest::MakeTempDir("gpd");
  // The monochrome model's data under the case's file name; only the name matters to the test.
  std::filesystem::copy_file(std::string(XJ_MODELS_DATA_DIR) + "/XJT400.GPD",
                             folder + "/" + c.file);
  Prepare(folder + "/" + c.file);
  EXPECT_EQ(Run(), S_OK);
  // The full path lies in the driver folder, not in the host folder the file came from.
  EXPECT_EQ(Narrow(Files().wcGPD_DateiKomplett), Narrow(kDriverFolder) + "\\" + c.file);
  EXPECT_EQ(Narrow(Files().wcGPD_OhneDateiendung), xjtest::Narrow(c.withoutEnding));
  EXPECT_EQ(Narrow(Files().wcGPD_NurPfad), xjtest::Narrow(c.folder));
  EXPECT_EQ(Narrow(Files().wcGPD_NurDateiMitEndung), xjtest::Narrow(c.nameWithEnding));
  EXPECT_EQ(Narrow(Files().wcGPD_NurName), xjtest::Narrow(c.modelName));
}

INSTANTIATE_TEST_SUITE_P(
    Files, GpdNameTest,
    ::testing::Values(GpdNameCase{.name = "UpperCase",
                                  .file = "XJT400.GPD",
                                  .withoutEnding = std::u16string(kDriverFolder) + u"\\XJT400",
                                  .folder = kDriverFolder,
                                  .nameWithEnding = u"XJT400.GPD",
                                  .modelName = u"XJT400"},
                      // The ending is cut only as ".GPD": a lower-case one stays in the model name.
                      GpdNameCase{.name = "LowerCase",
                                  .file = "XJT400.gpd",
                                  .withoutEnding = std::u16string(kDriverFolder) + u"\\XJT400.gpd",
                                  .folder = kDriverFolder,
                                  .nameWithEnding = u"XJT400.gpd",
                                  .modelName = u"XJT400.gpd"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartJobTest, TheJobBlockIsSetUpForTheTextPath) {
  devmode_.wTTFverwenden = 0;
  EXPECT_EQ(Start("XJC600.GPD"), S_OK);
  const OEM_OP& op = *pdev_.pOp;
  // The job starts with a single copy.
  EXPECT_EQ(Print().dwCopies, 1u);
  // Both the colour and the quality features are taken from the colour model.
  EXPECT_EQ(Print().dwDocFeatures & (DOC_FEATURE_COLORPRINT | DOC_FEATURE_QUALITY),
            DOC_FEATURE_COLORPRINT | DOC_FEATURE_QUALITY);
  // The job's features are written back into the DEVMODE's fixed data.
  EXPECT_EQ(devmode_.FixedData.dwDocFeatures, Print().dwDocFeatures);
  EXPECT_EQ(devmode_.FixedData.bQuality, 1u);
  // Unicode fonts and the internal TrueType fonts are on for this model, although the DEVMODE
  // asked for no TrueType.
  EXPECT_EQ(Settings().bUnicodeFonts, 1u);
  EXPECT_EQ(Settings().bUseInternalTTF, 1u);
  EXPECT_EQ(Settings().dwScanCounter, 1u);
  // The vector fonts span the numbers 1 to 23.
  EXPECT_EQ(Print().wVectorFontMin, 1);
  EXPECT_EQ(Print().wVectorFontMax, 23);
  ASSERT_NE(op.pZeichenBuffer, nullptr);
  // Commands and barcode characters share one buffer. Commands start at its beginning and barcode
  // characters 7000 places further on, so commands longer than that would run into them.
  EXPECT_EQ(op.pKVBBBuffer->szCommands, op.pZeichenBuffer);
  EXPECT_EQ(op.pKVBBBuffer->szBarcodeZeichen, op.pZeichenBuffer + 7000);
  // Short name of the printer as the fixture installed it.
  EXPECT_EQ(Narrow(Files().szPrinterName), "XJ Label");
  // Per-user and machine keys, as the fixture defines them.
  EXPECT_EQ(Narrow(Files().szRegKey), Narrow(kUserCopyKey));
  EXPECT_EQ(Narrow(Files().szHLMRegKey), Narrow(kMachineKey));
}

struct DeviceOptionCase {
  const char* name;
  const char* gpd;
  // Device variant stored in the printer options.
  WORD variant;
  // Alignment stored in the DEVMODE as dwAusrichtung; 2 turns the position correction off.
  DWORD ausrichtung;
  DWORD cutterFeature;
  DWORD cutterMode;
  // Expected bCorrectXPos after the start.
  DWORD correctXPos;
  // Expected bEndCut after the start.
  DWORD endCut;
};

class DeviceOptionTest : public StartJobTest,
                         public ::testing::WithParamInterface<DeviceOptionCase> {};

TEST_P(DeviceOptionTest, SetThePositionCorrectionAndTheEndCut) {
  const DeviceOptionCase& c = GetParam();
  PRINTER_OPTIONS options{};
  options.wVariant = c.variant;
  features_.dwFeature[FEATURE_CUTTER] = c.cutterFeature;
  // The scanner feature and mode are set in every case, so dwScanner_Mode 3 must be taken whatever
  // the other options are.
  features_.dwFeature[FEATURE_SCANNER] = SCANNERFLAG_MODE;
  devmode_.scanner_dwMode = 3;
  devmode_.dwAusrichtung = c.ausrichtung;
  devmode_.cutter_dwMode = c.cutterMode;
  Prepare(Model(c.gpd));
  // The printer options are stored after Prepare and before Run, next to the interface record and
  // feature words Run stores.
  SetPrinterData("PrinterOptions", xjtest::BytesOf(options));
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(Print().bCorrectXPos, c.correctXPos);
  EXPECT_EQ(Print().bEndCut, c.endCut);
  EXPECT_EQ(Settings().dwScanner_Mode, 3u);
}

// Worked cases: the model with variants corrects the x position only for variant 1 with alignment
// 0, and a model without variants never does. The end cut needs the cutter-mode flag with mode 4
// or 6; mode 5 and mode 4 without the flag give none.
INSTANTIATE_TEST_SUITE_P(Models, DeviceOptionTest,
                         ::testing::Values(DeviceOptionCase{.name = "LeftModule",
                                                            .gpd = "XJM600V.GPD",
                                                            .variant = 1,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = 0,
                                                            .cutterMode = 0,
                                                            .correctXPos = 1,
                                                            .endCut = 0},
                                           DeviceOptionCase{.name = "RightModule",
                                                            .gpd = "XJM600V.GPD",
                                                            .variant = 2,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = 0,
                                                            .cutterMode = 0,
                                                            .correctXPos = 0,
                                                            .endCut = 0},
                                           DeviceOptionCase{.name = "LeftModuleAligned",
                                                            .gpd = "XJM600V.GPD",
                                                            .variant = 1,
                                                            .ausrichtung = 2,
                                                            .cutterFeature = 0,
                                                            .cutterMode = 0,
                                                            .correctXPos = 0,
                                                            .endCut = 0},
                                           DeviceOptionCase{.name = "NoVariants",
                                                            .gpd = "XJT400.GPD",
                                                            .variant = 1,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = 0,
                                                            .cutterMode = 0,
                                                            .correctXPos = 0,
                                                            .endCut = 0},
                                           DeviceOptionCase{.name = "EndCutMode4",
                                                            .gpd = "XJT400.GPD",
                                                            .variant = 0,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = CUTTERFLAG_MODE,
                                                            .cutterMode = 4,
                                                            .correctXPos = 0,
                                                            .endCut = 1},
                                           DeviceOptionCase{.name = "EndCutMode6",
                                                            .gpd = "XJT400.GPD",
                                                            .variant = 0,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = CUTTERFLAG_MODE,
                                                            .cutterMode = 6,
                                                            .correctXPos = 0,
                                                            .endCut = 1},
                                           DeviceOptionCase{.name = "NoEndCutMode5",
                                                            .gpd = "XJT400.GPD",
                                                            .variant = 0,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = CUTTERFLAG_MODE,
                                                            .cutterMode = 5,
                                                            .correctXPos = 0,
                                                            .endCut = 0},
                                           DeviceOptionCase{.name = "NoCutter",
                                                            .gpd = "XJT400.GPD",
                                                            .variant = 0,
                                                            .ausrichtung = 0,
                                                            .cutterFeature = 0,
                                                            .cutterMode = 4,
                                                            .correctXPos = 0,
                                                            .endCut = 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Memory card

struct CardCase {
  const char* name;
  const char* gpd;
  const char16_t* document;
  // Long card name; empty when the model keeps only short names, and then no long-name flag is
  // set.
  std::u16string cardName;  // long name (empty: short names only)
  std::u16string shortName;
  // Base of the copy in the card folder; the card file is this base plus ".prn".
  std::u16string copyBase;
};

class MemoryCardTest : public StartJobTest, public ::testing::WithParamInterface<CardCase> {};

// A card job writes only its copy, in the card folder, named after the document.
TEST_P(MemoryCardTest, NamesItsCardFileAfterTheDocument) {
  const CardCase& c = GetParam();
  // A card job needs the card flag and its group 0x1100 both. With 0x1000 alone the job is no card
  // job (WithoutItsGroupAJobIsNoCardJob).
  devmode_.bMemCard = 1;
  devmode_.fw_dwDlgEnable = 0x1100;
  Prepare(Model(c.gpd));
  // The names come from this document name through the spooled job.
  SpoolDocument(c.document);
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(Narrow(Print().wcMemCardName), xjtest::Narrow(c.cardName));
  EXPECT_EQ(Narrow(Print().wcKurzName), xjtest::Narrow(c.shortName));
  EXPECT_EQ(Print().bMemCardLongName, c.cardName.empty() ? 0u : 1u);
  // With no copy wish, the card file goes into this card folder, not the log folder.
  EXPECT_EQ(Narrow(Print().wcPfadName), "C:\\logfiles\\");
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "C:\\logfiles\\" + xjtest::Narrow(c.copyBase));
  // The copy is written without comment lines, so the card file holds only records.
  EXPECT_EQ(Interface().dwPrnFileComment, 2u);
  // The copy is not kept as a log copy; it exists to be the card file.
  EXPECT_EQ(Print().bKeepPrnFile, 0u);
  EXPECT_EQ(pdev_.pOp->pDocDaten->dwNo_FBC, 1u);
  // Nothing reaches the spool: the whole card job goes to the copy.
  EXPECT_EQ(uniDrv_.spool, "");
  // The copy is closed before reading, so everything written has reached the file.
  CloseCopies();
  const std::string expected =
      R("FJDTS-r--------") + (c.cardName.empty() ? "" : R("FCDL--r1-------"));
  EXPECT_EQ(HexDump(xjtest::ReadPlatformFile((u"C:\\logfiles\\" + c.copyBase + u".prn").c_str())),
            HexDump(expected));
}

// Worked cases: "... - Label.docx" and "Notes - Draft.txt" both give "___" plus the text after " -
// " as the short name, but the long name drops the part before " - " only for the first.
// "a.b.docx" gives long "a" and short "a.b", while "v1.2.pdf" keeps "v1.2" in both.
INSTANTIATE_TEST_SUITE_P(Documents, MemoryCardTest,
                         ::testing::Values(CardCase{.name = "OfficeDocument",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"Microsoft Word - Label.docx",
                                                    .cardName = u"Label",
                                                    .shortName = u"___Label",
                                                    .copyBase = u"Label"},
                                           CardCase{.name = "ThreeLetterEnding",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"Report.pdf",
                                                    .cardName = u"Report",
                                                    .shortName = u"Report",
                                                    .copyBase = u"Report"},
                                           CardCase{.name = "DotsInTheName",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"v1.2.pdf",
                                                    .cardName = u"v1.2",
                                                    .shortName = u"v1.2",
                                                    .copyBase = u"v1.2"},
                                           CardCase{.name = "LongEnding",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"a.b.docx",
                                                    .cardName = u"a",
                                                    .shortName = u"a.b",
                                                    .copyBase = u"a"},
                                           CardCase{.name = "DashWithoutOffice",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"Notes - Draft.txt",
                                                    .cardName = u"Notes - Draft",
                                                    .shortName = u"___Draft",
                                                    .copyBase = u"Notes - Draft"},
                                           // Decision: no folder, drive, parent folder or control
                                           // character reaches the card names.
                                           CardCase{.name = "PathInTheName",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"..\\..\\evil:x.txt",
                                                    .cardName = u".__.__evil_x",
                                                    .shortName = u"._evil_x",
                                                    .copyBase = u".__.__evil_x"},
                                           CardCase{.name = "ControlByte",
                                                    .gpd = "XJC600.GPD",
                                                    .document = u"A\x01"
                                                                u"B.txt",
                                                    .cardName = u"A_B",
                                                    .shortName = u"A_B",
                                                    .copyBase = u"A_B"},
                                           CardCase{.name = "ShortNameOnly",
                                                    .gpd = "XJT400.GPD",
                                                    .document = u"a/b:c.txt",
                                                    .cardName = u"",
                                                    .shortName = u"a_b_c",
                                                    .copyBase = u"a_b_c"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: where '_' ends the records, the card names take '#' for what they cannot hold, as the
// job name does; '_' would have ended the card record early.
TEST_F(StartJobTest, CardNamesUnderCaretFramingTakeTheJobNamesStandIn) {
  // Caret framing, where '_' itself ends a record, so '_' cannot stand for what the names cannot
  // hold.
  iface_.dwSohEtb = 1;
  devmode_.bMemCard = 1;
  devmode_.fw_dwDlgEnable = 0x1100;
  Prepare(Model("XJC600.GPD"));
  // A colon, an underscore and the ETB control byte each become '#'. The result "a#b#c#" is used
  // for both names and the copy.
  SpoolDocument(u"a:b_c\x17.txt");
  EXPECT_EQ(Run(), S_OK);
  EXPECT_EQ(Narrow(Print().wcKurzName), "a#b#c#");
  EXPECT_EQ(Narrow(Print().wcMemCardName), "a#b#c#");
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "C:\\logfiles\\a#b#c#");
}

TEST_F(StartJobTest, ACardJobWithACopyKeepsItBesideTheOtherFiles) {
  devmode_.bMemCard = 1;
  devmode_.fw_dwDlgEnable = 0x1100;
  // A wish for a copy without comments, which gives the job its unstamped base name.
  iface_.dwPrnFileComment = 2;
  EXPECT_EQ(Start(), S_OK);
  // With a copy of its own, the card job keeps it.
  EXPECT_EQ(Print().bKeepPrnFile, 1u);
  // The card folder becomes the log folder, so the copy lies beside the job's other files.
  EXPECT_EQ(Narrow(Print().wcPfadName), "C:\\logs\\");
  EXPECT_EQ(Narrow(Files().wcPrnFileName), Narrow(kBaseName));
}

// Mended: a card job without base name names its copy after the card file in the card folder,
// where a file of that name is someone else's. It is neither overwritten nor deleted at the end of
// the job; the job, without a copy to write, fails.
TEST_F(StartJobTest, ACardJobLeavesAFileOfItsCopysNameAlone) {
  devmode_.bMemCard = 1;
  devmode_.fw_dwDlgEnable = 0x1100;
  Prepare(Model("XJT400.GPD"));
  SpoolDocument(u"Report.pdf");
  // A card folder with a file already named like the job's copy.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\logfiles", nullptr));
  const HANDLE other = CreateFileW(u"C:\\logfiles\\Report.prn", GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  // The four bytes written here must still be there after the job.
  ASSERT_TRUE(WriteFile(other, "kept", 4, &written, nullptr));
  CloseHandle(other);
  // Creating the copy fails because a file of that name exists, so the start fails.
  EXPECT_EQ(Run(), E_FAIL);
  // The base name is set before the failure and stays in the block, which EndJob then sees.
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "C:\\logfiles\\Report");
  // Ending the job fails too, so it sends nothing.
  EXPECT_EQ(EndJob(&devobj_, &uniDrv_), E_FAIL);
  EXPECT_EQ(uniDrv_.spool, "");
  // The other file keeps its contents, so it was neither overwritten nor deleted.
  EXPECT_EQ(xjtest::ReadPlatformFile(u"C:\\logfiles\\Report.prn"), "kept");
}

// Mended: without its group the job would reach neither the spool nor a card; it is no card job.
TEST_F(StartJobTest, WithoutItsGroupAJobIsNoCardJob) {
  devmode_.bMemCard = 1;
  // 0x1000 is not the card job's group 0x1100, so the job prints to the spool.
  devmode_.fw_dwDlgEnable = 0x1000;
  EXPECT_EQ(Start(), S_OK);
  // The job's card flag is cleared even though the DEVMODE asked for a card.
  EXPECT_EQ(Print().bMemCard, 0u);
  EXPECT_EQ(HexDump(uniDrv_.spool), HexDump(R("FJDTS-r--------")));
  EXPECT_EQ(Narrow(Files().wcPrnFileName), "");
}

// ---------------------------------------------------------------------------
// Colour split, failures

// Mended: a colour job split between two printers gets its base name even when nothing else asked
// for files, so that its two copies lie in the log folder.
TEST_F(StartJobTest, AColourSplitJobHasItsTwoCopies) {
  // The extra colour is split onto a second printer by the split model.
  devmode_.bFarbeExtra = 1;
  EXPECT_EQ(Start("XJC600D.GPD"), S_OK);
  // The start sets the comment switch to 1 itself, since nothing else asked for the copies.
  EXPECT_EQ(Interface().dwPrnFileComment, 1u);
  EXPECT_EQ(Narrow(Files().wcPrnFileName), Narrow(kBaseName));
  CloseCopies();
  // One copy per printer, named by "_bw" and "_col" behind the base name.
  EXPECT_EQ(FilesIn(kLogFolder), (std::vector<std::string>{"XJ Label_bw.prn", "XJ Label_col.prn"}));
}

TEST_F(StartJobTest, WithoutItsJobBlockTheJobFailsAtOnce) {
  // InstallPrinter with its defaults installs the printer for the job.
  InstallPrinter();
  ReleaseJobBlock(&pdev_);
  // The next heap allocation fails, which is the job block's.
  FailHeapAllocationForTesting(1);
  EXPECT_EQ(StartJob(&devobj_, &uniDrv_), E_FAIL);
  // The failure hook is cleared at once, so teardown can allocate again.
  FailHeapAllocationForTesting(0);
  // The failed start leaves the PDEV without a block and sends nothing.
  EXPECT_EQ(pdev_.pOp, nullptr);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(StartJobTest, AnEarlierJobsBlockIsNotTakenOver) {
  // The block the base fixture left on the PDEV.
  OEM_OP* earlier = pdev_.pOp;
  // Not released here, so StartJob refuses to start over it.
  EXPECT_EQ(StartJob(&devobj_, &uniDrv_), E_FAIL);
  // The earlier block stays on the PDEV unchanged, neither replaced nor freed.
  EXPECT_EQ(pdev_.pOp, earlier);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(StartJobTest, AJobLeavesNoHeapBlockBehind) {
  // A log and the colour groups, so the start allocates as much as it can.
  iface_.bLogFileEnable = 1;
  iface_.dwDlgEnable = 0x11;
  Prepare(Model("XJM600V.GPD"));
  // 28 zero bytes of printer options for the model with variants.
  SetPrinterData("PrinterOptions", std::vector<BYTE>(28, 0));
  // Stored by hand because this test starts the job without Run.
  SetPrinterData("PrinterInterface", xjtest::BytesOf(iface_));
  ReleaseJobBlock(&pdev_);
  // The count of heap blocks still outstanding before the start.
  const LONG before = OutstandingHeapBlocksForTesting();
  EXPECT_EQ(StartJob(&devobj_, &uniDrv_), S_OK);
  // The log is closed before the block is released, so its file handle is not counted.
  Files().LogFile.Close();
  ReleaseJobBlock(&pdev_);
  // Releasing the block frees everything the start allocated: the count is back where it was.
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before);
}

}  // namespace
