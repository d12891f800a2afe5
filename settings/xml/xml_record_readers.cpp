// The record builders of the settings XML, each a table of items over one record.
#include "settings/xml/xml_record_readers.h"

#include <cstring>
#include <span>

#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"
#include "settings/stored/spooler_queries.h"
#include "settings/xml/xml_item_tables.h"

namespace {

constexpr WCHAR kDeviceSettings[] = TEXT("DeviceSettings");
constexpr WCHAR kDataTransmission[] = TEXT("DataTransmission");

// ---------------------------------------------------------------------------
// Photocell and shift optimisation

#define XJ_LIMIT(record, field, item, s, mn, mx)                             \
  {                                                                          \
    TEXT(item), offsetof(record, field), XmlField::Long, true, { s, mn, mx } \
  }

// Each row is the item name, the field's offset in the record, the long kind and its three values
// for the standard, minimum and maximum limit types. "Enable" is ORed into the switch word instead
// of stored: only the standard limit type brings the kDlgEnableSecondGroup bits when it is
// missing, while the minimum and maximum give 0.
constexpr XmlLimitItem kShiftOptimItems[] = {
    XJ_LIMIT(SHIFT_OPTIM_PARAM, lRCorrection, "RCorrection", -1, -200, 9999),
    XJ_LIMIT(SHIFT_OPTIM_PARAM, lXShift, "XShift", 0, -1280, 1280),
    XJ_LIMIT(SHIFT_OPTIM_PARAM, lYShift, "YShift", 0, -5000, 5000),
    XJ_LIMIT(SHIFT_OPTIM_PARAM, lLanes, "Lanes", 1, 1, 100),
    XJ_LIMIT(SHIFT_OPTIM_PARAM, lRShift, "RShift", 0, -100, 500),
    {TEXT("Enable"),
     offsetof(SHIFT_OPTIM_PARAM, dwDlgEnable),
     XmlField::OrLong,
     true,
     {static_cast<LONG>(kDlgEnableSecondGroup), 0, 0}},
};

// "PhotocellType" has 0 as all three values, so its limits pin it to 0; "RibbonControl" defaults
// to 1 in the range 0 to 2. "Enable" gives the kDlgEnableFirstGroup bits only for a missing item
// under the standard limit type.
constexpr XmlLimitItem kPhotocellItems[] = {
    XJ_LIMIT(PHOTOCELL_PARAM, dwPhotocellType, "PhotocellType", 0, 0, 0),
    XJ_LIMIT(PHOTOCELL_PARAM, dwRibbonControl, "RibbonControl", 1, 0, 2),
    {TEXT("RibbonSave"), offsetof(PHOTOCELL_PARAM, wRibbonSave), XmlField::Word, true, {0, 0, 0}},
    {TEXT("Enable"),
     offsetof(PHOTOCELL_PARAM, dwDlgEnable),
     XmlField::OrLong,
     true,
     {static_cast<LONG>(kDlgEnableFirstGroup), 0, 0}},
};

#undef XJ_LIMIT

// The first string names the reader in traces; the block is looked up under "DeviceSettings" with
// the tag "Shiftopt".
constexpr XmlLimitBlock kShiftOptimBlock{TEXT("GetShiftOptimParamFromXML"), kDeviceSettings,
                                         TEXT("Shiftopt"), true, kShiftOptimItems};
constexpr XmlLimitBlock kPhotocellBlock{TEXT("GetPhotocellParamFromXML"), kDeviceSettings,
                                        TEXT("Photocell"), true, kPhotocellItems};

// ---------------------------------------------------------------------------
// Data transmission

#define XJ_ITEM(field, item, standard) \
  { TEXT(item), XmlField::Long, offsetof(PRN_INTERFACE, field), true, standard }
// XmlNumberItem puts the kind before the offset, the other way round from XmlLimitItem, and holds
// one standard value instead of three.
#define XJ_WORD(field, item, standard) \
  { TEXT(item), XmlField::Word, offsetof(PRN_INTERFACE, field), true, standard }

constexpr XmlNumberItem kBackupItems[] = {
    XJ_ITEM(dwEnableCSV, "EnableCSV", 0),
    XJ_ITEM(dwBackupFormat, "BackupFormat", 0),
    XJ_ITEM(dwBackupPathCombine, "BackupPathCombine", 0),
    XJ_ITEM(dwBackupCSVKopf, "BackupCSVKopf", 0),
};

// "Compression" and "ExtendedProtocol" default to 1 and "DataMemory" to 4. "Enable" ORs the
// first-group bits into dwDlgEnable, which the "<Parameter>" table shares.
constexpr XmlNumberItem kProtocolItems[] = {
    XJ_ITEM(bCompression, "Compression", 1),
    XJ_ITEM(bExtendedProtocol, "ExtendedProtocol", 1),
    XJ_ITEM(dwClearPrintMemory, "ClearPrintMemory", 0),
    XJ_ITEM(dwSohEtb, "SohEtb", 0),
    XJ_ITEM(dwOwnSoh, "OwnSoh", 0),
    XJ_ITEM(dwOwnEtb, "OwnEtb", 0),
    XJ_ITEM(dwEtbSohAutomatik, "EtbSohAutomatik", 0),
    XJ_ITEM(dwDataMemory, "DataMemory", 4),
    XJ_ITEM(dwQueueJob, "QueueJob", 0),
    XJ_ITEM(dwMultiPage, "MultiPage", 0),
    XJ_ITEM(dwPrinterTime, "PrinterTime", 0),
    {TEXT("Enable"), XmlField::OrLong, offsetof(PRN_INTERFACE, dwDlgEnable), true,
     static_cast<LONG>(kDlgEnableFirstGroup)},
};

// The preview size defaults to 500 by 400 and the log file count to 50; the four preview items
// fill WORD fields.
constexpr XmlNumberItem kFilesItems[] = {
    XJ_ITEM(dwPrnFileComment, "PrnFileComment", 0),
    XJ_ITEM(bLogFileEnable, "LogFileEnable", 0),
    XJ_ITEM(dwLogFileTimeStamp, "LogFileTimeStamp", 1),
    XJ_ITEM(dwLogFilesCount, "LogFilesCount", 50),
    XJ_ITEM(dwDebugFile, "DebugFile", 0),
    XJ_WORD(wPreviewFile, "PreviewFile", 0),
    XJ_WORD(wPreviewWidth, "PreviewWidth", 500),
    XJ_WORD(wPreviewHeight, "PreviewHeight", 400),
    XJ_WORD(wPreviewRatio, "PreviewRatio", 0),
};

// This "Enable" ORs the second-group bits into the same dwDlgEnable as "<Protocol>", so after both
// reads the word holds the bits of both groups.
constexpr XmlNumberItem kParameterItems[] = {
    XJ_ITEM(dwSendParam, "TransmitParameter", 0),
    XJ_ITEM(dwPrePostFix, "PrefixSuffix", 0),
    XJ_ITEM(dwExternalFile, "UseExternalFile", 0),
    XJ_ITEM(dwSendJobName, "SendJobName", 0),
    XJ_ITEM(bSendPrintStart, "SendPrintStart", 0),
    XJ_ITEM(dwSprachModus, "LanguageMode", 0),
    {TEXT("Enable"), XmlField::OrLong, offsetof(PRN_INTERFACE, dwDlgEnable), true,
     static_cast<LONG>(kDlgEnableSecondGroup)},
};

#undef XJ_ITEM
#undef XJ_WORD

// A path item into its field of 260 characters when the path exists on this machine; a wrong path
// is traced; the field stays empty then, and when the item is missing.
void ReadPathItem(XmlItemSource& source, LPCWSTR block, LPCWSTR item,
                  WCHAR (&field)[kXmlValueChars]) {
  // The read stops at kXmlValueChars - 1 characters, so the zero-filled buffer keeps its
  // terminator.
  WCHAR path[kXmlValueChars] = {};
  // Clearing the first character first makes a missing item and a wrong path both leave an empty
  // string.
  field[0] = 0;
  if (!ReadXmlText(source, kDataTransmission, block, item, path, kXmlValueChars - 1)) return;
  // The message names the data-transmission reader because that is the only caller of this helper.
  if (!PathFileExistsW(path)) {
    DebugPrintW(TEXT("%sGetDataTransmissionParamFromXML_new() falscher %s: %s \r\n"),
                source.profile().errorPrefix, item, path);
    return;
  }
  // Because field is a reference to an array, sizeof gives the whole buffer, and the copy carries
  // the zeros after the path as well.
  std::memcpy(field, path, sizeof(field));
}

// ---------------------------------------------------------------------------
// Mounted equipment

#define XJ_OPTION(field, item, kind) \
  { TEXT(item), XmlField::kind, offsetof(PRINTER_OPTIONS, field), true, 0 }

// Every standard value is 0. Only "OptionEnable", ORed into dwDlgEnable, has false in its fourth
// member.
constexpr XmlNumberItem kDeviceItems[] = {
    XJ_OPTION(dwAusstattung, "Option", Long),
    XJ_OPTION(dwAusstattungRZT, "OptionRZT", Long),
    XJ_OPTION(wDispenser, "OptionDispenser", Word),
    XJ_OPTION(wCutter, "OptionCutter", Word),
    XJ_OPTION(wScanner, "OptionScanner", Word),
    XJ_OPTION(wApplicator, "OptionApplicator", Word),
    XJ_OPTION(dwTessivoType, "OptionTessivo", Word),
    XJ_OPTION(wVariant, "OptionVariant", Word),
    XJ_OPTION(wPartnerMode, "OptionFW", Word),
    {TEXT("OptionEnable"), XmlField::OrLong, offsetof(PRINTER_OPTIONS, dwDlgEnable), false, 0},
};

#undef XJ_OPTION

// ---------------------------------------------------------------------------
// Feature words

using FeatureItem = XmlFeatureItem;
using FeatureBlock = XmlFeatureBlock;

// The third member is setWhenMissing. Only "Extended_Codepage" has it true, and that row carries a
// fourth member, false.
constexpr FeatureItem kInterfaceFeatures[] = {
    {TEXT("Compression"), INTERFACEFLAG_COMPRESSION, false},
    {TEXT("Extended_Prot"), INTERFACEFLAG_EXTENDED_PROT, false},
    {TEXT("Queue_Job"), INTERFACEFLAG_QUEUE_JOB, false},
    {TEXT("Jobname"), INTERFACEFLAG_JOBNAME, false},
    {TEXT("Codepage"), INTERFACEFLAG_CODEPAGE, false},
    {TEXT("Clear_Print_Mem"), INTERFACEFLAG_CLEAR_PRINT_MEM, false},
    {TEXT("ContLabel"), INTERFACEFLAG_CONTLABEL, false},
    {TEXT("Userdef_SOHETB"), INTERFACEFLAG_USERDEF_SOHETB, false},
    {TEXT("Extended_Codepage"), INTERFACEFLAG_EXTENDED_CODEPAGE, true, false},
    {TEXT("FW_Jobname"), INTERFACEFLAG_FW_JOBNAME, false},
};
constexpr FeatureItem kPrintFeatures[] = {
    {TEXT("Y_Offset"), PRINTFLAG_Y_OFFSET, false},
    {TEXT("X_Offset"), PRINTFLAG_X_OFFSET, false},
    {TEXT("Tearoff_Offset"), PRINTFLAG_TEAROFF_OFFSET, false},
    {TEXT("Contrast"), PRINTFLAG_CONTRAST, false},
    {TEXT("Speed"), PRINTFLAG_SPEED, false},
    {TEXT("Speed_10_Step"), PRINTFLAG_SPEED_STEPS10, false},
    {TEXT("Labelchange"), PRINTFLAG_LABELCHANGE, false},
};
constexpr FeatureItem kPhotocellFeatures[] = {
    {TEXT("Type"), PHOTOCELLFLAG_TYPE, false},
    {TEXT("Ribbon_Control"), PHOTOCELLFLAG_RIBBON_CONTROL, false},
    {TEXT("Sensibility"), PHOTOCELLFLAG_SENSIBILITY, false},
    {TEXT("Scanposition"), PHOTOCELLFLAG_SCANPOSITION, false},
    {TEXT("Ribbon_Cont_2"), PHOTOCELLFLAG_RIBBON_CONT_2, false},
    {TEXT("Normal_2"), PHOTOCELLFLAG_NORMAL_2, false},
    {TEXT("Ultrasonic"), PHOTOCELLFLAG_ULTRASONIC, false},
    {TEXT("Reflexion"), PHOTOCELLFLAG_REFLEXION, false},
};
constexpr FeatureItem kDispenserFeatures[] = {
    {TEXT("On"), DISPENSERFLAG_ON, false},
    {TEXT("IO_Static"), DISPENSERFLAG_IO_STATIC, false},
    {TEXT("IO_Dynamic"), DISPENSERFLAG_IO_DYNAMIC, false},
    {TEXT("Photocell"), DISPENSERFLAG_PHOTOCELL, false},
    {TEXT("Continous"), DISPENSERFLAG_CONTINOUS, false},
    {TEXT("Separate_Offset"), DISPENSERFLAG_SEPARATE_OFFSET, false},
    {TEXT("No_Offset"), DISPENSERFLAG_NO_OFFSET, false},
    {TEXT("No_Level"), DISPENSERFLAG_NO_LEVEL, false},
};
constexpr FeatureItem kCutterFeatures[] = {
    {TEXT("Mode"), CUTTERFLAG_MODE, false},
    {TEXT("Double_Cut"), CUTTERFLAG_DOUBLE_CUT, false},
    {TEXT("Cut_Width"), CUTTERFLAG_CUT_WIDTH, false},
    {TEXT("Separate_Offset"), CUTTERFLAG_SEPARATE_OFFSET, false},
    {TEXT("Control"), CUTTERFLAG_CONTROL, false},
};
constexpr FeatureItem kScannerFeatures[] = {{TEXT("Mode"), SCANNERFLAG_MODE, false},
                                            {TEXT("Ports_2"), SCANNERFLAG_PORTS_2, false}};
constexpr FeatureItem kRztFeatures[] = {
    {TEXT("ServicePnt"), RZTFLAG_SERVICEPNT, false},
    {TEXT("Backspeed"), RZTFLAG_BACKSPEED, false},
    {TEXT("Mode"), RZTFLAG_MODE, false},
    {TEXT("Condition"), RZTFLAG_CONDITION, false},
    {TEXT("Cycle"), RZTFLAG_CYCLE, false},
    {TEXT("Offset"), RZTFLAG_OFFSET, false},
    {TEXT("Ribbonspeed"), RZTFLAG_RIBBONSPEED, false},
    {TEXT("Printposition"), RZTFLAG_PRINTPOSITION, false},
};
constexpr FeatureItem kRztcFeatures[] = {
    {TEXT("IO_Static"), RZTCFLAG_IO_STATIC, false},
    {TEXT("IO_Dynamic"), RZTCFLAG_IO_DYNAMIC, false},
    {TEXT("Continous"), RZTCFLAG_CONTINOUS, false},
    {TEXT("Offset"), RZTCFLAG_OFFSET, false},
    {TEXT("Cycle"), RZTCFLAG_CYCLE, false},
};
constexpr FeatureItem kApplicatorFeatures[] = {{TEXT("Mode"), APPLICATORFLAG_MODE, false}};
constexpr FeatureItem kShiftOptimFeatures[] = {
    {TEXT("Mode"), SHIFTOPTIMFLAG_MODE, false},
    {TEXT("RCorrection"), SHIFTOPTIMFLAG_RCORRECTION, false},
    {TEXT("XShift"), SHIFTOPTIMFLAG_XSHIFT, false},
    {TEXT("YShift"), SHIFTOPTIMFLAG_YSHIFT, false},
    {TEXT("Lanes"), SHIFTOPTIMFLAG_LANES, false},
    {TEXT("RShift"), SHIFTOPTIMFLAG_RSHIFT, false},
};

// Each row gives the block's tag under "Features", the index of its word in dwFeature, the name
// used in the trace, and its items.
constexpr FeatureBlock kFeatureBlocks[] = {
    {TEXT("<Interface>"), FEATURE_INTERFACE, TEXT("FEATURE_INTERFACE"), kInterfaceFeatures},
    {TEXT("<Print>"), FEATURE_PRINT, TEXT("FEATURE_PRINT"), kPrintFeatures},
    {TEXT("<Photocell>"), FEATURE_PHOTOCELL, TEXT("FEATURE_PHOTOCELL"), kPhotocellFeatures},
    {TEXT("<Dispenser>"), FEATURE_DISPENSER, TEXT("FEATURE_DISPENSER"), kDispenserFeatures},
    {TEXT("<Cutter>"), FEATURE_CUTTER, TEXT("FEATURE_CUTTER"), kCutterFeatures},
    {TEXT("<Scanner>"), FEATURE_SCANNER, TEXT("FEATURE_SCANNER"), kScannerFeatures},
    {TEXT("<RZT>"), FEATURE_RZT, TEXT("FEATURE_RZT"), kRztFeatures},
    {TEXT("<RZTC>"), FEATURE_RZTC, TEXT("FEATURE_RZTC"), kRztcFeatures},
    {TEXT("<Applicator>"), FEATURE_APPLICATOR, TEXT("FEATURE_APPLICATOR"), kApplicatorFeatures},
    {TEXT("<Shiftoptim>"), FEATURE_SHIFTOPTIM, TEXT("FEATURE_SHIFTOPTIM"), kShiftOptimFeatures},
};

// The word of one block: 0 when its first item is missing.
DWORD ReadFeatureWord(XmlItemSource& source, const FeatureBlock& block) {
  // The bits are ORed into a word that starts at 0.
  DWORD word = 0;
  for (size_t i = 0; i < block.items.size(); ++i) {
    const FeatureItem& item = block.items[i];
    LONG number = 0;
    const bool found = ReadXmlNumber(source, TEXT("Features"), block.tag, item.item, number);
    // A block whose first item is missing gives 0, even if later items or setWhenMissing rows
    // would set bits.
    if (!found && i == 0) return 0;
    // Only the value 1 sets a bit, so 2 does not. For example, "<Interface>" with Compression=1,
    // Queue_Job=0 and no Extended_Codepage gives INTERFACEFLAG_COMPRESSION |
    // INTERFACEFLAG_EXTENDED_CODEPAGE.
    if ((found && number == 1) || (!found && item.setWhenMissing)) word |= item.bit;
  }
  return word;
}

// A new zero-filled record of the process heap filled by read from the printer's settings XML;
// null when memory is short.
template <typename Record, typename Reader>
Record* BuildRecord(HANDLE hPrinter, Reader read) {
  // release() hands the zeroed block to the caller, who owns it from here on.
  Record* record = xjset::AllocZeroed<Record>(sizeof(Record)).release();
  if (record == nullptr) return nullptr;
  // The source lives only for this call, and the reader fills the record through it.
  PrinterXmlSource source(hPrinter);
  // The reader may be a function name or a lambda that holds the limit type; any reader that takes
  // a source and the record fits.
  read(source, *record);
  return record;
}

}  // namespace

// These spans let other files walk the feature, mounted-equipment and protocol tables while the
// arrays stay in the unnamed namespace.
const std::span<const XmlFeatureBlock> kXmlFeatureBlocks = kFeatureBlocks;
const std::span<const XmlNumberItem> kXmlMountedItems = kDeviceItems;
const std::span<const XmlNumberItem> kXmlProtocolItems = kProtocolItems;

void ReadShiftOptimBlock(XmlItemSource& source, DWORD limitType, SHIFT_OPTIM_PARAM& record) {
  // Zeroing first means items the table does not name, and a spare field, stay 0 whatever the
  // caller's record held.
  std::memset(&record, 0, sizeof(record));
  ReadXmlLimitItems(source, kShiftOptimBlock, limitType, &record);
}

void ReadPhotocellBlock(XmlItemSource& source, DWORD limitType, PHOTOCELL_PARAM& record) {
  std::memset(&record, 0, sizeof(record));
  ReadXmlLimitItems(source, kPhotocellBlock, limitType, &record);
}

void ReadDataTransmission(XmlItemSource& source, PRN_INTERFACE& record) {
  // Zeroing is needed because the "Enable" items OR into dwDlgEnable and the path fields count on
  // empty strings.
  std::memset(&record, 0, sizeof(record));
  LONG number = 0;
  const bool backup =
      ReadXmlNumber(source, kDataTransmission, TEXT("<Backup>"), TEXT("EnableBackup"), number);
  // bEnableBackup is stored only when the item is present; otherwise it stays 0.
  if (backup) record.bEnableBackup = static_cast<DWORD>(number);
  // When the profile sets backupNeedsEnableBackup and "EnableBackup" is missing, the backup items
  // and "BackupFilePath" are skipped and stay 0 and empty.
  if (backup || !source.profile().backupNeedsEnableBackup) {
    ReadXmlNumberItems(source, kDataTransmission, TEXT("<Backup>"), kBackupItems, &record);
    ReadPathItem(source, TEXT("<Backup>"), TEXT("BackupFilePath"), record.szBackupFilePath);
  }
  ReadXmlNumberItems(source, kDataTransmission, TEXT("<Protocol>"), kProtocolItems, &record);
  ReadXmlNumberItems(source, kDataTransmission, TEXT("<Files>"), kFilesItems, &record);
  ReadPathItem(source, TEXT("<Files>"), TEXT("LogFilePath"), record.szLogFilePath);
  ReadXmlNumberItems(source, kDataTransmission, TEXT("<Parameter>"), kParameterItems, &record);
  ReadPathItem(source, TEXT("<Parameter>"), TEXT("PreSufFilePath"), record.szPreSufFilePath);
  ReadPathItem(source, TEXT("<Parameter>"), TEXT("ExternalFilePath"), record.szExternalFilePath);
  // The language order is the item if found, then the system language when the profile sets
  // languageFromSystem, and otherwise 0 from the memset.
  if (ReadXmlNumber(source, kDataTransmission, TEXT("<Parameter>"), TEXT("Language"), number)) {
    record.dwSprache = static_cast<DWORD>(number);
  } else if (source.profile().languageFromSystem) {
    record.dwSprache = GetLanguage();
  }
}

void ReadMountedOptions(XmlItemSource& source, PRINTER_OPTIONS& record) {
  std::memset(&record, 0, sizeof(record));
  ReadXmlNumberItems(source, TEXT("MountedOptions"), TEXT("<Device>"), kDeviceItems, &record);
}

void ReadFeatureWords(XmlItemSource& source, SUPP_FEATURES& record) {
  std::memset(&record, 0, sizeof(record));
  // The words that no block names keep the 0 from the memset.
  for (const FeatureBlock& block : kFeatureBlocks) {
    record.dwFeature[block.word] = ReadFeatureWord(source, block);
    // Each word is traced in hex with the profile's trace prefix, including the words that come
    // out as 0.
    DebugPrintW(TEXT("%sGetFeaturesFromXML_new() %s: 0x%x \r\n"), source.profile().tracePrefix,
                block.wordName, record.dwFeature[block.word]);
  }
}

PSHIFT_OPTIM_PARAM GetShiftOptimParamFromXML(HANDLE hPrinter, DWORD limitType) {
  // The lambda captures the limit type by value and passes it to the record reader, since
  // BuildRecord hands its reader only the source and the record.
  return BuildRecord<SHIFT_OPTIM_PARAM>(hPrinter,
                                        [limitType](XmlItemSource& source, SHIFT_OPTIM_PARAM& r) {
                                          ReadShiftOptimBlock(source, limitType, r);
                                        });
}

PPHOTOCELL_PARAM GetPhotocellParamFromXML(HANDLE hPrinter, DWORD limitType) {
  return BuildRecord<PHOTOCELL_PARAM>(hPrinter,
                                      [limitType](XmlItemSource& source, PHOTOCELL_PARAM& r) {
                                        ReadPhotocellBlock(source, limitType, r);
                                      });
}

PPRN_INTERFACE GetDataTransmissionParamFromXML_new(HANDLE hPrinter) {
  // ReadDataTransmission takes no limit type, so it is passed directly as the reader.
  return BuildRecord<PRN_INTERFACE>(hPrinter, ReadDataTransmission);
}

PPRINTER_OPTIONS GetAusstattungParamFromXML_new(HANDLE hPrinter) {
  return BuildRecord<PRINTER_OPTIONS>(hPrinter, ReadMountedOptions);
}

PSUPP_FEATURES GetFeaturesFromXML_new(HANDLE hPrinter, DWORD* size) {
  // *size is set before the allocation, so a caller sees kSuppFeaturesSize even when null is
  // returned.
  if (size != nullptr) *size = kSuppFeaturesSize;
  return BuildRecord<SUPP_FEATURES>(hPrinter, ReadFeatureWords);
}
