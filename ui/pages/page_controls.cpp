#include "ui/pages/page_controls.h"

void ShowControls(HWND hDlg, std::initializer_list<int> ids, bool show) {
  for (const int id : ids) {
    if (HWND control = GetDlgItem(hDlg, id); control != nullptr)
      ShowWindow(control, show ? SW_SHOW : SW_HIDE);
  }
}

void EnableControls(HWND hDlg, std::initializer_list<int> ids, bool enable) {
  for (const int id : ids) {
    if (HWND control = GetDlgItem(hDlg, id); control != nullptr)
      EnableWindow(control, enable ? TRUE : FALSE);
  }
}

bool ControlVisible(HWND hDlg, int id) {
  HWND control = GetDlgItem(hDlg, id);
  return control != nullptr && (GetWindowLongW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

INT ComboSelection(HWND hDlg, int id) {
  const LRESULT selection = SendDlgItemMessageW(hDlg, id, CB_GETCURSEL, 0, 0);
  return selection == CB_ERR ? -1 : static_cast<INT>(selection);
}
