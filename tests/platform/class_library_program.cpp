// A program of the class library: its application object writes the command line it was given
// and whether it belongs to the program's module, then ends; with "/dialog" it first shows its
// install dialog and writes how it closed, with "/box" an error box and its answer.
#include <cstdio>
#include <string>

#include "class_library_ids.h"
#include "platform/class_library.h"

namespace {

std::string Utf8(LPCWSTR text) {
  char buffer[1024] = {};
  WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof(buffer), nullptr, nullptr);
  return buffer;
}

class RecordingApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    std::string line =
        "cmd=[" + Utf8(m_lpCmdLine) + "] app=" + (AfxGetApp() == this ? "this" : "other") +
        " module=" + (AfxGetInstanceHandle() == GetModuleHandleW(nullptr) ? "program" : "other") +
        "\n";
    std::fputs(line.c_str(), stdout);
    if (std::string(Utf8(m_lpCmdLine)).find("/dialog") != std::string::npos) {
      CDialog dialog(IDD_INSTALL);
      std::printf("dialog=%d\n", static_cast<int>(dialog.DoModal()));
    }
    if (std::string(Utf8(m_lpCmdLine)).find("/box") != std::string::npos) {
      const int answer = MessageBoxW(nullptr, u"Nothing was installed.\r\nTry again.", u"Install",
                                     MB_OKCANCEL | MB_ICONERROR);
      std::printf("box=%d\n", answer);
    }
    return FALSE;
  }
};

RecordingApp theApp;

}  // namespace
