// The language group of the service page: whether the driver's dialogs follow the system's
// language or one chosen here, and which. A language chosen applies at once to every text the
// device pages load from then on; Apply stores it with the interface record.
#include "settings/library/resource_strings.h"
#include "ui/pages/page_controls.h"
#include "ui/pages/service/printer_commands.h"
#include "ui/pages/service/service_groups.h"
#include "ui/pages/service/service_page_groups.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The two rows of this group reuse the page's generic row labels and combos, one after the other.
constexpr int kModeLabel = kRowLabelFirstId;
constexpr int kLanguageLabel = kRowLabelFirstId + 1;
constexpr int kModeCombo = IDC_COMBO_DATEN_1;
constexpr int kLanguageCombo = IDC_COMBO_DATEN_1 + 1;
// The mode that takes the language from the system.
constexpr INT kLanguageFromSystem = 0;

}  // namespace

void Sprache_Aktivieren(HWND hDlg, const DeviceRecords& records) {
  const PRINTER_UI& block = *records.block;
  const PRN_INTERFACE& record = block.PrinterParam.Interface;
  const DWORD offset = block.dwSprachOffset;
  ShowServiceGroup(hDlg, kServiceLanguageGroup);
  // The mode combo reuses the automatic/manual texts. Its index is stored as dwSprachModus.
  FillCombo(hDlg, kModeCombo, offset, {IDS_COPIES_AUTOMATIC, IDS_COPIES_MANUAL});
  SelectCombo(hDlg, kModeCombo, record.dwSprachModus);
  FillCombo(hDlg, kLanguageCombo, offset,
            {IDS_LANGUAGE_GERMAN, IDS_LANGUAGE_ENGLISH, IDS_LANGUAGE_SPANISH, IDS_LANGUAGE_FRENCH});
  SelectCombo(hDlg, kLanguageCombo, record.dwSprache);
  SetLabelText(hDlg, kModeLabel, offset, IDS_LANGUAGE_SELECTION);
  SetLabelText(hDlg, kLanguageLabel, offset, IDS_LANGUAGE);
  EnableControls(hDlg, {kModeLabel, kModeCombo}, true);
  // The language row is enabled only when the stored mode is not 0, the system mode.
  EnableControls(hDlg, {kLanguageLabel, kLanguageCombo}, record.dwSprachModus != 0);
  // This runs after the enabling, so a user without rights ends up with every control of the group
  // disabled.
  DisableWithoutRights(hDlg, block, {kModeLabel, kModeCombo, kLanguageLabel, kLanguageCombo});
}

BOOL LanguageComboChanged(HWND hDlg, const DeviceRecords& records, int comboId) {
  PRINTER_UI& block = *records.block;
  const PRN_INTERFACE& record = block.PrinterParam.Interface;
  const INT selection = ComboSelection(hDlg, comboId);
  // With no selection the group is left as it is and no change is reported.
  if (selection < 0) return FALSE;
  if (comboId == kModeCombo) {
    EnableControls(hDlg, {kLanguageLabel, kLanguageCombo}, selection != kLanguageFromSystem);
    return static_cast<DWORD>(selection) != record.dwSprachModus ? TRUE : FALSE;
  }
  if (comboId != kLanguageCombo) return FALSE;
  // The new offset goes straight into the block, so every text loaded from now on uses the chosen
  // language. The label and the command list are reloaded at once to show it.
  block.dwSprachOffset = LanguageOffset(static_cast<DWORD>(selection));
  SetLabelText(hDlg, kLanguageLabel, block.dwSprachOffset, IDS_LANGUAGE);
  BefehlslisteAnzeigen(GetDlgItem(hDlg, IDC_COMMAND_LIST), records.options, block.dwSprachOffset);
  // Only the block's offset changes here. The record keeps its old language until
  // ReadLanguageGroup stores it, so TRUE means the selection differs from what is stored.
  return static_cast<DWORD>(selection) != record.dwSprache ? TRUE : FALSE;
}

void ReadLanguageGroup(HWND hDlg, const DeviceRecords& records) {
  PRINTER_UI& block = *records.block;
  PRN_INTERFACE& record = block.PrinterParam.Interface;
  const INT mode = ComboSelection(hDlg, kModeCombo);
  // A hidden combo or one without a selection leaves the stored value as it is.
  if (ControlVisible(hDlg, kModeCombo) && mode >= 0)
    record.dwSprachModus = static_cast<DWORD>(mode);
  const INT language = ComboSelection(hDlg, kLanguageCombo);
  if (ControlVisible(hDlg, kLanguageCombo) && language >= 0)
    record.dwSprache = static_cast<DWORD>(language);
  // The offset is recomputed from the stored language. Any value outside English to French,
  // including the first entry, gives offset 0.
  block.dwSprachOffset = record.dwSprache >= kLanguageEnglish && record.dwSprache <= kLanguageFrench
                             ? LanguageOffset(record.dwSprache)
                             : 0;
}
