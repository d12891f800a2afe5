// The commands of xjsystem over the simulation controls.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "host/common/gpd_forms.h"
#include "host/common/host_paths.h"
#include "host/common/system_error.h"
#include "host/xjsystem/xjsystem.h"
#include "platform.h"
#include "platform/sim_files.h"
#include "settings/devmode/xj_devmode.h"

namespace xjsystem {
namespace {

// Pairs a platform error code with a short explanation that Fail puts in front of the code's name.
struct Reason {
  DWORD error;
  const char* text;
};
// Each code appears only once here, so Fail's full scan wraps a reason at most once;
// ERROR_ALREADY_EXISTS and ERROR_FILE_EXISTS share the same text.
constexpr Reason kReasons[] = {
    {ERROR_PRINTER_ALREADY_EXISTS, "a printer of that name exists already"},
    {ERROR_UNKNOWN_PRINTER_DRIVER, "no such driver"},
    {ERROR_UNKNOWN_PORT, "no such port"},
    {ERROR_FILE_NOT_FOUND, "not found"},
    {ERROR_BAD_PATHNAME, "a key starts with HKLM, HKCU or HKU"},
    {ERROR_BUSY, "a printer uses it"},
    {ERROR_ALREADY_EXISTS, "exists already"},
    {ERROR_FILE_EXISTS, "exists already"},
    {ERROR_INVALID_FORM_NAME, "no such form, or not a name of 1 to 31 characters"},
    {ERROR_INVALID_FORM_SIZE, "width and height must be above 0"},
    {ERROR_PATH_NOT_FOUND, "no such folder"},
    {ERROR_INVALID_NAME, "not a valid name"},
    {ERROR_CANTWRITE, "cannot write"},
};

// A decimal number of millimetres as thousandths; false for anything else.
bool ParseMillimetres(const std::string& text, LONG& microns) {
  // Counts the characters that std::stod consumed, so that trailing text can be detected
  // afterwards.
  size_t used = 0;
  double millimetres = 0;
  try {
    // std::stod skips leading white space and throws std::invalid_argument or std::out_of_range,
    // which the catch turns into false.
    millimetres = std::stod(text, &used);
  } catch (const std::exception&) {
    return false;
  }
  // Rejects trailing text such as "210mm", and rejects zero, negatives and NaN, since NaN > 0 is
  // false; the 2000000 mm cap keeps 2000000000 thousandths below the 32-bit LONG limit of
  // 2147483647.
  if (used != text.size() || !(millimetres > 0) || millimetres > 2000000) return false;
  // Rounds to the nearest thousandth, e.g. "210.5" gives 210500.
  microns = static_cast<LONG>(std::lround(millimetres * 1000));
  return true;
}

// The spooling bit is tested first, so a job that is spooling with the error bit set reads
// "incomplete"; any status without the spooling or complete bit, including 0, reads "queued".
const char* StatusText(DWORD status) {
  if ((status & JOB_STATUS_SPOOLING) != 0)
    return (status & JOB_STATUS_ERROR) != 0 ? "incomplete" : "spooling";
  if ((status & JOB_STATUS_COMPLETE) != 0) return "complete";
  return "queued";
}

// Writes the bytes as the whole file through the platform's file calls, whose open refuses a pipe
// or a device without waiting on it; a file that could not be written whole is removed.
DWORD WriteWholeFile(const std::u16string& path, const std::vector<BYTE>& bytes) {
  // Share mode 0 keeps other opens out while writing, and CREATE_ALWAYS truncates an existing
  // file.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return GetLastError();
  // Writes in pieces of at most 1 MiB so that each count fits WriteFile's DWORD size.
  constexpr size_t kChunk = size_t{1} << 20;
  DWORD error = ERROR_SUCCESS;
  // The loop stops at the first error; an empty vector writes nothing and leaves an empty file.
  for (size_t done = 0; done < bytes.size() && error == ERROR_SUCCESS;) {
    const auto size = static_cast<DWORD>(std::min(kChunk, bytes.size() - done));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data() + done, size, &written, nullptr)) error = GetLastError();
    // A short write is reported as ERROR_WRITE_FAULT rather than retried.
    if (error == ERROR_SUCCESS && written != size) error = ERROR_WRITE_FAULT;
    done += written;
  }
  // A failed close is reported only when no earlier error is already held.
  if (!CloseHandle(file) && error == ERROR_SUCCESS) error = GetLastError();
  // Removes the partial file; the result of DeleteFileW is not checked.
  if (error != ERROR_SUCCESS) DeleteFileW(path.c_str());
  return error;
}

// A printer of another server, kept as a connection.
bool IsConnection(const std::string& name) { return name.rfind("\\\\", 0) == 0; }

// Indents each value by two spaces and always returns kOk, so that callers can return its result
// directly.
int PrintValues(const std::vector<xjsim::RegistryValue>& values, Dump dump = Dump::Whole) {
  for (const xjsim::RegistryValue& value : values) {
    std::cout << "  ";
    PrintValue(std::cout, value, dump);
  }
  return kOk;
}

}  // namespace

// Maps success to kOk; any other code goes to Fail, which builds the message.
int Done(DWORD error, const std::string& what) {
  return error == ERROR_SUCCESS ? kOk : Fail(error, what);
}

int DoneOnPrinter(DWORD error, const std::string& printer, const std::string& what) {
  // A missing printer gets the message from xjhost::NoPrinterNamed instead of the generic error
  // reason.
  if (error == ERROR_INVALID_PRINTER_NAME) return Complain(xjhost::NoPrinterNamed(printer));
  return Done(error, what);
}

int Fail(DWORD error, const std::string& what) {
  // When the simulated store has its own error text and the code is one of these four store codes,
  // that text replaces the table's reason.
  const std::string store = xjsim::StoreErrorText();
  if (!store.empty() && (error == ERROR_CANTOPEN || error == ERROR_REGISTRY_CORRUPT ||
                         error == ERROR_CANTREAD || error == ERROR_CANTWRITE)) {
    return Complain(what + ": " + store + " (" + ErrorCodeName(error) + ")");
  }
  // For example, ERROR_BUSY on "remove port \"X\"" yields "remove port \"X\": a printer uses it ("
  // followed by the code's name and ")"; a code not in the table keeps only its name.
  std::string reason = ErrorCodeName(error);
  for (const Reason& known : kReasons) {
    if (known.error == error) reason = std::string(known.text) + " (" + reason + ")";
  }
  return Complain(what + ": " + reason);
}

int CreateCommand(const Arguments&) {
  const std::string dir = xjsim::SystemDir();
  // Refuses to touch an existing system, so its contents are never overwritten.
  if (xjsim::SystemExists()) return Complain("a simulated system exists already in " + dir);
  DWORD error = xjsim::CreateSystem();
  // A fresh system's form list starts with the predefined forms, as the platform's does.
  if (error == ERROR_SUCCESS) error = xjsim::AddPredefinedForms();
  // One message covers both the creation and the adding of the forms.
  if (error != ERROR_SUCCESS) return Fail(error, "create " + dir);
  std::cout << "created a simulated system in " << dir << "\n";
  return kOk;
}

int InstallDriverCommand(const Arguments& args) {
  // --version and --date are optional here; DriverProblem judges them together with the name.
  if (!args.Has("--name") || !args.Has("--from"))
    return Complain("install-driver needs --name and --from", kUsage);
  // Checked before a file is copied: a refused driver leaves the driver folder as it was.
  if (const std::string problem =
          xjsim::DriverProblem(args.Get("--name"), args.Get("--version"), args.Get("--date"));
      !problem.empty()) {
    return Complain("install-driver: " + problem, kUsage);
  }
  xjsim::Driver driver;
  DWORD error = xjsim::InstallDriver(args.Get("--name"), args.Get("--from"), args.Get("--version"),
                                     args.Get("--date"), &driver);
  // The record names the plug-ins that came with the driver's files, and its maker.
  NamePlugins(driver);
  NameMaker(args, driver);
  // The driver is registered only when at least one of these four fields is set; otherwise the
  // files stay installed, nothing is registered, and success is still reported.
  if (error == ERROR_SUCCESS && (!driver.driverFile.empty() || !driver.configFile.empty() ||
                                 !driver.provider.empty() || !driver.manufacturer.empty()))
    error = xjsim::RegisterDriver(driver);
  if (error != ERROR_SUCCESS)
    return Fail(error, "install driver \"" + args.Get("--name") + "\" from " + args.Get("--from"));
  std::cout << "installed driver " << driver.name << " in " << xjsim::DriverDirectory() << "\n";
  if (!driver.driverFile.empty()) std::cout << "  driver file: " << driver.driverFile << "\n";
  if (!driver.configFile.empty())
    std::cout << "  configuration file: " << driver.configFile << "\n";
  std::cout << "  data file: " << driver.dataFile << "\n  help file: " << driver.helpFile << "\n";
  for (const std::string& file : driver.dependentFiles)
    std::cout << "  dependent file: " << file << "\n";
  return kOk;
}

int AddPrinterCommand(const Arguments& args) {
  if (!args.Has("--driver")) return Complain("add-printer needs --driver", kUsage);
  if (const std::string problem = xjsim::PrinterNameProblem(args.positional[0]); !problem.empty())
    return Complain("add-printer: " + problem, kUsage);
  xjsim::Printer printer;
  printer.name = args.positional[0];
  printer.driver = args.Get("--driver");
  // When no --port is given, the printer uses LPT1:.
  printer.port = args.Get("--port", "LPT1:");
  printer.share = args.Get("--share");
  // When adding fails, no event is raised and no forms are added.
  if (const int code = Done(xjsim::AddPrinter(printer), "add printer \"" + printer.name + "\"");
      code != kOk) {
    return code;
  }
  // Initialising a printer, the universal driver adds its GPD's paper sizes as forms; then the
  // driver's plug-in sets the printer up with its model's settings.
  if (IsConnection(printer.name))
    return RaisePrinterEvent(printer.name, PRINTER_EVENT_ADD_CONNECTION);
  std::string error;
  // A failure to add forms is reported, but the initialise event is still raised; the forms'
  // failure code is the one returned.
  const int forms = xjhost::AddGpdForms(printer.name, kDefaultMasterUnit, error)
                        ? kOk
                        : Complain("add printer \"" + printer.name + "\": " + error);
  const int event = RaisePrinterEvent(printer.name, PRINTER_EVENT_INITIALIZE);
  return forms != kOk ? forms : event;
}

int RemovePrinterCommand(const Arguments& args) {
  const std::string& name = args.positional[0];
  xjsim::Printer printer;
  // The printer is looked up first, so a missing one gets the "no printer named" message before
  // any event fires.
  if (const DWORD error = xjsim::GetPrinter(name, printer); error != ERROR_SUCCESS)
    return DoneOnPrinter(error, name, "remove printer \"" + name + "\"");
  // The plug-in hears of the removal while the printer is still there; it goes in any case.
  const int event = RaisePrinterEvent(
      name, IsConnection(name) ? PRINTER_EVENT_DELETE_CONNECTION : PRINTER_EVENT_DELETE);
  const int removed = Done(xjsim::RemovePrinter(name), "remove printer \"" + name + "\"");
  // The removal's failure takes precedence over the event's in the returned code.
  return removed != kOk ? removed : event;
}

int AddPortCommand(const Arguments& args) {
  return Done(xjsim::AddPort(args.positional[0]), "add port \"" + args.positional[0] + "\"");
}

int RemovePortCommand(const Arguments& args) {
  return Done(xjsim::RemovePort(args.positional[0]), "remove port \"" + args.positional[0] + "\"");
}

int PortsCommand(const Arguments&) {
  std::vector<std::string> ports;
  if (const DWORD error = xjsim::ListPorts(ports); error != ERROR_SUCCESS)
    return Fail(error, "ports");
  // Prints one port per line, with no header.
  for (const std::string& port : ports) std::cout << port << "\n";
  return kOk;
}

int AddFormCommand(const Arguments& args) {
  xjsim::Form form;
  form.name = args.positional[0];
  // For example, "210" and "297" give a form of 210000 by 297000 thousandths of a millimetre.
  if (!ParseMillimetres(args.positional[1], form.widthMicrons) ||
      !ParseMillimetres(args.positional[2], form.heightMicrons)) {
    return Complain("width and height are millimetres above 0: " + args.positional[1] + " " +
                        args.positional[2],
                    kUsage);
  }
  return Done(xjsim::AddForm(form), "add form \"" + form.name + "\"");
}

int RemoveFormCommand(const Arguments& args) {
  return Done(xjsim::RemoveForm(args.positional[0]), "remove form \"" + args.positional[0] + "\"");
}

int FormsCommand(const Arguments&) {
  std::vector<xjsim::Form> forms;
  if (const DWORD error = xjsim::ListForms(forms); error != ERROR_SUCCESS)
    return Fail(error, "forms");
  for (size_t i = 0; i < forms.size(); ++i) {
    // Numbers the forms from 1 and divides by 1000.0 to turn the thousandths back into
    // millimetres, e.g. 210000 becomes 210.
    std::cout << i + 1 << "  " << forms[i].name << "  " << forms[i].widthMicrons / 1000.0 << " x "
              << forms[i].heightMicrons / 1000.0 << " mm\n";
  }
  return kOk;
}

int PrintersCommand(const Arguments&) {
  std::vector<xjsim::Printer> printers;
  if (const DWORD error = xjsim::ListPrinters(printers); error != ERROR_SUCCESS)
    return Fail(error, "printers");
  for (const xjsim::Printer& printer : printers) {
    std::cout << printer.name << "  driver: " << printer.driver << "  port: " << printer.port
              << "\n";
  }
  return kOk;
}

int ShowPrinterCommand(const Arguments& args) {
  const std::string& name = args.positional[0];
  xjsim::Printer printer;
  std::vector<xjsim::RegistryValue> values;
  DWORD error = xjsim::GetPrinter(name, printer);
  // The printer data is read only after the printer is found; a failure at either step goes
  // through DoneOnPrinter.
  if (error == ERROR_SUCCESS) error = xjsim::ReadPrinterData(name, values);
  if (error != ERROR_SUCCESS) return DoneOnPrinter(error, name, "printer \"" + name + "\"");
  // Attributes are printed in hex, then std::dec restores decimal for the value count that
  // follows.
  std::cout << "Printer:    " << printer.name << "\nDriver:     " << printer.driver
            << "\nPort:       " << printer.port << "\nShare:      " << printer.share
            << "\nComment:    " << printer.comment << "\nLocation:   " << printer.location
            << "\nAttributes: 0x" << std::hex << printer.attributes << std::dec
            << "\nPrinter data (" << values.size() << " values):\n";
  // Long runs of zero bytes (most of a DEVMODE) would bury the values between them.
  return PrintValues(values, Dump::ZeroRunsFolded);
}

int PrinterDataCommand(const Arguments& args) {
  const std::string& printer = args.positional[0];
  // With only a printer named, all its values are listed; a name plus --type or --data writes a
  // value; a name alone reads one value.
  if (args.positional.size() == 1) {
    // --type or --data without a value name is refused rather than ignored.
    if (args.Has("--type") || args.Has("--data"))
      return Complain("setting printer data needs a value name", kUsage);
    std::vector<xjsim::RegistryValue> values;
    const DWORD error = xjsim::ReadPrinterData(printer, values);
    return error == ERROR_SUCCESS ? PrintValues(values)
                                  : DoneOnPrinter(error, printer, "printer \"" + printer + "\"");
  }
  const std::string& name = args.positional[1];
  xjsim::RegistryValue value;
  if (args.Has("--type") || args.Has("--data")) {
    // A parse failure returns ParseValue's own code and writes nothing.
    if (const int code = ParseValue(name, args, value); code != kOk) return code;
    return DoneOnPrinter(xjsim::WritePrinterDataValue(printer, value), printer,
                         "printer \"" + printer + "\", value \"" + name + "\"");
  }
  const DWORD error = xjsim::ReadPrinterDataValue(printer, name, value);
  if (error != ERROR_SUCCESS)
    return DoneOnPrinter(error, printer, "printer \"" + printer + "\", value \"" + name + "\"");
  PrintValue(std::cout, value);
  return kOk;
}

int RegGetCommand(const Arguments& args) {
  const std::string& key = args.positional[0];
  // Two arguments read a single value; one argument lists the key's subkeys in brackets, then its
  // values.
  if (args.positional.size() == 2) {
    xjsim::RegistryValue value;
    const DWORD error = xjsim::ReadRegistryValue(key, args.positional[1], value);
    if (error != ERROR_SUCCESS)
      return Fail(error, "key \"" + key + "\", value \"" + args.positional[1] + "\"");
    PrintValue(std::cout, value);
    return kOk;
  }
  std::vector<xjsim::RegistryValue> values;
  std::vector<std::string> subKeys;
  if (const DWORD error = xjsim::ReadRegistryKey(key, values, &subKeys); error != ERROR_SUCCESS) {
    return Fail(error, "key \"" + key + "\"");
  }
  for (const std::string& subKey : subKeys) std::cout << "  [" << subKey << "]\n";
  return PrintValues(values);
}

int RegSetCommand(const Arguments& args) {
  xjsim::RegistryValue value;
  // ParseValue's failure code is returned unchanged, and nothing is written.
  if (const int code = ParseValue(args.positional[1], args, value); code != kOk) return code;
  return Done(xjsim::WriteRegistryValue(args.positional[0], value),
              "key \"" + args.positional[0] + "\"");
}

int JobsCommand(const Arguments&) {
  std::vector<xjsim::Job> jobs;
  if (const DWORD error = xjsim::ListJobs(jobs); error != ERROR_SUCCESS) return Fail(error, "jobs");
  for (const xjsim::Job& job : jobs) {
    // The status text comes from StatusText, so a spooling job with the error bit set shows as
    // "incomplete".
    std::cout << job.id << "  " << StatusText(job.status) << "  " << job.pages << " pages  ";
    // A document printed to a file has its bytes there, not in the spooler.
    if (job.outputFile.empty()) {
      std::cout << job.size << " bytes";
    } else {
      std::cout << "bytes in the file " << job.outputFile;
    }
    std::cout << "  printer: " << job.printer << "  document: " << job.document
              << "  user: " << job.user << "\n";
  }
  return kOk;
}

int JobBytesCommand(const Arguments& args) {
  const std::string& id = args.positional[0];
  const std::string& file = args.positional[1];
  // Only digits are accepted, and at most nine of them, so the value stays at or below 999999999,
  // fits a DWORD and cannot make std::stoul throw; "12a" is rejected and "0012" is read as 12.
  if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos || id.size() > 9) {
    return Complain("not a job id: " + id, kUsage);
  }
  const auto jobId = static_cast<DWORD>(std::stoul(id));
  xjsim::Job job;
  std::vector<BYTE> bytes;
  DWORD error = xjsim::GetJob(jobId, job);
  // A job printed to a file is refused before its bytes are read.
  if (error == ERROR_SUCCESS && !job.outputFile.empty()) {
    return Complain("job " + id + " was printed to the file " + job.outputFile +
                    ": its bytes are there, not in the spooler");
  }
  if (error == ERROR_SUCCESS) error = xjsim::ReadJobBytes(jobId, bytes);
  // ERROR_INVALID_PARAMETER from either GetJob or ReadJobBytes is taken to mean the id names no
  // job.
  if (error == ERROR_INVALID_PARAMETER) return Complain("no such job: " + id);
  if (error != ERROR_SUCCESS) return Fail(error, "job " + id);
  // A pipe would hold the write until a reader came, a device would take the bytes elsewhere.
  if (const std::string kind = xjsim::NonRegularKindOf(file); !kind.empty())
    return Complain("job-bytes: " + file + " is " + kind + ", not a regular file; nothing written");
  // The host path is turned into a platform path before WriteWholeFile opens it.
  error = WriteWholeFile(xjhost::PlatformPathOfHostFile(file), bytes);
  if (error != ERROR_SUCCESS) return Fail(error, "write " + file);
  std::cout << "wrote " << bytes.size() << " bytes of job " << id << " to " << file << "\n";
  return kOk;
}

}  // namespace xjsystem
