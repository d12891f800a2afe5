// Engine palettes: EngCreatePalette, EngDeletePalette and GetPaletteEntries over a table of the
// palettes made in this process. A handle the table does not hold is rejected, never read.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "internal/handle_table.h"
#include "platform/gdi.h"

namespace {

// The most entries an indexed palette may have (a 16-bit index).
constexpr ULONG kMaxIndexedColors = 0x10000;

// `mode` is the iMode given at creation. Bitfield masks are checked at creation but not kept.
struct Palette {
  ULONG mode = 0;
  std::vector<PALETTEENTRY> entries;  // indexed palettes only
};

xj::HandleTable<Palette>& Palettes() {
  // Constructed on first use; C++11 makes the initialisation of a function-local static
  // thread-safe.
  static xj::HandleTable<Palette> table(0x00C80010);
  return table;
}

std::uintptr_t HandleNumber(HPALETTE hpal) { return reinterpret_cast<std::uintptr_t>(hpal); }

// A mask of one run of set bits.
bool IsContiguousMask(FLONG mask) {
  // Adding the lowest set bit, mask & (~mask + 1), carries through the lowest run of ones. With a
  // single run, no bit of the mask survives. 0x0F0 + 0x010 = 0x100 shares no bits, so the mask is
  // contiguous. 0x505 + 0x001 = 0x506 shares 0x504, so it is not.
  return mask != 0 && (mask & (mask + (mask & (~mask + 1)))) == 0;
}

bool AreValidBitfields(FLONG red, FLONG green, FLONG blue) {
  // Each mask must be one run of bits, and no two masks may share a bit.
  return IsContiguousMask(red) && IsContiguousMask(green) && IsContiguousMask(blue) &&
         (red & green) == 0 && (red & blue) == 0 && (green & blue) == 0;
}

// Reads the colour as 0x00BBGGRR: 0x00332211 gives red 0x11, green 0x22 and blue 0x33, with flags
// 0.
PALETTEENTRY EntryOf(ULONG color) {
  return PALETTEENTRY{static_cast<BYTE>(color), static_cast<BYTE>(color >> 8),
                      static_cast<BYTE>(color >> 16), 0};
}

HPALETTE Fail(DWORD error) {
  SetLastError(error);
  return nullptr;
}

}  // namespace

HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen,
                          FLONG flBlue) {
  Palette palette;
  palette.mode = iMode;
  switch (iMode) {
    case PAL_INDEXED:
      // A zero count, a null colour array, or more than 65536 colours is rejected before anything
      // is kept.
      if (cColors == 0 || cColors > kMaxIndexedColors || pulColors == nullptr)
        return Fail(ERROR_INVALID_PARAMETER);
      palette.entries.reserve(cColors);
      for (ULONG i = 0; i < cColors; ++i) palette.entries.push_back(EntryOf(pulColors[i]));
      break;
    case PAL_BITFIELDS:
      if (!AreValidBitfields(flRed, flGreen, flBlue)) return Fail(ERROR_INVALID_PARAMETER);
      break;
    case PAL_RGB:
    case PAL_BGR:
      break;
    default:
      return Fail(ERROR_INVALID_PARAMETER);
  }
  return reinterpret_cast<HPALETTE>(Palettes().Add(palette));
}

BOOL EngDeletePalette(HPALETTE hpal) {
  if (!Palettes().Remove(HandleNumber(hpal))) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStartIndex, UINT nEntries, PALETTEENTRY* pPalEntries) {
  // Find yields a copy, so the entries read below come from that copy, not from the table.
  const std::optional<Palette> palette = Palettes().Find(HandleNumber(hpal));
  if (!palette) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  const size_t size = palette->entries.size();
  // With no buffer, the number of entries is returned. Palettes other than indexed ones have no
  // entries and report 0.
  if (pPalEntries == nullptr) return static_cast<UINT>(size);
  if (iStartIndex >= size) return 0;
  // The count is cut to what remains after the start index: 16 entries, start 10 and 20 asked
  // gives 6.
  const size_t count = std::min<size_t>(nEntries, size - iStartIndex);
  std::copy_n(palette->entries.begin() + iStartIndex, count, pPalEntries);
  return static_cast<UINT>(count);
}
