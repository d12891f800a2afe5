// Every test runs in a fresh simulated system of its own (a folder below one temporary folder of
// the process, removed when the tests end), with no pinned user or clock and no injected fault.
// XJ_SYSTEM_DIR names that system too, so that programs a test starts share it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform.h"
#include "platform/simulation.h"
#include "support/test_support.h"

namespace {

class FreshSystemPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    const std::string dir = xjtest::TestRoot() + "/t" + std::to_string(++count_);
    std::filesystem::create_directories(dir);
    setenv("XJ_SYSTEM_DIR", dir.c_str(), 1);
    xjsim::SetSystemDir(dir);
    xjsim::PinUser(nullptr);
    xjsim::PinClock(nullptr);
    FailHeapAllocationForTesting(0);
  }

 private:
  int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "xjtest.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  xjtest::SetTestRoot(pattern);
  unsetenv("XJ_USER");
  unsetenv("XJ_CLOCK");
  unsetenv("XJ_DISK_FREE");
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSystemPerTest);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
