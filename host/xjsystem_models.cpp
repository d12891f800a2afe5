// install-models: one driver per model of the catalogue, each with its own GPD as data file.
#include <filesystem>
#include <iostream>

#include "platform/text.h"
#include "settings/model_catalogue.h"
#include "xjsystem.h"

namespace xjsystem {
namespace {

bool IsGpdFile(const std::string& name) {
  const std::u16string extension = xjsim::ToUtf16(std::filesystem::path(name).extension().string());
  return lstrcmpiW(extension.c_str(), u".gpd") == 0;
}

// The registration of one model from the files that were copied: its GPD is the data file, the
// package's help file stays, and every other file but the GPDs of the other models is dependent.
xjsim::Driver ModelDriver(const xjsim::Driver& copied, const CatalogueModel& model) {
  xjsim::Driver driver = copied;
  driver.name = xjsim::ToUtf8(model.modelName);
  driver.dataFile = xjsim::ToUtf8(model.gpdFile);
  driver.dependentFiles.clear();
  for (const std::string& file : copied.dependentFiles) {
    if (!IsGpdFile(file)) driver.dependentFiles.push_back(file);
  }
  return driver;
}

}  // namespace

int InstallModelsCommand(const Arguments& args) {
  if (!args.Has("--from")) return Complain("install-models needs --from", kUsage);
  const std::string from = args.Get("--from");
  // Every model's GPD must be there before anything is copied or registered.
  for (const CatalogueModel& model : kModelCatalogue) {
    const std::string gpd = xjsim::ToUtf8(model.gpdFile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::path(from) / gpd, error)) {
      return Complain("install models from " + from + ": the GPD " + gpd + " of model " +
                      xjsim::ToUtf8(model.modelName) + " is missing");
    }
  }
  xjsim::Driver copied;
  const std::string firstName = xjsim::ToUtf8(kModelCatalogue[0].modelName);
  DWORD error = xjsim::InstallDriver(firstName, from, args.Get("--version"), args.Get("--date"), &copied);
  if (error != ERROR_SUCCESS) return Fail(error, "install models from " + from);
  std::cout << "copied the models' files into " << xjsim::DriverDirectory() << "\n";
  for (const CatalogueModel& model : kModelCatalogue) {
    const xjsim::Driver driver = ModelDriver(copied, model);
    if (error = xjsim::RegisterDriver(driver); error != ERROR_SUCCESS) return Fail(error, "register " + driver.name);
    std::cout << "installed driver " << driver.name << "  data file: " << driver.dataFile << "\n";
  }
  return kOk;
}

}  // namespace xjsystem
