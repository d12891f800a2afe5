// Version information calls: the VS_VERSIONINFO resource of a module file (read, not loaded)
// and the lookup of its values by path.
//
// Every node of the tree is: WORD wLength (without the padding after the node), WORD
// wValueLength (characters for text values, bytes otherwise), WORD wType (1 text, 0 binary), the
// null-terminated key, padding to 32 bits, the value, padding to 32 bits, the child nodes.
#include <cstring>
#include <optional>
#include <vector>

#include "internal/path_map.h"
#include "internal/unicode.h"
#include "modules/modules_internal.h"
#include "modules/rc_internal.h"
#include "platform/modules.h"
#include "system/os_profile.h"
#include "system/windows_folders.h"

namespace {

constexpr WORD kVersionType = 16;
constexpr size_t kNodeHeader = 6;

constexpr std::u16string_view kKernelName = u"kernel32.dll";

// The system's kernel module by bare name or by its path in the system folder, regardless of case.
bool IsKernelModule(std::u16string_view name) {
  const std::u16string inSystemFolder = std::u16string(xj::kSystemFolder) + u"\\";
  if (name.size() > inSystemFolder.size() &&
      xj::EqualsNoCase(name.substr(0, inSystemFolder.size()), inSystemFolder)) {
    name.remove_prefix(inSystemFolder.size());
  }
  return xj::EqualsNoCase(name, kKernelName) || xj::EqualsNoCase(name, u"kernel32");
}

// The kernel module's version is the system's: major.minor.build from the OS profile.
std::vector<BYTE> KernelVersionInfo() {
  const xj::OsProfile profile = xj::CurrentOsProfile();
  VS_FIXEDFILEINFO info{};
  info.dwSignature = VS_FFI_SIGNATURE;
  info.dwStrucVersion = VS_FFI_STRUCVERSION;
  info.dwFileVersionMS = profile.major << 16 | (profile.minor & 0xFFFF);
  info.dwFileVersionLS = (profile.build & 0xFFFF) << 16;
  info.dwProductVersionMS = info.dwFileVersionMS;
  info.dwProductVersionLS = info.dwFileVersionLS;
  info.dwFileFlagsMask = VS_FFI_FILEFLAGSMASK;
  info.dwFileOS = VOS_NT_WINDOWS32;
  info.dwFileType = VFT_DLL;
  return xj::rc::FixedVersionInfo(info);
}

// The version resource of a module file; false with the error code. The system's own modules
// are not files of the simulated system: a kernel module that is not there as a file answers
// with the system's version.
bool ReadVersionResource(LPCWSTR fileName, std::vector<BYTE>& bytes, DWORD& error) {
  if (fileName == nullptr || fileName[0] == 0) {
    error = ERROR_INVALID_PARAMETER;
    return false;
  }
  const std::optional<std::string> hostPath = xj::FindModuleFile(xj::WideView(fileName));
  if (!hostPath && IsKernelModule(xj::WideView(fileName))) {
    bytes = KernelVersionInfo();
    return true;
  }
  if (!hostPath) {
    error = ERROR_FILE_NOT_FOUND;
    return false;
  }
  xj::ResourceSet set;
  bool resourceOnly = false;
  error = xj::ReadModuleResources(*hostPath, set, resourceOnly);
  if (error != ERROR_SUCCESS) return false;
  const xj::ResourceEntry* entry =
      xj::FindResourceEntry(set, kVersionType, VS_VERSION_INFO, true, 0, error);
  if (entry == nullptr) return false;
  bytes.assign(set.DataOf(*entry), set.DataOf(*entry) + entry->size);
  return true;
}

size_t Align4(size_t value) { return (value + 3) & ~size_t{3}; }

WORD WordAt(const BYTE* at) {
  WORD value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// One node of the tree, checked against the room its parent gives it.
struct Node {
  const BYTE* start = nullptr;
  size_t length = 0;
  WORD valueLength = 0;
  WORD type = 0;
  std::u16string key;
  size_t valueOffset = 0;
  size_t childrenOffset = 0;
};

std::optional<Node> ReadNode(const BYTE* start, size_t room) {
  if (room < kNodeHeader) return std::nullopt;
  Node node;
  node.start = start;
  node.length = WordAt(start);
  node.valueLength = WordAt(start + 2);
  node.type = WordAt(start + 4);
  if (node.length < kNodeHeader || node.length > room) return std::nullopt;
  size_t at = kNodeHeader;
  for (;; at += sizeof(WCHAR)) {
    if (at + sizeof(WCHAR) > node.length) return std::nullopt;
    const WORD c = WordAt(start + at);
    if (c == 0) break;
    node.key += static_cast<char16_t>(c);
  }
  node.valueOffset = Align4(at + sizeof(WCHAR));
  const size_t valueBytes = node.type == 1 ? node.valueLength * sizeof(WCHAR) : node.valueLength;
  node.childrenOffset = Align4(node.valueOffset + valueBytes);
  if (node.valueOffset + valueBytes > node.length) return std::nullopt;
  return node;
}

// The child of `parent` with that key, regardless of case.
std::optional<Node> FindChild(const Node& parent, std::u16string_view key) {
  for (size_t at = parent.childrenOffset; at < parent.length;) {
    std::optional<Node> child = ReadNode(parent.start + at, parent.length - at);
    if (!child) return std::nullopt;
    if (xj::EqualsNoCase(child->key, key)) return child;
    at += Align4(child->length);
  }
  return std::nullopt;
}

}  // namespace

DWORD GetFileVersionInfoSizeW(LPCWSTR lptstrFilename, LPDWORD lpdwHandle) {
  if (lpdwHandle != nullptr) *lpdwHandle = 0;
  std::vector<BYTE> bytes;
  DWORD error = ERROR_SUCCESS;
  if (!ReadVersionResource(lptstrFilename, bytes, error)) {
    SetLastError(error);
    return 0;
  }
  return static_cast<DWORD>(bytes.size());
}

BOOL GetFileVersionInfoW(LPCWSTR lptstrFilename, DWORD /*dwHandle*/, DWORD dwLen, LPVOID lpData) {
  if (lpData == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<BYTE> bytes;
  DWORD error = ERROR_SUCCESS;
  if (!ReadVersionResource(lptstrFilename, bytes, error)) {
    SetLastError(error);
    return FALSE;
  }
  std::memcpy(lpData, bytes.data(), bytes.size() < dwLen ? bytes.size() : dwLen);
  return TRUE;
}

BOOL VerQueryValueW(LPCVOID pBlock, LPCWSTR lpSubBlock, LPVOID* lplpBuffer, UINT* puLen) {
  if (pBlock == nullptr || lpSubBlock == nullptr || lplpBuffer == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lplpBuffer = nullptr;
  if (puLen != nullptr) *puLen = 0;
  const BYTE* block = static_cast<const BYTE*>(pBlock);
  std::optional<Node> node = ReadNode(block, WordAt(block));
  // Each component of the path names a child, regardless of case; empty components are skipped.
  std::u16string_view path = xj::WideView(lpSubBlock);
  while (node && !path.empty()) {
    const size_t separator = path.find(u'\\');
    const std::u16string_view key = path.substr(0, separator);
    path =
        separator == std::u16string_view::npos ? std::u16string_view() : path.substr(separator + 1);
    if (!key.empty()) node = FindChild(*node, key);
  }
  if (!node) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
  }
  *lplpBuffer = const_cast<BYTE*>(node->start + node->valueOffset);
  if (puLen != nullptr) *puLen = node->valueLength;
  return TRUE;
}
