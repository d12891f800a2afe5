// Single-line edits. Setting the text (WM_SETTEXT) selects nothing, clears the modify flag and
// sends EN_UPDATE then EN_CHANGE to the parent at once, also when the text stays the same; each
// typed character replaces the selection and sends the pair again.
#include <algorithm>

#include "controls/controls_internal.h"
#include "internal/unicode.h"

namespace xj::ui {
namespace {

// Runs single-line and multiline edits whose text lives in window.text, with the selection, limit
// and modify flag in EditState. Typing arrives as WM_CHAR, through TypeIntoEdit or directly, and
// reaches TypeCharacter. Pasting and EM_REPLACESEL go straight to ReplaceSelection, which trims
// the insertion to the limit, and then Changed repaints and, for single-line edits only, sends
// EN_UPDATE and EN_CHANGE. When something does not fit, EN_MAXTEXT goes out. kLargestLimit caps
// EM_LIMITTEXT and is also what a zero limit stands for.
constexpr DWORD kLargestLimit = 0x7FFFFFFE;

bool IsMultiline(const Window& window) { return (window.style & ES_MULTILINE) != 0; }

void Changed(HWND edit, const Window& window) {
  InvalidateRect(edit, nullptr, TRUE);
  if (IsMultiline(window)) return;
  Notify(edit, EN_UPDATE);
  Notify(edit, EN_CHANGE);
}

// Replaces the selection with `text`, as far as the limit lets it; false when nothing fitted.
bool ReplaceSelection(Window& window, EditState& state, std::u16string_view text) {
  // The ends are ordered here, so a selection stored in either order is replaced the same way.
  const DWORD start = std::min(state.selStart, state.selEnd);
  const DWORD end = std::max(state.selStart, state.selEnd);
  const size_t kept = window.text.size() - (end - start);
  // Example: limit 10, text of 8 characters and a 2-character selection give kept 6 and room 4.
  // Pasting "abcdef" then inserts "abcd" and returns false. Text already over a lowered limit
  // leaves room 0.
  const size_t room = state.limit > kept ? state.limit - kept : 0;
  const std::u16string_view fitting = text.substr(0, std::min(text.size(), room));
  window.text.replace(start, end - start, fitting);
  // The caret ends right after the inserted text, with nothing selected.
  state.selStart = state.selEnd = start + static_cast<DWORD>(fitting.size());
  // The text counts as modified even when nothing fitted.
  state.modified = true;
  return fitting.size() == text.size();
}

void SetSelection(const Window& window, EditState& state, LONG start, LONG end) {
  const auto length = static_cast<LONG>(window.text.size());
  // A start of -1 collapses the selection onto selEnd.
  if (start == -1) {
    // Removes the selection; the caret stays.
    state.selStart = state.selEnd;
    return;
  }
  // An end of -1, or one past the text, means the end of the text. With "hello", (2, -1) selects
  // 2..5, and (4, 1) is ordered to 1..4.
  if (end == -1 || end > length) end = length;
  start = std::clamp<LONG>(start, 0, length);
  end = std::clamp<LONG>(end, 0, length);
  state.selStart = static_cast<DWORD>(std::min(start, end));
  state.selEnd = static_cast<DWORD>(std::max(start, end));
}

LRESULT GetSelection(const EditState& state, WPARAM startOut, LPARAM endOut) {
  if (startOut != 0) *reinterpret_cast<DWORD*>(startOut) = state.selStart;
  if (endOut != 0) *reinterpret_cast<DWORD*>(endOut) = state.selEnd;
  // The result packs both positions into 16 bits each, capped at 0xFFFF; the full values go only
  // through the pointers.
  return MAKELRESULT(static_cast<WORD>(std::min<DWORD>(state.selStart, 0xFFFF)),
                     static_cast<WORD>(std::min<DWORD>(state.selEnd, 0xFFFF)));
}

void TypeCharacter(HWND edit, Window& window, EditState& state, WCHAR c) {
  if ((window.style & ES_READONLY) != 0) return;
  if (c == VK_BACK) {
    // With nothing selected, backspace extends the selection one character to the left and deletes
    // it. At position 0 nothing is removed, but Changed still notifies.
    if (state.selStart == state.selEnd && state.selStart > 0) --state.selStart;
    ReplaceSelection(window, state, u"");
  } else if (!ReplaceSelection(window, state, std::u16string_view(&c, 1))) {
    Notify(edit, EN_MAXTEXT);
    return;
  }
  Changed(edit, window);
}

}  // namespace

std::string TypeIntoEdit(HWND edit, std::u16string_view text, bool paste) {
  const WindowPtr window = Find(edit);
  EditState* state = ControlOf<EditState>(window);
  if (state == nullptr) return "is no edit";
  // Focus moves first, so a read-only edit still takes the focus.
  FocusDialogControl(edit);
  if ((window->style & ES_READONLY) != 0) return "";
  if (paste) {
    // A paste inserts all the text at once and sends one EN_UPDATE/EN_CHANGE pair. Typing sends
    // WM_CHAR per character, and so a pair per character.
    if (!ReplaceSelection(*window, *state, text)) Notify(edit, EN_MAXTEXT);
    Changed(edit, *window);
    return "";
  }
  for (const char16_t c : text) SendMessageW(edit, WM_CHAR, c, 0);
  return "";
}

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hwnd);
  if (!window) return 0;
  if (message == WM_CREATE) {
    window->control = std::make_unique<EditState>();
    return 0;
  }
  EditState* state = ControlOf<EditState>(window);
  if (state == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT:
      // After the default procedure takes the new text, the selection is reset to 0..0 and the
      // modify flag cleared.
      DefWindowProcW(hwnd, message, wParam, lParam);
      state->selStart = state->selEnd = 0;
      state->modified = false;
      Changed(hwnd, *window);
      return TRUE;
    case WM_CHAR:
      TypeCharacter(hwnd, *window, *state, static_cast<WCHAR>(wParam));
      return 0;
    case EM_SETSEL:
      SetSelection(*window, *state, static_cast<LONG>(wParam), static_cast<LONG>(lParam));
      return 0;
    case EM_GETSEL:
      return GetSelection(*state, wParam, lParam);
    case EM_REPLACESEL:
      if (!ReplaceSelection(*window, *state, WideView(reinterpret_cast<LPCWSTR>(lParam))))
        Notify(hwnd, EN_MAXTEXT);
      Changed(hwnd, *window);
      return 0;
    case EM_LIMITTEXT:
      // Zero stands for the largest limit, and larger requests are capped at it.
      state->limit =
          wParam == 0 ? kLargestLimit : static_cast<DWORD>(std::min<WPARAM>(wParam, kLargestLimit));
      return 0;
    case EM_GETLIMITTEXT:
      return state->limit;
    case EM_SETREADONLY:
      // Only the style bit changes; TypeCharacter and TypeIntoEdit check it before touching the
      // text.
      window->style = wParam != 0 ? window->style | ES_READONLY : window->style & ~ES_READONLY;
      return TRUE;
    case EM_GETMODIFY:
      return state->modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      state->modified = wParam != 0;
      return 0;
    case EM_SCROLLCARET:
      return TRUE;
    case WM_LBUTTONDOWN:
      SetFocus(hwnd);
      return 0;
    case WM_SETFOCUS:
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace xj::ui
