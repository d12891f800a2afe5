// The module table over the dynamic loader: one entry per loaded module, reference counted, with
// DllMain calls around loading and unloading and the module's resources read from its file.
#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "internal/unicode.h"
#include "modules/modules_internal.h"
#include "platform/modules.h"
#include "platform/sim_modules.h"

namespace xj {
namespace {

using DllMainProc = BOOL (*)(HINSTANCE, DWORD, LPVOID);

// Each loaded module has one entry, and its HMODULE is the entry's own address (see HandleOf). The
// count starts at 1 for the caller that loaded it. A pinned entry ignores every later reference
// change and is never unloaded.
struct Module {
  std::string hostPath;  // as found (normalised by the path mapping)
  std::u16string fileName;
  bool dataFile = false;  // resources only
  bool executable = false;
  void* dl = nullptr;  // null for data files and resource-only modules
  const void* linkMap = nullptr;
  LONG references = 1;
  bool pinned = false;
  // This stays null unless DLL_PROCESS_ATTACH returned TRUE, so ReleaseModule sends
  // DLL_PROCESS_DETACH only to modules that took the attach.
  DllMainProc dllMain = nullptr;  // set once DLL_PROCESS_ATTACH was delivered
  bool resourcesRead = false;
  ResourceSet resources;
};

// The lock is recursive because DllMain runs under it and may call LoadLibrary or FreeLibrary
// again. loadErrorText is read and written only while it is held.
std::recursive_mutex tableMutex;
std::string loadErrorText;

// Never destroyed: modules may still call in while the process ends.
std::vector<std::unique_ptr<Module>>& Table() {
  // The table is heap-allocated and never freed, so static destruction at exit cannot destroy
  // entries that modules still use.
  static auto* table = new std::vector<std::unique_ptr<Module>>();
  return *table;
}

// This is a linear search by address. A handle that is not an entry gives null, which callers turn
// into ERROR_INVALID_HANDLE.
Module* Find(HMODULE handle) {
  for (const auto& module : Table()) {
    if (reinterpret_cast<HMODULE>(module.get()) == handle) return module.get();
  }
  return nullptr;
}

HMODULE HandleOf(Module* module) { return reinterpret_cast<HMODULE>(module); }

std::u16string FileNameOf(const std::string& hostPath) {
  // The name is the text after the last '/': "/opt/app/Foo.DLL" gives u"Foo.DLL", and
  // FindModuleByName compares it regardless of case.
  const size_t slash = hostPath.rfind('/');
  return Utf8ToUtf16(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1));
}

const void* LinkMapOf(void* dl) {
  link_map* map = nullptr;
  // A null dl, or a failed dlinfo, gives a null link map.
  if (dl == nullptr || dlinfo(dl, RTLD_DI_LINKMAP, &map) != 0) return nullptr;
  return map;
}

Module* Add(std::unique_ptr<Module> module) {
  module->fileName = FileNameOf(module->hostPath);
  // Entries are unique_ptrs, so the returned pointer (the handle) stays valid when the vector
  // grows.
  Table().push_back(std::move(module));
  return Table().back().get();
}

void Remove(Module* module) {
  auto& table = Table();
  // Erasing destroys the entry, so the pointer passed in must not be used afterwards.
  table.erase(std::remove_if(table.begin(), table.end(),
                             [&](const auto& entry) { return entry.get() == module; }),
              table.end());
}

// The module's own DllMain, not one of a module it depends on.
DllMainProc OwnDllMain(void* dl, const void* linkMap) {
  // dlsym on a handle also searches the module's dependencies. The link map that owns the symbol
  // must be the module's own, or a dependency's DllMain would be called.
  void* symbol = dlsym(dl, "DllMain");
  Dl_info info{};
  link_map* owner = nullptr;
  if (symbol == nullptr ||
      dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != linkMap) {
    return nullptr;
  }
  return reinterpret_cast<DllMainProc>(symbol);
}

// dlopens a shared object; its table entry, or null with the error code.
Module* LoadSharedObject(const std::string& hostPath, LoadMode mode, DWORD& error) {
  // Code mode binds every symbol now (RTLD_NOW), so missing symbols fail the load here. The other
  // modes bind lazily. RTLD_LOCAL keeps the module's symbols from resolving later loads.
  void* dl = dlopen(hostPath.c_str(), (mode == LoadMode::Code ? RTLD_NOW : RTLD_LAZY) | RTLD_LOCAL);
  if (dl == nullptr) {
    const char* text = dlerror();
    // The loader's text is kept for ModuleLoadErrorText, with the path as the fallback; it is not
    // cleared on later successes.
    loadErrorText = text != nullptr ? text : hostPath;
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  const void* linkMap = LinkMapOf(dl);
  for (const auto& module : Table()) {
    // dlopen of a file that is already open, for example through a symlink, returns the same link
    // map and raises the loader's count. dlclose drops that count again and the existing entry
    // takes the reference instead.
    if (!module->dataFile && module->linkMap == linkMap) {  // the same file under another name
      dlclose(dl);
      ReferenceModule(HandleOf(module.get()), false);
      return module.get();
    }
  }
  auto module = std::make_unique<Module>();
  module->hostPath = hostPath;
  module->dl = dl;
  module->linkMap = linkMap;
  Module* added = Add(std::move(module));
  // CodeWithoutInit returns here with dllMain left null, so this module never gets a DETACH
  // either.
  if (mode != LoadMode::Code) return added;
  DllMainProc dllMain = OwnDllMain(dl, linkMap);
  if (dllMain == nullptr) return added;
  // The entry is added before the attach so that DllMain can look itself up by its handle. On
  // FALSE it still gets DETACH, then the entry and the dl handle go and the caller sees
  // ERROR_DLL_INIT_FAILED.
  if (dllMain(HandleOf(added), DLL_PROCESS_ATTACH, nullptr) == FALSE) {
    dllMain(HandleOf(added), DLL_PROCESS_DETACH, nullptr);
    Remove(added);
    dlclose(dl);
    error = ERROR_DLL_INIT_FAILED;
    return nullptr;
  }
  added->dllMain = dllMain;
  return added;
}

// A data-file load or a resource-only module: the file's resources, no code.
Module* LoadResourcesOnly(const std::string& hostPath, bool dataFile, DWORD& error) {
  auto module = std::make_unique<Module>();
  bool resourceOnly = false;
  // Resources are read eagerly here; on failure nothing is added and the code from
  // ReadModuleResources is returned.
  error = ReadModuleResources(hostPath, module->resources, resourceOnly);
  if (error != ERROR_SUCCESS) return nullptr;
  module->hostPath = hostPath;
  // A resource-only module loaded as code gets dataFile false, so it can be found by name and path
  // and has a host path.
  module->dataFile = dataFile;
  module->resourcesRead = true;
  return Add(std::move(module));
}

Module* FindLoaded(const std::string& hostPath, bool dataFile) {
  for (const auto& module : Table()) {
    if (module->dataFile == dataFile && module->hostPath == hostPath) return module.get();
  }
  return nullptr;
}

}  // namespace

std::unique_lock<std::recursive_mutex> LockModuleTable() {
  return std::unique_lock<std::recursive_mutex>(tableMutex);
}

HMODULE AcquireModule(const std::string& hostPath, LoadMode mode, DWORD& error) {
  auto lock = LockModuleTable();
  Module* loaded = FindLoaded(hostPath, false);
  // A code entry serves every mode, but a data entry serves only Data loads; a code load of a file
  // open only as data makes a second entry.
  if (loaded == nullptr && mode == LoadMode::Data) loaded = FindLoaded(hostPath, true);
  if (loaded != nullptr) {
    ReferenceModule(HandleOf(loaded), false);
    return HandleOf(loaded);
  }
  switch (ModuleFileKindOf(hostPath)) {
    case ModuleFileKind::Missing:
      error = ERROR_MOD_NOT_FOUND;
      return nullptr;
    case ModuleFileKind::NotAModule:
      error = ERROR_BAD_EXE_FORMAT;
      return nullptr;
    case ModuleFileKind::ResourceOnly:
      // HandleOf(nullptr) is null, with error already set by the loader.
      return HandleOf(LoadResourcesOnly(hostPath, mode == LoadMode::Data, error));
    case ModuleFileKind::SharedObject:
      return HandleOf(mode == LoadMode::Data ? LoadResourcesOnly(hostPath, true, error)
                                             : LoadSharedObject(hostPath, mode, error));
  }
  // This is reached only for a value outside the enum.
  error = ERROR_BAD_EXE_FORMAT;
  return nullptr;
}

bool ReleaseModule(HMODULE handle, DWORD& error) {
  auto lock = LockModuleTable();
  Module* module = Find(handle);
  if (module == nullptr) {
    error = ERROR_INVALID_HANDLE;
    return false;
  }
  // A module being unloaded (its DllMain freeing it again) has no references left to drop.
  if (module->pinned || module->references <= 0 || --module->references > 0) return true;
  // DllMain may load or free other modules; the entry stays in the table until it returns.
  if (module->dllMain != nullptr) module->dllMain(handle, DLL_PROCESS_DETACH, nullptr);
  // dl is copied first because Remove destroys the entry.
  void* dl = module->dl;
  Remove(module);
  if (dl != nullptr) dlclose(dl);
  return true;
}

void ReferenceModule(HMODULE handle, bool pin) {
  auto lock = LockModuleTable();
  Module* module = Find(handle);
  // Pinning sets the flag without counting; afterwards neither call changes anything.
  if (module == nullptr || module->pinned) return;
  if (pin) {
    module->pinned = true;
  } else {
    ++module->references;
  }
}

HMODULE ExecutableModule() {
  auto lock = LockModuleTable();
  for (const auto& module : Table()) {
    if (module->executable) return HandleOf(module.get());
  }
  // The executable's entry is created on first use, pinned, with the main program's handle from
  // dlopen(nullptr).
  auto module = std::make_unique<Module>();
  module->hostPath = ExecutableHostPath();
  module->executable = true;
  module->pinned = true;
  module->dl = dlopen(nullptr, RTLD_LAZY);
  module->linkMap = LinkMapOf(module->dl);
  return HandleOf(Add(std::move(module)));
}

HMODULE FindModuleByPath(const std::string& hostPath) {
  auto lock = LockModuleTable();
  // This makes sure the executable's entry exists, so it can be found by its own path or name.
  ExecutableModule();
  return HandleOf(FindLoaded(hostPath, false));
}

HMODULE FindModuleByName(std::u16string_view fileName) {
  auto lock = LockModuleTable();
  ExecutableModule();
  for (const auto& module : Table()) {
    if (!module->dataFile && EqualsNoCase(module->fileName, fileName))
      return HandleOf(module.get());
  }
  return nullptr;
}

HMODULE ModuleOfAddress(const void* address, DWORD& error) {
  Dl_info info{};
  link_map* map = nullptr;
  // dladdr1 runs before the lock is taken; it needs no table state.
  if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
      map == nullptr) {
    error = ERROR_MOD_NOT_FOUND;
    return nullptr;
  }
  auto lock = LockModuleTable();
  HMODULE executable = ExecutableModule();
  for (const auto& module : Table()) {
    if (!module->dataFile && module->linkMap == map) return HandleOf(module.get());
  }
  // An empty l_name marks the main program's link map.
  if (map->l_name == nullptr || map->l_name[0] == 0) return executable;
  // Loaded by someone else (a library the program links, or a host's own dlopen): kept pinned.
  auto module = std::make_unique<Module>();
  module->hostPath = map->l_name;
  // RTLD_NOLOAD only returns a handle to an object that is already loaded; the entry is pinned, so
  // that handle is never closed.
  module->dl = dlopen(map->l_name, RTLD_LAZY | RTLD_NOLOAD);
  module->linkMap = map;
  module->pinned = true;
  return HandleOf(Add(std::move(module)));
}

void* ModuleExport(HMODULE handle, const char* name, DWORD& error) {
  auto lock = LockModuleTable();
  Module* module = Find(handle);
  if (module == nullptr) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  // Data-file and resource-only entries have no dl, so every lookup ends in ERROR_PROC_NOT_FOUND.
  void* symbol = module->dl != nullptr ? dlsym(module->dl, name) : nullptr;
  Dl_info info{};
  link_map* owner = nullptr;
  if (symbol == nullptr ||
      dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) == 0 ||
      owner != module->linkMap) {
    error = ERROR_PROC_NOT_FOUND;
    return nullptr;
  }
  return symbol;
}

bool ModuleHostPath(HMODULE handle, std::string& hostPath, DWORD& error) {
  auto lock = LockModuleTable();
  Module* module = Find(handle);
  if (module == nullptr || module->dataFile) {
    error = ERROR_MOD_NOT_FOUND;
    return false;
  }
  hostPath = module->hostPath;
  return true;
}

const ResourceSet* ResourcesOfModule(HMODULE handle, DWORD& error) {
  auto lock = LockModuleTable();
  // A null handle means the executable, whose entry is created here if needed.
  Module* module = Find(handle == nullptr ? ExecutableModule() : handle);
  if (module == nullptr) {
    error = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  if (!module->resourcesRead) {
    bool resourceOnly = false;
    // Damaged resources of a module that loaded read as none.
    if (ReadModuleResources(module->hostPath, module->resources, resourceOnly) != ERROR_SUCCESS) {
      module->resources = ResourceSet();
    }
    module->resourcesRead = true;
  }
  // The pointer points into the entry, so it is valid only until the entry is removed.
  return &module->resources;
}

std::string CanonicalHostPath(const std::string& hostPath) {
  char resolved[PATH_MAX];
  // When realpath fails, for example for a missing file, the path comes back unchanged.
  return realpath(hostPath.c_str(), resolved) != nullptr ? std::string(resolved) : hostPath;
}

std::string ExecutableHostPath() {
  char path[PATH_MAX];
  // readlink does not add a terminator, so the length builds the string. A failure gives an empty
  // path.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

bool IsHostFile(const std::string& hostPath) {
  struct stat info {};
  // stat follows symlinks; only a regular file counts, not a directory or device.
  return stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace xj

std::string xjsim::ModuleLoadErrorText() {
  // The table lock also guards loadErrorText.
  auto lock = xj::LockModuleTable();
  return xj::loadErrorText;
}
