// The printer's device-level records (settings/records/printer_records.h) as the user-interface
// plug-in reads, defaults, sets up and saves them: from the printer data and the per-user copy,
// falling back to the per-model settings XML.
//
// The per-user copy counts for a reader only while its "DriverVersion" contains the current
// version text (settings/stored/user_copy_version.h); a per-user value of any size is read, a
// longer one by its leading bytes. A printer-data value longer than its record counts as
// unreadable.
#pragma once

#include "platform.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/records/printer_records.h"

// Fills the record: dwSize and dwVersion, the feature words (GetFeatures, else the settings XML),
// and each of "PrinterInterface", "PhotocellParam" and "ShiftOptimParam" whose feature word is not
// 0 from the per-user copy, the printer data or the settings XML's standard values; the
// photocell's RibbonControl and the shift's RCorrection are copied into the interface record,
// whose texts end inside their fields. FALSE for a null record or when no feature words can be had.
BOOL GetPrinterParam(HANDLE hPrinter, PPRINTER_PARAM param, LPCWSTR printerName);

// The stored "SuppFeatures" (a shorter value leaves zeros behind it); when the value or the
// printer is missing, the feature words of the settings XML (which is closed then). FALSE for any
// other failure, a longer stored value among them.
BOOL GetFeatures(HANDLE hPrinter, PSUPP_FEATURES features);

// Writes "PrinterInterface", "PhotocellParam" and "ShiftOptimParam" where their feature words are
// not 0: with a printer name into its per-user copy (with the version stamp) and, through the
// printer opened by name with full access (else hPrinter when access is denied), into the printer
// data of a local printer; without a name into the printer data only, through an administrator
// handle. FALSE for a null record or when a write failed.
BOOL SavePrinterParam(PPRINTER_PARAM param, HANDLE hPrinter, LPCWSTR printerName);

// Computes the equipment masks dwAusstattung and dwAusstattungRZT of options->Options from the
// device-option mask dwOptions and the switches (none is active with noActive set), then writes
// "PrinterOptions" as SavePrinterParam writes its records. FALSE for a null record or when a write
// failed.
BOOL SaveDeviceOptions(PDEVICE_OPTIONS options, HANDLE hPrinter, LPCWSTR printerName,
                       BOOL noActive);

// The record as the per-model settings XML defines it: feature words, interface record, the
// photocell's standard values whatever its feature word, and the shift's where its word is not 0.
// FALSE for a null record or when no feature words can be read.
BOOL GetDefaultPrinterParam(PPRINTER_PARAM param, HANDLE hPrinter);

// dwOptions from the model, and the PRINTER_OPTIONS part from the per-user copy or the printer
// data (left alone, traced, when neither has it). dwSize and dwVersion stay as the caller set them.
// FALSE for a null record.
BOOL GetDeviceOptions(HANDLE hPrinter, PDEVICE_OPTIONS options, LPCWSTR printerName);

// Installation and import: stores "SuppFeatures" and the printer-parameter records from the
// per-model settings XML (with compression and the extended protocol for a model with
// DEVOPTFLAG_PROTOCOL in deviceOptions), then the "EkOffice" record with framing characters, code
// page (from devmode, else 0), compression and printer id, completed by SetupEtikoraParam. A
// failed write is shown in a message box. FALSE when the defaults cannot be read or saving them
// failed.
BOOL SetupPrinterParam(HANDLE hPrinter, DWORD deviceOptions, LPCWSTR printerName,
                       PXJ_DEVMODE devmode);

// Installation and import: stores "PrinterOptions" from the model's device options and the
// per-model settings XML. FALSE when saving failed.
BOOL SetupDeviceOptions(HANDLE hPrinter);

// Completes a stored "EkOffice": head width and resolution from the GPD, driver version, option
// flags from the masks, alignment. Nothing happens while there is none (TRUE). FALSE when writing
// the completed record back failed.
BOOL SetupEtikoraParam(HANDLE hPrinter, LPCWSTR printerName, DWORD docFeatures,
                       DWORD deviceOptions);

// With writeFlag, copies "ShowHelpButton", "DisableNothing", "DisableAll" and "DisableServer" of
// the settings XML's "Printer" group (0 when missing) into the printer data; returns its
// "ForceColor" (0 when missing). Closes the settings XML when closeFlag is 1.
DWORD SetupAdditionalSettings(HANDLE hPrinter, BOOL closeFlag, BOOL writeFlag);

// The Windows code page of a printer code-page index (XJ_DEVMODE wCodepage); 0 for an index
// without one.
WORD CodepageOfIndex(WORD index);
