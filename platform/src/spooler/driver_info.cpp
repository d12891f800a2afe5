// Drivers: the values of a driver's key below the drivers key, and GetXJInstallW and
// EnumDodadovIvizuvsW, which report them at levels 2 to 8 with full paths in the driver folder.
#include <algorithm>
#include <cstddef>
#include <optional>

#include "internal/unicode.h"
#include "spooler/info_packer.h"
#include "spooler/spooler_internal.h"

namespace xj::spl {
namespace {

// Ties a registry value name to the DriverRecord member it fills; WriteDriver and ReadDriver both
// walk kTextFields, so a row added here is written and read back alike.
struct TextField {
  const char16_t* valueName;
  std::u16string DriverRecord::*member;
};
constexpr TextField kTextFields[] = {
    {u"Driver", &DriverRecord::driverFile},
    {u"Data File", &DriverRecord::dataFile},
    {u"Configuration File", &DriverRecord::configFile},
    {u"Help File", &DriverRecord::helpFile},
    {u"Monitor", &DriverRecord::monitor},
    {u"Datatype", &DriverRecord::datatype},
    {u"DriverVersion", &DriverRecord::version},
    {u"DriverDate", &DriverRecord::date},
    {u"Manufacturer", &DriverRecord::manufacturer},
    {u"Provider", &DriverRecord::provider},
    {u"HardwareID", &DriverRecord::hardwareId},
    {u"InfPath", &DriverRecord::infPath},
    {u"OEM Url", &DriverRecord::oemUrl},
};

// The same pairing for values kept as REG_MULTI_SZ lists.
struct ListField {
  const char16_t* valueName;
  std::vector<std::u16string> DriverRecord::*member;
};
constexpr ListField kListFields[] = {
    {u"Dependent Files", &DriverRecord::dependentFiles},
    {u"Previous Names", &DriverRecord::previousNames},
};

constexpr char16_t kAttributes[] = u"PrinterDriverAttributes";
constexpr char16_t kVersion[] = u"Version";
// Every driver is written with Version 3 and reported with cVersion 3; ReadDriver does not read
// the Version value back.
constexpr DWORD kDriverVersion3 = 3;

// The records of the lower levels are the start of DRIVER_INFO_8W.
static_assert(offsetof(DRIVER_INFO_8W, pConfigFile) == offsetof(DRIVER_INFO_2W, pConfigFile));
static_assert(offsetof(DRIVER_INFO_8W, pDefaultDataType) ==
              offsetof(DRIVER_INFO_3W, pDefaultDataType));
static_assert(offsetof(DRIVER_INFO_8W, pszzPreviousNames) ==
              offsetof(DRIVER_INFO_4W, pszzPreviousNames));
static_assert(offsetof(DRIVER_INFO_8W, pszProvider) == offsetof(DRIVER_INFO_6W, pszProvider));

// Levels other than 2, 3, 4, 6 and 8 give 0, which GetXJInstallW and EnumDodadovIvizuvsW turn into
// ERROR_INVALID_LEVEL.
size_t RecordSize(DWORD level) {
  switch (level) {
    case 2:
      return sizeof(DRIVER_INFO_2W);
    case 3:
      return sizeof(DRIVER_INFO_3W);
    case 4:
      return sizeof(DRIVER_INFO_4W);
    case 6:
      return sizeof(DRIVER_INFO_6W);
    case 8:
      return sizeof(DRIVER_INFO_8W);
    default:
      return 0;
  }
}

// The numbers of a text such as "2.4.1.0" or "3/17/2025"; missing or malformed parts are 0.
std::vector<unsigned> NumbersOf(std::u16string_view text, char16_t separator) {
  // Starts with one number so that text without separators still yields one; each separator opens
  // the next number and non-digits are skipped, so "1.x2..3" gives {1, 2, 0, 3}.
  std::vector<unsigned> numbers(1, 0);
  for (char16_t c : text) {
    if (c == separator) {
      numbers.push_back(0);
    } else if (c >= u'0' && c <= u'9') {
      numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - u'0');
    }
  }
  return numbers;
}

// The numbers of a text of 1 to maxParts parts of 1 to 5 digits each; nullopt for anything else.
std::optional<std::vector<unsigned>> StrictNumbersOf(std::u16string_view text, char16_t separator,
                                                     size_t maxParts) {
  std::vector<unsigned> numbers(1, 0);
  size_t digits = 0;
  for (char16_t c : text) {
    // A separator counts only after at least one digit and while fewer than maxParts numbers
    // exist, so "1..2", ".1" and, with maxParts 3, "1/2/3/4" all fail.
    if (c == separator && digits > 0 && numbers.size() < maxParts) {
      numbers.push_back(0);
      digits = 0;
    } else if (c >= u'0' && c <= u'9' && digits < 5) {
      numbers.back() = numbers.back() * 10 + static_cast<unsigned>(c - u'0');
      ++digits;
    } else {
      return std::nullopt;
    }
  }
  // Empty text or a trailing separator leaves no digits in the last part and fails.
  if (digits == 0) return std::nullopt;
  return numbers;
}

// "major.minor.build.revision" as the 64-bit version number (16 bits each).
DWORDLONG VersionNumber(std::u16string_view version) {
  std::vector<unsigned> parts = NumbersOf(version, u'.');
  // Missing parts become 0 and parts past the fourth are dropped; "2.4.1" gives
  // 0x0002000400010000.
  parts.resize(4, 0);
  DWORDLONG number = 0;
  // Each part keeps its low 16 bits, and the first part ends up highest.
  for (unsigned part : parts) number = (number << 16) | (part & 0xFFFF);
  return number;
}

// "month/day/year" as the FILETIME of that day's midnight; 0 for a date that cannot be read.
FILETIME FileTimeOfDate(std::u16string_view date) {
  const std::vector<unsigned> parts = NumbersOf(date, u'/');
  // This check is looser than IsDriverDate's: the day only needs to be 1 to 31, whatever the
  // month.
  if (parts.size() != 3 || parts[0] < 1 || parts[0] > 12 || parts[1] < 1 || parts[1] > 31 ||
      parts[2] < 1601) {
    return FILETIME{0, 0};
  }
  constexpr std::int64_t kDaysFrom1601To1970 = 134774;
  // FILETIME counts 100-nanosecond ticks from the start of 1601, and a day holds 24 × 3600 × 10^7
  // = 864000000000 of them.
  constexpr ULONGLONG kTicksPerDay = 864000000000ULL;
  const auto days = static_cast<ULONGLONG>(
      DaysFromCivil(static_cast<int>(parts[2]), parts[0], parts[1]) + kDaysFrom1601To1970);
  const ULONGLONG ticks = days * kTicksPerDay;
  // The 64-bit tick count is split into the low and high DWORDs that FILETIME holds.
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

// The month must be 1 to 12, since it indexes kDays.
unsigned DaysInMonth(unsigned year, unsigned month) {
  constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian leap years: 2000 and 2024 are leap years and 1900 is not, so 2/29/1900 fails
  // IsDriverDate.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

std::u16string DriverPath(std::u16string_view file) {
  // An empty file name stays empty instead of becoming the bare driver folder; "x.dll" becomes
  // kDriverDirectory + "\x.dll".
  return file.empty() ? std::u16string()
                      : std::u16string(kDriverDirectory) + u"\\" + std::u16string(file);
}

// Fills a DRIVER_INFO_8W with the fields of `level` and stores the level's part of it at byte
// `offset` of the buffer.
void FillDriverInfo(InfoPacker& packer, size_t offset, const DriverRecord& driver, DWORD level) {
  // One DRIVER_INFO_8W is filled for every level; fields above the level stay zeroed and are not
  // copied out.
  DRIVER_INFO_8W info{};
  info.cVersion = kDriverVersion3;
  info.pName = packer.String(driver.name);
  info.pEnvironment = packer.String(kEnvironment);
  info.pDriverPath = packer.String(DriverPath(driver.driverFile));
  info.pDataFile = packer.String(DriverPath(driver.dataFile));
  info.pConfigFile = packer.String(DriverPath(driver.configFile));
  if (level >= 3) {
    // Dependent files get the driver folder in front, while the previous names below are passed as
    // stored.
    std::vector<std::u16string> dependent;
    for (const std::u16string& file : driver.dependentFiles) dependent.push_back(DriverPath(file));
    info.pHelpFile = packer.String(DriverPath(driver.helpFile));
    info.pDependentFiles = packer.MultiString(dependent);
    info.pMonitorName = packer.String(driver.monitor);
    info.pDefaultDataType = packer.String(driver.datatype);
  }
  if (level >= 4) info.pszzPreviousNames = packer.MultiString(driver.previousNames);
  if (level >= 6) {
    info.ftDriverDate = FileTimeOfDate(driver.date);
    info.dwlDriverVersion = VersionNumber(driver.version);
    info.pszMfgName = packer.String(driver.manufacturer);
    info.pszOEMUrl = packer.String(driver.oemUrl);
    info.pszHardwareID = packer.String(driver.hardwareId);
    info.pszProvider = packer.String(driver.provider);
  }
  if (level >= 8) {
    info.pszPrintProcessor = packer.String(kPrintProcessor);
    // Level 8 reports an empty vendor setup and empty color profile and core dependency lists,
    // since DriverRecord holds none of them.
    info.pszVendorSetup = packer.String(u"");
    info.pszzColorProfiles = packer.MultiString({});
    info.pszInfPath = packer.String(driver.infPath);
    info.dwPrinterDriverAttributes = driver.attributes;
    info.pszzCoreDriverDependencies = packer.MultiString({});
  }
  // Only the level's own record size is copied at offset, and the static_asserts above make that a
  // prefix of the 8W record.
  packer.PutBytes(offset, &info, RecordSize(level));
}

DWORD GetDriverLevel(sqlite3* db, const PrinterHandle& handle, DWORD level, LPBYTE buffer,
                     DWORD size, LPDWORD needed) {
  // A handle opened on the server rather than on a printer has no driver.
  if (handle.server) return ERROR_INVALID_HANDLE;
  PrinterRecord printer;
  reg::KeyId key = 0;
  DriverRecord driver;
  // The chain stops at the first failure: the printer's record, then its driver's key found by
  // name, then that key's values.
  DWORD error = ReadPrinter(db, handle.key, printer);
  if (error == ERROR_SUCCESS) error = FindDriver(db, printer.driver, key);
  if (error == ERROR_SUCCESS) error = ReadDriver(db, key, driver);
  if (error != ERROR_SUCCESS) return error;
  // PackInfo is given one record's size, and the fill places that record at offset 0 of the
  // buffer.
  return PackInfo(RecordSize(level), buffer, size, needed,
                  [&](InfoPacker& packer) { FillDriverInfo(packer, 0, driver, level); });
}

// Besides this computer's own environment the platform takes "all" for every environment.
bool IsKnownEnvironment(std::u16string_view environment) {
  // An empty environment name is taken as this computer's own; unlike GetXJInstallW, "all" is
  // accepted here.
  return environment.empty() || EqualsNoCase(environment, kEnvironment) ||
         EqualsNoCase(environment, u"all");
}

DWORD EnumDriverLevel(sqlite3* db, std::u16string_view server, DWORD level, LPBYTE buffer,
                      DWORD size, LPDWORD needed, DWORD& count) {
  // Only this computer's own name is accepted as the server.
  if (!NamesThisComputer(db, server)) return ERROR_INVALID_NAME;
  std::vector<DriverRecord> drivers;
  if (const DWORD error = ListDrivers(db, drivers); error != ERROR_SUCCESS) return error;
  const size_t recordSize = RecordSize(level);
  const DWORD result =
      PackInfo(drivers.size() * recordSize, buffer, size, needed, [&](InfoPacker& packer) {
        for (size_t i = 0; i < drivers.size(); ++i)
          FillDriverInfo(packer, i * recordSize, drivers[i], level);
      });
  // The count is set only when the records were stored.
  if (result == ERROR_SUCCESS) count = static_cast<DWORD>(drivers.size());
  return result;
}

}  // namespace

bool IsDriverVersion(std::u16string_view version) {
  // An empty version is accepted, and VersionNumber then gives 0.
  if (version.empty()) return true;
  const std::optional<std::vector<unsigned>> parts = StrictNumbersOf(version, u'.', 4);
  // Each of up to four parts must fit in 16 bits, so VersionNumber's masking loses nothing:
  // "10.0.19041.1" passes and "1.70000" does not.
  return parts && std::all_of(parts->begin(), parts->end(), [](unsigned n) { return n <= 0xFFFF; });
}

bool IsDriverDate(std::u16string_view date) {
  if (date.empty()) return true;
  const std::optional<std::vector<unsigned>> parts = StrictNumbersOf(date, u'/', 3);
  // Exactly three parts are needed, so "3/17" fails.
  if (!parts || parts->size() != 3) return false;
  const unsigned month = (*parts)[0], day = (*parts)[1], year = (*parts)[2];
  // The month is checked before DaysInMonth runs, because && stops at the first false and
  // DaysInMonth indexes its table by month.
  return year >= 1601 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

DWORD WriteDriver(sqlite3* db, const DriverRecord& driver) {
  // Names that NameProblem objects to are refused before any key is made.
  if (NameProblem(driver.name) != nullptr) return ERROR_INVALID_NAME;
  reg::KeyId key = 0;
  DWORD error = reg::CreateKey(db, reg::kLocalMachineKey,
                               std::u16string(kDriversPath) + u"\\" + driver.name, key);
  if (error == ERROR_SUCCESS) error = reg::DeleteTree(db, key, true);
  // Each step runs only while error is ERROR_SUCCESS, so the first failure is returned and nothing
  // after it is written; empty texts are still written as values.
  for (const TextField& field : kTextFields) {
    if (error == ERROR_SUCCESS)
      error = reg::WriteText(db, key, field.valueName, driver.*field.member);
  }
  for (const ListField& field : kListFields) {
    // The list data is built even after a failure; only the write is skipped.
    const std::vector<BYTE> data = reg::MultiTextData(driver.*field.member);
    if (error == ERROR_SUCCESS)
      error = reg::WriteValue(db, key, field.valueName, REG_MULTI_SZ, data.data(), data.size());
  }
  // Version is always written as 3 whatever the record says, while the attributes come from the
  // record.
  const std::pair<const char16_t*, DWORD> numbers[] = {{kVersion, kDriverVersion3},
                                                       {kAttributes, driver.attributes}};
  for (const auto& [name, number] : numbers) {
    if (error == ERROR_SUCCESS) error = reg::WriteDword(db, key, name, number);
  }
  return error;
}

DWORD ListDrivers(sqlite3* db, std::vector<DriverRecord>& drivers) {
  drivers.clear();
  reg::KeyId root = 0;
  DWORD error = reg::FindKey(db, reg::kLocalMachineKey, kDriversPath, root);
  // With no drivers key at all, the list is empty and the call succeeds.
  if (error == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
  std::vector<std::u16string> names;
  if (error == ERROR_SUCCESS) error = reg::SubKeyNames(db, root, names);
  // On a failure the loop stops and the error is returned, with the drivers read so far left in
  // the vector.
  for (size_t i = 0; error == ERROR_SUCCESS && i < names.size(); ++i) {
    reg::KeyId key = 0;
    DriverRecord driver;
    error = reg::FindKey(db, root, names[i], key);
    if (error == ERROR_SUCCESS) error = ReadDriver(db, key, driver);
    if (error == ERROR_SUCCESS) drivers.push_back(std::move(driver));
  }
  return error;
}

DWORD ReadDriver(sqlite3* db, reg::KeyId key, DriverRecord& driver) {
  // Because the record is reset first, values the key lacks come back as empty texts, empty lists
  // and zero attributes.
  driver = DriverRecord{};
  std::vector<reg::Value> values;
  DWORD error = reg::KeyName(db, key, driver.name);
  if (error == ERROR_SUCCESS) error = reg::AllValues(db, key, values);
  if (error != ERROR_SUCCESS) return error;
  for (const reg::Value& value : values) {
    for (const TextField& field : kTextFields) {
      // Value names match case-insensitively; values that match no field, Version among them, are
      // ignored.
      if (EqualsNoCase(value.name, field.valueName)) driver.*field.member = reg::TextOf(value);
    }
    for (const ListField& field : kListFields) {
      if (EqualsNoCase(value.name, field.valueName)) driver.*field.member = reg::MultiTextOf(value);
    }
    // DwordOf is passed 0 as its default for the attributes.
    if (EqualsNoCase(value.name, kAttributes)) driver.attributes = reg::DwordOf(value, 0);
  }
  return ERROR_SUCCESS;
}

}  // namespace xj::spl

BOOL GetXJInstallW(HANDLE hPrinter, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                   DWORD cbBuf, LPDWORD pcbNeeded) {
  if (pcbNeeded == nullptr) return xj::spl::Report(ERROR_INVALID_PARAMETER);
  // The checks run in order before the handle is used: missing pcbNeeded, unknown level, then
  // environment.
  if (xj::spl::RecordSize(Level) == 0) return xj::spl::Report(ERROR_INVALID_LEVEL);
  // A null environment means this computer's own; any other name must equal it, and "all" is
  // refused here.
  if (pEnvironment != nullptr &&
      !xj::EqualsNoCase(xj::WideView(pEnvironment), xj::spl::kEnvironment)) {
    return xj::spl::Report(ERROR_UNKNOWN_PRINTER_DRIVER);
  }
  return xj::spl::Report(xj::spl::WithHandle(
      hPrinter, false, [&](sqlite3* db, xj::spl::PrinterHandle& handle, const std::u16string&) {
        return xj::spl::GetDriverLevel(db, handle, Level, pDriverInfo, cbBuf, pcbNeeded);
      }));
}

BOOL EnumDodadovIvizuvsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pDriverInfo,
                         DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return xj::spl::Enumerate(pcbNeeded, pcReturned, [&](sqlite3* db, DWORD& count) -> DWORD {
    // Inside the callback the level is checked first, then the environment, then the server name
    // in EnumDriverLevel.
    if (xj::spl::RecordSize(Level) == 0) return ERROR_INVALID_LEVEL;
    if (!xj::spl::IsKnownEnvironment(xj::WideView(pEnvironment))) return ERROR_INVALID_ENVIRONMENT;
    return xj::spl::EnumDriverLevel(db, xj::WideView(pName), Level, pDriverInfo, cbBuf, pcbNeeded,
                                    count);
  });
}
