// The landscape join: a landscape page comes in bands side by side, each as tall as the page; each
// band after the first is put beside the page collected so far. Widths are bytes of the bands'
// depth, and every piece is copied only while it lies inside its source and its target.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "printer_output/images/bitmap.h"
#include "renderer/page/band_images_internal.h"
#include "settings/library/trace_output.h"

namespace {

constexpr BYTE kWhiteByte = 0xFF;
constexpr DWORD kMostBytes = std::numeric_limits<DWORD>::max();

// A zero-filled block of a heap, freed with its scope; null when it cannot be had.
class HeapBytes {
 public:
  HeapBytes(HANDLE heap, size_t size)
      : heap_(heap), bytes_(static_cast<BYTE*>(HeapAlloc(heap, HEAP_ZERO_MEMORY, size))) {}
  ~HeapBytes() {
    if (bytes_ != nullptr) HeapFree(heap_, 0, bytes_);
  }
  HeapBytes(const HeapBytes&) = delete;
  HeapBytes& operator=(const HeapBytes&) = delete;
  BYTE* get() const { return bytes_; }

 private:
  HANDLE heap_;
  BYTE* bytes_;
};

// Bytes of width pixels of bpp bits, a byte begun counted whole.
size_t BytesOfPixels(LONG width, WORD bpp) { return (static_cast<size_t>(width) * bpp + 7) / 8; }

// A block and how many of its bytes may be read or written.
struct Block {
  BYTE* bytes;
  size_t size;
};

// Copies count bytes from source at from to target at to when the source piece lies inside its
// block and the target piece ends before the end of its block; otherwise traces which piece did
// not fit and copies nothing.
bool CopyPiece(const Block& source, size_t from, const Block& target, size_t to, size_t count,
               LPCWSTR piece) {
  if (from > source.size || count > source.size - from || to >= target.size ||
      count >= target.size - to) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "ImageProcessing() Speicher zu klein %s \r\n"),
                piece);
    return false;
  }
  std::memcpy(target.bytes + to, source.bytes + from, count);
  return true;
}

// The joined rows: per band row s1 bytes of the old page, s2 bytes of the band, pad bytes left
// white. Stops at the first piece that does not fit.
void JoinRows(const PageJoin& join, const Block& oldPage, const Block& band, const Block& page) {
  size_t fromOld = 0, fromBand = 0, to = 0;
  for (size_t row = 0; row < join.rows; ++row) {
    if (!CopyPiece(oldPage, fromOld, page, to, join.s1, TEXT("S1"))) return;
    fromOld += join.s1;
    to += join.s1;
    if (!CopyPiece(band, fromBand, page, to, join.s2, TEXT("S2"))) return;
    fromBand += join.bandRow;
    to += join.s2;
    if (to >= page.size || join.pad >= page.size - to) {
      DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                                "ImageProcessing() Speicher zu klein Offset \r\n"));
      return;
    }
    to += join.pad;
  }
}

}  // namespace

PageJoin PageJoinOf(const DEVMODEW* publicDevmode, const XJ_DEVMODE* devmode,
                    const BILDANTEILE* parts, const BITMAPINFOHEADER& band) {
  PageJoin join;
  if (publicDevmode == nullptr || devmode == nullptr || parts == nullptr ||
      publicDevmode->dmOrientation != DMORIENT_LANDSCAPE || parts->wBildTeile == 0 ||
      band.biWidth < 1 || band.biBitCount == 0) {
    return join;
  }
  const double mu = devmode->FixedData.wMasterUnit;
  if (mu == 0 || Round_GraphicsUni(band.biWidth / mu * 254) >= publicDevmode->dmPaperLength - 1)
    return join;
  const LONG lengthDots = Round_GraphicsUni(publicDevmode->dmPaperLength * mu / 254);
  const LONG fullRow = ScanLineSizeOf(lengthDots, band.biBitCount);
  const LONG bandRow = ScanLineSizeOf(band.biWidth, band.biBitCount);
  if (lengthDots < 1 || fullRow < 0 || bandRow < 0) return join;
  // Every band has the width of the first; the last may reach beyond the paper.
  const size_t w = BytesOfPixels(band.biWidth, band.biBitCount);
  const size_t total = BytesOfPixels(lengthDots, band.biBitCount);
  const size_t count = (total + w - 1) / w;
  const size_t part = parts->wBildTeile;
  const bool partial = count > 2 && part < count - 1;
  join.s1 = count > 2 ? w * (partial ? part : count - 1) : w;
  join.s2 = partial ? w : total > join.s1 ? total - join.s1 : 0;
  const size_t row = static_cast<size_t>(fullRow);
  join.pad = partial ? 0 : row > total ? row - total : total - row;
  join.bandRow = static_cast<size_t>(bandRow);
  join.rows = static_cast<size_t>(std::abs(band.biHeight));
  join.pageWidth = partial ? band.biWidth * static_cast<LONG>(part + 1) : lengthDots;
  join.pageHeight = Round_GraphicsUni(publicDevmode->dmPaperWidth * mu / 254);
  join.part = static_cast<WORD>(part);
  join.beside = true;
  return join;
}

bool JoinBeside(OEM_OP& op, const PageJoin& join, const BYTE* bits, BITMAPINFOHEADER& band,
                bool blank) {
  BILDVERARBEITUNG& image = *op.pBildverarbeitung;
  const size_t size = image.dwBufSize;
  const uint64_t partsBytes = static_cast<uint64_t>(band.biSizeImage) * (join.part + 1);
  const size_t oldBytes = static_cast<size_t>(std::min<uint64_t>(partsBytes, size));
  const size_t newBytes = std::max(join.rows * (join.s1 + join.s2 + join.pad), 2 * size);
  HeapBytes oldPage(op.hBufferHeap, oldBytes);
  HeapBytes bandBlock(op.hBufferHeap, size);
  HeapBytes newPage(op.hBufferHeap, newBytes);
  if (oldPage.get() == nullptr || bandBlock.get() == nullptr || newPage.get() == nullptr) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "band_images.cpp",
                              "ImageProcessing() HeapAlloc failed! ERROR %d \r\n"),
                static_cast<INT>(GetLastError()));
    return false;
  }
  std::memcpy(oldPage.get(), image.pBufStart, oldBytes);
  std::memset(bandBlock.get(), kWhiteByte, size);
  if (!blank) std::memcpy(bandBlock.get(), bits, std::min<size_t>(band.biSizeImage, size));
  std::memset(newPage.get(), kWhiteByte, newBytes);
  JoinRows(join, {oldPage.get(), oldBytes}, {bandBlock.get(), size}, {newPage.get(), newBytes});
  std::memcpy(image.pBufStart, newPage.get(), size);

  const DWORD pageBytes = static_cast<DWORD>(std::min<uint64_t>(partsBytes, kMostBytes));
  for (BITMAPINFOHEADER* header : {&band, &image.bmInfoHeader}) {
    header->biWidth = join.pageWidth;
    header->biHeight = join.pageHeight;
    header->biSizeImage = pageBytes;
  }
  op.pBildanteile->wBildTeile = NextImagePart(op.pBildanteile->wBildTeile);
  return true;
}
