// What a scripted user's gestures do, by the class of the control they land on.
#include "controls/controls_internal.h"
#include "internal/unicode.h"

namespace xj::ui {

std::string ClickControl(HWND control) {
  const WindowPtr window = Find(control);
  if (!window) return "is gone";
  // The control's own procedure handles the click as the platform's mouse would deliver it.
  SendMessageW(control, WM_LBUTTONDOWN, 0, 0);
  SendMessageW(control, WM_LBUTTONUP, 0, 0);
  return "";
}

std::string PickEntry(HWND control, int index) {
  const WindowPtr window = Find(control);
  if (!window) return "is gone";
  if (EqualsNoCase(window->cls->name, WC_COMBOBOXW)) return PickComboEntry(control, index);
  if (EqualsNoCase(window->cls->name, WC_LISTBOXW)) return PickListEntry(control, index);
  return "is no combo or list box";
}

}  // namespace xj::ui

BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  return picce != nullptr && picce->dwSize == sizeof(INITCOMMONCONTROLSEX) ? TRUE : FALSE;
}
