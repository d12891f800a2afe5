// The spooler's engine: where its state lies in the registry tree, printers and their names, the
// access rights of users, and the printer handles. Functions taking a database work inside the
// caller's transaction and return system error codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spooler.h"
#include "registry/registry_store.h"

namespace xj::spl {

// Keys of the spooler below HKEY_LOCAL_MACHINE.
inline constexpr char16_t kPrintersPath[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers";
inline constexpr char16_t kDriversPath[] =
    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3";
inline constexpr char16_t kFormsPath[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";
inline constexpr char16_t kPortsPath[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Ports";
inline constexpr char16_t kMonitorsPath[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors";
// Keys below a printer's key.
inline constexpr char16_t kPrinterDataKey[] = u"DodadovIvizuvData";
inline constexpr char16_t kDsSpoolerKey[] = u"DsSpooler";
inline constexpr char16_t kDsDriverKey[] = u"DsDriver";
// The per-user DEVMODEs below HKEY_CURRENT_USER (value name: the printer's name).
inline constexpr char16_t kPerUserDevModesPath[] = u"Printers\\DevModePerUser";

inline constexpr char16_t kEnvironment[] = u"Windows x64";
inline constexpr char16_t kDriverDirectory[] = u"C:\\Windows\\System32\\spool\\drivers\\x64\\3";
// The spool folder: one file of bytes for each job ("00016.SPL").
inline constexpr char16_t kSpoolDirectory[] = u"C:\\Windows\\System32\\spool\\PRINTERS";
inline constexpr char16_t kPrintProcessor[] = u"winprint";
inline constexpr char16_t kRawDatatype[] = u"RAW";
inline constexpr char kComputerNameSetting[] = "ComputerName";
inline constexpr char16_t kDefaultComputerName[] = u"XJPC01";

// The longest name of a printer, server or driver: a registry key name's limit.
inline constexpr size_t kMaxNameLength = 255;

// Why a name cannot be a printer's, server's or driver's ("is empty", "is longer than 255
// characters", "holds a control character", "holds a backslash"); null when it can.
const char* NameProblem(std::u16string_view name);

// A printer's name: server empty for a local printer.
struct PrinterName {
  std::u16string server;
  std::u16string printer;
};

// Splits "name" or "\\server\name"; a server naming this computer gives a local printer. Nullopt
// for a malformed name (empty parts, a comma, more backslashes).
std::optional<PrinterName> ParsePrinterName(std::u16string_view name,
                                            std::u16string_view computerName);
// The key name of a printer: "name", or ",,server,name" for a connection.
std::u16string PrinterKeyName(const PrinterName& name);
// The name the spooler reports: "name" or "\\server\name".
std::u16string FullPrinterName(const PrinterName& name);
// The printer a key name stands for.
PrinterName PrinterNameOfKey(std::u16string_view keyName);

// What a printer's key holds.
struct PrinterRecord {
  PrinterName name;
  std::u16string driver;
  std::u16string port;
  std::u16string share;
  std::u16string comment;
  std::u16string location;
  DWORD attributes = 0;
  DWORD status = 0;                  // PRINTER_STATUS_PENDING_DELETION or 0
  std::vector<BYTE> defaultDevMode;  // the DEVMODE for all users; empty when none
};

// The ports a printer's port text names: pooled printers name several, split at ",".
std::vector<std::u16string> PrinterPorts(std::u16string_view port);

// This computer's name (the system setting, else the default).
std::u16string ComputerName(sqlite3* db);
// Whether a server name of an enumeration names this computer: empty, or "\\<its name>".
bool NamesThisComputer(sqlite3* db, std::u16string_view server);

// The key of a printer; ERROR_INVALID_PRINTER_NAME when there is none.
DWORD FindPrinter(sqlite3* db, const PrinterName& name, reg::KeyId& key);
DWORD ReadPrinter(sqlite3* db, reg::KeyId key, PrinterRecord& record);
// Creates a printer's key with its values and subkeys; ERROR_PRINTER_ALREADY_EXISTS, or
// ERROR_UNKNOWN_PRINTER_DRIVER / ERROR_UNKNOWN_PORT for a driver or port that is not installed.
DWORD CreatePrinter(sqlite3* db, const PrinterRecord& record);
// Removes a printer's key with all its data and the rights granted on it.
DWORD DeletePrinter(sqlite3* db, const PrinterName& name);
// Deletes a printer as the spooler's DeletePrinter does: one with jobs is only marked pending
// deletion (PRINTER_STATUS_PENDING_DELETION in its key) and goes with its last job.
DWORD DeletePrinterWhenIdle(sqlite3* db, const PrinterName& name);
// All printers, in the order of their key names.
DWORD ListPrinters(sqlite3* db, std::vector<PrinterRecord>& printers);
// Moves a printer to an installed port (ERROR_UNKNOWN_PORT otherwise) and sets its attributes,
// keeping whether it is local or a connection.
DWORD WritePrinterPort(sqlite3* db, reg::KeyId printerKey, std::u16string_view port,
                       DWORD attributes);
// Writes or removes (empty data) the DEVMODE for all users.
DWORD WriteDefaultDevMode(sqlite3* db, reg::KeyId printerKey, const std::vector<BYTE>& devmode);

// The printer's security descriptor as SDDL text: the value "Security" of its key when one was
// set, else the default descriptor (administrators and users granted PRINTER_ACCESS_ADMINISTER
// manage the printer and its documents, everyone prints, the owner of a document manages it).
DWORD ReadPrinterSecurity(sqlite3* db, reg::KeyId printerKey, const PrinterName& printer,
                          std::u16string& sddl);
// Stores the descriptor's text, or removes it (empty text) so that the default holds again.
// ERROR_INVALID_PARAMETER or ERROR_INVALID_SID for a text that is not a valid descriptor.
DWORD WritePrinterSecurity(sqlite3* db, reg::KeyId printerKey, std::u16string_view sddl);

// The key of a driver below the drivers key; ERROR_UNKNOWN_PRINTER_DRIVER when missing.
DWORD FindDriver(sqlite3* db, std::u16string_view driver, reg::KeyId& key);

// Access rights of users: administrators (and the system account) hold everything on the server.
bool IsAdministrator(sqlite3* db, std::u16string_view user);
// The rights the printer's descriptor grants the user's token.
DWORD PrinterAccessOf(sqlite3* db, std::u16string_view user, reg::KeyId printerKey,
                      const PrinterName& printer, ACCESS_MASK& granted);
ACCESS_MASK ServerAccessOf(sqlite3* db, std::u16string_view user);
DWORD GrantAccess(sqlite3* db, const PrinterName& printer, std::u16string_view user,
                  ACCESS_MASK access);

// A DEVMODE as the caller passed it: its public part and private part (dmSize + dmDriverExtra
// bytes); empty for a null pointer. ERROR_INVALID_PARAMETER for a dmSize that no DEVMODE has.
DWORD CopyDevMode(const DEVMODEW* devmode, std::vector<BYTE>& data);

// The state of an open printer handle.
struct PrinterHandle {
  bool server = false;
  PrinterName name;
  reg::KeyId key = 0;
  ACCESS_MASK access = 0;
  std::vector<BYTE> devmode;  // from the defaults of OpenPrinterW
  bool portMonitor = false;   // the local port monitor's handle (",XcvMonitor Local Port")
  DWORD job = 0;              // the open document's job, 0 when none
  bool pageOpen = false;
};

// Runs body(db, handle, user) in one transaction on an open handle, commits a write that succeeded
// and stores changes the body made to the handle. Returns the body's result or the failure
// (ERROR_INVALID_HANDLE, ERROR_PRINTER_DELETED, store errors).
DWORD RunOnHandle(HANDLE printer, StoreTransaction::Mode mode,
                  DWORD (*body)(sqlite3* db, PrinterHandle& handle, const std::u16string& user,
                                void* context),
                  void* context);

// The same with a callable.
template <typename Body>
DWORD WithHandle(HANDLE printer, StoreTransaction::Mode mode, Body body) {
  return RunOnHandle(
      printer, mode,
      [](sqlite3* db, PrinterHandle& handle, const std::u16string& user, void* context) -> DWORD {
        return (*static_cast<Body*>(context))(db, handle, user);
      },
      &body);
}

// The same in a read (write false) or a durable write.
template <typename Body>
DWORD WithHandle(HANDLE printer, bool write, Body body) {
  return WithHandle(printer, write ? StoreTransaction::Mode::Write : StoreTransaction::Mode::Read,
                    body);
}

// TRUE for ERROR_SUCCESS; otherwise sets the last error to the result and gives FALSE.
BOOL Report(DWORD result);

// The frame of an enumeration call (EnumPortsW and the like): checks its counters, runs
// body(db, count) in a read of the store, and gives *pcReturned the count only when the body
// filled the buffer.
template <typename Body>
BOOL Enumerate(LPDWORD pcbNeeded, LPDWORD pcReturned, Body body) {
  if (pcbNeeded == nullptr || pcReturned == nullptr) return Report(ERROR_INVALID_PARAMETER);
  *pcReturned = 0;
  DWORD count = 0;
  const DWORD result =
      RunInTransaction(StoreTransaction::Mode::Read, [&](sqlite3* db) { return body(db, count); });
  if (result == ERROR_SUCCESS) *pcReturned = count;
  return Report(result);
}

// The open document's job of a handle ends (EndDocPrinter and ClosePrinter), in a durable write.
DWORD EndJob(sqlite3* db, PrinterHandle& handle);

// The current user's DEVMODE of a printer (HKEY_CURRENT_USER "Printers\DevModePerUser"); empty
// when none is stored. Writing empty data removes it.
DWORD ReadUserDevMode(sqlite3* db, std::u16string_view user, const PrinterName& printer,
                      std::vector<BYTE>& data);
DWORD WriteUserDevMode(sqlite3* db, std::u16string_view user, const PrinterName& printer,
                       const std::vector<BYTE>& data);

// Forms, sizes in thousandths of a millimetre.
struct FormRecord {
  std::u16string name;
  SIZEL size{};
  RECTL imageableArea{};
  DWORD flags = FORM_USER;
};
// ERROR_FILE_EXISTS for a name in use, ERROR_INVALID_FORM_NAME / ERROR_INVALID_FORM_SIZE for an
// empty name or a size that is not positive.
DWORD AddForm(sqlite3* db, const FormRecord& form);
DWORD DeleteForm(sqlite3* db, std::u16string_view name);
// The forms in the order they were added.
DWORD ListForms(sqlite3* db, std::vector<FormRecord>& forms);
// Adds the system's predefined forms (predefined_forms.cpp) to an empty form list;
// ERROR_ALREADY_EXISTS when the list holds forms already.
DWORD AddPredefinedForms(sqlite3* db);

// Ports: values of the ports key, each holding the name of the monitor the port belongs to
// (empty: the local port monitor, as ports added before monitors were kept). Removing a port
// that a printer uses gives ERROR_BUSY.
inline constexpr char16_t kLocalPortMonitor[] = u"Local Port";
struct PortRecord {
  std::u16string name;
  std::u16string monitor;
};
DWORD AddPort(sqlite3* db, std::u16string_view name, std::u16string_view monitor = u"");
// ERROR_SUCCESS when the port is installed, else ERROR_UNKNOWN_PORT.
DWORD FindPort(sqlite3* db, std::u16string_view name);
// The port's key below its monitor's key goes with it.
DWORD DeletePort(sqlite3* db, std::u16string_view name);
// A port of the Standard TCP/IP port monitor with its key of settings; ERROR_INVALID_PARAMETER when
// the system has no such monitor.
DWORD AddTcpIpPort(sqlite3* db, std::u16string_view name, std::u16string_view address);
// The key of a port below its monitor's key: "<monitors>\<monitor>\Ports\<name>".
std::u16string PortKeyPath(std::u16string_view monitor, std::u16string_view port);
DWORD ListPorts(sqlite3* db, std::vector<std::u16string>& ports);
DWORD ListPortRecords(sqlite3* db, std::vector<PortRecord>& ports);

// Port monitors: the subkeys of the monitors key; while there is no such key, the system's
// "Local Port", "Standard TCP/IP Port" and "WSD Port".
DWORD ListMonitors(sqlite3* db, std::vector<std::u16string>& monitors);
// Replaces the list of monitors.
DWORD SetMonitors(sqlite3* db, const std::vector<std::u16string>& monitors);

// What a driver's key holds; file names are relative to the driver folder.
struct DriverRecord {
  std::u16string name;
  std::u16string driverFile;
  std::u16string dataFile;
  std::u16string configFile;
  std::u16string helpFile;
  std::vector<std::u16string> dependentFiles;
  std::u16string monitor;
  std::u16string datatype;
  std::u16string version;  // "major.minor.build.revision"
  std::u16string date;     // "month/day/year"
  std::u16string manufacturer;
  std::u16string provider;
  std::u16string hardwareId;
  std::u16string infPath;
  std::u16string oemUrl;
  std::vector<std::u16string> previousNames;
  DWORD attributes = 0;
};
// A driver's version "major.minor.build.revision": one to four numbers of 0 to 65535; empty for
// none.
bool IsDriverVersion(std::u16string_view version);
// A driver's date "month/day/year": a day of the years 1601 to 9999; empty for none.
bool IsDriverDate(std::u16string_view date);
// Creates or replaces a driver's key and values; ERROR_INVALID_NAME for a name NameProblem
// refuses. Version and date are kept as given: readers of them meet whatever an installation
// wrote.
DWORD WriteDriver(sqlite3* db, const DriverRecord& driver);
DWORD ReadDriver(sqlite3* db, reg::KeyId key, DriverRecord& driver);
// All drivers, in the order of their keys.
DWORD ListDrivers(sqlite3* db, std::vector<DriverRecord>& drivers);

// Jobs, with their bytes.
struct JobRecord {
  DWORD id = 0;
  std::u16string printer;   // the printer's full name
  std::string printerFold;  // the folded key name of the printer
  std::u16string document;
  std::u16string outputFile;
  std::u16string datatype;
  std::u16string user;
  DWORD status = 0;  // JOB_STATUS_SPOOLING | JOB_STATUS_ERROR: its process ended before the job
  DWORD pages = 0;
  DWORD size = 0;
  std::int64_t submittedMs = 0;  // milliseconds since 1970, UTC
  std::vector<BYTE> devmode;
};
// The number of jobs kept for a printer.
DWORD CountJobs(sqlite3* db, const PrinterName& printer, DWORD& count);
// The number of a printer's jobs ahead of job id in its queue (the queue runs by id).
DWORD CountJobsBefore(sqlite3* db, const PrinterName& printer, DWORD id, DWORD& count);
// ERROR_INVALID_PARAMETER for an unknown job.
DWORD ReadJob(sqlite3* db, DWORD id, JobRecord& job);
DWORD ListJobs(sqlite3* db, std::vector<JobRecord>& jobs);
DWORD ReadJobBytes(sqlite3* db, DWORD id, std::vector<BYTE>& bytes);
// The jobs of a printer in the order of its queue.
DWORD ListPrinterJobs(sqlite3* db, const PrinterName& printer, std::vector<JobRecord>& jobs);
// Queues a complete job with its bytes (the sim's control); id receives its number.
DWORD AddCompleteJob(sqlite3* db, const PrinterName& printer, std::u16string_view document,
                     std::u16string_view user, const std::vector<BYTE>& bytes, DWORD& id);
// Removes a job with its bytes; a printer pending deletion whose last job it was goes with it.
// ERROR_INVALID_PARAMETER for an unknown job.
DWORD DeleteJob(sqlite3* db, DWORD id);

// A job's spool file (spool_files.cpp), made by its first bytes. Its record holds how many of its
// bytes are the job's; a write whose commit failed leaves bytes beyond them, which the next write
// covers.
// Writes size bytes at offset; at offset 0 the file starts anew. ERROR_DISK_FULL when the
// (simulated) disk fills.
DWORD WriteSpoolFile(DWORD job, std::int64_t offset, const void* bytes, DWORD size);
// Waits until the disk holds the file.
DWORD SyncSpoolFile(DWORD job);
// The first size bytes; ERROR_FILE_NOT_FOUND without a file (a job without bytes, or one spooled
// into the store itself before spool files), ERROR_READ_FAULT when the file is shorter.
DWORD ReadSpoolFile(DWORD job, DWORD size, std::vector<BYTE>& bytes);
void DeleteSpoolFile(DWORD job);

// Calendar conversions for the records: days since 1970-01-01 to a date and back.
std::int64_t DaysFromCivil(int year, unsigned month, unsigned day);
SYSTEMTIME SystemTimeFromMs(std::int64_t msSince1970);

}  // namespace xj::spl
