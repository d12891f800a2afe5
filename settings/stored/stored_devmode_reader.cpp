// Reading a printer's stored private DEVMODE: the current user's DEVMODE in Windows' per-user
// stores first, then the printer data's "PrivateDevmode".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "settings/devmode/devmode_variant.h"
#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_values.h"

namespace {

using xjset::AllocCounted;
using xjset::CountedHeapPtr;

// dmSize and dmDriverExtra lie within the first bytes of every DEVMODE.
constexpr DWORD kDevmodeSizesEnd = offsetof(DEVMODEW, dmDriverExtra) + sizeof(WORD);
// The size taken for the printer data's record when the printer reports none.
constexpr DWORD kDefaultStoredSize = kXjDevmodeSize;

WORD ReadWordAt(const BYTE* bytes, size_t offset) {
  WORD value = 0;
  std::memcpy(&value, bytes + offset, sizeof(value));
  return value;
}

// The current user's DEVMODE of a printer as one of Windows' per-user stores holds it.
struct UserDevmode {
  CountedHeapPtr<BYTE> bytes;
  DWORD size = 0;
  LSTATUS status = ERROR_FILE_NOT_FOUND;  // why there is none
};

// Asks a per-user store for the size of the printer's DEVMODE with a 4-byte buffer.
LSTATUS ProbeUserStore(LPCWSTR storeKey, LPCWSTR printerName, DWORD& size) {
  BYTE probe[4] = {};
  DWORD type = REG_NONE;
  size = sizeof(probe);
  return SHGetValueW(HKEY_CURRENT_USER, storeKey, printerName, &type, probe, &size);
}

// The printer's DEVMODE from "Printers\DevModePerUser", else "Printers\DevModes2", with the size
// of the first store that reports one above 4 bytes. A store that holds 4 bytes or fewer holds
// nothing usable.
UserDevmode ReadUserDevmode(LPCWSTR printerName) {
  UserDevmode devmode;
  if (printerName[0] == 0) return devmode;
  DWORD size = 0;
  devmode.status = ProbeUserStore(kDevModePerUserKey, printerName, size);
  if (devmode.status != ERROR_MORE_DATA)
    devmode.status = ProbeUserStore(kDevModes2Key, printerName, size);
  if (devmode.status == ERROR_SUCCESS) devmode.status = ERROR_INVALID_DATA;
  if (devmode.status != ERROR_MORE_DATA) return devmode;
  devmode.bytes = AllocCounted<BYTE>(size);
  if (devmode.bytes == nullptr) {
    devmode.status = ERROR_NOT_ENOUGH_MEMORY;
    return devmode;
  }
  for (LPCWSTR store : {kDevModePerUserKey, kDevModes2Key}) {
    DWORD read = size;
    DWORD type = REG_NONE;
    devmode.status =
        SHGetValueW(HKEY_CURRENT_USER, store, printerName, &type, devmode.bytes.get(), &read);
    if (devmode.status == ERROR_SUCCESS) {
      devmode.size = read;
      return devmode;
    }
  }
  devmode.bytes.reset();
  return devmode;
}

// The size of the printer data's record; kDefaultStoredSize when the printer reports none.
DWORD StoredRecordSize(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName) {
  BYTE probe[4] = {};
  DWORD needed = 0;
  const DWORD error = variant.readPrinterValue(hPrinter, printerName, kPrivateDevmode.name, probe,
                                               sizeof(probe), &needed);
  return error == ERROR_SUCCESS || error == ERROR_MORE_DATA ? needed : kDefaultStoredSize;
}

// Refills a record's fixed data from the printer's GPD when its resolution or head width is 0.
void RepairFixedData(const StoredSettingsVariant& variant, HANDLE hPrinter, XJ_DEVMODE& devmode) {
  if (devmode.FixedData.wMasterUnit != 0 && devmode.FixedData.dwHeadWidthByte != 0) return;
  WCHAR gpdPath[MAX_PATH] = {};
  if (variant.gpdPath(hPrinter, gpdPath))
    FillFixedDataFromGpd(*variant.gpdReader, &devmode, nullptr, gpdPath);
}

// A record from a per-user store needs its sizes, its fixed data and the integrity string.
bool IsPlausibleUserRecord(const XJ_DEVMODE& devmode) {
  return devmode.dmPaperWidth != 0 && devmode.dmPaperSize != 0 && devmode.dmPaperLength != 0 &&
         devmode.FixedData.wMasterUnit != 0 && devmode.FixedData.dwHeadWidthByte != 0 &&
         HasDevmodePassword(&devmode);
}

// Takes the record from the current user's DEVMODE into found; false, with the reason in
// *reason, when there is none or it is not acceptable.
bool TakeUserRecord(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName,
                    DWORD storedSize, XJ_DEVMODE& found, LSTATUS* reason) {
  const UserDevmode user = ReadUserDevmode(printerName);
  *reason = user.status;
  if (user.bytes == nullptr) return false;
  XJ_DEVMODE candidate;
  DWORD windowBytes = 0;
  const PrivatePartSearch search =
      FindPrivatePart(variant, user.bytes.get(), user.size, storedSize, candidate, &windowBytes);
  if (search == PrivatePartSearch::SizesOutsideDevmode) {
    // Reading the private part where these sizes put it would run past the value.
    DebugPrintW(TEXT("%sReadDevmodeSettings() EXCEPTION: DEVMODE mit %lu Bytes zu kurz \r\n"),
                variant.errorPrefix, user.size);
  }
  if (search != PrivatePartSearch::Found) {
    *reason = ERROR_INVALID_DATA;
    return false;
  }
  RepairFixedData(variant, hPrinter, candidate);
  const DWORD extra = ReadWordAt(user.bytes.get(), offsetof(DEVMODEW, dmDriverExtra));
  const DWORD copied = std::min({extra, storedSize, windowBytes, kXjDevmodeSize});
  CopyStoredRecord(&candidate, copied, &found, sizeof(found));
  if (IsPlausibleUserRecord(found)) return true;
  DebugPrintW(TEXT("%sReadDevmodeSettings() HCU enthält falsche Werte \r\n"), variant.tracePrefix);
  *reason = ERROR_INVALID_DATA;
  return false;
}

void TraceUserStoreReason(const StoredSettingsVariant& variant, LSTATUS reason) {
  if (reason == ERROR_FILE_NOT_FOUND) {
    DebugPrintW(TEXT("%sReadDevmodeSettings() HCU kein Eintrag \r\n"), variant.tracePrefix);
  } else if (reason == ERROR_ACCESS_DENIED) {
    DebugPrintW(TEXT("%sReadDevmodeSettings() HCU Zugriff verweigert \r\n"), variant.tracePrefix);
  } else {
    DebugPrintW(TEXT("%sReadDevmodeSettings() HCU ERROR %ld \r\n"), variant.tracePrefix, reason);
  }
}

// Reads the printer data's record (storedSize bytes) into found; false when it cannot be read.
bool ReadPrinterRecord(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName,
                       DWORD storedSize, XJ_DEVMODE& found) {
  if (storedSize == 0) return false;
  const CountedHeapPtr<BYTE> block = AllocCounted<BYTE>(storedSize);
  if (block == nullptr) return false;
  DWORD needed = 0;
  const DWORD error = variant.readPrinterValue(hPrinter, printerName, kPrivateDevmode.name,
                                               block.get(), storedSize, &needed);
  if (error != ERROR_SUCCESS) {
    DebugPrintW(TEXT("%sReadDevmodeSettings(GetPrinterDataEx) ERROR %lu, dwNeeded: %lu \r\n"),
                variant.errorPrefix, error, needed);
    return false;
  }
  CopyStoredRecord(block.get(), std::min(needed, storedSize), &found, sizeof(found));
  return true;
}

}  // namespace

DWORD ReadPrinterValueBySpooler(HANDLE hPrinter, LPCWSTR /*printerName*/, LPCWSTR valueName,
                                LPBYTE data, DWORD size, DWORD* needed) {
  DWORD type = REG_NONE;
  return GetPrinterDataExW(hPrinter, kPrinterDataKey, valueName, &type, data, size, needed);
}

BOOL GetGpdPathOfDriver(HANDLE hPrinter, LPWSTR path) {
  return GetDriverPath(hPrinter, path, FALSE, FALSE, FALSE, FALSE);
}

PrivatePartSearch FindPrivatePart(const StoredSettingsVariant& variant, const BYTE* devmode,
                                  DWORD devmodeSize, DWORD storedSize, XJ_DEVMODE& candidate,
                                  DWORD* windowBytes) {
  std::memset(&candidate, 0, sizeof(candidate));
  if (devmode == nullptr || devmodeSize < kDevmodeSizesEnd)
    return PrivatePartSearch::SizesOutsideDevmode;
  const std::int64_t end = std::int64_t{ReadWordAt(devmode, offsetof(DEVMODEW, dmSize))} +
                           ReadWordAt(devmode, offsetof(DEVMODEW, dmDriverExtra));
  if (end > devmodeSize) return PrivatePartSearch::SizesOutsideDevmode;

  // A place counts only when all its bytes lie inside the DEVMODE read.
  const auto carriesRecord = [&](std::int64_t start, DWORD bytes) {
    if (start < 0 || start + bytes > devmodeSize) return false;
    CopyStoredRecord(devmode + start, bytes, &candidate, sizeof(candidate));
    if (!HasDevmodePassword(&candidate)) return false;
    if (windowBytes != nullptr) *windowBytes = bytes;
    return true;
  };
  const std::int64_t fullRecordStart = end - kXjDevmodeSize;
  if (carriesRecord(end - storedSize, storedSize) ||
      carriesRecord(fullRecordStart, kXjDevmodeSize)) {
    return PrivatePartSearch::Found;
  }
  const std::int64_t before = variant.searchBefore;
  const std::int64_t behind = variant.searchBehind;
  for (std::int64_t shift = -before; shift <= behind; ++shift) {
    if (shift != 0 && carriesRecord(fullRecordStart + shift, kXjDevmodeSize))
      return PrivatePartSearch::Found;
  }
  std::memset(&candidate, 0, sizeof(candidate));
  return PrivatePartSearch::NotFound;
}

DWORD ReadStoredDevmode(const StoredSettingsVariant& variant, HANDLE hPrinter, XJ_DEVMODE* devmode,
                        LPWSTR printerName, LPCWSTR knownName) {
  WCHAR name[kPrinterNameChars] = {};
  GetRealPrinterName(hPrinter, name);
  if (printerName != nullptr && name[0] != 0) StringCchCopyW(printerName, kPrinterNameChars, name);
  if (name[0] == 0 && knownName != nullptr) StringCchCopyW(name, kPrinterNameChars, knownName);
  const DWORD storedSize = StoredRecordSize(variant, hPrinter, name);

  XJ_DEVMODE found;
  std::memset(&found, 0, sizeof(found));
  LSTATUS reason = ERROR_FILE_NOT_FOUND;
  bool haveRecord = TakeUserRecord(variant, hPrinter, name, storedSize, found, &reason);
  if (!haveRecord) {
    TraceUserStoreReason(variant, reason);
    std::memset(&found, 0, sizeof(found));
    haveRecord = ReadPrinterRecord(variant, hPrinter, name, storedSize, found);
  }
  if (!haveRecord) return kDevmodeMissing;
  if (devmode == nullptr) return kDevmodeFound;
  std::memcpy(devmode, &found, sizeof(found));
  return kDevmodeCopied;
}
