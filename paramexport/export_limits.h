// The export's two readers of limits in the per-model settings XML: the shift optimisation
// ("DeviceSettings", block "Shiftopt") and the partner print module ("Fenwold_Dlg", block
// "Options"). kind 1 (kLimitStandard) reads the default, 2 the minimum and 3 the maximum, each from
// the block with "_Min" or "_Max" appended; a missing item takes the export's built-in value of the
// kind. Kind 0 reads the block under its own name and leaves missing items 0, but for the partner's
// "Send", which is 127 for every kind.
#pragma once

#include "platform.h"
#include "settings/records/printer_records.h"
#include "settings/xml/xml_option_readers.h"

namespace ekx {

// RCorrection, XShift, YShift, Lanes and RShift; the switch word is not the export's to read.
void GetShiftOptimLimitsFromXML(SHIFT_OPTIM_PARAM* record, HANDLE hPrinter, DWORD kind);

// Send, Contrast, XOffset, LabelOffset, Gap and Lanes, and Enable as stored (0 when missing).
void GetFenwoldOptionsFromXML(FENWOLD_PARAM* record, HANDLE hPrinter, DWORD kind);

}  // namespace ekx
