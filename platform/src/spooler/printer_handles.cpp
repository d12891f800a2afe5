// Printer handles: OpenPrinterW checks the name and the rights the caller asks for, the other
// calls run on the state the handle keeps.
#include "internal/handle_table.h"
#include "internal/identity.h"
#include "internal/unicode.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// Generic bits and MAXIMUM_ALLOWED are stripped from a request and replaced by the specific rights
// they map to in RequestedAccess.
constexpr ACCESS_MASK kGenericRights =
    GENERIC_ALL | GENERIC_READ | GENERIC_WRITE | GENERIC_EXECUTE | MAXIMUM_ALLOWED;

HandleTable<PrinterHandle>& Handles() {
  // One table shared by every call in the process, created on first use.
  static HandleTable<PrinterHandle> table(0x40000000);
  return table;
}

// A HANDLE given out by OpenPrinterW is just the table's number cast to a pointer; this turns it
// back.
std::uintptr_t Number(HANDLE printer) { return reinterpret_cast<std::uintptr_t>(printer); }

// The specific rights a request stands for: generic rights mapped, nothing asked meaning the
// right to use the printer (or to list the server's forms and drivers).
ACCESS_MASK RequestedAccess(ACCESS_MASK desired, ACCESS_MASK granted, bool server) {
  // Asking for nothing still asks for something: on a printer handle desired 0 becomes
  // PRINTER_ACCESS_USE, which the caller must hold.
  if (desired == 0) return server ? SERVER_ACCESS_ENUMERATE : PRINTER_ACCESS_USE;
  ACCESS_MASK wanted = desired & ~kGenericRights;
  // MAXIMUM_ALLOWED adds all rights already granted, so the check in OpenHandle passes for those
  // bits and the handle keeps all of them.
  if ((desired & MAXIMUM_ALLOWED) != 0) wanted |= granted;
  if ((desired & GENERIC_ALL) != 0) wanted |= server ? SERVER_ALL_ACCESS : PRINTER_ALL_ACCESS;
  if ((desired & (GENERIC_READ | GENERIC_EXECUTE)) != 0)
    wanted |= server ? SERVER_READ : PRINTER_READ;
  // On a server, GENERIC_WRITE maps to all server rights, not to a narrower write set.
  if ((desired & GENERIC_WRITE) != 0) wanted |= server ? SERVER_ALL_ACCESS : PRINTER_WRITE;
  return wanted;
}

// A null or empty name, or "\\<this computer>", names the print server itself.
bool NamesServer(std::u16string_view name, std::u16string_view computer) {
  // The computer part is compared without case, so "\\\\HOST" matches computer "host";
  // "\\\\host\\x" does not, since the whole remainder must equal the computer name.
  return name.empty() || (name.substr(0, 2) == u"\\\\" && EqualsNoCase(name.substr(2), computer));
}

// The local port monitor's name for its configuration calls (XcvDataW), on this computer.
constexpr std::u16string_view kLocalPortMonitor = u",XcvMonitor Local Port";

bool NamesLocalPortMonitor(std::u16string_view name, std::u16string_view computer) {
  // Accepts both the bare monitor name and "\\\\<computer>\\" followed by it; a "\\\\" prefix
  // naming another computer, or lacking a second backslash, fails here.
  if (name.substr(0, 2) == u"\\\\") {
    const size_t slash = name.find(u'\\', 2);
    if (slash == std::u16string_view::npos || !EqualsNoCase(name.substr(2, slash - 2), computer))
      return false;
    name.remove_prefix(slash + 1);
  }
  return EqualsNoCase(name, kLocalPortMonitor);
}

DWORD OpenHandle(sqlite3* db, std::u16string_view name, ACCESS_MASK desired,
                 const std::u16string& user, PrinterHandle& handle) {
  const std::u16string computer = ComputerName(db);
  ACCESS_MASK granted = 0;
  // A port-monitor name also counts as a server name, so such handles get server rights and are
  // refused by printer-only calls.
  handle.portMonitor = NamesLocalPortMonitor(name, computer);
  handle.server = handle.portMonitor || NamesServer(name, computer);
  if (handle.server) {
    granted = ServerAccessOf(db, user);
  } else {
    // Any other name must parse as a printer on this computer or a connection; a name that does
    // not parse is ERROR_INVALID_PRINTER_NAME.
    const std::optional<PrinterName> parsed = ParsePrinterName(name, computer);
    if (!parsed) return ERROR_INVALID_PRINTER_NAME;
    std::u16string keyName;
    DWORD error = FindPrinter(db, *parsed, handle.key);
    if (error == ERROR_SUCCESS) error = reg::KeyName(db, handle.key, keyName);
    if (error != ERROR_SUCCESS) return error;
    handle.name = PrinterNameOfKey(keyName);  // the name as the printer was created
    PrinterRecord record;
    if ((error = ReadPrinter(db, handle.key, record)) != ERROR_SUCCESS) return error;
    // A printer marked for deletion while jobs still run cannot be opened again.
    if ((record.status & PRINTER_STATUS_PENDING_DELETION) != 0) return ERROR_PRINTER_DELETED;
    if ((error = PrinterAccessOf(db, user, handle.key, handle.name, granted)) != ERROR_SUCCESS)
      return error;
  }
  const ACCESS_MASK wanted = RequestedAccess(desired, granted, handle.server);
  // Every requested bit must be granted; if any one is missing the open fails as a whole rather
  // than giving a reduced handle.
  if ((wanted & ~granted) != 0) return ERROR_ACCESS_DENIED;
  handle.access = wanted;
  return ERROR_SUCCESS;
}

// Validates the defaults before touching the store: only the RAW datatype is accepted, and a given
// DEVMODE is copied into the new handle.
DWORD OpenPrinterChecked(LPWSTR name, LPHANDLE printer, const PRINTER_DEFAULTSW* defaults) {
  PrinterHandle handle;
  ACCESS_MASK desired = 0;  // the right to use a printer, or to list what a server holds
  if (defaults != nullptr) {
    if (defaults->pDatatype != nullptr &&
        !EqualsNoCase(WideView(defaults->pDatatype), kRawDatatype)) {
      return ERROR_INVALID_DATATYPE;
    }
    if (const DWORD error = CopyDevMode(defaults->pDevMode, handle.devmode); error != ERROR_SUCCESS)
      return error;
    desired = defaults->DesiredAccess;
  }
  const std::u16string user = CurrentUserName();
  // Opening only reads the store, so a read transaction is enough.
  StoreTransaction transaction(StoreTransaction::Mode::Read);
  if (!transaction.ok()) return transaction.error();
  if (const DWORD error = OpenHandle(transaction.db(), WideView(name), desired, user, handle);
      error != ERROR_SUCCESS) {
    return error;
  }
  *printer = reinterpret_cast<HANDLE>(Handles().Add(handle));
  return ERROR_SUCCESS;
}

}  // namespace

// Runs `body` on a copy of the handle's state inside a transaction and writes the copy back only
// when `body` succeeds, so changes to the handle made by a failing call are dropped. A printer
// whose key vanished since the open answers ERROR_PRINTER_DELETED, and any exception becomes
// ERROR_NOT_ENOUGH_MEMORY.
DWORD RunOnHandle(HANDLE printer, StoreTransaction::Mode mode,
                  DWORD (*body)(sqlite3* db, PrinterHandle& handle, const std::u16string& user,
                                void* context),
                  void* context) {
  try {
    std::optional<PrinterHandle> handle = Handles().Find(Number(printer));
    if (!handle) return ERROR_INVALID_HANDLE;
    const std::u16string user = CurrentUserName();
    const DWORD result = RunInTransaction(mode, [&](sqlite3* db) {
      if (!handle->server && !reg::KeyExists(db, handle->key)) return ERROR_PRINTER_DELETED;
      return body(db, *handle, user, context);
    });
    if (result == ERROR_SUCCESS) Handles().Update(Number(printer), *handle);
    return result;
  } catch (...) {
    return ERROR_NOT_ENOUGH_MEMORY;
  }
}

}  // namespace xj::spl

BOOL OpenPrinterW(LPWSTR pPrinterName, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW pDefault) {
  if (phPrinter == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  try {
    return xj::spl::Report(xj::spl::OpenPrinterChecked(pPrinterName, phPrinter, pDefault));
  } catch (...) {
    return xj::spl::Report(ERROR_NOT_ENOUGH_MEMORY);
  }
}

// The result of ending an open document is ignored: a handle whose job cannot be ended is still
// removed from the table.
BOOL ClosePrinter(HANDLE hPrinter) {
  const std::optional<xj::spl::PrinterHandle> handle =
      xj::spl::Handles().Find(xj::spl::Number(hPrinter));
  if (!handle) return xj::spl::Report(ERROR_INVALID_HANDLE);
  // A document still open ends as EndDocPrinter would end it; the handle closes in any case.
  if (handle->job != 0) {
    (void)xj::spl::WithHandle(hPrinter, true,
                              [](sqlite3* db, xj::spl::PrinterHandle& open, const std::u16string&) {
                                return xj::spl::EndJob(db, open);
                              });
  }
  return xj::spl::Report(
      xj::spl::Handles().Remove(xj::spl::Number(hPrinter)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
}

// Needs a printer handle opened with DELETE; the deletion is by the handle's printer name and goes
// through DeletePrinterWhenIdle.
BOOL DeletePrinter(HANDLE hPrinter) {
  return xj::spl::Report(xj::spl::WithHandle(
      hPrinter, true,
      [](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string&) -> DWORD {
        if (handle.server) return ERROR_INVALID_HANDLE;
        if ((handle.access & DELETE) == 0) return ERROR_ACCESS_DENIED;
        return xj::spl::DeletePrinterWhenIdle(db, handle.name);
      }));
}
