// The document groups of the settings export, LayoutSize to Fonts: the stored private DEVMODE, the
// material names, the barcode tables and the vector-font range, each group under the model's gates.
#include <cstring>
#include <span>

#include "settings/models/barcode_tables.h"
#include "settings/models/doc_features.h"
#include "settings/stored/registry_storage.h"
#include "settings/stored/stored_values.h"
#include "settings/xml/vector_fonts.h"
#include "settings/xml/xml_item_tables.h"
#include "ui/settings_files/settings_export_internal.h"

namespace xjset {
namespace {

// Shorthands for items bound to fields of the stored private DEVMODE. XJ_DM_FLAG always tests a
// bit of dwFlags, so a flag kept in another word (dwKommandoFontFlags) is spelled out with
// XJ_EXPORT_FLAG. All three are undefined before the anonymous namespace closes, so they stay
// inside this file.
#define XJ_DM_NUMBER(field, name) XJ_EXPORT_NUMBER(XJ_DEVMODE, field, name)
#define XJ_DM_FLAG(bit, name) XJ_EXPORT_FLAG(XJ_DEVMODE, dwFlags, bit, name)
#define XJ_DM_TEXT(field, name) XJ_EXPORT_TEXT(XJ_DEVMODE, field, name)

// ---------------------------------------------------------------------------
// Layout and size

constexpr ExportItem kLayoutItems[] = {
    XJ_DM_FLAG(PDMFLAG_ROTATED, "Rotate"),    XJ_DM_FLAG(PDMFLAG_MIRRORED, "Mirror"),
    XJ_DM_NUMBER(dwAusrichtung, "Alignment"), XJ_DM_NUMBER(dmOrientation, "Orientation"),
    XJ_DM_FLAG(PDMFLAG_DREHEN, "RotateAny"),  XJ_DM_NUMBER(dwWinkel, "RotateValue"),
    XJ_DM_FLAG(PDMFLAG_INVERS, "Inverse"),
};
// Kept apart from kLayoutItems because WriteLayoutSize writes it only for models whose mask has
// DOC_FEATURE_ROTATE_STEPS. It then lands last in the Layout block, behind "Inverse".
constexpr ExportItem kRotateStepsItems[] = {XJ_DM_NUMBER(wRotate90Steps, "Rotate90Steps")};
// "W2010" is written as 0 or 1 from the PDMFLAG_LANDSCAPE_DISABLE bit of dwFlags. "Correction" is
// a number taken from wPrioritaet.
constexpr ExportItem kSizeItems[] = {
    XJ_DM_NUMBER(dmPaperSize, "PaperSize"),         XJ_DM_NUMBER(dmPaperLength, "PaperLength"),
    XJ_DM_NUMBER(dmPaperWidth, "PaperWidth"),       XJ_DM_NUMBER(wPrioritaet, "Correction"),
    XJ_DM_FLAG(PDMFLAG_LANDSCAPE_DISABLE, "W2010"),
};
// Split from kSizeItems so that the stored "EnableUserForm" flag can be written between the paper
// items and the copies items inside the same Size block.
constexpr ExportItem kCopiesItems[] = {
    XJ_DM_FLAG(PDMFLAG_COPIES, "CopiesMode"),
    XJ_DM_NUMBER(dwAnzahlKopien, "NumCopies"),
    XJ_DM_FLAG(PDMFLAG_ENABLE_FITTOPAGE, "EnableFitToPage"),
    XJ_DM_NUMBER(wFitToPage, "FitToPageValue"),
};

// 1 when the stored "EnableUserForm" (per-user copy first) is 1; a shorter value counts with
// zeros behind it.
bool UserFormEnabled(const ExportSources& sources) {
  // Only a stored value of exactly 1 gives true: 2 or any other value counts as off. A record that
  // cannot be read also gives false, because the && stops before the compare.
  DWORD enabled = 0;
  return ReadStoredRecord(sources.printerName, kEnableUserForm.name, sources.hPrinter, enabled) &&
         enabled == 1;
}

// The group has two blocks. Layout holds the DEVMODE layout items, plus Rotate90Steps when the
// model has DOC_FEATURE_ROTATE_STEPS. Size holds the paper items, then EnableUserForm from the
// stored values, then the copies items.
void WriteLayoutSize(ExportWriter& out, const ExportSources& sources) {
  out.OpenGroup(TEXT("<!-- Dialog: Layout - Groesse -->"), TEXT("LayoutSize"));
  out.Open(2, TEXT("Layout"));
  out.Items(3, kLayoutItems, &sources.devmode);
  if ((sources.docFeatures & DOC_FEATURE_ROTATE_STEPS) != 0)
    out.Items(3, kRotateStepsItems, &sources.devmode);
  out.Close(2, TEXT("Layout"));
  out.Open(2, TEXT("Size"));
  out.Items(3, kSizeItems, &sources.devmode);
  out.Flag(3, TEXT("EnableUserForm"), UserFormEnabled(sources));
  out.Items(3, kCopiesItems, &sources.devmode);
  out.Close(2, TEXT("Size"));
  out.CloseGroup(TEXT("LayoutSize"));
}

// ---------------------------------------------------------------------------
// Material and multi-track labels

constexpr ExportItem kMatDlgItems[] = {
    XJ_DM_NUMBER(dwLabelType, "LabelType"),       XJ_DM_NUMBER(dwGap, "Gap"),
    XJ_DM_NUMBER(dwMaterial, "MatSelect"),        XJ_DM_NUMBER(wMaxMaterial, "MaxMaterial"),
    XJ_DM_NUMBER(wBelegOffset, "DocumentOffset"), XJ_DM_NUMBER(wBelegFontH1, "DocumentFontH1"),
};
constexpr ExportItem kMulticolItems[] = {
    XJ_DM_FLAG(PDMFLAG_MULTICOL, "Mode"),
    XJ_DM_NUMBER(dwMultiLabelWidth, "MultiLabelWidth"),
    XJ_DM_NUMBER(dwMultiGapWidth, "MultiGapWidth"),
    XJ_DM_NUMBER(sMultiColNumber, "MultiColNumber"),
};

// A material name shorter than this ends the list.
constexpr size_t kShortestMaterialName = 4;

// The printer data's "MaterialName" list as "Material1" onwards: from its start up to the first
// name of three characters or fewer, or until the characters walked (with their nulls) reach the
// value's end less its closing null. Nothing for a list that is missing, of 2 bytes or less, or
// longer than the stored list may be.
void WriteMaterialNames(ExportWriter& out, HANDLE hPrinter) {
  // The read is limited to kLimitBytes, while list holds one character more. The last element is
  // never filled and stays 0, so a name is never left without a null behind it inside the buffer.
  constexpr DWORD kLimitBytes = kMaterialNameMaxChars * sizeof(WCHAR);
  WCHAR list[kMaterialNameMaxChars + 1] = {};
  DWORD type = 0;
  DWORD size = 0;
  // A failed read, a value of one character or less (2 bytes) and a size over the limit all write
  // no material names. The size <= 2 test also keeps size - 2 further down from wrapping below
  // zero.
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(kMaterialName.name), &type,
                      reinterpret_cast<LPBYTE>(list), kLimitBytes, &size) != ERROR_SUCCESS ||
      size <= 2 || size > kLimitBytes) {
    return;
  }
  // The value's byte count is turned into characters. Example: "Paper\0Label\0\0" is 13
  // characters, so size is 26 and chars is 13.
  const size_t chars = size / sizeof(WCHAR);
  size_t walked = 0;
  // number counts the names written so far, so the items are named "Material1", "Material2" and so
  // on, with no gaps.
  for (INT number = 1; walked < chars; ++number) {
    const WCHAR* name = list + walked;
    size_t length = 0;
    while (walked + length < chars && name[length] != 0) ++length;
    // A name of up to three characters ends the list, and every name behind it is left out too.
    // Example: "A4" has length 2 and stops the list there, while "Roll" has length 4 and is
    // written.
    if (length < kShortestMaterialName) return;
    WCHAR item[32];
    static_cast<void>(StringCchPrintfW(item, 32, TEXT("Material%d"), number));
    out.Text(3, item, name, length);
    walked += length + 1;
    // walked counts characters, so 2 * walked is a byte count. Trace of size 26: after "Paper",
    // walked is 6 and 12 < 24, so the loop goes on. After "Label", walked is 12 and 24 >= 24, so
    // it stops before the closing null.
    if (2 * walked >= size - 2) return;
  }
}

// The material names are written inside the MatDlg block, behind its DEVMODE items. The Multicol
// block follows as a block of its own.
void WriteMaterialMulticol(ExportWriter& out, const ExportSources& sources) {
  out.OpenGroup(TEXT("<!-- Dialog: Material - Mehrbahn -->"), TEXT("MaterialMulticol"));
  out.Open(2, TEXT("MatDlg"));
  out.Items(3, kMatDlgItems, &sources.devmode);
  WriteMaterialNames(out, sources.hPrinter);
  out.Close(2, TEXT("MatDlg"));
  out.Block(TEXT("Multicol"), kMulticolItems, &sources.devmode);
  out.CloseGroup(TEXT("MaterialMulticol"));
}

// ---------------------------------------------------------------------------
// Barcodes

constexpr ExportItem kPrinterBarcodeItems[] = {
    XJ_DM_NUMBER(dwBarcodeFusspunkt, "Fusspunkt"),
    XJ_DM_NUMBER(dwBarcodeDrehung, "Drehung"),
    XJ_EXPORT_FLAG(XJ_DEVMODE, dwKommandoFontFlags, 0x1, "Ende_CRLF"),
    XJ_EXPORT_FLAG(XJ_DEVMODE, dwKommandoFontFlags, 0x4, "Ende_FNC1"),
};
// Written only when the stored 1D barcode table could be read, because WriteBarcode places this
// block inside that branch.
constexpr ExportItem kCorrectionItems[] = {
    XJ_DM_FLAG(PDMFLAG_BARCODE_AUTOCORR, "Format"),
    XJ_DM_FLAG(PDMFLAG_BARCODE_DESEGMENT, "Desegment"),
    XJ_DM_FLAG(PDMFLAG_BARCODE_FNC1_ENDE, "EndAttach"),
    XJ_DM_FLAG(PDMFLAG_ENDCHAR_CRLF, "EndChar_CRLF"),
    XJ_DM_FLAG(PDMFLAG_SPLITKORR, "SplitKorr"),
};

// The items of a 1D block: a ratio entry's own nine; "AutoModus" and the EAN entry's items; the
// Code 128 family's first five items behind "AutoModus", taken from a module-width entry or, for
// EAN 128, from its EAN entry (whose fields lie elsewhere); "AutoModus" and the module-width items.
enum class Items1D { Ratio, Ean, Code128, Ean128, Modul };

// One 1D barcode block. offset is added to the table's address to find the entry, and items picks
// which reader tables describe that entry's fields.
struct Block1D {
  LPCWSTR tag;
  size_t offset;  // of the entry in BARCODES_1D
  Items1D items;
};

// In file order.
constexpr Block1D kBlocks1D[] = {
    {TEXT("<Code39_21>"), offsetof(BARCODES_1D, barCode39_21), Items1D::Ratio},
    {TEXT("<Code39_52>"), offsetof(BARCODES_1D, barCode39_52), Items1D::Ratio},
    {TEXT("<Code39_31>"), offsetof(BARCODES_1D, barCode39_31), Items1D::Ratio},
    {TEXT("<Code39_21Ex>"), offsetof(BARCODES_1D, barCode39_21Ex), Items1D::Ratio},
    {TEXT("<Code39_52Ex>"), offsetof(BARCODES_1D, barCode39_52Ex), Items1D::Ratio},
    {TEXT("<Code39_31Ex>"), offsetof(BARCODES_1D, barCode39_31Ex), Items1D::Ratio},
    {TEXT("<PZN_21>"), offsetof(BARCODES_1D, barPZN_21), Items1D::Ratio},
    {TEXT("<PZN_52>"), offsetof(BARCODES_1D, barPZN_52), Items1D::Ratio},
    {TEXT("<PZN_31>"), offsetof(BARCODES_1D, barPZN_31), Items1D::Ratio},
    {TEXT("<Code25I_21>"), offsetof(BARCODES_1D, barCode25I_21), Items1D::Ratio},
    {TEXT("<Code25I_52>"), offsetof(BARCODES_1D, barCode25I_52), Items1D::Ratio},
    {TEXT("<Code25I_31>"), offsetof(BARCODES_1D, barCode25I_31), Items1D::Ratio},
    {TEXT("<EAN8>"), offsetof(BARCODES_1D, barEAN8), Items1D::Ean},
    {TEXT("<EAN13>"), offsetof(BARCODES_1D, barEAN13), Items1D::Ean},
    {TEXT("<EAN_ADDON>"), offsetof(BARCODES_1D, barEAN_ADDON), Items1D::Ean},
    {TEXT("<UPCA>"), offsetof(BARCODES_1D, barUPCA), Items1D::Ean},
    {TEXT("<UPCE>"), offsetof(BARCODES_1D, barUPCE), Items1D::Ean},
    {TEXT("<Code128>"), offsetof(BARCODES_1D, barCode128), Items1D::Code128},
    {TEXT("<EAN128>"), offsetof(BARCODES_1D, barEAN128), Items1D::Ean128},
    {TEXT("<Code93>"), offsetof(BARCODES_1D, barCode93), Items1D::Modul},
    {TEXT("<Codabar>"), offsetof(BARCODES_1D, barCodabar), Items1D::Ratio},
    {TEXT("<Code128A>"), offsetof(BARCODES_1D, barCode128A), Items1D::Code128},
    {TEXT("<Code128B>"), offsetof(BARCODES_1D, barCode128B), Items1D::Code128},
    {TEXT("<Identcode>"), offsetof(BARCODES_1D, barIdentcode), Items1D::Modul},
    {TEXT("<Leitcode>"), offsetof(BARCODES_1D, barLeitcode), Items1D::Modul},
    {TEXT("<Pharmacode>"), offsetof(BARCODES_1D, barPharmacode), Items1D::Modul},
};

// The Code 128 family writes the items that the EAN and the module-width entries share.
constexpr size_t kCode128Items = 5;

// Every entry and 2D block starts with "AutoModus" at the same place, the first item of a ratio
// entry.
static_assert(offsetof(BARCODE_1D_EAN, bAutoModus) == offsetof(BARCODE_1D, bAutoModus));
static_assert(offsetof(BARCODE_1D_MODUL, bAutoModus) == offsetof(BARCODE_1D, bAutoModus));
// WriteAutoModus applies the ratio head table's AutoModus offset to every kind of entry. If a
// layout change moved this field, the build would stop here instead of writing some other field's
// bytes as AutoModus.
static_assert(offsetof(BARCODE_ITF, bAutoModus) == offsetof(BARCODE_1D, bAutoModus));

// The first item of kXml1DHeadItems is taken as AutoModus for every entry. ReaderItem reads 16 or
// 32 bits at entry + offset, as its field says.
void WriteAutoModus(ExportWriter& out, const BYTE* entry) {
  const XmlNumberItem& autoModus = kXml1DHeadItems.front();
  out.ReaderItem(3, autoModus.item, autoModus.field, entry + autoModus.offset);
}

// entry points at the block's record inside the table. The switch chooses the reader tables, and
// each table's offsets are applied to entry.
void WriteBlock1D(ExportWriter& out, const Block1D& block, const BARCODES_1D& table) {
  const BYTE* entry = reinterpret_cast<const BYTE*>(&table) + block.offset;
  out.Open(2, block.tag);
  switch (block.items) {
    case Items1D::Ratio:
      // The head table begins with AutoModus itself, so ratio entries need no separate
      // WriteAutoModus call.
      out.ReaderItems(3, kXml1DHeadItems, entry);
      out.ReaderItems(3, kXml1DTailItems, entry);
      break;
    case Items1D::Ean:
      WriteAutoModus(out, entry);
      out.ReaderItems(3, kXmlEanItems, entry);
      break;
    case Items1D::Code128:
      WriteAutoModus(out, entry);
      // Code 128, 128A and 128B take only the first kCode128Items (five) module-width items.
      out.ReaderItems(3, kXmlModulItems.first(kCode128Items), entry);
      break;
    case Items1D::Ean128:
      WriteAutoModus(out, entry);
      // EAN 128 is stored as an EAN entry. Its first five items therefore come from the EAN
      // table's offsets, not from the module-width table's.
      out.ReaderItems(3, kXmlEanItems.first(kCode128Items), entry);
      break;
    case Items1D::Modul:
      WriteAutoModus(out, entry);
      out.ReaderItems(3, kXmlModulItems, entry);
      break;
  }
  out.Close(2, block.tag);
}

// The Barcode group's tags are always written. The XJPL block is left out for models with
// DOC_FEATURE_NO_XJPL_BARCODES. The 1D blocks and the correction block need the stored 1D table,
// so a missing table leaves the group without them.
void WriteBarcode(ExportWriter& out, const ExportSources& sources) {
  out.OpenGroup(TEXT("<!-- Dialog: Barcodes -->"), TEXT("Barcode"));
  if ((sources.docFeatures & DOC_FEATURE_NO_XJPL_BARCODES) == 0) {
    out.Line(2, TEXT("<!-- Dialog: XJPL Barcodes -->"));
    out.Block(TEXT("XJPL_Barcodes"), kPrinterBarcodeItems, &sources.devmode);
  }
  // The table is read only after ReadStoredRecord has reported success.
  BARCODES_1D table;
  if (ReadStoredRecord(sources.printerName, kBarCodes1D.name, sources.hPrinter, table)) {
    for (const Block1D& block : kBlocks1D) WriteBlock1D(out, block, table);
    out.Line(2, TEXT("<!-- Dialog: Barcodes Korrektur -->"));
    out.Block(TEXT("BarcodeCorrection"), kCorrectionItems, &sources.devmode);
  }
  out.CloseGroup(TEXT("Barcode"));
}

// Unlike WriteBarcode, this leaves out the whole group, tags included, when the model has no XJPL
// barcodes or the stored 2D table cannot be read.
void WriteBarcode2D(ExportWriter& out, const ExportSources& sources) {
  if ((sources.docFeatures & DOC_FEATURE_NO_XJPL_BARCODES) != 0) return;
  BARCODES_2D table;
  if (!ReadStoredRecord(sources.printerName, kBarCodes2D.name, sources.hPrinter, table)) return;
  out.OpenGroup(TEXT("<!-- Dialog: 2D-Barcodes TTF -->"), TEXT("Barcode_2D_TTF"));
  for (const XmlBarcode2DBlock& block : kXmlBarcode2DBlocks) {
    const BYTE* entry = reinterpret_cast<const BYTE*>(&table) + block.offset;
    out.Open(2, block.tag);
    WriteAutoModus(out, entry);
    // A block marked lastReadOnly writes all of its items but the last one. Example: a block of
    // four items writes three, after AutoModus.
    out.ReaderItems(3, block.lastReadOnly ? block.items.first(block.items.size() - 1) : block.items,
                    entry);
    out.Close(2, block.tag);
  }
  out.CloseGroup(TEXT("Barcode_2D_TTF"));
}

// ---------------------------------------------------------------------------
// Print job, print parameters, colour, quality

constexpr ExportItem kPrintjobFlags[] = {
    XJ_DM_FLAG(PDMFLAG_JOBDRUCK, "Mode"),
    XJ_DM_FLAG(PDMFLAG_JOBDRUCK_SORTIERT, "Collate"),
};
// Items S1 to S10 are taken from elements 0 to 9 of wKopienProSeite.
constexpr ExportItem kCopiesPerPageItems[] = {
    XJ_DM_NUMBER(wKopienProSeite[0], "S1"), XJ_DM_NUMBER(wKopienProSeite[1], "S2"),
    XJ_DM_NUMBER(wKopienProSeite[2], "S3"), XJ_DM_NUMBER(wKopienProSeite[3], "S4"),
    XJ_DM_NUMBER(wKopienProSeite[4], "S5"), XJ_DM_NUMBER(wKopienProSeite[5], "S6"),
    XJ_DM_NUMBER(wKopienProSeite[6], "S7"), XJ_DM_NUMBER(wKopienProSeite[7], "S8"),
    XJ_DM_NUMBER(wKopienProSeite[8], "S9"), XJ_DM_NUMBER(wKopienProSeite[9], "S10"),
};
// A table of its own because PrintOrder is written at group level, behind the KopieProSeite block.
constexpr ExportItem kPrintOrderItems[] = {XJ_DM_TEXT(szPrintOrder, "PrintOrder")};
constexpr ExportItem kPrintItems[] = {
    XJ_DM_NUMBER(dwContrast, "Contrast"),
    XJ_DM_NUMBER(dwSpeed, "Speed"),
    XJ_DM_NUMBER(lYOffset, "YOffset"),
    XJ_DM_NUMBER(lXOffset, "XOffset"),
    XJ_DM_NUMBER(dwSpeed_Tessi_c, "dwSpeed_Tessi_c"),
    XJ_DM_NUMBER(bMemCard, "MemCard"),
    XJ_DM_NUMBER(wEtikettenLSEnable, "PhotocellModEnable"),
    XJ_DM_NUMBER(wPWMwertLS, "PhotocellPWM"),
    XJ_DM_NUMBER(wPhotocellThreshold, "PhotocellThreshold"),
};

// Takes only the DEVMODE and has no feature gate, so both the Printjob and the PrintParameter
// groups are written for every model.
void WritePrintjob(ExportWriter& out, const XJ_DEVMODE& devmode) {
  out.OpenGroup(TEXT("<!-- Dialog: Drucken - Druckjob -->"), TEXT("Printjob"));
  out.Items(2, kPrintjobFlags, &devmode);
  out.Block(TEXT("KopieProSeite"), kCopiesPerPageItems, &devmode);
  out.Items(2, kPrintOrderItems, &devmode);
  out.CloseGroup(TEXT("Printjob"));
  out.OpenGroup(TEXT("<!-- Dialog: Drucken - Parameter -->"), TEXT("PrintParameter"));
  out.Block(TEXT("Print"), kPrintItems, &devmode);
  out.CloseGroup(TEXT("PrintParameter"));
}

constexpr ExportItem kColorItems[] = {
    XJ_DM_NUMBER(dwColorContrast, "ColorContrast"),
    XJ_DM_NUMBER(lColorYOffset, "ColorYOffset"),
    XJ_DM_NUMBER(lColorXOffset, "ColorXOffset"),
    XJ_DM_NUMBER(wFarbband, "ColorRibbon"),
    XJ_DM_NUMBER(dwRGBColorOwn1, "RGBColorOwn1"),
    XJ_DM_NUMBER(wFarbsaum, "ColorSeam"),
    XJ_DM_NUMBER(wFarbkanal, "ColorChannel"),
    XJ_DM_NUMBER(dwColorTolerance, "ColorTolerance"),
    XJ_DM_NUMBER(bFarbeExtra, "Color2Printers"),
};
constexpr ExportItem kColorPrinterItems[] = {
    XJ_DM_TEXT(szFarbeExtraDruckerSW, "Color2PrinterBW"),
    XJ_DM_TEXT(szFarbeExtraDruckerCol, "Color2PrinterCOL"),
    XJ_DM_TEXT(szTextNichtDrucken, "DoNotPrint"),
};
constexpr ExportItem kColorCorrectionItems[] = {
    XJ_DM_NUMBER(bKeineFarboptimierung, "NoColorOptimization"),
    XJ_DM_NUMBER(wHorizontalCorrGap, "HorizontalCorrGap"),
};
constexpr ExportItem kQualityItems[] = {
    XJ_DM_NUMBER(wDruckmodus, "PrintMode"),
    XJ_DM_NUMBER(wGrafikFilter, "GrafikFilter"),
    XJ_DM_NUMBER(wPhotoFilter, "PhotoFilter"),
    XJ_DM_NUMBER(wEmpfindlichkeit, "Intensity"),
    XJ_DM_NUMBER(lGammaGesamt, "Brightness_all"),
    XJ_DM_NUMBER(lGammaKurve, "Brightness_curve"),
    XJ_DM_NUMBER(wBrightnessContrast, "Brightness_Contrast"),
};

// Each of the two groups is written only when its feature bit is in the model's mask; without the
// bit, the group does not appear at all.
void WriteColorAndQuality(ExportWriter& out, const ExportSources& sources) {
  if ((sources.docFeatures & DOC_FEATURE_COLORPRINT) != 0) {
    out.OpenGroup(TEXT("<!-- Dialog: Farbdruck -->"), TEXT("ColorPrint"));
    out.Items(2, kColorItems, &sources.devmode);
    out.Items(3, kColorPrinterItems, &sources.devmode);
    out.Items(2, kColorCorrectionItems, &sources.devmode);
    out.CloseGroup(TEXT("ColorPrint"));
  }
  if ((sources.docFeatures & DOC_FEATURE_QUALITY) != 0) {
    out.OpenGroup(TEXT("<!-- Dialog: Druck-Qualiteat -->"), TEXT("PrintQuality"));
    out.Items(2, kQualityItems, &sources.devmode);
    out.CloseGroup(TEXT("PrintQuality"));
  }
}

// ---------------------------------------------------------------------------
// Fonts

constexpr ExportItem kUnicodeItems[] = {
    XJ_DM_TEXT(szWGL4_Schriftart[0], "WGL4_FontName"),   XJ_DM_NUMBER(wCharSet[0], "CharSet"),
    XJ_DM_TEXT(szWGL4_Schriftart[1], "WGL4_FontName_2"), XJ_DM_NUMBER(wCharSet[1], "CharSet_2"),
    XJ_DM_TEXT(szWGL4_Schriftart[2], "WGL4_FontName_3"), XJ_DM_NUMBER(wCharSet[2], "CharSet_3"),
    XJ_DM_TEXT(szWGL4_Schriftart[3], "WGL4_FontName_4"), XJ_DM_NUMBER(wCharSet[3], "CharSet_4"),
};
// Bit 0x2 of dwKommandoFontFlags. Bits 0x1 and 0x4 of the same word are written as Ende_CRLF and
// Ende_FNC1 in the XJPL barcode block.
constexpr ExportItem kShortItems[] = {
    XJ_EXPORT_FLAG(XJ_DEVMODE, dwKommandoFontFlags, 0x2, "Single_Sign_Stop"),
};
constexpr ExportItem kVariablesItems[] = {
    XJ_DM_NUMBER(wTimeStyle, "TimeStyle"),         XJ_DM_NUMBER(wDateStyle, "DateStyle"),
    XJ_DM_NUMBER(wSpecNumStyle, "SpecNumStyle"),   XJ_DM_NUMBER(bAux1UseDirect, "Aux1UseDirect"),
    XJ_DM_NUMBER(bAux2UseDirect, "Aux2UseDirect"), XJ_DM_TEXT(szTimeString, "TimeString"),
    XJ_DM_TEXT(szDateString, "DateString"),        XJ_DM_TEXT(szNumString, "NumString"),
    XJ_DM_TEXT(szExtNumString, "ExtNumString"),    XJ_DM_TEXT(szUserString, "UserString"),
    XJ_DM_TEXT(szLinkString, "LinkString"),        XJ_DM_TEXT(szAux1String, "Aux1String"),
    XJ_DM_TEXT(szAux2String, "Aux2String"),
};
// TTF_use and BMP_use are written negated: 1 when wTTFverwenden or bUseInternalBMP is 0, and 0
// otherwise.
constexpr ExportItem kFontDlgItems[] = {
    XJ_DM_NUMBER(wCodepage, "Codepage"),
    XJ_DM_NUMBER(wTTFInvers, "TTF_invers"),
    XJ_EXPORT_NEGATED(XJ_DEVMODE, wTTFverwenden, "TTF_use"),
    XJ_DM_NUMBER(wTTFDesegm, "TTF_desegm"),
    XJ_DM_NUMBER(wBMPInvers, "BMP_invers"),
    XJ_EXPORT_NEGATED(XJ_DEVMODE, bUseInternalBMP, "BMP_use"),
    XJ_DM_NUMBER(wCrystalActive, "CRYSTAL_active"),
    XJ_DM_NUMBER(wBitmapFontZoom, "BitmapFontZoom"),
    XJ_DM_NUMBER(wBitmapFontDistance, "BitmapFontDistance"),
    XJ_DM_NUMBER(wKurzbefehlKorrektur, "ShortCommandCorr"),
};

// The Unicode block is written only with DOC_FEATURE_UNICODE. The Short, Variables and FontDlg
// blocks and the SupportedTTF range are always written.
void WriteFonts(ExportWriter& out, const ExportSources& sources) {
  out.OpenGroup(TEXT("<!-- Dialog: Schriftarten -->"), TEXT("Fonts"));
  if ((sources.docFeatures & DOC_FEATURE_UNICODE) != 0)
    out.Block(TEXT("Unicode"), kUnicodeItems, &sources.devmode);
  out.Block(TEXT("Short"), kShortItems, &sources.devmode);
  out.Block(TEXT("Variables"), kVariablesItems, &sources.devmode);
  out.Block(TEXT("FontDlg"), kFontDlgItems, &sources.devmode);
  // These defaults are written as the range unless GetVectorFontRange changes them; its result is
  // not checked.
  WORD minFont = kLowestVectorFont;
  WORD maxFont = kHighestVectorFont;
  GetVectorFontRange(sources.hPrinter, &minFont, &maxFont);
  out.Open(2, TEXT("SupportedTTF"));
  out.Unsigned(3, TEXT("Min"), minFont);
  out.Unsigned(3, TEXT("Max"), maxFont);
  out.Close(2, TEXT("SupportedTTF"));
  out.CloseGroup(TEXT("Fonts"));
}

#undef XJ_DM_NUMBER
#undef XJ_DM_FLAG
#undef XJ_DM_TEXT

}  // namespace

// The groups are written in file order. Each writer may leave out its own parts under the model's
// gates. Once the writer has failed or refused a value, the later calls add no lines to the file.
void WriteDocumentGroups(ExportWriter& out, const ExportSources& sources) {
  WriteLayoutSize(out, sources);
  WriteMaterialMulticol(out, sources);
  WriteBarcode(out, sources);
  WriteBarcode2D(out, sources);
  WritePrintjob(out, sources.devmode);
  WriteColorAndQuality(out, sources);
  WriteFonts(out, sources);
}

}  // namespace xjset
