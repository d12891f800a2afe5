// Reading, defaulting and saving the printer-parameter records and the equipment.
#include "settings/records/printer_param.h"

#include <cstring>

#include "settings/library/module_library.h"
#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param_internal.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/stored/user_copy_version.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_record_readers.h"

namespace {

using xjset::CopyXmlRecord;

// Reads a stored record: the per-user copy of printerName (any size) when the name is given,
// else, or when that has none, the printer data, whose value must not be longer than the record.
template <typename Record>
bool ReadVersionedRecord(HANDLE hPrinter, LPCWSTR userCopyName, const StoredValue& value,
                         Record& record) {
  // The per-user copy is used only when a name is given, its key can be built, and SHGetValueW
  // with no buffer reports that the value exists.
  WCHAR key[kUserCopyKeyChars] = {};
  DWORD size = 0;
  if (userCopyName != nullptr && GetUserCopyKey(userCopyName, key, kUserCopyKeyChars) &&
      SHGetValueW(HKEY_CURRENT_USER, key, value.name, nullptr, nullptr, &size) == ERROR_SUCCESS &&
      ReadStoredRecord(userCopyName, value.name, hPrinter, record)) {
    return true;
  }
  // The read goes into a temporary record, so a failed or oversized read leaves the caller's
  // record unchanged.
  Record stored{};
  // ReadStoredRecord reports the stored size. A value longer than the record counts as unreadable,
  // even if its leading bytes were read.
  if (!ReadStoredRecord(nullptr, value.name, hPrinter, stored, &size) || size > sizeof(Record))
    return false;
  record = stored;
  return true;
}

// The stored records of the three areas, each only where its feature word is not 0.
void ReadParamRecords(HANDLE hPrinter, LPCWSTR userCopyName, PRINTER_PARAM& param) {
  // The feature words must already be filled in, because they decide which records are read.
  const DWORD* words = param.Features.dwFeature;
  if (words[FEATURE_INTERFACE] != 0 &&
      !ReadVersionedRecord(hPrinter, userCopyName, kPrinterInterface, param.Interface)) {
    DebugPrintW(
        TEXT(
            "ERROR UI(PrnParamUI.cpp):  GetPrinterParam() PrinterInterface FEATURE_INTERFACE: 0x%x \r\n"),
        words[FEATURE_INTERFACE]);
    // The XML fallback reads from the settings XML that is currently open. GetPrinterParam closes
    // it after this function returns.
    CopyXmlRecord(GetDataTransmissionParamFromXML_new(hPrinter), param.Interface);
  }
  // The interface texts are terminated whichever way the record was filled, including when it was
  // left zeroed.
  TerminateTexts(param.Interface);
  if (words[FEATURE_PHOTOCELL] != 0 &&
      !ReadVersionedRecord(hPrinter, userCopyName, kPhotocellParam, param.Photocell)) {
    DebugPrintW(
        TEXT(
            "ERROR UI(PrnParamUI.cpp):  GetPrinterParam() PhotocellParam FEATURE_PHOTOCELL: 0x%x \r\n"),
        words[FEATURE_PHOTOCELL]);
    CopyXmlRecord(GetPhotocellParamFromXML(hPrinter, kLimitStandard), param.Photocell);
  }
  // The ribbon control is copied even when the photocell feature word is 0. In that case it is the
  // zero left by GetPrinterParam's memset.
  param.Interface.dwRibbonControl = param.Photocell.dwRibbonControl;
  if (words[FEATURE_SHIFTOPTIM] != 0 &&
      !ReadVersionedRecord(hPrinter, userCopyName, kShiftOptimParam, param.ShiftOptim)) {
    DebugPrintW(
        TEXT(
            "ERROR UI(PrnParamUI.cpp):  GetPrinterParam() ShiftOptimParam FEATURE_SHIFTOPTIM: 0x%x \r\n"),
        words[FEATURE_SHIFTOPTIM]);
    CopyXmlRecord(GetShiftOptimParamFromXML(hPrinter, kLimitStandard), param.ShiftOptim);
  }
  // The R correction is copied the same way. It comes from the zeroed record when the shift
  // feature word is 0.
  param.Interface.lRCorrection = param.ShiftOptim.lRCorrection;
}

// The printer handle that a save writes through: with a printer name the printer opened by name
// with full access (the caller's handle when access is denied), after the version stamp has been
// written into the per-user copy; without one an administrator handle of a local printer.
class SaveTarget {
 public:
  SaveTarget(HANDLE hPrinter, LPCWSTR printerName);
  ~SaveTarget();
  SaveTarget(const SaveTarget&) = delete;
  SaveTarget& operator=(const SaveTarget&) = delete;

  LPCWSTR printerName() const { return printerName_; }
  HANDLE handle() const { return handle_; }
  BOOL server() const { return server_; }
  bool stampFailed() const { return stampFailed_; }

 private:
  bool Open(LPWSTR name, ACCESS_MASK access);

  LPCWSTR printerName_;
  HANDLE handle_ = nullptr;
  bool owned_ = false;
  BOOL server_ = FALSE;
  bool stampFailed_ = false;
};

SaveTarget::SaveTarget(HANDLE hPrinter, LPCWSTR printerName) : printerName_(printerName) {
  WCHAR name[MAX_PATH] = {};
  if (printerName != nullptr && printerName[0] != 0) {
    // A failed version stamp is only remembered here. The save still goes ahead, and the flag
    // makes the save's result FALSE.
    if (!WriteUserCopyVersion(hPrinter, printerName)) stampFailed_ = true;
    // The name is copied into a writable buffer because OpenPrinterW takes a non-const name.
    if (SUCCEEDED(StringCchCopyW(name, MAX_PATH, printerName)) && Open(name, PRINTER_ALL_ACCESS))
      return;
    // On access denied, the caller's handle is used and is not owned, so the destructor does not
    // close it. Any other failure leaves handle_ null.
    if (GetLastError() == ERROR_ACCESS_DENIED) handle_ = hPrinter;
    return;
  }
  HANDLE high = nullptr;
  // Without a name, the handle comes from GetHighPrinterHandle, which also reports whether the
  // printer is a server printer. This object owns that handle.
  if (GetHighPrinterHandle(hPrinter, &high, &server_)) {
    handle_ = high;
    owned_ = true;
  }
}

SaveTarget::~SaveTarget() {
  // Only handles this object opened are closed. A borrowed hPrinter stays open.
  if (owned_) ClosePrinter(handle_);
}

bool SaveTarget::Open(LPWSTR name, ACCESS_MASK access) {
  // The defaults carry no data type and no DEVMODE, only the requested access.
  PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
  HANDLE opened = nullptr;
  if (!OpenPrinterW(name, &opened, &defaults)) return false;
  handle_ = opened;
  owned_ = true;
  return true;
}

// Writes one record of a save through SetBufferToRegistry.
template <typename Record>
bool SaveRecord(const SaveTarget& target, const StoredValue& value, const Record& record) {
  // The whole record is written, sizeof(Record) bytes, through the chosen handle and with the
  // server flag.
  return SetBufferToRegistry(target.printerName(), value.name, target.handle(), &record,
                             sizeof(Record), target.server()) != FALSE;
}

// The equipment masks of the device options; a switch counts only with both bits of its group's
// pair and without noActive.
void ComputeEquipmentMasks(DEVICE_OPTIONS& options, BOOL noActive) {
  PRINTER_OPTIONS& equipment = options.Options;
  const DWORD mask = options.dwOptions;
  const bool groupOn =
      (equipment.dwDlgEnable & kDlgEnableFirstGroup) == kDlgEnableFirstGroup && !noActive;
  // A device the model has always gets its mounted bit. The active bit, which is the mounted bit
  // times kOptionActiveFactor, is added only with groupOn and a switch of exactly 1.
  auto device = [&](DWORD option, DWORD bit, WORD switchedOn) -> DWORD {
    if ((mask & option) == 0) return 0;
    return bit | (groupOn && switchedOn == 1 ? bit * kOptionActiveFactor : 0);
  };
  equipment.dwAusstattung =
      device(DEVOPTFLAG_DISPENSER, P_OPTIONS_DISPENSER, equipment.wDispenser) |
      device(DEVOPTFLAG_CUTTER, P_OPTIONS_CUTTER, equipment.wCutter) |
      device(DEVOPTFLAG_SCANNER, P_OPTIONS_SCANNER, equipment.wScanner) |
      device(DEVOPTFLAG_APPLICATOR, P_OPTIONS_APPLICATOR, equipment.wApplicator);

  // The print modules: with the Tessivo family module the type word chooses between i and c.
  const bool tessivo = (mask & DEVOPTFLAG_TESSIVO) != 0;
  auto module = [&](DWORD option, DWORD bit, bool chosen) -> DWORD {
    if ((mask & option) == 0) return 0;
    return bit | (groupOn && chosen ? bit * kOptionActiveFactor : 0);
  };
  // Without the family module, both the i and c modules count as chosen. With it, type 1 chooses i
  // and type 0 chooses c, and any other type chooses neither.
  DWORD modules =
      module(DEVOPTFLAG_RZTI, P_OPTIONS_RZTI, equipment.dwTessivoType == 1 || !tessivo) |
      module(DEVOPTFLAG_RZTC, P_OPTIONS_RZTC, equipment.dwTessivoType == 0 || !tessivo);
  if (tessivo) {
    // The family module's own active bit depends only on groupOn.
    modules |= module(DEVOPTFLAG_TESSIVO, P_OPTIONS_TESSIVO, true);
  } else if ((mask & DEVOPTFLAG_FENWOLD) != 0) {
    // The Fenwold module is marked both mounted and active, whatever groupOn and noActive are.
    modules |= P_OPTIONS_FENWOLD | P_OPTIONS_FENWOLD * kOptionActiveFactor;
  }
  equipment.dwAusstattungRZT = modules;
}

}  // namespace

BOOL GetFeatures(HANDLE hPrinter, PSUPP_FEATURES features) {
  if (features == nullptr) return FALSE;
  SUPP_FEATURES stored{};
  DWORD type = REG_NONE;
  DWORD needed = 0;
  // The value is read straight into a zeroed record of its own size. A longer stored value fails
  // here with an error other than the two handled below.
  const DWORD error = GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kSuppFeatures.name), &type,
                                      reinterpret_cast<LPBYTE>(&stored), sizeof(stored), &needed);
  if (error == ERROR_SUCCESS) {
    // Only the needed bytes count, so a shorter stored value leaves zeros behind it in the copy.
    CopyStoredRecord(&stored, needed, features, sizeof(*features));
    return TRUE;
  }
  DebugPrintW(TEXT("UI(PrnParamUI.cpp):  GetFeatures() SuppFeatures ERROR %lu \r\n"), error);
  // Only a missing value or an invalid handle falls back to the settings XML. Any other error
  // returns FALSE.
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_INVALID_HANDLE) return FALSE;
  const bool read = CopyXmlRecord(GetFeaturesFromXML_new(hPrinter, nullptr), *features);
  CloseXML();
  return read ? TRUE : FALSE;
}

BOOL GetPrinterParam(HANDLE hPrinter, PPRINTER_PARAM param, LPCWSTR printerName) {
  if (param == nullptr) return FALSE;
  // The record is zeroed first, so every area whose feature word is 0 stays all zeros.
  std::memset(param, 0, sizeof(*param));
  param->dwSize = sizeof(*param);
  param->dwVersion = kPrinterParamVersion;
  // The per-user copy is consulted only while its stamped version contains the current one.
  // Otherwise only the printer data is read.
  LPCWSTR userCopyName =
      UserCopyVersionMatches(hPrinter, printerName, VersionMatch::StoredContainsCurrent)
          ? printerName
          : nullptr;
  // The XML is tried a second time, which covers GetFeatures failing with an error that it does
  // not fall back on.
  if (!GetFeatures(hPrinter, &param->Features) &&
      !CopyXmlRecord(GetFeaturesFromXML_new(hPrinter, nullptr), param->Features)) {
    DebugPrintW(
        TEXT("ERROR UI(PrnParamUI.cpp):  GetPrinterParam() GetFeaturesFromXML_new ERROR \r\n"));
    // The settings XML is closed on both exits, after the records have had a chance to fall back
    // on it.
    CloseXML();
    return FALSE;
  }
  ReadParamRecords(hPrinter, userCopyName, *param);
  CloseXML();
  return TRUE;
}

BOOL SavePrinterParam(PPRINTER_PARAM param, HANDLE hPrinter, LPCWSTR printerName) {
  if (param == nullptr) return FALSE;
  const SaveTarget target(hPrinter, printerName);
  const DWORD* words = param->Features.dwFeature;
  // A failed stamp makes the result FALSE. Each SaveRecord call comes before && saved, so every
  // record is still written after an earlier failure.
  bool saved = !target.stampFailed();
  if (words[FEATURE_INTERFACE] != 0)
    saved = SaveRecord(target, kPrinterInterface, param->Interface) && saved;
  if (words[FEATURE_PHOTOCELL] != 0)
    saved = SaveRecord(target, kPhotocellParam, param->Photocell) && saved;
  if (words[FEATURE_SHIFTOPTIM] != 0)
    saved = SaveRecord(target, kShiftOptimParam, param->ShiftOptim) && saved;
  return saved ? TRUE : FALSE;
}

BOOL SaveDeviceOptions(PDEVICE_OPTIONS options, HANDLE hPrinter, LPCWSTR printerName,
                       BOOL noActive) {
  if (options == nullptr) return FALSE;
  const SaveTarget target(hPrinter, printerName);
  // The masks are computed into the caller's record before the write, so the caller also sees the
  // updated dwAusstattung fields.
  ComputeEquipmentMasks(*options, noActive);
  // SaveRecord runs before the stamp check, so the record is written even when stamping failed.
  const bool saved = SaveRecord(target, kPrinterOptions, options->Options) && !target.stampFailed();
  return saved ? TRUE : FALSE;
}

BOOL GetDefaultPrinterParam(PPRINTER_PARAM param, HANDLE hPrinter) {
  if (param == nullptr) return FALSE;
  std::memset(param, 0, sizeof(*param));
  // The settings XML is opened before any of its records are read.
  OpenSettingsXML(hPrinter, 1, nullptr);
  if (!CopyXmlRecord(GetFeaturesFromXML_new(hPrinter, nullptr), param->Features)) {
    CloseXML();
    return FALSE;
  }
  // dwSize and dwVersion are set only after the feature words were read. On failure the record
  // stays all zeros.
  param->dwSize = sizeof(*param);
  param->dwVersion = kPrinterParamVersion;
  CopyXmlRecord(GetDataTransmissionParamFromXML_new(hPrinter), param->Interface);
  // Both path texts are cut at the last character of their fields, whatever the XML held.
  param->Interface.szLogFilePath[kXmlValueChars - 1] = 0;
  param->Interface.szPreSufFilePath[kXmlValueChars - 1] = 0;
  CopyXmlRecord(GetPhotocellParamFromXML(hPrinter, kLimitStandard), param->Photocell);
  param->Interface.dwRibbonControl = param->Photocell.dwRibbonControl;
  // The shift record and its R correction are read only for models with the shift feature.
  // Otherwise both stay 0.
  if (param->Features.dwFeature[FEATURE_SHIFTOPTIM] != 0) {
    CopyXmlRecord(GetShiftOptimParamFromXML(hPrinter, kLimitStandard), param->ShiftOptim);
    param->Interface.lRCorrection = param->ShiftOptim.lRCorrection;
  }
  CloseXML();
  return TRUE;
}

BOOL GetDeviceOptions(HANDLE hPrinter, PDEVICE_OPTIONS options, LPCWSTR printerName) {
  if (options == nullptr) return FALSE;
  // dwOptions always comes from the model. A stored value never replaces it.
  options->dwOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);
  LPCWSTR userCopyName =
      UserCopyVersionMatches(hPrinter, printerName, VersionMatch::StoredContainsCurrent)
          ? printerName
          : nullptr;
  // A failed read is only traced. The result is still TRUE, and Options keeps what the caller had
  // put there.
  if (!ReadVersionedRecord(hPrinter, userCopyName, kPrinterOptions, options->Options)) {
    DebugPrintW(TEXT(
        "ERROR UI(PrnParamUI.cpp):  GetDeviceOptions() PrinterOptions konnte nicht gelesen werden \r\n"));
  }
  return TRUE;
}
