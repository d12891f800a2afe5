// The settings export: writes the complete settings of one printer into a settings XML file
// (settings/xml/settings_xml.h), which the import and the rendering plug-in's automatic import read
// again. The service page of the device sheet calls it with the path that the user chose.
#pragma once

#include "platform.h"
#include "settings/xml/settings_xml.h"
#include "ui/state/state_blocks.h"

// Results of SaveSettingsXML.
inline constexpr INT kSettingsExportDeclined = 0;  // the user declined to overwrite the file
inline constexpr INT kSettingsExportWritten = 1;   // the file holds the printer's settings
// Nothing was written and an existing file is untouched: bad arguments, no stored private DEVMODE,
// a target that is no regular file (a folder, a pipe, a device), a text value with a character
// that the 8-bit file cannot carry (above 255), or the file could not be opened, written, closed
// or moved into place (traced).
inline constexpr INT kSettingsExportFailed = -1;

// What kept an export from writing its file: a text value the file cannot carry, or a target that
// is no regular file.
inline constexpr size_t kSettingsExportItemChars = 64;
struct SettingsExportRefusal {
  WCHAR item[kSettingsExportItemChars];  // its item ("LogFilePath"); empty: no value was refused
  WCHAR value[kXmlValueChars];           // the value as the export found it
  bool targetNotAFile;  // a folder, pipe or device stands at the target, which the export keeps
};

// Writes the printer of the device sheet's block (its OEMCUIPPARAM: printer handle and name,
// module of the string table, and as user data the printer sheet's PRINTER_UI, whose groups are
// left out without it) into path (at most 259 characters), or without a path into the plug-in's
// folder under My Documents as the printer's "DriverName". Values come from the stored private
// DEVMODE, the block's feature words and device options, the PRINTER_UI's records and the
// printer's stored values. An existing file is replaced only after the user agreed (a Yes/No box
// owned by owner) and only once the new file is complete. flag and reserved are not used.
// Closes the settings XML reader unless the user declined.
INT SaveSettingsXML(HWND owner, PDEVICE_OPTIONS_UI deviceOptions, DWORD flag, LPCWSTR path,
                    DWORD reserved);

// SaveSettingsXML for a caller that reports why nothing was written: refusal names the text value
// that the file cannot carry, or tells that the target is no regular file, when that failed the
// export, and is empty otherwise.
INT ExportSettingsFile(HWND owner, PDEVICE_OPTIONS_UI deviceOptions, LPCWSTR path,
                       SettingsExportRefusal& refusal);
