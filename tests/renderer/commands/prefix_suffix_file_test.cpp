// The prefix and suffix command file: every section of the fixture with and without comment
// markers, how sections start and end, the job-log lines, lines too long for their record, failed
// sends, a missing or empty file, and the job blocks it needs.
#include "renderer/commands/prefix_suffix_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "job_fixture.h"

namespace {

using xjtest::R;

// The fixture tests/data/renderer/prefix_suffix.txt, line by line:
//   ; prefix and suffix commands of the test printer
//   [POST_DEVICE]
//   FCDE--r1-------
//   FCSDFCr1-------
//   (empty)
//   POST_DOCUMENT
//   FCCG--r+005----
//   note: POST_DOCUMENT once more
//   [POST_DATA] after the image
//   FBM---r1-------
//   [PRE_PRINTSTART]
//   (empty)
//   [POST_PRINTSTART]
//   FE----r--------
const std::string kFixture = std::string(XJ_RENDERER_TEST_DATA_DIR) + "/prefix_suffix.txt";

class PrefixSuffixTest : public xjtest::JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    UseFile(xjtest::HostFileAsPlatformPath(kFixture));
  }

  void UseFile(const std::u16string& path) {
    path_ = path;
    ASSERT_EQ(StringCchCopyW(Interface().szPreSufFilePath, MAX_PATH, path.c_str()), S_OK);
  }
  // A file of the given lines (each ended by lineEnd) in a host folder, used as the job's file.
  void UseLines(const std::vector<std::string>& lines, const std::string& lineEnd = "\n") {
    const std::string host = xjtest::MakeTempDir("prefix") + "/commands.txt";
    std::ofstream out(host, std::ios::binary);
    for (const std::string& line : lines) out << line << lineEnd;
    out.close();
    UseFile(xjtest::HostFileAsPlatformPath(host));
  }

  HRESULT Read(DWORD section) { return ReadPrePostCommands(&devobj_, &uniDrv_, section); }

  std::u16string path_;
};

struct SectionCase {
  const char* name;
  DWORD section;
  HRESULT result;
  std::vector<std::string> writes;  // without comment lines, each line in one write
  const char* marker;               // behind each record with comment lines on
};

class PrefixSuffixSectionTest : public PrefixSuffixTest,
                                public ::testing::WithParamInterface<SectionCase> {};

TEST_P(PrefixSuffixSectionTest, SendsTheSectionsLines) {
  const SectionCase& c = GetParam();
  EXPECT_EQ(Read(c.section), c.result);
  EXPECT_EQ(uniDrv_.spoolWrites, c.writes);
}

TEST_P(PrefixSuffixSectionTest, AppendsTheMarkerWithCommentLines) {
  const SectionCase& c = GetParam();
  Interface().dwPrnFileComment = 1;
  EXPECT_EQ(Read(c.section), c.result);
  std::vector<std::string> expected;
  for (const std::string& write : c.writes) expected.push_back(write + c.marker);
  EXPECT_EQ(uniDrv_.spoolWrites, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, PrefixSuffixSectionTest,
    ::testing::Values(
        SectionCase{.name = "PostDevice",
                    .section = kSectionPostDevice,
                    .result = S_OK,
                    .writes = {R("FCDE--r1-------"), R("FCSDFCr1-------")},
                    .marker = "\t// PS POST_DEVICE \n"},
        // Its name without brackets starts it; its name again inside it is an ordinary line.
        SectionCase{.name = "PostDocument",
                    .section = kSectionPostDocument,
                    .result = S_OK,
                    .writes = {R("FCCG--r+005----"), R("note: POST_DOCUMENT once more")},
                    .marker = "\t// PS POST_DOCUMENT \n"},
        // A header line with further text starts it.
        SectionCase{.name = "PostData",
                    .section = kSectionPostData,
                    .result = S_OK,
                    .writes = {R("FBM---r1-------")},
                    .marker = "\t// PS POST_DATA \n"},
        // Followed directly by an empty line it sends nothing.
        SectionCase{.name = "PrePrintStart",
                    .section = kSectionPrePrintStart,
                    .result = E_INVALIDARG,
                    .writes = {},
                    .marker = "\t// PS PRE_PRINTSTART \n"},
        SectionCase{.name = "PostPrintStart",
                    .section = kSectionPostPrintStart,
                    .result = S_OK,
                    .writes = {R("FE----r--------")},
                    .marker = "\t// PS POST_PRINTSTART \n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefixSuffixTest, LinesGoIntoEveryOpenCopyWithTheJobsFraming) {
  Print().cSoh = '^';
  Print().cEtb = '_';
  devmode_.bFarbeExtra = 1;
  OpenCopies();
  EXPECT_EQ(Read(kSectionPostData), S_OK);
  CloseCopies();
  EXPECT_EQ(uniDrv_.spool, "^FBM---r1-------_");
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kFirstCopyPath), "^FBM---r1-------_");
  EXPECT_EQ(xjtest::ReadPlatformFile(xjtest::kSecondCopyPath), "^FBM---r1-------_");
}

TEST_F(PrefixSuffixTest, TheJobLogNamesTheFileAndEachLine) {
  OpenLog();
  EXPECT_EQ(Read(kSectionPostDevice), S_OK);
  EXPECT_EQ(Read(kSectionPostDocument), S_OK);
  const std::string path = xjtest::Narrow(path_);
  EXPECT_EQ(LogText(), "Prefix/Suffix [" + path + "]\r\n" +
                           "Prefix/Suffix [1]: FCDE--r1-------\r\n"
                           "Prefix/Suffix [1]: FCSDFCr1-------\r\n"
                           "Prefix/Suffix [" +
                           path + "]\r\n" +
                           "Prefix/Suffix [2]: FCCG--r+005----\r\n"
                           "Prefix/Suffix [2]: note: POST_DOCUMENT once more\r\n");
}

// A file written with CR LF reads as the same lines.
TEST_F(PrefixSuffixTest, CrLfLineEnds) {
  UseLines({"[POST_DEVICE]", "FCDE--r1-------", "", "[POST_DATA]", "FBM---r1-------"}, "\r\n");
  EXPECT_EQ(Read(kSectionPostDevice), S_OK);
  EXPECT_EQ(Read(kSectionPostData), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites,
            (std::vector<std::string>{R("FCDE--r1-------"), R("FBM---r1-------")}));
}

TEST_F(PrefixSuffixTest, OnlyTheFirstOccurrenceCounts) {
  UseLines({"[POST_DATA]", "FBM---r1-------", "", "[POST_DATA]", "FBM---r2-------"});
  EXPECT_EQ(Read(kSectionPostData), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, std::vector<std::string>{R("FBM---r1-------")});
}

// A line too long for its record of 259 characters is left out, not sent cut short; the job log
// says so and the lines after it are still sent.
TEST_F(PrefixSuffixTest, ALineTooLongForItsRecordIsLeftOut) {
  const std::string fits(257, 'A');
  const std::string oneTooMany(258, 'B');
  const std::string beyondTheLineBuffer(300, 'C');
  UseLines({"[POST_DEVICE]", fits, oneTooMany, beyondTheLineBuffer, "FE----r--------"});
  OpenLog();
  EXPECT_EQ(Read(kSectionPostDevice), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, (std::vector<std::string>{R(fits), R("FE----r--------")}));
  const std::string path = xjtest::Narrow(path_);
  // A log line holds at most 255 characters.
  const std::string fitsLogged = ("Prefix/Suffix [1]: " + fits).substr(0, 255);
  EXPECT_EQ(LogText(), "Prefix/Suffix [" + path + "]\r\n" + fitsLogged + "\r\n" +
                           "Prefix/Suffix ERROR [1]: line 3 too long, not sent\r\n"
                           "Prefix/Suffix ERROR [1]: line 4 too long, not sent\r\n"
                           "Prefix/Suffix [1]: FE----r--------\r\n");
}

TEST_F(PrefixSuffixTest, TheMarkerCountsTowardsTheRecordsLength) {
  const std::string fits(259 - 2 - 20, 'A');  // "\t// PS POST_DEVICE \n" has 20 characters
  const std::string oneTooMany(fits.size() + 1, 'B');
  UseLines({"[POST_DEVICE]", fits, oneTooMany});
  Interface().dwPrnFileComment = 1;
  EXPECT_EQ(Read(kSectionPostDevice), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites, std::vector<std::string>{R(fits) + "\t// PS POST_DEVICE \n"});
}

TEST_F(PrefixSuffixTest, ASectionWhoseOnlyLineIsTooLongSendsNothing) {
  UseLines({"[POST_DEVICE]", std::string(300, 'C')});
  EXPECT_EQ(Read(kSectionPostDevice), E_INVALIDARG);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 0u);
}

// A failed line does not end the section; the result is the last line's.
TEST_F(PrefixSuffixTest, AFailedLineDoesNotEndTheSection) {
  uniDrv_.FailSpoolWrite(1, E_FAIL);
  EXPECT_EQ(Read(kSectionPostDevice), S_OK);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
  uniDrv_ = {};
  uniDrv_.FailSpoolWrite(2, E_FAIL);
  EXPECT_EQ(Read(kSectionPostDevice), E_FAIL);
  EXPECT_EQ(uniDrv_.spoolWrites.size(), 2u);
}

TEST_F(PrefixSuffixTest, AMissingFileIsNoError) {
  UseFile(u"C:\\no such file.txt");
  OpenLog();
  EXPECT_EQ(Read(kSectionPostDevice), S_OK);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(), "keine Prefix/Suffix Datei [C:\\no such file.txt]\r\n");
}

// A command file that is not a regular file, or larger than any command file, is no error for
// the job, as a missing file: at once nothing is sent, the job log says so and the trace names
// the file, and the size when that is the reason.
class NoCommandFileTest : public PrefixSuffixTest,
                          public ::testing::WithParamInterface<xjtest::RefusedFileCase> {};

TEST_P(NoCommandFileTest, IsNoErrorAndSendsNothingAtOnce) {
  const xjtest::RefusedFileCase& c = GetParam();
  const std::string host = xjtest::MakeTempDir("prefix") + "/commands.txt";
  ASSERT_TRUE(c.make(host));
  UseFile(xjtest::HostFileAsPlatformPath(host));
  OpenLog();
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    const HRESULT hr = Read(kSectionPostDevice);
    std::string seen = (hr == S_OK ? "S_OK, " : "failed, ") + std::to_string(uniDrv_.spool.size()) +
                       " bytes\n" + LogText();
    for (const std::string& line : TraceLinesOf("prefix_suffix_file.cpp")) seen += line + "\n";
    return seen;
  });
  ASSERT_TRUE(answer.has_value()) << "the command file was read without end";
  const std::string path = xjtest::Narrow(path_);
  EXPECT_EQ(*answer,
            "S_OK, 0 bytes\nkeine Prefix/Suffix Datei [" + path + "]\r\n" +
                (c.tooLarge ? "ERROR UNI(prefix_suffix_file.cpp):  ReadPrePostCommands() " + path +
                                  " ist gr\xf6\xdf"
                                  "er als 260000 Bytes \n"
                            : "") +
                "UNI(prefix_suffix_file.cpp):  ReadPrePostCommands() keine Datei " + path + " \n");
}

// The largest command file read is a thousand lines of 259 characters with their line ends.
INSTANTIATE_TEST_SUITE_P(
    Files, NoCommandFileTest,
    ::testing::Values(xjtest::RefusedFile(xjtest::HostileFile::Pipe),
                      xjtest::RefusedFile(xjtest::HostileFile::LinkToDevZero),
                      xjtest::RefusedFile(xjtest::HostileFile::ThreeGigabytesOfZeros),
                      xjtest::OneByteTooMany(260000)),
    xjtest::RefusedFileName);

// Reading that stops within the file's first two lines without an open section is logged with the
// last line read.
struct ShortFileCase {
  const char* name;
  std::vector<std::string> lines;
  std::string log;
};

class PrefixSuffixShortFileTest : public PrefixSuffixTest,
                                  public ::testing::WithParamInterface<ShortFileCase> {};

TEST_P(PrefixSuffixShortFileTest, LogsAnError) {
  const ShortFileCase& c = GetParam();
  UseLines(c.lines);
  OpenLog();
  EXPECT_EQ(Read(kSectionPostDevice), E_INVALIDARG);
  EXPECT_EQ(uniDrv_.spool, "");
  EXPECT_EQ(LogText(), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefixSuffixShortFileTest,
    ::testing::Values(ShortFileCase{"Empty", {}, "Prefix/Suffix ERROR [1]: \r\n"},
                      ShortFileCase{"NoSection",
                                    {"FE----r--------"},
                                    "Prefix/Suffix ERROR [1]: FE----r--------\r\n"},
                      ShortFileCase{"EmptySectionAtTheTop",
                                    {"[POST_DEVICE]", "", "FE----r--------"},
                                    "Prefix/Suffix ERROR [1]: \r\n"},
                      ShortFileCase{"OtherSectionsOnly",
                                    {"[POST_DATA]", "FE----r--------", "FBM---r1-------"},
                                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefixSuffixTest, NeedsTheJobsSettingsAndASectionNumber) {
  EXPECT_EQ(Read(0), E_INVALIDARG);
  EXPECT_EQ(Read(6), E_INVALIDARG);
  DEVOBJ noJob{};
  OEMPDEV pdevWithoutJob{};
  noJob.pdevOEM = &pdevWithoutJob;
  EXPECT_EQ(ReadPrePostCommands(&noJob, &uniDrv_, kSectionPostDevice), E_INVALIDARG);
  EXPECT_EQ(uniDrv_.spool, "");
}

TEST_F(PrefixSuffixTest, WantedWithBothSwitchBitsAndTheSetting) {
  for (auto [dlgEnable, prePostFix, wanted] : {std::tuple{0x1100u, 1u, true},
                                               {0x1111u, 2u, true},
                                               {0x1000u, 1u, false},
                                               {0x1100u, 0u, false}}) {
    Interface().dwDlgEnable = dlgEnable;
    Interface().dwPrePostFix = prePostFix;
    EXPECT_EQ(PrePostCommandsWanted(pdev_.pOp), wanted) << dlgEnable << " " << prePostFix;
  }
  EXPECT_FALSE(PrePostCommandsWanted(nullptr));
}

}  // namespace
