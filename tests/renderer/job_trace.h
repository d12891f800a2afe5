// The job trace as the renderer's tests read it: opened on a fresh simulated system, and read back
// as the lines one source unit wrote.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "settings/library/trace_output.h"
#include "support/test_support.h"

namespace xjtest {

inline constexpr char16_t kJobTracePath[] = u"C:\\job-cc-dbg.txt";

// A fresh system whose job trace is open until the lines are read or the test ends.
class JobTraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFreshSystem();
    ASSERT_EQ(xjsim::CreateSystem(), ERROR_SUCCESS);
    ASSERT_TRUE(OpenDebugFile(kJobTracePath));
  }
  void TearDown() override { CloseDebugFile(); }

  // Closes the trace and returns its lines from the given source unit, each without its "\r".
  static std::vector<std::string> TraceLinesOf(const std::string& unit) {
    CloseDebugFile();
    std::istringstream trace(ReadPlatformFile(kJobTracePath));
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line, '\r');) {
      if (line.find("(" + unit + "):") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }
};

}  // namespace xjtest
