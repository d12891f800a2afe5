// Small helpers of the property pages over their dialog's controls: showing, enabling and reading
// the controls of a group by their ids.
#pragma once

#include <initializer_list>

#include "platform.h"

void ShowControls(HWND hDlg, std::initializer_list<int> ids, bool show);
void EnableControls(HWND hDlg, std::initializer_list<int> ids, bool enable);
// The control's own visibility flag, whether or not its page is on screen.
bool ControlVisible(HWND hDlg, int id);
// The combo box's selection; -1 (CB_ERR) for none.
INT ComboSelection(HWND hDlg, int id);
// Empties the combo box and adds the texts (string ids without the language offset), each with
// its position as item data.
void FillCombo(HWND hDlg, int id, DWORD languageOffset, std::initializer_list<UINT> textIds);
void SelectCombo(HWND hDlg, int id, LRESULT index);
// Sets the field's text to the value as "%d", or to the tenths as "%.1f" of the value / 10.
void SetInteger(HWND hDlg, int id, INT value);
void SetTenths(HWND hDlg, int id, INT tenths);
// Sets the label's text from the string table.
void SetLabelText(HWND hDlg, int id, DWORD languageOffset, UINT textId);
