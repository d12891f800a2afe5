// The job trace as the renderer's tests read it: opened on a fresh simulated system, and read back
// as the lines one source unit wrote; and the job block that the senders find during a job.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform.h"
#include "platform/simulation.h"
#include "renderer/state/job_block.h"
#include "settings/devmode/xj_devmode.h"
#include "settings/library/trace_output.h"
#include "support/test_support.h"

namespace xjtest {

inline constexpr char16_t kJobTracePath[] = u"C:\\job-cc-dbg.txt";

// Points devobj at the PDEV and the private DEVMODE, and gives the PDEV a job block with its names,
// settings and print state, as the senders find them during a job.
inline void SetUpSenderJob(DEVOBJ& devobj, OEMPDEV& pdev, XJ_DEVMODE& devmode) {
  devobj.pdevOEM = &pdev;
  devobj.pOEMDM = &devmode;
  ASSERT_EQ(AllocateOemOp(&pdev), S_OK);
  for (JobBlockPart part : {JobBlockPart::TreiberPfadDatei, JobBlockPart::Treiberstrukturen,
                            JobBlockPart::DruckDaten}) {
    ASSERT_EQ(AllocateJobBlockPart(*pdev.pOp, part), S_OK);
  }
}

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
