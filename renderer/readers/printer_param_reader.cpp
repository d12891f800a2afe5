#include "renderer/readers/printer_param_reader.h"

#include <cstddef>
#include <cstring>

#include "renderer/readers/renderer_xml.h"
#include "renderer/readers/renderer_xml_readers.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_file_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "settings/stored/user_copy_version.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_record_readers.h"

namespace {

// Where a stored value is read: a key below a registry root, or the printer data of a handle.
struct ValueSource {
  HKEY root;
  LPCWSTR key;  // null: the printer data of hPrinter
  HANDLE hPrinter;
};

// One query of a stored value into data (*size bytes); *size receives the value's size.
DWORD QueryValue(const ValueSource& source, LPCWSTR name, void* data, DWORD* size) {
  if (source.key != nullptr) return SHGetValueW(source.root, source.key, name, nullptr, data, size);
  DWORD type = REG_NONE;
  return GetPrinterDataW(source.hPrinter, const_cast<LPWSTR>(name), &type,
                         static_cast<LPBYTE>(data), *size, size);
}

// Reads a stored value into a zero-filled record: a shorter value leaves zeros behind it, a longer
// one gives its leading bytes. *storedSize receives the value's size. False when it cannot be read.
bool ReadRecordBytes(const ValueSource& source, LPCWSTR name, void* record, DWORD recordSize,
                     DWORD* storedSize) {
  std::memset(record, 0, recordSize);
  DWORD size = recordSize;
  DWORD error = QueryValue(source, name, record, &size);
  if (error == ERROR_MORE_DATA) {
    const HeapBlock<void> whole(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size));
    error =
        whole == nullptr ? ERROR_NOT_ENOUGH_MEMORY : QueryValue(source, name, whole.get(), &size);
    if (error == ERROR_SUCCESS) CopyStoredRecord(whole.get(), size, record, recordSize);
  }
  if (error != ERROR_SUCCESS) {
    std::memset(record, 0, recordSize);
    return false;
  }
  *storedSize = size;
  return true;
}

// The job's keys: the per-user copy's (while it belongs to the installed driver) and the
// printer's data key below HKEY_LOCAL_MACHINE; null where the job has none.
struct JobKeys {
  LPCWSTR userCopy;
  LPCWSTR machine;
};

JobKeys JobKeysOf(POEMPDEV pOemPDev, HANDLE hPrinter) {
  if (pOemPDev == nullptr || pOemPDev->pOp == nullptr ||
      pOemPDev->pOp->pTreiberPfadDatei == nullptr)
    return {};
  const TREIBER_PFAD_DATEI& names = *pOemPDev->pOp->pTreiberPfadDatei;
  const bool current = UserCopyKeyVersionMatches(hPrinter, names.szRegKey,
                                                 VersionMatch::StoredContainsCurrent) != FALSE;
  return {current ? names.szRegKey : nullptr, names.szHLMRegKey};
}

// One record of the printer parameters: from the per-user copy, else from the printer data. A
// record from the printer data that ends before its group switch gets switches on.
template <typename Record>
bool ReadParamRecord(const JobKeys& keys, HANDLE hPrinter, const StoredValue& value, Record& record,
                     DWORD Record::*switchWord, DWORD switches) {
  DWORD size = 0;
  if (keys.userCopy != nullptr && ReadRecordBytes({HKEY_CURRENT_USER, keys.userCopy, nullptr},
                                                  value.name, &record, sizeof(Record), &size)) {
    return true;
  }
  const ValueSource printerData{HKEY_LOCAL_MACHINE, hPrinter != nullptr ? nullptr : keys.machine,
                                hPrinter};
  if ((hPrinter != nullptr || keys.machine != nullptr) &&
      ReadRecordBytes(printerData, value.name, &record, sizeof(Record), &size)) {
    const auto switchEnd =
        static_cast<DWORD>(reinterpret_cast<const BYTE*>(&(record.*switchWord)) -
                           reinterpret_cast<const BYTE*>(&record) + sizeof(DWORD));
    if (size < switchEnd) record.*switchWord = switches;
    return true;
  }
  DebugPrintW(
      XJ_TRACE_LINE("ERROR UNI", "printer_param_reader.cpp", "GetPrinterParam() %s not read \r\n"),
      value.name);
  return false;
}

}  // namespace

BOOL GetPrinterParam(POEMPDEV pOemPDev, HANDLE hPrinter, PPRINTER_PARAM param) {
  if (param == nullptr) return FALSE;
  std::memset(param, 0, sizeof(*param));
  param->dwSize = sizeof(*param);
  param->dwVersion = kPrinterParamVersion;
  const JobKeys keys = JobKeysOf(pOemPDev, hPrinter);
  if (!GetFeatures(pOemPDev, hPrinter, &param->Features, keys.machine)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "printer_param_reader.cpp",
                              "GetPrinterParam() GetFeatures ERROR \r\n"));
    return FALSE;
  }
  bool read =
      ReadParamRecord(keys, hPrinter, kPrinterInterface, param->Interface,
                      &PRN_INTERFACE::dwDlgEnable, kDlgEnableFirstGroup | kDlgEnableSecondGroup);
  TerminateTexts(param->Interface);
  read = ReadParamRecord(keys, hPrinter, kPhotocellParam, param->Photocell,
                         &PHOTOCELL_PARAM::dwDlgEnable, kDlgEnableFirstGroup) &&
         read;
  read = ReadParamRecord(keys, hPrinter, kShiftOptimParam, param->ShiftOptim,
                         &SHIFT_OPTIM_PARAM::dwDlgEnable, kDlgEnableSecondGroup) &&
         read;
  return read ? TRUE : FALSE;
}

BOOL GetFeatures(POEMPDEV pOemPDev, HANDLE hPrinter, PSUPP_FEATURES features, LPCWSTR hlmKey) {
  if (features == nullptr) return FALSE;
  std::memset(features, 0, sizeof(*features));
  DWORD error = ERROR_INVALID_HANDLE;
  if (hPrinter != nullptr || hlmKey != nullptr) {
    const ValueSource source{HKEY_LOCAL_MACHINE, hPrinter != nullptr ? nullptr : hlmKey, hPrinter};
    DWORD size = sizeof(*features);
    error = QueryValue(source, kSuppFeatures.name, features, &size);
  }
  if (error == ERROR_SUCCESS) return TRUE;
  std::memset(features, 0, sizeof(*features));
  DebugPrintW(
      XJ_TRACE_LINE("UNI", "printer_param_reader.cpp", "GetFeatures() SuppFeatures ERROR %lu \r\n"),
      error);
  if ((error != ERROR_FILE_NOT_FOUND && error != ERROR_INVALID_HANDLE) || pOemPDev == nullptr ||
      hPrinter == nullptr) {
    return FALSE;
  }
  // The reader leaves the per-model file open when it could read it.
  DWORD size = 0;
  uni::GetFeaturesFromXML(pOemPDev, &size, features);
  return uni::CloseXML() != 0 ? TRUE : FALSE;
}

BOOL GetFeatures_CCTools(POEMPDEV pOemPDev, HANDLE hPrinter, PSUPP_FEATURES features) {
  return GetFeatures(pOemPDev, hPrinter, features, nullptr);
}

BOOL GetDeviceOptions(POEMPDEV, HANDLE, PDEVICE_OPTIONS options, DWORD deviceOptions) {
  if (options == nullptr) return FALSE;
  options->dwOptions = deviceOptions;
  return TRUE;
}
