// Dispatch through the message maps, and the procedure of subclassed windows.
#include "classlib_internal.h"

namespace {

// Non-command messages match by message alone. WM_COMMAND also needs the notification code (high
// word) and the control id (low word), for example BN_CLICKED from IDOK.
bool Matches(const MessageMapEntry& entry, UINT message, WPARAM wParam) {
  if (entry.message != message) return false;
  if (message != WM_COMMAND) return true;
  return entry.code == HIWORD(wParam) && entry.id == LOWORD(wParam);
}

// Calls a CWnd handler with the message's arguments as its signature takes them.
LRESULT CallHandler(CWnd& wnd, const MessageMapEntry& entry, WPARAM wParam, LPARAM lParam) {
  const MessageHandler& handler = entry.handler;
  // The signature selects which member of the handler union holds the function, and how the
  // arguments are converted.
  switch (entry.signature) {
    case MessageSignature::Void:
      (wnd.*handler.command)();
      return 0;
    case MessageSignature::Timer:
      (wnd.*handler.timer)(wParam);
      return 0;
    case MessageSignature::SysCommand:
      (wnd.*handler.sysCommand)(static_cast<UINT>(wParam), lParam);
      return 0;
    case MessageSignature::QueryDragIcon:
      return reinterpret_cast<LRESULT>((wnd.*handler.queryDragIcon)());
    case MessageSignature::Message:
      return (wnd.*handler.message)(wParam, lParam);
    case MessageSignature::End:
      return 0;
  }
  return 0;
}

}  // namespace

// The root map holds only the End terminator and has no base, so the chain walk stops here.
const MessageMap* CCmdTarget::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, MessageSignature::End, {.command = nullptr}}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam) {
  // Walks the most derived map first, then each base. The first matching entry wins, so a derived
  // class overrides its bases.
  for (; map != nullptr; map = map->base != nullptr ? map->base() : nullptr) {
    for (const MessageMapEntry* entry = map->entries; entry->signature != MessageSignature::End;
         ++entry) {
      if (Matches(*entry, message, wParam)) return entry;
    }
  }
  return nullptr;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const MessageMapEntry* entry = FindMessageEntry(GetMessageMap(), message, wParam);
  if (entry == nullptr) return FALSE;
  *result = CallHandler(*this, *entry, wParam, lParam);
  return TRUE;
}

// A mapped handler's result wins; anything unmapped goes to the default handling.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (OnWndMsg(message, wParam, lParam, &result)) return result;
  return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // After subclassing, unhandled messages go to the window's previous procedure, such as the
  // dialog's own.
  if (superProc_ != nullptr) return CallWindowProcW(superProc_, m_hWnd, message, wParam, lParam);
  return DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  // Replays the message being dispatched; called outside a dispatch, it returns 0.
  if (current_ == nullptr) return 0;
  return DefWindowProc(current_->message, current_->wParam, current_->lParam);
}

void CWnd::OnPaint() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }

void CWnd::SubclassAttached() {
  // SetWindowLongPtrW returns the procedure it replaced, which is kept for DefWindowProc.
  superProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ClassLibraryWindowProc)));
}

LRESULT CALLBACK ClassLibraryWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = xj::classlib::FindAttached(hWnd);
  // Windows with no attached object get only the system default handling.
  if (wnd == nullptr) return DefWindowProcW(hWnd, message, wParam, lParam);
  MSG current{hWnd, message, wParam, lParam, 0, {}, 0};
  // The outer message is saved because a handler can send messages that re-enter here. It is
  // restored once the inner dispatch ends.
  const MSG* outer = wnd->current_;
  wnd->current_ = &current;
  LRESULT result = wnd->WindowProc(message, wParam, lParam);
  wnd->current_ = outer;
  // WM_NCDESTROY is a window's last message, so the object lets go of the handle. Objects of child
  // windows that are already gone are detached too.
  if (message == WM_NCDESTROY) {
    wnd->Detach();
    xj::classlib::DetachDestroyed();
  }
  return result;
}
