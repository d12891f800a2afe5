// The print server's printers, drivers and jobs as the clean-up and the removal read them: level 2
// of the local printers and connections, level 6 of the drivers, level 3 of a printer's jobs, each
// with the size probe.
#pragma once

#include <vector>

#include "platform.h"

// The records of one enumeration, kept in their buffer.
template <typename Info>
struct Enumerated {
  std::vector<BYTE> buffer;
  DWORD count = 0;
  bool ok = false;  // the enumeration succeeded (it may have found nothing)
  const Info* begin() const { return reinterpret_cast<const Info*>(buffer.data()); }
  const Info* end() const { return begin() + count; }
};

Enumerated<PRINTER_INFO_2W> EnumeratePrinters();
Enumerated<DRIVER_INFO_6W> EnumerateDrivers();
// The jobs of an open printer, in the order of its queue.
Enumerated<JOB_INFO_3> EnumerateJobs(HANDLE printer);
