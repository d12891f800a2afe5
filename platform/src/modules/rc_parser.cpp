// Token access and constant expressions for the statement parsers of the resource compiler.
// Keywords are matched regardless of case, as the platform's resource compiler does.
#include <cctype>

#include "modules/rc_internal.h"

namespace xj::rc {
namespace {

std::string Describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End: return "the end of the file";
    case TokenKind::String: return "a string";
    case TokenKind::Directive: return "#" + token.text;
    case TokenKind::Identifier:
    case TokenKind::Number:
    case TokenKind::Punct: return "'" + token.text + "'";
  }
  return "?";
}

}  // namespace

bool SameKeyword(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

bool IsMemoryFlag(std::string_view word) {
  for (std::string_view flag : {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE", "PURE", "IMPURE",
                                "SHARED", "NONSHARED"}) {
    if (SameKeyword(word, flag)) return true;
  }
  return false;
}

bool Parser::Fill() {
  if (filled_) return true;
  if (!error_.empty()) return false;
  if (!input_.Next(next_)) {
    error_ = input_.error();
    return false;
  }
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

bool Parser::Expect(std::string_view text) { return TakeIf(text) || Fail(std::string(text) + " expected"); }

bool Parser::Fail(std::string_view message, bool showFound) {
  if (!error_.empty() || !Fill()) return false;
  error_ = ErrorAt(next_.where, showFound ? std::string(message) + ", found " + Describe(next_) : std::string(message));
  return false;
}

bool Parser::FailAt(const Location& where, std::string_view message) {
  if (error_.empty()) error_ = ErrorAt(where, message);
  return false;
}

bool Parser::Expression(DWORD& value, bool* isLong) {
  bool anyLong = false;
  if (!Or(value, anyLong)) return false;
  if (isLong != nullptr) *isLong = anyLong;
  return true;
}

bool Parser::Or(DWORD& value, bool& isLong) {
  if (!And(value, isLong)) return false;
  while (TakeIf("|")) {
    DWORD right = 0;
    if (!And(right, isLong)) return false;
    value |= right;
  }
  return error_.empty();
}

bool Parser::And(DWORD& value, bool& isLong) {
  if (!Sum(value, isLong)) return false;
  while (TakeIf("&")) {
    DWORD right = 0;
    if (!Sum(right, isLong)) return false;
    value &= right;
  }
  return error_.empty();
}

bool Parser::Sum(DWORD& value, bool& isLong) {
  if (!Product(value, isLong)) return false;
  while (IsNext("+") || IsNext("-")) {
    const bool plus = TakeIf("+");
    if (!plus) TakeIf("-");
    DWORD right = 0;
    if (!Product(right, isLong)) return false;
    value = plus ? value + right : value - right;
  }
  return error_.empty();
}

bool Parser::Product(DWORD& value, bool& isLong) {
  if (!Unary(value, isLong)) return false;
  while (IsNext("*") || IsNext("/")) {
    const bool times = TakeIf("*");
    if (!times) TakeIf("/");
    DWORD right = 0;
    if (!Unary(right, isLong)) return false;
    if (!times && right == 0) return Fail("division by zero", false);
    value = times ? value * right : value / right;
  }
  return error_.empty();
}

bool Parser::Unary(DWORD& value, bool& isLong) {
  if (TakeIf("-")) {
    if (!Unary(value, isLong)) return false;
    value = 0u - value;
    return true;
  }
  if (TakeIf("~")) {
    if (!Unary(value, isLong)) return false;
    value = ~value;
    return true;
  }
  if (TakeIf("+")) return Unary(value, isLong);
  if (TakeIf("(")) return Or(value, isLong) && Expect(")");
  const Token* next = nullptr;
  if (!Peek(next)) return false;
  if (next->kind == TokenKind::Identifier) return Fail(next->text + " is not defined", false);
  if (next->kind != TokenKind::Number) return Fail("number expected");
  value = next->number;
  isLong = isLong || next->isLong;
  filled_ = false;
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
  return error_.empty();
}

}  // namespace xj::rc
