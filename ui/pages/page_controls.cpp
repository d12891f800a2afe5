/*
 * Thin wrappers that let the property pages show, enable, read and fill their rows by control id.
 * The show and enable loops skip ids the dialog lacks. The combo helpers work with list positions,
 * so a selection can go straight into a record's field.
 */
#include "ui/pages/page_controls.h"

#include "settings/library/resource_strings.h"
#include "ui/plugin/ui_module.h"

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

// CB_GETCURSEL answers CB_ERR when nothing is selected; the -1 lets callers test "< 0" before
// casting the index to a record field.
INT ComboSelection(HWND hDlg, int id) {
  const LRESULT selection = SendDlgItemMessageW(hDlg, id, CB_GETCURSEL, 0, 0);
  return selection == CB_ERR ? -1 : static_cast<INT>(selection);
}

// The item data keeps each text's position in textIds even if the list sorts its entries. The
// position also advances when CB_ADDSTRING fails, so later texts keep their positions.
void FillCombo(HWND hDlg, int id, DWORD languageOffset, std::initializer_list<UINT> textIds) {
  SendDlgItemMessageW(hDlg, id, CB_RESETCONTENT, 0, 0);
  WPARAM position = 0;
  for (const UINT textId : textIds) {
    const LRESULT index = SendDlgItemMessageW(
        hDlg, id, CB_ADDSTRING, 0,
        reinterpret_cast<LPARAM>(GetResourceString(ghInstance, languageOffset + textId)));
    if (index >= 0)
      SendDlgItemMessageW(hDlg, id, CB_SETITEMDATA, static_cast<WPARAM>(index), position);
    ++position;
  }
}

void SelectCombo(HWND hDlg, int id, LRESULT index) {
  SendDlgItemMessageW(hDlg, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// 16 characters hold the longest INT, "-2147483648", and its null.
void SetInteger(HWND hDlg, int id, INT value) {
  WCHAR text[16];
  static_cast<void>(StringCchPrintfW(text, 16, TEXT("%d"), value));
  SetDlgItemTextW(hDlg, id, text);
}

// Example: 125 tenths divide to 12.5 and show as "12.5"; -5 shows as "-0.5".
void SetTenths(HWND hDlg, int id, INT tenths) {
  WCHAR text[32];
  static_cast<void>(StringCchPrintfW(text, 32, TEXT("%.1f"), tenths / 10.0));
  SetDlgItemTextW(hDlg, id, text);
}

void SetLabelText(HWND hDlg, int id, DWORD languageOffset, UINT textId) {
  SetDlgItemTextW(hDlg, id, GetResourceString(ghInstance, languageOffset + textId));
}
