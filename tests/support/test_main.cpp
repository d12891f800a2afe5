// Every test process runs in a fresh simulated system of its own, removed when the tests end.
// XJ_SYSTEM_DIR is set too, so that programs the tests start share that system.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/simulation.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::string pattern = (std::filesystem::temp_directory_path() / "xjtest.XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return 2;
  setenv("XJ_SYSTEM_DIR", pattern.c_str(), 1);
  unsetenv("XJ_USER");
  unsetenv("XJ_CLOCK");
  xjsim::SetSystemDir(pattern);
  const int result = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  return result;
}
