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
