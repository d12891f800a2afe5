// Bitmap: an in-memory device-independent bitmap with rows bottom first as in a BMP file, its
// palette, pixel access and BMP files, and the image operations that turn a page image into the
// printer's one bit per dot. The rendering plug-in's END_PAGE and the preview of the
// user-interface plug-in both use it, so it knows nothing of the rendering plug-in's job block.
#pragma once

#include "platform.h"
#include "printer_output/images/image_job.h"

// Format of the source rows given to the constructor: BM_FLIP turns them upside down (a top-down
// page image into BMP row order); any other value copies them unchanged.
inline constexpr INT BM_FLIP = 2;
inline constexpr INT BM_COPY = 1;

// The colour an access reports for a pixel that does not exist (and SetPaletteEntry's "no entry").
inline constexpr COLORREF kNoColour = 0xFFFFFFFF;

// Results of Bitmap::Save.
inline constexpr INT kSaveOk = 0;
inline constexpr INT kSaveCannotOpen = 7;
inline constexpr INT kSaveWriteFailed = 10;

// What Bitmap::Dithering did: dithered the image; left it unchanged because there was nothing to
// dither (one grey level all over, or a print mode that does not dither); or could not get its
// memory (or had no pixels) and left it unchanged.
enum class DitherResult { Dithered, Unchanged, Failed };

class Bitmap {
 public:
  // Makes a white bitmap (every byte of the pixels and the palette 0xFF) and copies up to
  // dataBytes bytes of data into it (BM_FLIP: row by row upside down). Stays empty (no Buffer,
  // DataSize 0) for a width or height below 1, a size that does not fit, or no memory.
  Bitmap(LONG width, LONG height, LONG bpp, const BYTE* data, DWORD dataBytes, INT format);
  virtual ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // Writes the image as an uncompressed BMP file: kSaveOk, kSaveCannotOpen (no pixels, or the
  // file cannot be opened) or kSaveWriteFailed (a write was short).
  INT Save(LPCWSTR path) const;
  // Makes this bitmap a deep copy of source. FALSE, with this bitmap unchanged, when the source
  // has no pixels or no memory is left.
  [[nodiscard]] BOOL Copy(const Bitmap& source);
  // Fills the BMP headers from the members, and the members from the information header.
  void InitHeader();
  void InitInfo(INT headerType);

  // Sets a palette entry; returns its old colour, or kNoColour (nothing changed) for an index
  // outside the palette in use or a depth above 8 bits.
  COLORREF SetPaletteEntry(LONG index, COLORREF colour);
  // Copies Colors entries into the palette; FALSE (nothing copied) above 8 bits.
  BOOL SetPalette(const RGBQUAD* entries);

  // Pixel access, x the column and y the row from the top. A pixel outside the image, of a depth
  // the bitmap does not have, or of a bitmap without pixels reads as kNoColour (index -1).
  COLORREF GetPixel(LONG x, LONG y) const;
  void SetPixel(LONG x, LONG y, COLORREF colour);
  LONG GetPixelIndex(LONG x, LONG y) const;
  // The raw byte under pixel x of row y; 0xFF outside the image or without pixels.
  BYTE GetPixelIndex8(LONG x, LONG y) const;
  void SetPixelIndex(LONG x, LONG y, LONG index);

  // Bytes of image row y (0 = top); null outside the image or without pixels.
  BYTE* Row(LONG y);
  const BYTE* Row(LONG y) const;
  BOOL HasPixels() const { return Buffer != nullptr && DataSize != 0; }

  // Image operations. Each works in place; one that cannot get its memory writes a job-log line,
  // leaves the image unchanged and returns FALSE.
  // Scales a bitmap of 8 bits or more (bilinear), keeping the ratio by width or by height.
  [[nodiscard]] BOOL Resize(ImageJob& job, LONG newWidth, LONG newHeight, BOOL keepRatioByWidth,
                            BOOL keepRatioByHeight);
  // newBpp 8: classifies every pixel into an 8-bit class image (and the ribbon colour into
  // colourCopy when given); any other newBpp: the one-bit step (colourPass: the ribbon colour is
  // the printed colour). *colourFound (optional) tells whether ribbon colour was found.
  [[nodiscard]] BOOL ConvertToXBit(ImageJob& job, LONG newBpp, Bitmap* colourCopy, BOOL colourPass,
                                   BOOL* colourFound);
  // The class of one colour against palette (256 entries).
  static LONG GetColorIndex(COLORREF colour, const RGBQUAD* palette, BOOL thresholdOnly,
                            DWORD tolerance, WORD wFarbband, BOOL colourPrinter, WORD wDruckmodus,
                            WORD wGrafikFilter, WORD wEmpfindlichkeit, WORD wBrightnessContrast);
  // Reduces the image to grey levels 0 and 255 (8 bits, grey palette) by the job's ordered-dither
  // matrix (graphic mode) or error-diffusion kernel (photo mode).
  [[nodiscard]] DitherResult Dithering(ImageJob& job);
  // Error diffusion of a grey plane (one byte a pixel, Width x Height, rows in stored order) into
  // 8-bit rows of 0 and 255. The grey plane is working memory: it takes the diffused error, and
  // each row ends holding its pixels' own errors.
  void ProcessFilter(INT kernel, BYTE* sourceData, BYTE* destinationData, LONG sourceRowSize);
  // Ordered dither of a grey plane into 8-bit rows of 0 and 255.
  void ProcessClusteredDither(INT matrix, const BYTE* sourceData, BYTE* destinationData,
                              LONG sourceRowSize);
  // Turns the image by 90 degrees clockwise, or by any angle in degrees.
  [[nodiscard]] BOOL Rotate90(ImageJob& job);
  [[nodiscard]] BOOL Rotate(ImageJob& job, FLOAT angle);
  // TRUE when a one-bit image has something to print.
  BOOL CheckInhalt() const;

  LONG Width = 0;
  LONG Height = 0;
  LONG Bpp = 0;
  LONG Colors = 0;
  DWORD DataSize = 0;
  LONG ScanLineSize = 0;
  BYTE* Buffer = nullptr;
  RGBQUAD Palette[256]{};
  LONG MaxX = 0;
  LONG MaxY = 0;
  BITMAPFILEHEADER BMPHeader{};
  BITMAPINFOHEADER BMPInfoHeader{};

 private:
  // Takes over another bitmap's headers, members, palette and pixels (the result of an operation
  // built in a temporary); the temporary is left empty.
  void TakeOver(Bitmap& temporary);
  BOOL ClassifyTo8Bit(ImageJob& job, Bitmap* colourCopy, BOOL* colourFound);
  BOOL ConvertTo1Bit(ImageJob& job, BOOL colourPass);
  BOOL FreeRotate(ImageJob& job, FLOAT angle);
};

// Rounds a value of 0 to 65535 half up, the whole part taken modulo 65536.
INT Round_GraphicsUni(double value);

// Bytes per row of a bitmap: rows padded to a multiple of 4 bytes; -1 when it does not fit.
LONG ScanLineSizeOf(LONG width, LONG bpp);
