// The groups of the data-transmission page and what they share: the records the page edits and
// the enabling of the value controls of all groups.
#pragma once

#include <initializer_list>

#include "platform.h"
#include "ui/pages/device_records.h"
#include "ui/sheets/page_framework.h"
#include "ui/state/state_blocks.h"

// The groups behind the switch buttons.
inline constexpr DWORD kProtocolGroup = 1;
inline constexpr DWORD kParameterGroup = 2;
inline constexpr DWORD kFilesGroup = 3;
inline constexpr DWORD kBackupGroup = 4;

// The records of the page; either may be null.
using TransmissionRecords = DeviceRecords;
inline TransmissionRecords TransmissionRecordsOf(LPARAM pageParam) {
  return DeviceRecordsOf(pageParam);
}

// The printer of the sheet; null without one.
HANDLE TransmPrinter(const TransmissionRecords& records);

// The label and the list of a row (0 to 8) of the page.
constexpr int TransmRowLabel(int row) { return kRowLabelFirstId + row; }
constexpr int TransmRowCombo(int row) { return IDC_COMBO_DATEN_1 + row; }

// The user may change the page's values: "DisableNothing" or the right to change the protocol.
bool MayChangeTransmission(const PRINTER_UI& block);

// Enables (bDisable 1) or disables (0) the value controls of every group. When disabling,
// bParameter spares the first row (print memory) and bProtocol the print start.
void TransmDisableEnableAll(HWND hDlg, BOOL bDisable, BOOL bProtocol, BOOL bParameter);

// Switches a group off when its pair of bits is on, else on; TRUE when it is now on.
BOOL ToggleSwitchPair(DWORD& dwDlgEnable, DWORD pair);

// Hides the controls that only the parameter, file and backup groups show.
void HideOtherGroupControls(HWND hDlg);
// Shows the controls of a group and hides every other value control of the page.
void ShowOnlyGroupControls(HWND hDlg, std::initializer_list<int> ids);

// The protocol group: fills its nine lists from the interface record and applies its enable rules.
void InterfaceAktivieren(HWND hDlg, const TransmissionRecords& records);
// "Enable" clicked in the protocol group by a user who may switch it: switches it on or off.
void ToggleProtocolSwitch(HWND hDlg, const TransmissionRecords& records);
// After CBN_SELENDOK of a list other than the start/stop characters: TRUE when its selection
// differs from its field.
BOOL ProtocolComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId);
// The start/stop-character list chosen: takes the choice, asks for the own pair when it is
// chosen, and marks the page changed when the framing changed.
void StartStopChosen(HWND hDlg, const TransmissionRecords& records, HINSTANCE module);
// Reads the shown lists into the interface record and the label software's record "EkOffice",
// which bSave stores.
void ReadProtocolGroup(HWND hDlg, const TransmissionRecords& records, BOOL bSave);

// The parameter group: fills it, answers its lists, its two "..." buttons (the command file, with
// its template, and the external print-data file) and reads it into the interface record.
void TransmParameterAktivieren(HWND hDlg, const TransmissionRecords& records);
BOOL ParameterComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId);
void CommandFileChosen(HWND hDlg, const TransmissionRecords& records);
void ExternalFileChosen(HWND hDlg, const TransmissionRecords& records);
void ReadParameterGroup(HWND hDlg, const TransmissionRecords& records);

// The file group: copies, job log, trace and preview files, their names, count and folder.
void LogfileAktivieren(HWND hDlg, const TransmissionRecords& records);
BOOL FilesComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId);
void LogFolderChosen(HWND hDlg, const TransmissionRecords& records);
// Binds the group's three numbers (file count, preview width and height) to the record.
DWORD FilesEditFields(const TransmissionRecords& records, EditFieldBinding* fields);
void ReadFilesGroup(HWND hDlg, const TransmissionRecords& records);

// The backup group: dated backups of the print-data copies and the CSV job list.
void BackupAktivieren(HWND hDlg, const TransmissionRecords& records);
BOOL BackupComboChanged(HWND hDlg, const TransmissionRecords& records, int comboId);
void BackupFolderChosen(HWND hDlg, const TransmissionRecords& records);
void ReadBackupGroup(HWND hDlg, const TransmissionRecords& records);
