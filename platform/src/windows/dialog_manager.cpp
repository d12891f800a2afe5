// The dialog manager: dialogs made from DLGTEMPLATEEX resources, the dialog class's default
// procedure with the platform's result rules, the modal loop and EndDialog.
#include <algorithm>

#include "controls/controls_internal.h"
#include "gdi/drawing_internal.h"
#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "windows/dialog_template.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// The font handle a dialog hands its controls; the stand-in has one dialog font.
const HFONT kDialogFont = reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(0x3D000010));

// Named classes pass through as their string. Ordinal atoms map to the five built-in control
// classes, and any other ordinal yields null. CreateControls treats that null as a failed control:
// it is skipped under DS_NOFAILCREATE, otherwise the whole dialog fails.
LPCWSTR ClassOfItem(const DialogItemTemplate& item) {
  if (!item.windowClass.isOrdinal) return item.windowClass.name.c_str();
  switch (item.windowClass.ordinal) {
    case kButtonAtom:
      return WC_BUTTONW;
    case kEditAtom:
      return WC_EDITW;
    case kStaticAtom:
      return WC_STATICW;
    case kListBoxAtom:
      return WC_LISTBOXW;
    case kComboBoxAtom:
      return WC_COMBOBOXW;
    default:
      return nullptr;
  }
}

// Messages whose result is the dialog procedure's own return value, not DWLP_MSGRESULT.
bool ReturnsDirectly(UINT message) {
  // Any message IsControlColorMessage accepts also goes straight back to the sender, so the value
  // the procedure returns for it is passed on unchanged.
  if (IsControlColorMessage(message)) return true;
  switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
      return true;
    default:
      return false;
  }
}

// The default push button: the one DM_SETDEFID named, else the first BS_DEFPUSHBUTTON.
LRESULT DefaultButtonId(HWND dialog, const DialogState& state) {
  // An id set through DM_SETDEFID wins only while a child with that id still exists. For example,
  // after DM_SETDEFID 5 and the destruction of control 5, the lookup falls through to the scan
  // below.
  if (state.defaultId != 0 && GetDlgItem(dialog, state.defaultId) != nullptr)
    return MAKELRESULT(state.defaultId, DC_HASDEFID);
  // Children are walked from GW_CHILD along GW_HWNDNEXT, so the first BS_DEFPUSHBUTTON in that
  // order wins. The class name is compared without regard to case.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const WindowPtr window = Find(child);
    if (window && EqualsNoCase(window->cls->name, WC_BUTTONW) &&
        (window->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      return MAKELRESULT(static_cast<WORD>(window->id), DC_HASDEFID);
  }
  // Zero means no default button. A found id comes back with DC_HASDEFID in the high word, e.g. id
  // 1 gives MAKELRESULT(1, DC_HASDEFID).
  return 0;
}

// Reached only when the dialog procedure returned 0 or there is no procedure. It handles a few
// messages itself and hands the rest to DefWindowProcW.
LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(dialog);
  switch (message) {
    case WM_ERASEBKGND:
      xj::gdi::EraseDrawing(reinterpret_cast<HDC>(wParam));
      return TRUE;
    case WM_CLOSE:
      // Closing becomes an IDCANCEL click, so the procedure handles closing in WM_COMMAND. lParam
      // is the IDCANCEL control, or null when there is none. Nothing here destroys the window.
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case DM_GETDEFID:
      return window && window->dialog ? DefaultButtonId(dialog, *window->dialog) : 0;
    case DM_SETDEFID:
      // Only the low 16 bits of wParam are kept. TRUE is returned even when the window has no
      // dialog state.
      if (window && window->dialog) window->dialog->defaultId = static_cast<WORD>(wParam);
      return TRUE;
    case WM_INITDIALOG:
    case WM_COMMAND:
    case WM_NOTIFY:
      // These end at 0 here instead of reaching DefWindowProcW.
      return 0;
    default:
      return DefWindowProcW(dialog, message, wParam, lParam);
  }
}

// Where a dialog goes: a child in its parent's client area, a modal or centred dialog in the
// middle of its owner (or the screen), any other at its place in the owner's client area.
POINT DialogPosition(const DialogTemplate& dialog, HWND parent, HWND owner, SIZE windowSize,
                     bool modal) {
  // The template position in dialog units becomes pixels. It is used as-is for child dialogs and
  // as an offset for non-centred popups.
  const POINT units{DialogUnitsToPixelsX(dialog.x), DialogUnitsToPixelsY(dialog.y)};
  if ((dialog.style & WS_CHILD) != 0) return units;
  if (modal || (dialog.style & DS_CENTER) != 0) {
    // The screen size is the default area, and the owner's window rectangle replaces it when there
    // is an owner. Example: a 1024x768 screen and a 300x200 window give (362, 284).
    RECT area{0, 0, GetDeviceCaps(GetDC(nullptr), HORZRES), GetDeviceCaps(GetDC(nullptr), VERTRES)};
    if (owner != nullptr) GetWindowRect(owner, &area);
    return {area.left + (area.right - area.left - windowSize.cx) / 2,
            area.top + (area.bottom - area.top - windowSize.cy) / 2};
  }
  // With no parent the origin stays 0,0, so the template x,y become screen coordinates.
  POINT origin{0, 0};
  if (parent != nullptr) ClientToScreen(parent, &origin);
  return {origin.x + units.x, origin.y + units.y};
}

HWND CreateDialogWindow(const DialogTemplate& dialog, HINSTANCE module, int templateId, HWND parent,
                        bool modal) {
  // WS_VISIBLE is dropped so the window stays hidden while controls are made and WM_INITDIALOG
  // runs. MakeDialog decides later from the template's own style whether to show it.
  const DWORD style = dialog.style & ~WS_VISIBLE;
  // Popups are owned by the top-level ancestor of the parent. Child dialogs and dialogs without a
  // parent get no owner, so modal centring then falls back to the screen.
  const HWND owner =
      (style & WS_CHILD) != 0 || parent == nullptr ? nullptr : GetAncestor(parent, GA_ROOT);
  // The frame follows from the style alone; a probe record gives its size.
  Window probe;
  probe.style = style;
  probe.exStyle = dialog.exStyle;
  probe.parent = (style & WS_CHILD) != 0 ? parent : nullptr;
  // The template's cx,cy describe the client area, and the frame is added on each side. For
  // example, 200 pixels of width with 3-pixel left and right borders gives 206.
  const RECT frame = FrameOf(probe);
  const SIZE windowSize{DialogUnitsToPixelsX(dialog.cx) + frame.left + frame.right,
                        DialogUnitsToPixelsY(dialog.cy) + frame.top + frame.bottom};
  const POINT at = DialogPosition(dialog, parent, owner, windowSize, modal);
  // The class is the ordinal atom when there is one, else the named class, else the default dialog
  // class when the name is empty.
  LPCWSTR cls = dialog.windowClass.isOrdinal      ? MAKEINTATOM(dialog.windowClass.ordinal)
                : dialog.windowClass.name.empty() ? WC_DIALOG
                                                  : dialog.windowClass.name.c_str();
  const HWND handle =
      CreateWindowExW(dialog.exStyle, cls, dialog.title.c_str(), style, at.x, at.y, windowSize.cx,
                      windowSize.cy, parent, nullptr, module, nullptr);
  // On failure no dialog state is attached, and the last error is whatever CreateWindowExW left.
  if (handle == nullptr) return nullptr;
  const WindowPtr window = Find(handle);
  // The state is attached only after creation, so messages handled earlier find window->dialog
  // null. DM_GETDEFID, DM_SETDEFID and EndDialog all check for that.
  window->dialog = std::make_unique<DialogState>();
  window->dialog->templateId = templateId;
  window->dialog->module = module;
  window->dialog->modal = modal;
  // Zero means no id was set, which makes DM_GETDEFID scan for a BS_DEFPUSHBUTTON.
  window->dialog->defaultId = 0;
  return handle;
}

bool CreateControls(HWND dialog, const DialogTemplate& layout, HINSTANCE module) {
  // Controls are created in template order.
  for (const DialogItemTemplate& item : layout.items) {
    LPCWSTR cls = ClassOfItem(item);
    const HWND control =
        cls == nullptr
            ? nullptr
            : CreateWindowExW(
                  item.exStyle, cls, item.title.isOrdinal ? nullptr : item.title.name.c_str(),
                  item.style | WS_CHILD, DialogUnitsToPixelsX(item.x), DialogUnitsToPixelsY(item.y),
                  DialogUnitsToPixelsX(item.cx), DialogUnitsToPixelsY(item.cy), dialog,
                  reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(item.id)), module, nullptr);
    if (control == nullptr) {
      // Under DS_NOFAILCREATE a failed control, including one with an unknown ordinal class, is
      // skipped. Otherwise the first failure aborts the whole dialog.
      if ((layout.style & DS_NOFAILCREATE) != 0) continue;
      return false;
    }
    if (item.title.isOrdinal) SetStaticImageId(control, item.title.ordinal);
    // FALSE asks for no redraw, since the dialog is still hidden at this point.
    if ((layout.style & DS_SETFONT) != 0)
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(kDialogFont), FALSE);
  }
  return true;
}

// Makes the dialog, its controls and runs WM_INITDIALOG; null when anything fails.
HWND MakeDialog(HINSTANCE module, int templateId, const BYTE* bytes, size_t size, HWND parent,
                DLGPROC proc, LPARAM param, bool modal) {
  DialogTemplate layout;
  // The recorded event carries the template number, which is 0 for in-memory templates.
  if (!ReadDialogTemplate(bytes, size, layout)) {
    SetLastError(ERROR_INVALID_DATA);
    RecordEvent("dialog " + std::to_string(templateId) + ": not a DLGTEMPLATEEX");
    return nullptr;
  }
  const HWND dialog = CreateDialogWindow(layout, module, templateId, parent, modal);
  if (dialog == nullptr) return nullptr;
  // DefDlgProcW reads the procedure from this slot on every message, so anything sent before this
  // point gets only default handling.
  SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  // The dialog gets the font before any of its controls exist.
  if ((layout.style & DS_SETFONT) != 0)
    SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(kDialogFont), FALSE);
  if (!CreateControls(dialog, layout, module)) {
    // The error is set after DestroyWindow, so it is the value the caller sees.
    DestroyWindow(dialog);
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const WindowPtr window = Find(dialog);
  // The first tab stop goes to the procedure as WM_INITDIALOG's wParam.
  const HWND first = FirstTabStop(dialog);
  window->dialog->initializing = true;
  const LRESULT focusFirst =
      SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The procedure may destroy the dialog during WM_INITDIALOG. The result is then null, and the
  // record is left untouched.
  if (!IsWindow(dialog)) return nullptr;
  window->dialog->initializing = false;
  // If EndDialog was called during WM_INITDIALOG, focus and showing are skipped. ModalDialog then
  // sees the ended flag and destroys the window.
  if (window->dialog->ended) return dialog;
  // WM_INITDIALOG returns its value directly. Nonzero asks for focus on the first tab stop, while
  // zero leaves focus to the procedure.
  if (focusFirst != 0 && first != nullptr) FocusDialogControl(first);
  // Modal dialogs are always shown, modeless ones only if the template had WS_VISIBLE. Child
  // dialogs are never made active.
  if ((layout.style & WS_VISIBLE) != 0 || modal) {
    ShowWindow(dialog, SW_SHOW);
    if ((layout.style & WS_CHILD) == 0) SetActiveWindow(dialog);
  }
  return dialog;
}

// The template of a module's RT_DIALOG resource; null with the resource error when missing.
const BYTE* FindTemplate(HINSTANCE module, LPCWSTR name, size_t& size) {
  const HRSRC resource = FindResourceW(module, name, RT_DIALOG);
  // A missing resource leaves the error from FindResourceW in place.
  if (resource == nullptr) return nullptr;
  // The resource size bounds how far the template parser may read.
  size = SizeofResource(module, resource);
  return static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
}

int TemplateNumber(LPCWSTR name) {
  // An integer resource name gives its number, e.g. MAKEINTRESOURCE(101) gives 101. String names
  // give 0, the same as in-memory templates.
  return IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

// Setting the quit flag and code under the lock puts WM_QUIT back, so the loop outside the modal
// dialog also ends with the same code.
void RepostQuit(int code) {
  ThreadQueue& queue = CurrentQueue();
  std::lock_guard<std::mutex> lock(Lock());
  queue.quit = true;
  queue.quitCode = code;
}

// The modal loop: runs until EndDialog, then destroys the dialog and gives back the owner.
INT_PTR RunModal(HWND dialog) {
  const WindowPtr window = Find(dialog);
  if (!window) return -1;
  // The owner is read first because the dialog is destroyed before the owner is reactivated.
  const HWND owner = window->owner;
  // The loop stops once EndDialog has set ended. A WM_QUIT instead forces the result to 0.
  RunModalLoop(
      dialog, [&] { return window->dialog->ended; },
      [&] {
        RecordEvent("dialog " + std::to_string(window->dialog->templateId) + " closed by WM_QUIT");
        window->dialog->result = 0;
      });
  const INT_PTR result = window->dialog->result;
  if (IsWindow(dialog)) DestroyWindow(dialog);
  // The owner becomes the queue's active window again, but only if it still exists.
  if (owner != nullptr && IsWindow(owner)) CurrentQueue().active = owner;
  return result;
}

INT_PTR ModalDialog(HINSTANCE module, int templateId, const BYTE* bytes, size_t size, HWND parent,
                    DLGPROC proc, LPARAM param) {
  const HWND dialog = MakeDialog(module, templateId, bytes, size, parent, proc, param, true);
  if (dialog == nullptr) return -1;
  const WindowPtr window = Find(dialog);
  if (window->dialog->ended) {
    // Ended during WM_INITDIALOG: never shown.
    const INT_PTR result = window->dialog->result;
    DestroyWindow(dialog);
    return result;
  }
  // RunModal loops, destroys the dialog and returns its result. A failed creation has already
  // returned -1.
  return RunModal(dialog);
}

}  // namespace

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Every message goes through DefDlgProcW, so the dialog procedure sees each one before default
  // handling.
  return DefDlgProcW(hwnd, message, wParam, lParam);
}

// This only marks the dialog ended with IDCANCEL, and the modal loop notices on its next check.
void CancelModalDialog(HWND dialog) { EndDialog(dialog, IDCANCEL); }

void RunModalLoop(HWND dialog, const std::function<bool()>& done,
                  const std::function<void()>& onQuit) {
  const WindowPtr window = Find(dialog);
  const HWND owner = window ? window->owner : nullptr;
  // EnableWindow returns FALSE when the window was enabled before. So only an owner that was
  // enabled gets re-enabled at the end, and an already disabled owner stays disabled.
  const bool ownerWasEnabled = owner != nullptr && EnableWindow(owner, FALSE) == FALSE;
  ThreadQueue& queue = CurrentQueue();
  // Nested modal dialogs each push themselves here, and each removes only its own entry when its
  // loop ends.
  queue.modal.push_back(dialog);
  // done() is checked before each message. Destroying the dialog by other means also ends the
  // loop.
  while (!done() && IsWindow(dialog)) {
    MSG message;
    if (TakeQueuedMessage(message, nullptr, 0, 0, true)) {
      if (message.message == WM_QUIT) {
        onQuit();
        // Reposting the code lets the next loop out see the same WM_QUIT.
        RepostQuit(static_cast<int>(message.wParam));
        break;
      }
      // IsDialogMessageW gets each message first, and only messages it declines are translated and
      // dispatched.
      if (!IsDialogMessageW(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      continue;
    }
    // With nothing queued the loop waits, and ReportNothingToDo is called when WaitWhileIdle
    // returns false.
    if (!WaitWhileIdle()) ReportNothingToDo(dialog);
  }
  // Every entry for this dialog is removed before the owner is re-enabled.
  std::erase(queue.modal, dialog);
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
}

HWND CreateDialogFromTemplate(HINSTANCE module, int templateId, const BYTE* bytes, size_t size,
                              HWND parent, DLGPROC proc, LPARAM param) {
  // Modeless: the handle comes back right after WM_INITDIALOG, and the caller's own message loop
  // drives the dialog.
  return MakeDialog(module, templateId, bytes, size, parent, proc, param, false);
}

}  // namespace xj::ui

HWND CreateDialogParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  size_t size = 0;
  const BYTE* bytes = xj::ui::FindTemplate(hInstance, lpTemplateName, size);
  // A missing resource returns null with the error from FindResourceW.
  if (bytes == nullptr) return nullptr;
  return xj::ui::MakeDialog(hInstance, xj::ui::TemplateNumber(lpTemplateName), bytes, size,
                            hWndParent, lpDialogFunc, dwInitParam, false);
}

// In-memory templates record template number 0, so events and TemplateIdOf report 0 for them.
HWND CreateDialogIndirectParamW(HINSTANCE hInstance, LPCVOID lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  // A template in memory carries no size of its own: the caller vouches for it.
  return xj::ui::MakeDialog(hInstance, 0, static_cast<const BYTE*>(lpTemplate), SIZE_MAX,
                            hWndParent, lpDialogFunc, dwInitParam, false);
}

INT_PTR DialogBoxParamW(HINSTANCE hInstance, LPCWSTR lpTemplateName, HWND hWndParent,
                        DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  size_t size = 0;
  const BYTE* bytes = xj::ui::FindTemplate(hInstance, lpTemplateName, size);
  // A missing resource returns -1, the same value as a dialog that fails to be created.
  if (bytes == nullptr) return -1;
  return xj::ui::ModalDialog(hInstance, xj::ui::TemplateNumber(lpTemplateName), bytes, size,
                             hWndParent, lpDialogFunc, dwInitParam);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE hInstance, LPCVOID lpTemplate, HWND hWndParent,
                                DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  // Returns -1 when the template does not parse or the dialog cannot be made, otherwise the
  // EndDialog value.
  return xj::ui::ModalDialog(hInstance, 0, static_cast<const BYTE*>(lpTemplate), SIZE_MAX,
                             hWndParent, lpDialogFunc, dwInitParam);
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult) {
  const xj::ui::WindowPtr window = xj::ui::FindOrFail(hDlg);
  // Windows without dialog state are refused, the same as unknown handles.
  if (!window || !window->dialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Nothing is destroyed or hidden here. The modal loop or ModalDialog does that, while a modeless
  // dialog stays until destroyed. A second call overwrites the result.
  window->dialog->ended = true;
  window->dialog->result = nResult;
  xj::ui::RecordEvent("EndDialog " + std::to_string(window->dialog->templateId) +
                      " value=" + std::to_string(nResult));
  return TRUE;
}

LRESULT DefDlgProcW(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(hDlg, DWLP_DLGPROC));
  if (proc != nullptr) {
    // The slot is cleared first, so a procedure that returns nonzero without setting it yields 0,
    // not a previous message's value.
    SetWindowLongPtrW(hDlg, DWLP_MSGRESULT, 0);
    const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
    if (handled != 0) {
      // Example: TRUE from WM_INITDIALOG comes back as TRUE, while TRUE from WM_COMMAND yields the
      // DWLP_MSGRESULT value instead.
      if (xj::ui::ReturnsDirectly(Msg)) return handled;
      // If the procedure destroyed the dialog, the slot can no longer be read, so 0 is returned.
      return IsWindow(hDlg) ? GetWindowLongPtrW(hDlg, DWLP_MSGRESULT) : 0;
    }
    // If the message was unhandled and the dialog is gone, default handling is skipped.
    if (!IsWindow(hDlg)) return 0;
  }
  return xj::ui::DefaultDialogHandling(hDlg, Msg, wParam, lParam);
}

// Gives 0 for unknown handles, windows without dialog state, and dialogs from in-memory or
// string-named templates.
int xjsim::ui::TemplateIdOf(HWND dialog) {
  const xj::ui::WindowPtr window = xj::ui::Find(dialog);
  return window && window->dialog ? window->dialog->templateId : 0;
}
