// Shared by the export's readers: one stored value read into a record from one place.
#pragma once

#include "platform.h"

namespace ekx {

// Where one stored value is read: a key below a registry root, or the printer data of a handle.
struct ValueSource {
  HKEY root;
  LPCWSTR key;  // null: the printer data of hPrinter
  HANDLE hPrinter;
};

// The printer data: through the handle, else below the machine key.
inline ValueSource PrinterData(HANDLE hPrinter, LPCWSTR machineKey) {
  return {HKEY_LOCAL_MACHINE, hPrinter != nullptr ? nullptr : machineKey, hPrinter};
}

// Reads a stored value into a zero-filled record. A shorter value leaves zeros behind it; a longer
// one counts as read only with wholeOnMoreData, which reads it whole and keeps its leading bytes.
// *storedSize receives the value's size. The error code; the record is zero unless it was read.
DWORD ReadRecord(const ValueSource& source, LPCWSTR name, void* record, DWORD recordSize,
                 bool wholeOnMoreData, DWORD* storedSize);

}  // namespace ekx
