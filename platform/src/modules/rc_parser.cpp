// Token access and constant expressions for the statement parsers of the resource compiler.
// Keywords are matched regardless of case, as the platform's resource compiler does.
#include <cctype>
#include <iterator>

#include "modules/rc_internal.h"

namespace xj::rc {
namespace {

// The words that error messages use for the token found where another was expected.
std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End:
      return "the end of the file";
    case TokenKind::String:
      return "a string";
    case TokenKind::Directive:
      return "#" + token.text;
    case TokenKind::Identifier:
    case TokenKind::Number:
    case TokenKind::Punct:
      return "'" + token.text + "'";
  }
  return "?";
}

}  // namespace

bool SameKeyword(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

bool IsMemoryFlag(std::string_view word) {
  for (std::string_view flag : {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE",
                                "IMPURE", "SHARED", "NONSHARED"}) {
    if (SameKeyword(word, flag)) return true;
  }
  return false;
}

// Reads one token ahead into next_; once an error is set nothing more is read, so every later call
// fails with the first message.
bool Parser::Fill() {
  if (filled_) return true;
  if (!error_.empty()) return false;
  if (!input_.Next(next_)) {
    error_ = input_.error();
    return false;
  }
  // The preprocessor's final End carries no file, so it takes the place of the last real token and
  // an error at the end still names a line.
  if (next_.kind == TokenKind::End && next_.where.file.empty()) next_.where = lastWhere_;
  lastWhere_ = next_.where;
  filled_ = true;
  return true;
}

bool Parser::Peek(const Token*& token) {
  if (!Fill()) return false;
  token = &next_;
  return true;
}

bool Parser::Take(Token& token) {
  if (!Fill()) return false;
  token = std::move(next_);
  filled_ = false;
  return true;
}

bool Parser::IsNext(std::string_view text) {
  if (!Fill()) return false;
  return (next_.kind == TokenKind::Identifier && SameKeyword(next_.text, text)) ||
         (next_.kind == TokenKind::Punct && next_.text == text);
}

bool Parser::TakeIf(std::string_view text) {
  if (!IsNext(text)) return false;
  filled_ = false;
  return true;
}

bool Parser::Expect(std::string_view text) {
  return TakeIf(text) || Fail(std::string(text) + " expected");
}

// Fill is needed to know where and what the next token is; when reading it fails, the input's
// error is kept instead.
bool Parser::Fail(std::string_view message, bool showFound) {
  if (!error_.empty() || !Fill()) return false;
  error_ = ErrorAt(next_.where, showFound ? std::string(message) + ", found " + Describe(next_)
                                          : std::string(message));
  return false;
}

bool Parser::FailAt(const Location& where, std::string_view message) {
  if (error_.empty()) error_ = ErrorAt(where, message);
  return false;
}

bool Parser::Expression(DWORD& value, bool* isLong) {
  bool anyLong = false;
  if (!Binary(0, value, anyLong)) return false;
  if (isLong != nullptr) *isLong = anyLong;
  return true;
}

// Binary operators by precedence, lowest first; each level's operands are of the next level.
bool Parser::Binary(int level, DWORD& value, bool& isLong) {
  // Each later entry binds closer: "1 | 2 & 3" reads as 1 | (2 & 3), "2 + 3 * 4" as 14; all are
  // left-associative, so "8 - 2 - 1" is 5.
  static constexpr std::string_view kLevels[] = {"|", "&", "+-", "*/"};
  if (level == static_cast<int>(std::size(kLevels))) return Unary(value, isLong);
  if (!Binary(level + 1, value, isLong)) return false;
  while (true) {
    char op = 0;
    for (char candidate : kLevels[level]) {
      // At most one operator is taken per round, the first of the level's characters that is next.
      if (op == 0 && TakeIf(std::string_view(&candidate, 1))) op = candidate;
    }
    // TakeIf also returns false on a read error, so error_ decides between a finished expression
    // and a failed one.
    if (op == 0) return error_.empty();
    DWORD right = 0;
    if (!Binary(level + 1, right, isLong)) return false;
    switch (op) {
      case '|':
        value |= right;
        break;
      case '&':
        value &= right;
        break;
      case '+':
        // Arithmetic wraps in 32 bits: "0 - 1" is 0xFFFFFFFF.
        value += right;
        break;
      case '-':
        value -= right;
        break;
      case '*':
        value *= right;
        break;
      default:
        if (right == 0) return Fail("division by zero", false);
        value /= right;
    }
  }
}

bool Parser::Unary(DWORD& value, bool& isLong) {
  if (TakeIf("-")) {
    if (!Unary(value, isLong)) return false;
    // Negation wraps too: "-1" is 0xFFFFFFFF, which Short reads back as -1.
    value = 0u - value;
    return true;
  }
  if (TakeIf("~")) {
    if (!Unary(value, isLong)) return false;
    value = ~value;
    return true;
  }
  if (TakeIf("+")) return Unary(value, isLong);
  if (TakeIf("(")) return Binary(0, value, isLong) && Expect(")");
  const Token* next = nullptr;
  if (!Peek(next)) return false;
  // An identifier that gets here was not replaced by the preprocessor, so it names no #define or
  // built-in.
  if (next->kind == TokenKind::Identifier) return Fail(next->text + " is not defined", false);
  if (next->kind != TokenKind::Number) return Fail("number expected");
  value = next->number;
  // The long flag gathers across the whole expression, so "1 + 2L" counts as long.
  isLong = isLong || next->isLong;
  filled_ = false;
  return true;
}

// Starting at the '&' level leaves '|' to the caller, as Style needs to separate its terms.
bool Parser::Operand(DWORD& value) {
  bool isLong = false;
  return Binary(1, value, isLong);
}

bool Parser::Style(DWORD& set, DWORD& cleared) {
  set = cleared = 0;
  do {
    const bool clear = TakeIf("NOT");
    DWORD term = 0;
    if (!Operand(term)) return false;
    if (clear) {
      cleared |= term;
      // A later term wins over an earlier one for the same bits: "WS_VISIBLE | NOT WS_VISIBLE"
      // leaves it only in cleared.
      set &= ~term;
    } else {
      set |= term;
      cleared &= ~term;
    }
  } while (TakeIf("|"));
  return true;
}

bool Parser::Short(SHORT& value, std::string_view what) {
  DWORD number = 0;
  if (!Expression(number)) return false;
  // Read as signed, so 0xFFFF8000 (-32768) up to 32767 fits, while 40000 fails.
  const auto signedNumber = static_cast<LONG>(number);
  if (signedNumber < -32768 || signedNumber > 32767)
    return Fail(std::string(what) + " does not fit 16 bits", false);
  value = static_cast<SHORT>(signedNumber);
  return true;
}

bool Parser::Word(WORD& value, std::string_view what) {
  DWORD number = 0;
  if (!Expression(number)) return false;
  if (number > 0xFFFF) return Fail(std::string(what) + " does not fit 16 bits", false);
  value = static_cast<WORD>(number);
  return true;
}

bool Parser::Strings(std::u16string& text) {
  const Token* next = nullptr;
  if (!Peek(next)) return false;
  if (next->kind != TokenKind::String) return Fail("string expected");
  text.clear();
  while (Peek(next) && next->kind == TokenKind::String) {
    text += next->value;
    filled_ = false;
  }
  // The loop also ends when Peek fails, which only error_ tells apart.
  return error_.empty();
}

}  // namespace xj::rc
