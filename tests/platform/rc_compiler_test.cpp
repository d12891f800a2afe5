// The resource compiler: what scripts mean (checked through the resource calls on resource-only
// modules) and its errors, each naming the file and line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

// Compiles a script into a resource-only module and loads it; null when it does not compile.
HMODULE LoadScript(std::string_view script) {
  static int count = 0;
  const std::string path = xjtest::MakeTempDir("rc") + "/script" + std::to_string(++count) + ".dll";
  const std::string error = xjsim::WriteResourceOnlyModule(path, script);
  // EXPECT rather than ASSERT, because ASSERT only works in functions that return void. A compile
  // error is recorded with its text, and the null return lets the caller's ASSERT_NE stop the
  // test.
  EXPECT_EQ(error, "");
  // Only a script that compiled is loaded. The caller owns the returned module and frees it with
  // FreeLibrary.
  return error.empty() ? LoadLibraryW(xjtest::HostFileAsPlatformPath(path).c_str()) : nullptr;
}

// The string of that id in the module, looked up without naming a language. It is empty when the
// string is missing or has no characters.
std::u16string String(HMODULE module, UINT id) {
  LPCWSTR text = nullptr;
  // With a buffer size of 0, LoadStringW stores into the buffer argument a read-only pointer to
  // the text inside the resource and returns its length in characters. So text points into the
  // module and is good only while the module stays loaded.
  const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
  // The resource text carries no terminating null, so the copy is bounded by the returned length.
  // A result of 0 gives the empty string.
  return length > 0 ? std::u16string(text, static_cast<size_t>(length)) : std::u16string();
}

TEST(ResourceScriptTest, ExpandsDefinesAndJoinsStrings) {
  // NEXT works out by ordinary precedence as (100 + 1) * 2 + 8 / 4 - 2 = 202 + 2 - 2 = 202, the id
  // read below. #undef OTHER makes the #ifdef branch holding #error inactive, so only the #else
  // table is compiled. The narrow and the L-prefixed literal are joined into one string.
  HMODULE module = LoadScript(
      "#define BASE 100\n"
      "#define NEXT (BASE + 1) * 2 + 8 / 4 - 2\n"
      "#define OTHER 7\n"
      "#undef OTHER\n"
      "#ifdef OTHER\n"
      "#error OTHER was undefined\n"
      "#else\n"
      "STRINGTABLE BEGIN NEXT, \"zwei\" L\" Teile\" END\n"
      "#endif\n");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(String(module, 202), u"zwei Teile");
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(ResourceScriptTest, PutsTablesInTheirLanguage) {
  // The LANGUAGE line puts the first table in German; the LANGUAGE inside the second STRINGTABLE
  // makes that table French. The C++ literal is split after the second hex escape because a hex
  // escape takes every following hex digit, and the a of the rest would otherwise join it.
  HMODULE module = LoadScript(
      "LANGUAGE LANG_GERMAN, SUBLANG_GERMAN\n"
      "STRINGTABLE { 1 \"Deutsch\" }\n"
      "STRINGTABLE LANGUAGE LANG_FRENCH, SUBLANG_FRENCH { 1 \"Fran\xc3\xa7"
      "ais\" }\n");
  ASSERT_NE(module, nullptr);
  // 0x0407 and 0x040c are MAKELANGID of the German and the French pair. String 1 lies in RT_STRING
  // block 1, because ids are grouped sixteen to a block numbered id / 16 + 1.
  for (WORD language : {0x0407, 0x040c}) {
    SCOPED_TRACE(language);
    EXPECT_NE(FindResourceExW(module, RT_STRING, MAKEINTRESOURCEW(1), language), nullptr);
  }
  // Without a language the lowest one is taken.
  EXPECT_EQ(String(module, 1), u"Deutsch");
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(ResourceScriptTest, FindsHeadersBesideTheScriptAndInIncludeFolders) {
  const std::string folder = xjtest::MakeTempDir("includes");
  std::filesystem::create_directories(folder + "/inc");
  // ids.h holds a C struct besides its define, and compilation must still succeed with it in the
  // header.
  std::ofstream(folder + "/inc/ids.h")
      << "#pragma once\n#define IDS_FROM_FOLDER 3\nstruct Ignored { int x; };\n";
  // local.h includes ids.h by angle brackets although ids.h is not beside it, so it can only be
  // found through the include folder passed to CompileResourceFiles.
  std::ofstream(folder + "/local.h") << "#include <ids.h>\n#define IDS_LOCAL 4\n";
  // Each ofstream here is a temporary, closed at the end of its statement, so all three files are
  // complete before the compile reads them.
  std::ofstream(folder + "/main.rc") << "#include \"local.h\"\n#include <ids.h>\n"
                                     << "STRINGTABLE { IDS_FROM_FOLDER \"a\" IDS_LOCAL \"b\" }\n";
  const xjsim::CompiledResources compiled =
      xjsim::CompileResourceFiles({folder + "/main.rc"}, {folder + "/inc"});
  EXPECT_EQ(compiled.error, "");
  EXPECT_FALSE(compiled.data.empty());
  const std::vector<std::string> expectedSources = {folder + "/main.rc", folder + "/local.h",
                                                    folder + "/inc/ids.h"};
  EXPECT_EQ(compiled.sources, expectedSources);
}

TEST(ResourceScriptTest, NamesTheFileAndLineOfAnError) {
  // The expected error repeats this path exactly as it was passed, followed by the line number.
  const std::string path = std::string(XJ_TEST_DATA_DIR) + "/bad_script.rc";
  const xjsim::CompiledResources compiled = xjsim::CompileResourceFiles({path});
  EXPECT_EQ(compiled.error, path + ":9: unsupported resource type MENU");
  // A failed compile gives no partial data.
  EXPECT_TRUE(compiled.data.empty());
}

struct ErrorCase {
  const char* name;
  const char* script;
  const char* expected;
};
// Makes gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class ResourceScriptErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ResourceScriptErrorTest, Reports) {
  const ErrorCase& c = GetParam();
  // The second argument is the file name errors report, so every expected message below starts
  // with script.rc.
  EXPECT_EQ(xjsim::CompileResourceText(c.script, "script.rc").error, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ResourceScriptErrorTest,
    ::testing::Values(
        ErrorCase{"UnknownResourceType", "// main menu\n\n5101 MENU\nBEGIN\nEND\n",
                  "script.rc:3: unsupported resource type MENU"},
        ErrorCase{"UndefinedName", "STRINGTABLE\nBEGIN\n  IDS_MISSING \"x\"\nEND\n",
                  "script.rc:3: IDS_MISSING is not defined"},
        ErrorCase{"StringIdTwice", "STRINGTABLE { 1 \"a\"\n 1 \"b\" }\n",
                  "script.rc:2: string 1 is defined twice (first at script.rc:1)"},
        ErrorCase{"DivisionByZero", "STRINGTABLE { 1 / (2 - 2) \"a\" }",
                  "script.rc:1: division by zero"},
        ErrorCase{"StringIdTooLarge", "STRINGTABLE { 65536 \"a\" }",
                  "script.rc:1: string id does not fit 16 bits"},
        ErrorCase{"UnclosedString", "STRINGTABLE {\n 1 \"abc\n }",
                  "script.rc:2: string without its closing quote"},
        ErrorCase{"UnknownEscape", "STRINGTABLE { 1 \"a\\qb\" }",
                  "script.rc:1: unknown escape sequence \\q"},
        ErrorCase{"NotUtf8", "STRINGTABLE { 1 \"\xe4\" }", "script.rc:1: string is not UTF-8 text"},
        ErrorCase{
            "OtherCodePage", "#pragma code_page(1252)\n",
            "script.rc:1: code page 1252 is not supported; resource scripts are UTF-8 (65001)"},
        ErrorCase{"MissingEnd", "STRINGTABLE\nBEGIN\n 1 \"a\"\n",
                  "script.rc:3: number expected, found the end of the file"},
        ErrorCase{"UnclosedComment", "/* about\n\nSTRINGTABLE",
                  "script.rc:1: comment without its end"},
        ErrorCase{"MissingInclude", "\n#include \"missing.h\"\n",
                  "script.rc:2: cannot find include file missing.h"},
        ErrorCase{"IfdefWithoutEndif", "#ifdef X\n#define Y 1\n",
                  "script.rc:1: #ifdef or #ifndef without #endif"},
        ErrorCase{"ExpressionIf", "#if 1\n#endif\n",
                  "script.rc:1: #if is not supported; use #ifdef or #ifndef"},
        ErrorCase{"MacroWithParameters", "#define F(x) x\n",
                  "script.rc:1: #define of F with parameters is not supported"},
        ErrorCase{"UnknownVersionStatement", "1 VERSIONINFO\nFILEDATE 1\nBEGIN END\n",
                  "script.rc:2: VERSIONINFO statement or BEGIN expected, found 'FILEDATE'"},
        ErrorCase{"TextAndNumbersInOneValue", "1 VERSIONINFO\nBEGIN\n VALUE \"x\", \"a\", 1\nEND\n",
                  "script.rc:3: a VALUE holds one text or numbers"},
        ErrorCase{"NamedVersion", "VERSION_NAME VERSIONINFO BEGIN END",
                  "script.rc:1: resource id VERSION_NAME is not a 16-bit number"},
        ErrorCase{"Stray", "\"text\"", "script.rc:1: resource statement expected"}),
    [](const auto& info) { return std::string(info.param.name); });

// The program's command line: --help prints the usage as every other program of the project does,
// on stdout with exit code 0; a wrong command line says in one line what is wrong with it and
// prints the usage on stderr, with exit code 2.
struct CommandLineCase {
  const char* name;
  std::vector<std::string> words;
  int code;
  const char* wrong;  // the line before the usage on stderr; null: the usage on stdout
};
void PrintTo(const CommandLineCase& c, std::ostream* out) { *out << c.name; }

class ResourceCompilerCommandLineTest : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(ResourceCompilerCommandLineTest, PrintsItsUsage) {
  const CommandLineCase& c = GetParam();
  // Runs the built xjrc found at XJRC_PATH with these words, passing a fresh temporary folder.
  const xjtest::ProgramResult result =
      xjtest::RunProgram(XJRC_PATH, c.words, xjtest::MakeTempDir("xjrc"));
  EXPECT_EQ(result.code, c.code);
  // The usage text is the same in every case; only the stream it appears on and the line before it
  // differ.
  xjtest::ExpectUsage(result, "xjrc",
                      "usage: xjrc -o out.cpp [-d out.d] [-I dir]... script.rc...\n", c.wrong);
}

// A wrong word is reported even when the rest is complete: -x is refused although -o, its file and
// a script are given. Options may follow the script name, and an -o at the end is reported as
// needing its value.
INSTANTIATE_TEST_SUITE_P(
    Words, ResourceCompilerCommandLineTest,
    ::testing::Values(
        CommandLineCase{.name = "Help", .words = {"--help"}, .code = 0, .wrong = nullptr},
        CommandLineCase{.name = "ShortHelp", .words = {"-h"}, .code = 0, .wrong = nullptr},
        CommandLineCase{
            .name = "Nothing", .words = {}, .code = 2, .wrong = "no resource script given"},
        CommandLineCase{.name = "NoOutput",
                        .words = {"script.rc"},
                        .code = 2,
                        .wrong = "no output file given (-o out.cpp)"},
        CommandLineCase{.name = "OutputWithoutItsFile",
                        .words = {"script.rc", "-o"},
                        .code = 2,
                        .wrong = "-o needs a value"},
        CommandLineCase{.name = "UnknownOption",
                        .words = {"-x", "-o", "out.cpp", "script.rc"},
                        .code = 2,
                        .wrong = "unknown option -x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
