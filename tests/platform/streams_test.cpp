// The C runtime's file streams over platform paths: text and binary modes, positions, append,
// failures with their errno, the wide line functions and a full disk.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

using namespace std::string_literals;

class StreamsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\s", nullptr));
  }
  void TearDown() override { SetDiskFullForTesting(false); }

  // The file's bytes, read through a binary stream.
  static std::string FileBytes(const char16_t* path) {
    FILE* file = _wfopen(path, u"rb");
    if (file == nullptr) return "<missing>";
    std::string bytes;
    char buffer[4096];
    while (const size_t n = std::fread(buffer, 1, sizeof buffer, file)) bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
  }

  static void WriteBytes(const char16_t* path, const std::string& bytes) {
    FILE* file = _wfopen(path, u"wb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    ASSERT_EQ(std::fclose(file), 0);
  }

  // Every line fgets gives, through a stream opened with mode.
  static std::vector<std::string> Lines(const char16_t* path, const char16_t* mode) {
    std::vector<std::string> lines;
    FILE* file = _wfopen(path, mode);
    if (file == nullptr) return lines;
    char buffer[64];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) lines.emplace_back(buffer);
    std::fclose(file);
    return lines;
  }
};

struct WriteCase {
  const char* name;
  const char16_t* mode;
  std::string written;
  std::string fileBytes;
};

class StreamWriteTest : public StreamsTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(StreamWriteTest, WritesLineEndsByMode) {
  const WriteCase& c = GetParam();
  FILE* file = _wfopen(u"C:\\s\\out.txt", c.mode);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(std::fwrite(c.written.data(), 1, c.written.size(), file), c.written.size());
  EXPECT_EQ(std::fclose(file), 0);
  EXPECT_EQ(xjtest::HexDump(FileBytes(u"C:\\s\\out.txt")), xjtest::HexDump(c.fileBytes));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StreamWriteTest,
    ::testing::Values(
        WriteCase{
            .name = "TextByDefault", .mode = u"w", .written = "a\nb\n", .fileBytes = "a\r\nb\r\n"},
        WriteCase{.name = "TextExplicit", .mode = u"wt", .written = "a\nb", .fileBytes = "a\r\nb"},
        WriteCase{.name = "Binary", .mode = u"wb", .written = "a\nb\n", .fileBytes = "a\nb\n"},
        // A trace line ending in CR LF is written without its LF: the CR stays alone.
        WriteCase{.name = "LoneCarriageReturn",
                  .mode = u"w",
                  .written = "Trace line \r",
                  .fileBytes = "Trace line \r"},
        WriteCase{.name = "CarriageReturnLineFeed",
                  .mode = u"w",
                  .written = "x\r\n",
                  .fileBytes = "x\r\r\n"},
        WriteCase{.name = "UpdateText", .mode = u"w+t", .written = "\n\n", .fileBytes = "\r\n\r\n"},
        WriteCase{.name = "UpdateBinary", .mode = u"w+b", .written = "\n", .fileBytes = "\n"},
        WriteCase{
            .name = "NulBytes", .mode = u"w", .written = "a\0\nb"s, .fileBytes = "a\0\r\nb"s}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
  const char* name;
  const char16_t* mode;
  std::string fileBytes;
  std::vector<std::string> lines;
};

class StreamReadTest : public StreamsTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(StreamReadTest, ReadsLineEndsByMode) {
  const ReadCase& c = GetParam();
  WriteBytes(u"C:\\s\\in.txt", c.fileBytes);
  EXPECT_EQ(Lines(u"C:\\s\\in.txt", c.mode), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StreamReadTest,
    ::testing::Values(
        ReadCase{.name = "Text", .mode = u"r", .fileBytes = "a\r\nb\r\n", .lines = {"a\n", "b\n"}},
        ReadCase{.name = "LoneCarriageReturnStays",
                 .mode = u"rt",
                 .fileBytes = "a\rb\r",
                 .lines = {"a\rb\r"}},
        ReadCase{.name = "CarriageReturnBeforeCrLf",
                 .mode = u"r",
                 .fileBytes = "x\r\r\ny",
                 .lines = {"x\r\n", "y"}},
        ReadCase{.name = "BareLineFeeds", .mode = u"r", .fileBytes = "a\nb", .lines = {"a\n", "b"}},
        ReadCase{.name = "Binary", .mode = u"rb", .fileBytes = "a\r\nb", .lines = {"a\r\n", "b"}},
        ReadCase{.name = "Empty", .mode = u"r", .fileBytes = "", .lines = {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A CR LF split between two reads of the stream's buffer is still one line end.
TEST_F(StreamsTest, JoinsACrLfAcrossBufferBoundaries) {
  for (size_t before : {4095u, 8191u, 65535u}) {
    SCOPED_TRACE(before);
    WriteBytes(u"C:\\s\\long.txt", std::string(before, 'x') + "\r\nend");
    FILE* file = _wfopen(u"C:\\s\\long.txt", u"r");
    ASSERT_NE(file, nullptr);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(text, std::string(before, 'x') + "\nend");
  }
}

TEST_F(StreamsTest, PositionsRoundTripInTextMode) {
  WriteBytes(u"C:\\s\\pos.txt", "first\r\nsecond\r\nthird\r\n");
  FILE* file = _wfopen(u"C:\\s\\pos.txt", u"r");
  ASSERT_NE(file, nullptr);
  char line[32];
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  const long second = std::ftell(file);
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "third\n");
  ASSERT_EQ(std::fseek(file, second, SEEK_SET), 0);
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "second\n");
  std::rewind(file);
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "first\n");
  std::fclose(file);
}

// Text of many lines with every line end that text mode meets: CR LF, LF, a CR alone and CR CR LF.
std::string MixedLines(size_t bytes) {
  static constexpr const char* kEnds[] = {"\r\n", "\n", "\r", "\r\r\n", "\r\n", "\r\n"};
  std::string text;
  for (unsigned seed = 1; text.size() < bytes; seed = seed * 1103515245u + 12345u) {
    text.append(seed % 97, static_cast<char>('a' + seed % 26));
    text += kEnds[(seed >> 16) % std::size(kEnds)];
  }
  return text;
}

// What a text-mode stream delivers for the bytes of a file: every CR LF becomes a LF.
std::string AsText(const std::string& bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// Every character's position is its place in the text, and a seek to it, in any order, reads it.
TEST_F(StreamsTest, PositionsRoundTripThroughALargeFile) {
  const std::string bytes = MixedLines(300 * 1024);
  const std::string text = AsText(bytes);
  WriteBytes(u"C:\\s\\large.txt", bytes);
  FILE* file = _wfopen(u"C:\\s\\large.txt", u"r");
  ASSERT_NE(file, nullptr);
  for (size_t i = 0; i < text.size(); ++i) {
    ASSERT_EQ(std::ftell(file), static_cast<long>(i));
    ASSERT_EQ(std::fgetc(file), static_cast<unsigned char>(text[i]));
  }
  EXPECT_EQ(std::fgetc(file), EOF);
  for (unsigned seed = 7, n = 0; n < 3000; ++n, seed = seed * 1103515245u + 12345u) {
    const long position = static_cast<long>((seed >> 8) % text.size());
    ASSERT_EQ(std::fseek(file, position, SEEK_SET), 0);
    ASSERT_EQ(std::fgetc(file), static_cast<unsigned char>(text[position])) << position;
    ASSERT_EQ(std::fseek(file, 3, SEEK_CUR), 0);
    EXPECT_EQ(std::ftell(file), position + 4);
  }
  ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(file), static_cast<long>(text.size()));
  std::fclose(file);
}

// A seek walks from a place the stream knows near it, not from the start of the file: thousands of
// seeks over a file of 4 MB take a fraction of a second.
TEST_F(StreamsTest, ASeekReadsOnlyNearItsPlace) {
  std::string bytes;
  while (bytes.size() < 4 * 1024 * 1024) bytes += std::string(70, 'x') + "\r\n";
  WriteBytes(u"C:\\s\\big.txt", bytes);
  FILE* file = _wfopen(u"C:\\s\\big.txt", u"r");
  ASSERT_NE(file, nullptr);
  const long lines = static_cast<long>(bytes.size() / 72);
  const auto start = std::chrono::steady_clock::now();
  for (unsigned seed = 3, n = 0; n < 2000; ++n, seed = seed * 1103515245u + 12345u) {
    const long line = static_cast<long>((seed >> 8) % lines);
    ASSERT_EQ(std::fseek(file, line * 71 + 70, SEEK_SET), 0);
    ASSERT_EQ(std::fgetc(file), '\n');
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, xjtest::TimeAllowed(1));
  std::fclose(file);
}

// Writing in the middle of a file changes where its later characters stand; a stream that read
// the file before still finds them.
TEST_F(StreamsTest, PositionsFollowAWriteInTheMiddle) {
  std::string bytes;
  while (bytes.size() < 100 * 1024) bytes += std::string(99, 'a' + bytes.size() % 26) + "\r\n";
  WriteBytes(u"C:\\s\\upd.txt", bytes);
  FILE* file = _wfopen(u"C:\\s\\upd.txt", u"r+");
  ASSERT_NE(file, nullptr);
  while (std::fgetc(file) != EOF) {
  }
  // Six letters of a line become two lines: two more CR LF.
  ASSERT_EQ(std::fseek(file, 300 * 100, SEEK_SET), 0);
  ASSERT_GE(std::fputs("X\nY\n", file), 0);
  ASSERT_EQ(std::fflush(file), 0);
  const std::string text = AsText(FileBytes(u"C:\\s\\upd.txt"));
  for (long position = 0; position < static_cast<long>(text.size()); position += 997) {
    ASSERT_EQ(std::fseek(file, position, SEEK_SET), 0);
    ASSERT_EQ(std::fgetc(file), static_cast<unsigned char>(text[position])) << position;
  }
  ASSERT_EQ(std::fseek(file, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(file), static_cast<long>(text.size()));
  std::fclose(file);
}

// Another stream cuts the file short or appends to it: the end is where the file now ends.
TEST_F(StreamsTest, TheEndIsWhereAnotherStreamLeftIt) {
  WriteBytes(u"C:\\s\\shared.txt", MixedLines(100 * 1024));
  FILE* reader = _wfopen(u"C:\\s\\shared.txt", u"r");
  FILE* appender = _wfopen(u"C:\\s\\shared.txt", u"a");
  ASSERT_NE(reader, nullptr);
  ASSERT_NE(appender, nullptr);
  while (std::fgetc(reader) != EOF) {
  }
  WriteBytes(u"C:\\s\\shared.txt", "short\r\n");
  ASSERT_EQ(std::fseek(reader, 0, SEEK_END), 0);
  EXPECT_EQ(std::ftell(reader), 6);
  ASSERT_GE(std::fputs("one\n", appender), 0);
  ASSERT_EQ(std::fflush(appender), 0);
  EXPECT_EQ(std::ftell(appender), 10);
  ASSERT_EQ(std::fseek(reader, -4, SEEK_END), 0);
  char line[8];
  ASSERT_NE(std::fgets(line, sizeof line, reader), nullptr);
  EXPECT_STREQ(line, "one\n");
  std::fclose(appender);
  std::fclose(reader);
  EXPECT_EQ(FileBytes(u"C:\\s\\shared.txt"), "short\r\none\r\n");
}

// Writing at a position found by reading replaces the bytes of the file that lie there.
TEST_F(StreamsTest, UpdatesInPlaceAtAPositionFoundByReading) {
  WriteBytes(u"C:\\s\\upd.txt", "ab\r\ncd\r\n");
  FILE* file = _wfopen(u"C:\\s\\upd.txt", u"r+");
  ASSERT_NE(file, nullptr);
  char line[8];
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  ASSERT_EQ(std::fseek(file, std::ftell(file), SEEK_SET), 0);
  ASSERT_GE(std::fputs("XY", file), 0);
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(FileBytes(u"C:\\s\\upd.txt"), "ab\r\nXY\r\n");
}

TEST_F(StreamsTest, AppendsBehindTheContent) {
  WriteBytes(u"C:\\s\\log.csv", "one\r");
  for (const char16_t* mode : {u"a", u"a+"}) {
    FILE* file = _wfopen(u"C:\\s\\log.csv", mode);
    ASSERT_NE(file, nullptr);
    ASSERT_GE(std::fputs("two\n", file), 0);
    ASSERT_EQ(std::fclose(file), 0);
  }
  EXPECT_EQ(FileBytes(u"C:\\s\\log.csv"), "one\rtwo\r\ntwo\r\n");
  FILE* created = _wfopen(u"C:\\s\\new.csv", u"a");
  ASSERT_NE(created, nullptr);
  std::fclose(created);
  EXPECT_EQ(FileBytes(u"C:\\s\\new.csv"), "");
}

TEST_F(StreamsTest, FailsWithTheRuntimesErrno) {
  struct FailCase {
    const char16_t* path;
    const char16_t* mode;
    int error;
  };
  WriteBytes(u"C:\\s\\ro.txt", "x");
  ASSERT_TRUE(SetFileAttributesW(u"C:\\s\\ro.txt", FILE_ATTRIBUTE_READONLY));
  for (const FailCase& c :
       {FailCase{u"C:\\s\\missing.txt", u"r", ENOENT}, FailCase{u"C:\\none\\x.txt", u"w", ENOENT},
        FailCase{u"C:\\s", u"r", EACCES}, FailCase{u"C:\\s\\ro.txt", u"a", EACCES},
        FailCase{u"C:\\s\\x.txt", u"rw", EINVAL}, FailCase{u"C:\\s\\x.txt", u"x", EINVAL},
        FailCase{u"C:\\s\\x.txt", u"wbt", EINVAL}, FailCase{u"C:\\s\\x.txt", u"", EINVAL}}) {
    SCOPED_TRACE(xjtest::Narrow(c.path) + " " + xjtest::Narrow(c.mode));
    errno = 0;
    EXPECT_EQ(_wfopen(c.path, c.mode), nullptr);
    EXPECT_EQ(errno, c.error);
  }
  FILE* file = reinterpret_cast<FILE*>(0xdeadbeef);
  EXPECT_EQ(_wfopen_s(&file, u"C:\\s\\missing.txt", u"r"), ENOENT);
  EXPECT_EQ(file, nullptr);
  EXPECT_EQ(_wfopen_s(&file, u"C:\\s\\ro.txt", u"rb"), 0);
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  EXPECT_EQ(_wfopen_s(nullptr, u"C:\\s\\ro.txt", u"r"), EINVAL);
}

// Wide text goes through the ANSI code page 1252: the euro sign is 0x80, a Cyrillic letter has no
// byte there and becomes '?'.
TEST_F(StreamsTest, WritesAndReadsWideLines) {
  FILE* file = _wfopen(u"C:\\s\\wide.txt", u"w");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(fputws(u"Gr\u00fc\u00dfe\n", file), 0);
  EXPECT_EQ(fputws(u"\u20ac\u0434 5\n", file), 0);
  ASSERT_EQ(std::fclose(file), 0);
  EXPECT_EQ(xjtest::HexDump(FileBytes(u"C:\\s\\wide.txt")), xjtest::HexDump("Gr\xfc\xdf"
                                                                            "e\r\n\x80? 5\r\n"));

  file = _wfopen(u"C:\\s\\wide.txt", u"r");
  ASSERT_NE(file, nullptr);
  WCHAR line[16];
  ASSERT_EQ(fgetws(line, 16, file), line);
  EXPECT_EQ(std::u16string(line), u"Gr\u00fc\u00dfe\n");
  ASSERT_EQ(fgetws(line, 4, file), line);  // a short buffer takes count - 1 characters
  EXPECT_EQ(std::u16string(line), u"\u20ac? ");
  ASSERT_EQ(fgetws(line, 16, file), line);
  EXPECT_EQ(std::u16string(line), u"5\n");
  EXPECT_EQ(fgetws(line, 16, file), nullptr);
  std::fclose(file);
}

TEST_F(StreamsTest, AFullDiskFailsTheWrite) {
  FILE* file = _wfopen(u"C:\\s\\full.txt", u"w");
  ASSERT_NE(file, nullptr);
  SetDiskFullForTesting(true);
  std::fputs("line\n", file);
  EXPECT_NE(std::fflush(file), 0);
  EXPECT_TRUE(std::ferror(file));
  std::fclose(file);
  SetDiskFullForTesting(false);
  EXPECT_EQ(FileBytes(u"C:\\s\\full.txt"), "");
}

}  // namespace
