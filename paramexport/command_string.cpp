// The command-string formats' device groups and document parameters.
#include "paramexport/command_string.h"

#include <algorithm>

#include "paramexport/command_records.h"
#include "paramexport/equipment_bits.h"
#include "paramexport/export_readers.h"
#include "settings/stored/stored_values.h"

namespace ekx {

namespace {

// Data memory: 4 and above send nothing; 3 is sent as 2 or 1 by the cutter mode.
constexpr DWORD kDataMemoryNotSent = 4;
constexpr DWORD kDataMemoryByCutter = 3;
// Cutter modes 0 to 3 turn a data memory of 3 into 2, and modes 4 and above turn it into 1. For
// example, cutter mode 5 sends 1.
constexpr DWORD kCutterModesWithoutMemory = 4;
// Photocell types above this are the model's special photocells.
constexpr DWORD kHighestPlainPhotocell = 3;
// A ribbon control of 2 sets both flags of the ribbon-control record. Any other nonzero value sets
// only the first flag.
constexpr DWORD kRibbonControlStrong = 2;
// SendMultiColumn clamps larger column counts to 9.
constexpr DWORD kMaxColumns = 9;
// Upper bound for the column pitch, which is label width plus gap. A sum of 100000 is sent as
// 99999 and commented as 9999.9 mm.
constexpr DWORD kMaxColumnPitch = 99999;  // 0.1 mm
// Code pages 0 to 9 go in the one-digit record, and 10 and above in the two-digit one.
constexpr DWORD kCodepageOneDigitMax = 9;

// Photocell type and ribbon control are each gated by their own feature bits. Ribbon save follows
// only with the device option and a nonzero stored value.
void FillPhotocellParam(CommandWriter& out, const PRINTER_PARAM& param, DWORD dwDocFeatures,
                        DWORD dwDeviceOptions) {
  const DWORD feature = param.Features.dwFeature[FEATURE_PHOTOCELL];
  const PHOTOCELL_PARAM& photocell = param.Photocell;
  SendPhotocellType(out, feature, photocell);
  SendRibbonControl(out, feature, photocell, dwDocFeatures);
  if ((dwDeviceOptions & DEVOPTFLAG_RIBBON_SAVE) != 0 && photocell.wRibbonSave != 0) {
    // The stored ribbon save is one above the sent value, so 0 sends nothing and 1 sends 0.
    out.Record<XjplRecord::FCDJ>(photocell.wRibbonSave - 1u);
    out.Comment("\t// Ribbon Save \n");
  }
}

// The rotation and mirror flags are not sent with multi-column labels.
char FlagCharacter(DWORD dwFlags, DWORD flag) {
  if ((dwFlags & PDMFLAG_MULTICOL) != 0) return '0';
  // Without multi-column, the result is '1' when the bit is set. SendStartPage compares the
  // character with '1' to pick the yes or no comment.
  return (dwFlags & flag) != 0 ? '1' : '0';
}

void SendMultiColumn(CommandWriter& out, const XJ_DEVMODE& devmode) {
  const bool multi = (devmode.dwFlags & PDMFLAG_MULTICOL) != 0;
  // The short is read through WORD, so a negative count becomes large and is clamped to 9. A count
  // of 12 also sends 9.
  const DWORD columns =
      multi ? std::min<DWORD>(static_cast<WORD>(devmode.sMultiColNumber), kMaxColumns) : 1;
  if (multi) {
    // A multi-column label sends its clamped count.
    out.Record<XjplRecord::FCCHA>(columns);
  } else {
    // A single column uses the fixed one-column record, and the comment shows 1.
    out.Record<XjplRecord::FCCHA_1>();
  }
  out.Comment("\t// MultiColumn %d \n", columns);
  // Only multi-column labels get the pitch record.
  if (!multi) return;
  const DWORD pitch =
      std::min<DWORD>(devmode.dwMultiLabelWidth + devmode.dwMultiGapWidth, kMaxColumnPitch);
  out.Record<XjplRecord::FCCHB>(pitch);
  out.Comment("\t// MultiColumn ColWidth %.1f mm \n", pitch / 10.0);
}

// Whether X offset or contrast is sent: by the print feature, or where the model has the partner
// module (and the variant follows it) by the partner's feature and its group switch.
bool PrintValueSent(const StartPageVariant& variant, const PRINTER_PARAM& param,
                    const XJ_DEVMODE& devmode, DWORD printBit, DWORD partnerBit) {
  // A partner feature word of 0 means the model lacks the partner module.
  const DWORD partner = param.Features.dwFeature[FEATURE_FENWOLD];
  // In that case, or where the variant does not follow the partner, the print feature's bit
  // decides.
  if (!variant.partnerModule || partner == 0)
    return (param.Features.dwFeature[FEATURE_PRINT] & printBit) != 0;
  // Otherwise the print bit is ignored, and both the partner bit and the devmode's second switch
  // pair must hold.
  return (partner & partnerBit) != 0 && SwitchedOn(devmode.fw_dwDlgEnable, kDlgEnableSecondGroup);
}

LPCSTR AlignmentText(DWORD alignment) {
  // 0 is left, 1 is center, and any other value is right. Each text carries the comment's line
  // end.
  if (alignment == 0) return "left \n";
  return alignment == 1 ? "center \n" : "right \n";
}

}  // namespace

// Halves round away from zero. 14 gives 1, 15 gives 2, -14 gives -19/10 = -1, and -15 gives -2.
LONG RoundToTenth(LONG x) { return x < 0 ? (x - 5) / 10 : (x + 5) / 10; }

DWORD DataMemoryValue(DWORD dataMemory, DWORD cutterMode) {
  // Values other than 3 pass through unchanged. FillInterfaceRows keeps 4 and above from being
  // sent at all.
  if (dataMemory != kDataMemoryByCutter) return dataMemory;
  return cutterMode < kCutterModesWithoutMemory ? 2 : 1;
}

DWORD PhotocellTypeValue(DWORD feature, DWORD photocellType) {
  // Types 0 to 3 pass through.
  if (photocellType <= kHighestPlainPhotocell) return photocellType;
  // Above 3, the ultrasonic flag wins even when the second normal flag is also set.
  if ((feature & PHOTOCELLFLAG_ULTRASONIC) != 0) return 4;
  if ((feature & PHOTOCELLFLAG_NORMAL_2) != 0) return 5;
  // Without either flag, a type above 3 is sent as stored.
  return photocellType;
}

bool SendsModuleCSpeed(const StartPageVariant& variant, HANDLE hPrinter, bool tessivo,
                       LPCWSTR printerName) {
  // Only the product-family module can use the module-c speed.
  if (!tessivo) return false;
  // Depending on the variant, the type comes from its own stored record or from the printer
  // options' dwTessivoType.
  if (variant.speedByTessivoType) {
    DWORD type = 0;
    // A failed read counts the same as type 0, so the module-c speed is chosen.
    return !ReadStoredRecord(printerName, kTessivoType.name, hPrinter, type) || type == 0;
  }
  PRINTER_OPTIONS equipment{};
  return !ReadStoredRecord(printerName, kPrinterOptions.name, hPrinter, equipment) ||
         equipment.dwTessivoType == 0;
}

void FillInterfaceRows(CommandWriter& out, const PRINTER_PARAM& param, DWORD cutterMode) {
  const PRN_INTERFACE& iface = param.Interface;
  // Only the value 1 sends the time. It is the local clock at export time, not a stored value.
  if (iface.dwPrinterTime == 1) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    out.Record<XjplRecord::FCIB>(now.wHour, now.wMinute, now.wSecond);
    out.Comment("\t// Time \n");
  }
  if (iface.dwClearPrintMemory != 0) {
    out.Record<XjplRecord::FGA>();
    out.Comment("\t// delete print memory \n");
  }
  // Values 0 to 3 are sent, and 3 is resolved through the cutter mode.
  if (iface.dwDataMemory < kDataMemoryNotSent) {
    out.Record<XjplRecord::FCGD>(DataMemoryValue(iface.dwDataMemory, cutterMode));
    out.Comment("\t// Data memory \n");
  }
  // The abort needs the queue feature, the first switch pair, all parameters being sent
  // (dwSendParam 0) and a dwQueueJob of 0.
  if ((param.Features.dwFeature[FEATURE_INTERFACE] & INTERFACEFLAG_QUEUE_JOB) != 0 &&
      SwitchedOn(iface.dwDlgEnable, kDlgEnableFirstGroup) && iface.dwSendParam == 0 &&
      iface.dwQueueJob == 0) {
    out.AbortRecords();
    out.Comment("\t// old job aborted \n");
  }
}

void SendPhotocellType(CommandWriter& out, DWORD feature, const PHOTOCELL_PARAM& photocell) {
  // Without the type feature bit, nothing is written.
  if ((feature & PHOTOCELLFLAG_TYPE) == 0) return;
  out.Record<XjplRecord::FCDE>(PhotocellTypeValue(feature, photocell.dwPhotocellType));
  // The comment shows the stored type, while the record carries the mapped one, so the two differ
  // for types above 3.
  out.Comment("\t// Photocell Type %d \n", photocell.dwPhotocellType);
}

void SendRibbonControl(CommandWriter& out, DWORD feature, const PHOTOCELL_PARAM& photocell,
                       DWORD dwDocFeatures) {
  // Either ribbon-control feature bit is enough to write the record.
  if ((feature & (PHOTOCELLFLAG_RIBBON_CONTROL | PHOTOCELLFLAG_RIBBON_CONT_2)) == 0) return;
  // When the document forbids ribbon control, the record still goes out, with both flags 0.
  const bool sent = (dwDocFeatures & DOC_FEATURE_NO_RIBBON_CONTROL) == 0;
  const INT on = sent && photocell.dwRibbonControl != 0 ? 1 : 0;
  // A stored 2 sends 1,1, a stored 1 sends 1,0, and a stored 0 sends 0,0.
  const INT strong = sent && photocell.dwRibbonControl == kRibbonControlStrong ? 1 : 0;
  out.Record<XjplRecord::FCDB>(on, strong);
  out.Comment("\t// Ribbon-Control OnOff:%c - WeakStrong:%c \n", '0' + on, '0' + strong);
}

void FillShiftOptimParam(CommandWriter& out, const SHIFT_OPTIM_PARAM& shift) {
  // The R correction sends '0' rather than '+' for a non-negative value, unlike the shifts below,
  // which use SignOf.
  const char rSign = shift.lRCorrection < 0 ? '-' : '0';
  out.Record<XjplRecord::FCDRFC>(rSign, MagnitudeOf(shift.lRCorrection));
  out.Comment("\t// R correction %d \n", shift.lRCorrection);
  // Shifts are in tenths. An lXShift of -25 sends '-' and 25 and is commented as -2.5.
  out.Record<XjplRecord::FCDRSX>(SignOf(shift.lXShift), MagnitudeOf(shift.lXShift));
  out.Comment("\t// X Shift %.1f \n", shift.lXShift / 10.0);
  out.Record<XjplRecord::FCDRSY>(SignOf(shift.lYShift), MagnitudeOf(shift.lYShift));
  out.Comment("\t// Y Shift %.1f \n", shift.lYShift / 10.0);
  // Lanes go unsigned and unscaled.
  out.Record<XjplRecord::FCDRSR>(shift.lLanes);
  out.Comment("\t// lanes %d \n", shift.lLanes);
  out.Record<XjplRecord::FCDRSZ>(SignOf(shift.lRShift), MagnitudeOf(shift.lRShift));
  out.Comment("\t// R Shift %.1f \n", shift.lRShift / 10.0);
}

void SendCodepage(CommandWriter& out, DWORD codepage) {
  if (codepage > kCodepageOneDigitMax) {
    out.Record<XjplRecord::FCCN_2Digits>(codepage);
  } else {
    out.Record<XjplRecord::FCCN>(codepage);
  }
  out.Comment("\t// Codepage %d \n", codepage);
}

void SendLabelTypeAndMaterial(CommandWriter& out, const XJ_DEVMODE& devmode, DWORD dwDocFeatures) {
  // Documents limited to continuous material skip the label type. Any nonzero dwLabelType counts
  // as endless.
  if (!out.Masked(MASK_LABEL_TYPE) && (dwDocFeatures & DOC_FEATURE_ONLY_CONTINUOUS) == 0) {
    const INT endless = devmode.dwLabelType != 0 ? 1 : 0;
    out.Record<XjplRecord::FCDA>(endless);
    out.Comment(endless != 0 ? "\t// Label Type Endless %d \n" : "\t// Label Type Single %d \n",
                endless);
  }
  // Material needs the document feature and at least one material in the devmode.
  if (!out.Masked(MASK_MATERIAL) && (dwDocFeatures & DOC_FEATURE_MATERIAL) != 0 &&
      devmode.wMaxMaterial != 0) {
    out.Record<XjplRecord::FCDNC>(devmode.dwMaterial);
    out.Comment("\t// Material %d \n", devmode.dwMaterial);
  }
}

void SendStartPage(CommandWriter& out, const StartPageVariant& variant, const PRINTER_PARAM& param,
                   const XJ_DEVMODE& devmode, DWORD dwDocFeatures, HANDLE hPrinter, bool tessivo,
                   LPCWSTR printerName) {
  const DWORD printFeature = param.Features.dwFeature[FEATURE_PRINT];
  const auto has = [dwDocFeatures](DWORD bit) { return (dwDocFeatures & bit) != 0; };
  // Each value needs its mask bit clear. The order of these blocks is the order of the records in
  // the text.
  if (!out.Masked(MASK_MULTICOL) && has(DOC_FEATURE_MULTICOL)) SendMultiColumn(out, devmode);
  if (!out.Masked(MASK_ROTATION) && has(DOC_FEATURE_ROTATE)) {
    const char rotated = FlagCharacter(devmode.dwFlags, PDMFLAG_ROTATED);
    out.Record<XjplRecord::FCDN>(rotated);
    out.Comment("\t// Label Rotated - %s", rotated == '1' ? "yes \n" : "no \n");
  }
  if (!out.Masked(MASK_ROTATION_STEPS) && has(DOC_FEATURE_ROTATE_STEPS)) {
    out.Record<XjplRecord::FCDND>(devmode.wRotate90Steps);
    out.Comment("\t// Label Rotated - %d\260 \n", devmode.wRotate90Steps * 90);
  }
  if (!out.Masked(MASK_MIRROR) && has(DOC_FEATURE_MIRROR)) {
    const char mirrored = FlagCharacter(devmode.dwFlags, PDMFLAG_MIRRORED);
    out.Record<XjplRecord::FCDO>(mirrored);
    out.Comment("\t// Label Mirrored - %s", mirrored == '1' ? "yes \n" : "no \n");
  }
  if (!out.Masked(MASK_ALIGNMENT) && (has(DOC_FEATURE_ALIGN) || has(DOC_FEATURE_ALIGN_CENTER))) {
    // The center document feature forces 1 over the devmode's dwAusrichtung.
    const DWORD alignment = has(DOC_FEATURE_ALIGN_CENTER) ? 1 : devmode.dwAusrichtung;
    out.Record<XjplRecord::FCCJ>(alignment);
    out.Comment("\t// Label Alignment - %s", AlignmentText(alignment));
  }
  // Only variants with labelWidth send this value. The record gets ten times dmPaperWidth, and the
  // comment reads it in tenths of a millimetre. For example, 1000 sends 10000 and shows 100.0 mm.
  if (variant.labelWidth && !out.Masked(MASK_LABEL_WIDTH_OLD)) {
    out.Record<XjplRecord::FCCO>(devmode.dmPaperWidth * 10);
    out.Comment("\t// Label Width %3.1f mm \n", devmode.dmPaperWidth / 10.0);
  }
  if (!out.Masked(MASK_Y_OFFSET) && (printFeature & PRINTFLAG_Y_OFFSET) != 0) {
    // Continuous material has no Y offset.
    const LONG offset = devmode.dwLabelType != 0 ? 0 : devmode.lYOffset;
    // Continuous material still sends the record, as +0.
    out.Record<XjplRecord::FCCD>(SignOf(offset), MagnitudeOf(offset));
    out.Comment("\t// Y Offset %c%d \n", SignOf(offset), MagnitudeOf(offset));
  }
  if (!out.Masked(MASK_X_OFFSET) &&
      PrintValueSent(variant, param, devmode, PRINTFLAG_X_OFFSET, FENWOLDFLAG_X_OFFSET)) {
    out.Record<XjplRecord::FCCE>(SignOf(devmode.lXOffset), MagnitudeOf(devmode.lXOffset));
    out.Comment("\t// X Offset %c%d \n", SignOf(devmode.lXOffset), MagnitudeOf(devmode.lXOffset));
  }
  if (!out.Masked(MASK_SPEED) && (printFeature & PRINTFLAG_SPEED) != 0) {
    // The module-c speed replaces dwSpeed only where SendsModuleCSpeed says so.
    const DWORD speed = SendsModuleCSpeed(variant, hPrinter, tessivo, printerName)
                            ? devmode.dwSpeed_Tessi_c
                            : devmode.dwSpeed;
    out.Record<XjplRecord::FCAA>(speed);
    out.Comment("\t// Speed %d \n", speed);
  }
  if (!out.Masked(MASK_CONTRAST) &&
      PrintValueSent(variant, param, devmode, PRINTFLAG_CONTRAST, FENWOLDFLAG_CONTRAST)) {
    // The color contrast depends on Record's result for the contrast and on a color-printing
    // document.
    const bool sent = out.Record<XjplRecord::FCAB>(devmode.dwContrast);
    out.Comment("\t// Contrast %d \n", devmode.dwContrast);
    if (sent && has(DOC_FEATURE_COLORPRINT)) {
      out.Record<XjplRecord::FCAB_2>(devmode.dwColorContrast);
      out.Comment("\t// Color Contrast %d \n", devmode.dwColorContrast);
    }
  }
}

void FillPrinterParam(CommandWriter& out, const PRINTER_PARAM& param, DWORD dwDocFeatures,
                      DWORD cutterMode, DWORD dwDeviceOptions) {
  // Interface and photocell need the first switch pair. Shift optimisation needs the second pair
  // and a nonzero feature word.
  if (!out.Masked(MASK_INTERFACE) && SwitchedOn(param.Interface.dwDlgEnable, kDlgEnableFirstGroup))
    FillInterfaceRows(out, param, cutterMode);
  if (!out.Masked(MASK_PHOTOCELL) && SwitchedOn(param.Photocell.dwDlgEnable, kDlgEnableFirstGroup))
    FillPhotocellParam(out, param, dwDocFeatures, dwDeviceOptions);
  if (!out.Masked(MASK_SHIFTOPTIM) &&
      SwitchedOn(param.ShiftOptim.dwDlgEnable, kDlgEnableSecondGroup) &&
      param.Features.dwFeature[FEATURE_SHIFTOPTIM] != 0) {
    FillShiftOptimParam(out, param.ShiftOptim);
  }
}

void ParamStartDoc(CommandWriter& out, const XJ_DEVMODE& devmode, DWORD dwDocFeatures) {
  // The marker goes straight into the text, outside any mask.
  if (out.CommentsOn()) out.text().Append("<!-- Devmode --> \n");
  // Only a bSendCodepage of exactly 1 sends the code page.
  if (!out.Masked(MASK_CODEPAGE) && devmode.bSendCodepage == 1)
    SendCodepage(out, devmode.wCodepage);
  SendLabelTypeAndMaterial(out, devmode, dwDocFeatures);
}

void ParamStartPage(CommandWriter& out, const PRINTER_PARAM& param, const XJ_DEVMODE& devmode,
                    DWORD dwDocFeatures, HANDLE hPrinter, bool tessivo, LPCWSTR printerName) {
  // The older format calls SendStartPage with kOlderStartPage instead.
  SendStartPage(out, kCurrentStartPage, param, devmode, dwDocFeatures, hPrinter, tessivo,
                printerName);
}

void FillDevmodeDeviceParam(CommandWriter& out, const PRINTER_PARAM& param,
                            const XJ_DEVMODE& devmode) {
  const DWORD printFeature = param.Features.dwFeature[FEATURE_PRINT];
  // Label change and tear-off offset need only their print feature bits, with no mask. The scan
  // position shares the photocell mask.
  if ((printFeature & PRINTFLAG_LABELCHANGE) != 0) {
    out.Record<XjplRecord::FCSDFC>(devmode.wLabelChange);
    out.Comment("\t// Label change %d \n", devmode.wLabelChange);
  }
  if ((printFeature & PRINTFLAG_TEAROFF_OFFSET) != 0) {
    out.Record<XjplRecord::FCCG>(devmode.lTearOffOffset);
    out.Comment("\t// TearOff Offset %d \n", devmode.lTearOffOffset);
  }
  if (!out.Masked(MASK_PHOTOCELL) &&
      (param.Features.dwFeature[FEATURE_PHOTOCELL] & PHOTOCELLFLAG_SCANPOSITION) != 0) {
    out.Record<XjplRecord::FCDEA>(devmode.wAbtastPosition);
    out.Comment("\t// Label Scanposition %d%% \n", devmode.wAbtastPosition);
  }
}

}  // namespace ekx
