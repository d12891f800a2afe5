// The font page of the real plug-in on a printer of the simulated system: the sheet's state block
// as the document sheet fills it, a private DEVMODE with the model's defaults, the faces of the
// machine set through the stand-in. Its switch buttons per command font and Unicode-font
// generation; the code-page lists; the vector and bitmap rows; the variable fields, command
// shortcuts and Unicode faces; what Apply stores at the record's offsets.
#include "ui/pages/fonts/font_page.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pages/page_test_fixture.h"
#include "platform/sim_fonts.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/option_text_ids.h"
#include "settings/models/doc_features.h"
#include "settings/records/feature_bits.h"
#include "sheets/recording_sheet.h"
#include "support/test_support.h"
#include "ui/pages/printer_faces.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr char kPrinter[] = "Label";
constexpr int kTab1 = 6070, kTab2 = 6075, kTab3 = 6080, kTab4 = 6085;
constexpr int kCodePages = 6220, kVectorUse = 6221, kVectorInverse = 6222, kBitmapUse = 6223,
              kBitmapInverse = 6224, kShortcutCorrection = 6225, kDesegment = 6227,
              kNetCorrection = 6228, kZoom = 6115, kSpacing = 6116, kSpacingUnit = 6196;
constexpr int kSlots = 6220, kFaces = 6221, kCharSets = 6222;
constexpr int kDateStyle = 6490, kTimeStyle = 6491, kDateText = 6492, kTimeText = 6493,
              kUserText = 6496, kSpecialCounter = 6500, kAux1Direct = 6502, kNote = 6412;

// Offsets of the private DEVMODE's fields.
constexpr size_t kTimeStyleAt = 76, kDateStyleAt = 78, kAux1DirectAt = 84, kCodepageAt = 138,
                 kSendCodepageAt = 140, kVectorUseAt = 142, kVectorInverseAt = 146,
                 kDesegmentAt = 150, kZoomAt = 158, kSpacingAt = 160, kShortcutAt = 230,
                 kCharSetAt = 232, kDateTextAt = 494, kUnicodeFacesAt = 1492, kFaceBytes = 66;

constexpr DWORD kT400Features = 0x15E;
constexpr DWORD kT400UFeatures = 0x2115E;  // the Unicode-font generation

// A font the enumeration reports, by its family and full name.
xjsim::ui::InstalledFont Face(const std::u16string& family, const std::u16string& full = u"") {
  xjsim::ui::InstalledFont font;
  font.family = family;
  font.fullName = full.empty() ? family : full;
  return font;
}

class FontPageTest : public xjuitest::PageTest<IDD_FONT_PAGE> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
    xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{});
    ResetVectorFontsForTesting();
  }

  void TearDown() override {
    PageTest::TearDown();
    xjsim::ui::SetInstalledFonts(std::nullopt);
    if (heap_ != nullptr) HeapDestroy(heap_);
  }

  // A printer of the model (its GPD without device fonts on request) with the driver's help file,
  // the sheet's block and DEVMODE as the document sheet fills them: English texts, full rights.
  void Install(const char* model = "XJT400", DWORD features = kT400Features,
               bool deviceFonts = true) {
    std::string gpd = xjsettest::ModelFile(std::string(model) + ".GPD");
    if (!deviceFonts) gpd = WithoutDeviceFonts(gpd);
    const std::string help = xjtest::MakeTempDir("help") + "/XJDRV-260.CHM";
    std::ofstream(help, std::ios::binary) << "help";
    InstallPrinter(kPrinter, std::string("XJ ") + (model + 2),
                   {gpd, xjsettest::ModelFile(std::string(model) + ".XML"), help});
    heap_ = HeapCreate(0, 0, 0);
    ASSERT_NE(heap_, nullptr);
    param_ = {.cbSize = sizeof param_,
              .poemuiobj = nullptr,
              .hPrinter = Open(u"Label", PRINTER_ALL_ACCESS),
              .pPrinterName = name_.data(),
              .hModule = module_,
              .hOEMHeap = heap_,
              .pPublicDM = &publicDm_,
              .pOEMDM = &devmode_,
              .dwFlags = 0,
              .pDrvOptItems = nullptr,
              .cDrvOptItems = 0,
              .pOEMOptItems = nullptr,
              .cOEMOptItems = 0,
              .pOEMUserData = &block_,
              .OEMCUIPCallback = nullptr};
    InitDocumentUI(&param_, &block_);
    block_.dwSprachOffset = IDS_OFFSET_ENGLISH;
    block_.dwDocFeatures = features;
    block_.dwBerechtigung = kRightsFull;
    SetDevmodeDefaults(&devmode_, features);
    publicDm_.dmSize = sizeof publicDm_;
  }

  static std::string WithoutDeviceFonts(const std::string& gpd) {
    std::ifstream in(gpd, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("*DeviceFonts:");
    EXPECT_NE(at, std::string::npos);
    text.erase(at, text.find('\n', at) - at + 1);
    const std::string path =
        xjtest::MakeTempDir("gpd") + "/" + std::filesystem::path(gpd).filename().string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  static void SetVectorFontMax(DWORD max) {
    const auto* bytes = reinterpret_cast<const BYTE*>(&max);
    SetData(kPrinter, "VectorFontMax", REG_DWORD, std::vector<BYTE>(bytes, bytes + sizeof max));
  }

  void OpenPage() { CreatePage(FontInfoProc, reinterpret_cast<LPARAM>(&param_)); }

  // OK as the sheet presses it: the page is left, then applied.
  void Apply() {
    Notify(PSN_KILLACTIVE);
    Notify(PSN_APPLY);
  }

  // The pixels a control leaves its text on one line as pages are drawn: a button inside its frame
  // of 2 pixels a side, a drop-down list between its text inset of 3 pixels and its drop button of
  // 17 pixels with their borders.
  LONG TextRoom(int id, bool list) const {
    RECT r{};
    GetClientRect(GetDlgItem(page_, id), &r);
    return r.right - r.left - (list ? 3 + 17 + 2 : 2 * 2);
  }
  static LONG TextWidth(const std::u16string& text) {
    return static_cast<LONG>(text.size()) * xjsim::ui::kCellWidth;
  }

  static DWORD StoredField(size_t offset, size_t width) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(kPrinter, "PrivateDevmode", value) != ERROR_SUCCESS) return 0;
    DWORD field = 0;
    if (value.data.size() >= offset + width) std::memcpy(&field, value.data.data() + offset, width);
    return field;
  }
  static std::u16string StoredText(size_t offset, size_t bytes) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(kPrinter, "PrivateDevmode", value) != ERROR_SUCCESS) return {};
    if (value.data.size() < offset + bytes) return {};
    std::u16string text(bytes / 2, u'\0');
    std::memcpy(text.data(), value.data.data() + offset, bytes);
    return text.substr(0, text.find(u'\0'));
  }

  std::u16string name_ = u"Label";
  DOCUMENT_UI block_{};
  XJ_DEVMODE devmode_{};
  DEVMODEW publicDm_{};
  HANDLE heap_ = nullptr;
  OEMCUIPPARAM param_{};
};

// ---------------------------------------------------------------------------
// Frame and switch buttons

// The sheet adds the page through AddFontInfoPage: its template, procedure and parameter, and the
// title in the sheet's language.
TEST_F(FontPageTest, AddFontInfoPageAddsThePageTitledInTheSheetsLanguage) {
  Install();
  std::vector<std::u16string> titles;
  for (const DWORD offset : {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
    block_.dwSprachOffset = offset;
    xjuitest::RecordingSheet sheet;
    PROPSHEETUI_INFO info = sheet.Info(PROPSHEETUI_REASON_INIT, 0);
    ASSERT_EQ(AddFontInfoPage(&info, &param_, FALSE), 1);
    ASSERT_EQ(sheet.calls.size(), 1u);
    const PROPSHEETPAGEW& page = sheet.calls[0].page;
    EXPECT_TRUE(page.pfnDlgProc == FontInfoProc && page.pszTemplate == MAKEINTRESOURCEW(5107) &&
                page.lParam == reinterpret_cast<LPARAM>(&param_));
    titles.push_back(sheet.calls[0].title);
  }
  EXPECT_EQ(titles,
            (std::vector<std::u16string>{u"Schriftarten", u"Fonts", u"Fuentes", u"Polices"}));
}

TEST_F(FontPageTest, OpensOnTheAdministrationGroup) {
  Install();
  OpenPage();
  EXPECT_EQ(Text(kTab1), u"[ Administration ]");
  EXPECT_EQ(Text(kTab2), u"Variables");
  EXPECT_EQ(block_.wAnzeigeModeFont, 1);
  EXPECT_EQ(block_.wTabFont, 1);
  EXPECT_EQ(Text(6150), u"Codepage:");
  EXPECT_EQ(Text(6151), u"Vector fonts:");
  EXPECT_EQ(Text(6152), u"Vector font inverse:");
  EXPECT_EQ(Text(6153), u"Bitmap fonts:");
  EXPECT_EQ(Text(6154), u"Bitmap font inverse:");
  EXPECT_EQ(Text(6155), u"Bitmap Zoom X:");
  EXPECT_EQ(Text(6156), u"Bitmap letter spacing:");
  EXPECT_EQ(Text(6157), u"In general desegment:");
  EXPECT_EQ(Text(6158), u".NET correction:");
  EXPECT_EQ(Items(kVectorUse), (std::vector<std::u16string>{u"Use", u"Do not use"}));
  EXPECT_EQ(Items(kVectorInverse), (std::vector<std::u16string>{u"Print normal", u"Inverse"}));
  EXPECT_EQ(Items(kBitmapUse), (std::vector<std::u16string>{u"Use", u"Do not use"}));
  EXPECT_EQ(Items(kDesegment), (std::vector<std::u16string>{u"No", u"Yes"}));
  EXPECT_EQ(Items(kNetCorrection), (std::vector<std::u16string>{u"No", u"Yes"}));
  for (const int id : {kDateStyle, kDateText, kShortcutCorrection, kNote})
    EXPECT_FALSE(Shown(id)) << id;
}

TEST_F(FontPageTest, WithoutThePrivateDevmodeOnlyTheLabelsShowAndNothingIsStored) {
  Install();
  param_.pOEMDM = nullptr;
  OpenPage();
  EXPECT_EQ(Text(6150), u"Codepage:");
  EXPECT_TRUE(Items(kCodePages).empty());
  Click(kTab2);
  EXPECT_TRUE(Items(kDateStyle).empty());
  Apply();
  EXPECT_EQ(StoredField(kCodepageAt, 2), 0u);
  xjsim::RegistryValue stored;
  EXPECT_NE(xjsim::ReadPrinterDataValue(kPrinter, "PrivateDevmode", stored),
            static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(FontPageTest, WithoutTheSheetsBlockTheButtonsKeepTheirTemplateTexts) {
  Install();
  param_.pOEMUserData = nullptr;
  OpenPage();
  EXPECT_EQ(Text(kTab1), u"Verwaltung");
  EXPECT_EQ(Text(kTab2), u"Variablen");
  EXPECT_FALSE(Shown(kTab3));
  EXPECT_TRUE(Items(kCodePages).empty());
}

struct SwitchCase {
  const char* name;
  DWORD commandFont;  // bXJPLgefunden as an earlier page of the sheet left it
  DWORD features;
  std::u16string tab3;  // empty: hidden
  std::u16string tab4;
  DWORD tab3Group;  // the group button 3 opens
};
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class FontSwitchTest : public FontPageTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(FontSwitchTest, OffersTheGroupsOfTheCommandFontAndTheUnicodeFonts) {
  const SwitchCase& c = GetParam();
  Install("XJT400", c.features);
  block_.bXJPLgefunden = c.commandFont;
  OpenPage();
  EXPECT_TRUE(Shown(kTab1));
  EXPECT_TRUE(Shown(kTab2));
  EXPECT_EQ(Shown(kTab3), !c.tab3.empty());
  EXPECT_EQ(Shown(kTab4), !c.tab4.empty());
  if (!c.tab3.empty()) {
    EXPECT_EQ(Text(kTab3), c.tab3);
    Click(kTab3);
    EXPECT_EQ(Text(kTab3), u"[ " + c.tab3 + u" ]");
    EXPECT_EQ(Text(kTab1), u"Administration");
    EXPECT_EQ(block_.wAnzeigeModeFont, c.tab3Group);
    EXPECT_EQ(block_.wTabFont, 3);
  }
  if (!c.tab4.empty()) {
    EXPECT_EQ(Text(kTab4), c.tab4);
    Click(kTab4);
    EXPECT_EQ(block_.wAnzeigeModeFont, 4);
    EXPECT_EQ(block_.wTabFont, 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, FontSwitchTest,
    ::testing::Values(SwitchCase{"CommandFontAndUnicode", 1, kT400UFeatures, u"Commands",
                                 u"Unicode", 3},
                      SwitchCase{"CommandFontOnly", 1, kT400Features, u"Commands", u"", 3},
                      SwitchCase{"UnicodeOnly", 0, kT400UFeatures, u"Unicode", u"", 4},
                      SwitchCase{"Neither", 0, kT400Features, u"", u"", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontPageTest, TheVariablesButtonShowsTheVariableFieldsAndBack) {
  Install();
  OpenPage();
  Click(kTab2);
  EXPECT_EQ(Text(kTab2), u"[ Variables ]");
  EXPECT_EQ(block_.wAnzeigeModeFont, 2);
  EXPECT_TRUE(Shown(kDateStyle));
  EXPECT_FALSE(Shown(kCodePages));
  Click(kTab1);
  EXPECT_TRUE(Shown(kCodePages));
  EXPECT_FALSE(Shown(kDateStyle));
}

// The help context follows the group shown, not the button: the third button leads to the Unicode
// group where the command font is missing.
TEST_F(FontPageTest, EachGroupOpensItsHelpContext) {
  const struct {
    DWORD commandFont;
    int button;
    const char* help;
  } cases[] = {{1, kTab1, "data=91"},
               {1, kTab2, "data=92"},
               {1, kTab3, "data=93"},
               {1, kTab4, "data=94"},
               {0, kTab3, "data=94"}};
  Install("XJT400U", kT400UFeatures);
  for (const auto& c : cases) {
    block_.bXJPLgefunden = c.commandFont;
    OpenPage();
    Click(c.button);
    xjsim::ui::ClearEvents();
    SendMessageW(page_, WM_COMMAND, MAKEWPARAM(6040, BN_CLICKED), 0);
    std::vector<std::string> help;
    for (const std::string& event : xjsim::ui::Events())
      if (event.rfind("HtmlHelpW", 0) == 0) help.push_back(event.substr(0, event.find(" file")));
    EXPECT_EQ(help, std::vector<std::string>{std::string("HtmlHelpW command=15 ") + c.help})
        << c.button;
    ClosePage();
  }
}

// Each switch button, its caption bracketed, and each special-counter format show whole.
TEST_F(FontPageTest, CaptionsAndCounterFormatsShowWholeInEveryLanguage) {
  Install("XJT400U", kT400UFeatures);
  block_.bXJPLgefunden = 1;
  for (const DWORD offset : {0, IDS_OFFSET_ENGLISH, IDS_OFFSET_SPANISH, IDS_OFFSET_FRENCH}) {
    block_.dwSprachOffset = offset;
    OpenPage();
    for (const int tab : {kTab1, kTab3, kTab4, kTab2}) {
      Click(tab);
      EXPECT_LE(TextWidth(Text(tab)), TextRoom(tab, false)) << offset << " " << tab;
    }
    for (const std::u16string& format : Items(kSpecialCounter))
      EXPECT_LE(TextWidth(format), TextRoom(kSpecialCounter, true)) << offset;
    ClosePage();
  }
}

struct RightsCase {
  const char* name;
  DWORD rights;
  DWORD disableNothing;
  bool enabled;
};
void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.name; }

class FontRightsTest : public FontPageTest, public ::testing::WithParamInterface<RightsCase> {};

TEST_P(FontRightsTest, ValuesNeedTheRightToManageDocuments) {
  const RightsCase& c = GetParam();
  Install();
  block_.dwBerechtigung = c.rights;
  block_.dwDisableNothing = c.disableNothing;
  block_.bXJPLgefunden = 1;
  OpenPage();
  for (const int id : {kCodePages, kDesegment, kNetCorrection, 6150})
    EXPECT_EQ(Enabled(id), c.enabled) << id;
  Click(kTab2);
  for (const int id : {kDateStyle, kDateText, kAux1Direct}) EXPECT_EQ(Enabled(id), c.enabled) << id;
  Click(kTab3);
  EXPECT_EQ(Enabled(kShortcutCorrection), c.enabled);
}

INSTANTIATE_TEST_SUITE_P(
    Rights, FontRightsTest,
    ::testing::Values(RightsCase{"ManageDocuments", kRightManageDocuments, 0, true},
                      RightsCase{"ManagePrinterOnly", kRightManagePrinter, 0, false},
                      RightsCase{"DisableNothing", 0, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Code pages

TEST_F(FontPageTest, AGemCodePageHasNoPlaceInTheUnicodeList) {
  Install("XJT400U", kT400UFeatures);
  devmode_.bSendCodepage = 1;
  devmode_.wCodepage = 5;
  OpenPage();
  EXPECT_EQ(Items(kCodePages).size(), 12u);
  EXPECT_EQ(Selection(kCodePages), CB_ERR);
}

// Saving while the list has no selection keeps the stored code page.
TEST_F(FontPageTest, NoCodePageSelectedKeepsTheStoredCodePage) {
  Install("XJT400U", kT400UFeatures);
  devmode_.bSendCodepage = 1;
  devmode_.wCodepage = 5;
  OpenPage();
  Pick(kDesegment, 1);
  Apply();
  EXPECT_EQ(StoredField(kDesegmentAt, 2), 1u);
  EXPECT_EQ(StoredField(kSendCodepageAt, 2), 1u);
  EXPECT_EQ(StoredField(kCodepageAt, 2), 5u);
}

TEST_F(FontPageTest, Codepage852OnAUnicodePrinterStoresIndex9) {
  Install("XJT400U", kT400UFeatures);
  OpenPage();
  PickText(kCodePages, u"Codepage 852 (Slavic)");
  EXPECT_EQ(Selection(kCodePages), 4);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredField(kSendCodepageAt, 2), 1u);
  EXPECT_EQ(StoredField(kCodepageAt, 2), 9u);
}

struct Codepage852Case {
  const char* name;
  DWORD interfaceFeatures;
  LRESULT selection;
};
void PrintTo(const Codepage852Case& c, std::ostream* out) { *out << c.name; }

class Codepage852Test : public FontPageTest,
                        public ::testing::WithParamInterface<Codepage852Case> {};

TEST_P(Codepage852Test, ShowsOnOlderPrintersOnlyWithTheExtendedCodePages) {
  const Codepage852Case& c = GetParam();
  Install();
  block_.SuppFeatures.dwFeature[FEATURE_INTERFACE] = c.interfaceFeatures;
  devmode_.bSendCodepage = 1;
  devmode_.wCodepage = 9;
  OpenPage();
  EXPECT_EQ(Selection(kCodePages), c.selection);
  if (c.selection != CB_ERR) {
    EXPECT_EQ(Text(kCodePages), u"Codepage 852");
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, Codepage852Test,
                         ::testing::Values(Codepage852Case{"Extended",
                                                           INTERFACEFLAG_EXTENDED_CODEPAGE, 10},
                                           Codepage852Case{"NotExtended", 0, CB_ERR}),
                         [](const auto& info) { return std::string(info.param.name); });

// A code page that is not sent shows as such, and picking "ANSI" then sends code page 0.
TEST_F(FontPageTest, ACodePageNotSentShowsDoNotSend) {
  Install();
  devmode_.bSendCodepage = 0;
  devmode_.wCodepage = 0;
  OpenPage();
  EXPECT_EQ(Selection(kCodePages), 0);
  EXPECT_EQ(Text(kCodePages), u"Do not send codepage");
  Pick(kCodePages, 1);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredField(kSendCodepageAt, 2), 1u);
  EXPECT_EQ(StoredField(kCodepageAt, 2), 0u);
}

TEST_F(FontPageTest, DoNotSendStoresNoCodePage) {
  Install();
  devmode_.bSendCodepage = 1;
  devmode_.wCodepage = 3;
  OpenPage();
  EXPECT_EQ(Text(kCodePages), u"GEM german");
  Pick(kCodePages, 0);
  Apply();
  EXPECT_EQ(StoredField(kSendCodepageAt, 2), 0u);
  EXPECT_EQ(StoredField(kCodepageAt, 2), 0u);
}

// ---------------------------------------------------------------------------
// Bitmap fonts

TEST_F(FontPageTest, BitmapNumbersAreClampedWhenSaved) {
  Install();
  OpenPage();
  Type(kSpacing, u"0");
  Type(kZoom, u"12");
  EXPECT_EQ(devmode_.wBitmapFontZoom, 1) << "typing stores nothing";
  EXPECT_GE(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredField(kZoomAt, 2), 9u);
  EXPECT_EQ(StoredField(kSpacingAt, 2), 1u);
  EXPECT_EQ(Text(kZoom), u"9");
  EXPECT_EQ(Text(kSpacing), u"1");
}

TEST_F(FontPageTest, DoNotUseDisablesTheBitmapRowsAtOnce) {
  Install();
  OpenPage();
  EXPECT_TRUE(Enabled(kZoom));
  Pick(kBitmapUse, 1);
  for (const int id : {6154, kBitmapInverse, 6155, kZoom, 6156, kSpacing, kSpacingUnit})
    EXPECT_FALSE(Enabled(id)) << id;
  Pick(kBitmapUse, 0);
  EXPECT_TRUE(Enabled(kZoom));
}

TEST_F(FontPageTest, WithoutDeviceFontsTheBitmapRowsAreDisabled) {
  Install("XJT400", kT400Features, false);
  OpenPage();
  for (const int id :
       {6153, kBitmapUse, 6154, kBitmapInverse, 6155, kZoom, 6156, kSpacing, kSpacingUnit})
    EXPECT_FALSE(Enabled(id)) << id;
  EXPECT_TRUE(Enabled(kCodePages));
}

struct VectorCase {
  const char* name;
  std::vector<xjsim::ui::InstalledFont> faces;
  int vectorFontMax;  // -1: the printer has no such value
  bool enabled;
};
void PrintTo(const VectorCase& c, std::ostream* out) { *out << c.name; }

class VectorFontTest : public FontPageTest, public ::testing::WithParamInterface<VectorCase> {};

TEST_P(VectorFontTest, TheVectorRowsNeedAnInstalledVectorFace) {
  const VectorCase& c = GetParam();
  xjsim::ui::SetInstalledFonts(c.faces);
  Install();
  if (c.vectorFontMax >= 0) SetVectorFontMax(static_cast<DWORD>(c.vectorFontMax));
  OpenPage();
  for (const int id : {6151, kVectorUse, 6152, kVectorInverse})
    EXPECT_EQ(Enabled(id), c.enabled) << id;
}

INSTANTIATE_TEST_SUITE_P(
    Faces, VectorFontTest,
    ::testing::Values(VectorCase{"Swiss", {Face(u"Swiss 721 Bold LP")}, 12, true},
                      VectorCase{"MonospaceEitherFace", {Face(u"Monospace 821")}, 12, true},
                      VectorCase{"AboveTheRange", {Face(u"OCR-B")}, 12, false},
                      VectorCase{"NoRange", {Face(u"Swiss 721 Bold LP")}, -1, false},
                      VectorCase{"RangeZero", {Face(u"Swiss 721 Bold LP")}, 0, false},
                      VectorCase{"NoVectorFace", {Face(u"Arial")}, 23, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FontPageTest, DoNotUseForVectorFontsDisablesTheInverseChoiceAndIsStored) {
  xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{Face(u"Swiss 721 Bold LP")});
  Install();
  SetVectorFontMax(12);
  OpenPage();
  ASSERT_TRUE(Enabled(kVectorInverse));
  Pick(kVectorUse, 1);
  EXPECT_FALSE(Enabled(6152));
  EXPECT_FALSE(Enabled(kVectorInverse));
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredField(kVectorUseAt, 2), 1u);
  EXPECT_EQ(StoredField(kVectorInverseAt, 2), 0u);
}

TEST_F(FontPageTest, AnInstalledCommandFontOffersTheShortcuts) {
  xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{Face(u"XJPL Command LP")});
  Install();
  OpenPage();
  EXPECT_EQ(block_.bXJPLgefunden, 1u);
  EXPECT_EQ(Text(kTab3), u"Commands");
  EXPECT_FALSE(Shown(kTab4));
}

TEST_F(FontPageTest, WithoutAVectorFaceTheVectorRowsAreDisabled) {
  Install();
  SetVectorFontMax(12);
  OpenPage();
  for (const int id : {6151, kVectorUse, 6152, kVectorInverse}) EXPECT_FALSE(Enabled(id)) << id;
}

// ---------------------------------------------------------------------------
// Variable fields

TEST_F(FontPageTest, AChosenDateFormatIsWrittenAsTheFieldCommand) {
  Install();
  OpenPage();
  Click(kTab2);
  Pick(kDateStyle, 4);
  EXPECT_EQ(Text(kDateText), u"=CL(0;0;1)<MO/DD/YYYY>");
  EXPECT_GE(Changes(), 1);
  Pick(kTimeStyle, 1);
  EXPECT_EQ(Text(kTimeText), u"=CL(0;0;1)<HE:MI:SS AM>");
  Apply();
  EXPECT_EQ(StoredField(kDateStyleAt, 2), 4u);
  EXPECT_EQ(StoredField(kTimeStyleAt, 2), 1u);
  EXPECT_EQ(StoredText(kDateTextAt, 122), u"=CL(0;0;1)<MO/DD/YYYY>");
}

TEST_F(FontPageTest, TheFormatListsReadTheSameInEveryLanguage) {
  Install();
  block_.bXJPLgefunden = 1;
  OpenPage();
  Click(kTab2);
  EXPECT_EQ(Items(kDateStyle),
            (std::vector<std::u16string>{u"DD.MO.YYYY", u"DD. GSO YYYY", u"GLD, DD.GMO.YY",
                                         u"GLD, DD.GMO YYYY", u"MO/DD/YYYY"}));
  EXPECT_EQ(Items(kTimeStyle), (std::vector<std::u16string>{u"HH:MI:SS", u"HE:MI:SS AM"}));
  EXPECT_EQ(Items(kSpecialCounter)[2], u"Start value (x)     Increment (0-9)     Interval (0-9)");
  Click(kTab3);
  EXPECT_EQ(Items(kShortcutCorrection), (std::vector<std::u16string>{u"Aus", u"Ein"}));
}

TEST_F(FontPageTest, TypedTextsAreStoredCutTo59Characters) {
  Install();
  OpenPage();
  Click(kTab2);
  const std::u16string longText(70, u'x');
  Paste(kUserText, longText);
  EXPECT_GE(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredText(kDateTextAt + 3 * 122, 122), std::u16string(59, u'x'));
}

TEST_F(FontPageTest, DirectIsWrittenAtOnce) {
  Install();
  OpenPage();
  Click(kTab2);
  Click(kAux1Direct);
  EXPECT_EQ(devmode_.bAux1UseDirect, 1u);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredField(kAux1DirectAt, 4), 1u);
}

struct ModelCase {
  const char* name;
  std::u16string driverName;
  bool dateEnabled;
  bool userEnabled;
};
void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }

class VariableModelTest : public FontPageTest, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(VariableModelTest, DisablesTheFieldsTheModelFillsItself) {
  const ModelCase& c = GetParam();
  Install();
  SetText(kPrinter, "DriverName", c.driverName);
  OpenPage();
  Click(kTab2);
  for (const int id : {kDateStyle, kDateText, kTimeStyle, kTimeText, 6515, 6518})
    EXPECT_EQ(Enabled(id), c.dateEnabled) << id;
  for (const int id : {kUserText, 6525, 6526}) EXPECT_EQ(Enabled(id), c.userEnabled) << id;
  EXPECT_TRUE(Enabled(kSpecialCounter));
}

INSTANTIATE_TEST_SUITE_P(
    Models, VariableModelTest,
    ::testing::Values(ModelCase{"LabelPrinter", u"XJ T400", true, true},
                      ModelCase{"NoClock", u"XJ E200", false, false},
                      ModelCase{"NoClockSecondGeneration", u"XJ E202", true, true},
                      ModelCase{"NoKeyboard", u"XJ M600", true, false},
                      ModelCase{"NoKeyboardSecondGeneration", u"XJ M602", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Command shortcuts

TEST_F(FontPageTest, TheShortcutReferenceNeedsTheCommandFont) {
  Install("XJT400U", kT400UFeatures);
  OpenPage();
  Click(kTab3);  // the Unicode group without the command font
  EXPECT_EQ(block_.wAnzeigeModeFont, 4);
  ClosePage();
  block_.bXJPLgefunden = 1;
  OpenPage();
  Click(kTab3);
  EXPECT_EQ(block_.wAnzeigeModeFont, 3);
  EXPECT_EQ(Text(kNote),
            u"ID and text are to be formatted with XJPL command LP font and separated with e.g. "
            u"Arial font.");
  EXPECT_EQ(Text(6398), u"Formatting");
  EXPECT_EQ(Text(6404), u"Direct commands");
  EXPECT_TRUE(Enabled(6399));
  Pick(kShortcutCorrection, 1);
  EXPECT_EQ(Changes(), 1);
  Apply();
  EXPECT_EQ(StoredField(kShortcutAt, 2), 1u);
}

// ---------------------------------------------------------------------------
// Unicode faces

TEST_F(FontPageTest, AnEmptyFirstSlotProposesArialUnicodeButStaysEmpty) {
  xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{
      Face(u"Arial"), Face(u"Arial Unicode MS"), Face(u"XJ Code 128"), Face(u"@MS Gothic"),
      Face(u"Times New Roman"), Face(u"Times")});
  Install("XJT400U", kT400UFeatures);
  OpenPage();
  Click(kTab3);
  EXPECT_EQ(Items(kFaces), (std::vector<std::u16string>{u"_ Do not use", u"Arial",
                                                        u"Arial Unicode MS", u"Times New Roman"}));
  EXPECT_EQ(Text(kFaces), u"Arial Unicode MS");
  EXPECT_EQ(Items(kSlots), (std::vector<std::u16string>{u"1", u"2", u"3", u"4"}));
  EXPECT_EQ(Items(kCharSets),
            (std::vector<std::u16string>{u"Helvetica Roman", u"Helvetica Bold", u"Monospace"}));
  EXPECT_EQ(devmode_.szWGL4_Schriftart[0][0], 0);
  EXPECT_EQ(Changes(), 1);
  Pick(kFaces, 2);
  EXPECT_EQ(std::u16string(devmode_.szWGL4_Schriftart[0]), u"Arial Unicode MS");
  Apply();
  EXPECT_EQ(StoredText(kUnicodeFacesAt, kFaceBytes), u"Arial Unicode MS");
}

TEST_F(FontPageTest, AStoredFaceThatIsNotInstalledGivesWayToDoNotUse) {
  xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{Face(u"Arial")});
  Install("XJT400U", kT400UFeatures);
  std::memcpy(devmode_.szWGL4_Schriftart[0], u"Gone Face", sizeof u"Gone Face");
  OpenPage();
  Click(kTab3);
  EXPECT_EQ(Selection(kFaces), 0);
  EXPECT_EQ(std::u16string(devmode_.szWGL4_Schriftart[0]), u"_ Do not use");
  EXPECT_EQ(Changes(), 1);
}

TEST_F(FontPageTest, ASlotShowsAndTakesItsOwnFaceAndCharacterSet) {
  xjsim::ui::SetInstalledFonts(
      std::vector<xjsim::ui::InstalledFont>{Face(u"Arial"), Face(u"Courier New")});
  Install("XJT400U", kT400UFeatures);
  std::memcpy(devmode_.szWGL4_Schriftart[0], u"Arial", sizeof u"Arial");
  std::memcpy(devmode_.szWGL4_Schriftart[2], u"Courier New", sizeof u"Courier New");
  devmode_.wCharSet[2] = 2;
  OpenPage();
  Click(kTab3);
  EXPECT_EQ(Text(kFaces), u"Arial");
  Pick(kSlots, 2);
  EXPECT_EQ(Text(kFaces), u"Courier New");
  EXPECT_EQ(Selection(kCharSets), 2);
  EXPECT_EQ(Changes(), 0);
  Pick(kFaces, 1);
  Pick(kCharSets, 1);
  EXPECT_EQ(std::u16string(devmode_.szWGL4_Schriftart[2]), u"Arial");
  EXPECT_EQ(std::u16string(devmode_.szWGL4_Schriftart[0]), u"Arial");
  EXPECT_EQ(devmode_.wCharSet[2], 1);
  EXPECT_EQ(devmode_.wCharSet[0], 0);
  Apply();
  EXPECT_EQ(StoredText(kUnicodeFacesAt + 2 * kFaceBytes, kFaceBytes), u"Arial");
  EXPECT_EQ(StoredField(kCharSetAt + 4, 2), 1u);
}

// ---------------------------------------------------------------------------
// Texts

TEST_F(FontPageTest, EveryTextLoadsInEachLanguage) {
  std::vector<UINT> ids = {IDS_TITLE_FONTS, IDS_CODEPAGE, IDS_USE,
                           IDS_YES,         IDS_NO,       IDS_CODEPAGE_NOT_SENT};
  for (UINT id = IDS_CODEPAGE_STANDARD_0; id <= IDS_CODEPAGE_UNICODE; ++id) ids.push_back(id);
  for (UINT id = IDS_FONT_TAB_UNICODE; id <= IDS_FONT_TAB_ADMINISTRATION; ++id) ids.push_back(id);
  for (UINT id = IDS_FONT_BITMAP_FONTS; id <= IDS_FONT_AUTO_COMPOSITION; ++id) {
    if (id != IDS_USE && id != 13075 && id != 13096) ids.push_back(id);
  }
  for (UINT id : {IDS_FONT_SHORTCUTS_TYPE, IDS_COMMAND_FONT_USAGE, IDS_COMMAND_FONT_MISSING,
                  IDS_FONT_SPECIAL_COUNTER_FIRST, IDS_FONT_SPECIAL_COUNTER_FIRST + 1,
                  IDS_FONT_SPECIAL_COUNTER_FIRST + 2})
    ids.push_back(id);
  // Loaded without the language offset, so present in the base language.
  std::vector<UINT> baseIds = {IDS_OFF, IDS_ON, IDS_FONT_HELVETICA_BOLD, IDS_FONT_HELVETICA_ROMAN,
                               IDS_FONT_MONOSPACE};
  for (UINT id = IDS_FONT_DATE_STYLE_FIRST; id < IDS_FONT_DATE_STYLE_FIRST + 7; ++id)
    baseIds.push_back(id);
  for (const UINT offset : {0u, 10000u, 20000u, 30000u}) {
    for (const UINT id : ids) {
      WCHAR text[260] = {};
      EXPECT_GT(LoadStringW(module_, id + offset, text, 260), 0) << id + offset;
    }
  }
  for (const UINT id : baseIds) {
    WCHAR text[260] = {};
    EXPECT_GT(LoadStringW(module_, id, text, 260), 0) << id;
  }
}

}  // namespace
