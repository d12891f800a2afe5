// The process's current directory: where a process starts (XJ_CURRENT_DIR, the host's current
// folder inside a drive of the simulated system, else the system folder), the size rules of
// GetCurrentDirectoryW, and SetCurrentDirectoryW.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform.h"
#include "platform/sim_processes.h"
#include "platform/simulation.h"

namespace {

// Stored as the last error before each refused call, so the expected code must have been written
// by the call itself.
constexpr DWORD kJunk = 0xdeadbeef;
// The buffer is filled with this before the calls, so any character the call wrote can be told
// apart.
constexpr WCHAR kFill = 0xbdbd;

// Each test starts with XJ_CURRENT_DIR unset and the simulated current directory reset. TearDown
// restores the host folder and the setting, then resets again.
class CurrentDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // getenv's pointer may be invalidated by unsetenv, so the value is copied before the variable
    // is removed.
    const char* named = getenv("XJ_CURRENT_DIR");
    if (named != nullptr) savedSetting_ = named;
    unsetenv("XJ_CURRENT_DIR");
    savedHostFolder_ = std::filesystem::current_path();
    // The start folder is computed at the first query after this reset. That is why tests can
    // change the setting or host folder after SetUp.
    xjsim::processes::ResetCurrentDirectory();
  }
  void TearDown() override {
    std::filesystem::current_path(savedHostFolder_);
    if (savedSetting_) {
      setenv("XJ_CURRENT_DIR", savedSetting_->c_str(), 1);
    } else {
      unsetenv("XJ_CURRENT_DIR");
    }
    xjsim::processes::ResetCurrentDirectory();
  }

  // A successful call returns the length without the terminator. A result of MAX_PATH or more is a
  // needed size, and it becomes an empty string, as does 0 on failure.
  static std::u16string Current() {
    WCHAR buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH, buffer);
    return std::u16string(buffer, length < MAX_PATH ? length : 0);
  }

 private:
  // An empty optional means the variable was not set, which is distinct from being set to an empty
  // value.
  std::optional<std::string> savedSetting_;
  std::filesystem::path savedHostFolder_;
};

// Where a process starts: setting, host folder (below the simulated system's folder, "" for the
// test's own) and the folder it starts in.
struct StartCase {
  const char* name;
  const char* setting;     // XJ_CURRENT_DIR; null: not set
  const char* hostFolder;  // below the system folder; null: the host folder the test runs in
  const char16_t* expected;
};

class StartFolderTest : public CurrentDirectoryTest,
                        public ::testing::WithParamInterface<StartCase> {};

// Applies the case's setting, creates the host folder below the simulated system folder and moves
// into it, then queries the start folder.
TEST_P(StartFolderTest, StartsWhereTheRulesSay) {
  const StartCase& c = GetParam();
  if (c.setting != nullptr) setenv("XJ_CURRENT_DIR", c.setting, 1);
  if (c.hostFolder != nullptr) {
    const std::filesystem::path folder = std::filesystem::path(xjsim::SystemDir()) / c.hostFolder;
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
  }
  EXPECT_EQ(Current(), c.expected);
}

// "NamedBySetting" gives both a setting and a host folder, and the setting wins. A final backslash
// is dropped except on a drive root, and case is kept as written. A host folder under drive_c maps
// to C:. A host folder inside the system but outside any drive, or outside the system altogether,
// falls back to the system folder.
INSTANTIATE_TEST_SUITE_P(
    Rules, StartFolderTest,
    ::testing::Values(
        StartCase{"NamedBySetting", "D:\\XJ Driver", "drive_c/Users", u"D:\\XJ Driver"},
        StartCase{"SettingWithFinalBackslash", "D:\\XJ Driver\\", nullptr, u"D:\\XJ Driver"},
        StartCase{"DriveRootBySetting", "d:\\", nullptr, u"d:\\"},
        StartCase{"HostFolderInADrive", nullptr, "drive_c/Users/anna", u"C:\\Users\\anna"},
        StartCase{"HostFolderInTheSystemButNoDrive", nullptr, "unc/server/share",
                  u"C:\\Windows\\System32"},
        StartCase{"HostFolderOutside", nullptr, nullptr, u"C:\\Windows\\System32"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrentDirectoryTest, ReportsTheSizeItNeedsWhenTheBufferIsTooSmall) {
  setenv("XJ_CURRENT_DIR", "D:\\XJ Driver", 1);
  // "D:\XJ Driver" has 12 characters.
  const DWORD length = 12;  // "D:\XJ Driver"
  WCHAR buffer[16];
  std::fill(std::begin(buffer), std::end(buffer), kFill);
  // A size of 0 with no buffer reports the need including the terminator: 12 + 1 = 13.
  EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), length + 1);
  // A 12-character buffer is still one short, so the call returns 13 and writes nothing.
  EXPECT_EQ(GetCurrentDirectoryW(length, buffer), length + 1);
  EXPECT_EQ(buffer[0], kFill) << "nothing written";
  // With room for the terminator, the call returns the 12 characters written.
  EXPECT_EQ(GetCurrentDirectoryW(length + 1, buffer), length);
  EXPECT_EQ(std::u16string(buffer), u"D:\\XJ Driver");
}

TEST_F(CurrentDirectoryTest, MovesToAnExistingFolderOnly) {
  ASSERT_TRUE(CreateDirectoryW(u"D:\\XJ Driver", nullptr));
  ASSERT_TRUE(CreateDirectoryW(u"D:\\XJ Driver\\WinDRV", nullptr));
  // The path in its absolute form, as it was written.
  EXPECT_TRUE(SetCurrentDirectoryW(u"d:/xj driver/WinDRV/../WinDRV/"));
  // Lowercase is kept as given, ".." is resolved, slashes become backslashes and the final
  // separator is dropped.
  EXPECT_EQ(Current(), u"d:\\xj driver\\WinDRV");
  // A plain file in the folder is needed for the ERROR_DIRECTORY case. CREATE_NEW would fail if it
  // were left over.
  const HANDLE file = CreateFileW(u"D:\\XJ Driver\\setup.ini", GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // A missing last component gives ERROR_FILE_NOT_FOUND, a missing parent gives
  // ERROR_PATH_NOT_FOUND and a file gives ERROR_DIRECTORY.
  const struct {
    const char16_t* path;
    DWORD error;
  } refused[] = {{u"D:\\XJ Driver\\missing", ERROR_FILE_NOT_FOUND},
                 {u"D:\\missing\\folder", ERROR_PATH_NOT_FOUND},
                 {u"D:\\XJ Driver\\setup.ini", ERROR_DIRECTORY}};
  for (const auto& c : refused) {
    SetLastError(kJunk);
    EXPECT_FALSE(SetCurrentDirectoryW(c.path));
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(Current(), u"d:\\xj driver\\WinDRV") << "unchanged";
  }
  // With no setting and the test's own host folder, a reset goes back to the system folder.
  xjsim::processes::ResetCurrentDirectory();
  EXPECT_EQ(Current(), u"C:\\Windows\\System32");
}

}  // namespace
