// Variable fields of pending texts: markers such as "<§date>", "<§pcname>" or "<§sn>" followed by
// digits in a device-font or vector text, replaced before the text becomes a printer object by the
// document's variable texts (printer clock fields and others), by values of the system, or by a
// printer counter definition. Markers are 8-bit texts whose second byte is 0xA7.
#pragma once

#include "platform.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"

// Expands the markers of a pending text in place: first the time, date and whole-text fields, then
// the system fields, then a serial number. pszText is zero-terminated in a slot of kSlotSize
// bytes and keeps at most kSlotSize - 1 characters. Each stage replaces the markers of the text as
// it found it, never one in a replacement, so a value that holds a marker itself stays as it is.
// May set dwDirectWO_AM_BM of the document's text state and write a job-log line.
void ExpandVariableFields(OEM_OP& op, const XJ_DEVMODE& devmode, LPSTR pszText);
