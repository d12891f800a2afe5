// Helpers shared by the test suites.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"

namespace xjtest {

// The time a speed test allows for what an optimised build does in seconds: the sanitizer build
// (unoptimised, every access checked) runs about ten times slower.
constexpr std::chrono::seconds TimeAllowed(int seconds) {
#ifdef __SANITIZE_ADDRESS__
  return std::chrono::seconds(10 * seconds);
#else
  return std::chrono::seconds(seconds);
#endif
}
// A field of a record by its place and width, as tables of fields name it.
struct FieldSpan {
  size_t offset;
  size_t width;
};

// "41 42 0d 0a" form of bytes, so that a failed comparison shows where they differ.
std::string HexDump(std::string_view bytes);
std::string HexDump(const std::vector<BYTE>& bytes);

// UTF-8 form of a wide text, for messages.
std::string Narrow(std::u16string_view text);

// A fresh host folder below the simulated system's folder, removed with it.
std::string MakeTempDir(const char* name);

// Reads a whole host file; empty when it is missing.
std::string ReadHostFile(const std::string& path);

// Switches to a new, empty simulated system for the running test, so that tests that share a
// process do not see each other's files; returns its host folder.
std::string UseFreshSystem();

// Registers a driver of that name (no files) and adds a printer of it on LPT1: with the share
// name (empty: not shared); ERROR_SUCCESS or the failing call's error.
DWORD AddPrinterOfBareDriver(const std::string& printer, const std::string& driver,
                             const std::string& share = "");

// The names of the registered drivers, in the spooler's order.
std::vector<std::string> RegisteredDriverNames();

// The process's temporary folder below which every test's system lies (set by the test main).
void SetTestRoot(const std::string& hostDir);
const std::string& TestRoot();

// What a program printed, and its exit code (-1 when it could not be run).
struct ProgramResult {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs a program with the words as arguments and the settings ("NAME=value") added to its
// environment; its output and errors pass through files in workDir. With a limit, a program still
// running after it is killed (code 137).
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& words,
                         const std::string& workDir, const std::vector<std::string>& settings = {},
                         std::chrono::seconds limit = std::chrono::seconds(0));

// The usage convention of the project's programs: asked for it (wrong null), the usage, starting
// with usageLine, on stdout and nothing on stderr; called wrongly, "PROGRAM: WRONG" in one line,
// then the usage, on stderr and nothing on stdout.
void ExpectUsage(const ProgramResult& result, const std::string& program,
                 const std::string& usageLine, const char* wrong);

// Runs work in a child process and gives the text it answers, or nullopt when it has not answered
// within limit (the child is then killed) or died. A fault that makes the work wait or read for
// ever fails the test instead of hanging it. Failed assertions inside work do not reach the test:
// work describes what it saw in its answer.
std::optional<std::string> AnswerWithin(std::chrono::seconds limit,
                                        const std::function<std::string()>& work);

// What a user may give a reader in place of its file, which every reader must refuse at once: a
// named pipe that nobody writes to (opening it would wait for a writer), a link to /dev/zero
// (which has no end) and 3 GB of zeros (read whole, they would fill the memory).
enum class HostileFile {
  Pipe,
  LinkToDevZero,
  ThreeGigabytesOfZeros,
  // Regular files of the kernel that report size 0: pagemap reads on for about 256 GB, mem fails
  // its first read with EIO.
  LinkToProcPagemap,
  LinkToProcMem,
};
inline constexpr HostileFile kHostileFiles[] = {HostileFile::Pipe, HostileFile::LinkToDevZero,
                                                HostileFile::ThreeGigabytesOfZeros};
// The kernel's files that lie about their size, for readers and copies that trust it.
inline constexpr HostileFile kLyingFiles[] = {HostileFile::LinkToProcPagemap,
                                              HostileFile::LinkToProcMem};
// The kind's name, for test names.
std::string NameOf(HostileFile kind);
inline std::string HostileFileName(const ::testing::TestParamInfo<HostileFile>& info) {
  return NameOf(info.param);
}
inline void PrintTo(HostileFile kind, std::ostream* out) { *out << NameOf(kind); }
// Makes it at hostPath, whose folder exists; false when it cannot be made.
bool MakeHostileFile(HostileFile kind, const std::string& hostPath);
// A file of size zero bytes, which takes no room on the disk; false when it cannot be made.
bool MakeSparseFile(const std::string& hostPath, std::uintmax_t size);

// A row of a table of files that a reader with a size bound refuses: its name, how it is made at
// a host path, and whether its size is the reason.
struct RefusedFileCase {
  std::string name;
  std::function<bool(const std::string&)> make;
  bool tooLarge;
};
inline void PrintTo(const RefusedFileCase& c, std::ostream* out) { *out << c.name; }
inline std::string RefusedFileName(const ::testing::TestParamInfo<RefusedFileCase>& info) {
  return info.param.name;
}
// The hostile file of that kind; and zeros of one byte more than the reader's largest file.
RefusedFileCase RefusedFile(HostileFile kind);
RefusedFileCase OneByteTooMany(std::uintmax_t largest);

// A row of a table of files that the stand-in's bounded readers refuse (a reader of INF files,
// say), with the error they give: ERROR_ACCESS_DENIED for what is no regular file,
// ERROR_FILE_TOO_LARGE past the bound (by its size or by what its reads give), ERROR_READ_FAULT
// for a read that fails.
struct ReadRefusalCase {
  RefusedFileCase file;
  DWORD error;
};
inline void PrintTo(const ReadRefusalCase& c, std::ostream* out) { *out << c.file.name; }
inline std::string ReadRefusalName(const ::testing::TestParamInfo<ReadRefusalCase>& info) {
  return info.param.file.name;
}
// The hostile and the lying files, and zeros of one byte more than the reader's largest file.
std::vector<ReadRefusalCase> ReadRefusals(std::uintmax_t largest);

// The platform path of a host file outside the simulated system ("Z:\home\...").
std::u16string HostFileAsPlatformPath(const std::string& hostPath);

// Reads a whole file of the simulated system by its platform path; empty when it is missing.
std::string ReadPlatformFile(const char16_t* path);
// Writes a whole file of the simulated system (replacing one that is there); false when it
// cannot be created or written.
bool WritePlatformFile(const std::u16string& path, std::string_view bytes);

// The names in a folder of the simulated system (a drive's root, with its backslash, too), its
// subfolders among them, without "." and ".."; empty when the folder cannot be listed.
std::set<std::u16string> FolderEntries(const std::u16string& folder);

// Where the parts stand in a stream: each after the one before; the missing ones must not occur.
::testing::AssertionResult HoldsInOrder(const std::string& stream,
                                        const std::vector<std::string>& parts,
                                        const std::vector<std::string>& missing = {});

}  // namespace xjtest
