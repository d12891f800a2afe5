// The command lines of the installation flow and the checks on what goes into them.
#include "install/installer/install_commands.h"

#include <initializer_list>

namespace {

constexpr WCHAR kQuote = u'"';
constexpr int kMaxPrinterName = 31;
constexpr WCHAR kForbiddenInPrinterName[] = u"\\,!@\"";
constexpr WCHAR kPrintUiEntry[] = u"rundll32.exe printui.dll,PrintUIEntry ";

struct CodePointRange {
  char32_t first;
  char32_t last;
};
// What a printer name may not begin or end with: Unicode's White_Space, and the format characters
// that show nothing (the visible prepended concatenation marks, such as U+0600, are kept).
constexpr CodePointRange kCutFromNameEnds[] = {
    {0x0009, 0x000D},   {0x0020, 0x0020},   {0x0085, 0x0085},   {0x00A0, 0x00A0},
    {0x00AD, 0x00AD},   {0x061C, 0x061C},   {0x1680, 0x1680},   {0x180E, 0x180E},
    {0x2000, 0x200F},   {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},
    {0x3000, 0x3000},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x13430, 0x1343F},
    {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
};

bool IsCutFromNameEnds(char32_t c) {
  for (const CodePointRange& range : kCutFromNameEnds) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

bool IsHighSurrogate(WCHAR c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(WCHAR c) { return c >= 0xDC00 && c <= 0xDFFF; }
char32_t CodePoint(WCHAR high, WCHAR low) {
  return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}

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

CString TrimmedPrinterName(const CString& name) {
  const int length = name.GetLength();
  int first = 0;
  while (first < length) {
    const bool pair =
        first + 1 < length && IsHighSurrogate(name[first]) && IsLowSurrogate(name[first + 1]);
    if (!IsCutFromNameEnds(pair ? CodePoint(name[first], name[first + 1]) : name[first])) break;
    first += pair ? 2 : 1;
  }
  int end = length;
  while (end > first) {
    const bool pair =
        end - 2 >= first && IsHighSurrogate(name[end - 2]) && IsLowSurrogate(name[end - 1]);
    if (!IsCutFromNameEnds(pair ? CodePoint(name[end - 2], name[end - 1]) : name[end - 1])) break;
    end -= pair ? 2 : 1;
  }
  return name.Mid(first, end - first);
}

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
