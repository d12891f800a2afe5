// The DEVMODE readers: every item of a current settings file and of an older one (standard values
// for missing items, fields kept where there is none, negative numbers, 16-bit fields and their
// overflow), the material list and its "MaterialName" value, continuous material for print
// modules, and the fixed printer data with the widths derived from them.
#include "settings/xml/xml_document_readers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/models/feature_masks.h"
#include "xml_fixture.h"

namespace {

using xjsettest::FieldAt;
using xjsettest::XmlTest;

// The 16-bit and 32-bit values of a field still holding the 0xbd fill, showing the readers never
// wrote it.
constexpr DWORD kKept2 = 0xBDBD;
constexpr DWORD kKept4 = 0xBDBDBDBD;

// The bit pattern of a negative LONG as FieldAt reads it back; for example, Negative(-30) is
// 0xFFFFFFE2.
constexpr DWORD Negative(LONG value) { return static_cast<DWORD>(value); }

// A DEVMODE filled with 0xbd but for its two flag words, read by the document readers in the
// order of the import.
struct ReadDevmode {
  // Filled with 0xbd except for dwFlags and dwKommandoFontFlags, which start at 0.
  XJ_DEVMODE devmode;
  // The return of GetLayoutSizeFromXML: 2 for documents.xml and 0 for documents_old.xml.
  DWORD correction = 0;
  // The return of GetFixedPrinterSettingsFromXML, which is FALSE when the file has no
  // HeadWidthByte item.
  BOOL headWidthFound = FALSE;

  // deviceOptions reaches only GetMaterialMulticolFromXML, where print-module flags turn the label
  // type into continuous material. The default 0 sets no device option.
  explicit ReadDevmode(DWORD deviceOptions = 0) {
    std::memset(&devmode, 0xbd, sizeof(devmode));
    devmode.dwFlags = 0;
    // The flag words are zeroed because the readers only set bits and the expected flag values are
    // exact. With the fill left in, most bits would already read as set.
    devmode.dwKommandoFontFlags = 0;
    // Every reader gets a null handle and works on the file the test opened. The order follows the
    // import, with the fixed printer data read last.
    correction = GetLayoutSizeFromXML(nullptr, &devmode);
    GetPrintParameterFromXML(nullptr, &devmode);
    GetMaterialMulticolFromXML(nullptr, &devmode, deviceOptions);
    GetPrintjobFromXML(nullptr, &devmode);
    GetColorPrintFromXML(nullptr, &devmode);
    GetPrintQualitySettingsFromXML(nullptr, &devmode);
    GetFontSettingsFromXML(nullptr, &devmode);
    headWidthFound = GetFixedPrinterSettingsFromXML(nullptr, &devmode);
  }
};

// One field, with its expected value after reading each of the two fixture files.
struct FieldCase {
  const char* name;
  xjtest::FieldSpan field;
  DWORD current;  // from documents.xml
  DWORD older;    // from documents_old.xml
};

// Byte offset and size of a top-level DEVMODE field, for FieldAt.
#define XJ_FIELD(field) \
  xjtest::FieldSpan { offsetof(XJ_DEVMODE, field), sizeof(XJ_DEVMODE::field) }
// One element of an array field: the offset of field[index] and the size of a single element.
#define XJ_ELEMENT(field, index) \
  xjtest::FieldSpan { offsetof(XJ_DEVMODE, field[index]), sizeof(XJ_DEVMODE::field[0]) }
// A field of the nested FixedData block, sized by its declaration in FIXED_PRINTER_DATA.
#define XJ_FIXED(field) \
  xjtest::FieldSpan { offsetof(XJ_DEVMODE, FixedData.field), sizeof(FIXED_PRINTER_DATA::field) }

// A value of 4464 in rows named Overflow or From16Bits is the low 16 bits of the file's number, so
// an out-of-range item wraps rather than being clamped. kKept2 or kKept4 marks a field with no
// item in that file. Other values in the older column are either read from the older file's items
// and older block names, as Contrast 55 and PaperWidth 1085 are, or are standard values for its
// missing items.
constexpr FieldCase kFields[] = {
    // LayoutSize: flags of Layout, Size, Multicol and Printjob only ever set.
    {.name = "Flags", .field = XJ_FIELD(dwFlags), .current = 0x1A064009, .older = 0},
    {.name = "Alignment", .field = XJ_FIELD(dwAusrichtung), .current = 2, .older = kKept4},
    {.name = "Orientation", .field = XJ_FIELD(dmOrientation), .current = 2, .older = kKept2},
    {.name = "RotateValue", .field = XJ_FIELD(dwWinkel), .current = 45, .older = kKept4},
    {.name = "Rotate90StepsOverflow",
     .field = XJ_FIELD(wRotate90Steps),
     .current = 4467,
     .older = kKept2},
    {.name = "PaperSizeSignExtended",
     .field = XJ_FIELD(dmPaperSize),
     .current = 0xFFFFFFFE,
     .older = 0},
    {.name = "PaperLengthOverflow",
     .field = XJ_FIELD(dmPaperLength),
     .current = 4464,
     .older = 500},
    {.name = "PaperWidth", .field = XJ_FIELD(dmPaperWidth), .current = 1000, .older = 1085},
    {.name = "CorrectionWithoutSign",
     .field = XJ_FIELD(wPrioritaet),
     .current = 2,
     .older = kKept2},
    {.name = "NumCopies", .field = XJ_FIELD(dwAnzahlKopien), .current = 3, .older = 1},
    {.name = "FitToPageValue", .field = XJ_FIELD(wFitToPage), .current = 2, .older = 0},
    // PrintParameter, or in older files LayoutSize's Print block.
    {.name = "Contrast", .field = XJ_FIELD(dwContrast), .current = 120, .older = 55},
    {.name = "SpeedNegative", .field = XJ_FIELD(dwSpeed), .current = 0xFFFFFFFF, .older = 60},
    {.name = "YOffset", .field = XJ_FIELD(lYOffset), .current = Negative(-30), .older = 0},
    {.name = "XOffset", .field = XJ_FIELD(lXOffset), .current = 40, .older = 0},
    {.name = "SpeedModuleC", .field = XJ_FIELD(dwSpeed_Tessi_c), .current = 90, .older = 100},
    {.name = "MemCard", .field = XJ_FIELD(bMemCard), .current = 1, .older = 0},
    {.name = "CutterMode", .field = XJ_FIELD(wCutterMode), .current = 2, .older = 7},
    {.name = "CutterIntervall", .field = XJ_FIELD(wCutterInterval), .current = 5, .older = 1},
    {.name = "DispenserMode", .field = XJ_FIELD(wDispenserMode), .current = 4, .older = 7},
    {.name = "TearOffset0", .field = XJ_FIELD(wTearOffset0), .current = 1, .older = 0},
    {.name = "ModScanPosition", .field = XJ_FIELD(wModScanPosition), .current = 1, .older = 0},
    {.name = "ValScanPositionNegative",
     .field = XJ_FIELD(sValScanPosition),
     .current = 0xFFF9,
     .older = 3},
    {.name = "PhotocellModEnable", .field = XJ_FIELD(wEtikettenLSEnable), .current = 1, .older = 0},
    {.name = "PhotocellPWM", .field = XJ_FIELD(wPWMwertLS), .current = 20, .older = 18},
    {.name = "PhotocellThresholdOverflow",
     .field = XJ_FIELD(wPhotocellThreshold),
     .current = 4464,
     .older = 25},
    // MaterialMulticol
    {.name = "LabelType", .field = XJ_FIELD(dwLabelType), .current = 3, .older = 2},
    {.name = "Gap", .field = XJ_FIELD(dwGap), .current = 25, .older = kKept4},
    {.name = "MatSelect", .field = XJ_FIELD(dwMaterial), .current = 2, .older = kKept2},
    {.name = "MaxMaterial", .field = XJ_FIELD(wMaxMaterial), .current = 4, .older = 0},
    {.name = "DocumentOffset", .field = XJ_FIELD(wBelegOffset), .current = 8, .older = 5},
    {.name = "DocumentFontH1", .field = XJ_FIELD(wBelegFontH1), .current = 10, .older = 10},
    {.name = "MultiLabelWidth",
     .field = XJ_FIELD(dwMultiLabelWidth),
     .current = 400,
     .older = kKept4},
    {.name = "MultiGapWidth", .field = XJ_FIELD(dwMultiGapWidth), .current = 15, .older = kKept4},
    {.name = "MultiColNumber", .field = XJ_FIELD(sMultiColNumber), .current = 2, .older = kKept2},
    // Printjob
    {.name = "CopiesPage1Missing",
     .field = XJ_ELEMENT(wKopienProSeite, 0),
     .current = kKept2,
     .older = kKept2},
    {.name = "CopiesPage2", .field = XJ_ELEMENT(wKopienProSeite, 1), .current = 2, .older = kKept2},
    {.name = "CopiesPage10",
     .field = XJ_ELEMENT(wKopienProSeite, 9),
     .current = 4,
     .older = kKept2},
    // ColorPrint
    {.name = "ColorContrast", .field = XJ_FIELD(dwColorContrast), .current = 80, .older = 100},
    {.name = "ColorYOffset",
     .field = XJ_FIELD(lColorYOffset),
     .current = Negative(-5),
     .older = kKept4},
    {.name = "ColorXOffset", .field = XJ_FIELD(lColorXOffset), .current = 120, .older = kKept4},
    {.name = "ColorRibbon", .field = XJ_FIELD(wFarbband), .current = 3, .older = 1},
    {.name = "RGBColorOwn1",
     .field = XJ_FIELD(dwRGBColorOwn1),
     .current = 0xFF0000,
     .older = kKept4},
    {.name = "ColorSeam", .field = XJ_FIELD(wFarbsaum), .current = 1, .older = kKept2},
    {.name = "ColorChannel", .field = XJ_FIELD(wFarbkanal), .current = 2, .older = kKept2},
    {.name = "ColorToleranceFrom16Bits",
     .field = XJ_FIELD(dwColorTolerance),
     .current = 4464,
     .older = 90},
    {.name = "Color2Printers", .field = XJ_FIELD(bFarbeExtra), .current = 1, .older = kKept4},
    {.name = "NoColorOptimizationFrom16Bits",
     .field = XJ_FIELD(bKeineFarboptimierung),
     .current = 0,
     .older = kKept4},
    {.name = "HorizontalCorrGap",
     .field = XJ_FIELD(wHorizontalCorrGap),
     .current = 30,
     .older = 50},
    // PrintQuality
    {.name = "PrintMode", .field = XJ_FIELD(wDruckmodus), .current = 1, .older = kKept2},
    {.name = "GrafikFilter", .field = XJ_FIELD(wGrafikFilter), .current = 3, .older = kKept2},
    {.name = "PhotoFilter", .field = XJ_FIELD(wPhotoFilter), .current = 4, .older = kKept2},
    {.name = "Intensity", .field = XJ_FIELD(wEmpfindlichkeit), .current = 100, .older = 128},
    {.name = "BrightnessAll",
     .field = XJ_FIELD(lGammaGesamt),
     .current = Negative(-10),
     .older = kKept4},
    {.name = "BrightnessCurve", .field = XJ_FIELD(lGammaKurve), .current = 5, .older = kKept4},
    {.name = "BrightnessContrast",
     .field = XJ_FIELD(wBrightnessContrast),
     .current = 2,
     .older = kKept2},
    // Fonts
    {.name = "CommandFontFlags",
     .field = XJ_FIELD(dwKommandoFontFlags),
     .current = 0x2,
     .older = 0},
    {.name = "CharSet", .field = XJ_ELEMENT(wCharSet, 0), .current = 0, .older = kKept2},
    {.name = "CharSet2", .field = XJ_ELEMENT(wCharSet, 1), .current = 161, .older = kKept2},
    {.name = "CharSet3Missing",
     .field = XJ_ELEMENT(wCharSet, 2),
     .current = kKept2,
     .older = kKept2},
    {.name = "TimeStyle", .field = XJ_FIELD(wTimeStyle), .current = 1, .older = kKept2},
    {.name = "DateStyle", .field = XJ_FIELD(wDateStyle), .current = 2, .older = kKept2},
    {.name = "SpecNumStyle", .field = XJ_FIELD(wSpecNumStyle), .current = 3, .older = kKept2},
    {.name = "Aux1UseDirect", .field = XJ_FIELD(bAux1UseDirect), .current = 1, .older = kKept4},
    {.name = "Aux2UseDirectMissing",
     .field = XJ_FIELD(bAux2UseDirect),
     .current = kKept4,
     .older = kKept4},
    {.name = "Codepage", .field = XJ_FIELD(wCodepage), .current = 9, .older = kKept2},
    {.name = "TTFInvers", .field = XJ_FIELD(wTTFInvers), .current = 1, .older = kKept2},
    {.name = "TTFUseNegated", .field = XJ_FIELD(wTTFverwenden), .current = 0, .older = kKept2},
    {.name = "TTFDesegm", .field = XJ_FIELD(wTTFDesegm), .current = 0, .older = kKept2},
    {.name = "BMPInvers", .field = XJ_FIELD(wBMPInvers), .current = 1, .older = kKept2},
    {.name = "BMPUseNegated", .field = XJ_FIELD(bUseInternalBMP), .current = 1, .older = kKept2},
    {.name = "CrystalActive", .field = XJ_FIELD(wCrystalActive), .current = 1, .older = kKept2},
    {.name = "BitmapFontZoom", .field = XJ_FIELD(wBitmapFontZoom), .current = 1, .older = 1},
    {.name = "BitmapFontDistanceOverflow",
     .field = XJ_FIELD(wBitmapFontDistance),
     .current = 4464,
     .older = 30},
    {.name = "ShortCommandCorr",
     .field = XJ_FIELD(wKurzbefehlKorrektur),
     .current = 2,
     .older = kKept2},
    // Printer; the older file's master unit 0 counts as 300.
    {.name = "HeadWidthByte", .field = XJ_FIXED(dwHeadWidthByte), .current = 160, .older = 104},
    {.name = "MasterUnit", .field = XJ_FIXED(wMasterUnit), .current = 300, .older = 300},
    {.name = "MaxSizeX", .field = XJ_FIXED(lMaxSizeX), .current = 1370, .older = 832},
    {.name = "MaxSizeYFrom16Bits", .field = XJ_FIXED(lMaxSizeY), .current = 4464, .older = kKept4},
    // round(160 * 8 / 300 * 254) = 1084, round(1084 * 300 / 254) = 1280, round(1370 * 254 / 300) =
    // 1160;
    // round(104 * 8 / 300 * 254) = 704, round(704 * 300 / 254) = 831, round(832 * 254 / 300) = 704.
    {.name = "PrintHeadWidth", .field = XJ_FIXED(wPrintHeadWidth), .current = 1084, .older = 704},
    {.name = "MaxPrintableWidth",
     .field = XJ_FIXED(wMaxPrintableWidth),
     .current = 1280,
     .older = 831},
    {.name = "Durchlassbreite", .field = XJ_FIXED(wDurchlassbreite), .current = 1160, .older = 704},
};

#undef XJ_FIELD
#undef XJ_ELEMENT
#undef XJ_FIXED

// Reads documents.xml, closes it, reads documents_old.xml into a second DEVMODE, and then compares
// every row against both.
TEST_F(XmlTest, DocumentReadersFillEveryField) {
  OpenFixture("documents.xml");
  const ReadDevmode current;
  // CloseXML returns 1 when it closes the open file. ASSERT ensures the older file is never opened
  // while the current one still is.
  ASSERT_EQ(CloseXML(), 1);
  OpenFixture("documents_old.xml");
  const ReadDevmode older;
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldAt(current.devmode, c.field), c.current);
    EXPECT_EQ(FieldAt(older.devmode, c.field), c.older);
  }
  // Only the current file yields a correction of 2 from GetLayoutSizeFromXML; the older one yields
  // 0.
  EXPECT_EQ(current.correction, 2u);
  EXPECT_EQ(older.correction, 0u);
  // Both files carry HeadWidthByte, so the fixed printer data count as found in each.
  EXPECT_TRUE(current.headWidthFound);
  EXPECT_TRUE(older.headWidthFound);
}

// Checks the text fields separately from kFields, since they are strings and arrays of strings
// rather than single numbers.
TEST_F(XmlTest, DocumentReadersFillTexts) {
  OpenFixture("documents.xml");
  const ReadDevmode current;
  ASSERT_EQ(CloseXML(), 1);
  OpenFixture("documents_old.xml");
  const ReadDevmode older;

  // The comma-separated order text is copied as it stands.
  EXPECT_EQ(std::u16string(current.devmode.szPrintOrder), u"3,1,2");
  EXPECT_EQ(std::u16string(older.devmode.szPrintOrder), u"");  // emptied, not kept
  EXPECT_EQ(std::u16string(current.devmode.szFarbeExtraDruckerSW), u"Mono");
  EXPECT_EQ(std::u16string(current.devmode.szFarbeExtraDruckerCol), u"Colour");
  EXPECT_EQ(std::u16string(current.devmode.szTextNichtDrucken), u"ENDE");
  // The older file names no extra printers, so the first character keeps its 0xBDBD fill.
  EXPECT_EQ(older.devmode.szFarbeExtraDruckerSW[0], kKept2);
  // The WGL4 font names fill consecutive entries of szWGL4_Schriftart. The third entry keeps its
  // fill because the current file gives only two names.
  EXPECT_EQ(std::u16string(current.devmode.szWGL4_Schriftart[0]), u"Arial Unicode MS");
  // Cut to 31 characters.
  EXPECT_EQ(std::u16string(current.devmode.szWGL4_Schriftart[1]),
            u"Font name of forty characters, ");
  EXPECT_EQ(current.devmode.szWGL4_Schriftart[2][0], kKept2);
  EXPECT_EQ(older.devmode.szWGL4_Schriftart[0][0], 0);  // the first font is cleared first
  // The second entry keeps its fill in the older file, so only the first entry is cleared before
  // reading.
  EXPECT_EQ(older.devmode.szWGL4_Schriftart[1][0], kKept2);
  EXPECT_EQ(std::u16string(current.devmode.szTimeString), u"HH:MM");
  EXPECT_EQ(std::u16string(current.devmode.szDateString), u"DD.MM.YY");
  // szNumString keeps its fill because the file has no item for it, while the time and date
  // strings are read.
  EXPECT_EQ(current.devmode.szNumString[0], kKept2);
}

// documents.xml has LabelType 3. Each print-module flag alone turns it into 1, while the other
// option flags, even combined, leave it at 3.
TEST_F(XmlTest, PrintModulesTakeContinuousMaterialOnly) {
  OpenFixture("documents.xml");  // LabelType 3
  for (const DWORD options : {DEVOPTFLAG_RZTI, DEVOPTFLAG_RZTC, DEVOPTFLAG_TESSIVO}) {
    SCOPED_TRACE(options);
    // Each ReadDevmode runs the whole reader chain again on the same open file, so the readers can
    // read that file repeatedly without reopening it.
    EXPECT_EQ(ReadDevmode(options).devmode.dwLabelType, 1u);
  }
  EXPECT_EQ(ReadDevmode(DEVOPTFLAG_DISPENSER | DEVOPTFLAG_CUTTER | DEVOPTFLAG_SCANNER |
                        DEVOPTFLAG_APPLICATOR)
                .devmode.dwLabelType,
            3u);
}

// ---------------------------------------------------------------------------
// Material names

struct MaterialCase {
  // One MatDlg block, given by its optional MaxMaterial item and its names, and the MaterialName
  // value the reader must store for it.
  const char* name;
  const char* maxMaterial;  // null: no item
  // Written in order as Material1, Material2 and so on; an empty string still produces an empty
  // item.
  std::vector<std::string> names;
  std::u16string stored;  // the "MaterialName" value as REG_MULTI_SZ text; empty: not stored
};

// Combines the XML fixture, which also installs printers, with the per-case parameter.
class MaterialNamesTest : public XmlTest, public ::testing::WithParamInterface<MaterialCase> {};

// Builds a MatDlg block and opens it. It then runs only the material reader, with a handle to an
// installed printer, because this reader stores the names as printer data under MaterialName.
TEST_P(MaterialNamesTest, StoresTheListWhenTheFirstNameIsLongerThanFive) {
  const MaterialCase& c = GetParam();
  std::vector<std::string> lines = {"\t<MaterialMulticol>", "\t\t<MatDlg>"};
  if (c.maxMaterial != nullptr)
    lines.push_back(std::string("\t\t\t<MaxMaterial>") + c.maxMaterial + "</MaxMaterial>");
  // Item numbers start at 1, so names[0] becomes Material1.
  for (size_t i = 0; i < c.names.size(); ++i) {
    const std::string item = "Material" + std::to_string(i + 1);
    lines.push_back("\t\t\t<" + item + ">" + c.names[i] + "</" + item + ">");
  }
  lines.insert(lines.end(), {"\t\t</MatDlg>", "\t</MaterialMulticol>"});
  InstallPrinter("XJ T400", "Pell XJ T400", {xjsettest::DataFile("gpd/XJ4T.GPD")});
  // The file is opened by its platform path because the test writes it rather than taking it from
  // the fixtures.
  ASSERT_EQ(OpenXML(nullptr,
                    xjtest::HostFileAsPlatformPath(WriteXmlFile("materials.xml", lines)).c_str()),
            XML_OK);

  XJ_DEVMODE devmode{};
  // Device options 0, so the label-type rule for print modules plays no part here.
  GetMaterialMulticolFromXML(Open(u"XJ T400", PRINTER_ALL_ACCESS), &devmode, 0);
  xjsim::RegistryValue value;
  const DWORD read = xjsim::ReadPrinterDataValue("XJ T400", "MaterialName", value);
  // An empty stored list means the reader must not create the value at all, so the read fails with
  // ERROR_FILE_NOT_FOUND.
  if (c.stored.empty()) {
    EXPECT_EQ(read, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    return;
  }
  ASSERT_EQ(read, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_MULTI_SZ));
  // The names with their nulls and two more nulls.
  const std::u16string expected = c.stored + std::u16string(2, u'\0');
  // The value's bytes are read as UTF-16 code units of two bytes each, so the embedded nulls stay
  // in the compared string.
  EXPECT_EQ(
      std::u16string(reinterpret_cast<const char16_t*>(value.data.data()), value.data.size() / 2),
      expected);
}

std::string Repeated(char c, size_t count) { return std::string(count, c); }

// Puts each name followed by its null, the body of a REG_MULTI_SZ text; the test adds the closing
// nulls itself.
std::u16string NamesList(const std::vector<std::u16string>& names) {
  std::u16string list;
  for (const std::u16string& name : names) list += name + u'\0';
  return list;
}

// The cases trace the rules. At most MaxMaterial names are stored, yet a MaxMaterial of 0 still
// stores two. The list stops at the first empty name. Nothing is stored when the first name has
// five or fewer characters: Film has four, while Labels, with six, is stored. Without MaxMaterial,
// both names are stored, each cut to 100 characters.
INSTANTIATE_TEST_SUITE_P(
    Lists, MaterialNamesTest,
    ::testing::Values(MaterialCase{.name = "UpToMaxMaterial",
                                   .maxMaterial = "2",
                                   .names = {"Thermo paper", "Film", "Textile"},
                                   .stored = NamesList({u"Thermo paper", u"Film"})},
                      MaterialCase{.name = "MaxMaterialZeroStillTriesTheSecond",
                                   .maxMaterial = "0",
                                   .names = {"Thermo paper", "Film", "Textile"},
                                   .stored = NamesList({u"Thermo paper", u"Film"})},
                      MaterialCase{.name = "UpToTheFirstEmptyName",
                                   .maxMaterial = "9",
                                   .names = {"Thermo paper", "Film", "", "Textile"},
                                   .stored = NamesList({u"Thermo paper", u"Film"})},
                      MaterialCase{.name = "FirstNameOfFourCharacters",
                                   .maxMaterial = "3",
                                   .names = {"Film", "Thermo paper"},
                                   .stored = u""},
                      MaterialCase{.name = "FirstNameOfSixCharacters",
                                   .maxMaterial = "3",
                                   .names = {"Labels"},
                                   .stored = NamesList({u"Labels"})},
                      MaterialCase{.name = "NamesCutTo100Characters",
                                   .maxMaterial = nullptr,
                                   .names = {Repeated('m', 120), "Film"},
                                   .stored = NamesList({std::u16string(100, u'm'), u"Film"})},
                      // Names of 100 characters take 101 with their null: 15 of them and the two
                      // closing nulls take 1517 of the 1600 characters; a 16th would need 1618.
                      MaterialCase{.name = "ListEndsWhereTheNextNameWouldNotFit",
                                   .maxMaterial = "20",
                                   .names = std::vector<std::string>(20, Repeated('n', 100)),
                                   .stored = NamesList(std::vector<std::u16string>(
                                       15, std::u16string(100, u'n')))}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Fixed printer data

struct FixedCase {
  const char* name;
  // Null leaves the item out of the file; the same holds for masterUnit and maxSizeX.
  const char* headWidthByte;  // null: no item
  const char* masterUnit;
  const char* maxSizeX;
  // The expected return, followed by the expected FixedData fields.
  BOOL found;
  // HeadWidthByte as stored: only the low 16 bits of the file's number.
  DWORD head;
  WORD masterUnitStored;
  // Expected round(head * 8 / unit * 254). The field after it is round(printHeadWidth * unit /
  // 254), and the last is round(maxSizeX * 254 / unit), where unit is the stored master unit.
  WORD printHeadWidth;
  WORD maxPrintableWidth;
  WORD durchlassbreite;
};

class FixedPrinterDataTest : public XmlTest, public ::testing::WithParamInterface<FixedCase> {};

// Writes a Printer block with the case's items and reads it into a zeroed DEVMODE. It then checks
// the return and all five FixedData fields.
TEST_P(FixedPrinterDataTest, DerivesTheWidths) {
  const FixedCase& c = GetParam();
  std::vector<std::string> lines = {"\t<Printer>"};
  // Adds an item only when the case gives a value for it.
  auto add = [&](const char* item, const char* value) {
    if (value != nullptr)
      lines.push_back(std::string("\t\t\t<") + item + ">" + value + "</" + item + ">");
  };
  add("HeadWidthByte", c.headWidthByte);
  add("MasterUnit", c.masterUnit);
  add("MaxSizeX", c.maxSizeX);
  lines.push_back("\t</Printer>");
  ASSERT_EQ(
      OpenXML(nullptr, xjtest::HostFileAsPlatformPath(WriteXmlFile("printer.xml", lines)).c_str()),
      XML_OK);
  // Zeroed, so fields the reader does not write read as 0, as the head-derived widths do in
  // HeadWidthMissing.
  XJ_DEVMODE devmode{};
  EXPECT_EQ(GetFixedPrinterSettingsFromXML(nullptr, &devmode), c.found);
  EXPECT_EQ(devmode.FixedData.dwHeadWidthByte, c.head);
  EXPECT_EQ(devmode.FixedData.wMasterUnit, c.masterUnitStored);
  EXPECT_EQ(devmode.FixedData.wPrintHeadWidth, c.printHeadWidth);
  EXPECT_EQ(devmode.FixedData.wMaxPrintableWidth, c.maxPrintableWidth);
  EXPECT_EQ(devmode.FixedData.wDurchlassbreite, c.durchlassbreite);
}

// A MasterUnit that is missing, 0, negative or 65536 (whose low 16 bits are 0) is stored as 300
// and gives the 300-dpi widths. Without HeadWidthByte the call returns FALSE, and the head and
// both head-derived widths stay 0. wDurchlassbreite still comes from MaxSizeX: round(832 * 254 /
// 203) = 1041. A HeadWidthByte of 65640 is 65536 + 104, so its low 16 bits give 104 and the same
// widths as Resolution203.
INSTANTIATE_TEST_SUITE_P(Printers, FixedPrinterDataTest,
                         ::testing::Values(
                             // round(104 * 8 / 203 * 254) = 1041, round(1041 * 203 / 254) = 832,
                             // round(832 * 254 / 203) = 1041.
                             FixedCase{.name = "Resolution203",
                                       .headWidthByte = "104",
                                       .masterUnit = "203",
                                       .maxSizeX = "832",
                                       .found = TRUE,
                                       .head = 104,
                                       .masterUnitStored = 203,
                                       .printHeadWidth = 1041,
                                       .maxPrintableWidth = 832,
                                       .durchlassbreite = 1041},
                             FixedCase{.name = "HeadWidthMissing",
                                       .headWidthByte = nullptr,
                                       .masterUnit = "203",
                                       .maxSizeX = "832",
                                       .found = FALSE,
                                       .head = 0,
                                       .masterUnitStored = 203,
                                       .printHeadWidth = 0,
                                       .maxPrintableWidth = 0,
                                       .durchlassbreite = 1041},
                             FixedCase{.name = "HeadWidthFrom16Bits",
                                       .headWidthByte = "65640",
                                       .masterUnit = "203",
                                       .maxSizeX = "832",
                                       .found = TRUE,
                                       .head = 104,
                                       .masterUnitStored = 203,
                                       .printHeadWidth = 1041,
                                       .maxPrintableWidth = 832,
                                       .durchlassbreite = 1041},
                             FixedCase{.name = "ResolutionMissing",
                                       .headWidthByte = "160",
                                       .masterUnit = nullptr,
                                       .maxSizeX = "1370",
                                       .found = TRUE,
                                       .head = 160,
                                       .masterUnitStored = 300,
                                       .printHeadWidth = 1084,
                                       .maxPrintableWidth = 1280,
                                       .durchlassbreite = 1160},
                             FixedCase{.name = "ResolutionZero",
                                       .headWidthByte = "160",
                                       .masterUnit = "0",
                                       .maxSizeX = "1370",
                                       .found = TRUE,
                                       .head = 160,
                                       .masterUnitStored = 300,
                                       .printHeadWidth = 1084,
                                       .maxPrintableWidth = 1280,
                                       .durchlassbreite = 1160},
                             FixedCase{.name = "ResolutionNegative",
                                       .headWidthByte = "160",
                                       .masterUnit = "-203",
                                       .maxSizeX = "1370",
                                       .found = TRUE,
                                       .head = 160,
                                       .masterUnitStored = 300,
                                       .printHeadWidth = 1084,
                                       .maxPrintableWidth = 1280,
                                       .durchlassbreite = 1160},
                             FixedCase{.name = "ResolutionZeroIn16Bits",
                                       .headWidthByte = "160",
                                       .masterUnit = "65536",
                                       .maxSizeX = "1370",
                                       .found = TRUE,
                                       .head = 160,
                                       .masterUnitStored = 300,
                                       .printHeadWidth = 1084,
                                       .maxPrintableWidth = 1280,
                                       .durchlassbreite = 1160}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
