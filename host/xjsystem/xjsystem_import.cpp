// import-settings: imports a settings file into a printer as the service page of its printer
// properties does, so that an export and an import can be run by hand.
#include <iostream>
#include <string>

#include "host/common/host_paths.h"
#include "host/xjsystem/xjsystem.h"
#include "platform.h"
#include "settings/library/resource_strings.h"
#include "settings/xml/xml_document_cache.h"
#include "ui/settings_files/settings_import.h"
#include "ui/state/state_blocks.h"

namespace xjsystem {
namespace {

// The service page's import with the device sheet's parameter block: its printer sheet's block
// gives the language of the tray and form names, the plug-in's string table their texts.
SettingsFileImport Import(HANDLE handle, const std::u16string& printer,
                          const std::u16string& path) {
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
  const SettingsFileImport result =
      ImportSettingsFile(handle, printer.c_str(), path.c_str(), &param);
  if (strings != nullptr) FreeLibrary(strings);
  return result;
}

}  // namespace

int ImportSettingsCommand(const Arguments& args) {
  const std::string& file = args.positional[1];
  // An empty name would stand for the working folder.
  if (file.empty())
    return Complain("import-settings: FILE is empty; name the settings file to read", kUsage);
  const std::u16string printer = xjsim::ToUtf16(args.positional[0]);
  HANDLE handle = nullptr;
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(printer.c_str()), &handle, &defaults))
    return DoneOnPrinter(GetLastError(), args.positional[0],
                         "printer \"" + args.positional[0] + "\"");
  const SettingsFileImport result = Import(handle, printer, xjhost::PlatformPathOfHostFile(file));
  ClosePrinter(handle);
  switch (result) {
    case SettingsFileImport::Imported:
      std::cout << "imported " << file << " into printer " << args.positional[0] << "\n";
      return kOk;
    case SettingsFileImport::CannotOpen:
      return Complain("import settings: cannot open " + file);
    case SettingsFileImport::TooLarge:
      return Complain("import settings: " + file + " is larger than a settings file can be (" +
                      std::to_string(kMaxSettingsFileBytes) + " bytes); nothing was changed");
    case SettingsFileImport::NotASettingsFile:
      return Complain("import settings: " + file +
                      " is not a settings file (no XSDKVRConfig root with a Printer group); "
                      "nothing was changed");
    case SettingsFileImport::NothingStored:
      break;
  }
  return Complain("import settings: nothing could be stored");
}

}  // namespace xjsystem
