// The barcode readers of the settings XML: the printer barcodes and correction flags of the
// DEVMODE, and one table of items for each kind of barcode table entry.
#include <cstring>
#include <span>

#include "settings/library/trace_output.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_item_tables.h"

namespace {

// Group names. The 1D table, the printer barcodes and the corrections are read from "Barcode"; the
// 2D table is read from "Barcode_2D_TTF".
constexpr WCHAR kBarcode[] = TEXT("Barcode");
constexpr WCHAR kBarcode2D[] = TEXT("Barcode_2D_TTF");

// Builds an XmlNumberItem from the item name, the field's store kind and the field's byte offset
// in entry. The two trailing members are always false and 0 here; the module width in kModulItems
// is the one item written out with other values.
#define XJ_FIELD(entry, field, item, kind) \
  { TEXT(item), XmlField::kind, offsetof(entry, field), false, 0 }

// ---------------------------------------------------------------------------
// 1D entries

// The first four items of a BARCODE_1D entry, counted when missing, and the rest.
constexpr XmlNumberItem k1DHeadItems[] = {
    XJ_FIELD(BARCODE_1D, bAutoModus, "AutoModus", Long),
    XJ_FIELD(BARCODE_1D, wDrehung, "Drehung", Word),
    XJ_FIELD(BARCODE_1D, wHoehe, "Hoehe", Word),
    XJ_FIELD(BARCODE_1D, wV1Dick, "V1Dick", Word),
};
// Read only when at least one of the four head items was found, so an absent block leaves these
// fields untouched.
constexpr XmlNumberItem k1DTailItems[] = {
    XJ_FIELD(BARCODE_1D, wV2Duenn, "V2Duenn", Word),
    XJ_FIELD(BARCODE_1D, wPruefziffer, "Pruefziffer", Word),
    XJ_FIELD(BARCODE_1D, wKlarschrift, "Klarschrift", Word),
    XJ_FIELD(BARCODE_1D, wFusspunkt, "Fusspunkt", Word),
    XJ_FIELD(BARCODE_1D, wZoom, "Zoom", Word),
};
// EAN entries have no bar ratios, no "Zoom" and no "AutoModus" here. Their "AutoModus" is read
// first by ReadAutoModusEntry, which decides whether this table is read at all.
constexpr XmlNumberItem kEanItems[] = {
    XJ_FIELD(BARCODE_1D_EAN, wDrehung, "Drehung", Word),
    XJ_FIELD(BARCODE_1D_EAN, wHoehe, "Hoehe", Word),
    XJ_FIELD(BARCODE_1D_EAN, wPruefziffer, "Pruefziffer", Word),
    XJ_FIELD(BARCODE_1D_EAN, wKlarschrift, "Klarschrift", Word),
    XJ_FIELD(BARCODE_1D_EAN, wFusspunkt, "Fusspunkt", Word),
    XJ_FIELD(BARCODE_1D_EAN, wSCZahl, "SCZahl", Word),
};
// Same head items as the EAN table but no "SCZahl". "Modulbreite" is the only item built with true
// and 3, and ReadAutoModusEntry's standards flag is passed along with this table.
constexpr XmlNumberItem kModulItems[] = {
    XJ_FIELD(BARCODE_1D_MODUL, wDrehung, "Drehung", Word),
    XJ_FIELD(BARCODE_1D_MODUL, wHoehe, "Hoehe", Word),
    XJ_FIELD(BARCODE_1D_MODUL, wPruefziffer, "Pruefziffer", Word),
    XJ_FIELD(BARCODE_1D_MODUL, wKlarschrift, "Klarschrift", Word),
    XJ_FIELD(BARCODE_1D_MODUL, wFusspunkt, "Fusspunkt", Word),
    {TEXT("Modulbreite"), XmlField::Word, offsetof(BARCODE_1D_MODUL, wModulbreite), true, 3},
};

// The kinds of entry of the 1D table, each with its reader.
enum class Entry1D { Ratio, Ean, Modul };

// One 1D block. The tag is looked up in "Barcode", kind picks the reader and the entry type, and
// offset locates the entry by bytes inside BARCODES_1D. The kind must match the type of the field
// at that offset.
struct Block1D {
  LPCWSTR tag;
  Entry1D kind;
  size_t offset;  // of the entry in BARCODES_1D
};

// Every block of "Barcode" but the first one, "Code39_21", which decides whether they are read.
constexpr Block1D kBlocks1D[] = {
    {TEXT("<Code39_52>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode39_52)},
    {TEXT("<Code39_31>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode39_31)},
    {TEXT("<Code39_21Ex>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode39_21Ex)},
    {TEXT("<Code39_52Ex>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode39_52Ex)},
    {TEXT("<Code39_31Ex>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode39_31Ex)},
    {TEXT("<PZN_21>"), Entry1D::Ratio, offsetof(BARCODES_1D, barPZN_21)},
    {TEXT("<PZN_52>"), Entry1D::Ratio, offsetof(BARCODES_1D, barPZN_52)},
    {TEXT("<PZN_31>"), Entry1D::Ratio, offsetof(BARCODES_1D, barPZN_31)},
    {TEXT("<Code25I_21>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode25I_21)},
    {TEXT("<Code25I_52>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode25I_52)},
    {TEXT("<Code25I_31>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCode25I_31)},
    {TEXT("<Codabar>"), Entry1D::Ratio, offsetof(BARCODES_1D, barCodabar)},
    {TEXT("<EAN8>"), Entry1D::Ean, offsetof(BARCODES_1D, barEAN8)},
    {TEXT("<EAN13>"), Entry1D::Ean, offsetof(BARCODES_1D, barEAN13)},
    {TEXT("<EAN_ADDON>"), Entry1D::Ean, offsetof(BARCODES_1D, barEAN_ADDON)},
    {TEXT("<UPCA>"), Entry1D::Ean, offsetof(BARCODES_1D, barUPCA)},
    {TEXT("<UPCE>"), Entry1D::Ean, offsetof(BARCODES_1D, barUPCE)},
    {TEXT("<EAN128>"), Entry1D::Ean, offsetof(BARCODES_1D, barEAN128)},
    {TEXT("<Code128>"), Entry1D::Modul, offsetof(BARCODES_1D, barCode128)},
    {TEXT("<Code93>"), Entry1D::Modul, offsetof(BARCODES_1D, barCode93)},
    {TEXT("<Code128A>"), Entry1D::Modul, offsetof(BARCODES_1D, barCode128A)},
    {TEXT("<Code128B>"), Entry1D::Modul, offsetof(BARCODES_1D, barCode128B)},
    {TEXT("<Identcode>"), Entry1D::Modul, offsetof(BARCODES_1D, barIdentcode)},
    {TEXT("<Leitcode>"), Entry1D::Modul, offsetof(BARCODES_1D, barLeitcode)},
    {TEXT("<Pharmacode>"), Entry1D::Modul, offsetof(BARCODES_1D, barPharmacode)},
};

// Reads a BARCODE_1D entry; returns how many of its first four items are missing.
INT Read1DEntry(XmlItemSource& source, LPCWSTR tag, BARCODE_1D& entry) {
  // Each head item found is stored at once and each missing one is counted. Example: only
  // "AutoModus" and "Hoehe" present gives 2 stored, 2 missing, and the tail is read.
  INT missing = 0;
  for (const XmlNumberItem& item : k1DHeadItems) {
    LONG number = 0;
    if (ReadXmlNumber(source, kBarcode, tag, item.item, number)) {
      StoreXmlNumber(&entry, item.offset, item.field, number);
    } else {
      ++missing;
    }
  }
  // Only when all four head items are missing (missing equals 4) is the tail skipped.
  if (missing < static_cast<INT>(std::size(k1DHeadItems))) {
    ReadXmlNumberItems(source, kBarcode, tag, k1DTailItems, &entry);
  }
  return missing;
}

// An EAN or module-width entry: read only when its "AutoModus" is there (stored from 16 bits).
// Without standards a missing module width keeps the entry's.
template <typename Entry>
void ReadAutoModusEntry(XmlItemSource& source, LPCWSTR tag, Entry& entry,
                        std::span<const XmlNumberItem> items, bool standards = true) {
  LONG number = 0;
  // No "AutoModus" means the entry is left entirely as it was; none of its other items are looked
  // at.
  if (!ReadXmlNumber(source, kBarcode, tag, TEXT("AutoModus"), number)) return;
  // The number is cut to 16 bits and zero-extended, so -1 in the file is stored as 0xFFFF.
  StoreXmlNumber(&entry, offsetof(Entry, bAutoModus), XmlField::WordZeroExtended, number);
  // standards is passed through unchanged. For EAN entries it is always the default true.
  ReadXmlNumberItems(source, kBarcode, tag, items, &entry, standards);
}

void ReadBlock1D(XmlItemSource& source, const Block1D& block, BARCODES_1D& table, bool standards) {
  // The entry's address is the table's base plus the block's byte offset; the case below
  // reinterprets it as the kind's entry type.
  BYTE* entry = reinterpret_cast<BYTE*>(&table) + block.offset;
  switch (block.kind) {
    case Entry1D::Ratio:
      // The missing count is dropped here. Only the count for "Code39_21" decides whether the 1D
      // blocks are read.
      Read1DEntry(source, block.tag, *reinterpret_cast<BARCODE_1D*>(entry));
      return;
    case Entry1D::Ean:
      ReadAutoModusEntry(source, block.tag, *reinterpret_cast<BARCODE_1D_EAN*>(entry), kEanItems);
      return;
    case Entry1D::Modul:
      ReadAutoModusEntry(source, block.tag, *reinterpret_cast<BARCODE_1D_MODUL*>(entry),
                         kModulItems, standards);
      return;
  }
}

// ---------------------------------------------------------------------------
// Printer barcodes and corrections of the DEVMODE

constexpr XmlFlagItem kPrinterBarcodeFlags[] = {{TEXT("Ende_CRLF"), 0x1}, {TEXT("Ende_FNC1"), 0x4}};
// Each correction item is paired with the bit of devmode.dwFlags it stands for.
constexpr XmlFlagItem kCorrectionFlags[] = {
    {TEXT("Format"), PDMFLAG_BARCODE_AUTOCORR},     {TEXT("Desegment"), PDMFLAG_BARCODE_DESEGMENT},
    {TEXT("EndAttach"), PDMFLAG_BARCODE_FNC1_ENDE}, {TEXT("EndChar_CRLF"), PDMFLAG_ENDCHAR_CRLF},
    {TEXT("SplitKorr"), PDMFLAG_SPLITKORR},
};

// The block of the current name or else of the older one that holds the item; null for neither.
LPCWSTR FindBlock(XmlItemSource& source, LPCWSTR tag, LPCWSTR olderTag, LPCWSTR item,
                  LONG& number) {
  // The current tag wins when it holds item; the older tag is tried only otherwise. number keeps
  // the value from whichever block matched.
  if (ReadXmlNumber(source, kBarcode, tag, item, number)) return tag;
  if (ReadXmlNumber(source, kBarcode, olderTag, item, number)) return olderTag;
  return nullptr;
}

void ReadPrinterBarcodes(XmlItemSource& source, XJ_DEVMODE& devmode) {
  LONG number = 0;
  // "Fusspunkt" selects the block; a block without it is not read at all, not even its flags.
  LPCWSTR block =
      FindBlock(source, TEXT("<XJPL_Barcodes>"), TEXT("<Barcode_2D>"), TEXT("Fusspunkt"), number);
  if (block == nullptr) return;
  devmode.dwBarcodeFusspunkt = static_cast<DWORD>(number);
  // "Drehung" is optional; when it is missing the DEVMODE value stays as it was.
  if (ReadXmlNumber(source, kBarcode, block, TEXT("Drehung"), number)) {
    devmode.dwBarcodeDrehung = static_cast<DWORD>(number);
  }
  // "Ende_CRLF" and "Ende_FNC1" map to bits 0x1 and 0x4 of dwKommandoFontFlags.
  ReadXmlFlagItems(source, kBarcode, block, kPrinterBarcodeFlags, devmode.dwKommandoFontFlags);
}

void ReadCorrections(XmlItemSource& source, XJ_DEVMODE& devmode) {
  LONG number = 0;
  LPCWSTR block =
      FindBlock(source, TEXT("<BarcodeCorrection>"), TEXT("<Corr>"), TEXT("Format"), number);
  if (block != nullptr)
    ReadXmlFlagItems(source, kBarcode, block, kCorrectionFlags, devmode.dwFlags);
}

// ---------------------------------------------------------------------------
// 2D table

using Block2D = XmlBarcode2DBlock;

// The two items every 2D table starts with.
#define XJ_HEAD(block) \
  XJ_FIELD(block, wDrehung, "Drehung", Word), XJ_FIELD(block, wFusspunkt, "Fusspunkt", Word)

constexpr XmlNumberItem kCodablockFItems[] = {
    XJ_HEAD(BARCODE_CODABLOCKF),
    XJ_FIELD(BARCODE_CODABLOCKF, wHoehe, "Hoehe", Word),
    XJ_FIELD(BARCODE_CODABLOCKF, wMode, "Mode", Word),
    XJ_FIELD(BARCODE_CODABLOCKF, wModulgroesse, "Modulgroesse", Word),
    XJ_FIELD(BARCODE_CODABLOCKF, wZeichenZeile, "ZeichenZeile", Word),
    XJ_FIELD(BARCODE_CODABLOCKF, wZeilen, "Zeilen", Word),
};
constexpr XmlNumberItem kDataMatrixItems[] = {
    XJ_HEAD(BARCODE_DATAMATRIX),
    XJ_FIELD(BARCODE_DATAMATRIX, wECC, "ECC", Word),
    XJ_FIELD(BARCODE_DATAMATRIX, wFormatID, "FormatID", Word),
    XJ_FIELD(BARCODE_DATAMATRIX, wGroesse, "Groesse", Word),
    XJ_FIELD(BARCODE_DATAMATRIX, wVBreiteHoehe, "VBreiteHoehe", Word),
};
constexpr XmlNumberItem kGs1DatabarItems[] = {
    XJ_HEAD(BARCODE_GS1_DATABAR),
    XJ_FIELD(BARCODE_GS1_DATABAR, wModulbreite, "Modulbreite", Word),
    XJ_FIELD(BARCODE_GS1_DATABAR, wSegmenteZeile, "SegmenteZeile", Word),
    XJ_FIELD(BARCODE_GS1_DATABAR, wSepHoehe, "SepHoehe", Word),
    XJ_FIELD(BARCODE_GS1_DATABAR, wSymbolTyp, "SymbolTyp", Word),
};
constexpr XmlNumberItem kItfItems[] = {
    XJ_HEAD(BARCODE_ITF),
    XJ_FIELD(BARCODE_ITF, wBalken, "Balken", Word),
    XJ_FIELD(BARCODE_ITF, wBalkenBreite, "BalkenBreite", Word),
    XJ_FIELD(BARCODE_ITF, wHoehe, "Hoehe", Word),
    XJ_FIELD(BARCODE_ITF, wKlarschrift, "Klarschrift", Word),
    XJ_FIELD(BARCODE_ITF, wPruefziffer, "Pruefziffer", Word),
    XJ_FIELD(BARCODE_ITF, wRuhezone, "Ruhezone", Word),
    XJ_FIELD(BARCODE_ITF, wZoom, "Zoom", Word),
};
constexpr XmlNumberItem kMaxicodeItems[] = {
    XJ_HEAD(BARCODE_MAXICODE),
    XJ_FIELD(BARCODE_MAXICODE, wAnzahlSymbol, "AnzahlSymbol", Word),
    XJ_FIELD(BARCODE_MAXICODE, wNummerSymbol, "NummerSymbol", Word),
    XJ_FIELD(BARCODE_MAXICODE, wMode, "Mode", Word),
};
constexpr XmlNumberItem kPdf417Items[] = {
    XJ_HEAD(BARCODE_PDF417),
    XJ_FIELD(BARCODE_PDF417, wECL, "ECL", Word),
    XJ_FIELD(BARCODE_PDF417, wGroesse, "Groesse", Word),
    XJ_FIELD(BARCODE_PDF417, wStil, "Stil", Word),
    XJ_FIELD(BARCODE_PDF417, wVBreiteHoehe, "VBreiteHoehe", Word),
    XJ_FIELD(BARCODE_PDF417, wMaxHoehe, "MaxHoehe", Word),
};
constexpr XmlNumberItem kQrCodeItems[] = {
    XJ_HEAD(BARCODE_QRCODE),
    XJ_FIELD(BARCODE_QRCODE, wCharset, "Charset", Word),
    XJ_FIELD(BARCODE_QRCODE, wFehlerkorr, "Fehlerkorr", Word),
    // The mask pattern is signed: -1 (automatic), the export's value, must come back as -1.
    XJ_FIELD(BARCODE_QRCODE, dwMasking, "Masking", WordSignExtended),
    XJ_FIELD(BARCODE_QRCODE, wCodeModel, "CodeModel", Word),
    XJ_FIELD(BARCODE_QRCODE, wZeilenbreite, "Zeilenbreite", Word),
};
constexpr XmlNumberItem kGs1DataMatrixItems[] = {
    XJ_HEAD(BARCODE_GS1_DATAMATRIX),
    XJ_FIELD(BARCODE_GS1_DATAMATRIX, wECC, "ECC", Word),
    XJ_FIELD(BARCODE_GS1_DATAMATRIX, wFormatID, "FormatID", Word),
    XJ_FIELD(BARCODE_GS1_DATAMATRIX, wSymbolgroesse, "Symbolgroesse", Word),
    XJ_FIELD(BARCODE_GS1_DATAMATRIX, wVBreiteHoehe, "VBreiteHoehe", Word),
};
// "ErrorC" goes into a DWORD field, zero-extended from 16 bits.
constexpr XmlNumberItem kAztecItems[] = {
    XJ_HEAD(BARCODE_AZTEC),
    XJ_FIELD(BARCODE_AZTEC, wSymbolgroesse, "Symbolgroesse", Word),
    XJ_FIELD(BARCODE_AZTEC, wFormat, "Format", Word),
    XJ_FIELD(BARCODE_AZTEC, dwErrorC, "ErrorC", WordZeroExtended),
    XJ_FIELD(BARCODE_AZTEC, wMode, "Mode", Word),
};

#undef XJ_HEAD
#undef XJ_FIELD

// ITF21, ITF31 and ITF52 share kItfItems and differ only in their offset. Maxicode and Aztec are
// the only blocks with the fourth member set to true.
constexpr Block2D kBlocks2D[] = {
    {TEXT("<CodablockF>"), offsetof(BARCODES_2D, barCodablockF), kCodablockFItems},
    {TEXT("<DataMatrix>"), offsetof(BARCODES_2D, barDataMatrix), kDataMatrixItems},
    {TEXT("<GS1_Databar>"), offsetof(BARCODES_2D, barGS1_Databar), kGs1DatabarItems},
    {TEXT("<ITF21>"), offsetof(BARCODES_2D, barITF21), kItfItems},
    {TEXT("<ITF31>"), offsetof(BARCODES_2D, barITF31), kItfItems},
    {TEXT("<ITF52>"), offsetof(BARCODES_2D, barITF52), kItfItems},
    {TEXT("<Maxicode>"), offsetof(BARCODES_2D, barMaxicode), kMaxicodeItems, true},
    {TEXT("<PDF417>"), offsetof(BARCODES_2D, barPDF417), kPdf417Items},
    {TEXT("<QRCode>"), offsetof(BARCODES_2D, barQRCode), kQrCodeItems},
    {TEXT("<GS1_DataMatrix>"), offsetof(BARCODES_2D, barGS1_DataMatrix), kGs1DataMatrixItems},
    {TEXT("<Aztec>"), offsetof(BARCODES_2D, barAztec), kAztecItems, true},
};

// Every block starts like a 1D entry: its "AutoModus" lies at the same place.
constexpr size_t kAutoModusOffset = offsetof(BARCODE_ITF, bAutoModus);

}  // namespace

// Spans over the static tables, so other readers of this format use the same items; the arrays
// live as long as the program.
const std::span<const XmlNumberItem> kXml1DHeadItems = k1DHeadItems;
const std::span<const XmlNumberItem> kXml1DTailItems = k1DTailItems;
const std::span<const XmlNumberItem> kXmlEanItems = kEanItems;
const std::span<const XmlNumberItem> kXmlModulItems = kModulItems;
const std::span<const XmlBarcode2DBlock> kXmlBarcode2DBlocks = kBlocks2D;

void GetBarcodeSettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode, BARCODES_1D* table1D,
                               bool standards) {
  // Without a DEVMODE nothing is read, not even the 1D table.
  if (devmode == nullptr) return;
  PrinterXmlSource source(hPrinter);
  ReadPrinterBarcodes(source, *devmode);
  // Order of reads: printer barcodes, then "Code39_21", then the other 1D blocks, then the
  // corrections. A null table1D is only traced; the corrections are still read.
  if (table1D == nullptr) {
    DebugPrintW(
        TEXT("ERROR UI(xmlUI.cpp):  GetBarcodeSettingsFromXML() pBarcodes_1D ist NULL \r\n"));
  } else if (Read1DEntry(source, TEXT("<Code39_21>"), table1D->barCode39_21) >= 3) {
    // With three or four of "Code39_21"'s head items missing, no other 1D block is read; the items
    // it did find stay stored. With 0 to 2 missing, every block in kBlocks1D is read.
    DebugPrintW(TEXT(
        "ERROR UI(xmlUI.cpp):  GetBarcodeSettingsFromXML() ERROR - keine Einträge vorhanden \r\n"));
  } else {
    for (const Block1D& block : kBlocks1D) ReadBlock1D(source, block, *table1D, standards);
  }
  // Read even when the 1D table was skipped.
  ReadCorrections(source, *devmode);
}

INT GetBarcode1DFromXML(HANDLE hPrinter, LPCWSTR blockTag, BARCODE_1D* entry) {
  // Null arguments report all four head items missing, the same as an absent block.
  if (entry == nullptr || blockTag == nullptr) return static_cast<INT>(std::size(k1DHeadItems));
  PrinterXmlSource source(hPrinter);
  // The caller gets the missing count, 0 to 4, and decides what it means.
  return Read1DEntry(source, blockTag, *entry);
}

void GetBarcode1DEanFromXML(HANDLE hPrinter, LPCWSTR blockTag, BARCODE_1D_EAN* entry) {
  if (entry == nullptr || blockTag == nullptr) return;
  PrinterXmlSource source(hPrinter);
  // EAN entries are always read with standards.
  ReadAutoModusEntry(source, blockTag, *entry, kEanItems);
}

void GetBarcode1DModulFromXML(HANDLE hPrinter, LPCWSTR blockTag, BARCODE_1D_MODUL* entry) {
  if (entry == nullptr || blockTag == nullptr) return;
  PrinterXmlSource source(hPrinter);
  // Unlike GetBarcodeSettingsFromXML, which passes its caller's flag, this always reads with the
  // default standards of true.
  ReadAutoModusEntry(source, blockTag, *entry, kModulItems);
}

void GetBarcode2D_TTFSettingsFromXML(HANDLE hPrinter, BARCODES_2D* table2D) {
  if (table2D == nullptr) {
    DebugPrintW(
        TEXT("ERROR UI(xmlUI.cpp):  GetBarcode2D_TTFSettingsFromXML() pBarcodes_2D ist NULL \r\n"));
    return;
  }
  PrinterXmlSource source(hPrinter);
  for (const Block2D& block : kBlocks2D) {
    BYTE* entry = reinterpret_cast<BYTE*>(table2D) + block.offset;
    LONG number = 0;
    // A 2D block without "AutoModus" is skipped and its entry left untouched.
    if (!ReadXmlNumber(source, kBarcode2D, block.tag, TEXT("AutoModus"), number)) continue;
    // Stored as a whole Long, unlike the 16-bit zero-extended "AutoModus" of the EAN and
    // module-width entries.
    StoreXmlNumber(entry, kAutoModusOffset, XmlField::Long, number);
    // The remaining items are read with the default standards flag.
    ReadXmlNumberItems(source, kBarcode2D, block.tag, block.items, entry);
  }
}
