// Declarations shared inside the class library.
#pragma once

#include "platform/class_library.h"

namespace xj::classlib {

// The objects attached to windows in this module (CWnd::Attach), and the wrappers FromHandle
// made for windows without one.
void AddAttached(HWND hWnd, CWnd* wnd);
void RemoveAttached(HWND hWnd, const CWnd* wnd);
CWnd* FindAttached(HWND hWnd);
CWnd* TemporaryWrapper(HWND hWnd);
// Detaches the objects whose windows no longer exist (controls of a destroyed dialog).
void DetachDestroyed();

// The text of a list box entry (empty for a bad index).
void ListBoxText(HWND list, int index, CString& text);

}  // namespace xj::classlib
