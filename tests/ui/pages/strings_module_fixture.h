// A printer test with the plug-in's string table loaded from a module of its own, on a screen of
// the stand-in that is emptied before and after.
#pragma once

#include <gtest/gtest.h>

#include "platform/sim_ui.h"
#include "printer_fixture.h"

namespace xjuitest {

class StringsModuleTest : public xjsettest::PrinterTest {
 protected:
  void SetUp() override {
    PrinterTest::SetUp();
    xjsim::ui::Reset();
    module_ = LoadLibraryW(xjtest::HostFileAsPlatformPath(XJ_UI_RESOURCES_MODULE).c_str());
    ASSERT_NE(module_, nullptr);
  }

  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
    xjsim::ui::Reset();
    PrinterTest::TearDown();
  }

  HMODULE module_ = nullptr;
};

}  // namespace xjuitest
