// Installing a printer from a driver package's INF file, as the printer user interface does: the
// model's line in the models section, its install section's files copied from the INF's folder
// into the driver folder, the driver registered and the printer added. Everything is checked
// before anything changes: a damaged INF or package registers no driver and adds no printer.
#include <algorithm>
#include <optional>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/system_root.h"
#include "internal/unicode.h"
#include "platform/files.h"
#include "platform/setup_api.h"
#include "platform/sim_spooler.h"
#include "processes/processes_internal.h"
#include "spooler/spooler_internal.h"

namespace xj::proc {
namespace {

// The models section is the first manufacturer line's text up to its first comma plus this.
constexpr char16_t kModelsSuffix[] = u".NTx86.6.0";

// An open INF file, closed when it goes.
class InfFile {
 public:
  explicit InfFile(HINF handle) : handle_(handle) {}
  ~InfFile() { SetupCloseInfFile(handle_); }
  InfFile(const InfFile&) = delete;
  InfFile& operator=(const InfFile&) = delete;
  HINF get() const { return handle_; }

 private:
  HINF handle_;
};

std::string Utf8(const std::u16string& text) { return Utf16ToUtf8(text); }

std::optional<std::u16string> Field(const INFCONTEXT& line, DWORD index) {
  DWORD size = 0;
  if (!SetupGetStringFieldW(&line, index, nullptr, 0, &size)) return std::nullopt;
  std::u16string text(size, u'\0');
  if (!SetupGetStringFieldW(&line, index, text.data(), size, nullptr)) return std::nullopt;
  text.resize(size > 0 ? size - 1 : 0);
  return text;
}

// Field `index` of the first line of key in section; "" when there is none.
std::u16string KeyField(HINF inf, const std::u16string& section, const char16_t* key,
                        DWORD index = 1) {
  INFCONTEXT line{};
  if (!SetupFindFirstLineW(inf, section.c_str(), key, &line)) return u"";
  return Field(line, index).value_or(u"");
}

// The values of a line, its key left out.
std::vector<std::u16string> Values(const INFCONTEXT& line) {
  std::vector<std::u16string> values;
  for (DWORD index = 1;; ++index) {
    std::optional<std::u16string> value = Field(line, index);
    if (!value) return values;
    values.push_back(std::move(*value));
  }
}

bool HasSection(HINF inf, const std::u16string& section) {
  return SetupGetLineCountW(inf, section.c_str()) >= 0;
}

bool HoldsFile(const std::vector<std::u16string>& files, const std::u16string& file) {
  return std::any_of(files.begin(), files.end(),
                     [&file](const std::u16string& other) { return EqualsNoCase(file, other); });
}

// "" when an entry of the section names a file of the package folder itself; else why not: a
// folder, drive or parent ("..") in it would reach a file outside the package, or copy one
// outside the driver folder.
std::string PlainNameProblem(const char16_t* what, const std::u16string& file,
                             const std::u16string& section) {
  if (IsBareName(file) && file.find(u"..") == std::u16string::npos) return "";
  return "the " + Utf8(what) + " " + Quoted(file) + " of [" + Utf8(section) +
         "] is not a plain file name";
}

// Adds a file entry of the section; "" or why the entry is refused.
std::string AddFile(std::vector<std::u16string>& files, const std::u16string& file,
                    const std::u16string& section) {
  if (std::string problem = PlainNameProblem(u"file", file, section); !problem.empty()) {
    return problem;
  }
  if (!file.empty() && !HoldsFile(files, file)) files.push_back(file);
  return "";
}

// The files the install section's CopyFiles names, in their order: each value a section of file
// names, or "@" and one file; "" or why they cannot be read (a section that is missing, an entry
// that is no plain file name).
std::string FilesToCopy(HINF inf, const std::u16string& installSection,
                        std::vector<std::u16string>& files) {
  INFCONTEXT copyFiles{};
  if (!SetupFindFirstLineW(inf, installSection.c_str(), u"CopyFiles", &copyFiles)) return "";
  for (const std::u16string& value : Values(copyFiles)) {
    if (!value.empty() && value.front() == u'@') {
      if (std::string problem = AddFile(files, value.substr(1), installSection); !problem.empty()) {
        return problem;
      }
      continue;
    }
    if (!HasSection(inf, value)) return "the INF file holds no section [" + Utf8(value) + "]";
    INFCONTEXT line{};
    for (bool more = SetupFindFirstLineW(inf, value.c_str(), nullptr, &line); more;
         more = SetupFindNextLine(&line, &line)) {
      if (std::string problem = AddFile(files, Field(line, 1).value_or(u""), value);
          !problem.empty()) {
        return problem;
      }
    }
  }
  return "";
}

// What the INF registers for the model: its driver and the files to copy.
struct ModelDriver {
  xjsim::Driver driver;
  std::vector<std::u16string> files;
};

// The install section's entries that name the driver's files. A driver is registered with its
// driver, configuration and data files; the help file is optional.
struct NamedFile {
  const char16_t* key;
  std::string xjsim::Driver::*field;
  bool required;
};
constexpr NamedFile kNamedFiles[] = {{u"DriverFile", &xjsim::Driver::driverFile, true},
                                     {u"ConfigFile", &xjsim::Driver::configFile, true},
                                     {u"DataFile", &xjsim::Driver::dataFile, true},
                                     {u"HelpFile", &xjsim::Driver::helpFile, false}};

// Reads the files the install section names into the driver; "" or why the driver would lack
// one: an entry missing or no plain file name, or a file that the section does not copy.
std::string ReadNamedFiles(HINF inf, const std::u16string& installSection, ModelDriver& out) {
  const std::string section = "[" + Utf8(installSection) + "]";
  for (const NamedFile& named : kNamedFiles) {
    const std::u16string file = KeyField(inf, installSection, named.key);
    if (file.empty() && named.required) {
      return "the install section " + section + " names no " + Utf8(named.key);
    }
    if (std::string problem = PlainNameProblem(named.key, file, installSection); !problem.empty()) {
      return problem;
    }
    if (!file.empty() && !HoldsFile(out.files, file)) {
      return "the " + Utf8(named.key) + " " + Quoted(file) + " is not among the files that " +
             section + " copies";
    }
    out.driver.*named.field = Utf8(file);
  }
  return "";
}

// Every copied file but the data and help files is a dependent file, ordered by name as the
// system tool registers a package's files.
void ListDependentFiles(ModelDriver& out) {
  xjsim::Driver& driver = out.driver;
  for (const std::u16string& file : out.files) {
    if (!EqualsNoCase(file, Utf8ToUtf16(driver.dataFile)) &&
        !EqualsNoCase(file, Utf8ToUtf16(driver.helpFile))) {
      driver.dependentFiles.push_back(Utf8(file));
    }
  }
  std::sort(driver.dependentFiles.begin(), driver.dependentFiles.end());
}

// Reads the model's driver from the INF; "" or why it cannot. A damaged INF (an install section
// or a section of files missing, a file entry with a path, a file named but not copied) gives no
// driver at all.
std::string ReadModelDriver(HINF inf, const std::u16string& model, ModelDriver& out) {
  INFCONTEXT maker{};
  if (!SetupFindFirstLineW(inf, u"Manufacturer", nullptr, &maker)) {
    return "the INF file names no manufacturer";
  }
  const std::u16string modelsSection = Field(maker, 1).value_or(u"") + kModelsSuffix;
  const std::u16string installSection = KeyField(inf, modelsSection, model.c_str());
  if (installSection.empty()) return "the INF file holds no model " + Quoted(model);
  if (!HasSection(inf, installSection)) {
    return "the INF file holds no install section [" + Utf8(installSection) + "] of " +
           Quoted(model);
  }
  if (std::string problem = FilesToCopy(inf, installSection, out.files); !problem.empty()) {
    return problem;
  }
  if (std::string problem = ReadNamedFiles(inf, installSection, out); !problem.empty()) {
    return problem;
  }
  xjsim::Driver& driver = out.driver;
  driver.name = Utf8(model);
  driver.provider = Utf8(KeyField(inf, u"Version", u"Provider"));
  driver.manufacturer = Utf8(Field(maker, 0).value_or(u""));
  driver.date = Utf8(KeyField(inf, u"Version", u"DriverVer", 1));
  driver.version = Utf8(KeyField(inf, u"Version", u"DriverVer", 2));
  ListDependentFiles(out);
  return "";
}

bool PortExists(const std::u16string& port) {
  std::vector<std::string> ports;
  if (xjsim::ListPorts(ports) != ERROR_SUCCESS) return false;
  return std::any_of(ports.begin(), ports.end(), [&port](const std::string& name) {
    return EqualsNoCase(Utf8ToUtf16(name), port);
  });
}

// Why the printer cannot be added with this driver; "" when it can.
std::string PrinterProblem(const PrinterInstall& install, const ModelDriver& model,
                           const std::u16string& folder) {
  if (const std::string problem =
          xjsim::DriverProblem(model.driver.name, model.driver.version, model.driver.date);
      !problem.empty()) {
    return problem;
  }
  if (const std::string problem = xjsim::PrinterNameProblem(Utf8(install.printer));
      !problem.empty()) {
    return problem;
  }
  if (!PortExists(install.port)) return "unknown port " + Quoted(install.port);
  xjsim::Printer existing;
  if (xjsim::GetPrinter(Utf8(install.printer), existing) == ERROR_SUCCESS) {
    return "a printer named " + Quoted(install.printer) + " exists";
  }
  for (const std::u16string& file : model.files) {
    if (!PathFileExistsW((folder + u"\\" + file).c_str())) {
      return "the file " + Quoted(file) + " is missing in " + Quoted(folder);
    }
  }
  return "";
}

// Copies the files into the driver folder, each replacing its earlier copy whole. The driver
// folder's files are the system's, replaced by every later installation and removed by the
// clean-up: a copy carries no read-only attribute, even from a package on a read-only medium.
std::string CopyFiles(const std::vector<std::u16string>& files, const std::u16string& folder) {
  const std::optional<std::string> target = HostPathFor(spl::kDriverDirectory);
  if (!target || !MakeHostDirectories(*target)) return "the driver folder cannot be made";
  for (const std::u16string& file : files) {
    const std::optional<std::string> from = HostPathFor(folder + u"\\" + file);
    const std::optional<std::string> to =
        HostPathFor(std::u16string(spl::kDriverDirectory) + u"\\" + file);
    const DWORD error = from && to ? CopyFileWhole(*from, *to, false, CopiedMode::kWritable)
                                   : static_cast<DWORD>(ERROR_INVALID_NAME);
    if (error != ERROR_SUCCESS) {
      return "the file " + Quoted(file) + " cannot be copied (error " + std::to_string(error) + ")";
    }
  }
  return "";
}

}  // namespace

std::string InstallPrinterFromInf(const PrinterInstall& install) {
  UINT errorLine = 0;
  const HINF handle =
      SetupOpenInfFileW(install.inf.c_str(), u"Printer", INF_STYLE_WIN4, &errorLine);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_CLASS_MISMATCH || error == ERROR_WRONG_INF_STYLE) {
      return Quoted(install.inf) + " is not a printer INF file";
    }
    return "the INF file " + Quoted(install.inf) + " cannot be read (error " +
           std::to_string(error) + ")";
  }
  const InfFile inf(handle);
  ModelDriver model;
  if (std::string problem = ReadModelDriver(inf.get(), install.model, model); !problem.empty()) {
    return problem;
  }
  const std::u16string full = FullPlatformPath(install.inf);
  const std::u16string folder = full.substr(0, full.find_last_of(u'\\'));
  if (std::string problem = PrinterProblem(install, model, folder); !problem.empty()) {
    return problem;
  }
  if (std::string problem = CopyFiles(model.files, folder); !problem.empty()) return problem;
  if (const DWORD error = xjsim::RegisterDriver(model.driver); error != ERROR_SUCCESS) {
    return "the driver cannot be registered (error " + std::to_string(error) + ")";
  }
  xjsim::Printer printer;
  printer.name = Utf8(install.printer);
  printer.driver = model.driver.name;
  printer.port = Utf8(install.port);
  printer.share = install.shared ? printer.name : "";
  printer.attributes = install.shared ? PRINTER_ATTRIBUTE_SHARED : 0;
  if (const DWORD error = xjsim::AddPrinter(printer); error != ERROR_SUCCESS) {
    return "the printer cannot be added (error " + std::to_string(error) + ")";
  }
  return "";
}

}  // namespace xj::proc
