// xjdialog: opens one dialog template of a module with a procedure that only records what it
// receives, lets a scripted user act on it, and prints the dump of the dialog, the messages the
// procedure received and the events; with --png, also writes the dialog's picture.
//
//   xjdialog MODULE TEMPLATE [--script S.json] [--dpi N] [--png FILE]
//
// MODULE is a host path; the module is loaded as a data file, so none of its code runs. TEMPLATE
// is the template's number (5115, or 5115 as the resource compiler names it, "#5115") or its
// name. Exit 0; 1 when the module has no such template, the script fails or the picture cannot
// be written; 2 for bad arguments or a bad script file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/common/host_paths.h"
#include "host/common/script_report.h"
#include "host/common/system_error.h"
#include "platform.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"

namespace {

struct Options {
  std::string module;
  std::string templateName;  // as given
  int templateId = 0;        // its number; 0 for a name
  std::string script;
  int dpi = 0;
  std::string png;
};

std::vector<std::string> received;

// Records the messages a dialog procedure acts on; handles none of them but WM_INITDIALOG.
INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_HELP:
    case WM_TIMER:
      received.push_back(xjsim::ui::DescribeMessage(dialog, message, wParam, lParam));
      return message == WM_INITDIALOG ? TRUE : FALSE;
    default:
      return FALSE;
  }
}

constexpr char kUsage[] =
    "usage: xjdialog MODULE TEMPLATE [--script S.json] [--dpi N] [--png FILE]\n"
    "  MODULE           the module's file; loaded as a data file, so none of its code runs\n"
    "  TEMPLATE         the dialog template's number (5115 or #5115) or name\n"
    "  --script S.json  a scripted user acts on the dialog (steps numbered from 1)\n"
    "  --dpi N          the screen's dots per inch (default: the script's \"dpi\", else 96)\n"
    "  --png FILE       the dialog's picture after the script goes to FILE\n";

int Usage(FILE* stream, int code) {
  std::fputs(kUsage, stream);
  return code;
}

bool ParseNumber(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 0xFFFF) return false;
  out = static_cast<int>(value);
  return true;
}

// Reads the command line into options; "" when it holds, else what is wrong with it.
std::string ParseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const bool takesValue = argument == "--script" || argument == "--png" || argument == "--dpi";
    if (takesValue && i + 1 >= argc) return argument + " needs a value";
    if (argument == "--script") {
      options.script = argv[++i];
    } else if (argument == "--png") {
      options.png = argv[++i];
    } else if (argument == "--dpi") {
      if (!ParseNumber(argv[++i], options.dpi))
        return "--dpi " + std::string(argv[i]) + ": not a number of dots per inch";
    } else if (argument.empty()) {
      return "an empty argument names no module or template";
    } else if (argument[0] == '-') {
      return "unknown option " + argument;
    } else {
      positional.push_back(argument);
    }
  }
  if (positional.empty()) return "no MODULE and TEMPLATE given";
  if (positional.size() == 1) return "no TEMPLATE given";
  if (positional.size() > 2) return "one template at a time: " + positional[2] + " is one too many";
  options.module = positional[0];
  options.templateName = positional[1];
  // A number, also as the resource compiler names it ("#5115"); anything else is a name.
  const std::string& name = options.templateName;
  if (!ParseNumber(name.c_str(), options.templateId) && name.rfind('#', 0) == 0)
    ParseNumber(name.c_str() + 1, options.templateId);
  return "";
}

// The style of a dialog template (DLGTEMPLATEEX, else DLGTEMPLATE); 0 when the module has none.
DWORD TemplateStyle(HMODULE module, LPCWSTR name) {
  const HRSRC resource = FindResourceW(module, name, RT_DIALOG);
  const auto* bytes = resource != nullptr
                          ? static_cast<const BYTE*>(LockResource(LoadResource(module, resource)))
                          : nullptr;
  if (bytes == nullptr || SizeofResource(module, resource) < 16) return 0;
  WORD signature = 0;
  DWORD style = 0;
  std::memcpy(&signature, bytes + 2, sizeof signature);
  std::memcpy(&style, bytes + (signature == 0xFFFF ? 12 : 0), sizeof style);
  return style;
}

// Opens the template, by its number or else by its name. A child template (a property page) opens
// in a frame of its own, as a sheet holds its pages; `frame` is that frame, else null.
HWND OpenTemplate(HMODULE module, const Options& options, HWND& frame) {
  const std::u16string text = xjsim::ToUtf16(options.templateName);
  const LPCWSTR name =
      options.templateId != 0 ? MAKEINTRESOURCEW(options.templateId) : text.c_str();
  frame = nullptr;
  if ((TemplateStyle(module, name) & WS_CHILD) != 0) {
    frame = CreateWindowExW(0, WC_STATICW, u"", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, nullptr, nullptr,
                            nullptr, nullptr);
    if (frame == nullptr) return nullptr;
  }
  return CreateDialogParamW(module, name, frame, RecordingProc, 0);
}

// The script's steps act in the dialog unless they name another one: a child dialog is not the
// active window.
void ActInDialog(xjsim::ui::Script& script, int templateId) {
  for (xjsim::ui::Step& step : script.steps) {
    if (step.dialog == 0) step.dialog = templateId;
  }
}

bool ReadScript(const std::string& path, xjsim::ui::ParsedScript& parsed) {
  parsed = xjsim::ui::ReadScriptFile(path);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "xjdialog: %s\n", parsed.error.c_str());
    return false;
  }
  return true;
}

// Writes the dialog's picture as it stands after the script; false, with the reason, when the
// dialog has closed or the file cannot be written.
bool WritePicture(HWND dialog, const std::string& path) {
  if (!IsWindow(dialog)) {
    std::fprintf(stderr, "xjdialog: no picture: the dialog closed during the script\n");
    return false;
  }
  const std::string problem = xjsim::ui::WritePng(dialog, path);
  if (!problem.empty()) {
    std::fprintf(stderr, "xjdialog: cannot write %s: %s\n", path.c_str(), problem.c_str());
    return false;
  }
  return true;
}

void PrintSection(const char* title, const std::vector<std::string>& lines) {
  std::printf("%s\n", title);
  for (const std::string& line : lines) std::printf("  %s\n", line.c_str());
}

int Run(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return Usage(stdout, 0);
  Options options;
  if (const std::string problem = ParseArguments(argc, argv, options); !problem.empty()) {
    std::fprintf(stderr, "xjdialog: %s\n", problem.c_str());
    return Usage(stderr, 2);
  }
  xjsim::ui::ParsedScript script;
  if (!options.script.empty() && !ReadScript(options.script, script)) return 2;
  const int dpi = options.dpi != 0 ? options.dpi : script.dpi.value_or(0);
  if (dpi != 0 && !xjsim::ui::SetScreenDpi(dpi)) {
    std::fprintf(stderr, "xjdialog: %d dpi is no screen resolution the stand-in takes\n", dpi);
    return 2;
  }
  const HMODULE module = LoadLibraryExW(xjhost::PlatformPathOfHostFile(options.module).c_str(),
                                        nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    std::fprintf(stderr, "xjdialog: cannot load %s (%s)\n", options.module.c_str(),
                 ErrorCodeName(GetLastError()));
    return 1;
  }
  HWND frame = nullptr;
  const HWND dialog = OpenTemplate(module, options, frame);
  if (dialog == nullptr) {
    if (frame != nullptr) DestroyWindow(frame);
    std::fprintf(stderr, "xjdialog: %s has no dialog template %s (%s)\n", options.module.c_str(),
                 options.templateName.c_str(), ErrorCodeName(GetLastError()));
    FreeLibrary(module);
    return 1;
  }
  ShowWindow(dialog, SW_SHOW);
  if (frame != nullptr) ActInDialog(script.script, options.templateId);
  xjsim::ui::Run(script.script);
  const bool scriptRan = xjhost::ReportScript("xjdialog", "the dialog");
  bool pictureWritten = true;
  if (!options.png.empty()) pictureWritten = WritePicture(dialog, options.png);
  if (IsWindow(dialog)) std::fputs(xjsim::ui::Dump(dialog).c_str(), stdout);
  PrintSection("messages:", received);
  PrintSection("events:", xjsim::ui::Events());
  if (IsWindow(dialog)) DestroyWindow(dialog);
  if (frame != nullptr) DestroyWindow(frame);
  FreeLibrary(module);
  return scriptRan && pictureWritten ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "xjdialog: %s\n", xjhost::UnexpectedFailureText(failure).c_str());
    return 1;
  }
}
