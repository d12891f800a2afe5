// A shared module that links the class library with an application object of its own, as the
// font library does; the tests ask it for its application object, module and strings.
#include "platform/class_library.h"

namespace {

CWinApp moduleApp(u"module");

}  // namespace

extern "C" CWinApp* XjModuleApp() { return AfxGetApp(); }

extern "C" HINSTANCE XjModuleInstance() { return AfxGetInstanceHandle(); }

// The module's string uID through CString::LoadString, copied into text (at most max - 1
// characters); FALSE when LoadString fails.
extern "C" BOOL XjModuleString(UINT uID, LPWSTR text, int max) {
  CString loaded;
  if (!loaded.LoadString(uID)) return FALSE;
  return SUCCEEDED(StringCchCopyW(text, static_cast<size_t>(max), loaded)) ? TRUE : FALSE;
}
