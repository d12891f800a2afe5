// The driver package's INF files as the installer reads them: each opens as a printer INF of the
// current style, the installer's scan of the package folder lists every model of the catalogue
// once (the test model has no INF), and each model's installation names files that the package
// holds, the same on 32-bit and 64-bit systems.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform.h"
#include "settings/models/model_catalogue.h"
#include "support/test_support.h"

namespace {

constexpr char16_t kDriverVersion[] = u"12/13/2026,2.6.0.0";
constexpr char16_t kModels32[] = u".NTx86.6.0";
constexpr char16_t kModels64[] = u".NTamd64.6.0";

// The INF files of the model families and the models each lists.
const std::map<std::u16string, std::vector<std::u16string>> kFamilies = {
    {u"XJCSERIES.INF", {u"XJ C600", u"XJ C600D"}}, {u"XJESERIES.INF", {u"XJ E200"}},
    {u"XJGENERIC.INF", {u"XJ GENERIC"}},           {u"XJMSERIES.INF", {u"XJ M600", u"XJ M600V"}},
    {u"XJTSERIES.INF", {u"XJ T400", u"XJ T400U"}},
};

std::u16string PackageFolder() { return xjtest::HostFileAsPlatformPath(XJ_PACKAGE_DIR); }

// An open INF file of the package, closed with the object.
class InfFile {
 public:
  explicit InfFile(const std::u16string& name) {
    const std::u16string path = PackageFolder() + u"\\" + name;
    handle_ = SetupOpenInfFileW(path.c_str(), u"Printer", INF_STYLE_WIN4, &errorLine_);
    if (handle_ == INVALID_HANDLE_VALUE) error_ = GetLastError();
  }
  ~InfFile() {
    if (handle_ != INVALID_HANDLE_VALUE) SetupCloseInfFile(handle_);
  }
  InfFile(const InfFile&) = delete;
  InfFile& operator=(const InfFile&) = delete;

  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
  HINF Handle() const { return handle_; }
  DWORD Error() const { return error_; }
  UINT ErrorLine() const { return errorLine_; }

 private:
  HINF handle_ = INVALID_HANDLE_VALUE;
  DWORD error_ = ERROR_SUCCESS;
  UINT errorLine_ = 0;
};

std::u16string Field(const INFCONTEXT& line, DWORD index) {
  DWORD size = 0;
  if (!SetupGetStringFieldW(&line, index, nullptr, 0, &size) || size == 0) return u"<missing>";
  std::u16string text(size, u'\0');
  if (!SetupGetStringFieldW(&line, index, text.data(), size, nullptr)) return u"<unreadable>";
  text.resize(size - 1);
  return text;
}

// Every field of every line of a section, a line a row; empty for a missing section.
std::vector<std::vector<std::u16string>> SectionLines(HINF inf, const std::u16string& section) {
  std::vector<std::vector<std::u16string>> lines;
  INFCONTEXT line{};
  bool more = SetupFindFirstLineW(inf, section.c_str(), nullptr, &line);
  for (; more; more = SetupFindNextLine(&line, &line)) {
    std::vector<std::u16string> fields;
    for (DWORD i = 0;; ++i) {
      DWORD size = 0;
      if (!SetupGetStringFieldW(&line, i, nullptr, 0, &size)) break;
      fields.push_back(Field(line, i));
    }
    lines.push_back(fields);
  }
  return lines;
}

// The value of a key of a section, as the line's text; "<missing>" when there is none.
std::u16string LineText(HINF inf, const char16_t* section, const char16_t* key) {
  DWORD size = 0;
  if (!SetupGetLineTextW(nullptr, inf, section, key, nullptr, 0, &size)) return u"<missing>";
  std::u16string text(size, u'\0');
  if (!SetupGetLineTextW(nullptr, inf, section, key, text.data(), size, nullptr))
    return u"<unreadable>";
  text.resize(size - 1);
  return text;
}

// The models section as the installer finds it: the text of [Manufacturer]'s first line cut at
// its first comma, and the system's suffix.
std::u16string ModelsSection(HINF inf, const char16_t* suffix) {
  INFCONTEXT line{};
  if (!SetupFindFirstLineW(inf, u"Manufacturer", nullptr, &line)) return u"<no manufacturer>";
  DWORD size = 0;
  if (!SetupGetLineTextW(&line, nullptr, nullptr, nullptr, nullptr, 0, &size)) return u"<no text>";
  std::u16string text(size, u'\0');
  if (!SetupGetLineTextW(&line, nullptr, nullptr, nullptr, text.data(), size, nullptr))
    return u"<unreadable>";
  text.resize(size - 1);
  return text.substr(0, text.find(u',')) + suffix;
}

// The INF files of the package folder, as the installer lists them.
std::vector<std::u16string> InfFilesOfThePackage() {
  const std::u16string folder = PackageFolder();
  DWORD size = 0;
  if (!SetupGetInfFileListW(folder.c_str(), INF_STYLE_WIN4, nullptr, 0, &size)) return {};
  std::u16string list(size, u'\0');
  if (!SetupGetInfFileListW(folder.c_str(), INF_STYLE_WIN4, list.data(), size, nullptr)) return {};
  std::vector<std::u16string> names;
  for (size_t at = 0; at < list.size() && list[at] != 0; at += names.back().size() + 1)
    names.emplace_back(list.c_str() + at);
  return names;
}

TEST(PackageInfTest, OpensEveryFamilysFileAsAPrinterInf) {
  for (const auto& [name, models] : kFamilies) {
    const InfFile inf(name);
    EXPECT_TRUE(inf.IsOpen()) << xjtest::Narrow(name) << ": error " << std::hex << inf.Error()
                              << std::dec << " at line " << inf.ErrorLine();
  }
}

// The scan of the installer lists every model of the catalogue but the test model exactly once,
// each in its family's file, and every file carries the package's driver version.
TEST(PackageInfTest, ListsEveryCatalogueModelOnce) {
  std::map<std::u16string, std::vector<std::u16string>> listed;
  std::map<std::u16string, int> times;
  for (const std::u16string& name : InfFilesOfThePackage()) {
    SCOPED_TRACE(xjtest::Narrow(name));
    const InfFile inf(name);
    ASSERT_TRUE(inf.IsOpen());
    EXPECT_EQ(LineText(inf.Handle(), u"Version", u"DriverVer"), kDriverVersion);
    for (const auto& line : SectionLines(inf.Handle(), ModelsSection(inf.Handle(), kModels32))) {
      listed[name].push_back(line.at(0));
      ++times[line.at(0)];
    }
  }
  EXPECT_EQ(listed, kFamilies);
  for (const CatalogueModel& model : kModelCatalogue) {
    const bool test = model.kind == ModelKind::Test;
    EXPECT_EQ(times[model.modelName], test ? 0 : 1) << xjtest::Narrow(model.modelName);
  }
}

// A 64-bit system installs the same models the same way.
TEST(PackageInfTest, Lists64BitModelsAs32BitOnes) {
  for (const auto& [name, models] : kFamilies) {
    SCOPED_TRACE(xjtest::Narrow(name));
    const InfFile inf(name);
    ASSERT_TRUE(inf.IsOpen());
    const auto lines32 = SectionLines(inf.Handle(), ModelsSection(inf.Handle(), kModels32));
    EXPECT_FALSE(lines32.empty());
    EXPECT_EQ(SectionLines(inf.Handle(), ModelsSection(inf.Handle(), kModels64)), lines32);
  }
}

// Each model's installation copies only files that the built package holds, names its own GPD as
// the data file and the package's plug-ins as driver and configuration file, as the system tool's
// installation of the models registers them; and the files are the maker's.
TEST(PackageInfTest, InstallsEachModelFromThePackagesFiles) {
  for (const auto& [name, models] : kFamilies) {
    const InfFile inf(name);
    ASSERT_TRUE(inf.IsOpen()) << xjtest::Narrow(name);
    EXPECT_EQ(LineText(inf.Handle(), u"Version", u"Provider"), u"Pell Quorvant GmbH");
    for (const auto& line : SectionLines(inf.Handle(), ModelsSection(inf.Handle(), kModels32))) {
      SCOPED_TRACE(xjtest::Narrow(line.at(0)));
      const CatalogueModel* model = FindCatalogueModel(line.at(0).c_str());
      ASSERT_NE(model, nullptr);
      ASSERT_GE(line.size(), 2u);
      const std::u16string install = line[1];
      EXPECT_EQ(LineText(inf.Handle(), install.c_str(), u"DataFile"), model->gpdFile);
      EXPECT_EQ(LineText(inf.Handle(), install.c_str(), u"DriverFile"), u"XJDRVUNI-260.DLL");
      EXPECT_EQ(LineText(inf.Handle(), install.c_str(), u"ConfigFile"), u"XJDRVUI-260.DLL");
      std::vector<std::u16string> copied;
      for (const auto& copy : SectionLines(inf.Handle(), install)) {
        if (copy.at(0) != u"CopyFiles") continue;
        for (size_t i = 1; i < copy.size(); ++i) {
          // A file line has no key: the file's name is its first value.
          for (const auto& file : SectionLines(inf.Handle(), copy[i])) copied.push_back(file.at(1));
        }
      }
      EXPECT_NE(std::find(copied.begin(), copied.end(), model->gpdFile), copied.end());
      for (const std::u16string& file : copied) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::string(XJ_PACKAGE_DIR) + "/" +
                                                     xjtest::Narrow(file)))
            << xjtest::Narrow(file);
      }
    }
  }
}

}  // namespace
