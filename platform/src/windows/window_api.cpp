// Window calls over the records: visibility, enabling, text, the dialog-item one-liners, the
// default window procedure, and the recorded sounds and cursors.
#include <algorithm>
#include <cstdio>

#include "gdi/drawing_internal.h"
#include "internal/unicode.h"
#include "platform/files.h"
#include "platform/text.h"
#include "windows/windows_internal.h"

namespace {

using xj::ui::Find;
using xj::ui::FindOrFail;
using xj::ui::WindowPtr;

// Copies at most capacity - 1 characters and the null; returns the characters copied.
LRESULT CopyText(std::u16string_view text, WPARAM capacity, LPARAM buffer) {
  // The buffer and its capacity come as LPARAM and WPARAM, as WM_GETTEXT carries them. Example:
  // text "Hello" with capacity 3 gives count = min(5, 2) = 2, leaves "He" and a null, and returns
  // 2.
  auto* out = reinterpret_cast<LPWSTR>(buffer);
  // Checking for zero first keeps capacity - 1 from wrapping round to the largest unsigned value.
  if (out == nullptr || capacity == 0) return 0;
  const size_t count = std::min(text.size(), static_cast<size_t>(capacity - 1));
  std::copy_n(text.data(), count, out);
  out[count] = 0;
  return static_cast<LRESULT>(count);
}

// WM_WINDOWPOSCHANGED into WM_MOVE (client origin in the parent's client coordinates) and WM_SIZE.
void MoveAndSizeMessages(HWND hWnd, const WINDOWPOS& position) {
  const WindowPtr window = Find(hWnd);
  if (!window) return;
  if ((position.flags & SWP_NOMOVE) == 0) {
    const RECT frame = xj::ui::FrameOf(*window);
    // Adding the frame's left and top values moves the window's outer corner to its client origin.
    // Example: rect.left 10 with frame.left 3 sends x = 13.
    const LONG x = window->rect.left + frame.left;
    const LONG y = window->rect.top + frame.top;
    SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  if ((position.flags & SWP_NOSIZE) == 0) {
    const SIZE size = xj::ui::ClientSize(*window);
    // Every size change is reported as SIZE_RESTORED, with the client size and not the outer size.
    SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy)));
  }
}

}  // namespace

// Returns whether the window was visible before the call, not whether the call worked. Any
// nCmdShow other than SW_HIDE shows the window.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  const bool wasVisible = (window->style & WS_VISIBLE) != 0;
  const bool show = nCmdShow != SW_HIDE;
  // When nothing changes, no WM_SHOWWINDOW is sent and nothing is repainted.
  if (show == wasVisible) return wasVisible ? TRUE : FALSE;
  // Sent before the style changes, so the handler still sees the old visibility.
  SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
  if (show) {
    window->style |= WS_VISIBLE;
    InvalidateRect(hWnd, nullptr, TRUE);
    // The shown flag makes DialogFirstShown run once per dialog. A child dialog (WS_CHILD) never
    // triggers it.
    if (window->dialog && !window->dialog->shown && (window->style & WS_CHILD) == 0) {
      window->dialog->shown = true;
      xj::ui::DialogFirstShown(hWnd);
    }
  } else {
    window->style &= ~WS_VISIBLE;
    // Hiding repaints the area of the parent that the window covered. A top-level window
    // invalidates nothing.
    if (window->parent != nullptr) InvalidateRect(window->parent, &window->rect, TRUE);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  // A window counts as visible only if it and every parent up to the top level have WS_VISIBLE. An
  // unknown handle anywhere in the chain ends the loop with FALSE.
  for (WindowPtr window = Find(hWnd); window; window = Find(window->parent)) {
    if ((window->style & WS_VISIBLE) == 0) return FALSE;
    if (window->parent == nullptr) return TRUE;
  }
  return FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  const WindowPtr window = FindOrFail(hWnd);
  if (!window) return FALSE;
  const bool wasDisabled = (window->style & WS_DISABLED) != 0;
  // Compares the old state with the requested one. If they match, no WM_ENABLE is sent and nothing
  // is repainted. Any nonzero bEnable counts as enable.
  if (wasDisabled == !bEnable) return wasDisabled ? TRUE : FALSE;
  if (bEnable) {
    window->style &= ~WS_DISABLED;
  } else {
    window->style |= WS_DISABLED;
  }
  // Sent after the style has changed, so the handler sees the new state.
  SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  InvalidateRect(hWnd, nullptr, TRUE);
  return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
  const WindowPtr window = FindOrFail(hWnd);
  return window && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!FindOrFail(hWnd)) return FALSE;
  // The result is the window procedure's answer to WM_SETTEXT. DefWindowProcW answers TRUE.
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) != 0 ? TRUE : FALSE;
}

int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  if (!FindOrFail(hWnd) || lpString == nullptr || nMaxCount <= 0) return 0;
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                       reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLengthW(HWND hWnd) {
  if (!FindOrFail(hWnd)) return 0;
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPCWSTR lpString) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr ? SetWindowTextW(item, lpString) : FALSE;
}

UINT GetDlgItemTextW(HWND hDlg, int nIDDlgItem, LPWSTR lpString, int cchMax) {
  // Clears the buffer first, so an unknown control ID leaves an empty string.
  if (lpString != nullptr && cchMax > 0) lpString[0] = 0;
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr ? static_cast<UINT>(GetWindowTextW(item, lpString, cchMax)) : 0;
}

UINT GetDlgItemTextA(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax) {
  if (lpString == nullptr || cchMax <= 0) return 0;
  lpString[0] = 0;
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  if (item == nullptr) return 0;
  // The length plus one leaves room for the null that GetWindowTextW writes.
  std::u16string text(static_cast<size_t>(std::max(GetWindowTextLengthW(item), 0)) + 1, u'\0');
  GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
  // A length of -1 makes the count include the terminator, which is why the success path returns
  // written - 1.
  const int written =
      WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, lpString, cchMax, nullptr, nullptr);
  if (written == 0) {
    // Too long: the platform copies what fits.
    const int length =
        WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    // Keeps the buffer at least one character long, so whole.size() - 1 below cannot wrap.
    std::string whole(static_cast<size_t>(std::max(length, 1)), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, whole.data(), length, nullptr, nullptr);
    // Example: text that converts to 10 bytes including its null, with cchMax 4, gives count =
    // min(3, 9) = 3.
    const size_t count = std::min(static_cast<size_t>(cchMax - 1), whole.size() - 1);
    std::copy_n(whole.data(), count, lpString);
    lpString[count] = 0;
    return static_cast<UINT>(count);
  }
  return static_cast<UINT>(written - 1);
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned) {
  WCHAR text[16];
  // bSigned picks %d, so the same bits print as a negative number. Sixteen characters hold
  // "-2147483648" and its null.
  wsprintfW(text, bSigned ? u"%d" : u"%u", uValue);
  return SetDlgItemTextW(hDlg, nIDDlgItem, text);
}

UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned) {
  WCHAR text[32] = {};
  // The 32-character buffer truncates longer text, so the parser sees at most 31 characters.
  GetDlgItemTextW(hDlg, nIDDlgItem, text, 32);
  size_t i = 0;
  while (text[i] == u' ') ++i;
  const bool negative = bSigned && text[i] == u'-';
  if (negative) ++i;
  ULONGLONG value = 0;
  const size_t firstDigit = i;
  // Stops once value passes 32 bits, so the 64-bit sum cannot overflow. In that case i stops on a
  // digit, and the check below fails.
  while (text[i] >= u'0' && text[i] <= u'9' && value <= 0xFFFFFFFFull)
    value = value * 10 + (text[i++] - u'0');
  while (text[i] == u' ') ++i;
  // A negative signed value may reach 2147483648. Example: "-2147483648" gives value 0x80000000,
  // which is within the limit, and the function returns 0x80000000.
  const ULONGLONG limit = bSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
  // There must be at least one digit, and only spaces may follow it. " 42 " passes; "4 2", "-" and
  // "" fail.
  const bool ok = i > firstDigit && text[i] == 0 && value <= limit;
  if (lpTranslated != nullptr) *lpTranslated = ok ? TRUE : FALSE;
  if (!ok) return 0;
  // Negation is done in unsigned arithmetic. Example: "-5" returns 0xFFFFFFFB, which reads as -5
  // when cast to int.
  return negative ? 0u - static_cast<UINT>(value) : static_cast<UINT>(value);
}

LRESULT SendDlgItemMessageW(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(hDlg, nIDDlgItem);
  return item != nullptr ? SendMessageW(item, Msg, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck) {
  const HWND item = GetDlgItem(hDlg, nIDButton);
  if (item == nullptr) return FALSE;
  SendMessageW(item, BM_SETCHECK, uCheck, 0);
  // Returns TRUE whenever the control exists, whatever BM_SETCHECK answers.
  return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton) {
  return static_cast<UINT>(SendDlgItemMessageW(hDlg, nIDButton, BM_GETCHECK, 0, 0));
}

LRESULT DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  const WindowPtr window = Find(hWnd);
  // Messages for unknown handles get 0.
  if (!window) return 0;
  // Edits and list boxes lie on the window colour, everything else on the button face.
  if (Msg == WM_CTLCOLOREDIT || Msg == WM_CTLCOLORLISTBOX)
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
  // Tested after the edit and list-box case, so those two keep the window brush.
  if (xj::ui::IsControlColorMessage(Msg))
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  switch (Msg) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      // An integer resource name is not text and is skipped. Returning TRUE lets creation go on;
      // CreateWindowExW fails on a zero answer.
      if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName))
        window->text = xj::WideView(create->lpszName);
      return TRUE;
    }
    case WM_SETTEXT:
      window->text = xj::WideView(reinterpret_cast<LPCWSTR>(lParam));
      // Changing the text repaints the whole window and erases its background.
      InvalidateRect(hWnd, nullptr, TRUE);
      return TRUE;
    case WM_GETTEXT:
      return CopyText(window->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      // The length in UTF-16 code units, without the null.
      return static_cast<LRESULT>(window->text.size());
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(hWnd, &paint);
      EndPaint(hWnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      xj::gdi::EraseDrawing(reinterpret_cast<HDC>(wParam));
      // Returning 1 tells the caller the background has been erased.
      return 1;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_WINDOWPOSCHANGED:
      MoveAndSizeMessages(hWnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
      return 0;
    case WM_SETFONT:
      window->font = reinterpret_cast<HFONT>(wParam);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(window->font);
    case WM_SETICON: {
      // One icon slot serves every wParam value. The previous icon is returned.
      const HICON old = window->icon;
      window->icon = reinterpret_cast<HICON>(lParam);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_MOUSEWHEEL:
    case WM_HELP:
      // Child windows pass these on to their parent.
      return window->parent != nullptr ? SendMessageW(window->parent, Msg, wParam, lParam) : 0;
    default:
      return 0;
  }
}

BOOL MessageBeep(UINT uType) {
  char line[32];
  // Example: uType 0x10 records "MessageBeep 0x10".
  std::snprintf(line, sizeof line, "MessageBeep 0x%X", uType);
  xj::ui::RecordEvent(line);
  return TRUE;
}

HWND HtmlHelpW(HWND, LPCWSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
  std::string line =
      "HtmlHelpW command=" + std::to_string(uCommand) + " data=" + std::to_string(dwData);
  if (pszFile != nullptr) line += " file=" + xj::Utf16ToUtf8(pszFile);
  xj::ui::RecordEvent(line);
  // Every call is recorded. A non-null result comes only for HH_HELP_CONTEXT with a file that
  // exists.
  if (uCommand != HH_HELP_CONTEXT || pszFile == nullptr || !PathFileExistsW(pszFile))
    return nullptr;
  // A handle that stands for the help window; nothing is shown.
  static char helpWindow;
  // A static address gives the same non-null handle on every call.
  return reinterpret_cast<HWND>(&helpWindow);
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR lpCursorName) {
  // A cursor handle that names the system cursor; nothing is loaded.
  return reinterpret_cast<HCURSOR>(reinterpret_cast<ULONG_PTR>(lpCursorName));
}

namespace {
// Each thread keeps its own current cursor, which starts as null.
thread_local HCURSOR currentCursor = nullptr;
}  // namespace

HCURSOR SetCursor(HCURSOR hCursor) {
  const HCURSOR old = currentCursor;
  currentCursor = hCursor;
  return old;
}

HCURSOR GetCursor() { return currentCursor; }
