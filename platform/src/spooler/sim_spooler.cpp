// Controls of the simulated spooler: rights, drivers, printers, ports, forms, jobs and printer
// data, over the same engine as the spooler's calls.
#include <algorithm>
#include <filesystem>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "spooler/sim_internal.h"
#include "spooler/spooler_internal.h"

namespace xjsim {
namespace {

using xj::StoreTransaction;
namespace reg = xj::reg;
namespace spl = xj::spl;

// Reads run under kRead and changes to the store under kWrite.
constexpr auto kRead = StoreTransaction::Mode::Read;
constexpr auto kWrite = StoreTransaction::Mode::Write;

// Parses against the stored computer name, so \\<this computer>\x comes back as the local printer
// x. A refused name gives ERROR_INVALID_PRINTER_NAME and leaves parsed unchanged.
DWORD ParseName(sqlite3* db, const std::string& name, spl::PrinterName& parsed) {
  const std::optional<spl::PrinterName> found =
      spl::ParsePrinterName(ToUtf16(name), spl::ComputerName(db));
  if (!found) return ERROR_INVALID_PRINTER_NAME;
  parsed = *found;
  return ERROR_SUCCESS;
}

// The printer-data key of a printer, made when it is missing and create is set.
DWORD PrinterDataKey(sqlite3* db, const std::string& printer, bool create, reg::KeyId& key) {
  spl::PrinterName name;
  DWORD error = ParseName(db, printer, name);
  if (error == ERROR_SUCCESS) error = spl::FindPrinter(db, name, key);
  if (error != ERROR_SUCCESS) return error;
  return create ? reg::CreateKey(db, key, spl::kPrinterDataKey, key)
                : reg::FindKey(db, key, spl::kPrinterDataKey, key);
}

// The name is given in full form, so a connection shows as \\server\printer. Pending deletion
// becomes a flag read from the Status bit that DeletePrinterWhenIdle writes.
Printer ToSimPrinter(const spl::PrinterRecord& record) {
  return Printer{ToUtf8(spl::FullPrinterName(record.name)),
                 ToUtf8(record.driver),
                 ToUtf8(record.port),
                 ToUtf8(record.share),
                 ToUtf8(record.comment),
                 ToUtf8(record.location),
                 record.attributes,
                 (record.status & PRINTER_STATUS_PENDING_DELETION) != 0};
}

std::vector<std::u16string> WideList(const std::vector<std::string>& items) {
  std::vector<std::u16string> wide;
  for (const std::string& item : items) wide.push_back(ToUtf16(item));
  return wide;
}

// Copies the files of a folder into the driver folder, each replaced whole and with no read-only
// attribute (as the printer installation copies them), sorting them into the driver's roles.
DWORD CopyDriverFiles(const std::string& fromHostDir, Driver& driver) {
  namespace fs = std::filesystem;
  // error is shared by the folder checks and the listing. If the listing fails, error stays set
  // and the method returns ERROR_CANTREAD.
  std::error_code error;
  const std::string target = DriverDirectory();
  if (!fs::is_directory(fromHostDir, error)) return ERROR_PATH_NOT_FOUND;
  // An empty DriverDirectory means the driver folder maps to no host path, which counts as
  // unwritable.
  if (target.empty() || !xj::MakeHostDirectories(target)) return ERROR_CANTWRITE;
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(fromHostDir, error)) {
    // Only regular files are taken; subfolders and their contents are not copied.
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  }
  if (error) return ERROR_CANTREAD;
  // Sorting fixes which .gpd and .chm files win when a folder holds several. The first in path
  // order takes the role, and the later ones become dependent files.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.filename().string();
    // Every copy failure is reported as ERROR_CANTWRITE, and files copied before it stay in the
    // driver folder.
    if (xj::CopyFileWhole(file.string(), (fs::path(target) / name).string(), false,
                          xj::CopiedMode::kWritable) != ERROR_SUCCESS) {
      return ERROR_CANTWRITE;
    }
    // Extensions compare without case, so A.GPD counts. driverFile and configFile are never set
    // here.
    const std::u16string extension = ToUtf16(file.extension().string());
    if (xj::EqualsNoCase(extension, u".gpd") && driver.dataFile.empty()) {
      driver.dataFile = name;
    } else if (xj::EqualsNoCase(extension, u".chm") && driver.helpFile.empty()) {
      driver.helpFile = name;
    } else {
      driver.dependentFiles.push_back(name);
    }
  }
  return ERROR_SUCCESS;
}

// "the driver name is empty", "the server name holds a backslash" ...; "" for a good name.
std::string NameProblemText(const char* what, std::u16string_view name) {
  const char* problem = spl::NameProblem(name);
  return problem == nullptr ? std::string() : std::string("the ") + what + " " + problem;
}

Job ToSimJob(const spl::JobRecord& record) {
  return Job{record.id,
             ToUtf8(record.printer),
             ToUtf8(record.document),
             ToUtf8(record.user),
             ToUtf8(record.datatype),
             record.status,
             record.pages,
             record.size,
             ToUtf8(record.outputFile)};
}

}  // namespace

// Checks run in order and the first failure's text is returned; an empty string means the name,
// version and date all pass. The version and date tests are spl::IsDriverVersion and
// spl::IsDriverDate.
std::string DriverProblem(const std::string& name, const std::string& version,
                          const std::string& date) {
  if (const std::string problem = NameProblemText("driver name", ToUtf16(name)); !problem.empty())
    return problem;
  if (!spl::IsDriverVersion(ToUtf16(version))) {
    return "the version \"" + version +
           "\" is not major.minor.build.revision: one to four numbers 0 to 65535";
  }
  if (!spl::IsDriverDate(ToUtf16(date)))
    return "the date \"" + date + "\" is not a day written month/day/year, from 1601 to 9999";
  return "";
}

// Splits the name the way ParsePrinterName does but names the part at fault. For "\\PC1\" the
// server passes and the empty printer part gives "the printer name is empty". The comma test runs
// on server and printer joined, so a comma in either is reported as being in the printer name.
std::string PrinterNameProblem(const std::string& name) {
  const std::u16string wide = ToUtf16(name);
  const bool connection = wide.substr(0, 2) == u"\\\\";
  const size_t slash = connection ? wide.find(u'\\', 2) : std::u16string::npos;
  if (connection && slash == std::u16string::npos)
    return "the name \\\\server\\printer of a printer on another server lacks its printer";
  const std::u16string server = connection ? wide.substr(2, slash - 2) : std::u16string();
  const std::u16string printer = connection ? wide.substr(slash + 1) : wide;
  std::string problem = connection ? NameProblemText("server name", server) : "";
  if (problem.empty()) problem = NameProblemText("printer name", printer);
  if (problem.empty() && (server + printer).find(u',') != std::u16string::npos)
    problem = "the printer name holds a comma";
  return problem;
}

// GrantAccess requires the printer to exist. The user name is passed on as given, with no check
// that such a user exists.
DWORD GrantPrinterAccess(const std::string& printer, const std::string& user, ACCESS_MASK access) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    spl::PrinterName name;
    const DWORD error = ParseName(db, printer, name);
    return error != ERROR_SUCCESS ? error : spl::GrantAccess(db, name, ToUtf16(user), access);
  });
}

// sddl is assigned on every path, so a failed read leaves it holding the conversion of an empty
// text rather than a previous value.
DWORD ReadPrinterSecurity(const std::string& printer, std::string& sddl) {
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    spl::PrinterName name;
    reg::KeyId key = 0;
    DWORD error = ParseName(db, printer, name);
    if (error == ERROR_SUCCESS) error = spl::FindPrinter(db, name, key);
    std::u16string text;
    if (error == ERROR_SUCCESS) error = spl::ReadPrinterSecurity(db, key, name, text);
    sddl = ToUtf8(text);
    return error;
  });
}

// The printer is parsed and found inside the same write transaction that stores the new SDDL text.
DWORD WritePrinterSecurity(const std::string& printer, const std::string& sddl) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    spl::PrinterName name;
    reg::KeyId key = 0;
    DWORD error = ParseName(db, printer, name);
    if (error == ERROR_SUCCESS) error = spl::FindPrinter(db, name, key);
    return error != ERROR_SUCCESS ? error : spl::WritePrinterSecurity(db, key, ToUtf16(sddl));
  });
}

// Every registered driver gets the raw datatype, whatever the caller's Driver holds. The UTF-16
// conversions happen before the transaction opens.
DWORD RegisterDriver(const Driver& driver) {
  spl::DriverRecord record;
  record.name = ToUtf16(driver.name);
  record.driverFile = ToUtf16(driver.driverFile);
  record.dataFile = ToUtf16(driver.dataFile);
  record.configFile = ToUtf16(driver.configFile);
  record.helpFile = ToUtf16(driver.helpFile);
  record.dependentFiles = WideList(driver.dependentFiles);
  record.datatype = spl::kRawDatatype;
  record.version = ToUtf16(driver.version);
  record.date = ToUtf16(driver.date);
  record.manufacturer = ToUtf16(driver.manufacturer);
  record.provider = ToUtf16(driver.provider);
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) { return spl::WriteDriver(db, record); });
}

// Only the name is checked here; version and date reach RegisterDriver as given. Files are copied
// before registration, so a registration failure leaves them in the driver folder. installed is
// filled only when both steps succeed.
DWORD InstallDriver(const std::string& name, const std::string& fromHostDir,
                    const std::string& version, const std::string& date, Driver* installed) {
  if (spl::NameProblem(ToUtf16(name)) != nullptr) return ERROR_INVALID_NAME;
  Driver driver;
  driver.name = name;
  driver.version = version;
  driver.date = date;
  if (const DWORD error = CopyDriverFiles(fromHostDir, driver); error != ERROR_SUCCESS)
    return error;
  const DWORD error = RegisterDriver(driver);
  if (error == ERROR_SUCCESS && installed != nullptr) *installed = driver;
  return error;
}

// Returns an empty string when the driver directory has no host path.
std::string DriverDirectory() {
  return xj::HostPathFor(spl::kDriverDirectory).value_or(std::string());
}

// The caller's attributes are kept and the kind and shared bits are added. A name that still has a
// server after parsing gets NETWORK, otherwise LOCAL, and a nonempty share adds SHARED; e.g.
// "\\thispc\x" with share "s" becomes a LOCAL and SHARED printer.
DWORD AddPrinter(const Printer& printer) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    spl::PrinterRecord record;
    if (const DWORD error = ParseName(db, printer.name, record.name); error != ERROR_SUCCESS)
      return error;
    record.driver = ToUtf16(printer.driver);
    record.port = ToUtf16(printer.port);
    record.share = ToUtf16(printer.share);
    record.comment = ToUtf16(printer.comment);
    record.location = ToUtf16(printer.location);
    record.attributes =
        printer.attributes |
        (record.name.server.empty() ? PRINTER_ATTRIBUTE_LOCAL : PRINTER_ATTRIBUTE_NETWORK) |
        (record.share.empty() ? 0 : PRINTER_ATTRIBUTE_SHARED);
    return spl::CreatePrinter(db, record);
  });
}

// Deletes at once even with jobs queued, unlike DeletePrinterPendingJobs.
DWORD RemovePrinter(const std::string& name) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    spl::PrinterName parsed;
    const DWORD error = ParseName(db, name, parsed);
    return error != ERROR_SUCCESS ? error : spl::DeletePrinter(db, parsed);
  });
}

// When jobs remain, the printer is only marked pending deletion; see spl::DeletePrinterWhenIdle.
DWORD DeletePrinterPendingJobs(const std::string& name) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    spl::PrinterName parsed;
    const DWORD error = ParseName(db, name, parsed);
    return error != ERROR_SUCCESS ? error : spl::DeletePrinterWhenIdle(db, parsed);
  });
}

// printers is cleared before the transaction and then gets every record spl::ListPrinters
// returned, even when it also returned an error.
DWORD ListPrinters(std::vector<Printer>& printers) {
  printers.clear();
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    std::vector<spl::PrinterRecord> records;
    const DWORD error = spl::ListPrinters(db, records);
    for (const spl::PrinterRecord& record : records) printers.push_back(ToSimPrinter(record));
    return error;
  });
}

// The name is taken from the key name, as in spl::ListPrinters, so both report a printer the same
// way whatever its Name value holds. printer is written only on success.
DWORD GetPrinter(const std::string& name, Printer& printer) {
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    spl::PrinterName parsed;
    reg::KeyId key = 0;
    std::u16string keyName;
    spl::PrinterRecord record;
    DWORD error = ParseName(db, name, parsed);
    if (error == ERROR_SUCCESS) error = spl::FindPrinter(db, parsed, key);
    if (error == ERROR_SUCCESS) error = reg::KeyName(db, key, keyName);
    if (error == ERROR_SUCCESS) error = spl::ReadPrinter(db, key, record);
    record.name = spl::PrinterNameOfKey(keyName);
    if (error == ERROR_SUCCESS) printer = ToSimPrinter(record);
    return error;
  });
}

DWORD AddPort(const std::string& name) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) { return spl::AddPort(db, ToUtf16(name)); });
}

DWORD AddTcpIpPort(const std::string& name, const std::string& address) {
  return xj::RunInTransaction(
      kWrite, [&](sqlite3* db) { return spl::AddTcpIpPort(db, ToUtf16(name), ToUtf16(address)); });
}

DWORD RemovePort(const std::string& name) {
  return xj::RunInTransaction(kWrite,
                              [&](sqlite3* db) { return spl::DeletePort(db, ToUtf16(name)); });
}

DWORD ListPorts(std::vector<std::string>& ports) {
  ports.clear();
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    std::vector<std::u16string> names;
    const DWORD error = spl::ListPorts(db, names);
    for (const std::u16string& name : names) ports.push_back(ToUtf8(name));
    return error;
  });
}

// The names are converted before the transaction opens, and spl::SetMonitors gets the whole list
// at once.
DWORD SetPortMonitors(const std::vector<std::string>& monitors) {
  std::vector<std::u16string> names;
  for (const std::string& monitor : monitors) names.push_back(ToUtf16(monitor));
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) { return spl::SetMonitors(db, names); });
}

// The imageable area is the whole sheet, from 0,0 to the width and height, in the same microns as
// the form's size.
DWORD AddForm(const Form& form) {
  spl::FormRecord record;
  record.name = ToUtf16(form.name);
  record.size = SIZEL{form.widthMicrons, form.heightMicrons};
  record.imageableArea = RECTL{0, 0, form.widthMicrons, form.heightMicrons};
  record.flags = form.flags;
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) { return spl::AddForm(db, record); });
}

// spl::AddPredefinedForms takes the database handle itself, so it serves directly as the
// transaction body.
DWORD AddPredefinedForms() { return xj::RunInTransaction(kWrite, spl::AddPredefinedForms); }

DWORD RemoveForm(const std::string& name) {
  return xj::RunInTransaction(kWrite,
                              [&](sqlite3* db) { return spl::DeleteForm(db, ToUtf16(name)); });
}

// Only the name, size and flags come back; the imageable area is dropped.
DWORD ListForms(std::vector<Form>& forms) {
  forms.clear();
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    std::vector<spl::FormRecord> records;
    const DWORD error = spl::ListForms(db, records);
    for (const spl::FormRecord& record : records) {
      forms.push_back(Form{ToUtf8(record.name), record.size.cx, record.size.cy, record.flags});
    }
    return error;
  });
}

DWORD ListJobs(std::vector<Job>& jobs) {
  jobs.clear();
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    std::vector<spl::JobRecord> records;
    const DWORD error = spl::ListJobs(db, records);
    for (const spl::JobRecord& record : records) jobs.push_back(ToSimJob(record));
    return error;
  });
}

// id is optional and is written only when the job was added.
DWORD AddJob(const std::string& printer, const std::string& document, const std::string& user,
             const std::vector<BYTE>& bytes, DWORD* id) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    spl::PrinterName name;
    DWORD added = 0;
    DWORD error = ParseName(db, printer, name);
    if (error == ERROR_SUCCESS)
      error = spl::AddCompleteJob(db, name, ToUtf16(document), ToUtf16(user), bytes, added);
    if (error == ERROR_SUCCESS && id != nullptr) *id = added;
    return error;
  });
}

DWORD RemoveJob(DWORD id) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) { return spl::DeleteJob(db, id); });
}

// job is written only when the read succeeds.
DWORD GetJob(DWORD id, Job& job) {
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    spl::JobRecord record;
    const DWORD error = spl::ReadJob(db, id, record);
    if (error == ERROR_SUCCESS) job = ToSimJob(record);
    return error;
  });
}

DWORD ReadJobBytes(DWORD id, std::vector<BYTE>& bytes) {
  return xj::RunInTransaction(kRead, [&](sqlite3* db) { return spl::ReadJobBytes(db, id, bytes); });
}

// The PrinterData key is looked up without being created. values is cleared first and then gets
// each stored value converted.
DWORD ReadPrinterData(const std::string& printer, std::vector<RegistryValue>& values) {
  values.clear();
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    reg::KeyId key = 0;
    std::vector<reg::Value> stored;
    DWORD error = PrinterDataKey(db, printer, false, key);
    if (error == ERROR_SUCCESS) error = reg::AllValues(db, key, stored);
    for (const reg::Value& value : stored) values.push_back(ToSimValue(value));
    return error;
  });
}

DWORD ReadPrinterDataValue(const std::string& printer, const std::string& valueName,
                           RegistryValue& value) {
  return xj::RunInTransaction(kRead, [&](sqlite3* db) {
    reg::KeyId key = 0;
    reg::Value stored;
    DWORD error = PrinterDataKey(db, printer, false, key);
    if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, ToUtf16(valueName), stored);
    if (error == ERROR_SUCCESS) value = ToSimValue(stored);
    return error;
  });
}

// The PrinterData key is made when missing. The value's type and bytes are stored exactly as
// given.
DWORD WritePrinterDataValue(const std::string& printer, const RegistryValue& value) {
  return xj::RunInTransaction(kWrite, [&](sqlite3* db) {
    reg::KeyId key = 0;
    DWORD error = PrinterDataKey(db, printer, true, key);
    if (error == ERROR_SUCCESS) {
      error = reg::WriteValue(db, key, ToUtf16(value.name), value.type, value.data.data(),
                              value.data.size());
    }
    return error;
  });
}

}  // namespace xjsim
