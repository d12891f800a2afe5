// Helpers of the image tests: bitmaps from rows of pixels, palettes, a sink that records the image
// records, a job log that keeps its lines, and decoding our files with the system's image tools.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform.h"
#include "printer_output/images/bitmap.h"
#include "printer_output/images/image_records.h"
#include "printer_output/images/job_log_sink.h"
#include "support/test_support.h"

namespace imagetest {

// The grey palette (entry i = i, i, i).
inline const RGBQUAD* GreyPalette() {
  static RGBQUAD palette[256];
  for (int i = 0; i < 256; ++i)
    palette[i] = RGBQUAD{.rgbBlue = static_cast<BYTE>(i),
                         .rgbGreen = static_cast<BYTE>(i),
                         .rgbRed = static_cast<BYTE>(i),
                         .rgbReserved = 0};
  return palette;
}

// The colour palette of a colour printer: 250 grey levels and the ribbon colours.
inline const RGBQUAD* ColourPalette() {
  static RGBQUAD palette[256];
  const RGBQUAD fixed[9] = {{.rgbBlue = 253, .rgbGreen = 253, .rgbRed = 253, .rgbReserved = 0},
                            {.rgbBlue = 0, .rgbGreen = 0, .rgbRed = 0, .rgbReserved = 0},
                            {.rgbBlue = 54, .rgbGreen = 65, .rgbRed = 239, .rgbReserved = 0},
                            {.rgbBlue = 0, .rgbGreen = 242, .rgbRed = 255, .rgbReserved = 0},
                            {.rgbBlue = 90, .rgbGreen = 178, .rgbRed = 0, .rgbReserved = 0},
                            {.rgbBlue = 219, .rgbGreen = 159, .rgbRed = 0, .rgbReserved = 0},
                            {.rgbBlue = 40, .rgbGreen = 148, .rgbRed = 247, .rgbReserved = 0},
                            {.rgbBlue = 0, .rgbGreen = 0, .rgbRed = 0, .rgbReserved = 0},
                            {.rgbBlue = 245, .rgbGreen = 245, .rgbRed = 245, .rgbReserved = 0}};
  for (int i = 0; i < 9; ++i) palette[i] = fixed[i];
  for (int i = 9; i < 255; ++i)
    palette[i] = RGBQUAD{.rgbBlue = static_cast<BYTE>(i - 8),
                         .rgbGreen = static_cast<BYTE>(i - 8),
                         .rgbRed = static_cast<BYTE>(i - 8),
                         .rgbReserved = 0};
  palette[255] = RGBQUAD{.rgbBlue = 255, .rgbGreen = 255, .rgbRed = 255, .rgbReserved = 0};
  return palette;
}

// A 24-bit bitmap from colours, rows top first.
inline std::unique_ptr<Bitmap> Bitmap24(const std::vector<std::vector<COLORREF>>& rows) {
  auto bitmap = std::make_unique<Bitmap>(static_cast<LONG>(rows[0].size()),
                                         static_cast<LONG>(rows.size()), 24, nullptr, 0, BM_COPY);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x)
      bitmap->SetPixel(static_cast<LONG>(x), static_cast<LONG>(y), rows[y][x]);
  }
  return bitmap;
}

// An 8-bit bitmap from palette indexes, rows top first, with the given palette.
inline std::unique_ptr<Bitmap> Bitmap8(const std::vector<std::vector<BYTE>>& rows,
                                       const RGBQUAD* palette) {
  auto bitmap = std::make_unique<Bitmap>(static_cast<LONG>(rows[0].size()),
                                         static_cast<LONG>(rows.size()), 8, nullptr, 0, BM_COPY);
  bitmap->SetPalette(palette);
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x)
      bitmap->SetPixelIndex(static_cast<LONG>(x), static_cast<LONG>(y), rows[y][x]);
  }
  return bitmap;
}

// The palette indexes of an image row (0 = top).
inline std::vector<int> IndexRow(const Bitmap& bitmap, LONG y) {
  std::vector<int> row;
  for (LONG x = 0; x < bitmap.Width; ++x) row.push_back(bitmap.GetPixelIndex(x, y));
  return row;
}

// A one-bit bitmap from rows of '#' (printed, index 0) and '.' (white), top first.
inline std::unique_ptr<Bitmap> Bitmap1(const std::vector<std::string>& rows) {
  auto bitmap = std::make_unique<Bitmap>(static_cast<LONG>(rows[0].size()),
                                         static_cast<LONG>(rows.size()), 1, nullptr, 0, BM_COPY);
  bitmap->SetPaletteEntry(0, RGB(0, 0, 0));
  bitmap->SetPaletteEntry(1, RGB(255, 255, 255));
  for (size_t y = 0; y < rows.size(); ++y) {
    for (size_t x = 0; x < rows[y].size(); ++x) {
      bitmap->SetPixelIndex(static_cast<LONG>(x), static_cast<LONG>(y), rows[y][x] == '#' ? 0 : 1);
    }
  }
  return bitmap;
}

// Records every send: data bytes, and comment lines as text + value + CR LF. Each send is also
// kept apart with its flags, and a send can be made to fail.
class RecordingSink : public ImageRecordSink {
 public:
  struct Send {
    std::string bytes;
    BOOL colourData;
    BOOL allFiles;
    bool comment;
    bool firstCopyOnly;
  };
  HRESULT SendeDaten(const BYTE* data, DWORD size, BOOL colourData, BOOL allFiles) override {
    return Keep(std::string(reinterpret_cast<const char*>(data), size), colourData, allFiles, false,
                false);
  }
  HRESULT SendeKommentar_PCX(LPCSTR text, LPCSTR value) override {
    return Keep(std::string(text) + value + "\r\n", FALSE, TRUE, true, false);
  }
  HRESULT SendData_Bitmap(const BYTE* data, DWORD size) override {
    return Keep(std::string(reinterpret_cast<const char*>(data), size), FALSE, FALSE, false, true);
  }
  HRESULT SendeKommentar_Bitmap(LPCSTR text, LPCSTR value) override {
    return Keep(std::string(text) + value + "\r\n", FALSE, TRUE, true, true);
  }
  std::string bytes;
  std::vector<Send> sends;
  int failSend = 0;  // the nth send from now fails with E_FAIL (0: none)

 private:
  HRESULT Keep(std::string data, BOOL colourData, BOOL allFiles, bool comment, bool firstCopyOnly) {
    if (failSend > 0 && --failSend == 0) return E_FAIL;
    bytes += data;
    sends.push_back(Send{.bytes = std::move(data),
                         .colourData = colourData,
                         .allFiles = allFiles,
                         .comment = comment,
                         .firstCopyOnly = firstCopyOnly});
    return S_OK;
  }
};

class RecordingLog : public JobLogSink {
 public:
  void WriteLogLine(LPCWSTR line) override { lines.push_back(xjtest::Narrow(line)); }
  std::vector<std::string> lines;
};

// A decoded image: width, height and red, green, blue bytes per pixel, top row first.
struct Decoded {
  int width = 0;
  int height = 0;
  std::vector<BYTE> rgb;
  COLORREF At(int x, int y) const {
    const BYTE* p = &rgb[3 * (static_cast<size_t>(y) * width + x)];
    return RGB(p[0], p[1], p[2]);
  }
};

// Parses a PBM (P4), PGM (P5) or PPM (P6) file with a maxval of 255 (1 for PBM).
inline bool ParsePnm(const std::string& pnm, Decoded* image) {
  size_t pos = 0;
  auto word = [&]() {
    while (pos < pnm.size() && (isspace(static_cast<unsigned char>(pnm[pos])) || pnm[pos] == '#')) {
      if (pnm[pos] == '#') {
        while (pos < pnm.size() && pnm[pos] != '\n') ++pos;
      } else {
        ++pos;
      }
    }
    const size_t start = pos;
    while (pos < pnm.size() && !isspace(static_cast<unsigned char>(pnm[pos]))) ++pos;
    return pnm.substr(start, pos - start);
  };
  const std::string magic = word();
  image->width = std::stoi(word());
  image->height = std::stoi(word());
  if (magic != "P4") word();
  ++pos;  // the single blank before the raster
  const size_t pixels = static_cast<size_t>(image->width) * image->height;
  image->rgb.assign(3 * pixels, 0);
  for (size_t i = 0; i < pixels; ++i) {
    BYTE r = 0, g = 0, b = 0;
    if (magic == "P6") {
      r = static_cast<BYTE>(pnm[pos + 3 * i]);
      g = static_cast<BYTE>(pnm[pos + 3 * i + 1]);
      b = static_cast<BYTE>(pnm[pos + 3 * i + 2]);
    } else if (magic == "P5") {
      r = g = b = static_cast<BYTE>(pnm[pos + i]);
    } else if (magic == "P4") {
      const size_t rowBytes = (static_cast<size_t>(image->width) + 7) / 8;
      const size_t x = i % image->width, y = i / image->width;
      const bool black = (static_cast<BYTE>(pnm[pos + y * rowBytes + x / 8]) >> (7 - x % 8)) & 1;
      r = g = b = black ? 0 : 255;
    } else {
      return false;
    }
    image->rgb[3 * i] = r;
    image->rgb[3 * i + 1] = g;
    image->rgb[3 * i + 2] = b;
  }
  return true;
}

// Runs one of the system's decoders (bmptopnm, pcxtoppm, jpegtopnm) on a host file.
inline bool Decode(const std::string& tool, const std::string& hostFile, Decoded* image) {
  const std::string dir = xjtest::MakeTempDir("decode");
  const xjtest::ProgramResult run = xjtest::RunProgram("/usr/bin/" + tool, {hostFile}, dir);
  EXPECT_EQ(run.code, 0) << tool << ": " << run.err;
  return run.code == 0 && ParsePnm(run.out, image);
}

// The threshold of the ordered-dither matrix number at stored row r and column x, as the print
// settings describe the matrices; *quarter: compared with a quarter of the grey level. -1 for a
// number that has no matrix (every pixel white).
inline int MatrixThreshold(int number, long r, long x, bool* quarter) {
  static const int k2[16] = {63, 57, 45, 28, 61, 48, 32, 16, 53, 36, 24, 9, 40, 20, 13, 5};
  static const int k5[16] = {16, 144, 48, 176, 208, 80,  240, 112,
                             64, 192, 32, 160, 255, 128, 224, 96};
  static const int k3[64] = {39, 57, 55, 49, 26, 8,  10, 16, 43, 59, 63, 53, 22, 6,  1,  12,
                             41, 61, 62, 51, 24, 4,  2,  14, 35, 47, 45, 37, 30, 18, 20, 28,
                             29, 11, 13, 19, 36, 54, 52, 46, 25, 9,  3,  15, 40, 56, 62, 50,
                             27, 7,  5,  17, 38, 58, 60, 48, 33, 21, 23, 31, 32, 44, 42, 34};
  static const int k6[64] = {1,  48, 12, 60, 3,  51, 15, 63, 32, 16, 44, 28, 35, 19, 47, 31,
                             8,  56, 4,  52, 11, 59, 7,  55, 40, 24, 36, 20, 43, 27, 39, 23,
                             2,  50, 14, 62, 1,  49, 13, 61, 34, 18, 46, 30, 33, 17, 45, 29,
                             10, 58, 6,  54, 9,  57, 5,  53, 42, 26, 38, 22, 41, 25, 37, 21};
  static const int kB[4][4] = {{0, 12, 3, 15}, {8, 4, 11, 7}, {2, 14, 1, 13}, {10, 6, 9, 5}};
  *quarter = number == 2 || number == 3 || number == 6;
  switch (number) {
    case 2:
      return k2[(r % 4) * 4 + x % 4];
    case 5:
      return k5[(r % 4) * 4 + x % 4];
    case 3:
      return k3[(r % 8) * 8 + x % 8];
    case 6:
      return k6[(r % 8) * 8 + x % 8];
    case 4: {
      const long rr = r % 16, xx = x % 16;
      return rr == 0 && xx == 0 ? 1 : 16 * kB[rr % 4][xx % 4] + kB[rr / 4][xx / 4];
    }
    default:
      return -1;
  }
}

}  // namespace imagetest
