// The wait for the printer installation: passes of the progress bar until the installer gives up.
#include "install/installer/install_progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the passes as the install wait does: each pass ends when the tick counter reaches 250. The
// n-th pass (n = 2..10) starts at 125 - 5(n-1); the installer gives up after 1600 ticks.
TEST(InstallProgressTest, PassesShortenUntilTheInstallerGivesUpAfter1600Ticks) {
  int ticks = kProgressTicks;
  int overrun = kFirstOverrun;
  int total = kProgressTicks;
  std::vector<int> starts;
  while (StartNextPass(ticks, overrun)) {
    starts.push_back(ticks);
    total += kProgressTicks - ticks;
    ticks = kProgressTicks;
  }
  EXPECT_EQ(starts, (std::vector<int>{120, 115, 110, 105, 100, 95, 90, 85, 80}));
  EXPECT_EQ(total, 1600);
  EXPECT_EQ(overrun, 55);
}

}  // namespace
