// The print-settings page of the built plug-in on a printer of the simulated system: the sheet's
// state block filled as the document sheet fills it (limits from the model's settings file), a
// private DEVMODE with the model's defaults, and the page opened as the sheet opens it. Tests set
// the block's features, rights and DEVMODE fields before OpenPage.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "pages/page_test_fixture.h"
#include "printer_fixture.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/models/doc_features.h"
#include "ui/pages/print/print_page.h"
#include "ui/pages/print/print_preview.h"
#include "ui/resource_ids.h"
#include "ui/rights/user_rights.h"
#include "ui/state/state_blocks.h"

namespace xjuitest {

// A colour model with the quality and print-job views.
inline constexpr DWORD kPrintPageFeatures =
    DOC_FEATURE_QUALITY | DOC_FEATURE_COLORPRINT | DOC_FEATURE_PRINTJOB;

class PrintPageTest : public PageTest<IDD_PRINT_PAGE> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(PageTest::SetUp());
    InstallPrinter("Label", "XJ C600",
                   {xjsettest::ModelFile("XJC600.GPD"), xjsettest::ModelFile("XJC600.XML")});
    param_.cbSize = sizeof param_;
    param_.hPrinter = Open(u"Label", PRINTER_ALL_ACCESS);
    param_.pPrinterName = name_.data();
    param_.hModule = module_;
    heap_ = HeapCreate(0, 0, 0);
    ASSERT_NE(heap_, nullptr);
    param_.hOEMHeap = heap_;
    param_.pPublicDM = &publicDm_;
    param_.pOEMDM = &devmode_;
    param_.pOEMUserData = &block_;
    InitDocumentUI(&param_, &block_);
    SetDocumentLayout(&block_);
    block_.dwSprachOffset = 0;
    block_.dwDocFeatures = kPrintPageFeatures;
    block_.dwBerechtigung = kRightsFull;
    block_.dwDisableNothing = 0;
    block_.dwTransmitParameter = 0;
    SetDevmodeDefaults(&devmode_, block_.dwDocFeatures);
    publicDm_.dmSize = sizeof publicDm_;
    publicDm_.dmColor = 1;
  }

  void TearDown() override {
    // The sheet releases the preview picture with its state block when it closes.
    FreeOriginalBitmap(&block_.hMemDC, &block_.hDIB, &block_.hBitmap);
    PageTest::TearDown();
    if (heap_ != nullptr) HeapDestroy(heap_);
  }

  // Creates the page as the sheet does and shows it.
  void OpenPage() {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.pszTemplate = MAKEINTRESOURCEW(IDD_PRINT_PAGE);
    page.pfnDlgProc = DruckenProc;
    page.lParam = reinterpret_cast<LPARAM>(&param_);
    CreatePage(page);
  }
  void Apply() { Notify(PSN_APPLY); }
  // Leaves the page for another page of the sheet and comes back.
  void LeaveAndReturn() {
    Notify(PSN_KILLACTIVE);
    Notify(PSN_SETACTIVE);
  }

  std::u16string name_ = u"Label";
  DOCUMENT_UI block_{};
  XJ_DEVMODE devmode_{};
  DEVMODEW publicDm_{};
  HANDLE heap_ = nullptr;
  OEMCUIPPARAM param_{};
};

}  // namespace xjuitest
