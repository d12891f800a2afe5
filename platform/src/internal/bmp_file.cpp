// The check of .bmp files.
#include "internal/bmp_file.h"

#include <algorithm>
#include <iterator>

namespace xj {
namespace {

// The 40-byte BITMAPINFOHEADER and its 108- and 124-byte V4 and V5 forms.
constexpr size_t kInfoHeaderSizes[] = {40, 108, 124};
constexpr WORD kBitCounts[] = {1, 4, 8, 24, 32};
constexpr DWORD kUncompressed = 0;  // BI_RGB

// Little-endian reads; the caller keeps the bytes read inside the buffer.
WORD WordAt(const BYTE* bytes, size_t at) {
  return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
}

DWORD DwordAt(const BYTE* bytes, size_t at) {
  return static_cast<DWORD>(WordAt(bytes, at)) | static_cast<DWORD>(WordAt(bytes, at + 2)) << 16;
}

}  // namespace

// The first size check covers every fixed-offset read below. These are the pixel offset at byte
// 10, the header size at 14, the bit count at 28 and the compression at 30. bitsOffset is set only
// on success.
std::string CheckBmpFile(const BYTE* bytes, size_t size, size_t& bitsOffset) {
  if (bytes == nullptr || size < kBmpFileHeaderSize + 40 || bytes[0] != 'B' || bytes[1] != 'M')
    return "is not a BMP file";
  const DWORD offset = DwordAt(bytes, 10);
  const DWORD headerSize = DwordAt(bytes, kBmpFileHeaderSize);
  if (std::find(std::begin(kInfoHeaderSizes), std::end(kInfoHeaderSizes), headerSize) ==
      std::end(kInfoHeaderSizes))
    return "has a bitmap header of " + std::to_string(headerSize) + " bytes (40, 108 or 124 taken)";
  // With a 40-byte header the pixels must start at byte 54 or later, and before the file's end.
  if (offset < kBmpFileHeaderSize + headerSize || offset >= size)
    return "has its pixels outside the file";
  const WORD bitCount = WordAt(bytes, kBmpFileHeaderSize + 14);
  if (std::find(std::begin(kBitCounts), std::end(kBitCounts), bitCount) == std::end(kBitCounts))
    return "has " + std::to_string(bitCount) + " bits per pixel (1, 4, 8, 24 or 32 taken)";
  if (DwordAt(bytes, kBmpFileHeaderSize + 16) != kUncompressed) return "is compressed";
  bitsOffset = offset;
  return "";
}

}  // namespace xj
