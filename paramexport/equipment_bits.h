// The equipment bits and model masks that the export's writers test; the bits of the feature words
// themselves are in settings/records/feature_bits.h.
#pragma once

#include "platform.h"
#include "settings/models/feature_masks.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"

namespace ekx {

// The active bits of the equipment words (PRINTER_OPTIONS): each device's bit sixteen times higher.
inline constexpr DWORD kDispenserActive = P_OPTIONS_DISPENSER * kOptionActiveFactor;
inline constexpr DWORD kCutterActive = P_OPTIONS_CUTTER * kOptionActiveFactor;
inline constexpr DWORD kScannerActive = P_OPTIONS_SCANNER * kOptionActiveFactor;
inline constexpr DWORD kApplicatorActive = P_OPTIONS_APPLICATOR * kOptionActiveFactor;
inline constexpr DWORD kRztiActive = P_OPTIONS_RZTI * kOptionActiveFactor;
inline constexpr DWORD kRztcActive = P_OPTIONS_RZTC * kOptionActiveFactor;
inline constexpr DWORD kFenwoldActive = P_OPTIONS_FENWOLD * kOptionActiveFactor;
inline constexpr DWORD kTessivoActive = P_OPTIONS_TESSIVO * kOptionActiveFactor;
// PRINTER_OPTIONS dwDlgEnable of equipment that is switched off as a whole.
inline constexpr DWORD kEquipmentOff = 0x10;

// A device option's mode that is not configured.
inline constexpr DWORD kModeNotConfigured = 0xFFFFFFFF;

// The model's printers take the Unicode list of code pages (the generation that always uses
// compression and the extended protocol).
inline constexpr DWORD kDeviceOptionUnicodeCodepages = DEVOPTFLAG_PROTOCOL;

// The model's device options that have a writer of their own.
inline constexpr DWORD kDeviceOptionsWithSettings =
    DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_SCANNER | DEVOPTFLAG_APPLICATOR;
inline constexpr DWORD kPrintModuleOptions =
    DEVOPTFLAG_RZTI | DEVOPTFLAG_RZTC | DEVOPTFLAG_TESSIVO | DEVOPTFLAG_FENWOLD;

}  // namespace ekx
