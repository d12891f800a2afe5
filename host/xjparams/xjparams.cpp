// xjparams: asks the parameter-export library for a printer's parameters as the label-design
// application does: the library xjdrvparam32 among the files of the printer's driver, a first call
// with a null buffer for the size, a buffer of that size, a second call. Prints the answer as the
// library gives it (ANSI text; the command string's framing characters as they are).
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "host/common/system_error.h"
#include "platform.h"
#include "platform/sim_modules.h"
#include "platform/simulation.h"

namespace {

// Exit codes: an answer or error comment was printed; the library gave nothing or could not be
// called; the command line is wrong.
constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr char16_t kLibraryFile[] = u"xjdrvparam32.dll";

using ExportFunction = INT (*)(LPCWSTR, LPSTR, DWORD*, DWORD, INT);

struct Options {
  bool xml = false;
  bool comments = false;
  DWORD mask = 0;
  std::u16string printer;
};

int Usage(std::ostream& out, int code) {
  out << "usage: xjparams [--xml] [--mask N] [--comments] PRINTER\n"
         "  --xml        the XML parameter document instead of the command string\n"
         "  --mask N     leave out the parameters of the set bits of N (decimal or 0x...)\n"
         "  --comments   a comment line behind each command\n";
  return code;
}

void Complain(const std::string& message) { std::cerr << "xjparams: " << message << "\n"; }

// "31", "0x1f": a 32-bit number; false for anything else.
bool ParseMask(const std::string& text, DWORD& mask) {
  if (text.empty() || text[0] == '-') return false;
  try {
    size_t used = 0;
    const unsigned long long number = std::stoull(text, &used, 0);
    if (used != text.size() || number > 0xFFFFFFFFull) return false;
    mask = static_cast<DWORD>(number);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool ParseOptions(const std::vector<std::string>& words, Options& options) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (word == "--xml") {
      options.xml = true;
    } else if (word == "--comments") {
      options.comments = true;
    } else if (word == "--mask") {
      if (i + 1 >= words.size() || !ParseMask(words[i + 1], options.mask)) {
        Complain("--mask needs a 32-bit number");
        return false;
      }
      ++i;
    } else if (word.size() > 1 && word[0] == '-') {
      Complain("unknown option " + word);
      return false;
    } else if (!options.printer.empty()) {
      Complain("one printer at a time");
      return false;
    } else {
      options.printer = xjsim::ToUtf16(word);
    }
  }
  if (options.printer.empty()) Complain("no printer given");
  return !options.printer.empty();
}

bool EndsWithNoCase(const std::u16string& text, std::u16string_view tail) {
  return text.size() >= tail.size() &&
         lstrcmpiW(text.c_str() + text.size() - tail.size(), std::u16string(tail).c_str()) == 0;
}

// The library's platform path among the files of the printer's driver.
bool FindLibrary(const std::u16string& printer, std::u16string& path) {
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, &defaults)) {
    Complain(xjhost::PrinterOpenError(xjsim::ToUtf8(printer), GetLastError()));
    return false;
  }
  DWORD needed = 0;
  GetXJInstallW(handle, nullptr, 3, nullptr, 0, &needed);
  std::vector<BYTE> buffer(needed);
  const bool read =
      needed != 0 && GetXJInstallW(handle, nullptr, 3, buffer.data(), needed, &needed);
  ClosePrinter(handle);
  if (!read) {
    Complain("the driver of printer \"" + xjsim::ToUtf8(printer) + "\" cannot be read");
    return false;
  }
  const auto* info = reinterpret_cast<const DRIVER_INFO_3W*>(buffer.data());
  for (LPCWSTR file = info->pDependentFiles; file != nullptr && *file != 0;
       file += lstrlenW(file) + 1) {
    if (EndsWithNoCase(file, kLibraryFile)) {
      path = file;
      return true;
    }
  }
  Complain("the driver of printer \"" + xjsim::ToUtf8(printer) + "\" has no " +
           xjsim::ToUtf8(kLibraryFile) + " among its files");
  return false;
}

// Probe, allocate, fetch; prints the answer. The export's result decides the exit code.
int Ask(ExportFunction function, const Options& options) {
  const INT comments = options.comments ? 1 : 0;
  DWORD size = 0;
  INT result = function(options.printer.c_str(), nullptr, &size, options.mask, comments);
  if (size == 0) {
    Complain("no answer (result " + std::to_string(result) + ")");
    return kFailed;
  }
  std::vector<char> answer(size, '\0');
  DWORD fetched = size;
  result = function(options.printer.c_str(), answer.data(), &fetched, options.mask, comments);
  const std::string text(answer.data());
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (text.empty() || text.back() != '\n') std::fputc('\n', stdout);
  return result == 1 ? kOk : kFailed;
}

int Run(const std::vector<std::string>& words) {
  if (words.size() == 1 && (words[0] == "--help" || words[0] == "-h")) return Usage(std::cout, kOk);
  Options options;
  if (!ParseOptions(words, options)) return Usage(std::cerr, kUsage);
  if (!xjsim::SystemExists()) {
    Complain("no simulated system in " + xjsim::SystemDir() + " (run: xjsystem create)");
    return kFailed;
  }
  std::u16string path;
  if (!FindLibrary(options.printer, path)) return kFailed;
  const HMODULE module = LoadLibraryW(path.c_str());
  if (module == nullptr) {
    Complain("LoadLibraryW(\"" + xjsim::ToUtf8(path) +
             "\") failed: " + xjsim::ModuleLoadErrorText());
    return kFailed;
  }
  const char* name = options.xml ? "GetDeviceXMLParamString" : "GetDeviceParamString";
  const auto function =
      reinterpret_cast<ExportFunction>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
  const int code = function != nullptr ? Ask(function, options) : kFailed;
  if (function == nullptr) Complain(std::string("the library has no export ") + name);
  FreeLibrary(module);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& failure) {
    Complain(xjhost::UnexpectedFailureText(failure));
    return kFailed;
  }
}
