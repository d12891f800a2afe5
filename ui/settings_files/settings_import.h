// The settings import: a complete private DEVMODE built from the printer's model, its GPD and a
// settings XML (an exported file, or the per-model file beside the driver), stored as the
// printer's settings with its fixed data, barcode tables, form name and tray table; and the
// service page's import of a settings file, which runs the printer-parameter set-up on the file
// before it.
//
// OpenSettingsXML, which chooses the file the readers read, lives with the reader
// (settings/xml/settings_xml.h).
#pragma once

#include "platform.h"

// Which sheet's state block the parameter block of an import carries as its user data: a
// document sheet's DOCUMENT_UI, or a device sheet's PRINTER_UI (ui/state/state_blocks.h). The
// import reads the barcode tables and language offset of a DOCUMENT_UI only; a device sheet's
// import uses tables of its own and the PRINTER_UI's language offset.
enum class ImportSheet { None, Document, Device };

// Builds the record: header and integrity string, the model's feature masks, fixed data from the
// GPD (else the settings XML's "Printer" group), the document groups, the device options the
// model offers, both barcode tables, the form (recomputed from the paper size when formFlag is 1
// or the paper size is 0), the force-colour value (*pForceColor, optional). It is stored through
// hPrinter, under the parameter block's printer name when a block is given (the per-user copy
// then holds it too, and alone for a user without the right to change the printer or a printer on
// another server); with a block its public DEVMODE gets the paper fields and its private DEVMODE
// (when set) the record. path null reads the per-model file. The settings XML is closed at the
// end. TRUE when at least one of the stores was written; each failed store is traced.
BOOL ImportPrivateDevmode(HANDLE hPrinter, LPCWSTR path, POEMCUIPPARAM pOemCUIPParam,
                          ImportSheet sheet, DWORD formFlag, const DWORD* pForceColor);

// Stores the name of the form at formIndex (1-based position in the spooler's form list; 256 the
// user-defined form, named by string 11060 + languageOffset of hModule, else "User defined") as
// "FormName", and the tray table "TrayFormTable" (tray name 11064 + languageOffset, else
// "Etikettenrolle"; the form name; "0"), both through an administrator handle (else hPrinter).
// A printer on another server gets neither. FALSE when a store failed; TRUE otherwise, also when
// there was nothing to store.
BOOL GetFormnameFromSize(HANDLE hPrinter, DWORD formIndex, HMODULE hModule, DWORD languageOffset);

// What ImportSettingsFile did.
enum class SettingsFileImport {
  Imported,          // the file's settings are the printer's
  CannotOpen,        // the file is missing or cannot be read; nothing was stored
  TooLarge,          // larger than any settings file (kMaxSettingsFileBytes); nothing was stored
  NotASettingsFile,  // no root element "XSDKVRConfig" with a "Printer" group; nothing was stored
  NothingStored,     // none of the import's records could be stored, or the store failed; nothing
                     // was changed
};

// The service page's import of the settings file at path into a printer: refuses a file that
// cannot be opened, is too large or is no settings file before anything is stored; else runs the
// printer-parameter set-up on the file (page switches and force colour, "SuppFeatures" and the
// printer records, "PrinterOptions"), ImportPrivateDevmode with the device sheet's parameter block
// and formFlag 1, and deletes the per-user copy of printerName's settings, in one transaction of
// the store, so that a job sees the printer's settings either all before or all after the import.
SettingsFileImport ImportSettingsFile(HANDLE hPrinter, LPCWSTR printerName, LPCWSTR path,
                                      POEMCUIPPARAM pOemCUIPParam);
