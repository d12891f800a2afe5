// The sheets' state blocks: the layout numbers per screen resolution, and the document and device
// blocks of sample models with their rights, equipment words and limits.
#include "ui/state/state_blocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/sim_ui.h"
#include "printer_fixture.h"

namespace {

// One row of expected layout numbers. The document fields come first and are checked against
// DOCUMENT_UI; labelX, comboX and printerComboW are checked against PRINTER_UI. The name becomes
// the suffix of the test name through the lambda at the end of the instantiation.
struct LayoutCase {
  const char* name;
  int dpi;
  WORD textX, editX, unitX, editW, comboW;
  INT yOffset;
  WORD labelX, comboX, printerComboW;
};

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {
 protected:
  // Puts the simulated screen back to 96 after each case, so a resolution set by one row does not
  // carry over to the tests that run after it.
  void TearDown() override { xjsim::ui::SetScreenDpi(96); }
};

TEST_P(LayoutTest, TakesTheRowOfTheScreensResolution) {
  const LayoutCase& c = GetParam();
  // An ASSERT, so that if the simulator refuses a resolution, the test stops instead of comparing
  // the layout of whatever resolution was left set.
  ASSERT_TRUE(xjsim::ui::SetScreenDpi(c.dpi));
  // Zero-initialized, so each expectation compares against what SetDocumentLayout wrote and not
  // against stack leftovers.
  DOCUMENT_UI document{};
  SetDocumentLayout(&document);
  EXPECT_EQ(document.wDpi, c.dpi);
  EXPECT_EQ(document.wTextX, c.textX);
  EXPECT_EQ(document.wEditX, c.editX);
  EXPECT_EQ(document.wEinheitX, c.unitX);
  EXPECT_EQ(document.wEditW, c.editW);
  EXPECT_EQ(document.wComboW, c.comboW);
  EXPECT_EQ(document.iYOffset, c.yOffset);
  PRINTER_UI printer{};
  SetPrinterLayout(&printer);
  // The printer block records the same resolution as the document block; both are filled from the
  // one screen setting.
  EXPECT_EQ(printer.wDpi, c.dpi);
  EXPECT_EQ(printer.wLabelX, c.labelX);
  EXPECT_EQ(printer.wComboX, c.comboX);
  EXPECT_EQ(printer.wComboW, c.printerComboW);
}

// The 110 row expects exactly the 96 numbers, and only wDpi shows 110. The 96, 144 and 192 rows
// share every x position but differ in editW, comboW and yOffset, for example 138, 136 and 137 for
// editW. At 120 the printer combo widens to 224, against 210 at 96.
INSTANTIATE_TEST_SUITE_P(Resolutions, LayoutTest,
                         ::testing::Values(LayoutCase{.name = "Dpi96",
                                                      .dpi = 96,
                                                      .textX = 24,
                                                      .editX = 168,
                                                      .unitX = 310,
                                                      .editW = 138,
                                                      .comboW = 158,
                                                      .yOffset = 0,
                                                      .labelX = 24,
                                                      .comboX = 195,
                                                      .printerComboW = 210},
                                           LayoutCase{.name = "Dpi110TakesTheFirstRow",
                                                      .dpi = 110,
                                                      .textX = 24,
                                                      .editX = 168,
                                                      .unitX = 310,
                                                      .editW = 138,
                                                      .comboW = 158,
                                                      .yOffset = 0,
                                                      .labelX = 24,
                                                      .comboX = 195,
                                                      .printerComboW = 210},
                                           LayoutCase{.name = "Dpi120",
                                                      .dpi = 120,
                                                      .textX = 23,
                                                      .editX = 157,
                                                      .unitX = 289,
                                                      .editW = 127,
                                                      .comboW = 147,
                                                      .yOffset = -4,
                                                      .labelX = 23,
                                                      .comboX = 208,
                                                      .printerComboW = 224},
                                           LayoutCase{.name = "Dpi144",
                                                      .dpi = 144,
                                                      .textX = 24,
                                                      .editX = 168,
                                                      .unitX = 310,
                                                      .editW = 136,
                                                      .comboW = 157,
                                                      .yOffset = -3,
                                                      .labelX = 24,
                                                      .comboX = 195,
                                                      .printerComboW = 210},
                                           LayoutCase{.name = "Dpi168",
                                                      .dpi = 168,
                                                      .textX = 23,
                                                      .editX = 160,
                                                      .unitX = 294,
                                                      .editW = 130,
                                                      .comboW = 150,
                                                      .yOffset = -2,
                                                      .labelX = 23,
                                                      .comboX = 204,
                                                      .printerComboW = 220},
                                           LayoutCase{.name = "Dpi192",
                                                      .dpi = 192,
                                                      .textX = 24,
                                                      .editX = 168,
                                                      .unitX = 310,
                                                      .editW = 137,
                                                      .comboW = 158,
                                                      .yOffset = -8,
                                                      .labelX = 24,
                                                      .comboX = 195,
                                                      .printerComboW = 210}),
                         [](const auto& info) { return std::string(info.param.name); });

// A printer of a sample model, opened as the current user with a common-UI block for it.
class StateBlockTest : public xjsettest::PrinterTest {
 protected:
  // For example, "XJT400" installs the printer "Label" with the driver name "XJ XJT400" and the
  // files XJT400.GPD and XJT400.XML. Every test calls this before opening "Label".
  void InstallModel(const std::string& model) {
    InstallPrinter("Label", "XJ " + model,
                   {xjsettest::ModelFile(model + ".GPD"), xjsettest::ModelFile(model + ".XML")});
  }

  // A zero-filled DOCUMENT_UI (its form name set, to see it emptied) filled for the printer.
  std::unique_ptr<DOCUMENT_UI> DocumentBlock() {
    OEMCUIPPARAM param{};
    param.cbSize = sizeof param;
    // A read-only handle to the printer that InstallModel installed; the block is built from this
    // printer's stored data and model files.
    param.hPrinter = Open(u"Label", PRINTER_READ);
    // Points into name_, so the member has to stay alive and unchanged while InitDocumentUI runs.
    param.pPrinterName = name_.data();
    param.hOEMHeap = GetProcessHeap();
    auto block = std::make_unique<DOCUMENT_UI>();
    std::memset(block.get(), 0, sizeof(DOCUMENT_UI));
    block->szFormName[0] = u'x';
    // The block starts with zeros except the first form-name character, so any field the
    // expectations find non-zero was written by this call.
    InitDocumentUI(&param, block.get());
    return block;
  }

  // Has to match the "Label" used by InstallModel and Open, since it is handed to InitDocumentUI
  // as the printer's name.
  std::u16string name_ = u"Label";
};

// No PrinterOptions value is stored for this printer, so only the model files and the default user
// decide the block.
TEST_F(StateBlockTest, DocumentBlockOfAPlainModel) {
  InstallModel("XJT400");
  const std::unique_ptr<DOCUMENT_UI> block = DocumentBlock();
  // The 'x' put there by DocumentBlock is gone, which shows that InitDocumentUI clears the form
  // name rather than leaving it alone.
  EXPECT_EQ(block->szFormName[0], 0);
  EXPECT_EQ(block->dwBerechtigung, 15u) << "the administrator anna";
  EXPECT_EQ(std::u16string(block->NetworkOptions.szPortName), u"LPT1:");
  EXPECT_EQ(block->iLinks, 342);
  EXPECT_EQ(block->iOben, 155);
  EXPECT_EQ(block->iBreite, 150);
  EXPECT_EQ(block->iHoehe, 205);
  // The print limits of the model's settings file: Print_Min, Print_Max, Print.
  EXPECT_EQ(block->PrintLimits.Min.dwContrast, 10u);
  EXPECT_EQ(block->PrintLimits.Max.dwContrast, 200u);
  EXPECT_EQ(block->PrintLimits.Std.dwContrast, 100u);
  EXPECT_EQ(block->PrintLimits.Max.dwSpeed, 250u);
  EXPECT_EQ(block->PrintLimits.Min.lYOffset, -200);
  // No printer options stored: no equipment, so no option limits.
  EXPECT_EQ(block->dwAusstattung, 0u);
  EXPECT_EQ(block->DispenserLimits.Max.dwLevel, 0u);
  EXPECT_EQ(block->FenwoldLimits.Std.dwContrast, 0u);
}

TEST_F(StateBlockTest, OptionLimitsOnlyForActiveEquipment) {
  InstallModel("XJM600");
  PRINTER_OPTIONS options{};
  // The dispenser bit appears twice: once as mounted, and once scaled by kOptionActiveFactor as
  // active. The cutter appears only once, as mounted.
  options.dwAusstattung =
      (P_OPTIONS_DISPENSER | P_OPTIONS_CUTTER) + P_OPTIONS_DISPENSER * kOptionActiveFactor;
  options.dwDlgEnable = 0x11;
  options.dwTessivoType = 3;
  const auto* bytes = reinterpret_cast<const BYTE*>(&options);
  // Stores the raw bytes of the struct under PrinterOptions, so the value has the exact layout
  // that InitDocumentUI reads back.
  SetData("Label", "PrinterOptions", REG_BINARY, std::vector<BYTE>(bytes, bytes + sizeof options));
  const std::unique_ptr<DOCUMENT_UI> block = DocumentBlock();
  // The equipment word, dwDlgEnable and dwTessivoType are expected exactly as stored.
  EXPECT_EQ(block->dwAusstattung, options.dwAusstattung);
  EXPECT_EQ(block->dwDlgEnable, 0x11u);
  EXPECT_EQ(block->dwTessivoType, 3u);
  // Only the active dispenser gets its limits filled. The mounted-only cutter keeps zeros, as
  // checked below.
  EXPECT_EQ(block->DispenserLimits.Min.dwLevel, 5u);
  EXPECT_EQ(block->DispenserLimits.Max.dwLevel, 40u);
  EXPECT_EQ(block->DispenserLimits.Std.dwLevel, 25u);
  EXPECT_EQ(block->DispenserLimits.Max.dwOffset, 500u);
  EXPECT_EQ(block->CutterLimits.Std.dwInterval, 0u) << "the cutter is mounted but not active";
}

// One user and switch combination. A disableNothing of 0 is also left unstored, by the check in
// the test body.
struct SwitchCase {
  const char* name;
  const char* user;
  DWORD disableAll;  // 0: not stored
  DWORD disableNothing;
  DWORD rights;
};

// Combines the printer fixture with the parameter, so each row gets a freshly installed printer.
class StateBlockSwitchTest : public StateBlockTest,
                             public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(StateBlockSwitchTest, RightsAndSwitches) {
  const SwitchCase& c = GetParam();
  InstallModel("XJT400");
  // A value is written only when it is non-zero, so rows with 0 test the case where the value is
  // absent.
  if (c.disableAll != 0)
    SetData("Label", "DisableAll", REG_DWORD, xjsettest::DwordBytes(c.disableAll));
  if (c.disableNothing != 0)
    SetData("Label", "DisableNothing", REG_DWORD, xjsettest::DwordBytes(c.disableNothing));
  // The simulated current user is fixed before the block is built, because the rights are
  // determined while InitDocumentUI runs.
  xjsim::PinUser(xjsim::ToUtf16(c.user).c_str());
  const std::unique_ptr<DOCUMENT_UI> block = DocumentBlock();
  EXPECT_EQ(block->dwBerechtigung, c.rights);
  // The stored DisableNothing value is copied as it is, or is 0 when nothing is stored.
  EXPECT_EQ(block->dwDisableNothing, c.disableNothing);
}

// The administrator user alone gets 15 and the other user gets 4. DisableAll at 1 drops the
// administrator to 0, but DisableAll at 2 leaves 15, so only the value 1 switches the rights off.
INSTANTIATE_TEST_SUITE_P(Users, StateBlockSwitchTest,
                         ::testing::Values(SwitchCase{.name = "Administrator",
                                                      .user = "anna",
                                                      .disableAll = 0,
                                                      .disableNothing = 0,
                                                      .rights = 15},
                                           SwitchCase{.name = "User",
                                                      .user = "ben",
                                                      .disableAll = 0,
                                                      .disableNothing = 1,
                                                      .rights = 4},
                                           SwitchCase{.name = "DisableAll",
                                                      .user = "anna",
                                                      .disableAll = 1,
                                                      .disableNothing = 0,
                                                      .rights = 0},
                                           SwitchCase{.name = "DisableAllOtherValue",
                                                      .user = "anna",
                                                      .disableAll = 2,
                                                      .disableNothing = 0,
                                                      .rights = 15}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StateBlockTest, PrinterBlockWithPhotocellLimits) {
  InstallModel("XJT400");
  HANDLE printer = Open(u"Label", PRINTER_READ);
  // Allocates the block from the heap it is given; the caller releases it with HeapFree on that
  // same heap.
  PPRINTER_UI block = InitPrinterUI(printer, GetProcessHeap(), u"Label");
  ASSERT_NE(block, nullptr);
  // The block keeps the very handle passed in; it does not open its own.
  EXPECT_EQ(block->NetworkOptions.hPrinter, printer);
  EXPECT_EQ(block->PrinterParam.dwSize, sizeof(PRINTER_PARAM));
  // At least one feature bit must be set from the model; the test does not check which word holds
  // it.
  EXPECT_NE(block->PrinterParam.Features.dwFeature[0] | block->PrinterParam.Features.dwFeature[1],
            0u);
  HeapFree(GetProcessHeap(), 0, block);
}

// Whichever allocation fails, there is either a whole block or none, and nothing is left behind.
TEST_F(StateBlockTest, PrinterBlockIsWholeOrFreed) {
  InstallModel("XJT400");
  HANDLE printer = Open(u"Label", PRINTER_READ);
  // The baseline is taken once, before the loop, so every round must return to exactly this count.
  const LONG before = OutstandingHeapBlocksForTesting();
  int refused = 0;
  for (DWORD n = 1; n <= 60; ++n) {
    // Makes the nth heap allocation fail, for n from 1 to 60. The reset right after the call keeps
    // HeapFree and the next round from being affected.
    FailHeapAllocationForTesting(n);
    PPRINTER_UI block = InitPrinterUI(printer, GetProcessHeap(), u"Label");
    FailHeapAllocationForTesting(0);
    // A null result is a refusal and is only counted. Whatever was allocated before the failure is
    // checked by the count below.
    if (block == nullptr) {
      ++refused;
    } else {
      // A block that was returned must be complete, even when the failing allocation number lies
      // beyond the ones this call made.
      EXPECT_EQ(block->PrinterParam.dwSize, sizeof(PRINTER_PARAM)) << n;
      HeapFree(GetProcessHeap(), 0, block);
    }
    // After each round the heap count equals the baseline. A refused call has to free its partial
    // allocations, and a returned block has to go entirely with the one HeapFree.
    EXPECT_EQ(OutstandingHeapBlocksForTesting(), before) << n;
  }
  // If no round were refused, no n would have reached an allocation, and the loop would have shown
  // nothing about cleanup.
  EXPECT_GT(refused, 0);
}

}  // namespace
