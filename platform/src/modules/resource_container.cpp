// The container of compiled resources: writing it (the compiler) and reading it (modules), and
// finding one resource in it by type, name and language.
#include <cstring>

#include "modules/modules_internal.h"

namespace xj {
namespace {

// Writes and reads containers of compiled resources: a 16-byte header holding a magic, the total
// size at byte 8 and the entry count at byte 12, then 16-byte entries, then each resource's bytes
// at 8-byte alignment, with the whole padded to 16 bytes. WriteResourceContainer builds one
// container. ParseResourceContainers walks a ResourceSet's bytes, which may hold several
// containers separated by zero padding, and appends every entry with its data offset made
// absolute. FindResourceEntry then searches those entries, and its error code tells a missing type
// apart from a missing name or language.
constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 16;
constexpr size_t kContainerAlign = 16;
constexpr size_t kDataAlign = 8;

size_t AlignUp(size_t value, size_t alignment) {
  // Rounds up to a multiple of alignment, for example AlignUp(53, 8) = 60 / 8 * 8 = 56.
  return (value + alignment - 1) / alignment * alignment;
}

void PutWord(std::vector<BYTE>& out, size_t at, WORD value) {
  std::memcpy(out.data() + at, &value, 2);
}
void PutDword(std::vector<BYTE>& out, size_t at, DWORD value) {
  std::memcpy(out.data() + at, &value, 4);
}

WORD GetWord(const BYTE* at) {
  WORD value;
  std::memcpy(&value, at, 2);
  return value;
}
DWORD GetDword(const BYTE* at) {
  DWORD value;
  std::memcpy(&value, at, 4);
  return value;
}

bool AllZero(const BYTE* begin, const BYTE* end) {
  for (const BYTE* p = begin; p != end; ++p) {
    if (*p != 0) return false;
  }
  return true;
}

// Adds the entries of the container at `start`; its total size in `size`. False when damaged.
bool ParseOneContainer(ResourceSet& set, size_t start, size_t& size) {
  const BYTE* base = set.bytes.data() + start;
  const size_t available = set.bytes.size() - start;
  // The caller checked that a whole header lies before the end, so these reads stay in bounds.
  size = GetDword(base + 8);
  const DWORD count = GetDword(base + 12);
  // The count must leave every entry inside the container's declared size.
  if (size % kContainerAlign != 0 || size > available ||
      count > (size - kHeaderSize) / kEntrySize) {
    return false;
  }
  for (DWORD i = 0; i < count; ++i) {
    const BYTE* entry = base + kHeaderSize + i * kEntrySize;
    const DWORD offset = GetDword(entry + 8);
    const DWORD bytes = GetDword(entry + 12);
    // Offsets count from the container's start, so each resource's bytes must lie within that
    // container.
    if (offset > size || bytes > size - offset) return false;
    set.entries.push_back(
        {GetWord(entry), GetWord(entry + 2), GetWord(entry + 4), start + offset, bytes});
  }
  return true;
}

bool IsWanted(const ResourceEntry& entry, WORD type, WORD name) {
  return entry.type == type && entry.name == name;
}

// The neutral entry of that type and name, else the one of the lowest language.
const ResourceEntry* NeutralOrFirst(const ResourceSet& set, WORD type, WORD name) {
  const ResourceEntry* best = nullptr;
  for (const ResourceEntry& entry : set.entries) {
    if (!IsWanted(entry, type, name)) continue;
    // The neutral language is 0, so it wins whenever it is present; otherwise 0x0407 beats 0x0409.
    if (best == nullptr || entry.language < best->language) best = &entry;
  }
  return best;
}

const ResourceEntry* OfLanguage(const ResourceSet& set, WORD type, WORD name, WORD language) {
  for (const ResourceEntry& entry : set.entries) {
    if (IsWanted(entry, type, name) && entry.language == language) return &entry;
  }
  return nullptr;
}

}  // namespace

std::vector<BYTE> WriteResourceContainer(const std::vector<ResourceData>& resources) {
  // For resources of 5 and 10 bytes: entries end at 48, the first resource runs 48 to 53 and
  // rounds to 56, the second ends at 66 and rounds to 72, and the total pads to 80.
  size_t dataStart = kHeaderSize + resources.size() * kEntrySize;
  size_t total = AlignUp(dataStart, kDataAlign);
  for (const ResourceData& resource : resources)
    total = AlignUp(total + resource.bytes.size(), kDataAlign);
  total = AlignUp(total, kContainerAlign);

  std::vector<BYTE> out(total, 0);
  std::memcpy(out.data(), kResourceMagic, sizeof kResourceMagic);
  PutDword(out, 8, static_cast<DWORD>(total));
  PutDword(out, 12, static_cast<DWORD>(resources.size()));
  size_t at = AlignUp(dataStart, kDataAlign);
  for (size_t i = 0; i < resources.size(); ++i) {
    const ResourceData& resource = resources[i];
    const size_t entry = kHeaderSize + i * kEntrySize;
    PutWord(out, entry, resource.type);
    PutWord(out, entry + 2, resource.name);
    PutWord(out, entry + 4, resource.language);
    // Stored offsets are relative to this container, so containers can be concatenated unchanged.
    PutDword(out, entry + 8, static_cast<DWORD>(at));
    PutDword(out, entry + 12, static_cast<DWORD>(resource.bytes.size()));
    if (!resource.bytes.empty())
      std::memcpy(out.data() + at, resource.bytes.data(), resource.bytes.size());
    at = AlignUp(at + resource.bytes.size(), kDataAlign);
  }
  return out;
}

bool ParseResourceContainers(ResourceSet& set) {
  set.entries.clear();
  size_t at = 0;
  // Every container's size is a multiple of 16, so `at` stays on 16-byte boundaries.
  while (at + kHeaderSize <= set.bytes.size()) {
    const BYTE* here = set.bytes.data() + at;
    if (std::memcmp(here, kResourceMagic, sizeof kResourceMagic) == 0) {
      size_t size = 0;
      if (!ParseOneContainer(set, at, size)) return false;
      at += size;
    } else if (AllZero(here, here + kContainerAlign)) {
      at += kContainerAlign;  // alignment between the containers of several objects
    } else {
      return false;
    }
  }
  // Bytes too few for another header must also be zero.
  return AllZero(set.bytes.data() + at, set.bytes.data() + set.bytes.size());
}

const ResourceEntry* FindResourceEntry(const ResourceSet& set, WORD type, WORD name,
                                       bool anyLanguage, WORD language, DWORD& error) {
  if (set.entries.empty()) {
    error = ERROR_RESOURCE_DATA_NOT_FOUND;
    return nullptr;
  }
  bool typeSeen = false;
  bool nameSeen = false;
  // A single pass records whether the type or the name exists, which decides the error code.
  for (const ResourceEntry& entry : set.entries) {
    typeSeen = typeSeen || entry.type == type;
    nameSeen = nameSeen || IsWanted(entry, type, name);
  }
  if (!nameSeen) {
    error = typeSeen ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND;
    return nullptr;
  }
  if (anyLanguage) return NeutralOrFirst(set, type, name);
  // Keeps the primary language and clears the sublanguage, so 0x0409 falls back to 0x0009.
  const WORD primaryNeutral = static_cast<WORD>(language & 0x3FF);
  if (const ResourceEntry* exact = OfLanguage(set, type, name, language)) return exact;
  if (const ResourceEntry* neutral = OfLanguage(set, type, name, primaryNeutral)) return neutral;
  error = ERROR_RESOURCE_LANG_NOT_FOUND;
  return nullptr;
}

}  // namespace xj
