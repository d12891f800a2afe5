// The installer's start: the refusals that end it before the dialog, and the language and package
// folder that its command line chooses.
#include "installer_fixture.h"

namespace {

using xjsim::ui::Expectation;
using xjsim::ui::Script;
using xjtest::InstallerTest;

// The package folder holds a space, so the path after /dir is quoted.
constexpr char16_t kPackageSwitch[] = u"/dir \"D:\\XJ Driver\\WinDRV\"";

TEST_F(InstallerTest, RefusedOleInitialisationEndsTheProgram) {
  xjsim::classlib::SetOleInitResult(FALSE);
  // A refused OLE initialisation ends the run before any dialog; its only message is a plain MB_OK
  // box.
  EXPECT_FALSE(RunApplication(kPackageSwitch, Script()));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"OLE-INIT failed");
  EXPECT_EQ(Boxes()[0].type, static_cast<unsigned>(MB_OK));
}

TEST_F(InstallerTest, SystemOlderThanVistaEndsTheProgramInTheChosenLanguage) {
  // Version 5.1 is below Vista, so the start refuses, and /en makes the refusal appear in English.
  ASSERT_TRUE(xjsim::SetSystemSetting("OSVersion", "5.1.2600"));
  EXPECT_FALSE(RunApplication(std::u16string(u"/en ") + kPackageSwitch, Script()));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, u"This program must be run at Windows Vista or higher.");
  EXPECT_EQ(IconOf(Boxes()[0]), static_cast<unsigned>(MB_ICONERROR));
}

// Each case runs the whole application and cancels the main dialog, so every run returns false.
TEST_F(InstallerTest, CommandLineChoosesTheDialogsLanguage) {
  struct LanguageCase {
    const char16_t* switches;
    const char16_t* modelLabel;
  };
  const LanguageCase cases[] = {
      {u"/en", u"Printer Models:"},
      {u"/de", u"Druckermodelle:"},
      {u"/en /de", u"Druckermodelle:"},
  };
  for (const LanguageCase& c : cases) {
    Expectation label;
    label.id = IDC_MODEL_LABEL;
    label.text = c.modelLabel;
    EXPECT_FALSE(RunApplication(std::u16string(c.switches) + u" " + kPackageSwitch,
                                Script().Expect(label).Click(IDCANCEL)));
  }
  // None of the three runs may have shown a message box.
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(InstallerTest, PackageFolderIsTheCurrentDirectorysWinDrvWithoutDir) {
  // Without /dir the package folder comes from the current directory, so the current directory is
  // set to the test package root first.
  ASSERT_TRUE(SetCurrentDirectoryW(xjtest::kPackageRoot));
  Expectation models;
  models.id = IDC_MODEL_LIST;
  models.sel = -1;
  std::u16string listed;
  EXPECT_FALSE(RunApplication(
      u"/en",
      Script()
          .Call([&listed] { listed = ItemsOf(xjsim::ui::ActiveWindow(), IDC_MODEL_LIST).front(); })
          .Click(IDCANCEL)));
  // The first model in the list shows that the WinDrv folder below that directory was read.
  EXPECT_EQ(listed, u"XJ C600");
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
