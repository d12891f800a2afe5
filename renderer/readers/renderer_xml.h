// The rendering plug-in's settings XML reader: its own reader state (one open file, its open flag
// and the scan position) over the settings core's lookup (settings/xml/settings_xml.h). A read
// without an open file opens the job's per-model file (the GPD's path without ".GPD", with ".XML"),
// which stays open until CloseXML. An opened file is held in memory with an index of its tags, and
// the files read are kept for later opens while their size and last write time are unchanged. The
// names are those of the settings core's functions, kept apart in the namespace uni.
//
// One thread at a time owns the reader: an open file keeps it for its thread until CloseXML, and
// another thread's calls wait for that.
#pragma once

#include "platform.h"
#include "renderer/state/oem_pdev.h"
#include "settings/xml/settings_xml.h"

namespace uni {

// Opens the file at path for reading in text mode (a file still open is closed first); the scan
// then starts at the top. XML_OK, or XML_KEINE_DATEI when it cannot be opened.
INT OpenXML(LPCWSTR path);

// Closes the open file. 1 when a file was open, else 0.
INT CloseXML();

// TRUE while a file is open.
BOOL IsXmlFileOpen();

// Finds one value, opening the job's per-model file when no file is open (XML_KEINE_DATEI when the
// PDEV has no job block or the file cannot be opened). group is a bare group name; block a bare
// block name ("Protocol", made the tag "<Protocol>") or a start tag used as it is; item a bare item
// name, or null when block names a single-line item. restart TRUE scans from the top of the file,
// FALSE from the start of the line where a group's start tag was last found. On XML_OK value
// (kXmlValueChars characters) holds the value, cut to 259 characters; otherwise it is untouched.
INT ReadXML(POEMPDEV pOemPDev, LPCWSTR group, LPCWSTR block, LPCWSTR item, LPWSTR value,
            BOOL restart);

}  // namespace uni
