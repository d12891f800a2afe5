// Printers in the registry tree: their names, keys and values, and the rights users hold on them.
#include <algorithm>
#include <cstddef>

#include "internal/identity.h"
#include "internal/unicode.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// Value names of a printer's key.
constexpr char16_t kName[] = u"Name";
constexpr char16_t kDriver[] = u"Printer Driver";
constexpr char16_t kPort[] = u"Port";
constexpr char16_t kShare[] = u"Share Name";
constexpr char16_t kComment[] = u"Description";
constexpr char16_t kLocation[] = u"Location";
// Attributes and Status are stored as DWORDs and Default DevMode as binary data; the other names
// hold text.
constexpr char16_t kAttributes[] = u"Attributes";
constexpr char16_t kDefaultDevMode[] = u"Default DevMode";
constexpr char16_t kStatus[] = u"Status";

// A name part is a name the spooler keeps that does not hold the comma of connection key names.
bool IsValidPart(std::u16string_view part) {
  // NameProblem already rejects empty, over-long, control-character and backslash names. The comma
  // test also keeps a part from breaking the ",,server,printer" key form, which PrinterKeyName
  // builds and PrinterNameOfKey splits at the first comma after the prefix.
  return NameProblem(part) == nullptr && part.find(u',') == std::u16string_view::npos;
}

// With create set, the printers path is made under the local-machine key when it is absent.
// Otherwise a missing path yields FindKey's error, which ListPrinters takes as an empty list and
// FindPrinter maps to ERROR_INVALID_PRINTER_NAME.
DWORD PrintersKey(sqlite3* db, bool create, reg::KeyId& key) {
  return create ? reg::CreateKey(db, reg::kLocalMachineKey, kPrintersPath, key)
                : reg::FindKey(db, reg::kLocalMachineKey, kPrintersPath, key);
}

// A key below the printers key is a printer when the spooler made it one and wrote its name; a key
// that only holds what was written into it (printer data, by anyone but the spooler) is none.
// ERROR_FILE_NOT_FOUND for such a key.
DWORD CheckPrinterKey(sqlite3* db, reg::KeyId key) {
  // Only the presence of the Name value matters: its content is read into a local and dropped, so
  // the result is just ReadValue's error code.
  reg::Value name;
  return reg::ReadValue(db, key, kName, name);
}

// The values of a new printer's key.
DWORD WritePrinterValues(sqlite3* db, reg::KeyId key, const PrinterRecord& record) {
  // Name holds the full form (\\server\printer for a connection, the bare name for a local
  // printer), while the key uses the comma form; ReadPrinter parses this value back.
  const std::u16string fullName = FullPrinterName(record.name);
  // The first failing write ends the method with its error. Print Processor and Datatype are fixed
  // values, not taken from the record.
  const std::pair<const char16_t*, std::u16string_view> texts[] = {
      {kName, fullName},
      {kDriver, record.driver},
      {kPort, record.port},
      {kShare, record.share},
      {kComment, record.comment},
      {kLocation, record.location},
      {u"Print Processor", kPrintProcessor},
      {u"Datatype", kRawDatatype}};
  for (const auto& [name, text] : texts) {
    if (const DWORD error = reg::WriteText(db, key, name, text); error != ERROR_SUCCESS)
      return error;
  }
  if (const DWORD error = reg::WriteDword(db, key, kAttributes, record.attributes);
      error != ERROR_SUCCESS)
    return error;
  // Priority is a fixed 1 for every new printer.
  if (const DWORD error = reg::WriteDword(db, key, u"Priority", 1); error != ERROR_SUCCESS)
    return error;
  // An empty devmode deletes any Default DevMode value rather than storing an empty one.
  return WriteDefaultDevMode(db, key, record.defaultDevMode);
}

// The printer's subkeys, with what the spooler publishes in "DsSpooler".
DWORD WritePublishedValues(sqlite3* db, reg::KeyId key, const PrinterRecord& record) {
  // PrinterData and DsDriver are only made to exist. subKey is then overwritten by the DsSpooler
  // key, and that key is the one the published values below go into.
  reg::KeyId subKey = 0;
  for (const char16_t* name : {kPrinterDataKey, kDsDriverKey}) {
    if (const DWORD error = reg::CreateKey(db, key, name, subKey); error != ERROR_SUCCESS)
      return error;
  }
  if (const DWORD error = reg::CreateKey(db, key, kDsSpoolerKey, subKey); error != ERROR_SUCCESS)
    return error;
  // A local printer (empty server) publishes this computer's name, so its uNCName reads
  // \\<computer>\<printer>. shortServerName gets the same text as serverName.
  const std::u16string server = record.name.server.empty() ? ComputerName(db) : record.name.server;
  const std::pair<const char16_t*, std::u16string> texts[] = {
      {u"printerName", record.name.printer},
      {u"serverName", server},
      {u"shortServerName", server},
      {u"driverName", record.driver},
      {u"uNCName", u"\\\\" + server + u"\\" + record.name.printer}};
  for (const auto& [name, text] : texts) {
    if (const DWORD error = reg::WriteText(db, subKey, name, text); error != ERROR_SUCCESS)
      return error;
  }
  // The published portName is the same port list as a multi-string, with one entry per port
  // PrinterPorts finds.
  const std::vector<BYTE> ports = reg::MultiTextData(PrinterPorts(record.port));
  return reg::WriteValue(db, subKey, u"portName", REG_MULTI_SZ, ports.data(), ports.size());
}

// Every port a printer's port text names is installed; ERROR_UNKNOWN_PORT otherwise.
DWORD FindPorts(sqlite3* db, std::u16string_view port) {
  const std::vector<std::u16string> ports = PrinterPorts(port);
  // An empty text, or one made only of commas, yields no ports and is refused rather than taken as
  // naming none.
  if (ports.empty()) return ERROR_UNKNOWN_PORT;
  for (const std::u16string& name : ports) {
    // Stops at the first port FindPort fails on and returns that error unchanged.
    if (const DWORD error = FindPort(db, name); error != ERROR_SUCCESS) return error;
  }
  return ERROR_SUCCESS;
}

}  // namespace

// Returns a phrase that NameProblemText appends to "the <what>", or nullptr for an acceptable
// name. Checks run in the order shown, so an empty name reports "is empty" first. The length is
// counted in UTF-16 code units, so a name with surrogate pairs reaches the limit sooner.
const char* NameProblem(std::u16string_view name) {
  if (name.empty()) return "is empty";
  if (name.size() > kMaxNameLength) return "is longer than 255 characters";
  for (char16_t c : name) {
    // Rejects C0 controls and DEL; every other character, the comma included, passes this loop.
    if (c < 0x20 || c == 0x7F) return "holds a control character";
    if (c == u'\\') return "holds a backslash";
  }
  return nullptr;
}

// A name without a leading double backslash is a local printer with an empty server. For
// "\\PC1\Laser" the server is "PC1" and the printer "Laser". Everything after the first backslash
// past the prefix is the printer, so "\\PC1\a\b" fails the backslash check. A server equal to
// computerName, compared without case, is cleared.
std::optional<PrinterName> ParsePrinterName(std::u16string_view name,
                                            std::u16string_view computerName) {
  if (name.substr(0, 2) != u"\\\\") {
    if (!IsValidPart(name)) return std::nullopt;
    return PrinterName{std::u16string(), std::u16string(name)};
  }
  const size_t slash = name.find(u'\\', 2);
  // "\\PC1" alone has no printer part and is refused.
  if (slash == std::u16string_view::npos) return std::nullopt;
  PrinterName parsed{std::u16string(name.substr(2, slash - 2)),
                     std::u16string(name.substr(slash + 1))};
  if (!IsValidPart(parsed.server) || !IsValidPart(parsed.printer)) return std::nullopt;
  // Clearing makes "\\THISPC\Laser" and "Laser" parse to the same name and so reach the same key.
  if (EqualsNoCase(parsed.server, computerName)) parsed.server.clear();
  return parsed;
}

// Local printers use their bare name as the key name, and connections use ",,server,printer", e.g.
// ",,PC1,Laser". The comma ban in IsValidPart keeps this split unambiguous.
std::u16string PrinterKeyName(const PrinterName& name) {
  return name.server.empty() ? name.printer : u",," + name.server + u"," + name.printer;
}

std::u16string FullPrinterName(const PrinterName& name) {
  return name.server.empty() ? name.printer : u"\\\\" + name.server + u"\\" + name.printer;
}

// Reverses PrinterKeyName by splitting at the first comma after ",,". A key without that prefix,
// or with the prefix but no further comma, is taken whole as a local printer's name.
PrinterName PrinterNameOfKey(std::u16string_view keyName) {
  if (keyName.substr(0, 2) == u",,") {
    const size_t comma = keyName.find(u',', 2);
    if (comma != std::u16string_view::npos) {
      return {std::u16string(keyName.substr(2, comma - 2)),
              std::u16string(keyName.substr(comma + 1))};
    }
  }
  return {std::u16string(), std::u16string(keyName)};
}

// The stored setting is UTF-8. It falls back to kDefaultComputerName when the setting is absent or
// empty.
std::u16string ComputerName(sqlite3* db) {
  const std::optional<std::string> stored = ReadSystemSetting(db, kComputerNameSetting);
  return stored && !stored->empty() ? Utf8ToUtf16(*stored) : std::u16string(kDefaultComputerName);
}

// An empty server means this computer. Otherwise the text must carry the leading double backslash,
// so "PC1" gives false while "\\PC1" matches a computer named pc1 in any case.
bool NamesThisComputer(sqlite3* db, std::u16string_view server) {
  if (server.empty()) return true;
  return server.substr(0, 2) == u"\\\\" && EqualsNoCase(server.substr(2), ComputerName(db));
}

// A missing printers key, a missing printer key and a key without a Name value all come back as
// ERROR_INVALID_PRINTER_NAME. CreatePrinter relies on that code alone to mean the name is free.
// key is set even when only the Name check fails.
DWORD FindPrinter(sqlite3* db, const PrinterName& name, reg::KeyId& key) {
  reg::KeyId printers = 0;
  DWORD error = PrintersKey(db, false, printers);
  if (error == ERROR_SUCCESS) error = reg::FindKey(db, printers, PrinterKeyName(name), key);
  if (error == ERROR_SUCCESS) error = CheckPrinterKey(db, key);
  return error == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : error;
}

DWORD ReadPrinter(sqlite3* db, reg::KeyId key, PrinterRecord& record) {
  std::vector<reg::Value> values;
  if (const DWORD error = reg::AllValues(db, key, values); error != ERROR_SUCCESS) return error;
  // The record is reset only after the values are listed, so an AllValues failure leaves the
  // caller's record untouched. Fields without a stored value keep their defaults.
  record = PrinterRecord{};
  for (const reg::Value& value : values) {
    const std::u16string text = reg::TextOf(value);
    // Value names match without case, and values with any other name are ignored.
    if (EqualsNoCase(value.name, kName)) {
      // Parsing with an empty computer name keeps the server from Name as written, and an
      // unparsable Name gives an empty PrinterName. ListPrinters and GetPrinter then replace the
      // name with one taken from the key name.
      record.name = ParsePrinterName(text, u"").value_or(PrinterName{});
    } else if (EqualsNoCase(value.name, kDriver)) {
      record.driver = text;
    } else if (EqualsNoCase(value.name, kPort)) {
      record.port = text;
    } else if (EqualsNoCase(value.name, kShare)) {
      record.share = text;
    } else if (EqualsNoCase(value.name, kComment)) {
      record.comment = text;
    } else if (EqualsNoCase(value.name, kLocation)) {
      record.location = text;
    } else if (EqualsNoCase(value.name, kAttributes)) {
      record.attributes = reg::DwordOf(value, 0);
    } else if (EqualsNoCase(value.name, kStatus)) {
      record.status = reg::DwordOf(value, 0);
    } else if (EqualsNoCase(value.name, kDefaultDevMode)) {
      record.defaultDevMode = value.data;
    }
  }
  return ERROR_SUCCESS;
}

// The name is checked first, then existence, then driver and ports, so a refusal at any of these
// steps writes nothing. An empty server is allowed because it marks a local printer.
DWORD CreatePrinter(sqlite3* db, const PrinterRecord& record) {
  if (!IsValidPart(record.name.printer) ||
      (!record.name.server.empty() && !IsValidPart(record.name.server))) {
    return ERROR_INVALID_PRINTER_NAME;
  }
  reg::KeyId key = 0;
  DWORD error = FindPrinter(db, record.name, key);
  // Only ERROR_INVALID_PRINTER_NAME means no printer has this name; any other failure is passed
  // on.
  if (error == ERROR_SUCCESS) return ERROR_PRINTER_ALREADY_EXISTS;
  if (error != ERROR_INVALID_PRINTER_NAME) return error;
  PrinterRecord stored = record;  // keeps the driver's name as it was registered
  // key holds the driver's key only until KeyName copies its name into stored.driver; after that
  // it is reused for the new printer's key.
  if ((error = FindDriver(db, record.driver, key)) != ERROR_SUCCESS) return error;
  if ((error = reg::KeyName(db, key, stored.driver)) != ERROR_SUCCESS) return error;
  if ((error = FindPorts(db, record.port)) != ERROR_SUCCESS) return error;
  reg::KeyId printers = 0;
  if ((error = PrintersKey(db, true, printers)) != ERROR_SUCCESS) return error;
  if ((error = reg::CreateKey(db, printers, PrinterKeyName(record.name), key)) != ERROR_SUCCESS)
    return error;
  // Values go in before the published subkeys. A failure in either returns its error without
  // removing the key made above.
  if ((error = WritePrinterValues(db, key, stored)) != ERROR_SUCCESS) return error;
  return WritePublishedValues(db, key, stored);
}

DWORD WritePrinterPort(sqlite3* db, reg::KeyId printerKey, std::u16string_view port,
                       DWORD attributes) {
  // Every named port must exist before anything is written.
  if (const DWORD error = FindPorts(db, port); error != ERROR_SUCCESS) return error;
  PrinterRecord record;
  // The stored record is read only for its attributes.
  if (const DWORD error = ReadPrinter(db, printerKey, record); error != ERROR_SUCCESS) return error;
  // Whether a printer is local or a connection is the spooler's to say.
  constexpr DWORD kKind = PRINTER_ATTRIBUTE_LOCAL | PRINTER_ATTRIBUTE_NETWORK;
  // The caller's bits replace the stored ones except LOCAL and NETWORK, which keep their stored
  // values; e.g. stored LOCAL|0x40 and given NETWORK|0x8 gives LOCAL|0x8.
  const DWORD kept = (attributes & ~kKind) | (record.attributes & kKind);
  // Each later step runs only while the earlier ones succeed. The DsSpooler portName is rewritten
  // last so the published list matches the new port text.
  DWORD error = reg::WriteText(db, printerKey, kPort, port);
  if (error == ERROR_SUCCESS) error = reg::WriteDword(db, printerKey, kAttributes, kept);
  reg::KeyId published = 0;
  if (error == ERROR_SUCCESS) error = reg::CreateKey(db, printerKey, kDsSpoolerKey, published);
  if (error != ERROR_SUCCESS) return error;
  const std::vector<BYTE> ports = reg::MultiTextData(PrinterPorts(port));
  return reg::WriteValue(db, published, u"portName", REG_MULTI_SZ, ports.data(), ports.size());
}

// The whole key tree goes first, then every grant row stored under the folded key name, the same
// form GrantAccess writes.
DWORD DeletePrinter(sqlite3* db, const PrinterName& name) {
  reg::KeyId key = 0;
  if (const DWORD error = FindPrinter(db, name, key); error != ERROR_SUCCESS) return error;
  if (const DWORD error = reg::DeleteTree(db, key, false); error != ERROR_SUCCESS) return error;
  Statement grants(db, "DELETE FROM printer_access WHERE printer_fold = ?1");
  grants.Bind(1, FoldKey(PrinterKeyName(name)));
  return grants.Step() == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(sqlite3_errcode(db));
}

// With no jobs the printer is deleted at once. Otherwise only Status is written as pending
// deletion, which replaces any other status bits stored there; ToSimPrinter reports that bit.
DWORD DeletePrinterWhenIdle(sqlite3* db, const PrinterName& name) {
  reg::KeyId key = 0;
  DWORD jobs = 0;
  DWORD error = FindPrinter(db, name, key);
  if (error == ERROR_SUCCESS) error = CountJobs(db, name, jobs);
  if (error != ERROR_SUCCESS) return error;
  if (jobs == 0) return DeletePrinter(db, name);
  return reg::WriteDword(db, key, kStatus, PRINTER_STATUS_PENDING_DELETION);
}

// Splits on commas and drops empty pieces; e.g. "LPT1:,,COM1:" gives LPT1: and COM1:. Clamping
// with std::min turns find's npos into the length, so comma + 1 cannot wrap and remove_prefix
// never goes past the end.
std::vector<std::u16string> PrinterPorts(std::u16string_view port) {
  std::vector<std::u16string> ports;
  while (!port.empty()) {
    const size_t comma = std::min(port.find(u','), port.size());
    if (comma > 0) ports.emplace_back(port.substr(0, comma));
    port.remove_prefix(std::min(comma + 1, port.size()));
  }
  return ports;
}

// A store without a printers key has no printers rather than an error. Subkeys without a Name
// value are skipped. Each listed printer is named from its key name, so connections list with
// their server.
DWORD ListPrinters(sqlite3* db, std::vector<PrinterRecord>& printers) {
  printers.clear();
  reg::KeyId root = 0;
  DWORD error = PrintersKey(db, false, root);
  if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  std::vector<std::u16string> names;
  if (error == ERROR_SUCCESS) error = reg::SubKeyNames(db, root, names);
  for (size_t i = 0; error == ERROR_SUCCESS && i < names.size(); ++i) {
    reg::KeyId key = 0;
    PrinterRecord record;
    error = reg::FindKey(db, root, names[i], key);
    if (error == ERROR_SUCCESS && CheckPrinterKey(db, key) == ERROR_FILE_NOT_FOUND) continue;
    if (error == ERROR_SUCCESS) error = ReadPrinter(db, key, record);
    record.name = PrinterNameOfKey(names[i]);
    printers.push_back(std::move(record));
  }
  return error;
}

// An empty devmode clears the value. Deleting a value that is not there counts as success, so
// clearing twice returns success too.
DWORD WriteDefaultDevMode(sqlite3* db, reg::KeyId printerKey, const std::vector<BYTE>& devmode) {
  if (devmode.empty()) {
    const DWORD error = reg::DeleteValue(db, printerKey, kDefaultDevMode);
    return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
  }
  return reg::WriteValue(db, printerKey, kDefaultDevMode, REG_BINARY, devmode.data(),
                         devmode.size());
}

// Per-user devmodes sit under the user's key as one binary value per printer, named by the full
// printer name. Any step failing with ERROR_FILE_NOT_FOUND ends in success with empty data.
DWORD ReadUserDevMode(sqlite3* db, std::u16string_view user, const PrinterName& printer,
                      std::vector<BYTE>& data) {
  data.clear();
  reg::KeyId key = 0;
  DWORD error = reg::UserKey(db, user, false, key);
  // key is reused for the devmodes key found under the user key.
  if (error == ERROR_SUCCESS) error = reg::FindKey(db, key, kPerUserDevModesPath, key);
  reg::Value value;
  if (error == ERROR_SUCCESS) error = reg::ReadValue(db, key, FullPrinterName(printer), value);
  if (error == ERROR_SUCCESS) data = std::move(value.data);
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// The user and devmodes keys are made even when data is empty. Empty data deletes the printer's
// value, and a value already absent is not an error.
DWORD WriteUserDevMode(sqlite3* db, std::u16string_view user, const PrinterName& printer,
                       const std::vector<BYTE>& data) {
  reg::KeyId key = 0;
  DWORD error = reg::UserKey(db, user, true, key);
  if (error == ERROR_SUCCESS) error = reg::CreateKey(db, key, kPerUserDevModesPath, key);
  if (error != ERROR_SUCCESS) return error;
  if (!data.empty())
    return reg::WriteValue(db, key, FullPrinterName(printer), REG_BINARY, data.data(), data.size());
  error = reg::DeleteValue(db, key, FullPrinterName(printer));
  return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
}

// A driver name that SplitKeyPath splits into more than one part is refused, so only a direct
// subkey of the drivers key can match. Both that refusal and a missing driver give
// ERROR_UNKNOWN_PRINTER_DRIVER.
DWORD FindDriver(sqlite3* db, std::u16string_view driver, reg::KeyId& key) {
  reg::KeyId drivers = 0;
  DWORD error = reg::FindKey(db, reg::kLocalMachineKey, kDriversPath, drivers);
  if (error == ERROR_SUCCESS) {
    error = reg::SplitKeyPath(driver).size() == 1 ? reg::FindKey(db, drivers, driver, key)
                                                  : ERROR_FILE_NOT_FOUND;
  }
  return error == ERROR_FILE_NOT_FOUND ? ERROR_UNKNOWN_PRINTER_DRIVER : error;
}

// The system account counts as administrator without a lookup. Anyone else needs a users row whose
// folded name matches and whose admin column is nonzero, so an unknown user is not an
// administrator.
bool IsAdministrator(sqlite3* db, std::u16string_view user) {
  if (EqualsNoCase(user, kSystemAccount)) return true;
  Statement query(db, "SELECT admin FROM users WHERE name_fold = ?1");
  query.Bind(1, FoldKey(user));
  return query.Step() == SQLITE_ROW && query.Int(0) != 0;
}

// There are only two levels: administrators get full server access and every other user gets read
// access.
ACCESS_MASK ServerAccessOf(sqlite3* db, std::u16string_view user) {
  return IsAdministrator(db, user) ? SERVER_ALL_ACCESS : SERVER_READ;
}

// The printer must exist before a grant is stored. Rows are keyed by the folded key name, so "x"
// and "\\thispc\x", which parse to the same name, share grants, and DeletePrinter removes them by
// that same key.
DWORD GrantAccess(sqlite3* db, const PrinterName& printer, std::u16string_view user,
                  ACCESS_MASK access) {
  reg::KeyId key = 0;
  if (const DWORD error = FindPrinter(db, printer, key); error != ERROR_SUCCESS) return error;
  Statement grant(
      db,
      "INSERT OR REPLACE INTO printer_access(printer_fold, user_fold, access) VALUES(?1, ?2, ?3)");
  grant.Bind(1, FoldKey(PrinterKeyName(printer)))
      .Bind(2, FoldKey(user))
      .Bind(3, std::int64_t{access});
  return grant.Step() == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(sqlite3_errcode(db));
}

// A null devmode gives empty data and success. dmSize must reach past dmFields and not exceed this
// header's size. The copy is dmSize header bytes plus the dmDriverExtra bytes after them; e.g.
// dmSize 156 and dmDriverExtra 40 copies 196 bytes.
DWORD CopyDevMode(const DEVMODEW* devmode, std::vector<BYTE>& data) {
  data.clear();
  if (devmode == nullptr) return ERROR_SUCCESS;
  // DEVMODEs of every version hold at least the fields up to dmFields.
  if (devmode->dmSize < offsetof(DEVMODEW, dmFields) + sizeof(DWORD) ||
      devmode->dmSize > sizeof(DEVMODEW)) {
    return ERROR_INVALID_PARAMETER;
  }
  const auto* bytes = reinterpret_cast<const BYTE*>(devmode);
  data.assign(bytes, bytes + devmode->dmSize + devmode->dmDriverExtra);
  return ERROR_SUCCESS;
}

// Turns an error code into the BOOL form: TRUE on success, or FALSE with the code left for
// GetLastError.
BOOL Report(DWORD result) {
  if (result == ERROR_SUCCESS) return TRUE;
  SetLastError(result);
  return FALSE;
}

}  // namespace xj::spl
