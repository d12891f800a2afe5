/*
 * Holds a device-independent bitmap in memory, with its rows stored bottom first, and reads and
 * writes its palette, its pixels and its BMP file. Pixel buffers come from the image block pool
 * and are counted in iMAllocZaehler while they live. The constructor checks the size, sets the
 * members, fills the headers with InitHeader, reads them back through InitInfo, and then whitens
 * the buffer and fills it. Row turns a top-based row number into the stored row and checks bounds
 * for every pixel accessor. Copy and TakeOver free the old buffer only once the new pixels are in
 * hand.
 */
#include "printer_output/images/bitmap.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "printer_output/images/bitmap_internal.h"
#include "printer_output/images/kept_blocks.h"
#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

constexpr DWORD kFileHeaderBytes = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);  // 54
constexpr WORD kBmpSignature = 0x4D42;                                                   // "BM"
// The largest pixel buffer a bitmap takes, so that every byte offset fits a LONG.
constexpr int64_t kMaxDataSize = 0x7FFFFFFF;

// The constructor rejects any depth other than these six, so every bitmap with pixels has one of
// them.
bool IsKnownDepth(LONG bpp) {
  return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// Palette entries in use at a depth; -1 for a depth outside the six known ones.
LONG ColorsOf(LONG bpp) {
  switch (bpp) {
    case 1:
      return 2;
    case 4:
      return 16;
    case 8:
      return 256;
    case 16:
    case 24:
    case 32:
      return 0;
    default:
      return -1;
  }
}

// Bytes of palette a BMP file of this depth carries.
DWORD PaletteBytesOf(LONG bpp) { return bpp >= 1 && bpp < 16 ? 4u << bpp : 0; }

}  // namespace

// Only a buffer that was actually obtained raises the count, so each successful AllocPixels is
// matched by exactly one decrement in FreePixels.
BYTE* AllocPixels(size_t bytes) {
  BYTE* pixels = TakeImageBlock(bytes);
  // Live pixel buffers of all bitmaps count in the module's iMAllocZaehler, which feeds trace
  // lines.
  if (pixels != nullptr) InterlockedIncrement(&iMAllocZaehler);
  return pixels;
}

void FreePixels(BYTE* pixels) {
  // A null buffer, as in an empty bitmap or one emptied by TakeOver, returns before the decrement,
  // so the count stays balanced.
  if (pixels == nullptr) return;
  ReleaseImageBlock(pixels);
  InterlockedDecrement(&iMAllocZaehler);
}

// Scratch memory comes from the same block pool as pixel buffers but is not counted in
// iMAllocZaehler.
ScratchBuffer::ScratchBuffer(size_t bytes) : bytes_(TakeImageBlock(bytes)) {}

ScratchBuffer::~ScratchBuffer() { ReleaseImageBlock(bytes_); }

BOOL ReportNoMemory(const ImageJob& job, LPCWSTR operation) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::%s() memory allocation ERROR \r\n"),
              operation);
  if (job.pLog != nullptr) {
    WCHAR line[120];
    // StringCchPrintfW fails when the text would be cut at 120 characters, so a long operation
    // name loses the log line; the trace line is still written.
    if (SUCCEEDED(StringCchPrintfW(
            line, 120, TEXT("***  Error - not enough memory for the page image (%s) *** "),
            operation))) {
      job.pLog->WriteLogLine(line);
    }
  }
  // Always FALSE, so a caller can end with return ReportNoMemory(...).
  return FALSE;
}

ImageSettings ImageSettingsOf(const XJ_DEVMODE& devmode, DWORD dwDocFeatures) {
  ImageSettings s;
  s.wDruckmodus = devmode.wDruckmodus;
  s.wGrafikFilter = devmode.wGrafikFilter;
  s.wPhotoFilter = devmode.wPhotoFilter;
  s.wEmpfindlichkeit = devmode.wEmpfindlichkeit;
  s.wBrightnessContrast = devmode.wBrightnessContrast;
  s.lGammaGesamt = devmode.lGammaGesamt;
  s.lGammaKurve = devmode.lGammaKurve;
  s.wFarbband = devmode.wFarbband;
  s.dwRGBColorOwn1 = devmode.dwRGBColorOwn1;
  s.dwColorTolerance = devmode.dwColorTolerance;
  s.wFarbsaum = devmode.wFarbsaum;
  s.wFarbkanal = devmode.wFarbkanal;
  s.wHorizontalCorrGap = devmode.wHorizontalCorrGap;
  s.bKeineFarboptimierung = devmode.bKeineFarboptimierung;
  // The colour-printer flag comes from the document features, not the devmode, and is narrowed to
  // exactly TRUE or FALSE.
  s.bColourPrinter = (dwDocFeatures & DOC_FEATURE_COLORPRINT) != 0 ? TRUE : FALSE;
  return s;
}

INT Round_GraphicsUni(double value) {
  // The test is written as !(value >= 0.0) so that NaN also falls into it.
  if (!(value >= 0.0)) return 0;  // negative values and NaN lie outside the range callers use
  const double whole = std::floor(value);
  const double wrapped = std::fmod(whole, 65536.0);
  // The half-up step is added after the wrap: 70000.6 gives floor 70000, fmod 4464, plus 1, which
  // is 4465. 65535.5 gives 65536.
  return static_cast<INT>(wrapped) + (value - whole >= 0.5 ? 1 : 0);
}

LONG ScanLineSizeOf(LONG width, LONG bpp) {
  if (width < 0 || bpp < 0) return -1;
  // Uses 64-bit arithmetic so bpp * width cannot overflow. Width 10 at 1 bit gives (10 + 31) / 32
  // * 4 = 4 bytes; width 100 at 24 bits gives 2431 / 32 * 4 = 300.
  const int64_t bytes = (static_cast<int64_t>(bpp) * width + 31) / 32 * 4;
  return bytes > kMaxDataSize ? -1 : static_cast<LONG>(bytes);
}

Bitmap::Bitmap(LONG width, LONG height, LONG bpp, const BYTE* data, DWORD dataBytes, INT format) {
  // The palette is whitened first, so it is 0xFF even when the checks below leave the bitmap
  // empty.
  std::memset(Palette, 0xFF, sizeof Palette);
  const LONG scanLineSize = ScanLineSizeOf(width, bpp);
  if (width < 1 || height < 1 || !IsKnownDepth(bpp) || scanLineSize < 0 ||
      static_cast<int64_t>(scanLineSize) * height > kMaxDataSize) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp",
                              "Bitmap() Ende - falsche Bitmapdaten - W: %d, H: %d \r\n"),
                width, height);
    // The members stay at their zero defaults and Buffer stays null, so HasPixels reports an empty
    // bitmap.
    return;
  }
  Width = width;
  Height = height;
  Bpp = bpp;
  ScanLineSize = scanLineSize;
  DataSize = static_cast<DWORD>(scanLineSize) * static_cast<DWORD>(height);
  // InitHeader has to run after the members are set, because it builds the headers from them.
  // InitInfo then reads them back and sets Colors from the depth.
  InitHeader();
  InitInfo(11);
  Buffer = AllocPixels(DataSize);
  if (Buffer == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap() malloc Buffer ERROR \r\n"));
    // Resetting DataSize keeps HasPixels false and stops anything from reading a size with no
    // buffer behind it.
    DataSize = 0;
    return;
  }
  std::memset(Buffer, 0xFF, DataSize);
  if (data == nullptr) return;
  // Copies at most the buffer size; any buffer bytes left uncopied stay white.
  const DWORD available = dataBytes < DataSize ? dataBytes : DataSize;
  if (format != BM_FLIP) {
    std::memcpy(Buffer, data, available);
    return;
  }
  // Source row i goes to stored row rows - 1 - i: a source of fewer rows lands at the bottom.
  LONG rows = Height;
  if (dataBytes < DataSize) {
    // Only whole rows count. With ScanLineSize 300 and 1000 bytes, rows is 3, and source rows 0, 1
    // and 2 go to stored rows 2, 1 and 0; the last 100 bytes are not copied.
    rows = static_cast<LONG>(dataBytes / static_cast<DWORD>(ScanLineSize));
    DebugPrintW(XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap() Höhe korrigiert: %d \r\n"), rows);
  }
  for (LONG i = 0; i < rows; ++i) {
    std::memcpy(Buffer + static_cast<size_t>(rows - 1 - i) * ScanLineSize,
                data + static_cast<size_t>(i) * ScanLineSize, ScanLineSize);
  }
}

Bitmap::~Bitmap() { FreePixels(Buffer); }

void Bitmap::InitHeader() {
  BMPHeader = BITMAPFILEHEADER{};
  BMPHeader.bfType = kBmpSignature;
  // The pixels start after the 54 header bytes and the palette: 8 bits gives 54 + 1024 = 1078, and
  // 1 bit gives 54 + 8 = 62.
  BMPHeader.bfOffBits = kFileHeaderBytes + PaletteBytesOf(Bpp);
  BMPHeader.bfSize = BMPHeader.bfOffBits + DataSize;
  BMPInfoHeader = BITMAPINFOHEADER{};
  BMPInfoHeader.biSize = sizeof(BITMAPINFOHEADER);
  BMPInfoHeader.biWidth = Width;
  BMPInfoHeader.biHeight = Height;
  BMPInfoHeader.biPlanes = 1;
  BMPInfoHeader.biBitCount = static_cast<WORD>(Bpp);
  BMPInfoHeader.biCompression = BI_RGB;
  BMPInfoHeader.biSizeImage = DataSize;
}

void Bitmap::InitInfo(INT headerType) {
  // headerType is only traced; it changes nothing.
  DebugPrintW(XJ_TRACE_LINE("UNI", "Bitmap.cpp", "Bitmap::InitInfo(%d) \r\n"), headerType);
  if (BMPInfoHeader.biSizeImage == 0) {
    // When biSizeImage is zero, the pixel size is taken from the file size minus the headers and
    // palette.
    BMPInfoHeader.biSizeImage =
        BMPHeader.bfSize - kFileHeaderBytes - PaletteBytesOf(BMPInfoHeader.biBitCount);
  }
  DataSize = BMPInfoHeader.biSizeImage;
  Width = BMPInfoHeader.biWidth;
  Height = BMPInfoHeader.biHeight;
  Bpp = BMPInfoHeader.biBitCount;
  ScanLineSize = ScanLineSizeOf(Width, Bpp);
  // A depth outside the six known ones leaves Colors as it was.
  if (ColorsOf(Bpp) >= 0) Colors = ColorsOf(Bpp);
}

BOOL Bitmap::Copy(const Bitmap& source) {
  if (!source.HasPixels()) return FALSE;
  // The new buffer is taken before anything else changes, so a failed allocation leaves this
  // bitmap exactly as it was.
  BYTE* pixels = AllocPixels(source.DataSize);
  if (pixels == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::Copy() malloc ERROR \r\n"));
    return FALSE;
  }
  std::memcpy(pixels, source.Buffer, source.DataSize);
  BMPHeader = source.BMPHeader;
  BMPInfoHeader = source.BMPInfoHeader;
  InitInfo(11);
  // Sets DataSize again after InitInfo, so the source's real buffer size wins over its
  // biSizeImage.
  DataSize = source.DataSize;
  // Palettes are copied only for indexed depths; a direct-colour copy keeps this bitmap's own
  // palette.
  if (Bpp < 16) std::memcpy(Palette, source.Palette, sizeof Palette);
  FreePixels(Buffer);
  Buffer = pixels;
  return TRUE;
}

void Bitmap::TakeOver(Bitmap& temporary) {
  BMPHeader = temporary.BMPHeader;
  BMPInfoHeader = temporary.BMPInfoHeader;
  Width = temporary.Width;
  Height = temporary.Height;
  Bpp = temporary.Bpp;
  Colors = temporary.Colors;
  ScanLineSize = temporary.ScanLineSize;
  DataSize = temporary.DataSize;
  std::memcpy(Palette, temporary.Palette, sizeof Palette);
  FreePixels(Buffer);
  Buffer = temporary.Buffer;
  // Clearing the temporary's buffer makes its destructor's FreePixels return early, so the pixels
  // are freed once and the count is not lowered twice.
  temporary.Buffer = nullptr;
  temporary.DataSize = 0;
}

INT Bitmap::Save(LPCWSTR path) const {
  if (!HasPixels() || path == nullptr) return kSaveCannotOpen;
  FILE* file = _wfopen(path, TEXT("wb"));
  if (file == nullptr) {
    DebugPrintW(TEXT("UNI(Bitmap.cpp):  Bitmap::Save() %s ERROR %d \r\n"), path, errno);
    return kSaveCannotOpen;
  }
  const DWORD paletteBytes =
      BMPHeader.bfOffBits > kFileHeaderBytes ? BMPHeader.bfOffBits - kFileHeaderBytes : 0;
  const bool written = std::fwrite(&BMPHeader, sizeof BMPHeader, 1, file) == 1 &&
                       std::fwrite(&BMPInfoHeader, sizeof BMPInfoHeader, 1, file) == 1 &&
                       (Bpp >= 16 || paletteBytes > sizeof Palette ||
                        std::fwrite(Palette, 1, paletteBytes, file) == paletteBytes) &&
                       std::fwrite(Buffer, 1, DataSize, file) == DataSize;
  // The file is closed even after a failed write, and a failed close also counts as a write
  // failure.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "Bitmap.cpp", "Bitmap::Save() %s write ERROR \r\n"),
                path);
    return kSaveWriteFailed;
  }
  return kSaveOk;
}

COLORREF Bitmap::SetPaletteEntry(LONG index, COLORREF colour) {
  // At 16 bits or more Colors is 0, so the index test alone would already reject every index; the
  // reserved byte of the entry is never touched.
  if (index < 0 || index > Colors - 1 || Bpp > 8) return kNoColour;
  RGBQUAD& entry = Palette[index];
  const COLORREF old = ColourOf(entry);
  entry.rgbRed = GetRValue(colour);
  entry.rgbGreen = GetGValue(colour);
  entry.rgbBlue = GetBValue(colour);
  return old;
}

BOOL Bitmap::SetPalette(const RGBQUAD* entries) {
  // Copies exactly Colors entries: 2, 16 or 256 for the indexed depths, and nothing at all if
  // Colors is 0.
  if (Bpp > 8 || entries == nullptr || Colors < 0 || Colors > 256) return FALSE;
  std::memcpy(Palette, entries, sizeof(RGBQUAD) * static_cast<size_t>(Colors));
  return TRUE;
}

BYTE* Bitmap::Row(LONG y) {
  if (Buffer == nullptr || y < 0 || y >= Height) return nullptr;
  // Rows are stored bottom first: with Height 100, y 0 maps to stored row 99.
  return Buffer + static_cast<size_t>(Height - 1 - y) * ScanLineSize;
}

// The non-const Row only computes a pointer and writes nothing, so the const version can reuse it.
const BYTE* Bitmap::Row(LONG y) const { return const_cast<Bitmap*>(this)->Row(y); }

COLORREF Bitmap::GetPixel(LONG x, LONG y) const {
  const BYTE* row = Row(y);
  if (row == nullptr || x < 0 || x >= Width) return kNoColour;
  switch (Bpp) {
    case 1:
    case 4:
    case 8:
      // GetPixelIndex checks bounds again and returns the palette index read from the row.
      return ColourOf(Palette[GetPixelIndex(x, y)]);
    case 16: {
      const WORD value = static_cast<WORD>(row[2 * x] | (row[2 * x + 1] << 8));
      // Reads a little-endian 5-5-5 word and ignores its top bit. Each channel is shifted left 3,
      // so 0x7FFF reads as RGB(248, 248, 248).
      return RGB(((value >> 10) & 0x1F) << 3, ((value >> 5) & 0x1F) << 3, (value & 0x1F) << 3);
    }
    case 24:
      // Stored bytes are blue, green, red; the fourth byte of a 32-bit pixel is ignored.
      return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    case 32:
      return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    default:
      return kNoColour;
  }
}

void Bitmap::SetPixel(LONG x, LONG y, COLORREF colour) {
  BYTE* row = Row(y);
  if (row == nullptr || x < 0 || x >= Width) return;
  // Indexed depths fall to default and change nothing; their pixels are set with SetPixelIndex.
  switch (Bpp) {
    case 16: {
      // Keeps the top 5 bits of each channel, so red 255 becomes 31 shifted to bit 10, and the top
      // bit of the word stays 0.
      const WORD value =
          static_cast<WORD>(((GetRValue(colour) >> 3) << 10) | ((GetGValue(colour) >> 3) << 5) |
                            (GetBValue(colour) >> 3));
      row[2 * x] = static_cast<BYTE>(value);
      row[2 * x + 1] = static_cast<BYTE>(value >> 8);
      return;
    }
    case 24:
    case 32: {
      BYTE* pixel = row + static_cast<size_t>(x) * (Bpp / 8);
      // Writes blue, green, red; at 32 bits the fourth byte keeps its old value.
      pixel[0] = GetBValue(colour);
      pixel[1] = GetGValue(colour);
      pixel[2] = GetRValue(colour);
      return;
    }
    default:
      return;
  }
}

LONG Bitmap::GetPixelIndex(LONG x, LONG y) const {
  const BYTE* row = Row(y);
  if (row == nullptr || x < 0 || x >= Width) return -1;
  switch (Bpp) {
    case 1:
      // Pixels are packed most significant bit first: x 10 reads byte 1, shifted right by 7 - 2 =
      // 5.
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      // An even x is the high nibble and an odd x the low one.
      return (x & 1) != 0 ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    case 8:
      return row[x];
    default:
      return -1;
  }
}

BYTE Bitmap::GetPixelIndex8(LONG x, LONG y) const {
  const BYTE* row = Row(y);
  if (row == nullptr || x < 0 || x >= Width) return 0xFF;
  // Returns the whole byte, not an index: at 1 bit x 10 gives byte 1, and at 24 bits x 2 gives
  // byte 6, the blue of that pixel.
  return row[static_cast<size_t>(x) * Bpp / 8];
}

void Bitmap::SetPixelIndex(LONG x, LONG y, LONG index) {
  BYTE* row = Row(y);
  // An index must be below Colors, so at 1 bit only 0 and 1 are written; a value outside that
  // range leaves the pixel unchanged.
  if (row == nullptr || x < 0 || x >= Width || Bpp > 8 || index < 0 || index >= Colors) return;
  switch (Bpp) {
    case 1: {
      const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
      row[x >> 3] = static_cast<BYTE>(index != 0 ? row[x >> 3] | bit : row[x >> 3] & ~bit);
      return;
    }
    case 4: {
      BYTE& pair = row[x >> 1];
      // The index is known to be below 16 here, so it fits its nibble without masking.
      pair = static_cast<BYTE>((x & 1) != 0 ? (pair & 0xF0) | index : (pair & 0x0F) | (index << 4));
      return;
    }
    case 8:
      row[x] = static_cast<BYTE>(index);
      return;
    default:
      return;
  }
}
