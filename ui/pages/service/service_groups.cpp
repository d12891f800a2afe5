// The controls of the service page's groups, shown one group at a time.
#include "ui/pages/service/service_groups.h"

#include "ui/pages/page_controls.h"
#include "ui/resource_ids.h"
#include "ui/sheets/page_framework.h"

namespace {

// The settings, commands and language groups all use the same two row labels, kRowLabelFirstId and
// the id after it.
void ShowSettingsGroup(HWND hDlg, bool show) {
  ShowControls(hDlg,
               {IDC_READ_SETTINGS, IDC_EXPORT_SETTINGS, IDC_IMPORT_SETTINGS, kRowLabelFirstId,
                kRowLabelFirstId + 1},
               show);
}

void ShowCommandsGroup(HWND hDlg, bool show) {
  ShowControls(hDlg, {IDC_COMMAND_LIST, IDC_SERVICE_OK, kRowLabelFirstId, kRowLabelFirstId + 1},
               show);
}

void ShowLanguageGroup(HWND hDlg, bool show) {
  ShowControls(hDlg,
               {kRowLabelFirstId, IDC_COMBO_DATEN_1, kRowLabelFirstId + 1, IDC_COMBO_DATEN_1 + 1},
               show);
}

void ShowAutoImportGroup(HWND hDlg, bool show) {
  ShowControls(hDlg, {IDC_AUTOIMPORT_HINT}, show);
  // Five rows, k from 0 to 4, each a label, an edit field and a browse button at the same offset k
  // from their first ids.
  for (int k = 0; k < 5; ++k) {
    ShowControls(
        hDlg, {IDC_AUTOIMPORT_LABEL_1 + k, IDC_AUTOIMPORT_EDIT_1 + k, IDC_AUTOIMPORT_BROWSE_1 + k},
        show);
  }
}

}  // namespace

void ShowServiceGroup(HWND hDlg, ServiceGroup group) {
  // Hidden first, so that the row labels the groups share end up shown.
  ShowSettingsGroup(hDlg, false);
  ShowCommandsGroup(hDlg, false);
  ShowLanguageGroup(hDlg, false);
  ShowAutoImportGroup(hDlg, false);
  // For the commands group, the row labels are hidden by the settings and language calls and shown
  // again here; a value outside the four cases leaves every group hidden.
  switch (group) {
    case kServiceSettingsGroup:
      return ShowSettingsGroup(hDlg, true);
    case kServiceCommandsGroup:
      return ShowCommandsGroup(hDlg, true);
    case kServiceLanguageGroup:
      return ShowLanguageGroup(hDlg, true);
    case kServiceAutoImportGroup:
      return ShowAutoImportGroup(hDlg, true);
  }
}
