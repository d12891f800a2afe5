// The document and device sheets through the plug-in object as the universal driver calls it
// (the two common-UI calls, then the sheet with its reasons): the pages of each sheet in
// their order per model, equipment and interface settings, the device pages' rights, the sheets'
// results, the stored private DEVMODE, and the state blocks freed at REASON_DESTROY. The pages
// whose dialogs are not built yet are handed to the sheet too, so that the whole lists show.
#include "ui/sheets/property_sheets.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "settings/records/printer_records.h"
#include "sheets/recording_sheet.h"
#include "stored_devmode_fixture.h"
#include "support/test_support.h"
#include "ui/plugin/plugin_object.h"
#include "ui/resource_ids.h"
#include "ui/state/state_blocks.h"

namespace {

// The sheet's private DEVMODE with guard bytes behind it.
struct SheetDevmode {
  // The plug-in writes the sheet's private DEVMODE here; because guard directly follows it, any
  // write past sizeof(XJ_DEVMODE) lands in guard instead of in other fixture memory.
  XJ_DEVMODE devmode;
  // SetUp fills these bytes with 0xbd; the tests compare them against that fill to prove that
  // nothing was written beyond the record.
  BYTE guard[64];
};

// Copies size bytes of a plain record into a byte vector. SetData takes REG_BINARY values in this
// form, and the assertions compare buffers in this form too.
std::vector<BYTE> RecordBytes(const void* record, size_t size) {
  const auto* bytes = static_cast<const BYTE*>(record);
  return {bytes, bytes + size};
}

// Holds every structure the universal driver would pass to the plug-in as a fixture member, so
// pointers handed out in one call stay valid through the later reason calls of the same test.
// PrinterTest supplies printer installation, Open and SetData.
class SheetTest : public xjsettest::PrinterTest {
 protected:
  // The base printer setup runs first, then the simulated UI is reset and the user is pinned, and
  // only then is the plug-in object built.
  void SetUp() override {
    xjsettest::PrinterTest::SetUp();
    xjsim::ui::Reset();
    xjsim::PinUser(u"anna");
    // The object is built directly from its class here; ModuleSheetTest later swaps it for one
    // obtained through the loaded module.
    plugin_ = new (std::nothrow) IXJDriverUI(gDriverUiCounts);
    ASSERT_NE(plugin_, nullptr);
    // The fill lets tests tell bytes the plug-in wrote from bytes it left alone.
    std::memset(&sheetDm_, 0xbd, sizeof sheetDm_);
  }
  void TearDown() override {
    // A sheet left open is closed as the universal driver would close it.
    if (param_.pOEMUserData != nullptr) HeapFree(GetProcessHeap(), 0, param_.pOEMUserData);
    // UserData holds the block the device sheet stores at REASON_INIT. It is freed here only when
    // a test ended without REASON_DESTROY, which resets it to 0.
    if (info_.UserData != 0) HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(info_.UserData));
    // The plug-in is released before the UI reset and the base teardown, while the printer it may
    // still refer to is installed.
    plugin_->Release();
    xjsim::ui::Reset();
    xjsettest::PrinterTest::TearDown();
  }

  // Installs the model's driver from data/models, or with the GPD of gpdFolder (tests/data/ui).
  void InstallModel(const std::string& model, const char* gpdFolder = nullptr) {
    // With a folder, the GPD comes from the UI test data, so a model can be paired with a variant
    // GPD while keeping its own XML.
    const std::string gpd = gpdFolder == nullptr ? xjsettest::ModelFile(model + ".GPD")
                                                 : std::string(XJ_UI_TEST_DATA_DIR) + "/" +
                                                       gpdFolder + "/" + model + ".GPD";
    // The driver name drops the first two characters of the model: "XJT400" installs as "XJ T400".
    // The printer is always named "Label", which every later SetData and Open uses.
    InstallPrinter("Label", "XJ " + model.substr(2), {gpd, xjsettest::ModelFile(model + ".XML")});
  }

  // The two common-UI calls of the sheet's mode; filling false leaves out the filling call.
  void CommonUi(DWORD mode, bool filling = true, DWORD flags = 0) {
    // First call: pOEMOptItems is null, as in the universal driver's sizing pass.
    param_.cbSize = sizeof param_;
    // This handle is reused by SheetParam, so both calls see the same printer.
    param_.hPrinter = Open(u"Label", PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hOEMHeap = GetProcessHeap();
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &sheetDm_.devmode;
    param_.dwFlags = flags;
    param_.pOEMOptItems = nullptr;
    ASSERT_EQ(plugin_->CommonUIProp(mode, &param_), S_OK);
    // Returning here skips the filling call, so pOEMUserData stays unset; the tests use this to
    // show how the sheets behave without a state block.
    if (!filling) return;
    // The filling call hands in one zeroed item of the fixture's own.
    param_.pOEMOptItems = ownItems_;
    param_.cOEMOptItems = 1;
    ASSERT_EQ(plugin_->CommonUIProp(mode, &param_), S_OK);
  }

  // Points the sheet parameters at the same printer handle, public DEVMODE and private DEVMODE as
  // the common-UI call, so the sheet works on the buffers the common UI saw. The result is passed
  // as lParam of the REASON_INIT info.
  POEMUIPSPARAM SheetParam() {
    psParam_.cbSize = sizeof psParam_;
    psParam_.hPrinter = param_.hPrinter;
    psParam_.pPrinterName = name_.data();
    psParam_.hOEMHeap = GetProcessHeap();
    psParam_.pPublicDM = &publicDm_;
    psParam_.pOEMDM = &sheetDm_.devmode;
    return &psParam_;
  }

  // Only Reason is changed; Result and UserData are carried over from earlier calls, as the
  // universal driver's PROPSHEETUI_INFO would carry them.
  HRESULT DocumentSheet(WORD reason, LPARAM lParam = 0) {
    info_.Reason = reason;
    return plugin_->DocumentPropertySheets(&info_, lParam);
  }
  HRESULT DeviceSheet(WORD reason, LPARAM lParam = 0) {
    info_.Reason = reason;
    return plugin_->DevicePropertySheets(&info_, lParam);
  }
  // The order matters: the common-UI calls create the state block before REASON_INIT, and the info
  // comes from recorder_, which records every page the sheet adds in recorder_.calls.
  HRESULT OpenDocumentSheet() {
    CommonUi(OEMCUIP_DOCPROP);
    info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(SheetParam()));
    return DocumentSheet(PROPSHEETUI_REASON_INIT);
  }

  // All other PRINTER_OPTIONS fields stay zero. In the cases, a flag multiplied by
  // kOptionActiveFactor marks an option as active, while the plain flag only marks it as mounted
  // and adds no page.
  static void SetEquipment(DWORD equipment, DWORD modules) {
    PRINTER_OPTIONS options{};
    options.dwAusstattung = equipment;
    options.dwAusstattungRZT = modules;
    SetData("Label", "PrinterOptions", REG_BINARY, RecordBytes(&options, sizeof options));
  }
  // In the cases, a value of 1 keeps the device options and print module pages out even when
  // options are active.
  static void SetTransmitParameter(DWORD transmit) {
    PRN_INTERFACE record{};
    record.dwSendParam = transmit;
    SetData("Label", "PrinterInterface", REG_BINARY, RecordBytes(&record, sizeof record));
  }

  // DocumentBlock and PrinterBlock read the same pointer; which type it holds depends on whether
  // OEMCUIP_DOCPROP or OEMCUIP_PRNPROP filled it.
  PDOCUMENT_UI DocumentBlock() { return static_cast<PDOCUMENT_UI>(param_.pOEMUserData); }
  PPRINTER_UI PrinterBlock() { return static_cast<PPRINTER_UI>(param_.pOEMUserData); }

  IPrintOemUI2* plugin_ = nullptr;
  xjuitest::RecordingSheet recorder_;
  PROPSHEETUI_INFO info_{};
  std::u16string name_ = u"Label";
  OEMCUIPPARAM param_{};
  OEMUIPSPARAM psParam_{};
  DEVMODEW publicDm_{};
  SheetDevmode sheetDm_;
  OPTITEM ownItems_[1]{};
};

// ---------------------------------------------------------------------------
// Document sheet

struct DocumentPagesCase {
  // Used both as the test name suffix and for PrintTo.
  const char* name;
  const char* model;
  const char* gpdFolder = nullptr;  // null: the model's own GPD
  // Stored only when nonzero.
  DWORD ekOfficeFlag = 0;
  DWORD equipment = 0;  // PRINTER_OPTIONS
  DWORD modules = 0;
  // Stored only when nonzero; absent otherwise.
  DWORD transmitParameter = 0;  // PRN_INTERFACE
  bool vectorFonts = false;     // "VectorFontMax" stored
  // The expected dialog template ids, in the order the pages must be added.
  std::vector<WORD> templates;
};
// Makes gtest print a failing case by its name instead of as raw bytes.
void PrintTo(const DocumentPagesCase& c, std::ostream* out) { *out << c.name; }

class DocumentPagesTest : public SheetTest,
                          public ::testing::WithParamInterface<DocumentPagesCase> {};

TEST_P(DocumentPagesTest, AddsThePagesInOrder) {
  const DocumentPagesCase& c = GetParam();
  InstallModel(c.model, c.gpdFolder);
  if (c.ekOfficeFlag != 0)
    SetData("Label", "EkOfficeFlag", REG_DWORD, xjsettest::DwordBytes(c.ekOfficeFlag));
  SetEquipment(c.equipment, c.modules);
  if (c.transmitParameter != 0) SetTransmitParameter(c.transmitParameter);
  if (c.vectorFonts) SetData("Label", "VectorFontMax", REG_DWORD, xjsettest::DwordBytes(23));
  // Stored so that every page must carry PSP_HASHELP in the loop below.
  SetData("Label", "ShowHelpButton", REG_DWORD, xjsettest::DwordBytes(1));

  ASSERT_EQ(OpenDocumentSheet(), S_OK);
  EXPECT_EQ(recorder_.Templates(), c.templates);
  // The info page is added last, and its answer equals the page count: for LabelPrinter, six pages
  // give Result 6.
  EXPECT_EQ(info_.Result, recorder_.calls.size()) << "the info page's answer, added last";
  for (const xjuitest::RecordedPage& call : recorder_.calls) {
    EXPECT_EQ(call.function, CPSFUNC_ADD_PROPSHEETPAGEW);
    EXPECT_EQ(call.page.dwFlags, PSP_USETITLE | PSP_HASHELP);
    EXPECT_FALSE(call.title.empty());
    // Each document page gets the common-UI parameters, through whose pOEMUserData it reaches the
    // DOCUMENT_UI block.
    EXPECT_EQ(call.page.lParam, reinterpret_cast<LPARAM>(&param_));
  }
}

constexpr WORD kLayout = IDD_LAYOUT_PAGE, kPrint = IDD_PRINT_PAGE, kLabel = IDD_LABEL_PAGE,
               kBarcodes = IDD_BARCODE_PAGE, kFonts = IDD_FONT_PAGE,
               kDeviceOptions = IDD_DEVICE_OPTIONS_PAGE, kPrintModule = IDD_PRINT_MODULE_PAGE,
               kInfo = IDD_INFO_PAGE;

// The cases show how pages are chosen. EkOffice on XJT400 drops barcodes and fonts. On XJM600 it
// also drops the label page, while an active dispenser adds device options. The no_device_fonts
// GPD drops fonts unless VectorFontMax is stored.
INSTANTIATE_TEST_SUITE_P(
    Models, DocumentPagesTest,
    ::testing::Values(
        DocumentPagesCase{.name = "LabelPrinter",
                          .model = "XJT400",
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kFonts, kInfo}},
        DocumentPagesCase{.name = "NoDeviceOptionsNoPrintNoLabelPage",
                          .model = "XJE200",
                          .templates = {kLayout, kBarcodes, kFonts, kInfo}},
        DocumentPagesCase{.name = "PrintModuleWithoutMaterialFeature",
                          .model = "XJM600",
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kFonts, kInfo}},
        DocumentPagesCase{.name = "ActiveEquipmentAndModule",
                          .model = "XJT400",
                          .equipment = P_OPTIONS_CUTTER * kOptionActiveFactor | P_OPTIONS_CUTTER,
                          .modules = P_OPTIONS_RZTI * kOptionActiveFactor,
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kFonts, kDeviceOptions,
                                        kPrintModule, kInfo}},
        DocumentPagesCase{.name = "MountedButInactive",
                          .model = "XJT400",
                          .equipment = P_OPTIONS_SCANNER,
                          .modules = P_OPTIONS_TESSIVO,
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kFonts, kInfo}},
        DocumentPagesCase{.name = "NoDeviceParametersSent",
                          .model = "XJT400",
                          .equipment = P_OPTIONS_APPLICATOR * kOptionActiveFactor,
                          .modules = P_OPTIONS_FENWOLD * kOptionActiveFactor,
                          .transmitParameter = 1,
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kFonts, kInfo}},
        DocumentPagesCase{.name = "EkOfficeWithMaterial",
                          .model = "XJT400",
                          .ekOfficeFlag = 1,
                          .templates = {kLayout, kPrint, kLabel, kInfo}},
        DocumentPagesCase{.name = "EkOfficeWithoutMaterial",
                          .model = "XJM600",
                          .ekOfficeFlag = 1,
                          .equipment = P_OPTIONS_DISPENSER * kOptionActiveFactor,
                          .templates = {kLayout, kPrint, kDeviceOptions, kInfo}},
        DocumentPagesCase{.name = "NoDeviceFontsNoVectorFonts",
                          .model = "XJT400",
                          .gpdFolder = "no_device_fonts",
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kInfo}},
        DocumentPagesCase{.name = "VectorFontsOnly",
                          .model = "XJT400",
                          .gpdFolder = "no_device_fonts",
                          .vectorFonts = true,
                          .templates = {kLayout, kPrint, kLabel, kBarcodes, kFonts, kInfo}}),
    [](const auto& info) { return std::string(info.param.name); });

// Without the filling call there is no state block: REASON_INIT still returns S_OK but adds no
// page and sets Result to -1.
TEST_F(SheetTest, DocumentSheetWithoutItsStateBlockAddsNoPage) {
  InstallModel("XJT400");
  CommonUi(OEMCUIP_DOCPROP, false);
  info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(SheetParam()));
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_INIT), S_OK);
  EXPECT_EQ(recorder_.calls.size(), 0u);
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(-1));
}

TEST_F(SheetTest, DocumentSheetRefusesWrongCalls) {
  InstallModel("XJT400");
  // psParam_ is still zeroed here and no common-UI call has been made.
  info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(&psParam_));
  // The sentinel proves that the refused call itself set ERROR_INVALID_PARAMETER.
  SetLastError(0xdeadbeef);
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_INIT), E_FAIL) << "no common-UI block yet";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  CommonUi(OEMCUIP_DOCPROP);
  // Even with a state block present, this Version is refused in the same way.
  info_.Version = 0x200;
  SetLastError(0xdeadbeef);
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_INIT), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A zero lParam is refused with E_FAIL; the last error is not checked for it.
  info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_INIT), E_FAIL) << "no OEMUIPSPARAM";
  // None of the three refused calls added a page.
  EXPECT_EQ(recorder_.calls.size(), 0u);
}

TEST_F(SheetTest, DocumentSheetStartsFromTheStoredPrivateDevmode) {
  InstallModel("XJT400");
  // The stored value is the record padded with 0x5a up to 2300 bytes, longer than the record
  // itself.
  const XJ_DEVMODE stored = xjsettest::LabelRecord(600, 1000, 77);
  std::vector<BYTE> value = RecordBytes(&stored, sizeof stored);
  value.resize(2300, 0x5a);
  SetData("Label", "PrivateDevmode", REG_BINARY, value);
  ASSERT_EQ(OpenDocumentSheet(), S_OK);
  // The record arrives intact, and the guard still holds 0xbd, so none of the trailing 0x5a bytes
  // reached past the private DEVMODE.
  EXPECT_EQ(std::memcmp(&sheetDm_.devmode, &stored, sizeof stored), 0);
  EXPECT_EQ(RecordBytes(sheetDm_.guard, sizeof sheetDm_.guard),
            std::vector<BYTE>(sizeof sheetDm_.guard, 0xbd))
      << "2216 bytes of the 2300 are copied";
}

TEST_F(SheetTest, DocumentSheetWithoutAStoredDevmodeKeepsTheSheets) {
  InstallModel("XJT400");
  ASSERT_EQ(OpenDocumentSheet(), S_OK);
  // With no PrivateDevmode value, every byte of the private DEVMODE and its guard keeps the 0xbd
  // fill.
  EXPECT_EQ(RecordBytes(&sheetDm_, sizeof sheetDm_), std::vector<BYTE>(sizeof sheetDm_, 0xbd));
}

TEST_F(SheetTest, DocumentSheetResultsAndDestroy) {
  InstallModel("XJT400");
  ASSERT_EQ(OpenDocumentSheet(), S_OK);
  // The fields are cbSize, wReserved, hSetResult and the result; the sheet copies the result into
  // info_.Result.
  SETRESULT_INFO result{static_cast<WORD>(sizeof(SETRESULT_INFO)), 0, nullptr, CPSUI_OK};
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result)), S_OK);
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(CPSUI_OK));
  // Without a SETRESULT_INFO, Result becomes 0.
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_SET_RESULT), S_OK);
  EXPECT_EQ(info_.Result, 0u) << "no record";
  // The preset 7 shows that GET_INFO_HEADER writes 0 rather than leaving Result as it was.
  info_.Result = 7;
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_GET_INFO_HEADER), S_OK);
  EXPECT_EQ(info_.Result, 0u);
  ASSERT_NE(DocumentBlock(), nullptr);
  // For the document sheet, destroy answers 1 and frees the DOCUMENT_UI block.
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_DESTROY), S_OK);
  EXPECT_EQ(info_.Result, 1u);
  EXPECT_EQ(param_.pOEMUserData, nullptr) << "DOCUMENT_UI freed";
}

TEST_F(SheetTest, DocumentSheetDestroyReleasesThePreviewPicture) {
  InstallModel("XJT400");
  ASSERT_EQ(OpenDocumentSheet(), S_OK);
  ASSERT_NE(DocumentBlock(), nullptr);
  // The count is taken before the picture is allocated; expecting before - 1 after destroy holds
  // when both the picture's memory and the state block are released.
  const LONG before = OutstandingHeapBlocksForTesting();
  PDOCUMENT_UI block = DocumentBlock();
  block->hDIB = GlobalAlloc(GHND, 64);
  // The handle is left locked, so destroy meets it in that state.
  ASSERT_NE(GlobalLock(block->hDIB), nullptr);
  block->hMemDC = CreateCompatibleDC(nullptr);
  block->hBitmap = CreateCompatibleBitmap(block->hMemDC, 4, 4);
  // Copied because the block itself is freed at destroy.
  const HDC dc = block->hMemDC;
  const HBITMAP bitmap = block->hBitmap;
  ASSERT_NE(dc, nullptr);
  ASSERT_NE(bitmap, nullptr);

  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_DESTROY), S_OK);
  EXPECT_EQ(OutstandingHeapBlocksForTesting(), before - 1)
      << "the picture's memory and the state block are freed";
  BITMAP described{};
  // GetObjectW returns 0 for a deleted bitmap, and DeleteDC fails on a context that is already
  // gone.
  EXPECT_EQ(GetObjectW(bitmap, sizeof described, &described), 0) << "the bitmap is deleted";
  EXPECT_FALSE(DeleteDC(dc)) << "the device context is deleted";
}

// ---------------------------------------------------------------------------
// Device sheet

constexpr WORD kDeviceSettings = IDD_DEVICE_SETTINGS_PAGE, kTransmission = IDD_TRANSMISSION_PAGE,
               kOptions = IDD_OPTIONS_PAGE, kService = IDD_SERVICE_PAGE;

class DeviceSheetTest : public SheetTest {
 protected:
  // Same order as OpenDocumentSheet; flags goes into the common-UI dwFlags, for example
  // DPS_NOPERMISSION.
  HRESULT OpenDeviceSheet(bool filling = true, DWORD flags = 0) {
    CommonUi(OEMCUIP_PRNPROP, filling, flags);
    info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(SheetParam()));
    return DeviceSheet(PROPSHEETUI_REASON_INIT);
  }
};

// Device pages get the stored block (info_.UserData) as lParam, not the common-UI parameters.
// ShowHelpButton is not stored here, and the pages carry only PSP_USETITLE. Five pages give Result
// 5.
TEST_F(DeviceSheetTest, AddsThePagesInOrder) {
  InstallModel("XJT400");
  ASSERT_EQ(OpenDeviceSheet(), S_OK);
  ASSERT_NE(PrinterBlock(), nullptr);
  EXPECT_EQ(recorder_.Templates(),
            (std::vector<WORD>{kDeviceSettings, kTransmission, kOptions, kService, kInfo}));
  EXPECT_EQ(info_.Result, 5u) << "the info page's answer";
  ASSERT_NE(info_.UserData, 0u);
  for (const xjuitest::RecordedPage& call : recorder_.calls) {
    EXPECT_EQ(call.page.lParam, static_cast<LPARAM>(info_.UserData)) << "DEVICE_OPTIONS_UI";
    EXPECT_EQ(call.page.dwFlags, PSP_USETITLE);
  }
}

TEST_F(DeviceSheetTest, NoDeviceSettingsPageWithoutItsFeatures) {
  InstallModel("XJT400");
  SUPP_FEATURES features{};
  // A zeroed SUPP_FEATURES record removes only the device settings page.
  SetData("Label", "SuppFeatures", REG_BINARY, RecordBytes(&features, sizeof features));
  ASSERT_EQ(OpenDeviceSheet(), S_OK);
  ASSERT_NE(PrinterBlock(), nullptr);
  EXPECT_EQ(recorder_.Templates(), (std::vector<WORD>{kTransmission, kOptions, kService, kInfo}));
}

TEST_F(DeviceSheetTest, WithoutThePrinterBlockTheServicePageAnswers) {
  InstallModel("XJT400");
  // Without the filling call, only three pages are added and there is no info page, so Result 3 is
  // the service page's answer.
  ASSERT_EQ(OpenDeviceSheet(false), S_OK);
  EXPECT_EQ(recorder_.Templates(), (std::vector<WORD>{kTransmission, kOptions, kService}));
  EXPECT_EQ(info_.Result, 3u);
  for (const xjuitest::RecordedPage& call : recorder_.calls)
    EXPECT_EQ(call.page.dwFlags, 0u) << "no title without a state block";
}

// A zero lParam adds no page, sets Result to -1 and stores no UserData; destroy still frees the
// PRINTER_UI from the common-UI call.
TEST_F(DeviceSheetTest, WithoutDeviceOptionsNoPageAndResultMinusOne) {
  InstallModel("XJT400");
  CommonUi(OEMCUIP_PRNPROP);
  info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, 0);
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_INIT), S_OK);
  EXPECT_EQ(recorder_.calls.size(), 0u);
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(-1));
  EXPECT_EQ(info_.UserData, 0u);
  ASSERT_NE(PrinterBlock(), nullptr);
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_DESTROY), S_OK);
  EXPECT_EQ(param_.pOEMUserData, nullptr) << "PRINTER_UI is freed also without DEVICE_OPTIONS_UI";
}

struct DeviceRightsCase {
  const char* name;
  bool noPermission;  // DPS_NOPERMISSION from the universal driver
  DWORD disableAll;
  DWORD rights;
};

class DeviceRightsTest : public DeviceSheetTest,
                         public ::testing::WithParamInterface<DeviceRightsCase> {};

TEST_P(DeviceRightsTest, RightsOfTheDevicePages) {
  const DeviceRightsCase& c = GetParam();
  InstallModel("XJT400");
  // DisableAll is stored even when it is 0.
  SetData("Label", "DisableAll", REG_DWORD, xjsettest::DwordBytes(c.disableAll));
  ASSERT_EQ(OpenDeviceSheet(true, c.noPermission ? DPS_NOPERMISSION : 0), S_OK);
  ASSERT_NE(PrinterBlock(), nullptr);
  // dwBerechtigung is compared as the number each case expects.
  EXPECT_EQ(PrinterBlock()->dwBerechtigung, c.rights);
}

// Full access gives 15, DPS_NOPERMISSION alone gives 13, and DisableAll set to 1 gives 0 whether
// or not the flag is set.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceRightsTest,
    ::testing::Values(
        DeviceRightsCase{
            .name = "FullAccess", .noPermission = false, .disableAll = 0, .rights = 15},
        DeviceRightsCase{.name = "NoPermissionTakesManagePrinter",
                         .noPermission = true,
                         .disableAll = 0,
                         .rights = 13},
        DeviceRightsCase{.name = "DisableAll", .noPermission = false, .disableAll = 1, .rights = 0},
        DeviceRightsCase{.name = "DisableAllWithNoPermission",
                         .noPermission = true,
                         .disableAll = 1,
                         .rights = 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceSheetTest, HeaderResultsAndDestroy) {
  InstallModel("XJT400");
  ASSERT_EQ(OpenDeviceSheet(), S_OK);
  // The sheet replaces this title with its own text.
  WCHAR title[] = u"Label";
  PROPSHEETUI_INFO_HEADER header{};
  header.cbSize = sizeof header;
  header.Flags = PSUIHDRF_PROPTITLE | PSUIHDRF_NOAPPLYNOW;
  header.pTitle = title;
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_GET_INFO_HEADER, reinterpret_cast<LPARAM>(&header)),
            S_OK);
  EXPECT_EQ(std::u16string(header.pTitle), u"OEM UI Page");
  // PSUIHDRF_PROPTITLE is dropped, PSUIHDRF_EXACT_PTITLE is added, and PSUIHDRF_NOAPPLYNOW is
  // kept.
  EXPECT_EQ(header.Flags, PSUIHDRF_NOAPPLYNOW | PSUIHDRF_EXACT_PTITLE);
  EXPECT_EQ(info_.Result, 1u);

  SETRESULT_INFO result{static_cast<WORD>(sizeof(SETRESULT_INFO)), 0, nullptr, CPSUI_CANCEL};
  // The preset shows SET_RESULT overwrites Result with the record's CPSUI_CANCEL.
  info_.Result = 7;
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result)), S_OK);
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(CPSUI_CANCEL));

  // Unlike the document sheet's 1, device destroy answers 0 and frees both of its blocks.
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_DESTROY), S_OK);
  EXPECT_EQ(info_.Result, 0u);
  EXPECT_EQ(info_.UserData, 0u) << "DEVICE_OPTIONS_UI freed";
  EXPECT_EQ(param_.pOEMUserData, nullptr) << "PRINTER_UI freed";

  // After destroy, an INIT with this Version is refused with ERROR_INVALID_PARAMETER.
  info_.Version = 0x200;
  SetLastError(0xdeadbeef);
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_INIT), E_FAIL);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---------------------------------------------------------------------------
// The module as the universal driver loads it: only the pages whose dialogs are built are added,
// in their order, and the reasons give their results.

class ModuleSheetTest : public SheetTest {
 protected:
  // Loads the built module, takes its class factory from DllGetClassObject and creates an
  // IPrintOemUI2. The object built in SheetTest::SetUp is released and replaced, so every test
  // here drives the module's own object.
  void SetUp() override {
    SheetTest::SetUp();
    module_ = LoadLibraryExW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str(), nullptr, 0);
    ASSERT_NE(module_, nullptr);
    // GetProcAddress returns a generic function pointer; casting through void (*)() first turns it
    // into the typed DllGetClassObject pointer.
    auto getClassObject = reinterpret_cast<PFN_DllGetClassObject>(
        reinterpret_cast<void (*)()>(GetProcAddress(module_, "DllGetClassObject")));
    ASSERT_NE(getClassObject, nullptr);
    void* factory = nullptr;
    ASSERT_EQ(getClassObject(kUiClass, IID_IClassFactory, &factory), S_OK);
    void* plugin = nullptr;
    EXPECT_EQ(
        static_cast<IClassFactory*>(factory)->CreateInstance(nullptr, IID_IPrintOemUI2, &plugin),
        S_OK);
    // The factory is no longer needed once the instance exists.
    static_cast<IClassFactory*>(factory)->Release();
    ASSERT_NE(plugin, nullptr);
    plugin_->Release();
    plugin_ = static_cast<IPrintOemUI2*>(plugin);
  }
  // The base teardown releases the plug-in before FreeLibrary, since the object's code lives in
  // the module.
  void TearDown() override {
    SheetTest::TearDown();
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // True when the recorded templates keep the order of the sheet's page list.
  bool InOrderOf(const std::vector<WORD>& order) const {
    size_t next = 0;
    for (const WORD id : recorder_.Templates()) {
      while (next < order.size() && order[next] != id) ++next;
      if (next == order.size()) return false;
      ++next;
    }
    return true;
  }

  // The class requested from DllGetClassObject.
  static constexpr CLSID kUiClass = {
      0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
  HMODULE module_ = nullptr;
};

// Only the order of the pages is checked, because the module adds just the pages whose dialogs are
// built. Results and destroy must match the directly built object.
TEST_F(ModuleSheetTest, DocumentSheetThroughTheModule) {
  InstallModel("XJT400");
  ASSERT_EQ(OpenDocumentSheet(), S_OK);
  EXPECT_TRUE(InOrderOf({kLayout, kPrint, kLabel, kBarcodes, kFonts, kInfo}));
  SETRESULT_INFO result{static_cast<WORD>(sizeof(SETRESULT_INFO)), 0, nullptr, CPSUI_OK};
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_SET_RESULT, reinterpret_cast<LPARAM>(&result)), S_OK);
  EXPECT_EQ(info_.Result, static_cast<ULONG_PTR>(CPSUI_OK));
  EXPECT_EQ(DocumentSheet(PROPSHEETUI_REASON_DESTROY), S_OK);
  EXPECT_EQ(info_.Result, 1u);
  EXPECT_EQ(param_.pOEMUserData, nullptr);
}

// Device sheet through the module: pages in order, UserData set at INIT, and both blocks freed at
// destroy.
TEST_F(ModuleSheetTest, DeviceSheetThroughTheModule) {
  InstallModel("XJT400");
  CommonUi(OEMCUIP_PRNPROP);
  info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(SheetParam()));
  ASSERT_EQ(DeviceSheet(PROPSHEETUI_REASON_INIT), S_OK);
  EXPECT_TRUE(InOrderOf({kDeviceSettings, kTransmission, kOptions, kService, kInfo}));
  EXPECT_NE(info_.UserData, 0u);
  EXPECT_EQ(DeviceSheet(PROPSHEETUI_REASON_DESTROY), S_OK);
  EXPECT_EQ(info_.UserData, 0u);
  EXPECT_EQ(param_.pOEMUserData, nullptr);
}

}  // namespace
