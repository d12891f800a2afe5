// Files and folders of the simulated system for the page tests: a folder of the simulated user
// and a file written with its bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform.h"

namespace xjuitest {

// A folder of the simulated user: CSIDL_PERSONAL or CSIDL_PROFILE.
inline std::u16string UserFolder(INT csidl) {
  WCHAR folder[MAX_PATH] = {};
  EXPECT_EQ(SHGetFolderPathW(nullptr, csidl, nullptr, 0, folder), S_OK);
  return folder;
}

// Writes a file of the simulated system; false when it cannot be created.
inline bool WritePlatformFile(const std::u16string& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

}  // namespace xjuitest
