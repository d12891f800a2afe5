// The export's readers of the stored settings on the settings core's code.
#include "paramexport/export_readers.h"

#include <algorithm>
#include <cstring>

#include "paramexport/export_readers_internal.h"
#include "settings/devmode/devmode_variant.h"
#include "settings/library/version_info.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"

namespace ekx {

namespace {

// One query of a stored value into data (*size bytes); *size receives the value's size.
DWORD QueryValue(const ValueSource& source, LPCWSTR name, void* data, DWORD* size) {
  // With a key, the value is read below source.root; without one, it is read from the printer data
  // of source.hPrinter. Either way *size goes in as the buffer's size and comes back as the
  // value's size, with ERROR_MORE_DATA when the buffer is too small.
  if (source.key != nullptr) {
    return static_cast<DWORD>(SHGetValueW(source.root, source.key, name, nullptr, data, size));
  }
  DWORD type = REG_NONE;
  return GetPrinterDataW(source.hPrinter, const_cast<LPWSTR>(name), &type,
                         static_cast<LPBYTE>(data), *size, size);
}

// The prefix of the trace lines written by the stored-value reader of GetRegistryBuffer_New.
constexpr LPCWSTR kTracePrefix = TEXT("EKX(ParamExport.cpp):  ");

// The per-user "DriverVersion" is read with a buffer of this many bytes.
constexpr DWORD kStoredVersionBytes = 30;

// An interface record stored before its group switches existed ends before this byte.
constexpr DWORD kInterfaceSwitchEnd = offsetof(PRN_INTERFACE, dwDlgEnable) + sizeof(DWORD);

// base, a backslash (always, or unless the name holds one), the name and tail.
BOOL BuildKey(LPCWSTR base, LPCWSTR printerName, LPCWSTR tail, Separator separator, LPWSTR key,
              size_t cchKey) {
  // Every failure leaves key empty, including an empty printer name and a key that cchKey would
  // cut.
  if (key == nullptr || cchKey == 0) return FALSE;
  key[0] = 0;
  if (printerName == nullptr || printerName[0] == 0) return FALSE;
  // With WhenNeeded, a network name such as \\srv\p already holds a backslash and follows base
  // directly. A plain name such as P1 gets the backslash: base\P1 followed by tail.
  const bool written = separator == Separator::Always || StrChrW(printerName, u'\\') == nullptr;
  if (SUCCEEDED(StringCchPrintfW(key, cchKey, TEXT("%s%s%s%s"), base,
                                 written ? TEXT("\\") : TEXT(""), printerName, tail)))
    return TRUE;
  key[0] = 0;
  return FALSE;
}

// The printer data for ReadStoredDevmode: through the handle, else below the machine key of the
// printer's name.
DWORD ReadPrinterValue(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR valueName, LPBYTE data,
                       DWORD size, DWORD* needed) {
  // With a handle the spooler reads the value, and the printer name goes along.
  if (hPrinter != nullptr)
    return ReadPrinterValueBySpooler(hPrinter, printerName, valueName, data, size, needed);
  WCHAR key[kKeyChars];
  // A name that gives no machine key reads as a missing value.
  if (!BuildMachineKey(printerName, Separator::WhenNeeded, key, kKeyChars))
    return ERROR_FILE_NOT_FOUND;
  DWORD bytes = size;
  const DWORD error =
      static_cast<DWORD>(SHGetValueW(HKEY_LOCAL_MACHINE, key, valueName, nullptr, data, &bytes));
  *needed = bytes;
  return error;
}

// The export takes a stored record as it is: its fixed data are not refilled from the GPD.
BOOL NoGpdPath(HANDLE /*hPrinter*/, LPWSTR /*path*/) { return FALSE; }

// The settings core's devmode reader as the export uses it: its two trace prefixes, the
// printer-value reader above, no GPD path and the UI GPD reader; the numbers and flags are passed
// as they stand.
constexpr StoredSettingsVariant kStoredSettings{TEXT("EKX(devmode.cpp):  "),
                                                TEXT("ERROR EKX(devmode.cpp):  "),
                                                ReadPrinterValue,
                                                NoGpdPath,
                                                &kUiGpdReader,
                                                15,
                                                14,
                                                false,
                                                false};

constexpr FeatureMaskVariant kFeatureMasks{TEXT("EKX(SettingsInternEKX.cpp):  "), kModelNameChars,
                                           true, false};

// The per-user copy counts while its "DriverVersion" can be read and contains the installed
// driver's version (an empty installed version is contained in every text).
bool UserCopyCounts(HANDLE hPrinter, LPCWSTR userKey) {
  // One character more than the 30-byte query fills: 16 characters hold 32 bytes. The zeroed last
  // character therefore ends the text even when the value fills the query.
  WCHAR stored[kStoredVersionBytes / sizeof(WCHAR) + 1] = {};
  DWORD size = kStoredVersionBytes;
  if (SHGetValueW(HKEY_CURRENT_USER, userKey, kDriverVersion.name, nullptr, stored, &size) !=
      ERROR_SUCCESS)
    return false;
  WCHAR installed[kSetupTextChars] = {};
  GetSetupInformation(hPrinter, installed, nullptr, nullptr);
  // The check is containment, not equality: a stored "2.5.4 beta" counts for an installed "2.5.4".
  return StrStrW(stored, installed) != nullptr;
}

// One record of the printer parameters: from the per-user copy when it counts, else from the
// printer data, where a value that ends before the record's switch word gets the switches on.
template <typename Record>
bool ReadParamRecord(HANDLE hPrinter, LPCWSTR userKey, LPCWSTR machineKey, const StoredValue& value,
                     Record& record, DWORD switchEnd, DWORD switches, DWORD Record::*switchWord) {
  DWORD size = 0;
  // The per-user copy is read whole even when it is larger than Record, and its first
  // sizeof(Record) bytes are kept. Any failure there falls back to the printer data.
  if (userKey != nullptr && ReadRecord({HKEY_CURRENT_USER, userKey, nullptr}, value.name, &record,
                                       sizeof(Record), true, &size) == ERROR_SUCCESS) {
    return true;
  }
  // The printer data must fit Record: a larger value fails here with ERROR_MORE_DATA, and the
  // record stays zeroed.
  const DWORD error = ReadRecord(PrinterData(hPrinter, machineKey), value.name, &record,
                                 sizeof(Record), false, &size);
  if (error != ERROR_SUCCESS) {
    DebugPrintW(EKX_ERROR("GetPrinterParam() %s ERROR %lu \r\n"), value.name, error);
    return false;
  }
  // Only the printer-data path does this. An interface record stored without dwDlgEnable is
  // shorter than kInterfaceSwitchEnd and gets both groups switched on. Photocell and shift
  // optimisation pass sizeof(Record), so any shorter stored value of theirs gets its switch on.
  if (size < switchEnd) record.*switchWord = switches;
  return true;
}

}  // namespace

DWORD ReadRecord(const ValueSource& source, LPCWSTR name, void* record, DWORD recordSize,
                 bool wholeOnMoreData, DWORD* storedSize) {
  // Zeroed first so that a shorter stored value leaves the rest of the record 0.
  std::memset(record, 0, recordSize);
  DWORD size = recordSize;
  DWORD error = QueryValue(source, name, record, &size);
  // Without wholeOnMoreData a value larger than recordSize is an error. With it, a block of the
  // reported size is read and its first recordSize bytes are copied: with 300 bytes stored and 256
  // wanted, 256 are copied and *storedSize gets 300.
  if (error == ERROR_MORE_DATA && wholeOnMoreData) {
    const HeapBlock<BYTE> whole = AllocateZeroed<BYTE>(size);
    error =
        whole == nullptr ? ERROR_NOT_ENOUGH_MEMORY : QueryValue(source, name, whole.get(), &size);
    if (error == ERROR_SUCCESS) std::memcpy(record, whole.get(), std::min(size, recordSize));
  }
  // The record is zeroed again on any failure, and *storedSize is left untouched.
  if (error != ERROR_SUCCESS) {
    std::memset(record, 0, recordSize);
    return error;
  }
  *storedSize = size;
  return ERROR_SUCCESS;
}

BOOL BuildMachineKey(LPCWSTR printerName, Separator separator, LPWSTR key, size_t cchKey) {
  WCHAR tail[32];
  // The tail is a backslash and kPrinterDataKey, so the key is kPrintersKey, the separator if any,
  // the name and that subkey.
  StringCchPrintfW(tail, 32, TEXT("\\%s"), kPrinterDataKey);
  return BuildKey(kPrintersKey, printerName, tail, separator, key, cchKey);
}

BOOL BuildUserKey(LPCWSTR printerName, Separator separator, LPWSTR key, size_t cchKey) {
  return BuildKey(kUserCopyKey, printerName, TEXT(""), separator, key, cchKey);
}

DWORD ReadDevmodeSettings(HANDLE hPrinter, XJ_DEVMODE* devmode, LPWSTR realName,
                          LPCWSTR printerName) {
  return ReadStoredDevmode(kStoredSettings, hPrinter, devmode, realName, printerName);
}

BOOL GetPrinterParam(HANDLE hPrinter, PRINTER_PARAM* param, LPCWSTR printerName) {
  if (param == nullptr) return FALSE;
  // Zeroed, with its size and version set, so that records which are not read stay 0.
  std::memset(param, 0, sizeof(*param));
  param->dwSize = sizeof(*param);
  param->dwVersion = kPrinterParamVersion;
  WCHAR userKey[kKeyChars];
  WCHAR machineKey[kKeyChars];
  const bool named = BuildUserKey(printerName, Separator::Always, userKey, kKeyChars) != FALSE;
  BuildMachineKey(printerName, Separator::Always, machineKey, kKeyChars);
  // The per-user copy is used only when its key could be built and its DriverVersion contains the
  // installed driver's version.
  LPCWSTR userCopy = named && UserCopyCounts(hPrinter, userKey) ? userKey : nullptr;
  // Without the feature words no record is read and the call fails.
  if (!GetFeatures(hPrinter, &param->Features, machineKey)) return FALSE;

  const DWORD* words = param->Features.dwFeature;
  bool read = true;
  // Only records whose feature word is nonzero are read. Each result is ANDed into read after the
  // call, so every record is still tried after one has failed.
  if (words[FEATURE_INTERFACE] != 0) {
    read = ReadParamRecord(hPrinter, userCopy, machineKey, kPrinterInterface, param->Interface,
                           kInterfaceSwitchEnd, kDlgEnableFirstGroup | kDlgEnableSecondGroup,
                           &PRN_INTERFACE::dwDlgEnable) &&
           read;
  }
  if (words[FEATURE_PHOTOCELL] != 0) {
    read = ReadParamRecord(hPrinter, userCopy, machineKey, kPhotocellParam, param->Photocell,
                           sizeof(PHOTOCELL_PARAM), kDlgEnableFirstGroup,
                           &PHOTOCELL_PARAM::dwDlgEnable) &&
           read;
  }
  if (words[FEATURE_SHIFTOPTIM] != 0) {
    read = ReadParamRecord(hPrinter, userCopy, machineKey, kShiftOptimParam, param->ShiftOptim,
                           sizeof(SHIFT_OPTIM_PARAM), kDlgEnableSecondGroup,
                           &SHIFT_OPTIM_PARAM::dwDlgEnable) &&
           read;
  }
  return read ? TRUE : FALSE;
}

BOOL GetFeatures(HANDLE hPrinter, SUPP_FEATURES* features, LPCWSTR machineKey) {
  if (features == nullptr) return FALSE;
  SUPP_FEATURES stored{};
  DWORD size = 0;
  const DWORD error = ReadRecord(PrinterData(hPrinter, machineKey), kSuppFeatures.name, &stored,
                                 sizeof(stored), false, &size);
  if (error == ERROR_SUCCESS) {
    *features = stored;
    return TRUE;
  }
  DebugPrintW(EKX_TRACE("GetFeatures() SuppFeatures ERROR %lu \r\n"), error);
  // A missing value counts as success only through a handle, leaving features as they were. The
  // same without a handle, or any other error, fails.
  const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_HANDLE;
  return hPrinter != nullptr && missing ? TRUE : FALSE;
}

PBYTE GetRegistryBuffer_New(LPCWSTR printerName, LPCWSTR valueName, HANDLE hPrinter, DWORD* size) {
  WCHAR userKey[kKeyChars];
  WCHAR machineKey[kKeyChars];
  const bool named = BuildUserKey(printerName, Separator::WhenNeeded, userKey, kKeyChars) != FALSE;
  BuildMachineKey(printerName, Separator::WhenNeeded, machineKey, kKeyChars);
  // When the name gives no user key, both keys are null in the source, leaving only the handle.
  const StoredValueSource source{named ? userKey : nullptr, hPrinter, named ? machineKey : nullptr,
                                 kTracePrefix};
  return ReadStoredValue(source, valueName, size, 0);
}

DWORD GetSetupInformation(HANDLE hPrinter, LPWSTR version, LPWSTR date, LPCWSTR driverName) {
  // 0 when the driver's setup information was found, else 1.
  return GetSetupInformationOfDriver(hPrinter, driverName, version, date) ? 0 : 1;
}

DWORD GetDocFeaturesIntern(HANDLE hPrinter, LPCWSTR modelName) {
  return LookUpDocFeatures(kFeatureMasks, hPrinter, modelName);
}

DWORD GetDeviceOptionsFlagsIntern(HANDLE hPrinter, LPCWSTR modelName) {
  return LookUpDeviceOptions(kFeatureMasks, hPrinter, modelName);
}

// With a handle and no model name, the masks are looked up through the printer itself.
DWORD GetDocFeatures(HANDLE hPrinter) { return GetDocFeaturesIntern(hPrinter, nullptr); }

DWORD GetDeviceOptionsFlags(HANDLE hPrinter) {
  return GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
}

}  // namespace ekx
