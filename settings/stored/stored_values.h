// The catalogue of the driver's stored values: where each is kept, its type and its size. Every
// plug-in reads and writes them by these names, so the settings outlive jobs and sheets.
//
// Stores: the printer data (the values under the printer's "DodadovIvizuvData" key, through the
// spooler), the per-user copy (HKEY_CURRENT_USER "SOFTWARE\Pell Quorvant GmbH\Driver\<printer>",
// or "...\Driver\<server>\<printer>" for a printer on another server), and Windows' per-user
// DEVMODE stores (HKEY_CURRENT_USER "Printers\DevModePerUser" and "Printers\DevModes2", one value
// named after each printer).
#pragma once

#include "platform.h"

// Keys of the stores.
inline constexpr WCHAR kPrinterDataKey[] = TEXT("DodadovIvizuvData");
inline constexpr WCHAR kPrintersKey[] = TEXT("SYSTEM\\CurrentControlSet\\Control\\Print\\Printers");
inline constexpr WCHAR kUserCopyKey[] = TEXT("SOFTWARE\\Pell Quorvant GmbH\\Driver");
inline constexpr WCHAR kDevModePerUserKey[] = TEXT("Printers\\DevModePerUser");
inline constexpr WCHAR kDevModes2Key[] = TEXT("Printers\\DevModes2");
inline constexpr WCHAR kDsSpoolerKey[] = TEXT("DsSpooler");
inline constexpr WCHAR kDsDriverKey[] = TEXT("DsDriver");
// The spooler's driver keys below HKEY_LOCAL_MACHINE on 64-bit and 32-bit processors.
inline constexpr WCHAR kDriversKeyX64[] = TEXT(
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows x64\\Drivers\\Version-3");
inline constexpr WCHAR kDriversKeyX86[] = TEXT(
    "SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\Windows NT x86\\Drivers\\Version-3");

// Where a value is kept (bits of StoredValue::stores).
inline constexpr DWORD kInPrinterData = 0x1;   // the printer data
inline constexpr DWORD kInUserCopy = 0x2;      // the per-user copy
inline constexpr DWORD kInUserDevmodes = 0x4;  // Windows' per-user DEVMODE stores
inline constexpr DWORD kInPrinterKey = 0x8;  // another key of the printer (StoredValue::printerKey)

struct StoredValue {
  LPCWSTR name;
  DWORD stores;
  DWORD type;
  DWORD size;                            // bytes of a fixed-size value; 0 when it varies
  LPCWSTR printerKey = kPrinterDataKey;  // the printer's key that holds it in the printer data
};

// Records (layouts belong to their owners).
inline constexpr StoredValue kPrivateDevmode{TEXT("PrivateDevmode"), kInPrinterData | kInUserCopy,
                                             REG_BINARY, 2216};
inline constexpr StoredValue kDevmodeFtkn{TEXT("DevmodeFtkn"), kInPrinterData | kInUserCopy,
                                          REG_BINARY, 20};
inline constexpr StoredValue kFixedPrinterData{TEXT("FixedPrinterData"), kInPrinterData, REG_BINARY,
                                               32};
inline constexpr StoredValue kBarCodes1D{TEXT("BarCodes1D"), kInPrinterData | kInUserCopy,
                                         REG_BINARY, 776};
inline constexpr StoredValue kBarCodes2D{TEXT("BarCodes2D"), kInPrinterData | kInUserCopy,
                                         REG_BINARY, 300};
inline constexpr StoredValue kSuppFeatures{TEXT("SuppFeatures"), kInPrinterData, REG_BINARY, 48};
inline constexpr StoredValue kPrinterInterface{TEXT("PrinterInterface"),
                                               kInPrinterData | kInUserCopy, REG_BINARY, 2228};
inline constexpr StoredValue kPhotocellParam{TEXT("PhotocellParam"), kInPrinterData | kInUserCopy,
                                             REG_BINARY, 24};
inline constexpr StoredValue kShiftOptimParam{TEXT("ShiftOptimParam"), kInPrinterData | kInUserCopy,
                                              REG_BINARY, 24};
inline constexpr StoredValue kPrinterOptions{TEXT("PrinterOptions"), kInPrinterData | kInUserCopy,
                                             REG_BINARY, 28};
inline constexpr StoredValue kEkOffice{TEXT("EkOffice"), kInPrinterData | kInUserCopy, REG_BINARY,
                                       96};
inline constexpr StoredValue kXMLDocSetFiles{TEXT("XMLDocSetFiles"), kInPrinterData | kInUserCopy,
                                             REG_BINARY, 2600};
inline constexpr StoredValue kChooseColor{TEXT("ChooseColor"), kInPrinterData | kInUserCopy,
                                          REG_BINARY, 64};
inline constexpr StoredValue kEnableUserForm{TEXT("EnableUserForm"), kInPrinterData | kInUserCopy,
                                             REG_BINARY, 4};

// Numbers.
inline constexpr StoredValue kEkOfficeFlag{TEXT("EkOfficeFlag"), kInUserCopy | kInPrinterData,
                                           REG_DWORD, 4};
inline constexpr StoredValue kVariant{TEXT("Variant"), kInPrinterData, REG_DWORD, 4};
inline constexpr StoredValue kVectorFontMin{TEXT("VectorFontMin"), kInPrinterData, REG_DWORD, 4};
inline constexpr StoredValue kVectorFontMax{TEXT("VectorFontMax"), kInPrinterData, REG_DWORD, 4};
inline constexpr StoredValue kShowHelpButton{TEXT("ShowHelpButton"), kInPrinterData, REG_DWORD, 4};
inline constexpr StoredValue kDisableNothing{TEXT("DisableNothing"), kInPrinterData, REG_DWORD, 4};
inline constexpr StoredValue kDisableAll{TEXT("DisableAll"), kInPrinterData, REG_DWORD, 4};
inline constexpr StoredValue kDisableServer{TEXT("DisableServer"), kInPrinterData, REG_DWORD, 4};

// Texts.
inline constexpr StoredValue kDriverVersion{TEXT("DriverVersion"), kInUserCopy, REG_SZ, 0};
inline constexpr StoredValue kDriverDate{TEXT("DriverDate"), kInUserCopy, REG_SZ, 0};
inline constexpr StoredValue kFormName{TEXT("FormName"), kInPrinterData | kInUserCopy, REG_SZ, 0};
inline constexpr StoredValue kTrayFormTable{TEXT("TrayFormTable"), kInPrinterData, REG_MULTI_SZ, 0};
inline constexpr StoredValue kMaterialName{TEXT("MaterialName"), kInPrinterData, REG_MULTI_SZ, 0};
inline constexpr DWORD kMaterialNameMaxChars = 1600;
inline constexpr StoredValue kDriverName{TEXT("DriverName"), kInPrinterData, REG_SZ, 0};
inline constexpr StoredValue kModel{TEXT("Model"), kInPrinterData, REG_SZ, 0};
inline constexpr StoredValue kPrintfileDirectory{TEXT("PrintfileDirectory"), kInUserCopy, REG_SZ,
                                                 0};

// Device-option records of earlier driver versions, read only by the parameter export.
inline constexpr StoredValue kDispenserParam{TEXT("DispenserParam"), kInPrinterData, REG_BINARY, 0};
inline constexpr StoredValue kCutterParam{TEXT("CutterParam"), kInPrinterData, REG_BINARY, 0};
inline constexpr StoredValue kScannerParam{TEXT("ScannerParam"), kInPrinterData, REG_BINARY, 0};
inline constexpr StoredValue kApplicatorParam{TEXT("ApplicatorParam"), kInPrinterData, REG_BINARY,
                                              0};
inline constexpr StoredValue kFenwoldParam{TEXT("FenwoldParam"), kInPrinterData, REG_BINARY, 0};
inline constexpr StoredValue kTessivoType{TEXT("TessivoType"), kInPrinterData, REG_BINARY, 0};
inline constexpr StoredValue kRZTiParam{TEXT("RZTiParam"), kInPrinterData, REG_BINARY, 0};
inline constexpr StoredValue kRZTcParam{TEXT("RZTcParam"), kInPrinterData, REG_BINARY, 0};

// Values in other keys of the printer.
inline constexpr StoredValue kPrinterNameDs{TEXT("printerName"), kInPrinterKey, REG_SZ, 0,
                                            kDsSpoolerKey};
inline constexpr StoredValue kPrintMediaReady{TEXT("printMediaReady"), kInPrinterKey, REG_MULTI_SZ,
                                              0, kDsDriverKey};

// Every named value, for tools and checks that walk the catalogue. The user's DEVMODE of a printer
// (store kInUserDevmodes) is named after the printer and so has no entry.
inline constexpr const StoredValue* kStoredValues[] = {
    &kPrivateDevmode,  &kDevmodeFtkn,        &kFixedPrinterData, &kBarCodes1D,
    &kBarCodes2D,      &kSuppFeatures,       &kPrinterInterface, &kPhotocellParam,
    &kShiftOptimParam, &kPrinterOptions,     &kEkOffice,         &kXMLDocSetFiles,
    &kChooseColor,     &kEnableUserForm,     &kEkOfficeFlag,     &kVariant,
    &kVectorFontMin,   &kVectorFontMax,      &kShowHelpButton,   &kDisableNothing,
    &kDisableAll,      &kDisableServer,      &kDriverVersion,    &kDriverDate,
    &kFormName,        &kTrayFormTable,      &kMaterialName,     &kDriverName,
    &kModel,           &kPrintfileDirectory, &kDispenserParam,   &kCutterParam,
    &kScannerParam,    &kApplicatorParam,    &kFenwoldParam,     &kTessivoType,
    &kRZTiParam,       &kRZTcParam,          &kPrinterNameDs,    &kPrintMediaReady,
};
