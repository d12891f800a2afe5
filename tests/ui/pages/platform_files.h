// Files and folders of the simulated system for the page tests: a folder of the simulated user
// and a file written with its bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform.h"
#include "support/test_support.h"

namespace xjuitest {

// A folder of the simulated user: CSIDL_PERSONAL or CSIDL_PROFILE.
inline std::u16string UserFolder(INT csidl) {
  WCHAR folder[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, 0, folder), S_OK);
  return folder;
}

using xjtest::WritePlatformFile;

}  // namespace xjuitest
