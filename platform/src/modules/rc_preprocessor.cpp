// The preprocessor of resource scripts: #include (in an included .h or .c file only the
// directives count, as the platform's resource compiler reads them), #define of names without
// parameters, #undef, #ifdef/#ifndef/#else/#endif, #pragma once and code_page(65001), #error.
// Names of the platform's resource headers are built in, so including those headers is allowed
// and reads nothing.
#include <cctype>
#include <fstream>
#include <sstream>

#include "modules/rc_internal.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/modules.h"

namespace xj::rc {
namespace {

// Limits on nested sources open at once and on macros whose values name macros.
constexpr int kMaxIncludeDepth = 32;
constexpr int kMaxExpansionDepth = 32;

// A name the preprocessor defines before any script is read, as one number token.
struct BuiltIn {
  const char* name;
  DWORD value;
};
// Each entry becomes a one-token macro in the constructor, so a script can use these names, test
// them with #ifdef and #undef or redefine them.
constexpr BuiltIn kBuiltIns[] = {
    {"RC_INVOKED", 1},
    {"VS_VERSION_INFO", VS_VERSION_INFO},
    {"VS_FFI_SIGNATURE", VS_FFI_SIGNATURE},
    {"VS_FFI_STRUCVERSION", VS_FFI_STRUCVERSION},
    {"VS_FFI_FILEFLAGSMASK", VS_FFI_FILEFLAGSMASK},
    {"VS_FF_DEBUG", VS_FF_DEBUG},
    {"VS_FF_PRERELEASE", VS_FF_PRERELEASE},
    {"VS_FF_PATCHED", VS_FF_PATCHED},
    {"VS_FF_PRIVATEBUILD", VS_FF_PRIVATEBUILD},
    {"VS_FF_INFOINFERRED", VS_FF_INFOINFERRED},
    {"VS_FF_SPECIALBUILD", VS_FF_SPECIALBUILD},
    {"VOS_UNKNOWN", VOS_UNKNOWN},
    {"VOS_DOS", VOS_DOS},
    {"VOS_NT", VOS_NT},
    {"VOS__WINDOWS32", VOS__WINDOWS32},
    {"VOS_DOS_WINDOWS32", VOS_DOS_WINDOWS32},
    {"VOS_NT_WINDOWS32", VOS_NT_WINDOWS32},
    {"VFT_UNKNOWN", VFT_UNKNOWN},
    {"VFT_APP", VFT_APP},
    {"VFT_DLL", VFT_DLL},
    {"VFT_DRV", VFT_DRV},
    {"VFT_FONT", VFT_FONT},
    {"VFT_STATIC_LIB", VFT_STATIC_LIB},
    {"VFT2_UNKNOWN", VFT2_UNKNOWN},
    {"VFT2_DRV_PRINTER", VFT2_DRV_PRINTER},
    // The manifest's type and ids: a program's manifest, which its start reads, and a DLL's.
    {"RT_MANIFEST", kManifestType},
    {"CREATEPROCESS_MANIFEST_RESOURCE_ID", 1},
    {"ISOLATIONAWARE_MANIFEST_RESOURCE_ID", 2},
    {"LANG_NEUTRAL", 0x00},
    {"LANG_GERMAN", 0x07},
    {"LANG_ENGLISH", 0x09},
    {"LANG_SPANISH", 0x0a},
    {"LANG_FRENCH", 0x0c},
    {"LANG_ITALIAN", 0x10},
    {"SUBLANG_NEUTRAL", 0x00},
    {"SUBLANG_DEFAULT", 0x01},
    {"SUBLANG_SYS_DEFAULT", 0x02},
    {"SUBLANG_GERMAN", 0x01},
    {"SUBLANG_ENGLISH_US", 0x01},
    {"SUBLANG_ENGLISH_UK", 0x02},
    {"SUBLANG_SPANISH", 0x01},
    {"SUBLANG_SPANISH_MODERN", 0x03},
    {"SUBLANG_FRENCH", 0x01},
    {"SUBLANG_ITALIAN", 0x01},
// Window, dialog and control styles and the standard command ids.
#define XJ_BUILT_IN(name) \
  { #name, static_cast < DWORD>(name) }
    XJ_BUILT_IN(WS_OVERLAPPED),
    XJ_BUILT_IN(WS_POPUP),
    XJ_BUILT_IN(WS_CHILD),
    XJ_BUILT_IN(WS_MINIMIZE),
    XJ_BUILT_IN(WS_VISIBLE),
    XJ_BUILT_IN(WS_DISABLED),
    XJ_BUILT_IN(WS_CLIPSIBLINGS),
    XJ_BUILT_IN(WS_CLIPCHILDREN),
    XJ_BUILT_IN(WS_MAXIMIZE),
    XJ_BUILT_IN(WS_BORDER),
    XJ_BUILT_IN(WS_DLGFRAME),
    XJ_BUILT_IN(WS_CAPTION),
    XJ_BUILT_IN(WS_VSCROLL),
    XJ_BUILT_IN(WS_HSCROLL),
    XJ_BUILT_IN(WS_SYSMENU),
    XJ_BUILT_IN(WS_THICKFRAME),
    XJ_BUILT_IN(WS_GROUP),
    XJ_BUILT_IN(WS_TABSTOP),
    XJ_BUILT_IN(WS_MINIMIZEBOX),
    XJ_BUILT_IN(WS_MAXIMIZEBOX),
    XJ_BUILT_IN(WS_OVERLAPPEDWINDOW),
    XJ_BUILT_IN(WS_POPUPWINDOW),
    XJ_BUILT_IN(WS_EX_DLGMODALFRAME),
    XJ_BUILT_IN(WS_EX_NOPARENTNOTIFY),
    XJ_BUILT_IN(WS_EX_TOPMOST),
    XJ_BUILT_IN(WS_EX_TRANSPARENT),
    XJ_BUILT_IN(WS_EX_TOOLWINDOW),
    XJ_BUILT_IN(WS_EX_WINDOWEDGE),
    XJ_BUILT_IN(WS_EX_CLIENTEDGE),
    XJ_BUILT_IN(WS_EX_CONTEXTHELP),
    XJ_BUILT_IN(WS_EX_RIGHT),
    XJ_BUILT_IN(WS_EX_CONTROLPARENT),
    XJ_BUILT_IN(WS_EX_STATICEDGE),
    XJ_BUILT_IN(WS_EX_APPWINDOW),
    XJ_BUILT_IN(DS_ABSALIGN),
    XJ_BUILT_IN(DS_SYSMODAL),
    XJ_BUILT_IN(DS_3DLOOK),
    XJ_BUILT_IN(DS_FIXEDSYS),
    XJ_BUILT_IN(DS_NOFAILCREATE),
    XJ_BUILT_IN(DS_LOCALEDIT),
    XJ_BUILT_IN(DS_SETFONT),
    XJ_BUILT_IN(DS_MODALFRAME),
    XJ_BUILT_IN(DS_NOIDLEMSG),
    XJ_BUILT_IN(DS_SETFOREGROUND),
    XJ_BUILT_IN(DS_CONTROL),
    XJ_BUILT_IN(DS_CENTER),
    XJ_BUILT_IN(DS_CENTERMOUSE),
    XJ_BUILT_IN(DS_CONTEXTHELP),
    XJ_BUILT_IN(DS_SHELLFONT),
    XJ_BUILT_IN(BS_PUSHBUTTON),
    XJ_BUILT_IN(BS_DEFPUSHBUTTON),
    XJ_BUILT_IN(BS_CHECKBOX),
    XJ_BUILT_IN(BS_AUTOCHECKBOX),
    XJ_BUILT_IN(BS_RADIOBUTTON),
    XJ_BUILT_IN(BS_3STATE),
    XJ_BUILT_IN(BS_AUTO3STATE),
    XJ_BUILT_IN(BS_GROUPBOX),
    XJ_BUILT_IN(BS_AUTORADIOBUTTON),
    XJ_BUILT_IN(BS_OWNERDRAW),
    XJ_BUILT_IN(BS_LEFTTEXT),
    XJ_BUILT_IN(BS_ICON),
    XJ_BUILT_IN(BS_BITMAP),
    XJ_BUILT_IN(BS_LEFT),
    XJ_BUILT_IN(BS_RIGHT),
    XJ_BUILT_IN(BS_CENTER),
    XJ_BUILT_IN(BS_TOP),
    XJ_BUILT_IN(BS_BOTTOM),
    XJ_BUILT_IN(BS_VCENTER),
    XJ_BUILT_IN(BS_PUSHLIKE),
    XJ_BUILT_IN(BS_MULTILINE),
    XJ_BUILT_IN(BS_NOTIFY),
    XJ_BUILT_IN(BS_FLAT),
    XJ_BUILT_IN(ES_LEFT),
    XJ_BUILT_IN(ES_CENTER),
    XJ_BUILT_IN(ES_RIGHT),
    XJ_BUILT_IN(ES_MULTILINE),
    XJ_BUILT_IN(ES_UPPERCASE),
    XJ_BUILT_IN(ES_LOWERCASE),
    XJ_BUILT_IN(ES_PASSWORD),
    XJ_BUILT_IN(ES_AUTOVSCROLL),
    XJ_BUILT_IN(ES_AUTOHSCROLL),
    XJ_BUILT_IN(ES_NOHIDESEL),
    XJ_BUILT_IN(ES_OEMCONVERT),
    XJ_BUILT_IN(ES_READONLY),
    XJ_BUILT_IN(ES_WANTRETURN),
    XJ_BUILT_IN(ES_NUMBER),
    XJ_BUILT_IN(SS_LEFT),
    XJ_BUILT_IN(SS_CENTER),
    XJ_BUILT_IN(SS_RIGHT),
    XJ_BUILT_IN(SS_ICON),
    XJ_BUILT_IN(SS_BLACKRECT),
    XJ_BUILT_IN(SS_GRAYRECT),
    XJ_BUILT_IN(SS_WHITERECT),
    XJ_BUILT_IN(SS_BLACKFRAME),
    XJ_BUILT_IN(SS_GRAYFRAME),
    XJ_BUILT_IN(SS_WHITEFRAME),
    XJ_BUILT_IN(SS_SIMPLE),
    XJ_BUILT_IN(SS_LEFTNOWORDWRAP),
    XJ_BUILT_IN(SS_OWNERDRAW),
    XJ_BUILT_IN(SS_BITMAP),
    XJ_BUILT_IN(SS_ETCHEDHORZ),
    XJ_BUILT_IN(SS_ETCHEDVERT),
    XJ_BUILT_IN(SS_ETCHEDFRAME),
    XJ_BUILT_IN(SS_NOPREFIX),
    XJ_BUILT_IN(SS_NOTIFY),
    XJ_BUILT_IN(SS_CENTERIMAGE),
    XJ_BUILT_IN(SS_RIGHTJUST),
    XJ_BUILT_IN(SS_REALSIZEIMAGE),
    XJ_BUILT_IN(SS_SUNKEN),
    XJ_BUILT_IN(CBS_SIMPLE),
    XJ_BUILT_IN(CBS_DROPDOWN),
    XJ_BUILT_IN(CBS_DROPDOWNLIST),
    XJ_BUILT_IN(CBS_OWNERDRAWFIXED),
    XJ_BUILT_IN(CBS_OWNERDRAWVARIABLE),
    XJ_BUILT_IN(CBS_AUTOHSCROLL),
    XJ_BUILT_IN(CBS_OEMCONVERT),
    XJ_BUILT_IN(CBS_SORT),
    XJ_BUILT_IN(CBS_HASSTRINGS),
    XJ_BUILT_IN(CBS_NOINTEGRALHEIGHT),
    XJ_BUILT_IN(CBS_DISABLENOSCROLL),
    XJ_BUILT_IN(CBS_UPPERCASE),
    XJ_BUILT_IN(CBS_LOWERCASE),
    XJ_BUILT_IN(LBS_NOTIFY),
    XJ_BUILT_IN(LBS_SORT),
    XJ_BUILT_IN(LBS_NOREDRAW),
    XJ_BUILT_IN(LBS_MULTIPLESEL),
    XJ_BUILT_IN(LBS_OWNERDRAWFIXED),
    XJ_BUILT_IN(LBS_OWNERDRAWVARIABLE),
    XJ_BUILT_IN(LBS_HASSTRINGS),
    XJ_BUILT_IN(LBS_USETABSTOPS),
    XJ_BUILT_IN(LBS_NOINTEGRALHEIGHT),
    XJ_BUILT_IN(LBS_MULTICOLUMN),
    XJ_BUILT_IN(LBS_WANTKEYBOARDINPUT),
    XJ_BUILT_IN(LBS_EXTENDEDSEL),
    XJ_BUILT_IN(LBS_DISABLENOSCROLL),
    XJ_BUILT_IN(LBS_NODATA),
    XJ_BUILT_IN(LBS_NOSEL),
    XJ_BUILT_IN(LBS_STANDARD),
    XJ_BUILT_IN(PBS_SMOOTH),
    XJ_BUILT_IN(PBS_VERTICAL),
    XJ_BUILT_IN(IDOK),
    XJ_BUILT_IN(IDCANCEL),
    XJ_BUILT_IN(IDABORT),
    XJ_BUILT_IN(IDRETRY),
    XJ_BUILT_IN(IDIGNORE),
    XJ_BUILT_IN(IDYES),
    XJ_BUILT_IN(IDNO),
    XJ_BUILT_IN(IDHELP),
    XJ_BUILT_IN(IDC_STATIC),
    // The stand-in's own: a program's text for --help.
    XJ_BUILT_IN(XJ_IDS_PROGRAM_USAGE),
#undef XJ_BUILT_IN
};

// Names that stand for a text.
struct BuiltInText {
  const char* name;
  const char16_t* text;
};
// Each becomes one string token holding the text, as a string literal in the script would.
constexpr BuiltInText kBuiltInTexts[] = {{"PROGRESS_CLASS", PROGRESS_CLASSW}};

// Headers of the platform whose resource-script names are built in.
constexpr std::string_view kPlatformHeaders[] = {"windows.h", "winres.h", "winresrc.h", "winver.h",
                                                 "verrsrc.h", "afxres.h", "winuser.h",  "winnt.h"};

// Strips spaces, tabs and carriage returns at both ends; all-blank text gives an empty view.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// Splits "name rest" at the end of the leading identifier.
std::string_view LeadingWord(std::string_view text, std::string_view& rest) {
  // The word is letters, digits and underscores; when text starts with none of them the word is
  // empty and rest is all of text.
  size_t end = 0;
  while (end < text.size() &&
         (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
    ++end;
  rest = text.substr(end);
  return text.substr(0, end);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The folder of a slash-separated path: "a/b/c.rc" gives "a/b", "/c.rc" gives "/", and a bare
// "c.rc" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

// The test ignores case, so "Resource.H" counts as a header.
bool IsHeaderFile(const std::string& path) {
  const std::string lower = Lower(path);
  return lower.ends_with(".h") || lower.ends_with(".c");
}

}  // namespace

// One file or text being read, with its own lexer and its own stack of open conditionals.
struct Preprocessor::Source {
  Source(std::string text, std::string path, bool headerFile)
      : lexer(std::move(text), path), path(std::move(path)), directivesOnly(headerFile) {}

  // One open #ifdef or #ifndef, or a skipped #if, and where it opened, for the message when it
  // never closes.
  struct Branch {
    // The current part of this conditional is read.
    bool active;
    // No later #else may turn it on, because one part was already chosen or the enclosing block is
    // skipped.
    bool taken;
    bool elseSeen;
    Location where;
  };
  Lexer lexer;
  std::string path;
  // True for an included .h or .c file: its C declarations are passed over and only its directives
  // count.
  bool directivesOnly;
  std::vector<Branch> branches;
};

// Built-ins are entered first, so a script's #define of the same name replaces them.
Preprocessor::Preprocessor(std::vector<std::string> includeDirs)
    : includeDirs_(std::move(includeDirs)) {
  for (const BuiltIn& builtIn : kBuiltIns) {
    Token value;
    value.kind = TokenKind::Number;
    value.number = builtIn.value;
    // The decimal spelling is what messages show when the token is named.
    value.text = std::to_string(builtIn.value);
    macros_[builtIn.name] = {value};
  }
  for (const BuiltInText& builtIn : kBuiltInTexts) {
    Token value;
    value.kind = TokenKind::String;
    value.value = builtIn.text;
    macros_[builtIn.name] = {value};
  }
}

Preprocessor::~Preprocessor() = default;

bool Preprocessor::Fail(const Location& where, std::string_view message) {
  if (error_.empty()) error_ = ErrorAt(where, message);
  return false;
}

// Reads the whole file in binary; the header rule applies only to included files, so a .h given
// directly is read in full.
bool Preprocessor::PushFile(const std::string& hostPath, const Location* includedFrom) {
  std::ifstream in(hostPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in)
    return Fail(includedFrom != nullptr ? *includedFrom : Location{hostPath, 0},
                "cannot read " + hostPath);
  // Every file read is recorded in sources_, which sources() returns; texts pushed by PushText are
  // not.
  sources_.push_back(hostPath);
  sources_stack_.push_back(std::make_unique<Source>(
      text.str(), hostPath, includedFrom != nullptr && IsHeaderFile(hostPath)));
  return true;
}

void Preprocessor::PushText(std::string text, std::string name) {
  sources_stack_.push_back(std::make_unique<Source>(std::move(text), std::move(name), false));
}

bool Preprocessor::Active() const {
  // Only the conditionals of the current source count, and each source starts with none; any
  // inactive level makes everything inside it inactive.
  for (const Source::Branch& branch : sources_stack_.back()->branches) {
    if (!branch.active) return false;
  }
  return true;
}

bool Preprocessor::NextRaw(Token& token) {
  while (!sources_stack_.empty()) {
    Source& source = *sources_stack_.back();
    // In a skipped block, or in a header file, plain lines are passed over and only directives
    // come back.
    const bool ok = source.directivesOnly || !Active() ? source.lexer.NextDirective(token)
                                                       : source.lexer.Next(token);
    if (!ok) {
      if (error_.empty()) error_ = source.lexer.error();
      return false;
    }
    if (token.kind == TokenKind::Directive) {
      // Directives are acted on here and never reach the caller.
      if (!Directive(token)) return false;
      continue;
    }
    if (token.kind != TokenKind::End) return true;
    // An #ifdef left open at the end of its own file is an error, even if the including file would
    // close it.
    if (!source.branches.empty())
      return Fail(source.branches.back().where, "#ifdef or #ifndef without #endif");
    // A finished source is popped and reading goes on in the one that included it; with none left,
    // an End token with no file comes back.
    sources_stack_.pop_back();
  }
  token = Token();
  return true;
}

bool Preprocessor::Next(Token& token) {
  while (pending_.empty()) {
    Token raw;
    if (!NextRaw(raw)) return false;
    // Other tokens and unknown names go straight through; a defined name is replaced by its whole
    // expansion, queued in pending_.
    if (raw.kind != TokenKind::Identifier || macros_.count(raw.text) == 0) {
      token = std::move(raw);
      return true;
    }
    std::vector<Token> expanded;
    if (!Expand(raw, 0, expanded)) return false;
    // An empty expansion queues nothing, and the loop reads the next raw token.
    pending_.insert(pending_.end(), expanded.begin(), expanded.end());
  }
  token = std::move(pending_.front());
  pending_.pop_front();
  return true;
}

bool Preprocessor::Expand(const Token& token, int depth, std::vector<Token>& out) {
  // Stops a name whose value leads back to itself, as with "#define A B" and "#define B A", once
  // nesting passes 32 levels.
  if (depth > kMaxExpansionDepth) return Fail(token.where, token.text + " is defined by itself");
  for (Token part : macros_.at(token.text)) {
    // Every token of the expansion takes the location of the use, so errors point at the line that
    // named the macro.
    part.where = token.where;
    if (part.kind == TokenKind::Identifier && macros_.count(part.text) != 0) {
      if (!Expand(part, depth + 1, out)) return false;
    } else {
      out.push_back(std::move(part));
    }
  }
  return true;
}

bool Preprocessor::Directive(const Token& line) {
  std::string_view body;
  const std::string_view name = LeadingWord(Trim(line.text), body);
  body = Trim(body);
  // Conditionals are handled even in skipped blocks so their nesting still matches; every other
  // directive is ignored there.
  if (name == "ifdef" || name == "ifndef" || name == "if" || name == "else" || name == "endif" ||
      name == "elif") {
    return Conditional(name, body, line.where);
  }
  if (!Active()) return true;
  // A '#' alone on its line does nothing.
  if (name.empty() && body.empty()) return true;
  if (name == "include") return Include(body, line.where);
  if (name == "define") return Define(body, line.where);
  if (name == "undef") {
    std::string_view rest;
    // Removing a name never defined does nothing; built-in names can be removed too.
    macros_.erase(std::string(LeadingWord(body, rest)));
    return true;
  }
  if (name == "pragma") return Pragma(body, line.where);
  if (name == "error") return Fail(line.where, "#error " + std::string(body));
  return Fail(line.where, "unsupported directive #" + std::string(Trim(line.text)));
}

bool Preprocessor::Conditional(std::string_view name, std::string_view body,
                               const Location& where) {
  std::vector<Source::Branch>& branches = sources_stack_.back()->branches;
  const bool active = Active();
  if (name == "ifdef" || name == "ifndef") {
    std::string_view rest;
    const bool defined = macros_.count(std::string(LeadingWord(body, rest))) != 0;
    // With X defined, "#ifdef X" in a read block pushes active and taken; in a skipped block it
    // pushes inactive but taken, so its #else stays skipped as well.
    const bool taken = active && (name == "ifdef") == defined;
    branches.push_back({taken, taken || !active, false, where});
    return true;
  }
  if (name == "if" || name == "elif") {
    // #if is accepted only inside a skipped block, where it pushes a branch that never turns on so
    // its #else and #endif pair up; #elif there is ignored.
    if (!active) {
      if (name == "if") branches.push_back({false, true, false, where});
      return true;
    }
    return Fail(where, "#" + std::string(name) + " is not supported; use #ifdef or #ifndef");
  }
  // An #else or #endif must match an open conditional of the same source.
  if (branches.empty()) return Fail(where, "#" + std::string(name) + " without #ifdef or #ifndef");
  if (name == "endif") {
    branches.pop_back();
    return true;
  }
  Source::Branch& branch = branches.back();
  if (branch.elseSeen) return Fail(where, "second #else of one #ifdef");
  branch.elseSeen = true;
  // #else turns on exactly when no earlier part was chosen, and then marks the conditional taken.
  branch.active = !branch.taken;
  branch.taken = true;
  return true;
}

bool Preprocessor::Include(std::string_view spec, const Location& where) {
  // Depth counts every source on the stack, the top script included.
  if (sources_stack_.size() >= kMaxIncludeDepth) return Fail(where, "includes nest too deeply");
  const bool quoted =
      spec.size() >= 2 && spec.front() == '"' && spec.find('"', 1) != std::string_view::npos;
  const bool angled =
      spec.size() >= 2 && spec.front() == '<' && spec.find('>') != std::string_view::npos;
  if (!quoted && !angled) return Fail(where, "#include needs \"file\" or <file>");
  // A quoted name ends at the next quote, an angled one at the first '>'; backslashes become
  // forward slashes, so "res\app.h" is looked up as res/app.h.
  std::string name(spec.substr(1, spec.find(quoted ? '"' : '>', 1) - 1));
  for (char& c : name) c = c == '\\' ? '/' : c;
  std::vector<std::string> folders;
  // A quoted name is looked for first beside the file that includes it, then in the include
  // folders in order; an angled one only in the include folders.
  if (quoted) folders.push_back(FolderOf(sources_stack_.back()->path));
  folders.insert(folders.end(), includeDirs_.begin(), includeDirs_.end());
  for (const std::string& folder : folders) {
    // A name starting with '/' is used as it stands, whatever the folder.
    const std::string path = !name.empty() && name[0] == '/' ? name : folder + "/" + name;
    if (!IsHostFile(path)) continue;
    if (onceFiles_.count(CanonicalHostPath(path)) != 0) return true;
    return PushFile(path, &where);
  }
  // When a name is found nowhere, a platform header is still accepted by its last path part in
  // lower case, so "<Windows.h>" reads nothing.
  const std::string lower = Lower(name.substr(name.rfind('/') + 1));
  for (std::string_view header : kPlatformHeaders) {
    if (lower == header) return true;
  }
  return Fail(where, "cannot find include file " + name);
}

bool Preprocessor::Define(std::string_view body, const Location& where) {
  std::string_view rest;
  const std::string name(LeadingWord(body, rest));
  // Also catches a #define with nothing after it, and a name that starts with a digit.
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])))
    return Fail(where, "#define without a name");
  // Only a '(' directly after the name means parameters; "#define X (1)" defines X as the tokens (
  // 1 ).
  if (!rest.empty() && rest[0] == '(')
    return Fail(where, "#define of " + name + " with parameters is not supported");
  // The value is lexed on its own with the directive's file and line, so its tokens and errors
  // point there.
  Lexer lexer(std::string(rest), where.file, where.line);
  std::vector<Token> value;
  for (Token token; lexer.Next(token) && token.kind != TokenKind::End;) {
    // A '#' opening the value would come as a directive token, which a value may not hold.
    if (token.kind == TokenKind::Directive) return Fail(where, "'#' in the value of " + name);
    value.push_back(std::move(token));
  }
  if (!lexer.error().empty()) {
    if (error_.empty()) error_ = lexer.error();
    return false;
  }
  // An empty value still defines the name for #ifdef and expands to nothing; a second #define
  // replaces the first.
  macros_[name] = std::move(value);
  return true;
}

bool Preprocessor::Pragma(std::string_view body, const Location& where) {
  std::string_view rest;
  const std::string_view name = LeadingWord(body, rest);
  if (name == "once") {
    // The canonical path is recorded, and a later #include that resolves to the same canonical
    // path is skipped.
    onceFiles_.insert(CanonicalHostPath(sources_stack_.back()->path));
    return true;
  }
  if (name == "code_page") {
    std::string argument;
    // Spaces, tabs and parentheses are dropped, so "code_page(65001)" and "code_page 65001" both
    // give "65001".
    for (char c : rest) {
      if (c != ' ' && c != '\t' && c != '(' && c != ')') argument += c;
    }
    if (argument == "65001") return true;
    return Fail(where,
                "code page " + argument + " is not supported; resource scripts are UTF-8 (65001)");
  }
  return Fail(where, "unsupported #pragma " + std::string(name));
}

}  // namespace xj::rc
