// rundll32.exe: runs "<module>,<entry> <arguments>", printui.dll's PrintUIEntry of the simulated
// system or an entry of a module file, which it calls as the platform's rundll32 does.
#include <string>

#include "internal/unicode.h"
#include "platform/dialogs.h"
#include "platform/modules.h"
#include "platform/text.h"
#include "processes/processes_internal.h"
#include "system/windows_folders.h"
#include "windows/windows_internal.h"

namespace xj::proc {
namespace {

// An entry that rundll32 calls: owner window, the module's instance, the arguments' narrow text
// and how to show a window.
using RundllEntry = void (*)(HWND hwnd, HINSTANCE hinst, LPSTR lpszCmdLine, int nCmdShow);

constexpr char16_t kPrinterUiModule[] = u"printui.dll";
constexpr char16_t kPrinterUiEntry[] = u"PrintUIEntry";

struct EntryCall {
  std::u16string module;
  std::u16string entry;
  std::u16string arguments;
};

// "<module>,<entry> <arguments>", the module's name in quotes when it holds blanks.
EntryCall SplitEntryCall(std::u16string_view text) {
  EntryCall call;
  size_t comma = 0;
  if (!text.empty() && text.front() == u'"') {
    const size_t close = text.find(u'"', 1);
    call.module = text.substr(1, close == std::u16string_view::npos ? close : close - 1);
    comma = close == std::u16string_view::npos ? close : text.find(u',', close);
  } else {
    comma = text.find(u',');
    call.module = text.substr(0, comma);
  }
  if (comma == std::u16string_view::npos) return call;
  const std::u16string_view tail = text.substr(comma + 1);
  const size_t blank = tail.find_first_of(u" \t");
  call.entry = tail.substr(0, blank);
  const size_t start = tail.find_first_not_of(u" \t", call.entry.size());
  if (start != std::u16string_view::npos) call.arguments = tail.substr(start);
  return call;
}

// printui.dll by its bare name or in the system folder.
bool IsPrinterUiModule(std::u16string_view module) {
  return EqualsNoCase(module, kPrinterUiModule) ||
         EqualsNoCase(module, std::u16string(kSystemFolder) + u"\\" + kPrinterUiModule);
}

DWORD Fail(const std::string& reason) {
  ui::RecordEvent("rundll32 failed: " + reason);
  return kExitFailure;
}

std::string NarrowText(const std::u16string& text) {
  const INT size = WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string narrow(size > 0 ? static_cast<size_t>(size) : 1, '\0');
  if (size > 0) {
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, narrow.data(), size, nullptr, nullptr);
  }
  return narrow;  // with its null, which the entry's LPSTR needs
}

// Loads the module, calls the entry with the arguments' narrow text and frees the module.
DWORD CallModuleEntry(const EntryCall& call) {
  const HMODULE module = LoadLibraryExW(call.module.c_str(), nullptr, 0);
  if (module == nullptr) {
    return Fail("cannot load " + Quoted(call.module) + " (error " + std::to_string(GetLastError()) +
                ")");
  }
  const std::string entryName = Utf16ToUtf8(call.entry);
  const FARPROC found = GetProcAddress(module, entryName.c_str());
  if (found == nullptr) {
    FreeLibrary(module);
    return Fail("no entry " + Quoted(call.entry) + " in " + Quoted(call.module));
  }
  std::string arguments = NarrowText(call.arguments);
  reinterpret_cast<RundllEntry>(reinterpret_cast<void (*)()>(found))(
      nullptr, module, arguments.data(), SW_SHOWNORMAL);
  FreeLibrary(module);
  return kExitSuccess;
}

}  // namespace

DWORD RunRundll32(std::u16string_view arguments) {
  const EntryCall call = SplitEntryCall(arguments);
  if (call.module.empty() || call.entry.empty()) {
    return Fail("no \"module,entry\" in " + Quoted(arguments));
  }
  if (!IsPrinterUiModule(call.module)) return CallModuleEntry(call);
  if (call.entry != kPrinterUiEntry) {
    return Fail("no entry " + Quoted(call.entry) + " in " + Quoted(call.module));
  }
  return RunPrintUIEntry(call.arguments);
}

}  // namespace xj::proc
