// The program entry of class-library programs: the command line after the program name goes to
// the application object, whose InitInstance runs the program. A module that is no program does
// not link this file.
//
// A program runs headless under a user's script, which the environment names:
//   XJ_UI_SCRIPT  a JSON script file (the form of xjsim::ui::ParseScriptJson), queued before
//                 InitInstance; without one the program does not start (exit code 2), and one
//                 that cannot be read (a pipe or a device is refused at once) or parsed ends it
//                 with exit code 2 and a message on stderr.
//   XJ_UI_OUT     a folder (made when missing) that receives each dialog the program shows,
//                 when it is first shown, as NN-<template id>.txt (the dump) and
//                 NN-<template id>.png (NN from 01), and at the end events.txt, the event log.
//   XJ_CLOCK      fixes the clock, as for every program of the stand-in.
//   XJ_CURRENT_DIR  the folder the program starts in, as for every process of the stand-in.
// Without a simulated system the program does not start (exit code 1). The exit code is the
// application's ExitInstance; script errors, steps left unrun and message boxes that the script
// did not answer (the run stopped there) go to stderr and make it 1. A program that ends with
// another code than 0 also shows on stderr the error boxes that were answered, which say why,
// and a line when it ran in the start folder that nobody chose. "--help" alone prints the usage
// and the program's own string XJ_IDS_PROGRAM_USAGE when it has one.
//
// Once the script and the system are there, the entry does what the system does when it starts a
// program: a program whose manifest requests administrator rights does not run for a user without
// them (nor for a user whose token cannot be read); one line on stderr names the error, and the
// exit code is 2.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classlib_internal.h"
#include "platform/sim_modules.h"
#include "platform/sim_processes.h"
#include "platform/sim_spooler.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"

namespace {

// The argument as the platform's command line writes it: quoted when it holds a blank or is
// empty.
std::u16string CommandLineArgument(const char* argument) {
  int length = MultiByteToWideChar(CP_UTF8, 0, argument, -1, nullptr, 0);
  std::u16string text(length > 0 ? static_cast<size_t>(length) : 1, u'\0');
  MultiByteToWideChar(CP_UTF8, 0, argument, -1, text.data(), length);
  text.pop_back();  // the null
  if (text.empty() || text.find_first_of(u" \t") != std::u16string::npos)
    return u"\"" + text + u"\"";
  return text;
}

std::u16string CommandLine(int argc, char** argv) {
  std::u16string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += u' ';
    line += CommandLineArgument(argv[i]);
  }
  return line;
}

// The loop of a program that goes on after InitInstance: until WM_QUIT, which it keeps for
// ExitInstance, or until its main window is gone.
void RunMessageLoop(CWinApp& app) {
  MSG msg{};
  while (app.m_pMainWnd != nullptr && IsWindow(app.m_pMainWnd->m_hWnd)) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) {
      app.m_msgCur = msg;
      return;
    }
    if (IsDialogMessageW(app.m_pMainWnd->m_hWnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The program's name for its messages: the last part of argv[0].
std::string ProgramName(const char* argv0) {
  const std::string path = argv0 != nullptr ? argv0 : "program";
  return path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
}

bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

// Queues the steps of the script file; false with the reason when it cannot be read or parsed.
bool StartScript(const std::string& path, std::string& error) {
  const xjsim::ui::ParsedScript parsed = xjsim::ui::ReadScriptFile(path);
  if (!parsed.error.empty()) {
    error = parsed.error;
    return false;
  }
  xjsim::ui::Start(parsed.script);
  return true;
}

// Writes each dialog into the folder when it is first shown, numbered from 01.
void KeepShownDialogs(const std::string& folder, const std::string& program) {
  // The hook is copied for each call, so the count lives outside it.
  auto count = std::make_shared<int>(0);
  xjsim::ui::OnDialogFirstShown([folder, program, count](HWND dialog) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d-", ++*count);
    const std::string stem =
        folder + "/" + number + std::to_string(xjsim::ui::TemplateIdOf(dialog));
    if (!WriteTextFile(stem + ".txt", xjsim::ui::Dump(dialog)))
      std::fprintf(stderr, "%s: %s.txt cannot be written\n", program.c_str(), stem.c_str());
    const std::string failed = xjsim::ui::WritePng(dialog, stem + ".png");
    if (!failed.empty())
      std::fprintf(stderr, "%s: %s.png: %s\n", program.c_str(), stem.c_str(), failed.c_str());
  });
}

std::string EventsText() {
  std::string text;
  for (const std::string& line : xjsim::ui::Events()) text += line + "\n";
  return text;
}

// "step 4", "steps 4 to 9" for a run of numbers, else "steps 2, 5, 6".
std::string StepNumbers(const std::vector<size_t>& steps) {
  if (steps.size() == 1) return "step " + std::to_string(steps[0]);
  if (steps.back() - steps.front() + 1 == steps.size())
    return "steps " + std::to_string(steps.front()) + " to " + std::to_string(steps.back());
  std::string text = "steps ";
  for (size_t i = 0; i < steps.size(); ++i) text += (i == 0 ? "" : ", ") + std::to_string(steps[i]);
  return text;
}

// Writes the script's errors and, in one line, the steps left unrun to stderr; true when there
// were none.
bool ReportScript(const std::string& program) {
  const std::vector<std::string> errors = xjsim::ui::ScriptErrors();
  for (const std::string& error : errors)
    std::fprintf(stderr, "%s: script error: %s\n", program.c_str(), error.c_str());
  const std::vector<size_t> unrun = xjsim::ui::UnrunStepNumbers();
  if (!unrun.empty()) {
    std::fprintf(stderr, "%s: %s of the script %s not run\n", program.c_str(),
                 StepNumbers(unrun).c_str(), unrun.size() == 1 ? "was" : "were");
  }
  return errors.empty() && unrun.empty();
}

// A run that failed in the folder that nobody chose for it: one line that says where it ran.
void ReportDefaultStartFolder(const std::string& program) {
  if (!xjsim::processes::StartsInDefaultFolder()) return;
  std::fprintf(stderr,
               "%s: it ran in %s, as XJ_CURRENT_DIR names no folder to start in (see %s "
               "--help)\n",
               program.c_str(), xjsim::ToUtf8(xjsim::processes::kDefaultStartFolder).c_str(),
               program.c_str());
}

std::string CurrentUser() {
  WCHAR name[257] = {};
  DWORD size = 257;
  return GetUserNameW(name, &size) ? xjsim::ToUtf8(name) : "?";
}

// Whether the system starts this program for the current user; when it does not, says why on
// stderr.
bool StartAllowed(const std::string& program) {
  const DWORD refused = xjsim::processes::CheckProgramStart(GetModuleHandleW(nullptr));
  if (refused == ERROR_SUCCESS) return true;
  std::string why =
      "the program requires administrator rights, which the user " + CurrentUser() + " lacks";
  if (refused != ERROR_ELEVATION_REQUIRED) {
    const std::string store = xjsim::StoreErrorText();
    why = "the user's token cannot be read" + (store.empty() ? "" : ": " + store);
  }
  std::fprintf(stderr, "%s: cannot start: error %u (%s): %s\n", program.c_str(),
               static_cast<unsigned>(refused), ErrorCodeName(refused), why.c_str());
  return false;
}

// Writes to stderr the text of each message box that the script did not answer (the run stopped
// at it) and, for a program that failed, of each error box that it answered, which says why.
// True when every box was answered.
bool ReportBoxes(const std::string& program, bool failed) {
  bool allAnswered = true;
  for (const xjsim::MessageBoxRecord& box : xjsim::RecordedMessageBoxes()) {
    const bool errorBox = (box.type & MB_ICONMASK) == MB_ICONERROR;
    if (box.answered && !(failed && errorBox)) continue;
    std::string text = xjsim::ToUtf8(box.text);
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    std::fprintf(stderr, "%s: message box \"%s\"%s: %s\n", program.c_str(),
                 xjsim::ToUtf8(box.caption).c_str(), box.answered ? " (answered)" : "",
                 text.c_str());
    allAnswered &= box.answered;
  }
  return allAnswered;
}

void PrintUsage(const std::string& program) {
  std::printf(
      "usage: %s [COMMAND LINE]\n"
      "Runs the program without a screen under a user's script; the command line goes to the\n"
      "program as its own.\n"
      "Environment:\n"
      "  XJ_UI_SCRIPT=FILE      the user's script (JSON): the steps the user takes (required)\n"
      "  XJ_UI_OUT=FOLDER       receives each dialog when it is first shown (NN-<template>.txt\n"
      "                         and .png) and, at the end, events.txt: what the program did\n"
      "  XJ_CURRENT_DIR=FOLDER  the folder the program starts in, its current directory, with\n"
      "                         its drive letter (\"D:\\XJ Driver\"); without it the folder it\n"
      "                         is run from when that lies in a drive of the simulated system,\n"
      "                         else %s\n"
      "  XJ_SYSTEM_DIR=DIR      the simulated system (made by: xjsystem create)\n"
      "  XJ_CLOCK=TIME          fixes the clock\n"
      "A run that succeeds prints nothing. Exit code 1 when there is no simulated system, a step\n"
      "fails or is left unrun, or a message box came that the script did not answer (its text\n"
      "goes to stderr); 2 when the script is missing or cannot be read, or the program asks for\n"
      "administrator rights that the user lacks; else the program's own, and a program that\n"
      "fails shows the error boxes it answered on stderr.\n",
      program.c_str(), xjsim::ToUtf8(xjsim::processes::kDefaultStartFolder).c_str());
  CString own;
  if (own.LoadString(XJ_IDS_PROGRAM_USAGE))
    std::printf("%s", xjsim::ToUtf8(static_cast<LPCWSTR>(own)).c_str());
}

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != 0 ? value : nullptr;
}

// What ends the program before it starts: "--help" prints the usage; without a user's script or
// a simulated system the program cannot run and changes nothing. The exit code, or nullopt.
std::optional<int> RefuseStart(int argc, char** argv, const std::string& program,
                               const char* script) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    PrintUsage(program);
    return 0;
  }
  if (script == nullptr) {
    std::fprintf(stderr, "%s: runs only under a user's script: XJ_UI_SCRIPT=FILE (see %s --help)\n",
                 program.c_str(), program.c_str());
    return 2;
  }
  if (!xjsim::SystemExists()) {
    std::fprintf(stderr, "%s: no simulated system in %s (run: xjsystem create)\n", program.c_str(),
                 xjsim::SystemDir().c_str());
    return 1;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  const std::string program = ProgramName(argc > 0 ? argv[0] : nullptr);
  const char* script = Environment("XJ_UI_SCRIPT");
  if (const std::optional<int> refused = RefuseStart(argc, argv, program, script)) return *refused;
  if (!StartAllowed(program)) return 2;
  const char* out = Environment("XJ_UI_OUT");
  std::string error;
  if (!StartScript(script, error)) {
    std::fprintf(stderr, "%s: %s\n", program.c_str(), error.c_str());
    return 2;
  }
  if (out != nullptr) {
    std::error_code made;
    std::filesystem::create_directories(out, made);
    if (made) {
      std::fprintf(stderr, "%s: the folder %s cannot be made: %s\n", program.c_str(), out,
                   made.message().c_str());
      return 2;
    }
    KeepShownDialogs(out, program);
  }
  std::u16string commandLine = CommandLine(argc, argv);
  app->m_lpCmdLine = commandLine.data();
  if (app->InitInstance()) RunMessageLoop(*app);
  const int code = app->ExitInstance();
  xjsim::ui::OnDialogFirstShown(nullptr);
  if (out != nullptr && !WriteTextFile(std::string(out) + "/events.txt", EventsText()))
    std::fprintf(stderr, "%s: %s/events.txt cannot be written\n", program.c_str(), out);
  const bool boxesAnswered = ReportBoxes(program, code != 0);
  const int exitCode = ReportScript(program) && boxesAnswered ? code : 1;
  if (exitCode != 0) ReportDefaultStartFolder(program);
  return exitCode;
}
