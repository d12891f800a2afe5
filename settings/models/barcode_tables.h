// The barcode settings tables: how each symbology of the driver's barcode fonts is sent, one table
// for the linear symbologies (BARCODES_1D, stored as "BarCodes1D") and one for the two-dimensional
// ones and the ITF variants (BARCODES_2D, "BarCodes2D"), with their defaults. Every plug-in stores
// and exchanges these records byte for byte.
#pragma once

#include <cstddef>
#include <type_traits>

#include "platform.h"

// Tags that mark a table as filled; a table that carries its tag is never defaulted again.
inline constexpr WCHAR kBarcodes1DTag[] = TEXT("1DCodes");
// Seven characters plus the null fill szTag[8] exactly, as SetTag in the defaults requires.
inline constexpr WCHAR kBarcodes2DTag[] = TEXT("2DCodes");

// Every field lies at a multiple of its width and the gaps are spelled out, so packing to 4 bytes
// leaves no hidden padding (the assertions below prove it).
#pragma pack(push, 4)

// A linear symbology with a bar ratio (wide part wV1Dick to narrow part wV2Duenn).
struct BARCODE_1D {
  WORD wID;  // the barcode font's id
  // Spells out the two bytes that 4-byte alignment puts before bAutoModus. They are 0 in the
  // defaults.
  BYTE padding2[2];
  // A DWORD at offset 4, set to 1 in every default.
  DWORD bAutoModus;
  // At offset 8 in every entry and block, and 0 in every default.
  WORD wDrehung;
  // 950 for Code 39 and its extended entries, and 850 for the other ratio entries.
  WORD wHoehe;
  // 2, 3 or 5 in the defaults, paired with wV2Duenn 1, 1 or 2 for the _21, _31 and _52 entries.
  WORD wV1Dick;
  WORD wV2Duenn;
  // 0 in every 1D default.
  WORD wPruefziffer;
  WORD wKlarschrift;
  WORD wFusspunkt;
  // 1 in every ratio default.
  WORD wZoom;
  WORD wSupported;  // 1: the printer has the symbology as a printer barcode
  // 10 for Code 39 and 12 for the other ratio entries.
  WORD wHeightMultiplicator;
};

// The EAN and UPC family and EAN 128.
struct BARCODE_1D_EAN {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wHoehe;
  // 1 for the EAN and UPC entries, 3 for EAN 128.
  WORD wSCZahl;
  WORD wPruefziffer;
  WORD wKlarschrift;
  WORD wFusspunkt;
  // This entry has no wZoom, so wSupported sits at 20, earlier than in BARCODE_1D.
  WORD wSupported;
  WORD wHeightMultiplicator;
};

// Symbologies sized by their module width.
struct BARCODE_1D_MODUL {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wHoehe;
  WORD wPruefziffer;
  WORD wKlarschrift;
  WORD wFusspunkt;
  WORD wSupported;
  WORD wHeightMultiplicator;
  // The last field, at offset 22, and 0 in every default.
  WORD wModulbreite;
};

// The stored "BarCodes1D"; member names are "bar" and the group of the settings XML (the PZN8
// entries have no group).
struct BARCODES_1D {
  // The _21, _31 and _52 entries of a family share an id and differ in wV1Dick and wV2Duenn.
  BARCODE_1D barCode39_21;
  BARCODE_1D barCode39_31;
  BARCODE_1D barCode39_52;
  // The extended Code 39 entries, id 46. DOC_FEATURE_NO_EXT_1D clears their wSupported.
  BARCODE_1D barCode39_21Ex;
  BARCODE_1D barCode39_31Ex;
  BARCODE_1D barCode39_52Ex;
  BARCODE_1D barCode25I_21;
  BARCODE_1D barCode25I_31;
  BARCODE_1D barCode25I_52;
  BARCODE_1D barPZN_21;
  BARCODE_1D barPZN_31;
  BARCODE_1D barPZN_52;
  BARCODE_1D barCodabar;
  // The three PZN8 entries use id 60.
  BARCODE_1D barPZN8_21;
  BARCODE_1D barPZN8_31;
  BARCODE_1D barPZN8_52;
  // From here on the entries are 24 bytes, so the offsets step by 24 instead of 28.
  BARCODE_1D_EAN barEAN8;
  BARCODE_1D_EAN barEAN13;
  BARCODE_1D_EAN barUPCA;
  BARCODE_1D_EAN barUPCE;
  BARCODE_1D_EAN barEAN_ADDON;
  BARCODE_1D_EAN barEAN128;
  BARCODE_1D_MODUL barCode128;
  BARCODE_1D_MODUL barCode93;
  // barLeitcode and barIdentcode are also cleared by DOC_FEATURE_NO_EXT_1D.
  BARCODE_1D_MODUL barLeitcode;
  BARCODE_1D_MODUL barIdentcode;
  BARCODE_1D_MODUL barCode128A;
  BARCODE_1D_MODUL barCode128B;
  BARCODE_1D_MODUL barPharmacode;
  // Filled last by the defaults. FieldContainsText looks for the tag only within these 8
  // characters.
  WCHAR szTag[8];  // "1DCodes"
};
using PBARCODES_1D = BARCODES_1D*;

// The blocks of the 2D table; each starts like a 1D entry and ends with wSupported.
struct BARCODE_ITF {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wHoehe;
  // In this block wZoom comes before wPruefziffer; in BARCODE_1D it follows wFusspunkt.
  WORD wZoom;
  WORD wPruefziffer;
  WORD wKlarschrift;
  WORD wFusspunkt;
  // The defaults are wBalken 2, wBalkenBreite 100 and wRuhezone 400.
  WORD wBalken;
  WORD wBalkenBreite;
  WORD wRuhezone;
  // At offset 26, the block's last field.
  WORD wSupported;
};

struct BARCODE_PDF417 {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  // 11 in the default.
  WORD wGroesse;
  WORD wVBreiteHoehe;
  WORD wECL;
  WORD wStil;
  WORD wFusspunkt;
  WORD wSpalten;  // column count; no XML item and no control: stays 0
  WORD wZeilen;   // row count; as wSpalten
  // 20 in the default.
  WORD wMaxHoehe;
  WORD wSupported;
};

struct BARCODE_MAXICODE {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wNummerSymbol;
  WORD wAnzahlSymbol;
  // 2 in the default.
  WORD wMode;
  WORD wFusspunkt;
  WORD wSupported;
};

struct BARCODE_DATAMATRIX {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wGroesse;
  WORD wVBreiteHoehe;
  WORD wECC;
  WORD wFormatID;
  WORD wFusspunkt;
  WORD wSupported;
  // Spells out the two bytes that bring the block from 22 to 24 bytes, a multiple of 4.
  BYTE reserved22[2];
};

struct BARCODE_CODABLOCKF {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wHoehe;
  WORD wZeichenZeile;
  WORD wZeilen;
  WORD wMode;
  // 4 in the default.
  WORD wModulgroesse;
  WORD wFusspunkt;
  WORD wSupported;
};

struct BARCODE_GS1_DATABAR {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wSegmenteZeile;
  WORD wModulbreite;
  WORD wSepHoehe;
  // 1 in the default.
  WORD wSymbolTyp;
  WORD wFusspunkt;
  WORD wSupported;
  BYTE reserved22[2];
};

struct BARCODE_QRCODE {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wCodeModel;
  WORD wCharset;
  // Moves dwMasking to offset 16, a multiple of its width.
  BYTE reserved14[2];
  // Every bit is set in the default.
  DWORD dwMasking;
  WORD wZeilenbreite;
  WORD wFehlerkorr;
  WORD wFusspunkt;
  WORD wSupported;
};

struct BARCODE_GS1_DATAMATRIX {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wSymbolgroesse;
  WORD wVBreiteHoehe;
  WORD wECC;
  WORD wFormatID;
  WORD wFusspunkt;
  WORD wSupported;
  BYTE reserved22[2];
};

struct BARCODE_AZTEC {
  WORD wID;
  BYTE padding2[2];
  DWORD bAutoModus;
  WORD wDrehung;
  WORD wSymbolgroesse;
  WORD wFormat;
  BYTE reserved14[2];
  // A DWORD at offset 16, after reserved14, and 0 in the default.
  DWORD dwErrorC;
  WORD wMode;
  WORD wFusspunkt;
  WORD wSupported;
  // Brings the block to 28 bytes.
  BYTE reserved26[2];
};

// The stored "BarCodes2D".
struct BARCODES_2D {
  // The three ITF blocks use ids 56, 58 and 55.
  BARCODE_ITF barITF21;
  BARCODE_ITF barITF31;
  BARCODE_ITF barITF52;
  BARCODE_PDF417 barPDF417;
  BARCODE_MAXICODE barMaxicode;
  BARCODE_DATAMATRIX barDataMatrix;
  BARCODE_CODABLOCKF barCodablockF;
  BARCODE_GS1_DATABAR barGS1_Databar;
  BARCODE_QRCODE barQRCode;
  BARCODE_GS1_DATAMATRIX barGS1_DataMatrix;
  BARCODE_AZTEC barAztec;
  // FieldContainsText looks only within these 8 characters.
  WCHAR szTag[8];  // "2DCodes"
};
using PBARCODES_2D = BARCODES_2D*;

#pragma pack(pop)

// The three fields that start every entry and block.
#define XJ_ASSERT_BARCODE_HEAD(T)                 \
  static_assert(std::is_trivially_copyable_v<T>); \
  static_assert(offsetof(T, wID) == 0);           \
  static_assert(offsetof(T, padding2) == 2);      \
  static_assert(offsetof(T, bAutoModus) == 4);    \
  static_assert(offsetof(T, wDrehung) == 8)

// Entries and blocks are copied with memcpy and stored byte for byte. That is why the trivially
// copyable check comes with the shared head offsets.
XJ_ASSERT_BARCODE_HEAD(BARCODE_1D);
// The head's 8 bytes plus ten WORDs from wDrehung on: 8 + 20 = 28.
static_assert(sizeof(BARCODE_1D) == 28);
static_assert(offsetof(BARCODE_1D, wHoehe) == 10);
static_assert(offsetof(BARCODE_1D, wV1Dick) == 12);
static_assert(offsetof(BARCODE_1D, wV2Duenn) == 14);
static_assert(offsetof(BARCODE_1D, wPruefziffer) == 16);
static_assert(offsetof(BARCODE_1D, wKlarschrift) == 18);
static_assert(offsetof(BARCODE_1D, wFusspunkt) == 20);
static_assert(offsetof(BARCODE_1D, wZoom) == 22);
// wSupported, the field that Init1DBarcodes clears, lies at 24.
static_assert(offsetof(BARCODE_1D, wSupported) == 24);
static_assert(offsetof(BARCODE_1D, wHeightMultiplicator) == 26);

XJ_ASSERT_BARCODE_HEAD(BARCODE_1D_EAN);
// Eight WORDs from wDrehung on: 8 + 16 = 24.
static_assert(sizeof(BARCODE_1D_EAN) == 24);
static_assert(offsetof(BARCODE_1D_EAN, wHoehe) == 10);
static_assert(offsetof(BARCODE_1D_EAN, wSCZahl) == 12);
static_assert(offsetof(BARCODE_1D_EAN, wPruefziffer) == 14);
static_assert(offsetof(BARCODE_1D_EAN, wKlarschrift) == 16);
static_assert(offsetof(BARCODE_1D_EAN, wFusspunkt) == 18);
static_assert(offsetof(BARCODE_1D_EAN, wSupported) == 20);
static_assert(offsetof(BARCODE_1D_EAN, wHeightMultiplicator) == 22);

XJ_ASSERT_BARCODE_HEAD(BARCODE_1D_MODUL);
// Also eight WORDs from wDrehung on, with wModulbreite last: 24.
static_assert(sizeof(BARCODE_1D_MODUL) == 24);
static_assert(offsetof(BARCODE_1D_MODUL, wHoehe) == 10);
static_assert(offsetof(BARCODE_1D_MODUL, wPruefziffer) == 12);
static_assert(offsetof(BARCODE_1D_MODUL, wKlarschrift) == 14);
static_assert(offsetof(BARCODE_1D_MODUL, wFusspunkt) == 16);
static_assert(offsetof(BARCODE_1D_MODUL, wSupported) == 18);
static_assert(offsetof(BARCODE_1D_MODUL, wHeightMultiplicator) == 20);
static_assert(offsetof(BARCODE_1D_MODUL, wModulbreite) == 22);

static_assert(std::is_trivially_copyable_v<BARCODES_1D>);
// 16 × 28 + 13 × 24 + 16 = 448 + 312 + 16 = 776.
static_assert(sizeof(BARCODES_1D) == 776);
static_assert(offsetof(BARCODES_1D, barCode39_21) == 0);
static_assert(offsetof(BARCODES_1D, barCode39_31) == 28);
static_assert(offsetof(BARCODES_1D, barCode39_52) == 56);
static_assert(offsetof(BARCODES_1D, barCode39_21Ex) == 84);
static_assert(offsetof(BARCODES_1D, barCode39_31Ex) == 112);
static_assert(offsetof(BARCODES_1D, barCode39_52Ex) == 140);
static_assert(offsetof(BARCODES_1D, barCode25I_21) == 168);
static_assert(offsetof(BARCODES_1D, barCode25I_31) == 196);
static_assert(offsetof(BARCODES_1D, barCode25I_52) == 224);
static_assert(offsetof(BARCODES_1D, barPZN_21) == 252);
static_assert(offsetof(BARCODES_1D, barPZN_31) == 280);
static_assert(offsetof(BARCODES_1D, barPZN_52) == 308);
static_assert(offsetof(BARCODES_1D, barCodabar) == 336);
static_assert(offsetof(BARCODES_1D, barPZN8_21) == 364);
static_assert(offsetof(BARCODES_1D, barPZN8_31) == 392);
static_assert(offsetof(BARCODES_1D, barPZN8_52) == 420);
// The first 24-byte entry follows 16 × 28 = 448 bytes.
static_assert(offsetof(BARCODES_1D, barEAN8) == 448);
static_assert(offsetof(BARCODES_1D, barEAN13) == 472);
static_assert(offsetof(BARCODES_1D, barUPCA) == 496);
static_assert(offsetof(BARCODES_1D, barUPCE) == 520);
static_assert(offsetof(BARCODES_1D, barEAN_ADDON) == 544);
static_assert(offsetof(BARCODES_1D, barEAN128) == 568);
// 448 + 6 × 24 = 592.
static_assert(offsetof(BARCODES_1D, barCode128) == 592);
static_assert(offsetof(BARCODES_1D, barCode93) == 616);
static_assert(offsetof(BARCODES_1D, barLeitcode) == 640);
static_assert(offsetof(BARCODES_1D, barIdentcode) == 664);
static_assert(offsetof(BARCODES_1D, barCode128A) == 688);
static_assert(offsetof(BARCODES_1D, barCode128B) == 712);
static_assert(offsetof(BARCODES_1D, barPharmacode) == 736);
// 760 = 448 + 13 × 24; the tag's 8 characters fill the last 16 bytes.
static_assert(offsetof(BARCODES_1D, szTag) == 760);

XJ_ASSERT_BARCODE_HEAD(BARCODE_ITF);
// The head plus ten WORDs: 28.
static_assert(sizeof(BARCODE_ITF) == 28);
static_assert(offsetof(BARCODE_ITF, wHoehe) == 10);
static_assert(offsetof(BARCODE_ITF, wZoom) == 12);
static_assert(offsetof(BARCODE_ITF, wPruefziffer) == 14);
static_assert(offsetof(BARCODE_ITF, wKlarschrift) == 16);
static_assert(offsetof(BARCODE_ITF, wFusspunkt) == 18);
static_assert(offsetof(BARCODE_ITF, wBalken) == 20);
static_assert(offsetof(BARCODE_ITF, wBalkenBreite) == 22);
static_assert(offsetof(BARCODE_ITF, wRuhezone) == 24);
static_assert(offsetof(BARCODE_ITF, wSupported) == 26);

XJ_ASSERT_BARCODE_HEAD(BARCODE_PDF417);
static_assert(sizeof(BARCODE_PDF417) == 28);
static_assert(offsetof(BARCODE_PDF417, wGroesse) == 10);
static_assert(offsetof(BARCODE_PDF417, wVBreiteHoehe) == 12);
static_assert(offsetof(BARCODE_PDF417, wECL) == 14);
static_assert(offsetof(BARCODE_PDF417, wStil) == 16);
static_assert(offsetof(BARCODE_PDF417, wFusspunkt) == 18);
static_assert(offsetof(BARCODE_PDF417, wSpalten) == 20);
static_assert(offsetof(BARCODE_PDF417, wZeilen) == 22);
static_assert(offsetof(BARCODE_PDF417, wMaxHoehe) == 24);
static_assert(offsetof(BARCODE_PDF417, wSupported) == 26);

XJ_ASSERT_BARCODE_HEAD(BARCODE_MAXICODE);
// The head plus six WORDs: 8 + 12 = 20. That is already a multiple of 4, so no trailing gap is
// needed.
static_assert(sizeof(BARCODE_MAXICODE) == 20);
static_assert(offsetof(BARCODE_MAXICODE, wNummerSymbol) == 10);
static_assert(offsetof(BARCODE_MAXICODE, wAnzahlSymbol) == 12);
static_assert(offsetof(BARCODE_MAXICODE, wMode) == 14);
static_assert(offsetof(BARCODE_MAXICODE, wFusspunkt) == 16);
static_assert(offsetof(BARCODE_MAXICODE, wSupported) == 18);

XJ_ASSERT_BARCODE_HEAD(BARCODE_DATAMATRIX);
static_assert(sizeof(BARCODE_DATAMATRIX) == 24);
static_assert(offsetof(BARCODE_DATAMATRIX, wGroesse) == 10);
static_assert(offsetof(BARCODE_DATAMATRIX, wVBreiteHoehe) == 12);
static_assert(offsetof(BARCODE_DATAMATRIX, wECC) == 14);
static_assert(offsetof(BARCODE_DATAMATRIX, wFormatID) == 16);
static_assert(offsetof(BARCODE_DATAMATRIX, wFusspunkt) == 18);
static_assert(offsetof(BARCODE_DATAMATRIX, wSupported) == 20);
// reserved22 at 22 brings the block to 24.
static_assert(offsetof(BARCODE_DATAMATRIX, reserved22) == 22);

XJ_ASSERT_BARCODE_HEAD(BARCODE_CODABLOCKF);
static_assert(sizeof(BARCODE_CODABLOCKF) == 24);
static_assert(offsetof(BARCODE_CODABLOCKF, wHoehe) == 10);
static_assert(offsetof(BARCODE_CODABLOCKF, wZeichenZeile) == 12);
static_assert(offsetof(BARCODE_CODABLOCKF, wZeilen) == 14);
static_assert(offsetof(BARCODE_CODABLOCKF, wMode) == 16);
static_assert(offsetof(BARCODE_CODABLOCKF, wModulgroesse) == 18);
static_assert(offsetof(BARCODE_CODABLOCKF, wFusspunkt) == 20);
static_assert(offsetof(BARCODE_CODABLOCKF, wSupported) == 22);

XJ_ASSERT_BARCODE_HEAD(BARCODE_GS1_DATABAR);
static_assert(sizeof(BARCODE_GS1_DATABAR) == 24);
static_assert(offsetof(BARCODE_GS1_DATABAR, wSegmenteZeile) == 10);
static_assert(offsetof(BARCODE_GS1_DATABAR, wModulbreite) == 12);
static_assert(offsetof(BARCODE_GS1_DATABAR, wSepHoehe) == 14);
static_assert(offsetof(BARCODE_GS1_DATABAR, wSymbolTyp) == 16);
static_assert(offsetof(BARCODE_GS1_DATABAR, wFusspunkt) == 18);
static_assert(offsetof(BARCODE_GS1_DATABAR, wSupported) == 20);
static_assert(offsetof(BARCODE_GS1_DATABAR, reserved22) == 22);

XJ_ASSERT_BARCODE_HEAD(BARCODE_QRCODE);
static_assert(sizeof(BARCODE_QRCODE) == 28);
static_assert(offsetof(BARCODE_QRCODE, wCodeModel) == 10);
static_assert(offsetof(BARCODE_QRCODE, wCharset) == 12);
static_assert(offsetof(BARCODE_QRCODE, reserved14) == 14);
// dwMasking at 16 shows that reserved14 keeps it aligned to its width.
static_assert(offsetof(BARCODE_QRCODE, dwMasking) == 16);
static_assert(offsetof(BARCODE_QRCODE, wZeilenbreite) == 20);
static_assert(offsetof(BARCODE_QRCODE, wFehlerkorr) == 22);
static_assert(offsetof(BARCODE_QRCODE, wFusspunkt) == 24);
static_assert(offsetof(BARCODE_QRCODE, wSupported) == 26);

XJ_ASSERT_BARCODE_HEAD(BARCODE_GS1_DATAMATRIX);
static_assert(sizeof(BARCODE_GS1_DATAMATRIX) == 24);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, wSymbolgroesse) == 10);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, wVBreiteHoehe) == 12);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, wECC) == 14);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, wFormatID) == 16);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, wFusspunkt) == 18);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, wSupported) == 20);
static_assert(offsetof(BARCODE_GS1_DATAMATRIX, reserved22) == 22);

XJ_ASSERT_BARCODE_HEAD(BARCODE_AZTEC);
static_assert(sizeof(BARCODE_AZTEC) == 28);
static_assert(offsetof(BARCODE_AZTEC, wSymbolgroesse) == 10);
static_assert(offsetof(BARCODE_AZTEC, wFormat) == 12);
static_assert(offsetof(BARCODE_AZTEC, reserved14) == 14);
// dwErrorC at 16, held in place by reserved14 as in the QR block.
static_assert(offsetof(BARCODE_AZTEC, dwErrorC) == 16);
static_assert(offsetof(BARCODE_AZTEC, wMode) == 20);
static_assert(offsetof(BARCODE_AZTEC, wFusspunkt) == 22);
static_assert(offsetof(BARCODE_AZTEC, wSupported) == 24);
static_assert(offsetof(BARCODE_AZTEC, reserved26) == 26);

#undef XJ_ASSERT_BARCODE_HEAD

static_assert(std::is_trivially_copyable_v<BARCODES_2D>);
// 3 × 28 + 28 + 20 + 24 + 24 + 24 + 28 + 24 + 28 + 16 = 300.
static_assert(sizeof(BARCODES_2D) == 300);
static_assert(offsetof(BARCODES_2D, barITF21) == 0);
static_assert(offsetof(BARCODES_2D, barITF31) == 28);
static_assert(offsetof(BARCODES_2D, barITF52) == 56);
static_assert(offsetof(BARCODES_2D, barPDF417) == 84);
static_assert(offsetof(BARCODES_2D, barMaxicode) == 112);
static_assert(offsetof(BARCODES_2D, barDataMatrix) == 132);
static_assert(offsetof(BARCODES_2D, barCodablockF) == 156);
static_assert(offsetof(BARCODES_2D, barGS1_Databar) == 180);
static_assert(offsetof(BARCODES_2D, barQRCode) == 204);
static_assert(offsetof(BARCODES_2D, barGS1_DataMatrix) == 232);
static_assert(offsetof(BARCODES_2D, barAztec) == 256);
// 284 = 300 - 16; the tag ends the record.
static_assert(offsetof(BARCODES_2D, szTag) == 284);

// Fills the table with the defaults unless it carries its tag "1DCodes" (looked for within the
// tag's 8 characters). With DOC_FEATURE_NO_EXT_1D in docFeatures the extended Code 39 entries,
// Leitcode and Identcode are not printer barcodes (wSupported 0). A null table is traced.
void Init1DBarcodes(BARCODES_1D* pBarcodes_1D, DWORD docFeatures);

// The same for the 2D table and its tag "2DCodes"; with DOC_FEATURE_NO_XJPL_BARCODES no block is
// a printer barcode. A null table is left alone.
void Init2DBarcodes(BARCODES_2D* pBarcodes_2D, DWORD docFeatures);
