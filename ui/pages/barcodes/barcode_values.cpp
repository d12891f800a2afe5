/*
 * Describes how barcode settings are laid out in memory and how to read and write them. The
 * correction table ties each correction row's label and two choice texts to a DEVMODE flag bit,
 * and the barcode-end helpers convert between command-font flag bits and list positions.
 * ReadBlockField, WriteBlockField and Clamped move one typed value between a byte block and an
 * INT. Two constant tables map each symbology id to its record in BARCODES_1D or BARCODES_2D.
 * Constexpr helpers build the 2D rows, and LinearEntryOf and MatrixBlockOf find an entry by id.
 */
#include "ui/pages/barcodes/barcode_values.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "settings/devmode/xj_devmode.h"
#include "settings/models/barcode_tables.h"
#include "ui/resource_ids.h"

// Each row holds the label text, the texts of its two choices, and the DEVMODE flag bit it
// controls.
const CorrectionRow kCorrectionTable[kCorrectionRows] = {
    {IDS_FORMAT_CORRECTION, {IDS_OFF, IDS_ON}, PDMFLAG_BARCODE_AUTOCORR},
    {IDS_DESEGMENTATION, {IDS_OFF, IDS_ON}, PDMFLAG_BARCODE_DESEGMENT},
    {IDS_BARCODE_END, {IDS_NO_ADDITION, IDS_APPEND_FNC1}, PDMFLAG_BARCODE_FNC1_ENDE},
    {IDS_END_DETECTION_1D, {IDS_OTHER_FONT, IDS_SPACE_OR_CR_LF}, PDMFLAG_ENDCHAR_CRLF},
    {IDS_BARCODE_SEPARATION, {IDS_OFF, IDS_CORRECT}, PDMFLAG_SPLITKORR},
};

// CrLf is tested first, so flags holding both bits read as the CrLf position. Flags with neither
// bit give kBarcodeEndNone.
INT BarcodeEndPosition(DWORD kommandoFontFlags) {
  if ((kommandoFontFlags & kCommandFontCrLf) != 0) return kBarcodeEndCrLf;
  if ((kommandoFontFlags & kCommandFontFnc1) != 0) return kBarcodeEndFnc1;
  return kBarcodeEndNone;
}

// Clears both end bits, then sets at most one of them. Any position other than CrLf or Fnc1 leaves
// both clear, and all other bits are kept.
DWORD WithBarcodeEnd(DWORD kommandoFontFlags, INT position) {
  DWORD flags = kommandoFontFlags & ~(kCommandFontCrLf | kCommandFontFnc1);
  if (position == kBarcodeEndCrLf) flags |= kCommandFontCrLf;
  if (position == kBarcodeEndFnc1) flags |= kCommandFontFnc1;
  return flags;
}

// ---------------------------------------------------------------------------
// Fields

INT ReadBlockField(const BYTE* block, const BlockField& field) {
  // The memcpy reads at any offset without needing alignment. Word zero-extends and Short
  // sign-extends: the bytes FF FF read as 65535 as a Word and as -1 as a Short.
  switch (field.type) {
    case FieldType::Word: {
      WORD value = 0;
      std::memcpy(&value, block + field.offset, sizeof value);
      return value;
    }
    case FieldType::Short: {
      SHORT value = 0;
      std::memcpy(&value, block + field.offset, sizeof value);
      return value;
    }
    case FieldType::Dword:
    // Dword and Long both read into an INT, so a Dword above INT_MAX comes back negative.
    case FieldType::Long: {
      INT value = 0;
      std::memcpy(&value, block + field.offset, sizeof value);
      return value;
    }
  }
  // Reached only for a type outside the four listed.
  return 0;
}

void WriteBlockField(BYTE* block, const BlockField& field, INT value) {
  switch (field.type) {
    case FieldType::Word:
    case FieldType::Short: {
      // Word and Short both keep the low 16 bits: -1 is written as 0xFFFF, and 70000 as 4464.
      const WORD word = static_cast<WORD>(value);
      std::memcpy(block + field.offset, &word, sizeof word);
      return;
    }
    case FieldType::Dword:
    case FieldType::Long:
      // Copies all four bytes of the INT. A type outside the four listed writes nothing.
      std::memcpy(block + field.offset, &value, sizeof value);
      return;
  }
}

INT Clamped(INT value, const FieldLimits& limits) {
  // std::clamp needs minimum <= maximum. With {1, 15}, 0 becomes 1, 20 becomes 15 and 7 stays 7.
  return std::clamp(value, limits.minimum, limits.maximum);
}

// ---------------------------------------------------------------------------
// 1D symbologies

namespace {

using LF = LinearFamily;
using CD = CheckDigits;
// Each entry gives the symbology id, the offset of its record in BARCODES_1D, the family that
// picks its field layout, and which check-digit choices it allows. Ids with the same base name
// still have separate records.
constexpr LinearEntry kLinearEntries[] = {
    {30, offsetof(BARCODES_1D, barCode39_21), LF::Ratio, CD::All},
    {301, offsetof(BARCODES_1D, barCode39_31), LF::Ratio, CD::All},
    {302, offsetof(BARCODES_1D, barCode39_52), LF::Ratio, CD::All},
    {46, offsetof(BARCODES_1D, barCode39_21Ex), LF::Ratio, CD::All},
    {461, offsetof(BARCODES_1D, barCode39_31Ex), LF::Ratio, CD::All},
    {462, offsetof(BARCODES_1D, barCode39_52Ex), LF::Ratio, CD::All},
    {31, offsetof(BARCODES_1D, barCode25I_21), LF::Ratio, CD::All},
    {311, offsetof(BARCODES_1D, barCode25I_31), LF::Ratio, CD::All},
    {312, offsetof(BARCODES_1D, barCode25I_52), LF::Ratio, CD::All},
    {41, offsetof(BARCODES_1D, barPZN_21), LF::Ratio, CD::YesOnly},
    {411, offsetof(BARCODES_1D, barPZN_31), LF::Ratio, CD::YesOnly},
    {412, offsetof(BARCODES_1D, barPZN_52), LF::Ratio, CD::YesOnly},
    {36, offsetof(BARCODES_1D, barCodabar), LF::Ratio, CD::NoOnly},
    {60, offsetof(BARCODES_1D, barPZN8_21), LF::Ratio, CD::YesOnly},
    {601, offsetof(BARCODES_1D, barPZN8_31), LF::Ratio, CD::YesOnly},
    {602, offsetof(BARCODES_1D, barPZN8_52), LF::Ratio, CD::YesOnly},
    {32, offsetof(BARCODES_1D, barEAN8), LF::Ean, CD::YesOnly},
    {33, offsetof(BARCODES_1D, barEAN13), LF::Ean, CD::YesOnly},
    {34, offsetof(BARCODES_1D, barUPCA), LF::Ean, CD::YesOnly},
    {35, offsetof(BARCODES_1D, barUPCE), LF::Ean, CD::YesOnly},
    {38, offsetof(BARCODES_1D, barEAN_ADDON), LF::Ean, CD::YesOnly},
    {39, offsetof(BARCODES_1D, barEAN128), LF::Ean, CD::YesOnly},
    {37, offsetof(BARCODES_1D, barCode128), LF::ModuleWidth, CD::YesOnly},
    {40, offsetof(BARCODES_1D, barCode93), LF::ModuleWidth, CD::YesOnly},
    {43, offsetof(BARCODES_1D, barLeitcode), LF::ModuleWidth, CD::YesOnly},
    {44, offsetof(BARCODES_1D, barIdentcode), LF::ModuleWidth, CD::YesOnly},
    {47, offsetof(BARCODES_1D, barCode128A), LF::ModuleWidth, CD::YesOnly},
    {48, offsetof(BARCODES_1D, barCode128B), LF::ModuleWidth, CD::YesOnly},
    {49, offsetof(BARCODES_1D, barPharmacode), LF::ModuleWidth, CD::YesOnly},
};
// Checks at compile time that the table has exactly 29 entries.
static_assert(std::size(kLinearEntries) == 29, "one row for every entry of BARCODES_1D");

// UPC-E is the one EAN-family id with a larger upper size limit.
constexpr WORD kUpcEId = 35;

// Builds a 16-bit unsigned field at the given offset.
constexpr BlockField Word(size_t offset) { return {offset, FieldType::Word}; }

// Every family has the same four fields at its own record's offsets. Only the last field and its
// label differ: zoom for Ratio, SC number for Ean, module width for ModuleWidth.
constexpr LinearLayout kRatioLayout{
    Word(offsetof(BARCODE_1D, wPruefziffer)), Word(offsetof(BARCODE_1D, wKlarschrift)),
    Word(offsetof(BARCODE_1D, wFusspunkt)), Word(offsetof(BARCODE_1D, wZoom)), IDS_ZOOM_FACTOR};
constexpr LinearLayout kEanLayout{Word(offsetof(BARCODE_1D_EAN, wPruefziffer)),
                                  Word(offsetof(BARCODE_1D_EAN, wKlarschrift)),
                                  Word(offsetof(BARCODE_1D_EAN, wFusspunkt)),
                                  Word(offsetof(BARCODE_1D_EAN, wSCZahl)), IDS_SC_NUMBER};
constexpr LinearLayout kModuleWidthLayout{
    Word(offsetof(BARCODE_1D_MODUL, wPruefziffer)), Word(offsetof(BARCODE_1D_MODUL, wKlarschrift)),
    Word(offsetof(BARCODE_1D_MODUL, wFusspunkt)), Word(offsetof(BARCODE_1D_MODUL, wModulbreite)),
    IDS_MODULE_WIDTH};
// Requires the three record types to keep wHoehe at byte 10, so one offset serves the height of
// any 1D family.
static_assert(offsetof(BARCODE_1D, wHoehe) == 10 && offsetof(BARCODE_1D_EAN, wHoehe) == 10 &&
              offsetof(BARCODE_1D_MODUL, wHoehe) == 10);

}  // namespace

// Linear search that returns the first match. An unknown id, including the 0 that SymbologyAt
// gives for none, returns nullptr.
const LinearEntry* LinearEntryOf(WORD id) {
  for (const LinearEntry& entry : kLinearEntries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

// A family value outside the three falls back to the ratio layout.
const LinearLayout& LinearLayoutOf(LinearFamily family) {
  switch (family) {
    case LinearFamily::Ratio:
      return kRatioLayout;
    case LinearFamily::Ean:
      return kEanLayout;
    case LinearFamily::ModuleWidth:
      return kModuleWidthLayout;
  }
  return kRatioLayout;
}

// For example, EAN id 35 gets {1, 13} and EAN id 33 gets {1, 10], Ratio allows 0 to 10, and
// ModuleWidth allows 1 to 15. An unknown family gets {0, 0}.
FieldLimits LinearSizeLimits(const LinearEntry& entry) {
  switch (entry.family) {
    case LinearFamily::Ratio:
      return {0, 10};
    case LinearFamily::Ean:
      return {1, entry.id == kUpcEId ? 13 : 10};
    case LinearFamily::ModuleWidth:
      return {1, 15};
  }
  return {0, 0};
}

// ---------------------------------------------------------------------------
// 2D and ITF symbologies

namespace {

// The field is a Word unless given; only the QR masking row passes Long.
constexpr MatrixRow Edit(UINT label, size_t offset, INT minimum, INT maximum,
                         FieldType type = FieldType::Word) {
  MatrixRow row;
  row.kind = RowKind::Edit;
  row.labelId = label;
  row.field = {offset, type};
  row.limits = {minimum, maximum};
  return row;
}

// The first field uses the type Edit defaults to, and the second is always a Word with its own
// limits.
constexpr MatrixRow EditPair(UINT label, size_t offset, INT minimum, INT maximum, size_t second,
                             INT secondMinimum, INT secondMaximum) {
  MatrixRow row = Edit(label, offset, minimum, maximum);
  row.hasSecond = true;
  row.second = {second, FieldType::Word};
  row.secondLimits = {secondMinimum, secondMaximum};
  return row;
}

// Copies the runs into row.texts in the order given, so the list's positions follow that order.
constexpr MatrixRow List(UINT label, BlockField field, std::initializer_list<TextRun> texts) {
  MatrixRow row;
  row.kind = RowKind::List;
  row.labelId = label;
  row.field = field;
  size_t i = 0;
  for (const TextRun& run : texts) row.texts[i++] = run;
  return row;
}
// The usual case: a Word field at the offset.
constexpr MatrixRow List(UINT label, size_t offset, std::initializer_list<TextRun> texts) {
  return List(label, Word(offset), texts);
}

// Only sets the flag and changes nothing else in the row.
constexpr MatrixRow PlusOne(MatrixRow row) {
  row.plusOne = true;
  return row;
}

// The third member marks a base run, which FillRunList adds without the language offset. Run
// leaves it false and BaseRun sets it.
constexpr TextRun Run(UINT first, UINT count) { return {first, count, false}; }
constexpr TextRun BaseRun(UINT first, UINT count) { return {first, count, true}; }

// Which unit label a block shows: 6205 beside the first row's edit, 6208 beside the fourth's.
enum class Unit { None, Height, Width };

// The block of record type B at its offset in BARCODES_2D: its datum point, its rows from the
// top (the rows not given are hidden) and its unit label.
template <typename B>
constexpr MatrixBlock Block(WORD id, size_t offset, std::initializer_list<MatrixRow> rows,
                            Unit unit) {
  // The datum point field always comes from B's wFusspunkt. Rows past those given stay
  // default-constructed, and at most one unit flag is set.
  MatrixBlock block{id, offset, Word(offsetof(B, wFusspunkt)), {}, false, false};
  size_t i = 0;
  for (const MatrixRow& row : rows) block.rows[i++] = row;
  block.heightUnit = unit == Unit::Height;
  block.widthUnit = unit == Unit::Width;
  return block;
}

// The three ITF ids share these six rows and differ only in their offset in BARCODES_2D.
constexpr MatrixBlock Itf(WORD id, size_t offset) {
  using B = BARCODE_ITF;
  return Block<B>(
      id, offset,
      {Edit(IDS_SYMBOL_HEIGHT, offsetof(B, wHoehe), 1, 10000),
       List(IDS_CHECK_DIGIT, offsetof(B, wPruefziffer),
            {Run(IDS_NO, 1), Run(IDS_YES, 1), Run(IDS_NO_INVERSE, 1), Run(IDS_YES_INVERSE, 1)}),
       List(IDS_HUMAN_READABLE, offsetof(B, wKlarschrift), {Run(IDS_NO, 1), Run(IDS_YES, 1)}),
       List(IDS_BEARER_BAR_TYPE, offsetof(B, wBalken), {Run(IDS_NO_BARS, 3)}),
       EditPair(IDS_BEARER_BAR_WIDTH_ZOOM, offsetof(B, wBalkenBreite), 0, 10000, offsetof(B, wZoom),
                0, 10),
       Edit(IDS_QUIET_ZONE, offsetof(B, wRuhezone), 0, 10000)},
      Unit::Height);
}

// The size offset is passed in because the two DataMatrix record types name it differently,
// wGroesse and wSymbolgroesse.
template <typename B>
constexpr MatrixBlock DataMatrix(WORD id, size_t offset, size_t size) {
  return Block<B>(id, offset,
                  {Edit(IDS_SYMBOL_SIZE, size, 0, 10000),
                   List(IDS_HEIGHT_WIDTH_RATIO, offsetof(B, wVBreiteHoehe),
                        {Run(IDS_SIZE_AUTOMATIC, 1), BaseRun(IDS_DATAMATRIX_SIZE_FIRST, 30)}),
                   List(IDS_ERROR_CHECKING, offsetof(B, wECC), {Run(IDS_ECC_FIRST, 6)}),
                   List(IDS_FORMAT_ID, offsetof(B, wFormatID), {Run(IDS_FORMAT_ID_FIRST, 8)})},
                  Unit::Height);
}

constexpr MatrixBlock Pdf417() {
  using B = BARCODE_PDF417;
  return Block<B>(
      50, offsetof(BARCODES_2D, barPDF417),
      {Edit(IDS_SYMBOL_SIZE, offsetof(B, wGroesse), 3, 24),
       List(IDS_HEIGHT_WIDTH_RATIO, offsetof(B, wVBreiteHoehe),
            {BaseRun(IDS_PDF417_RATIO_FIRST, 13)}),
       List(IDS_ERROR_CORRECTION_LEVEL, offsetof(B, wECL), {Run(IDS_EC_LEVEL_FIRST, 9)}),
       List(IDS_STYLE, offsetof(B, wStil), {Run(IDS_STANDARD, 1), Run(IDS_TRUNCATED, 3)}),
       EditPair(IDS_COLUMNS_ROWS, offsetof(B, wSpalten), 0, 30, offsetof(B, wZeilen), 0, 90),
       Edit(IDS_MAX_HEIGHT_MM, offsetof(B, wMaxHoehe), 0, 100)},
      Unit::None);
}

constexpr MatrixBlock Maxicode() {
  using B = BARCODE_MAXICODE;
  return Block<B>(51, offsetof(BARCODES_2D, barMaxicode),
                  {Edit(IDS_SYMBOL_NUMBER, offsetof(B, wNummerSymbol), 0, 10000),
                   Edit(IDS_SYMBOL_QUANTITY, offsetof(B, wAnzahlSymbol), 0, 10000),
                   List(IDS_SYMBOLOGY_MODE, offsetof(B, wMode), {Run(IDS_MESSAGE_US_CARRIER, 3)})},
                  Unit::None);
}

constexpr MatrixBlock CodablockF() {
  using B = BARCODE_CODABLOCKF;
  return Block<B>(53, offsetof(BARCODES_2D, barCodablockF),
                  {Edit(IDS_LINE_HEIGHT, offsetof(B, wHoehe), 0, 10000),
                   Edit(IDS_CHARACTERS_PER_LINE, offsetof(B, wZeichenZeile), 0, 62),
                   Edit(IDS_LINE_QUANTITY, offsetof(B, wZeilen), 0, 44),
                   Edit(IDS_MODE, offsetof(B, wMode), 0, 10000),
                   Edit(IDS_MODULE_SIZE, offsetof(B, wModulgroesse), 1, 9)},
                  Unit::Height);
}

constexpr MatrixBlock Gs1Databar() {
  using B = BARCODE_GS1_DATABAR;
  return Block<B>(
      54, offsetof(BARCODES_2D, barGS1_Databar),
      {Edit(IDS_SEGMENTS_PER_LINE, offsetof(B, wSegmenteZeile), 2, 22),
       Edit(IDS_MODULE_WIDTH, offsetof(B, wModulbreite), 1, 12),
       Edit(IDS_SEPARATOR_HEIGHT, offsetof(B, wSepHoehe), 1, 2),
       PlusOne(List(IDS_STYLE, offsetof(B, wSymbolTyp),
                    {Run(IDS_OMNIDIRECTIONAL, 1), Run(IDS_TRUNCATED, 1), Run(IDS_STACKED, 4)}))},
      Unit::None);
}

constexpr MatrixBlock QrCode() {
  using B = BARCODE_QRCODE;
  return Block<B>(
      57, offsetof(BARCODES_2D, barQRCode),
      {PlusOne(List(IDS_CODE_MODEL, offsetof(B, wCodeModel), {Run(IDS_CODE_MODEL_1, 2)})),
       List(IDS_CHARACTER_SET, offsetof(B, wCharset), {Run(IDS_NUMERIC, 4)}),
       Edit(IDS_MASKING, offsetof(B, dwMasking), -1, 8, FieldType::Long),
       Edit(IDS_LINE_WIDTH, offsetof(B, wZeilenbreite), 0, 800),
       List(IDS_ERROR_CORRECTION, offsetof(B, wFehlerkorr), {Run(IDS_QR_CORRECTION_FIRST, 4)})},
      Unit::Width);
}

constexpr MatrixBlock Aztec() {
  using B = BARCODE_AZTEC;
  return Block<B>(kAztecId, offsetof(BARCODES_2D, barAztec),
                  {Edit(IDS_SYMBOL_SIZE, offsetof(B, wSymbolgroesse), 0, 1000),
                   List(IDS_FORMAT, offsetof(B, wFormat), {BaseRun(IDS_AZTEC_FORMAT_FIRST, 37)}),
                   List(IDS_ERROR_CORRECTION, {offsetof(B, dwErrorC), FieldType::Dword},
                        {BaseRun(IDS_STANDARD, 1), BaseRun(IDS_AZTEC_CORRECTION_FIRST, 4)}),
                   List(IDS_SYMBOLOGY_MODE, offsetof(B, wMode), {Run(IDS_AZTEC_DATA, 2)})},
                  Unit::Height);
}

const MatrixBlock kMatrixBlocks[] = {
    Itf(56, offsetof(BARCODES_2D, barITF21)),
    Itf(58, offsetof(BARCODES_2D, barITF31)),
    Itf(55, offsetof(BARCODES_2D, barITF52)),
    Pdf417(),
    Maxicode(),
    DataMatrix<BARCODE_DATAMATRIX>(52, offsetof(BARCODES_2D, barDataMatrix),
                                   offsetof(BARCODE_DATAMATRIX, wGroesse)),
    CodablockF(),
    Gs1Databar(),
    QrCode(),
    DataMatrix<BARCODE_GS1_DATAMATRIX>(59, offsetof(BARCODES_2D, barGS1_DataMatrix),
                                       offsetof(BARCODE_GS1_DATAMATRIX, wSymbolgroesse)),
    Aztec(),
};
// Checks at compile time that there are exactly 11 blocks.
static_assert(std::size(kMatrixBlocks) == 11, "one row for every block of BARCODES_2D");

}  // namespace

// Linear search that returns the first block with the id, or nullptr for an id no block has.
const MatrixBlock* MatrixBlockOf(WORD id) {
  for (const MatrixBlock& block : kMatrixBlocks) {
    if (block.id == id) return &block;
  }
  return nullptr;
}
