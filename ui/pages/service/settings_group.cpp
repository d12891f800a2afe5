// The settings group of the service page: the reset to the model's settings, and the export and
// import of all of the printer's settings as a settings XML file. The reset and the import end the
// sheet: its pages hold the old settings, so the user reopens the properties on the new ones.
#include <string>

#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/records/printer_param.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/settings_xml.h"
#include "ui/pages/file_dialogs.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/service/service_groups.h"
#include "ui/pages/service/service_page_groups.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/settings_files/settings_export.h"
#include "ui/settings_files/settings_import.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr int kResetLabel = kRowLabelFirstId;
constexpr int kSettingsLabel = kRowLabelFirstId + 1;
// The longest the reset question's name of the model's settings, and the question itself, get.
constexpr size_t kSettingsNameChars = 20;
constexpr size_t kResetQuestionChars = 200;
constexpr size_t kDeviceQuestionChars = 260;

constexpr WCHAR kSettingsFileFilter[] = u"Driver setting (*.xml)\0*.xml\0All (*.*)\0*.*\0";
constexpr WCHAR kXmlEnding[] = u".xml";
constexpr WCHAR kXmlExtensionName[] = u"xml";
// The device name that an exported settings file records in its "Printer" group.
constexpr WCHAR kPrinterGroup[] = u"Printer";
constexpr WCHAR kDeviceNameItem[] = u"<DeviceName>";

std::u16string Text(const PRINTER_UI& block, UINT id) {
  return GetResourceString(ghInstance, block.dwSprachOffset + id);
}

// Tells the user that the sheet closes, deletes the user's copy of the settings once more and
// presses the sheet's Cancel, so that none of its pages stores the settings it still holds.
void CloseSheet(HWND hDlg, const DeviceRecords& records, UINT captionId) {
  const std::u16string caption = Text(*records.block, captionId);
  MessageBoxW(hDlg, Text(*records.block, IDS_PROPERTIES_WILL_CLOSE).c_str(), caption.c_str(),
              MB_OK | MB_ICONINFORMATION);
  HCURegistryLoeschen(ServicePrinterName(records));
  SendMessageW(GetParent(hDlg), PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
}

bool AskResetQuestion(HWND hDlg, const PRINTER_UI& block) {
  WCHAR name[kSettingsNameChars] = {};
  lstrcpynW(name, GetResourceString(ghInstance, block.dwSprachOffset + IDS_DEFAULT_SETTINGS_NAME),
            static_cast<int>(kSettingsNameChars));
  WCHAR question[kResetQuestionChars] = {};
  StringCchPrintfW(question, kResetQuestionChars, Text(block, IDS_OVERWRITE_WITH_SETTINGS).c_str(),
                   name);
  return MessageBoxW(hDlg, question, Text(block, IDS_DEVICE_SETTINGS_CAPTION).c_str(),
                     MB_YESNO | MB_ICONWARNING) == IDYES;
}

// The printer parameters set up from the model with the stored private DEVMODE, when there is one.
void SetupPrinterParamFromStoredDevmode(HANDLE hPrinter, LPCWSTR printerName, DWORD deviceOptions) {
  PBYTE stored = GetRegistryBuffer_New(printerName, kPrivateDevmode.name, hPrinter, nullptr);
  if (stored == nullptr) return;
  SetupPrinterParam(hPrinter, deviceOptions, printerName, reinterpret_cast<PXJ_DEVMODE>(stored));
  HeapFree(GetProcessHeap(), 0, stored);
}

// The printer data's "Model"; empty when it cannot be read.
std::u16string PrinterModel(HANDLE hPrinter) {
  WCHAR model[kXmlValueChars] = {};
  xjset::ReadPrinterDataText(hPrinter, kModel.name, model, kXmlValueChars);
  return model;
}

// The open file's device against the printer's model: a file of another device is imported only
// when the user agrees. A file without a device, or a printer without a model, matches.
bool DeviceAccepted(HWND hDlg, const DeviceRecords& records) {
  WCHAR device[kXmlValueChars] = {};
  if (ReadXML(ServicePrinter(records), kPrinterGroup, kDeviceNameItem, nullptr, device, FALSE) !=
          XML_OK ||
      device[0] == 0)
    return true;
  const std::u16string model = PrinterModel(ServicePrinter(records));
  if (model.empty() || model.find(device) != std::u16string::npos) return true;
  WCHAR question[kDeviceQuestionChars] = {};
  StringCchPrintfW(question, kDeviceQuestionChars,
                   Text(*records.block, IDS_OTHER_PRINTER_QUESTION).c_str(), device, model.c_str());
  return MessageBoxW(hDlg, question, Text(*records.block, IDS_IMPORT_SETTINGS_CAPTION).c_str(),
                     MB_YESNO | MB_ICONQUESTION) != IDNO;
}

std::u16string DriverFolder(HANDLE hPrinter, BOOL withDriverName) {
  WCHAR folder[MAX_PATH] = {};
  GetMyDocDriverDirectoryEx(hPrinter, folder, withDriverName, FALSE);
  return folder;
}

// The dialog of the export or the import, opening in the user's folder of the driver.
bool AskForSettingsFile(HWND hDlg, HANDLE hPrinter, WCHAR (&path)[MAX_PATH], DWORD flags,
                        bool save) {
  const std::u16string folder = DriverFolder(hPrinter, FALSE);
  FileDialogRequest request;
  request.folder = folder.empty() ? nullptr : folder.c_str();
  request.filter = kSettingsFileFilter;
  request.extension = kXmlExtensionName;
  request.flags = flags;
  request.save = save;
  return AskForFileName(hDlg, path, request);
}

}  // namespace

void Einstellungen_Aktivieren(HWND hDlg, const DeviceRecords& records) {
  const PRINTER_UI& block = *records.block;
  ShowServiceGroup(hDlg, kServiceSettingsGroup);
  SetLabelText(hDlg, IDC_READ_SETTINGS, block.dwSprachOffset, IDS_LOAD_DEFAULTS);
  SetLabelText(hDlg, kResetLabel, block.dwSprachOffset, IDS_DRIVER_RESET);
  SetLabelText(hDlg, kSettingsLabel, block.dwSprachOffset, IDS_DRIVER_SETTINGS);
  if (block.dwDisableNothing != 0) return;
  EnableControls(hDlg, {kResetLabel, kSettingsLabel}, true);
  DisableWithoutRights(
      hDlg, block,
      {IDC_READ_SETTINGS, IDC_EXPORT_SETTINGS, IDC_IMPORT_SETTINGS, kResetLabel, kSettingsLabel});
}

// Every stored setting of the printer anew from the model's settings file.
void LoadDefaultSettings(HWND hDlg, const DeviceRecords& records) {
  if (!AskResetQuestion(hDlg, *records.block)) return;
  const HANDLE hPrinter = ServicePrinter(records);
  LPCWSTR printerName = ServicePrinterName(records);
  HCURegistryLoeschen(printerName);
  WCHAR path[MAX_PATH] = {};
  GetDriverPath(hPrinter, path, TRUE, FALSE, FALSE, FALSE);
  StringCchCatW(path, MAX_PATH, kXmlExtension);
  SetupPrinterParamFromStoredDevmode(hPrinter, printerName, records.block->dwDeviceOptions);
  OpenSettingsXML(hPrinter, 1, path);
  const DWORD forceColor = SetupAdditionalSettings(hPrinter, FALSE, FALSE);
  SetupDeviceOptions(hPrinter);
  OpenSettingsXML(hPrinter, 1, path);
  ImportPrivateDevmode(hPrinter, path, records.options->pOEMCUIPParam, ImportSheet::Device, 1,
                       &forceColor);
  CloseSheet(hDlg, records, IDS_DEVICE_SETTINGS_CAPTION);
}

// The save dialog asks before it replaces a file and needs an existing folder only.
void ExportSettings(HWND hDlg, const DeviceRecords& records) {
  const HANDLE hPrinter = ServicePrinter(records);
  WCHAR path[MAX_PATH] = {};
  lstrcpynW(path, (DriverFolder(hPrinter, TRUE) + kXmlEnding).c_str(), MAX_PATH);
  if (!AskForSettingsFile(hDlg, hPrinter, path, OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, true))
    return;
  SettingsExportRefusal refusal;
  ExportSettingsFile(hDlg, records.options, path, refusal);
  if (refusal.item[0] == 0 && !refusal.targetNotAFile) return;
  // A value the 8-bit file cannot carry, or a folder, pipe or device at the path, wrote no file:
  // the user learns which value or path.
  const std::u16string message = refusal.targetNotAFile
                                     ? Text(*records.block, IDS_TARGET_NOT_A_FILE) + u"\n\n" + path
                                     : Text(*records.block, IDS_VALUE_NOT_EXPORTED) + u"\n\n" +
                                           refusal.item + u": " + refusal.value;
  MessageBoxW(hDlg, message.c_str(), Text(*records.block, IDS_ERROR_CAPTION).c_str(),
              MB_ICONERROR | MB_OK);
}

// A file the user declines is closed at once, so that no later reader takes it for the model's
// settings file.
void ImportSettings(HWND hDlg, const DeviceRecords& records) {
  const HANDLE hPrinter = ServicePrinter(records);
  WCHAR path[MAX_PATH] = {};
  GetDriverPath(hPrinter, path, FALSE, TRUE, FALSE, FALSE);
  StringCchCatW(path, MAX_PATH, kXmlEnding);
  if (!AskForSettingsFile(hDlg, hPrinter, path, OFN_READONLY | OFN_FILEMUSTEXIST, false)) return;
  if (OpenSettingsXML(hPrinter, 1, path) != XML_OK) return;
  if (!DeviceAccepted(hDlg, records)) {
    CloseXML();
    return;
  }
  const SettingsFileImport result = ImportSettingsFile(hPrinter, ServicePrinterName(records), path,
                                                       records.options->pOEMCUIPParam);
  if (result == SettingsFileImport::CannotOpen || result == SettingsFileImport::TooLarge ||
      result == SettingsFileImport::NotASettingsFile)
    return;
  CloseSheet(hDlg, records, IDS_IMPORT_SETTINGS_CAPTION);
}
