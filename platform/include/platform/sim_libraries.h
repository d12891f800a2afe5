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

}  // namespace xjsim
