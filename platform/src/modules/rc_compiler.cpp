// The resource compiler: LANGUAGE, STRINGTABLE, VERSIONINFO, DIALOGEX, BITMAP, ICON and manifest
// (RT_MANIFEST) statements of resource scripts into the resource data that xjrc links into a
// module, or into a resource-only module file. Strings are grouped in blocks of 16 (block id =
// string id / 16 + 1), each string a WORD length and its UTF-16 characters without a null.
#include <fstream>
#include <map>
#include <tuple>

#include "internal/system_root.h"
#include "modules/rc_internal.h"
#include "platform/sim_modules.h"

namespace xj::rc {
namespace {

// Type number given to every string block built in Resources(); scripts never name it, since
// strings come only from STRINGTABLE.
constexpr WORD kStringType = 6;
constexpr WORD kVersionType = 16;
// Checked against the UTF-16 length after Strings has read the text; a longer string fails the
// statement instead of being cut, which also keeps the WORD length written by Resources within
// range.
constexpr size_t kMaxStringLength = 4097;
// Each block has exactly this many slots, and Resources uses it for both the block id (id / 16 +
// 1) and the slot (id % 16): string 35 goes to block 3, slot 3.
constexpr WORD kStringsPerBlock = 16;

using ResourceKey = std::tuple<WORD, WORD, WORD>;  // type, name, language

// The location is kept so that a second definition of the same language and id can say where the
// first one was.
struct StringEntry {
  std::u16string text;
  Location where;
};

// Formats "file:line" for the duplicate-definition messages.
std::string LocationText(const Location& where) {
  return where.file + ":" + std::to_string(where.line);
}

// The statements of the form "id TYPE ...": TYPE a keyword, or the number of a resource type (the
// platform's headers name RT_MANIFEST, which stands for 24).
struct NumberedStatement {
  const char* keyword;  // null for a type given by its number
  WORD typeNumber;
  // Runs after NumberedResource has taken the id and type tokens; it reads the rest of the
  // statement, hands the bytes to the sink, and returns false once the parser has failed.
  bool (*parse)(Parser& parser, const Token& name, ResourceSink& sink);
};

// Adapts ParseVersionInfo, which only fills bytes, to the parse signature; NumberedResource has
// already checked that the id fits 16 bits, so the cast keeps it, and the resource takes the
// current LANGUAGE.
bool VersionInfo(Parser& parser, const Token& name, ResourceSink& sink) {
  std::vector<BYTE> bytes;
  return ParseVersionInfo(parser, bytes) &&
         sink.Add(parser, name.where, kVersionType, static_cast<WORD>(name.number), sink.Language(),
                  std::move(bytes));
}

// Searched in order by StatementOfType: rows with a keyword match identifier tokens through
// SameKeyword, and the row without one matches only a numeric type token.
constexpr NumberedStatement kNumberedStatements[] = {
    {"VERSIONINFO", 0, VersionInfo},
    {"DIALOGEX", 0, ParseDialogEx},
    {"BITMAP", 0, ParseBitmap},
    {"ICON", 0, ParseIcon},
    {nullptr, kManifestType, ParseManifest},
};

// The statement of a type token; null when the compiler does not take that type.
const NumberedStatement* StatementOfType(const Token& type) {
  for (const NumberedStatement& statement : kNumberedStatements) {
    // A keyword row never matches a number token and a numeric row never matches an identifier, so
    // "1 24" and "1 ICON" reach different rows.
    const bool matches =
        statement.keyword != nullptr
            ? type.kind == TokenKind::Identifier && SameKeyword(type.text, statement.keyword)
            : type.kind == TokenKind::Number && type.number == statement.typeNumber;
    if (matches) return &statement;
  }
  return nullptr;
}

// Used only in error messages; a type without a case here, such as a single icon image, is called
// "resource".
std::string TypeName(WORD type) {
  switch (type) {
    case kVersionType:
      return "VERSIONINFO";
    case kDialogType:
      return "DIALOGEX";
    case kBitmapType:
      return "BITMAP";
    case kGroupIconType:
      return "ICON";
    case kManifestType:
      return "RT_MANIFEST";
    default:
      return "resource";
  }
}

// Gives the folder that relative names are resolved against: "a/b.rc" gives "a", "/b.rc" gives
// "/", and "b.rc" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// One compiler can run over several scripts in turn; strings_, resources_, files_ and nextIconId_
// carry over between runs, so a duplicate id is caught across files too, while language_ is reset
// by each Run.
class Compiler : public ResourceSink {
 public:
  Compiler(std::vector<std::string> includeDirs, std::string textFolder)
      : includeDirs_(std::move(includeDirs)), textFolder_(std::move(textFolder)) {}

  // Compiles the statements of one script; false with error() set.
  bool Run(Preprocessor& input);
  std::vector<ResourceData> Resources() const;
  const std::string& error() const { return error_; }
  // Files the statements read (images), for the dependencies.
  const std::vector<std::string>& files() const { return files_; }

  bool Add(Parser& parser, const Location& where, WORD type, WORD name, WORD language,
           std::vector<BYTE> bytes) override;
  WORD Language() const override { return language_; }
  // Image ids are counted from 1 across every ICON statement this compiler sees, so two icons
  // never get the same image id.
  WORD NextIconId() override { return nextIconId_++; }
  std::string FindFile(const std::string& name, const Location& where) override;

 private:
  bool Statement(Parser& parser);
  bool Language(Parser& parser, WORD& language);
  bool StringTable(Parser& parser);
  bool NumberedResource(Parser& parser);

  std::vector<std::string> includeDirs_;
  std::string textFolder_;  // where a script given as text looks for files
  WORD language_ = 0;
  WORD nextIconId_ = 1;
  // Strings are gathered one by one here and packed into blocks of 16 only when Resources is
  // called.
  std::map<std::pair<WORD, WORD>, StringEntry> strings_;  // language, id
  // Each entry keeps the location of its first definition for duplicate errors; the std::map keeps
  // keys sorted, which fixes the order of the output.
  std::map<ResourceKey, std::pair<std::vector<BYTE>, Location>> resources_;
  std::vector<std::string> files_;
  std::string error_;
};

// emplace keeps the first definition. A second one with the same type, name and language fails and
// names both places, while the same id under another type or language is accepted.
bool Compiler::Add(Parser& parser, const Location& where, WORD type, WORD name, WORD language,
                   std::vector<BYTE> bytes) {
  const auto [found, added] = resources_.emplace(ResourceKey{type, name, language},
                                                 std::make_pair(std::move(bytes), where));
  if (added) return true;
  return parser.FailAt(where, TypeName(type) + " " + std::to_string(name) +
                                  " is defined twice (first at " +
                                  LocationText(found->second.second) + ")");
}

// Tries, in order, the name as given when it is absolute, then the script's own folder
// (textFolder_ for a script given as text), then each include directory. The first file that
// exists is returned and recorded for the dependency list; an empty result means it was not found.
std::string Compiler::FindFile(const std::string& name, const Location& where) {
  std::vector<std::string> folders;
  // An empty folder entry stands for the absolute name used unchanged.
  if (!name.empty() && name[0] == '/') folders.push_back("");
  folders.push_back(IsHostFile(where.file) ? FolderOf(where.file) : textFolder_);
  folders.insert(folders.end(), includeDirs_.begin(), includeDirs_.end());
  for (const std::string& folder : folders) {
    // Skips any empty folder when the name is relative, so a relative name is never read from the
    // working directory unprefixed or turned into "/name".
    if (folder.empty() && name[0] != '/') continue;
    const std::string path = folder.empty() ? name : folder + "/" + name;
    if (IsHostFile(path)) {
      files_.push_back(path);
      return path;
    }
  }
  return "";
}

// language_ starts at 0 for each script, so a LANGUAGE statement does not carry into the next
// file. The loop stops at the End token, on a failed Peek or on the first failing statement, and
// the parser's error alone decides the result.
bool Compiler::Run(Preprocessor& input) {
  Parser parser(input);
  language_ = 0;
  for (const Token* next = nullptr; parser.Peek(next) && next->kind != TokenKind::End;) {
    if (!Statement(parser)) break;
  }
  error_ = parser.error();
  return error_.empty();
}

bool Compiler::Statement(Parser& parser) {
  // A top-level LANGUAGE sets the language of every later statement in this script.
  if (parser.TakeIf("LANGUAGE")) return Language(parser, language_);
  if (parser.TakeIf("STRINGTABLE")) return StringTable(parser);
  return NumberedResource(parser);
}

// "primary, sub" into a language id.
bool Compiler::Language(Parser& parser, WORD& language) {
  WORD primary = 0;
  WORD sub = 0;
  if (!parser.Word(primary, "language") || !parser.Expect(",") || !parser.Word(sub, "sublanguage"))
    return false;
  if (primary > 0x3FF || sub > 0x3F) return parser.Fail("language out of range", false);
  language = static_cast<WORD>(sub << 10 | primary);
  return true;
}

bool Compiler::StringTable(Parser& parser) {
  // A LANGUAGE inside the table's header applies only to this table and leaves language_
  // unchanged.
  WORD language = language_;
  // Header options before the block: CHARACTERISTICS and VERSION values are read and dropped, and
  // memory flags are skipped.
  while (!parser.IsNext("BEGIN") && !parser.IsNext("{")) {
    DWORD ignored = 0;
    const Token* next = nullptr;
    if (!parser.Peek(next)) return false;
    if (parser.TakeIf("LANGUAGE")) {
      if (!Language(parser, language)) return false;
    } else if (parser.TakeIf("CHARACTERISTICS") || parser.TakeIf("VERSION")) {
      if (!parser.Expression(ignored)) return false;
    } else if (next->kind == TokenKind::Identifier && IsMemoryFlag(next->text)) {
      Token flag;
      parser.Take(flag);
    } else {
      return parser.Fail("BEGIN expected");
    }
  }
  if (!parser.BeginBlock()) return false;
  while (!parser.IsEnd()) {
    const Token* next = nullptr;
    if (!parser.Peek(next)) return false;
    const Location where = next->where;
    WORD id = 0;
    StringEntry entry{{}, where};
    if (!parser.Word(id, "string id")) return false;
    // The comma between the id and the text is optional.
    parser.TakeIf(",");
    if (!parser.Strings(entry.text)) return false;
    if (entry.text.size() > kMaxStringLength)
      return parser.FailAt(where, "string longer than 4097 characters");
    // Keyed by language and id, so the same string id may be defined once in each language.
    const auto [found, added] = strings_.emplace(std::make_pair(language, id), entry);
    if (!added) {
      return parser.FailAt(where, "string " + std::to_string(id) + " is defined twice (first at " +
                                      LocationText(found->second.where) + ")");
    }
  }
  // Consumes the END or "}" that IsEnd saw.
  Token end;
  return parser.Take(end);
}

// "id TYPE ..." statements.
bool Compiler::NumberedResource(Parser& parser) {
  Token name;
  Token type;
  if (!parser.Take(name)) return false;
  if (name.kind != TokenKind::Number && name.kind != TokenKind::Identifier) {
    return parser.FailAt(name.where, "resource statement expected");
  }
  if (!parser.Take(type)) return false;
  if (type.kind != TokenKind::Identifier && type.kind != TokenKind::Number)
    return parser.FailAt(type.where, "resource type expected after " + name.text);
  const NumberedStatement* statement = StatementOfType(type);
  if (statement == nullptr) {
    return parser.FailAt(
        type.where, "unsupported resource type " +
                        (type.kind == TokenKind::Number ? std::to_string(type.number) : type.text));
  }
  if (name.kind != TokenKind::Number || name.number > 0xFFFF) {
    return parser.FailAt(name.where, "resource id " + name.text + " is not a 16-bit number");
  }
  return statement->parse(parser, name, *this);
}

// Merges the numbered resources with string blocks built from strings_; output is ordered by type,
// then name, then language, because it is read from a std::map.
std::vector<ResourceData> Compiler::Resources() const {
  std::map<ResourceKey, std::vector<BYTE>> all;
  for (const auto& [key, value] : resources_) all[key] = value.first;
  // Blocks of 16 strings; a string not defined is an empty slot.
  std::map<ResourceKey, std::vector<std::u16string>> blocks;
  for (const auto& [key, entry] : strings_) {
    const auto [language, id] = key;
    // The block key uses the string's own language: string 20 in language 0x0409 goes to block (6,
    // 2, 0x0409), slot 4.
    auto& slots = blocks[{kStringType, static_cast<WORD>(id / kStringsPerBlock + 1), language}];
    // Only the first resize of a block grows it; later ones leave the 16 slots as they are.
    slots.resize(kStringsPerBlock);
    slots[id % kStringsPerBlock] = entry.text;
  }
  for (const auto& [key, slots] : blocks) {
    std::vector<BYTE>& bytes = all[key];
    // An undefined slot is written as a zero length with no characters, so each block holds 16
    // entries.
    for (const std::u16string& text : slots) {
      const auto length = static_cast<WORD>(text.size());
      bytes.push_back(static_cast<BYTE>(length & 0xFF));
      bytes.push_back(static_cast<BYTE>(length >> 8));
      for (char16_t c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
      }
    }
  }
  std::vector<ResourceData> out;
  for (auto& [key, bytes] : all)
    out.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), bytes});
  return out;
}

// The dependency list is the preprocessor's sources followed by the image files FindFile found;
// container data is written only when there is no error.
xjsim::CompiledResources Finish(const Compiler& compiler, std::vector<std::string> sources) {
  xjsim::CompiledResources result;
  result.sources = std::move(sources);
  result.sources.insert(result.sources.end(), compiler.files().begin(), compiler.files().end());
  result.error = compiler.error();
  if (result.error.empty()) result.data = WriteResourceContainer(compiler.Resources());
  return result;
}

}  // namespace

// Little-endian: 0x1234 is written as 0x34 then 0x12.
void AppendWord(std::vector<BYTE>& out, WORD value) {
  out.push_back(static_cast<BYTE>(value & 0xFF));
  out.push_back(static_cast<BYTE>(value >> 8));
}

void AppendDword(std::vector<BYTE>& out, DWORD value) {
  AppendWord(out, static_cast<WORD>(value & 0xFFFF));
  AppendWord(out, static_cast<WORD>(value >> 16));
}

// Ends with a null WORD, unlike the counted strings of a string block.
void AppendText(std::vector<BYTE>& out, std::u16string_view text) {
  for (char16_t c : text) AppendWord(out, c);
  AppendWord(out, 0);
}

}  // namespace xj::rc

// All files share one compiler, so ids and icon image numbers span every script. Sources are
// collected even for a file that fails to compile; a file that cannot be read returns only the
// preprocessor's error with no sources or data.
xjsim::CompiledResources xjsim::CompileResourceFiles(const std::vector<std::string>& rcPaths,
                                                     const std::vector<std::string>& includeDirs) {
  xj::rc::Compiler compiler(includeDirs, ".");
  std::vector<std::string> sources;
  for (const std::string& path : rcPaths) {
    xj::rc::Preprocessor input(includeDirs);
    const bool read = input.PushFile(path, nullptr);
    const bool compiled = read && compiler.Run(input);
    sources.insert(sources.end(), input.sources().begin(), input.sources().end());
    if (!read) {
      CompiledResources failed;
      failed.error = input.error();
      return failed;
    }
    if (!compiled) break;
  }
  return xj::rc::Finish(compiler, std::move(sources));
}

xjsim::CompiledResources xjsim::CompileResourceText(std::string_view rcText,
                                                    const std::string& displayName,
                                                    const std::string& baseDir) {
  // Relative file names in the text resolve against baseDir, or "." when it is empty.
  xj::rc::Compiler compiler({}, baseDir.empty() ? "." : baseDir);
  xj::rc::Preprocessor input({});
  input.PushText(std::string(rcText), displayName);
  // The result is not checked here because Finish takes the error from the compiler.
  compiler.Run(input);
  return xj::rc::Finish(compiler, input.sources());
}

// Returns an empty string on success, otherwise the compile error or a write error.
std::string xjsim::WriteResourceOnlyModule(const std::string& hostPath, std::string_view rcText,
                                           const std::string& baseDir) {
  const CompiledResources compiled = CompileResourceText(rcText, "resource script", baseDir);
  if (!compiled.error.empty()) return compiled.error;
  const size_t slash = hostPath.rfind('/');
  // A path directly under the root ("/x.dll") needs no folders created.
  if (slash != std::string::npos && slash != 0) xj::MakeHostDirectories(hostPath.substr(0, slash));
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(compiled.data.data()),
            static_cast<std::streamsize>(compiled.data.size()));
  out.close();
  // close() sets the stream's failbit when flushing fails, so testing after close covers the whole
  // write.
  return out ? std::string() : "cannot write " + hostPath;
}
