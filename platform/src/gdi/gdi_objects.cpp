// The table of drawing objects behind their handles: stock objects, brushes and pens, selecting
// objects into DCs, deleting them and describing them (GetObjectW).
#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "gdi/drawing_internal.h"

namespace xj::gdi {
namespace {

// Handles count up from here in steps of four, so that they never look like small numbers
// (system colour brushes are 1 ... 31).
constexpr std::uintptr_t kFirstHandle = 0x51000000;

// A table slot: the object and whether it is a stock object, which DeleteObject refuses to remove.
struct Entry {
  Object object;
  bool stock = false;
};

struct Table {
  // Keyed by the handle's numeric value. Handles are never reused, since `next` only grows.
  std::map<std::uintptr_t, Entry> entries;
  std::uintptr_t next = kFirstHandle;
  // Each stock index gets one handle. It is made the first time the index is asked for and
  // returned on every later call.
  std::map<int, HGDIOBJ> stock;  // by GetStockObject index
};

Table& TheTable() {
  // Allocated once and never freed, so the table stays usable even while static objects are
  // destroyed at exit.
  static Table* table = new Table;
  return *table;
}

struct StockDefinition {
  int index;
  Object object;
};

}  // namespace

// Made on first use, under the table's lock.
HGDIOBJ StockObject(int index) {
  Table& table = TheTable();
  if (const auto found = table.stock.find(index); found != table.stock.end()) return found->second;
  // Only these seven indexes are known; any other index returns null and adds nothing.
  const StockDefinition kStock[] = {
      {WHITE_BRUSH, BrushObject{RGB(255, 255, 255), false}},
      {BLACK_BRUSH, BrushObject{RGB(0, 0, 0), false}},
      {NULL_BRUSH, BrushObject{0, true}},
      {WHITE_PEN, PenObject{PS_SOLID, 1, RGB(255, 255, 255)}},
      {BLACK_PEN, PenObject{PS_SOLID, 1, RGB(0, 0, 0)}},
      {NULL_PEN, PenObject{PS_NULL, 1, 0}},
      {DEFAULT_GUI_FONT, FontObject{}},
  };
  for (const StockDefinition& definition : kStock) {
    if (definition.index != index) continue;
    // Added with the stock flag so DeleteObject refuses it. Add assumes the caller already holds
    // Mutex().
    const HGDIOBJ handle = Add(definition.object, true);
    table.stock[index] = handle;
    return handle;
  }
  return nullptr;
}

namespace {

// Looks the handle up by its numeric value. Null for anything not in the table, including the
// system colour values 1 to 31.
Entry* EntryOf(HANDLE handle) {
  const auto found = TheTable().entries.find(reinterpret_cast<std::uintptr_t>(handle));
  return found == TheTable().entries.end() ? nullptr : &found->second;
}

// Copies the description into the caller's buffer: at most `size` bytes; the size it has when
// the buffer is null.
template <typename Record>
int CopyOut(const Record& record, int size, LPVOID out) {
  // With no buffer, the full record size is reported whatever `size` is. Otherwise the copy is cut
  // to the buffer: a 4-byte buffer gets the record's first 4 bytes and 4 is returned.
  if (out == nullptr) return sizeof(Record);
  if (size <= 0) return 0;
  const int count = std::min<int>(size, sizeof(Record));
  std::memcpy(out, &record, static_cast<size_t>(count));
  return count;
}

int DescribeBitmap(const BitmapObject& bitmap, int size, LPVOID out) {
  const Surface& surface = *bitmap.surface;
  BITMAP bm{};
  bm.bmWidth = surface.width;
  bm.bmHeight = surface.height;
  bm.bmWidthBytes = surface.stride;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = surface.bitsPerPixel;
  // Plain bitmaps are reported with bmBits left null.
  if (!bitmap.dibSection) return CopyOut(bm, size, out);
  bm.bmBits = const_cast<BYTE*>(surface.bits.data());
  // A DIB section asked about with a buffer smaller than a DIBSECTION still gets the BITMAP form,
  // now carrying its bits pointer.
  if (size < static_cast<int>(sizeof(DIBSECTION))) return CopyOut(bm, size, out);
  DIBSECTION ds{};
  ds.dsBm = bm;
  ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
  ds.dsBmih.biWidth = surface.width;
  // Top-down surfaces are reported with a negative height, so a 10-row top-down surface gives -10.
  ds.dsBmih.biHeight = surface.topDown ? -surface.height : surface.height;
  ds.dsBmih.biPlanes = 1;
  ds.dsBmih.biBitCount = surface.bitsPerPixel;
  ds.dsBmih.biCompression = BI_RGB;
  ds.dsBmih.biSizeImage = static_cast<DWORD>(surface.bits.size());
  ds.dsBmih.biClrUsed = static_cast<DWORD>(surface.colors.size());
  return CopyOut(ds, size, out);
}

// Replaces the DC's brush, pen, font or bitmap; the old one, or null when the object cannot go
// there.
HGDIOBJ Select(HDC hdc, DcObject& dc, HGDIOBJ handle) {
  // Brushes, pens and fonts are tried before bitmaps. Each goes into any DC and returns the
  // previous handle of its kind.
  if (Get<BrushObject>(handle) != nullptr)
    return std::exchange(dc.brush, static_cast<HBRUSH>(handle));
  if (Get<PenObject>(handle) != nullptr) return std::exchange(dc.pen, static_cast<HPEN>(handle));
  if (Get<FontObject>(handle) != nullptr) return std::exchange(dc.font, static_cast<HFONT>(handle));
  BitmapObject* bitmap = Get<BitmapObject>(handle);
  // Bitmaps go only into memory DCs, and not while another DC holds them. Those cases return null
  // without setting an error.
  if (bitmap == nullptr || dc.kind != DcKind::Memory) return nullptr;
  if (bitmap->selectedIn != nullptr && bitmap->selectedIn != hdc) return nullptr;
  const HBITMAP old = std::exchange(dc.bitmap, static_cast<HBITMAP>(handle));
  // The outgoing bitmap is released before the new one is marked. Selecting the same bitmap again
  // into its own DC therefore leaves it marked as selected there.
  if (BitmapObject* previous = Get<BitmapObject>(old)) previous->selectedIn = nullptr;
  bitmap->selectedIn = hdc;
  return old;
}

bool IsSelectedSomewhere(HANDLE handle) {
  // Scans every entry in the table, so the cost grows with the number of objects of all kinds.
  for (const auto& [value, entry] : TheTable().entries) {
    if (const auto* dc = std::get_if<DcObject>(&entry.object)) {
      if (dc->brush == handle || dc->pen == handle || dc->font == handle || dc->bitmap == handle)
        return true;
    }
  }
  return false;
}

}  // namespace

std::mutex& Mutex() {
  // Never freed, like the table, so locking still works during static destruction.
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// Callers must hold Mutex(). Handles are spaced four apart from kFirstHandle: the first three
// objects get 0x51000000, 0x51000004 and 0x51000008.
HANDLE Add(Object object, bool stock) {
  Table& table = TheTable();
  const std::uintptr_t value = table.next;
  table.next += 4;
  table.entries.emplace(value, Entry{std::move(object), stock});
  return reinterpret_cast<HANDLE>(value);
}

bool IsStock(HANDLE handle) {
  const Entry* entry = EntryOf(handle);
  return entry != nullptr && entry->stock;
}

// Erasing an absent handle does nothing. The removed value is never handed out again.
void Remove(HANDLE handle) { TheTable().entries.erase(reinterpret_cast<std::uintptr_t>(handle)); }

template <typename T>
T* Get(HANDLE handle) {
  Entry* entry = EntryOf(handle);
  // Null both for unknown handles and for handles of another kind, so Get<PenObject> on a brush
  // returns null.
  return entry == nullptr ? nullptr : std::get_if<T>(&entry->object);
}
// Explicit instantiations let other files call Get for these five kinds with only a declaration.
template BitmapObject* Get<BitmapObject>(HANDLE);
template BrushObject* Get<BrushObject>(HANDLE);
template PenObject* Get<PenObject>(HANDLE);
template FontObject* Get<FontObject>(HANDLE);
template DcObject* Get<DcObject>(HANDLE);

// `valid` tells an unknown brush from a hollow one: both return nullopt, but only the unknown one
// clears `valid`.
std::optional<COLORREF> BrushColor(HBRUSH brush, bool& valid) {
  valid = true;
  const auto value = reinterpret_cast<std::uintptr_t>(brush);
  constexpr std::uintptr_t kLastSystemColor = 31;
  // Values 1 to 31 stand for system colours offset by one, so brush value 6 gives GetSysColor(5).
  if (value >= 1 && value <= kLastSystemColor) return GetSysColor(static_cast<int>(value - 1));
  const BrushObject* object = Get<BrushObject>(brush);
  if (object == nullptr) {
    valid = false;
    return std::nullopt;
  }
  if (object->hollow) return std::nullopt;
  return object->color;
}

}  // namespace xj::gdi

using namespace xj::gdi;

HGDIOBJ GetStockObject(int i) {
  // Every entry point below takes Mutex() itself, because the table helpers above do no locking.
  std::lock_guard<std::mutex> lock(Mutex());
  return StockObject(i);
}

HBRUSH CreateSolidBrush(COLORREF color) {
  std::lock_guard<std::mutex> lock(Mutex());
  // The top byte of the COLORREF is cleared, keeping only red, green and blue.
  return static_cast<HBRUSH>(Add(BrushObject{color & 0xFFFFFF, false}));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // Only solid and null pens are made; other styles fail with ERROR_INVALID_PARAMETER.
  if (iStyle != PS_SOLID && iStyle != PS_NULL) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(Mutex());
  // A width of zero or less becomes 1.
  return static_cast<HPEN>(Add(PenObject{iStyle, std::max(cWidth, 1), color & 0xFFFFFF}));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  std::lock_guard<std::mutex> lock(Mutex());
  DcObject* dc = Get<DcObject>(hdc);
  if (dc == nullptr || h == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // An object that cannot go into this DC returns null, with no error code set here.
  return Select(hdc, *dc, h);
}

BOOL DeleteObject(HGDIOBJ ho) {
  std::lock_guard<std::mutex> lock(Mutex());
  // DCs and unknown handles fail with ERROR_INVALID_HANDLE; DCs are not deleted through this call.
  if (EntryOf(ho) == nullptr || Get<DcObject>(ho) != nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Stock objects and objects still selected into any DC are kept, and FALSE is returned without
  // an error code.
  if (IsStock(ho) || IsSelectedSomewhere(ho)) return FALSE;
  Remove(ho);
  return TRUE;
}

int GetObjectW(HANDLE h, int c, LPVOID pv) {
  std::lock_guard<std::mutex> lock(Mutex());
  // Only bitmaps, brushes and pens are described; fonts and DCs fall through to
  // ERROR_INVALID_HANDLE.
  if (const BitmapObject* bitmap = Get<BitmapObject>(h)) return DescribeBitmap(*bitmap, c, pv);
  if (const BrushObject* brush = Get<BrushObject>(h)) {
    const LOGBRUSH record{brush->hollow ? BS_NULL : BS_SOLID, brush->color, 0};
    return CopyOut(record, c, pv);
  }
  if (const PenObject* pen = Get<PenObject>(h)) {
    // The pen width travels in the x member of the POINT, with y set to 0.
    const LOGPEN record{static_cast<UINT>(pen->style), POINT{pen->width, 0}, pen->color};
    return CopyOut(record, c, pv);
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}
