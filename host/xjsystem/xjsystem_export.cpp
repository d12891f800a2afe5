// export-settings: writes a printer's settings into a settings XML file as the service page of the
// device sheet does: the sheet's blocks built as the sheet builds them when it opens, the string
// table of the installed user-interface plug-in for the overwrite question, then the export.
#include <iostream>

#include "host/common/host_paths.h"
#include "host/xjsystem/xjsystem.h"
#include "platform/sim_files.h"
#include "settings/library/driver_files.h"
#include "settings/library/version_info.h"
#include "ui/settings_files/settings_export.h"
#include "ui/state/state_blocks.h"

namespace xjsystem {
namespace {

std::u16string Wide(const std::string& text) { return xjsim::ToUtf16(text); }

// The installed plug-in's file of the printer's driver as a resource module; null when missing.
HMODULE LoadPluginStrings(HANDLE printer) {
  WCHAR path[MAX_PATH] = {};
  if (!GetDriverPath(printer, path, FALSE, FALSE, TRUE, FALSE) ||
      FAILED(StringCchCatW(path, MAX_PATH, u"\\")) ||
      FAILED(StringCchCatW(path, MAX_PATH, kPluginFileName))) {
    return nullptr;
  }
  return LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

// The device sheet's blocks of an open printer, freed with it.
class DeviceSheet {
 public:
  DeviceSheet(HANDLE printer, std::u16string& name) : name_(name) {
    strings_ = LoadPluginStrings(printer);
    cuip_.cbSize = sizeof cuip_;
    cuip_.hPrinter = printer;
    cuip_.pPrinterName = name_.data();
    cuip_.hModule = strings_;
    cuip_.hOEMHeap = GetProcessHeap();
    ps_.cbSize = sizeof ps_;
    ps_.hPrinter = printer;
    ps_.pPrinterName = name_.data();
    ps_.hModule = strings_;
    ps_.hOEMHeap = GetProcessHeap();
    info_.cbSize = sizeof info_;
    printerUi_ = InitPrinterUI(printer, GetProcessHeap(), name_.c_str());
    cuip_.pOEMUserData = printerUi_;
    deviceOptions_ = InitDeviceOptionsUI(&info_, &ps_, &cuip_, nullptr);
  }
  ~DeviceSheet() {
    if (deviceOptions_ != nullptr) HeapFree(GetProcessHeap(), 0, deviceOptions_);
    if (printerUi_ != nullptr) HeapFree(GetProcessHeap(), 0, printerUi_);
    if (strings_ != nullptr) FreeLibrary(strings_);
  }
  DeviceSheet(const DeviceSheet&) = delete;
  DeviceSheet& operator=(const DeviceSheet&) = delete;

  // Null when the sheet could not be set up (as the sheet would not open).
  PDEVICE_OPTIONS_UI block() const { return printerUi_ != nullptr ? deviceOptions_ : nullptr; }

 private:
  std::u16string& name_;
  HMODULE strings_ = nullptr;
  OEMCUIPPARAM cuip_{};
  OEMUIPSPARAM ps_{};
  PROPSHEETUI_INFO info_{};
  PPRINTER_UI printerUi_ = nullptr;
  PDEVICE_OPTIONS_UI deviceOptions_ = nullptr;
};

// Why nothing was written to file: a folder, pipe or device there, the value that the 8-bit file
// cannot carry, else the usual causes.
std::string Reason(const SettingsExportRefusal& refusal, const std::string& file) {
  if (refusal.targetNotAFile) {
    const std::string kind = xjsim::NonRegularKindOf(file);
    return ": it is " + (kind.empty() ? "no regular file" : kind + ", not a regular file");
  }
  if (refusal.item[0] == 0) return " (no stored settings, or the file cannot be written)";
  return ": " + xjsim::ToUtf8(refusal.item) + " \"" + xjsim::ToUtf8(refusal.value) +
         "\" holds a character above 255, which the settings file cannot carry";
}

}  // namespace

int ExportSettingsCommand(const Arguments& args) {
  const std::string& printer = args.positional[0];
  const std::string& file = args.positional[1];
  // An empty name would stand for the working folder.
  if (file.empty())
    return Complain("export-settings: FILE is empty; name the settings file to write", kUsage);
  std::u16string name = Wide(printer);
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(name.data(), &handle, &defaults))
    return DoneOnPrinter(GetLastError(), printer, "printer \"" + printer + "\"");
  int code = kOk;
  {
    DeviceSheet sheet(handle, name);
    const std::u16string path = xjhost::PlatformPathOfHostFile(file);
    if (sheet.block() == nullptr) {
      code = Complain("export-settings: the device settings of " + printer + " cannot be read");
    } else {
      SettingsExportRefusal refusal;
      switch (ExportSettingsFile(nullptr, sheet.block(), path.c_str(), refusal)) {
        case kSettingsExportWritten:
          std::cout << "exported the settings of " << printer << " to " << file << "\n";
          break;
        case kSettingsExportDeclined:
          code = Complain("export-settings: " + file + " exists and was kept");
          break;
        default:
          code = Complain("export-settings: the settings of " + printer + " were not written to " +
                          file + Reason(refusal, file));
          break;
      }
    }
  }
  ClosePrinter(handle);
  return code;
}

}  // namespace xjsystem
