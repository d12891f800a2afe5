// Operating-system version, processor information and the Windows folders of the simulated
// system, from the settings "OSVersion" and "ProductType".
#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

#include "internal/unicode.h"
#include "platform/time_identity.h"
#include "system/os_profile.h"
#include "system/system_settings.h"
#include "system/windows_folders.h"

namespace {

using OsVersion = xj::OsProfile;
// The profile's defaults must be a workstation, because CurrentOsProfile changes productType only
// for "server" and "domaincontroller".
static_assert(OsVersion{}.productType == VER_NT_WORKSTATION);

// "major.minor.build"; false for anything else.
bool ParseVersion(std::string_view text, OsVersion& out) {
  DWORD parts[3] = {};
  const char* pos = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 3; ++i) {
    const auto [next, error] = std::from_chars(pos, end, parts[i]);
    // The first two numbers must each be followed by '.', and the third must end the text:
    // "10.0.22631" passes, while "10.0", "10.0.1x" and an empty text fail.
    if (error != std::errc() || (i < 2 ? (next == end || *next != '.') : next != end)) return false;
    pos = next + 1;
  }
  out.major = parts[0];
  out.minor = parts[1];
  out.build = parts[2];
  return true;
}

}  // namespace

xj::OsProfile xj::CurrentOsProfile() {
  OsVersion version;
  OsVersion parsed;
  // The version fields change only when all three numbers parse; otherwise the defaults 10.0.19045
  // stay.
  if (ParseVersion(xj::SettingOr("OSVersion", ""), parsed)) version = parsed;
  // Compared case-sensitively; any other value, "Server" included, keeps a workstation.
  const std::string type = xj::SettingOr("ProductType", "workstation");
  if (type == "server") version.productType = VER_NT_SERVER;
  if (type == "domaincontroller") version.productType = VER_NT_DOMAIN_CONTROLLER;
  return version;
}

namespace {

// The condition of one field (a VER_* bit) in a condition mask.
BYTE ConditionOf(DWORDLONG conditionMask, DWORD field) {
  // field must be a single nonzero bit, and its position picks a 3-bit group. Example:
  // VER_MAJORVERSION (0x2) is at index 1, so bits 3 to 5 of the mask hold its condition.
  int index = 0;
  while ((field >> index) != 1) ++index;
  return static_cast<BYTE>((conditionMask >> (index * 3)) & 7);
}

// Applies a condition to a system value and a wanted value; nullopt for an unknown condition.
std::optional<bool> Meets(BYTE condition, DWORD system, DWORD wanted) {
  // VER_AND needs every wanted bit in the system value, and VER_OR any one of them; 0 or any other
  // value gives nullopt, which VerifyVersionInfoW reports as ERROR_BAD_ARGUMENTS.
  switch (condition) {
    case VER_EQUAL:
      return system == wanted;
    case VER_GREATER:
      return system > wanted;
    case VER_GREATER_EQUAL:
      return system >= wanted;
    case VER_LESS:
      return system < wanted;
    case VER_LESS_EQUAL:
      return system <= wanted;
    case VER_AND:
      return (system & wanted) == wanted;
    case VER_OR:
      return (system & wanted) != 0;
    default:
      return std::nullopt;
  }
}

struct Field {
  DWORD bit;
  DWORD system;
  DWORD wanted;
};

// Major, minor and service-pack numbers as one version number: the first part that differs
// decides under its own condition; when all are equal, the last part's condition decides.
std::optional<bool> MeetsVersion(const Field (&parts)[4], DWORD typeMask, DWORDLONG conditionMask) {
  // Parts left out of typeMask are skipped, and with none selected the result is true. Example
  // with VER_GREATER_EQUAL on both: system 10.0 against 6.3 is decided by the major, 10 >= 6,
  // without looking at the minor; against 10.2 the majors are equal, so 0 >= 2 gives false.
  std::optional<bool> result = true;
  for (const Field& part : parts) {
    if ((typeMask & part.bit) == 0) continue;
    result = Meets(ConditionOf(conditionMask, part.bit), part.system, part.wanted);
    if (!result || part.system != part.wanted) return result;
  }
  return result;
}

}  // namespace

namespace xj {

DWORD CopyPathOut(std::u16string_view path, LPWSTR buffer, DWORD size) {
  const auto length = static_cast<DWORD>(path.size());
  // size must exceed the length to leave room for the null. Example: "C:\Windows" has 10
  // characters, so size 10 returns 11 and writes nothing, while size 11 copies and returns 10.
  if (buffer == nullptr || size <= length) return length + 1;
  std::copy(path.begin(), path.end(), buffer);
  buffer[length] = 0;
  return length;
}

}  // namespace xj

BOOL GetVersionExW(LPOSVERSIONINFOW versionInfo) {
  // Only the exact sizes of the two structures are accepted; any other size fails with
  // ERROR_INSUFFICIENT_BUFFER.
  if (versionInfo == nullptr || (versionInfo->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                                 versionInfo->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const OsVersion version = xj::CurrentOsProfile();
  const DWORD size = versionInfo->dwOSVersionInfoSize;
  // Everything after the size field is zeroed first, so the service-pack text and numbers read as
  // empty and 0; the size field itself is kept.
  std::memset(reinterpret_cast<BYTE*>(versionInfo) + sizeof(DWORD), 0, size - sizeof(DWORD));
  versionInfo->dwMajorVersion = version.major;
  versionInfo->dwMinorVersion = version.minor;
  versionInfo->dwBuildNumber = version.build;
  versionInfo->dwPlatformId = VER_PLATFORM_WIN32_NT;
  if (size == sizeof(OSVERSIONINFOEXW)) {
    auto* extended = reinterpret_cast<LPOSVERSIONINFOEXW>(versionInfo);
    // Only the extended structure has room for the suite mask and the product type.
    extended->wSuiteMask = VER_SUITE_SINGLEUSERTS;
    extended->wProductType = version.productType;
  }
  return TRUE;
}

ULONGLONG VerSetConditionMask(ULONGLONG conditionMask, DWORD typeMask, BYTE condition) {
  // Only the eight low bits of typeMask count. Each set bit gets the same condition in its 3-bit
  // group, replacing the old one: VER_MINORVERSION | VER_MAJORVERSION with VER_GREATER_EQUAL
  // writes 3 into bits 0-2 and 3-5.
  for (int index = 0; index < 8; ++index) {
    if ((typeMask & (1u << index)) == 0) continue;
    conditionMask &= ~(7ULL << (index * 3));
    conditionMask |= static_cast<ULONGLONG>(condition & 7) << (index * 3);
  }
  return conditionMask;
}

BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW versionInfo, DWORD typeMask, DWORDLONG conditionMask) {
  // A zero mask of either kind is a bad argument, not an empty test that passes.
  if (versionInfo == nullptr || typeMask == 0 || conditionMask == 0) {
    SetLastError(ERROR_BAD_ARGUMENTS);
    return FALSE;
  }
  const OsVersion system = xj::CurrentOsProfile();
  // The simulated system has no service pack, so its service-pack numbers are 0.
  const Field versionParts[4] = {{VER_MAJORVERSION, system.major, versionInfo->dwMajorVersion},
                                 {VER_MINORVERSION, system.minor, versionInfo->dwMinorVersion},
                                 {VER_SERVICEPACKMAJOR, 0, versionInfo->wServicePackMajor},
                                 {VER_SERVICEPACKMINOR, 0, versionInfo->wServicePackMinor}};
  const Field others[4] = {{VER_BUILDNUMBER, system.build, versionInfo->dwBuildNumber},
                           {VER_PLATFORMID, VER_PLATFORM_WIN32_NT, versionInfo->dwPlatformId},
                           {VER_SUITENAME, VER_SUITE_SINGLEUSERTS, versionInfo->wSuiteMask},
                           {VER_PRODUCT_TYPE, system.productType, versionInfo->wProductType}};
  std::optional<bool> met = MeetsVersion(versionParts, typeMask, conditionMask);
  // Each remaining selected field is tested only while every test so far has passed, so conditions
  // after the first false one are not evaluated. A selected field whose condition group is 0
  // yields nullopt.
  for (const Field& field : others) {
    if (met && *met && (typeMask & field.bit) != 0) {
      met = Meets(ConditionOf(conditionMask, field.bit), field.system, field.wanted);
    }
  }
  if (!met) {
    SetLastError(ERROR_BAD_ARGUMENTS);
    return FALSE;
  }
  // A failed comparison sets ERROR_OLD_WIN_VERSION, which is distinct from the ERROR_BAD_ARGUMENTS
  // of an unusable mask or condition.
  if (!*met) SetLastError(ERROR_OLD_WIN_VERSION);
  return *met ? TRUE : FALSE;
}

void GetNativeSystemInfo(LPSYSTEM_INFO systemInfo) {
  if (systemInfo == nullptr) return;
  *systemInfo = SYSTEM_INFO{};
  systemInfo->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_AMD64;
  systemInfo->dwPageSize = 4096;
  systemInfo->lpMinimumApplicationAddress = reinterpret_cast<LPVOID>(0x10000);
  systemInfo->lpMaximumApplicationAddress = reinterpret_cast<LPVOID>(0x7FFFFFFEFFFF);
  // Mask 0xF sets one bit for each of the four processors.
  systemInfo->dwActiveProcessorMask = 0xF;
  systemInfo->dwNumberOfProcessors = 4;
  systemInfo->dwProcessorType = PROCESSOR_AMD_X8664;
  systemInfo->dwAllocationGranularity = 0x10000;
  systemInfo->wProcessorLevel = 6;
}

// The CopyPathOut rule: the needed size for a null or short buffer, else the length without the
// null.
UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
  return xj::CopyPathOut(xj::kWindowsFolder, buffer, size);
}

UINT GetSystemDirectoryW(LPWSTR buffer, UINT size) {
  return xj::CopyPathOut(xj::kSystemFolder, buffer, size);
}
