// The XML document's sections of the mounted options, the print modules and the partner module.
#include "paramexport/command_records.h"
#include "paramexport/command_string.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_limits.h"
#include "paramexport/xml_document.h"
#include "paramexport/xml_limits.h"
#include "settings/library/option_text_ids.h"
#include "settings/xml/xml_option_readers.h"

namespace ekx::xml {

namespace {

// A scanner mode of 4 is shown as mode 1, so the list selects item 1; every other mode is passed
// on as read.
constexpr DWORD kScannerModeCountsAsOne = 4;

// A value of the DEVMODE as the document writes it.
LONG Value(DWORD value) { return static_cast<LONG>(value); }

// The mode option of a mounted device: an inactive one offers only "Not available", an active
// one "Off" and its modes.
struct ModeItem {
  // The item's value as the document writes it.
  const char* value;
  // Its string id, read through OptionTexts in the user's language.
  UINT text;
};
// Writes the list option and its items but leaves the list open, so a caller can add sub-options
// before XmlWriter::EndList. The value is the mode the caller passes, which every caller here sets
// to 0 for an inactive device.
template <size_t N>
void WriteModeOption(XmlWriter& out, UINT title, const char* cmd, const char* format,
                     const char* rest, DWORD mode, bool active, const ModeItem (&items)[N],
                     const char* inactiveValue = "0") {
  out.Option(title, {.cmd = cmd,
                     .format = format,
                     .rest = rest,
                     .value = Value(mode),
                     .form = OptionForm::Listbox});
  // An inactive device offers one item, inactiveValue with Not available; an active one offers 0
  // Off and then the table's items in order.
  if (!active) {
    out.Item(inactiveValue, IDS_NOT_AVAILABLE);
    return;
  }
  out.Item("0", IDS_OFF);
  for (const ModeItem& item : items) out.Item(item.value, item.text);
}

// Values 1 to 6 follow the 0 Off item that WriteModeOption adds first.
constexpr ModeItem kDispenserModes[] = {{"1", IDS_MODE_STATIC_IO},
                                        {"2", IDS_MODE_PHOTOCELL},
                                        {"3", IDS_MODE_STATIC_IO_CONTINUOUS},
                                        {"4", IDS_MODE_PHOTOCELL_CONTINUOUS},
                                        {"5", IDS_MODE_DYNAMIC_IO},
                                        {"6", IDS_MODE_DYNAMIC_IO_CONTINUOUS}};
// The cutter's items begin at 2, so with 0 Off before them the list has no item 1.
constexpr ModeItem kCutterModes[] = {{"2", IDS_CUTTER_MODE_2},
                                     {"3", IDS_CUTTER_MODE_3},
                                     {"4", IDS_CUTTER_MODE_4},
                                     {"5", IDS_CUTTER_MODE_5},
                                     {"6", IDS_CUTTER_MODE_6}};
constexpr ModeItem kScannerModes[] = {
    {"1", IDS_SCANNER_MODE_1}, {"2", IDS_SCANNER_MODE_2}, {"3", IDS_SCANNER_MODE_3}};
constexpr ModeItem kApplicatorModes[] = {
    {"1", IDS_STAMP_ON}, {"2", IDS_BLOW_ON}, {"3", IDS_ROLL_ON}};

void WriteDispenser(XmlWriter& out, DWORD feature, const XJ_DEVMODE& d, bool active,
                    HANDLE hPrinter) {
  // Minimum, maximum and standard are read from the settings XML before anything is written, even
  // for an inactive dispenser whose limits go unused.
  const auto limits = ReadLimits(GetDispenserParamFromXML, hPrinter);
  const DWORD mode = active ? d.dispenser_dwMode : 0;
  WriteModeOption(out, IDS_DISPENSER_MODE, "FCDC--r", "int:1", "-------", mode, active,
                  kDispenserModes);
  out.EndList();
  // Level and offset follow only for an active dispenser whose mode is not 0.
  if (!active || mode == 0) return;
  if ((feature & DISPENSERFLAG_NO_LEVEL) == 0) {
    out.Option(IDS_DISPENSER_LEVEL, {.cmd = "FCCF--r",
                                     .format = "double:+1.1",
                                     .rest = "------",
                                     .value = Value(d.dispenser_dwLevel),
                                     .vz = "+",
                                     .unit = "1/10 V",
                                     .limits = limits.Of(&DISPENSER_PARAM::dwLevel)});
  }
  // The command depends on the feature word: FCSDA-r when the dispenser has a separate offset,
  // otherwise FCCC--r, the same command the cutter uses without its own flag.
  out.Option(IDS_OFFSET,
             {.cmd = (feature & DISPENSERFLAG_SEPARATE_OFFSET) != 0 ? "FCSDA-r" : "FCCC--r",
              .format = "double:+2.1",
              .rest = "----",
              .value = Value(d.dispenser_dwOffset),
              .vz = "+",
              .unit = "mm",
              .limits = limits.Of(&DISPENSER_PARAM::dwOffset)});
}

void WriteCutter(XmlWriter& out, DWORD feature, const XJ_DEVMODE& d, bool active, HANDLE hPrinter) {
  const auto limits = ReadLimits(GetCutterParamFromXML, hPrinter);
  const DWORD mode = active ? d.cutter_dwMode : 0;
  WriteModeOption(out, IDS_CUTTER, "FCDD--r", "int:1", "-------", mode, active, kCutterModes);
  out.EndList();
  if (!active) return;
  // The interval appears only for a mode that IsIntervalMode accepts.
  if (IsIntervalMode(mode)) {
    out.Option(IDS_INTERVAL, {.cmd = "FBBD--r",
                              .format = "int:4",
                              .rest = "----",
                              .value = Value(d.cutter_dwInterval),
                              .limits = limits.Of(&CUTTER_PARAM::dwInterval)});
  }
  if (mode != 0) {
    out.Option(IDS_OFFSET,
               {.cmd = (feature & CUTTERFLAG_SEPARATE_OFFSET) != 0 ? "FCSCA-r" : "FCCC--r",
                .format = "double:2.1",
                .rest = "----",
                .value = Value(d.cutter_dwOffset),
                .unit = "mm",
                .limits = limits.Of(&CUTTER_PARAM::dwOffset)});
  }
  // Double cut, cut width and control depend only on the feature bits and on the cutter being
  // active, not on its mode, so they appear with mode 0 too.
  if ((feature & CUTTERFLAG_DOUBLE_CUT) != 0) {
    out.Option(IDS_DOUBLE_CUT, {.cmd = "FCSCB-r",
                                .format = "double:+2.1",
                                .rest = "----",
                                .value = Value(d.cutter_dwDoubleOffset),
                                .vz = "+",
                                .unit = "mm",
                                .limits = limits.Of(&CUTTER_PARAM::dwDoublecut)});
  }
  if ((feature & CUTTERFLAG_CUT_WIDTH) != 0) {
    out.Option(IDS_CUT_WIDTH, {.cmd = "FCSCC-r",
                               .format = "double:2.1",
                               .rest = "-----",
                               .value = Value(d.cutter_dwWidth),
                               .unit = "mm",
                               .limits = limits.Of(&CUTTER_PARAM::dwCutwidth)});
  }
  if ((feature & CUTTERFLAG_CONTROL) != 0) {
    // The control list has two fixed items and is closed right after them.
    out.Option(IDS_CUTTER_CONTROL, {.cmd = "FCSCD-r",
                                    .format = "int:1",
                                    .rest = "-------",
                                    .value = Value(d.cutter_dwControl),
                                    .form = OptionForm::Listbox});
    out.Item("0", IDS_CUTTER_AUTOMATIC);
    out.Item("1", IDS_CUTTER_EXTERNAL_IO);
    out.EndList();
  }
}

// One sub-option of the scanner's list, between its own (non-XML) start and end lines.
void WriteScannerSubOption(XmlWriter& out, UINT title, const char* fixedTitle, LONG value,
                           Limits limits) {
  // These lines wrap each sub-option and stand inside the scanner's still open list; their tag
  // name contains a space.
  out.text().Append("\t\t\t\t<SubOption Scanner>\n");
  // Each sub-option is a one-digit edit with empty command and rest, whose limits come from the
  // caller.
  const OptionElement element{
      .cmd = "", .format = "int:1", .rest = "", .value = value, .limits = limits};
  // A fixed title is written as given; otherwise the title id is read from the string table.
  if (fixedTitle != nullptr) {
    out.Option(fixedTitle, element);
  } else {
    out.Option(title, element);
  }
  out.text().Append("\t\t\t\t</SubOption Scanner>\n");
}

void WriteScanner(XmlWriter& out, const XJ_DEVMODE& d, bool active, HANDLE hPrinter) {
  const auto limits = ReadLimits(GetScannerParamFromXML, hPrinter);
  DWORD mode = active ? d.scanner_dwMode : 0;
  if (mode == kScannerModeCountsAsOne) mode = 1;
  // The four one-digit fields of the format match the inactive value 0100, the only item an
  // inactive scanner lists.
  WriteModeOption(out, IDS_SCANNER, "FCDM--r", "int:1;int:1;int:1;int:1", "----", mode, active,
                  kScannerModes, "0100");
  // The three sub-options go inside the open mode list before EndList, so an inactive scanner has
  // none.
  if (active) {
    WriteScannerSubOption(out, IDS_NON_READABLES, nullptr, Value(d.scanner_dwNoReads),
                          limits.Of(&SCANNER_PARAM::dwNoReads));
    WriteScannerSubOption(out, IDS_FEEDING_LABELS, nullptr, Value(d.scanner_dwFeedLabels),
                          limits.Of(&SCANNER_PARAM::dwFeedLabels));
    // The port has a fixed English title and a fixed value of 1, with minimum, maximum and default
    // all 1.
    WriteScannerSubOption(out, 0, "Port", 1, {1, 1, 1});
  }
  out.EndList();
  // The scan options follow only for an active scanner whose mode is not 0 after the 4-to-1
  // mapping.
  if (!active || mode == 0) return;
  out.Option(IDS_SCAN, {.cmd = "FCDMC-r",
                        .format = "int:1",
                        .rest = "-------",
                        .value = Value(d.scanner_dwScan),
                        .form = OptionForm::Listbox});
  out.Item("0", IDS_SCAN_DURING_PRINT);
  out.Item("1", IDS_SCAN_AFTER_PRINT);
  out.EndList();
  out.Option(IDS_SCAN_OFFSET, {.cmd = "FCDMA-r",
                               .format = "double:3.1",
                               .rest = "----",
                               .value = Value(d.scanner_dwOffset),
                               .unit = "mm",
                               .limits = limits.Of(&SCANNER_PARAM::dwOffset)});
  out.Option(IDS_SCAN_LENGTH, {.cmd = "FCDMB-r",
                               .format = "double:3.1",
                               .rest = "----",
                               .value = Value(d.scanner_dwLength),
                               .unit = "mm",
                               .limits = limits.Of(&SCANNER_PARAM::dwLength)});
  out.Option(IDS_SCAN_DELAY, {.cmd = "FCDMD-r",
                              .format = "double:3.1",
                              .rest = "----",
                              .value = Value(d.scanner_dwDelay),
                              .unit = "ms",
                              .limits = limits.Of(&SCANNER_PARAM::dwDelay)});
  // The timeout alone among the scan options carries step="10".
  out.Option(IDS_SCAN_TIMEOUT, {.cmd = "FCDME-r",
                                .format = "int:4",
                                .rest = "----",
                                .value = Value(d.scanner_dwTimeout),
                                .unit = "ms",
                                .limits = limits.Of(&SCANNER_PARAM::dwTimeout),
                                .step = true});
}

// The applicator's options behind its working mode: a list, a check box or a time in ms.
struct ApplicatorOption {
  UINT title;
  const char* cmd;
  // A member of the DEVMODE that holds the option's current value.
  DWORD XJ_DEVMODE::*value;
  // For edits, the member of the settings record whose minimum, maximum and standard become the
  // limits.
  DWORD APPLICATOR_PARAM::*limit;  // null: a list or check box
  OptionForm form;
  // Exactly two items for a list or check box; empty for an edit.
  ModeItem items[2];
};

// The rows' order is the order of the applicator's elements in the document.
constexpr ApplicatorOption kApplicatorOptions[] = {
    {IDS_APPLICATION_MODE,
     "FCPB--r",
     &XJ_DEVMODE::applicator_dwApplMode,
     nullptr,
     OptionForm::Listbox,
     {{"0", IDS_PRINT_APPLY}, {"1", IDS_APPLY_PRINT}}},
    {IDS_DELAY_AIR_ON,
     "FCPC--r",
     &XJ_DEVMODE::applicator_dwDelayAirOn,
     &APPLICATOR_PARAM::dwDelayAirOn,
     OptionForm::Edit,
     {}},
    {IDS_DELAY_AIR_OFF,
     "FCPD--r",
     &XJ_DEVMODE::applicator_dwDelayAirOff,
     &APPLICATOR_PARAM::dwDelayAirOff,
     OptionForm::Edit,
     {}},
    {IDS_VACUUM_CONTROL,
     "FCPE--r",
     &XJ_DEVMODE::applicator_dwVacuumControl,
     nullptr,
     OptionForm::Checkbox,
     {{"0", IDS_OFF}, {"1", IDS_ON}}},
    {IDS_BLOW_TIME,
     "FCPF--r",
     &XJ_DEVMODE::applicator_dwBlowtime,
     &APPLICATOR_PARAM::dwBlowtime,
     OptionForm::Edit,
     {}},
    {IDS_WAITING_POSITION,
     "FCPG--r",
     &XJ_DEVMODE::applicator_dwWaitPosition,
     nullptr,
     OptionForm::Listbox,
     {{"0", IDS_POSITION_TOP}, {"1", IDS_POSITION_BOTTOM}}},
    {IDS_ROLL_TIME,
     "FCPH--r",
     &XJ_DEVMODE::applicator_dwRollTime,
     &APPLICATOR_PARAM::dwRollTime,
     OptionForm::Edit,
     {}},
    {IDS_CLEANING_TIME,
     "FCPK--r",
     &XJ_DEVMODE::applicator_dwCleaningTime,
     &APPLICATOR_PARAM::dwCleaningTime,
     OptionForm::Edit,
     {}},
    {IDS_STROKE_TIMEOUT,
     "FCPL--r",
     &XJ_DEVMODE::applicator_dwTimeoutHub,
     &APPLICATOR_PARAM::dwTimeoutHub,
     OptionForm::Edit,
     {}},
    {IDS_PRESSURE_CONTROL,
     "FCPM--r",
     &XJ_DEVMODE::applicator_dwPressureControl,
     nullptr,
     OptionForm::Checkbox,
     {{"0", IDS_OFF}, {"1", IDS_ON}}},
    {IDS_PRESSURE_TIME,
     "FCPN--r",
     &XJ_DEVMODE::applicator_dwPressureTime,
     &APPLICATOR_PARAM::dwPressureTime,
     OptionForm::Edit,
     {}},
    {IDS_VACUUM_DELAY,
     "FCPO--r",
     &XJ_DEVMODE::applicator_dwVacuumDelay,
     &APPLICATOR_PARAM::dwVacuumDelay,
     OptionForm::Edit,
     {}},
};

void WriteApplicator(XmlWriter& out, const XJ_DEVMODE& d, bool active, HANDLE hPrinter) {
  const auto limits = ReadLimits(GetApplicatorParamFromXML, hPrinter);
  const DWORD mode = active ? d.applicator_dwMode : 0;
  WriteModeOption(out, IDS_OPERATING_MODE, "FCPA--r", "int:1", "-------", mode, active,
                  kApplicatorModes);
  out.EndList();
  // The options are written only for an active applicator whose mode is not 0.
  if (!active || mode == 0) return;
  for (const ApplicatorOption& option : kApplicatorOptions) {
    // An edit row is four digits in ms, with limits from the row's member of the three settings
    // records.
    if (option.form == OptionForm::Edit) {
      out.Option(option.title, {.cmd = option.cmd,
                                .format = "int:4",
                                .rest = "----",
                                .value = Value(d.*option.value),
                                .unit = "ms",
                                .limits = limits.Of(option.limit)});
      continue;
    }
    // A list or check box row is one digit with its two items, closed before the next row.
    out.Option(option.title, {.cmd = option.cmd,
                              .format = "int:1",
                              .rest = "-------",
                              .value = Value(d.*option.value),
                              .form = option.form});
    for (const ModeItem& item : option.items) out.Item(item.value, item.text);
    out.EndList();
  }
}

void WriteModuleI(XmlWriter& out, DWORD feature, const XJ_DEVMODE& d,
                  const PRINTER_OPTIONS& equipment, HANDLE hPrinter) {
  const auto limits = ReadLimits(GetRZTiParamFromXML, hPrinter);
  // The section is written for any active module i, and stays empty when none of its feature bits
  // is set.
  out.Open("Option_RZTi");
  if ((feature & RZTFLAG_SERVICEPNT) != 0) {
    out.Option(IDS_SERVICE_POINT_DISTANCE, {.cmd = "FCADD-r",
                                            .format = "int:3",
                                            .rest = "0----",
                                            .value = Value(d.rzti_dwServicePtDistance),
                                            .unit = "mm",
                                            .limits = limits.Of(&RZTI_PARAM::dwServicePtDistance)});
  }
  if ((feature & RZTFLAG_BACKSPEED) != 0) {
    out.Option(IDS_BACK_SPEED, {.cmd = "FCADG-r",
                                .format = "int:3",
                                .rest = "-----",
                                .value = Value(d.rzti_dwBackSpeed),
                                .unit = "mm/s",
                                .limits = limits.Of(&RZTI_PARAM::dwBackSpeed),
                                .step = true});
  }
  if ((feature & RZTFLAG_MODE) != 0) {
    out.Option(IDS_MODE, {.cmd = "FCADH-r",
                          .format = "int:1",
                          .rest = "-------",
                          .value = Value(d.rzti_dwMode),
                          .form = OptionForm::Listbox});
    out.Item("0", IDS_MODULE_I_MODE_0);
    out.Item("1", IDS_MODULE_I_MODE_1);
    out.Item("2", IDS_MODULE_I_MODE_2);
    out.Item("3", IDS_MODULE_I_MODE_3);
    out.Item("4", IDS_MODULE_I_MODE_4);
    out.EndList();
  }
  if ((feature & RZTFLAG_CYCLE) != 0) {
    out.Option(IDS_CYCLE, {.cmd = "FCADI-r",
                           .format = "int:2",
                           .rest = "------",
                           .value = Value(d.rzti_dwCycle),
                           .limits = limits.Of(&RZTI_PARAM::dwCycle)});
  }
  if ((feature & RZTFLAG_PRINTPOSITION) != 0) {
    out.Option(IDS_PRINT_POSITION, {.cmd = "FCADK-r",
                                    .format = "double:4.1",
                                    .rest = "---",
                                    .value = Value(d.rzti_dwPrintposition),
                                    .limits = limits.Of(&RZTI_PARAM::dwPrintposition)});
  }
  if ((feature & RZTFLAG_OFFSET) != 0) {
    out.Option(IDS_MODULE_OFFSET, {.cmd = "FCADL-r",
                                   .format = "double:3.1",
                                   .rest = "----",
                                   .value = Value(d.rzti_dwOffset),
                                   .unit = "mm",
                                   .limits = limits.Of(&RZTI_PARAM::dwOffset)});
  }
  if ((feature & RZTFLAG_RIBBONSPEED) != 0) {
    out.Option(IDS_RIBBON_SPEED, {.cmd = "FCADM-r",
                                  .format = "int:3",
                                  .rest = "----",
                                  .value = Value(d.rzti_dwRibbonSpeed),
                                  .unit = "mm/s",
                                  .limits = limits.Of(&RZTI_PARAM::dwRibbonSpeed)});
  }
  // The read-only type element appears only for a Tessivo-active printer of type 1, with the fixed
  // value 0.
  if ((equipment.dwAusstattungRZT & kTessivoActive) != 0 && equipment.dwTessivoType == 1) {
    out.Option(IDS_MODULE_I_TYPE, {.cmd = "FCADO-r",
                                   .format = "int:1",
                                   .rest = "-------",
                                   .value = 0,
                                   .form = OptionForm::Readonly});
  }
  out.Close("Option_RZTi");
}

void WriteModuleC(XmlWriter& out, DWORD feature, const XJ_DEVMODE& d,
                  const PRINTER_OPTIONS& equipment, HANDLE hPrinter) {
  const auto limits = ReadLimits(GetRZTcParamFromXML, hPrinter);
  out.Open("Option_RZTc");
  // Unlike the other module i options, the mode list has no feature bit and is always written,
  // with items 0 to 3.
  out.Option(IDS_MODE, {.cmd = "FCDC--r",
                        .format = "int:1",
                        .rest = "-------",
                        .value = Value(d.rztc_dwMode),
                        .form = OptionForm::Listbox});
  out.Item("0", IDS_MODE_STATIC_IO);
  out.Item("1", IDS_MODE_STATIC_IO_CONTINUOUS);
  out.Item("2", IDS_MODE_DYNAMIC_IO);
  out.Item("3", IDS_MODE_DYNAMIC_IO_CONTINUOUS);
  out.EndList();
  if ((feature & RZTCFLAG_OFFSET) != 0) {
    out.Option(IDS_MODULE_OFFSET, {.cmd = "FCADLAr",
                                   .format = "double:4.1",
                                   .rest = "--int:1",
                                   .value = Value(d.rztc_dwOffset),
                                   .unit = "mm",
                                   .limits = limits.Of(&RZTC_PARAM::dwOffset)});
    // The offset's kind follows the offset element as a sub-option, a list whose item values are
    // the texts mm and ms.
    out.text().Append("\t\t<SubOption>\n");
    out.Option(IDS_OFFSET_KIND, {.cmd = "",
                                 .format = "int:1",
                                 .rest = "",
                                 .value = Value(d.rztc_dwOffsetUnit),
                                 .form = OptionForm::Listbox});
    out.Item("mm", IDS_OFFSET_KIND_OFFSET);
    out.Item("ms", IDS_OFFSET_KIND_DELAY);
    out.EndList();
    out.text().Append("\t\t</SubOption>\n");
  }
  if ((feature & RZTCFLAG_CYCLE) != 0) {
    out.Option(IDS_CYCLE, {.cmd = "FCADI-r",
                           .format = "int:2",
                           .rest = "------",
                           .value = Value(d.rztc_dwCycle),
                           .limits = limits.Of(&RZTC_PARAM::dwCycle)});
  }
  // The type element here is the counterpart of module i's: for type 0 it writes the fixed value
  // 1.
  if ((equipment.dwAusstattungRZT & kTessivoActive) != 0 && equipment.dwTessivoType == 0) {
    out.Option(IDS_MODULE_C_TYPE, {.cmd = "FCADO-r",
                                   .format = "int:1",
                                   .rest = "-------",
                                   .value = 1,
                                   .form = OptionForm::Readonly});
  }
  out.Close("Option_RZTc");
}

void WritePartner(XmlWriter& out, DWORD feature, const XJ_DEVMODE& d, HANDLE hPrinter) {
  const auto limits = ReadLimits(GetFenwoldOptionsFromXML, hPrinter);
  out.Open("Option_Fenwold");
  // The second group of the DEVMODE's dialog switch gates the X offset and the contrast.
  const bool enabled = SwitchedOn(d.fw_dwDlgEnable, kDlgEnableSecondGroup);
  // Besides its feature bit and the switch, the X offset can be left out by MASK_X_OFFSET.
  if ((feature & FENWOLDFLAG_X_OFFSET) != 0 && enabled && !out.Masked(MASK_X_OFFSET)) {
    // The offset is split into magnitude and sign, e.g. lXOffset -15 gives value 15 and vz -.
    out.Option(IDS_X_OFFSET, {.cmd = "FCCE--r",
                              .format = "double:+2.1",
                              .rest = "----",
                              .value = static_cast<LONG>(MagnitudeOf(d.lXOffset)),
                              .vz = d.lXOffset < 0 ? "-" : "+",
                              .unit = "mm",
                              .limits = limits.Of(&FENWOLD_PARAM::lXOffset)});
  }
  if ((feature & FENWOLDFLAG_CONTRAST) != 0 && enabled) {
    out.Option(IDS_CONTRAST, {.cmd = "FCAB--r",
                              .format = "int:3",
                              .rest = "-----",
                              .value = Value(d.dwContrast),
                              .unit = "%",
                              .limits = limits.Of(&FENWOLD_PARAM::dwContrast),
                              .step = true});
  }
  // The first group of the dialog switch gates the three records below.
  const bool records = SwitchedOn(d.fw_dwDlgEnable, kDlgEnableFirstGroup);
  // A record is written only when the group is on, the feature word has its bit and the DEVMODE's
  // send word has the same bit.
  const auto sends = [&](DWORD bit) {
    return records && (feature & bit) != 0 && (d.fw_dwSend & bit) != 0;
  };
  if (sends(FENWOLDFLAG_LABEL_OFFSET)) {
    // These three records have fixed English titles rather than string ids.
    out.Option("First Label Offset", {.cmd = "FCNB--r",
                                      .format = "double:4.1",
                                      .rest = "0--",
                                      .value = Value(d.fw_dwLabelOffset),
                                      .unit = "mm",
                                      .limits = limits.Of(&FENWOLD_PARAM::dwLabelOffset)});
  }
  if (sends(FENWOLDFLAG_GAP)) {
    out.Option("Gap", {.cmd = "FCCM--r",
                       .format = "double:4.1",
                       .rest = "---",
                       .value = Value(d.fw_dwGap),
                       .unit = "mm",
                       .limits = limits.Of(&FENWOLD_PARAM::dwGap)});
  }
  if (sends(FENWOLDFLAG_LANES)) {
    out.Option("Lanes", {.cmd = "FCNA--r",
                         .format = "int:2",
                         .rest = "------",
                         .value = Value(d.fw_dwLanes),
                         .unit = "mm",
                         .limits = limits.Of(&FENWOLD_PARAM::dwLanes)});
  }
  out.Close("Option_Fenwold");
}

}  // namespace

void FillDevmodeOptionsParam(XmlWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                             LPCWSTR printerName, HANDLE hPrinter) {
  // The equipment is read by printer name and handle on each call, apart from the module section's
  // own read.
  const PRINTER_OPTIONS equipment = ReadPrinterOptions(printerName, hPrinter);
  // With the equipment dialog switched off, no options section is written.
  if (equipment.dwDlgEnable == kEquipmentOff) return;
  const DWORD* words = param.Features.dwFeature;
  const DWORD mounted = equipment.dwAusstattung;
  // Each device needs its mask bit clear and its mounted bit set; the active bit then decides
  // between Not available and its modes.
  if (!out.Masked(MASK_DISPENSER) && (mounted & P_OPTIONS_DISPENSER) != 0) {
    out.Open("Option_Dispenser");
    // A mode of kModeNotConfigured leaves the dispenser's section empty; the cutter and the
    // applicator do the same, while the scanner is written without this check.
    if (devmode.dispenser_dwMode != kModeNotConfigured) {
      WriteDispenser(out, words[FEATURE_DISPENSER], devmode, (mounted & kDispenserActive) != 0,
                     hPrinter);
    }
    out.Close("Option_Dispenser");
  }
  if (!out.Masked(MASK_CUTTER) && (mounted & P_OPTIONS_CUTTER) != 0) {
    out.Open("Option_Cutter");
    if (devmode.cutter_dwMode != kModeNotConfigured) {
      WriteCutter(out, words[FEATURE_CUTTER], devmode, (mounted & kCutterActive) != 0, hPrinter);
    }
    out.Close("Option_Cutter");
  }
  if (!out.Masked(MASK_SCANNER) && (mounted & P_OPTIONS_SCANNER) != 0) {
    out.Open("Option_Scanner");
    WriteScanner(out, devmode, (mounted & kScannerActive) != 0, hPrinter);
    out.Close("Option_Scanner");
  }
  if (!out.Masked(MASK_APPLICATOR) && (mounted & P_OPTIONS_APPLICATOR) != 0) {
    out.Open("Option_Applicator");
    if (devmode.applicator_dwMode != kModeNotConfigured)
      WriteApplicator(out, devmode, (mounted & kApplicatorActive) != 0, hPrinter);
    out.Close("Option_Applicator");
  }
}

void FillDevmodeRZTPrinterParam(XmlWriter& out, const PRINTER_PARAM& param,
                                const XJ_DEVMODE& devmode, LPCWSTR printerName, HANDLE hPrinter) {
  const PRINTER_OPTIONS equipment = ReadPrinterOptions(printerName, hPrinter);
  const DWORD* words = param.Features.dwFeature;
  const DWORD modules = equipment.dwAusstattungRZT;
  // MASK_PRINT_MODULES hides both print modules but not the partner module.
  if (!out.Masked(MASK_PRINT_MODULES)) {
    if ((modules & kRztiActive) != 0)
      WriteModuleI(out, words[FEATURE_RZT], devmode, equipment, hPrinter);
    if ((modules & kRztcActive) != 0)
      WriteModuleC(out, words[FEATURE_RZTC], devmode, equipment, hPrinter);
  }
  // The partner module's section is written whenever its active bit is set, regardless of the
  // print-module mask.
  if ((modules & kFenwoldActive) != 0) WritePartner(out, words[FEATURE_FENWOLD], devmode, hPrinter);
}

}  // namespace ekx::xml
