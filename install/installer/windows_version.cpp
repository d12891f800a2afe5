// The Windows version the installer names in its caption, and the version texts of files.
#include "install/installer/windows_version.h"

#include <cstring>
#include <vector>

namespace {

// One row per Kernel32.dll file version: major and minor select the row, and workstation and
// server give the codes that WindowsVersionCode returns for it.
struct VersionRow {
  WORD major;
  WORD minor;  // any minor version for major 10
  WORD workstation;
  WORD server;
};

// Kernel32.dll's file version and the codes for a workstation and a server.
constexpr VersionRow kVersions[] = {
    {6, 0, 6, 2008}, {6, 1, 7, 20082}, {6, 2, 80, 2012}, {6, 3, 81, 20122}, {10, 0, 10, 2016},
};

struct CodeName {
  WORD code;
  LPCWSTR name;
};

constexpr CodeName kNames[] = {
    {6, u"Windows Vista"},
    {7, u"Windows 7"},
    {80, u"Windows 8"},
    {81, u"Windows 8.1"},
    {10, u"Windows 10"},
    {2008, u"Windows Server 2008"},
    {20082, u"Windows Server 2008 R2"},
    {2012, u"Windows Server 2012"},
    {20122, u"Windows Server 2012 R2"},
    {2016, u"Windows Server 2016/2019"},
};

constexpr WCHAR kKernelLibrary[] = u"Kernel32.dll";
// Kernel32.dll's version when its version information lacks the fixed record.
constexpr WORD kMajorWithoutRecord = 5;
constexpr WORD kMinorWithoutRecord = 1;
constexpr int kDriverVersionDigits = 5;

enum class VersionRead { kUnreadable, kNoFixedRecord, kRead };

// Reports kUnreadable when the file has no version information or it cannot be read, and
// kNoFixedRecord when the root block is missing or shorter than VS_FIXEDFILEINFO; info is written
// only on kRead.
VersionRead ReadFixedVersion(LPCWSTR path, VS_FIXEDFILEINFO& info) {
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  if (size == 0) return VersionRead::kUnreadable;
  std::vector<BYTE> data(size);
  if (!GetFileVersionInfoW(path, handle, size, data.data())) return VersionRead::kUnreadable;
  LPVOID fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(data.data(), u"\\", &fixed, &length) || fixed == nullptr ||
      length < sizeof info)
    return VersionRead::kNoFixedRecord;
  std::memcpy(&info, fixed, sizeof info);
  return VersionRead::kRead;
}

// True when the system is not a workstation product.
bool IsServerSystem() {
  OSVERSIONINFOEXW wanted{};
  wanted.dwOSVersionInfoSize = sizeof wanted;
  wanted.wProductType = VER_NT_WORKSTATION;
  const DWORDLONG condition = VerSetConditionMask(0, VER_PRODUCT_TYPE, VER_EQUAL);
  // VerifyVersionInfoW is false when the product type is not VER_NT_WORKSTATION, so a domain
  // controller counts as a server too.
  return !VerifyVersionInfoW(&wanted, VER_PRODUCT_TYPE, condition);
}

}  // namespace

WORD WindowsVersionCode(WORD major, WORD minor, bool server) {
  for (const VersionRow& row : kVersions) {
    // For major 10 any minor matches the last row; 6.1 gives 7 on a workstation and 20082 on a
    // server, while 5.1 matches no row and gives 0.
    if (row.major == major && (major == 10 || row.minor == minor))
      return server ? row.server : row.workstation;
  }
  return 0;
}

LPCWSTR WindowsVersionName(WORD code) {
  for (const CodeName& entry : kNames) {
    if (entry.code == code) return entry.name;
  }
  return u"";
}

WORD GetWindowsVersionCode() {
  VS_FIXEDFILEINFO info{};
  WORD major = kMajorWithoutRecord;
  WORD minor = kMinorWithoutRecord;
  switch (ReadFixedVersion(kKernelLibrary, info)) {
    case VersionRead::kUnreadable:
      return 0;
    // The fallback 5.1 matches no row of kVersions, so this case also ends in code 0.
    case VersionRead::kNoFixedRecord:
      break;
    case VersionRead::kRead:
      major = HIWORD(info.dwFileVersionMS);
      minor = LOWORD(info.dwFileVersionMS);
      break;
  }
  return WindowsVersionCode(major, minor, IsServerSystem());
}

// Without a comma the text comes back unchanged, since Replace finds no comma either.
CString DriverVersionText(const CString& driverVer) {
  CString text = driverVer;
  const int comma = text.Find(u',');
  if (comma >= 0) text = text.Mid(comma, kDriverVersionDigits + 1);
  text.Replace(u",", u"Version ");
  return text;
}

bool GetFileVersion(LPCWSTR path, VS_FIXEDFILEINFO& info) {
  return ReadFixedVersion(path, info) == VersionRead::kRead;
}

// The revision (LOWORD of dwFileVersionLS) is left out and a blank follows: 10.0.19041.1 gives
// "10.0.19041 ".
CString FileVersionText(const VS_FIXEDFILEINFO& info) {
  CString text;
  text.Format(u"%u.%u.%u ", static_cast<unsigned>(HIWORD(info.dwFileVersionMS)),
              static_cast<unsigned>(LOWORD(info.dwFileVersionMS)),
              static_cast<unsigned>(HIWORD(info.dwFileVersionLS)));
  return text;
}
