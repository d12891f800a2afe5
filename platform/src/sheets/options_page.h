// The options page of the common property sheet service: one row per option item that is not
// hidden (a label and a value control by the item's option type), a "Restore defaults" button,
// and the caller's callback on every change, on Apply and on revert.
#pragma once

#include <string>
#include <vector>

#include "platform/printer_ui.h"

namespace xj::ui {

class OptionsPage {
 public:
  // Keeps the record; its items stay the caller's and are changed in place.
  explicit OptionsPage(const COMPROPSHEETUI& ui);

  // The page for the sheet; null when it cannot be made.
  HPROPSHEETPAGE MakePage();
  // APPLYNOW once per item marked changed, in item order (once for the first item when none
  // is), then the marks are cleared.
  void ApplyNow();
  // Shows the item's state in its row; false when the page does not list the item.
  bool Refresh(const OPTITEM* item);
  // The dump lines of the items, hidden ones too.
  std::string ItemLines(int depth) const;

  static OptionsPage* Of(HWND window);

 private:
  struct Row {
    int item = 0;
    int valueId = 0;
  };

  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void BuildRows();
  void DestroyRows();
  void AddRow(int item, int top);
  void OnCommand(int id, WORD code);
  void ChangeSelection(OPTITEM& item, LONG selection);
  LONG CallBack(WORD reason, OPTITEM& item, LONG oldSelection);
  void Act(LONG action);
  void RefreshRows(bool onlyChanged);
  void RefreshRow(const Row& row);
  void Revert();
  int ValueIdOf(int item) const;

  COMPROPSHEETUI ui_;
  std::u16string title_;
  std::vector<BYTE> template_;
  std::vector<LONG> startSelections_;
  std::vector<Row> rows_;
  std::vector<HWND> rowWindows_;
  HWND window_ = nullptr;
  bool building_ = false;
};

}  // namespace xj::ui
