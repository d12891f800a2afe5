// A property page of the fixture module inside a stand-in sheet window that records the
// PSM_CHANGED messages it gets; the page counts the EN_CHANGE notifications of its fields, so that
// a test sees when a helper rewrote a field.
#pragma once

#include <map>

#include "page_fixture_ids.h"
#include "support/ui_fixture.h"

namespace xjtest {

class PageTest : public UiTest {
 protected:
  const char* ModulePath() const override { return XJ_SETTINGS_PAGE; }

  void SetUp() override {
    UiTest::SetUp();
    Changes().clear();
    Rewrites().clear();
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = SheetProc;
    cls.lpszClassName = u"XjFixtureSheet";
    RegisterClassExW(&cls);
    sheet_ = CreateWindowExW(0, u"XjFixtureSheet", u"Sheet", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0,
                             0, 500, 300, nullptr, nullptr, nullptr, nullptr);
    page_ = CreateDialogParamW(module_, MAKEINTRESOURCEW(IDD_FIXTURE_PAGE), sheet_, PageProc, 0);
    ASSERT_NE(page_, nullptr);
    Rewrites().clear();
  }

  void TearDown() override {
    UiTest::TearDown();
    UnregisterClassW(u"XjFixtureSheet", nullptr);
  }

  // The pages that sent PSM_CHANGED to the sheet, in order.
  static std::vector<HWND>& Changes() {
    static std::vector<HWND> changes;
    return changes;
  }

  // EN_CHANGE notifications per field since the test began.
  static std::map<int, int>& Rewrites() {
    static std::map<int, int> rewrites;
    return rewrites;
  }

  std::u16string Text(int id) const { return xjsim::ui::StateOf(GetDlgItem(page_, id)).text; }

  HWND sheet_ = nullptr;
  HWND page_ = nullptr;

 private:
  static LRESULT CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PSM_CHANGED) {
      Changes().push_back(reinterpret_cast<HWND>(wParam));
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static INT_PTR CALLBACK PageProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) ++Rewrites()[LOWORD(wParam)];
    return message == WM_INITDIALOG ? TRUE : FALSE;
  }
};

}  // namespace xjtest
