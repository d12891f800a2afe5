/*
 * Helpers shared by the tests: text renderings of bytes and wide text, temporary and per-test
 * system folders, simulated drivers and printers, running a program or a function under a time
 * limit, files that readers must refuse, and files and folders of the simulated platform. Host
 * paths name the real file system; HostFileAsPlatformPath writes one as a Z: platform path.
 * RunProgram and AnswerWithin both keep a hanging child from hanging the test, the first through
 * timeout and the second by killing the forked child at its deadline.
 */
#include "support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform.h"
#include "platform/simulation.h"

namespace xjtest {

// Two lowercase digits per byte, separated by spaces: {0x0A, 0xFF} gives "0a ff", and no bytes
// give "".
std::string HexDump(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    const auto b = static_cast<unsigned char>(bytes[i]);
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

std::string HexDump(const std::vector<BYTE>& bytes) {
  return HexDump(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string Narrow(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char buffer[12];
      std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
      out += buffer;
    }
  }
  return out;
}

// Lives below the current system folder, which test_main makes fresh for each test; the same name
// within one test gives the same folder.
std::string MakeTempDir(const char* name) {
  const std::filesystem::path dir = std::filesystem::path(xjsim::SystemDir()) / "test-tmp" / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

namespace {
// Set once by main before any test runs; the systems and per-test folders lie below it.
std::string testRoot;
}  // namespace

void SetTestRoot(const std::string& hostDir) { testRoot = hostDir; }

const std::string& TestRoot() { return testRoot; }

std::vector<std::string> RegisteredDriverNames() {
  DWORD needed = 0;
  DWORD count = 0;
  // The first call passes no buffer so that needed is filled; a needed of 0, or a failing second
  // call, yields an empty list.
  EnumDodadovIvizuvsW(nullptr, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  std::vector<std::string> names;
  if (needed == 0 ||
      !EnumDodadovIvizuvsW(nullptr, nullptr, 2, buffer.data(), needed, &needed, &count)) {
    return names;
  }
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.push_back(xjsim::ToUtf8(drivers[i].pName));
  return names;
}

// The driver is registered with only its name; its error, if any, is returned without adding the
// printer.
DWORD AddPrinterOfBareDriver(const std::string& printer, const std::string& driver,
                             const std::string& share) {
  xjsim::Driver registration;
  registration.name = driver;
  if (const DWORD error = xjsim::RegisterDriver(registration); error != ERROR_SUCCESS) return error;
  xjsim::Printer added;
  added.name = printer;
  added.driver = driver;
  added.port = "LPT1:";
  added.share = share;
  return xjsim::AddPrinter(added);
}

// The folder is named "Suite.Test", with each '/' of parameterised names turned into '_', and
// anything already in it is removed, so a second call in the same test starts empty again.
std::string UseFreshSystem() {
  const std::filesystem::path base = std::filesystem::path(testRoot) / "systems";
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name =
      test == nullptr ? "none" : std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path dir = base / name;
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
  xjsim::SetSystemDir(dir.string());
  return dir.string();
}

namespace {

// Each quote closes the quoting, is escaped and reopens it: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& words,
                         const std::string& workDir, const std::vector<std::string>& settings,
                         std::chrono::seconds limit) {
  // With a limit of 5 the command starts "timeout -s KILL 5 env", so the program is killed after 5
  // seconds; a limit of 0 runs it with no limit.
  std::string command =
      limit.count() > 0 ? "timeout -s KILL " + std::to_string(limit.count()) + " env" : "env";
  // env takes the NAME=value settings ahead of the program as additions to the program's
  // environment.
  for (const std::string& setting : settings) command += " " + ShellQuoted(setting);
  command += " " + ShellQuoted(program);
  for (const std::string& word : words) command += " " + ShellQuoted(word);
  const std::string out = workDir + "/out.txt", err = workDir + "/err.txt",
                    code = workDir + "/code.txt";
  // The shell writes the program's status to code.txt, so std::system reports only on the shell; a
  // nonzero answer there leaves the default result.
  command += " >" + ShellQuoted(out) + " 2>" + ShellQuoted(err) + "; echo $? >" + ShellQuoted(code);
  ProgramResult result;
  if (std::system(command.c_str()) != 0) return result;
  result.code = std::stoi(ReadHostFile(code));
  result.out = ReadHostFile(out);
  result.err = ReadHostFile(err);
  return result;
}

// When wrong is given, err must begin with "program: wrong" and, on the next line, usageLine, and
// out must be empty; otherwise out must begin with usageLine and err must be empty.
void ExpectUsage(const ProgramResult& result, const std::string& program,
                 const std::string& usageLine, const char* wrong) {
  const std::string first =
      wrong != nullptr ? program + ": " + wrong + "\n" + usageLine : usageLine;
  const std::string& said = wrong == nullptr ? result.out : result.err;
  // rfind with position 0 can match only at the start, so this is a starts-with check.
  EXPECT_EQ(said.rfind(first, 0), 0u) << said;
  EXPECT_EQ(wrong == nullptr ? result.err : result.out, "");
}

namespace {

// Sends the whole answer into the pipe; the child has nothing else to do.
void WriteAnswer(int fd, const std::string& answer) {
  for (size_t sent = 0; sent < answer.size();) {
    const ssize_t n = write(fd, answer.data() + sent, answer.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    // Exit status 3 makes AnswerWithin return nullopt instead of a truncated answer.
    if (n <= 0) _exit(3);
    sent += static_cast<size_t>(n);
  }
}

// Reads the child's answer until it closes its end (true) or the deadline passes (false).
bool ReadAnswer(int fd, std::chrono::steady_clock::time_point deadline, std::string& answer) {
  for (;;) {
    // The remaining time is taken again on each pass, so repeated reads never run past the one
    // deadline.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return false;
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // A read of 0 bytes is the end of the pipe, which comes once the child's end is closed.
    if (n <= 0) return true;
    answer.append(chunk, static_cast<size_t>(n));
  }
}

}  // namespace

std::optional<std::string> AnswerWithin(std::chrono::seconds limit,
                                        const std::function<std::string()>& work) {
  int channel[2];
  if (pipe2(channel, O_CLOEXEC) != 0) return std::nullopt;
  // Flushing before fork keeps buffered output from being written twice, once by each process.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return std::nullopt;
  }
  // The child's side effects stay in its own process; only the returned string comes back. _exit
  // skips the exit handlers copied from the parent.
  if (child == 0) {
    close(channel[0]);
    WriteAnswer(channel[1], work());
    _exit(0);
  }
  // The parent closes its copy of the writing end, since the reader sees the end of the pipe only
  // when no writing end is left open.
  close(channel[1]);
  std::string answer;
  const bool ended = ReadAnswer(channel[0], std::chrono::steady_clock::now() + limit, answer);
  close(channel[0]);
  // The child is reaped in every case, and a child past its deadline is killed first so that
  // waitpid returns.
  if (!ended) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A timeout, a death by signal, or any nonzero exit, such as 3 from WriteAnswer, gives nullopt.
  if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return answer;
}

std::string NameOf(HostileFile kind) {
  switch (kind) {
    case HostileFile::Pipe:
      return "Pipe";
    case HostileFile::LinkToDevZero:
      return "LinkToDevZero";
    case HostileFile::ThreeGigabytesOfZeros:
      return "ThreeGigabytesOfZeros";
    case HostileFile::LinkToProcPagemap:
      return "LinkToProcPagemap";
    case HostileFile::LinkToProcMem:
      return "LinkToProcMem";
  }
  return "";
}

namespace {

bool MakeLink(const char* target, const std::string& hostPath) {
  std::error_code error;
  // The error_code form reports failure, for example an existing hostPath, instead of throwing.
  std::filesystem::create_symlink(target, hostPath, error);
  return !error;
}

}  // namespace

bool MakeHostileFile(HostileFile kind, const std::string& hostPath) {
  switch (kind) {
    case HostileFile::Pipe:
      // A FIFO with no writer, so opening or reading it can block.
      return mkfifo(hostPath.c_str(), 0600) == 0;
    case HostileFile::LinkToDevZero:
      return MakeLink("/dev/zero", hostPath);
    case HostileFile::ThreeGigabytesOfZeros:
      // 3 << 30 is 3221225472 bytes.
      return MakeSparseFile(hostPath, std::uintmax_t{3} << 30);
    case HostileFile::LinkToProcPagemap:
      return MakeLink("/proc/self/pagemap", hostPath);
    case HostileFile::LinkToProcMem:
      return MakeLink("/proc/self/mem", hostPath);
  }
  return false;
}

// The file is emptied first and then extended by resize_file, so the added bytes read as zeros
// without being written.
bool MakeSparseFile(const std::string& hostPath, std::uintmax_t size) {
  std::ofstream(hostPath, std::ios::binary | std::ios::trunc).close();
  std::error_code error;
  std::filesystem::resize_file(hostPath, size, error);
  return !error;
}

// The third member is true for exactly the cases built by MakeSparseFile: ThreeGigabytesOfZeros
// here and OneByteTooMany below.
RefusedFileCase RefusedFile(HostileFile kind) {
  return {NameOf(kind), [kind](const std::string& host) { return MakeHostileFile(kind, host); },
          kind == HostileFile::ThreeGigabytesOfZeros};
}

// largest + 1 bytes: for a largest of 1048576 the file holds 1048577.
RefusedFileCase OneByteTooMany(std::uintmax_t largest) {
  return {"OneByteTooMany",
          [largest](const std::string& host) { return MakeSparseFile(host, largest + 1); }, true};
}

// Each hostile kind once, plus the one-byte-over file, each with the error code it is paired with.
std::vector<ReadRefusalCase> ReadRefusals(std::uintmax_t largest) {
  return {{RefusedFile(HostileFile::Pipe), ERROR_ACCESS_DENIED},
          {RefusedFile(HostileFile::LinkToDevZero), ERROR_ACCESS_DENIED},
          {RefusedFile(HostileFile::ThreeGigabytesOfZeros), ERROR_FILE_TOO_LARGE},
          {RefusedFile(HostileFile::LinkToProcPagemap), ERROR_FILE_CORRUPT},
          {RefusedFile(HostileFile::LinkToProcMem), ERROR_READ_FAULT},
          {OneByteTooMany(largest), ERROR_FILE_TOO_LARGE}};
}

// "/tmp/a/b.xml" becomes "Z:\tmp\a\b.xml".
std::u16string HostFileAsPlatformPath(const std::string& hostPath) {
  std::u16string path = u"Z:" + xjsim::ToUtf16(hostPath);
  std::replace(path.begin(), path.end(), u'/', u'\\');
  return path;
}

// A file that cannot be opened reads as the empty string; the bytes are read in binary mode in
// blocks of 4096.
std::string ReadPlatformFile(const char16_t* path) {
  FILE* file = _wfopen(path, u"rb");
  if (file == nullptr) return {};
  std::string content;
  char buffer[4096];
  for (size_t n = 0; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    content.append(buffer, n);
  std::fclose(file);
  return content;
}

// CREATE_ALWAYS replaces an existing file, and success needs every byte written.
bool WritePlatformFile(const std::u16string& path, std::string_view bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

std::set<std::u16string> FolderEntries(const std::u16string& folder) {
  std::set<std::u16string> names;
  // "C:\x" gives the pattern "C:\x\*" and "C:\" gives "C:\*"; only the folder's own entries are
  // listed.
  const std::u16string pattern = folder + (folder.ends_with(u'\\') ? u"*" : u"\\*");
  WIN32_FIND_DATAW entry{};
  const HANDLE find = FindFirstFileW(pattern.c_str(), &entry);
  // A missing folder gives an empty set.
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    names.insert(entry.cFileName);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
  names.erase(u".");
  names.erase(u"..");
  return names;
}

::testing::AssertionResult HoldsInOrder(const std::string& stream,
                                        const std::vector<std::string>& parts,
                                        const std::vector<std::string>& missing) {
  size_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    // Each part is searched from the end of the previous match, so matches may not overlap: in
    // "abcabc", {"bc", "ab"} holds, with "ab" found at position 3.
    const size_t found = stream.find(parts[i], at);
    if (found == std::string::npos)
      return ::testing::AssertionFailure() << "part " << i << " missing or out of order";
    at = found + parts[i].size();
  }
  // Unlike the ordered parts, each of these must be absent from the whole stream.
  for (size_t i = 0; i < missing.size(); ++i) {
    if (stream.find(missing[i]) != std::string::npos)
      return ::testing::AssertionFailure() << "part " << i << " of the missing ones found";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace xjtest
