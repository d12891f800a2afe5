// The barcode page's values without a window: the DEVMODE bits of the corrections and of the
// printer-resident barcodes, what a list position of those groups stores, and the entries of the
// barcode tables with the rows and limits the page shows them with.
#pragma once

#include <cstddef>

#include "platform.h"
#include "ui/sheets/page_framework.h"

// The bits of dwKommandoFontFlags that the printer-resident barcodes group edits.
inline constexpr DWORD kCommandFontCrLf = 0x1;        // CR LF behind a barcode's data
inline constexpr DWORD kCommandFontSingleStop = 0x2;  // a single blank or CR LF ends a barcode
inline constexpr DWORD kCommandFontFnc1 = 0x4;        // FNC1 (GS) behind a barcode's data

// The position of the "Bar code end" list: 0 no addition, 1 CR LF, 2 FNC1.
inline constexpr INT kBarcodeEndNone = 0;
inline constexpr INT kBarcodeEndCrLf = 1;
inline constexpr INT kBarcodeEndFnc1 = 2;

// The position the "Bar code end" list shows for the flags: CR LF before FNC1.
INT BarcodeEndPosition(DWORD kommandoFontFlags);
// The flags with the barcode end of the list position: CR LF and FNC1 exclude each other, so a
// barcode never gets both; any position but 1 and 2 clears both.
DWORD WithBarcodeEnd(DWORD kommandoFontFlags, INT position);

// One list of the corrections group: its row label, its two entries and the dwFlags bit that the
// second entry sets.
struct CorrectionRow {
  UINT labelId;
  UINT entryIds[2];
  DWORD flag;
};
inline constexpr int kCorrectionRows = 5;
extern const CorrectionRow kCorrectionTable[kCorrectionRows];

// ---------------------------------------------------------------------------
// Fields of the barcode tables' entries and blocks

// A field of an entry or block: its byte offset within it and its width and sign.
struct BlockField {
  size_t offset = 0;
  FieldType type = FieldType::Word;
};
// The fields every entry and block starts with.
inline constexpr BlockField kAutoModusField{4, FieldType::Dword};
inline constexpr BlockField kDrehungField{8, FieldType::Word};

INT ReadBlockField(const BYTE* block, const BlockField& field);
void WriteBlockField(BYTE* block, const BlockField& field, INT value);

// The limits of a number typed into the page; the value written into a table is kept within them.
struct FieldLimits {
  INT minimum;
  INT maximum;
};
INT Clamped(INT value, const FieldLimits& limits);

// ---------------------------------------------------------------------------
// 1D symbologies (BARCODES_1D)

// The three layouts of the 1D entries, each with its size parameter.
enum class LinearFamily { Ratio, Ean, ModuleWidth };
// Which check-digit choices a symbology offers.
enum class CheckDigits { All, NoOnly, YesOnly };

// A 1D entry as the page finds it by its list id.
struct LinearEntry {
  WORD id;
  size_t offset;  // in BARCODES_1D
  LinearFamily family;
  CheckDigits checkDigits;
};
// The entry of the list id, or null for an id that names none (0, a duplicate's id).
const LinearEntry* LinearEntryOf(WORD id);

inline constexpr BlockField kLinearHeightField{10, FieldType::Word};
inline constexpr FieldLimits kLinearHeightLimits{0, 10000};
struct LinearLayout {
  BlockField pruefziffer;
  BlockField klarschrift;
  BlockField fusspunkt;
  BlockField size;  // wZoom, wSCZahl or wModulbreite
  UINT sizeLabelId;
};
const LinearLayout& LinearLayoutOf(LinearFamily family);
// The limits of the entry's size parameter, for typing and for saving alike.
FieldLimits LinearSizeLimits(const LinearEntry& entry);

// ---------------------------------------------------------------------------
// 2D and ITF symbologies (BARCODES_2D)

inline constexpr int kMatrixRows = 6;  // the symbology rows below rotation and datum point
enum class RowKind { Hidden, Edit, List };

// A run of consecutive string ids of a list; a base run is loaded without the language offset.
struct TextRun {
  UINT first = 0;
  UINT count = 0;
  bool base = false;
};

// One symbology row: its label and either an edit (with a second edit in the fifth row) or a list.
struct MatrixRow {
  RowKind kind = RowKind::Hidden;
  UINT labelId = 0;
  BlockField field;
  FieldLimits limits{0, 0};
  TextRun texts[4];      // up to four runs, in the list's order
  bool plusOne = false;  // a list that stores its position + 1
  bool hasSecond = false;
  BlockField second;
  FieldLimits secondLimits{0, 0};
};

struct MatrixBlock {
  WORD id;
  size_t offset;  // in BARCODES_2D
  BlockField fusspunkt;
  MatrixRow rows[kMatrixRows];
  bool heightUnit;  // unit 6205 beside the first row's edit
  bool widthUnit;   // unit 6208 beside the fourth row's edit
};
// The block of the list id, or null for an id that names none.
const MatrixBlock* MatrixBlockOf(WORD id);

// The Aztec block: its error-correction row (third) counts only while its format (second row)
// is "Auto" (0).
inline constexpr WORD kAztecId = 61;
