// What the fixtures of both sheets share: the plug-in object, the sheet's parameters and records,
// the recording sheet that the sheet's REASON_INIT adds its pages to, and the page created from
// the sheet's recorded page. The document and device sheet fixtures make the state blocks.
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
class SheetPageTest : public PageTest<kTemplate> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest<kTemplate>::SetUp());
    plugin_ = new (std::nothrow) IXJDriverUI(gDriverUiCounts);
    ASSERT_NE(plugin_, nullptr);
  }

  // The universal driver's two common-UI calls (OEMCUIP_DOCPROP or OEMCUIP_PRNPROP) on the printer
  // name_, the second with an item of the plug-in's own: the state block in param_.pOEMUserData.
  void CommonUiCalls(DWORD mode) {
    param_.cbSize = sizeof param_;
    param_.hPrinter = this->Open(name_.c_str(), PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hModule = this->module_;
    param_.hOEMHeap = GetProcessHeap();
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &sheetDm_.devmode;
    ASSERT_EQ(plugin_->CommonUIProp(mode, &param_), S_OK);
    param_.pOEMOptItems = ownItems_;
    param_.cOEMOptItems = 1;
    ASSERT_EQ(plugin_->CommonUIProp(mode, &param_), S_OK);
  }

  // The sheet's REASON_INIT through the recording sheet, with the same printer and records.
  PPROPSHEETUI_INFO SheetInit() {
    psParam_.cbSize = sizeof psParam_;
    psParam_.hPrinter = param_.hPrinter;
    psParam_.pPrinterName = name_.data();
    psParam_.hOEMHeap = GetProcessHeap();
    psParam_.pPublicDM = &publicDm_;
    psParam_.pOEMDM = &sheetDm_.devmode;
    info_ = recorder_.Info(PROPSHEETUI_REASON_INIT, reinterpret_cast<LPARAM>(&psParam_));
    return &info_;
  }

  // The sheet's recorded page of the template, or null when the sheet did not add it.
  const RecordedPage* PageCall() const {
    for (const RecordedPage& call : recorder_.calls) {
      if (call.page.pszTemplate == MAKEINTRESOURCEW(kTemplate)) return &call;
    }
    return nullptr;
  }

  // The page as the sheet shows it: created from the recorded page, then activated.
  void OpenPage() {
    const RecordedPage* call = PageCall();
    ASSERT_NE(call, nullptr) << "the sheet has no page of template " << kTemplate;
    this->CreatePage(call->page);
  }

  // OK as the sheet presses it: the page is left, then applied.
  void Apply() {
    this->Notify(PSN_KILLACTIVE);
    this->Notify(PSN_APPLY);
  }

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
