// The rendering plug-in's settings XML reader beside the settings core's, on the same files: tags
// built from bare names, values left alone on a miss, the scan that starts at the last group's
// line, the job's per-model file that stays open and is read again only when changed, lines of
// 2 MB, the reader state of its own, its trace lines, and a second thread that waits for the open
// file.
#include "renderer/readers/renderer_xml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "renderer/readers/renderer_xml_readers.h"
#include "renderer/state/job_block.h"
#include "settings/xml/settings_xml.h"
#include "xml_fixture.h"

namespace {

using xjsettest::XmlTest;

// Both readers start and end closed.
class RendererXmlTest : public XmlTest {
 protected:
  void TearDown() override {
    // CloseXML gives 1 while a file was open and 0 once none is, so this loop closes whatever a
    // test left open, however many times it was opened, before the base fixture's teardown runs.
    while (uni::CloseXML() == 1) {
    }
    XmlTest::TearDown();
  }

  // Opens with the renderer's reader (uni::OpenXML), where the base fixture's OpenFixture opens
  // the settings core's reader. A failing ASSERT_EQ in this void helper returns only from the
  // helper, so the calling test goes on unless it checks for the fatal failure.
  static void OpenRendererFixture(const std::string& name) {
    ASSERT_EQ(uni::OpenXML(FixturePath(name).c_str()), XML_OK);
  }
};

// A value buffer that a miss shows untouched.
struct Value {
  // Prefilled with "old" so that a lookup which wrote nothing can be told apart from one that
  // wrote an empty value, as the records test expects for Protocol/Enable.
  WCHAR text[kXmlValueChars] = u"old";
  // Reads up to the first null character, so a reader that stops short of the buffer's end still
  // gives a comparable string.
  std::u16string str() const { return text; }
};

// The job's PDEV with the path block that names the per-model file.
struct Job {
  TREIBER_PFAD_DATEI files{};
  OEM_OP op{};
  OEMPDEV pdev{};

  // Copies at most one character less than the field holds, so the zero-initialised last element
  // always stays a terminator. The name is given without extension: the per-model test copies a
  // file to XJT400.XML and names the job "XJT400".
  explicit Job(const std::u16string& gpdWithoutExtension) {
    gpdWithoutExtension.copy(files.wcGPD_OhneDateiendung,
                             std::size(files.wcGPD_OhneDateiendung) - 1);
    // The reader reaches the per-model name through pdev.pOp->pTreiberPfadDatei. These are
    // pointers into this same object, so a copied or moved Job would still point into the
    // original.
    op.pTreiberPfadDatei = &files;
    pdev.pOp = &op;
  }
};

// Each case is one lookup run through both readers on the same fixture, with the result and the
// value expected of each, since the two differ on bare names and on misses.
struct LookupCase {
  const char* name;
  LPCWSTR group;
  LPCWSTR block;  // given to both readers as it is
  LPCWSTR item;
  // uiResult and uiValue belong to the settings core's ReadXML, rendererResult and rendererValue
  // to uni::ReadXML.
  INT uiResult;
  std::u16string uiValue;
  INT rendererResult;
  std::u16string rendererValue;
};

class LookupTest : public RendererXmlTest, public ::testing::WithParamInterface<LookupCase> {};

// The parameter's name field becomes the test name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
TEST_P(LookupTest, BothReadersOnTheSameFile) {
  const LookupCase& c = GetParam();
  OpenFixture("reader.xml");
  OpenRendererFixture("reader.xml");
  // Each reader gets its own buffer, so a miss by one reader cannot hide behind a value written by
  // the other.
  Value ui;
  Value renderer;
  // The unqualified ReadXML is the settings core's reader; uni::ReadXML is the renderer's.
  EXPECT_EQ(ReadXML(nullptr, c.group, c.block, c.item, ui.text, TRUE), c.uiResult);
  EXPECT_EQ(ui.str(), c.uiValue);
  EXPECT_EQ(uni::ReadXML(nullptr, c.group, c.block, c.item, renderer.text, TRUE), c.rendererResult);
  EXPECT_EQ(renderer.str(), c.rendererValue);
}

// A short alias that keeps the case table's lines brief; it is the same value as XML_OK.
constexpr INT kOk = XML_OK;

// The pairs of cases show the difference: for "Dispenser" the settings core stops at the first
// line holding the word, which is in <Dispenser_Min> (5), while the renderer looks for the tag
// <Dispenser> (30); for "Code128" the core stops inside a longer-named block (800), while the
// renderer reaches <Code128> (950).
INSTANTIATE_TEST_SUITE_P(
    Lookups, LookupTest,
    ::testing::Values(
        LookupCase{.name = "SingleLineItemByItsTag",
                   .group = u"Printer",
                   .block = u"<HeadWidthByte>",
                   .item = nullptr,
                   .uiResult = kOk,
                   .uiValue = u"160",
                   .rendererResult = kOk,
                   .rendererValue = u"160"},
        LookupCase{.name = "SingleLineItemByItsName",
                   .group = u"Printer",
                   .block = u"HeadWidthByte",
                   .item = nullptr,
                   .uiResult = kOk,
                   .uiValue = u"160",
                   .rendererResult = kOk,
                   .rendererValue = u"160"},
        LookupCase{.name = "ItemBehindASimilarItem",
                   .group = u"DataTransmission",
                   .block = u"Parameter",
                   .item = u"Language",
                   .uiResult = kOk,
                   .uiValue = u"3",
                   .rendererResult = kOk,
                   .rendererValue = u"3"},
        LookupCase{.name = "SimilarItemBeforeIt",
                   .group = u"DataTransmission",
                   .block = u"Parameter",
                   .item = u"LanguageMode",
                   .uiResult = kOk,
                   .uiValue = u"1",
                   .rendererResult = kOk,
                   .rendererValue = u"1"},
        // A bare name is any line holding it for the user-interface plug-in, the block's tag for
        // the renderer.
        LookupCase{.name = "BareNameOfABlockAfterItsMinimumBlock",
                   .group = u"DeviceOptions",
                   .block = u"Dispenser",
                   .item = u"Level",
                   .uiResult = kOk,
                   .uiValue = u"5",
                   .rendererResult = kOk,
                   .rendererValue = u"30"},
        LookupCase{.name = "BareNameOfABlockAfterALongerNamedOne",
                   .group = u"Barcode",
                   .block = u"Code128",
                   .item = u"Hoehe",
                   .uiResult = kOk,
                   .uiValue = u"800",
                   .rendererResult = kOk,
                   .rendererValue = u"950"},
        LookupCase{.name = "MinimumBlockByItsTag",
                   .group = u"DeviceOptions",
                   .block = u"<Dispenser_Min>",
                   .item = u"Level",
                   .uiResult = kOk,
                   .uiValue = u"5",
                   .rendererResult = kOk,
                   .rendererValue = u"5"},
        LookupCase{.name = "BareBlockWord",
                   .group = u"Fonts",
                   .block = u"Short",
                   .item = u"Single_Sign_Stop",
                   .uiResult = kOk,
                   .uiValue = u"1",
                   .rendererResult = kOk,
                   .rendererValue = u"1"},
        LookupCase{.name = "TagAcrossColumn259OfALongLine",
                   .group = u"DeviceOptions",
                   .block = u"APL",
                   .item = u"Blowtime",
                   .uiResult = kOk,
                   .uiValue = u"77",
                   .rendererResult = kOk,
                   .rendererValue = u"77"},
        LookupCase{.name = "ValueCutTo259Characters",
                   .group = u"Labels",
                   .block = u"Text",
                   .item = nullptr,
                   .uiResult = kOk,
                   .uiValue = std::u16string(259, u'x'),
                   .rendererResult = kOk,
                   .rendererValue = std::u16string(259, u'x')},
        // A miss empties the user-interface plug-in's value and leaves the renderer's alone.
        LookupCase{.name = "GroupMissing",
                   .group = u"Nope",
                   .block = u"Dispenser",
                   .item = u"Level",
                   .uiResult = XML_FALSCHER_ROOT,
                   .uiValue = u"",
                   .rendererResult = XML_FALSCHER_ROOT,
                   .rendererValue = u"old"},
        // The first group's "</Gamma>" holds the bare name: the user-interface plug-in takes it as
        // the block.
        LookupCase{.name = "BlockEndBeforeItsBlock",
                   .group = u"Twice",
                   .block = u"Gamma",
                   .item = u"Value",
                   .uiResult = XML_FALSCHER_ITEM2,
                   .uiValue = u"",
                   .rendererResult = XML_FALSCHER_ROOT,
                   .rendererValue = u"old"},
        LookupCase{.name = "BlockMissing",
                   .group = u"DeviceOptions",
                   .block = u"Tessivo",
                   .item = u"Type",
                   .uiResult = XML_FALSCHER_ITEM1,
                   .uiValue = u"",
                   .rendererResult = XML_FALSCHER_ITEM1,
                   .rendererValue = u"old"},
        LookupCase{.name = "ItemOnlyInALaterBlock",
                   .group = u"DeviceOptions",
                   .block = u"Cutter",
                   .item = u"Offset",
                   .uiResult = XML_FALSCHER_ITEM2,
                   .uiValue = u"",
                   .rendererResult = XML_FALSCHER_ITEM2,
                   .rendererValue = u"old"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Where the scan starts

TEST_F(RendererXmlTest, ScanWithoutRestartStartsAtTheLastGroupsLine) {
  // Restart TRUE scans from the top of the file; FALSE starts at the line of the group that the
  // previous lookup found.
  OpenRendererFixture("reader.xml");
  Value value;
  // Finding the barcode group from the top leaves the position at that group's line for the next,
  // non-restarting read.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Barcode", u"Code128A", u"Hoehe", value.text, TRUE), XML_OK);
  // Started at the barcode group's line, the scan still skips the Code128A block and gives 950,
  // the value the scan from the top gives in the lookup table.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Barcode", u"Code128", u"Hoehe", value.text, FALSE), XML_OK);
  EXPECT_EQ(value.str(), u"950");
  // The printer group stands before the barcode group: only a scan from the top finds it.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, FALSE),
            XML_FALSCHER_ROOT);
  // With restart the printer group is found again, and the position moves to the printer group's
  // line.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, TRUE), XML_OK);
  EXPECT_EQ(value.str(), u"160");
  // A miss of the group leaves the position where it was.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Nope", u"Item", nullptr, value.text, TRUE), XML_FALSCHER_ROOT);
  // The failed "Nope" lookup did not move the position: a read without restart still starts at the
  // printer group's line and finds MasterUnit there.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"MasterUnit", nullptr, value.text, FALSE), XML_OK);
  EXPECT_EQ(value.str(), u"300");
  // Another file starts at its top.
  ASSERT_EQ(uni::CloseXML(), 1);
  // A newly opened file has no last group, so even a read without restart starts at its top.
  OpenRendererFixture("line_ends_lf.xml");
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, FALSE),
            XML_OK);
  EXPECT_EQ(value.str(), u"104");
}

// A mix of blocks read in an order that jumps between them and goes back to earlier ones, once
// restarting for each item and once keeping the position; both passes must give the same list.
TEST_F(RendererXmlTest, ReadingAGroupFromItsLineGivesTheValuesOfReadingFromTheTop) {
  OpenRendererFixture("records.xml");
  // One item is named by its tag "<Parameter>" rather than by its bare name, so both forms are
  // covered within one group.
  const std::pair<LPCWSTR, LPCWSTR> items[] = {
      {u"Backup", u"EnableBackup"},  {u"Backup", u"BackupFilePath"},
      {u"Protocol", u"Compression"}, {u"Protocol", u"PrinterTime"},
      {u"Protocol", u"Enable"},      {u"Files", u"LogFilesCount"},
      {u"Files", u"PreviewRatio"},   {u"Parameter", u"Language"},
      {u"Parameter", u"Enable"},     {u"<Parameter>", u"LanguageMode"},
      {u"Backup", u"EnableCSV"},
  };
  // The first read always restarts, so that even the non-restarting pass has its position set to
  // the DataTransmission group of this file.
  const auto readAll = [&](bool restartEach) {
    std::vector<std::u16string> values;
    bool first = true;
    for (const auto& [block, item] : items) {
      Value value;
      EXPECT_EQ(
          uni::ReadXML(nullptr, u"DataTransmission", block, item, value.text, restartEach || first),
          XML_OK)
          << xjtest::Narrow(item);
      values.push_back(value.str());
      first = false;
    }
    return values;
  };
  // The restarting pass is the reference; the second pass reads every item from the group's line.
  const std::vector<std::u16string> fromTheTop = readAll(true);
  EXPECT_EQ(readAll(false), fromTheTop);
  // Spot checks that the reference is not vacuous: index 1 is a path with a backslash, index 4 an
  // empty value that still gives XML_OK, index 6 a negative number.
  EXPECT_EQ(fromTheTop[1], u"C:\\backup");
  EXPECT_EQ(fromTheTop[4], u"");
  EXPECT_EQ(fromTheTop[6], u"-1");
}

// ---------------------------------------------------------------------------
// The job's per-model file

TEST_F(RendererXmlTest, AReadOpensTheJobsPerModelFileWhichStaysOpen) {
  const std::string folder = xjtest::MakeTempDir("model");
  // The file is named with the ".XML" extension; the job below names it without.
  std::filesystem::copy_file(xjsettest::DataFile("xml/reader.xml"), folder + "/XJT400.XML");
  Job job(xjtest::HostFileAsPlatformPath(folder + "/XJT400"));
  Value value;
  // Nothing is open beforehand: the read itself must open the per-model file through the PDEV.
  EXPECT_FALSE(uni::IsXmlFileOpen());
  EXPECT_EQ(uni::ReadXML(&job.pdev, u"Printer", u"HeadWidthByte", nullptr, value.text, TRUE),
            XML_OK);
  EXPECT_EQ(value.str(), u"160");
  // The read leaves the file open for the next reads.
  EXPECT_TRUE(uni::IsXmlFileOpen());
  // The open file serves every later read, whatever job it comes from.
  Job other(xjtest::HostFileAsPlatformPath(folder + "/OTHER"));
  // The job "OTHER" has no file of its own in the folder, yet its read succeeds, because the open
  // file is used without looking at the job.
  EXPECT_EQ(uni::ReadXML(&other.pdev, u"Printer", u"MasterUnit", nullptr, value.text, TRUE),
            XML_OK);
  EXPECT_EQ(value.str(), u"300");
  // One close suffices; a second close finds nothing open and gives 0.
  EXPECT_EQ(uni::CloseXML(), 1);
  EXPECT_FALSE(uni::IsXmlFileOpen());
  EXPECT_EQ(uni::CloseXML(), 0);

  // No file: a job whose per-model file is missing, a PDEV without job block, no PDEV.
  EXPECT_EQ(uni::ReadXML(&other.pdev, u"Printer", u"MasterUnit", nullptr, value.text, TRUE),
            XML_KEINE_DATEI);
  // With the job block's pointer cleared, the reader has no path block to build a name from.
  other.pdev.pOp = nullptr;
  EXPECT_EQ(uni::ReadXML(&other.pdev, u"Printer", u"MasterUnit", nullptr, value.text, TRUE),
            XML_KEINE_DATEI);
  // Without a PDEV there is neither an open file nor a name to open.
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"MasterUnit", nullptr, value.text, TRUE),
            XML_KEINE_DATEI);
  // None of the three failed reads touched the buffer: it still holds the value of the last
  // successful read.
  EXPECT_EQ(value.str(), u"300");
  // Failed opens leave nothing open behind them.
  EXPECT_FALSE(uni::IsXmlFileOpen());
}

// The per-page reads of the feature words open the job's per-model file again and again: it is
// read again only when its size or its last write time has changed.
TEST_F(RendererXmlTest, AFileOpenedAgainIsReadAgainWhenItsSizeOrTimeChanged) {
  const std::string folder = xjtest::MakeTempDir("model");
  Job job(xjtest::HostFileAsPlatformPath(folder + "/XJT400"));
  xjsettest::ExpectReadAgainWhenChanged(
      folder + "/XJT400.XML",
      [&](INT result) {
        // A fresh buffer for each read, so that "old" shows a read that wrote nothing.
        Value value;
        EXPECT_EQ(uni::ReadXML(&job.pdev, u"Printer", u"MasterUnit", nullptr, value.text, TRUE),
                  result);
        // Closing after each read makes the next read open the file again, which is where the
        // check of size and last write time applies.
        uni::CloseXML();
        return value.str();
      },
      u"old");
}

// The feature words of a per-model file with lines of 2 MB, one before the groups and one inside
// the features group, are those of the file without them, read in well under a second.
TEST_F(RendererXmlTest, ReadsTheFeaturesOfAFileWithLinesOf2MegabytesQuickly) {
  // The unchanged model file, read as bytes, from which the copy with the long lines is built.
  const std::string model = xjtest::ReadHostFile(xjsettest::ModelFile("XJT400.XML"));
  const std::string folder = xjtest::MakeTempDir("long");
  // Binary mode keeps the file's own line ends, with no conversion of "\n" in either direction.
  std::ofstream(folder + "/XJT400.XML", std::ios::binary)
      << xjsettest::WithLongLine(xjsettest::WithLongLine(model, "<Features>"), "<?xml");
  // Opens the job's per-model file through the PDEV, reads the feature words and returns them as a
  // vector for comparison.
  const auto features = [](const std::string& gpdWithoutExtension) {
    Job job(xjtest::HostFileAsPlatformPath(gpdWithoutExtension));
    SUPP_FEATURES words{};
    uni::GetFeaturesFromXML(&job.pdev, nullptr, &words);
    // The 1 shows that GetFeaturesFromXML left the file open. Closing it here is needed: otherwise
    // the second call would read the first file again, since an open file serves any job.
    EXPECT_EQ(uni::CloseXML(), 1);
    return xjsettest::Words(words);
  };
  // The reference words come from the model file without the long lines.
  const std::vector<DWORD> expected = features(xjsettest::ModelFile("XJT400"));
  // Guards against two empty results comparing equal and passing the test.
  ASSERT_NE(expected[0], 0u);
  // Only the read of the file with the long lines is timed.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(features(folder + "/XJT400"), expected);
  EXPECT_LT(std::chrono::steady_clock::now() - start, xjtest::TimeAllowed(1));
}

TEST_F(RendererXmlTest, OpenAndCloseResults) {
  // A missing file and a null path give the same result.
  EXPECT_EQ(uni::OpenXML(u"C:\\missing.xml"), XML_KEINE_DATEI);
  EXPECT_EQ(uni::OpenXML(nullptr), XML_KEINE_DATEI);
  EXPECT_FALSE(uni::IsXmlFileOpen());
  OpenRendererFixture("reader.xml");
  // A file opened while another is open replaces it.
  OpenRendererFixture("line_ends_lf.xml");
  // The reads come from the second file (104), not from reader.xml (160).
  Value value;
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, TRUE), XML_OK);
  EXPECT_EQ(value.str(), u"104");
  // Replacing left only one file open, so the second close finds nothing.
  EXPECT_EQ(uni::CloseXML(), 1);
  EXPECT_EQ(uni::CloseXML(), 0);
}

// The two plug-ins' readers keep their own open files in one module.
TEST_F(RendererXmlTest, ReaderStateIsTheRenderersOwn) {
  OpenRendererFixture("reader.xml");
  // The settings core's reader has nothing open, although the renderer has a file open: its close
  // gives 0.
  EXPECT_EQ(CloseXML(), 0);
  OpenFixture("line_ends_lf.xml");
  Value ui;
  Value renderer;
  // The core's reader is given the tag form here, the renderer the bare name; each reads from its
  // own open file.
  EXPECT_EQ(ReadXML(nullptr, u"Printer", u"<HeadWidthByte>", nullptr, ui.text, TRUE), XML_OK);
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, renderer.text, TRUE),
            XML_OK);
  EXPECT_EQ(ui.str(), u"104");
  EXPECT_EQ(renderer.str(), u"160");
  // Closing the core's file leaves the renderer's file open.
  EXPECT_EQ(CloseXML(), 1);
  EXPECT_TRUE(uni::IsXmlFileOpen());
}

// ---------------------------------------------------------------------------
// Trace lines

TEST_F(RendererXmlTest, TracesTheFilesAndTheLookups) {
  // The path in the form in which the open trace line prints it.
  const std::string reader = xjsim::ToUtf8(FixturePath("reader.xml"));
  // Collects the trace lines until Close returns them as one string.
  xjsettest::TraceCapture trace;
  EXPECT_EQ(uni::OpenXML(u"C:\\missing.xml"), XML_KEINE_DATEI);
  OpenRendererFixture("reader.xml");
  Value value;
  uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, TRUE);
  uni::ReadXML(nullptr, u"DataTransmission", u"<Parameter>", u"Language", value.text, FALSE);
  uni::ReadXML(nullptr, u"Nope", u"Dispenser", u"Level", value.text, TRUE);
  uni::ReadXML(nullptr, u"DeviceOptions", u"<Tessivo>", u"Type", value.text, TRUE);
  uni::ReadXML(nullptr, u"DeviceOptions", u"Dispenser", u"Offset", value.text, TRUE);
  // Every line ends with a space and "\r". A read without an item prints an empty pwItem2, and a
  // hit names the item it took its value from. The literal is split after "\xf6" because a hex
  // escape would otherwise take the following "ff" as further digits.
  EXPECT_EQ(
      trace.Close(),
      "ERROR UNI(xmlUNI.cpp):  OpenXML() Es ist keine Datei C:\\missing.xml vorhanden \r"
      "UNI(xmlUNI.cpp):  OpenXML() Datei " +
          reader +
          " ge\xf6"
          "ffnet \r"
          "UNI(xmlUNI.cpp):  ReadXML() pwRoot: Printer, pwItem1: HeadWidthByte, pwItem2:  \r"
          "UNI(xmlUNI.cpp):  ReadXML(Item 1) 160 \r"
          "UNI(xmlUNI.cpp):  ReadXML() pwRoot: DataTransmission, pwItem1: <Parameter>, pwItem2: Language \r"
          "UNI(xmlUNI.cpp):  ReadXML(Item 2) 3 \r"
          "UNI(xmlUNI.cpp):  ReadXML() pwRoot: Nope, pwItem1: Dispenser, pwItem2: Level \r"
          "UNI(xmlUNI.cpp):  ReadXML() falscher Root <Nope>, iNewZaehler: 0 \r"
          "UNI(xmlUNI.cpp):  ReadXML() pwRoot: DeviceOptions, pwItem1: <Tessivo>, pwItem2: Type \r"
          "UNI(xmlUNI.cpp):  ReadXML() falscher Item 1 <Tessivo> \r"
          "UNI(xmlUNI.cpp):  ReadXML() pwRoot: DeviceOptions, pwItem1: Dispenser, pwItem2: Offset \r"
          "UNI(xmlUNI.cpp):  ReadXML() falscher Item 2 <Offset> \r");
}

// ---------------------------------------------------------------------------
// Two jobs of one process

TEST_F(RendererXmlTest, AnotherThreadWaitsUntilTheOpenFileIsClosed) {
  OpenRendererFixture("reader.xml");
  // Set by the second thread as it starts, so the main thread knows it is running.
  std::atomic<bool> started{false};
  std::u16string otherValue;
  std::thread other([&] {
    started = true;
    // This open comes while the main thread still holds reader.xml open; the expectations below
    // need it to wait until that file is closed.
    EXPECT_EQ(uni::OpenXML(FixturePath("line_ends_lf.xml").c_str()), XML_OK);
    Value value;
    EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, TRUE),
              XML_OK);
    // Written by the second thread and read only after join, which orders the write before the
    // read.
    otherValue = value.str();
    EXPECT_EQ(uni::CloseXML(), 1);
  });
  while (!started) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  Value value;
  EXPECT_EQ(uni::ReadXML(nullptr, u"Printer", u"HeadWidthByte", nullptr, value.text, TRUE), XML_OK);
  EXPECT_EQ(value.str(), u"160");
  // This close lets the waiting open go ahead.
  EXPECT_EQ(uni::CloseXML(), 1);
  other.join();
  // The second thread read its own file once it had it open.
  EXPECT_EQ(otherValue, u"104");
}

}  // namespace
