/*
 * Turns a barcode command line into printer object records: a field definition, for ITF14 a bar
 * record, and then the field content. The line is a header holding a code name and keys, then '>'
 * and the data. SendBarcodeLine upper-cases the header and picks the code by the first name found
 * in table order. It numbers the field from the print data's field count and writes the
 * definition, where each key of the header overrides the job's two-dimensional settings or the
 * linear codes' table defaults. A field whose x lies off the label is dropped and its number given
 * back. The ITF14 bar values live in the caller's Itf14Bars, which the line's keys update and the
 * bar record reads.
 */
#include "renderer/page/command_barcodes.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

#include "renderer/commands/send_path.h"
#include "renderer/page/command_lines_internal.h"
#include "renderer/page/object_record.h"
#include "renderer/page/object_tables.h"
#include "renderer/state/job_block.h"
#include "renderer/state/job_framing.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "xjpl/xjpl_record.h"

namespace {

// Rotations add up in quarter turns and wrap at this count, so 3 + 2 becomes 1.
constexpr DWORD kQuarterTurns = 4;
// The base point when the DEVMODE gives 0; a line's DP: key still overrides it, clamped to 1 ...
// 9.
constexpr int kDefaultBasePoint = 7;
// Maxicode data longer than this is cut in the caller's line before the content record is written.
constexpr size_t kMaxicodeDataChars = 86;
// dwKommandoFontFlags: CR LF behind a barcode's data; FNC1 behind it.
constexpr DWORD kKommandoFlagLineEnd = 0x1;
constexpr DWORD kKommandoFlagFnc1 = 0x4;
// The linear codes' height and readable line when no key gives them.
constexpr int kLinearHeight = 1500;
constexpr int kLinearReadable = 1;

// The codes a line can name; the last three are groups whose member is chosen by a second name in
// kLinearCodes.
enum class LineCode {
  PDF417,
  Maxicode,
  DataMatrix,
  CodablockF,
  GS1DataMatrix,
  GS1Databar,
  QRCode,
  Aztec,
  ITF14,
  EanGroup,
  CodeGroup,
  PostalGroup,
};

struct LineCodeName {
  // Up to five names per code; unused slots stay empty and HasAnyName skips them.
  std::string_view names[5];
  LineCode code;
};

// The names in the order they are tested; the first found decides.
constexpr LineCodeName kLineCodeNames[] = {
    {{"#PDF417"}, LineCode::PDF417},
    {{"#MAXI"}, LineCode::Maxicode},
    {{"#DATAM"}, LineCode::DataMatrix},
    {{"#CODABL", "#CBLOCK"}, LineCode::CodablockF},
    {{"#GS1DM"}, LineCode::GS1DataMatrix},
    {{"#GS1DB"}, LineCode::GS1Databar},
    {{"#QR"}, LineCode::QRCode},
    {{"#AZT"}, LineCode::Aztec},
    {{"#ITF14"}, LineCode::ITF14},
    {{"#GS128", "#EAN"}, LineCode::EanGroup},
    {{"#C"}, LineCode::CodeGroup},
    {{"#LEIT", "#IDENT", "#PHARMA", "#PZN", "#UPC"}, LineCode::PostalGroup},
};

// A linear code of a group: its names (none: the group's code when no other name is found), its
// type and its defaults of V1, V2 and the check digit PZ.
struct LinearCode {
  LineCode group;
  std::string_view names[2];
  int type;
  int v1;
  int v2;
  int pz;
};

// clang-format off
constexpr LinearCode kLinearCodes[] = {
    {.group = LineCode::EanGroup, .names = {"EAN13"}, .type = 33, .v1 = 0, .v2 = 2, .pz = 0},
    {.group = LineCode::EanGroup, .names = {"EAN128", "GS128"}, .type = 39, .v1 = 0, .v2 = 3, .pz = 1},
    {.group = LineCode::EanGroup, .names = {"EAN8"}, .type = 32, .v1 = 0, .v2 = 0, .pz = 0},
    {.group = LineCode::EanGroup, .names = {"EANADDON", "EADDON"}, .type = 38, .v1 = 0, .v2 = 0, .pz = 1},
    {.group = LineCode::EanGroup, .names = {}, .type = 33, .v1 = 0, .v2 = 2, .pz = 0},
    {.group = LineCode::CodeGroup, .names = {"CODE39EXT", "C39EXT"}, .type = 46, .v1 = 5, .v2 = 2, .pz = 0},
    {.group = LineCode::CodeGroup, .names = {"CODE39", "C39"}, .type = 30, .v1 = 4, .v2 = 2, .pz = 0},
    {.group = LineCode::CodeGroup, .names = {"CODE128A", "C128A"}, .type = 47, .v1 = 0, .v2 = 3, .pz = 1},
    {.group = LineCode::CodeGroup, .names = {"CODE128B", "C128B"}, .type = 48, .v1 = 0, .v2 = 3, .pz = 1},
    {.group = LineCode::CodeGroup, .names = {"CODE128", "C128"}, .type = 37, .v1 = 0, .v2 = 3, .pz = 1},
    {.group = LineCode::CodeGroup, .names = {"CODE93", "C93"}, .type = 40, .v1 = 0, .v2 = 4, .pz = 1},
    {.group = LineCode::CodeGroup, .names = {"CODE25", "C25"}, .type = 31, .v1 = 10, .v2 = 4, .pz = 0},
    {.group = LineCode::CodeGroup, .names = {"CODABAR", "CBAR"}, .type = 36, .v1 = 5, .v2 = 2, .pz = 0},
    {.group = LineCode::CodeGroup, .names = {}, .type = 37, .v1 = 0, .v2 = 3, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {"LEIT"}, .type = 43, .v1 = 9, .v2 = 3, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {"IDENT"}, .type = 44, .v1 = 9, .v2 = 3, .pz = 0},
    {.group = LineCode::PostalGroup, .names = {"PHARMA"}, .type = 49, .v1 = 9, .v2 = 3, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {"PZN8"}, .type = 60, .v1 = 4, .v2 = 2, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {"PZN"}, .type = 41, .v1 = 4, .v2 = 2, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {"UPCA"}, .type = 34, .v1 = 0, .v2 = 0, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {"UPCE"}, .type = 35, .v1 = 0, .v2 = 0, .pz = 1},
    {.group = LineCode::PostalGroup, .names = {}, .type = 37, .v1 = 2, .v2 = 1, .pz = 0},
};
// clang-format on

bool HasAnyName(const CommandHeader& header, const std::string_view (&names)[5]) {
  for (std::string_view name : names) {
    if (!name.empty() && header.Has(name)) return true;
  }
  return false;
}

// The code a header names; false for none.
bool LineCodeOf(const CommandHeader& header, LineCode& code) {
  // Order matters because names are searched inside the header, as the "C:" in "EC:" shows:
  // "#CODABL" also holds "#C", so Codablock F must be tested before the code group.
  for (const LineCodeName& row : kLineCodeNames) {
    if (HasAnyName(header, row.names)) {
      code = row.code;
      return true;
    }
  }
  return false;
}

// The member is the first row, in table order, whose name the header holds. Longer names come
// before their prefixes: a header with CODE39EXT also holds CODE39, so it must meet the extended
// row first, as CODE128A does before CODE128 and PZN8 before PZN.
const LinearCode& LinearCodeOf(const CommandHeader& header, LineCode group) {
  const LinearCode* fallback = nullptr;
  for (const LinearCode& row : kLinearCodes) {
    if (row.group != group) continue;
    // Each group's unnamed row is its last, so fallback is set by the end of the loop for the
    // three groups WriteLinear passes.
    if (row.names[0].empty()) fallback = &row;
    for (std::string_view name : row.names) {
      if (!name.empty() && header.Has(name)) return row;
    }
  }
  return *fallback;
}

// What every field definition of a line has: its number, place, readable line, rotation and base
// point.
struct LineField {
  int n;
  int y;
  int x;
  int p;
  int r;
  int dp;
};

// The job's barcode settings of two-dimensional codes; standard values without the job's tables.
BARCODES_2D TablesOf(const OEM_OP& op) {
  // Returned by value, so the writers below read a copy and never change the DEVMODE's settings.
  if (op.pPrivDevmode != nullptr) return op.pPrivDevmode->barcodes2D;
  BARCODES_2D table{};
  Init2DBarcodes(&table, 0);
  return table;
}

// PDF417's columns and rows: a value below 0 becomes below, one above high becomes high.
int OutOfRangeTo(int value, int below, int high) {
  // Only a negative value is raised: with below 1 and high 30, -2 gives 1 and 45 gives 30, while 0
  // stays 0.
  return value < 0 ? below : value > high ? high : value;
}

void WritePdf417(ObjectRecord& record, const LineField& f, const CommandHeader& h,
                 const BARCODE_PDF417& b) {
  // Nested defaults: RW: wins over AW:, which wins over the ratio taken from the settings'
  // wVBreiteHoehe; RH: and AH: work the same way.
  const Ratio ratio = ValueOr(kPdf417Ratios, b.wVBreiteHoehe, kPdf417RatioOther);
  const int first = h.NumberOr("RW:", h.NumberOr("AW:", ratio.first));
  const int second = h.NumberOr("RH:", h.NumberOr("AH:", ratio.second));
  // The column key is read only without the error-correction key, whose "C:" it would find.
  int columns = b.wSpalten;
  if (!h.Has("EC:") && h.Has("C:")) columns = OutOfRangeTo(h.NumberOr("C:", 0), 1, 30);
  int rows = b.wZeilen;
  // With R:, -1 gives 3 and 120 gives 90; without it the settings' row count is sent unchanged.
  if (h.Has("R:")) rows = OutOfRangeTo(h.NumberOr("R:", 0), 3, 90);
  record.Format<XjplRecord::AM_LinePDF417>(f.n, f.y, f.x, f.p, f.r, h.NumberOr("S:", b.wGroesse),
                                           first, second, h.NumberOr("EC:", b.wECL),
                                           h.ClampedOr("Z:", b.wStil, 0, 3), f.dp, columns, rows);
}

// DataMatrix and GS1 DataMatrix: the symbol size's rows and columns, DataMatrix writing its
// columns first.
template <XjplRecord id, typename Block>
void WriteDataMatrix(ObjectRecord& record, const LineField& f, const CommandHeader& h,
                     const Block& b, WORD symbolSize, bool rowsFirst) {
  const SymbolSize size = ValueOr(kDataMatrixSizes, b.wVBreiteHoehe, SymbolSize{0, 0});
  // For DataMatrix (rowsFirst false) AW: defaults to the size's columns and AH: to its rows; for
  // GS1 DataMatrix it is the other way round.
  const int first = h.NumberOr("AW:", rowsFirst ? size.rows : size.columns);
  const int second = h.NumberOr("AH:", rowsFirst ? size.columns : size.rows);
  record.Format<id>(
      f.n, f.y, f.x, f.p, f.r, h.NumberOr("S:", symbolSize), first, second,
      h.NumberOr("EC:", ValueOr(kDataMatrixEcc, b.wECC, kDataMatrixEccOther)),
      h.NumberOr("F:", ValueOr(kDataMatrixFormats, b.wFormatID, kDataMatrixFormatOther)), f.dp);
}

void WriteQRCode(ObjectRecord& record, const LineField& f, const CommandHeader& h,
                 const BARCODE_QRCODE& b) {
  // Character set and error correction are single letters, checked against "ANBK" and "LMQH" with
  // the settings' values as defaults.
  const char charset =
      h.LetterOr("CS:", ValueOr(kQrCharsets, b.wCharset, kQrCharsetOther), "ANBK", kQrCharsetOther);
  const char correction =
      h.LetterOr("EC:", ValueOr(kQrErrorCorrections, b.wFehlerkorr, kQrErrorCorrectionOther),
                 "LMQH", kQrErrorCorrectionOther);
  record.Format<XjplRecord::AM_LineQRCode>(
      f.n, f.y, f.x, f.p, f.r, h.ClampedOr("MO:", b.wCodeModel, 1, 2), charset,
      h.ClampedOr("MS:", static_cast<int>(b.dwMasking), -1, 8),
      h.ClampedOr("CW:", b.wZeilenbreite, 0, 800), correction, f.dp);
}

// ITF14: the bar values of the call take the line's keys first.
void WriteItf14(ObjectRecord& record, const LineField& f, const CommandHeader& h, Itf14Bars& bars) {
  // Written back into bars, so the AC_ITF record SendBarcodeLine sends next uses these values, and
  // they stay in the caller's Itf14Bars after the call.
  bars.bt = h.ClampedOr("BT:", bars.bt, 0, 2);
  bars.bw = h.NumberOr("BW:", bars.bw);
  bars.qz = h.NumberOr("QZ:", bars.qz);
  // The ITF14 definition takes no settings: height, V1, V2, PZ and readable line default to 1500,
  // 9, 3, 0 and 1.
  record.Format<XjplRecord::AM_LineITF14>(f.n, f.y, f.x, f.p, f.r, h.NumberOr("H:", kLinearHeight),
                                          h.NumberOr("V1:", 9), h.NumberOr("V2:", 3),
                                          h.NumberOr("PZ:", 0), h.NumberOr("Z:", 1), f.dp);
}

void WriteLinear(ObjectRecord& record, const LineField& f, const CommandHeader& h, LineCode group) {
  const LinearCode& code = LinearCodeOf(h, group);
  // In this record the code's type comes before the rotation; the type and the V1, V2 and PZ
  // defaults come from the matched kLinearCodes row.
  record.Format<XjplRecord::AM_LineLinear>(
      f.n, f.y, f.x, f.p, code.type, f.r, h.NumberOr("H:", kLinearHeight),
      h.NumberOr("V1:", code.v1), h.NumberOr("V2:", code.v2), h.NumberOr("PZ:", code.pz),
      h.NumberOr("Z:", kLinearReadable), f.dp);
}

// The field definition of the code with the header's keys over the job's settings.
void WriteFieldDefinition(ObjectRecord& record, LineCode code, const LineField& f,
                          const CommandHeader& h, const BARCODES_2D& t, Itf14Bars& bars) {
  switch (code) {
    case LineCode::PDF417:
      return WritePdf417(record, f, h, t.barPDF417);
    case LineCode::Maxicode: {
      const BARCODE_MAXICODE& b = t.barMaxicode;
      // The mode key defaults to the settings' wMode plus 2, so a wMode of 2 is sent as mode 4.
      return record.Format<XjplRecord::AM_LineMaxicode>(
          f.n, f.y, f.x, f.p, f.r, h.NumberOr("SN:", b.wNummerSymbol),
          h.NumberOr("NS:", b.wAnzahlSymbol), h.NumberOr("M:", b.wMode + 2), f.dp);
    }
    case LineCode::DataMatrix:
      return WriteDataMatrix<XjplRecord::AM_LineDataMatrix>(record, f, h, t.barDataMatrix,
                                                            t.barDataMatrix.wGroesse, false);
    case LineCode::CodablockF: {
      const BARCODE_CODABLOCKF& b = t.barCodablockF;
      return record.Format<XjplRecord::AM_LineCodablockF>(
          f.n, f.y, f.x, f.p, f.r, h.NumberOr("H:", b.wHoehe), h.NumberOr("NC:", b.wZeichenZeile),
          h.NumberOr("NL:", b.wZeilen), h.NumberOr("M:", b.wMode),
          h.NumberOr("S:", b.wModulgroesse), f.dp);
    }
    case LineCode::GS1DataMatrix:
      return WriteDataMatrix<XjplRecord::AM_LineGS1DataMatrix>(
          record, f, h, t.barGS1_DataMatrix, t.barGS1_DataMatrix.wSymbolgroesse, true);
    case LineCode::GS1Databar: {
      const BARCODE_GS1_DATABAR& b = t.barGS1_Databar;
      return record.Format<XjplRecord::AM_LineGS1Databar>(
          f.n, f.y, f.x, f.p, f.r, h.ClampedOr("S:", b.wSegmenteZeile, 2, 22),
          h.ClampedOr("M:", b.wModulbreite, 1, 12), h.ClampedOr("K:", b.wSepHoehe, 1, 2),
          h.ClampedOr("T:", b.wSymbolTyp, 1, 6), f.dp);
    }
    case LineCode::QRCode:
      return WriteQRCode(record, f, h, t.barQRCode);
    case LineCode::Aztec: {
      const BARCODE_AZTEC& b = t.barAztec;
      return record.Format<XjplRecord::AM_LineAztec>(
          f.n, f.y, f.x, f.p, f.r, h.ClampedOr("H:", b.wSymbolgroesse, 0, 1000),
          h.ClampedOr("F:", b.wFormat, 0, 36),
          h.ClampedOr("EC:", static_cast<int>(b.dwErrorC), 0, 4), h.ClampedOr("M:", b.wMode, 0, 3),
          f.dp);
    }
    case LineCode::ITF14:
      return WriteItf14(record, f, h, bars);
    case LineCode::EanGroup:
    case LineCode::CodeGroup:
    case LineCode::PostalGroup:
      return WriteLinear(record, f, h, code);
  }
}

// The label's extent along x in 1/100 mm: its width, or its length where the page is turned.
LONG LabelExtentX(const DRUCKDATEN& print, DWORD masterUnit) {
  // MulDiv cannot scale by a master unit of 0, so the default unit is used and traced.
  if (masterUnit == 0) {
    DebugPrintW(TEXT("UNI(SendSpecial.cpp):  MasterUnitToMm100() ERROR dwMasterUnit auf 300 ")
                    TEXT("festgelegt \r\n"));
    masterUnit = kDefaultMasterUnit;
  }
  // The label counts as turned in landscape with no extra angle, or in portrait with a quarter or
  // three-quarter turn; then its length runs along x.
  const bool turned =
      (print.bLandscape_CC == 1 && print.dwWinkel_CC == 0) ||
      (print.bLandscape_CC == 0 && (print.dwWinkel_CC == 90 || print.dwWinkel_CC == 270));
  const DWORD extent = turned ? print.dwLabelLength : print.dwLabelWidth;
  // Dots to 1/100 mm: 1200 dots at a master unit of 300 give 1200 * 2540 / 300 = 10160. The extent
  // is capped at INT32_MAX because MulDiv takes INT.
  return MulDiv(static_cast<INT>(extent > INT32_MAX ? INT32_MAX : extent), 2540,
                static_cast<INT>(masterUnit));
}

// The rotation in quarter turns: the DEVMODE's, the line's "D:" and the layout's.
int RotationOf(const XJ_DEVMODE& dm, const CommandHeader& h, DWORD layoutRotation) {
  // Summed in 64 bits so large DEVMODE and layout values cannot wrap; D: is clamped to 0 ... 3,
  // and 3 + 2 + 1 = 6 gives 6 % 4 = 2.
  const uint64_t sum = uint64_t{dm.dwBarcodeDrehung} +
                       static_cast<uint64_t>(h.ClampedOr("D:", 0, 0, 3)) + layoutRotation;
  return static_cast<int>(sum > 3 ? sum % kQuarterTurns : sum);
}

// The field content: the data behind the header with the control names replaced and the job's
// framing characters made neutral, then the line end and FNC1 the DEVMODE asks for.
void WriteFieldContent(ObjectRecord& record, POEMPDEV pdev, const XJ_DEVMODE& dm, XjplFraming f,
                       int n, LPCSTR data) {
  char replaced[kBarcodeDataSize] = {};
  BarcodeSonderzeichenErsetzen(pdev, data, replaced);
  NeutraliseFraming(replaced, std::strlen(replaced), f);
  record.Format<XjplRecord::BM>(static_cast<DWORD>(n), static_cast<LPCSTR>(replaced));
  // With both flags set, CR LF is appended before FNC1.
  if ((dm.dwKommandoFontFlags & kKommandoFlagLineEnd) != 0) record.Append("\r\n");
  if ((dm.dwKommandoFontFlags & kKommandoFlagFnc1) != 0) {
    DebugPrintW(TEXT("UNI(SendSpecial.cpp):  ZWEID_BARCODE_ENDE_FNC1 gesetzt \r\n"));
    record.Append(kFnc1);
  }
}

BarcodeLineResult Unknown(LPCSTR line) {
  DebugPrintW(TEXT("UNI(SendSpecial.cpp):  SendCommands() unbekannter Befehl Z.1696 |%S| ... \r\n"),
              line);
  // S_OK: an unrecognised line counts as no send failure.
  return {true, false, S_OK};
}

}  // namespace

BarcodeLineResult SendBarcodeLine(PDEVOBJ pdevobj, IPrintOemDriverUni* pUniDrv, LPSTR line,
                                  POINTL at, DWORD layoutRotation, Itf14Bars& bars) {
  OEM_OP* pOp = JobBlockOf(pdevobj);
  const auto* dm = pdevobj != nullptr ? static_cast<const XJ_DEVMODE*>(pdevobj->pOEMDM) : nullptr;
  if (pOp == nullptr || pOp->pDruckDaten == nullptr || dm == nullptr) return Unknown(line);
  // Upper case first, so the header matches the tables' upper-case names and keys.
  UpperCaseCommandHeader(line);
  // The first '>' ends the header and the data follows it; a line without one is treated as
  // unknown.
  char* close = std::strchr(line, '>');
  const CommandHeader header(CommandHeaderOf(line));
  LineCode code{};
  if (close == nullptr || !LineCodeOf(header, code)) return Unknown(line);

  DRUCKDATEN& print = *pOp->pDruckDaten;
  const int basePoint =
      dm->dwBarcodeFusspunkt != 0 ? static_cast<int>(dm->dwBarcodeFusspunkt) : kDefaultBasePoint;
  // Raised before use, so a count of 4 gives this field the number 5.
  print.dwFields += 1;
  const LineField field{.n = static_cast<int>(print.dwFields),
                        .y = static_cast<int>(at.y),
                        .x = static_cast<int>(at.x),
                        .p = header.ClampedOr(";P:", 0, 0, 1),
                        .r = RotationOf(*dm, header, layoutRotation),
                        .dp = header.ClampedOr("DP:", basePoint, 1, 9)};
  // Cut in place: a 100-character payload keeps its first 86 characters, and index 87 lies inside
  // the string.
  if (code == LineCode::Maxicode && std::strlen(close + 1) > kMaxicodeDataChars) {
    DebugPrintW(TEXT("UNI(SendSpecial.cpp):  SendCommands(XJPL) MAXICODE max. Zeichenlänge 86 ")
                    TEXT("erreicht \r\n"));
    close[1 + kMaxicodeDataChars] = 0;
  }
  ObjectRecord definition;
  // The definition is built before the position check, so an ITF14 line's BT:, BW: and QZ: keys
  // have already updated bars even when the field is then dropped.
  WriteFieldDefinition(definition, code, field, header, TablesOf(*pOp), bars);
  // Only x is checked, against 0 and the label's extent along x.
  if (at.x < 0 || at.x > LabelExtentX(print, dm->FixedData.wMasterUnit)) {
    DebugPrintW(TEXT("UNI(SendSpecial.cpp):  SendCommands() außerhalb des Etiketts ... \r\n"));
    // The number is given back, so the next field reuses it and the numbering keeps no gaps.
    print.dwFields -= 1;
    return {false, false, S_OK};
  }
  // A failed send does not stop the line's later records.
  HRESULT hr = SendCommandRecord(pdevobj, pUniDrv, definition);
  if (code == LineCode::ITF14) {
    ObjectRecord itfBars;
    // The bar record follows the definition under the same field number, with the values
    // WriteItf14 left in bars.
    itfBars.Format<XjplRecord::AC_ITF>(field.n, bars.bt, bars.bw, bars.qz);
    KeepFirstFailure(hr, SendCommandRecord(pdevobj, pUniDrv, itfBars));
  }
  ObjectRecord content;
  // The data passed is everything after the '>', already cut for Maxicode; pdevOEM serves as the
  // POEMPDEV the special-character replacement needs.
  WriteFieldContent(content, static_cast<POEMPDEV>(pdevobj->pdevOEM), *dm, FramingOfJob(pOp),
                    field.n, close + 1);
  KeepFirstFailure(hr, SendCommandRecord(pdevobj, pUniDrv, content));
  return {false, true, hr};
}
