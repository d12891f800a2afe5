// Bitmaps: at screen depth, DIB sections, and bitmap resources of modules (packed DIBs) and .bmp
// files turned into either.
#include <cstring>
#include <optional>

#include "gdi/drawing_internal.h"
#include "internal/bmp_file.h"
#include "internal/unicode.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace {

using xj::gdi::Surface;

constexpr WORD kDibDepths[] = {1, 4, 8, 16, 24, 32};
// The largest .bmp file read: the largest surface at 32 bits with room for headers.
constexpr std::uint64_t kMaxFileBytes = xj::gdi::kMaxPixels * 4 + 4096;

bool IsOneOf(DWORD value, const auto& list) {
  for (const auto entry : list) {
    if (entry == value) return true;
  }
  return false;
}

// The colour table entries a header announces; -1 when it announces more than its depth has.
long ColorCount(const BITMAPINFOHEADER& header) {
  if (header.biBitCount > 8) return header.biClrUsed;
  const DWORD most = DWORD{1} << header.biBitCount;
  if (header.biClrUsed > most) return -1;
  return static_cast<long>(header.biClrUsed != 0 ? header.biClrUsed : most);
}

// A header of an uncompressed DIB that this layer draws: its size, depth and dimensions.
bool IsDrawableHeader(const BITMAPINFOHEADER& header) {
  return header.biWidth >= 1 && header.biWidth <= xj::gdi::kMaxSide && header.biHeight != 0 &&
         header.biHeight >= -xj::gdi::kMaxSide && header.biHeight <= xj::gdi::kMaxSide &&
         header.biPlanes == 1 && IsOneOf(header.biBitCount, kDibDepths) &&
         header.biCompression == BI_RGB && ColorCount(header) >= 0;
}

// The pixels of a packed DIB (header, colour table, rows), as stored in RT_BITMAP resources and,
// after their file header, in .bmp files; null when the bytes do not hold a complete one of a form
// IsDrawableHeader takes. The rows start at bitsAt, or right after the colour table when unset.
std::shared_ptr<Surface> DecodePackedDib(const BYTE* data, size_t size,
                                         std::optional<size_t> bitsAt = std::nullopt) {
  BITMAPINFOHEADER header{};
  if (data == nullptr || size < sizeof(header)) return nullptr;
  std::memcpy(&header, data, sizeof(header));
  if (!xj::gdi::IsInfoHeaderSize(header.biSize) || header.biSize > size ||
      !IsDrawableHeader(header))
    return nullptr;
  const auto colorCount = static_cast<size_t>(ColorCount(header));
  const size_t colorsAt = header.biSize;
  if (colorCount * sizeof(RGBQUAD) > size - colorsAt) return nullptr;
  std::vector<RGBQUAD> colors;
  if (header.biBitCount <= 8) {
    colors.resize(colorCount);
    std::memcpy(colors.data(), data + colorsAt, colorCount * sizeof(RGBQUAD));
  }
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  std::shared_ptr<Surface> surface = xj::gdi::MakeSurface(header.biWidth, height, header.biBitCount,
                                                          header.biHeight < 0, std::move(colors));
  if (!surface) return nullptr;
  const size_t rowsAt = bitsAt.value_or(colorsAt + colorCount * sizeof(RGBQUAD));
  if (rowsAt > size || surface->bits.size() > size - rowsAt) return nullptr;
  std::memcpy(surface->bits.data(), data + rowsAt, surface->bits.size());
  return surface;
}

// The bytes of a file of the simulated system; false with the last error set when it cannot be
// read (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...).
bool ReadWholeFile(LPCWSTR path, std::vector<BYTE>& bytes) {
  const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER size{};
  bool read = GetFileSizeEx(file, &size) != FALSE;
  if (read && size.QuadPart > static_cast<LONGLONG>(kMaxFileBytes)) {
    SetLastError(ERROR_INVALID_DATA);
    read = false;
  }
  if (read) {
    bytes.resize(static_cast<size_t>(size.QuadPart));
    DWORD got = 0;
    read = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got,
                                      nullptr) != FALSE &&
                             got == bytes.size());
  }
  const DWORD error = GetLastError();
  CloseHandle(file);
  SetLastError(error);
  return read;
}

// The pixels of a .bmp file; null with the last error set: the file's error when it cannot be
// read, ERROR_INVALID_DATA when it is no .bmp file this layer draws.
std::shared_ptr<Surface> DecodeBmpFile(LPCWSTR path) {
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(path, bytes)) return nullptr;
  size_t bitsOffset = 0;
  std::shared_ptr<Surface> surface;
  if (xj::CheckBmpFile(bytes.data(), bytes.size(), bitsOffset).empty()) {
    surface =
        DecodePackedDib(bytes.data() + xj::kBmpFileHeaderSize,
                        bytes.size() - xj::kBmpFileHeaderSize, bitsOffset - xj::kBmpFileHeaderSize);
  }
  if (!surface) SetLastError(ERROR_INVALID_DATA);
  return surface;
}

// The RT_BITMAP resource's pixels; null with the last error set.
std::shared_ptr<Surface> DecodeResource(HINSTANCE module, LPCWSTR name) {
  const HRSRC found = FindResourceW(module, name, RT_BITMAP);
  if (found == nullptr) return nullptr;
  const HGLOBAL loaded = LoadResource(module, found);
  std::shared_ptr<Surface> surface = DecodePackedDib(static_cast<const BYTE*>(LockResource(loaded)),
                                                     SizeofResource(module, found));
  if (!surface) SetLastError(ERROR_INVALID_DATA);
  return surface;
}

// The same pixels at screen depth, top-down.
std::shared_ptr<Surface> AtScreenDepth(const Surface& from) {
  std::shared_ptr<Surface> surface = xj::gdi::MakeSurface(from.width, from.height, 32, true);
  for (LONG y = 0; y < from.height; ++y) xj::gdi::CopyColours(from, y, *surface, y);
  return surface;
}

// The surface stretched to cx x cy (nearest pixels), for LoadImageW's size.
std::shared_ptr<Surface> Resized(const std::shared_ptr<Surface>& from, int cx, int cy) {
  std::shared_ptr<Surface> surface =
      xj::gdi::MakeSurface(cx, cy, from->bitsPerPixel, from->topDown,
                           std::vector<RGBQUAD>(from->colors.begin(), from->colors.end()));
  if (!surface) return nullptr;
  const xj::gdi::Target target{surface, {0, 0, cx, cy}, nullptr};
  xj::gdi::StretchPixels(*from, {0, 0, from->width, from->height}, target, {0, 0, cx, cy},
                         COLORONCOLOR);
  return surface;
}

HBITMAP AddBitmap(std::shared_ptr<Surface> surface, bool dibSection, int resourceId,
                  std::string fileName = {}) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  return static_cast<HBITMAP>(xj::gdi::Add(xj::gdi::BitmapObject{
      std::move(surface), dibSection, resourceId, std::move(fileName), nullptr}));
}

// The name of a file path, without its folder, as the drawing log names the bitmap's origin.
std::string FileNameOf(LPCWSTR path) {
  const std::u16string_view whole = xj::WideView(path);
  const size_t separator = whole.find_last_of(u"\\/");
  return xj::Utf16ToUtf8(separator == std::u16string_view::npos ? whole
                                                                : whole.substr(separator + 1));
}

}  // namespace

bool xj::gdi::IsInfoHeaderSize(DWORD size) {
  constexpr DWORD kInfoHeaderSizes[] = {40, 108, 124};
  return IsOneOf(size, kInfoHeaderSizes);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  {
    std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
    if (xj::gdi::Get<xj::gdi::DcObject>(hdc) == nullptr) {
      SetLastError(ERROR_INVALID_HANDLE);
      return nullptr;
    }
  }
  std::shared_ptr<Surface> surface = xj::gdi::MakeSurface(cx, cy, 32, true);
  if (!surface) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return AddBitmap(std::move(surface), false, 0);
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                         DWORD) {
  if (ppvBits != nullptr) *ppvBits = nullptr;
  if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr ||
      !xj::gdi::IsInfoHeaderSize(pbmi->bmiHeader.biSize) || !IsDrawableHeader(pbmi->bmiHeader)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const BITMAPINFOHEADER& header = pbmi->bmiHeader;
  std::vector<RGBQUAD> colors;
  if (header.biBitCount <= 8) {
    const auto* table =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(pbmi) + header.biSize);
    colors.assign(table, table + ColorCount(header));
  }
  const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
  std::shared_ptr<Surface> surface = xj::gdi::MakeSurface(header.biWidth, height, header.biBitCount,
                                                          header.biHeight < 0, std::move(colors));
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (ppvBits != nullptr) *ppvBits = surface->bits.data();
  return AddBitmap(std::move(surface), true, 0);
}

HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  // Icons come with the icon drawing; until then they fail as a call the layer does not have.
  if (type != IMAGE_BITMAP) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const bool fromFile = (fuLoad & LR_LOADFROMFILE) != 0;
  std::shared_ptr<Surface> surface = fromFile ? DecodeBmpFile(name) : DecodeResource(hInst, name);
  if (!surface) return nullptr;
  if ((cx != 0 && cx != surface->width) || (cy != 0 && cy != surface->height))
    surface = Resized(surface, cx != 0 ? cx : surface->width, cy != 0 ? cy : surface->height);
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool dibSection = (fuLoad & LR_CREATEDIBSECTION) != 0;
  if (!dibSection) surface = AtScreenDepth(*surface);
  if (fromFile) return AddBitmap(std::move(surface), dibSection, 0, FileNameOf(name));
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
  return AddBitmap(std::move(surface), dibSection, id);
}

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return static_cast<HBITMAP>(
      LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}
