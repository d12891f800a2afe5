// A module with an entry that rundll32 runs, as a package's setup library has one. VendorSetup
// notes each call in "vendor_setup.log" of the simulated system's folder: whether it got its own
// module as instance, its arguments and how to show its window.
#include <fstream>

#include "platform.h"
#include "platform/simulation.h"

extern "C" {

void VendorSetup(HWND /*hwnd*/, HINSTANCE hinst, LPSTR lpszCmdLine, int nCmdShow) {
  HMODULE own = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&VendorSetup), &own);
  std::ofstream log(xjsim::SystemDir() + "/vendor_setup.log", std::ios::app);
  log << "VendorSetup own=" << (hinst == own ? "yes" : "no") << " args=" << lpszCmdLine
      << " show=" << nCmdShow << '\n';
}

}  // extern "C"
