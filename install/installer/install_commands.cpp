// The command lines of the installation flow and the checks on what goes into them.
#include "install/installer/install_commands.h"

#include <initializer_list>

namespace {

constexpr WCHAR kQuote = u'"';
constexpr int kMaxPrinterName = 31;
constexpr WCHAR kForbiddenInPrinterName[] = u"\\,!@\"";
constexpr WCHAR kPrintUiEntry[] = u"rundll32.exe printui.dll,PrintUIEntry ";

// A piece of a command line: its text, and whether it goes between double quotes (a name,
// model, port or folder that the user or the package chose).
struct Piece {
  LPCWSTR text;
  bool quoted;
};

bool HoldsQuote(LPCWSTR text) { return CString(text).Find(kQuote) >= 0; }

// The pieces one after the other into the line; false (the line emptied) when a quoted piece
// holds a double quote or the whole line would not fit with its terminator.
bool BuildLine(std::initializer_list<Piece> pieces, CommandLine& line) {
  line[0] = 0;
  CString text;
  for (const Piece& piece : pieces) {
    if (!piece.quoted) {
      text += piece.text;
      continue;
    }
    if (HoldsQuote(piece.text)) return false;
    text += kQuote;
    text += piece.text;
    text += kQuote;
  }
  if (text.GetLength() >= static_cast<int>(kCommandLineSize)) return false;
  lstrcpynW(line, text, kCommandLineSize);
  return true;
}

}  // namespace

bool IsValidPrinterName(LPCWSTR name) {
  const CString text(name);
  if (text.IsEmpty() || text.GetLength() > kMaxPrinterName) return false;
  for (const WCHAR* forbidden = kForbiddenInPrinterName; *forbidden != 0; ++forbidden) {
    if (text.Find(*forbidden) >= 0) return false;
  }
  return true;
}

CString PortNameOfEntry(const CString& entry) {
  const int bracket = entry.Find(u'(');
  if (bracket < 0) return entry;
  int end = bracket;
  while (end > 0 && entry[end - 1] == u' ') --end;
  return entry.Left(end);
}

CString PackageRootOf(const CString& packageFolder) {
  const int cut = packageFolder.Find(u"\\WinDRV");
  return cut < 0 ? packageFolder : packageFolder.Left(cut);
}

bool BuildInstallCommand(LPCWSTR infPath, LPCWSTR model, LPCWSTR printer, LPCWSTR port, bool share,
                         CommandLine& line) {
  return BuildLine({{kPrintUiEntry, false},
                    {u"/if /f ", false},
                    {infPath, true},
                    {u" /m ", false},
                    {model, true},
                    {u" /b ", false},
                    {printer, true},
                    {u" /r ", false},
                    {port, true},
                    {share ? u" /Z" : u" /z", false}},
                   line);
}

bool BuildSetDefaultCommand(LPCWSTR printer, CommandLine& line) {
  return BuildLine({{kPrintUiEntry, false}, {u"/y /n", false}, {printer, true}}, line);
}

bool BuildFontSetupCommand(LPCWSTR folder, CommandLine& line) {
  const CString library = CString(folder) + u"\\" + kFontLibraryFile;
  return BuildLine(
      {{u"rundll32.exe ", false}, {library, true}, {u",VendorSetup Testprinter", false}}, line);
}

bool BuildPrintServerCommand(CommandLine& line) {
  return BuildLine({{kPrintUiEntry, false}, {u"/s /t ", false}, {u"2", true}}, line);
}

// The system's printer interface deletes the local printer (two blanks between the switches).
bool BuildRemovalCommand(LPCWSTR printer, CommandLine& line) {
  return BuildLine({{kPrintUiEntry, false}, {u"/dl ", false}, {u" /n ", false}, {printer, true}},
                   line);
}

BOOL StartCommand(CommandLine& line, PROCESS_INFORMATION& process) {
  WCHAR system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return FALSE;
  const CString program = CString(system) + u"\\rundll32.exe";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  return CreateProcessW(program, line, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                        nullptr, &startup, &process);
}

void DispatchWaitingMessages() {
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool DispatchAndWait(HANDLE process) {
  // Each wait for a process dispatches the waiting messages, then waits this long for it.
  constexpr DWORD kWaitSliceMs = 50;
  DispatchWaitingMessages();
  return WaitForSingleObject(process, kWaitSliceMs) == WAIT_OBJECT_0;
}

void CloseProcessHandles(PROCESS_INFORMATION& process) {
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}
