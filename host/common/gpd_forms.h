// The forms of a printer's GPD: the universal driver adds its GPD's paper sizes to the spooler's
// forms when a printer is initialised, so that the system's form list knows them.
#pragma once

#include <string>
#include <vector>

#include "host/common/gpd_entries.h"
#include "platform/sim_spooler.h"

namespace xjhost {

// The printer forms (FORM_PRINTER) of the GPD's paper sizes, in GPD order: each *PaperSize
// option with *PageDimensions, named by its *Name, its size converted from the GPD's master units
// (defaultMasterUnit when it names none) to thousandths of a millimetre, rounded. A name longer
// than a form's 31 characters names no form.
std::vector<xjsim::Form> GpdForms(const std::vector<GpdEntry>& gpd, LONG defaultMasterUnit);

// Adds the forms of the GPD of the printer's driver whose names are not forms yet; a driver
// without a GPD adds none. False with a message when the GPD cannot be read or parsed, or a form
// cannot be added.
bool AddGpdForms(const std::string& printer, LONG defaultMasterUnit, std::string& error);

}  // namespace xjhost
