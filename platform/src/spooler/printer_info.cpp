// GetPrinterW and SetPrinterW: the printer's record at levels 2 and 4, its security descriptor
// (level 3), and its DEVMODEs for all users (level 8) and for the current user (level 9); and
// EnumPrintersW, the records of levels 1 and 2 of the printers and connections.
#include <atomic>

#include "internal/unicode.h"
#include "platform/sim_spooler.h"
#include "security/security_internal.h"
#include "spooler/info_packer.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// The printer's PRINTER_INFO_2W at byte `offset` of the buffer; `record.name` names it.
void FillInfo2(InfoPacker& packer, size_t offset, const PrinterRecord& record, DWORD jobs) {
  // Strings and the DEVMODE are placed by the packer, which returns their addresses for the fixed
  // record written last at `offset`.
  PRINTER_INFO_2W info{};
  info.pDevMode = packer.DevMode(record.defaultDevMode);
  info.pServerName =
      record.name.server.empty() ? nullptr : packer.String(u"\\\\" + record.name.server);
  info.pPrinterName = packer.String(FullPrinterName(record.name));
  info.pShareName = packer.String(record.share);
  info.pPortName = packer.String(record.port);
  info.pDriverName = packer.String(record.driver);
  info.pComment = packer.String(record.comment);
  info.pLocation = packer.String(record.location);
  // Separator file and parameters are always empty strings, and print processor and datatype are
  // fixed constants, not stored per printer.
  info.pSepFile = packer.String(u"");
  info.pPrintProcessor = packer.String(kPrintProcessor);
  info.pDatatype = packer.String(kRawDatatype);
  info.pParameters = packer.String(u"");
  info.Attributes = record.attributes;
  // Priority is reported as 1 for every printer.
  info.Priority = 1;
  info.Status = record.status;
  info.cJobs = jobs;
  packer.Put(offset, info);
}

// The printer's PRINTER_INFO_1W at byte `offset`: described as "name,driver,location".
void FillInfo1(InfoPacker& packer, size_t offset, const PrinterRecord& record) {
  const std::u16string name = FullPrinterName(record.name);
  PRINTER_INFO_1W info{};
  info.Flags = PRINTER_ENUM_ICON8;
  // For a printer "P" with driver "Drv" and location "Room 2" the description reads "P,Drv,Room
  // 2".
  info.pDescription = packer.String(name + u"," + record.driver + u"," + record.location);
  info.pName = packer.String(name);
  info.pComment = packer.String(record.comment);
  packer.Put(offset, info);
}

// The record is taken by value so its name can be replaced by the handle's name, the name as the
// printer was created, before packing.
DWORD PackInfo2(sqlite3* db, const PrinterHandle& handle, PrinterRecord record, LPBYTE buffer,
                DWORD size, LPDWORD needed) {
  DWORD jobs = 0;
  if (const DWORD error = CountJobs(db, handle.name, jobs); error != ERROR_SUCCESS) return error;
  record.name = handle.name;
  return PackInfo(sizeof(PRINTER_INFO_2W), buffer, size, needed,
                  [&](InfoPacker& packer) { FillInfo2(packer, 0, record, jobs); });
}

DWORD PackInfo4(const PrinterHandle& handle, const PrinterRecord& record, LPBYTE buffer, DWORD size,
                LPDWORD needed) {
  return PackInfo(sizeof(PRINTER_INFO_4W), buffer, size, needed, [&](InfoPacker& packer) {
    PRINTER_INFO_4W info{};
    info.pPrinterName = packer.String(FullPrinterName(handle.name));
    info.pServerName =
        handle.name.server.empty() ? nullptr : packer.String(u"\\\\" + handle.name.server);
    info.Attributes = record.attributes;
    packer.Put(0, info);
  });
}

// Level 3 needs the right to read the descriptor; without it nothing is packed and no size given.
DWORD PackInfo3(sqlite3* db, const PrinterHandle& handle, LPBYTE buffer, DWORD size,
                LPDWORD needed) {
  // Without READ_CONTROL the call fails with a needed size of 0, so a caller cannot learn the
  // descriptor's size either.
  if ((handle.access & READ_CONTROL) == 0) {
    *needed = 0;
    return ERROR_ACCESS_DENIED;
  }
  std::u16string sddl;
  std::vector<BYTE> descriptor;
  if (const DWORD error = ReadPrinterSecurity(db, handle.key, handle.name, sddl);
      error != ERROR_SUCCESS) {
    return error;
  }
  // A text written past the system tool (a registry edit) that is no descriptor.
  if (sec::ParseSddl(sddl, descriptor) != ERROR_SUCCESS) return ERROR_INVALID_DATA;
  return PackInfo(sizeof(PRINTER_INFO_3), buffer, size, needed, [&](InfoPacker& packer) {
    const PRINTER_INFO_3 info{packer.Bytes(descriptor)};
    packer.Put(0, info);
  });
}

// Levels 8 and 9 share their layout: one DEVMODE pointer.
DWORD PackDevModeInfo(const std::vector<BYTE>& devmode, LPBYTE buffer, DWORD size, LPDWORD needed) {
  // With equal layouts, level 9's record is packed through the level 8 type.
  static_assert(sizeof(PRINTER_INFO_8W) == sizeof(PRINTER_INFO_9W));
  return PackInfo(sizeof(PRINTER_INFO_8W), buffer, size, needed, [&](InfoPacker& packer) {
    PRINTER_INFO_8W info{};
    info.pDevMode = packer.DevMode(devmode);
    packer.Put(0, info);
  });
}

// Reads the printer record first for every level, so a missing record fails even levels 3 and 9,
// which do not use it. Levels other than 2, 3, 4 and 8 reach the end and pack the current user's
// DEVMODE; GetPrinterW lets only level 9 get that far.
DWORD GetPrinterLevel(sqlite3* db, const PrinterHandle& handle, const std::u16string& user,
                      DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed) {
  if (handle.server) return ERROR_INVALID_HANDLE;
  PrinterRecord record;
  if (const DWORD error = ReadPrinter(db, handle.key, record); error != ERROR_SUCCESS) return error;
  if (level == 2) return PackInfo2(db, handle, record, buffer, size, needed);
  if (level == 3) return PackInfo3(db, handle, buffer, size, needed);
  if (level == 4) return PackInfo4(handle, record, buffer, size, needed);
  if (level == 8) return PackDevModeInfo(record.defaultDevMode, buffer, size, needed);
  std::vector<BYTE> devmode;
  if (const DWORD error = ReadUserDevMode(db, user, handle.name, devmode); error != ERROR_SUCCESS)
    return error;
  return PackDevModeInfo(devmode, buffer, size, needed);
}

// The printers an enumeration's flags ask for: the local ones, then the connections.
DWORD EnumeratedPrinters(sqlite3* db, DWORD flags, std::vector<PrinterRecord>& chosen) {
  std::vector<PrinterRecord> printers;
  if (const DWORD error = ListPrinters(db, printers); error != ERROR_SUCCESS) return error;
  const bool local = (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME)) != 0;
  const bool connections = (flags & PRINTER_ENUM_CONNECTIONS) != 0;
  const bool sharedOnly = (flags & PRINTER_ENUM_SHARED) != 0;
  for (bool wantConnections : {false, true}) {
    if (!(wantConnections ? connections : local)) continue;
    for (const PrinterRecord& printer : printers) {
      if (printer.name.server.empty() == wantConnections) continue;
      if (sharedOnly && (printer.attributes & PRINTER_ATTRIBUTE_SHARED) == 0) continue;
      chosen.push_back(printer);
    }
  }
  return ERROR_SUCCESS;
}

// The name must be this computer. Job counts are gathered before packing so the packing callback
// needs no store access, and `count` is set only when packing succeeds, so a too-small buffer
// reports no records.
DWORD EnumPrinterLevel(sqlite3* db, DWORD flags, std::u16string_view server, DWORD level,
                       LPBYTE buffer, DWORD size, LPDWORD needed, DWORD& count) {
  if (!NamesThisComputer(db, server)) return ERROR_INVALID_NAME;
  std::vector<PrinterRecord> printers;
  std::vector<DWORD> jobs;
  if (const DWORD error = EnumeratedPrinters(db, flags, printers); error != ERROR_SUCCESS)
    return error;
  for (const PrinterRecord& printer : printers) {
    if (const DWORD error = CountJobs(db, printer.name, jobs.emplace_back());
        error != ERROR_SUCCESS)
      return error;
  }
  // Fixed records sit side by side from offset 0: three printers at level 1 take three
  // PRINTER_INFO_1W records, the i-th at i times the record size.
  const size_t recordSize = level == 1 ? sizeof(PRINTER_INFO_1W) : sizeof(PRINTER_INFO_2W);
  const DWORD result =
      PackInfo(printers.size() * recordSize, buffer, size, needed, [&](InfoPacker& packer) {
        for (size_t i = 0; i < printers.size(); ++i) {
          if (level == 1) {
            FillInfo1(packer, i * recordSize, printers[i]);
          } else {
            FillInfo2(packer, i * recordSize, printers[i], jobs[i]);
          }
        }
      });
  if (result == ERROR_SUCCESS) count = static_cast<DWORD>(printers.size());
  return result;
}

}  // namespace
}  // namespace xj::spl

BOOL EnumPrintersW(DWORD Flags, LPWSTR Name, DWORD Level, LPBYTE pPrinterEnum, DWORD cbBuf,
                   LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return xj::spl::Enumerate(pcbNeeded, pcReturned, [&](sqlite3* db, DWORD& count) -> DWORD {
    // The level is checked inside the enumeration callback, so a bad level goes through the same
    // reporting as the other failures.
    if (Level != 1 && Level != 2) return ERROR_INVALID_LEVEL;
    return xj::spl::EnumPrinterLevel(db, Flags, xj::WideView(Name), Level, pPrinterEnum, cbBuf,
                                     pcbNeeded, count);
  });
}

BOOL GetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD cbBuf, LPDWORD pcbNeeded) {
  if (pcbNeeded == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  // Only levels 2, 3, 4, 8 and 9 are readable; others fail before the handle is looked up.
  if (Level != 2 && Level != 3 && Level != 4 && Level != 8 && Level != 9)
    return xj::spl::Report(ERROR_INVALID_LEVEL);
  return xj::spl::Report(xj::spl::WithHandle(
      hPrinter, false,
      [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string& user) {
        return xj::spl::GetPrinterLevel(db, handle, user, Level, pPrinter, cbBuf, pcbNeeded);
      }));
}

namespace xj::spl {
namespace {

// One-shot failure for tests: set by FailNextSetPrinterForTesting and cleared by the next
// SetPrinterW that reads it.
std::atomic<DWORD> nextSetPrinterFailure{ERROR_SUCCESS};

DWORD SetPrinterPort(HANDLE hPrinter, const PRINTER_INFO_5W& info) {
  // Level 5 changes only the port and its attributes; a null or empty port name is rejected before
  // the handle is used.
  if (info.pPortName == nullptr || info.pPortName[0] == 0) return ERROR_INVALID_PARAMETER;
  const std::u16string port(info.pPortName);
  return WithHandle(hPrinter, true,
                    [&](sqlite3* db, PrinterHandle& handle, const std::u16string&) -> DWORD {
                      if (handle.server) return ERROR_INVALID_HANDLE;
                      if ((handle.access & PRINTER_ACCESS_ADMINISTER) == 0)
                        return ERROR_ACCESS_DENIED;
                      return WritePrinterPort(db, handle.key, port, info.Attributes);
                    });
}

}  // namespace
}  // namespace xj::spl

void xjsim::FailNextSetPrinterForTesting(DWORD error) {
  xj::spl::nextSetPrinterFailure.store(error);
}

BOOL SetPrinterW(HANDLE hPrinter, DWORD Level, LPBYTE pPrinter, DWORD) {
  // The injected failure is taken before any check, so the next SetPrinterW fails with it even for
  // an invalid level or null buffer, and the exchange resets it so only one call fails.
  if (const DWORD failure = xj::spl::nextSetPrinterFailure.exchange(ERROR_SUCCESS);
      failure != ERROR_SUCCESS) {
    return xj::spl::Report(failure);
  }
  // Only levels 5, 8 and 9 can be set.
  if (Level != 5 && Level != 8 && Level != 9) return xj::spl::Report(ERROR_INVALID_LEVEL);
  if (pPrinter == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  if (Level == 5) {
    try {
      return xj::spl::Report(
          xj::spl::SetPrinterPort(hPrinter, *reinterpret_cast<const PRINTER_INFO_5W*>(pPrinter)));
    } catch (...) {
      return xj::spl::Report(ERROR_NOT_ENOUGH_MEMORY);
    }
  }
  std::vector<BYTE> devmode;
  try {
    // Levels 8 and 9 share one layout, so reading the DEVMODE pointer through PRINTER_INFO_8W
    // serves both.
    const DEVMODEW* given = reinterpret_cast<const PRINTER_INFO_8W*>(pPrinter)->pDevMode;
    // The DEVMODE is copied before the transaction opens, so a bad DEVMODE fails without touching
    // the store.
    if (const DWORD error = xj::spl::CopyDevMode(given, devmode); error != ERROR_SUCCESS) {
      return xj::spl::Report(error);
    }
  } catch (...) {
    return xj::spl::Report(ERROR_NOT_ENOUGH_MEMORY);
  }
  return xj::spl::Report(xj::spl::WithHandle(
      hPrinter, true,
      [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string& user) -> DWORD {
        if (handle.server) return ERROR_INVALID_HANDLE;
        // Level 9 changes only the calling user's DEVMODE and needs no administer right; level 8
        // changes the printer's default for all users and does.
        if (Level == 9) return xj::spl::WriteUserDevMode(db, user, handle.name, devmode);
        if ((handle.access & PRINTER_ACCESS_ADMINISTER) == 0) return ERROR_ACCESS_DENIED;
        return xj::spl::WriteDefaultDevMode(db, handle.key, devmode);
      }));
}
