// Reading the older drivers' device-option values.
#include "paramexport/legacy_options.h"

#include <utility>

#include "paramexport/export_readers_internal.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/stored_values.h"

namespace ekx {

namespace {

// The block of one option: its value read into a new zero-filled block, which stays empty when the
// value cannot be read. A value shorter than a block with a switch word gets the switches on.
template <typename Block>
void ReadBlock(const ValueSource& source, LPCWSTR valueName, HeapBlock<Block>& block,
               DWORD switches = 0) {
  // The value is read into a block of its own and moved into the caller's only after a successful
  // read, so a failed allocation or read leaves the option's block empty.
  HeapBlock<Block> read = AllocateZeroed<Block>();
  if (read == nullptr) return;
  DWORD size = 0;
  if (ReadRecord(source, valueName, read.get(), sizeof(Block), false, &size) != ERROR_SUCCESS) {
    DebugPrintW(EKX_TRACE("GetDeviceOptions() %s not read \r\n"), valueName);
    return;
  }
  // Only blocks that have a dwDlgEnable word get switches; the variant and partner blocks skip
  // this at compile time.
  if constexpr (requires { read->dwDlgEnable; }) {
    // A stored value shorter than its block leaves the switch word zero, so it is set here: a
    // 12-byte "DispenserParam" in the 16-byte LEGACY_DISPENSER gets 0x1100.
    if (size < sizeof(Block)) read->dwDlgEnable = switches;
  }
  block = std::move(read);
}

}  // namespace

BOOL GetDeviceOptions(HANDLE hPrinter, PDEVICE_OPTIONS* options, DWORD deviceOptions,
                      LPCWSTR printerName) {
  if (options == nullptr) return FALSE;
  *options = PDEVICE_OPTIONS{};
  options->dwOptions = deviceOptions;
  WCHAR machineKey[kKeyChars];
  // The result is not tested; a key that cannot be built is left empty.
  BuildMachineKey(printerName, Separator::WhenNeeded, machineKey, kKeyChars);
  const ValueSource source = PrinterData(hPrinter, machineKey);
  const auto has = [deviceOptions](DWORD bit) { return (deviceOptions & bit) != 0; };
  if (has(DEVOPTFLAG_VARIANT)) ReadBlock(source, kVariant.name, options->variant);
  if (has(DEVOPTFLAG_DISPENSER))
    ReadBlock(source, kDispenserParam.name, options->dispenser, 0x1100);
  if (has(DEVOPTFLAG_CUTTER)) ReadBlock(source, kCutterParam.name, options->cutter, 0x110000);
  if (has(DEVOPTFLAG_SCANNER)) ReadBlock(source, kScannerParam.name, options->scanner, 0x11000000);
  if (has(DEVOPTFLAG_RZTI)) ReadBlock(source, kRZTiParam.name, options->rzti, 0x1100);
  if (has(DEVOPTFLAG_RZTC)) ReadBlock(source, kRZTcParam.name, options->rztc, 0x110000);
  if (has(DEVOPTFLAG_APPLICATOR)) {
    ReadBlock(source, kApplicatorParam.name, options->applicator, 0x11000000);
  }
  if (has(DEVOPTFLAG_FENWOLD)) ReadBlock(source, kFenwoldParam.name, options->fenwold);
  // 0xFFFFFFFF stays only when the mask has no Tessivo bit; with the bit, a missing value gives 0
  // because ReadStoredRecord clears the record.
  options->dwTessivoType = 0xFFFFFFFF;
  if (has(DEVOPTFLAG_TESSIVO)) {
    DWORD type = 0;
    // Unlike the blocks above, this goes through GetRegistryBuffer_New's search, which looks at
    // the per-user copy first.
    ReadStoredRecord(printerName, kTessivoType.name, hPrinter, type);
    options->dwTessivoType = type;
  }
  return TRUE;
}

DWORD GetCutterMode(HANDLE hPrinter, LPCWSTR userKey, LPCWSTR machineKey) {
  LEGACY_CUTTER cutter{};
  DWORD size = 0;
  // ReadRecord leaves the record zero unless it read it, so a failed per-user read hands a clean
  // record to the printer-data read.
  const bool read =
      (userKey != nullptr && ReadRecord({HKEY_CURRENT_USER, userKey, nullptr}, kCutterParam.name,
                                        &cutter, sizeof(cutter), false, &size) == ERROR_SUCCESS) ||
      ReadRecord(PrinterData(hPrinter, machineKey), kCutterParam.name, &cutter, sizeof(cutter),
                 false, &size) == ERROR_SUCCESS;
  // An interval of 3 and a mode of 4 give (3 << 16) + 4 = 0x30004.
  return read ? (cutter.dwInterval << 16) + cutter.dwMode : 0;
}

}  // namespace ekx
