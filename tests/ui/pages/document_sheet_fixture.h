// A page of the document sheet (printing preferences) of the built plug-in: the two common-UI
// calls that make the sheet's state block and the sheet's REASON_INIT through a recording sheet
// (the stored DEVMODE copied into the sheet's, the pages added). The test installs its printer
// before OpenSheet; the page's texts are English and the user has every right unless the test
// changes the block before OpenPage.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages/sheet_page_fixture.h"
#include "platform/sim_spooler.h"
#include "settings/devmode/xj_devmode.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace xjuitest {

template <WORD kTemplate>
class DocumentSheetPageTest : public SheetPageTest<kTemplate> {
 protected:
  explicit DocumentSheetPageTest(std::u16string printer) { this->name_ = std::move(printer); }

  // The page goes before the state block it reads.
  void TearDown() override {
    this->ClosePage();
    if (this->param_.pOEMUserData != nullptr)
      HeapFree(GetProcessHeap(), 0, this->param_.pOEMUserData);
    if (this->plugin_ != nullptr) this->plugin_->Release();
    PageTest<kTemplate>::TearDown();
  }

  // The two common-UI calls of printing preferences: the state block, English texts, full rights.
  void CommonUi() {
    ASSERT_NO_FATAL_FAILURE(this->CommonUiCalls(OEMCUIP_DOCPROP));
    ASSERT_NE(Block(), nullptr);
    Block()->dwSprachOffset = IDS_OFFSET_ENGLISH;
    Block()->dwBerechtigung = kRightsFull;
    Block()->dwDisableNothing = 0;
    Block()->dwTransmitParameter = 0;
  }

  // The document sheet's REASON_INIT: the stored DEVMODE copied into the sheet's, the pages added.
  void AddPages() { ASSERT_EQ(this->plugin_->DocumentPropertySheets(this->SheetInit(), 0), S_OK); }

  void OpenSheet() {
    CommonUi();
    AddPages();
  }

  PDOCUMENT_UI Block() { return static_cast<PDOCUMENT_UI>(this->param_.pOEMUserData); }
  XJ_DEVMODE& Devmode() { return this->sheetDm_.devmode; }

  // A printer data value of the sheet's printer as Apply stored it; empty when there is none.
  std::vector<BYTE> StoredValue(const char* valueName) const {
    const std::string printer(this->name_.begin(), this->name_.end());
    xjsim::RegistryValue value;
    if (xjsim::ReadPrinterDataValue(printer, valueName, value) != ERROR_SUCCESS) return {};
    return value.data;
  }
};

}  // namespace xjuitest
