// GetDeviceParamString as a whole: the answer protocol, the error comments, the printer id line,
// the older drivers, the registry fall-back (of both exports), the trace and the debug copy.
#include "paramexport/export_call.h"

#include <gtest/gtest.h>

#include "export_fixture.h"
#include "platform/sim_modules.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

using xjparamtest::BytesOf;
using xjparamtest::ExportTest;
using xjparamtest::kPrinter;
using xjparamtest::kPrinterW;
using xjparamtest::R;

// The answer of QuietSettings without comments: label type, one column, not rotated, not
// mirrored, aligned left.
const std::string kQuietRecords = R("FCDA--r0-------") + R("FCCHA-r1-------") +
                                  R("FCDN--r0-------") + R("FCDO--r0-------") +
                                  R("FCCJ--r0-------");

// The same with comments: the printer id line, then the records with their comment lines, the
// last line feed a blank.
const std::string kQuietCommented =
    "<!-- XJT400-300 --> \n<!-- Devmode --> \n" + R("FCDA--r0-------") +
    "\t// Label Type Single 0 \n" + R("FCCHA-r1-------") + "\t// MultiColumn 1 \n" +
    R("FCDN--r0-------") + "\t// Label Rotated - no \n" + R("FCDO--r0-------") +
    "\t// Label Mirrored - no \n" + R("FCCJ--r0-------") + "\t// Label Alignment - left  ";

// Fixture for the default printer: it stores the quiet settings with dwLabelType and dwAusrichtung
// at 0, because kQuietRecords and kQuietCommented both expect label type single 0 and alignment
// left.
class CommandStringTest : public ExportTest {
 protected:
  void SetUp() override {
    ExportTest::SetUp();
    settings_ = xjparamtest::QuietSettings();
    settings_.devmode.dwAusrichtung = 0;
    settings_.devmode.dwLabelType = 0;
    // The export reads the printer data, not settings_, so each test that edits settings_ must
    // call Store again before its call.
    Store(settings_);
  }

  xjparamtest::StoredSettings settings_;
};

// A probe with no buffer and size 0 gives the size, then a buffer of exactly that size is filled:
// 5 records of 17 bytes each (SOH, 15 characters, ETB) give 85 bytes plus the null, 86.
TEST_F(CommandStringTest, ProbeThenFetchTheExactSize) {
  const Answer probe = Call(CommandString, kPrinterW, 0, 0);
  EXPECT_EQ(probe.result, 1);
  EXPECT_EQ(probe.size, kQuietRecords.size() + 1);
  // One byte more than the export is told about, filled with 0xbd, so the last check proves
  // nothing is written past the given size.
  std::vector<char> buffer(probe.size + 1, '\xbd');
  DWORD size = probe.size;
  EXPECT_EQ(CommandString(kPrinterW, buffer.data(), &size, 0, 0), 1);
  EXPECT_EQ(size, probe.size);
  EXPECT_EQ(std::string(buffer.data()), kQuietRecords);
  // The null is the last byte counted in the size; the reported size includes it.
  EXPECT_EQ(buffer[probe.size - 1], '\0');
  EXPECT_EQ(buffer[probe.size], '\xbd');
}

// One row of the size protocol: buffer and *dwSize before the call, and whether the text arrives
// and what *dwSize holds after.
struct ProtocolCase {
  const char* name;
  DWORD bufferSize;  // 0: no buffer
  DWORD sizeIn;      // *dwSize before the call; kNeeded stands for the answer's size
  bool copied;
  DWORD sizeOut;  // kNeeded stands for the answer's size
};
constexpr DWORD kNeeded = 0xFFFFFFFF;
constexpr DWORD kLarge = 500;

class ProtocolTest : public CommandStringTest,
                     public ::testing::WithParamInterface<ProtocolCase> {};

// Every row must return 1; an empty text means no null byte landed in the buffer, since Call only
// takes text up to a null it finds.
TEST_P(ProtocolTest, CopiesOnlyWhatFitsWithItsNullElseTellsTheSizeNeeded) {
  const ProtocolCase& c = GetParam();
  // With the five quiet records this is 85 + 1 = 86.
  const DWORD needed = static_cast<DWORD>(kQuietRecords.size() + 1);
  const auto resolve = [needed](DWORD value) { return value == kNeeded ? needed : value; };
  const DWORD bufferSize = resolve(c.bufferSize);
  // The buffer size and *dwSize are resolved separately, so a row can give a buffer together with
  // a size of 0, or a size with no buffer.
  const Answer answer = Call(CommandString, kPrinterW, bufferSize, resolve(c.sizeIn));
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.size, resolve(c.sizeOut));
  EXPECT_EQ(answer.text, c.copied ? kQuietRecords : "");
}

// A copy happens only with a buffer and a size of at least 86. Then *dwSize is left as given (500
// stays 500). Otherwise nothing is copied and *dwSize becomes 86, even when the buffer exists but
// the size is 0.
INSTANTIATE_TEST_SUITE_P(Sizes, ProtocolTest,
                         ::testing::Values(ProtocolCase{.name = "Probe",
                                                        .bufferSize = 0,
                                                        .sizeIn = 0,
                                                        .copied = false,
                                                        .sizeOut = kNeeded},
                                           ProtocolCase{.name = "Exact",
                                                        .bufferSize = kNeeded,
                                                        .sizeIn = kNeeded,
                                                        .copied = true,
                                                        .sizeOut = kNeeded},
                                           ProtocolCase{.name = "Large",
                                                        .bufferSize = kLarge,
                                                        .sizeIn = kLarge,
                                                        .copied = true,
                                                        .sizeOut = kLarge},
                                           ProtocolCase{.name = "TooSmall",
                                                        .bufferSize = 80,
                                                        .sizeIn = 80,
                                                        .copied = false,
                                                        .sizeOut = kNeeded},
                                           ProtocolCase{.name = "BufferWithSizeZero",
                                                        .bufferSize = kLarge,
                                                        .sizeIn = 0,
                                                        .copied = false,
                                                        .sizeOut = kNeeded},
                                           ProtocolCase{.name = "NoBufferWithASize",
                                                        .bufferSize = 0,
                                                        .sizeIn = kLarge,
                                                        .copied = false,
                                                        .sizeOut = kNeeded}),
                         [](const auto& info) { return std::string(info.param.name); });

// 86 > 80, so the "TooSmall" row really is too small.
TEST_F(CommandStringTest, TheAnswerIsLongerThanTheTooSmallBufferOfTheTable) {
  ASSERT_GT(kQuietRecords.size() + 1, 80u);  // "TooSmall" above relies on it
}

// A null size pointer returns 0 with nothing else. A null or empty name still returns 1 and
// answers with the error comment: 27 characters plus the null is 28, which a 10-byte buffer cannot
// take.
TEST_F(CommandStringTest, ANullSizeIsRefusedAndAMissingNameIsAnErrorComment) {
  char buffer[64];
  EXPECT_EQ(CommandString(kPrinterW, buffer, nullptr, 0, 0), 0);
  const std::string wrong = "<!-- wrong pPrinterName -->";
  for (LPCWSTR name : {static_cast<LPCWSTR>(nullptr), u""}) {
    const Answer probe = Call(CommandString, name, 0, 0);
    EXPECT_EQ(probe.result, 1);
    EXPECT_EQ(probe.size, wrong.size() + 1);
    EXPECT_EQ(Fetch(CommandString, name).text, wrong);
    const Answer small = Call(CommandString, name, 10, 10);
    EXPECT_EQ(small.text, "");
    EXPECT_EQ(small.size, wrong.size() + 1);
  }
}

struct CommentsCase {
  const char* name;
  INT comments;
  std::string expected;
};

class CommentsTest : public CommandStringTest,
                     public ::testing::WithParamInterface<CommentsCase> {};

// Hex dumps make any difference in the SOH, ETB, tab, blank and line-feed bytes visible in the
// failure message.
TEST_P(CommentsTest, TheFinalBlankReplacesOnlyALineFeed) {
  const CommentsCase& c = GetParam();
  EXPECT_EQ(xjtest::HexDump(Fetch(CommandString, kPrinterW, 0, c.comments).text),
            xjtest::HexDump(c.expected));
}

// Off gives the bare records, and On gives the id line, the "Devmode" line and a comment after
// each record.
INSTANTIATE_TEST_SUITE_P(
    Switch, CommentsTest,
    ::testing::Values(
        CommentsCase{"Off", 0, kQuietRecords}, CommentsCase{"On", 1, kQuietCommented},
        // Any other value writes the id line but no comment lines; the record's end stays.
        CommentsCase{"Two", 2, "<!-- XJT400-300 --> \n" + kQuietRecords}),
    [](const auto& info) { return std::string(info.param.name); });

// dwSendParam 2 makes the call return 0 and set the size to 0 even though a 500-byte buffer is
// offered.
TEST_F(CommandStringTest, NoParametersSentGivesNothing) {
  settings_.iface.dwSendParam = 2;
  Store(settings_);
  const Answer answer = Call(CommandString, kPrinterW, kLarge, kLarge);
  EXPECT_EQ(answer.result, 0);
  EXPECT_EQ(answer.size, 0u);
  EXPECT_EQ(answer.text, "");
}

// With dwSendParam 1 only the DEVMODE records come out. With 0 the device records come first, here
// the data-memory record FCGD with r1 taken from dwDataMemory = 1.
TEST_F(CommandStringTest, OnlyThePrintingPreferencesWhenTheInterfaceSaysSo) {
  settings_.iface.dwSendParam = 1;
  settings_.iface.dwDataMemory = 1;  // a device parameter: not sent
  Store(settings_);
  EXPECT_EQ(Fetch(CommandString, kPrinterW).text, kQuietRecords);
  settings_.iface.dwSendParam = 0;
  Store(settings_);
  EXPECT_EQ(Fetch(CommandString, kPrinterW).text, R("FCGD--r1-------") + kQuietRecords);
}

// One stored DEVMODE length and whether the export must treat the driver as the older format.
struct OlderDriverCase {
  const char* name;
  size_t storedBytes;  // 0: no "PrivateDevmode"
  bool older;
};

class OlderDriverTest : public CommandStringTest,
                        public ::testing::WithParamInterface<OlderDriverCase> {};

// The user's DEVMODE holds the record in every case, so both formats find it; only the older
// format sends the label width (FCCO) behind the alignment.
TEST_P(OlderDriverTest, AStoredDevmodeOfAtMost2100BytesOrNoneIsAnOlderDriver) {
  // A separate model and printer are used so that the default printer's stored DEVMODE cannot
  // interfere.
  const OlderDriverCase& c = GetParam();
  InstallModel("XJ T400 O", "XJT400", "2.6.0.3");
  AddPrinterOf("Label O", "XJ T400 O");
  const xjparamtest::StoredSettings& s = settings_;
  // The DEVMODE is left out here, so the only "PrivateDevmode" value is the one of the length the
  // row chooses.
  Store(s, "Label O", false);
  // The whole DEVMODE is put in the per-user value under the printer's name, so the record is
  // found whichever format is chosen.
  ASSERT_EQ(xjsim::WriteRegistryValue(
                "HKCU\\Printers\\DevModePerUser",
                {"Label O", REG_BINARY, xjsettest::WholeDevmode(BytesOf(s.devmode))}),
            static_cast<DWORD>(ERROR_SUCCESS));
  // Only the first storedBytes bytes are stored, which puts the boundary at 2100 against 2101.
  if (c.storedBytes != 0)
    StoreValue("Label O", "PrivateDevmode", BytesOf(s.devmode, c.storedBytes));
  const std::string text = Fetch(CommandString, u"Label O").text;
  // The FCCO record's presence shows which format was chosen; the text is printed on failure.
  EXPECT_EQ(text.find("FCCO--r") != std::string::npos, c.older) << text;
}

// 2100 bytes and a missing value both mean an older driver; 2101 bytes and the full structure do
// not.
INSTANTIATE_TEST_SUITE_P(Sizes, OlderDriverTest,
                         ::testing::Values(OlderDriverCase{"Exactly2100", 2100, true},
                                           OlderDriverCase{"Of2101", 2101, false},
                                           OlderDriverCase{"Whole", sizeof(XJ_DEVMODE), false},
                                           OlderDriverCase{"Missing", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct VersionCase {
  const char* name;
  const char* version;
  bool idLine;
};

class VersionTest : public CommandStringTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionTest, DriversAfter241HaveTheLabelSoftwareRecord) {
  const VersionCase& c = GetParam();
  InstallModel("XJ T400 V", "XJT400", c.version);
  AddPrinterOf("Label V", "XJ T400 V");
  Store(settings_, "Label V");
  const std::string text = Fetch(CommandString, u"Label V", 0, 1).text;
  // rfind from position 0 tests whether the text starts with the id line.
  EXPECT_EQ(text.rfind("<!-- XJT400-300 --> \n", 0) == 0, c.idLine) << text;
}

INSTANTIATE_TEST_SUITE_P(Versions, VersionTest,
                         ::testing::Values(VersionCase{"V2410", "2.4.1.0", false},
                                           VersionCase{"V2420", "2.4.2.0", true},
                                           VersionCase{"V2500", "2.5.0.0", true},
                                           VersionCase{"V3000", "3.0.0.0", true},
                                           VersionCase{"V2399", "2.3.9.9", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PrinterIdCase {
  const char* name;
  std::u16string id;
  std::string line;
};

class PrinterIdTest : public CommandStringTest,
                      public ::testing::WithParamInterface<PrinterIdCase> {};

// The id is copied into the 15-character field with zero fill, then comments are switched on.
TEST_P(PrinterIdTest, AnIdThatStartsUnprintableCountsAsEmpty) {
  const PrinterIdCase& c = GetParam();
  xjparamtest::CopyText(c.id, settings_.labelSoftware.szPrinterID, 15);
  Store(settings_);
  const std::string text = Fetch(CommandString, kPrinterW, 0, 1).text;
  // The text before the "Devmode" line is the id line alone, or empty when none is written.
  EXPECT_EQ(text.substr(0, text.find("<!-- Devmode -->")), c.line);
}

// A first character outside printable ASCII drops the line. é later in the id comes out as byte
// 0xE9. A full field of 15 characters has no null, and the line carries only its first 14
// characters.
INSTANTIATE_TEST_SUITE_P(
    Ids, PrinterIdTest,
    ::testing::Values(PrinterIdCase{"Plain", u"XJ-7", "<!-- XJ-7 --> \n"},
                      PrinterIdCase{"AccentFirst", u"\u00e9X", ""},
                      PrinterIdCase{"BeyondLatin1", u"\u4e2dX", ""},
                      PrinterIdCase{"AccentLater", u"X\u00e9", "<!-- X\xe9 --> \n"},
                      PrinterIdCase{"FullField", u"ABCDEFGHIJKLMNO", "<!-- ABCDEFGHIJKLMN --> \n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A caller pinned to an ordinary user gets the same commented answer as the default caller.
TEST_F(CommandStringTest, AnOrdinaryUserGetsThePrintersAnswer) {
  xjsim::PinUser(u"ben");
  EXPECT_EQ(Fetch(CommandString, kPrinterW, 0, 1).text, kQuietCommented);
}

// A printer that the spooler refuses but whose key below HKEY_LOCAL_MACHINE holds its settings: a
// printer on another server, or a local one the spooler does not know.
struct RegistryPrinterCase {
  const char* name;
  std::u16string printer;
  std::string key;  // the printer's part of the key below "...\\Printers"
  // The text expected inside the document's Name element; it is the name as passed, backslashes
  // included.
  std::string nameElement;
};

class RegistryPrinterTest : public CommandStringTest,
                            public ::testing::WithParamInterface<RegistryPrinterCase> {
 protected:
  // Each test of this suite writes the settings below the machine key for its row; the spooler
  // never learns of this printer.
  void SetUp() override {
    CommandStringTest::SetUp();
    StoreInMachineKey(GetParam().key, settings_);
  }
};

// The command string starts with the error comment of the open, a blank, a line feed and the
// printer id line; without comments it holds the records alone.
TEST_P(RegistryPrinterTest, TheCommandStringIsReadFromTheRegistry) {
  // The pointer stays valid because GetParam's case outlives the test body.
  const LPCWSTR name = GetParam().printer.c_str();
  const Answer answer = Fetch(CommandString, name, 0, 1);
  EXPECT_EQ(answer.result, 1);
  EXPECT_EQ(answer.text, "<!-- OpenPrinter ERROR 1801 -->  \n" + kQuietCommented);
  // Without comments the error comment of the open is left out too, leaving only the records.
  EXPECT_EQ(Fetch(CommandString, name).text, kQuietRecords);
}

// The document names the printer and gives the label-software record's facts.
TEST_P(RegistryPrinterTest, TheDocumentIsReadFromTheRegistry) {
  // XmlDocument passes no comments flag to the export, so this fetch has comments off.
  const Answer answer = Fetch(XmlDocument, GetParam().printer.c_str());
  EXPECT_EQ(answer.result, 1);
  // The Id and DriverVersion values come from the stored label-software record set by
  // QuietSettings.
  const std::string head = "<?xml version=\"1.0\"  ?>\n<Root>\n\t<Printer>\n\t\t<Name>" +
                           GetParam().nameElement +
                           "</Name>\n\t\t<Id>XJT400-300</Id>\n"
                           "\t\t<DriverVersion>2.6.0.3</DriverVersion>\n\t\t<EkParam>\n";
  // This guarantees the text is at least as long as head, so the tail check's size() - 8 cannot
  // underflow.
  ASSERT_GE(answer.text.size(), head.size()) << answer.text;
  EXPECT_EQ(answer.text.substr(0, head.size()), head);
  EXPECT_EQ(answer.text.substr(answer.text.size() - 8), "</Root>\n");
}

// For a server path the key drops the leading backslashes: "\\\\OTHER\\Label" is stored under
// "OTHER\\Label".
INSTANTIATE_TEST_SUITE_P(
    Names, RegistryPrinterTest,
    ::testing::Values(RegistryPrinterCase{"OnAnotherServer", u"\\\\OTHER\\Label", "OTHER\\Label",
                                          "\\\\OTHER\\Label"},
                      RegistryPrinterCase{"Local", u"Lost Label", "Lost Label", "Lost Label"}),
    [](const auto& info) { return std::string(info.param.name); });

// Without a stored DEVMODE the printer counts as one of an older driver, whose call finds no
// DEVMODE either: the error comment of the open, then that of the reader.
TEST_F(CommandStringTest, APrinterThatCannotBeOpenedNorFoundGivesTheErrorComments) {
  // Nothing was readable, so there is no id line: just the open's error 1801 and the reader's
  // error, the last line feed replaced by a blank.
  EXPECT_EQ(Fetch(CommandString, u"Missing", 0, 1).text,
            "<!-- OpenPrinter ERROR 1801 --> \n<!-- ReadDevmodeSettings ERROR --> ");
}

// Every heap allocation of a call fails in turn: the call ends with 0 or with an answer or error
// comment, and gives back every block it took.
TEST_F(CommandStringTest, EveryFailedAllocationEndsTheCallCleanly) {
  // The first 60 allocations fail one at a time, with comments on and a 2048-byte buffer. The set
  // keeps each distinct text once, so a count of 1 means that text came back at least once.
  const std::set<std::string> answers =
      AnswersWithFailedAllocations(CommandString, kPrinterW, 2048, 60);
  EXPECT_EQ(answers.count(kQuietCommented), 1u);
  // These are the comments written when the DEVMODE allocation fails and when the reader fails,
  // each with its error number.
  EXPECT_EQ(answers.count("<!-- PXJ_DEVMODE HeapAlloc ERROR 8 -->"), 1u);
  EXPECT_EQ(answers.count("<!-- ReadDevmodeSettings ERROR 0 -->"), 1u);
}

// The log folder must exist before the call; the fixture's TearDown closes the debug file before
// the next test.
TEST_F(CommandStringTest, TheDebugSettingWritesTheTraceAndACopyOfTheAnswer) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\xjlogs", nullptr));
  settings_.iface.dwDebugFile = 2;
  xjparamtest::CopyText(u"C:\\xjlogs", settings_.iface.szLogFilePath, 260);
  Store(settings_);
  EXPECT_EQ(Fetch(CommandString, kPrinterW).text, kQuietRecords);
  // The copy of the answer holds exactly the text that the call delivered.
  EXPECT_EQ(xjtest::ReadPlatformFile(u"C:\\xjlogs\\ParamExport.txt"), kQuietRecords);
  EXPECT_NE(xjtest::ReadPlatformFile(u"C:\\xjlogs\\Export-Debug.txt").find("OpenTrace()"),
            std::string::npos);
}

// The module as the label-design application loads it: both exports by their plain names.
TEST_F(CommandStringTest, TheModuleExportsBothCallsByTheirNames) {
  // The built module is loaded through its platform path, the way an outside application would
  // load it.
  const HMODULE module =
      LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_PARAMEXPORT_MODULE).c_str());
  ASSERT_NE(module, nullptr) << xjsim::ModuleLoadErrorText();
  // The cast goes through a plain function-pointer type to turn GetProcAddress's result into the
  // export's signature.
  const auto commands = reinterpret_cast<ExportFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "GetDeviceParamString")));
  const auto document = reinterpret_cast<ExportFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(module, "GetDeviceXMLParamString")));
  ASSERT_NE(commands, nullptr);
  ASSERT_NE(document, nullptr);
  // The module exports the two calls but no COM class factory.
  EXPECT_EQ(GetProcAddress(module, "DllGetClassObject"), nullptr);
  // Mask 0 and comments 1 are passed through the function pointer, so the result must match the
  // direct call's commented answer.
  EXPECT_EQ(Fetch(commands, kPrinterW, 0, 1).text, kQuietCommented);
  const std::string xml = Fetch(document, kPrinterW, 0, 1).text;
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"  ?>\n<Root>\n", 0), 0u);
  EXPECT_EQ(xml.substr(xml.size() - 8), "</Root>\n");
  FreeLibrary(module);
}

}  // namespace
