// The install flow's progress dialog: its texts in the chosen language, its bar's first range,
// and the 400 ms timer that steps the bar and counts the ticks on the pinned clock.
#include "install/installer/status_dlg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/installer/resource_ids.h"
#include "install/installer/start_options.h"
#include "platform/sim_time.h"
#include "platform/sim_ui.h"
#include "support/test_support.h"

namespace {

using xjsim::ui::Script;
using xjtest::Narrow;

// The program's application object: the test program holds the installer's resources.
CWinApp testApp(u"status dialog test");

// Each test starts from a reset simulated UI and a pinned clock, so the dialog's timer advances
// only when a script waits and never with real time.
class StatusDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    xjsim::ui::Reset();
    SYSTEMTIME now{2026, 3, 3, 4, 5, 6, 7, 0};
    // Asserting here stops the test before any step that would depend on the timer if the clock
    // cannot be pinned.
    ASSERT_TRUE(xjsim::PinClock(&now));
  }
  void TearDown() override {
    // m_hWnd stays null when Create failed, so only a created dialog is destroyed.
    if (dialog_.m_hWnd != nullptr) DestroyWindow(dialog_.m_hWnd);
    // Script errors from any Run in the test are reported here, after the window is gone, so a
    // failing wait still fails the test.
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    xjsim::ui::Reset();
    // Passing nullptr undoes SetUp's pin, in the reverse order of SetUp.
    xjsim::PinClock(nullptr);
  }
  // Id 0 reads the dialog's own caption; any other id reads that child control's text.
  std::string TextOf(int id) const {
    return Narrow(
        xjsim::ui::StateOf(id == 0 ? dialog_.m_hWnd : GetDlgItem(dialog_.m_hWnd, id)).text);
  }
  xjsim::ui::WindowState Bar() const {
    return xjsim::ui::StateOf(GetDlgItem(dialog_.m_hWnd, IDC_STATUS_PROGRESS));
  }

  // The English offset selects which language's strings the dialog loads.
  cStatus dialog_{kEnglishOffset};
};

TEST_F(StatusDialogTest, ShowsTheTextsOfItsLanguage) {
  ASSERT_TRUE(dialog_.Create(nullptr));
  EXPECT_EQ(TextOf(0), "Printer Driver Installation");
  EXPECT_EQ(TextOf(IDC_STATUS_HEADING), "Installing printer driver ...");
  EXPECT_EQ(TextOf(IDC_STATUS_RUNNING), "Running.");
  EXPECT_EQ(TextOf(IDC_STATUS_NOTE), "Please wait - the dialog is closed automatically.");
}

TEST_F(StatusDialogTest, EachTimerTickOf400MsStepsTheBarByOne) {
  ASSERT_TRUE(dialog_.Create(nullptr));
  EXPECT_EQ(dialog_.m_timerId, cStatus::kTimerId);
  EXPECT_EQ(dialog_.m_ticks, 0);
  xjsim::ui::WindowState bar = Bar();
  EXPECT_EQ(bar.rangeMin, 0);
  // The bar's initial range is 0 to 150 with step 1, so its position can equal the tick count
  // until 150 ticks.
  EXPECT_EQ(bar.rangeMax, 150);
  EXPECT_EQ(bar.step, 1);
  EXPECT_EQ(bar.pos, 0);

  // At 399 ms no tick has fired; the single millisecond after it reaches 400 ms and gives the
  // first tick.
  xjsim::ui::Run(Script().Wait(399));
  EXPECT_EQ(dialog_.m_ticks, 0);
  xjsim::ui::Run(Script().Wait(1));
  EXPECT_EQ(dialog_.m_ticks, 1);
  // 40 s more: 100 ticks.
  xjsim::ui::Run(Script().Wait(40000));
  // The extra 40000 ms at 400 ms a tick give 100 ticks, so 1 + 100 = 101, and the bar moved by one
  // step for each.
  EXPECT_EQ(dialog_.m_ticks, 101);
  EXPECT_EQ(Bar().pos, 101);
}

TEST_F(StatusDialogTest, TheFlowRewritesTheTickCounterAndTheTimerCountsOnFromThere) {
  ASSERT_TRUE(dialog_.Create(nullptr));
  // The counter is written directly, as the flow does, and the timer adds to whatever value it
  // holds: 4000 ms is 10 ticks, so 120 becomes 130.
  dialog_.m_ticks = 120;
  xjsim::ui::Run(Script().Wait(4000));
  EXPECT_EQ(dialog_.m_ticks, 130);
}

}  // namespace
