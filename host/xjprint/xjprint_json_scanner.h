// A strict JSON scanner (RFC 8259) for the common case of a job description: it walks the text
// and hands its events to a handler of the JSON library's event interface, exactly as the
// library's own parser would. It is a fast path only: wherever the text holds something it does
// not take exactly as the library does (any error, a number no double holds, a handler that
// stops), it gives up, and the caller parses the whole text again with the library, whose
// messages and places stand.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xjprint::json_scanner {

// A number as the library hands it on: an integer without '-' that fits 64 bits unsigned, one
// with '-' that fits 64 bits signed, else (a fraction, an exponent or more digits) a double with
// its text.
struct Number {
  enum class Kind { Unsigned, Integer, Float };
  Kind kind = Kind::Unsigned;
  uint64_t unsignedValue = 0;
  int64_t integerValue = 0;
  double floatValue = 0;
  std::string text;  // Float
};

// A cursor over the text. Each reading step returns false where the scanner gives up.
class Cursor {
 public:
  static constexpr int kEnd = -1;

  explicit Cursor(std::string_view text)
      : begin_(text.data()), next_(text.data()), end_(text.data() + text.size()) {}

  // The offset of the next byte in the text.
  std::size_t Offset() const { return static_cast<std::size_t>(next_ - begin_); }

  // Skips a UTF-8 byte order mark at the start of the text; false for the start of a broken one.
  bool SkipByteOrderMark();
  // The next byte after whitespace (space, tab, line feed, carriage return), taken; kEnd at the
  // end of the text.
  int Next() {
    while (next_ != end_) {
      const auto c = static_cast<unsigned char>(*next_++);
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return c;
    }
    return kEnd;
  }
  // The rest of a literal whose first byte was taken ("rue" of "true").
  bool Literal(std::string_view rest);
  // A string whose opening quote was taken, unescaped into value; its UTF-8 is checked.
  bool String(std::string& value);
  // A number whose first byte (first, kEnd at the end) was taken.
  bool ReadNumber(int first, Number& number);
  // Passes over the rest of an object or list whose opening bracket was taken, to its closing
  // bracket, by its strings and brackets alone: nothing else in it is checked. False at the end
  // of the text.
  bool SkipToClosingBracket();

 private:
  bool StringWithEscapes(std::string& value);
  bool Escape(std::string& value);
  bool Utf8Character(std::string& value);
  bool Hex4(unsigned& unit);

  const char* begin_;
  const char* next_;
  const char* end_;
};

// The library's size of an object or array that is not known yet.
inline constexpr std::size_t kUnknownSize = static_cast<std::size_t>(-1);

template <typename Handler>
bool HandNumber(const Number& number, Handler& handler) {
  switch (number.kind) {
    case Number::Kind::Unsigned:
      return handler.number_unsigned(number.unsignedValue);
    case Number::Kind::Integer:
      return handler.number_integer(number.integerValue);
    case Number::Kind::Float:
      return handler.number_float(number.floatValue, number.text);
  }
  return false;
}

// A handler that reads some objects and lists elsewhere: told where each starts (its opening
// bracket's offset in the scanned text), it answers true for one whose events it does not want.
// The scanner passes over that one by its strings and brackets alone: its bytes are to be checked
// where it is read.
template <typename Handler>
concept SkipsValues = requires(Handler& handler, std::size_t offset) {
  { handler.SkipsValueAt(offset) } -> std::same_as<bool>;
};

// Hands the events of count values to handler, the first starting at the cursor's next byte (c
// taken), each after the first behind a comma; false where it gave up. The cursor stands just
// after the last value.
template <typename Handler>
bool ScanValues(Cursor& cursor, int c, std::size_t count, Handler& handler) {
  std::vector<bool> inArray;  // of each open object (false) or array (true), innermost last
  std::string string;
  Number number;
  // A key, its colon and the first byte of its value.
  const auto key = [&](int c) {
    return c == '"' && cursor.String(string) && handler.key(string) && cursor.Next() == ':';
  };
  const auto close = [&](bool array) { return array ? handler.end_array() : handler.end_object(); };
  while (true) {
    // A value starts at c.
    switch (c) {
      case '{':
      case '[': {
        if constexpr (SkipsValues<Handler>) {
          if (handler.SkipsValueAt(cursor.Offset() - 1)) {
            if (!cursor.SkipToClosingBracket()) return false;
            break;
          }
        }
        const bool array = c == '[';
        if (!(array ? handler.start_array(kUnknownSize) : handler.start_object(kUnknownSize)))
          return false;
        c = cursor.Next();
        if (c == (array ? ']' : '}')) {
          if (!close(array)) return false;
          break;
        }
        if (!array) {
          if (!key(c)) return false;
          c = cursor.Next();
        }
        inArray.push_back(array);
        continue;
      }
      case '"':
        if (!cursor.String(string) || !handler.string(string)) return false;
        break;
      case 't':
        if (!cursor.Literal("rue") || !handler.boolean(true)) return false;
        break;
      case 'f':
        if (!cursor.Literal("alse") || !handler.boolean(false)) return false;
        break;
      case 'n':
        if (!cursor.Literal("ull") || !handler.null()) return false;
        break;
      default:
        if (!cursor.ReadNumber(c, number) || !HandNumber(number, handler)) return false;
        break;
    }
    // After a value: the ends of objects and arrays, then a comma before the next value.
    while (true) {
      if (inArray.empty()) {
        if (--count == 0) return true;
        c = cursor.Next();
        if (c != ',') return false;
        break;
      }
      c = cursor.Next();
      if (c == ',') break;
      const bool array = inArray.back();
      if (c != (array ? ']' : '}') || !close(array)) return false;
      inArray.pop_back();
    }
    c = cursor.Next();
    if (!inArray.empty() && !inArray.back()) {
      if (!key(c)) return false;
      c = cursor.Next();
    }
  }
}

// Hands the events of the JSON text to handler, as the library's parser does; false where it
// gave up (the handler may have had some of the events by then).
template <typename Handler>
bool ScanJson(std::string_view text, Handler& handler) {
  Cursor cursor(text);
  return cursor.SkipByteOrderMark() && ScanValues(cursor, cursor.Next(), 1, handler) &&
         cursor.Next() == Cursor::kEnd;
}

// Hands the events of count (at least one) elements of a list to handler, as ScanJson does
// within the whole list: the text starts at the first element and holds the others behind commas
// (what follows the last one is not read). False where it gave up.
template <typename Handler>
bool ScanListElements(std::string_view text, std::size_t count, Handler& handler) {
  Cursor cursor(text);
  return ScanValues(cursor, cursor.Next(), count, handler);
}

}  // namespace xjprint::json_scanner
