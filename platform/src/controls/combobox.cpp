// Combo boxes over the shared list model. Programmatic changes (CB_ADDSTRING, CB_SETCURSEL,
// CB_RESETCONTENT ...) send nothing; a user's pick sends CBN_SELCHANGE when the selection changed
// and CBN_SELENDOK always, also when the same entry is chosen again.
#include "controls/controls_internal.h"
#include "internal/unicode.h"

namespace xj::ui {
namespace {

// Runs combo boxes. ComboBoxProc creates a ComboBoxState on WM_CREATE. It routes the shared list
// messages through kListMessages to HandleListRequest and the selection messages to
// SelectionMessage, and handles the text, drop and focus messages itself. Select is the one step
// that moves state.current, and for boxes with an edit field it also copies the chosen entry's
// text into editText, so the edit text follows every selection change. PickComboEntry plays a
// user's pick as drop, select, notify, close. Kind keeps the low two style bits, which tell
// simple, drop-down and drop-down-list apart.
DWORD Kind(DWORD style) { return style & 0x3; }

bool HasEdit(DWORD style) { return Kind(style) != CBS_DROPDOWNLIST; }

// An index of -1 or one outside the list leaves an edit-style box with empty edit text; drop-down
// lists keep no edit text at all.
void Select(const Window& window, ComboBoxState& state, int index) {
  state.current = index;
  if (HasEdit(window.style))
    state.editText = state.list.Has(index) ? state.list.At(index).text : u"";
}

// The list messages and what they ask of the list.
constexpr ListMessageRequest kListMessages[] = {
    {CB_ADDSTRING, ListRequest::Add},
    {CB_INSERTSTRING, ListRequest::Insert},
    {CB_DELETESTRING, ListRequest::Delete},
    {CB_RESETCONTENT, ListRequest::Reset},
    {CB_GETCOUNT, ListRequest::Count},
    {CB_GETLBTEXT, ListRequest::GetText},
    {CB_GETLBTEXTLEN, ListRequest::GetTextLength},
    {CB_SETITEMDATA, ListRequest::SetData},
    {CB_GETITEMDATA, ListRequest::GetData},
    {CB_FINDSTRING, ListRequest::Find},
    {CB_FINDSTRINGEXACT, ListRequest::FindExact},
};

// The selection messages: none of them notifies.
LRESULT SelectionMessage(HWND hwnd, Window& window, ComboBoxState& state, UINT message,
                         WPARAM wParam, LPARAM lParam) {
  // Going through INT_PTR turns a wParam of -1 into the int -1 rather than a large positive value.
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (message == CB_GETCURSEL) return state.current;
  if (message == CB_SETCURSEL) {
    // An index outside the list clears the selection and still returns CB_ERR, so CB_SETCURSEL
    // with -1 both deselects and reports CB_ERR.
    Select(window, state, state.list.Has(index) ? index : -1);
    InvalidateRect(hwnd, nullptr, TRUE);
    return state.list.Has(index) ? index : CB_ERR;
  }
  // CB_SELECTSTRING
  const int found = state.list.Find(index, WideView(reinterpret_cast<LPCWSTR>(lParam)), false);
  // When no entry matches, the selection stays as it was and -1 is returned.
  if (found >= 0) Select(window, state, found);
  return found;
}

}  // namespace

// For example, CBS_DROPDOWN | CBS_SORT gives "dropdown sort". Any kind that is neither simple nor
// drop-down is named "droplist".
std::string ComboBoxKind(DWORD style) {
  std::string kind = Kind(style) == CBS_SIMPLE     ? "simple"
                     : Kind(style) == CBS_DROPDOWN ? "dropdown"
                                                   : "droplist";
  return (style & CBS_SORT) != 0 ? kind + " sort" : kind;
}

// Sends CBN_DROPDOWN, then CBN_SELCHANGE only when the entry differs, then CBN_SELENDOK every
// time, then CBN_CLOSEUP.
std::string PickComboEntry(HWND combo, int index) {
  const WindowPtr window = Find(combo);
  ComboBoxState* state = ControlOf<ComboBoxState>(window);
  if (state == nullptr) return "is no combo box";
  if (!state->list.Has(index)) return "has no entry " + std::to_string(index);
  SetFocus(combo);
  // dropped stays true while the selection notifications go out, so a handler that asks
  // CB_GETDROPPEDSTATE sees the list open.
  state->dropped = true;
  Notify(combo, CBN_DROPDOWN);
  // Taken before Select overwrites current; picking the entry already selected sends no
  // CBN_SELCHANGE.
  const bool changed = state->current != index;
  Select(*window, *state, index);
  InvalidateRect(combo, nullptr, TRUE);
  if (changed) Notify(combo, CBN_SELCHANGE);
  Notify(combo, CBN_SELENDOK);
  state->dropped = false;
  Notify(combo, CBN_CLOSEUP);
  return "";
}

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hwnd);
  if (!window) return 0;
  if (message == WM_CREATE) {
    window->control = std::make_unique<ComboBoxState>();
    return 0;
  }
  ComboBoxState* state = ControlOf<ComboBoxState>(window);
  // A window that got no ComboBoxState answers every message through the default procedure.
  if (state == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  for (const ListMessageRequest& list : kListMessages) {
    if (list.message != message) continue;
    const LRESULT result = HandleListRequest(
        state->list, state->current, (window->style & CBS_SORT) != 0, list.request, wParam, lParam);
    // HandleListRequest already set current to -1; Select is called as well so that the edit text
    // is cleared.
    if (list.request == ListRequest::Reset) Select(*window, *state, -1);
    // A count only reads the list, so it needs no repaint.
    if (list.request != ListRequest::Count) InvalidateRect(hwnd, nullptr, TRUE);
    return result;
  }
  if (message == CB_GETCURSEL || message == CB_SETCURSEL || message == CB_SELECTSTRING)
    return SelectionMessage(hwnd, *window, *state, message, wParam, lParam);
  // The current entry's text, or empty with no selection; drop-down lists report it as their
  // window text.
  const std::u16string& selected =
      state->list.Has(state->current) ? state->list.At(state->current).text : u"";
  switch (message) {
    case CB_LIMITTEXT:
      // Zero means the largest limit, the same value the field starts with.
      state->limit = wParam == 0 ? 0x7FFFFFFE : static_cast<DWORD>(wParam);
      return TRUE;
    case CB_SHOWDROPDOWN:
      state->dropped = wParam != 0;
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return state->dropped ? TRUE : FALSE;
    case WM_SETTEXT:
      // A drop-down list has no edit field, so setting its text fails with CB_ERR.
      if (!HasEdit(window->style)) return CB_ERR;
      state->editText = WideView(reinterpret_cast<LPCWSTR>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXT: {
      // window->text is refreshed before the default procedure copies it, so WM_GETTEXT reports
      // the edit text or the selected entry.
      window->text = HasEdit(window->style) ? state->editText : selected;
      return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(HasEdit(window->style) ? state->editText.size()
                                                         : selected.size());
    case WM_CHAR:
      if (!HasEdit(window->style)) return 0;
      // Backspace drops the last character, and other characters are appended only below the
      // limit. Both notifications go out even when nothing changed, such as a backspace on empty
      // text.
      if (wParam == VK_BACK) {
        if (!state->editText.empty()) state->editText.pop_back();
      } else if (state->editText.size() < state->limit) {
        state->editText += static_cast<char16_t>(wParam);
      }
      Notify(hwnd, CBN_EDITUPDATE);
      Notify(hwnd, CBN_EDITCHANGE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      Notify(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Notify(hwnd, CBN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace xj::ui
