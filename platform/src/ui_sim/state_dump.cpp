// Queries of a window's state and the text dump of a window tree, one line a window:
//   dialog 5116 "Start and stop characters" visible enabled rect=100,100,400,300
//     6110 Edit "160" visible enabled rect=10,8,130,31 sel=0-3 focus
//     6220 ComboBox droplist visible disabled rect=... cursel=1 items: "A"=0 | *"B"=1
#include "controls/controls_internal.h"
#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "sheets/sheets_internal.h"
#include "ui_sim/ui_sim_internal.h"

namespace xj::ui {
namespace {

// Copies every entry of the list into out.items in order. For a multiple-selection list each
// entry's own selected flag is kept; otherwise only the entry at `current` is marked, so a current
// of -1 marks none.
void AddItems(const ItemList& list, int current, bool multiple, xjsim::ui::WindowState& out) {
  for (int i = 0; i < list.Count(); ++i) {
    const ListItem& item = list.At(i);
    out.items.push_back({item.text, item.data, multiple ? item.selected : i == current});
  }
}

// Fills the class-specific fields from the first control-state kind that ControlOf finds, tried in
// this order. Fields of the other kinds keep their WindowState defaults.
void AddControlState(const WindowPtr& window, xjsim::ui::WindowState& out) {
  if (const auto* button = ControlOf<ButtonState>(window)) {
    out.check = button->check;
  } else if (const auto* edit = ControlOf<EditState>(window)) {
    out.selStart = edit->selStart;
    out.selEnd = edit->selEnd;
  } else if (const auto* combo = ControlOf<ComboBoxState>(window)) {
    out.curSel = combo->current;
    AddItems(combo->list, combo->current, false, out);
    // The low two style bits hold the combo type. A drop-down list reports the text of its
    // selected entry, or an empty string when `current` is not a valid index (for example -1). The
    // other combo types report their edit text.
    out.text = (window->style & 0x3) == CBS_DROPDOWNLIST
                   ? (combo->list.Has(combo->current) ? combo->list.At(combo->current).text : u"")
                   : combo->editText;
  } else if (const auto* list = ControlOf<ListBoxState>(window)) {
    const bool multiple = (window->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
    // A multiple- or extended-selection list has no single selection, so curSel reports the caret
    // entry instead, or -1 when the list is empty. A single-selection list reports `current`.
    out.curSel = multiple ? (list->list.Count() > 0 ? list->caret : -1) : list->current;
    AddItems(list->list, list->current, multiple, out);
  } else if (const auto* progress = ControlOf<ProgressState>(window)) {
    out.rangeMin = progress->low;
    out.rangeMax = progress->high;
    out.pos = progress->pos;
    out.step = progress->step;
  } else if (const auto* image = ControlOf<StaticState>(window)) {
    out.imageId = image->imageId;
  }
}

std::string RectText(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

// For entries "A" with data 0 and a selected "B" with data 1, this gives ` items: "A"=0 | *"B"=1`.
// An empty list gives just ` items:`.
std::string ItemsText(const xjsim::ui::WindowState& state) {
  std::string out = " items:";
  for (size_t i = 0; i < state.items.size(); ++i) {
    const xjsim::ui::ItemState& item = state.items[i];
    out += i == 0 ? " " : " | ";
    out += (item.selected ? "*" : "") + Quoted(item.text) + "=" + std::to_string(item.data);
  }
  return out;
}

// Any value other than checked or indeterminate reads as unchecked.
std::string CheckText(UINT check) {
  return check == BST_CHECKED         ? " checked"
         : check == BST_INDETERMINATE ? " indeterminate"
                                      : " unchecked";
}

// Gives an empty string for a plain list; otherwise each flag adds a word with a leading space, so
// the result follows the head directly.
std::string ListKind(DWORD style) {
  std::string kind;
  if ((style & LBS_SORT) != 0) kind += " sort";
  if ((style & LBS_MULTIPLESEL) != 0) kind += " multiple";
  if ((style & LBS_EXTENDEDSEL) != 0) kind += " extended";
  if ((style & LBS_NOSEL) != 0) kind += " nosel";
  return kind;
}

// The class-specific part of a control's line: kind before the text, state after the rectangle.
void ControlParts(const Window& window, const xjsim::ui::WindowState& state, std::string& kind,
                  bool& showText, std::string& details) {
  const std::u16string& cls = window.cls->name;
  if (EqualsNoCase(cls, WC_BUTTONW)) {
    kind = " " + ButtonKind(window.style);
    const DWORD type = window.style & BS_TYPEMASK;
    // Push buttons, default push buttons, group boxes and owner-drawn buttons report no check
    // state; every other button type shows its check.
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_GROUPBOX &&
        type != BS_OWNERDRAW)
      details = CheckText(state.check);
  } else if (EqualsNoCase(cls, WC_STATICW)) {
    kind = " " + StaticKind(window.style);
    if (state.imageId != 0) details = " image=" + std::to_string(state.imageId);
  } else if (EqualsNoCase(cls, WC_EDITW)) {
    if ((window.style & ES_READONLY) != 0) kind = " readonly";
    details = " sel=" + std::to_string(state.selStart) + "-" + std::to_string(state.selEnd);
  } else if (EqualsNoCase(cls, WC_COMBOBOXW)) {
    kind = " " + ComboBoxKind(window.style);
    // A drop-down list's text is its selected entry, which the items already show, so only the
    // other combo types print their text.
    showText = (window.style & 0x3) != CBS_DROPDOWNLIST;
    details = " cursel=" + std::to_string(state.curSel) + ItemsText(state);
  } else if (EqualsNoCase(cls, WC_LISTBOXW)) {
    kind = ListKind(window.style);
    // List boxes and progress bars print no quoted text; their state is in `details`.
    showText = false;
    details = " cursel=" + std::to_string(state.curSel) + ItemsText(state);
  } else if (EqualsNoCase(cls, PROGRESS_CLASSW)) {
    showText = false;
    details = " pos=" + std::to_string(state.pos) + " range=" + std::to_string(state.rangeMin) +
              "-" + std::to_string(state.rangeMax) + " step=" + std::to_string(state.step);
  }
}

// Builds one of three line shapes: a dialog (template id plus the sheet details), a child control
// (id, class and class-specific parts), or any other top-level window (its class). The record is
// dereferenced unchecked, so the handle must be one Find knows.
std::string Line(HWND handle) {
  const WindowPtr window = Find(handle);
  const xjsim::ui::WindowState state = xjsim::ui::StateOf(handle);
  std::string head;
  std::string kind;
  bool showText = true;
  std::string details;
  if (window->dialog) {
    head = "dialog " + std::to_string(window->dialog->templateId);
    kind = SheetDetails(handle);
  } else if (window->parent != nullptr) {
    head = std::to_string(window->id) + " " + Utf16ToUtf8(window->cls->name);
    ControlParts(*window, state, kind, showText, details);
  } else {
    head = "window " + Utf16ToUtf8(window->cls->name);
  }
  std::string line = head + kind;
  if (showText) line += " " + Quoted(state.text);
  // ownVisible is the window's own WS_VISIBLE bit, so a shown control inside a hidden dialog still
  // reads "visible".
  line += state.ownVisible ? " visible" : " hidden";
  line += state.enabled ? " enabled" : " disabled";
  line += " rect=" + RectText(state.rect) + details;
  if (state.focus) line += " focus";
  return line;
}

// Each level indents two spaces. A window's line comes first, then its option-item lines one level
// deeper, then each child's subtree in child-list order. The loop walks a copy of the child list,
// so it does not rely on the record's vector staying unchanged during the recursion.
void DumpTree(HWND handle, int depth, std::string& out) {
  out += std::string(static_cast<size_t>(depth) * 2, ' ') + Line(handle) + "\n";
  out += OptionItemLines(handle, depth + 1);
  const WindowPtr window = Find(handle);
  for (HWND child : std::vector<HWND>(window->children)) DumpTree(child, depth + 1, out);
}

}  // namespace
}  // namespace xj::ui

// An unknown handle gives a default-constructed state. `visible` comes from IsWindowVisible and so
// depends on the ancestors too, while ownVisible and enabled read only this window's own style
// bits.
xjsim::ui::WindowState xjsim::ui::StateOf(HWND window) {
  WindowState state;
  const xj::ui::WindowPtr record = xj::ui::Find(window);
  if (!record) return state;
  state.className = record->cls->name;
  state.style = record->style;
  state.exStyle = record->exStyle;
  state.id = static_cast<int>(record->id);
  state.text = record->text;
  state.ownVisible = (record->style & WS_VISIBLE) != 0;
  state.visible = IsWindowVisible(window) != FALSE;
  state.enabled = (record->style & WS_DISABLED) == 0;
  state.focus = GetFocus() == window;
  state.rect = record->rect;
  xj::ui::AddControlState(record, state);
  return state;
}

// Gives an empty string for a handle Find does not know; otherwise dumps the tree rooted at that
// window at depth 0.
std::string xjsim::ui::Dump(HWND window) {
  std::string out;
  if (xj::ui::Find(window)) xj::ui::DumpTree(window, 0, out);
  return out;
}
