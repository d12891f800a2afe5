// The settings XML reader: finding groups, blocks, limit blocks and items by their tags, whole
// lines of any length, line ends, the result codes, the one open file of the module with the
// per-model file that a read opens and closes on its own, files read again only when changed,
// lines of 2 MB, the trace lines, and two threads.
#include "settings/xml/settings_xml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "settings/xml/xml_document_cache.h"
#include "xml_fixture.h"

namespace {

using xjsettest::XmlTest;

// Reads one value through ReadXML with no printer handle, so the module's open file is used, and
// returns the buffer as a string. The buffer is first filled with 0xbdbd, which holds no null, so
// the string is only the value when ReadXML writes a terminated one; the misses below expect an
// empty string, so ReadXML writes an empty value on a miss.
std::u16string Read(LPCWSTR group, LPCWSTR block, LPCWSTR item, INT expectedResult) {
  WCHAR value[kXmlValueChars];
  std::fill(std::begin(value), std::end(value), 0xbdbd);
  EXPECT_EQ(ReadXML(nullptr, group, block, item, value, TRUE), expectedResult);
  return value;
}

// With a null item the value is the text between the block's own start and end tags, as the
// single-line cases show; otherwise it is the value of that item inside the block of that group.
struct LookupCase {
  const char* name;
  LPCWSTR group;
  LPCWSTR block;
  LPCWSTR item;
  INT result;
  std::u16string value;
};

class ReadXmlTest : public XmlTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ReadXmlTest, FindsTheValueByGroupBlockAndItem) {
  const LookupCase& c = GetParam();
  // Makes reader.xml the module's open file, which the null printer handle in Read then uses.
  OpenFixture("reader.xml");
  EXPECT_EQ(Read(c.group, c.block, c.item, c.result), c.value);
}

// Several cases pair names that start alike (Language and LanguageMode, Offset and OffsetUnit,
// Code128 and Code128A, Dispenser and Dispenser_Min), so only the whole tag may match. Values keep
// a trailing blank and may be empty, a tag across column 259 of a long line is still found, and a
// longer value is cut to 259 characters. The code tells which level missed: group
// XML_FALSCHER_ROOT, block XML_FALSCHER_ITEM1, item XML_FALSCHER_ITEM2; an item found only in a
// later block still counts as a missing item.
INSTANTIATE_TEST_SUITE_P(
    Lookups, ReadXmlTest,
    ::testing::Values(
        LookupCase{.name = "SingleLineItemOfTwoTabs",
                   .group = u"Printer",
                   .block = u"<DeviceName>",
                   .item = nullptr,
                   .result = XML_OK,
                   .value = u"XJ T400"},
        LookupCase{.name = "SingleLineItemOfThreeTabs",
                   .group = u"Printer",
                   .block = u"<HeadWidthByte>",
                   .item = nullptr,
                   .result = XML_OK,
                   .value = u"160"},
        LookupCase{.name = "ItemBehindASimilarItem",
                   .group = u"DataTransmission",
                   .block = u"<Parameter>",
                   .item = u"Language",
                   .result = XML_OK,
                   .value = u"3"},
        LookupCase{.name = "SimilarItemBeforeIt",
                   .group = u"DataTransmission",
                   .block = u"<Parameter>",
                   .item = u"LanguageMode",
                   .result = XML_OK,
                   .value = u"1"},
        LookupCase{.name = "ValueWithTrailingBlank",
                   .group = u"DeviceOptions",
                   .block = u"<cType>",
                   .item = u"Offset",
                   .result = XML_OK,
                   .value = u"12 "},
        LookupCase{.name = "ItemWhoseNameStartsLikeAnother",
                   .group = u"DeviceOptions",
                   .block = u"<cType>",
                   .item = u"OffsetUnit",
                   .result = XML_OK,
                   .value = u"1"},
        LookupCase{.name = "EmptyValue",
                   .group = u"DeviceOptions",
                   .block = u"<cType>",
                   .item = u"Cycle",
                   .result = XML_OK,
                   .value = u""},
        LookupCase{.name = "StandardBlockBehindItsMinimumBlock",
                   .group = u"DeviceOptions",
                   .block = u"<Dispenser>",
                   .item = u"Level",
                   .result = XML_OK,
                   .value = u"30"},
        LookupCase{.name = "MinimumBlock",
                   .group = u"DeviceOptions",
                   .block = u"<Dispenser_Min>",
                   .item = u"Level",
                   .result = XML_OK,
                   .value = u"5"},
        LookupCase{.name = "BlockBehindALongerNamedBlock",
                   .group = u"Barcode",
                   .block = u"<Code128>",
                   .item = u"Hoehe",
                   .result = XML_OK,
                   .value = u"950"},
        LookupCase{.name = "LongerNamedBlock",
                   .group = u"Barcode",
                   .block = u"<Code128A>",
                   .item = u"Hoehe",
                   .result = XML_OK,
                   .value = u"800"},
        LookupCase{.name = "BareBlockWord",
                   .group = u"Fonts",
                   .block = u"Short",
                   .item = u"Single_Sign_Stop",
                   .result = XML_OK,
                   .value = u"1"},
        LookupCase{.name = "TagAcrossColumn259OfALongLine",
                   .group = u"DeviceOptions",
                   .block = u"<APL>",
                   .item = u"Blowtime",
                   .result = XML_OK,
                   .value = u"77"},
        LookupCase{.name = "ValueCutTo259Characters",
                   .group = u"Labels",
                   .block = u"<Text>",
                   .item = nullptr,
                   .result = XML_OK,
                   .value = std::u16string(259, u'x')},
        // The block's end tag sends the search back to the group's start tag, so the group's end
        // tag ends it, and the same block in a later group of that name is not reached.
        LookupCase{.name = "BlockEndBeforeItsBlock",
                   .group = u"Twice",
                   .block = u"<Gamma>",
                   .item = u"Value",
                   .result = XML_FALSCHER_ROOT,
                   .value = u""},
        LookupCase{.name = "GroupMissing",
                   .group = u"Nope",
                   .block = u"<Dispenser>",
                   .item = u"Level",
                   .result = XML_FALSCHER_ROOT,
                   .value = u""},
        LookupCase{.name = "GroupEndBeforeGroup",
                   .group = u"Stray",
                   .block = u"<Item>",
                   .item = nullptr,
                   .result = XML_FALSCHER_ROOT,
                   .value = u""},
        LookupCase{.name = "BlockMissing",
                   .group = u"DeviceOptions",
                   .block = u"<Tessivo>",
                   .item = u"Type",
                   .result = XML_FALSCHER_ITEM1,
                   .value = u""},
        LookupCase{.name = "SingleLineItemMissing",
                   .group = u"Printer",
                   .block = u"<PrinterID>",
                   .item = nullptr,
                   .result = XML_FALSCHER_ITEM1,
                   .value = u""},
        LookupCase{.name = "ItemOnlyInALaterBlock",
                   .group = u"DeviceOptions",
                   .block = u"<Cutter>",
                   .item = u"Offset",
                   .result = XML_FALSCHER_ITEM2,
                   .value = u""},
        LookupCase{.name = "ItemMissing",
                   .group = u"DeviceOptions",
                   .block = u"<Dispenser>",
                   .item = u"Offset",
                   .result = XML_FALSCHER_ITEM2,
                   .value = u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XmlTest, ReadsEveryLineEndTheFormatAllows) {
  // Each line-end form holds the same values, 104 and 17, so the three files must give equal
  // results.
  for (const char* file : {"line_ends_crlf.xml", "line_ends_lf.xml", "line_ends_crcrlf.xml"}) {
    SCOPED_TRACE(file);
    OpenFixture(file);
    // Through "\r\r\n" the line keeps one "\r", which stands behind the end tag.
    EXPECT_EQ(Read(u"Printer", u"<HeadWidthByte>", nullptr, XML_OK), u"104");
    EXPECT_EQ(Read(u"DeviceOptions", u"<Dispenser>", u"Level", XML_OK), u"17");
    // CloseXML returns 1 when it closed a file, so the next OpenFixture starts with nothing open.
    EXPECT_EQ(CloseXML(), 1);
  }
  // The last line has no line end and is still read.
  OpenFixture("no_final_line_end.xml");
  EXPECT_EQ(Read(u"Printer", u"<MasterUnit>", nullptr, XML_OK), u"203");
}

TEST_F(XmlTest, OpenAndCloseResults) {
  // With nothing open CloseXML returns 0.
  EXPECT_EQ(CloseXML(), 0);
  EXPECT_EQ(OpenXML(nullptr, u"C:\\missing.xml"), XML_KEINE_DATEI);
  // A path of 300 characters gives the same XML_KEINE_DATEI as a missing file.
  EXPECT_EQ(OpenXML(nullptr, std::u16string(300, u'a').c_str()), XML_KEINE_DATEI);
  // Without a printer the per-model path cannot be built.
  EXPECT_EQ(OpenXML(nullptr, nullptr), XML_CANCEL);
  // None of the opens above left a file open, so the read reports XML_KEINE_DATEI and writes an
  // empty value.
  EXPECT_EQ(Read(u"Printer", u"<HeadWidthByte>", nullptr, XML_KEINE_DATEI), u"");
  EXPECT_EQ(OpenSettingsXML(nullptr, 1, u"C:\\missing.xml"), XML_KEINE_DATEI);
  // With a null path and no printer OpenSettingsXML gives XML_KEINE_DATEI, where OpenXML gave
  // XML_CANCEL.
  EXPECT_EQ(OpenSettingsXML(nullptr, 1, nullptr), XML_KEINE_DATEI);
  EXPECT_EQ(OpenSettingsXML(nullptr, 1, FixturePath("line_ends_lf.xml").c_str()), XML_OK);
  EXPECT_EQ(CloseXML(), 1);
  // The second close finds nothing open and returns 0.
  EXPECT_EQ(CloseXML(), 0);
}

TEST_F(XmlTest, TheFirstOpenedFileStaysInUse) {
  OpenFixture("reader.xml");
  // While reader.xml is open, opens of another file by either function still return XML_OK but
  // leave reader.xml in use, as the 160 read next shows; line_ends_lf.xml holds 104.
  EXPECT_EQ(OpenXML(nullptr, FixturePath("line_ends_lf.xml").c_str()), XML_OK);
  EXPECT_EQ(OpenSettingsXML(nullptr, 1, FixturePath("line_ends_lf.xml").c_str()), XML_OK);
  EXPECT_EQ(Read(u"Printer", u"<HeadWidthByte>", nullptr, XML_OK), u"160");
  // One close suffices; the ignored opens leave nothing more to close.
  EXPECT_EQ(CloseXML(), 1);
  EXPECT_EQ(CloseXML(), 0);
}

TEST_F(XmlTest, AReadOpensThePerModelFileForItselfAndClosesIt) {
  // The printer's per-model file is line_ends_crlf.xml, which holds 17 for the dispenser level and
  // 104 for the head width.
  InstallModel("XJ T400", "XJT400", xjsettest::DataFile("xml/line_ends_crlf.xml"));
  HANDLE printer = Open(u"XJ T400");
  WCHAR value[kXmlValueChars];
  EXPECT_EQ(ReadXML(printer, u"DeviceOptions", u"<Dispenser>", u"Level", value, TRUE), XML_OK);
  EXPECT_EQ(std::u16string(value), u"17");
  // With a printer handle and no file open, the read opened the per-model file itself and closed
  // it again, so nothing is left to close.
  EXPECT_EQ(CloseXML(), 0);

  // In a session the file stays open for the next read and is closed when the session ends.
  {
    // While the session lives, the first read leaves the per-model file open, so the OpenXML of
    // reader.xml is ignored and the next read still gives the per-model 104 instead of
    // reader.xml's 160.
    SettingsXmlSession session;
    EXPECT_EQ(ReadXML(printer, u"Printer", u"<HeadWidthByte>", nullptr, value, TRUE), XML_OK);
    EXPECT_EQ(OpenXML(nullptr, FixturePath("reader.xml").c_str()), XML_OK);
    EXPECT_EQ(ReadXML(printer, u"Printer", u"<HeadWidthByte>", nullptr, value, TRUE), XML_OK);
    EXPECT_EQ(std::u16string(value), u"104");
  }
  // Leaving the scope ended the session and closed the file.
  EXPECT_EQ(CloseXML(), 0);

  // A file that the caller opens stays open after the reads.
  EXPECT_EQ(OpenXML(printer, nullptr), XML_OK);
  EXPECT_EQ(ReadXML(printer, u"Printer", u"<HeadWidthByte>", nullptr, value, TRUE), XML_OK);
  EXPECT_EQ(CloseXML(), 1);
  // OpenSettingsXML with the printer and a null path opens the same per-model file, which also
  // stays open until CloseXML.
  EXPECT_EQ(OpenSettingsXML(printer, 1, nullptr), XML_OK);
  EXPECT_EQ(CloseXML(), 1);
}

// A file is read when it is opened, and opened again it is read again only when its size or its
// last write time has changed: a file rewritten with the same size and given back its time keeps
// the values read before.
TEST_F(XmlTest, AFileOpenedAgainIsReadAgainWhenItsSizeOrTimeChanged) {
  const std::string host = xjtest::MakeTempDir("changing") + "/changing.xml";
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  // The callback opens, reads MasterUnit and closes on each call, so every call passes through the
  // open that decides whether the file is read again; the open must fail exactly when the read is
  // expected to give something other than XML_OK.
  xjsettest::ExpectReadAgainWhenChanged(
      host,
      [&](INT result) {
        EXPECT_EQ(OpenXML(nullptr, path.c_str()), result == XML_OK ? XML_OK : XML_KEINE_DATEI);
        const std::u16string value = Read(u"Printer", u"<MasterUnit>", nullptr, result);
        CloseXML();
        return value;
      },
      u"");
}

// A per-model file with lines of 2 MB, before its groups and inside one, gives the values of the
// file without them, in well under a second.
TEST_F(XmlTest, ReadsAFileWithLinesOf2MegabytesQuickly) {
  const std::string model = xjtest::ReadHostFile(xjsettest::ModelFile("XJT400.XML"));
  // WriteXmlFile only gives the path here; the content is written next in binary mode so that its
  // line ends reach the file unchanged.
  const std::string host = WriteXmlFile("long.xml", {});
  // WithLongLine is applied at <Features> and at <?xml, so long lines stand both inside a group
  // and before all groups.
  std::ofstream(host, std::ios::binary)
      << xjsettest::WithLongLine(xjsettest::WithLongLine(model, "<Features>"), "<?xml");
  const struct {
    LPCWSTR group;
    LPCWSTR block;
    LPCWSTR item;
  } lookups[] = {{u"Printer", u"<HeadWidthByte>", nullptr},
                 {u"Features", u"<Interface>", u"Compression"},
                 {u"Features", u"<Scanner>", u"Ports_2"},
                 {u"DeviceOptions", u"<Dispenser_Max>", u"Level"},
                 {u"Fonts", u"<SupportedTTF>", u"Max"}};
  // Each run opens the file as the module's one file, does every lookup and closes it, so the two
  // runs do not share an open file.
  const auto readAll = [&](const std::string& file) {
    std::vector<std::u16string> values;
    EXPECT_EQ(OpenXML(nullptr, xjtest::HostFileAsPlatformPath(file).c_str()), XML_OK);
    for (const auto& lookup : lookups) {
      values.push_back(Read(lookup.group, lookup.block, lookup.item, XML_OK));
    }
    EXPECT_EQ(CloseXML(), 1);
    return values;
  };
  // The untouched model file gives the expected values, so the long lines must change nothing.
  const std::vector<std::u16string> expected = readAll(xjsettest::ModelFile("XJT400.XML"));
  // Only the run over the long-line file is timed.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(readAll(host), expected);
  EXPECT_LT(std::chrono::steady_clock::now() - start, xjtest::TimeAllowed(1));
}

TEST_F(XmlTest, ScanStartedAtTheGroupLineFindsTheSameValue) {
  // ScanSettingsXml works on a FILE that the caller opens and positions.
  FILE* file = _wfopen(FixturePath("reader.xml").c_str(), u"rt");
  ASSERT_NE(file, nullptr);
  WCHAR value[kXmlValueChars] = {};
  LONG groupLine = -1;
  const XmlScanTraces noTraces{nullptr, nullptr};
  // Given a pointer, the scan stores in groupLine the offset of the group's line.
  EXPECT_EQ(ScanSettingsXml(file, u"Barcode", u"<Code128>", u"Hoehe", value, noTraces, &groupLine),
            XML_OK);
  ASSERT_GT(groupLine, 0);
  // Seeking to that offset and scanning for another block of the same group finds it, so a scan
  // may start at the group line instead of the file start.
  ASSERT_EQ(std::fseek(file, groupLine, SEEK_SET), 0);
  std::fill(std::begin(value), std::end(value), 0);
  EXPECT_EQ(ScanSettingsXml(file, u"Barcode", u"<Code128A>", u"Hoehe", value, noTraces, nullptr),
            XML_OK);
  EXPECT_EQ(std::u16string(value), u"800");
  // A miss leaves the value alone.
  std::rewind(file);
  // Rewinding puts the scan back at the file start; Code93 is missing in the group, so the result
  // is XML_FALSCHER_ITEM1 and the 800 of the last scan stays, unlike ReadXML, whose misses write
  // an empty value.
  EXPECT_EQ(ScanSettingsXml(file, u"Barcode", u"<Code93>", u"Hoehe", value, noTraces, nullptr),
            XML_FALSCHER_ITEM1);
  EXPECT_EQ(std::u16string(value), u"800");
  std::fclose(file);
}

TEST_F(XmlTest, TracesTheLookupsAndTheirMisses) {
  OpenFixture("reader.xml");
  const std::string second = xjsim::ToUtf8(FixturePath("line_ends_lf.xml"));
  xjsettest::TraceCapture trace;
  // The trace starts after reader.xml is open, so its first line is this refused open of a second
  // file, naming both files.
  EXPECT_EQ(OpenXML(nullptr, FixturePath("line_ends_lf.xml").c_str()), XML_OK);
  Read(u"Stray", u"<Item>", nullptr, XML_FALSCHER_ROOT);
  Read(u"Twice", u"<Gamma>", u"Value", XML_FALSCHER_ROOT);
  Read(u"DeviceOptions", u"<Tessivo>", u"Type", XML_FALSCHER_ITEM1);
  Read(u"DeviceOptions", u"<Dispenser>", u"Offset", XML_FALSCHER_ITEM2);
  const std::string reader = xjsim::ToUtf8(FixturePath("reader.xml"));
  // Each ReadXML call first traces the three names in angle brackets, with <> for a null item; a
  // miss adds one line per end tag met and one line naming the level that missed. Every line ends
  // in a blank and \r. The Twice lookup meets the block's end tag, then the group's, as the
  // table's comment describes.
  EXPECT_EQ(
      trace.Close(),
      "UI(xmlUI.cpp):  OpenXML() Datei " + reader +
          " ist schon ge\xf6"
          "ffnet, " +
          second +
          " bleibt unge\xf6"
          "ffnet \r"
          "UI(xmlUI.cpp):  ReadXML() pwRoot: <Stray>, pwItem1: <Item>, pwItem2: <> \r"
          "UI(xmlUI.cpp):  ReadXML() Root Ende </Stray> gefunden \r"
          "UI(xmlUI.cpp):  ReadXML() falscher Root <Stray>, iNewZaehler: 0 \r"
          "UI(xmlUI.cpp):  ReadXML() pwRoot: <Twice>, pwItem1: <Gamma>, pwItem2: <Value> \r"
          "UI(xmlUI.cpp):  ReadXML() Item 1 Ende </Gamma> gefunden \r"
          "UI(xmlUI.cpp):  ReadXML() Root Ende </Twice> gefunden \r"
          "UI(xmlUI.cpp):  ReadXML() falscher Root <Twice>, iNewZaehler: 0 \r"
          "UI(xmlUI.cpp):  ReadXML() pwRoot: <DeviceOptions>, pwItem1: <Tessivo>, pwItem2: <Type> \r"
          "UI(xmlUI.cpp):  ReadXML() falscher Item 1 <Tessivo> \r"
          "UI(xmlUI.cpp):  ReadXML() pwRoot: <DeviceOptions>, pwItem1: <Dispenser>, pwItem2: <Offset> \r"
          "UI(xmlUI.cpp):  ReadXML() falscher Item 2 <Offset> \r");
}

TEST_F(XmlTest, TracesTheOpenedAndTheMissingFile) {
  xjsettest::TraceCapture trace;
  EXPECT_EQ(OpenXML(nullptr, u"C:\\missing.xml"), XML_KEINE_DATEI);
  OpenFixture("line_ends_lf.xml");
  EXPECT_EQ(CloseXML(), 1);
  EXPECT_EQ(OpenXML(nullptr, nullptr), XML_CANCEL);
  const std::string text = trace.Close();
  // rfind with position 0 matches only at the start, so the missing file's line and the opened
  // file's line must begin the trace, in that order; CloseXML adds nothing between them.
  EXPECT_EQ(
      text.rfind("ERROR UI(xmlUI.cpp):  OpenXML() Es ist keine Datei C:\\missing.xml vorhanden \r"
                 "UI(xmlUI.cpp):  OpenXML() Datei " +
                     xjsim::ToUtf8(FixturePath("line_ends_lf.xml")) +
                     " ge\xf6"
                     "ffnet \r",
                 0),
      0u);
  // Behind the reason that the driver's path gives.
  EXPECT_TRUE(text.ends_with("ERROR UI(xmlUI.cpp):  OpenXML() GetDriverPath ERROR \r")) << text;
}

// What is no settings file cannot be opened, at once; the trace names the file, and the size
// when that is the reason.
class NoSettingsFileTest : public XmlTest,
                           public ::testing::WithParamInterface<xjtest::RefusedFileCase> {};

TEST_P(NoSettingsFileTest, CannotBeOpened) {
  const xjtest::RefusedFileCase& c = GetParam();
  const std::string host = xjtest::MakeTempDir("xml") + "/settings.xml";
  ASSERT_TRUE(c.make(host));
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  // AnswerWithin bounds the two opens in time, so a file that blocks a read, such as a pipe, fails
  // the test instead of hanging it.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    xjsettest::TraceCapture trace;
    const INT opened = OpenXML(nullptr, path.c_str());
    const INT openedForImport = OpenSettingsXML(nullptr, 1, path.c_str());
    return std::to_string(opened) + " " + std::to_string(openedForImport) + "\n" + trace.Close();
  });
  ASSERT_TRUE(answer.has_value()) << "the open did not end";
  const std::string named = xjsim::ToUtf8(path);
  const std::string tooLarge = c.tooLarge ? "ERROR LIB(xml_document_cache.cpp):  Open() " + named +
                                                " ist gr\xf6\xdf"
                                                "er als 16777216 Bytes, keine Einstellungsdatei \r"
                                          : "";
  const std::string missing =
      "ERROR UI(xmlUI.cpp):  OpenXML() Es ist keine Datei " + named + " vorhanden \r";
  // Both calls must return 0. Each open traces the size line when tooLarge is set, then the
  // missing-file line; OpenSettingsXML goes through the same open and then adds its own line.
  EXPECT_EQ(*answer, "0 0\n" + tooLarge + missing + tooLarge + missing +
                         "ERROR UI(xmlUI.cpp):  OpenSettingsXML() XML_KEINE_DATEI " + named +
                         " \r");
}

// The file one byte over kMaxSettingsFileBytes pairs with the next test, which reads a file of
// exactly that size.
INSTANTIATE_TEST_SUITE_P(
    Files, NoSettingsFileTest,
    ::testing::Values(xjtest::RefusedFile(xjtest::HostileFile::Pipe),
                      xjtest::RefusedFile(xjtest::HostileFile::LinkToDevZero),
                      xjtest::RefusedFile(xjtest::HostileFile::ThreeGigabytesOfZeros),
                      xjtest::OneByteTooMany(kMaxSettingsFileBytes)),
    xjtest::RefusedFileName);

// A file of exactly the largest size is read.
TEST_F(XmlTest, TheLargestSettingsFileIsRead) {
  const std::string host = xjtest::MakeTempDir("xml") + "/largest.xml";
  const std::string group =
      "\t<Printer>\r\n\t\t<HeadWidthByte>104</HeadWidthByte>\r\n\t</Printer>\r\n";
  // The group comes first and spaces pad the file to exactly kMaxSettingsFileBytes, so a file at
  // the limit is still read.
  std::ofstream(host, std::ios::binary)
      << group << std::string(kMaxSettingsFileBytes - group.size(), ' ');
  ASSERT_EQ(std::filesystem::file_size(host), kMaxSettingsFileBytes);
  ASSERT_EQ(OpenXML(nullptr, xjtest::HostFileAsPlatformPath(host).c_str()), XML_OK);
  EXPECT_EQ(Read(u"Printer", u"<HeadWidthByte>", nullptr, XML_OK), u"104");
}

// A job on another thread that wants its own file waits until the first thread has closed its
// file; it does not read the first thread's file nor close it under the first thread's reads.
TEST_F(XmlTest, AnotherThreadWaitsUntilTheOpenFileIsClosed) {
  // The main thread keeps reader.xml open while the other thread opens line_ends_lf.xml, whose
  // OpenXML must wait until the main thread's CloseXML; had it returned at once, its read would
  // give reader.xml's 160.
  OpenFixture("reader.xml");
  std::atomic<bool> started{false};
  std::u16string otherValue;
  std::thread other([&] {
    started = true;
    EXPECT_EQ(OpenXML(nullptr, FixturePath("line_ends_lf.xml").c_str()), XML_OK);
    WCHAR value[kXmlValueChars] = {};
    EXPECT_EQ(ReadXML(nullptr, u"Printer", u"<HeadWidthByte>", nullptr, value, TRUE), XML_OK);
    otherValue = value;
    EXPECT_EQ(CloseXML(), 1);
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The main thread's file is still reader.xml, which gives 160.
  EXPECT_EQ(Read(u"Printer", u"<HeadWidthByte>", nullptr, XML_OK), u"160");
  EXPECT_EQ(CloseXML(), 1);
  other.join();
  // 104 is the value of line_ends_lf.xml, so the other thread read its own file, opened after the
  // main thread's close.
  EXPECT_EQ(otherValue, u"104");
}

}  // namespace
