// The about page of the built plug-in on both sheets, on a printer whose driver folder holds the
// plug-in file, the picture libraries and a help file: the versions and the plug-in file's build
// time, the model, the port as a link or as text and what its link opens, the maker's lines and
// web address, the texts of each language, the help, and the pictures per model, sheet and
// resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pages/device_sheet_fixture.h"
#include "pages/document_sheet_fixture.h"
#include "platform/sim_spooler.h"
#include "platform/sim_time.h"
#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/dialogs/printer_picture_ids.h"
#include "settings/library/resource_strings.h"
#include "settings/library/version_info.h"
#include "support/test_support.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/sheets/page_framework.h"

namespace {

constexpr char16_t kPrinterW[] = u"Label";
constexpr char kPluginFile[] = "C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRVUI-260.DLL";
// The file version of the built plug-in.
constexpr char16_t kPluginVersion[] = u"2.6.0.3";
constexpr char kMakerAddress[] = "https://www.pellquorvant.com";

// The printer's driver: its model's files (XJT400U: the model's name), the package version the
// spooler keeps for it, and the port the printer is on.
struct Installation {
  std::string model = "XJT400U";
  std::string packageVersion = "2.6.0.3";
  std::string port = "LPT1:";
};

// Installs the driver "XJ <model>" with the built plug-in, the picture libraries and a help file,
// and adds the printer on the port.
void Install(const Installation& setUp) {
  const std::string folder = xjtest::MakeTempDir("about");
  const std::string package = XJ_PACKAGE_DIR;
  for (const std::string& file :
       {xjsettest::ModelFile(setUp.model + ".GPD"), xjsettest::ModelFile(setUp.model + ".XML"),
        package + "/XJDRVUI-260.DLL", package + "/XJDRVICO.DLL", package + "/XJDRVICOOLD.DLL"}) {
    std::filesystem::copy_file(file, folder + "/" + std::filesystem::path(file).filename().string(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::ofstream(folder + "/XJDRV-260.CHM", std::ios::binary) << "help";
  const std::string driver = "XJ " + setUp.model.substr(2);
  ASSERT_EQ(xjsim::InstallDriver(driver, folder, setUp.packageVersion, "3/17/2025"),
            static_cast<DWORD>(ERROR_SUCCESS));
  xjsim::AddPort(setUp.port);
  xjsim::Printer printer;
  printer.name = "Label";
  printer.driver = driver;
  printer.port = setUp.port;
  ASSERT_EQ(xjsim::AddPrinter(printer), static_cast<DWORD>(ERROR_SUCCESS));
}

// Sets the last-write time of a file of the simulated system (UTC).
void SetLastWriteTime(const char* path, const SYSTEMTIME& utc) {
  const std::u16string name(path, path + std::char_traits<char>::length(path));
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  FILETIME written{};
  ASSERT_TRUE(SystemTimeToFileTime(&utc, &written));
  EXPECT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
  CloseHandle(file);
}

// The recorded events that start with prefix, oldest first.
std::vector<std::string> EventsOf(const std::string& prefix) {
  std::vector<std::string> found;
  const std::vector<std::string> events = xjsim::ui::Events();
  std::copy_if(events.begin(), events.end(), std::back_inserter(found),
               [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
  return found;
}

// The pictures the page drew: "resource at x,y" per block transfer.
std::vector<std::string> PicturesDrawn() {
  std::vector<std::string> pictures;
  for (const std::string& line : EventsOf("draw window=5101 StretchBlt dst=")) {
    const size_t at = line.find("dst=") + 4;
    const std::string place = line.substr(at, line.find(',', line.find(',', at) + 1) - at);
    const size_t res = line.find("res ") + 4;
    pictures.push_back(line.substr(res, line.find(',', res) - res) + " at " + place);
  }
  return pictures;
}

std::string Picture(UINT id, int x, int y) {
  return std::to_string(id) + " at " + std::to_string(x) + "," + std::to_string(y);
}

std::string Shell(const std::string& file) {
  return "ShellExecuteExW verb=\"open\" file=\"" + file +
         "\" result=" + std::to_string(xjsim::ui::kShellSuccess);
}

class AboutDeviceTest : public xjuitest::DeviceSheetPageTest<IDD_INFO_PAGE> {
 protected:
  // The sheet on the installed printer with the page's texts in the language of the offset.
  void Open(const Installation& setUp = {}, DWORD languageOffset = IDS_OFFSET_ENGLISH) {
    ASSERT_NO_FATAL_FAILURE(Install(setUp));
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwSprachOffset = languageOffset;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
  }

  // Clicks the control and answers with the shell calls it made.
  std::vector<std::string> ShellCallsOfClick(int id) {
    xjsim::ui::ClearEvents();
    Click(id);
    return EventsOf("ShellExecuteExW");
  }
};

class AboutDocumentTest : public xjuitest::DocumentSheetPageTest<IDD_INFO_PAGE> {
 protected:
  AboutDocumentTest() : DocumentSheetPageTest(kPrinterW) {}

  void Open(const Installation& setUp = {}) {
    ASSERT_NO_FATAL_FAILURE(Install(setUp));
    ASSERT_NO_FATAL_FAILURE(OpenSheet());
    ASSERT_NO_FATAL_FAILURE(OpenPage());
  }
};

// ---------------------------------------------------------------------------
// Versions, model and the maker's lines

struct PackageCase {
  const char* name;
  std::string packageVersion;
  bool shown;
};

void PrintTo(const PackageCase& c, std::ostream* out) { *out << c.name; }

class AboutPackageTest : public AboutDeviceTest,
                         public ::testing::WithParamInterface<PackageCase> {};

// The plug-in file is version 2.6.0.3; a package without a version is a missing piece.
TEST_P(AboutPackageTest, ThePackageVersionRowShowsOnlyWhenItDiffersFromThePlugin) {
  const PackageCase& c = GetParam();
  Open({.packageVersion = c.packageVersion});
  EXPECT_EQ(Shown(IDC_ABOUT_PACKAGE_LABEL), c.shown);
  EXPECT_EQ(Shown(IDC_ABOUT_PACKAGE_VERSION), c.shown);
  if (c.shown) {
    EXPECT_EQ(Text(IDC_ABOUT_PACKAGE_VERSION), u"2.6.1.0");
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, AboutPackageTest,
                         ::testing::Values(PackageCase{"Equal", "2.6.0.3", false},
                                           PackageCase{"Differs", "2.6.1.0", true},
                                           PackageCase{"Missing", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The plug-in's version with the file's last-write time in local time, day and month first.
TEST_F(AboutDeviceTest, TheDriverVersionCarriesThePluginFilesBuildTimeInLocalTime) {
  ASSERT_NO_FATAL_FAILURE(Install({}));
  ASSERT_TRUE(xjsim::SetSystemSetting("TimeZoneBiasMinutes", "60"));
  // 7 March 2025, 08:04:59 UTC (year, month, day of the week, day, hour, minute, second, ms).
  const SYSTEMTIME utc{2025, 3, 0, 7, 8, 4, 59, 0};
  ASSERT_NO_FATAL_FAILURE(SetLastWriteTime(kPluginFile, utc));
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  EXPECT_EQ(Text(IDC_ABOUT_VERSION), std::u16string(kPluginVersion) + u"- 0703.2025.0904 \r\n");
  EXPECT_FALSE(Shown(IDC_ABOUT_VERSION_EXTRA));
}

TEST_F(AboutDeviceTest, WithoutThePluginFileTheVersionKeepsItsTemplateText) {
  ASSERT_NO_FATAL_FAILURE(Install({}));
  ASSERT_TRUE(DeleteFileW(u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\XJDRVUI-260.DLL"));
  ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  EXPECT_EQ(Text(IDC_ABOUT_VERSION), u"-");
}

TEST_F(AboutDeviceTest, ShowsTheModelTheSystemAndTheMakersLines) {
  Open({.model = "XJC600"});
  EXPECT_EQ(Text(IDC_ABOUT_PRINTER), u"XJ C600");
  WCHAR name[kVersionTextChars] = {};
  WCHAR version[kVersionTextChars] = {};
  GetWindowsVersion(name, nullptr, version);
  EXPECT_NE(Text(IDC_ABOUT_SYSTEM_NAME), u"");
  EXPECT_EQ(Text(IDC_ABOUT_SYSTEM_NAME), std::u16string(name));
  EXPECT_EQ(Text(IDC_ABOUT_SYSTEM_VERSION), std::u16string(version));
  EXPECT_EQ(Text(IDC_ABOUT_WEB_LINK), u"https://www.pellquorvant.com");
  EXPECT_FALSE(Shown(kHelpButtonId));
}

// ---------------------------------------------------------------------------
// The port

struct PortCase {
  const char* name;
  std::string model;
  std::string port;
  bool link;           // shown as the button, else as text
  std::string opened;  // what a click on the button opens; empty: nothing
};

void PrintTo(const PortCase& c, std::ostream* out) { *out << c.name; }

class AboutPortTest : public AboutDeviceTest, public ::testing::WithParamInterface<PortCase> {};

// A network address of a printer of the Unicode-font generation opens in the browser, whole; a
// local port, and a name that is no host name or address, is plain text that opens nothing.
TEST_P(AboutPortTest, ShowsThePortAsALinkOnlyForANetworkAddress) {
  const PortCase& c = GetParam();
  Open({.model = c.model, .port = c.port});
  const std::u16string port(c.port.begin(), c.port.end());
  EXPECT_EQ(Shown(IDC_ABOUT_PORT_LINK), c.link);
  EXPECT_EQ(Shown(IDC_ABOUT_PORT_TEXT), !c.link);
  EXPECT_EQ(Text(c.link ? IDC_ABOUT_PORT_LINK : IDC_ABOUT_PORT_TEXT), port);
  if (!c.link) return;
  const std::vector<std::string> expected =
      c.opened.empty() ? std::vector<std::string>{} : std::vector<std::string>{Shell(c.opened)};
  EXPECT_EQ(ShellCallsOfClick(IDC_ABOUT_PORT_LINK), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, AboutPortTest,
    ::testing::Values(
        PortCase{"IpAddressOnAUnicodeFontModel", "XJT400U", "192.168.20.7", true,
                 "http://192.168.20.7"},
        PortCase{"HostNameLongerThan14Characters", "XJC600", "labelprinter7.plant2.local", true,
                 "http://labelprinter7.plant2.local"},
        PortCase{"IpAddressOnAnOlderModel", "XJT400", "192.168.20.7", true, ""},
        PortCase{"HostNameWithoutADot", "XJT400U", "labelprinter7", true, ""},
        PortCase{"NullPortIsAButtonThatOpensNothing", "XJT400U", "NUL:", true, ""},
        PortCase{"UsbPort", "XJT400U", "USB001", false, ""},
        PortCase{"ParallelPort", "XJT400U", "LPT1:", false, ""},
        PortCase{"SerialPort", "XJT400U", "COM3:", false, ""},
        PortCase{"FilePort", "XJT400U", "FILE:", false, ""},
        PortCase{"PromptingPort", "XJT400U", "PORTPROMPT:", false, ""},
        PortCase{"LowerCaseNullPort", "XJT400U", "nul", false, ""},
        PortCase{"NamedAddressPortWithUnderscore", "XJT400U", "IP_192.168.20.7", false, ""},
        PortCase{"PathOfAFile", "XJT400U", "C:\\Labels\\job.prn", false, ""},
        PortCase{"ShareOfAServer", "XJT400U", "\\\\server.local\\labels", false, ""},
        PortCase{"AddressWithAScheme", "XJT400U", "http://10.0.0.9/x", false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutDeviceTest, TheWebAddressButtonOpensTheMakersAddress) {
  Open();
  EXPECT_EQ(ShellCallsOfClick(IDC_ABOUT_WEB_LINK), std::vector<std::string>{Shell(kMakerAddress)});
}

// ---------------------------------------------------------------------------
// Texts

struct LanguageCase {
  const char* name;
  DWORD offset;
  std::u16string version, printer, port, reserved, visit;
};

void PrintTo(const LanguageCase& c, std::ostream* out) { *out << c.name; }

class AboutLanguageTest : public AboutDeviceTest,
                          public ::testing::WithParamInterface<LanguageCase> {};

// The labels in the sheet's language; the maker's rights line, which has its German id only, in
// every language.
TEST_P(AboutLanguageTest, TheLabelsFollowTheSheetsLanguage) {
  const LanguageCase& c = GetParam();
  Open({}, c.offset);
  EXPECT_EQ(Text(IDC_ABOUT_VERSION_LABEL), c.version);
  EXPECT_EQ(Text(IDC_ABOUT_PRINTER_LABEL), c.printer);
  EXPECT_EQ(Text(IDC_ABOUT_PORT_LABEL), c.port);
  EXPECT_EQ(Text(IDC_ABOUT_RESERVED), c.reserved);
  EXPECT_EQ(Text(IDC_ABOUT_WEB_LABEL), c.visit);
  EXPECT_EQ(Text(IDC_ABOUT_RIGHTS), u"Copyright © Pell Quorvant GmbH");
}

INSTANTIATE_TEST_SUITE_P(
    Languages, AboutLanguageTest,
    ::testing::Values(
        LanguageCase{"English", IDS_OFFSET_ENGLISH, u"Driver version:", u"Printer:", u"Port:",
                     u"All Rights Reserved.", u"For more information visit "},
        LanguageCase{"German", 0, u"Treiberversion:", u"Drucker:", u"Anschluss:",
                     u"Alle Rechte vorbehalten.", u"Weitere Informationen unter "},
        LanguageCase{"Spanish", IDS_OFFSET_SPANISH, u"Versión driver:", u"Impresora:", u"Puerto:",
                     u"Todos los derechos reservados.", u"Más información en "},
        LanguageCase{"French", IDS_OFFSET_FRENCH, u"Version pilote :", u"Imprimante :", u"Port :",
                     u"Tous droits réservés.", u"Plus d'informations sur "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutDeviceTest, EveryTextOfThePageExistsInEachLanguage) {
  const UINT ids[] = {IDS_TITLE_INFO,          IDS_DRIVER_VERSION, IDS_MORE_INFORMATION,
                      IDS_ALL_RIGHTS_RESERVED, IDS_PRINTER_MODEL,  IDS_PRINTER_PORT};
  for (const DWORD offset : {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
    for (const UINT id : ids) {
      const std::u16string text = GetResourceString(module_, offset + id);
      EXPECT_FALSE(text.empty() || text == u" ") << offset + id;
    }
  }
  EXPECT_NE(std::u16string(GetResourceString(module_, IDS_MAKER_RIGHTS)), u" ");
  for (const DWORD offset : {IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH})
    EXPECT_EQ(std::u16string(GetResourceString(module_, offset + IDS_MAKER_RIGHTS)), u" ")
        << "the rights line is loaded without the offset";
}

// ---------------------------------------------------------------------------
// Help, rights and settings

TEST_F(AboutDeviceTest, HelpOpensTheLanguagesHelpFileAtItsStartAndClosesOnLeaving) {
  Open();
  xjsim::ui::ClearEvents();
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(EventsOf("HtmlHelpW"), std::vector<std::string>{}) << "no help opened yet";
  SendMessageW(page_, WM_HELP, 0, 0);
  Notify(PSN_HELP);
  const std::vector<std::string> opened = EventsOf("HtmlHelpW");
  ASSERT_EQ(opened.size(), 2u);
  for (const std::string& line : opened) {
    EXPECT_EQ(line.rfind("HtmlHelpW command=0 data=0 file=", 0), 0u) << line;
    EXPECT_NE(line.find("XJDRV-EN-260.CHM"), std::string::npos) << line;
  }
  xjsim::ui::ClearEvents();
  EXPECT_EQ(Notify(PSN_KILLACTIVE), FALSE) << "leaving is allowed";
  EXPECT_EQ(EventsOf("HtmlHelpW"), std::vector<std::string>{"HtmlHelpW command=18 data=0"});
}

// The page stores nothing, so a user without rights sees and uses it as every other user does.
TEST_F(AboutDocumentTest, RightsDoNotMatterAndNothingIsStored) {
  ASSERT_NO_FATAL_FAILURE(Install({.port = "192.168.20.7"}));
  ASSERT_NO_FATAL_FAILURE(OpenSheet());
  Block()->dwBerechtigung = 0;
  ASSERT_NO_FATAL_FAILURE(OpenPage());
  for (const int id : {IDC_ABOUT_PORT_LINK, IDC_ABOUT_WEB_LINK}) EXPECT_TRUE(Enabled(id)) << id;
  xjsim::ui::ClearEvents();
  Click(IDC_ABOUT_PORT_LINK);
  EXPECT_EQ(EventsOf("ShellExecuteExW"), std::vector<std::string>{Shell("http://192.168.20.7")});
  const std::vector<BYTE> before = StoredValue("PrivateDevmode");
  Apply();
  EXPECT_EQ(Changes(), 0);
  EXPECT_EQ(StoredValue("PrivateDevmode"), before);
}

TEST_F(AboutDocumentTest, IsTitledInfoInTheSheetsLanguage) {
  Open();
  ASSERT_NE(PageCall(), nullptr);
  EXPECT_EQ(PageCall()->title, u"Info");
  EXPECT_EQ(Text(IDC_ABOUT_PORT_LABEL), u"Port:");
}

// ---------------------------------------------------------------------------
// Pictures

// Where the model's picture and the maker's picture stand, by sheet and horizontal resolution
// (resolutions other than 120, 144, 168 and 192 share a place).
struct PictureCase {
  int dpi;
  POINT device, document;
  int deviceMakerTop, documentMakerTop;
};

void PrintTo(const PictureCase& c, std::ostream* out) { *out << c.dpi << " dpi"; }

const auto kPictureCases = ::testing::Values(
    PictureCase{96, {300, 100}, {300, 100}, 2, 2}, PictureCase{120, {385, 120}, {330, 110}, 2, 2},
    PictureCase{144, {440, 150}, {440, 145}, 2, 3}, PictureCase{168, {540, 170}, {480, 170}, 5, 5},
    PictureCase{192, {580, 180}, {580, 180}, 4, 4}, PictureCase{216, {300, 100}, {300, 100}, 2, 2});

std::string DpiName(const ::testing::TestParamInfo<PictureCase>& info) {
  return std::to_string(info.param.dpi) + "Dpi";
}

// The pictures drawn when the page paints itself anew.
std::vector<std::string> PicturesOfRepaint(HWND page) {
  xjsim::ui::ClearEvents();
  InvalidateRect(page, nullptr, TRUE);
  UpdateWindow(page);
  return PicturesDrawn();
}

class AboutDevicePictureTest : public AboutDeviceTest,
                               public ::testing::WithParamInterface<PictureCase> {};

TEST_P(AboutDevicePictureTest, DrawsTheModelsAndTheMakersPictureWhereTheResolutionPutsThem) {
  const PictureCase& c = GetParam();
  xjsim::ui::SetScreenDpi(c.dpi);
  Open();
  EXPECT_EQ(PicturesOfRepaint(page_),
            (std::vector<std::string>{Picture(IDB_LABEL_PRINTER_U, c.device.x, c.device.y),
                                      Picture(IDB_MAKER, 15, c.deviceMakerTop)}));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, AboutDevicePictureTest, kPictureCases, DpiName);

class AboutDocumentPictureTest : public AboutDocumentTest,
                                 public ::testing::WithParamInterface<PictureCase> {};

TEST_P(AboutDocumentPictureTest, DrawsTheModelsAndTheMakersPictureWhereTheResolutionPutsThem) {
  const PictureCase& c = GetParam();
  xjsim::ui::SetScreenDpi(c.dpi);
  Open({.model = "XJC600"});
  EXPECT_EQ(PicturesOfRepaint(page_),
            (std::vector<std::string>{Picture(IDB_COLOR_PRINTER, c.document.x, c.document.y),
                                      Picture(IDB_MAKER, 15, c.documentMakerTop)}));
}

INSTANTIATE_TEST_SUITE_P(Resolutions, AboutDocumentPictureTest, kPictureCases, DpiName);

}  // namespace
