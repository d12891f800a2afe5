// printui.dll's PrintUIEntry on the simulated spooler: installing a printer from an INF file
// (/if), deleting a local printer (/dl), making a printer the default one (/y) and the print
// server's properties (/s). The switches are read as the platform's printer user interface reads
// them: in any order, values in quotes, a value after its switch or joined to it ("/n\"name\"").
// A printer whose driver refuses its set-up is removed again. A failure is recorded as the event
// "PrintUIEntry failed: ..." and, unless /q asks for quiet, shown in an error box, as the printer
// user interface reports its own errors.
#include <map>

#include "internal/unicode.h"
#include "platform/modules.h"
#include "platform/spooler.h"
#include "processes/processes_internal.h"
#include "windows/windows_internal.h"

namespace xj::proc {
namespace {

// The switches that stand alone.
enum class Flag {
  kInstall,
  kDeleteLocal,
  kSetDefault,
  kServerProperties,
  kShare,
  kNoShare,
  kQuiet
};

struct FlagSwitch {
  const char16_t* text;
  Flag flag;
};
constexpr FlagSwitch kFlags[] = {{u"/if", Flag::kInstall},   {u"/dl", Flag::kDeleteLocal},
                                 {u"/y", Flag::kSetDefault}, {u"/s", Flag::kServerProperties},
                                 {u"/Z", Flag::kShare},      {u"/z", Flag::kNoShare},
                                 {u"/q", Flag::kQuiet}};

// The switches that take a value: /f INF file, /m model, /b printer name, /r port, /n printer,
// /t page.
constexpr char16_t kValueSwitches[] = u"fmbrnt";

struct Command {
  std::map<Flag, bool> flags;
  std::map<char16_t, std::u16string> values;
  std::u16string unknown;  // the first switch that is none of the above

  bool Has(Flag flag) const { return flags.count(flag) != 0; }
  std::u16string Value(char16_t name) const {
    const auto found = values.find(name);
    return found == values.end() ? std::u16string() : found->second;
  }
};

Command ReadSwitches(std::u16string_view arguments) {
  Command command;
  const std::vector<std::u16string> words = SplitArguments(arguments);
  for (size_t i = 0; i < words.size(); ++i) {
    const std::u16string& word = words[i];
    bool known = false;
    for (const FlagSwitch& flag : kFlags) {
      if (word == flag.text) command.flags[flag.flag] = known = true;
    }
    if (known) continue;
    if (word.size() >= 2 && word[0] == u'/' &&
        std::u16string_view(kValueSwitches).find(word[1]) != std::u16string_view::npos) {
      const bool joined = word.size() > 2;
      command.values[word[1]] = joined ? word.substr(2) : i + 1 < words.size() ? words[++i] : u"";
    } else if (command.unknown.empty()) {
      command.unknown = word;
    }
  }
  return command;
}

// The caption of the printer user interface's error boxes.
constexpr char16_t kErrorCaption[] = u"Printers";

// Records the failure, shows it as a sentence unless the command asks for quiet, and returns
// kExitFailure.
DWORD Fail(const Command& command, const std::string& reason) {
  ui::RecordEvent("PrintUIEntry failed: " + reason);
  if (!command.Has(Flag::kQuiet)) {
    std::u16string text = Utf8ToUtf16(reason) + u".";
    if (text[0] >= u'a' && text[0] <= u'z') text[0] = static_cast<char16_t>(text[0] - u'a' + u'A');
    MessageBoxW(nullptr, text.c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
  }
  return kExitFailure;
}

// Deletes the printer through the spooler, as the printer folder's delete does: with queued jobs
// it waits for them, pending deletion. "" when deleted, else why not.
std::string DeletePrinterNamed(std::u16string printer) {
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(printer.data(), &handle, &defaults)) {
    return "cannot open " + Quoted(printer) + " (error " + std::to_string(GetLastError()) + ")";
  }
  const BOOL deleted = DeletePrinter(handle);
  const DWORD error = GetLastError();
  ClosePrinter(handle);
  if (!deleted)
    return "cannot delete " + Quoted(printer) + " (error " + std::to_string(error) + ")";
  return "";
}

DWORD Install(const Command& command) {
  const PrinterInstall install{command.Value(u'f'), command.Value(u'm'), command.Value(u'b'),
                               command.Value(u'r'), command.Has(Flag::kShare)};
  const std::string problem = InstallPrinterFromInf(install);
  if (!problem.empty()) return Fail(command, problem);
  // A printer whose driver refuses its set-up is not added, as the spooler's AddPrinter fails
  // then: it would print without its settings. Its driver stays installed.
  if (const std::string refused = RaisePrinterInitialize(install.printer); !refused.empty()) {
    std::string reason = "cannot set up " + Quoted(install.printer) + ": " + refused;
    if (const std::string left = DeletePrinterNamed(install.printer); !left.empty())
      reason += "; " + left;
    return Fail(command, reason);
  }
  ui::RecordEvent("PrintUIEntry installed printer " + Quoted(install.printer) +
                  " model=" + Quoted(install.model) + " port=" + Quoted(install.port) +
                  (install.shared ? " shared" : ""));
  return kExitSuccess;
}

DWORD SetDefault(const Command& command) {
  const std::u16string printer = command.Value(u'n');
  if (!SetDefaultPrinterW(printer.c_str())) {
    return Fail(command, "cannot make " + Quoted(printer) + " the default printer (error " +
                             std::to_string(GetLastError()) + ")");
  }
  ui::RecordEvent("PrintUIEntry default printer " + Quoted(printer));
  return kExitSuccess;
}

// Deletes the local printer /n names.
DWORD DeleteLocal(const Command& command) {
  const std::u16string printer = command.Value(u'n');
  if (const std::string problem = DeletePrinterNamed(printer); !problem.empty())
    return Fail(command, problem);
  ui::RecordEvent("PrintUIEntry deleted printer " + Quoted(printer));
  return kExitSuccess;
}

}  // namespace

DWORD RunPrintUIEntry(std::u16string_view arguments) {
  const Command command = ReadSwitches(arguments);
  if (!command.unknown.empty()) return Fail(command, "unknown switch " + Quoted(command.unknown));
  if (command.Has(Flag::kInstall)) return Install(command);
  if (command.Has(Flag::kDeleteLocal)) return DeleteLocal(command);
  if (command.Has(Flag::kSetDefault)) return SetDefault(command);
  if (command.Has(Flag::kServerProperties)) {
    ui::RecordEvent("PrintUIEntry print server properties page=" + Quoted(command.Value(u't')));
    return kExitSuccess;
  }
  return Fail(command, "no command in " + Quoted(arguments));
}

}  // namespace xj::proc
