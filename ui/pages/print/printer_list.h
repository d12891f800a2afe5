// The partner printers of the two-printer colour split: which installed printers may take the
// black or the colour print file, and the list that offers them.
#pragma once

#include <string_view>

#include "platform.h"

// True when a printer whose driver name is printerDriver, seen with an installed driver
// (driverName, provider), may take a print file: the driver's name contains the printer's driver
// name or "Microsoft", its provider is a family provider, and the printer is no "Label" model.
bool PartnerPrinterQualifies(std::u16string_view driverName, std::u16string_view provider,
                             std::u16string_view printerDriver);

// Appends to the combo box `list` the name of every local and connected printer that qualifies
// with an installed driver, drivers and printers in the spooler's order (a printer once per
// driver it qualifies with); nothing when either enumeration yields nothing. TRUE.
BOOL DruckerListeFuellen(HWND list);
