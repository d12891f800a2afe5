// The DEVMODE readers of the settings XML: one table of items a block, and the few items with a
// rule of their own.
#include "settings/xml/xml_document_readers.h"

#include <span>
#include <type_traits>
#include <utility>

#include "settings/library/trace_output.h"
#include "settings/models/feature_masks.h"
#include "settings/stored/stored_values.h"

namespace {

// The group names used by more than one reader, passed as the group argument of every item read
// from that group.
constexpr WCHAR kMaterialMulticol[] = TEXT("MaterialMulticol");
constexpr WCHAR kLayoutSize[] = TEXT("LayoutSize");
constexpr WCHAR kPrintParameter[] = TEXT("PrintParameter");
constexpr WCHAR kPrintjob[] = TEXT("Printjob");
constexpr WCHAR kFonts[] = TEXT("Fonts");

// An item of the DEVMODE: its field, and the standard value when it has one.
#define XJ_KEEP(field, item, kind) \
  { TEXT(item), XmlField::kind, offsetof(XJ_DEVMODE, field), false, 0 }
// XJ_KEEP stores false and 0, so ReadXmlNumberItems leaves the field as it was when the item is
// missing. XJ_STANDARD stores true and the value written instead. For example, a file without
// "DocumentOffset" gives wBelegOffset 5.
#define XJ_STANDARD(field, item, kind, standard) \
  { TEXT(item), XmlField::kind, offsetof(XJ_DEVMODE, field), true, standard }

// ---------------------------------------------------------------------------
// Material and multi-track labels

constexpr XmlNumberItem kMatDlgItems[] = {
    XJ_KEEP(dwGap, "Gap", Long),
    XJ_KEEP(dwMaterial, "MatSelect", Word),
    XJ_STANDARD(wBelegOffset, "DocumentOffset", Word, 5),
    XJ_STANDARD(wBelegFontH1, "DocumentFontH1", Word, 10),
};
// Every multi-track item keeps its field when missing.
constexpr XmlNumberItem kMulticolItems[] = {
    XJ_KEEP(dwMultiLabelWidth, "MultiLabelWidth", Long),
    XJ_KEEP(dwMultiGapWidth, "MultiGapWidth", Long),
    XJ_KEEP(sMultiColNumber, "MultiColNumber", Word),
};
// "Mode" sets PDMFLAG_MULTICOL only when its value is exactly 1. A value of 0, any other value, or
// a missing item leaves the bit as it was, so nothing here ever clears it.
constexpr XmlFlagItem kMulticolFlags[] = {{TEXT("Mode"), PDMFLAG_MULTICOL}};

// Device options whose print module takes only continuous material.
constexpr DWORD kPrintModuleOptions = DEVOPTFLAG_RZTI | DEVOPTFLAG_RZTC | DEVOPTFLAG_TESSIVO;

// The material names as a list of null-terminated texts with a closing null.
class MaterialList {
 public:
  // Appends a name with its null when it and the closing nulls still fit; false when not.
  bool Append(LPCWSTR name) {
    // The name's characters without its null. A name never read stays the empty text, so its
    // length is 0.
    const size_t length = static_cast<size_t>(lstrlenW(name));
    // Room is needed for the name, its null and the two closing nulls. For example, with 10
    // characters used, a 4-character name needs 10 + 4 + 1 + 2 = 17 characters within
    // kMaterialNameMaxChars.
    if (used_ + length + 1 + kClosing > kMaterialNameMaxChars) return false;
    // The check above leaves room for the name and its null, so the copy is not cut and its result
    // carries nothing.
    static_cast<void>(StringCchCopyW(text_ + used_, kMaterialNameMaxChars - used_, name));
    // The next name starts right after this one's null.
    used_ += length + 1;
    return true;
  }

  // Stores the list as "MaterialName": the names with their nulls and two closing nulls.
  void Store(HANDLE hPrinter) {
    // The byte count is the used characters plus the two closing nulls, which are still zero from
    // the buffer's initialisation. For example, "A" and "BC" use 5 characters, giving (5 + 2) * 2
    // = 14 bytes.
    const DWORD bytes = static_cast<DWORD>((used_ + kClosing) * sizeof(WCHAR));
    // SetPrinterDataW declares its value-name parameter non-const, hence the cast on the stored
    // name.
    const DWORD error = SetPrinterDataW(hPrinter, const_cast<LPWSTR>(kMaterialName.name),
                                        REG_MULTI_SZ, reinterpret_cast<LPBYTE>(text_), bytes);
    // A failure is only traced. Store has no result, so the caller goes on as if the value were
    // written.
    if (error != ERROR_SUCCESS) {
      DebugPrintW(
          TEXT(
              "ERROR UI(xmlUI.cpp):  GetMaterialMulticolFromXML() SetPrinterData szMaterialTable ERROR: %ld \r\n"),
          static_cast<LONG>(error));
    }
  }

 private:
  // Two trailing nulls are reserved by Append and counted by Store.
  static constexpr size_t kClosing = 2;
  // Zero-filled, so every character after the last name's null is already a null when Store runs.
  WCHAR text_[kMaterialNameMaxChars] = {};
  // The characters taken by the names and their nulls, which is also where the next name starts.
  size_t used_ = 0;
};

// Collects "Material1", "Material2" ... up to the first missing or empty name or the one numbered
// maxMaterial (number 2 is always tried), and stores them when the first has more than 5
// characters.
void ReadMaterialNames(XmlItemSource& source, WORD maxMaterial, HANDLE hPrinter) {
  // ReadXmlText copies at most kMaterialNameChars characters and then a null, hence the extra
  // character.
  WCHAR name[kMaterialNameChars + 1] = {};
  // Without "Material1" nothing is collected, and the printer's "MaterialName" value is not
  // touched.
  if (!ReadXmlText(source, kMaterialMulticol, TEXT("<MatDlg>"), TEXT("Material1"), name,
                   kMaterialNameChars))
    return;
  // Taken before the loop, because the loop reuses name for every later item.
  const INT firstLength = lstrlenW(name);
  MaterialList list;
  list.Append(name);
  // The limit is tested only after a name is appended, so number 2 is always tried. With
  // maxMaterial 3, Material1 to Material3 are collected (2 is below 3, 3 stops). With maxMaterial
  // 0 or 1, Material1 and Material2 are collected.
  for (DWORD number = 2;; ++number) {
    WCHAR item[32];
    // Thirty-two characters hold "Material" and any DWORD of up to ten digits.
    static_cast<void>(StringCchPrintfW(item, 32, TEXT("Material%lu"), number));
    name[0] = 0;
    // The loop stops at a missing item and also at one whose text is empty. An empty name in the
    // list would read as its end.
    if (!ReadXmlText(source, kMaterialMulticol, TEXT("<MatDlg>"), item, name, kMaterialNameChars) ||
        name[0] == 0) {
      break;
    }
    // A name that no longer fits ends the collection. The names before it stay in the list.
    if (!list.Append(name) || number >= maxMaterial) break;
  }
  // The first name's length alone decides whether anything is stored. "Paper" (5 characters)
  // stores nothing; "Labels" (6 characters) stores the whole list.
  if (firstLength > 5) list.Store(hPrinter);
}

// ---------------------------------------------------------------------------
// Layout and size

constexpr XmlFlagItem kLayoutFlags[] = {
    {TEXT("Rotate"), PDMFLAG_ROTATED},
    {TEXT("Mirror"), PDMFLAG_MIRRORED},
    {TEXT("RotateAny"), PDMFLAG_DREHEN},
    {TEXT("Inverse"), PDMFLAG_INVERS},
};
// Layout numbers without standards: a missing item keeps its field.
constexpr XmlNumberItem kLayoutItems[] = {
    XJ_KEEP(dwAusrichtung, "Alignment", Long),
    XJ_KEEP(dmOrientation, "Orientation", Word),
    XJ_KEEP(dwWinkel, "RotateValue", Long),
    XJ_KEEP(wRotate90Steps, "Rotate90Steps", Word),
};
// Each size flag is set only by the value 1 and is never cleared here.
constexpr XmlFlagItem kSizeFlags[] = {
    {TEXT("W2010"), PDMFLAG_LANDSCAPE_DISABLE},
    {TEXT("EnableUserForm"), PDMFLAG_ENABLE_USERFORM},
    {TEXT("CopiesMode"), PDMFLAG_COPIES},
    {TEXT("EnableFitToPage"), PDMFLAG_ENABLE_FITTOPAGE},
};
// A missing size item takes its standard. For example, no "PaperWidth" gives 1085 and no
// "NumCopies" gives 1. "PaperSize" is sign-extended from its low 16 bits, so 65535 is stored as
// -1.
constexpr XmlNumberItem kSizeItems[] = {
    XJ_STANDARD(dmPaperSize, "PaperSize", WordSignExtended, 0),
    XJ_STANDARD(dmPaperWidth, "PaperWidth", Word, 1085),
    XJ_STANDARD(dwAnzahlKopien, "NumCopies", Word, 1),
    XJ_STANDARD(wFitToPage, "FitToPageValue", Word, 0),
};

// ---------------------------------------------------------------------------
// Print parameters

constexpr XmlNumberItem kPrintItems[] = {
    XJ_STANDARD(dwContrast, "Contrast", Long, 100),
    XJ_STANDARD(dwSpeed, "Speed", Long, 100),
    XJ_STANDARD(lYOffset, "YOffset", Long, 0),
    XJ_STANDARD(lXOffset, "XOffset", Long, 0),
    XJ_STANDARD(dwSpeed_Tessi_c, "dwSpeed_Tessi_c", Long, 100),
    XJ_STANDARD(bMemCard, "MemCard", Long, 0),
    XJ_STANDARD(wEtikettenLSEnable, "PhotocellModEnable", Word, 0),
    XJ_STANDARD(wPhotocellThreshold, "PhotocellThreshold", Word, 25),
};
// The device settings of earlier driver versions.
constexpr XmlNumberItem kLegacyDeviceItems[] = {
    XJ_STANDARD(wCutterMode, "CutterMode", Word, 7),
    XJ_STANDARD(wCutterInterval, "CutterIntervall", Word, 1),
    XJ_STANDARD(wDispenserMode, "DispenserMode", Word, 7),
    XJ_STANDARD(wTearOffset0, "TearOffset0", Word, 0),
    XJ_STANDARD(wModScanPosition, "ModScanPosition", Word, 0),
    XJ_STANDARD(sValScanPosition, "ValScanPosition", Word, 3),
};

// ---------------------------------------------------------------------------
// Print job, colour print, print quality

constexpr XmlFlagItem kPrintjobFlags[] = {
    {TEXT("<Mode>"), PDMFLAG_JOBDRUCK},
    {TEXT("<Collate>"), PDMFLAG_JOBDRUCK_SORTIERT},
};
// S1 to S10 fill wKopienProSeite[0] to [9] in order. A missing count keeps its element.
constexpr XmlNumberItem kCopiesItems[] = {
    {TEXT("S1"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[0]), false, 0},
    {TEXT("S2"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[1]), false, 0},
    {TEXT("S3"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[2]), false, 0},
    {TEXT("S4"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[3]), false, 0},
    {TEXT("S5"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[4]), false, 0},
    {TEXT("S6"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[5]), false, 0},
    {TEXT("S7"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[6]), false, 0},
    {TEXT("S8"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[7]), false, 0},
    {TEXT("S9"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[8]), false, 0},
    {TEXT("S10"), XmlField::Word, offsetof(XJ_DEVMODE, wKopienProSeite[9]), false, 0},
};

// These items are read with a null block, so each entry is the tag of a single-line item in
// "ColorPrint" and carries its brackets. "ColorTolerance" falls back to 90 and "ColorContrast" to
// 100.
constexpr XmlNumberItem kColorPrintItems[] = {
    XJ_STANDARD(dwColorContrast, "<ColorContrast>", Long, 100),
    XJ_KEEP(lColorYOffset, "<ColorYOffset>", Long),
    XJ_KEEP(lColorXOffset, "<ColorXOffset>", Long),
    XJ_KEEP(dwRGBColorOwn1, "<RGBColorOwn1>", Long),
    XJ_KEEP(wFarbsaum, "<ColorSeam>", Word),
    XJ_KEEP(wFarbkanal, "<ColorChannel>", Word),
    XJ_STANDARD(dwColorTolerance, "<ColorTolerance>", WordZeroExtended, 90),
    XJ_KEEP(bFarbeExtra, "<Color2Printers>", WordZeroExtended),
    XJ_KEEP(bKeineFarboptimierung, "<NoColorOptimization>", WordZeroExtended),
    XJ_STANDARD(wHorizontalCorrGap, "<HorizontalCorrGap>", Word, 50),
};
// Printer names: WCHAR[30] fields of at most 29 characters.
struct TextItem {
  // The item name, or the tag of a single-line item when the block is null.
  LPCWSTR item;
  // The byte offset of the WCHAR array in XJ_DEVMODE.
  size_t offset;
  // The most characters copied. The array must hold one more for the null.
  size_t maxChars;
};
// The three printer texts are single-line tags of "ColorPrint". A missing one keeps its field.
constexpr TextItem kColorPrinterItems[] = {
    {TEXT("<Color2PrinterBW>"), offsetof(XJ_DEVMODE, szFarbeExtraDruckerSW), 29},
    {TEXT("<Color2PrinterCOL>"), offsetof(XJ_DEVMODE, szFarbeExtraDruckerCol), 29},
    {TEXT("<DoNotPrint>"), offsetof(XJ_DEVMODE, szTextNichtDrucken), 29},
};

// Also read with a null block. A missing "Intensity" gives 128; the other items keep their fields.
constexpr XmlNumberItem kPrintQualityItems[] = {
    XJ_KEEP(wDruckmodus, "<PrintMode>", Word),
    XJ_KEEP(wGrafikFilter, "<GrafikFilter>", Word),
    XJ_KEEP(wPhotoFilter, "<PhotoFilter>", Word),
    XJ_STANDARD(wEmpfindlichkeit, "<Intensity>", Word, 128),
    XJ_KEEP(lGammaGesamt, "<Brightness_all>", Long),
    XJ_KEEP(lGammaKurve, "<Brightness_curve>", Long),
    XJ_KEEP(wBrightnessContrast, "<Brightness_Contrast>", Word),
};

// ---------------------------------------------------------------------------
// Fonts

constexpr XmlNumberItem kUnicodeItems[] = {
    XJ_KEEP(wCharSet[0], "CharSet", Word),
    XJ_KEEP(wCharSet[1], "CharSet_2", Word),
    XJ_KEEP(wCharSet[2], "CharSet_3", Word),
    XJ_KEEP(wCharSet[3], "CharSet_4", Word),
};
// Up to 31 characters per font name, read from the "<Unicode>" block.
constexpr TextItem kUnicodeFontItems[] = {
    {TEXT("WGL4_FontName"), offsetof(XJ_DEVMODE, szWGL4_Schriftart[0]), 31},
    {TEXT("WGL4_FontName_2"), offsetof(XJ_DEVMODE, szWGL4_Schriftart[1]), 31},
    {TEXT("WGL4_FontName_3"), offsetof(XJ_DEVMODE, szWGL4_Schriftart[2]), 31},
    {TEXT("WGL4_FontName_4"), offsetof(XJ_DEVMODE, szWGL4_Schriftart[3]), 31},
};
// Bit 0x2 of dwKommandoFontFlags is set when "Single_Sign_Stop" is 1.
constexpr XmlFlagItem kShortFlags[] = {{TEXT("Single_Sign_Stop"), 0x2}};
// The variable styles and the two direct-use switches keep their fields when missing.
constexpr XmlNumberItem kVariablesItems[] = {
    XJ_KEEP(wTimeStyle, "TimeStyle", Word),         XJ_KEEP(wDateStyle, "DateStyle", Word),
    XJ_KEEP(wSpecNumStyle, "SpecNumStyle", Word),   XJ_KEEP(bAux1UseDirect, "Aux1UseDirect", Long),
    XJ_KEEP(bAux2UseDirect, "Aux2UseDirect", Long),
};
// Each variable text is cut to 60 characters.
constexpr TextItem kVariableTextItems[] = {
    {TEXT("TimeString"), offsetof(XJ_DEVMODE, szTimeString), 60},
    {TEXT("DateString"), offsetof(XJ_DEVMODE, szDateString), 60},
    {TEXT("NumString"), offsetof(XJ_DEVMODE, szNumString), 60},
    {TEXT("ExtNumString"), offsetof(XJ_DEVMODE, szExtNumString), 60},
    {TEXT("UserString"), offsetof(XJ_DEVMODE, szUserString), 60},
    {TEXT("LinkString"), offsetof(XJ_DEVMODE, szLinkString), 60},
    {TEXT("Aux1String"), offsetof(XJ_DEVMODE, szAux1String), 60},
    {TEXT("Aux2String"), offsetof(XJ_DEVMODE, szAux2String), 60},
};
// Of the font-page numbers, only "BitmapFontZoom" (1) and "BitmapFontDistance" (30) have
// standards.
constexpr XmlNumberItem kFontDlgItems[] = {
    XJ_KEEP(wTTFInvers, "TTF_invers", Word),
    XJ_KEEP(wTTFDesegm, "TTF_desegm", Word),
    XJ_KEEP(wBMPInvers, "BMP_invers", Word),
    XJ_KEEP(wCrystalActive, "CRYSTAL_active", Word),
    XJ_STANDARD(wBitmapFontZoom, "BitmapFontZoom", Word, 1),
    XJ_STANDARD(wBitmapFontDistance, "BitmapFontDistance", Word, 30),
    XJ_KEEP(wKurzbefehlKorrektur, "ShortCommandCorr", Word),
};

// ---------------------------------------------------------------------------
// Fixed printer data

constexpr XmlNumberItem kFixedItems[] = {
    {TEXT("<MaxSizeX>"), XmlField::WordZeroExtended, offsetof(XJ_DEVMODE, FixedData.lMaxSizeX),
     false, 0},
    {TEXT("<MaxSizeY>"), XmlField::WordZeroExtended, offsetof(XJ_DEVMODE, FixedData.lMaxSizeY),
     false, 0},
};
// Resolution of a settings file whose master unit is missing, 0 or less.
constexpr WORD kStandardMasterUnit = 300;

#undef XJ_KEEP
#undef XJ_STANDARD

// Reads text items into their fields of the record; a missing item keeps its field.
void ReadTextItems(XmlItemSource& source, LPCWSTR group, LPCWSTR block,
                   std::span<const TextItem> items, XJ_DEVMODE& devmode) {
  // Text items have no standards: ReadXmlText returns false without writing, so a missing item
  // leaves its field as it was.
  for (const TextItem& item : items) {
    // The field is found by its byte offset in the record, the same way StoreXmlNumber finds its
    // place.
    auto* field = reinterpret_cast<WCHAR*>(reinterpret_cast<BYTE*>(&devmode) + item.offset);
    // With a block, the item is looked up inside it. Without one, the item's own text is the tag
    // and is passed as the block, with a null item.
    if (block != nullptr) {
      ReadXmlText(source, group, block, item.item, field, item.maxChars);
    } else {
      ReadXmlText(source, group, item.item, nullptr, field, item.maxChars);
    }
  }
}

// Runs a DEVMODE reader on the printer's settings XML; a null record is left alone.
template <typename Reader>
auto WithPrinterSource(HANDLE hPrinter, PXJ_DEVMODE devmode, Reader read)
    -> decltype(read(std::declval<XmlItemSource&>(), *devmode)) {
  using Result = decltype(read(std::declval<XmlItemSource&>(), *devmode));
  // A null record reads nothing. The result is value-initialised: 0 for a DWORD, FALSE for a BOOL,
  // nothing for void.
  if (devmode == nullptr) return Result();
  // The source reads the printer's settings through ReadXML and lives only for this one reader
  // call.
  PrinterXmlSource source(hPrinter);
  return read(source, *devmode);
}

// A negated switch: value 0 sets it to 1, any other value to 0; missing keeps it.
void ReadNegatedSwitch(XmlItemSource& source, LPCWSTR item, WORD& field) {
  LONG number = 0;
  // For example, "TTF_use" 0 stores 1, while 1 or 5 stores 0.
  if (ReadXmlNumber(source, kFonts, TEXT("<FontDlg>"), item, number)) field = number == 0 ? 1 : 0;
}

}  // namespace

void ReadMaterialMulticol(XmlItemSource& source, XJ_DEVMODE& devmode, DWORD deviceOptions,
                          HANDLE hPrinter) {
  LONG number = 0;
  // The number is stored as a DWORD as it is, so -1 becomes 0xFFFFFFFF.
  if (ReadXmlNumber(source, kMaterialMulticol, TEXT("<MatDlg>"), TEXT("LabelType"), number)) {
    devmode.dwLabelType = static_cast<DWORD>(number);
  }
  // A print-module option overrides whatever "LabelType" said, also when the item was missing. For
  // example, DEVOPTFLAG_TESSIVO gives 1.
  if ((deviceOptions & kPrintModuleOptions) != 0) devmode.dwLabelType = 1;
  ReadXmlNumberItems(source, kMaterialMulticol, TEXT("<MatDlg>"), kMatDlgItems, &devmode);
  const bool maxFound =
      ReadXmlNumber(source, kMaterialMulticol, TEXT("<MatDlg>"), TEXT("MaxMaterial"), number);
  // With the material-list profile, a missing "MaxMaterial" stores 0. Without it, a missing item
  // keeps wMaxMaterial.
  if (maxFound || source.profile().materialList)
    devmode.wMaxMaterial = maxFound ? static_cast<WORD>(number) : 0;
  // The limit passed is the wMaxMaterial just stored. A value of 0 still lets Material1 and
  // Material2 be collected.
  if (source.profile().materialList) ReadMaterialNames(source, devmode.wMaxMaterial, hPrinter);
  ReadXmlFlagItems(source, kMaterialMulticol, TEXT("<Multicol>"), kMulticolFlags, devmode.dwFlags);
  ReadXmlNumberItems(source, kMaterialMulticol, TEXT("<Multicol>"), kMulticolItems, &devmode);
}

DWORD ReadLayoutSize(XmlItemSource& source, XJ_DEVMODE& devmode) {
  ReadXmlFlagItems(source, kLayoutSize, TEXT("<Layout>"), kLayoutFlags, devmode.dwFlags);
  ReadXmlNumberItems(source, kLayoutSize, TEXT("<Layout>"), kLayoutItems, &devmode);
  ReadXmlNumberItems(source, kLayoutSize, TEXT("<Size>"), kSizeItems, &devmode);
  // Starting from the profile's standard means a missing "PaperLength" stores that standard, for
  // example 500 with kUiXmlProfile.
  LONG number = source.profile().paperLengthStandard;
  ReadXmlNumber(source, kLayoutSize, TEXT("<Size>"), TEXT("PaperLength"), number);
  // Only the low 16 bits are stored.
  StoreXmlNumber(&devmode, offsetof(XJ_DEVMODE, dmPaperLength), XmlField::Word, number);
  ReadXmlFlagItems(source, kLayoutSize, TEXT("<Size>"), kSizeFlags, devmode.dwFlags);
  // Without "Correction", wPrioritaet keeps its value and the result is 0.
  if (!ReadXmlNumber(source, kLayoutSize, TEXT("<Size>"), TEXT("Correction"), number)) return 0;
  // Without the sign; computed unsigned so that the most negative number has one too.
  const DWORD correction =
      number < 0 ? 0u - static_cast<DWORD>(number) : static_cast<DWORD>(number);
  // wPrioritaet gets the low 16 bits only. A "Correction" of -70000 gives the result 70000 but
  // wPrioritaet 4464, which is 70000 - 65536.
  devmode.wPrioritaet = static_cast<WORD>(correction);
  return correction;
}

void ReadPrintParameter(XmlItemSource& source, XJ_DEVMODE& devmode) {
  LONG number = 0;
  // Whether "Contrast" is in "PrintParameter" picks the group for every item that follows. The
  // number read here is not stored; kPrintItems reads "Contrast" again from the chosen group.
  LPCWSTR group = ReadXmlNumber(source, kPrintParameter, TEXT("<Print>"), TEXT("Contrast"), number)
                      ? kPrintParameter
                      : kLayoutSize;
  ReadXmlNumberItems(source, group, TEXT("<Print>"), kPrintItems, &devmode);
  // The older device items, with their standards, are read only for profiles that ask for them.
  if (source.profile().legacyDeviceItems)
    ReadXmlNumberItems(source, group, TEXT("<Print>"), kLegacyDeviceItems, &devmode);
  // A missing "PhotocellPWM" stores the profile's standard, 18 for kUiXmlProfile, as the low 16
  // bits.
  number = source.profile().photocellPwmStandard;
  ReadXmlNumber(source, group, TEXT("<Print>"), TEXT("PhotocellPWM"), number);
  devmode.wPWMwertLS = static_cast<WORD>(number);
}

void ReadPrintjob(XmlItemSource& source, XJ_DEVMODE& devmode) {
  // With a null block, "<Mode>" and "<Collate>" are read as single-line items of "Printjob". Only
  // the value 1 sets their bits.
  ReadXmlFlagItems(source, kPrintjob, nullptr, kPrintjobFlags, devmode.dwFlags);
  ReadXmlNumberItems(source, kPrintjob, TEXT("<KopieProSeite>"), kCopiesItems, &devmode);
  // The buffer is sized from the field itself, so a change to szPrintOrder's length carries over
  // here.
  constexpr size_t kOrderChars = std::extent_v<decltype(XJ_DEVMODE::szPrintOrder)>;
  WCHAR order[kOrderChars] = {};
  // A found text is cut to one character less than the field. When "PrintOrder" is missing and the
  // profile empties it, order is still all nulls, so the field becomes empty. Otherwise a missing
  // item keeps the field.
  if (ReadXmlText(source, kPrintjob, TEXT("<PrintOrder>"), nullptr, order, kOrderChars - 1) ||
      source.profile().printOrderEmptied) {
    static_cast<void>(StringCchCopyW(devmode.szPrintOrder, kOrderChars, order));
  }
}

void ReadColorPrint(XmlItemSource& source, XJ_DEVMODE& devmode) {
  ReadXmlNumberItems(source, TEXT("ColorPrint"), nullptr, kColorPrintItems, &devmode);
  LONG number = 0;
  // The ribbon takes the found value. When it is missing it is 1 under a profile with
  // colorRibbonStandard, and otherwise keeps its value.
  if (ReadXmlNumber(source, TEXT("ColorPrint"), TEXT("<ColorRibbon>"), nullptr, number)) {
    devmode.wFarbband = static_cast<WORD>(number);
  } else if (source.profile().colorRibbonStandard) {
    devmode.wFarbband = 1;
  }
  ReadTextItems(source, TEXT("ColorPrint"), nullptr, kColorPrinterItems, devmode);
}

void ReadPrintQuality(XmlItemSource& source, XJ_DEVMODE& devmode) {
  ReadXmlNumberItems(source, TEXT("PrintQuality"), nullptr, kPrintQualityItems, &devmode);
}

void ReadFontSettings(XmlItemSource& source, XJ_DEVMODE& devmode) {
  // Only the first Unicode font is cleared first. A missing "WGL4_FontName" leaves it empty, while
  // the other three keep their old names.
  devmode.szWGL4_Schriftart[0][0] = 0;
  ReadTextItems(source, kFonts, TEXT("<Unicode>"), kUnicodeFontItems, devmode);
  ReadXmlNumberItems(source, kFonts, TEXT("<Unicode>"), kUnicodeItems, &devmode);
  ReadXmlFlagItems(source, kFonts, TEXT("Short"), kShortFlags, devmode.dwKommandoFontFlags);
  ReadXmlNumberItems(source, kFonts, TEXT("Variables"), kVariablesItems, &devmode);
  ReadTextItems(source, kFonts, TEXT("Variables"), kVariableTextItems, devmode);
  LONG number = 0;
  // "Codepage" is read only under a profile with fontCodepage. Otherwise wCodepage keeps its
  // value.
  if (source.profile().fontCodepage &&
      ReadXmlNumber(source, kFonts, TEXT("<FontDlg>"), TEXT("Codepage"), number)) {
    devmode.wCodepage = static_cast<WORD>(number);
  }
  ReadXmlNumberItems(source, kFonts, TEXT("<FontDlg>"), kFontDlgItems, &devmode);
  // Both switches come from "<FontDlg>" and are stored negated.
  ReadNegatedSwitch(source, TEXT("TTF_use"), devmode.wTTFverwenden);
  ReadNegatedSwitch(source, TEXT("BMP_use"), devmode.bUseInternalBMP);
}

BOOL ReadFixedPrinterSettings(XmlItemSource& source, XJ_DEVMODE& devmode) {
  FIXED_PRINTER_DATA& fixed = devmode.FixedData;
  LONG number = 0;
  // The head width is a single-line item of "Printer".
  const bool headFound =
      ReadXmlNumber(source, TEXT("Printer"), TEXT("<HeadWidthByte>"), nullptr, number);
  // The value is sign-extended from its low 16 bits. When missing, dwHeadWidthByte keeps its old
  // value, which still feeds the widths below.
  if (headFound)
    StoreXmlNumber(&fixed, offsetof(FIXED_PRINTER_DATA, dwHeadWidthByte),
                   XmlField::WordSignExtended, number);
  number = kStandardMasterUnit;
  // A missing item leaves the 300. A value whose low 16 bits are 0, such as 65536, falls back to
  // 300, as does -5; 600 stays 600.
  ReadXmlNumber(source, TEXT("Printer"), TEXT("<MasterUnit>"), nullptr, number);
  // A resolution of 0 or less would divide by zero below.
  fixed.wMasterUnit = number <= 0 || static_cast<WORD>(number) == 0 ? kStandardMasterUnit
                                                                    : static_cast<WORD>(number);
  // MaxSizeX and MaxSizeY are zero-extended from their low 16 bits and keep their fields when
  // missing.
  ReadXmlNumberItems(source, TEXT("Printer"), nullptr, kFixedItems, &devmode);

  // The rounding function comes from the profile; kUiXmlProfile uses RoundToInt.
  const auto round = source.profile().round;
  const double masterUnit = fixed.wMasterUnit;
  // For example, 104 head bytes at 300 give 832 dots, and 832 / 300 * 254 = 704.43 before
  // rounding.
  fixed.wPrintHeadWidth =
      static_cast<WORD>(round(fixed.dwHeadWidthByte * 8.0 / masterUnit * 254.0));
  // This is derived from the rounded head width, not from the byte count. 704 * 300 / 254 =
  // 831.50, which can differ from the 832 dots it started from.
  fixed.wMaxPrintableWidth = static_cast<WORD>(round(fixed.wPrintHeadWidth * masterUnit / 254.0));
  // For example, an lMaxSizeX of 1200 at 300 gives 1200 * 254 / 300 = 1016.
  fixed.wDurchlassbreite = static_cast<WORD>(round(fixed.lMaxSizeX * 254.0 / masterUnit));
  // The widths are computed either way. Only the result tells whether "HeadWidthByte" was there.
  return headFound ? TRUE : FALSE;
}

void GetMaterialMulticolFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode, DWORD deviceOptions) {
  // The lambda carries deviceOptions and hPrinter, because this reader takes more than the source
  // and the record.
  WithPrinterSource(hPrinter, devmode,
                    [deviceOptions, hPrinter](XmlItemSource& source, XJ_DEVMODE& record) {
                      ReadMaterialMulticol(source, record, deviceOptions, hPrinter);
                    });
}

DWORD GetLayoutSizeFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  // Returns 0 when the record is null.
  return WithPrinterSource(hPrinter, devmode, ReadLayoutSize);
}

void GetPrintParameterFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  WithPrinterSource(hPrinter, devmode, ReadPrintParameter);
}

void GetPrintjobFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  WithPrinterSource(hPrinter, devmode, ReadPrintjob);
}

void GetColorPrintFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  WithPrinterSource(hPrinter, devmode, ReadColorPrint);
}

void GetPrintQualitySettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  WithPrinterSource(hPrinter, devmode, ReadPrintQuality);
}

void GetFontSettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  WithPrinterSource(hPrinter, devmode, ReadFontSettings);
}

BOOL GetFixedPrinterSettingsFromXML(HANDLE hPrinter, PXJ_DEVMODE devmode) {
  // Returns FALSE when the record is null.
  return WithPrinterSource(hPrinter, devmode, ReadFixedPrinterSettings);
}
