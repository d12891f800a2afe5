/*
 * Fills a combo box with the names of the printers that go with a qualifying driver record. Two
 * spooler enumerations, one of driver records and one of local and connected printers, are read
 * through EnumerateAll; then each driver is paired with each printer and the printer's name is
 * added when PartnerPrinterQualifies accepts the pair.
 */
#include "ui/pages/print/printer_list.h"

#include <vector>

#include "settings/library/trace_output.h"
#include "settings/models/family_providers.h"

namespace {

// Must match the cast to DRIVER_INFO_6W below.
constexpr DWORD kDriverLevel = 6;
constexpr DWORD kPrinterLevel = 2;

// A null text becomes an empty view, so Contains needs no null checks.
std::u16string_view TextOf(LPCWSTR text) {
  return text != nullptr ? std::u16string_view(text) : std::u16string_view();
}

bool Contains(std::u16string_view text, std::u16string_view part) {
  return text.find(part) != std::u16string_view::npos;
}

// The records of a spooler enumeration in one buffer (empty when there are none or the call
// fails): the size probe first, then the call with a buffer of that size.
template <typename Enumerate>
std::vector<BYTE> EnumerateAll(Enumerate enumerate, DWORD& count) {
  count = 0;
  DWORD needed = 0;
  // The probe only reports the size needed in needed.
  enumerate(nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  // When either call fails, count is reset to 0 so the caller loops over nothing.
  if (needed == 0 || !enumerate(buffer.data(), needed, &needed, &count)) {
    count = 0;
    buffer.clear();
  }
  return buffer;
}

}  // namespace

bool PartnerPrinterQualifies(std::u16string_view driverName, std::u16string_view provider,
                             std::u16string_view printerDriver) {
  // Example: driver "X 5" and printer driver "X" pass the first test, but only if the provider is
  // in use and "Label" is absent.
  return (Contains(driverName, printerDriver) || Contains(driverName, u"Microsoft")) &&
         IsFamilyProviderInUse(provider) && !Contains(printerDriver, u"Label");
}

BOOL DruckerListeFuellen(HWND list) {
  DWORD driverCount = 0;
  const std::vector<BYTE> drivers = EnumerateAll(
      [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD count) {
        return EnumDodadovIvizuvsW(nullptr, nullptr, kDriverLevel, buffer, size, needed, count);
      },
      driverCount);
  DWORD printerCount = 0;
  const std::vector<BYTE> printers = EnumerateAll(
      [](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD count) {
        return EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, kPrinterLevel,
                             buffer, size, needed, count);
      },
      printerCount);
  if (driverCount == 0 || printerCount == 0) {
    DebugPrintW(
        XJ_TRACE_LINE("UI", "Drucken.cpp", "DruckerListeFuellen() no drivers or printers \r\n"));
    // The result is TRUE even when nothing was added.
    return TRUE;
  }
  const auto* driver = reinterpret_cast<const DRIVER_INFO_6W*>(drivers.data());
  const auto* printer = reinterpret_cast<const PRINTER_INFO_2W*>(printers.data());
  // A printer is added once for every driver that qualifies with it, so its name can appear more
  // than once.
  for (DWORD d = 0; d < driverCount; ++d) {
    for (DWORD p = 0; p < printerCount; ++p) {
      if (PartnerPrinterQualifies(TextOf(driver[d].pName), TextOf(driver[d].pszProvider),
                                  TextOf(printer[p].pDriverName)) &&
          printer[p].pPrinterName != nullptr)
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer[p].pPrinterName));
    }
  }
  return TRUE;
}
