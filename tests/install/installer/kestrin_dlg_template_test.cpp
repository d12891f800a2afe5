// The main dialog's template: every control in place, and the two bands the size toggle shows.
// At 96 dpi the reduced window's client area is 558 x 441 pixels and the full one's 558 x 668:
// the reduced window must show every control but the clean-up panel, the full one the panel.
#include <gtest/gtest.h>

#include <algorithm>

#include "install/installer/resource_ids.h"
#include "platform.h"
#include "platform/sim_ui.h"
#include "support/test_support.h"

namespace {

constexpr LONG kClientWidth = 558;
constexpr LONG kReducedClientHeight = 441;
constexpr LONG kFullClientHeight = 668;

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The controls outside the clean-up panel, hidden ones aside.
constexpr int kUpperControls[] = {
    IDC_BANNER,
    IDC_MODEL_LABEL,
    IDC_MODEL_LIST,
    IDC_INSTALLED_LABEL,
    IDC_INSTALLED_LIST,
    IDC_DELETE_LABEL,
    IDC_DELETE_INSTALLED,
    IDC_VERSION_LABEL,
    IDC_VERSION_TEXT,
    IDC_PORT_LABEL,
    IDC_PORT_LIST,
    IDC_ADD_PORT,
    IDC_PRINTER_NAME_LABEL,
    IDC_PRINTER_NAME,
    IDC_SET_DEFAULT,
    IDC_SHARE,
    IDC_DOCUMENTATION,
    IDC_ICON_INSTALLED,
    IDC_ICON_NEW_DRIVER,
    IDC_STATE_TEXT,
    IDC_ICON_CLEANUP,
    IDC_WARNING_TEXT,
    IDC_SIZE_TOGGLE,
    IDC_INFO,
    IDC_FONT_SETUP,
    IDCANCEL,
    IDOK,
};
// The clean-up panel.
constexpr int kPanelControls[] = {
    IDC_CLEANUP_GROUP,    IDC_OLD_INF_LABEL,  IDC_OLD_INF_COMBO,      IDC_OLD_DRIVER_LABEL,
    IDC_OLD_DRIVER_COMBO, IDC_PATH_LABEL,     IDC_PATH_COMBO,         IDC_RESULT_LIST,
    IDC_OPTIONS_LABEL,    IDC_OPTION_OLD_INF, IDC_OPTION_OLD_DRIVERS, IDC_OPTION_REGISTRY,
    IDC_OPTION_IP_PORTS,  IDC_CONFIRM_EACH,   IDC_SPARE_LIST,         IDC_PRINT_SERVER_PROPERTIES,
    IDC_CLEANUP,
};

class KestrinTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjtest::UseFreshSystem();
    xjsim::ui::Reset();
    dialog_ = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_KESTRIN_DIALOG),
                                 nullptr, QuietProc, 0);
    ASSERT_NE(dialog_, nullptr);
  }
  void TearDown() override { xjsim::ui::Reset(); }

  // The control's rectangle in the dialog's client coordinates.
  RECT ClientRect(int id) const {
    RECT rect{};
    const HWND control = GetDlgItem(dialog_, id);
    EXPECT_NE(control, nullptr) << id;
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  // Whether the template gives the control WS_VISIBLE (the dialog itself is not shown).
  bool Shown(int id) const {
    return (GetWindowLongW(GetDlgItem(dialog_, id), GWL_STYLE) & WS_VISIBLE) != 0;
  }

  HWND dialog_ = nullptr;
};

TEST_F(KestrinTemplateTest, TheReducedWindowShowsEverythingAboveThePanel) {
  LONG panelTop = kFullClientHeight;
  for (const int id : kPanelControls) panelTop = std::min(panelTop, ClientRect(id).top);
  EXPECT_GE(panelTop, kReducedClientHeight);
  for (const int id : kUpperControls) {
    const RECT rect = ClientRect(id);
    EXPECT_TRUE(Shown(id)) << id;
    EXPECT_LE(rect.right, kClientWidth) << id;
    EXPECT_LE(rect.bottom, kReducedClientHeight) << id;
  }
}

TEST_F(KestrinTemplateTest, TheFullWindowShowsThePanel) {
  for (const int id : kPanelControls) {
    const RECT rect = ClientRect(id);
    EXPECT_LE(rect.right, kClientWidth) << id;
    EXPECT_LE(rect.bottom, kFullClientHeight) << id;
  }
}

TEST_F(KestrinTemplateTest, HiddenAndDisabledControlsAsTheDialogStarts) {
  for (const int id : {IDC_DRIVER_NAME_LIST, IDC_OTHER_PRINTER_LIST, IDC_UNUSED_BUTTON})
    EXPECT_FALSE(Shown(id)) << id;
  for (const int id : {IDC_CLEANUP, IDC_OPTION_OLD_INF, IDC_OPTION_OLD_DRIVERS, IDC_OPTION_REGISTRY,
                       IDC_CONFIRM_EACH})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog_, id))) << id;
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog_, IDC_OPTION_IP_PORTS)));
}

}  // namespace
