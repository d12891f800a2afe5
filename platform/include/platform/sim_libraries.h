// Libraries of this machine that a host opens at their first use rather than at its start, so that
// a process that never needs one (a job of rectangles only) does not pay for loading it.
#pragma once

#include <string>

namespace xjsim {

// A library opened by its soname and kept open for the rest of the process; its functions are
// taken by name into typed pointers. Error() is "" while all went well, else the loader's reason
// for the first failure (it names the library and, for a missing function, the function).
class SystemLibrary {
 public:
  explicit SystemLibrary(const char* soname);
  SystemLibrary(const SystemLibrary&) = delete;
  SystemLibrary& operator=(const SystemLibrary&) = delete;

  // Sets function to the library's function name; null when the library is not open or lacks it.
  template <class Function>
  void Take(Function& function, const char* name) {
    function = reinterpret_cast<Function>(Address(name));
  }

  const std::string& Error() const { return error_; }

 private:
  void* Address(const char* name);

  void* handle_ = nullptr;
  std::string error_;
};

// A table of a library's functions, filled by take(library, functions) once per process at the
// first call (thread-safe); null, with the loader's reason in error, when the library cannot be
// opened or lacks one of them. Each call site (its take) has a table of its own.
template <class Functions, class Take>
const Functions* LoadFunctions(const char* soname, Take take, std::string& error) {
  struct Loaded {
    Functions functions;
    std::string error;  // "" when every function was found
  };
  static const Loaded loaded = [&] {
    Loaded result;
    SystemLibrary library(soname);
    take(library, result.functions);
    result.error = library.Error();
    return result;
  }();
  if (!loaded.error.empty()) {
    error = loaded.error;
    return nullptr;
  }
  return &loaded.functions;
}

}  // namespace xjsim
