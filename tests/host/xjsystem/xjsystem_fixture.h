// xjsystem run as a program on a simulated system of the test's own, in a fresh folder that the
// tool is given with --dir.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/simulation.h"
#include "support/test_support.h"

namespace xjtest {

class XjsystemProgramTest : public ::testing::Test {
 protected:
  // The test's folder and its system's folder; the process's own system comes back afterwards.
  void SetUp() override {
    work_ = MakeTempDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    dir_ = work_ + "/system";
    original_ = xjsim::SystemDir();
  }
  void TearDown() override { xjsim::SetSystemDir(original_); }

  // Runs xjsystem on the test's system with the settings added to its environment; its output
  // passes through files in the test's folder, or in outputDir. With a limit, a run that has not
  // ended by then is killed (code 137).
  ProgramResult Run(std::vector<std::string> words, const std::vector<std::string>& settings = {},
                    std::chrono::seconds limit = std::chrono::seconds(0)) {
    return RunIn(work_, std::move(words), settings, limit);
  }
  ProgramResult RunIn(const std::string& outputDir, std::vector<std::string> words,
                      const std::vector<std::string>& settings = {},
                      std::chrono::seconds limit = std::chrono::seconds(0)) {
    words.insert(words.begin(), {"--dir", dir_});
    return RunProgram(XJSYSTEM_PATH, words, outputDir, settings, limit);
  }

  std::string work_;
  std::string dir_;
  std::string original_;
};

}  // namespace xjtest
