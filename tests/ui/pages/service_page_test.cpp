// The service page of the real plug-in on a simulated system: a printer of a sample model with its
// printer-interface record and private DEVMODE stored, the device sheet's blocks as the common-UI
// calls and the sheet's REASON_INIT make them, and the page opened from the sheet's recorded page
// and driven by the scripted user. The groups and their switch buttons with and without the
// command font, the rights, the language choice and its stored bytes, the five automatic-import
// files, and the reset, export and import of the settings with the sheet closed through the sheet.
#include "ui/pages/service/service_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "pages/device_sheet_fixture.h"
#include "platform/sim_ui.h"
#include "platform/simulation.h"
#include "printer_fixture.h"
#include "settings/records/feature_bits.h"
#include "settings/records/printer_records.h"
#include "settings/xml/settings_xml.h"
#include "support/test_support.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/settings_files/settings_import.h"
#include "ui/state/state_blocks.h"

namespace {

constexpr char kPrinter[] = "Label";
constexpr char16_t kPrinterW[] = u"Label";
constexpr char kModel[] = "XJ M600";

constexpr int kTabs[] = {6070, 6075, 6080, 6085};
constexpr int kHelp = 6040;
constexpr int kReset = 6044, kExport = 5142, kImport = 5143;
constexpr int kRowLabel1 = 6150, kRowLabel2 = 6151;
constexpr int kCommandList = 5136, kSend = 5137;
constexpr int kModeCombo = 6220, kLanguageCombo = 6221;
constexpr int kHint = 6060;
constexpr int kFileLabels[] = {6152, 6153, 6154, 6155, 6156};
constexpr int kFileEdits[] = {6112, 6113, 6114, 6115, 6116};
constexpr int kBrowse[] = {6311, 6312, 6313, 6314, 6315};

// The controls of each group.
const std::vector<int> kSettingsControls = {kReset, kExport, kImport, kRowLabel1, kRowLabel2};
const std::vector<int> kCommandControls = {kCommandList, kSend, kRowLabel1, kRowLabel2};
const std::vector<int> kLanguageControls = {kRowLabel1, kModeCombo, kRowLabel2, kLanguageCombo};
const std::vector<int> kAutoImportControls = {kHint, 6152, 6153, 6154, 6155, 6156, 6112, 6113,
                                              6114,  6115, 6116, 6311, 6312, 6313, 6314, 6315};

// The interface record's framing and language fields as stored, and the stored automatic-import
// files: five paths of 260 wide characters.
constexpr size_t kSohEtbAt = 20, kSpracheAt = 2192, kSprachModusAt = 2196;
constexpr size_t kFilesBytes = 2600, kPathBytes = 520;

using xjuitest::BytesOf;
using xjuitest::FieldAt;

using xjuitest::Logged;

std::vector<std::string> EventsStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : xjsim::ui::Events()) {
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  }
  return out;
}

// The stored automatic-import value with the given paths.
std::vector<BYTE> FilesValue(const std::vector<std::u16string>& paths) {
  std::vector<BYTE> bytes(kFilesBytes, 0);
  for (size_t n = 0; n < paths.size(); ++n)
    std::memcpy(bytes.data() + n * kPathBytes, paths[n].data(), paths[n].size() * 2);
  return bytes;
}

xjsim::ui::InstalledFont Face(const std::u16string& name) {
  xjsim::ui::InstalledFont font;
  font.family = name;
  font.fullName = name;
  return font;
}

class ServicePageTest : public xjuitest::DeviceSheetPageTest<IDD_SERVICE_PAGE> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DeviceSheetPageTest::SetUp());
    interface_ = {};
    xjsim::ui::SetInstalledFonts(std::vector<xjsim::ui::InstalledFont>{Face(u"XJPL Command LP")});
    // The page starts with its first group whatever group the record holds.
    interface_.wServiceAnzeigeMode = 3;
    interface_.dwSprache = 1;
    interface_.dwSprachModus = 1;
    interface_.dwSohEtb = 1;
    WCHAR folder[MAX_PATH] = {};
    ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, folder), S_OK);
    documents_ = folder;
    driverFolder_ = documents_ + u"\\Pell Quorvant GmbH\\Driver";
  }

  void TearDown() override {
    DeviceSheetPageTest::TearDown();
    xjsim::ui::SetInstalledFonts(std::nullopt);
  }

  void Install() {
    InstallPrinter(kPrinter, kModel,
                   {xjsettest::ModelFile("XJM600.GPD"), xjsettest::ModelFile("XJM600.XML")});
    SetText(kPrinter, "Model", model_);
    // The driver's name, which names the model's settings file beside the GPD.
    SetText(kPrinter, "DriverName", u"XJM600");
    SUPP_FEATURES features{};
    features.dwFeature[FEATURE_INTERFACE] = INTERFACEFLAG_USERDEF_SOHETB;
    SetData(kPrinter, "SuppFeatures", REG_BINARY, BytesOf(features));
    SetData(kPrinter, "PrinterInterface", REG_BINARY, BytesOf(interface_));
    // The model's private DEVMODE, which the export needs.
    ASSERT_TRUE(ImportPrivateDevmode(Open(kPrinterW, PRINTER_ALL_ACCESS), nullptr, nullptr,
                                     ImportSheet::None, 1, nullptr));
    if (files_) SetData(kPrinter, "XMLDocSetFiles", REG_BINARY, *files_);
  }

  void OpenAll() {
    ASSERT_NO_FATAL_FAILURE(Install());
    ASSERT_NO_FATAL_FAILURE(OpenSheet(kPrinterW));
    Block()->dwDeviceOptions = deviceOptions_;
    if (rights_) Block()->dwBerechtigung = *rights_;
    Block()->dwDisableNothing = disableNothing_;
    ASSERT_NO_FATAL_FAILURE(OpenPage());
    // The sheet's answers to the page are recorded beside those of the fixture.
    previousSheetProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(sheet_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingSheetProc)));
    xjsim::ui::ClearEvents();
  }

  PRN_INTERFACE& Record() { return Block()->PrinterParam.Interface; }

  static std::vector<BYTE> PrinterData(const char* name) {
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(kPrinter, name, value) != ERROR_SUCCESS) return {};
    return value.data;
  }

  // The controls of the list that are shown, in its order.
  std::vector<int> ShownOf(const std::vector<int>& ids) const {
    std::vector<int> shown;
    for (int id : ids) {
      if (Shown(id)) shown.push_back(id);
    }
    return shown;
  }
  std::vector<int> EnabledOf(const std::vector<int>& ids) const {
    std::vector<int> enabled;
    for (int id : ids) {
      if (Enabled(id)) enabled.push_back(id);
    }
    return enabled;
  }

  // The user's click and the answers to the dialogs it opens, in order.
  static void ClickAnswering(int id, const std::vector<std::optional<std::u16string>>& files,
                             const std::vector<int>& answers) {
    xjsim::ui::Script script;
    script.Click(id).Within(IDD_SERVICE_PAGE);
    for (const auto& file : files) script.File(file);
    for (int answer : answers) script.Answer(answer);
    xjsim::ui::Run(script);
  }

  static std::vector<WPARAM>& PressedButtons() {
    static std::vector<WPARAM> pressed;
    return pressed;
  }

  std::u16string model_ = u"XJ M600";
  DWORD deviceOptions_ = 1;
  std::optional<DWORD> rights_;
  DWORD disableNothing_ = 0;
  PRN_INTERFACE interface_{};
  std::optional<std::vector<BYTE>> files_;
  std::u16string documents_;
  std::u16string driverFolder_;

 private:
  static LRESULT CALLBACK RecordingSheetProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == PSM_PRESSBUTTON) PressedButtons().push_back(wParam);
    return CallWindowProcW(previousSheetProc_, hwnd, message, wParam, lParam);
  }
  static inline WNDPROC previousSheetProc_ = nullptr;
};

// ---------------------------------------------------------------------------
// The groups

TEST_F(ServicePageTest, OpensOnTheSettingsGroupWithItsTexts) {
  PressedButtons().clear();
  OpenAll();
  EXPECT_EQ(Text(kTabs[0]), u"[ Settings ]");
  EXPECT_EQ(Text(kTabs[1]), u"Printer commands");
  EXPECT_EQ(Text(kTabs[2]), u"Language");
  EXPECT_EQ(Text(kTabs[3]), u"Autom. Import");
  EXPECT_FALSE(Shown(kHelp));
  EXPECT_EQ(Record().wServiceAnzeigeMode, 1);
  EXPECT_EQ(ShownOf(kSettingsControls), kSettingsControls);
  EXPECT_EQ(EnabledOf(kSettingsControls), kSettingsControls);
  EXPECT_TRUE(
      ShownOf({kCommandList, kSend, kModeCombo, kLanguageCombo, kHint, 6112, 6311}).empty());
  EXPECT_EQ(Text(kReset), u"Load default values");
  EXPECT_EQ(Text(kRowLabel1), u"Driver reset:");
  EXPECT_EQ(Text(kRowLabel2), u"Driver settings:");
  EXPECT_EQ(Text(kExport), u"&Export");
  EXPECT_EQ(Text(kImport), u"&Import");
}

// Each switch button shows its group alone and brackets its caption; the record keeps the group.
TEST_F(ServicePageTest, EachButtonShowsItsGroupAlone) {
  const struct {
    int group;
    std::vector<int> controls;
    std::u16string caption;
  } cases[] = {
      {2, kCommandControls, u"[ Printer commands ]"},
      {3, kLanguageControls, u"[ Language ]"},
      {4, kAutoImportControls, u"[ Autom. Import ]"},
      {1, kSettingsControls, u"[ Settings ]"},
  };
  OpenAll();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    Click(kTabs[c.group - 1]);
    EXPECT_EQ(Record().wServiceAnzeigeMode, c.group);
    EXPECT_EQ(Text(kTabs[c.group - 1]), c.caption);
    std::vector<int> others;
    for (const std::vector<int>* group :
         {&kSettingsControls, &kCommandControls, &kLanguageControls, &kAutoImportControls}) {
      for (int id : *group) {
        if (std::find(c.controls.begin(), c.controls.end(), id) == c.controls.end())
          others.push_back(id);
      }
    }
    EXPECT_EQ(ShownOf(c.controls), c.controls);
    EXPECT_TRUE(ShownOf(others).empty());
  }
}

// The printer-command group on the page: the list filled in the sheet's language, and the chosen
// command sent by the send button as a job of the printer's queue, in the record's framing (1:
// '^' and '_').
TEST_F(ServicePageTest, TheSendButtonSendsTheChosenCommand) {
  OpenAll();
  Click(kTabs[1]);
  const std::vector<std::u16string> items = Items(kCommandList);
  ASSERT_NE(std::find(items.begin(), items.end(), u"Status print"), items.end());
  PickText(kCommandList, u"Status print");
  Click(kSend);
  std::vector<xjsim::Job> jobs;
  ASSERT_EQ(xjsim::ListJobs(jobs), static_cast<DWORD>(ERROR_SUCCESS));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].document, "Printer Configuration");
  std::vector<BYTE> bytes;
  ASSERT_EQ(xjsim::ReadJobBytes(jobs[0].id, bytes), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "^FCMQ--r0-------_");
}

// The automatic-import group is offered only where the command font, in which the jobs name its
// files, is installed; a model without device options leaves its button inert.
TEST_F(ServicePageTest, TheFourthButtonNeedsTheCommandFontAndDeviceOptions) {
  const struct {
    const char* name;
    std::vector<xjsim::ui::InstalledFont> fonts;
    DWORD deviceOptions;
    bool shown;
    WORD groupAfterClick;
  } cases[] = {
      {"command font", {Face(u"XJPL Command LP")}, 1, true, 4},
      {"no device options", {Face(u"XJPL Command LP")}, 0, true, 1},
      {"other faces only", {Face(u"XJ Code 39"), Face(u"Arial")}, 1, false, 1},
      {"no fonts", {}, 1, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    xjsim::ui::SetInstalledFonts(c.fonts);
    deviceOptions_ = c.deviceOptions;
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    EXPECT_EQ(Shown(kTabs[3]), c.shown);
    if (c.shown) {
      Click(kTabs[3]);
      EXPECT_EQ(Record().wServiceAnzeigeMode, c.groupAfterClick);
      EXPECT_EQ(Shown(kHint), c.groupAfterClick == 4);
      EXPECT_EQ(Text(kTabs[0]), c.groupAfterClick == 4 ? u"Settings" : u"[ Settings ]");
      EXPECT_EQ(Text(kTabs[3]), c.groupAfterClick == 4 ? u"[ Autom. Import ]" : u"Autom. Import");
    }
    TearDown();
    SetUp();
  }
}

// A user who may not manage the printer sees every group's values disabled, unless
// "DisableNothing" is set.
TEST_F(ServicePageTest, ValuesNeedTheRightToManageThePrinter) {
  const struct {
    const char* name;
    DWORD rights;
    DWORD disableNothing;
    bool enabled;
  } cases[] = {
      {"full rights", kRightsFull, 0, true},
      {"documents only", kRightsFull & ~kRightManagePrinter, 0, false},
      {"documents only, DisableNothing", kRightsFull & ~kRightManagePrinter, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rights_ = c.rights;
    disableNothing_ = c.disableNothing;
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    const std::vector<int> none;
    EXPECT_EQ(EnabledOf(kSettingsControls), c.enabled ? kSettingsControls : none);
    Click(kTabs[2]);
    EXPECT_EQ(EnabledOf(kLanguageControls), c.enabled ? kLanguageControls : none);
    Click(kTabs[3]);
    EXPECT_EQ(EnabledOf(kAutoImportControls), c.enabled ? kAutoImportControls : none);
    // The switch buttons stay usable.
    EXPECT_EQ(EnabledOf({6070, 6075, 6080, 6085}), (std::vector<int>{6070, 6075, 6080, 6085}));
    TearDown();
    SetUp();
  }
}

// Every text of the page exists in each language.
TEST_F(ServicePageTest, EveryTextExistsInEachLanguage) {
  const UINT ids[] = {IDS_TITLE_SERVICE,
                      IDS_TAB_SETTINGS,
                      IDS_TAB_PRINTER_COMMANDS,
                      IDS_TAB_LANGUAGE,
                      IDS_TAB_AUTOIMPORT,
                      IDS_LOAD_DEFAULTS,
                      IDS_DRIVER_RESET,
                      IDS_DRIVER_SETTINGS,
                      IDS_DEFAULT_SETTINGS_NAME,
                      IDS_DEVICE_SETTINGS_CAPTION,
                      IDS_OVERWRITE_WITH_SETTINGS,
                      IDS_PROPERTIES_WILL_CLOSE,
                      IDS_OTHER_PRINTER_QUESTION,
                      IDS_IMPORT_SETTINGS_CAPTION,
                      IDS_COPIES_AUTOMATIC,
                      IDS_COPIES_MANUAL,
                      IDS_LANGUAGE_SELECTION,
                      IDS_LANGUAGE_GERMAN,
                      IDS_LANGUAGE_ENGLISH,
                      IDS_LANGUAGE_SPANISH,
                      IDS_LANGUAGE_FRENCH,
                      IDS_LANGUAGE,
                      IDS_AUTOIMPORT_HINT,
                      IDS_AUTOIMPORT_PATH_TOO_LONG,
                      IDS_WRONG_FILE_NAME,
                      IDS_VALUE_NOT_EXPORTED,
                      IDS_TARGET_NOT_A_FILE};
  for (const UINT offset : {0u, 10000u, 20000u, 30000u}) {
    for (const UINT id : ids) {
      WCHAR text[MAX_PATH] = {};
      EXPECT_GT(LoadStringW(module_, id + offset, text, MAX_PATH), 0) << id + offset;
      EXPECT_NE(std::u16string(text).find_first_not_of(u' '), std::u16string::npos) << id + offset;
    }
  }
}

// ---------------------------------------------------------------------------
// The language group

TEST_F(ServicePageTest, TheLanguageGroupShowsTheRecordsChoice) {
  const struct {
    DWORD mode;
    DWORD language;
    bool languageEnabled;
  } cases[] = {{0, 0, false}, {1, 2, true}, {1, 3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 10 + c.language);
    interface_.dwSprachModus = c.mode;
    interface_.dwSprache = c.language;
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    Click(kTabs[2]);
    EXPECT_EQ(Text(kRowLabel1), u"Language selection:");
    EXPECT_EQ(Text(kRowLabel2), u"Language:");
    EXPECT_EQ(Items(kModeCombo), (std::vector<std::u16string>{u"Automatic", u"Manual"}));
    EXPECT_EQ(Items(kLanguageCombo),
              (std::vector<std::u16string>{u"German", u"English", u"Spanish", u"French"}));
    EXPECT_EQ(Selection(kModeCombo), static_cast<LRESULT>(c.mode));
    EXPECT_EQ(Selection(kLanguageCombo), static_cast<LRESULT>(c.language));
    EXPECT_EQ(Enabled(kLanguageCombo), c.languageEnabled);
    EXPECT_EQ(Enabled(kRowLabel2), c.languageEnabled);
    EXPECT_TRUE(Enabled(kModeCombo));
    TearDown();
    SetUp();
  }
}

// "Automatic" disables the language and its label; "Manual" enables them and, differing from the
// record, marks the page changed.
TEST_F(ServicePageTest, TheModeEnablesTheLanguage) {
  interface_.dwSprachModus = 0;
  OpenAll();
  Click(kTabs[2]);
  EXPECT_FALSE(Enabled(kLanguageCombo));
  Pick(kModeCombo, 1);
  EXPECT_TRUE(Enabled(kLanguageCombo));
  EXPECT_TRUE(Enabled(kRowLabel2));
  EXPECT_EQ(Changes(), 1);
  Pick(kModeCombo, 0);
  EXPECT_FALSE(Enabled(kLanguageCombo));
  EXPECT_FALSE(Enabled(kRowLabel2));
}

// Spanish chosen: the device pages' texts are Spanish from then on, the label and the command list
// at once; Apply stores language 2 in manual mode, and the offset stays 20000.
TEST_F(ServicePageTest, ALanguageChosenAppliesAtOnceAndIsStoredOnApply) {
  OpenAll();
  Click(kTabs[2]);
  Pick(kLanguageCombo, 2);
  EXPECT_EQ(Block()->dwSprachOffset, 20000u);
  EXPECT_EQ(Text(kRowLabel2), u"Idioma:");
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSpracheAt), 1u) << "stored on Apply only";
  Apply();
  const std::vector<BYTE> stored = PrinterData("PrinterInterface");
  EXPECT_EQ(FieldAt(stored, kSpracheAt), 2u);
  EXPECT_EQ(FieldAt(stored, kSprachModusAt), 1u);
  EXPECT_EQ(Record().dwSprache, 2u);
  EXPECT_EQ(Block()->dwSprachOffset, 20000u);
  // The group switched to keeps the new language.
  Click(kTabs[0]);
  EXPECT_EQ(Text(kTabs[0]), u"[ Configuración ]");
  EXPECT_EQ(Text(kReset), u"Cargar valores estándar");
}

// The language is read into the record when the group is left; Apply then stores it, and the
// offset follows the stored language.
TEST_F(ServicePageTest, ApplyStoresTheLanguageAndItsOffset) {
  const struct {
    int mode;
    int language;
    DWORD offset;
  } cases[] = {{1, 0, 0}, {1, 1, 10000}, {1, 3, 30000}, {0, 2, 20000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    interface_.dwSprachModus = 1;
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    Click(kTabs[2]);
    Pick(kLanguageCombo, c.language);
    Pick(kModeCombo, c.mode);
    Click(kTabs[0]);
    EXPECT_EQ(Block()->dwSprachOffset, c.offset);
    Apply();
    const std::vector<BYTE> stored = PrinterData("PrinterInterface");
    EXPECT_EQ(FieldAt(stored, kSpracheAt), static_cast<DWORD>(c.language));
    EXPECT_EQ(FieldAt(stored, kSprachModusAt), static_cast<DWORD>(c.mode));
    TearDown();
    SetUp();
  }
}

// ---------------------------------------------------------------------------
// The automatic-import group

TEST_F(ServicePageTest, TheFilesGroupShowsTheStoredPaths) {
  files_ = FilesValue({u"C:\\Sets\\one.xml", u"", u"C:\\Sets\\three.xml", u"", u"C:\\five.xml"});
  OpenAll();
  Click(kTabs[3]);
  EXPECT_EQ(Text(kHint), u"ID <$x> are to be formatted with XJPL Command LP font.");
  const std::u16string expected[] = {u"C:\\Sets\\one.xml", u"", u"C:\\Sets\\three.xml", u"",
                                     u"C:\\five.xml"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(Text(kFileEdits[k]), expected[k]) << k;
    EXPECT_EQ(Text(kFileLabels[k]), u"File " + std::u16string(1, u'1' + k) + u" <$" +
                                        std::u16string(1, u'1' + k) + u">:");
  }
}

// Apply while the group is shown stores all five paths, empty ones too; edits of a group left
// before Apply are not stored, and the group shows the stored paths again.
TEST_F(ServicePageTest, ApplyStoresTheFivePathsOfTheShownGroupOnly) {
  files_ = FilesValue({u"C:\\a.xml", u"C:\\b.xml"});
  OpenAll();
  Click(kTabs[3]);
  Paste(kFileEdits[0], u"C:\\edited.xml");
  Click(kTabs[0]);
  Click(kTabs[3]);
  EXPECT_EQ(Text(kFileEdits[0]), u"C:\\a.xml");
  Apply();
  EXPECT_EQ(PrinterData("XMLDocSetFiles"), FilesValue({u"C:\\a.xml", u"C:\\b.xml"}));

  Paste(kFileEdits[1], u"");
  Paste(kFileEdits[4], u"D:\\Sets\\last.xml");
  Apply();
  EXPECT_EQ(PrinterData("XMLDocSetFiles"),
            FilesValue({u"C:\\a.xml", u"", u"", u"", u"D:\\Sets\\last.xml"}));

  // Without a stored value the edits show nothing after the group was left.
  Paste(kFileEdits[2], u"C:\\typed.xml");
  Click(kTabs[0]);
  Apply();
  EXPECT_EQ(PrinterData("XMLDocSetFiles"),
            FilesValue({u"C:\\a.xml", u"", u"", u"", u"D:\\Sets\\last.xml"}));
}

// A path longer than the 259 characters the value holds is not cut silently on Apply: the user is
// told which file it is, nothing is stored and the sheet stays open on the page.
TEST_F(ServicePageTest, APathTooLongToStoreKeepsTheSheetOpen) {
  files_ = FilesValue({u"C:\\a.xml"});
  OpenAll();
  Click(kTabs[3]);
  const std::u16string longPath = u"C:\\" + std::u16string(260, u'x') + u".xml";
  Paste(kFileEdits[1], longPath);
  xjsim::ui::Start(xjsim::ui::Script().Answer(IDOK));
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(Notify(PSN_APPLY), PSNRET_INVALID_NOCHANGEPAGE);
  EXPECT_EQ(EventsStartingWith("MessageBoxW"),
            std::vector<std::string>{
                "MessageBoxW type=0x10 caption=\"Autom. Import\" text=\"The path of file 2 is "
                "longer than 259 characters and cannot be stored:\\n" +
                Logged(longPath) + "\" answer=IDOK"});
  EXPECT_EQ(PrinterData("XMLDocSetFiles"), FilesValue({u"C:\\a.xml"}));
  EXPECT_EQ(Text(kFileEdits[1]), longPath);

  // 259 characters fit.
  const std::u16string longest = u"C:\\" + std::u16string(252, u'x') + u".xml";
  ASSERT_EQ(longest.size(), 259u);
  Paste(kFileEdits[1], longest);
  Notify(PSN_KILLACTIVE);
  EXPECT_EQ(Notify(PSN_APPLY), PSNRET_NOERROR);
  EXPECT_EQ(PrinterData("XMLDocSetFiles"), FilesValue({u"C:\\a.xml", longest}));
}

// "..." proposes the edit's path, else the record's external file, else the driver's file in the
// user's documents, and takes a chosen file whose name holds ".xml" or ".XML" and is longer than
// five characters; others are refused with "Wrong file name" and the edit keeps its text.
TEST_F(ServicePageTest, TheFileChoiceProposesAndChecksTheFile) {
  const struct {
    const char* name;
    std::u16string shown;     // in the edit before
    std::u16string external;  // the record's external file
    std::u16string proposal;  // the dialog's file; empty: the driver's file in the documents
    std::u16string chosen;
    bool accepted;
  } cases[] = {
      {"edit's path", u"C:\\Sets\\old.xml", u"C:\\ext.prn", u"C:\\Sets\\old.xml",
       u"C:\\Sets\\new.xml", true},
      {"external file", u"", u"C:\\Data\\ext.prn", u"C:\\Data\\ext.prn", u"C:\\Data\\X.XML", true},
      {"documents", u"", u"", u"", u"C:\\Sets\\a.xml", true},
      {"same file", u"C:\\Sets\\old.xml", u"", u"C:\\Sets\\old.xml", u"C:\\Sets\\old.xml", true},
      {"mixed case", u"C:\\Sets\\old.xml", u"", u"C:\\Sets\\old.xml", u"C:\\Sets\\b.Xml", false},
      {"other ending", u"C:\\Sets\\old.xml", u"", u"C:\\Sets\\old.xml", u"C:\\Sets\\b.txt", false},
      {"five characters", u"C:\\Sets\\old.xml", u"", u"C:\\Sets\\old.xml", u"C.xml", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    files_ = FilesValue({u"", c.shown});
    std::u16string external = c.external;
    std::copy(external.begin(), external.end(), interface_.szExternalFilePath);
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    Click(kTabs[3]);
    xjsim::ui::ClearEvents();
    ClickAnswering(kBrowse[1], {c.chosen},
                   c.accepted ? std::vector<int>{} : std::vector<int>{IDOK});
    const std::u16string proposal =
        c.proposal.empty() ? driverFolder_ + u"\\XJM600.xml" : c.proposal;
    const std::u16string folder = proposal.substr(0, proposal.rfind(u'\\'));
    EXPECT_EQ(
        EventsStartingWith("GetOpenFileNameW"),
        std::vector<std::string>{"GetOpenFileNameW owner=5103 flags=0x1002 filter=\"Setting file  "
                                 "(*.xml)|*.xml|All (*.*)|*.*\" dir=\"" +
                                 Logged(folder) + "\" file=\"" + Logged(proposal) +
                                 "\" ext=\"xml\" title=\"\" answer=\"" + Logged(c.chosen) + "\""});
    const std::vector<std::string> boxes = EventsStartingWith("MessageBoxW");
    if (c.accepted) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(Text(kFileEdits[1]), c.chosen);
      EXPECT_EQ(Changes(), c.chosen != c.shown ? 1 : 0);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{"MessageBoxW type=0x10 caption=\"Wrong file "
                                                "name\" text=\"" +
                                                Logged(c.chosen) + "\" answer=IDOK"});
      EXPECT_EQ(Text(kFileEdits[1]), c.shown);
      EXPECT_EQ(Changes(), 0);
    }
    TearDown();
    SetUp();
  }
}

// ---------------------------------------------------------------------------
// Reset, export and import

// The reset asks first; on Yes the printer's settings come anew from the model's file, the user's
// copy goes, the user is told, and the sheet is closed through the sheet (Cancel), not by ending
// the program's message loop.
TEST_F(ServicePageTest, TheResetStoresTheModelsSettingsAndClosesTheSheet) {
  interface_.dwSohEtb = 2;
  OpenAll();
  PressedButtons().clear();
  ClickAnswering(kReset, {}, {IDNO});
  EXPECT_EQ(EventsStartingWith("MessageBoxW"),
            std::vector<std::string>{
                "MessageBoxW type=0x34 caption=\"Device settings\" text=\"Are you shure to "
                "overwrite the current settings with the default settings?\" answer=IDNO"});
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSohEtbAt), 2u);
  EXPECT_TRUE(PressedButtons().empty());

  xjsim::ui::ClearEvents();
  ClickAnswering(kReset, {}, {IDYES, IDOK});
  const std::vector<std::string> boxes = EventsStartingWith("MessageBoxW");
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1],
            "MessageBoxW type=0x40 caption=\"Device settings\" text=\"The properties window will "
            "be closed. \\r\\nPlease reopen the dialog, if you want to modify some additional "
            "settings.\" answer=IDOK");
  EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSohEtbAt), 0u) << "the model's framing";
  EXPECT_EQ(PressedButtons(), std::vector<WPARAM>{PSBTN_CANCEL});
  EXPECT_TRUE(EventsStartingWith("PostQuitMessage").empty());
  MSG quit;
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// The save dialog proposes the driver's file in the user's documents, asks before it replaces a
// file and needs only an existing folder; the file written names the printer's model.
TEST_F(ServicePageTest, TheExportAsksBeforeOverwritingAndWritesTheFile) {
  OpenAll();
  const std::u16string target = documents_ + u"\\saved.xml";
  ClickAnswering(kExport, {target}, {});
  EXPECT_EQ(EventsStartingWith("GetSaveFileNameW"),
            std::vector<std::string>{
                "GetSaveFileNameW owner=5103 flags=0x802 filter=\"Driver setting "
                "(*.xml)|*.xml|All (*.*)|*.*\" dir=\"" +
                Logged(driverFolder_) + "\" file=\"" + Logged(driverFolder_ + u"\\XJM600.xml") +
                "\" ext=\"xml\" title=\"\" answer=\"" + Logged(target) + "\""});
  const std::string written = xjtest::ReadPlatformFile(target.c_str());
  EXPECT_NE(written.find("<DeviceName>XJ M600</DeviceName>"), std::string::npos) << written;

  // Cancel writes nothing.
  const std::u16string other = documents_ + u"\\other.xml";
  ClickAnswering(kExport, {std::nullopt}, {});
  EXPECT_EQ(xjtest::ReadPlatformFile(other.c_str()), "");

  // An existing file: the writer asks, and No leaves it untouched.
  xjsim::ui::ClearEvents();
  HANDLE file = CreateFileW(other.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written4 = 0;
  WriteFile(file, "kept", 4, &written4, nullptr);
  CloseHandle(file);
  ClickAnswering(kExport, {other}, {IDNO});
  EXPECT_EQ(EventsStartingWith("MessageBoxW").size(), 1u);
  EXPECT_EQ(xjtest::ReadPlatformFile(other.c_str()), "kept");
}

// A value that the 8-bit settings file cannot carry writes no file, and the user is told which.
TEST_F(ServicePageTest, TheExportNamesAValueTheFileCannotCarry) {
  lstrcpynW(interface_.szLogFilePath, u"C:\\\u0141ogs", MAX_PATH);
  OpenAll();
  const std::u16string target = documents_ + u"\\refused.xml";
  ClickAnswering(kExport, {target}, {IDOK});
  EXPECT_EQ(EventsStartingWith("MessageBoxW"),
            std::vector<std::string>{
                "MessageBoxW type=0x10 caption=\"Error\" text=\"The settings file was not "
                "written: this value holds characters that it cannot store.\\n\\nLogFilePath: "
                "C:\\\\\xc5\x81ogs\" answer=IDOK"});
  EXPECT_FALSE(PathFileExistsW(target.c_str()));
}

// A pipe at the chosen path is kept, no file is written, and the user is told which path.
TEST_F(ServicePageTest, TheExportKeepsAPipeAtThePathAndNamesIt) {
  OpenAll();
  const std::string host = xjtest::MakeTempDir("export") + "/settings.xml";
  ASSERT_TRUE(xjtest::MakeHostileFile(xjtest::HostileFile::Pipe, host));
  const std::u16string target = xjtest::HostFileAsPlatformPath(host);
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    ClickAnswering(kExport, {target}, {IDOK});
    std::string seen;
    for (const std::string& box : EventsStartingWith("MessageBoxW")) seen += box + "\n";
    return seen;
  });
  ASSERT_TRUE(answer.has_value()) << "the export did not end";
  EXPECT_EQ(*answer,
            "MessageBoxW type=0x10 caption=\"Error\" text=\"The settings file was not written: "
            "this path holds no ordinary file but a folder or a device.\\n\\n" +
                Logged(target) + "\" answer=IDOK\n");
  EXPECT_EQ(std::filesystem::status(host).type(), std::filesystem::file_type::fifo);
}

// The import of an exported file: the device check asks only when the file's device does not
// occur in the printer's model (case counts); Yes imports and closes the sheet through the sheet,
// No imports nothing, keeps the sheet open and closes the file, so that the next reader reads the
// model's file.
TEST_F(ServicePageTest, TheImportChecksTheDeviceAndRestoresTheFile) {
  const struct {
    const char* name;
    std::u16string model;  // the printer's "Model" when importing
    bool asked;
    int answer;
    bool imported;
  } cases[] = {
      {"same model", u"XJ M600", false, 0, true},
      {"model holds the device", u"XJ M600 (300 dpi)", false, 0, true},
      {"other case", u"xj m600", true, IDYES, true},
      {"other model, Yes", u"XJ T400", true, IDYES, true},
      {"other model, No", u"XJ T400", true, IDNO, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenAll());
    const std::u16string exported = documents_ + u"\\exported.xml";
    ClickAnswering(kExport, {exported}, {});
    ASSERT_NE(xjtest::ReadPlatformFile(exported.c_str()), "");
    // Settings changed since the export, and another model name.
    PRN_INTERFACE changed = interface_;
    changed.dwSohEtb = 0;
    SetData(kPrinter, "PrinterInterface", REG_BINARY, BytesOf(changed));
    SetText(kPrinter, "Model", c.model);
    xjsim::ui::ClearEvents();
    PressedButtons().clear();

    std::vector<int> answers;
    if (c.asked) answers.push_back(c.answer);
    if (c.imported) answers.push_back(IDOK);
    ClickAnswering(kImport, {exported}, answers);
    EXPECT_EQ(EventsStartingWith("GetOpenFileNameW"),
              std::vector<std::string>{
                  "GetOpenFileNameW owner=5103 flags=0x1001 filter=\"Driver setting "
                  "(*.xml)|*.xml|All (*.*)|*.*\" dir=\"" +
                  Logged(driverFolder_) + "\" file=\"XJM600.xml\" ext=\"xml\" title=\"\" " +
                  "answer=\"" + Logged(exported) + "\""});
    const std::vector<std::string> boxes = EventsStartingWith("MessageBoxW");
    std::vector<std::string> expected;
    if (c.asked)
      expected.push_back(
          "MessageBoxW type=0x24 caption=\"Import Driver Settings\" text=\"Attention: maybe the "
          "selected file was created for another printer.  \\r\\n XJ M600  -  " +
          xjtest::Narrow(c.model) +
          " \\r\\n\\nContinue anyway?\" answer=" + (c.answer == IDYES ? "IDYES" : "IDNO"));
    if (c.imported)
      expected.push_back(
          "MessageBoxW type=0x40 caption=\"Import Driver Settings\" text=\"The properties window "
          "will be closed. \\r\\nPlease reopen the dialog, if you want to modify some "
          "additional settings.\" answer=IDOK");
    EXPECT_EQ(boxes, expected);
    EXPECT_EQ(FieldAt(PrinterData("PrinterInterface"), kSohEtbAt), c.imported ? 1u : 0u);
    EXPECT_EQ(PressedButtons(),
              c.imported ? std::vector<WPARAM>{PSBTN_CANCEL} : std::vector<WPARAM>{});
    EXPECT_TRUE(EventsStartingWith("PostQuitMessage").empty());
    // No file stays open for the readers.
    EXPECT_EQ(CloseXML(), 0);
    TearDown();
    SetUp();
  }
}

// A file given to the import that is no settings file ends the import at once, as a file that
// cannot be opened does: nothing is asked, stored or closed.
class ImportOfHostileFileTest : public ServicePageTest,
                                public ::testing::WithParamInterface<xjtest::HostileFile> {};

TEST_P(ImportOfHostileFileTest, DoesNothingAtOnce) {
  ASSERT_NO_FATAL_FAILURE(OpenAll());
  const std::string host = xjtest::MakeTempDir("import") + "/settings.xml";
  ASSERT_TRUE(xjtest::MakeHostileFile(GetParam(), host));
  const std::u16string path = xjtest::HostFileAsPlatformPath(host);
  const std::vector<BYTE> before = PrinterData("PrinterInterface");
  const std::optional<std::string> answer = xjtest::AnswerWithin(std::chrono::seconds(20), [&] {
    ClickAnswering(kImport, {path}, {});
    std::string seen;
    for (const std::string& box : EventsStartingWith("MessageBoxW")) seen += box + "\n";
    seen += "buttons pressed " + std::to_string(PressedButtons().size()) + ", file open " +
            std::to_string(CloseXML());
    return seen;
  });
  ASSERT_TRUE(answer.has_value()) << "the import did not end";
  EXPECT_EQ(*answer, "buttons pressed 0, file open 0");
  EXPECT_EQ(PrinterData("PrinterInterface"), before);
}

INSTANTIATE_TEST_SUITE_P(Files, ImportOfHostileFileTest, ::testing::ValuesIn(xjtest::kHostileFiles),
                         xjtest::HostileFileName);

}  // namespace
