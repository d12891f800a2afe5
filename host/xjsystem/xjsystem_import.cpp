// import-settings: imports a settings file into a printer as the service page of its printer
// properties does, so that an export and an import can be run by hand.
#include <iostream>

#include "host/xjsystem/xjsystem.h"
#include "platform.h"
#include "settings/library/resource_strings.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/settings_xml.h"
#include "ui/settings_files/settings_import.h"
#include "ui/state/state_blocks.h"

namespace xjsystem {
namespace {

// The printer's stored private DEVMODE, or null; the caller frees it with HeapFree.
PBYTE StoredDevmode(LPCWSTR printer, HANDLE handle) {
  return GetRegistryBuffer_New(printer, kPrivateDevmode.name, handle, nullptr);
}

// The set-up steps and the import, each reading the file, as the service page runs them. The
// user's copy of the printer's settings goes only once the import stored the new ones.
int Import(HANDLE handle, const std::u16string& printer, const std::u16string& file) {
  LPCWSTR path = file.c_str();
  if (OpenSettingsXML(handle, 1, path) != XML_OK)
    return Complain("import settings: cannot open " + xjsim::ToUtf8(file));
  DWORD forceColor = SetupAdditionalSettings(handle, FALSE, FALSE);
  const DWORD deviceOptions = GetDeviceOptionsFlagsIntern(handle, nullptr);
  OpenSettingsXML(handle, 1, path);
  if (PBYTE devmode = StoredDevmode(printer.c_str(), handle); devmode != nullptr) {
    SetupPrinterParam(handle, deviceOptions, printer.c_str(),
                      reinterpret_cast<PXJ_DEVMODE>(devmode));
    HeapFree(GetProcessHeap(), 0, devmode);
  }
  OpenSettingsXML(handle, 1, path);
  SetupDeviceOptions(handle);
  OpenSettingsXML(handle, 1, path);

  // The device sheet's parameter block: its printer sheet's block gives the language of the
  // tray and form names, the plug-in's string table their texts.
  PRINTER_UI printerUi{};
  printerUi.dwSprachOffset = LanguageOffset(GetLanguage());
  const std::u16string plugin = UiPluginOf(xjsim::ToUtf8(printer));
  HMODULE strings =
      plugin.empty() ? nullptr : LoadLibraryExW(plugin.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  OEMCUIPPARAM param{};
  param.cbSize = sizeof(param);
  param.hPrinter = handle;
  param.hModule = strings;
  param.pOEMUserData = &printerUi;
  const BOOL imported =
      ImportPrivateDevmode(handle, path, &param, ImportSheet::Device, 1, &forceColor);
  if (strings != nullptr) FreeLibrary(strings);
  if (!imported) return Complain("import settings: nothing could be stored");
  HCURegistryLoeschen(printer.c_str());
  return kOk;
}

}  // namespace

int ImportSettingsCommand(const Arguments& args) {
  const std::u16string printer = xjsim::ToUtf16(args.positional[0]);
  const std::u16string file = xjsim::ToUtf16(args.positional[1]);
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, &defaults))
    return Fail(GetLastError(), "printer \"" + args.positional[0] + "\"");
  const int code = Import(handle, printer, file);
  ClosePrinter(handle);
  if (code == kOk) {
    std::cout << "imported " << args.positional[1] << " into printer " << args.positional[0]
              << "\n";
  }
  return code;
}

}  // namespace xjsystem
