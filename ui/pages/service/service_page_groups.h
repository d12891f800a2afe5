// The steps of the service page's settings, language and automatic-import groups. Each receives
// the page's records with the printer's state block present.
#pragma once

#include <initializer_list>
#include <string>

#include "platform.h"
#include "ui/pages/device_records.h"

// The sheet's printer and its name.
inline HANDLE ServicePrinter(const DeviceRecords& records) {
  return records.options->pOEMCUIPParam->hPrinter;
}
inline LPCWSTR ServicePrinterName(const DeviceRecords& records) {
  return records.options->pOEMCUIPParam->pPrinterName;
}

// Disables the controls when the user may not manage the printer (unless "DisableNothing").
void DisableWithoutRights(HWND hDlg, const PRINTER_UI& block, std::initializer_list<int> ids);

// The folder of a path: the text before its last "\"; empty without one.
std::u16string FolderOf(const std::u16string& path);

// The settings group: texts, rights, and its three buttons. Reset and import end with the sheet
// closed (Cancel pressed through the sheet), so that the user reopens it on the new settings.
void Einstellungen_Aktivieren(HWND hDlg, const DeviceRecords& records);
void LoadDefaultSettings(HWND hDlg, const DeviceRecords& records);
void ExportSettings(HWND hDlg, const DeviceRecords& records);
void ImportSettings(HWND hDlg, const DeviceRecords& records);

// The language group: its two lists, their changes, and reading them into the record.
void Sprache_Aktivieren(HWND hDlg, const DeviceRecords& records);
BOOL LanguageComboChanged(HWND hDlg, const DeviceRecords& records, int comboId);
void ReadLanguageGroup(HWND hDlg, const DeviceRecords& records);

// The automatic-import group: the five stored paths, the file choice of "..." number k (0 to 4),
// and storing the paths. AutoImportPathsFit tells the user of the first path too long to be
// stored and then answers false.
void Autoimport_Aktivieren(HWND hDlg, const DeviceRecords& records);
void AutoimportDateiSuchen(HWND hDlg, int k, const DeviceRecords& records);
bool AutoImportPathsFit(HWND hDlg, const DeviceRecords& records);
void StoreAutoImportFiles(HWND hDlg, const DeviceRecords& records);
