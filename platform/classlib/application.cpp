// The module's application object, its module and the scripted OLE initialisation.
#include "classlib_internal.h"
#include "platform/class_library_sim.h"

namespace {

// This module's state: the library is linked into each module, and its symbols stay inside it.
struct ModuleState {
  CWinApp* app = nullptr;
  HINSTANCE instance = nullptr;
  BOOL oleInitResult = TRUE;
  AFX_MODULE_STATE afxState;
};

ModuleState& State() {
  static ModuleState state;
  return state;
}

}  // namespace

CWinApp::CWinApp(LPCWSTR lpszAppName) : m_pszAppName(lpszAppName) { State().app = this; }

CWinApp::~CWinApp() {
  if (State().app == this) State().app = nullptr;
}

CWinApp* AfxGetApp() { return State().app; }

HINSTANCE AfxGetInstanceHandle() {
  ModuleState& state = State();
  if (state.instance == nullptr) {
    // Found lazily: a module's static objects are made while the module table is busy loading it.
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&state), &state.instance);
  }
  return state.instance;
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

BOOL AfxOleInit() {
  if (!State().oleInitResult) return FALSE;
  return SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) ? TRUE : FALSE;
}

AFX_MODULE_STATE* AfxGetStaticModuleState() { return &State().afxState; }

void xjsim::classlib::SetOleInitResult(BOOL result) { State().oleInitResult = result; }
