// The defaults of the barcode settings tables and their filling.
#include "settings/models/barcode_tables.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "settings/library/text_helpers.h"
#include "settings/library/trace_output.h"
#include "settings/models/doc_features.h"

namespace {

// Values that every entry and block starts with: automatic mode on, no rotation, base point 7.
constexpr DWORD kAutoModus = 1;
// Copied into every 1D entry and every 2D block by the builders below.
constexpr WORD kFusspunkt = 7;

// Value-initialises the entry, so every field not set here or by a builder is 0, padding and
// reserved bytes included. This means wDrehung is 0 in every default. Entry must have the fields
// wID, bAutoModus and wSupported.
template <typename Entry>
constexpr Entry Head(WORD id) {
  Entry entry{};
  entry.wID = id;
  entry.bAutoModus = kAutoModus;
  entry.wSupported = 1;
  return entry;
}

// A 1D entry with a bar ratio; check digit off, human-readable line on, zoom 1.
constexpr BARCODE_1D Ratio(WORD id, WORD height, WORD thick, WORD thin, WORD multiplier) {
  // Leaves wPruefziffer and wDrehung at 0. Ratio(30, 950, 2, 1, 10) is the 2:1 Code 39 default: id
  // 30, wHoehe 950, wV1Dick 2, wV2Duenn 1 and multiplier 10.
  BARCODE_1D entry = Head<BARCODE_1D>(id);
  entry.wHoehe = height;
  entry.wV1Dick = thick;
  entry.wV2Duenn = thin;
  entry.wKlarschrift = 1;
  entry.wFusspunkt = kFusspunkt;
  entry.wZoom = 1;
  entry.wHeightMultiplicator = multiplier;
  return entry;
}

// Leaves wPruefziffer at 0; this entry type has no wZoom to set.
constexpr BARCODE_1D_EAN Ean(WORD id, WORD height, WORD scZahl, WORD multiplier) {
  BARCODE_1D_EAN entry = Head<BARCODE_1D_EAN>(id);
  entry.wHoehe = height;
  entry.wSCZahl = scZahl;
  entry.wKlarschrift = 1;
  entry.wFusspunkt = kFusspunkt;
  entry.wHeightMultiplicator = multiplier;
  return entry;
}

// Module width 0: the printer's own.
constexpr BARCODE_1D_MODUL Modul(WORD id, WORD height, WORD multiplier) {
  // wPruefziffer stays 0 as well.
  BARCODE_1D_MODUL entry = Head<BARCODE_1D_MODUL>(id);
  entry.wHoehe = height;
  entry.wKlarschrift = 1;
  entry.wFusspunkt = kFusspunkt;
  entry.wHeightMultiplicator = multiplier;
  return entry;
}

// Both arrays must have the same N, so a tag whose length with its null differs from the field's
// length does not compile. "1DCodes" is 7 characters plus the null, matching szTag[8], and the
// null is copied too.
template <size_t N>
constexpr void SetTag(WCHAR (&field)[N], const WCHAR (&tag)[N]) {
  std::copy(std::begin(tag), std::end(tag), field);
}

// The entries of one family share an id and differ only in their ratio: 30 for the three Code 39
// entries, 46 for the extended ones and 31 for the 2 of 5 entries. This is evaluated at compile
// time into k1DDefaults.
constexpr BARCODES_1D Make1DDefaults() {
  BARCODES_1D t{};
  t.barCode39_21 = Ratio(30, 950, 2, 1, 10);
  t.barCode39_31 = Ratio(30, 950, 3, 1, 10);
  t.barCode39_52 = Ratio(30, 950, 5, 2, 10);
  t.barCode39_21Ex = Ratio(46, 950, 2, 1, 10);
  t.barCode39_31Ex = Ratio(46, 950, 3, 1, 10);
  t.barCode39_52Ex = Ratio(46, 950, 5, 2, 10);
  t.barCode25I_21 = Ratio(31, 850, 2, 1, 12);
  t.barCode25I_31 = Ratio(31, 850, 3, 1, 12);
  t.barCode25I_52 = Ratio(31, 850, 5, 2, 12);
  t.barPZN_21 = Ratio(41, 850, 2, 1, 12);
  t.barPZN_31 = Ratio(41, 850, 3, 1, 12);
  t.barPZN_52 = Ratio(41, 850, 5, 2, 12);
  t.barCodabar = Ratio(36, 850, 5, 2, 12);
  t.barPZN8_21 = Ratio(60, 850, 2, 1, 12);
  t.barPZN8_31 = Ratio(60, 850, 3, 1, 12);
  t.barPZN8_52 = Ratio(60, 850, 5, 2, 12);
  t.barEAN8 = Ean(32, 850, 1, 11);
  t.barEAN13 = Ean(33, 850, 1, 11);
  t.barUPCA = Ean(34, 850, 1, 11);
  t.barUPCE = Ean(35, 850, 1, 11);
  t.barEAN_ADDON = Ean(38, 850, 1, 11);
  // EAN 128 is the one EAN entry with wHoehe 950 and wSCZahl 3.
  t.barEAN128 = Ean(39, 950, 3, 12);
  t.barCode128 = Modul(37, 950, 12);
  t.barCode93 = Modul(40, 950, 13);
  t.barLeitcode = Modul(43, 850, 12);
  t.barIdentcode = Modul(44, 850, 12);
  t.barCode128A = Modul(47, 950, 12);
  t.barCode128B = Modul(48, 950, 12);
  t.barPharmacode = Modul(49, 850, 10);
  SetTag(t.szTag, kBarcodes1DTag);
  return t;
}

// wPruefziffer is 1 here, while every 1D default leaves it 0. wHoehe 1500 is the largest height in
// the defaults.
constexpr BARCODE_ITF Itf(WORD id) {
  BARCODE_ITF block = Head<BARCODE_ITF>(id);
  block.wHoehe = 1500;
  block.wZoom = 1;
  block.wPruefziffer = 1;
  block.wKlarschrift = 1;
  block.wFusspunkt = kFusspunkt;
  block.wBalken = 2;
  block.wBalkenBreite = 100;
  block.wRuhezone = 400;
  return block;
}

constexpr BARCODES_2D Make2DDefaults() {
  BARCODES_2D t{};
  // The three ITF blocks differ only in their id.
  t.barITF21 = Itf(56);
  t.barITF31 = Itf(58);
  t.barITF52 = Itf(55);

  t.barPDF417 = Head<BARCODE_PDF417>(50);
  t.barPDF417.wGroesse = 11;
  t.barPDF417.wFusspunkt = kFusspunkt;
  t.barPDF417.wMaxHoehe = 20;

  t.barMaxicode = Head<BARCODE_MAXICODE>(51);
  t.barMaxicode.wNummerSymbol = 1;
  t.barMaxicode.wAnzahlSymbol = 1;
  t.barMaxicode.wMode = 2;
  t.barMaxicode.wFusspunkt = kFusspunkt;

  t.barDataMatrix = Head<BARCODE_DATAMATRIX>(52);
  t.barDataMatrix.wGroesse = 100;
  t.barDataMatrix.wECC = 5;
  t.barDataMatrix.wFormatID = 6;
  t.barDataMatrix.wFusspunkt = kFusspunkt;

  t.barCodablockF = Head<BARCODE_CODABLOCKF>(53);
  t.barCodablockF.wHoehe = 150;
  t.barCodablockF.wMode = 1;
  t.barCodablockF.wModulgroesse = 4;
  t.barCodablockF.wFusspunkt = kFusspunkt;

  t.barGS1_Databar = Head<BARCODE_GS1_DATABAR>(54);
  t.barGS1_Databar.wSegmenteZeile = 4;
  t.barGS1_Databar.wModulbreite = 3;
  t.barGS1_Databar.wSepHoehe = 1;
  t.barGS1_Databar.wSymbolTyp = 1;
  t.barGS1_Databar.wFusspunkt = kFusspunkt;

  t.barQRCode = Head<BARCODE_QRCODE>(57);
  t.barQRCode.wCodeModel = 2;
  t.barQRCode.wCharset = 1;
  // All 32 bits are set.
  t.barQRCode.dwMasking = 0xFFFFFFFF;
  t.barQRCode.wZeilenbreite = 50;
  t.barQRCode.wFehlerkorr = 3;
  t.barQRCode.wFusspunkt = kFusspunkt;

  t.barGS1_DataMatrix = Head<BARCODE_GS1_DATAMATRIX>(59);
  t.barGS1_DataMatrix.wSymbolgroesse = 100;
  t.barGS1_DataMatrix.wECC = 5;
  t.barGS1_DataMatrix.wFormatID = 6;
  t.barGS1_DataMatrix.wFusspunkt = kFusspunkt;

  t.barAztec = Head<BARCODE_AZTEC>(61);
  t.barAztec.wSymbolgroesse = 100;
  t.barAztec.wFusspunkt = kFusspunkt;

  SetTag(t.szTag, kBarcodes2DTag);
  return t;
}

// Built at compile time; Init1DBarcodes and Init2DBarcodes copy them whole.
constexpr BARCODES_1D k1DDefaults = Make1DDefaults();
constexpr BARCODES_2D k2DDefaults = Make2DDefaults();

}  // namespace

void Init1DBarcodes(BARCODES_1D* pBarcodes_1D, DWORD docFeatures) {
  if (pBarcodes_1D == nullptr) {
    DebugPrintW(TEXT("ERROR UI(BarcodesUI.cpp):  Init1DBarcodes() pBarcodes_1D ist ungültig \r\n"));
    return;
  }
  // A table that carries its tag is left exactly as it is, so neither the defaults nor the feature
  // flags below touch stored settings.
  if (FieldContainsText(pBarcodes_1D->szTag, std::size(pBarcodes_1D->szTag), kBarcodes1DTag))
    return;
  // The copy includes szTag, so the next call finds the tag and returns early.
  std::memcpy(pBarcodes_1D, &k1DDefaults, sizeof(BARCODES_1D));
  // Only wSupported of these five entries changes; their other defaults stay.
  if ((docFeatures & DOC_FEATURE_NO_EXT_1D) != 0) {
    pBarcodes_1D->barCode39_21Ex.wSupported = 0;
    pBarcodes_1D->barCode39_31Ex.wSupported = 0;
    pBarcodes_1D->barCode39_52Ex.wSupported = 0;
    pBarcodes_1D->barLeitcode.wSupported = 0;
    pBarcodes_1D->barIdentcode.wSupported = 0;
  }
}

void Init2DBarcodes(BARCODES_2D* pBarcodes_2D, DWORD docFeatures) {
  // Unlike Init1DBarcodes, a null table is not traced.
  if (pBarcodes_2D == nullptr) return;
  if (FieldContainsText(pBarcodes_2D->szTag, std::size(pBarcodes_2D->szTag), kBarcodes2DTag))
    return;
  std::memcpy(pBarcodes_2D, &k2DDefaults, sizeof(BARCODES_2D));
  // Every one of the eleven blocks gets wSupported 0.
  if ((docFeatures & DOC_FEATURE_NO_XJPL_BARCODES) != 0) {
    BARCODES_2D& t = *pBarcodes_2D;
    t.barITF21.wSupported = t.barITF31.wSupported = t.barITF52.wSupported = 0;
    t.barPDF417.wSupported = t.barMaxicode.wSupported = t.barDataMatrix.wSupported = 0;
    t.barCodablockF.wSupported = t.barGS1_Databar.wSupported = t.barQRCode.wSupported = 0;
    t.barGS1_DataMatrix.wSupported = t.barAztec.wSupported = 0;
  }
}
