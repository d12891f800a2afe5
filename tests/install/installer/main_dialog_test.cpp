// The installer's main dialog: what its initialisation shows, and how its controls work together.
#include "installer_fixture.h"

namespace {

using xjsim::ui::Script;
using xjtest::InstallerTest;

TEST_F(InstallerTest, CancelEndsTheDialog) {
  EXPECT_EQ(RunDialog(Script().Click(IDCANCEL)), IDCANCEL);
}

}  // namespace
