// Reads the resources of a module file without loading it: the resource section named in the
// ELF64 section headers of a shared object, or the whole of a resource-only module.
#include <elf.h>

#include <cstring>
#include <fstream>

#include "modules/modules_internal.h"
#include "platform/modules.h"

namespace xj {
namespace {

// Largest resource data we read; anything bigger is taken for a damaged file.
constexpr std::uint64_t kMaxResourceBytes = 64u * 1024 * 1024;

bool ReadAt(std::ifstream& in, std::uint64_t offset, void* out, std::uint64_t size) {
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(static_cast<char*>(out), static_cast<std::streamsize>(size));
  return in.good() || (in.eof() && static_cast<std::uint64_t>(in.gcount()) == size);
}

bool IsElf64(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
         header.e_shentsize == sizeof(Elf64_Shdr);
}

// The section headers of the file; empty when it has none or they do not fit the file.
std::vector<Elf64_Shdr> ReadSectionHeaders(std::ifstream& in, const Elf64_Ehdr& header,
                                           std::uint64_t fileSize) {
  if (header.e_shoff == 0 || header.e_shoff >= fileSize) return {};
  Elf64_Shdr first{};
  if (!ReadAt(in, header.e_shoff, &first, sizeof first)) return {};
  // With many sections the count lives in the first section header.
  const std::uint64_t count = header.e_shnum != 0 ? header.e_shnum : first.sh_size;
  if (count == 0 || count > (fileSize - header.e_shoff) / sizeof(Elf64_Shdr)) return {};
  std::vector<Elf64_Shdr> sections(count);
  if (!ReadAt(in, header.e_shoff, sections.data(), count * sizeof(Elf64_Shdr))) return {};
  return sections;
}

bool FitsFile(const Elf64_Shdr& section, std::uint64_t fileSize) {
  return section.sh_type != SHT_NOBITS && section.sh_offset <= fileSize &&
         section.sh_size <= fileSize - section.sh_offset;
}

// Copies the resource section into bytes (left empty when there is none); false when damaged.
bool ReadResourceSection(std::ifstream& in, const Elf64_Ehdr& header, std::uint64_t fileSize,
                         std::vector<BYTE>& bytes) {
  const std::vector<Elf64_Shdr> sections = ReadSectionHeaders(in, header, fileSize);
  if (sections.empty()) return true;
  const std::uint64_t namesIndex =
      header.e_shstrndx == SHN_XINDEX ? sections[0].sh_link : header.e_shstrndx;
  if (namesIndex >= sections.size() || !FitsFile(sections[namesIndex], fileSize) ||
      sections[namesIndex].sh_size > kMaxResourceBytes) {
    return false;
  }
  const Elf64_Shdr& namesSection = sections[namesIndex];
  std::string names(namesSection.sh_size, '\0');
  if (!ReadAt(in, namesSection.sh_offset, names.data(), names.size())) return false;
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_name >= names.size() ||
        std::strcmp(names.c_str() + section.sh_name, kResourceSectionName) != 0) {
      continue;
    }
    if (!FitsFile(section, fileSize) || section.sh_size > kMaxResourceBytes) return false;
    bytes.resize(section.sh_size);
    return ReadAt(in, section.sh_offset, bytes.data(), bytes.size());
  }
  return true;
}

}  // namespace

ModuleFileKind ModuleFileKindOf(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return ModuleFileKind::Missing;
  char start[sizeof kResourceMagic] = {};
  in.read(start, sizeof start);
  if (in.gcount() == sizeof start && std::memcmp(start, kResourceMagic, sizeof start) == 0) {
    return ModuleFileKind::ResourceOnly;
  }
  if (in.gcount() >= SELFMAG && std::memcmp(start, ELFMAG, SELFMAG) == 0)
    return ModuleFileKind::SharedObject;
  return ModuleFileKind::NotAModule;
}

DWORD ReadModuleResources(const std::string& hostPath, ResourceSet& set, bool& resourceOnly) {
  set.bytes.clear();
  set.entries.clear();
  resourceOnly = false;
  std::ifstream in(hostPath, std::ios::binary);
  if (!in) return ERROR_FILE_NOT_FOUND;
  in.seekg(0, std::ios::end);
  const std::streamoff end = in.tellg();
  if (end < 0) return ERROR_FILE_NOT_FOUND;
  const auto fileSize = static_cast<std::uint64_t>(end);

  char magic[sizeof kResourceMagic] = {};
  if (fileSize >= sizeof magic && ReadAt(in, 0, magic, sizeof magic) &&
      std::memcmp(magic, kResourceMagic, sizeof magic) == 0) {
    if (fileSize > kMaxResourceBytes) return ERROR_BAD_EXE_FORMAT;
    resourceOnly = true;
    set.bytes.resize(fileSize);
    if (!ReadAt(in, 0, set.bytes.data(), fileSize)) return ERROR_BAD_EXE_FORMAT;
    return ParseResourceContainers(set) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
  }

  Elf64_Ehdr header{};
  if (fileSize < sizeof header || !ReadAt(in, 0, &header, sizeof header) || !IsElf64(header)) {
    return ERROR_BAD_EXE_FORMAT;
  }
  if (!ReadResourceSection(in, header, fileSize, set.bytes)) return ERROR_BAD_EXE_FORMAT;
  return ParseResourceContainers(set) ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
}

}  // namespace xj
