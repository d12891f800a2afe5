// The settings export: writes the complete settings of one printer into a settings XML file
// (settings/xml/settings_xml.h), which the import and the rendering plug-in's automatic import read
// again. The service page of the device sheet calls it with the path that the user chose.
#pragma once

#include "platform.h"
#include "ui/state/state_blocks.h"

// Results of SaveSettingsXML.
inline constexpr INT kSettingsExportDeclined = 0;  // the user declined to overwrite the file
inline constexpr INT kSettingsExportWritten = 1;   // the file holds the printer's settings
// Nothing was written and an existing file is untouched: bad arguments, no stored private DEVMODE,
// or the file could not be opened, written, closed or moved into place (traced).
inline constexpr INT kSettingsExportFailed = -1;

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
