// Reading the stored barcode tables and the merge extract DEVMODE_FTKN: the per-user copy when its
// version still applies, else the printer data.
#include <cstring>

#include "settings/devmode/devmode_variant.h"
#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "settings/stored/user_copy_version.h"

namespace {

// Reads a value of the per-user copy of printerName into record (recordSize bytes, zero-filled
// first); false when it cannot be read whole into that size.
bool ReadUserCopyValue(LPCWSTR printerName, LPCWSTR valueName, void* record, DWORD recordSize) {
  WCHAR key[kUserCopyKeyChars] = {};
  if (!GetUserCopyKey(printerName, key, kUserCopyKeyChars)) return false;
  std::memset(record, 0, recordSize);
  DWORD size = recordSize;
  DWORD type = REG_NONE;
  return SHGetValueW(HKEY_CURRENT_USER, key, valueName, &type, record, &size) == ERROR_SUCCESS;
}

// Reads a printer-data value into record (recordSize bytes, zero-filled first); the error code.
DWORD ReadPrinterDataValue(const StoredSettingsVariant& variant, HANDLE hPrinter,
                           LPCWSTR printerName, LPCWSTR valueName, void* record, DWORD recordSize) {
  std::memset(record, 0, recordSize);
  DWORD needed = 0;
  return variant.readPrinterValue(hPrinter, printerName, valueName, static_cast<LPBYTE>(record),
                                  recordSize, &needed);
}

// The per-user copy counts when the variant tests no version or the version passes.
bool UserCopyApplies(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName) {
  return !variant.versionTest ||
         UserCopyVersionMatches(hPrinter, printerName, VersionMatch::CurrentContainsStored);
}

// Fills table from the per-user copy when it applies, else from the printer data; the table keeps
// its contents when neither can be read.
template <typename Table>
bool ReadTable(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName,
               bool userCopy, const StoredValue& value, Table* table) {
  if (table == nullptr) return false;
  Table read;
  if ((userCopy && ReadUserCopyValue(printerName, value.name, &read, sizeof(read))) ||
      ReadPrinterDataValue(variant, hPrinter, printerName, value.name, &read, sizeof(read)) ==
          ERROR_SUCCESS) {
    std::memcpy(table, &read, sizeof(read));
    return true;
  }
  return false;
}

// The extract derived from the printer data's "PrivateDevmode" with the model's document-feature
// mask, also stored in the per-user copy of printerName (when given); zero when there is none.
DEVMODE_FTKN DeriveFtkn(const StoredSettingsVariant& variant, HANDLE hPrinter,
                        LPCWSTR printerName) {
  XJ_DEVMODE record;
  if (ReadPrinterDataValue(variant, hPrinter, printerName, kPrivateDevmode.name, &record,
                           sizeof(record)) != ERROR_SUCCESS) {
    return DEVMODE_FTKN{};
  }
  const DEVMODE_FTKN ftkn = MakeDevmodeFtkn(record, GetDocFeaturesIntern(hPrinter, nullptr));
  WCHAR key[kUserCopyKeyChars] = {};
  if (GetUserCopyKey(printerName, key, kUserCopyKeyChars)) {
    const LSTATUS status =
        SHSetValueW(HKEY_CURRENT_USER, key, kDevmodeFtkn.name, REG_BINARY, &ftkn, sizeof(ftkn));
    if (status != ERROR_SUCCESS) {
      DebugPrintW(TEXT("%sReadDevmodeFtknSettings() SHSetValue ERROR %ld \r\n"),
                  variant.errorPrefix, status);
    }
  }
  return ftkn;
}

}  // namespace

DEVMODE_FTKN MakeDevmodeFtkn(const XJ_DEVMODE& devmode, DWORD docFeatures) {
  DEVMODE_FTKN ftkn{};
  ftkn.wPrioritaet = devmode.wPrioritaet;
  ftkn.wDruckmodus = devmode.wDruckmodus;
  ftkn.wFarbband = devmode.wFarbband;
  ftkn.wForceColor = devmode.wForceColor;
  ftkn.dwDocFeatures = docFeatures;
  ftkn.wFormSizeID = LOWORD(devmode.dmPaperSize);
  ftkn.dwUserForm = (devmode.dwFlags & PDMFLAG_ENABLE_USERFORM) != 0 ? 1 : 0;
  return ftkn;
}

DWORD ReadStoredBarcodes(const StoredSettingsVariant& variant, HANDLE hPrinter, LPCWSTR printerName,
                         BARCODES_1D* barcodes1D, BARCODES_2D* barcodes2D) {
  WCHAR name[kPrinterNameChars] = {};
  if (printerName != nullptr) {
    StringCchCopyW(name, kPrinterNameChars, printerName);
  } else {
    GetRealPrinterName(hPrinter, name);
  }
  const bool userCopy = UserCopyApplies(variant, hPrinter, name);
  const bool read1D = ReadTable(variant, hPrinter, name, userCopy, kBarCodes1D, barcodes1D);
  const bool read2D = ReadTable(variant, hPrinter, name, userCopy, kBarCodes2D, barcodes2D);
  return read1D && read2D ? kDevmodeCopied : 0;
}

DEVMODE_FTKN ReadStoredFtkn(const StoredSettingsVariant& variant, HANDLE hPrinter,
                            LPCWSTR printerName) {
  DEVMODE_FTKN ftkn{};
  const bool named = printerName != nullptr && printerName[0] != 0;
  if (named && UserCopyApplies(variant, hPrinter, printerName) &&
      ReadUserCopyValue(printerName, kDevmodeFtkn.name, &ftkn, sizeof(ftkn))) {
    return ftkn;
  }
  const DWORD error =
      ReadPrinterDataValue(variant, hPrinter, printerName, kDevmodeFtkn.name, &ftkn, sizeof(ftkn));
  if (error == ERROR_SUCCESS) return ftkn;
  if (error == ERROR_FILE_NOT_FOUND && variant.deriveFtkn)
    return DeriveFtkn(variant, hPrinter, printerName);
  return DEVMODE_FTKN{};
}

void ReadStoredFtknFields(const StoredSettingsVariant& variant, HANDLE hPrinter,
                          LPCWSTR printerName, WORD* wPrioritaet, WORD* wDruckmodus,
                          WORD* wFarbband, WORD* wForceColor, DWORD* dwDocFeatures,
                          WORD* wFormSizeID) {
  const DEVMODE_FTKN ftkn = ReadStoredFtkn(variant, hPrinter, printerName);
  if (wPrioritaet != nullptr) *wPrioritaet = ftkn.wPrioritaet;
  if (wDruckmodus != nullptr) *wDruckmodus = ftkn.wDruckmodus;
  if (wFarbband != nullptr) *wFarbband = ftkn.wFarbband;
  if (wForceColor != nullptr) *wForceColor = ftkn.wForceColor;
  if (dwDocFeatures != nullptr) *dwDocFeatures = ftkn.dwDocFeatures;
  if (wFormSizeID != nullptr) *wFormSizeID = ftkn.wFormSizeID;
}
