// The option value readers: one table a device option, read by one function.
#include "settings/xml/xml_option_readers.h"

#include <cstring>
#include <span>

#include "settings/xml/xml_item_source.h"
#include "settings/xml/xml_item_tables.h"

namespace {

// Group names used by several blocks below. Each block refers to one of these arrays, so a group's
// name is written once.
constexpr WCHAR kDeviceOptions[] = TEXT("DeviceOptions");
constexpr WCHAR kDeviceSettings[] = TEXT("DeviceSettings");
constexpr WCHAR kPrintParameter[] = TEXT("PrintParameter");

// Builds a Long item whose three values are, in order, the standard, the minimum and the maximum.
// For example, a missing "Level" stores 25 under kLimitStandard, 5 under kLimitMinimum and 40
// under kLimitMaximum.
#define XJ_OPTION(record, field, item, s, mn, mx)                            \
  {                                                                          \
    TEXT(item), offsetof(record, field), XmlField::Long, true, { s, mn, mx } \
  }
// Builds an item with no standard value. A missing item of this kind leaves its field as it was,
// which after ReadOptionRecord's zeroing is 0.
#define XJ_OPTION_NONE(record, field, item)                                 \
  {                                                                         \
    TEXT(item), offsetof(record, field), XmlField::Long, false, { 0, 0, 0 } \
  }

// "Enable" is an OrLong switch word. When it is missing, its first value 0x1100 is ORed into
// dwDlgEnable whatever the limit type, and ReadXmlLimitItems traces the miss.
constexpr XmlLimitItem kDispenserItems[] = {
    XJ_OPTION(DISPENSER_PARAM, dwMode, "Mode", 0, 0, 6),
    XJ_OPTION(DISPENSER_PARAM, dwLevel, "Level", 25, 5, 40),
    XJ_OPTION(DISPENSER_PARAM, dwOffset, "Offset", 110, 0, 300),
    {TEXT("Enable"),
     offsetof(DISPENSER_PARAM, dwDlgEnable),
     XmlField::OrLong,
     true,
     {0x1100, 0x1100, 0x1100}},
};

// A missing "Cutwidth" stores 1200 for the standard and maximum limit types and 200 for the
// minimum. An item present in the file stores its own number under every limit type.
constexpr XmlLimitItem kCutterItems[] = {
    XJ_OPTION(CUTTER_PARAM, dwMode, "Mode", 0, 0, 6),
    XJ_OPTION(CUTTER_PARAM, dwInterval, "Interval", 1, 1, 99),
    XJ_OPTION(CUTTER_PARAM, dwOffset, "Offset", 200, 0, 500),
    XJ_OPTION(CUTTER_PARAM, dwDoublecut, "Doublecut", 0, 0, 990),
    XJ_OPTION(CUTTER_PARAM, dwCutwidth, "Cutwidth", 1200, 200, 1200),
    XJ_OPTION(CUTTER_PARAM, dwControl, "Control", 0, 0, 1),
};

// "Lenght" has no standard, so a missing one leaves dwLength at 0. "Port" and "SVNr" store 0 under
// all three limit types.
constexpr XmlLimitItem kScannerItems[] = {
    XJ_OPTION(SCANNER_PARAM, dwMode, "Mode", 0, 0, 2),
    XJ_OPTION(SCANNER_PARAM, dwPort, "Port", 0, 0, 0),
    XJ_OPTION(SCANNER_PARAM, dwNoReads, "NoReads", 1, 1, 9),
    XJ_OPTION(SCANNER_PARAM, dwFeedLabels, "FeedLabels", 1, 1, 5),
    XJ_OPTION(SCANNER_PARAM, dwOffset, "Offset", 0, 0, 2500),
    XJ_OPTION_NONE(SCANNER_PARAM, dwLength, "Lenght"),
    XJ_OPTION(SCANNER_PARAM, dwScan, "Scan", 0, 0, 1),
    XJ_OPTION(SCANNER_PARAM, dwDelay, "Delay", 0, 0, 9990),
    XJ_OPTION(SCANNER_PARAM, dwTimeout, "Timeout", 0, 0, 9990),
    XJ_OPTION(SCANNER_PARAM, dwSVNr, "SVNr", 0, 0, 0),
};

// The items are read from the block named "APL" (kApplicatorBlock), not from a block named after
// the record.
constexpr XmlLimitItem kApplicatorItems[] = {
    XJ_OPTION(APPLICATOR_PARAM, dwMode, "Mode", 0, 0, 3),
    XJ_OPTION(APPLICATOR_PARAM, dwApplMode, "ApplMode", 0, 0, 1),
    XJ_OPTION(APPLICATOR_PARAM, dwDelayAirOn, "DelayAirOn", 0, 0, 2500),
    XJ_OPTION(APPLICATOR_PARAM, dwDelayAirOff, "DelayAirOff", 500, 0, 2500),
    XJ_OPTION(APPLICATOR_PARAM, dwVacuumControl, "VacuumControl", 1, 0, 1),
    XJ_OPTION(APPLICATOR_PARAM, dwBlowtime, "Blowtime", 100, 0, 2500),
    XJ_OPTION(APPLICATOR_PARAM, dwWaitPosition, "WaitPosition", 0, 0, 1),
    XJ_OPTION(APPLICATOR_PARAM, dwRollTime, "RollTime", 0, 0, 5000),
    XJ_OPTION(APPLICATOR_PARAM, dwCleaningTime, "CleaningTime", 100, 0, 2500),
    XJ_OPTION(APPLICATOR_PARAM, dwTimeoutHub, "TimeoutHub", 0, 0, 5000),
    XJ_OPTION(APPLICATOR_PARAM, dwPressureControl, "PressureControl", 1, 0, 1),
    XJ_OPTION(APPLICATOR_PARAM, dwPressureTime, "PressureTime", 50, 0, 5000),
    XJ_OPTION(APPLICATOR_PARAM, dwVacuumDelay, "VacuumDelay", 0, 0, 2500),
};

// The "Mode" standard of 5 lies inside its 1 to 6 range. "Cycle" is 1 under every limit type.
constexpr XmlLimitItem kRztcItems[] = {
    XJ_OPTION(RZTC_PARAM, dwMode, "Mode", 5, 1, 6),
    XJ_OPTION(RZTC_PARAM, dwOffset, "Offset", 0, 0, 9999),
    XJ_OPTION(RZTC_PARAM, dwOffsetUnit, "OffsetUnit", 0, 0, 1),
    XJ_OPTION(RZTC_PARAM, dwCycle, "Cycle", 1, 1, 1),
};

// Like kRztcItems, the rows run in the order of RZTI_PARAM's fields. Each offset comes from
// offsetof, so reordering rows changes only the read order.
constexpr XmlLimitItem kRztiItems[] = {
    XJ_OPTION(RZTI_PARAM, dwMode, "Mode", 2, 1, 5),
    XJ_OPTION(RZTI_PARAM, dwServicePtDistance, "ServicePtDistance", 0, 0, 999),
    XJ_OPTION(RZTI_PARAM, dwLift, "Lift", 0, 0, 0),
    XJ_OPTION(RZTI_PARAM, dwPressure, "Pressure", 0, 0, 0),
    XJ_OPTION(RZTI_PARAM, dwBackSpeed, "BackSpeed", 200, 50, 400),
    XJ_OPTION(RZTI_PARAM, dwCycle, "Cycle", 1, 1, 25),
    XJ_OPTION(RZTI_PARAM, dwOffset, "Offset", 0, 0, 9999),
    XJ_OPTION(RZTI_PARAM, dwRibbonSpeed, "RibbonSpeed", 100, 50, 100),
    XJ_OPTION(RZTI_PARAM, dwPrintposition, "Printposition", 830, 0, 930),
};

// Only the standard value is ever used, because GetFenwoldParamFromXML always passes
// kLimitStandard; the minimum and maximum columns repeat it.
constexpr XmlLimitItem kFenwoldItems[] = {
    XJ_OPTION(FENWOLD_PARAM, dwSend, "Send", 127, 127, 127),
    XJ_OPTION(FENWOLD_PARAM, dwContrast, "Contrast", 70, 70, 70),
    XJ_OPTION(FENWOLD_PARAM, lXOffset, "XOffset", 0, 0, 0),
    XJ_OPTION(FENWOLD_PARAM, dwLabelOffset, "LabelOffset", 0, 0, 0),
    XJ_OPTION(FENWOLD_PARAM, dwGap, "Gap", 0, 0, 0),
    XJ_OPTION(FENWOLD_PARAM, dwLanes, "Lanes", 1, 1, 1),
    XJ_OPTION_NONE(FENWOLD_PARAM, dwDlgEnable, "Enable"),
};

// The print record's items of one block each; the "Color" block is read apart.
constexpr XmlLimitItem kPrintItems[] = {
    XJ_OPTION(DEVMODE_PRINT_PARAM, dwContrast, "Contrast", 100, 10, 200),
    XJ_OPTION(DEVMODE_PRINT_PARAM, dwSpeed, "Speed", 100, 50, 300),
    XJ_OPTION(DEVMODE_PRINT_PARAM, lYOffset, "YOffset", 0, -200, 900),
    XJ_OPTION(DEVMODE_PRINT_PARAM, lXOffset, "XOffset", 0, -900, 900),
    XJ_OPTION(DEVMODE_PRINT_PARAM, dwSpeed_Tessi_c, "dwSpeed_Tessi_c", 100, 50, 300),
    XJ_OPTION(DEVMODE_PRINT_PARAM, bMemCard, "MemCard", 0, 0, 1),
};
// "LabelChange" is a Word item, so only the low 16 bits of the number go into wLabelChange. When
// missing it is 0 for the standard and minimum limit types and 1 for the maximum.
constexpr XmlLimitItem kDevicePrintItems[] = {
    XJ_OPTION(DEVMODE_PRINT_PARAM, lTearOffOffset, "TearOffOffset", 0, 0, 700),
    {TEXT("LabelChange"),
     offsetof(DEVMODE_PRINT_PARAM, wLabelChange),
     XmlField::Word,
     true,
     {0, 0, 1}},
};
// Read from the "Photocell" block of "DeviceSettings". ScanPosition is stored as a Word, like
// LabelChange.
constexpr XmlLimitItem kDevicePhotocellItems[] = {
    {TEXT("ScanPosition"),
     offsetof(DEVMODE_PRINT_PARAM, wScanPosition),
     XmlField::Word,
     true,
     {10, 1, 99}},
};
// These items never pass through ReadXmlLimitItems. GetDevmodePrintParamFromXML uses them only for
// their missing values when the Color block gives no "Contrast".
constexpr XmlLimitItem kColorItems[] = {
    XJ_OPTION(DEVMODE_PRINT_PARAM, dwColorContrast, "Contrast", 100, 10, 200),
    XJ_OPTION(DEVMODE_PRINT_PARAM, dwColorTolerance, "Tolerance", 90, 25, 125),
    XJ_OPTION(DEVMODE_PRINT_PARAM, dwHorizontalPixel, "HorizontalPixel", 50, 5, 100),
};

#undef XJ_OPTION
#undef XJ_OPTION_NONE

// With withLimits true, limit type 2 reads "<Dispenser_Min>" and type 3 reads "<Dispenser_Max>".
// The reader name only labels the trace.
constexpr XmlLimitBlock kDispenserBlock{TEXT("GetDispenserParamFromXML"), kDeviceOptions,
                                        TEXT("Dispenser"), true, kDispenserItems};
constexpr XmlLimitBlock kCutterBlock{TEXT("GetCutterParamFromXML"), kDeviceOptions, TEXT("Cutter"),
                                     true, kCutterItems};
constexpr XmlLimitBlock kScannerBlock{TEXT("GetScannerParamFromXML"), kDeviceOptions,
                                      TEXT("Scanner"), true, kScannerItems};
constexpr XmlLimitBlock kApplicatorBlock{TEXT("GetApplicatorParamFromXML"), kDeviceOptions,
                                         TEXT("APL"), true, kApplicatorItems};
constexpr XmlLimitBlock kRztcBlock{TEXT("GetRZTcParamFromXML"), kDeviceOptions, TEXT("cType"), true,
                                   kRztcItems};
constexpr XmlLimitBlock kRztiBlock{TEXT("GetRZTiParamFromXML"), kDeviceOptions, TEXT("iType"), true,
                                   kRztiItems};
// withLimits is false, so the block is always read under its own name "Options" in the group
// "Fenwold_Dlg".
constexpr XmlLimitBlock kFenwoldBlock{TEXT("GetFenwoldParamFromXML"), TEXT("Fenwold_Dlg"),
                                      TEXT("Options"), false, kFenwoldItems};
// The three print blocks share one reader name, so their traces all name
// GetDevmodePrintParamFromXML.
constexpr LPCWSTR kPrintReader = TEXT("GetDevmodePrintParamFromXML");
constexpr XmlLimitBlock kPrintBlock{kPrintReader, kPrintParameter, TEXT("Print"), true,
                                    kPrintItems};
// Same block name as kPrintBlock but under the group "DeviceSettings", so the two are looked up
// separately.
constexpr XmlLimitBlock kDevicePrintBlock{kPrintReader, kDeviceSettings, TEXT("Print"), true,
                                          kDevicePrintItems};
constexpr XmlLimitBlock kDevicePhotocellBlock{kPrintReader, kDeviceSettings, TEXT("Photocell"),
                                              true, kDevicePhotocellItems};

// The body of the option value readers: zero the record, then read its one block.
template <typename Record>
void ReadOptionRecord(Record* param, HANDLE hPrinter, const XmlLimitBlock& block, DWORD limitType) {
  // A null record returns at once: nothing is read and no source is opened.
  if (param == nullptr) return;
  // Zeroing comes before the reads. Items without a stored value then end at 0, and an OrLong
  // switch word holds only the bits ORed in by this read.
  std::memset(param, 0, sizeof(Record));
  // The source lives only for this call, so the reader session, and any per-model file the reads
  // open, closes when the function returns.
  PrinterXmlSource source(hPrinter);
  ReadXmlLimitItems(source, block, limitType, param);
}

}  // namespace

// Only the six device-option blocks are exported. The settings export then works from the same
// item tables, while the Fenwold and print blocks stay private to this file.
const XmlLimitBlock& kXmlDispenserBlock = kDispenserBlock;
const XmlLimitBlock& kXmlCutterBlock = kCutterBlock;
const XmlLimitBlock& kXmlScannerBlock = kScannerBlock;
const XmlLimitBlock& kXmlApplicatorBlock = kApplicatorBlock;
const XmlLimitBlock& kXmlRztiBlock = kRztiBlock;
const XmlLimitBlock& kXmlRztcBlock = kRztcBlock;

// Each reader below zeroes its record and fills it from its one block for the given limit type.
void GetDispenserParamFromXML(DISPENSER_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  ReadOptionRecord(param, hPrinter, kDispenserBlock, limitType);
}

void GetCutterParamFromXML(CUTTER_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  ReadOptionRecord(param, hPrinter, kCutterBlock, limitType);
}

void GetScannerParamFromXML(SCANNER_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  ReadOptionRecord(param, hPrinter, kScannerBlock, limitType);
}

void GetApplicatorParamFromXML(APPLICATOR_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  ReadOptionRecord(param, hPrinter, kApplicatorBlock, limitType);
}

void GetRZTcParamFromXML(RZTC_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  ReadOptionRecord(param, hPrinter, kRztcBlock, limitType);
}

void GetRZTiParamFromXML(RZTI_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  ReadOptionRecord(param, hPrinter, kRztiBlock, limitType);
}

void GetFenwoldParamFromXML(FENWOLD_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  // The caller's limit type is ignored; the Fenwold block has no "_Min" or "_Max" form.
  static_cast<void>(limitType);
  ReadOptionRecord(param, hPrinter, kFenwoldBlock, kLimitStandard);
}

// One source serves all four blocks, so every read runs in a single session. The blocks write
// disjoint fields of the record, so their order does not change the result.
void GetDevmodePrintParamFromXML(DEVMODE_PRINT_PARAM* param, HANDLE hPrinter, DWORD limitType) {
  if (param == nullptr) return;
  std::memset(param, 0, sizeof(*param));
  PrinterXmlSource source(hPrinter);
  ReadXmlLimitItems(source, kPrintBlock, limitType, param);
  ReadXmlLimitItems(source, kDevicePrintBlock, limitType, param);
  ReadXmlLimitItems(source, kDevicePhotocellBlock, limitType, param);

  // For limit type 2 the tag is "<Color_Min>", for 3 "<Color_Max>", and for 1 "<Color>".
  WCHAR tag[kXmlTagChars];
  BuildLimitTag(TEXT("Color"), limitType, tag);
  // Reused below as the missing value of each color item in turn.
  LONG contrast = 0;
  // A missing "Contrast" treats the whole Color block as missing. For limit type 2 this stores 10,
  // 25 and 5. For a limit type other than the three, XmlLimitValue returns false and the fields
  // stay 0.
  if (!ReadXmlNumber(source, kPrintParameter, tag, TEXT("Contrast"), contrast)) {
    for (const XmlLimitItem& item : kColorItems) {
      if (XmlLimitValue(item, limitType, contrast))
        StoreXmlNumber(param, item.offset, item.field, contrast);
    }
    return;
  }
  // A block whose contrast is there counts as complete: its missing items stay 0.
  param->dwColorContrast = static_cast<DWORD>(contrast);
  // Each store is guarded by ReadXmlNumber's result, so a missing "HorizontalPixel" never receives
  // the number left over from "Tolerance".
  LONG number = 0;
  if (ReadXmlNumber(source, kPrintParameter, tag, TEXT("Tolerance"), number)) {
    param->dwColorTolerance = static_cast<DWORD>(number);
  }
  if (ReadXmlNumber(source, kPrintParameter, tag, TEXT("HorizontalPixel"), number)) {
    param->dwHorizontalPixel = static_cast<DWORD>(number);
  }
}
