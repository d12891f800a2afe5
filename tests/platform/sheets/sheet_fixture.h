// The fake plug-in page of the property sheet tests: a page procedure that logs what the sheet
// tells it ("First PSN_APPLY 1") and answers as its record says, and the fixture that loads the
// page templates.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sheet_ids.h"
#include "support/ui_fixture.h"

namespace xjtest {

struct FakePage {
  std::string name;  // in the log
  std::vector<std::string>* log = nullptr;
  LRESULT killActiveAnswer = FALSE;  // TRUE keeps the page
  LRESULT applyAnswer = PSNRET_NOERROR;
  LRESULT queryCancelAnswer = FALSE;
  bool changedAtInit = false;               // sends PSM_CHANGED during WM_INITDIALOG
  std::function<void(HWND page)> onButton;  // a click on IDC_PAGE_BUTTON
};

// Logs WM_INITDIALOG, WM_DESTROY, WM_ACTIVATEAPP and the sheet's notifications, and sends
// PSM_CHANGED when the user types into IDC_PAGE_EDIT. lParam of the page record: its FakePage.
INT_PTR CALLBACK FakePageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// A page record of a fixture template for the fake page.
PROPSHEETPAGEW FakePageRecord(HMODULE module, int templateId, FakePage& page, DWORD flags = 0,
                              LPCWSTR title = nullptr);

class SheetTest : public UiTest {
 protected:
  const char* ModulePath() const override { return XJ_TEST_SHEETS; }

  FakePage Page(std::string name) {
    FakePage page;
    page.name = std::move(name);
    page.log = &log_;
    return page;
  }

  std::vector<std::string> log_;
};

}  // namespace xjtest
