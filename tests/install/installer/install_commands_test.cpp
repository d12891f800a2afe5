// The installation flow's command lines, byte for byte, the refusal of a quote inside a piece and
// of a line too long for its buffer, the checks on the printer name and the port entry, and the
// start of a command through the system's DLL runner.
#include "install/installer/install_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim_ui.h"
#include "support/test_support.h"
#include "text_cases.h"

namespace {

constexpr size_t kLongestLine = kCommandLineSize - 1;

// The install command line as the flow's table gives it.
std::u16string InstallLine(const std::u16string& inf, const std::u16string& model,
                           const std::u16string& printer, const std::u16string& port, bool share) {
  return u"rundll32.exe printui.dll,PrintUIEntry /if /f \"" + inf + u"\" /m \"" + model +
         u"\" /b \"" + printer + u"\" /r \"" + port + (share ? u"\" /Z" : u"\" /z");
}

TEST(CommandLineTest, EachLineAsTheTableGivesIt) {
  CommandLine line;
  ASSERT_TRUE(BuildInstallCommand(u"D:\\XJ Driver\\WinDRV\\XJTSERIES.INF", u"XJ T400",
                                  u"XJ Label 1", u"LPT1:", false, line));
  EXPECT_EQ(
      std::u16string(line),
      u"rundll32.exe printui.dll,PrintUIEntry /if /f \"D:\\XJ Driver\\WinDRV\\XJTSERIES.INF\" "
      u"/m \"XJ T400\" /b \"XJ Label 1\" /r \"LPT1:\" /z");
  ASSERT_TRUE(BuildInstallCommand(u"D:\\p\\A.INF", u"M", u"P", u"COM7:", true, line));
  EXPECT_EQ(std::u16string(line),
            u"rundll32.exe printui.dll,PrintUIEntry /if /f \"D:\\p\\A.INF\" "
            u"/m \"M\" /b \"P\" /r \"COM7:\" /Z");
  ASSERT_TRUE(BuildSetDefaultCommand(u"XJ Label 1", line));
  EXPECT_EQ(std::u16string(line), u"rundll32.exe printui.dll,PrintUIEntry /y /n\"XJ Label 1\"");
  ASSERT_TRUE(BuildFontSetupCommand(u"D:\\XJ Driver", line));
  EXPECT_EQ(std::u16string(line),
            u"rundll32.exe \"D:\\XJ Driver\\XJSetup.dll\",VendorSetup Testprinter");
  ASSERT_TRUE(BuildPrintServerCommand(line));
  EXPECT_EQ(std::u16string(line), u"rundll32.exe printui.dll,PrintUIEntry /s /t \"2\"");
  // Two blanks between the switches of the removal.
  ASSERT_TRUE(BuildRemovalCommand(u"XJ Label 1", line));
  EXPECT_EQ(std::u16string(line), u"rundll32.exe printui.dll,PrintUIEntry /dl  /n \"XJ Label 1\"");
}

// A quote inside a piece would end the quoted argument early and hand the rest to the printer
// user interface as switches: the line is refused, and the buffer holds no part of it.
TEST(CommandLineTest, AQuoteInAnyPieceIsRefused) {
  const std::u16string q = u"a\"b";
  struct Build {
    const char* piece;
    bool (*build)(LPCWSTR, CommandLine&);
  };
  const Build kBuilds[] = {
      {"inf",
       [](LPCWSTR t, CommandLine& l) {
         return BuildInstallCommand(t, u"M", u"P", u"LPT1:", false, l);
       }},
      {"model",
       [](LPCWSTR t, CommandLine& l) {
         return BuildInstallCommand(u"A.INF", t, u"P", u"LPT1:", false, l);
       }},
      {"printer",
       [](LPCWSTR t, CommandLine& l) {
         return BuildInstallCommand(u"A.INF", u"M", t, u"LPT1:", false, l);
       }},
      {"port",
       [](LPCWSTR t, CommandLine& l) {
         return BuildInstallCommand(u"A.INF", u"M", u"P", t, false, l);
       }},
      {"default printer", [](LPCWSTR t, CommandLine& l) { return BuildSetDefaultCommand(t, l); }},
      {"font folder", [](LPCWSTR t, CommandLine& l) { return BuildFontSetupCommand(t, l); }},
      {"removed printer", [](LPCWSTR t, CommandLine& l) { return BuildRemovalCommand(t, l); }},
  };
  for (const Build& b : kBuilds) {
    CommandLine line = u"old";
    EXPECT_FALSE(b.build(q.c_str(), line)) << b.piece;
    EXPECT_EQ(line[0], 0) << b.piece;
    EXPECT_TRUE(b.build(u"ab", line)) << b.piece;
  }
}

// 259 characters and the terminator fill the buffer; one more is refused, never cut.
TEST(CommandLineTest, ALineOf259CharactersFitsAndOneMoreIsRefused) {
  const size_t fixed = InstallLine(u"", u"M", u"P", u"LPT1:", false).size();
  const std::u16string fits(kLongestLine - fixed, u'i');
  CommandLine line;
  ASSERT_TRUE(BuildInstallCommand(fits.c_str(), u"M", u"P", u"LPT1:", false, line));
  EXPECT_EQ(std::u16string(line), InstallLine(fits, u"M", u"P", u"LPT1:", false));
  EXPECT_EQ(std::u16string(line).size(), kLongestLine);
  const std::u16string tooLong = fits + u'i';
  EXPECT_FALSE(BuildInstallCommand(tooLong.c_str(), u"M", u"P", u"LPT1:", false, line));
  EXPECT_EQ(line[0], 0);

  const size_t defaultFixed =
      std::u16string(u"rundll32.exe printui.dll,PrintUIEntry /y /n\"\"").size();
  const std::u16string printer(kLongestLine - defaultFixed, u'p');
  EXPECT_TRUE(BuildSetDefaultCommand(printer.c_str(), line));
  EXPECT_FALSE(BuildSetDefaultCommand((printer + u'p').c_str(), line));

  const size_t fontFixed =
      std::u16string(u"rundll32.exe \"\\XJSetup.dll\",VendorSetup Testprinter").size();
  const std::u16string folder(kLongestLine - fontFixed, u'f');
  EXPECT_TRUE(BuildFontSetupCommand(folder.c_str(), line));
  EXPECT_FALSE(BuildFontSetupCommand((folder + u'f').c_str(), line));
}

TEST(PrinterNameTest, OneTo31CharactersWithoutTheForbiddenOnes) {
  EXPECT_FALSE(IsValidPrinterName(u""));
  EXPECT_TRUE(IsValidPrinterName(u"N"));
  EXPECT_TRUE(IsValidPrinterName(std::u16string(31, u'N').c_str()));
  EXPECT_FALSE(IsValidPrinterName(std::u16string(32, u'N').c_str()));
  EXPECT_TRUE(IsValidPrinterName(u"XJ Label 1 (copy) #2; a-b_c.d"));
  for (const char16_t forbidden : std::u16string(u"\\,!@\"")) {
    const std::u16string name = std::u16string(u"XJ") + forbidden + u"Label";
    EXPECT_FALSE(IsValidPrinterName(name.c_str())) << xjtest::Narrow(name);
  }
}

// Unicode's white space and the format characters that show nothing go at both ends, in any
// mix and also beyond the 16-bit range; inside the name, and visible signs, they stay.
TEST(PrinterNameTest, TrimmedOfWhiteSpaceAndInvisibleFormatCharacters) {
  ExpectTexts({{u"\t\r\n Lager 1 \v\f", u"Lager 1"},
               {u"\u2000\u200A\u200B\u200F Lager 1\u2028\u202F\u205F\u2064\u206F", u"Lager 1"},
               {u"\u00AD\u061C\u1680\u180ELager 1\u3000\uFEFF\uFFFB", u"Lager 1"},
               {u"\U000E0001Lager 1\U000E007F\U0001D173", u"Lager 1"},
               {u"Lager\u00A0\u200B1", u"Lager\u00A0\u200B1"},
               {u"\u0600Lager 1\u2010", u"\u0600Lager 1\u2010"},
               {u"\U0001F5A8 Lager 1 \U0001F5A8", u"\U0001F5A8 Lager 1 \U0001F5A8"},
               {u"\u200B\u00A0\u3000", u""}},
              [](LPCWSTR name) { return TrimmedPrinterName(name); });
}

TEST(PortEntryTest, ThePortNameWithoutItsDescription) {
  ExpectTexts({{u"LPT1: (Printer Port)", u"LPT1:"},
               {u"USB001 (Virtual printer port for USB)", u"USB001"},
               {u"COM7:", u"COM7:"},
               {u"IP_192.168.1.20", u"IP_192.168.1.20"}},
              [](LPCWSTR entry) { return PortNameOfEntry(entry); });
}

TEST(PackageRootTest, ThePackageFolderCutAtWinDrv) {
  ExpectTexts({{u"D:\\XJ Driver\\WinDRV", u"D:\\XJ Driver"},
               {u"D:\\XJ Driver\\WinDRV\\x64", u"D:\\XJ Driver"},
               {u"D:\\XJ Driver\\windrv", u"D:\\XJ Driver\\windrv"},
               {u"D:\\pkg", u"D:\\pkg"}},
              [](LPCWSTR folder) { return PackageRootOf(folder); });
}

class StartCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    xjsim::ui::Reset();
  }
  void TearDown() override { xjsim::ui::Reset(); }
};

// The system's rundll32 by its full path is the program, so that no rundll32.exe of the current
// folder or the search path runs in its place.
TEST_F(StartCommandTest, RunsTheSystemsRundll32ByItsFullPath) {
  CommandLine line;
  ASSERT_TRUE(BuildPrintServerCommand(line));
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartCommand(line, process));
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  const std::vector<std::string> events = xjsim::ui::Events();
  const std::string expected =
      "CreateProcessW app=\"C:\\\\Windows\\\\system32\\\\rundll32.exe\" "
      "cmd=\"rundll32.exe printui.dll,PrintUIEntry /s /t \\\"2\\\"\" flags=0x4000000";
  EXPECT_NE(std::find(events.begin(), events.end(), expected), events.end())
      << ::testing::PrintToString(events);
}

TEST_F(StartCommandTest, AFailedStartKeepsTheSystemsError) {
  xjsim::ui::SetCreateProcessResult(ERROR_FILE_NOT_FOUND);
  CommandLine line;
  ASSERT_TRUE(BuildPrintServerCommand(line));
  PROCESS_INFORMATION process{};
  SetLastError(0);
  EXPECT_FALSE(StartCommand(line, process));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
