/*
 * Encodes a 24-bit BMP file into a baseline JPEG file with Y, Cb and Cr at full resolution. Encode
 * fixes the order: it resets the shared state, LoadBitmap reads the pixels into a top-down RGB
 * buffer padded to whole 8 x 8 blocks, PrepareTables derives quantisers and Huffman codes,
 * WriteHeaders writes the marker segments, and EncodeBlocks codes every block and ends the image.
 * All output goes through PutByte, which only records a failed write; Encode checks that flag
 * after closing and then deletes the output file. The DC predictors, the bit buffer and the file
 * handle are members shared by these steps.
 */
#include "printer_output/images/jpeg_writer.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "settings/library/trace_output.h"

namespace {

// Natural index of the i-th coefficient in zigzag order.
constexpr BYTE kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// The luminance and chrominance quantisation tables of ITU-T T.81 Annex K, natural order.
constexpr BYTE kLumaQuant[64] = {16,  11,  10,  16,  24, 40, 51,  61,  12,  12,  14,  19,  26,
                                 58,  60,  55,  14,  13, 16, 24,  40,  57,  69,  56,  14,  17,
                                 22,  29,  51,  87,  80, 62, 18,  22,  37,  56,  68,  109, 103,
                                 77,  24,  35,  55,  64, 81, 104, 113, 92,  49,  64,  78,  87,
                                 103, 121, 120, 101, 72, 92, 95,  98,  112, 100, 103, 99};
constexpr BYTE kChromaQuant[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
                                   24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                   99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The typical Huffman tables of Annex K: code counts per length 1 to 16 and the symbols.
constexpr BYTE kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr BYTE kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr BYTE kDcValues[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// The counts of each AC table add up to 162, the length of its symbol list, so BuildCodes reads
// exactly that list; both lists include 0x00 and 0xF0, which EncodeBlock sends as end of block and
// as a run of sixteen zeros.
constexpr BYTE kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr BYTE kAcLumaValues[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
constexpr BYTE kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
constexpr BYTE kAcChromaValues[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// The AAN scale factors of the eight DCT frequencies.
constexpr double kAanScale[8] = {1.0, 1.387039845, 1.306562965, 1.175875602,
                                 1.0, 0.785694958, 0.541196100, 0.275899379};

void TraceFailure(const char* text) {
  DebugPrintA("UNI(JPG.cpp):  exitmessage() ERROR: %s \r\n", text);
}

// Quantiser of a table value at a quarter of the standard tables' step.
BYTE Scaled(BYTE value) {
  // Rounds value / 4 to the nearest integer and keeps it within 1 to 255: 16 gives 4, 99 gives 25,
  // and 1 gives 0 and is raised to 1.
  const int q = (value * 25 + 50) / 100;
  return static_cast<BYTE>(q < 1 ? 1 : q > 255 ? 255 : q);
}

// Codes of a Huffman table from its code counts: each length continues from the previous
// length's next code shifted left.
void BuildCodes(const BYTE (&bits)[16], const BYTE* values, JpegHuffmanCode* table) {
  // Canonical codes: for kDcLumaBits, length 2 gives symbol 0 the code 00, length 3 gives symbols
  // 1 to 5 the codes 010 to 110, and the shift after that makes symbol 6 the code 1110.
  WORD code = 0;
  size_t k = 0;
  for (int length = 1; length <= 16; ++length) {
    for (int i = 0; i < bits[length - 1]; ++i, ++k) {
      table[values[k]] = JpegHuffmanCode{code, static_cast<BYTE>(length)};
      ++code;
    }
    code = static_cast<WORD>(code << 1);
  }
}

// Bits needed for the magnitude of a value (its JPEG category).
int CategoryOf(int value) {
  unsigned magnitude = static_cast<unsigned>(value < 0 ? -value : value);
  int category = 0;
  while (magnitude != 0) {
    ++category;
    magnitude >>= 1;
  }
  return category;
}

// The separable floating-point AAN forward DCT of one row or column (stride apart).
void ForwardDct8(float* d, int stride) {
  // The outputs carry the AAN scale factors instead of the true DCT scale; PrepareTables folds
  // those factors into the divisors, so quantising also descales.
  float* p[8];
  for (int i = 0; i < 8; ++i) p[i] = d + i * stride;
  const float tmp0 = *p[0] + *p[7], tmp7 = *p[0] - *p[7], tmp1 = *p[1] + *p[6],
              tmp6 = *p[1] - *p[6];
  const float tmp2 = *p[2] + *p[5], tmp5 = *p[2] - *p[5], tmp3 = *p[3] + *p[4],
              tmp4 = *p[3] - *p[4];
  float tmp10 = tmp0 + tmp3, tmp13 = tmp0 - tmp3, tmp11 = tmp1 + tmp2, tmp12 = tmp1 - tmp2;
  *p[0] = tmp10 + tmp11;
  *p[4] = tmp10 - tmp11;
  const float z1 = (tmp12 + tmp13) * 0.707106781f;
  *p[2] = tmp13 + z1;
  *p[6] = tmp13 - z1;
  tmp10 = tmp4 + tmp5;
  tmp11 = tmp5 + tmp6;
  tmp12 = tmp6 + tmp7;
  const float z5 = (tmp10 - tmp12) * 0.382683433f;
  const float z2 = 0.541196100f * tmp10 + z5;
  const float z4 = 1.306562965f * tmp12 + z5;
  const float z3 = tmp11 * 0.707106781f;
  const float z11 = tmp7 + z3, z13 = tmp7 - z3;
  *p[5] = z13 + z2;
  *p[3] = z13 - z2;
  *p[1] = z11 + z4;
  *p[7] = z11 - z4;
}

}  // namespace

JpegEncoder::~JpegEncoder() { Release(); }

void JpegEncoder::Release() {
  // The pointers are reset after freeing, so Release can run any number of times; Encode calls it
  // at the start and on every exit.
  if (image_ != nullptr) HeapFree(GetProcessHeap(), 0, image_);
  image_ = nullptr;
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

// Reads the 24-bit BMP file into the padded image: rows turned top-down, each row and the last
// row repeated out to a multiple of 8.
BOOL JpegEncoder::LoadBitmap(LPCWSTR bmpPath) {
  FILE* bmp = _wfopen(bmpPath, TEXT("rb"));
  if (bmp == nullptr) {
    TraceFailure("Cannot open bitmap file.File not found ?");
    return FALSE;
  }
  BYTE header[54];
  const bool headerRead = std::fread(header, 1, sizeof header, bmp) == sizeof header;
  // Header fields are little-endian: data offset at byte 10, width at 18, height at 22 and bit
  // count at 28, with width and height read as 16 bits.
  const DWORD offBits =
      header[10] | (header[11] << 8) | (header[12] << 16) | (static_cast<DWORD>(header[13]) << 24);
  width_ = static_cast<WORD>(header[18] | (header[19] << 8));
  height_ = static_cast<WORD>(header[22] | (header[23] << 8));
  const WORD bitCount = static_cast<WORD>(header[28] | (header[29] << 8));
  // Accepts only a file starting with 'B' 'M', with 24 bits a pixel, non-zero sizes, and pixel
  // data that starts at or after the 54 header bytes and can be reached by seeking.
  if (!headerRead || header[0] != 0x42 || header[1] != 0x4D || bitCount != 24 || width_ == 0 ||
      height_ == 0 || offBits < sizeof header ||
      std::fseek(bmp, static_cast<long>(offBits), SEEK_SET) != 0) {
    std::fclose(bmp);
    TraceFailure("Need a truecolor BMP to encode.");
    return FALSE;
  }
  // Both sizes are rounded up to whole 8 x 8 blocks: width 13 becomes 16.
  paddedWidth_ = (width_ + 7u) & ~7u;
  paddedHeight_ = (height_ + 7u) & ~7u;
  const size_t rowBytes = 3 * static_cast<size_t>(paddedWidth_);
  image_ = static_cast<BYTE*>(HeapAlloc(GetProcessHeap(), 0, rowBytes * paddedHeight_));
  if (image_ == nullptr) {
    std::fclose(bmp);
    TraceFailure("Not enough memory for the bitmap image.");
    return FALSE;
  }
  // BMP rows are padded to 4 bytes: width 13 has 39 bytes a row and 1 byte of padding.
  const size_t padding = (4 - (3 * static_cast<size_t>(width_)) % 4) % 4;
  bool complete = true;
  for (DWORD stored = 0; stored < height_ && complete; ++stored) {
    // The file stores the bottom row first, so the first stored row lands at row height_ - 1.
    BYTE* row = image_ + (height_ - 1 - stored) * rowBytes;
    BYTE skip[3];
    complete =
        std::fread(row, 3, width_, bmp) == width_ && std::fread(skip, 1, padding, bmp) == padding;
    for (DWORD x = 0; x < width_; ++x)
      std::swap(row[3 * x], row[3 * x + 2]);  // blue, green, red -> RGB
    // The right-hand padding repeats the last real pixel, since HeapAlloc leaves the memory
    // uninitialised.
    for (DWORD x = width_; x < paddedWidth_; ++x)
      std::memcpy(row + 3 * x, row + 3 * (width_ - 1), 3);
  }
  std::fclose(bmp);
  if (!complete) {
    TraceFailure("Need a truecolor BMP to encode.");
    return FALSE;
  }
  for (DWORD y = height_; y < paddedHeight_; ++y)
    std::memcpy(image_ + y * rowBytes, image_ + (height_ - 1) * rowBytes, rowBytes);
  return TRUE;
}

void JpegEncoder::PrepareTables() {
  for (int i = 0; i < 64; ++i) {
    // The DQT segment needs the tables in zigzag order, so they are stored that way here.
    quantLuma_[i] = Scaled(kLumaQuant[kZigzag[i]]);
    quantChroma_[i] = Scaled(kChromaQuant[kZigzag[i]]);
  }
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const int n = row * 8 + col;
      // The divisors stay in natural order, matching the block positions, and include the AAN
      // factors times 8: luminance entry 0 is 4 x 1 x 1 x 8 = 32.
      const double scale = kAanScale[row] * kAanScale[col] * 8.0;
      divisorsLuma_[n] = static_cast<float>(Scaled(kLumaQuant[n]) * scale);
      divisorsChroma_[n] = static_cast<float>(Scaled(kChromaQuant[n]) * scale);
    }
  }
  BuildCodes(kDcLumaBits, kDcValues, dcLuma_);
  BuildCodes(kDcChromaBits, kDcValues, dcChroma_);
  BuildCodes(kAcLumaBits, kAcLumaValues, acLuma_);
  BuildCodes(kAcChromaBits, kAcChromaValues, acChroma_);
}

void JpegEncoder::PutByte(BYTE b) {
  if (std::fputc(b, file_) == EOF) writeFailed_ = true;
}

void JpegEncoder::PutWord(WORD w) {
  PutByte(static_cast<BYTE>(w >> 8));
  PutByte(static_cast<BYTE>(w));
}

void JpegEncoder::WriteHeaders() {
  static constexpr BYTE kApp0[] = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',
                                   0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
  for (BYTE b : kApp0) PutByte(b);
  PutWord(0xFFDB);
  // The DQT length 132 is 2 + 2 x (1 + 64): two tables of 64 one-byte entries, each behind its
  // precision and id byte.
  PutWord(132);
  PutByte(0x00);
  for (BYTE q : quantLuma_) PutByte(q);
  PutByte(0x01);
  for (BYTE q : quantChroma_) PutByte(q);
  PutWord(0xFFC0);
  // The SOF0 length 17 is 8 + 3 x 3 for three components; the sample precision is 8 bits.
  PutWord(17);
  PutByte(8);
  PutWord(height_);
  PutWord(width_);
  PutByte(3);
  // Component ids 1 to 3, each sampled 1 x 1 so no chroma is subsampled; Y uses quantisation table
  // 0, Cb and Cr use table 1.
  static constexpr BYTE kComponents[9] = {1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1};
  for (BYTE b : kComponents) PutByte(b);
  PutWord(0xFFC4);
  // The DHT length 418 is 2 + 4 x 17 + 12 + 12 + 162 + 162.
  PutWord(418);
  auto table = [this](BYTE classAndId, const BYTE(&bits)[16], const BYTE* values, size_t count) {
    PutByte(classAndId);
    for (BYTE b : bits) PutByte(b);
    for (size_t i = 0; i < count; ++i) PutByte(values[i]);
  };
  table(0x00, kDcLumaBits, kDcValues, 12);
  table(0x01, kDcChromaBits, kDcValues, 12);
  table(0x10, kAcLumaBits, kAcLumaValues, 162);
  table(0x11, kAcChromaBits, kAcChromaValues, 162);
  static constexpr BYTE kScan[] = {0xFF, 0xDA, 0x00, 0x0C, 0x03, 1,    0x00,
                                   2,    0x11, 3,    0x11, 0x00, 0x3F, 0x00};
  for (BYTE b : kScan) PutByte(b);
}

void JpegEncoder::WriteBits(DWORD bits, int length) {
  for (int i = length - 1; i >= 0; --i) {
    if (((bits >> i) & 1) != 0) bitBuffer_ = static_cast<BYTE>(bitBuffer_ | (1 << bitPosition_));
    if (--bitPosition_ < 0) {
      PutByte(bitBuffer_);
      // A 0xFF in the coded data is followed by 0x00 so that a decoder does not read it as a
      // marker.
      if (bitBuffer_ == 0xFF) PutByte(0x00);
      bitBuffer_ = 0;
      bitPosition_ = 7;
    }
  }
}

void JpegEncoder::FlushBits() {
  // Fills the rest of the byte with one bits: at bitPosition_ 4, five ones (31) complete it.
  if (bitPosition_ != 7) WriteBits((1u << (bitPosition_ + 1)) - 1, bitPosition_ + 1);
}

// Converts one 8 x 8 block of component (0 Y, 1 Cb, 2 Cr), transforms, quantises and codes it.
void JpegEncoder::EncodeBlock(const BYTE* rgb, int component, const float* divisors,
                              const JpegHuffmanCode* dc, const JpegHuffmanCode* ac) {
  // Fixed-point factors with 16 fraction bits; the shift removes them.
  static constexpr int kFactors[3][3] = {
      {19595, 38470, 7471}, {-11058, -21708, 32768}, {32768, -27438, -5328}};
  const int* f = kFactors[component];
  float block[64];
  const size_t rowBytes = 3 * static_cast<size_t>(paddedWidth_);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      const BYTE* p = rgb + y * rowBytes + 3 * x;
      const int value = (f[0] * p[0] + f[1] * p[1] + f[2] * p[2]) >> 16;
      // Only component 0 is shifted down by 128; the other two are used as computed.
      block[y * 8 + x] = static_cast<float>(component == 0 ? value - 128 : value);
    }
  }
  for (int i = 0; i < 8; ++i) ForwardDct8(block + 8 * i, 1);
  for (int i = 0; i < 8; ++i) ForwardDct8(block + i, 8);
  int coefficients[64];
  for (int i = 0; i < 64; ++i) {
    const int n = kZigzag[i];
    // The offset makes floor round to nearest with halves going up, for negative values too: 2.5
    // becomes 3 and -2.5 becomes -2.
    const int q = static_cast<int>(std::floor(block[n] / divisors[n] + 16384.5f)) - 16384;
    coefficients[i] = q < -1023 ? -1023 : q > 1023 ? 1023 : q;
  }
  int diff = coefficients[0] - predictors_[component];
  // The DC difference is clamped to plus or minus 2047, category at most 11, the largest of the
  // twelve DC symbols; the predictor advances by the clamped difference so that it stays in step
  // with what a decoder reconstructs.
  diff = diff < -2047 ? -2047 : diff > 2047 ? 2047 : diff;
  predictors_[component] += diff;
  int category = CategoryOf(diff);
  WriteBits(dc[category].code, dc[category].length);
  // A negative value sends the low bits of value + 2^category - 1: -5 in category 3 sends 010.
  WriteBits(static_cast<DWORD>(diff < 0 ? diff + (1 << category) - 1 : diff), category);
  int run = 0;
  for (int i = 1; i < 64; ++i) {
    if (coefficients[i] == 0) {
      ++run;
      continue;
    }
    // A run of 16 or more zeros before a non-zero coefficient is sent as 0xF0 codes, one per 16
    // zeros.
    for (; run >= 16; run -= 16) WriteBits(ac[0xF0].code, ac[0xF0].length);
    const int value = coefficients[i];
    category = CategoryOf(value);
    // The symbol holds the run in the high nibble and the category in the low: two zeros and then
    // 3 give 0x22.
    const int symbol = (run << 4) | category;
    WriteBits(ac[symbol].code, ac[symbol].length);
    WriteBits(static_cast<DWORD>(value < 0 ? value + (1 << category) - 1 : value), category);
    run = 0;
  }
  if (run > 0) WriteBits(ac[0x00].code, ac[0x00].length);
}

void JpegEncoder::EncodeBlocks() {
  const size_t rowBytes = 3 * static_cast<size_t>(paddedWidth_);
  for (DWORD by = 0; by < paddedHeight_; by += 8) {
    for (DWORD bx = 0; bx < paddedWidth_; bx += 8) {
      // Each 8 x 8 RGB block is read three times, for Y, Cb and Cr in turn, the interleaved order
      // that the scan header lists.
      const BYTE* block = image_ + by * rowBytes + 3 * bx;
      EncodeBlock(block, 0, divisorsLuma_, dcLuma_, acLuma_);
      EncodeBlock(block, 1, divisorsChroma_, dcChroma_, acChroma_);
      EncodeBlock(block, 2, divisorsChroma_, dcChroma_, acChroma_);
    }
  }
  FlushBits();
  PutWord(0xFFD9);
}

BOOL JpegEncoder::Encode(LPCWSTR bmpPath, LPCWSTR jpgPath) {
  Release();
  // Resets the DC predictors and the bit buffer so that an earlier file does not carry over into
  // this one.
  predictors_[0] = predictors_[1] = predictors_[2] = 0;
  bitBuffer_ = 0;
  bitPosition_ = 7;
  writeFailed_ = false;
  if (!LoadBitmap(bmpPath)) {
    Release();
    return FALSE;
  }
  PrepareTables();
  file_ = _wfopen(jpgPath, TEXT("wb"));
  if (file_ == nullptr) {
    TraceFailure("Cannot open jpeg file.");
    Release();
    return FALSE;
  }
  WriteHeaders();
  EncodeBlocks();
  writeFailed_ |= std::fclose(file_) != 0;
  file_ = nullptr;
  Release();
  if (writeFailed_) {
    TraceFailure("Cannot write jpeg file.");
    // A file whose writing failed is deleted rather than left partial.
    DeleteFileW(jpgPath);
    return FALSE;
  }
  return TRUE;
}

BOOL SaveJpgFile(JpegEncoder& encoder, LPCWSTR bmpPath, LPCWSTR jpgPath) {
  return encoder.Encode(bmpPath, jpgPath);
}
