// Tests of windows and dialogs: each starts on an empty screen at 96 dpi with a fixture module of
// dialog templates loaded, and fails when script errors or unused steps are left at its end.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform.h"
#include "platform/sim_ui.h"
#include "support/test_support.h"

namespace xjtest {

class UiTest : public ::testing::Test {
 protected:
  // The host path of the module whose dialog templates the test uses.
  virtual const char* ModulePath() const = 0;

  void SetUp() override {
    xjsim::ui::Reset();
    xjsim::ui::SetScreenDpi(96);
    module_ = LoadLibraryW(HostFileAsPlatformPath(ModulePath()).c_str());
    ASSERT_NE(module_, nullptr) << ModulePath();
  }

  void TearDown() override {
    EXPECT_EQ(xjsim::ui::ScriptErrors(), std::vector<std::string>());
    EXPECT_EQ(xjsim::ui::PendingSteps(), 0u);
    xjsim::ui::Reset();
    xjsim::ui::SetScreenDpi(96);
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The events of the given kind (lines starting with prefix), oldest first.
  static std::vector<std::string> EventsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : xjsim::ui::Events()) {
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    }
    return out;
  }

  HMODULE module_ = nullptr;
};

}  // namespace xjtest
