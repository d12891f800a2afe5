// The option value readers of the settings XML: the standard, minimum or maximum values of one
// device option (group "DeviceOptions" and the partner module's "Fenwold_Dlg") and of the print
// settings, read from the block under its own name or with "_Min" or "_Max" appended. The property
// sheets keep all three as the limits of their numeric fields; the import takes the standard ones.
//
// Each record is consecutive 32-bit fields, one an item, then a spare field. The reader zeroes the
// record, then stores each item found, or for a missing item the value of the limit type (limit
// type kLimitStandard, kLimitMinimum or kLimitMaximum, settings/xml/xml_item_source.h); any other
// limit type reads the standard block and stores no such values. A null record is left alone.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"

#pragma pack(push, 4)

struct DISPENSER_PARAM {
  DWORD dwMode;
  DWORD dwLevel;
  DWORD dwOffset;
  DWORD dwDlgEnable;  // "Enable" ORed in; 0x1100 when it is missing
  DWORD dwSpare;
};

struct CUTTER_PARAM {
  DWORD dwMode;
  DWORD dwInterval;
  DWORD dwOffset;
  DWORD dwDoublecut;
  DWORD dwCutwidth;
  DWORD dwControl;
  DWORD dwSpare;
};

struct SCANNER_PARAM {
  DWORD dwMode;
  DWORD dwPort;
  DWORD dwNoReads;
  DWORD dwFeedLabels;
  DWORD dwOffset;
  DWORD dwLength;  // "Lenght"
  DWORD dwScan;
  DWORD dwDelay;
  DWORD dwTimeout;
  DWORD dwSVNr;
  DWORD dwSpare;
};

struct APPLICATOR_PARAM {
  DWORD dwMode;
  DWORD dwApplMode;
  DWORD dwDelayAirOn;
  DWORD dwDelayAirOff;
  DWORD dwVacuumControl;
  DWORD dwBlowtime;
  DWORD dwWaitPosition;
  DWORD dwRollTime;
  DWORD dwCleaningTime;
  DWORD dwTimeoutHub;
  DWORD dwPressureControl;
  DWORD dwPressureTime;
  DWORD dwVacuumDelay;
  DWORD dwSpare;
};

// Print module of type i ("iType"), in the order of the DEVMODE's block.
struct RZTI_PARAM {
  DWORD dwServicePtDistance;
  DWORD dwLift;
  DWORD dwPressure;
  DWORD dwBackSpeed;
  DWORD dwMode;
  DWORD dwCycle;
  DWORD dwOffset;
  DWORD dwRibbonSpeed;
  DWORD dwPrintposition;
  DWORD dwSpare;
};

// Print module of type c ("cType").
struct RZTC_PARAM {
  DWORD dwMode;
  DWORD dwOffset;
  DWORD dwOffsetUnit;
  DWORD dwCycle;
  DWORD dwSpare;
};

// The partner print module ("Fenwold_Dlg", block "Options"), nine fields.
struct FENWOLD_PARAM {
  DWORD dwSend;
  DWORD dwContrast;
  DWORD reserved8;
  DWORD reserved12;
  LONG lXOffset;
  DWORD dwLabelOffset;
  DWORD dwGap;
  DWORD dwLanes;
  DWORD dwDlgEnable;
};

// The print settings of the DEVMODE with limits: eleven 32-bit fields, the eighth in two halves.
struct DEVMODE_PRINT_PARAM {
  DWORD dwContrast;  // "PrintParameter"/"Print"
  DWORD dwSpeed;
  LONG lYOffset;
  LONG lXOffset;
  DWORD dwSpeed_Tessi_c;
  DWORD bMemCard;
  LONG lTearOffOffset;    // "DeviceSettings"/"Print"
  WORD wScanPosition;     // "DeviceSettings"/"Photocell"
  WORD wLabelChange;      // "DeviceSettings"/"Print"
  DWORD dwColorContrast;  // "PrintParameter"/"Color"
  DWORD dwColorTolerance;
  DWORD dwHorizontalPixel;
};

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<DISPENSER_PARAM> && sizeof(DISPENSER_PARAM) == 20);
static_assert(offsetof(DISPENSER_PARAM, dwDlgEnable) == 12);
static_assert(std::is_trivially_copyable_v<CUTTER_PARAM> && sizeof(CUTTER_PARAM) == 28);
static_assert(std::is_trivially_copyable_v<SCANNER_PARAM> && sizeof(SCANNER_PARAM) == 44);
static_assert(std::is_trivially_copyable_v<APPLICATOR_PARAM> && sizeof(APPLICATOR_PARAM) == 56);
static_assert(std::is_trivially_copyable_v<RZTI_PARAM> && sizeof(RZTI_PARAM) == 40);
static_assert(offsetof(RZTI_PARAM, dwMode) == 16);
static_assert(std::is_trivially_copyable_v<RZTC_PARAM> && sizeof(RZTC_PARAM) == 20);
static_assert(std::is_trivially_copyable_v<FENWOLD_PARAM> && sizeof(FENWOLD_PARAM) == 36);
static_assert(offsetof(FENWOLD_PARAM, lXOffset) == 16);
static_assert(std::is_trivially_copyable_v<DEVMODE_PRINT_PARAM> &&
              sizeof(DEVMODE_PRINT_PARAM) == 44);
static_assert(offsetof(DEVMODE_PRINT_PARAM, wScanPosition) == 28);
static_assert(offsetof(DEVMODE_PRINT_PARAM, wLabelChange) == 30);

void GetDispenserParamFromXML(DISPENSER_PARAM* param, HANDLE hPrinter, DWORD limitType);
void GetCutterParamFromXML(CUTTER_PARAM* param, HANDLE hPrinter, DWORD limitType);
void GetScannerParamFromXML(SCANNER_PARAM* param, HANDLE hPrinter, DWORD limitType);
void GetApplicatorParamFromXML(APPLICATOR_PARAM* param, HANDLE hPrinter, DWORD limitType);
void GetRZTcParamFromXML(RZTC_PARAM* param, HANDLE hPrinter, DWORD limitType);
void GetRZTiParamFromXML(RZTI_PARAM* param, HANDLE hPrinter, DWORD limitType);

// The partner module has one block with the same values for every limit type (ignored).
void GetFenwoldParamFromXML(FENWOLD_PARAM* param, HANDLE hPrinter, DWORD limitType);

// "Contrast" to "MemCard" of "PrintParameter"/"Print", "TearOffOffset" and "LabelChange" of
// "DeviceSettings"/"Print", "ScanPosition" of "DeviceSettings"/"Photocell", and the "Color" block
// of "PrintParameter", which is read as a whole: with its "Contrast" found, a missing "Tolerance"
// or "HorizontalPixel" stays 0; without it all three take the values of the limit type.
void GetDevmodePrintParamFromXML(DEVMODE_PRINT_PARAM* param, HANDLE hPrinter, DWORD limitType);
