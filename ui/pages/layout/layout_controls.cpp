#include "settings/library/resource_strings.h"
#include "ui/pages/layout/layout_page_internal.h"
#include "ui/plugin/ui_module.h"
#include "ui/resource_ids.h"

void SetFlagBits(DWORD& flags, DWORD bits, bool set) {
  if (set)
    flags |= bits;
  else
    flags &= ~bits;
}

void LayoutDisableEnableAll(HWND hDlg, BOOL enable) {
  const bool on = enable != FALSE;
  EnableControls(hDlg,
                 {IDC_LAYOUT_ROTATE_COMBO,
                  IDC_LAYOUT_FLIP_COMBO,
                  IDC_LAYOUT_ALIGN_COMBO,
                  IDC_LAYOUT_ROW4_COMBO,
                  IDC_LAYOUT_SIZE_MANAGEMENT_COMBO,
                  IDC_LAYOUT_ROW6_COMBO,
                  IDC_LAYOUT_COPIES_COMBO,
                  IDC_LAYOUT_ROW1_LABEL,
                  IDC_LAYOUT_ROW2_LABEL,
                  IDC_LAYOUT_ROW3_LABEL,
                  IDC_LAYOUT_ROW4_LABEL,
                  IDC_LAYOUT_ROW5_LABEL,
                  IDC_LAYOUT_ROW6_LABEL,
                  IDC_LAYOUT_COPIES_LABEL,
                  IDC_LAYOUT_WIDTH_LABEL,
                  IDC_LAYOUT_LENGTH_LABEL,
                  IDC_LAYOUT_FORMS_BUTTON,
                  IDC_LAYOUT_ANGLE_EDIT,
                  IDC_LAYOUT_FREE_ANGLE_COMBO,
                  IDC_LAYOUT_FORM_COMBO,
                  IDC_FORM_ID_TEXT,
                  IDC_LAYOUT_WIDTH_EDIT,
                  IDC_LAYOUT_LENGTH_EDIT,
                  IDC_LAYOUT_ANGLE_UNIT,
                  IDC_LAYOUT_SIZE_UNIT},
                 on);
}

void ShowLayoutGroup(HWND hDlg, bool show) {
  ShowControls(
      hDlg,
      {IDC_LAYOUT_ROW1_LABEL, IDC_LAYOUT_ROW2_LABEL, IDC_LAYOUT_ROW3_LABEL, IDC_LAYOUT_ROW4_LABEL,
       IDC_LAYOUT_ROW5_LABEL, IDC_LAYOUT_ROW6_LABEL, IDC_LAYOUT_ROTATE_COMBO, IDC_LAYOUT_FLIP_COMBO,
       IDC_LAYOUT_ALIGN_COMBO, IDC_LAYOUT_ROW4_COMBO, IDC_LAYOUT_ROW6_COMBO,
       IDC_LAYOUT_FREE_ANGLE_COMBO, IDC_LAYOUT_ANGLE_EDIT, IDC_LAYOUT_ANGLE_UNIT},
      show);
}

void ShowSizeGroup(HWND hDlg, bool show) {
  ShowControls(hDlg,
               {IDC_LAYOUT_ROW1_LABEL,
                IDC_LAYOUT_ROW2_LABEL,
                IDC_LAYOUT_ROW3_LABEL,
                IDC_LAYOUT_ROW4_LABEL,
                IDC_LAYOUT_ROW5_LABEL,
                IDC_LAYOUT_ROW6_LABEL,
                IDC_LAYOUT_COPIES_LABEL,
                IDC_LAYOUT_FIT_LABEL,
                IDC_LAYOUT_FORM_COMBO,
                IDC_LAYOUT_ROW4_COMBO,
                IDC_LAYOUT_SIZE_MANAGEMENT_COMBO,
                IDC_LAYOUT_ROW6_COMBO,
                IDC_LAYOUT_COPIES_COMBO,
                IDC_LAYOUT_FIT_COMBO,
                IDC_LAYOUT_WIDTH_LABEL,
                IDC_LAYOUT_LENGTH_LABEL,
                IDC_LAYOUT_FORMS_BUTTON,
                IDC_FORM_ID_TEXT,
                IDC_LAYOUT_COPIES_EDIT,
                IDC_LAYOUT_WIDTH_EDIT,
                IDC_LAYOUT_LENGTH_EDIT,
                IDC_LAYOUT_SIZE_UNIT},
               show);
}
