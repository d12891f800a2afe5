// A small module for the tests of the modules area, built with the resources of
// tests/data/platform/test_module.rc. Its DllMain notes each call in "test_module.log" of the
// simulated system's folder, so that a test sees the calls after the module is gone, and refuses
// to load while the file "test_module.refuse" exists there.
#include <fstream>

#include "platform.h"
#include "platform/simulation.h"

namespace {

HINSTANCE attachedInstance = nullptr;

void Note(const char* line) {
  std::ofstream log(xjsim::SystemDir() + "/test_module.log", std::ios::app);
  log << line << '\n';
}

}  // namespace

extern "C" {

BOOL DllMain(HINSTANCE hModule, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) {
    attachedInstance = hModule;
    Note("attach");
    if (std::ifstream(xjsim::SystemDir() + "/test_module.refuse")) return FALSE;
  } else if (reason == DLL_PROCESS_DETACH) {
    Note("detach");
  }
  return TRUE;
}

INT_PTR TestModuleAnswer() { return 42; }

// The handle that DllMain was given.
HINSTANCE TestModuleAttachedInstance() { return attachedInstance; }

// The module's own handle found from one of its addresses, as plug-ins find theirs.
HMODULE TestModuleOwnHandle() {
  HMODULE own = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&TestModuleAnswer), &own);
  return own;
}

}  // extern "C"
