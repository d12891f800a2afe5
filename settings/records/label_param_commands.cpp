// The service page's label and layout commands, from the printer's stored private DEVMODE.
#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/records/printer_param_commands.h"
#include "settings/records/printer_param_commands_internal.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/spooler_queries.h"
#include "settings/stored/stored_devmode.h"
#include "settings/stored/stored_values.h"

namespace {

using xjset::CommentLine;
using xjset::Put;
using xjset::Signed;
using xjset::SignedValue;

// The label commands carry no comment lines.
const CommentLine& NoComment() {
  static const CommentLine none("");
  return none;
}

// Each command that does not fit is left out; the next is written at the same position.
template <XjplRecord id, typename... Args>
void Write(ParamCommandText& text, Args... values) {
  // Put's result is dropped, so a command that does not fit never makes the service page fail.
  static_cast<void>(Put<id>(text, NoComment(), values...));
}

bool Has(DWORD word, DWORD bits) { return (word & bits) != 0; }

// Clamps into 0..most: a negative value gives 0 and a larger one gives most. For example,
// sMultiColNumber 12 with most 9 sends 9, and -3 sends 0.
UINT AtMost(LONG value, UINT most) {
  if (value < 0) return 0;
  return static_cast<UINT>(value) < most ? static_cast<UINT>(value) : most;
}

// Label type, material, columns, rotation, mirroring and alignment, as the model offers them.
void WriteLayout(ParamCommandText& text, const XJ_DEVMODE& dm, DWORD docFeatures) {
  // Multi-column mode also forces rotation and mirroring to '0' further down.
  const bool multiColumn = Has(dm.dwFlags, PDMFLAG_MULTICOL);
  // Label type 1 is sent as 1 and every other type as 0. Models that offer only continuous
  // material send no type at all.
  if (!Has(docFeatures, DOC_FEATURE_ONLY_CONTINUOUS))
    Write<XjplRecord::FCDA>(text, dm.dwLabelType == 1 ? 1 : 0);
  if (Has(docFeatures, DOC_FEATURE_MATERIAL))
    Write<XjplRecord::FCDNC>(text, static_cast<UINT>(dm.dwMaterial));
  if (Has(docFeatures, DOC_FEATURE_MULTICOL)) {
    if (multiColumn) {
      Write<XjplRecord::FCCHA>(text, AtMost(dm.sMultiColNumber, 9));
      // The column pitch is label width plus gap, for example 5000 + 300 = 5300, and the sum is
      // capped at 99999.
      const LONG pitch = static_cast<LONG>(dm.dwMultiLabelWidth + dm.dwMultiGapWidth);
      Write<XjplRecord::FCCHB>(text, AtMost(pitch, 99999));
    } else {
      // A single column sends the FCCHA_1 form, which takes no value.
      Write<XjplRecord::FCCHA_1>(text);
    }
  }
  if (Has(docFeatures, DOC_FEATURE_ROTATE)) {
    // The ROTATED flag counts only in single-column mode. With multiColumn set, '0' is sent even
    // when the flag is on.
    const bool rotated = !multiColumn && Has(dm.dwFlags, PDMFLAG_ROTATED);
    Write<XjplRecord::FCDN>(text, rotated ? '1' : '0');
  }
  if (Has(docFeatures, DOC_FEATURE_MIRROR)) {
    const bool mirrored = !multiColumn && Has(dm.dwFlags, PDMFLAG_MIRRORED);
    Write<XjplRecord::FCDO>(text, mirrored ? '1' : '0');
  }
  if (Has(docFeatures, DOC_FEATURE_ALIGN | DOC_FEATURE_ALIGN_CENTER)) {
    // The center-only feature always sends 1 and ignores the stored dwAusrichtung. With only
    // DOC_FEATURE_ALIGN, the stored value is sent.
    const UINT alignment =
        Has(docFeatures, DOC_FEATURE_ALIGN_CENTER) ? 1u : static_cast<UINT>(dm.dwAusrichtung);
    Write<XjplRecord::FCCJ>(text, alignment);
  }
}

// Label length, gap and width in hundredths of a millimetre.
void WriteLabelSize(ParamCommandText& text, const XJ_DEVMODE& dm, DWORD docFeatures) {
  // dmPaperLength is in tenths of a millimetre, so times 10 gives hundredths: 1000 (100 mm) is
  // sent as 10000.
  Write<XjplRecord::FCCL>(text, static_cast<UINT>(dm.dmPaperLength * 10));
  if (!Has(docFeatures, DOC_FEATURE_ONLY_CONTINUOUS)) {
    // Label type 1 sends FCCM_0, which carries no gap. Every other type sends dwGap times 10.
    if (dm.dwLabelType == 1)
      Write<XjplRecord::FCCM_0>(text);
    else
      Write<XjplRecord::FCCM>(text, static_cast<UINT>(dm.dwGap * 10));
  }
  Write<XjplRecord::FCCO>(text, static_cast<UINT>(dm.dmPaperWidth * 10));
}

// The speed to send: the product-family module's own speed unless its stored type is not 0.
bool SpeedToSend(const XJ_DEVMODE& dm, DWORD deviceOptions, LPCWSTR printerName,
                 HANDLE hStorePrinter, DWORD* speed) {
  // Without the family module, the DEVMODE's general dwSpeed is used.
  if (!Has(deviceOptions, DEVOPTFLAG_TESSIVO)) {
    *speed = dm.dwSpeed;
    return true;
  }
  // If the stored options can be read and their type is not 0, no speed command is written at all.
  // If they cannot be read, the c-type speed is sent.
  PRINTER_OPTIONS options{};
  if (ReadStoredRecord(printerName, kPrinterOptions.name, hStorePrinter, options) &&
      options.dwTessivoType != 0)
    return false;
  *speed = dm.dwSpeed_Tessi_c;
  return true;
}

// Offsets, speed and contrast, as the FEATURE_PRINT word names them.
void WritePrintSettings(ParamCommandText& text, const XJ_DEVMODE& dm, DWORD featurePrint,
                        DWORD docFeatures, DWORD deviceOptions, LPCWSTR printerName,
                        HANDLE hStorePrinter) {
  if (Has(featurePrint, PRINTFLAG_Y_OFFSET)) {
    // '+' is the sign of zero and of positive offsets. For example, -25 gives '-' and 25.
    const SignedValue y = Signed(dm.lYOffset, '+');
    Write<XjplRecord::FCCD>(text, y.sign, y.magnitude);
  }
  if (Has(featurePrint, PRINTFLAG_X_OFFSET)) {
    const SignedValue x = Signed(dm.lXOffset, '+');
    Write<XjplRecord::FCCE>(text, x.sign, x.magnitude);
  }
  DWORD speed = 0;
  // The speed is written only when the feature word asks for it and SpeedToSend found a value to
  // send.
  if (Has(featurePrint, PRINTFLAG_SPEED) &&
      SpeedToSend(dm, deviceOptions, printerName, hStorePrinter, &speed))
    Write<XjplRecord::FCAA>(text, speed);
  if (Has(featurePrint, PRINTFLAG_CONTRAST)) {
    Write<XjplRecord::FCAB>(text, dm.dwContrast);
    // Colour contrast follows the normal contrast and is sent only for models with colour print.
    if (Has(docFeatures, DOC_FEATURE_COLORPRINT))
      Write<XjplRecord::FCAB_2>(text, dm.dwColorContrast);
  }
}

}  // namespace

BOOL FillLabelParam_ServicePage(DWORD featurePrint, HANDLE hPrinter, char cSoh, char cEtb,
                                LPSTR* pos, size_t* pcbRemaining, LPCWSTR printerName,
                                HANDLE hStorePrinter) {
  // All three pointers are dereferenced below, so a null one fails before anything is read.
  if (pos == nullptr || *pos == nullptr || pcbRemaining == nullptr) return FALSE;
  // The DEVMODE buffer starts zeroed, so any field that ReadDevmodeSettings does not fill reads as
  // 0.
  const xjset::HeapPtr<XJ_DEVMODE> work = xjset::AllocZeroed<XJ_DEVMODE>(sizeof(XJ_DEVMODE));
  if (work == nullptr) return FALSE;
  // Without stored settings there is no label to describe: zeros would reset the printer's.
  if (ReadDevmodeSettings(hPrinter, work.get(), nullptr) != kDevmodeCopied) {
    DebugPrintW(XJ_TRACE_LINE("ERROR UI", "PrnParamUI.cpp",
                              "FillLabelParam_ServicePage() ReadDevmodeSettings failed \r\n"));
    return FALSE;
  }
  // Both masks are read once here and passed to the writers, which never query the printer
  // themselves.
  const DWORD docFeatures = GetDocFeaturesIntern(hPrinter, nullptr);
  const DWORD deviceOptions = GetDeviceOptionsFlagsIntern(hPrinter, nullptr);

  // commentFlag is 0, so AppendComment never adds a comment line to these commands.
  ParamCommandText text{*pos, *pcbRemaining, cSoh, cEtb, 0};
  // The three writers run in this order, which is the order the commands appear in the text.
  WriteLayout(text, *work, docFeatures);
  WriteLabelSize(text, *work, docFeatures);
  WritePrintSettings(text, *work, featurePrint, docFeatures, deviceOptions, printerName,
                     hStorePrinter);
  *pos = text.pos;
  *pcbRemaining = text.remaining;
  return TRUE;
}
