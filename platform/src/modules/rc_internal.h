// Declarations shared by the parts of the resource compiler: tokens, the lexer of one file, the
// preprocessor over all files, and the statement parsers.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "modules/modules_internal.h"
#include "platform/base.h"

struct VS_FIXEDFILEINFO;

namespace xj::rc {

struct Location {
  std::string file;
  int line = 0;
};

// "file:line: message"
std::string ErrorAt(const Location& where, std::string_view message);

enum class TokenKind { End, Identifier, Number, String, Punct, Directive };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;      // identifier, punctuation, number spelling, directive line
  std::u16string value;  // decoded string literal
  DWORD number = 0;
  bool isLong = false;  // number with an L suffix
  Location where;
};

// Tokens of one file's text. Strings are decoded from UTF-8 with their escape sequences; a line
// starting with '#' comes whole as a Directive token (continuation lines joined).
class Lexer {
 public:
  Lexer(std::string text, std::string file, int firstLine = 1);

  // The next token; false with error_ set on a malformed one.
  bool Next(Token& token);
  // Skips ordinary lines up to the next directive (or the end), for skipped blocks and headers.
  bool NextDirective(Token& token);
  const std::string& error() const { return error_; }

 private:
  bool SkipSpaceAndComments();
  bool ReadDirective(Token& token);
  bool ReadString(Token& token, bool wide);
  bool ReadEscape(std::u16string& out, bool wide);
  bool ReadNumber(Token& token);
  bool Fail(std::string_view message);
  Location Here() const { return {file_, line_}; }

  std::string text_;
  std::string file_;
  size_t pos_ = 0;
  int line_ = 1;
  bool lineStart_ = true;
  std::string error_;
};

// Tokens of a resource script after #include, #define and the conditional directives, with
// defined names replaced by their values.
class Preprocessor {
 public:
  explicit Preprocessor(std::vector<std::string> includeDirs);
  ~Preprocessor();

  bool PushFile(const std::string& hostPath, const Location* includedFrom);
  void PushText(std::string text, std::string name);

  // The next token; End at the end of all input; false with error() set.
  bool Next(Token& token);
  const std::string& error() const { return error_; }
  const std::vector<std::string>& sources() const { return sources_; }

 private:
  struct Source;
  bool NextRaw(Token& token);
  bool Directive(const Token& line);
  bool Include(std::string_view spec, const Location& where);
  bool Define(std::string_view body, const Location& where);
  bool Conditional(std::string_view name, std::string_view body, const Location& where);
  bool Pragma(std::string_view body, const Location& where);
  bool Expand(const Token& token, int depth, std::vector<Token>& out);
  bool Fail(const Location& where, std::string_view message);
  bool Active() const;

  std::vector<std::string> includeDirs_;
  std::vector<std::unique_ptr<Source>> sources_stack_;
  std::map<std::string, std::vector<Token>> macros_;
  std::set<std::string> onceFiles_;
  std::deque<Token> pending_;
  std::vector<std::string> sources_;
  std::string error_;
};

// The statements of a resource script. Statement parsers read from the preprocessor through it.
class Parser {
 public:
  explicit Parser(Preprocessor& input) : input_(input) {}

  bool Peek(const Token*& token);
  bool Take(Token& token);
  // True (and consumes it) when the next token is that identifier (regardless of case) or
  // punctuation.
  bool TakeIf(std::string_view text);
  bool IsNext(std::string_view text);
  bool Expect(std::string_view text);
  bool BeginBlock() { return TakeIf("BEGIN") || TakeIf("{") || Fail("BEGIN expected"); }
  bool IsEnd() { return IsNext("END") || IsNext("}"); }

  // A constant expression of numbers, + - * / | & ~ and parentheses. isLong tells whether a
  // number in it had the L suffix.
  bool Expression(DWORD& value, bool* isLong = nullptr);
  // An operand of '|': an expression of & + - * / and what binds closer.
  bool Operand(DWORD& value);
  // A style: terms joined by '|', each to be set, or to be cleared when it follows NOT.
  bool Style(DWORD& set, DWORD& cleared);
  bool Short(SHORT& value, std::string_view what);
  bool Word(WORD& value, std::string_view what);
  // One or more adjacent string literals, joined.
  bool Strings(std::u16string& text);

  // Fails at the next token's place, naming that token when showFound.
  bool Fail(std::string_view message, bool showFound = true);
  bool FailAt(const Location& where, std::string_view message);
  const std::string& error() const { return error_; }

 private:
  bool Fill();
  bool Binary(int level, DWORD& value, bool& isLong);
  bool Unary(DWORD& value, bool& isLong);

  Preprocessor& input_;
  Token next_;
  bool filled_ = false;
  Location lastWhere_;
  std::string error_;
};

// Keywords compare regardless of case.
bool SameKeyword(std::string_view a, std::string_view b);

// Memory flags that older scripts put after a resource type; they mean nothing here.
bool IsMemoryFlag(std::string_view word);

// Parses a VERSIONINFO statement after its keyword into the VS_VERSIONINFO bytes.
bool ParseVersionInfo(Parser& parser, std::vector<BYTE>& bytes);

// The VS_VERSIONINFO bytes of a version resource that holds only its fixed part.
std::vector<BYTE> FixedVersionInfo(const VS_FIXEDFILEINFO& info);

// Where the statements that make resources put them.
class ResourceSink {
 public:
  virtual ~ResourceSink() = default;
  // Adds a resource; false with the parser's error when that type, name and language exist.
  virtual bool Add(Parser& parser, const Location& where, WORD type, WORD name, WORD language,
                   std::vector<BYTE> bytes) = 0;
  // The language of the statements outside a resource (LANGUAGE).
  virtual WORD Language() const = 0;
  // The id of the next RT_ICON image: 1, 2, ... in statement order.
  virtual WORD NextIconId() = 0;
  // The host path of a file a statement names: beside the script, then in the include folders
  // (recorded as a dependency); "" when it is in neither.
  virtual std::string FindFile(const std::string& name, const Location& where) = 0;
};

// Resource types of the platform.
inline constexpr WORD kBitmapType = 2;
inline constexpr WORD kIconType = 3;
inline constexpr WORD kDialogType = 5;
inline constexpr WORD kGroupIconType = 14;
inline constexpr WORD kManifestType = 24;

// Little-endian writers of the resources' binary forms.
void AppendWord(std::vector<BYTE>& out, WORD value);
void AppendDword(std::vector<BYTE>& out, DWORD value);
// The text's UTF-16 units and a null.
void AppendText(std::vector<BYTE>& out, std::u16string_view text);

// The file a statement names ("file.bmp", found through the sink): its name with forward slashes
// and its bytes, or the parser's error.
bool ReadNamedFile(Parser& parser, ResourceSink& sink, std::string& name, std::vector<BYTE>& bytes);

// Statements after "id TYPE": the dialog template (DLGTEMPLATEEX), a bitmap (the .bmp file
// without its file header), an icon (its images as RT_ICON and their directory as RT_GROUP_ICON),
// a manifest (the file's bytes as they are).
bool ParseDialogEx(Parser& parser, const Token& name, ResourceSink& sink);
bool ParseBitmap(Parser& parser, const Token& name, ResourceSink& sink);
bool ParseIcon(Parser& parser, const Token& name, ResourceSink& sink);
bool ParseManifest(Parser& parser, const Token& name, ResourceSink& sink);

}  // namespace xj::rc
