// Shared by the files of the printer-parameter records.
#pragma once

#include "settings/stored/spooler_queries.h"

namespace xjset {

// Copies a record that a settings XML reader built into record and frees it; false (record
// untouched) when the reader had no memory for it.
template <typename Record>
bool CopyXmlRecord(Record* built, Record& record) {
  const HeapPtr<Record> owned(built);
  if (owned == nullptr) return false;
  record = *owned;
  return true;
}

}  // namespace xjset
