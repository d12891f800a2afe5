// Files of this machine read whole for the hosts: only a regular file, within its bound, as long
// as its size says; everything else refused at once with the reason.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim_files.h"
#include "support/test_support.h"

namespace {

struct ReadCase {
  const char* name;
  std::function<bool(const std::string&)> make;  // makes the file at a host path
  size_t most;
  const char* problem;  // "" when the file is read
  const char* bytes;    // what was read
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

bool MakeText(const std::string& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
  return std::filesystem::exists(path);
}

class ReadRegularFileTest : public ::testing::TestWithParam<ReadCase> {};

// The reader never waits: a pipe that nobody writes to, a device without end and a kernel file
// that reads on past its size would each keep it for ever.
TEST_P(ReadRegularFileTest, ReadsOnlyARegularFileWithinItsBound) {
  const ReadCase& c = GetParam();
  const std::string path = xjtest::MakeTempDir("read") + "/file";
  ASSERT_TRUE(c.make(path));
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    std::string bytes = "old";
    const std::string problem = xjsim::ReadRegularFile(path, c.most, bytes);
    return problem + "|" + bytes;
  });
  ASSERT_TRUE(answer.has_value()) << "the read did not end";
  EXPECT_EQ(*answer, std::string(c.problem) + "|" + c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadRegularFileTest,
    ::testing::Values(
        ReadCase{.name = "Regular",
                 .make = [](const std::string& p) { return MakeText(p, "abc"); },
                 .most = 3,
                 .problem = "",
                 .bytes = "abc"},
        ReadCase{.name = "Empty",
                 .make = [](const std::string& p) { return MakeText(p, ""); },
                 .most = 3,
                 .problem = "",
                 .bytes = ""},
        ReadCase{.name = "OneByteTooMany",
                 .make = [](const std::string& p) { return MakeText(p, "abcd"); },
                 .most = 3,
                 .problem = "it is too large: 4 bytes, more than 3 bytes",
                 .bytes = ""},
        ReadCase{.name = "Missing",
                 .make = [](const std::string&) { return true; },
                 .most = 3,
                 .problem = "there is no such file",
                 .bytes = ""},
        ReadCase{.name = "Folder",
                 .make = [](const std::string& p) { return std::filesystem::create_directory(p); },
                 .most = 3,
                 .problem = "it is a folder, not a regular file",
                 .bytes = ""},
        ReadCase{.name = "Pipe",
                 .make = xjtest::RefusedFile(xjtest::HostileFile::Pipe).make,
                 .most = 3,
                 .problem = "it is a pipe, not a regular file",
                 .bytes = ""},
        ReadCase{.name = "LinkToDevZero",
                 .make = xjtest::RefusedFile(xjtest::HostileFile::LinkToDevZero).make,
                 .most = 3,
                 .problem = "it is a device, not a regular file",
                 .bytes = ""},
        ReadCase{.name = "ThreeGigabytesOfZeros",
                 .make = xjtest::RefusedFile(xjtest::HostileFile::ThreeGigabytesOfZeros).make,
                 .most = size_t{4} << 20,
                 .problem = "it is too large: 3072 MiB, more than 4 MiB",
                 .bytes = ""},
        // Size 0, yet its reading goes on for some 256 GB.
        ReadCase{.name = "LinkToProcPagemap",
                 .make = xjtest::RefusedFile(xjtest::HostileFile::LinkToProcPagemap).make,
                 .most = 3,
                 .problem = "it holds more than the 0 bytes its size says",
                 .bytes = ""},
        // Size 0, and its first read fails.
        ReadCase{.name = "LinkToProcMem",
                 .make = xjtest::RefusedFile(xjtest::HostileFile::LinkToProcMem).make,
                 .most = 3,
                 .problem = "reading it failed: Input/output error",
                 .bytes = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A reader that brings its own memory is asked once for the file's size and gets the bytes in it;
// one that has none to give is told so, and nothing is read.
TEST(ReadRegularFileIntoTest, ReadsIntoTheCallersMemory) {
  const std::string path = xjtest::MakeTempDir("into") + "/file";
  ASSERT_TRUE(MakeText(path, "abc"));
  std::vector<size_t> asked;
  char memory[8] = "-------";
  size_t length = 99;
  EXPECT_EQ(xjsim::ReadRegularFileInto(
                path, 3,
                [&](size_t size) {
                  asked.push_back(size);
                  return memory;
                },
                length),
            "");
  EXPECT_EQ(asked, std::vector<size_t>{3});
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(std::string(memory), "abc----");

  length = 99;
  EXPECT_EQ(xjsim::ReadRegularFileInto(
                path, 3, [](size_t) -> char* { return nullptr; }, length),
            "there is not enough memory to read it");
  EXPECT_EQ(length, 0u);
}

// What stands at a path, for the hosts' messages.
TEST(NonRegularKindOfTest, NamesWhatIsNoRegularFile) {
  const std::string dir = xjtest::MakeTempDir("kinds");
  ASSERT_TRUE(MakeText(dir + "/file", "x"));
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, dir + "/pipe"));
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::LinkToDevZero, dir + "/zero"));
  EXPECT_EQ(xjsim::NonRegularKindOf(dir + "/file"), "");
  EXPECT_EQ(xjsim::NonRegularKindOf(dir + "/missing"), "");
  EXPECT_EQ(xjsim::NonRegularKindOf(dir), "a folder");
  EXPECT_EQ(xjsim::NonRegularKindOf(dir + "/pipe"), "a pipe");
  EXPECT_EQ(xjsim::NonRegularKindOf(dir + "/zero"), "a device");
}

}  // namespace
