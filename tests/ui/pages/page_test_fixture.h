// A property page of the built plug-in in a stand-in sheet window on a printer of the simulated
// system: the module loaded as the plug-in's instance, the stand-in reset at 96 dpi, the page
// created from its sheet page and told what the sheet tells it, the scripted user acting within
// the page's template, and queries of its controls. Each page's test builds the state block and
// the parameters its page reads.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim_ui.h"
#include "printer_fixture.h"
#include "support/test_support.h"
#include "ui/plugin/ui_module.h"

namespace xjuitest {

// A path as the event log writes it, each backslash doubled.
inline std::string Logged(const std::u16string& path) {
  std::string text;
  for (const char c : xjtest::Narrow(path)) {
    if (c == '\\') text += '\\';
    text += c;
  }
  return text;
}

template <WORD kTemplate>
class PageTest : public xjsettest::PrinterTest {
 protected:
  void SetUp() override {
    xjsettest::PrinterTest::SetUp();
    xjsim::ui::Reset();
    xjsim::ui::SetScreenDpi(96);
    module_ = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_MODULE).c_str());
    ASSERT_NE(module_, nullptr);
    ghInstance = module_;
    SheetMessages().clear();
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = SheetProc;
    cls.lpszClassName = kSheetClass;
    RegisterClassExW(&cls);
    sheet_ = CreateWindowExW(0, kSheetClass, u"Sheet", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                             800, 600, nullptr, nullptr, nullptr, nullptr);
  }

  void TearDown() override {
    ClosePage();
    DestroyWindow(sheet_);
    UnregisterClassW(kSheetClass, nullptr);
    EXPECT_EQ(xjsim::ui::ScriptErrors(), expectedScriptErrors_);
    xjsim::ui::Reset();
    ghInstance = nullptr;
    FreeLibrary(module_);
    xjsettest::PrinterTest::TearDown();
  }

  // Creates the page from its sheet page as the sheet does (the dialog gets the sheet page's
  // address) and activates it.
  void CreatePage(const PROPSHEETPAGEW& page) {
    sheetPage_ = page;
    page_ = CreateDialogParamW(module_, sheetPage_.pszTemplate, sheet_, sheetPage_.pfnDlgProc,
                               reinterpret_cast<LPARAM>(&sheetPage_));
    ASSERT_NE(page_, nullptr);
    Notify(PSN_SETACTIVE);
  }
  // The same for a sheet page of the page's template, dialog procedure and parameter.
  void CreatePage(DLGPROC dialogProc, LPARAM pageParam) {
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.pszTemplate = MAKEINTRESOURCEW(kTemplate);
    page.pfnDlgProc = dialogProc;
    page.lParam = pageParam;
    CreatePage(page);
  }
  void ClosePage() {
    if (page_ != nullptr) DestroyWindow(page_);
    page_ = nullptr;
  }

  // Sends the page a notification from the sheet (PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY).
  LRESULT Notify(UINT code) {
    PSHNOTIFY notify{};
    notify.hdr.hwndFrom = sheet_;
    notify.hdr.code = code;
    return SendMessageW(page_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notify));
  }

  void Click(int id) { SendDlgItemMessageW(page_, id, BM_CLICK, 0, 0); }
  // The scripted user within the page's template: typing key by key, pasting the whole text at
  // once, picking a list item by index or by the start of its text.
  static void Type(int id, std::u16string text) {
    xjsim::ui::Run(xjsim::ui::Script().Type(id, std::move(text)).Within(kTemplate));
  }
  static void Paste(int id, std::u16string text) {
    xjsim::ui::Run(xjsim::ui::Script().Type(id, std::move(text), true).Within(kTemplate));
  }
  static void Pick(int id, int index) {
    xjsim::ui::Run(xjsim::ui::Script().Pick(id, index).Within(kTemplate));
  }
  static void PickText(int id, std::u16string text) {
    xjsim::ui::Run(xjsim::ui::Script().PickText(id, std::move(text)).Within(kTemplate));
  }
  // The mouse wheel turned by delta with the cursor at a point of the control's client area.
  static void Wheel(int id, int delta, POINT at) {
    xjsim::ui::Run(xjsim::ui::Script().Wheel(id, delta, at).Within(kTemplate));
  }
  // The same over a control the scripted user cannot aim at (a disabled one, which leaves the
  // wheel to the page): the point in the control's client area, the step aimed at the page.
  void WheelOver(int id, int delta, POINT at) {
    MapWindowPoints(GetDlgItem(page_, id), page_, &at, 1);
    Wheel(0, delta, at);
  }

  bool Shown(int id) const {
    return (GetWindowLongW(GetDlgItem(page_, id), GWL_STYLE) & WS_VISIBLE) != 0;
  }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(page_, id)) != FALSE; }
  std::u16string Text(int id) const { return xjsim::ui::StateOf(GetDlgItem(page_, id)).text; }
  std::vector<std::u16string> Items(int id) const {
    std::vector<std::u16string> texts;
    for (const xjsim::ui::ItemState& item : xjsim::ui::StateOf(GetDlgItem(page_, id)).items)
      texts.push_back(item.text);
    return texts;
  }
  LRESULT Selection(int id) const { return SendDlgItemMessageW(page_, id, CB_GETCURSEL, 0, 0); }

  // The messages the page sent its sheet, oldest first, and how many of them were PSM_CHANGED.
  static std::vector<std::string>& SheetMessages() {
    static std::vector<std::string> messages;
    return messages;
  }
  static int Changes() {
    return static_cast<int>(
        std::count(SheetMessages().begin(), SheetMessages().end(), std::string("PSM_CHANGED")));
  }

  HMODULE module_ = nullptr;
  HWND sheet_ = nullptr;
  HWND page_ = nullptr;
  PROPSHEETPAGEW sheetPage_{};
  // The script errors a test expects, for steps the stand-in refuses (a disabled control).
  std::vector<std::string> expectedScriptErrors_;

 private:
  static constexpr const char16_t* kSheetClass = u"XjPageTestSheet";

  static LRESULT CALLBACK SheetProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == PSM_CHANGED) SheetMessages().push_back("PSM_CHANGED");
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
};

}  // namespace xjuitest
