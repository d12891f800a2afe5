// The records of a printer object: the field definition, its parameters by object kind, the field
// content and the extra records of the extended protocol, and the records of the short protocol.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "renderer/page/object_tables.h"
#include "renderer/page/printer_objects_internal.h"

namespace {

constexpr size_t kShortTextChars = 70;
constexpr DWORD kQuarterTurns = 4;
constexpr WORD kBasePointNone = 0;
constexpr WORD kBasePointStandard = 7;
// PDF417 in automatic mode: the module height in mm and the row limits.
constexpr double kPdf417ModuleMm = 0.08466666;
constexpr int kPdf417MinRows = 3;
constexpr int kPdf417MaxRows = 90;
constexpr int kPdf417MinHeightMm = 10;
// Barcode data containing this marker counts as marked for scanner mode 4, and its value starts
// after the first '>'.
constexpr char kScannerMarker[] = "<#>";

// A rotation in quarter turns with a block's own added, brought back once below four.
DWORD TurnedBy(DWORD rotation, DWORD more) {
  const DWORD sum = rotation + more;
  return sum >= kQuarterTurns ? sum - kQuarterTurns : sum;
}

// The face names are equal as far as their fields hold them.
bool SameFaceName(const WCHAR (&wgl4)[33], const WCHAR (&face)[32]) {
  for (size_t i = 0; i < std::size(face); ++i) {
    if (wgl4[i] != face[i]) return false;
    if (face[i] == 0) return true;
  }
  return wgl4[std::size(face)] == 0;
}

LONG Distance(LONG a, LONG b) {
  // The difference is taken in 64 bits so that a LONG subtraction cannot overflow: Distance(10000,
  // 2500) is 7500.
  return static_cast<LONG>(std::llabs(static_cast<int64_t>(a) - static_cast<int64_t>(b)));
}

// Either a base coordinate or its distance from the label's far edge, as the table row picks; a
// label width of 10000 with x 2500 gives 7500. An axis not listed gives 0.
LONG AxisValue(FieldAxis axis, POINTL base, LONG width, LONG height) {
  switch (axis) {
    case FieldAxis::X:
      return base.x;
    case FieldAxis::Y:
      return base.y;
    case FieldAxis::WidthMinusX:
      return Distance(width, base.x);
    case FieldAxis::HeightMinusY:
      return Distance(height, base.y);
  }
  return 0;
}

// A label length in dots in 1/100 mm (integer division); 0 without a master unit.
LONG LabelMm100(DWORD dots, DWORD masterUnit) {
  // The product is taken in 64 bits; 1200 dots at a master unit of 600 give 1200 * 2540 / 600 =
  // 5080.
  return masterUnit == 0 ? 0 : static_cast<LONG>(static_cast<uint64_t>(dots) * 2540 / masterUnit);
}

struct FieldPosition {
  LONG x;
  LONG y;
};

// The field definition "AM[n]Y;X;0;type;". The object takes the page's rotation, turned further by
// a pending command-font rotation, which it consumes.
FieldPosition WriteFieldDefinition(ObjectRecord& record, const ObjectJob& job, PRN_OBJECT& node,
                                   DESCRIPTION& d, POINTL base, WORD type) {
  const DRUCKDATEN& print = *job.op->pDruckDaten;
  DOCDATEN& doc = *job.op->pDocDaten;
  const XJ_DEVMODE& dm = *job.dm;
  const LONG width = LabelMm100(print.dwLabelWidth, dm.FixedData.wMasterUnit);
  const LONG height = LabelMm100(print.dwLabelLength, dm.FixedData.wMasterUnit);
  d.dwRotation = print.dwRotation_CC;
  if (doc.dwRotate != 0) {
    // A pending rotation of 1 on a page rotation of 3 gives 0. It is cleared so that only this
    // object takes it.
    d.dwRotation = (doc.dwRotate + print.dwRotation_CC) % kQuarterTurns;
    doc.dwRotate = 0;
  }
  const bool turned = (dm.dwFlags & PDMFLAG_DREHEN) != 0 && dm.dwWinkel != 0;
  // The row, chosen by landscape, command angle and whether the DEVMODE turn is active, decides
  // which axis forms become X and Y.
  const FieldPositionRow& row =
      FieldPositionOf(print.bLandscape_CC != 0, print.dwWinkel_CC, turned);
  FieldPosition p{AxisValue(row.x, base, width, height), AxisValue(row.y, base, width, height)};
  if (node.bColorObject != 0) {
    // A colour object is moved by the DEVMODE's colour offsets, each taken times ten.
    p.x += dm.lColorXOffset * 10;
    p.y += dm.lColorYOffset * 10;
  }
  // Y, X and type are kept on the node because SendObjectList rebuilds the AM record from them
  // without this job's data.
  node.lFieldY = p.y;
  node.dwFieldX = static_cast<DWORD>(p.x);
  // Every ITF variant goes out as kItf21; the variant's own widths follow in its ITF parameter
  // list.
  node.wFieldType = ItfVariantOf(type) != nullptr ? kItf21 : type;
  record.Format<XjplRecord::AM>(node.dwField, p.y, node.dwFieldX, node.wFieldType);
  return p;
}

// A pending command-font base point goes with the next text or linear code that writes one.
void WritePendingBasePoint(ObjectRecord& record, DOCDATEN& doc) {
  record.Format<XjplRecord::AM_BasePoint>(doc.dwFusspunkt);
  doc.dwFusspunkt = 0;
}

void WriteTextParameters(ObjectRecord& record, const ObjectJob& job, const DESCRIPTION& d) {
  const XJ_DEVMODE& dm = *job.dm;
  WORD font = d.wId;
  // Unicode fonts take the charset of the DEVMODE's WGL4 face that matches this face name; without
  // a match the charset is 0.
  if (d.wId >= kFirstUnicodeFont) {
    WORD charset = 0;
    for (size_t k = 0; k < std::size(dm.szWGL4_Schriftart); ++k) {
      if (SameFaceName(dm.szWGL4_Schriftart[k], d.szFaceName)) {
        charset = dm.wCharSet[k];
        break;
      }
    }
    font = UnicodeFontNumber(d.wId, charset);
  }
  LONG height = d.FontType.cy;
  LONG width = d.FontType.cx;
  // Only vector fonts are converted from master units; device font sizes go out as they are.
  if (d.wFontKind == kVectorFontKind) {
    height = MasterUnitToMm100(height, dm.FixedData.wMasterUnit);
    width = MasterUnitToMm100(width, dm.FixedData.wMasterUnit);
  }
  record.Format<XjplRecord::AM_Text>(d.dwRotation, font, height, width, d.wDistance);
  DOCDATEN& doc = *job.op->pDocDaten;
  if (doc.dwFusspunkt != 0) WritePendingBasePoint(record, doc);
}

void WriteLinearParameters(ObjectRecord& record, const ObjectJob& job, DESCRIPTION& d) {
  // autoMode starts at 1, so a turn is added only when a slot is found and that slot is in manual
  // mode.
  DWORD autoMode = 1;
  WORD turn = 0;
  if (LinearSlotOf(job.op->pPrivDevmode->barcodes1D, d.wId, &autoMode, &turn) && autoMode == 0)
    d.dwRotation = TurnedBy(d.dwRotation, turn);
  const WORD checkDigit = LinearCheckDigit(d.wId, d.wCheckDigit, (d.dwObjFlags & 0x1) != 0);
  record.Format<XjplRecord::AM_Linear>(d.dwRotation, d.wHeight, d.wThick, d.wThin, checkDigit,
                                       d.wHumanReadable);
  DOCDATEN& doc = *job.op->pDocDaten;
  // The description's own base point wins unless it is none or standard. Otherwise a pending one
  // is written and cleared, but only when it is neither of these; a pending standard base point
  // stays pending.
  if (d.wBaseline != kBasePointNone && d.wBaseline != kBasePointStandard) {
    record.Format<XjplRecord::AM_BasePoint>(d.wBaseline);
  } else if (doc.dwFusspunkt != kBasePointNone && doc.dwFusspunkt != kBasePointStandard) {
    WritePendingBasePoint(record, doc);
  }
}

// PDF417 in automatic mode: the error-correction level by the data's length and the rows that fit
// the height left below (or beside) the symbol.
void WriteAutomaticPdf417(ObjectRecord& record, const ObjectJob& job, int r, LPCSTR text,
                          FieldPosition p) {
  // The level goes by half the text's length: 80 characters (half 40) give 2, 100 give 3, 400 give
  // 4, and more than 641 give 5.
  const size_t half = std::strlen(text) / 2;
  const int level = half < 41 ? 2 : half < 161 ? 3 : half <= 320 ? 4 : 5;
  const bool landscape = job.op->pDruckDaten->bLandscape_CC == 1;
  // The field's Y (X in landscape) in 1/100 mm becomes whole mm less one. In portrait with label
  // type 0, half of dwGap / 10 is taken off, and the result is at least 10 mm. For 10 mm, 10 /
  // 0.33866664 = 29.5, so 31 rows is wrong and 30 rows are written; the rows are then held between
  // 3 and 90.
  int heightMm = (landscape ? p.x : p.y) / 100 - 1;
  if (!landscape && job.dm->dwLabelType == 0) heightMm -= static_cast<int>(job.dm->dwGap / 10 / 2);
  if (heightMm < kPdf417MinHeightMm) heightMm = kPdf417MinHeightMm;
  int rows = static_cast<int>(std::ceil(heightMm / (4 * kPdf417ModuleMm)));
  rows = rows < kPdf417MinRows ? kPdf417MinRows : rows > kPdf417MaxRows ? kPdf417MaxRows : rows;
  record.Format<XjplRecord::AM_PDF417>(r, 11, 1, 1, level, 0, 7, 0, rows);
}

// DataMatrix and GS1 DataMatrix: in manual mode the symbol size from the size table (DataMatrix
// writes its columns first, GS1 DataMatrix its rows), error correction and format mapped.
template <XjplRecord id, typename Block>
void WriteDataMatrixParameters(ObjectRecord& record, int r, const Block& b, WORD symbolSize,
                               bool rowsFirst, int h) {
  // In automatic mode only the rotation and twice the description height vary. In manual mode a
  // size missing from the table gives 0 by 0, and rowsFirst swaps the order of rows and columns.
  if (b.bAutoModus != 0) return record.Format<id>(r, 2 * h, 0, 0, 9, 6, 7);
  const SymbolSize size = ValueOr(kDataMatrixSizes, b.wVBreiteHoehe, SymbolSize{0, 0});
  record.Format<id>(r, symbolSize, rowsFirst ? size.rows : size.columns,
                    rowsFirst ? size.columns : size.rows,
                    ValueOr(kDataMatrixEcc, b.wECC, kDataMatrixEccOther),
                    ValueOr(kDataMatrixFormats, b.wFormatID, kDataMatrixFormatOther), b.wFusspunkt);
}

// The parameter lists of the two-dimensional and ITF codes: the block's own settings in manual
// mode, the values of the description in automatic mode.
void WriteOwnListParameters(ObjectRecord& record, const ObjectJob& job, const DESCRIPTION& d,
                            LPCSTR text, WORD type, FieldPosition p) {
  const BARCODES_2D& t = job.op->pPrivDevmode->barcodes2D;
  // Automatic blocks keep the description's rotation; manual ones add the block's own wDrehung.
  const auto rotation = [&](const auto& block) {
    return static_cast<int>(block.bAutoModus != 0 ? TurnedBy(d.dwRotation, 0)
                                                  : TurnedBy(d.dwRotation, block.wDrehung));
  };
  // The description height feeds the automatic modes: twice it for DataMatrix and Aztec, times 100
  // for Codablock F, plus 5 for QR and times 9 for ITF.
  const int h = d.wHeight;
  switch (type) {
    case kPdf417: {
      const BARCODE_PDF417& b = t.barPDF417;
      if (b.bAutoModus != 0) return WriteAutomaticPdf417(record, job, rotation(b), text, p);
      // A ratio missing from the table takes kPdf417RatioOther.
      const Ratio ratio = ValueOr(kPdf417Ratios, b.wVBreiteHoehe, kPdf417RatioOther);
      return record.Format<XjplRecord::AM_PDF417>(rotation(b), b.wGroesse, ratio.first,
                                                  ratio.second, b.wECL, b.wStil, b.wFusspunkt,
                                                  b.wSpalten, b.wZeilen);
    }
    case kMaxicode: {
      const BARCODE_MAXICODE& b = t.barMaxicode;
      if (b.bAutoModus != 0)
        return record.Format<XjplRecord::AM_Maxicode>(rotation(b), 0, 1, 1, 4, 0, 7);
      return record.Format<XjplRecord::AM_Maxicode>(rotation(b), 0, b.wNummerSymbol,
                                                    b.wAnzahlSymbol, b.wMode + 2, 0, b.wFusspunkt);
    }
    case kDataMatrix: {
      const BARCODE_DATAMATRIX& b = t.barDataMatrix;
      return WriteDataMatrixParameters<XjplRecord::AM_DataMatrix>(record, rotation(b), b,
                                                                  b.wGroesse, false, h);
    }
    case kCodablockF: {
      const BARCODE_CODABLOCKF& b = t.barCodablockF;
      if (b.bAutoModus != 0)
        return record.Format<XjplRecord::AM_CodablockF>(rotation(b), 100 * h, 0, 0, 1, 4, 7);
      return record.Format<XjplRecord::AM_CodablockF>(rotation(b), b.wHoehe, b.wZeichenZeile,
                                                      b.wZeilen, b.wMode, b.wModulgroesse,
                                                      b.wFusspunkt);
    }
    case kGS1Databar: {
      const BARCODE_GS1_DATABAR& b = t.barGS1_Databar;
      if (b.bAutoModus != 0)
        return record.Format<XjplRecord::AM_GS1Databar>(rotation(b), 4, 3, 1, 1, 7);
      return record.Format<XjplRecord::AM_GS1Databar>(rotation(b), b.wSegmenteZeile, b.wModulbreite,
                                                      b.wSepHoehe, b.wSymbolTyp, b.wFusspunkt);
    }
    case kQRCode: {
      const BARCODE_QRCODE& b = t.barQRCode;
      if (b.bAutoModus != 0)
        return record.Format<XjplRecord::AM_QRCode>(rotation(b), 2, 'A', -1, h + 5, 'H', 7);
      return record.Format<XjplRecord::AM_QRCode>(
          rotation(b), b.wCodeModel, ValueOr(kQrCharsets, b.wCharset, kQrCharsetOther),
          static_cast<int>(b.dwMasking), b.wZeilenbreite,
          ValueOr(kQrErrorCorrections, b.wFehlerkorr, kQrErrorCorrectionOther), b.wFusspunkt);
    }
    case kGS1DataMatrix: {
      const BARCODE_GS1_DATAMATRIX& b = t.barGS1_DataMatrix;
      return WriteDataMatrixParameters<XjplRecord::AM_GS1DataMatrix>(record, rotation(b), b,
                                                                     b.wSymbolgroesse, true, h);
    }
    case kAztec: {
      const BARCODE_AZTEC& b = t.barAztec;
      if (b.bAutoModus != 0)
        return record.Format<XjplRecord::AM_Aztec>(rotation(b), 2 * h, 0, 0, 0, 7);
      return record.Format<XjplRecord::AM_Aztec>(rotation(b), b.wSymbolgroesse, b.wFormat,
                                                 static_cast<int>(b.dwErrorC), b.wMode,
                                                 b.wFusspunkt);
    }
    default:
      break;
  }
  // Any type outside the switch that is not an ITF variant writes no parameters.
  if (const ItfVariant* variant = ItfVariantOf(type)) {
    const BARCODE_ITF& b = t.*variant->block;
    if (b.bAutoModus != 0)
      return record.Format<XjplRecord::AM_ITF>(rotation(b), 9 * h, d.wThick, d.wThin, 1, 1, 7);
    // The variant's wide and narrow widths are each multiplied by the block's zoom.
    record.Format<XjplRecord::AM_ITF>(rotation(b), b.wHoehe, variant->wide * b.wZoom,
                                      variant->narrow * b.wZoom,
                                      ValueOr(kItfCheckDigits, b.wPruefziffer, kItfCheckDigitOther),
                                      b.wKlarschrift, b.wFusspunkt);
  }
}

void WriteParameters(ObjectRecord& record, const ObjectJob& job, DESCRIPTION& d, LPCSTR text,
                     WORD type, FieldPosition p) {
  // Font kinds other than vector, device and barcode write no parameters.
  switch (d.wFontKind) {
    case kVectorFontKind:
    case kDeviceFontKind:
      return WriteTextParameters(record, job, d);
    case kBarcodeFontKind:
      if (HasOwnParameterList(type)) return WriteOwnListParameters(record, job, d, text, type, p);
      return WriteLinearParameters(record, job, d);
    default:
      return;
  }
}

// The AC records of a new object: the bearer bar and quiet zone of an ITF code, the second head
// of a colour object.
void WriteExtraRecords(ObjectRecord& record, const ObjectJob& job, const PRN_OBJECT& node,
                       const DESCRIPTION& d, WORD type) {
  const XjplFraming f = job.framing;
  const int field = static_cast<int>(node.dwField);
  // Each extra record stands on its own line, framed by the start and end characters. In automatic
  // mode a height of 250 gives a bar width of 100 (0.4 times, truncated) and a quiet zone of 1000.
  if (const ItfVariant* variant = ItfVariantOf(type)) {
    const BARCODE_ITF& b = job.op->pPrivDevmode->barcodes2D.*variant->block;
    record.Append(job.lineEnd);
    record.Append(f.cSoh);
    if (b.bAutoModus != 0) {
      record.Format<XjplRecord::AC_ITF>(field, 2, static_cast<int>(d.wHeight * 0.4), 4 * d.wHeight);
    } else {
      record.Format<XjplRecord::AC_ITF>(field, b.wBalken, b.wBalkenBreite, b.wRuhezone);
    }
    record.Append(f.cEtb);
  }
  if (node.bColorObject != 0) {
    record.Append(job.lineEnd);
    record.Append(f.cSoh);
    record.Format<XjplRecord::AC_Colour>(node.dwField);
    record.Append(f.cEtb);
  }
  // The closing line end is written for every object, with or without extra records.
  record.Append(job.lineEnd);
}

void WriteExtendedRecords(ObjectRecord& record, const ObjectJob& job, PRN_OBJECT& node,
                          DESCRIPTION& d, LPCSTR text, POINTL base, WORD type) {
  const XjplFraming f = job.framing;
  // In direct mode the whole text goes out as one framed record. The node gets field number 0, and
  // none of the offsets below are recorded.
  if (job.op->pDocDaten->dwDirectWO_AM_BM != 0) {
    record.Format<XjplRecord::DirectObject>(f.cSoh, text, f.cEtb, job.lineEnd);
    node.dwField = 0;
    return;
  }
  record.Append(f.cSoh);
  const FieldPosition p = WriteFieldDefinition(record, job, node, d, base, type);
  // Offsets into this record: the parameters start after the AM record, the content after the
  // second start character, and the trailer at the content's end character. RebuildFieldRecords
  // and AppendTrailer cut the sent data at exactly these points, so the appends between them must
  // keep this order.
  node.cbParameters = static_cast<DWORD>(record.Size());
  WriteParameters(record, job, d, text, type, p);
  record.Append(f.cEtb);
  record.Append(job.lineEnd);
  record.Append(f.cSoh);
  node.cbContent = static_cast<DWORD>(record.Size());
  // LogNeutralised receives how many framing characters in the content were neutralised.
  LogNeutralised(job, node.dwField,
                 WriteFieldContent(record, job, node.wFontKind == kBarcodeFontKind, node.dwField,
                                   text, &node.dwScanNumber));
  node.cbTrailer = static_cast<DWORD>(record.Size());
  record.Append(f.cEtb);
  WriteExtraRecords(record, job, node, d, type);
}

void WriteShortRecords(ObjectRecord& record, const ObjectJob& job, PRN_OBJECT& node,
                       const DESCRIPTION& d, LPCSTR text, POINTL base, bool atCommand, WORD type) {
  const XjplFraming f = job.framing;
  DOCDATEN& doc = *job.op->pDocDaten;
  // At a command, any pending rotation is dropped; the short records never read it.
  if (atCommand) doc.dwRotate = 0;
  char shortText[kShortTextChars + 1] = {};
  // The B record carries at most the first 70 characters of the text.
  StringCchCopyNA(shortText, std::size(shortText), text, kShortTextChars);
  const DWORD n = node.dwField;
  if (d.wFontKind == kBarcodeFontKind) {
    const DWORD flags = d.dwObjFlags;
    record.Format<XjplRecord::AB_Barcode>(f.cSoh, n, base.y, base.x, d.dwRotation, type,
                                          (d.wHeight + 50) / 100, f.cEtb, job.lineEnd);
    record.Format<XjplRecord::B>(f.cSoh, n, static_cast<LPCSTR>(shortText), f.cEtb, job.lineEnd);
    // Flag 0x10 writes '1' or '0'. The next number is 1 for flag 0x8 plus 4 for flag 0x1, so both
    // set give 5.
    record.Format<XjplRecord::C>(f.cSoh, n, (flags & 0x10) != 0 ? '1' : '0', d.wThick, d.wThin,
                                 ((flags & 0x8) != 0 ? 1 : 0) + ((flags & 0x1) != 0 ? 4 : 0),
                                 f.cEtb, job.lineEnd);
  } else if (doc.dwDirectWO_AM_BM != 0) {
    record.Format<XjplRecord::DirectObject>(f.cSoh, text, f.cEtb, job.lineEnd);
    node.dwField = 0;
  } else {
    record.Format<XjplRecord::AB_Text>(f.cSoh, n, base.y, base.x, d.dwRotation, type, d.wId,
                                       d.FontType.cy, d.FontType.cx, d.wDistance, f.cEtb,
                                       job.lineEnd);
    record.Format<XjplRecord::B>(f.cSoh, n, static_cast<LPCSTR>(shortText), f.cEtb, job.lineEnd);
  }
}

}  // namespace

void WriteObjectRecords(ObjectRecord& record, const ObjectJob& job, PRN_OBJECT& node,
                        DESCRIPTION& description, LPCSTR text, POINTL base, bool atCommand,
                        WORD type) {
  // The job's protocol chooses between the framed AM/BM records and the short AB/B/C records.
  if (ExtendedProtocolOf(*job.op)) {
    WriteExtendedRecords(record, job, node, description, text, base, type);
  } else {
    WriteShortRecords(record, job, node, description, text, base, atCommand, type);
  }
}

size_t WriteFieldContent(ObjectRecord& record, const ObjectJob& job, bool barcode, DWORD field,
                         LPCSTR text, DWORD* pdwScanNumber) {
  if (!barcode) {
    record.Format<XjplRecord::BM>(field, text);
    // Only the last strlen(text) bytes, where the text was just written, are neutralised, so the
    // record's own characters before them stay as written.
    return record.NeutraliseFrom(record.Size() - std::strlen(text), job.framing);
  }
  char data[kBarcodeDataSize + 1] = {};
  // Special characters are replaced into the zeroed buffer, and the FNC1 flag then puts kFnc1 in
  // place of the terminating zero.
  BarcodeSonderzeichenErsetzen(job.pdev, text, data);
  if ((job.dm->dwFlags & PDMFLAG_BARCODE_FNC1_ENDE) != 0) data[std::strlen(data)] = kFnc1;
  const bool marked = std::strstr(data, kScannerMarker) != nullptr;
  const char* value = marked ? std::strchr(data, '>') + 1 : data;
  TREIBERSTRUKTUREN& settings = *job.op->pTreiberstrukturen;
  // Mode 1 numbers every barcode, and mode 4 numbers only marked ones. A node takes its number
  // from the counter once and keeps it, so a record rebuilt from its copy of dwScanNumber reuses
  // that number.
  if (settings.dwScanner_Mode == 1 || (settings.dwScanner_Mode == 4 && marked)) {
    if (*pdwScanNumber == 0) *pdwScanNumber = settings.dwScanCounter++;
    record.Format<XjplRecord::BM_Scanner>(field, static_cast<int>(*pdwScanNumber), value);
  } else {
    record.Format<XjplRecord::BM>(field, value);
  }
  return record.NeutraliseFrom(record.Size() - std::strlen(value), job.framing);
}

// Copies the old trailer with each framed AC number replaced by the field given: with field 9,
// "AC[12]" becomes "AC[9]". An "AC[" not right after the start character, or with no ']' after it,
// is copied unchanged, and the text from the ']' on stays in rest for the next search.
void AppendTrailer(ObjectRecord& record, const PRN_OBJECT& object, XjplFraming f, DWORD field) {
  // The trailer holds only the driver's own records: each start character followed by "AC[" begins
  // an AC record, whose number runs to the next ']'.
  constexpr std::string_view kExtra = "AC[";
  std::string_view rest(object.pszSendData + object.cbTrailer,
                        object.cbSendData - object.cbTrailer);
  for (;;) {
    size_t at = rest.find(kExtra);
    while (at != std::string_view::npos && (at == 0 || rest[at - 1] != f.cSoh))
      at = rest.find(kExtra, at + 1);
    const size_t close = at == std::string_view::npos ? at : rest.find(']', at);
    if (close == std::string_view::npos) {
      record.Append(rest.data(), rest.size());
      return;
    }
    record.Append(rest.data(), at + kExtra.size());
    record.AppendNumber(field);
    rest.remove_prefix(close);
  }
}
