#include "ui/pages/option_slots.h"

#include "settings/dialogs/window_helpers.h"

namespace {

constexpr int kSlotLabelX = 24;
constexpr int kSlotLabelTop = 74;
constexpr int kSlotFieldTop = 71;
constexpr int kSlotPitch = 29;
constexpr int kSlotHeight = 20;

}  // namespace

int SlotLabelY(const DOCUMENT_UI& block, int slot) {
  return block.iYOffset + kSlotLabelTop + kSlotPitch * slot;
}

int SlotFieldY(const DOCUMENT_UI& block, int slot) {
  return block.iYOffset + kSlotFieldTop + kSlotPitch * slot;
}

void PlaceSlotRow(HWND hDlg, const DOCUMENT_UI& block, int slot, const SlotRow& row) {
  const int labelY = SlotLabelY(block, slot) - row.raise;
  if (row.labelId != 0)
    SetWindowPosEx(hDlg, row.labelId, kSlotLabelX, labelY, row.labelWidth, row.labelHeight);
  if (row.fieldId != 0) {
    const int width = row.fieldWidth != 0 ? row.fieldWidth : block.wEditW;
    SetWindowPosEx(hDlg, row.fieldId, block.wEditX, SlotFieldY(block, slot) - row.raise, width,
                   kSlotHeight);
  }
  if (row.unitId != 0)
    SetWindowPosEx(hDlg, row.unitId, block.wEinheitX, labelY, row.unitWidth, kSlotHeight);
}
