// DeleteXJInstallExW: a driver's registration goes, with the files the flags ask for, once no
// printer uses the driver.
#include <filesystem>
#include <set>
#include <string>

#include "internal/identity.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

constexpr DWORD kKnownFlags =
    DPD_DELETE_UNUSED_FILES | DPD_DELETE_SPECIFIC_VERSION | DPD_DELETE_ALL_FILES;
// The only version of drivers this system keeps.
constexpr DWORD kDriverVersion = 3;

// The files of a driver's record, relative to the driver folder.
std::vector<std::u16string> FilesOf(const DriverRecord& driver) {
  std::vector<std::u16string> files = driver.dependentFiles;
  for (const std::u16string* file :
       {&driver.driverFile, &driver.dataFile, &driver.configFile, &driver.helpFile}) {
    files.push_back(*file);
  }
  std::erase_if(files, [](const std::u16string& file) { return file.empty(); });
  return files;
}

// Whether a printer, also one pending deletion, uses the driver.
DWORD DriverInUse(sqlite3* db, std::u16string_view driver, bool& inUse) {
  std::vector<PrinterRecord> printers;
  const DWORD error = ListPrinters(db, printers);
  inUse = false;
  for (const PrinterRecord& printer : printers)
    inUse = inUse || EqualsNoCase(printer.driver, driver);
  return error;
}

// The folded names of the files the other drivers name.
DWORD FilesOfOtherDrivers(sqlite3* db, std::u16string_view driver, std::set<std::string>& files) {
  std::vector<DriverRecord> drivers;
  const DWORD error = ListDrivers(db, drivers);
  for (const DriverRecord& other : drivers) {
    if (EqualsNoCase(other.name, driver)) continue;
    for (const std::u16string& file : FilesOf(other)) files.insert(FoldKey(file));
  }
  return error;
}

// The driver's files that go with it: none without a flag, those no other driver names, or all
// of them, which fails while another driver names one.
DWORD FilesToDelete(sqlite3* db, const DriverRecord& driver, DWORD flags,
                    std::vector<std::u16string>& doomed) {
  doomed.clear();
  if ((flags & (DPD_DELETE_UNUSED_FILES | DPD_DELETE_ALL_FILES)) == 0) return ERROR_SUCCESS;
  std::set<std::string> shared;
  if (const DWORD error = FilesOfOtherDrivers(db, driver.name, shared); error != ERROR_SUCCESS)
    return error;
  for (const std::u16string& file : FilesOf(driver)) {
    if (shared.count(FoldKey(file)) == 0) {
      doomed.push_back(file);
    } else if ((flags & DPD_DELETE_ALL_FILES) != 0) {
      return ERROR_PRINTER_DRIVER_IN_USE;
    }
  }
  return ERROR_SUCCESS;
}

// The files go once the registration's removal has committed, so a failed commit keeps them.
void DeleteDriverFilesAfterCommit(const std::vector<std::u16string>& files) {
  std::vector<std::string> hostPaths;
  for (const std::u16string& file : files) {
    if (const std::optional<std::string> path =
            HostPathFor(std::u16string(kDriverDirectory) + u"\\" + file)) {
      hostPaths.push_back(*path);
    }
  }
  AfterCommit([hostPaths] {
    for (const std::string& path : hostPaths) {
      std::error_code ignored;
      std::filesystem::remove(path, ignored);
    }
  });
}

DWORD RemoveDriver(sqlite3* db, const std::u16string& user, std::u16string_view server,
                   std::u16string_view name, DWORD flags, DWORD version) {
  if (!NamesThisComputer(db, server)) return ERROR_INVALID_NAME;
  if ((ServerAccessOf(db, user) & SERVER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
  reg::KeyId key = 0;
  DriverRecord driver;
  DWORD error = FindDriver(db, name, key);
  if (error == ERROR_SUCCESS && (flags & DPD_DELETE_SPECIFIC_VERSION) != 0 &&
      version != kDriverVersion) {
    error = ERROR_UNKNOWN_PRINTER_DRIVER;
  }
  if (error == ERROR_SUCCESS) error = ReadDriver(db, key, driver);
  bool inUse = false;
  if (error == ERROR_SUCCESS) error = DriverInUse(db, driver.name, inUse);
  if (error == ERROR_SUCCESS && inUse) error = ERROR_PRINTER_DRIVER_IN_USE;
  std::vector<std::u16string> files;
  if (error == ERROR_SUCCESS) error = FilesToDelete(db, driver, flags, files);
  if (error == ERROR_SUCCESS) error = reg::DeleteTree(db, key, false);
  if (error == ERROR_SUCCESS) DeleteDriverFilesAfterCommit(files);
  return error;
}

}  // namespace
}  // namespace xj::spl

BOOL DeleteXJInstallExW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pDriverName, DWORD dwDeleteFlag,
                        DWORD dwVersionFlag) {
  if (pDriverName == nullptr || (dwDeleteFlag & ~xj::spl::kKnownFlags) != 0)
    return xj::spl::Report(ERROR_INVALID_PARAMETER);
  const std::u16string_view environment = xj::WideView(pEnvironment);
  if (!environment.empty() && !xj::EqualsNoCase(environment, xj::spl::kEnvironment))
    return xj::spl::Report(ERROR_INVALID_ENVIRONMENT);
  try {
    const std::u16string user = xj::CurrentUserName();
    return xj::spl::Report(
        xj::RunInTransaction(xj::StoreTransaction::Mode::Write, [&](sqlite3* db) {
          return xj::spl::RemoveDriver(db, user, xj::WideView(pName), xj::WideView(pDriverName),
                                       dwDeleteFlag, dwVersionFlag);
        }));
  } catch (...) {
    return xj::spl::Report(ERROR_NOT_ENOUGH_MEMORY);
  }
}
