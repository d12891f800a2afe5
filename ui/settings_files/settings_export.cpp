// The settings export: gathers a printer's settings, asks before an existing file is replaced,
// writes the printer's and the device sheet's groups (the document groups are in
// settings_export_groups.cpp) into a temporary file beside the target and moves it into place.
#include "ui/settings_files/settings_export.h"

#include <cstring>

#include "settings/library/driver_files.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/library/version_info.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/settings_xml.h"
#include "settings/xml/xml_item_tables.h"
#include "settings/xml/xml_option_readers.h"
#include "ui/resource_ids.h"
#include "ui/settings_files/settings_export_internal.h"

namespace {

using xjset::ExportItem;
using xjset::ExportSources;
using xjset::ExportWriter;

// This declaration and the root tag at depth 0 begin every exported file; the root is closed by
// WriteSettings with kXmlRootName.
constexpr WCHAR kDeclaration[] = TEXT("<?xml version=\"1.0\" standalone=\"yes\"?>");
constexpr WCHAR kRootStart[] =
    TEXT("<XSDKVRConfig xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">");
constexpr WCHAR kOverwriteCaption[] = TEXT("Printer driver settings");
// Appended to the target's name for the file that is written before it replaces the target.
constexpr WCHAR kTemporarySuffix[] = TEXT(".xjtmp");
// The version written when the plug-in's version resource cannot be read.
constexpr WORD kFallbackVersion[] = {2, 0, 1};
// The printer id of the "EkOffice" record: at most 14 characters.
constexpr size_t kPrinterIdChars = 14;

// ---------------------------------------------------------------------------
// Sources

// The stored private DEVMODE in a zero-filled record of full size; false when the printer data
// has no "PrivateDevmode" of more than 4 bytes or no record can be read.
bool ReadStoredDevmode(HANDLE hPrinter, XJ_DEVMODE& devmode) {
  std::memset(&devmode, 0, sizeof devmode);
  DWORD type = 0;
  DWORD needed = 0;
  // With a null buffer the call only reports the stored size in needed; 4 bytes or less counts as
  // no DEVMODE.
  GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kPrivateDevmode.name), &type, nullptr, 0, &needed);
  if (needed <= 4) return false;
  // Only a full copy is accepted; any other result of ReadDevmodeSettings fails the export.
  return ReadDevmodeSettings(hPrinter, &devmode, nullptr) == kDevmodeCopied;
}

// The target path: the given one, or the plug-in's folder under My Documents with the printer's
// "DriverName". False when it is empty or does not fit with the temporary suffix.
bool BuildTargetPath(HANDLE hPrinter, LPCWSTR path, WCHAR (&target)[MAX_PATH],
                     WCHAR (&temporary)[MAX_PATH]) {
  // target is cleared first, so a folder lookup that writes nothing leaves it empty and the check
  // below refuses it.
  target[0] = 0;
  if (path != nullptr) {
    // A given path that does not fit in MAX_PATH fails rather than being cut short.
    if (FAILED(StringCchCopyW(target, MAX_PATH, path))) return false;
  } else {
    GetMyDocDriverDirectoryEx(hPrinter, target, TRUE, FALSE);
  }
  // The temporary name is the target plus ".xjtmp", e.g. "C:\x\a.xml" gives "C:\x\a.xml.xjtmp",
  // and both must fit in MAX_PATH.
  return target[0] != 0 && SUCCEEDED(StringCchCopyW(temporary, MAX_PATH, target)) &&
         SUCCEEDED(StringCchCatW(temporary, MAX_PATH, kTemporarySuffix));
}

// "major.minor.build" of the user-interface plug-in's file in the driver's folder.
void PluginVersionText(HANDLE hPrinter, WCHAR (&text)[32]) {
  WORD version[3] = {kFallbackVersion[0], kFallbackVersion[1], kFallbackVersion[2]};
  WCHAR file[MAX_PATH] = {};
  VS_FIXEDFILEINFO info{};
  // The plug-in's file is looked for as the driver folder, then "\", then kPluginFileName; if any
  // step fails, the fallback 2.0.1 is written.
  if (GetDriverPath(hPrinter, file, FALSE, FALSE, TRUE, FALSE) &&
      SUCCEEDED(StringCchCatW(file, MAX_PATH, TEXT("\\"))) &&
      SUCCEEDED(StringCchCatW(file, MAX_PATH, kPluginFileName)) && GetVersionInfo(file, &info)) {
    // The high and low words of dwFileVersionMS are major and minor, and the high word of
    // dwFileVersionLS is the build; e.g. 0x00030002 and 0x00070000 give "3.2.7", with the fourth
    // part dropped.
    version[0] = HIWORD(info.dwFileVersionMS);
    version[1] = LOWORD(info.dwFileVersionMS);
    version[2] = HIWORD(info.dwFileVersionLS);
  }
  // Three WORDs print at most 17 characters ("65535.65535.65535"), so 32 always suffices.
  static_cast<void>(
      StringCchPrintfW(text, 32, TEXT("%u.%u.%u"), version[0], version[1], version[2]));
}

// ---------------------------------------------------------------------------
// Printer

void WritePrinterGroup(ExportWriter& out, const ExportSources& sources) {
  WCHAR version[32];
  PluginVersionText(sources.hPrinter, version);
  WCHAR line[xjset::kExportLineChars];
  static_cast<void>(
      StringCchPrintfW(line, xjset::kExportLineChars, TEXT("<Version>%s</Version>"), version));
  // The Printer element was opened by WriteSettings at depth 1; its children are at depths 2 and
  // 3, and CloseGroup below ends it.
  out.Line(2, line);

  static constexpr ExportItem kFixedItems[] = {
      XJ_EXPORT_NUMBER(FIXED_PRINTER_DATA, dwHeadWidthByte, "HeadWidthByte"),
      XJ_EXPORT_NUMBER(FIXED_PRINTER_DATA, wMasterUnit, "MasterUnit"),
      XJ_EXPORT_NUMBER(FIXED_PRINTER_DATA, lMaxSizeX, "MaxSizeX"),
      XJ_EXPORT_NUMBER(FIXED_PRINTER_DATA, lMaxSizeY, "MaxSizeY"),
      XJ_EXPORT_NUMBER(FIXED_PRINTER_DATA, bQuality, "Quality"),
  };
  out.Items(3, kFixedItems, &sources.devmode.FixedData);

  ETIKORA_PARAM etikora;
  // The printer id is written only when the stored "EkOffice" record can be read, and at most 14
  // of its characters.
  if (ReadStoredRecord(sources.printerName, kEkOffice.name, sources.hPrinter, etikora)) {
    out.Text(3, TEXT("PrinterID"), etikora.szPrinterID, kPrinterIdChars);
  }
  for (const StoredValue* value :
       {&kShowHelpButton, &kDisableNothing, &kDisableAll, &kDisableServer}) {
    // Each registry value is written as a signed number, so a DWORD above 0x7fffffff appears
    // negative.
    out.Number(3, value->name, static_cast<LONG>(GetRegistryData(sources.hPrinter, value->name)));
  }
  // ForceColor is exported only for printers whose document features include color printing.
  if ((sources.docFeatures & DOC_FEATURE_COLORPRINT) != 0)
    out.Unsigned(3, TEXT("ForceColor"), sources.devmode.wForceColor);
  out.CloseGroup(TEXT("Printer"));
}

// ---------------------------------------------------------------------------
// Features

void WriteFeatures(ExportWriter& out, const SUPP_FEATURES& features) {
  out.OpenGroup(TEXT("<!--  Geraeteeigenschaften, soweit vorhanden  -->"), TEXT("Features"));
  for (const XmlFeatureBlock& block : kXmlFeatureBlocks) {
    const DWORD word = features.dwFeature[block.word];
    // A feature word of 0 writes no element at all for that block.
    if (word == 0) continue;
    WCHAR line[xjset::kExportLineChars];
    // The block's word is also written in hex after the tag, e.g. 5 as "0x00000005", so each flag
    // below can be checked against it.
    static_cast<void>(StringCchPrintfW(line, xjset::kExportLineChars,
                                       TEXT("%s\t\t\t<!-- 0x%08lx -->"), block.tag, word));
    out.Line(2, line);
    for (const XmlFeatureItem& item : block.items) {
      // Only items marked as written appear, each as a flag that is set when its bit is in the
      // word.
      if (item.written) out.Flag(3, item.item, (word & item.bit) != 0);
    }
    out.Close(2, block.tag);
  }
  out.CloseGroup(TEXT("Features"), false);
}

// ---------------------------------------------------------------------------
// Device options

// The option records' fields follow the DEVMODE's device blocks in order, so an option item's
// field lies at the block's start plus the item's offset in its record.
static_assert(offsetof(XJ_DEVMODE, dispenser_dwOffset) - offsetof(XJ_DEVMODE, dispenser_dwMode) ==
              offsetof(DISPENSER_PARAM, dwOffset));
static_assert(offsetof(XJ_DEVMODE, cutter_dwControl) - offsetof(XJ_DEVMODE, cutter_dwMode) ==
              offsetof(CUTTER_PARAM, dwControl));
static_assert(offsetof(XJ_DEVMODE, scanner_dwSVNr) - offsetof(XJ_DEVMODE, scanner_dwMode) ==
              offsetof(SCANNER_PARAM, dwSVNr));
static_assert(offsetof(XJ_DEVMODE, applicator_dwVacuumDelay) -
                  offsetof(XJ_DEVMODE, applicator_dwMode) ==
              offsetof(APPLICATOR_PARAM, dwVacuumDelay));
// The RZTI block starts at rzti_dwServicePtDistance, not at its mode field, so its offsets are
// measured from there.
static_assert(offsetof(XJ_DEVMODE, rzti_dwMode) - offsetof(XJ_DEVMODE, rzti_dwServicePtDistance) ==
              offsetof(RZTI_PARAM, dwMode));
static_assert(offsetof(XJ_DEVMODE, rzti_dwPrintposition) -
                  offsetof(XJ_DEVMODE, rzti_dwServicePtDistance) ==
              offsetof(RZTI_PARAM, dwPrintposition));
static_assert(offsetof(XJ_DEVMODE, rztc_dwCycle) - offsetof(XJ_DEVMODE, rztc_dwMode) ==
              offsetof(RZTC_PARAM, dwCycle));

struct OptionBlock {
  DWORD mask;  // bits of the device-option mask that select the block
  // The block's element name and item table, whose offsets are relative to the start of the option
  // record.
  const XmlLimitBlock& block;
  size_t devmodeOffset;  // where the block's record starts in the DEVMODE
};

// In file order.
const OptionBlock kOptionBlocks[] = {
    {DEVOPTFLAG_DISPENSER, kXmlDispenserBlock, offsetof(XJ_DEVMODE, dispenser_dwMode)},
    {DEVOPTFLAG_CUTTER, kXmlCutterBlock, offsetof(XJ_DEVMODE, cutter_dwMode)},
    {DEVOPTFLAG_SCANNER, kXmlScannerBlock, offsetof(XJ_DEVMODE, scanner_dwMode)},
    {DEVOPTFLAG_APPLICATOR, kXmlApplicatorBlock, offsetof(XJ_DEVMODE, applicator_dwMode)},
    {DEVOPTFLAG_RZTI | DEVOPTFLAG_TESSIVO, kXmlRztiBlock,
     offsetof(XJ_DEVMODE, rzti_dwServicePtDistance)},
    {DEVOPTFLAG_RZTC, kXmlRztcBlock, offsetof(XJ_DEVMODE, rztc_dwMode)},
};

void WriteOptionBlock(ExportWriter& out, const OptionBlock& option, const XJ_DEVMODE& devmode) {
  out.Open(2, option.block.name);
  // An item's field lies at the DEVMODE's address plus the block's offset plus the item's offset
  // within its record; the static_asserts above hold that equal to the named DEVMODE fields.
  const BYTE* start = reinterpret_cast<const BYTE*>(&devmode) + option.devmodeOffset;
  for (const XmlLimitItem& item : option.block.items) {
    // A group switch ORed into the option record ("Enable") has no field in the DEVMODE.
    if (item.field == XmlField::OrLong) continue;
    out.ReaderItem(3, item.item, item.field, start + item.offset);
  }
  out.Close(2, option.block.name);
}

void WriteDeviceOptions(ExportWriter& out, const ExportSources& sources) {
  // Blocks are chosen by the device-option mask; the RZTI block is written when either the RZTI or
  // the Tessivo bit is set.
  const DWORD mask = sources.deviceOptions.dwOptions;
  const PRINTER_OPTIONS& options = sources.deviceOptions.Options;
  out.OpenGroup(TEXT("<!-- Dialog: Geraeteausstattung -->"), TEXT("DeviceOptions"));
  for (const OptionBlock& option : kOptionBlocks) {
    if ((mask & option.mask) != 0) WriteOptionBlock(out, option, sources.devmode);
  }
  // Tessivo's type comes from the option record, not the DEVMODE, and is written after all the
  // blocks.
  if ((mask & DEVOPTFLAG_TESSIVO) != 0) {
    out.Open(2, TEXT("Tessivo"));
    out.Unsigned(3, TEXT("Type"), options.dwTessivoType);
    out.Close(2, TEXT("Tessivo"));
  }
  if ((mask & DEVOPTFLAG_VARIANT) != 0) out.Unsigned(2, TEXT("Variant"), options.wVariant);
  out.CloseGroup(TEXT("DeviceOptions"));

  // MountedOptions is written whatever the mask holds, from the same option record.
  out.OpenGroup(nullptr, TEXT("MountedOptions"));
  out.Open(2, TEXT("Device"));
  out.ReaderItems(3, kXmlMountedItems, &options);
  out.Close(2, TEXT("Device"));
  out.CloseGroup(TEXT("MountedOptions"));
}

// ---------------------------------------------------------------------------
// Device settings and data transmission (from the printer sheet's records)

void WriteDeviceSettings(ExportWriter& out, const ExportSources& sources) {
  // Called only when printerParam is not null; WriteSettings checks that before the call.
  const PRINTER_PARAM& param = *sources.printerParam;
  const XJ_DEVMODE& devmode = sources.devmode;
  out.OpenGroup(TEXT("<!-- Dialog: Geraeteeinstellungen -->"), TEXT("DeviceSettings"));
  out.Open(2, TEXT("Print"));
  out.Number(3, TEXT("TearOffOffset"), devmode.lTearOffOffset);
  out.Unsigned(3, TEXT("LabelChange"), devmode.wLabelChange);
  out.Close(2, TEXT("Print"));

  const PHOTOCELL_PARAM& photocell = param.Photocell;
  out.Open(2, TEXT("Photocell"));
  // The photocell values are stored as DWORD and written as signed numbers, like the registry
  // values.
  out.Number(3, TEXT("PhotocellType"), static_cast<LONG>(photocell.dwPhotocellType));
  out.Number(3, TEXT("RibbonControl"), static_cast<LONG>(photocell.dwRibbonControl));
  // The scan position comes from the DEVMODE, while the other photocell values come from the
  // printer sheet's record.
  out.Unsigned(3, TEXT("ScanPosition"), devmode.wAbtastPosition);
  out.Unsigned(3, TEXT("RibbonSave"), photocell.wRibbonSave);
  out.Number(3, TEXT("Enable"), static_cast<LONG>(photocell.dwDlgEnable));
  out.Close(2, TEXT("Photocell"));

  // The Shiftopt block is written only when the printer reports the shift-optimisation feature.
  if (sources.features.dwFeature[FEATURE_SHIFTOPTIM] != 0) {
    static constexpr ExportItem kShiftItems[] = {
        XJ_EXPORT_NUMBER(SHIFT_OPTIM_PARAM, lRCorrection, "RCorrection"),
        XJ_EXPORT_NUMBER(SHIFT_OPTIM_PARAM, lXShift, "XShift"),
        XJ_EXPORT_NUMBER(SHIFT_OPTIM_PARAM, lYShift, "YShift"),
        XJ_EXPORT_NUMBER(SHIFT_OPTIM_PARAM, lLanes, "Lanes"),
        XJ_EXPORT_NUMBER(SHIFT_OPTIM_PARAM, lRShift, "RShift"),
        XJ_EXPORT_NUMBER(SHIFT_OPTIM_PARAM, dwDlgEnable, "Enable"),
    };
    out.Block(TEXT("Shiftopt"), kShiftItems, &param.ShiftOptim);
  }
  out.CloseGroup(TEXT("DeviceSettings"));
}

// Each table lists a record's fields in file order, under element names that can differ from the
// field names, e.g. dwSendParam as TransmitParameter.
constexpr ExportItem kBackupItems[] = {
    XJ_EXPORT_NUMBER(PRN_INTERFACE, bEnableBackup, "EnableBackup"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwEnableCSV, "EnableCSV"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwBackupFormat, "BackupFormat"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwBackupPathCombine, "BackupPathCombine"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwBackupCSVKopf, "BackupCSVKopf"),
    XJ_EXPORT_TEXT(PRN_INTERFACE, szBackupFilePath, "BackupFilePath"),
};
constexpr ExportItem kFilesItems[] = {
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwPrnFileComment, "PrnFileComment"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, bLogFileEnable, "LogFileEnable"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwLogFileTimeStamp, "LogFileTimeStamp"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwLogFilesCount, "LogFilesCount"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwDebugFile, "DebugFile"),
    XJ_EXPORT_TEXT(PRN_INTERFACE, szLogFilePath, "LogFilePath"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, wPreviewFile, "PreviewFile"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, wPreviewWidth, "PreviewWidth"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, wPreviewHeight, "PreviewHeight"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, wPreviewRatio, "PreviewRatio"),
};
constexpr ExportItem kParameterItems[] = {
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwSendParam, "TransmitParameter"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwPrePostFix, "PrefixSuffix"),
    XJ_EXPORT_TEXT(PRN_INTERFACE, szPreSufFilePath, "PreSufFilePath"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwExternalFile, "UseExternalFile"),
    XJ_EXPORT_TEXT(PRN_INTERFACE, szExternalFilePath, "ExternalFilePath"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwSendJobName, "SendJobName"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, bSendPrintStart, "SendPrintStart"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwSprachModus, "LanguageMode"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwSprache, "Language"),
    XJ_EXPORT_NUMBER(PRN_INTERFACE, dwDlgEnable, "Enable"),
};

void WriteDataTransmission(ExportWriter& out, const PRN_INTERFACE& record) {
  // The order of the blocks (Backup, Protocol, Files, Parameter) is the order in which they appear
  // in the file.
  out.OpenGroup(TEXT("<!-- Dialog: Datenuebertragung -->"), TEXT("DataTransmission"));
  out.Block(TEXT("Backup"), kBackupItems, &record);
  out.Open(2, TEXT("Protocol"));
  out.ReaderItems(3, kXmlProtocolItems, &record);
  out.Close(2, TEXT("Protocol"));
  out.Block(TEXT("Files"), kFilesItems, &record);
  out.Block(TEXT("Parameter"), kParameterItems, &record);
  out.CloseGroup(TEXT("DataTransmission"));
}

// ---------------------------------------------------------------------------
// The file

void WriteSettings(ExportWriter& out, const ExportSources& sources, LPCWSTR model) {
  out.Line(0, kDeclaration);
  out.Line(0, kRootStart);
  out.Open(1, TEXT("Printer"));
  // DeviceName is written only when the printer data's "Model" could be read.
  if (model != nullptr) out.Text(2, TEXT("DeviceName"), model, kXmlValueChars);
  WritePrinterGroup(out, sources);
  WriteFeatures(out, sources.features);
  WriteDeviceOptions(out, sources);
  // The device settings and data transmission groups need the printer sheet's records and are left
  // out without them.
  if (sources.printerParam != nullptr) {
    WriteDeviceSettings(out, sources);
    WriteDataTransmission(out, sources.printerParam->Interface);
  }
  // The document groups come last, after every printer and device group.
  xjset::WriteDocumentGroups(out, sources);
  out.Empty();
  WCHAR rootEnd[32];
  // The closing tag is built from kXmlRootName, not from the opening tag in kRootStart.
  static_cast<void>(StringCchPrintfW(rootEnd, 32, TEXT("</%s>"), kXmlRootName));
  out.Line(0, rootEnd);
}

// The printer data's "Model" into model (kXmlValueChars characters); false when it cannot be read.
bool ReadModel(HANDLE hPrinter, WCHAR (&model)[kXmlValueChars]) {
  // The buffer is zeroed and read one WCHAR short of its size, so its last character stays null
  // even when the stored text has no terminator.
  std::memset(model, 0, sizeof model);
  DWORD type = 0;
  DWORD needed = 0;
  const DWORD error =
      GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kModel.name), &type,
                      reinterpret_cast<LPBYTE>(model), sizeof model - sizeof(WCHAR), &needed);
  // Only string data counts; data too large for the buffer makes the call fail, so no model is
  // written.
  return error == ERROR_SUCCESS && type == REG_SZ;
}

void TraceOpenFailed(LPCWSTR file) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp",
                            "SaveSettingsXML() Open failed on input file: %s \r\n"),
              file);
}

// Writes the whole file at temporary and moves it over target; on any failure the temporary file
// is deleted and target stays as it was, and a refused text value is kept in refusal.
bool WriteFileInPlace(const ExportSources& sources, LPCWSTR temporary, LPCWSTR target,
                      SettingsExportRefusal& refusal) {
  // With no sharing and CREATE_ALWAYS, a temporary file left by an earlier run is emptied and
  // rewritten.
  HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    TraceOpenFailed(temporary);
    return false;
  }
  WCHAR model[kXmlValueChars];
  const bool hasModel = ReadModel(sources.hPrinter, model);
  ExportWriter out(file);
  WriteSettings(out, sources, hasModel ? model : nullptr);
  // The refused value is handed back even when writing fails, so the caller can report it.
  refusal = out.refusal();
  bool written = out.ok();
  // A close that fails counts as a failed write, and the target is then not replaced.
  if (!CloseHandle(file)) written = false;
  // The target is replaced only after the temporary file has been written and closed.
  if (written && !MoveFileExW(temporary, target, MOVEFILE_REPLACE_EXISTING)) {
    DebugPrintW(
        XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp", "SaveSettingsXML() MoveFileEx %s ERROR: %lu \r\n"),
        target, GetLastError());
    written = false;
  }
  // On any failure the temporary file is removed and the target is left untouched.
  if (!written) DeleteFileW(temporary);
  return written;
}

// Whether a folder, a pipe or a device stands at the target: the export's file would take a pipe's
// or a device's place (run as root, a device node of the whole machine's), and cannot take a
// folder's.
bool TargetIsNoFile(LPCWSTR target) {
  const DWORD attributes = GetFileAttributesW(target);
  // A path that does not exist is not refused, so the export creates the file.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0;
}

// Asks whether the existing target may be replaced; true to go on.
bool MayOverwrite(HWND owner, HMODULE module, LPCWSTR target) {
  // No question is asked when no file stands at the target.
  if (!PathFileExistsW(target)) return true;
  WCHAR question[MAX_PATH];
  static_cast<void>(
      StringCchCopyW(question, MAX_PATH, GetResourceString(module, IDS_SETTINGS_FILE_EXISTS)));
  // Any answer but Yes declines, and the export then ends without writing.
  return MessageBoxW(owner, question, kOverwriteCaption, MB_ICONWARNING | MB_YESNO) == IDYES;
}

INT Fail(LPCWSTR reason) {
  DebugPrintW(XJ_TRACE_LINE("ERROR UI", "xmlUI.cpp", "SaveSettingsXML() %s \r\n"), reason);
  // Every failure path ends here: it traces the reason, calls CloseXML, and returns
  // kSettingsExportFailed.
  CloseXML();
  return kSettingsExportFailed;
}

}  // namespace

INT SaveSettingsXML(HWND owner, PDEVICE_OPTIONS_UI deviceOptions, DWORD flag, LPCWSTR path,
                    DWORD reserved) {
  // Both arguments are ignored.
  static_cast<void>(flag);
  static_cast<void>(reserved);
  SettingsExportRefusal refusal;
  // The refused value is dropped here; callers of SaveSettingsXML only get the result code.
  return ExportSettingsFile(owner, deviceOptions, path, refusal);
}

INT ExportSettingsFile(HWND owner, PDEVICE_OPTIONS_UI deviceOptions, LPCWSTR path,
                       SettingsExportRefusal& refusal) {
  // refusal is reset, so values from an earlier call never remain in it.
  refusal = {};
  if (deviceOptions == nullptr || deviceOptions->pOEMCUIPParam == nullptr ||
      deviceOptions->pOEMCUIPParam->hPrinter == nullptr) {
    return Fail(TEXT("kein Drucker"));
  }
  const OEMCUIPPARAM& param = *deviceOptions->pOEMCUIPParam;
  HANDLE hPrinter = param.hPrinter;
  // pOEMUserData may be null; then the printer sheet's groups are left out of the file.
  const auto* printerUi = static_cast<const PRINTER_UI*>(param.pOEMUserData);

  // The stored DEVMODE decides first: without it there is nothing to export.
  auto devmode = xjset::AllocZeroed<XJ_DEVMODE>(sizeof(XJ_DEVMODE));
  if (devmode == nullptr) return Fail(TEXT("kein Speicher"));
  // The DEVMODE is checked before the path, so no overwrite question is asked when there is
  // nothing to export.
  if (!ReadStoredDevmode(hPrinter, *devmode)) return Fail(TEXT("kein PrivateDevmode"));

  WCHAR target[MAX_PATH];
  WCHAR temporary[MAX_PATH];
  if (!BuildTargetPath(hPrinter, path, target, temporary)) return Fail(TEXT("Pfad zu lang"));
  // A folder or device at the target is refused before the user is asked anything, and refusal
  // records why.
  if (TargetIsNoFile(target)) {
    TraceOpenFailed(target);
    refusal.targetNotAFile = true;
    return Fail(TEXT("keine Datei"));
  }
  // Declining is not a failure: it returns without a trace and without calling CloseXML.
  if (!MayOverwrite(owner, static_cast<HMODULE>(param.hModule), target))
    return kSettingsExportDeclined;

  const ExportSources sources{
      .hPrinter = hPrinter,
      .printerName = param.pPrinterName,
      .docFeatures = GetDocFeaturesIntern(hPrinter, nullptr),
      .devmode = *devmode,
      .features = deviceOptions->SuppFeatures,
      .deviceOptions = deviceOptions->AusstattungParam,
      .printerParam = printerUi != nullptr ? &printerUi->PrinterParam : nullptr,
  };
  // A failed write leaves the target as it was, and refusal may hold a refused text value.
  if (!WriteFileInPlace(sources, temporary, target, refusal))
    return Fail(TEXT("Datei nicht geschrieben"));
  // CloseXML is called on success as well as in Fail.
  CloseXML();
  return kSettingsExportWritten;
}
