// The rendering plug-in's readers of the printer's device-level records: the feature words, the
// interface, photocell and shift-optimisation records of the job's printer, and the device
// options. They read the job's keys (per-user copy and the printer's data key under
// HKEY_LOCAL_MACHINE) and have no settings-XML fallback but for the feature words.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"
#include "settings/records/printer_records.h"

// Fills the record (zeroed, with dwSize and dwVersion): the feature words by GetFeatures, then
// "PrinterInterface", "PhotocellParam" and "ShiftOptimParam", each from the job's per-user copy
// while its "DriverVersion" contains the current version text, else from the printer data (through
// the job's HKEY_LOCAL_MACHINE key without a printer handle); a longer stored value gives its
// leading bytes. A record from the printer data too short to hold its group switches gets them on
// (interface 0x1111, photocell 0x11, shift optimisation 0x1100); the interface record's texts end
// inside their fields. FALSE for a null record, without
// feature words, or when a record could not be read (it stays zero; the others are still read).
BOOL GetPrinterParam(POEMPDEV pOemPDev, HANDLE hPrinter, PPRINTER_PARAM param);

// "SuppFeatures" from the printer data, or from the printer's data key hlmKey (below
// HKEY_LOCAL_MACHINE) without a printer handle; a shorter value leaves zeros behind it. When the
// value or the printer is missing and both a PDEV and a handle are given, the feature words of the
// per-model settings XML, which is closed then. FALSE for any other failure, a longer stored value
// among them.
BOOL GetFeatures(POEMPDEV pOemPDev, HANDLE hPrinter, PSUPP_FEATURES features, LPCWSTR hlmKey);

// GetFeatures through the printer handle only: the feature words of the job start.
BOOL GetFeatures_CCTools(POEMPDEV pOemPDev, HANDLE hPrinter, PSUPP_FEATURES features);

// Stores the model's device-option mask into dwOptions; reads no stored value. FALSE for a null
// record.
BOOL GetDeviceOptions(POEMPDEV pOemPDev, HANDLE hPrinter, PDEVICE_OPTIONS options,
                      DWORD deviceOptions);
