// The groups of the data-transmission page and what they share: the records the page edits and
// the enabling of the value controls of all groups.
#pragma once

#include "platform.h"
#include "ui/pages/device_records.h"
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

// Enables (bDisable 1) or disables (0) the value controls of every group. When disabling,
// bParameter spares the first row (print memory) and bProtocol the print start.
void TransmDisableEnableAll(HWND hDlg, BOOL bDisable, BOOL bProtocol, BOOL bParameter);

// Switches a group off when its pair of bits is on, else on; TRUE when it is now on.
BOOL ToggleSwitchPair(DWORD& dwDlgEnable, DWORD pair);

// Hides the controls that only the parameter, file and backup groups show.
void HideOtherGroupControls(HWND hDlg);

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

// The parameter, file and backup groups are not built yet: each shows an empty group and reads
// nothing back. Their fill and save functions go here.
void TransmParameterAktivieren(HWND hDlg);
void LogfileAktivieren(HWND hDlg);
void BackupAktivieren(HWND hDlg);
