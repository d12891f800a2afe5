// xjsystem, run as a program: its commands change the same system that the platform's calls see,
// and its errors are clear messages with a non-zero exit code.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

using Result = xjtest::ProgramResult;

// A fresh folder per test for the system that xjsystem works on (named with --dir).
class XjsystemTest : public ::testing::Test {
 protected:
  // Each test gets its own temporary folder named after the test, with the system in its "system"
  // subfolder. The process-wide system folder is saved first so that TearDown can restore it after
  // the tests and DriverInfoOf switch it with SetSystemDir.
  void SetUp() override {
    work_ = xjtest::MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = work_ + "/system";
    original_ = xjsim::SystemDir();
  }
  void TearDown() override { xjsim::SetSystemDir(original_); }

  // The words are taken by value, so prepending "--dir" and this test's folder never changes the
  // caller's vector. Every command therefore works on this test's system and no other.
  Result Run(std::vector<std::string> words) {
    words.insert(words.begin(), {"--dir", dir_});
    return xjtest::RunProgram(XJSYSTEM_PATH, words, work_);
  }

  // A system with the driver "XJ Driver" installed from a package folder and the printer
  // "XJ Label 1".
  void CreateWithPrinter() {
    // A failed ASSERT here only returns from this helper, not from the calling test, which then
    // goes on with a half-built system.
    ASSERT_EQ(Run({"create"}).code, 0);
    const std::string package = work_ + "/package";
    std::filesystem::create_directories(package);
    // The package holds a data file, a help file and a settings file. The checks further down
    // expect the first two as the driver's pDataFile and pHelpFile.
    std::ofstream(package + "/XJ4000.GPD") << "*GPDSpecVersion: \"1.0\"\n";
    std::ofstream(package + "/XJDRV-260.CHM") << "help";
    std::ofstream(package + "/XJ4000.xml") << "<XSDKVRConfig/>";
    const Result installed = Run({"install-driver", "--name", "XJ Driver", "--from", package,
                                  "--version", "2.4.1.0", "--date", "3/17/2025"});
    ASSERT_EQ(installed.code, 0) << installed.err;
    // The driver is named in lower case while it was installed as "XJ Driver", so add-printer has
    // to match driver names without regard to case.
    const Result added = Run({"add-printer", "XJ Label 1", "--driver", "xj driver"});
    ASSERT_EQ(added.code, 0) << added.err;
  }

  // The level-3 driver information of a printer of the system, as the platform's calls see it;
  // empty when the printer cannot be opened or read.
  std::vector<BYTE> DriverInfoOf(std::u16string printerName) {
    // Platform calls read whichever system folder is set, so it must point at this test's folder
    // before OpenPrinterW.
    xjsim::SetSystemDir(dir_);
    HANDLE printer = nullptr;
    // OpenPrinterW wants a non-const pointer, which is why the name is taken by value and its
    // data() passed.
    if (!OpenPrinterW(printerName.data(), &printer, nullptr)) return {};
    // The 4096 bytes are a fixed guess. If the call fails, for a small buffer or any other reason,
    // the result is empty, and `needed` is never consulted.
    std::vector<BYTE> buffer(4096);
    DWORD needed = 0;
    if (!GetXJInstallW(printer, nullptr, 3, buffer.data(), static_cast<DWORD>(buffer.size()),
                       &needed))
      buffer.clear();
    // The handle is closed whether or not the driver information could be read.
    ClosePrinter(printer);
    return buffer;
  }

  std::string work_;
  std::string dir_;
  std::string original_;
};

// Before "create" there is no system, so even a read-only command fails with code 1 and names the
// folder it looked in.
TEST_F(XjsystemTest, CreatesASystemOnce) {
  Result result = Run({"printers"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("no simulated system in " + dir_), std::string::npos) << result.err;

  result = Run({"create"});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/drive_c/Users/ben/Documents"));
  // A second "create" on the same folder is refused instead of rebuilding the system.
  result = Run({"create"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("exists already"), std::string::npos) << result.err;

  result = Run({"ports"});
  // A fresh system offers exactly these two ports, in this order.
  EXPECT_EQ(result.out, "LPT1:\nFILE:\n");
}

TEST_F(XjsystemTest, InstallsDriversAndPrintersThatThePlatformSees) {
  CreateWithPrinter();
  EXPECT_TRUE(
      std::filesystem::exists(dir_ + "/drive_c/Windows/System32/spool/drivers/x64/3/XJ4000.GPD"));
  // No --port was given to add-printer, so the printer is on LPT1:, the first port.
  EXPECT_EQ(Run({"printers"}).out, "XJ Label 1  driver: XJ Driver  port: LPT1:\n");

  // The user is pinned only around the platform call and unpinned before any ASSERT. A failed
  // assertion therefore cannot leave the pin set for later steps.
  xjsim::PinUser(u"ben");
  // The name is in upper case, so the platform must find printers without regard to case.
  const std::vector<BYTE> buffer = DriverInfoOf(u"XJ LABEL 1");
  xjsim::PinUser(nullptr);
  ASSERT_FALSE(buffer.empty());
  // The buffer is kept alive while the structure's string pointers are read.
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pDataFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJ4000.GPD");
  EXPECT_EQ(std::u16string(info->pHelpFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRV-260.CHM");

  // Removing by a lower-case name must also work; the printer list is empty afterwards.
  EXPECT_EQ(Run({"remove-printer", "xj label 1"}).code, 0);
  EXPECT_EQ(Run({"printers"}).out, "");
}

TEST_F(XjsystemTest, InstallsOneDriverPerModelWithItsGpd) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const Result installed =
      Run({"install-models", "--from", XJ_MODELS_DATA_DIR, "--version", "2.6.0.3"});
  ASSERT_EQ(installed.code, 0) << installed.err;
  // The first output line is skipped. If the output had no newline, find would return npos, npos +
  // 1 wraps to 0, and the whole output would be compared.
  EXPECT_EQ(installed.out.substr(installed.out.find('\n') + 1),
            "installed driver XJ T400U  data file: XJT400U.GPD\n"
            "installed driver XJ T400  data file: XJT400.GPD\n"
            "installed driver XJ C600D  data file: XJC600D.GPD\n"
            "installed driver XJ C600  data file: XJC600.GPD\n"
            "installed driver XJ E200  data file: XJE200.GPD\n"
            "installed driver XJ M600V  data file: XJM600V.GPD\n"
            "installed driver XJ M600  data file: XJM600.GPD\n"
            "installed driver XJ GENERIC  data file: XJGENERIC.GPD\n"
            "installed driver XJ TEST  data file: XJTEST.GPD\n");
  // Each model's driver takes the model's name, so a printer can be added with it directly.
  const Result added = Run({"add-printer", "Colour", "--driver", "XJ C600D"});
  ASSERT_EQ(added.code, 0) << added.err;
  EXPECT_TRUE(
      std::filesystem::exists(dir_ + "/drive_c/Windows/System32/spool/drivers/x64/3/XJC600D.GPD"));

  const std::vector<BYTE> buffer = DriverInfoOf(u"Colour");
  ASSERT_FALSE(buffer.empty());
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pName), u"XJ C600D");
  EXPECT_EQ(std::u16string(info->pDataFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJC600D.GPD");
  // Of the models' files only the model's own settings file is one of this driver's.
  ASSERT_NE(info->pDependentFiles, nullptr);
  // pDependentFiles is a list of strings, each ended by a NUL, with one more NUL after the last.
  const std::u16string first(info->pDependentFiles);
  EXPECT_EQ(first, u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJC600D.XML");
  // If the first entry has N characters, index N is its own NUL, and a 0 at index N + 1 ends the
  // list. This proves there is exactly one dependent file.
  EXPECT_EQ(info->pDependentFiles[first.size() + 1], 0);
}

TEST_F(XjsystemTest, InstallsNoModelWhenAGpdIsMissing) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const std::string package = work_ + "/package";
  std::filesystem::create_directories(package);
  // Only XJT400.GPD is supplied, so the other models, XJ T400U among them, lack their GPD.
  std::filesystem::copy_file(std::string(XJ_MODELS_DATA_DIR) + "/XJT400.GPD",
                             package + "/XJT400.GPD");
  const Result installed = Run({"install-models", "--from", package});
  EXPECT_EQ(installed.code, 1);
  EXPECT_NE(installed.err.find("the GPD XJT400U.GPD of model XJ T400U is missing"),
            std::string::npos)
      << installed.err;
  // XJ T400 had its GPD, yet it was not installed either. One missing GPD stops every model from
  // being installed.
  const Result added = Run({"add-printer", "P", "--driver", "XJ T400"});
  EXPECT_EQ(added.code, 1);
  EXPECT_NE(added.err.find("no such driver"), std::string::npos) << added.err;
}

TEST_F(XjsystemTest, SetsPrinterDataThatThePlatformReads) {
  CreateWithPrinter();
  EXPECT_EQ(
      Run({"printer-data", "XJ Label 1", "Variant", "--type", "dword", "--data", "0x10"}).code, 0);
  EXPECT_EQ(
      Run({"printer-data", "XJ Label 1", "ChooseColor", "--type", "binary", "--data", "01 0a ff"})
          .code,
      0);
  EXPECT_EQ(
      Run({"printer-data", "XJ Label 1", "DriverName", "--type", "sz", "--data", "XJ4000"}).code,
      0);
  EXPECT_EQ(Run({"printer-data", "XJ Label 1", "MaterialName", "--type", "multi_sz", "--data",
                 "Paper", "--data", "Foil"})
                .code,
            0);

  xjsim::SetSystemDir(dir_);
  // The buffer is filled with 0xbd so that unwritten bytes are visible. Only the first `size`
  // bytes are compared.
  std::vector<BYTE> data(64, 0xbd);
  // size is both the buffer's capacity going in and the stored length coming out. That is why it
  // is reset to 64 before each read.
  DWORD type = 0, size = 64;
  const char16_t* path =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\XJ Label 1\\DodadovIvizuvData";
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, path, u"Variant", &type, data.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  // The DWORD 16 (0x10) is stored little-endian as four bytes.
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(data.begin(), data.begin() + size)), "10 00 00 00");
  size = 64;
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, path, u"ChooseColor", &type, data.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(data.begin(), data.begin() + size)), "01 0a ff");
  size = 64;
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, path, u"MaterialName", &type, data.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_MULTI_SZ);
  // In UTF-16LE, "Paper" plus NUL is 12 bytes and "Foil" plus NUL is 10, and the closing NUL adds
  // 2, for 24 bytes in all.
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(data.begin(), data.begin() + size)),
            "50 00 61 00 70 00 65 00 72 00 00 00 46 00 6f 00 69 00 6c 00 00 00 00 00");

  // show-printer accepts a lower-case name but prints the name as stored, followed by one line per
  // value.
  const Result shown = Run({"show-printer", "xj label 1"});
  EXPECT_EQ(shown.code, 0);
  EXPECT_NE(shown.out.find("Printer:    XJ Label 1\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("  Variant  REG_DWORD  0x00000010 (16)\n"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("  ChooseColor  REG_BINARY  01 0a ff\n"), std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("  DriverName  REG_SZ  \"XJ4000\"\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("  MaterialName  REG_MULTI_SZ  \"Paper\", \"Foil\"\n"),
            std::string::npos)
      << shown.out;
  // The value name is matched without case, and the stored spelling "Variant" is printed.
  EXPECT_EQ(Run({"printer-data", "XJ Label 1", "variant"}).out,
            "Variant  REG_DWORD  0x00000010 (16)\n");
}

TEST_F(XjsystemTest, ReadsAndWritesRegistryValues) {
  ASSERT_EQ(Run({"create"}).code, 0);
  // The decimal "12" becomes the DWORD 0x0c.
  EXPECT_EQ(Run({"reg-set", "HKCU\\Software\\XJ", "Count", "--type", "dword", "--data", "12"}).code,
            0);
  std::vector<BYTE> blob(40);
  // The blob holds the bytes 0 to 39, which gives the hex dump below predictable rows.
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<BYTE>(i);
  EXPECT_EQ(Run({"reg-set", "HKLM\\SOFTWARE\\XJ", "Blob", "--type", "binary", "--data",
                 xjtest::HexDump(blob)})
                .code,
            0);

  // The current user of a fresh system is anna.
  xjsim::SetSystemDir(dir_);
  DWORD count = 0, size = 4;
  // HKCU written by xjsystem is read here through HKEY_USERS under the current user's name. The
  // size 4 fits the DWORD, and a null type pointer is accepted.
  EXPECT_EQ(SHGetValueW(HKEY_USERS, u"anna\\Software\\XJ", u"Count", nullptr, &count, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 12u);

  // The long root name HKEY_CURRENT_USER is accepted, and key and value names match without case.
  EXPECT_EQ(Run({"reg-get", "HKEY_CURRENT_USER\\software\\xj", "COUNT"}).out,
            "Count  REG_DWORD  0x0000000c (12)\n");
  // Without a value name every value of the key is listed. Binary data comes 16 bytes a row with
  // hex offsets, so 40 bytes give rows at 0000, 0010 and 0020, the last with 8 bytes.
  EXPECT_EQ(Run({"reg-get", "HKLM\\SOFTWARE\\XJ"}).out,
            "  Blob  REG_BINARY  40 bytes\n"
            "    0000: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n"
            "    0010: 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f\n"
            "    0020: 20 21 22 23 24 25 26 27\n");
  // Subkeys in name order; a fresh system already describes its operating system.
  EXPECT_EQ(Run({"reg-get", "HKLM\\SOFTWARE"}).out, "  [Microsoft]\n  [XJ]\n");
}

TEST_F(XjsystemTest, ListsJobsAndWritesTheirBytes) {
  CreateWithPrinter();
  // The platform calls below must reach this test's system.
  xjsim::SetSystemDir(dir_);
  std::u16string name = u"XJ Label 1";
  HANDLE printer = nullptr;
  ASSERT_TRUE(OpenPrinterW(name.data(), &printer, nullptr));
  // DOC_INFO_1W holds non-const pointers, so the document name is kept in a mutable string.
  std::u16string document = u"Reloaded Print-File";
  DOC_INFO_1W doc{document.data(), nullptr, nullptr};
  // A job id of 0 means the document could not be started.
  const DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
  ASSERT_NE(job, 0u);
  // The length 20 is given because the text holds a NUL. Without it the string would stop after
  // the 17 characters before the NUL.
  std::string bytes("^FJDTS-r--------_\0\r\n", 20);
  DWORD written = 0;
  ASSERT_TRUE(WritePrinter(printer, bytes.data(), static_cast<DWORD>(bytes.size()), &written));
  ASSERT_TRUE(EndDocPrinter(printer));
  ClosePrinter(printer);

  // The job is listed under anna, the current user, because no user is pinned here. 0 pages is
  // expected for the 20 bytes written.
  EXPECT_EQ(Run({"jobs"}).out,
            std::to_string(job) +
                "  complete  0 pages  20 bytes  printer: XJ Label 1  document: Reloaded Print-File"
                "  user: anna\n");
  const std::string file = work_ + "/job.prn";
  EXPECT_EQ(Run({"job-bytes", std::to_string(job), file}).code, 0);
  // Comparing hex dumps keeps a mismatch readable despite the NUL and line-break bytes.
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadHostFile(file)), xjtest::HexDump(bytes));
}

// Wrong calls: the exit code and the words the message must hold.
struct ErrorCase {
  // The name becomes the test's name through the lambda below, so each case needs a distinct name
  // that gtest accepts.
  const char* name;
  std::vector<std::string> words;
  int code;
  const char* message;
};

// The parameterised fixture reuses the same per-test folder and Run helper.
class XjsystemErrorTest : public XjsystemTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(XjsystemErrorTest, ExplainsAndFails) {
  // Every case runs against a system with a driver, a printer and LPT1: in use. This gives
  // PrinterExists and PortInUse something to collide with.
  CreateWithPrinter();
  const ErrorCase& c = GetParam();
  const Result result = Run(c.words);
  EXPECT_EQ(result.code, c.code);
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  // A failing command writes nothing to standard output; its message goes only to standard error.
  EXPECT_EQ(result.out, "");
}

// In this table, code 2 goes with malformed commands, options or values, and code 1 with names,
// keys or jobs that are unknown or already taken. A PortInUse case gets 1 because LPT1: is the
// printer's port.
INSTANTIATE_TEST_SUITE_P(
    Calls, XjsystemErrorTest,
    ::testing::Values(
        ErrorCase{.name = "UnknownPrinter",
                  .words = {"show-printer", "Nope"},
                  .code = 1,
                  .message = "printer \"Nope\": no such printer"},
        ErrorCase{.name = "UnknownDriver",
                  .words = {"add-printer", "P", "--driver", "Nope"},
                  .code = 1,
                  .message = "no such driver"},
        ErrorCase{.name = "UnknownPort",
                  .words = {"add-printer", "P", "--driver", "XJ Driver", "--port", "COM9:"},
                  .code = 1,
                  .message = "no such port"},
        ErrorCase{.name = "PrinterExists",
                  .words = {"add-printer", "xj label 1", "--driver", "XJ Driver"},
                  .code = 1,
                  .message = "exists already"},
        ErrorCase{.name = "PortInUse",
                  .words = {"remove-port", "LPT1:"},
                  .code = 1,
                  .message = "a printer uses it"},
        ErrorCase{.name = "MissingValue",
                  .words = {"printer-data", "XJ Label 1", "Nope"},
                  .code = 1,
                  .message = "not found"},
        ErrorCase{.name = "BadNumber",
                  .words = {"printer-data", "XJ Label 1", "V", "--type", "dword", "--data", "12x"},
                  .code = 2,
                  .message = "not a 32-bit number"},
        ErrorCase{.name = "NumberTooLarge",
                  .words = {"reg-set", "HKLM\\X", "V", "--type", "dword", "--data", "4294967296"},
                  .code = 2,
                  .message = "not a 32-bit number"},
        ErrorCase{.name = "OddHex",
                  .words = {"printer-data", "XJ Label 1", "V", "--type", "binary", "--data", "012"},
                  .code = 2,
                  .message = "not hexadecimal bytes"},
        ErrorCase{.name = "UnknownType",
                  .words = {"reg-set", "HKLM\\X", "V", "--type", "qword", "--data", "1"},
                  .code = 2,
                  .message = "unknown value type"},
        ErrorCase{.name = "TypeWithoutData",
                  .words = {"reg-set", "HKLM\\X", "V", "--type", "dword"},
                  .code = 2,
                  .message = "needs --type and --data"},
        ErrorCase{.name = "BadRoot",
                  .words = {"reg-get", "HKXX\\Software"},
                  .code = 1,
                  .message = "a key starts with HKLM, HKCU or HKU"},
        ErrorCase{.name = "MissingKey",
                  .words = {"reg-get", "HKLM\\Nope"},
                  .code = 1,
                  .message = "not found"},
        ErrorCase{.name = "BadForm",
                  .words = {"add-form", "F", "0", "30"},
                  .code = 2,
                  .message = "millimetres above 0"},
        ErrorCase{.name = "UnknownJob",
                  .words = {"job-bytes", "99", "/dev/null"},
                  .code = 1,
                  .message = "no such job: 99"},
        ErrorCase{.name = "UnknownOption",
                  .words = {"printers", "--verbose", "1"},
                  .code = 2,
                  .message = "unknown option"},
        ErrorCase{.name = "MissingName",
                  .words = {"remove-printer"},
                  .code = 2,
                  .message = "usage: xjsystem remove-printer NAME"},
        ErrorCase{.name = "UnknownCommand",
                  .words = {"frobnicate"},
                  .code = 2,
                  .message = "unknown command: frobnicate"},
        ErrorCase{.name = "ModelsWithoutFolder",
                  .words = {"install-models"},
                  .code = 2,
                  .message = "install-models needs --from"},
        ErrorCase{.name = "ModelsFromNowhere",
                  .words = {"install-models", "--from", "/nonexistent/models"},
                  .code = 1,
                  .message = "is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without "create", the store file is written directly as 8192 bytes of 0x7f.
TEST_F(XjsystemTest, ReportsABrokenStore) {
  std::filesystem::create_directories(dir_);
  std::ofstream(dir_ + "/system.db", std::ios::binary) << std::string(8192, '\x7f');
  const Result result = Run({"printers"});
  EXPECT_EQ(result.code, 1);
  // The error names the store's path and the registry error the platform reported.
  EXPECT_NE(result.err.find(dir_ + "/system.db"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("ERROR_REGISTRY_CORRUPT"), std::string::npos) << result.err;
  // "create" fails with code 1 on this folder as well.
  EXPECT_EQ(Run({"create"}).code, 1);
}

}  // namespace
