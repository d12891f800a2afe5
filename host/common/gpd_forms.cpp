/*
 * Turns the PaperSize options of a printer's GPD into printer forms and adds them. AddGpdForms
 * opens the printer, reads its GPD, closes the handle and parses the text; GpdForms then converts
 * each option's master units to microns. A printer without a GPD, or a form that is already there,
 * is not an error.
 */
#include "host/common/gpd_forms.h"

#include <cmath>

#include "host/common/system_error.h"

namespace xjhost {
namespace {

// A form name holds at most this many characters.
constexpr size_t kFormNameChars = CCHFORMNAME - 1;

LONG Microns(LONG units, LONG masterUnit) {
  // Rounds units x 25400 / masterUnit: 1200 units at 300 per inch give 101600 microns.
  return static_cast<LONG>(std::lround(static_cast<double>(units) * 25400.0 / masterUnit));
}

}  // namespace

std::vector<xjsim::Form> GpdForms(const std::vector<GpdEntry>& gpd, LONG defaultMasterUnit) {
  std::vector<xjsim::Form> forms;
  // Only the first top-level Feature whose value is PaperSize is used.
  const GpdEntry* sizes = Find(gpd, "Feature", "PaperSize");
  if (sizes == nullptr) return forms;
  const LONG masterUnit = MasterUnitOf(gpd, defaultMasterUnit);
  for (const GpdOption& option : OptionsOf(*sizes)) {
    // Options without positive dimensions, or whose name is longer than the limit in UTF-16 units,
    // are skipped without an error.
    if (option.width == 0 || xjsim::ToUtf16(option.name).size() > kFormNameChars) continue;
    forms.push_back(xjsim::Form{option.name, Microns(option.width, masterUnit),
                                Microns(option.length, masterUnit), FORM_PRINTER});
  }
  return forms;
}

bool AddGpdForms(const std::string& printer, LONG defaultMasterUnit, std::string& error) {
  std::u16string name = xjsim::ToUtf16(printer);
  HANDLE handle = nullptr;
  if (!OpenPrinterW(name.data(), &handle, nullptr)) {
    error = PrinterOpenError(printer, GetLastError());
    return false;
  }
  std::u16string path = PrinterGpdPath(handle);
  std::string text;
  // When the driver has no GPD, nothing is read and the call ends with true; the handle is closed
  // before any result is returned.
  const bool read = path.empty() || ReadPrinterGpd(handle, name, path, text, error);
  ClosePrinter(handle);
  if (path.empty()) return true;
  if (!read) return false;
  std::vector<GpdEntry> gpd;
  if (!ParseGpd(text, gpd, error)) {
    error = "the GPD \"" + xjsim::ToUtf8(path) + "\" of printer \"" + printer + "\": " + error;
    return false;
  }
  for (const xjsim::Form& form : GpdForms(gpd, defaultMasterUnit)) {
    const DWORD added = xjsim::AddForm(form);
    // An existing form is accepted; on any other error adding stops, and the forms added before it
    // stay.
    if (added != ERROR_SUCCESS && added != ERROR_FILE_EXISTS) {
      error = SystemError("adding the form \"" + form.name + "\"", added);
      return false;
    }
  }
  return true;
}

}  // namespace xjhost
