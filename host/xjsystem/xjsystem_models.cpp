// install-models: one driver per model of the catalogue, each with its own GPD as data file and
// the package's plug-ins; the plug-ins and the maker that a driver's record names.
#include <filesystem>
#include <iostream>

#include "host/common/ui_plugin_file.h"
#include "host/xjsystem/xjsystem.h"
#include "platform/text.h"
#include "settings/models/model_catalogue.h"

namespace xjsystem {
namespace {

// The model a file of the package belongs to: the one whose GPD has the file's name without its
// extension ("XJT400.GPD", its settings file "XJT400.XML"); null for a file all models share.
const CatalogueModel* ModelOfFile(const std::string& name) {
  const std::u16string stem = xjsim::ToUtf16(std::filesystem::path(name).stem().string());
  for (const CatalogueModel& model : kModelCatalogue) {
    const std::u16string gpd =
        xjsim::ToUtf16(std::filesystem::path(xjsim::ToUtf8(model.gpdFile)).stem().string());
    if (lstrcmpiW(stem.c_str(), gpd.c_str()) == 0) return &model;
  }
  return nullptr;
}

// The registration of one model from the files that were copied: its GPD is the data file, the
// package's help file stays, and the shared files and the model's own further files (its settings
// file) are dependent; the files of the other models are not this driver's, the INF files only
// describe the installation, and the printer fonts and their installation library are no
// driver's.
xjsim::Driver ModelDriver(const xjsim::Driver& copied, const CatalogueModel& model) {
  xjsim::Driver driver = copied;
  driver.name = xjsim::ToUtf8(model.modelName);
  driver.dataFile = xjsim::ToUtf8(model.gpdFile);
  driver.dependentFiles.clear();
  for (const std::string& file : copied.dependentFiles) {
    const CatalogueModel* owner = ModelOfFile(file);
    const std::u16string name = xjsim::ToUtf16(file);
    if (!HasExtension(name, u".gpd") && !HasExtension(name, u".inf") &&
        IsDriverFileOfPackage(name) && (owner == nullptr || owner == &model))
      driver.dependentFiles.push_back(file);
  }
  return driver;
}

// The driver's plug-ins, each with the words that name it in a message.
struct Plugin {
  const char16_t* file;
  const char* what;
};
constexpr Plugin kPlugins[] = {{xjhost::kRendererPluginFile, "the rendering plug-in"},
                               {xjhost::kUiPluginFile, "the user-interface plug-in"}};

bool FolderHolds(const std::string& hostFolder, const char16_t* file) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(hostFolder, error)) {
    if (entry.is_regular_file(error) &&
        xjhost::IsDriverFile(xjsim::ToUtf16(entry.path().filename().string()), file))
      return true;
  }
  return false;
}

// What of the plug-ins the host folder lacks, as a sentence; "" when nothing.
std::string MissingPlugins(const std::string& hostFolder) {
  std::string missing;
  size_t count = 0;
  for (const Plugin& plugin : kPlugins) {
    if (FolderHolds(hostFolder, plugin.file)) continue;
    missing +=
        (count++ == 0 ? "" : " and ") + std::string(plugin.what) + " " + xjsim::ToUtf8(plugin.file);
  }
  if (count == 0) return "";
  return missing + (count == 1 ? " is missing" : " are missing");
}

}  // namespace

bool HasExtension(std::u16string_view name, const char16_t* extension) {
  const size_t length = std::char_traits<char16_t>::length(extension);
  if (name.size() < length) return false;
  const std::u16string tail(name.substr(name.size() - length));
  return lstrcmpiW(tail.c_str(), extension) == 0;
}

void NamePlugins(xjsim::Driver& driver) {
  for (const std::string& file : driver.dependentFiles) {
    if (xjhost::IsDriverFile(xjsim::ToUtf16(file), xjhost::kRendererPluginFile))
      driver.driverFile = file;
    if (xjhost::IsDriverFile(xjsim::ToUtf16(file), xjhost::kUiPluginFile)) driver.configFile = file;
  }
}

void NameMaker(const Arguments& args, xjsim::Driver& driver) {
  if (args.Has("--provider")) driver.provider = args.Get("--provider");
  if (args.Has("--manufacturer")) driver.manufacturer = args.Get("--manufacturer");
}

int InstallModelsCommand(const Arguments& args) {
  if (!args.Has("--from")) return Complain("install-models needs --from", kUsage);
  const std::string from = args.Get("--from");
  for (const CatalogueModel& model : kModelCatalogue) {
    if (const std::string problem = xjsim::DriverProblem(xjsim::ToUtf8(model.modelName),
                                                         args.Get("--version"), args.Get("--date"));
        !problem.empty()) {
      return Complain("install-models: " + problem, kUsage);
    }
  }
  std::error_code folderError;
  if (!std::filesystem::is_directory(from, folderError))
    return Complain("install models: the folder " + from + " is missing");
  // Every model's GPD and the plug-ins must be there before anything is copied or registered.
  for (const CatalogueModel& model : kModelCatalogue) {
    const std::string gpd = xjsim::ToUtf8(model.gpdFile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(from) / gpd, error)) {
      return Complain("install models from " + from + ": the GPD " + gpd + " of model " +
                      xjsim::ToUtf8(model.modelName) + " is missing");
    }
  }
  if (const std::string missing = MissingPlugins(from); !missing.empty()) {
    return Complain("install models from " + from + ": " + missing +
                    "; a driver cannot be installed without its plug-ins (the built driver "
                    "package has them, e.g. build/main/package)");
  }
  xjsim::Driver copied;
  const std::string firstName = xjsim::ToUtf8(kModelCatalogue[0].modelName);
  DWORD error =
      xjsim::InstallDriver(firstName, from, args.Get("--version"), args.Get("--date"), &copied);
  if (error != ERROR_SUCCESS) return Fail(error, "install models from " + from);
  NamePlugins(copied);
  NameMaker(args, copied);
  std::cout << "copied the models' files into " << xjsim::DriverDirectory() << "\n";
  for (const CatalogueModel& model : kModelCatalogue) {
    const xjsim::Driver driver = ModelDriver(copied, model);
    if (error = xjsim::RegisterDriver(driver); error != ERROR_SUCCESS)
      return Fail(error, "register " + driver.name);
    std::cout << "installed driver " << driver.name << "  data file: " << driver.dataFile << "\n";
  }
  return kOk;
}

}  // namespace xjsystem
