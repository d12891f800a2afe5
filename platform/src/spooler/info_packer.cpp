/*
 * Places each string or byte block after the bytes already used, aligned for its type, and copies
 * it only when a buffer is present. The counting pass and the filling pass call these in the same
 * order, so they compute the same offsets and totals.
 */
#include "spooler/info_packer.h"

#include "registry/registry_store.h"

namespace xj::spl {

BYTE* InfoPacker::Reserve(size_t bytes, size_t alignment) {
  // Rounds used_ up to the alignment. For example, used_ 13 with alignment 2 gives start (14 / 2)
  // * 2 = 14.
  const size_t start = (used_ + alignment - 1) / alignment * alignment;
  // start < used_ catches wraparound in the rounding. Either overflow marks the packer so PackInfo
  // fails.
  if (start < used_ || __builtin_add_overflow(start, bytes, &used_)) {
    overflowed_ = true;
    return nullptr;
  }
  // While counting, used_ still grows, but null is returned, and that null is what the counting
  // pass stores in its records.
  return buffer_ == nullptr ? nullptr : buffer_ + start;
}

LPWSTR InfoPacker::String(std::u16string_view text) {
  size_t bytes = 0;
  if (__builtin_mul_overflow(text.size() + 1, sizeof(WCHAR), &bytes)) {
    overflowed_ = true;
    return nullptr;
  }
  BYTE* place = Reserve(bytes, alignof(WCHAR));
  if (place == nullptr) return nullptr;
  std::memcpy(place, text.data(), text.size() * sizeof(WCHAR));
  std::memset(place + text.size() * sizeof(WCHAR), 0, sizeof(WCHAR));
  return reinterpret_cast<LPWSTR>(place);
}

LPWSTR InfoPacker::MultiString(const std::vector<std::u16string>& items) {
  return String(reg::JoinMultiText(items));
}

LPDEVMODEW InfoPacker::DevMode(const std::vector<BYTE>& devmode) {
  if (devmode.empty()) return nullptr;
  BYTE* place = Reserve(devmode.size(), alignof(DEVMODEW));
  if (place == nullptr) return nullptr;
  std::memcpy(place, devmode.data(), devmode.size());
  return reinterpret_cast<LPDEVMODEW>(place);
}

PVOID InfoPacker::Bytes(const std::vector<BYTE>& bytes) {
  if (bytes.empty()) return nullptr;
  BYTE* place = Reserve(bytes.size(), alignof(void*));
  if (place == nullptr) return nullptr;
  std::memcpy(place, bytes.data(), bytes.size());
  return place;
}

}  // namespace xj::spl
