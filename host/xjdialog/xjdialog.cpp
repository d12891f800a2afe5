// xjdialog: opens one dialog template of a module with a procedure that only records what it
// receives, lets a scripted user act on it, and prints the dump of the dialog, the messages the
// procedure received and the events; with --png, also writes the dialog's picture.
//
//   xjdialog MODULE TEMPLATE [--script S.json] [--dpi N] [--png FILE]
//
// MODULE is a host path; the module is loaded as a data file, so none of its code runs. Exit 0;
// 1 when the template cannot be opened, the script fails or the picture cannot be written; 2 for
// bad arguments or a bad script file.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/common/script_report.h"
#include "platform.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"

namespace {

struct Options {
  std::string module;
  int templateId = 0;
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

int Usage() {
  std::fputs("usage: xjdialog MODULE TEMPLATE [--script S.json] [--dpi N] [--png FILE]\n", stderr);
  return 2;
}

bool ParseNumber(const char* text, int& out) {
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || value <= 0 || value > 0xFFFF) return false;
  out = static_cast<int>(value);
  return true;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--script" && i + 1 < argc) {
      options.script = argv[++i];
    } else if (argument == "--png" && i + 1 < argc) {
      options.png = argv[++i];
    } else if (argument == "--dpi" && i + 1 < argc) {
      if (!ParseNumber(argv[++i], options.dpi)) return false;
    } else if (!argument.empty() && argument[0] != '-') {
      positional.push_back(argument);
    } else {
      return false;
    }
  }
  if (positional.size() != 2 || !ParseNumber(positional[1].c_str(), options.templateId))
    return false;
  options.module = positional[0];
  return true;
}

// The platform path of a host file (the host's root is drive Z:).
std::u16string PlatformPathOf(const std::string& hostPath) {
  std::string absolute = hostPath;
  if (absolute.empty() || absolute[0] != '/') {
    const char* cwd = std::getenv("PWD");
    absolute = std::string(cwd != nullptr ? cwd : ".") + "/" + hostPath;
  }
  std::u16string path = u"Z:";
  for (const char c : absolute)
    path += c == '/' ? u'\\' : static_cast<char16_t>(static_cast<unsigned char>(c));
  return path;
}

bool ReadScript(const std::string& path, xjsim::ui::ParsedScript& parsed) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "xjdialog: cannot read %s\n", path.c_str());
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  parsed = xjsim::ui::ParseScriptJson(text.str());
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "xjdialog: %s: %s\n", path.c_str(), parsed.error.c_str());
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

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) return Usage();
  xjsim::ui::ParsedScript script;
  if (!options.script.empty() && !ReadScript(options.script, script)) return 2;
  const int dpi = options.dpi != 0 ? options.dpi : script.dpi.value_or(0);
  if (dpi != 0 && !xjsim::ui::SetScreenDpi(dpi)) {
    std::fprintf(stderr, "xjdialog: %d dpi is no screen resolution the stand-in takes\n", dpi);
    return 2;
  }
  const HMODULE module =
      LoadLibraryExW(PlatformPathOf(options.module).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (module == nullptr) {
    std::fprintf(stderr, "xjdialog: cannot load %s (%s)\n", options.module.c_str(),
                 ErrorCodeName(GetLastError()));
    return 1;
  }
  const HWND dialog =
      CreateDialogParamW(module, MAKEINTRESOURCEW(options.templateId), nullptr, RecordingProc, 0);
  if (dialog == nullptr) {
    std::fprintf(stderr, "xjdialog: %s has no dialog template %d (%s)\n", options.module.c_str(),
                 options.templateId, ErrorCodeName(GetLastError()));
    FreeLibrary(module);
    return 1;
  }
  ShowWindow(dialog, SW_SHOW);
  xjsim::ui::Run(script.script);
  const bool scriptRan = xjhost::ReportScript("xjdialog", "the dialog");
  bool pictureWritten = true;
  if (!options.png.empty()) pictureWritten = WritePicture(dialog, options.png);
  if (IsWindow(dialog)) std::fputs(xjsim::ui::Dump(dialog).c_str(), stdout);
  PrintSection("messages:", received);
  PrintSection("events:", xjsim::ui::Events());
  if (IsWindow(dialog)) DestroyWindow(dialog);
  FreeLibrary(module);
  return scriptRan && pictureWritten ? 0 : 1;
}
