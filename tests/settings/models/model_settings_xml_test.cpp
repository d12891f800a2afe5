// The per-model settings files of the driver package (data/models/<GPD name>.XML): installed with
// the package, the file of every catalogue model is found beside its GPD, every value it holds is
// read at its place, the group readers find what the model's GPD and feature masks call for, and
// the set-up at installation stores the model's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "settings/gpd/gpd_reader.h"
#include "settings/library/driver_files.h"
#include "settings/models/barcode_tables.h"
#include "settings/models/feature_masks.h"
#include "settings/models/model_catalogue.h"
#include "settings/records/printer_param.h"
#include "settings/xml/vector_fonts.h"
#include "settings/xml/xml_document_readers.h"
#include "settings/xml/xml_option_readers.h"
#include "settings/xml/xml_record_readers.h"
#include "xml_fixture.h"

namespace {

using xjsettest::HeapBlock;
using xjsettest::ModelFile;

constexpr char kPrinter[] = "XJ Label";
constexpr char16_t kPrinterW[] = u"XJ Label";

// What each model's file sets beyond what its GPD and masks decide.
struct ModelCase {
  const char* gpdName;  // the GPD's name without ".GPD", and so the settings file's
  DWORD forceColor;     // "ForceColor", colour printers only
  DWORD vectorFontMax;  // "SupportedTTF" "Max"
  DWORD labelType;      // 1: continuous material
  size_t materials;     // names of the material list
  DWORD sohEtb;         // framing characters
  DWORD compression;    // compressed transmission
};

constexpr ModelCase kModels[] = {
    {.gpdName = "XJT400U",
     .forceColor = 0,
     .vectorFontMax = 20,
     .labelType = 0,
     .materials = 6,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJT400",
     .forceColor = 0,
     .vectorFontMax = 12,
     .labelType = 0,
     .materials = 5,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJC600D",
     .forceColor = 1,
     .vectorFontMax = 20,
     .labelType = 0,
     .materials = 4,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJC600",
     .forceColor = 1,
     .vectorFontMax = 20,
     .labelType = 0,
     .materials = 4,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJE200",
     .forceColor = 0,
     .vectorFontMax = 8,
     .labelType = 1,
     .materials = 0,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJM600V",
     .forceColor = 0,
     .vectorFontMax = 12,
     .labelType = 1,
     .materials = 0,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJM600",
     .forceColor = 0,
     .vectorFontMax = 12,
     .labelType = 0,
     .materials = 0,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJGENERIC",
     .forceColor = 0,
     .vectorFontMax = 20,
     .labelType = 0,
     .materials = 3,
     .sohEtb = 0,
     .compression = 1},
    {.gpdName = "XJTEST",
     .forceColor = 0,
     .vectorFontMax = 4,
     .labelType = 0,
     .materials = 0,
     .sohEtb = 1,
     .compression = 0},
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.gpdName; }

const CatalogueModel* CatalogueModelOf(const std::string& gpdName) {
  for (const CatalogueModel& model : kModelCatalogue) {
    if (xjtest::Narrow(model.gpdFile) == gpdName + ".GPD") return &model;
  }
  return nullptr;
}

TEST(ModelSettingsFilesTest, EveryCatalogueModelHasItsFile) {
  ASSERT_EQ(std::size(kModels), std::size(kModelCatalogue));
  for (const ModelCase& c : kModels) {
    SCOPED_TRACE(c.gpdName);
    EXPECT_NE(CatalogueModelOf(c.gpdName), nullptr);
    EXPECT_FALSE(xjtest::ReadHostFile(ModelFile(std::string(c.gpdName) + ".XML")).empty());
  }
  // and no settings file lacks its model.
  for (const auto& entry : std::filesystem::directory_iterator(XJ_MODELS_DATA_DIR)) {
    if (entry.path().extension() == ".XML") {
      EXPECT_NE(CatalogueModelOf(entry.path().stem().string()), nullptr) << entry.path();
    }
  }
}

std::u16string Wide(const std::string& text) { return xjsim::ToUtf16(text); }

template <typename Record>
std::vector<BYTE> BytesOf(const Record& record) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return std::vector<BYTE>(bytes, bytes + sizeof(Record));
}

// Each test installs the whole package (every model's files land in the driver folder), registers
// the model's driver with its own GPD as data file, and adds a printer of it whose "DriverName" is
// the GPD's name, as the installation sets it.
class ModelSettingsTest : public xjsettest::XmlTest,
                          public ::testing::WithParamInterface<ModelCase> {
 protected:
  void SetUp() override {
    XmlTest::SetUp();
    model_ = CatalogueModelOf(GetParam().gpdName);
    ASSERT_NE(model_, nullptr);
    const std::string package = xjtest::MakeTempDir("package");
    for (const auto& entry : std::filesystem::directory_iterator(XJ_MODELS_DATA_DIR)) {
      std::filesystem::copy_file(entry.path(), package / entry.path().filename());
    }
    std::filesystem::copy_file(XJ_UI_RESOURCES_MODULE, package + "/XJDRVUI-260.DLL");
    xjsim::Driver driver;
    const std::string name = xjtest::Narrow(model_->modelName);
    ASSERT_EQ(xjsim::InstallDriver(name, package, "2.6.0.3", "3/17/2025", &driver),
              static_cast<DWORD>(ERROR_SUCCESS));
    driver.dataFile = xjtest::Narrow(model_->gpdFile);
    std::erase_if(driver.dependentFiles,
                  [](const std::string& file) { return file.ends_with(".GPD"); });
    ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
    AddPrinterOf(kPrinter, name);
    printer_ = Open(kPrinterW, PRINTER_ALL_ACCESS);
    WCHAR gpdName[MAX_PATH] = {};
    ASSERT_TRUE(GetDriverPath(printer_, gpdName, FALSE, TRUE, FALSE, TRUE));
    SetText(kPrinter, "DriverName", gpdName);
    docFeatures_ = GetDocFeaturesIntern(printer_, nullptr);
    deviceOptions_ = GetDeviceOptionsFlagsIntern(printer_, nullptr);
    WCHAR gpdPath[MAX_PATH] = {};
    ASSERT_TRUE(GetDriverPath(printer_, gpdPath, FALSE, FALSE, FALSE, FALSE));
    gpdPath_ = gpdPath;
    gpdText_ = xjtest::ReadPlatformFile(gpdPath);
  }

  bool Has(DWORD feature) const { return (docFeatures_ & feature) != 0; }
  bool HasOption(DWORD option) const { return (deviceOptions_ & option) != 0; }

  // Whether the open or per-model file holds the item (block a start tag, or null item).
  bool Holds(const char16_t* group, const char16_t* block, const char16_t* item) {
    WCHAR value[kXmlValueChars];
    return ReadXML(printer_, group, block, item, value, TRUE) == XML_OK;
  }
  std::u16string Text(const char16_t* group, const char16_t* block, const char16_t* item) {
    WCHAR value[kXmlValueChars] = {};
    EXPECT_EQ(ReadXML(printer_, group, block, item, value, TRUE), XML_OK) << xjtest::Narrow(block);
    return value;
  }

  static std::vector<BYTE> PrinterData(const char* name) {
    xjsim::RegistryValue value;
    return xjsim::ReadPrinterDataValue(kPrinter, name, value) == ERROR_SUCCESS
               ? value.data
               : std::vector<BYTE>{};
  }
  static DWORD PrinterDword(const char* name) {
    const std::vector<BYTE> data = PrinterData(name);
    DWORD value = 0xdeadbeef;
    if (data.size() == sizeof(value)) std::memcpy(&value, data.data(), sizeof(value));
    return value;
  }

  // The stored "EkOffice": the GPD's print head, the file's printer id, framing and compression.
  void ExpectLabelDesignFacts() {
    const ModelCase& c = GetParam();
    ETIKORA_PARAM facts{};
    const std::vector<BYTE> stored = PrinterData("EkOffice");
    ASSERT_EQ(stored.size(), sizeof(facts));
    std::memcpy(&facts, stored.data(), sizeof(facts));
    LONG headBytes = 0;
    LONG dpi = 0;
    ASSERT_EQ(GetGPDContentOEMCustomDataPAIR(nullptr, &headBytes, &dpi, gpdText_.c_str()), 1u);
    EXPECT_EQ(facts.dwPrintHeadBytes, static_cast<DWORD>(headBytes));
    EXPECT_EQ(facts.dwDPI, static_cast<DWORD>(dpi));
    EXPECT_EQ(std::u16string(facts.szPrinterID),
              Wide(std::string(c.gpdName) + "-" + std::to_string(dpi)));
    EXPECT_EQ(facts.dwSOH, c.sohEtb == 1 ? 0x5Eu : 0x01u);
    EXPECT_EQ(facts.dwETB, c.sohEtb == 1 ? 0x5Fu : 0x17u);
    EXPECT_EQ(facts.dwCompression, c.compression);
    EXPECT_EQ(std::u16string(facts.szDriverVersion), u"2.6.0.3");
  }

  const CatalogueModel* model_ = nullptr;
  HANDLE printer_ = nullptr;
  DWORD docFeatures_ = 0;
  DWORD deviceOptions_ = 0;
  std::u16string gpdPath_;
  std::string gpdText_;
};

// ---------------------------------------------------------------------------
// The file as the reader sees it

// An item of the file with the group and block (empty for an item of the group) it stands in.
struct FileItem {
  std::string group;
  std::string block;
  std::string item;
  std::string value;
};

// The items of a settings file in the line form of the format, and the word comments of the
// feature blocks by block name. A line the form does not allow fails the test.
struct FileContent {
  std::vector<FileItem> items;
  std::map<std::string, std::string> featureComments;
};

FileContent ParseSettingsFile(const std::string& text) {
  FileContent content;
  std::string group;
  std::string block;
  size_t start = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos;
       start = end + 2, end = text.find("\r\n", start)) {
    std::string line = text.substr(start, end - start);
    EXPECT_LE(line.size(), 259u) << line;
    line.erase(0, line.find_first_not_of('\t'));
    if (line.empty() || line.starts_with("<?xml") || line.starts_with("<!--") ||
        line.starts_with("<XSDKVRConfig") || line == "</XSDKVRConfig>") {
      continue;
    }
    const size_t close = line.find('>');
    if (!line.starts_with("<") || close == std::string::npos) {
      ADD_FAILURE() << "not an element: " << line;
      continue;
    }
    if (line[1] == '/') {
      // An end tag closes the open block, else the open group.
      std::string& open = block.empty() ? group : block;
      EXPECT_EQ(line, "</" + open + ">");
      open.clear();
      continue;
    }
    const std::string name = line.substr(1, close - 1);
    const std::string rest = line.substr(close + 1);
    const std::string endTag = "</" + name + ">";
    if (rest.ends_with(endTag)) {
      content.items.push_back({.group = group,
                               .block = block,
                               .item = name,
                               .value = rest.substr(0, rest.size() - endTag.size())});
    } else if (group.empty()) {
      group = name;
    } else {
      EXPECT_TRUE(block.empty()) << line;
      block = name;
      if (group == "Features") content.featureComments[name] = rest;
    }
  }
  EXPECT_EQ(start, text.size()) << "the last line lacks its CR LF";
  EXPECT_TRUE(group.empty() && block.empty());
  return content;
}

// The comment of a feature block: three tabs and the word in eight hexadecimal digits.
std::string FeatureComment(DWORD word) {
  std::ostringstream comment;
  comment << "\t\t\t<!-- 0x" << std::hex << std::setw(8) << std::setfill('0') << word << " -->";
  return comment.str();
}

TEST_P(ModelSettingsTest, EveryValueOfTheFileIsReadAtItsPlace) {
  // The reader opens the file beside the GPD that is named after "DriverName".
  WCHAR path[MAX_PATH] = {};
  ASSERT_TRUE(GetDriverPath(printer_, path, TRUE, FALSE, FALSE, FALSE));
  const std::u16string perModel = std::u16string(path) + u".XML";
  const std::string text = xjtest::ReadPlatformFile(perModel.c_str());
  ASSERT_EQ(text, xjtest::ReadHostFile(ModelFile(std::string(GetParam().gpdName) + ".XML")));
  EXPECT_TRUE(text.starts_with(
      "<?xml version=\"1.0\" standalone=\"yes\"?>\r\n"
      "<XSDKVRConfig xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\r\n"));
  EXPECT_TRUE(text.ends_with("\r\n</XSDKVRConfig>\r\n"));
  // Plain printable text: the reader takes every byte as the character of its code.
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) {
    return c == '\t' || c == '\r' || c == '\n' || (c >= ' ' && c <= '~');
  }));
  ASSERT_EQ(OpenXML(printer_, nullptr), XML_OK);

  const FileContent content = ParseSettingsFile(text);
  ASSERT_GT(content.items.size(), 300u);
  std::set<std::string> places;
  for (const FileItem& item : content.items) {
    SCOPED_TRACE(item.group + "/" + item.block + "/" + item.item);
    // The reader finds the first of two equal places only.
    EXPECT_TRUE(places.insert(item.group + "/" + item.block + "/" + item.item).second);
    const std::u16string group = Wide(item.group);
    const std::u16string block = Wide("<" + (item.block.empty() ? item.item : item.block) + ">");
    const std::u16string name = Wide(item.item);
    WCHAR value[kXmlValueChars];
    ASSERT_EQ(ReadXML(printer_, group.c_str(), block.c_str(),
                      item.block.empty() ? nullptr : name.c_str(), value, TRUE),
              XML_OK);
    EXPECT_EQ(xjtest::Narrow(value), item.value);
  }

  // Each feature block carries its word as a comment.
  HeapBlock<SUPP_FEATURES> features(GetFeaturesFromXML_new(printer_, nullptr));
  ASSERT_NE(features, nullptr);
  const std::map<std::string, size_t> words = {{"Interface", FEATURE_INTERFACE},
                                               {"Print", FEATURE_PRINT},
                                               {"Photocell", FEATURE_PHOTOCELL},
                                               {"Dispenser", FEATURE_DISPENSER},
                                               {"Cutter", FEATURE_CUTTER},
                                               {"Scanner", FEATURE_SCANNER},
                                               {"RZT", FEATURE_RZT},
                                               {"RZTC", FEATURE_RZTC},
                                               {"Applicator", FEATURE_APPLICATOR},
                                               {"Shiftoptim", FEATURE_SHIFTOPTIM}};
  for (const auto& [block, word] : words) {
    SCOPED_TRACE(block);
    const auto comment = content.featureComments.find(block);
    if (features->dwFeature[word] == 0) {
      EXPECT_EQ(comment, content.featureComments.end());
      continue;
    }
    ASSERT_NE(comment, content.featureComments.end());
    EXPECT_EQ(comment->second, FeatureComment(features->dwFeature[word]));
  }
  EXPECT_EQ(CloseXML(), 1);
}

// ---------------------------------------------------------------------------
// The readers against the GPD and the masks

TEST_P(ModelSettingsTest, FixedDataAgreeWithTheGpd) {
  XJ_DEVMODE fromXml{};
  XJ_DEVMODE fromGpd{};
  EXPECT_TRUE(GetFixedPrinterSettingsFromXML(printer_, &fromXml));
  ASSERT_TRUE(GetFixedPrinterSettingsFromGPD(&fromGpd, nullptr, gpdPath_.c_str()));
  const FIXED_PRINTER_DATA& xml = fromXml.FixedData;
  const FIXED_PRINTER_DATA& gpd = fromGpd.FixedData;
  EXPECT_EQ(xml.dwHeadWidthByte, gpd.dwHeadWidthByte);
  EXPECT_EQ(xml.wMasterUnit, gpd.wMasterUnit);
  EXPECT_EQ(xml.lMaxSizeX, gpd.lMaxSizeX);
  EXPECT_EQ(xml.lMaxSizeY, gpd.lMaxSizeY);
  EXPECT_EQ(xml.wPrintHeadWidth, gpd.wPrintHeadWidth);
  EXPECT_EQ(xml.wDurchlassbreite, gpd.wDurchlassbreite);
  EXPECT_EQ(Text(u"Printer", u"<Quality>", nullptr), Has(DOC_FEATURE_QUALITY) ? u"1" : u"0");
  EXPECT_EQ(Text(u"Printer", u"<DeviceName>", nullptr), model_->modelName);

  // The label of the file is the GPD's default page, to the tenth of a millimetre, and fits the
  // printer's passage.
  XJ_DEVMODE layout{};
  EXPECT_EQ(GetLayoutSizeFromXML(printer_, &layout), 0u);
  LONG pageX = 0;
  LONG pageY = 0;
  ASSERT_EQ(GetGPDContentMaxSizePAIR(nullptr, &pageX, &pageY, gpdText_.c_str(), "*PageDimensions"),
            1u);
  const double dpi = gpd.wMasterUnit;
  EXPECT_NEAR(layout.dmPaperWidth, pageX * 254.0 / dpi, 1.0);
  EXPECT_NEAR(layout.dmPaperLength, pageY * 254.0 / dpi, 1.0);
  EXPECT_LE(layout.dmPaperWidth, gpd.wDurchlassbreite);
  EXPECT_EQ(layout.dmPaperSize, 0u);  // the form is found by the size
}

// An optional device and the blocks that belong to it.
struct OptionBlocks {
  DWORD options;          // any of these device options
  const char16_t* block;  // block of "DeviceOptions" with its limit blocks
  size_t featureWord;
};
constexpr OptionBlocks kOptionBlocks[] = {
    {DEVOPTFLAG_DISPENSER, u"Dispenser", FEATURE_DISPENSER},
    {DEVOPTFLAG_CUTTER, u"Cutter", FEATURE_CUTTER},
    {DEVOPTFLAG_SCANNER, u"Scanner", FEATURE_SCANNER},
    {DEVOPTFLAG_APPLICATOR, u"APL", FEATURE_APPLICATOR},
    {DEVOPTFLAG_RZTI | DEVOPTFLAG_TESSIVO, u"iType", FEATURE_RZT},
    {DEVOPTFLAG_RZTC, u"cType", FEATURE_RZTC},
};

TEST_P(ModelSettingsTest, DevicesOnlyWhereTheModelHasThem) {
  HeapBlock<SUPP_FEATURES> features(GetFeaturesFromXML_new(printer_, nullptr));
  ASSERT_NE(features, nullptr);
  EXPECT_NE(features->dwFeature[FEATURE_INTERFACE] & 0x1, 0u);  // compression
  for (const OptionBlocks& option : kOptionBlocks) {
    SCOPED_TRACE(xjtest::Narrow(option.block));
    const bool has = HasOption(option.options);
    EXPECT_EQ(features->dwFeature[option.featureWord] != 0, has);
    for (const char16_t* suffix : {u"", u"_Min", u"_Max"}) {
      const std::u16string tag = u"<" + std::u16string(option.block) + suffix + u">";
      EXPECT_EQ(Holds(u"DeviceOptions", tag.c_str(), u"Mode"), has) << xjtest::Narrow(suffix);
    }
  }
  EXPECT_EQ(Holds(u"DeviceOptions", u"<Tessivo>", u"Type"), HasOption(DEVOPTFLAG_TESSIVO));
  EXPECT_EQ(Holds(u"DeviceOptions", u"<Variant>", nullptr), HasOption(DEVOPTFLAG_VARIANT));
  EXPECT_EQ(Holds(u"MountedOptions", u"<Device>", u"Option"), deviceOptions_ != 0);
  // No model has the partner module, whose group only a model with it would carry.
  EXPECT_FALSE(HasOption(DEVOPTFLAG_FENWOLD));
  EXPECT_FALSE(Holds(u"Fenwold_Dlg", u"<Options>", u"Send"));
  // Shift optimisation: its feature word and its blocks go together.
  EXPECT_EQ(Holds(u"DeviceSettings", u"<Shiftopt>", u"Lanes"),
            features->dwFeature[FEATURE_SHIFTOPTIM] != 0);
  EXPECT_EQ(Holds(u"DeviceSettings", u"<Shiftopt_Max>", u"Lanes"),
            features->dwFeature[FEATURE_SHIFTOPTIM] != 0);
}

// The three records of a limit block as numbers in record order.
template <typename Record>
std::vector<LONG> LimitRecord(void (*reader)(Record*, HANDLE, DWORD), HANDLE printer,
                              DWORD limitType) {
  static_assert(sizeof(Record) % sizeof(LONG) == 0);
  Record record;
  std::memset(&record, 0xbd, sizeof(record));
  reader(&record, printer, limitType);
  std::vector<LONG> numbers(sizeof(Record) / sizeof(LONG));
  std::memcpy(numbers.data(), &record, sizeof(Record));
  return numbers;
}

// Every standard value lies within its minimum and maximum.
void ExpectWithinLimits(const std::vector<LONG> (&records)[3], const char* what) {
  for (size_t i = 0; i < records[0].size(); ++i) {
    EXPECT_LE(records[1][i], records[0][i]) << what << " field " << i;
    EXPECT_LE(records[0][i], records[2][i]) << what << " field " << i;
  }
}

template <typename Record>
void ExpectOptionLimits(void (*reader)(Record*, HANDLE, DWORD), HANDLE printer, const char* what) {
  const std::vector<LONG> records[3] = {LimitRecord(reader, printer, kLimitStandard),
                                        LimitRecord(reader, printer, kLimitMinimum),
                                        LimitRecord(reader, printer, kLimitMaximum)};
  ExpectWithinLimits(records, what);
}

// The print record's fields, the two halves of its eighth apart.
std::vector<LONG> PrintLimits(HANDLE printer, DWORD limitType) {
  DEVMODE_PRINT_PARAM p;
  GetDevmodePrintParamFromXML(&p, printer, limitType);
  return {static_cast<LONG>(p.dwContrast),
          static_cast<LONG>(p.dwSpeed),
          p.lYOffset,
          p.lXOffset,
          static_cast<LONG>(p.dwSpeed_Tessi_c),
          static_cast<LONG>(p.bMemCard),
          p.lTearOffOffset,
          p.wScanPosition,
          p.wLabelChange,
          static_cast<LONG>(p.dwColorContrast),
          static_cast<LONG>(p.dwColorTolerance),
          static_cast<LONG>(p.dwHorizontalPixel)};
}

std::vector<LONG> PhotocellLimits(HANDLE printer, DWORD limitType) {
  HeapBlock<PHOTOCELL_PARAM> p(GetPhotocellParamFromXML(printer, limitType));
  return {static_cast<LONG>(p->dwPhotocellType), static_cast<LONG>(p->dwRibbonControl),
          p->wRibbonSave};
}

std::vector<LONG> ShiftLimits(HANDLE printer, DWORD limitType) {
  HeapBlock<SHIFT_OPTIM_PARAM> p(GetShiftOptimParamFromXML(printer, limitType));
  return {p->lRCorrection, p->lXShift, p->lYShift, p->lLanes, p->lRShift};
}

TEST_P(ModelSettingsTest, StandardValuesLieWithinTheirLimits) {
  if (HasOption(DEVOPTFLAG_DISPENSER))
    ExpectOptionLimits(GetDispenserParamFromXML, printer_, "Dispenser");
  if (HasOption(DEVOPTFLAG_CUTTER)) {
    ExpectOptionLimits(GetCutterParamFromXML, printer_, "Cutter");
    // The cut is no wider than the printer's passage.
    CUTTER_PARAM widest{};
    GetCutterParamFromXML(&widest, printer_, kLimitMaximum);
    XJ_DEVMODE fixed{};
    ASSERT_TRUE(GetFixedPrinterSettingsFromGPD(&fixed, nullptr, gpdPath_.c_str()));
    EXPECT_LE(widest.dwCutwidth, fixed.FixedData.wDurchlassbreite);
  }
  if (HasOption(DEVOPTFLAG_SCANNER))
    ExpectOptionLimits(GetScannerParamFromXML, printer_, "Scanner");
  if (HasOption(DEVOPTFLAG_APPLICATOR))
    ExpectOptionLimits(GetApplicatorParamFromXML, printer_, "APL");
  if (HasOption(DEVOPTFLAG_RZTI | DEVOPTFLAG_TESSIVO))
    ExpectOptionLimits(GetRZTiParamFromXML, printer_, "iType");
  if (HasOption(DEVOPTFLAG_RZTC)) ExpectOptionLimits(GetRZTcParamFromXML, printer_, "cType");

  const std::vector<LONG> print[3] = {PrintLimits(printer_, kLimitStandard),
                                      PrintLimits(printer_, kLimitMinimum),
                                      PrintLimits(printer_, kLimitMaximum)};
  ExpectWithinLimits(print, "Print");
  // The memory card exists where the GPD offers it; the colour block only for colour printers.
  EXPECT_EQ(print[2][5], gpdText_.find("*Feature: MemoryCard") != std::string::npos ? 1 : 0);
  EXPECT_EQ(Holds(u"PrintParameter", u"<Color>", u"Contrast"), Has(DOC_FEATURE_COLORPRINT));
  EXPECT_EQ(Holds(u"PrintParameter", u"<Color_Max>", u"Contrast"), Has(DOC_FEATURE_COLORPRINT));
  const std::vector<LONG> photocell[3] = {PhotocellLimits(printer_, kLimitStandard),
                                          PhotocellLimits(printer_, kLimitMinimum),
                                          PhotocellLimits(printer_, kLimitMaximum)};
  ExpectWithinLimits(photocell, "Photocell");
  // Ribbon saving only on a model that has it.
  EXPECT_EQ(photocell[2][2], HasOption(DEVOPTFLAG_RIBBON_SAVE) ? 1 : 0);
  if (Holds(u"DeviceSettings", u"<Shiftopt>", u"Lanes")) {
    const std::vector<LONG> shift[3] = {ShiftLimits(printer_, kLimitStandard),
                                        ShiftLimits(printer_, kLimitMinimum),
                                        ShiftLimits(printer_, kLimitMaximum)};
    ExpectWithinLimits(shift, "Shiftopt");
  }
}

// The names of a REG_MULTI_SZ value.
std::vector<std::u16string> MultiSz(const std::vector<BYTE>& data) {
  std::vector<std::u16string> names;
  std::u16string text(data.size() / 2, u'\0');
  if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * 2);
  for (size_t start = 0; start < text.size() && text[start] != 0;) {
    const size_t end = text.find(u'\0', start);
    names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

TEST_P(ModelSettingsTest, DocumentGroupsFollowTheDocumentFeatures) {
  const ModelCase& c = GetParam();
  XJ_DEVMODE devmode{};
  GetMaterialMulticolFromXML(printer_, &devmode, deviceOptions_);
  const bool continuous = Has(DOC_FEATURE_ONLY_CONTINUOUS) ||
                          HasOption(DEVOPTFLAG_RZTI | DEVOPTFLAG_RZTC | DEVOPTFLAG_TESSIVO);
  EXPECT_EQ(devmode.dwLabelType, c.labelType);
  EXPECT_EQ(c.labelType == 1, continuous);
  EXPECT_EQ(devmode.dwGap == 0, continuous);
  EXPECT_EQ(devmode.sMultiColNumber, 1);
  EXPECT_EQ(c.materials != 0, Has(DOC_FEATURE_MATERIAL));
  EXPECT_EQ(devmode.wMaxMaterial, c.materials);
  const std::vector<std::u16string> materials = MultiSz(PrinterData("MaterialName"));
  ASSERT_EQ(materials.size(), c.materials);
  for (size_t i = 0; i < materials.size(); ++i) {
    const std::u16string item = u"Material" + Wide(std::to_string(i + 1));
    EXPECT_EQ(materials[i], Text(u"MaterialMulticol", u"<MatDlg>", item.c_str()));
  }

  EXPECT_EQ(Holds(u"ColorPrint", u"<ColorContrast>", nullptr), Has(DOC_FEATURE_COLORPRINT));
  EXPECT_EQ(Holds(u"Printer", u"<ForceColor>", nullptr), Has(DOC_FEATURE_COLORPRINT));
  EXPECT_EQ(Holds(u"PrintQuality", u"<PrintMode>", nullptr), Has(DOC_FEATURE_QUALITY));
  EXPECT_EQ(Holds(u"Fonts", u"<Unicode>", u"WGL4_FontName"), Has(DOC_FEATURE_UNICODE));
  GetFontSettingsFromXML(printer_, &devmode);
  EXPECT_EQ(devmode.szWGL4_Schriftart[0][0] != 0, Has(DOC_FEATURE_UNICODE));
  EXPECT_EQ(devmode.wBitmapFontDistance, 30u);
  // The Unicode-font generation's highest vector font is 20, which its set-up enforces.
  EXPECT_EQ(c.vectorFontMax == 20, Has(DOC_FEATURE_UNICODE));
  EXPECT_EQ(Text(u"Fonts", u"<SupportedTTF>", u"Max"), Wide(std::to_string(c.vectorFontMax)));
}

TEST_P(ModelSettingsTest, BarcodesAreTheStandardTables) {
  const bool printerBarcodes = !Has(DOC_FEATURE_NO_XJPL_BARCODES);
  EXPECT_EQ(Holds(u"Barcode", u"<XJPL_Barcodes>", u"Fusspunkt"), printerBarcodes);
  EXPECT_EQ(Holds(u"Barcode_2D_TTF", u"<QRCode>", u"AutoModus"), printerBarcodes);

  auto standard1D = std::make_unique<BARCODES_1D>();
  Init1DBarcodes(standard1D.get(), docFeatures_);
  auto read1D = std::make_unique<BARCODES_1D>(*standard1D);
  XJ_DEVMODE devmode{};
  GetBarcodeSettingsFromXML(printer_, &devmode, read1D.get());
  // The module width that the table leaves 0 is the readers' standard 3.
  for (BARCODE_1D_MODUL* entry :
       {&standard1D->barCode128, &standard1D->barCode93, &standard1D->barLeitcode,
        &standard1D->barIdentcode, &standard1D->barCode128A, &standard1D->barCode128B,
        &standard1D->barPharmacode}) {
    entry->wModulbreite = 3;
  }
  EXPECT_EQ(xjtest::HexDump(BytesOf(*read1D)), xjtest::HexDump(BytesOf(*standard1D)));
  EXPECT_EQ(devmode.dwFlags, 0x400u);  // desegmenting, as a new DEVMODE has it

  auto standard2D = std::make_unique<BARCODES_2D>();
  Init2DBarcodes(standard2D.get(), docFeatures_);
  auto read2D = std::make_unique<BARCODES_2D>(*standard2D);
  GetBarcode2D_TTFSettingsFromXML(printer_, read2D.get());
  EXPECT_EQ(xjtest::HexDump(BytesOf(*read2D)), xjtest::HexDump(BytesOf(*standard2D)));
  EXPECT_EQ(read2D->barQRCode.dwMasking, 0xFFFFFFFFu);
}

// ---------------------------------------------------------------------------
// Installation

TEST_P(ModelSettingsTest, SetupStoresTheModelsValues) {
  const ModelCase& c = GetParam();
  xjsim::ClearRecordedMessageBoxes();
  EXPECT_EQ(SetupAdditionalSettings(printer_, 1, 1), c.forceColor);
  EXPECT_EQ(PrinterDword("ShowHelpButton"), model_->kind == ModelKind::Test ? 0u : 1u);
  EXPECT_EQ(PrinterDword("DisableAll"), 0u);
  EXPECT_EQ(CloseXML(), 0);

  // The equipment masks that the file holds are those that the set-up computes for the model.
  EXPECT_TRUE(SetupDeviceOptions(printer_));
  if (deviceOptions_ == 0) {
    EXPECT_EQ(PrinterData("PrinterOptions"), std::vector<BYTE>(sizeof(PRINTER_OPTIONS), 0));
  } else {
    HeapBlock<PRINTER_OPTIONS> mounted(GetAusstattungParamFromXML_new(printer_));
    ASSERT_NE(mounted, nullptr);
    EXPECT_EQ(PrinterData("PrinterOptions"), BytesOf(*mounted));
    EXPECT_NE(mounted->dwAusstattung | mounted->dwAusstattungRZT, 0u);
  }

  EXPECT_TRUE(SetupPrinterParam(printer_, deviceOptions_, nullptr, nullptr));
  HeapBlock<SUPP_FEATURES> features(GetFeaturesFromXML_new(printer_, nullptr));
  EXPECT_EQ(PrinterData("SuppFeatures"), BytesOf(*features));
  PRN_INTERFACE transmission{};
  const std::vector<BYTE> storedInterface = PrinterData("PrinterInterface");
  ASSERT_EQ(storedInterface.size(), sizeof(transmission));
  std::memcpy(&transmission, storedInterface.data(), sizeof(transmission));
  EXPECT_EQ(transmission.bCompression, c.compression);
  EXPECT_EQ(transmission.bExtendedProtocol, 1u);
  EXPECT_EQ(transmission.dwSohEtb, c.sohEtb);
  EXPECT_EQ(transmission.dwDebugFile, 0u);  // no trace
  EXPECT_EQ(transmission.bLogFileEnable, 0u);
  EXPECT_EQ(transmission.dwPrnFileComment, 0u);
  EXPECT_EQ(transmission.dwPrePostFix, 0u);
  EXPECT_EQ(transmission.szPreSufFilePath[0], 0);
  EXPECT_EQ(transmission.dwDlgEnable, 0x1111u);
  EXPECT_EQ(PrinterData("PhotocellParam").size(),
            features->dwFeature[FEATURE_PHOTOCELL] != 0 ? 24u : 0u);
  EXPECT_EQ(PrinterData("ShiftOptimParam").size(),
            features->dwFeature[FEATURE_SHIFTOPTIM] != 0 ? 24u : 0u);

  ExpectLabelDesignFacts();

  EXPECT_TRUE(SetupVectorFonts(printer_));
  EXPECT_EQ(PrinterDword("VectorFontMin"), 1u);
  EXPECT_EQ(PrinterDword("VectorFontMax"), c.vectorFontMax);
  EXPECT_TRUE(xjsim::RecordedMessageBoxes().empty());
  EXPECT_EQ(CloseXML(), 0);

  // Read back, the records are those stored.
  PRINTER_PARAM param;
  ASSERT_TRUE(GetPrinterParam(printer_, &param, nullptr));
  EXPECT_EQ(BytesOf(param.Features), BytesOf(*features));
  EXPECT_EQ(BytesOf(param.Interface), storedInterface);
}

INSTANTIATE_TEST_SUITE_P(Models, ModelSettingsTest, ::testing::ValuesIn(kModels),
                         [](const auto& info) { return std::string(info.param.gpdName); });

}  // namespace
