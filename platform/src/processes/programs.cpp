// The programs of the simulated system and how a start names one: the application name, else the
// command line's first word.

#include "internal/path_map.h"
#include "internal/unicode.h"
#include "platform/files.h"
#include "processes/processes_internal.h"
#include "system/windows_folders.h"

namespace xj::proc {
namespace {

struct KnownProgram {
  const char16_t* path;  // in the system folder
  ProgramMain main;
  const char* requestedLevel;  // the execution level its manifest requests
};

constexpr char16_t kRundll32Path[] = u"C:\\Windows\\system32\\rundll32.exe";
// rundll32 runs as its caller: the manifest of a DLL it runs does not change that.
constexpr KnownProgram kPrograms[] = {{kRundll32Path, RunRundll32, kAsInvoker}};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The command line's first word as the platform reads a program's name: in quotes up to the
// closing quote, else up to the first blank; rest receives what follows it, without the blanks
// before it.
std::u16string FirstWord(std::u16string_view commandLine, std::u16string_view& rest) {
  size_t pos = 0;
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) ++pos;
  size_t end = 0;
  std::u16string word;
  if (pos < commandLine.size() && commandLine[pos] == u'"') {
    end = commandLine.find(u'"', pos + 1);
    word = commandLine.substr(pos + 1, end == std::u16string_view::npos ? end : end - pos - 1);
    end = end == std::u16string_view::npos ? commandLine.size() : end + 1;
  } else {
    end = pos;
    while (end < commandLine.size() && !IsBlank(commandLine[end])) ++end;
    word = commandLine.substr(pos, end - pos);
  }
  while (end < commandLine.size() && IsBlank(commandLine[end])) ++end;
  rest = commandLine.substr(end);
  return word;
}

// The full platform path of a program's name: ".exe" added when the name has no extension; a bare
// name in folder.
std::u16string ProgramPath(std::u16string name, std::u16string_view folder) {
  const size_t lastName = name.find_last_of(u"\\/");
  if (name.find(u'.', lastName == std::u16string::npos ? 0 : lastName) == std::u16string::npos) {
    name += u".exe";
  }
  if (IsBareName(name)) return FullPlatformPath(std::u16string(folder) + u"\\" + name);
  return FullPlatformPath(name);
}

std::u16string CurrentFolder() {
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  std::u16string folder(size, u'\0');
  folder.resize(GetCurrentDirectoryW(size, folder.data()));
  return folder;
}

}  // namespace

std::optional<ProgramStart> FindProgram(std::u16string_view applicationName,
                                        std::u16string_view commandLine) {
  std::u16string_view arguments;
  const std::u16string firstWord = FirstWord(commandLine, arguments);
  // A bare first word is searched for; of the folders searched only the system folder holds
  // programs here. A bare application name lies in the current directory.
  const std::u16string path = applicationName.empty()
                                  ? ProgramPath(firstWord, kSystemFolder)
                                  : ProgramPath(std::u16string(applicationName), CurrentFolder());
  for (const KnownProgram& program : kPrograms) {
    if (EqualsNoCase(path, program.path))
      return ProgramStart{program.main, std::u16string(arguments), program.requestedLevel};
  }
  return std::nullopt;
}

std::vector<std::u16string> SplitArguments(std::u16string_view text) {
  std::vector<std::u16string> words;
  size_t pos = 0;
  while (true) {
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    if (pos >= text.size()) return words;
    std::u16string word;
    bool quoted = false;
    for (; pos < text.size() && (quoted || !IsBlank(text[pos])); ++pos) {
      size_t backslashes = 0;
      while (pos < text.size() && text[pos] == u'\\') ++backslashes, ++pos;
      if (pos < text.size() && text[pos] == u'"') {
        word.append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1) {
          word += u'"';
        } else if (quoted && pos + 1 < text.size() && text[pos + 1] == u'"') {
          word += u'"';
          ++pos;
        } else {
          quoted = !quoted;
        }
      } else {
        word.append(backslashes, u'\\');
        if (pos >= text.size()) break;
        if (!quoted && IsBlank(text[pos])) break;
        word += text[pos];
      }
    }
    words.push_back(std::move(word));
  }
}

}  // namespace xj::proc
