// Controls of the simulated system's registry and spooler for the hosts and the tests: setting up
// a system, users and their rights on printers, drivers, printers, ports, forms, spooled jobs, and
// registry values and printer data read and written as UTF-8 text. They work on the same rows as
// the platform's calls, without the callers' access checks.
//
// Every function returns a system error code (ERROR_SUCCESS, ERROR_INVALID_PRINTER_NAME ...); a
// store that cannot be used gives ERROR_CANTOPEN or ERROR_REGISTRY_CORRUPT, and
// xjsim::StoreErrorText() says why.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"
#include "platform/registry.h"
#include "platform/spooler.h"

namespace xjsim {

// Names of the system settings that CreateSystem writes (the store's settings table):
inline constexpr char kSettingUserName[] = "UserName";          // the user when none is pinned
inline constexpr char kSettingComputerName[] = "ComputerName";  // "XJPC01"
inline constexpr char kSettingDomainName[] = "DomainName";      // "XJDOMAIN"
inline constexpr char kSettingOsVersion[] = "OSVersion";        // "major.minor.build": "10.0.19045"
inline constexpr char kSettingLanguage[] = "Language";  // language id in hexadecimal: "0407"

// The users CreateSystem adds: an administrator and a user with the ordinary rights.
inline constexpr char kDefaultAdminUser[] = "anna";
inline constexpr char kDefaultUser[] = "ben";

// True when the system folder holds a store.
bool SystemExists();

// Sets up a fresh system in the system folder: the folders of drive C: (the driver folder and each
// user's Documents), the default users, the settings above and the ports "LPT1:" and "FILE:".
// ERROR_ALREADY_EXISTS when the folder holds a store already.
DWORD CreateSystem();

// UTF-8 and UTF-16 forms of a text (an invalid sequence becomes U+FFFD).
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

struct User {
  std::string name;
  bool admin = false;
};
// Adds a user (or changes the administrator flag of one) with an empty HKEY_CURRENT_USER tree.
DWORD AddUser(const std::string& name, bool admin);
// Removes a user with the user's tree and rights; ERROR_FILE_NOT_FOUND for an unknown user.
DWORD RemoveUser(const std::string& name);
DWORD ListUsers(std::vector<User>& users);
// Gives a user rights on a printer beyond PRINTER_ACCESS_USE; PRINTER_ACCESS_ADMINISTER brings
// PRINTER_ALL_ACCESS with it, as the permission to manage a printer does. Replaces an earlier
// grant.
DWORD GrantPrinterAccess(const std::string& printer, const std::string& user, ACCESS_MASK access);

// A driver; file names are relative to the driver folder.
struct Driver {
  std::string name;
  std::string driverFile;
  std::string dataFile;
  std::string configFile;
  std::string helpFile;
  std::vector<std::string> dependentFiles;
  std::string version;  // "major.minor.build.revision"
  std::string date;     // "month/day/year"
  std::string manufacturer;
  std::string provider;
};
// Why a driver cannot be registered under this name, version and date, as a sentence to show;
// "" when it can. The name has 1 to 255 characters, none a control character or a backslash; the
// version is one to four numbers 0 to 65535 joined by "."; the date "month/day/year" is a real
// day from 1601 to 9999. An empty version or date means none.
std::string DriverProblem(const std::string& name, const std::string& version,
                          const std::string& date);
// Creates or replaces a driver's registration; ERROR_INVALID_NAME for a name DriverProblem
// refuses. Version and date are stored as given, so that tests can store odd ones.
DWORD RegisterDriver(const Driver& driver);
// Copies every file of a host folder into the driver folder and registers the driver: a ".gpd"
// file becomes its data file, a ".chm" file its help file, every other file a dependent file.
// ERROR_INVALID_NAME, before anything is copied, for a name DriverProblem refuses;
// ERROR_PATH_NOT_FOUND for a folder that does not exist.
DWORD InstallDriver(const std::string& name, const std::string& fromHostDir,
                    const std::string& version, const std::string& date,
                    Driver* installed = nullptr);
// The host path of the driver folder ("C:\Windows\System32\spool\drivers\x64\3").
std::string DriverDirectory();

struct Printer {
  std::string name;  // "name", or "\\server\name" for a printer on another server
  std::string driver;
  std::string port;
  std::string share;
  std::string comment;
  std::string location;
  DWORD attributes = 0;          // PRINTER_ATTRIBUTE_LOCAL or _NETWORK (and _SHARED) are added
  bool pendingDeletion = false;  // deleted while it had jobs; AddPrinter ignores it
};
// Why a text cannot name a printer ("name" or "\\server\name", each part as a driver's name
// and without a comma), as a sentence to show; "" when it can.
std::string PrinterNameProblem(const std::string& name);
// ERROR_PRINTER_ALREADY_EXISTS, ERROR_UNKNOWN_PRINTER_DRIVER, ERROR_UNKNOWN_PORT,
// ERROR_INVALID_PRINTER_NAME.
DWORD AddPrinter(const Printer& printer);
// Removes the printer with its data and grants; its jobs stay listed.
DWORD RemovePrinter(const std::string& name);
// Deletes a printer as DeletePrinter does: one with jobs stays, pending deletion, until its last
// job is gone; one without goes at once.
DWORD DeletePrinterPendingJobs(const std::string& name);
DWORD ListPrinters(std::vector<Printer>& printers);
// One printer, found regardless of case; ERROR_INVALID_PRINTER_NAME when there is none.
DWORD GetPrinter(const std::string& name, Printer& printer);

// Makes the next SetPrinterW of this process fail with error (0: none fails), as a spooler that
// refuses a change; for tests of the callers' recovery.
void FailNextSetPrinterForTesting(DWORD error);

DWORD AddPort(const std::string& name);
// A port of the Standard TCP/IP port monitor with its key below the monitor's key
// ("...\Monitors\Standard TCP/IP Port\Ports\<name>": IPAddress, HostName, PortNumber 9100,
// Protocol 1 (RAW), Version 1). ERROR_ALREADY_EXISTS for a port that is there,
// ERROR_INVALID_PARAMETER when the system has no such monitor (SetPortMonitors).
DWORD AddTcpIpPort(const std::string& name, const std::string& address);
// ERROR_BUSY while a printer uses the port, ERROR_UNKNOWN_PORT for an unknown one. The port's key
// below its monitor's key goes with it.
DWORD RemovePort(const std::string& name);
DWORD ListPorts(std::vector<std::string>& ports);
// Replaces the port monitors of the simulated system (EnumMonitorsW, AddPortW).
DWORD SetPortMonitors(const std::vector<std::string>& monitors);

struct Form {
  std::string name;
  LONG widthMicrons = 0;  // thousandths of a millimetre
  LONG heightMicrons = 0;
  DWORD flags = FORM_USER;  // FORM_USER, FORM_BUILTIN or FORM_PRINTER
};
// A form whose imageable area is the whole form; ERROR_FILE_EXISTS for a name in use,
// ERROR_INVALID_FORM_NAME for a name of no or more than 31 characters.
DWORD AddForm(const Form& form);
DWORD RemoveForm(const std::string& name);
// The forms in the order of the spooler's form list, whose 1-based positions are the form ids.
DWORD ListForms(std::vector<Form>& forms);
// The number of the system's predefined forms: paper-size numbers 1 to 118.
inline constexpr DWORD kPredefinedFormCount = 118;
// Adds the system's predefined forms (FORM_BUILTIN) to an empty form list, in the order of their
// paper-size numbers, so that each one's position in the list is its number (Letter 1, A4 9,
// "Envelope #9" 19); ERROR_ALREADY_EXISTS when the list holds forms already.
DWORD AddPredefinedForms();

struct Job {
  DWORD id = 0;
  std::string printer;
  std::string document;
  std::string user;
  std::string datatype;
  // JOB_STATUS_SPOOLING while the document is open, then JOB_STATUS_COMPLETE; a job whose process
  // ended before the job did stays incomplete: JOB_STATUS_SPOOLING | JOB_STATUS_ERROR.
  DWORD status = 0;
  DWORD pages = 0;
  DWORD size = 0;
  // The file the document was printed to (StartDocPrinterW's pOutputFile), "" for a job whose
  // bytes are spooled: the printing program writes such a file itself, so the job holds none of
  // its bytes.
  std::string outputFile;
};
DWORD ListJobs(std::vector<Job>& jobs);
// Queues a finished job (JOB_STATUS_COMPLETE) of a user on a printer, holding bytes, and gives its
// id; ERROR_INVALID_PRINTER_NAME for an unknown printer.
DWORD AddJob(const std::string& printer, const std::string& document, const std::string& user,
             const std::vector<BYTE>& bytes, DWORD* id = nullptr);
// Removes a job as SetJobA's JOB_CONTROL_DELETE does; ERROR_INVALID_PARAMETER for an unknown job.
DWORD RemoveJob(DWORD id);
// One job; ERROR_INVALID_PARAMETER for an unknown job.
DWORD GetJob(DWORD id, Job& job);
// ERROR_INVALID_PARAMETER for an unknown job.
DWORD ReadJobBytes(DWORD id, std::vector<BYTE>& bytes);

// Registry values. A key path starts with its root: "HKLM\..." or "HKEY_LOCAL_MACHINE\...",
// "HKCU\..." or "HKEY_CURRENT_USER\..." (the current user's tree), "HKU\..." or "HKEY_USERS\...";
// ERROR_BAD_PATHNAME for another root.
struct RegistryValue {
  std::string name;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};
// The values of a key and, when asked, the names of its subkeys.
DWORD ReadRegistryKey(const std::string& keyPath, std::vector<RegistryValue>& values,
                      std::vector<std::string>* subKeys = nullptr);
DWORD ReadRegistryValue(const std::string& keyPath, const std::string& valueName,
                        RegistryValue& value);
// Creates the key when it is missing.
DWORD WriteRegistryValue(const std::string& keyPath, const RegistryValue& value);
// Makes an existing key refuse every write right to this process's calls (opening or creating it
// for writing fails with ERROR_ACCESS_DENIED), as a key whose security lets the user only read;
// false gives writing back. A new system forgets them. ERROR_FILE_NOT_FOUND for a missing key.
DWORD SetRegistryKeyReadOnly(const std::string& keyPath, bool readOnly);

// A printer's data (its "DodadovIvizuvData" values).
DWORD ReadPrinterData(const std::string& printer, std::vector<RegistryValue>& values);
DWORD ReadPrinterDataValue(const std::string& printer, const std::string& valueName,
                           RegistryValue& value);
DWORD WritePrinterDataValue(const std::string& printer, const RegistryValue& value);

}  // namespace xjsim
