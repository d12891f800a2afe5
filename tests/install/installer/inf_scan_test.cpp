// The main dialog's scan of the package's INF files: the models it lists, and the files that end
// it or the whole program.
#include <chrono>
#include <optional>
#include <string>

#include "installer_fixture.h"

namespace {

using xjsim::ui::Script;
using xjtest::InstallerTest;

// Replaces the package's folder through UseInfFolder, so a test controls every INF file the scan
// sees.
constexpr char16_t kOwnFolder[] = u"D:\\Own";
// Only the start of the box text is fixed. The rfind call at position 0 is a starts-with test.
constexpr char16_t kInfErrorText[] = u"Error in one or more INF files.\n\n";

TEST_F(InstallerTest, PackageModelsAreListedOnceEachWithTheirFile) {
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // The list is sorted, and each model appears once even when several files name it.
  EXPECT_EQ(ItemsOf(dialog->m_hWnd, IDC_MODEL_LIST),
            (std::vector<std::u16string>{u"XJ C600", u"XJ C600D", u"XJ E200", u"XJ GENERIC",
                                         u"XJ M600", u"XJ M600V", u"XJ T400", u"XJ T400U"}));
  // Each model's item data is the index of the INF file that names it.
  for (const xjsim::ui::ItemState& item :
       xjsim::ui::StateOf(GetDlgItem(dialog->m_hWnd, IDC_MODEL_LIST)).items) {
    ASSERT_LT(item.data, dialog->m_infPaths.size());
    // For "XJ T400", substr(3, 1) gives "T", and the path of its INF, such as XJTSERIES.INF, must
    // contain it. XJ GENERIC has no family letter, so its path is checked for GENERIC instead.
    const std::u16string family = item.text == u"XJ GENERIC" ? u"GENERIC" : item.text.substr(3, 1);
    EXPECT_NE(std::u16string(dialog->m_infPaths[item.data]).find(family), std::u16string::npos)
        << xjtest::Narrow(item.text);
  }
  EXPECT_TRUE(Boxes().empty());
}

// An INF file of the package that is a pipe, a device, too large or unreadable is a damaged file,
// which the scan leaves out as the setup API does: the program starts at once with the models of
// the other files and no error.
class DamagedInfFileTest : public InstallerTest,
                           public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(DamagedInfFileTest, IsLeftOutOfTheScan) {
  // The damaged file is placed among the package's own INF files, under WinDRV.
  const std::string host = xjsim::SystemDir() + "/drive_d/XJ Driver/WinDRV/AAA.INF";
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), host));
  // A scan that hangs on the file yields no answer within 20 seconds, so the test fails with a
  // message instead of hanging.
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [this] {
    CKestrinDlg* dialog = OpenDialog();
    if (dialog == nullptr) return std::string("no dialog");
    std::string seen;
    for (const std::u16string& model : ItemsOf(dialog->m_hWnd, IDC_MODEL_LIST))
      seen += xjtest::Narrow(model) + ", ";
    return seen + std::to_string(Boxes().size()) + " boxes";
  });
  ASSERT_TRUE(answer.has_value()) << "the program did not start";
  EXPECT_EQ(
      *answer,
      "XJ C600, XJ C600D, XJ E200, XJ GENERIC, XJ M600, XJ M600V, XJ T400, XJ T400U, 0 boxes");
}

// Both instantiations run the same check, once for files the system cannot read and once for files
// whose properties do not match their content.
INSTANTIATE_TEST_SUITE_P(Hostile, DamagedInfFileTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);
INSTANTIATE_TEST_SUITE_P(Lying, DamagedInfFileTest, ::testing::ValuesIn(xjtest::kLyingFiles),
                         xjtest::HostileFileName);

TEST_F(InstallerTest, FolderWithoutInfFilesEndsTheDialogWithItsName) {
  UseInfFolder(kOwnFolder, {});
  // With no INF files at all, the dialog ends with Cancel before it can be used, after one error
  // box naming the folder.
  EXPECT_EQ(RunDialog(Script()), IDCANCEL);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text,
            u"The directory D:\\Own contain no INF files for printer installation.");
  EXPECT_EQ(IconOf(Boxes()[0]), MB_ICONERROR);
}

TEST_F(InstallerTest, NonPrinterInfListedFirstStopsTheScan) {
  // The file of class Net is met first and stops the scan, so the valid XJT.INF that follows adds
  // no model either, and OK stays disabled.
  UseInfFolder(kOwnFolder, {{u"AAA.INF", PrinterInf({"XJ NET"}, "1/1/2020,1.0.0.0", "Net")},
                            {u"XJT.INF", PrinterInf({"XJ T400"})}});
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text.rfind(kInfErrorText, 0), 0u) << xjtest::Narrow(Boxes()[0].text);
  EXPECT_EQ(IconOf(Boxes()[0]), MB_ICONERROR);
  EXPECT_TRUE(ItemsOf(dialog->m_hWnd, IDC_MODEL_LIST).empty());
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog->m_hWnd, IDOK)));
}

TEST_F(InstallerTest, ModelOfTwoFilesIsListedOnceWithTheFirstFile) {
  // "xj t400" differs from "XJ T400" only in case and counts as the same model. It keeps index 0
  // of A.INF, while XJ C600, found only in B.INF, gets index 1.
  UseInfFolder(kOwnFolder, {{u"A.INF", PrinterInf({"XJ T400", "XJ E200"})},
                            {u"B.INF", PrinterInf({"xj t400", "XJ C600"})}});
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const auto items = xjsim::ui::StateOf(GetDlgItem(dialog->m_hWnd, IDC_MODEL_LIST)).items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, u"XJ C600");
  EXPECT_EQ(items[0].data, 1u);
  EXPECT_EQ(items[1].text, u"XJ E200");
  EXPECT_EQ(items[1].data, 0u);
  EXPECT_EQ(items[2].text, u"XJ T400");
  EXPECT_EQ(items[2].data, 0u);
  EXPECT_EQ(dialog->m_infPaths, (std::vector<CString>{u"D:\\Own\\A.INF", u"D:\\Own\\B.INF"}));
}

TEST_F(InstallerTest, MarkedModelsAreNeverListed) {
  // A model whose name carries the marker shared by the first and the last entry is left out,
  // wherever in the name the marker stands.
  UseInfFolder(kOwnFolder, {{u"A.INF", PrinterInf({"XJ BD1D2EBA", "XJ T400", "Test BD1D2EBA T"})}});
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ItemsOf(dialog->m_hWnd, IDC_MODEL_LIST), (std::vector<std::u16string>{u"XJ T400"}));
}

TEST_F(InstallerTest, MissingModelsSectionEndsTheDialogNamingIt) {
  // The manufacturer line declares NTx86.6.0 and NTamd64.6.0, but only the amd64 models section
  // exists. The box names the missing x86 section, shows the information icon and has the
  // program's name as its caption.
  const std::string inf =
      "[Version]\r\nSignature=\"$Windows NT$\"\r\nClass=Printer\r\n\r\n"
      "[Manufacturer]\r\n%Maker%=XJ,NTx86.6.0,NTamd64.6.0\r\n\r\n"
      "[XJ.NTamd64.6.0]\r\n\"XJ T400\"=XJT400.Install,XJ_T400\r\n\r\n"
      "[Strings]\r\nMaker=\"Pell Quorvant GmbH\"\r\n";
  UseInfFolder(kOwnFolder, {{u"A.INF", inf}});
  EXPECT_EQ(RunDialog(Script()), IDCANCEL);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, u"XJInstall.exe");
  EXPECT_EQ(Boxes()[0].text,
            u"Error in file\r\n D:\\Own\\A.INF\r\n\r\nCannot find the section [XJ.NTx86.6.0].");
  EXPECT_EQ(IconOf(Boxes()[0]), MB_ICONINFORMATION);
}

}  // namespace
