// xjsystem: creates and inspects the simulated system (drivers, printers, ports, forms, printer
// data, registry values, spooled jobs, fonts). The system's folder is XJ_SYSTEM_DIR, the default
// folder, or the one named with --dir.
#include "host/xjsystem/xjsystem.h"

#include <cstring>
#include <iostream>

#include "host/common/system_error.h"

namespace xjsystem {
namespace {

// One subcommand: how it is shown in the usage text, which options it accepts, how many positional
// words it needs, and the function that does its work.
struct Command {
  const char* name;
  const char* usage;    // the words after the command's name
  const char* options;  // the options it takes, each followed by a blank
  // Bounds on the count of positional words, checked by ParseArguments after all words are split.
  size_t minPositional;
  size_t maxPositional;
  // Called only after the arguments parse and, except for create, only when the simulated system
  // exists.
  int (*run)(const Arguments& args);
};

// Searched in order by Run for the first matching name, and listed in this order by Usage; the
// trailing blank in each options string lets TakesOption match whole option names.
constexpr Command kCommands[] = {
    {"create", "", "", 0, 0, CreateCommand},
    {"install-driver",
     "--name NAME --from DIR [--version V] [--date M/D/Y] [--provider P] [--manufacturer M]",
     "--name --from --version --date --provider --manufacturer ", 0, 0, InstallDriverCommand},
    {"install-models", "--from DIR [--version V] [--date M/D/Y] [--provider P] [--manufacturer M]",
     "--from --version --date --provider --manufacturer ", 0, 0, InstallModelsCommand},
    {"make-package", "--from DIR --to FOLDER", "--from --to ", 0, 0, MakePackageCommand},
    {"add-printer", "NAME --driver DRIVER [--port PORT] [--share SHARE]",
     "--driver --port --share ", 1, 1, AddPrinterCommand},
    {"remove-printer", "NAME", "", 1, 1, RemovePrinterCommand},
    {"add-port", "NAME", "", 1, 1, AddPortCommand},
    {"remove-port", "NAME", "", 1, 1, RemovePortCommand},
    {"ports", "", "", 0, 0, PortsCommand},
    {"add-form", "NAME WIDTH_MM HEIGHT_MM", "", 3, 3, AddFormCommand},
    {"remove-form", "NAME", "", 1, 1, RemoveFormCommand},
    {"forms", "", "", 0, 0, FormsCommand},
    {"printers", "", "", 0, 0, PrintersCommand},
    {"show-printer", "NAME", "", 1, 1, ShowPrinterCommand},
    {"printer-data", "NAME [VALUE [--type dword|sz|binary|multi_sz --data DATA...]]",
     "--type --data ", 1, 2, PrinterDataCommand},
    {"reg-get", "KEY [VALUE]", "", 1, 2, RegGetCommand},
    {"reg-set", "KEY VALUE --type dword|sz|binary|multi_sz --data DATA...", "--type --data ", 2, 2,
     RegSetCommand},
    {"printer-security", "NAME [SDDL]", "", 1, 2, PrinterSecurityCommand},
    {"user-groups", "USER [default | SID[:ATTRIBUTES]...]", "", 1, 64, UserGroupsCommand},
    {"jobs", "", "", 0, 0, JobsCommand},
    {"job-bytes", "ID OUTFILE", "", 2, 2, JobBytesCommand},
    {"install-font", "FILE [--name NAME]", "--name ", 1, 1, InstallFontCommand},
    {"remove-font", "NAME", "", 1, 1, RemoveFontCommand},
    {"export-settings", "PRINTER FILE", "", 2, 2, ExportSettingsCommand},
    {"import-settings", "PRINTER FILE", "", 2, 2, ImportSettingsCommand},
};

// Prints the usage to the given stream and returns code unchanged, so callers can return it
// directly; a command with no usage words gets no trailing blank.
int Usage(std::ostream& out, int code) {
  out << "usage: xjsystem [--dir DIR] COMMAND ...\n";
  for (const Command& command : kCommands) {
    out << "  " << command.name << (*command.usage != 0 ? " " : "") << command.usage << "\n";
  }
  out << "KEY starts with HKLM, HKCU or HKU; binary data is given and shown as hexadecimal bytes.\n";
  return code;
}

bool TakesOption(const Command& command, const std::string& option) {
  // Searching for the option followed by a blank keeps a shorter name from matching the start of a
  // longer one: "--to" finds "--to " but "--t" finds nothing in "--from --to ".
  return std::strstr(command.options, (option + " ").c_str()) != nullptr;
}

// Splits the words after the command's name; false (after a complaint) for an option the command
// does not take or one without its value.
bool ParseArguments(const Command& command, const std::vector<std::string>& words,
                    Arguments& args) {
  for (size_t i = 0; i < words.size(); ++i) {
    // Any word that does not begin with "--" is positional, wherever it stands among the options.
    if (words[i].rfind("--", 0) != 0) {
      args.positional.push_back(words[i]);
      continue;
    }
    // The word after an option is always taken as its value, even when it begins with "--".
    if (!TakesOption(command, words[i]) || i + 1 >= words.size()) {
      Complain(std::string(command.name) + ": unknown option or missing value: " + words[i],
               kUsage);
      return false;
    }
    // Repeated options keep every value in order; Get returns the last.
    args.options[words[i]].push_back(words[i + 1]);
    ++i;
  }
  // Counts are checked only after every option is consumed, so an unknown option is reported
  // before a wrong number of positional words.
  if (args.positional.size() < command.minPositional ||
      args.positional.size() > command.maxPositional) {
    Complain(std::string("usage: xjsystem ") + command.name + " " + command.usage, kUsage);
    return false;
  }
  return true;
}

}  // namespace

std::string Arguments::Get(const std::string& option, const std::string& fallback) const {
  const auto found = options.find(option);
  // An option present with no values also yields fallback.
  return found == options.end() || found->second.empty() ? fallback : found->second.back();
}

int Complain(const std::string& message, int code) {
  std::cerr << "xjsystem: " << message << "\n";
  return code;
}

int Run(std::vector<std::string> words) {
  // --dir may stand anywhere; it chooses the system before anything else happens.
  for (size_t i = 0; i < words.size(); ++i) {
    if (words[i] != "--dir") continue;
    if (i + 1 >= words.size()) return Complain("--dir needs a folder", kUsage);
    xjsim::SetSystemDir(words[i + 1]);
    // Only the first --dir and its value are removed; a second one is left in place and fails
    // later as an unknown command or option.
    words.erase(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i) + 2);
    break;
  }
  // Checked after --dir is removed, so a line holding only --dir and its folder counts as no
  // command.
  if (words.empty()) {
    Complain("no command given", kUsage);
    return Usage(std::cerr, kUsage);
  }
  if (words[0] == "--help" || words[0] == "-h" || words[0] == "help") return Usage(std::cout, kOk);
  for (const Command& command : kCommands) {
    if (words[0] != command.name) continue;
    Arguments args;
    if (!ParseArguments(command, {words.begin() + 1, words.end()}, args)) return kUsage;
    // The check comes after parsing, so wrong usage is reported even when no system exists; create
    // is the only command run without one.
    if (command.run != CreateCommand && !xjsim::SystemExists()) {
      // Complain's default code makes this exit kFailed rather than kUsage.
      return Complain("no simulated system in " + xjsim::SystemDir() + " (run: xjsystem create)");
    }
    return command.run(args);
  }
  Complain("unknown command: " + words[0], kUsage);
  return Usage(std::cerr, kUsage);
}

}  // namespace xjsystem

// Every word after the program name goes to Run; an exception that escapes is reported and the
// exit code is kFailed.
int main(int argc, char** argv) {
  try {
    return xjsystem::Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    return xjsystem::Complain(xjhost::UnexpectedFailureText(error));
  }
}
