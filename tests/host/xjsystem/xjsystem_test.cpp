// xjsystem, run as a program: its commands change the same system that the platform's calls see,
// and its errors are clear messages with a non-zero exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"
#include "xjsystem_fixture.h"

namespace {

using Result = xjtest::ProgramResult;

// A fresh folder per test for the system that xjsystem works on (named with --dir).
class XjsystemTest : public xjtest::XjsystemProgramTest {
 protected:
  // A system with the driver "XJ Driver" installed from a package folder and the printer
  // "XJ Label 1".
  void CreateWithPrinter() {
    // Every later step needs the system that create makes; a second create in the same folder
    // would fail, so CreateWithPrinter is called at most once per test.
    ASSERT_EQ(Run({"create"}).code, 0);
    const std::string package = work_ + "/package";
    std::filesystem::create_directories(package);
    // The GPD holds only its spec-version line, and install-driver accepts that. The CHM and XML
    // files show up later as the driver's help file and as a dependent file.
    std::ofstream(package + "/XJ4000.GPD") << "*GPDSpecVersion: \"1.0\"\n";
    std::ofstream(package + "/XJDRV-260.CHM") << "help";
    std::ofstream(package + "/XJ4000.xml") << "<XSDKVRConfig/>";
    // The version and date are valid here; XjsystemRefusedDriverTest appends a bad value after
    // them to check each option alone.
    const Result installed = Run({"install-driver", "--name", "XJ Driver", "--from", package,
                                  "--version", "2.4.1.0", "--date", "3/17/2025"});
    ASSERT_EQ(installed.code, 0) << installed.err;
    // The driver is named in lower case, yet the printers listing shows it as "XJ Driver", so the
    // driver lookup ignores case.
    const Result added = Run({"add-printer", "XJ Label 1", "--driver", "xj driver"});
    ASSERT_EQ(added.code, 0) << added.err;
  }

  // Prints a document of the given bytes on "XJ Label 1" through the platform's calls, recording
  // the output file when one is given; the job's id, 0 when a call failed.
  DWORD PrintDocument(std::u16string document, std::u16string outputFile,
                      const std::string& bytes) {
    // Points this process's platform calls at the test's system; the fixture's TearDown puts the
    // process's own system back.
    xjsim::SetSystemDir(dir_);
    std::u16string name = u"XJ Label 1";
    HANDLE printer = nullptr;
    if (!OpenPrinterW(name.data(), &printer, nullptr)) return 0;
    // The document and output names are taken by value so that data() gives the non-const pointers
    // DOC_INFO_1W needs, and they stay valid through the calls. An empty output name becomes
    // nullptr: the job is spooled. A name prints the job to that file.
    DOC_INFO_1W doc{document.data(), outputFile.empty() ? nullptr : outputFile.data(), nullptr};
    // StartDocPrinterW gives the new job's id, or 0 when it fails.
    DWORD job = StartDocPrinterW(printer, 1, reinterpret_cast<BYTE*>(&doc));
    DWORD written = 0;
    // Writing and ending run only for a started job; because of the short circuit, EndDocPrinter
    // is skipped when WritePrinter fails. Either failure turns the result into 0, while
    // ClosePrinter below still runs for any opened printer.
    if (job != 0 && (!WritePrinter(printer, const_cast<char*>(bytes.data()),
                                   static_cast<DWORD>(bytes.size()), &written) ||
                     !EndDocPrinter(printer))) {
      // A job id of 0 tells the caller that some step failed, the same value StartDocPrinterW
      // gives on failure.
      job = 0;
    }
    ClosePrinter(printer);
    return job;
  }

  // The level-3 driver information of a printer of the system, as the platform's calls see it;
  // empty when the printer cannot be opened or read.
  std::vector<BYTE> DriverInfoOf(std::u16string printerName) {
    // Sets the system again because a test may call this after other code has switched the process
    // to another system.
    xjsim::SetSystemDir(dir_);
    HANDLE printer = nullptr;
    if (!OpenPrinterW(printerName.data(), &printer, nullptr)) return {};
    // A fixed 4096-byte buffer holds the DRIVER_INFO_3W record followed by the strings its
    // pointers point into. Callers therefore keep the vector alive while they read the record. If
    // the call fails, for instance because the buffer is too small (needed is not retried), the
    // result is empty.
    std::vector<BYTE> buffer(4096);
    DWORD needed = 0;
    if (!GetXJInstallW(printer, nullptr, 3, buffer.data(), static_cast<DWORD>(buffer.size()),
                       &needed))
      buffer.clear();
    ClosePrinter(printer);
    return buffer;
  }
};

// Before create, a command fails with code 1, and the folder is still absent: a failed command
// does not make the system's folder as a side effect.
TEST_F(XjsystemTest, CreatesASystemOnce) {
  Result result = Run({"printers"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("no simulated system in " + dir_), std::string::npos) << result.err;
  EXPECT_FALSE(std::filesystem::exists(dir_)) << "only create makes the system's folder";

  result = Run({"create"});
  EXPECT_EQ(result.code, 0) << result.err;
  // create lays out the simulated C: drive as host folders under dir_, down to a user's Documents
  // folder.
  EXPECT_TRUE(std::filesystem::is_directory(dir_ + "/drive_c/Users/ben/Documents"));
  result = Run({"create"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("exists already"), std::string::npos) << result.err;

  // A fresh system has exactly two ports, LPT1: and FILE:, listed in that order.
  result = Run({"ports"});
  EXPECT_EQ(result.out, "LPT1:\nFILE:\n");
}

// A fresh system's form list starts with the predefined forms, each at its paper-size number.
TEST_F(XjsystemTest, CreatesTheSystemsPredefinedForms) {
  // Each line of the forms listing is "number  name  width x height mm", one per predefined form.
  ASSERT_EQ(Run({"create"}).code, 0);
  const Result forms = Run({"forms"});
  ASSERT_EQ(forms.code, 0) << forms.err;
  std::vector<std::string> lines;
  std::istringstream text(forms.out);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  // There are 118 lines, one per predefined form, and line i holds form number i + 1; for example
  // index 8 is form 9, A4.
  ASSERT_EQ(lines.size(), 118u) << forms.out;
  EXPECT_EQ(lines[0], "1  Letter  215.9 x 279.4 mm");
  EXPECT_EQ(lines[8], "9  A4  210 x 297 mm");
  EXPECT_EQ(lines[18], "19  Envelope #9  98.4 x 225.4 mm");
  EXPECT_EQ(lines[117], "118  PRC Envelope #10 Rotated  458 x 324 mm");
}

// The forms that printers of the GPD's driver bring: the paper sizes with dimensions whose names
// are no forms yet, at the GPD's master unit, after the predefined forms.
struct GpdFormsCase {
  const char* name;
  const char* paperSizes;  // the *Option entries of the GPD's PaperSize feature
  // The forms expected after the predefined ones, in order, with sizes in micrometres; an empty
  // list means the GPD brings none.
  std::vector<xjsim::Form> added;
};

class XjsystemGpdFormsTest : public XjsystemTest,
                             public ::testing::WithParamInterface<GpdFormsCase> {};

TEST_P(XjsystemGpdFormsTest, AddedPrintersBringTheirGpdsForms) {
  const GpdFormsCase& c = GetParam();
  ASSERT_EQ(Run({"create"}).code, 0);
  const std::string package = work_ + "/package";
  std::filesystem::create_directories(package);
  // MasterUnits of 600 make PageDimensions count 600ths of an inch. For example, 1200 x 600 units
  // is 2 x 1 inches, which is 50800 x 25400 micrometres. The case's options go inside the braces
  // of the PaperSize feature.
  std::ofstream(package + "/XJ4000.GPD") << "*GPDSpecVersion: \"1.0\"\n"
                                         << "*MasterUnits: PAIR(600, 600)\n"
                                         << "*Feature: PaperSize\n{\n"
                                         << c.paperSizes << "}\n";
  ASSERT_EQ(Run({"install-driver", "--name", "XJ Driver", "--from", package}).code, 0);
  // Two printers of the same driver are added: the exact total below proves that the second
  // printer adds no form the first had added.
  for (const char* printer : {"First", "Second"}) {
    const Result added = Run({"add-printer", printer, "--driver", "XJ Driver"});
    ASSERT_EQ(added.code, 0) << added.err;
  }

  xjsim::SetSystemDir(dir_);
  std::vector<xjsim::Form> forms;
  ASSERT_EQ(xjsim::ListForms(forms), static_cast<DWORD>(ERROR_SUCCESS));
  // The exact count rules out extra or duplicate forms. In PredefinedNameKept, an option named A4
  // adds nothing, and in NamesUpTo31Characters only the 31-character name is added, not the
  // 32-character one.
  ASSERT_EQ(forms.size(), xjsim::kPredefinedFormCount + c.added.size());
  for (size_t i = 0; i < c.added.size(); ++i) {
    const xjsim::Form& form = forms[xjsim::kPredefinedFormCount + i];
    EXPECT_EQ(form.name, c.added[i].name);
    EXPECT_EQ(form.widthMicrons, c.added[i].widthMicrons) << form.name;
    EXPECT_EQ(form.heightMicrons, c.added[i].heightMicrons) << form.name;
    // Forms that come from a GPD are flagged FORM_PRINTER, unlike the predefined ones.
    EXPECT_EQ(form.flags, FORM_PRINTER) << form.name;
  }
}

// At 600 dots per inch a dot is 42.333 micrometres.
INSTANTIATE_TEST_SUITE_P(
    Gpds, XjsystemGpdFormsTest,
    ::testing::Values(
        GpdFormsCase{"OnePerName",
                     "*Option: LABEL100X60\n{\n*Name: \"Label 100 x 60 mm\"\n"
                     "*PageDimensions: PAIR(2362, 1417)\n}\n"
                     "*Option: CUSTOMSIZE\n{\n*Name: \"User-defined size\"\n"
                     "*MaxSize: PAIR(2740, 28346)\n}\n",
                     {{"Label 100 x 60 mm", 99991, 59986, FORM_PRINTER}}},
        GpdFormsCase{"KeywordWithoutName",
                     "*Option: LABEL2X1\n{\n*PageDimensions: PAIR(1200, 600)\n}\n",
                     {{"LABEL2X1", 50800, 25400, FORM_PRINTER}}},
        GpdFormsCase{"PredefinedNameKept",
                     "*Option: A4\n{\n*Name: \"A4\"\n*PageDimensions: PAIR(4961, 7016)\n}\n",
                     {}},
        GpdFormsCase{"NamesUpTo31Characters",
                     "*Option: LONG31\n{\n*Name: \"Label 31 characters long, 80x50\"\n"
                     "*PageDimensions: PAIR(1890, 1181)\n}\n"
                     "*Option: LONG32\n{\n*Name: \"Label 32 characters long, 80x50.\"\n"
                     "*PageDimensions: PAIR(1890, 1181)\n}\n",
                     {{"Label 31 characters long, 80x50", 80010, 49996, FORM_PRINTER}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XjsystemTest, InstallsDriversAndPrintersThatThePlatformSees) {
  CreateWithPrinter();
  EXPECT_TRUE(
      std::filesystem::exists(dir_ + "/drive_c/Windows/System32/spool/drivers/x64/3/XJ4000.GPD"));
  EXPECT_EQ(Run({"printers"}).out, "XJ Label 1  driver: XJ Driver  port: LPT1:\n");

  // Pins the platform's current user for the DriverInfoOf call; passing nullptr below lifts the
  // pin so that later calls in this process are not bound to it.
  xjsim::PinUser(u"ben");
  // The printer is opened by its name in upper case, so opening ignores case, as remove-printer
  // does below with lower case.
  const std::vector<BYTE> buffer = DriverInfoOf(u"XJ LABEL 1");
  xjsim::PinUser(nullptr);
  ASSERT_FALSE(buffer.empty());
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  // The data file and help file are the package's GPD and CHM, now named by their installed
  // Windows paths.
  EXPECT_EQ(std::u16string(info->pDataFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJ4000.GPD");
  EXPECT_EQ(std::u16string(info->pHelpFile),
            u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRV-260.CHM");

  // Removing the printer leaves the printers listing empty; the driver stays installed.
  EXPECT_EQ(Run({"remove-printer", "xj label 1"}).code, 0);
  EXPECT_EQ(Run({"printers"}).out, "");
}

// The provider and manufacturer given to the install commands, as the platform's enumeration of
// drivers reports them.
TEST_F(XjsystemTest, InstallsDriversWithTheirMaker) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const std::string package = work_ + "/package";
  std::filesystem::create_directories(package);
  std::ofstream(package + "/XJ4000.GPD") << "*GPDSpecVersion: \"1.0\"\n";
  // The maker given to install-driver applies to that driver only; install-models below gets a
  // provider but no manufacturer.
  Result installed = Run({"install-driver", "--name", "XJ Driver", "--from", package, "--provider",
                          "Other Firm", "--manufacturer", "Other Maker"});
  ASSERT_EQ(installed.code, 0) << installed.err;
  installed = Run({"install-models", "--from", XJ_PACKAGE_DIR, "--provider", "Pell Quorvant GmbH"});
  ASSERT_EQ(installed.code, 0) << installed.err;

  xjsim::SetSystemDir(dir_);
  DWORD needed = 0;
  DWORD count = 0;
  // The first call, with no buffer, is expected to fail and only reports the needed size. The
  // second call fills a buffer of exactly that size with DRIVER_INFO_6W records and their strings.
  ASSERT_FALSE(EnumDodadovIvizuvsW(nullptr, nullptr, 6, nullptr, 0, &needed, &count));
  std::vector<BYTE> buffer(needed);
  ASSERT_TRUE(EnumDodadovIvizuvsW(nullptr, nullptr, 6, buffer.data(), needed, &needed, &count));
  ASSERT_EQ(count, 10u) << "XJ Driver and the nine models";
  const auto* drivers = reinterpret_cast<const DRIVER_INFO_6W*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    const std::u16string name = drivers[i].pName;
    SCOPED_TRACE(xjtest::Narrow(name));
    const bool other = name == u"XJ Driver";
    EXPECT_EQ(std::u16string(drivers[i].pszProvider),
              other ? u"Other Firm" : u"Pell Quorvant GmbH");
    // The models' drivers get an empty manufacturer because install-models was given no
    // --manufacturer.
    EXPECT_EQ(std::u16string(drivers[i].pszMfgName), other ? u"Other Maker" : u"");
  }
}

TEST_F(XjsystemTest, InstallsOneDriverPerModelWithItsGpd) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const Result installed =
      Run({"install-models", "--from", XJ_PACKAGE_DIR, "--version", "2.6.0.3"});
  ASSERT_EQ(installed.code, 0) << installed.err;
  // The first line of the output is skipped unchecked. The rest lists one driver per model, with
  // its GPD as data file, in this order.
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
  const Result added = Run({"add-printer", "Colour", "--driver", "XJ C600D"});
  ASSERT_EQ(added.code, 0) << added.err;
  // Adding a printer of the C600D driver puts that model's GPD into the installed driver folder.
  EXPECT_TRUE(
      std::filesystem::exists(dir_ + "/drive_c/Windows/System32/spool/drivers/x64/3/XJC600D.GPD"));

  const std::vector<BYTE> buffer = DriverInfoOf(u"Colour");
  ASSERT_FALSE(buffer.empty());
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  EXPECT_EQ(std::u16string(info->pName), u"XJ C600D");
  const std::u16string folder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
  EXPECT_EQ(std::u16string(info->pDataFile), folder + u"XJC600D.GPD");
  // The record names the plug-ins: the rendering one as its driver file, the user interface's as
  // its configuration file.
  EXPECT_EQ(std::u16string(info->pDriverPath), folder + u"XJDRVUNI-260.DLL");
  EXPECT_EQ(std::u16string(info->pConfigFile), folder + u"XJDRVUI-260.DLL");
  // Of the models' files only the model's own settings file is one of this driver's.
  ASSERT_NE(info->pDependentFiles, nullptr);
  std::vector<std::u16string> models;
  // pDependentFiles is a list of strings, each ending in a null, with an empty string at the end.
  // Each step moves past one string and its null. Only names ending in upper-case .XML or .GPD are
  // kept.
  for (const char16_t* file = info->pDependentFiles; *file != 0; file += lstrlenW(file) + 1) {
    const std::u16string path(file);
    if (path.size() > 4 &&
        (path.substr(path.size() - 4) == u".XML" || path.substr(path.size() - 4) == u".GPD"))
      models.push_back(path);
  }
  // The model's GPD is its data file, not a dependent file, and the other models' XML files are
  // not listed, so only XJC600D.XML remains.
  EXPECT_EQ(models, std::vector<std::u16string>{folder + u"XJC600D.XML"});
}

// The models' data files alone (without the plug-ins the build makes) install no driver: a
// printer of such a driver could not print. The message names what is missing.
struct MissingPluginCase {
  const char* name;
  // The plug-in files copied into the package folder next to the models' data files; those not
  // named are missing.
  std::vector<std::string> left;  // the plug-ins the package folder keeps
  std::string message;
};

class MissingPluginTest : public XjsystemTest,
                          public ::testing::WithParamInterface<MissingPluginCase> {};

TEST_P(MissingPluginTest, InstallsNoModel) {
  const MissingPluginCase& c = GetParam();
  ASSERT_EQ(Run({"create"}).code, 0);
  const std::string package = work_ + "/package";
  // The models' data folder is copied whole; it lacks the plug-ins, which are then added back one
  // by one from the built package as the case lists.
  std::filesystem::copy(XJ_MODELS_DATA_DIR, package);
  for (const std::string& plugin : c.left)
    std::filesystem::copy_file(std::string(XJ_PACKAGE_DIR) + "/" + plugin, package + "/" + plugin);
  const Result installed = Run({"install-models", "--from", package});
  EXPECT_EQ(installed.code, 1);
  // The message starts with the package folder and then names exactly the plug-ins missing in this
  // case.
  EXPECT_NE(installed.err.find("install models from " + package + ": " + c.message),
            std::string::npos)
      << installed.err;
  // The message also points to build/main/package, where the built package lies.
  EXPECT_NE(installed.err.find("build/main/package"), std::string::npos) << installed.err;
  const std::string drivers = dir_ + "/drive_c/Windows/System32/spool/drivers/x64/3";
  // The driver folder is missing or empty: install-models refused before copying any model's
  // files.
  EXPECT_TRUE(!std::filesystem::exists(drivers) || std::filesystem::is_empty(drivers));
  // No driver was registered either, so a printer of any model cannot be added.
  const Result added = Run({"add-printer", "P", "--driver", "XJ T400"});
  EXPECT_EQ(added.code, 1);
  EXPECT_NE(added.err.find("no such driver"), std::string::npos) << added.err;
}

// The three cases cover both plug-ins missing and each one missing alone; the expected message
// changes with what is absent.
INSTANTIATE_TEST_SUITE_P(
    Packages, MissingPluginTest,
    ::testing::Values(
        MissingPluginCase{"DataFilesOnly",
                          {},
                          "the rendering plug-in XJDRVUNI-260.DLL and the user-interface plug-in "
                          "XJDRVUI-260.DLL are missing"},
        MissingPluginCase{"WithoutTheUserInterface",
                          {"XJDRVUNI-260.DLL"},
                          "the user-interface plug-in XJDRVUI-260.DLL is missing"},
        MissingPluginCase{"WithoutTheRenderer",
                          {"XJDRVUI-260.DLL"},
                          "the rendering plug-in XJDRVUNI-260.DLL is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// The built driver package carries both plug-ins and the picture libraries; every model's driver
// lists them.
TEST_F(XjsystemTest, InstallsThePluginsWithEveryModel) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const Result installed = Run({"install-models", "--from", XJ_PACKAGE_DIR});
  ASSERT_EQ(installed.code, 0) << installed.err;
  // The models checked include a T, a C and the TEST model.
  for (const char* model : {"XJ T400", "XJ C600D", "XJ TEST"}) {
    SCOPED_TRACE(model);
    const std::string printer = std::string("P ") + model;
    ASSERT_EQ(Run({"add-printer", printer, "--driver", model}).code, 0);
    const std::vector<BYTE> buffer = DriverInfoOf(xjsim::ToUtf16(printer));
    ASSERT_FALSE(buffer.empty());
    const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
    std::vector<std::u16string> files;
    // Each step advances by the size of the string just stored plus its null, which walks the same
    // list as lstrlenW would. A null list yields no files, and the checks below then fail.
    for (const char16_t* file = info->pDependentFiles; file != nullptr && *file != 0;
         file += files.back().size() + 1)
      files.emplace_back(file);
    const std::u16string folder = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\";
    // The four DLLs must each be among the dependent files, whatever else is listed.
    EXPECT_NE(std::find(files.begin(), files.end(), folder + u"XJDRVUI-260.DLL"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), folder + u"XJDRVUNI-260.DLL"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), folder + u"XJDRVICO.DLL"), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), folder + u"XJDRVICOOLD.DLL"), files.end());
  }
}

// A model's driver depends on the files its INF's installation copies, but its GPD (the data
// file): the files all models share and the model's settings file. The package's INF files only
// describe the installation and belong to no driver, nor do its printer fonts.
TEST_F(XjsystemTest, RegistersTheFilesTheModelsInfCopies) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const Result installed = Run({"install-models", "--from", XJ_PACKAGE_DIR});
  ASSERT_EQ(installed.code, 0) << installed.err;
  ASSERT_EQ(Run({"add-printer", "P", "--driver", "XJ T400"}).code, 0);
  const std::vector<BYTE> buffer = DriverInfoOf(u"P");
  ASSERT_FALSE(buffer.empty());
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  std::vector<std::u16string> files;
  for (const char16_t* file = info->pDependentFiles; file != nullptr && *file != 0;
       file += lstrlenW(file) + 1) {
    const std::u16string path(file);
    // Keeps only the file name after the last backslash. A path without one gives npos + 1, which
    // is 0, so the whole string is kept.
    files.push_back(path.substr(path.rfind(u'\\') + 1));
  }
  // char16_t order is by code unit, so upper-case names come first: "xjdrvparam32.dll" sorts last
  // because 'x' is above 'X'.
  std::sort(files.begin(), files.end());
  // The full list is exactly six files: no GPD, no INF and no fonts, but the shared DLLs and the
  // model's own XML.
  EXPECT_EQ(files,
            (std::vector<std::u16string>{u"XJDRVICO.DLL", u"XJDRVICOOLD.DLL", u"XJDRVUI-260.DLL",
                                         u"XJDRVUNI-260.DLL", u"XJT400.XML", u"xjdrvparam32.dll"}));
}

// A printer (or connection) added through xjsystem hears of it through the driver's plug-in and
// starts with its model's settings; removed, it takes the user's copy of them along.
TEST_F(XjsystemTest, AddedPrintersStartWithTheirModelsSettings) {
  ASSERT_EQ(Run({"create"}).code, 0);
  ASSERT_EQ(Run({"install-models", "--from", XJ_PACKAGE_DIR}).code, 0);
  Result result = Run({"add-printer", "XJ Label 1", "--driver", "XJ T400"});
  ASSERT_EQ(result.code, 0) << result.err;
  // The name given is \\PRNSRV\XJ Remote after unescaping: a connection to a printer on a server.
  result = Run({"add-printer", "\\\\PRNSRV\\XJ Remote", "--driver", "XJ T400"});
  ASSERT_EQ(result.code, 0) << result.err;

  xjsim::SetSystemDir(dir_);
  xjsim::RegistryValue value;
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ Label 1", "PrivateDevmode", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  // The stored private DEVMODE of the model is 2216 bytes.
  EXPECT_EQ(value.data.size(), 2216u);
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ Label 1", "DriverName", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  // DriverName is a UTF-16 REG_SZ; building the string from the pointer reads up to its
  // terminating null.
  EXPECT_EQ(xjsim::ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(value.data.data()))),
            "XJT400");
  // The connection's per-user copy sits below a key for its server and a subkey for its printer.
  const std::string remoteCopy = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\PRNSRV\\XJ Remote";
  EXPECT_EQ(xjsim::ReadRegistryValue(remoteCopy, "PrivateDevmode", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  // A value the driver never writes is put into the local printer's per-user key, so the removal
  // below is checked on a key that holds more than the driver's own values.
  ASSERT_EQ(xjsim::WriteRegistryValue("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\XJ Label 1",
                                      {"EkOfficeFlag", REG_DWORD, {1, 0, 0, 0}}),
            static_cast<DWORD>(ERROR_SUCCESS));

  EXPECT_EQ(Run({"remove-printer", "XJ Label 1"}).code, 0);
  EXPECT_EQ(Run({"remove-printer", "\\\\PRNSRV\\XJ Remote"}).code, 0);
  std::vector<xjsim::RegistryValue> values;
  std::vector<std::string> printers;
  ASSERT_EQ(xjsim::ReadRegistryKey("HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver", values, &printers),
            static_cast<DWORD>(ERROR_SUCCESS));
  // Only the server's key remains under Driver: the local printer's key went with its printer.
  EXPECT_EQ(printers, std::vector<std::string>{"PRNSRV"});  // its printer's key went
  // The connection's own printer subkey below the server key is gone as well.
  EXPECT_NE(xjsim::ReadRegistryKey(remoteCopy, values), static_cast<DWORD>(ERROR_SUCCESS));
}

// import-settings takes a settings file into the printer's stored settings as the service page
// does; a file that cannot be opened changes nothing.
TEST_F(XjsystemTest, ImportsASettingsFile) {
  ASSERT_EQ(Run({"create"}).code, 0);
  ASSERT_EQ(Run({"install-models", "--from", XJ_PACKAGE_DIR}).code, 0);
  ASSERT_EQ(Run({"add-printer", "XJ Label 1", "--driver", "XJ T400"}).code, 0);
  const std::string file = work_ + "/settings.xml";
  // The file uses CR LF line ends and holds an empty Printer group and a size of 300 by 500,
  // enough for import-settings to take it.
  std::ofstream(file, std::ios::binary)
      << "<XSDKVRConfig>\r\n<Printer>\r\n</Printer>\r\n<LayoutSize>\r\n<Size>\r\n"
         "<PaperLength>300</PaperLength>\r\n"
         "<PaperWidth>500</PaperWidth>\r\n</Size>\r\n</LayoutSize>\r\n</XSDKVRConfig>\r\n";
  // import-settings is given the Windows form of the host file's path, and it echoes that form in
  // its output.
  const std::string platformFile = xjsim::ToUtf8(xjtest::HostFileAsPlatformPath(file));
  Result result = Run({"import-settings", "XJ Label 1", platformFile});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, "imported " + platformFile + " into printer XJ Label 1\n");
  xjsim::SetSystemDir(dir_);
  xjsim::RegistryValue value;
  ASSERT_EQ(xjsim::ReadPrinterDataValue("XJ Label 1", "PrivateDevmode", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(value.data.size(), 2216u);
  // Two bytes, low byte first. For example, 300 is stored as 0x2c 0x01, and 0x2c | 0x01 << 8 gives
  // back 300.
  EXPECT_EQ(value.data[20] | value.data[21] << 8, 300);  // dmPaperLength
  EXPECT_EQ(value.data[22] | value.data[23] << 8, 500);  // dmPaperWidth

  // A path that names no file ends with code 1 and the cannot-open message.
  result = Run({"import-settings", "XJ Label 1", platformFile + ".missing"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("import settings: cannot open"), std::string::npos) << result.err;
}

TEST_F(XjsystemTest, InstallsNoModelWhenAGpdIsMissing) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const std::string package = work_ + "/package";
  std::filesystem::create_directories(package);
  // The package holds only the T400's GPD, so every other model's GPD is missing.
  std::filesystem::copy_file(std::string(XJ_MODELS_DATA_DIR) + "/XJT400.GPD",
                             package + "/XJT400.GPD");
  const Result installed = Run({"install-models", "--from", package});
  EXPECT_EQ(installed.code, 1);
  // XJ T400U is the first model in the order install-models uses, so its GPD is the one reported.
  EXPECT_NE(installed.err.find("the GPD XJT400U.GPD of model XJ T400U is missing"),
            std::string::npos)
      << installed.err;
  // Even the T400, whose GPD was present, has no driver: one missing GPD stops every model from
  // being installed.
  const Result added = Run({"add-printer", "P", "--driver", "XJ T400"});
  EXPECT_EQ(added.code, 1);
  EXPECT_NE(added.err.find("no such driver"), std::string::npos) << added.err;
}

TEST_F(XjsystemTest, SetsPrinterSecurityAndUserGroups) {
  CreateWithPrinter();
  Result result = Run({"printer-security", "XJ Label 1"});
  EXPECT_EQ(result.code, 0) << result.err;
  // Only the first 36 characters of the default descriptor are checked, as owner, group and the
  // start of its DACL in SDDL.
  EXPECT_EQ(result.out.substr(0, 36), "O:SYG:SYD:(A;;LCSWSDRCWDWO;;;BA)(A;O");
  result = Run({"printer-security", "XJ Label 1", "D:(D;;SWRC;;;BU)(A;;SWRC;;;WD)"});
  EXPECT_EQ(result.code, 0) << result.err;
  // Reading back with a lower-case printer name gives exactly the descriptor that was set.
  EXPECT_EQ(Run({"printer-security", "xj label 1"}).out, "D:(D;;SWRC;;;BU)(A;;SWRC;;;WD)\n");
  // The DACL lacks its closing parenthesis, so the descriptor cannot be parsed; the command fails
  // with code 1 and names the printer.
  result = Run({"printer-security", "XJ Label 1", "D:(A;;SWRC;;;WD"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("set the security of printer \"XJ Label 1\""), std::string::npos)
      << result.err;
  EXPECT_EQ(Run({"printer-security", "No Such"}).code, 1);

  // Groups are given by SDDL alias, optionally with a number after a colon. PU and BA are the
  // built-in groups S-1-5-32-547 and S-1-5-32-544. The listing shows 10 for BA as given, and 7 for
  // PU, which had no number.
  result = Run({"user-groups", "ben", "PU", "BA:10"});
  EXPECT_EQ(result.code, 0) << result.err;
  result = Run({"user-groups", "ben"});
  // The first line of the listing is skipped; the group lines follow in the order they were given.
  EXPECT_EQ(result.out.substr(result.out.find('\n') + 1),
            "group S-1-5-32-547 7\ngroup S-1-5-32-544 10\n");
  // A non-numeric number is a wrong call (code 2), while an unknown alias is a refusal (code 1).
  EXPECT_EQ(Run({"user-groups", "ben", "BA:xyz"}).code, 2);
  EXPECT_EQ(Run({"user-groups", "ben", "QQ"}).code, 1);
  // "default" replaces the groups, and the listing then holds S-1-5-32-545.
  EXPECT_EQ(Run({"user-groups", "ben", "default"}).code, 0);
  result = Run({"user-groups", "ben"});
  EXPECT_NE(result.out.find("group S-1-5-32-545 7\n"), std::string::npos) << result.out;
}

TEST_F(XjsystemTest, SetsPrinterDataThatThePlatformReads) {
  CreateWithPrinter();
  // The dword's data is read as hexadecimal because of its 0x prefix: 0x10 is 16.
  EXPECT_EQ(
      Run({"printer-data", "XJ Label 1", "Variant", "--type", "dword", "--data", "0x10"}).code, 0);
  EXPECT_EQ(
      Run({"printer-data", "XJ Label 1", "ChooseColor", "--type", "binary", "--data", "01 0a ff"})
          .code,
      0);
  EXPECT_EQ(
      Run({"printer-data", "XJ Label 1", "DriverName", "--type", "sz", "--data", "XJ4000"}).code,
      0);
  // A multi_sz takes one --data per string, kept in the order given.
  EXPECT_EQ(Run({"printer-data", "XJ Label 1", "MaterialName", "--type", "multi_sz", "--data",
                 "Paper", "--data", "Foil"})
                .code,
            0);

  xjsim::SetSystemDir(dir_);
  // The buffer is prefilled with 0xbd so that only bytes the call wrote count. size goes in as the
  // buffer's room and comes back as the byte count, so it is reset to 64 before each call.
  std::vector<BYTE> data(64, 0xbd);
  DWORD type = 0, size = 64;
  // Values set with printer-data are the printer's data under its key in HKLM, where SHGetValueW
  // reads them.
  const char16_t* path =
      u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\XJ Label 1\\DodadovIvizuvData";
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, path, u"Variant", &type, data.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  // A REG_DWORD of 16 is four bytes, low byte first.
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(data.begin(), data.begin() + size)), "10 00 00 00");
  size = 64;
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, path, u"ChooseColor", &type, data.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(data.begin(), data.begin() + size)), "01 0a ff");
  size = 64;
  EXPECT_EQ(SHGetValueW(HKEY_LOCAL_MACHINE, path, u"MaterialName", &type, data.data(), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(type, REG_MULTI_SZ);
  // "Paper", a null, "Foil", a null and the list's final null make 12 UTF-16 units, which is 24
  // bytes.
  EXPECT_EQ(xjtest::HexDump(std::vector<BYTE>(data.begin(), data.begin() + size)),
            "50 00 61 00 70 00 65 00 72 00 00 00 46 00 6f 00 69 00 6c 00 00 00 00 00");

  // show-printer finds the printer by its name in lower case and prints its header and each value
  // on its own line.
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
  // Asking for the value by "variant" shows it under its stored name, "Variant": value names
  // ignore case.
  EXPECT_EQ(Run({"printer-data", "XJ Label 1", "variant"}).out,
            "Variant  REG_DWORD  0x00000010 (16)\n");
}

// show-printer folds a run of two or more dump lines of zero bytes into one line that counts them;
// printer-data shows every byte.
struct ZeroRunCase {
  const char* name;
  std::string bytes;  // hexadecimal
  std::string shown;  // the value's lines in show-printer
};

// Makes gtest print only the case's name for a parameter, instead of its long hexadecimal string.
void PrintTo(const ZeroRunCase& c, std::ostream* out) { *out << c.name; }

class ZeroRunTest : public XjsystemTest, public ::testing::WithParamInterface<ZeroRunCase> {};

TEST_P(ZeroRunTest, ShowPrinterFoldsZeroLines) {
  const ZeroRunCase& c = GetParam();
  CreateWithPrinter();
  ASSERT_EQ(Run({"printer-data", "XJ Label 1", "Blob", "--type", "binary", "--data", c.bytes}).code,
            0);
  const Result shown = Run({"show-printer", "XJ Label 1"});
  EXPECT_EQ(shown.code, 0) << shown.err;
  const size_t start = shown.out.find("  Blob  REG_BINARY  ");
  ASSERT_NE(start, std::string::npos) << shown.out;
  // The value's first line and the dump lines below it.
  size_t end = shown.out.find('\n', start) + 1;
  while (shown.out.compare(end, 4, "    ") == 0) end = shown.out.find('\n', end) + 1;
  EXPECT_EQ(shown.out.substr(start, end - start), c.shown);
  const Result data = Run({"printer-data", "XJ Label 1", "Blob"});
  const size_t lines = static_cast<size_t>(std::count(data.out.begin(), data.out.end(), '\n'));
  // printer-data shows a header line plus one line per 16 bytes, rounded up. For example, 82 bytes
  // give (82 + 15) / 16 = 6 dump lines, so 7 lines in all.
  EXPECT_EQ(lines, 1 + (c.bytes.size() / 2 + 15) / 16) << data.out;
}

// Each byte is two hexadecimal digits, so count zero bytes are 2 * count zeros.
std::string Zeros(size_t count) { return std::string(2 * count, '0'); }

// A full dump line of sixteen zero bytes as show-printer prints it, kept when it stands alone.
const std::string kZeroLine = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";

// In InTheMiddle, 1 + 15 + 64 + 2 = 82 bytes. The 64 zeros fill the four lines from 0x10 to 0x4f,
// which fold into one line, and the next line starts at 0x50. In AtTheStartEndingInAPartLine, the
// first 32 zeros fold, and the part line with 07 keeps its 8 zeros.
INSTANTIATE_TEST_SUITE_P(
    Runs, ZeroRunTest,
    ::testing::Values(ZeroRunCase{"InTheMiddle", "01" + Zeros(15 + 64) + "0203",
                                  "  Blob  REG_BINARY  82 bytes\n"
                                  "    0000: 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                                  "    0010: 64 zero bytes\n"
                                  "    0050: 02 03\n"},
                      ZeroRunCase{"AtTheEnd", "ff" + Zeros(15 + 2000),
                                  "  Blob  REG_BINARY  2016 bytes\n"
                                  "    0000: ff 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                                  "    0010: 2000 zero bytes\n"},
                      ZeroRunCase{"AtTheStartEndingInAPartLine", Zeros(40) + "07",
                                  "  Blob  REG_BINARY  41 bytes\n"
                                  "    0000: 32 zero bytes\n"
                                  "    0020: 00 00 00 00 00 00 00 00 07\n"},
                      ZeroRunCase{"OneZeroLineStays", "01" + Zeros(15 + 16) + "02",
                                  "  Blob  REG_BINARY  33 bytes\n"
                                  "    0000: 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n"
                                  "    0010: " +
                                      kZeroLine +
                                      "\n"
                                      "    0020: 02\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XjsystemTest, ReadsAndWritesRegistryValues) {
  ASSERT_EQ(Run({"create"}).code, 0);
  // A dword given without a prefix is decimal: "12" is stored as 12.
  EXPECT_EQ(Run({"reg-set", "HKCU\\Software\\XJ", "Count", "--type", "dword", "--data", "12"}).code,
            0);
  std::vector<BYTE> blob(40);
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<BYTE>(i);
  // The blob is passed as HexDump's space-separated text, the form that --data accepts for binary
  // values.
  EXPECT_EQ(Run({"reg-set", "HKLM\\SOFTWARE\\XJ", "Blob", "--type", "binary", "--data",
                 xjtest::HexDump(blob)})
                .code,
            0);

  // The current user of a fresh system is anna, whose tree is named by her SID.
  xjsim::SetSystemDir(dir_);
  // HKCU written by xjsystem lands under HKEY_USERS, below the current user's SID taken from the
  // user's token.
  xjsim::UserToken anna;
  ASSERT_EQ(xjsim::ReadUserToken("anna", anna), ERROR_SUCCESS);
  const std::u16string annasKey = xjsim::ToUtf16(anna.userSid) + u"\\Software\\XJ";
  DWORD count = 0, size = 4;
  EXPECT_EQ(SHGetValueW(HKEY_USERS, annasKey.c_str(), u"Count", nullptr, &count, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 12u);

  // The long root name HKEY_CURRENT_USER is accepted, and key and value names match ignoring case.
  // The output shows the stored name "Count".
  EXPECT_EQ(Run({"reg-get", "HKEY_CURRENT_USER\\software\\xj", "COUNT"}).out,
            "Count  REG_DWORD  0x0000000c (12)\n");
  // Without a value name, reg-get lists every value of the key. The 40 bytes dump as two full
  // lines and one line of 8 bytes at 0x20.
  EXPECT_EQ(Run({"reg-get", "HKLM\\SOFTWARE\\XJ"}).out,
            "  Blob  REG_BINARY  40 bytes\n"
            "    0000: 00 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f\n"
            "    0010: 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f\n"
            "    0020: 20 21 22 23 24 25 26 27\n");
  // Subkeys in name order; a fresh system already describes its operating system.
  EXPECT_EQ(Run({"reg-get", "HKLM\\SOFTWARE"}).out, "  [Microsoft]\n  [XJ]\n");
}

// A face the enumeration calls back with.
int CALLBACK CountFont(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM lParam) {
  // Counts one face per callback into the int that lParam points to; returning nonzero lets the
  // enumeration go on.
  ++*reinterpret_cast<int*>(lParam);
  return 1;
}

int FontsOfFamily(const char16_t* family) {
  int count = 0;
  // Enumerates the faces of the family with no device context; the count is 0 when the system has
  // none.
  EnumFontFamiliesW(nullptr, family, CountFont, reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(XjsystemTest, InstallsAndRemovesAFont) {
  ASSERT_EQ(Run({"create"}).code, 0);
  const std::string font = work_ + "/xjcmd.ttf";
  // The file's one line names the family that the enumeration finds once the font is installed.
  std::ofstream(font) << "XJ-FONT family=XJPL Command LP\n";
  std::ofstream(work_ + "/notes.txt") << "no font\n";

  const Result installed = Run({"install-font", font, "--name", "XJPL Command LP (TrueType)"});
  ASSERT_EQ(installed.code, 0) << installed.err;
  // The Fonts key maps the display name to the file's name without its folder.
  EXPECT_EQ(Run({"reg-get", "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"}).out,
            "  XJPL Command LP (TrueType)  REG_SZ  \"xjcmd.ttf\"\n");
  xjsim::SetSystemDir(dir_);
  EXPECT_EQ(FontsOfFamily(u"XJPL Command LP"), 1);

  const Result refused = Run({"install-font", work_ + "/notes.txt"});
  EXPECT_EQ(refused.code, 1);
  // A file without that line is refused as not a font file.
  EXPECT_NE(refused.err.find("not a font file"), std::string::npos) << refused.err;

  ASSERT_EQ(Run({"remove-font", "XJPL Command LP (TrueType)"}).code, 0);
  EXPECT_EQ(FontsOfFamily(u"XJPL Command LP"), 0);
  // Removal also deletes the copied file from the Fonts folder, and a second removal fails with
  // code 1.
  EXPECT_TRUE(xjtest::FolderEntries(u"C:\\Windows\\Fonts").empty());
  EXPECT_EQ(Run({"remove-font", "XJPL Command LP (TrueType)"}).code, 1);
}

TEST_F(XjsystemTest, ListsJobsAndWritesTheirBytes) {
  CreateWithPrinter();
  // The length constructor keeps the embedded null and the CR LF after it, 20 bytes in all, which
  // a C string would cut short.
  const std::string bytes("^FJDTS-r--------_\0\r\n", 20);
  const DWORD job = PrintDocument(u"Reloaded Print-File", u"", bytes);
  ASSERT_NE(job, 0u);

  // The listing shows the job's id, state, pages, byte count, printer, document and user;
  // WritePrinter counts no pages here.
  EXPECT_EQ(Run({"jobs"}).out,
            std::to_string(job) +
                "  complete  0 pages  20 bytes  printer: XJ Label 1  document: Reloaded Print-File"
                "  user: anna\n");
  const std::string file = work_ + "/job.prn";
  EXPECT_EQ(Run({"job-bytes", std::to_string(job), file}).code, 0);
  // job-bytes writes exactly the spooled bytes, the null included.
  EXPECT_EQ(xjtest::HexDump(xjtest::ReadHostFile(file)), xjtest::HexDump(bytes));
}

// A document printed to a file has its bytes in that file, which the printing program writes: the
// list names the file in place of a count of spooled bytes, and the job's bytes are not to be had
// from the spooler.
TEST_F(XjsystemTest, TellsWhereTheBytesOfAJobPrintedToAFileWent) {
  CreateWithPrinter();
  // No bytes are written; the output name alone turns the job into one printed to a file.
  const DWORD job = PrintDocument(u"Label", u"Z:\\labels\\label.prn", "");
  ASSERT_NE(job, 0u);

  EXPECT_EQ(Run({"jobs"}).out, std::to_string(job) +
                                   "  complete  0 pages  bytes in the file Z:\\labels\\label.prn"
                                   "  printer: XJ Label 1  document: Label  user: anna\n");
  const std::string file = work_ + "/job.prn";
  const Result result = Run({"job-bytes", std::to_string(job), file});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, "xjsystem: job " + std::to_string(job) +
                            " was printed to the file Z:\\labels\\label.prn: its bytes are there, "
                            "not in the spooler\n");
  // job-bytes fails without making the output file.
  EXPECT_FALSE(std::filesystem::exists(file));
}

// A file of this machine that a command reads (a font) or writes (a job's bytes) is refused at once
// when it is a pipe, which would hold the command until another program came, or a device, which
// would be read without end or take the bytes away, and a font larger than any the system reads;
// one line names it and what it is, it stays as it was, and no font is installed.
struct HostFileCase {
  const char* name;
  const char* command;  // "install-font FILE" or "job-bytes ID FILE"
  xjtest::HostileFile kind;
  const char* message;  // FILE stands for the file's path
};
void PrintTo(const HostFileCase& c, std::ostream* out) { *out << c.name; }

class XjsystemHostFileTest : public XjsystemTest,
                             public ::testing::WithParamInterface<HostFileCase> {};

TEST_P(XjsystemHostFileTest, RefusesAPipeOrADeviceAtOnce) {
  const HostFileCase& c = GetParam();
  CreateWithPrinter();
  const DWORD job = PrintDocument(u"Label", u"", "label bytes");
  ASSERT_NE(job, 0u);
  const std::string file = work_ + "/given";
  ASSERT_TRUE(xjtest::MakeHostileFile(c.kind, file));
  // symlink_status reads the link itself, not what it points to, so the check below finds a link
  // to /dev/zero still a link and not replaced by a file.
  const std::filesystem::file_type before = std::filesystem::symlink_status(file).type();
  const std::vector<std::string> words =
      std::string(c.command) == "install-font"
          ? std::vector<std::string>{"install-font", file}
          : std::vector<std::string>{"job-bytes", std::to_string(job), file};
  // With a 30-second limit, a command that blocks on the pipe is killed (code 137), so the test
  // fails rather than hangs.
  const Result result = Run(words, {}, xjtest::TimeAllowed(30));
  std::string message = c.message;
  // Every message holds FILE once, replaced here by the given path.
  message.replace(message.find("FILE"), 4, file);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err, message);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(std::filesystem::symlink_status(file).type(), before);
  xjsim::SetSystemDir(dir_);
  // No case may install a font, so the Fonts folder stays empty.
  EXPECT_TRUE(xjtest::FolderEntries(u"C:\\Windows\\Fonts").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, XjsystemHostFileTest,
    ::testing::Values(
        HostFileCase{.name = "FontFromAPipe",
                     .command = "install-font",
                     .kind = xjtest::HostileFile::Pipe,
                     .message = "xjsystem: install font \"FILE\": it is a pipe, not a font file\n"},
        HostFileCase{
            .name = "FontFromADevice",
            .command = "install-font",
            .kind = xjtest::HostileFile::LinkToDevZero,
            .message = "xjsystem: install font \"FILE\": it is a device, not a font file\n"},
        // Larger than any font file the system reads: nothing of it is copied.
        HostFileCase{.name = "FontOfThreeGigabytes",
                     .command = "install-font",
                     .kind = xjtest::HostileFile::ThreeGigabytesOfZeros,
                     .message = "xjsystem: install font \"FILE\": it is too large: 3072 MiB, more "
                                "than 64 MiB\n"},
        HostFileCase{.name = "JobBytesIntoAPipe",
                     .command = "job-bytes",
                     .kind = xjtest::HostileFile::Pipe,
                     .message = "xjsystem: job-bytes: FILE is a pipe, not a regular file; nothing "
                                "written\n"},
        HostFileCase{.name = "JobBytesIntoADevice",
                     .command = "job-bytes",
                     .kind = xjtest::HostileFile::LinkToDevZero,
                     .message = "xjsystem: job-bytes: FILE is a device, not a regular file; "
                                "nothing written\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Asked for its usage, xjsystem prints it on stdout, as every program of the project does; called
// without a command, it says so in one line before the usage on stderr.
TEST_F(XjsystemTest, PrintsItsUsage) {
  struct Case {
    std::vector<std::string> words;
    int code;
    const char* wrong;  // the line before the usage on stderr; null: the usage on stdout
  };
  for (const Case& c : {Case{{"--help"}, 0, nullptr}, Case{{"-h"}, 0, nullptr},
                        Case{{"help"}, 0, nullptr}, Case{{}, 2, "no command given"}}) {
    // The case without words gets an empty trace.
    SCOPED_TRACE(c.words.empty() ? "" : c.words[0]);
    const Result result = Run(c.words);
    EXPECT_EQ(result.code, c.code);
    // ExpectUsage checks where the usage went by the case's wrong line, null meaning stdout.
    xjtest::ExpectUsage(result, "xjsystem", "usage: xjsystem [--dir DIR] COMMAND ...\n", c.wrong);
  }
}

// Wrong calls: the exit code and the words the message must hold.
struct ErrorCase {
  const char* name;
  std::vector<std::string> words;
  int code;
  const char* message;
};

class XjsystemErrorTest : public XjsystemTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(XjsystemErrorTest, ExplainsAndFails) {
  // A created system with "XJ Driver", "XJ Label 1" and LPT1: in use is what the cases refer to,
  // such as PortInUse and PrinterExists.
  CreateWithPrinter();
  const ErrorCase& c = GetParam();
  const Result result = Run(c.words);
  EXPECT_EQ(result.code, c.code);
  EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
  // A failed call prints nothing on stdout; its message goes to stderr.
  EXPECT_EQ(result.out, "");
}

// Code 2 goes with text that cannot be read or missing options, for example "12x" for a dword.
// Code 1 goes with names the system lacks or refuses, and also with a key root other than HKLM,
// HKCU or HKU. 4294967296 is 2 to the 32nd, one past the largest 32-bit number, and "012" is an
// odd count of hex digits.
INSTANTIATE_TEST_SUITE_P(
    Calls, XjsystemErrorTest,
    ::testing::Values(
        // Every command names a printer that the system does not have alike, as every host does.
        ErrorCase{.name = "UnknownPrinter",
                  .words = {"show-printer", "Nope"},
                  .code = 1,
                  .message = "xjsystem: no printer named \"Nope\"\n"},
        ErrorCase{.name = "UnknownPrinterToRemove",
                  .words = {"remove-printer", "Nope"},
                  .code = 1,
                  .message = "xjsystem: no printer named \"Nope\"\n"},
        ErrorCase{.name = "UnknownPrintersData",
                  .words = {"printer-data", "Nope", "V"},
                  .code = 1,
                  .message = "xjsystem: no printer named \"Nope\"\n"},
        ErrorCase{.name = "UnknownPrintersSecurity",
                  .words = {"printer-security", "Nope"},
                  .code = 1,
                  .message = "xjsystem: no printer named \"Nope\"\n"},
        ErrorCase{.name = "ExportFromAnUnknownPrinter",
                  .words = {"export-settings", "Nope", "/nonexistent/settings.xml"},
                  .code = 1,
                  .message = "xjsystem: no printer named \"Nope\"\n"},
        ErrorCase{.name = "ImportIntoAnUnknownPrinter",
                  .words = {"import-settings", "Nope", "/nonexistent/settings.xml"},
                  .code = 1,
                  .message = "xjsystem: no printer named \"Nope\"\n"},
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
        ErrorCase{.name = "ImportFromAnEmptyName",
                  .words = {"import-settings", "XJ Label 1", ""},
                  .code = 2,
                  .message = "xjsystem: import-settings: FILE is empty; name the settings file "
                             "to read\n"},
        ErrorCase{.name = "ExportToAnEmptyName",
                  .words = {"export-settings", "XJ Label 1", ""},
                  .code = 2,
                  .message = "xjsystem: export-settings: FILE is empty; name the settings file "
                             "to write\n"},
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
                  .message = "install models: the folder /nonexistent/models is missing"}),
    [](const auto& info) { return std::string(info.param.name); });

// What a finished command committed lies in the store file itself, not only in its log.
TEST_F(XjsystemTest, LeavesCommittedDataInTheStoreFile) {
  CreateWithPrinter();
  // No write-ahead log file is left next to the store after the commands end.
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/system.db-wal"));
  const std::string copy = work_ + "/copy";
  std::filesystem::create_directories(copy);
  // Only the store file is copied; listing from the copy proves it holds the printer by itself.
  std::filesystem::copy_file(dir_ + "/system.db", copy + "/system.db");
  // RunProgram is called directly because Run always puts --dir with the test's own folder first.
  const Result listed = xjtest::RunProgram(XJSYSTEM_PATH, {"--dir", copy, "printers"}, work_);
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, "XJ Label 1  driver: XJ Driver  port: LPT1:\n");
}

// A store file that was damaged or emptied is reported by every command, and stays as it is.
enum class Damage { PageHeaders, Emptied };

struct StoreDamageCase {
  const char* name;
  Damage damage;
  const char* message;
};

class XjsystemStoreDamageTest : public XjsystemTest,
                                public ::testing::WithParamInterface<StoreDamageCase> {};

TEST_P(XjsystemStoreDamageTest, ReportsTheStoreAndChangesNothing) {
  const StoreDamageCase& c = GetParam();
  CreateWithPrinter();
  const std::string store = dir_ + "/system.db";
  if (c.damage == Damage::Emptied) {
    // An emptied store: a file of 0 bytes.
    std::filesystem::resize_file(store, 0);
  } else {
    // The first byte of every page after the first: the kind of each table's page.
    std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
    const size_t size = std::filesystem::file_size(store);
    // Pages are 4096 bytes, so the second page starts at offset 4096; the first page is left as it
    // was.
    for (size_t page = 4096; page < size; page += 4096) {
      file.seekp(static_cast<std::streamoff>(page));
      file.put('\xff');
    }
  }
  // The damaged bytes are what the commands must leave unchanged.
  const std::string before = xjtest::ReadHostFile(store);
  for (const char* command : {"printers", "jobs"}) {
    SCOPED_TRACE(command);
    const Result result = Run({command});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, "");
    // The message names the store's path followed by " is damaged" or " is an empty file", as the
    // case says.
    EXPECT_NE(result.err.find("the system store " + store + c.message), std::string::npos)
        << result.err;
    // Both kinds of damage are reported with ERROR_REGISTRY_CORRUPT, for a read-only command as
    // much as for another.
    EXPECT_NE(result.err.find("ERROR_REGISTRY_CORRUPT"), std::string::npos) << result.err;
  }
  EXPECT_EQ(xjtest::ReadHostFile(store), before);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, XjsystemStoreDamageTest,
    ::testing::Values(StoreDamageCase{"DamagedPages", Damage::PageHeaders, " is damaged"},
                      StoreDamageCase{"EmptyFile", Damage::Emptied, " is an empty file"}),
    [](const auto& info) { return std::string(info.param.name); });

// Makes a file read-only for every user: without its write bits, and immutable for the
// administrator, whom the bits do not stop. Undone when it goes.
class ReadOnlyFile {
 public:
  // The permissions call replaces the file's mode with the three read bits. The root user ignores
  // mode bits, so for root the file is also made immutable.
  explicit ReadOnlyFile(std::string path) : path_(std::move(path)) {
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read |
                                            std::filesystem::perms::group_read |
                                            std::filesystem::perms::others_read);
    if (geteuid() == 0) immutable_ = SetImmutable(true);
  }
  // The immutable flag is cleared first, since an immutable file's mode cannot be changed. Then
  // the owner's write bit comes back.
  ~ReadOnlyFile() {
    if (immutable_) SetImmutable(false);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
  }
  // Copying is deleted so that one file's flags are undone by one destructor.
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  // False when the file can still be written (an administrator on a file system without the flag).
  bool Holds() const { return geteuid() != 0 || immutable_; }

 private:
  // Reads the file's flags, sets or clears the immutable bit and writes them back. A failed open,
  // read or write gives false; the descriptor is closed whenever it was opened.
  bool SetImmutable(bool on) {
    const int fd = open(path_.c_str(), O_RDONLY);
    int flags = 0;
    bool done = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) close(fd);
    return done;
  }

  std::string path_;
  // True only when the constructor set the flag, so the destructor clears only what was set.
  bool immutable_ = false;
};

TEST_F(XjsystemTest, ReadsAReadOnlyStoreAndRefusesToChangeIt) {
  CreateWithPrinter();
  const std::string store = dir_ + "/system.db";
  const ReadOnlyFile readOnly(store);
  // Skips instead of failing when root cannot set the immutable flag on this file system.
  if (!readOnly.Holds()) GTEST_SKIP() << "the file system cannot make " << store << " read-only";
  const std::string before = xjtest::ReadHostFile(store);
  // Commands that only read, such as printers, show-printer and jobs, still work on a read-only
  // store.
  const Result listed = Run({"printers"});
  EXPECT_EQ(listed.code, 0) << listed.err;
  EXPECT_EQ(listed.out, "XJ Label 1  driver: XJ Driver  port: LPT1:\n");
  EXPECT_EQ(Run({"show-printer", "XJ Label 1"}).code, 0);
  EXPECT_EQ(Run({"jobs"}).code, 0);

  const Result added = Run({"add-port", "COM7:"});
  EXPECT_EQ(added.code, 1);
  // A command that would change the store fails with code 1; the message names the store as
  // read-only and goes on to the reason.
  EXPECT_NE(added.err.find("the system store " + store + " is read-only: "), std::string::npos)
      << added.err;
  EXPECT_EQ(xjtest::ReadHostFile(store), before);
}

// install-driver checks its arguments before it copies a file: a refused call leaves the installed
// driver's files as they were.
struct RefusedDriverCase {
  const char* name;
  const char* option;  // the option that gets a bad value
  std::string value;
  const char* message;
};

class XjsystemRefusedDriverTest : public XjsystemTest,
                                  public ::testing::WithParamInterface<RefusedDriverCase> {};

TEST_P(XjsystemRefusedDriverTest, CopiesNothing) {
  const RefusedDriverCase& c = GetParam();
  CreateWithPrinter();
  const std::string installed = dir_ + "/drive_c/Windows/System32/spool/drivers/x64/3/XJ4000.GPD";
  const std::string before = xjtest::ReadHostFile(installed);
  const std::string garbage = work_ + "/garbage";
  std::filesystem::create_directories(garbage);
  std::ofstream(garbage + "/XJ4000.GPD") << "garbage";
  // The bad option and value come after valid ones. The expected messages quote the appended
  // value, so the later occurrence is the one checked.
  std::vector<std::string> words{"install-driver", "--name",    "XJ Driver", "--from",
                                 garbage,          "--version", "2.4.1.0",   "--date",
                                 "3/17/2025",      c.option,    c.value};
  const Result result = Run(words);
  EXPECT_EQ(result.code, 2);
  EXPECT_NE(result.err.find(std::string("xjsystem: install-driver: ") + c.message),
            std::string::npos)
      << result.err;
  // The installed GPD still holds its earlier text, not "garbage": arguments are checked before
  // any file is copied.
  EXPECT_EQ(xjtest::ReadHostFile(installed), before);
}

// Each case breaks one rule: 5000 characters against 255, a control character or a backslash in
// the name, six version parts, or a part of 65536, one past 65535. 2/30/2024 is no day because
// February 2024 has 29 days.
INSTANTIATE_TEST_SUITE_P(
    Arguments, XjsystemRefusedDriverTest,
    ::testing::Values(
        RefusedDriverCase{.name = "LongName",
                          .option = "--name",
                          .value = std::string(5000, 'x'),
                          .message = "the driver name is longer than 255 characters"},
        RefusedDriverCase{.name = "ControlCharacter",
                          .option = "--name",
                          .value = "XJ\x01Driver",
                          .message = "the driver name holds a control character"},
        RefusedDriverCase{.name = "Backslash",
                          .option = "--name",
                          .value = "XJ\\Driver",
                          .message = "the driver name holds a backslash"},
        RefusedDriverCase{
            .name = "SixPartVersion",
            .option = "--version",
            .value = "1.2.3.4.5.6",
            .message = "the version \"1.2.3.4.5.6\" is not major.minor.build.revision"},
        RefusedDriverCase{.name = "VersionPartTooLarge",
                          .option = "--version",
                          .value = "2.65536.0.0",
                          .message = "the version \"2.65536.0.0\" is not"},
        RefusedDriverCase{.name = "NoDay",
                          .option = "--date",
                          .value = "99/99/9999",
                          .message = "the date \"99/99/9999\" is not a day written month/day/year"},
        RefusedDriverCase{.name = "February30",
                          .option = "--date",
                          .value = "2/30/2024",
                          .message = "the date \"2/30/2024\" is not a day"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XjsystemTest, RefusesPrinterNamesThatCannotBeKept) {
  CreateWithPrinter();
  // The server part of a \\server\printer name is checked as well: 0x7f counts as a control
  // character.
  for (const auto& [name, message] :
       {std::pair<std::string, const char*>{std::string(5000, 'p'),
                                            "the printer name is longer than 255 characters"},
        {"XJ\nLabel", "the printer name holds a control character"},
        {"XJ,Label", "the printer name holds a comma"},
        {"\\\\\x7fserver\\XJ", "the server name holds a control character"}}) {
    const Result result = Run({"add-printer", name, "--driver", "XJ Driver"});
    EXPECT_EQ(result.code, 2) << message;
    EXPECT_NE(result.err.find(std::string("xjsystem: add-printer: ") + message), std::string::npos)
        << result.err;
  }
  // The longest name there may be.
  EXPECT_EQ(Run({"add-printer", std::string(255, 'p'), "--driver", "XJ Driver"}).code, 0);
  // The name added second is listed first, so the list is not in order of adding; 'p' comes before
  // 'X' only when case is ignored.
  EXPECT_EQ(Run({"printers"}).out, std::string(255, 'p') +
                                       "  driver: XJ Driver  port: LPT1:\n"
                                       "XJ Label 1  driver: XJ Driver  port: LPT1:\n");
}

TEST_F(XjsystemTest, ReportsABrokenStore) {
  std::filesystem::create_directories(dir_);
  // 8192 bytes of 0x7f make a file where a store should be, with no system created.
  std::ofstream(dir_ + "/system.db", std::ios::binary) << std::string(8192, '\x7f');
  const Result result = Run({"printers"});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find(dir_ + "/system.db"), std::string::npos) << result.err;
  // The report names the store's path and ERROR_REGISTRY_CORRUPT.
  EXPECT_NE(result.err.find("ERROR_REGISTRY_CORRUPT"), std::string::npos) << result.err;
  // create also ends with code 1 when the folder already holds a store file, even a broken one.
  EXPECT_EQ(Run({"create"}).code, 1);
}

}  // namespace
