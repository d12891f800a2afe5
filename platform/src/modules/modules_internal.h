// Declarations shared by the modules area: the resource data that xjrc links into a module, how
// it is read from a module file, and the module table behind the HMODULE handles.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base.h"

namespace xj {

// ---------------------------------------------------------------------------
// Resource data. A module's resource section (or a resource-only module file) holds one or more
// containers, each 16-byte aligned:
//   header   "XJRSRC01", DWORD total size (a multiple of 16), DWORD entry count
//   entries  WORD type, WORD name, WORD language, WORD 0, DWORD offset, DWORD size (offset from
//            the container's start, 8-byte aligned)
//   data

inline constexpr char kResourceMagic[8] = {'X', 'J', 'R', 'S', 'R', 'C', '0', '1'};
inline constexpr const char* kResourceSectionName = ".xjrsrc";

// One compiled resource.
struct ResourceData {
  WORD type = 0;
  WORD name = 0;
  WORD language = 0;
  std::vector<BYTE> bytes;
};

// The container of resources, padded to a multiple of 16 bytes.
std::vector<BYTE> WriteResourceContainer(const std::vector<ResourceData>& resources);

struct ResourceEntry {
  WORD type = 0;
  WORD name = 0;
  WORD language = 0;
  size_t offset = 0;  // into ResourceSet::bytes
  DWORD size = 0;
};

// The resources of one module. Entries stay where they are once read: HRSRC points at them.
struct ResourceSet {
  std::vector<BYTE> bytes;
  std::vector<ResourceEntry> entries;

  const BYTE* DataOf(const ResourceEntry& entry) const { return bytes.data() + entry.offset; }
};

// Fills set.entries from the containers in set.bytes; false when they are damaged.
bool ParseResourceContainers(ResourceSet& set);

// Reads the resources of a module file without loading it: the resource section of a shared
// object (none: an empty set) or a resource-only module. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, or
// ERROR_BAD_EXE_FORMAT for a file that is not a module or whose resources are damaged.
// resourceOnly tells which kind of file it was.
DWORD ReadModuleResources(const std::string& hostPath, ResourceSet& set, bool& resourceOnly);

// The resource of that type and name: of the language when one is asked for (exact, then the
// primary language's neutral form), else the neutral one or the lowest language. Null with
// ERROR_RESOURCE_DATA_NOT_FOUND, _TYPE_, _NAME_ or _LANG_NOT_FOUND in error.
const ResourceEntry* FindResourceEntry(const ResourceSet& set, WORD type, WORD name,
                                       bool anyLanguage, WORD language, DWORD& error);

// What a file is, for loading it.
enum class ModuleFileKind { Missing, SharedObject, ResourceOnly, NotAModule };
ModuleFileKind ModuleFileKindOf(const std::string& hostPath);

// ---------------------------------------------------------------------------
// Module table: the engine behind HMODULE. An HMODULE points at a table entry; the executable,
// shared objects, resource-only modules and data-file loads all have one.

enum class LoadMode {
  Code,             // dlopen, then DllMain(DLL_PROCESS_ATTACH) when the module exports one
  CodeWithoutInit,  // dlopen without calling DllMain
  Data,             // resources only, nothing of the file is run
};

// The table's lock (recursive, as DllMain may call back into the table). Hold it across a lookup
// and the reference that follows it.
std::unique_lock<std::recursive_mutex> LockModuleTable();

// Loads the module at a host path that exists, or adds a reference to it when it is loaded (a
// module loaded with code serves data-file loads too). Null with the error code in `error`.
HMODULE AcquireModule(const std::string& hostPath, LoadMode mode, DWORD& error);
// Drops a reference; the last one calls DllMain(DLL_PROCESS_DETACH) and unloads the module.
[[nodiscard]] bool ReleaseModule(HMODULE module, DWORD& error);
// Adds a reference, or pins the module so that it is never unloaded.
void ReferenceModule(HMODULE module, bool pin);

HMODULE ExecutableModule();
// A module loaded with code: by host path, or by file name regardless of case; null when none.
HMODULE FindModuleByPath(const std::string& hostPath);
HMODULE FindModuleByName(std::u16string_view fileName);
// The module holding a code or data address (added to the table, pinned, when we did not load
// it); null with the error code.
HMODULE ModuleOfAddress(const void* address, DWORD& error);
// An export of the module itself (not of the modules it depends on); null with the error code.
void* ModuleExport(HMODULE module, const char* name, DWORD& error);
// Host path of a module loaded with code; false with the error code (data-file loads have none).
bool ModuleHostPath(HMODULE module, std::string& hostPath, DWORD& error);

// The resources of a loaded module (null: the executable), read from its file on first use; null
// with ERROR_INVALID_HANDLE for a handle that is not one of ours. Valid while the module stays
// loaded.
const ResourceSet* ResourcesOfModule(HMODULE module, DWORD& error);

// Host helpers of the engine.
std::string CanonicalHostPath(const std::string& hostPath);
std::string ExecutableHostPath();
bool IsHostFile(const std::string& hostPath);

// Host path of the module file a name gives: a path as it stands, a bare name (".dll" added when
// it has no extension) beside the executable, then in the system folder; nullopt when none exists.
std::optional<std::string> FindModuleFile(std::u16string_view name);

}  // namespace xj
