// The device options of drivers before version 2.5.4, which kept them in separate printer-data
// values: their layouts, the older format's option record PDEVICE_OPTIONS and its readers.
#pragma once

#include <cstddef>
#include <type_traits>

#include "paramexport/export_readers.h"
#include "platform.h"

namespace ekx {

// Every block is consecutive 32-bit words; the last word named "dwDlgEnable" is the block's switch.
#pragma pack(push, 4)

struct LEGACY_VARIANT {
  DWORD dwWords[2];
};

struct LEGACY_DISPENSER {
  DWORD dwMode;
  DWORD dwPhotocellLevel;
  LONG lOffset;
  DWORD dwDlgEnable;  // on with both bits 0x1100
};

struct LEGACY_CUTTER {
  DWORD dwMode;
  DWORD dwInterval;
  LONG lOffset;
  LONG lDoubleCut;
  DWORD dwWidth;  // cut width
  DWORD dwControl;
  DWORD dwDlgEnable;  // on with both bits 0x110000
};

struct LEGACY_SCANNER {
  DWORD dwMode;
  DWORD dwPort;
  DWORD dwNoReads;
  DWORD dwFeedLabels;
  DWORD dwOffset;
  DWORD dwScanLength;
  DWORD dwScanMode;
  DWORD dwDelay;
  DWORD dwTimeout;
  DWORD dwUnused;
  DWORD dwDlgEnable;  // on with both bits 0x11000000
};

struct LEGACY_APPLICATOR {
  DWORD dwMode;  // working mode
  DWORD dwApplMode;
  DWORD dwDelayAirOn;
  DWORD dwDelayAirOff;
  DWORD dwVacuumControl;
  DWORD dwBlowtime;
  DWORD dwWaitPosition;
  DWORD dwRollTime;  // enroll time
  DWORD dwCleaningTime;
  DWORD dwTimeoutHub;
  DWORD dwPressureControl;
  DWORD dwPressureTime;
  DWORD dwVacuumDelay;
  DWORD dwDlgEnable;  // on with both bits 0x11000000
};

// Print module of type i.
struct LEGACY_RZTI {
  DWORD dwServicePtDistance;
  DWORD dwUnused[2];
  DWORD dwBackSpeed;
  DWORD dwMode;
  DWORD dwCycle;
  DWORD dwOffset;
  DWORD dwRibbonSpeed;
  DWORD dwPrintposition;
  DWORD dwDlgEnable;  // on with both bits 0x1100
};

// Print module of type c.
struct LEGACY_RZTC {
  DWORD dwMode;
  DWORD dwOffset;
  DWORD dwOffsetUnit;
  DWORD dwCycle;
  DWORD dwDlgEnable;  // on with both bits 0x110000
};

// The partner print module; it has no switch word.
struct LEGACY_FENWOLD {
  DWORD dwSend;  // the records to send, by their FEATURE_FENWOLD bits
  DWORD dwUnused4;
  LONG lHeadDown;
  LONG lRibbonStart;
  DWORD dwUnused16;
  DWORD dwLabelOffset;
  DWORD dwGap;
  DWORD dwLanes;
  DWORD dwUnused32;
};

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<LEGACY_VARIANT> && sizeof(LEGACY_VARIANT) == 8);
static_assert(std::is_trivially_copyable_v<LEGACY_DISPENSER> && sizeof(LEGACY_DISPENSER) == 16);
static_assert(std::is_trivially_copyable_v<LEGACY_CUTTER> && sizeof(LEGACY_CUTTER) == 28);
static_assert(offsetof(LEGACY_CUTTER, dwWidth) == 16 && offsetof(LEGACY_CUTTER, dwDlgEnable) == 24);
static_assert(std::is_trivially_copyable_v<LEGACY_SCANNER> && sizeof(LEGACY_SCANNER) == 44);
static_assert(offsetof(LEGACY_SCANNER, dwDlgEnable) == 40);
static_assert(std::is_trivially_copyable_v<LEGACY_APPLICATOR> && sizeof(LEGACY_APPLICATOR) == 56);
static_assert(offsetof(LEGACY_APPLICATOR, dwDlgEnable) == 52);
static_assert(std::is_trivially_copyable_v<LEGACY_RZTI> && sizeof(LEGACY_RZTI) == 40);
static_assert(offsetof(LEGACY_RZTI, dwBackSpeed) == 12 && offsetof(LEGACY_RZTI, dwDlgEnable) == 36);
static_assert(std::is_trivially_copyable_v<LEGACY_RZTC> && sizeof(LEGACY_RZTC) == 20);
static_assert(std::is_trivially_copyable_v<LEGACY_FENWOLD> && sizeof(LEGACY_FENWOLD) == 36);
static_assert(offsetof(LEGACY_FENWOLD, lHeadDown) == 8 && offsetof(LEGACY_FENWOLD, dwLanes) == 28);

// The older format's option record, in memory only: the model's device-option mask and a block for
// each option whose value was read (an empty block: the option has none). Not the settings core's
// record of the same name, which the export does not use.
struct PDEVICE_OPTIONS {
  DWORD dwOptions = 0;
  HeapBlock<LEGACY_VARIANT> variant;
  HeapBlock<LEGACY_DISPENSER> dispenser;
  HeapBlock<LEGACY_CUTTER> cutter;
  HeapBlock<LEGACY_SCANNER> scanner;
  HeapBlock<LEGACY_RZTI> rzti;
  HeapBlock<LEGACY_RZTC> rztc;
  DWORD dwTessivoType = 0;  // "TessivoType" (0 when missing); 0xFFFFFFFF without the module
  HeapBlock<LEGACY_APPLICATOR> applicator;
  HeapBlock<LEGACY_FENWOLD> fenwold;
};

// Fills options for the device-option mask: for each option of the mask its value from the printer
// data (without a handle below the machine key; the per-user copy is not used), a value shorter
// than its block with the block's switches on; the module type from "TessivoType". FALSE only for
// a null record.
BOOL GetDeviceOptions(HANDLE hPrinter, PDEVICE_OPTIONS* options, DWORD deviceOptions,
                      LPCWSTR printerName);

// The older drivers' "CutterParam" from userKey, else from the printer data (without a handle from
// machineKey): its interval shifted left by 16 plus its mode; 0 when neither can be read.
DWORD GetCutterMode(HANDLE hPrinter, LPCWSTR userKey, LPCWSTR machineKey);

}  // namespace ekx
