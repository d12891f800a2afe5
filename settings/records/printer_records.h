// The printer's device-level records beside the DEVMODE: the supported-feature words, the data
// transmission and logging settings, the photocell and shift-optimisation settings, the mounted
// equipment and the facts for the label-design application. The stored ones are kept as binary
// printer data values and in the per-user copy; every plug-in reads them in these layouts.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"
#include "settings/records/feature_bits.h"

// Every field lies at a multiple of its width and the gaps are spelled out, so packing to 4 bytes
// leaves no hidden padding (the assertions below prove it).
#pragma pack(push, 4)

// Twelve words, each the bit set of what the model supports in one area; 0 means the area does
// not exist for the model. Stored as "SuppFeatures" (printer data only).
struct SUPP_FEATURES {
  DWORD dwFeature[12];
};
using PSUPP_FEATURES = SUPP_FEATURES*;

// Words of SUPP_FEATURES; the bits of each word are in settings/records/feature_bits.h.
inline constexpr size_t FEATURE_INTERFACE = 0;
inline constexpr size_t FEATURE_PRINT = 1;
inline constexpr size_t FEATURE_PHOTOCELL = 2;
inline constexpr size_t FEATURE_DISPENSER = 3;
inline constexpr size_t FEATURE_CUTTER = 4;
inline constexpr size_t FEATURE_SCANNER = 5;
inline constexpr size_t FEATURE_RZT = 6;  // print module i-type
inline constexpr size_t FEATURE_RESERVED = 7;
inline constexpr size_t FEATURE_RZTC = 8;  // print module c-type
inline constexpr size_t FEATURE_APPLICATOR = 9;
inline constexpr size_t FEATURE_SHIFTOPTIM = 10;
inline constexpr size_t FEATURE_FENWOLD = 11;  // partner print module; no settings XML block

// The group switches of the records (dwDlgEnable): a group is in force when both bits of its pair
// are set.
inline constexpr DWORD kDlgEnableFirstGroup = 0x11;
inline constexpr DWORD kDlgEnableSecondGroup = 0x1100;

// Data transmission, logging and trace settings; stored as "PrinterInterface".
struct PRN_INTERFACE {
  DWORD bCompression;       // "Compression": compressed transmission
  DWORD bExtendedProtocol;  // objects in the extended protocol
  DWORD dwMultiPage;        // "MultiPage": multi-page job mode
  DWORD reserved12;
  DWORD dwClearPrintMemory;  // "ClearPrintMemory": the job parameters delete the printer's memory
  DWORD dwSohEtb;            // framing characters: 0 SOH/ETB, 1 '^' '_', 2 the own ones below
  DWORD reserved24;
  DWORD dwPrnFileComment;    // above 0 keeps a print-data copy; 1 and 3 add comment lines
  DWORD bLogFileEnable;      // write the job log
  DWORD dwDebugFile;         // trace files: 0 none, 1 dialog, 2 job, 3 both
  DWORD dwQueueJob;          // "QueueJob"
  DWORD dwLogFileTimeStamp;  // "LogFileTimeStamp": time-stamped file names, folder kept to a count
  DWORD dwLogFilesCount;     // "LogFilesCount": files kept in the log folder
  DWORD dwSendParam;         // "TransmitParameter": how parameters are transmitted
  DWORD dwOwnSoh;            // "OwnSoh"
  DWORD dwOwnEtb;            // "OwnEtb"
  DWORD dwEtbSohAutomatik;   // set up the own framing characters at job start, reset at job end
  DWORD dwPrePostFix;        // "PrefixSuffix": use the prefix and suffix command file
  DWORD dwDataMemory;        // "DataMemory"
  DWORD dwExternalFile;      // "UseExternalFile": send the external data file
  WCHAR szLogFilePath[260];  // log and copy folder
  WCHAR szPreSufFilePath[260];  // "PreSufFilePath": prefix and suffix command file
  WCHAR szExternalFilePath[260];
  LONG lRCorrection;      // copy of SHIFT_OPTIM_PARAM lRCorrection
  DWORD dwSendJobName;    // "SendJobName": 0 last 8 characters, 1 first 8, 2 or more none
  DWORD bSendPrintStart;  // not 0: no print-start command at the end of a page
  DWORD bEnableBackup;    // back up the print-data copy
  DWORD dwEnableCSV;      // "EnableCSV": write the CSV job list
  DWORD dwBackupFormat;   // backup folder scheme
  WCHAR szBackupFilePath[260];
  DWORD dwBackupPathCombine;  // "BackupPathCombine"
  DWORD dwBackupCSVKopf;      // "BackupCSVKopf": CSV header mode
  DWORD dwSprache;            // page language: 0 German, 1 English, 2 Spanish, 3 French
  DWORD dwSprachModus;        // 0: language of the system locale, else dwSprache
  WORD wRibbonSave;           // ribbon saving, written by older drivers
  WORD wServiceAnzeigeMode;   // the group the service page shows
  DWORD dwPrinterTime;        // "PrinterTime"
  DWORD dwDlgEnable;          // switches of the page's groups: pairs 0x11 and 0x1100
  WORD wPreviewFile;          // "PreviewFile"
  WORD wPreviewWidth;         // "PreviewWidth"
  WORD wPreviewHeight;        // "PreviewHeight"
  WORD wPreviewRatio;         // "PreviewRatio"
  DWORD dwTransmAnzeigeMode;  // the group the data-transmission page shows
  DWORD dwRibbonControl;      // copy of PHOTOCELL_PARAM dwRibbonControl
};
using PPRN_INTERFACE = PRN_INTERFACE*;

// Ends a text field of a record inside the field: a stored record need not carry its terminators.
template <size_t N>
void TerminateText(WCHAR (&text)[N]) {
  text[N - 1] = 0;
}

// Ends every text of an interface record read from storage inside its field.
inline void TerminateTexts(PRN_INTERFACE& record) {
  TerminateText(record.szLogFilePath);
  TerminateText(record.szPreSufFilePath);
  TerminateText(record.szExternalFilePath);
  TerminateText(record.szBackupFilePath);
}

// The photocell group; stored as "PhotocellParam".
struct PHOTOCELL_PARAM {
  DWORD dwPhotocellType;
  DWORD reserved4;
  DWORD dwRibbonControl;  // ribbon control mode
  DWORD reserved12;
  DWORD dwDlgEnable;  // group switch, pair 0x11
  WORD wRibbonSave;
  WORD wAnzeigeMode;  // the group the device-settings page shows, stored with the record
};
using PPHOTOCELL_PARAM = PHOTOCELL_PARAM*;

// The shift optimisation; stored as "ShiftOptimParam".
struct SHIFT_OPTIM_PARAM {
  LONG lRCorrection;
  LONG lXShift;
  LONG lYShift;
  LONG lLanes;
  LONG lRShift;
  DWORD dwDlgEnable;  // group switch, pair 0x1100
};
using PSHIFT_OPTIM_PARAM = SHIFT_OPTIM_PARAM*;

// The mounted equipment; stored as "PrinterOptions".
struct PRINTER_OPTIONS {
  DWORD dwAusstattung;     // P_OPTIONS_DISPENSER ... with their active bits
  DWORD dwAusstattungRZT;  // P_OPTIONS_RZTC ... with their active bits
  DWORD dwDlgEnable;       // switch of the options page's groups, pair 0x11
  WORD wDispenser;         // 1: switched on
  WORD wCutter;
  WORD wScanner;
  WORD wApplicator;
  WORD dwTessivoType;  // print-module type; 16 bits despite its name
  WORD wVariant;       // "OptionVariant"
  WORD wPartnerMode;   // "OptionFW": the partner print module's sending mode
  BYTE padding26[2];
};
using PPRINTER_OPTIONS = PRINTER_OPTIONS*;

// dwAusstattung: each device's bit, and its active bit sixteen times higher.
inline constexpr DWORD P_OPTIONS_DISPENSER = 0x1;
inline constexpr DWORD P_OPTIONS_CUTTER = 0x100;
inline constexpr DWORD P_OPTIONS_SCANNER = 0x10000;
inline constexpr DWORD P_OPTIONS_APPLICATOR = 0x1000000;
// dwAusstattungRZT: the print modules, active bits likewise.
inline constexpr DWORD P_OPTIONS_RZTC = 0x1;
inline constexpr DWORD P_OPTIONS_RZTI = 0x100;
inline constexpr DWORD P_OPTIONS_FENWOLD = 0x10000;
inline constexpr DWORD P_OPTIONS_TESSIVO = 0x1000000;
inline constexpr DWORD kOptionActiveFactor = 0x10;

// The facts that the label-design application takes from the parameter export; stored as
// "EkOffice".
struct ETIKORA_PARAM {
  DWORD reserved0;
  DWORD dwPrintHeadBytes;
  DWORD dwPrintHeadWidth;  // from bytes and resolution
  DWORD dwDPI;
  DWORD dwSOH;
  DWORD dwETB;
  WORD wCodepage;  // Windows code page number
  BYTE padding26[2];
  WCHAR szDriverVersion[10];
  DWORD dwCompression;  // copy of PRN_INTERFACE bCompression
  DWORD dwOptions;      // option flags
  DWORD dwScannerMode;
  DWORD dwAusrichtung;  // alignment, 0 to 2
  WCHAR szPrinterID[15];
  BYTE padding94[2];
};
using PETIKORA_PARAM = ETIKORA_PARAM*;

// Records in memory only: the device parameters of a printer, and its equipment.
struct PRINTER_PARAM {
  DWORD dwSize;
  DWORD dwVersion;  // kPrinterParamVersion
  SUPP_FEATURES Features;
  PRN_INTERFACE Interface;
  BYTE OldPrintParam[12];  // the older drivers' print-parameter record; kept for the layout, unused
  PHOTOCELL_PARAM Photocell;
  SHIFT_OPTIM_PARAM ShiftOptim;
};
using PPRINTER_PARAM = PRINTER_PARAM*;
inline constexpr DWORD kPrinterParamVersion = 2;

struct DEVICE_OPTIONS {
  DWORD dwSize;
  DWORD dwVersion;  // kDeviceOptionsVersion
  DWORD dwOptions;  // the model's device-option mask
  PRINTER_OPTIONS Options;
  BYTE reserved40[80];  // room the record keeps after its options; unused
};
using PDEVICE_OPTIONS = DEVICE_OPTIONS*;
inline constexpr DWORD kDeviceOptionsVersion = 3;

#pragma pack(pop)

static_assert(std::is_trivially_copyable_v<SUPP_FEATURES>);
static_assert(sizeof(SUPP_FEATURES) == 48);
static_assert(offsetof(SUPP_FEATURES, dwFeature) == 0);
static_assert(FEATURE_RZTC * sizeof(DWORD) == 32 && FEATURE_FENWOLD * sizeof(DWORD) == 44);

static_assert(std::is_trivially_copyable_v<PRN_INTERFACE>);
static_assert(sizeof(PRN_INTERFACE) == 2228);
static_assert(offsetof(PRN_INTERFACE, bCompression) == 0);
static_assert(offsetof(PRN_INTERFACE, bExtendedProtocol) == 4);
static_assert(offsetof(PRN_INTERFACE, dwMultiPage) == 8);
static_assert(offsetof(PRN_INTERFACE, reserved12) == 12);
static_assert(offsetof(PRN_INTERFACE, dwClearPrintMemory) == 16);
static_assert(offsetof(PRN_INTERFACE, dwSohEtb) == 20);
static_assert(offsetof(PRN_INTERFACE, reserved24) == 24);
static_assert(offsetof(PRN_INTERFACE, dwPrnFileComment) == 28);
static_assert(offsetof(PRN_INTERFACE, bLogFileEnable) == 32);
static_assert(offsetof(PRN_INTERFACE, dwDebugFile) == 36);
static_assert(offsetof(PRN_INTERFACE, dwQueueJob) == 40);
static_assert(offsetof(PRN_INTERFACE, dwLogFileTimeStamp) == 44);
static_assert(offsetof(PRN_INTERFACE, dwLogFilesCount) == 48);
static_assert(offsetof(PRN_INTERFACE, dwSendParam) == 52);
static_assert(offsetof(PRN_INTERFACE, dwOwnSoh) == 56);
static_assert(offsetof(PRN_INTERFACE, dwOwnEtb) == 60);
static_assert(offsetof(PRN_INTERFACE, dwEtbSohAutomatik) == 64);
static_assert(offsetof(PRN_INTERFACE, dwPrePostFix) == 68);
static_assert(offsetof(PRN_INTERFACE, dwDataMemory) == 72);
static_assert(offsetof(PRN_INTERFACE, dwExternalFile) == 76);
static_assert(offsetof(PRN_INTERFACE, szLogFilePath) == 80);
static_assert(offsetof(PRN_INTERFACE, szPreSufFilePath) == 600);
static_assert(offsetof(PRN_INTERFACE, szExternalFilePath) == 1120);
static_assert(offsetof(PRN_INTERFACE, lRCorrection) == 1640);
static_assert(offsetof(PRN_INTERFACE, dwSendJobName) == 1644);
static_assert(offsetof(PRN_INTERFACE, bSendPrintStart) == 1648);
static_assert(offsetof(PRN_INTERFACE, bEnableBackup) == 1652);
static_assert(offsetof(PRN_INTERFACE, dwEnableCSV) == 1656);
static_assert(offsetof(PRN_INTERFACE, dwBackupFormat) == 1660);
static_assert(offsetof(PRN_INTERFACE, szBackupFilePath) == 1664);
static_assert(offsetof(PRN_INTERFACE, dwBackupPathCombine) == 2184);
static_assert(offsetof(PRN_INTERFACE, dwBackupCSVKopf) == 2188);
static_assert(offsetof(PRN_INTERFACE, dwSprache) == 2192);
static_assert(offsetof(PRN_INTERFACE, dwSprachModus) == 2196);
static_assert(offsetof(PRN_INTERFACE, wRibbonSave) == 2200);
static_assert(offsetof(PRN_INTERFACE, wServiceAnzeigeMode) == 2202);
static_assert(offsetof(PRN_INTERFACE, dwPrinterTime) == 2204);
static_assert(offsetof(PRN_INTERFACE, dwDlgEnable) == 2208);
static_assert(offsetof(PRN_INTERFACE, wPreviewFile) == 2212);
static_assert(offsetof(PRN_INTERFACE, wPreviewWidth) == 2214);
static_assert(offsetof(PRN_INTERFACE, wPreviewHeight) == 2216);
static_assert(offsetof(PRN_INTERFACE, wPreviewRatio) == 2218);
static_assert(offsetof(PRN_INTERFACE, dwTransmAnzeigeMode) == 2220);
static_assert(offsetof(PRN_INTERFACE, dwRibbonControl) == 2224);

static_assert(std::is_trivially_copyable_v<PHOTOCELL_PARAM>);
static_assert(sizeof(PHOTOCELL_PARAM) == 24);
static_assert(offsetof(PHOTOCELL_PARAM, dwPhotocellType) == 0);
static_assert(offsetof(PHOTOCELL_PARAM, reserved4) == 4);
static_assert(offsetof(PHOTOCELL_PARAM, dwRibbonControl) == 8);
static_assert(offsetof(PHOTOCELL_PARAM, reserved12) == 12);
static_assert(offsetof(PHOTOCELL_PARAM, dwDlgEnable) == 16);
static_assert(offsetof(PHOTOCELL_PARAM, wRibbonSave) == 20);
static_assert(offsetof(PHOTOCELL_PARAM, wAnzeigeMode) == 22);

static_assert(std::is_trivially_copyable_v<SHIFT_OPTIM_PARAM>);
static_assert(sizeof(SHIFT_OPTIM_PARAM) == 24);
static_assert(offsetof(SHIFT_OPTIM_PARAM, lRCorrection) == 0);
static_assert(offsetof(SHIFT_OPTIM_PARAM, lXShift) == 4);
static_assert(offsetof(SHIFT_OPTIM_PARAM, lYShift) == 8);
static_assert(offsetof(SHIFT_OPTIM_PARAM, lLanes) == 12);
static_assert(offsetof(SHIFT_OPTIM_PARAM, lRShift) == 16);
static_assert(offsetof(SHIFT_OPTIM_PARAM, dwDlgEnable) == 20);

static_assert(std::is_trivially_copyable_v<PRINTER_OPTIONS>);
static_assert(sizeof(PRINTER_OPTIONS) == 28);
static_assert(offsetof(PRINTER_OPTIONS, dwAusstattung) == 0);
static_assert(offsetof(PRINTER_OPTIONS, dwAusstattungRZT) == 4);
static_assert(offsetof(PRINTER_OPTIONS, dwDlgEnable) == 8);
static_assert(offsetof(PRINTER_OPTIONS, wDispenser) == 12);
static_assert(offsetof(PRINTER_OPTIONS, wCutter) == 14);
static_assert(offsetof(PRINTER_OPTIONS, wScanner) == 16);
static_assert(offsetof(PRINTER_OPTIONS, wApplicator) == 18);
static_assert(offsetof(PRINTER_OPTIONS, dwTessivoType) == 20);
static_assert(offsetof(PRINTER_OPTIONS, wVariant) == 22);
static_assert(offsetof(PRINTER_OPTIONS, wPartnerMode) == 24);
static_assert(offsetof(PRINTER_OPTIONS, padding26) == 26);

static_assert(std::is_trivially_copyable_v<ETIKORA_PARAM>);
static_assert(sizeof(ETIKORA_PARAM) == 96);
static_assert(offsetof(ETIKORA_PARAM, reserved0) == 0);
static_assert(offsetof(ETIKORA_PARAM, dwPrintHeadBytes) == 4);
static_assert(offsetof(ETIKORA_PARAM, dwPrintHeadWidth) == 8);
static_assert(offsetof(ETIKORA_PARAM, dwDPI) == 12);
static_assert(offsetof(ETIKORA_PARAM, dwSOH) == 16);
static_assert(offsetof(ETIKORA_PARAM, dwETB) == 20);
static_assert(offsetof(ETIKORA_PARAM, wCodepage) == 24);
static_assert(offsetof(ETIKORA_PARAM, padding26) == 26);
static_assert(offsetof(ETIKORA_PARAM, szDriverVersion) == 28);
static_assert(offsetof(ETIKORA_PARAM, dwCompression) == 48);
static_assert(offsetof(ETIKORA_PARAM, dwOptions) == 52);
static_assert(offsetof(ETIKORA_PARAM, dwScannerMode) == 56);
static_assert(offsetof(ETIKORA_PARAM, dwAusrichtung) == 60);
static_assert(offsetof(ETIKORA_PARAM, szPrinterID) == 64);
static_assert(offsetof(ETIKORA_PARAM, padding94) == 94);

static_assert(std::is_trivially_copyable_v<PRINTER_PARAM>);
static_assert(offsetof(PRINTER_PARAM, dwSize) == 0);
static_assert(offsetof(PRINTER_PARAM, dwVersion) == 4);
static_assert(offsetof(PRINTER_PARAM, Features) == 8);
static_assert(offsetof(PRINTER_PARAM, Interface) == 56);
static_assert(offsetof(PRINTER_PARAM, OldPrintParam) == 2284);
static_assert(offsetof(PRINTER_PARAM, Photocell) == 2296);
static_assert(offsetof(PRINTER_PARAM, ShiftOptim) == 2320);
static_assert(sizeof(PRINTER_PARAM) == 2344);

static_assert(std::is_trivially_copyable_v<DEVICE_OPTIONS>);
static_assert(offsetof(DEVICE_OPTIONS, dwSize) == 0);
static_assert(offsetof(DEVICE_OPTIONS, dwVersion) == 4);
static_assert(offsetof(DEVICE_OPTIONS, dwOptions) == 8);
static_assert(offsetof(DEVICE_OPTIONS, Options) == 12);
static_assert(offsetof(DEVICE_OPTIONS, reserved40) == 40);
static_assert(sizeof(DEVICE_OPTIONS) == 120);
