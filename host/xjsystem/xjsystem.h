// The system tool xjsystem: what its files share.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/simulation.h"

namespace xjsystem {

// Exit codes: the command did its work, failed, or was called wrongly.
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

// The words of a command line after the command's name: positional words and "--option value"
// pairs (an option may come more than once).
struct Arguments {
  std::vector<std::string> positional;
  std::map<std::string, std::vector<std::string>> options;

  bool Has(const std::string& option) const { return options.count(option) != 0; }
  // The option's last value, or fallback.
  std::string Get(const std::string& option, const std::string& fallback = "") const;
};

// Writes "xjsystem: <what>: <reason>" for a failed call to stderr and returns kFailed; a store
// that cannot be used is reported with the store's own explanation.
int Fail(DWORD error, const std::string& what);
// kOk for ERROR_SUCCESS, else Fail(error, what).
int Done(DWORD error, const std::string& what);
// Done(error, what) for a call on a printer, but a printer that the system does not have is named
// as every host names it: "xjsystem: no printer named "NAME"".
int DoneOnPrinter(DWORD error, const std::string& printer, const std::string& what);
// Writes "xjsystem: <message>" to stderr and returns the exit code.
int Complain(const std::string& message, int code = kFailed);

// Values: parse the --type and --data options into a value, and print values.
// Returns kOk or the exit code after a complaint about a bad type or bad data.
// A binary value of more than one line is dumped with every byte, or with each run of two or more
// lines of zero bytes folded into one line that counts them.
enum class Dump { Whole, ZeroRunsFolded };
int ParseValue(const std::string& name, const Arguments& args, xjsim::RegistryValue& value);
void PrintValue(std::ostream& out, const xjsim::RegistryValue& value, Dump dump = Dump::Whole);

// The commands; each returns its exit code.
int CreateCommand(const Arguments& args);
int InstallDriverCommand(const Arguments& args);
int InstallModelsCommand(const Arguments& args);
int AddPrinterCommand(const Arguments& args);
int RemovePrinterCommand(const Arguments& args);
int AddPortCommand(const Arguments& args);
int RemovePortCommand(const Arguments& args);
int PortsCommand(const Arguments& args);
int AddFormCommand(const Arguments& args);
int RemoveFormCommand(const Arguments& args);
int FormsCommand(const Arguments& args);
int PrintersCommand(const Arguments& args);
int ShowPrinterCommand(const Arguments& args);
int PrinterDataCommand(const Arguments& args);
int RegGetCommand(const Arguments& args);
int RegSetCommand(const Arguments& args);
int PrinterSecurityCommand(const Arguments& args);
int UserGroupsCommand(const Arguments& args);
int JobsCommand(const Arguments& args);
int JobBytesCommand(const Arguments& args);
// Installs a font file into the simulated system and removes one (xjsystem_fonts.cpp).
int InstallFontCommand(const Arguments& args);
int RemoveFontCommand(const Arguments& args);
// Writes a printer's settings into a settings XML file (xjsystem_export.cpp), and imports one
// (xjsystem_import.cpp).
int ExportSettingsCommand(const Arguments& args);
int ImportSettingsCommand(const Arguments& args);

// The driver's record with the copied plug-ins of the driver package named in their fields, as the
// package's installation names them (xjsystem_models.cpp): the rendering plug-in as the driver
// file, the user-interface plug-in as the configuration file; both stay among the dependent files.
void NamePlugins(xjsim::Driver& driver);
// The driver's provider and manufacturer from --provider and --manufacturer, when given.
void NameMaker(const Arguments& args, xjsim::Driver& driver);

// Lays out the package folder that the installer starts from (xjsystem_package.cpp).
int MakePackageCommand(const Arguments& args);
// Whether a file of the built package belongs to the drivers: not a printer font or the
// font-installation library, which the package keeps beside the drivers.
bool IsDriverFileOfPackage(const std::u16string& name);

// Whether a file's name ends in the extension (".gpd", with its dot), regardless of case.
bool HasExtension(std::u16string_view name, const char16_t* extension);

// Printer events (xjsystem_events.cpp): the platform path of the user-interface plug-in of the
// printer's driver, empty when the driver has none; and the event (PRINTER_EVENT_INITIALIZE ...)
// raised through that plug-in as the spooler raises it (kOk also when there is no plug-in).
std::u16string UiPluginOf(const std::string& printer);
int RaisePrinterEvent(const std::string& printer, INT event);

}  // namespace xjsystem
