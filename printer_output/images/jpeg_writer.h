// A small baseline JPEG encoder (sequential DCT, Huffman coding, 8-bit samples, no subsampling)
// that turns a 24-bit BMP file into a JFIF file: the preview copy of a page.
#pragma once

#include <cstdio>

#include "platform.h"

// One code of a Huffman table: the code bits and their count (0: the symbol has no code).
struct JpegHuffmanCode {
  WORD code;
  BYTE length;
};

class JpegEncoder {
 public:
  JpegEncoder() = default;
  ~JpegEncoder();
  JpegEncoder(const JpegEncoder&) = delete;
  JpegEncoder& operator=(const JpegEncoder&) = delete;

  // Reads the BMP file and writes the JPEG file; FALSE, with a trace line and no JPEG file, when
  // the BMP file cannot be read, is not 24 bits deep, or memory or a write fails.
  BOOL Encode(LPCWSTR bmpPath, LPCWSTR jpgPath);

 private:
  BOOL LoadBitmap(LPCWSTR bmpPath);
  void PrepareTables();
  void WriteHeaders();
  void EncodeBlocks();
  void EncodeBlock(const BYTE* rgb, int component, const float* divisors, const JpegHuffmanCode* dc,
                   const JpegHuffmanCode* ac);
  void WriteBits(DWORD bits, int length);
  void FlushBits();
  void PutByte(BYTE b);
  void PutWord(WORD w);
  void Release();

  BYTE* image_ = nullptr;  // padded image, 3 bytes (red, green, blue) a pixel, top row first
  WORD width_ = 0, height_ = 0;
  DWORD paddedWidth_ = 0, paddedHeight_ = 0;
  BYTE quantLuma_[64]{}, quantChroma_[64]{};         // zigzag order
  float divisorsLuma_[64]{}, divisorsChroma_[64]{};  // natural order
  JpegHuffmanCode dcLuma_[12]{}, dcChroma_[12]{}, acLuma_[256]{}, acChroma_[256]{};
  int predictors_[3]{};
  BYTE bitBuffer_ = 0;
  int bitPosition_ = 7;
  FILE* file_ = nullptr;
  bool writeFailed_ = false;
};

// Turns the BMP file into the JPEG file with encoder; FALSE when no JPEG file was written.
BOOL SaveJpgFile(JpegEncoder& encoder, LPCWSTR bmpPath, LPCWSTR jpgPath);
