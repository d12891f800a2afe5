// The PCX path of a one-bit page: white rows trimmed at the top and bottom, the image cut at long
// white gaps into parts, and each part sent as an image record followed by a PCX file.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_records.h"

#pragma pack(push, 1)
// The 128-byte PCX file header (little-endian).
struct PCXHEADER {
  BYTE manufacturer;  // 10
  BYTE version;       // 5
  BYTE encoding;      // 1: run-length
  BYTE bitsPerPixel;
  WORD pcxXMin;
  WORD pcxYMin;
  WORD pcxXMax;
  WORD pcxYMax;
  WORD horizontalResolution;
  WORD verticalResolution;
  BYTE colourMap[48];  // 16 (red, green, blue) entries
  BYTE reserved;
  BYTE planes;
  WORD bytesPerLine;
  WORD paletteInfo;
  BYTE filler[58];
};
#pragma pack(pop)
static_assert(std::is_trivially_copyable_v<PCXHEADER>);
static_assert(sizeof(PCXHEADER) == 128);
static_assert(offsetof(PCXHEADER, manufacturer) == 0 && offsetof(PCXHEADER, version) == 1);
static_assert(offsetof(PCXHEADER, encoding) == 2 && offsetof(PCXHEADER, bitsPerPixel) == 3);
static_assert(offsetof(PCXHEADER, pcxXMin) == 4 && offsetof(PCXHEADER, pcxYMin) == 6);
static_assert(offsetof(PCXHEADER, pcxXMax) == 8 && offsetof(PCXHEADER, pcxYMax) == 10);
static_assert(offsetof(PCXHEADER, horizontalResolution) == 12 &&
              offsetof(PCXHEADER, verticalResolution) == 14);
static_assert(offsetof(PCXHEADER, colourMap) == 16 && offsetof(PCXHEADER, reserved) == 64);
static_assert(offsetof(PCXHEADER, planes) == 65 && offsetof(PCXHEADER, bytesPerLine) == 66);
static_assert(offsetof(PCXHEADER, paletteInfo) == 68 && offsetof(PCXHEADER, filler) == 70);

class PCX {
 public:
  // Copies the bottom-up rows of a one-bit image of width x height (each taken modulo 65536)
  // upside down, so its data are top-down. Data stays null when there is no memory.
  PCX(LONG width, LONG height, const BYTE* rows);
  virtual ~PCX();
  PCX(const PCX&) = delete;
  PCX& operator=(const PCX&) = delete;

  // Trims, splits and sends the image; returns the white rows trimmed at the bottom, or
  // kPageLeftOut when nothing could be sent (master unit 0, no memory, a position too large).
  LONG SendToPrinter(const ImageOutputJob& job, BOOL colourPass);
  // Sends rows firstRow to endRow - 1 as one image part at y and x (0.01 mm), run-length coded
  // through rle (room for twice the part's bytes).
  void SendPCXDataToPrinter(const ImageOutputJob& job, LONG firstRow, LONG endRow, LONG y, LONG x,
                            BOOL colourPass, BYTE* rle);
  // Rounds a non-negative value half up; values of 65536 and more keep their multiples of 65536.
  static LONG Round(double value);

  BYTE* Data = nullptr;
  BYTE Palette[768]{};
  DWORD BitsPerPixel = 1;
  DWORD Planes = 1;
  DWORD DataSize = 0;
  DWORD SLSize = 0;
  WORD Width = 0;
  WORD Height = 0;
  PCXHEADER PCXHeader{};
};

// Run-length codes one row as a PCX file does (runs of up to 63 bytes); returns the bytes written
// to out, which has room for 2 * size bytes.
size_t PcxEncodeRow(const BYTE* row, size_t size, BYTE* out);

// Sends a one-bit page as PCX image parts; returns the white rows trimmed at the bottom, or
// kPageLeftOut (with a job-log line) for a page it cannot send: no pixels, not one bit deep,
// wider or taller than 65535 dots, no memory.
LONG SendPCX(const Bitmap& bitmap, const ImageOutputJob& job, BOOL colourPass);
