// xjdialog, run as a program on the dialog fixtures: the dump of a template, a script acting on
// it, and the errors of bad arguments, scripts and templates.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

using Result = xjtest::ProgramResult;

// Each test gets a fresh temporary directory, which is both xjdialog's working directory and where
// script files are written.
class XjdialogTest : public ::testing::Test {
 protected:
  void SetUp() override { work_ = xjtest::MakeTempDir("xjdialog"); }

  // This runs the built xjdialog with these arguments in work_ and returns its exit code, standard
  // output and standard error.
  Result Run(std::vector<std::string> words) {
    return xjtest::RunProgram(XJDIALOG_PATH, words, work_);
  }

  // The script is always written to the same script.json, so a second call overwrites the first
  // one's file.
  std::string Script(const std::string& json) {
    const std::string path = work_ + "/script.json";
    std::ofstream(path) << json;
    return path;
  }

  std::string work_;
};

TEST_F(XjdialogTest, PrintsTheDumpOfATemplate) {
  // The window's size adds the frame on both sides and the caption: 240 + 2 × 3 = 246 across and
  // 98 + 23 + 2 × 3 = 127 down. The Edit ends at 15 + 210 = 225 and 16 + 20 = 36.
  const Result result = Run({XJ_TEST_DIALOGS, "110"});
  ASSERT_EQ(result.code, 0) << result.err;
  // The modal fixture: 160 x 60 dialog units at 96 dpi are 240 x 98 pixels, with a frame of 3
  // and a caption of 23 pixels; EDITTEXT 10, 10, 140, 12 is 15, 16 and 210 x 20 pixels.
  EXPECT_EQ(result.out,
            "dialog 110 \"Modal\" visible enabled rect=0,0,246,127\n"
            "  111 Edit \"\" visible enabled rect=15,16,225,36 sel=0-0 focus\n"
            "  1 Button defpush \"OK\" visible enabled rect=60,65,135,88\n"
            "  2 Button push \"Cancel\" visible enabled rect=150,65,225,88\n"
            "messages:\n"
            "  110 WM_INITDIALOG\n"
            "  110 WM_COMMAND 111 EN_SETFOCUS\n"
            "events:\n");
  EXPECT_EQ(result.err, "");
}

TEST_F(XjdialogTest, RunsAScriptBeforeTheDump) {
  // The object form carries its own dpi. The script types "42" into control 111, clicks OK
  // (control 1), and then checks the edit's text.
  const Result result = Run({XJ_TEST_DIALOGS, "110", "--script",
                             Script(R"({"dpi": 144, "steps": [{"type": 111, "text": "42"},
                                        {"click": 1}, {"expect": {"id": 111, "text": "42"}}]})")});
  // At 144 dpi, 10 × 2.25 = 22.5 rounds to 23 and 10 × 2.5 = 25. The edit ends at 23 + 140 × 2.25
  // = 338 and 25 + 12 × 2.5 = 55, and the caret sits after two characters.
  ASSERT_EQ(result.code, 0) << result.err;
  // At 144 dpi a dialog unit is 2.25 pixels across and 2.5 down.
  EXPECT_NE(result.out.find("  111 Edit \"42\" visible enabled rect=23,25,338,55 sel=2-2\n"),
            std::string::npos)
      << result.out;
  // The run of messages must appear consecutively somewhere in the dump. The edit losing focus
  // comes before the button's click.
  EXPECT_NE(result.out.find("  110 WM_COMMAND 111 EN_CHANGE\n  110 WM_COMMAND 111 EN_UPDATE\n"
                            "  110 WM_COMMAND 111 EN_CHANGE\n  110 WM_COMMAND 111 EN_KILLFOCUS\n"
                            "  110 WM_COMMAND 1 BN_CLICKED\n"),
            std::string::npos)
      << result.out;
}

TEST_F(XjdialogTest, WritesThePictureOfTheDialog) {
  const std::string png = work_ + "/modal.png";
  const Result result = Run({XJ_TEST_DIALOGS, "110", "--png", png});
  ASSERT_EQ(result.code, 0) << result.err;
  std::ifstream in(png, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With fewer than 24 bytes, the IHDR slice would be short, so the test stops here instead.
  ASSERT_GE(bytes.size(), 24u);
  // IHDR after the 8-byte signature and the chunk length: 246 x 127 pixels, as the dump's rect.
  EXPECT_EQ(xjtest::HexDump(bytes.substr(12, 12)),
            xjtest::HexDump(std::string("IHDR\0\0\0\xf6\0\0\0\x7f", 12)));
}

// A script file that is a pipe ends xjdialog at once: opening it would wait for a writer.
TEST_F(XjdialogTest, RefusesAPipeAsItsScriptAtOnce) {
  const std::string script = work_ + "/script.json";
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, script));
  const Result result =
      xjtest::RunProgram(XJDIALOG_PATH, {XJ_TEST_DIALOGS, "110", "--script", script}, work_, {},
                         xjtest::TimeAllowed(30));
  // Exit code 2, with nothing on standard output, shows the refusal came before any dialog was
  // dumped.
  EXPECT_EQ(result.code, 2);
  EXPECT_EQ(result.err,
            "xjdialog: " + script + ": cannot be read: it is a pipe, not a regular file\n");
  EXPECT_EQ(result.out, "");
}

// A template opens by its number, by the name the resource compiler gives a number, and a child
// template (a property page) in a frame of its own, where the script acts on it.
struct OpenCase {
  // This name becomes the test's suffix and is all that PrintTo shows.
  const char* name;
  const char* templateName;
  const char* script;     // null: none
  const char* firstLine;  // of the dump
};
// GoogleTest prints a parameter with this, so failure messages name the case instead of dumping
// its fields.
void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class XjdialogOpenTest : public XjdialogTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(XjdialogOpenTest, OpensTheTemplate) {
  const OpenCase& c = GetParam();
  std::vector<std::string> words{XJ_TEST_DIALOGS, c.templateName};
  // The script option is added only for cases that have a script.
  if (c.script != nullptr) words.insert(words.end(), {"--script", Script(c.script)});
  const Result result = Run(words);
  ASSERT_EQ(result.code, 0) << result.err;
  // Only the dump's first line is compared; output without a newline is compared whole. For the
  // child template 120, the rect is its own size placed at 15, 16: 100 × 1.5 = 150 and 40 × 1.625
  // = 65 give 165 and 81.
  EXPECT_EQ(result.out.substr(0, result.out.find('\n')), c.firstLine);
}

// IDD_CHILD is 100 x 40 dialog units at 10, 10 (15, 16 pixels at 96 dpi), with an automatic check
// box (121).
INSTANTIATE_TEST_SUITE_P(
    Templates, XjdialogOpenTest,
    ::testing::Values(
        OpenCase{.name = "ByNumber",
                 .templateName = "110",
                 .script = nullptr,
                 .firstLine = "dialog 110 \"Modal\" visible enabled rect=0,0,246,127"},
        OpenCase{.name = "ByTheNumbersName",
                 .templateName = "#110",
                 .script = nullptr,
                 .firstLine = "dialog 110 \"Modal\" visible enabled rect=0,0,246,127"},
        OpenCase{.name = "ChildTemplate",
                 .templateName = "120",
                 .script = R"([{"check": 121, "state": true}, {"expect": {"id": 121,
                     "checked": true}}])",
                 .firstLine = "dialog 120 \"\" visible enabled rect=15,16,165,81"}),
    [](const auto& info) { return std::string(info.param.name); });

// --help lists the options on standard output, as xjprint --help and xjsystem help do.
TEST_F(XjdialogTest, HelpListsTheOptions) {
  const Result result = Run({"--help"});
  EXPECT_EQ(result.code, 0);
  EXPECT_EQ(result.err, "");
  // rfind at position 0 returning 0 means the output starts with the usage line.
  EXPECT_EQ(result.out.rfind("usage: xjdialog MODULE TEMPLATE", 0), 0u) << result.out;
  // Each option must begin its own line, indented by two spaces.
  for (const char* option :
       {"\n  MODULE ", "\n  TEMPLATE ", "\n  --script S.json ", "\n  --dpi N ", "\n  --png FILE "})
    EXPECT_NE(result.out.find(option), std::string::npos) << option << " in\n" << result.out;
}

TEST_F(XjdialogTest, PictureThatCannotBeWrittenFails) {
  const Result result = Run({XJ_TEST_DIALOGS, "110", "--png", work_ + "/missing/folder/x.png"});
  // A picture that cannot be written exits with 1, unlike the usage errors, which exit with 2.
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.err.rfind("xjdialog: cannot write ", 0), 0u) << result.err;
}

struct ErrorCase {
  const char* name;
  std::vector<std::string> words;  // after the module; "SCRIPT" stands for the script file
  // This is the text written to script.json when the words contain SCRIPT; other cases ignore it.
  const char* script;
  int code;
  const char* err;  // the start of the error output
};
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class XjdialogErrorTest : public XjdialogTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(XjdialogErrorTest, ExitsWithAClearMessage) {
  const ErrorCase& c = GetParam();
  std::vector<std::string> words = {XJ_TEST_DIALOGS};
  // Each SCRIPT word becomes the path of a freshly written script file.
  for (const std::string& word : c.words)
    words.push_back(word == "SCRIPT" ? Script(c.script) : word);
  const Result result = Run(words);
  EXPECT_EQ(result.code, c.code);
  // Only the start of standard error is compared, so the messages may carry more text.
  EXPECT_EQ(result.err.rfind(c.err, 0), 0u) << result.err;
}

// Argument and script-syntax errors exit with 2, and most of them append the usage line. A
// template the module lacks, or a step on a missing control, exits with 1. UnknownStepKey checks
// only the program prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, XjdialogErrorTest,
    ::testing::Values(
        ErrorCase{.name = "NoTemplate",
                  .words = {},
                  .script = "",
                  .code = 2,
                  .err = "xjdialog: no TEMPLATE given\nusage: xjdialog"},
        ErrorCase{.name = "UnknownOption",
                  .words = {"110", "--pgn", "dialog.png"},
                  .script = "",
                  .code = 2,
                  .err = "xjdialog: unknown option --pgn\nusage: xjdialog"},
        ErrorCase{.name = "OptionWithoutValue",
                  .words = {"110", "--png"},
                  .script = "",
                  .code = 2,
                  .err = "xjdialog: --png needs a value\nusage: xjdialog"},
        ErrorCase{.name = "DpiNotANumber",
                  .words = {"110", "--dpi", "high"},
                  .script = "",
                  .code = 2,
                  .err = "xjdialog: --dpi high: not a number of dots per inch\nusage: xjdialog"},
        ErrorCase{
            .name = "EmptyTemplate",
            .words = {""},
            .script = "",
            .code = 2,
            .err = "xjdialog: an empty argument names no module or template\nusage: xjdialog"},
        ErrorCase{.name = "OneWordTooMany",
                  .words = {"110", "111"},
                  .script = "",
                  .code = 2,
                  .err = "xjdialog: one template at a time: 111 is one too many\nusage: xjdialog"},
        ErrorCase{.name = "MissingTemplate",
                  .words = {"199"},
                  .script = "",
                  .code = 1,
                  .err = "xjdialog: " XJ_TEST_DIALOGS " has no dialog template 199 "
                         "(ERROR_RESOURCE_NAME_NOT_FOUND)"},
        ErrorCase{.name = "MissingName",
                  .words = {"IDD_LAYOUT"},
                  .script = "",
                  .code = 1,
                  .err = "xjdialog: " XJ_TEST_DIALOGS " has no dialog template IDD_LAYOUT "
                         "(ERROR_RESOURCE_NAME_NOT_FOUND)\n"},
        ErrorCase{.name = "NumberNoResourceHas",
                  .words = {"70000"},
                  .script = "",
                  .code = 1,
                  .err = "xjdialog: " XJ_TEST_DIALOGS " has no dialog template 70000 "
                         "(ERROR_RESOURCE_NAME_NOT_FOUND)\n"},
        ErrorCase{.name = "UnknownStepKey",
                  .words = {"110", "--script", "SCRIPT"},
                  .script = R"({"steps": [{"clik": 1}]})",
                  .code = 2,
                  .err = "xjdialog: "},
        ErrorCase{.name = "StepOnAMissingControl",
                  .words = {"110", "--script", "SCRIPT"},
                  .script = R"([{"click": 999}])",
                  .code = 1,
                  .err = "xjdialog: step 1: dialog 110 has no control 999\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(XjdialogTest, NamesTheBadStepOfAScriptFile) {
  // Step 1 is valid and step 2 has the misspelled key, so the message must name step 2, counting
  // from 1.
  const std::string script = Script(R"({"steps": [{"click": 1}, {"clik": 1}]})");
  const Result result = Run({XJ_TEST_DIALOGS, "110", "--script", script});
  EXPECT_EQ(result.code, 2);
  // Unlike the parameterized case, the whole message is checked, including the script's path and
  // the quoted key.
  EXPECT_EQ(result.err, "xjdialog: " + script + ": step 2: unknown key \"clik\"\n");
}

}  // namespace
