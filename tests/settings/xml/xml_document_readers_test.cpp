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

constexpr DWORD kKept2 = 0xBDBD;
constexpr DWORD kKept4 = 0xBDBDBDBD;

constexpr DWORD Negative(LONG value) { return static_cast<DWORD>(value); }

// A DEVMODE filled with 0xbd but for its two flag words, read by the document readers in the
// order of the import.
struct ReadDevmode {
  XJ_DEVMODE devmode;
  DWORD correction = 0;
  BOOL headWidthFound = FALSE;

  explicit ReadDevmode(DWORD deviceOptions = 0) {
    std::memset(&devmode, 0xbd, sizeof(devmode));
    devmode.dwFlags = 0;
    devmode.dwKommandoFontFlags = 0;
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

struct FieldCase {
  const char* name;
  size_t offset;
  size_t width;
  DWORD current;  // from documents.xml
  DWORD older;    // from documents_old.xml
};

#define XJ_FIELD(field) offsetof(XJ_DEVMODE, field), sizeof(XJ_DEVMODE::field)
#define XJ_ELEMENT(field, index) offsetof(XJ_DEVMODE, field[index]), sizeof(XJ_DEVMODE::field[0])
#define XJ_FIXED(field) offsetof(XJ_DEVMODE, FixedData.field), sizeof(FIXED_PRINTER_DATA::field)

constexpr FieldCase kFields[] = {
    // LayoutSize: flags of Layout, Size, Multicol and Printjob only ever set.
    {"Flags", XJ_FIELD(dwFlags), 0x1A064009, 0},
    {"Alignment", XJ_FIELD(dwAusrichtung), 2, kKept4},
    {"Orientation", XJ_FIELD(dmOrientation), 2, kKept2},
    {"RotateValue", XJ_FIELD(dwWinkel), 45, kKept4},
    {"Rotate90StepsOverflow", XJ_FIELD(wRotate90Steps), 4467, kKept2},
    {"PaperSizeSignExtended", XJ_FIELD(dmPaperSize), 0xFFFFFFFE, 0},
    {"PaperLengthOverflow", XJ_FIELD(dmPaperLength), 4464, 500},
    {"PaperWidth", XJ_FIELD(dmPaperWidth), 1000, 1085},
    {"CorrectionWithoutSign", XJ_FIELD(wPrioritaet), 2, kKept2},
    {"NumCopies", XJ_FIELD(dwAnzahlKopien), 3, 1},
    {"FitToPageValue", XJ_FIELD(wFitToPage), 2, 0},
    // PrintParameter, or in older files LayoutSize's Print block.
    {"Contrast", XJ_FIELD(dwContrast), 120, 55},
    {"SpeedNegative", XJ_FIELD(dwSpeed), 0xFFFFFFFF, 60},
    {"YOffset", XJ_FIELD(lYOffset), Negative(-30), 0},
    {"XOffset", XJ_FIELD(lXOffset), 40, 0},
    {"SpeedModuleC", XJ_FIELD(dwSpeed_Tessi_c), 90, 100},
    {"MemCard", XJ_FIELD(bMemCard), 1, 0},
    {"CutterMode", XJ_FIELD(wCutterMode), 2, 7},
    {"CutterIntervall", XJ_FIELD(wCutterInterval), 5, 1},
    {"DispenserMode", XJ_FIELD(wDispenserMode), 4, 7},
    {"TearOffset0", XJ_FIELD(wTearOffset0), 1, 0},
    {"ModScanPosition", XJ_FIELD(wModScanPosition), 1, 0},
    {"ValScanPositionNegative", XJ_FIELD(sValScanPosition), 0xFFF9, 3},
    {"PhotocellModEnable", XJ_FIELD(wEtikettenLSEnable), 1, 0},
    {"PhotocellPWM", XJ_FIELD(wPWMwertLS), 20, 18},
    {"PhotocellThresholdOverflow", XJ_FIELD(wPhotocellThreshold), 4464, 25},
    // MaterialMulticol
    {"LabelType", XJ_FIELD(dwLabelType), 3, 2},
    {"Gap", XJ_FIELD(dwGap), 25, kKept4},
    {"MatSelect", XJ_FIELD(dwMaterial), 2, kKept2},
    {"MaxMaterial", XJ_FIELD(wMaxMaterial), 4, 0},
    {"DocumentOffset", XJ_FIELD(wBelegOffset), 8, 5},
    {"DocumentFontH1", XJ_FIELD(wBelegFontH1), 10, 10},
    {"MultiLabelWidth", XJ_FIELD(dwMultiLabelWidth), 400, kKept4},
    {"MultiGapWidth", XJ_FIELD(dwMultiGapWidth), 15, kKept4},
    {"MultiColNumber", XJ_FIELD(sMultiColNumber), 2, kKept2},
    // Printjob
    {"CopiesPage1Missing", XJ_ELEMENT(wKopienProSeite, 0), kKept2, kKept2},
    {"CopiesPage2", XJ_ELEMENT(wKopienProSeite, 1), 2, kKept2},
    {"CopiesPage10", XJ_ELEMENT(wKopienProSeite, 9), 4, kKept2},
    // ColorPrint
    {"ColorContrast", XJ_FIELD(dwColorContrast), 80, 100},
    {"ColorYOffset", XJ_FIELD(lColorYOffset), Negative(-5), kKept4},
    {"ColorXOffset", XJ_FIELD(lColorXOffset), 120, kKept4},
    {"ColorRibbon", XJ_FIELD(wFarbband), 3, 1},
    {"RGBColorOwn1", XJ_FIELD(dwRGBColorOwn1), 0xFF0000, kKept4},
    {"ColorSeam", XJ_FIELD(wFarbsaum), 1, kKept2},
    {"ColorChannel", XJ_FIELD(wFarbkanal), 2, kKept2},
    {"ColorToleranceFrom16Bits", XJ_FIELD(dwColorTolerance), 4464, 90},
    {"Color2Printers", XJ_FIELD(bFarbeExtra), 1, kKept4},
    {"NoColorOptimizationFrom16Bits", XJ_FIELD(bKeineFarboptimierung), 0, kKept4},
    {"HorizontalCorrGap", XJ_FIELD(wHorizontalCorrGap), 30, 50},
    // PrintQuality
    {"PrintMode", XJ_FIELD(wDruckmodus), 1, kKept2},
    {"GrafikFilter", XJ_FIELD(wGrafikFilter), 3, kKept2},
    {"PhotoFilter", XJ_FIELD(wPhotoFilter), 4, kKept2},
    {"Intensity", XJ_FIELD(wEmpfindlichkeit), 100, 128},
    {"BrightnessAll", XJ_FIELD(lGammaGesamt), Negative(-10), kKept4},
    {"BrightnessCurve", XJ_FIELD(lGammaKurve), 5, kKept4},
    {"BrightnessContrast", XJ_FIELD(wBrightnessContrast), 2, kKept2},
    // Fonts
    {"CommandFontFlags", XJ_FIELD(dwKommandoFontFlags), 0x2, 0},
    {"CharSet", XJ_ELEMENT(wCharSet, 0), 0, kKept2},
    {"CharSet2", XJ_ELEMENT(wCharSet, 1), 161, kKept2},
    {"CharSet3Missing", XJ_ELEMENT(wCharSet, 2), kKept2, kKept2},
    {"TimeStyle", XJ_FIELD(wTimeStyle), 1, kKept2},
    {"DateStyle", XJ_FIELD(wDateStyle), 2, kKept2},
    {"SpecNumStyle", XJ_FIELD(wSpecNumStyle), 3, kKept2},
    {"Aux1UseDirect", XJ_FIELD(bAux1UseDirect), 1, kKept4},
    {"Aux2UseDirectMissing", XJ_FIELD(bAux2UseDirect), kKept4, kKept4},
    {"Codepage", XJ_FIELD(wCodepage), 9, kKept2},
    {"TTFInvers", XJ_FIELD(wTTFInvers), 1, kKept2},
    {"TTFUseNegated", XJ_FIELD(wTTFverwenden), 0, kKept2},
    {"TTFDesegm", XJ_FIELD(wTTFDesegm), 0, kKept2},
    {"BMPInvers", XJ_FIELD(wBMPInvers), 1, kKept2},
    {"BMPUseNegated", XJ_FIELD(bUseInternalBMP), 1, kKept2},
    {"CrystalActive", XJ_FIELD(wCrystalActive), 1, kKept2},
    {"BitmapFontZoom", XJ_FIELD(wBitmapFontZoom), 1, 1},
    {"BitmapFontDistanceOverflow", XJ_FIELD(wBitmapFontDistance), 4464, 30},
    {"ShortCommandCorr", XJ_FIELD(wKurzbefehlKorrektur), 2, kKept2},
    // Printer; the older file's master unit 0 counts as 300.
    {"HeadWidthByte", XJ_FIXED(dwHeadWidthByte), 160, 104},
    {"MasterUnit", XJ_FIXED(wMasterUnit), 300, 300},
    {"MaxSizeX", XJ_FIXED(lMaxSizeX), 1370, 832},
    {"MaxSizeYFrom16Bits", XJ_FIXED(lMaxSizeY), 4464, kKept4},
    // round(160 * 8 / 300 * 254) = 1084, round(1084 * 300 / 254) = 1280, round(1370 * 254 / 300) =
    // 1160;
    // round(104 * 8 / 300 * 254) = 704, round(704 * 300 / 254) = 831, round(832 * 254 / 300) = 704.
    {"PrintHeadWidth", XJ_FIXED(wPrintHeadWidth), 1084, 704},
    {"MaxPrintableWidth", XJ_FIXED(wMaxPrintableWidth), 1280, 831},
    {"Durchlassbreite", XJ_FIXED(wDurchlassbreite), 1160, 704},
};

#undef XJ_FIELD
#undef XJ_ELEMENT
#undef XJ_FIXED

TEST_F(XmlTest, DocumentReadersFillEveryField) {
  OpenFixture("documents.xml");
  const ReadDevmode current;
  ASSERT_EQ(CloseXML(), 1);
  OpenFixture("documents_old.xml");
  const ReadDevmode older;
  for (const FieldCase& c : kFields) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FieldAt(current.devmode, c.offset, c.width), c.current);
    EXPECT_EQ(FieldAt(older.devmode, c.offset, c.width), c.older);
  }
  EXPECT_EQ(current.correction, 2u);
  EXPECT_EQ(older.correction, 0u);
  EXPECT_TRUE(current.headWidthFound);
  EXPECT_TRUE(older.headWidthFound);
}

TEST_F(XmlTest, DocumentReadersFillTexts) {
  OpenFixture("documents.xml");
  const ReadDevmode current;
  ASSERT_EQ(CloseXML(), 1);
  OpenFixture("documents_old.xml");
  const ReadDevmode older;

  EXPECT_EQ(std::u16string(current.devmode.szPrintOrder), u"3,1,2");
  EXPECT_EQ(std::u16string(older.devmode.szPrintOrder), u"");  // emptied, not kept
  EXPECT_EQ(std::u16string(current.devmode.szFarbeExtraDruckerSW), u"Mono");
  EXPECT_EQ(std::u16string(current.devmode.szFarbeExtraDruckerCol), u"Colour");
  EXPECT_EQ(std::u16string(current.devmode.szTextNichtDrucken), u"ENDE");
  EXPECT_EQ(older.devmode.szFarbeExtraDruckerSW[0], kKept2);
  EXPECT_EQ(std::u16string(current.devmode.szWGL4_Schriftart[0]), u"Arial Unicode MS");
  // Cut to 31 characters.
  EXPECT_EQ(std::u16string(current.devmode.szWGL4_Schriftart[1]),
            u"Font name of forty characters, ");
  EXPECT_EQ(current.devmode.szWGL4_Schriftart[2][0], kKept2);
  EXPECT_EQ(older.devmode.szWGL4_Schriftart[0][0], 0);  // the first font is cleared first
  EXPECT_EQ(older.devmode.szWGL4_Schriftart[1][0], kKept2);
  EXPECT_EQ(std::u16string(current.devmode.szTimeString), u"HH:MM");
  EXPECT_EQ(std::u16string(current.devmode.szDateString), u"DD.MM.YY");
  EXPECT_EQ(current.devmode.szNumString[0], kKept2);
}

TEST_F(XmlTest, PrintModulesTakeContinuousMaterialOnly) {
  OpenFixture("documents.xml");  // LabelType 3
  for (const DWORD options : {DEVOPTFLAG_RZTI, DEVOPTFLAG_RZTC, DEVOPTFLAG_TESSIVO}) {
    SCOPED_TRACE(options);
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
  const char* name;
  const char* maxMaterial;  // null: no item
  std::vector<std::string> names;
  std::u16string stored;  // the "MaterialName" value as REG_MULTI_SZ text; empty: not stored
};

class MaterialNamesTest : public XmlTest, public ::testing::WithParamInterface<MaterialCase> {};

TEST_P(MaterialNamesTest, StoresTheListWhenTheFirstNameIsLongerThanFive) {
  const MaterialCase& c = GetParam();
  std::vector<std::string> lines = {"\t<MaterialMulticol>", "\t\t<MatDlg>"};
  if (c.maxMaterial != nullptr)
    lines.push_back(std::string("\t\t\t<MaxMaterial>") + c.maxMaterial + "</MaxMaterial>");
  for (size_t i = 0; i < c.names.size(); ++i) {
    const std::string item = "Material" + std::to_string(i + 1);
    lines.push_back("\t\t\t<" + item + ">" + c.names[i] + "</" + item + ">");
  }
  lines.insert(lines.end(), {"\t\t</MatDlg>", "\t</MaterialMulticol>"});
  InstallPrinter("XJ T400", "Pell XJ T400", {xjsettest::DataFile("gpd/XJ4T.GPD")});
  ASSERT_EQ(OpenXML(nullptr,
                    xjtest::HostFileAsPlatformPath(WriteXmlFile("materials.xml", lines)).c_str()),
            XML_OK);

  XJ_DEVMODE devmode{};
  GetMaterialMulticolFromXML(Open(u"XJ T400", PRINTER_ALL_ACCESS), &devmode, 0);
  xjsim::RegistryValue value;
  const DWORD read = xjsim::ReadPrinterDataValue("XJ T400", "MaterialName", value);
  if (c.stored.empty()) {
    EXPECT_EQ(read, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    return;
  }
  ASSERT_EQ(read, static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(value.type, static_cast<DWORD>(REG_MULTI_SZ));
  // The names with their nulls and two more nulls.
  const std::u16string expected = c.stored + std::u16string(2, u'\0');
  EXPECT_EQ(
      std::u16string(reinterpret_cast<const char16_t*>(value.data.data()), value.data.size() / 2),
      expected);
}

std::string Repeated(char c, size_t count) { return std::string(count, c); }

std::u16string NamesList(const std::vector<std::u16string>& names) {
  std::u16string list;
  for (const std::u16string& name : names) list += name + u'\0';
  return list;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MaterialNamesTest,
    ::testing::Values(
        MaterialCase{"UpToMaxMaterial",
                     "2",
                     {"Thermo paper", "Film", "Textile"},
                     NamesList({u"Thermo paper", u"Film"})},
        MaterialCase{"MaxMaterialZeroStillTriesTheSecond",
                     "0",
                     {"Thermo paper", "Film", "Textile"},
                     NamesList({u"Thermo paper", u"Film"})},
        MaterialCase{"UpToTheFirstEmptyName",
                     "9",
                     {"Thermo paper", "Film", "", "Textile"},
                     NamesList({u"Thermo paper", u"Film"})},
        MaterialCase{"FirstNameOfFourCharacters", "3", {"Film", "Thermo paper"}, u""},
        MaterialCase{"FirstNameOfSixCharacters", "3", {"Labels"}, NamesList({u"Labels"})},
        MaterialCase{"NamesCutTo100Characters",
                     nullptr,
                     {Repeated('m', 120), "Film"},
                     NamesList({std::u16string(100, u'm'), u"Film"})},
        // Names of 100 characters take 101 with their null: 15 of them and the two closing nulls
        // take 1517 of the 1600 characters; a 16th would need 1618.
        MaterialCase{"ListEndsWhereTheNextNameWouldNotFit", "20",
                     std::vector<std::string>(20, Repeated('n', 100)),
                     NamesList(std::vector<std::u16string>(15, std::u16string(100, u'n')))}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Fixed printer data

struct FixedCase {
  const char* name;
  const char* headWidthByte;  // null: no item
  const char* masterUnit;
  const char* maxSizeX;
  BOOL found;
  DWORD head;
  WORD masterUnitStored;
  WORD printHeadWidth;
  WORD maxPrintableWidth;
  WORD durchlassbreite;
};

class FixedPrinterDataTest : public XmlTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedPrinterDataTest, DerivesTheWidths) {
  const FixedCase& c = GetParam();
  std::vector<std::string> lines = {"\t<Printer>"};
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
  XJ_DEVMODE devmode{};
  EXPECT_EQ(GetFixedPrinterSettingsFromXML(nullptr, &devmode), c.found);
  EXPECT_EQ(devmode.FixedData.dwHeadWidthByte, c.head);
  EXPECT_EQ(devmode.FixedData.wMasterUnit, c.masterUnitStored);
  EXPECT_EQ(devmode.FixedData.wPrintHeadWidth, c.printHeadWidth);
  EXPECT_EQ(devmode.FixedData.wMaxPrintableWidth, c.maxPrintableWidth);
  EXPECT_EQ(devmode.FixedData.wDurchlassbreite, c.durchlassbreite);
}

INSTANTIATE_TEST_SUITE_P(
    Printers, FixedPrinterDataTest,
    ::testing::Values(
        // round(104 * 8 / 203 * 254) = 1041, round(1041 * 203 / 254) = 832, round(832 * 254 / 203)
        // = 1041.
        FixedCase{"Resolution203", "104", "203", "832", TRUE, 104, 203, 1041, 832, 1041},
        FixedCase{"HeadWidthMissing", nullptr, "203", "832", FALSE, 0, 203, 0, 0, 1041},
        FixedCase{"HeadWidthFrom16Bits", "65640", "203", "832", TRUE, 104, 203, 1041, 832, 1041},
        FixedCase{"ResolutionMissing", "160", nullptr, "1370", TRUE, 160, 300, 1084, 1280, 1160},
        FixedCase{"ResolutionZero", "160", "0", "1370", TRUE, 160, 300, 1084, 1280, 1160},
        FixedCase{"ResolutionNegative", "160", "-203", "1370", TRUE, 160, 300, 1084, 1280, 1160},
        FixedCase{"ResolutionZeroIn16Bits", "160", "65536", "1370", TRUE, 160, 300, 1084, 1280,
                  1160}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
