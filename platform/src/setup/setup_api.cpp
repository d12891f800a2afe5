// The setup API's INF calls over the files area: listing a folder's INF files, opening one as a
// handle of the handle table, and reading its sections, lines and fields.
#include "platform/setup_api.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "files/files_internal.h"
#include "internal/path_map.h"
#include "internal/unicode.h"
#include "platform/sim_setup.h"
#include "setup/inf_parser.h"
#include "system/windows_folders.h"

namespace xj {
namespace {

class InfObject : public HandleObject {
 public:
  explicit InfObject(InfText text) : text(std::move(text)) {}
  const InfText text;
};

// The line a context points at; null (last error set) for a context that points at none.
const InfLine* LineOf(const INFCONTEXT* context) {
  const auto inf = context ? HandleAs<InfObject>(context->Inf) : nullptr;
  if (!inf) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  const std::vector<InfSection>& sections = inf->text.sections;
  if (context->Section >= sections.size() ||
      context->Line >= sections[context->Section].lines.size()) {
    SetLastError(ERROR_LINE_NOT_FOUND);
    return nullptr;
  }
  return &sections[context->Section].lines[context->Line];
}

// Hands out text (with its nulls) in the manner of the size probes: without a buffer only the
// size; a buffer that is too small fails with ERROR_INSUFFICIENT_BUFFER.
BOOL ReturnText(std::u16string_view text, PWSTR buffer, DWORD bufferSize, PDWORD requiredSize) {
  const DWORD size = static_cast<DWORD>(text.size());
  if (requiredSize) *requiredSize = size;
  if (!buffer) return TRUE;
  if (bufferSize < size) return FailWith(ERROR_INSUFFICIENT_BUFFER);
  std::copy(text.begin(), text.end(), buffer);
  return TRUE;
}

BOOL ReturnString(std::u16string text, PWSTR buffer, DWORD bufferSize, PDWORD requiredSize) {
  text += u'\0';
  return ReturnText(text, buffer, bufferSize, requiredSize);
}

// The file a name without a folder stands for: the first of the system's INF folder and the
// system folder that holds it; nullopt with ERROR_FILE_NOT_FOUND when neither does.
std::optional<ExistingPath> FindInSystemFolders(std::u16string_view name) {
  for (const std::u16string& folder : {std::u16string(kInfFolder), std::u16string(kSystemFolder)}) {
    const std::u16string path = folder + u"\\" + std::u16string(name);
    if (std::optional<ExistingPath> existing = FindExisting(path.c_str())) return existing;
  }
  SetLastError(ERROR_FILE_NOT_FOUND);
  return std::nullopt;
}

// The INF text of a platform path; nullopt with the files area's error.
std::optional<InfText> ReadInf(PCWSTR fileName) {
  const std::optional<ExistingPath> existing = fileName && *fileName && IsBareName(fileName)
                                                   ? FindInSystemFolders(fileName)
                                                   : FindExisting(fileName);
  if (!existing) return std::nullopt;
  std::string bytes;
  if (const DWORD error = ReadWholeRegularFile(existing->host, xjsim::kMaxInfFileBytes, bytes);
      error != ERROR_SUCCESS) {
    SetLastError(error);
    return std::nullopt;
  }
  return ParseInf(InfTextOfBytes(bytes));
}

bool HasInfExtension(const std::u16string& name) {
  return name.size() > 4 &&
         EqualsNoCase(std::u16string_view(name).substr(name.size() - 4), u".inf");
}

// The names of the *.inf files of a folder whose style is one of style's bits, by name
// regardless of case; nullopt with ERROR_PATH_NOT_FOUND when there is no such folder.
std::optional<std::vector<std::u16string>> InfNames(PCWSTR folder, DWORD style) {
  const std::optional<ExistingPath> existing = FindExisting(folder);
  if (!existing || !existing->info.directory) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  std::vector<std::u16string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(existing->host, error)) {
    const std::u16string name = Utf8ToUtf16(entry.path().filename().string());
    if (!entry.is_regular_file(error) || !HasInfExtension(name)) continue;
    const std::u16string path = std::u16string(folder) + u"\\" + name;
    const std::optional<InfText> text = ReadInf(path.c_str());
    if (text && !text->error && (text->Style() & style)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    return FoldCase(a) < FoldCase(b);
  });
  return names;
}

}  // namespace
}  // namespace xj

using namespace xj;

BOOL SetupGetInfFileListW(PCWSTR DirectoryPath, DWORD InfStyle, PWSTR ReturnBuffer,
                          DWORD ReturnBufferSize, PDWORD RequiredSize) {
  if (!DirectoryPath) return FailWith(ERROR_INVALID_PARAMETER);
  const auto names = InfNames(DirectoryPath, InfStyle);
  if (!names) return FALSE;
  std::u16string list;
  for (const std::u16string& name : *names) list += name + u'\0';
  list += u'\0';
  return ReturnText(list, ReturnBuffer, ReturnBufferSize, RequiredSize);
}

HINF SetupOpenInfFileW(PCWSTR FileName, PCWSTR InfClass, DWORD InfStyle, UINT* ErrorLine) {
  if (ErrorLine) *ErrorLine = 0;
  std::optional<InfText> text = ReadInf(FileName);
  if (!text) return INVALID_HANDLE_VALUE;
  DWORD error = text->error;
  if (error) {
    if (ErrorLine) *ErrorLine = text->errorLine;
  } else if (!(text->Style() & InfStyle)) {
    error = ERROR_WRONG_INF_STYLE;
  } else if (InfClass) {
    const InfLine* infClass = text->FindLine(u"Version", u"Class");
    if (!infClass || infClass->fields.empty() ||
        !EqualsNoCase(infClass->fields.front(), InfClass)) {
      error = ERROR_CLASS_MISMATCH;
    }
  }
  if (error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
  }
  return RegisterHandle(std::make_shared<InfObject>(std::move(*text)));
}

void SetupCloseInfFile(HINF InfHandle) { UnregisterHandleOf<InfObject>(InfHandle); }

BOOL SetupFindFirstLineW(HINF InfHandle, PCWSTR Section, PCWSTR Key, PINFCONTEXT Context) {
  const auto inf = HandleAs<InfObject>(InfHandle);
  if (!inf) return FailWith(ERROR_INVALID_HANDLE);
  if (!Section || !Context) return FailWith(ERROR_INVALID_PARAMETER);
  const std::vector<InfSection>& sections = inf->text.sections;
  for (size_t s = 0; s < sections.size(); ++s) {
    if (!EqualsNoCase(sections[s].name, Section)) continue;
    const std::vector<InfLine>& lines = sections[s].lines;
    for (size_t l = 0; l < lines.size(); ++l) {
      if (Key && !(lines[l].hasKey && EqualsNoCase(lines[l].key, Key))) continue;
      *Context = {InfHandle, InfHandle, static_cast<UINT>(s), static_cast<UINT>(l)};
      return TRUE;
    }
  }
  return FailWith(ERROR_LINE_NOT_FOUND);
}

BOOL SetupFindNextLine(const INFCONTEXT* ContextIn, PINFCONTEXT ContextOut) {
  if (!LineOf(ContextIn) || !ContextOut) return FALSE;
  INFCONTEXT next = *ContextIn;
  ++next.Line;
  const auto inf = HandleAs<InfObject>(ContextIn->Inf);
  if (next.Line >= inf->text.sections[next.Section].lines.size()) {
    return FailWith(ERROR_LINE_NOT_FOUND);
  }
  *ContextOut = next;
  return TRUE;
}

LONG SetupGetLineCountW(HINF InfHandle, PCWSTR Section) {
  const auto inf = HandleAs<InfObject>(InfHandle);
  if (!inf) {
    SetLastError(ERROR_INVALID_HANDLE);
    return -1;
  }
  const InfSection* section = Section ? inf->text.Find(Section) : nullptr;
  if (!section) {
    SetLastError(ERROR_SECTION_NOT_FOUND);
    return -1;
  }
  return static_cast<LONG>(section->lines.size());
}

BOOL SetupGetStringFieldW(const INFCONTEXT* Context, DWORD FieldIndex, PWSTR ReturnBuffer,
                          DWORD ReturnBufferSize, PDWORD RequiredSize) {
  const InfLine* line = LineOf(Context);
  if (!line) return FALSE;
  if (FieldIndex > line->fields.size()) return FailWith(ERROR_INVALID_PARAMETER);
  const std::u16string& field = FieldIndex == 0 ? line->key : line->fields[FieldIndex - 1];
  return ReturnString(field, ReturnBuffer, ReturnBufferSize, RequiredSize);
}

BOOL SetupGetLineTextW(const INFCONTEXT* Context, HINF InfHandle, PCWSTR Section, PCWSTR Key,
                       PWSTR ReturnBuffer, DWORD ReturnBufferSize, PDWORD RequiredSize) {
  INFCONTEXT found{};
  if (!Context) {
    if (!SetupFindFirstLineW(InfHandle, Section, Key, &found)) return FALSE;
    Context = &found;
  }
  const InfLine* line = LineOf(Context);
  if (!line) return FALSE;
  std::u16string text;
  for (size_t i = 0; i < line->fields.size(); ++i) {
    if (i > 0) text += u',';
    text += line->fields[i];
  }
  return ReturnString(text, ReturnBuffer, ReturnBufferSize, RequiredSize);
}
