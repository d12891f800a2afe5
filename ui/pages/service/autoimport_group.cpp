// The automatic-import group of the service page: the settings files that a job applies when it
// holds "<$1>" to "<$5>" in the command font, stored together as one value of five paths.
#include <algorithm>
#include <cstring>
#include <string>

#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "ui/pages/file_dialogs.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/service/service_groups.h"
#include "ui/pages/service/service_page_groups.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr int kFiles = 5;
// Each path has MAX_PATH characters in the stored value, with its terminating null.
constexpr size_t kPathBytes = MAX_PATH * sizeof(WCHAR);
constexpr DWORD kFilesBytes = kFiles * kPathBytes;
constexpr int kLongestPath = MAX_PATH - 1;
// A chosen file is taken when it is longer than this and ends as a settings file.
constexpr size_t kShortestName = 5;

constexpr WCHAR kAutoImportFilter[] = u"Setting file  (*.xml)\0*.xml\0All (*.*)\0*.*\0";

int EditOf(int k) { return IDC_AUTOIMPORT_EDIT_1 + k; }

std::u16string EditText(HWND hDlg, int id) {
  WCHAR text[MAX_PATH] = {};
  GetDlgItemTextW(hDlg, id, text, MAX_PATH);
  return text;
}

// Path k of the stored value, of which `size` bytes were read.
std::u16string StoredPath(const BYTE* stored, DWORD size, int k) {
  const size_t start = static_cast<size_t>(k) * kPathBytes;
  if (size <= start) return {};
  WCHAR path[MAX_PATH] = {};
  std::memcpy(path, stored + start, std::min<size_t>(size - start, kPathBytes - sizeof(WCHAR)));
  return path;
}

// The dialog's proposal: the edit's path, else the record's external file, else the user's
// settings file of the driver.
std::u16string Proposal(HWND hDlg, int k, const DeviceRecords& records) {
  std::u16string proposal = EditText(hDlg, EditOf(k));
  if (proposal.empty()) proposal = records.block->PrinterParam.Interface.szExternalFilePath;
  if (!proposal.empty()) return proposal;
  WCHAR folder[MAX_PATH] = {};
  GetMyDocDriverDirectoryEx(ServicePrinter(records), folder, TRUE, FALSE);
  return folder[0] != 0 ? std::u16string(folder) + u".xml" : u"*.xml";
}

bool SettingsFileName(const std::u16string& path) {
  return path.size() > kShortestName &&
         (path.find(u".XML") != std::u16string::npos || path.find(u".xml") != std::u16string::npos);
}

// Tells the user that path `number` (1 to 5) cannot be stored.
void ShowPathTooLong(HWND hDlg, int number, LPCWSTR path, DWORD offset) {
  const std::u16string format =
      GetResourceString(ghInstance, offset + IDS_AUTOIMPORT_PATH_TOO_LONG);
  std::u16string message(format.size() + lstrlenW(path) + 16, u'\0');
  StringCchPrintfW(message.data(), message.size(), format.c_str(), number, path);
  MessageBoxW(hDlg, message.c_str(), GetResourceString(ghInstance, offset + IDS_TAB_AUTOIMPORT),
              MB_ICONERROR | MB_OK);
}

}  // namespace

void Autoimport_Aktivieren(HWND hDlg, const DeviceRecords& records) {
  const PRINTER_UI& block = *records.block;
  ShowServiceGroup(hDlg, kServiceAutoImportGroup);
  DWORD size = 0;
  PBYTE stored = GetRegistryBuffer_New(ServicePrinterName(records), kXMLDocSetFiles.name,
                                       ServicePrinter(records), &size);
  // Every edit shows the stored path, so that a path edited but not applied is gone.
  for (int k = 0; k < kFiles; ++k)
    SetDlgItemTextW(hDlg, EditOf(k), stored != nullptr ? StoredPath(stored, size, k).c_str() : u"");
  if (stored != nullptr) HeapFree(GetProcessHeap(), 0, stored);
  SetLabelText(hDlg, IDC_AUTOIMPORT_HINT, block.dwSprachOffset, IDS_AUTOIMPORT_HINT);
  DisableWithoutRights(hDlg, block, {IDC_AUTOIMPORT_HINT});
  for (int k = 0; k < kFiles; ++k) {
    DisableWithoutRights(hDlg, block,
                         {IDC_AUTOIMPORT_LABEL_1 + k, EditOf(k), IDC_AUTOIMPORT_BROWSE_1 + k});
  }
}

void AutoimportDateiSuchen(HWND hDlg, int k, const DeviceRecords& records) {
  const std::u16string proposal = Proposal(hDlg, k, records);
  WCHAR file[MAX_PATH] = {};
  lstrcpynW(file, proposal.c_str(), MAX_PATH);
  const std::u16string folder = FolderOf(proposal);
  FileDialogRequest request;
  request.folder = folder.empty() ? nullptr : folder.c_str();
  request.filter = kAutoImportFilter;
  request.extension = u"xml";
  request.flags = OFN_OVERWRITEPROMPT | OFN_FILEMUSTEXIST;
  if (!AskForFileName(hDlg, file, request)) return;
  const std::u16string chosen = file;
  if (!SettingsFileName(chosen)) {
    MessageBoxW(hDlg, file,
                GetResourceString(ghInstance, records.block->dwSprachOffset + IDS_WRONG_FILE_NAME),
                MB_ICONERROR | MB_OK);
    return;
  }
  const std::u16string before = EditText(hDlg, EditOf(k));
  SetDlgItemTextW(hDlg, EditOf(k), file);
  if (chosen != before) MarkPageChanged(hDlg);
}

bool AutoImportPathsFit(HWND hDlg, const DeviceRecords& records) {
  for (int k = 0; k < kFiles; ++k) {
    const int length = GetWindowTextLengthW(GetDlgItem(hDlg, EditOf(k)));
    if (length <= kLongestPath) continue;
    std::u16string path(static_cast<size_t>(length) + 1, u'\0');
    GetDlgItemTextW(hDlg, EditOf(k), path.data(), length + 1);
    ShowPathTooLong(hDlg, k + 1, path.c_str(), records.block->dwSprachOffset);
    return false;
  }
  return true;
}

void StoreAutoImportFiles(HWND hDlg, const DeviceRecords& records) {
  BYTE files[kFilesBytes] = {};
  for (int k = 0; k < kFiles; ++k) {
    const std::u16string path = EditText(hDlg, EditOf(k));
    std::memcpy(files + static_cast<size_t>(k) * kPathBytes, path.data(),
                path.size() * sizeof(WCHAR));
  }
  SetBufferToRegistry(ServicePrinterName(records), kXMLDocSetFiles.name, ServicePrinter(records),
                      files, kFilesBytes, FALSE);
}
