// Bitmaps: at screen depth, DIB sections, and bitmap resources of modules (packed DIBs) turned
// into either.
#include <cstring>

#include "gdi/drawing_internal.h"
#include "platform/modules.h"

namespace {

using xj::gdi::Surface;

constexpr DWORD kInfoHeaderSizes[] = {40, 108, 124};
constexpr WORD kDibDepths[] = {1, 4, 8, 16, 24, 32};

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

// The pixels of a packed DIB (header, colour table, rows), as stored in RT_BITMAP resources; null
// when the bytes do not hold a complete one of a form IsDrawableHeader takes.
std::shared_ptr<Surface> DecodePackedDib(const BYTE* data, size_t size) {
  BITMAPINFOHEADER header{};
  if (data == nullptr || size < sizeof(header)) return nullptr;
  std::memcpy(&header, data, sizeof(header));
  if (!IsOneOf(header.biSize, kInfoHeaderSizes) || header.biSize > size ||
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
  const size_t bitsAt = colorsAt + colorCount * sizeof(RGBQUAD);
  if (surface->bits.size() > size - bitsAt) return nullptr;
  std::memcpy(surface->bits.data(), data + bitsAt, surface->bits.size());
  return surface;
}

// The same pixels at screen depth, top-down.
std::shared_ptr<Surface> AtScreenDepth(const Surface& from) {
  std::shared_ptr<Surface> surface = xj::gdi::MakeSurface(from.width, from.height, 32, true);
  for (LONG y = 0; y < from.height; ++y) {
    for (LONG x = 0; x < from.width; ++x) surface->Set(x, y, from.Get(x, y));
  }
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

HBITMAP AddBitmap(std::shared_ptr<Surface> surface, bool dibSection, int resourceId) {
  std::lock_guard<std::mutex> lock(xj::gdi::Mutex());
  return static_cast<HBITMAP>(
      xj::gdi::Add(xj::gdi::BitmapObject{std::move(surface), dibSection, resourceId, nullptr}));
}

}  // namespace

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
      !IsOneOf(pbmi->bmiHeader.biSize, kInfoHeaderSizes) || !IsDrawableHeader(pbmi->bmiHeader)) {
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
  // Placeholder: icons and .bmp files (IMAGE_ICON, LR_LOADFROMFILE) come with the bitmaps of the
  // preview; until then they fail as calls the layer does not have.
  if (type != IMAGE_BITMAP || (fuLoad & LR_LOADFROMFILE) != 0) {
    SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
    return nullptr;
  }
  if (cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const HRSRC found = FindResourceW(hInst, name, RT_BITMAP);
  if (found == nullptr) return nullptr;
  const HGLOBAL loaded = LoadResource(hInst, found);
  std::shared_ptr<Surface> surface =
      DecodePackedDib(static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(hInst, found));
  if (!surface) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  if ((cx != 0 && cx != surface->width) || (cy != 0 && cy != surface->height))
    surface = Resized(surface, cx != 0 ? cx : surface->width, cy != 0 ? cy : surface->height);
  if (!surface) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  const bool dibSection = (fuLoad & LR_CREATEDIBSECTION) != 0;
  if (!dibSection) surface = AtScreenDepth(*surface);
  const int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<ULONG_PTR>(name)) : 0;
  return AddBitmap(std::move(surface), dibSection, id);
}

HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return static_cast<HBITMAP>(
      LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}
