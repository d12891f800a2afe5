// Whole jobs through the print host that leave files and jobs behind: the memory-card job sent as
// one card file, the colour job split to two printers as two spooled RAW jobs, the backup of
// the print-data copy with the CSV job list, and the folder of the job's files kept to its number
// of the renderer's own files among the user's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "whole_job_fixture.h"

namespace {

using xjtest::Comment;
using xjtest::kCaret;
using xjtest::kJobFolder;
using xjtest::kLineEnd;
using xjtest::kSohEtb;
using xjtest::kStampW;
using xjtest::LabelPage;
using xjtest::Stream;

class WholeJobFiles : public xjtest::WholeJobTest {
 protected:
  static bool Exists(const std::u16string& path) { return PathFileExistsW(path.c_str()) != FALSE; }
  static std::string Read(const std::u16string& path) {
    return xjtest::ReadPlatformFile(path.c_str());
  }
  // The job's copy file of the printer "Label" in the job folder, with its ending.
  static std::u16string CopyFile(const char16_t* ending) {
    return std::u16string(kJobFolder) + u"\\Label" + kStampW + ending;
  }
};

// The page of LabelPage with the comment lines behind its records, and its job id when given.
std::string CommentedPage(const std::string& jobId = "") {
  return Stream(
      {Comment("\r\n\t// START_PAGE ", " "),
       jobId.empty() ? "" : kCaret("FBEB--r PAGE" + jobId) + Comment("\t\t// Job ID ", jobId),
       kCaret("FCCL--r0006000-"), Comment("\t// Label Length ", "60.0 mm "),
       kCaret("FCCM--r00300---"), Comment("\t// Gap Length  ", "3.0 mm "),
       kCaret("FCCO--r0010000-"), Comment("\t// Label Width ", "100.0 mm "),
       kCaret("FCCJ--r0-------"), Comment("\t// Label Alignment ", "- left"),
       kCaret("FCCHA-r1-------"), Comment("\t// MultiColumn ", "1"), kCaret("FCDN--r0-------"),
       Comment("\t// Label Rotated ", "- no"), kCaret("FCDO--r0-------"),
       Comment("\t// Label Mirrored ", "- no"),
       Comment("\t\t", ""),  // behind rotation and mirroring
       kCaret("FCDH--r0-------"), Comment("\t// Normal print ", " ")});
}

// The end of a single-page job's page with comment lines at kHostClock: the times of the page and
// of its image, the field count records (fields: "FBAA--r0" in the extended protocol), the field
// count's comment and the uncollated print start.
std::string CommentedPageEnd(const std::string& fields, const std::string& fieldComment) {
  return Stream({Comment("\t// END_PAGE ", "14:30:59,123 \r\n"),
                 Comment("\r\n\t// END_BITMAP ", "14:30:59,123\r\n"), fields, fieldComment,
                 kCaret("FBC---r1-------"), Comment("\t// Printstart ", "unsortiert")});
}
const std::string kFieldComment = Comment("\t\t\t\t// Objects(Fields) ", "0");

// The start of a job with comment lines up to the copies: header, START_JOB, data transfer start,
// the colour models' print-head mode, START_DOC with the label type, the copies.
std::string CommentedStart(const std::string& headMode = "") {
  return Stream({xjtest::Header("Label"), Comment("\t// START_JOB ", "14:30:59,123"),
                 kCaret("FJDTS-r--------") + "\t// Data transfer start \r\n", headMode,
                 Comment("\t// START_DOC ", "14:30:59,123  \r\n"),  // an empty line behind it
                 kCaret("FCDA--r0-------"), Comment("\t// LabelType ", "single 0"),
                 kCaret("FBBA--r00001---"), Comment("\t// Copies ", "1")});
}

// A memory-card job spools nothing while it runs: at its end the copy file goes to the printer as
// one card file behind the card record with its name and size, and both files are deleted.
struct CardCase {
  const char* name;
  const char* model;
  const char* features;  // the job's option of the model's memory-card feature
  const char* document;
  xjtest::Framing f;
  DWORD bMemCard;      // the stored DEVMODE's memory-card flag
  std::string record;  // the card record up to the size
  const char16_t* cardFile;
};

class MemoryCardTest : public WholeJobFiles, public ::testing::WithParamInterface<CardCase> {};

TEST_P(MemoryCardTest, SendsTheCopyAsOneCardFile) {
  const CardCase& c = GetParam();
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.dwSohEtb = c.f.start == '^' ? 1 : 0;
  s.interface.dwSendJobName = 1;
  s.devmode.bMemCard = c.bMemCard;
  s.devmode.fw_dwDlgEnable = 0x1100;
  AddPrinter("Label", c.model, s);
  std::string job = JobJson("Label", c.document, 1);
  job.insert(1, c.features);
  const xjtest::ProgramResult run = Print(job);
  ASSERT_EQ(run.code, 0) << run.err;

  const std::string card = Stream({c.f("FJDTS-r--------"),  // data transfer start
                                   c.f("FCDA--r0-------"),  // START_DOC: single labels
                                   c.f("FBBA--r00001---"),  // copies
                                   c.f("FBEB--r PAGE1"),    // the page's job id
                                   LabelPage(c.f),          //
                                   c.f("FBAA--r0"),         // field count
                                   kLineEnd});              // no print start on a card
  const std::string expected = c.f(c.record + std::to_string(card.size())) + card;
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
  EXPECT_FALSE(Exists(c.cardFile));
  EXPECT_FALSE(Exists(CopyFile(u".prn")));
}

// The model with long card names has the memory card as a feature of its GPD, whose option the
// job chooses as the printer's settings store it.
constexpr const char* kCardFeatureOn = "\"features\": {\"MemoryCard\": \"ON\"}, ";

INSTANTIATE_TEST_SUITE_P(
    CardNames, MemoryCardTest,
    ::testing::Values(
        // The short name is the job name: the document's first eight characters.
        CardCase{.name = "ShortNames",
                 .model = "XJ T400",
                 .features = "",
                 .document = "Lager-Etikett 12",
                 .f = kSohEtb,
                 .bMemCard = 1,
                 .record = "MA:\\Lager_Et*",
                 .cardFile = u"C:\\xjjobs\\Lager_Et.prn"},
        // Mended: the flag is one boolean, any value but 0 making the job a card job (the send
        // path took 2 for on, the start and the end of the job for off, so the job spooled
        // nothing).
        CardCase{.name = "FlagTwoIsOn",
                 .model = "XJ T400",
                 .features = "",
                 .document = "Lager-Etikett 12",
                 .f = kSohEtb,
                 .bMemCard = 2,
                 .record = "MA:\\Lager_Et*",
                 .cardFile = u"C:\\xjjobs\\Lager_Et.prn"},
        // A model with long card names takes the document name without its ending and without the
        // name of the program in front.
        CardCase{.name = "LongNames",
                 .model = "XJ T400U",
                 .features = kCardFeatureOn,
                 .document = "Microsoft Word - Label.docx",
                 .f = kSohEtb,
                 .bMemCard = 1,
                 .record = "MA:\\STANDARD\\Label.prn*",
                 .cardFile = u"C:\\xjjobs\\Label.prn"},
        // Mended: where '_' ends the records, the card name takes '#' for what a file name cannot
        // hold, as the job name does.
        CardCase{.name = "ShortNameUnderCaretFraming",
                 .model = "XJ T400",
                 .features = "",
                 .document = "a:b.txt",
                 .f = kCaret,
                 .bMemCard = 1,
                 .record = "MA:\\a#b*",
                 .cardFile = u"C:\\xjjobs\\a#b.prn"},
        CardCase{.name = "LongNameUnderCaretFraming",
                 .model = "XJ T400U",
                 .features = kCardFeatureOn,
                 .document = "a:b_c.txt",
                 .f = kCaret,
                 .bMemCard = 1,
                 .record = "MA:\\STANDARD\\a#b#c.prn*",
                 .cardFile = u"C:\\xjjobs\\a#b#c.prn"}),
    [](const auto& info) { return std::string(info.param.name); });

// A colour job split between two printers: both copy files hold every command and comment line
// (the page has no image data), and each goes to its printer as a RAW job of its own.
TEST_F(WholeJobFiles, ColourSplitToTwoPrinters) {
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.devmode.bFarbeExtra = 1;
  s.devmode.wFarbband = 7;
  const auto set = [](WCHAR(&field)[30], std::u16string_view text) {
    std::copy(text.begin(), text.end(), field);
  };
  set(s.devmode.szFarbeExtraDruckerSW, u"Black part");
  set(s.devmode.szFarbeExtraDruckerCol, u"Colour part");
  set(s.devmode.szTextNichtDrucken, u"-");
  AddPrinter("Label", "XJ C600D", s);
  AddPrinter("Black part", "XJ T400", xjtest::PlainSettings());
  AddPrinter("Colour part", "XJ T400", xjtest::PlainSettings());
  const xjtest::ProgramResult run = Print(JobJson("Label", "Colour label", 1, 1, 600));
  ASSERT_EQ(run.code, 0) << run.err;

  // The split writes copy files with comment lines. The spool takes both parts' field counts,
  // each copy file its own part's.
  const auto stream = [](int fieldCounts) {
    std::string fields;
    for (int i = 0; i < fieldCounts; ++i) fields += kCaret("FBAA--r0");
    return Stream({CommentedStart(kCaret("FCDL--r2-------") + "\t// print head mode \r\n"),
                   CommentedPage(), CommentedPageEnd(fields, Comment(" ", "")),
                   Comment("\t// END_DOC ", " "), Comment("\t// END_JOB ", "14:30:59,123")});
  };
  const std::string expected = stream(1);
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(stream(2)));
  EXPECT_EQ(xjtest::HexDump(Read(CopyFile(u"_bw.prn"))), xjtest::HexDump(expected));
  EXPECT_EQ(xjtest::HexDump(Read(CopyFile(u"_col.prn"))), xjtest::HexDump(expected));

  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(jobs.size(), 3u);
  EXPECT_EQ(jobs[0].printer, "Label");
  EXPECT_EQ(jobs[0].document, "Colour label");
  for (const auto& [job, printer] :
       {std::pair{jobs[1], "Black part"}, std::pair{jobs[2], "Colour part"}}) {
    SCOPED_TRACE(printer);
    EXPECT_EQ(job.printer, printer);
    EXPECT_EQ(job.document, "Reloaded Print-File");
    EXPECT_EQ(job.datatype, "RAW");
    std::vector<BYTE> bytes;
    ASSERT_EQ(xjsim::ReadJobBytes(job.id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(xjtest::HexDump(bytes), xjtest::HexDump(expected));
  }
}

// The backup: the copy (made for the backup alone) moves into the dated folder of the printer, and
// the CSV list beside the folder gets its header and the job's record, the document name quoted so
// that a spreadsheet does not run it as a formula. With 1024000000 free bytes or fewer there is no
// copy, no backup and no record.
TEST_F(WholeJobFiles, BackupWithCsvJobList) {
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.dwSendJobName = 0;  // the job's document name is read; no job name record
  s.interface.bEnableBackup = 1;
  s.interface.dwEnableCSV = 1;
  s.interface.dwBackupFormat = 4;       // year-month-day
  s.interface.dwBackupPathCombine = 1;  // date part, then the printer
  std::u16string_view base = u"C:\\backup";
  std::copy(base.begin(), base.end(), s.interface.szBackupFilePath);
  AddPrinter("Label", "XJ T400", s);
  diskFree_ = 1024000000;
  const xjtest::ProgramResult shortOfSpace = Print(JobJson("Label", "=Total \\\"A\\\"", 2));
  ASSERT_EQ(shortOfSpace.code, 0) << shortOfSpace.err;
  EXPECT_FALSE(Exists(u"C:\\backup\\2026-03-05_Label.csv"));
  EXPECT_FALSE(Exists(CopyFile(u".prn")));  // the job gets no base name: no copy is written at all

  diskFree_ = 1024100000;  // enough, with room for what the job writes before its end
  const xjtest::ProgramResult run = Print(JobJson("Label", "=Total \\\"A\\\"", 2));
  ASSERT_EQ(run.code, 0) << run.err;

  // The backup asks for comment lines.
  const std::string expected = Stream(
      {CommentedStart(), CommentedPage("1"), CommentedPageEnd(kCaret("FBAA--r0"), kFieldComment),
       CommentedPage("2"), CommentedPageEnd(kCaret("FBAA--r0"), kFieldComment),
       Comment("\t// END_DOC ", " "), Comment("\t// END_JOB ", "14:30:59,123")});
  EXPECT_EQ(xjtest::HexDump(Spooled()), xjtest::HexDump(expected));
  const std::u16string backup =
      std::u16string(u"C:\\backup\\2026-03-05_Label\\Label") + kStampW + u".prn";
  EXPECT_EQ(xjtest::HexDump(Read(backup)), xjtest::HexDump(expected));
  EXPECT_FALSE(Exists(CopyFile(u".prn")));  // moved
  const std::string csv =
      "\"Date\";\"Time\";\"Server\";\"Port\";\"Printer\";\"Copies\";\"Job Name\";\"Number Pages\";\"prn File Name\";\r"
      "\"2026/03/05\";\"14:30:59\";\"\";\"LPT1:\";\"Label\";\"1\";\"'=Total \"\"A\"\"\";\"2\";"
      "\"C:\\backup\\2026-03-05_Label\\Label-05032026-143059-123.prn\";\r";
  EXPECT_EQ(Read(u"C:\\backup\\2026-03-05_Label.csv"), csv);
}

// A command file and an external data file that are no files of a label's (a pipe, /dev/zero,
// 3 GB of zeros) leave the job as missing files do: it ends at once and complete, with the same
// stream, and its log says that the command file is missing.
class HostileJobFileTest : public WholeJobFiles,
                           public ::testing::WithParamInterface<xjtest::HostileFile> {
 protected:
  // Prints a page with the command and data files of the paths, spooled; its log and stream.
  std::pair<std::string, std::string> PrintWith(const std::u16string& commands,
                                                const std::u16string& data) {
    xjtest::StoredSettings s = xjtest::PlainSettings();
    s.interface.dwPrePostFix = 1;
    s.interface.dwExternalFile = 1;
    s.interface.bLogFileEnable = 1;
    std::copy(commands.begin(), commands.end(), s.interface.szPreSufFilePath);
    std::copy(data.begin(), data.end(), s.interface.szExternalFilePath);
    Store("Label", "PrinterInterface", &s.interface, sizeof(s.interface));
    const std::u16string log = CopyFile(u".log");
    DeleteFileW(log.c_str());
    const xjtest::ProgramResult run =
        Print(JobJson("Label", "Label", 1), {}, true, std::chrono::seconds(60));
    EXPECT_EQ(run.code, 0) << run.err;
    std::vector<xjsim::Job> jobs;
    EXPECT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
    std::vector<BYTE> bytes;
    if (!jobs.empty()) {
      EXPECT_EQ(jobs.back().status, JOB_STATUS_COMPLETE) << "the job was left behind";
      EXPECT_EQ(xjsim::ReadJobBytes(jobs.back().id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
    }
    return {Read(log), std::string(bytes.begin(), bytes.end())};
  }
};

TEST_P(HostileJobFileTest, EndsTheJobAsMissingFilesDo) {
  AddPrinter("Label", "XJ T400", xjtest::PlainSettings());
  const std::string folder = xjtest::MakeTempDir("job files");
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), folder + "/commands.txt"));
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), folder + "/page.prn"));
  const std::u16string commands = xjtest::HostFileAsPlatformPath(folder + "/commands.txt");
  const auto [missingLog, missingStream] =
      PrintWith(u"C:\\missing\\commands.txt", u"C:\\missing\\page.prn");
  const auto [log, stream] =
      PrintWith(commands, xjtest::HostFileAsPlatformPath(folder + "/page.prn"));
  EXPECT_EQ(xjtest::HexDump(stream), xjtest::HexDump(missingStream));
  EXPECT_NE(missingLog.find("keine Prefix/Suffix Datei [C:\\missing\\commands.txt]"),
            std::string::npos)
      << missingLog;
  EXPECT_NE(log.find("keine Prefix/Suffix Datei [" + xjtest::Narrow(commands) + "]"),
            std::string::npos)
      << log;
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(jobs.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileJobFileTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);

// A colour page of 600 dpi with a black bar: it goes through the page image, whose preview the
// job saves.
constexpr char kBarJob[] = R"({"printer": "Label", "document": "Bar", "resolution": 600,
    "devmode": {"dmColor": 2}, "pages": [{"graphics": [
      {"type": "rectangle", "x": 80, "y": 10, "width": 16, "height": 2}]}]})";

// A user's file, last written in 2020, before every job.
void WriteUsersFile(const std::u16string& path) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  EXPECT_TRUE(WriteFile(file, "mine", 4, &written, nullptr));
  SYSTEMTIME time2020{};
  time2020.wYear = 2020;
  time2020.wMonth = 1;
  time2020.wDay = 1;
  FILETIME old{};
  ASSERT_TRUE(SystemTimeToFileTime(&time2020, &old));
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
  CloseHandle(file);
}

// The user keeps his own files in the folder the job's copy, log and preview go to, and chose it
// for the backups as well. Twelve jobs, a second apart, each leave three files there; the folder
// is kept to 10 of them, so before each job the oldest go until 9 are left: the files of the four
// newest jobs stay. Nothing of the user's goes, not even names that look like the renderer's but
// are not its pattern, nor a name of its pattern in a folder of his; the backups and the CSV list
// are kept whole.
TEST_F(WholeJobFiles, FolderLimitDeletesOnlyTheRenderersOwnFiles) {
  xjtest::StoredSettings s = xjtest::PlainSettings();
  s.interface.bLogFileEnable = 1;
  s.interface.dwPrnFileComment = 1;  // the copy stays; the backup gets a copy of it
  s.interface.dwLogFilesCount = 10;
  s.interface.wPreviewFile = 1;  // BMP
  s.interface.wPreviewWidth = 100;
  s.interface.wPreviewHeight = 60;
  s.interface.bEnableBackup = 1;
  s.interface.dwEnableCSV = 1;
  s.interface.dwBackupFormat = 4;       // year-month-day
  s.interface.dwBackupPathCombine = 1;  // date part, then the printer
  const std::u16string folder = kJobFolder;
  std::copy(folder.begin(), folder.end(), s.interface.szBackupFilePath);
  AddPrinter("Label", "XJ C600", s);

  const std::u16string users[] = {
      u"letter.txt",
      u"notes.prn",
      u"2026-12-14 report.log",
      u"Label.log",
      u"Label-05032026-143100-12.prn",       // a digit short
      u"Label-05032026-143100-123.prn.bak",  // an ending behind the ending
      u"Label 05032026-143100-123.log",      // no dash before the date
      u"Label-05032026-143100-123.txt",      // an ending the renderer never writes
      u"Label-0503202x-143100-123-Resize.bmp",
  };
  for (const std::u16string& name : users) WriteUsersFile(folder + u"\\" + name);
  ASSERT_TRUE(CreateDirectoryW((folder + u"\\archive").c_str(), nullptr));
  const std::u16string archived = u"archive\\Label-01012026-120000-000.prn";
  WriteUsersFile(folder + u"\\" + archived);

  std::vector<std::u16string> stamps;
  for (int second = 0; second < 12; ++second) {
    char clock[32];
    std::snprintf(clock, sizeof clock, "2026-03-05 14:31:%02d.123", second);
    clock_ = clock;
    const xjtest::ProgramResult run = Print(kBarJob);
    ASSERT_EQ(run.code, 0) << run.err;
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "-05032026-1431%02d-123", second);
    stamps.push_back(xjsim::ToUtf16(stamp));
  }

  std::set<std::u16string> expected(std::begin(users), std::end(users));
  expected.insert({u"archive", u"2026-03-05_Label", u"2026-03-05_Label.csv"});
  for (size_t job = 8; job < stamps.size(); ++job) {
    for (const char16_t* ending : {u".prn", u".log", u"-Resize.bmp"})
      expected.insert(u"Label" + stamps[job] + ending);
  }
  EXPECT_EQ(xjtest::FolderEntries(folder), expected);
  for (const std::u16string& name : users) EXPECT_EQ(Read(folder + u"\\" + name), "mine");
  EXPECT_EQ(Read(folder + u"\\" + archived), "mine");
  std::set<std::u16string> backups;
  for (const std::u16string& stamp : stamps) backups.insert(u"Label" + stamp + u".prn");
  EXPECT_EQ(xjtest::FolderEntries(folder + u"\\2026-03-05_Label"), backups);
  const std::string csv = Read(folder + u"\\2026-03-05_Label.csv");
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 13);  // the header and twelve jobs
}

}  // namespace
