// The one formatter behind StringCch*Printf*, StringCb*Printf* and wsprintf: the platform's
// printf rules over wide or narrow text, numbers written with std::to_chars (never the C
// library's locale-dependent printf).
//
// Unknown conversions are copied through as the platform's runtime copies them: "%y" writes
// "y" and takes no argument. A '%' that the format ends in, or ends inside, writes nothing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

#include "platform/text.h"
#include "text/text_internal.h"

namespace xj {
namespace {

// wsprintf's output limit, including the null.
constexpr size_t kWsprintfLimit = 1024;

constexpr size_t kMaxField = 0x7FFFFFFF;
// Digits of a double beyond these are zeros in its exact decimal form; they are written as
// padding instead of being asked of std::to_chars.
constexpr int kMaxFloatDigits = 1100;
constexpr size_t kFloatBufferSize = 1600;  // 309 integer digits, point, digits, exponent

enum class Size { kDefault, kChar, kShort, kLong, kLongLong, kPointer, kWide };

struct Spec {
  bool left = false;
  bool plus = false;
  bool space = false;
  bool alt = false;
  bool zero = false;
  size_t width = 0;
  int precision = -1;  // -1: none given
  Size size = Size::kDefault;
  unsigned conversion = 0;
};

// A number as pieces: sign and radix prefix, zeros, digits, zeros, exponent.
struct NumberText {
  std::string_view prefix;
  size_t leadingZeros = 0;
  std::string_view digits;
  size_t trailingZeros = 0;
  std::string_view tail;

  size_t Length() const {
    return prefix.size() + leadingZeros + digits.size() + trailingZeros + tail.size();
  }
};

// Sets the flag c stands for; false when it is not a flag.
bool TakeFlag(unsigned c, Spec& spec) {
  switch (c) {
    case '-':
      spec.left = true;
      return true;
    case '+':
      spec.plus = true;
      return true;
    case ' ':
      spec.space = true;
      return true;
    case '#':
      spec.alt = true;
      return true;
    case '0':
      spec.zero = true;
      return true;
    default:
      return false;
  }
}

template <typename Char>
bool IsDigit(Char c) {
  return c >= '0' && c <= '9';
}

// Reads a decimal field (width or precision), held at kMaxField.
template <typename Char>
size_t ReadDecimal(const Char*& p) {
  size_t value = 0;
  for (; IsDigit(*p); ++p) value = std::min(kMaxField, value * 10 + static_cast<size_t>(*p - '0'));
  return value;
}

WCHAR ToUnit(WCHAR c, WCHAR) { return c; }
WCHAR ToUnit(CHAR c, WCHAR) { return AnsiToWide(c); }
CHAR ToUnit(CHAR c, CHAR) { return c; }
CHAR ToUnit(WCHAR c, CHAR) { return WideToAnsi(c); }

template <typename Char>
class Formatter {
 public:
  Formatter(BoundedOutput<Char>& sink, va_list args) : sink_(sink) { va_copy(args_, args); }
  ~Formatter() { va_end(args_); }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;

  void Run(const Char* format);

 private:
  static constexpr bool kWideFormat = std::is_same_v<Char, WCHAR>;

  const Char* ParseSpec(const Char* p, Spec& spec);
  void Convert(const Spec& spec);
  bool ArgumentIsWide(const Spec& spec) const;
  unsigned long long ReadInteger(const Spec& spec, bool isSigned);
  void PutInteger(const Spec& spec);
  void PutPointer(const Spec& spec);
  void PutFloat(const Spec& spec);
  void PutCharacter(const Spec& spec);
  template <typename Arg>
  void PutText(const Spec& spec, const Arg* text);
  void PutNumber(const Spec& spec, NumberText text, bool zeroPad);
  template <typename Body>
  void PutField(const Spec& spec, size_t length, Body body);
  void PutAscii(std::string_view text);

  BoundedOutput<Char>& sink_;
  va_list args_;
};

template <typename Char>
void Formatter<Char>::Run(const Char* format) {
  const Char* p = format;
  while (*p != 0 && !sink_.full()) {
    if (*p != '%') {
      sink_.Put(*p++);
      continue;
    }
    Spec spec;
    const Char* conversion = ParseSpec(p + 1, spec);
    if (conversion == nullptr) return;
    spec.conversion = static_cast<unsigned>(*conversion);
    Convert(spec);
    p = conversion + 1;
  }
}

// Reads flags, width, precision and size from p; returns the conversion character, or null
// when the format ends first.
template <typename Char>
const Char* Formatter<Char>::ParseSpec(const Char* p, Spec& spec) {
  while (TakeFlag(static_cast<unsigned>(*p), spec)) ++p;
  if (*p == '*') {
    const long long width = va_arg(args_, int);
    spec.left = spec.left || width < 0;
    spec.width = static_cast<size_t>(width < 0 ? -width : width);
    ++p;
  } else {
    spec.width = ReadDecimal(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      spec.precision = std::max(va_arg(args_, int), -1);
      ++p;
    } else {
      spec.precision = static_cast<int>(ReadDecimal(p));
    }
  }
  switch (*p) {
    case 'h':
      spec.size = *++p == 'h' ? Size::kChar : Size::kShort;
      if (spec.size == Size::kChar) ++p;
      break;
    case 'l':
      spec.size = *++p == 'l' ? Size::kLongLong : Size::kLong;
      if (spec.size == Size::kLongLong) ++p;
      break;
    case 'I':
      ++p;
      spec.size = Size::kPointer;
      if ((p[0] == '6' && p[1] == '4') || (p[0] == '3' && p[1] == '2')) {
        spec.size = p[0] == '6' ? Size::kLongLong : Size::kDefault;
        p += 2;
      }
      break;
    case 'w':
      spec.size = Size::kWide, ++p;
      break;
    case 'z':
    case 't':
    case 'j':
      spec.size = Size::kPointer, ++p;
      break;
    case 'L':
      ++p;  // long double is double on the platform
      break;
    default:
      break;
  }
  return *p == 0 ? nullptr : p;
}

template <typename Char>
void Formatter<Char>::Convert(const Spec& spec) {
  switch (spec.conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      PutInteger(spec);
      break;
    case 'p':
      PutPointer(spec);
      break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
      PutFloat(spec);
      break;
    case 'c':
    case 'C':
      PutCharacter(spec);
      break;
    case 's':
    case 'S':
      if (ArgumentIsWide(spec)) {
        PutText(spec, va_arg(args_, const WCHAR*));
      } else {
        PutText(spec, va_arg(args_, const CHAR*));
      }
      break;
    default:  // "%%" and unknown conversions: the character itself
      sink_.Put(static_cast<Char>(spec.conversion));
      break;
  }
}

// %s and %c take the format's own width, %S and %C the other; h forces narrow, l and w wide.
template <typename Char>
bool Formatter<Char>::ArgumentIsWide(const Spec& spec) const {
  if (spec.size == Size::kShort) return false;
  if (spec.size == Size::kLong || spec.size == Size::kWide) return true;
  const bool upper = spec.conversion == 'S' || spec.conversion == 'C';
  return kWideFormat != upper;
}

// Reads an integer argument of the spec's size, sign-extended when isSigned.
template <typename Char>
unsigned long long Formatter<Char>::ReadInteger(const Spec& spec, bool isSigned) {
  using Wide = unsigned long long;
  switch (spec.size) {
    case Size::kChar: {
      const unsigned value = va_arg(args_, unsigned);
      return isSigned ? static_cast<Wide>(static_cast<signed char>(value))
                      : static_cast<unsigned char>(value);
    }
    case Size::kShort: {
      const unsigned value = va_arg(args_, unsigned);
      return isSigned ? static_cast<Wide>(static_cast<short>(value))
                      : static_cast<unsigned short>(value);
    }
    case Size::kLongLong:
    case Size::kPointer:  // pointer-sized values have 64 bits here
      static_assert(sizeof(std::uintptr_t) == sizeof(Wide));
      return va_arg(args_, Wide);
    case Size::kDefault:
    case Size::kLong:  // LONG and DWORD: 32 bits
    case Size::kWide: {
      const unsigned value = va_arg(args_, unsigned);
      return isSigned ? static_cast<Wide>(static_cast<int>(value)) : value;
    }
  }
  return 0;
}

int BaseOf(unsigned conversion) {
  switch (conversion) {
    case 'o':
      return 8;
    case 'x':
    case 'X':
      return 16;
    default:
      return 10;
  }
}

template <typename Char>
void Formatter<Char>::PutInteger(const Spec& spec) {
  const bool isSigned = spec.conversion == 'd' || spec.conversion == 'i';
  const unsigned long long bits = ReadInteger(spec, isSigned);
  const bool negative = isSigned && static_cast<long long>(bits) < 0;
  const unsigned long long magnitude = negative ? 0 - bits : bits;
  const int base = BaseOf(spec.conversion);
  char digits[24];
  char* end = digits;
  if (magnitude != 0 || spec.precision != 0) {
    end = std::to_chars(digits, digits + sizeof digits, magnitude, base).ptr;
  }
  for (char* d = digits; d < end && spec.conversion == 'X'; ++d) {
    if (*d >= 'a') *d = static_cast<char>(*d - 'a' + 'A');
  }

  NumberText text;
  text.digits = std::string_view(digits, static_cast<size_t>(end - digits));
  const size_t precision = spec.precision < 0 ? 1 : static_cast<size_t>(spec.precision);
  text.leadingZeros = precision > text.digits.size() ? precision - text.digits.size() : 0;
  if (isSigned) text.prefix = negative ? "-" : spec.plus ? "+" : spec.space ? " " : "";
  if (spec.alt && magnitude != 0 && base == 16) text.prefix = spec.conversion == 'X' ? "0X" : "0x";
  if (spec.alt && base == 8 && text.leadingZeros == 0 &&
      (text.digits.empty() || text.digits[0] != '0')) {
    text.leadingZeros = 1;  // '#' with octal: a leading zero
  }
  PutNumber(spec, text, spec.zero && spec.precision < 0);
}

// As many upper-case hexadecimal digits as a pointer has.
template <typename Char>
void Formatter<Char>::PutPointer(const Spec& spec) {
  const auto value = reinterpret_cast<std::uintptr_t>(va_arg(args_, void*));
  char digits[sizeof(void*) * 2];
  for (size_t i = 0; i < sizeof digits; ++i) {
    digits[i] = "0123456789ABCDEF"[(value >> (4 * (sizeof digits - 1 - i))) & 0xF];
  }
  NumberText text;
  text.digits = std::string_view(digits, sizeof digits);
  PutNumber(spec, text, false);
}

// Fixed notation of a finite magnitude with precision places; '#' keeps the point.
NumberText FixedText(double magnitude, int precision, bool alt, char* buffer) {
  const int places = std::min(precision, kMaxFloatDigits);
  char* end =
      std::to_chars(buffer, buffer + kFloatBufferSize, magnitude, std::chars_format::fixed, places)
          .ptr;
  if (alt && precision == 0) *end++ = '.';
  NumberText text;
  text.digits = std::string_view(buffer, static_cast<size_t>(end - buffer));
  text.trailingZeros = static_cast<size_t>(precision - places);
  return text;
}

// Scientific notation: the mantissa with precision places, then the exponent with a sign and
// at least two digits.
NumberText ScientificText(double magnitude, int precision, bool alt, bool upper, char* buffer) {
  const int places = std::min(precision, kMaxFloatDigits);
  char* end = std::to_chars(buffer, buffer + kFloatBufferSize, magnitude,
                            std::chars_format::scientific, places)
                  .ptr;
  char* exponent = std::find(buffer, end, 'e');
  if (alt && precision == 0) {
    std::copy_backward(exponent, end, end + 1);
    *exponent++ = '.';
    ++end;
  }
  if (upper) *exponent = 'E';
  NumberText text;
  text.digits = std::string_view(buffer, static_cast<size_t>(exponent - buffer));
  text.trailingZeros = static_cast<size_t>(precision - places);
  text.tail = std::string_view(exponent, static_cast<size_t>(end - exponent));
  return text;
}

// The exponent of a tail "e+05".
int ExponentOf(std::string_view tail) {
  int value = 0;
  std::from_chars(tail.data() + 2, tail.data() + tail.size(), value);
  return tail[1] == '-' ? -value : value;
}

// %g: fixed notation when the exponent X satisfies -4 <= X < P (P significant digits), else
// scientific; without '#', trailing zeros of the fraction and a bare point are dropped.
NumberText GeneralText(double magnitude, int precision, bool alt, bool upper, char* buffer) {
  const int significant = precision == 0 ? 1 : precision;
  NumberText text = ScientificText(magnitude, significant - 1, alt, upper, buffer);
  const int exponent = ExponentOf(text.tail);
  if (exponent >= -4 && exponent < significant) {
    text = FixedText(magnitude, significant - 1 - exponent, alt, buffer);
  }
  if (!alt) {
    text.trailingZeros = 0;
    if (text.digits.find('.') != std::string_view::npos) {
      while (text.digits.back() == '0') text.digits.remove_suffix(1);
      if (text.digits.back() == '.') text.digits.remove_suffix(1);
    }
  }
  return text;
}

template <typename Char>
void Formatter<Char>::PutFloat(const Spec& spec) {
  const double value = va_arg(args_, double);
  const bool upper = spec.conversion == 'E' || spec.conversion == 'F' || spec.conversion == 'G';
  const int precision = spec.precision < 0 ? 6 : spec.precision;
  char buffer[kFloatBufferSize];
  NumberText text;
  if (std::isnan(value)) {
    text.digits = upper ? "NAN" : "nan";
  } else if (std::isinf(value)) {
    text.digits = upper ? "INF" : "inf";
  } else if (spec.conversion == 'f' || spec.conversion == 'F') {
    text = FixedText(std::fabs(value), precision, spec.alt, buffer);
  } else if (spec.conversion == 'e' || spec.conversion == 'E') {
    text = ScientificText(std::fabs(value), precision, spec.alt, upper, buffer);
  } else {
    text = GeneralText(std::fabs(value), precision, spec.alt, upper, buffer);
  }
  text.prefix = std::signbit(value) ? "-" : spec.plus ? "+" : spec.space ? " " : "";
  PutNumber(spec, text, spec.zero && std::isfinite(value));
}

template <typename Char>
void Formatter<Char>::PutCharacter(const Spec& spec) {
  const int unit = va_arg(args_, int);
  const Char c = ArgumentIsWide(spec) ? ToUnit(static_cast<WCHAR>(unit), Char{})
                                      : ToUnit(static_cast<CHAR>(unit), Char{});
  PutField(spec, 1, [&] { sink_.Put(c); });
}

// A string argument of either width; the precision limits how much of it is read.
template <typename Char>
template <typename Arg>
void Formatter<Char>::PutText(const Spec& spec, const Arg* text) {
  static constexpr Arg kNull[] = {'(', 'n', 'u', 'l', 'l', ')', 0};
  if (text == nullptr) text = kNull;
  const size_t limit = spec.precision < 0 ? kMaxField : static_cast<size_t>(spec.precision);
  size_t length = 0;
  while (length < limit && text[length] != 0) ++length;
  PutField(spec, length, [&] {
    for (size_t i = 0; i < length && sink_.Put(ToUnit(text[i], Char{})); ++i) {
    }
  });
}

// A number padded to the width: with zeros after the sign and prefix when zeroPad is set and
// the field is right-aligned, else with spaces.
template <typename Char>
void Formatter<Char>::PutNumber(const Spec& spec, NumberText text, bool zeroPad) {
  if (zeroPad && !spec.left && spec.width > text.Length()) {
    text.leadingZeros += spec.width - text.Length();
  }
  PutField(spec, text.Length(), [&] {
    PutAscii(text.prefix);
    sink_.Put('0', text.leadingZeros);
    PutAscii(text.digits);
    sink_.Put('0', text.trailingZeros);
    PutAscii(text.tail);
  });
}

template <typename Char>
template <typename Body>
void Formatter<Char>::PutField(const Spec& spec, size_t length, Body body) {
  const size_t padding = spec.width > length ? spec.width - length : 0;
  if (!spec.left) sink_.Put(' ', padding);
  body();
  if (spec.left) sink_.Put(' ', padding);
}

template <typename Char>
void Formatter<Char>::PutAscii(std::string_view text) {
  for (const char c : text) {
    if (!sink_.Put(static_cast<Char>(c))) return;
  }
}

// wvsprintf: at most kWsprintfLimit units with the null; returns the count without it.
template <typename Char>
INT FormatLimited(Char* out, const Char* format, va_list args) {
  if (out == nullptr) return 0;
  BoundedOutput<Char> sink(out, kWsprintfLimit - 1);
  if (format != nullptr) FormatText(sink, format, args);
  out[sink.written()] = 0;
  return static_cast<INT>(sink.written());
}

}  // namespace

void FormatText(BoundedOutput<WCHAR>& sink, const WCHAR* format, va_list args) {
  Formatter<WCHAR>(sink, args).Run(format);
}

void FormatText(BoundedOutput<CHAR>& sink, const CHAR* format, va_list args) {
  Formatter<CHAR>(sink, args).Run(format);
}

}  // namespace xj

INT wvsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, va_list arglist) {
  return xj::FormatLimited(lpOut, lpFmt, arglist);
}

INT wvsprintfA(LPSTR lpOut, LPCSTR lpFmt, va_list arglist) {
  return xj::FormatLimited(lpOut, lpFmt, arglist);
}

INT wsprintfW(LPWSTR lpOut, LPCWSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  const INT written = wvsprintfW(lpOut, lpFmt, args);
  va_end(args);
  return written;
}

INT wsprintfA(LPSTR lpOut, LPCSTR lpFmt, ...) {
  va_list args;
  va_start(args, lpFmt);
  const INT written = wvsprintfA(lpOut, lpFmt, args);
  va_end(args);
  return written;
}
