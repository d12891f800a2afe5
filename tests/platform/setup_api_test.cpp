// Setup API: the INF files of a folder, opening with class and style checks, sections, lines and
// fields with their size probes and errors, and the INF text rules.
#include "platform/setup_api.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_setup.h"
#include "platform/sim_time.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Put into out-parameters and into the last error before a call, so that each check shows the call
// wrote the value itself and did not leave behind what was already there.
constexpr DWORD kJunk = 0xdeadbeef;

// A printer INF as a package carries it: the models section is named by the first manufacturer
// line, model names come from [Strings].
constexpr char kPrinterInf[] =
    "; label printer package\r\n"
    "[Version]\r\n"
    "Signature = \"$Windows NT$\"\r\n"
    "Class = Printer\r\n"
    "DriverVer = 11/12/2019,2.6.0.0\r\n"
    "\r\n"
    "[Manufacturer]\r\n"
    "%Maker% = Maker,NTx86.6.0\r\n"
    "\r\n"
    "[Maker.NTx86.6.0]\r\n"
    "%ModelA% = ModelA_Install, XJ_Label_100\r\n"
    "%ModelB% = ModelB_Install, XJ_Label_200\r\n"
    "\r\n"
    "[Strings]\r\n"
    "Maker = \"XJ Labels\"\r\n"
    "ModelA = \"XJ Label 100\"\r\n"
    "ModelB = \"XJ Label 200\"\r\n";

// A newer-style file of class Net with bare line feeds; asking for class Printer must make its
// open fail with a class mismatch.
constexpr char kNetworkInf[] =
    "[Version]\nSignature = \"$Chicago$\"\nClass = Net\n[Manufacturer]\nNet = Net\n";

// No signature: a file of the older style.
constexpr char kOldInf[] = "[Version]\nClass = Printer\n[Manufacturer]\nOld = Old\n";

// Manufacturer names a models section that the file does not have.
constexpr char kNoModelsInf[] =
    "[Version]\nSignature = $Windows NT$\nClass = Printer\n[Manufacturer]\nMaker = Gone,NTx86.6.0\n";

// An ASSERT inside a void helper ends only this helper, so the calling test goes on after a failed
// write.
void WriteWhole(const std::u16string& path, std::string_view content) {
  ASSERT_TRUE(xjtest::WritePlatformFile(path, content)) << xjtest::Narrow(path);
}

// Each test starts on a fresh simulated system with an empty C:\pkg; every handle pushed onto
// open_ is closed in TearDown.
class SetupApiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is made after the fresh system is in place, so that it belongs to this test's
    // system.
    xjtest::UseFreshSystem();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\pkg", nullptr));
  }
  void TearDown() override {
    // A handle that a test closes itself must not be pushed onto open_, or it would be closed a
    // second time here.
    for (HINF inf : open_) SetupCloseInfFile(inf);
  }

  // Writes content as C:\pkg\<name>.
  void Write(const std::u16string& name, std::string_view content) {
    WriteWhole(u"C:\\pkg\\" + name, content);
  }

  // Writes content as C:\pkg\<name> and opens it without a class as a file of the newer style.
  HINF WriteAndOpen(const std::u16string& name, std::string_view content,
                    const char16_t* infClass = nullptr) {
    Write(name, content);
    UINT errorLine = kJunk;
    HINF inf =
        SetupOpenInfFileW((u"C:\\pkg\\" + name).c_str(), infClass, INF_STYLE_WIN4, &errorLine);
    // EXPECT rather than ASSERT, because a helper that returns a value cannot ASSERT; callers
    // assert on the handle themselves.
    EXPECT_NE(inf, INVALID_HANDLE_VALUE) << "error " << std::hex << GetLastError();
    // Only real handles are recorded, so TearDown never closes INVALID_HANDLE_VALUE.
    if (inf != INVALID_HANDLE_VALUE) open_.push_back(inf);
    return inf;
  }

  std::vector<HINF> open_;
};

// A field of a line read with a buffer that fits; "<failed>" when the read fails.
std::u16string Field(const INFCONTEXT& context, DWORD index) {
  // 256 WCHARs, so a field of 256 characters or more reads as "<failed>"; the reported size is not
  // used.
  WCHAR buffer[256];
  DWORD size = 0;
  if (!SetupGetStringFieldW(&context, index, buffer, 256, &size)) return u"<failed>";
  return buffer;
}

// The line as "key=field|field|...", the key and every field read until the read fails.
std::u16string LineAsText(const INFCONTEXT& context) {
  // Field 0 is the key; a line without a key gives an empty key, so its text starts with "=", as
  // in the NoKey case "=b|c".
  std::u16string text = Field(context, 0) + u"=";
  // Reads at most 19 fields and stops at the first index that the read refuses. For "a = b, c",
  // fields 1 and 2 are read, the read of field 3 fails, and the text is "a=b|c".
  for (DWORD i = 1; i < 20; ++i) {
    WCHAR buffer[256];
    if (!SetupGetStringFieldW(&context, i, buffer, 256, nullptr)) break;
    // Bars go only before the second and later fields, so an empty field shows as nothing between
    // bars: "a = ,b," gives "a=|b|".
    text += (i > 1 ? u"|" : u"") + std::u16string(buffer);
  }
  return text;
}

// The lines of a section, each as LineAsText shows it.
std::vector<std::u16string> SectionLines(HINF inf, const char16_t* section) {
  std::vector<std::u16string> lines;
  INFCONTEXT context{};
  // An empty list stands for a section that is missing and also for one without lines.
  if (!SetupFindFirstLineW(inf, section, nullptr, &context)) return lines;
  // The first line is already found; SetupFindNextLine moves the context in place and fails after
  // the last line, which ends the loop.
  do lines.push_back(LineAsText(context));
  while (SetupFindNextLine(&context, &context));
  return lines;
}

// ---------------------------------------------------------------------------
// The scan of a package folder

TEST_F(SetupApiTest, ListsTheFilesOfTheNewerStyleByName) {
  // A .txt file with INF content and a file without a signature must both be left out of the
  // newer-style list.
  Write(u"printer.inf", kPrinterInf);
  Write(u"Network.INF", kNetworkInf);
  Write(u"old.inf", kOldInf);
  Write(u"readme.txt", kPrinterInf);
  // The list: each name with its null, then one more null.
  const std::u16string expected(u"Network.INF\0printer.inf\0\0", 25);

  DWORD size = kJunk;
  // A null buffer of length 0 is a size probe that succeeds. Here it reports 25: "Network.INF"
  // (11) + null, "printer.inf" (11) + null, and the closing null.
  ASSERT_TRUE(SetupGetInfFileListW(u"C:\\pkg", INF_STYLE_WIN4, nullptr, 0, &size));
  EXPECT_EQ(size, expected.size());

  // The buffer is filled with '#' so that any write past the reported size would show.
  std::vector<WCHAR> buffer(64, u'#');
  SetLastError(kJunk);
  // One character short (24): the call fails with ERROR_INSUFFICIENT_BUFFER and still reports the
  // 25 it needs.
  EXPECT_FALSE(SetupGetInfFileListW(u"C:\\pkg", INF_STYLE_WIN4, buffer.data(),
                                    static_cast<DWORD>(expected.size() - 1), &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, expected.size());

  size = kJunk;
  // The exact size of 25 succeeds, and buffer[25] keeps its '#'. Names keep the case they have on
  // disk ("Network.INF").
  ASSERT_TRUE(SetupGetInfFileListW(u"C:\\pkg", INF_STYLE_WIN4, buffer.data(),
                                   static_cast<DWORD>(expected.size()), &size));
  EXPECT_EQ(size, expected.size());
  EXPECT_EQ(std::u16string(buffer.data(), expected.size()), expected);
  EXPECT_EQ(buffer[expected.size()], u'#');

  // The older style lists only the unsigned old.inf: 7 characters + its null + the list's null =
  // 9.
  ASSERT_TRUE(SetupGetInfFileListW(u"C:\\pkg", INF_STYLE_OLDNT, nullptr, 0, &size));
  EXPECT_EQ(size, std::u16string_view(u"old.inf\0\0", 9).size());
}

TEST_F(SetupApiTest, EmptyAndMissingFolders) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\pkg\\empty", nullptr));
  Write(u"empty\\notes.txt", "text");
  DWORD size = kJunk;
  // A folder without any .inf file still succeeds with size 1, which is just the list's closing
  // null.
  ASSERT_TRUE(SetupGetInfFileListW(u"C:\\pkg\\empty", INF_STYLE_WIN4, nullptr, 0, &size));
  EXPECT_EQ(size, 1u);

  // A missing folder and a folder under a missing parent both fail with ERROR_PATH_NOT_FOUND.
  for (const char16_t* missing : {u"C:\\pkg\\none", u"C:\\none\\deeper"}) {
    SetLastError(kJunk);
    EXPECT_FALSE(SetupGetInfFileListW(missing, INF_STYLE_WIN4, nullptr, 0, &size))
        << xjtest::Narrow(missing);
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND) << xjtest::Narrow(missing);
  }
}

TEST_F(SetupApiTest, ReadsVersionManufacturerAndModels) {
  Write(u"printer.inf", kPrinterInf);
  UINT errorLine = kJunk;
  // The class is given in lower case against "Class = Printer", so the class check ignores case.
  HINF inf = SetupOpenInfFileW(u"C:\\pkg\\printer.inf", u"printer", INF_STYLE_WIN4, &errorLine);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE) << std::hex << GetLastError();
  open_.push_back(inf);

  INFCONTEXT context{};
  ASSERT_TRUE(SetupFindFirstLineW(inf, u"Version", u"DriverVer", &context));
  WCHAR text[257];
  DWORD size = 0;
  // With a context, the line text is every field after the key, joined by commas without the
  // blanks around them.
  ASSERT_TRUE(SetupGetLineTextW(&context, nullptr, nullptr, nullptr, text, 257, &size));
  EXPECT_EQ(std::u16string(text), u"11/12/2019,2.6.0.0");

  // A null context with a handle, a section and a null key reads the first line of that section;
  // the text leaves out its key, %Maker%.
  ASSERT_TRUE(SetupGetLineTextW(nullptr, inf, u"Manufacturer", nullptr, text, 257, &size));
  EXPECT_EQ(std::u16string(text), u"Maker,NTx86.6.0");
  ASSERT_TRUE(SetupFindFirstLineW(inf, u"Manufacturer", nullptr, &context));
  // The key is expanded from [Strings], with the quotes of the string value removed.
  EXPECT_EQ(Field(context, 0), u"XJ Labels");

  EXPECT_EQ(SetupGetLineCountW(inf, u"Maker.NTx86.6.0"), 2);
  // A lower-case section name finds [Maker.NTx86.6.0], so section names match regardless of case.
  ASSERT_TRUE(SetupFindFirstLineW(inf, u"maker.ntx86.6.0", nullptr, &context));
  EXPECT_EQ(Field(context, 0), u"XJ Label 100");
  ASSERT_TRUE(SetupFindNextLine(&context, &context));
  EXPECT_EQ(Field(context, 0), u"XJ Label 200");
  SetLastError(kJunk);
  EXPECT_FALSE(SetupFindNextLine(&context, &context));
  EXPECT_EQ(GetLastError(), ERROR_LINE_NOT_FOUND);
  EXPECT_EQ(Field(context, 0), u"XJ Label 200");  // the context stays on the last line
}

TEST_F(SetupApiTest, MissingSectionsAndLines) {
  HINF inf = WriteAndOpen(u"nomodels.inf", kNoModelsInf, u"Printer");
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  INFCONTEXT context{};
  SetLastError(kJunk);
  // A missing section gives -1 lines and ERROR_SECTION_NOT_FOUND.
  EXPECT_EQ(SetupGetLineCountW(inf, u"Gone.NTx86.6.0"), -1);
  EXPECT_EQ(GetLastError(), ERROR_SECTION_NOT_FOUND);

  struct Lookup {
    const char16_t* section;
    const char16_t* key;
  };
  // A missing section, a missing key in a section that is there, and an absent [Strings] all
  // answer ERROR_LINE_NOT_FOUND, both in the search and in the line-text read.
  for (const Lookup& lookup : {Lookup{u"Gone.NTx86.6.0", nullptr}, Lookup{u"Version", u"DriverVer"},
                               Lookup{u"Strings", nullptr}}) {
    SetLastError(kJunk);
    EXPECT_FALSE(SetupFindFirstLineW(inf, lookup.section, lookup.key, &context))
        << xjtest::Narrow(lookup.section);
    EXPECT_EQ(GetLastError(), ERROR_LINE_NOT_FOUND) << xjtest::Narrow(lookup.section);
    WCHAR text[16];
    SetLastError(kJunk);
    EXPECT_FALSE(SetupGetLineTextW(nullptr, inf, lookup.section, lookup.key, text, 16, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_LINE_NOT_FOUND) << xjtest::Narrow(lookup.section);
  }
}

// ---------------------------------------------------------------------------
// Opening

struct OpenCase {
  const char* name;
  const char* content;  // null: no file
  const char16_t* infClass;
  DWORD style;
  DWORD error;
  // The line the open must report; 0 is expected for class and style refusals.
  UINT errorLine;
};

class SetupOpenTest : public SetupApiTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SetupOpenTest, FailsWithErrorAndLine) {
  const OpenCase& c = GetParam();
  // A null content leaves the file unwritten, so the open meets a missing file.
  if (c.content) Write(u"case.inf", c.content);
  UINT errorLine = kJunk;
  SetLastError(kJunk);
  HINF inf = SetupOpenInfFileW(u"C:\\pkg\\case.inf", c.infClass, c.style, &errorLine);
  EXPECT_EQ(inf, INVALID_HANDLE_VALUE);
  // An open that wrongly succeeds is still recorded, so TearDown closes it.
  if (inf != INVALID_HANDLE_VALUE) open_.push_back(inf);
  EXPECT_EQ(GetLastError(), c.error) << std::hex << GetLastError();
  EXPECT_EQ(errorLine, c.errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetupOpenTest,
    ::testing::Values(
        OpenCase{"MissingFile", nullptr, u"Printer", INF_STYLE_WIN4, ERROR_FILE_NOT_FOUND, 0},
        OpenCase{"OtherClass", kNetworkInf, u"Printer", INF_STYLE_WIN4, ERROR_CLASS_MISMATCH, 0},
        OpenCase{"NoClass", "[Version]\nSignature=$Chicago$\n", u"Printer", INF_STYLE_WIN4,
                 ERROR_CLASS_MISMATCH, 0},
        OpenCase{"OlderStyle", kOldInf, u"Printer", INF_STYLE_WIN4, ERROR_WRONG_INF_STYLE, 0},
        OpenCase{"NewerStyleAsOlder", kPrinterInf, nullptr, INF_STYLE_OLDNT, ERROR_WRONG_INF_STYLE,
                 0},
        OpenCase{"LineBeforeSection", "; note\n\nstray = 1\n[Version]\n", nullptr, INF_STYLE_WIN4,
                 ERROR_EXPECTED_SECTION_NAME, 3},
        OpenCase{"SectionNotClosed", "[Version]\nSignature=$Chicago$\n[Strings\n", nullptr,
                 INF_STYLE_WIN4, ERROR_BAD_SECTION_NAME_LINE, 3},
        OpenCase{"QuoteLeftOpen", "[Version]\nSignature=$Chicago$\nName = \"open\n", nullptr,
                 INF_STYLE_WIN4, ERROR_GENERAL_SYNTAX, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupApiTest, ClosedHandleIsRefused) {
  Write(u"printer.inf", kPrinterInf);
  HINF inf = SetupOpenInfFileW(u"C:\\pkg\\printer.inf", u"Printer", INF_STYLE_WIN4, nullptr);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  // Closed on purpose and never pushed onto open_, so TearDown does not close it again.
  SetupCloseInfFile(inf);
  INFCONTEXT context{};
  SetLastError(kJunk);
  EXPECT_FALSE(SetupFindFirstLineW(inf, u"Version", nullptr, &context));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(SetupGetLineCountW(inf, u"Version"), -1);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
}

// ---------------------------------------------------------------------------
// Fields and their size probes

TEST_F(SetupApiTest, FieldSizeProbes) {
  HINF inf = WriteAndOpen(u"printer.inf", kPrinterInf);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  INFCONTEXT context{};
  ASSERT_TRUE(SetupFindFirstLineW(inf, u"Maker.NTx86.6.0", nullptr, &context));
  const std::u16string model = u"XJ Label 100";
  // "XJ Label 100" has 12 characters, so 13 are needed with the null.
  const DWORD needed = static_cast<DWORD>(model.size() + 1);

  DWORD size = kJunk;
  // A null buffer of length 0 probes: the call succeeds and reports 13.
  ASSERT_TRUE(SetupGetStringFieldW(&context, 0, nullptr, 0, &size));
  EXPECT_EQ(size, needed);

  std::vector<WCHAR> buffer(32, u'#');
  size = kJunk;
  SetLastError(kJunk);
  // 12 characters fail with ERROR_INSUFFICIENT_BUFFER and still report 13; a length of 13 then
  // succeeds and leaves buffer[13] untouched.
  EXPECT_FALSE(SetupGetStringFieldW(&context, 0, buffer.data(), needed - 1, &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(size, needed);

  ASSERT_TRUE(SetupGetStringFieldW(&context, 0, buffer.data(), needed, &size));
  EXPECT_EQ(std::u16string(buffer.data()), model);
  EXPECT_EQ(buffer[needed], u'#');

  SetLastError(kJunk);
  // The line has only fields 0 to 2, so index 3 is refused with ERROR_INVALID_PARAMETER.
  EXPECT_FALSE(SetupGetStringFieldW(&context, 3, buffer.data(), 32, &size));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // The blank after the comma is dropped: 27 characters, so 28 with the null, and a buffer of 27
  // fails.
  const std::u16string lineText = u"ModelA_Install,XJ_Label_100";
  ASSERT_TRUE(SetupGetLineTextW(&context, nullptr, nullptr, nullptr, nullptr, 0, &size));
  EXPECT_EQ(size, lineText.size() + 1);
  SetLastError(kJunk);
  EXPECT_FALSE(SetupGetLineTextW(&context, nullptr, nullptr, nullptr, buffer.data(),
                                 static_cast<DWORD>(lineText.size()), &size));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

// ---------------------------------------------------------------------------
// The INF text rules

struct TextCase {
  const char* name;
  // Written after a signed [Version] as a section [S], followed by a [Strings] section that
  // defines Maker and Short.
  const char* body;  // the lines of section [S], after a [Version] of the newer style
  std::vector<std::u16string> lines;  // "key=field|field"
};

class InfTextTest : public SetupApiTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(InfTextTest, ReadsLines) {
  const TextCase& c = GetParam();
  const std::string content = std::string("[Version]\r\nSignature=$Windows NT$\r\n[S]\r\n") +
                              c.body + "\r\n[Strings]\r\nMaker = \"XJ Labels\"\r\nShort=abc\r\n";
  HINF inf = WriteAndOpen(u"case.inf", content);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  // Asked for as "s" while written as [S], so every case also checks that section lookup ignores
  // case.
  EXPECT_EQ(SectionLines(inf, u"s"), c.lines);
}

// Each case is a rule: a backslash at the end of a line joins the next line even before a comment,
// but not inside quotes; naming [s] again adds to [S] and leaves out [Other]; a lone CR or a lone
// LF ends a line; %% gives %; a string name that is not known stays as written.
INSTANTIATE_TEST_SUITE_P(
    Cases, InfTextTest,
    ::testing::Values(
        TextCase{"KeyAndFields", "a = b, c", {u"a=b|c"}}, TextCase{"NoKey", "b, c", {u"=b|c"}},
        TextCase{"KeyWithoutValue", "a =", {u"a="}},
        TextCase{"EmptyFieldsKept", "a = ,b,", {u"a=|b|"}},
        TextCase{"BlanksAroundFieldsDropped", "a\t=  b c  ,\td ", {u"a=b c|d"}},
        TextCase{"CommentAfterLine", "a = b ; c, d", {u"a=b"}},
        TextCase{"CommentLinesAndBlankLines", "; a = b\r\n\r\n  ; c\r\nx = y", {u"x=y"}},
        TextCase{"QuotedTextKept", "a = \"  b, c ; d = e \"", {u"a=  b, c ; d = e "}},
        TextCase{"DoubledQuoteIsOne", "a = \"say \"\"hi\"\"\"", {u"a=say \"hi\""}},
        TextCase{"QuotedAndPlainJoin", "a = x\"y z\"w", {u"a=xy zw"}},
        TextCase{
            "StringInKeyAndFields", "%Maker% = %Maker%,x%Short%y", {u"XJ Labels=XJ Labels|xabcy"}},
        TextCase{"StringNameRegardlessOfCase", "a = %maker%", {u"a=XJ Labels"}},
        TextCase{"PercentPairIsPercent", "a = 100%%", {u"a=100%"}},
        TextCase{"UnknownStringStays", "a = %Nobody%", {u"a=%Nobody%"}},
        TextCase{"Continuation", "a = b, \\\r\n   c\r\nd = e", {u"a=b|c", u"d=e"}},
        TextCase{"ContinuationAfterComment", "a = b, \\ ; more\r\n c", {u"a=b|c"}},
        TextCase{"QuotedBackslashDoesNotContinue", "a = \"b\\\"\r\nc = d", {u"a=b\\", u"c=d"}},
        TextCase{"SectionNamedAgainContinues",
                 "a = 1\r\n[Other]\r\nb = 2\r\n[s]\r\nc = 3",
                 {u"a=1", u"c=3"}},
        TextCase{
            "LoneCarriageReturnsAndLineFeeds", "a = 1\rb = 2\nc = 3", {u"a=1", u"b=2", u"c=3"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupApiTest, ReadsUtf16WithByteOrderMark) {
  const std::u16string text =
      u"[Version]\r\nSignature=$Windows NT$\r\n[S]\r\nName = M\u00fcller\r\n";
  // UTF-16LE: the FF FE mark, then each code unit with its low byte first, so U+00FC becomes the
  // bytes FC 00.
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  HINF inf = WriteAndOpen(u"wide.inf", bytes);
  ASSERT_NE(inf, INVALID_HANDLE_VALUE);
  // The non-ASCII character survives, and the blanks around "=" are dropped as in single-byte
  // files.
  EXPECT_EQ(SectionLines(inf, u"S"), std::vector<std::u16string>{u"Name=M\u00fcller"});
}

// ---------------------------------------------------------------------------
// What lies in a package folder in place of an INF file

class NoInfFileTest : public SetupApiTest,
                      public ::testing::WithParamInterface<xjtest::ReadRefusalCase> {};

// A pipe, a device, a file too large and one that cannot be read are left out of the list and
// refused by the open, at once, with the error of their kind; the package's other INF files are
// listed as before.
TEST_P(NoInfFileTest, IsLeftOutAndNotOpened) {
  const xjtest::ReadRefusalCase& c = GetParam();
  Write(u"printer.inf", kPrinterInf);
  // Made directly at the simulator's host path, so the open of C:\pkg\damaged.inf meets this file.
  ASSERT_TRUE(c.file.make(xjsim::SystemDir() + "/drive_c/pkg/damaged.inf"));
  // Runs inside a 20-second limit, so a read that blocks shows up as a failed test instead of a
  // hang; every result goes into one string for a single comparison.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [] {
    DWORD size = 0;
    const BOOL listed = SetupGetInfFileListW(u"C:\\pkg", INF_STYLE_WIN4, nullptr, 0, &size);
    UINT errorLine = kJunk;
    SetLastError(kJunk);
    const HINF inf =
        SetupOpenInfFileW(u"C:\\pkg\\damaged.inf", nullptr, INF_STYLE_WIN4, &errorLine);
    return "listed " + std::to_string(listed) + " size " + std::to_string(size) + ", opened " +
           std::to_string(inf != INVALID_HANDLE_VALUE) + " error " +
           std::to_string(GetLastError()) + " line " + std::to_string(errorLine);
  });
  ASSERT_TRUE(answer.has_value()) << "the reading did not end";
  // "printer.inf", its null and the list's null.
  EXPECT_EQ(*answer, "listed 1 size 13, opened 0 error " + std::to_string(c.error) + " line 0");
}

// The refusal cases are built from the largest size the simulator reads.
INSTANTIATE_TEST_SUITE_P(Files, NoInfFileTest,
                         ::testing::ValuesIn(xjtest::ReadRefusals(xjsim::kMaxInfFileBytes)),
                         xjtest::ReadRefusalName);

// An INF file of exactly the largest size is read whole.
TEST_F(SetupApiTest, TheLargestInfFileIsRead) {
  std::string content = kPrinterInf;
  // Filler sized so that the total is exact: the printer text + "; " (2) + the x's (largest − text
  // − 5) + CRLF (2) + "[" (1) = largest.
  content += "; " + std::string(xjsim::kMaxInfFileBytes - content.size() - 5, 'x') + "\r\n";
  content += "[";  // a section name left open on the last byte: read, and found damaged
  ASSERT_EQ(content.size(), xjsim::kMaxInfFileBytes);
  Write(u"largest.inf", content);
  UINT errorLine = kJunk;
  SetLastError(kJunk);
  EXPECT_EQ(SetupOpenInfFileW(u"C:\\pkg\\largest.inf", nullptr, INF_STYLE_WIN4, &errorLine),
            INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), ERROR_BAD_SECTION_NAME_LINE);
  EXPECT_EQ(errorLine, 19u);
}

}  // namespace

// ----------------------------------------------------------------------------------------------
// Pending device installations

namespace {

TEST(DeviceInstallTest, WaitsOutTheTimeOnTheFixedClockWhileOneIsPending) {
  SYSTEMTIME start{};  // 2026-03-04 05:06:07
  start.wYear = 2026;
  start.wMonth = 3;
  start.wDay = 4;
  start.wHour = 5;
  start.wMinute = 6;
  start.wSecond = 7;
  // With the clock pinned, waits move the tick count instead of real time.
  ASSERT_TRUE(xjsim::PinClock(&start));
  const ULONGLONG before = GetTickCount64();
  // With nothing pending, the wait ends at once and the tick count does not move.
  EXPECT_EQ(CMP_WaitNoPendingInstallEvents(120000), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64(), before);

  xjsim::SetDeviceInstallPending(true);
  // While an install is pending, the full 120000 ms pass on the pinned clock; that is 2 minutes,
  // so the local time goes from minute 6 to minute 8 and keeps second 7.
  EXPECT_EQ(CMP_WaitNoPendingInstallEvents(120000), WAIT_TIMEOUT);
  EXPECT_EQ(GetTickCount64(), before + 120000);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  EXPECT_EQ(now.wMinute, 8);
  EXPECT_EQ(now.wSecond, 7);

  xjsim::SetDeviceInstallPending(false);
  EXPECT_EQ(CMP_WaitNoPendingInstallEvents(120000), WAIT_OBJECT_0);
  EXPECT_EQ(GetTickCount64(), before + 120000);
  // Releases the pinned clock.
  xjsim::PinClock(nullptr);
}

}  // namespace
