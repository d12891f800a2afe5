// GetDeviceXMLParamString: the documents of two sample printers against expected files typed from
// the document's format, and the frame's cases.
#include "paramexport/xml_document.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "platform/sim_time.h"
#include "support/test_support.h"

namespace {

using xjparamtest::BytesOf;
using xjparamtest::ExportTest;

// The names contain '&' and '<', so every place a printer name appears in the document must be
// escaped.
constexpr char kLabelPrinter[] = "Label & <T400>";
constexpr char16_t kLabelPrinterW[] = u"Label & <T400>";
constexpr char kModulePrinter[] = "M600 & Co <2>";
constexpr char16_t kModulePrinterW[] = u"M600 & Co <2>";

// Expected files are read from the test data directory on the host, byte for byte.
std::string Expected(const std::string& name) {
  return xjtest::ReadHostFile(std::string(XJ_PARAMEXPORT_TEST_DATA_DIR) + "/" + name);
}

// The label printer in English: time, print memory and data memory of the interface, the
// photocell, code page, material, layout and print values, a dispenser mounted but inactive, an
// active cutter at an interval and an active scanner.
xjparamtest::StoredSettings LabelPrinterSettings() {
  // The feature words below choose which options the document lists; the devmode fields supply
  // their current values.
  xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
  DWORD* words = s.features.dwFeature;
  words[FEATURE_INTERFACE] = 0x1 | 0x4;
  words[FEATURE_PRINT] = 0x1 | 0x2 | 0x4 | 0x8 | 0x10;
  words[FEATURE_PHOTOCELL] = 0x1 | 0x2 | 0x8 | 0x80;
  words[FEATURE_DISPENSER] = 0x1 | 0x8;
  words[FEATURE_CUTTER] = 0x1 | 0x2;
  words[FEATURE_SCANNER] = 0x1;
  s.iface.dwPrinterTime = 1;
  s.iface.dwClearPrintMemory = 1;
  s.iface.dwDataMemory = 3;
  s.iface.dwQueueJob = 0;
  s.iface.dwSprache = 1;
  s.photocell.dwPhotocellType = 2;
  s.photocell.dwRibbonControl = 2;
  s.options.dwAusstattung = 0x1 | 0x100 | 0x1000 | 0x10000 | 0x100000;
  s.labelSoftware.dwCompression = 1;
  s.labelSoftware.dwOptions = 5;
  s.labelSoftware.dwScannerMode = 1;
  s.labelSoftware.dwAusrichtung = 1;
  XJ_DEVMODE& d = s.devmode;
  d.dwFlags = PDMFLAG_ROTATED;
  d.dwLabelType = 0;
  d.bSendCodepage = 1;
  d.wCodepage = 2;
  d.wMaxMaterial = 2;
  d.dwMaterial = 1;
  d.dwAusrichtung = 1;
  d.lYOffset = -15;
  d.lXOffset = 20;
  d.dwSpeed = 100;
  d.dwContrast = 90;
  d.lTearOffOffset = 10;
  d.wAbtastPosition = 12;
  d.dispenser_dwMode = 3;
  d.cutter_dwMode = 4;
  d.cutter_dwInterval = 3;
  d.cutter_dwOffset = 20;
  d.cutter_dwDoubleOffset = 5;
  d.scanner_dwMode = 1;
  d.scanner_dwPort = 0;
  d.scanner_dwNoReads = 2;
  d.scanner_dwFeedLabels = 1;
  d.scanner_dwOffset = 100;
  d.scanner_dwLength = 200;
  d.scanner_dwScan = 0;
  d.scanner_dwDelay = 30;
  d.scanner_dwTimeout = 500;
  return s;
}

// The print module in German with its own framing characters: shift optimisation, a code page
// of the Unicode list, speed in steps and an active applicator.
xjparamtest::StoredSettings ModulePrinterSettings() {
  xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
  DWORD* words = s.features.dwFeature;
  words[FEATURE_INTERFACE] = 0x1;
  words[FEATURE_PRINT] = 0x8 | 0x10 | 0x20;
  words[FEATURE_APPLICATOR] = 0x1;
  words[FEATURE_SHIFTOPTIM] = 0x3E;
  s.iface.dwSohEtb = 2;
  s.iface.dwOwnSoh = 0x02;
  s.iface.dwOwnEtb = 0x03;
  s.iface.dwSprache = 0;
  // The shift record is aggregate-initialised in its members' declaration order; the last value is
  // its switch word.
  s.shift = {-5, 12, -30, 2, 0, 0x1100};
  s.options.dwAusstattung = 0x1000000 | 0x10000000;
  // CopyText writes at most 15 characters into szPrinterID.
  xjparamtest::CopyText(u"XJM600-600", s.labelSoftware.szPrinterID, 15);
  s.labelSoftware.dwPrintHeadBytes = 256;
  s.labelSoftware.dwPrintHeadWidth = 1084;
  s.labelSoftware.dwDPI = 600;
  XJ_DEVMODE& d = s.devmode;
  d.dwFlags = PDMFLAG_MIRRORED;
  d.dwLabelType = 1;
  d.bSendCodepage = 1;
  d.wCodepage = 11;
  d.dwSpeed = 120;
  d.dwContrast = 100;
  d.applicator_dwMode = 1;
  d.applicator_dwApplMode = 1;
  d.applicator_dwDelayAirOn = 10;
  d.applicator_dwDelayAirOff = 500;
  d.applicator_dwVacuumControl = 1;
  d.applicator_dwBlowtime = 100;
  d.applicator_dwWaitPosition = 1;
  d.applicator_dwRollTime = 20;
  d.applicator_dwCleaningTime = 100;
  d.applicator_dwTimeoutHub = 3000;
  d.applicator_dwPressureControl = 0;
  d.applicator_dwPressureTime = 50;
  d.applicator_dwVacuumDelay = 7;
  return s;
}

// SetUp installs the M600 model before adding its printer, because AddPrinterOf refers to an
// installed driver by name.
class XmlDocumentTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    AddPrinterOf(kLabelPrinter, xjparamtest::kDriver);
    Store(LabelPrinterSettings(), kLabelPrinter);
    InstallModel("XJ M600", "XJM600", "2.6.0.3");
    AddPrinterOf(kModulePrinter, "XJ M600");
    Store(ModulePrinterSettings(), kModulePrinter);
  }
};

TEST_F(XmlDocumentTest, LabelPrinterInEnglish) {
  // Fetch returns the result code, the text and the reported size. A result of 1 means a document
  // was produced.
  const Answer answer = Fetch(XmlDocument, kLabelPrinterW);
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.text, Expected("label_printer.xml"));
  // The reported size counts the terminating zero, hence text size plus one.
  EXPECT_EQ(answer.size, answer.text.size() + 1);
}

TEST_F(XmlDocumentTest, ModulePrinterInGerman) {
  const Answer answer = Fetch(XmlDocument, kModulePrinterW);
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.text, Expected("module_printer.xml"));
}

// The part of a document from a section's start line to its end line, both included; empty when
// the section is missing.
std::string Section(const std::string& document, const std::string& name) {
  // The tab before the tag makes the search match only a top-level section line, not a nested tag
  // of the same name.
  const size_t start = document.find("\t<" + name + ">\n");
  const std::string end = "\t</" + name + ">\n";
  // The end is searched from the start, so an end tag of another section earlier in the text
  // cannot match. If start is npos, find from npos also gives npos.
  const size_t stop = document.find(end, start);
  if (start == std::string::npos || stop == std::string::npos) return "";
  return document.substr(start, stop + end.size() - start);
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  // The search resumes at at + 1, so overlapping occurrences are counted too.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(XmlDocumentTest, EveryOptionIsClosed) {
  for (LPCWSTR printer : {kLabelPrinterW, kModulePrinterW}) {
    const std::string document = Fetch(XmlDocument, printer).text;
    // Equal counts of opening and closing Option tags show that no option was left open. The check
    // below ensures the count is not trivially zero.
    EXPECT_EQ(Count(document, "<Option id="), Count(document, "</Option>"));
    EXPECT_GT(Count(document, "<Option id="), 10u);
  }
}

TEST_F(XmlDocumentTest, FrenchTextsAreEscaped) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // dwSprache 3 selects the French texts, whose apostrophes and accented letters exercise
  // escaping.
  s.iface.dwSprache = 3;
  Store(s, kLabelPrinter);
  const std::string document = Fetch(XmlDocument, kLabelPrinterW).text;
  EXPECT_NE(document.find("\t\t<Option id=\"Heure du PC vers l&apos;imprimante :\">\n"),
            std::string::npos);
  // The literal is split after each \xe9 so the hex escape ends there. Accented letters appear as
  // single bytes, not multi-byte sequences.
  EXPECT_NE(document.find("<Listbox text=\"D\xe9"
                          "sactiv\xe9"
                          "\" value=\"0\" />"),
            std::string::npos);
}

// Italian texts would lie at 40000 above the German ones, where the table has none.
TEST_F(XmlDocumentTest, ItalianHasNoTextsInTheTable) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // dwSprache 4 selects Italian, for which the string table has no entries.
  s.iface.dwSprache = 4;
  Store(s, kLabelPrinter);
  const std::string document = Fetch(XmlDocument, kLabelPrinterW).text;
  // Every title but the scanner's fixed "Port" is a blank.
  EXPECT_EQ(Count(document, "<Option id=\" \">"), Count(document, "<Option id=") - 1);
  // Material entries are numbered by the exporter rather than taken from the table, so they are
  // excluded from the blank count.
  EXPECT_EQ(Count(document, "<Listbox text=\" \""),
            Count(document, "<Listbox text=") - Count(document, "<Listbox text=\"Material "));
}

TEST_F(XmlDocumentTest, WithoutThePluginEveryTextIsABlank) {
  InstallModel("XJ T400 N", "XJT400", "2.6.0.3");
  xjsim::Driver driver;
  // The same driver without a driver file: the plug-in's folder is unknown.
  driver.name = "XJ T400 N";
  // The driver is registered without a driverFile, which leaves the plug-in's folder unknown, so
  // no table can be loaded.
  driver.dataFile = "XJT400.GPD";
  driver.version = "2.6.0.3";
  driver.dependentFiles = {"XJT400.XML"};
  ASSERT_EQ(xjsim::RegisterDriver(driver), static_cast<DWORD>(ERROR_SUCCESS));
  AddPrinterOf("Label N", "XJ T400 N");
  Store(LabelPrinterSettings(), "Label N");
  const std::string document = Fetch(XmlDocument, u"Label N").text;
  EXPECT_EQ(Count(document, "<Option id=\" \">"), Count(document, "<Option id=") - 1);
}

TEST_F(XmlDocumentTest, ADevmodeWithoutTheIntegrityStringEndsTheDocument) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // Clearing szPassword removes the integrity string. The document then stops after the SOH and
  // ETB framing lines with an Error element.
  s.devmode.szPassword[0] = 0;
  Store(s, kLabelPrinter);
  const std::string document = Fetch(XmlDocument, kLabelPrinterW).text;
  const std::string end =
      "\t\t</EkParam>\n\t\t<SOH>0x01</SOH>\n\t\t<ETB>0x17</ETB>\n"
      "\t\t<Error>Alte Version</Error>\n\t</Printer>\n</Root>\n";
  ASSERT_GE(document.size(), end.size());
  EXPECT_EQ(document.substr(document.size() - end.size()), end);
}

TEST_F(XmlDocumentTest, PrinterIdAndCaretFraming) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  xjparamtest::CopyText(u"A<B&C", s.labelSoftware.szPrinterID, 15);
  // dwSohEtb 1 selects caret framing, written as 0x5E and 0x5F instead of the default 0x01 and
  // 0x17.
  s.iface.dwSohEtb = 1;
  Store(s, kLabelPrinter);
  const std::string document = Fetch(XmlDocument, kLabelPrinterW).text;
  EXPECT_NE(document.find("\t\t<Id>A&lt;B&amp;C</Id>\n"), std::string::npos);
  EXPECT_NE(document.find("\t\t<SOH>0x5E</SOH>\n\t\t<ETB>0x5F</ETB>\n"), std::string::npos);
}

TEST_F(XmlDocumentTest, AnInactiveScannerIsNotAvailable) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // Only this bit of dwAusstattung is set, so the scanner section shrinks to a single "Not
  // available" list entry.
  s.options.dwAusstattung = 0x10000;
  Store(s, kLabelPrinter);
  EXPECT_EQ(Section(Fetch(XmlDocument, kLabelPrinterW).text, "Option_Scanner"),
            "\t<Option_Scanner>\n"
            "\t\t<Option id=\"Scanner:\">\n"
            "\t\t\t<Parameter cmd=\"FCDM--r\" format=\"int:1;int:1;int:1;int:1\" rest=\"----\" />\n"
            "\t\t\t<Parameter value=\"0\" />\n"
            "\t\t\t<Parameter type=\"Listbox\">\n"
            "\t\t\t\t<Listbox text=\"Not available\" value=\"0100\" />\n"
            "\t\t\t</Parameter>\n"
            "\t\t</Option>\n"
            "\t</Option_Scanner>\n");
}

TEST_F(XmlDocumentTest, AMaterialMaximumOfThreeGivesFourMaterials) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // With wMaxMaterial 3, the values run 0 to 3 and the texts run "Material 1" to "Material 4":
  // four entries.
  s.devmode.wMaxMaterial = 3;
  s.options.dwAusstattung = 0;
  Store(s, kLabelPrinter);
  const std::string label = Section(Fetch(XmlDocument, kLabelPrinterW).text, "Label");
  EXPECT_NE(label.find("\t\t\t\t<Listbox text=\"Material 3\" value=\"2\" />\n"
                       "\t\t\t\t<Listbox text=\"Material 4\" value=\"3\" />\n"
                       "\t\t\t</Parameter>\n"),
            std::string::npos);
  EXPECT_EQ(Count(label, "<Listbox text=\"Material "), 4u);
}

TEST_F(XmlDocumentTest, ADocumentBeyondItsBufferIsCut) {
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // A maximum of 400 materials makes the document longer than its buffer.
  s.devmode.wMaxMaterial = 400;
  Store(s, kLabelPrinter);
  const Answer answer = Fetch(XmlDocument, kLabelPrinterW);
  EXPECT_EQ(answer.result, 1);
  // The text is cut to 10239 characters. The reported size 10240 includes the terminator, and the
  // result stays 1.
  EXPECT_EQ(answer.text.size(), 10239u);
  EXPECT_EQ(answer.size, 10240u);
}

TEST_F(XmlDocumentTest, AnOlderDriverAndNoParametersGiveNoDocument) {
  // A PrivateDevmode of 2000 bytes is taken as an older driver's. The answer is result 0 with only
  // the error comment.
  StoreValue(kLabelPrinter, "PrivateDevmode", BytesOf(LabelPrinterSettings().devmode, 2000));
  Answer answer = Fetch(XmlDocument, kLabelPrinterW);
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.text, "<!-- old driver version -->");
  xjparamtest::StoredSettings s = LabelPrinterSettings();
  // dwSendParam 2 leaves no parameters to export: result 0, size 0 and an empty text.
  s.iface.dwSendParam = 2;
  Store(s, kLabelPrinter);
  answer = Call(XmlDocument, kLabelPrinterW, 500, 500);
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.size, 0u);
  EXPECT_EQ(answer.text, "");
}

// A print module with both module types of the product family (type i chosen) and the partner
// module: the three sections up to the document's end.
TEST_F(XmlDocumentTest, PrintModulesAndThePartnerModule) {
  // A separate model and printer are used, so the fixture's two sample printers stay unchanged.
  InstallModel("XJ M600V", "XJM600V", "2.6.0.3");
  AddPrinterOf("Module V", "XJ M600V");
  xjparamtest::StoredSettings s = xjparamtest::QuietSettings();
  s.iface.dwSprache = 1;
  DWORD* words = s.features.dwFeature;
  words[FEATURE_RZT] = 0x1 | 0x8 | 0x10 | 0x40 | 0x80 | 0x100 | 0x200;
  words[FEATURE_RZTC] = 0x8 | 0x10;
  words[FEATURE_FENWOLD] = 0x1 | 0x8 | 0x10 | 0x20 | 0x40;
  s.options.dwAusstattungRZT =
      0x100 | 0x1000 | 0x1 | 0x10 | 0x1000000 | 0x10000000 | 0x10000 | 0x100000;
  s.options.dwTessivoType = 1;
  XJ_DEVMODE& d = s.devmode;
  d.rzti_dwServicePtDistance = 12;
  d.rzti_dwBackSpeed = 200;
  d.rzti_dwMode = 2;
  d.rzti_dwCycle = 4;
  d.rzti_dwOffset = 25;
  d.rzti_dwRibbonSpeed = 90;
  d.rzti_dwPrintposition = 830;
  d.rztc_dwMode = 2;
  d.rztc_dwOffset = 150;
  d.rztc_dwOffsetUnit = 1;
  d.rztc_dwCycle = 1;
  d.fw_dwSend = 0x30;
  d.fw_dwDlgEnable = 0x1111;
  d.fw_dwLabelOffset = 120;
  d.fw_dwGap = 30;
  d.fw_dwLanes = 2;
  d.lXOffset = -15;
  d.dwContrast = 80;
  Store(s, "Module V");
  const std::string document = Fetch(XmlDocument, u"Module V").text;
  const size_t start = document.find("\t<Option_RZTi>\n");
  ASSERT_NE(start, std::string::npos) << document;
  // The expected file holds everything from the RZTi section onward except the closing Root tag,
  // which is appended here.
  EXPECT_EQ(document.substr(start), Expected("print_modules.xml") + "</Root>\n");
  // The mask leaves the print modules out but keeps the partner module.
  const std::string masked = Fetch(XmlDocument, u"Module V", 0x20).text;
  EXPECT_EQ(Section(masked, "Option_RZTi"), "");
  EXPECT_EQ(Section(masked, "Option_Fenwold"), Section(document, "Option_Fenwold"));
}

TEST_F(XmlDocumentTest, EveryFailedAllocationEndsTheCallCleanly) {
  const std::set<std::string> answers =
      AnswersWithFailedAllocations(XmlDocument, kLabelPrinterW, 12000, 120);
  // A failed DEVMODE allocation yields this error comment as the whole answer.
  EXPECT_EQ(answers.count("<!-- PXJ_DEVMODE HeapAlloc ERROR 8 -->"), 1u);
  const auto readError = [](const std::string& text) {
    return text.find("\t\t<Error>ReadDevmodeSettings ERROR 0</Error>\n\t</Printer>\n") !=
           std::string::npos;
  };
  EXPECT_TRUE(std::any_of(answers.begin(), answers.end(), readError));
  // Exactly one answer equals the complete document, so the expected file is reproduced despite
  // the failures injected in the other calls.
  EXPECT_EQ(answers.count(Expected("label_printer.xml")), 1u);
}

}  // namespace
