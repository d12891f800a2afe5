// Statics: text of any length (no notification when it changes), icon and bitmap statics that
// know the resource ordinal their template gave them, STN_CLICKED with SS_NOTIFY.
#include "controls/controls_internal.h"

namespace xj::ui {

// Runs static controls. StaticProc creates a StaticState on WM_CREATE and keeps one image handle,
// set by STM_SETICON or STM_SETIMAGE and returned by both getters. imageId is set apart from the
// window procedure, through SetStaticImageId. StaticKind names the SS_TYPEMASK type for dumps: the
// three etched types share one name, and any type not listed is called "frame".
std::string StaticKind(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
      return "left";
    case SS_CENTER:
      return "center";
    case SS_RIGHT:
      return "right";
    case SS_ICON:
      return "icon";
    case SS_BITMAP:
      return "bitmap";
    case SS_SIMPLE:
      return "simple";
    case SS_LEFTNOWORDWRAP:
      return "leftnowrap";
    case SS_OWNERDRAW:
      return "ownerdraw";
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME:
      return "etched";
    default:
      return "frame";
  }
}

void SetStaticImageId(HWND control, WORD id) {
  // Does nothing when the window is gone or is not a static.
  if (StaticState* state = ControlOf<StaticState>(Find(control))) state->imageId = id;
}

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hwnd);
  if (!window) return 0;
  if (message == WM_CREATE) {
    window->control = std::make_unique<StaticState>();
    return 0;
  }
  StaticState* state = ControlOf<StaticState>(window);
  if (state == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  switch (message) {
    case STM_SETICON:
    case STM_SETIMAGE: {
      const HANDLE old = state->image;
      // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam; both return the previous
      // handle.
      state->image = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(state->image);
    case WM_LBUTTONUP:
      // Reacting to the button-up only, a ClickControl down/up pair sends STN_CLICKED once.
      if ((window->style & SS_NOTIFY) != 0) Notify(hwnd, STN_CLICKED);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace xj::ui
