// Reads the resources of a module file without loading it: the resource section named in the
// ELF64 section headers of a shared object, or the whole of a resource-only module.
#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/files_internal.h"
#include "modules/modules_internal.h"
#include "platform/modules.h"

namespace xj {
namespace {

// Largest resource data (and table of section headers) we read; anything bigger is taken for a
// damaged file. The resources of a driver's module hold a few megabytes at most.
constexpr std::uint64_t kMaxResourceBytes = 64u * 1024 * 1024;

// A module file opened as a regular file (never waiting on a pipe) and read at offsets within the
// size it has; closed when it goes.
class ModuleFile {
 public:
  explicit ModuleFile(const std::string& hostPath) : fd_(OpenRegularFile(hostPath, O_RDONLY, 0)) {
    const std::optional<FileInfo> info = fd_ >= 0 ? InfoOfDescriptor(fd_) : std::nullopt;
    size_ = info ? info->size : 0;
  }
  ~ModuleFile() {
    if (fd_ >= 0) close(fd_);
  }
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  std::uint64_t Size() const { return size_; }

  // Reads size bytes at offset; false when they pass the file's end or a read fails (a damaged
  // file).
  bool ReadAt(std::uint64_t offset, void* out, std::uint64_t size) const {
    if (offset > size_ || size > size_ - offset) return false;
    auto* bytes = static_cast<char*>(out);
    while (size > 0) {
      const ssize_t n = pread(fd_, bytes, size, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes += n;
      offset += static_cast<std::uint64_t>(n);
      size -= static_cast<std::uint64_t>(n);
    }
    return true;
  }

 private:
  int fd_;
  std::uint64_t size_ = 0;
};

bool IsElf64(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
         header.e_shentsize == sizeof(Elf64_Shdr);
}

// The section headers of the file; empty when it has none or they do not fit the file.
std::vector<Elf64_Shdr> ReadSectionHeaders(const ModuleFile& file, const Elf64_Ehdr& header) {
  const std::uint64_t fileSize = file.Size();
  if (header.e_shoff == 0 || header.e_shoff >= fileSize) return {};
  Elf64_Shdr first{};
  if (!file.ReadAt(header.e_shoff, &first, sizeof first)) return {};
  // With many sections the count lives in the first section header.
  const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  if (count == 0 || count > (fileSize - header.e_shoff) / sizeof(Elf64_Shdr) ||
      count > kMaxResourceBytes / sizeof(Elf64_Shdr)) {
    return {};
  }
  std::vector<Elf64_Shdr> sections(count);
  if (!file.ReadAt(header.e_shoff, sections.data(), count * sizeof(Elf64_Shdr))) return {};
  return sections;
}

bool FitsFile(const Elf64_Shdr& section, std::uint64_t fileSize) {
  return section.sh_type != SHT_NOBITS && section.sh_offset <= fileSize &&
         section.sh_size <= fileSize - section.sh_offset;
}

// Copies the resource section into bytes (left empty when there is none); false when damaged.
bool ReadResourceSection(const ModuleFile& file, const Elf64_Ehdr& header,
                         std::vector<BYTE>& bytes) {
  const std::uint64_t fileSize = file.Size();
  const std::vector<Elf64_Shdr> sections = ReadSectionHeaders(file, header);
  if (sections.empty()) return true;
  const std::uint64_t namesIndex =
      header.e_shstrndx == SHN_XINDEX ? sections[0].sh_link : header.e_shstrndx;
  if (namesIndex >= sections.size() || !FitsFile(sections[namesIndex], fileSize) ||
      sections[namesIndex].sh_size > kMaxResourceBytes) {
    return false;
  }
  const Elf64_Shdr& namesSection = sections[namesIndex];
  std::string names(namesSection.sh_size, '\0');
  if (!file.ReadAt(namesSection.sh_offset, names.data(), names.size())) return false;
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= names.size() ||
        std::strcmp(names.c_str() + section.sh_name, kResourceSectionName) != 0) {
      continue;
    }
    if (!FitsFile(section, fileSize) || section.sh_size > kMaxResourceBytes) return false;
    bytes.resize(section.sh_size);
    return file.ReadAt(section.sh_offset, bytes.data(), bytes.size());
  }
  return true;
}

}  // namespace

ModuleFileKind ModuleFileKindOf(const std::string& hostPath) {
  const ModuleFile file(hostPath);
  if (!file.IsOpen()) return ModuleFileKind::Missing;
  char start[sizeof kResourceMagic] = {};
  const std::uint64_t got = std::min<std::uint64_t>(sizeof start, file.Size());
  if (!file.ReadAt(0, start, got)) return ModuleFileKind::NotAModule;
  if (got == sizeof start && std::memcmp(start, kResourceMagic, sizeof start) == 0) {
    return ModuleFileKind::ResourceOnly;
  }
  if (got >= SELFMAG && std::memcmp(start, ELFMAG, SELFMAG) == 0)
    return ModuleFileKind::SharedObject;
  return ModuleFileKind::NotAModule;
}

DWORD ReadModuleResources(const std::string& hostPath, ResourceSet& set, bool& resourceOnly) {
  set.bytes.clear();
  set.entries.clear();
  resourceOnly = false;
  const ModuleFile file(hostPath);
  if (!file.IsOpen()) return ERROR_FILE_NOT_FOUND;
  const std::uint64_t fileSize = file.Size();

  char magic[sizeof kResourceMagic] = {};
  if (fileSize >= sizeof magic && file.ReadAt(0, magic, sizeof magic) &&
      std::memcmp(magic, kResourceMagic, sizeof magic) == 0) {
    if (fileSize > kMaxResourceBytes) return ERROR_BAD_EXE_FORMAT;
    resourceOnly = true;
    set.bytes.resize(fileSize);
    if (!file.ReadAt(0, set.bytes.data(), fileSize)) return ERROR_BAD_EXE_FORMAT;
    return ParseResourceContainers(set) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
  }

  Elf64_Ehdr header{};
  if (fileSize < sizeof header || !file.ReadAt(0, &header, sizeof header) || !IsElf64(header)) {
    return ERROR_BAD_EXE_FORMAT;
  }
  if (!ReadResourceSection(file, header, set.bytes)) return ERROR_BAD_EXE_FORMAT;
  return ParseResourceContainers(set) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

}  // namespace xj
