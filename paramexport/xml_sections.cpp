// The XML document's sections of the device groups, the label and the layout.
#include "paramexport/command_records.h"
#include "paramexport/command_string.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_limits.h"
#include "paramexport/xml_document.h"
#include "paramexport/xml_limits.h"
#include "settings/library/option_text_ids.h"

namespace ekx::xml {

namespace {

// A data memory setting of this value or higher means the option is left out. Only values 0 to 3
// produce the data memory list.
constexpr DWORD kDataMemoryNotSent = 4;
// Highest code page that still fits in one digit. Anything above it switches the code page option
// to a two-digit format.
constexpr DWORD kCodepageOneDigitMax = 9;
// A dwRibbonControl setting equal to this selects the strong ribbon control entry "11". Any other
// non-zero setting selects the weak entry "10".
constexpr DWORD kRibbonControlStrong = 2;

// The value's sign for the "vz" attribute.
const char* SignText(LONG value) { return value < 0 ? "-" : "+"; }

// Writes the "Interface" section. Each option appears only when its own setting or feature bit
// asks for it.
void FillInterfaceXMLParam(XmlWriter& out, const PRINTER_PARAM& param, DWORD cutterMode) {
  const PRN_INTERFACE& iface = param.Interface;
  // The whole section, including its open and close tags, is skipped when none of the first three
  // options would be sent. The queue-job options are not part of this test, so with only
  // INTERFACEFLAG_QUEUE_JOB set nothing is written at all.
  if (iface.dwPrinterTime == 0 && iface.dwClearPrintMemory == 0 &&
      iface.dwDataMemory == kDataMemoryNotSent) {
    return;
  }
  out.Open("Interface");
  // Only the exact value 1 sends the PC time option. A dwPrinterTime of 2 opens the section but
  // writes nothing for the time.
  if (iface.dwPrinterTime == 1) {
    out.Option(IDS_PC_TIME, {.cmd = "FCIB--r",
                             .format = "int:2;int:2;int:2",
                             .rest = "--",
                             .value = 0,
                             .form = OptionForm::Listbox});
    out.Item("0", IDS_DO_NOT_SEND);
    out.Item("1", IDS_TRANSMIT);
    out.EndList();
  }
  if (iface.dwClearPrintMemory != 0) {
    out.Option(IDS_PRINT_MEMORY, {.cmd = "FGA---r",
                                  .format = "",
                                  .rest = "--------",
                                  .value = 0,
                                  .form = OptionForm::Checkbox});
    out.Item("0", IDS_DO_NOT_DELETE);
    out.Item("1", IDS_DELETE);
    out.EndList();
  }
  // The sent value is not the raw setting. DataMemoryValue derives it from both the stored setting
  // and the cutter mode.
  if (iface.dwDataMemory < kDataMemoryNotSent) {
    out.Option(IDS_DATA_MEMORY,
               {.cmd = "FCGD--r",
                .format = "int:1",
                .rest = "-------",
                .value = static_cast<LONG>(DataMemoryValue(iface.dwDataMemory, cutterMode)),
                .form = OptionForm::Listbox});
    out.Item("0", IDS_DATA_MEMORY_0);
    out.Item("1", IDS_DATA_MEMORY_1);
    out.Item("2", IDS_DATA_MEMORY_2);
    out.Item("3", IDS_DATA_MEMORY_3);
    out.Item("4", IDS_DATA_MEMORY_4);
    out.EndList();
  }
  // When the printer can queue jobs, the same option title is written twice with the same command.
  // Only the rest string differs between the two, and neither copy gets any list items.
  if ((param.Features.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_QUEUE_JOB) != 0) {
    for (const char* rest : {"-------", "2------"}) {
      out.Option(IDS_DATA_MEMORY, {.cmd = "RD----r",
                                   .format = "int:0",
                                   .rest = rest,
                                   .value = 0,
                                   .form = OptionForm::Listbox});
      out.EndList();
    }
  }
  out.Close("Interface");
}

// Writes the "Photocell" section. It is always opened and closed, even if every option inside it
// is filtered out by feature bits.
void FillPhotocellXMLParam(XmlWriter& out, const PRINTER_PARAM& param, DWORD dwDocFeatures,
                           DWORD dwDeviceOptions) {
  const DWORD feature = param.Features.dwFeature[FEATURE_PHOTOCELL];
  const PHOTOCELL_PARAM& photocell = param.Photocell;
  out.Open("Photocell");
  if ((feature & PHOTOCELLFLAG_TYPE) != 0) {
    // PhotocellTypeValue maps the stored type together with the feature word to the list value.
    // The items below are added according to the same feature bits.
    out.Option(IDS_LABEL_PHOTOCELL,
               {.cmd = "FCDE--r",
                .format = "int:1",
                .rest = "-------",
                .value = static_cast<LONG>(PhotocellTypeValue(feature, photocell.dwPhotocellType)),
                .form = OptionForm::Listbox});
    out.Item("0", IDS_PHOTOCELL_TRANSMISSION);
    out.Item("2", IDS_PHOTOCELL_TRANSMISSION_INVERSE);
    // Reflexion entries "1" and "3" are appended after "2". This means the item order follows the
    // feature bits, not the numeric values.
    if ((feature & PHOTOCELLFLAG_REFLEXION) != 0) {
      out.Item("1", IDS_PHOTOCELL_REFLEXION);
      out.Item("3", IDS_PHOTOCELL_REFLEXION_INVERSE);
    }
    if ((feature & PHOTOCELLFLAG_ULTRASONIC) != 0) out.Item("4", IDS_PHOTOCELL_ULTRASONIC);
    out.EndList();
  }
  // Either of the two ribbon-control feature bits enables the option.
  if ((feature & (PHOTOCELLFLAG_RIBBON_CONTROL | PHOTOCELLFLAG_RIBBON_CONT_2)) != 0) {
    // Worked values: dwRibbonControl 2 gives 11, 1 gives 10, and 0 gives 0. A document that
    // disables ribbon control also forces 0, whatever the stored setting.
    LONG value = photocell.dwRibbonControl == kRibbonControlStrong ? 11 : 10;
    if ((dwDocFeatures & DOC_FEATURE_NO_RIBBON_CONTROL) != 0 || photocell.dwRibbonControl == 0)
      value = 0;
    out.Option(IDS_RIBBON_CONTROL, {.cmd = "FCDB--r",
                                    .format = "int:1",
                                    .rest = "-------",
                                    .value = value,
                                    .form = OptionForm::Listbox});
    out.Item("00", IDS_OFF);
    out.Item("10", IDS_RIBBON_ON_WEAK);
    out.Item("11", IDS_RIBBON_ON_STRONG);
    out.EndList();
  }
  // wRibbonSave is treated as one-based, with 0 meaning the option is not offered. A stored 1 is
  // sent as 0 (Off) and a stored 2 as 1 (On).
  if ((dwDeviceOptions & DEVOPTFLAG_RIBBON_SAVE) != 0 && photocell.wRibbonSave != 0) {
    out.Option(IDS_RIBBON_SAVING, {.cmd = "FCDJ--r",
                                   .format = "int:1",
                                   .rest = "-------",
                                   .value = photocell.wRibbonSave - 1,
                                   .form = OptionForm::Listbox});
    out.Item("0", IDS_OFF);
    out.Item("1", IDS_ON);
    out.EndList();
  }
  out.Close("Photocell");
}

// Writes the "ShiftOptim" section. Every option is gated by its own SHIFTOPTIMFLAG bit, and its
// bounds come from limits read for this printer handle.
void FillShiftOptimXMLParam(XmlWriter& out, const PRINTER_PARAM& param, HANDLE hPrinter) {
  const DWORD feature = param.Features.dwFeature[FEATURE_SHIFTOPTIM];
  const SHIFT_OPTIM_PARAM& shift = param.ShiftOptim;
  // Limits are read once per call. Each option then picks its own bounds through a pointer to the
  // matching SHIFT_OPTIM_PARAM member.
  const auto limits = ReadLimits(GetShiftOptimLimitsFromXML, hPrinter);
  out.Open("ShiftOptim");
  // The helper sends the absolute value of the number and passes its sign separately through vz.
  // All options it writes use the unit "mm". If the option's feature bit is clear, it returns
  // without writing anything.
  const auto option = [&](DWORD bit, UINT title, const char* cmd, const char* format,
                          const char* rest, LONG value, const char* vz,
                          LONG SHIFT_OPTIM_PARAM::*field) {
    if ((feature & bit) == 0) return;
    out.Option(title, {.cmd = cmd,
                       .format = format,
                       .rest = rest,
                       .value = static_cast<LONG>(MagnitudeOf(value)),
                       .vz = vz,
                       .unit = "mm",
                       .limits = limits.Of(field)});
  };
  // Unlike the other shifts, the R correction marks a non-negative value with "0" instead of "+".
  // A value of -12 is therefore sent as 12 with vz "-", and 12 as 12 with vz "0".
  option(SHIFTOPTIMFLAG_RCORRECTION, IDS_R_CORRECTION, "FCDRFCr", "int:+4", "---",
         shift.lRCorrection, shift.lRCorrection < 0 ? "-" : "0", &SHIFT_OPTIM_PARAM::lRCorrection);
  option(SHIFTOPTIMFLAG_XSHIFT, IDS_X_SHIFT, "FCDRSXr", "double:+4.1", "--", shift.lXShift,
         SignText(shift.lXShift), &SHIFT_OPTIM_PARAM::lXShift);
  option(SHIFTOPTIMFLAG_YSHIFT, IDS_Y_SHIFT, "FCDRSYr", "double:+4.1", "--", shift.lYShift,
         SignText(shift.lYShift), &SHIFT_OPTIM_PARAM::lYShift);
  // The lane count carries an empty sign and an unsigned format, but it still goes through the
  // magnitude step.
  option(SHIFTOPTIMFLAG_LANES, IDS_SHIFT_LANES, "FCDRSRr", "int:6", "--", shift.lLanes, "",
         &SHIFT_OPTIM_PARAM::lLanes);
  option(SHIFTOPTIMFLAG_RSHIFT, IDS_R_SHIFT, "FCDRSZr", "double:+4.1", "--", shift.lRShift,
         SignText(shift.lRShift), &SHIFT_OPTIM_PARAM::lRShift);
  out.Close("ShiftOptim");
}

// The code pages of a printer with the Unicode list, by their index.
struct CodepageItem {
  const char* value;
  UINT text;
};
// The list values jump from 2 to 9, so a list index and its value differ after the third entry.
constexpr CodepageItem kUnicodeCodepages[] = {
    {"0", IDS_CODEPAGE_1252},  {"1", IDS_CODEPAGE_437},      {"2", IDS_CODEPAGE_850},
    {"9", IDS_CODEPAGE_852},   {"10", IDS_CODEPAGE_857},     {"11", IDS_CODEPAGE_1250},
    {"12", IDS_CODEPAGE_1251}, {"13", IDS_CODEPAGE_1253},    {"14", IDS_CODEPAGE_1254},
    {"15", IDS_CODEPAGE_1257}, {"16", IDS_CODEPAGE_UNICODE},
};
constexpr CodepageItem kStandardCodepages[] = {
    {"0", IDS_CODEPAGE_STANDARD_0}, {"1", IDS_CODEPAGE_STANDARD_1}, {"2", IDS_CODEPAGE_STANDARD_2},
    {"3", IDS_CODEPAGE_STANDARD_3}, {"4", IDS_CODEPAGE_STANDARD_4}, {"5", IDS_CODEPAGE_STANDARD_5},
    {"6", IDS_CODEPAGE_STANDARD_6}, {"7", IDS_CODEPAGE_STANDARD_7},
};
// These entries continue the standard list from value 8. They are only appended after
// kStandardCodepages, never used on their own.
constexpr CodepageItem kExtendedCodepages[] = {
    {"8", IDS_CODEPAGE_STANDARD_8},   {"9", IDS_CODEPAGE_STANDARD_9},
    {"10", IDS_CODEPAGE_STANDARD_10}, {"11", IDS_CODEPAGE_1250},
    {"12", IDS_CODEPAGE_1251},        {"13", IDS_CODEPAGE_1253},
    {"14", IDS_CODEPAGE_1254},        {"15", IDS_CODEPAGE_1257},
};

// Writes the code page list. The current value comes from the DEVMODE, and the set of entries
// depends on the device options and the interface features.
void WriteCodepage(XmlWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                   DWORD dwDeviceOptions) {
  // With wCodepage 10 the format becomes "int:2" and the rest drops one dash to "------". With 9
  // or less it stays at "int:1" and "-------".
  const bool twoDigits = devmode.wCodepage > kCodepageOneDigitMax;
  out.Option(IDS_CODEPAGE, {.cmd = "FCCN--r",
                            .format = twoDigits ? "int:2" : "int:1",
                            .rest = twoDigits ? "------" : "-------",
                            .value = devmode.wCodepage,
                            .form = OptionForm::Listbox});
  // The "not sent" entry always comes first, ahead of whichever code page list follows.
  out.Item("-", IDS_CODEPAGE_NOT_SENT);
  const auto items = [&out](const auto& list) {
    for (const CodepageItem& item : list) out.Item(item.value, item.text);
  };
  // The Unicode list replaces the standard list completely. The extended entries are only ever
  // added on the standard path.
  if ((dwDeviceOptions & kDeviceOptionUnicodeCodepages) != 0) {
    items(kUnicodeCodepages);
  } else {
    items(kStandardCodepages);
    if ((param.Features.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_EXTENDED_CODEPAGE) != 0)
      items(kExtendedCodepages);
  }
  out.EndList();
}

// Writes the material list with generated entries instead of string IDs. The list values are
// zero-based and the visible names are one-based.
void WriteMaterial(XmlWriter& out, const XJ_DEVMODE& devmode) {
  out.Option(IDS_PRINT_MATERIAL, {.cmd = "FCDNC-r",
                                  .format = "int:4",
                                  .rest = "----",
                                  .value = devmode.dwMaterial,
                                  .form = OptionForm::Listbox});
  // The bound is inclusive. With wMaxMaterial 2 the loop writes values "0", "1" and "2", labelled
  // "Material 1" to "Material 3".
  for (DWORD material = 0; material <= devmode.wMaxMaterial; ++material) {
    char value[16];
    char text[32];
    StringCchPrintfA(value, sizeof(value), "%d", material);
    StringCchPrintfA(text, sizeof(text), "Material %d", material + 1);
    out.ItemText(value, text);
  }
  out.EndList();
}

}  // namespace

// Writes the interface, photocell and shift sections in that fixed order. Each one needs its mask
// to be clear and its dialog group switched on.
void FillPrinterXMLParam(XmlWriter& out, const PRINTER_PARAM& param, DWORD dwDocFeatures,
                         DWORD cutterMode, DWORD dwDeviceOptions, HANDLE hPrinter) {
  if (!out.Masked(MASK_INTERFACE) && SwitchedOn(param.Interface.dwDlgEnable, kDlgEnableFirstGroup))
    FillInterfaceXMLParam(out, param, cutterMode);
  if (!out.Masked(MASK_PHOTOCELL) && SwitchedOn(param.Photocell.dwDlgEnable, kDlgEnableFirstGroup))
    FillPhotocellXMLParam(out, param, dwDocFeatures, dwDeviceOptions);
  // The shift section also needs at least one shift feature bit. Without one, the helper would
  // write an empty "ShiftOptim" element.
  if (!out.Masked(MASK_SHIFTOPTIM) &&
      SwitchedOn(param.ShiftOptim.dwDlgEnable, kDlgEnableSecondGroup) &&
      param.Features.dwFeature[FEATURE_SHIFTOPTIM] != 0) {
    FillShiftOptimXMLParam(out, param, hPrinter);
  }
}

void FillCodepageLabelMaterial_Param(XmlWriter& out, const PRINTER_PARAM& param,
                                     const XJ_DEVMODE& devmode, DWORD dwDocFeatures,
                                     DWORD dwDeviceOptions) {
  // The "Label" element is always written. Its three options are each filtered by their own mask
  // and conditions.
  out.Open("Label");
  // Only a bSendCodepage of exactly 1 adds the code page option.
  if (!out.Masked(MASK_CODEPAGE) && devmode.bSendCodepage == 1)
    WriteCodepage(out, param, devmode, dwDeviceOptions);
  if (!out.Masked(MASK_LABEL_TYPE) && (dwDocFeatures & DOC_FEATURE_ONLY_CONTINUOUS) == 0) {
    // Any non-zero dwLabelType is sent as 1, so only the values 0 and 1 ever reach the list.
    out.Option(IDS_LABEL_TYPE, {.cmd = "FCDA--r",
                                .format = "int:1",
                                .rest = "-------",
                                .value = devmode.dwLabelType != 0 ? 1 : 0,
                                .form = OptionForm::Listbox});
    out.Item("0", IDS_LABELS_ADHESIVE);
    out.Item("1", IDS_LABELS_CONTINUOUS);
    // The document-labels entry reuses the value "1" of the continuous entry.
    if ((dwDocFeatures & DOC_FEATURE_DOCUMENT_LABELS) != 0) out.Item("1", IDS_LABELS_DOCUMENT);
    out.EndList();
  }
  // A wMaxMaterial of 0 suppresses the list, even when the document supports materials.
  if (!out.Masked(MASK_MATERIAL) && (dwDocFeatures & DOC_FEATURE_MATERIAL) != 0 &&
      devmode.wMaxMaterial != 0) {
    WriteMaterial(out, devmode);
  }
  out.Close("Label");
}

// Writes two sections one after the other, "Layout" and then "PrinterParam". Both use one set of
// print limits read from the printer handle.
void FillLayout_Printer_Param(XmlWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                              DWORD dwDocFeatures, HANDLE hPrinter, bool tessivo,
                              LPCWSTR printerName) {
  const DWORD printFeature = param.Features.dwFeature[FEATURE_PRINT];
  const auto has = [dwDocFeatures](DWORD bit) { return (dwDocFeatures & bit) != 0; };
  const auto limits = ReadLimits(GetDevmodePrintParamFromXML, hPrinter);
  // A multi-column layout forces the rotation and mirror values to 0, whatever their own flags
  // say.
  const bool multi = (devmode.dwFlags & PDMFLAG_MULTICOL) != 0;
  out.Open("Layout");
  if (!out.Masked(MASK_ROTATION) && has(DOC_FEATURE_ROTATE)) {
    out.Option(IDS_ROTATE_LABEL,
               {.cmd = "FCDN--r",
                .format = "int:1",
                .rest = "--------",
                .value = (devmode.dwFlags & PDMFLAG_ROTATED) != 0 && !multi ? 1 : 0,
                .form = OptionForm::Checkbox});
    out.Item("0", IDS_NO);
    out.Item("1", IDS_YES);
    out.EndList();
  }
  if (!out.Masked(MASK_MIRROR) && has(DOC_FEATURE_MIRROR)) {
    out.Option(IDS_FLIP_LABEL,
               {.cmd = "FCDO--r",
                .format = "int:1",
                .rest = "--------",
                .value = (devmode.dwFlags & PDMFLAG_MIRRORED) != 0 && !multi ? 1 : 0,
                .form = OptionForm::Checkbox});
    out.Item("0", IDS_NO);
    out.Item("1", IDS_YES);
    out.EndList();
  }
  // Center-only alignment sends value 1 and offers just the center entry. Otherwise the stored
  // dwAusrichtung is sent with all three entries.
  if (!out.Masked(MASK_ALIGNMENT) && (has(DOC_FEATURE_ALIGN) || has(DOC_FEATURE_ALIGN_CENTER))) {
    const bool centred = has(DOC_FEATURE_ALIGN_CENTER);
    out.Option(IDS_LABEL_ALIGNMENT,
               {.cmd = "FCCJ--r",
                .format = "int:1",
                .rest = "--------",
                .value = centred ? 1 : static_cast<LONG>(devmode.dwAusrichtung),
                .form = OptionForm::Listbox});
    if (!centred) out.Item("0", IDS_ALIGN_LEFT);
    out.Item("1", IDS_ALIGN_CENTER);
    if (!centred) out.Item("2", IDS_ALIGN_RIGHT);
    out.EndList();
  }
  if (!out.Masked(MASK_Y_OFFSET) && (printFeature & PRINTFLAG_Y_OFFSET) != 0) {
    // A non-zero label type sends an offset of 0. The sign in vz is still taken from the stored
    // lYOffset.
    const LONG offset = devmode.dwLabelType != 0 ? 0 : devmode.lYOffset;
    out.Option(IDS_Y_OFFSET, {.cmd = "FCCD--r",
                              .format = "double:+2.1",
                              .rest = "----",
                              .value = static_cast<LONG>(MagnitudeOf(offset)),
                              .vz = SignText(devmode.lYOffset),
                              .unit = "mm",
                              .limits = limits.Of(&DEVMODE_PRINT_PARAM::lYOffset)});
  }
  if (!out.Masked(MASK_X_OFFSET) && (printFeature & PRINTFLAG_X_OFFSET) != 0) {
    out.Option(IDS_X_OFFSET, {.cmd = "FCCE--r",
                              .format = "double:+2.1",
                              .rest = "----",
                              .value = static_cast<LONG>(MagnitudeOf(devmode.lXOffset)),
                              .vz = SignText(devmode.lXOffset),
                              .unit = "mm",
                              .limits = limits.Of(&DEVMODE_PRINT_PARAM::lXOffset)});
  }
  out.Close("Layout");

  out.Open("PrinterParam");
  if (!out.Masked(MASK_SPEED) && (printFeature & PRINTFLAG_SPEED) != 0) {
    // The same test picks both the speed field and its limits, so the value and its bounds always
    // come from the same member.
    const bool moduleC = SendsModuleCSpeed(kCurrentStartPage, hPrinter, tessivo, printerName);
    out.Option(IDS_SPEED,
               {.cmd = "FCAA--r",
                .format = "int:3",
                .rest = "-----",
                .value = static_cast<LONG>(moduleC ? devmode.dwSpeed_Tessi_c : devmode.dwSpeed),
                .unit = "mm/s",
                .limits = moduleC ? limits.Of(&DEVMODE_PRINT_PARAM::dwSpeed_Tessi_c)
                                  : limits.Of(&DEVMODE_PRINT_PARAM::dwSpeed),
                .step = (printFeature & PRINTFLAG_SPEED_STEPS10) != 0});
  }
  if (!out.Masked(MASK_CONTRAST) && (printFeature & PRINTFLAG_CONTRAST) != 0) {
    out.Option(IDS_CONTRAST, {.cmd = "FCAB--r",
                              .format = "int:3",
                              .rest = "-----",
                              .value = static_cast<LONG>(devmode.dwContrast),
                              .unit = "%",
                              .limits = limits.Of(&DEVMODE_PRINT_PARAM::dwContrast),
                              .step = true});
    // The color contrast option exists only inside the contrast branch. It therefore also needs
    // the contrast mask clear and the contrast feature bit set.
    if (has(DOC_FEATURE_COLORPRINT)) {
      out.Option(IDS_CONTRAST_COLOR, {.cmd = "FCAB-2r",
                                      .format = "int:3",
                                      .rest = "-----",
                                      .value = static_cast<LONG>(devmode.dwColorContrast),
                                      .unit = "%",
                                      .limits = limits.Of(&DEVMODE_PRINT_PARAM::dwColorContrast),
                                      .step = true});
    }
  }
  // No mask is checked here; the print feature bit alone decides. The value is sent as it is, with
  // a fixed "+" sign.
  if ((printFeature & PRINTFLAG_TEAROFF_OFFSET) != 0) {
    out.Option(IDS_TEAR_OFF, {.cmd = "FCCG--r",
                              .format = "double:+2.1",
                              .rest = "----",
                              .value = devmode.lTearOffOffset,
                              .vz = "+",
                              .unit = "mm",
                              .limits = limits.Of(&DEVMODE_PRINT_PARAM::lTearOffOffset)});
  }
  // The photocell mask that hides the "Photocell" section also hides this scan position option in
  // "PrinterParam".
  if (!out.Masked(MASK_PHOTOCELL) &&
      (param.Features.dwFeature[FEATURE_PHOTOCELL] & PHOTOCELLFLAG_SCANPOSITION) != 0) {
    out.Option(IDS_SCAN_POSITION, {.cmd = "FCDEA-r",
                                   .format = "int:2",
                                   .rest = "------",
                                   .value = devmode.wAbtastPosition,
                                   .unit = "%",
                                   .limits = limits.Of(&DEVMODE_PRINT_PARAM::wScanPosition)});
  }
  // Like the tear-off option, the label change list depends only on its feature bit and has no
  // mask check.
  if ((printFeature & PRINTFLAG_LABELCHANGE) != 0) {
    out.Option(IDS_LABEL_CHANGE, {.cmd = "FCSDFCr",
                                  .format = "int:1",
                                  .rest = "-------",
                                  .value = devmode.wLabelChange,
                                  .form = OptionForm::Listbox});
    out.Item("0", IDS_CHANGE_WITHOUT_CONFIRMATION);
    out.Item("1", IDS_CHANGE_WITH_CONFIRMATION);
    out.EndList();
  }
  out.Close("PrinterParam");
}

}  // namespace ekx::xml
