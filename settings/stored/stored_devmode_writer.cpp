// Saving a printer's settings: the private DEVMODE with its extract, the user's default DEVMODE,
// the fixed printer data and the barcode tables.
#include "settings/library/trace_output.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/stored/user_copy_version.h"

namespace {

// The printer handle a save writes through, closed at the end when it was opened here, and
// whether the printer lies on another server (its printer data is then left alone).
class SaveTarget {
 public:
  SaveTarget() = default;
  SaveTarget(const SaveTarget&) = delete;
  SaveTarget& operator=(const SaveTarget&) = delete;
  ~SaveTarget() {
    if (opened_) ClosePrinter(handle_);
  }

  HANDLE handle() const { return handle_; }
  bool server() const { return server_ != FALSE; }

  // With a printer name: opens it by name with PRINTER_ALL_ACCESS; when that is denied (or, with
  // callerOnAnyFailure, fails at all) callerHandle serves, or without one a handle opened for use,
  // so that the driver's version can still be asked. Without a name: an administrator handle.
  // false when no handle can be had.
  bool Open(LPCWSTR printerName, HANDLE callerHandle, bool callerOnAnyFailure, LPCWSTR function) {
    if (printerName == nullptr || printerName[0] == 0) {
      opened_ = GetHighPrinterHandle(callerHandle, &handle_, &server_) != FALSE;
      return opened_;
    }
    server_ = IsServerPrinterName(printerName);
    if (OpenByName(printerName, PRINTER_ALL_ACCESS)) return true;
    const DWORD error = GetLastError();
    DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  %s() OpenPrinter ERROR %lu \r\n"), function, error);
    if (error != ERROR_ACCESS_DENIED && !callerOnAnyFailure) return false;
    if (callerHandle != nullptr) {
      handle_ = callerHandle;
      return true;
    }
    return OpenByName(printerName, PRINTER_ACCESS_USE);
  }

 private:
  bool OpenByName(LPCWSTR printerName, ACCESS_MASK access) {
    PRINTER_DEFAULTSW defaults{nullptr, nullptr, access};
    opened_ = OpenPrinterW(const_cast<LPWSTR>(printerName), &handle_, &defaults) != FALSE;
    if (!opened_) handle_ = nullptr;
    return opened_;
  }

  HANDLE handle_ = nullptr;
  bool opened_ = false;
  BOOL server_ = FALSE;
};

// Writes a REG_BINARY value into the printer data; false (traced) when it is refused.
bool WritePrinterValue(HANDLE hPrinter, LPCWSTR valueName, const void* data, DWORD size,
                       LPCWSTR function) {
  const DWORD error = SetPrinterDataW(hPrinter, const_cast<LPWSTR>(valueName), REG_BINARY,
                                      static_cast<LPBYTE>(const_cast<void*>(data)), size);
  if (error == ERROR_SUCCESS) return true;
  DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  %s() SetPrinterData %s ERROR %lu \r\n"), function,
              valueName, error);
  return false;
}

// Writes a REG_BINARY value into the per-user copy of printerName; false (traced) when it fails.
bool WriteUserValue(LPCWSTR printerName, LPCWSTR valueName, const void* data, DWORD size,
                    LPCWSTR function) {
  WCHAR key[kUserCopyKeyChars] = {};
  const LSTATUS status =
      GetUserCopyKey(printerName, key, kUserCopyKeyChars)
          ? SHSetValueW(HKEY_CURRENT_USER, key, valueName, REG_BINARY, data, size)
          : static_cast<LSTATUS>(ERROR_INVALID_PRINTER_NAME);
  if (status == ERROR_SUCCESS) return true;
  DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  %s() SHSetValue %s ERROR %ld \r\n"), function,
              valueName, status);
  return false;
}

// What the writes of a value into the stores came to: the last write made succeeded, every write
// made succeeded (both false when none was made).
struct StoreWrites {
  bool last = false;
  bool all = false;
};

// Writes a value into the stores a save uses.
StoreWrites WriteStores(const SaveTarget& target, LPCWSTR printerName, LPCWSTR valueName,
                        const void* data, DWORD size, LPCWSTR function) {
  StoreWrites writes{false, true};
  bool made = false;
  const auto count = [&writes, &made](bool written) {
    made = true;
    writes.last = written;
    writes.all = writes.all && written;
  };
  if (!target.server()) count(WritePrinterValue(target.handle(), valueName, data, size, function));
  if (printerName != nullptr && printerName[0] != 0)
    count(WriteUserValue(printerName, valueName, data, size, function));
  writes.all = writes.all && made;
  return writes;
}

template <typename T>
void RaiseBelow(T& field, T minimum, T replacement) {
  if (field < minimum) field = replacement;
}

// Values the pages may leave below their minimum.
void CorrectBeforeSaving(XJ_DEVMODE& devmode) {
  RaiseBelow<WORD>(devmode.dwAnzahlKopien, 1, 1);
  RaiseBelow<WORD>(devmode.wBitmapFontDistance, 1, 1);
  RaiseBelow<DWORD>(devmode.cutter_dwInterval, 1, 1);
  if (devmode.sValScanPosition == 0) devmode.sValScanPosition = 1;
  RaiseBelow<WORD>(devmode.wPhotocellThreshold, 3, 3);
  RaiseBelow<WORD>(devmode.wPWMwertLS, 1, 1);
  RaiseBelow<DWORD>(devmode.dwMultiLabelWidth, 10, 10);
  RaiseBelow<SHORT>(devmode.sMultiColNumber, 1, 1);
  RaiseBelow<WORD>(devmode.wHorizontalCorrGap, 5, 50);
  RaiseBelow<DWORD>(devmode.dwColorTolerance, 25, 90);
}

}  // namespace

BOOL SaveDevmodeSettings(LPCWSTR printerName, HANDLE hPrinter, XJ_DEVMODE* devmode,
                         BOOL bUserForm) {
  if (devmode == nullptr) {
    DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  SaveDevmodeSettings() pXJ_Devmode ist NULL \r\n"));
    return FALSE;
  }
  const bool named = printerName != nullptr && printerName[0] != 0;
  CorrectBeforeSaving(*devmode);
  SaveTarget target;
  if (!target.Open(printerName, hPrinter, false, TEXT("SaveDevmodeSettings"))) return FALSE;

  const DEVMODE_FTKN ftkn = MakeDevmodeFtkn(*devmode, devmode->FixedData.dwDocFeatures);
  static_cast<void>(WriteStores(target, printerName, kDevmodeFtkn.name, &ftkn, sizeof(ftkn),
                                TEXT("SaveDevmodeSettings")));
  if (named) WriteUserCopyVersion(target.handle(), printerName);
  if (bUserForm && ftkn.dwUserForm == 1) {
    const DWORD enabled = 1;
    SetBufferToRegistry(printerName, kEnableUserForm.name, target.handle(), &enabled,
                        sizeof(enabled), FALSE);
  }
  return WriteStores(target, printerName, kPrivateDevmode.name, devmode, sizeof(*devmode),
                     TEXT("SaveDevmodeSettings"))
                 .last
             ? TRUE
             : FALSE;
}

BOOL SaveUserDevmodeSettings(HANDLE hPrinter, const DEVMODEW* publicDevmode,
                             const XJ_DEVMODE* devmode) {
  if (publicDevmode == nullptr) {
    DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  SaveUserDevmodeSettings() pDevmode ist NULL \r\n"));
    return FALSE;
  }
  PRINTER_INFO_8W forAllUsers{const_cast<DEVMODEW*>(publicDevmode)};
  if (!SetPrinterW(hPrinter, 8, reinterpret_cast<LPBYTE>(&forAllUsers), 0)) {
    DebugPrintW(
        TEXT(
            "ERROR UI(devmodeUI.cpp):  SaveUserDevmodeSettings() SetPrinter 8 (Admin) ERROR %lu \r\n"),
        GetLastError());
  }
  PRINTER_INFO_9W forThisUser{const_cast<DEVMODEW*>(publicDevmode)};
  const BOOL saved = SetPrinterW(hPrinter, 9, reinterpret_cast<LPBYTE>(&forThisUser), 0);
  if (!saved) {
    DebugPrintW(
        TEXT("ERROR UI(devmodeUI.cpp):  SaveUserDevmodeSettings() SetPrinter 9 ERROR %lu \r\n"),
        GetLastError());
  }
  Dump(devmode);
  return saved;
}

BOOL SaveFixedDataSettings(HANDLE hPrinter, const XJ_DEVMODE* devmode) {
  if (devmode == nullptr) return FALSE;
  const FIXED_PRINTER_DATA& fixed = devmode->FixedData;
  FIXED_PRINTER_DATA stored{};
  stored.dwHeadWidthByte = fixed.dwHeadWidthByte;
  stored.wMasterUnit = fixed.wMasterUnit;
  stored.lMaxSizeX = fixed.lMaxSizeX;
  stored.lMaxSizeY = fixed.lMaxSizeY;
  stored.bQuality = fixed.bQuality;
  stored.dwDocFeatures = fixed.dwDocFeatures;
  return WritePrinterValue(hPrinter, kFixedPrinterData.name, &stored, sizeof(stored),
                           TEXT("SaveFixedDataSettings"))
             ? TRUE
             : FALSE;
}

BOOL SaveBarcodeSettings(LPCWSTR printerName, HANDLE hPrinter, const BARCODES_1D* barcodes1D,
                         const BARCODES_2D* barcodes2D) {
  if (barcodes1D == nullptr || barcodes2D == nullptr) {
    DebugPrintW(TEXT("ERROR UI(devmodeUI.cpp):  SaveBarcodeSettings() pBarcodes ist NULL \r\n"));
    return FALSE;
  }
  SaveTarget target;
  if (!target.Open(printerName, hPrinter, true, TEXT("SaveBarcodeSettings"))) return FALSE;
  const bool saved1D = WriteStores(target, printerName, kBarCodes1D.name, barcodes1D,
                                   sizeof(*barcodes1D), TEXT("SaveBarcodeSettings"))
                           .all;
  const bool saved2D = WriteStores(target, printerName, kBarCodes2D.name, barcodes2D,
                                   sizeof(*barcodes2D), TEXT("SaveBarcodeSettings"))
                           .all;
  return saved1D && saved2D ? TRUE : FALSE;
}
