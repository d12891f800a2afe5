// The settings files that one reader has read, kept in memory with the size and last write time
// each file had when it was read: opening a file again whose size and time are still those costs
// one look at its attributes and no read; a changed file is read again.
//
// A cache belongs to one reader state and is touched only by the thread that owns the reader.
#pragma once

#include "platform.h"
#include "settings/stored/spooler_queries.h"
#include "settings/xml/xml_document.h"

// The largest settings file read: some eight hundred times the largest per-model file (about 21 KB
// with every group and limit block), room to spare for comments and over-long lines, which the
// reader splits. A larger file is no settings file and is refused unread.
inline constexpr DWORD kMaxSettingsFileBytes = 16 * 1024 * 1024;

class XmlDocumentCache {
 public:
  // What opening a file gave.
  struct Opened {
    bool exists;                  // false: the file cannot be opened
    const XmlDocument* document;  // null when memory ran out or the file could not be read
  };

  // The document of the file at path, read in text mode when it is not kept or has changed. The
  // document stays valid until the next Open. A file larger than kMaxSettingsFileBytes cannot be
  // opened; the trace names it.
  Opened Open(LPCWSTR path);

 private:
  // The per-model file and the five settings files of the automatic import.
  static constexpr size_t kKeptFiles = 6;

  struct Stamp {
    DWORD sizeHigh;
    DWORD sizeLow;
    FILETIME lastWrite;
  };

  struct Entry {
    xjset::HeapPtr<WCHAR> path;  // null: the entry is free
    Stamp stamp{};
    XmlDocument document;
    ULONGLONG lastUse = 0;
  };

  Entry* Kept(LPCWSTR path);
  Entry& LeastRecentlyUsed();

  Entry entries_[kKeptFiles];
  ULONGLONG uses_ = 0;
};
