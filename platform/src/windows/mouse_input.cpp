// The mouse of the scripted user: the cursor moves to a screen point, and WM_MOUSEMOVE or
// WM_MOUSEWHEEL goes to the window under it, found as the platform's hit-testing finds it.
#include <algorithm>

#include "controls/controls_internal.h"
#include "internal/unicode.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// Group boxes and statics without SS_NOTIFY answer HTTRANSPARENT to hit-testing: the point
// belongs to what lies below them.
bool LetsThePointThrough(const Window& window) {
  if (EqualsNoCase(window.cls->name, WC_BUTTONW))
    return (window.style & BS_TYPEMASK) == BS_GROUPBOX;
  return EqualsNoCase(window.cls->name, WC_STATICW) && (window.style & SS_NOTIFY) == 0;
}

// Whether the window takes the point: a closed combo box only over its selection field.
bool Contains(const WindowPtr& window, POINT screen) {
  RECT rect;
  if (!GetWindowRect(window->handle, &rect)) return false;
  const ComboBoxState* combo = ControlOf<ComboBoxState>(window);
  if (combo != nullptr && !combo->dropped)
    rect.bottom = std::min(rect.bottom, rect.top + MulDiv(kClosedComboHeight, ScreenDpi(), 96));
  return screen.x >= rect.left && screen.x < rect.right && screen.y >= rect.top &&
         screen.y < rect.bottom;
}

}  // namespace

HWND WindowAtScreenPoint(HWND root, POINT screen) {
  const WindowPtr window = Find(root);
  if (!window) return nullptr;
  // Children in z-order, the first control of a template on top.
  for (HWND child : std::vector<HWND>(window->children)) {
    const WindowPtr record = Find(child);
    if (!record || (record->style & WS_VISIBLE) == 0 || LetsThePointThrough(*record) ||
        !Contains(record, screen))
      continue;
    // A disabled window takes no mouse input: its parent gets it.
    if ((record->style & WS_DISABLED) != 0) return root;
    return WindowAtScreenPoint(child, screen);
  }
  return root;
}

void MoveMouse(HWND root, POINT screen) {
  SetCursorPos(screen.x, screen.y);
  const HWND target = WindowAtScreenPoint(root, screen);
  POINT client = screen;
  ScreenToClient(target, &client);
  SendMessageW(target, WM_MOUSEMOVE, 0,
               MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
}

void TurnMouseWheel(HWND root, POINT screen, int delta) {
  SetCursorPos(screen.x, screen.y);
  SendMessageW(WindowAtScreenPoint(root, screen), WM_MOUSEWHEEL,
               MAKEWPARAM(0, static_cast<WORD>(delta)),
               MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

}  // namespace xj::ui
