// The printer user interface that rundll32 runs: a printer installed from a driver package's INF
// file into a fresh system (files copied, driver registered, printer added on its port, shared or
// not), each failure changing nothing, and the default printer.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_setup.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

constexpr char16_t kDriverFolder[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";

// The package fixture in C:\Package of a fresh system. Its plug-ins are fake ones that serve
// their classes and take every set-up; XJDRVICO.DLL is a module without a plug-in.
class PrintUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    const std::filesystem::path package =
        std::filesystem::path(xjsim::SystemDir()) / "drive_c/Package";
    std::filesystem::copy(XJ_TEST_PRINTER_PACKAGE, package);
    for (const auto& [module, name] : {std::pair{XJ_TEST_FAKE_UI_PLUGIN, "XJDRVUI-260.DLL"},
                                       std::pair{XJ_TEST_FAKE_RENDERER, "XJDRVUNI-260.DLL"},
                                       std::pair{XJ_TEST_MODULE, "XJDRVICO.DLL"}}) {
      ASSERT_TRUE(std::filesystem::copy_file(module, package / name));
    }
    xjsim::ui::Reset();
  }
  void TearDown() override { xjsim::ui::Reset(); }

  // Runs printui.dll's PrintUIEntry through rundll32 as the installer starts it; the exit code.
  static DWORD RunPrintUi(const std::u16string& switches) {
    std::u16string command = u"rundll32.exe printui.dll,PrintUIEntry " + switches;
    STARTUPINFOW startup{};
    PROCESS_INFORMATION process{};
    EXPECT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                               CREATE_DEFAULT_ERROR_MODE, nullptr, nullptr, &startup, &process));
    DWORD code = 0xdeadbeef;
    EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return code;
  }

  // The events after the CreateProcessW line.
  static std::vector<std::string> ProgramEvents() {
    std::vector<std::string> events = xjsim::ui::Events();
    if (!events.empty()) events.erase(events.begin());
    return events;
  }

  static std::u16string DefaultPrinter() {
    WCHAR name[64];
    DWORD size = 64;
    return GetDefaultPrinterW(name, &size) ? std::u16string(name) : u"(none)";
  }
};

// What the spooler and the driver folder hold: compared before and after a failure.
struct SystemState {
  std::vector<std::string> printers;
  std::vector<std::string> drivers;
  std::set<std::u16string> driverFiles;
  std::u16string defaultPrinter;

  bool operator==(const SystemState&) const = default;
};

SystemState StateOfSystem() {
  SystemState state;
  std::vector<xjsim::Printer> printers;
  EXPECT_EQ(xjsim::ListPrinters(printers), ERROR_SUCCESS);
  for (const xjsim::Printer& printer : printers) state.printers.push_back(printer.name);
  state.drivers = xjtest::RegisteredDriverNames();
  state.driverFiles = xjtest::FolderEntries(kDriverFolder);
  WCHAR name[64];
  DWORD size = 64;
  state.defaultPrinter = GetDefaultPrinterW(name, &size) ? name : u"";
  return state;
}

// The driver of a printer at level 8.
std::vector<BYTE> DriverOf(const std::u16string& printer) {
  std::u16string name = printer;
  HANDLE handle = nullptr;
  EXPECT_TRUE(OpenPrinterW(name.data(), &handle, nullptr));
  DWORD needed = 0;
  GetXJInstallW(handle, nullptr, 8, nullptr, 0, &needed);
  std::vector<BYTE> info(needed);
  EXPECT_TRUE(GetXJInstallW(handle, nullptr, 8, info.data(), needed, &needed));
  ClosePrinter(handle);
  return info;
}

// A printer as the installation added it: shared under its share name, or not shared.
struct ExpectedPrinter {
  std::string name;
  std::string driver;
  std::string port;
  std::string share;  // empty: not shared
};
void ExpectPrinter(const ExpectedPrinter& expected) {
  xjsim::Printer printer;
  ASSERT_EQ(xjsim::GetPrinter(expected.name, printer), ERROR_SUCCESS);
  EXPECT_EQ(printer.driver, expected.driver);
  EXPECT_EQ(printer.port, expected.port);
  EXPECT_EQ(printer.share, expected.share);
  EXPECT_EQ((printer.attributes & PRINTER_ATTRIBUTE_SHARED) != 0, !expected.share.empty());
}

// Names in the driver folder, as a driver's registration lists its files.
std::u16string InDriverFolder(const std::u16string& file) {
  return std::u16string(kDriverFolder) + u"\\" + file;
}

std::u16string FileList(std::initializer_list<const char16_t*> files) {
  std::u16string list;
  for (const char16_t* file : files) list += InDriverFolder(file) + u'\0';
  return list + u'\0';
}

TEST_F(PrintUiTest, InstallsAPrinterFromTheInfFile) {
  EXPECT_EQ(RunPrintUi(u"/if /f \"C:\\Package\\XJTEST.INF\" /m \"XJ T400\" /b \"XJ Label 1\" "
                       u"/r \"LPT1:\" /z"),
            0u);
  EXPECT_EQ(ProgramEvents(), std::vector<std::string>{"PrintUIEntry installed printer \"XJ Label "
                                                      "1\" model=\"XJ T400\" port=\"LPT1:\""});
  ExpectPrinter({"XJ Label 1", "XJ T400", "LPT1:", ""});
  // The model's files and the shared ones, not those of the other model.
  EXPECT_EQ(xjtest::FolderEntries(kDriverFolder),
            (std::set<std::u16string>{u"XJDRVUNI-260.DLL", u"XJDRVUI-260.DLL", u"xjdrvparam32.dll",
                                      u"XJT400.GPD", u"XJT400.XML"}));
  EXPECT_EQ(xjtest::ReadPlatformFile(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJT400.GPD"),
            "stand-in content of XJT400.GPD\n");

  const std::vector<BYTE> info = DriverOf(u"XJ Label 1");
  const auto* driver = reinterpret_cast<const DRIVER_INFO_8W*>(info.data());
  EXPECT_EQ(std::u16string(driver->pName), u"XJ T400");
  EXPECT_EQ(std::u16string(driver->pDriverPath), InDriverFolder(u"XJDRVUNI-260.DLL"));
  EXPECT_EQ(std::u16string(driver->pConfigFile), InDriverFolder(u"XJDRVUI-260.DLL"));
  EXPECT_EQ(std::u16string(driver->pDataFile), InDriverFolder(u"XJT400.GPD"));
  EXPECT_EQ(std::u16string(driver->pHelpFile), u"");
  // Every copied file but the data file, the plug-ins among them, ordered by name as the system
  // tool registers a package's files.
  const std::u16string dependent =
      FileList({u"XJDRVUI-260.DLL", u"XJDRVUNI-260.DLL", u"XJT400.XML", u"xjdrvparam32.dll"});
  EXPECT_EQ(std::u16string(driver->pDependentFiles, dependent.size()), dependent);
  EXPECT_EQ(std::u16string(driver->pszProvider), u"Pell Quorvant GmbH");
  EXPECT_EQ(std::u16string(driver->pszMfgName), u"Pell Quorvant GmbH");
  EXPECT_EQ(driver->dwlDriverVersion, 0x0002000600000000ULL);
  SYSTEMTIME date{};
  ASSERT_TRUE(FileTimeToSystemTime(&driver->ftDriverDate, &date));
  EXPECT_EQ(date.wYear, 2026);
  EXPECT_EQ(date.wMonth, 12);
  EXPECT_EQ(date.wDay, 13);
}

// The switches in another order, the values joined or not, a help file, and /Z: a shared printer.
TEST_F(PrintUiTest, InstallsASharedPrinterWithTheSwitchesInAnyOrder) {
  EXPECT_EQ(RunPrintUi(u"/Z /r FILE: /b\"XJ Label 2\" /m \"XJ T400U\" "
                       u"/fC:\\Package\\XJTEST.INF /if"),
            0u);
  ExpectPrinter({"XJ Label 2", "XJ T400U", "FILE:", "XJ Label 2"});
  const std::vector<BYTE> info = DriverOf(u"XJ Label 2");
  const auto* driver = reinterpret_cast<const DRIVER_INFO_8W*>(info.data());
  EXPECT_EQ(std::u16string(driver->pDataFile), InDriverFolder(u"XJT400U.GPD"));
  EXPECT_EQ(std::u16string(driver->pHelpFile), InDriverFolder(u"XJHELP.CHM"));
  const std::u16string dependent =
      FileList({u"XJDRVUI-260.DLL", u"XJDRVUNI-260.DLL", u"XJT400U.XML", u"xjdrvparam32.dll"});
  EXPECT_EQ(std::u16string(driver->pDependentFiles, dependent.size()), dependent);
}

struct FailureCase {
  const char* name;
  const char16_t* switches;
  std::string event;
};

class PrintUiFailureTest : public PrintUiTest, public ::testing::WithParamInterface<FailureCase> {};

// An earlier printer of the name, the model's XML file gone, and INF files damaged in several ways:
// the installation must check all before it copies or registers anything.
TEST_P(PrintUiFailureTest, ChangesNothingAndSaysWhy) {
  const FailureCase& c = GetParam();
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label 1", "Bare Driver"), ERROR_SUCCESS);
  ASSERT_TRUE(DeleteFileW(u"C:\\Package\\XJT400U.XML"));
  // A file outside the package, which an entry with a path could reach.
  ASSERT_TRUE(xjtest::WritePlatformFile(u"C:\\XJSetup.dll", "not of the package"));
  const SystemState before = StateOfSystem();
  xjsim::ClearRecordedMessageBoxes();
  EXPECT_EQ(RunPrintUi(c.switches), 1u);
  const std::vector<std::string> events = ProgramEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "PrintUIEntry failed: " + c.event);
  // The user sees the reason in the printer user interface's error box.
  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Printers");
  EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_OK | MB_ICONERROR));
  EXPECT_TRUE(StateOfSystem() == before);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PrintUiFailureTest,
    ::testing::Values(
        FailureCase{"InfNotFound",
                    u"/if /f \"C:\\Package\\NONE.INF\" /m \"XJ T400\" /b \"New\" /r LPT1: /z",
                    "the INF file \"C:\\\\Package\\\\NONE.INF\" cannot be read (error 2)"},
        FailureCase{"NotAPrinterInf",
                    u"/if /f \"C:\\Package\\XJNET.INF\" /m \"XJ T400\" /b \"New\" /r LPT1: /z",
                    "\"C:\\\\Package\\\\XJNET.INF\" is not a printer INF file"},
        FailureCase{"UnknownModel",
                    u"/if /f \"C:\\Package\\XJTEST.INF\" /m \"XJ T900\" /b \"New\" /r LPT1: /z",
                    "the INF file holds no model \"XJ T900\""},
        FailureCase{"UnknownPort",
                    u"/if /f \"C:\\Package\\XJTEST.INF\" /m \"XJ T400\" /b \"New\" /r LPT7: /z",
                    "unknown port \"LPT7:\""},
        FailureCase{"PrinterExists",
                    u"/if /f \"C:\\Package\\XJTEST.INF\" /m \"XJ T400\" /b \"xj label 1\" /r "
                    u"LPT1: /Z",
                    "a printer named \"xj label 1\" exists"},
        FailureCase{"FileMissing",
                    u"/if /f \"C:\\Package\\XJTEST.INF\" /m \"XJ T400U\" /b \"New\" /r LPT1: /z",
                    "the file \"XJT400U.XML\" is missing in \"C:\\\\Package\""},
        // A damaged package: a driver without its files is no driver.
        FailureCase{"NoInstallSection",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ No Section\" /b New /r LPT1: /z",
                    "the INF file holds no install section [XJNOSECTION.Install] of \"XJ No "
                    "Section\""},
        FailureCase{"DataFileNotInThePackage",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ Lost Data\" /b New /r LPT1: /z",
                    "the file \"XJT900.GPD\" is missing in \"C:\\\\Package\""},
        FailureCase{"DataFileNotCopied",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ Uncopied Data\" /b New /r LPT1: "
                    u"/z",
                    "the DataFile \"XJT400U.GPD\" is not among the files that "
                    "[XJUNCOPIED.Install] copies"},
        FailureCase{"NoDataFileEntry",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ No Data\" /b New /r LPT1: /z",
                    "the install section [XJNODATA.Install] names no DataFile"},
        FailureCase{"FilesSectionMissing",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ Lost Files\" /b New /r LPT1: /z",
                    "the INF file holds no section [XJT900.Files]"},
        // A file entry with a path: a package file outside the package's folder, copied outside
        // the driver folder.
        FailureCase{"SingleFileWithAParentFolder",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ Outside File\" /b New /r LPT1: "
                    u"/z",
                    "the file \"..\\\\XJSetup.dll\" of [XJOUTSIDE.Install] is not a plain file "
                    "name"},
        FailureCase{"ListedFileWithADrive",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ Listed Path\" /b New /r LPT1: "
                    u"/z",
                    "the file \"C:XJT400.XML\" of [XJLISTED.Files] is not a plain file name"},
        FailureCase{"DataFileWithAFolder",
                    u"/if /f C:\\Package\\XJDAMAGED.INF /m \"XJ Named Path\" /b New /r LPT1: /z",
                    "the DataFile \"Models/XJT400.GPD\" of [XJNAMED.Install] is not a plain file "
                    "name"},
        FailureCase{"InfCutInHalf",
                    u"/if /f C:\\Package\\XJCUT.INF /m \"XJ T400\" /b New /r LPT1: /z",
                    "the INF file holds no section [XJ.Shared]"},
        FailureCase{"DefaultOfAnUnknownPrinter", u"/y /n \"XJ Label 9\"",
                    "cannot make \"XJ Label 9\" the default printer (error 1801)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A package whose modules are named in each other's place, or whose configuration or driver file
// is no plug-in module at all: no module can set the printer up, and it would print without its
// settings (or not at all). The printer is not kept, the user sees why; the driver stays.
struct RefusedSetUpCase {
  const char* name;
  const char16_t* model;
  std::string reason;
  friend void PrintTo(const RefusedSetUpCase& c, std::ostream* out) { *out << c.name; }
};

class PrintUiRefusedSetUpTest : public PrintUiTest,
                                public ::testing::WithParamInterface<RefusedSetUpCase> {};

TEST_P(PrintUiRefusedSetUpTest, KeepsNoPrinterAndSaysWhy) {
  const RefusedSetUpCase& c = GetParam();
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label 1", "Bare Driver"), ERROR_SUCCESS);
  ASSERT_TRUE(SetDefaultPrinterW(u"XJ Label 1"));
  xjsim::ClearRecordedMessageBoxes();
  EXPECT_EQ(RunPrintUi(u"/if /f C:\\Package\\XJDAMAGED.INF /m \"" + std::u16string(c.model) +
                       u"\" /b New /r LPT1: /z"),
            1u);
  const std::vector<std::string> events = ProgramEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "PrintUIEntry failed: cannot set up \"New\": " + c.reason);
  const std::vector<xjsim::MessageBoxRecord> boxes = xjsim::RecordedMessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, u"Printers");
  xjsim::Printer printer;
  EXPECT_EQ(xjsim::GetPrinter("New", printer), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(DefaultPrinter(), u"XJ Label 1");
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PrintUiRefusedSetUpTest,
    ::testing::Values(
        RefusedSetUpCase{"ConfigFileIsTheGpd", u"XJ Config GPD",
                         "the configuration file \"XJT400.GPD\" cannot be loaded as a module "
                         "(error 193)"},
        RefusedSetUpCase{"ConfigFileIsAModuleOfPictures", u"XJ Config Icons",
                         "the configuration file \"XJDRVICO.DLL\" is no plug-in of the universal "
                         "driver"},
        RefusedSetUpCase{"DriverFileIsTheXml", u"XJ Driver XML",
                         "the driver file \"XJT400.XML\" cannot be loaded as a module (error 193)"},
        RefusedSetUpCase{"ModulesSwapped", u"XJ Swapped Modules",
                         "the driver's module answered the printer's set-up with 0x80040111"},
        RefusedSetUpCase{"DriverFileIsTheUserInterface", u"XJ Two UI Modules",
                         "the driver file \"XJDRVUI-260.DLL\" serves no rendering plug-in "
                         "(0x80040111)"}),
    [](const auto& info) { return std::string(info.param.name); });

// A package copied from a read-only medium with its modes: the driver folder's copies carry no
// read-only attribute, so that later installations from it, of the same model or another,
// replace them as they replace every copy.
TEST_F(PrintUiTest, InstallsFromAReadOnlyPackageAgainAndAgain) {
  const std::filesystem::path package =
      std::filesystem::path(xjsim::SystemDir()) / "drive_c/Package";
  for (const std::filesystem::directory_entry& file :
       std::filesystem::directory_iterator(package)) {
    std::filesystem::permissions(file.path(), std::filesystem::perms::owner_read |
                                                  std::filesystem::perms::group_read |
                                                  std::filesystem::perms::others_read);
  }
  for (const auto& [printer, model] :
       {std::pair{u"XJ Label 1", u"XJ T400"}, std::pair{u"XJ Label 2", u"XJ T400"},
        std::pair{u"XJ Label 3", u"XJ T400U"}}) {
    SCOPED_TRACE(xjtest::Narrow(printer));
    EXPECT_EQ(RunPrintUi(u"/if /f C:\\Package\\XJTEST.INF /m \"" + std::u16string(model) +
                         u"\" /b \"" + printer + u"\" /r LPT1: /z"),
              0u);
    xjsim::Printer installed;
    EXPECT_EQ(xjsim::GetPrinter(xjtest::Narrow(printer), installed), ERROR_SUCCESS);
  }
  for (const std::u16string& file : xjtest::FolderEntries(kDriverFolder)) {
    SCOPED_TRACE(xjtest::Narrow(file));
    EXPECT_EQ(GetFileAttributesW(InDriverFolder(file).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
  }
}

// An INF file that became a pipe, a device, a file too large or one that cannot be read after
// the installer listed it: the installation ends at once and says that the file cannot be read.
class PrintUiNoInfFileTest : public PrintUiTest,
                             public ::testing::WithParamInterface<xjtest::ReadRefusalCase> {};

TEST_P(PrintUiNoInfFileTest, EndsAtOnceAndSaysWhy) {
  const xjtest::ReadRefusalCase& c = GetParam();
  const std::string inf = xjsim::SystemDir() + "/drive_c/Package/XJTEST.INF";
  ASSERT_TRUE(std::filesystem::remove(inf));
  ASSERT_TRUE(c.file.make(inf));
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [] {
    const DWORD code =
        RunPrintUi(u"/if /f \"C:\\Package\\XJTEST.INF\" /m \"XJ T400\" /b New /r LPT1: /z");
    const std::vector<std::string> events = ProgramEvents();
    return std::to_string(code) + " " + (events.empty() ? "" : events.front());
  });
  ASSERT_TRUE(answer.has_value()) << "the installation did not end";
  EXPECT_EQ(*answer,
            "1 PrintUIEntry failed: the INF file \"C:\\\\Package\\\\XJTEST.INF\" cannot be read "
            "(error " +
                std::to_string(c.error) + ")");
}

INSTANTIATE_TEST_SUITE_P(Files, PrintUiNoInfFileTest,
                         ::testing::ValuesIn(xjtest::ReadRefusals(xjsim::kMaxInfFileBytes)),
                         xjtest::ReadRefusalName);

TEST_F(PrintUiTest, MakesAPrinterTheDefaultPrinter) {
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label 1", "Bare Driver"), ERROR_SUCCESS);
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label 2", "Bare Driver"), ERROR_SUCCESS);
  EXPECT_EQ(DefaultPrinter(), u"(none)");
  // The installer's form: the name joined to its switch.
  EXPECT_EQ(RunPrintUi(u"/y /n\"XJ Label 2\""), 0u);
  EXPECT_EQ(DefaultPrinter(), u"XJ Label 2");
  EXPECT_EQ(RunPrintUi(u"/n \"xj label 1\" /y"), 0u);
  EXPECT_EQ(DefaultPrinter(), u"XJ Label 1") << "the printer's own name";
  xjsim::RegistryValue device;
  ASSERT_EQ(xjsim::ReadRegistryValue(
                "HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows", "Device", device),
            ERROR_SUCCESS);
  EXPECT_EQ(device.type, static_cast<DWORD>(REG_SZ));
  const std::u16string text = u"XJ Label 1,winspool,Ne00:";
  ASSERT_EQ(device.data.size(), (text.size() + 1) * 2);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(device.data.data()), text.size()),
            text);
}

TEST_F(PrintUiTest, GetDefaultPrinterMeasuresAndRefuses) {
  DWORD size = 64;
  SetLastError(0);
  EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  ASSERT_EQ(xjtest::AddPrinterOfBareDriver("XJ Label 1", "Bare Driver"), ERROR_SUCCESS);
  ASSERT_TRUE(SetDefaultPrinterW(u"XJ Label 1"));
  size = 0;
  EXPECT_FALSE(GetDefaultPrinterW(nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(size, 11u) << "with the null";
  WCHAR name[11];
  size = 10;
  EXPECT_FALSE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(size, 11u);
  size = 11;
  EXPECT_TRUE(GetDefaultPrinterW(name, &size));
  EXPECT_EQ(std::u16string(name), u"XJ Label 1");
  SetLastError(0);
  EXPECT_FALSE(SetDefaultPrinterW(u"Nobody"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PRINTER_NAME));
  EXPECT_EQ(DefaultPrinter(), u"XJ Label 1");
}

}  // namespace
