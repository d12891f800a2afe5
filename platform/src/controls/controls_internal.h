// The state the control classes keep in their windows, the list model that combo and list boxes
// share, and what a scripted user does to a control.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windows/windows_internal.h"

namespace xj::ui {

struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focus = false;
};

struct StaticState : ControlState {
  HANDLE image = nullptr;
  int imageId = 0;  // the template's resource ordinal of an icon or bitmap static
};

struct EditState : ControlState {
  DWORD selStart = 0;
  DWORD selEnd = 0;
  DWORD limit = 30000;
  bool modified = false;
};

struct ListItem {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

// The items of a combo or list box. Sorted lists order their texts by lstrcmpiW; an equal text
// goes after the equal ones.
class ItemList {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  bool Has(int index) const { return index >= 0 && index < Count(); }
  ListItem& At(int index) { return items_[static_cast<size_t>(index)]; }
  const ListItem& At(int index) const { return items_[static_cast<size_t>(index)]; }
  std::vector<ListItem>& Items() { return items_; }
  const std::vector<ListItem>& Items() const { return items_; }

  // The index it went to.
  int Add(std::u16string text, bool sorted);
  // -1 adds at the end; -1 (CB_ERR/LB_ERR) for an index past the end.
  int Insert(int index, std::u16string text);
  // The items left, or -1 for a bad index.
  int Delete(int index);
  // The first item after `start` (wrapping; a start outside the list searches from the first)
  // whose text begins with `text`, or equals it when exact; not case-sensitive. -1 when none.
  int Find(int start, std::u16string_view text, bool exact) const;

 private:
  std::vector<ListItem> items_;
};

// The list messages that combo and list boxes share, by what they do.
enum class ListRequest {
  Add,
  Insert,
  Delete,
  Reset,
  Count,
  GetText,
  GetTextLength,
  SetData,
  GetData,
  Find,
  FindExact,
};

// A control's message for a request.
struct ListMessageRequest {
  UINT message;
  ListRequest request;
};

// Carries out a request with the message's wParam and lParam; `current` (the selection, -1 for
// none) stays on its item when items come or go before it and becomes none when its item goes.
// -1 (CB_ERR, LB_ERR) for a bad index.
LRESULT HandleListRequest(ItemList& list, int& current, bool sorted, ListRequest request,
                          WPARAM wParam, LPARAM lParam);

// The height of a closed combo box's selection field at 96 dpi; its window keeps the height of
// the dropped list that its template gives.
inline constexpr LONG kClosedComboHeight = 21;

struct ComboBoxState : ControlState {
  ItemList list;
  int current = -1;
  bool dropped = false;
  std::u16string editText;  // drop-down and simple combo boxes
  DWORD limit = 0x7FFFFFFE;
};

struct ListBoxState : ControlState {
  ItemList list;
  int current = -1;  // single-selection lists
  int caret = 0;
  int top = 0;
};

struct ProgressState : ControlState {
  int low = 0;
  int high = 100;
  int pos = 0;
  int step = 10;
  COLORREF barColor = CLR_DEFAULT;
};

// Copies the text with its null (no bound, as the list messages do); its length.
LRESULT CopyWholeText(std::u16string_view text, LPARAM buffer);

// The resource ordinal a template gave an icon or bitmap static.
void SetStaticImageId(HWND control, WORD id);

// What a user's gestures do to a control. Each returns "" or why it could not be done.
std::string ClickControl(HWND control);
std::string TypeIntoEdit(HWND edit, std::u16string_view text, bool paste);
std::string PickEntry(HWND control, int index);
std::string PickComboEntry(HWND combo, int index);
std::string PickListEntry(HWND list, int index);
std::string SelectEntries(HWND list, const std::vector<int>& indexes);
std::string DoubleClickEntry(HWND list, int index);

// The kind of a button ("push", "autocheck", ...), static ("left", "icon", ...), combo box
// ("droplist", ...) for dumps.
std::string ButtonKind(DWORD style);
std::string StaticKind(DWORD style);
std::string ComboBoxKind(DWORD style);

}  // namespace xj::ui
