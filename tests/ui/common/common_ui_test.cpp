// The universal driver's common items and the set-up of each sheet: the counting and filling
// calls, which items are hidden or disabled per model and rights, the language, the per-user copy,
// the directory-service value, and the callback's handling of orientation and form on Apply.
#include "ui/common/common_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/resource_strings.h"
#include "settings/library/trace_output.h"

namespace {

// The universal driver's service object: records the items it was told about and answers with
// the result the test sets.
class RecordingDriverUi final : public IPrintOemDriverUI {
 public:
  // Answers every interface request with E_NOINTERFACE and a null pointer; the tests hand this
  // object straight to the plug-in, so no interface lookup is needed.
  STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives as the fixture member driverUi_, so the counts are fixed and Release never
  // frees it.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }
  STDMETHODIMP DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) override {
    return E_NOTIMPL;
  }
  STDMETHODIMP DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) override { return E_NOTIMPL; }
  // Records the DMPUB id of every item the plug-in asks to update, in call order. It requires the
  // document-sheet mode, so an update from the device sheet fails the test. Every call returns
  // result.
  STDMETHODIMP DrvUpdateUISetting(PVOID, PVOID item, DWORD, DWORD mode) override {
    updated.push_back(static_cast<POPTITEM>(item)->DMPubID);
    EXPECT_EQ(mode, OEMCUIP_DOCPROP);
    return result;
  }

  // The ids passed to DrvUpdateUISetting, oldest first. Tests check it is empty when the plug-in
  // must not push an item back, and set result to E_FAIL to see a refused update.
  std::vector<BYTE> updated;
  HRESULT result = S_OK;
};

// The universal driver's items in the order it lists them, each with an option type.
constexpr BYTE kItemIds[] = {
    DMPUB_ORIENTATION, DMPUB_COPIES_COLLATE, DMPUB_DEFSOURCE, DMPUB_PRINTQUALITY, DMPUB_COLOR,
    DMPUB_FORMNAME,    DMPUB_ICMMETHOD,      DMPUB_ICMINTENT, DMPUB_NUP,          DMPUB_PAGEORDER};

// Gives every test the ten items of kItemIds, each with its own OPTTYPE, and a form-name item with
// three form options. The printer itself comes from InstallModel, which each test calls.
class CommonUiTest : public xjsettest::PrinterTest {
 protected:
  void SetUp() override {
    xjsettest::PrinterTest::SetUp();
    xjsim::ui::Reset();
    // Control ids run 100, 110, … 190, one block of ten per item, so no two items share a control
    // id.
    for (size_t i = 0; i < std::size(kItemIds); ++i) {
      items_[i].cbSize = sizeof(OPTITEM);
      items_[i].DMPubID = kItemIds[i];
      items_[i].pOptType = &types_[i];
      types_[i].BegCtrlID = static_cast<WORD>(100 + 10 * i);
    }
    // Index 5 of kItemIds is DMPUB_FORMNAME. Its three options point into formNames_, so an
    // option's index is the form's place in that array (1 for "Label 50 x 30").
    for (size_t i = 0; i < std::size(formNames_); ++i) formOptions_[i].pData = formNames_[i].data();
    types_[5].Count = static_cast<WORD>(std::size(formNames_));
    types_[5].pOptParam = formOptions_;
  }
  void TearDown() override {
    // The block that a filling call allocates on the process heap. Tests that call more than once
    // free it themselves and null the pointer, so this does not free it twice.
    if (param_.pOEMUserData != nullptr) HeapFree(GetProcessHeap(), 0, param_.pOEMUserData);
    xjsim::ui::Reset();
    xjsettest::PrinterTest::TearDown();
  }

  // Installs the printer "Label" on the driver "XJ <model>", with the model's GPD and XML files.
  void InstallModel(const std::string& model) {
    InstallPrinter("Label", "XJ " + model,
                   {xjsettest::ModelFile(model + ".GPD"), xjsettest::ModelFile(model + ".XML")});
  }

  // A parameter block for the printer; filling calls carry an item array of the plug-in's own.
  POEMCUIPPARAM Param(bool filling, ACCESS_MASK access = PRINTER_READ) {
    // Param reopens the printer and resets the fields below. It leaves pOEMUserData and
    // OEMCUIPCallback as they are, so a block or callback from an earlier call survives until a
    // test clears it.
    param_.cbSize = sizeof param_;
    param_.hPrinter = Open(u"Label", access);
    param_.pPrinterName = name_.data();
    param_.hOEMHeap = GetProcessHeap();
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &privateDm_;
    param_.pDrvOptItems = items_;
    param_.cDrvOptItems = static_cast<DWORD>(std::size(items_));
    // A null own-item array marks a counting call; the plug-in reports its counts through
    // cOEMOptItems and cDrvOptItems.
    param_.pOEMOptItems = filling ? ownItems_ : nullptr;
    param_.cOEMOptItems = 5;
    return &param_;
  }

  // Falls back to the first item (orientation) when no item has the id.
  OPTITEM& Item(BYTE id) {
    for (OPTITEM& item : items_)
      if (item.DMPubID == id) return item;
    return items_[0];
  }

  // The flags of every item as "id:flags", in the items' order.
  std::string ItemFlags() const {
    // For example, "1:0 3:0 … 17:0" before any call. In the expected strings, 2 is OPTIF_HIDE and
    // 32 is OPTIF_DISABLED.
    std::string text;
    for (const OPTITEM& item : items_)
      text += std::to_string(item.DMPubID) + ":" + std::to_string(item.Flags) + " ";
    return text;
  }

  // The plug-in's per-sheet data, read as the document sheet's block; the device sheet's block is
  // a PRINTER_UI instead.
  PDOCUMENT_UI Block() { return static_cast<PDOCUMENT_UI>(param_.pOEMUserData); }

  static std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : xjsim::ui::Events()) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  // pPrinterName points into this string, so it must outlive every parameter block.
  std::u16string name_ = u"Label";
  OEMCUIPPARAM param_{};
  DEVMODEW publicDm_{};
  XJ_DEVMODE privateDm_{};
  OPTITEM items_[std::size(kItemIds)]{};
  OPTTYPE types_[std::size(kItemIds)]{};
  OPTITEM ownItems_[1]{};
  // The third name is longer than the 32 UTF-16 units of DEVMODEW::dmFormName; ChangeFormCases
  // uses it to check truncation.
  std::u16string formNames_[3] = {u"Label 100 x 60", u"Label 50 x 30",
                                  u"A form name of thirty-five letters"};
  OPTPARAM formOptions_[3]{};
  RecordingDriverUi driverUi_;
};

// The document sheet claims neither own nor universal items. The device sheet keeps all ten
// universal items with their flags untouched. Neither kind of counting call makes a block.
TEST_F(CommonUiTest, CountingCallsMakeNoBlock) {
  InstallModel("XJT400");
  POEMCUIPPARAM param = Param(false);
  EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_DOCPROP, param, &driverUi_), S_OK);
  EXPECT_EQ(param->cOEMOptItems, 0u);
  EXPECT_EQ(param->cDrvOptItems, 0u);
  EXPECT_EQ(param->pOEMUserData, nullptr);
  param = Param(false);
  EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_PRNPROP, param, &driverUi_), S_OK);
  EXPECT_EQ(param->cOEMOptItems, 0u);
  EXPECT_EQ(param->cDrvOptItems, std::size(kItemIds));
  EXPECT_EQ(param->pOEMUserData, nullptr);
  EXPECT_EQ(ItemFlags(), "1:0 3:0 4:0 5:0 6:0 9:0 10:0 11:0 16:0 17:0 ");
}

// Modes other than the two sheets are refused. The last error is preset to a marker so the check
// sees the error the call itself sets.
TEST_F(CommonUiTest, OtherModesFail) {
  InstallModel("XJT400");
  SetLastError(0xdeadbeef);
  EXPECT_EQ(hrOEMCommonUIProp(3, Param(false), &driverUi_), E_FAIL);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

struct DocumentItemsCase {
  const char* name;
  const char* model;
  const char* user;
  const char* flags;  // "DMPUB id:item flags" in the items' order
};

class DocumentItemsTest : public CommonUiTest,
                          public ::testing::WithParamInterface<DocumentItemsCase> {};

// A model whose GPD declares print planes hides every item of the universal driver; the others
// keep the print quality visible, disable the tray and hide the rest. Rights change nothing here.
TEST_P(DocumentItemsTest, HidesAndDisablesTheUniversalDriversItems) {
  // The user is pinned before the call, so the case shows whether rights change the flags; the
  // expected strings show they do not.
  const DocumentItemsCase& c = GetParam();
  InstallModel(c.model);
  xjsim::PinUser(xjsim::ToUtf16(c.user).c_str());
  POEMCUIPPARAM param = Param(true);
  EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_DOCPROP, param, &driverUi_), S_OK);
  ASSERT_NE(Block(), nullptr);
  EXPECT_EQ(param->OEMCUIPCallback, CUIPDocumentCallback);
  EXPECT_EQ(Block()->pOEMDriverUI, &driverUi_);
  EXPECT_EQ(ItemFlags(), c.flags);
}

// For XJT400 and XJE200, "4:32 5:0" means the paper source is disabled and print quality stays
// visible while everything else is hidden. For XJC600 and XJT400U, every item is hidden.
INSTANTIATE_TEST_SUITE_P(
    Models, DocumentItemsTest,
    ::testing::Values(DocumentItemsCase{.name = "PlainAdministrator",
                                        .model = "XJT400",
                                        .user = "anna",
                                        .flags = "1:2 3:2 4:32 5:0 6:2 9:2 10:2 11:2 16:2 17:2 "},
                      DocumentItemsCase{.name = "PlainUser",
                                        .model = "XJT400",
                                        .user = "ben",
                                        .flags = "1:2 3:2 4:32 5:0 6:2 9:2 10:2 11:2 16:2 17:2 "},
                      DocumentItemsCase{.name = "ContinuousOnly",
                                        .model = "XJE200",
                                        .user = "ben",
                                        .flags = "1:2 3:2 4:32 5:0 6:2 9:2 10:2 11:2 16:2 17:2 "},
                      DocumentItemsCase{.name = "ColourHidesAll",
                                        .model = "XJC600",
                                        .user = "anna",
                                        .flags = "1:2 3:2 4:2 5:2 6:2 9:2 10:2 11:2 16:2 17:2 "},
                      DocumentItemsCase{.name = "UnicodeHidesAll",
                                        .model = "XJT400U",
                                        .user = "ben",
                                        .flags = "1:2 3:2 4:2 5:2 6:2 9:2 10:2 11:2 16:2 17:2 "}),
    [](const auto& info) { return std::string(info.param.name); });

// The callback is set beforehand so the test can see that the device sheet clears it. The block
// must still carry the driver UI pointer.
TEST_F(CommonUiTest, DeviceSheetHidesEveryItem) {
  InstallModel("XJT400");
  POEMCUIPPARAM param = Param(true);
  param->OEMCUIPCallback = CUIPDocumentCallback;
  EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_PRNPROP, param, &driverUi_), S_OK);
  EXPECT_EQ(ItemFlags(), "1:2 3:2 4:2 5:2 6:2 9:2 10:2 11:2 16:2 17:2 ");
  EXPECT_EQ(param->cOEMOptItems, 0u);
  EXPECT_EQ(param->pOEMOptItems, nullptr);
  EXPECT_EQ(param->OEMCUIPCallback, nullptr);
  auto* block = static_cast<PPRINTER_UI>(param->pOEMUserData);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->pOEMDriverUI, &driverUi_);
}

// Memory runs out while the device sheet's block is made: the error box, and E_FAIL.
TEST_F(CommonUiTest, DeviceSheetWithoutBlockShowsTheErrorBox) {
  InstallModel("XJT400");
  bool failed = false;
  // Fails the n-th heap allocation, for n = 1, 2, …, until the call stops succeeding, so the
  // failure lands inside making the block. Successful rounds free their block before the next
  // round.
  for (DWORD n = 1; n <= 60 && !failed; ++n) {
    xjsim::ui::ClearEvents();
    POEMCUIPPARAM param = Param(true);
    param->pOEMUserData = nullptr;
    FailHeapAllocationForTesting(n);
    const HRESULT hr = hrOEMCommonUIProp(OEMCUIP_PRNPROP, param, &driverUi_);
    // Switched off right after the call, so the freeing and checks below run without injected
    // failures.
    FailHeapAllocationForTesting(0);
    if (hr == S_OK) {
      HeapFree(GetProcessHeap(), 0, param->pOEMUserData);
      param->pOEMUserData = nullptr;
      continue;
    }
    failed = true;
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(param->pOEMUserData, nullptr);
    const std::vector<std::string> boxes = EventsStartingWith("MessageBoxW");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("type=0x40 caption=\"Fehler im Druckertreiber (OEMCUIP_PRNPROP)\""),
              std::string::npos)
        << boxes[0];
  }
  // Fails when no allocation within 60 was reached, which would mean the error path never ran.
  EXPECT_TRUE(failed);
}

struct LanguageCase {
  const char* name;
  DWORD mode;      // dwSprachModus
  DWORD language;  // dwSprache
  const char* systemLanguage;
  DWORD offset;
};

class SheetLanguageTest : public ::testing::TestWithParam<LanguageCase> {};

// In mode 0 the offset follows the system language and dwSprache is ignored: 0407 gives 0 even
// with language 3, 0410 gives 10000 and 040c gives 30000. In mode 1 dwSprache decides: 2 gives
// 20000 and 4 gives 10000.
TEST_P(SheetLanguageTest, ChoosesTheOffset) {
  const LanguageCase& c = GetParam();
  xjtest::UseFreshSystem();
  ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
  ASSERT_TRUE(xjsim::SetSystemSetting(xjsim::kSettingLanguage, c.systemLanguage));
  PRN_INTERFACE record{};
  record.dwSprachModus = c.mode;
  record.dwSprache = c.language;
  EXPECT_EQ(LanguageOffset(SheetLanguage(record)), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Languages, SheetLanguageTest,
                         ::testing::Values(LanguageCase{.name = "SystemGerman",
                                                        .mode = 0,
                                                        .language = 3,
                                                        .systemLanguage = "0407",
                                                        .offset = 0},
                                           LanguageCase{.name = "SystemItalianIsEnglish",
                                                        .mode = 0,
                                                        .language = 0,
                                                        .systemLanguage = "0410",
                                                        .offset = 10000},
                                           LanguageCase{.name = "SystemFrench",
                                                        .mode = 0,
                                                        .language = 0,
                                                        .systemLanguage = "040c",
                                                        .offset = 30000},
                                           LanguageCase{.name = "ChosenSpanish",
                                                        .mode = 1,
                                                        .language = 2,
                                                        .systemLanguage = "0407",
                                                        .offset = 20000},
                                           LanguageCase{.name = "ChosenItalianIsEnglish",
                                                        .mode = 1,
                                                        .language = 4,
                                                        .systemLanguage = "0407",
                                                        .offset = 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// The dialog trace opens in the filling call when the interface record asks for it.
TEST_F(CommonUiTest, DialogTraceFileFollowsTheInterfaceRecord) {
  // Only dwDebugFile 1 makes the filling call create "<printer>-dlg-dbg.txt" in szLogFilePath; 2
  // creates none. The file is closed before the check, and the block is freed between rounds
  // because Param keeps it.
  InstallModel("XJT400");
  ASSERT_TRUE(CreateDirectoryW(u"C:\\xjlogs", nullptr));
  for (const auto& [debugFile, opened] : {std::pair{2u, false}, std::pair{1u, true}}) {
    SCOPED_TRACE(debugFile);
    PRN_INTERFACE record{};
    record.dwDebugFile = debugFile;
    StringCchCopyW(record.szLogFilePath, MAX_PATH, u"C:\\xjlogs");
    const auto* bytes = reinterpret_cast<const BYTE*>(&record);
    SetData("Label", "PrinterInterface", REG_BINARY,
            std::vector<BYTE>(bytes, bytes + sizeof record));
    EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_DOCPROP, Param(true), &driverUi_), S_OK);
    CloseDebugFile();
    EXPECT_EQ(PathFileExistsW(u"C:\\xjlogs\\Label-dlg-dbg.txt") != FALSE, opened);
    HeapFree(GetProcessHeap(), 0, param_.pOEMUserData);
    param_.pOEMUserData = nullptr;
  }
}

// A stored version that contains the installed one, even with text around it, counts as current
// and keeps PrinterOptions. A shorter version or an empty value makes the filling call delete
// PrinterOptions.
TEST_F(CommonUiTest, OutdatedUserCopyIsDropped) {
  InstallModel("XJT400");  // installed as version 2.6.0.3
  const std::string key = "HKCU\\SOFTWARE\\Pell Quorvant GmbH\\Driver\\Label";
  for (const auto& [stored, kept] : {std::pair{u"2.6.0.3", true}, std::pair{u"x 2.6.0.3 y", true},
                                     std::pair{u"2.6.0", false}, std::pair{u"", false}}) {
    SCOPED_TRACE(xjsim::ToUtf8(stored));
    ASSERT_EQ(
        xjsim::WriteRegistryValue(key, {"DriverVersion", REG_SZ, xjsettest::TextBytes(stored)}),
        ERROR_SUCCESS);
    ASSERT_EQ(xjsim::WriteRegistryValue(key, {"PrinterOptions", REG_BINARY, {1, 2, 3, 4}}),
              ERROR_SUCCESS);
    EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_DOCPROP, Param(true), &driverUi_), S_OK);
    xjsim::RegistryValue value;
    EXPECT_EQ(xjsim::ReadRegistryValue(key, "PrinterOptions", value) == ERROR_SUCCESS, kept);
    HeapFree(GetProcessHeap(), 0, param_.pOEMUserData);
    param_.pOEMUserData = nullptr;
  }
}

constexpr char kDsDriverKey[] =
    "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Label\\DsDriver";

// A 4-byte printMediaSupported is not copied. A 6-byte one reaches printMediaReady byte for byte,
// as REG_MULTI_SZ. The printer is opened with full access for these calls.
TEST_F(CommonUiTest, PrintMediaReadyFollowsALongEnoughValue) {
  InstallModel("XJT400");
  for (const auto& [bytes, copied] : {std::pair{std::vector<BYTE>{'A', 0, 0, 0}, false},
                                      std::pair{std::vector<BYTE>{'A', 0, 'B', 0, 0, 0}, true}}) {
    ASSERT_EQ(xjsim::WriteRegistryValue(kDsDriverKey, {"printMediaSupported", REG_MULTI_SZ, bytes}),
              ERROR_SUCCESS);
    EXPECT_EQ(hrOEMCommonUIProp(OEMCUIP_PRNPROP, Param(true, PRINTER_ALL_ACCESS), &driverUi_),
              S_OK);
    xjsim::RegistryValue ready;
    const DWORD read = xjsim::ReadRegistryValue(kDsDriverKey, "printMediaReady", ready);
    EXPECT_EQ(read == ERROR_SUCCESS, copied);
    if (copied) {
      EXPECT_EQ(ready.type, static_cast<DWORD>(REG_MULTI_SZ));
      EXPECT_EQ(ready.data, bytes);
    }
    HeapFree(GetProcessHeap(), 0, param_.pOEMUserData);
    param_.pOEMUserData = nullptr;
  }
}

// The callback of the document sheet after a filling call.
class DocumentCallbackTest : public CommonUiTest {
 protected:
  // Flags are cleared after the filling call, so each test sees only what the callback itself
  // sets.
  void SetUp() override {
    CommonUiTest::SetUp();
    InstallModel("XJT400");
    ASSERT_EQ(hrOEMCommonUIProp(OEMCUIP_DOCPROP, Param(true), &driverUi_), S_OK);
    ASSERT_NE(Block(), nullptr);
    for (OPTITEM& item : items_) item.Flags = 0;
  }

  // Passes the whole item array, with the given item as the current one, and param_ as the
  // plug-in's parameter block.
  LONG Call(WORD reason, BYTE item) {
    CPSUICBPARAM callback{};
    callback.cbSize = sizeof callback;
    callback.Reason = reason;
    callback.pOptItem = items_;
    callback.cOptItem = static_cast<WORD>(std::size(items_));
    callback.pCurItem = &Item(item);
    return CUIPDocumentCallback(&callback, &param_);
  }
};

// Changing orientation or form asks for the items to be reinitialised. A colour selection of 1
// with dmColor 2 leaves everything as it is, while selection 0 marks the item changed. Other items
// and reasons do nothing. No selection change pushes an update to the universal driver.
TEST_F(DocumentCallbackTest, SelectionChangesReinitialiseOrientationFormAndChangedColour) {
  EXPECT_EQ(Call(CPSUICB_REASON_SEL_CHANGED, DMPUB_ORIENTATION), CPSUICB_ACTION_REINIT_ITEMS);
  EXPECT_EQ(Item(DMPUB_ORIENTATION).Flags, OPTIF_CHANGED);
  EXPECT_EQ(Call(CPSUICB_REASON_SEL_CHANGED, DMPUB_FORMNAME), CPSUICB_ACTION_REINIT_ITEMS);
  publicDm_.dmColor = 2;
  Item(DMPUB_COLOR).Sel = 1;
  EXPECT_EQ(Call(CPSUICB_REASON_SEL_CHANGED, DMPUB_COLOR), CPSUICB_ACTION_NONE);
  EXPECT_EQ(Item(DMPUB_COLOR).Flags, 0u);
  Item(DMPUB_COLOR).Sel = 0;
  EXPECT_EQ(Call(CPSUICB_REASON_SEL_CHANGED, DMPUB_COLOR), CPSUICB_ACTION_REINIT_ITEMS);
  EXPECT_EQ(Item(DMPUB_COLOR).Flags, OPTIF_CHANGED);
  EXPECT_EQ(Call(CPSUICB_REASON_SEL_CHANGED, DMPUB_NUP), CPSUICB_ACTION_NONE);
  EXPECT_EQ(Call(7, DMPUB_ORIENTATION), CPSUICB_ACTION_NONE);
  EXPECT_TRUE(driverUi_.updated.empty());
}

// Apply makes the item follow the private orientation: private 2 gives Sel 1, and the public
// DEVMODE is updated through DrvUpdateUISetting. When that update is refused, Sel still follows
// (private 1 gives Sel 0), but the public value stays 2.
TEST_F(DocumentCallbackTest, ApplyBringsOrientationInLine) {
  privateDm_.dmOrientation = 2;
  publicDm_.dmOrientation = 1;
  EXPECT_EQ(Call(CPSUICB_REASON_APPLYNOW, DMPUB_ORIENTATION), CPSUICB_ACTION_NONE);
  EXPECT_EQ(Item(DMPUB_ORIENTATION).Sel, 1);
  EXPECT_EQ(publicDm_.dmOrientation, 2);
  EXPECT_EQ(driverUi_.updated, std::vector<BYTE>{DMPUB_ORIENTATION});

  driverUi_.result = E_FAIL;
  privateDm_.dmOrientation = 1;
  Call(CPSUICB_REASON_APPLYNOW, DMPUB_ORIENTATION);
  EXPECT_EQ(Item(DMPUB_ORIENTATION).Sel, 0);
  EXPECT_EQ(publicDm_.dmOrientation, 2) << "a refused update leaves the public DEVMODE";
}

// Apply selects the option whose name matches the block's stored form (index 1 here) and copies
// that name into the public DEVMODE.
TEST_F(DocumentCallbackTest, ApplySelectsTheStoredForm) {
  StringCchCopyW(Block()->szFormName, 32, u"Label 50 x 30");
  Item(DMPUB_FORMNAME).Sel = 0;
  EXPECT_EQ(Call(CPSUICB_REASON_APPLYNOW, DMPUB_FORMNAME), CPSUICB_ACTION_NONE);
  EXPECT_EQ(Item(DMPUB_FORMNAME).Sel, 1);
  EXPECT_EQ(std::u16string(publicDm_.dmFormName), u"Label 50 x 30");
}

// An unknown name still returns 1, but it leaves Sel and the public DEVMODE alone and pushes no
// update. A refused update makes ChangeForm return 0.
TEST_F(DocumentCallbackTest, ChangeFormCases) {
  POPTITEM form = &Item(DMPUB_FORMNAME);
  form->Sel = 0;
  std::u16string unknown = u"No such form";
  EXPECT_EQ(ChangeForm(form, &param_, Block(), unknown.c_str()), 1u);
  EXPECT_EQ(form->Sel, 0);
  EXPECT_TRUE(driverUi_.updated.empty());

  // A name longer than the field: 31 characters and the terminator, nothing behind the field.
  std::memset(publicDm_.dmFormName, 0xbd, sizeof publicDm_.dmFormName);
  // dmFormName holds 32 UTF-16 units (64 bytes), so byte 64 is the first byte after the field; it
  // must survive the 0xbd fill being overwritten.
  const BYTE behind =
      reinterpret_cast<const BYTE*>(&publicDm_)[offsetof(DEVMODEW, dmFormName) + 64];
  EXPECT_EQ(ChangeForm(form, &param_, Block(), formNames_[2].c_str()), 1u);
  EXPECT_EQ(form->Sel, 2);
  EXPECT_EQ(std::u16string(publicDm_.dmFormName), formNames_[2].substr(0, 31));
  EXPECT_EQ(reinterpret_cast<const BYTE*>(&publicDm_)[offsetof(DEVMODEW, dmFormName) + 64], behind);

  driverUi_.result = E_FAIL;
  EXPECT_EQ(ChangeForm(form, &param_, Block(), formNames_[0].c_str()), 0u);
}

}  // namespace
