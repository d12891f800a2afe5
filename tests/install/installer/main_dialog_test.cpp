// The installer's main dialog: what its initialisation shows, and how its controls work together.
#include <filesystem>
#include <utility>

#include "install/printer_fonts/printer_font_table.h"
#include "installer_fixture.h"

namespace {

using xjsim::ui::Script;
using xjtest::InstallerTest;

// Every English caption starts with this text, and the Windows test expects the system's name
// right after it, followed by the driver version.
constexpr char16_t kEnglishPrefix[] = u"Printer Driver Installation - ";
// Base of the per-case INF folders: a digit is appended to it, giving D:\Own1 to D:\Own4.
constexpr char16_t kOwnFolder[] = u"D:\\Own";

// Pairs a control id with the text the control must carry after initialisation; the language test
// compares each pair with the control's actual text.
struct TextOfControl {
  int id;
  const char16_t* text;
};

// The English texts that the initialisation sets.
constexpr TextOfControl kEnglishTexts[] = {
    {IDC_MODEL_LABEL, u"Printer Models:"},
    {IDC_INSTALLED_LABEL, u"Installed Drivers:"},
    {IDC_PORT_LABEL, u"Port:"},
    {IDC_SET_DEFAULT, u"Set as default printer"},
    {IDC_SHARE, u"Share Printer"},
    {IDC_PRINTER_NAME_LABEL, u"Printer name:"},
    {IDC_ADD_PORT, u"&Add Port ..."},
    {IDC_FONT_SETUP, u"Printer &Font Setup"},
    {IDCANCEL, u"&Cancel"},
    {IDOK, u"&Install"},
    {IDC_INFO, u"Inf&o"},
    {IDC_DOCUMENTATION, u"Open documentation"},
    {IDC_OPTION_OLD_INF, u"Old INF files"},
    {IDC_OPTION_OLD_DRIVERS, u"Old drivers"},
    {IDC_OPTION_IP_PORTS, u"Unused IP addresses"},
    {IDC_CLEANUP_GROUP, u"Printer server and driver cleaning"},
    {IDC_CONFIRM_EACH, u"Confirm each action"},
    {IDC_OLD_INF_LABEL, u"INF file:"},
    {IDC_OLD_DRIVER_LABEL, u"Driver:"},
    {IDC_PATH_LABEL, u"Path:"},
    {IDC_PRINT_SERVER_PROPERTIES, u"Print Server &Properties"},
    {IDC_CLEANUP, u"C&leaning"},
    {IDC_OPTION_REGISTRY, u"Empty Registry entries"},
    {IDC_OPTIONS_LABEL, u"Delete following:"},
    {IDC_DELETE_INSTALLED, u"&Delete"},
    {IDC_DELETE_LABEL, u"Driver"},
};

// German texts of the same controls (the template's).
constexpr TextOfControl kGermanTexts[] = {
    {IDC_MODEL_LABEL, u"Druckermodelle:"},
    {IDC_INSTALLED_LABEL, u"Bereits installiert:"},
    {IDC_PORT_LABEL, u"Anschluss:"},
    {IDCANCEL, u"Abbre&chen"},
    {IDOK, u"&Installieren"},
    {IDC_FONT_SETUP, u"Druckerschriften &Setup"},
};

// Reads the ownVisible flag from the simulator's record of the control rather than asking the
// window, so the tests see each control's own show state.
bool Visible(HWND dialog, int id) { return xjsim::ui::StateOf(GetDlgItem(dialog, id)).ownVisible; }
// Turns the BOOL into a bool, so it can be compared directly with the bool expectations of the
// cases below.
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// Sends the dialog a click of its button, as the hidden buttons get no mouse click.
void Click(HWND dialog, int id) {
  // The message carries the id in the low word, BN_CLICKED in the high word and the button's
  // handle as lParam, as a real button notification does, so the dialog's command handling runs
  // without any mouse input.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

TEST_F(InstallerTest, InitialisationSetsTheTextsOfTheLanguage) {
  // Each table is copied into a vector so that both languages, with 26 and 6 entries, fit in one
  // array; for German only the six listed controls are checked.
  const std::pair<WORD, std::vector<TextOfControl>> languages[] = {
      {kEnglishOffset, {std::begin(kEnglishTexts), std::end(kEnglishTexts)}},
      {kGermanOffset, {std::begin(kGermanTexts), std::end(kGermanTexts)}},
  };
  // Each language gets its own dialog, destroyed at the end of the pass so that the next
  // OpenDialog starts without it.
  for (const auto& [offset, texts] : languages) {
    CKestrinDlg* dialog = OpenDialog(offset);
    ASSERT_NE(dialog, nullptr);
    for (const TextOfControl& entry : texts)
      EXPECT_EQ(TextOf(dialog->m_hWnd, entry.id), entry.text) << offset << " " << entry.id;
    ::DestroyWindow(dialog->m_hWnd);
  }
}

TEST_F(InstallerTest, InitialisationShowsTheNewDriverStateWithPrinterControlsDisabled) {
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  // With no model chosen, the state text asks for a new driver and only the new-driver icon is
  // shown; the printer controls stay off until a model is picked.
  EXPECT_EQ(TextOf(window, IDC_STATE_TEXT), u"Please select a new driver.");
  EXPECT_TRUE(Visible(window, IDC_ICON_NEW_DRIVER));
  for (int id : {IDC_ICON_INSTALLED, IDC_DELETE_LABEL, IDC_DELETE_INSTALLED, IDC_VERSION_TEXT,
                 IDC_VERSION_LABEL, IDC_DRIVER_NAME_LIST})
    EXPECT_FALSE(Visible(window, id)) << id;
  for (int id : {IDC_SET_DEFAULT, IDC_SHARE, IDC_PRINTER_NAME, IDC_PRINTER_NAME_LABEL})
    EXPECT_FALSE(Enabled(window, id)) << id;
  // The result list starts with the prompt and a second entry of a single blank, two items in all.
  EXPECT_EQ(ItemsOf(window, IDC_RESULT_LIST),
            (std::vector<std::u16string>{u"Select an option for cleaning process.", u" "}));
}

TEST_F(InstallerTest, CaptionEndsWithTheDriverVersion) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"11/12/2019,2.6.0.0", u" - Version 2.6.0"},
      {"11/12/2019,2.6", u" - Version 2.6"},
      {"2.6.0.0", u" - 2.6.0.0"},
      {"", u" - "},
  };
  char16_t folderNumber = u'0';
  for (const auto& [driverVer, ending] : cases) {
    // Pre-incrementing the digit gives each case a folder of its own, so no case opens a folder
    // that an earlier case filled.
    const std::u16string folder = std::u16string(kOwnFolder) + ++folderNumber;
    UseInfFolder(folder, {{u"A.INF", PrinterInf({"XJ T400"}, driverVer)}});
    CKestrinDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CString caption;
    dialog->GetWindowText(caption);
    const std::u16string text(static_cast<LPCWSTR>(caption));
    // rfind from position 0 can only match at the start, so this checks that the caption begins
    // with the prefix.
    EXPECT_EQ(text.rfind(kEnglishPrefix, 0), 0u) << xjtest::Narrow(text);
    // Guards the substr below: for a caption shorter than the ending, the start position would
    // wrap around.
    ASSERT_GE(text.size(), ending.size());
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << driverVer;
    // No part of the DriverVer date before the comma may reach the caption.
    EXPECT_EQ(text.find(u','), std::u16string::npos) << driverVer;
    ::DestroyWindow(dialog->m_hWnd);
  }
}

TEST_F(InstallerTest, CaptionNamesTheWindowsVersionAndServersShare) {
  struct WindowsCase {
    const char* osVersion;
    const char* productType;
    const char16_t* name;
    bool shared;
  };
  const WindowsCase cases[] = {
      {"6.0.6002", "workstation", u"Windows Vista", false},
      {"6.1.7601", "workstation", u"Windows 7", false},
      {"6.2.9200", "server", u"Windows Server 2012", true},
      {"6.3.9600", "server", u"Windows Server 2012 R2", true},
      {"10.0.19045", "workstation", u"Windows 10", false},
      {"10.0.17763", "server", u"Windows Server 2016/2019", true},
  };
  // A created system carries a kernel module file of its own version, which would win over the
  // profile's.
  DeleteFileW(u"C:\\Windows\\System32\\kernel32.dll");
  // Both settings are made before OpenDialog, which takes them for the caption and the Share box;
  // only the server cases expect Share to be checked.
  for (const WindowsCase& c : cases) {
    ASSERT_TRUE(xjsim::SetSystemSetting("OSVersion", c.osVersion));
    ASSERT_TRUE(xjsim::SetSystemSetting("ProductType", c.productType));
    CKestrinDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    CString caption;
    dialog->GetWindowText(caption);
    // The Windows name sits between the prefix and the default package's driver version, which
    // shows as Version 2.6.0.
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(caption)),
              std::u16string(kEnglishPrefix) + c.name + u" - Version 2.6.0")
        << c.osVersion;
    EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(dialog->m_hWnd, IDC_SHARE)).check,
              c.shared ? static_cast<UINT>(BST_CHECKED) : static_cast<UINT>(BST_UNCHECKED))
        << c.osVersion;
    // m_share must agree with the box's check state: 1 for the server cases, 0 for the others.
    EXPECT_EQ(dialog->m_share, c.shared ? 1 : 0) << c.osVersion;
    ::DestroyWindow(dialog->m_hWnd);
  }
}

TEST_F(InstallerTest, PortListSelectsTheParallelPortAndListsEachPortOnce) {
  // Two ports are added to the fresh system's FILE: and LPT1:, which gives the four entries below.
  ASSERT_EQ(xjsim::AddPort("COM3:"), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(xjsim::AddPort("USB001"), static_cast<DWORD>(ERROR_SUCCESS));
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // Each port appears once, with " (Local Port)" after it, in name order.
  const std::vector<std::u16string> entries{u"COM3: (Local Port)", u"FILE: (Local Port)",
                                            u"LPT1: (Local Port)", u"USB001 (Local Port)"};
  EXPECT_EQ(ItemsOf(dialog->m_hWnd, IDC_PORT_LIST), entries);
  // Index 2 of the entries is LPT1:, the parallel port, which the dialog must select.
  EXPECT_EQ(xjsim::ui::StateOf(GetDlgItem(dialog->m_hWnd, IDC_PORT_LIST)).curSel, 2);
  // Filling again (as after a new port) adds no entry twice.
  EXPECT_TRUE(dialog->FillPortList());
  EXPECT_EQ(ItemsOf(dialog->m_hWnd, IDC_PORT_LIST), entries);
}

// The installed fonts: every printer font of the table but the ones skipped.
std::vector<xjsim::ui::InstalledFont> PrinterFontsWithout(size_t skipped) {
  std::vector<xjsim::ui::InstalledFont> fonts;
  // Both fields of each installed font take the table's face name.
  auto add = [&fonts](const PrinterFontEntry* entries, size_t count) {
    for (size_t i = 0; i < count; ++i) fonts.push_back({entries[i].face, entries[i].face});
  };
  add(PrinterFontTable::TextFaces, PrinterFontTable::kTextFaceCount);
  add(PrinterFontTable::BarcodeFaces, PrinterFontTable::kBarcodeFaceCount);
  // Dropping entries from the end removes barcode faces first, since they were appended last.
  fonts.resize(fonts.size() - skipped);
  // Arial stands for a font outside the table; the name counts below leave it out.
  fonts.push_back({u"Arial", u"Arial"});
  return fonts;
}

TEST_F(InstallerTest, FontSetupIsDisabledOnlyWhenEveryPrinterFontIsInstalled) {
  struct FontCase {
    size_t missing;
    bool setupEnabled;
  };
  // With nothing missing, Font Setup is off and m_fontsMissing is 0; a single missing face turns
  // both on.
  for (const FontCase& c : {FontCase{0, false}, FontCase{1, true}}) {
    xjsim::ui::SetInstalledFonts(PrinterFontsWithout(c.missing));
    CKestrinDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Enabled(dialog->m_hWnd, IDC_FONT_SETUP), c.setupEnabled) << c.missing;
    EXPECT_EQ(dialog->m_fontsMissing, c.setupEnabled ? 1 : 0) << c.missing;
    // Only printer faces are counted: the table's kFaceCount less the missing ones, with Arial not
    // included.
    EXPECT_EQ(dialog->m_installedFontNames.size(), PrinterFontTable::kFaceCount - c.missing);
    ::DestroyWindow(dialog->m_hWnd);
  }
  // Restores the simulator's own font list so that later tests do not inherit this one.
  xjsim::ui::SetInstalledFonts(std::nullopt);
}

// 47 names, with "XJ Code 128" reporting two fonts and "XJ Aztec" missing: fonts are missing.
TEST_F(InstallerTest, AFaceWithTwoFontsDoesNotHideAMissingOne) {
  std::vector<xjsim::ui::InstalledFont> fonts = PrinterFontsWithout(1);
  fonts.push_back({u"XJ Code 128", u"XJ Code 128 Bold"});
  xjsim::ui::SetInstalledFonts(fonts);
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  // The bold font fills the gap in the count: kFaceCount less one missing face plus one extra name
  // equals kFaceCount. Font Setup must still be on, so a name count equal to the table's does not
  // prove that every face is present.
  EXPECT_EQ(dialog->m_installedFontNames.size(), PrinterFontTable::kFaceCount);
  EXPECT_TRUE(Enabled(dialog->m_hWnd, IDC_FONT_SETUP));
  EXPECT_EQ(dialog->m_fontsMissing, 1);
  xjsim::ui::SetInstalledFonts(std::nullopt);
}

TEST_F(InstallerTest, ChosenModelIsMarkedInstalledByTheMatchingRules) {
  struct ModelCase {
    const char* name;
    const char16_t* printer;
    const char16_t* driver;
    bool installed;
  };
  // The model may appear anywhere inside the printer or driver name. A printer name whose first
  // letter alone is lower-case still matches, but an all lower-case name matches in neither list.
  const ModelCase cases[] = {
      {"printer name holds the model", u"Desk XJ T400", u"Other", true},
      {"printer name with a lower-case first letter", u"xJ T400", u"Other", true},
      {"driver name holds the model", u"Desk", u"XJ T400 (copy)", true},
      {"neither", u"Desk", u"XJ E200", false},
      {"other case", u"xj t400", u"xj t400", false},
  };
  for (const ModelCase& c : cases) {
    CKestrinDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The names go straight into the dialog's lists before the model is picked, because the
    // matching reads these lists.
    dialog->m_installedList.AddString(c.printer);
    dialog->m_driverNameList.AddString(c.driver);
    xjsim::ui::Run(Script().PickText(IDC_MODEL_LIST, u"XJ T400"));
    const HWND window = dialog->m_hWnd;
    // Picking a model copies its name into the printer name box.
    EXPECT_EQ(TextOf(window, IDC_PRINTER_NAME), u"XJ T400") << c.name;
    EXPECT_EQ(TextOf(window, IDC_STATE_TEXT),
              c.installed ? u"Driver is already installed." : u"Please select a new driver.")
        << c.name;
    EXPECT_EQ(Visible(window, IDC_ICON_INSTALLED), c.installed) << c.name;
    EXPECT_EQ(Visible(window, IDC_ICON_NEW_DRIVER), !c.installed) << c.name;
    // Picking a model enables the printer controls whether or not the driver is found to be
    // installed.
    for (int id : {IDC_SET_DEFAULT, IDC_SHARE, IDC_PRINTER_NAME, IDC_PRINTER_NAME_LABEL})
      EXPECT_TRUE(Enabled(window, id)) << c.name << " " << id;
    ::DestroyWindow(window);
  }
}

// Installs a driver whose rendering plug-in carries the version record of the package's UI
// plug-in (file version 2.6.0.3), and a printer of it.
void AddPrinterWithVersionedPlugin(const std::string& printer) {
  const std::string folder = xjtest::MakeTempDir("versioned_plugin");
  std::filesystem::copy_file(std::string(XJ_PACKAGE_DIR) + "/XJDRVUI-260.DLL",
                             folder + "/XJDRVUNI-260.DLL");
  ASSERT_EQ(xjsim::InstallDriver("XJ T400", folder, "2.6.0.3", "12/13/2026"),
            static_cast<DWORD>(ERROR_SUCCESS));
  xjsim::Printer added;
  added.name = printer;
  added.driver = "XJ T400";
  added.port = "LPT1:";
  // The printer goes on LPT1: with the driver installed just above.
  ASSERT_EQ(xjsim::AddPrinter(added), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(InstallerTest, SelectedInstalledPrinterShowsItsPluginVersion) {
  AddPrinterWithVersionedPlugin("Desk T400");
  struct VersionCase {
    const char16_t* printer;
    const char16_t* version;
  };
  for (const VersionCase& c : {VersionCase{u"Desk T400", u"2.6.0 "}, VersionCase{u"Gone", u"?"}}) {
    CKestrinDlg* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    // The name is added straight to the installed list and picked at index 0, so a name with no
    // printer behind it can be tried too.
    dialog->m_installedList.AddString(c.printer);
    xjsim::ui::Run(Script().Pick(IDC_INSTALLED_LIST, 0));
    const HWND window = dialog->m_hWnd;
    EXPECT_EQ(TextOf(window, IDC_VERSION_TEXT), c.version) << xjtest::Narrow(c.printer);
    // The delete and version controls are shown on any pick, whether the printer is found or not.
    for (int id : {IDC_DELETE_LABEL, IDC_DELETE_INSTALLED, IDC_VERSION_TEXT, IDC_VERSION_LABEL})
      EXPECT_TRUE(Visible(window, id)) << id;
    ::DestroyWindow(window);
  }
}

TEST_F(InstallerTest, InstallNeedsANameAndAPort) {
  CKestrinDlg* dialog = OpenDialog();
  ASSERT_NE(dialog, nullptr);
  const HWND window = dialog->m_hWnd;
  auto installEnabled = [window] { return Enabled(window, IDOK); };
  // No model is chosen yet, so there is no printer name and Install is off.
  EXPECT_FALSE(installEnabled());
  // Picking a model fills the name box; together with the selected port, that turns Install on.
  xjsim::ui::Run(Script().PickText(IDC_MODEL_LIST, u"XJ E200"));
  EXPECT_TRUE(installEnabled());
  // Emptied as a user's deletion does (a programmatic change notifies as typing does).
  SetDlgItemTextW(window, IDC_PRINTER_NAME, u"");
  EXPECT_FALSE(installEnabled());
  xjsim::ui::Run(Script().Type(IDC_PRINTER_NAME, u"Desk"));
  EXPECT_TRUE(installEnabled());
  // SetCurSel sends no selection notification, so it is the typing that follows which makes the
  // dialog check again; a name without a port then leaves Install off.
  dialog->m_portList.SetCurSel(-1);
  xjsim::ui::Run(Script().Type(IDC_PRINTER_NAME, u"Desk 2"));
  EXPECT_FALSE(installEnabled());
  // Picking a port by its text restores the second requirement.
  xjsim::ui::Run(Script().PickText(IDC_PORT_LIST, u"FILE:"));
  EXPECT_TRUE(installEnabled());
}

TEST_F(InstallerTest, SizeToggleShowsReducedFirstThenFullAtEachResolution) {
  struct SizeCase {
    int dpi;
    SIZE reduced;
    SIZE full;
  };
  // The window sizes include the frame: at 96 dpi, 564 x 470 and 564 x 697 surround client areas
  // of 558 x 441 and 558 x 668, and the toggle adds 227 pixels of height in both. At 192 dpi the
  // 96 dpi sizes are expected.
  const SizeCase cases[] = {
      {96, {564, 470}, {564, 697}},
      {120, {660, 590}, {660, 855}},
      {144, {850, 690}, {850, 1020}},
      {192, {564, 470}, {564, 697}},
  };
  for (const SizeCase& c : cases) {
    ASSERT_TRUE(xjsim::ui::SetScreenDpi(c.dpi));
    // The modal dialog has no handle known to the test, so each check reads the simulator's active
    // window.
    auto expectSize = [&c](SIZE size, const char16_t* buttonText) {
      const HWND dialog = xjsim::ui::ActiveWindow();
      RECT rect{};
      GetWindowRect(dialog, &rect);
      EXPECT_EQ(rect.right - rect.left, size.cx) << c.dpi;
      EXPECT_EQ(rect.bottom - rect.top, size.cy) << c.dpi;
      EXPECT_EQ(TextOf(dialog, IDC_SIZE_TOGGLE), buttonText) << c.dpi;
    };
    // The reduced size comes first. Each click of the toggle swaps the size and the button text,
    // and the second click must bring back the reduced size before Cancel ends the dialog.
    RunDialog(Script()
                  .Call([&] { expectSize(c.reduced, u"Printer Server Clea&ning"); })
                  .Call([] { Click(xjsim::ui::ActiveWindow(), IDC_SIZE_TOGGLE); })
                  .Call([&] { expectSize(c.full, u"Mi&nimise dialog"); })
                  .Call([] { Click(xjsim::ui::ActiveWindow(), IDC_SIZE_TOGGLE); })
                  .Call([&] { expectSize(c.reduced, u"Printer Server Clea&ning"); })
                  .Click(IDCANCEL));
  }
  // Puts the screen back to 96 dpi for the tests that follow.
  xjsim::ui::SetScreenDpi(96);
}

TEST_F(InstallerTest, InformationBoxHasItsCaptionInEachLanguage) {
  const std::pair<WORD, std::u16string> cases[] = {
      {kEnglishOffset, u"Cleaning the printer server and installation folders"},
      {kGermanOffset, u"Druckerserver und Installationsverzeichnisse bereinigen"},
  };
  for (const auto& [offset, caption] : cases) {
    // Clearing first leaves only this run's box in Boxes(), so exactly one box per language is
    // expected.
    xjsim::ClearRecordedMessageBoxes();
    // The script answers the information box with OK, then cancels to close the dialog.
    RunDialog(Script()
                  .Call([] { Click(xjsim::ui::ActiveWindow(), IDC_INFO); })
                  .Answer(IDOK)
                  .Click(IDCANCEL),
              offset);
    ASSERT_EQ(Boxes().size(), 1u) << offset;
    EXPECT_EQ(Boxes()[0].caption, caption) << offset;
    EXPECT_EQ(IconOf(Boxes()[0]), static_cast<unsigned>(MB_ICONINFORMATION));
  }
}

}  // namespace
