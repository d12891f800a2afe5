// List boxes over the shared list model: single selection (LB_SETCURSEL, no notification),
// multiple and extended selection (LB_SETSEL, LB_GETSELITEMS ...; LB_ERR on single-selection
// lists), LBS_NOSEL lists that take no selection. Only users' actions notify (LBS_NOTIFY).
#include <algorithm>

#include "controls/controls_internal.h"
#include "internal/unicode.h"

namespace xj::ui {
namespace {

// Runs list boxes. ListBoxProc creates a ListBoxState and sends LB_ADDSTRING through
// LB_FINDSTRINGEXACT to ListMessage, which runs the shared list requests, then LB_SELECTSTRING and
// the top and caret messages, and hands the rest to SelectionMessage. Single-selection lists keep
// their selection in state.current. Multiple and extended lists keep it in each item's selected
// flag, with caret as the focused entry. PickListEntry, SelectEntries and DoubleClickEntry play
// user clicks, and they notify only on LBS_NOTIFY lists. IsMultiple treats LBS_MULTIPLESEL and
// LBS_EXTENDEDSEL alike.
bool IsMultiple(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

void NotifyIf(HWND list, const Window& window, WORD code) {
  if ((window.style & LBS_NOTIFY) != 0) Notify(list, code);
}

// The range is clipped to the list: with 4 items, (-2, 10) covers 0..3. When first is greater than
// last, nothing changes.
void SelectRange(ListBoxState& state, int first, int last, bool select) {
  first = std::max(first, 0);
  last = std::min(last, state.list.Count() - 1);
  for (int i = first; i <= last; ++i) state.list.At(i).selected = select;
}

LRESULT SelectionMessage(Window& window, ListBoxState& state, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  const bool multiple = IsMultiple(window.style);
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case LB_SETCURSEL:
      if (multiple) return LB_ERR;
      // An index outside the list clears the selection and returns LB_ERR, as -1 does.
      state.current = state.list.Has(index) ? index : -1;
      return state.list.Has(index) ? index : LB_ERR;
    case LB_GETCURSEL:
      // Multiple-selection lists answer with the caret, or LB_ERR when the list is empty.
      if (multiple) return state.list.Count() > 0 ? state.caret : LB_ERR;
      return state.current;
    case LB_SETSEL: {
      if (!multiple) return LB_ERR;
      // lParam names the item, and -1 means every item.
      const auto item = static_cast<int>(lParam);
      if (item == -1) {
        SelectRange(state, 0, state.list.Count() - 1, wParam != 0);
        return LB_OKAY;
      }
      if (!state.list.Has(item)) return LB_ERR;
      state.list.At(item).selected = wParam != 0;
      state.caret = item;
      return LB_OKAY;
    }
    case LB_GETSEL:
      if (!state.list.Has(index)) return LB_ERR;
      // A single-selection list answers from current; a multiple-selection list answers from the
      // item's flag.
      return (multiple ? state.list.At(index).selected : index == state.current) ? 1 : 0;
    case LB_GETSELCOUNT:
      if (!multiple) return LB_ERR;
      return std::count_if(state.list.Items().begin(), state.list.Items().end(),
                           [](const ListItem& item) { return item.selected; });
    case LB_GETSELITEMS: {
      if (!multiple) return LB_ERR;
      auto* out = reinterpret_cast<INT*>(lParam);
      int count = 0;
      // wParam is the buffer's capacity, so at most that many indexes are written. A null buffer
      // gets none and the result is 0.
      for (int i = 0; i < state.list.Count() && count < index && out != nullptr; ++i) {
        if (state.list.At(i).selected) out[count++] = i;
      }
      return count;
    }
    case LB_SELITEMRANGE:
      if (!multiple) return LB_ERR;
      // The first index comes from the low word and the last from the high word, so only indexes
      // up to 65535 can be named.
      SelectRange(state, LOWORD(lParam), HIWORD(lParam), wParam != 0);
      return LB_OKAY;
    case LB_SELITEMRANGEEX: {
      if (!multiple) return LB_ERR;
      // lParam is the last index, and wParam the first.
      const auto last = static_cast<int>(lParam);
      // first > last deselects the range from last to first.
      if (index <= last) {
        SelectRange(state, index, last, true);
      } else {
        SelectRange(state, last, index, false);
      }
      return LB_OKAY;
    }
    default:
      return LB_ERR;
  }
}

constexpr ListMessageRequest kListMessages[] = {
    {LB_ADDSTRING, ListRequest::Add},
    {LB_INSERTSTRING, ListRequest::Insert},
    {LB_DELETESTRING, ListRequest::Delete},
    {LB_RESETCONTENT, ListRequest::Reset},
    {LB_GETCOUNT, ListRequest::Count},
    {LB_GETTEXT, ListRequest::GetText},
    {LB_GETTEXTLEN, ListRequest::GetTextLength},
    {LB_SETITEMDATA, ListRequest::SetData},
    {LB_GETITEMDATA, ListRequest::GetData},
    {LB_FINDSTRING, ListRequest::Find},
    {LB_FINDSTRINGEXACT, ListRequest::FindExact},
};

LRESULT ListMessage(HWND hwnd, Window& window, ListBoxState& state, UINT message, WPARAM wParam,
                    LPARAM lParam) {
  for (const auto& [listMessage, request] : kListMessages) {
    if (listMessage != message) continue;
    const LRESULT result = HandleListRequest(
        state.list, state.current, (window.style & LBS_SORT) != 0, request, wParam, lParam);
    // Replacing the whole state also resets caret and top to 0.
    if (request == ListRequest::Reset) state = ListBoxState();
    // Only a count leaves the list untouched, so every other request repaints.
    if (request != ListRequest::Count) InvalidateRect(hwnd, nullptr, TRUE);
    return result;
  }
  const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
  switch (message) {
    case LB_SELECTSTRING: {
      // Multiple-selection lists reject LB_SELECTSTRING with LB_ERR.
      if (IsMultiple(window.style)) return LB_ERR;
      const int found = state.list.Find(index, WideView(reinterpret_cast<LPCWSTR>(lParam)), false);
      if (found >= 0) state.current = found;
      return found;
    }
    case LB_SETTOPINDEX:
      // Only an existing entry can become the top one.
      if (!state.list.Has(index)) return LB_ERR;
      state.top = index;
      return LB_OKAY;
    case LB_GETTOPINDEX:
      return state.top;
    case LB_GETCARETINDEX:
      return state.caret;
    default:
      // The remaining messages in the range go to SelectionMessage, and those it does not know
      // return LB_ERR.
      return SelectionMessage(window, state, message, wParam, lParam);
  }
}

// A user's click on an entry: one entry selected, LBN_SELCHANGE when that changed anything.
bool ClickEntry(Window& window, ListBoxState& state, int index) {
  // The caret moves even when the selection does not change.
  state.caret = index;
  if (!IsMultiple(window.style)) {
    const bool changed = state.current != index;
    state.current = index;
    return changed;
  }
  bool changed = false;
  for (int i = 0; i < state.list.Count(); ++i) {
    // Each flag is compared before it is overwritten. Clicking entry 0 when only entry 0 is
    // selected changes nothing and sends no notification.
    changed = changed || state.list.At(i).selected != (i == index);
    state.list.At(i).selected = i == index;
  }
  return changed;
}

}  // namespace

std::string PickListEntry(HWND list, int index) {
  const WindowPtr window = Find(list);
  ListBoxState* state = ControlOf<ListBoxState>(window);
  if (state == nullptr) return "is no list box";
  if (!state->list.Has(index)) return "has no entry " + std::to_string(index);
  SetFocus(list);
  // An LBS_NOSEL list takes the focus but no selection.
  if ((window->style & LBS_NOSEL) != 0) return "";
  const bool changed = ClickEntry(*window, *state, index);
  InvalidateRect(list, nullptr, TRUE);
  if (changed) NotifyIf(list, *window, LBN_SELCHANGE);
  return "";
}

std::string SelectEntries(HWND list, const std::vector<int>& indexes) {
  const WindowPtr window = Find(list);
  ListBoxState* state = ControlOf<ListBoxState>(window);
  if (state == nullptr) return "is no list box";
  if (!IsMultiple(window->style)) return "is no multiple-selection list";
  // Every index is checked before anything changes, so one bad index leaves the whole selection
  // untouched.
  for (const int index : indexes) {
    if (!state->list.Has(index)) return "has no entry " + std::to_string(index);
  }
  SetFocus(list);
  for (const int index : indexes) {
    // A control-click: that entry's selection turns over, the others stay.
    state->list.At(index).selected = !state->list.At(index).selected;
    state->caret = index;
    InvalidateRect(list, nullptr, TRUE);
    // Each toggle repaints and notifies on its own, so three indexes send three LBN_SELCHANGE
    // notifications.
    NotifyIf(list, *window, LBN_SELCHANGE);
  }
  return "";
}

std::string DoubleClickEntry(HWND list, int index) {
  // A double click is a pick, with its LBN_SELCHANGE when that applies, followed by LBN_DBLCLK.
  const std::string failed = PickListEntry(list, index);
  if (!failed.empty()) return failed;
  const WindowPtr window = Find(list);
  if (window) NotifyIf(list, *window, LBN_DBLCLK);
  return "";
}

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hwnd);
  if (!window) return 0;
  if (message == WM_CREATE) {
    window->control = std::make_unique<ListBoxState>();
    return 0;
  }
  ListBoxState* state = ControlOf<ListBoxState>(window);
  if (state == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The check passes every message numbered from LB_ADDSTRING through LB_FINDSTRINGEXACT.
  if (message >= LB_ADDSTRING && message <= LB_FINDSTRINGEXACT)
    return ListMessage(hwnd, *window, *state, message, wParam, lParam);
  switch (message) {
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      NotifyIf(hwnd, *window, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyIf(hwnd, *window, LBN_KILLFOCUS);
      return 0;
    case WM_MOUSEWHEEL: {
      // List boxes scroll by the wheel themselves: three entries a notch.
      const int notches = GET_WHEEL_DELTA_WPARAM(wParam) / 120;
      state->top = std::clamp(state->top - 3 * notches, 0, std::max(state->list.Count() - 1, 0));
      return 0;
    }
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace xj::ui
