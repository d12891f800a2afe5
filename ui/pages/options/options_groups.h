// The three groups of the mounted-options page: which group a model's device-option mask gives
// the page, the fillers that show, fill and move each group's rows, the rules that disable rows
// against each other, the rights and the switch, and reading the shown rows back into the record.
#pragma once

#include "platform.h"
#include "settings/models/feature_masks.h"
#include "ui/state/state_blocks.h"

// The page's groups; kNoOptionsGroup when the model has none of them.
inline constexpr DWORD kNoOptionsGroup = 0;
inline constexpr DWORD kEquipmentGroup = 1;    // dispenser, cutter, scanner, applicator
inline constexpr DWORD kPrintModuleGroup = 2;  // the print module's side and type
inline constexpr DWORD kPartnerGroup = 3;      // the partner module's sending mode

// The device options of the equipment group.
inline constexpr DWORD kEquipmentOptions =
    DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_SCANNER | DEVOPTFLAG_APPLICATOR;

// The group the page shows for the device-option mask, by priority: the partner module (without
// the protocol bit), the print module, the equipment.
DWORD OptionsGroupOf(DWORD deviceOptions);

// The page's records, reached through its parameter; the printer block may be missing.
struct OptionsPage {
  HWND hDlg = nullptr;
  LPARAM param = 0;  // the DEVICE_OPTIONS_UI
  PDEVICE_OPTIONS_UI options = nullptr;
  PPRINTER_UI printerUi = nullptr;
  DWORD languageOffset = 0;
};
OptionsPage OptionsPageOf(HWND hDlg, LPARAM pageParam);

// Shows and fills the group, then applies the rights, the switch and the transmission note.
void FillOptionsGroup(const OptionsPage& page, DWORD group);
// Checks "Enable" when the switch is on, unchecks it when it is off; leaves it without a switch.
void SetOptionsEnableCheck(const OptionsPage& page);
// Sets the enabled state of the shown group from the rows' selections, the rights and the switch;
// after "Enable" was clicked.
void ApplyOptionsEnableRules(const OptionsPage& page, DWORD group);
// CBN_SELENDOK of a row's list: TRUE when its selection differs from the record; enables or
// disables the rows that depend on it.
BOOL OptionsComboChanged(const OptionsPage& page, DWORD group, int comboId);
// Reads the selections of the group's shown lists into the record.
void ReadOptionsGroup(const OptionsPage& page, DWORD group);
