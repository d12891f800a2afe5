// Device contexts of a window's client area and of its painting.
#include "classlib_internal.h"

namespace {

HWND HandleOf(const CWnd* wnd) { return wnd != nullptr ? wnd->m_hWnd : nullptr; }

}  // namespace

CClientDC::CClientDC(CWnd* wnd) : hWnd_(HandleOf(wnd)) { m_hDC = GetDC(hWnd_); }

CClientDC::~CClientDC() { ReleaseDC(hWnd_, m_hDC); }

CPaintDC::CPaintDC(CWnd* wnd) : hWnd_(HandleOf(wnd)) { m_hDC = BeginPaint(hWnd_, &m_ps); }

CPaintDC::~CPaintDC() { EndPaint(hWnd_, &m_ps); }
