// The job log's dumps: the public and the private DEVMODE, the printer's and the driver's
// information and the printer parameters, each under a heading that ends in the time.
#include <span>

#include "renderer/state/job_file_helpers.h"
#include "renderer/state/job_log.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "settings/records/printer_records.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"

namespace {

// Room for the flags line: its 18-character heading and all eleven names (157 characters) take
// 175, so every combination fits with its null.
constexpr size_t kFlagNamesChars = 200;
// The plug-in's version text as the job keeps it, with its null.
constexpr size_t kPluginVersionChars = 50;

// A zero-filled log that was never opened has a null handle and a closed one INVALID_HANDLE_VALUE;
// both mean there is no file to write to.
bool IsValid(HANDLE hFile) { return hFile != nullptr && hFile != INVALID_HANDLE_VALUE; }

// opening + title + ") at: " and the time line.
void WriteHeading(CLogFile& log, LPCWSTR opening, LPCWSTR title) {
  // The opening, title and ") at: " go without a line end, so they run into the time line as one
  // heading line, e.g. "Public DEVMODE (used for printing CMDID_END_JOB) at: Date: ..."; the
  // opening's own CR LF sets it apart from what came before.
  log.WriteLine(opening, nullptr, FALSE);
  log.WriteLine(title, nullptr, FALSE);
  log.WriteLine(TEXT(") at: "), nullptr, FALSE);
  log.WriteTime();
}

// ---------------------------------------------------------------------------
// Public DEVMODE

struct PublicField {
  LPCWSTR format;
  // A pointer to the SHORT member to print; the DM_ bit tells whether dmFields marks it as set.
  SHORT DEVMODEW::*field;
  DWORD bit;
};
// Written between the device name and the form name, in this order; kPrintFields follows the form
// name.
constexpr PublicField kPaperFields[] = {
    {TEXT("  Orientation \t\t= %d - %s"), &DEVMODEW::dmOrientation, DM_ORIENTATION},
    {TEXT("  PaperSize   \t\t= %d - %s"), &DEVMODEW::dmPaperSize, DM_PAPERSIZE},
    {TEXT("  PaperLength \t\t= %d - %s"), &DEVMODEW::dmPaperLength, DM_PAPERLENGTH},
    {TEXT("  PaperWidth  \t\t= %d - %s"), &DEVMODEW::dmPaperWidth, DM_PAPERWIDTH},
};
constexpr PublicField kPrintFields[] = {
    {TEXT("  Scale  \t\t\t= %d - %s"), &DEVMODEW::dmScale, DM_SCALE},
    {TEXT("  Copies \t\t\t= %d - %s"), &DEVMODEW::dmCopies, DM_COPIES},
    {TEXT("  PrintQuality X \t= %d - %s"), &DEVMODEW::dmPrintQuality, DM_PRINTQUALITY},
    {TEXT("  PrintQuality Y \t= %d - %s"), &DEVMODEW::dmYResolution, DM_YRESOLUTION},
};
struct DisplayField {
  LPCWSTR format;
  DWORD DEVMODEW::*field;
  DWORD bit;
};
// Unlike the other tables, these lines appear only when the value is above zero.
constexpr DisplayField kDisplayFields[] = {
    {TEXT("  BitsPerPel \t= %d - %s"), &DEVMODEW::dmBitsPerPel, DM_BITSPERPEL},
    {TEXT("  PelsWidth  \t= %d - %s"), &DEVMODEW::dmPelsWidth, DM_PELSWIDTH},
    {TEXT("  PelsHeight \t= %d - %s"), &DEVMODEW::dmPelsHeight, DM_PELSHEIGHT},
};

// Judged by the dmFields bit alone, not by the value: a dmScale of 100 without DM_SCALE is written
// as "100 - not used".
LPCWSTR Validity(const DEVMODEW& dm, DWORD bit) {
  return (dm.dmFields & bit) != 0 ? TEXT("valid") : TEXT("not used");
}

void WritePublicFields(CLogFile& log, const DEVMODEW& dm, std::span<const PublicField> fields) {
  // The SHORT is widened to INT, so %d prints negative values with their sign.
  for (const PublicField& f : fields)
    log.Write(f.format, static_cast<INT>(dm.*f.field), Validity(dm, f.bit));
}

// ---------------------------------------------------------------------------
// Private DEVMODE

struct FlagName {
  DWORD bit;
  LPCWSTR name;
};
// Checked in this order; each name starts with a space so that the set ones join into a readable
// list behind the heading.
constexpr FlagName kFlagNames[] = {
    {PDMFLAG_ROTATED, TEXT(" ROTATED")},
    {PDMFLAG_MIRRORED, TEXT(" MIRRORED")},
    {PDMFLAG_MULTICOL, TEXT(" MULTICOL")},
    {PDMFLAG_BARCODE_AUTOCORR, TEXT(" BARCODE_AUTOCORR")},
    {PDMFLAG_BARCODE_FNC1_ENDE, TEXT(" BARCODE_FNC1_ENDE")},
    {PDMFLAG_BARCODE_DESEGMENT, TEXT(" BARCODE_DESEGMENT")},
    {PDMFLAG_JOBDRUCK, TEXT(" JOBDRUCK")},
    {PDMFLAG_JOBDRUCK_SORTIERT, TEXT(" JOBDRUCK_SORTIERT")},
    {PDMFLAG_LANDSCAPE_DISABLE, TEXT(" LANDSCAPE_DISABLE")},
    {PDMFLAG_ENABLE_USERFORM, TEXT(" ENABLE_USERFORM")},
    {PDMFLAG_ENABLE_FITTOPAGE, TEXT(" ENABLE_FITTOPAGE")},
};

// Names of a setting's values, indexed by the value; a value without a name adds nothing.
constexpr LPCWSTR kOrientationNames[] = {TEXT(""), TEXT(" Portrait"), TEXT(" Landscape")};
// Indexed by dwAusrichtung from 0, so 0 is the default alignment and any value from 4 up gets no
// name.
constexpr LPCWSTR kAlignmentNames[] = {TEXT(" Links (Default)"), TEXT(" Mitte"), TEXT(" Rechts"),
                                       TEXT(" Nicht senden")};
constexpr LPCWSTR kPrintModeNames[] = {TEXT(" Standard"), TEXT(" Grafik"), TEXT(" Photo")};
constexpr LPCWSTR kRibbonNames[] = {
    TEXT(""),      TEXT(" Rot"),    TEXT(" Gelb"),       TEXT(" Grün"),
    TEXT(" Blau"), TEXT(" Orange"), TEXT(" selbst def.")};
constexpr LPCWSTR kPriorityNames[] = {TEXT(" Extern Anwendung"), TEXT(" Intern Treiber"),
                                      TEXT(" Intern Größe"), TEXT(" Extern Größe")};

template <size_t N>
LPCWSTR NameOf(const LPCWSTR (&names)[N], DWORD value) {
  // Any value past the table's end yields an empty text, e.g. wFarbband 9 against seven ribbon
  // names writes just "9".
  return value < N ? names[value] : TEXT("");
}

// A block of the mounted equipment: shown when its bit is set in dwAusstattung (or in
// dwAusstattungRZT for the print modules).
struct DeviceLine {
  LPCWSTR format;
  DWORD XJ_DEVMODE::*field;
};
struct DeviceBlock {
  bool printModule;
  DWORD bit;
  LPCWSTR heading;
  std::span<const DeviceLine> lines;
};
constexpr DeviceLine kDispenserLines[] = {
    {TEXT("\t   Mode\t         \t = %d"), &XJ_DEVMODE::dispenser_dwMode},
    {TEXT("\t   PhotocellLevel \t = %d"), &XJ_DEVMODE::dispenser_dwLevel},
    {TEXT("\t   Offset       \t = %d"), &XJ_DEVMODE::dispenser_dwOffset},
};
constexpr DeviceLine kCutterLines[] = {
    {TEXT("\t   Mode\t         \t = %d"), &XJ_DEVMODE::cutter_dwMode},
    {TEXT("\t   Interval     \t = %d"), &XJ_DEVMODE::cutter_dwInterval},
    {TEXT("\t   Offset       \t = %d"), &XJ_DEVMODE::cutter_dwOffset},
    {TEXT("\t   DoubleOffset \t = %d"), &XJ_DEVMODE::cutter_dwDoubleOffset},
    {TEXT("\t   Width        \t = %d"), &XJ_DEVMODE::cutter_dwWidth},
    {TEXT("\t   ControlMode  \t = %d"), &XJ_DEVMODE::cutter_dwControl},
};
constexpr DeviceLine kScannerLines[] = {
    {TEXT("\t   Mode          \t = %d"), &XJ_DEVMODE::scanner_dwMode},
    {TEXT("\t   Port         \t = %d"), &XJ_DEVMODE::scanner_dwPort},
    {TEXT("\t   NoReads      \t = %d"), &XJ_DEVMODE::scanner_dwNoReads},
    {TEXT("\t   FeedLabels   \t = %d"), &XJ_DEVMODE::scanner_dwFeedLabels},
};
constexpr DeviceLine kApplicatorLines[] = {
    {TEXT("\t   Mode           \t = %d"), &XJ_DEVMODE::applicator_dwMode},
    {TEXT("\t   ApplMode      \t = %d"), &XJ_DEVMODE::applicator_dwApplMode},
    {TEXT("\t   DelayAirOn    \t = %d"), &XJ_DEVMODE::applicator_dwDelayAirOn},
    {TEXT("\t   DelayAirOff   \t = %d"), &XJ_DEVMODE::applicator_dwDelayAirOff},
    {TEXT("\t   VacuumControl \t = %d"), &XJ_DEVMODE::applicator_dwVacuumControl},
    {TEXT("\t   Blowtime      \t = %d"), &XJ_DEVMODE::applicator_dwBlowtime},
    {TEXT("\t   WaitPosition  \t = %d"), &XJ_DEVMODE::applicator_dwWaitPosition},
    {TEXT("\t   RollTime      \t = %d"), &XJ_DEVMODE::applicator_dwRollTime},
};
constexpr DeviceLine kRztiLines[] = {
    {TEXT("\t   ServicePtDistance \t = %d"), &XJ_DEVMODE::rzti_dwServicePtDistance},
    {TEXT("\t   Lift              \t = %d"), &XJ_DEVMODE::rzti_dwLift},
    {TEXT("\t   Pressure          \t = %d"), &XJ_DEVMODE::rzti_dwPressure},
    {TEXT("\t   BackSpeed         \t = %d"), &XJ_DEVMODE::rzti_dwBackSpeed},
    {TEXT("\t   Mode              \t = %d"), &XJ_DEVMODE::rzti_dwMode},
    {TEXT("\t   Cycle             \t = %d"), &XJ_DEVMODE::rzti_dwCycle},
    {TEXT("\t   Offset            \t = %d"), &XJ_DEVMODE::rzti_dwOffset},
    {TEXT("\t   RibbonSpeed       \t = %d"), &XJ_DEVMODE::rzti_dwRibbonSpeed},
};
constexpr DeviceLine kRztcLines[] = {
    {TEXT("\t   Mode        \t = %d"), &XJ_DEVMODE::rztc_dwMode},
    {TEXT("\t   Offset      \t = %d"), &XJ_DEVMODE::rztc_dwOffset},
    {TEXT("\t   OffsetUnit  \t = %d"), &XJ_DEVMODE::rztc_dwOffsetUnit},
    {TEXT("\t   Cycle       \t = %d"), &XJ_DEVMODE::rztc_dwCycle},
};
// Checked in this order; the four equipment blocks test dwAusstattung, the two print modules
// dwAusstattungRZT, and a block whose bit is clear writes nothing, not even its heading.
constexpr DeviceBlock kDeviceBlocks[] = {
    {false, P_OPTIONS_DISPENSER, TEXT("\t Dispenser"), kDispenserLines},
    {false, P_OPTIONS_CUTTER, TEXT("\t Cutter"), kCutterLines},
    {false, P_OPTIONS_SCANNER, TEXT("\t Scanner"), kScannerLines},
    {false, P_OPTIONS_APPLICATOR, TEXT("\t Applicator"), kApplicatorLines},
    {true, P_OPTIONS_RZTI, TEXT("\t RZT"), kRztiLines},
    {true, P_OPTIONS_RZTC, TEXT("\t RZTc"), kRztcLines},
};

// dwFlags as a number, then by the names of its set bits.
void WriteFlags(CLogFile& log, DWORD flags) {
  // %#x prefixes 0x to any non-zero value, so flags 0x41 reads "0x41" while 0 reads just "0".
  log.Write(TEXT("\t Flags       \t\t = %#x"), flags);
  // Starts from the same heading as the numeric line, so the names line up below it; with no flag
  // set only the heading is written.
  WCHAR names[kFlagNamesChars] = TEXT("\t Flags       \t\t =");
  for (const FlagName& flag : kFlagNames) {
    if ((flags & flag.bit) != 0) StringCchCatW(names, kFlagNamesChars, flag.name);
  }
  // Passed as an argument rather than as the format, so a percent sign in a name could not be read
  // as a conversion.
  log.Write(TEXT("%s"), names);
}

void WriteLabelFields(CLogFile& log, const XJ_DEVMODE& dm) {
  // 1 and 2 have names of their own; every other value, 0 included, is shown as an adhesive label.
  const LPCWSTR labelType = dm.dwLabelType == 1 ? TEXT("\t LabelType     \t = %u CONTINUOUS_LABEL")
                            : dm.dwLabelType == 2 ? TEXT("\t LabelType     \t = %u DOCUMENT_LABEL")
                                                  : TEXT("\t LabelType     \t = %u ADHESIVE_LABEL");
  log.Write(labelType, dm.dwLabelType);
  log.Write(TEXT("\t Gap           \t = %u"), dm.dwGap);
  log.Write(TEXT("\t Material      \t = %u"), static_cast<DWORD>(dm.dwMaterial));
  log.Write(TEXT("\t dmPaperWidth  \t = %u"), static_cast<LONG>(dm.dmPaperWidth));
  log.Write(TEXT("\t dmPaperLength \t = %u"), static_cast<LONG>(dm.dmPaperLength));
  log.Write(TEXT("\t dmPaperSize   \t = %u"), dm.dmPaperSize);
  const LONG orientation = dm.dmOrientation;
  // Values of 0 or below get no name; 1 writes "= 1 Portrait" and 2 "= 2 Landscape".
  log.Write(
      TEXT("\t dmOrientation \t = %u%s"), orientation,
      orientation > 0 ? NameOf(kOrientationNames, static_cast<DWORD>(orientation)) : TEXT(""));
  // dwAusrichtung 0 appears as "0 Links (Default)", 3 as "3 Nicht senden".
  log.Write(TEXT("\t dwAusrichtung \t = %u%s"), dm.dwAusrichtung,
            NameOf(kAlignmentNames, dm.dwAusrichtung));
  log.Write(TEXT("\t lXOffset     \t = %d"), dm.lXOffset);
  log.Write(TEXT("\t lYOffset     \t = %d"), dm.lYOffset);
  log.Write(TEXT("\t dwContrast   \t = %d"), dm.dwContrast);
  log.Write(TEXT("\t dwSpeed      \t = %d"), dm.dwSpeed);
  log.Write(TEXT("\t lTearOffOffset   \t = %d"), dm.lTearOffOffset);
  log.Write(TEXT("\t wAbtastPosition  \t = %d"), static_cast<DWORD>(dm.wAbtastPosition));
  // The column count and the two widths are written only when PDMFLAG_MULTICOL is set in dwFlags.
  if ((dm.dwFlags & PDMFLAG_MULTICOL) != 0) {
    log.Write(TEXT("\t Mehrbahnen: "));
    log.Write(TEXT("\t Anzahl der Spalten\t\t = %d"), static_cast<LONG>(dm.sMultiColNumber));
    log.Write(TEXT("\t Etikettenbreite\t\t = %d"), dm.dwMultiLabelWidth);
    log.Write(TEXT("\t Spaltbreite\t\t\t = %d"), dm.dwMultiGapWidth);
  }
}

void WritePrintFields(CLogFile& log, const XJ_DEVMODE& dm) {
  log.Write(TEXT("\t wDruckmodus  \t = %u%s"), static_cast<DWORD>(dm.wDruckmodus),
            NameOf(kPrintModeNames, dm.wDruckmodus));
  log.Write(TEXT("\t wGrafikFilter \t = %d"), static_cast<DWORD>(dm.wGrafikFilter));
  log.Write(TEXT("\t wPhotoFilter \t = %d"), static_cast<DWORD>(dm.wPhotoFilter));
  // The ribbon value and the four colour settings under it appear only when the ribbon value is
  // above zero; 0 skips all five lines.
  if (dm.wFarbband > 0) {
    log.Write(TEXT("\t wFarbband    \t = %u%s"), static_cast<DWORD>(dm.wFarbband),
              NameOf(kRibbonNames, dm.wFarbband));
    // The line writes the stored flag inverted: 1 when bKeineFarboptimierung is 0, 0 for any other
    // value.
    log.Write(TEXT("\t Farboptimierung = %u"), dm.bKeineFarboptimierung == 0 ? 1u : 0u);
    log.Write(TEXT("\t Farbtoleranz  \t = %u"), dm.dwColorTolerance);
    log.Write(TEXT("\t Farbsaum      \t = %u"), static_cast<DWORD>(dm.wFarbsaum));
    log.Write(TEXT("\t Farbkorrektur \t = %u"), static_cast<DWORD>(dm.wFarbkanal));
  }
  log.Write(TEXT("\t Gr.verwaltung \t = %u%s"), static_cast<DWORD>(dm.wPrioritaet),
            NameOf(kPriorityNames, dm.wPrioritaet));
  log.Write(TEXT("\t wCodepage \t = %d"), static_cast<DWORD>(dm.wCodepage));
  // A line holding one space closes the print settings before the device section.
  log.Write(TEXT(" "));
}

// The mounted equipment as stored for the printer ("PrinterOptions"), and its settings.
void WriteDevices(CLogFile& log, const XJ_DEVMODE& dm, LPCWSTR printerName, HANDLE hPrinter) {
  // Zero-filled first, so when the stored record cannot be read both masks stay 0 and no equipment
  // block is written; only the trace line tells of it.
  PRINTER_OPTIONS options{};
  if (!ReadStoredRecord(printerName, kPrinterOptions.name, hPrinter, options)) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UNI", "job_log_dumps.cpp",
                              "CLogFile::WritePrivateDevMode() no %s \r\n"),
                kPrinterOptions.name);
  }
  log.Write(TEXT("\t Device"));
  // The device heading and these two values are written whatever equipment is mounted.
  log.Write(TEXT("\t   TearOffOffset  \t = %d"), dm.lTearOffOffset);
  log.Write(TEXT("\t   ScanPosition   \t = %d"), static_cast<DWORD>(dm.wAbtastPosition));
  for (const DeviceBlock& block : kDeviceBlocks) {
    const DWORD mounted = block.printModule ? options.dwAusstattungRZT : options.dwAusstattung;
    if ((mounted & block.bit) == 0) continue;
    log.Write(block.heading);
    // Each value is read through the line's member pointer and printed as %d.
    for (const DeviceLine& line : block.lines) log.Write(line.format, dm.*line.field);
  }
}

// The texts of the driver's record; a missing one shows as the formatter writes null, "(null)".
void WriteDriverTexts(CLogFile& log, const DRIVER_INFO_8W& info) {
  log.Write(TEXT("  Name           \t= %s"), info.pName);
  log.Write(TEXT("  Environment    \t= %s"), info.pEnvironment);
  log.Write(TEXT("  DataFile       \t= %s"), info.pDataFile);
  log.Write(TEXT("  HardwareID     \t= %s"), info.pszHardwareID);
  log.Write(TEXT("  Provider       \t= %s"), info.pszProvider);
}

}  // namespace

void CLogFile::WritePublicDevMode(const DEVMODEW* pDevmode) {
  // Without an open file or a DEVMODE nothing is written, not even the heading.
  if (!IsValid(m_hFile) || pDevmode == nullptr) return;
  const DEVMODEW& dm = *pDevmode;
  WriteHeading(*this, TEXT("\r\nPublic DEVMODE ("), TEXT("used for printing CMDID_END_JOB"));
  // Both names have the same length, so one buffer with room for a null serves both copies.
  static_assert(CCHFORMNAME == CCHDEVICENAME);
  WCHAR text[CCHFORMNAME + 1];
  // The DEVMODE's name may fill all its characters with no null; copying at most CCHDEVICENAME of
  // them into a buffer one longer always leaves the text terminated.
  StringCchCopyNW(text, CCHDEVICENAME + 1, dm.dmDeviceName, CCHDEVICENAME);
  // An empty name (first character null) writes no line at all.
  if (text[0] != 0) Write(TEXT("  DeviceName \t= %s"), text);
  WritePublicFields(*this, dm, kPaperFields);
  StringCchCopyNW(text, CCHFORMNAME + 1, dm.dmFormName, CCHFORMNAME);
  if (text[0] != 0) Write(TEXT("  FormName   \t\t= %s - %s"), text, Validity(dm, DM_FORMNAME));
  WritePublicFields(*this, dm, kPrintFields);
  // Only dmColor 1 reads as monochrome; 2, 0 or any other value is written as colour.
  Write(dm.dmColor == 1 ? TEXT("  Color \t\t\t= MONOCHROME - %s")
                        : TEXT("  Color \t\t\t= COLOR - %s"),
        Validity(dm, DM_COLOR));
  for (const DisplayField& f : kDisplayFields) {
    if (dm.*f.field > 0) Write(f.format, dm.*f.field, Validity(dm, f.bit));
  }
  Write(TEXT("  dmCollate \t\t= %d - %s"), static_cast<INT>(dm.dmCollate),
        Validity(dm, DM_COLLATE));
}

void CLogFile::WritePrivateDevMode(const XJ_DEVMODE* pDevmode, LPCWSTR title, LPCWSTR printerName,
                                   HANDLE hPrinter) {
  if (!IsValid(m_hFile)) return;
  // The heading comes before the check, so a missing or foreign private DEVMODE leaves a heading
  // without fields in the log, with the reason in the trace.
  WriteHeading(*this, TEXT("\r\nPrivate DEVMODE ("), title);
  // The size and signature of dmOEMExtra must both match before any private field is read; a block
  // shorter than kXjDevmodeSize is rejected even with the right signature.
  if (pDevmode == nullptr || pDevmode->dmOEMExtra.dwSize < kXjDevmodeSize ||
      pDevmode->dmOEMExtra.dwSignature != kXjDevmodeSignature) {
    DebugPrintW(
        XJ_TRACE_LINE(
            "ERROR UNI", "job_log_dumps.cpp",
            "CLogFile::WritePrivateDevMode() no private DEVMODE of %u bytes with its signature \r\n"),
        kXjDevmodeSize);
    return;
  }
  // Sections follow in this order: flags, label, print settings, then the mounted equipment, which
  // also reads the printer's stored options.
  WriteFlags(*this, pDevmode->dwFlags);
  WriteLabelFields(*this, *pDevmode);
  WritePrintFields(*this, *pDevmode);
  WriteDevices(*this, *pDevmode, printerName, hPrinter);
}

void CLogFile::WritePrinterInfos(HANDLE hPrinter, LPCWSTR title) {
  if (!IsValid(m_hFile)) return;
  // Level 2 is PRINTER_INFO_2; its text pointers point into the same block, so the block must
  // outlive the writes below and is freed when it goes out of scope.
  const HeapBytes block = ReadPrinterInfo(hPrinter, 2);
  // When the information cannot be read, no heading is written; the reader's trace holds the
  // reason.
  if (block == nullptr) return;
  const auto& info = *reinterpret_cast<const PRINTER_INFO_2W*>(block.get());
  WriteHeading(*this, TEXT("\r\nPrinter Information[PRINTER_INFO_2] ("), title);
  Write(TEXT("  ServerName  \t= %s"), info.pServerName);
  Write(TEXT("  PrinterName \t= %s"), info.pPrinterName);
  Write(TEXT("  PortName    \t= %s"), info.pPortName);
  Write(TEXT("  DriverName  \t= %s"), info.pDriverName);
  Write(TEXT("  Priority    \t= %d"), info.Priority);
  Write(TEXT("  Status      \t= 0x%x"), info.Status);
  Write(TEXT("  Jobs        \t= %d"), info.cJobs);
}

void CLogFile::WriteDriverInfos(HANDLE hPrinter, LPCWSTR title, LPCSTR versionText) {
  if (!IsValid(m_hFile)) return;
  // Level 8 is DRIVER_INFO_8, read for the current environment; as above, its texts live in the
  // block.
  const HeapBytes block = ReadDriverInfo(hPrinter, 8);
  if (block == nullptr) return;
  const auto& info = *reinterpret_cast<const DRIVER_INFO_8W*>(block.get());
  WriteHeading(*this, TEXT("\r\nDriver Information[DRIVER_INFO_8] ("), title);
  WriteDriverTexts(*this, info);
  SYSTEMTIME date{};
  // If the conversion fails the zeroed date stays and the line reads "0.0.0"; day, month and year
  // are written without leading zeros.
  FileTimeToSystemTime(&info.ftDriverDate, &date);
  Write(TEXT("  DriverDate (inf) \t= %d.%d.%d"), date.wDay, date.wMonth, date.wYear);
  Write(TEXT("  InfPath        \t= %s"), info.pszInfPath);
  Write(TEXT("  DriverAttributes \t= 0x%x"), info.dwPrinterDriverAttributes);
  // Zero-filled so a null versionText leaves an empty text; at most 49 characters are copied, so
  // the narrow text always ends with a null.
  char narrow[kPluginVersionChars] = {};
  if (versionText != nullptr)
    StringCchCopyNA(narrow, kPluginVersionChars, versionText, kPluginVersionChars - 1);
  WCHAR version[kPluginVersionChars] = {};
  // Converted in the ANSI code page; -1 converts through the null, and 50 wide characters hold any
  // 49-byte text with its null.
  MultiByteToWideChar(CP_ACP, 0, narrow, -1, version, static_cast<INT>(kPluginVersionChars));
  Write(TEXT("  DriverVersion  \t= %s"), version);
}

void CLogFile::WritePrinterParam(const PRINTER_PARAM* pParam) {
  if (!IsValid(m_hFile) || pParam == nullptr) return;
  // Only the photocell part of the parameters is written, under the fixed title
  // "SendPrinterParam"; a one-space line ends the section.
  WriteHeading(*this, TEXT("\r\nPrinterParameter ("), TEXT("SendPrinterParam"));
  Write(TEXT("\t Printer"));
  Write(TEXT("\t Photocell"));
  Write(TEXT("\t   PhotocellType  \t = %d"), pParam->Photocell.dwPhotocellType);
  Write(TEXT("\t   RibbonControl  \t = %d"), pParam->Photocell.dwRibbonControl);
  Write(TEXT(" "));
}
