// Libraries of this machine opened at their first use, over the dynamic loader.
#include <dlfcn.h>

#include "platform/sim_libraries.h"

namespace xjsim {

SystemLibrary::SystemLibrary(const char* soname) {
  // Resolved at once, so that a library whose own dependencies are missing fails here with the
  // loader's reason rather than later in a call.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* reason = dlerror();
    error_ = reason != nullptr ? reason : std::string(soname) + " cannot be opened";
  }
}

void* SystemLibrary::Address(const char* name) {
  if (handle_ == nullptr) return nullptr;
  dlerror();  // a null symbol is an error only when dlerror says so
  void* address = dlsym(handle_, name);
  if (address != nullptr) return address;
  const char* reason = dlerror();
  if (error_.empty()) error_ = reason != nullptr ? reason : std::string(name) + " is null";
  return nullptr;
}

}  // namespace xjsim
