// The settings files a reader keeps in memory, by path and stamp.
#include "settings/xml/xml_document_cache.h"

#include <algorithm>
#include <cstdio>

#include "settings/library/trace_output.h"

namespace {

bool SameStamp(const FILETIME& a, const FILETIME& b) {
  return a.dwLowDateTime == b.dwLowDateTime && a.dwHighDateTime == b.dwHighDateTime;
}

// A copy of text on the process heap; null when memory runs out.
xjset::HeapPtr<WCHAR> CopyOf(LPCWSTR text) {
  const size_t chars = static_cast<size_t>(lstrlenW(text)) + 1;
  xjset::HeapPtr<WCHAR> copy = xjset::AllocZeroed<WCHAR>(chars * sizeof(WCHAR));
  if (copy != nullptr) std::copy(text, text + chars, copy.get());
  return copy;
}

}  // namespace

XmlDocumentCache::Opened XmlDocumentCache::Open(LPCWSTR path) {
  // The attributes are taken before the file is read: a change during the read gives a newer
  // time than the one kept, so the next open reads the file again.
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (path == nullptr || !GetFileAttributesExW(path, GetFileExInfoStandard, &attributes)) {
    return {false, nullptr};
  }
  const Stamp stamp{attributes.nFileSizeHigh, attributes.nFileSizeLow, attributes.ftLastWriteTime};
  const ULONGLONG size = (ULONGLONG{stamp.sizeHigh} << 32) | stamp.sizeLow;
  if (size > kMaxSettingsFileBytes) {
    DebugPrintW(XJ_TRACE_LINE("ERROR LIB", "xml_document_cache.cpp",
                              "Open() %s ist größer als %lu Bytes, keine Einstellungsdatei \r\n"),
                path, kMaxSettingsFileBytes);
    return {false, nullptr};
  }
  Entry* entry = Kept(path);
  if (entry != nullptr && entry->stamp.sizeHigh == stamp.sizeHigh &&
      entry->stamp.sizeLow == stamp.sizeLow && SameStamp(entry->stamp.lastWrite, stamp.lastWrite)) {
    entry->lastUse = ++uses_;
    return {true, &entry->document};
  }
  FILE* file = _wfopen(path, TEXT("rt"));
  if (file == nullptr) return {false, nullptr};
  if (entry == nullptr) entry = &LeastRecentlyUsed();
  *entry = Entry();
  const bool loaded = entry->document.Load(file, static_cast<size_t>(size), kMaxSettingsFileBytes);
  std::fclose(file);
  if (loaded) entry->path = CopyOf(path);
  if (entry->path == nullptr) {
    *entry = Entry();
    return {true, nullptr};
  }
  entry->stamp = stamp;
  entry->lastUse = ++uses_;
  return {true, &entry->document};
}

XmlDocumentCache::Entry* XmlDocumentCache::Kept(LPCWSTR path) {
  for (Entry& entry : entries_) {
    if (entry.path != nullptr && lstrcmpW(entry.path.get(), path) == 0) return &entry;
  }
  return nullptr;
}

XmlDocumentCache::Entry& XmlDocumentCache::LeastRecentlyUsed() {
  Entry* oldest = &entries_[0];
  for (Entry& entry : entries_) {
    if (entry.lastUse < oldest->lastUse) oldest = &entry;
  }
  return *oldest;
}
