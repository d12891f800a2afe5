// The table behind HWND and the window classes: registering classes, creating and destroying
// windows, their data (GetWindowLongPtrW and the class's extra bytes) and their relations.
#include <algorithm>
#include <cstring>
#include <map>

#include "internal/unicode.h"
#include "platform/sim_ui.h"
#include "windows/windows_internal.h"

namespace xj::ui {
namespace {

// Handles start here and step by 4. nextHandle only grows, so a destroyed window's handle is never
// given out again and Find returns null for it.
constexpr std::uintptr_t kFirstHandle = 0x00020010;
// Each RegisterClassExW takes the next atom from here. Built-in classes other than the dialog
// class have atom 0 and so cannot be found by atom.
constexpr ATOM kFirstClassAtom = 0xC000;

struct Table {
  std::map<std::uintptr_t, WindowPtr> windows;
  // Kept in step with windows: every insertion and removal touches both containers under the lock.
  // This order is what TopLevelWindows and top-level sibling walks use.
  std::vector<HWND> order;  // every window in creation order
  std::vector<std::shared_ptr<const WindowClass>> classes;
  std::uintptr_t nextHandle = kFirstHandle;
  ATOM nextAtom = kFirstClassAtom;
  // Built-ins are added on the first class lookup, not at start-up.
  bool builtInsAdded = false;
};

// Never destroyed: windows may outlive static objects of other areas at the end of a process.
Table& TheTable() {
  // Allocated and never deleted, so lookups still work during process exit.
  static Table* table = new Table;
  return *table;
}

std::shared_ptr<const WindowClass> BuiltIn(std::u16string name, ATOM atom, WNDPROC proc,
                                           int wndExtra) {
  auto cls = std::make_shared<WindowClass>();
  cls->name = std::move(name);
  cls->atom = atom;
  cls->proc = proc;
  cls->wndExtra = wndExtra;
  // builtIn makes UnregisterClassW refuse the class.
  cls->builtIn = true;
  return cls;
}

// Lock held.
void AddBuiltInsLocked(Table& table) {
  // The flag makes repeated calls add the built-ins only once.
  if (table.builtInsAdded) return;
  table.builtInsAdded = true;
  // The dialog class is the only built-in with an atom, so it can also be named by WC_DIALOG_ATOM.
  // DLGWINDOWEXTRA sizes its extra bytes.
  table.classes.push_back(BuiltIn(u"#32770", WC_DIALOG_ATOM, DialogWindowProc, DLGWINDOWEXTRA));
  table.classes.push_back(BuiltIn(WC_BUTTONW, 0, ButtonProc, 0));
  table.classes.push_back(BuiltIn(WC_STATICW, 0, StaticProc, 0));
  table.classes.push_back(BuiltIn(WC_EDITW, 0, EditProc, 0));
  table.classes.push_back(BuiltIn(WC_COMBOBOXW, 0, ComboBoxProc, 0));
  table.classes.push_back(BuiltIn(WC_LISTBOXW, 0, ListBoxProc, 0));
  table.classes.push_back(BuiltIn(PROGRESS_CLASSW, 0, ProgressProc, 0));
}

// A class by name (regardless of case) or atom. Lock held.
std::shared_ptr<const WindowClass> FindClassLocked(Table& table, LPCWSTR name) {
  // Ensures the built-ins exist before any search, so CreateWindowExW with WC_BUTTONW works
  // without registration and RegisterClassExW cannot reuse a built-in name.
  AddBuiltInsLocked(table);
  for (const auto& cls : table.classes) {
    // An atom search skips classes with atom 0, so an atom of 0 matches nothing. The first match
    // in list order wins, and built-ins come first.
    if (IS_INTRESOURCE(name) ? cls->atom != 0 && cls->atom == reinterpret_cast<ULONG_PTR>(name)
                             : EqualsNoCase(cls->name, WideView(name)))
      return cls;
  }
  return nullptr;
}

bool ExtraIndexFits(const Window& window, int index) {
  // The whole LONG_PTR must fit. Example: 16 extra bytes with an 8-byte LONG_PTR allow offsets 0
  // to 8 and reject 12. Offsets that are not multiples of 8 are allowed.
  return index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= window.extra.size();
}

void DestroyTree(HWND handle);

// Owned top-level windows go before their owner.
void DestroyOwnedWindows(HWND owner) {
  // Iterates a copy of the list, so windows can be removed during the loop. The destroying flag
  // skips owned windows that are already being torn down.
  for (HWND other : TopLevelWindows()) {
    const WindowPtr window = Find(other);
    if (window && window->owner == owner && !window->destroying) DestroyWindow(other);
  }
}

void ForgetFocusAndActivation(const Window& window) {
  ThreadQueue& queue = CurrentQueue();
  // Focus is dropped if it is on the window or inside it. IsChild runs before the window is
  // unlinked, while parent links still hold.
  if (queue.focus != nullptr &&
      (queue.focus == window.handle || IsChild(window.handle, queue.focus)))
    queue.focus = nullptr;
  // Activation passes to the owner, which may be null.
  if (queue.active == window.handle) queue.active = window.owner;
}

void RemoveFromTable(const Window& window) {
  std::lock_guard<std::mutex> lock(Lock());
  Table& table = TheTable();
  if (window.parent != nullptr) {
    const auto parent = table.windows.find(reinterpret_cast<std::uintptr_t>(window.parent));
    // Unlinks the window from its parent's children, so GetDlgItem and GetWindow stop finding it.
    // In DestroyTree a child is removed before its parent, so the parent is still present.
    if (parent != table.windows.end()) std::erase(parent->second->children, window.handle);
  }
  std::erase(table.order, window.handle);
  // After this, Find returns null for the handle. The Window object lives on as long as some
  // WindowPtr still holds it.
  table.windows.erase(reinterpret_cast<std::uintptr_t>(window.handle));
}

// WM_DESTROY to the window, then its children are destroyed, then WM_NCDESTROY.
void DestroyTree(HWND handle) {
  const WindowPtr window = Find(handle);
  // The destroying flag stops re-entry, for example DestroyWindow called again from a WM_DESTROY
  // handler.
  if (!window || window->destroying) return;
  window->destroying = true;
  DestroyOwnedWindows(handle);
  RemoveTimersOf(handle);
  ForgetFocusAndActivation(*window);
  Deliver(handle, WM_DESTROY, 0, 0);
  // Copied because each child's RemoveFromTable erases that child from window->children during the
  // loop.
  const std::vector<HWND> children = window->children;
  for (HWND child : children) DestroyTree(child);
  // Both messages come before removal from the table, so their handlers can still Find the window.
  Deliver(handle, WM_NCDESTROY, 0, 0);
  RemoveFromTable(*window);
}

}  // namespace

// Leaked for the same reason as the table.
std::mutex& Lock() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

WindowPtr Find(HWND handle) {
  std::lock_guard<std::mutex> lock(Lock());
  const Table& table = TheTable();
  const auto found = table.windows.find(reinterpret_cast<std::uintptr_t>(handle));
  // A shared pointer is returned, so the caller keeps the window alive after the lock is released.
  return found == table.windows.end() ? nullptr : found->second;
}

WindowPtr FindOrFail(HWND handle) {
  WindowPtr window = Find(handle);
  if (!window) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return window;
}

std::vector<HWND> TopLevelWindows() {
  std::lock_guard<std::mutex> lock(Lock());
  std::vector<HWND> out;
  for (HWND handle : TheTable().order) {
    // at() finds every handle here, because order and windows change together under this lock.
    const WindowPtr& window = TheTable().windows.at(reinterpret_cast<std::uintptr_t>(handle));
    if (window->parent == nullptr) out.push_back(handle);
  }
  return out;
}

std::vector<HWND> TopLevelWindowsOf(std::thread::id thread) {
  std::vector<HWND> out;
  for (HWND handle : TopLevelWindows()) {
    const WindowPtr window = Find(handle);
    if (window && window->thread == thread) out.push_back(handle);
  }
  return out;
}

// Calls the window's current procedure directly, on the calling thread. For spied windows the
// message is recorded first, so the log follows call order even when the handler sends further
// messages.
LRESULT Deliver(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = FindOrFail(handle);
  if (!window) return 0;
  if (window->spied) RecordEvent(xjsim::ui::DescribeMessage(handle, message, wParam, lParam));
  return window->proc(handle, message, wParam, lParam);
}

void Notify(HWND control, WORD code) {
  const WindowPtr window = Find(control);
  if (!window || window->parent == nullptr) return;
  // The ID is cut to 16 bits. Example: ID 1001 with code 5 gives wParam 0x000503E9, and the
  // control handle goes in lParam.
  SendMessageW(window->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(window->id), code),
               reinterpret_cast<LPARAM>(control));
}

bool CanTakeInput(HWND handle) {
  // Walks up from the window through its parents. Any one that is hidden or disabled gives false.
  for (WindowPtr window = Find(handle); window; window = Find(window->parent)) {
    if ((window->style & WS_VISIBLE) == 0 || (window->style & WS_DISABLED) != 0) return false;
    if (window->parent == nullptr) break;
  }
  return handle != nullptr;
}

HWND DialogOf(HWND handle) {
  // Returns the window itself or its nearest parent that has dialog state.
  for (WindowPtr window = Find(handle); window; window = Find(window->parent)) {
    if (window->dialog) return window->handle;
    if (window->parent == nullptr) break;
  }
  return nullptr;
}

}  // namespace xj::ui

using xj::ui::Find;
using xj::ui::FindOrFail;
using xj::ui::Window;
using xj::ui::WindowPtr;

ATOM RegisterClassExW(const WNDCLASSEXW* wndClass) {
  // Integer class names and negative extra sizes are refused.
  if (wndClass == nullptr || wndClass->cbSize != sizeof(WNDCLASSEXW) ||
      wndClass->lpfnWndProc == nullptr || wndClass->lpszClassName == nullptr ||
      IS_INTRESOURCE(wndClass->lpszClassName) || wndClass->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  xj::ui::Table& table = xj::ui::TheTable();
  // Names are compared regardless of case, including the built-ins, so registering "button" fails.
  const auto existing = xj::ui::FindClassLocked(table, wndClass->lpszClassName);
  if (existing) {
    SetLastError(xj::ui::ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto cls = std::make_shared<xj::ui::WindowClass>();
  cls->name = xj::WideView(wndClass->lpszClassName);
  cls->atom = table.nextAtom++;
  cls->style = wndClass->style;
  cls->proc = wndClass->lpfnWndProc;
  // Windows of this class get this many zeroed extra bytes.
  cls->wndExtra = wndClass->cbWndExtra;
  cls->instance = wndClass->hInstance;
  cls->background = wndClass->hbrBackground;
  table.classes.push_back(cls);
  return cls->atom;
}

BOOL UnregisterClassW(LPCWSTR lpClassName, HINSTANCE) {
  std::lock_guard<std::mutex> lock(xj::ui::Lock());
  xj::ui::Table& table = xj::ui::TheTable();
  const auto cls = xj::ui::FindClassLocked(table, lpClassName);
  // Built-in classes cannot be unregistered; they report that the class does not exist.
  if (!cls || cls->builtIn) {
    SetLastError(xj::ui::ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  // A class that still has live windows stays registered.
  for (const auto& [handle, window] : table.windows) {
    if (window->cls == cls) {
      SetLastError(xj::ui::ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  // Windows created earlier hold their own shared pointer to the class.
  std::erase(table.classes, cls);
  return TRUE;
}

HWND CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle,
                     int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                     HINSTANCE hInstance, LPVOID lpParam) {
  auto window = std::make_shared<Window>();
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    window->cls = xj::ui::FindClassLocked(xj::ui::TheTable(), lpClassName);
  }
  if (!window->cls) {
    SetLastError(xj::ui::ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const bool child = (dwStyle & WS_CHILD) != 0;
  // The parent is checked for children and top-level windows alike, since a top-level window takes
  // its owner from it.
  if (hWndParent != nullptr && !Find(hWndParent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if (child && hWndParent == nullptr) {
    SetLastError(xj::ui::ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  window->proc = window->cls->proc;
  window->style = dwStyle;
  window->exStyle = dwExStyle;
  // Only a child reads hMenu as its control ID. A top-level window gets ID 0.
  window->id = child ? reinterpret_cast<LONG_PTR>(hMenu) : 0;
  window->parent = child ? hWndParent : nullptr;
  // The owner is the top-level root of the given parent. Example: passing a dialog's control makes
  // that dialog the owner. A null parent leaves the owner null.
  window->owner = child ? nullptr : GetAncestor(hWndParent, GA_ROOT);
  window->thread = std::this_thread::get_id();
  window->instance = hInstance;
  window->extra.assign(static_cast<size_t>(window->cls->wndExtra), 0);
  // CW_USEDEFAULT in x also resets y to 0, and in nWidth it also resets nHeight.
  if (x == CW_USEDEFAULT) x = y = 0;
  if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
  // Negative sizes shrink to zero. Example: x 10 with width -5 gives right = 10.
  window->rect = {x, y, x + std::max(nWidth, 0), y + std::max(nHeight, 0)};
  // The new window starts in need of painting and erasing.
  window->invalid = true;
  window->erase = true;
  {
    std::lock_guard<std::mutex> lock(xj::ui::Lock());
    xj::ui::Table& table = xj::ui::TheTable();
    window->handle = reinterpret_cast<HWND>(table.nextHandle);
    table.nextHandle += 4;
    table.windows[reinterpret_cast<std::uintptr_t>(window->handle)] = window;
    table.order.push_back(window->handle);
    // Children are appended, and WindowAtScreenPoint takes the first hit. An earlier child
    // therefore lies above the ones created after it.
    if (child)
      table.windows.at(reinterpret_cast<std::uintptr_t>(hWndParent))
          ->children.push_back(window->handle);
  }
  xj::ui::CurrentQueue();
  // The update area covers the whole window, measured from its own origin.
  window->update = {0, 0, window->rect.right - window->rect.left,
                    window->rect.bottom - window->rect.top};
  // Carries the position after the CW_USEDEFAULT substitution, but the size before clamping, so a
  // negative width reaches the procedure.
  CREATESTRUCTW create{lpParam,
                       hInstance,
                       hMenu,
                       hWndParent,
                       nHeight,
                       nWidth,
                       y,
                       x,
                       static_cast<LONG>(dwStyle),
                       lpWindowName,
                       lpClassName,
                       dwExStyle};
  const HWND handle = window->handle;
  // WM_CREATE is sent only if WM_NCCREATE returns nonzero. On failure the window is torn down with
  // WM_DESTROY and WM_NCDESTROY, and no handle is returned.
  if (xj::ui::Deliver(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create)) == 0 ||
      xj::ui::Deliver(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    xj::ui::DestroyTree(handle);
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return handle;
}

BOOL DestroyWindow(HWND hWnd) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  // Only the thread that created a window may destroy it.
  if (window->thread != std::this_thread::get_id()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  xj::ui::DestroyTree(hWnd);
  return TRUE;
}

// Unlike FindOrFail, this leaves the last error untouched.
BOOL IsWindow(HWND hWnd) { return Find(hWnd) ? TRUE : FALSE; }

LRESULT CallWindowProcW(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  return lpPrevWndFunc != nullptr ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  // The fixed indexes are handled first. Any other index is a byte offset into the class's extra
  // bytes.
  switch (nIndex) {
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE:
      return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
      // Gives the parent for a child and the owner for a top-level window.
      return reinterpret_cast<LONG_PTR>(window->parent != nullptr ? window->parent : window->owner);
    case GWLP_ID:
      return window->id;
    case GWL_STYLE:
      // Cast through LONG, so a style with the top bit set comes back negative.
      return static_cast<LONG>(window->style);
    case GWL_EXSTYLE:
      return static_cast<LONG>(window->exStyle);
    case GWLP_USERDATA:
      return window->userData;
    default:
      break;
  }
  if (!xj::ui::ExtraIndexFits(*window, nIndex)) {
    SetLastError(xj::ui::ERROR_INVALID_INDEX);
    return 0;
  }
  LONG_PTR value = 0;
  // Copied byte by byte, so offsets that are not aligned work.
  std::memcpy(&value, window->extra.data() + nIndex, sizeof value);
  return value;
}

LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return 0;
  // The old value is read first. For an out-of-range extra index this has already set the error
  // and given 0.
  const LONG_PTR old = GetWindowLongPtrW(hWnd, nIndex);
  switch (nIndex) {
    case GWLP_WNDPROC:
      window->proc = reinterpret_cast<WNDPROC>(dwNewLong);
      return old;
    case GWLP_HINSTANCE:
      window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
      return old;
    case GWLP_HWNDPARENT:
      // For a child nothing changes, but the parent is still returned.
      if (window->parent == nullptr) window->owner = reinterpret_cast<HWND>(dwNewLong);
      return old;
    case GWLP_ID:
      window->id = dwNewLong;
      return old;
    case GWL_STYLE:
      window->style = static_cast<DWORD>(dwNewLong);
      return old;
    case GWL_EXSTYLE:
      window->exStyle = static_cast<DWORD>(dwNewLong);
      return old;
    case GWLP_USERDATA:
      window->userData = dwNewLong;
      return old;
    default:
      break;
  }
  if (!xj::ui::ExtraIndexFits(*window, nIndex)) {
    SetLastError(xj::ui::ERROR_INVALID_INDEX);
    return 0;
  }
  std::memcpy(window->extra.data() + nIndex, &dwNewLong, sizeof dwNewLong);
  return old;
}

LONG GetWindowLongW(HWND hWnd, int nIndex) {
  // Truncated to 32 bits.
  return static_cast<LONG>(GetWindowLongPtrW(hWnd, nIndex));
}

LONG SetWindowLongW(HWND hWnd, int nIndex, LONG dwNewLong) {
  return static_cast<LONG>(SetWindowLongPtrW(hWnd, nIndex, dwNewLong));
}

int GetClassNameW(HWND hWnd, LPWSTR lpClassName, int nMaxCount) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window || lpClassName == nullptr || nMaxCount <= 0) return 0;
  // Truncated to fit with its null; returns the characters copied.
  const size_t count = std::min(window->cls->name.size(), static_cast<size_t>(nMaxCount - 1));
  std::copy_n(window->cls->name.data(), count, lpClassName);
  lpClassName[count] = 0;
  return static_cast<int>(count);
}

HWND GetParent(HWND hWnd) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return nullptr;
  if (window->parent != nullptr) return window->parent;
  // A top-level window without WS_POPUP reports no parent, even when it has an owner.
  return (window->style & WS_POPUP) != 0 ? window->owner : nullptr;
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
  const WindowPtr dialog = FindOrFail(hDlg);
  if (!dialog) return nullptr;
  // Only direct children are searched, in creation order, and the first match wins.
  for (HWND child : dialog->children) {
    const WindowPtr window = Find(child);
    if (window && window->id == nIDDlgItem) return child;
  }
  SetLastError(xj::ui::ERROR_CONTROL_ID_NOT_FOUND);
  return nullptr;
}

int GetDlgCtrlID(HWND hWnd) {
  const WindowPtr window = FindOrFail(hWnd);
  return window ? static_cast<int>(window->id) : 0;
}

HWND GetWindow(HWND hWnd, UINT uCmd) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return nullptr;
  if (uCmd == GW_OWNER) return window->owner;
  if (uCmd == GW_CHILD) return window->children.empty() ? nullptr : window->children.front();
  if (uCmd != GW_HWNDNEXT && uCmd != GW_HWNDPREV) return nullptr;
  const std::vector<HWND> siblings =
      window->parent != nullptr ? Find(window->parent)->children : xj::ui::TopLevelWindows();
  const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
  if (at == siblings.end()) return nullptr;
  if (uCmd == GW_HWNDNEXT) return at + 1 == siblings.end() ? nullptr : *(at + 1);
  return at == siblings.begin() ? nullptr : *(at - 1);
}

HWND GetAncestor(HWND hwnd, UINT gaFlags) {
  WindowPtr window = Find(hwnd);
  if (!window) return nullptr;
  // GA_PARENT gives the direct parent, null for a top-level window. Every other flag walks up to
  // the top-level root.
  if (gaFlags == GA_PARENT) return window->parent;
  while (window->parent != nullptr) window = Find(window->parent);
  return window->handle;
}

BOOL IsChild(HWND hWndParent, HWND hWnd) {
  // Walks up from hWnd through its parents. A window is never its own child, so IsChild(h, h) is
  // FALSE.
  for (WindowPtr window = Find(hWnd); window && window->parent != nullptr;
       window = Find(window->parent)) {
    if (window->parent == hWndParent) return TRUE;
  }
  return FALSE;
}
