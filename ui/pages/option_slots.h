// The parameter rows of the document sheet's device-option pages (device options and print
// module) stand in numbered slots below the mode combo box, 29 pixels apart; positions are 96-dpi
// pixels from the sheet's layout numbers, which SetWindowPosEx scales to the screen.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

struct SlotRow {
  int labelId = 0;
  int labelWidth = 0;
  int labelHeight = 20;
  int fieldId = 0;     // an edit or a combo box; 0 for none
  int fieldWidth = 0;  // 0: the sheet's edit width wEditW
  int unitId = 0;      // 0 for none
  int unitWidth = 0;
  int raise = 0;  // pixels the row stands above its slot
};

// The label at (24, iYOffset + 74 + 29 slot), the field at (wEditX, iYOffset + 71 + 29 slot), 20
// high, the unit at (wEinheitX, iYOffset + 74 + 29 slot), 20 high; all `raise` pixels higher.
void PlaceSlotRow(HWND hDlg, const DOCUMENT_UI& block, int slot, const SlotRow& row);

// The y of a slot's label and of its field, in 96-dpi pixels.
int SlotLabelY(const DOCUMENT_UI& block, int slot);
int SlotFieldY(const DOCUMENT_UI& block, int slot);
