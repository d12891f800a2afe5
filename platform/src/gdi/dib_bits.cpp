// GetDIBits and SetDIBits: pixels of a bitmap moved to and from a caller's buffer in the layout of
// a device-independent bitmap.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "gdi/drawing_internal.h"

namespace {

using xj::gdi::Surface;

constexpr WORD kBufferDepths[] = {8, 24, 32};
constexpr size_t kTableSize = 256;
constexpr int kCubeLevels = 6;
constexpr int kGreys = 40;

// The 8-bit table GetDIBits hands out for a bitmap without one of its own: a 6 x 6 x 6 colour cube
// (index 36 r + 6 g + b) and a ramp of greys.
std::vector<RGBQUAD> CubeTable() {
  std::vector<RGBQUAD> table;
  table.reserve(kTableSize);
  const auto level = [](int step) { return static_cast<BYTE>(step * 255 / (kCubeLevels - 1)); };
  for (int r = 0; r < kCubeLevels; ++r) {
    for (int g = 0; g < kCubeLevels; ++g) {
      for (int b = 0; b < kCubeLevels; ++b) table.push_back({level(b), level(g), level(r), 0});
    }
  }
  for (int k = 0; k < kGreys; ++k) {
    const auto grey = static_cast<BYTE>(k * 255 / (kGreys - 1));
    table.push_back({grey, grey, grey, 0});
  }
  return table;
}

// What both calls settle before moving pixels: the bitmap, the buffer's form and the scan lines.
struct Transfer {
  std::shared_ptr<Surface> bitmap;
  LONG width = 0;  // of the buffer
  WORD depth = 0;  // of the buffer
  bool bottomUp = true;
  UINT start = 0;
  UINT count = 0;  // scan lines to move

  // The bitmap's row of the buffer's row i.
  LONG BitmapRow(UINT i) const {
    const LONG scan = static_cast<LONG>(start + i);
    return bottomUp ? bitmap->height - 1 - scan : scan;
  }
};

bool IsBufferHeader(const BITMAPINFOHEADER& header) {
  return xj::gdi::IsInfoHeaderSize(header.biSize) && header.biWidth >= 1 &&
         header.biWidth <= xj::gdi::kMaxSide && header.biHeight != 0 &&
         header.biHeight >= -xj::gdi::kMaxSide && header.biHeight <= xj::gdi::kMaxSide &&
         header.biCompression == BI_RGB &&
         std::find(std::begin(kBufferDepths), std::end(kBufferDepths), header.biBitCount) !=
             std::end(kBufferDepths);
}

// The bitmap of hbm when hdc is a DC; null with the last error set. The caller holds Mutex().
std::shared_ptr<Surface> BitmapOf(HDC hdc, HBITMAP hbm) {
  const xj::gdi::BitmapObject* bitmap = xj::gdi::Get<xj::gdi::BitmapObject>(hbm);
  if (xj::gdi::Get<xj::gdi::DcObject>(hdc) == nullptr || bitmap == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return bitmap->surface;
}

// The transfer the arguments ask for; nullopt with the last error set. The caller holds Mutex().
std::optional<Transfer> Prepare(HDC hdc, HBITMAP hbm, UINT start, UINT lines,
                                const BITMAPINFO* info, UINT usage) {
  std::shared_ptr<Surface> bitmap = BitmapOf(hdc, hbm);
  if (!bitmap) return std::nullopt;
  const BITMAPINFOHEADER* header = info != nullptr ? &info->bmiHeader : nullptr;
  const LONG rows = header != nullptr ? std::abs(header->biHeight) : 0;
  if (header == nullptr || usage != DIB_RGB_COLORS || !IsBufferHeader(*header) ||
      start >= static_cast<UINT>(std::min(bitmap->height, rows))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  Transfer transfer;
  transfer.width = header->biWidth;
  transfer.depth = header->biBitCount;
  transfer.bottomUp = header->biHeight > 0;
  transfer.start = start;
  transfer.count = std::min<UINT>(lines, static_cast<UINT>(std::min(bitmap->height, rows)) - start);
  transfer.bitmap = std::move(bitmap);
  return transfer;
}

RGBQUAD* TableOf(BITMAPINFO* info) {
  return reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + info->bmiHeader.biSize);
}

const RGBQUAD* TableOf(const BITMAPINFO* info) {
  return reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) +
                                          info->bmiHeader.biSize);
}

// The table GetDIBits uses and hands out at 8 bits.
std::vector<RGBQUAD> TableFor(const Surface& bitmap) {
  if (bitmap.bitsPerPixel == 8) return bitmap.colors;
  return CubeTable();
}

// GetDIBits without a buffer: the header of the bitmap's pixels; its height.
int DescribeBits(const Surface& bitmap, BITMAPINFOHEADER& header) {
  if (header.biBitCount == 0) {
    header.biWidth = bitmap.width;
    header.biHeight = bitmap.height;
    header.biPlanes = 1;
    header.biBitCount = bitmap.bitsPerPixel;
    header.biCompression = BI_RGB;
  }
  const LONG rows = std::abs(header.biHeight);
  header.biSizeImage = static_cast<DWORD>(xj::gdi::StrideOf(header.biWidth, header.biBitCount)) *
                       static_cast<DWORD>(rows);
  return static_cast<int>(bitmap.height);
}

// Moves the transfer's rows into the caller's buffer (rows top-down from `start`) at the buffer's
// depth and with the table it uses at 8 bits. A buffer of the bitmap's own depth takes the bytes
// straight; any other goes through a surface of its form. False when there is no memory.
bool ReadRows(const Transfer& transfer, const std::vector<RGBQUAD>& table, BYTE* out) {
  const Surface& bitmap = *transfer.bitmap;
  const auto stride = static_cast<size_t>(xj::gdi::StrideOf(transfer.width, transfer.depth));
  if (transfer.depth == bitmap.bitsPerPixel) {
    const size_t bytes = std::min(stride, static_cast<size_t>(bitmap.stride));
    for (UINT i = 0; i < transfer.count; ++i, out += stride) {
      std::memcpy(out, bitmap.bits.data() + xj::gdi::RowOffset(bitmap, transfer.BitmapRow(i)),
                  bytes);
      std::memset(out + bytes, 0, stride - bytes);
    }
    return true;
  }
  std::shared_ptr<Surface> buffer = xj::gdi::MakeSurface(
      transfer.width, static_cast<LONG>(transfer.count), transfer.depth, true, table);
  if (!buffer) return false;
  for (UINT i = 0; i < transfer.count; ++i)
    xj::gdi::CopyRow(bitmap, transfer.BitmapRow(i), *buffer, static_cast<LONG>(i));
  std::memcpy(out, buffer->bits.data(), buffer->bits.size());
  return true;
}

bool IsHeaderToDescribe(const BITMAPINFO* info) {
  return info != nullptr && xj::gdi::IsInfoHeaderSize(info->bmiHeader.biSize);
}

}  // namespace

int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, LPVOID lpvBits, BITMAPINFO* lpbmi,
              UINT usage) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  if (lpvBits == nullptr) {
    const std::shared_ptr<Surface> bitmap = BitmapOf(hdc, hbm);
    if (!bitmap) return 0;
    if (!IsHeaderToDescribe(lpbmi) || usage != DIB_RGB_COLORS) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    return DescribeBits(*bitmap, lpbmi->bmiHeader);
  }
  const std::optional<Transfer> transfer = Prepare(hdc, hbm, start, lines, lpbmi, usage);
  if (!transfer) return 0;
  std::vector<RGBQUAD> table;
  if (transfer->depth == 8) table = TableFor(*transfer->bitmap);
  if (!ReadRows(*transfer, table, static_cast<BYTE*>(lpvBits))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  lpbmi->bmiHeader.biSizeImage =
      static_cast<DWORD>(xj::gdi::StrideOf(transfer->width, transfer->depth)) *
      static_cast<DWORD>(std::abs(lpbmi->bmiHeader.biHeight));
  if (transfer->depth == 8) std::copy(table.begin(), table.end(), TableOf(lpbmi));
  return static_cast<int>(transfer->count);
}

int SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, const void* lpBits,
              const BITMAPINFO* lpbmi, UINT usage) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  const std::optional<Transfer> transfer = Prepare(hdc, hbm, start, lines, lpbmi, usage);
  if (!transfer) return 0;
  if (lpBits == nullptr || (transfer->depth == 8 && lpbmi->bmiHeader.biClrUsed > kTableSize)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::vector<RGBQUAD> table;
  if (transfer->depth == 8) {
    const DWORD used = lpbmi->bmiHeader.biClrUsed != 0 ? lpbmi->bmiHeader.biClrUsed : kTableSize;
    table.assign(TableOf(lpbmi), TableOf(lpbmi) + used);
  }
  // The caller's rows go one at a time through a row of the buffer's form.
  std::shared_ptr<Surface> row =
      xj::gdi::MakeSurface(transfer->width, 1, transfer->depth, true, std::move(table));
  if (!row) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  const auto* rows = static_cast<const BYTE*>(lpBits);
  const size_t stride = row->bits.size();
  for (UINT i = 0; i < transfer->count; ++i) {
    std::memcpy(row->bits.data(), rows + i * stride, stride);
    xj::gdi::CopyRow(*row, 0, *transfer->bitmap, transfer->BitmapRow(i));
  }
  return static_cast<int>(transfer->count);
}
