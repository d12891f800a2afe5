// Trace output: which file a line reaches, the bytes a line leaves in a text-mode trace file, cut
// lines, the opening and closing lines, and writers racing a closer on other threads.
//
// How the expected bytes come about: the writer drops one line feed at the very end of the
// formatted line and writes the rest through the text-mode stream, which writes every remaining
// "\n" as "\r\n", leaves a "\r" alone, and writes wide text in the ANSI code page 1252. So a
// line "... \r\n" ends in the file with "... \r", "...\r\r\n" with "...\r\r", and "...\n" with
// no line end at all.
#include "settings/library/trace_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <regex>
#include <string>
#include <thread>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

constexpr char16_t kJobTrace[] = u"C:\\trace\\job-cc-dbg.txt";
constexpr char16_t kDlgTrace[] = u"C:\\trace\\sheet-dlg-dbg.txt";
// The opening lines, "xjdrvlib:  OpenDebugFile() Datei %s geöffnet \r\n", as the files hold them.
constexpr char kJobOpened[] =
    "xjdrvlib:  OpenDebugFile() Datei C:\\trace\\job-cc-dbg.txt ge\xf6"
    "ffnet \r";
constexpr char kDlgOpened[] =
    "xjdrvlib:  OpenDlgDebugFile() Datei C:\\trace\\sheet-dlg-dbg.txt ge\xf6"
    "ffnet \r";
// "xjdrvlib:  CloseDebugFile() hDlgDebugFile: %p, hDebugFile: %p \r\n" with the LF dropped.
const std::regex kClosedLine(
    "xjdrvlib:  CloseDebugFile\\(\\) hDlgDebugFile: [0-9A-F]{16}, hDebugFile: [0-9A-F]{16} \r");

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A fresh system with an empty folder C:\trace; every test leaves both traces closed.
class TraceOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    ASSERT_EQ(SHCreateDirectoryExW(nullptr, u"C:\\trace", nullptr), ERROR_SUCCESS);
  }
  void TearDown() override { CloseDebugFile(); }
};

TEST_F(TraceOutputTest, NothingIsWrittenWhileNoTraceIsOpen) {
  EXPECT_EQ(DebugPrintW(u"UNI(test.cpp):  Run() Text \r\n"), TRUE);
  EXPECT_EQ(DebugPrintA("UNI(test.cpp):  Run() Text \r\n"), TRUE);
  EXPECT_EQ(DebugPrintW(nullptr), TRUE);
  // Nothing is formatted either: the argument that "%s" would read is never touched.
  EXPECT_EQ(DebugPrintW(u"%s", reinterpret_cast<const char16_t*>(0x10)), TRUE);
  EXPECT_EQ(DebugPrintA("%s", reinterpret_cast<const char*>(0x10)), TRUE);
  WIN32_FIND_DATAW found;
  EXPECT_EQ(FindFirstFileW(u"C:\\trace\\*.txt", &found), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

struct LineEndCase {
  const char* name;
  const char* message;       // given to the writers as the format
  std::string_view written;  // what the trace file holds behind the opening line
};

class TraceLineEndTest : public TraceOutputTest,
                         public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(TraceLineEndTest, WideAndNarrowLinesLeaveTheseBytes) {
  const LineEndCase& c = GetParam();
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "DebugPrintW" : "DebugPrintA");
    ASSERT_TRUE(OpenDebugFile(kJobTrace));
    EXPECT_EQ(wide ? DebugPrintW(Widen(c.message).c_str()) : DebugPrintA(c.message), TRUE);
    EXPECT_EQ(xjtest::HexDump(xjtest::ReadPlatformFile(kJobTrace)),
              xjtest::HexDump(std::string(kJobOpened) + std::string(c.written)));
    CloseDebugFile();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TraceLineEndTest,
    ::testing::Values(LineEndCase{"CrLf", "UNI(test.cpp):  Run() Text \r\n",
                                  "UNI(test.cpp):  Run() Text \r"},
                      LineEndCase{"GetInfoEnd", "LIB(getinfo.cpp):  hrGetInfo() \r\r\n",
                                  "LIB(getinfo.cpp):  hrGetInfo() \r\r"},
                      LineEndCase{"LoneLf", "Run() Text\n", "Run() Text"},
                      LineEndCase{"OnlyOneLfDropped", "Run()\n\n", "Run()\r\n"},
                      LineEndCase{"InnerLf", "eins\nzwei \r\n", "eins\r\nzwei \r"},
                      LineEndCase{"InnerCr", "eins\rzwei\r\n", "eins\rzwei\r"},
                      LineEndCase{"NoLineEnd", "Run()", "Run()"}, LineEndCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceOutputTest, WideLinesAreFormattedAndWrittenInTheAnsiCodePage) {
  ASSERT_TRUE(OpenDebugFile(kJobTrace));
  DebugPrintW(u"UNI(test.cpp):  Run() %s %S %lu %#x %d \r\n", u"Gr\u00f6\u00dfe \u20ac", "narrow",
              593u, 0x4D444A58u, -7);
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadPlatformFile(kJobTrace)),
            xjtest::HexDump(std::string(kJobOpened) + "UNI(test.cpp):  Run() Gr\xf6\xdf"
                                                      "e \x80 narrow 593 0x4d444a58 -7 \r"));
}

struct LongLineCase {
  const char* name;
  size_t xs;         // the line: this many "x"
  const char* tail;  // and this end
  size_t writtenXs;  // the file: this many "x"
  const char* writtenTail;
};

class TraceLongLineTest : public TraceOutputTest,
                          public ::testing::WithParamInterface<LongLineCase> {};

// A line holds at most 367 characters; a longer one is cut there, and the writer goes on with the
// cut text as with any other.
TEST_P(TraceLongLineTest, LongLinesAreCut) {
  const LongLineCase& c = GetParam();
  const std::string line = std::string(c.xs, 'x') + c.tail;
  const std::string expected =
      std::string(kJobOpened) + std::string(c.writtenXs, 'x') + c.writtenTail;
  for (bool wide : {true, false}) {
    SCOPED_TRACE(wide ? "DebugPrintW" : "DebugPrintA");
    ASSERT_TRUE(OpenDebugFile(kJobTrace));
    EXPECT_EQ(wide ? DebugPrintW(u"%s", Widen(line).c_str()) : DebugPrintA("%s", line.c_str()),
              TRUE);
    EXPECT_EQ(xjtest::ReadPlatformFile(kJobTrace), expected);
    CloseDebugFile();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TraceLongLineTest,
    ::testing::Values(
        LongLineCase{
            .name = "LongestWithLf", .xs = 366, .tail = "\n", .writtenXs = 366, .writtenTail = ""},
        LongLineCase{.name = "Longest", .xs = 367, .tail = "", .writtenXs = 367, .writtenTail = ""},
        LongLineCase{
            .name = "LfCutOff", .xs = 367, .tail = "\n", .writtenXs = 367, .writtenTail = ""},
        LongLineCase{.name = "LfOfCrLfCutOff",
                     .xs = 366,
                     .tail = "\r\n",
                     .writtenXs = 366,
                     .writtenTail = "\r"},
        LongLineCase{.name = "FarTooLong",
                     .xs = 1000,
                     .tail = " \r\n",
                     .writtenXs = 367,
                     .writtenTail = ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceOutputTest, WithBothTracesOpenLinesGoToTheDialogTrace) {
  ASSERT_TRUE(OpenDebugFile(kJobTrace));
  ASSERT_TRUE(OpenDlgDebugFile(kDlgTrace));
  DebugPrintW(u"UI(test.cpp):  Wide() \r\n");
  DebugPrintA("UI(test.cpp):  Narrow() \r\n");
  EXPECT_EQ(xjtest::ReadPlatformFile(kJobTrace), kJobOpened);
  EXPECT_EQ(xjtest::ReadPlatformFile(kDlgTrace),
            std::string(kDlgOpened) + "UI(test.cpp):  Wide() \r" + "UI(test.cpp):  Narrow() \r");
}

TEST_F(TraceOutputTest, ANullFormatIsIgnored) {
  ASSERT_TRUE(OpenDebugFile(kJobTrace));
  EXPECT_EQ(DebugPrintW(nullptr), FALSE);
  EXPECT_EQ(DebugPrintA(nullptr), FALSE);
  EXPECT_EQ(xjtest::ReadPlatformFile(kJobTrace), kJobOpened);
}

TEST_F(TraceOutputTest, OpeningTruncatesAndAFailureIsTracedInTheOtherTrace) {
  FILE* old = _wfopen(kJobTrace, u"w");
  ASSERT_NE(old, nullptr);
  std::fputs("old content of an earlier job\n", old);
  std::fclose(old);

  ASSERT_EQ(OpenDebugFile(kJobTrace), TRUE);
  EXPECT_EQ(OpenDlgDebugFile(u"C:\\missing\\sheet-dlg-dbg.txt"), FALSE);
  EXPECT_EQ(
      xjtest::ReadPlatformFile(kJobTrace),
      std::string(kJobOpened) +
          "xjdrvlib:  OpenDlgDebugFile() Open failed on input file C:\\missing\\sheet-dlg-dbg.txt \r");
  CloseDebugFile();

  ASSERT_EQ(OpenDlgDebugFile(kDlgTrace), TRUE);
  EXPECT_EQ(OpenDebugFile(u"C:\\missing\\job-cc-dbg.txt"), FALSE);
  EXPECT_EQ(
      xjtest::ReadPlatformFile(kDlgTrace),
      std::string(kDlgOpened) +
          "xjdrvlib:  OpenDebugFile() Open failed on input file C:\\missing\\job-cc-dbg.txt \r");
}

TEST_F(TraceOutputTest, AnOpenTraceStaysWhereItIs) {
  ASSERT_EQ(OpenDebugFile(kJobTrace), TRUE);
  EXPECT_EQ(OpenDebugFile(u"C:\\trace\\second-cc-dbg.txt"), TRUE);
  EXPECT_FALSE(PathFileExistsW(u"C:\\trace\\second-cc-dbg.txt"));
  DebugPrintW(u"UNI(test.cpp):  Run() \r\n");
  EXPECT_EQ(xjtest::ReadPlatformFile(kJobTrace),
            std::string(kJobOpened) + "UNI(test.cpp):  Run() \r");
}

TEST_F(TraceOutputTest, ClosingTracesBothHandlesAndEndsTheTrace) {
  ASSERT_TRUE(OpenDebugFile(kJobTrace));
  CloseDebugFile();
  const std::string content = xjtest::ReadPlatformFile(kJobTrace);
  ASSERT_EQ(content.substr(0, sizeof kJobOpened - 1), kJobOpened);
  const std::string closed = content.substr(sizeof kJobOpened - 1);
  EXPECT_TRUE(std::regex_match(closed, kClosedLine)) << closed;
  EXPECT_EQ(closed.find("hDlgDebugFile: 0000000000000000, hDebugFile: 0000000000000000"),
            std::string::npos);

  EXPECT_EQ(DebugPrintW(u"UNI(test.cpp):  Late() \r\n"), TRUE);
  EXPECT_EQ(xjtest::ReadPlatformFile(kJobTrace), content);
  CloseDebugFile();  // nothing open: nothing happens
  EXPECT_EQ(xjtest::ReadPlatformFile(kJobTrace), content);
}

// Two jobs of one process trace while a third closes and reopens the trace: no line is written
// to a closed stream (the sanitizer build would report it) and every line reaches the file whole.
TEST_F(TraceOutputTest, WritersRaceACloserWithoutHarm) {
  ASSERT_TRUE(OpenDebugFile(kJobTrace));
  std::atomic<bool> stop{false};
  const auto writer = [&stop](int id) {
    for (int i = 0; !stop.load(); ++i)
      DebugPrintW(u"UNI(test.cpp):  Writer() %d Zeile %d \r\n", id, i);
  };
  std::thread first(writer, 1);
  std::thread second(writer, 2);
  for (int round = 0; round < 300; ++round) {
    CloseDebugFile();
    OpenDebugFile(kJobTrace);
  }
  stop = true;
  first.join();
  second.join();

  const std::string content = xjtest::ReadPlatformFile(kJobTrace);
  ASSERT_EQ(content.substr(0, sizeof kJobOpened - 1), kJobOpened);
  const std::regex writerLine("UNI\\(test.cpp\\):  Writer\\(\\) [12] Zeile [0-9]+ \r");
  for (size_t start = sizeof kJobOpened - 1; start < content.size();) {
    const size_t end = content.find('\r', start);
    ASSERT_NE(end, std::string::npos) << "unfinished line at " << start;
    const std::string line = content.substr(start, end + 1 - start);
    EXPECT_TRUE(std::regex_match(line, writerLine)) << line;
    start = end + 1;
  }
}

}  // namespace
