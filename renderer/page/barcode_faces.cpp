// The barcode faces with the settings entry of each symbology, and the elements of a barcode's
// object by its number.
#include "renderer/page/barcode_faces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "renderer/page/object_tables.h"
#include "renderer/page/printer_objects_internal.h"
#include "renderer/page/text_buffers.h"
#include "renderer/page/text_output.h"
#include "settings/library/trace_output.h"

namespace {

struct BarcodeFace;
// Fills the record from the face's settings entry of the job; returns the entry's wSupported.
using FillRecord = WORD (*)(const JobBarcodeTables&, const BarcodeFace&, BARCODE_FONT_PARAM&);

// A barcode face: the face names it is known by, what the face's symbology and ratio give.
struct BarcodeFace {
  WORD id;                                    // the record's wId
  std::array<std::u16string_view, 4> names;   // a face matches when its name contains one
  std::array<std::u16string_view, 2> unless;  // ... and none of these
  DWORD result;                               // GetBarcodeFontID's answer
  bool needsSupport;                          // only while the entry's wSupported is 1
  FillRecord fill;
  WORD wide;  // the elements the face gives the record (its bar ratio)
  WORD narrow;
};

void TakeHead(BARCODE_FONT_PARAM& p, DWORD autoMode, WORD rotation) {
  p.bAutoModus = autoMode;
  p.wDrehung = rotation;
}

// Codes with a bar ratio (Code 39, 2/5 interleaved, PZN, Codabar): their settings and zoom.
template <BARCODE_1D BARCODES_1D::*Entry>
WORD FillRatioCode(const JobBarcodeTables& t, const BarcodeFace& face, BARCODE_FONT_PARAM& p) {
  const BARCODE_1D& e = t.barcodes1D.*Entry;
  TakeHead(p, e.bAutoModus, e.wDrehung);
  p.wHoehe = e.wHoehe;
  p.wPruefziffer = e.wPruefziffer;
  p.wKlarschrift = e.wKlarschrift;
  p.wFusspunkt = e.wFusspunkt;
  p.wZoom = e.wZoom;
  p.wHeightMultiplicator = e.wHeightMultiplicator;
  p.wV1Dick = face.wide;
  p.wV2Duenn = face.narrow;
  return e.wSupported;
}

// The EAN and UPC family and EAN 128: their size class.
template <BARCODE_1D_EAN BARCODES_1D::*Entry>
WORD FillEanCode(const JobBarcodeTables& t, const BarcodeFace&, BARCODE_FONT_PARAM& p) {
  const BARCODE_1D_EAN& e = t.barcodes1D.*Entry;
  TakeHead(p, e.bAutoModus, e.wDrehung);
  p.wHoehe = e.wHoehe;
  p.wSCZahl = e.wSCZahl;
  p.wPruefziffer = e.wPruefziffer;
  p.wKlarschrift = e.wKlarschrift;
  p.wFusspunkt = e.wFusspunkt;
  p.wHeightMultiplicator = e.wHeightMultiplicator;
  p.wZoom = 1;
  return e.wSupported;
}

// Codes sized by a module width, which Width's entry gives (Code 93's for the postal codes and
// Pharmacode).
template <BARCODE_1D_MODUL BARCODES_1D::*Entry, BARCODE_1D_MODUL BARCODES_1D::*Width>
WORD FillModuleCode(const JobBarcodeTables& t, const BarcodeFace&, BARCODE_FONT_PARAM& p) {
  const BARCODE_1D_MODUL& e = t.barcodes1D.*Entry;
  TakeHead(p, e.bAutoModus, e.wDrehung);
  p.wHoehe = e.wHoehe;
  p.wPruefziffer = e.wPruefziffer;
  p.wKlarschrift = e.wKlarschrift;
  p.wFusspunkt = e.wFusspunkt;
  p.wHeightMultiplicator = e.wHeightMultiplicator;
  p.wV2Duenn = (t.barcodes1D.*Width).wModulbreite;
  p.wZoom = 1;
  return e.wSupported;
}

// The two-dimensional codes keep their own parameters in the table; the record takes rotation and
// base point, and the elements the face gives.
template <auto Block>
WORD FillOwnListCode(const JobBarcodeTables& t, const BarcodeFace& face, BARCODE_FONT_PARAM& p) {
  const auto& b = t.barcodes2D.*Block;
  TakeHead(p, b.bAutoModus, b.wDrehung);
  p.wFusspunkt = b.wFusspunkt;
  p.wV1Dick = face.wide;
  p.wV2Duenn = face.narrow;
  return b.wSupported;
}

// The ITF codes also take their height.
template <BARCODE_ITF BARCODES_2D::*Block>
WORD FillItfCode(const JobBarcodeTables& t, const BarcodeFace& face, BARCODE_FONT_PARAM& p) {
  p.wHoehe = (t.barcodes2D.*Block).wHoehe;
  return FillOwnListCode<Block>(t, face, p);
}

using B1 = BARCODES_1D;
using B2 = BARCODES_2D;

// The faces in the order they are tested: by barcode number, the ratios 2:1, 3:1, 5:2 of a number
// one after the other, the three ITF faces at number 56.
// clang-format off
constexpr BarcodeFace kBarcodeFaces[] = {
    {30, {u"XJ Code 39 2:1", u"Code 39 2:1 LP"}, {}, 30, false, FillRatioCode<&B1::barCode39_21>, 2, 1},
    {30, {u"XJ Code 39 3:1", u"Code 39 3:1 LP"}, {}, 301, false, FillRatioCode<&B1::barCode39_31>, 3, 1},
    {30, {u"XJ Code 39 5:2", u"Code 39 5:2 LP"}, {}, 302, false, FillRatioCode<&B1::barCode39_52>, 5, 2},
    {31, {u"XJ Code 2/5 interleaved 2:1", u"Code 2/5 interleaved 2:1 LP"}, {}, 31, false, FillRatioCode<&B1::barCode25I_21>, 2, 1},
    {31, {u"XJ Code 2/5 interleaved 3:1", u"Code 2/5 interleaved 3:1 LP"}, {}, 311, false, FillRatioCode<&B1::barCode25I_31>, 3, 1},
    {31, {u"XJ Code 2/5 interleaved 5:2", u"Code 2/5 interleaved 5:2 LP"}, {}, 312, false, FillRatioCode<&B1::barCode25I_52>, 5, 2},
    {32, {u"XJ EAN 8", u"EAN 8 LP"}, {}, 32, false, FillEanCode<&B1::barEAN8>, 0, 0},
    {33, {u"XJ EAN 13", u"EAN 13 LP"}, {}, 33, false, FillEanCode<&B1::barEAN13>, 0, 0},
    {34, {u"XJ UPC A", u"UPC A LP"}, {}, 34, true, FillEanCode<&B1::barUPCA>, 0, 0},
    {35, {u"XJ UPC E", u"UPC E LP"}, {}, 35, true, FillEanCode<&B1::barUPCE>, 0, 0},
    {36, {u"XJ CODABAR", u"CODABAR LP"}, {}, 36, true, FillRatioCode<&B1::barCodabar>, 5, 2},
    {37, {u"XJ Code 128", u"Code 128 LP"}, {u"128 A", u"128 B"}, 37, false, FillModuleCode<&B1::barCode128, &B1::barCode128>, 0, 0},
    {38, {u"XJ EAN ADD ON", u"EAN ADD ON LP"}, {}, 38, true, FillEanCode<&B1::barEAN_ADDON>, 0, 0},
    {39, {u"XJ EAN 128", u"EAN 128 LP", u"XJ GS1 128", u"GS1 128 LP"}, {}, 39, false, FillEanCode<&B1::barEAN128>, 0, 0},
    {40, {u"XJ Code 93", u"Code 93 LP"}, {}, 40, false, FillModuleCode<&B1::barCode93, &B1::barCode93>, 0, 0},
    {41, {u"PZN7 Code 2:1", u"XJ PZN-Code 2:1", u"PZN-Code 2:1 LP"}, {}, 41, false, FillRatioCode<&B1::barPZN_21>, 2, 1},
    {41, {u"PZN7 Code 3:1", u"XJ PZN-Code 3:1", u"PZN-Code 3:1 LP"}, {}, 411, false, FillRatioCode<&B1::barPZN_31>, 3, 1},
    {41, {u"PZN7 Code 5:2", u"XJ PZN-Code 5:2", u"PZN-Code 5:2 LP"}, {}, 412, false, FillRatioCode<&B1::barPZN_52>, 5, 2},
    {43, {u"XJ Leitcode", u"Leitcode LP"}, {}, 43, true, FillModuleCode<&B1::barLeitcode, &B1::barCode93>, 0, 0},
    {44, {u"XJ Identcode", u"Identcode LP"}, {}, 44, true, FillModuleCode<&B1::barIdentcode, &B1::barCode93>, 0, 0},
    {46, {u"XJ Code 39 extended 2:1", u"Code 39 extended 2:1 LP"}, {}, 46, true, FillRatioCode<&B1::barCode39_21Ex>, 2, 1},
    {46, {u"XJ Code 39 extended 3:1", u"Code 39 extended 3:1 LP"}, {}, 461, true, FillRatioCode<&B1::barCode39_31Ex>, 3, 1},
    {46, {u"XJ Code 39 extended 5:2", u"Code 39 extended 5:2 LP"}, {}, 462, true, FillRatioCode<&B1::barCode39_52Ex>, 5, 2},
    {47, {u"XJ Code 128 A", u"Code 128 A LP"}, {}, 47, false, FillModuleCode<&B1::barCode128A, &B1::barCode128A>, 0, 0},
    {48, {u"XJ Code 128 B", u"Code 128 B LP"}, {}, 48, false, FillModuleCode<&B1::barCode128B, &B1::barCode128B>, 0, 0},
    {49, {u"XJ Pharmacode", u"Pharmacode LP"}, {}, 49, false, FillModuleCode<&B1::barPharmacode, &B1::barCode93>, 0, 0},
    {50, {u"XJ PDF417"}, {}, 50, true, FillOwnListCode<&B2::barPDF417>, 1, 1},
    {51, {u"XJ Maxicode"}, {}, 51, true, FillOwnListCode<&B2::barMaxicode>, 0, 0},
    {52, {u"XJ DataMatrix"}, {}, 52, true, FillOwnListCode<&B2::barDataMatrix>, 0, 0},
    {53, {u"XJ Codablock F"}, {}, 53, true, FillOwnListCode<&B2::barCodablockF>, 0, 0},
    {54, {u"XJ GS1 Databar"}, {}, 54, true, FillOwnListCode<&B2::barGS1_Databar>, 0, 0},
    {56, {u"XJ ITF 2:1"}, {}, 56, true, FillItfCode<&B2::barITF21>, 2, 1},
    {58, {u"XJ ITF 3:1"}, {}, 58, true, FillItfCode<&B2::barITF31>, 3, 1},
    {55, {u"XJ ITF 5:2"}, {}, 55, true, FillItfCode<&B2::barITF52>, 5, 2},
    {57, {u"XJ QR Code"}, {}, 57, true, FillOwnListCode<&B2::barQRCode>, 0, 0},
    {59, {u"XJ GS1 Datamatrix"}, {}, 59, true, FillOwnListCode<&B2::barGS1_DataMatrix>, 0, 0},
    {60, {u"PZN8 Code 2:1"}, {}, 60, true, FillRatioCode<&B1::barPZN8_21>, 2, 1},
    {60, {u"PZN8 Code 3:1"}, {}, 601, true, FillRatioCode<&B1::barPZN8_31>, 3, 1},
    {60, {u"PZN8 Code 5:2"}, {}, 602, true, FillRatioCode<&B1::barPZN8_52>, 5, 2},
    {61, {u"XJ Aztec"}, {}, 61, true, FillOwnListCode<&B2::barAztec>, 0, 0},
};
// clang-format on
static_assert(std::size(kBarcodeFaces) == 40);

// Parts of the names of ordinary Windows faces, which are never barcode faces; and the parts that
// every barcode face has one of.
constexpr std::u16string_view kNoBarcodeFaceParts[] = {u"Times", u"Arial", u"Cali", u"Verd",
                                                       u"Tre",   u"Tah",   u"Hel"};
constexpr std::u16string_view kBarcodeFaceParts[] = {u"XJ ", u" LP"};

bool Contains(std::u16string_view text, std::u16string_view part) {
  return !part.empty() && text.find(part) != std::u16string_view::npos;
}

template <size_t N>
bool ContainsAny(std::u16string_view text, const std::array<std::u16string_view, N>& parts) {
  return std::any_of(parts.begin(), parts.end(),
                     [&](std::u16string_view part) { return Contains(text, part); });
}

template <size_t N>
bool ContainsAny(std::u16string_view text, const std::u16string_view (&parts)[N]) {
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](std::u16string_view part) { return Contains(text, part); });
}

// ---------------------------------------------------------------------------
// Elements of a barcode by its number

// How a code's elements follow from the character width w and the settings.
enum class Elements {
  Ratio,        // a bar ratio: z from w over 3 x (wide + 2 x narrow)
  Interleaved,  // a bar ratio: z from the module factor
  Codabar,      // a bar ratio: z from w over 5 x narrow + 2 x wide
  Module,       // a module width: z from (w + offset) / divisor
  SizeClass,    // the EAN and UPC family: the size class
  Stacked,      // PDF417, Codablock F: a height of h / 30
  Matrix,       // the matrix codes: a height of h
  Itf,          // the ITF codes: elements of the module factor, a height of h
};

struct ElementRow {
  WORD id;
  Elements kind;
  double offset = 0;  // Module: w + offset over divisor gives z
  double divisor = 0;
  WORD autoThick = 0;  // Module: the wide element in automatic mode is z times this
};

// clang-format off
constexpr ElementRow kElementRows[] = {
    {30, Elements::Ratio}, {41, Elements::Ratio}, {46, Elements::Ratio}, {60, Elements::Ratio},
    {31, Elements::Interleaved},
    {36, Elements::Codabar},
    {37, Elements::Module, 6, 12, 0}, {40, Elements::Module, 6, 12, 0},
    {47, Elements::Module, 8.5, 17, 0}, {48, Elements::Module, 8.5, 17, 0},
    {43, Elements::Module, 6, 12, 3}, {44, Elements::Module, 6, 12, 3},
    {49, Elements::Module, 7, 14, 3},
    {32, Elements::SizeClass}, {33, Elements::SizeClass}, {34, Elements::SizeClass},
    {35, Elements::SizeClass}, {38, Elements::SizeClass}, {39, Elements::SizeClass},
    {50, Elements::Stacked}, {53, Elements::Stacked},
    {51, Elements::Matrix}, {52, Elements::Matrix}, {54, Elements::Matrix}, {57, Elements::Matrix},
    {59, Elements::Matrix}, {61, Elements::Matrix},
    {55, Elements::Itf}, {56, Elements::Itf}, {58, Elements::Itf},
};
// clang-format on

constexpr DWORD kQuarterTurns = 4;
constexpr WORD kDefaultHeightTenths = 10;
constexpr double kStackedRowHeight = 30;
constexpr double kSizeClassWidth = 15;
// Size classes 10 to 98 are sent as 9, above 99 as 99.
constexpr WORD kLargestSmallSizeClass = 9;
constexpr WORD kLargestSizeClass = 99;
constexpr DWORD kCheckDigitPrinted = 0x8;
constexpr DWORD kHumanReadable = 0x10;

// The nearest whole number to v, halves upwards, in 16 bits (0 below zero).
WORD RoundUp(double v) {
  if (!(v > 0)) return 0;
  return static_cast<WORD>(static_cast<int64_t>(std::floor(v + 0.5)));
}

// A factor of the width over a divisor: at least 1, and 1 for a divisor of 0.
WORD FactorOf(LONG width, double divisor) {
  if (divisor == 0) return 1;
  return std::max<WORD>(1, RoundUp(width / divisor));
}

WORD SizeClassOf(const BARCODE_FONT_PARAM& p, LONG width) {
  WORD k = p.bAutoModus == 1 ? FactorOf(width, kSizeClassWidth) : p.wSCZahl;
  if (k > kLargestSmallSizeClass && k < kLargestSizeClass) k = kLargestSmallSizeClass;
  if (k > kLargestSizeClass) k = kLargestSizeClass;
  return k;
}

const ElementRow* ElementRowOf(WORD id) {
  for (const ElementRow& row : kElementRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

// The elements and, for the codes that set their own, the height. zoom is 1 in automatic mode.
void SetElements(DESCRIPTION& d, const ElementRow& row, const BARCODE_FONT_PARAM& p, LONG height,
                 LONG width, WORD zoom) {
  const bool automatic = p.bAutoModus == 1;
  const auto times = [](WORD a, WORD b, WORD c) { return static_cast<WORD>(a * b * c); };
  switch (row.kind) {
    case Elements::Ratio:
    case Elements::Interleaved:
    case Elements::Codabar: {
      const WORD z =
          row.kind == Elements::Ratio     ? FactorOf(width, 3.0 * (p.wV1Dick + 2 * p.wV2Duenn))
          : row.kind == Elements::Codabar ? FactorOf(width, 5.0 * p.wV2Duenn + 2 * p.wV1Dick)
                                          : GetModulFaktor(&p, width);
      d.wThick = times(p.wV1Dick, z, zoom);
      d.wThin = times(p.wV2Duenn, z, zoom);
      return;
    }
    case Elements::Module: {
      const WORD z = std::max<WORD>(1, RoundUp((width + row.offset) / row.divisor));
      d.wThick = automatic ? static_cast<WORD>(row.autoThick * z) : 0;
      d.wThin = automatic ? z : p.wV2Duenn;
      return;
    }
    case Elements::SizeClass:
      d.wThick = 0;
      d.wThin = SizeClassOf(p, width);
      return;
    case Elements::Stacked:
      d.wHeight = RoundUp(height / kStackedRowHeight);
      return;
    case Elements::Matrix:
      d.wHeight = static_cast<WORD>(height);
      return;
    case Elements::Itf: {
      const WORD z = GetModulFaktor(&p, width);
      d.wThick = times(p.wV1Dick, z, 1);
      d.wThin = times(p.wV2Duenn, z, 1);
      d.wHeight = static_cast<WORD>(height);
      return;
    }
  }
}

// A linear code's check digit is printed when its record's check-digit mode has the check digit:
// the mode the stored list position gives for the code's family.
bool PrintsCheckDigit(WORD id, WORD listPosition) {
  if (HasOwnParameterList(id)) return false;
  const WORD mode = LinearCheckDigit(id, listPosition, false);
  return mode == 1 || mode == 5;
}

}  // namespace

DWORD GetBarcodeFontID(POEMPDEV pOemPDev, FONTOBJ* pfo, BARCODE_FONT_PARAM* pParam) {
  const OEM_OP* pOp = pOemPDev != nullptr ? pOemPDev->pOp : nullptr;
  if (pOp == nullptr || pOp->pPrivDevmode == nullptr || pfo == nullptr || pParam == nullptr)
    return 0;
  const LPCWSTR faceName = GetFontFaceName(pfo);
  if (faceName == nullptr) return 0;
  const std::u16string_view face(faceName);
  if (ContainsAny(face, kNoBarcodeFaceParts) || !ContainsAny(face, kBarcodeFaceParts)) return 0;
  for (const BarcodeFace& row : kBarcodeFaces) {
    if (!ContainsAny(face, row.names) || ContainsAny(face, row.unless)) continue;
    const WORD supported = row.fill(*pOp->pPrivDevmode, row, *pParam);
    pParam->wId = row.id;
    if (!row.needsSupport || supported == 1) return row.result;
  }
  return 0;
}

DWORD GetBarcodeDescription(DESCRIPTION* pDescription, const BARCODE_FONT_PARAM* pParam,
                            INT iRotation, LONG lCellHeight, LONG lCharWidth, WORD wMasterUnit) {
  if (pDescription == nullptr || pParam == nullptr) return 0;
  const BARCODE_FONT_PARAM& p = *pParam;
  DESCRIPTION& d = *pDescription;
  d = DESCRIPTION{};
  d.wFontKind = kBarcodeFontKind;
  d.wId = p.wId;
  WORD zoom = 1;
  if (p.bAutoModus == 1) {
    const WORD tenths = p.wHeightMultiplicator == 0 ? kDefaultHeightTenths : p.wHeightMultiplicator;
    const auto mm100 = LOWORD(MasterUnitToMm100_TextOut(lCellHeight, wMasterUnit));
    d.wHeight = static_cast<WORD>(mm100 * tenths / 10);
    d.dwRotation = static_cast<DWORD>(iRotation);
    d.wBaseline = 0;
    d.wCheckDigit = 0;
    d.wHumanReadable = 1;
  } else {
    d.wHeight = p.wHoehe;
    d.wBaseline = p.wFusspunkt;
    d.dwRotation = p.wDrehung + static_cast<DWORD>(iRotation);
    if (d.dwRotation >= kQuarterTurns) d.dwRotation -= kQuarterTurns;
    zoom = p.wZoom;
    d.wCheckDigit = p.wPruefziffer;
    d.wHumanReadable = p.wKlarschrift;
  }
  if (PrintsCheckDigit(d.wId, d.wCheckDigit)) d.dwObjFlags |= kCheckDigitPrinted;
  if (p.wKlarschrift == 1) d.dwObjFlags |= kHumanReadable;
  const ElementRow* row = ElementRowOf(p.wId);
  if (row == nullptr) {
    DebugPrintW(TEXT("UNI(BarcodesUni.cpp):  GetBarcodeDescription() ein neuer Barcode ist evtl. ")
                    TEXT("nicht eingetragen \r\n"));
    return 0;
  }
  SetElements(d, *row, p, lCellHeight, lCharWidth, zoom);
  return 1;
}

WORD GetModulFaktor(const BARCODE_FONT_PARAM* pParam, LONG lCharWidth) {
  if (pParam == nullptr) return 1;
  return FactorOf(lCharWidth, 3.0 * pParam->wV2Duenn + 2.0 * pParam->wV1Dick);
}
