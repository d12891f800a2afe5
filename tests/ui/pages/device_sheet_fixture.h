// A page of the device sheet (printer properties) of the built plug-in: the plug-in object, the
// two common-UI calls that make the printer's state block, the sheet's REASON_INIT through a
// recording sheet, and the page created from the sheet's recorded page. The test installs its
// printer and stores its records before OpenSheet; the page's texts are English and the user may
// manage the printer unless the test changes the block before OpenPage.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "pages/page_test_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "sheets/recording_sheet.h"
#include "ui/plugin/plugin_object.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace xjuitest {

template <typename Record>
std::vector<BYTE> BytesOf(const Record& record) {
  const auto* bytes = reinterpret_cast<const BYTE*>(&record);
  return {bytes, bytes + sizeof(Record)};
}

// A little-endian field of width bytes at offset of the bytes; 0 when they are too short.
inline DWORD FieldAt(const std::vector<BYTE>& bytes, size_t offset, size_t width = 4) {
  DWORD value = 0;
  if (bytes.size() >= offset + width) std::memcpy(&value, bytes.data() + offset, width);
  return value;
}

template <WORD kTemplate>
class DeviceSheetPageTest : public PageTest<kTemplate> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest<kTemplate>::SetUp());
    plugin_ = new (std::nothrow) IXJDriverUI(gDriverUiCounts);
    ASSERT_NE(plugin_, nullptr);
  }

  // The page goes before the sheet's blocks, which the sheet's REASON_DESTROY frees. The sheet is
  // forgotten, so that a table of cases may open a sheet of its own for each case.
  void TearDown() override {
    this->ClosePage();
    if (info_.cbSize != 0) {
      info_.Reason = PROPSHEETUI_REASON_DESTROY;
      EXPECT_EQ(plugin_->DevicePropertySheets(&info_, 0), S_OK);
    }
    if (param_.pOEMUserData != nullptr) HeapFree(GetProcessHeap(), 0, param_.pOEMUserData);
    if (plugin_ != nullptr) plugin_->Release();
    plugin_ = nullptr;
    recorder_.calls.clear();
    info_ = {};
    param_ = {};
    psParam_ = {};
    PageTest<kTemplate>::TearDown();
  }

  // The two common-UI calls of the printer properties and the device sheet's REASON_INIT on the
  // printer; the page's texts in English, a user who may manage the printer.
  void OpenSheet(const std::u16string& printer) {
    name_ = printer;
    param_.cbSize = sizeof param_;
    param_.hPrinter = this->Open(name_.c_str(), PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hModule = this->module_;
    param_.hOEMHeap = GetProcessHeap();
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &sheetDm_.devmode;
    ASSERT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, &param_), S_OK);
    param_.pOEMOptItems = ownItems_;
    param_.cOEMOptItems = 1;
    ASSERT_EQ(plugin_->CommonUIProp(OEMCUIP_PRNPROP, &param_), S_OK);
    ASSERT_NE(Block(), nullptr);
    psParam_.cbSize = sizeof psParam_;
    psParam_.hPrinter = param_.hPrinter;
    psParam_.pPrinterName = name_.data();
    psParam_.hOEMHeap = GetProcessHeap();
    psParam_.pPublicDM = &publicDm_;
    psParam_.pOEMDM = &sheetDm_.devmode;
    info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(&psParam_));
    ASSERT_EQ(plugin_->DevicePropertySheets(&info_, 0), S_OK);
    Block()->dwSprachOffset = IDS_OFFSET_ENGLISH;
    Block()->dwBerechtigung = kRightsFull;
    Block()->dwDisableNothing = 0;
  }

  // The page as the sheet shows it: created from the recorded page, then activated.
  void OpenPage() {
    for (const RecordedPage& call : recorder_.calls) {
      if (call.page.pszTemplate == MAKEINTRESOURCEW(kTemplate)) {
        this->CreatePage(call.page);
        return;
      }
    }
    FAIL() << "the sheet has no page of template " << kTemplate;
  }

  // OK as the sheet presses it: the page is left, then applied.
  void Apply() {
    this->Notify(PSN_KILLACTIVE);
    this->Notify(PSN_APPLY);
  }

  PPRINTER_UI Block() { return static_cast<PPRINTER_UI>(param_.pOEMUserData); }

  struct SheetDevmode {
    XJ_DEVMODE devmode;
    BYTE guard[64];
  };

  IPrintOemUI2* plugin_ = nullptr;
  RecordingSheet recorder_;
  PROPSHEETUI_INFO info_{};
  std::u16string name_;
  OEMCUIPPARAM param_{};
  OEMUIPSPARAM psParam_{};
  DEVMODEW publicDm_{};
  SheetDevmode sheetDm_{};
  OPTITEM ownItems_[1]{};
};

}  // namespace xjuitest
