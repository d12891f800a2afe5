// xjsystem import-settings, run as a program: a file that is no settings file is refused before
// anything is stored, an export imported again leaves every stored value as it was, the import
// finds a file by the same host path as the export, and a job printed while settings are imported
// prints with the settings of one file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/models/barcode_tables.h"
#include "support/test_support.h"
#include "xjsystem_fixture.h"

namespace {

using Result = xjtest::ProgramResult;

constexpr char kPrinter[] = "Label";

// Every stored value of the printer: its printer data, and the current user's tree of the
// driver's per-user copies and of Windows' per-user DEVMODE stores, by path and name.
using StoredValues = std::map<std::string, std::vector<BYTE>>;

void AddKey(const std::string& key, StoredValues& stored) {
  std::vector<xjsim::RegistryValue> values;
  std::vector<std::string> subKeys;
  if (xjsim::ReadRegistryKey(key, values, &subKeys) != ERROR_SUCCESS) return;
  for (const xjsim::RegistryValue& value : values) {
    std::vector<BYTE> typed = value.data;
    typed.push_back(static_cast<BYTE>(value.type));
    stored[key + " : " + value.name] = typed;
  }
  for (const std::string& subKey : subKeys) AddKey(key + "\\" + subKey, stored);
}

StoredValues ReadStoredValues() {
  StoredValues stored;
  std::vector<xjsim::RegistryValue> values;
  EXPECT_EQ(xjsim::ReadPrinterData(kPrinter, values), static_cast<DWORD>(ERROR_SUCCESS));
  for (const xjsim::RegistryValue& value : values) {
    std::vector<BYTE> typed = value.data;
    typed.push_back(static_cast<BYTE>(value.type));
    stored["printer data : " + value.name] = typed;
  }
  AddKey("HKCU\\SOFTWARE\\Pell Quorvant GmbH", stored);
  AddKey("HKCU\\Printers", stored);
  return stored;
}

// The names of the values that differ, are gone or are new, for a readable failure.
std::string Differences(const StoredValues& before, const StoredValues& after) {
  std::string text;
  for (const auto& [name, data] : before) {
    const auto found = after.find(name);
    if (found == after.end()) {
      text += "gone: " + name + "\n";
    } else if (found->second != data) {
      text += "changed: " + name + "\n  before " + xjtest::HexDump(data) + "\n  after  " +
              xjtest::HexDump(found->second) + "\n";
    }
  }
  for (const auto& [name, data] : after) {
    if (before.count(name) == 0) text += "new: " + name + "\n";
  }
  return text;
}

class XjsystemImportTest : public xjtest::XjsystemProgramTest {
 protected:
  void SetUp() override {
    XjsystemProgramTest::SetUp();
    // The commands run in the test's folder, which relative paths start from.
    originalFolder_ = std::filesystem::current_path();
    std::filesystem::current_path(work_);
    ASSERT_EQ(Run({"create"}).code, 0);
    const Result installed = Run({"install-models", "--from", XJ_PACKAGE_DIR});
    ASSERT_EQ(installed.code, 0) << installed.err;
  }
  void TearDown() override {
    std::filesystem::current_path(originalFolder_);
    XjsystemProgramTest::TearDown();
  }

  void AddPrinter(const std::string& driver) {
    const Result added = Run({"add-printer", kPrinter, "--driver", driver});
    ASSERT_EQ(added.code, 0) << added.err;
  }

  // Resets the printer's settings to its model's as the service page does: imports the driver's
  // settings file.
  void ResetToModel(const std::string& modelFile) {
    const Result reset =
        Run({"import-settings", kPrinter,
             std::string("C:\\Windows\\System32\\spool\\drivers\\x64\\3\\") + modelFile});
    ASSERT_EQ(reset.code, 0) << reset.err;
  }

  StoredValues Stored() {
    xjsim::SetSystemDir(dir_);
    return ReadStoredValues();
  }

  // Exports the printer's settings into a host file of the test's folder and gives its text.
  std::string Export(const std::string& name) {
    const Result exported = Run({"export-settings", kPrinter, work_ + "/" + name});
    EXPECT_EQ(exported.code, 0) << exported.err;
    return xjtest::ReadHostFile(work_ + "/" + name);
  }

  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(work_ + "/" + name, std::ios::binary) << bytes;
  }

  std::filesystem::path originalFolder_;
};

// An exported file without its "Printer" group (the lines from its start tag to its end tag).
std::string WithoutPrinterGroup(const std::string& exported) {
  const size_t start = exported.find("\t<Printer>");
  const size_t endTag = exported.find("\t</Printer>");
  if (start == std::string::npos || endTag == std::string::npos) return "";
  const size_t end = exported.find('\n', endTag) + 1;
  return exported.substr(0, start) + exported.substr(end);
}

std::string RandomBytes(size_t count) {
  std::mt19937 generator(20240517);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xFF);
  return bytes;
}

struct BadFileCase {
  const char* name;
  std::string (*contents)(const std::string& exported);
};

class BadFileTest : public XjsystemImportTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFileTest, IsRefusedAndNothingStoredChanges) {
  AddPrinter("XJ T400");
  const std::string contents = GetParam().contents(Export("exported.xml"));
  WriteFile("bad.xml", contents);
  const StoredValues before = Stored();
  ASSERT_FALSE(before.empty());

  const Result result = Run({"import-settings", kPrinter, "bad.xml"});
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("import settings: bad.xml is not a settings file"), std::string::npos)
      << result.err;
  EXPECT_EQ(Differences(before, Stored()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Import, BadFileTest,
    ::testing::Values(BadFileCase{"OneLineOfGarbage",
                                  [](const std::string&) { return std::string("garbage\n"); }},
                      BadFileCase{"Empty", [](const std::string&) { return std::string(); }},
                      BadFileCase{"OneMegabyteOfRandomBytes",
                                  [](const std::string&) { return RandomBytes(1 << 20); }},
                      BadFileCase{"ExportWithoutPrinterGroup", WithoutPrinterGroup}),
    [](const auto& info) { return std::string(info.param.name); });

// A pipe, /dev/zero or 3 GB of zeros given as the settings file end the import at once with a
// message that names the file, as a file that cannot be opened does; nothing stored changes.
class HostileFileImportTest : public XjsystemImportTest,
                              public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(HostileFileImportTest, IsRefusedAtOnceAndNothingStoredChanges) {
  AddPrinter("XJ T400");
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), work_ + "/settings.xml"));
  const StoredValues before = Stored();
  const Result result =
      Run({"import-settings", kPrinter, "settings.xml"}, {}, std::chrono::seconds(60));
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            GetParam() == xjtest::HostileFile::ThreeGigabytesOfZeros
                ? "xjsystem: import settings: settings.xml is larger than a settings file can be "
                  "(16777216 bytes); nothing was changed\n"
                : "xjsystem: import settings: cannot open settings.xml\n");
  EXPECT_EQ(Differences(before, Stored()), "");
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFileImportTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);

// The Code 128 entries' module widths as a table defaulted by the barcode page holds them: 0.
void ZeroCode128ModuleWidths(const std::string& dir) {
  xjsim::SetSystemDir(dir);
  xjsim::RegistryValue value;
  ASSERT_EQ(xjsim::ReadPrinterDataValue(kPrinter, "BarCodes1D", value),
            static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(value.data.size(), sizeof(BARCODES_1D));
  for (const size_t entry : {offsetof(BARCODES_1D, barCode128), offsetof(BARCODES_1D, barCode128A),
                             offsetof(BARCODES_1D, barCode128B)}) {
    const size_t field = entry + offsetof(BARCODE_1D_MODUL, wModulbreite);
    value.data[field] = 0;
    value.data[field + 1] = 0;
  }
  ASSERT_EQ(xjsim::WritePrinterDataValue(kPrinter, value), static_cast<DWORD>(ERROR_SUCCESS));
}

struct RoundTripCase {
  const char* name;
  const char* driver;
  const char* modelFile;  // the driver's settings file, which the service page's reset imports
  bool zeroModuleWidths;  // the stored 1D table as the barcode page defaults it
};

class RoundTripTest : public XjsystemImportTest,
                      public ::testing::WithParamInterface<RoundTripCase> {};

// A printer whose settings were reset to its model's (the installation stores the label-design
// facts without a code page; an import derives it from the stored DEVMODE).
TEST_P(RoundTripTest, LeavesEveryStoredValueAsItWas) {
  AddPrinter(GetParam().driver);
  const Result reset =
      Run({"import-settings", kPrinter,
           std::string("C:\\Windows\\System32\\spool\\drivers\\x64\\3\\") + GetParam().modelFile});
  ASSERT_EQ(reset.code, 0) << reset.err;
  if (GetParam().zeroModuleWidths) ZeroCode128ModuleWidths(dir_);
  const StoredValues before = Stored();
  Export("settings.xml");
  const Result result = Run({"import-settings", kPrinter, "settings.xml"});
  ASSERT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(Differences(before, Stored()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Import, RoundTripTest,
    ::testing::Values(RoundTripCase{"Model", "XJ T400", "XJT400.XML", false},
                      RoundTripCase{"ColourModel", "XJ C600", "XJC600.XML", false},
                      RoundTripCase{"ModuleWidthsZero", "XJ T400", "XJT400.XML", true}),
    [](const auto& info) { return std::string(info.param.name); });

// import-settings takes the host path that export-settings took, relative to the working folder
// or absolute, and the file has the name the command line gave it, also beyond ASCII.
struct HostPathCase {
  const char* name;
  bool absolute;
  const char* file;  // below the work folder
};

class HostPathTest : public XjsystemImportTest,
                     public ::testing::WithParamInterface<HostPathCase> {};

TEST_P(HostPathTest, ImportReadsTheFileTheExportWrote) {
  AddPrinter("XJ T400");
  const std::string file = GetParam().file;
  const std::string path = GetParam().absolute ? work_ + "/" + file : file;
  std::filesystem::create_directories(work_ + "/saved");
  const Result exported = Run({"export-settings", kPrinter, path});
  ASSERT_EQ(exported.code, 0) << exported.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(work_ + "/" + file));
  const Result imported = Run({"import-settings", kPrinter, path});
  EXPECT_EQ(imported.code, 0) << imported.err;
  EXPECT_EQ(imported.out, "imported " + path + " into printer Label\n");
}

INSTANTIATE_TEST_SUITE_P(Import, HostPathTest,
                         ::testing::Values(HostPathCase{"Relative", false, "saved/label.xml"},
                                           HostPathCase{"Absolute", true, "saved/label.xml"},
                                           HostPathCase{"BeyondAscii", false,
                                                        "saved/\u00e9tiquette.xml"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two settings files that differ in the framing of the printer's records (the interface record)
// and in speed and contrast (the private DEVMODE): a job's start shows both.
struct JobSettings {
  const char* soh;       // "<SohEtb>" item
  const char* speed;     // "<Speed>" item of the print settings
  const char* contrast;  // "<Contrast>" item of the print settings
  const char* records;   // speed and contrast records as the job sends them
};
constexpr JobSettings kFileA{"0", "100", "100",
                             "\x01"
                             "FCAA--r100-----\x17\x01"
                             "FCAB--r100-----\x17"};
constexpr JobSettings kFileB{"1", "80", "120", "^FCAA--r080-----_^FCAB--r120-----_"};

// The export with the file's values in place of its own.
std::string WithSettings(std::string text, const JobSettings& settings) {
  const auto put = [&text](const std::string& tag, const std::string& value) {
    const size_t start = text.find("\t\t\t<" + tag + ">");
    if (start == std::string::npos) return;
    const size_t valueStart = text.find('>', start) + 1;
    text.replace(valueStart, text.find('<', valueStart) - valueStart, value);
  };
  put("SohEtb", settings.soh);
  // The print settings' items follow the features' flags of the same names.
  const size_t print = text.find("\t\t\t<Contrast>", text.find("<PrintParameter>"));
  std::string head = text.substr(0, print);
  text = text.substr(print);
  put("Contrast", settings.contrast);
  put("Speed", settings.speed);
  text = head + text;
  return text;
}

TEST_F(XjsystemImportTest, JobsPrintWithTheSettingsOfOneFileWhileImportsRun) {
  AddPrinter("XJ T400");
  ResetToModel("XJT400.XML");
  const std::string exported = Export("base.xml");
  ASSERT_NE(exported.find("<PrintParameter>"), std::string::npos);
  WriteFile("a.xml", WithSettings(exported, kFileA));
  WriteFile("b.xml", WithSettings(exported, kFileB));
  WriteFile("job.json",
            "{\"printer\": \"Label\", \"document\": \"t\", \"copies\": 1, \"resolution\": 300,"
            " \"devmode\": {\"dmPaperSize\": 256, \"dmPaperWidth\": 1000, \"dmPaperLength\": 600},"
            " \"pages\": [{\"texts\": [], \"graphics\": []}]}");
  for (const char* folder : {"imports", "jobs"})
    std::filesystem::create_directories(work_ + "/" + folder);

  constexpr int kImports = 30;
  std::vector<Result> imports;
  std::atomic<bool> importing = true;
  std::thread importer([&] {
    for (int i = 0; i < kImports; ++i)
      imports.push_back(
          RunIn(work_ + "/imports", {"import-settings", kPrinter, i % 2 == 0 ? "a.xml" : "b.xml"}));
    importing = false;
  });
  int jobs = 0;
  std::vector<std::string> mixed;
  while (importing || jobs < 16) {
    const Result job = xjtest::RunProgram(XJPRINT_PATH, {"-o", work_ + "/job.prn", "job.json"},
                                          work_ + "/jobs", {"XJ_SYSTEM_DIR=" + dir_});
    ++jobs;
    if (job.code != 0) {
      mixed.push_back("job failed: " + job.err);
      continue;
    }
    const std::string stream = xjtest::ReadHostFile(work_ + "/job.prn");
    const bool fromA = stream.find(kFileA.records) != std::string::npos;
    const bool fromB = stream.find(kFileB.records) != std::string::npos;
    if (fromA == fromB) mixed.push_back(xjtest::HexDump(stream.substr(0, 200)));
  }
  importer.join();
  for (const Result& result : imports) EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(mixed, std::vector<std::string>{}) << "of " << jobs << " jobs";
}

}  // namespace
