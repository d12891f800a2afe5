// What the registry and port clean-ups share.
#pragma once

#include <string>
#include <vector>

#include "platform.h"

// An open registry key (all access), closed when it goes; false when it could not be opened.
class OpenKey {
 public:
  OpenKey(HKEY root, const std::u16string& path) {
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS, &key_) != ERROR_SUCCESS)
      key_ = nullptr;
  }
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  explicit operator bool() const { return key_ != nullptr; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The number of subkeys (or values) of a key; 0 on failure.
DWORD RegistryCountOf(HKEY key, bool values);
// The names of a key's subkeys (or values), in the enumeration's order; names longer than the
// registry's 259 characters are skipped.
std::vector<std::u16string> RegistryNamesOf(HKEY key, bool values);
