// libpng for the hosts: its functions that this system calls, taken from the library at their first
// use once per process. A consumer compiles with libpng's include directories for the types.
#pragma once

#include <png.h>

#include <string>

namespace xjsim {

struct PngFunctions {
  decltype(&png_image_begin_read_from_memory) imageBeginReadFromMemory = nullptr;
  decltype(&png_image_finish_read) imageFinishRead = nullptr;
  decltype(&png_image_write_to_file) imageWriteToFile = nullptr;
  decltype(&png_image_free) imageFree = nullptr;
};

// The functions, loaded at the first call (thread-safe); null when libpng cannot be loaded or lacks
// one of them, with error "libpng cannot be loaded: " and the loader's reason (on every call).
const PngFunctions* Png(std::string& error);

}  // namespace xjsim
