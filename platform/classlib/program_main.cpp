// The program entry of class-library programs: the command line after the program name goes to
// the application object, whose InitInstance runs the program. A module that is no program does
// not link this file.
#include <string>
#include <vector>

#include "classlib_internal.h"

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

// The loop of a program that goes on after InitInstance: until WM_QUIT or its main window is gone.
int RunMessageLoop(CWinApp& app) {
  MSG msg{};
  while (app.m_pMainWnd != nullptr && IsWindow(app.m_pMainWnd->m_hWnd)) {
    if (!GetMessageW(&msg, nullptr, 0, 0)) return static_cast<int>(msg.wParam);
    if (IsDialogMessageW(app.m_pMainWnd->m_hWnd, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CWinApp* app = AfxGetApp();
  if (app == nullptr) return 1;
  std::u16string commandLine = CommandLine(argc, argv);
  app->m_lpCmdLine = commandLine.data();
  if (!app->InitInstance()) return 0;
  return RunMessageLoop(*app);
}
