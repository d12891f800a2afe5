// Buttons: push buttons, check boxes (automatic ones change their state before BN_CLICKED),
// group boxes. BM_SETCHECK sends nothing; BM_CLICK acts as a user's click.
#include "controls/controls_internal.h"

namespace xj::ui {
namespace {

// The low style bits that select the button's type.
DWORD Kind(DWORD style) { return style & BS_TYPEMASK; }

// Only these kinds keep a check state; for the others BM_GETCHECK answers BST_UNCHECKED, and
// BM_SETCHECK is ignored.
bool IsCheckBox(DWORD style) {
  switch (Kind(style)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return true;
    default:
      return false;
  }
}

// Focus moves first, then automatic kinds update their state, so BN_CLICKED reaches the parent
// after the change. BS_CHECKBOX and BS_RADIOBUTTON stay as they were, leaving the parent to set
// them. Group boxes ignore clicks.
void Click(HWND button) {
  const WindowPtr window = Find(button);
  ButtonState* state = ControlOf<ButtonState>(window);
  if (state == nullptr || Kind(window->style) == BS_GROUPBOX) return;
  SetFocus(button);
  if (Kind(window->style) == BS_AUTOCHECKBOX) {
    state->check = state->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (Kind(window->style) == BS_AUTO3STATE) {
    // Cycles unchecked, checked, indeterminate, then back to unchecked.
    state->check = (state->check + 1) % 3;
  } else if (Kind(window->style) == BS_AUTORADIOBUTTON) {
    // Checks only this button; other buttons in its group are not touched here.
    state->check = BST_CHECKED;
  }
  InvalidateRect(button, nullptr, FALSE);
  Notify(button, BN_CLICKED);
}

void FocusChanged(HWND button, bool focus) {
  const WindowPtr window = Find(button);
  if (ButtonState* state = ControlOf<ButtonState>(window)) state->focus = focus;
  // BN_SETFOCUS and BN_KILLFOCUS go to the parent only with BS_NOTIFY.
  if ((window->style & BS_NOTIFY) != 0) Notify(button, focus ? BN_SETFOCUS : BN_KILLFOCUS);
}

}  // namespace

// The label for a button type; any unlisted type is "button".
std::string ButtonKind(DWORD style) {
  switch (Kind(style)) {
    case BS_PUSHBUTTON:
      return "push";
    case BS_DEFPUSHBUTTON:
      return "defpush";
    case BS_CHECKBOX:
      return "checkbox";
    case BS_AUTOCHECKBOX:
      return "autocheck";
    case BS_RADIOBUTTON:
      return "radio";
    case BS_3STATE:
      return "3state";
    case BS_AUTO3STATE:
      return "auto3state";
    case BS_GROUPBOX:
      return "groupbox";
    case BS_AUTORADIOBUTTON:
      return "autoradio";
    case BS_OWNERDRAW:
      return "ownerdraw";
    default:
      return "button";
  }
}

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hwnd);
  if (!window) return 0;
  if (message == WM_CREATE) {
    // Until WM_CREATE creates the state, every other message goes to DefWindowProcW.
    window->control = std::make_unique<ButtonState>();
    return 0;
  }
  ButtonState* state = ControlOf<ButtonState>(window);
  if (state == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case BM_GETCHECK:
      return IsCheckBox(window->style) ? state->check : BST_UNCHECKED;
    case BM_SETCHECK:
      if (IsCheckBox(window->style)) {
        // Only the checked and indeterminate bits are kept; nothing is sent to the parent.
        state->check = static_cast<UINT>(wParam) & (BST_CHECKED | BST_INDETERMINATE);
        InvalidateRect(hwnd, nullptr, FALSE);
      }
      return 0;
    case BM_GETSTATE:
      return (IsCheckBox(window->style) ? state->check : 0) | (state->pushed ? BST_PUSHED : 0) |
             (state->focus ? BST_FOCUS : 0);
    case BM_SETSTATE:
      // Sets only the pushed flag, without repainting.
      state->pushed = wParam != 0;
      return 0;
    case BM_SETSTYLE:
      // Replaces the low word holding the button style and keeps the high word; a nonzero lParam
      // repaints with erase.
      window->style = (window->style & 0xFFFF0000u) | static_cast<WORD>(wParam);
      if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_CLICK:
      // As a user's click: a hidden or disabled button ignores it.
      if (CanTakeInput(hwnd)) Click(hwnd);
      return 0;
    case WM_LBUTTONUP:
      // A mouse release acts as a click.
      Click(hwnd);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      FocusChanged(hwnd, message == WM_SETFOCUS);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace xj::ui
