// A page of the device sheet (printer properties) of the built plug-in: the plug-in object, the
// two common-UI calls that make the printer's state block, the sheet's REASON_INIT through a
// recording sheet, and the page created from the sheet's recorded page. The test installs its
// printer and stores its records before OpenSheet; the page's texts are English and the user may
// manage the printer unless the test changes the block before OpenPage.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pages/sheet_page_fixture.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace xjuitest {

template <WORD kTemplate>
class DeviceSheetPageTest : public SheetPageTest<kTemplate> {
 protected:
  // The page goes before the sheet's blocks, which the sheet's REASON_DESTROY frees. The sheet is
  // forgotten, so that a table of cases may open a sheet of its own for each case.
  void TearDown() override {
    this->ClosePage();
    if (this->info_.cbSize != 0) {
      this->info_.Reason = PROPSHEETUI_REASON_DESTROY;
      EXPECT_EQ(this->plugin_->DevicePropertySheets(&this->info_, 0), S_OK);
    }
    if (this->param_.pOEMUserData != nullptr)
      HeapFree(GetProcessHeap(), 0, this->param_.pOEMUserData);
    if (this->plugin_ != nullptr) this->plugin_->Release();
    this->plugin_ = nullptr;
    this->recorder_.calls.clear();
    this->info_ = {};
    this->param_ = {};
    this->psParam_ = {};
    PageTest<kTemplate>::TearDown();
  }

  // The two common-UI calls of the printer properties and the device sheet's REASON_INIT on the
  // printer; the page's texts in English, a user who may manage the printer.
  void OpenSheet(const std::u16string& printer) {
    this->name_ = printer;
    ASSERT_NO_FATAL_FAILURE(this->CommonUiCalls(OEMCUIP_PRNPROP));
    ASSERT_NE(Block(), nullptr);
    ASSERT_EQ(this->plugin_->DevicePropertySheets(this->SheetInit(), 0), S_OK);
    Block()->dwSprachOffset = IDS_OFFSET_ENGLISH;
    Block()->dwBerechtigung = kRightsFull;
    Block()->dwDisableNothing = 0;
  }

  PPRINTER_UI Block() { return static_cast<PPRINTER_UI>(this->param_.pOEMUserData); }
};

}  // namespace xjuitest
