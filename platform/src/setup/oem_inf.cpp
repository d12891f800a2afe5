// Installed OEM INF files: the copies of driver packages' INF files in the system's INF folder,
// which the system registers in the registry when it installs them, and their removal.
#include <string>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "platform/files.h"
#include "platform/registry.h"
#include "platform/setup_api.h"
#include "platform/sim_setup.h"
#include "system/windows_folders.h"

namespace xj {
namespace {

// One subkey per installed OEM INF file, named as the file, below HKEY_LOCAL_MACHINE.
constexpr char16_t kInstalledInfsKey[] = u"SYSTEM\\DriverDatabase\\DriverInfFiles";
// A DWORD of an installed file's key: not 0 while a device uses a driver of the file.
constexpr char16_t kInUseValue[] = u"DevicesInUse";
// How many "oem<N>.inf" names an installation tries before it gives up.
constexpr int kMaxOemInfNumber = 10000;
// The precompiled form is the system's own business; ours holds a marker only.
constexpr char kPnfContents[] = "XJPNF1\n";

std::u16string InfPath(std::u16string_view name) {
  return std::u16string(kInfFolder) + u"\\" + std::u16string(name);
}

// The .pnf beside an .inf: the name's last four characters replaced.
std::u16string PnfPath(std::u16string_view name) {
  std::u16string path = InfPath(name);
  if (path.size() > 4 && EqualsNoCase(std::u16string_view(path).substr(path.size() - 4), u".inf"))
    path.resize(path.size() - 4);
  return path + u".pnf";
}

std::u16string InstalledKey(std::u16string_view name) {
  return std::u16string(kInstalledInfsKey) + u"\\" + std::u16string(name);
}

bool IsInstalled(std::u16string_view name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, InstalledKey(name).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool IsInUse(std::u16string_view name) {
  DWORD inUse = 0;
  DWORD size = sizeof inUse;
  return SHGetValueW(HKEY_LOCAL_MACHINE, InstalledKey(name).c_str(), kInUseValue, nullptr, &inUse,
                     &size) == ERROR_SUCCESS &&
         inUse != 0;
}

bool IsReadOnly(const std::u16string& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

// Writes a file of the INF folder from bytes; false with the last error set.
bool WriteFileBytes(const std::u16string& path, const std::string& bytes) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok =
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  return ok && written == bytes.size();
}

}  // namespace
}  // namespace xj

using namespace xj;

BOOL SetupUninstallOEMInfW(PCWSTR InfFileName, DWORD Flags, PVOID Reserved) {
  if (!InfFileName || !*InfFileName || Reserved || !IsBareName(InfFileName))
    return FailWith(ERROR_INVALID_PARAMETER);
  if ((Flags & ~SUOI_FORCEDELETE) != 0) return FailWith(ERROR_INVALID_FLAGS);
  const std::u16string inf = InfPath(InfFileName);
  const std::u16string pnf = PnfPath(InfFileName);
  const DWORD attributes = GetFileAttributesW(inf.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return FailWith(ERROR_FILE_NOT_FOUND);
  if (!IsInstalled(InfFileName)) return FailWith(ERROR_NOT_AN_INSTALLED_OEM_INF);
  if (IsInUse(InfFileName) && (Flags & SUOI_FORCEDELETE) == 0)
    return FailWith(ERROR_INF_IN_USE_BY_DEVICES);
  if (IsReadOnly(inf) || IsReadOnly(pnf)) return FailWith(ERROR_ACCESS_DENIED);
  if (!DeleteFileW(inf.c_str())) return FALSE;
  DeleteFileW(pnf.c_str());  // a missing .pnf is no failure
  const LSTATUS removed = SHDeleteKeyW(HKEY_LOCAL_MACHINE, InstalledKey(InfFileName).c_str());
  if (removed != ERROR_SUCCESS) return FailWith(static_cast<DWORD>(removed));
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

std::u16string xjsim::InstallOemInf(const std::string& hostFile) {
  std::string bytes;
  if (const DWORD error = ReadWholeRegularFile(hostFile, kMaxInfFileBytes, bytes);
      error != ERROR_SUCCESS) {
    SetLastError(error);
    return {};
  }
  const INT folder = SHCreateDirectoryExW(nullptr, kInfFolder, nullptr);
  if (folder != ERROR_SUCCESS && folder != ERROR_ALREADY_EXISTS) return {};
  for (int n = 0; n < kMaxOemInfNumber; ++n) {
    const std::u16string name = u"oem" + Utf8ToUtf16(std::to_string(n)) + u".inf";
    if (GetFileAttributesW(InfPath(name).c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    if (!WriteFileBytes(InfPath(name), bytes) || !WriteFileBytes(PnfPath(name), kPnfContents))
      return {};
    HKEY key = nullptr;
    const LSTATUS created = RegCreateKeyExW(HKEY_LOCAL_MACHINE, InstalledKey(name).c_str(), 0,
                                            nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (created != ERROR_SUCCESS) {
      SetLastError(static_cast<DWORD>(created));
      return {};
    }
    RegCloseKey(key);
    return name;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return {};
}

DWORD xjsim::SetOemInfInUse(const std::u16string& infName, bool inUse) {
  if (!IsInstalled(infName)) return ERROR_NOT_AN_INSTALLED_OEM_INF;
  const DWORD value = inUse ? 1 : 0;
  return static_cast<DWORD>(SHSetValueW(HKEY_LOCAL_MACHINE, InstalledKey(infName).c_str(),
                                        kInUseValue, REG_DWORD, &value, sizeof value));
}
