// Focus, activation and the dialog keyboard: Tab and Shift+Tab through the tab stops, Enter for
// the default button, Esc for IDCANCEL, F1 for help.
#include <algorithm>

#include "internal/unicode.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// True only when the window is registered and its class name matches the edit class, ignoring
// case.
bool IsEdit(HWND window) {
  const WindowPtr record = Find(window);
  return record && EqualsNoCase(record->cls->name, WC_EDITW);
}

// Visible, enabled children of the dialog with WS_TABSTOP, in tab order.
std::vector<HWND> TabStops(HWND dialog) {
  std::vector<HWND> stops;
  const WindowPtr record = Find(dialog);
  if (!record) return stops;
  for (HWND child : record->children) {
    const WindowPtr window = Find(child);
    if (window && (window->style & WS_TABSTOP) != 0 && (window->style & WS_VISIBLE) != 0 &&
        (window->style & WS_DISABLED) == 0)
      stops.push_back(child);
  }
  return stops;
}

// The control of the dialog that holds the focus window (the focus may be inside a control).
HWND ControlHolding(HWND dialog, HWND focus) {
  // Walks up from the focus window; the first ancestor whose parent is the dialog is the control,
  // and a focus on the dialog itself or outside it gives nullptr.
  for (WindowPtr window = Find(focus); window; window = Find(window->parent)) {
    if (window->parent == dialog) return window->handle;
    if (window->parent == nullptr) break;
  }
  return nullptr;
}

void PressDefaultButton(HWND dialog) {
  const LRESULT defId = SendMessageW(dialog, DM_GETDEFID, 0, 0);
  // Without DC_HASDEFID in the high word the default is IDOK; a reply with DC_HASDEFID and 1001 in
  // the low word presses control 1001.
  const int id = HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
  const HWND button = GetDlgItem(dialog, id);
  // A button that exists but cannot take input swallows the key; when no control has the id,
  // WM_COMMAND is still sent, with a null lParam.
  if (button != nullptr && !CanTakeInput(button)) return;
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

void AskForHelp(HWND dialog) {
  const HWND focus = GetFocus();
  const HWND control = ControlHolding(dialog, focus);
  HELPINFO info{};
  info.cbSize = sizeof info;
  info.iContextType = HELPINFO_WINDOW;
  // With no dialog control holding the focus, the help request names the dialog itself with
  // control id 0.
  info.iCtrlId = control != nullptr ? GetDlgCtrlID(control) : 0;
  info.hItemHandle = control != nullptr ? control : dialog;
  GetCursorPos(&info.MousePos);
  SendMessageW(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

void FocusDialogControl(HWND control) {
  SetFocus(control);
  // The edit's text is selected only if the focus really arrived, since SetFocus can refuse or a
  // WM_KILLFOCUS handler can move it on.
  if (GetFocus() == control && IsEdit(control)) SendMessageW(control, EM_SETSEL, 0, -1);
}

HWND FirstTabStop(HWND dialog) {
  const std::vector<HWND> stops = TabStops(dialog);
  return stops.empty() ? nullptr : stops.front();
}

bool DialogKey(HWND dialog, WPARAM key, bool shift) {
  switch (key) {
    // Tab and Shift+Tab count as handled even when the dialog has no tab stop to move to.
    case VK_TAB:
      if (const HWND next = GetNextDlgTabItem(dialog, GetFocus(), shift ? TRUE : FALSE))
        FocusDialogControl(next);
      return true;
    case VK_RETURN:
      PressDefaultButton(dialog);
      return true;
    case VK_ESCAPE:
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return true;
    case VK_F1:
      AskForHelp(dialog);
      return true;
    default:
      return false;
  }
}

void ActivateApplication(bool active) {
  // lParam names the thread of the other application; there is none.
  for (HWND window : TopLevelWindowsOf(std::this_thread::get_id())) {
    if (IsWindow(window)) SendMessageW(window, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
  }
}

}  // namespace xj::ui

// Focusing a window of another thread fails and changes nothing; a valid window also makes its
// root the active window, even when it already had the focus.
HWND SetFocus(HWND hWnd) {
  xj::ui::ThreadQueue& queue = xj::ui::CurrentQueue();
  const HWND old = queue.focus;
  if (hWnd != nullptr) {
    const xj::ui::WindowPtr window = xj::ui::FindOrFail(hWnd);
    if (!window || window->thread != std::this_thread::get_id()) return nullptr;
    queue.active = GetAncestor(hWnd, GA_ROOT);
  }
  if (hWnd == old) return old;
  // The new focus is stored before WM_KILLFOCUS is sent, so the losing window already sees
  // GetFocus pointing elsewhere.
  queue.focus = hWnd;
  if (old != nullptr && IsWindow(old))
    SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  // A handler of WM_KILLFOCUS may have moved the focus elsewhere already.
  if (hWnd != nullptr && queue.focus == hWnd)
    SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() { return xj::ui::CurrentQueue().focus; }

HWND GetActiveWindow() { return xj::ui::CurrentQueue().active; }

// The old window is told WA_INACTIVE with the new one in lParam, then the new one WA_ACTIVE with
// the old; nothing is sent when the active window does not change.
HWND SetActiveWindow(HWND hWnd) {
  xj::ui::ThreadQueue& queue = xj::ui::CurrentQueue();
  const HWND old = queue.active;
  if (hWnd != nullptr && !xj::ui::FindOrFail(hWnd)) return nullptr;
  if (old == hWnd) return old;
  queue.active = hWnd;
  if (old != nullptr && IsWindow(old))
    SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(hWnd));
  if (hWnd != nullptr) SendMessageW(hWnd, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  return old;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  const std::vector<HWND> stops = xj::ui::TabStops(hDlg);
  if (stops.empty()) return nullptr;
  const HWND current = xj::ui::ControlHolding(hDlg, hCtl);
  const auto at = std::find(stops.begin(), stops.end(), current);
  // A focus outside the stops starts the cycle at the last stop for Shift+Tab and at the first for
  // Tab.
  if (at == stops.end()) return bPrevious ? stops.back() : stops.front();
  const size_t index = static_cast<size_t>(at - stops.begin());
  const size_t count = stops.size();
  // Wraps at both ends: with three stops, going back from index 0 gives (0 + 3 - 1) % 3 = 2.
  return stops[bPrevious ? (index + count - 1) % count : (index + 1) % count];
}

BOOL IsDialogMessageW(HWND hDlg, LPMSG lpMsg) {
  if (lpMsg == nullptr || lpMsg->message != WM_KEYDOWN) return FALSE;
  // Only key-downs aimed at the dialog or one of its descendants are taken.
  if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
  // No key is held down here: the scripted user's Shift+Tab goes to the dialog manager directly.
  return xj::ui::DialogKey(hDlg, lpMsg->wParam, false) ? TRUE : FALSE;
}
