// The .bmp file: a 14-byte file header ("BM", file size, reserved, offset of the pixels) before a
// packed DIB (info header, colour table, pixels), the form in which bitmap resources are stored.
// One check serves the resource compiler and the pictures loaded from files.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base.h"

namespace xj {

inline constexpr size_t kBmpFileHeaderSize = 14;

// Why the bytes are not an uncompressed .bmp file of 1, 4, 8, 24 or 32 bits per pixel with a
// 40-, 108- or 124-byte info header and its pixels inside the file, or "" when they are;
// bitsOffset then holds where the pixels start, counted from the file's start.
std::string CheckBmpFile(const BYTE* bytes, size_t size, size_t& bitsOffset);

}  // namespace xj
