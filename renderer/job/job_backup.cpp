// The backup of a job: its copy file moved or copied into a folder named by the date and the
// printer, and one record in the CSV job list beside that folder.
#include <cstdio>
#include <iterator>
#include <string>

#include "renderer/commands/print_data_copy.h"
#include "renderer/job/end_of_job_internal.h"
#include "renderer/state/job_file_helpers.h"
#include "settings/library/trace_output.h"

namespace {

constexpr WCHAR kDefaultBackupBase[] = TEXT("C:\\logfiles-backup\\");
// More free bytes than this on the backup volume are needed for a backup.
constexpr ULONGLONG kLeastFreeBytes = 1024000000;
constexpr size_t kPrinterNameChars = std::size(TREIBER_PFAD_DATEI{}.szPrinterName);
constexpr WCHAR kUnsafeNameCharacters[] = TEXT("/ :*?><|\"\\");
// A CSV text character without a one-byte form.
constexpr char kNoByteForm = '?';

// "BackupPathCombine": the date part alone, date part and printer, or printer and date part.
constexpr DWORD kCombineDateOnly = 0;
constexpr DWORD kCombineDateThenPrinter = 1;

// The date part of the folder name for each "BackupFormat", and the CSV date; a format beyond the
// table has neither.
enum class DateOrder { Month, MonthYear, DayMonthYear, YearMonth, YearMonthDay, MonthDayYear };
struct BackupFormat {
  DateOrder folder;
  const char* csvDate;  // "\"...\";" with day, month, year in the order DateArguments gives
  DateOrder csvOrder;
};
constexpr BackupFormat kBackupFormats[] = {
    {DateOrder::Month, "\"%02u.%02u.%04u\";", DateOrder::DayMonthYear},
    {DateOrder::MonthYear, "\"%02u.%02u.%04u\";", DateOrder::DayMonthYear},
    {DateOrder::DayMonthYear, "\"%02u.%02u.%04u\";", DateOrder::DayMonthYear},
    {DateOrder::YearMonth, "\"%04u/%02u/%02u\";", DateOrder::YearMonthDay},
    {DateOrder::YearMonthDay, "\"%04u/%02u/%02u\";", DateOrder::YearMonthDay},
    {DateOrder::MonthDayYear, "\"%02u/%02u/%04u\";", DateOrder::MonthDayYear},
};

const BackupFormat* BackupFormatOf(DWORD format) {
  return format < std::size(kBackupFormats) ? &kBackupFormats[format] : nullptr;
}

// The folder's date part; empty for a format beyond the table.
void FolderDatePart(DWORD format, const SYSTEMTIME& t, WCHAR (&part)[16]) {
  part[0] = 0;
  const BackupFormat* entry = BackupFormatOf(format);
  if (entry == nullptr) return;
  const UINT d = t.wDay, m = t.wMonth, y = t.wYear;
  switch (entry->folder) {
    case DateOrder::Month:
      StringCchPrintfW(part, std::size(part), TEXT("%02u"), m);
      break;
    case DateOrder::MonthYear:
      StringCchPrintfW(part, std::size(part), TEXT("%02u-%04u"), m, y);
      break;
    case DateOrder::DayMonthYear:
      StringCchPrintfW(part, std::size(part), TEXT("%02u-%02u-%04u"), d, m, y);
      break;
    case DateOrder::YearMonth:
      StringCchPrintfW(part, std::size(part), TEXT("%04u-%02u"), y, m);
      break;
    case DateOrder::YearMonthDay:
      StringCchPrintfW(part, std::size(part), TEXT("%04u-%02u-%02u"), y, m, d);
      break;
    case DateOrder::MonthDayYear:
      StringCchPrintfW(part, std::size(part), TEXT("%02u-%02u-%04u"), m, d, y);
      break;
  }
}

// Characters a file name cannot hold become '_', in place.
void MakeSafePrinterName(WCHAR (&name)[kPrinterNameChars]) {
  name[kPrinterNameChars - 1] = 0;
  for (WCHAR& c : name) {
    if (c != 0 && StrChrW(kUnsafeNameCharacters, c) != nullptr) c = u'_';
  }
}

void CreateMissingFolder(LPCWSTR folder) {
  if (PathFileExistsW(folder) || CreateDirectoryW(folder, nullptr)) return;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp",
                            "BackUpJob() CreateDirectory %s Error = %u \r\n"),
              folder, GetLastError());
}

// The backup folder (without its closing backslash) and the CSV list beside it; false when the
// names do not fit.
bool BackupNames(const PRN_INTERFACE& iface, LPCWSTR printer, const SYSTEMTIME& now,
                 WCHAR (&folder)[MAX_PATH], WCHAR (&csv)[MAX_PATH]) {
  WCHAR base[MAX_PATH];
  StringCchCopyNW(base, MAX_PATH, iface.szBackupFilePath, MAX_PATH - 1);
  if (base[0] == 0) {
    StringCchCopyW(base, MAX_PATH, kDefaultBackupBase);
  } else if (base[lstrlenW(base) - 1] != u'\\' &&
             FAILED(StringCchCatW(base, MAX_PATH, TEXT("\\")))) {
    return false;
  }
  // The base folder without its closing backslash, created when missing.
  WCHAR baseFolder[MAX_PATH];
  StringCchCopyNW(baseFolder, MAX_PATH, base, static_cast<size_t>(lstrlenW(base) - 1));
  CreateMissingFolder(baseFolder);
  WCHAR date[16];
  FolderDatePart(iface.dwBackupFormat, now, date);
  HRESULT hr = S_OK;
  switch (iface.dwBackupPathCombine) {
    case kCombineDateOnly:
      hr = StringCchPrintfW(folder, MAX_PATH, TEXT("%s%s"), base, date);
      break;
    case kCombineDateThenPrinter:
      hr = StringCchPrintfW(folder, MAX_PATH, TEXT("%s%s_%s"), base, date, printer);
      break;
    default:
      hr = StringCchPrintfW(folder, MAX_PATH, TEXT("%s%s_%s"), base, printer, date);
      break;
  }
  return SUCCEEDED(hr) && SUCCEEDED(StringCchPrintfW(csv, MAX_PATH, TEXT("%s.csv"), folder));
}

bool EnoughFreeSpace(LPCWSTR folder) {
  ULARGE_INTEGER available{};
  if (GetDiskFreeSpaceExW(folder, &available, nullptr, nullptr) &&
      available.QuadPart > kLeastFreeBytes)
    return true;
  DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp",
                            "BackUpJob() not enough free space in %s (%I64u bytes) \r\n"),
              folder, available.QuadPart);
  return false;
}

// Moves (a copy made for the backup alone) or copies the job's copy file into the folder (with its
// closing backslash); the path of the backup copy, or the folder when none was made.
void StoreBackupCopy(const OEM_OP& op, LPCWSTR folder, WCHAR (&backup)[MAX_PATH]) {
  StringCchCopyW(backup, MAX_PATH, folder);
  const TREIBER_PFAD_DATEI& files = *op.pTreiberPfadDatei;
  if (files.wcPrnFileName[0] == 0) return;
  WCHAR source[MAX_PATH];
  WCHAR target[MAX_PATH];
  if (FAILED(StringCchPrintfW(source, MAX_PATH, TEXT("%s%s"), files.wcPrnFileName, kCopyEnding)))
    return;
  LPCWSTR slash = StrRChrW(source, nullptr, u'\\');
  if (FAILED(StringCchPrintfW(target, MAX_PATH, TEXT("%s%s"), folder,
                              slash != nullptr ? slash + 1 : source)))
    return;
  const bool moved = op.pTreiberstrukturen->Interface.dwPrnFileComment == 0;
  const BOOL stored = moved ? MoveFileW(source, target) : CopyFileW(source, target, FALSE);
  if (!stored) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp", "BackUpJob() %s %s to %s Error = %u \r\n"),
        moved ? TEXT("MoveFile") : TEXT("CopyFile"), source, target, GetLastError());
    return;
  }
  StringCchCopyW(backup, MAX_PATH, target);
}

// ---------------------------------------------------------------------------
// The CSV job list: narrow text, every field quoted and followed by ';', a record ended by CR.

// One field: the text one byte a character, embedded quotes doubled, and a leading character that
// would make a spreadsheet run the field as a formula behind a single quote.
void AppendField(std::string& record, LPCWSTR text) {
  record += '"';
  if (text != nullptr && (text[0] == u'=' || text[0] == u'+' || text[0] == u'-' || text[0] == u'@'))
    record += '\'';
  for (; text != nullptr && *text != 0; ++text) {
    const WCHAR c = *text;
    if (c == u'"') record += '"';
    record += c < 0x100 ? static_cast<char>(c) : kNoByteForm;
  }
  record += "\";";
}

void AppendNumberField(std::string& record, INT number) {
  WCHAR text[16];
  StringCchPrintfW(text, std::size(text), TEXT("%d"), number);
  AppendField(record, text);
}

void AppendDateAndTime(std::string& record, const BackupFormat* format, const SYSTEMTIME& t) {
  char text[32];
  if (format != nullptr) {
    const UINT d = t.wDay, m = t.wMonth, y = t.wYear;
    switch (format->csvOrder) {
      case DateOrder::YearMonthDay:
        StringCchPrintfA(text, std::size(text), format->csvDate, y, m, d);
        break;
      case DateOrder::MonthDayYear:
        StringCchPrintfA(text, std::size(text), format->csvDate, m, d, y);
        break;
      default:
        StringCchPrintfA(text, std::size(text), format->csvDate, d, m, y);
        break;
    }
    record += text;
  }
  StringCchPrintfA(text, std::size(text), "\"%02u:%02u:%02u\";", static_cast<UINT>(t.wHour),
                   static_cast<UINT>(t.wMinute), static_cast<UINT>(t.wSecond));
  record += text;
}

std::string CsvRecord(PDEVOBJ pdevobj, const OEM_OP& op, const PRINTER_INFO_2W* info,
                      LPCWSTR backup, const SYSTEMTIME& now) {
  std::string record;
  AppendDateAndTime(record, BackupFormatOf(op.pTreiberstrukturen->Interface.dwBackupFormat), now);
  AppendField(record, info != nullptr ? info->pServerName : nullptr);
  AppendField(record, info != nullptr ? info->pPortName : nullptr);
  AppendField(record, info != nullptr ? info->pPrinterName : nullptr);
  if (pdevobj->pPublicDM != nullptr) AppendNumberField(record, pdevobj->pPublicDM->dmCopies);
  AppendField(record, op.pTreiberPfadDatei->wcDocumentName);
  AppendNumberField(record, static_cast<INT>(op.pTreiberPfadDatei->dwTotalPages));
  AppendField(record, backup);
  record.back() = ';';
  record += '\r';
  return record;
}

// Adds the job's record to the CSV list in one open-write-close; a new list gets the header line
// first unless "BackupCSVKopf" switches it off.
void WriteCsvRecord(PDEVOBJ pdevobj, const OEM_OP& op, LPCWSTR csv, LPCWSTR backup,
                    const SYSTEMTIME& now) {
  const HeapBytes info = ReadPrinterInfo(pdevobj->hPrinter, 2);
  const bool isNew = !PathFileExistsW(csv);
  FILE* list = _wfopen(csv, isNew ? TEXT("w") : TEXT("a"));
  if (list == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp", "BackUpJob() _wfopen %s Error = %u \r\n"), csv,
        GetLastError());
    return;
  }
  std::string text;
  if (isNew && op.pTreiberstrukturen->Interface.dwBackupCSVKopf == 0) {
    text =
        "\"Date\";\"Time\";\"Server\";\"Port\";\"Printer\";\"Copies\";\"Job Name\";\"Number Pages\";\"prn File Name\";\r";
  }
  text += CsvRecord(pdevobj, op, reinterpret_cast<const PRINTER_INFO_2W*>(info.get()), backup, now);
  if (fputs(text.c_str(), list) < 0 || fclose(list) != 0) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp", "BackUpJob() writing %s failed \r\n"),
                csv);
  }
}

}  // namespace

void BackUpJob(PDEVOBJ pdevobj, OEM_OP& op) {
  const PRN_INTERFACE& iface = op.pTreiberstrukturen->Interface;
  if (iface.bEnableBackup != 1) return;
  if (op.pTreiberPfadDatei == nullptr) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp", "BackUpJob() pTreiberPfadDatei missing \r\n"));
    return;
  }
  TREIBER_PFAD_DATEI& files = *op.pTreiberPfadDatei;
  SYSTEMTIME now{};
  GetLocalTime(&now);
  MakeSafePrinterName(files.szPrinterName);
  WCHAR folder[MAX_PATH];
  WCHAR csv[MAX_PATH];
  if (!BackupNames(iface, files.szPrinterName, now, folder, csv)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_backup.cpp",
                              "BackUpJob() backup folder name too long \r\n"));
    return;
  }
  // A folder that cannot be created is traced; the steps behind it fail on their own.
  CreateMissingFolder(folder);
  if (FAILED(StringCchCatW(folder, MAX_PATH, TEXT("\\")))) return;
  if (!EnoughFreeSpace(folder)) return;
  WCHAR backup[MAX_PATH];
  StoreBackupCopy(op, folder, backup);
  if (iface.dwEnableCSV == 1) WriteCsvRecord(pdevobj, op, csv, backup, now);
}
