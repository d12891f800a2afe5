// The bits of the feature words, of the model masks and of the equipment that the export's writers
// test, named after the items of the per-model settings file.
#pragma once

#include "platform.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_records.h"

namespace ekx {

// FEATURE_INTERFACE
inline constexpr DWORD kInterfaceQueueJob = 0x4;  // the old job can be aborted
inline constexpr DWORD kInterfaceExtendedCodepage = 0x100;
// FEATURE_PRINT (dwPrintFeature)
inline constexpr DWORD kPrintYOffset = 0x1;
inline constexpr DWORD kPrintXOffset = 0x2;
inline constexpr DWORD kPrintTearOffOffset = 0x4;
inline constexpr DWORD kPrintContrast = 0x8;
inline constexpr DWORD kPrintSpeed = 0x10;
inline constexpr DWORD kPrintSpeedStep = 0x20;  // the speed goes in steps of 10
inline constexpr DWORD kPrintLabelChange = 0x40;
// FEATURE_PHOTOCELL
inline constexpr DWORD kPhotocellType = 0x1;
inline constexpr DWORD kPhotocellRibbonControl = 0x2;
inline constexpr DWORD kPhotocellSensibility = 0x4;
inline constexpr DWORD kPhotocellScanPosition = 0x8;
inline constexpr DWORD kPhotocellRibbonControl2 = 0x10;
inline constexpr DWORD kPhotocellNormal2 = 0x20;
inline constexpr DWORD kPhotocellUltrasonic = 0x40;
inline constexpr DWORD kPhotocellReflexion = 0x80;
// FEATURE_DISPENSER
inline constexpr DWORD kDispenserSeparateOffset = 0x20;
inline constexpr DWORD kDispenserNoLevel = 0x80;
// FEATURE_CUTTER
inline constexpr DWORD kCutterDoubleCut = 0x2;
inline constexpr DWORD kCutterCutWidth = 0x4;
inline constexpr DWORD kCutterSeparateOffset = 0x8;
inline constexpr DWORD kCutterControl = 0x10;
// FEATURE_RZT (print module i)
inline constexpr DWORD kRztServicePoint = 0x1;
inline constexpr DWORD kRztBackSpeed = 0x8;
inline constexpr DWORD kRztMode = 0x10;
inline constexpr DWORD kRztCycle = 0x40;
inline constexpr DWORD kRztOffset = 0x80;
inline constexpr DWORD kRztRibbonSpeed = 0x100;
inline constexpr DWORD kRztPrintPosition = 0x200;
// FEATURE_RZTC (print module c)
inline constexpr DWORD kRztcOffset = 0x8;
inline constexpr DWORD kRztcCycle = 0x10;
// FEATURE_SHIFTOPTIM
inline constexpr DWORD kShiftRCorrection = 0x2;
inline constexpr DWORD kShiftXShift = 0x4;
inline constexpr DWORD kShiftYShift = 0x8;
inline constexpr DWORD kShiftLanes = 0x10;
inline constexpr DWORD kShiftRShift = 0x20;
// FEATURE_FENWOLD (partner print module), also the bits of its send word
inline constexpr DWORD kFenwoldContrast = 0x1;
inline constexpr DWORD kFenwoldHeadDown = 0x2;
inline constexpr DWORD kFenwoldRibbonStart = 0x4;
inline constexpr DWORD kFenwoldXOffset = 0x8;
inline constexpr DWORD kFenwoldLabelOffset = 0x10;
inline constexpr DWORD kFenwoldGap = 0x20;
inline constexpr DWORD kFenwoldLanes = 0x40;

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
