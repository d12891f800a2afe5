// Resource calls: finding a resource by type, name and language, handing out its bytes, and
// strings of the string tables (blocks of 16 length-prefixed UTF-16 strings).
#include <cstring>

#include "modules/modules_internal.h"
#include "platform/modules.h"

namespace {

constexpr WORD kStringType = 6;
constexpr UINT kStringsPerBlock = 16;

// The id of a resource type or name: MAKEINTRESOURCE or "#123"; false for a name text, which
// no resource here has.
bool ResourceId(LPCWSTR text, WORD& id) {
  if (IS_INTRESOURCE(text)) {
    id = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(text));
    return true;
  }
  if (text[0] != u'#' || text[1] == 0) return false;
  DWORD value = 0;
  for (LPCWSTR c = text + 1; *c != 0; ++c) {
    if (*c < u'0' || *c > u'9' || value > 0xFFFF) return false;
    value = value * 10 + static_cast<DWORD>(*c - u'0');
  }
  if (value > 0xFFFF) return false;
  id = static_cast<WORD>(value);
  return true;
}

// The resources of a module; null with the last error set.
const xj::ResourceSet* ResourcesOf(HMODULE module) {
  DWORD error = ERROR_SUCCESS;
  const xj::ResourceSet* set = xj::ResourcesOfModule(module, error);
  if (set == nullptr) SetLastError(error);
  return set;
}

// The entry behind a HRSRC of that module and its data; null with the last error set.
const xj::ResourceEntry* EntryOf(HMODULE module, HRSRC info, const BYTE** data = nullptr) {
  const xj::ResourceSet* set = ResourcesOf(module);
  if (set == nullptr) return nullptr;
  for (const xj::ResourceEntry& entry : set->entries) {
    if (reinterpret_cast<HRSRC>(const_cast<xj::ResourceEntry*>(&entry)) != info) continue;
    if (data != nullptr) *data = set->DataOf(entry);
    return &entry;
  }
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

// String `index` of a string block: its characters (not null-terminated) and length; false when
// the block ends before it.
bool StringInBlock(const BYTE* block, DWORD size, UINT index, LPCWSTR& text, WORD& length) {
  size_t at = 0;
  for (UINT i = 0;; ++i) {
    if (size - at < sizeof(WORD)) return false;
    std::memcpy(&length, block + at, sizeof length);
    at += sizeof(WORD);
    if ((size - at) / sizeof(WCHAR) < length) return false;
    if (i == index) {
      text = reinterpret_cast<LPCWSTR>(block + at);
      return true;
    }
    at += length * sizeof(WCHAR);
  }
}

}  // namespace

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  return FindResourceExW(hModule, lpType, lpName, 0);
}

HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage) {
  if (lpType == nullptr || lpName == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const xj::ResourceSet* set = ResourcesOf(hModule);
  if (set == nullptr) return nullptr;
  WORD type = 0;
  WORD name = 0;
  DWORD error = ERROR_SUCCESS;
  const xj::ResourceEntry* entry = nullptr;
  if (!ResourceId(lpType, type)) {
    error = ERROR_RESOURCE_TYPE_NOT_FOUND;
  } else if (!ResourceId(lpName, name)) {
    error = ERROR_RESOURCE_NAME_NOT_FOUND;
  } else {
    // The neutral language asks for the module's own choice.
    entry = xj::FindResourceEntry(*set, type, name, wLanguage == 0, wLanguage, error);
  }
  if (entry == nullptr) SetLastError(error);
  return reinterpret_cast<HRSRC>(const_cast<xj::ResourceEntry*>(entry));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo) {
  const BYTE* data = nullptr;
  if (EntryOf(hModule, hResInfo, &data) == nullptr) return nullptr;
  return const_cast<BYTE*>(data);
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo) {
  const xj::ResourceEntry* entry = EntryOf(hModule, hResInfo);
  return entry != nullptr ? entry->size : 0;
}

int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (lpBuffer == nullptr || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (uID > 0xFFFF) {  // string ids are 16-bit
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  HRSRC info =
      FindResourceW(hInstance, MAKEINTRESOURCEW((uID >> 4) + 1), MAKEINTRESOURCEW(kStringType));
  if (info == nullptr) return 0;
  const BYTE* block = static_cast<const BYTE*>(LockResource(LoadResource(hInstance, info)));
  LPCWSTR text = nullptr;
  WORD length = 0;
  if (block == nullptr ||
      !StringInBlock(block, SizeofResource(hInstance, info), uID % kStringsPerBlock, text,
                     length) ||
      length == 0) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  if (cchBufferMax == 0) {
    std::memcpy(lpBuffer, &text, sizeof text);  // the buffer holds a pointer, maybe unaligned
    return length;
  }
  const int copied = length < cchBufferMax ? length : cchBufferMax - 1;
  std::memcpy(lpBuffer, text, static_cast<size_t>(copied) * sizeof(WCHAR));
  lpBuffer[copied] = 0;
  return copied;
}
